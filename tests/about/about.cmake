vantrel_add_qt_test(tst_about_orvik ${CMAKE_CURRENT_LIST_DIR}/tst_about_orvik.cpp ${CMAKE_CURRENT_LIST_DIR}/report_cases.h)
vantrel_add_qt_test(tst_system_report ${CMAKE_CURRENT_LIST_DIR}/tst_system_report.cpp
    ${CMAKE_CURRENT_LIST_DIR}/report_cases.h)
