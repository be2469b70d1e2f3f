# The programs' translations. Spanish is the source language; the English and Chinese translation sources
# (.ts) are kept in resources/translations/ and compiled with lrelease into "translations/" beside each
# program, where the program looks for them first (the install tree keeps them in share/quorvane/).
#
#   quorvane_translations(TARGET PREFIX SOURCES dir...)
#     builds PREFIX_en.qm and PREFIX_zh.qm for the program TARGET, and defines TARGET_lupdate, which
#     refreshes the two .ts files from the source folders (relative to the project); `quorvane_lupdate`
#     refreshes those of every program.
include_guard(GLOBAL)

# Debian's qt6-l10n-tools puts the tools in Qt's own bin folder, not on the PATH.
set(_quorvane_qt_bins "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" /usr/lib/qt6/bin)
find_program(QUORVANE_LRELEASE NAMES lrelease HINTS ${_quorvane_qt_bins})
find_program(QUORVANE_LUPDATE NAMES lupdate HINTS ${_quorvane_qt_bins})
if(NOT QUORVANE_LRELEASE OR NOT QUORVANE_LUPDATE)
  message(FATAL_ERROR "lrelease and lupdate not found: install qt6-l10n-tools (scripts/install-deps)")
endif()

if(NOT TARGET quorvane_lupdate)
  add_custom_target(quorvane_lupdate)
endif()

function(quorvane_translations target prefix)
  cmake_parse_arguments(arg "" "" "SOURCES" ${ARGN})
  set(languages en zh)
  set(ts_dir ${PROJECT_SOURCE_DIR}/resources/translations)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/translations)
  set(ts_files)
  set(qm_files)
  foreach(lang IN LISTS languages)
    set(ts ${ts_dir}/${prefix}_${lang}.ts)
    set(qm ${out_dir}/${prefix}_${lang}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND ${QUORVANE_LRELEASE} -silent ${ts} -qm ${qm}
      DEPENDS ${ts}
      COMMENT "Translation ${prefix}_${lang}.qm"
      VERBATIM)
    list(APPEND ts_files ${ts})
    list(APPEND qm_files ${qm})
  endforeach()
  add_custom_target(${target}_translations ALL DEPENDS ${qm_files})
  add_dependencies(${target} ${target}_translations)

  set(source_dirs)
  foreach(dir IN LISTS arg_SOURCES)
    list(APPEND source_dirs ${PROJECT_SOURCE_DIR}/${dir})
  endforeach()
  # -no-obsolete: a text gone from the sources leaves the file too.
  add_custom_target(${target}_lupdate
    COMMAND ${QUORVANE_LUPDATE} -silent -no-obsolete -locations relative -source-language es_ES ${source_dirs} -ts ${ts_files}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Refreshing the translation sources of ${target}"
    VERBATIM)
  add_dependencies(quorvane_lupdate ${target}_lupdate)

  # The completeness test runs lupdate on the same folders.
  set_target_properties(${target} PROPERTIES QUORVANE_TS_FILES "${ts_files}" QUORVANE_TS_SOURCES
                                                                             "${source_dirs}")
endfunction()
