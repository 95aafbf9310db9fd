#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cleans up real files with the real program under Xvfb and openbox, driven from the keyboard:
# scans a folder, selects every file and copies them to the clipboard (checked with xclip, every
# target and its bytes), selects the txt files by type and deletes them to the trash (checked with
# trash-list, and one restored with trash-restore). Names with spaces, "$()", quotes and bytes
# that are not UTF-8 must reach the clipboard and the trash exactly.
set -euo pipefail
program=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

in_own_session "$work" "$@"
tree="$work/tree"
mkdir -p "$tree"
gbk=$(printf 'gbk-\xb6\xab.txt')
names=("a b.txt" '$(touch pwned).txt' "quote'\".txt" "$gbk" "keep.doc")
for n in "${names[@]}"; do
  printf 'contents of %s' "$n" >"$tree/$n"
done

data="$XDG_DATA_HOME/Foldrune"
mkdir -p "$data"
printf '%s\r\n' "1|清理|$tree" | iconv -f UTF-8 -t GB18030 >"$data/文件夹列表文件.txt"

start_desktop "$work"
start_accessibility "$work"
"$program" >"$work/program.log" 2>&1 &
APP_PID=$!
window=$(timeout 120 bash -c "source '$here/lib.sh'; wait_window 'Foldrune V'") || { cat "$work/program.log" >&2; fail "no main window"; }
[[ -n "$window" ]] || fail "no main window"
# Commands wait while the start-up counts run; the second one ends with this status text.
wait_label "" '^统计全部目录下层文件数完成！$'

# Keeps a picture of the screen as it is now, for the reader of a failure.
shot() { import -window root "$work/$1.png" 2>/dev/null || true; }
# Answers the message box that a command shows with Return, once it shows, and waits until it closes.
dismiss_message() {
  local box
  box=$(wait_window_named Foldrune) || { shot no-message; fail "no message box (see $work/no-message.png)"; }
  xdotool windowactivate --sync "$box" key --clearmodifiers Return
  wait_until 20 no_window '^Foldrune$' || fail "the message box did not close"
}

# A menu opened with its mnemonic starts on its first enabled item.
# The catalogue menu from its first item upwards (查看大小变化... and 排除规则... rest while no row is
# selected, and the keys pass over them): 导出为CSV文件..., 退出软件, 针对全部目录, 针对勾选目录 > 扫描所有文件到下方列表.
open_menu "$window" alt+d
xdotool key Up Up Up Up
key_opening_menu Right
choose_item
wait_label "" '^文件总数：5$'
shot scanned
# 文件列表 > 选择 > 全选, then 文件列表 > 选中项 > 复制选中项到资源管理器.
open_menu "$window" alt+f
key_opening_menu Right
choose_item
open_menu "$window" alt+f
xdotool key Down
key_opening_menu Right
choose_item
shot copied
dismiss_message

targets=$(xclip -selection clipboard -t TARGETS -o)
for t in text/uri-list x-special/gnome-copied-files x-special/mate-copied-files application/x-kde-cutselection; do
  grep -qx "$t" <<<"$targets" || fail "the clipboard does not offer $t (it offers: $targets)"
done
uris=$(python3 -c '
import os, sys, urllib.parse
tree = os.fsencode(sys.argv[1])
for n in sorted(os.listdir(tree)):
    print("file://" + urllib.parse.quote(os.path.join(tree, n), safe="/~"))
' "$tree")
got=$(xclip -selection clipboard -t text/uri-list -o | tr -d '\r' | sort)
[[ "$got" == "$(sort <<<"$uris")" ]] || fail "text/uri-list is '$got', expected '$uris'"
xclip -selection clipboard -t text/uri-list -o | od -c | grep -q '\\r  \\n' || fail "text/uri-list lines do not end with CR LF"
for t in x-special/gnome-copied-files x-special/mate-copied-files; do
  body=$(xclip -selection clipboard -t "$t" -o)
  [[ "$(head -n1 <<<"$body")" == "copy" ]] || fail "$t does not begin with copy"
  [[ "$(tail -n +2 <<<"$body" | sort)" == "$(sort <<<"$uris")" ]] || fail "$t lists '$body'"
done
[[ "$(xclip -selection clipboard -t application/x-kde-cutselection -o)" == "0" ]] || fail "x-kde-cutselection is not 0"

# 文件列表 > 选择 > txt 类型文件 (after 全选 and doc 类型文件), then 选中项 > 删除选中项.
open_menu "$window" alt+f
key_opening_menu Right
xdotool key Down Down
choose_item
dismiss_message
open_menu "$window" alt+f
xdotool key Down
key_opening_menu Right
xdotool key Down Down
choose_item
dismiss_message

[[ -f "$tree/keep.doc" ]] || fail "keep.doc was deleted"
for n in "a b.txt" '$(touch pwned).txt' "quote'\".txt" "$gbk"; do
  [[ ! -e "$tree/$n" ]] || fail "$n is still there"
  [[ -f "$XDG_DATA_HOME/Trash/files/$n" ]] || fail "$n is not in the trash"
done
[[ ! -e pwned && ! -e "$tree/pwned" ]] || fail "a name was run as a command"
listed=$(trash-list)
grep -qF "$tree/a b.txt" <<<"$listed" || fail "trash-list does not show a b.txt: $listed"
[[ $(grep -c "$tree/" <<<"$listed") -eq 4 ]] || fail "trash-list shows: $listed"

# Restore one file where it was, with its contents.
printf '0\n' | trash-restore "$tree/a b.txt" >"$work/restore.log" 2>&1 || { cat "$work/restore.log" >&2; fail "trash-restore failed"; }
[[ "$(cat "$tree/a b.txt")" == "contents of a b.txt" ]] || fail "a b.txt did not come back whole"

import -window root "$work/screenshot.png" || true
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait_exit "$APP_PID" 20
APP_PID=""
echo "e2e cleanup: clipboard targets and bytes, delete to the trash and restore are right"
