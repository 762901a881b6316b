// The working page appended to a filled report: after the figures on a page
// of its own, captions from the results table in its order, steps escaped and
// amounts formatted; nothing without steps; a drop-in part replaces it.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "render/reportlayout.h"
#include "tests/common/pdftext.h"

using namespace nettar;
using nettar::test::pdfText;

namespace {

const ResultSpec kResults[] = {
    {"uif", "numUIF", "U.I.F. employee", 2},
    {"tax", "numTax", "Tax & levy", 2},
};

const QString kReport = QStringLiteral(
    "<html><head><title>t</title></head><body><p>Figures of the month</p></body></html>");

Working sampleWorking() {
    Working w;
    w.result("tax");
    w.step("Annual income <b>x</b> & more", 123456.789);
    w.step("Tax on it", 1234.5);
    w.result("uif");
    w.step("1 % of the remuneration", 100);
    w.result("extra");
    w.step("A step of no listed result", 7);
    return w;
}

}  // namespace

class WorkingPageTest : public QObject {
    Q_OBJECT

private slots:
    void followsTheFiguresOnAPageOfItsOwn();
    void absentWithoutSteps();
    void aDropInPartReplacesIt();
    void aGapBeforeEachFigureAndNoAmountBroken();
    void aStepNeverRunsIntoItsFigure();
};

void WorkingPageTest::followsTheFiguresOnAPageOfItsOwn() {
    QTemporaryDir data;  // no overrides: the shipped part
    const Working working = sampleWorking();
    const QString html = withWorkingPage(kReport, {&working, kResults}, layoutPartials(data.path()));

    // Escaped, formatted, inside the body, in the order of the results table
    // and the unlisted steps last under their key.
    QVERIFY2(html.contains(QStringLiteral("Annual income &lt;b&gt;x&lt;/b&gt; &amp; more")), qPrintable(html));
    QVERIFY(!html.contains(QStringLiteral("<b>x</b>")));
    // An amount to the cent, its thousands kept together.
    QVERIFY(html.contains(QStringLiteral("123&#160;456.79")));
    QVERIFY(html.contains(QStringLiteral("Tax &amp; levy")));
    const auto uif = html.indexOf(QStringLiteral("U.I.F. employee")), tax = html.indexOf(QStringLiteral("Tax &amp; levy")),
               extra = html.indexOf(QStringLiteral(">extra<")), body = html.indexOf(QStringLiteral("</body>"));
    QVERIFY(html.indexOf(QStringLiteral("Figures of the month")) < uif);
    QVERIFY(uif < tax && tax < extra && extra < body);

    // On paper: the figures on page 1, the working on page 2.
    const QString pdf = data.filePath(QStringLiteral("report.pdf"));
    QCOMPARE(exportReportPdf(html, pdf), QString());
    const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 2, "pdftotext gave fewer than two pages (is poppler-utils installed?)");
    QVERIFY(pages[0].contains(QStringLiteral("Figures of the month")));
    QVERIFY(!pages[0].contains(QStringLiteral("Tax on it")));
    QVERIFY2(pages[1].contains(QStringLiteral("Working")), qPrintable(pages[1]));
    QVERIFY(pages[1].contains(QStringLiteral("Tax & levy")));
    QVERIFY(pages[1].contains(QStringLiteral("Annual income <b>x</b> & more")));
    QVERIFY(pages[1].contains(QStringLiteral("1 234.50")));
}

void WorkingPageTest::absentWithoutSteps() {
    QTemporaryDir data;
    const Working empty;
    QCOMPARE(withWorkingPage(kReport, {nullptr, kResults}, layoutPartials(data.path())), kReport);
    QCOMPARE(withWorkingPage(kReport, {&empty, kResults}, layoutPartials(data.path())), kReport);
}

