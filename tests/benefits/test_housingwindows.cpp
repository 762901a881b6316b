// The company car and company house windows driven as a user would: type,
// tick, press Enter, read the result fields; the refused period; the choice
// pairs; the company car's Escape and Enter; inputs kept in the shared state
// across a reopening and cleared by Initialise All; a print to the report
// window; the focus on activation.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "benefits/housingwindows.h"
#include "tests/common/windowtest.h"
#include "tests/common/workspace.h"
#include "shell/calculatorwindow.h"
#include "shell/fields.h"
#include "shell/messages.h"
#include "shell/printpanel.h"
#include "shell/reportengine.h"
#include "storage/appcontext.h"

using namespace nettar;
using namespace nettar::test;

namespace {

using Factory = WindowFactory*;

// Types "key=text" pairs and clicks the boxes named in `steps`, in order.
void enter(CalculatorWindow& w, const QStringList& steps) {
    // A step holding '=' is typed into the number field of that key; any other step is the object
    // name of a check box. Steps run in order because the boxes of a pair untick each other.
    for (const QString& step : steps) {
        if (step.contains(u'=')) {
            const QString key = step.section(u'=', 0, 0);
            type(w.numberField(key.toStdString()), step.section(u'=', 1));
        } else {
            auto* box = w.findChild<QCheckBox*>(step);
            // QVERIFY2 inside a helper returns only from the helper, so the test itself carries on
            // after a missing box.
            QVERIFY2(box, qPrintable(step));
            box->click();
        }
    }
}

// The result fields show formatted text with a space as thousands separator, e.g. "60 000".
QString shown(CalculatorWindow& w, const char* key) { return w.resultField(key)->text(); }

// The ticked boxes of the window, in the order of their names.
QStringList ticked(CalculatorWindow& w) {
    QStringList out;
    // All four boxes are expected to exist; a missing one gives a null pointer here.
    for (const char* name : {"Check1", "Check2", "Check3", "Check4"})
        if (w.findChild<QCheckBox*>(name)->isChecked()) out << name;
    return out;
}

// Any name other than "car" yields the house window.
Factory factory(const QString& name) { return name == u"car" ? createCompanyCarWindow : createCompanyHouseWindow; }

}  // namespace

class HousingWindowsTest : public test::WindowTestCase {
    Q_OBJECT

private slots:
    void carCalculatesWhatIsTyped_data();
    void carCalculatesWhatIsTyped();
    void houseCalculatesWhatIsTyped_data();
    void houseCalculatesWhatIsTyped();
    void choicePairs_data();
    void choicePairs();
    void storedChoicesAreShownAgain();
    void periodAbove12IsRefused_data();
    void periodAbove12IsRefused();
    void carEscapeRestoresTheEntryValue();
    void inputsSurviveReopeningAndInitialiseAllClearsThem_data();
    void inputsSurviveReopeningAndInitialiseAllClearsThem();
    void printWritesTheRecordAndOpensTheReport_data();
    void printWritesTheRecordAndOpensTheReport();
    void activationPutsTheFocusOnTheFirstField();
    void printPanelLeavesTheFieldsInSight_data();
    void printPanelLeavesTheFieldsInSight();
};

void HousingWindowsTest::carCalculatesWhatIsTyped_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    const QStringList car{"car_value=200000", "months=12"};
    // The car opens with Check1 and Check3 ticked, so no clicks means both costs are paid by the
    // employer.
    QTest::newRow("both by the employer") << car << "60 000" << "96 000";
    QTest::newRow("fuel by the employee") << car + QStringList{"Check2"} << "54 720" << "90 720";
    // Unticking the employer box of the fuel pair ticks the employee box, so it gives the same
    // figures as ticking Check2.
    QTest::newRow("fuel's employer unticked") << car + QStringList{"Check1"} << "54 720" << "90 720";
    QTest::newRow("both by the employee") << car + QStringList{"Check2", "Check4"} << "50 400" << "86 400";
    QTest::newRow("maintenance's employer unticked") << car + QStringList{"Check3"} << "55 680" << "91 680";
    // Six months gives 30 000, exactly half of the 60 000 for twelve.
    QTest::newRow("six months") << QStringList{"car_value=200000", "months=6"} << "30 000" << "48 000";
    // A period of 0 is accepted and gives 0 rather than a refusal.
    QTest::newRow("a period of 0") << QStringList{"car_value=200000", "months=0"} << "0" << "0";
}

