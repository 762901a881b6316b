// The travel allowance and car comparison windows driven as a user would,
// inside the main window: type, press Enter or Calculate, read the fields;
// the modes and their panels, the single-payment message, Escape, inputs kept
// across a reopening and cleared by "&Initialise All", recalculation on
// activation, and a print to the report window.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "benefits/vehiclewindows.h"
#include "tests/common/windowtest.h"
#include "tests/common/workspace.h"
#include "shell/calculatorwindow.h"
#include "shell/fields.h"
#include "shell/mainwindow.h"
#include "shell/messages.h"
#include "shell/printpanel.h"
#include "shell/reportengine.h"
#include "shell/reportwindow.h"
#include "storage/appcontext.h"

using namespace nettar;
using namespace nettar::test;

namespace {

// Returns the text of the named QLineEdit child, or a "(no name)" string when no such child
// exists, so a missing control fails the comparison with a readable value instead of dereferencing
// null.
QString shown(QWidget* w, const char* control) {
    auto* field = w->findChild<QLineEdit*>(control);
    return field ? field->text() : QStringLiteral("(no %1)").arg(control);
}

// Reads the value the calculation holds for an input key, which is not always what the field on
// screen shows; the Escape and single-payment tests compare both.
double stored(CalculatorWindow* w, const char* key) {
    return w->calculation().number(w->calculation().inputIndex(key));
}

// Returns the first field of that name as text: strings as they are, doubles with up to 12
// significant digits and anything else as the int16 alternative. With this format, 20965.0 prints
// as "20965", so expected values carry no decimal part; a field not in the record gives
// "(absent)".
QString printed(const PrintRecord& record, const char* field) {
    for (const auto& [name, value] : record) {
        if (name != field) continue;
        if (auto s = std::get_if<std::string>(&value)) return QString::fromStdString(*s);
        if (auto d = std::get_if<double>(&value)) return QString::number(*d, 'g', 12);
        return QString::number(std::get<std::int16_t>(value));
    }
    return QStringLiteral("(absent)");
}

// Searches every top-level widget for a visible ReportWindow whose title matches exactly,
// returning null when none does, so callers can QVERIFY the result.
ReportWindow* reportTitled(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<ReportWindow*>(w); r && r->isVisible() && r->windowTitle() == title) return r;
    return nullptr;
}

}  // namespace

// Each slot runs against a fresh workspace and main window built by init and torn down by cleanup,
// so shared state such as car slots and include flags never carries from one slot to the next.
class VehicleWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void deemedClaimAsTyped();
    void modesEnableTheirFieldsAndShowTheirPanel();
    void singlePaymentRefusesTheSecondAmount();
    void escapePutsBackTheEntryValue();
    void tabFromTheCarReachesTheRecordsChoiceInBothModes();
    void anEndBeforeTheStartIsRefused();
    void inputsOutliveTheWindowUntilInitialiseAll();
    void travelAllowancePrintsTheLayoutOfItsMode();
    void comparisonExamples();
    void comparisonCalculatesOnEveryActivation();
    void comparisonPrint();

private:
    // Opens the form through the main window and casts it to a CalculatorWindow; a failed open or
    // cast logs a warning and returns null.
    CalculatorWindow* open(const char* formName) {
        auto* w = qobject_cast<CalculatorWindow*>(main_->openWindow(formName));
        if (!w) qWarning("window %s not opened", formName);
        return w;
    }
    // The form names are the keys registered in the window table that init builds.
    CalculatorWindow* travelAllowance() { return open("frmCarAll1"); }
    CalculatorWindow* comparison() { return open("frmCarComparison"); }

    // Declared before main_ so it is destroyed after it, because the main window is built on the
    // workspace's context.
    std::unique_ptr<test::Workspace> ws_;
    std::unique_ptr<MainWindow> main_;
};

