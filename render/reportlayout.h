// The report renderer: finding a layout and the parts it shares, filling it
// from a print record, the working page, and painting the filled page on a
// paged device or into a PDF. Needs Qt Gui and no widgets: the desktop
// program links it, and nettar-calc draws its batch reports through the very
// same code, in the module of render/renderer.h.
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

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/fieldspec.h"
#include "engine/printrecord.h"
#include "engine/working.h"

class QPagedPaintDevice;
class QPainter;
class QRectF;

namespace nettar {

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
// The same parts, each read once however often it is asked for (a batch of
// reports). Safe to call from one thread at a time.
PartialSource cachedPartials(PartialSource partials);

// A layout read and parsed once, with its parts, for filling many records:
// fill(record) gives what fillLayout(layoutHtml, record, partials) gives. One
// thread at a time.
class ReportTemplate {
public:
    ReportTemplate(const QString& layoutHtml, const PartialSource& partials);
    ~ReportTemplate();
    ReportTemplate(const ReportTemplate&) = delete;
    ReportTemplate& operator=(const ReportTemplate&) = delete;

    // Why the layout cannot be filled; empty when it can.
    QString error() const;
    FilledReport fill(const PrintRecord& record) const;

private:
    struct Parsed;
    std::unique_ptr<Parsed> parsed_;  // also what makes a template not copyable
};

// The working of a calculation for its report: the steps, and the model's
// results table whose captions head them.
struct ReportWorking {
    const Working* working = nullptr;
    std::span<const ResultSpec> results;
};
// The filled report with the working page appended (unchanged when working is null or empty).
// The page is the shared part "report-working" filled with a section per
// result that has steps, in the order of the results table, each headed by
// the result's caption; it goes before the report's closing body tag.
QString withWorkingPage(const QString& reportHtml, const ReportWorking& working, const PartialSource& partials);
// The same page with its part read and parsed once, for many reports (a
// batch): append() gives what withWorkingPage gives. One thread at a time.
class WorkingPageTemplate {
public:
    explicit WorkingPageTemplate(const PartialSource& partials);
    ~WorkingPageTemplate();
    QString append(const QString& reportHtml, const ReportWorking& working) const;

private:
    struct Parsed;
    std::unique_ptr<Parsed> parsed_;  // also what makes a template not copyable
};

// The title a filled report gives itself (its <title>: "Monthly", "Travel
// Allowance"), as plain text; empty when it has none.
QString reportTitle(const QString& html);
// What a report is called as a document (a PDF's title, a print job, the
// export file): its title and the name of the employee or car it is for,
// "Monthly - J. Smith"; the title alone without a name.
QString reportDocumentTitle(const QString& html, const QString& name);
// The file an export of a report called `documentTitle` suggests:
// "Monthly - J. Smith.pdf", "Report.pdf" when nothing of it is left.
QString reportFileName(const QString& documentTitle);

// `text` escaped for HTML, with the blanks inside its figures ("R 20 000.00")
// made non-breaking, so that a line never breaks inside an amount. For the
// pages and panels only: print records and command-line text keep their
// plain blanks.
QString htmlKeepingFiguresWhole(const QString& text);

// Lays the filled HTML out on the device's pages and paints it: the preview's
// printer, a real printer or a PDF writer. The page size and margins are the
// device's. False when the device could not be painted on. Each call uses its
// own document, so threads may paint on devices of their own at the same time.
bool renderReport(const QString& html, QPagedPaintDevice* device);
// The same, then one page more painted by `after` on the same painter (the
// device's page area in its own pixels), before the document is ended.
bool renderReport(const QString& html, QPagedPaintDevice* device,
                  const std::function<void(QPainter&, const QRectF&)>& after);

// The report drawn as an A4 PDF in memory, titled `title`; false when the
// pages could not be drawn.
bool reportPdf(const QString& html, const QString& title, QByteArray* pdf);

// Writes the report as an A4 PDF (see writeReportFile): the file appears, or
// replaces an earlier regular file, only once the new one is complete, so a
// failed export leaves an earlier file whole; a link is never followed. Empty on
// success, else a message naming the file and what failed.
QString exportReportPdf(const QString& html, const QString& path, const QString& title = {});

}  // namespace nettar
