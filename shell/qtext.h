// The engine's texts are UTF-8 standard strings; the windows show QStrings.
#pragma once

#include <QString>

#include <string>

namespace nettar {

inline QString q(const char* s) { return QString::fromUtf8(s); }
inline QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace nettar
