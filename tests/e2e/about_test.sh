#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens the about box of the real program from the help menu with the keyboard, copies the
# system-name line from it, checks it against os-release and the kernel release, keeps a
# screenshot, and closes the box with Enter and the program with Alt+F4.
set -euo pipefail
program=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

command -v xclip >/dev/null || fail "xclip is needed to read the clipboard"
in_own_session "$work" "$@"

# The name the program should show: PRETTY_NAME, else NAME and VERSION, and the kernel release.
expected=$(
  for f in /etc/os-release /usr/lib/os-release; do
    if [[ -r $f ]]; then
      # shellcheck disable=SC1090
      . "$f"
      break
    fi
  done
  name=${PRETTY_NAME:-}
  if [[ -z $name ]]; then
    name=${NAME:-Linux}
    [[ -n ${VERSION:-} ]] && name="$name $VERSION"
  fi
  printf '本机操作系统：%s [Version: %s]' "$name" "$(uname -r)"
)

start_desktop "$work"
start_accessibility "$work"
"$program" >"$work/program.log" 2>&1 &
APP_PID=$!

window=$(timeout 120 bash -c "source '$here/lib.sh'; wait_window 'Foldrune V'") || { cat "$work/program.log" >&2; fail "no main window"; }
[[ -n "$window" ]] || fail "no main window"
wait_label "" '^统计全部目录下层文件数完成！$'

# 帮助(&H), then its first item 关于.
open_menu "$window" alt+h
choose_item
about=$(wait_window_named '关于 Foldrune') || { cat "$work/program.log" >&2; fail "no about box"; }
wait_label '关于 Foldrune' '^本机操作系统：'
import -window root "$work/about.png" || fail "no screenshot"

# Focus starts on 确定; the system-name line is the one before it.
xdotool windowactivate --sync "$about" key --clearmodifiers shift+Tab ctrl+a ctrl+c
shown=""
clipboard_filled() {
  shown=$(xclip -o -selection clipboard 2>/dev/null || true)
  [[ -n "$shown" ]]
}
wait_until 10 clipboard_filled || true
[[ "$shown" == "$expected" ]] || fail "the about box shows '$shown', expected '$expected'"

xdotool key --clearmodifiers Return
wait_until 10 no_window '^关于 Foldrune$' || fail "Enter did not close the about box"

xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait_exit "$APP_PID" 20
APP_PID=""
echo "e2e about: the about box shows '$shown' (screenshot $work/about.png)"
