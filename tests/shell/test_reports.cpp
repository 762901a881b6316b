// The print database, the layout fill, the renderer and the report window:
// a record written and read back, refused records, layouts found without
// regard to case, every layout showing its table's fields, a PDF holding the
// record's labels and figures, and the failures reported with a message.
#include <QCryptographicHash>
#include <QDirIterator>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "storage/appcontext.h"
#include "tests/common/pdftext.h"
#include "tests/common/workspace.h"
#include "shell/messages.h"
#include "storage/printdatabase.h"
#include "shell/icons.h"
#include "shell/reportengine.h"
#include "shell/reportwindow.h"

using namespace nettar;
using nettar::test::pdfText;

namespace {

// What MonthlyPrint writes for an English print.
PrintRecord monthlyRecord(const std::string& name) {
    // Returns the fields as ordered name and value pairs. Labels are text, figures are double and
    // AgeNum alone is int16, and the readback test checks that kind as well as the value. The name
    // is appended after " For : ", so monthlyRecord("Jan") stores " For : Jan" in Employee, which
    // later checks expect with its leading space.
    return {
        {"TypeAM", std::string("Monthly Check")},
        {"Employee", " For : " + name},
        {"Age", std::string("Age : ")},
        {"AgeNum", std::int16_t(40)},
        {"Sal", std::string("Remuneration/salary")},
        {"SalNum", 10000.0},
        {"DirFees", std::string("Commissions")},
        {"DirFeesNum", 1500.5},
        {"TravAll", std::string("Travel allowance ")},
        {"TravOne", 2000.0},
        {"TravTwo", 1200.0},
        {"Bonus", std::string("Bonus")},
        {"BonusNum", 0.0},
        {"MedExp", std::string("Medical expenses")},
        {"MedExpNum", 0.0},
        {"PenCont", std::string("Allowable pension contributions")},
        {"PenContNum", 750.0},
        {"RACont", std::string("Allowable R/A contributions")},
        {"RAContNum", 0.0},
        {"SDate", std::string("Start date")},
        {"SDateNum", std::string("01/03/2008")},
        {"EDate", std::string("End date")},
        {"EDateNum", std::string("31/03/2008")},
        {"Total", std::string("Total")},
        {"TotalNum", 1234567.891},
        {"UIFEMPE", std::string("U.I.F. contribution employee")},
        {"UIFEMPENum", 100.0},
        {"UIFEMPR", std::string("U.I.F. contribution employer")},
        {"UIFEMPRNum", 100.0},
        {"SDL", std::string("S.D.L.")},
        {"SDLNum", 115.25},
        {"EOE", std::string("(E.& O.E.)")},
    };
}

// Prefixes each value with its variant alternative, so a comparison fails when either the value or
// the stored kind differs. Doubles use 17 significant digits so 1234567.891 survives exactly, and
// 20000.0 still prints as "double:20000".
QString toText(const PrintValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return QStringLiteral("text:") + QString::fromStdString(*s);
    if (const auto* d = std::get_if<double>(&v)) return QStringLiteral("double:") + QString::number(*d, 'g', 17);
    // Anything that is neither text nor double is taken as int16; std::get throws if the variant
    // ever holds another alternative.
    return QStringLiteral("int:") + QString::number(std::get<std::int16_t>(v));
}

// Linear scan that returns the first pair with the name. "(absent)" matches no tagged value, so a
// missing field fails the comparison instead of looking empty.
QString valueOf(const PrintRecord& record, const std::string& field) {
    for (const auto& [name, value] : record)
        if (name == field) return toText(value);
    return QStringLiteral("(absent)");
}

// SHA-256 of the whole file, used to prove a file is unchanged byte for byte. A file that cannot
// be opened gives an empty array, so two unreadable states compare equal.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void writeFile(const QString& path, const QByteArray& content) {
    // Parent folders are created first so overrides can be placed in a reports folder that does
    // not exist yet.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // QVERIFY in a void helper returns from the helper only; the failure is still recorded, but
    // the calling test goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Collects the ReportWindow instances among the top-level widgets by qobject_cast. The tests use
// it to count the windows launchReport opened and to delete leftovers.
QList<ReportWindow*> reportWindows() {
    QList<ReportWindow*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<ReportWindow*>(w)) out << r;
    return out;
}

}  // namespace

// Each private slot is one test case. Qt Test calls init before and cleanup after every one of
// them, once per data row for the data-driven ones.
class ReportsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void printRecordIsWrittenAndReadBack();
    void refusedRecordLeavesTheStoredOneWhole_data();
    void refusedRecordLeavesTheStoredOneWhole();
    void damagedPrintDatabaseIsReportedAndLeftWhole();
    void fillEscapesEveryValueAndFormatsAmounts();
    void layoutsAreFoundWithoutRegardToCase_data();
    void layoutsAreFoundWithoutRegardToCase();
    void everyShippedLayoutShowsEveryFieldOfItsTable();
    void layoutRendersToPdfWithTheRecordsLabelsAndFigures();
    void sharedPartsCanBeReplacedForEveryReport();
    void reportWindowOpensWithTheTitleAndExports();
    void reportTitleStaysOnOneLine_data();
    void reportTitleStaysOnOneLine();
    void kilometresAndDaysPrintWhole_data();
    void kilometresAndDaysPrintWhole();
    void documentIsNamedAfterTheReportAndItsEmployee_data();
    void documentIsNamedAfterTheReportAndItsEmployee();
    void reportFilesAreTheOwnersOnly();
    void exportNeverWritesThroughALink();
    void launchFailuresAreReported_data();
    void launchFailuresAreReported();

