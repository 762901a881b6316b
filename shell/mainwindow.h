// MainWindow, the program's one top-level window: the menu bar, the child
// windows inside its client area (at most one of each kind), the start-up
// sequence, Initialise All and the shut-down.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTime>

#include <functional>
#include <memory>

#include "shell/calculatorlauncher.h"
#include "shell/windowkind.h"
#include "shell/about.h"

class QMdiArea;
class QMdiSubWindow;
class QPrintDialog;
class QPrinter;

namespace nettar {

class AppContext;
class CalculatorForm;
class HelpBrowser;
class frmF1;

// Makes a print dialog the "&Printer Setup" dialog: it only chooses the
// printer, so it is titled so and its confirm button says "OK", not "Print".
// (Where the system's own dialog is used, as on Windows, it stays as it is.)
void makePrinterSetupDialog(QPrintDialog& dialog);

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static QString caption() { return QStringLiteral("Nettar 2009"); }

    // The table says which windows exist and how they are opened; the
    // About-at-start-up preference is read here, from the data folder.
    MainWindow(AppContext& context, WindowTable table, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The load of the main window: centres and shows it, resets the shared
    // state, sets the paths, shows the About window when the preference says
    // so and the "F1 for Help" prompt when the minute is a multiple of 5.
    void startUp();

    // Opens the window of the kind (or brings the open one to the front,
    // untouched) and cascades when its kind does. Returns the window, or
    // nullptr for an unknown kind or a window that could not be created.
    CalculatorForm* openWindow(const QString& formName);
    // The open window of the kind, or nullptr.
    CalculatorForm* findWindow(const QString& formName) const;
    QMdiSubWindow* subWindow(const QString& formName) const;

    // Menu commands.
    void initialiseAll();     // "&Initialise All"
    void printerSetup();      // "&Printer Setup"
    void startCalculator();   // "&MS-Calculator"
    void showHelpContents();  // "C&ontents"
    void showAbout();         // "&About Nettar2009..."
    // F1: the help page of the window being worked in.
    void showHelpForActiveWindow();
    void showHelp(const QString& topic);
    // Cascades the open child windows without resizing them.
    void cascade();

    // "&Open Payroll Sheet...": the sheet window lives in a library that
    // builds on this one, so the program hands in how a sheet is opened.
    using SheetOpener = std::function<void(MainWindow&)>;
    void setSheetOpener(SheetOpener opener) { sheetOpener_ = std::move(opener); }
    void openPayrollSheet();
    // A sheet window: any number of them, each resizable.
    QMdiSubWindow* addSheetWindow(QWidget* form);

    AboutWindow* aboutWindow() const;
    frmF1* helpPrompt() const;
    HelpBrowser* helpBrowser() const;
    QMdiArea* mdiArea() const { return area_; }
    AppContext& context() { return context_; }
    AboutPreference& aboutPreference() { return aboutPreference_; }
    const WindowTable& windowTable() const { return table_; }
    // The printer chosen in Printer Setup, kept for the whole run.
    QPrinter& printer();
    CalculatorLauncher& calculatorLauncher() { return calculator_; }

    // The clock whose minute decides on the help prompt (tests set their own).
    using Clock = std::function<QTime()>;
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // The printer-setup dialog (tests replace it so that nothing blocks).
    using PrinterSetupDialog = std::function<void(QPrinter&, QWidget* parent)>;
    void setPrinterSetupDialog(PrinterSetupDialog dialog) { printerSetupDialog_ = std::move(dialog); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    QMdiSubWindow* addChild(QWidget* form, Qt::WindowFlags buttons);
    void bringToFront(QMdiSubWindow* sub);
    // Centred horizontally in the client area, top at a quarter of the height difference.
    void placeAtStart(QMdiSubWindow* sub);
    QMdiSubWindow* openAbout();
    int kindIndex(const QString& formName) const;

    AppContext& context_;
    WindowTable table_;
    QMdiArea* area_ = nullptr;
    QVector<QPointer<QMdiSubWindow>> open_;  // one slot per row of the table
    QPointer<QMdiSubWindow> about_;
    QPointer<QMdiSubWindow> prompt_;
    QPointer<HelpBrowser> help_;
    AboutPreference aboutPreference_;
    std::unique_ptr<QPrinter> printer_;
    CalculatorLauncher calculator_;
    Clock clock_;
    PrinterSetupDialog printerSetupDialog_;
    SheetOpener sheetOpener_;
};

}  // namespace nettar
