/*
 * Adds up one column over rows whose two-part key is in a given set, in two ways. The keyed sums
 * make the keys a table of the statement and let the database look up each key's lines. The swept
 * sums go through a part of the rows and test each against keys held in memory, in hash tables
 * split by hash and locked apart. Documents can be held likewise, from link to key, which spares a
 * sweep its join. Filling takes locks and looking up does not, so the lists are complete,
 * gatherers flushed, before a sweep starts.
 */
#include "database/store/keyed_line_sums.h"

#include <QSqlQuery>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "database/connection.h"
#include "database/amount_range.h"
#include "database/dialect.h"
#include "database/dialect_extra_rows.h"
#include "database/schema.h"

namespace kavon::store {

namespace {

// The query narrowed to `columns` (each once), in no order, as a table of
// the statement; its values join `params`.
QString derived(const declared_query& q, const QStringList& columns, QVariantList& params)
{
    // A column may serve as both key and link; selected twice, its name would be ambiguous in the
    // derived table.
    QStringList read;
    for (const QString& c : columns)
        if (!read.contains(c))
            read << c;
    declared_query narrowed = q;
    narrowed.select(read).unordered();
    params << narrowed.params();
    return u'(' + narrowed.sql() + u')';
}

// The lines (alias l) joined to their documents (alias d; none: the key
// is the lines' own), as a FROM clause, their values appended to `params`;
// the key's second column, qualified, in `second`.
QString joined_lines(const declared_query& rows, const declared_query* documents,
                     const std::vector<std::pair<QString, QString>>& link, const QString& summed, const line_key& key,
                     QVariantList& params, QString& second)
{
    QStringList line_columns{summed, key.line_column}, document_columns{key.document_column};
    QStringList on;
    for (const auto& [line, document] : link) {
        line_columns << line;
        document_columns << document;
        on << QStringLiteral("l.%1 = d.%2").arg(rows.column(line).name, documents->column(document).name);
    }
    if (!documents)
        line_columns << key.document_column;
    // The lines' table comes first in the text, so its values enter `params` before those of the
    // documents.
    QString from = derived(rows, line_columns, params) + QStringLiteral(" l");
    if (documents) {
        from += QStringLiteral(" JOIN %1 d ON %2").arg(derived(*documents, document_columns, params), on.join(QStringLiteral(" AND ")));
        second = QStringLiteral("d.") + documents->column(key.document_column).name;
    } else {
        second = QStringLiteral("l.") + rows.column(key.document_column).name;
    }
    return from;
}

// The sum over the lines joined to their documents (none: the key is the
// lines' own) of each key of the key table `keys` (columns c1, c2), its
// values after the others'. Each key's lines are summed by a statement of
// their own, so that they are looked up through the lines' index whatever
// the size of their table: a server joining a chunk of keys to a table of
// a few hundred thousand lines reads the whole table, for each chunk
// again.
QVariant summed_over(const declared_query& rows, const declared_query* documents,
                     const std::vector<std::pair<QString, QString>>& link, const QString& summed, const line_key& key,
                     const QString& keys, const QVariantList& key_params)
{
    // A key without lines gives a null inner sum, which the outer SUM passes over: keys with 10,
    // null and 5 give 15. A pair standing twice in the key table counts its lines twice. The
    // lines' first key column is compared untrimmed, which leaves an index on it usable.
    QVariantList params;
    QString second;
    const QString from = joined_lines(rows, documents, link, summed, key, params, second);
    params << key_params;
    const column_def& sum_column = rows.column(summed);
    // A whole-number sum read as one on both engines (a server's sum of
    // bigint is a decimal) and refused past 64 bits.
    const QString sql = QStringLiteral("SELECT %6SUM((SELECT SUM(l.%1) FROM %2 WHERE l.%4 = k.c1 AND TRIM(%5) = k.c2))%7 FROM %3 k")
                            .arg(sum_column.name, from, keys, rows.column(key.line_column).name, second,
                                 sum_column.type.is_integer() ? QStringLiteral("CAST(") : QString(),
                                 sum_column.type.is_integer() ? QStringLiteral(" AS BIGINT)") : QString());
    const std::vector<QVariantList> found = rows.conn().rows(sql, params);
    const QVariant sum = found.empty() ? QVariant() : found.front().value(0);
    if (!sum_column.type.is_integer())
        return sum.isNull() ? 0.0 : sum.toDouble();
    if (sum.isNull())
        return qint64(0);
    return sum.typeId() == QMetaType::Double ? qRound64(sum.toDouble()) : sum.toLongLong();
}

// The key table of the rows `keys` selects (its two first columns, trimmed,
// each pair once).
QString query_keys(const declared_query& keys, QVariantList& params)
{
    // DISTINCT works on the trimmed texts, so "A " and "A" make one key and its lines are not
    // summed twice. Columns past the second are ignored.
    const QStringList columns = keys.columns();
    declared_query unordered = keys;
    unordered.unordered();
    params << unordered.params();
    return QStringLiteral("(SELECT DISTINCT TRIM(x.%1) AS c1, TRIM(x.%2) AS c2 FROM (%3) x)")
        .arg(keys.column(columns.value(0)).name, keys.column(columns.value(1)).name, unordered.sql());
}

// The pairs, each trimmed.
bound_rows trimmed_pairs(const std::vector<std::pair<QString, QString>>& keys)
{
    bound_rows rows;
    for (const auto& [first, second] : keys)
        rows.add({first.trimmed(), second.trimmed()});
    return rows;
}

// The key table of rows bound, each pair once or as often as listed.
QString bound_keys(const connection& conn, const bound_rows& keys, key_counting counting, QVariantList& params)
{
    params << keys.values(conn, 2);
    return QStringLiteral("(SELECT %1c1, c2 FROM %2 b)")
        .arg(counting == key_counting::once ? QStringLiteral("DISTINCT ") : QString(), bound_rows_sql(conn, 2));
}

// A sum of values read as texts, each added a number of times: whole
// numbers exactly, else as decimals.
class summed_rows {
public:
    explicit summed_rows(bool whole) : whole_(whole) {}
    void add(std::string_view text, int times)
    {
        if (text.empty())
            return;
        // A text that is not an integer to its end is read as a decimal and rounded: in "12.00"
        // the first parse stops at the point, and the second gives 12.
        if (whole_) {
            qint64 v = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (error != std::errc() || end != text.data() + text.size())
                v = qRound64(std::strtod(std::string(text).c_str(), nullptr));
            // 128 bits hold totals that pass 64 bits on the way: 9000000000000000000 listed twice,
            // followed by its negative once, ends within range again.
            whole_sum_ += __int128(v) * times;
        } else {
            sum_ += std::strtod(std::string(text).c_str(), nullptr) * times;
        }
    }
    // Computed wide; a whole sum past 64 bits is refused, never wrapped.
    QVariant value() const
    {
        if (!whole_)
            return QVariant(sum_);
        if (whole_sum_ > std::numeric_limits<qint64>::max() || whole_sum_ < std::numeric_limits<qint64>::min())
            throw db_error(amount_range_error, QStringLiteral("keyed_line_sum"), amount_range_text);
        return QVariant(qint64(whole_sum_));
    }

private:
    bool whole_;
    __int128 whole_sum_ = 0;
    double sum_ = 0;
};

// The sum over the rows of a part, each row's value added as often as
// its key is listed.
QVariant swept_over(const declared_query& rows, const declared_query* documents,
                    const std::vector<std::pair<QString, QString>>& link, const QString& summed, const line_key& key,
                    const listed_keys& keys)
{
    const column_def& sum_column = rows.column(summed);
    const bool whole = sum_column.type.is_integer();
    if (keys.listed() == 0)
        return whole ? QVariant(qint64(0)) : QVariant(0.0);
    QVariantList params;
    QString second;
    const QString from = joined_lines(rows, documents, link, summed, key, params, second);
    second = QStringLiteral("TRIM(%1)").arg(second);
    // The first part is compared as the lines store it, the second trimmed, so keys must be listed
    // in that form.
    const QString first = QStringLiteral("l.") + rows.column(key.line_column).name;
    if (statements_ask_held_keys(rows.conn())) {
        // The engine sums each row as often as its key is listed, asking
        // the keys here: no row leaves it.
        const held_keys_lease lease(keys);
        // The count expression stands in the select list, before the FROM clause and its values,
        // so the lease's value is bound first. The lease stays in scope until the statement has
        // run.
        params.prepend(lease.value());
        const QVariant found =
            rows.conn().scalar(QStringLiteral("SELECT SUM(l.%1 * %2) FROM %3")
                                   .arg(sum_column.name, held_keys_count_sql(first, second), from),
                               params);
        if (!whole)
            return found.isNull() ? 0.0 : found.toDouble();
        if (found.isNull())
            return qint64(0);
        return found.typeId() == QMetaType::Double ? qRound64(found.toDouble()) : found.toLongLong();
    }
    // Else each row is read here.
    const QString sql = QStringLiteral("SELECT %1, %2, l.%3 FROM %4").arg(first, second, sum_column.name, from);
    summed_rows sums(whole);
    rows.conn().read_texts(sql, params, [&](const std::string_view* values, int) {
        if (const int n = keys.count(values[0], values[1]))
            sums.add(values[2], n);
    });
    return sums.value();
}

QVariant none_summed(const declared_query& rows, const QString& summed)
{
    return rows.column(summed).type.is_integer() ? QVariant(qint64(0)) : QVariant(0.0);
}

} // namespace

namespace {

// The rows summed, with the documents they are joined to (none: the rows
// carry the key themselves).
struct summed_from {
    // References, not copies: a summed_from serves one call, and the queries and the link must
    // outlive it.
    const declared_query& rows;
    const declared_query* documents;
    const std::vector<std::pair<QString, QString>>& link;
};

QVariant summed_by(const summed_from& from, const QString& summed, const line_key& key, const declared_query& keys)
{
    QVariantList params;
    const QString table = query_keys(keys, params);
    return summed_over(from.rows, from.documents, from.link, summed, key, table, params);
}

QVariant summed_by(const summed_from& from, const QString& summed, const line_key& key, const bound_rows& keys,
                   key_counting counting)
{
    if (keys.empty())
        return none_summed(from.rows, summed);
    QVariantList params;
    const QString table = bound_keys(from.rows.conn(), keys, counting, params);
    return summed_over(from.rows, from.documents, from.link, summed, key, table, params);
}

// At namespace scope because summed_from refers to its link; rows that carry their own key have
// none.
const std::vector<std::pair<QString, QString>> no_link;

} // namespace

// The join is an inner one: a line linked to two documents of the same key counts twice, and a
// line without a document counts nowhere.
QVariant keyed_line_sum(const document_lines& from, const QString& summed, const line_key& key,
                        const declared_query& keys)
{
    return summed_by({from.lines, &from.documents, from.link}, summed, key, keys);
}

QVariant keyed_line_sum(const document_lines& from, const QString& summed, const line_key& key,
                        const std::vector<std::pair<QString, QString>>& keys)
{
    return keyed_line_sum(from, summed, key, trimmed_pairs(keys));
}

QVariant keyed_line_sum(const document_lines& from, const QString& summed, const line_key& key, const bound_rows& keys,
                        key_counting counting)
{
    return summed_by({from.lines, &from.documents, from.link}, summed, key, keys, counting);
}

QVariant keyed_sum(const declared_query& rows, const QString& summed, const line_key& key, const declared_query& keys)
{
    return summed_by({rows, nullptr, no_link}, summed, key, keys);
}

QVariant keyed_sum(const declared_query& rows, const QString& summed, const line_key& key,
                   const std::vector<std::pair<QString, QString>>& keys)
{
    return keyed_sum(rows, summed, key, trimmed_pairs(keys));
}

QVariant keyed_sum(const declared_query& rows, const QString& summed, const line_key& key, const bound_rows& keys,
                   key_counting counting)
{
    return summed_by({rows, nullptr, no_link}, summed, key, keys, counting);
}

namespace {

// The key as one UTF-8 text, in `into`.
void joined_key(std::string& into, std::string_view first, std::string_view second)
{
    // The separator keeps pairs apart that would otherwise run together, such as ("ab", "c") and
    // ("a", "bc"). Clearing the buffer keeps its storage for the next key.
    into.clear();
    into.reserve(first.size() + second.size() + 1);
    into.append(first);
    into += '\x1f';
    into.append(second);
}

std::string joined_key(const QString& first, const QString& second)
{
    const QByteArray a = first.toUtf8(), b = second.toUtf8();
    std::string key;
    joined_key(key, std::string_view(a.constData(), size_t(a.size())), std::string_view(b.constData(), size_t(b.size())));
    return key;
}

// Each hash passed to text_counts must come from here: grow computes it anew from the text, and a
// key placed by another hash would be lost to find.
size_t hash_of(std::string_view key)
{
    return std::hash<std::string_view>{}(key);
}

// A key's part, from the hash's high bits; its slot from the low ones.
size_t part_of(size_t hash)
{
    // With a 64-bit hash the shift leaves five bits, 0 to 31, folded onto the parts. Taking them
    // from the far end keeps the keys of one part spread over its slots.
    return (hash >> 59) % listed_keys::parts;
}

} // namespace

// A text is stored behind its length: one byte below 255, or the byte 255 and four more holding
// the length. "abc" takes 4 bytes, a text of 300 bytes takes 305. The view points into texts_, so
// it lasts until another key is added.
std::string_view text_counts::text_at(quint32 offset) const
{
    const auto* at = reinterpret_cast<const unsigned char*>(texts_.data()) + offset;
    if (*at < 255)
        return std::string_view(reinterpret_cast<const char*>(at + 1), *at);
    quint32 length = 0;
    std::memcpy(&length, at + 1, sizeof length);
    return std::string_view(reinterpret_cast<const char*>(at + 5), length);
}

// Finds the key's slot or makes one holding `n`, telling which through `added`. `n` must not be 0,
// since a count of 0 marks a free slot. The reference holds until the next call, which may rebuild
// the table. The first call makes 64 slots; with 48 used, (48 + 1) * 4 = 196 exceeds 192 and they
// double.
text_counts::slot& text_counts::placed(std::string_view key, size_t hash, int n, bool& added)
{
    // Grown at three quarters full.
    if ((used_ + 1) * 4 > slots_.size() * 3)
        grow();
    const size_t mask = slots_.size() - 1;
    const auto check = quint32(hash >> 32);
    size_t i = hash & mask;
    for (;; i = (i + 1) & mask) {
        slot& s = slots_[i];
        // The upper half of the hash is compared first, so that a slot of another key is as a rule
        // passed without reading its text.
        if (s.check == check && s.count != 0 && text_at(s.offset) == key) {
            added = false;
            return s;
        }
        if (s.count == 0)
            break;
    }
    slot& s = slots_[i];
    s.check = check;
    // An offset instead of a pointer, as texts_ moves when it grows.
    s.offset = quint32(texts_.size());
    s.count = n;
    // The texts grow by steps, not doubled: a million keys' texts are
    // held with little to spare.
    const size_t needed = texts_.size() + key.size() + 5;
    if (needed > texts_.capacity())
        texts_.reserve(needed + 65536);
    // Must match what text_at reads: a length of exactly 255 already takes the long form.
    if (key.size() < 255) {
        texts_ += char(key.size());
    } else {
        const auto length = quint32(key.size());
        texts_ += char(255);
        texts_.append(reinterpret_cast<const char*>(&length), sizeof length);
    }
    texts_.append(key);
    ++used_;
    added = true;
    return s;
}

// Gives 0 when the key was new, else the number it already had, which stays unchanged.
// held_documents::read stores a key's position this way rather than a count.
int text_counts::add_new(std::string_view key, size_t hash, int n)
{
    bool added = false;
    const slot& s = placed(key, hash, n, added);
    return added ? 0 : s.count;
}

void text_counts::add(std::string_view key, size_t hash, int n)
{
    bool added = false;
    slot& s = placed(key, hash, n, added);
    if (!added)
        s.count += n;
}

int text_counts::find(std::string_view key, size_t hash) const
{
    if (slots_.empty())
        return 0;
    const size_t mask = slots_.size() - 1;
    const auto check = quint32(hash >> 32);
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const slot& s = slots_[i];
        // A free slot ends the search, as placed would have put the key there at the latest.
        if (s.count == 0)
            return 0;
        if (s.check == check && text_at(s.offset) == key)
            return s.count;
    }
}

