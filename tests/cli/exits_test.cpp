// Exits that never hide a failure: a JSONL line too long to hold, a read that
// fails, a settings store that is there but cannot be reached, one that is
// locked, and JSON nested deeper than any record.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>
#include <ios>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <nlohmann/json.hpp>

#include "storage/settingsstore.h"
#include "tests/cli/clirun.h"
#include "tests/storage/lockholder.h"

namespace {

using json = nlohmann::json;

const std::string kRecord = R"({"age":40,"remuneration":10000})";
const std::string kAllSettings =
    R"("employee_uif_pct":1,"employer_uif_pct":1,"skills_levy_pct":1,"uif_monthly_limit":12000)";

CliRun monthly(const std::string& input, const std::string& format, const QString& dataDir) {
    return runCalc({"monthly", "--format", format, "--data-dir", dataDir.toStdString()}, input);
}

// Gives `text`, then fails as a file that cannot be read further fails.
class FailingBuffer : public std::streambuf {
public:
    explicit FailingBuffer(std::string text) : text_(std::move(text)) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    int_type underflow() override { throw std::ios_base::failure("read error"); }

private:
    std::string text_;
};

}  // namespace

TEST(JsonlExits, ALineTooLongToHoldIsRefusedAndTheBatchGoesOn) {
    QTemporaryDir data;
    const std::string longLine = R"({"age":40,"remuneration":10000,"pad":")" + std::string(std::size_t(1) << 20, 'x') + "\"}";
    const CliRun r = monthly(kRecord + "\n" + longLine + "\n" + kRecord + "\n", "jsonl", data.path());
    EXPECT_EQ(r.status, 1) << r.err;
    const auto lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out.substr(0, 500);
    EXPECT_EQ(lines[0], lines[2]);
    EXPECT_EQ(json::parse(lines[1])["error"],
              "The line is longer than 1048576 bytes, far longer than any record; it is not read");
    // A line just within the cap is read as any other (and refused for its unknown key).
    const std::string within = R"({"pad":")" + std::string((std::size_t(1) << 20) - 10, 'x') + "\"}";
    ASSERT_EQ(within.size(), std::size_t(1) << 20);
    const CliRun fits = monthly(within + "\n", "jsonl", data.path());
    EXPECT_EQ(json::parse(fits.out)["key"], "pad") << fits.out.substr(0, 200);
}

TEST(JsonlExits, AReadThatFailsEndsTheCallWithStatusTwo) {
    QTemporaryDir data;
    FailingBuffer buffer(kRecord + "\n" + kRecord + "\n");
    std::istream in(&buffer);
    std::ostringstream out, err;
    const int status =
        nettar::cli::runCli({"monthly", "--format", "jsonl", "--data-dir", data.path().toStdString()}, in, out, err);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(linesOf(out.str()).size(), 2u) << out.str();
    EXPECT_EQ(err.str().substr(err.str().find('\n') + 1), "nettar-calc: cannot read the input after line 2\n")
        << err.str();
}

TEST(JsonExits, NestingBeyondAnyRecordIsRefusedForThatRecord) {
    QTemporaryDir data;
    const auto nested = [](int levels) {  // a kept value inside the record: `levels` in all
        return R"({"age":40,"employee":)" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
    };
    const auto run = [&](const std::string& input) {
        return runCalc({"monthly", "--format", "jsonl", "--keep", "employee", "--data-dir", data.path().toStdString()},
                       input);
    };
    const CliRun r = run(nested(64) + "\n" + nested(65) + "\n" + std::string(900000, '[') + "\n");
    EXPECT_EQ(r.status, 1);
    const auto lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FALSE(json::parse(lines[0]).contains("error")) << lines[0];
    for (const std::size_t n : {1u, 2u})
        EXPECT_EQ(json::parse(lines[n])["error"],
                  "The record nests arrays and objects more than 64 deep; no record needs more than a few levels");
    // One record of --format json alike.
    const CliRun one = runCalc({"monthly", "--data-dir", data.path().toStdString()}, std::string(100000, '['));
    EXPECT_EQ(one.status, 1);
    EXPECT_NE(one.out.find("more than 64 deep"), std::string::npos) << one.out;
}

#ifndef _WIN32

