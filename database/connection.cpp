#include "database/connection.h"

#include <QAtomicInt>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <utility>

#include "database/amount_range.h"
#include "database/dialect.h"
#include "database/relink_pause.h"
#include "database/whole_file.h"

namespace kavon {

namespace {
QAtomicInt g_connection_counter;
std::function<void()> g_relink_pause;
// The connection whose reopened link's session this thread is setting up.
thread_local const connection* g_relinking = nullptr;

long error_number(const QSqlError& error)
{
    bool ok = false;
    const long n = error.nativeErrorCode().toLong(&ok);
    if (ok)
        return n;
    // PostgreSQL reports SQLSTATE codes such as "23514": keep digits when
    // they are all digits, otherwise a fixed number for "driver error".
    return error.type() == QSqlError::ConnectionError ? -2 : -1;
}
// Text is never stored as NULL by accident: an empty QString that happens to
// be null binds as ''. A deliberate NULL is an invalid QVariant.
inline QVariant bindable(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QString(QLatin1String(""));
    return value;
}
// A statement that may change a table's layout (after it, kept statements
// could read a table that is no longer the one they were prepared for).
bool changes_layout(const QString& sql)
{
    int i = 0;
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    const QStringView head = QStringView(sql).mid(i, 6);
    for (const QLatin1String word : {QLatin1String("ALTER"), QLatin1String("DROP"), QLatin1String("CREATE"),
                                     QLatin1String("ATTACH"), QLatin1String("DETACH")})
        if (head.startsWith(word, Qt::CaseInsensitive))
            return true;
    return false;
}
} // namespace

void set_relink_pause(std::function<void()> pause) { g_relink_pause = std::move(pause); }

// A statement the connection keeps prepared for its text, and whether its
// result is in a caller's hands.
struct kept_statement {
    explicit kept_statement(QSqlQuery prepared) : query(std::move(prepared)) {}
    QSqlQuery query;
    QSql::NumericalPrecisionPolicy precision = QSql::LowPrecisionDouble;
    quint64 used = 0;
    bool lent = false;
};

namespace {
// The result exec() hands out for a kept statement: it reads through the
// kept query and, when the caller lets it go, ends the kept query's result
// (an unread SQLite statement would hold its read lock) so the statement
// can run again.
class kept_result final : public QSqlResult {
public:
    explicit kept_result(std::shared_ptr<kept_statement> kept)
        : QSqlResult(kept->query.driver()), kept_(std::move(kept))
    {
        QSqlQuery& q = kept_->query;
        setQuery(q.lastQuery());
        setForwardOnly(true);
        setSelect(q.isSelect());
        setActive(q.isActive());
        setAt(q.at());
        QSqlResult::setNumericalPrecisionPolicy(q.numericalPrecisionPolicy());
    }
    ~kept_result() override
    {
        kept_->query.finish();
        kept_->query.setNumericalPrecisionPolicy(kept_->precision);
        kept_->lent = false;
    }
    QVariant handle() const override
    {
        const QSqlResult* r = kept_->query.result();
        return r ? r->handle() : QVariant();
    }

protected:
    QVariant data(int i) override { return kept_->query.value(i); }
    bool isNull(int i) override { return kept_->query.isNull(i); }
    bool reset(const QString&) override { return false; }
    bool fetch(int i) override { return moved(kept_->query.seek(i)); }
    bool fetchNext() override { return moved(kept_->query.next()); }
    bool fetchPrevious() override { return moved(kept_->query.previous()); }
    bool fetchFirst() override { return moved(kept_->query.first()); }
    bool fetchLast() override { return moved(kept_->query.last()); }
    int size() override { return kept_->query.size(); }
    int numRowsAffected() override { return kept_->query.numRowsAffected(); }
    QSqlRecord record() const override { return kept_->query.record(); }
    QVariant lastInsertId() const override { return kept_->query.lastInsertId(); }
    bool nextResult() override { return moved(kept_->query.nextResult()); }
    void detachFromResultSet() override { kept_->query.finish(); }
    void setNumericalPrecisionPolicy(QSql::NumericalPrecisionPolicy policy) override
    {
        QSqlResult::setNumericalPrecisionPolicy(policy);
        kept_->query.setNumericalPrecisionPolicy(policy);
    }

private:
    bool moved(bool ok)
    {
        setAt(kept_->query.at());
        setActive(kept_->query.isActive());
        if (!ok && kept_->query.lastError().isValid())
            setLastError(kept_->query.lastError());   // a read that failed, not the end of the rows
        return ok;
    }
    std::shared_ptr<kept_statement> kept_;
};
} // namespace

qint64 lock_wait_milliseconds(qint64 timeout_seconds)
{
    if (timeout_seconds <= 0)
        return 30000;
    return std::min<qint64>(timeout_seconds, max_timeout_seconds) * 1000;
}

void statement_cancel::cancel()
{
    cancelled_.store(true);
    const std::lock_guard<std::mutex> hold(mutex_);
    if (stop_)
        stop_();
}

void statement_cancel::attach(std::function<void()> stop)
{
    const std::lock_guard<std::mutex> hold(mutex_);
    stop_ = std::move(stop);
}

void statement_cancel::detach()
{
    const std::lock_guard<std::mutex> hold(mutex_);
    stop_ = nullptr;
}

statement::statement(QSqlQuery query, QString sql, connection* owner)
    : query_(std::move(query)), sql_(std::move(sql)), owner_(owner) {}

QSqlQuery& statement::exec(const QVariantList& params)
{
    if (owner_) {
        owner_->ensure_link();
        owner_->sending(sql_, params);
    }
    for (int i = 0; i < params.size(); ++i)
        query_.bindValue(i, bindable(params.at(i)));
    if (!query_.exec()) {
        if (owner_)
            owner_->fail_statement(query_.lastError(), sql_);
        connection::fail(query_.lastError(), sql_);
    }
    return query_;
}

connection::connection(connection_params params, QString name)
    : params_(std::move(params)), name_(std::move(name)), dialect_(dialect::make(params_.engine)) {}

std::unique_ptr<connection> connection::open(const connection_params& params)
{
    const QString name = QStringLiteral("kavon_%1").arg(g_connection_counter.fetchAndAddRelaxed(1));
    std::unique_ptr<connection> conn(new connection(params, name));
    const dialect& sql = *conn->dialect_;
    conn->db_ = QSqlDatabase::addDatabase(sql.driver_name(), name);
    sql.configure(conn->db_, params);
    if (!conn->db_.open()) {
        const QSqlError error = conn->db_.lastError();
        const QString text = error.text().isEmpty() ? QStringLiteral("cannot open database") : error.text();
        throw db_error(sql.login_refused(text) ? login_refused_error : error_number(error),
                       QStringLiteral("connection"), text);
    }
    conn->start_session();
    return conn;
}

void connection::start_session()
{
    dialect_->set_up_session(*this);
}

void connection::throw_lost(const QString& reason) const
{
    throw db_error(connection_lost_error, QStringLiteral("connection"),
                   reason.trimmed().isEmpty() ? QStringLiteral("the connection to the server was lost") : reason.trimmed());
}

void connection::check_cancel() const
{
    if (cancel_ && cancel_->cancelled())
        throw db_error(statement_cancelled_error, QStringLiteral("connection"), QStringLiteral("the work was cancelled"));
}

std::shared_ptr<statement_cancel> connection::canceller()
{
    if (!cancel_) {
        cancel_ = std::make_shared<statement_cancel>();
        if (db_.isOpen() && !lost_)
            cancel_->attach(dialect_->cancel_hook(db_, cancel_->cancelled_));
    }
    return cancel_;
}

void connection::fail_statement(const QSqlError& error, const QString& sql)
{
    // A statement stopped by the cancel fails as cancelled, whatever the
    // engine called it.
    check_cancel();
    if (dialect_->connection_lost(db_, error)) {
        lost_ = true;
        throw_lost(error.text());
    }
    if (dialect_->deadlock(error))
        throw db_error(deadlock_error, QStringLiteral("deadlock"), error.text());
    if (dialect_->lock_wait_ended(error))
        throw db_error(lock_wait_error, QStringLiteral("lock"), error.text());
    // Said as every writer says it, wherever the failure is shown.
    if (dialect_->disk_full(error))
        throw db_error(disk_full_error, sql.simplified().left(80), disk_full_text);
    if (dialect_->number_out_of_range(error))
        throw db_error(amount_range_error, sql.simplified().left(80), amount_range_text);
    fail(error, sql);
}

void connection::ensure_link()
{
    // An unprepared statement's rows still being read are let go first.
    dialect_->end_unprepared();
    check_cancel();
    // A file replaced under the link is opened again between transactions.
    if (!lost_ && g_relinking != this && !in_transaction_ && depth_ == 0 && dialect_->link_outdated(db_, false))
        lost_ = true;
    if (!lost_)
        return;
    // The cut transaction is over only when its guard has ended; until then
    // nothing of it may reach a new link.
    if (in_transaction_)
        throw_lost(QStringLiteral("the transaction was cut when the connection to the server was lost"));
    // The kept statements belong to the lost session: let them go while
    // the old link is still the driver's, so nothing reaches the new one.
    forget_statements();
    if (cancel_)
        cancel_->detach();
    db_.close();
    if (!db_.open())
        throw_lost(db_.lastError().text());
    lost_ = false;
    if (cancel_)
        cancel_->attach(dialect_->cancel_hook(db_, cancel_->cancelled_));
    // The session's own statements go to the link just opened, which is
    // the file at the path: looked at again before the dialect has kept the
    // new file as the one open (a reopen that took longer than the check's
    // interval), the link would seem replaced once more and open again
    // from within itself, without end.
    if (g_relink_pause)
        g_relink_pause();
    const connection* const outer = std::exchange(g_relinking, this);
    const auto relinked = qScopeGuard([outer] { g_relinking = outer; });
    start_session();
}

connection::~connection()
{
    // Nothing reaches the link once it is being closed; a connection whose
    // work was cancelled measures nothing as it goes.
    const bool cancelled = cancel_ && cancel_->cancelled();
    if (cancel_)
        cancel_->detach();
    dialect_->end_unprepared();
    if (db_.isOpen()) {
        if (depth_ > 0)
            db_.exec(QStringLiteral("ROLLBACK"));
        else if (!lost_ && !cancelled)
            dialect_->closing_statistics(db_);
    }
    kept_.clear();
    retired_.clear();
    if (db_.isOpen())
        db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

bool connection::is_open() const { return db_.isOpen(); }

void connection::fail(const QSqlError& error, const QString& sql)
{
    QString description = error.databaseText();
    if (description.isEmpty())
        description = error.text();
    // The engine may append the failing row's values ("DETAIL: Failing row
    // contains ..."), hashes and ciphertexts among them; the report keeps
    // the message and drops the detail.
    const int detail = description.indexOf(QLatin1String("DETAIL:"));
    if (detail >= 0)
        description = description.left(detail).trimmed();
    // Values travel as parameters, so the statement text holds nothing of
    // the user's; its head tells which statement failed.
    throw db_error(error_number(error), sql.simplified().left(80), description);
}

QSqlQuery connection::exec(const QString& sql, const QVariantList& params)
{
    ensure_link();
    if (params.isEmpty()) {
        sending(sql);
        QSqlQuery query(db_);
        query.setForwardOnly(true);
        if (!query.exec(sql))
            fail_statement(query.lastError(), sql);
        if (changes_layout(sql))
            forget_statements();
        return query;
    }
    if (sql.size() > kept_text_limit)
        return exec_once(sql, params);
    if (!dialect_->may_keep(sql)) {
        dialect_->see_current_layout(db_);
        return exec_once(sql, params);
    }
    if (dialect_->runs_unprepared() && !kept_.contains(sql) && dialect_->first_sight(sql))
        return exec_once(sql, params);
    for (int attempt = 0;; ++attempt) {
        std::shared_ptr<kept_statement> kept = kept_for(sql);
        if (!kept)
            return exec_once(sql, params);
        for (int i = 0; i < params.size(); ++i)
            kept->query.bindValue(i, bindable(params.at(i)));
        sending(sql, params);
        if (kept->query.exec()) {
            kept->lent = true;
            return QSqlQuery(new kept_result(std::move(kept)));
        }
        const QSqlError error = kept->query.lastError();
        kept->query.finish();
        if (dialect_->stale_statement(error)) {
            // Every kept statement may read the table whose layout
            // changed. Outside a transaction the failed run changed
            // nothing and is run once more, prepared anew; inside one the
            // engine has ended the transaction's work, so it fails.
            forget_statements();
            if (attempt == 0 && depth_ == 0 && !in_transaction_)
                continue;
        }
        fail_statement(error, sql);
    }
}

QSqlQuery connection::exec_once(const QString& sql, const QVariantList& params)
{
    if (dialect_->runs_unprepared()) {
        QVariantList bound;
        bound.reserve(params.size());
        for (const QVariant& p : params)
            bound << bindable(p);
        sending(sql);
        QSqlError error;
        QSqlResult* result = dialect_->run_unprepared(db_, sql, bound, error);
        if (!result)
            fail_statement(error, sql);
        if (changes_layout(sql))
            forget_statements();
        return QSqlQuery(result);
    }
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    ++prepared_;
    if (!query.prepare(sql))
        fail_statement(query.lastError(), sql);
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(i, bindable(params.at(i)));
    sending(sql, params);
    if (!query.exec())
        fail_statement(query.lastError(), sql);
    return query;
}

std::shared_ptr<kept_statement> connection::kept_for(const QString& sql)
{
    const auto found = kept_.constFind(sql);
    if (found != kept_.constEnd()) {
        if (found.value()->lent)
            return nullptr;
        found.value()->used = ++kept_clock_;
        return found.value();
    }
    if (kept_.size() >= kept_statements) {
        auto oldest = kept_.begin();
        for (auto it = kept_.begin(); it != kept_.end(); ++it)
            if (it.value()->used < oldest.value()->used)
                oldest = it;
        let_go(oldest.value());
        kept_.erase(oldest);
    }
    auto kept = std::make_shared<kept_statement>(QSqlQuery(db_));
    kept->query.setForwardOnly(true);
    kept->precision = kept->query.numericalPrecisionPolicy();
    ++prepared_;
    if (!kept->query.prepare(sql))
        fail_statement(kept->query.lastError(), sql);
    kept->used = ++kept_clock_;
    kept_.insert(sql, kept);
    return kept;
}

void connection::forget_statements()
{
    // A statement whose result a caller still reads lives on with that
    // result and is let go with it.
    for (const std::shared_ptr<kept_statement>& kept : std::as_const(kept_))
        let_go(kept);
    kept_.clear();
}

void connection::let_go(std::shared_ptr<kept_statement> kept)
{
    if (in_transaction_ && !lost_)
        retired_.push_back(std::move(kept));
}

int connection::exec_binary(const QString& sql, const QVariantList& params)
{
    ensure_link();
    QVariantList bound;
    bound.reserve(params.size());
    for (const QVariant& p : params)
        bound << bindable(p);
    int rows = 0;
    QSqlError error;
    switch (dialect_->write_binary(db_, sql, bound, rows, error)) {
    case dialect::binary_write::done: sending(sql); return rows;
    case dialect::binary_write::failed: sending(sql); fail_statement(error, sql);
    case dialect::binary_write::not_handled: break;
    }
    return exec(sql, bound).numRowsAffected();
}

void connection::read_texts(const QString& sql, const QVariantList& params,
                            const std::function<void(const std::string_view* values, int columns)>& row)
{
    ensure_link();
    QVariantList bound;
    bound.reserve(params.size());
    for (const QVariant& p : params)
        bound << bindable(p);
    QSqlError error;
    switch (dialect_->read_texts(db_, sql, bound, row, error)) {
    case dialect::text_read::done: sending(sql, params); return;
    case dialect::text_read::failed: sending(sql, params); fail_statement(error, sql);
    case dialect::text_read::not_handled: break;
    }
    QSqlQuery query = exec(sql, bound);
    const int columns = query.record().count();
    std::vector<QByteArray> texts(static_cast<size_t>(columns));
    std::vector<std::string_view> values(size_t(std::max(columns, 1)));
    while (query.next()) {
        for (int c = 0; c < columns; ++c) {
            texts[size_t(c)] = query.value(c).toString().toUtf8();
            values[size_t(c)] = std::string_view(texts[size_t(c)].constData(), size_t(texts[size_t(c)].size()));
        }
        row(values.data(), columns);
    }
}

QVariant connection::scalar(const QString& sql, const QVariantList& params)
{
    QSqlQuery query = exec(sql, params);
    if (query.next())
        return query.value(0);
    return {};
}

std::vector<QVariantList> connection::rows(const QString& sql, const QVariantList& params, int room)
{
    QSqlQuery query = exec(sql, params);
    std::vector<QVariantList> out;
    const int columns = query.record().count();
    while (query.next()) {
        QVariantList row;
        row.reserve(columns + std::max(room, 0));
        for (int i = 0; i < columns; ++i)
            row << query.value(i);
        out.push_back(std::move(row));
    }
    return out;
}

statement connection::prepare(const QString& sql)
{
    ensure_link();
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    ++prepared_;
    if (!query.prepare(sql))
        fail_statement(query.lastError(), sql);
    return statement(std::move(query), sql, this);
}

transaction::transaction(connection& conn) : conn_(conn)
{
    if (conn_.depth_ == 0) {
        if (!conn_.lost_ && g_relinking != &conn_ && conn_.dialect_->link_outdated(conn_.db_, true))
            conn_.lost_ = true;
        conn_.exec(conn_.bounded_wait_ms_ > 0 ? conn_.sql().bounded_begin_sql(conn_.bounded_wait_ms_)
                                              : conn_.sql().begin_sql());
        conn_.rollback_only_ = false;
        conn_.in_transaction_ = true;
        outer_ = true;
    }
    ++conn_.depth_;
}

void transaction::commit()
{
    if (done_)
        return;
    done_ = true;
    --conn_.depth_;
    if (!outer_)
        return;
    struct transaction_end {
        connection& conn;
        ~transaction_end()
        {
            conn.in_transaction_ = false;
            conn.retired_.clear();
        }
    } end{conn_};
    if (conn_.rollback_only_) {
        conn_.rollback_only_ = false;
        conn_.exec(QStringLiteral("ROLLBACK"));
        throw db_error(-3, QStringLiteral("transaction"),
                       QStringLiteral("a nested step failed; the transaction was rolled back"));
    }
    try {
        conn_.exec(QStringLiteral("COMMIT"));
    } catch (const db_error&) {
        // A commit that failed must not leave the engine inside the
        // transaction (SQLite keeps it open on a failed COMMIT).
        if (conn_.db_.isOpen()) {
            conn_.sql().end_unprepared();
            conn_.db_.exec(QStringLiteral("ROLLBACK"));
        }
        throw;
    }
}

transaction::~transaction()
{
    if (done_)
        return;
    --conn_.depth_;
    if (!outer_) {
        conn_.rollback_only_ = true;
        return;
    }
    conn_.rollback_only_ = false;
    conn_.in_transaction_ = false;
    if (conn_.db_.isOpen() && !conn_.lost_) {
        conn_.sql().end_unprepared();
        conn_.db_.exec(QStringLiteral("ROLLBACK"));
    }
    conn_.retired_.clear();
}

} // namespace kavon
