# The areas of the program. Each folder compiles into an object library
# brenvix_<area>; every area's objects go into the one shared library
# brenvix_core, which every program links once.
set_property(GLOBAL PROPERTY BRENVIX_AREAS "")

# brenvix_area(<name> [SOURCES ...] [LIBS ...]): the objects of every .cpp in
# the calling folder. A folder without sources yet declares nothing.
function(brenvix_area name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  set(target brenvix_${name})
  file(GLOB globbed CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(sources ${A_SOURCES} ${globbed})
  list(REMOVE_DUPLICATES sources)
  if(NOT sources)
    return()
  endif()
  add_library(${target} OBJECT ${sources})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${target} PUBLIC Qt6::Core QCoro6::Core ${A_LIBS})
  add_dependencies(${target} brenvix_model_fields)
  if(name STREQUAL "foundation" OR name STREQUAL "platform")
    add_dependencies(${target} brenvix_base_includes)
  endif()
  set_property(GLOBAL APPEND PROPERTY BRENVIX_AREAS ${target})
endfunction()

# The shared library of every area, made once all areas are declared.
function(brenvix_core_library)
  get_property(areas GLOBAL PROPERTY BRENVIX_AREAS)
  add_library(brenvix_core SHARED)
  target_link_libraries(brenvix_core PUBLIC ${areas})
  # A test or a benchmark reaching an undefined symbol should fail at link
  # time, not when the library is loaded.
  target_link_options(brenvix_core PRIVATE -Wl,--no-undefined)
endfunction()

# Links the core library into a program.
function(brenvix_link_areas target)
  target_link_libraries(${target} PRIVATE brenvix_core)
endfunction()
