#include "database/dialect_extra_bulk.h"
#include "database/sqlite_calls.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QThreadPool>
#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>
#include "database/libpq_calls.h"

#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/sqlite_extras.h"

namespace kavon {

class bulk_inserter::engine {
public:
    virtual ~engine() = default;
    virtual void add(const QVariantList& row) = 0;
    virtual void finish() = 0;
};

namespace {

[[noreturn]] void fail(const QString& table, const QString& text)
{
    throw db_error(-1, QStringLiteral("bulk insert into ") + table, text);
}

// How many of a text's first characters are plain ASCII: when all are,
// the text is its own UTF-8 and is copied as it stands.
qsizetype leading_ascii(const QString& s)
{
    const char16_t* u = reinterpret_cast<const char16_t*>(s.constData());
    qsizetype n = 0;
    while (n < s.size() && u[n] < 0x80)
        ++n;
    return n;
}

PGconn* pg_handle(connection& conn, const QString& what)
{
    // The rows of a statement of the connection's still being read are let
    // go before the link takes a copy.
    conn.sql().end_unprepared();
    const QVariant handle = conn.db().driver()->handle();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        fail(what, QStringLiteral("unexpected PostgreSQL driver handle"));
    return *static_cast<PGconn* const*>(handle.constData());
}

// Rows gathered into one multi-row INSERT prepared on the engine itself,
// bound and stepped per batch: no driver layer between the values and the
// engine, and one statement per batch rather than per row, so that what a
// statement costs at its end (a contains-search index flushes its pending
// terms at every statement's savepoint) is paid once a batch. A row is
// taken apart as it is added: its numbers kept as they are, its texts and
// bytes copied once into the batch's own buffers in the engine's encoding
// and bound from there without another copy, so that nothing of the
// caller's row is kept. A batch holds as many rows as the engine binds
// values for, up to most_batch_rows: each statement's savepoint flushes the
// contains-search terms gathered so far and opens a journal of the
// statement's own, a cost paid once a batch. Rows of large texts or bytes
// end their batch once it holds most_batch_bytes of them, so that a batch
// never holds much memory. A statement is prepared once for its count of
// rows, the first time it is needed, and kept: a whole batch's when the
// first batch fills; the rows of a shorter batch (the last, or one ended
// by its bytes) go part_rows at a time and the rest in one statement, so
// that a few rows never cost the preparing of a statement of a thousand.
class sqlite_bulk final : public bulk_inserter::engine {
public:
    static constexpr int most_batch_rows = 1000;
    static constexpr int part_rows = 100;
    static constexpr qsizetype most_batch_bytes = 16 << 20;

