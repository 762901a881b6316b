// The Setup panel (fields per window, Settings and O&K, failed saves) and the
// print panel (variants, destination and language, hourglass, Cancel).
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

#include "storage/appcontext.h"
#include "tests/common/workspace.h"
#include "shell/fields.h"
#include "shell/form.h"
#include "shell/messages.h"
#include "shell/printpanel.h"
#include "shell/reportengine.h"
#include "storage/settingsstore.h"
#include "shell/setuppanel.h"

using namespace nettar;

// Registering SetupFields and PrintPanel::Variant as metatypes lets QTest::addColumn and QFETCH
// carry them as columns in the data-driven tests below.
Q_DECLARE_METATYPE(nettar::SetupFields)
Q_DECLARE_METATYPE(nettar::PrintPanel::Variant)

namespace {

// A calculator window with the four buttons the panels disable.
struct Window {
    // The form is declared first so it exists before the layout and the buttons that use it as
    // parent. Members are initialised in declaration order, so moving it lower would hand them an
    // unconstructed parent.
    CalculatorForm form;
    // Constructing the layout with the form as parent installs it on the form. add() depends on
    // this member being initialised before the four button members, which holds only while it
    // stays declared above them.
    QVBoxLayout* layout = new QVBoxLayout(&form);
    // The buttons are created through add() in declaration order, so they stack in the layout as
    // OK, Calculate, Settings, Print.
    QPushButton* cmdOk = add(QStringLiteral("cmdOk"), QStringLiteral("&OK"));
    QPushButton* cmdCalculate = add(QStringLiteral("cmdCalculate"), QStringLiteral("&Calculate"));
    QPushButton* cmdSettings = add(QStringLiteral("cmdSettings"), QStringLiteral("&Settings"));
    QPushButton* cmdPrint = add(QStringLiteral("cmdPrint"), QStringLiteral("&Print"));

    // Builds the button with makeButton, using the form as parent, and appends it to the shared
    // layout. The pointer is returned so the member initialisers above can keep it.
    QPushButton* add(const QString& name, const QString& caption) {
        auto* b = makeButton(name, caption, &form);
        layout->addWidget(b);
        return b;
    }
    // The list handed to a panel's open(). The tests expect every button in it to be disabled
    // while the panel is open and re-enabled when it closes.
    QList<QWidget*> buttons() const { return {cmdOk, cmdCalculate, cmdSettings, cmdPrint}; }
    // Returns false as soon as any of the four buttons is disabled, so a true result proves that a
    // panel gave back every button.
    bool buttonsEnabled() const {
        for (QWidget* b : buttons())
            if (!b->isEnabled()) return false;
        return true;
    }
};

// Sends a synthetic FocusOut straight to the field, so its lose-focus handling runs without a
// shown window having real focus. sendEvent is synchronous, so the caller can check the field's
// text on the very next line.
void leaveField(QWidget* field) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

}  // namespace

// Each test function, and each data row, runs against a fresh Workspace made in init() and dropped
// in cleanup(). This keeps the settings store, the print store and the recorded messages from
// leaking between cases.
class PanelsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void setupPanelShowsTheFieldsOfItsWindow_data();
    void setupPanelShowsTheFieldsOfItsWindow();
    void settingsThenOkSavesClosesAndRecalculates_data();
    void settingsThenOkSavesClosesAndRecalculates();
    void okWithARefusedEntryDoesNothing();
    void failedSaveIsReportedAndThePanelValuesStayInUse();
    void damagedStoreStillOpensWithTheDefaultRates();
    void storedRateOutsideItsRangeIsNamedWithItsValue();
    void printPanelVariants_data();
    void printPanelVariants();
    void printButtonsSetDestinationAndLanguageAndRunUnderTheHourglass_data();
    void printButtonsSetDestinationAndLanguageAndRunUnderTheHourglass();
    void cancelWritesNothingAndGivesTheButtonsBack_data();
    void cancelWritesNothingAndGivesTheButtonsBack();

private:
    // Valid only between init() and cleanup(), because ws_ is null outside them.
    QString settingsPath() const { return ws_->context.settingsDbPath(); }
    std::unique_ptr<test::Workspace> ws_;
};

