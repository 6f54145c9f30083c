# Draws the pictures with the generator into a scratch folder and compares each with the one
# of the same name in the pictures folder. MODE=check fails when any differs or is missing;
# MODE=update copies those into the pictures folder and names them.
#   cmake -DGENERATOR=<vantrel_resgen> -DSCRATCH=<folder> -DPICTURES=<resources>
#         -DMODE=check|update -P pictures.cmake
foreach(variable IN ITEMS GENERATOR SCRATCH PICTURES MODE)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "pictures.cmake: ${variable} is not set")
    endif()
endforeach()
if(NOT MODE MATCHES "^(check|update)$")
    message(FATAL_ERROR "pictures.cmake: MODE is check or update, not ${MODE}")
endif()

file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${GENERATOR} ${SCRATCH}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "pictures.cmake: ${GENERATOR} failed (${status})")
endif()

file(GLOB_RECURSE drawn LIST_DIRECTORIES false RELATIVE ${SCRATCH} ${SCRATCH}/*)
if(NOT drawn)
    message(FATAL_ERROR "pictures.cmake: ${GENERATOR} drew nothing into ${SCRATCH}")
endif()
list(SORT drawn)
set(differing "")
foreach(name IN LISTS drawn)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${name} ${PICTURES}/${name}
        RESULT_VARIABLE different OUTPUT_QUIET ERROR_QUIET)
    if(different)
        list(APPEND differing ${name})
        if(MODE STREQUAL "update")
            get_filename_component(folder ${PICTURES}/${name} DIRECTORY)
            file(MAKE_DIRECTORY ${folder})
            file(COPY_FILE ${SCRATCH}/${name} ${PICTURES}/${name})
        endif()
    endif()
endforeach()

list(LENGTH drawn drawn_count)
list(JOIN differing "\n  " differing_lines)
if(NOT differing)
    message(STATUS "All ${drawn_count} pictures are byte for byte the ones in ${PICTURES}")
elseif(MODE STREQUAL "update")
    message(STATUS "Redrawn into ${PICTURES}:\n  ${differing_lines}")
else()
    message(FATAL_ERROR "Pictures that differ from those in ${PICTURES} (or are missing there):\n"
        "  ${differing_lines}\n"
        "Redraw them with: cmake --build <build dir> --target pictures")
endif()
