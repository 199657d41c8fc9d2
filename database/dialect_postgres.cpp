#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QSet>

#include <QScopeGuard>
#include <algorithm>
#include <functional>
#include "database/libpq_calls.h"
#include <string_view>
#include <vector>

#include "database/connection.h"
#include "database/dialect.h"

namespace kavon {

namespace {

// libpq's result, cleared when the last holder lets it go.
using pg_result = std::shared_ptr<PGresult>;
pg_result held(PGresult* result) { return pg_result(result, [](PGresult* r) { pq::PQclear(r); }); }

// The rows of a statement sent unprepared, as the server sends them one by
// one: the row read last is held, the rest still travel until read or let
// go. Once ended nothing of the link is touched again.
struct unprepared_rows {
    PGconn* link = nullptr;
    bool travelling = false;   // results of the statement still on the link
    pg_result shape;           // a result of the statement: its columns
    pg_result next_row;        // a row come with the first answer, not read yet
    pg_result row;             // the row read last
    QString command_rows;      // rows a command changed
    QSqlError error;           // a failure that came after the first row

    void end()
    {
        if (!travelling)
            return;
        travelling = false;
        while (PGresult* rest = pq::PQgetResult(link)) {
            const ExecStatusType status = pq::PQresultStatus(rest);
            pq::PQclear(rest);
            // A copy under way is no result of this statement's.
            if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH)
                break;
        }
    }
    ~unprepared_rows() { end(); }

    // The next row; false at the end or on a failure (in `error`).
    bool advance()
    {
        if (next_row) {
            row = std::move(next_row);
            next_row.reset();
            return true;
        }
        if (!travelling)
            return false;
        pg_result r = held(pq::PQgetResult(link));
        if (r && pq::PQresultStatus(r.get()) == PGRES_SINGLE_TUPLE) {
            row = std::move(r);
            return true;
        }
        if (r && pq::PQresultStatus(r.get()) == PGRES_TUPLES_OK)
            command_rows = QString::fromLatin1(pq::PQcmdTuples(r.get()));
        if (!r || pq::PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
            const char* state = r ? pq::PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) : nullptr;
            error = QSqlError(QStringLiteral("unprepared read"),
                              QString::fromUtf8(r ? pq::PQresultErrorMessage(r.get()) : pq::PQerrorMessage(link)).trimmed(),
                              QSqlError::StatementError, state ? QString::fromLatin1(state) : QString());
        }
        end();
        return false;
    }
};

// How the driver gives the server's types, so that a row reads the same
// whether its statement was prepared or not.
QMetaType value_type(Oid type)
{
    switch (type) {
    case 16: return QMetaType(QMetaType::Bool);                                        // bool
    case 20: return QMetaType(QMetaType::LongLong);                                    // int8
    case 21: case 23: case 26: case 24: case 28: case 29: return QMetaType(QMetaType::Int);   // int2, int4, oid ...
    case 700: case 701: case 1700: return QMetaType(QMetaType::Double);                // float4, float8, numeric
    case 1082: return QMetaType(QMetaType::QDate);
    case 1083: case 1266: return QMetaType(QMetaType::QTime);
    case 1114: case 1184: return QMetaType(QMetaType::QDateTime);
    case 17: return QMetaType(QMetaType::QByteArray);                                  // bytea
    default: return QMetaType(QMetaType::QString);
    }
}