// Enter in a field calculates and moves the focus to "&OK".
void HousingWindowsTest::carCalculatesWhatIsTyped() {
    QFETCH(QStringList, steps);
    auto w = ws_->open(createCompanyCarWindow);
    // The window calculates on opening, so the result already reads 0 before anything is typed.
    QCOMPARE(shown(*w, "taxable_amount"), QStringLiteral("0"));  // opens calculated
    QCOMPARE(ticked(*w), (QStringList{"Check1", "Check3"}));
    enter(*w, steps);
    QLineEdit* months = w->numberField("months");
    // Focus is set explicitly so that Return lands on the months field wherever typing left it.
    months->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(months, Qt::Key_Return);
    QTEST(shown(*w, "taxable_amount"), "first");
    QTEST(shown(*w, "taxable_amount_second_car"), "second");
    QCOMPARE(QApplication::focusWidget(), w->findChild<QPushButton*>("cmdOk"));
    QVERIFY(ws_->messages.shown.isEmpty());
}

void HousingWindowsTest::houseCalculatesWhatIsTyped_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("amount");
    // The window shows taxable_benefit, which never goes below 0, while taxable_amount keeps its
    // sign: the rent-above-value row shows "0" but stores -10 500.
    QTest::addColumn<double>("stored");  // the value less rent the print record gets from

    const QStringList house{"salary=300000", "rooms=4", "rent=12000", "months=12"};
    QTest::newRow("unfurnished, own power") << house + QStringList{"Check1", "Check3"} << "30 000" << 30000.0;
    QTest::newRow("furnished, own power") << house + QStringList{"Check2", "Check3"} << "35 600" << 35600.0;
    QTest::newRow("furnished, own power, 3 rooms")
        << QStringList{"salary=300000", "rooms=3", "rent=12000", "months=12", "Check2", "Check3"} << "30 000"
        << 30000.0;
    QTest::newRow("furnished, employer's power") << house + QStringList{"Check2", "Check4"} << "38 400" << 38400.0;
    QTest::newRow("six months")
        << QStringList{"salary=300000", "rooms=4", "rent=12000", "months=6", "Check1", "Check3"} << "9 000"
        << 9000.0;
    QTest::newRow("rent above the value shows 0")
        << QStringList{"salary=30000", "rent=12000", "months=12", "Check1", "Check3"} << "0" << -10500.0;
    // With no box ticked, the result is the same 30 000 as Check1 with Check3.
    QTest::newRow("nothing ticked counts as unfurnished, own power") << house << "30 000" << 30000.0;
}

void HousingWindowsTest::houseCalculatesWhatIsTyped() {
    QFETCH(QStringList, steps);
    QFETCH(double, stored);
    auto w = ws_->open(createCompanyHouseWindow);
    QCOMPARE(shown(*w, "taxable_benefit"), QStringLiteral("0"));
    QVERIFY(ticked(*w).isEmpty());
    enter(*w, steps);
    QLineEdit* months = w->numberField("months");
    months->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(months, Qt::Key_Return);
    QTEST(shown(*w, "taxable_benefit"), "amount");
    // Reads the model's result directly to see the signed figure that the displayed text hides.
    QCOMPARE(w->calculation().result(w->calculation().resultIndex("taxable_amount")), stored);
    QVERIFY(ws_->messages.shown.isEmpty());
}

