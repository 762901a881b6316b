#include "workingpanel.h"

#include "shell/qtext.h"
#include "render/reportlayout.h"

namespace nettar {

namespace {

QString htmlText(const QString& text) { return htmlKeepingFiguresWhole(text); }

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
                    .arg(htmlText(q(shown.caption)), htmlText(q(sectionFigure(shown))));
        for (const WorkingStep& s : shown.steps)
            html += QStringLiteral("<tr><td>%1</td><td width=\"12\"></td>"
                                   "<td align=\"right\" style=\"white-space: nowrap\">%2</td></tr>")
                        .arg(htmlText(q(s.step)), htmlText(q(stepFigure(s))));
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
    setMinimumSize(preferredMinimumSize());
}

QSize WorkingPanel::preferredMinimumSize() const {
    return {fontMetrics().averageCharWidth() * 40, fontMetrics().height() * 12};
}

QSize WorkingPanel::sizeHint() const {
    // a step and its figure on one or two lines
    return {fontMetrics().averageCharWidth() * 72, fontMetrics().height() * 24};
}

void WorkingPanel::showWorking(const Working& working, std::span<const ResultSpec> results) {
    setHtml(workingHtml(working, results));
}

}  // namespace nettar
