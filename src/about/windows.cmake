target_sources(vantrel_lib PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/about_orvik.h ${CMAKE_CURRENT_LIST_DIR}/about_orvik.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture.h ${CMAKE_CURRENT_LIST_DIR}/picture.cpp
)