void HousingWindowsTest::choicePairs_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<double>("first");   // fuel_paid_by / furnishing
    QTest::addColumn<double>("second");  // maintenance_paid_by / power_paid_by

    // Car codes are 1 for the employer and 2 for the employee; house codes are 0 for none, 1 for
    // unfurnished or self and 2 for furnished or employer.
    QTest::newRow("car opens on the employers") << "car" << QStringList{} << QStringList{"Check1", "Check3"} << 1.0
                                                << 1.0;
    QTest::newRow("car: ticking the employee unticks the employer")
        << "car" << QStringList{"Check2"} << QStringList{"Check2", "Check3"} << 2.0 << 1.0;
    // Clicking Check1 and Check3 unticks both employer boxes, which ticks both employee boxes, so
    // the codes are 2 and 2.
    QTest::newRow("car: unticking the employer ticks the employee")
        << "car" << QStringList{"Check1", "Check3"} << QStringList{"Check2", "Check4"} << 2.0 << 2.0;
    QTest::newRow("car: unticking the employee ticks the employer")
        << "car" << QStringList{"Check2", "Check2"} << QStringList{"Check1", "Check3"} << 1.0 << 1.0;
    QTest::newRow("house opens with nothing ticked") << "house" << QStringList{} << QStringList{} << 0.0 << 0.0;
    QTest::newRow("house: ticking one of a pair")
        << "house" << QStringList{"Check2", "Check3"} << QStringList{"Check2", "Check3"} << 2.0 << 1.0;
    // Check1 unticks Check2, so furnishing becomes 1, while the untouched power pair stays at 0.
    QTest::newRow("house: ticking the other unticks the first")
        << "house" << QStringList{"Check2", "Check1"} << QStringList{"Check1"} << 1.0 << 0.0;
    // Ticking and then unticking Check1 ticks Check2, which gives code 2; doing the same with
    // Check4 leaves Check3, which gives code 1.
    QTest::newRow("house: unticking ticks the other")
        << "house" << QStringList{"Check1", "Check1", "Check4", "Check4"} << QStringList{"Check2", "Check3"} << 2.0
        << 1.0;
}

// The pairs act as one choice each, carry their own captions, and a click
// does not recalculate.
void HousingWindowsTest::choicePairs() {
    QFETCH(QString, window);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, ticked);
    const bool car = window == u"car";
    auto w = ws_->open(factory(window));
    // Each caption carries its own & mnemonic letter, distinct within the window.
    const QStringList captions = car ? QStringList{"&Employer", "E&mployee", "Emp&loyer", "Emplo&yee"}
                                     : QStringList{"&Unfurnished", "&Furnished", "&Self", "E&mployer"};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(w->findChild<QCheckBox*>(QStringLiteral("Check%1").arg(i + 1))->text(), captions[i]);

    type(w->numberField(car ? "car_value" : "salary"), "300000");
    type(w->numberField("months"), "12");
    // A figure is calculated first, so the final comparison proves the clicks do not recalculate.
    QVERIFY(w->calculate());
    const char* result = car ? "taxable_amount" : "taxable_benefit";
    const QString before = shown(*w, result);
    enter(*w, clicks);
    // The leading :: reaches the helper, because the fetched local list is also named ticked.
    QCOMPARE(::ticked(*w), ticked);
    QTEST(stored(*w, car ? "fuel_paid_by" : "furnishing"), "first");
    QTEST(stored(*w, car ? "maintenance_paid_by" : "power_paid_by"), "second");
    QCOMPARE(shown(*w, result), before);
}

// A window that shows its stored inputs again ticks the boxes of the stored
// codes, and only those, without storing anything itself.
void HousingWindowsTest::storedChoicesAreShownAgain() {
    auto w = ws_->open(createCompanyHouseWindow);
    const struct {
        double furnishing, power;
        QStringList ticked;
    } cases[] = {{Furnished, PowerBySelf, {"Check2", "Check3"}},
                 {Unfurnished, PowerByEmployer, {"Check1", "Check4"}},
                 {NeitherMarked, NeitherMarked, {}}};
    for (const auto& c : cases) {
        // The shared state is written directly and then shown, so the ticks come only from the
        // stored codes.
        ws_->context.state.CompanyHouseRecord.furnishing = c.furnishing;
        ws_->context.state.CompanyHouseRecord.powerPaidBy = c.power;
        w->showInputs();
        QCOMPARE(ticked(*w), c.ticked);
        // The codes are unchanged after showInputs, so ticking the boxes for display does not
        // store anything.
        QCOMPARE(ws_->context.state.CompanyHouseRecord.furnishing, c.furnishing);
        QCOMPARE(ws_->context.state.CompanyHouseRecord.powerPaidBy, c.power);
    }
}

