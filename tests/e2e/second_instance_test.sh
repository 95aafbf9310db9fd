#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One running copy per data folder: starts the real program under Xvfb and openbox, checks that
# start-up removed a stale temporary file of an earlier save, starts a second copy that must show
# "Foldrune 已经在运行！" and end without touching the list file, then closes the first copy and
# starts again over the lock file it left behind.
set -euo pipefail
program=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

fresh_work "$work"
tree="$work/tree"
mkdir -p "$tree/照片"

data="$XDG_DATA_HOME/Foldrune"
list="$data/文件夹列表文件.txt"
mkdir -p "$data"
printf '%s\r\n' "1|我的照片|$tree/照片/" | iconv -f UTF-8 -t GB18030 >"$list"
# What a save killed midway leaves behind.
stale="$data/.文件夹列表文件.txt.999999-0.tmp"
printf '1|partial' >"$stale"

start_desktop "$work"
"$program" >"$work/first.log" 2>&1 &
APP_PID=$!
window=$(timeout 120 bash -c "source '$here/lib.sh'; wait_window 'Foldrune V'") || true
[[ -n "$window" ]] || { cat "$work/first.log" >&2; fail "no main window"; }
[[ ! -e "$stale" ]] || fail "the stale temporary file is still there"

before=$(stat -c '%Y %s %i' "$list")
"$program" >"$work/second.log" 2>&1 &
SECOND_PID=$!
box=$(timeout 60 bash -c "source '$here/lib.sh'; wait_window '^Foldrune\$'") || true
[[ -n "$box" ]] || { cat "$work/second.log" >&2; fail "the second copy showed no message"; }
import -window root "$work/second_instance.png" || fail "no screenshot"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
second_status=0
timeout 20 tail --pid="$SECOND_PID" -f /dev/null || fail "the second copy did not end"
wait "$SECOND_PID" || second_status=$?
[[ $second_status -eq 1 ]] || fail "the second copy ended with $second_status, expected 1"
[[ "$(stat -c '%Y %s %i' "$list")" == "$before" ]] || fail "the second copy touched the list file"
kill -0 "$APP_PID" 2>/dev/null || fail "the first copy ended too"

xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait_exit "$APP_PID" 20
APP_PID=""

# The first copy left its lock file behind as it ended; a new start takes it over.
"$program" >"$work/third.log" 2>&1 &
APP_PID=$!
window=$(timeout 120 bash -c "source '$here/lib.sh'; wait_window 'Foldrune V'") || true
[[ -n "$window" ]] || { cat "$work/third.log" >&2; fail "no main window after the first copy ended"; }
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait_exit "$APP_PID" 20
APP_PID=""

expected="$work/expected.txt"
printf '%s\r\n' "1|我的照片|$tree/照片/" | iconv -f UTF-8 -t GB18030 >"$expected"
cmp "$expected" "$list" || fail "the list file changed"
echo "e2e second instance: refused with a message ($work/second_instance.png), list file untouched"
