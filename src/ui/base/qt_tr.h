// The core's translations as Qt strings: the window's own texts go through
// the same catalogs as the core's (core/base/translation.h), marked QTr(...)
// so the template picks them up.
#pragma once

#include <QString>
#include <string_view>

#include "core/base/translation.h"
#include "ui/base/qt_text.h"

inline QString QTr(std::string_view english) { return Q(tq47::Tr(english)); }
// A text from a core table that may be null (no label, no hint).
inline QString QTr(const char* english) { return english ? QTr(std::string_view(english)) : QString(); }