    sqlite_bulk(connection& conn, const QString& table, const QStringList& columns)
        : table_(table), columns_(columns)
    {
        db_ = sqlite_handle(conn.db(), QStringLiteral("bulk insert into ") + table);
        const int width = std::max(1, int(columns.size()));
        const int values = lite::sqlite3_limit(db_, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
        batch_ = std::clamp(values / width, 1, most_batch_rows);
    }
    ~sqlite_bulk() override
    {
        for (const auto& [rows, statement] : statements_)
            lite::sqlite3_finalize(statement);
    }
    void add(const QVariantList& row) override
    {
        const qsizetype width = columns_.size();
        for (qsizetype i = 0; i < width; ++i)
            pending_.push_back(i < row.size() ? take(row[i]) : value{});
        if (++rows_ == batch_ || held_ >= most_batch_bytes)
            flush();
    }
    void finish() override { flush(); }

private:
    // A value as it is bound: NULL, a whole number, a real, or a text or
    // bytes in the batch's buffers.
    struct value {
        enum kind_t : unsigned char { null, whole, real, text, bytes } kind = null;
        qint64 number = 0;
        double fraction = 0;
        const char* data = nullptr;
        int size = 0;
    };

    // Room for `size` bytes that stays where it is until the batch is
    // stepped: the buffers are kept for the next batch, never moved.
    char* room(qsizetype size)
    {
        constexpr qsizetype chunk = 256 * 1024;
        while (chunk_at_ < chunks_.size() && chunks_[chunk_at_].size() - used_ < size) {
            ++chunk_at_;
            used_ = 0;
        }
        if (chunk_at_ == chunks_.size()) {
            chunks_.emplace_back(std::max(chunk, size), Qt::Uninitialized);
            used_ = 0;
        }
        char* at = chunks_[chunk_at_].data() + used_;
        used_ += size;
        held_ += size;
        return at;
    }
    value take(const QVariant& v)
    {
        value out;
        if (!v.isValid() || v.isNull())
            return out;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Bool:
            out.kind = value::whole;
            out.number = v.toLongLong();
            return out;
        case QMetaType::Double:
            out.kind = value::real;
            out.fraction = v.toDouble();
            return out;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            out.kind = value::bytes;
            out.size = int(b.size());
            out.data = room(b.size());
            memcpy(const_cast<char*>(out.data), b.constData(), size_t(b.size()));
            return out;
        }
        case QMetaType::QString:
            return text_of(*static_cast<const QString*>(v.constData()));
        default:
            return text_of(v.toString());
        }
    }
    // The engine's own encoding: a UTF-16 value would be converted again
    // for every index and trigger that reads it. Plain ASCII is copied byte
    // by byte; anything else goes through Qt's encoder.
    value text_of(const QString& s)
    {
        value out;
        out.kind = value::text;
        const qsizetype n = s.size();
        const char16_t* u = reinterpret_cast<const char16_t*>(s.constData());
        if (leading_ascii(s) == n) {
            char* at = room(n);
            for (qsizetype i = 0; i < n; ++i)
                at[i] = char(u[i]);
            out.data = at;
            out.size = int(n);
            return out;
        }
        const QByteArray t = s.toUtf8();
        char* at = room(t.size());
        memcpy(at, t.constData(), size_t(t.size()));
        out.data = at;
        out.size = int(t.size());
        return out;
    }
    sqlite3_stmt* prepare(int rows)
    {
        const QString one = QStringLiteral("(%1)").arg(QStringList(columns_.size(), QStringLiteral("?")).join(u','));
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                   .arg(table_, columns_.join(QStringLiteral(", ")),
                                        QStringList(rows, one).join(u','))
                                   .toUtf8();
        sqlite3_stmt* statement = nullptr;
        if (lite::sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
            const QString error = QString::fromUtf8(lite::sqlite3_errmsg(db_));
            lite::sqlite3_finalize(statement);
            fail(table_, error);
        }
        return statement;
    }
    int bind(sqlite3_stmt* statement, int at, const value& v)
    {
        switch (v.kind) {
        case value::null: return lite::sqlite3_bind_null(statement, at);
        case value::whole: return lite::sqlite3_bind_int64(statement, at, v.number);
        case value::real: return lite::sqlite3_bind_double(statement, at, v.fraction);
        case value::bytes: return lite::sqlite3_bind_blob64(statement, at, v.data, sqlite3_uint64(v.size), SQLITE_STATIC);
        case value::text: return lite::sqlite3_bind_text(statement, at, v.data, v.size, SQLITE_STATIC);
        }
        return SQLITE_MISUSE;
    }
    sqlite3_stmt* statement_of(int rows)
    {
        sqlite3_stmt*& statement = statements_[rows];
        if (!statement)
            statement = prepare(rows);
        return statement;
    }
    // `rows` rows of the batch from row `first` on, by one statement.
    void step(int first, int rows)
    {
        sqlite3_stmt* statement = statement_of(rows);
        // The next use binds every value again before it steps.
        const auto reset = qScopeGuard([&] { lite::sqlite3_reset(statement); });
        const size_t width = size_t(columns_.size());
        const value* values = pending_.data() + size_t(first) * width;
        for (size_t i = 0; i < size_t(rows) * width; ++i)
            if (bind(statement, int(i) + 1, values[i]) != SQLITE_OK)
                fail(table_, QString::fromUtf8(lite::sqlite3_errmsg(db_)));
        if (lite::sqlite3_step(statement) != SQLITE_DONE)
            fail(table_, QString::fromUtf8(lite::sqlite3_errmsg(db_)));
    }
    void flush()
    {
        if (rows_ == 0)
            return;
        const auto done = qScopeGuard([&] {
            pending_.clear();
            rows_ = 0;
            chunk_at_ = 0;
            used_ = 0;
            held_ = 0;
        });
        if (rows_ == batch_) {
            step(0, batch_);
            return;
        }
        int at = 0;
        for (; rows_ - at >= part_rows; at += part_rows)
            step(at, part_rows);
        if (at < rows_)
            step(at, rows_ - at);
    }

