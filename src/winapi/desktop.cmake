target_sources(vantrel_lib PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/desktop_api.h
    ${CMAKE_CURRENT_LIST_DIR}/desktop_qt.h ${CMAKE_CURRENT_LIST_DIR}/desktop_qt.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_pos_qt.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fake_desktop.h ${CMAKE_CURRENT_LIST_DIR}/fake_desktop.cpp
    ${CMAKE_CURRENT_LIST_DIR}/timer.h ${CMAKE_CURRENT_LIST_DIR}/timer.cpp
)
