// The four salary-package windows driven as a user would: type, press Enter,
// read the fields of both columns; the copies into the cost-to-company
// column, the R/A carried into the next calculation, the package messages,
// the R/A explanation panel, the Setup panel and a print to the report window.
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

#include "engine/fieldtable.h"
#include "tests/common/workspace.h"
#include "engine/numbers.h"
#include "salary_package/packagewindows.h"
#include "salary_package/salarypackage.h"
#include "shell/calculatorwindow.h"
#include "shell/fields.h"
#include "shell/messages.h"
#include "shell/printpanel.h"
#include "shell/reportengine.h"
#include "shell/setuppanel.h"
#include "storage/appcontext.h"
#include "storage/settingsstore.h"
#include "tests/common/windowtest.h"

using namespace nettar;
using namespace nettar::test;

namespace {

using Factory = WindowFactory*;
// The data rows pick a window by its position here: 0 gross-up monthly, 1 gross-up annual, 2
// forward monthly, 3 forward annual. Reordering the array changes which window each row opens and
// which layout the print test expects, since that test tests window < 2.
const Factory kFactories[] = {createNettarMonthlyWindow, createNettarAnnualWindow, createZarizerOduMonthlyWindow,
                              createZarizerOduAnnualWindow};

// Pension 7.5 %, employer pension 10 %, UIF 1 % each, levy 1 %, no
// provident, UIF limit 12 478.
constexpr SetupRecord kFunds{7.5, 10, 1, 1, 1, 0, 0, 12478};
// The same rates as kFunds, but with both pension rates at 0, so the tests that use it keep only
// UIF and the levy.
constexpr SetupRecord kNoFunds{0, 0, 1, 1, 1, 0, 0, 12478};
// All seven rates are 0, with the UIF limit kept. In the "only a requirement" row the gross is
// therefore the requirement plus tax (120 000 + 17 573.50 = 137 573.50), the total cost equals the
// gross, and UIF is 0.00.
constexpr SetupRecord kNothing{0, 0, 0, 0, 0, 0, 0, 12478};

// The result is null when the input widget is not a QLineEdit. shown() calls this only for keys
// the calculation lists as inputs.
QLineEdit* lineEdit(CalculatorWindow& w, const QString& key) {
    return qobject_cast<QLineEdit*>(w.input(key.toStdString()));
}

// What the field of result or input `key` shows (the R/A deduction shows the
// R/A used).
QString shown(CalculatorWindow& w, const QString& key) {
    // A key is looked up among the calculation's inputs first, so a key that is an input is read
    // from its edit, and any other key from its result field.
    const std::string k = key.toStdString();
    if (w.calculation().findInput(k)) return lineEdit(w, key)->text();
    return w.resultField(k)->text();
}

// A missing label yields a text that names it instead of null, so a failed QCOMPARE prints which
// label was absent rather than crashing.
QString text(const QWidget& w, const char* label) {
    auto* l = w.findChild<QLabel*>(QString::fromLatin1(label));
    return l ? l->text() : QStringLiteral("(no label %1)").arg(QString::fromLatin1(label));
}

// Searches every descendant by object name and returns null when none matches.
QPushButton* button(const QWidget& w, const char* name) { return w.findChild<QPushButton*>(QString::fromLatin1(name)); }

}  // namespace

// Each slot opens fresh windows through ws_ from WindowTestCase and checks ws_->messages for the
// message boxes shown.
class PackageWindowsTest : public test::WindowTestCase {
    Q_OBJECT

private slots:
    void workedExamples_data();
    void workedExamples();
    void copiesIntoTheCostColumn();
    void cappedRaIsCarriedAndShown();
    void raExplanationPanel();
    void panelsOverTheFieldsEndBetweenRows();
    void principalMembersAboveTwo();
    void stoppedCalculationsClearTheResults();
    void impossibleRequirementIsToldAtOnce();
    void setupPanelHoldsAllEightRates();
    void printWritesTheRecordAndOpensTheWindowsReport_data();
    void printWritesTheRecordAndOpensTheWindowsReport();

private:
    // The rates are saved to the settings database under the salary-package fields, and then the
    // window is opened. A failed save only warns, so the test goes on and fails on its figures
    // instead.
    std::unique_ptr<CalculatorWindow> open(Factory create, const SetupRecord& rates) {
        const QString error = SettingsStore(ws_->context.settingsDbPath()).save(rates, SetupFields::SalaryPackage);
        if (!error.isEmpty()) qWarning("%s", qPrintable(error));
        return ws_->open(create);
    }
};

