#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test: the logic tests under
# AddressSanitizer and UndefinedBehaviorSanitizer and under ThreadSanitizer, a short fuzzing run of
# every parser, then the whole suite (logic, offscreen widget tests, the real program under Xvfb and
# Wayland, the install checks) with warnings as errors, and the Debian package built from that
# build and listed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="$(nproc)"

echo "== sanitizer build of the logic tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j"$jobs"

echo "== thread sanitizer build of the logic tests"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j"$jobs"
TSAN_OPTIONS=second_deadlock_stack=1 ctest --preset tsan -j"$jobs"

echo "== fuzzing the parsers"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
bash tests/fuzz/run.sh --jobs "$jobs" build/fuzz "${FOLDRUNE_FUZZ_SECONDS:-30}"

echo "== full build and test suite"
cmake --preset ci >/dev/null
cmake --build --preset ci -j"$jobs"
ctest --preset ci -j"$jobs"

echo "== Debian package from the same build"
rm -rf build/ci/package
cpack --config build/ci/CPackConfig.cmake -B build/ci/package
deb=$(ls build/ci/package/foldrune_*.deb)
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' || { echo "no Qt 6 libraries in Depends" >&2; exit 1; }
for recommended in trash-cli xdg-utils; do
  dpkg-deb --field "$deb" Recommends | grep -qw "$recommended" || { echo "$recommended not recommended" >&2; exit 1; }
done
