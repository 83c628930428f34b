# Default skin: the skin image is drawn at build time by skin_gen; the Rect files that lay it
# out are plain text in the source tree. After a build, ${CMAKE_BINARY_DIR}/resources holds
# skin.bmp, default.zxr and beside.zxr side by side.

cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH SKIN_SOURCE_ROOT)
set(SKIN_GEN_DIR ${SKIN_SOURCE_ROOT}/tools/skin_gen)
set(SKIN_GEN_SOURCES ${SKIN_GEN_DIR}/skin_gen.cpp ${SKIN_GEN_DIR}/glyphs.h)
set(SKIN_RECT_FILES ${CMAKE_CURRENT_LIST_DIR}/default.zxr ${CMAKE_CURRENT_LIST_DIR}/beside.zxr)
set(SKIN_OUTPUT_DIR ${CMAKE_BINARY_DIR}/resources)
set(SKIN_IMAGE ${SKIN_OUTPUT_DIR}/skin.bmp)
set(SKIN_STAMP ${CMAKE_CURRENT_BINARY_DIR}/skin_resources.stamp)

add_executable(skin_gen ${SKIN_GEN_SOURCES})

add_custom_command(
    OUTPUT ${SKIN_STAMP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SKIN_OUTPUT_DIR}
    COMMAND skin_gen ${SKIN_IMAGE}
    COMMAND ${CMAKE_COMMAND} -E copy ${SKIN_RECT_FILES} ${SKIN_OUTPUT_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${SKIN_STAMP}
    DEPENDS skin_gen ${SKIN_RECT_FILES}
    BYPRODUCTS ${SKIN_IMAGE}
    COMMENT "Generating the default skin in ${SKIN_OUTPUT_DIR}"
    VERBATIM)

add_custom_target(skin_resources ALL DEPENDS ${SKIN_STAMP})
