#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a while, starting from the seed corpus.
# Usage: tests/fuzz/run.sh [build-dir (build/fuzz)] [seconds per target (30)]
# New inputs go to a scratch corpus in the build folder; a crash leaves its input in
# <build-dir>/fuzz-artifacts/ and makes the script fail.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-build/fuzz}"
seconds="${2:-30}"
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

for target in list_file; do
    binary="$build/tests/fuzz/fuzz_$target"
    if [[ ! -x "$binary" ]]; then
        echo "missing $binary: build the fuzz preset first" >&2
        exit 1
    fi
    corpus="$build/fuzz-corpus/$target"
    mkdir -p "$corpus"
    echo "== fuzz_$target for ${seconds}s"
    "$binary" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$corpus" "$here/corpus/$target"
done
