vantrel_add_qt_test(tst_timer ${CMAKE_CURRENT_LIST_DIR}/tst_timer.cpp)
