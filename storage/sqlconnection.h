// One SQLite connection for the length of one operation: both stored files
// are opened, used and closed within a single load, save or print, so nothing
// keeps a file open (or locked) between operations.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

namespace nettar {

class SqlConnection {
public:
    // ReadOnly never changes the file (nor creates it); ReadWrite may change
    // it. Either way the file must exist: new files are made whole by
    // createDatabaseFile and take their name only when complete.
    enum class Access { ReadOnly, ReadWrite };
    SqlConnection(const QString& path, Access access);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    bool isOpen() const { return db_.isOpen(); }
    QSqlDatabase& db() { return db_; }
    // Why opening failed.
    QSqlError openError() const { return openError_; }

private:
    QString name_;
    QSqlDatabase db_;
    QSqlError openError_;
};

// What went wrong, in the user's words, from a driver error: a damaged file,
// a file in use by another program, a read-only file or folder, and so on.
// The driver's own text follows in brackets so that support can tell more.
QString describeSqlError(const QSqlError& error);

// The schema questions both stores ask before they write. `table` is one of
// the program's own table names; it is bound as a value, never put into SQL.
// On failure *error is set and the result is false / empty.
bool tableExists(QSqlDatabase& db, const QString& table, QSqlError* error);
QStringList tableColumns(QSqlDatabase& db, const QString& table, QSqlError* error);

// A column of one of the program's single-record tables.
struct ColumnSpec {
    QString name;
    QString sqlType;   // "REAL", "TEXT", "INTEGER"
    QVariant initial;  // what a new record holds
};

// Gives a readable database the table it needs: creates `table` when missing,
// adds the columns it lacks and, when it holds no record, inserts one holding
// the initial values. Names are the program's own constants. Call inside a
// transaction; false with *error set on failure.
bool ensureSingleRecordTable(QSqlDatabase& db, const QString& table, const QVector<ColumnSpec>& columns,
                             QSqlError* error);

// Assigns `values` to `columns` of the first record (in table order) of
// `table`; names are the program's own constants, values are bound.
bool updateFirstRecord(QSqlDatabase& db, const QString& table, const QStringList& columns,
                       const QVariantList& values, QSqlError* error);

// Runs `work` in a transaction: committed when it returns true, rolled back
// (leaving the file as it was) otherwise. Returns the error, invalid on success.
// The write lock is taken as the transaction starts, so a writer that finds
// another at work waits for it (up to the busy timeout) instead of failing
// half-way once it has read.
QSqlError inTransaction(QSqlDatabase& db, const std::function<bool(QSqlError*)>& work);

// Makes a new database at `path` without ever exposing or removing a file it
// did not make: `initialise` fills a temporary file beside `path` (readable by
// its owner only, on Linux) inside one transaction, and the finished file then
// takes the name only if no file has it yet. When another program was first,
// the result is AlreadyThere and its file is left to it.
enum class CreateResult { Created, AlreadyThere, Failed };
CreateResult createDatabaseFile(const QString& path, const std::function<bool(QSqlDatabase&, QSqlError*)>& initialise,
                                QSqlError* error);

// True for the errors that mean the file is not a usable database at all.
bool isDamagedFileError(const QSqlError& error);

// True when another program held the file past the busy timeout.
bool isBusyError(const QSqlError& error);

}  // namespace nettar