    QString table_;
    QStringList columns_;
    sqlite3* db_ = nullptr;
    int batch_ = 1;
    int rows_ = 0;                   // rows in pending_
    std::vector<value> pending_;     // the batch's values, row after row
    std::vector<QByteArray> chunks_; // where its texts and bytes are
    size_t chunk_at_ = 0;
    qsizetype used_ = 0;             // of chunks_[chunk_at_]
    qsizetype held_ = 0;             // bytes of texts and bytes in the batch
    std::map<int, sqlite3_stmt*> statements_;   // prepared, by their count of rows
};

// COPY ... FROM STDIN in the text format: tab between values, \N for NULL,
// backslash escapes for the characters the format reserves, bytes as \x hex.
class postgres_bulk final : public bulk_inserter::engine {
public:
    postgres_bulk(connection& conn, const QString& table, const QStringList& columns) : table_(table)
    {
        pg_ = pg_handle(conn, table);
        const QByteArray sql =
            QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, columns.join(QStringLiteral(", "))).toUtf8();
        PGresult* r = pq::PQexec(pg_, sql.constData());
        const bool ok = pq::PQresultStatus(r) == PGRES_COPY_IN;
        const QString error = QString::fromUtf8(pq::PQerrorMessage(pg_)).trimmed();
        pq::PQclear(r);
        if (!ok)
            fail(table, error);
        open_ = true;
        buffer_.reserve(1 << 20);
    }
    ~postgres_bulk() override
    {
        if (open_) {
            // Abandoned midway (an exception): end the stream with an error so
            // the connection leaves the copy state; the transaction is failed.
            pq::PQputCopyEnd(pg_, "abandoned");
            while (PGresult* r = pq::PQgetResult(pg_))
                pq::PQclear(r);
        }
    }
    void add(const QVariantList& row) override
    {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i)
                buffer_ += '\t';
            append(row[i]);
        }
        buffer_ += '\n';
        if (buffer_.size() >= (1 << 20))
            flush();
    }
    // One row already in the stream's text form, ending with its newline.
    void add_line(const char* line, int size)
    {
        buffer_.append(line, size);
        if (buffer_.size() >= (1 << 20))
            flush();
    }
    void finish() override
    {
        flush();
        open_ = false;
        if (pq::PQputCopyEnd(pg_, nullptr) != 1)
            fail(table_, QString::fromUtf8(pq::PQerrorMessage(pg_)).trimmed());
        QString error;
        while (PGresult* r = pq::PQgetResult(pg_)) {
            if (pq::PQresultStatus(r) != PGRES_COMMAND_OK && error.isEmpty())
                error = QString::fromUtf8(pq::PQresultErrorMessage(r)).trimmed();
            pq::PQclear(r);
        }
        if (!error.isEmpty())
            fail(table_, error);
    }

