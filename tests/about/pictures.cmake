vantrel_add_qt_test(tst_pictures ${CMAKE_CURRENT_LIST_DIR}/tst_pictures.cpp)
target_compile_definitions(tst_pictures PRIVATE
    VANTREL_PICTURES_DIR="${CMAKE_CURRENT_LIST_DIR}/../../resources")

# The generator, built on request, draws byte for byte the pictures committed in resources/.
add_test(NAME pictures_generator_build
    COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target vantrel_resgen)
add_test(NAME pictures_reproducible
    COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:vantrel_resgen>
            -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/pictures-drawn
            -DPICTURES=${PROJECT_SOURCE_DIR}/resources -DMODE=check
            -P ${PROJECT_SOURCE_DIR}/tools/resgen/pictures.cmake)
set_tests_properties(pictures_generator_build PROPERTIES FIXTURES_SETUP vantrel_resgen_built)
set_tests_properties(pictures_reproducible PROPERTIES FIXTURES_REQUIRED vantrel_resgen_built)
