// What liborcus 0.17 leaves out of an XLSX workbook, read from the parts
// themselves: the 1904 date system, inline strings (cells holding their own
// text, as openpyxl and many exporters write them), and worksheets named by
// absolute part names ("/xl/worksheets/sheet1.xml", again openpyxl), which
// orcus silently reads as empty sheets. Internal to sheets/.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nettar::sheets::detail {

struct XlsxParts {
    bool date1904 = false;
    // The workbook again, its worksheets named relative to it, when the
    // file named one absolutely; empty when the file can be read as it is.
    std::string repacked;
    // Per sheet name: the inline strings, (row, column) from 0 to text.
    std::map<std::string, std::vector<std::pair<std::pair<std::size_t, std::size_t>, std::string>>> inlineStrings;
};

// Throws std::exception (orcus::zip_error) when the file is not a zip.
XlsxParts readXlsxParts(const std::string& path);

// Text of XML with its five entities and character references decoded.
std::string xmlText(std::string_view raw);

// The ODS file as orcus 0.17 can read it, or empty when it can read the
// file as it is. orcus skips the covered cells of a merged area, shifting
// every cell after them in the row one column left, and drops TRUE/FALSE
// cells; here covered cells become empty cells and TRUE/FALSE cells text.
std::string odsForOrcus(const std::string& path);

// Every file of a zip, in its order. Throws std::exception when the file
// is not a zip.
std::vector<std::pair<std::string, std::string>> zipEntries(const std::string& path);
// The files as a zip of stored (uncompressed) files.
std::string storedZip(const std::vector<std::pair<std::string, std::string>>& entries);

// libxlsxwriter writes a number with 16 significant digits, which loses the
// last digit of many doubles. The worksheet XML again with each number cell
// at (row, column) from 0 holding `numbers`' value in full (the shortest
// text that reads back to the same double).
std::string exactNumbers(std::string_view sheetXml, const std::map<std::pair<std::size_t, std::size_t>, double>& numbers);

}  // namespace nettar::sheets::detail
