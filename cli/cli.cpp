#include "cli.h"

#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>

#include "cli/batch.h"
#include "cli/calculators.h"
#include "cli/csv.h"
#include "cli/inputstream.h"
#include "cli/options.h"
#include "cli/reportbatch.h"
#include "cli/storedsettings.h"
#include "cli/sweep.h"
#include "cli/values.h"
#include "cli/writers.h"
#include "storage/appcontext.h"

namespace nettar::cli {

namespace {

std::filesystem::path pathFromUtf8(const std::string& s) {
    return std::filesystem::path(std::u8string(s.begin(), s.end()));
}

// All of the input, or nullopt (with `error`) when the file cannot be read.
std::optional<std::string> readAll(std::istream& in, std::string& error, const std::string& name) {
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        // a file buffer's failed read
        in.setstate(std::ios::badbit);
    }
    if (in.bad()) {
        error = "cannot read " + name;
        return std::nullopt;
    }
    return text;
}

// Hands a record's outcome to the batch of reports, when there is one.
void report(ReportBatch* batch, const RecordResult& r) {
    if (!batch) return;
    if (r.outcome.refusal || !r.outcome.print) batch->refused();
    else batch->add(r.row, r.name, r.outcome);
}

BatchEngine::Settings engineSettings(const Options& o, bool print, std::size_t total) {
    BatchEngine::Settings s;
    s.keep = o.keep;
    s.explain = o.explain;
    s.print = print;
    s.total = total;
    return s;
}

int runJson(const Calculator& c, const Options& o, SettingsSource& stored, std::istream& in, std::ostream& out,
            std::ostream& err, bool asText, ReportBatch* batch) {
    std::string error;
    const auto text = readAll(in, error, "the input");
    if (!text) {
        err << "nettar-calc: " << error << '\n';
        return ExitCannotRun;
    }
    BatchEngine::Settings settings = engineSettings(o, batch != nullptr, 1);
    settings.unreadableStops = true;
    int status = ExitOk;
    BatchEngine engine(c, std::move(settings), stored, [&](const RecordResult& r) {
        const Outcome& outcome = r.outcome;
        if (outcome.refusal) status = ExitRefused;
        if (asText) {
            if (outcome.refusal) {
                err << "nettar-calc: " << outcome.refusal->message << '\n';
                return;
            }
            writeText(out, c, outcome);
            if (o.explain) writeTextWorking(out, c, outcome.working);
            return;
        }
        std::string line;
        appendResultsJson(line, c, outcome, r.kept, o.explain);
        line.push_back('\n');
        out << line;
        report(batch, r);
    });
    try {
        engine.addJson(*text);
    } catch (const UnreadableRecord& u) {
        err << "nettar-calc: the input cannot be read as JSON: " << u.message << '\n';
        return ExitCannotRun;
    }
    if (batch && !batch->finish()) return ExitCannotRun;
    return status;
}

// Far above any record (a salary package with long descriptions and kept
// columns is a few kilobytes), so that one line cannot take all the memory.
constexpr std::size_t kMaxJsonlLine = std::size_t(1) << 20;

int runJsonl(const Calculator& c, const Options& o, SettingsSource& stored, std::istream& in, std::ostream& out,
             std::ostream& err, ReportBatch* batch, std::size_t total) {
    bool refused = false;
    std::string result;
    BatchEngine engine(c, engineSettings(o, batch != nullptr, total), stored, [&](const RecordResult& r) {
        refused = refused || r.outcome.refusal.has_value();
        result.clear();
        appendResultsJson(result, c, r.outcome, r.kept, o.explain);
        result.push_back('\n');
        out << result;
        report(batch, r);
    });
    LineReader lines(in, kMaxJsonlLine);
    lines.setBeforeWait([&out] { out.flush(); });
    std::string_view line;
    std::size_t row = 0;
    for (LineReader::Read read; (read = lines.next(line)) != LineReader::Read::End;) {
        ++row;
        if (read == LineReader::Read::TooLong) {
            engine.addUnread(Refusal{"The line is longer than " + std::to_string(kMaxJsonlLine) +
                                         " bytes, far longer than any record; it is not read",
                                     std::nullopt});
            continue;
        }
        // A line ended CR LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            // A blank line is not a record: it gives a blank line, so output
            // line n still answers input line n.
            engine.skipRow();
            out << '\n';
            continue;
        }
        engine.addJson(line);
    }
    if (in.bad()) {
        out.flush();  // the lines answered so far stay answered
        err << "nettar-calc: cannot read the input after line " << row << '\n';
        if (batch) batch->finish();
        return ExitCannotRun;
    }
    if (batch && !batch->finish()) return ExitCannotRun;
    return refused ? ExitRefused : ExitOk;
}

