#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QHash>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "database/db_error.h"

namespace kavon {

class dialect;

enum class engine_kind { sqlite, postgres };

// Connection and lock-wait time-outs are bounded to one hour.
constexpr int max_timeout_seconds = 3600;
// The SQLite lock wait for a time-out in seconds, computed in 64 bits and
// bounded (0 or less: the default wait of 30 seconds).
qint64 lock_wait_milliseconds(qint64 timeout_seconds);

// Where a connection goes. For SQLite `database` is a file path; for
// PostgreSQL it is the database name on host:port (host may be a socket dir).
struct connection_params {
    engine_kind engine = engine_kind::sqlite;
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
    int timeout_seconds = 0;   // 0: the driver's default
};

// A reusable prepared statement: bind positional values and run it again and
// again without re-parsing. Throws db_error on failure.
class connection;
class statement {
public:
    statement(QSqlQuery query, QString sql, connection* owner = nullptr);
    QSqlQuery& exec(const QVariantList& params = {});
    QSqlQuery& query() { return query_; }

private:
    QSqlQuery query_;
    QString sql_;
    connection* owner_ = nullptr;
};

// A statement a connection keeps prepared (connection.cpp).
struct kept_statement;

// Stops the work of a connection from another thread: the statement it runs
// now fails on the server, and so does every statement it starts after
// (with statement_cancelled_error), so a cancel that comes just before a
// statement starts stops it too. A connection is cancelled for good: it
// suits a connection of one job (a count in the background), closed once
// the job has ended. Kept apart from the connection so that the thread
// that cancels may hold it while the connection's own thread works; once
// the connection has closed, cancel() does nothing.
class statement_cancel {
public:
    void cancel();
    bool cancelled() const { return cancelled_.load(); }

private:
    friend class connection;
    // The engine's stop, while the connection's link is open.
    void attach(std::function<void()> stop);
    void detach();
    std::mutex mutex_;
    std::function<void()> stop_;
    std::atomic<bool> cancelled_{false};
};

// One open database connection and the engine's dialect. All SQL goes
// through exec()/prepare(); every user value is a bound parameter.
class connection {
public:
    static std::unique_ptr<connection> open(const connection_params& params);
    ~connection();
    connection(const connection&) = delete;
    connection& operator=(const connection&) = delete;

    engine_kind engine() const { return params_.engine; }
    const connection_params& params() const { return params_; }
    const dialect& sql() const { return *dialect_; }
    QSqlDatabase& db() { return db_; }
    bool is_open() const;

