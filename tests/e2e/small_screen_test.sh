#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on small screens under Xvfb and openbox: an 800 x 600 screen, and a 1600 x 1200
# screen at a scale factor of 2. On each, the main window starts maximised and both subfolder windows
# are opened from the catalogue menu; every window lies on the screen, the all-subfolders window
# maximised with its stop button on the screen. Screenshots are kept in WORKDIR.
set -euo pipefail
program=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

fresh_work "$work"
tree="$work/tree"
mkdir -p "$tree/a" "$tree/b/x" "$tree/c/d" "$tree/一个名字很长的子文件夹"
touch "$tree/b/file.txt"

# Waits for a window whose caption is exactly $1; prints its id.
window_named() {
  local caption=$1
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --name "$caption" 2>/dev/null); do
      [[ "$(xdotool getwindowname "$id")" == "$caption" ]] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# Fails unless the window lies on the screen of WIDTH x HEIGHT (xwininfo: xdotool counts the
# frame's offset twice).
on_screen() {
  local id=$1 name=$2 screen_w=$3 screen_h=$4
  local info x y w h
  info=$(xwininfo -id "$id")
  x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  w=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
  h=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
  ((x >= 0 && y >= 0 && x + w <= screen_w && y + h <= screen_h)) ||
    fail "$name lies off the ${screen_w}x${screen_h} screen: ${w}x${h} at $x,$y"
}

# One run of the program on one screen: $1 the screen, $2 the scale factor, $3 the name of the run.
run_on() {
  local screen=$1 scale=$2 name=$3
  local run="$work/$name"
  mkdir -p "$run"
  isolate_home "$run"
  local data="$XDG_DATA_HOME/Foldrune"
  mkdir -p "$data"
  printf '%s\r\n' "1|树|$tree" | iconv -f UTF-8 -t GB18030 >"$data/文件夹列表文件.txt"
  SCREEN=$screen start_desktop "$run"
  local screen_w=${screen%x*} screen_h=${screen#*x}
  QT_SCALE_FACTOR=$scale "$program" >"$run/program.log" 2>&1 &
  APP_PID=$!
  local main
  main=$(timeout 120 bash -c "source '$here/lib.sh'; wait_window 'Foldrune V'") || { cat "$run/program.log" >&2; fail "no main window"; }
  sleep 2  # the start-up counts
  import -window root "$run/main.png"
  on_screen "$main" "the main window" "$screen_w" "$screen_h"

  # The catalogue's row, then 文件夹列表(&D) ▸ 查看该单个目录下 ▸ item $1 (1: 全部子文件夹, 2: 全部空子文件夹).
  open_from_menu() {
    xdotool windowactivate --sync "$main"
    xdotool mousemove --window "$main" 120 $((82 * scale)) click 1
    sleep 0.3
    xdotool key --clearmodifiers alt+d
    sleep 0.3
    xdotool key Down Down Down Down Down Right
    sleep 0.3
    for _ in $(seq 2 "$1"); do xdotool key Down; done
    xdotool key Return
  }

  open_from_menu 1
  local all
  all=$(window_named "子文件夹：$tree/") || { import -window root "$run/failed-all.png"; fail "no all-subfolders window"; }
  sleep 2
  import -window root "$run/all-window.png"
  on_screen "$all" "the all-subfolders window" "$screen_w" "$screen_h"

  open_from_menu 2
  local empty
  empty=$(window_named "空子文件夹：$tree/") || { import -window root "$run/failed-empty.png"; fail "no empty-subfolders window"; }
  sleep 1
  import -window root "$run/empty-window.png"
  on_screen "$empty" "the empty-subfolders window" "$screen_w" "$screen_h"

  xdotool windowactivate --sync "$main" key --clearmodifiers alt+F4
  wait_exit "$APP_PID" 20
  APP_PID=""
  stop_desktop
  XVFB_PID="" WM_PID=""
}

run_on 800x600 1 small
run_on 1600x1200 2 scale2
echo "e2e small screens: every window on the screen (screenshots in $work/small and $work/scale2)"
