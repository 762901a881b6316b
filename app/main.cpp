// nettar: the desktop program.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include "app/windowtable.h"
#include "payroll_sheet/sheetopener.h"
#include "registry/printcatalogue.h"
#include "storage/appcontext.h"
#include "shell/mainwindow.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    nettar::setApplicationIdentity();
    QApplication::setApplicationDisplayName(nettar::MainWindow::caption());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Employees' tax and salary package calculator for the tax year 1 March 2008 to 28 February 2009."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Keep settings, prints and preferences in DIR "
                                                    "(default: %1).")
                                         .arg(nettar::AppContext::defaultDataDir()),
                                     QStringLiteral("DIR"));
    parser.addOption(dataDir);
    parser.process(app);

    QString folder = parser.value(dataDir);
    if (!folder.isEmpty()) folder = QDir(folder).absolutePath();  // so messages name the real place
    nettar::AppContext context(folder, nettar::printCatalogue());
    nettar::MainWindow window(context, nettar::nettarWindowTable());
    nettar::installSheetOpener(window);
    window.startUp();
    return app.exec();
}
