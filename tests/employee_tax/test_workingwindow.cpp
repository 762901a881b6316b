// The Working command of a calculator window: the steps open beside the
// fields and follow each new calculation; a refused one leaves the steps of
// the figures still shown.
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "employee_tax/taxwindows.h"
#include "shell/calculatorwindow.h"
#include "shell/fields.h"
#include "shell/printpanel.h"
#include "shell/reportwindow.h"
#include "shell/workingpanel.h"
#include "tests/common/windowtest.h"
#include "tests/common/workspace.h"

using namespace nettar;
using test::type;

class WorkingWindowTest : public QObject {
    Q_OBJECT

private slots:
    void theStepsFollowEachCalculation();
    void thePrintPanelAddsTheStepsToTheReport();
};

void WorkingWindowTest::theStepsFollowEachCalculation() {
    test::Workspace ws;
    auto w = test::openWindow(createMonthlyWindow, ws.context);
    auto* command = w->findChild<QPushButton*>("cmdWorking");
    QVERIFY(command);
    QCOMPARE(command->text(), QStringLiteral("&Working"));  // Alt+W
    WorkingPanel* panel = w->workingPanel();
    QVERIFY(!panel->isVisible());

    type(w->numberField("age"), "40");
    type(w->numberField("remuneration"), "20000");
    QVERIFY(w->calculate());
    command->click();
    QVERIFY(panel->isVisible());
    QVERIFY2(panel->x() > command->x(), "beside the fields and commands");
    // R 20 000 a month: R 240 000 a year, taxed R 40 210 + 30 % of R 45 000,
    // less the rebate of R 8 280, a twelfth of it.
    QString text = panel->toPlainText();
    QVERIFY2(text.contains(u"Tax deduction: 3 785.83"), qPrintable(text));
    QVERIFY(text.contains(u"The month's pay made a year: R 20 000.00 × 12"));
    QVERIFY(text.contains(u"Tax by the scale on R 240 000.00: R 40 210.00 + 30 % of the income above R 195 000.00"));

    type(w->numberField("remuneration"), "30000");
    QVERIFY(w->calculate());
    text = panel->toPlainText();
    QVERIFY2(text.contains(u"Tax deduction: 7 160.83"), qPrintable(text));
    QVERIFY(!text.contains(u"3 785.83"));

    // A refused calculation shows no figures, and the panel says why instead
    // of showing the steps of figures that belong to other inputs.
    Calculation& model = w->calculation();
    model.setNumber(model.inputIndex("end_date"), model.number(model.inputIndex("start_date")) + 40);
    QVERIFY(!w->calculate());
    QCOMPARE(ws.messages.shown.size(), 1);
    text = panel->toPlainText();
    QVERIFY2(!text.contains(u"7 160.83") && !text.contains(u"Tax by the scale"), qPrintable(text));
    QVERIFY2(text.contains(u"The Start and End dates entered must be for the same Month"), qPrintable(text));
    QVERIFY2(!text.contains(u"Calculate to see"), qPrintable(text));
    QCOMPARE(w->resultField("tax_deduction")->value(), 0.0);

    command->click();
    QVERIFY(!panel->isVisible());
}

// Ticked in the print panel, the steps follow the figures in the report; the
// stored record is the same either way.
void WorkingWindowTest::thePrintPanelAddsTheStepsToTheReport() {
    test::Workspace ws;
    auto w = test::openWindow(createMonthlyWindow, ws.context);
    type(w->numberField("age"), "40");
    type(w->numberField("remuneration"), "20000");
    const QString title = QStringLiteral("Monthly - To export printout click on the suitcase button or goto Help");
    for (const bool ticked : {false, true}) {
        w->findChild<QPushButton*>("cmdPrint")->click();
        QCheckBox* box = w->printPanel()->workingBox();
        QCOMPARE(box->text(), QStringLiteral("Include the &working"));
        box->setChecked(ticked);
        w->printPanel()->viewButton()->click();
        auto* report = qobject_cast<ReportWindow*>(test::topLevelTitled(title));
        QVERIFY(report);
        QCOMPARE(report->html().contains(u"The month's pay made a year"), ticked);
        QCOMPARE(report->html().contains(u"3 785.83"), true);
        report->close();
        delete report;
    }
}

QTEST_MAIN(WorkingWindowTest)
#include "test_workingwindow.moc"
