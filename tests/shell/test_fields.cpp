// Input fields: reading and showing numbers, range errors, the lose-focus rule,
// date linking, Enter and Escape.
#include <QCheckBox>
#include <QLocale>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "engine/taxyear.h"
#include "shell/fields.h"
#include "shell/form.h"
#include "shell/messages.h"

using namespace nettar;

class FieldsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void typedTextBecomesTheValue_data();
    void typedTextBecomesTheValue();
    void outOfRangeEntryIsReportedAndNeverBecomesTheValue();
    void shapeValidatorRefusesImpossibleCharacters();
    void loseFocusRuleForDecimalFields();
    void dateLinkingRefusesStartAfterEndAndEndBeforeStart();
    void enterPressesTheDefaultButtonOnlyForAcceptedEntries();
    void escapeRestoresTheEntryValue();
    void enteringAFieldSelectsItsText_data();
    void enteringAFieldSelectsItsText();
    void entriesAFieldCannotTakeAreRefusedWhole_data();
    void entriesAFieldCannotTakeAreRefusedWhole();
    void aRefusedKeyIsSignalled();
    void resultFieldsReadAsResults();

private:
    // A shown, active window with the given fields in a column.
    struct Window {
        CalculatorForm form;
        QVBoxLayout* layout = new QVBoxLayout(&form);
    };
    static void showActive(QWidget& w) {
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
};

void FieldsTest::initTestCase() {
    // The South African locales use a decimal comma; the fields must not inherit it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::SouthAfrica));
}

void FieldsTest::typedTextBecomesTheValue_data() {
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");  // after the edit is committed

    QTest::newRow("blank thousands separators") << 2 << 0.0 << "1 234.56" << 1234.56 << "1 234.56";
    QTest::newRow("point, not the locale's comma") << 2 << 0.0 << "12.5" << 12.5 << "12.5";
    QTest::newRow("whole rands, shown grouped") << 0 << 0.0 << "100000" << 100000.0 << "100 000";
    QTest::newRow("negative where allowed") << 0 << -2147483648.0 << "-500" << -500.0 << "-500";
    QTest::newRow("empty reads 0") << 2 << 0.0 << "" << 0.0 << "";
}

void FieldsTest::typedTextBecomesTheValue() {
    QFETCH(int, decimals);
    QFETCH(double, minimum);
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(QString, shown);

    NumberField field(QStringLiteral("numTest"), decimals, 8, minimum, 99999999);
    field.setValue(7);
    QSignalSpy changed(&field, &NumberField::valueChanged);
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Backspace);  // as the user clears it
    QTest::keyClicks(&field, typed);
    QCOMPARE(field.value(), value);  // up to date while typing, before any commit
    QVERIFY(field.commit());
    QCOMPARE(field.value(), value);
    QCOMPARE(field.text(), shown);
    QVERIFY(!changed.isEmpty());
    QCOMPARE(changed.last().at(0).toDouble(), value);
}

