#pragma once
#include <QAbstractTableModel>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

#include "database/db_error.h"
#include "database/store/background_value.h"
#include "database/store/declared_query.h"

namespace kavon::store {

class column_cells;

// A read-only table model over a declared query. Rows arrive in pages as
// the view asks for them (canFetchMore / fetchMore), so a register of a
// million rows opens with its first page only. Values are kept per column as
// their declared kind (column_cells: numbers as numbers, text in one buffer
// of characters), not one QVariant per cell.
//
// The query should be ordered on a key that makes the order total, so that
// pages meet without gaps or repeats.
//
// A long list whose rows have no key of their own (a day book, a call log)
// is better read along its sort order (set_paged_by_key): each page is the
// rows after the last row read, found through the index of the order, so
// the ten-thousandth page costs what the first does; a page ends before a
// run of rows of equal order that it would cut (a run longer than a page
// is read whole), so pages still meet without gaps or repeats where the
// order is not total. stream_rows hands
// such a list to a reader page by page without keeping its rows (a print
// of a year's rows).
//
// Columns the query cannot select (a name looked up elsewhere, a figure
// worked out from the row) are computed a page at a time: the page's query
// rows go to a fill hook that answers each row's computed values.
//
// A result already known as a list of keys (a search that gave the keys
// the screen steps through) is listed by those keys instead: every key is a
// row at once, and a page of rows is read (the query narrowed to the page's
// keys) when one of its rows is first shown; only the last pages read are
// kept, so a list of a million keys stays small. A key whose row is gone by
// then shows a blank row; a key listed twice shows its row twice.
//
// A long search need not find every key before its first page shows: a key
// stream gives the keys a batch at a time, the first page's at once and
// more as the view asks for rows (each batch larger than the last, so that
// walking to the end reads about as much as one search), and answers the
// count apart.
// A statement answering one number, which a connection of its own to the
// same database can run.
using count_statement = value_statement;

struct key_stream {
    // Up to `count` keys from `offset` on, in the list's order (`count` < 0:
    // all the rest).
    std::function<std::vector<QVariant>(qint64 offset, qint64 count)> read;
    // How many keys there are in all.
    std::function<qint64()> count;
    // The same count as one statement, so that it can be taken in the
    // background; empty: only `count` answers it.
    count_statement counted;

    // The keys of `keys`, known whole.
    static key_stream of(std::vector<QVariant> keys);
};

class query_model : public QAbstractTableModel {
    Q_OBJECT
public:
    // The computed values of each row of `page` (the query's rows of one
    // page, its selected columns), in the order of the computed columns. A
    // row answered short leaves its last computed cells blank.
    using page_fill = std::function<std::vector<QVariantList>(const routines::record_set& page)>;

    explicit query_model(const declared_query& query, QObject* parent = nullptr);
    // The same, its first page (of `page_size` rows) read once with its
    // computed columns, not read again for each setting.
    query_model(const declared_query& query, int page_size, const QStringList& computed, page_fill fill,
                QObject* parent = nullptr);
    ~query_model() override;

    // Captions of the columns in query order; columns without one show
    // their name.
    void set_headers(const QStringList& captions);
    // Texts shown without the blanks around them (columns of fixed width
    // hold them); reloads.
    void set_trimmed(bool on);
    // Rows per page (the first page included); at least 1.
    void set_page_size(int rows);
    int page_size() const { return page_size_; }

    // Whether pages are read along the query's sort order (see above)
    // rather than by a count of rows skipped; the sort order's columns must
    // be among the query's selected columns, or pages go by count. Reloads.
    void set_paged_by_key(bool on);
    bool paged_by_key() const { return paged_by_key_; }

    // Reads the list the model shows from its first row again, a page of
    // at least `rows` rows at a time, each row's values in column order as
    // value() gives them, and hands each page to `take` without keeping it
    // (false from `take` stops the reading). False when stopped, or when
    // the model lists keys (those lists are read through the model).
    bool stream_rows(const std::function<bool(const std::vector<QVariantList>& page)>& take, int rows = 2048) const;
    bool streams() const { return !keyed_; }

    // Columns computed by `fill` for each page read, after the query's own
    // (or alone, see show_query_columns); reloads.
    void set_computed_columns(const QStringList& names, page_fill fill);
    // Whether the query's own columns are columns of the model (they are
    // by default); hidden, they still reach the fill hook; reloads.
    void show_query_columns(bool shown);

    // Lists the rows of `keys`, in this order: the values of the query's
    // first selected column (the query narrowed to a page's keys reads that
    // page). Reading the query's pages again takes set_query or clear_keys.
    void set_keys(const std::vector<QVariant>& keys);
    // Lists the rows of the stream's keys as set_keys does, the keys read as
    // rows are wanted. The first batch is read here: a failure throws and
    // leaves the list as it was.
    void set_key_stream(key_stream stream);
    void clear_keys();
    bool keyed() const { return keyed_; }
    // The key of a row listed by keys (an invalid QVariant out of range).
    QVariant key(int row) const;
    // Pages of a keyed list kept read at once.
    static constexpr size_t pages_kept = 16;

