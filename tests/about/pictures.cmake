vantrel_add_qt_test(tst_pictures ${CMAKE_CURRENT_LIST_DIR}/tst_pictures.cpp)
target_compile_definitions(tst_pictures PRIVATE
    VANTREL_PICTURES_DIR="${CMAKE_CURRENT_LIST_DIR}/../../resources")
