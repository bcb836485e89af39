# Fails when a source of a layer's areas includes a header of an area the
# layer may not include, listing every such line. Run as a build step:
#   cmake -DROOT=<source dir> -DLEVEL=<base|model> -DAREAS=<all areas, comma-separated>
#         -DSTAMP=<file> -P CheckBaseIncludes.cmake
# The layers:
#   base:  foundation/ and platform/ include only each other;
#   model: model/ (with model/records/) and state/ include only foundation/,
#          platform/, model/, state/ and generated headers (BuildConfig.h, the
#          state headers, which sit in model/ as model/CoreState.h does). The
#          `include` lines of the field tables model/fields/*.tsv count as
#          includes of model/: the generator pastes them into the state headers.
# Every .h and .cpp under a checked area is read. An include names an area when
# its path starts with an area or another folder of the tree; the path is taken
# beside the including file if it starts with ./ or ../ or is there, and from
# ROOT otherwise. Headers from elsewhere (Qt, the standard library,
# BuildConfig.h) are not ours to check.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" AREAS "${AREAS}")
if(LEVEL STREQUAL "base")
  set(CHECK foundation platform)
  set(ALLOW foundation platform)
  set(TABLES "")
  set(GENERATED OFF)
elseif(LEVEL STREQUAL "model")
  set(CHECK model state)
  set(ALLOW foundation platform model state)
  set(TABLES model/fields/*.tsv)
  set(GENERATED ON)
else()
  message(FATAL_ERROR "LEVEL is base or model, not \"${LEVEL}\"")
endif()

# The area `include` (as written in `file`) reaches into, or "" if none.
function(included_area file include out)
  get_filename_component(dir ${file} DIRECTORY)
  if(NOT file MATCHES "\\.tsv$" AND (include MATCHES "^\\.\\.?/" OR EXISTS ${dir}/${include}))
    set(path ${dir}/${include})
  else()
    set(path ${ROOT}/${include})
  endif()
  cmake_path(NORMAL_PATH path)
  file(RELATIVE_PATH rel ${ROOT} ${path})
  set(area "")
  if(rel MATCHES "^([^/]+)/")
    set(first ${CMAKE_MATCH_1})
    if(NOT first STREQUAL ".." AND (first IN_LIST AREAS OR IS_DIRECTORY ${ROOT}/${first}))
      set(area ${first})
    endif()
  endif()
  set(${out} "${area}" PARENT_SCOPE)
endfunction()

# Appends to `problems` each line of `file` matching `regex` (whose first group
# is the included path) that includes an area outside ALLOW, with its number.
function(check_file file regex)
  file(STRINGS ${file} lines REGEX "${regex}")
  if(NOT lines)
    return()
  endif()
  file(READ ${file} text)
  file(RELATIVE_PATH rel ${ROOT} ${file})
  set(from 0)
  set(found "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "${regex}.*$" "\\1" include "${line}")
    string(STRIP "${include}" include)
    included_area(${file} "${include}" area)
    if(area STREQUAL "" OR area IN_LIST ALLOW)
      continue()
    endif()
    # The line's number: the newlines before it (counted from the previous
    # offending line on, so that a repeated line gets its own number).
    string(SUBSTRING "${text}" ${from} -1 rest)
    string(FIND "${rest}" "${line}" at)
    math(EXPR from "${from} + ${at}")
    string(SUBSTRING "${text}" 0 ${from} before)
    string(REGEX REPLACE "[^\n]" "" newlines "${before}")
    string(LENGTH "${newlines}" number)
    math(EXPR number "${number} + 1")
    math(EXPR from "${from} + 1")
    string(STRIP "${line}" shown)
    string(APPEND found "  ${rel}:${number}: ${shown}\n")
  endforeach()
  set(problems "${problems}${found}" PARENT_SCOPE)
endfunction()

set(problems "")
foreach(area IN LISTS CHECK)
  file(GLOB_RECURSE sources ${ROOT}/${area}/*.h ${ROOT}/${area}/*.cpp)
  list(SORT sources)
  foreach(file IN LISTS sources)
    check_file(${file} "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
  endforeach()
endforeach()
foreach(glob IN LISTS TABLES)
  file(GLOB tables ${ROOT}/${glob})
  list(SORT tables)
  foreach(file IN LISTS tables)
    check_file(${file} "^include\t+\"?([^<\"\t][^\"\t]*)")
  endforeach()
endforeach()

# "a/, b/ and c/" from a list of areas.
function(join_areas out)
  list(TRANSFORM ARGN APPEND "/")
  list(POP_BACK ARGN last)
  list(JOIN ARGN ", " text)
  if(text STREQUAL "")
    set(${out} "${last}" PARENT_SCOPE)
  else()
    set(${out} "${text} and ${last}" PARENT_SCOPE)
  endif()
endfunction()

if(problems)
  join_areas(checked ${CHECK})
  if(GENERATED)
    list(JOIN ALLOW "/, " allowed)
    set(allowed "${allowed}/ and generated headers")
  else()
    join_areas(allowed ${ALLOW})
  endif()
  message(FATAL_ERROR "${checked} may include only ${allowed}; these lines include another area:\n${problems}")
endif()
file(TOUCH ${STAMP})
