# The Debian package: `cpack` in the build folder writes quorvane_<version>_<arch>.deb, installed under /usr.
# Its dependencies are the runtime libraries the programs link (found by dpkg-shlibdeps) and the few
# packages they load at run time without linking them.

# The package's own documents: the copyright file, the font's full terms and the changelog, compressed as
# Debian wants it (gzip -9, no name or time stamp, so that two builds give the same bytes).
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9 -n -k -f ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  COMMENT "Compressing the package's changelog" VERBATIM)
add_custom_target(quorvane_package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_SOURCE_DIR}/resources/fonts/LiberationSans-COPYRIGHT.txt
              ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${QUORVANE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VENDOR "Quorvane developers")
set(CPACK_PACKAGE_CONTACT "Quorvane developers <devel@quorvane.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "augmented reality on printed square markers")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "augmented reality on printed square markers
 Print the twenty Quorvane markers, point a webcam at them, and 3D models,
 pictures and videos stand on the markers in the live picture.
 .
 Quorvane Author imports models (OBJ, COLLADA, 3DS, FBX, glTF and more),
 pictures and videos into a model library, puts them on the markers, turns,
 scales, moves and labels them, and saves and exports scenes. Quorvane
 Viewer opens an exported scene and shows it over the camera. The tool
 quorvane does the same work from the command line, and
 quorvane-share-server lets a school or a team share exported scenes.
 .
 A sample library and a default scene made from it come with the package.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, not linked: the picture readers for textures beyond the core formats; the desktop's
# opener of PDFs and web pages; a font with Chinese glyphs; the toolkit's own translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins, xdg-utils, fonts-wqy-zenhei, qt6-translations-l10n")
include(CPack)