// The about preference is saved into the workspace directory before start-up. The table registers
// both windows under one menu, each with a factory built on the context. The clock is fixed at
// 10:01 so any time shown is the same on every run. The wait for activation lets the key and focus
// tests that follow find an active window.
void VehicleWindowsTest::init() {
    ws_ = std::make_unique<test::Workspace>();
    AboutPreference about(QDir(ws_->dir.path()).filePath(AboutPreference::fileName()));
    about.setViewAbout(false);
    QVERIFY(about.save());
    WindowTable table;
    table.menus = {{QStringLiteral("mnuCarCalcs"), QStringLiteral("&Car Calculations")}};
    table.kinds = {
        {"frmCarAll1", "Travel Allowance", "mnuCarCalcs", "mnuCarAll1", "Car Allowance", true, "travel-allowance",
         [](AppContext& c) -> CalculatorForm* { return createTravelAllowanceWindow(c, nullptr); }},
        {"frmCarComparison", "Car Comparison", "mnuCarCalcs", "mnuCarComparison", "Car Comparison", true,
         "car-comparison", [](AppContext& c) -> CalculatorForm* { return createCarComparisonWindow(c, nullptr); }},
    };
    main_ = std::make_unique<MainWindow>(ws_->context, table);
    main_->setClock([] { return QTime(10, 1); });
    main_->startUp();
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
}

// Report windows are top-level, so they can outlive the main window; they are deleted first so
// that reportTitled in the next slot cannot find one left over from this one.
void VehicleWindowsTest::cleanup() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ReportWindow*>(w)) delete w;
    main_.reset();
    ws_.reset();
}

// Option3 is the no-records mode, and it is the one checked on opening.
void VehicleWindowsTest::deemedClaimAsTyped() {
    CalculatorWindow* w = travelAllowance();
    QVERIFY(w->findChild<QRadioButton*>("Option3")->isChecked());
    QCOMPARE(shown(w, "silgEdit12"), QStringLiteral("365"));  // the full tax year
    typeAndEnter(*w, {"vehicle_value=150000", "close_km=45000", "open_km=20000"});

    // fixed cost / distance x days / 365, the rates and the claim
    const std::pair<const char*, const char*> panel[] = {
        {"sidbEdit3(0)", "7 000"},  {"sidbEdit3(1)", "18 000"}, {"sidbEdit3(2)", "25 000"},
        {"sidbEdit3(3)", "50 749"}, {"sidbEdit3(4)", "25 000"}, {"silgEdit13(4)", "365"},
        {"silgEdit13(6)", "365"},   {"sidbEdit1(0)", "202.9"},  {"sidbEdit1(1)", "68.6"},
        {"sidbEdit1(2)", "28.0"},   {"sidbEdit1(3)", "299.5"},  {"sidbEdit1(4)", "20 965"},
    };
    // Each figure can be traced: 45 000 − 20 000 gives 25 000 km, split as 7 000 business and 18
    // 000 private. The rates 202.9 + 68.6 + 28.0 give 299.5 c/km, and 7 000 × 299.5 / 100 gives
    // the 20 965 claim.
    for (const auto& [control, text] : panel) QCOMPARE(shown(w, control), QString::fromUtf8(text));
    // After the last Enter the focus has moved on to OK.
    QCOMPARE(QApplication::focusWidget(), w->findChild<QPushButton*>("cmdOk"));

    // A check box recalculates at once.
    w->findChild<QCheckBox*>("Check1")->click();
    // Clicking the box writes the flag straight into the shared state. Without fuel, 299.5 − 68.6
    // gives 230.9 c/km, and 7 000 × 2.309 gives 16 163.
    QCOMPARE(ws_->context.state.IncludeFuel, std::int16_t(0));
    QCOMPARE(shown(w, "sidbEdit1(1)"), QStringLiteral("0.0"));
    QCOMPARE(shown(w, "sidbEdit1(3)"), QStringLiteral("230.9"));
    QCOMPARE(shown(w, "sidbEdit1(4)"), QStringLiteral("16 163"));

    // Without a vehicle value the deemed-cost panel shows zeros.
    typeAndEnter(*w, {"vehicle_value=0"});
    QCOMPARE(shown(w, "sidbEdit1(4)"), QStringLiteral("0"));
    QCOMPARE(shown(w, "sidbEdit3(0)"), QStringLiteral("0"));
    // A value of 0 only blanks the figures; it raises no message.
    QVERIFY(ws_->messages.shown.isEmpty());
}

