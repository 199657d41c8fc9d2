#include "database/dialect_extra_bulk.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <libpq-fe.h>
#include <sqlite3.h>

#include "database/connection.h"
#include "database/db_error.h"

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

PGconn* pg_handle(connection& conn, const QString& what)
{
    const QVariant handle = conn.db().driver()->handle();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        fail(what, QStringLiteral("unexpected PostgreSQL driver handle"));
    return *static_cast<PGconn* const*>(handle.constData());
}

// One statement prepared on the engine itself, bound and stepped per row:
// no driver layer between the values and the engine.
class sqlite_bulk final : public bulk_inserter::engine {
public:
    sqlite_bulk(connection& conn, const QString& table, const QStringList& columns) : table_(table)
    {
        const QVariant handle = conn.db().driver()->handle();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            fail(table, QStringLiteral("unexpected SQLite driver handle"));
        db_ = *static_cast<sqlite3* const*>(handle.constData());
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table, columns.join(QStringLiteral(", ")),
                                        QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")))
                                   .toUtf8();
        if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &statement_, nullptr) != SQLITE_OK)
            fail(table, QString::fromUtf8(sqlite3_errmsg(db_)));
    }
    ~sqlite_bulk() override { sqlite3_finalize(statement_); }
    void add(const QVariantList& row) override
    {
        sqlite3_reset(statement_);
        for (int i = 0; i < int(row.size()); ++i) {
            const QVariant& v = row[i];
            int rc;
            if (!v.isValid() || v.isNull()) {
                rc = sqlite3_bind_null(statement_, i + 1);
            } else {
                switch (v.typeId()) {
                case QMetaType::Int:
                case QMetaType::LongLong:
                case QMetaType::UInt:
                case QMetaType::Bool:
                    rc = sqlite3_bind_int64(statement_, i + 1, v.toLongLong());
                    break;
                case QMetaType::Double:
                    rc = sqlite3_bind_double(statement_, i + 1, v.toDouble());
                    break;
                case QMetaType::QByteArray: {
                    const QByteArray b = v.toByteArray();
                    rc = sqlite3_bind_blob64(statement_, i + 1, b.constData(), sqlite3_uint64(b.size()),
                                             SQLITE_TRANSIENT);
                    break;
                }
                default: {
                    const QString t = v.toString();
                    rc = sqlite3_bind_text16(statement_, i + 1, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
                }
                }
            }
            if (rc != SQLITE_OK)
                fail(table_, QString::fromUtf8(sqlite3_errmsg(db_)));
        }
        if (sqlite3_step(statement_) != SQLITE_DONE)
            fail(table_, QString::fromUtf8(sqlite3_errmsg(db_)));
    }
    void finish() override {}

private:
    QString table_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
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
        PGresult* r = PQexec(pg_, sql.constData());
        const bool ok = PQresultStatus(r) == PGRES_COPY_IN;
        const QString error = QString::fromUtf8(PQerrorMessage(pg_)).trimmed();
        PQclear(r);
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
            PQputCopyEnd(pg_, "abandoned");
            while (PGresult* r = PQgetResult(pg_))
                PQclear(r);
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
        if (PQputCopyEnd(pg_, nullptr) != 1)
            fail(table_, QString::fromUtf8(PQerrorMessage(pg_)).trimmed());
        QString error;
        while (PGresult* r = PQgetResult(pg_)) {
            if (PQresultStatus(r) != PGRES_COMMAND_OK && error.isEmpty())
                error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
            PQclear(r);
        }
        if (!error.isEmpty())
            fail(table_, error);
    }

private:
    void flush()
    {
        if (buffer_.isEmpty())
            return;
        if (PQputCopyData(pg_, buffer_.constData(), int(buffer_.size())) != 1)
            fail(table_, QString::fromUtf8(PQerrorMessage(pg_)).trimmed());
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
        const QByteArray text = v.toString().toUtf8();
        for (char c : text) {
            switch (c) {
            case '\\': buffer_ += "\\\\"; break;
            case '\t': buffer_ += "\\t"; break;
            case '\n': buffer_ += "\\n"; break;
            case '\r': buffer_ += "\\r"; break;
            default: buffer_ += c;
            }
        }
    }

    QString table_;
    PGconn* pg_ = nullptr;
    QByteArray buffer_;
    bool open_ = false;
};

} // namespace

bulk_inserter::bulk_inserter(connection& conn, const QString& table, const QStringList& columns)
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
            char* literal = PQescapeLiteral(pg, text.constData(), size_t(text.size()));
            if (!literal)
                fail(what, QString::fromUtf8(PQerrorMessage(pg)).trimmed());
            out += literal;
            PQfreemem(literal);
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
    PGresult* r = PQexec(from, out.constData());
    const bool ok = PQresultStatus(r) == PGRES_COPY_OUT;
    const QString error = QString::fromUtf8(PQerrorMessage(from)).trimmed();
    PQclear(r);
    if (!ok)
        fail(table, error);
    qint64 rows = 0;
    for (;;) {
        char* line = nullptr;
        const int size = PQgetCopyData(from, &line, 0);
        if (size < 0)
            break;
        into.add_line(line, size);
        PQfreemem(line);
        ++rows;
    }
    QString read_error;
    while (PGresult* done = PQgetResult(from)) {
        if (PQresultStatus(done) != PGRES_COMMAND_OK && read_error.isEmpty())
            read_error = QString::fromUtf8(PQresultErrorMessage(done)).trimmed();
        PQclear(done);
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

} // namespace kavon