// QtTest calls this before every test function and before every row of a data-driven one.
void PanelsTest::init() {
    ws_ = std::make_unique<test::Workspace>();
}

// Destroys the workspace, and with it whatever the test left in it, before the next case starts.
void PanelsTest::cleanup() {
    ws_.reset();
}

// Each row gives the field object names in panel order, the captions of their buddy labels in the
// same order, and whether a field left empty reads back as 0.000.
void PanelsTest::setupPanelShowsTheFieldsOfItsWindow_data() {
    QTest::addColumn<SetupFields>("which");
    QTest::addColumn<QStringList>("fields");  // in panel order
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<bool>("zeroWhenLeftEmpty");

    // The employee-tax window shows four rates, and an emptied field stays empty.
    QTest::newRow("employee-tax window")
        << SetupFields::TaxWindow << QStringList{"numEmpEUIF", "numEmpRUIF", "numUIFLimit", "numSkillPercent"}
        << QStringList{"Employee UIF portion", "Employer UIF portion", "UIF monthly limit", "Skills levy"} << false;
    // The salary-package window shows all eight rates, and an emptied percentage is filled with
    // zero on losing focus.
    QTest::newRow("salary-package window")
        << SetupFields::SalaryPackage
        << QStringList{"numPenContPerc", "numPenPercentage", "numEmpEUIF",      "numEmpRUIF",
                       "numSkillPercent", "numProvContPerc", "numCCProvContPerc", "numUIFLimit"}
        << QStringList{"Employee pension contribution",   "Employer's pension contribution",
                       "Employee UIF portion",            "Employer UIF portion",
                       "Skills levy",                     "Employee provident contribution",
                       "Employer's provident contribution", "UIF monthly limit"}
        << true;
}

void PanelsTest::setupPanelShowsTheFieldsOfItsWindow() {
    QFETCH(SetupFields, which);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, captions);
    QFETCH(bool, zeroWhenLeftEmpty);

    Window w;
    // The panel is parented to the form, which deletes it. It is not put in the layout because
    // this test only checks structure.
    auto* panel = new SetupPanel(which, ws_->context, &w.form);
    QCOMPARE(panel->objectName(), QStringLiteral("Frame3"));
    QCOMPARE(panel->title(), QStringLiteral("Setup"));
    QVERIFY(panel->isHidden());
    QCOMPARE(panel->okButton()->text(), QStringLiteral("O&K"));
    QCOMPARE(panel->okButton()->objectName(), QStringLiteral("cmdSetupOK"));

    // findChildren counts every NumberField, so the panel may not hold any field beyond those
    // listed for the row.
    const QList<NumberField*> shown = panel->findChildren<NumberField*>();
    QCOMPARE(shown.size(), fields.size());
    QStringList labels, units;
    // Labels with a buddy are captions and the rest are unit labels. Comparing the captions to the
    // row assumes the panel creates them in field order.
    for (QLabel* l : panel->findChildren<QLabel*>()) (l->buddy() ? labels : units) << l->text();
    QCOMPARE(labels, captions);
    // Every field but the UIF limit shows a "%" unit. For example, the tax window's four fields
    // give three "%" labels and one "  R".
    QCOMPARE(units.count(QStringLiteral("%")), fields.size() - 1);
    QCOMPARE(units.count(QStringLiteral("  R")), 1);

    for (const QString& name : fields) {
        NumberField* f = panel->field(name);
        QVERIFY2(f, qPrintable(name));
        // The UIF limit is a whole amount from 0 to 999999. Every other field is a percentage from
        // 0 to 100 with three decimals.
        const bool limit = name == QStringLiteral("numUIFLimit");
        QCOMPARE(f->decimals(), limit ? 0 : 3);
        QCOMPARE(f->minimum(), 0.0);
        QCOMPARE(f->maximum(), limit ? 999999.0 : 100.0);
    }

    // The lose-focus rule: the salary-package percentages show 0 when left empty.
    NumberField* uif = panel->field(QStringLiteral("numEmpEUIF"));
    // Select-all followed by a real Backspace keystroke empties the field. leaveField then fires
    // the lose-focus rule.
    uif->selectAll();
    QTest::keyClick(uif, Qt::Key_Backspace);
    leaveField(uif);
    // With three decimals, the salary-package window shows zero as "0.000", while the tax window
    // leaves the text empty.
    QCOMPARE(uif->text(), zeroWhenLeftEmpty ? QStringLiteral("0.000") : QString());
    // In both windows an empty field counts as 0 in the values the panel reports.
    QCOMPARE(panel->values().EmployeeUIF, 0.0);
}

