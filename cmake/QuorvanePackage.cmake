# The Debian package: `cpack` in the build folder writes quorvane_<version>_<arch>.deb, installed under /usr.
# Its dependencies are the runtime libraries the programs link (found by dpkg-shlibdeps) and the few
# packages they load at run time without linking them.

# The package's own documents: the copyright file, the font's full terms, the changelog and the manual
# pages, compressed as Debian wants them (gzip -9, no name or time stamp, so that two builds give the same
# bytes).
set(packaging_dir ${CMAKE_BINARY_DIR}/packaging)
set(compressed)
foreach(page quorvane-author.1 quorvane-viewer.1 quorvane.1 quorvane-share-server.1)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/man/${page} ${packaging_dir}/${page} @ONLY)
  list(APPEND compressed ${packaging_dir}/${page})
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${packaging_dir}/changelog @ONLY)
list(APPEND compressed ${packaging_dir}/changelog)
set(compressed_gz)
foreach(file ${compressed})
  add_custom_command(OUTPUT ${file}.gz COMMAND gzip -9 -n -k -f ${file} DEPENDS ${file} VERBATIM)
  list(APPEND compressed_gz ${file}.gz)
endforeach()
add_custom_target(quorvane_package_documents ALL DEPENDS ${compressed_gz})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_SOURCE_DIR}/resources/fonts/LiberationSans-COPYRIGHT.txt
              ${packaging_dir}/changelog.gz
        DESTINATION ${QUORVANE_INSTALL_DOCDIR})
install(FILES ${packaging_dir}/quorvane-author.1.gz ${packaging_dir}/quorvane-viewer.1.gz ${packaging_dir}/quorvane.1.gz
              ${packaging_dir}/quorvane-share-server.1.gz
        DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VENDOR "Quorvane developers")
set(CPACK_PACKAGE_CONTACT "Quorvane developers <devel@quorvane.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "augmented reality on printed square markers")
# The long description below the summary; CPack indents it and marks its empty lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Print the twenty Quorvane markers, point a webcam at them, and 3D models,
pictures and videos stand on the markers in the live picture.

Quorvane Author imports models (OBJ, COLLADA, 3DS, FBX, glTF and more),
pictures and videos into a model library, puts them on the markers, turns,
scales, moves and labels them, and saves and exports scenes. Quorvane
Viewer opens an exported scene and shows it over the camera. The tool
quorvane does the same work from the command line, and
quorvane-share-server lets a school or a team share exported scenes.

A sample library and a default scene made from it come with the package.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time with dlopen, so dpkg-shlibdeps cannot see it, yet needed: the 3DS import reads texture
# names with lib3ds 1.3 (lib3ds-1.so.3), kept apart from the other lib3ds inside OSG's 3DS plug-in. Added to
# what dpkg-shlibdeps finds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "lib3ds-1-3")
# Loaded at run time, not linked: the picture readers for textures beyond the core formats; the desktop's
# opener of PDFs and web pages; a font with Chinese glyphs; the toolkit's own translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins, xdg-utils, fonts-wqy-zenhei, qt6-translations-l10n")
include(CPack)
