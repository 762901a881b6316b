// The settings store: a new store's rates, the round trip, what a four-field
// window leaves alone, the first record only, stores that are damaged,
// incomplete, out of range or cannot be written, reading that changes nothing,
// and a save that finds another writer at work.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "storage/settingsstore.h"
#include "tests/storage/lockholder.h"

using namespace nettar;
using Status = SettingsStore::LoadResult::Status;

Q_DECLARE_METATYPE(nettar::SetupRecord)
Q_DECLARE_METATYPE(nettar::SettingsStore::LoadResult::Status)

namespace {

// Runs statements on a database file directly, as another program would.
void runSql(const QString& path, const QStringList& statements) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString& s : statements) {
            QSqlQuery q(db);
            QVERIFY2(q.exec(s), qPrintable(s + QStringLiteral(": ") + q.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

QVector<QVector<double>> allRows(const QString& path) {
    QVector<QVector<double>> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(QStringLiteral("SELECT PensionCont, EmployeeUIF, UIFLimit FROM Setup ORDER BY rowid"), db);
            while (q.next()) rows.push_back({q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble()});
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    return rows;
}

QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

const SetupRecord kPackage{7.5, 10, 1.5, 2, 0.5, 3, 4, 15000};

const QString kCreateSetup = QStringLiteral(
    "CREATE TABLE Setup (PensionCont REAL, EmployerPenCont REAL, EmployeeUIF REAL, EmployerUIF REAL, SkillLevy REAL, "
    "ProvCont REAL, EmployerProvCont REAL, UIFLimit REAL)");

}  // namespace

class SettingsStoreTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void newStoreHoldsTheStatutoryRates();
    void savedRatesReadBack();
    void savingFromAFourFieldWindowLeavesTheOtherFour();
    void onlyTheFirstRecordIsReadAndWritten();
    void incompleteStoreIsCompletedWithDefaults_data();
    void incompleteStoreIsCompletedWithDefaults();
    void damagedFileIsReportedAndLeftWhole_data();
    void damagedFileIsReportedAndLeftWhole();
    void folderThatCannotBeWrittenIsReported();
    void storedValueOutsideItsRangeIsADamagedField_data();
    void storedValueOutsideItsRangeIsADamagedField();
    void readingChangesNothing_data();
    void readingChangesNothing();
    void aSaveWaitsForAnotherWriter();

private:
    QString path() const { return dir_->filePath(QStringLiteral("Settings.db")); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void SettingsStoreTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void SettingsStoreTest::newStoreHoldsTheStatutoryRates() {
    const SettingsStore store(path());
    const auto loaded = store.load(SetupFields::SalaryPackage);
    QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
    const SetupRecord statutory{0, 0, 1, 1, 1, 0, 0, 12478};
    QCOMPARE(loaded.record, statutory);
    QVERIFY(QFile::exists(path()));
    // And the file holds them, not just the returned record.
    QCOMPARE(allRows(path()), (QVector<QVector<double>>{{0, 1, 12478}}));
}

void SettingsStoreTest::savedRatesReadBack() {
    const SettingsStore store(path());
    QCOMPARE(store.save(kPackage, SetupFields::SalaryPackage), QString());
    const auto loaded = SettingsStore(path()).load(SetupFields::SalaryPackage);
    QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
    QCOMPARE(loaded.record, kPackage);
}

void SettingsStoreTest::savingFromAFourFieldWindowLeavesTheOtherFour() {
    const SettingsStore store(path());
    QCOMPARE(store.save(kPackage, SetupFields::SalaryPackage), QString());

    // The monthly window's panel only has the UIF and levy fields; whatever its
    // record holds elsewhere must not reach the store.
    const SetupRecord monthly{99, 99, 0.75, 1.25, 2.5, 99, 99, 12000};
    QCOMPARE(store.save(monthly, SetupFields::TaxWindow), QString());

    const SetupRecord expected{7.5, 10, 0.75, 1.25, 2.5, 3, 4, 12000};
    QCOMPARE(store.load(SetupFields::SalaryPackage).record, expected);

    // A four-field window reads only its four; the rest are the defaults.
    const SetupRecord taxWindow{0, 0, 0.75, 1.25, 2.5, 0, 0, 12000};
    QCOMPARE(store.load(SetupFields::TaxWindow).record, taxWindow);
}

void SettingsStoreTest::onlyTheFirstRecordIsReadAndWritten() {
    runSql(path(), {
                       QStringLiteral("CREATE TABLE Setup (PensionCont REAL, EmployerPenCont REAL, EmployeeUIF REAL, "
                                      "EmployerUIF REAL, SkillLevy REAL, ProvCont REAL, EmployerProvCont REAL, "
                                      "UIFLimit REAL)"),
                       QStringLiteral("INSERT INTO Setup VALUES (5, 6, 2, 2, 2, 7, 8, 10000)"),
                       QStringLiteral("INSERT INTO Setup VALUES (50, 60, 20, 20, 20, 70, 80, 99999)"),
                   });
    const SettingsStore store(path());
    const auto loaded = store.load(SetupFields::SalaryPackage);
    QCOMPARE(loaded.error, QString());
    QCOMPARE(loaded.record, (SetupRecord{5, 6, 2, 2, 2, 7, 8, 10000}));

    QCOMPARE(store.save(kPackage, SetupFields::SalaryPackage), QString());
    QCOMPARE(allRows(path()), (QVector<QVector<double>>{{7.5, 1.5, 15000}, {50, 20, 99999}}));
}

void SettingsStoreTest::incompleteStoreIsCompletedWithDefaults_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<SetupRecord>("loaded");
    QTest::addColumn<QString>("errorNames");  // empty: no message

    const SetupRecord defaults;
    QTest::newRow("database without the Setup table")
        << QStringList{QStringLiteral("CREATE TABLE Other (x)")} << defaults << QString();
    QTest::newRow("empty Setup table")
        << QStringList{QStringLiteral("CREATE TABLE Setup (PensionCont REAL, EmployerPenCont REAL, EmployeeUIF "
                                      "REAL, EmployerUIF REAL, SkillLevy REAL, ProvCont REAL, EmployerProvCont "
                                      "REAL, UIFLimit REAL)")}
        << defaults << QString();
    QTest::newRow("null and text values keep their defaults")
        << QStringList{QStringLiteral("CREATE TABLE Setup (PensionCont, EmployerPenCont, EmployeeUIF, EmployerUIF, "
                                      "SkillLevy, ProvCont, EmployerProvCont, UIFLimit)"),
                       QStringLiteral("INSERT INTO Setup VALUES (4, 4, NULL, 2, 'abc', 4, 4, 9000)")}
        << SetupRecord{4, 4, 1, 2, 1, 4, 4, 9000} << QStringLiteral("EmployeeUIF, SkillLevy");
    QTest::newRow("older table without the provident fields")
        << QStringList{QStringLiteral("CREATE TABLE Setup (PensionCont, EmployerPenCont, EmployeeUIF, EmployerUIF, "
                                      "SkillLevy, UIFLimit)"),
                       QStringLiteral("INSERT INTO Setup VALUES (4, 4, 2, 2, 2, 9000)")}
        << SetupRecord{4, 4, 2, 2, 2, 0, 0, 9000} << QStringLiteral("ProvCont, EmployerProvCont");
}

void SettingsStoreTest::incompleteStoreIsCompletedWithDefaults() {
    QFETCH(QStringList, before);
    QFETCH(SetupRecord, loaded);
    QFETCH(QString, errorNames);

    runSql(path(), before);
    const SettingsStore store(path());
    const auto first = store.load(SetupFields::SalaryPackage);
    QCOMPARE(first.record, loaded);
    if (errorNames.isEmpty()) {
        QCOMPARE(first.error, QString());
    } else {
        QVERIFY2(first.error.contains(errorNames), qPrintable(first.error));
        QVERIFY2(first.error.contains(QDir::toNativeSeparators(path())), qPrintable(first.error));
    }
    // Saving makes the store whole again; afterwards it reads without complaint.
    QCOMPARE(store.save(kPackage, SetupFields::SalaryPackage), QString());
    const auto after = store.load(SetupFields::SalaryPackage);
    QCOMPARE(after.error, QString());
    QCOMPARE(after.record, kPackage);
}

void SettingsStoreTest::damagedFileIsReportedAndLeftWhole_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("text file") << QByteArray("PensionCont=7.5\nUIFLimit=12478\n");
    QByteArray header("SQLite format 3");
    header.append('\0');
    header.append(QByteArray(2048, '\xA5'));  // a database header over garbage pages
    QTest::newRow("damaged database") << header;
}

void SettingsStoreTest::damagedFileIsReportedAndLeftWhole() {
    QFETCH(QByteArray, content);
    {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const QByteArray before = fileHash(path());
    const SettingsStore store(path());

    const auto loaded = store.load(SetupFields::TaxWindow);
    QCOMPARE(loaded.record, SetupRecord{});
    QVERIFY2(loaded.error.contains(QDir::toNativeSeparators(path())), qPrintable(loaded.error));
    QVERIFY2(loaded.error.contains(QStringLiteral("damaged")), qPrintable(loaded.error));

    const QString saved = store.save(kPackage, SetupFields::SalaryPackage);
    QVERIFY2(saved.contains(QDir::toNativeSeparators(path())), qPrintable(saved));
    QVERIFY2(saved.contains(QStringLiteral("damaged")), qPrintable(saved));

    QCOMPARE(fileHash(path()), before);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{QStringLiteral("Settings.db")});
}

void SettingsStoreTest::folderThatCannotBeWrittenIsReported() {
    // A folder that cannot exist (its parent is a file) fails for everyone,
    // including an administrator.
    {
        QFile blocker(dir_->filePath(QStringLiteral("notafolder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    const QString impossible = dir_->filePath(QStringLiteral("notafolder/Settings.db"));
    const auto loaded = SettingsStore(impossible).load(SetupFields::SalaryPackage);
    QCOMPARE(loaded.record, SetupRecord{});
    QVERIFY2(loaded.error.contains(QDir::toNativeSeparators(impossible)), qPrintable(loaded.error));
    QVERIFY(!SettingsStore(impossible).save(kPackage, SetupFields::SalaryPackage).isEmpty());

    // A read-only folder holding a store: it can be read, not saved, and stays whole.
    QDir(dir_->path()).mkdir(QStringLiteral("ro"));
    const QString ro = dir_->filePath(QStringLiteral("ro"));
    const QString existing = ro + QStringLiteral("/Settings.db");
    QCOMPARE(SettingsStore(existing).save(kPackage, SetupFields::SalaryPackage), QString());
    QFile::setPermissions(existing, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(ro, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(existing, QFile::ReadOwner | QFile::WriteOwner);
    });
    if (QFileInfo(ro).isWritable()) QSKIP("file permissions do not bind this user (administrator)");

    const QByteArray before = fileHash(existing);
    const auto read = SettingsStore(existing).load(SetupFields::SalaryPackage);
    QCOMPARE(read.error, QString());
    QCOMPARE(read.record, kPackage);
    const QString saved = SettingsStore(existing).save(SetupRecord{}, SetupFields::SalaryPackage);
    QVERIFY2(saved.contains(QStringLiteral("read-only")), qPrintable(saved));
    QVERIFY2(saved.contains(QDir::toNativeSeparators(existing)), qPrintable(saved));
    QCOMPARE(fileHash(existing), before);

    // No store in a read-only folder: defaults, a message, and no file left behind.
    const QString missing = ro + QStringLiteral("/Other.db");
    const auto fresh = SettingsStore(missing).load(SetupFields::SalaryPackage);
    QCOMPARE(fresh.record, SetupRecord{});
    QVERIFY2(fresh.error.contains(QDir::toNativeSeparators(missing)), qPrintable(fresh.error));
    QVERIFY(!QFile::exists(missing));
}

void SettingsStoreTest::storedValueOutsideItsRangeIsADamagedField_data() {
    QTest::addColumn<QString>("values");
    QTest::addColumn<SetupRecord>("loaded");  // the fault replaced by its default
    QTest::addColumn<QStringList>("named");

    QTest::newRow("negative employee UIF")
        << QStringLiteral("4, 4, -50, 2, 2, 4, 4, 9000") << SetupRecord{4, 4, 1, 2, 2, 4, 4, 9000}
        << QStringList{QStringLiteral("EmployeeUIF = -50")};
    QTest::newRow("levy of 500 percent and a huge limit")
        << QStringLiteral("4, 4, 2, 2, 500, 4, 4, 1e300") << SetupRecord{4, 4, 2, 2, 1, 4, 4, 12478}
        << QStringList{QStringLiteral("SkillLevy = 500"), QStringLiteral("UIFLimit = 1e+300")};
    QTest::newRow("pension just over 100")
        << QStringLiteral("100.001, 0, 0, 0, 0, 0, 100, 0") << SetupRecord{0, 0, 0, 0, 0, 0, 100, 0}
        << QStringList{QStringLiteral("PensionCont = 100.001"), QStringLiteral("0 to 100")};
}

void SettingsStoreTest::storedValueOutsideItsRangeIsADamagedField() {
    QFETCH(QString, values);
    QFETCH(SetupRecord, loaded);
    QFETCH(QStringList, named);
    runSql(path(), {kCreateSetup, QStringLiteral("INSERT INTO Setup VALUES (%1)").arg(values)});
    for (const auto& result : {SettingsStore(path()).load(SetupFields::SalaryPackage),
                               SettingsStore(path()).read(SetupFields::SalaryPackage)}) {
        QCOMPARE(result.status, Status::Failed);
        QCOMPARE(result.record, loaded);
        QVERIFY2(result.error.contains(QDir::toNativeSeparators(path())), qPrintable(result.error));
        for (const QString& n : named) QVERIFY2(result.error.contains(n), qPrintable(result.error));
    }
}

void SettingsStoreTest::readingChangesNothing_data() {
    QTest::addColumn<QStringList>("before");  // statements; empty: no file
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("said");

    QTest::newRow("no store") << QStringList{} << Status::NoStore << QString();
    QTest::newRow("another program's database")
        << QStringList{QStringLiteral("CREATE TABLE Customers (name TEXT)"),
                       QStringLiteral("INSERT INTO Customers VALUES ('A. Client')")}
        << Status::Failed << QStringLiteral("not a settings database");
    QTest::newRow("Setup table without a record")
        << QStringList{kCreateSetup} << Status::Failed << QStringLiteral("holds no contribution rates");
    QTest::newRow("older table without the provident fields")
        << QStringList{QStringLiteral("CREATE TABLE Setup (PensionCont, EmployerPenCont, EmployeeUIF, EmployerUIF, "
                                      "SkillLevy, UIFLimit)"),
                       QStringLiteral("INSERT INTO Setup VALUES (4, 4, 2, 2, 2, 9000)")}
        << Status::Failed << QStringLiteral("ProvCont, EmployerProvCont");
}

void SettingsStoreTest::readingChangesNothing() {
    QFETCH(QStringList, before);
    QFETCH(Status, status);
    QFETCH(QString, said);
    if (!before.isEmpty()) runSql(path(), before);
    const QByteArray hash = fileHash(path());

    const auto result = SettingsStore(path()).read(SetupFields::SalaryPackage);
    QCOMPARE(result.status, status);
    if (said.isEmpty()) {
        QCOMPARE(result.error, QString());
        QCOMPARE(result.record, SetupRecord{});
    } else {
        QVERIFY2(result.error.contains(said), qPrintable(result.error));
    }
    QCOMPARE(fileHash(path()), hash);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files),
             before.isEmpty() ? QStringList{} : QStringList{QStringLiteral("Settings.db")});
}

void SettingsStoreTest::aSaveWaitsForAnotherWriter() {
    const SettingsStore store(path());
    QCOMPARE(store.save(SetupRecord{}, SetupFields::SalaryPackage), QString());
    {
        // Another window's save, slower than usual but well within the wait.
        const LockHolder other(path(), QStringLiteral("BEGIN IMMEDIATE"),
                               {QStringLiteral("UPDATE Setup SET EmployeeUIF = 0.25")},
                               std::chrono::milliseconds(700));
        QVERIFY2(other.ok(), qPrintable(other.error()));
        QCOMPARE(store.save(kPackage, SetupFields::SalaryPackage), QString());
    }
    QCOMPARE(store.load(SetupFields::SalaryPackage).record, kPackage);
}

QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "test_settingsstore.moc"