void PanelsTest::settingsThenOkSavesClosesAndRecalculates_data() {
    QTest::addColumn<bool>("byEnter");  // else O&K is clicked
    QTest::newRow("O&K clicked") << false;
    QTest::newRow("Enter in the field") << true;
}

void PanelsTest::settingsThenOkSavesClosesAndRecalculates() {
    QFETCH(bool, byEnter);
    // A full eight-rate record is saved under the salary-package layout. An empty string from
    // save() means success.
    const SetupRecord stored{7.5, 10, 0.75, 1.25, 1.5, 3, 4, 12000};
    QCOMPARE(SettingsStore(settingsPath()).save(stored, SetupFields::SalaryPackage), QString());

    Window w;
    auto* panel = new SetupPanel(SetupFields::TaxWindow, ws_->context, &w.form);
    w.layout->addWidget(panel);
    // A tax-window panel takes only its four rates from the store. The pension and provident
    // positions (7.5, 10, 3 and 4) come back as 0, while 0.75, 1.25, 1.5 and 12000 are loaded.
    QCOMPARE(panel->load(), (SetupRecord{0, 0, 0.75, 1.25, 1.5, 0, 0, 12000}));
    // The limit is shown with a space as the group separator and no decimals. Rates are shown with
    // three decimals, so 1.25 becomes "1.250".
    QCOMPARE(panel->field(QStringLiteral("numUIFLimit"))->text(), QStringLiteral("12 000"));
    QCOMPARE(panel->field(QStringLiteral("numEmpRUIF"))->text(), QStringLiteral("1.250"));
    w.form.show();

    SetupRecord working;  // the window's working copy
    // The form is the connection context, so the lambda is disconnected before the captured local
    // goes out of scope with the form.
    connect(panel, &SetupPanel::valuesChanged, &w.form, [&](const SetupRecord& r) { working = r; });
    int calculations = 0;
    bool enabledWhenCalculating = false;
    // Records whether the buttons were already re-enabled and the panel already hidden when
    // recalculation ran. The assertion below therefore fixes the order: close and give back first,
    // then recalculate.
    panel->setCalculate([&] {
        ++calculations;
        enabledWhenCalculating = w.buttonsEnabled() && panel->isHidden();
    });

    // Opening the panel disables all four window buttons until it closes.
    panel->open(w.buttons());
    QVERIFY(panel->isVisible());
    for (QWidget* b : w.buttons()) QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));

    NumberField* levy = panel->field(QStringLiteral("numSkillPercent"));
    levy->selectAll();
    // Typing replaces the selected text, and valuesChanged fires while typing, so the working copy
    // holds 2.5 before O&K is pressed.
    QTest::keyClicks(levy, QStringLiteral("2.5"));
    QCOMPARE(working.SkillLevy, 2.5);  // at once, before O&K

    if (byEnter)
        QTest::keyClick(levy, Qt::Key_Return);
    else
        QTest::mouseClick(panel->okButton(), Qt::LeftButton);
    QVERIFY(panel->isHidden());
    QVERIFY(w.buttonsEnabled());
    QCOMPARE(calculations, 1);
    QVERIFY(enabledWhenCalculating);
    QVERIFY(ws_->messages.shown.isEmpty());
    // Saved from a four-field window: the pension and provident rates stay.
    const SetupRecord expected{7.5, 10, 0.75, 1.25, 2.5, 3, 4, 12000};
    QCOMPARE(SettingsStore(settingsPath()).load(SetupFields::SalaryPackage).record, expected);
}