private:
    void flush()
    {
        if (buffer_.isEmpty())
            return;
        if (pq::PQputCopyData(pg_, buffer_.constData(), int(buffer_.size())) != 1)
            fail(table_, QString::fromUtf8(pq::PQerrorMessage(pg_)).trimmed());
        buffer_.resize(0);
    }
    void append(const QVariant& v)
    {
        if (!v.isValid() || v.isNull()) {
            buffer_ += "\\N";
            return;
        }
        if (v.typeId() == QMetaType::QByteArray) {
            buffer_ += "\\\\x";
            buffer_ += v.toByteArray().toHex();
            return;
        }
        if (v.typeId() == QMetaType::Bool) {
            buffer_ += v.toBool() ? "1" : "0";
            return;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt: {
            char digits[24];
            const auto [end, error] = std::to_chars(digits, digits + sizeof digits, v.toLongLong());
            buffer_.append(digits, qsizetype(end - digits));
            return;
        }
        case QMetaType::QString:
            append_text(*static_cast<const QString*>(v.constData()));
            return;
        default:
            append_text(v.toString());
        }
    }
    // A text in UTF-8 with the characters the format reserves escaped;
    // plain ASCII is written from the text as it stands.
    void append_text(const QString& s)
    {
        const qsizetype n = s.size();
        const char16_t* u = reinterpret_cast<const char16_t*>(s.constData());
        if (leading_ascii(s) == n) {
            escaped(n, [&](qsizetype i) { return char(u[i]); });
            return;
        }
        const QByteArray text = s.toUtf8();
        escaped(text.size(), [&](qsizetype i) { return text[i]; });
    }
    template <typename At>
    void escaped(qsizetype n, const At& at)
    {
        // Each byte takes two at most.
        const qsizetype start = buffer_.size();
        buffer_.resize(start + 2 * n);
        char* out = buffer_.data() + start;
        for (qsizetype i = 0; i < n; ++i) {
            const char c = at(i);
            switch (c) {
            case '\\': *out++ = '\\'; *out++ = '\\'; break;
            case '\t': *out++ = '\\'; *out++ = 't'; break;
            case '\n': *out++ = '\\'; *out++ = 'n'; break;
            case '\r': *out++ = '\\'; *out++ = 'r'; break;
            default: *out++ = c;
            }
        }
        buffer_.resize(out - buffer_.constData());
    }

    QString table_;
    PGconn* pg_ = nullptr;
    QByteArray buffer_;
    bool open_ = false;
};

} // namespace

bulk_inserter::bulk_inserter(connection& conn, const QString& table, const QStringList& columns)
    : pages_(std::make_unique<bulk_cache>(conn))
{
    if (conn.engine() == engine_kind::sqlite)
        impl_ = std::make_unique<sqlite_bulk>(conn, table, columns);
    else
        impl_ = std::make_unique<postgres_bulk>(conn, table, columns);
}

bulk_inserter::~bulk_inserter() = default;

void bulk_inserter::add(const QVariantList& row)
{
    impl_->add(row);
}

void bulk_inserter::finish()
{
    impl_->finish();
}

namespace {

const QString source_schema = QStringLiteral("copy_source");

// `select` with each `?` outside a quoted text replaced by its value as a
// literal: numbers as numbers, texts escaped by the server's library.
QByteArray with_literals(PGconn* pg, const QString& select, const QVariantList& params, const QString& what)
{
    QByteArray out;
    qsizetype next = 0;
    bool quoted = false;
    for (QChar c : select) {
        if (c == u'\'')
            quoted = !quoted;
        if (c != u'?' || quoted) {
            out += QString(c).toUtf8();
            continue;
        }
        if (next >= params.size())
            fail(what, QStringLiteral("a value is missing"));
        const QVariant& v = params.at(next++);
        switch (v.typeId()) {
        case QMetaType::Int: case QMetaType::Short: case QMetaType::LongLong: case QMetaType::UInt:
        case QMetaType::ULongLong: case QMetaType::UShort:
            out += QByteArray::number(v.toLongLong());
            break;
        default: {
            if (v.isNull()) {
                out += "NULL";
                break;
            }
            const QByteArray text = v.toString().toUtf8();
            char* literal = pq::PQescapeLiteral(pg, text.constData(), size_t(text.size()));
            if (!literal)
                fail(what, QString::fromUtf8(pq::PQerrorMessage(pg)).trimmed());
            out += literal;
            pq::PQfreemem(literal);
        }
        }
    }
    if (next != params.size())
        fail(what, QStringLiteral("a value is left over"));
    return out;
}

} // namespace

