#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program on Wayland, under a headless Weston of its own, twice: once without a
# list file and once with a catalogue of three folders. Each time the compositor must show the main
# window with its caption and the application id of the desktop entry; a screenshot of the second
# start must show the catalogue's rows where the first shows an empty list.
# Exits 77 (skipped) when Weston or Qt's Wayland plugin is missing, or Weston cannot run here.
set -euo pipefail
program=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

skip() {
  echo "SKIPPED: $*"
  exit 77
}

command -v weston >/dev/null || skip "weston is not installed (Debian package weston)"
command -v weston-debug >/dev/null || skip "weston-debug is missing (Debian package weston)"
command -v weston-screenshooter >/dev/null || skip "weston-screenshooter is missing (Debian package weston)"
qt_plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
ls "$qt_plugins"/platforms/libqwayland-*.so >/dev/null 2>&1 || skip "Qt's Wayland plugin is missing (qt6-wayland)"

in_own_session "$work" "$@"
unset DISPLAY
socket=foldrune-test
caption="Foldrune V1.3.929-Quindlo软件"

stop_all() {
  [[ -n "${APP_PID:-}" ]] && kill "$APP_PID" 2>/dev/null || true
  [[ -n "${WESTON_PID:-}" ]] && kill "$WESTON_PID" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap stop_all EXIT

# The pixman renderer needs no GPU; --debug opens the scene-graph and screenshot interfaces to clients.
weston --backend=headless-backend.so --use-pixman --shell=desktop-shell.so --socket="$socket" \
  --width=1280 --height=800 --idle-time=0 --no-config --debug >"$work/weston.log" 2>&1 &
WESTON_PID=$!
for _ in $(seq 100); do
  [[ -S "$XDG_RUNTIME_DIR/$socket" ]] && break
  kill -0 "$WESTON_PID" 2>/dev/null || break
  sleep 0.1
done
if [[ ! -S "$XDG_RUNTIME_DIR/$socket" ]]; then
  tail -n 20 "$work/weston.log"
  skip "headless Weston did not start on this machine (log above)"
fi
export WAYLAND_DISPLAY=$socket

# Waits until the compositor maps the main window; the scene graph names each top-level window
# with its title and its application id.
wait_toplevel() {
  local graph
  for _ in $(seq 300); do
    graph=$(timeout 5 weston-debug scene-graph 2>/dev/null || true)
    if grep -qF "top-level window '$caption' of foldrune" <<<"$graph"; then
      return 0
    fi
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.2
  done
  cat "$work/program.log" >&2
  grep -F "top-level window" <<<"$graph" >&2 || true
  fail "no main window titled '$caption' with application id foldrune on Wayland"
}

# Starts the program, waits for its window and the start-up counts, keeps a screenshot as $1.
run_once() {
  local shot=$1
  QT_QPA_PLATFORM=wayland "$program" >"$work/program.log" 2>&1 &
  APP_PID=$!
  wait_toplevel
  wait_label "" '^统计全部目录下层文件数完成！$'
  # Weston fades a new window in: a screenshot taken meanwhile has every colour a little darker.
  # Shots are taken until the splitter shows its own green.
  local tries
  for tries in $(seq 1 25); do
    mkdir -p "$work/shots"
    rm -f "$work/shots"/*.png
    (cd "$work/shots" && timeout 10 weston-screenshooter) || fail "no screenshot from Weston"
    mv "$work/shots"/*.png "$shot"
    convert "$shot" -crop 1x800+640+0 +repage txt:- | grep -qE '#00(BF|C0)00' && break
    sleep 0.2
  done
  kill "$APP_PID"
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
}

# The number of dark pixels inside the catalogue list, from $2 pixels (0 when not given) below its
# header: the list's frame is the grey box above the green splitter, found along the middle column of
# the screen.
catalogue_ink() {
  local shot=$1 skip=${2:-0} column frame_top="" frame_bottom="" split="" y colour
  column=$(convert "$shot" -crop 1x800+640+0 +repage txt:- | sed -n 's/^0,\([0-9]*\):.*\(#[0-9A-F]\{6\}\).*/\1 \2/p')
  while read -r y colour; do
    # Weston's screenshots may round a channel down by one.
    if [[ $colour =~ ^#00(BF|C0)00$ ]]; then
      split=$y
      break
    fi
    if [[ $colour =~ ^#B[78]B[78]B[78]$ ]]; then
      [[ -z "$frame_top" ]] && frame_top=$y
      frame_bottom=$y
    fi
  done <<<"$column"
  [[ -n "$split" && -n "$frame_top" ]] || fail "no catalogue list or splitter found in $shot"
  local top=$((frame_top + 25 + skip)) bottom=$((frame_bottom - 1))
  convert "$shot" -crop "450x$((bottom - top))+10+$top" +repage -colorspace Gray -threshold 50% \
    -format '%[fx:round(w*h*(1-mean))]' info:
}

start_accessibility "$work"
run_once "$work/empty.png"

tree="$work/tree"
mkdir -p "$tree/照片" "$tree/文档" "$tree/下载"
touch "$tree/照片/a.jpg"
data="$XDG_DATA_HOME/Foldrune"
mkdir -p "$data"
printf '%s\r\n' "1|我的照片|$tree/照片" "0|文档|$tree/文档" "1|下载|$tree/下载" |
  iconv -f UTF-8 -t GB18030 >"$data/文件夹列表文件.txt"
run_once "$work/catalogue.png"

# The empty list shows one line saying how to add a folder, and nothing below it.
hint=$(catalogue_ink "$work/empty.png")
empty=$(catalogue_ink "$work/empty.png" 30)
loaded=$(catalogue_ink "$work/catalogue.png")
[[ $hint -gt 0 ]] || fail "the empty catalogue list does not say how to add a folder"
[[ $empty -eq 0 ]] || fail "the empty catalogue list is not blank below its line ($empty dark pixels): the layout moved"
[[ $loaded -ge 100 ]] || fail "no catalogue rows on Wayland ($loaded dark pixels in the list)"
echo "e2e wayland: main window mapped by Weston as 'foldrune'; catalogue rows shown ($loaded dark pixels," \
  "screenshots in $work)"
