// The four employee-tax windows driven as a user would: type, press Enter,
// read the result fields; refused dates and day counts; the Setup panel; a
// print to the report window.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "employee_tax/taxwindows.h"
#include "tests/common/workspace.h"
#include "shell/calculatorwindow.h"
#include "shell/fields.h"
#include "storage/appcontext.h"
#include "shell/messages.h"
#include "shell/printpanel.h"
#include "shell/reportengine.h"
#include "storage/settingsstore.h"
#include "shell/setuppanel.h"
#include "tests/common/windowtest.h"

using namespace nettar;
using namespace nettar::test;

namespace {

// What result field `key` shows.
QString shown(CalculatorWindow& w, const char* key) { return w.resultField(key)->text(); }

}  // namespace

class TaxWindowsTest : public test::WindowTestCase {
    Q_OBJECT

private slots:
    void annualCalculatesWhatIsTyped_data();
    void annualCalculatesWhatIsTyped();
    void annualRefusesAStartAfterTheEnd();
    void monthlyDateChecks_data();
    void monthlyDateChecks();
    void monthlyClearsTheMedicalFieldUnder65();
    void monthlySetupPanelSavesAndRecalculates();
    void weeklyDayChecks_data();
    void weeklyDayChecks();
    void weeklyAndDailyExamples();
    void afrikaansPrintWritesTheRecordAndOpensTheReport();
    void cancelWritesNothing();
    void printCalculatesFirst();
    void panelsOpenInFrontAndStayVisible_data();
    void panelsOpenInFrontAndStayVisible();
    void aSetupFieldLeftEmptyShowsZeroOnReopening();
};

void TaxWindowsTest::annualCalculatesWhatIsTyped_data() {
    QTest::addColumn<QStringList>("typed");  // key=text pairs, typed in this order
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("paye");
    QTest::addColumn<QString>("total");

    QTest::newRow("salary only") << QStringList{"age=40", "remuneration=100000"} << "2 520.00"
                                 << "7 200.00" << "9 720.00";
    QTest::newRow("with travel allowance")
        << QStringList{"age=40", "remuneration=100000", "travel_allowance=20000"} << "2 520.00" << "9 360.00"
        << "11 880.00";
    QTest::newRow("bonus tax to SITE") << QStringList{"age=40", "remuneration=40000", "bonus=10000"}
                                       << "720.00" << "0.00" << "720.00";
    QTest::newRow("over 65 deducts medical aid")
        << QStringList{"age=70", "remuneration=100000", "medical_aid=5000"} << "0.00" << "3 780.00"
        << "3 780.00";
    QTest::newRow("part year") << QStringList{"age=40", "remuneration=50000", "end_date=31/08/2008"}
                               << "1 270.36" << "3 555.62" << "4 825.97";
    QTest::newRow("below the rebate") << QStringList{"age=40", "remuneration=30000"} << "0.00" << "0.00"
                                      << "0.00";
}

void TaxWindowsTest::annualCalculatesWhatIsTyped() {
    QFETCH(QStringList, typed);
    auto w = ws_->open(createAnnualWindow);
    QCOMPARE(shown(*w, "total"), QStringLiteral("0.00"));  // opens calculated
    typeAndEnter(*w, typed);
    QTEST(shown(*w, "site"), "site");
    QTEST(shown(*w, "paye"), "paye");
    QTEST(shown(*w, "total"), "total");
    QVERIFY(ws_->messages.shown.isEmpty());
}

void TaxWindowsTest::annualRefusesAStartAfterTheEnd() {
    auto w = ws_->open(createAnnualWindow);
    type(w->dateField("end_date"), "31/08/2008");
    type(w->dateField("start_date"), "01/09/2008");  // the start field now ends at 31/08/2008
    QTest::keyClick(w->dateField("start_date"), Qt::Key_Return);
    QCOMPARE(ws_->messages.shown.size(), 1);
    QCOMPARE(ws_->messages.last()->title, QStringLiteral("Incorrect Date"));
    QCOMPARE(ws_->messages.last()->text,
             QStringLiteral("The date entered is not correct please enter a date between 01/03/2008 and 28/02/2009"));
    QCOMPARE(stored(*w, "start_date"), TaxYearStart);
    QVERIFY(w->dateField("start_date")->hasFocus());

    typeAndEnter(*w, {"start_date=01/06/2008", "end_date=31/05/2008"});
    QCOMPARE(ws_->messages.last()->text,
             QStringLiteral("The date entered is not correct please enter a date between 01/06/2008 and 28/02/2009"));
    QCOMPARE(stored(*w, "end_date"), 39691);
}

void TaxWindowsTest::monthlyDateChecks_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("start day after end day") << "10/04/2008" << "05/04/2008"
                                             << "The Start date entered must be before the End date" << "start_date";
    QTest::newRow("two months") << "30/04/2008" << "01/05/2008"
                                << "The Start and End dates entered must be for the same Month" << "end_date";
}

