# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, built by CPack from the install rules: `cpack --preset package` after the
# package build, or `cpack --config <build>/CPackConfig.cmake` in any build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME foldrune)
set(CPACK_PACKAGE_VENDOR "Quindlo软件")
set(CPACK_PACKAGE_CONTACT "Foldrune maintainers <foldrune@foldrune.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop folder-cleanup tool (Simplified Chinese interface)")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The summary above is the first line of the package description; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[Foldrune keeps a catalogue of watched folders with their sizes and counts of
subfolders and files. It lists every file under the checked folders, the
subfolders or empty subfolders of a folder, deletes files to the
freedesktop.org trash, moves files under five same-name policies, and copies
files for a paste in the file manager.]=])
# The Qt 6 libraries (and the X11 platform plugin in libqt6gui6) and libxxhash0 come from the
# executable's links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The SQLite driver of Qt's SQL module is a plugin, loaded by name, which the links cannot show.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
# Trash commands and the desktop's opener; the Wayland plugin, SVG icons, an icon theme for file
# types and a font for the Chinese interface, which the links cannot show.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "trash-cli, xdg-utils, qt6-wayland, libqt6svg6, adwaita-icon-theme, fonts-noto-cjk | fonts-wqy-microhei")

include(CPack)