// Checks which fields each mode enables and which result panel it shows, and that a switch between
// modes recalculates nothing.
void VehicleWindowsTest::modesEnableTheirFieldsAndShowTheirPanel() {
    CalculatorWindow* w = travelAllowance();
    const auto noPanel = w->findChild<QWidget*>("fraNoRecords");
    const auto yesPanel = w->findChild<QWidget*>("fraRecordsKeptResults");
    // Applies the checks for one mode: the six cost inputs and their lbl_ captions follow the
    // records choice, while the distance, value, allowance and date inputs stay enabled in both
    // modes.
    const auto state = [&](bool kept) {
        QCOMPARE(noPanel->isVisible(), !kept);
        QCOMPARE(yesPanel->isVisible(), kept);
        QVERIFY((kept ? yesPanel : noPanel)->isEnabled());  // results are never greyed with the fields
        QCOMPARE(w->findChild<QLabel*>("lblIfKept")->isVisible(), !kept);
        // the dates set the period in both modes, so both show it
        QVERIFY(w->findChild<QWidget*>("silgEdit12")->isVisible());
        QVERIFY(w->findChild<QLabel*>("lblPeriod")->isEnabled());
        for (const char* key : {"fuel_oil", "repairs_maintenance", "insurance_licence", "other_expenses",
                                "wear_and_tear", "lease_payments"}) {
            QCOMPARE(w->input(key)->isEnabled(), kept);
            // Each caption is found by adding "lbl_" to the control name that the calculation's
            // input table gives for the key.
            const QString control = QString::fromUtf8(w->calculation().inputs()[w->calculation().inputIndex(key)].control);
            QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lbl_") + control)->isEnabled(), kept);
        }
        for (const char* key : {"vehicle_value", "allowance", "close_km", "open_km", "business_km", "start_date",
                                "end_date"})
            QVERIFY2(w->input(key)->isEnabled(), key);
    };
    state(false);
    typeAndEnter(*w, {"vehicle_value=150000", "close_km=45000", "open_km=20000"});

    w->findChild<QRadioButton*>("Option4")->click();
    // The records choice is stored in car slot 1 of the shared state.
    QCOMPARE(ws_->context.state.CarRecords[1].recordsKept, std::int16_t(1));
    state(true);
    // A switch calculates nothing and shows no figure of the other mode.
    QCOMPARE(shown(w, "sidbEdit2(6)"), QStringLiteral("0"));
    QCOMPARE(shown(w, "sidbEdit2(0)"), QStringLiteral("0"));

    typeAndEnter(*w, {"fuel_oil=38000", "business_km=15000"});
    // Private use is 38 000 × 10 000 private km / 25 000 total, giving 15 200. The claim is 38 000
    // − 15 200, giving 22 800.
    QCOMPARE(shown(w, "sidbEdit2(0)"), QStringLiteral("15 000"));
    QCOMPARE(shown(w, "sidbEdit2(3)"), QStringLiteral("38 000"));
    QCOMPARE(shown(w, "sidbEdit2(4)"), QStringLiteral("15 200"));
    QCOMPARE(shown(w, "sidbEdit2(5)"), QStringLiteral("22 800"));
    QCOMPARE(shown(w, "sidbEdit2(6)"), QStringLiteral("22 800"));

    w->findChild<QRadioButton*>("Option3")->click();
    state(false);
    // Back in No mode the choice writes 0 to slot 1 again. Although 20 965 was shown before the
    // switch, the deemed panel now reads zero.
    QCOMPARE(ws_->context.state.CarRecords[1].recordsKept, std::int16_t(0));
    // the actual-cost claim does not stand under the deemed captions
    QCOMPARE(shown(w, "sidbEdit1(4)"), QStringLiteral("0"));
    for (const char* rate : {"sidbEdit1(0)", "sidbEdit1(1)", "sidbEdit1(2)", "sidbEdit1(3)"})
        QCOMPARE(shown(w, rate), QStringLiteral("0.0"));
}

