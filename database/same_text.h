#pragma once
#include <QString>

namespace kavon {

// Names compared for uniqueness and look-ups: surrounding blanks trimmed,
// case folded, and the Arabic and Persian forms of kaf and yeh taken as one
// letter, so two names that look the same are the same name. Nothing else
// is folded.
QString same_text_key(const QString& text);
bool same_text(const QString& a, const QString& b);

} // namespace kavon
