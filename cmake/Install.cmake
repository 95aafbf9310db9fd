# SPDX-License-Identifier: GPL-3.0-or-later
# Where `cmake --install` (and the package built from it) puts the program and its desktop files.
include(GNUInstallDirs)

set(FOLDRUNE_DATA_DIR ${PROJECT_SOURCE_DIR}/data)

install(TARGETS foldrune RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${FOLDRUNE_DATA_DIR}/foldrune.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${FOLDRUNE_DATA_DIR}/org.quindlo.Foldrune.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${FOLDRUNE_DATA_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${FOLDRUNE_DATA_DIR}/icons/foldrune.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages are installed compressed, as Debian's man expects them.
set(foldrune_man_page ${CMAKE_CURRENT_BINARY_DIR}/foldrune.1.gz)
add_custom_command(OUTPUT ${foldrune_man_page}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${FOLDRUNE_DATA_DIR}/foldrune.1 -DOUTPUT=${foldrune_man_page}
          -P ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
  DEPENDS ${FOLDRUNE_DATA_DIR}/foldrune.1 ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake VERBATIM)
add_custom_target(foldrune_man_page ALL DEPENDS ${foldrune_man_page})
install(FILES ${foldrune_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The user guide goes along once doc/guide exists; without it the rest installs all the same. The
# program looks for it at share/doc/foldrune/guide/index.html beside its bin folder.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/doc/guide DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/foldrune OPTIONAL)

# The copyright notice and the changelog, where Debian keeps them (share/doc/<package>; the
# changelog compressed, as for a native package).
set(foldrune_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/foldrune)
set(foldrune_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${foldrune_changelog}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${FOLDRUNE_DATA_DIR}/debian/changelog -DOUTPUT=${foldrune_changelog}
          -P ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
  DEPENDS ${FOLDRUNE_DATA_DIR}/debian/changelog ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake VERBATIM)
add_custom_target(foldrune_changelog ALL DEPENDS ${foldrune_changelog})
install(FILES ${FOLDRUNE_DATA_DIR}/debian/copyright ${foldrune_changelog} DESTINATION ${foldrune_doc_dir})