// Doubles the slots and places each anew, while texts_ and the offsets into it stay. A slot keeps
// half its hash, so the whole is computed again from the text. The keys are already distinct, so
// no texts are compared.
void text_counts::grow()
{
    std::vector<slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(64, old.size() * 2), slot{});
    const size_t mask = slots_.size() - 1;
    for (const slot& s : old) {
        if (s.count == 0)
            continue;
        size_t i = hash_of(text_at(s.offset)) & mask;
        while (slots_[i].count != 0)
            i = (i + 1) & mask;
        slots_[i] = s;
    }
}

listed_keys::listed_keys() : counts_(parts) {}

void listed_keys::add(const QString& first, const QString& second)
{
    const std::string key = joined_key(first, second);
    const size_t hash = hash_of(key);
    const size_t part = part_of(hash);
    const std::lock_guard<std::mutex> hold(locks_[part]);
    counts_[part].add(key, hash, 1);
    ++listed_;
}

// Each key must belong to `part`, as count looks nowhere else for it. One lock serves the whole
// batch, and `keys` comes back empty for the gatherer to fill again.
void listed_keys::add_batch(int part, std::vector<std::pair<std::string, size_t>>& keys)
{
    {
        const std::lock_guard<std::mutex> hold(locks_[size_t(part)]);
        for (const auto& [key, hash] : keys)
            counts_[size_t(part)].add(key, hash, 1);
    }
    listed_ += qsizetype(keys.size());
    keys.clear();
}

