# The program's library search path, in the build tree and as `cmake --install` leaves it:
# no empty entry and none relative to the current directory.
set(vantrel_runpath_prefix ${CMAKE_CURRENT_BINARY_DIR}/runpath-install)
add_test(NAME runpath_built
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_runpath.sh $<TARGET_FILE:vantrel>)
add_test(NAME runpath_install
    COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${vantrel_runpath_prefix})
add_test(NAME runpath_installed
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_runpath.sh ${vantrel_runpath_prefix}/${CMAKE_INSTALL_BINDIR}/vantrel)
set_tests_properties(runpath_install PROPERTIES FIXTURES_SETUP vantrel_installed)
set_tests_properties(runpath_installed PROPERTIES FIXTURES_REQUIRED vantrel_installed)