// The rows of a CSV input, counted in a first pass when the stream can be
// sought back to where it was (a file); -1 when it cannot.
long long countCsvRows(std::istream& in) {
    std::streambuf* buffer = in.rdbuf();
    const auto start = buffer ? buffer->pubseekoff(0, std::ios::cur, std::ios::in) : std::streampos(-1);
    if (start == std::streampos(std::streamoff(-1))) return -1;
    long long rows = 0;
    {
        CsvReader reader(in);
        if (auto header = reader.next(); header && header->size() == 1) reader.keepBlankLines();
        while (reader.next()) ++rows;
    }
    const bool failed = in.bad();
    in.clear();
    if (buffer->pubseekpos(start, std::ios::in) != start || failed) return -1;
    return rows;
}

int runCsv(const Calculator& c, const Options& o, SettingsSource& stored, std::istream& in, std::ostream& out,
           std::ostream& err, const std::function<ReportBatch*(std::size_t records)>& startBatch) {
    std::size_t total = 0;
    if (startBatch)
        if (const long long counted = countCsvRows(in); counted > 0) total = static_cast<std::size_t>(counted);
    CsvReader reader(in);
    reader.setBeforeWait([&out] { out.flush(); });
    const auto notCsv = [&] {
        if (in.bad()) err << "nettar-calc: cannot read the input\n";
        else err << "nettar-calc: the input is not CSV: " << reader.error() << '\n';
        return ExitCannotRun;
    };
    auto header = reader.next();
    if (!header) {
        if (in.bad() || !reader.error().empty()) return notCsv();
        err << "nettar-calc: the input is not CSV: there is no header row of input keys\n";
        return ExitCannotRun;
    }
    // With one column a blank line is a row whose value is left out;
    // skipping it would put the output rows out of step with the input.
    if (header->size() == 1) reader.keepBlankLines();

    ReportBatch* batch = nullptr;
    bool refused = false, headerWritten = false;
    std::string line;
    const CsvRow* current = nullptr;
    BatchEngine engine(c, engineSettings(o, startBatch != nullptr, total), stored, [&](const RecordResult& r) {
        refused = refused || r.outcome.refusal.has_value();
        report(batch, r);
        line.clear();
        // The header goes out with the first row, once that row has read
        // the store it needs: a store that cannot be used leaves no output.
        if (!headerWritten) appendCsvHeader(line, c, *header, o.explain);
        headerWritten = true;
        appendCsvRecord(line, c, header->size(), *current, r.outcome, o.explain);
        out << line;
    });
    if (auto problem = engine.setHeader(*header)) {
        err << "nettar-calc: " << *problem << '\n';
        return ExitCannotRun;
    }
    if (startBatch && !(batch = startBatch(total))) return ExitCannotRun;
    // Every row needs the store: read it before anything is written.
    if (engine.headerLeavesSettingOut()) stored.record();

    while (auto row = reader.next()) {
        current = &*row;
        engine.addCells(*row);
    }
    if (in.bad() || !reader.error().empty()) {
        out.flush();  // the rows answered so far stay answered
        notCsv();
        if (batch) batch->finish();
        return ExitCannotRun;
    }
    if (!headerWritten) {
        line.clear();
        appendCsvHeader(line, c, *header, o.explain);
        out << line;
    }
    if (batch && !batch->finish()) return ExitCannotRun;
    return refused ? ExitRefused : ExitOk;
}

}  // namespace

bool drawsReports(const std::vector<std::string>& args) {
    Options o;
    return !parseArgs(args, o) && o.report && !o.help && !o.version && !o.list;
}

int runCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    Options o;
    if (auto e = parseArgs(args, o)) {
        err << "nettar-calc: " << e->message << "\nTry 'nettar-calc --help'.\n";
        return ExitCannotRun;
    }
    if (o.help) {
        out << usage();
        return ExitOk;
    }
    if (o.version) {
        setApplicationIdentity();
        out << "nettar-calc " << QCoreApplication::applicationVersion().toStdString() << '\n';
        return ExitOk;
    }
    if (o.list) {
        writeList(out, o.formatGiven && o.format == Format::Json);
        return ExitOk;
    }
    if (o.calculator.empty()) {
        err << "nettar-calc: name a calculator: " << calculatorNames() << "\nTry 'nettar-calc --help'.\n";
        return ExitCannotRun;
    }
    const Calculator* calc = findCalculator(o.calculator);
    if (!calc) {
        err << "nettar-calc: unknown calculator '" << o.calculator << "'; the calculators are: "
            << calculatorNames() << '\n';
        return ExitCannotRun;
    }

    if (o.sweep)
        if (const auto conflict = sweepConflict(o, *calc)) {
            err << "nettar-calc: " << *conflict << '\n';
            return ExitCannotRun;
        }
    if (o.report) {
        if (o.format == Format::Text) {
            err << "nettar-calc: --report writes the reports of --format json, jsonl or csv; --format text "
                   "shows one calculation on the screen\n";
            return ExitCannotRun;
        }
        if (!calc->printable) {
            err << "nettar-calc: the calculator '" << calc->name << "' has no report; --report cannot be used with it\n";
            return ExitCannotRun;
        }
        if (const auto why = reportsUnavailable()) {
            err << "nettar-calc: " << *why << '\n';
            return ExitCannotRun;
        }
    }

    std::ifstream file;
    std::istream* source = &in;
    if (o.input && *o.input != "-") {
        const std::filesystem::path path = pathFromUtf8(*o.input);
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec) || (file.open(path, std::ios::binary), !file)) {
            err << "nettar-calc: cannot read the input file '" << *o.input << "'\n";
            return ExitCannotRun;
        }
        source = &file;
    }

    setApplicationIdentity();
    StoredSettings stored(o.dataDir, calc->setupFields, err);
    if (o.sweep) return runSweepCall(*calc, o, stored, *source, out, err);
    {
        const BatchEngine keys(*calc, engineSettings(o, false, 0), stored, [](const RecordResult&) {});
        for (const std::string& key : o.keep)
            if (const auto clash = keys.keepClash(key)) {
                err << "nettar-calc: " << *clash << "; only a key the calculator does not take can be kept\n";
                return ExitCannotRun;
            }
    }

    // The reports of the batch, given the number of records when it is
    // known (else 0); null (having said why) when its folder cannot be used.
    std::unique_ptr<ReportBatch> batch;
    const std::function<ReportBatch*(std::size_t)> startBatch = [&](std::size_t records) -> ReportBatch* {
        batch = std::make_unique<ReportBatch>(
            *calc, ReportBatch::Settings{o.dataDir, *o.report, o.explain, o.overwrite, o.jobs, records}, err);
        if (auto problem = batch->open()) {
            err << "nettar-calc: " << *problem << '\n';
            batch.reset();
        }
        return batch.get();
    };
    try {
        switch (o.format) {
        case Format::Json: {
            ReportBatch* b = o.report ? startBatch(1) : nullptr;
            if (o.report && !b) return ExitCannotRun;
            return runJson(*calc, o, stored, *source, out, err, false, b);
        }
        case Format::Text: return runJson(*calc, o, stored, *source, out, err, true, nullptr);
        case Format::Jsonl: {
            if (!o.report) return runJsonl(*calc, o, stored, *source, out, err, nullptr, 0);
            // A file is counted first, so the progress line can give the
            // number of records; a pipe is counted as it is read.
            const long long counted = countRecordLines(*source);
            const std::size_t records = counted > 0 ? static_cast<std::size_t>(counted) : 0;
            ReportBatch* b = startBatch(records);
            if (!b) return ExitCannotRun;
            return runJsonl(*calc, o, stored, *source, out, err, b, records);
        }
        case Format::Csv: return runCsv(*calc, o, stored, *source, out, err, o.report ? startBatch : nullptr);
        }
    } catch (const SettingsUnavailable& f) {
        out.flush();  // the records answered so far stay answered
        err << "nettar-calc: " << f.message << '\n';
    }
    return ExitCannotRun;
}

}  // namespace nettar::cli
