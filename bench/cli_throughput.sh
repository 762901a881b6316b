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

# Varied records: every month, part months, all ages, bonuses, allowances and
# a third of the records with their own settings keys.
awk -v n="$records" 'BEGIN {
    split("31 30 31 30 31 31 30 31 30 31 28", len, " ");
    split("03 04 05 06 07 08 09 10 11 12 02", mon, " ");
    for (i = 0; i < n; i++) {
        m = i % 11 + 1; first = i % 7 + 1; last = len[m] - i % 5;
        year = (mon[m] == "02") ? 2009 : 2008;
        printf("{\"age\":%d,\"remuneration\":%d,\"commissions\":%d,\"bonus\":%d,\"travel_allowance\":%d,", \
               18 + i % 60, 2000 + (i * 37) % 60000, (i % 4) * 500, (i % 9 == 0) ? 10000 : 0, (i % 3) * 1500);
        printf("\"medical_aid\":%d,\"pension\":%d,\"retirement_annuity\":%d,", (i % 6) * 300, (i % 5) * 400, (i % 8) * 250);
        printf("\"start_date\":\"%02d/%s/%d\",\"end_date\":\"%02d/%s/%d\"", first, mon[m], year, last, mon[m], year);
        if (i % 3 == 0) printf(",\"employee_uif_pct\":1,\"employer_uif_pct\":1,\"skills_levy_pct\":1,\"uif_monthly_limit\":12478");
        printf("}\n");
    }
}' > "$work/monthly.jsonl"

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
