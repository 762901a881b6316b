#include "settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <vector>

#include "storage/sqlconnection.h"

namespace nettar {

namespace {

const QString kTable = QStringLiteral("Setup");

QString tr(const char* text) { return QCoreApplication::translate("nettar", text); }

QString loadFailed(const QString& path, const QString& reason) {
    return tr("The contribution rates could not be read from the settings database\n%1:\n%2.\n"
              "The default rates are used.")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString saveFailed(const QString& path, const QString& reason) {
    return tr("The contribution rates could not be saved to the settings database\n%1:\n%2.\n"
              "The file has been left as it was.")
        .arg(QDir::toNativeSeparators(path), reason);
}

QVector<ColumnSpec> setupColumns() {
    const SetupRecord defaults;
    QVector<ColumnSpec> columns;
    for (const SetupField& f : setupFieldTable())
        columns.push_back({QLatin1String(f.column), QStringLiteral("REAL"), defaults.*f.member});
    return columns;
}

// Gives a readable database the table, fields and first record it lacks, in
// a transaction of its own; empty on success.
QString repair(QSqlDatabase& db) {
    const QSqlError error =
        inTransaction(db, [&](QSqlError* e) { return ensureSingleRecordTable(db, kTable, setupColumns(), e); });
    return error.isValid() ? describeSqlError(error) : QString();
}

// A new file holding the table and its first record. A file that could not be
// finished is removed again: it did not exist before, so nothing is lost.
QString createStore(const QString& path) {
    QString reason;
    {
        SqlConnection c(path, true);
        if (!c.isOpen())
            reason = describeSqlError(c.openError());
        else
            reason = repair(c.db());
    }
    if (!reason.isEmpty()) QFile::remove(path);
    return reason;
}

}  // namespace

SettingsStore::LoadResult SettingsStore::load(SetupFields which) const {
    LoadResult result;
    if (!QFileInfo::exists(path_)) {
        const QString reason = createStore(path_);
        if (!reason.isEmpty())
            result.error = tr("The settings database\n%1\ndoes not exist and could not be created:\n%2.\n"
                              "The default rates are used.")
                               .arg(QDir::toNativeSeparators(path_), reason);
        return result;
    }

    SqlConnection c(path_, false);
    if (!c.isOpen()) {
        result.error = loadFailed(path_, describeSqlError(c.openError()));
        return result;
    }
    QSqlQuery q(c.db());
    if (!q.exec(QStringLiteral("SELECT * FROM Setup ORDER BY rowid LIMIT 1")) || !q.next()) {
        const QSqlError readError = q.lastError();
        QSqlError schemaError;
        const bool exists = tableExists(c.db(), kTable, &schemaError);
        if (schemaError.isValid() || (exists && readError.isValid())) {
            // A damaged file is reported and left alone, never rebuilt.
            result.error = loadFailed(path_, describeSqlError(schemaError.isValid() ? schemaError : readError));
            return result;
        }
        // A readable database without the table or without a record: give it
        // the table and record it lacks, holding the defaults.
        q.finish();
        const QString reason = repair(c.db());
        if (!reason.isEmpty())
            result.error =
                loadFailed(path_, tr("it holds no contribution rates, and they could not be added: %1").arg(reason));
        return result;
    }

    const QSqlRecord row = q.record();
    QStringList unusable;
    for (const SetupField* f : setupFields(which)) {
        const int index = row.indexOf(QLatin1String(f->column));
        const QVariant v = index < 0 ? QVariant() : row.value(index);
        bool ok = false;
        const double d = v.isNull() ? 0.0 : v.toDouble(&ok);
        if (ok && std::isfinite(d))
            result.record.*f->member = d;
        else
            unusable << QLatin1String(f->column);
    }
    if (!unusable.isEmpty())
        result.error = tr("The settings database\n%1\nholds no usable value for %2.\n"
                          "The default is used until the settings are saved.")
                           .arg(QDir::toNativeSeparators(path_), unusable.join(QStringLiteral(", ")));
    return result;
}

QString SettingsStore::save(const SetupRecord& record, SetupFields which) const {
    if (!QFileInfo::exists(path_)) {
        const QString reason = createStore(path_);
        if (!reason.isEmpty()) return saveFailed(path_, reason);
    }
    SqlConnection c(path_, false);
    if (!c.isOpen()) return saveFailed(path_, describeSqlError(c.openError()));
    QSqlDatabase& db = c.db();
    const QSqlError error = inTransaction(db, [&](QSqlError* e) {
        // Only the fields the window uses; the others stay as stored.
        QStringList columns;
        QVariantList values;
        for (const SetupField* f : setupFields(which)) {
            columns << QLatin1String(f->column);
            values << record.*f->member;
        }
        return ensureSingleRecordTable(db, kTable, setupColumns(), e) &&
               updateFirstRecord(db, kTable, columns, values, e);
    });
    if (error.isValid()) return saveFailed(path_, describeSqlError(error));
    return {};
}

}  // namespace nettar
