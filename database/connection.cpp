#include "database/connection.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include "database/dialect.h"

namespace kavon {

namespace {
QAtomicInt g_connection_counter;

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
} // namespace

statement::statement(QSqlQuery query, QString sql)
    : query_(std::move(query)), sql_(std::move(sql)) {}

QSqlQuery& statement::exec(const QVariantList& params)
{
    for (int i = 0; i < params.size(); ++i)
        query_.bindValue(i, bindable(params.at(i)));
    if (!query_.exec())
        connection::fail(query_.lastError(), sql_);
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
        throw db_error(error_number(error), QStringLiteral("connection"),
                       error.text().isEmpty() ? QStringLiteral("cannot open database") : error.text());
    }
    sql.set_up_session(*conn);
    return conn;
}

connection::~connection()
{
    if (db_.isOpen()) {
        if (depth_ > 0)
            db_.exec(QStringLiteral("ROLLBACK"));
        db_.close();
    }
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
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    if (params.isEmpty()) {
        if (!query.exec(sql))
            fail(query.lastError(), sql);
        return query;
    }
    if (!query.prepare(sql))
        fail(query.lastError(), sql);
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(i, bindable(params.at(i)));
    if (!query.exec())
        fail(query.lastError(), sql);
    return query;
}

QVariant connection::scalar(const QString& sql, const QVariantList& params)
{
    QSqlQuery query = exec(sql, params);
    if (query.next())
        return query.value(0);
    return {};
}

std::vector<QVariantList> connection::rows(const QString& sql, const QVariantList& params)
{
    QSqlQuery query = exec(sql, params);
    std::vector<QVariantList> out;
    const int columns = query.record().count();
    while (query.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << query.value(i);
        out.push_back(std::move(row));
    }
    return out;
}

statement connection::prepare(const QString& sql)
{
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(query.lastError(), sql);
    return statement(std::move(query), sql);
}

transaction::transaction(connection& conn) : conn_(conn)
{
    if (conn_.depth_ == 0) {
        conn_.exec(conn_.sql().begin_sql());
        conn_.rollback_only_ = false;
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
        if (conn_.db_.isOpen())
            conn_.db_.exec(QStringLiteral("ROLLBACK"));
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
    if (conn_.db_.isOpen())
        conn_.db_.exec(QStringLiteral("ROLLBACK"));
}

} // namespace kavon
