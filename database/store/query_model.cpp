/*
 * Serves a declared query to Qt views in one of two ways: pages read from the query in turn and
 * stored column by column, or a list of keys whose rows are looked up when a cell is asked for.
 * Settings that change what is listed go through reload(), which rebuilds the stores, starts a new
 * generation and reads the first page of an unkeyed list. For unkeyed lists next_page moves a
 * cursor and append_rows stores what it returns; keyed lists grow through fetch_keys and read
 * values through page_of. Cells are addressed by stored column (the query's columns, then the
 * computed ones), and shown_ maps model columns onto them. The generation number ties a background
 * count to the rows it was started for.
 */
#include "database/store/query_model.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSqlQuery>
#include <algorithm>
#include <limits>
#include <optional>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/column_cells.h"
#include "database/schema.h"

namespace kavon::store {

query_model::query_model(const declared_query& query, QObject* parent)
    : QAbstractTableModel(parent), query_(query)
{
    beginResetModel();
    reset_storage();
    read_page();
    endResetModel();
}

// The settings go into the members before the first read, so one read serves them all; calling the
// setters instead would reload at each one. A page size below 1 becomes 1, as page_of divides by
// it.
query_model::query_model(const declared_query& query, int page_size, const QStringList& computed, page_fill fill,
                         QObject* parent)
    : QAbstractTableModel(parent), query_(query), computed_(computed), fill_(std::move(fill)), page_size_(std::max(page_size, 1))
{
    beginResetModel();
    reset_storage();
    read_page();
    endResetModel();
}

int query_model::counts_under_way()
{
    return background_value::under_way();
}

// Setting counting_ back to -1 lets count_in_background start again; left at the current
// generation, it would report a count under way that has ended.
void query_model::cancel_count()
{
    if (!count_)
        return;
    count_->cancel();
    count_.reset();
    counting_ = -1;
}

query_model::~query_model()
{
    cancel_count();
}

// Must run between beginResetModel and endResetModel, as it drops the rows without announcing it.
// With query columns a and b hidden and one computed column c, store_ holds three columns, names_
// is just c and shown_ is {2}: hidden columns are still read and stored, because the fill hook
// needs them.
void query_model::reset_storage()
{
    const QStringList own = query_.columns();
    store_.clear();
    names_.clear();
    shown_.clear();
    for (int i = 0; i < own.size(); ++i) {
        store_.push_back(std::make_unique<column_cells>(column_cells::kind_of(query_.column(own.at(i)).type), trimmed_));
        if (query_shown_) {
            names_ << own.at(i);
            shown_.push_back(i);
        }
    }
    // Computed values come as the hook gives them.
    for (int i = 0; i < computed_.size(); ++i) {
        store_.push_back(std::make_unique<column_cells>(column_cells::kind::other));
        names_ << computed_.at(i);
        shown_.push_back(int(own.size()) + i);
    }
    // A keyed list has all its known keys as rows from the start, though no row's values are read
    // yet. It is at its end once no more keys are to come, whatever pages have been looked at.
    rows_ = keyed_ ? key_count_ : 0;
    at_end_ = keyed_ && keys_done_;
    cursor_ = page_cursor();
    key_places_.clear();
    if (paged_by_key_ && !query_.order_key().empty()) {
        for (const auto& [name, descending] : query_.order_key()) {
            const int at = int(own.indexOf(name));
            // One sort column missing from the selected ones makes the whole key useless for
            // finding the next page, so the places found so far are dropped too and pages go by
            // count.
            if (at < 0) {
                key_places_.clear();
                break;
            }
            key_places_.push_back(at);
        }
    }
    total_ = -1;
    // A count of the rows before is of no use any more.
    cancel_count();
    // A background count compares this number before it reports, and total_unavailable() compares
    // it with the failed generation, so one step forward disowns both an old count and an old
    // failure.
    ++generation_;
    pages_.clear();
}

std::vector<QVariantList> query_model::read_rows_raw(const declared_query& page) const
{
    // The page as the query reads it (a page along its order looked for
    // first where the order is walked), its own columns only.
    // Each row is read with room for the computed values: a row given more
    // room afterwards would be copied value by value (a list's reserve
    // copies), or moved as each computed value is appended.
    const int own = int(page.columns().size());
    std::vector<QVariantList> rows = page.read(int(store_.size()) - own);
    // Computed values are appended at the row's end and must land at index `own`, so anything the
    // read left beyond the query's columns is cut off first.
    for (QVariantList& r : rows)
        if (r.size() > own)
            r.erase(r.begin() + own, r.end());
    return rows;
}

void query_model::add_computed(const QStringList& columns, std::vector<QVariantList>& rows) const
{
    if (computed_.isEmpty())
        return;
    std::vector<QVariantList> computed;
    // The hook gets a copy of the rows, since the originals are still to be extended below. It is
    // not called for an empty page.
    if (fill_ && !rows.empty())
        computed = fill_(routines::record_set(columns, std::vector<QVariantList>(rows)));
    for (size_t r = 0; r < rows.size(); ++r) {
        // Every row grows by exactly the number of computed columns: a missing or short answer is
        // filled with invalid values, which keeps the later stored columns in their places.
        const QVariantList extra = r < computed.size() ? computed[r] : QVariantList();
        for (int c = 0; c < computed_.size(); ++c)
            rows[r] << extra.value(c);
    }
}

std::vector<QVariantList> query_model::read_rows(const declared_query& page) const
{
    std::vector<QVariantList> rows = read_rows_raw(page);
    add_computed(page.columns(), rows);
    return rows;
}

QVariantList query_model::key_of(const QVariantList& row) const
{
    QVariantList key;
    for (const int at : key_places_)
        key << row.value(at);
    return key;
}

// Reads from the cursor on and moves it. The cursor is passed in, so the model's own reading and
// stream_rows can stand at different places in the same query.
std::vector<QVariantList> query_model::next_page(page_cursor& cursor, int size) const
{
    declared_query page = query_;
    if (key_places_.empty()) {
        page.limit(size, int(std::min<qint64>(cursor.offset, std::numeric_limits<int>::max())));
        std::vector<QVariantList> rows = read_rows(page);
        cursor.offset += qint64(rows.size());
        // A short page is the sign of the end. With 512 rows and pages of 256 the second page is
        // full, so a third, empty read is what finds the end; callers must accept an empty page.
        cursor.at_end = int(rows.size()) < size;
        return rows;
    }
    // Where NULL follows the values of the order's first column, the rows
    // after a key holding a value are read without those NULLs (the index
    // is walked in order), and the NULLs once the values run out.
    const QVariant lead = cursor.last_key.value(0);
    const bool valued = cursor.offset > 0 && query_.nulls_last(0) && lead.isValid() && !lead.isNull();
    if (cursor.offset > 0)
        page.after_key(cursor.last_key, valued);
    // One row more than the page tells whether the page ends inside a run
    // of rows of equal key.
    page.limit(size + 1);
    // Read without computed values: rows may still be dropped or replaced below, and the hook
    // should work on the final page alone.
    std::vector<QVariantList> rows = read_rows_raw(page);
    // The values ran out before the page was full, so the NULL rows follow from their beginning.
    // With a size of 256 and 100 rows left holding values, up to 157 NULL rows are asked for,
    // again one more than the page needs.
    if (valued && int(rows.size()) <= size) {
        declared_query nulls = query_;
        nulls.equal(query_.order_key().front().first, QVariant()).limit(size + 1 - int(rows.size()));
        for (QVariantList& r : read_rows_raw(nulls))
            rows.push_back(std::move(r));
    }
    if (int(rows.size()) <= size) {
        cursor.at_end = true;
    } else {
        // Example with a size of 3: keys 1, 2, 2, 2 are read, the extra key equals the last one
        // kept, and the page shrinks to the row of key 1; the next page starts after 1 and gets
        // the run from its first row. If the keys are 2, 2, 2, 2 nothing remains, and at_key reads
        // all rows of key 2, which may be more than the size.
        const QVariantList beyond = key_of(rows.back());
        rows.pop_back();
        const QVariantList last = key_of(rows.back());
        if (beyond == last) {
            // The page ends inside a run of rows of equal key: it ends
            // before the run, which the next page reads whole; a run that
            // fills the page is read whole with it.
            while (!rows.empty() && key_of(rows.back()) == last)
                rows.pop_back();
            if (rows.empty()) {
                declared_query run = query_;
                run.at_key(last);
                rows = read_rows_raw(run);
            }
        }
    }
    // Taken after the trimming, so that the next page starts behind the last row really handed
    // out. An empty page leaves the key as it was.
    if (!rows.empty())
        cursor.last_key = key_of(rows.back());
    cursor.offset += qint64(rows.size());
    add_computed(page.columns(), rows);
    return rows;
}

// Expects rows that next_page has just read through cursor_, because the end of the list is taken
// from there. It announces nothing: the caller has a reset or an insertion open. A row shorter
// than the stores gets invalid values, so all columns stay equally long.
void query_model::append_rows(const std::vector<QVariantList>& rows)
{
    // Each value is kept from the row itself, not from a copy of it.
    const QVariant none;
    for (const QVariantList& r : rows)
        for (size_t c = 0; c < store_.size(); ++c)
            store_[c]->append(qsizetype(c) < r.size() ? r.at(qsizetype(c)) : none);
    rows_ += int(rows.size());
    if (cursor_.at_end) {
        at_end_ = true;
        for (auto& c : store_)
            c->shrink();
    }
}

// Used during a reset only, where views are told of all rows together; fetchMore is the way to add
// rows to a list already on show.
int query_model::read_page()
{
    // A keyed list reads its pages when their rows are shown.
    if (at_end_ || keyed_)
        return 0;
    const std::vector<QVariantList> rows = next_page(cursor_, page_size_);
    append_rows(rows);
    return int(rows.size());
}

bool query_model::stream_rows(const std::function<bool(const std::vector<QVariantList>& page)>& take, int rows) const
{
    if (keyed_)
        return false;
    // A cursor of its own leaves the model's rows and reading position untouched. An empty result
    // ends the loop without a call to `take` and still counts as read to the end.
    page_cursor cursor;
    const int size = std::max(rows, 1);
    while (!cursor.at_end) {
        const std::vector<QVariantList> read = next_page(cursor, size);
        if (read.empty())
            break;
        // Each value as the model would keep it and give it back.
        std::vector<std::unique_ptr<column_cells>> kept;
        const QStringList own = query_.columns();
        for (size_t c = 0; c < store_.size(); ++c)
            kept.push_back(std::make_unique<column_cells>(
                int(c) < own.size() ? column_cells::kind_of(query_.column(own.at(int(c))).type) : column_cells::kind::other,
                trimmed_));
        for (const QVariantList& r : read)
            for (size_t c = 0; c < kept.size(); ++c)
                kept[c]->append(r.value(int(c)));
        std::vector<QVariantList> page;
        page.reserve(read.size());
        for (size_t r = 0; r < read.size(); ++r) {
            QVariantList values;
            values.reserve(int(shown_.size()));
            for (const int stored : shown_)
                values << kept[size_t(stored)]->at(r);
            page.push_back(std::move(values));
        }
        if (!take(page))
            return false;
    }
    return true;
}

// Pages start at multiples of the page size: with 256 rows a page, row 300 belongs to the page
// starting at 256. The pointer returned holds until pages_ changes, which a later call for another
// page may cause, so use it at once. Null means the read failed.
const query_model::keyed_page* query_model::page_of(int row) const
{
    const int first = row - row % page_size_;
    const auto found = std::find_if(pages_.begin(), pages_.end(), [first](const keyed_page& p) { return p.first == first; });
    if (found != pages_.end())
        return &*found;
    const int last = std::min(key_count_, first + page_size_);
    QVariantList wanted;
    // Keys are matched by their text, so a key and the column's value meet even if their variants
    // differ in type. A key listed twice is asked for once and its row is put in both places.
    QHash<QString, QList<int>> at;   // a key's rows in the page (a key listed twice: both)
    for (int r = first; r < last; ++r) {
        const QVariant k = keys_->at(std::size_t(r));
        QList<int>& places = at[k.toString()];
        if (places.isEmpty())
            wanted << k;
        places << r - first;
    }
    keyed_page p;
    p.first = first;
    // Every place starts as an empty row; a key the query finds no row for keeps it and shows
    // blank cells.
    p.rows.assign(size_t(last - first), QVariantList());
    try {
        declared_query q = query_;
        q.in_list(q.columns().constFirst(), wanted);
        // The rows found go to the hook in the keys' order.
        std::vector<std::pair<int, QVariantList>> placed;
        for (QVariantList& r : read_rows_raw(q)) {
            const auto where = at.constFind(r.constFirst().toString());
            if (where != at.constEnd())
                for (const int place : *where)
                    placed.emplace_back(place, r);
        }
        std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<QVariantList> rows;
        rows.reserve(placed.size());
        for (auto& [_, r] : placed)
            rows.push_back(std::move(r));
        // `rows` holds the found rows closely packed, so rows[i] belongs to placed[i] and not to
        // place i. If the middle one of three keys is gone, two rows go to the hook and return to
        // places 0 and 2.
        add_computed(q.columns(), rows);
        for (size_t i = 0; i < placed.size(); ++i)
            p.rows[size_t(placed[i].first)] = std::move(rows[i]);
    } catch (const db_error&) {
        // Shown blank; the next look reads the page again.
        return nullptr;
    }
    // The page read longest ago gives way, even if it was looked at since: finding a page again
    // does not move it in the queue.
    if (pages_.size() >= pages_kept)
        pages_.pop_front();
    pages_.push_back(std::move(p));
    return &pages_.back();
}

void query_model::set_headers(const QStringList& captions)
{
    captions_ = captions;
    if (!names_.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(names_.size()) - 1);
}

// The stores of an unkeyed list take the setting when they are created, so rows already kept have
// to be read again.
void query_model::set_trimmed(bool on)
{
    trimmed_ = on;
    reload();
}

void query_model::set_page_size(int rows)
{
    page_size_ = rows < 1 ? 1 : rows;
    // Pages kept under the old size start at other rows and have other lengths, while page_of
    // looks for the start alone and would index past a shorter page. Rows of an unkeyed list stay;
    // the new size applies from the next read on.
    pages_.clear();
}

void query_model::set_computed_columns(const QStringList& names, page_fill fill)
{
    computed_ = names;
    fill_ = std::move(fill);
    reload();
}

void query_model::set_paged_by_key(bool on)
{
    paged_by_key_ = on;
    reload();
}

void query_model::show_query_columns(bool shown)
{
    query_shown_ = shown;
    reload();
}

key_stream key_stream::of(std::vector<QVariant> keys)
{
    // Both functions share one unchanging list, so copying the stream does not copy the keys. An
    // offset past the end gives an empty batch. `counted` stays empty, which makes
    // count_in_background return false until the list is read to its end.
    auto all = std::make_shared<const std::vector<QVariant>>(std::move(keys));
    key_stream s;
    s.read = [all](qint64 offset, qint64 count) {
        const qint64 size = qint64(all->size());
        const qint64 from = std::clamp<qint64>(offset, 0, size);
        const qint64 to = count < 0 ? size : std::min(size, from + count);
        return std::vector<QVariant>(all->begin() + from, all->begin() + to);
    };
    s.count = [all] { return qint64(all->size()); };
    return s;
}

void query_model::set_key_stream(key_stream stream)
{
    // The read that can fail comes before any member changes; moved further down, a failure would
    // leave new keys beside old state.
    const std::vector<QVariant> first = stream.read(0, page_size_);
    keys_ = std::make_unique<column_cells>(column_cells::kind_of(query_.column(query_.columns().constFirst()).type));
    for (const QVariant& k : first)
        keys_->append(k);
    key_count_ = int(first.size());
    // Fewer keys than asked for means the list is complete, and the stream is let go at once.
    // Exactly one page of keys leaves the end open until fetch_keys finds nothing more.
    keys_done_ = int(first.size()) < page_size_;
    stream_ = keys_done_ ? key_stream() : std::move(stream);
    keyed_ = true;
    reload();
}

// With pages of 256, the 256 keys of the first read are followed by a batch of 2048, then with
// 2304 keys read by one of 16128, which makes 18432.
void query_model::fetch_keys()
{
    // Each batch seven times what is read so far: the rest of a long list
    // comes in a few reads, and a read that starts further in reads more.
    const qint64 batch = std::max<qint64>(qint64(page_size_) * 8, qint64(key_count_) * 7);
    std::vector<QVariant> more;
    std::optional<db_error> failed;
    try {
        more = stream_.read(key_count_, batch);
    } catch (const db_error& e) {
        // The keys read so far stay the list, and the view says why.
        failed = e;
    }
    // Qt counts rows as int, so the list is cut at the largest int and then treated as finished.
    const qint64 room = qint64(std::numeric_limits<int>::max()) - key_count_;
    if (qint64(more.size()) > room)
        more.resize(size_t(room));
    // A failed read leaves `more` empty, which also counts as done: the list ends where it is and
    // canFetchMore does not ask the failing stream again.
    const bool done = qint64(more.size()) < batch || qint64(more.size()) == room;
    if (!more.empty()) {
        beginInsertRows({}, key_count_, key_count_ + int(more.size()) - 1);
        for (const QVariant& k : more)
            keys_->append(k);
        key_count_ += int(more.size());
        rows_ = key_count_;
        endInsertRows();
        // A page read while the list ended inside it is read again whole.
        pages_.erase(std::remove_if(pages_.begin(), pages_.end(),
                                    [this](const keyed_page& p) { return int(p.rows.size()) < page_size_; }),
                     pages_.end());
    }
    if (done) {
        keys_done_ = true;
        at_end_ = true;
        stream_ = key_stream();
        keys_->shrink();
    }
    // Emitted last, when the row count and the end mark are settled, so a receiver finds the model
    // in its final state.
    if (failed)
        emit read_failed(*failed);
}

void query_model::set_keys(const std::vector<QVariant>& keys)
{
    // The old stream must go, or its keys could later be appended to the new list. The rows
    // themselves are read when first shown, not here.
    stream_ = key_stream();
    keys_done_ = true;
    keys_ = std::make_unique<column_cells>(column_cells::kind_of(query_.column(query_.columns().constFirst()).type));
    for (const QVariant& k : keys)
        keys_->append(k);
    keys_->shrink();
    key_count_ = int(keys.size());
    keyed_ = true;
    reload();
}

void query_model::clear_keys()
{
    stream_ = key_stream();
    keys_done_ = true;
    keys_.reset();
    key_count_ = 0;
    keyed_ = false;
    reload();
}

QVariant query_model::key(int row) const
{
    return keyed_ && row >= 0 && row < key_count_ ? keys_->at(std::size_t(row)) : QVariant();
}

void query_model::set_query(const declared_query& query)
{
    query_ = query;
    clear_keys();
}

void query_model::set_query(const declared_query& query, key_stream stream)
{
    // set_key_stream takes the key's kind from the first column of query_, so the new query has to
    // be in place before the call and is put back if the stream cannot be read.
    const declared_query before = query_;
    query_ = query;
    try {
        set_key_stream(std::move(stream));
    } catch (...) {
        query_ = before;   // the list stays as it was
        throw;
    }
}

int query_model::column_of(const QString& name) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A keyed list keeps its keys here and loses just the pages read for them, so the next look at a
// cell reads current values.
void query_model::reload()
{
    beginResetModel();
    reset_storage();
    read_page();
    endResetModel();
}

int query_model::stored_column(int column) const
{
    return column >= 0 && column < int(shown_.size()) ? shown_[size_t(column)] : -1;
}

QVariantList query_model::row_values(int row) const
{
    QVariantList out;
    if (row < 0 || row >= rows_)
        return out;
    out.reserve(int(shown_.size()));
    for (int c = 0; c < int(shown_.size()); ++c)
        out << value(row, c);
    return out;
}

QVariant query_model::value(int row, int column) const
{
    const int stored = stored_column(column);
    if (row < 0 || row >= rows_ || stored < 0)
        return {};
    // Asking for a cell of a keyed list may run a query on this thread. Its pages hold the values
    // as read, so trimming is done here on the way out.
    if (keyed_) {
        const keyed_page* p = page_of(row);
        if (!p)
            return {};
        const QVariant v = p->rows[size_t(row - p->first)].value(stored);
        return trimmed_ && v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v;
    }
    return store_[size_t(stored)]->at(std::size_t(row));
}

// A list read to its end answers with its own row count, ahead of any earlier count. Otherwise the
// first call asks the database on this thread and keeps the answer until the next reload.
qint64 query_model::total_rows() const
{
    if (at_end_)
        return rows_;
    if (total_ < 0)
        total_ = keyed_ && stream_.count ? stream_.count() : query_.count();
    return total_;
}

bool query_model::count_in_background(std::function<void()> done)
{
    if (total_known() || total_unavailable())
        return false;
    if (counting_ == generation_)
        return true;
    count_statement statement;
    if (keyed_) {
        statement = stream_.counted;
    } else {
        statement.sql = query_.count_sql(statement.params);
    }
    if (statement.sql.isEmpty())
        return false;
    // Marks the generation as being counted, so a second call for the same rows returns true
    // without starting another statement; the `done` of that second call is not kept.
    counting_ = generation_;
    const int generation = generation_;
    QPointer<query_model> self(this);
    count_ = background_value::start(
        query_.conn().params(), std::move(statement),
        [self, generation, done = std::move(done)](const std::optional<QVariant>& counted,
                                                   const std::optional<db_error>& failed) {
            // The model may be gone or reloaded by the time the answer comes; both are checked
            // before anything is touched, and `done` is then not called.
            if (!self || self->generation_ != generation)
                return;
            self->counting_ = -1;
            self->count_.reset();
            // If the view reached the last row while the count ran, the rows read are the total
            // and the counted number is ignored.
            if (counted && !self->total_known())
                self->total_ = counted->toLongLong();
            if (failed) {
                // Set before the signal, so that a receiver already sees total_unavailable() hold.
                self->count_failed_ = generation;
                emit self->count_failed(*failed);
            }
            if (done)
                done();
        });
    return true;
}

// Ends because every fetchMore either adds rows or sets at_end_, a failed key read included.
void query_model::fetch_all()
{
    while (canFetchMore())
        fetchMore();
}

int query_model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int query_model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant query_model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return value(index.row(), index.column());
}

// Names and captions follow the model's shown columns, not the stored ones. An empty caption falls
// back to the column's name, and row headers count from 1.
QVariant query_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The column's declared name, as data grids name their columns.
    if (role == Qt::UserRole && orientation == Qt::Horizontal && section >= 0 && section < names_.size())
        return names_[section];
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= names_.size())
        return {};
    if (section < captions_.size() && !captions_.at(section).isEmpty())
        return captions_.at(section);
    return names_.at(section);
}

bool query_model::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !at_end_;
}

void query_model::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || at_end_)
        return;
    if (keyed_) {
        fetch_keys();
        return;
    }
    // The rows are read first and announced after: a view never sees a
    // row that is not there yet.
    const int before = rows_;
    const std::vector<QVariantList> fetched = next_page(cursor_, page_size_);
    // Happens when the previous page was full and happened to be the last. An insertion of no rows
    // must not be announced, since its last row would lie before its first.
    if (fetched.empty()) {
        at_end_ = true;
        return;
    }
    beginInsertRows({}, before, before + int(fetched.size()) - 1);
    append_rows(fetched);
    endInsertRows();
}

} // namespace kavon::store
