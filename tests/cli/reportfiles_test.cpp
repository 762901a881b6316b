// The files of --report in a folder others may have planted things in, on a
// disk that fills: a report never goes through a link, never outside its
// folder, never over a file already there (unless --overwrite, and then only
// over a regular file), and appears only when it is whole.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#endif

#include "storage/reportfile.h"
#include "tests/cli/calcprocess.h"

namespace {

using nettar::ReplaceFile;
using nettar::ReportFileResult;
using nettar::writeReportFile;
using Status = ReportFileResult::Status;
using Result = nettar::test::ProcessResult;

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(cannot be read)");
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The temporary files of the writer, which must not be left behind.
QStringList leftovers(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".nettar-*")}, QDir::Files | QDir::Hidden | QDir::System);
}

// Records named E1, E2, ... by their kept "employee".
QByteArray monthlyRecords(int count) {
    QByteArray lines;
    for (int n = 1; n <= count; ++n)
        lines += "{\"employee\":\"E" + QByteArray::number(n) + "\",\"age\":40,\"remuneration\":" +
                 QByteArray::number(10000 + n) + "}\n";
    return lines;
}

Result runReports(const QTemporaryDir& work, const QString& folder, const QByteArray& input, bool overwrite = false) {
    QStringList args{"monthly", "--format", "jsonl", "--keep", "employee", "--data-dir", work.filePath("data"),
                     "--report", folder};
    if (overwrite) args << "--overwrite";
    return nettar::test::runCalcProcess(args, input, true);
}

}  // namespace

#ifndef _WIN32

TEST(ReportFile, WritesOnlyOverWhatItMayReplace) {
    struct Case {
        const char* what;
        const char* there;  // "", "file", "link", "dangling", "folder"
        ReplaceFile replace;
        Status expected;
    };
    const Case cases[] = {
        {"nothing there", "", ReplaceFile::Never, Status::Written},
        {"a file there", "file", ReplaceFile::Never, Status::Exists},
        {"a file there, to be replaced", "file", ReplaceFile::RegularFile, Status::Written},
        {"a link to a file elsewhere", "link", ReplaceFile::Never, Status::NotRegular},
        {"a link to a file elsewhere, replacing allowed", "link", ReplaceFile::RegularFile, Status::NotRegular},
        {"a link to nothing", "dangling", ReplaceFile::Never, Status::NotRegular},
        {"a link to nothing, replacing allowed", "dangling", ReplaceFile::RegularFile, Status::NotRegular},
        {"a folder", "folder", ReplaceFile::RegularFile, Status::NotRegular},
    };
    for (const Case& c : cases) {
        QTemporaryDir work;
        const QString folder = work.filePath("reports"), elsewhere = work.filePath("victim.txt");
        const QString target = QDir(folder).filePath("E1.pdf");
        ASSERT_TRUE(QDir().mkpath(folder));
        const std::string there = c.there;
        if (there == "file") {
            ASSERT_TRUE(writeFile(target, "mine"));
        }
        if (there == "link" || there == "dangling") {
            ASSERT_TRUE(QFile::link(elsewhere, target));
        }
        if (there == "link") {
            ASSERT_TRUE(writeFile(elsewhere, "another user's file"));
        }
        if (there == "folder") {
            ASSERT_TRUE(QDir().mkdir(target));
        }

        const ReportFileResult r = writeReportFile(target, "%PDF-report", c.replace);
        EXPECT_EQ(r.status, c.expected) << c.what << ": " << r.reason.toStdString();
        EXPECT_EQ(r.reason.isEmpty(), r.ok()) << c.what;
        if (c.expected == Status::Written) {
            EXPECT_EQ(contents(target), "%PDF-report") << c.what;
            EXPECT_FALSE(QFileInfo(target).isSymLink()) << c.what;
            EXPECT_EQ(QFileInfo(target).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0) << c.what;
        }
        if (there == "file" && c.expected != Status::Written) {
            EXPECT_EQ(contents(target), "mine") << c.what;
        }
        if (there == "link") {
            EXPECT_EQ(contents(elsewhere), "another user's file") << c.what;
        }
        if (there == "dangling") {
            EXPECT_FALSE(QFileInfo::exists(elsewhere)) << c.what << ": a file outside the folder";
        }
        if (there == "link" || there == "dangling") {
            EXPECT_TRUE(QFileInfo(target).isSymLink()) << c.what;
        }
        EXPECT_EQ(leftovers(folder), QStringList()) << c.what;
    }
}

