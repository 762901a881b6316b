// Runs the real nettar-calc executable as a script does: arguments, standard
// input, and what it printed and returned.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace nettar::test {

struct ProcessResult {
    int status;  // -1 when it did not end normally
    QByteArray out, err;
};

// `headless`: as on a machine without a display (no DISPLAY, no
// WAYLAND_DISPLAY, no platform chosen).
inline ProcessResult runCalcProcess(const QStringList& args, const QByteArray& input, bool headless = false) {
    QProcess p;
    if (headless) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(NETTAR_CALC_PATH), args);
    EXPECT_TRUE(p.waitForStarted());
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

}  // namespace nettar::test
