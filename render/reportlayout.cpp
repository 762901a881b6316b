/*
 * Turns report layouts into PDFs. findLayout finds a layout's HTML by report file name, and a
 * layout in the data folder's reports folder takes the place of a shipped one. ReportTemplate
 * parses the layout as a Mustache template, gathering its parts once, and fill turns a print
 * record into escaped values with has_ flags. WorkingPageTemplate renders the optional
 * working-page part from the calculation steps and inserts it before the report's closing body
 * tag. renderReport lays the HTML out on the paint device page by page, and reportPdf and
 * exportReportPdf use it to make an A4 PDF in memory or on disk.
 */
#include "reportlayout.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <kainjow/mustache.hpp>

#include "engine/numbers.h"
#include "storage/reportfile.h"

namespace nettar {

namespace {

using kainjow::mustache::data;
using kainjow::mustache::mustache;

QString tr(const char* text) { return QCoreApplication::translate("nettar", text); }

const QString kShippedLayouts = QStringLiteral(":/reports");
const QString kWorkingPart = QStringLiteral("report-working");

// The file in `folder` whose name matches `name` without regard to case.
QString findFileNoCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (!dir.exists()) return {};
    // Matching without regard to case finds a layout whatever case its name is written in, even on
    // a case-sensitive file system. The first match listed wins.
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Readable))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

std::string escaped(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped().toStdString(); }

// Every part `html` takes in, and the parts those take in, once each.
std::vector<std::pair<std::string, std::string>> gatherPartials(const QString& html, const PartialSource& partials) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!partials) return out;
    QStringList pending = partialNames(html), seen;
    while (!pending.isEmpty()) {
        const QString name = pending.takeFirst();
        // The seen list stops parts that take each other in from looping forever, and it fetches
        // each part only once. A part's own parts are queued after it, so the walk goes
        // breadth-first.
        if (seen.contains(name)) continue;
        seen << name;
        const QString part = partials(name);
        pending << partialNames(part);
        out.emplace_back(name.toStdString(), part.toStdString());
    }
    return out;
}

void setPartials(data& values, const std::vector<std::pair<std::string, std::string>>& parts) {
    for (const auto& [name, text] : parts)
        values.set(name, kainjow::mustache::partial([&text = text] { return text; }));
}

// Values are escaped as they go in, so that no tag form ({{{ }}}, {{& }}) can
// put a typed name into the page as markup.
void escapeNothing(mustache& tmpl) {
    tmpl.set_custom_escape([](const std::string& s) { return s; });
}

}  // namespace

QString layoutFileName(const QString& reportFile) {
    // Only the last path part counts, with either kind of slash, and a ".rpt" ending in any case
    // is dropped: "\Monthly.rpt" becomes "/Monthly.rpt", then "Monthly.rpt", then "Monthly.html".
    QString name = reportFile.trimmed();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    if (name.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive)) name.chop(4);
    // Names that would point at the folder itself or at its parent are refused. Since the name
    // holds no slash after this point, it cannot reach outside the layout folders.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return {};
    return name + QStringLiteral(".html");
}

Layout findLayout(const QString& dataDir, const QString& reportFile) {
    Layout layout;
    const QString name = layoutFileName(reportFile);
    const QString overrides = QDir(dataDir).filePath(QStringLiteral("reports"));
    if (!name.isEmpty()) {
        layout.source = findFileNoCase(overrides, name);
        // The data folder's reports folder is searched first, so a copy of a shipped layout placed
        // there takes that layout's place.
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
    // Reads the content of a <meta name="nettar-table" content="..."> tag, where name must come
    // before content. A layout without the tag gives an empty string.
    static const QRegularExpression meta(
        QStringLiteral(R"(<meta\s+name\s*=\s*["']nettar-table["']\s+content\s*=\s*["']([^"']*)["'])"),
        QRegularExpression::CaseInsensitiveOption);
    return meta.match(layoutHtml).captured(1).trimmed();
}

QStringList partialNames(const QString& html) {
    // Only names made of letters, digits, underscores and hyphens count as parts, in the form {{>
    // name}} with optional spaces.
    static const QRegularExpression tag(QStringLiteral(R"(\{\{>\s*([A-Za-z0-9_-]+)\s*\}\})"));
    QStringList names;
    for (auto m = tag.globalMatch(html); m.hasNext();) names << m.next().captured(1);
    return names;
}

PartialSource layoutPartials(const QString& dataDir) {
    // A part is looked up like a layout, so its name maps to name.html, and a copy in the data
    // folder takes precedence. A part that cannot be found gives empty text.
    return [dataDir](const QString& name) { return findLayout(dataDir, name).html; };
}

