/*
 * Reads, creates and updates the one settings row a settings_decl describes, either per company or
 * for the installation. Reading tries without a lock first and opens a transaction only to insert
 * a missing row. A save makes sure the row exists, reads it again under the lock, lets the check
 * see it, and then updates only the owned columns that the given row contains. The two functions
 * at the end use the same path for single columns of main_setup.
 */
#include "database/store/settings_row.h"

#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/schema.h"
#include "database/store/declared_query.h"
#include "database/module_log.h"

namespace kavon::store {

namespace {

bool is_null(const QVariant& v) { return !v.isValid() || v.isNull(); }

} // namespace

// The declaration is kept by reference and must outlive this object; the login is copied.
settings_row::settings_row(const settings_decl& decl, const login& who)
    : decl_(decl), who_(who), table_(&schema::year().table(decl.table))
{
    // Checked once here, because later methods dereference the company column's definition without
    // testing it.
    if (!decl_.company_column.isEmpty() && !table_->column(decl_.company_column))
        throw db_error(-43, QStringLiteral("settings_row"),
                       QStringLiteral("%1 has no column %2").arg(table_->name, decl_.company_column));
}

// The order returned here is the order of the selected values, which read() pairs up by position.
// Without declared columns it is every column in table order.
QStringList settings_row::read_columns() const
{
    QStringList out;
    if (decl_.columns.isEmpty()) {
        for (const column_def& c : table_->columns)
            out << c.name;
        return out;
    }
    for (const QString& name : decl_.columns) {
        const column_def* c = table_->column(name);
        if (!c)
            throw db_error(-43, QStringLiteral("settings_row"),
                           QStringLiteral("no declared column %1.%2").arg(table_->name, name));
        out << c->name;
    }
    return out;
}

std::optional<declared_row> settings_row::read() const
{
    const QStringList columns = read_columns();
    declared_query q(who_.db(), table_->name);
    q.select(columns);
    if (!decl_.company_column.isEmpty())
        q.equal(decl_.company_column, who_.company);
    q.limit(1);
    const routines::record_set rows = q.rows();
    if (rows.empty())
        return std::nullopt;
    declared_row row;
    const QVariantList& values = rows.rows().front();
    for (int i = 0; i < columns.size(); ++i)
        row.set(columns.at(i), values.value(i));
    return row;
}

void settings_row::lock()
{
    const QString scope = decl_.company_column.isEmpty() ? QStringLiteral("installation")
                                                         : QString::number(who_.company);
    // Gives for example "setup:main_setup:installation", or the company number as the last part.
    // Both callers open their transaction first.
    who_.db().sql().lock_scope(who_.db(), QStringLiteral("setup:%1:%2").arg(table_->name.toLower(), scope));
}

declared_row settings_row::defaults() const
{
    declared_row row;
    // read_columns has already refused undeclared names, so the column pointer can be used
    // directly.
    for (const QString& name : read_columns())
        row.set(name, default_value(*table_->column(name)));
    if (!decl_.company_column.isEmpty())
        row.set(table_->column(decl_.company_column)->name, who_.company);
    return row;
}

declared_row settings_row::peek() const { return read().value_or(defaults()); }

declared_row settings_row::load()
{
    // The usual case ends here, with no transaction and no lock.
    if (std::optional<declared_row> row = read())
        return *row;
    connection& conn = who_.db();
    transaction tx(conn);
    lock();
    // Another station may have made it while this one waited for the lock.
    if (!read()) {
        // An installation row has no column to name, hence DEFAULT VALUES; a company row names
        // only its company and leaves the rest to the table's defaults.
        if (decl_.company_column.isEmpty())
            conn.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table_->name));
        else
            conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                          .arg(table_->name, table_->column(decl_.company_column)->name),
                      {who_.company});
    }
    tx.commit();
    // Read back rather than built here, so the caller gets what the database filled in, whichever
    // station inserted the row.
    return read().value();
}

save_outcome settings_row::save(declared_row row)
{
    // Must come before the transaction below, since load may open and commit one of its own. It
    // also ensures there is a row for the UPDATE to hit.
    load();
    connection& conn = who_.db();
    transaction tx(conn);
    lock();
    // Read again under the lock, so the check compares with the current row and not with what the
    // screen loaded earlier.
    const declared_row stored = read().value();
    if (decl_.check)
        if (std::optional<save_outcome> stop = decl_.check(stored, row)) {
            tx.commit();
            return *stop;
        }
    const QStringList owned = decl_.owned.isEmpty() ? read_columns() : decl_.owned;
    QStringList sets;
    QVariantList values;
    declared_query binder(conn, table_->name);
    for (const QString& name : owned) {
        const column_def* c = table_->column(name);
        if (!c)
            throw db_error(-43, QStringLiteral("settings_row"),
                           QStringLiteral("no declared column %1.%2").arg(table_->name, name));
        // A column absent from the row keeps its stored value, so callers may pass a partial row.
        // The company column identifies the row and is not rewritten.
        if (!row.contains(name) || c->name.compare(decl_.company_column, Qt::CaseInsensitive) == 0)
            continue;
        QVariant v = row.value(name);
        if (c->type.is_text()) {
            // A null text is stored as an empty string, not as NULL.
            const QString s = is_null(v) ? QString(QLatin1String("")) : v.toString();
            v = decl_.trim ? s.trimmed() : s;
        }
        sets << c->name + QStringLiteral(" = ?");
        values << binder.bound(*c, v);
    }
    // With no columns to set the UPDATE is skipped, as an empty SET list is not valid SQL; the log
    // row is still written.
    if (!sets.isEmpty()) {
        QString sql = QStringLiteral("UPDATE %1 SET %2").arg(table_->name, sets.join(QStringLiteral(", ")));
        if (!decl_.company_column.isEmpty()) {
            sql += QStringLiteral(" WHERE %1 = ?").arg(table_->column(decl_.company_column)->name);
            values << who_.company;
        }
        conn.exec(sql, values);
    }
    // A module log takes precedence over a log table. Either row is written before the commit and
    // so stands or falls with the update.
    if (decl_.log.module)
        companies::write_module_log_row(conn, *decl_.log.module, who_.actor, companies::log_words::update,
                                        decl_.log.text);
    else if (!decl_.log.table.isEmpty())
        companies::write_log_row_to(conn, decl_.log.table, who_.actor, who_.company, companies::log_words::update,
                                    decl_.log.text);
    tx.commit();
    return save_outcome::done(who_.company);
}

namespace {

settings_decl installation_decl(const QString& column)
{
    settings_decl d;
    d.table = QStringLiteral("main_setup");
    // The declaration's default is "company", so it has to be cleared to mean the installation's
    // row. With `owned` left empty, the one read column is also the one written.
    d.company_column.clear();
    d.columns = {column};
    return d;
}

login on(connection& conn)
{
    login who;
    who.conn = &conn;
    return who;
}

} // namespace

QVariant main_setup_value(connection& conn, const QString& column)
{
    const settings_decl d = installation_decl(column);
    return settings_row(d, on(conn)).peek().value(column);
}

void set_main_setup_value(connection& conn, const QString& column, const QVariant& value)
{
    const settings_decl d = installation_decl(column);
    // The outcome can be dropped: this declaration has no check, so save either returns done or
    // throws.
    settings_row(d, on(conn)).save({{column, value}});
}

} // namespace kavon::store