TEST(ReportBatchFiles, LinksPlantedInTheFolderAreNeverFollowed) {
    for (const bool overwrite : {false, true}) {
        QTemporaryDir work;
        const QString folder = work.filePath("reports"), victim = work.filePath("victim.txt"),
                      nowhere = work.filePath("created-outside.pdf");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(writeFile(victim, "another user's file"));
        ASSERT_TRUE(QFile::link(victim, QDir(folder).filePath("E1.pdf")));
        ASSERT_TRUE(QFile::link(nowhere, QDir(folder).filePath("E2.pdf")));

        const Result r = runReports(work, folder, monthlyRecords(3), overwrite);
        const std::string err = r.err.toStdString();
        EXPECT_EQ(r.status, 2) << err;
        EXPECT_EQ(r.out.count('\n'), 3) << r.out.toStdString();  // every record is answered all the same
        EXPECT_EQ(contents(victim), "another user's file");
        EXPECT_EQ(QFileInfo(victim).permissions() & QFile::ReadOther, QFile::ReadOther);
        EXPECT_FALSE(QFileInfo::exists(nowhere));
        EXPECT_NE(err.find("record 1: no report: " + QDir(folder).filePath("E1.pdf").toStdString()), std::string::npos) << err;
        EXPECT_NE(err.find("record 2: no report: " + QDir(folder).filePath("E2.pdf").toStdString()), std::string::npos) << err;
        EXPECT_NE(err.find("; 1 report written"), std::string::npos) << err;
        EXPECT_TRUE(contents(QDir(folder).filePath("E3.pdf")).startsWith("%PDF"));
        EXPECT_EQ(leftovers(folder), QStringList());
    }
}

TEST(ReportBatchFiles, AFileAlreadyThereIsReplacedOnlyWithOverwrite) {
    QTemporaryDir work;
    const QString folder = work.filePath("reports"), mine = QDir(folder).filePath("E1.pdf");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeFile(mine, "my own notes"));

    const Result kept = runReports(work, folder, monthlyRecords(2));
    const std::string err = kept.err.toStdString();
    EXPECT_EQ(kept.status, 2) << err;
    EXPECT_EQ(contents(mine), "my own notes");
    EXPECT_NE(err.find("record 1: no report: " + mine.toStdString() +
                       ": a file of that name is already there (--overwrite replaces it)"),
              std::string::npos)
        << err;
    EXPECT_TRUE(contents(QDir(folder).filePath("E2.pdf")).startsWith("%PDF"));

    // E2.pdf is this batch's own report of the last call: replaced as well.
    const Result replaced = runReports(work, folder, monthlyRecords(2), true);
    EXPECT_EQ(replaced.status, 0) << replaced.err.toStdString();
    EXPECT_TRUE(contents(mine).startsWith("%PDF"));
    EXPECT_NE(replaced.err.indexOf("2 reports written"), -1) << replaced.err.toStdString();
}

// A disk that fills is stood in for by a limit on the size of a file: each
// report is cut short, and none may appear as written.
TEST(ReportBatchFiles, AReportThatCannotBeWrittenWholeIsNeverPublished) {
    QTemporaryDir work;
    const QString folder = work.filePath("reports");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] {
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the program
    });
    p.start(QStringLiteral(NETTAR_CALC_PATH), {"monthly", "--format", "jsonl", "--keep", "employee", "--data-dir",
                                               work.filePath("data"), "--report", folder});
    ASSERT_TRUE(p.waitForStarted());
    p.write(monthlyRecords(2));
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(120000));
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 2) << err;
    EXPECT_EQ(p.readAllStandardOutput().count('\n'), 2);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList()) << err;
    EXPECT_NE(err.find("record 1: no report: " + QDir(folder).filePath("E1.pdf").toStdString() + ": File too large"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("record 2: no report"), std::string::npos) << err;
    EXPECT_NE(err.find("; 0 reports written"), std::string::npos) << err;
}

TEST(ReportBatchFiles, TheFolderIsCreatedForItsOwnerOnly) {
    QTemporaryDir work;
    const QString folder = work.filePath("new/reports");
    const Result r = runReports(work, folder, monthlyRecords(1));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    for (const QString& created : {work.filePath("new"), folder}) {
        struct stat s {};
        ASSERT_EQ(::stat(QFile::encodeName(created).constData(), &s), 0);
        EXPECT_EQ(s.st_mode & 0777, 0700u) << created.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath("E1.pdf")));
}

#endif
