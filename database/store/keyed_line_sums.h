#pragma once
#include <QHash>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

#include "database/dialect_extra_rows.h"
#include "database/store/declared_query.h"

namespace kavon::store {

// Lines of one table under the documents of another that count: the line
// and document rows each query selects (their conditions; their column
// lists and order are replaced), a line belonging to the document holding
// the same `link` values (line column, document column).
struct document_lines {
    declared_query lines;
    declared_query documents;
    std::vector<std::pair<QString, QString>> link;
};

// The key a line is summed under: a column of the line with a column of
// its document (the contract a line quotes with the document's party); for
// rows of one table, two of its columns.
struct line_key {
    QString line_column;
    QString document_column;
};

// How keys bound as rows count: each once however often it is listed, or
// as often as it is listed (the sum of the listed rows' own sums).
enum class key_counting { once, as_listed };

// The sum of the lines' `summed` column over the lines whose document
// counts and whose key is one of `keys`: the rows `keys` selects, its two
// first columns read in the lines' database (a query of that database, in
// one statement with the lines). The key is compared trimmed (the line's
// column as stored, through its index). Each key counts once however often
// it is listed. A whole-number column sums as a whole number, any other as
// a decimal; no line sums to 0.
QVariant keyed_line_sum(const document_lines& from, const QString& summed, const line_key& key,
                        const declared_query& keys);
// The same over keys given as pairs of texts, bound as one value; or
// gathered already, each row a pair compared as it stands.
QVariant keyed_line_sum(const document_lines& from, const QString& summed, const line_key& key,
                        const std::vector<std::pair<QString, QString>>& keys);
QVariant keyed_line_sum(const document_lines& from, const QString& summed, const line_key& key, const bound_rows& keys,
                        key_counting counting = key_counting::once);

// The same over the rows of one table whose two `key` columns hold the
// key (the contract and party a treasury row names): the rows `rows`
// selects.
QVariant keyed_sum(const declared_query& rows, const QString& summed, const line_key& key, const declared_query& keys);
QVariant keyed_sum(const declared_query& rows, const QString& summed, const line_key& key,
                   const std::vector<std::pair<QString, QString>>& keys);
QVariant keyed_sum(const declared_query& rows, const QString& summed, const line_key& key, const bound_rows& keys,
                   key_counting counting = key_counting::once);

// The keys a run lists, each with how often it is listed, held to be
// compared with every row of a table read part by part: where a run names
// most of a year's documents, reading them all costs less than looking
// each key up. Both texts are compared as given (trimmed by the caller).
// The keys are held in `parts` parts by a hash of the key, so that lists
// gathered on many threads are added together part by part, each part on a
// thread of its own.
class listed_keys : public held_keys {
public:
    static constexpr int parts = 16;

    listed_keys();
    void add(const QString& first, const QString& second);
    // The keys of part `part` of `other` added, as often as it lists them.
    // Calls for different parts may run at once; settle() after them.
    void add_part(const listed_keys& other, int part);
    void settle();
    // How often the key is listed; 0 when it is not.
    int count(const QString& first, const QString& second) const;
    int count(std::string_view first, std::string_view second) const override;
    qsizetype distinct() const;
    qsizetype listed() const { return listed_; }
    // Every key with how often it is listed, in no order.
    void each(const std::function<void(const QString& first, const QString& second, int listed)>& visit) const;

private:
    // One part: an open table of the keys' hashes, each slot naming its
    // key's text in `texts` and how often the key is listed.
    class part_keys {
    public:
        int& at(std::string_view key, size_t hash);
        int find(std::string_view key, size_t hash) const;
        size_t size() const { return used_; }
        template <typename Each>
        void each(Each each) const
        {
            for (const slot& s : slots_)
                if (s.count > 0)
                    each(std::string_view(texts_.data() + s.offset, s.length), s.hash, s.count);
        }

    private:
        struct slot {
            size_t hash = 0;
            quint32 offset = 0;
            quint32 length = 0;
            int count = 0;   // 0: empty
        };
        void grow();
        std::vector<slot> slots_;
        std::string texts_;
        size_t used_ = 0;
    };
    std::vector<part_keys> counts_;
    std::array<qsizetype, parts> listed_of_parts_{};
    qsizetype listed_ = 0;
};

// The sums of keyed_sum and keyed_line_sum over the rows stored in `part`
// of the table summed (stored_slices): each row whose key is listed counts
// as often as its key is listed, as key_counting::as_listed does. Summed
// over every part, they are the sums over all the rows.
QVariant swept_sum(const declared_query& rows, const QString& summed, const line_key& key, const listed_keys& keys,
                   const stored_slice& part);
QVariant swept_line_sum(const document_lines& from, const QString& summed, const line_key& key,
                        const listed_keys& keys, const stored_slice& part);

} // namespace kavon::store
