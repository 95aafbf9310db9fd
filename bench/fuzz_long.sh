#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The long fuzzing run: builds the fuzz preset and runs every libFuzzer target for ten million
# executions (or --runs N), as many targets at a time as there are cores (or --jobs N). Ends with
# a table of executions and seconds per target; a crash leaves its input in build/fuzz/fuzz-artifacts/.
# Usage: bench/fuzz_long.sh [--runs N] [--jobs N]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=10000000
jobs="$(nproc)"
while [[ $# -gt 0 ]]; do
    case "$1" in
        --runs) runs="$2"; shift 2 ;;
        --jobs) jobs="$2"; shift 2 ;;
        *) echo "usage: $0 [--runs N] [--jobs N]" >&2; exit 2 ;;
    esac
done
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
bash tests/fuzz/run.sh --runs "$runs" --jobs "$jobs" build/fuzz
