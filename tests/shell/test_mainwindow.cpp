// The main window over the program's own table of window kinds: start-up,
// menus, one instance per kind, the cascade rule, Initialise All, shut-down,
// the About preference, help and the calculator command.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

#include "app/windowtable.h"
#include "registry/printcatalogue.h"
#include "shell/about.h"
#include "shell/icons.h"
#include "shell/calculatorwindow.h"
#include "shell/printpanel.h"
#include "shell/workingpanel.h"
#include "storage/appcontext.h"
#include "shell/helpbrowser.h"
#include "shell/helpprompt.h"
#include "shell/mainwindow.h"
#include "shell/messages.h"

using namespace nettar;

namespace {

// What happened to the windows of the table while a test ran.
struct Journal : QObject {
    QMap<QString, int> created;
    QMap<QString, bool> waitCursorAtCreation;
    QStringList closed;
    QList<double> carValueAtClose;  // the shared state as each window closed
    AppContext* context = nullptr;

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Close) {
            closed << watched->objectName();
            carValueAtClose << context->state.CompanyCarRecord.carValue;
        }
        return false;
    }
};

// The program's table, each factory wrapped so the journal sees every window.
WindowTable journaled(Journal& journal) {
    WindowTable table = nettarWindowTable();
    for (WindowKind& kind : table.kinds) {
        kind.create = [create = kind.create, name = kind.formName, &journal](AppContext& c) {
            CalculatorForm* form = create(c);
            ++journal.created[name];
            const QCursor* cursor = QApplication::overrideCursor();
            journal.waitCursorAtCreation[name] = cursor && cursor->shape() == Qt::WaitCursor;
            form->installEventFilter(&journal);
            return form;
        };
    }
    return table;
}

void writePreference(const QString& folder, bool viewAbout);

// One run of the program. Without a data folder of the test's own it runs on
// a temporary one in which the About window has been declined, so that only
// the windows a test opens are open.
struct Session {
    explicit Session(QTime now = QTime(10, 1), const QString& dataDir = {}) {
        if (dataDir.isEmpty()) writePreference(folder.path(), false);
        context = std::make_unique<AppContext>(dataDir.isEmpty() ? folder.path() : dataDir, printCatalogue());
        journal.context = context.get();
        window = std::make_unique<MainWindow>(*context, journaled(journal));
        window->setClock([now] { return now; });
        window->setPrinterSetupDialog([](QPrinter&, QWidget*) { QFAIL("no printer dialog expected"); });
    }
    void start() { window->startUp(); }
    QMdiArea* area() const { return window->mdiArea(); }
    QMdiSubWindow* subOf(QWidget* form) const { return form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr; }
    template <typename T = QAction>
    T* item(const QString& name) const { return window->findChild<T*>(name); }
    int calculatorWindowsOpen() const {
        int n = 0;
        for (const WindowKind& k : window->windowTable().kinds) n += window->findWindow(k.formName) ? 1 : 0;
        return n;
    }

    QTemporaryDir folder;
    Journal journal;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<MainWindow> window;
};

void writePreference(const QString& folder, bool viewAbout) {
    AboutPreference preference(QDir(folder).filePath(AboutPreference::fileName()));
    preference.setViewAbout(viewAbout);
    QVERIFY(preference.save());
}

bool storedPreference(const QString& folder) {
    AboutPreference preference(QDir(folder).filePath(AboutPreference::fileName()));
    preference.load();
    return preference.viewAbout();
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void menuBarHasEveryCommandInOrder();
    void startUpShowsAboutAndPrompt_data();
    void startUpShowsAboutAndPrompt();
    void aboutPreferenceOutlivesTheRun();
    void versionAndCaptionTexts_data();
    void versionAndCaptionTexts();
    void eachKindOpensOnce_data();
    void eachKindOpensOnce();
    void cascadeFollowsTheKind_data();
    void cascadeFollowsTheKind();
    void calculatorFrameFollowsItsForm();
    void workingPanelStaysInsideTheMainWindow_data();
    void workingPanelStaysInsideTheMainWindow();
    void initialiseAllResetsThenClosesInTableOrder();
    void exitClosesEveryChildFirst();
    void helpOpensAtTheActiveWindowsTopic();
    void helpFileCoversEveryTopic();
    void calculatorCommand();
    void printerSetupKeepsOnePrinter();
    void printerSetupDialogChoosesWithoutPrinting();
    void printerSetupPrintToFileIsUsedByDirectPrints();
    void dataFolder_data();
    void dataFolder();

private:
    RecordingMessages messages_;
};