void VehicleWindowsTest::singlePaymentRefusesTheSecondAmount() {
    // The first amount entered and the second one that must be refused; both orders are run.
    struct Case {
        const char* first;
        const char* second;
    };
    for (const Case c : {Case{"lease_payments", "wear_and_tear"}, Case{"wear_and_tear", "lease_payments"}}) {
        CalculatorWindow* w = travelAllowance();
        w->findChild<QRadioButton*>("Option4")->click();
        // Option4 enables both cost fields, so the second amount is typed into an enabled field
        // and the refusal comes from the rule, not from a disabled input.
        type(w->numberField(c.first), "3000");
        type(w->numberField(c.second), "5000");
        // Exactly one message, with a Stop icon. The second amount is not stored, the first is
        // kept, and the focus stays in the refused field.
        QCOMPARE(ws_->messages.shown.size(), 1);
        QCOMPARE(ws_->messages.last()->title, QStringLiteral("Single Payment"));
        QCOMPARE(ws_->messages.last()->text,
                 QStringLiteral("Only one amount for either Wear & Tear or Lease payments will be accepted"));
        QCOMPARE(ws_->messages.last()->icon, Message::Icon::Stop);
        QCOMPARE(stored(w, c.second), 0.0);
        QCOMPARE(stored(w, c.first), 3000.0);
        QCOMPARE(QApplication::focusWidget(), w->input(c.second));
        QTest::keyClick(w->numberField(c.second), Qt::Key_Tab);
        QCOMPARE(w->numberField(c.second)->text(), QStringLiteral("0"));
        // Cleared for the next round.
        type(w->numberField(c.first), "0");
        w->closeWindow();
        ws_->messages.clear();
    }
}

void VehicleWindowsTest::escapePutsBackTheEntryValue() {
    CalculatorWindow* w = travelAllowance();
    type(w->textField("description"), "Golf");
    type(w->numberField("allowance"), "60000");
    // Tab commits 60 000, which becomes the value that Escape restores.
    QTest::keyClick(w->numberField("allowance"), Qt::Key_Tab);

    type(w->numberField("allowance"), "70000");
    // Typing alone already stores the new amount; Escape must take back both the model value and
    // the shown text.
    QCOMPARE(stored(w, "allowance"), 70000.0);
    QTest::keyClick(w->numberField("allowance"), Qt::Key_Escape);
    QCOMPARE(w->numberField("allowance")->text(), QStringLiteral("60 000"));
    QCOMPARE(stored(w, "allowance"), 60000.0);
    QCOMPARE(QApplication::focusWidget(), w->input("allowance"));

    type(w->textField("description"), "Polo");
    QTest::keyClick(w->textField("description"), Qt::Key_Escape);
    // Escape in the text field also restores the committed description, "Golf", in the shared
    // state.
    QCOMPARE(ws_->context.state.CarDescription, std::string("Golf"));
}

// The No/Yes choice stands under "Car :"; Tab reaches it there, not after
// "&OK", and never stops in the field that only holds the focus for Escape.
void VehicleWindowsTest::tabFromTheCarReachesTheRecordsChoiceInBothModes() {
    CalculatorWindow* w = travelAllowance();
    QVERIFY(w);
    // Text2 is the field that holds the focus only for Escape; the checks below make sure neither
    // Tab nor a mouse click ever leaves the focus there.
    auto* sink = w->findChild<QLineEdit*>("Text2");
    QVERIFY(sink);
    for (const char* option : {"Option3", "Option4"}) {
        // Tab stops at the pair; the arrow keys choose within it.
        auto* chosen = w->findChild<QRadioButton*>(option);
        chosen->click();
        w->textField("description")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The first Tab after the description lands inside the group that holds the chosen option,
        // in both modes.
        QVERIFY(chosen->parentWidget()->isAncestorOf(QApplication::focusWidget()));
        // Thirty Tabs go round the window's tab chain and each stop is checked against the sink.
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != sink);
        }
        QTest::mouseClick(sink, Qt::LeftButton);
        QVERIFY(QApplication::focusWidget() != sink);
    }
}