void TaxWindowsTest::monthlyDateChecks() {
    QFETCH(QString, focus);
    auto w = ws_->open(createMonthlyWindow);
    typeAndEnter(*w, {"age=40", "remuneration=10000"});
    QCOMPARE(shown(*w, "tax_deduction"), QStringLiteral("1 110.00"));

    QFETCH(QString, start);
    QFETCH(QString, end);
    typeAndEnter(*w, {"end_date=" + end, "start_date=" + start});
    QCOMPARE(ws_->messages.shown.size(), 1);
    QCOMPARE(ws_->messages.last()->title, QStringLiteral("Incorrect Date"));
    QTEST(ws_->messages.last()->text, "message");
    QCOMPARE(ws_->messages.last()->icon, Message::Icon::Stop);
    QCOMPARE(QApplication::focusWidget(), w->input(focus.toStdString()));
    // no figure of the earlier inputs stays beside the refused ones
    QCOMPARE(shown(*w, "tax_deduction"), QStringLiteral("0.00"));
}

void TaxWindowsTest::monthlyClearsTheMedicalFieldUnder65() {
    auto w = ws_->open(createMonthlyWindow);
    typeAndEnter(*w, {"age=40", "remuneration=10000", "medical_aid=2000", "travel_allowance=1001"});
    QCOMPARE(w->numberField("medical_aid")->text(), QStringLiteral("0"));  // the field shows the cleared value
    QCOMPARE(stored(*w, "medical_aid"), 0.0);
    QCOMPARE(shown(*w, "taxable_travel_allowance"), QStringLiteral("601"));  // 600.6 rounded
}

void TaxWindowsTest::monthlySetupPanelSavesAndRecalculates() {
    SettingsStore store(ws_->context.settingsDbPath());
    SetupRecord rates;
    rates.PensionCont = 7.5;
    rates.UIFLimit = 12000;
    QVERIFY(store.save(rates, SetupFields::SalaryPackage).isEmpty());

    auto w = ws_->open(createMonthlyWindow);
    typeAndEnter(*w, {"remuneration=15000", "pension=1000"});
    QCOMPARE(shown(*w, "uif_employee"), QStringLiteral("120.00"));  // the limit of 12 000 read on opening
    QCOMPARE(shown(*w, "sdl"), QStringLiteral("140.00"));

    w->findChild<QPushButton*>("cmdSettings")->click();
    QVERIFY(w->setupPanel()->isVisible());
    for (const char* b : {"cmdOk", "cmdCalculate", "cmdSettings", "cmdPrint"})
        QVERIFY2(!w->findChild<QPushButton*>(b)->isEnabled(), b);
    type(w->setupPanel()->field("numEmpEUIF"), "2");
    w->setupPanel()->okButton()->click();

    QVERIFY(!w->setupPanel()->isVisible());
    QVERIFY(w->findChild<QPushButton*>("cmdCalculate")->isEnabled());
    QCOMPARE(shown(*w, "uif_employee"), QStringLiteral("240.00"));  // recalculated with 2 %
    const SettingsStore::LoadResult saved = store.load();
    QVERIFY(saved.error.isEmpty());
    QCOMPARE(saved.record.EmployeeUIF, 2.0);
    QCOMPARE(saved.record.PensionCont, 7.5);  // a field this window does not use is left alone
}

void TaxWindowsTest::weeklyDayChecks_data() {
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("week");
    QTest::addColumn<QString>("message");
    QTest::newRow("week longer than normal")
        << "5" << "6" << "The number of 'Normal work-week' days must be = to or larger than 'This work-week'.";
    QTest::newRow("no days this week") << "5" << "0" << "The number of days in 'This work-week' must be at least 1.";
}

void TaxWindowsTest::weeklyDayChecks() {
    auto w = ws_->open(createWeeklyWindow);
    QFETCH(QString, normal);
    QFETCH(QString, week);
    typeAndEnter(*w, {"normal_days=" + normal, "week_days=" + week});
    QCOMPARE(ws_->messages.shown.size(), 1);
    QCOMPARE(ws_->messages.last()->title, QStringLiteral("Incorrect Number of Days"));
    QTEST(ws_->messages.last()->text, "message");
    QCOMPARE(shown(*w, "tax_deduction"), QStringLiteral("0.00"));
}

void TaxWindowsTest::weeklyAndDailyExamples() {
    auto weekly = ws_->open(createWeeklyWindow);
    typeAndEnter(*weekly, {"age=40", "remuneration=2000", "normal_days=5", "week_days=3"});
    QCOMPARE(shown(*weekly, "tax_deduction"), QStringLiteral("305.92"));
    // left by the focus, the decimal field shows its entry in its format
    QCOMPARE(weekly->numberField("remuneration")->text(), QStringLiteral("2 000.00"));
    weekly->close();

    auto daily = ws_->open(createDailyWindow);
    typeAndEnter(*daily, {"age=40", "remuneration=100", "bonus=500"});
    QCOMPARE(shown(*daily, "tax_deduction"), QStringLiteral("76.28"));
}