private:
    // The workspace for the current test, replaced in init. The tests use its context, its
    // directory and the recorder of shown messages.
    std::unique_ptr<test::Workspace> ws_;
};

void ReportsTest::init() {
    // A fresh workspace per test, so print records, overrides and recorded messages from one test
    // do not reach the next.
    ws_ = std::make_unique<test::Workspace>();
}

void ReportsTest::cleanup() {
    // Windows a test left open are deleted before the workspace goes, so the next test's
    // reportWindows() count starts at zero.
    for (ReportWindow* w : reportWindows()) delete w;
    ws_.reset();
}

void ReportsTest::printRecordIsWrittenAndReadBack() {
    // No parent widget is given. A successful write must show no message at all, which the check
    // on the recorder confirms.
    QVERIFY(WritePrintRecord(ws_->context, nullptr, QStringLiteral("IRP5Mon"), monthlyRecord("Jan")));
    QVERIFY(ws_->messages.shown.isEmpty());

    // A number for a text field is stored as its text (the Afrikaans weekly
    // print writes the week's days as a number into EDateNum).
    QVERIFY(WritePrintRecord(ws_->context, nullptr, QStringLiteral("IRP5Week"),
                             {{"EDateNum", 5.0}, {"AgeNum", std::int16_t(70)}, {"SalNum", std::int16_t(3)}}));

    // Every field written is read back and compared in tagged form, so a double that came back as
    // text would fail even with the same digits.
    const auto monthly = ReadPrintRecord(ws_->context, QStringLiteral("IRP5Mon"));
    QCOMPARE(monthly.error, QString());
    for (const auto& [name, value] : monthlyRecord("Jan"))
        QCOMPARE(valueOf(monthly.record, name), toText(value));

    const auto weekly = ReadPrintRecord(ws_->context, QStringLiteral("IRP5Week"));
    // EDateNum took 5.0 and reads as text "5"; AgeNum keeps int16 70; SalNum, given int16 3,
    // widens to double. TypeAM reads back as empty text rather than "(absent)", so the read
    // returns the columns the write never touched.
    QCOMPARE(valueOf(weekly.record, "EDateNum"), QStringLiteral("text:5"));
    QCOMPARE(valueOf(weekly.record, "AgeNum"), QStringLiteral("int:70"));
    QCOMPARE(valueOf(weekly.record, "SalNum"), QStringLiteral("double:3"));
    QCOMPARE(valueOf(weekly.record, "TypeAM"), QStringLiteral("text:"));  // never written

    // A print overwrites the one record in place; fields it does not name keep
    // what the last print left.
    QVERIFY(WritePrintRecord(ws_->context, nullptr, QStringLiteral("irp5mon"), {{"SalNum", 20000.0}}));
    const auto again = ReadPrintRecord(ws_->context, QStringLiteral("IRP5Mon"));
    QCOMPARE(valueOf(again.record, "SalNum"), QStringLiteral("double:20000"));
    QCOMPARE(valueOf(again.record, "Employee"), QStringLiteral("text: For : Jan"));
    {
        // A separate named connection reads the file directly. Every catalogue table must hold
        // exactly one row, so repeated writes replace rather than append.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count"));
        db.setDatabaseName(ws_->context.printDbPath());
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const PrintTable& t : printCatalogue()) {
            QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(t.name)) && q.next());
            QVERIFY2(q.value(0).toInt() == 1, qPrintable(t.name));
        }
        // The connection is closed and its handle leaves scope at the brace before removeDatabase;
        // removing a connection whose handle is still alive makes Qt warn that it is in use.
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("count"));
}

// Each row pairs a bad table, field or value kind with a phrase the shown message must contain.
void ReportsTest::refusedRecordLeavesTheStoredOneWhole_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("kind");  // 0 text, 1 double, 2 int16
    QTest::addColumn<QString>("message");

    // A table name with SQL appended must be refused by the catalogue lookup, with the stored file
    // left as it was.
    QTest::newRow("table outside the catalogue") << "IRP5Mon; DROP TABLE IRP5Mon" << "SalNum" << 1
                                                 << "no print table of that name";
    // A field name carrying an assignment must likewise not match any column of IRP5Mon.
    QTest::newRow("field outside the table") << "IRP5Mon" << "SalNum = 0, Sal" << 1 << "has no field";
    // Text into an amount is refused, although a number into a text field is stored as text (see
    // the readback test).
    QTest::newRow("text into an amount field") << "IRP5Mon" << "SalNum" << 0 << "takes an amount";
    // 40.5 cannot go into the int16 AgeNum; the refusal is about the fraction, not the size.
    QTest::newRow("fraction into a whole-number field") << "IRP5Mon" << "AgeNum" << 1 << "takes a whole number";
}

