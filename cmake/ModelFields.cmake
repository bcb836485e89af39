# The app model's fields are declared from the tables in model/fields/ by a
# small generator, before any area is compiled (most areas include the model).
# A developer can add unfinished tables ("<Name>Fields.tsv.wip") to a build of
# their own with -DBRENVIX_FIELD_TABLES_WIP=<Name>;<Name>...
file(GLOB BRENVIX_FIELD_TABLES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/model/fields/*.tsv)
foreach(wip IN LISTS BRENVIX_FIELD_TABLES_WIP)
  list(APPEND BRENVIX_FIELD_TABLES ${PROJECT_SOURCE_DIR}/model/fields/${wip}Fields.tsv.wip)
endforeach()
add_executable(brenvix_fieldgen ${PROJECT_SOURCE_DIR}/model/fields/FieldGen.cpp)
set(BRENVIX_FIELDS_OUT ${PROJECT_BINARY_DIR}/generated/model)
file(MAKE_DIRECTORY ${BRENVIX_FIELDS_OUT})
add_custom_command(
  OUTPUT ${BRENVIX_FIELDS_OUT}/AppModelFields.h ${BRENVIX_FIELDS_OUT}/AppModelFields.cpp
  COMMAND brenvix_fieldgen ${BRENVIX_FIELDS_OUT}/AppModelFields.h ${BRENVIX_FIELDS_OUT}/AppModelFields.cpp
          ${BRENVIX_FIELD_TABLES}
  DEPENDS brenvix_fieldgen ${BRENVIX_FIELD_TABLES}
  COMMENT "Declaring the app model's fields"
  VERBATIM)
add_custom_target(brenvix_model_fields DEPENDS ${BRENVIX_FIELDS_OUT}/AppModelFields.h)
