#include "database/dialect_extra_bulk.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <libpq-fe.h>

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

class sqlite_bulk final : public bulk_inserter::engine {
public:
    sqlite_bulk(connection& conn, const QString& table, const QStringList& columns)
        : table_(table), statement_(conn.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                     .arg(table, columns.join(QStringLiteral(", ")),
                                                          QStringList(columns.size(), QStringLiteral("?"))
                                                              .join(QStringLiteral(", ")))))
    {
    }
    void add(const QVariantList& row) override { statement_.exec(row); }
    void finish() override {}

private:
    QString table_;
    statement statement_;
};

// COPY ... FROM STDIN in the text format: tab between values, \N for NULL,
// backslash escapes for the characters the format reserves, bytes as \x hex.
class postgres_bulk final : public bulk_inserter::engine {
public:
    postgres_bulk(connection& conn, const QString& table, const QStringList& columns) : table_(table)
    {
        const QVariant handle = conn.db().driver()->handle();
        if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
            fail(table, QStringLiteral("unexpected PostgreSQL driver handle"));
        pg_ = *static_cast<PGconn* const*>(handle.constData());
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

} // namespace kavon
