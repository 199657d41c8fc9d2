#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <map>
#include <memory>
#include <vector>

#include "services/data/text_helpers.h"

namespace kavon {

class connection;

// Records in `tables_status` that `table_name` (one of the shared pick lists'
// names: "center", "projeh", "file_person", "stock", "stock_part",
// "hasab_moein", "hasab_taf") changed for `company`. Each call leaves a
// change time different from, and later than, the one before it, even when
// two saves fall within one tick of the server's clock or the clock was set
// back, so a screen comparing times never misses a change. Joins the
// caller's transaction (the save that made the change). An unknown name is a
// programming error and throws db_error.
void update_tables_status(connection& conn, const QString& table_name, int company);

// The change time of `table_name` for `company` as text, the empty text
// when the table was never changed.
QString table_change_time(connection& conn, const QString& table_name, int company);

// While one lives on this thread, each list's change time is read at most
// once a database and company: the first time asked for reads, in one
// statement, those of every list asked for on this thread before, and the
// others are taken from that read. A screen opens one around the showing
// of a record, where each of its boxes asks for its list's time. Scopes
// nest; the times are let go when the outermost ends.
class change_time_scope {
public:
    change_time_scope();
    ~change_time_scope();
    change_time_scope(const change_time_scope&) = delete;
    change_time_scope& operator=(const change_time_scope&) = delete;
};

// The change times of the lists asked for on this thread, read as columns
// of another statement: the one that reads the record a screen shows next,
// so that showing it reads no times of its own (on an engine whose
// statements travel to a server; elsewhere there are no columns). The next
// scope opened on this thread, within a moment, takes the times these
// columns read.
class change_time_columns {
public:
    change_time_columns(connection& conn, int company);
    // The select-list items (none before any list was asked for), their
    // values appended to `params` in order.
    QString sql(QVariantList& params) const;
    int count() const { return int(names_.size()); }
    // Keeps the values the columns read, in their order.
    void take(const QVariantList& values) const;

private:
    const connection* conn_;
    int company_;
    QStringList names_;
};

// The change time a screen saw when it loaded a shared list.
class pick_list_stamp {
public:
    explicit pick_list_stamp(QString table_name) : table_name_(std::move(table_name)) {}

    const QString& table_name() const { return table_name_; }
    const QString& seen() const { return seen_; }

    // Takes the present change time as seen. Call it before reading the
    // list: a change saved while the list loads then shows as a change.
    void take(connection& conn, int company);
    void forget() { seen_.clear(); }
    // True when the table changed since the time seen (one small query).
    bool changed_since_seen(connection& conn, int company) const;
    // The refresh rule: when the table changed, takes the new time and
    // returns true, and the caller reads its list again.
    bool refresh(connection& conn, int company);

private:
    QString table_name_;
    QString seen_;
};

// The shared pick lists of the main window, each read at its first use after
// a login or a change of company and read again only when its table's change
// time moves. `mozoh` is the subject list of letters (base list 2 of
// `list_desc`).
enum class lookup_list { hasab_moein, hasab_taf, center, projeh, file_person, stock, part, mozoh };
constexpr int lookup_list_count = 8;
// The rows a pick box shows at once over a long register.
constexpr int pick_page_rows = 100;

// Rows of one list in memory, with their column names.
struct lookup_rows {
    QStringList columns;
    std::vector<QVariantList> rows;
    int column(const QString& name) const;   // -1 when absent; case ignored
    QVariant value(size_t row, const QString& name) const;
};

class lookup_lists {
public:
    lookup_lists();

    // The `tables_status` name that guards a list.
    static QString table_name(lookup_list list);

    // Starts the lists of `company` afresh (at login and after a change of
    // company or fiscal year): every list is read at its first use, so the
    // login costs nothing however long the registers grow. A module's
    // "active only" setting is read at a list's first use and kept until the
    // next load.
    void load_lookup_lists(connection& conn, int company);

    // A list ready for use: read at its first use, and again when its table
    // changed since it was read. Throws db_error when the database cannot be
    // read.
    const lookup_rows& use(connection& conn, lookup_list list) { return *snapshot(conn, list); }
    // The same, shared: the rows never change once read, so a holder keeps a
    // consistent list while a later use reads a new one.
    std::shared_ptr<const lookup_rows> snapshot(connection& conn, lookup_list list);