void VehicleWindowsTest::anEndBeforeTheStartIsRefused() {
    CalculatorWindow* w = travelAllowance();
    // From 01/06/2008 to 28/02/2009 is 30 + 31 + 31 + 30 + 31 + 30 + 31 + 31 + 28 days, which
    // gives 273.
    typeAndEnter(*w, {"start_date=01/06/2008"});
    QCOMPARE(shown(w, "silgEdit12"), QStringLiteral("273"));
    typeAndEnter(*w, {"end_date=31/05/2008"});
    QCOMPARE(ws_->messages.shown.size(), 1);
    QCOMPARE(ws_->messages.last()->title, QStringLiteral("Incorrect Date"));
    // The allowed range starts at the start date entered, not at the start of the tax year.
    QCOMPARE(ws_->messages.last()->text, QStringLiteral("The date entered is not correct please enter a date between "
                                                     "01/06/2008 and 28/02/2009"));
    // The refused end date is put back to the end of the tax year, and the focus returns to that
    // field.
    QCOMPARE(w->dateField("end_date")->text(), QStringLiteral("28/02/2009"));
    QCOMPARE(QApplication::focusWidget(), w->input("end_date"));
}

// The inputs live in the shared state: back on reopening (the dates excepted,
// which start at the full tax year on every opening), cleared by "&Initialise
// All". Closing the window calculates once more.
void VehicleWindowsTest::inputsOutliveTheWindowUntilInitialiseAll() {
    CalculatorWindow* w = travelAllowance();
    type(w->textField("description"), "Golf");
    type(w->numberField("vehicle_value"), "150000");
    type(w->dateField("end_date"), "31/08/2008");  // no Enter: the closing calculates
    QTest::keyClick(w->dateField("end_date"), Qt::Key_Tab);
    main_->subWindow("frmCarAll1")->close();
    // From 01/03/2008 to 31/08/2008 is 31 + 30 + 31 + 30 + 31 + 31 days, which gives 184. It
    // reaches slot 1 only through the calculation run on closing.
    QCOMPARE(ws_->context.state.CarRecords[1].periodDays, 184.0);

    w = travelAllowance();
    QCOMPARE(w->textField("description")->text(), QStringLiteral("Golf"));
    QCOMPARE(w->numberField("vehicle_value")->text(), QStringLiteral("150 000"));
    // The end date starts at the end of the tax year again, so the period is back to 365.
    QCOMPARE(w->dateField("end_date")->text(), QStringLiteral("28/02/2009"));
    QCOMPARE(shown(w, "silgEdit12"), QStringLiteral("365"));

    CalculatorWindow* c = comparison();
    type(c->numberField("income"), "200000");
    main_->initialiseAll();
    // Initialise All closes both calculator windows.
    QVERIFY(!main_->findWindow("frmCarAll1") && !main_->findWindow("frmCarComparison"));

    w = travelAllowance();
    QCOMPARE(w->textField("description")->text(), QString());
    QCOMPARE(w->numberField("vehicle_value")->text(), QStringLiteral("0"));
    // Check1 is checked again because the include-fuel flag is reset to 1.
    QVERIFY(w->findChild<QCheckBox*>("Check1")->isChecked());
    // The comparison's income is cleared too, although that window was closed before it was ever
    // calculated.
    QCOMPARE(comparison()->numberField("income")->text(), QStringLiteral("0"));
}

