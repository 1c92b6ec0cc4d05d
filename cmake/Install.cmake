# What `cmake --install` puts on a system, and the Debian package CPack makes
# of it (`cpack -G DEB` in the build directory).
include(GNUInstallDirs)

install(TARGETS mirtea mirtea-list mirtea-fif RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages go in compressed as Debian's own do (gzip -9n: no name or
# time stamp inside, so the same page gives the same bytes).
find_program(MIRTEA_GZIP gzip REQUIRED)
file(GLOB_RECURSE mirtea_man_pages CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/man
     ${PROJECT_SOURCE_DIR}/man/*.[1-9])
set(mirtea_man_dir ${PROJECT_BINARY_DIR}/man)
set(mirtea_man_files)
foreach(page ${mirtea_man_pages})
    set(packed ${mirtea_man_dir}/${page}.gz)
    get_filename_component(packed_dir ${packed} DIRECTORY)
    get_filename_component(page_dir ${page} DIRECTORY)
    add_custom_command(
        OUTPUT ${packed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${packed_dir}
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/man/${page} ${mirtea_man_dir}/${page}
        COMMAND ${MIRTEA_GZIP} -9nf ${mirtea_man_dir}/${page}
        DEPENDS ${PROJECT_SOURCE_DIR}/man/${page}
        COMMENT "Compressing the manual page ${page}"
        VERBATIM)
    list(APPEND mirtea_man_files ${packed})
    install(FILES ${packed} DESTINATION ${CMAKE_INSTALL_MANDIR}/${page_dir})
endforeach()
add_custom_target(mirtea_man_pages ALL DEPENDS ${mirtea_man_files})

# The menu's entry opens the configuration; the screensavers entry is the one
# desktops list among their savers.
install(FILES ${PROJECT_SOURCE_DIR}/data/mirtea.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/mirtea-screensaver.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers RENAME mirtea.desktop)
install(FILES ${PROJECT_SOURCE_DIR}/data/mirtea.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME copyright)

# The icon is drawn by the program's own resources: resource-art writes every
# size it holds, and each goes into the hicolor theme.
set(mirtea_icon_sides 16 32 48 64 128 256)
set(mirtea_art_dir ${PROJECT_BINARY_DIR}/resource-art)
set(mirtea_icon_files)
foreach(side ${mirtea_icon_sides})
    list(APPEND mirtea_icon_files ${mirtea_art_dir}/icon-${side}x${side}.png)
endforeach()
add_custom_command(
    OUTPUT ${mirtea_icon_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${mirtea_art_dir}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:resource-art>
            ${mirtea_art_dir}
    DEPENDS resource-art
    COMMENT "Drawing the icon for the desktop")
add_custom_target(mirtea_icons ALL DEPENDS ${mirtea_icon_files})
foreach(side ${mirtea_icon_sides})
    install(FILES ${mirtea_art_dir}/icon-${side}x${side}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps
            RENAME mirtea.png)
endforeach()

set(CPACK_PACKAGE_NAME mirtea)
set(CPACK_PACKAGE_VENDOR "Mirtea")
set(CPACK_PACKAGE_CONTACT "Mirtea developers <mirtea@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture slideshow screen saver with a Japanese interface")
set(CPACK_PACKAGE_DESCRIPTION
    "Mirtea shows a list of pictures one after another, each brought in and taken away by one of thirteen transition effects, with optional background sound and an optional password before it closes. It runs as the desktop's screen saver (mirtea /s), as an xscreensaver hack and in a window of another program.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The package carries the programs, not their debugging information.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from what the programs link; Qt's plugins for Wayland
# and more picture formats and a Japanese font are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-image-formats-plugins, fonts-ipafont-gothic | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver")
set(CPACK_GENERATOR DEB)
include(CPack)
