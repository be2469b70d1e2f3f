# Where `cmake --install` puts things, relative to the install prefix (/usr for the Debian package). The
# programs find their data and their companion from their own folder, so core/platform is built with the
# same layout, as paths relative to the programs' folder.
set(QUORVANE_INSTALL_BINDIR bin)
set(QUORVANE_INSTALL_LIBEXECDIR lib/quorvane) # quorvane-render, started by the programs, never by users
set(QUORVANE_INSTALL_DATADIR share/quorvane)  # pdf/, models/, scene.qvx2, translations/, manuals
set(QUORVANE_INSTALL_DOCDIR share/doc/quorvane)

file(RELATIVE_PATH QUORVANE_DATADIR_FROM_BINDIR /x/${QUORVANE_INSTALL_BINDIR} /x/${QUORVANE_INSTALL_DATADIR})
file(RELATIVE_PATH QUORVANE_LIBEXECDIR_FROM_BINDIR /x/${QUORVANE_INSTALL_BINDIR} /x/${QUORVANE_INSTALL_LIBEXECDIR})

# The program's translations ("translations/*.qm" beside it in the build tree) into the install tree's data
# folder, where both programs look for them; nothing when the build made none.
function(quorvane_install_translations)
  install(DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/translations/ DESTINATION ${QUORVANE_INSTALL_DATADIR}/translations
          OPTIONAL FILES_MATCHING PATTERN "*.qm")
endfunction()