qint64 stream_rows(connection& source, const QString& select, const QVariantList& params, connection& target,
                   const QString& table, const QStringList& columns)
{
    if (source.engine() != engine_kind::postgres || target.engine() != engine_kind::postgres || &source == &target)
        return -1;
    PGconn* from = pg_handle(source, table);
    postgres_bulk into(target, table, columns);
    const QByteArray out = "COPY (" + with_literals(from, select, params, table) + ") TO STDOUT";
    PGresult* r = pq::PQexec(from, out.constData());
    const bool ok = pq::PQresultStatus(r) == PGRES_COPY_OUT;
    const QString error = QString::fromUtf8(pq::PQerrorMessage(from)).trimmed();
    pq::PQclear(r);
    if (!ok)
        fail(table, error);
    qint64 rows = 0;
    for (;;) {
        char* line = nullptr;
        const int size = pq::PQgetCopyData(from, &line, 0);
        if (size < 0)
            break;
        into.add_line(line, size);
        pq::PQfreemem(line);
        ++rows;
    }
    QString read_error;
    while (PGresult* done = pq::PQgetResult(from)) {
        if (pq::PQresultStatus(done) != PGRES_COMMAND_OK && read_error.isEmpty())
            read_error = QString::fromUtf8(pq::PQresultErrorMessage(done)).trimmed();
        pq::PQclear(done);
    }
    if (!read_error.isEmpty())
        fail(table, read_error);
    into.finish();
    return rows;
}

attached_source::attached_source(connection& conn, connection& source) : conn_(conn)
{
    if (conn.engine() != engine_kind::sqlite || source.engine() != engine_kind::sqlite || &conn == &source
        || conn.transaction_depth() > 0)
        return;
    conn.exec(QStringLiteral("ATTACH DATABASE ? AS ") + source_schema, {source.params().database});
    attached_ = true;
}

attached_source::~attached_source()
{
    if (attached_)
        conn_.db().exec(QStringLiteral("DETACH DATABASE ") + source_schema);
}

QString attached_source::table(const QString& table) const
{
    return source_schema + QLatin1Char('.') + table;
}

source_change exec_on_source(connection& source, connection& target, const attached_source& attached,
                             const std::function<QString(const std::function<QString(const QString&)>& table)>& statement_of,
                             const QVariantList& params)
{
    const bool same = &source == &target;
    if (same || attached.attached())
        return {target.exec(statement_of([&](const QString& table) { return same ? table : attached.table(table); }),
                            params)
                    .numRowsAffected(),
                false};
    return {source.exec(statement_of([](const QString& table) { return table; }), params).numRowsAffected(), true};
}