void PanelsTest::okWithARefusedEntryDoesNothing() {
    Window w;
    auto* panel = new SetupPanel(SetupFields::SalaryPackage, ws_->context, &w.form);
    w.layout->addWidget(panel);
    panel->load();
    // Snapshots the store's bytes (empty if the file cannot be opened) to prove that a refused O&K
    // writes nothing.
    const QByteArray before = [&] {
        QFile f(settingsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    w.form.show();
    int calculations = 0;
    panel->setCalculate([&] { ++calculations; });
    panel->open(w.buttons());

    NumberField* pension = panel->field(QStringLiteral("numPenContPerc"));
    pension->selectAll();
    // 150 is above the 100 maximum for percentage fields.
    QTest::keyClicks(pension, QStringLiteral("150"));
    // confirm() fails here: the panel stays open, the buttons stay disabled and no recalculation
    // runs.
    QVERIFY(!panel->confirm());
    QCOMPARE(ws_->messages.shown.size(), 1);  // the field's range message
    // The refusal is shown as a single Stop-icon message.
    QCOMPARE(ws_->messages.last()->icon, Message::Icon::Stop);
    QVERIFY(panel->isVisible());
    QCOMPARE(calculations, 0);
    QVERIFY(!w.cmdCalculate->isEnabled());
    QFile f(settingsPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void PanelsTest::failedSaveIsReportedAndThePanelValuesStayInUse() {
    Window w;
    auto* panel = new SetupPanel(SetupFields::TaxWindow, ws_->context, &w.form);
    panel->load();
    // Someone replaces the store with something that is not a database.
    QFile::remove(settingsPath());
    {
        QFile f(settingsPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("my notes");
    }
    int calculations = 0;
    panel->setCalculate([&] { ++calculations; });
    panel->open(w.buttons());
    panel->field(QStringLiteral("numEmpEUIF"))->setValue(0.5);

    // A failed save also makes confirm() return false. Unlike a refused entry, though, the panel
    // still closes, gives the buttons back and recalculates once with the values entered.
    QVERIFY(!panel->confirm());
    QCOMPARE(ws_->messages.shown.size(), 1);
    // The message names the store by its native path, with the platform's own separators.
    QVERIFY2(ws_->messages.last()->text.contains(QDir::toNativeSeparators(settingsPath())),
             qPrintable(ws_->messages.last()->text));
    // The entered 0.5 stays in use even though it was not saved.
    QCOMPARE(panel->values().EmployeeUIF, 0.5);
    QCOMPARE(calculations, 1);
    QVERIFY(w.buttonsEnabled());
    QVERIFY(panel->isHidden());
    QFile f(settingsPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The foreign file is left exactly as it was.
    QCOMPARE(f.readAll(), QByteArray("my notes"));
}

void PanelsTest::damagedStoreStillOpensWithTheDefaultRates() {
    {
        QFile f(settingsPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 4096 'x' bytes cannot be read as a store.
        f.write(QByteArray(4096, 'x'));
    }
    Window w;
    auto* panel = new SetupPanel(SetupFields::SalaryPackage, ws_->context, &w.form);
    // Loading falls back to a default-constructed record and reports the problem once. The fields
    // then show the defaults, 1.0 for the employee UIF rate and 12478 for the limit.
    QCOMPARE(panel->load(), SetupRecord{});
    QCOMPARE(ws_->messages.shown.size(), 1);
    QVERIFY(ws_->messages.last()->text.contains(QDir::toNativeSeparators(settingsPath())));
    QCOMPARE(panel->field(QStringLiteral("numEmpEUIF"))->value(), 1.0);
    QCOMPARE(panel->field(QStringLiteral("numUIFLimit"))->value(), 12478.0);
}

void PanelsTest::storedRateOutsideItsRangeIsNamedWithItsValue() {
    // A store edited by hand, or by another program: a negative UIF rate.
    SetupRecord stored;
    // A negative rate is outside the 0 to 100 range of its field.
    stored.EmployeeUIF = -50;
    stored.EmployerUIF = 2;
    QCOMPARE(SettingsStore(settingsPath()).save(stored, SetupFields::TaxWindow), QString());
    Window w;
    auto* panel = new SetupPanel(SetupFields::TaxWindow, ws_->context, &w.form);
    const SetupRecord loaded = panel->load();
    // Only the out-of-range rate is replaced by its default. The in-range EmployerUIF of 2 is
    // kept.
    QCOMPARE(loaded.EmployeeUIF, SetupRecord{}.EmployeeUIF);  // the default, not -50
    QCOMPARE(loaded.EmployerUIF, 2.0);
    QCOMPARE(ws_->messages.shown.size(), 1);
    const QString text = ws_->messages.last()->text;
    // The message names both the setting and the rejected value, as well as the store's path.
    QVERIFY2(text.contains(QStringLiteral("EmployeeUIF = -50")), qPrintable(text));
    QVERIFY2(text.contains(QDir::toNativeSeparators(settingsPath())), qPrintable(text));
    QCOMPARE(panel->field(QStringLiteral("numEmpEUIF"))->value(), 1.0);
}

// Each row gives the name box's object name, the panel's object name, the name caption and whether
// the language radio buttons exist.
void PanelsTest::printPanelVariants_data() {
    QTest::addColumn<PrintPanel::Variant>("variant");
    QTest::addColumn<QString>("nameField");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("languages");

    QTest::newRow("employee tax") << PrintPanel::Variant::EmployeeTax << "Text1" << "fraPrint" << "Employee name :"
                                  << true;
    QTest::newRow("salary package") << PrintPanel::Variant::SalaryPackage << "Text1" << "Frame1"
                                    << "Taxpayer's name :(max50Chrs." << false;
    QTest::newRow("car allowance") << PrintPanel::Variant::VehicleHousing << "Text3" << "Frame1" << "Employee name :"
                                   << false;
}

void PanelsTest::printPanelVariants() {
    QFETCH(PrintPanel::Variant, variant);
    QFETCH(QString, nameField);
    QFETCH(QString, frame);
    QFETCH(QString, caption);
    QFETCH(bool, languages);

    Window w;
    // The name box's object name is passed in here and looked up again with findChild further
    // down.
    auto* panel = new PrintPanel(variant, ws_->context, &w.form, nameField);
    QCOMPARE(panel->objectName(), frame);
    QVERIFY(panel->isHidden());
    QStringList labels;
    for (QLabel* l : panel->findChildren<QLabel*>()) labels << l->text();
    // The panel holds exactly two labels: the row's caption and the length hint.
    QCOMPARE(labels, (QStringList{caption, QStringLiteral("(max.50 chrs.)")}));
    QCOMPARE(panel->printButton()->objectName(), QStringLiteral("cmdPD"));
    QCOMPARE(panel->printButton()->text(), QStringLiteral("P&rint directly to printer"));
    QCOMPARE(panel->viewButton()->objectName(), QStringLiteral("cmdVR"));
    QCOMPARE(panel->viewButton()->text(), QStringLiteral("&View/Export report"));
    QCOMPARE(panel->cancelButton()->objectName(), QStringLiteral("cmdCancel"));
    QCOMPARE(panel->cancelButton()->text(), QStringLiteral("&Cancel"));

    auto* option1 = panel->findChild<QRadioButton*>(QStringLiteral("Option1"));
    auto* option2 = panel->findChild<QRadioButton*>(QStringLiteral("Option2"));
    // Only the employee-tax variant has the English and Afrikaans options.
    QCOMPARE(option1 != nullptr, languages);
    QCOMPARE(option2 != nullptr, languages);
    if (languages) {
        QCOMPARE(option1->text(), QStringLiteral("&English print"));
        QCOMPARE(option2->text(), QStringLiteral("&Afrikaans print"));
        // English is checked at first. Checking Afrikaans clears it because the two sibling radio
        // buttons are mutually exclusive.
        QVERIFY(option1->isChecked() && !option2->isChecked());
        option2->setChecked(true);
        QVERIFY(!option1->isChecked());
    }

    // 50 characters are taken; a 51st cannot be typed.
    auto* name = panel->findChild<QLineEdit*>(nameField);
    QVERIFY(name);
    QSignalSpy changed(panel, &PrintPanel::nameChanged);
    // Fifty-one keystrokes are sent but only 50 are accepted. nameChanged fires once per accepted
    // character, so the 51st press emits nothing.
    QTest::keyClicks(name, QString(51, QLatin1Char('n')));
    QCOMPARE(panel->name(), QString(50, QLatin1Char('n')));
    QCOMPARE(changed.size(), 50);
}

void PanelsTest::printButtonsSetDestinationAndLanguageAndRunUnderTheHourglass_data() {
    QTest::addColumn<PrintPanel::Variant>("variant");
    QTest::addColumn<bool>("afrikaans");
    QTest::addColumn<bool>("direct");
    // Language 0 is English and 1 is Afrikaans. Only employee-tax rows can select Afrikaans.
    QTest::addColumn<int>("language");

    QTest::newRow("employee tax, English, view") << PrintPanel::Variant::EmployeeTax << false << false << 0;
    QTest::newRow("employee tax, Afrikaans, printer") << PrintPanel::Variant::EmployeeTax << true << true << 1;
    QTest::newRow("salary package, printer") << PrintPanel::Variant::SalaryPackage << false << true << 0;
    QTest::newRow("vehicle, view") << PrintPanel::Variant::VehicleHousing << false << false << 0;
}

void PanelsTest::printButtonsSetDestinationAndLanguageAndRunUnderTheHourglass() {
    QFETCH(PrintPanel::Variant, variant);
    QFETCH(bool, afrikaans);
    QFETCH(bool, direct);
    QFETCH(int, language);

    Window w;
    // No name box object name is passed, so the panel uses its own default.
    auto* panel = new PrintPanel(variant, ws_->context, &w.form);
    w.layout->addWidget(panel);
    w.form.show();
    if (afrikaans) panel->findChild<QRadioButton*>(QStringLiteral("Option2"))->setChecked(true);

    int runs = 0;
    int destinationSeen = -1;
    bool hourglass = false;
    // Captures the destination and whether a wait cursor is overriding the normal one while the
    // print procedure runs.
    panel->setPrintProcedure([&](ReportDestination d) {
        ++runs;
        destinationSeen = static_cast<int>(d);
        hourglass = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    QSignalSpy closed(panel, &PrintPanel::closed);
    // Only OK and Calculate are handed over, so only those two are disabled and later re-enabled.
    panel->open({w.cmdOk, w.cmdCalculate});
    QVERIFY(!w.cmdOk->isEnabled());

    QTest::mouseClick(direct ? panel->printButton() : panel->viewButton(), Qt::LeftButton);
    QCOMPARE(runs, 1);
    // The view/export button passes destination 0 and the direct-print button passes 1.
    QCOMPARE(destinationSeen, direct ? 1 : 0);
    QVERIFY(hourglass);
    // No override cursor remains afterwards, so the one set for the run has been removed.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(panel->isHidden());
    QCOMPARE(closed.size(), 1);
    QVERIFY(w.cmdOk->isEnabled() && w.cmdCalculate->isEnabled());
    // Only the employee-tax variant has language options to read back.
    if (variant == PrintPanel::Variant::EmployeeTax) QCOMPARE(panel->printLanguage(), language);
}

void PanelsTest::cancelWritesNothingAndGivesTheButtonsBack_data() {
    QTest::addColumn<bool>("byEscape");  // else Cancel is clicked
    QTest::newRow("Cancel clicked") << false;
    QTest::newRow("Escape in the name box") << true;
}

void PanelsTest::cancelWritesNothingAndGivesTheButtonsBack() {
    QFETCH(bool, byEscape);
    Window w;
    auto* panel = new PrintPanel(PrintPanel::Variant::SalaryPackage, ws_->context, &w.form);
    w.layout->addWidget(panel);
    w.form.show();
    int runs = 0;
    // The procedure would write a print record, so the absence of the print store at the end
    // proves it never ran.
    panel->setPrintProcedure([&](ReportDestination) {
        ++runs;
        WritePrintRecord(ws_->context, &w.form, QStringLiteral("SalPackage"), {{"TPName", std::string("x")}});
    });
    QSignalSpy cancelled(panel, &PrintPanel::cancelled);
    panel->open({w.cmdOk, w.cmdCalculate, w.cmdSettings});

    if (byEscape) {
        // Focus is placed in the name box so that Escape is pressed there, as a user would.
        panel->nameField()->setFocus();
        QTest::keyClick(panel->nameField(), Qt::Key_Escape);
    } else {
        QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
    }
    QCOMPARE(runs, 0);
    QCOMPARE(cancelled.size(), 1);
    QVERIFY(panel->isHidden());
    QVERIFY(w.buttonsEnabled());
    // Cancelling creates no print store file.
    QVERIFY(!QFile::exists(ws_->context.printDbPath()));
}

QTEST_MAIN(PanelsTest)
#include "test_panels.moc"
