vantrel_add_qt_test(tst_tray ${CMAKE_CURRENT_LIST_DIR}/tst_tray.cpp)
vantrel_add_qt_test(tst_locale ${CMAKE_CURRENT_LIST_DIR}/tst_locale.cpp)
vantrel_add_qt_test(tst_display ${CMAKE_CURRENT_LIST_DIR}/tst_display.cpp)
