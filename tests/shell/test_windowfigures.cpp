// Every window kind of the program's table, driven as a clerk drives it:
// a calculation, a change, a refused entry or calculation, and a print. After
// each Calculate the figures shown, the Working panel and what Print stores
// must belong to the inputs shown: they equal what a fresh model (nettar-calc's
// calculator of that window) works out from those inputs, or, where the fresh
// model refuses them, every figure is 0 and the Working panel gives the reason.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/windowtable.h"
#include "cli/calculators.h"
#include "engine/numbers.h"
#include "shell/calculatorwindow.h"
#include "shell/fields.h"
#include "shell/printpanel.h"
#include "shell/reportengine.h"
#include "shell/workingpanel.h"
#include "tests/common/printvalues.h"
#include "tests/common/windowtest.h"

using namespace nettar;
using namespace nettar::test;

namespace {

// A failed check in a helper stops the test function too.
#define CHECK_BELONGS(w, when)          \
    do {                                \
        checkBelongs(w, when);          \
        if (QTest::currentTestFailed()) \
            return;                     \
    } while (false)

// How a clerk takes one window through its paces: what is typed first, what
// is changed, and an entry that is refused (by the field's range or by the
// Calculate command's checks). Each list is typed in order, Enter pressed in
// its last field.
struct Pace {
    const char* calculator;  // nettar-calc's name for the window's model
    QStringList first;
    QStringList change;
    QStringList refused;
};

// A window kind added to the table without a row here fails the test.
const std::map<QString, Pace>& paces() {
    static const std::map<QString, Pace> rows{
        {"frmAnnual",
         {"annual", {"age=40", "remuneration=240000", "start_date=01/06/2008"}, {"bonus=20000"},
          {"end_date=31/05/2008"}}},
        {"frmMonthly",
         {"monthly", {"age=40", "remuneration=20000"}, {"travel_allowance=5000", "end_date=15/03/2008"},
          {"end_date=15/04/2008"}}},
        {"frmWeekly",
         {"weekly", {"age=40", "remuneration=5000"}, {"bonus=1000", "week_days=4"},
          {"week_days=0"}}},
        {"frmDaily", {"daily", {"age=40", "remuneration=900"}, {"commissions=150"}, {"remuneration=-5"}}},
        {"frmCompCar", {"company-car", {"car_value=200000"}, {"months=6"}, {"months=13"}}},
        {"frmCarAll1",
         {"travel-allowance",
          {"vehicle_value=150000", "allowance=60000", "close_km=45000", "open_km=20000", "business_km=15000"},
          {"start_date=01/09/2008"},
          {"end_date=01/08/2008"}}},
        {"frmCarComparison",
         {"car-comparison", {"income=300000", "car_value=100000", "allowance=60000", "close_km=45000",
                             "open_km=20000"},
          {"income=0"},
          {"income=250000", "wear_and_tear=5000", "lease_payments=3000"}}},
        {"frmCompHouse", {"company-house", {"salary=300000", "rooms=4", "months=12"}, {"rent=1200"}, {"months=13"}}},
        {"frmNettarMon",
         {"grossup-monthly", {"amount=20000"}, {"amount=30000", "principal_members=1"},
          {"amount=10000", "principal_members=3"}}},
        {"frmNettarAnn",
         {"grossup-annual", {"amount=240000"}, {"amount=300000"}, {"amount=10000", "other_fringe_benefits=20000"}}},
        {"frmZOzaMon",
         {"forward-monthly", {"amount=25000"}, {"amount=30000"}, {"amount=28000", "principal_members=3"}}},
        {"frmZOzaAnn",
         {"forward-annual", {"amount=300000"}, {"amount=360000"}, {"amount=350000", "additional_beneficiaries=-1"}}},
    };
    return rows;
}

std::string shortest(const PrintValue& v) {
    if (auto s = std::get_if<std::string>(&v)) return *s;
    if (auto d = std::get_if<double>(&v)) return formatShortest(*d);
    return formatShortest(std::get<std::int16_t>(v));
}

class WindowFiguresTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void figuresBelongToTheInputsShown_data();
    void figuresBelongToTheInputsShown();

private:
    // A fresh model of the window's kind on the inputs the window holds, with
    // its contribution rates; its refusal, if it refuses.
    std::optional<CheckFailure> freshCalculation(CalculatorWindow& w) {
        fresh_ = calculator_->make();
        fresh_->setSettings(w.calculation().settings());
        fresh_->setPrintOptions({w.printPanel()->name().toStdString(),
                                 static_cast<std::int16_t>(w.printPanel()->printLanguage())});
        const Calculation& shown = w.calculation();
        for (std::size_t i = 0; i < shown.inputs().size(); ++i) {
            if (shown.inputs()[i].kind == FieldSpec::Kind::Text)
                fresh_->setText(i, shown.text(i));
            else
                fresh_->setNumber(i, shown.number(i));
        }
        return fresh_->calculate();
    }