void ReportsTest::refusedRecordLeavesTheStoredOneWhole() {
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(int, kind);
    QFETCH(QString, message);

    // A good record is stored first and the file hashed, so any partial change by the refused
    // write would show in the hash.
    QVERIFY(WritePrintRecord(ws_->context, nullptr, QStringLiteral("IRP5Mon"), monthlyRecord("Jan")));
    const QByteArray before = fileHash(ws_->context.printDbPath());

    // kind picks the value: 0 gives "abc", 1 gives 40.5 and 2 gives int16 1.
    const PrintValue value = kind == 0   ? PrintValue(std::string("abc"))
                             : kind == 1 ? PrintValue(40.5)
                                         : PrintValue(std::int16_t(1));
    // The good pair first: a refusal must not leave half a record behind.
    const PrintRecord record{{"Sal", std::string("changed")}, {field.toStdString(), value}};
    QVERIFY(!WritePrintRecord(ws_->context, nullptr, table, record));
    // Exactly one message, containing both the row's phrase and the database path in native
    // separators.
    QCOMPARE(ws_->messages.shown.size(), 1);
    QVERIFY2(ws_->messages.last()->text.contains(message), qPrintable(ws_->messages.last()->text));
    QVERIFY2(ws_->messages.last()->text.contains(QDir::toNativeSeparators(ws_->context.printDbPath())),
             qPrintable(ws_->messages.last()->text));
    // The unchanged hash means even the valid "Sal" pair was kept out of the file.
    QCOMPARE(fileHash(ws_->context.printDbPath()), before);
}

void ReportsTest::damagedPrintDatabaseIsReportedAndLeftWhole() {
    // Fifty copies of a text line, which SQLite cannot open as a database.
    writeFile(ws_->context.printDbPath(), QByteArray("not a database, but someone's notes\n").repeated(50));
    const QByteArray before = fileHash(ws_->context.printDbPath());

    // The write is refused rather than the file being replaced by a new database. The message
    // names the file and calls it damaged, and the bytes stay the same.
    QVERIFY(!WritePrintRecord(ws_->context, nullptr, QStringLiteral("IRP5Mon"), monthlyRecord("Jan")));
    QCOMPARE(ws_->messages.shown.size(), 1);
    const QString text = ws_->messages.last()->text;
    QVERIFY2(text.contains(QDir::toNativeSeparators(ws_->context.printDbPath())), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("damaged")), qPrintable(text));
    QCOMPARE(fileHash(ws_->context.printDbPath()), before);
}

void ReportsTest::fillEscapesEveryValueAndFormatsAmounts() {
    // Double, triple and ampersand tags must all escape alike. Sal shows the three amount forms:
    // plain, _0 and _1. The sections test that a non-empty text and a non-zero number are true,
    // and that 0.0 and "" are false.
    const QString layout = QStringLiteral(
        "[{{Name}}|{{{Name}}}|{{&Name}}] [{{Sal}}|{{Sal_0}}|{{Sal_1}}] [{{Neg}}] [{{Age}}] "
        "{{#has_Name}}named{{/has_Name}}{{#has_Zero}}zero{{/has_Zero}}{{^has_Empty}}empty{{/has_Empty}}");
    const PrintRecord record{{"Name", std::string("<b>Smith & Sons</b>")},
                             {"Sal", 1234567.891},
                             {"Neg", -0.5},
                             {"Age", std::int16_t(65)},
                             {"Zero", 0.0},
                             {"Empty", std::string()}};
    // Traced: Sal gives "1 234 567.89" with a space between thousands, Sal_0 rounds to "1 234 568"
    // and Sal_1 gives "1 234 567.9". Neg gets two decimals, "-0.50"; the int16 Age prints "65"
    // without decimals. has_Zero hides "zero" and ^has_Empty shows "empty", giving "namedempty".
    const FilledReport filled = fillLayout(layout, record);
    QCOMPARE(filled.error, QString());
    const QString name = QStringLiteral("&lt;b&gt;Smith &amp; Sons&lt;/b&gt;");
    QCOMPARE(filled.html, QStringLiteral("[%1|%1|%1] [1 234 567.89|1 234 568|1 234 567.9] [-0.50] [65] namedempty")
                              .arg(name));

    // A section opened and never closed must come back as an error, not as partly filled HTML.
    QVERIFY(!fillLayout(QStringLiteral("{{#open}} never closed"), record).error.isEmpty());
}

// reportFile is given in the backslash form launchReport receives. fromOverride is the override's
// file name when it should win, and empty when the built-in layout is expected.
void ReportsTest::layoutsAreFoundWithoutRegardToCase_data() {
    QTest::addColumn<QString>("reportFile");
    QTest::addColumn<QString>("override");  // file put into <data>/reports, or empty
    QTest::addColumn<QString>("fromOverride");

    // ".rpt" leads to the ".html" layout of the same name, looked up without regard to case.
    QTest::newRow("catalogue name") << "\\Monthly.rpt" << "" << "";
    QTest::newRow("other case") << "\\MONTHLY.RPT" << "" << "";
    // Leading folders, ".." included, are dropped, so the name cannot lead the lookup outside the
    // reports folder.
    QTest::newRow("folders in the name are dropped") << "..\\..\\Monthly.rpt" << "" << "";
    // An override spelled "monthly.HTML" still serves "\Monthly.rpt", and its path is reported as
    // written on disk.
    QTest::newRow("override in the data folder, any case") << "\\Monthly.rpt" << "monthly.HTML" << "monthly.HTML";
    // An override for Monthly must not be picked up for Weekly, which comes from the resources.
    QTest::newRow("override of another report") << "\\Weekly.rpt" << "Monthly.html" << "";
}

