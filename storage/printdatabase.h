// The print database: one table per kind of report, each holding one record
// that every print overwrites in place and the report layout reads. Opened,
// used and closed within each call; needs no widgets.
#pragma once

#include <QString>
#include <QVector>

#include "engine/printrecord.h"

namespace nettar {

struct PrintColumn {
    QString name;
    PrintColumnType type;
};

struct PrintTable {
    QString name;
    QVector<PrintColumn> columns;
    const PrintColumn* column(const QString& name) const;  // case-insensitive; nullptr when absent
};

// The tables the print procedures write, with their fields in order. This is
// the whitelist of table and field names that may reach SQL. The program's
// own is built from its calculators (registry/printcatalogue.h); the storage
// takes it from its caller, as it knows no calculator.
using PrintCatalogue = QVector<PrintTable>;
// The table of `catalogue` called `name` (case-insensitive), or nullptr.
const PrintTable* findPrintTable(const PrintCatalogue& catalogue, const QString& name);

class PrintDatabase {
public:
    PrintDatabase(const QString& path, PrintCatalogue catalogue) : path_(path), catalogue_(std::move(catalogue)) {}

    // The storage step of WritePrintRecord: assigns the pairs, in order, to
    // the first record of `table`, all in one transaction. A missing file is
    // created with every table of the catalogue (one blank record each); a
    // table, field or record the file lacks is added. Values are stored as
    // their field's type: a number for a text field becomes its shortest text,
    // a whole double fits an integer field; anything else is refused. Returns
    // an empty string on success, else a message naming what failed and
    // where; then the file is left as it was.
    QString write(const QString& table, const PrintRecord& record) const;

    struct ReadResult {
        PrintRecord record;  // every catalogue field of the table, in catalogue order
        QString error;       // empty when the record was read
    };
    // The first record of `table`, as the report reads it: text fields as
    // strings, Double fields as doubles, Integer fields as int16; a field
    // without a value reads as "" or 0.
    ReadResult read(const QString& table) const;

    const QString& path() const { return path_; }

private:
    QString path_;
    PrintCatalogue catalogue_;
};

}  // namespace nettar