class unprepared_result final : public QSqlResult {
public:
    unprepared_result(const QSqlDriver* driver, std::shared_ptr<unprepared_rows> rows, const QString& sql)
        : QSqlResult(driver), rows_(std::move(rows))
    {
        setQuery(sql);
        setForwardOnly(true);
        setSelect(pq::PQnfields(rows_->shape.get()) > 0);
        setActive(true);
        setAt(QSql::BeforeFirstRow);
    }
protected:
    QVariant data(int i) override
    {
        PGresult* r = rows_->row.get();
        if (!r || i < 0 || i >= pq::PQnfields(r))
            return {};
        const QMetaType type = value_type(pq::PQftype(r, i));
        if (pq::PQgetisnull(r, 0, i))
            return QVariant(type);
        const char* value = pq::PQgetvalue(r, 0, i);
        const QByteArray text = QByteArray::fromRawData(value, pq::PQgetlength(r, 0, i));
        switch (type.id()) {
        case QMetaType::Bool: return QVariant(value[0] == 't');
        case QMetaType::LongLong:
            // As the driver gives them: unsigned when not negative.
            return text.startsWith('-') ? QVariant(text.toLongLong()) : QVariant(text.toULongLong());
        case QMetaType::Int: return QVariant(text.toInt());
        case QMetaType::Double: {
            if (pq::PQftype(r, i) == 1700 && numericalPrecisionPolicy() == QSql::HighPrecision)
                return QVariant(QString::fromLatin1(text));
            bool ok = false;
            const double number = text.toDouble(&ok);
            if (!ok) {
                if (text == "NaN")
                    return QVariant(qQNaN());
                if (text == "Infinity" || text == "-Infinity")
                    return QVariant(text.startsWith('-') ? -qInf() : qInf());
                return QVariant(QMetaType(QMetaType::Double));
            }
            switch (numericalPrecisionPolicy()) {
            case QSql::LowPrecisionInt32: return QVariant(int(number));
            case QSql::LowPrecisionInt64: return QVariant(qint64(number));
            default: return QVariant(number);
            }
        }
        case QMetaType::QDate: return QVariant(QDate::fromString(QString::fromLatin1(text), Qt::ISODate));
        case QMetaType::QTime: return QVariant(QTime::fromString(QString::fromLatin1(text), Qt::ISODate));
        case QMetaType::QDateTime: {
            QString stamp = QString::fromLatin1(text);
            if (stamp.size() < 10)
                return QVariant(QDateTime());
            const QChar sign = stamp.at(stamp.size() - 3);
            if (sign == u'-' || sign == u'+')
                stamp += QLatin1String(":00");
            return QVariant(QDateTime::fromString(stamp, Qt::ISODate).toLocalTime());
        }
        case QMetaType::QByteArray: {
            size_t length = 0;
            unsigned char* bytes = pq::PQunescapeBytea(reinterpret_cast<const unsigned char*>(value), &length);
            const QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(length));
            pq::PQfreemem(bytes);
            return QVariant(out);
        }
        default: return QVariant(QString::fromUtf8(text));
        }
    }
    bool isNull(int i) override
    {
        PGresult* r = rows_->row.get();
        return !r || i < 0 || i >= pq::PQnfields(r) || pq::PQgetisnull(r, 0, i);
    }
    bool reset(const QString&) override { return false; }
    bool fetch(int i) override { return i == at() + 1 && fetchNext(); }
    bool fetchFirst() override { return at() == QSql::BeforeFirstRow && fetchNext(); }
    bool fetchLast() override { return false; }
    bool fetchNext() override
    {
        if (at() == QSql::AfterLastRow)
            return false;
        if (!rows_->advance()) {
            if (rows_->error.isValid())
                setLastError(rows_->error);
            setAt(QSql::AfterLastRow);
            return false;
        }
        setAt(at() == QSql::BeforeFirstRow ? 0 : at() + 1);
        return true;
    }
    int size() override { return -1; }
    int numRowsAffected() override { return rows_->command_rows.toInt(); }
    QSqlRecord record() const override
    {
        QSqlRecord fields;
        PGresult* r = rows_->row ? rows_->row.get() : rows_->shape.get();
        for (int i = 0; r && i < pq::PQnfields(r); ++i)
            fields.append(QSqlField(QString::fromUtf8(pq::PQfname(r, i)), value_type(pq::PQftype(r, i))));
        return fields;
    }
    QVariant lastInsertId() const override { return {}; }
    void detachFromResultSet() override { rows_->end(); }

private:
    std::shared_ptr<unprepared_rows> rows_;
};

class postgres_dialect final : public dialect {
public:
    engine_kind engine() const override { return engine_kind::postgres; }

    QString driver_name() const override { return QStringLiteral("QPSQL"); }
    bool login_refused(const QString& engine_text) const override
    {
        // libpq's own words (its messages are not translated on a server
        // that keeps the C locale).
        static const QRegularExpression refused(
            QStringLiteral("role \".*\" does not exist|password authentication failed|no password supplied|"
                           "authentication failed for user|no pg_hba\\.conf entry"));
        return refused.match(engine_text).hasMatch();
    }

    void configure(QSqlDatabase& db, const connection_params& params) const override
    {
        db.setDatabaseName(params.database);
        db.setHostName(params.host);
        db.setPort(params.port);
        db.setUserName(params.user);
        db.setPassword(params.password);
        QStringList options;
        if (params.timeout_seconds > 0)
            options << QStringLiteral("connect_timeout=%1").arg(std::min(params.timeout_seconds, max_timeout_seconds));
        options << QStringLiteral("client_encoding=UTF8");
        db.setConnectOptions(options.join(u';'));
    }

    // A screen's statements are short: compiling one to machine code (the
    // server does so for any statement it weighs as costly, at each run of
    // a kept one) takes longer than the statement itself, and a first page
    // read along an index with a row-tested range is weighed so.
    // A walk over the rows an index found (a bitmap scan: the rows a change
    // of code rewrites, the documents a final check reads) asks the disk
    // for the next pages while it reads this one: pages not in memory come
    // several at a time rather than one after the other, about ten times
    // faster on the disks the server runs on; pages in memory cost nothing
    // more.
    QStringList session_sql() const override
    {
        return {QStringLiteral("SET client_min_messages TO warning"), QStringLiteral("SET jit TO off"),
                QStringLiteral("SET effective_io_concurrency TO 32")};
    }

    void set_up_session(connection& conn) const override
    {
        for (const QString& statement : session_sql())
            conn.exec(statement);
    }

    // The server's autovacuum keeps statistics as rows change, and marks
    // the pages whose rows every reader sees; after bulk work both are
    // done at once rather than at its next round. Until a page is so
    // marked an index holding every column a statement reads still sends
    // it to the table for each row: a centre's asset cards, a tenth of
    // the table's rows spread over all its pages, cost a read of the whole
    // table rather than of their stretch of the index. The marking pass
    // runs outside a transaction only (the server refuses it inside one),
    // and before the statistics, apart from them: each table's statistics
    // are a commit of their own, and on a server that commits without
    // waiting for the disk (synchronous_commit off) a commit not yet there
    // keeps the marks off the rows committed just before it.
    static void settle(connection& conn, const QString& names)
    {
        if (conn.transaction_depth() == 0) {
            try {
                conn.exec(QStringLiteral("VACUUM") + names);
            } catch (const db_error&) {
            }
        }
        try {
            conn.exec(QStringLiteral("ANALYZE") + names);
        } catch (const db_error&) {
        }
    }

