#include "xlsxwriter.h"

#include "sheets/xlsxparts.h"

#include <xlsxwriter.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace nettar::sheets {

namespace {

std::string utf8(const std::filesystem::path& p) {
    const auto u8 = p.u8string();
    return std::string(u8.begin(), u8.end());
}

std::string randomTag() {
    std::random_device device;
    std::ostringstream s;
    s << std::hex << device() << device();
    return s.str();
}

// A folder of our own under the system's temporary folder, readable by its
// owner only, removed with everything in it when done.
class PrivateFolder {
public:
    PrivateFolder() {
        std::error_code ec;
        const auto base = std::filesystem::temp_directory_path(ec);
        if (ec) throw SheetError("There is no temporary folder to write the workbook in.");
        for (int attempt = 0; attempt < 16 && path_.empty(); ++attempt) {
            const auto candidate = base / ("nettar-xlsx-" + randomTag());
            if (std::filesystem::create_directory(candidate, ec)) path_ = candidate;
        }
        if (path_.empty()) throw SheetError("A temporary folder to write the workbook in cannot be made.");
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    }
    ~PrivateFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Text as XML can hold it: libxlsxwriter copies bytes as they are, and a
// byte that is not UTF-8 (a CSV saved in Windows-1252) or a control
// character would make a workbook no spreadsheet program opens. Each such
// byte becomes U+FFFD.
std::string xmlSafe(std::string_view s) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        std::uint32_t cp = 0;
        if (b < 0x80) n = 1, cp = b;
        else if ((b & 0xE0) == 0xC0) n = 2, cp = b & 0x1F;
        else if ((b & 0xF0) == 0xE0) n = 3, cp = b & 0x0F;
        else if ((b & 0xF8) == 0xF0) n = 4, cp = b & 0x07;
        bool ok = n > 0 && i + n <= s.size();
        for (std::size_t k = 1; ok && k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && cp >= kLeast[n] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF) &&
             !(cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') && cp != 0xFFFE && cp != 0xFFFF;
        if (ok) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            out.append(kReplacement);
            ++i;
        }
    }
    return out;
}

void check(lxw_error e, const char* what) {
    if (e != LXW_NO_ERROR) throw SheetError(std::string("The workbook cannot be written: ") + what + ": " + lxw_strerror(e) + ".");
}

}  // namespace

std::string xlsxBytes(const OutputTable& table) {
    PrivateFolder folder;
    const std::string file = utf8(folder.path() / "results.xlsx");
    std::string tmpdir = utf8(folder.path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = tmpdir.data();
    lxw_workbook* book = workbook_new_opt(file.c_str(), &options);
    if (!book) throw SheetError("The workbook cannot be written: libxlsxwriter could not start one.");
    lxw_worksheet* sheet = workbook_add_worksheet(book, table.sheetName.empty() ? nullptr : table.sheetName.c_str());
    if (!sheet) {
        workbook_close(book);
        throw SheetError("The workbook cannot be written: the sheet name '" + table.sheetName + "' is not allowed.");
    }
    lxw_format* heading = workbook_add_format(book);
    format_set_bold(heading);
    lxw_format* rand = workbook_add_format(book);
    format_set_num_format(rand, "#,##0.00");
    lxw_format* randTotal = workbook_add_format(book);
    format_set_num_format(randTotal, "#,##0.00");
    format_set_bold(randTotal);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy");

    // Every number written, to be put back in full (see exactNumbers).
    std::map<std::pair<std::size_t, std::size_t>, double> numbers;
    try {
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            check(worksheet_write_string(sheet, 0, lxw_col_t(c), xmlSafe(table.columns[c].title).c_str(), heading),
                  "a column title");
        worksheet_freeze_panes(sheet, 1, 0);
        std::vector<double> sums(table.columns.size(), 0.0);
        lxw_row_t r = 1;
        for (const SheetRow& row : table.rows) {
            for (std::size_t c = 0; c < row.size() && c < table.columns.size(); ++c) {
                const Cell& cell = row[c];
                const bool isRand = table.columns[c].kind == OutputColumn::Kind::Rand;
                const auto col = lxw_col_t(c);
                switch (cell.type) {
                case Cell::Type::Empty: break;
                case Cell::Type::Number:
                    check(worksheet_write_number(sheet, r, col, cell.number, isRand ? rand : nullptr), "a number");
                    numbers[{r, c}] = cell.number;
                    if (isRand) sums[c] += cell.number;
                    break;
                case Cell::Type::Date: check(worksheet_write_number(sheet, r, col, cell.number, date), "a date"); break;
                case Cell::Type::Boolean: check(worksheet_write_boolean(sheet, r, col, cell.flag, nullptr), "a flag"); break;
                case Cell::Type::Text:
                case Cell::Type::Error:
                    if (!cell.text.empty())
                        check(worksheet_write_string(sheet, r, col, xmlSafe(cell.text).c_str(), nullptr), "a text");
                    break;
                }
            }
            ++r;
        }
        if (table.totals) {
            bool labelled = false;
            for (std::size_t c = 0; c < table.columns.size(); ++c) {
                if (table.columns[c].kind == OutputColumn::Kind::Rand) {
                    check(worksheet_write_number(sheet, r, lxw_col_t(c), sums[c], randTotal), "a total");
                    numbers[{r, c}] = sums[c];
                } else if (!labelled) {
                    check(worksheet_write_string(sheet, r, lxw_col_t(c), xmlSafe(table.totalsLabel).c_str(), heading),
                          "the totals' label");
                    labelled = true;
                }
            }
        }
    } catch (const SheetError&) {
        workbook_close(book);
        throw;
    }
    check(workbook_close(book), "saving it");

    try {
        auto entries = detail::zipEntries(file);
        for (auto& [name, data] : entries)
            if (name == "xl/worksheets/sheet1.xml") data = detail::exactNumbers(data, numbers);
        return detail::storedZip(entries);
    } catch (const std::exception& e) {
        throw SheetError(std::string("The workbook cannot be written: its file cannot be read back (") + e.what() + ").");
    }
}

void writeXlsx(const std::filesystem::path& target, const OutputTable& table) {
    const std::string bytes = xlsxBytes(table);
    const std::filesystem::path folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    std::filesystem::path temporary;
    std::FILE* f = nullptr;
    for (int attempt = 0; attempt < 16 && !f; ++attempt) {
        temporary = folder / ("." + utf8(target.filename()) + "." + randomTag() + ".tmp");
        // "x": never through a file or link already of that name
#ifdef _WIN32
        f = _wfopen(temporary.c_str(), L"wbx");
#else
        f = std::fopen(temporary.c_str(), "wbx");
#endif
    }
    if (!f) throw SheetError("The file " + utf8(target) + " cannot be written: its folder cannot be written into.");
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
#ifndef _WIN32
    ok = ok && ::fsync(fileno(f)) == 0;
#endif
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temporary, target, ec);
    if (!ok || ec) {
        std::filesystem::remove(temporary, ec);
        throw SheetError("The file " + utf8(target) + " cannot be written; a file there before is left as it was.");
    }
}

}  // namespace nettar::sheets