void ReportsTest::layoutsAreFoundWithoutRegardToCase() {
    QFETCH(QString, reportFile);
    QFETCH(QString, override);
    QFETCH(QString, fromOverride);

    // The override is written under the workspace directory, and findLayout, given the context's
    // data folder, is expected to find it there.
    const QString reports = ws_->dir.filePath(QStringLiteral("reports"));
    if (!override.isEmpty()) writeFile(QDir(reports).filePath(override), "<p>{{SalNum}}</p>");
    const Layout layout = findLayout(ws_->context.dataDir(), reportFile);
    QCOMPARE(layout.error, QString());
    if (fromOverride.isEmpty()) {
        // A source beginning ":/reports/" is a Qt resource, meaning no override was used.
        QVERIFY2(layout.source.startsWith(QStringLiteral(":/reports/")), qPrintable(layout.source));
        QVERIFY(!layout.html.isEmpty());
    } else {
        QCOMPARE(layout.source, QDir(reports).filePath(fromOverride));
        QCOMPARE(layout.html, QStringLiteral("<p>{{SalNum}}</p>"));
    }
}

void ReportsTest::everyShippedLayoutShowsEveryFieldOfItsTable() {
    // Captures the field name of each tag after "{{", optional spaces and an optional #, ^, /, &
    // or {. "{{#has_Sal}}" yields "has_Sal" and "{{{Name}}}" yields "Name".
    static const QRegularExpression tag(QStringLiteral(R"(\{\{\s*[#^/&{]?\s*([A-Za-z0-9_]+))"));
    QStringList layouts;
    // Lists every resource under :/reports; the four named layouts must be among them.
    for (QDirIterator it(QStringLiteral(":/reports")); it.hasNext();) layouts << it.next();
    for (const QString required : {"Annual.html", "Monthly.html", "Weekly.html", "Daily.html"})
        QVERIFY2(layouts.contains(QStringLiteral(":/reports/") + required), qPrintable(required));

    // Partials come from the data folder, so an override there takes part in this check too.
    const PartialSource partials = layoutPartials(ws_->context.dataDir());
    for (const QString& path : layouts) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString html = QString::fromUtf8(file.readAll());
        // Only files with the table marker are reports; the rest are shared parts pulled in below.
        if (!html.contains(QLatin1String("nettar-table"))) continue;  // a shared part, not a report
        // with the shared parts it takes in, and theirs
        for (QStringList pending = partialNames(html); !pending.isEmpty();) {
            // Breadth-first expansion: each part's text is appended to html and its own partial
            // names are queued, so tags inside nested parts count as shown by the report.
            const QString name = pending.takeFirst();
            const QString part = partials(name);
            QVERIFY2(!part.isEmpty(), qPrintable(path + QStringLiteral(": no part ") + name));
            html += part;
            pending << partialNames(part);
        }
        // layoutTable reads the table name from the expanded HTML, and findPrintTable gives null
        // when the catalogue has no such table.
        const PrintTable* table = findPrintTable(layoutTable(html));
        QVERIFY2(table, qPrintable(path + QStringLiteral(": names no catalogue table")));
        // Rows a shared part shows only for a field this table has drop out here.
        static const QRegularExpression optional(QStringLiteral(R"(\{\{#has_(\w+)\}\}.*?\{\{/has_\1\}\})"),
                                                 QRegularExpression::DotMatchesEverythingOption);
        // The lazy match with the \1 back-reference ends each has_X section at its own closing
        // tag. When the table lacks column X, the whole section, tags included, is removed before
        // counting.
        for (auto m = optional.globalMatch(html); m.hasNext();) {
            const auto section = m.next();
            if (!table->column(section.captured(1))) html.remove(section.captured(0));
        }

        // used holds every tag name. shown drops has_ names and strips a trailing _0 or _1, so
        // "Sal_0" counts as showing Sal.
        QSet<QString> used, shown;
        for (auto m = tag.globalMatch(html); m.hasNext();) used << m.next().captured(1);
        // A field shows as itself or in whole rands or one decimal (an age, a count).
        static const QRegularExpression places(QStringLiteral("_[01]$"));
        // The loop variable is a copy, so remove() changes the copy, not the set being iterated.
        for (QString name : used)
            if (!name.startsWith(QLatin1String("has_"))) shown << name.remove(places);
        for (const PrintColumn& c : table->columns)
            QVERIFY2(shown.contains(c.name), qPrintable(path + QStringLiteral(" does not show ") + c.name));
        // In the other direction, each used name stripped of has_ and _0/_1 must be a column of
        // the table, so a mistyped field fails here.
        for (QString name : used) {
            name.remove(QRegularExpression(QStringLiteral("^has_|_[01]$")));
            QVERIFY2(table->column(name), qPrintable(path + QStringLiteral(" shows a field its table lacks: ") + name));
        }
    }
}

