#include "reportengine.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include "storage/appcontext.h"
#include "storage/privatefile.h"
#include "shell/messages.h"
#include "shell/reportwindow.h"

namespace nettar {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("nettar", text); }

const QString kMessageTitle = QStringLiteral("Printing");

// A message box must not appear under the hourglass of the print step.
void showMessage(QWidget* parent, const QString& text, Message::Icon icon) {
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    messages().show(parent, {kMessageTitle, text, icon});
    if (busy) QApplication::restoreOverrideCursor();
}

void showProblem(QWidget* parent, const QString& text) { showMessage(parent, text, Message::Icon::Warning); }

// What a print on the printer did: an error, or where the report went.
struct Printed {
    QString error;
    QString where;
};

// The printer chosen with Printer Setup during this run (a printer, or a file
// to print to), else the system's default.
Printed printOnPrinter(const QString& html, const QString& documentName, const AppContext::PrinterChoice& chosen,
                       const ReportPage& extraPage) {
    if (!chosen.outputFile.isEmpty()) {
        // The printer writes into the file it finds, keeping its permissions.
        createPrivateFile(chosen.outputFile);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(chosen.outputFile);
        printer.setDocName(documentName);
        const QString file = QDir::toNativeSeparators(chosen.outputFile);
        if (!renderReportWithPage(html, &printer, extraPage) || printer.printerState() == QPrinter::Error)
            return {tr("The report could not be printed to the file \"%1\".").arg(file), {}};
        return {{}, tr("The report was printed to the file \"%1\".").arg(file)};
    }
    QPrinterInfo info =
        chosen.printerName.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(chosen.printerName);
    if (info.isNull()) info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return {tr("The report could not be printed: no printer is set up on this computer.\n"
                   "Set up a printer, or use \"View/Export report\" to see the report and export it."),
                {}};
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(documentName);
    if (!renderReportWithPage(html, &printer, extraPage) || printer.printerState() == QPrinter::Error)
        return {tr("The report could not be printed on the printer \"%1\".").arg(info.printerName()), {}};
    return {{}, tr("The report was sent to the printer \"%1\".").arg(info.printerName())};
}

}  // namespace

bool renderReportWithPage(const QString& html, QPagedPaintDevice* device, const ReportPage& page) {
    return renderReport(html, device, page);
}

PreparedReport prepareReport(const AppContext& context, const QString& reportFile) {
    PreparedReport report;
    const Layout layout = findLayout(context.dataDir(), reportFile);
    if (!layout.error.isEmpty()) {
        report.error = layout.error;
        return report;
    }
    const QString where = QDir::toNativeSeparators(layout.source);
    report.table = layoutTable(layout.html);
    if (report.table.isEmpty() || !findPrintTable(context.printCatalogue(), report.table)) {
        report.error = tr("The report layout\n%1\ndoes not name a print table of this program "
                          "(<meta name=\"nettar-table\" content=\"...\">).")
                           .arg(where);
        return report;
    }
    const auto stored = context.printDatabase().read(report.table);
    if (!stored.error.isEmpty()) {
        report.error = stored.error;
        return report;
    }
    const FilledReport filled = fillLayout(layout.html, stored.record, layoutPartials(context.dataDir()));
    if (!filled.error.isEmpty()) {
        report.error = tr("The report layout\n%1\ncould not be filled: %2.").arg(where, filled.error);
        return report;
    }
    report.html = filled.html;
    return report;
}

bool WritePrintRecord(AppContext& context, QWidget* parent, const QString& table, const PrintRecord& record) {
    const QString error = context.printDatabase().write(table, record);
    if (error.isEmpty()) return true;
    showProblem(parent, error);
    return false;
}

PrintDatabase::ReadResult ReadPrintRecord(const AppContext& context, const QString& table) {
    return context.printDatabase().read(table);
}

bool launchReport(AppContext& context, QWidget* parent, const QString& reportFile, const QString& title,
                  ReportDestination destination, const ReportWorking& working, const QString& name,
                  const ReportPage& extraPage) {
    PreparedReport report = prepareReport(context, reportFile);
    if (!report.error.isEmpty()) {
        showProblem(parent, report.error);
        return false;
    }
    report.html = withWorkingPage(report.html, working, layoutPartials(context.dataDir()));
    QString documentName = reportDocumentTitle(report.html, name);
    if (documentName.isEmpty()) documentName = QFileInfo(layoutFileName(reportFile)).completeBaseName();
    if (destination == ReportDestination::Printer) {
        const Printed printed = printOnPrinter(report.html, documentName, context.printer, extraPage);
        if (!printed.error.isEmpty()) {
            showProblem(parent, printed.error);
            return false;
        }
        // Nothing shows on the screen: the user is told where the report went.
        showMessage(parent, printed.where, Message::Icon::Information);
        return true;
    }
    // The report window is the report engine's: it has no parent, so it stays
    // open when the calculator window closes.
    auto* window = new ReportWindow(report.html, title, documentName, nullptr, extraPage);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

}  // namespace nettar
