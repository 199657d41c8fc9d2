#include "kit/report/report_frame.h"

#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <tuple>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/schema.h"
#include "database/store/keyed_line_sums.h"
#include "database/year_store.h"

// The totals of a run: its rows read on many connections at once, each
// figure summed over the keys the rows list.
namespace kavon::kit {

namespace {

// The parts of a run's totals are summed by workers, each reading every
// year on connections of its own (opened once, in its own thread), while
// the run's statement is read forward here: the figures of a million
// documents are spread over the machine's cores.
class totals_workers {
public:
    // A part: summed into the worker's own totals over its years.
    using task = std::function<void(report_years& years, QVariantMap& into)>;

    totals_workers(int count, std::map<QString, connection_params> params, QStringList years)
        : params_(std::move(params)), years_(std::move(years))
    {
        sums_.resize(size_t(count));
        failed_.resize(size_t(count));
        for (int i = 0; i < count; ++i)
            threads_.emplace_back([this, i] { run(size_t(i)); });
    }
    ~totals_workers() { close(); }

    // Hands a part on; waits while the workers are behind.
    void push(task part)
    {
        std::unique_lock<std::mutex> hold(mutex_);
        room_.wait(hold, [this] { return queue_.size() < 2 * threads_.size() || error_; });
        queue_.push_back(std::move(part));
        has_.notify_one();
    }

    // Waits until every part handed on is done or, after a failure, let go
    // (the workers then wait for more): what the next parts need is ready.
    void wait_idle()
    {
        std::unique_lock<std::mutex> hold(mutex_);
        idle_.wait(hold, [this] { return queue_.empty() && busy_ == 0; });
    }

    // Waits for every part; the workers' sums added into `out`, the years
    // a worker could not read named failed in `years`. A worker's other
    // failure is thrown here.
    void finish(QVariantMap& out, report_years& years)
    {
        close();
        if (error_)
            std::rethrow_exception(error_);
        for (const QVariantMap& part : sums_)
            for (auto it = part.cbegin(); it != part.cend(); ++it)
                out[it.key()] = added(out.value(it.key()), it.value());
        for (const QStringList& failed : failed_)
            for (const QString& year : failed)
                years.fail(year);
    }

private:
    void close()
    {
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            closed_ = true;
        }
        has_.notify_all();
        for (std::thread& t : threads_)
            if (t.joinable())
                t.join();
    }

    void run(size_t me)
    {
        report_years own(years_, [this](const QString& year) -> std::unique_ptr<connection> {
            const auto it = params_.find(year);
            if (it == params_.end())
                return nullptr;
            std::unique_ptr<connection> opened = connection::open(it->second);
            keep_few_pages(*opened);
            return opened;
        });
        for (;;) {
            task part;
            {
                std::unique_lock<std::mutex> hold(mutex_);
                has_.wait(hold, [this] { return !queue_.empty() || closed_; });
                if (queue_.empty())
                    break;
                part = std::move(queue_.front());
                queue_.pop_front();
                ++busy_;
            }
            room_.notify_one();
            try {
                part(own, sums_[me]);
            } catch (...) {
                const std::lock_guard<std::mutex> hold(mutex_);
                if (!error_)
                    error_ = std::current_exception();
                queue_.clear();
                room_.notify_all();
            }
            part = nullptr;
            {
                const std::lock_guard<std::mutex> hold(mutex_);
                --busy_;
            }
            idle_.notify_all();
        }
        failed_[me] = own.failed();
    }

