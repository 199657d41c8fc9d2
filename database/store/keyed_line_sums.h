#pragma once
#include <QHash>
#include <array>
#include <atomic>
#include <mutex>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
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

// Texts each with a whole number above 0 (how often a key is listed):
// an open table of the texts' hashes, each slot naming its text in one
// block of texts and its number.
class text_counts {
public:
    void add(std::string_view key, size_t hash, int n);
    // Adds the text with `n` where it is not held yet and gives 0; else
    // gives its number, unchanged.
    int add_new(std::string_view key, size_t hash, int n);
    int find(std::string_view key, size_t hash) const;
    size_t size() const { return used_; }
    template <typename Each>
    void each(Each each) const
    {
        for (const slot& s : slots_)
            if (s.count > 0)
                each(text_at(s.offset), s.count);
    }

private:
    // A key's text is kept after its length: a byte below 255, else
    // 255 and four bytes.
    struct slot {
        quint32 check = 0;    // the hash's high half
        quint32 offset = 0;   // of the key's length in `texts_`
        qint32 count = 0;     // 0: empty
    };
    std::string_view text_at(quint32 offset) const;
    // The slot of `key`; where it is not held yet, the slot it is added
    // in with `n` (`added`).
    slot& placed(std::string_view key, size_t hash, int n, bool& added);
    void grow();
    std::vector<slot> slots_;
    std::string texts_;
    size_t used_ = 0;
};

// The keys a run lists, each with how often it is listed, held to be
// compared with every row of a table read part by part: where a run names
// most of a year's documents, reading them all costs less than looking
// each key up. Both texts are compared as given (trimmed by the caller).
// The keys are held in `parts` parts by a hash of the key, each with a
// lock of its own, so that many threads gather one list at once, each
// through a gatherer of its own.
class listed_keys : public held_keys {
public:
    static constexpr int parts = 16;

    listed_keys();
    listed_keys(const listed_keys&) = delete;
    listed_keys& operator=(const listed_keys&) = delete;

    // Adds keys from one thread, a batch of each part at a time; what it
    // holds is added when it is flushed or destroyed.
    class gatherer {
    public:
        explicit gatherer(listed_keys& into) : into_(into) {}
        ~gatherer() { flush(); }
        gatherer(const gatherer&) = delete;
        gatherer& operator=(const gatherer&) = delete;
        void add(const QString& first, const QString& second);
        void flush();

    private:
        static constexpr size_t batch = 256;
        listed_keys& into_;
        std::array<std::vector<std::pair<std::string, size_t>>, parts> held_;
    };

    void add(const QString& first, const QString& second);
    // How often the key is listed; 0 when it is not. Once gathered, asked
    // from many threads at once.
    int count(const QString& first, const QString& second) const;
    int count(std::string_view first, std::string_view second) const override;
    qsizetype distinct() const;
    qsizetype listed() const { return listed_.load(); }
    // Every key with how often it is listed, in no order.
    void each(const std::function<void(const QString& first, const QString& second, int listed)>& visit) const;

private:
    void add_batch(int part, std::vector<std::pair<std::string, size_t>>& keys);
    std::vector<text_counts> counts_;
    std::array<std::mutex, parts> locks_;
    std::atomic<qsizetype> listed_{0};
};

// The documents that count of lines summed part by part on an engine
// whose statements cannot ask the keys held here (a server): each document
// held under its link values with its key's column, trimmed, read a part
// of the documents' table at a time by many threads at once. A part of the
// lines is then summed here against them, without the server joining it to
// every document of the year again.
class held_documents {
public:
    static constexpr int parts = listed_keys::parts;

    held_documents() = default;
    held_documents(const held_documents&) = delete;
    held_documents& operator=(const held_documents&) = delete;

    // Adds the documents of `from` stored in `part` of their table.
    void read(const document_lines& from, const line_key& key, const stored_slice& part);
    // Calls `each` with the key text of every document held under the link
    // values (their texts as link_text joins them): one, unless documents
    // share their link. Once read, asked from many threads at once.
    void each_key(std::string_view link, const std::function<void(std::string_view key)>& each) const;
    qsizetype size() const;

    // The link values of a row as one text: whole numbers and decimals
    // alike as their shortest text, so that a link of a number column
    // meets the same number of another type.
    static void link_text(std::string& into, const std::string_view* values, const std::vector<bool>& numbers);

private:
    struct part_documents {
        mutable std::mutex lock;
        text_counts first;                                     // link: its key's place in `keys_`, from 1
        std::unordered_multimap<std::string, quint32> more;    // a link held again
    };
    std::array<part_documents, parts> parts_;
    // Each key once (a party names many documents).
    std::mutex keys_lock_;
    std::vector<std::string> keys_;
    std::unordered_map<std::string, quint32> key_at_;
};

// The sums of keyed_sum and keyed_line_sum over the rows stored in `part`
// of the table summed (stored_slices): each row whose key is listed counts
// as often as its key is listed, as key_counting::as_listed does. Summed
// over every part, they are the sums over all the rows. The lines' sum may
// take the documents held already (every part of them read), else each
// part's lines are joined to their documents by the statement.
QVariant swept_sum(const declared_query& rows, const QString& summed, const line_key& key, const listed_keys& keys,
                   const stored_slice& part);
QVariant swept_line_sum(const document_lines& from, const QString& summed, const line_key& key,
                        const listed_keys& keys, const stored_slice& part, const held_documents* documents = nullptr);

} // namespace kavon::store