void listed_keys::gatherer::add(const QString& first, const QString& second)
{
    std::string key = joined_key(first, second);
    const size_t hash = hash_of(key);
    const size_t part = part_of(hash);
    held_[part].emplace_back(std::move(key), hash);
    if (held_[part].size() >= batch)
        into_.add_batch(int(part), held_[part]);
}

// Keys short of a full batch reach the list here; counting before the flush would miss them.
void listed_keys::gatherer::flush()
{
    for (size_t p = 0; p < held_.size(); ++p)
        if (!held_[p].empty())
            into_.add_batch(int(p), held_[p]);
}

int listed_keys::count(const QString& first, const QString& second) const
{
    const std::string key = joined_key(first, second);
    const size_t hash = hash_of(key);
    return counts_[part_of(hash)].find(key, hash);
}

// Called for each row of a sweep, so the joined key reuses one buffer per thread. No lock is
// taken, hence the adding must be over. The texts must be UTF-8, as the listed keys are.
int listed_keys::count(std::string_view first, std::string_view second) const
{
    thread_local std::string key;
    joined_key(key, first, second);
    const size_t hash = hash_of(key);
    return counts_[part_of(hash)].find(key, hash);
}

qsizetype listed_keys::distinct() const
{
    qsizetype n = 0;
    for (const text_counts& part : counts_)
        n += qsizetype(part.size());
    return n;
}