// window indexes kFactories. typed and expected hold key=text pairs. onceOff says whether the
// three once-off widgets are visible after the calculation.
void PackageWindowsTest::workedExamples_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("rates");  // 0 funds, 1 nothing
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("expected");  // key=text as the field shows it
    QTest::addColumn<bool>("onceOff");

    // car_value with no car_cost makes once_off show the car value and the once-off widgets
    // appear. medical_deductions is typed as 400 but shows 0.00 after the calculation.
    QTest::newRow("gross-up month: car, allowance, medical aid, R/A, an expense")
        << 0 << 0
        << QStringList{"age=40",
                       "amount=15000",
                       "car_value=200000",
                       "travel_allowance=2000",
                       "medical_aid=500",
                       "principal_members=1",
                       "additional_beneficiaries=1",
                       "employer_medical_aid=1500",
                       "other_fringe_benefits=300",
                       "medical_deductions=400",
                       "ra_deduction=1000",
                       "other_expense_1_description=Cellphone",
                       "other_expense_1=250"}
        << QStringList{"employee_pension=1 519.12", "employer_pension=2 025.50", "ra_deduction=1 000.00",
                       "uif_employee=124.78",       "uif_employer=124.78",       "skills_levy=255.71",
                       "tax=5 610.64",              "gross_salary=23 004.54",    "total_cost=26 910.53",
                       "once_off=200 000.00",       "medical_deductions=0.00"}
        << true;
    // Runs with kNothing, so the row checks tax alone on a yearly requirement.
    QTest::newRow("gross-up year: only a requirement")
        << 1 << 1 << QStringList{"amount=120000"}
        << QStringList{"tax=17 573.50", "gross_salary=137 573.50", "total_cost=137 573.50", "uif_employee=0.00"}
        << false;
    // ra_deduction is typed as 2000 and shows 739.50, the value used after the cap.
    QTest::newRow("forward month: allowance, fringe benefits, employer medical aid")
        << 2 << 0
        << QStringList{"age=40",
                       "amount=20000",
                       "travel_allowance=3000",
                       "other_fringe_benefits=1000",
                       "employer_medical_aid=1500",
                       "principal_members=1",
                       "medical_aid=400",
                       "ra_deduction=2000"}
        << QStringList{"employee_pension=1 087.50", "ra_deduction=739.50",      "tax=2 706.73",
                       "uif_employee=124.78",       "skills_levy=164.03",       "take_home=13 180.99",
                       "total_cost=21 738.81"}
        << false;
    // A car with a yearly car_cost keeps the once-off widgets hidden, unlike the first row, whose
    // car has no cost.
    QTest::newRow("forward year: a car the company pays for each year")
        << 3 << 0
        << QStringList{"amount=240000",
                       "travel_allowance=36000",
                       "other_fringe_benefits=12000",
                       "employer_medical_aid=18000",
                       "principal_members=1",
                       "medical_aid=4800",
                       "ra_deduction=24000",
                       "car_value=150000",
                       "car_cost=24000"}
        << QStringList{"take_home=146 696.84", "total_cost=285 248.22"} << false;
}

// The window must show 0.00 in total_cost before anything is typed. All typed pairs are then
// entered with one Enter, and no message box may appear.
void PackageWindowsTest::workedExamples() {
    QFETCH(int, window);
    QFETCH(int, rates);
    QFETCH(QStringList, typed);
    auto w = open(kFactories[window], rates == 0 ? kFunds : kNothing);
    QCOMPARE(shown(*w, "total_cost"), QStringLiteral("0.00"));  // opens calculated
    typeAndEnter(*w, typed);
    QFETCH(QStringList, expected);
    // section 0 is the key and section 1 onward is the expected text. The failure message adds
    // what the field actually shows.
    for (const QString& pair : expected)
        QVERIFY2(shown(*w, pair.section(u'=', 0, 0)) == pair.section(u'=', 1),
                 qPrintable(pair + QStringLiteral(" shows ") + shown(*w, pair.section(u'=', 0, 0))));
    QFETCH(bool, onceOff);
    // These object names are used as they stand. All three must be visible exactly when onceOff is
    // true.
    for (const char* part : {"sivbLB1(11)", "numOnceOff", "sivbLB1(5)"})
        QVERIFY2(w->findChild<QWidget*>(QString::fromLatin1(part))->isVisible() == onceOff, part);
    QVERIFY(ws_->messages.shown.isEmpty());
}

