#include "calculatorlauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "shell/messages.h"

namespace nettar {

QStringList CalculatorLauncher::defaultPrograms() {
#ifdef Q_OS_WIN
    return {QStringLiteral("calc.exe")};
#elif defined(Q_OS_MACOS)
    return {QStringLiteral("/System/Applications/Calculator.app/Contents/MacOS/Calculator"),
            QStringLiteral("/Applications/Calculator.app/Contents/MacOS/Calculator")};
#else
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),   QStringLiteral("galculator"),
            QStringLiteral("qalculate-gtk"),    QStringLiteral("mate-calc"), QStringLiteral("xcalc")};
#endif
}

CalculatorLauncher::CalculatorLauncher()
    : find([](const QString& name) {
          if (QDir::isAbsolutePath(name)) return QFileInfo(name).isExecutable() ? name : QString();
          return QStandardPaths::findExecutable(name);
      }),
      start([](const QString& path) { return QProcess::startDetached(path, {}); }) {}

QString CalculatorLauncher::launch(QWidget* parent) {
    for (const QString& name : programs) {
        const QString path = find ? find(name) : QString();
        if (!path.isEmpty() && start && start(path)) return path;
    }
    messages().show(parent, {QString(), notInstalledMessage(), Message::Icon::None});
    return {};
}

}  // namespace nettar