void HousingWindowsTest::periodAbove12IsRefused_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("car") << "car";
    QTest::newRow("house") << "house";
}

// The period field refuses 13 with the windows' message, keeps its value and
// takes the focus back; nothing is calculated.
void HousingWindowsTest::periodAbove12IsRefused() {
    QFETCH(QString, window);
    const bool car = window == u"car";
    auto w = ws_->open(factory(window));
    const char* result = car ? "taxable_amount" : "taxable_benefit";
    type(w->numberField(car ? "car_value" : "salary"), "300000");
    typeAndEnter(*w, {"months=6"});
    const QString before = shown(*w, result);
    // A non-zero figure makes the unchanged-result check after the refusal meaningful.
    QVERIFY(before != u"0");

    typeAndEnter(*w, {"months=13"});
    QCOMPARE(ws_->messages.shown.size(), 1);
    QCOMPARE(ws_->messages.last()->title, QStringLiteral("Incorrect period of use!"));
    QCOMPARE(ws_->messages.last()->text, QStringLiteral("The period of use may only be between 1 and 12 months"));
    QCOMPARE(ws_->messages.last()->icon, Message::Icon::Stop);
    // After the refusal both the stored value and the text go back to 6.
    QCOMPARE(stored(*w, "months"), 6.0);
    QCOMPARE(w->numberField("months")->text(), QStringLiteral("6"));
    QCOMPARE(shown(*w, result), before);
    QCOMPARE(QApplication::focusWidget(), w->numberField("months"));
    // Only the car window writes the car record, so the house case leaves it at 0.
    QCOMPARE(ws_->context.state.CompanyCarRecord.monthsOfUse, car ? 6.0 : 0.0);
}

// Escape puts back the value a field had when it was entered; Escape
// elsewhere does nothing.
void HousingWindowsTest::carEscapeRestoresTheEntryValue() {
    auto w = ws_->open(createCompanyCarWindow);
    NumberField* value = w->numberField("car_value");
    NumberField* months = w->numberField("months");
    type(value, "200000");
    type(months, "12");

    // Typing stores the value at once (5), while the field remembers 200 000 as its value on entry
    // for Escape.
    type(value, "5");  // entered holding 200 000
    QCOMPARE(stored(*w, "car_value"), 5.0);
    QTest::keyClick(value, Qt::Key_Escape);
    QCOMPARE(value->text(), QStringLiteral("200 000"));
    QCOMPARE(stored(*w, "car_value"), 200000.0);
    QCOMPARE(QApplication::focusWidget(), value);

    // A refused 13 is put back to 12 by Escape, and no message appears because Enter was never
    // pressed.
    type(months, "13");  // refused entries are put back too, without a message
    QTest::keyClick(months, Qt::Key_Escape);
    QCOMPARE(months->text(), QStringLiteral("12"));
    QCOMPARE(stored(*w, "months"), 12.0);
    QVERIFY(ws_->messages.shown.isEmpty());

    type(value, "150000");
    auto* box = w->findChild<QCheckBox*>("Check1");
    box->setFocus(Qt::OtherFocusReason);
    // Escape on a check box leaves the typed 150 000 and the tick alone.
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(value->text(), QStringLiteral("150 000"));
    QCOMPARE(stored(*w, "car_value"), 150000.0);
    QVERIFY(box->isChecked());

    // Enter on a check box calculates too.
    QTest::keyClick(box, Qt::Key_Return);
    // 150 000 over 12 months gives 45 000, three quarters of the 60 000 for 200 000.
    QCOMPARE(shown(*w, "taxable_amount"), QStringLiteral("45 000"));
    QCOMPARE(QApplication::focusWidget(), w->findChild<QPushButton*>("cmdOk"));
}

