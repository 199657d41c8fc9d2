#pragma once
#include <QString>

namespace kavon {

// Names compared for uniqueness and look-ups: surrounding blanks trimmed,
// case folded, and the Arabic and Persian forms of kaf and yeh taken as one
// letter, so two names that look the same are the same name. Nothing else
// is folded.
QString same_text_key(const QString& text);
bool same_text(const QString& a, const QString& b);
// The text with the Arabic kaf and yeh written as the Persian ones, and
// nothing else changed: what contains searches compare.
QString fold_kaf_yeh(QString text);

// Cuts the blanks (spaces only) from both ends; other white space stays,
// unlike QString::trimmed().
QString trim_blanks(const QString& text);
// Cuts the blanks (spaces only) from the end: codes and names compared as
// the server compared them, where trailing blanks do not count.
QString trim_trailing_blanks(const QString& text);

} // namespace kavon
