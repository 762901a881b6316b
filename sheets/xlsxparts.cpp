#include "xlsxparts.h"

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <array>
#include <charconv>
#include <stdexcept>
#include <cstdint>
#include <optional>

namespace nettar::sheets::detail {

namespace {

std::optional<std::string> entry(const orcus::zip_archive& zip, std::string_view name) {
    std::vector<unsigned char> buf;
    try {
        if (!zip.read_file_entry(name, buf)) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!buf.empty() && buf.back() == 0) buf.pop_back();  // orcus's terminating NUL
    return std::string(buf.begin(), buf.end());
}

// The value of attribute `name` (any namespace prefix when `name` starts
// with ':') in the start tag `tag`.
std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const std::size_t after = at + name.size();
        if (after + 1 >= tag.size() || tag[after] != '=') continue;
        if (name.front() != ':' && at > 0 && tag[at - 1] != ' ' && tag[at - 1] != '\t' && tag[at - 1] != '\n' &&
            tag[at - 1] != '\r')
            continue;
        const char quote = tag[after + 1];
        if (quote != '"' && quote != '\'') continue;
        const std::size_t end = tag.find(quote, after + 2);
        if (end == std::string_view::npos) return std::nullopt;
        return xmlText(tag.substr(after + 2, end - after - 2));
    }
    return std::nullopt;
}

// Each start tag `<name ...>` (or `<prefix:name ...>`) of the text, in order.
template <typename Fn>
void eachTag(std::string_view xml, std::string_view name, Fn fn) {
    for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
        std::size_t n = at + 1;
        const std::size_t colon = xml.find_first_of(":> /\t\r\n", n);
        if (colon != std::string_view::npos && xml[colon] == ':') n = colon + 1;
        if (xml.compare(n, name.size(), name) != 0) continue;
        const std::size_t after = n + name.size();
        if (after >= xml.size() || std::string_view(" \t\r\n/>").find(xml[after]) == std::string_view::npos) continue;
        const std::size_t end = xml.find('>', after);
        if (end == std::string_view::npos) return;
        fn(xml.substr(at, end - at + 1), end + 1);
    }
}

std::optional<std::pair<std::size_t, std::size_t>> cellPlace(std::string_view ref) {
    std::size_t i = 0, col = 0, row = 0;
    for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i) col = col * 26 + std::size_t(ref[i] - 'A' + 1);
    const std::size_t digits = i;
    for (; i < ref.size() && ref[i] >= '0' && ref[i] <= '9' && row < 10000000; ++i) row = row * 10 + std::size_t(ref[i] - '0');
    if (digits == 0 || i == digits || i != ref.size() || row == 0 || col == 0) return std::nullopt;
    return std::pair(row - 1, col - 1);
}

// The text of an inline string: every <t> of its runs, phonetic runs left out.
std::string inlineText(std::string_view is) {
    std::string text;
    for (std::size_t at = 0;;) {
        const std::size_t rph = is.find("<rPh", at);
        std::size_t t = is.find("<t", at);
        while (t != std::string_view::npos && t + 2 < is.size() && is[t + 2] != '>' && is[t + 2] != ' ')
            t = is.find("<t", t + 1);
        if (t == std::string_view::npos) break;
        if (rph != std::string_view::npos && rph < t) {
            const std::size_t end = is.find("</rPh>", rph);
            if (end == std::string_view::npos) break;
            at = end;
            continue;
        }
        const std::size_t open = is.find('>', t);
        if (open == std::string_view::npos) break;
        if (is[open - 1] == '/') {  // <t/>
            at = open;
            continue;
        }
        const std::size_t close = is.find("</t>", open);
        if (close == std::string_view::npos) break;
        text += xmlText(is.substr(open + 1, close - open - 1));
        at = close + 4;
    }
    return text;
}

std::uint32_t crc32(std::string_view bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put16(std::string& s, std::uint32_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char((v >> 8) & 0xFF));
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

}  // namespace