    const std::map<QString, connection_params> params_;
    const QStringList years_;
    std::mutex mutex_;
    std::condition_variable has_, room_, idle_;
    std::deque<task> queue_;
    int busy_ = 0;
    bool closed_ = false;
    std::exception_ptr error_;
    std::vector<QVariantMap> sums_;
    std::vector<QStringList> failed_;
    std::vector<std::thread> threads_;
};

// A part adding a figure's sum of one year, which `sum` reads on the
// worker's connection to that year; a year that fails is marked failed.
totals_workers::task figure_part(const report_figure& figure, const QString& year,
                                 std::function<QVariant(connection& year)> sum)
{
    return [&figure, year, sum = std::move(sum)](report_years& on, QVariantMap& into) {
        connection* conn = on.at(year);
        if (!conn)
            return;
        try {
            into[figure.name] = added(into.value(figure.name), sum(*conn));
        } catch (const db_error&) {
            on.fail(year);
        }
    };
}

int totals_worker_count()
{
    return std::clamp(QThread::idealThreadCount(), 1, 16);
}


// Hands a part to the workers, started at the first, each with its own
// connections to the years; summed here where the machine has one core.
void hand_to_workers(std::optional<totals_workers>& workers, report_years& years, totals_workers::task part,
                     QVariantMap& out)
{
    if (!workers && totals_worker_count() == 1) {
        part(years, out);
        return;
    }
    if (!workers) {
        std::map<QString, connection_params> params;
        for (const QString& year : years.years())
            if (connection* c = years.at(year))
                params.emplace(year, c->params());
        workers.emplace(totals_worker_count(), std::move(params), years.years());
    }
    workers->push(std::move(part));
}

// The derived columns summed (or needed by one summed) when each works
// its total out of others'; nullopt when one of them is summed row by row.
std::optional<std::vector<const report_derived*>> derived_from_totals(const std::vector<report_derived>& derived,
                                                                      const QStringList& summed)
{
    QStringList needed = summed;
    std::vector<const report_derived*> out;
    for (auto d = derived.rbegin(); d != derived.rend(); ++d) {
        if (!needed.contains(d->name))
            continue;
        if (d->sums_of.isEmpty())
            return std::nullopt;
        needed << d->sums_of;
        out.insert(out.begin(), &*d);
    }
    return out;
}

// How the totals of a run whose figures each sum many keys in one
// statement are read: the columns read (the own columns summed, then
// every figure's match), and a chunk's size.
struct keyed_reading {
    QStringList read;
    int own_summed = 0;
    std::vector<std::vector<int>> match_at;
    int chunk = 0;
    short company = 0;
    const std::vector<report_figure>* figures = nullptr;
    QStringList years;

    // The parts summing each figure in each year over `keys`, handed to `run`.
    void parts(std::vector<bound_rows>& keys, const std::function<void(totals_workers::task)>& run) const
    {
        for (size_t f = 0; f < figures->size(); ++f) {
            auto shared = std::make_shared<const bound_rows>(std::move(keys[f]));
            keys[f] = bound_rows();
            const report_figure& figure = (*figures)[f];
            const short c = company;
            for (const QString& year : years)
                run(figure_part(figure, year, [&figure, shared, c](connection& conn) {
                    return figure.total(conn, c, *shared);
                }));
        }
    }

    // Whether every figure sums the keys a run lists also part by part.
    bool sweepable() const
    {
        return !figures->empty() && std::all_of(figures->begin(), figures->end(), [](const report_figure& f) {
            return f.swept && !f.swept_table.isEmpty() && f.match.size() == 2;
        });
    }

    // Reads the rows `sql` selects on `conn` forward: the own columns
    // summed into `into`, the values of each list of `key_columns` added to
    // the keys of the same place in `listed`.
    void read_keys(connection& conn, const QString& sql, const QVariantList& params, QVariantMap& into,
                   const std::vector<std::vector<int>>& key_columns,
                   const std::vector<std::shared_ptr<store::listed_keys>>& listed) const
    {
        std::vector<std::unique_ptr<store::listed_keys::gatherer>> keys;
        for (const std::shared_ptr<store::listed_keys>& l : listed)
            keys.push_back(std::make_unique<store::listed_keys::gatherer>(*l));
        std::vector<QVariant> own(size_t(own_summed), qint64(0));
        const int columns = int(read.size());
        std::vector<QVariant> row(static_cast<size_t>(columns));
        QSqlQuery query = conn.exec(sql, params);
        while (query.next()) {
            for (int c = 0; c < columns; ++c)
                row[size_t(c)] = query.value(c);
            for (int c = 0; c < own_summed; ++c)
                own[size_t(c)] = added(own[size_t(c)], row[size_t(c)]);
            for (size_t g = 0; g < key_columns.size(); ++g)
                keys[g]->add(row[size_t(key_columns[g][0])].toString().trimmed(),
                             row[size_t(key_columns[g][1])].toString().trimmed());
        }
        for (int c = 0; c < own_summed; ++c)
            into[read.at(c)] = added(into.value(read.at(c)), own[size_t(c)]);
    }

