/*
 * Turns typed phrases into word filters and applies them to values and list rows, beside small
 * helpers that shape codes, names, messages and column lists. A phrase is first normalised so that
 * every word ends in one blank, then cut into at most three words, and each word is tried as a
 * LIKE pattern with wildcards on both sides. The proxy holds such a filter and asks it about each
 * row of its source model. Case, kaf and yeh are folded by the filter before matching, because the
 * matcher itself compares characters exactly.
 */
#include "services/data/text_helpers.h"

#include <QVariant>
#include <algorithm>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/same_text.h"
#include "services/data/like_filter_proxy.h"

namespace kavon {

QString path_in_text(const QString& path)
{
    return QChar(0x2066) + path + QChar(0x2069);
}

QString latin_in_text(const QString& text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

bool like_match(QStringView value, QStringView pattern)
{
    // `star_p` and `star_v` remember the last "%" and where its run ends in the value. On a
    // mismatch the run grows by one character and matching resumes after the "%". For "abac"
    // against "%ac" the run is tried as "", "a" and "ab", and the last one fits. Going back to the
    // latest "%" is enough, since an earlier one could gain nothing by taking more.
    qsizetype v = 0, p = 0, star_p = -1, star_v = 0;
    while (v < value.size()) {
        // The test against "%" keeps a percent sign in the value from using up a wildcard as if it
        // were an ordinary character.
        if (p < pattern.size() && (pattern[p] == u'_' || (pattern[p] != u'%' && pattern[p] == value[v]))) {
            ++v;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'%') {
            star_p = p++;
            star_v = v;
        } else if (star_p >= 0) {
            p = star_p + 1;
            v = ++star_v;
        } else {
            return false;
        }
    }
    // The value is used up, so what remains of the pattern may only be "%", which also matches
    // nothing.
    while (p < pattern.size() && pattern[p] == u'%')
        ++p;
    return p == pattern.size();
}


QString zero_pad(const QString& text, int width)
{
    QString code = text;
    // Inner blanks go before the length is measured: "12 3" at width 5 becomes "00123".
    code.remove(u' ');
    if (code.size() < width)
        code.prepend(QString(width - code.size(), u'0'));
    return code;
}

QString joined_words(const QStringList& texts)
{
    QStringList words;
    for (const QString& t : texts)
        if (const QString w = t.trimmed(); !w.isEmpty())
            words << w;
    return words.join(u' ');
}

QString person_title(const QVariant& family, const QVariant& name, const QVariant& title)
{
    QStringList words;
    // A null field reads as an empty text and is left out, so no double blank appears in the name.
    for (const QVariant* v : {&family, &name, &title})
        if (QString w = v->toString().trimmed(); !w.isEmpty())
            words << std::move(w);
    return words.join(u' ');
}

QString normalise_phrase(const QString& phrase)
{
    QString text = phrase;
    text.remove(u'\'');
    text = trim_blanks(text) + u' ';
    // One pass only shortens a long run, three blanks becoming two, so it repeats until no pair is
    // left.
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QLatin1String(" "));
    return text;
}

like_filter build_like_filter(const QString& column, const QString& phrase)
{
    const QString text = normalise_phrase(phrase);

    like_filter filter;
    filter.column = column;
    qsizetype from = 0;
    while (filter.words.size() < 3 && from < text.size()) {
        // The closing blank from normalise_phrase guarantees a find here; without it the result
        // would be -1 and `from` would return to the start. "a b c d " gives a, b and c, and an
        // empty phrase, being one blank, gives a single empty word.
        const qsizetype blank = text.indexOf(u' ', from);
        filter.words << text.mid(from, blank - from);
        from = blank + 1;
    }
    return filter;
}

bool like_filter::matches(const QVariant& value) const
{
    // Null is refused before the words are tried, because an empty word makes the pattern "%%",
    // which would match even an empty text.
    if (value.isNull() || !value.isValid())
        return false;
    // Kaf and yeh in either spelling are one letter, as in the database's
    // contains searches.
    const QString folded = fold_kaf_yeh(value.toString().toCaseFolded());
    for (const QString& word : words)
        if (!like_match(folded, fold_kaf_yeh(u'%' + word.toCaseFolded() + u'%')))
            return false;
    return true;
}

QString like_filter::expression() const
{
    QStringList parts;
    for (const QString& word : words)
        parts << column + QStringLiteral(" Like '%") + word + QStringLiteral("%'");
    return parts.join(QStringLiteral(" and "));
}

void like_filter_proxy::set_like_filter(const like_filter& filter)
{
    filter_ = filter;
    column_ = -1;
    active_ = true;
    // Makes the proxy ask filterAcceptsRow again for its rows; without it the list would keep
    // showing the earlier result.
    invalidateFilter();
}

void like_filter_proxy::clear_like_filter()
{
    active_ = false;
    invalidateFilter();
}

bool like_filter_proxy::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    if (!active_)
        return true;
    const QAbstractItemModel* source = sourceModel();
    if (!source)
        return true;
    int column = -1;
    // The column is found by its heading, under the edit role first and then the display role. The
    // inner break leaves only the role loop; the test on `column` ends the outer one.
    for (int c = 0; c < source->columnCount(source_parent) && column < 0; ++c)
        for (int role : {int(Qt::EditRole), int(Qt::DisplayRole)})
            if (source->headerData(c, Qt::Horizontal, role).toString().compare(filter_.column, Qt::CaseInsensitive) == 0) {
                column = c;
                break;
            }
    // A filter on a column the list does not have hides nothing, as a
    // rejected filter leaves a list as it was.
    if (column < 0)
        return true;
    return filter_.matches(source->data(source->index(source_row, column, source_parent), Qt::DisplayRole));
}

bool is_safe_text(const QString& text, const message_hook& show)
{
    static const QString refused_characters = QStringLiteral("&<>/?+\"'");
    static const char* const refused_sequences[] = {"\\\\", "--", "update", "delete", "drop", "insert"};
    bool safe = std::none_of(text.begin(), text.end(), [](QChar c) { return refused_characters.contains(c); });
    // Sequences are sought anywhere and in any case, so "Updated" is refused for the "update"
    // within it.
    for (const char* sequence : refused_sequences)
        safe = safe && !text.contains(QLatin1String(sequence), Qt::CaseInsensitive);
    // Without a hook the refusal is silent and the caller has only the return value to go by.
    if (!safe && show)
        show(unsafe_text_message);
    return safe;
}

QString column_list(const catalogue& tables, const QString& table)
{
    // The lookup uses the trimmed, lower-case name, so the catalogue's keys must be in lower case.
    const auto it = tables.find(table.trimmed().toLower());
    if (it == tables.end())
        return {};
    QStringList names;
    for (const catalogue_column& c : it->second.columns)
        if (c.name.compare(QLatin1String("ROWGUID"), Qt::CaseInsensitive) != 0)
            names << c.name;
    // Names that differ only in case are ordered by an exact comparison, so the list comes out the
    // same whatever order the columns were read in.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names.join(u',');
}

QString column_list(connection& conn, const QString& table)
{
    return column_list(conn.sql().read_catalogue(conn), table);
}

} // namespace kavon