void listed_keys::each(const std::function<void(const QString& first, const QString& second, int listed)>& visit) const
{
    for (const text_counts& part : counts_)
        part.each([&](std::string_view key, int n) {
            // Undoes joined_key at the first separator, so the first part of a pair must not hold
            // that character itself.
            const size_t cut = key.find('\x1f');
            visit(QString::fromUtf8(key.data(), qsizetype(cut)),
                  QString::fromUtf8(key.data() + cut + 1, qsizetype(key.size() - cut - 1)), n);
        });
}

QVariant swept_sum(const declared_query& rows, const QString& summed, const line_key& key, const listed_keys& keys,
                   const stored_slice& part)
{
    declared_query in_part = rows;
    in_part.stored_part(part);
    return swept_over(in_part, nullptr, {}, summed, key, keys);
}

namespace {

// The link's columns of the lines or of the documents, and whether each
// holds numbers.
QStringList link_columns_of(const document_lines& from, bool lines, std::vector<bool>& numbers)
{
    // `numbers` is appended to, so it comes in empty. Lines and documents both list their columns
    // in the link's order, which lets the texts built from them be compared.
    QStringList columns;
    for (const auto& [line, document] : from.link) {
        const declared_query& q = lines ? from.lines : from.documents;
        columns << (lines ? line : document);
        numbers.push_back(!q.column(columns.back()).type.is_text());
    }
    return columns;
}

} // namespace