void HousingWindowsTest::inputsSurviveReopeningAndInitialiseAllClearsThem_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("ticked");

    QTest::newRow("car") << "car" << QStringList{"car_value=200000", "months=12", "Check2"} << "54 720"
                         << QStringList{"Check2", "Check3"};
    QTest::newRow("house") << "house"
                           << QStringList{"salary=300000", "rooms=4", "rent=12000", "months=12", "Check2", "Check3"}
                           << "35 600" << QStringList{"Check2", "Check3"};
}

void HousingWindowsTest::inputsSurviveReopeningAndInitialiseAllClearsThem() {
    QFETCH(QString, window);
    QFETCH(QStringList, steps);
    QFETCH(QString, result);
    QFETCH(QStringList, ticked);
    const bool car = window == u"car";
    const char* amount = car ? "taxable_amount" : "taxable_benefit";
    const char* first = car ? "car_value" : "salary";

    auto w = ws_->open(factory(window));
    // The window is closed with OK without a calculate; the inputs must still reach the shared
    // state.
    enter(*w, steps);  // not calculated before closing
    w->findChild<QPushButton*>("cmdOk")->click();
    w.reset();

    w = ws_->open(factory(window));
    QCOMPARE(w->numberField(first)->text(), car ? QStringLiteral("200 000") : QStringLiteral("300 000"));
    QCOMPARE(w->numberField("months")->text(), QStringLiteral("12"));
    QCOMPARE(::ticked(*w), ticked);
    // Reopening shows the stored inputs and ticks and calculates them, giving the figure that was
    // never calculated before closing.
    QCOMPARE(shown(*w, amount), result);  // calculated on opening
    w.reset();

    // After initialiseAll the car reopens on its employer boxes and the house on no ticks, with
    // every field at 0.
    ws_->context.state.initialiseAll();
    w = ws_->open(factory(window));
    QCOMPARE(w->numberField(first)->text(), QStringLiteral("0"));
    QCOMPARE(w->numberField("months")->text(), QStringLiteral("0"));
    const QStringList startTicked = car ? QStringList{"Check1", "Check3"} : QStringList{};
    QCOMPARE(::ticked(*w), startTicked);
    QCOMPARE(shown(*w, amount), QStringLiteral("0"));
}

void HousingWindowsTest::printWritesTheRecordAndOpensTheReport_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("fields");  // field=value, a number or a text
    QTest::addColumn<QString>("title");

    // Clicking Check1 on the car unticks the fuel employer box, so the fuel is recorded as paid by
    // the employee and the amount is 54 720.
    QTest::newRow("car") << "car" << QStringList{"car_value=200000", "months=12", "Check1"} << "compcar"
                         << QStringList{"TPName=<b>Thandi</b>", "FBCC1=200000", "FBCC5=12", "FBCC2=Employee",
                                        "FBCC3=Employer", "FBANS1=54720", "FBANS2=90720"}
                         << "Company Motor Vehicle - To export printout click on the suitcase button or goto Help";
    // The report shows the 0 that the window shows.
    QTest::newRow("house, rent above the value")
        << "house" << QStringList{"salary=30000", "rooms=5", "rent=12000", "months=12", "Check1", "Check4"}
        << "CompHouse"
        << QStringList{"TPName=<b>Thandi</b>", "Salary=30000", "Rooms=5", "Rent=12000", "Period=12", "Amount=0",
                       "Furniture=Unfurnished accomodation", "Power=Power supplied"}
        << "Company House - To export printout click on the suitcase button or goto Calvex Help";
}

