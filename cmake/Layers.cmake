# SPDX-License-Identifier: GPL-3.0-or-later
# The floors of src/, from the bottom up: a source file includes only headers of its own floor and
# of floors listed before it. A room's windows (its ui/ folder, shell's qt/) are a floor of their
# own just above the room; widgets/, context/ and app/ hold windows only.
set(FOLDRUNE_FLOORS
  base text fs walk report shell journal
  widgets shell/qt report/ui context
  catalogue catalogue/ui stats stats/ui copymove copymove/ui filelist filelist/ui
  subfolders subfolders/ui history history/ui duplicates duplicates/ui treemap treemap/ui
  help help/ui app)
# Floors whose libraries link Qt Widgets; a floor not listed here sees QtCore and QtGui only and
# includes none of these.
set(FOLDRUNE_WINDOW_FLOORS shell/qt widgets report/ui context catalogue/ui stats/ui copymove/ui
  filelist/ui subfolders/ui history/ui duplicates/ui treemap/ui help/ui app)
