# Fails when a source of an area includes a header of an area that comes after
# it in the order of the areas (cmake/AreaOrder.cmake), listing every such line
# under the rule it breaks. Run as a build step, one per area:
#   cmake -DROOT=<source dir> [-DCHECK=<areas, comma-separated> | -DLEVEL=<base|model>]
#         [-DDEBTS=<file>] -DSTAMP=<file> -P CheckAreaIncludes.cmake
# CHECK names the areas whose files are read (by default every area of the
# order); LEVEL=base stands for foundation and platform, LEVEL=model for model
# and state. An area may include its own headers, those of the areas of its
# rank and those of the areas before it. The `include` lines of the field
# tables model/fields/*.tsv count as includes of model/: the generator pastes
# them into the state headers (which, like BuildConfig.h, are generated and
# named without a folder).
#
# DEBTS lists include lines not yet turned, one `<path>: <include>` a line
# ('#' starts a comment): the check lets them pass, and fails on a listed line
# of a checked area that no longer includes against the order, so that the
# list only shrinks. To write the list afresh from the tree (every line that
# includes against the order today):
#   cmake -DROOT=. -DWRITE_DEBTS=cmake/area-include-debts.txt -P cmake/CheckAreaIncludes.cmake
#
# Every .h and .cpp under a checked area is read. An include names an area when
# its path starts with an area or another folder of the tree (a folder that is
# no area may not be included); the path is taken beside the including file if
# it starts with ./ or ../ or is there, and from ROOT otherwise. Headers from
# elsewhere (Qt, the standard library, generated headers) are not ours to check.
cmake_minimum_required(VERSION 3.25)
get_filename_component(ROOT ${ROOT} ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/AreaOrder.cmake)
brenvix_area_ranks()
if(DEFINED LEVEL AND NOT LEVEL STREQUAL "")
  if(LEVEL STREQUAL "base")
    set(CHECK foundation platform)
  elseif(LEVEL STREQUAL "model")
    set(CHECK model state)
  else()
    message(FATAL_ERROR "LEVEL is base or model, not \"${LEVEL}\"")
  endif()
elseif(DEFINED CHECK AND NOT CHECK STREQUAL "")
  string(REPLACE "," ";" CHECK "${CHECK}")
else()
  set(CHECK ${BRENVIX_AREA_NAMES})
endif()
foreach(area IN LISTS CHECK)
  if(NOT DEFINED BRENVIX_RANK_${area})
    message(FATAL_ERROR "${area} is not an area of cmake/AreaOrder.cmake")
  endif()
endforeach()
set(debts "")
if(DEFINED WRITE_DEBTS)
  set(CHECK ${BRENVIX_AREA_NAMES})
elseif(DEFINED DEBTS AND NOT DEBTS STREQUAL "")
  file(STRINGS ${DEBTS} debts REGEX "^[^#]")
  list(TRANSFORM debts STRIP)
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
    if(NOT first STREQUAL ".." AND (first IN_LIST BRENVIX_AREA_NAMES OR IS_DIRECTORY ${ROOT}/${first}))
      set(area ${first})
    endif()
  endif()
  set(${out} "${area}" PARENT_SCOPE)
endfunction()

# Appends to problems_<rank of area> each line of `file` (of `area`) matching
# `regex` (whose first group is the included path) that includes an area after
# `area`'s rank or a folder that is no area, with its number. A line DEBTS
# lists is appended to `owed` instead.
function(check_file file area regex)
  file(STRINGS ${file} lines REGEX "${regex}")
  if(NOT lines)
    return()
  endif()
  set(rank ${BRENVIX_RANK_${area}})
  file(READ ${file} text)
  file(RELATIVE_PATH rel ${ROOT} ${file})
  set(from 0)
  set(found "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "${regex}.*$" "\\1" include "${line}")
    string(STRIP "${include}" include)
    included_area(${file} "${include}" to)
    if(to STREQUAL "")
      continue()
    endif()
    if(DEFINED BRENVIX_RANK_${to} AND NOT BRENVIX_RANK_${to} GREATER rank)
      continue()
    endif()
    if("${rel}: ${include}" IN_LIST debts OR DEFINED WRITE_DEBTS)
      list(APPEND owed "${rel}: ${include}")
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
  set(problems_${rank} "${problems_${rank}}${found}" PARENT_SCOPE)
  set(owed "${owed}" PARENT_SCOPE)
endfunction()

set(owed "")
foreach(area IN LISTS CHECK)
  file(GLOB_RECURSE sources ${ROOT}/${area}/*.h ${ROOT}/${area}/*.cpp)
  list(SORT sources)
  foreach(file IN LISTS sources)
    check_file(${file} ${area} "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
  endforeach()
  if(area STREQUAL "model")
    file(GLOB tables ${ROOT}/model/fields/*.tsv)
    list(SORT tables)
    foreach(file IN LISTS tables)
      check_file(${file} model "^include\t+\"?([^<\"\t][^\"\t]*)")
    endforeach()
  endif()
endforeach()

if(DEFINED WRITE_DEBTS)
  list(REMOVE_DUPLICATES owed)
  list(JOIN owed "\n" owed)
  file(WRITE ${WRITE_DEBTS} "\
# Include lines that still run against the order of the areas\n\
# (cmake/AreaOrder.cmake), one `<path>: <include>` a line. The build lets\n\
# them pass and fails on one that no longer does: take a line out when it is\n\
# turned. Written from the tree by cmake/CheckAreaIncludes.cmake (see there).\n\
${owed}\n")
  return()
endif()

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

# Each rank's rule, with the lines that break it.
set(message "")
list(GET BRENVIX_AREA_NAMES -1 top)
foreach(rank RANGE ${BRENVIX_RANK_${top}})
  if(NOT problems_${rank})
    continue()
  endif()
  set(checked "")
  set(allowed "")
  foreach(area IN LISTS BRENVIX_AREA_NAMES)
    if(NOT BRENVIX_RANK_${area} GREATER rank)
      list(APPEND allowed ${area})
    endif()
    if(BRENVIX_RANK_${area} EQUAL rank AND area IN_LIST CHECK)
      list(APPEND checked ${area})
    endif()
  endforeach()
  join_areas(checked ${checked})
  if("model" IN_LIST allowed AND NOT "shared" IN_LIST allowed)
    list(JOIN allowed "/, " allowed)
    set(allowed "${allowed}/ and generated headers")
  else()
    join_areas(allowed ${allowed})
  endif()
  string(APPEND message "${checked} may include only ${allowed}; these lines include another area:\n${problems_${rank}}")
endforeach()

# Listed lines of the checked areas that include against the order no more.
set(paid "")
foreach(debt IN LISTS debts)
  if(debt MATCHES "^([^/:]+)/" AND CMAKE_MATCH_1 IN_LIST CHECK AND NOT debt IN_LIST owed)
    string(APPEND paid "  ${debt}\n")
  endif()
endforeach()
if(paid)
  string(APPEND message "${DEBTS} lists lines that no longer include against the order; take them out of it:\n${paid}")
endif()

if(message)
  message(FATAL_ERROR "${message}")
endif()
file(TOUCH ${STAMP})
