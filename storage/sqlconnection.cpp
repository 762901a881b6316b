#include "sqlconnection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>

namespace nettar {

namespace {

// SQLite result codes; the driver may report extended codes, whose low byte
// is the primary code.
enum SqliteCode {
    Busy = 5,
    Locked = 6,
    NoMemory = 7,
    ReadOnly = 8,
    IoError = 10,
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
    NotADatabase = 26,
};

int primaryCode(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : -1;
}

}  // namespace

SqlConnection::SqlConnection(const QString& path, bool mayCreate) {
    static std::atomic<int> serial{0};
    name_ = QStringLiteral("nettar-%1").arg(++serial);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    if (!db_.isValid()) {
        openError_ = QSqlError(QCoreApplication::translate("nettar", "the SQLite database driver is not installed"),
                               {}, QSqlError::ConnectionError);
        return;
    }
    if (!mayCreate && !QFileInfo(path).isFile()) {
        openError_ = QSqlError(QCoreApplication::translate("nettar", "the file does not exist"), {},
                               QSqlError::ConnectionError, QString::number(CantOpen));
        return;
    }
    db_.setDatabaseName(path);
    // Another program holding the file briefly should not fail a save at once.
    db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
    if (!db_.open()) openError_ = db_.lastError();
}

SqlConnection::~SqlConnection() {
    if (db_.isOpen()) db_.close();
    // removeDatabase wants no handle left on the connection.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

bool tableExists(QSqlDatabase& db, const QString& table, QSqlError* error) {
    QSqlQuery q(db);
    // prepare() already reads the file: a damaged one fails here.
    const bool ok =
        q.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    if (ok) q.addBindValue(table);
    if (!ok || !q.exec() || !q.next()) {
        *error = q.lastError();
        return false;
    }
    return q.value(0).toInt() > 0;
}

QStringList tableColumns(QSqlDatabase& db, const QString& table, QSqlError* error) {
    QSqlQuery q(db);
    const bool ok = q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    if (ok) q.addBindValue(table);
    QStringList names;
    if (!ok || !q.exec()) {
        *error = q.lastError();
        return names;
    }
    while (q.next()) names << q.value(0).toString();
    return names;
}

bool ensureSingleRecordTable(QSqlDatabase& db, const QString& table, const QVector<ColumnSpec>& columns,
                             QSqlError* error) {
    const bool exists = tableExists(db, table, error);
    if (error->isValid()) return false;
    QSqlQuery q(db);
    auto run = [&](const QString& sql) {
        if (q.exec(sql)) return true;
        *error = q.lastError();
        return false;
    };
    if (!exists) {
        QStringList defs;
        for (const ColumnSpec& c : columns) defs << c.name + QLatin1Char(' ') + c.sqlType;
        if (!run(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, defs.join(QStringLiteral(", "))))) return false;
    } else {
        const QStringList present = tableColumns(db, table, error);
        if (error->isValid()) return false;
        for (const ColumnSpec& c : columns) {
            if (present.contains(c.name, Qt::CaseInsensitive)) continue;
            if (!run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, c.name, c.sqlType))) return false;
        }
    }
    if (!run(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table))) return false;
    if (q.next()) return true;
    q.finish();

    QStringList names, marks;
    for (const ColumnSpec& c : columns) {
        names << c.name;
        marks << QStringLiteral("?");
    }
    QSqlQuery insert(db);
    bool ok = insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    if (ok) {
        for (const ColumnSpec& c : columns) insert.addBindValue(c.initial);
        ok = insert.exec();
    }
    if (!ok) *error = insert.lastError();
    return ok;
}

bool updateFirstRecord(QSqlDatabase& db, const QString& table, const QStringList& columns,
                       const QVariantList& values, QSqlError* error) {
    if (columns.isEmpty()) return true;
    QStringList assignments;
    for (const QString& c : columns) assignments << c + QStringLiteral(" = ?");
    QSqlQuery update(db);
    bool ok = update.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT min(rowid) FROM %1)")
                                 .arg(table, assignments.join(QStringLiteral(", "))));
    if (ok) {
        for (const QVariant& v : values) update.addBindValue(v);
        ok = update.exec();
    }
    if (!ok) *error = update.lastError();
    return ok;
}

QSqlError inTransaction(QSqlDatabase& db, const std::function<bool(QSqlError*)>& work) {
    if (!db.transaction()) return db.lastError();
    QSqlError error;
    if (work(&error) && db.commit()) return {};
    if (!error.isValid()) error = db.lastError();
    db.rollback();
    if (!error.isValid()) error = QSqlError(QStringLiteral("the change could not be completed"), {}, QSqlError::TransactionError);
    return error;
}

bool isDamagedFileError(const QSqlError& error) {
    const int code = primaryCode(error);
    return code == Corrupt || code == NotADatabase;
}

QString describeSqlError(const QSqlError& error) {
    QString what;
    switch (primaryCode(error)) {
    case Corrupt:
    case NotADatabase:
        what = QCoreApplication::translate("nettar", "the file is damaged or is not a database of this program");
        break;
    case Busy:
    case Locked:
        what = QCoreApplication::translate("nettar", "the file is in use by another program");
        break;
    case ReadOnly:
        what = QCoreApplication::translate("nettar", "the file or its folder is read-only");
        break;
    case CantOpen:
        what = QCoreApplication::translate("nettar",
                                           "the file cannot be opened or created (missing or read-only folder?)");
        break;
    case Full:
        what = QCoreApplication::translate("nettar", "the disk is full");
        break;
    case IoError:
        what = QCoreApplication::translate("nettar", "the file could not be read or written (disk error)");
        break;
    case NoMemory:
        what = QCoreApplication::translate("nettar", "the computer ran out of memory");
        break;
    default:
        what = QCoreApplication::translate("nettar", "the database reported an error");
        break;
    }
    const QString detail = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    if (!detail.isEmpty() && detail != what) what += QStringLiteral(" (%1)").arg(detail);
    return what;
}

}  // namespace nettar
