// The report output path: a print procedure stores its record with
// WritePrintRecord, then launchReport fills the report's layout from that
// record and shows it in a report window or prints it on the default printer.
// The layouts themselves (lookup, parts, fill, working page, rendering, PDF)
// are the renderer's, render/reportlayout.h, which needs no widgets.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "engine/printrecord.h"
#include "render/reportlayout.h"
#include "storage/printdatabase.h"

class QPainter;
class QPagedPaintDevice;
class QRectF;
class QWidget;

namespace nettar {

class AppContext;

struct PreparedReport {
    QString html;   // the filled layout
    QString table;  // the print table it read
    QString error;
};
// What launchReport shows or prints: the layout for `reportFile` filled from
// the current record of its table in the print database.
PreparedReport prepareReport(const AppContext& context, const QString& reportFile);

// Stores a print record (the table's first record, all pairs in one
// transaction). On failure shows a message naming the database and what
// failed, leaves the stored record as it was, and returns false.
bool WritePrintRecord(AppContext& context, QWidget* parent, const QString& table, const PrintRecord& record);

// The stored record of `table`, as a report reads it.
PrintDatabase::ReadResult ReadPrintRecord(const AppContext& context, const QString& table);

// A page a window adds after its report's pages (the what-if chart): paints
// it into the page's paintable area, in the device's units. Empty: none.
using ReportPage = std::function<void(QPainter&, const QRectF&)>;

// The report on the device's pages, as renderReport lays it out, then `page`
// on a page of its own after them. False when the device could not be painted on.
bool renderReportWithPage(const QString& html, QPagedPaintDevice* device, const ReportPage& page);

// Where a print goes: the print panel's two commands.
enum class ReportDestination { ReportWindow = 0, Printer = 1 };

// Runs the report `reportFile` (a catalogue name such as "\Monthly.rpt") to
// `destination`: the printer chosen with Printer Setup (else the system's
// default printer), then saying which printer or file it went to, or a report
// window titled `title` (a top-level window that lives on by itself). On failure (missing layout, unreadable database, no
// printer) shows a message saying what failed and where, and returns false.
// With steps in `working`, the report ends with their working page. `name`
// (the employee's or car's, as typed in the print panel) goes with the
// report's own title into the document's name (reportDocumentTitle).
// `extraPage` comes last, after the working page.
bool launchReport(AppContext& context, QWidget* parent, const QString& reportFile, const QString& title,
                  ReportDestination destination, const ReportWorking& working = {}, const QString& name = {},
                  const ReportPage& extraPage = {});

}  // namespace nettar
