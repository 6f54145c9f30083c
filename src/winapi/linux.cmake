# The Linux system layer: drive letters for mounted filesystems, drive calls on worker
# threads, version and metrics from the running kernel.
find_package(Threads REQUIRED)

target_sources(vantrel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/mount_table.h ${CMAKE_CURRENT_LIST_DIR}/mount_table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/drive_letters.h ${CMAKE_CURRENT_LIST_DIR}/drive_letters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/block_device.h ${CMAKE_CURRENT_LIST_DIR}/block_device.cpp
    ${CMAKE_CURRENT_LIST_DIR}/drive_worker.h ${CMAKE_CURRENT_LIST_DIR}/drive_worker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/system_facts.h ${CMAKE_CURRENT_LIST_DIR}/system_facts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/system_linux.h ${CMAKE_CURRENT_LIST_DIR}/system_linux.cpp
)
target_link_libraries(vantrel_core PUBLIC Threads::Threads)