// Without held documents the statement joins; with them the lines are read alone and matched here
// by link text. The documents must all have been read by then, as a line whose document is not
// held adds nothing.
QVariant swept_line_sum(const document_lines& from, const QString& summed, const line_key& key,
                        const listed_keys& keys, const stored_slice& part, const held_documents* documents)
{
    declared_query in_part = from.lines;
    in_part.stored_part(part);
    if (!documents)
        return swept_over(in_part, &from.documents, from.link, summed, key, keys);
    // Each line read with its link, summed under the key of each document
    // held for it.
    const column_def& sum_column = from.lines.column(summed);
    summed_rows sums(sum_column.type.is_integer());
    if (keys.listed() == 0 || documents->size() == 0)
        return sums.value();
    std::vector<bool> numbers;
    QStringList read = link_columns_of(from, true, numbers);
    const int link_columns = int(read.size());
    // Values are taken by position below: the link's columns, the key's first part, then the
    // amount. A column that repeats must therefore stay.
    read << key.line_column << summed;
    in_part.select(read).unordered();
    std::string link;
    in_part.conn().read_texts(in_part.sql(), in_part.params(), [&](const std::string_view* values, int) {
        held_documents::link_text(link, values, numbers);
        const std::string_view first = values[link_columns], value = values[link_columns + 1];
        // Say a line of 10 links to documents with keys A and B, and its first part is listed
        // twice with A and once with B: it adds 20 and 10, as the join would.
        documents->each_key(link, [&](std::string_view second) {
            if (const int n = keys.count(first, second))
                sums.add(value, n);
        });
    });
    return sums.value();
}

