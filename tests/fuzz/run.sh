#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every libFuzzer target of a fuzz build, starting from its seed corpus (corpus/<target>/) and
# with its dictionary (dict/<target>.dict) where there is one.
# Usage: tests/fuzz/run.sh [--runs N] [--jobs N] [build-dir (build/fuzz)] [seconds per target (30)]
#   --runs N  run each target for N executions instead of a time
#   --jobs N  run N targets at a time (1)
# New inputs go to a scratch corpus in the build folder; a crash leaves its input in
# <build-dir>/fuzz-artifacts/ and makes the script fail. Each target's output is kept in
# <build-dir>/fuzz-logs/<target>.log; a table of executions per target ends the run.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
runs=""
jobs=1
while [[ $# -gt 0 && "$1" == --* ]]; do
    case "$1" in
        --runs) runs="$2"; shift 2 ;;
        --jobs) jobs="$2"; shift 2 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
build="${1:-build/fuzz}"
seconds="${2:-30}"
artifacts="$build/fuzz-artifacts"
logs="$build/fuzz-logs"
mkdir -p "$artifacts" "$logs"

targets=(list_file destination_history user_dirs os_release gb18030 name_patterns file_names desktop_entry
         mount_table)

for target in "${targets[@]}"; do
    if [[ ! -x "$build/tests/fuzz/fuzz_$target" ]]; then
        echo "missing $build/tests/fuzz/fuzz_$target: build the fuzz preset first" >&2
        exit 1
    fi
done

fuzz_one() {
    local target="$1"
    local corpus="$build/fuzz-corpus/$target"
    local limit=(-max_total_time="$seconds")
    [[ -n "$runs" ]] && limit=(-runs="$runs")
    local dict=()
    [[ -f "$here/dict/$target.dict" ]] && dict=(-dict="$here/dict/$target.dict")
    local rc=0
    mkdir -p "$corpus"
    "$build/tests/fuzz/fuzz_$target" "${limit[@]}" "${dict[@]}" -max_len=65536 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts/$target-" "$corpus" "$here/corpus/$target" \
        >"$logs/$target.log" 2>&1 || rc=$?
    echo "$rc" >"$logs/$target.rc"
}

for target in "${targets[@]}"; do
    echo "== fuzz_$target $([[ -n "$runs" ]] && echo "for $runs runs" || echo "for ${seconds}s")"
    rm -f "$logs/$target.rc"
    fuzz_one "$target" &
    while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do
        wait -n || true
    done
done
wait

status=0
for target in "${targets[@]}"; do
    if [[ "$(cat "$logs/$target.rc" 2>/dev/null)" != 0 ]]; then
        echo "fuzz_$target failed:" >&2
        tail -n 60 "$logs/$target.log" >&2
        status=1
    fi
done

printf '%-22s %14s %8s\n' target executions seconds
for target in "${targets[@]}"; do
    log="$logs/$target.log"
    units=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)
    printf '%-22s %14s %8s\n' "$target" "${units:-?}" "${time:-?}"
done
exit "$status"
