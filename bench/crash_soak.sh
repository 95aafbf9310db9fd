#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The long run of the crash tests: every scenario (catalogue save, history and settings writes, a
# move of 1,000 files under each policy with small and large files on the same and on another file
# system, a delete to the trash, an empty-folder delete) killed with SIGKILL at 100 moments (or
# KILLS), then the full-disk tests. Needs the tests built (`cmake --preset dev && cmake --build
# --preset dev --target foldrune_crash_tests`); runs as root where it may mount its own tmpfs.
#
#   bash bench/crash_soak.sh [BUILD_DIR] [KILLS]        e.g. bash bench/crash_soak.sh build/dev 100
#
# Each scenario prints its seed; FOLDRUNE_CRASH_SEED=<seed> with --gtest_filter replays one.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/dev}"
kills="${2:-${KILLS:-100}}"
tests="$build/tests/crash/foldrune_crash_tests"
[ -x "$tests" ] || { echo "build $tests first" >&2; exit 1; }
start=$(date +%s)
FOLDRUNE_CRASH_KILLS="$kills" "$tests" --gtest_color=no | tee "${TMPDIR:-/tmp}/foldrune-crash-soak.log" |
  grep -E '^\[crash\]|^\[  (FAILED|PASSED) |^\[==========\]'
echo "crash soak: $kills kill points per scenario, $(( $(date +%s) - start )) s; log in ${TMPDIR:-/tmp}/foldrune-crash-soak.log"
