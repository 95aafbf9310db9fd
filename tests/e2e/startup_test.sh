#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program under Xvfb and openbox with a prepared list file, reads the caption,
# keeps a screenshot, closes the window with Alt+F4 as a user would, and checks the list file
# written at shutdown byte for byte.
set -euo pipefail
program=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

in_own_session "$work" "$@"
tree="$work/tree"
mkdir -p "$tree/照片" "$tree/docs" "$tree/空 格"
touch "$tree/照片/a.jpg" "$tree/docs/b.txt"
mkdir -p "$tree/docs/sub1" "$tree/docs/sub2"

data="$XDG_DATA_HOME/Foldrune"
mkdir -p "$data"
# The fixture: Chinese descriptions, a malformed line, a duplicate, a missing folder, blanks
# around fields, and no CR LF after the last line. Written in GB18030. The row of the missing
# folder (an unplugged disk) is kept and written back.
printf '%s\r\n' \
  "1|我的照片|$tree/照片" \
  "0|文档|$tree/docs" \
  "1|坏行" \
  "0|重复的照片|$tree/照片" \
  "1|不存在|$tree/gone" \
  "" | iconv -f UTF-8 -t GB18030 >"$data/文件夹列表文件.txt"
printf '  1 | 空格 目录 | %s  ' "$tree/空 格" | iconv -f UTF-8 -t GB18030 >>"$data/文件夹列表文件.txt"

start_desktop "$work"
start_accessibility "$work"
"$program" >"$work/program.log" 2>&1 &
APP_PID=$!

caption="Foldrune V1.3.929-Quindlo软件"
window=$(timeout 120 bash -c "source '$here/lib.sh'; wait_window 'Foldrune V'") || { cat "$work/program.log" >&2; fail "no main window"; }
[[ -n "$window" ]] || { cat "$work/program.log" >&2; fail "no main window"; }
name=$(xdotool getwindowname "$window")
[[ "$name" == "$caption" ]] || fail "caption is '$name', expected '$caption'"

# Once the start-up counts have finished, keep a picture of the window.
wait_label "" '^统计全部目录下层文件数完成！$'
import -window root "$work/screenshot.png" || fail "no screenshot"

xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait_exit "$APP_PID" 20
APP_PID=""

expected="$work/expected.txt"
printf '%s\r\n' \
  "1|我的照片|$tree/照片" \
  "0|文档|$tree/docs" \
  "1|不存在|$tree/gone" \
  "1|空格 目录|$tree/空 格" | iconv -f UTF-8 -t GB18030 >"$expected"
cmp "$expected" "$data/文件夹列表文件.txt" || {
  od -c "$data/文件夹列表文件.txt" | head -20 >&2
  fail "the list file written at shutdown differs"
}
echo "e2e startup: caption, screenshot ($work/screenshot.png) and list file are right"
