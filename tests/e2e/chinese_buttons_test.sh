#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program under Xvfb and openbox in the C locale, clicks the catalogue's row and
# presses Delete as a user would, and reads the question box's buttons over the accessibility bus
# (AT-SPI, as a screen reader does): Qt's own button texts must be the Chinese ones. Answers No
# with Esc and checks that the folder stayed in the list file written at shutdown.
set -euo pipefail
program=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

# A session bus of our own (the accessibility bus is started on it), in the test's home.
in_own_session "$work" "$@"

tree="$work/tree"
mkdir -p "$tree/甲"
data="$XDG_DATA_HOME/Foldrune"
mkdir -p "$data"
printf '%s\r\n' "1|甲|$tree/甲" | iconv -f UTF-8 -t GB18030 >"$data/文件夹列表文件.txt"

start_desktop "$work"
start_accessibility "$work"
LANG=C.UTF-8 LC_ALL=C.UTF-8 "$program" >"$work/program.log" 2>&1 &
APP_PID=$!
main_shown() {
  window=$(xdotool search --onlyvisible --name 'Foldrune V' 2>/dev/null | head -n1 || true)
  [[ -n "$window" ]] && return 0
  kill -0 "$APP_PID" 2>/dev/null || { wait "$APP_PID" && rc=0 || rc=$?; cat "$work/program.log" >&2; APP_PID=""; fail "the program ended ($rc) before its window showed"; }
  return 1
}
window=""
wait_until 120 main_shown || { cat "$work/program.log" >&2; fail "no main window"; }
wait_label "" '^统计全部目录下层文件数完成！$'

# The catalogue's only row, on its path (the window is maximised on a 1280x800 screen).
xdotool windowactivate --sync "$window" mousemove --sync 130 100 click 1
xdotool key --clearmodifiers Delete
question=$(wait_window_named Foldrune 10) || { import -window root "$work/screenshot.png"; fail "no question box (see $work/screenshot.png)"; }
import -window root "$work/screenshot.png" || fail "no screenshot"

buttons=""
question_buttons_read() {
  buttons=$(/usr/bin/python3 "$here/accessible_names.py" Foldrune "push button" 2>>"$work/atspi.log" || true)
  grep -qx '是(Y)' <<<"$buttons"
}
wait_until 10 question_buttons_read || true
grep -qx '是(Y)' <<<"$buttons" && grep -qx '否(N)' <<<"$buttons" ||
  fail "question box buttons are not Chinese: $(tr '\n' ' ' <<<"$buttons")"

xdotool windowactivate --sync "$question" key --clearmodifiers Escape
wait_until 10 no_window '^Foldrune$' || fail "Esc did not close the question box"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait_exit "$APP_PID" 20
APP_PID=""
iconv -f GB18030 -t UTF-8 "$data/文件夹列表文件.txt" | grep -q "|$tree/甲" || fail "answering No removed the folder"
echo "e2e chinese buttons: the question box reads $(tr '\n' ' ' <<<"$buttons")"