// Print calculates first, writes the record of the mode and opens that mode's
// layout; a record never holds the other mode's figures.
void VehicleWindowsTest::travelAllowancePrintsTheLayoutOfItsMode() {
    const QString title =
        QStringLiteral("Car Allowance - To export printout click on the suitcase button or goto Calvex Help");
    CalculatorWindow* w = travelAllowance();
    type(w->numberField("vehicle_value"), "150000");
    type(w->numberField("close_km"), "45000");
    type(w->numberField("open_km"), "20000");  // no Enter
    w->findChild<QPushButton*>("cmdPrint")->click();
    // Print calculated the claim first, even though Enter was never pressed.
    QCOMPARE(shown(w, "sidbEdit1(4)"), QStringLiteral("20 965"));
    QVERIFY(w->printPanel()->isVisible());
    // Text3 is the print panel's name field in this window; the comparison uses Text2.
    QCOMPARE(w->printPanel()->nameField()->objectName(), QStringLiteral("Text3"));
    type(w->printPanel()->nameField(), "Thandi");
    w->printPanel()->viewButton()->click();
    QVERIFY(ws_->messages.shown.isEmpty());

    auto record = ReadPrintRecord(ws_->context, "traveldeduction");
    QVERIFY2(record.error.isEmpty(), qPrintable(record.error));
    QCOMPARE(printed(record.record, "TPName"), QStringLiteral("Thandi"));
    // "tadeduction" is a double, printed with up to 12 significant digits, so 20 965.0 reads
    // "20965". "mta03" is the vehicle value.
    QCOMPARE(printed(record.record, "tadeduction"), QStringLiteral("20965"));
    QCOMPARE(printed(record.record, "mta03"), QStringLiteral("150000"));
    QCOMPARE(printed(record.record, "DateEnd"), QStringLiteral("28/02/2009"));
    ReportWindow* report = reportTitled(title);
    QVERIFY(report);
    QVERIFY(report->html().contains(QStringLiteral("cents/km")));
    // The first report is deleted so that the lookup by the same title below can only find the
    // report from the second print.
    delete report;

    w->findChild<QRadioButton*>("Option4")->click();
    type(w->numberField("fuel_oil"), "38000");
    w->findChild<QPushButton*>("cmdPrint")->click();
    w->printPanel()->viewButton()->click();
    record = ReadPrintRecord(ws_->context, "traveldeduction");
    QCOMPARE(printed(record.record, "totcost"), QStringLiteral("38000"));
    // the dates set the period with records too: they are printed
    QCOMPARE(printed(record.record, "DateEnd"), QStringLiteral("28/02/2009"));
    QCOMPARE(printed(record.record, "mta14"), QStringLiteral("365"));
    // The records-kept record holds 0 for the vehicle value even though 150 000 is still entered,
    // and its report has no cents/km rates.
    QCOMPARE(printed(record.record, "mta03"), QStringLiteral("0"));
    report = reportTitled(title);
    QVERIFY(report);
    QVERIFY(report->html().contains(QStringLiteral("Less private use")));
    QVERIFY(report->html().contains(QStringLiteral("28/02/2009")));
    QVERIFY(report->html().contains(QStringLiteral("Period (number of days)")));
    QVERIFY(!report->html().contains(QStringLiteral("cents/km")));
}

void VehicleWindowsTest::comparisonExamples() {
    CalculatorWindow* c = comparison();
    // The include-fuel flag is set only in the travel allowance window; the comparison keeps that
    // input hidden.
    QVERIFY(c->input("include_fuel")->isHidden());
    type(c->numberField("income"), "200000");
    type(c->numberField("car_value"), "150000");
    type(c->numberField("vehicle_value"), "150000");
    type(c->numberField("allowance"), "60000");
    type(c->numberField("close_km"), "45000");
    type(c->numberField("open_km"), "20000");
    c->findChild<QPushButton*>("cmdCalculate")->click();
    const std::pair<const char*, const char*> figures[] = {
        {"silgEdit2", "33 430"}, {"silgEdit4", "45 000"}, {"silgEdit5", "72 000"},
        {"silgEdit6", "46 930"}, {"silgEdit7", "55 130"}, {"silgEdit19", "45 140"},  // 45 140.50 rounded down
    };
    for (const auto& [control, text] : figures) QCOMPARE(shown(c, control), QString::fromUtf8(text));

    // The records switch does not calculate; Calculate does, clearing the value.
    c->findChild<QRadioButton*>("Option4")->click();
    type(c->numberField("fuel_oil"), "38000");
    type(c->numberField("business_km"), "15000");
    QCOMPARE(shown(c, "silgEdit19"), QStringLiteral("45 140"));
    c->findChild<QPushButton*>("cmdCalculate")->click();
    // Calculate in records-kept mode gives 44 590 and clears the vehicle value shown; the radio
    // click before it left 45 140 in place.
    QCOMPARE(shown(c, "silgEdit19"), QStringLiteral("44 590"));
    QCOMPARE(c->numberField("vehicle_value")->text(), QStringLiteral("0"));

    // An income of 0 works nothing out: no figure of the last comparison
    // stays beside it.
    type(c->numberField("income"), "0");
    c->findChild<QPushButton*>("cmdCalculate")->click();
    // Every figure in the first table is checked for 0, not only the final one.
    for (const auto& [control, text] : figures) QCOMPARE(shown(c, control), QStringLiteral("0"));
}

