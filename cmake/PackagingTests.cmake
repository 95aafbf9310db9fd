# SPDX-License-Identifier: GPL-3.0-or-later
# Checks of the application entry, the metadata and the install rules.
add_test(NAME packaging.desktop_entry COMMAND desktop-file-validate ${FOLDRUNE_DATA_DIR}/foldrune.desktop)
add_test(NAME packaging.metainfo
  COMMAND appstreamcli validate --no-net ${FOLDRUNE_DATA_DIR}/org.quindlo.Foldrune.metainfo.xml)
add_test(NAME packaging.install
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/install_test.sh ${PROJECT_BINARY_DIR}
          ${CMAKE_CURRENT_BINARY_DIR}/packaging_install ${PROJECT_SOURCE_DIR})
add_test(NAME packaging.lintian
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/lintian_test.sh ${PROJECT_BINARY_DIR}
          ${CMAKE_CURRENT_BINARY_DIR}/packaging_lintian)
set_tests_properties(packaging.desktop_entry packaging.metainfo packaging.install packaging.lintian
  PROPERTIES LABELS packaging)
set_tests_properties(packaging.lintian PROPERTIES TIMEOUT 300)
set_tests_properties(packaging.install PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