// Typing alone, with no Enter, must already fill the read-only cost-column copies.
void PackageWindowsTest::copiesIntoTheCostColumn() {
    auto w = open(createZarizerOduMonthlyWindow, kFunds);
    type(w->numberField("amount"), "20000");
    type(w->numberField("travel_allowance"), "3000");
    type(w->numberField("other_fringe_benefits"), "1000.5");
    // Pairs a copy control's object name with the text it must show.
    struct Copy {
        const char* control;
        const char* shows;
    };
    // A typed 1000.5 shows as "1 000.50": thousands grouped with a space and two decimals.
    for (const Copy& c : {Copy{"numCCNetMonSalReq", "20 000.00"}, Copy{"numCCTravAll", "3 000.00"},
                          Copy{"numCCOTaxFB", "1 000.50"}}) {
        auto* field = w->findChild<NumberField*>(QString::fromLatin1(c.control));
        QVERIFY2(field, c.control);
        QCOMPARE(field->text(), QString::fromLatin1(c.shows));
        QVERIFY2(field->isReadOnly(), c.control);
    }

    // An other expense is copied into its company amount, which the user may
    // overwrite until the expense changes again.
    type(w->numberField("other_expense_2"), "150");
    // Typing the expense alone fills its company amount.
    QCOMPARE(w->numberField("other_expense_2_company")->text(), QStringLiteral("150.00"));
    QCOMPARE(stored(*w, "other_expense_2_company"), 150.0);
    // An overwritten company amount keeps its own value, and the expense stays at 150.
    typeAndEnter(*w, {"other_expense_2_company=200"});
    QCOMPARE(stored(*w, "other_expense_2_company"), 200.0);
    QCOMPARE(stored(*w, "other_expense_2"), 150.0);
    // Changing the expense again replaces the overwritten 200 with the new 160.
    type(w->numberField("other_expense_2"), "160");
    QCOMPARE(stored(*w, "other_expense_2_company"), 160.0);
    QCOMPARE(stored(*w, "other_expense_1_company"), 0.0);  // only its own row

    // The gross-up windows have no copy of the requirement.
    auto grossUp = open(createNettarAnnualWindow, kFunds);
    // The gross-up annual window has no requirement copy but still copies the travel allowance.
    QVERIFY(!grossUp->findChild<QWidget*>(QStringLiteral("numCCNetMonSalReq")));
    type(grossUp->numberField("travel_allowance"), "24000");
    QCOMPARE(grossUp->findChild<NumberField*>(QStringLiteral("numCCTravAll"))->text(), QStringLiteral("24 000.00"));
}

