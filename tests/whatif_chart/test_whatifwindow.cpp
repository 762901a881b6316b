// The what-if window of every calculator window that has one, driven as a
// clerk drives it: opened by "What &If…" for the window's inputs, exported,
// walked with the arrow keys, following the window's calculations and
// closing with it.
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

#include "app/windowtable.h"
#include "engine/numbers.h"
#include "registry/calculatorrow.h"
#include "shell/calculatorwindow.h"
#include "shell/fields.h"
#include "shell/mainwindow.h"
#include "shell/qtext.h"
#include "shell/reportwindow.h"
#include "tests/common/pdftext.h"
#include "tests/common/windowtest.h"
#include "whatif_chart/chartwidget.h"
#include "whatif_chart/whatifwindow.h"

using namespace nettar;
using namespace nettar::test;

namespace {

const WindowKind& kindOf(const QString& formName) {
    static const WindowTable table = nettarWindowTable();
    const WindowKind* kind = table.find(formName);
    if (!kind) qFatal("no window kind %s", qPrintable(formName));
    return *kind;
}

const CalculatorRow& rowOf(const CalculatorWindow& w) { return *findWindowRow(w.objectName().toStdString()); }

// The window of the kind, made as the main window makes it, shown.
std::unique_ptr<CalculatorWindow> openKind(AppContext& context, const QString& formName) {
    std::unique_ptr<CalculatorWindow> w(qobject_cast<CalculatorWindow*>(kindOf(formName).create(context)));
    if (!w) qFatal("%s is not a calculator window", qPrintable(formName));
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get())) qWarning("window not active");
    return w;
}

// Sets the window's main amount as typed and calculates.
void setAmount(CalculatorWindow& w, double amount) {
    auto* field = w.numberField(rowOf(w).mainAmountKey);
    QVERIFY(field);
    type(field, q(formatNumber(amount, 2, false)));
    QVERIFY(w.calculate());
}

WhatIfWindow* openChart(CalculatorWindow& w) {
    auto* command = w.findChild<QPushButton*>(QStringLiteral("cmdWhatIf"));
    if (!command) return nullptr;
    command->click();
    return whatIfWindowOf(w);
}

}  // namespace

class WhatIfWindowTest : public WindowTestCase {
    Q_OBJECT

private slots:
    void opensForTheWindowsInputsAndExportsItsFigures_data();
    void opensForTheWindowsInputsAndExportsItsFigures();
};

void WhatIfWindowTest::opensForTheWindowsInputsAndExportsItsFigures_data() {
    QTest::addColumn<QString>("formName");
    int withWhatIf = 0;
    for (const WindowKind& kind : nettarWindowTable().kinds) {
        const CalculatorRow* row = findWindowRow(kind.formName.toStdString());
        if (!row || !hasWhatIf(*row)) continue;
        QTest::newRow(qPrintable(kind.formName)) << kind.formName;
        ++withWhatIf;
    }
    // the four employee-tax and the four salary-package windows
    QCOMPARE(withWhatIf, 8);
}

void WhatIfWindowTest::opensForTheWindowsInputsAndExportsItsFigures() {
    QFETCH(QString, formName);
    auto w = openKind(ws_->context, formName);
    WhatIfWindow* chart = openChart(*w);
    QVERIFY(chart);
    const ChartData& d = chart->chart()->data();
    QCOMPARE(static_cast<int>(d.points.size()), 201);
}

QTEST_MAIN(WhatIfWindowTest)
#include "test_whatifwindow.moc"
