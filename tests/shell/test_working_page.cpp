// The working page appended to a filled report: after the figures on a page
// of its own, captions from the results table in its order, steps escaped and
// amounts formatted; nothing without steps; a drop-in part replaces it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/reportlayout.h"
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
};

void WorkingPageTest::followsTheFiguresOnAPageOfItsOwn() {
    QTemporaryDir data;  // no overrides: the shipped part
    const Working working = sampleWorking();
    const QString html = withWorkingPage(kReport, {&working, kResults}, layoutPartials(data.path()));

    // Escaped, formatted, inside the body, in the order of the results table
    // and the unlisted steps last under their key.
    QVERIFY2(html.contains(QStringLiteral("Annual income &lt;b&gt;x&lt;/b&gt; &amp; more")), qPrintable(html));
    QVERIFY(!html.contains(QStringLiteral("<b>x</b>")));
    // A figure shows the decimals it has, up to six, at least two.
    QVERIFY(html.contains(QStringLiteral("123 456.789")));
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
                                          "123 456.789;1 234.50;][extra: 7.00;]</p></body>")),
             qPrintable(html));
}

QTEST_MAIN(WorkingPageTest)
#include "test_working_page.moc"
