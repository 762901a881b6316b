// The report output path: a print procedure stores its record with
// WritePrintRecord, then LaunchReport fills the report's layout from that
// record and shows it in a report window or prints it on the default printer.
//
// A layout is an HTML file named after the report file of the catalogue
// ("\Monthly.rpt" -> "Monthly.html", any case). The layouts that come with the
// program are resources (":/reports/"); a file of the same name in the
// "reports" folder of the data folder takes their place. A layout names the
// print table it reads in its head:
//     <meta name="nettar-table" content="IRP5Mon">
// and shows the record's fields with mustache tags:
//     {{Field}}      texts as stored, amounts "1 234.56", whole numbers plain
//     {{Field_0}}    an amount in whole rands ("1 235"), {{Field_1}} with one decimal
//     {{#has_Field}}...{{/has_Field}}   only when the text is not empty / the number not 0
// Every value is HTML-escaped whichever tag form shows it, so a name such as
// "<b>" prints as typed.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "engine/printrecord.h"
#include "storage/printdatabase.h"

class QPagedPaintDevice;
class QWidget;

namespace nettar {

class AppContext;

// The layout file of a catalogue report name: "\Monthly.rpt" -> "Monthly.html".
// Only the file's own name is kept: folders in the name are dropped.
QString layoutFileName(const QString& reportFile);

struct Layout {
    QString html;
    QString source;  // the file it came from
    QString error;   // empty when found and read
};
// The layout for `reportFile`: the data folder's "reports" override first,
// else the shipped one; names compared without regard to case.
Layout findLayout(const QString& dataDir, const QString& reportFile);

// The print table a layout names, or an empty string.
QString layoutTable(const QString& layoutHtml);

struct FilledReport {
    QString html;
    QString error;  // a layout the template library cannot read
};
// The shared parts a layout takes in with {{> name}} (the report style, the
// header band, the footer, the rows the employee-tax reports share: files
// named "report-style.html", "employee-tax-head.html" and so on), each found
// like a layout, so that a drop-in override can replace one of them for every
// report that uses it.
using PartialSource = std::function<QString(const QString& name)>;
// The names of the parts `html` takes in.
QStringList partialNames(const QString& html);
FilledReport fillLayout(const QString& layoutHtml, const PrintRecord& record, const PartialSource& partials = {});
// The partials of the data folder's "reports" folder, else the shipped ones.
PartialSource layoutPartials(const QString& dataDir);

// Lays the filled HTML out on the device's pages and paints it: the preview's
// printer, a real printer or a PDF writer. The page size and margins are the
// device's. False when the device could not be painted on.
bool renderReport(const QString& html, QPagedPaintDevice* device);

// Writes the report as an A4 PDF. The file is replaced only once the new one
// is complete, so a failed export leaves an earlier file whole. Empty on
// success, else a message naming the file and what failed.
QString exportReportPdf(const QString& html, const QString& path, const QString& title = {});

struct PreparedReport {
    QString html;   // the filled layout
    QString table;  // the print table it read
    QString error;
};
// What LaunchReport shows or prints: the layout for `reportFile` filled from
// the current record of its table in the print database.
PreparedReport prepareReport(const AppContext& context, const QString& reportFile);

// Stores a print record (the table's first record, all pairs in one
// transaction). On failure shows a message naming the database and what
// failed, leaves the stored record as it was, and returns false.
bool WritePrintRecord(AppContext& context, QWidget* parent, const QString& table, const PrintRecord& record);

// The stored record of `table`, as a report reads it.
PrintDatabase::ReadResult ReadPrintRecord(const AppContext& context, const QString& table);

// Where a print goes: the print panel's two commands.
enum class ReportDestination { ReportWindow = 0, Printer = 1 };

// Runs the report `reportFile` (a catalogue name such as "\Monthly.rpt") to
// `destination`: the printer chosen with Printer Setup (else the system's
// default printer), or a report window titled `title` (a top-level window that
// lives on by itself). On failure (missing layout, unreadable database, no
// printer) shows a message saying what failed and where, and returns false.
bool LaunchReport(AppContext& context, QWidget* parent, const QString& reportFile, const QString& title,
                  ReportDestination destination);

}  // namespace nettar
