// A writer for the concurrent-use test: saves settings or prints, COUNT times,
// into one data folder, and reports each outcome on a line of its own:
//   storage_writer settings DIR ID COUNT
//   storage_writer print DIR TABLE COLUMN ID COUNT
// prints "ok ID SEQ" for every save the store reported as done and
// "failed ID SEQ: message" otherwise. The values written name the writer and
// the save, so the test can tell whose save the file holds.
#include <QCoreApplication>
#include <QTextStream>

#include "registry/printcatalogue.h"
#include "storage/appcontext.h"
#include "storage/printdatabase.h"
#include "storage/settingsstore.h"

using namespace nettar;

namespace {

// Every field within its range: a record the Setup panel could have saved.
SetupRecord recordOf(int id, int seq) {
    SetupRecord r;
    r.PensionCont = id;
    r.EmployerPenCont = seq;
    r.EmployeeUIF = id;
    r.EmployerUIF = seq % 100;
    r.SkillLevy = id;
    r.ProvCont = id;
    r.EmployerProvCont = seq % 100;
    r.UIFLimit = id * 1000 + seq;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = QCoreApplication::arguments();
    QTextStream out(stdout);
    const bool settings = a.size() == 5 && a[1] == QLatin1String("settings");
    const bool print = a.size() == 7 && a[1] == QLatin1String("print");
    if (!settings && !print) {
        QTextStream(stderr) << "usage: storage_writer settings DIR ID COUNT | print DIR TABLE COLUMN ID COUNT\n";
        return 2;
    }
    const AppContext context(a[2], printCatalogue());
    const int id = a[a.size() - 2].toInt();
    const int count = a[a.size() - 1].toInt();
    for (int seq = 1; seq <= count; ++seq) {
        QString error;
        if (settings) {
            error = SettingsStore(context.settingsDbPath()).save(recordOf(id, seq), SetupFields::SalaryPackage);
        } else {
            const std::string name = QStringLiteral("%1-%2").arg(id).arg(seq).toStdString();
            error = context.printDatabase().write(a[3], {{a[4].toStdString(), name}});
        }
        if (error.isEmpty())
            out << "ok " << id << ' ' << seq << '\n';
        else
            out << "failed " << id << ' ' << seq << ": " << error.simplified() << '\n';
        out.flush();
    }
    return 0;
}