// An R/A deduction capped in one calculation enters the next at its capped
// value, and the field shows it; directive "y" keeps what was entered.
void PackageWindowsTest::cappedRaIsCarriedAndShown() {
    auto w = open(createNettarMonthlyWindow, kNoFunds);
    typeAndEnter(*w, {"amount=20000", "ra_deduction=10000"});
    QCOMPARE(shown(*w, "ra_deduction"), QStringLiteral("3 606.30"));  // 15 % of the cash salary of 24 042
    // The stored input itself is replaced by the capped value, not only its display.
    QCOMPARE(stored(*w, "ra_deduction"), 3606.3);
    QCOMPARE(shown(*w, "gross_salary"), QStringLiteral("24 041.32"));
    // Pressing Return again with nothing changed recalculates from the carried 3 606.30, and the
    // gross stays 24 041.32.
    QTest::keyClick(w->numberField("amount"), Qt::Key_Return);
    QCOMPARE(shown(*w, "ra_deduction"), QStringLiteral("3 606.30"));
    QCOMPARE(shown(*w, "gross_salary"), QStringLiteral("24 041.32"));

    // Option3(0) is the "y" button and Option3(1) the "n" button.
    auto* yes = w->findChild<QRadioButton*>(QStringLiteral("Option3(0)"));
    auto* no = w->findChild<QRadioButton*>(QStringLiteral("Option3(1)"));
    QVERIFY(no->isChecked() && !yes->isChecked());  // "n" at start
    // With "y" the 10 000 typed is kept uncapped, and the gross becomes 21 630.86 instead of 24
    // 041.32.
    yes->click();
    typeAndEnter(*w, {"ra_deduction=10000"});
    QCOMPARE(shown(*w, "ra_deduction"), QStringLiteral("10 000.00"));
    QCOMPARE(shown(*w, "gross_salary"), QStringLiteral("21 630.86"));
}

// Frame4 is the R/A explanation panel. It starts hidden and opens with cmdRAExpl.
void PackageWindowsTest::raExplanationPanel() {
    auto w = open(createNettarMonthlyWindow, kNoFunds);
    auto* panel = w->findChild<QGroupBox*>(QStringLiteral("Frame4"));
    QVERIFY(panel && !panel->isVisible());
    button(*w, "cmdRAExpl")->click();
    QVERIFY(panel->isVisible());
    // Before a calculation that reaches the R/A rule, all four figures are 0.
    QCOMPARE(text(*panel, "Label2(4)"), QStringLiteral("ie: R 3 500 - R0.00 = R0.00"));
    QCOMPARE(text(*panel, "Label2(5)"), QStringLiteral("ie: R 0.00 X 15% = R0.00"));
    // No command is disabled while it is open; a calculation updates its lines.
    for (const char* b : {"cmdOk", "cmdCalculate", "cmdSettings", "cmdPrint", "cmdRAExpl"})
        QVERIFY2(button(*w, b)->isEnabled(), b);
    // With kNoFunds limit A is R 3 500 - R0.00 = R3 500.00. Limit B is 12 × 24 042 = 288 504.00,
    // and 15 % of that is 43 275.60, which divided by 12 gives the 3 606.30 cap seen above.
    typeAndEnter(*w, {"amount=20000", "ra_deduction=10000"});
    QCOMPARE(text(*panel, "Label2(4)"), QStringLiteral("ie: R 3 500 - R0.00 = R3 500.00"));
    QCOMPARE(text(*panel, "Label2(5)"), QStringLiteral("ie: R 288 504.00 X 15% = R43 275.60"));
    button(*panel, "cmdRAOK")->click();
    QVERIFY(!panel->isVisible());

    // An annual window with a pension above R 3 500 a year: limit A is negative.
    auto annual = open(createZarizerOduAnnualWindow, {10, 0, 0, 0, 0, 0, 0, 12478});
    typeAndEnter(*annual, {"amount=40000"});
    button(*annual, "cmdRAExpl")->click();
    QCOMPARE(text(*annual, "Label2(4)"), QStringLiteral("ie: R 3 500 - R4 000.00 = - R500.00"));
    // The Setup panel takes its place.
    button(*annual, "cmdSettings")->click();
    QVERIFY(annual->setupPanel()->isVisible());
    QVERIFY(!annual->findChild<QGroupBox*>(QStringLiteral("Frame4"))->isVisible());
}