// The text is extracted with the external pdftotext tool; without it the test is skipped, not
// failed.
void ReportsTest::layoutRendersToPdfWithTheRecordsLabelsAndFigures() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // Markup and an ampersand in the name check that the PDF shows the name as typed, escaped in
    // the HTML rather than rendered as bold.
    PrintRecord record = monthlyRecord("<b>Jan</b> & Co");
    for (auto& [name, value] : record)
        if (name == "SalNum") value = 12345678.0;  // eight digits stay on one line
    QVERIFY(WritePrintRecord(ws_->context, nullptr, QStringLiteral("IRP5Mon"), record));
    // prepareReport returns the filled HTML and the table the layout names.
    const PreparedReport report = prepareReport(ws_->context, QStringLiteral("\\Monthly.rpt"));
    QCOMPARE(report.error, QString());
    QCOMPARE(report.table, QStringLiteral("IRP5Mon"));

    const QString pdf = ws_->dir.filePath(QStringLiteral("out/Monthly.pdf"));
    QDir().mkpath(QFileInfo(pdf).path());
    // The third argument is the document title; an empty string back means the export succeeded.
    QCOMPARE(exportReportPdf(report.html, pdf, QStringLiteral("Monthly")), QString());
    const QString text = pdfText(pdf);
    QVERIFY2(!text.isEmpty(), "pdftotext read nothing");

    // Label and figure on one line, in the window's number format; the name
    // exactly as typed.
    const QStringList lines{
        QStringLiteral("Monthly Check"),
        QStringLiteral("For : <b>Jan</b> & Co\\s+Age : 40"),
        QStringLiteral("Remuneration/salary\\s+R\\s+12 345 678.00"),
        QStringLiteral("Commissions\\s+R\\s+1 500.50"),
        QStringLiteral("Travel allowance\\s+R\\s+2 000.00\\s+60 %: R 1 200.00"),
        QStringLiteral("Allowable pension contributions\\s+R\\s+750.00"),
        QStringLiteral("Start date\\s+01/03/2008"),
        QStringLiteral("End date\\s+31/03/2008"),
        QStringLiteral("Total\\s+R\\s+1 234 567.89"),
        QStringLiteral("U.I.F. contribution employee\\s+R\\s+100.00"),
        QStringLiteral("S.D.L.\\s+R\\s+115.25"),
        QStringLiteral("\\(E.& O.E.\\)"),
    };
    // Each line is a regular expression; \s+ absorbs whatever spacing pdftotext puts between label
    // and figure. TotalNum 1234567.891 must print rounded to "1 234 567.89".
    for (const QString& line : lines)
        QVERIFY2(text.contains(QRegularExpression(line)), qPrintable(line + QStringLiteral("\nnot in:\n") + text));
}

// The shared parts come from their own files: one override in the data
// folder changes every report, and a figure of eight digits keeps one line.
void ReportsTest::sharedPartsCanBeReplacedForEveryReport() {
    // Only the footer is overridden; it uses EOE, so the override is filled like any layout.
    writeFile(ws_->dir.filePath(QStringLiteral("reports/report-footer.html")), "<p>Our own footer {{EOE}}</p>");
    QVERIFY(WritePrintRecord(ws_->context, nullptr, QStringLiteral("IRP5Mon"), monthlyRecord("Jan")));
    const PreparedReport report = prepareReport(ws_->context, QStringLiteral("\\Monthly.rpt"));
    QCOMPARE(report.error, QString());
    // The ampersand in "(E.& O.E.)" comes through escaped as &amp;, while the header and style
    // still come from the resources.
    QVERIFY(report.html.contains(QStringLiteral("Our own footer (E.&amp; O.E.)")));
    QVERIFY(report.html.contains(QStringLiteral("white-space: nowrap")));  // the shipped style, still in use
    QVERIFY(report.html.contains(QStringLiteral("Monthly Check")));         // and the shipped header
}

void ReportsTest::reportWindowOpensWithTheTitleAndExports() {
    const QString title =
        QStringLiteral("Monthly - To export printout click on the suitcase button or goto Help");
    QVERIFY(WritePrintRecord(ws_->context, nullptr, QStringLiteral("IRP5Mon"), monthlyRecord("Jan")));
    // The ReportWindow destination opens a window; success shows no message.
    QVERIFY(launchReport(ws_->context, nullptr, QStringLiteral("\\Monthly.rpt"), title, ReportDestination::ReportWindow));
    QVERIFY(ws_->messages.shown.isEmpty());

    const QList<ReportWindow*> windows = reportWindows();
    QCOMPARE(windows.size(), 1);
    QPointer<ReportWindow> window = windows.first();
    QCOMPARE(window->windowTitle(), title);
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());
    // WA_QuitOnClose is off, so closing this window does not end the application even when it is
    // the last one open.
    QVERIFY(!window->testAttribute(Qt::WA_QuitOnClose));
    QVERIFY(window->preview()->pageCount() >= 1);
    // The page indicator, and the suitcase that the title speaks of on the export command.
    QTRY_COMPARE(window->pageIndicator(), QStringLiteral("Page 1 of %1").arg(window->preview()->pageCount()));
    auto* exportAction = window->findChild<QAction*>(QStringLiteral("actExportPdf"));
    // Comparing cache keys checks for the very icon suitcaseIcon() returns, not one that merely
    // looks alike.
    QVERIFY(exportAction && exportAction->icon().cacheKey() == suitcaseIcon().cacheKey());

    // Export from the window; a failed export leaves the earlier file whole.
    const QString pdf = ws_->dir.filePath(QStringLiteral("Monthly.pdf"));
    QCOMPARE(window->exportPdf(pdf), QString());
    QVERIFY(QFileInfo(pdf).size() > 0);
    const QByteArray before = fileHash(pdf);
    // A path whose folders do not exist makes the export fail. The error names that path, and the
    // first export's bytes stay the same.
    const QString blocked = ws_->dir.filePath(QStringLiteral("no/such/folder/Monthly.pdf"));
    const QString error = window->exportPdf(blocked);
    QVERIFY2(error.contains(QDir::toNativeSeparators(blocked)), qPrintable(error));
    QCOMPARE(fileHash(pdf), before);

    // Closing deletes it: nothing is left behind by a report that was looked at.
    window->close();
    // Processing the posted deferred deletes lets the window be deleted now; QPointer then becomes
    // null, which shows that closing deletes it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
}

