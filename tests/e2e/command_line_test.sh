#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's command line: --help, --version and a wrong option answer without a display;
# folders named on it (one relative, one with a blank, one missing) are added to the catalogue with
# their names as descriptions, checked and scanned, under Xvfb and openbox.
set -euo pipefail
program=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

fresh_work "$work"

# No display at all: the answers come without one.
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@"; }
out=$(nodisplay --version) || fail "--version ended with $?"
[[ "$out" == "Foldrune 1.3.929" ]] || fail "--version printed '$out'"
out=$(nodisplay --help) || fail "--help ended with $?"
grep -q '^用法：foldrune \[选项\] \[文件夹...\]$' <<<"$out" || fail "--help printed '$out'"
set +e
nodisplay --bogus >"$work/wrong.out" 2>"$work/wrong.err"
code=$?
set -e
[[ $code -eq 2 ]] || fail "a wrong option ended with $code, expected 2"
[[ ! -s "$work/wrong.out" ]] || fail "a wrong option printed on stdout"
grep -q '无法识别的选项“--bogus”' "$work/wrong.err" || fail "no word of the wrong option: $(cat "$work/wrong.err")"
grep -q '^用法：' "$work/wrong.err" || fail "no usage on stderr"

tree="$work/tree"
mkdir -p "$tree/照片" "$tree/空 格" "$tree/old"
touch "$tree/照片/a.jpg" "$tree/空 格/b.txt" "$tree/空 格/c.txt" "$tree/old/d.txt"
data="$XDG_DATA_HOME/Foldrune"
mkdir -p "$data"
# A catalogue with one row already checked; it is not scanned, the named folders are.
printf '%s\r\n' "1|旧的|$tree/old/" | iconv -f UTF-8 -t GB18030 >"$data/文件夹列表文件.txt"

start_desktop "$work"
(cd "$tree" && exec "$program" "照片" "$tree/空 格" "$tree/gone") >"$work/program.log" 2>&1 &
APP_PID=$!
window=$(timeout 120 bash -c "source '$here/lib.sh'; wait_window 'Foldrune V'") || { cat "$work/program.log" >&2; fail "no main window"; }
[[ -n "$window" ]] || fail "no main window"
# The missing folder is refused with the add dialog's message, which names it.
box=$(timeout 30 bash -c "source '$here/lib.sh'; wait_window '^Foldrune\$'") || fail "no message for the missing folder"
sleep 1
import -window root "$work/refused.png" || true
xdotool windowactivate --sync "$box" key --clearmodifiers Return
sleep 3
import -window root "$work/screenshot.png" || true
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait_exit "$APP_PID" 20
APP_PID=""

expected="$work/expected.txt"
printf '%s\r\n' \
  "1|旧的|$tree/old/" \
  "1|照片|$tree/照片/" \
  "1|空 格|$tree/空 格/" | iconv -f UTF-8 -t GB18030 >"$expected"
cmp "$expected" "$data/文件夹列表文件.txt" || {
  iconv -f GB18030 -t UTF-8 "$data/文件夹列表文件.txt" >&2
  fail "the catalogue does not hold the named folders, checked"
}
echo "e2e command line: answers without a display, folders added and checked ($work/screenshot.png)"
