// What each window and panel test function starts from: a fresh data folder,
// the program's context over it and a message service that records instead
// of showing. Made in init(), dropped in cleanup() (messages first, the
// folder last).
#pragma once

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "shell/calculatorwindow.h"
#include "shell/messages.h"
#include "storage/appcontext.h"

namespace nettar::test {

struct Workspace {
    QTemporaryDir dir;
    AppContext context{dir.path()};
    RecordingMessages messages;
};

using WindowFactory = CalculatorWindow* (*)(AppContext&, QWidget*);

// A calculator window made by `create`, shown and active, as a menu command
// would leave it.
inline std::unique_ptr<CalculatorWindow> openWindow(WindowFactory create, AppContext& context) {
    std::unique_ptr<CalculatorWindow> w(create(context, nullptr));
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get())) qWarning("window not active");
    return w;
}

}  // namespace nettar::test