// reportFile and table select the layout and where the record goes; titleField is the field that
// carries the title.
void ReportsTest::reportTitleStaysOnOneLine_data() {
    QTest::addColumn<QString>("reportFile");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("titleField");
    QTest::addColumn<QString>("title");
    // The longest titles the program prints.
    for (const char* title : {"Nettar Salary Package Calculation : Monthly", "ZarizerOdu Salary Package Calculation : Monthly",
                              "ZarizerOdu Salary Package Calculation : Annual"})
        QTest::newRow(title) << "\\Nettar.rpt" << "SalPackage" << "MonAnn" << title;
    // The Monthly report takes its title from TypeAM in the full monthly record.
    QTest::newRow("Monthly Check") << "\\Monthly.rpt" << "IRP5Mon" << "TypeAM" << "Monthly Check";
}

// The title is one line within the page's width, beside nothing that could
// squeeze it.
void ReportsTest::reportTitleStaysOnOneLine() {
    QFETCH(QString, reportFile);
    QFETCH(QString, table);
    QFETCH(QString, titleField);
    QFETCH(QString, title);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    PrintRecord record = table == QLatin1String("IRP5Mon") ? monthlyRecord("Jan") : PrintRecord{{"TPName", std::string("Jan")}};
    for (auto& [name, value] : record)
        if (name == titleField.toStdString()) value = title.toStdString();
    if (table != QLatin1String("IRP5Mon")) record.push_back({titleField.toStdString(), title.toStdString()});
    QVERIFY(WritePrintRecord(ws_->context, nullptr, table, record));
    const PreparedReport report = prepareReport(ws_->context, reportFile);
    QCOMPARE(report.error, QString());
    const QString pdf = ws_->dir.filePath(QStringLiteral("title.pdf"));
    QCOMPARE(exportReportPdf(report.html, pdf), QString());

    // pdfPageWords returns the page width and each word with its box in points.
    const test::PdfPage page = test::pdfPageWords(pdf);
    QVERIFY2(page.width > 0, "pdftotext gave no page");
    const QStringList words = title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Finds the first index where the title's words appear consecutively; at stays -1 when they do
    // not.
    qsizetype at = -1;
    for (qsizetype i = 0; i + words.size() <= page.words.size() && at < 0; ++i) {
        bool all = true;
        for (qsizetype j = 0; j < words.size() && all; ++j) all = page.words[i + j].text == words[j];
        if (all) at = i;
    }
    QVERIFY2(at >= 0, qPrintable(title + QStringLiteral(": not found on the page")));
    // 15 mm is 15 / 25.4 * 72, about 42.5 pt. On a 595.3 pt wide A4 page, a word's right edge may
    // reach about 552.8 pt, plus 1 pt of tolerance.
    const double margin = 15 / 25.4 * 72;  // the A4 page's 15 mm
    for (qsizetype j = 0; j < words.size(); ++j) {
        const QRectF box = page.words[at + j].box;
        // Each word's top must lie within 1 pt of the first word's top, so a wrapped title fails.
        QVERIFY2(qAbs(box.top() - page.words[at].box.top()) < 1, qPrintable(words[j] + QStringLiteral(" is on a line of its own")));
        QVERIFY2(box.right() <= page.width - margin + 1, qPrintable(words[j] + QStringLiteral(" runs past the margin")));
    }
}

// rows alternates a caption pattern and the figure expected beside it. Parentheses are escaped
// because both are used inside a regular expression.
void ReportsTest::kilometresAndDaysPrintWhole_data() {
    QTest::addColumn<QString>("reportFile");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("rows");  // caption and figure
    QTest::newRow("travel allowance, deemed costs")
        << "\\caepnrk.rpt" << "traveldeduction"
        << QStringList{"Close km reading", "45 000", "Open km reading", "20 000", "Business km \\(if kept\\)", "1 500",
                       "Period \\(number of days\\)", "184", "Business distance", "12 345.50"};
    // With records kept the layout shows only the readings and the days.
    QTest::newRow("travel allowance, records kept")
        << "\\caeprk.rpt" << "traveldeduction"
        << QStringList{"Close km reading", "45 000", "Open km reading", "20 000", "Period \\(number of days\\)", "184"};
    // The car comparison uses its own field names but must print readings whole in the same way.
    QTest::newRow("car comparison") << "\\CarComp.rpt" << "CarComparison"
                                    << QStringList{"Close km reading", "45 000", "Open km reading", "20 000",
                                                   "Business km \\(if kept\\)", "1 500"};
}

