// The settings store: a new store's rates, the round trip, what a four-field
// window leaves alone, the first record only, and stores that are damaged,
// incomplete or cannot be written.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "storage/settingsstore.h"

using namespace nettar;

Q_DECLARE_METATYPE(nettar::SetupRecord)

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

QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "test_settingsstore.moc"