    // Runs one statement with positional `?` parameters; forward-only result.
    QSqlQuery exec(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid QVariant when no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // All rows, each a list of column values, with room for `room` more
    // values after them (what a caller appends to each row grows it in
    // place).
    std::vector<QVariantList> rows(const QString& sql, const QVariantList& params = {}, int room = 0);
    // Runs one write (insert, update, delete) whose parameters carry large
    // binary values (files, pages, recordings) as the engine takes bytes
    // quickest; the rows it changed. Fails as exec does.
    int exec_binary(const QString& sql, const QVariantList& params);
    // Reads the rows `sql` selects as UTF-8 texts, each row's values handed
    // to `row` (a NULL as an empty text), the quickest way the engine gives
    // them: for a few columns of the many rows of a part of a table, whose
    // every row may be held while it is read. Fails as exec does.
    void read_texts(const QString& sql, const QVariantList& params,
                    const std::function<void(const std::string_view* values, int columns)>& row);
    // A prepared statement kept for repeated use.
    statement prepare(const QString& sql);

    // Statements this connection has had the engine prepare (parse and
    // plan) since it opened. exec() keeps a statement it prepared and runs
    // it again for the same text, so a screen that repeats its statements
    // prepares each of them once; the count shows that.
    qint64 prepared_count() const { return prepared_; }
    // The most statements a connection keeps prepared; past that the one
    // used longest ago is let go. A statement text longer than
    // `kept_text_limit` (generated lists of rows or keys) is prepared for
    // its one run only.
    static constexpr int kept_statements = 200;
    static constexpr int kept_text_limit = 8000;
    // Lets every kept statement go (the next run of each prepares it anew).
    void forget_statements();
    // How many statements the connection keeps prepared now.
    int kept_count() const { return int(kept_.size()); }
    // Statements this connection has sent to the engine since it opened,
    // each run counted once (prepared for it or kept): on PostgreSQL one
    // round trip each.
    qint64 statement_count() const { return sent_; }
    // Hands the text of each statement sent from now on to `watch` (an
    // empty function: to none), so that a measurement can tell which they
    // are.
    void watch_statements(std::function<void(const QString&)> watch) { watch_ = std::move(watch); }
    // The same with the values bound to each statement.
    void watch_statements_with_values(std::function<void(const QString&, const QVariantList&)> watch)
    {
        watch_values_ = std::move(watch);
    }

    // This connection's cancel (made on the first call, on the connection's
    // own thread; the cancel may then be used from any thread).
    std::shared_ptr<statement_cancel> canceller();

    // Transaction depth handled by `transaction`; depth > 0 means a caller's
    // transaction is open and nested guards join it.
    int transaction_depth() const { return depth_; }

    // Throws db_error built from a failed query.
    [[noreturn]] static void fail(const QSqlError& error, const QString& sql);

    // A lost link to the server. The statement that met it fails with
    // connection_lost_error; the next statement outside a transaction opens
    // the link again and goes on with the same connection object. While the
    // transaction that was cut is still open nothing is sent, so none of
    // its statements is ever replayed.
    bool lost() const { return lost_; }

    // How long each wait for a lock of the outermost transactions opened
    // from now on may last (0: as the engine waits by default). A save a
    // person waits for sets it (bounded_lock_wait) so that a long run of
    // another station holding its data makes it give up rather than freeze
    // the window; the wait then fails with lock_wait_error.
    qint64 bounded_lock_wait_ms() const { return bounded_wait_ms_; }
    void set_bounded_lock_wait_ms(qint64 milliseconds) { bounded_wait_ms_ = milliseconds; }

private:
    qint64 bounded_wait_ms_ = 0;
    friend class transaction;
    friend class statement;
    // Reopens a lost link when no transaction is open; otherwise throws.
    void ensure_link();
    // Throws the failure of a statement, telling a lost link apart.
    [[noreturn]] void fail_statement(const QSqlError& error, const QString& sql);
    [[noreturn]] void throw_lost(const QString& reason) const;
    // Session settings every new link gets.
    void start_session();
    // A statement prepared for this one run and let go with its result.
    QSqlQuery exec_once(const QString& sql, const QVariantList& params);
    // The kept statement for `sql`, prepared now if it is not kept yet;
    // null when it is kept but its result is still in a caller's hands.
    std::shared_ptr<kept_statement> kept_for(const QString& sql);
    QHash<QString, std::shared_ptr<kept_statement>> kept_;
    // Statements let go while a transaction is open: freeing them waits
    // for its end (PostgreSQL refuses to free one in a failed transaction).
    std::vector<std::shared_ptr<kept_statement>> retired_;
    void let_go(std::shared_ptr<kept_statement> kept);
    // Throws when the connection was cancelled.
    void check_cancel() const;
    std::shared_ptr<statement_cancel> cancel_;
    // Counts a statement about to be sent and shows it to the watch.
    void sending(const QString& sql, const QVariantList& params = {})
    {
        ++sent_;
        if (watch_)
            watch_(sql);
        if (watch_values_)
            watch_values_(sql, params);
    }
    std::function<void(const QString&)> watch_;
    std::function<void(const QString&, const QVariantList&)> watch_values_;
    quint64 kept_clock_ = 0;
    qint64 prepared_ = 0;
    qint64 sent_ = 0;
    bool lost_ = false;
    bool in_transaction_ = false;   // the outermost guard is open
    connection(connection_params params, QString name);
    connection_params params_;
    QString name_;
    QSqlDatabase db_;
    std::unique_ptr<dialect> dialect_;
    int depth_ = 0;
    bool rollback_only_ = false;
};

// Bounds the lock waits of the transactions opened while it lives to the
// connection's lock-wait time (lock_wait_milliseconds of its time-out,
// SQLite's busy time-out); the earlier bound comes back at its end.
class bounded_lock_wait {
public:
    explicit bounded_lock_wait(connection& conn)
        : conn_(conn), before_(conn.bounded_lock_wait_ms())
    {
        conn_.set_bounded_lock_wait_ms(lock_wait_milliseconds(conn.params().timeout_seconds));
    }
    ~bounded_lock_wait() { conn_.set_bounded_lock_wait_ms(before_); }
    bounded_lock_wait(const bounded_lock_wait&) = delete;
    bounded_lock_wait& operator=(const bounded_lock_wait&) = delete;

private:
    connection& conn_;
    qint64 before_;
};

// RAII transaction. The outermost guard begins (with the dialect's begin
// statement: on SQLite a writer holds the write lock from the start) and
// commits on commit(); if it
// is destroyed without commit() — an exception, an early return — it rolls
// back. Nested guards join the outer transaction; a nested guard left without
// commit() marks the whole transaction for rollback.
class transaction {
public:
    explicit transaction(connection& conn);
    ~transaction();
    transaction(const transaction&) = delete;
    transaction& operator=(const transaction&) = delete;
    void commit();

private:
    connection& conn_;
    bool outer_ = false;
    bool done_ = false;
};

// Runs `work` inside a transaction. On any failure rolls back, hands the
// error to the installed error reporter and returns false.
template <typename Work>
bool run_in_transaction(connection& conn, Work&& work)
{
    try {
        transaction tx(conn);
        work();
        tx.commit();
        return true;
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
}

} // namespace kavon