// Readings and days are whole: no cents on them; distances keep theirs.
void ReportsTest::kilometresAndDaysPrintWhole() {
    QFETCH(QString, reportFile);
    QFETCH(QString, table);
    QFETCH(QStringList, rows);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // Values are set so each expected figure can be traced. 45000.0 must print "45 000" with no
    // cents, 184.0 prints "184", and MBD 12345.5 keeps its cents as "12 345.50".
    const PrintRecord record =
        table == QLatin1String("CarComparison")
            ? PrintRecord{{"TPName", std::string("Jan")}, {"CloseKM", 45000.0}, {"OpenKM", 20000.0}, {"BussKM", 1500.0}}
            : PrintRecord{{"TPName", std::string("Jan")}, {"mta05", 45000.0},  {"mta06", 20000.0},
                          {"mta07", 1500.0},              {"mta14", 184.0},    {"DateStart", std::string("01/09/2008")},
                          {"MBD", 12345.5}};
    QVERIFY(WritePrintRecord(ws_->context, nullptr, table, record));
    const PreparedReport report = prepareReport(ws_->context, reportFile);
    QCOMPARE(report.error, QString());
    const QString pdf = ws_->dir.filePath(QStringLiteral("km.pdf"));
    QCOMPARE(exportReportPdf(report.html, pdf), QString());
    const QString text = pdfText(pdf);
    for (qsizetype i = 0; i + 1 < rows.size(); i += 2) {
        // After the figure must come whitespace or the end of a line (MultilineOption makes $
        // match there), so "45 000" cannot match the start of "45 000.00".
        const QRegularExpression line(rows[i] + QStringLiteral("\\s+") + rows[i + 1] + QStringLiteral("(\\s|$)"),
                                      QRegularExpression::MultilineOption);
        QVERIFY2(text.contains(line), qPrintable(line.pattern() + QStringLiteral("\nnot in:\n") + text));
    }
}

// name is given to launchReport; document is the expected PDF title and fileName the suggested
// export name.
void ReportsTest::documentIsNamedAfterTheReportAndItsEmployee_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("an employee") << "J. Smith" << "Monthly Check - J. Smith" << "Monthly Check - J. Smith.pdf";
    QTest::newRow("no name") << "" << "Monthly Check" << "Monthly Check.pdf";
    // Each of "/", ":", "<" and ">" becomes "_" in the file name only: "A/B: <C>" gives "A_B_
    // _C_". The title keeps the name as typed.
    QTest::newRow("a name that is no file name")
        << "A/B: <C>" << "Monthly Check - A/B: <C>" << "Monthly Check - A_B_ _C_.pdf";
}

// The window's title is an instruction; the document is called after the
// report and its employee: the PDF's title, the export's file name.
void ReportsTest::documentIsNamedAfterTheReportAndItsEmployee() {
    QFETCH(QString, name);
    QFETCH(QString, document);
    QFETCH(QString, fileName);
    const QString title =
        QStringLiteral("Monthly - To export printout click on the suitcase button or goto Help");
    QVERIFY(WritePrintRecord(ws_->context, nullptr, QStringLiteral("IRP5Mon"), monthlyRecord("Jan")));
    // The empty braces leave the argument before the employee's name at its default.
    QVERIFY(launchReport(ws_->context, nullptr, QStringLiteral("\\Monthly.rpt"), title,
                         ReportDestination::ReportWindow, {}, name));
    const QList<ReportWindow*> windows = reportWindows();
    QCOMPARE(windows.size(), 1);
    // The unique_ptr owns the window, so it is deleted even when a check fails or the test is
    // skipped below.
    std::unique_ptr<ReportWindow> window(windows.first());
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(window->documentName(), document);
    QCOMPARE(window->suggestedFileName(), fileName);

    // pdfinfo reads the title from the PDF; without it the name checks above still count and the
    // rest is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) QSKIP("pdfinfo (poppler-utils) is not installed");
    const QString pdf = ws_->dir.filePath(QStringLiteral("named.pdf"));
    QCOMPARE(window->exportPdf(pdf), QString());
    QCOMPARE(test::pdfTitle(pdf), document);
}

// An exported PDF and a print to a file hold the employee's pay, as the print
// database does: readable by their owner only (Linux).
void ReportsTest::reportFilesAreTheOwnersOnly() {
#ifdef Q_OS_WIN
    // Permission bits are checked only outside Windows.
    QSKIP("Windows keeps the permissions of the folder the file is put in");
#else
    QVERIFY(WritePrintRecord(ws_->context, nullptr, QStringLiteral("IRP5Mon"), monthlyRecord("Jan")));
    const PreparedReport report = prepareReport(ws_->context, QStringLiteral("\\Monthly.rpt"));
    QCOMPARE(report.error, QString());
    const QString exported = ws_->dir.filePath(QStringLiteral("Exported.pdf"));
    QCOMPARE(exportReportPdf(report.html, exported), QString());
    const QString printed = ws_->dir.filePath(QStringLiteral("Printed.pdf"));
    // With an output file set, the Printer destination writes a PDF there; one information message
    // reports where it went.
    ws_->context.printer.outputFile = printed;
    QVERIFY(launchReport(ws_->context, nullptr, QStringLiteral("\\Monthly.rpt"), {}, ReportDestination::Printer));
    QCOMPARE(ws_->messages.shown.size(), 1);  // where the report went
    QCOMPARE(ws_->messages.last()->icon, Message::Icon::Information);

    // Group and other read and write bits must all be clear on each file, the print database
    // included.
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    for (const QString& file : {exported, printed, ws_->context.printDbPath()}) {
        QVERIFY2(QFileInfo(file).size() > 0, qPrintable(file));
        QVERIFY2((QFile::permissions(file) & others) == QFile::Permissions(), qPrintable(file));
    }
#endif
}

