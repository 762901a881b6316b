// What the windows share while the program runs: the shared working state,
// the data folder with the paths of the stored files, and the print
// destination. One instance, owned by the main window (or by a test).
#pragma once

#include <QDir>
#include <QString>

#include "engine/sharedstate.h"
#include "storage/printdatabase.h"

namespace nettar {

// Organisation and application names, from which the default data folder is
// derived; both programs call this before anything else.
void setApplicationIdentity();

class AppContext {
public:
    // dataDir empty: the user's application-data folder. The folder is created
    // when missing, readable by its owner only (on Linux; Windows keeps its
    // default of the user's profile). `printCatalogue`: the print tables the
    // program's reports write and read (empty: it prints nothing).
    explicit AppContext(const QString& dataDir = {}, PrintCatalogue printCatalogue = {});

    SharedState state;

    // The printer chosen with Printer Setup during this run: direct prints go
    // to it. Both empty: the system's default printer.
    struct PrinterChoice {
        QString printerName;
        QString outputFile;  // "print to file": a PDF written there
    };
    PrinterChoice printer;

    const QString& dataDir() const { return dataDir_; }
    // Whether the data folder exists (or could be created) and can be written.
    bool dataDirUsable() const { return dataDirUsable_; }
    QString filePath(const QString& name) const { return QDir(dataDir_).filePath(name); }

    const QString& settingsDbPath() const { return settingsDbPath_; }
    const QString& printDbPath() const { return printDbPath_; }
    const PrintCatalogue& printCatalogue() const { return printCatalogue_; }
    // The print database of the data folder, over the program's catalogue.
    PrintDatabase printDatabase() const { return PrintDatabase(printDbPath_, printCatalogue_); }

    // The user's application-data folder (the same for nettar and nettar-calc;
    // call setApplicationIdentity() first).
    static QString defaultDataDir();
    // Where the stored files of a data folder are (empty: the default one),
    // for a caller that reads them without creating the folder.
    static QString settingsDbPathIn(const QString& dataDir);
    static QString printDbPathIn(const QString& dataDir);

private:
    QString dataDir_;
    bool dataDirUsable_ = false;
    QString settingsDbPath_;
    QString printDbPath_;
    PrintCatalogue printCatalogue_;
};

}  // namespace nettar
