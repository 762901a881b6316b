// What each window and panel test function starts from: a fresh data folder,
// the program's context over it and a message service that records instead
// of showing. Made in init(), dropped in cleanup() (messages first, the
// folder last). A window test's session also closes every window the test
// left open (report windows too) before the folder goes.
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "registry/printcatalogue.h"
#include "shell/calculatorwindow.h"
#include "shell/messages.h"
#include "shell/windowfactory.h"
#include "storage/appcontext.h"

namespace nettar::test {

struct Workspace {
    QTemporaryDir dir;
    AppContext context{dir.path(), printCatalogue()};
    RecordingMessages messages;
};

// A calculator window made by `create`, shown and active, as a menu command
// would leave it.
inline std::unique_ptr<CalculatorWindow> openWindow(WindowFactory* create, AppContext& context) {
    std::unique_ptr<CalculatorWindow> w(create(context, nullptr));
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get())) qWarning("window not active");
    return w;
}

struct WindowSession : Workspace {
    ~WindowSession() {
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    }
    std::unique_ptr<CalculatorWindow> open(WindowFactory* create) { return openWindow(create, context); }
};

}  // namespace nettar::test