PartialSource cachedPartials(PartialSource partials) {
    // The cache is shared by every copy of the returned function and also keeps empty results, so
    // a missing part is searched for only once.
    auto cache = std::make_shared<QHash<QString, QString>>();
    return [partials = std::move(partials), cache](const QString& name) {
        const auto found = cache->constFind(name);
        if (found != cache->constEnd()) return *found;
        const QString part = partials ? partials(name) : QString();
        cache->insert(name, part);
        return part;
    };
}

namespace {

// A layout or a part, parsed once and ready to render: it escapes nothing
// itself (the values come escaped), and the parts it names are gathered once.
class Template {
public:
    Template(const QString& html, const PartialSource& partials) : tmpl_(html.toStdString()) {
        escapeNothing(tmpl_);
        if (tmpl_.is_valid()) parts_ = gatherPartials(html, partials);
    }
    bool valid() const { return tmpl_.is_valid(); }
    std::string error() const { return tmpl_.error_message(); }
    // Nothing when the template or one of its parts does not parse.
    std::optional<std::string> render(data& values) {
        if (!tmpl_.is_valid()) return std::nullopt;
        setPartials(values, parts_);
        std::string out = tmpl_.render(values);
        // Errors found while rendering, such as in a part, show up in the same validity state, so
        // it is checked again after the render.
        if (!tmpl_.is_valid()) return std::nullopt;
        return out;
    }

private:
    mustache tmpl_;
    std::vector<std::pair<std::string, std::string>> parts_;
};

}  // namespace

struct ReportTemplate::Parsed : Template {
    using Template::Template;
};

ReportTemplate::ReportTemplate(const QString& layoutHtml, const PartialSource& partials)
    : parsed_(std::make_unique<Parsed>(layoutHtml, partials)) {}

ReportTemplate::~ReportTemplate() = default;

QString ReportTemplate::error() const {
    return parsed_->valid() ? QString() : QString::fromStdString(parsed_->error());
}

FilledReport ReportTemplate::fill(const PrintRecord& record) const {
    FilledReport filled;
    if (!parsed_->valid()) {
        filled.error = error();
        return filled;
    }
    data values;
    // Each field sets a value under its own name and a has_ flag. Text is HTML-escaped and counts
    // as present when it is not empty. A double is shown with 2 decimals, also sets the _0 and _1
    // variants, and counts as present when it is not zero; for example a double field "amount"
    // sets amount, amount_0, amount_1 and has_amount. A 16-bit integer is shown whole.
    for (const auto& [name, value] : record) {
        std::string shown;
        bool present = false;
        if (const auto* text = std::get_if<std::string>(&value)) {
            shown = escaped(*text);
            present = !text->empty();
        } else if (const auto* amount = std::get_if<double>(&value)) {
            shown = formatNumber(*amount, 2);
            values.set(name + "_0", formatNumber(*amount, 0));
            values.set(name + "_1", formatNumber(*amount, 1));
            present = *amount != 0;
        } else {
            const auto whole = std::get<std::int16_t>(value);
            shown = std::to_string(whole);
            present = whole != 0;
        }
        values.set(name, shown);
        values.set("has_" + name, data(present));
    }
    const std::optional<std::string> out = parsed_->render(values);
    if (!out) {
        filled.error = error();
        return filled;
    }
    filled.html = QString::fromStdString(*out);
    return filled;
}

FilledReport fillLayout(const QString& layoutHtml, const PrintRecord& record, const PartialSource& partials) {
    return ReportTemplate(layoutHtml, partials).fill(record);
}

QString reportTitle(const QString& html) {
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    // The title's contents are parsed as HTML, so entities and inner tags become plain text, and
    // runs of white space fold to one space. A page without a title gives empty text.
    const QString inner = title.match(html).captured(1);
    return QTextDocumentFragment::fromHtml(inner).toPlainText().simplified();
}

QString reportDocumentTitle(const QString& html, const QString& name) {
    const QString title = reportTitle(html), who = name.simplified();
    if (who.isEmpty()) return title;
    // For example, "Payslip" with " Car  12 " gives "Payslip - Car 12". When only one of the two
    // is there, it is used as it is.
    return title.isEmpty() ? who : title + QStringLiteral(" - ") + who;
}

QString reportFileName(const QString& documentTitle) {
    const QString safe = QString::fromStdString(safeFileName(documentTitle.toStdString()));
    return (safe.isEmpty() ? QStringLiteral("Report") : safe) + QStringLiteral(".pdf");
}

QString htmlKeepingFiguresWhole(const QString& text) {
    // A space between two digits, or between R and a digit, becomes a no-break space, so "R 1 234"
    // stays on one line. The text is escaped first, so the inserted entity is not escaped again.
    static const QRegularExpression figureSpace(QStringLiteral("(?<=[\\dR]) (?=\\d)"));
    return text.toHtmlEscaped().replace(figureSpace, QStringLiteral("&#160;"));
}

struct WorkingPageTemplate::Parsed {
    std::optional<Template> page;  // none without the part
};

