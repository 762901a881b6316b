#include "workingpanel.h"

#include <QRegularExpression>

#include "engine/numbers.h"

namespace nettar {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Escaped for HTML, and a figure ("R 20 000.00") kept on one line.
QString htmlText(const QString& text) {
    static const QRegularExpression figureSpace(QStringLiteral("(?<=[\\dR]) (?=\\d)"));
    return text.toHtmlEscaped().replace(figureSpace, QStringLiteral("&nbsp;"));
}

}  // namespace

QString workingHtml(const Working& working, std::span<const ResultSpec> results) {
    if (!working.refusal().empty())
        return QStringLiteral("<p><b>Nothing was worked out.</b></p><p>%1</p><p>Correct the inputs and calculate again.</p>")
            .arg(htmlText(q(working.refusal())));
    if (working.empty())
        return QStringLiteral("<p>Calculate to see how each result is reached.</p>");
    QString html;
    for (const ShownSection& shown : inResultOrder(working, results)) {
        html += QStringLiteral("<h4>%1: %2</h4><table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\">")
                    .arg(htmlText(QString::fromUtf8(shown.caption.data(), static_cast<qsizetype>(shown.caption.size()))),
                         htmlText(q(formatNumber(shown.steps.back().value, shown.decimals))));
        for (const WorkingStep& s : shown.steps)
            html += QStringLiteral("<tr><td>%1</td><td align=\"right\" style=\"white-space: nowrap\">%2</td></tr>")
                        .arg(htmlText(q(s.step)), htmlText(q(stepFigure(s.value))));
        html += QStringLiteral("</table>");
    }
    return html;
}

WorkingPanel::WorkingPanel(QWidget* parent) : QTextBrowser(parent) {
    setObjectName(QStringLiteral("txtWorking"));
    setAccessibleName(QStringLiteral("Working"));
    setOpenLinks(false);
    // Steps wrap: the panel may be narrower than it would like, never the
    // fields beside it.
    setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    setMinimumHeight(fontMetrics().height() * 12);
}

QSize WorkingPanel::sizeHint() const {
    // a step and its figure on one or two lines
    return {fontMetrics().averageCharWidth() * 72, fontMetrics().height() * 24};
}

void WorkingPanel::showWorking(const Working& working, std::span<const ResultSpec> results) {
    setHtml(workingHtml(working, results));
}

}  // namespace nettar
