#pragma once
#include <QString>

namespace kavon::parties {

// The code box's text as a key finds it: a complete code (its number,
// without leading zeros, exactly `width` digits long) is emptied, so that a
// key typed into it begins a new code; any other text stays.
QString code_before_key(const QString& text, int width);

} // namespace kavon::parties
