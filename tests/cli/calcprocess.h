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

// `program` (a copy of nettar-calc, say) in the environment `env`.
inline ProcessResult runProgram(const QString& program, const QStringList& args, const QByteArray& input,
                                const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    EXPECT_TRUE(p.waitForStarted());
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// `headless`: as on a machine without a display (no DISPLAY, no
// WAYLAND_DISPLAY, no platform chosen).
inline ProcessResult runCalcProcess(const QStringList& args, const QByteArray& input, bool headless = false) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (headless)
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
    return runProgram(QStringLiteral(NETTAR_CALC_PATH), args, input, env);
}

}  // namespace nettar::test
