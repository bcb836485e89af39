# Every header compiles on its own. In a unity build a header that misses an
# include still compiles when an earlier source of its batch included what it
# needs, and breaks the day the batches change. The target check-headers
# (`make check-headers`, also run by scripts/fuzz) compiles each header of the
# areas (and of the programs and the test support) alone, twice in a row, into
# objects it never links; the default build, as CI's, leaves it out.

# brenvix_header_check(<target> <folder>...): the headers of the folders
# (relative to the source tree), each compiled alone with the usage
# requirements of <target>.
function(brenvix_header_check owner)
  set(sources "")
  foreach(folder IN LISTS ARGN)
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    foreach(header IN LISTS headers)
      string(REGEX REPLACE "\\.h$" ".cpp" source ${header})
      set(source ${PROJECT_BINARY_DIR}/header-check/${source})
      # Twice: the second include shows that the header guards itself.
      file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n#include \"${header}\"\n" @ONLY)
      list(APPEND sources ${source})
    endforeach()
  endforeach()
  if(NOT sources)
    return()
  endif()
  set(target ${owner}_headers)
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${sources})
  # Each header alone: no batches, no moc (nothing is linked), no optimiser.
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_compile_options(${target} PRIVATE -O0 -g0)
  target_link_libraries(${target} PRIVATE ${owner})
  add_dependencies(${target} brenvix_model_fields)
  add_dependencies(check-headers ${target})
endfunction()

# The check of the headers of every area, of the programs and of the test
# support.
function(brenvix_header_checks)
  add_custom_target(check-headers)
  get_property(areas GLOBAL PROPERTY BRENVIX_AREAS)
  foreach(target IN LISTS areas)
    string(REGEX REPLACE "^brenvix_" "" area ${target})
    set(folders ${area})
    if(area STREQUAL "model")
      list(APPEND folders model/records)
    endif()
    brenvix_header_check(${target} ${folders})
  endforeach()
  brenvix_header_check(brenvix_core app)
  brenvix_header_check(brenvix_testsupport tests/support)
  # The test support's headers reach into every area, as the test programs do.
  target_link_libraries(brenvix_testsupport_headers PRIVATE brenvix_core)
endfunction()
