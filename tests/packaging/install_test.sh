#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and finds every file where the application entry and
# the AppStream metadata say it is; then starts the installed program (under Xvfb) with a list file
# beside its executable and checks that it reads and writes the user's data folder instead.
# Usage: install_test.sh BUILD_DIR WORK_DIR SOURCE_DIR
set -euo pipefail
build=$1
work=$2
source_dir=$3
source "$source_dir/tests/e2e/lib.sh"

rm -rf "$work"
mkdir -p "$work"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install failed"; }

entry="$prefix/share/applications/foldrune.desktop"
[[ -f "$entry" ]] || fail "no application entry at $entry"
# The value of a key of the entry's one group.
key() { sed -n "s/^$1=//p" "$entry" | head -n1; }

exec_line=$(key Exec)
program="$prefix/bin/${exec_line%% *}"
[[ -x "$program" ]] || fail "Exec=$exec_line names no program in $prefix/bin"
[[ -x "$prefix/bin/$(key TryExec)" ]] || fail "TryExec=$(key TryExec) names no program in $prefix/bin"

icon=$(key Icon)
[[ -n "$icon" && "$icon" != */* ]] || fail "Icon=$icon is not a theme icon name"
for size in 16 22 24 32 48 64 128 256 512; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [[ -f "$png" ]] || fail "no ${size}px icon at $png"
  [[ $(identify -format '%wx%h' "$png") == "${size}x${size}" ]] || fail "$png is not ${size}x${size}"
done
[[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ]] || fail "no scalable icon for Icon=$icon"

metainfo_files=("$prefix"/share/metainfo/*.metainfo.xml)
[[ ${#metainfo_files[@]} -eq 1 && -f "${metainfo_files[0]}" ]] || fail "expected one metainfo file"
metainfo=${metainfo_files[0]}
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
[[ "$(basename "$metainfo")" == "$id.metainfo.xml" ]] || fail "metainfo file is not named for its id $id"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[[ -f "$prefix/share/applications/$launchable" ]] || fail "the metainfo launches $launchable, which is not installed"
binary=$(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo")
[[ -x "$prefix/bin/$binary" ]] || fail "the metainfo provides $binary, which is not installed"
grep -q '<screenshot' "$metainfo" || fail "the metainfo has no screenshot"
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli rejects the installed tree"

man_page="$prefix/share/man/man1/foldrune.1.gz"
[[ -f "$man_page" ]] || fail "no manual page at $man_page"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$man_page" 2>&1 >/dev/null)
[[ -z "$warnings" ]] || fail "the manual page renders with warnings: $warnings"

if [[ -f "$source_dir/doc/guide/index.html" ]]; then
  # A page per section, each help link opening its own.
  for page in index version quindlo custom window folders files tools help; do
    [[ -f "$prefix/share/doc/foldrune/guide/$page.html" ]] || fail "the user guide's page $page.html is not installed"
  done
  [[ -f "$prefix/share/doc/foldrune/guide/guide.css" ]] || fail "the user guide's style sheet is not installed"
else
  echo "note: no doc/guide in the source tree yet, so no user guide was installed"
fi

# The installed program with a list file beside its executable: it must keep to the data folder.
# Both list files have blanks around their fields and no line end, so whichever file the program
# saves at the end changes: the one beside the executable must not, the data folder's must.
isolate_home "$work"
tree="$work/tree"
mkdir -p "$tree/a" "$tree/b"
printf '  1 | 旁边 | %s  ' "$tree/b" | iconv -f UTF-8 -t GB18030 >"$prefix/bin/文件夹列表文件.txt"
cp "$prefix/bin/文件夹列表文件.txt" "$work/beside-before.txt"
data="$XDG_DATA_HOME/Foldrune"
mkdir -p "$data"
printf '  1 | 数据 | %s  ' "$tree/a" | iconv -f UTF-8 -t GB18030 >"$data/文件夹列表文件.txt"
printf '%s\r\n' "1|数据|$tree/a" | iconv -f UTF-8 -t GB18030 >"$work/data-expected.txt"

start_desktop "$work"
"$program" >"$work/program.log" 2>&1 &
APP_PID=$!
window=$(timeout 120 bash -c "source '$source_dir/tests/e2e/lib.sh'; wait_window 'Foldrune V'") || true
[[ -n "$window" ]] || { cat "$work/program.log" >&2; fail "the installed program shows no window"; }
sleep 1
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait_exit "$APP_PID" 20
APP_PID=""

cmp -s "$work/beside-before.txt" "$prefix/bin/文件夹列表文件.txt" || fail "the program wrote beside its executable"
[[ $(ls "$prefix/bin" | LC_ALL=C sort) == $'foldrune\n文件夹列表文件.txt' ]] || fail "new files beside the executable: $(ls "$prefix/bin")"
cmp "$work/data-expected.txt" "$data/文件夹列表文件.txt" || fail "the data folder's catalogue was not the one kept"
echo "install: every file is where the entry and the metadata say; the installed program keeps to $data"
