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

#include "shell/sqlconnection.h"

namespace nettar {

namespace {

struct SetupField {
    const char* name;
    double SetupRecord::*member;
};

// The eight fields in the order LoadSetup reads them.
const SetupField kAllFields[] = {
    {"PensionCont", &SetupRecord::PensionCont},
    {"EmployerPenCont", &SetupRecord::EmployerPenCont},
    {"EmployeeUIF", &SetupRecord::EmployeeUIF},
    {"EmployerUIF", &SetupRecord::EmployerUIF},
    {"SkillLevy", &SetupRecord::SkillLevy},
    {"ProvCont", &SetupRecord::ProvCont},
    {"EmployerProvCont", &SetupRecord::EmployerProvCont},
    {"UIFLimit", &SetupRecord::UIFLimit},
};

std::vector<SetupField> fieldsOf(SetupFields which) {
    std::vector<SetupField> out;
    for (const SetupField& f : kAllFields) {
        const QLatin1String n(f.name);
        const bool taxWindowField = n == QLatin1String("EmployeeUIF") || n == QLatin1String("EmployerUIF") ||
                                    n == QLatin1String("SkillLevy") || n == QLatin1String("UIFLimit");
        if (which == SetupFields::SalaryPackage || taxWindowField) out.push_back(f);
    }
    return out;
}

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

// Brings an existing, readable database to the shape the program needs: table
// "Setup" with the eight fields and a first record. Column and table names
// come from the fixed list above only. Runs inside the caller's transaction.
bool ensureSchema(QSqlDatabase& db, QSqlError* error) {
    const bool exists = tableExists(db, kTable, error);
    if (error->isValid()) return false;
    QSqlQuery q(db);
    if (!exists) {
        QStringList columns;
        for (const SetupField& f : kAllFields) columns << QStringLiteral("%1 REAL").arg(QLatin1String(f.name));
        if (!q.exec(QStringLiteral("CREATE TABLE Setup (%1)").arg(columns.join(QStringLiteral(", "))))) {
            *error = q.lastError();
            return false;
        }
    } else {
        const QStringList present = tableColumns(db, kTable, error);
        if (error->isValid()) return false;
        for (const SetupField& f : kAllFields) {
            if (present.contains(QLatin1String(f.name), Qt::CaseInsensitive)) continue;
            if (!q.exec(QStringLiteral("ALTER TABLE Setup ADD COLUMN %1 REAL").arg(QLatin1String(f.name)))) {
                *error = q.lastError();
                return false;
            }
        }
    }
    if (!q.exec(QStringLiteral("SELECT 1 FROM Setup LIMIT 1"))) {
        *error = q.lastError();
        return false;
    }
    if (q.next()) return true;

    // An empty table gets its one record, holding the statutory defaults.
    const SetupRecord defaults;
    QStringList names, marks;
    for (const SetupField& f : kAllFields) {
        names << QLatin1String(f.name);
        marks << QStringLiteral("?");
    }
    QSqlQuery insert(db);
    bool ok = insert.prepare(QStringLiteral("INSERT INTO Setup (%1) VALUES (%2)")
                                 .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    if (ok) {
        for (const SetupField& f : kAllFields) insert.addBindValue(defaults.*f.member);
        ok = insert.exec();
    }
    if (!ok) {
        *error = insert.lastError();
        return false;
    }
    return true;
}

// Runs ensureSchema in a transaction of its own; empty on success.
QString repair(QSqlDatabase& db) {
    QSqlError error;
    if (!db.transaction()) return describeSqlError(db.lastError());
    if (!ensureSchema(db, &error) || !db.commit()) {
        if (!error.isValid()) error = db.lastError();
        db.rollback();
        return describeSqlError(error);
    }
    return {};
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
    for (const SetupField& f : fieldsOf(which)) {
        const int index = row.indexOf(QLatin1String(f.name));
        const QVariant v = index < 0 ? QVariant() : row.value(index);
        bool ok = false;
        const double d = v.isNull() ? 0.0 : v.toDouble(&ok);
        if (ok && std::isfinite(d))
            result.record.*f.member = d;
        else
            unusable << QLatin1String(f.name);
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
    if (!db.transaction()) return saveFailed(path_, describeSqlError(db.lastError()));

    QSqlError error;
    bool ok = ensureSchema(db, &error);
    if (ok) {
        // Only the fields the window uses; the others stay as stored.
        QStringList assignments;
        const std::vector<SetupField> fields = fieldsOf(which);
        for (const SetupField& f : fields) assignments << QStringLiteral("%1 = ?").arg(QLatin1String(f.name));
        QSqlQuery update(db);
        ok = update.prepare(QStringLiteral("UPDATE Setup SET %1 WHERE rowid = (SELECT min(rowid) FROM Setup)")
                                .arg(assignments.join(QStringLiteral(", "))));
        if (ok) {
            for (const SetupField& f : fields) update.addBindValue(record.*f.member);
            ok = update.exec();
        }
        if (!ok) error = update.lastError();
    }
    if (ok) ok = db.commit();
    if (!ok) {
        if (!error.isValid()) error = db.lastError();
        db.rollback();
        return saveFailed(path_, describeSqlError(error));
    }
    return {};
}

}  // namespace nettar