// A panel opened over the fields covers whole rows: its edge never runs
// through a field or a caption.
void PackageWindowsTest::panelsOverTheFieldsEndBetweenRows() {
    auto w = open(createNettarMonthlyWindow, kNoFunds);
    auto* raPanel = w->findChild<QGroupBox*>(QStringLiteral("Frame4"));
    // Each entry names a panel, for the failure message, and opens it. Setup is opened by calling
    // Settings() directly instead of clicking its button.
    const std::pair<const char*, std::function<void()>> panels[] = {
        {"R/A Explained", [&] { button(*w, "cmdRAExpl")->click(); }},
        {"Setup", [&] { w->Settings(); }},
    };
    for (const auto& [name, openIt] : panels) {
        openIt();
        // Whether Frame4 is visible tells which of the two panels just opened.
        QWidget* panel = raPanel->isVisible() ? raPanel : w->setupPanel();
        QVERIFY2(panel->isVisible(), name);
        const QRect over = panel->geometry();
        auto* grid = qobject_cast<QGridLayout*>(w->findChild<QWidget*>(QStringLiteral("fields"))->layout());
        for (int i = 0; i < grid->count(); ++i) {
            QWidget* item = grid->itemAt(i)->widget();
            if (!item || !item->isVisible()) continue;
            // Maps each field's origin into window coordinates to compare it with the panel's
            // rectangle.
            const QRect at(item->mapTo(w.get(), QPoint(0, 0)), item->size());
            // Passes when the item is wholly outside or wholly inside the panel. The failure text
            // gives both rectangles as x,y widthxheight.
            QVERIFY2(!over.intersects(at) || over.contains(at),
                     qPrintable(QStringLiteral("%1 cuts through %2").arg(name, item->objectName()) + QStringLiteral(" %1,%2 %3x%4 / %5,%6 %7x%8").arg(over.x()).arg(over.y()).arg(over.width()).arg(over.height()).arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())));
        }
        // Closes the R/A panel so the Setup panel can open next. Setup stays open at the end.
        if (panel == raPanel) button(*raPanel, "cmdRAOK")->click();
    }
}

void PackageWindowsTest::principalMembersAboveTwo() {
    auto w = open(createNettarMonthlyWindow, kFunds);
    // The field takes 0 to 2; a 3 typed is answered with the package's message.
    typeAndEnter(*w, {"principal_members=1"});
    // The 3 is refused at entry: one message appears, and the stored value stays at the 1 typed
    // before.
    typeAndEnter(*w, {"principal_members=3"});
    QCOMPARE(ws_->messages.shown.size(), 1);
    QCOMPARE(ws_->messages.last()->text,
             QStringLiteral("Only a maximum of 2 are allowed i.e. Principal member & first beneficiary"));
    QCOMPARE(ws_->messages.last()->icon, Message::Icon::None);
    QCOMPARE(stored(*w, "principal_members"), 1.0);

    // A count above 2 that reaches Calculate is told and calculated as 2.
    ws_->messages.clear();
    // Writing 5 straight into the calculation skips the field's own check, so the check made
    // during Calculate is what gets tested.
    w->calculation().setNumber(w->calculation().inputIndex("principal_members"), 5);
    typeAndEnter(*w, {"amount=15000", "employer_medical_aid=2000"});
    QCOMPARE(ws_->messages.shown.size(), 1);
    QCOMPARE(ws_->messages.last()->icon, Message::Icon::None);
    // After the calculation the field shows the 2 it was calculated with.
    QCOMPARE(w->numberField("principal_members")->text(), QStringLiteral("2"));
    QCOMPARE(w->calculation().result(w->calculation().resultIndex("tax_free_medical")), 1140.0);
}

// A calculation that stops early shows no figure of the one before it.
void PackageWindowsTest::stoppedCalculationsClearTheResults() {
    auto w = open(createNettarMonthlyWindow, kNoFunds);
    // These inputs calculate without a stop, giving a non-zero gross and a visible once_off.
    typeAndEnter(*w, {"amount=5000", "car_value=100000", "travel_allowance=3000", "other_fringe_benefits=1000",
                      "other_expense_3=1000"});
    QCOMPARE(shown(*w, "gross_salary") == QStringLiteral("0.00"), false);
    QVERIFY(w->resultField("once_off")->isVisible());

    // Raising expense 3 by one cent over the accepted 1000 turns the same inputs into the stop
    // with its message.
    typeAndEnter(*w, {"other_expense_3=1000.01"});
    QCOMPARE(ws_->messages.shown.size(), 1);
    QCOMPARE(ws_->messages.last()->text, QStringLiteral("Fringe benefits more than salary required!"));
    QCOMPARE(ws_->messages.last()->icon, Message::Icon::None);
    for (const char* key : {"gross_salary", "total_cost", "tax", "uif_employee", "skills_levy"})
        QVERIFY2(shown(*w, key) == QStringLiteral("0.00"), key);
    QVERIFY(!w->resultField("once_off")->isVisible());
    // A stop clears every listed result and hides once_off, but leaves the inputs as typed.
    QCOMPARE(stored(*w, "other_expense_3"), 1000.01);  // what was typed stays

    // An amount of 0 stops without a message.
    ws_->messages.clear();
    // The expense is reset first so that the amount of 0 is the only reason to stop.
    typeAndEnter(*w, {"other_expense_3=0", "amount=0"});
    QVERIFY(ws_->messages.shown.isEmpty());
    QCOMPARE(shown(*w, "gross_salary"), QStringLiteral("0.00"));
}

