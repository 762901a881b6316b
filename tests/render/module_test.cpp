// The renderer module nettar-calc loads for --report: found beside the
// program, refused by name when missing or foreign, and loaded by no other
// call, which starts without Qt Gui at all.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <filesystem>
#include <string>

#include "render/renderer.h"
#include "tests/cli/calcprocess.h"

namespace {

using CalcRun = nettar::test::ProcessResult;
using nettar::test::runProgram;

const std::filesystem::path kModuleFolder = std::filesystem::path(NETTAR_RENDERER_PATH).parent_path();
const QByteArray kRecord = "{\"employee\":\"E1\",\"age\":40,\"remuneration\":10000}\n";

}  // namespace

TEST(RendererModule, IsTakenFromTheFirstFolderThatHasIt) {
    QTemporaryDir empty;
    const nettar::LoadedRenderer loaded = nettar::loadReportRenderer({empty.path().toStdString(), kModuleFolder});
    ASSERT_NE(loaded.renderer, nullptr) << loaded.problem;
    EXPECT_EQ(loaded.problem, "");
    // This process has no graphical application object to draw under.
    EXPECT_NE(loaded.renderer->unavailable().find("graphical application object"), std::string::npos);
}

TEST(RendererModule, AMissingOrForeignModuleIsNamed) {
    struct Case {
        const char* what;
        QByteArray file;  // what lies where the module should; empty: nothing
        const char* problem;
    };
    const Case cases[] = {
        {"no module", {}, "was not found (looked in "},
        {"a file that is no library", "not a library at all", "cannot be used: "},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath(QString::fromStdString(nettar::reportRendererFileName()));
        if (!c.file.isEmpty()) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.file);
        }
        const nettar::LoadedRenderer loaded = nettar::loadReportRenderer({folder.path().toStdString()});
        EXPECT_EQ(loaded.renderer, nullptr) << c.what;
        EXPECT_NE(loaded.problem.find(c.problem), std::string::npos) << c.what << ": " << loaded.problem;
        EXPECT_NE(loaded.problem.find(nettar::reportRendererFileName()), std::string::npos) << c.what;
        EXPECT_NE(loaded.problem.find(folder.path().toStdString()), std::string::npos) << c.what << ": " << loaded.problem;
    }
}

// nettar-calc copied without its module: --report is refused with the
// reason and exit status 2, before anything is read or created; every other
// call answers as the installed program does.
TEST(RendererModule, WithoutItOnlyReportsAreRefused) {
    QTemporaryDir work;
    const QString alone = work.filePath(QFileInfo(QStringLiteral(NETTAR_CALC_PATH)).fileName());
    ASSERT_TRUE(QFile::copy(QStringLiteral(NETTAR_CALC_PATH), alone));
    const QString data = work.filePath("data"), folder = work.filePath("out");
    const QStringList plain{"monthly", "--format", "jsonl", "--keep", "employee", "--data-dir", data};

    const CalcRun refused = runProgram(alone, plain + QStringList{"--report", folder}, kRecord);
    EXPECT_EQ(refused.status, 2) << refused.err.toStdString();
    EXPECT_EQ(refused.out, QByteArray());
    EXPECT_TRUE(refused.err.startsWith("nettar-calc: the report renderer ")) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("was not found")) << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));

    const CalcRun withoutModule = runProgram(alone, plain, kRecord);
    const CalcRun installed = runProgram(QStringLiteral(NETTAR_CALC_PATH), plain, kRecord);
    EXPECT_EQ(withoutModule.status, 0) << withoutModule.err.toStdString();
    EXPECT_EQ(withoutModule.out, installed.out);
    EXPECT_TRUE(withoutModule.out.startsWith("{\"employee\":\"E1\",\"tax_deduction\":")) << withoutModule.out.toStdString();
}

#ifdef __linux__
// What the program loads at start: its libraries (ldd), and what the dynamic
// loader opens in a run, with and without --report.
TEST(RendererModule, OnlyAReportCallLoadsQtGui) {
    const QString ldd = QStandardPaths::findExecutable(QStringLiteral("ldd"));
    if (ldd.isEmpty()) GTEST_SKIP() << "ldd is not installed";
    QProcess p;
    p.start(ldd, {QStringLiteral(NETTAR_CALC_PATH)});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray linked = p.readAllStandardOutput();
    ASSERT_TRUE(linked.contains("libQt6Core")) << linked.toStdString();
    EXPECT_FALSE(linked.contains("libQt6Gui")) << linked.toStdString();
    EXPECT_FALSE(linked.contains("libQt6DBus")) << linked.toStdString();

    QTemporaryDir work;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    const QStringList plain{"monthly", "--format", "jsonl", "--keep", "employee", "--data-dir", work.filePath("data")};
    const CalcRun calculation = runProgram(QStringLiteral(NETTAR_CALC_PATH), plain, kRecord, env);
    EXPECT_EQ(calculation.status, 0) << calculation.err.toStdString();
    EXPECT_FALSE(calculation.err.contains("libQt6Gui"));
    EXPECT_FALSE(calculation.err.contains("nettar-render"));

    const CalcRun report = runProgram(QStringLiteral(NETTAR_CALC_PATH), plain + QStringList{"--report", work.filePath("out")},
                               kRecord, env);
    EXPECT_EQ(report.status, 0) << report.err.right(2000).toStdString();
    EXPECT_TRUE(report.err.contains("nettar-render"));
    EXPECT_TRUE(QFile(work.filePath("out/E1.pdf")).exists());
}
#endif
