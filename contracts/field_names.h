#pragma once
// A column, box or form name written in Latin letters, as the contract
// screens and reports name them.
#include <QString>

namespace kavon::contracts {

inline QString l(const char* text) { return QString::fromLatin1(text); }

} // namespace kavon::contracts