// Print calculates first, so the record holds the inputs on the screen beside
// their figures, even when the last input was not followed by Enter.
void HousingWindowsTest::printWritesTheRecordAndOpensTheReport() {
    QFETCH(QString, window);
    QFETCH(QStringList, steps);
    QFETCH(QString, table);
    QFETCH(QStringList, fields);
    QFETCH(QString, title);
    auto w = ws_->open(factory(window));
    enter(*w, steps);

    // Print calculates, then shows the panel whose name field has the object name Text2.
    w->findChild<QPushButton*>("cmdPrint")->click();
    PrintPanel* panel = w->printPanel();
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->nameField()->objectName(), QStringLiteral("Text2"));
    // The name is typed with its markup, and the record is expected to hold it unchanged.
    type(panel->nameField(), "<b>Thandi</b>");
    // View writes the record, hides the panel and opens the report window.
    panel->viewButton()->click();

    QVERIFY(ws_->messages.shown.isEmpty());
    QVERIFY(!panel->isVisible());
    // The record is read back from the context's storage by table name; an error text fails the
    // test.
    const auto read = ReadPrintRecord(ws_->context, table);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    for (const QString& f : fields) {
        const QString name = f.section(u'=', 0, 0), value = f.section(u'=', 1);
        const QVariant got = stored(read.record, name.toUtf8().constData());
        bool number = false;
        // Values that parse as numbers are compared as doubles, and the names and labels as text.
        const double d = value.toDouble(&number);
        if (number)
            QCOMPARE(got.toDouble(), d);
        else
            QCOMPARE(got.toString(), value);
    }
    // The report opens as a top-level window with the table's own title.
    QVERIFY(topLevelTitled(title));
}

// Activating a window puts the focus on its first field, unless a click into
// the window activated it.
void HousingWindowsTest::activationPutsTheFocusOnTheFirstField() {
    // The windows are placed in a real QMdiArea rather than opened through the workspace, so
    // activation comes from the area itself; the sub-windows own the widgets.
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    QVERIFY(QTest::qWaitForWindowActive(&area));
    auto* car = createCompanyCarWindow(ws_->context, nullptr);
    auto* house = createCompanyHouseWindow(ws_->context, nullptr);
    QMdiSubWindow* carSub = area.addSubWindow(car);
    QMdiSubWindow* houseSub = area.addSubWindow(house);
    carSub->show();
    houseSub->show();

    area.setActiveSubWindow(carSub);
    QTRY_COMPARE(QApplication::focusWidget(), car->numberField("car_value"));
    // Focus moved to months is not remembered: on reactivation it returns to car_value.
    car->numberField("months")->setFocus(Qt::OtherFocusReason);
    area.setActiveSubWindow(houseSub);
    QTRY_COMPARE(QApplication::focusWidget(), house->numberField("salary"));
    area.setActiveSubWindow(carSub);
    QTRY_COMPARE(QApplication::focusWidget(), car->numberField("car_value"));
}

void HousingWindowsTest::printPanelLeavesTheFieldsInSight_data() {
    QTest::addColumn<int>("window");
    QTest::newRow("company car") << 0;
    QTest::newRow("company house") << 1;
}

// The report is about the few fields of these windows: the print panel opens
// below them, inside the window, and hides none.
void HousingWindowsTest::printPanelLeavesTheFieldsInSight() {
    QFETCH(int, window);
    auto w = ws_->open(window == 0 ? createCompanyCarWindow : createCompanyHouseWindow);
    w->print();
    const QRect panel = w->printPanel()->geometry();
    QVERIFY(w->printPanel()->isVisible());
    // The panel's geometry is in its parent's coordinates and is compared with the window's own
    // rect, so it must lie wholly inside the window.
    QVERIFY(w->rect().contains(panel));
    for (QLineEdit* field : w->findChildren<QLineEdit*>()) {
        // Hidden fields and the panel's own line edits, such as its name field, are skipped.
        if (!field->isVisible() || w->printPanel()->isAncestorOf(field)) continue;
        // Each field is mapped into window coordinates so it can be compared with the panel
        // rectangle.
        const QRect at(field->mapTo(w.get(), QPoint(0, 0)), field->size());
        QVERIFY2(!panel.intersects(at), qPrintable(field->objectName()));
    }
    // The panel is cancelled so it is closed before the window is torn down.
    w->printPanel()->cancel();
}

QTEST_MAIN(HousingWindowsTest)
#include "test_housingwindows.moc"
