#include "cli.h"

#include <QCoreApplication>
#include <QString>

#include <QDir>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "cli/calculators.h"
#include "cli/csv.h"
#include "cli/reportbatch.h"
#include "engine/dates.h"
#include "engine/numbers.h"
#include "storage/appcontext.h"
#include "storage/settingsstore.h"

namespace nettar::cli {

namespace {

using json = nlohmann::json;
using Kind = FieldSpec::Kind;

const char* const kUsage =
    "Usage:\n"
    "  nettar-calc CALCULATOR [--input FILE] [--format json|jsonl|csv|text] [--data-dir DIR]\n"
    "              [--explain] [--keep COL]... [--report DIR [--overwrite] [--jobs N]]\n"
    "  nettar-calc --list [--format json]\n"
    "  nettar-calc --help | --version\n"
    "\n"
    "Works out the figures of a calculator window of Nettar 2009 (tax year 1 March 2008 to\n"
    "28 February 2009) from inputs given as JSON or CSV.\n"
    "\n"
    "Options:\n"
    "  --input FILE     read the inputs from FILE instead of standard input ('-': standard input)\n"
    "  --format json    one JSON object of inputs in, one JSON object of results out (default)\n"
    "  --format jsonl   one JSON object per line; one result or error object per line, in order\n"
    "  --format csv     a header row of input keys, one row per employee; the output repeats the\n"
    "                   input columns and adds the result columns and a last column 'error'\n"
    "  --format text    one JSON object of inputs in; the results as the window shows them\n"
    "  --data-dir DIR   the folder of the settings store (as the desktop program's option)\n"
    "  --list           the calculators with their input, settings and result keys\n"
    "  --explain        add the working of each result: in JSON a member \"working\", a list of\n"
    "                   {\"result\", \"step\", \"value\"} in the order of the results; in CSV a\n"
    "                   column 'working' before 'error' (\"result: step = value; ... | ...\"); in\n"
    "                   text the steps under each result; with --report, a working page\n"
    "  --keep COL       carry the input key or column COL, which is not a calculator key (an\n"
    "                   employee number, a name), through into the output untouched (JSON: before\n"
    "                   the results); may be given more than once. The first kept value of a\n"
    "                   record names its report and is the name printed on it\n"
    "  --report DIR     also write one PDF report per record that gave results into DIR (created\n"
    "                   when missing, readable by its owner only), named after the first kept value\n"
    "                   made safe as a file name, else after the record's number (\"-2\", \"-3\" ...\n"
    "                   keep equal names apart); formats json, jsonl and csv; a progress line goes\n"
    "                   to standard error. A report is never written through a link or over a file\n"
    "                   already in DIR; one that cannot be written is named and the exit status is 2\n"
    "  --overwrite      let a report of --report replace a regular file of its name in DIR (never\n"
    "                   a link or a folder)\n"
    "  --jobs N         draw the PDFs of --report on N threads (default 1; 0: one per core);\n"
    "                   the output stays in input order\n"
    "\n"
    "A key left out takes the window's start value; a settings key left out takes the value in\n"
    "the settings store, which is only read (without one, the default rates). A store that cannot\n"
    "be read or holds a rate out of range stops the call. Dates are \"dd/mm/yyyy\" or \"yyyy-mm-dd\".\n"
    "Exit status: 0 all calculated, 1 at least one input refused, 2 the call could not run (also\n"
    "when a report of --report could not be written; standard error names its record).\n";

enum class Format { Json, Jsonl, Csv, Text };

struct Options {
    std::string calculator;
    std::optional<std::string> input;
    Format format = Format::Json;
    bool formatGiven = false;
    std::string dataDir;
    bool list = false;
    bool help = false;
    bool version = false;
    bool explain = false;
    std::vector<std::string> keep;      // in the order given
    std::optional<std::string> report;  // the folder of the PDFs
    bool overwrite = false;             // a report may replace a regular file of its name
    unsigned jobs = 1;
};

struct CallError {
    std::string message;
};

// A call that cannot go on once it has started (exit status 2): raised where
// the settings store is first needed and cannot be used.
struct CallFailure {
    std::string message;
};

std::string inQuotes(std::string_view key) { return "\"" + std::string(key) + "\""; }

// ----------------------------------------------------------------- arguments

std::optional<CallError> parseArgs(const std::vector<std::string>& args, Options& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string name = a, value;
        bool hasValue = false;
        if (a.rfind("--", 0) == 0) {
            const auto eq = a.find('=');
            if (eq != std::string::npos) {
                name = a.substr(0, eq);
                value = a.substr(eq + 1);
                hasValue = true;
            }
        }
        auto takeValue = [&]() -> std::optional<CallError> {
            if (hasValue) return std::nullopt;
            if (i + 1 >= args.size()) return CallError{"option " + name + " needs a value"};
            value = args[++i];
            return std::nullopt;
        };
        if (name == "--help" || name == "-h") {
            o.help = true;
        } else if (name == "--version") {
            o.version = true;
        } else if (name == "--list") {
            o.list = true;
        } else if (name == "--input") {
            if (auto e = takeValue()) return e;
            o.input = value;
        } else if (name == "--data-dir") {
            if (auto e = takeValue()) return e;
            o.dataDir = value;
        } else if (name == "--explain") {
            o.explain = true;
        } else if (name == "--keep") {
            if (auto e = takeValue()) return e;
            if (std::find(o.keep.begin(), o.keep.end(), value) == o.keep.end()) o.keep.push_back(value);
        } else if (name == "--report") {
            if (auto e = takeValue()) return e;
            if (value.empty()) return CallError{"option --report needs a folder"};
            o.report = value;
        } else if (name == "--overwrite") {
            o.overwrite = true;
        } else if (name == "--jobs") {
            if (auto e = takeValue()) return e;
            const auto n = parseNumberStrict(value);
            if (value.find_first_not_of("0123456789") != std::string::npos || !n || *n > 1024)
                return CallError{"option --jobs takes a whole number from 0 (one per core) to 1024"};
            o.jobs = *n == 0 ? std::max(1u, std::thread::hardware_concurrency()) : static_cast<unsigned>(*n);
        } else if (name == "--format") {
            if (auto e = takeValue()) return e;
            o.formatGiven = true;
            if (value == "json") o.format = Format::Json;
            else if (value == "jsonl") o.format = Format::Jsonl;
            else if (value == "csv") o.format = Format::Csv;
            else if (value == "text") o.format = Format::Text;
            else return CallError{"unknown format '" + value + "': use json, jsonl, csv or text"};
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            return CallError{"unknown option '" + a + "'"};
        } else if (o.calculator.empty()) {
            o.calculator = a;
        } else {
            return CallError{"more than one calculator named: '" + o.calculator + "' and '" + a + "'"};
        }
    }
    return std::nullopt;
}

std::string keyList(const Calculator& c) {
    std::string s;
    auto add = [&](std::span<const FieldSpec> fields) {
        for (const FieldSpec& f : fields) s += (s.empty() ? "" : ", ") + std::string(f.key);
    };
    add(c.inputs);
    add(c.settings);
    return s;
}

std::string calculatorNames() {
    std::string s;
    for (const Calculator& c : calculators()) s += (s.empty() ? "" : ", ") + std::string(c.name);
    return s;
}

// ------------------------------------------------------------------ settings

// The settings store, read at most once per run and only when a record leaves
// a settings key out. Only read: nettar-calc never creates or alters a store.
// Rates it cannot trust (a store that cannot be read, is locked past the wait
// or holds a value outside its field's range) fail the call rather than give
// figures from rates the user did not set.
class StoredSettings {
public:
    StoredSettings(std::string dataDir, SetupFields which, std::ostream& err)
        : dataDir_(std::move(dataDir)), which_(which), err_(err) {}

