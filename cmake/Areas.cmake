# One static library per area of the program. The areas call each other both
# ways (the app model's operations live in the area folders that own them), so
# the programs link every area library as one group rather than in layers.
set_property(GLOBAL PROPERTY BRENVIX_AREAS "")

# brenvix_area(<name> [LIBS ...]): a library of every .cpp in the calling
# folder. A folder without sources yet declares nothing.
function(brenvix_area name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  set(target brenvix_${name})
  file(GLOB globbed CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(sources ${A_SOURCES} ${globbed})
  list(REMOVE_DUPLICATES sources)
  if(NOT sources)
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${target} PUBLIC Qt6::Core QCoro6::Core ${A_LIBS})
  add_dependencies(${target} brenvix_model_fields)
  set_property(GLOBAL APPEND PROPERTY BRENVIX_AREAS ${target})
endfunction()

# Links every area library into a program, as one group the linker rescans.
function(brenvix_link_areas target)
  get_property(areas GLOBAL PROPERTY BRENVIX_AREAS)
  target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${areas}>")
  foreach(a IN LISTS areas)
    get_target_property(libs ${a} INTERFACE_LINK_LIBRARIES)
    if(libs)
      target_link_libraries(${target} PRIVATE ${libs})
    endif()
  endforeach()
endfunction()
