target_sources(vantrel_lib PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/desktop_api.h
    ${CMAKE_CURRENT_LIST_DIR}/desktop_qt.h ${CMAKE_CURRENT_LIST_DIR}/desktop_qt.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_pos_qt.cpp ${CMAKE_CURRENT_LIST_DIR}/window_stacking.h
    ${CMAKE_CURRENT_LIST_DIR}/fake_desktop.h ${CMAKE_CURRENT_LIST_DIR}/fake_desktop.cpp
    ${CMAKE_CURRENT_LIST_DIR}/timer.h ${CMAKE_CURRENT_LIST_DIR}/timer.cpp
)
# How a window kept on top learns that others may have covered it: X11 reports it.
if(WIN32)
    target_sources(vantrel_lib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/window_stacking_other.cpp)
else()
    target_sources(vantrel_lib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/window_stacking_linux.cpp)
endif()