void PackageWindowsTest::impossibleRequirementIsToldAtOnce() {
    // Every rand of salary goes to the pension and provident funds.
    auto w = open(createNettarAnnualWindow, {60, 0, 1, 1, 1, 40, 0, 12478});
    typeAndEnter(*w, {"amount=1000"});
    QCOMPARE(ws_->messages.shown.size(), 1);
    QCOMPARE(ws_->messages.last()->text, QString::fromStdString(unreachableMessage()));
    QCOMPARE(ws_->messages.last()->icon, Message::Icon::None);
    QCOMPARE(shown(*w, "gross_salary"), QStringLiteral("0.00"));
    // After the message, focus goes back to the amount field.
    QCOMPARE(QApplication::focusWidget(), w->input("amount"));
}

void PackageWindowsTest::setupPanelHoldsAllEightRates() {
    auto w = open(createZarizerOduMonthlyWindow, kNothing);
    typeAndEnter(*w, {"amount=10000"});
    QCOMPARE(shown(*w, "employee_pension"), QStringLiteral("0.00"));

    button(*w, "cmdSettings")->click();
    SetupPanel* panel = w->setupPanel();
    QVERIFY(panel->isVisible());
    // While Setup is open, every command button is disabled, print and R/A included.
    for (const char* b : {"cmdOk", "cmdCalculate", "cmdSettings", "cmdPrint", "cmdRAExpl"})
        QVERIFY2(!button(*w, b)->isEnabled(), b);
    // The eight Setup fields in the order SetupRecord's values are written in this file.
    for (const char* f : {"numPenContPerc", "numPenPercentage", "numEmpEUIF", "numEmpRUIF", "numSkillPercent",
                          "numProvContPerc", "numCCProvContPerc", "numUIFLimit"})
        QVERIFY2(panel->field(QString::fromLatin1(f)), f);
    type(panel->field("numPenContPerc"), "7.5");
    type(panel->field("numCCProvContPerc"), "5");
    // OK closes the panel and recalculates: 7.5 % of 10 000 is 750.00, and 5 % is 500.00.
    panel->okButton()->click();

    QVERIFY(!panel->isVisible());
    QVERIFY(button(*w, "cmdRAExpl")->isEnabled());
    QCOMPARE(shown(*w, "employee_pension"), QStringLiteral("750.00"));  // recalculated with the new rates
    QCOMPARE(shown(*w, "employer_provident"), QStringLiteral("500.00"));
    // Reading the settings database back shows that OK also saved both new rates.
    const SettingsStore::LoadResult saved = SettingsStore(ws_->context.settingsDbPath()).load();
    QCOMPARE(saved.record.PensionCont, 7.5);
    QCOMPARE(saved.record.EmployerProvCont, 5.0);
}

// monAnn is the MonAnn text expected in the print record, and title is the top-level report
// window's title, built with the same tail for all four windows.
void PackageWindowsTest::printWritesTheRecordAndOpensTheWindowsReport_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("monAnn");
    QTest::addColumn<QString>("title");
    const QString tail = QStringLiteral(" - To export printout click on the suitcase button or goto Calvex Help");
    QTest::newRow("frmNettarMon") << 0 << "Nettar Salary Package Calculation : Monthly"
                                  << QStringLiteral("Nettar2009 Monthly") + tail;
    QTest::newRow("frmNettarAnn") << 1 << "Nettar Salary Package Calculation : Annual"
                                  << QStringLiteral("Nettar2009 Annual") + tail;
    QTest::newRow("frmZOzaMon (RaderEri.rpt)") << 2 << "ZarizerOdu Salary Package Calculation : Monthly"
                                               << QStringLiteral("ZarizerOdu2009 Monthly") + tail;
    QTest::newRow("frmZOzaAnn (Radereri.rpt)") << 3 << "ZarizerOdu Salary Package Calculation : Annual"
                                               << QStringLiteral("ZarizerOdu2009 Annual") + tail;
}

