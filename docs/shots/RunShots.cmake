# Takes the screenshots of both programs in both manual languages on a private virtual display; run by the
# build (cmake/QuorvaneManual.cmake) as
#   cmake -DSHOTS=... -DOUT=... -DLIBRARY=... -DSCENE=... -DCLIP=... -DAUTHOR_TR=... -DVIEWER_TR=...
#         -DSTAMP=... -P RunShots.cmake
# Where no virtual display can be had the build goes on: the manuals are made with a note in place of each
# picture, this says why, and the next build tries again (the stamp is written only after a full set).
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message(WARNING "xvfb-run was not found (Debian packages xvfb and xauth): the reference manuals are made "
                  "without screenshots. Install them (scripts/install-deps) and build again.")
  return()
endif()

set(failed "")
foreach(lang es en)
  foreach(program author viewer)
    if(program STREQUAL "author")
      set(args ${LIBRARY} ${AUTHOR_TR})
    else()
      set(args ${SCENE} ${CLIP} ${VIEWER_TR})
    endif()
    # Two tries: a display number taken by someone else between xvfb-run's look and its start fails once.
    foreach(try 1 2)
      execute_process(
        COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24"
                env LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb ${SHOTS} ${program} ${lang} ${OUT}/${lang} ${args}
        RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE complained TIMEOUT 300)
      if(rc EQUAL 0)
        break()
      endif()
    endforeach()
    if(NOT rc EQUAL 0)
      list(APPEND failed "${program} (${lang}): ${rc} ${complained}")
    endif()
  endforeach()
endforeach()

if(failed)
  message(WARNING "Some screenshots of the reference manuals could not be taken; the manuals are made with a "
                  "note in their place, and the next build tries again:\n${failed}")
else()
  file(TOUCH ${STAMP})
endif()
