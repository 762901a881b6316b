#include "reportengine.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocument>

#include <kainjow/mustache.hpp>

#include "engine/numbers.h"
#include "storage/appcontext.h"
#include "shell/messages.h"
#include "shell/reportwindow.h"

namespace nettar {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("nettar", text); }

const QString kShippedLayouts = QStringLiteral(":/reports");
const QString kMessageTitle = QStringLiteral("Printing");

// The file in `folder` whose name matches `name` without regard to case.
QString findFileNoCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (!dir.exists()) return {};
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Readable))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

QString escaped(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); }

// A message box must not appear under the hourglass of the print step.
void showProblem(QWidget* parent, const QString& text) {
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    messages().show(parent, {kMessageTitle, text, Message::Icon::Warning});
    if (busy) QApplication::restoreOverrideCursor();
}

// The printer chosen with Printer Setup during this run (a printer, or a file
// to print to), else the system's default.
QString printOnPrinter(const QString& html, const QString& documentName, const AppContext::PrinterChoice& chosen) {
    if (!chosen.outputFile.isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(chosen.outputFile);
        printer.setDocName(documentName);
        if (!renderReport(html, &printer) || printer.printerState() == QPrinter::Error)
            return tr("The report could not be printed to the file \"%1\".")
                .arg(QDir::toNativeSeparators(chosen.outputFile));
        return {};
    }
    QPrinterInfo info =
        chosen.printerName.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(chosen.printerName);
    if (info.isNull()) info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return tr("The report could not be printed: no printer is set up on this computer.\n"
                  "Set up a printer, or use \"View/Export report\" to see the report and export it.");
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(documentName);
    if (!renderReport(html, &printer) || printer.printerState() == QPrinter::Error)
        return tr("The report could not be printed on the printer \"%1\".").arg(info.printerName());
    return {};
}

}  // namespace

QString layoutFileName(const QString& reportFile) {
    QString name = reportFile.trimmed();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    if (name.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive)) name.chop(4);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return {};
    return name + QStringLiteral(".html");
}

Layout findLayout(const QString& dataDir, const QString& reportFile) {
    Layout layout;
    const QString name = layoutFileName(reportFile);
    const QString overrides = QDir(dataDir).filePath(QStringLiteral("reports"));
    if (!name.isEmpty()) {
        layout.source = findFileNoCase(overrides, name);
        if (layout.source.isEmpty()) layout.source = findFileNoCase(kShippedLayouts, name);
    }
    if (layout.source.isEmpty()) {
        layout.error = tr("The report layout \"%1\" was not found, neither in the folder\n%2\n"
                          "nor among the layouts that come with the program.")
                           .arg(name.isEmpty() ? reportFile : name, QDir::toNativeSeparators(overrides));
        return layout;
    }
    QFile file(layout.source);
    if (!file.open(QIODevice::ReadOnly)) {
        layout.error = tr("The report layout\n%1\ncould not be read: %2.")
                           .arg(QDir::toNativeSeparators(layout.source), file.errorString());
        return layout;
    }
    layout.html = QString::fromUtf8(file.readAll());
    return layout;
}

QString layoutTable(const QString& layoutHtml) {
    static const QRegularExpression meta(
        QStringLiteral(R"(<meta\s+name\s*=\s*["']nettar-table["']\s+content\s*=\s*["']([^"']*)["'])"),
        QRegularExpression::CaseInsensitiveOption);
    return meta.match(layoutHtml).captured(1).trimmed();
}

QStringList partialNames(const QString& html) {
    static const QRegularExpression tag(QStringLiteral(R"(\{\{>\s*([A-Za-z0-9_-]+)\s*\}\})"));
    QStringList names;
    for (auto m = tag.globalMatch(html); m.hasNext();) names << m.next().captured(1);
    return names;
}

PartialSource layoutPartials(const QString& dataDir) {
    return [dataDir](const QString& name) { return findLayout(dataDir, name).html; };
}