void TaxWindowsTest::afrikaansPrintWritesTheRecordAndOpensTheReport() {
    auto w = ws_->open(createAnnualWindow);
    typeAndEnter(*w, {"age=40", "remuneration=100000"});

    w->findChild<QPushButton*>("cmdPrint")->click();
    PrintPanel* panel = w->printPanel();
    QVERIFY(panel->isVisible());
    type(panel->nameField(), "<b>Thandi</b>");
    panel->findChild<QRadioButton*>("Option2")->click();
    panel->viewButton()->click();

    QVERIFY(ws_->messages.shown.isEmpty());
    QVERIFY(!panel->isVisible());
    const auto read = ReadPrintRecord(ws_->context, "IRP5Ann");
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(stored(read.record, "TypeAM").toString(), QStringLiteral("Jaarlikse Inkomste"));
    QCOMPARE(stored(read.record, "Employee").toString(), QStringLiteral("Vir : <b>Thandi</b>"));
    QCOMPARE(stored(read.record, "SITE").toString(), QStringLiteral("SIBW"));
    QCOMPARE(stored(read.record, "SITENum").toDouble(), 2520.0);
    QCOMPARE(stored(read.record, "TotalNum").toDouble(), 9720.0);
    QCOMPARE(stored(read.record, "AgeNum").toInt(), 40);
    QVERIFY(topLevelTitled(
        QStringLiteral("Annual - To export printout click on the suitcase button or goto Help")));
}

void TaxWindowsTest::cancelWritesNothing() {
    auto w = ws_->open(createDailyWindow);
    w->findChild<QPushButton*>("cmdPrint")->click();
    w->printPanel()->cancelButton()->click();
    QVERIFY(!w->printPanel()->isVisible());
    const auto read = ReadPrintRecord(ws_->context, "IRP5Day");
    QCOMPARE(stored(read.record, "TypeAM").toString(), QString());
    QVERIFY(!topLevelTitled(QStringLiteral("Daily - To export printout click on the suitcase button or goto Help")));
}

// A print never puts new inputs beside old results: every window calculates
// before its print panel opens.
void TaxWindowsTest::printCalculatesFirst() {
    auto w = ws_->open(createAnnualWindow);
    type(w->numberField("age"), "40");
    type(w->numberField("remuneration"), "100000");  // no Enter
    w->findChild<QPushButton*>("cmdPrint")->click();
    QCOMPARE(shown(*w, "total"), QStringLiteral("9 720.00"));
    w->printPanel()->viewButton()->click();
    const auto read = ReadPrintRecord(ws_->context, "IRP5Ann");
    QCOMPARE(stored(read.record, "SalNum").toDouble(), 100000.0);
    QCOMPARE(stored(read.record, "TotalNum").toDouble(), 9720.0);
}

void TaxWindowsTest::panelsOpenInFrontAndStayVisible_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("print panel") << "cmdPrint";
    QTest::newRow("setup panel") << "cmdSettings";
}

// A window placed low and right in the main window: its panel opens over the
// fields, its buttons inside the visible area, and the window's own commands
// are disabled meanwhile (so "&Cancel" alone answers Alt+C).
void TaxWindowsTest::panelsOpenInFrontAndStayVisible() {
    QFETCH(QString, button);
    QMdiArea area;
    area.resize(700, 500);
    area.show();
    auto* sub = area.addSubWindow(createMonthlyWindow(ws_->context, nullptr));
    sub->show();
    sub->move(area.viewport()->width() - sub->width(), area.viewport()->height() - sub->height());
    auto* w = qobject_cast<CalculatorWindow*>(sub->widget());
    w->findChild<QPushButton*>(button)->click();
    QWidget* panel = button == u"cmdPrint" ? static_cast<QWidget*>(w->printPanel()) : w->setupPanel();
    QVERIFY(panel->isVisible());
    const QRect visible = area.viewport()->rect();
    QVERIFY2(visible.contains(sub->geometry()), "the window stays inside the main window");
    for (QPushButton* b : panel->findChildren<QPushButton*>()) {
        const QRect r(b->mapTo(area.viewport(), QPoint(0, 0)), b->size());
        QVERIFY2(visible.contains(r), qPrintable(b->objectName()));
    }
    QVERIFY(panel->geometry().intersects(w->input("age")->geometry().translated(w->findChild<QWidget*>("fields")->pos())));
    for (const char* b : {"cmdOk", "cmdCalculate", "cmdSettings", "cmdPrint"})
        QVERIFY2(!w->findChild<QPushButton*>(b)->isEnabled(), b);
    delete sub;
}

void TaxWindowsTest::aSetupFieldLeftEmptyShowsZeroOnReopening() {
    auto w = ws_->open(createDailyWindow);
    w->findChild<QPushButton*>("cmdSettings")->click();
    NumberField* levy = w->setupPanel()->field("numSkillPercent");
    type(levy, "");
    w->setupPanel()->okButton()->click();
    QCOMPARE(SettingsStore(ws_->context.settingsDbPath()).load().record.SkillLevy, 0.0);
    w->findChild<QPushButton*>("cmdSettings")->click();
    QCOMPARE(levy->text(), QStringLiteral("0.000"));
}

QTEST_MAIN(TaxWindowsTest)
#include "test_taxwindows.moc"

