# Button pictures and the program icon: drawn at build time by icon_gen. After a build,
# ${CMAKE_BINARY_DIR}/resources/icons holds one PNG file per picture.

find_package(Qt6 REQUIRED COMPONENTS Gui)

cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH ICON_SOURCE_ROOT)
set(ICON_GEN_SOURCE ${ICON_SOURCE_ROOT}/tools/icon_gen/icon_gen.cpp)
set(ICON_OUTPUT_DIR ${CMAKE_BINARY_DIR}/resources/icons)
set(ICON_STAMP ${CMAKE_CURRENT_BINARY_DIR}/icon_resources.stamp)
set(ICON_NAMES cmdOpen cmdReload chkPlaylist chkUserPlay cmdRecLoad cmdRecSave cmdRew cmdFF
    imgIcons0 imgIcons1 imgIcons3 imgIcons4 imgIcons5 zeltrix zeltrix16 zeltrix48 zeltrix64
    zeltrix128 zeltrix256)
list(TRANSFORM ICON_NAMES PREPEND ${ICON_OUTPUT_DIR}/ OUTPUT_VARIABLE ICON_FILES)
list(TRANSFORM ICON_FILES APPEND .png)

add_executable(icon_gen ${ICON_GEN_SOURCE})
target_link_libraries(icon_gen PRIVATE Qt6::Gui)

add_custom_command(
    OUTPUT ${ICON_STAMP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ICON_OUTPUT_DIR}
    COMMAND icon_gen ${ICON_OUTPUT_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${ICON_STAMP}
    DEPENDS icon_gen
    BYPRODUCTS ${ICON_FILES}
    COMMENT "Drawing the button pictures and the program icon in ${ICON_OUTPUT_DIR}"
    VERBATIM)

add_custom_target(icon_resources ALL DEPENDS ${ICON_STAMP})