FilledReport fillLayout(const QString& layoutHtml, const PrintRecord& record, const PartialSource& partials) {
    using kainjow::mustache::data;
    using kainjow::mustache::mustache;

    FilledReport filled;
    mustache tmpl(layoutHtml.toStdString());
    if (!tmpl.is_valid()) {
        filled.error = QString::fromStdString(tmpl.error_message());
        return filled;
    }
    // Values are escaped as they go in, so that no tag form ({{{ }}}, {{& }})
    // can put a typed name into the page as markup.
    tmpl.set_custom_escape([](const std::string& s) { return s; });

    data values;
    for (const auto& [name, value] : record) {
        QString shown;
        bool present = false;
        if (const auto* text = std::get_if<std::string>(&value)) {
            shown = escaped(*text);
            present = !text->empty();
        } else if (const auto* amount = std::get_if<double>(&value)) {
            shown = QString::fromStdString(formatNumber(*amount, 2));
            values.set(name + "_0", formatNumber(*amount, 0));
            values.set(name + "_1", formatNumber(*amount, 1));
            present = *amount != 0;
        } else {
            const auto whole = std::get<std::int16_t>(value);
            shown = QString::number(whole);
            present = whole != 0;
        }
        values.set(name, shown.toStdString());
        values.set("has_" + name, data(present));
    }
    if (partials) {
        // Every part the layout takes in, and the parts those take in.
        QStringList pending = partialNames(layoutHtml), seen;
        while (!pending.isEmpty()) {
            const QString name = pending.takeFirst();
            if (seen.contains(name)) continue;
            seen << name;
            const QString part = partials(name);
            pending << partialNames(part);
            values.set(name.toStdString(), kainjow::mustache::partial([part] { return part.toStdString(); }));
        }
    }
    const std::string out = tmpl.render(values);
    if (!tmpl.is_valid()) {
        filled.error = QString::fromStdString(tmpl.error_message());
        return filled;
    }
    filled.html = QString::fromStdString(out);
    return filled;
}

bool renderReport(const QString& html, QPagedPaintDevice* device) {
    if (!device) return false;
    QTextDocument document;
    // Laid out in the device's own units, so point sizes come out right on a
    // 1200 dpi printer and in the preview alike.
    document.documentLayout()->setPaintDevice(device);
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Arial"), QStringLiteral("Helvetica")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setHtml(html);
    // The device's metrics are its paintable area, in its own pixels.
    const QRectF page(0, 0, device->width(), device->height());
    if (page.isEmpty()) return false;
    document.setPageSize(page.size());

    QPainter painter;
    if (!painter.begin(device)) return false;
    const int pages = document.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !device->newPage()) return false;
        const QRectF clip(0, i * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -clip.top());
        document.drawContents(&painter, clip);
        painter.restore();
    }
    return painter.end();
}

QString exportReportPdf(const QString& html, const QString& path, const QString& title) {
    const auto failed = [&](const QString& reason) {
        return tr("The report could not be exported to\n%1:\n%2.").arg(QDir::toNativeSeparators(path), reason);
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return failed(file.errorString());
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Nettar 2009"));
        painted = renderReport(html, &writer);
    }
    if (!painted) {
        file.cancelWriting();
        return failed(tr("the pages could not be drawn"));
    }
    if (!file.commit()) return failed(file.errorString());
    return {};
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
    if (report.table.isEmpty() || !findPrintTable(report.table)) {
        report.error = tr("The report layout\n%1\ndoes not name a print table of this program "
                          "(<meta name=\"nettar-table\" content=\"...\">).")
                           .arg(where);
        return report;
    }
    const auto stored = PrintDatabase(context.printDbPath()).read(report.table);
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
    const QString error = PrintDatabase(context.printDbPath()).write(table, record);
    if (error.isEmpty()) return true;
    showProblem(parent, error);
    return false;
}

PrintDatabase::ReadResult ReadPrintRecord(const AppContext& context, const QString& table) {
    return PrintDatabase(context.printDbPath()).read(table);
}

bool LaunchReport(AppContext& context, QWidget* parent, const QString& reportFile, const QString& title,
                  ReportDestination destination) {
    const PreparedReport report = prepareReport(context, reportFile);
    if (!report.error.isEmpty()) {
        showProblem(parent, report.error);
        return false;
    }
    const QString documentName = QFileInfo(layoutFileName(reportFile)).completeBaseName();
    if (destination == ReportDestination::Printer) {
        const QString error = printOnPrinter(report.html, documentName, context.printer);
        if (error.isEmpty()) return true;
        showProblem(parent, error);
        return false;
    }
    // The report window is the report engine's: it has no parent, so it stays
    // open when the calculator window closes.
    auto* window = new ReportWindow(report.html, title, documentName);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

}  // namespace nettar
