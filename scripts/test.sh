#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the logic tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, a short fuzzing run of the list-file parser, then
# the whole suite (logic, offscreen widget tests, the real program under Xvfb) with warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="$(nproc)"

echo "== sanitizer build of the logic tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j"$jobs"

echo "== fuzzing the list-file parser"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
bash tests/fuzz/run.sh build/fuzz "${FOLDRUNE_FUZZ_SECONDS:-30}"

echo "== full build and test suite"
cmake --preset ci >/dev/null
cmake --build --preset ci -j"$jobs"
ctest --preset ci -j"$jobs"