    // Replaces the query and reloads (a keyed list reads the query's pages
    // again).
    void set_query(const declared_query& query);
    // The same, its rows listed by the stream's keys as set_key_stream
    // lists them: the first page read once, not once for each.
    void set_query(const declared_query& query, key_stream stream);
    const declared_query& query() const { return query_; }
    // Names of the model's columns, in order (the shown query columns'
    // declared names, then the computed columns').
    const QStringList& columns() const { return names_; }
    int column_of(const QString& name) const;   // -1 when absent

    // Forgets the rows read and reads the first page again.
    void reload();
    // The values of one fetched row, in column order; empty when the row
    // has not been fetched.
    QVariantList row_values(int row) const;
    QVariant value(int row, int column) const;
    // How many rows the query selects in all (one count, kept until reload).
    qint64 total_rows() const;
    // Whether total_rows() answers without asking the database (the count
    // was taken since the last reload, or every row is read).
    bool total_known() const { return at_end_ || total_ >= 0; }
    // Counts the rows on a connection of its own while this thread goes
    // on, and calls `done` here when the count is known, or when it could
    // not be taken: count_failed is emitted first and total_unavailable()
    // holds until the next reload (total_rows() would ask again here).
    // False, nothing started, when the count is known already or cannot be
    // taken apart; a count already under way for the same rows is not
    // started again. A reload, or the model's end (its window closed),
    // cancels the count on the server and closes its connection; a
    // cancelled count calls nothing.
    bool count_in_background(std::function<void()> done);
    // The background count of the rows listed now failed.
    bool total_unavailable() const { return count_failed_ == generation_; }
    // Background counts whose thread has not ended yet, of every model
    // (with the other statements run beside the window: background_value).
    static int counts_under_way();
    // True once the last page has been read.
    bool fully_fetched() const { return at_end_; }
    // Reads every remaining page.
    void fetch_all();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

signals:
    // More keys of a streamed list could not be read: the list ends at the
    // rows read.
    void read_failed(const kavon::db_error& error);
    // The background count failed; `error` carries the failure's number
    // and statement, not the engine's words (those go to the debug log).
    void count_failed(const kavon::db_error& error);

private:
    struct keyed_page {
        int first = 0;                     // its first row
        std::vector<QVariantList> rows;    // every stored column; empty: gone
    };
    // Where reading the query's pages stands: the rows read so far, the
    // sort key of the last of them, and whether the last page was read.
    struct page_cursor {
        qint64 offset = 0;
        QVariantList last_key;
        bool at_end = false;
    };
    void reset_storage();
    void fetch_keys();
    int read_page();   // rows appended
    // The query's rows of the page after the cursor (at least `size` of
    // them unless it is the last), with their computed values; moves the
    // cursor past them.
    std::vector<QVariantList> next_page(page_cursor& cursor, int size) const;
    QVariantList key_of(const QVariantList& row) const;
    void append_rows(const std::vector<QVariantList>& rows);
    // The page's query rows with their computed values, every stored
    // column in order.
    std::vector<QVariantList> read_rows(const declared_query& page) const;
    std::vector<QVariantList> read_rows_raw(const declared_query& page) const;
    // Appends the hook's computed values to each row.
    void add_computed(const QStringList& columns, std::vector<QVariantList>& rows) const;
    const keyed_page* page_of(int row) const;
    int stored_column(int column) const;   // -1 when out of range

    declared_query query_;
    QStringList names_;        // the model's columns
    std::vector<int> shown_;   // each model column's stored column
    QStringList computed_;
    page_fill fill_;
    bool query_shown_ = true;
    bool paged_by_key_ = false;
    std::vector<int> key_places_;   // the sort key's columns in each row; empty: pages by count
    page_cursor cursor_;
    bool keyed_ = false;
    std::unique_ptr<column_cells> keys_;   // kept as the key column's values are
    int key_count_ = 0;
    key_stream stream_;      // where more keys come from; unset: every key is read
    bool keys_done_ = true;  // every key of the list is read
    mutable std::deque<keyed_page> pages_;   // most recently read last
    QStringList captions_;
    std::vector<std::unique_ptr<column_cells>> store_;
    int rows_ = 0;
    int page_size_ = 256;
    bool at_end_ = false;
    bool trimmed_ = false;
    mutable qint64 total_ = -1;
    int generation_ = 0;     // moves on with every reload: a count of older rows is dropped
    int counting_ = -1;      // the generation being counted in the background
    int count_failed_ = -1;  // the generation whose background count failed
    // The count under way (what cancels it), until it ends or is cancelled.
    std::shared_ptr<background_value> count_;
    void cancel_count();
};

} // namespace kavon::store
