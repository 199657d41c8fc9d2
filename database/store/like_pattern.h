#pragma once
#include <QString>

namespace kavon::store {

// The pattern of the dialect's plain_like_sql that finds `text` anywhere,
// with `%`, `_` and `\` standing for themselves ('%' + escaped text + '%').
QString plain_contains_pattern(const QString& text);

} // namespace kavon::store
