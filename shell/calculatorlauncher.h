// Starts the desktop's own calculator for the "&MS-Calculator" command. The
// program runs on its own: it is neither waited for nor watched.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace nettar {

class CalculatorLauncher {
public:
    static QString notInstalledMessage() {
        return QStringLiteral("The Microsoft Calculator is not installed or in the Windows directory");
    }
    // The calculators tried in turn: Windows' own, elsewhere the common
    // desktop calculators of Linux and other Unix desktops.
    static QStringList defaultPrograms();

    // Fixed names only: nothing typed by the user reaches the command.
    QStringList programs = defaultPrograms();
    // Full path of a program name, empty when it is not installed.
    std::function<QString(const QString& name)> find;
    // Starts the program detached; false when it did not start.
    std::function<bool(const QString& path)> start;

    CalculatorLauncher();

    // Starts the first calculator that is installed and starts. When none
    // does, shows the message (OK, no icon) and returns an empty string;
    // otherwise returns the path started.
    QString launch(QWidget* parent);
};

}  // namespace nettar
