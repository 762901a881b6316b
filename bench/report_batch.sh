#!/usr/bin/env bash
# PDFs per second of `nettar-calc monthly --format csv --report DIR` on a batch
# of monthly records (default 1 000), drawn on one thread and on two
# (--jobs 2), and with the working page (--explain, a second page a record).
# Best of 3 runs each, by the clock and by processor time; exits 1 when one
# thread draws fewer than 50 one-page PDFs a second by the clock.
#
#   bench/report_batch.sh [path/to/nettar-calc] [records]
#
# Without a path it builds a release nettar-calc in build-bench/.
set -euo pipefail
cd "$(dirname "$0")/.."

default_records=1000
goal=50
# shellcheck source=bench/setup.sh
. bench/setup.sh "$@"

awk -v n="$records" -f bench/staff_records.awk > "$work/staff.csv"

# Best of 3 runs with --jobs $1 and the options that follow it: "wall cpu" PDFs per second, the first by the
# clock, the second by the processor time the program used (what one core
# gives on a machine that others share).
rate() {
    local best="" best_cpu=""
    for _ in 1 2 3; do
        rm -rf "$work/out"
        local start end cpu
        start=$(date +%s.%N)
        cpu=$( { TIMEFORMAT='%U %S'; time env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$calc" monthly \
            --format csv --input "$work/staff.csv" --keep employee "${@:2}" --data-dir "$work/data" \
            --report "$work/out" --jobs "$1" > "$work/results.csv" 2>/dev/null || true; } 2>&1 )
        end=$(date +%s.%N)
        local made r c
        made=$(find "$work/out" -name '*.pdf' | wc -l)
        r=$(awk -v n="$made" -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", n / (b - a) }')
        c=$(echo "$cpu" | awk -v n="$made" '{ printf "%.1f", n / ($1 + $2) }')
        if [ -z "$best" ] || awk -v a="$r" -v b="$best" 'BEGIN { exit !(a > b) }'; then best=$r; fi
        if [ -z "$best_cpu" ] || awk -v a="$c" -v b="$best_cpu" 'BEGIN { exit !(a > b) }'; then best_cpu=$c; fi
    done
    echo "$best $best_cpu"
}

read -r one one_cpu < <(rate 1)
read -r two two_cpu < <(rate 2)
read -r explained explained_cpu < <(rate 1 --explain)
echo "records:                     $records"
echo "PDFs/s, 1 job:               $one (goal $goal)"
echo "PDFs/s, 2 jobs:              $two"
echo "PDFs per processor second:   $one_cpu (1 job), $two_cpu (2 jobs)"
echo "with --explain, 1 job:       $explained PDFs/s ($explained_cpu per processor second)"
awk -v r="$one" -v g="$goal" 'BEGIN { exit !(r >= g) }'