void MainWindowTest::menuBarHasEveryCommandInOrder() {
    Session s;
    s.start();
    QCOMPARE(s.window->windowTitle(), QStringLiteral("Nettar 2009"));

    QStringList outline;
    for (QAction* top : s.window->menuBar()->actions()) {
        if (QMenu* menu = top->menu()) {
            outline << menu->objectName() + ' ' + menu->title();
            for (QAction* a : menu->actions())
                outline << "  " + a->objectName() + ' ' + (a->isSeparator() ? QStringLiteral("-") : a->text());
        } else {
            outline << top->objectName() + ' ' + top->text();
        }
    }
    const QStringList expected = {
        "mnuFile &File",
        "  mnuOpenSheet &Open Payroll Sheet…",
        "  Space0 -",
        "  mnuNew &Initialise All",
        "  Space1 -",
        "  mnuPrinterSet &Printer Setup",
        "  Space2 -",
        "  mnuExit E&xit",
        "mnuNettar &Nettar",
        "  mnuNettarMon &Monthly",
        "  mnuNettarAnn &Annual",
        "mnuZOza F&orwardTax",
        "  mnuZOzaMon &Monthly",
        "  mnuZOzaAnn &Annual",
        "mnuTaxCalc &TaxCalcs",
        "  mnuAnnual &Annual",
        "  mnuMonthly &Monthly",
        "  mnuWeekly &Weekly",
        "  mnuDaily &Daily",
        "mnuCarCalcs &Car Calculations",
        "  mnuCompCar &Company car",
        "  mnuCarAll1 Car Allowance",
        "  mnuCarComparison Car Comparison",
        "mnuCompHouse Co&mpany House",
        "mnuMSCalculator &MS-Calculator",
        "mnuHelp &Help",
        "  mnuContents C&ontents",
        "  Space3 -",
        "  mnuAbout &About Nettar2009...",
    };
    QCOMPARE(outline, expected);
}

void MainWindowTest::startUpShowsAboutAndPrompt_data() {
    QTest::addColumn<int>("stored");  // -1: never written
    QTest::addColumn<QTime>("now");
    QTest::addColumn<bool>("about");
    QTest::addColumn<bool>("prompt");

    QTest::newRow("first start at 10:35") << -1 << QTime(10, 35) << true << true;
    QTest::newRow("About wanted, 10:36") << 1 << QTime(10, 36) << true << false;
    QTest::newRow("About declined, 10:36") << 0 << QTime(10, 36) << false << false;
    QTest::newRow("About declined, on the hour") << 0 << QTime(11, 0) << false << true;
    QTest::newRow("About wanted, 23:55") << 1 << QTime(23, 55) << true << true;
    QTest::newRow("About wanted, 23:59") << 1 << QTime(23, 59) << true << false;
}

void MainWindowTest::startUpShowsAboutAndPrompt() {
    QFETCH(int, stored);
    QFETCH(QTime, now);
    QFETCH(bool, about);
    QFETCH(bool, prompt);

    QTemporaryDir folder;
    if (stored >= 0) writePreference(folder.path(), stored == 1);
    Session s(now, folder.path());
    s.context->state.CompanyCarRecord.carValue = 250000;
    s.start();

    QVERIFY(s.window->isVisible());
    QCOMPARE(s.context->state.CompanyCarRecord.carValue, 0.0);  // initialiseAll ran
    QCOMPARE(s.context->printDbPath(), s.context->filePath("Crysprin.db"));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(s.window->aboutWindow() != nullptr, about);
    QCOMPARE(s.window->helpPrompt() != nullptr, prompt);

    const QSize room = s.area()->viewport()->size();
    const auto placedAtStart = [&](QWidget* form) {
        QMdiSubWindow* sub = s.subOf(form);
        QCOMPARE(sub->x(), (room.width() - sub->width()) / 2);
        QCOMPARE(sub->y(), (room.height() - sub->height()) / 4);
    };
    if (about) {
        AboutWindow* w = s.window->aboutWindow();
        placedAtStart(w);
        QVERIFY(!s.subOf(w)->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!s.subOf(w)->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(w->findChild<QCheckBox*>("Check1")->isChecked(), false);
    }
    if (prompt) {
        frmF1* w = s.window->helpPrompt();
        placedAtStart(w);
        const Qt::WindowFlags flags = s.subOf(w)->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint) && !flags.testFlag(Qt::WindowMinimizeButtonHint) &&
                !flags.testFlag(Qt::WindowMaximizeButtonHint) && !flags.testFlag(Qt::WindowSystemMenuHint));
        // Shown last, so it lies above the About window.
        QCOMPARE(s.area()->subWindowList(QMdiArea::StackingOrder).last(), s.subOf(w));
        w->findChild<QPushButton*>("CSCmdBtn1")->click();
        QVERIFY(!s.window->helpPrompt());
    }
}

