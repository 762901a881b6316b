// nettar-calc and the settings store: it only ever reads the store, and rates
// it cannot trust (a store that cannot be read, is locked past the wait, is
// not a settings store or holds a value outside its field's range) fail the
// call with exit status 2, unless the input gives every settings key.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>

#include <nlohmann/json.hpp>

#include "storage/settingsstore.h"
#include "tests/cli/clirun.h"
#include "tests/storage/lockholder.h"

using namespace nettar;

namespace {

const std::string kAllSettings =
    R"("employee_uif_pct":1,"employer_uif_pct":1,"skills_levy_pct":1,"uif_monthly_limit":12000)";

// The folder's files and their contents, to show that nothing changed.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile f(QDir(folder).filePath(name));
        files[name] = f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                                  : QByteArray("(not a file)");
    }
    return files;
}

bool runSql(const QString& path, const QStringList& statements) {
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        ok = db.open();
        for (const QString& s : statements) ok = ok && QSqlQuery(db).exec(s);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    return ok;
}

const QString kCreateSetup = QStringLiteral(
    "CREATE TABLE Setup (PensionCont REAL, EmployerPenCont REAL, EmployeeUIF REAL, EmployerUIF REAL, SkillLevy REAL, "
    "ProvCont REAL, EmployerProvCont REAL, UIFLimit REAL)");

class StoreUse : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString store() const { return QDir(folder.path()).filePath(QStringLiteral("Settings.db")); }
    CliRun monthly(const std::string& input, const std::string& format = "json") {
        return runCalc({"monthly", "--format", format, "--data-dir", folder.path().toStdString()}, input);
    }
    QTemporaryDir folder;
};

}  // namespace

TEST_F(StoreUse, RatesThatCannotBeTrustedFailTheCallAndTheStoreStaysAsItWas) {
    struct Case {
        const char* name;
        std::function<bool(const QString&)> make;
        std::string said;
    };
    const auto setup = [](const char* values) {
        return [values](const QString& path) {
            return runSql(path, {kCreateSetup, QStringLiteral("INSERT INTO Setup VALUES (%1)").arg(values)});
        };
    };
    const Case cases[] = {
        {"damaged file",
         [](const QString& path) {
             QFile f(path);
             return f.open(QIODevice::WriteOnly) && f.write(QByteArray(4096, 'x')) == 4096;
         },
         "the file is damaged or is not a database of this program"},
        {"another program's database",
         [](const QString& path) {
             return runSql(path, {QStringLiteral("CREATE TABLE Customers (name TEXT)"),
                                  QStringLiteral("INSERT INTO Customers VALUES ('A. Client')")});
         },
         "it has no table \"Setup\", so it is not a settings database of this program"},
        {"Setup table without a record", [](const QString& path) { return runSql(path, {kCreateSetup}); },
         "it holds no contribution rates"},
        {"employee UIF of -50", setup("0, 0, -50, 1, 1, 0, 0, 12478"),
         "holds a value outside its field's range: EmployeeUIF = -50 (its field takes 0 to 100)"},
        {"levy of 500 percent", setup("0, 0, 1, 1, 500, 0, 0, 12478"), "SkillLevy = 500"},
        {"no value for the limit", setup("0, 0, 1, 1, 1, 0, 0, NULL"), "holds no usable value for UIFLimit"},
        {"a folder where the store belongs", [](const QString& path) { return QDir().mkdir(path); },
         "it is a folder, not a file"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        folder.swap(dir);
        ASSERT_TRUE(c.make(store())) << c.name;
        const auto before = snapshot(folder.path());

        const CliRun refused = monthly(R"({"age":40,"remuneration":10000})");
        EXPECT_EQ(refused.status, 2) << c.name;
        EXPECT_EQ(refused.out, "") << c.name;
        EXPECT_NE(refused.err.find(c.said), std::string::npos) << c.name << ": " << refused.err;
        EXPECT_NE(refused.err.find(QDir::toNativeSeparators(store()).toStdString()), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("Give every settings key (employee_uif_pct, employer_uif_pct, skills_levy_pct, "
                                   "uif_monthly_limit) to calculate without it."),
                  std::string::npos)
            << refused.err;
        EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;

        const CliRun given = monthly(R"({"age":40,"remuneration":10000,)" + kAllSettings + "}");
        EXPECT_EQ(given.status, 0) << c.name << ": " << given.err;
        EXPECT_EQ(given.err, "") << c.name;
        EXPECT_EQ(snapshot(folder.path()), before) << c.name;
    }
}

TEST_F(StoreUse, ABatchStopsWhereTheStoreIsFirstNeeded) {
    ASSERT_TRUE(runSql(store(), {kCreateSetup, QStringLiteral("INSERT INTO Setup VALUES (0, 0, -50, 1, 1, 0, 0, 0)")}));
    const CliRun r = monthly("{\"remuneration\":10000," + kAllSettings + "}\n{\"remuneration\":10000}\n"
                                                                         "{\"remuneration\":20000," + kAllSettings + "}\n",
                             "jsonl");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;  // the first record's answer stands
    EXPECT_NE(r.err.find("EmployeeUIF = -50"), std::string::npos) << r.err;
}

TEST_F(StoreUse, ALockedStoreFailsTheCallAfterTheWait) {
    ASSERT_EQ(SettingsStore(store()).save(SetupRecord{}, SetupFields::SalaryPackage), QString());
    // A database tool holding the whole file, longer than the three-second wait.
    const LockHolder tool(store(), QStringLiteral("BEGIN EXCLUSIVE"), {}, std::chrono::milliseconds(4500));
    ASSERT_TRUE(tool.ok()) << tool.error().toStdString();

    const CliRun given = monthly(R"({"remuneration":10000,)" + kAllSettings + "}");
    EXPECT_EQ(given.status, 0) << given.err;

    const CliRun locked = monthly(R"({"remuneration":10000})");
    EXPECT_EQ(locked.status, 2);
    EXPECT_EQ(locked.out, "");
    EXPECT_NE(locked.err.find("the file is in use by another program"), std::string::npos) << locked.err;
}

TEST_F(StoreUse, AMissingStoreGivesTheDefaultRatesAndNothingIsCreated) {
    const QString absent = folder.filePath(QStringLiteral("not/yet"));
    for (const QString& dir : {folder.path(), absent}) {
        const CliRun r = runCalc({"daily", "--format", "jsonl", "--data-dir", dir.toStdString()},
                                 "{\"remuneration\":400}\n{\"remuneration\":500}\n");
        EXPECT_EQ(r.status, 0) << r.err;
        // 1 % each, the rates of a new store
        const auto first = nlohmann::json::parse(r.out.substr(0, r.out.find('\n')));
        EXPECT_EQ(first["uif_employee"], 4);
        EXPECT_EQ(first["uif_employer"], 4);
        EXPECT_EQ(first["sdl"], 4);
        EXPECT_EQ(r.err, "nettar-calc: note: there is no settings database " +
                             QDir::toNativeSeparators(QDir(dir).filePath(QStringLiteral("Settings.db"))).toStdString() +
                             "; the default rates are used\n");
    }
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}