    // Reads the rows `sql` selects on `conn` forward, counted in `listed`:
    // the own columns summed into `into`, each full chunk's parts handed to
    // `run`, and the last chunk's to `last`.
    void read_rows(connection& conn, const QString& sql, const QVariantList& params, QVariantMap& into,
                   const std::function<void(totals_workers::task)>& run,
                   const std::function<void(totals_workers::task)>& last, int& listed) const
    {
        std::vector<QVariant> own(size_t(own_summed), qint64(0));
        std::vector<bound_rows> keys(figures->size());
        const int columns = int(read.size());
        int gathered = 0;
        QVariantList row;
        {
            // The statement is done with before the last parts run.
            QSqlQuery query = conn.exec(sql, params);
            while (query.next()) {
                ++listed;
                row.clear();
                for (int c = 0; c < columns; ++c)
                    row << query.value(c);
                for (int c = 0; c < own_summed; ++c)
                    own[size_t(c)] = added(own[size_t(c)], row.at(c));
                if (figures->empty())
                    continue;
                for (size_t f = 0; f < figures->size(); ++f) {
                    QStringList key;
                    for (const int c : match_at[f])
                        key << row.at(c).toString().trimmed();
                    keys[f].add(key);
                }
                if (++gathered == chunk) {
                    parts(keys, run);
                    gathered = 0;
                }
            }
        }
        if (gathered > 0)
            parts(keys, last);
        for (int c = 0; c < own_summed; ++c)
            into[read.at(c)] = added(into.value(read.at(c)), own[size_t(c)]);
    }
};

// The run's integer key from its first to its last value, in as many
// slices as there are parts for the workers; none when the run has no
// such key, or too few rows to be worth it. A slice holding the rows
// without a key closes the list when the key may be empty.
std::vector<std::pair<qint64, qint64>> key_slices(const store::declared_query& rows, int chunk, bool& empty_keys)
{
    empty_keys = false;
    const QStringList columns = rows.columns();
    if (columns.isEmpty() || totals_worker_count() == 1)
        return {};
    const column_def& key = rows.column(columns.first());
    if (!key.type.is_integer())
        return {};
    const auto end = [&](bool first) -> std::optional<qint64> {
        store::declared_query q = rows;
        q.select({columns.first()});
        if (first)
            q.first(columns.first());
        else
            q.last(columns.first());
        const routines::record_set found = q.rows();
        if (found.empty() || found.rows().front().value(0).isNull())
            return std::nullopt;
        return found.rows().front().value(0).toLongLong();
    };
    const std::optional<qint64> from = end(true), to = end(false);
    if (!from || !to || *to - *from < qint64(4) * chunk)
        return {};
    const qint64 count = qint64(totals_worker_count()) * 4;
    const qint64 width = (*to - *from) / count + 1;
    std::vector<std::pair<qint64, qint64>> out;
    for (qint64 at = *from; at <= *to; at += width)
        out.emplace_back(at, std::min(*to, at + width - 1));
    empty_keys = !key.not_null;
    return out;
}

// The run's connection on a worker: mostly one of the years, whose
// connection the worker holds already; else one of its own, in `own`.
connection* run_connection(report_years& on, const QStringList& years, const connection_params& run_params,
                           std::unique_ptr<connection>& own)
{
    for (const QString& year : years) {
        connection* c = on.at(year);
        if (c && year_store::same_database(c->params(), run_params))
            return c;
    }
    own = connection::open(run_params);
    return own.get();
}

// A run listing at least a key for every `swept_share` rows of a year's
// table reads the whole table, part by part, rather than looking each key
// up: a key looked up costs about as much as reading eight rows on the
// embedded engine, and six to eight on a server (its documents read once
// as well).
constexpr qint64 swept_share = 8;

// How many parts a table of about `rows` rows is read in: `per_worker`
// for each worker, and more for a large table, so that a part read at once
// (a server's rows come a part at a time) holds at most about 100,000.
int swept_parts(qint64 rows, int per_worker)
{
    return int(std::clamp<qint64>(rows / 100000 + 1, qint64(totals_worker_count()) * per_worker, 100000));
}

// Whether a run of at most `keys` keys may list a key for every
// `swept_share` rows of some year's table. On a server the run's keys are
// gathered before the first is summed only then: otherwise its rows are
// read while their keys are looked up.
bool may_sweep(const keyed_reading& how, report_years& years, qint64 keys)
{
    for (const QString& year : how.years) {
        connection* conn = years.at(year);
        if (!conn)
            continue;
        for (const report_figure& f : *how.figures) {
            try {
                if (keys * swept_share >= stored_rows_estimate(*conn, f.swept_table))
                    return true;
            } catch (const db_error&) {
                // Reported where the year is summed.
            }
        }
    }
    return false;
}

// The totals of a run read in `parts`, its figures summed over the keys
// it lists once every part is read: the workers gather the keys into one
// list, and each figure of each year is summed by
// reading its table part by part, or, when the run lists few keys for the
// rows of that table, by looking the keys up a chunk at a time.
void swept_totals(const keyed_reading& how, const std::vector<store::declared_query>& parts,
                  const connection_params& run_params, report_years& years, std::optional<totals_workers>& workers,
                  const std::function<void(totals_workers::task)>& hand_on, totals_reading reading)
{
    // The figures matching the same columns share their keys.
    std::vector<std::vector<int>> groups;
    std::vector<size_t> group_of;
    for (const std::vector<int>& at : how.match_at) {
        auto found = std::find(groups.begin(), groups.end(), at);
        if (found == groups.end())
            found = groups.insert(groups.end(), at);
        group_of.push_back(size_t(found - groups.begin()));
    }
    // Every part's keys gathered into one list of each group at once.
    std::vector<std::shared_ptr<store::listed_keys>> listed;
    for (size_t g = 0; g < groups.size(); ++g)
        listed.push_back(std::make_shared<store::listed_keys>());
    const std::vector<std::vector<int>>& key_columns = groups;
    for (const store::declared_query& part : parts)
        hand_on([&how, &key_columns, listed, run_params, sql = part.sql(),
                 params = part.params()](report_years& on, QVariantMap& into) {
            std::unique_ptr<connection> own;
            connection* conn = run_connection(on, how.years, run_params, own);
            how.read_keys(*conn, sql, params, into, key_columns, listed);
        });
    if (workers)
        workers->wait_idle();

    const short company = how.company;
    // The line parts that wait for their documents, all read first.
    std::vector<totals_workers::task> after_documents;
    for (size_t f = 0; f < how.figures->size(); ++f) {
        const report_figure& figure = (*how.figures)[f];
        std::shared_ptr<const store::listed_keys> keys = listed[group_of[f]];
        if (keys->listed() == 0)
            continue;
        std::vector<std::tuple<QString, QString, int>> ordered;
        for (const QString& year : how.years) {
            connection* conn = years.at(year);
            if (!conn)
                continue;
            std::vector<stored_slice> slices;
            try {
                const qint64 stored = stored_rows_estimate(*conn, figure.swept_table);
                const bool swept = reading == totals_reading::swept
                                   || (reading == totals_reading::chosen && keys->listed() * swept_share >= stored);
                if (swept)
                    slices = stored_slices(*conn, figure.swept_table, swept_parts(stored, 8));
            } catch (const db_error&) {
                years.fail(year);
                continue;
            }
            if (!slices.empty()) {
                std::shared_ptr<store::held_documents> documents;
                if (figure.hold_documents && !statements_ask_held_keys(*conn)) {
                    std::vector<stored_slice> parts;
                    try {
                        parts = stored_slices(*conn, figure.swept_documents_table,
                                              swept_parts(stored_rows_estimate(*conn, figure.swept_documents_table), 4));
                    } catch (const db_error&) {
                        years.fail(year);
                        continue;
                    }
                    documents = std::make_shared<store::held_documents>();
                    for (const stored_slice& part : parts)
                        hand_on([&figure, year, documents, company, part](report_years& on, QVariantMap&) {
                            connection* c = on.at(year);
                            if (!c)
                                return;
                            try {
                                figure.hold_documents(*c, company, *documents, part);
                            } catch (const db_error&) {
                                on.fail(year);
                            }
                        });
                }
                for (const stored_slice& part : slices) {
                    totals_workers::task summing =
                        figure_part(figure, year, [&figure, keys, company, part, documents](connection& conn) {
                            return figure.swept(conn, company, *keys, part, documents.get());
                        });
                    if (documents)
                        after_documents.push_back(std::move(summing));
                    else
                        hand_on(std::move(summing));
                }
                continue;
            }
            // Few keys for the year's rows: looked up a chunk at a time.
            bound_rows chunk;
            const auto hand_chunk = [&] {
                auto shared = std::make_shared<const bound_rows>(std::move(chunk));
                chunk = bound_rows();
                hand_on(figure_part(figure, year, [&figure, shared, company](connection& conn) {
                    return figure.total(conn, company, *shared);
                }));
            };
            // In the keys' order: a chunk's look-ups walk near parts of the
            // index.
            if (ordered.empty()) {
                keys->each([&](const QString& first, const QString& second, int n) {
                    ordered.push_back({first, second, n});
                });
                std::sort(ordered.begin(), ordered.end());
            }
            for (const auto& [first, second, n] : ordered) {
                for (int i = 0; i < n; ++i)
                    chunk.add({first, second});
                if (chunk.size() >= how.chunk)
                    hand_chunk();
            }
            if (!chunk.empty())
                hand_chunk();
        }
    }
    if (after_documents.empty())
        return;
    if (workers)
        workers->wait_idle();
    for (totals_workers::task& part : after_documents)
        hand_on(std::move(part));
}

// The totals of a run whose figures each sum many keys in one statement:
// each chunk's match values gathered for every figure, and each figure's
// statement of each year a part for the workers. A run of many rows with
// an integer first column is read in slices of it, each a part: the rows
// are read on as many connections as there are workers. Each statement
// looks its keys up through the lines' index: where statements travel to
// a server, 2,000 keys a chunk (a longer list is planned as a hashed join
// over every line of the year, for each chunk again); the embedded engine
// reads longer lists faster per key.
QVariantMap keyed_totals(const store::declared_query& rows, short company, const std::vector<report_figure>& figures,
                         const std::vector<const report_derived*>& derived, const QStringList& summed,
                         report_years& years, int chunk, totals_reading reading, work_progress& progress)
{
    const QStringList own_columns = rows.columns();
    QStringList needed = summed;
    for (const report_derived* d : derived)
        needed << d->sums_of;
    keyed_reading how;
    for (const QString& c : needed)
        if (own_columns.contains(c) && !how.read.contains(c))
            how.read << c;
    how.own_summed = int(how.read.size());
    for (const report_figure& f : figures) {
        std::vector<int> at;
        for (const QString& c : f.match) {
            if (!how.read.contains(c))
                how.read << c;
            at.push_back(int(how.read.indexOf(c)));
        }
        how.match_at.push_back(std::move(at));
    }
    how.chunk = chunk > 0 ? chunk : rows.conn().sql().statements_travel() ? 2000 : 10000;
    how.company = company;
    how.figures = &figures;
    how.years = years.years();
    QVariantMap out;
    for (const QString& c : needed)
        out.insert(c, qint64(0));

    std::optional<totals_workers> workers;
    const auto hand_on = [&](totals_workers::task part) {
        progress.check_stop();
        hand_to_workers(workers, years, std::move(part), out);
    };
    store::declared_query narrowed = rows;
    narrowed.select(how.read).unordered();
    bool empty_keys = false;
    const std::vector<std::pair<qint64, qint64>> slices = key_slices(rows, how.chunk, empty_keys);
    if (slices.empty()) {
        // Read here; a short run summed here too, without workers.
        const int short_run = 2000;
        int listed = 0;
        how.read_rows(narrowed.conn(), narrowed.sql(), narrowed.params(), out, hand_on,
                      [&](totals_workers::task part) {
                          if (!workers && listed < short_run)
                              part(years, out);
                          else
                              hand_on(std::move(part));
                      },
                      listed);
    } else {
        // Each slice read on a connection of the worker's own.
        const connection_params run_params = rows.conn().params();
        const QString key = own_columns.first();
        std::vector<store::declared_query> parts;
        for (const auto& [from, to] : slices) {
            store::declared_query q = narrowed;
            q.range(key, from, to);
            parts.push_back(std::move(q));
        }
        if (empty_keys) {
            store::declared_query q = narrowed;
            q.blank(key);
            parts.push_back(std::move(q));
        }
        // Read by every worker at once, never changed: no list of it may
        // detach.
        const keyed_reading& shared = how;
        // Reading every row of a year's table pays where the run lists a
        // key for most of them: on a server only then (its rows travel
        // here, and its documents are read first). The run lists at most
        // a key for each value its first column spans.
        const qint64 most_keys = slices.back().second - slices.front().first + 1;
        if (how.sweepable()
            && (reading != totals_reading::chosen || statements_ask_held_keys(rows.conn())
                || may_sweep(how, years, most_keys))) {
            swept_totals(how, parts, run_params, years, workers, hand_on, reading);
        } else {
            for (const store::declared_query& q : parts)
                hand_on([&how = shared, run_params, sql = q.sql(), params = q.params()](report_years& on,
                                                                                        QVariantMap& into) {
                    std::unique_ptr<connection> own;
                    connection* conn = run_connection(on, how.years, run_params, own);
                    // Its parts follow once its rows are read: a connection
                    // runs one statement at a time.
                    std::vector<totals_workers::task> after;
                    const std::function<void(totals_workers::task)> later = [&](totals_workers::task part) {
                        after.push_back(std::move(part));
                    };
                    int listed = 0;
                    how.read_rows(*conn, sql, params, into, later, later, listed);
                    for (const totals_workers::task& part : after)
                        part(on, into);
                });
        }
    }
    if (workers)
        workers->finish(out, years);
    for (const report_derived* d : derived)
        out[d->name] = d->value(out);
    QVariantMap wanted;
    for (const QString& s : summed)
        wanted.insert(s, out.value(s, qint64(0)));
    return wanted;
}

} // namespace

