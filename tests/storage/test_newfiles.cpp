// How the stored files come into being: whole or not at all, never over or
// instead of a file another program made meanwhile, readable by their owner
// only (on Linux), and what is said when a folder stands where a file belongs.
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "registry/printcatalogue.h"
#include "storage/appcontext.h"
#include "storage/printdatabase.h"
#include "storage/settingsstore.h"
#include "storage/sqlconnection.h"

using namespace nettar;

namespace {

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

bool createsTable(QSqlDatabase& db, QSqlError* error) {
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("CREATE TABLE Setup (EmployeeUIF REAL)"))) return true;
    *error = q.lastError();
    return false;
}

}  // namespace

class NewFilesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void aNewDatabaseAppearsWholeUnderItsName();
    void aFileMadeMeanwhileByAnotherIsNeverReplaced();
    void aFailedCreationLeavesNothingBehind();
    void newFilesAndTheDataFolderAreTheOwnersOnly();
    void aFolderWhereAFileBelongsIsSaidToBeAFolder();

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

void NewFilesTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void NewFilesTest::aNewDatabaseAppearsWholeUnderItsName() {
    const QString path = dir_->filePath(QStringLiteral("New.db"));
    bool visibleWhileMade = true;
    QSqlError error;
    const CreateResult result = createDatabaseFile(
        path,
        [&](QSqlDatabase& db, QSqlError* e) {
            visibleWhileMade = QFile::exists(path);
            return createsTable(db, e);
        },
        &error);
    QCOMPARE(result, CreateResult::Created);
    QVERIFY2(!visibleWhileMade, "the file took its name before it was complete");
    QCOMPARE(filesIn(dir_->path()), QStringList{QStringLiteral("New.db")});
    SqlConnection c(path, SqlConnection::Access::ReadOnly);
    QVERIFY(c.isOpen());
    QSqlError schema;
    QVERIFY(tableExists(c.db(), QStringLiteral("Setup"), &schema));
}

void NewFilesTest::aFileMadeMeanwhileByAnotherIsNeverReplaced() {
    // Another program creates the file while this one is still making its own.
    const QString path = dir_->filePath(QStringLiteral("Settings.db"));
    const QByteArray theirs("another program's file, being written");
    QSqlError error;
    const CreateResult result = createDatabaseFile(
        path,
        [&](QSqlDatabase& db, QSqlError* e) {
            QFile other(path);
            if (!other.open(QIODevice::WriteOnly) || other.write(theirs) != theirs.size()) return false;
            return createsTable(db, e);
        },
        &error);
    QCOMPARE(result, CreateResult::AlreadyThere);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), theirs);
    QCOMPARE(filesIn(dir_->path()), QStringList{QStringLiteral("Settings.db")});
}

void NewFilesTest::aFailedCreationLeavesNothingBehind() {
    const QString path = dir_->filePath(QStringLiteral("Crysprin.db"));
    QSqlError error;
    const CreateResult result = createDatabaseFile(
        path,
        [](QSqlDatabase& db, QSqlError* e) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("CREATE TABLE Setup (x)"));
            q.exec(QStringLiteral("THIS IS NOT SQL"));
            *e = q.lastError();
            return false;
        },
        &error);
    QCOMPARE(result, CreateResult::Failed);
    QVERIFY(error.isValid());
    QCOMPARE(filesIn(dir_->path()), QStringList{});
}

void NewFilesTest::newFilesAndTheDataFolderAreTheOwnersOnly() {
#ifdef Q_OS_WIN
    QSKIP("Windows keeps the permissions of the user's profile folder");
#else
    const QString data = dir_->filePath(QStringLiteral("a/nettar2009"));
    const AppContext context(data, printCatalogue());
    QVERIFY(context.dataDirUsable());
    QCOMPARE(SettingsStore(context.settingsDbPath()).load().error, QString());
    QCOMPARE(context.printDatabase().write(QStringLiteral("compcar"), {{"TPName", std::string("J. Smith")}}),
             QString());
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                        QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFile::permissions(data) & others, QFile::Permissions());
    for (const QString& file : {context.settingsDbPath(), context.printDbPath()}) {
        QVERIFY2((QFile::permissions(file) & ownerOnly) == ownerOnly, qPrintable(file));
        QVERIFY2((QFile::permissions(file) & others) == QFile::Permissions(), qPrintable(file));
    }
#endif
}

void NewFilesTest::aFolderWhereAFileBelongsIsSaidToBeAFolder() {
    const AppContext context(dir_->path(), printCatalogue());
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("Settings.db")));
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("Crysprin.db")));
    const QStringList messages{
        SettingsStore(context.settingsDbPath()).load().error,
        SettingsStore(context.settingsDbPath()).read(SetupFields::TaxWindow).error,
        SettingsStore(context.settingsDbPath()).save(SetupRecord{}, SetupFields::TaxWindow),
        context.printDatabase().write(QStringLiteral("compcar"), {{"TPName", std::string("x")}}),
        context.printDatabase().read(QStringLiteral("compcar")).error,
    };
    for (const QString& m : messages) {
        QVERIFY2(m.contains(QStringLiteral("it is a folder, not a file")), qPrintable(m));
        QVERIFY2(!m.contains(QStringLiteral("does not exist")), qPrintable(m));
    }
}

QTEST_GUILESS_MAIN(NewFilesTest)
#include "test_newfiles.moc"
