// Several programs at once on one fresh data folder: settings writers,
// printers writing their own tables and nettar-calc runs reading the rates.
// Every save a writer was told succeeded must be in the file, no file may be
// lost or left half-made, and a reader sees either no store or a whole one.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "registry/printcatalogue.h"
#include "storage/appcontext.h"
#include "storage/printdatabase.h"
#include "storage/settingsstore.h"

using namespace nettar;

namespace {

constexpr int kRounds = 4;
constexpr int kSaves = 20;  // per writer and round
const int kSettingsWriters[] = {2, 3, 4};  // ids; 1 would read like the defaults
struct Printer {
    const char* table;
    const char* column;
    int id;
};
const Printer kPrinters[] = {
    {"IRP5Mon", "Employee", 5}, {"compcar", "TPName", 6}, {"CompHouse", "TPName", 7}, {"CarComparison", "TPName", 8}};
constexpr int kReaders = 6;
// Below every stored UIF limit, so the employee's UIF is 10 times the rate.
const QByteArray kReaderInput = "{\"age\":40,\"remuneration\":1000}\n{\"age\":50,\"remuneration\":1000}\n";

struct Run {
    QString what;
    std::unique_ptr<QProcess> process;
};

std::unique_ptr<QProcess> start(const QString& program, const QStringList& args) {
    auto p = std::make_unique<QProcess>();
    p->start(program, args);
    return p;
}

}  // namespace

class ConcurrentUseTest : public QObject {
    Q_OBJECT

private slots:
    void savesPrintsAndReadsAtOnceOnAFreshFolder();
};

void ConcurrentUseTest::savesPrintsAndReadsAtOnceOnAFreshFolder() {
    for (int round = 1; round <= kRounds; ++round) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString data = dir.filePath(QStringLiteral("data"));  // not there yet: the programs make it

        // Readers and writers interleaved, so they start as close together as
        // the system allows and race on creating the folder and the files.
        std::vector<Run> writers, readers;
        for (int i = 0; i < kReaders; ++i) {
            auto reader = start(QStringLiteral(NETTAR_CALC_PATH),
                                {QStringLiteral("monthly"), QStringLiteral("--format"), QStringLiteral("jsonl"),
                                 QStringLiteral("--data-dir"), data});
            reader->write(kReaderInput);
            reader->closeWriteChannel();
            readers.push_back({QStringLiteral("reader %1").arg(i), std::move(reader)});
            if (i < int(std::size(kSettingsWriters))) {
                const int id = kSettingsWriters[i];
                writers.push_back({QStringLiteral("settings writer %1").arg(id),
                                   start(QStringLiteral(STORAGE_WRITER_PATH),
                                         {QStringLiteral("settings"), data, QString::number(id),
                                          QString::number(kSaves)})});
            }
            if (i < int(std::size(kPrinters))) {
                const Printer& p = kPrinters[i];
                writers.push_back({QStringLiteral("printer %1").arg(p.id),
                                   start(QStringLiteral(STORAGE_WRITER_PATH),
                                         {QStringLiteral("print"), data, QLatin1String(p.table),
                                          QLatin1String(p.column), QString::number(p.id),
                                          QString::number(kSaves)})});
            }
        }

        const QString where = QStringLiteral("round %1: ").arg(round);
        for (Run& w : writers) {
            QVERIFY2(w.process->waitForFinished(60000), qPrintable(where + w.what + " did not finish"));
            const QByteArray out = w.process->readAllStandardOutput();
            const QString said = where + w.what + QStringLiteral(" said:\n") + QString::fromUtf8(out) +
                                 QString::fromUtf8(w.process->readAllStandardError());
            QVERIFY2(w.process->exitStatus() == QProcess::NormalExit && w.process->exitCode() == 0, qPrintable(said));
            // Every save waited its turn and succeeded.
            QVERIFY2(out.count("ok ") == kSaves && !out.contains("failed"), qPrintable(said));
        }
        std::set<double> rates{1};  // the defaults, before the first save
        for (int id : kSettingsWriters) rates.insert(id);
        for (Run& r : readers) {
            QVERIFY2(r.process->waitForFinished(60000), qPrintable(where + r.what + " did not finish"));
            const QString out = QString::fromUtf8(r.process->readAllStandardOutput());
            const QString err = QString::fromUtf8(r.process->readAllStandardError());
            const QString said = where + r.what + QStringLiteral(" said:\n") + out + err;
            QVERIFY2(r.process->exitStatus() == QProcess::NormalExit && r.process->exitCode() == 0, qPrintable(said));
            const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QVERIFY2(lines.size() == 2, qPrintable(said));
            for (const QString& line : lines) {
                const auto result = nlohmann::json::parse(line.toStdString());
                // One whole record: the employee's UIF and the levy come from the same save.
                const double uif = result["uif_employee"].get<double>() / 10;
                QVERIFY2(rates.count(uif) == 1, qPrintable(said));
                QVERIFY2(result["sdl"].get<double>() / 10 == uif, qPrintable(said));
            }
        }

        // The last save of all is some writer's last.
        const AppContext context(data, printCatalogue());
        const auto stored = SettingsStore(context.settingsDbPath()).load(SetupFields::SalaryPackage);
        QVERIFY2(stored.error.isEmpty(), qPrintable(where + stored.error));
        const SetupRecord& r = stored.record;
        QVERIFY2(rates.count(r.PensionCont) == 1 && r.PensionCont != 1, qPrintable(where));
        QCOMPARE(r.EmployerPenCont, double(kSaves));
        QCOMPARE(r.UIFLimit, r.PensionCont * 1000 + kSaves);
        QCOMPARE(r.SkillLevy, r.PensionCont);

        // Each printer's last print is in its own table.
        for (const Printer& p : kPrinters) {
            const auto read = context.printDatabase().read(QLatin1String(p.table));
            QVERIFY2(read.error.isEmpty(), qPrintable(where + read.error));
            bool found = false;
            for (const auto& [name, value] : read.record)
                if (name == p.column) {
                    found = true;
                    QCOMPARE(QString::fromStdString(std::get<std::string>(value)),
                             QStringLiteral("%1-%2").arg(p.id).arg(kSaves));
                }
            QVERIFY(found);
        }
        // Nothing half-made left beside them.
        QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{QStringLiteral("Crysprin.db"), QStringLiteral("Settings.db")}));
    }
}

QTEST_GUILESS_MAIN(ConcurrentUseTest)
#include "test_concurrentuse.moc"