    // A page of a list, for a pick box over a register too long to read
    // whole. The rows whose code or name is `typed` (kaf, yeh and case
    // folded), then, where the box shows codes, the rows whose code begins
    // with it, then the rows whose name holds each of its first three words
    // (as the F9 narrowing takes them); at most `limit` rows, each once,
    // the page alone in Persian order of the name. An empty text gives the
    // first `limit` rows in stored order. Every read goes through an index
    // of the register where the text allows it (a word of fewer than three
    // letters is sought row by row, stopping at the page's end). A page is
    // kept and given again until the list's table changes.
    std::shared_ptr<const lookup_rows> page(connection& conn, lookup_list list, const QString& typed,
                                            int limit = pick_page_rows);
    // A window of a list in its order (as `use` reads it), for a pick box
    // that is placed on what is typed instead of narrowed to it: `before`
    // rows ahead of the first row whose name begins with `typed` (kaf, yeh
    // and case folded) and `limit` rows from it on; the list's first
    // `limit` rows when the text is blank or no name begins so. The list is
    // read whole at its first use (and again when its table changed); the
    // window is kept and given again until then.
    std::shared_ptr<const lookup_rows> around(connection& conn, lookup_list list, const QString& typed,
                                              int before = 10, int limit = pick_page_rows);
    // The rows whose code or name is `text` (kaf, yeh and case folded): a
    // stored value shown, or a typed one checked, without reading the list.
    // The code is read through its index.
    std::shared_ptr<const lookup_rows> exact(connection& conn, lookup_list list, const QString& text);
    // Lists short enough to keep whole (base lists, warehouses): a pick box
    // over them reads `use`.
    static bool kept_whole(lookup_list list);
    // The column a list's rows carry their code and name in.
    static QString code_column(lookup_list list);
    static QString name_column(lookup_list list);
    // The headings of a list's code and name columns where its drop-down
    // shows both (empty where it shows the name alone).
    static QStringList headings(lookup_list list);

    // The list as it was last read (empty before its first use), without checking.
    const lookup_rows& rows(lookup_list list) const;
    bool loaded(lookup_list list) const { return bool(entries_[size_t(list)].data); }
    const pick_list_stamp& stamp(lookup_list list) const { return entries_[size_t(list)].stamp; }
    int company() const { return company_; }

private:
    struct entry {
        pick_list_stamp stamp;
        std::shared_ptr<const lookup_rows> data;
        bool active_only = false;
        bool started = false;   // the active setting and the time read
        std::map<QString, std::shared_ptr<const lookup_rows>> pages;
    };
    void read(connection& conn, lookup_list list);
    // Reads the active setting at the list's first use, applies the refresh
    // rule; true when the list must be read again.
    bool start(connection& conn, lookup_list list);
    // A page or the exact rows, kept until the list's table changes.
    std::shared_ptr<const lookup_rows> kept_matches(connection& conn, lookup_list list, const QString& typed, int limit,
                                                    bool exact_only);
    std::shared_ptr<const lookup_rows> read_matches(connection& conn, lookup_list list, const QString& text,
                                                    int limit, bool exact_only);

    std::vector<entry> entries_;
    int company_ = 0;
};

// One pick box's view of a shared list: the box's own filter over the shared
// rows, so a filter typed in one box never shows in another.
class pick_list_view {
public:
    pick_list_view(lookup_lists& lists, lookup_list list) : lists_(lists), list_(list) {}

    // Applies the refresh rule and takes the list's present rows; true when
    // they are other rows than the view held.
    bool refresh(connection& conn);
    // Keeps the rows whose `column` passes the like filter of `phrase`.
    void set_filter(const QString& column, const QString& phrase);
    void clear_filter();

    size_t size() const { return visible_.size(); }
    QVariant value(size_t row, const QString& column) const;
    const lookup_rows* rows() const { return rows_.get(); }

private:
    void apply();
    lookup_lists& lists_;
    lookup_list list_;
    std::shared_ptr<const lookup_rows> rows_;
    std::vector<size_t> visible_;
    like_filter filter_;
    bool filtered_ = false;
};

} // namespace kavon