std::string storedZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string zip, directory;
    for (const auto& [name, data] : entries) {
        const std::uint32_t crc = crc32(data), offset = std::uint32_t(zip.size());
        const auto size = std::uint32_t(data.size());
        put32(zip, 0x04034b50);
        put16(zip, 20);
        put16(zip, 0);
        put16(zip, 0);  // stored
        put32(zip, 0);  // time, date
        put32(zip, crc);
        put32(zip, size);
        put32(zip, size);
        put16(zip, std::uint32_t(name.size()));
        put16(zip, 0);
        zip += name;
        zip += data;
        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, std::uint32_t(name.size()));
        put32(directory, 0);  // extra, comment
        put32(directory, 0);  // disk, internal attributes
        put32(directory, 0);  // external attributes
        put32(directory, offset);
        directory += name;
    }
    const auto directoryAt = std::uint32_t(zip.size());
    zip += directory;
    put32(zip, 0x06054b50);
    put32(zip, 0);
    put16(zip, std::uint32_t(entries.size()));
    put16(zip, std::uint32_t(entries.size()));
    put32(zip, std::uint32_t(directory.size()));
    put32(zip, directoryAt);
    put16(zip, 0);
    return zip;
}

std::string xmlText(std::string_view raw) {
    std::string s;
    s.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            s.push_back(raw[i]);
            continue;
        }
        const std::size_t semi = raw.find(';', i);
        if (semi == std::string_view::npos) {
            s.push_back('&');
            continue;
        }
        const std::string_view name = raw.substr(i + 1, semi - i - 1);
        if (name == "amp") s.push_back('&');
        else if (name == "lt") s.push_back('<');
        else if (name == "gt") s.push_back('>');
        else if (name == "quot") s.push_back('"');
        else if (name == "apos") s.push_back('\'');
        else if (name.size() > 1 && name[0] == '#') {
            unsigned long cp = 0;
            const bool hex = name[1] == 'x' || name[1] == 'X';
            for (char ch : name.substr(hex ? 2 : 1)) {
                const int d = (ch >= '0' && ch <= '9')            ? ch - '0'
                              : hex && ch >= 'a' && ch <= 'f'     ? ch - 'a' + 10
                              : hex && ch >= 'A' && ch <= 'F'     ? ch - 'A' + 10
                                                                  : -1;
                if (d < 0 || cp > 0x10FFFF) {
                    cp = 0xFFFD;
                    break;
                }
                cp = cp * (hex ? 16 : 10) + unsigned(d);
            }
            if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
            if (cp < 0x80) {
                s.push_back(char(cp));
            } else if (cp < 0x800) {
                s.push_back(char(0xC0 | (cp >> 6)));
                s.push_back(char(0x80 | (cp & 0x3F)));
            } else if (cp < 0x10000) {
                s.push_back(char(0xE0 | (cp >> 12)));
                s.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
                s.push_back(char(0x80 | (cp & 0x3F)));
            } else {
                s.push_back(char(0xF0 | (cp >> 18)));
                s.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
                s.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
                s.push_back(char(0x80 | (cp & 0x3F)));
            }
        } else {
            s.append(raw.substr(i, semi - i + 1));
        }
        i = semi;
    }
    return s;
}

std::vector<std::pair<std::string, std::string>> zipEntries(const std::string& path) {
    orcus::zip_archive_stream_fd stream(path.c_str());
    orcus::zip_archive zip(&stream);
    zip.load();
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::size_t i = 0; i < zip.get_file_entry_count(); ++i) {
        const std::string name(zip.get_file_entry_name(i));
        if (name.empty() || name.back() == '/') continue;
        std::vector<unsigned char> buf;
        if (!zip.read_file_entry(name, buf)) throw std::runtime_error("the part " + name + " cannot be read");
        // orcus ends what it reads with a NUL, which no XML part may hold
        if ((name.ends_with(".xml") || name.ends_with(".rels")) && !buf.empty() && buf.back() == 0) buf.pop_back();
        entries.emplace_back(name, std::string(buf.begin(), buf.end()));
    }
    return entries;
}

std::string odsForOrcus(const std::string& path) {
    auto entries = zipEntries(path);
    bool changed = false;
    for (auto& entry : entries) {
        if (entry.first != "content.xml") continue;
        // A lambda may not capture a structured binding before C++20's
        // relaxation, which Clang 14 lacks.
        std::string& data = entry.second;
        const auto replaceAll = [&](std::string_view from, std::string_view to) {
            for (std::size_t at = data.find(from); at != std::string::npos; at = data.find(from, at + to.size())) {
                data.replace(at, from.size(), to);
                changed = true;
            }
        };
        replaceAll("<table:covered-table-cell", "<table:table-cell");
        replaceAll("</table:covered-table-cell>", "</table:table-cell>");
        // its text (TRUE, FALSE) is what the cell shows
        replaceAll("office:value-type=\"boolean\"", "office:value-type=\"string\"");
        replaceAll("calcext:value-type=\"boolean\"", "calcext:value-type=\"string\"");
    }
    return changed ? storedZip(entries) : std::string();
}