void FieldsTest::outOfRangeEntryIsReportedAndNeverBecomesTheValue() {
    RecordingMessages shown;
    Window w;
    auto* days = new NumberField(QStringLiteral("silgEdit22"), 0, 1, 0, 7);
    w.layout->addWidget(days);
    showActive(w.form);
    days->setValue(5);
    QSignalSpy changed(days, &NumberField::valueChanged);
    QSignalSpy errors(days, &CheckedField::rangeError);

    days->setFocus();
    days->selectAll();
    QTest::keyClicks(days, "9");
    QCOMPARE(days->value(), 5.0);  // 9 is outside 0..7
    QVERIFY(!days->commit());

    QCOMPARE(errors.count(), 1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(days->value(), 5.0);
    QCOMPARE(days->text(), QStringLiteral("5"));  // the previous value is put back
    QCOMPARE(shown.shown.size(), 1);
    QCOMPARE(shown.last()->icon, Message::Icon::Stop);
    QCOMPARE(shown.last()->text, QStringLiteral("Please enter a number between 0 and 7"));
    QVERIFY(days->hasFocus());  // the focus goes back to the field

    // A window's own message replaces the generic one.
    days->setRangeMessage([] { return Message{"Incorrect Number of Days", "Between 0 and 7", Message::Icon::Stop}; });
    days->selectAll();
    QTest::keyClicks(days, "8");
    QVERIFY(!days->commit());
    QCOMPARE(shown.last()->title, QStringLiteral("Incorrect Number of Days"));
}

void FieldsTest::shapeValidatorRefusesImpossibleCharacters() {
    struct Case { int decimals; int digits; double minimum; const char* typed; const char* result; };
    const Case cases[] = {
        {0, 3, 0, "12a3", "123"},          // letters never get in
        {0, 3, 0, "1234", "123"},          // no more digits than the field has
        {2, 7, 0, "12.345", "12.34"},      // no more decimals than the field shows
        {2, 8, -100, "-1.5", "-1.5"},
    };
    for (const Case& c : cases) {
        NumberField field(QStringLiteral("numX"), c.decimals, c.digits, c.minimum, 99999999);
        field.clear();
        QTest::keyClicks(&field, c.typed);
        QCOMPARE(field.text(), QString::fromLatin1(c.result));
    }
}

void FieldsTest::loseFocusRuleForDecimalFields() {
    Window w;
    auto* pct = new NumberField(QStringLiteral("numEmpEUIF"), 3, 3, 0, 100);
    auto* other = new NumberField(QStringLiteral("numOther"), 2, 8, 0, 100);
    pct->setZeroWhenLeftEmpty(true);
    w.layout->addWidget(pct);
    w.layout->addWidget(other);
    showActive(w.form);

    pct->setValue(1);
    pct->setFocus();
    pct->clear();
    QTest::keyClick(pct, Qt::Key_Backspace);
    other->setFocus();
    QCOMPARE(pct->text(), QStringLiteral("0.000"));
    QCOMPARE(pct->value(), 0.0);

    pct->setFocus();
    pct->clear();
    QTest::keyClicks(pct, "12.5");
    other->setFocus();
    QCOMPARE(pct->value(), 12.5);
    QCOMPARE(pct->text(), QStringLiteral("12.500"));
}

void FieldsTest::dateLinkingRefusesStartAfterEndAndEndBeforeStart() {
    RecordingMessages shown;
    Window w;
    auto* start = new DateField(QStringLiteral("dtStartDate"), TaxYearStart, TaxYearEnd);
    auto* end = new DateField(QStringLiteral("dtEndDate"), TaxYearStart, TaxYearEnd);
    end->setDateValue(TaxYearEnd);
    start->setRangeMessage([] {
        return Message{"Incorrect Date",
                       "The date entered is not correct please enter a date between 01/03/2008 and 28/02/2009",
                       Message::Icon::Stop};
    });
    end->setRangeMessage([start] {
        return Message{"Incorrect Date",
                       "The date entered is not correct please enter a date between " + start->text() +
                           " and 28/02/2009",
                       Message::Icon::Stop};
    });
    linkDates(start, end);
    w.layout->addWidget(start);
    w.layout->addWidget(end);
    showActive(w.form);

    // End 31/08/2008, then a start of 01/09/2008 is refused with the first message.
    end->setFocus();
    end->selectAll();
    QTest::keyClicks(end, "31/08/2008");
    start->setFocus();  // commits the end date
    QCOMPARE(end->dateValue(), 39691);
    start->selectAll();
    QTest::keyClicks(start, "01/09/2008");
    QVERIFY(!start->commit());
    QCOMPARE(start->dateValue(), TaxYearStart);
    QCOMPARE(shown.last()->text,
             QStringLiteral("The date entered is not correct please enter a date between 01/03/2008 and 28/02/2009"));

    // Start 01/06/2008, then an end of 31/05/2008 names the start date.
    start->selectAll();
    QTest::keyClicks(start, "01/06/2008");
    end->setFocus();
    QCOMPARE(start->dateValue(), 39600);
    end->selectAll();
    QTest::keyClicks(end, "31/05/2008");
    QVERIFY(!end->commit());
    QCOMPARE(end->dateValue(), 39691);
    QCOMPARE(shown.last()->text,
             QStringLiteral("The date entered is not correct please enter a date between 01/06/2008 and 28/02/2009"));

    // Texts that are no date at all are refused the same way.
    end->selectAll();
    QTest::keyClicks(end, "31/02/2008");
    QVERIFY(!end->commit());
    QCOMPARE(end->text(), QStringLiteral("31/08/2008"));
    QCOMPARE(shown.shown.size(), 3);
}

void FieldsTest::enterPressesTheDefaultButtonOnlyForAcceptedEntries() {
    RecordingMessages shown;
    Window w;
    auto* days = new NumberField(QStringLiteral("silgEdit21"), 0, 1, 0, 7);
    auto* calculate = makeButton(QStringLiteral("cmdCalculate"), QStringLiteral("&Calculate"), &w.form);
    w.layout->addWidget(days);
    w.layout->addWidget(calculate);
    w.form.setDefaultButton(calculate);
    showActive(w.form);
    QSignalSpy clicked(calculate, &QPushButton::clicked);

    days->setFocus();
    days->selectAll();
    QTest::keyClicks(days, "5");
    QTest::keyClick(days, Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(days->value(), 5.0);

    days->selectAll();
    QTest::keyClicks(days, "9");
    QTest::keyClick(days, Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);  // refused: Calculate does not run
    QCOMPARE(shown.shown.size(), 1);

    calculate->setEnabled(false);  // e.g. while the Setup panel is open
    days->selectAll();
    QTest::keyClicks(days, "6");
    QTest::keyClick(days, Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);
}

void FieldsTest::escapeRestoresTheEntryValue() {
    Window w;
    auto* sink = new QLineEdit(&w.form);
    auto* value = new NumberField(QStringLiteral("silgEdit1"), 0, 8, 0, 99999999);
    auto* locked = new NumberField(QStringLiteral("silgEdit12"), 0, 8, 0, 99999999);
    auto* box = new QCheckBox(QStringLiteral("Include"), &w.form);
    for (QWidget* x : {static_cast<QWidget*>(sink), static_cast<QWidget*>(value),
                       static_cast<QWidget*>(locked), static_cast<QWidget*>(box)})
        w.layout->addWidget(x);
    EntryMemory memory(sink);
    memory.track(1, value);
    memory.track(13, locked, false);
    memory.trackOther(box);
    showActive(w.form);

    value->setValue(150000);
    value->setFocus();
    QCOMPARE(memory.focusedField(), 1);
    value->selectAll();
    QTest::keyClicks(value, "99");
    QCOMPARE(value->value(), 99.0);
    QVERIFY(memory.escape());
    QCOMPARE(value->value(), 150000.0);
    QCOMPARE(value->text(), QStringLiteral("150 000"));
    QVERIFY(value->hasFocus());

    locked->setFocus();
    QTest::keyClicks(locked, "5");
    QVERIFY(!memory.escape());  // this field is not restored
    QCOMPARE(locked->value(), 5.0);

    box->setFocus();
    QCOMPARE(memory.focusedField(), 0);
    QVERIFY(!memory.escape());  // nothing to restore from a check box
}

void FieldsTest::enteringAFieldSelectsItsText_data() {
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("tab") << false;
    QTest::newRow("click") << true;
}

// Typing into a field that holds a value replaces it, whether the field was
// entered by Tab or by a click.
void FieldsTest::enteringAFieldSelectsItsText() {
    QFETCH(bool, byMouse);
    Window w;
    auto* first = new NumberField(QStringLiteral("numFirst"), 2, 8, 0, 99999999);
    auto* amount = new NumberField(QStringLiteral("numAmount"), 2, 8, 0, 99999999);
    w.layout->addWidget(first);
    w.layout->addWidget(amount);
    showActive(w.form);
    first->setFocus();
    if (byMouse)
        QTest::mouseClick(amount, Qt::LeftButton, {}, QPoint(3, amount->height() / 2));  // at the left of "0.00"
    else
        QTest::keyClick(first, Qt::Key_Tab);
    QVERIFY(amount->hasFocus());
    QTest::keyClicks(amount, "2000");
    QCOMPARE(amount->value(), 2000.0);
    QCOMPARE(amount->text(), QStringLiteral("2000"));
}

void FieldsTest::entriesAFieldCannotTakeAreRefusedWhole_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("cents in a whole-rand field") << "12.75" << "Please enter a whole number between 0 and 99 999 999";
    QTest::newRow("a sign where negatives are out of range") << "-500" << "Please enter a number between 0 and 99 999 999";
}

// Never read as 1275 or 500: the entry is refused with a message and the
// field keeps its value.
void FieldsTest::entriesAFieldCannotTakeAreRefusedWhole() {
    QFETCH(QString, typed);
    RecordingMessages shown;
    Window w;
    auto* rands = new NumberField(QStringLiteral("silgEdit2"), 0, 8, 0, 99999999);
    w.layout->addWidget(rands);
    showActive(w.form);
    rands->setValue(300);
    rands->setFocus();
    rands->selectAll();
    QTest::keyClicks(rands, typed);
    QVERIFY(!rands->commit());
    QCOMPARE(rands->value(), 300.0);
    QCOMPARE(rands->text(), QStringLiteral("300"));
    QCOMPARE(shown.shown.size(), 1);
    QTEST(shown.last()->text, "message");
}

void FieldsTest::aRefusedKeyIsSignalled() {
    Window w;
    auto* pct = new NumberField(QStringLiteral("numPct"), 3, 3, 0, 100);
    w.layout->addWidget(pct);
    showActive(w.form);
    pct->setFocus();
    QSignalSpy rejected(pct, &QLineEdit::inputRejected);
    const QColor normal = pct->palette().color(QPalette::Base);
    QTest::keyClicks(pct, "1.2345");  // a fourth decimal the field cannot show
    QCOMPARE(pct->text(), QStringLiteral("1.234"));
    QCOMPARE(rejected.size(), 1);
    QVERIFY(pct->palette().color(QPalette::Base) != normal);  // the field flashes
    QTRY_COMPARE(pct->palette().color(QPalette::Base), normal);
}

void FieldsTest::resultFieldsReadAsResults() {
    NumberField input(QStringLiteral("numIn"), 2, 8, 0, 100);
    NumberField result(QStringLiteral("numOut"), 2, 12, NumberField::NoMinimum, NumberField::NoMaximum);
    result.setResultField(true);
    QVERIFY(result.isReadOnly());
    QVERIFY(!result.hasFrame() && input.hasFrame());
    QVERIFY(result.font().bold() && !input.font().bold());
    QVERIFY(result.palette().color(QPalette::Base) != input.palette().color(QPalette::Base));
}

QTEST_MAIN(FieldsTest)
#include "test_fields.moc"