// The save dialog asks before a file is replaced, so an export replaces a
// regular file; a link of that name (planted in a shared folder) is never
// written through, to another file or to a new one outside the folder.
void ReportsTest::exportNeverWritesThroughALink() {
#ifdef Q_OS_WIN
    QSKIP("links need privileges on Windows");
#else
    QVERIFY(WritePrintRecord(ws_->context, nullptr, QStringLiteral("IRP5Mon"), monthlyRecord("Jan")));
    const PreparedReport report = prepareReport(ws_->context, QStringLiteral("\\Monthly.rpt"));
    QCOMPARE(report.error, QString());
    const QDir dir(ws_->dir.path());
    // A file of another content stands for one a link might point at; it must keep its bytes.
    QFile victim(dir.filePath(QStringLiteral("victim.txt")));
    QVERIFY(victim.open(QIODevice::WriteOnly) && victim.write("another user's file") > 0);
    victim.close();
    const QString linked = dir.filePath(QStringLiteral("Linked.pdf")), dangling = dir.filePath(QStringLiteral("Dangling.pdf"));
    // One link points at the existing file, the other at a path that does not exist, which a write
    // through it would create.
    QVERIFY(QFile::link(victim.fileName(), linked));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside.pdf")), dangling));
    // Each export must fail naming the link, and the link must still be a link afterwards, not
    // replaced by a regular file.
    for (const QString& link : {linked, dangling}) {
        const QString error = exportReportPdf(report.html, link);
        QVERIFY2(error.contains(QDir::toNativeSeparators(link)), qPrintable(error));
        QVERIFY(QFileInfo(link).isSymLink());
    }
    QVERIFY(victim.open(QIODevice::ReadOnly));
    QCOMPARE(victim.readAll(), QByteArray("another user's file"));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("outside.pdf"))));

    // A regular file of the same name is replaced in place: afterwards it starts with the PDF
    // signature.
    const QString earlier = dir.filePath(QStringLiteral("Earlier.pdf"));
    QFile file(earlier);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("an earlier export") > 0);
    file.close();
    QCOMPARE(exportReportPdf(report.html, earlier), QString());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("%PDF"));
#endif
}

void ReportsTest::launchFailuresAreReported_data() {
    QTest::addColumn<int>("situation");
    QTest::addColumn<QString>("reportFile");
    QTest::addColumn<QStringList>("mentions");

    // 0: no layout; 1: layout naming no table; 2: no print database;
    // 3: damaged print database; 4: printing with no printer set up.
    const QString reports = QStringLiteral("reports");
    // A missing layout names the expected .html file and the reports folder.
    QTest::newRow("layout file missing") << 0 << "\\Nope.rpt" << QStringList{"Nope.html", reports};
    // An override Monthly.html without a table leads to a message about the print table.
    QTest::newRow("layout names no print table") << 1 << "\\Monthly.rpt" << QStringList{"Monthly.html", "print table"};
    // With no print database the message names the file and says it does not exist.
    QTest::newRow("print database missing") << 2 << "\\Monthly.rpt" << QStringList{"Crysprin.db", "does not exist"};
    QTest::newRow("print database damaged") << 3 << "\\Monthly.rpt" << QStringList{"Crysprin.db", "damaged"};
    QTest::newRow("no printer") << 4 << "\\Monthly.rpt" << QStringList{"no printer"};
}

void ReportsTest::launchFailuresAreReported() {
    QFETCH(int, situation);
    QFETCH(QString, reportFile);
    QFETCH(QStringList, mentions);

    // Situations 2 and 3 write no record, so situation 2 has no print database and situation 3
    // starts from the garbage file alone.
    if (situation != 2 && situation != 3)
        QVERIFY(WritePrintRecord(ws_->context, nullptr, QStringLiteral("IRP5Mon"), monthlyRecord("Jan")));
    if (situation == 1) writeFile(ws_->dir.filePath(QStringLiteral("reports/Monthly.html")), "<p>{{SalNum}}</p>");
    if (situation == 3) writeFile(ws_->context.printDbPath(), "garbage");
    const auto destination = situation == 4 ? ReportDestination::Printer : ReportDestination::ReportWindow;
    // With a default printer present, launching would really print, so the no-printer case is
    // skipped.
    if (situation == 4 && !QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer; printing would use it");

    // Every failure returns false, shows exactly one message containing each expected phrase and
    // leaves no report window open.
    QVERIFY(!launchReport(ws_->context, nullptr, reportFile, QStringLiteral("title"), destination));
    QCOMPARE(ws_->messages.shown.size(), 1);
    for (const QString& m : mentions)
        QVERIFY2(ws_->messages.last()->text.contains(m), qPrintable(m + QStringLiteral(" not in: ") + ws_->messages.last()->text));
    QVERIFY(reportWindows().isEmpty());
}

// QTEST_MAIN creates the application object and runs every slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ReportsTest)
#include "test_reports.moc"