qint64 copy_rows(connection& source, connection& target, const attached_source& attached, const QString& into,
                 const QStringList& columns, const QVariantList& params,
                 const std::function<QString(const std::function<QString(const QString&)>& table)>& select_of)
{
    const QString list = columns.join(QStringLiteral(", "));
    if (&source == &target || attached.attached()) {
        const bool same = &source == &target;
        const QString select = select_of([&](const QString& table) { return same ? table : attached.table(table); });
        return target.exec(QStringLiteral("INSERT INTO %1 (%2) ").arg(into, list) + select, params).numRowsAffected();
    }
    const QString select = select_of([](const QString& table) { return table; });
    if (const qint64 streamed = stream_rows(source, select, params, target, into, columns); streamed >= 0)
        return streamed;
    QSqlQuery read(source.db());
    read.setForwardOnly(true);
    read.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!read.prepare(select))
        connection::fail(read.lastError(), select);
    for (const QVariant& p : params)
        read.addBindValue(p);
    if (!read.exec())
        connection::fail(read.lastError(), select);
    bulk_inserter insert(target, into, columns);
    qint64 rows = 0;
    QVariantList row(columns.size());
    while (read.next()) {
        for (qsizetype i = 0; i < columns.size(); ++i)
            row[i] = read.value(int(i));
        insert.add(row);
        ++rows;
    }
    if (read.lastError().isValid())
        connection::fail(read.lastError(), select);
    insert.finish();
    return rows;
}

bulk_cache::bulk_cache(connection& conn) : conn_(conn)
{
    if (conn.engine() != engine_kind::sqlite)
        return;
    try {
        const QVariant size = conn.scalar(QStringLiteral("PRAGMA cache_size"));
        // A negative size counts KiB.
        conn.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(qint64(bulk_cache_mb) * 1024));
        before_ = size;
    } catch (const db_error&) {
        // A smaller cache is only slower.
    }
}

bulk_cache::~bulk_cache()
{
    if (!before_.isValid())
        return;
    try {
        conn_.exec(QStringLiteral("PRAGMA cache_size = %1").arg(before_.toLongLong()));
    } catch (const db_error&) {
    }
}

namespace {

// The clearings under way: one thread of their own, so that they follow
// each other and never hold more than one extra connection; the tables
// they are for, so that an update of a table can wait for its own.
struct background_upkeep {
    background_upkeep()
    {
        pool.setMaxThreadCount(1);
        // The program's end waits for what is under way (the pool's own
        // end does too, where there is no application object).
        if (QCoreApplication::instance())
            qAddPostRoutine(&await_background_upkeep);
    }
    std::mutex mutex;
    std::condition_variable ended;
    std::map<QString, int> pending;   // jobs not yet ended, by database and table
    QThreadPool pool;
};

background_upkeep& upkeep()
{
    static background_upkeep u;
    return u;
}

QString upkeep_key(const connection_params& where, const QString& table)
{
    return QStringLiteral("%1:%2/%3|%4").arg(where.host).arg(where.port).arg(where.database, table.toLower());
}

} // namespace

void clear_old_row_versions(connection& conn, const QString& table)
{
    // Inside the caller's transaction the vacuum could neither run here nor,
    // on another connection, pass a lock that transaction may hold on the
    // table: the server's own rounds clear the rows then.
    if (conn.engine() != engine_kind::postgres || conn.transaction_depth() > 0)
        return;
    background_upkeep& u = upkeep();
    const connection_params where = conn.params();
    const QString key = upkeep_key(where, table);
    {
        const std::lock_guard<std::mutex> hold(u.mutex);
        ++u.pending[key];
    }
    u.pool.start([where, table, key] {
        try {
            const std::unique_ptr<connection> own = connection::open(where);
            own->db().exec(QStringLiteral("VACUUM ") + table);
        } catch (const std::exception&) {
            // Left to the server's own rounds.
        }
        background_upkeep& done = upkeep();
        const std::lock_guard<std::mutex> hold(done.mutex);
        if (--done.pending[key] <= 0)
            done.pending.erase(key);
        done.ended.notify_all();
    });
}

void await_old_row_versions_cleared(const connection& conn, const QString& table)
{
    if (conn.engine() != engine_kind::postgres)
        return;
    background_upkeep& u = upkeep();
    const QString key = upkeep_key(conn.params(), table);
    std::unique_lock<std::mutex> hold(u.mutex);
    u.ended.wait(hold, [&] { return u.pending.find(key) == u.pending.end(); });
}

void await_background_upkeep()
{
    upkeep().pool.waitForDone();
}

} // namespace kavon
