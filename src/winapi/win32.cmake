# The Windows system layer: the drive, version and metrics calls of kernel32 and user32,
# the network drive names of mpr.
target_sources(vantrel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/system_win.h ${CMAKE_CURRENT_LIST_DIR}/system_win.cpp
)
target_link_libraries(vantrel_core PUBLIC user32 mpr)
