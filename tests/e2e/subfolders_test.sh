#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens both subfolder windows from the real catalogue menu of the real program under Xvfb and
# openbox: selects the catalogue row with a click, walks the menu with the keyboard as a user would,
# waits for each window's caption and for its list, read over the accessibility bus, deletes the
# listed empty folders to the trash from the empty-subfolders window, keeps screenshots, and ends the
# program with both windows still open.
set -euo pipefail
program=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

in_own_session "$work" "$@"
tree="$work/tree"
mkdir -p "$tree/a" "$tree/b" "$tree/c/d" "$tree/空 格"
touch "$tree/b/file.txt"

data="$XDG_DATA_HOME/Foldrune"
mkdir -p "$data"
printf '%s\r\n' "1|树|$tree" | iconv -f UTF-8 -t GB18030 >"$data/文件夹列表文件.txt"

start_desktop "$work"
start_accessibility "$work"
"$program" >"$work/program.log" 2>&1 &
APP_PID=$!

main=$(timeout 120 bash -c "source '$here/lib.sh'; wait_window 'Foldrune V'") || { cat "$work/program.log" >&2; fail "no main window"; }
[[ -n "$main" ]] || fail "no main window"
# Commands wait while the start-up counts run; the second one ends with this status text.
wait_label "" '^统计全部目录下层文件数完成！$'

# The first row of the catalogue: below the menu bar, the caption line and the header.
ROW_Y=${ROW_Y:-82}

# Selects the catalogue's only row with a click on it, then opens 文件夹列表(&D) ▸ 查看该单个目录下 and
# chooses the item at position $1 of that submenu (1: 全部子文件夹, 2: 全部空子文件夹).
open_from_menu() {
  local position=$1
  xdotool windowactivate --sync "$main"
  xdotool mousemove --window "$main" 120 "$ROW_Y" click 1
  # alt+d opens the menu on its first item; 查看该单个目录下 is the sixth item (separators are skipped).
  open_menu "$main" alt+d
  xdotool key Down Down Down Down Down
  key_opening_menu Right
  for _ in $(seq 2 "$position"); do xdotool key Down; done
  choose_item
}

open_from_menu 2
empty_caption="空子文件夹：$tree/"
empty=$(wait_window_named "$empty_caption") || { import -window root "$work/failed-empty.png"; fail "no empty-subfolders window"; }
# Its first scan lists a, c/d and 空 格.
wait_label "$empty_caption" '^3$'
import -window root "$work/empty-window.png" || fail "no screenshot"

# 全选 at the bottom left, then 删除选中项 left of 取消 at the bottom right: every listed folder goes to
# the trash, and the rescan finds c, which has become empty.
window_size "$empty"
xdotool windowactivate --sync "$empty"
xdotool mousemove --window "$empty" 20 $((HEIGHT - 28)) click 1
xdotool mousemove --window "$empty" $((WIDTH - 228)) $((HEIGHT - 28)) click 1
wait_until 20 test ! -e "$tree/a" || true
[[ ! -e "$tree/a" && ! -e "$tree/c/d" && ! -e "$tree/空 格" ]] || { import -window root "$work/failed-delete.png"; fail "the selected folders were not deleted"; }
[[ -d "$tree/c" && -d "$tree/b" ]] || fail "a folder that was not listed went too"
[[ -d "$XDG_DATA_HOME/Trash/files/d" ]] || fail "c/d is not in the trash"
wait_label "$empty_caption" '^1$'
import -window root "$work/empty-window-after-delete.png" || fail "no screenshot"

open_from_menu 1
all=$(wait_window_named "子文件夹：$tree/") || { import -window root "$work/failed-all.png"; fail "no all-subfolders window"; }
# The window lists b and c, then counts their lower-level subfolders and files.
wait_label "子文件夹：$tree/" '^2$'
wait_label "" '^统计文件数完成！$'
import -window root "$work/all-window.png" || fail "no screenshot"

# Both windows are open at once; the main window still answers and ends with Alt+F4.
[[ -n "$all" && -n "$empty" ]] || fail "a window went"
kill -0 "$APP_PID" || fail "the program ended"
xdotool windowactivate --sync "$main" key --clearmodifiers alt+F4
wait_exit "$APP_PID" 20
APP_PID=""
echo "e2e subfolders: both windows opened from the menu (screenshots in $work)"