    const SetupRecord& record() {
        if (!loaded_) {
            loaded_ = true;
            const QString path = AppContext::settingsDbPathIn(QString::fromStdString(dataDir_));
            const SettingsStore::LoadResult r = SettingsStore(path).read(which_);
            record_ = r.record;
            if (r.status == SettingsStore::LoadResult::Status::NoStore)
                err_ << "nettar-calc: note: there is no settings database " << QDir::toNativeSeparators(path).toStdString()
                     << "; the default rates are used\n";
            else if (r.status == SettingsStore::LoadResult::Status::Failed)
                failure_ = r.problem.simplified().toStdString();
        }
        if (failure_) {
            std::string keys;
            for (const SetupField* f : setupFields(which_)) keys += (keys.empty() ? "" : ", ") + std::string(f->info.key);
            throw CallFailure{*failure_ + " Give every settings key (" + keys + ") to calculate without it."};
        }
        return record_;
    }

    double value(std::string_view key) {
        const SetupField* f = findSetupField(key);
        return f ? record().*f->member : 0.0;
    }

private:
    std::string dataDir_;
    SetupFields which_;
    std::ostream& err_;
    bool loaded_ = false;
    SetupRecord record_;
    std::optional<std::string> failure_;
};

// -------------------------------------------------------------- value checks

std::string number(double v) { return formatShortest(v + 0.0); }

// The range is checked first: a number far outside it (1e307, or one beyond
// the range of a double) is refused for its size, not for its decimals.
std::optional<Refusal> checkNumber(const FieldSpec& f, double v) {
    const std::string q = inQuotes(f.key);
    const bool low = f.hasLowerBound(), high = f.hasUpperBound();
    if ((low && v < f.minimum) || (high && v > f.maximum)) {
        // The window's own message for the field, where it has one.
        if (f.rangeMessage) return Refusal{q + ": " + f.rangeMessage, f.key};
        if (low && high)
            return Refusal{q + " must be between " + number(f.minimum) + " and " + number(f.maximum), f.key};
        if (high) return Refusal{q + " must be at most " + number(f.maximum), f.key};
        return Refusal{q + " must be at least " + number(f.minimum), f.key};
    }
    if (!std::isfinite(v)) return Refusal{q + " must be a finite number", f.key};
    if (f.kind == Kind::Whole && v != std::floor(v)) return Refusal{q + " must be a whole number", f.key};
    if (f.kind == Kind::Decimal && f.decimals != FieldSpec::AnyPlaces) {
        const double scale = std::pow(10.0, f.decimals);
        if (std::nearbyint(v * scale) / scale != v)
            return Refusal{q + " takes at most " + std::to_string(f.decimals) +
                               (f.decimals == 1 ? " decimal place" : " decimal places"),
                           f.key};
    }
    return std::nullopt;
}

std::string choiceList(const FieldSpec& f) {
    std::string s, words = f.choices ? f.choices : "";
    std::size_t start = 0;
    while (start <= words.size()) {
        const auto bar = words.find('|', start);
        const std::string w = words.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (!w.empty()) s += (s.empty() ? "" : ", ") + inQuotes(w);
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return s;
}

std::optional<double> choiceIndex(const FieldSpec& f, std::string_view word) {
    const std::string_view words = f.choices ? f.choices : "";
    std::size_t start = 0;
    for (int index = 0;; ++index) {
        const auto bar = words.find('|', start);
        // An empty word is a code the window holds that has no word of its own.
        if (!word.empty() &&
            words.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start) == word)
            return index;
        if (bar == std::string_view::npos) return std::nullopt;
        start = bar + 1;
    }
}

std::size_t characterCount(std::string_view utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Whether the text has the form of a date, digits in the places parseDate
// reads them, so a date that fails to parse names a day that does not exist
// (31/02/2008, 2008-13-01) rather than a wrong form.
bool hasDateForm(std::string_view t) {
    const auto digits = [](std::string_view s, std::size_t least, std::size_t most) {
        return s.size() >= least && s.size() <= most && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (t.size() == 10 && t[4] == '-' && t[7] == '-')
        return digits(t.substr(0, 4), 4, 4) && digits(t.substr(5, 2), 2, 2) && digits(t.substr(8, 2), 2, 2);
    const auto a = t.find('/');
    const auto b = a == std::string_view::npos ? a : t.find('/', a + 1);
    if (b == std::string_view::npos) return false;
    return digits(t.substr(0, a), 1, 2) && digits(t.substr(a + 1, b - a - 1), 1, 2) && digits(t.substr(b + 1), 4, 4);
}

// Checks a text (a JSON string or a CSV cell) for a date, text or choice field.
std::optional<Refusal> setFromString(InputValues& values, std::size_t i, std::string_view text) {
    const FieldSpec& f = values.field(i);
    switch (f.kind) {
    case Kind::Date: {
        const auto serial = parseDate(text);
        if (!serial && hasDateForm(text))
            return Refusal{inQuotes(f.key) + " names a day that does not exist: " + std::string(text), f.key};
        if (!serial) return Refusal{inQuotes(f.key) + " must be a date, \"dd/mm/yyyy\" or \"yyyy-mm-dd\"", f.key};
        values.setNumber(i, *serial);
        return std::nullopt;
    }
    case Kind::Text:
        if (characterCount(text) > static_cast<std::size_t>(f.digits))
            return Refusal{inQuotes(f.key) + " takes at most " + std::to_string(f.digits) + " characters", f.key};
        values.setText(i, std::string(text));
        return std::nullopt;
    case Kind::Choice:
        if (const auto index = choiceIndex(f, text)) {
            values.setNumber(i, *index);
            return std::nullopt;
        }
        return Refusal{inQuotes(f.key) + " must be one of " + choiceList(f), f.key};
    default:
        return Refusal{inQuotes(f.key) + " must be a number", f.key};
    }
}

std::optional<Refusal> setFromJson(InputValues& values, std::size_t i, const json& v) {
    const FieldSpec& f = values.field(i);
    switch (f.kind) {
    case Kind::Whole:
    case Kind::Decimal: {
        if (!v.is_number()) return Refusal{inQuotes(f.key) + " must be a number", f.key};
        const double d = v.get<double>();
        if (auto r = checkNumber(f, d)) return r;
        values.setNumber(i, d);
        return std::nullopt;
    }
    case Kind::Bool:
        if (!v.is_boolean()) return Refusal{inQuotes(f.key) + " must be true or false", f.key};
        values.setNumber(i, v.get<bool>() ? 1 : 0);
        return std::nullopt;
    default:
        if (!v.is_string()) {
            if (f.kind == Kind::Date)
                return Refusal{inQuotes(f.key) + " must be a date, \"dd/mm/yyyy\" or \"yyyy-mm-dd\"", f.key};
            if (f.kind == Kind::Choice) return Refusal{inQuotes(f.key) + " must be one of " + choiceList(f), f.key};
            return Refusal{inQuotes(f.key) + " must be text", f.key};
        }
        return setFromString(values, i, v.get_ref<const std::string&>());
    }
}

std::optional<Refusal> setFromCell(InputValues& values, std::size_t i, std::string_view cell) {
    const FieldSpec& f = values.field(i);
    if (f.kind != Kind::Text) {
        // spreadsheets pad cells; only free text keeps its blanks
        const auto first = cell.find_first_not_of(" \t");
        cell = first == std::string_view::npos ? std::string_view() : cell.substr(first);
        cell = cell.substr(0, cell.find_last_not_of(" \t") + 1);
    }
    if (f.isNumber()) {
        const auto d = parseNumberStrict(cell);
        if (!d) return Refusal{inQuotes(f.key) + " must be a number", f.key};
        if (auto r = checkNumber(f, *d)) return r;
        values.setNumber(i, *d);
        return std::nullopt;
    }
    if (f.kind == Kind::Bool) {
        if (cell == "true" || cell == "false") {
            values.setNumber(i, cell == "true" ? 1 : 0);
            return std::nullopt;
        }
        return Refusal{inQuotes(f.key) + " must be true or false", f.key};
    }
    return setFromString(values, i, cell);
}

// ------------------------------------------------ salary-package expenses

// The salary packages take their other expenses in JSON as one array of at
// most four rows {"description", "amount", "company_amount"}; row n stands for
// the keys other_expense_n_description, other_expense_n and
// other_expense_n_company (the CSV columns), into which it is spelt out here.
constexpr const char* kOtherExpenses = "other_expenses";

std::optional<Refusal> spellOutOtherExpenses(json& object) {
    const json rows = std::move(object[kOtherExpenses]);
    object.erase(kOtherExpenses);
    const std::string shape = inQuotes(kOtherExpenses) +
                              " must be an array of at most 4 objects {\"description\", \"amount\", "
                              "\"company_amount\"}";
    if (!rows.is_array() || rows.size() > 4) return Refusal{shape, kOtherExpenses};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r].is_object()) return Refusal{shape, kOtherExpenses};
        const std::string n = std::to_string(r + 1);
        for (const auto& [member, value] : rows[r].items()) {
            std::string key = "other_expense_" + n;
            if (member == "description") key += "_description";
            else if (member == "company_amount") key += "_company";
            else if (member != "amount")
                return Refusal{"Unknown key " + inQuotes(member) + " in row " + n + " of " + inQuotes(kOtherExpenses) +
                                   "; a row takes \"description\", \"amount\", \"company_amount\"",
                               kOtherExpenses};
            if (object.contains(key))
                return Refusal{inQuotes(key) + " is given twice: as a key and in row " + n + " of " +
                                   inQuotes(kOtherExpenses),
                               key};
            object[key] = value;
        }
    }
    return std::nullopt;
}

