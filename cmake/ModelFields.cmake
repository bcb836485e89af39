# The app model's state is declared from the tables in model/fields/ by a
# small generator, before any area is compiled (most areas include a state):
# each table <Name>Fields.tsv becomes the state class <Name>State
# (generated/model/<Name>State.h and .cpp), beside the field ids (FieldIds)
# and the model's hooks (StateHooks) that all states share.
# A developer can add unfinished tables ("<Name>Fields.tsv.wip") to a build of
# their own with -DBRENVIX_FIELD_TABLES_WIP=<Name>;<Name>... (the model then
# has to own and route the new state too).
file(GLOB BRENVIX_FIELD_TABLES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/model/fields/*.tsv)
foreach(wip IN LISTS BRENVIX_FIELD_TABLES_WIP)
  list(APPEND BRENVIX_FIELD_TABLES ${PROJECT_SOURCE_DIR}/model/fields/${wip}Fields.tsv.wip)
endforeach()
add_executable(brenvix_fieldgen ${PROJECT_SOURCE_DIR}/model/fields/FieldGen.cpp)
set(BRENVIX_FIELDS_OUT ${PROJECT_BINARY_DIR}/generated/model)
file(MAKE_DIRECTORY ${BRENVIX_FIELDS_OUT})
set(BRENVIX_FIELDS_SOURCES "")
foreach(name IN ITEMS FieldIds StateHooks)
  list(APPEND BRENVIX_FIELDS_SOURCES ${BRENVIX_FIELDS_OUT}/${name}.h ${BRENVIX_FIELDS_OUT}/${name}.cpp)
endforeach()
foreach(table IN LISTS BRENVIX_FIELD_TABLES)
  get_filename_component(file ${table} NAME)
  if(NOT file MATCHES "^([A-Z][A-Za-z0-9]*)Fields\\.tsv(\\.wip)?$")
    message(FATAL_ERROR "A field table is named <Name>Fields.tsv: ${table}")
  endif()
  list(APPEND BRENVIX_FIELDS_SOURCES ${BRENVIX_FIELDS_OUT}/${CMAKE_MATCH_1}State.h
       ${BRENVIX_FIELDS_OUT}/${CMAKE_MATCH_1}State.cpp)
endforeach()
add_custom_command(
  OUTPUT ${BRENVIX_FIELDS_SOURCES}
  COMMAND brenvix_fieldgen ${BRENVIX_FIELDS_OUT} ${BRENVIX_FIELD_TABLES}
  DEPENDS brenvix_fieldgen ${BRENVIX_FIELD_TABLES}
  COMMENT "Declaring the app model's state"
  VERBATIM)
add_custom_target(brenvix_model_fields DEPENDS ${BRENVIX_FIELDS_SOURCES})
