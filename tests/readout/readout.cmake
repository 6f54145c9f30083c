vantrel_add_qt_test(tst_show1 ${CMAKE_CURRENT_LIST_DIR}/tst_show1.cpp
    ${CMAKE_CURRENT_LIST_DIR}/strip_fixture.h ${CMAKE_CURRENT_LIST_DIR}/strip_fixture.cpp)
vantrel_add_qt_test(tst_right_click ${CMAKE_CURRENT_LIST_DIR}/tst_right_click.cpp
    ${CMAKE_CURRENT_LIST_DIR}/strip_fixture.h ${CMAKE_CURRENT_LIST_DIR}/strip_fixture.cpp)
