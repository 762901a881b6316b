# N employees' monthly records as CSV (awk -v n=N -f bench/staff_records.awk),
# named by the first column: a different month, age and pay each.
BEGIN {
    print "employee,age,remuneration,commissions,bonus,travel_allowance,pension,start_date,end_date";
    for (i = 0; i < n; i++) {
        month = i % 10 + 3;
        printf("Employee %05d,%d,%d,%d,%d,%d,%d,01/%02d/2008,28/%02d/2008\n", i, 18 + i % 60, 3000 + (i * 53) % 70000,
               (i % 4) * 700, (i % 9 == 0) * 8000, (i % 3) * 1200, (i % 5) * 350, month, month);
    }
}
