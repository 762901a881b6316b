#!/usr/bin/env bash
# nettar-calc --sweep against a batch of as many records of the same
# calculator, measured in the same run: a monthly sweep of 100 000 points
# (remuneration R 0 to R 99 999 in steps of R 1, JSONL out) against a batch of
# 100 000 monthly JSONL records (bench/monthly_records.awk). Processor time,
# best of 3 each, taken in turns. The sweep must not be slower (at most 1.0x).
# Prints the figure; exits 1 when it misses it.
#
#   bench/sweep_check.sh [BUILD_FOLDER]
#
# BUILD_FOLDER: a Release build (default build-bench, configured and built
# here when needed).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-bench}
if [ -z "${1:-}" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNETTAR_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" --target nettar-calc >/dev/null
fi
calc=$build/cli/nettar-calc
[ -x "$calc" ] || { echo "no nettar-calc in $build" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data  # no settings store: the default rates, as on a fresh machine

# Seconds of user+system processor time of the command, its output to $work/out.
cpu() {
    local t
    t=$( { TIMEFORMAT='%3U %3S'; time "$@" > "$work/out" 2>/dev/null; } 2>&1 ) || true
    echo "$t" | awk '{ printf "%.3f\n", $1 + $2 }'
}
least() { awk -v a="$1" -v b="${2:-$1}" 'BEGIN { print (a < b) ? a : b }'; }

awk -v n=100000 -f bench/monthly_records.awk > "$work/monthly.jsonl"
echo '{"age":40,"commissions":500,"travel_allowance":1500,"pension":400}' > "$work/base.json"
best_batch="" best_sweep=""
for _ in 1 2 3; do
    best_batch=$(least "$(cpu "$calc" monthly --format jsonl --data-dir "$data" --input "$work/monthly.jsonl")" \
                       "$best_batch")
    best_sweep=$(least "$(cpu "$calc" monthly --format jsonl --data-dir "$data" --input "$work/base.json" \
                              --sweep remuneration=0:99999:1)" "$best_sweep")
done
points=$(wc -l < "$work/out")
[ "$points" -eq 100000 ] || { echo "the sweep wrote $points records, not 100 000" >&2; exit 2; }
ratio=$(awk -v a="$best_sweep" -v b="$best_batch" 'BEGIN { printf "%.2f", a / b }')
echo "monthly, 100 000: --sweep ${best_sweep} s, batch of records ${best_batch} s of processor time:" \
     "${ratio}x (at most 1.0x)"
if awk -v r="$ratio" 'BEGIN { exit !(r <= 1.0) }'; then
    echo "  ok"
else
    echo "  MISSED (sweep)"
    exit 1
fi
