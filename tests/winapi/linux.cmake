# Tests of the Linux system layer.
if(NOT WIN32)
    vantrel_add_qt_test(tst_mount_table ${CMAKE_CURRENT_LIST_DIR}/tst_mount_table.cpp)
    target_compile_definitions(tst_mount_table PRIVATE VANTREL_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/data")

    vantrel_add_qt_test(tst_linux_system ${CMAKE_CURRENT_LIST_DIR}/tst_linux_system.cpp)
    target_compile_definitions(tst_linux_system PRIVATE VANTREL_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/data")

    # Mounts real filesystems in a private mount namespace of its own (skips where the
    # system allows none).
    vantrel_add_qt_test(tst_linux_mounts ${CMAKE_CURRENT_LIST_DIR}/tst_linux_mounts.cpp)
endif()