void PackageWindowsTest::printWritesTheRecordAndOpensTheWindowsReport() {
    QFETCH(int, window);
    auto w = open(kFactories[window], kFunds);
    type(w->numberField("amount"), "15000");
    type(w->numberField("car_value"), "200000");
    type(w->textField("other_expense_2_description"), "Parking");
    type(w->numberField("other_expense_2"), "250");

    // cmdPrint is left out of the check below, while the other four command buttons must be
    // disabled with the print panel open.
    button(*w, "cmdPrint")->click();  // calculates first
    PrintPanel* panel = w->printPanel();
    QVERIFY(panel->isVisible());
    for (const char* b : {"cmdOk", "cmdCalculate", "cmdSettings", "cmdRAExpl"})
        QVERIFY2(!button(*w, b)->isEnabled(), b);
    // The name is typed with markup to show that it is stored exactly as typed.
    type(panel->nameField(), "<b>Thandi</b>");
    panel->viewButton()->click();

    // On failure, the text of the first message shown is printed.
    QVERIFY2(ws_->messages.shown.isEmpty(), qPrintable(ws_->messages.shown.value(0).text));
    QVERIFY(!panel->isVisible());
    QVERIFY(button(*w, "cmdRAExpl")->isEnabled());
    // Reads the record that View wrote under the name SalPackage.
    const auto read = ReadPrintRecord(ws_->context, QStringLiteral("SalPackage"));
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QTEST(stored(read.record, "MonAnn").toString(), "monAnn");
    QCOMPARE(stored(read.record, "TPName").toString(), QStringLiteral("<b>Thandi</b>"));
    QCOMPARE(stored(read.record, "NetMonSal").toDouble(), 15000.0);
    // The record's gross is compared with the value of the window's own numGrossSal field.
    const double gross = w->findChild<NumberField*>(QStringLiteral("numGrossSal"))->value();
    QCOMPARE(stored(read.record, "GSal").toDouble(), gross);
    QCOMPARE(stored(read.record, "ODedTxt1").toString(), QStringLiteral("Parking"));
    QCOMPARE(stored(read.record, "ODedNumCC1").toDouble(), 250.0);  // the copy
    // The car value appears in the record without grouping or decimals.
    QCOMPARE(stored(read.record, "PlusCompCar1").toString(),
             QStringLiteral("(plus a 'once-off' cost of R 200000"));
    QFETCH(QString, title);
    QVERIFY2(topLevelTitled(title), qPrintable(title));

    // The report file names of the two forward windows differ in one letter's
    // case; both find the one shipped layout, which shows the record.
    const QString reportFile = QString::fromUtf8(w->calculation().report().reportFile);
    const Layout layout = findLayout(ws_->context.dataDir(), reportFile);
    QCOMPARE(layout.error, QString());
    QCOMPARE(layout.source,
             window < 2 ? QStringLiteral(":/reports/Nettar.html") : QStringLiteral(":/reports/RaderEri.html"));
    const PreparedReport report = prepareReport(ws_->context, reportFile);
    QCOMPARE(report.error, QString());
    // The prepared HTML must contain the record's MonAnn text, the expense text, the gross
    // formatted to two decimals, and the car line, which in the report continues past the record's
    // text.
    for (const QString& shows : {QString(stored(read.record, "MonAnn").toString()), QStringLiteral("Parking"),
                                 QString::fromStdString(formatNumber(gross, 2)),
                                 QStringLiteral("(plus a 'once-off' cost of R 200000 for the company car")})
        QVERIFY2(report.html.contains(shows), qPrintable(shows));
}

// QTEST_MAIN creates the application and runs every private slot. The .moc include is needed
// because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(PackageWindowsTest)
#include "test_packagewindows.moc"
