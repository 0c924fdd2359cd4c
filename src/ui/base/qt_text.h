// The core's texts (UTF-8) as Qt strings, for the views that show them.
#pragma once

#include <QString>
#include <string>

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline QString Q(const char* s) { return QString::fromUtf8(s ? s : ""); }
