#pragma once
#include <QString>
#include <QStringList>
#include <map>

#include "database/same_text.h"
#include "services/data/message_hook.h"

class QVariant;

namespace kavon {

class connection;
struct catalogue_table;
using catalogue = std::map<QString, catalogue_table>;

// SQL LIKE: "%" matches any run of characters, "_" any one character,
// everything else itself (fold the case of both sides first for a test that
// ignores case).
bool like_match(QStringView value, QStringView pattern);


// A path, or a Latin text (a file name, the system's reason), within a
// Persian sentence is isolated for the bidirectional layout, so that its
// slashes, dots and words keep their order and do not trade places with the
// words around it ("/tmp/a.txt" never shows as "tmp/a.txt/"). A path runs
// left to right (LRI ... PDI); other text takes the direction of its first
// strong letter (FSI ... PDI). Every message that splices one in uses these.
QString path_in_text(const QString& path);
QString latin_in_text(const QString& text);

// Removes every blank from a code and puts zeros in front up to `width`; a
// code already that long or longer is never cut.
QString zero_pad(const QString& text, int width);

// The texts trimmed and joined by single blanks, the blank ones left out:
// a person's family, name and title shown as one name.
QString joined_words(const QStringList& texts);
// The same of a person's stored family, name and title.
QString person_title(const QVariant& family, const QVariant& name, const QVariant& title);

// A typed phrase as the searches compare it: apostrophes removed, blanks
// cut at both ends, one blank appended, runs of blanks made one.
QString normalise_phrase(const QString& phrase);

// The filter of a pick list from a typed phrase: a row passes when its column
// contains each of the phrase's first three words, anywhere, in any order,
// without regard to case. "%" and "_" inside a word keep their wildcard
// meaning; apostrophes are dropped. An empty phrase passes every row that
// has a value in the column.
struct like_filter {
    QString column;
    QStringList words;   // one to three; a single empty word for an empty phrase

    bool matches(const QVariant& value) const;
    // The filter written out, e.g. "name Like '%a%' and name Like '%b%'".
    QString expression() const;
};
like_filter build_like_filter(const QString& column, const QString& phrase);

// The refusal of free text holding characters or words the system does not
// accept.
inline const QString unsafe_text_message =
    QStringLiteral(" کارکترو يا کلمه غير مجاز استفاده شده است ")
    + QStringLiteral(" از کلمات  insert drop update delet ")
    + QStringLiteral(" و کارکترهاي & < > / \\\\ ? + -- ' نميتوانيد استفاده کنيد ");

// True when `text` holds none of & < > / ? + " ' , no "\\", no "--" and none
// of the words update, delete, drop, insert (in any case, also inside a
// longer word). Otherwise shows the refusal through `show` and returns false.
bool is_safe_text(const QString& text, const message_hook& show);

// A table's column names, joined by "," in ascending order of name (case
// ignored), without a replication row id column (ROWGUID in any case); the
// empty text when the database has no such table. The same list serves both
// sides of a copy, so the two tables' column order does not matter.
QString column_list(connection& conn, const QString& table);
// The same from a catalogue already read, for callers that list many tables.
QString column_list(const catalogue& tables, const QString& table);

} // namespace kavon