// Only a store that does not exist means the default rates; one that is
// there but cannot be reached stops the call, unless every settings key is
// given.
TEST(StoreExits, AStoreThatCannotBeReachedIsNotAMissingOne) {
    struct Case {
        const char* what;
        std::function<bool(const QString& folder, const QString& store)> make;
        std::string said;
        bool needsNonRoot;
    };
    const Case cases[] = {
        {"a link to nothing", [](const QString& folder, const QString& store) {
             return QFile::link(QDir(folder).filePath("gone.db"), store);
         },
         "it is a link to a file that does not exist", false},
        {"a FIFO", [](const QString&, const QString& store) {
             return ::mkfifo(QFile::encodeName(store).constData(), 0600) == 0;
         },
         "it is not a regular file", false},
        {"a folder that cannot be searched", [](const QString& folder, const QString& store) {
             return nettar::SettingsStore(store).save(nettar::SetupRecord{}, nettar::SetupFields::SalaryPackage).isEmpty() &&
                    ::chmod(QFile::encodeName(folder).constData(), 0600) == 0;
         },
         "it cannot be reached: Permission denied", true},
    };
    for (const Case& c : cases) {
        if (c.needsNonRoot && ::geteuid() == 0) {
            std::cout << "[ skipped  ] " << c.what << ": the superuser may search any folder\n";
            continue;
        }
        QTemporaryDir work;
        const QString folder = work.filePath("data");
        const QString store = QDir(folder).filePath("Settings.db");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(c.make(folder, store)) << c.what;

        const CliRun r = monthly(kRecord, "json", folder);
        EXPECT_EQ(r.status, 2) << c.what;
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.what << ": " << r.err;
        EXPECT_EQ(r.err.find("the default rates are used"), std::string::npos) << c.what << ": " << r.err;

        const CliRun given = monthly(R"({"age":40,"remuneration":10000,)" + kAllSettings + "}", "json", folder);
        EXPECT_EQ(given.status, 0) << c.what << ": " << given.err;
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
}

#endif

TEST(StoreExits, CsvWritesNothingBeforeTheStoreHasBeenRead) {
    QTemporaryDir data;
    const QString store = QDir(data.path()).filePath("Settings.db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("csv-fixture"));
        db.setDatabaseName(store);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE Setup (PensionCont REAL, EmployerPenCont REAL, EmployeeUIF REAL, "
                           "EmployerUIF REAL, SkillLevy REAL, ProvCont REAL, EmployerProvCont REAL, UIFLimit REAL)"));
        ASSERT_TRUE(q.exec("INSERT INTO Setup VALUES (0, 0, -50, 1, 1, 0, 0, 12478)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("csv-fixture"));

    const CliRun r = monthly("age,remuneration\n40,10000\n", "csv", data.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("EmployeeUIF = -50"), std::string::npos) << r.err;

    // Rows that give every settings key do not need the store.
    const CliRun given = monthly(
        "age,remuneration,employee_uif_pct,employer_uif_pct,skills_levy_pct,uif_monthly_limit\n40,10000,1,1,1,12000\n",
        "csv", data.path());
    EXPECT_EQ(given.status, 0) << given.err;
    EXPECT_EQ(linesOf(given.out).size(), 2u);
}

// The call waits for a locked store once: it gives up while a lock held for
// well under two waits is still held.
TEST(StoreExits, ALockedStoreIsWaitedForOnce) {
    QTemporaryDir data;
    const QString store = QDir(data.path()).filePath("Settings.db");
    ASSERT_EQ(nettar::SettingsStore(store).save(nettar::SetupRecord{}, nettar::SetupFields::SalaryPackage), QString());
    const LockHolder tool(store, QStringLiteral("BEGIN EXCLUSIVE"), {}, std::chrono::milliseconds(5500));
    ASSERT_TRUE(tool.ok()) << tool.error().toStdString();

    const CliRun locked = monthly("age,remuneration\n40,10000\n", "csv", data.path());
    EXPECT_EQ(locked.status, 2);
    EXPECT_EQ(locked.out, "");
    EXPECT_NE(locked.err.find("the file is in use by another program"), std::string::npos) << locked.err;

    bool stillHeld = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lock-probe"));
        db.setDatabaseName(store);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0;QSQLITE_OPEN_READONLY"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        stillHeld = !q.exec(QStringLiteral("SELECT count(*) FROM Setup"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lock-probe"));
    EXPECT_TRUE(stillHeld) << "the call waited for the lock more than once";
}
