# The reference manuals "manual_es.pdf" and "manual_en.pdf", beside Quorvane Author (its "Manual de
# referencia" opens them there, and the install tree takes them from there). Included from author/.
#
# Sources: docs/manual/<language>/ (book.ini and the chapters in Markdown) and screenshots of the real
# programs, taken at build time on a virtual display from the sample library and the demo clip (demo/),
# so that the pictures always show the programs as they are built, in the manual's language.
add_subdirectory(${CMAKE_SOURCE_DIR}/docs ${CMAKE_BINARY_DIR}/docs)

set(quorvane_shots_dir ${CMAKE_BINARY_DIR}/docs/shots)
set(quorvane_shots_stamp ${quorvane_shots_dir}/.shots)
set(quorvane_sample_library ${CMAKE_BINARY_DIR}/author/models)
add_custom_command(OUTPUT ${quorvane_shots_stamp}
  COMMAND ${CMAKE_COMMAND} -DSHOTS=$<TARGET_FILE:quorvane_shots> -DOUT=${quorvane_shots_dir}
          -DLIBRARY=${quorvane_sample_library} -DSCENE=${CMAKE_BINARY_DIR}/viewer/scene.qvx2
          -DCLIP=${CMAKE_BINARY_DIR}/demo/markers.avi -DAUTHOR_TR=${CMAKE_BINARY_DIR}/author/translations
          -DVIEWER_TR=${CMAKE_BINARY_DIR}/viewer/translations -DSTAMP=${quorvane_shots_stamp}
          -P ${CMAKE_SOURCE_DIR}/docs/shots/RunShots.cmake
  DEPENDS quorvane_shots quorvane_viewer_default_scene quorvane_demo_clip ${CMAKE_SOURCE_DIR}/docs/shots/RunShots.cmake
          # The pictures speak the manual's language: taken again when a translation changes.
          quorvane-author_translations quorvane-viewer_translations
          ${CMAKE_SOURCE_DIR}/resources/translations/quorvane_en.ts
          ${CMAKE_SOURCE_DIR}/resources/translations/quorvaneviewer_en.ts
  COMMENT "Taking the screenshots of the reference manuals" VERBATIM)

set(quorvane_manuals "")
foreach(lang es en)
  set(book ${CMAKE_SOURCE_DIR}/docs/manual/${lang})
  file(GLOB chapters CONFIGURE_DEPENDS ${book}/*.md ${book}/book.ini)
  set(pdf ${CMAKE_CURRENT_BINARY_DIR}/manual_${lang}.pdf)
  add_custom_command(OUTPUT ${pdf}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:quorvane_make_manual> ${book} ${pdf}
            ${quorvane_shots_dir}/${lang} ${CMAKE_SOURCE_DIR}/docs/manual/images
    DEPENDS quorvane_make_manual ${chapters} ${quorvane_shots_stamp}
    COMMENT "Writing the reference manual manual_${lang}.pdf" VERBATIM)
  list(APPEND quorvane_manuals ${pdf})
endforeach()
add_custom_target(quorvane_manuals ALL DEPENDS ${quorvane_manuals})
