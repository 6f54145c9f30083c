vantrel_add_qt_test(tst_main ${CMAKE_CURRENT_LIST_DIR}/tst_main.cpp)
