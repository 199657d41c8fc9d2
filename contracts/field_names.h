#pragma once
// How the contract screens, registers and reports write their fixed texts.
#include <QString>

namespace kavon::contracts {

// A column, box or form name written in Latin letters.
inline QString latin_name(const char* text) { return QString::fromLatin1(text); }

// A caption or heading in Persian, as written in the source (UTF-8).
inline QString persian_text(const char* text) { return QString::fromUtf8(text); }

} // namespace kavon::contracts
