#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The long random-stop soak under AddressSanitizer and UBSan: builds the `soak` preset and runs
# foldrune_stop_soak on a generated tree. Arguments go to the program, for example
#   bash bench/stop_soak.sh --files 200000 --stops 400 --seed 7
# (defaults: 200,000 files, 400 stops). The tree is made under ${TMPDIR:-/tmp} and removed after.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset soak >/dev/null
cmake --build --preset soak -j2 --target foldrune_stop_soak
args=("$@")
if [ ${#args[@]} -eq 0 ]; then
  args=(--files 200000 --stops 400)
fi
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build/soak/bench/foldrune_stop_soak --work "${TMPDIR:-/tmp}" "${args[@]}"