QVariantMap report_totals(const store::declared_query& rows, short company, const std::vector<report_figure>& figures,
                          const std::vector<report_derived>& derived, const QStringList& summed, report_years& years,
                          int chunk, totals_reading reading, work_progress& progress)
{
    progress.check_stop();
    const bool figures_keyed =
        std::all_of(figures.begin(), figures.end(), [](const report_figure& f) { return bool(f.total); });
    if (figures_keyed)
        if (const auto from_totals = derived_from_totals(derived, summed))
            return keyed_totals(rows, company, figures, *from_totals, summed, years, chunk, reading, progress);

    QVariantMap out;
    for (const QString& s : summed)
        out.insert(s, qint64(0));
    const QStringList columns = rows.columns();
    QStringList names = columns;
    for (const report_figure& f : figures)
        names << f.name;
    for (const report_derived& d : derived)
        names << d.name;
    std::vector<int> at;
    for (const QString& s : summed)
        at.push_back(int(names.indexOf(s)));
    const int own = int(columns.size());
    if (chunk <= 0)
        chunk = rows.conn().sql().statements_travel() ? 2000 : 400;

    // A chunk's figures and the summed columns of its rows, added into `into`.
    const auto add_up = [=](std::vector<QVariantList>& read, report_years& on, QVariantMap& into) {
        const routines::record_set part(columns, std::move(read));
        const std::vector<QVariantList> computed = fill_report_page(part, company, figures, derived, on);
        for (size_t r = 0; r < part.rows().size(); ++r) {
            const QVariantList& values = part.rows()[r];
            const QVariantList& more = r < computed.size() ? computed[r] : QVariantList();
            for (size_t s = 0; s < at.size(); ++s) {
                const int c = at[s];
                if (c < 0)
                    continue;
                const QString& name = summed.at(qsizetype(s));
                into[name] = added(into.value(name), c < own ? values.value(c) : more.value(c - own));
            }
        }
        read.clear();
    };
    // One statement read forward, its rows taken a chunk at a time: the
    // first here, the others by the workers when there are more.
    std::optional<totals_workers> workers;
    const auto hand_on = [&](std::vector<QVariantList>& read) {
        if (figures.empty()) {
            add_up(read, years, out);
            return;
        }
        auto part = std::make_shared<std::vector<QVariantList>>(std::move(read));
        read = {};
        hand_to_workers(workers, years, [add_up, part](report_years& on, QVariantMap& into) { add_up(*part, on, into); },
                        out);
    };
    QSqlQuery query = rows.conn().exec(rows.sql(), rows.params());
    std::vector<QVariantList> read;
    read.reserve(size_t(chunk));
    bool first = true;
    while (query.next()) {
        QVariantList row;
        row.reserve(own);
        for (int c = 0; c < own; ++c)
            row << query.value(c);
        read.push_back(std::move(row));
        if (int(read.size()) == chunk) {
            progress.advance(chunk);
            progress.check_stop();
            if (first)
                add_up(read, years, out);
            else
                hand_on(read);
            first = false;
            read.reserve(size_t(chunk));
        }
    }
    if (!read.empty()) {
        if (first)
            add_up(read, years, out);
        else
            hand_on(read);
    }
    if (workers)
        workers->finish(out, years);
    return out;
}

} // namespace kavon::kit
