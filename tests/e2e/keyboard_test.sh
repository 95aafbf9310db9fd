#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program from the keyboard alone, under Xvfb and openbox: F5 scans the checked folder,
# Tab leads from the catalogue past the strip's check box to the file list, Down selects its second
# file, Delete sends it to the trash and Enter closes the completion message; Ctrl+Q ends the program.
set -euo pipefail
program=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

fresh_work "$work"
tree="$work/tree"
mkdir -p "$tree"
printf 'one' >"$tree/one.txt"
printf 'two' >"$tree/two.txt"
data="$XDG_DATA_HOME/Foldrune"
mkdir -p "$data"
printf '%s\r\n' "1|清理|$tree" | iconv -f UTF-8 -t GB18030 >"$data/文件夹列表文件.txt"

start_desktop "$work"
"$program" >"$work/program.log" 2>&1 &
APP_PID=$!
window=$(timeout 120 bash -c "source '$here/lib.sh'; wait_window 'Foldrune V'") || { cat "$work/program.log" >&2; fail "no main window"; }
[[ -n "$window" ]] || fail "no main window"
sleep 2  # the start-up counts

keys() {
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  for k in "$@"; do
    xdotool key --clearmodifiers "$k"
    sleep 0.3
  done
}

keys F5
sleep 2
keys Tab Tab Down
import -window root "$work/selected.png" || true
keys Delete
box=$(timeout 20 bash -c "source '$here/lib.sh'; wait_window '^Foldrune\$'") || fail "no completion message"
sleep 0.5
import -window root "$work/deleted.png" || true
xdotool windowactivate --sync "$box" key --clearmodifiers Return
sleep 0.5

trashed=$(ls "$XDG_DATA_HOME/Trash/files" 2>/dev/null || true)
[[ $(wc -l <<<"$trashed") -eq 1 && -n "$trashed" ]] || fail "the trash holds '$trashed', expected one file"
[[ ! -e "$tree/$trashed" ]] || fail "$trashed is still in the folder"
[[ $(ls "$tree" | wc -l) -eq 1 ]] || fail "the other file went too: $(ls "$tree")"

keys ctrl+q
wait_exit "$APP_PID" 20
APP_PID=""
echo "e2e keyboard: reached the file list with Tab and deleted $trashed with Delete ($work/selected.png)"
