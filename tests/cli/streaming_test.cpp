// Batches are answered as they are read: the answer to a record is written
// before the next record is read, and no more than a record of the input is
// held, whatever the number of records.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <fstream>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "tests/cli/clirun.h"

namespace {

// Input that arrives in parts, as through a pipe from a program that writes
// one record and waits: before handing out each part it notes what had been
// written by then.
class PartsInput : public std::streambuf {
public:
    PartsInput(std::vector<std::string> parts, std::function<void(std::size_t part)> beforePart)
        : parts_(std::move(parts)), beforePart_(std::move(beforePart)) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (next_ == parts_.size()) return traits_type::eof();
        beforePart_(next_);
        std::string& part = parts_[next_++];
        setg(part.data(), part.data(), part.data() + part.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    std::vector<std::string> parts_;
    std::function<void(std::size_t)> beforePart_;
    std::size_t next_ = 0;
};

struct StreamCase {
    const char* what;
    const char* format;
    std::vector<std::string> parts;  // the last part is the last record
    std::size_t linesBeforeLastPart;  // output lines written when it is read
};

}  // namespace

TEST(Streaming, EachRecordIsAnsweredBeforeTheNextIsRead) {
    QTemporaryDir data;
    const StreamCase cases[] = {
        {"csv: the header and the first row", "csv",
         {"age,remuneration\n40,10000\n", "41,20000\n"}, 2},
        {"csv: a row ended CR LF", "csv", {"age,remuneration\r\n40,10000\r\n", "41,20000\r\n"}, 2},
        {"jsonl", "jsonl", {"{\"remuneration\":10000}\n", "{\"remuneration\":20000}\n"}, 1},
        {"jsonl: a blank line is answered too", "jsonl", {"{\"remuneration\":10000}\n\n", "{\"remuneration\":1}\n"}, 2},
    };
    for (const StreamCase& c : cases) {
        std::ostringstream out, err;
        std::vector<std::size_t> linesWritten;
        PartsInput parts(c.parts, [&](std::size_t) {
            const std::string so = out.str();
            linesWritten.push_back(static_cast<std::size_t>(std::count(so.begin(), so.end(), '\n')));
        });
        std::istream in(&parts);
        const int status = nettar::cli::runCli(
            {"monthly", "--format", c.format, "--data-dir", data.path().toStdString()}, in, out, err);
        EXPECT_EQ(status, 0) << c.what << ": " << err.str();
        ASSERT_EQ(linesWritten.size(), c.parts.size()) << c.what;
        EXPECT_EQ(linesWritten.back(), c.linesBeforeLastPart) << c.what << ": " << out.str();
        // The same answers as the whole input read at once.
        std::string whole;
        for (const std::string& p : c.parts) whole += p;
        EXPECT_EQ(out.str(), runCalc({"monthly", "--format", c.format, "--data-dir", data.path().toStdString()}, whole).out)
            << c.what;
    }
}

// A CSV input that breaks off after some rows: the rows before the break
// keep their answers, and the call fails naming the fault.
TEST(Streaming, CsvThatBreaksOffKeepsTheRowsAnswered) {
    QTemporaryDir data;
    const CliRun r = runCalc({"monthly", "--format", "csv", "--data-dir", data.path().toStdString()},
                             "age,remuneration\n40,10000\n41,\"20000\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(rowsOf(r.out).size(), 2u) << r.out;
    EXPECT_NE(r.err.find("the input is not CSV: unterminated quoted field starting on line 3"), std::string::npos)
        << r.err;
}

// Through a pipe, as a program that sends a record and waits for its answer
// before sending the next: the answer comes while the pipe is still open,
// with --report too. (The wait is only a guard against a hang.)
TEST(Streaming, APipedRecordIsAnsweredWhileThePipeIsOpen) {
    QTemporaryDir work;
    struct Case {
        const char* what;
        QStringList args;
        QByteArray first, second;
        int answerLines;  // to the first part
    };
    const QString data = work.filePath(QStringLiteral("data"));
    const Case cases[] = {
        {"jsonl", {"monthly", "--format", "jsonl", "--data-dir", data}, "{\"remuneration\":10000}\n",
         "{\"remuneration\":20000}\n", 1},
        {"jsonl with reports",
         {"monthly", "--format", "jsonl", "--data-dir", data, "--report", work.filePath(QStringLiteral("jsonl"))},
         "{\"remuneration\":10000}\n", "{\"remuneration\":20000}\n", 1},
        {"csv with reports",
         {"monthly", "--format", "csv", "--data-dir", data, "--report", work.filePath(QStringLiteral("csv"))},
         "age,remuneration\n40,10000\n", "41,20000\n", 2},
    };
    for (const Case& c : cases) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(NETTAR_CALC_PATH), c.args);
        ASSERT_TRUE(p.waitForStarted()) << c.what;
        p.write(c.first);
        QByteArray answer;
        while (answer.count('\n') < c.answerLines && p.waitForReadyRead(60000)) answer += p.readAllStandardOutput();
        EXPECT_EQ(answer.count('\n'), c.answerLines) << c.what << ": no answer while the pipe was open";
        p.write(c.second);
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(120000)) << c.what;
        answer += p.readAllStandardOutput();
        EXPECT_EQ(p.exitCode(), 0) << c.what << ": " << p.readAllStandardError().toStdString();
        EXPECT_EQ(answer.count('\n'), c.answerLines + 1) << c.what;
    }
}
