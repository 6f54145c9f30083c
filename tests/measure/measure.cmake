vantrel_add_qt_test(tst_free_space ${CMAKE_CURRENT_LIST_DIR}/tst_free_space.cpp)
