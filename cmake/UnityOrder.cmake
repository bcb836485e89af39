# The order of a library's sources in its unity batches. A batch compiles
# again whenever one of its sources must: a change of the app model's header
# (model/AppModel.h) would rebuild every batch that holds one source reaching
# it, however few. Each library therefore lists the sources that reach the
# app model first and the others after them, so that at most one batch of a
# library mixes the two. The batch size, and so a cold build, stay the same.
#
# "Reaching" is read from the project's own #include lines: a source reaches
# the header when it includes it, or includes a project header that does, at
# any depth. The headers are read once per configure.

set(BRENVIX_UNITY_HEAVY_HEADER "model/AppModel.h")

# The project headers that reach the heavy header, into the global property
# BRENVIX_UNITY_REACHING (paths relative to the source tree).
function(brenvix_unity_reaching_headers)
  get_property(done GLOBAL PROPERTY BRENVIX_UNITY_REACHING_DONE)
  if(done)
    return()
  endif()
  file(GLOB_RECURSE headers RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/*.h)
  list(FILTER headers EXCLUDE REGEX "^(build|\\.)")
  # Each header's project includes, as "header|include" pairs.
  set(edges "")
  foreach(header IN LISTS headers)
    file(STRINGS ${PROJECT_SOURCE_DIR}/${header} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
      list(APPEND edges "${header}|${included}")
    endforeach()
  endforeach()
  # The set of reaching headers as variables "reaches:<header>".
  set(reaching ${BRENVIX_UNITY_HEAVY_HEADER})
  set("reaches:${BRENVIX_UNITY_HEAVY_HEADER}" TRUE)
  set(grew TRUE)
  while(grew)
    set(grew FALSE)
    foreach(edge IN LISTS edges)
      string(FIND "${edge}" "|" bar)
      string(SUBSTRING "${edge}" 0 ${bar} header)
      math(EXPR after "${bar} + 1")
      string(SUBSTRING "${edge}" ${after} -1 included)
      if(NOT DEFINED "reaches:${header}" AND DEFINED "reaches:${included}")
        set("reaches:${header}" TRUE)
        list(APPEND reaching ${header})
        set(grew TRUE)
      endif()
    endforeach()
  endwhile()
  set_property(GLOBAL PROPERTY BRENVIX_UNITY_REACHING ${reaching})
  set_property(GLOBAL PROPERTY BRENVIX_UNITY_REACHING_DONE TRUE)
endfunction()

# brenvix_unity_order(<list variable>): the sources of the list reordered in
# place, those that reach the heavy header first, each group in its order.
function(brenvix_unity_order var)
  brenvix_unity_reaching_headers()
  get_property(reaching GLOBAL PROPERTY BRENVIX_UNITY_REACHING)
  foreach(header IN LISTS reaching)
    set("reaches:${header}" TRUE)
  endforeach()
  set(first "")
  set(then "")
  foreach(source IN LISTS ${var})
    set(reaches FALSE)
    if(source MATCHES "\\.(cpp|cxx|cc)$" AND EXISTS ${source})
      file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
        if(DEFINED "reaches:${included}")
          set(reaches TRUE)
          break()
        endif()
      endforeach()
    endif()
    if(reaches)
      list(APPEND first ${source})
    else()
      list(APPEND then ${source})
    endif()
  endforeach()
  set(${var} ${first} ${then} PARENT_SCOPE)
endfunction()