// Each activation calculates from the stored inputs: a change in the travel
// allowance window's check box shows as soon as the comparison comes back to
// the front, and a reopened window works its figures out again.
void VehicleWindowsTest::comparisonCalculatesOnEveryActivation() {
    // The income, the car value and car slot 3 are preset before opening, so the first activation
    // can calculate 45 140 without anything being typed. QTRY is used because the activation
    // calculation may run after open returns.
    ws_->context.state.ComparisonRecord = {200000, 150000};
    auto& slot = ws_->context.state.CarRecords[3];
    slot.vehicleValue = 150000;
    slot.allowanceReceived = 60000;
    slot.closeKmReading = 45000;
    slot.openKmReading = 20000;
    CalculatorWindow* c = comparison();
    QTRY_COMPARE(shown(c, "silgEdit19"), QStringLiteral("45 140"));

    CalculatorWindow* w = travelAllowance();
    w->findChild<QCheckBox*>("Check1")->click();  // fuel costs not included
    // Opening the comparison again brings back to the front the same window that c points at; its
    // figure then reflects the shared include-fuel flag that Check1 cleared.
    comparison();
    QTRY_COMPARE(shown(c, "silgEdit19"), QStringLiteral("46 581"));

    main_->subWindow("frmCarComparison")->close();
    // The flag is set straight in the shared state while the window is closed; reopening must read
    // it and the stored income back.
    ws_->context.state.IncludeFuel = 1;
    c = comparison();
    QCOMPARE(c->numberField("income")->text(), QStringLiteral("200 000"));
    QTRY_COMPARE(shown(c, "silgEdit19"), QStringLiteral("45 140"));

    // The records option shows the stored flag again too, not the one it last showed.
    QVERIFY(c->findChild<QRadioButton*>("Option3")->isChecked());
    travelAllowance();
    // The records flag of the comparison's slot changes while the travel allowance window is in
    // front; the next activation must show Option4.
    slot.recordsKept = 1;
    comparison();
    QTRY_VERIFY(c->findChild<QRadioButton*>("Option4")->isChecked());
    QVERIFY(!c->findChild<QRadioButton*>("Option3")->isChecked());
}

void VehicleWindowsTest::comparisonPrint() {
    CalculatorWindow* c = comparison();
    type(c->numberField("income"), "200000");
    type(c->numberField("car_value"), "150000");  // no Calculate: Print calculates
    c->findChild<QPushButton*>("cmdPrint")->click();
    // Print calculated here without Calculate being clicked: the record's figures match the
    // comparison's on-screen 33 430, 45 000 and 55 130.
    QCOMPARE(c->printPanel()->nameField()->objectName(), QStringLiteral("Text2"));
    type(c->printPanel()->nameField(), "Thandi");
    c->printPanel()->viewButton()->click();
    const auto record = ReadPrintRecord(ws_->context, "CarComparison");
    QVERIFY2(record.error.isEmpty(), qPrintable(record.error));
    QCOMPARE(printed(record.record, "PTComit"), QStringLiteral("33430"));
    QCOMPARE(printed(record.record, "TaxAmount"), QStringLiteral("45000"));
    QCOMPARE(printed(record.record, "TaxComit2"), QStringLiteral("55130"));
    // YesNo records the records choice as text; no records were kept here.
    QCOMPARE(printed(record.record, "YesNo"), QStringLiteral("No"));
    QVERIFY(reportTitled(
        QStringLiteral("Car Comparison - To export printout click on the suitcase button or goto Calvex Help")));
}

QTEST_MAIN(VehicleWindowsTest)
#include "test_vehiclewindows.moc"