    void refresh_statistics(connection& conn) const override { settle(conn, QString()); }

    void refresh_table_statistics(connection& conn, const QStringList& tables) const override
    {
        if (!tables.isEmpty())
            settle(conn, u' ' + tables.join(QStringLiteral(", ")));
    }

    void closing_statistics(QSqlDatabase&) const override {}

    QString begin_sql() const override { return QStringLiteral("BEGIN"); }

    // One fixed key for every year database of a server: advisory locks are
    // per database, so the key never collides across years.
    static QString layout_key() { return QStringLiteral("kavon.layout"); }

    bool lock_layout(connection& conn) const override
    {
        // A session-level lock: it keeps every other client out for the
        // whole build, across the build's many transactions.
        conn.exec(QStringLiteral("SELECT pg_advisory_lock(hashtext(?))"), {layout_key()});
        return true;
    }

    void unlock_layout(connection& conn) const override
    {
        conn.exec(QStringLiteral("SELECT pg_advisory_unlock(hashtext(?))"), {layout_key()});
    }

    bool alters_by_rebuilding() const override { return false; }
    bool statements_travel() const override { return true; }

    static connection_params maintenance(const connection_params& params)
    {
        connection_params p = params;
        p.database = QStringLiteral("postgres");
        return p;
    }

    bool database_exists(const connection_params& params) const override
    {
        auto conn = connection::open(maintenance(params));
        return conn->scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {params.database}).isValid();
    }

    void create_database(const connection_params& params) const override
    {
        {
            auto admin = connection::open(maintenance(params));
            admin->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'")
                            .arg(params.database));
        }
        auto conn = connection::open(params);
        prepare_database(*conn);
    }

    void drop_database(const connection_params& params) const override
    {
        auto admin = connection::open(maintenance(params));
        admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(params.database));
    }

    QStringList database_names(const connection_params& params) const override
    {
        QStringList out;
        auto conn = connection::open(maintenance(params));
        QSqlQuery q = conn->exec(QStringLiteral("SELECT datname FROM pg_database ORDER BY datname"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    connection_params sibling_database(const connection_params& current, const QString& name) const override
    {
        connection_params p = current;
        p.database = name;
        return p;
    }

    QString sql_type(const column_type& t) const override
    {
        using b = column_type::base;
        switch (t.kind) {
        case b::bit:
        case b::tinyint:
        case b::smallint: return QStringLiteral("smallint");
        case b::int_: return QStringLiteral("integer");
        case b::bigint: return QStringLiteral("bigint");
        case b::numeric: return QStringLiteral("numeric(%1,%2)").arg(t.width).arg(t.scale);
        case b::money: return QStringLiteral("numeric(19,4)");
        case b::real: return QStringLiteral("real");
        case b::float_: return QStringLiteral("double precision");
        // char(n) is not blank-padded here: text is stored as typed on both engines.
        case b::char_:
        case b::varchar:
        case b::nvarchar: return QStringLiteral("varchar(%1)").arg(t.width);
        case b::text: return QStringLiteral("text");
        case b::image: return QStringLiteral("bytea");
        case b::datetime: return QStringLiteral("timestamp");
        }
        return {};
    }

    // pg_trgm reads as letters only what the database's character type
    // calls letters, and a year database has the C type: Persian text would
    // give it no trigrams at all. The index therefore holds each text with
    // its Persian letters and digits spelled by ASCII look-alikes, one
    // character for one (so `_` still stands for one character); letters
    // that share a stand-in only make the index find a few rows more, which
    // the plain condition drops.
    static const QString& search_key_map()
    {
        static const QString map = [] {
            const char32_t pairs[][2] = {
                {U'ا', 'a'}, {U'آ', 'a'}, {U'أ', 'a'}, {U'إ', 'a'}, {U'ء', 'a'}, {U'ب', 'b'}, {U'چ', 'c'},
                {U'د', 'd'}, {U'ذ', 'z'}, {U'ع', 'e'}, {U'ف', 'f'}, {U'گ', 'g'}, {U'غ', 'g'}, {U'ه', 'h'},
                {U'ة', 'h'}, {U'ح', 'i'}, {U'ج', 'j'}, {U'ژ', 'j'}, {U'ک', 'k'}, {U'ك', 'k'}, {U'ل', 'l'},
                {U'م', 'm'}, {U'ن', 'n'}, {U'ص', 'o'}, {U'پ', 'p'}, {U'ق', 'q'}, {U'ر', 'r'}, {U'س', 's'},
                {U'ت', 't'}, {U'ط', 't'}, {U'ث', 'u'}, {U'و', 'v'}, {U'ؤ', 'v'}, {U'ش', 'w'}, {U'خ', 'x'},
                {U'ی', 'y'}, {U'ي', 'y'}, {U'ى', 'y'}, {U'ئ', 'y'}, {U'ز', 'z'}, {U'ض', 'z'}, {U'ظ', 'z'},
                {U'۰', '0'}, {U'۱', '1'}, {U'۲', '2'}, {U'۳', '3'}, {U'۴', '4'}, {U'۵', '5'}, {U'۶', '6'},
                {U'۷', '7'}, {U'۸', '8'}, {U'۹', '9'}, {U'٠', '0'}, {U'١', '1'}, {U'٢', '2'}, {U'٣', '3'},
                {U'٤', '4'}, {U'٥', '5'}, {U'٦', '6'}, {U'٧', '7'}, {U'٨', '8'}, {U'٩', '9'}};
            QString from, to;
            for (const auto& p : pairs) {
                from += QString::fromUcs4(&p[0], 1);
                to += QChar(char16_t(p[1]));
            }
            return QStringLiteral("'%1', '%2'").arg(from, to);
        }();
        return map;
    }

    // The indexed form of a text: lower-case (as ILIKE compares) with the
    // stand-ins above.
    static QString search_key(const QString& expression)
    {
        return QStringLiteral("translate(lower(%1), %2)").arg(expression, search_key_map());
    }

    // A row whose indexed column changes gets a new entry in every index of
    // its table. For the indexes whose own columns the UPDATE leaves alone,
    // the server takes each such entry for a mere new version and, whenever
    // it meets a full index page, first looks through the table for old
    // versions it could clear away. In a rewrite of many rows those old
    // versions are this transaction's own and cannot be cleared, so every
    // look is wasted: a quarter of the time of a code change over a large
    // ledger. Naming those columns in the SET (to their own values) says the
    // entries are not mere versions; values, rows and results stay the same.
    QString mass_rewrite_terms(const table_def& table, const QStringList& changed) const override
    {
        QStringList seen;
        for (const QString& column : changed)
            seen << column.toLower();
        QString terms;
        for (const index_def& index : table.indexes) {
            if (index.contains)
                continue;
            for (const QString& column : index.columns) {
                if (seen.contains(column.toLower()) || !table.column(column))
                    continue;
                seen << column.toLower();
                terms += QStringLiteral(", %1 = %1").arg(column);
            }
        }
        return terms;
    }

    QStringList contains_index_sql(const QString& table, const index_def& index) const override
    {
        QStringList keys;
        for (const QString& c : index.columns)
            keys << QStringLiteral("(%1) gin_trgm_ops").arg(search_key(c));
        const QString name = index_name(table, index.name);
        // Without the extension the index is left out (the searches stay
        // right, only slower); prepare_database has said why.
        return {QStringLiteral("DO $$ BEGIN IF EXISTS (SELECT 1 FROM pg_extension WHERE extname = 'pg_trgm') THEN "
                               "DROP INDEX IF EXISTS %1; CREATE INDEX %1 ON %2 USING gin (%3); END IF; END $$")
                    .arg(name, table, keys.join(QStringLiteral(", ")))};
    }

    QStringList drop_contains_index_sql(const QString& table, const index_def& index) const override
    {
        return {QStringLiteral("DROP INDEX IF EXISTS %1").arg(index_name(table, index.name))};
    }

    QStringList add_column_sql(const table_def& table, const column_def& column) const override
    {
        if (column.not_null && !column.has_default) {
            // Existing rows need a value before NOT NULL can hold.
            column_def c = column;
            c.has_default = true;
            c.default_sql = c.type.is_text() ? QStringLiteral("''") : QStringLiteral("0");
            return {QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table.name, column_sql(c)),
                    QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP DEFAULT").arg(table.name, c.name)};
        }
        return {QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table.name, column_sql(column))};
    }

    QStringList alter_column_sql(const table_def& table, const column_def& c,
                                 const catalogue_table& current) const override
    {
        const QString type = sql_type(c.type);
        const catalogue_column* have = current.column(c.name);
        const bool retype = !have || have->type.compare(type, Qt::CaseInsensitive) != 0;
        QStringList out;
        // The old default may not convert to the new type ('' to a number):
        // it goes before the change and the declared one is set after it.
        out << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP DEFAULT").arg(table.name, c.name);
        if (retype) {
            // A range check of a small code column does not fit another type.
            out << QStringLiteral(
                       "DO $$ DECLARE r record; BEGIN "
                       "FOR r IN SELECT k.conname FROM pg_constraint k JOIN pg_attribute a "
                       "ON a.attrelid = k.conrelid AND a.attnum = ANY (k.conkey) "
                       "WHERE k.conrelid = '%1'::regclass AND k.contype = 'c' AND a.attname = '%2' LOOP "
                       "EXECUTE 'ALTER TABLE %1 DROP CONSTRAINT ' || quote_ident(r.conname); END LOOP; END $$")
                       .arg(table.name.toLower(), c.name.toLower());
            const QString value = have ? convert_value_sql(c.name, have->type, type) : c.name;
            out << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING %4").arg(table.name, c.name, type, value);
            if (c.type.kind == column_type::base::tinyint)
                out << QStringLiteral("ALTER TABLE %1 ADD CHECK (%2 BETWEEN 0 AND 255)").arg(table.name, c.name);
        }
        if (c.has_default)
            out << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT %3").arg(table.name, c.name, default_expression(c.default_sql));
        if (c.not_null) {
            // NULLs take the default before NOT NULL can hold.
            if (c.has_default)
                out << QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL").arg(table.name, c.name, default_expression(c.default_sql));
            out << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET NOT NULL").arg(table.name, c.name);
        } else {
            out << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP NOT NULL").arg(table.name, c.name);
        }
        return out;
    }

    QStringList drop_column_sql(connection&, const QString& table, const QString& column) const override
    {
        return {QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column)};
    }

    QString convert_value_sql(const QString& column, const QString& from_type, const QString& to_type) const override
    {
        const value_kind from = kind_of(from_type);
        const value_kind to = kind_of(to_type);
        if (from == value_kind::text && (to == value_kind::integer || to == value_kind::decimal)) {
            // A text's leading number, 0 when it begins with none; an empty
            // text is 0, not a failed cast.
            return QStringLiteral(
                       "(CASE WHEN %1 IS NULL THEN NULL ELSE COALESCE(substring(btrim(%1) from "
                       "'^-?(?:[0-9]+[.]?[0-9]*|[.][0-9]+)')::numeric, 0) END)::%2")
                .arg(column, to_type);
        }
        if (to == value_kind::text && from != value_kind::text)
            return QStringLiteral("%1::text::%2").arg(column, to_type);
        return QStringLiteral("%1::%2").arg(column, to_type);
    }

    QString row_order_key() const override { return QStringLiteral("ctid"); }

    static QString engine_type(QString t)
    {
        t.replace(QLatin1String("character varying"), QLatin1String("varchar"));
        t.replace(QLatin1String("timestamp without time zone"), QLatin1String("timestamp"));
        if (t.startsWith(QLatin1String("character(")))
            t.replace(0, 9, QStringLiteral("char"));
        return t;
    }

    QString fill_factor_sql(int percent) const override { return QStringLiteral("fillfactor = %1").arg(percent); }
    bool rewrites_every_index() const override { return true; }

    QStringList catalogue_sql() const override
    {
        return {QStringLiteral("SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
                               "       pg_get_expr(d.adbin, 0) "
                               "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                               "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                               "LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
                               "WHERE c.relkind = 'r' AND n.nspname = current_schema() "
                               "ORDER BY c.oid, a.attnum"),
                // The catalogue itself rather than the pg_indexes view, which
                // deparses every index definition.
                QStringLiteral("SELECT t.relname, i.relname FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
                               "JOIN pg_class t ON t.oid = x.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace "
                               "WHERE n.nspname = current_schema()"),
                QStringLiteral("SELECT c.relname, o.option_value FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                               "CROSS JOIN LATERAL pg_options_to_table(c.reloptions) o "
                               "WHERE c.relkind = 'r' AND n.nspname = current_schema() AND o.option_name = 'fillfactor'")};
    }

    catalogue read_catalogue(connection& conn) const override
    {
        catalogue out;
        const QStringList statements = catalogue_sql();
        QSqlQuery q = conn.exec(statements.at(0));
        while (q.next()) {
            catalogue_table& t = out[q.value(0).toString().toLower()];
            if (t.name.isEmpty())
                t.name = q.value(0).toString();
            catalogue_column c;
            c.name = q.value(1).toString();
            c.type = engine_type(q.value(2).toString());
            c.not_null = q.value(3).toBool();
            c.default_sql = q.value(4).isNull() ? QString() : q.value(4).toString();
            t.columns.push_back(std::move(c));
        }
        QSqlQuery idx = conn.exec(statements.at(1));
        while (idx.next())
            add_catalogue_index(out, idx.value(0).toString(), idx.value(1).toString());
        QSqlQuery fill = conn.exec(statements.at(2));
        while (fill.next())
            if (const auto it = out.find(fill.value(0).toString().toLower()); it != out.end())
                it->second.fill_factor = fill.value(1).toInt();
        return out;
    }

    bool table_exists(connection& conn, const QString& table) const override
    {
        return conn.scalar(QStringLiteral("SELECT 1 FROM pg_tables WHERE schemaname = current_schema() AND tablename = lower(?)"),
                           {table}).isValid();
    }

    bool column_exists(connection& conn, const QString& table, const QString& column) const override
    {
        return conn.scalar(QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
                                          "AND table_name = lower(?) AND column_name = lower(?)"),
                           {table, column}).isValid();
    }

    bool index_exists(connection& conn, const QString& table, const QString& index) const override
    {
        return conn.scalar(QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND indexname = ?"),
                           {index_name(table, index)}).isValid();
    }

    QString server_now_sql() const override
    {
        return QStringLiteral("SELECT to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS')");
    }

    bool connection_lost(const QSqlDatabase& db, const QSqlError& error) const override
    {
        if (!db.isOpen() || !db.driver())
            return true;
        // Connection exceptions (class 08) and the server ending the
        // session (57P01 administrator, 57P02 crash, 57P03 not accepting):
        // the link is gone even while libpq has not yet seen it close.
        const QString state = error.nativeErrorCode();
        if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01")
            || state == QLatin1String("57P02") || state == QLatin1String("57P03"))
            return true;
        const QVariant handle = db.driver()->handle();
        // The driver hands out libpq's connection (PGconn, alias pg_conn).
        if (!handle.isValid()
            || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
            return false;
        PGconn* link = *static_cast<PGconn* const*>(handle.constData());
        return !link || pq::PQstatus(link) == CONNECTION_BAD;
    }

    std::function<void()> cancel_hook(QSqlDatabase& db, const std::atomic<bool>&) const override
    {
        if (!db.isOpen() || !db.driver())
            return {};
        const QVariant handle = db.driver()->handle();
        if (!handle.isValid()
            || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
            return {};
        PGconn* link = *static_cast<PGconn* const*>(handle.constData());
        if (!link)
            return {};
        // libpq's cancel object holds what the request needs (the server's
        // address and the session's key) apart from the connection, and
        // sending it is safe from any thread.
        const std::shared_ptr<PGcancel> request(pq::PQgetCancel(link), [](PGcancel* c) { pq::PQfreeCancel(c); });
        if (!request)
            return {};
        return [request] {
            char reason[256];
            pq::PQcancel(request.get(), reason, int(sizeof reason));
        };
    }

    bool deadlock(const QSqlError& error) const override
    {
        return error.nativeErrorCode() == QLatin1String("40P01");
    }

    bool disk_full(const QSqlError& error) const override
    {
        return error.nativeErrorCode() == QLatin1String("53100");
    }

    // numeric_value_out_of_range: a bigint cast or sum past 64 bits.
    bool number_out_of_range(const QSqlError& error) const override
    {
        return error.nativeErrorCode() == QLatin1String("22003");
    }

    // lock_not_available: lock_timeout ran out.
    bool lock_wait_ended(const QSqlError& error) const override
    {
        return error.nativeErrorCode() == QLatin1String("55P03");
    }

    // The server waits for a lock without limit by default: the bound is
    // the transaction's own and ends with it. Both go in one simple query,
    // so a bounded save costs no round trip more than another.
    QString bounded_begin_sql(qint64 milliseconds) const override
    {
        return QStringLiteral("BEGIN; SET LOCAL lock_timeout = %1").arg(std::max<qint64>(milliseconds, 1));
    }

    bool may_keep(const QString& sql) const override
    {
        // A search through a trigram index is planned for its pattern at
        // each run: the plan the server keeps for a statement run again
        // cannot weigh the pattern, and reads and tests every row the
        // index proposes for it before the first rows come.
        static const QString searched = search_key(QStringLiteral("?"));
        return !sql.contains(searched) && !sql.endsWith(planned_each_run_sql());
    }

    // The plan the server keeps for a statement run again is made for no
    // values: it weighs every subject as the average one, and walks a
    // small subject's lines along the dates over the whole period.
    QString planned_each_run_sql() const override { return QStringLiteral(" /* planned for its values */"); }

    bool stale_statement(const QSqlError& error) const override
    {
        // "cached plan must not change result type": a column was added,
        // dropped or retyped, or the table made anew, under a kept
        // statement.
        return error.nativeErrorCode() == QLatin1String("0A000");
    }

    QString client_address(connection& conn) const override
    {
        return conn.scalar(QStringLiteral("SELECT coalesce(host(inet_client_addr()), '')")).toString();
    }

    void lock_scope(connection& conn, const QString& scope) const override
    {
        if (conn.transaction_depth() == 0)
            throw db_error(-5, QStringLiteral("lock"), QStringLiteral("a numbering lock needs an open transaction"));
        conn.exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {scope});
    }

    QString like_sql(const QString& column) const override
    {
        // A backslash escapes by default here: ESCAPE '' takes typed text as
        // it is, as SQLite does.
        // Both sides are read with the Arabic kaf and yeh as the Persian ones.
        return QStringLiteral("%1 ILIKE %2 ESCAPE ''").arg(fold_letters(column), fold_letters(QStringLiteral("?")));
    }

    QString plain_like_sql(const QString& column) const override
    {
        return QStringLiteral("%1 ILIKE %2 ESCAPE '\\'").arg(fold_letters(column), fold_letters(QStringLiteral("?")));
    }

    QString whole_number_sql(const QString& expression) const override
    {
        // The pattern is tested before the cast is reached, so a text that
        // is no number never fails the statement.
        return QStringLiteral("(CASE WHEN btrim(%1) ~ '^[0-9]+$' AND length(ltrim(btrim(%1), '0')) <= 18 "
                              "THEN CAST(btrim(%1) AS bigint) END)")
            .arg(expression);
    }

    // The text with the Arabic kaf and yeh written as the Persian ones.
    static QString fold_letters(const QString& expression)
    {
        return QStringLiteral("translate(%1, '\u0643\u064A\u0649', '\u06A9\u06CC\u06CC')").arg(expression);
    }

    QString indexed_like_sql(const QString&, const index_def&, const QString& column, const QString& pattern,
                             QVariantList& params, bool& lead, int) const override
    {
        // The key holds every character of the text at its place, so a row
        // whose text is like the pattern has a key like the pattern's key;
        // the index answers the second, ILIKE decides. The planner weighs
        // the index by its statistics (lead_table_sql names the table as it
        // is); a statement sorted when led takes the rows it finds.
        lead = true;
        params << pattern << pattern;
        return QStringLiteral("(%1 LIKE %2 ESCAPE '' AND %3)")
            .arg(search_key(column), search_key(QStringLiteral("?")), like_sql(column));
    }

    // The planner weighs the index by its statistics.
    QString lead_table_sql(const QString& table) const override { return table; }

    // A subquery with an OFFSET is never pulled up into a semi-join.
    QString kept_per_row_sql() const override { return QStringLiteral(" OFFSET 0"); }
    QString kept_apart_sql() const override { return QStringLiteral(" OFFSET 0"); }

    // The column inside an expression no index holds. The column itself is
    // weighed by its statistics only while a statement is planned for its
    // values; the plan the server keeps for a statement run again takes a
    // range of parameters for a narrow one, and would walk the column's
    // index over every row the range keeps.
    QString row_tested_sql(const QString& column) const override
    {
        return QStringLiteral("COALESCE(%1, %1)").arg(column);
    }
    // A test of the whole range is never an index condition, and a plan
    // made for the statement's values weighs it by the column's
    // statistics, which the expression above has none of.
    QString row_tested_range_sql(const QString& column, bool from, bool to) const override
    {
        QStringList parts;
        if (from)
            parts << column + QStringLiteral(" >= ?");
        if (to)
            parts << column + QStringLiteral(" <= ?");
        return parts.isEmpty() ? QString() : QStringLiteral("(%1) IS TRUE").arg(parts.join(QStringLiteral(" AND ")));
    }

    // The column's histogram.
    bool weighs_ranges() const override { return true; }

    // The planner takes the rows a range picks as spread evenly along the
    // key: a range of late dates would walk most of the key's index.
    QString narrowed_key_order_sql(const QString& key) const override { return key + QStringLiteral(" + 0"); }

    // The database's collation orders text otherwise than its bytes, so no
    // range of it holds just the texts beginning with another.
    QString begins_sql(const QString& column, const QString& text, QVariantList& params) const override
    {
        params << text;
        return QStringLiteral("starts_with(%1, ?)").arg(column);
    }

    bool has_contains_search(connection& conn) const override
    {
        return conn.scalar(QStringLiteral("SELECT 1 FROM pg_extension WHERE extname = 'pg_trgm'")).isValid();
    }

    // Bytes go as binary parameters: the driver would write them into the
    // statement as escaped text, twice their size, which the server then
    // parses again.
    binary_write write_binary(QSqlDatabase& db, const QString& sql, const QVariantList& params, int& rows,
                              QSqlError& error) const override
    {
        PGconn* link = free_link(db);
        if (!link)
            return binary_write::not_handled;
        PGresult* result = run_bound(link, sql, params);
        if (succeeded(result)) {
            rows = QByteArray(pq::PQcmdTuples(result)).toInt();
            pq::PQclear(result);
            return binary_write::done;
        }
        error = failure(link, result, QStringLiteral("binary write"));
        return binary_write::failed;
    }

    // The whole result comes in one block of the library's, its values
    // read in place: the driver would make a value of each.
    text_read read_texts(QSqlDatabase& db, const QString& sql, const QVariantList& params,
                         const std::function<void(const std::string_view* values, int columns)>& row,
                         QSqlError& error) const override
    {
        PGconn* link = free_link(db);
        if (!link)
            return text_read::not_handled;
        PGresult* result = run_bound(link, sql, params);
        if (!succeeded(result)) {
            error = failure(link, result, QStringLiteral("text read"));
            return text_read::failed;
        }
        const auto cleared = qScopeGuard([result] { pq::PQclear(result); });
        const int rows = pq::PQntuples(result), columns = pq::PQnfields(result);
        std::vector<std::string_view> values(size_t(std::max(columns, 1)));
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c)
                values[size_t(c)] = std::string_view(pq::PQgetvalue(result, r, c), size_t(pq::PQgetlength(result, r, c)));
            row(values.data(), columns);
        }
        return text_read::done;
    }

    bool runs_unprepared() const override { return true; }

    bool first_sight(const QString& sql) const override
    {
        // The texts seen are held by their hashes (two texts of one hash:
        // the second is prepared on its first run, as before), and
        // bounded: past the bound they are let go, and a text then sent
        // again is kept from its next run after.
        if (seen_.size() >= 4000)
            seen_.clear();
        const size_t key = qHash(sql);
        if (seen_.contains(key))
            return false;
        seen_.insert(key);
        return true;
    }
    mutable QSet<size_t> seen_;

    QSqlResult* run_unprepared(QSqlDatabase& db, const QString& sql, const QVariantList& params,
                               QSqlError& error) const override
    {
        PGconn* link = free_link(db);
        if (!link) {
            error = QSqlError(QStringLiteral("unprepared statement"), QStringLiteral("no connection to the server"),
                              QSqlError::ConnectionError);
            return nullptr;
        }
        auto rows = std::make_shared<unprepared_rows>();
        rows->link = link;
        const bound_values bound(params);
        if (!pq::PQsendQueryParams(link, numbered_parameters(sql).toUtf8().constData(), bound.count(), bound.types.data(),
                               bound.values.data(), bound.lengths.data(), bound.formats.data(), 0)) {
            error = failure(link, nullptr, QStringLiteral("unprepared statement"));
            return nullptr;
        }
        rows->travelling = true;
        pq::PQsetSingleRowMode(link);
        pg_result first = held(pq::PQgetResult(link));
        const ExecStatusType status = first ? pq::PQresultStatus(first.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_SINGLE_TUPLE) {
            rows->shape = first;
            rows->next_row = first;
            reading_ = rows;
        } else if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
            rows->shape = first;
            rows->command_rows = QString::fromLatin1(pq::PQcmdTuples(first.get()));
            rows->end();
        } else {
            const char* state = first ? pq::PQresultErrorField(first.get(), PG_DIAG_SQLSTATE) : nullptr;
            error = QSqlError(QStringLiteral("unprepared statement"),
                              QString::fromUtf8(first ? pq::PQresultErrorMessage(first.get()) : pq::PQerrorMessage(link)).trimmed(),
                              QSqlError::StatementError, state ? QString::fromLatin1(state) : QString());
            rows->end();
            return nullptr;
        }
        return new unprepared_result(db.driver(), std::move(rows), sql);
    }

    void end_unprepared() const override
    {
        if (const std::shared_ptr<unprepared_rows> rows = reading_.lock())
            rows->end();
        reading_.reset();
    }

    // The rows of the unprepared statement read now, while they travel.
    mutable std::weak_ptr<unprepared_rows> reading_;

    // The driver's link to the server when it is open, free for a
    // statement of ours; nullptr when there is none.
    PGconn* free_link(QSqlDatabase& db) const
    {
        if (!db.isOpen() || !db.driver())
            return nullptr;
        const QVariant handle = db.driver()->handle();
        if (!handle.isValid()
            || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
            return nullptr;
        PGconn* link = *static_cast<PGconn* const*>(handle.constData());
        if (!link || pq::PQstatus(link) != CONNECTION_OK)
            return nullptr;
        // A statement of ours still under way is let go, and so is the
        // rest of one of the driver's (a forward-only read not yet read to
        // its end, as the driver lets it go before it sends another).
        end_unprepared();
        if (pq::PQtransactionStatus(link) == PQTRANS_ACTIVE)
            while (PGresult* rest = pq::PQgetResult(link)) {
                const ExecStatusType status = pq::PQresultStatus(rest);
                pq::PQclear(rest);
                if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH)
                    return nullptr;
            }
        return link;
    }

    // `?` values bound as texts (bytes as binary), their types left to the
    // server as a prepared statement leaves them.
    struct bound_values {
        std::vector<QByteArray> held;
        std::vector<const char*> values;
        std::vector<int> lengths, formats;
        std::vector<Oid> types;
        explicit bound_values(const QVariantList& params)
        {
            constexpr Oid bytea_type = 17;
            const size_t n = size_t(params.size());
            held.resize(n);
            values.assign(n, nullptr);
            lengths.assign(n, 0);
            formats.assign(n, 0);
            types.assign(n, 0);
            for (size_t i = 0; i < n; ++i) {
                const QVariant& v = params.at(qsizetype(i));
                if (!v.isValid() || v.isNull())
                    continue;   // NULL
                if (v.typeId() == QMetaType::QByteArray) {
                    held[i] = v.toByteArray();
                    formats[i] = 1;
                    types[i] = bytea_type;
                } else if (v.typeId() == QMetaType::Bool) {
                    held[i] = v.toBool() ? QByteArray("true") : QByteArray("false");
                } else {
                    held[i] = v.toString().toUtf8();
                }
                values[i] = held[i].constData();
                lengths[i] = int(held[i].size());
            }
        }
        int count() const { return int(values.size()); }
    };

    // Runs `sql` with its `?` values bound, the whole result at once.
    static PGresult* run_bound(PGconn* link, const QString& sql, const QVariantList& params)
    {
        const bound_values bound(params);
        return pq::PQexecParams(link, numbered_parameters(sql).toUtf8().constData(), bound.count(), bound.types.data(),
                            bound.values.data(), bound.lengths.data(), bound.formats.data(), 0);
    }

    static bool succeeded(PGresult* result)
    {
        const ExecStatusType status = result ? pq::PQresultStatus(result) : PGRES_FATAL_ERROR;
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }

    // The server's error of a statement that failed; the result cleared.
    static QSqlError failure(PGconn* link, PGresult* result, const QString& what)
    {
        const QString message = QString::fromUtf8(result ? pq::PQresultErrorMessage(result) : pq::PQerrorMessage(link)).trimmed();
        const char* state = result ? pq::PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        QSqlError error(what, message, QSqlError::StatementError, state ? QString::fromLatin1(state) : QString());
        if (result)
            pq::PQclear(result);
        return error;
    }

    // The statement's `?` marks as $1, $2 ...; marks inside quotes stay.
    static QString numbered_parameters(const QString& sql)
    {
        QString out;
        out.reserve(sql.size() + 16);
        int number = 0;
        QChar quote;
        for (const QChar c : sql) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                out += c;
            } else if (c == u'\'' || c == u'"') {
                quote = c;
                out += c;
            } else if (c == u'?') {
                out += u'$' + QString::number(++number);
            } else {
                out += c;
            }
        }
        return out;
    }

    QString persian_order(const QString& expression) const override
    {
        return expression + QStringLiteral(" COLLATE persian");
    }

    bool has_persian_collation(connection& conn) const override
    {
        return conn.scalar(QStringLiteral(
                   "SELECT 1 FROM pg_database WHERE datname = current_database() "
                   "AND pg_encoding_to_char(encoding) = 'UTF8' "
                   "AND EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'persian')")).isValid();
    }

    bool has_unicode_encoding(connection& conn) const override
    {
        return conn.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = current_database() "
                                          "AND pg_encoding_to_char(encoding) = 'UTF8'")).isValid();
    }

    void prepare_database(connection& conn) const override
    {
        conn.exec(QStringLiteral("CREATE COLLATION IF NOT EXISTS persian (provider = icu, locale = 'fa-IR')"));
        // A trusted extension: the database's owner may add it. A server
        // that lacks it leaves the contains-search indexes out.
        if (conn.transaction_depth() == 0 && !has_contains_search(conn)) {
            try {
                conn.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"));
            } catch (const db_error&) {
            }
        }
    }
};

} // namespace

std::unique_ptr<dialect> make_postgres_dialect() { return std::make_unique<postgres_dialect>(); }

} // namespace kavon
