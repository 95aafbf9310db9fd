#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the move of 2,000 files and the delete to the trash of 100,000 files with two builds of
# foldrune_bench_reach, alternately on the same disk, and prints the medians and the ratio new/old.
#
#   bench/reach_compare.sh OLD_BINARY NEW_BINARY WORKFOLDER [REPEAT]
set -eu
old=$1 new=$2 work=$3 repeat=${4:-5}
mkdir -p "$work"
median() { sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
for action in move delete; do
    : >"$work/old.$action"; : >"$work/new.$action"
    "$old" "$work" "$action" >/dev/null; "$new" "$work" "$action" >/dev/null  # untimed warm-up
    i=0
    while [ "$i" -lt "$repeat" ]; do
        "$old" "$work" "$action" >>"$work/old.$action"
        "$new" "$work" "$action" >>"$work/new.$action"
        i=$((i + 1))
    done
    o=$(median <"$work/old.$action"); n=$(median <"$work/new.$action")
    awk -v a="$action" -v o="$o" -v n="$n" 'BEGIN {printf "%-7s old %.3f s  new %.3f s  new/old %.2f\n", a, o, n, n / o}'
done