WorkingPageTemplate::WorkingPageTemplate(const PartialSource& partials) : parsed_(std::make_unique<Parsed>()) {
    const QString part = partials ? partials(kWorkingPart) : QString();
    // Without a report-working part there is no page, and append then returns every report
    // unchanged.
    if (!part.isEmpty()) parsed_->page.emplace(part, partials);
}

WorkingPageTemplate::~WorkingPageTemplate() = default;

QString withWorkingPage(const QString& reportHtml, const ReportWorking& working, const PartialSource& partials) {
    if (!working.working || working.working->empty()) return reportHtml;
    return WorkingPageTemplate(partials).append(reportHtml, working);
}

QString WorkingPageTemplate::append(const QString& reportHtml, const ReportWorking& working) const {
    if (!working.working || working.working->empty() || !parsed_->page) return reportHtml;

    data sections = data::type::list;
    // Sections follow the order of the batch's results. Each caption is escaped, and each step's
    // text and figure are escaped with their figures kept whole.
    for (const ShownSection& shown : inResultOrder(*working.working, working.results)) {
        data rows = data::type::list;
        for (const WorkingStep& s : shown.steps) {
            data row;
            row.set("step", htmlKeepingFiguresWhole(QString::fromStdString(s.step)).toStdString());
            row.set("value", htmlKeepingFiguresWhole(QString::fromStdString(stepFigure(s))).toStdString());
            rows.push_back(row);
        }
        data section;
        section.set("caption", escaped(shown.caption));
        section.set("steps", rows);
        sections.push_back(section);
    }
    data values;
    values.set("results", sections);
    values.set("has_results", data(!sections.is_empty_list()));
    const std::optional<std::string> page = parsed_->page->render(values);
    // A part that fails to render leaves the report without a working page rather than failing the
    // whole report.
    if (!page) return reportHtml;

    // Inside the body, so the page takes the report's style.
    const QString pageHtml = QString::fromStdString(*page);
    // The last "</body" is found without regard to case. A report without one gets the page added
    // at its end.
    const qsizetype end = reportHtml.lastIndexOf(QStringLiteral("</body"), -1, Qt::CaseInsensitive);
    if (end < 0) return reportHtml + pageHtml;
    return QString(reportHtml).insert(end, pageHtml);
}

bool renderReport(const QString& html, QPagedPaintDevice* device) { return renderReport(html, device, {}); }

bool renderReport(const QString& html, QPagedPaintDevice* device,
                  const std::function<void(QPainter&, const QRectF&)>& after) {
    if (!device) return false;
    QTextDocument document;
    // Laid out in the device's own units, so point sizes come out right on a
    // 1200 dpi printer and in the preview alike.
    document.documentLayout()->setPaintDevice(device);
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Arial"), QStringLiteral("Helvetica")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(10);
    // Hinting fits outlines to a screen's pixel grid; a PDF or a printer page
    // has none worth fitting to, and running the font's hinting program on
    // every glyph took a quarter of a report's drawing time.
    font.setHintingPreference(QFont::PreferNoHinting);
    document.setDefaultFont(font);
    // With no document margin, the only margins are those of the device's page layout, such as the
    // 15 mm set by reportPdf.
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
        // The document is one long column cut into slices of page height: page i shows the band
        // that starts at i times the page height, shifted up to the top of the page.
        const QRectF clip(0, i * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -clip.top());
        document.drawContents(&painter, clip);
        painter.restore();
    }
    if (after) {
        // The after callback gets a page of its own after the report, drawn with the same painter
        // while it is still open.
        if (!device->newPage()) return false;
        after(painter, page);
    }
    return painter.end();
}

bool reportPdf(const QString& html, const QString& title, QByteArray* pdf) {
    // The buffer writes into the caller's array, and the PDF is complete only once the painter
    // ends inside renderReport.
    pdf->clear();
    QBuffer buffer(pdf);
    if (!buffer.open(QIODevice::WriteOnly)) return false;
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                     QPageLayout::Millimeter));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Nettar 2009"));
    return renderReport(html, &writer);
}

QString exportReportPdf(const QString& html, const QString& path, const QString& title) {
    const auto failed = [&](const QString& reason) {
        return tr("The report could not be exported to\n%1:\n%2.").arg(QDir::toNativeSeparators(path), reason);
    };
    QByteArray pdf;
    if (!reportPdf(html, title, &pdf)) return failed(tr("the pages could not be drawn"));
    // The save dialog has asked before a file is replaced; a link or a
    // folder of that name is still never written through.
    const ReportFileResult written = writeReportFile(path, pdf, ReplaceFile::RegularFile);
    // A write error is shown under the same heading. An empty result means the export succeeded.
    if (!written.ok()) return failed(written.reason);
    return {};
}

}  // namespace nettar
