// The real nettar-calc executable, as scripts run it.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/cli/calcprocess.h"

namespace {

using Result = nettar::test::ProcessResult;

Result runCalc(const QStringList& args, const QByteArray& input) { return nettar::test::runCalcProcess(args, input); }

}  // namespace

TEST(NettarCalcBinary, MonthlyBatchThroughStandardStreams) {
    QTemporaryDir data;
    const Result r = runCalc({"monthly", "--format", "jsonl", "--data-dir", data.path()},
                             "{\"age\":40,\"remuneration\":10000,\"uif_monthly_limit\":12000,"
                             "\"employee_uif_pct\":1,\"employer_uif_pct\":1,\"skills_levy_pct\":1}\n"
                             "{\"age\":40,\"remuneration\":10000,\"bonus\":5000,\"end_date\":\"2008-03-31\"}\n");
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    const QList<QByteArray> lines = r.out.split('\n');
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_EQ(lines[0],
              "{\"tax_deduction\":1110,\"uif_employee\":100,\"uif_employer\":100,\"sdl\":100,"
              "\"taxable_travel_allowance\":0,\"month_days\":31,\"period_days\":31}");
    EXPECT_TRUE(lines[1].startsWith("{\"tax_deduction\":2220,")) << lines[1].toStdString();
    // A folder without a store: the default rates, said once; nothing is created.
    EXPECT_TRUE(r.err.startsWith("nettar-calc: note: there is no settings database ")) << r.err.toStdString();
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(QDir(data.path()).isEmpty());
}

TEST(NettarCalcBinary, HelpVersionAndABadCall) {
    const Result version = runCalc({"--version"}, "");
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.startsWith("nettar-calc ")) << version.out.toStdString();

    const Result help = runCalc({"--help"}, "");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith("Usage:")) << help.out.toStdString();

    const Result bad = runCalc({"no-such-calculator"}, "{}");
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.out.isEmpty());
    EXPECT_TRUE(bad.err.contains("unknown calculator")) << bad.err.toStdString();
}