namespace {

// Blanks off both ends, as the statements' TRIM takes them.
std::string_view trimmed_text(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

// Builds the text by which a line and its document meet. The two sides may write a number with
// different scales, so zeros ending a fraction go: "12.50" becomes "12.5" and "12.00" becomes
// "12".
void held_documents::link_text(std::string& into, const std::string_view* values, const std::vector<bool>& numbers)
{
    into.clear();
    for (size_t c = 0; c < numbers.size(); ++c) {
        if (c > 0)
            into += '\x1f';
        std::string_view v = values[c];
        // Without a point the zeros carry value: "100" must stay as it is.
        if (numbers[c] && v.find('.') != std::string_view::npos) {
            while (!v.empty() && v.back() == '0')
                v.remove_suffix(1);
            if (!v.empty() && v.back() == '.')
                v.remove_suffix(1);
            // "-0.00" has shrunk to "-0" by now and must equal a plain zero.
            if (v == "-0")
                v = "0";
        }
        into.append(v);
    }
}

// Fills the maps from link to key that swept_line_sum uses. The statement runs without a lock;
// afterwards the lock of the key list and then that of each part are taken in turn, never two at
// once.
void held_documents::read(const document_lines& from, const line_key& key, const stored_slice& part)
{
    declared_query documents = from.documents;
    std::vector<bool> numbers;
    QStringList read = link_columns_of(from, false, numbers);
    const int link_columns = int(read.size());
    read << key.document_column;
    documents.select(read).unordered().stored_part(part);
    // Gathered here, each key once, then added a part of the list at a
    // time under its lock.
    std::array<std::vector<std::pair<std::string, quint32>>, parts> gathered;
    std::vector<std::string> keys;
    std::unordered_map<std::string, quint32> key_at;
    std::string link, document_key;
    documents.conn().read_texts(documents.sql(), documents.params(), [&](const std::string_view* values, int) {
        link_text(link, values, numbers);
        document_key.assign(trimmed_text(values[link_columns]));
        auto at = key_at.find(document_key);
        if (at == key_at.end()) {
            at = key_at.emplace(document_key, quint32(keys.size())).first;
            keys.push_back(document_key);
        }
        gathered[part_of(hash_of(link))].emplace_back(link, at->second);
    });
    // This part's keys where the list holds them.
    std::vector<quint32> held(keys.size());
    {
        // Turns positions in the local list into positions in keys_. With B and A here and A
        // already shared at 0, B is appended at 1 and `held` becomes 1, 0.
        const std::lock_guard<std::mutex> hold(keys_lock_);
        for (size_t k = 0; k < keys.size(); ++k) {
            auto at = key_at_.find(keys[k]);
            if (at == key_at_.end()) {
                at = key_at_.emplace(keys[k], quint32(keys_.size())).first;
                keys_.push_back(keys[k]);
            }
            held[k] = at->second;
        }
    }
    for (size_t p = 0; p < gathered.size(); ++p) {
        if (gathered[p].empty())
            continue;
        part_documents& into = parts_[p];
        const std::lock_guard<std::mutex> hold(into.lock);
        // The position is stored plus one, since 0 means absent: position 0 goes in as 1. A link
        // met again keeps its first key and the further one joins `more`, even when the key is the
        // same, so that a line counts once per document.
        for (auto& [l, k] : gathered[p])
            if (into.first.add_new(l, hash_of(l), int(held[k]) + 1) != 0)
                into.more.emplace(std::move(l), held[k]);
    }
}

// Gives the key stored with the link first, then those in `more`. No lock is taken, so reading
// documents must be over.
void held_documents::each_key(std::string_view link, const std::function<void(std::string_view key)>& each) const
{
    const size_t hash = hash_of(link);
    const part_documents& part = parts_[part_of(hash)];
    const int found = part.first.find(link, hash);
    if (found == 0)
        return;
    each(keys_[size_t(found - 1)]);
    if (part.more.empty())
        return;
    const auto [from, to] = part.more.equal_range(std::string(link));
    for (auto it = from; it != to; ++it)
        each(keys_[it->second]);
}

// Counts documents, not links: three documents, two of them sharing a link, give 2 in `first` and
// 1 in `more`.
qsizetype held_documents::size() const
{
    qsizetype n = 0;
    for (const part_documents& p : parts_)
        n += qsizetype(p.first.size() + p.more.size());
    return n;
}

} // namespace kavon::store
