#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build folder and has lintian check it: no errors (warnings and
# notes are printed for the reader). The package must carry its copyright file and its changelog.
# Usage: lintian_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2

command -v lintian >/dev/null || { echo "FAIL: lintian is not installed (scripts/install-deps.sh)" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/foldrune_*.deb)
contents=$(dpkg-deb --contents "$deb")
for file in usr/share/doc/foldrune/copyright usr/share/doc/foldrune/changelog.gz; do
  grep -q "\./$file\$" <<<"$contents" || { echo "FAIL: the package has no $file" >&2; exit 1; }
done
report=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v '^running with root privileges' || true)
[[ -n "$report" ]] && echo "$report"
if grep -q '^E:' <<<"$report"; then
  echo "FAIL: lintian reports errors" >&2
  exit 1
fi
echo "lintian: no errors in $(basename "$deb")"