void MainWindowTest::aboutPreferenceOutlivesTheRun() {
    QTemporaryDir folder;
    {
        Session first(QTime(9, 1), folder.path());
        first.start();
        AboutWindow* about = first.window->aboutWindow();
        QVERIFY(about);
        about->findChild<QCheckBox*>("Check1")->click();
        about->findChild<QPushButton*>("Command1")->click();
        QVERIFY(!first.window->aboutWindow());
        QCOMPARE(storedPreference(folder.path()), false);
    }
    {
        Session second(QTime(9, 1), folder.path());
        second.start();
        QVERIFY(!second.window->aboutWindow());

        // The Help menu still opens it, near the client area's corner, box ticked.
        second.item("mnuAbout")->trigger();
        AboutWindow* about = second.window->aboutWindow();
        QVERIFY(about);
        const QPoint corner(qRound(100 * second.window->logicalDpiX() / 1440.0),
                            qRound(100 * second.window->logicalDpiY() / 1440.0));
        QCOMPARE(second.subOf(about)->pos(), corner);
        QVERIFY(about->findChild<QCheckBox*>("Check1")->isChecked());

        // Already open: moved back and brought to the front.
        second.subOf(about)->move(300, 200);
        second.window->openWindow("frmAnnual");
        second.item("mnuAbout")->trigger();
        QCOMPARE(second.subOf(about)->pos(), corner);
        QCOMPARE(second.area()->currentSubWindow(), second.subOf(about));

        // Unticked, then the program is closed with the About window open.
        about->findChild<QCheckBox*>("Check1")->click();
        second.item("mnuExit")->trigger();
        QVERIFY(!second.window->isVisible());
        QCOMPARE(storedPreference(folder.path()), true);
    }
    Session third(QTime(9, 1), folder.path());
    third.start();
    QVERIFY(third.window->aboutWindow());
}

void MainWindowTest::versionAndCaptionTexts_data() {
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    QTest::newRow("the program's version") << programVersionLine() << "Version: 1.01.000";
    QTest::newRow("minor padded to two, revision to three") << versionLine(2, 3, 4) << "Version: 2.03.004";
    QTest::newRow("wider numbers are not cut") << versionLine(10, 123, 4567) << "Version: 10.123.4567";
    QTest::newRow("access letter underlined") << mnemonicRichText("click &Help") << "click <u>H</u>elp";
    QTest::newRow("doubled ampersand and markup shown as typed")
        << mnemonicRichText("A && <b>") << "A &amp; &lt;b&gt;";
}