std::string exactNumbers(std::string_view xml, const std::map<std::pair<std::size_t, std::size_t>, double>& numbers) {
    std::string out;
    out.reserve(xml.size() + xml.size() / 16);
    std::size_t copied = 0;
    eachTag(xml, "c", [&](std::string_view tag, std::size_t after) {
        if (tag.ends_with("/>") || attribute(tag, "t")) return;  // no value, or not a number
        const auto ref = attribute(tag, "r");
        const auto place = ref ? cellPlace(*ref) : std::nullopt;
        if (!place) return;
        const auto found = numbers.find(*place);
        const std::size_t v = xml.find("<v>", after), end = xml.find("</v>", after), close = xml.find("</c>", after);
        if (found == numbers.end() || v == std::string_view::npos || end == std::string_view::npos || end > close)
            return;
        char buf[64];
        const auto [last, ec] = std::to_chars(buf, buf + sizeof buf, found->second + 0.0);
        if (ec != std::errc()) return;
        out.append(xml.substr(copied, v + 3 - copied));
        out.append(buf, last);
        copied = end;
    });
    out.append(xml.substr(copied));
    return out;
}

XlsxParts readXlsxParts(const std::string& path) {
    XlsxParts parts;
    orcus::zip_archive_stream_fd stream(path.c_str());
    orcus::zip_archive zip(&stream);
    zip.load();

    const std::string book = entry(zip, "xl/workbook.xml").value_or("");
    const std::string rels = entry(zip, "xl/_rels/workbook.xml.rels").value_or("");
    eachTag(book, "workbookPr", [&](std::string_view tag, std::size_t) {
        const auto v = attribute(tag, "date1904");
        parts.date1904 = v && (*v == "1" || *v == "true");
    });

    // Each relationship's part, named from the root of the zip.
    std::map<std::string, std::string> targets;
    bool absolute = false;
    eachTag(rels, "Relationship", [&](std::string_view tag, std::size_t) {
        const auto id = attribute(tag, "Id");
        const auto target = attribute(tag, "Target");
        if (!id || !target) return;
        if (!target->empty() && target->front() == '/') {
            absolute = true;
            targets[*id] = target->substr(1);
        } else {
            targets[*id] = "xl/" + *target;
        }
    });

    eachTag(book, "sheet", [&](std::string_view tag, std::size_t) {
        const auto name = attribute(tag, "name");
        const auto id = attribute(tag, ":id");
        if (!name || !id || !targets.count(*id)) return;
        const std::string sheet = entry(zip, targets[*id]).value_or("");
        if (sheet.find("inlineStr") == std::string::npos) return;
        auto& strings = parts.inlineStrings[*name];
        eachTag(sheet, "c", [&](std::string_view cell, std::size_t after) {
            const auto type = attribute(cell, "t");
            const auto ref = attribute(cell, "r");
            if (!type || *type != "inlineStr" || !ref || cell.ends_with("/>")) return;
            const auto place = cellPlace(*ref);
            if (!place) return;
            std::size_t stop = after;
            // the cell's end: the first "</c>" or "</x:c>" after it
            for (std::size_t at = sheet.find("</", after); at != std::string::npos; at = sheet.find("</", at + 2)) {
                const std::size_t gt = sheet.find('>', at);
                if (gt == std::string::npos) break;
                std::string_view closing(sheet.data() + at + 2, gt - at - 2);
                if (const auto colon = closing.find(':'); colon != std::string_view::npos) closing.remove_prefix(colon + 1);
                if (closing == "c") {
                    stop = at;
                    break;
                }
            }
            strings.push_back({*place, inlineText(std::string_view(sheet).substr(after, stop - after))});
        });
    });

    if (absolute) {
        auto entries = zipEntries(path);
        for (auto& [name, data] : entries)
            if (name == "xl/_rels/workbook.xml.rels")
                // Named from the workbook's folder, as orcus reads them.
                for (std::size_t at; (at = data.find("Target=\"/xl/")) != std::string::npos;)
                    data.replace(at, 12, "Target=\"");
        parts.repacked = storedZip(entries);
    }
    return parts;
}

}  // namespace nettar::sheets::detail
