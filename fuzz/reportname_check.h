// What a report's file name made from any text must be, whatever the text:
// the fuzz target of the name cleaner and its unit test both hold it to this.
#pragma once

#include <QChar>
#include <QList>
#include <QString>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace nettar::check {

// Empty when `name`, the cleaned form of some text, is a safe report name
// (an empty name is: the caller names the report by its row); else what is
// wrong with it.
inline std::string reportNameFault(const std::string& name, std::string (*clean)(std::string_view)) {
    if (name.empty()) return {};
    if (name.size() > 80) return "longer than 80 bytes";
    if (name == "." || name == "..") return "a dot name";
    if (name.find("..") != std::string::npos) return "has \"..\"";
    if (std::strchr(" .", name.front()) || std::strchr(" .", name.back())) return "a blank or dot at an end";
    const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (text.toStdString() != name) return "not UTF-8";
    bool shows = false;
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return "a control character";
        if (c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
            return "a bidirectional control";
        if (c < 0x80 && std::strchr("/\\<>:\"|?*", static_cast<int>(c))) return "a separator or reserved character";
        switch (QChar::category(c)) {
        case QChar::Other_Format:
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_Enclosing: break;
        default:
            if (c != 0x115F && c != 0x1160 && c != 0x3164 && c != 0xFFA0 && c != 0x2800) shows = true;
        }
    }
    if (!shows) return "nothing in it shows";
    // As a report in a folder: one entry of that folder, no more, no less.
    const std::filesystem::path folder("/reports/out");
    const std::filesystem::path file = (folder / std::filesystem::path(name + ".pdf")).lexically_normal();
    if (file.parent_path() != folder || file.filename().string() != name + ".pdf") return "leaves its folder";
    if (clean(name) != name) return "cleaned again it changes";
    return {};
}

}  // namespace nettar::check
