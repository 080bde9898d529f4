# Installs the game in the usual layout under any prefix (DESTDIR staging works):
#   bin/qarvelo
#   share/qarvelo/{Data,Pict,qarvelo.avi}           the catalog and the clip
#   share/applications/, share/icons/hicolor/, share/mime/packages/, share/metainfo/
# and packs the same tree as a Debian package: cpack -G DEB in the build folder.
include(GNUInstallDirs)

set(QARVELO_APP_ID org.qarvelo.Qarvelo)
set(QARVELO_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/qarvelo)

# The game finds its data folder relative to its own executable, so the prefix may move.
file(RELATIVE_PATH data_from_bin
    ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${QARVELO_INSTALL_DATADIR})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/app/ProgramFiles.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS QARVELO_DATA_FROM_BIN="${data_from_bin}")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/app/Program.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS QARVELO_VERSION="${PROJECT_VERSION}")

install(TARGETS qarvelo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${QARVELO_OUTPUT_DIR}/Data ${QARVELO_OUTPUT_DIR}/Pict DESTINATION ${QARVELO_INSTALL_DATADIR})
install(FILES ${QARVELO_OUTPUT_DIR}/qarvelo.avi DESTINATION ${QARVELO_INSTALL_DATADIR})
install(FILES ${CMAKE_SOURCE_DIR}/dist/${QARVELO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${QARVELO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${QARVELO_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The Debian package. Its library dependencies are read from the executable by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qarvelo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Jigsaw-puzzle game (Russian interface)")
set(CPACK_PACKAGE_DESCRIPTION "Qarvelo cuts a picture into interlocking pieces, spills them into a box, and the player drags them back onto the board, turning them into place. A themed picture catalog ships with the game; a player's own photos work too (BMP, PNG, JPEG, WebP, TIFF, GIF, HEIC, HEIF, AVIF), opened from a dialog, dropped on the window or pasted. Games can be saved and restored.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Qarvelo maintainers <maintainers@qarvelo.org>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by name, not linked: the fonts the window is laid out in, and Qt's readers of WebP and
# TIFF pictures.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-image-formats-plugins")
# The saved games' file type and the menu entry reach the desktop through Debian's own triggers.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
include(CPack)
