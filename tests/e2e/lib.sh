# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for end-to-end tests: an X display of our own with a window manager, checks, and waits
# for states of the program (a window, a menu, a label's text, a file) in place of fixed pauses.
# Usage: source lib.sh; start_desktop WORKDIR; ...; (stop_desktop runs on exit)

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The program speaks the desktop's language, and these checks read its Chinese texts: every test
# runs it in the C locale, which names no language and so keeps the Chinese interface, whatever
# the machine's own locale is.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset LANGUAGE LC_MESSAGES

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Gives the test a fresh home below WORKDIR, so nothing of a real user's is touched.
isolate_home() {
  local work=$1
  export HOME="$work/home"
  export XDG_DATA_HOME="$HOME/.local/share"
  export XDG_CONFIG_HOME="$HOME/.config"
  export XDG_CACHE_HOME="$HOME/.cache"
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

# Empties WORKDIR and gives the test a fresh home in it.
fresh_work() {
  local work=$1
  rm -rf "$work"
  mkdir -p "$work"
  isolate_home "$work"
}

# Gives the test a fresh home in WORKDIR and runs it again, once, inside a session bus of its own,
# so that the accessibility bus (and what wait_label reads) starts on it and sees only that home.
# Call it as: in_own_session "$work" "$@"; it returns in the second run only.
in_own_session() {
  local work=$1
  shift
  [[ -n "${FOLDRUNE_E2E_SESSION:-}" ]] && return 0
  fresh_work "$work"
  FOLDRUNE_E2E_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
}

# Starts the accessibility bus before the program asks for it, and has the program answer on it.
start_accessibility() {
  local work=$1
  /usr/bin/python3 "$E2E_DIR/accessible_names.py" Foldrune label >/dev/null 2>>"$work/atspi.log" ||
    fail "no accessibility bus"
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# Runs a command until it succeeds, for up to SECONDS; fails (status 1) when it never does.
wait_until() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# Starts Xvfb on a free display number and openbox on it; exports DISPLAY. The screen is
# 1280x800, or SCREEN (WIDTHxHEIGHT) when set.
start_desktop() {
  local work=$1
  Xvfb -displayfd 3 -screen 0 "${SCREEN:-1280x800}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  XVFB_PID=$!
  local number=""
  for _ in $(seq 200); do
    number=$(tr -dc 0-9 <"$work/display" 2>/dev/null || true)
    [[ -n "$number" ]] && break
    sleep 0.1
  done
  [[ -n "$number" ]] || fail "Xvfb did not start"
  export DISPLAY=":$number"
  openbox >"$work/openbox.log" 2>&1 &
  WM_PID=$!
  # Wait until the window manager has taken the screen and finished starting (its work area is
  # set late in its start-up); xprop succeeds even when a property is missing, so read its output.
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK _NET_WORKAREA 2>/dev/null | grep -q '^_NET_WORKAREA(CARDINAL)' && break
    sleep 0.1
  done
  trap stop_desktop EXIT
}

stop_desktop() {
  [[ -n "${APP_PID:-}" ]] && kill "$APP_PID" 2>/dev/null || true
  [[ -n "${WM_PID:-}" ]] && kill "$WM_PID" 2>/dev/null || true
  [[ -n "${XVFB_PID:-}" ]] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
}

# Waits for a window whose name matches; prints its id.
wait_window() {
  local pattern=$1
  xdotool search --sync --onlyvisible --name "$pattern" 2>/dev/null | head -n1
}

# Prints the id of a shown window whose caption is exactly CAPTION; fails when there is none.
window_named() {
  local caption=$1 id
  for id in $(xdotool search --onlyvisible --name "$caption" 2>/dev/null); do
    [[ "$(xdotool getwindowname "$id")" == "$caption" ]] && { echo "$id"; return 0; }
  done
  return 1
}

# Waits up to SECONDS (default 20) for a shown window whose caption is exactly CAPTION; prints its id.
wait_window_named() {
  local caption=$1 seconds=${2:-20}
  wait_until "$seconds" window_named "$caption" >/dev/null || return 1
  window_named "$caption"
}

# Sets WIDTH and HEIGHT to the size of the window with id ID.
window_size() {
  local key value
  while IFS== read -r key value; do
    case $key in
      WIDTH) WIDTH=$value ;;
      HEIGHT) HEIGHT=$value ;;
    esac
  done < <(xdotool getwindowgeometry --shell "$1")
}

# True when no shown window's name matches PATTERN.
no_window() {
  ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}

# The number of menus the program (APP_PID) shows now, submenus included: its shown windows that
# the window manager does not manage (override-redirect), as Qt's popup menus are, tooltips left out.
shown_menus() {
  local id count=0
  for id in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
    [[ "$(xwininfo -id "$id" 2>/dev/null)" == *"Override Redirect State: yes"* ]] || continue
    [[ "$(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null)" == *_TOOLTIP* ]] || count=$((count + 1))
  done
  echo "$count"
}
menus_shown_more_than() { (($(shown_menus) > $1)); }
no_menu_shown() { (($(shown_menus) == 0)); }

# Sends KEY and waits until the program shows one more menu than before: the menu or submenu the key
# opens. Keys sent after it reach that menu.
key_opening_menu() {
  local key=$1 before
  before=$(shown_menus)
  xdotool key --clearmodifiers "$key"
  wait_until 10 menus_shown_more_than "$before" || fail "$key opened no menu"
}

# Opens a menu of WINDOW with its mnemonic key (alt+d ...) and waits until it shows.
open_menu() {
  local window=$1 key=$2
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  key_opening_menu "$key"
}

# Chooses the current menu item with Return and waits until every menu has closed.
choose_item() {
  xdotool key --clearmodifiers Return
  wait_until 10 no_menu_shown || fail "the menu did not close"
}

# Waits up to SECONDS (default 60) until a label of the program reads a text matching the extended
# regular expression, as a screen reader reads it: in the window captioned TITLE, or in any of its
# windows when TITLE is empty. Needs in_own_session and start_accessibility.
label_reads() {
  local title=$1 pattern=$2 names
  names=$(/usr/bin/python3 "$E2E_DIR/accessible_names.py" Foldrune label "$title" 2>/dev/null) || return 1
  grep -qE "$pattern" <<<"$names"
}
wait_label() {
  local title=$1 pattern=$2 seconds=${3:-60}
  wait_until "$seconds" label_reads "$title" "$pattern" && return 0
  /usr/bin/python3 "$E2E_DIR/accessible_names.py" Foldrune label "$title" >&2 || true
  fail "no label reads '$pattern' in '${title:-any window}' (the labels read are above)"
}

process_ended() { ! kill -0 "$1" 2>/dev/null; }

# Waits up to N seconds for a process to end; fails otherwise.
wait_exit() {
  local pid=$1 seconds=$2
  wait_until "$seconds" process_ended "$pid" || fail "process $pid did not end"
}

# Waits up to SECONDS (default 20) until something stands at PATH, or until nothing does.
wait_file() {
  wait_until "${2:-20}" test -e "$1" || fail "$1 did not appear"
}
wait_gone() {
  wait_until "${2:-20}" test ! -e "$1" || fail "$1 is still there"
}