void MainWindowTest::versionAndCaptionTexts() {
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void MainWindowTest::eachKindOpensOnce_data() {
    QTest::addColumn<QString>("formName");
    for (const WindowKind& kind : nettarWindowTable().kinds) QTest::newRow(qPrintable(kind.formName)) << kind.formName;
}

void MainWindowTest::eachKindOpensOnce() {
    QFETCH(QString, formName);
    Session s;
    s.start();
    const WindowKind& kind = *s.window->windowTable().find(formName);
    QAction* command = s.item(kind.isMenuBarCommand() ? kind.menuName : kind.itemName);
    QVERIFY(command);

    command->trigger();
    CalculatorForm* form = s.window->findWindow(formName);
    QVERIFY(form);
    QCOMPARE(form->objectName(), formName);
    QCOMPARE(form->windowTitle(), kind.caption);
    QCOMPARE(form->helpTopic(), kind.helpTopic);
    QVERIFY(s.journal.waitCursorAtCreation[formName]);
    QVERIFY(!QApplication::overrideCursor());

    // A fixed border: no maximise button, and the frame cannot be dragged larger.
    QMdiSubWindow* sub = s.subOf(form);
    QVERIFY(!sub->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    const QSize size = sub->size();
    sub->resize(size + QSize(200, 200));
    QCOMPARE(sub->size(), size);

    // Again, after it was minimised: the same window, restored and in front.
    form->setProperty("typed", 42);
    sub->showMinimized();
    command->trigger();
    QCOMPARE(s.window->findWindow(formName), form);
    QCOMPARE(form->property("typed").toInt(), 42);
    QCOMPARE(s.journal.created[formName], 1);
    QVERIFY(!sub->isMinimized());
    QCOMPARE(s.area()->currentSubWindow(), sub);
    QCOMPARE(s.area()->subWindowList().size(), 1);  // and nothing else

    // Closed, it opens afresh.
    form->closeWindow();
    QVERIFY(!s.window->findWindow(formName));
    command->trigger();
    QCOMPARE(s.journal.created[formName], 2);
}

void MainWindowTest::cascadeFollowsTheKind_data() {
    QTest::addColumn<QString>("formName");
    QTest::addColumn<bool>("cascades");
    // Stated here rather than read from the table, so a wrong row shows up.
    const QStringList cascading = {"frmNettarMon", "frmNettarAnn", "frmZOzaMon", "frmZOzaAnn",
                                   "frmCompCar",   "frmCarAll1",   "frmCarComparison", "frmCompHouse"};
    for (const WindowKind& kind : nettarWindowTable().kinds)
        QTest::newRow(qPrintable(kind.formName)) << kind.formName << cascading.contains(kind.formName);
}

void MainWindowTest::cascadeFollowsTheKind() {
    QFETCH(QString, formName);
    QFETCH(bool, cascades);
    Session s;
    s.window->resize(1000, 800);
    s.start();
    // Another window, left somewhere by the user.
    const QString other = formName == "frmAnnual" ? "frmDaily" : "frmAnnual";
    QMdiSubWindow* otherSub = s.subOf(s.window->openWindow(other));
    otherSub->move(211, 133);
    const QSize otherSize = otherSub->size();

    QMdiSubWindow* sub = s.subOf(s.window->openWindow(formName));
    QCOMPARE(otherSub->pos() != QPoint(211, 133), cascades);
    QCOMPARE(otherSub->size(), otherSize);
    if (cascades) {
        // The opened window ends on top, one step down and right of the other.
        QCOMPARE(otherSub->pos(), QPoint(0, 0));
        QVERIFY(sub->x() > 0 && sub->x() == sub->y());
        QCOMPARE(s.area()->subWindowList(QMdiArea::StackingOrder).last(), sub);
    }
}

void MainWindowTest::calculatorFrameFollowsItsForm() {
    // A window that shows a panel on demand, as the print and setup panels do.
    QTemporaryDir folder;
    AppContext context(folder.path(), printCatalogue());
    WindowTable table;
    table.menus = {{"mnuTest", "&Test"}};
    QPointer<QLabel> panel;
    table.kinds = {{"frmPanel", "Panel", "mnuTest", "mnuPanel", "&Panel", false, "contents",
                    [&panel](AppContext&) {
                        auto* form = new CalculatorForm;
                        auto* layout = new QVBoxLayout(form);
                        layout->addWidget(new QLabel("Always there"));
                        panel = new QLabel("A panel that is much wider than the rest of the window");
                        panel->hide();
                        layout->addWidget(panel);
                        return form;
                    }}};
    MainWindow window(context, table);
    window.setClock([] { return QTime(8, 1); });
    window.startUp();
    CalculatorForm* form = window.openWindow("frmPanel");
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    const QSize closed = sub->size();

    panel->show();
    QTRY_VERIFY(sub->width() > closed.width());
    QCOMPARE(sub->minimumSize(), sub->maximumSize());
    QVERIFY(sub->contentsRect().contains(form->geometry()));
    panel->hide();
    QTRY_COMPARE(sub->size(), closed);
}

void MainWindowTest::workingPanelStaysInsideTheMainWindow_data() {
    QTest::addColumn<QString>("formName");
    for (const WindowKind& kind : nettarWindowTable().kinds) QTest::newRow(qPrintable(kind.formName)) << kind.formName;
}

// At the main window's start-up size, and smaller, the Working panel keeps
// the window inside the visible area: its steps wrap, and what does not fit
// scrolls.
void MainWindowTest::workingPanelStaysInsideTheMainWindow() {
    QFETCH(QString, formName);
    Session s;
    s.start();
    s.window->resize(1024, 740);  // the start-up size on a screen of 1280 × 1024 or more
    auto* form = qobject_cast<CalculatorWindow*>(s.window->openWindow(formName));
    if (!form) QSKIP("not a calculator window");
    form->calculate();
    QMdiSubWindow* sub = s.subOf(form);
    QWidget* visible = s.area()->viewport();
    WorkingPanel* panel = form->workingPanel();
    const auto settle = [] {
        // The frame follows its form once the layout has settled.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    };
    settle();
    const QSize closed = sub->size();
    const auto inside = [&](const QString& when) {
        settle();
        const QRect area = visible->rect();
        QVERIFY2(area.contains(sub->geometry()),
                 qPrintable(QStringLiteral("%1: the window %2,%3 %4×%5 is not inside the visible %6×%7")
                                .arg(when)
                                .arg(sub->x())
                                .arg(sub->y())
                                .arg(sub->width())
                                .arg(sub->height())
                                .arg(area.width())
                                .arg(area.height())));
        QVERIFY2(area.contains(QRect(panel->mapTo(visible, QPoint(0, 0)), panel->size())), qPrintable(when));
        // Every figure is in view or can be scrolled to.
        const QSize document = panel->document()->size().toSize();
        QVERIFY2(document.width() <= panel->viewport()->width() || panel->horizontalScrollBar()->maximum() > 0,
                 qPrintable(when));
        QVERIFY2(document.height() <= panel->viewport()->height() || panel->verticalScrollBar()->maximum() > 0,
                 qPrintable(when));
    };
    form->findChild<QPushButton*>("cmdWorking")->click();
    QVERIFY(panel->isVisible());
    inside(QStringLiteral("at the start-up size"));
    if (QTest::currentTestFailed()) return;

    // Room beside the fields for a narrow panel only, and a little below them.
    const QSize around = s.window->size() - visible->size();
    s.window->resize(closed.width() + around.width() + panel->fontMetrics().averageCharWidth() * 16,
                     closed.height() + around.height() + 20);
    inside(QStringLiteral("after the main window shrank"));
}

void MainWindowTest::initialiseAllResetsThenClosesInTableOrder() {
    Session s(QTime(10, 0));
    s.start();
    s.window->showAbout();
    QVERIFY(s.window->aboutWindow() && s.window->helpPrompt());
    QStringList tableOrder;
    for (const WindowKind& kind : s.window->windowTable().kinds) tableOrder << kind.formName;
    // Opened in another order than the one they close in.
    for (auto it = tableOrder.crbegin(); it != tableOrder.crend(); ++it) s.window->openWindow(*it);

    SharedState& state = s.context->state;
    state.CompanyCarRecord.carValue = 180000;
    state.CompanyCarRecord.fuelPaidBy = 2;
    state.CompanyHouseRecord.numberOfRooms = 4;
    state.IncludeFuel = 0;

    s.item("mnuNew")->trigger();

    QCOMPARE(s.journal.closed, tableOrder);
    // Every window closed after the reset (its closing may work on the reset state).
    QCOMPARE(s.journal.carValueAtClose, QList<double>(tableOrder.size(), 0.0));
    QCOMPARE(s.calculatorWindowsOpen(), 0);
    QVERIFY(s.window->aboutWindow() && s.window->helpPrompt());
    QCOMPARE(state.CompanyCarRecord.fuelPaidBy, 1.0);
    QCOMPARE(state.CompanyHouseRecord.numberOfRooms, 0.0);
    QCOMPARE(state.IncludeFuel, std::int16_t(1));
    QVERIFY(!QApplication::overrideCursor());

    // Nothing reopens by itself; the next command opens a fresh window.
    s.window->openWindow("frmCompCar");
    QCOMPARE(s.journal.created["frmCompCar"], 2);
    QCOMPARE(s.calculatorWindowsOpen(), 1);
}

void MainWindowTest::exitClosesEveryChildFirst() {
    Session s(QTime(10, 5));
    s.start();
    s.window->openWindow("frmMonthly");
    s.window->openWindow("frmCompHouse");
    s.window->showAbout();
    s.window->aboutWindow()->findChild<QCheckBox*>("Check1")->click();  // untick: show it again
    QVERIFY(s.window->helpPrompt());

    s.item("mnuExit")->trigger();

    QVERIFY(!s.window->isVisible());
    s.journal.closed.sort();
    QCOMPARE(s.journal.closed, QStringList({"frmCompHouse", "frmMonthly"}));
    for (QMdiSubWindow* sub : s.area()->subWindowList()) QVERIFY(sub->isHidden());
    QCOMPARE(storedPreference(s.folder.path()), true);
    QVERIFY(messages_.shown.isEmpty());
}

void MainWindowTest::helpOpensAtTheActiveWindowsTopic() {
    Session s;
    s.start();
    s.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    s.window->openWindow("frmMonthly");
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : s.window.get(), Qt::Key_F1);
    HelpBrowser* help = s.window->helpBrowser();
    QVERIFY(help && help->isVisible());
    QCOMPARE(help->browser()->source().fragment(), QStringLiteral("monthly"));
    QVERIFY(help->browser()->toPlainText().contains("Monthly (TaxCalcs)"));

    s.window->showAbout();
    s.window->showHelpForActiveWindow();
    QCOMPARE(help->browser()->source().fragment(), QStringLiteral("about"));

    s.item("mnuContents")->trigger();
    QCOMPARE(s.window->helpBrowser(), help);  // one help window
    QVERIFY(help->browser()->source().fragment().isEmpty());
    QVERIFY(help->browser()->isBackwardAvailable());

    s.window->close();
    QVERIFY(!help->isVisible());
    QVERIFY(messages_.shown.isEmpty());
}

void MainWindowTest::helpFileCoversEveryTopic() {
    QFile file(HelpBrowser::helpFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QStringList topics = {"contents", "about", "using-help", "data-folder", "settings", "printing", "keyboard"};
    for (const WindowKind& kind : nettarWindowTable().kinds) topics << kind.helpTopic;
    QStringList missing;
    for (const QString& topic : topics)
        if (html.count(QStringLiteral("<a name=\"%1\">").arg(topic)) != 1) missing << topic;
    QVERIFY2(missing.isEmpty(), qPrintable("no single anchor for: " + missing.join(", ")));
    // Every link inside the file leads somewhere.
    static const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
    QStringList broken;
    for (const QRegularExpressionMatch& m : link.globalMatch(html))
        if (!html.contains(QStringLiteral("name=\"%1\"").arg(m.captured(1)))) broken << m.captured(1);
    QVERIFY2(broken.isEmpty(), qPrintable("broken links: " + broken.join(", ")));
}

void MainWindowTest::calculatorCommand() {
    Session s;
    s.start();
    CalculatorLauncher& launcher = s.window->calculatorLauncher();

    // None installed: the message, OK and no icon.
    launcher.programs = {"nettar-test-no-such-calculator"};
    s.item("mnuMSCalculator")->trigger();
    QCOMPARE(messages_.shown.size(), 1);
    QCOMPARE(messages_.last()->text,
             QStringLiteral("The Microsoft Calculator is not installed or in the Windows directory"));
    QCOMPARE(messages_.last()->icon, Message::Icon::None);
    messages_.clear();

    // The first that is installed and starts is started, once.
    QStringList started;
    launcher.programs = {"missing", "broken", "works", "also-works"};
    launcher.find = [](const QString& name) { return name == "missing" ? QString() : "/opt/" + name; };
    launcher.start = [&started](const QString& path) {
        started << path;
        return path != "/opt/broken";
    };
    s.item("mnuMSCalculator")->trigger();
    QCOMPARE(started, QStringList({"/opt/broken", "/opt/works"}));
    QVERIFY(messages_.shown.isEmpty());

    // Found but none starts: the message again.
    launcher.start = [](const QString&) { return false; };
    s.item("mnuMSCalculator")->trigger();
    QCOMPARE(messages_.shown.size(), 1);
    messages_.clear();
}

void MainWindowTest::printerSetupKeepsOnePrinter() {
    Session s;
    s.start();
    QList<QPrinter*> shown;
    s.window->setPrinterSetupDialog([&shown](QPrinter& printer, QWidget*) {
        shown << &printer;
        printer.setDocName("chosen");
        printer.setPrinterName("Office laser");
    });
    s.item("mnuPrinterSet")->trigger();
    s.item("mnuPrinterSet")->trigger();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0], shown[1]);
    QCOMPARE(&s.window->printer(), shown[0]);
    QCOMPARE(s.window->printer().docName(), QStringLiteral("chosen"));
    // direct prints go to the printer chosen here
    QCOMPARE(s.context->printer.printerName, s.window->printer().printerName());
    QVERIFY(messages_.shown.isEmpty());
}

// The dialog only chooses the printer: nothing in it offers to print.
void MainWindowTest::printerSetupDialogChoosesWithoutPrinting() {
    QPrinter printer;
    QPrintDialog dialog(&printer);
    makePrinterSetupDialog(dialog);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Printer Setup"));
    QList<QDialogButtonBox*> boxes = dialog.findChildren<QDialogButtonBox*>();
    QVERIFY(!boxes.isEmpty());
    QCOMPARE(boxes.first()->button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        QVERIFY2(!b->text().remove('&').contains("Print"), qPrintable(b->text()));
    dialog.reject();
}

// "Print directly to printer" uses what Printer Setup chose, also a print to
// a file on a computer without printers.
void MainWindowTest::printerSetupPrintToFileIsUsedByDirectPrints() {
    Session s;
    s.start();
    // the program's own icon on its windows and message boxes, not the toolkit's
    QCOMPARE(QApplication::windowIcon().cacheKey(), programIcon().cacheKey());
    QTemporaryDir out;
    const QString pdf = out.filePath("monthly.pdf");
    s.window->setPrinterSetupDialog([&pdf](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    });
    s.item("mnuPrinterSet")->trigger();
    s.item("mnuMonthly")->trigger();
    auto* monthly = qobject_cast<CalculatorWindow*>(s.window->findWindow(QStringLiteral("frmMonthly")));
    QVERIFY(monthly);
    monthly->print();
    monthly->printPanel()->printButton()->click();
    // Nothing shows on the screen, so a message says where the report went.
    QCOMPARE(messages_.shown.size(), 1);
    QCOMPARE(messages_.last()->icon, Message::Icon::Information);
    QVERIFY2(messages_.last()->text.contains(QDir::toNativeSeparators(pdf)), qPrintable(messages_.last()->text));
    messages_.clear();
    QVERIFY(QFileInfo(pdf).size() > 0);
}

void MainWindowTest::dataFolder_data() {
    QTest::addColumn<QString>("below");  // the data folder, relative to a fresh temporary folder
    QTest::addColumn<bool>("usable");
    QTest::newRow("missing folder is created") << "new/nettar" << true;
    // A file where a folder should be: cannot be created, whoever runs the test.
    QTest::newRow("cannot be created") << "afile/nettar" << false;
}

void MainWindowTest::dataFolder() {
    QFETCH(QString, below);
    QFETCH(bool, usable);
    QTemporaryDir root;
    QFile blocker(root.filePath("afile"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString dir = root.filePath(below);

    Session s(QTime(8, 1), dir);
    s.start();

    QVERIFY(s.window->isVisible());
    QCOMPARE(QFileInfo(dir).isDir(), usable);
    if (usable) {
        QVERIFY(messages_.shown.isEmpty());
        QVERIFY(s.window->aboutWindow());  // an empty folder: the About window's default
    } else {
        QCOMPARE(messages_.shown.size(), 1);
        QCOMPARE(messages_.last()->title, QStringLiteral("Data Folder"));
        QVERIFY(messages_.last()->text.contains(QDir::toNativeSeparators(dir)));
        // Still works: windows open, the preference simply cannot be kept.
        QVERIFY(s.window->openWindow("frmAnnual"));
        s.item("mnuExit")->trigger();
        QVERIFY(!s.window->isVisible());
    }
    messages_.clear();
}

QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
