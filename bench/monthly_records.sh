#!/usr/bin/env bash
# Writes N monthly records (default 100 000) to standard output, for timing
# and memory runs of nettar-calc's batches beside jq:
#
#   bench/monthly_records.sh [N] [jsonl|csv] > records
#
# The records vary every input: each month of the tax year and part months,
# ages 18 to 77, salaries from R2 000 to R62 000, commissions, bonuses,
# allowances and deductions, and a third of them with their own settings keys
# (in CSV, the settings columns of the other rows are left blank).
set -euo pipefail
n=${1:-100000}
format=${2:-jsonl}
case "$format" in jsonl|csv) ;; *) echo "format: jsonl or csv" >&2; exit 2 ;; esac
awk -v n="$n" -v format="$format" 'BEGIN {
    split("31 30 31 30 31 31 30 31 30 31 28", len, " ");
    split("03 04 05 06 07 08 09 10 11 12 02", mon, " ");
    if (format == "csv")
        print "age,remuneration,commissions,bonus,travel_allowance,medical_aid,pension,retirement_annuity," \
              "start_date,end_date,employee_uif_pct,employer_uif_pct,skills_levy_pct,uif_monthly_limit";
    for (i = 0; i < n; i++) {
        m = i % 11 + 1; first = i % 7 + 1; last = len[m] - i % 5;
        year = (mon[m] == "02") ? 2009 : 2008;
        age = 18 + i % 60; pay = 2000 + (i * 37) % 60000; commissions = (i % 4) * 500;
        bonus = (i % 9 == 0) ? 10000 : 0; travel = (i % 3) * 1500; medical = (i % 6) * 300;
        pension = (i % 5) * 400; ra = (i % 8) * 250;
        start = sprintf("%02d/%s/%d", first, mon[m], year); end = sprintf("%02d/%s/%d", last, mon[m], year);
        own = (i % 3 == 0);
        if (format == "csv") {
            printf("%d,%d,%d,%d,%d,%d,%d,%d,%s,%s,", age, pay, commissions, bonus, travel, medical, pension, ra, start, end);
            print own ? "1,1,1,12478" : ",,,";
            continue;
        }
        printf("{\"age\":%d,\"remuneration\":%d,\"commissions\":%d,\"bonus\":%d,\"travel_allowance\":%d,", \
               age, pay, commissions, bonus, travel);
        printf("\"medical_aid\":%d,\"pension\":%d,\"retirement_annuity\":%d,", medical, pension, ra);
        printf("\"start_date\":\"%s\",\"end_date\":\"%s\"", start, end);
        if (own) printf(",\"employee_uif_pct\":1,\"employer_uif_pct\":1,\"skills_levy_pct\":1,\"uif_monthly_limit\":12478");
        printf("}\n");
    }
}'
