/*
 * Builds the print catalogue from calculator rows. Each row's print columns become a table named
 * by the report table of a calculator the row makes, and only the first table of each name is
 * kept. A later row that names that table must list identical fields. printCatalogue() builds the
 * catalogue once, on first use, from all calculator rows, and the one-argument findPrintTable
 * looks names up in it.
 */
#include "printcatalogue.h"

#include <stdexcept>

#include "registry/calculatorrow.h"

namespace nettar {

PrintCatalogue printCatalogueOf(std::span<const CalculatorRow> rows) {
    PrintCatalogue catalogue;
    for (const CalculatorRow& row : rows) {
        const std::span<const PrintColumnSpec> columns = row.printColumns();
        // A row without print columns adds no table at all, not even an empty one.
        if (columns.empty()) continue;
        PrintTable table{QString::fromUtf8(row.make()->report().table), {}};
        for (const PrintColumnSpec& c : columns) table.columns.push_back({QString::fromUtf8(c.name), c.type});
        const PrintTable* seen = findPrintTable(catalogue, table.name);
        if (!seen) {
            catalogue.push_back(std::move(table));
            continue;
        }
        // Fields match only with the same count and the same name and type at each position, so
        // the same fields in another order count as different.
        bool same = seen->columns.size() == table.columns.size();
        for (qsizetype i = 0; same && i < table.columns.size(); ++i)
            same = seen->columns[i].name == table.columns[i].name && seen->columns[i].type == table.columns[i].type;
        if (!same)
            throw std::logic_error(std::string("calculator ") + row.name + " gives print table " +
                                   table.name.toStdString() + " other fields than an earlier row");
    }
    return catalogue;
}

const PrintCatalogue& printCatalogue() {
    static const PrintCatalogue catalogue = printCatalogueOf(calculatorRows());
    return catalogue;
}

const PrintTable* findPrintTable(const QString& name) { return findPrintTable(printCatalogue(), name); }

}  // namespace nettar