// ------------------------------------------------------------- one record

// The members of a record kept with --keep, in the order the options gave them.
using Kept = std::vector<std::pair<std::string, json>>;

// The text a kept value stands for in a file name and on the print.
std::string keptText(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// The first kept value of a record: it names the record's report.
std::optional<std::string> firstKept(const Kept& kept) {
    if (kept.empty()) return std::nullopt;
    return keptText(kept.front().second);
}

// Arrays and objects inside one another: a record needs three levels (the
// record, its other expenses, a row of them); a kept value may need a few
// more. Deeper text is refused before it is held in memory.
constexpr int kMaxNesting = 64;

class Session {
public:
    Session(const Calculator& calc, const Options& o, std::ostream& err)
        : calc_(calc), options_(o), prototype_(calc.inputs, calc.settings), store_(o.dataDir, calc.setupFields, err) {}

    const Calculator& calculator() const { return calc_; }
    const Options& options() const { return options_; }
    InputValues fresh() const { return prototype_; }

    bool isKept(std::string_view key) const {
        return std::find(options_.keep.begin(), options_.keep.end(), key) != options_.keep.end();
    }
    // Why `key` cannot be kept: it is read or written by the calculator.
    std::optional<std::string> keepClash(const std::string& key) const {
        if (prototype_.indexOf(key) >= 0 || (key == kOtherExpenses && prototype_.indexOf("other_expense_1") >= 0))
            return "--keep " + inQuotes(key) + ": " + key + " is an input key of " + calc_.name;
        for (const ResultSpec& r : calc_.results)
            if (key == r.key) return "--keep " + inQuotes(key) + ": " + key + " is a result key of " + calc_.name;
        if (key == "error" || key == "key" || key == "working")
            return "--keep " + inQuotes(key) + ": " + key + " is a key of the output";
        return std::nullopt;
    }

    bool printing() const { return options_.report.has_value(); }

    // Reads the settings store now (throwing CallFailure when it cannot be
    // used), for a caller that must know before it writes anything.
    void readSettingsStore() { store_.record(); }

    Refusal unknownKey(std::string_view key) const {
        return {"Unknown key " + inQuotes(key) + "; " + calc_.name + " takes: " + keyList(calc_), std::string(key)};
    }

    // Fills the settings the record left out from the store, then runs the
    // model. With --report the outcome also has the print record, printed for
    // `name` (the record's first kept value), in English.
    Outcome finish(InputValues& values, const std::vector<bool>& given, const std::optional<std::string>& name) {
        for (std::size_t i = calc_.inputs.size(); i < values.size(); ++i)
            if (!given[i]) values.setNumber(i, store_.value(values.field(i).key));
        const PrintOptions print{name.value_or(std::string()), PrintEnglish};
        Outcome outcome = calc_.run(values, printing() ? &print : nullptr);
        if (!outcome.refusal)
            for (double r : outcome.results)
                if (!std::isfinite(r)) return refused(Refusal{"The inputs give a result too large to compute", std::nullopt});
        return outcome;
    }

    Outcome evaluate(const json& object, const std::optional<std::string>& name) {
        if (!object.is_object()) return refused(Refusal{"The input must be a JSON object of inputs", std::nullopt});
        if (object.contains(kOtherExpenses) && prototype_.indexOf("other_expense_1") >= 0) {
            json spelt = object;
            if (auto r = spellOutOtherExpenses(spelt)) return refused(std::move(*r));
            return evaluate(spelt, name);
        }
        InputValues values = fresh();
        std::vector<bool> given(values.size());
        for (const auto& [key, value] : object.items()) {
            if (isKept(key)) continue;
            const int i = values.indexOf(key);
            if (i < 0) return refused(unknownKey(key));
            if (auto r = setFromJson(values, static_cast<std::size_t>(i), value)) return refused(std::move(*r));
            given[static_cast<std::size_t>(i)] = true;
        }
        return finish(values, given, name);
    }

    // One record given as JSON text. A key given twice and a number beyond
    // the range of a double are refused naming their key; text that is not
    // JSON throws json::exception. `kept` gets the kept members it has.
    Outcome evaluateText(const std::string& text, Kept& kept) {
        kept.clear();
        ParsedRecord parsed = parseRecord(text);
        if (parsed.tooDeep)
            return refused(Refusal{"The record nests arrays and objects more than " + std::to_string(kMaxNesting) +
                                       " deep; no record needs more than a few levels",
                                   std::nullopt});
        if (!parsed.duplicate && !parsed.overflow && parsed.value.is_object())
            for (const std::string& k : options_.keep)
                if (parsed.value.contains(k)) kept.emplace_back(k, parsed.value[k]);
        if (parsed.duplicate) {
            const auto& [key, inner] = *parsed.duplicate;
            return refused(Refusal{
                "The key " + inQuotes(inner) + " is given twice" + (inner == key ? "" : " in " + inQuotes(key)), key});
        }
        if (parsed.overflow) {
            const auto& [key, negative] = *parsed.overflow;
            const int i = prototype_.indexOf(key);
            if (i < 0 && key == kOtherExpenses && prototype_.indexOf("other_expense_1") >= 0)
                return refused(Refusal{inQuotes(key) + " holds a number too large to be an amount", key});
            if (i < 0 && isKept(key)) return refused(Refusal{inQuotes(key) + " holds a number too large to carry", key});
            if (i < 0) return refused(unknownKey(key));
            InputValues values = fresh();
            // As the number it stands for: the key's range or kind refuses it.
            if (auto r = setFromJson(values, static_cast<std::size_t>(i), json(negative ? -HUGE_VAL : HUGE_VAL)))
                return refused(std::move(*r));
            return refused(Refusal{inQuotes(key) + " must be a finite number", key});
        }
        return evaluate(parsed.value, firstKept(kept));
    }

private:
    struct ParsedRecord {
        json value;
        std::optional<std::pair<std::string, std::string>> duplicate;  // top-level key, the key given twice
        std::optional<std::pair<std::string, bool>> overflow;          // top-level key, negative
        bool tooDeep = false;  // arrays and objects nested beyond kMaxNesting
    };

    // The parser keeps the last of a repeated key and reports a number beyond
    // the range of a double without saying where; following the keys as they
    // are read tells both.
    static ParsedRecord parseRecord(const std::string& text) {
        struct Duplicate {
            std::string inner;
        };
        struct TooDeep {};
        ParsedRecord out;
        std::vector<std::unordered_set<std::string>> seen;  // the keys of each open object
        std::string topKey;
        bool record = false;  // the text is an object, so its keys are input keys
        const auto follow = [&](int depth, json::parse_event_t event, json& parsed) {
            switch (event) {
            case json::parse_event_t::array_start:
                if (depth >= kMaxNesting) throw TooDeep{};
                break;
            case json::parse_event_t::object_start:
                if (depth >= kMaxNesting) throw TooDeep{};
                if (depth == 0) record = true;
                seen.emplace_back();
                break;
            case json::parse_event_t::object_end:
                if (!seen.empty()) seen.pop_back();
                break;
            case json::parse_event_t::key: {
                const std::string& key = parsed.get_ref<const std::string&>();
                if (depth == 1) topKey = key;
                if (record && !seen.empty() && !seen.back().insert(key).second) throw Duplicate{key};
                break;
            }
            default: break;
            }
            return true;
        };
        try {
            out.value = json::parse(text, follow);
        } catch (const Duplicate& d) {
            out.duplicate.emplace(topKey, d.inner);
        } catch (const TooDeep&) {
            out.tooDeep = true;
        } catch (const json::out_of_range& e) {
            constexpr int NumberOverflow = 406;
            if (e.id != NumberOverflow || !record || seen.empty() || topKey.empty()) throw;
            const std::string what = e.what();
            const auto token = what.find("parsing '");
            out.overflow.emplace(topKey, token != std::string::npos && what.compare(token + 9, 1, "-") == 0);
        }
        return out;
    }

    const Calculator& calc_;
    const Options& options_;
    InputValues prototype_;
    StoredSettings store_;
};

// ------------------------------------------------------------------ output

// A JSON string; bytes that are not UTF-8 (a parser message may quote them)
// become U+FFFD instead of stopping the output.
std::string jsonString(const std::string& s) {
    return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

// A step's value as JSON; a step that ran into an infinity has none.
std::string jsonNumber(double v) { return std::isfinite(v) ? number(v) : std::string("null"); }

void appendWorkingJson(std::string& s, const Calculator& c, const Working& w) {
    s += "\"working\":[";
    bool first = true;
    for (const ShownSection& shown : inResultOrder(w, c.results))
        for (const WorkingStep& step : shown.steps) {
            if (!first) s.push_back(',');
            first = false;
            s += "{\"result\":" + jsonString(std::string(shown.key)) + ",\"step\":" + jsonString(step.step) +
                 ",\"value\":" + jsonNumber(step.value) + "}";
        }
    s.push_back(']');
}

// The working as one CSV cell: "result: step = value; step = value | result: ...".
std::string workingCell(const Calculator& c, const Working& w) {
    std::string cell;
    for (const ShownSection& shown : inResultOrder(w, c.results)) {
        if (!cell.empty()) cell += " | ";
        cell += std::string(shown.key) + ": ";
        for (std::size_t i = 0; i < shown.steps.size(); ++i)
            cell += (i > 0 ? "; " : "") + shown.steps[i].step + " = " + number(shown.steps[i].value);
    }
    return cell;
}

void appendResultsJson(std::string& s, const Calculator& c, const Outcome& o, const Kept& kept = {},
                       bool explain = false) {
    s.push_back('{');
    for (const auto& [key, value] : kept)
        s += jsonString(key) + ":" + value.dump(-1, ' ', false, json::error_handler_t::replace) + ",";
    if (o.refusal) {
        s += "\"error\":" + jsonString(o.refusal->message);
        if (o.refusal->key) s += ",\"key\":" + jsonString(*o.refusal->key);
    } else {
        for (std::size_t i = 0; i < c.results.size(); ++i) {
            if (i > 0) s.push_back(',');
            s.push_back('"');
            s += c.results[i].key;
            s += "\":";
            if (c.results[i].flag)
                s += o.results[i] != 0 ? "true" : "false";
            else
                s += number(o.results[i]);
        }
        if (explain) {
            s.push_back(',');
            appendWorkingJson(s, c, o.working);
        }
    }
    s.push_back('}');
}

std::string resultCell(const ResultSpec& r, double v) {
    if (r.flag) return v != 0 ? "true" : "false";
    return number(v);
}

void writeText(std::ostream& out, const Calculator& c, const Outcome& o) {
    std::size_t width = 0;
    for (const ResultSpec& r : c.results)
        if (*r.control) width = std::max(width, std::string_view(r.label).size());
    std::vector<std::string> values;
    std::size_t valueWidth = 0;
    for (std::size_t i = 0; i < c.results.size(); ++i) {
        const ResultSpec& r = c.results[i];
        values.push_back(r.flag ? (o.results[i] != 0 ? "Yes" : "No") : formatNumber(o.results[i], r.decimals));
        valueWidth = std::max(valueWidth, values.back().size());
    }
    for (std::size_t i = 0; i < c.results.size(); ++i) {
        const ResultSpec& r = c.results[i];
        if (!*r.control) continue;  // a working value the window does not show
        std::string line = r.label;
        line.append(width - line.size() + 2, ' ');
        line.append(valueWidth - values[i].size(), ' ');
        out << line << values[i] << '\n';
    }
}

// The steps under each result's label.
void writeTextWorking(std::ostream& out, const Calculator& c, const Working& w) {
    const auto sections = inResultOrder(w, c.results);
    if (sections.empty()) return;
    out << "\nWorking\n";
    for (const ShownSection& section : sections) {
        const auto& steps = section.steps;
        std::size_t width = 0, valueWidth = 0;
        std::vector<std::string> values;
        for (const WorkingStep& step : steps) {
            width = std::max(width, characterCount(step.step));
            values.push_back(stepFigure(step));
            valueWidth = std::max(valueWidth, values.back().size());
        }
        out << "  " << section.caption << '\n';
        for (std::size_t i = 0; i < steps.size(); ++i) {
            std::string line = "    " + steps[i].step;
            line.append(width - characterCount(steps[i].step) + 2 + valueWidth - values[i].size(), ' ');
            out << line << values[i] << '\n';
        }
    }
}

void writeList(std::ostream& out, bool asJson) {
    if (asJson) {
        json list = json::array();
        auto fields = [](std::span<const FieldSpec> specs) {
            json a = json::array();
            for (const FieldSpec& f : specs) {
                static const char* const kinds[] = {"whole", "decimal", "date", "text", "bool", "choice"};
                json o = {{"key", f.key}, {"label", f.label}, {"kind", kinds[static_cast<int>(f.kind)]}};
                if (f.isNumber()) {
                    if (f.hasLowerBound()) o["minimum"] = f.minimum;
                    if (f.hasUpperBound()) o["maximum"] = f.maximum;
                }
                if (f.kind == FieldSpec::Kind::Date) o["default"] = formatDate(static_cast<int>(f.start));
                else if (f.kind != FieldSpec::Kind::Text) o["default"] = f.start;
                a.push_back(std::move(o));
            }
            return a;
        };
        for (const Calculator& c : calculators()) {
            json results = json::array();
            for (const ResultSpec& r : c.results) results.push_back(r.key);
            json settings = json::array();
            for (const FieldSpec& f : c.settings) settings.push_back(f.key);
            list.push_back({{"name", c.name},
                            {"description", c.description},
                            {"inputs", fields(c.inputs)},
                            {"settings", settings},
                            {"results", results}});
        }
        out << list.dump(2) << '\n';
        return;
    }
    for (const Calculator& c : calculators()) {
        auto keys = [](auto specs) {
            std::string s;
            for (const auto& f : specs) s += (s.empty() ? "" : ", ") + std::string(f.key);
            return s.empty() ? std::string("(none)") : s;
        };
        out << c.name << "\n  " << c.description << "\n  inputs:   " << keys(c.inputs)
            << "\n  settings: " << keys(c.settings) << "\n  results:  " << keys(c.results) << "\n\n";
    }
}

// ----------------------------------------------------------------- formats

// The parser's message without its "[json.exception.parse_error.101] " tag.
// Numbers beyond the range of a double come as out_of_range, not parse_error.
std::string parseMessage(const json::exception& e) {
    std::string what = e.what();
    if (!what.empty() && what.front() == '[') {
        const auto end = what.find("] ");
        if (end != std::string::npos) what.erase(0, end + 2);
    }
    return what;
}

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
void report(ReportBatch* batch, std::size_t row, const std::optional<std::string>& name, const Outcome& o) {
    if (!batch) return;
    if (o.refusal || !o.print) batch->refused();
    else batch->add(row, name, o);
}

int runJson(Session& s, std::istream& in, std::ostream& out, std::ostream& err, bool asText, ReportBatch* batch) {
    std::string error;
    const auto text = readAll(in, error, "the input");
    if (!text) {
        err << "nettar-calc: " << error << '\n';
        return ExitCannotRun;
    }
    Outcome o;
    Kept kept;
    try {
        o = s.evaluateText(*text, kept);
    } catch (const json::exception& e) {
        err << "nettar-calc: the input cannot be read as JSON: " << parseMessage(e) << '\n';
        return ExitCannotRun;
    }
    const bool explain = s.options().explain;
    if (asText) {
        if (o.refusal) {
            err << "nettar-calc: " << o.refusal->message << '\n';
            return ExitRefused;
        }
        writeText(out, s.calculator(), o);
        if (explain) writeTextWorking(out, s.calculator(), o.working);
        return ExitOk;
    }
    std::string line;
    appendResultsJson(line, s.calculator(), o, kept, explain);
    line.push_back('\n');
    out << line;
    report(batch, 1, firstKept(kept), o);
    if (batch && !batch->finish()) return ExitCannotRun;
    return o.refusal ? ExitRefused : ExitOk;
}

// Drops a JSONL line's CR (a line ended CR LF); true when nothing but blanks
// is left: a blank line, which is not a record.
bool blankJsonlLine(std::string& line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line.find_first_not_of(" \t") == std::string::npos;
}

// Far above any record (a salary package with long descriptions and kept
// columns is a few kilobytes), so that one line cannot take all the memory.
constexpr std::size_t kMaxJsonlLine = std::size_t(1) << 20;

enum class LineRead { Line, TooLong, End };

// The next line of `in` without its newline, at most kMaxJsonlLine bytes: the
// rest of a longer line is read past and dropped. A read that fails ends the
// input with badbit set on `in`.
LineRead nextJsonlLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    bool tooLong = false, any = false;
    try {
        for (;;) {
            const int c = buffer->sbumpc();
            if (c == std::char_traits<char>::eof()) {
                in.setstate(std::ios::eofbit);
                if (!any) return LineRead::End;
                return tooLong ? LineRead::TooLong : LineRead::Line;
            }
            any = true;
            if (c == '\n') return tooLong ? LineRead::TooLong : LineRead::Line;
            if (line.size() < kMaxJsonlLine) line.push_back(static_cast<char>(c));
            else tooLong = true;
        }
    } catch (const std::ios_base::failure&) {
        // A file buffer reports a failed read by throwing; the stream's own
        // readers would set badbit, and so does this one.
        in.setstate(std::ios::badbit);
        return LineRead::End;
    }
}

int runJsonl(Session& s, std::istream& in, std::ostream& out, std::ostream& err, ReportBatch* batch) {
    bool refused = false;
    std::string line, result;
    std::size_t row = 0;
    Kept kept;
    for (LineRead read; (read = nextJsonlLine(in, line)) != LineRead::End;) {
        ++row;
        result.clear();
        Outcome o;
        if (read == LineRead::TooLong) {
            o.refusal = Refusal{"The line is longer than " + std::to_string(kMaxJsonlLine) +
                                    " bytes, far longer than any record; it is not read",
                                std::nullopt};
            kept.clear();
        } else if (blankJsonlLine(line)) {
            // A blank line gives a blank line, so output line n still answers input line n.
            out << '\n';
            continue;
        } else {
            try {
                o = s.evaluateText(line, kept);
            } catch (const json::exception& e) {
                o.refusal = Refusal{"The line cannot be read as JSON: " + parseMessage(e), std::nullopt};
                kept.clear();
            }
        }
        refused = refused || o.refusal.has_value();
        appendResultsJson(result, s.calculator(), o, kept, s.options().explain);
        result.push_back('\n');
        out << result;
        report(batch, row, firstKept(kept), o);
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

int runCsv(Session& s, std::istream& in, std::ostream& out, std::ostream& err,
           const std::function<ReportBatch*(std::size_t records)>& startBatch) {
    std::string error;
    const auto text = readAll(in, error, "the input");
    if (!text) {
        err << "nettar-calc: " << error << '\n';
        return ExitCannotRun;
    }
    CsvReader reader(*text);
    std::vector<CsvRow> rows;
    if (auto header = reader.next()) {
        // With one column a blank line is a row whose value is left out;
        // skipping it would put the output rows out of step with the input.
        if (header->size() == 1) reader.keepBlankLines();
        rows.push_back(std::move(*header));
    }
    while (auto row = reader.next()) rows.push_back(std::move(*row));
    if (!reader.error().empty()) {
        err << "nettar-calc: the input is not CSV: " << reader.error() << '\n';
        return ExitCannotRun;
    }
    if (rows.empty()) {
        err << "nettar-calc: the input is not CSV: there is no header row of input keys\n";
        return ExitCannotRun;
    }
    const CsvRow& header = rows.front();
    const Calculator& c = s.calculator();
    const InputValues names = s.fresh();
    std::vector<int> column(header.size());
    std::optional<Refusal> headerProblem;
    std::unordered_set<std::string_view> seen;  // a spreadsheet's header may be very wide
    seen.reserve(header.size());
    for (std::size_t k = 0; k < header.size(); ++k) {
        column[k] = names.indexOf(header[k]);
        if (column[k] < 0 && !s.isKept(header[k]) && !headerProblem) headerProblem = s.unknownKey(header[k]);
        if (!seen.insert(header[k]).second) {
            err << "nettar-calc: the header names the key " << inQuotes(header[k]) << " twice\n";
            return ExitCannotRun;
        }
    }

    // The column of the first kept key the header has: it names the reports.
    std::optional<std::size_t> nameColumn;
    for (const std::string& k : s.options().keep)
        for (std::size_t col = 0; col < header.size() && !nameColumn; ++col)
            if (header[col] == k) nameColumn = col;
    const bool explain = s.options().explain;
    ReportBatch* batch = nullptr;
    if (startBatch && !(batch = startBatch(rows.size() - 1))) return ExitCannotRun;

    // A row that leaves a settings key out needs the store: read it before
    // the header row is written, so a store that cannot be used leaves no
    // output behind.
    const auto leavesSettingOut = [&](const CsvRow& row) {
        for (std::size_t i = c.inputs.size(); i < names.size(); ++i) {
            const auto col = std::find(column.begin(), column.end(), static_cast<int>(i));
            if (col == column.end()) return true;
            const std::string& cell = row[static_cast<std::size_t>(col - column.begin())];
            if (cell.find_first_not_of(" \t") == std::string::npos) return true;
        }
        return false;
    };
    if (!headerProblem)
        for (std::size_t n = 1; n < rows.size(); ++n)
            if (rows[n].size() == header.size() && leavesSettingOut(rows[n])) {
                s.readSettingsStore();
                break;
            }

    std::string line;
    std::vector<std::string_view> cells;
    for (const std::string& h : header) cells.push_back(h);
    for (const ResultSpec& r : c.results) cells.push_back(r.key);
    if (explain) cells.push_back("working");
    cells.push_back("error");
    appendCsvRow(line, cells);
    out << line;

    bool refused = false;
    const std::string empty;
    for (std::size_t n = 1; n < rows.size(); ++n) {
        const CsvRow& row = rows[n];
        const std::optional<std::string> name =
            nameColumn && *nameColumn < row.size() ? std::optional(row[*nameColumn]) : std::nullopt;
        Outcome o;
        if (headerProblem) {
            o.refusal = headerProblem;
        } else if (row.size() != header.size()) {
            o.refusal = Refusal{"The row has " + std::to_string(row.size()) + " values; the header has " +
                                    std::to_string(header.size()) + " keys",
                                std::nullopt};
        } else {
            InputValues values = s.fresh();
            std::vector<bool> given(values.size());
            for (std::size_t k = 0; k < row.size() && !o.refusal; ++k) {
                if (column[k] < 0) continue;  // a kept column
                // left out: the start value
                if (row[k].find_first_not_of(" \t") == std::string::npos) continue;
                const auto i = static_cast<std::size_t>(column[k]);
                if (auto r = setFromCell(values, i, row[k])) o.refusal = std::move(r);
                given[i] = true;
            }
            if (!o.refusal) o = s.finish(values, given, name);
        }
        refused = refused || o.refusal.has_value();
        report(batch, n, name, o);

        std::vector<std::string> results;
        cells.clear();
        for (std::size_t k = 0; k < header.size(); ++k) cells.push_back(k < row.size() ? row[k] : empty);
        for (std::size_t r = 0; r < c.results.size(); ++r)
            results.push_back(o.refusal ? std::string() : resultCell(c.results[r], o.results[r]));
        for (const std::string& r : results) cells.push_back(r);
        const std::string working = explain && !o.refusal ? workingCell(c, o.working) : std::string();
        if (explain) cells.push_back(working);
        cells.push_back(o.refusal ? std::string_view(o.refusal->message) : std::string_view());
        line.clear();
        appendCsvRow(line, cells);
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
        out << kUsage;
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
    Session session(*calc, o, err);
    for (const std::string& key : o.keep)
        if (const auto clash = session.keepClash(key)) {
            err << "nettar-calc: " << *clash << "; only a key the calculator does not take can be kept\n";
            return ExitCannotRun;
        }

    // The reports of the batch, once the number of records is known; null
    // (having said why) when its folder cannot be used.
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
            return runJson(session, *source, out, err, false, b);
        }
        case Format::Text: return runJson(session, *source, out, err, true, nullptr);
        case Format::Jsonl: {
            if (!o.report) return runJsonl(session, *source, out, err, nullptr);
            // Read whole, so the progress line can give the number of records.
            std::string error;
            const auto text = readAll(*source, error, "the input");
            if (!text) {
                err << "nettar-calc: " << error << '\n';
                return ExitCannotRun;
            }
            std::size_t records = 0;
            std::istringstream lines(*text);
            for (std::string line; std::getline(lines, line);)
                if (!blankJsonlLine(line)) ++records;
            ReportBatch* b = startBatch(records);
            if (!b) return ExitCannotRun;
            std::istringstream again(*text);
            return runJsonl(session, again, out, err, b);
        }
        case Format::Csv: return runCsv(session, *source, out, err, o.report ? startBatch : nullptr);
        }
    } catch (const CallFailure& f) {
        out.flush();  // the records answered so far stay answered
        err << "nettar-calc: " << f.message << '\n';
    }
    return ExitCannotRun;
}

}  // namespace nettar::cli
