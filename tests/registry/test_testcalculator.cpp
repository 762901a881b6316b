// A calculator of the test's own, registered by one row and nothing else,
// appears everywhere the program lists its calculators: in the main window's
// menu (its window opening under the row's name and title), in nettar-calc's
// --list and runs, and in the print catalogue, whose table the print
// database then holds.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "app/windowtable.h"
#include "registry/calculatorrow.h"
#include "registry/printcatalogue.h"
#include "shell/calculatorwindow.h"
#include "shell/mainwindow.h"
#include "shell/messages.h"
#include "shell/reportengine.h"
#include "storage/appcontext.h"
#include "tests/cli/clirun.h"

using namespace nettar;

namespace {

// The model's whole input, bound by kDoublingFields to the key "amount", which is the only input
// the command line reads and lists.
struct DoublingInput {
    double amount = 0;
};

// Twice the amount: the least a calculator can be.
struct DoublingModel : CalculatorModel<DoublingInput> {
    // Declared here but defined at 181, after the field, result and print arrays it points into
    // have been defined.
    static const ModelTable<DoublingModel> table;
    struct Result {
        double twice = 0;
    } result;

    // Returning no failure lets the callers go on to read and print results. An amount of 21 gives
    // twice 42, the figure the command-line run expects.
    std::optional<CheckFailure> calculate() {
        const Steps steps(&working);
        steps.result("twice");
        result.twice = steps(2 * input.amount, "twice the amount");
        return std::nullopt;
    }
};

constexpr InputField<DoublingInput> kDoublingFields[] = {
    {wholeField("amount", "numAmount", "Amount"), &DoublingInput::amount},
};
// "twice" is the only result and the only key in kDoublingRands, so the registry's rule that each
// rand result is one of the model's results holds.
constexpr ResultField<DoublingModel> kDoublingResults[] = {
    {{"twice", "numTwice", "Twice the amount", 2}, [](const DoublingModel& m) { return m.result.twice; }},
};
// These columns, in this order, become the TestDoubling table; printsIntoItsOwnTable reads TPName
// and Twice back from the stored record.
constexpr PrintField<DoublingModel> kDoublingPrint[] = {
    {{"TPName", PrintColumnType::Text}, [](const DoublingModel& m) -> PrintValue { return m.printOptions.name; }},
    {{"Twice", PrintColumnType::Double}, [](const DoublingModel& m) -> PrintValue { return m.result.twice; }},
};
// The report's table name is not empty, so the row must list print fields. It is also the name
// findPrintTable and WritePrintRecord look up.
constinit const ModelTable<DoublingModel> DoublingModel::table{
    kDoublingFields, kDoublingResults, {"TestDoubling", "\\Doubling.rpt", "Doubling"}, kDoublingPrint};
constexpr std::string_view kDoublingRands[] = {"twice"};

// The form name must match the factory added in opensFromTheMenu. buildWindowTable refuses a
// window row that has no factory.
const CalculatorRow kDoublingRow{makeCalculation<DoublingModel>,
                                 "doubling",
                                 "Doubling: twice an amount",
                                 {"frmDoubling", "Doubling", {"mnuTaxCalc", "mnuDoubling", "D&oubling", false},
                                  "monthly"},
                                 printColumnsOf<DoublingModel>,
                                 "amount",
                                 kDoublingRands};

// Each call builds a fresh model, so every window opened holds its own calculation.
CalculatorWindow* createDoublingWindow(AppContext& context, QWidget* parent) {
    return new CalculatorWindow(context, {PrintPanel::Variant::VehicleHousing}, makeCalculation<DoublingModel>(),
                                parent);
}

}  // namespace

class TestCalculatorTest : public QObject {
    Q_OBJECT

private slots:
    void opensFromTheMenu();
    void listedAndRunByTheCommandLine();
    void printsIntoItsOwnTable();

private:
    // Collects any messages the windows raise; opening the doubling window must raise none.
    RecordingMessages messages_;
};

void TestCalculatorTest::opensFromTheMenu() {
    QTemporaryDir dir;
    AppContext context(dir.path(), printCatalogue());
    // The program's own factories are copied and this one is appended. Building the table from the
    // unchanged list would throw for frmDoubling.
    std::vector<WindowFactoryEntry> factories(windowFactories().begin(), windowFactories().end());
    factories.push_back({"frmDoubling", createDoublingWindow});
    MainWindow window(context, buildWindowTable(calculatorRows(), factories));

    auto* command = window.findChild<QAction*>(QStringLiteral("mnuDoubling"));
    QVERIFY(command);
    QCOMPARE(command->text(), QStringLiteral("D&oubling"));
    auto* menu = window.findChild<QMenu*>(QStringLiteral("mnuTaxCalc"));
    QVERIFY(menu);
    QCOMPARE(menu->actions().last(), command);  // after the program's own
    // Triggering the command opens the form, which is then found by its form name.
    command->trigger();
    auto* form = qobject_cast<CalculatorWindow*>(window.findWindow(QStringLiteral("frmDoubling")));
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("Doubling"));
    QCOMPARE(form->helpTopic(), QStringLiteral("monthly"));
    QCOMPARE(form->calculation().inputs()[0].key, std::string_view("amount"));
    QCOMPARE(messages_.shown.size(), 0);
}

void TestCalculatorTest::listedAndRunByTheCommandLine() {
    const CliRun list = runCalc({"--list"}, "");
    QCOMPARE(list.status, 0);
    QVERIFY2(list.out.find("doubling\n  Doubling: twice an amount\n  inputs:   amount") != std::string::npos,
             list.out.c_str());
    const CliRun run = runCalc({"doubling"}, R"({"amount": 21})");
    QCOMPARE(run.status, 0);
    QCOMPARE(QString::fromStdString(run.out), QStringLiteral("{\"twice\":42}\n"));
}

void TestCalculatorTest::printsIntoItsOwnTable() {
    QVERIFY(findPrintTable(QStringLiteral("TestDoubling")));
    QTemporaryDir dir;
    AppContext context(dir.path(), printCatalogue());
    // Input index 0 is the amount, so setting it to 5 gives twice 10, the value checked in the
    // database.
    auto model = kDoublingRow.make();
    model->setNumber(0, 5);
    model->setPrintOptions({"J. Smith", PrintEnglish});
    QVERIFY(!model->calculate());
    QWidget parent;
    QVERIFY(WritePrintRecord(context, &parent, QStringLiteral("TestDoubling"), model->print()));
    {
        // A separate connection named "check" is opened inside a block. The handle is destroyed
        // before removeDatabase at 267 runs, which Qt needs in order to drop the connection
        // cleanly.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(context.printDbPath());
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT TPName, Twice FROM TestDoubling")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("J. Smith"));
        QCOMPARE(q.value(1).toDouble(), 10.0);
        // The program's own tables are made beside it.
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM IRP5Mon")) && q.next());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
}

int main(int argc, char** argv) {
    // Before anything reads the rows.
    registerCalculatorForTest(kDoublingRow);
    // The row is registered before the application and the tests exist, so every list of rows
    // built later includes it.
    QApplication app(argc, argv);
    TestCalculatorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_testcalculator.moc"
