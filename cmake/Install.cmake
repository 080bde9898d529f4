# Installs the game in the usual layout under any prefix (DESTDIR staging works):
#   bin/qarvelo                                     games/qarvelo in the Debian package
#   share/qarvelo/{Data,Pict,qarvelo.avi}           the catalog and the clip
#   share/applications/, share/icons/hicolor/, share/mime/packages/, share/metainfo/
#   share/man/man6/qarvelo.6.gz, share/man/ru/man6/qarvelo.6.gz
#   share/doc/qarvelo/{copyright,changelog.gz}
# and packs the same tree as a Debian package: cpack -G DEB in the build folder.
include(GNUInstallDirs)

set(QARVELO_APP_ID org.qarvelo.Qarvelo)
set(QARVELO_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/qarvelo)

# Debian keeps games in games/ beside bin/.
set(QARVELO_DEBIAN_BINDIR games)

# The game finds its data folder relative to its own executable, so the prefix may move; from
# games/ the way is the same as from bin/.
file(RELATIVE_PATH data_from_bin
    ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${QARVELO_INSTALL_DATADIR})
file(RELATIVE_PATH data_from_games
    ${CMAKE_INSTALL_PREFIX}/${QARVELO_DEBIAN_BINDIR} ${CMAKE_INSTALL_PREFIX}/${QARVELO_INSTALL_DATADIR})
if(NOT data_from_bin STREQUAL data_from_games)
    message(FATAL_ERROR "The data folder must lie as far from ${CMAKE_INSTALL_BINDIR}/ as from "
                        "${QARVELO_DEBIAN_BINDIR}/ (${data_from_bin} against ${data_from_games})")
endif()
set_property(SOURCE ${CMAKE_SOURCE_DIR}/app/ProgramFiles.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS QARVELO_DATA_FROM_BIN="${data_from_bin}")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/app/Program.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS QARVELO_VERSION="${PROJECT_VERSION}")

# The program is the one file the Debian package puts elsewhere: a component of its own for each
# place, the package's left out of a plain install.
install(TARGETS qarvelo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(TARGETS qarvelo RUNTIME DESTINATION ${QARVELO_DEBIAN_BINDIR} COMPONENT debian-program EXCLUDE_FROM_ALL)
install(DIRECTORY ${QARVELO_OUTPUT_DIR}/Data ${QARVELO_OUTPUT_DIR}/Pict DESTINATION ${QARVELO_INSTALL_DATADIR})
install(FILES ${QARVELO_OUTPUT_DIR}/qarvelo.avi DESTINATION ${QARVELO_INSTALL_DATADIR})
install(FILES ${CMAKE_SOURCE_DIR}/dist/${QARVELO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${QARVELO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${QARVELO_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_BINARY_DIR}/man/man6/qarvelo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/man/ru/man6/qarvelo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man6)
# Debian's documentation folder is named after the package.
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright ${CMAKE_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qarvelo)

# The changelog, compressed as Debian keeps it (-n: no name or time stamp inside).
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/dist/changelog ${CMAKE_BINARY_DIR}/changelog
    COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/changelog
    DEPENDS ${CMAKE_SOURCE_DIR}/dist/changelog
    VERBATIM)
add_custom_target(changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)

# The Debian package. Its library dependencies are read from the executable by dpkg-shlibdeps;
# what the game loads by name goes into the lists below.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qarvelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Jigsaw-puzzle game (Russian interface)")
# One line each, as Debian shows them (at most 80 characters).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Qarvelo cuts a picture into interlocking pieces, spills them into a box,"
    "and the player drags them back onto the board, turning them into place."
    "A themed picture catalog ships with the game; a player's own photos work"
    "too (BMP, PNG, JPEG, WebP, TIFF, GIF, HEIC, HEIF, AVIF), opened from a"
    "dialog, dropped on the window or pasted. Games can be saved and restored.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Qarvelo maintainers <maintainers@qarvelo.org>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Everything but the program's place for a plain install, packed as one package.
set(CPACK_COMPONENTS_ALL Unspecified debian-program)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
# Loaded by name, not linked: the fonts the window is laid out in, and Qt's readers of WebP and
# TIFF pictures.
set(QARVELO_DEBIAN_DEPENDS
    fonts-liberation2
    qt6-image-formats-plugins)
set(QARVELO_DEBIAN_RECOMMENDS
    # The saved games' file type and the menu entry reach the desktop through Debian's own triggers.
    shared-mime-info
    desktop-file-utils
    # Qt's Wayland platform: without it the game runs through XWayland in a Wayland session.
    qt6-wayland)
list(JOIN QARVELO_DEBIAN_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
list(JOIN QARVELO_DEBIAN_RECOMMENDS ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
include(CPack)
