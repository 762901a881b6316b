// File > "Open Payroll Sheet…": a CSV, XLSX or ODS file chosen, the sheet
// chosen when the file has several, and the sheet in a window of its own.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace nettar {

class MainWindow;
class SheetWindow;

// Which sheet of a file with several to open; empty: none (cancelled).
using SheetChoice = std::function<QString(QWidget* parent, const QString& file, const QStringList& sheets)>;

// Gives the main window its "Open Payroll Sheet…" command.
void installSheetOpener(MainWindow& window);

// Opens `file` in a sheet window of `window`; a file that cannot be read is
// the message the user sees, and no window. `choice` picks among several
// sheets (default: a list to choose from).
SheetWindow* openPayrollSheetFile(MainWindow& window, const QString& file, const SheetChoice& choice = {});

}  // namespace nettar
