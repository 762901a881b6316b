#!/usr/bin/env bash
# Throughput of `nettar-calc monthly --format jsonl` against `jq -c .` on the
# same file of 100 000 monthly records (best of 3 runs each). Prints both times
# and their ratio; exits 1 when nettar-calc takes more than 3 times as long.
#
#   bench/cli_throughput.sh [path/to/nettar-calc] [records]
#
# Without a path it builds a release nettar-calc in build-bench/.
set -euo pipefail
cd "$(dirname "$0")/.."

default_records=100000
limit=3
command -v jq >/dev/null || { echo "jq is not installed (scripts/install-deps.sh)" >&2; exit 2; }
# shellcheck source=bench/setup.sh
. bench/setup.sh "$@"

awk -v n="$records" -f bench/monthly_records.awk > "$work/monthly.jsonl"

best() {  # best of 3 wall-clock seconds of the command given
    local best_time=""
    for _ in 1 2 3; do
        local start end t
        start=$(date +%s.%N)
        "$@" < "$work/monthly.jsonl" > "$work/out" 2>/dev/null || true
        end=$(date +%s.%N)
        t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
        if [ -z "$best_time" ] || awk -v a="$t" -v b="$best_time" 'BEGIN { exit !(a < b) }'; then best_time=$t; fi
    done
    echo "$best_time"
}

calc_time=$(best "$calc" monthly --format jsonl --data-dir "$work/data")
jq_time=$(best jq -c .)
lines=$(wc -l < "$work/out")
ratio=$(awk -v a="$calc_time" -v b="$jq_time" 'BEGIN { printf "%.2f", a / b }')

echo "records:     $records"
echo "nettar-calc: ${calc_time} s"
echo "jq -c .:     ${jq_time} s"
echo "ratio:       ${ratio} (limit ${limit})"
awk -v r="$ratio" -v l="$limit" 'BEGIN { exit !(r <= l) }'