void WorkingPageTest::aDropInPartReplacesIt() {
    QTemporaryDir data;
    QVERIFY(QDir(data.path()).mkpath(QStringLiteral("reports")));
    QFile part(data.filePath(QStringLiteral("reports/Report-Working.html")));
    QVERIFY(part.open(QIODevice::WriteOnly));
    part.write("<p>Our own working: {{#results}}[{{caption}}: {{#steps}}{{value}};{{/steps}}]{{/results}}</p>");
    part.close();

    const Working working = sampleWorking();
    const QString html = withWorkingPage(kReport, {&working, kResults}, layoutPartials(data.path()));
    QVERIFY2(html.contains(QStringLiteral("<p>Our own working: [U.I.F. employee: 100.00;][Tax &amp; levy: "
                                          "123&#160;456.79;1&#160;234.50;][extra: 7.00;]</p></body>")),
             qPrintable(html));
}

// On paper a step's words wrap, but never inside an amount, and a gap keeps
// them off the figure beside them; the page's figures are rands to the cent
// and distances with the places they have.
void WorkingPageTest::aGapBeforeEachFigureAndNoAmountBroken() {
    QTemporaryDir data;
    Working working;
    working.result("tax");
    working.step("The deemed private distance: 18 000 km × 179 days ÷ 365, and the business distance up to 25 000 km",
                 16131.506849315068, StepKind::Rate);
    const QStringList amounts = {"R 20 255.00", "R 2 000.00", "R 1 519.12", "R 5 610.64", "R 1 497.36", "R 5 000.00"};
    working.step(("Net pay: cash salary " + amounts.join(QStringLiteral(" − ")) + " and again " +
                  amounts.join(QStringLiteral(" + ")))
                     .toStdString(),
                 153202.6389, StepKind::Amount);
    const QString html = withWorkingPage(kReport, {&working, kResults}, layoutPartials(data.path()));
    const QString pdf = data.filePath(QStringLiteral("working.pdf"));
    QCOMPARE(exportReportPdf(html, pdf), QString());
    const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 2, "pdftotext gave fewer than two pages (is poppler-utils installed?)");
    const QString page = pages[1];

    for (const QString figure : {"16 131.506849", "153 202.64"}) {
        const QRegularExpression gap(QStringLiteral("\\S {2,}") + QRegularExpression::escape(figure) + QStringLiteral("$"),
                                     QRegularExpression::MultilineOption);
        QVERIFY2(page.contains(gap), qPrintable(figure + QStringLiteral(" without a gap before it in:\n") + page));
    }
    QVERIFY2(!page.contains(u"153 202.6389"), "an amount is rands to the cent");
    for (const QString& amount : amounts)
        QVERIFY2(page.count(amount) == 2, qPrintable(amount + QStringLiteral(" broken in:\n") + page));
}

// However a step's words wrap, its last word on the line of its figure stays
// clear of the figure: steps whose first lines end at every place across the
// column.
void WorkingPageTest::aStepNeverRunsIntoItsFigure() {
    QTemporaryDir data;
    Working working;
    working.result("tax");
    std::string words;
    for (int i = 0; i < 60; ++i) words += " a";
    for (int k = 1; k <= 12; ++k)
        working.step(std::string(static_cast<std::size_t>(k), 'w') + words,
                     10 + k + 0.25);
    const QString html = withWorkingPage(kReport, {&working, kResults}, layoutPartials(data.path()));
    const QString pdf = data.filePath(QStringLiteral("working.pdf"));
    QCOMPARE(exportReportPdf(html, pdf), QString());
    const test::PdfPage page = test::pdfPageWords(pdf, 2);
    static const QRegularExpression figure(QStringLiteral("^\\d\\d\\.25$"));
    int figures = 0;
    double closest = 1e9;
    for (const test::PdfWord& value : page.words) {
        if (!figure.match(value.text).hasMatch()) continue;
        ++figures;
        for (const test::PdfWord& w : page.words)
            if (&w != &value && qAbs(w.box.top() - value.box.top()) < 1 && w.box.right() <= value.box.left())
                closest = qMin(closest, value.box.left() - w.box.right());
    }
    QCOMPARE(figures, 12);
    QVERIFY2(closest >= 12, qPrintable(QStringLiteral("a step ends %1 pt before its figure").arg(closest)));
}

QTEST_MAIN(WorkingPageTest)
#include "test_working_page.moc"
