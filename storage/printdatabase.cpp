#include "printdatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/numbers.h"
#include "storage/sqlconnection.h"

namespace nettar {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("nettar", text); }

QVector<ColumnSpec> columnSpecs(const PrintTable& table) {
    QVector<ColumnSpec> specs;
    for (const PrintColumn& c : table.columns) {
        switch (c.type) {
        case PrintColumnType::Text: specs.push_back({c.name, QStringLiteral("TEXT"), QStringLiteral("")}); break;
        case PrintColumnType::Double: specs.push_back({c.name, QStringLiteral("REAL"), 0.0}); break;
        case PrintColumnType::Integer: specs.push_back({c.name, QStringLiteral("INTEGER"), 0}); break;
        }
    }
    return specs;
}

// The value as its field stores it; an invalid QVariant when it cannot be.
QVariant storedValue(const PrintValue& value, PrintColumnType type) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (type == PrintColumnType::Text) return QString::fromStdString(*text);
        return {};
    }
    const double number =
        std::holds_alternative<double>(value) ? std::get<double>(value) : double(std::get<std::int16_t>(value));
    switch (type) {
    case PrintColumnType::Text: return QString::fromStdString(formatShortest(number));
    case PrintColumnType::Double: return std::isfinite(number) ? QVariant(number) : QVariant();
    case PrintColumnType::Integer:
        if (number == std::floor(number) && number >= std::numeric_limits<std::int16_t>::min() &&
            number <= std::numeric_limits<std::int16_t>::max())
            return int(number);
        return {};
    }
    return {};
}

QString typeName(PrintColumnType type) {
    switch (type) {
    case PrintColumnType::Text: return tr("a text");
    case PrintColumnType::Double: return tr("an amount");
    case PrintColumnType::Integer: return tr("a whole number");
    }
    return {};
}

QString where(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

const PrintColumn* PrintTable::column(const QString& n) const {
    for (const PrintColumn& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

const PrintTable* findPrintTable(const PrintCatalogue& catalogue, const QString& name) {
    for (const PrintTable& t : catalogue)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

QString PrintDatabase::write(const QString& tableName, const PrintRecord& record) const {
    const auto failed = [&](const QString& reason) {
        return tr("The print record could not be stored in table \"%1\" of the print database\n%2:\n%3.")
            .arg(tableName, where(path_), reason);
    };
    const PrintTable* table = findPrintTable(catalogue_, tableName);
    if (!table) return failed(tr("the program has no print table of that name"));

    // Everything is checked before the file is touched, so a bad pair leaves
    // the last print's record whole. A field named twice keeps its last value,
    // as assigning in order would.
    QStringList columns;
    QVariantList values;
    for (const auto& [name, value] : record) {
        const QString fieldName = QString::fromStdString(name);
        const PrintColumn* column = table->column(fieldName);
        if (!column) return failed(tr("the table has no field \"%1\"").arg(fieldName));
        const QVariant stored = storedValue(value, column->type);
        if (!stored.isValid())
            return failed(tr("field \"%1\" takes %2; the value given does not fit it")
                              .arg(column->name, typeName(column->type)));
        const int seen = columns.indexOf(column->name);
        if (seen >= 0) {
            values[seen] = stored;
        } else {
            columns << column->name;
            values << stored;
        }
    }

    if (!QFileInfo::exists(path_)) {
        // A new file holds every table of the catalogue, so each report
        // finds its table even before its first print.
        QSqlError error;
        const CreateResult created = createDatabaseFile(
            path_,
            [this](QSqlDatabase& db, QSqlError* e) {
                for (const PrintTable& t : catalogue_)
                    if (!ensureSingleRecordTable(db, t.name, columnSpecs(t), e)) return false;
                return true;
            },
            &error);
        if (created == CreateResult::Failed) return failed(describeSqlError(error));
    }
    SqlConnection c(path_, SqlConnection::Access::ReadWrite);
    if (!c.isOpen()) return failed(describeSqlError(c.openError()));
    QSqlDatabase& db = c.db();
    const QSqlError error = inTransaction(db, [&](QSqlError* e) {
        return ensureSingleRecordTable(db, table->name, columnSpecs(*table), e) &&
               updateFirstRecord(db, table->name, columns, values, e);
    });
    if (error.isValid()) return failed(describeSqlError(error));
    return {};
}

PrintDatabase::ReadResult PrintDatabase::read(const QString& tableName) const {
    ReadResult result;
    const auto failed = [&](const QString& reason) {
        return tr("The print record could not be read from table \"%1\" of the print database\n%2:\n%3.")
            .arg(tableName, where(path_), reason);
    };
    const PrintTable* table = findPrintTable(catalogue_, tableName);
    if (!table) {
        result.error = failed(tr("the program has no print table of that name"));
        return result;
    }
    SqlConnection c(path_, SqlConnection::Access::ReadWrite);
    if (!c.isOpen()) {
        result.error = failed(describeSqlError(c.openError()));
        return result;
    }
    QSqlQuery q(c.db());
    if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid LIMIT 1").arg(table->name))) {
        result.error = failed(describeSqlError(q.lastError()));
        return result;
    }
    if (!q.next()) {
        result.error = failed(tr("the table holds no record"));
        return result;
    }
    const QSqlRecord row = q.record();
    for (const PrintColumn& column : table->columns) {
        const int index = row.indexOf(column.name);
        const QVariant v = index < 0 ? QVariant() : row.value(index);
        const std::string key = column.name.toStdString();
        switch (column.type) {
        case PrintColumnType::Text: result.record.emplace_back(key, v.toString().toStdString()); break;
        case PrintColumnType::Double: result.record.emplace_back(key, v.toDouble()); break;
        case PrintColumnType::Integer:
            result.record.emplace_back(key, static_cast<std::int16_t>(std::clamp(
                                                v.toInt(), int(std::numeric_limits<std::int16_t>::min()),
                                                int(std::numeric_limits<std::int16_t>::max()))));
            break;
        }
    }
    return result;
}

}  // namespace nettar
