# N varied monthly records as JSONL (awk -v n=N -f bench/monthly_records.awk):
# every month, part months, all ages, bonuses, allowances and a third of the
# records with their own settings keys.
BEGIN {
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
}