    // The fields show the stored inputs, and the figures and the working are
    // those of the inputs. `when` names the step for a failure.
    void checkBelongs(CalculatorWindow& w, const char* when) {
        const Calculation& c = w.calculation();
        for (std::size_t i = 0; i < c.inputs().size(); ++i) {
            const QByteArray what = QByteArray(when) + ": input " + c.inputs()[i].key;
            if (auto* n = qobject_cast<NumberField*>(w.input(c.inputs()[i].key)))
                QVERIFY2(n->value() == c.number(i), what.constData());
            else if (auto* d = qobject_cast<DateField*>(w.input(c.inputs()[i].key)))
                QVERIFY2(d->dateValue() == c.number(i), what.constData());
        }
        const std::optional<CheckFailure> refusal = freshCalculation(w);
        for (std::size_t i = 0; i < c.results().size(); ++i) {
            const QByteArray what = QByteArray(when) + ": result " + c.results()[i].key;
            const double expected = refusal ? 0.0 : fresh_->result(i);
            QVERIFY2(c.result(i) == expected, (what + " is " + QByteArray::number(c.result(i), 'f', 6) +
                                               ", its inputs give " + QByteArray::number(expected, 'f', 6))
                                                  .constData());
            if (NumberField* field = w.resultField(c.results()[i].key))
                QVERIFY2(field->value() == expected, (what + " (its field)").constData());
        }
        const QString panel = w.workingPanel()->toPlainText();
        if (refusal) {
            QVERIFY2(c.working().sections().empty(), when);
            QVERIFY2(panel.contains(QString::fromStdString(refusal->text)), qPrintable(QString(when) + ": " + panel));
        } else {
            QVERIFY2(c.working().refusal().empty(), when);
            const auto& mine = c.working().sections();
            const auto& theirs = fresh_->working().sections();
            QCOMPARE(mine.size(), theirs.size());
            for (std::size_t s = 0; s < mine.size(); ++s) {
                QCOMPARE(mine[s].key, theirs[s].key);
                QVERIFY2(mine[s].steps == theirs[s].steps, (QByteArray(when) + ": steps of " + mine[s].key.c_str()));
            }
            QVERIFY2(!panel.contains(QStringLiteral("Calculate to see")), qPrintable(QString(when) + ": " + panel));
        }
    }

    std::optional<PrintRecord> printed(CalculatorWindow& w) {
        const auto read = ReadPrintRecord(ws_->context, QString::fromUtf8(w.calculation().report().table));
        if (!read.error.isEmpty()) return std::nullopt;
        return read.record;
    }

    const cli::Calculator* calculator_ = nullptr;
    std::unique_ptr<Calculation> fresh_;
};

void WindowFiguresTest::figuresBelongToTheInputsShown_data() {
    QTest::addColumn<QString>("form");
    for (const WindowKind& kind : nettarWindowTable().kinds)
        QTest::newRow(qPrintable(kind.formName)) << kind.formName;
}

void WindowFiguresTest::figuresBelongToTheInputsShown() {
    QFETCH(QString, form);
    const WindowTable table = nettarWindowTable();
    const WindowKind* kind = table.find(form);
    QVERIFY(kind);
    const auto pace = paces().find(form);
    QVERIFY2(pace != paces().end(), "a window kind without a row in paces()");
    calculator_ = cli::findCalculator(pace->second.calculator);
    QVERIFY(calculator_);

    std::unique_ptr<CalculatorWindow> w(qobject_cast<CalculatorWindow*>(kind->create(ws_->context)));
    QVERIFY(w);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->findChild<QPushButton*>(QStringLiteral("cmdWorking"))->click();
    QVERIFY(w->workingPanel()->isVisible());

    typeAndEnter(*w, pace->second.first);
    QVERIFY2(ws_->messages.shown.isEmpty(), "the first inputs are refused");
    CHECK_BELONGS(*w, "first");
    std::vector<double> first;
    for (std::size_t i = 0; i < w->calculation().results().size(); ++i) first.push_back(w->calculation().result(i));

    typeAndEnter(*w, pace->second.change);
    QVERIFY2(ws_->messages.shown.isEmpty(), "the changed inputs are refused");
    CHECK_BELONGS(*w, "change");
    std::vector<double> changed;
    for (std::size_t i = 0; i < w->calculation().results().size(); ++i)
        changed.push_back(w->calculation().result(i));
    QVERIFY2(changed != first, "the change changes no figure: the row proves nothing");

    typeAndEnter(*w, pace->second.refused);
    QVERIFY2(!ws_->messages.shown.isEmpty(), "the refused entry was taken");
    CHECK_BELONGS(*w, "refused");

    // Print calculates first: a refusal stores nothing.
    const std::optional<PrintRecord> before = printed(*w);
    const bool refused = freshCalculation(*w).has_value();
    w->findChild<QPushButton*>(QStringLiteral("cmdPrint"))->click();
    CHECK_BELONGS(*w, "print");
    if (refused) {
        QVERIFY(!w->printPanel()->isVisible());
        QCOMPARE(printed(*w), before);
        typeAndEnter(*w, pace->second.change);
        CHECK_BELONGS(*w, "after the refusal");
        w->findChild<QPushButton*>(QStringLiteral("cmdPrint"))->click();
    }
    QVERIFY(w->printPanel()->isVisible());
    type(w->printPanel()->nameField(), QStringLiteral("Sipho"));
    w->printPanel()->viewButton()->click();
    QVERIFY(!freshCalculation(*w));
    const std::optional<PrintRecord> record = printed(*w);
    QVERIFY(record);
    for (const auto& [name, value] : fresh_->print()) {
        const PrintValue* stored = find(*record, name);
        QVERIFY2(stored, name.c_str());
        QVERIFY2(shortest(*stored) == shortest(value),
                 (name + " printed " + shortest(*stored) + ", its inputs give " + shortest(value)).c_str());
    }
}

}  // namespace

QTEST_MAIN(WindowFiguresTest)
#include "test_windowfigures.moc"
