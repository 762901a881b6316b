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

}  // namespace nettar::sheets::detail
