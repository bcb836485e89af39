# The areas of the program. Each folder compiles into an object library
# brenvix_<area>; every area's objects go into the one shared library
# brenvix_core, which every program links once.
set_property(GLOBAL PROPERTY BRENVIX_AREAS "")
include(${CMAKE_CURRENT_LIST_DIR}/UnityOrder.cmake)

# brenvix_area(<name> [QML] [SOURCES ...] [LIBS ...]): the objects of every
# .cpp in the calling folder. A folder without sources yet declares nothing.
# QML: the area has types that QML uses (QML_ELEMENT, QML_SINGLETON); they are
# registered in the QML module Brenvix, and the area's views are its qml/*.qml.
function(brenvix_area name)
  cmake_parse_arguments(A "QML" "" "SOURCES;LIBS" ${ARGN})
  set(target brenvix_${name})
  file(GLOB globbed CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(sources ${A_SOURCES} ${globbed})
  list(REMOVE_DUPLICATES sources)
  if(NOT sources)
    return()
  endif()
  brenvix_unity_order(sources)
  add_library(${target} OBJECT ${sources})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${target} PUBLIC Qt6::Core QCoro6::Core ${A_LIBS})
  add_dependencies(${target} brenvix_model_fields)
  # The area's include check (top CMakeLists.txt) passes before it compiles.
  add_dependencies(${target} brenvix_${name}_includes)
  set_property(GLOBAL APPEND PROPERTY BRENVIX_AREAS ${target})
  if(A_QML)
    target_link_libraries(${target} PUBLIC Qt6::Qml Qt6::Quick)
    # The types' descriptions, which the module's registration reads.
    qt6_extract_metatypes(${target})
    set_property(GLOBAL APPEND PROPERTY BRENVIX_QML_AREAS ${name})
  endif()
endfunction()

# The QML module Brenvix in the core library: the views of every area
# (<area>/qml/*.qml) and the types of the areas declared with QML. An object
# library cannot carry a QML module, so the core registers the types that
# moc described in each of those areas, in one registration.
function(brenvix_qml_module)
  get_property(qml_areas GLOBAL PROPERTY BRENVIX_QML_AREAS)
  if(NOT qml_areas)
    return()
  endif()
  set(metatypes "")
  set(qml_files "")
  set(qml_resources "")
  foreach(area IN LISTS qml_areas)
    get_target_property(file brenvix_${area} INTERFACE_QT_META_TYPES_BUILD_FILE)
    list(APPEND metatypes ${file})
    # The registration includes each type's header by its bare name.
    target_include_directories(brenvix_core PRIVATE ${PROJECT_SOURCE_DIR}/${area})
    file(GLOB views CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${area}/qml/*.qml)
    list(APPEND qml_files ${views})
    # Pictures the views draw (<area>/qml/logos/*.svg).
    file(GLOB pictures CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${area}/qml/logos/*.svg)
    list(APPEND qml_resources ${pictures})
  endforeach()
  set_target_properties(brenvix_core PROPERTIES INTERFACE_QT_META_TYPES_BUILD_FILE "${metatypes}")
  target_link_libraries(brenvix_core PUBLIC Qt6::Qml Qt6::Quick)
  # The views compiled to C++ share the engine's headers, which cost half
  # of a batch of eight: they compile in batches of sixteen.
  set_target_properties(brenvix_core PROPERTIES UNITY_BUILD_BATCH_SIZE 16)
  qt_add_qml_module(brenvix_core
    URI Brenvix
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/qml/Brenvix
    NO_PLUGIN
    QML_FILES ${qml_files}
    RESOURCES ${qml_resources})
endfunction()

# The shared library of every area, made once all areas are declared.
function(brenvix_core_library)
  get_property(areas GLOBAL PROPERTY BRENVIX_AREAS)
  add_library(brenvix_core SHARED)
  target_link_libraries(brenvix_core PUBLIC ${areas})
  # Also the areas without objects of their own (app/).
  add_dependencies(brenvix_core brenvix_area_includes)
  # A test or a benchmark reaching an undefined symbol should fail at link
  # time, not when the library is loaded. Under the sanitizers the library
  # leaves their run-time functions to the program, which links them.
  if(NOT BRENVIX_FUZZ)
    target_link_options(brenvix_core PRIVATE -Wl,--no-undefined)
  endif()
  # What a program waits on before its main: the dynamic loader binds every
  # symbol the library refers to. Calls and function pointers within the
  # library bind to its own functions as it is linked (nothing outside
  # replaces them), which leaves the loader a third of the symbols to look
  # up; the libraries nothing in it uses are not loaded at all.
  target_link_options(brenvix_core PRIVATE -Wl,-O1 -Wl,--as-needed -Wl,-Bsymbolic-functions)
  # The compiler puts the static initialisers in .text.startup and the cold
  # paths of functions in .text.unlikely; kept in sections of their own, they
  # no longer lie one or more in every stretch of the library's code. The
  # kernel maps a library's code 64 KB around each page first touched, so
  # running the initialisers of every source once brought in 16 of its
  # 26 MB of code before main; now 3.
  target_link_options(brenvix_core PRIVATE -Wl,-z,keep-text-section-prefix)
  # The symbols no program shares with the library (cmake/CoreSymbols.map:
  # two in five of its symbols) stay local, bound as the library is linked.
  target_link_options(brenvix_core PRIVATE -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/CoreSymbols.map)
  set_property(TARGET brenvix_core APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/CoreSymbols.map)
  brenvix_qml_module()
  brenvix_link_check()
endfunction()

# The areas whose objects still use what only later areas define, let through
# by the link check while those uses turn (records of the model whose members
# a feature area defines, the kit's closed-item line, the data area's team
# inbox): take an area out once it is clean.
set(BRENVIX_AREAS_REACHING_UP model ui data)

# The link check (cmake/check-area-links.sh): once the areas' objects are
# compiled, no area uses a symbol that only a later area in the order of the
# areas (BRENVIX_AREA_ORDER) defines. It reads the objects' symbol tables,
# which takes a few seconds; a build without the order has no check.
function(brenvix_link_check)
  if(NOT DEFINED BRENVIX_AREA_ORDER)
    return()
  endif()
  get_property(areas GLOBAL PROPERTY BRENVIX_AREAS)
  set(dir ${PROJECT_BINARY_DIR}/area-links)
  set(objects "")
  foreach(target IN LISTS areas)
    string(REGEX REPLACE "^brenvix_" "" area ${target})
    file(GENERATE OUTPUT ${dir}/${area}.objects CONTENT "$<JOIN:$<TARGET_OBJECTS:${target}>,\n>\n")
    list(APPEND objects $<TARGET_OBJECTS:${target}>)
  endforeach()
  string(REPLACE ";" " " order "${BRENVIX_AREA_ORDER}")
  set(stamp ${dir}/checked.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/check-area-links.sh ${stamp} "${order}" ${dir} ${BRENVIX_AREAS_REACHING_UP}
    DEPENDS ${objects} ${PROJECT_SOURCE_DIR}/cmake/check-area-links.sh
    COMMENT "Checking that no area uses what only a later area defines"
    VERBATIM)
  add_custom_target(brenvix_area_links ALL DEPENDS ${stamp})
endfunction()

# Links the core library into a program.
function(brenvix_link_areas target)
  target_link_libraries(${target} PRIVATE brenvix_core)
endfunction()
