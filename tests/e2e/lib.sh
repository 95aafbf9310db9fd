# Helpers for end-to-end tests: an X display of our own with a window manager, and checks.
# Usage: source lib.sh; start_desktop WORKDIR; ...; (stop_desktop runs on exit)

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

# Waits up to N seconds for a process to end; fails otherwise.
wait_exit() {
  local pid=$1 seconds=$2
  for _ in $(seq $((seconds * 10))); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  fail "process $pid did not end"
}
