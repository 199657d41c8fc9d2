/*
 * Builds the SQL text that both engines share and leaves the parts that differ to virtual calls
 * such as sql_type, fill_factor_sql and contains_index_sql. Table, temporary table and column
 * statements meet in column_sql, so a column is spelled alike wherever it is made. In the other
 * direction, same_column and normalise_default reduce declared and catalogue definitions to texts
 * that can be compared. Most methods only return statements for the caller to run; delete_rows and
 * upsert run theirs on the connection they are given. Names are spliced into the text, while row
 * values are bound.
 */
#include "database/dialect.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include "database/connection.h"

namespace kavon {

std::unique_ptr<dialect> make_sqlite_dialect();
std::unique_ptr<dialect> make_postgres_dialect();

std::unique_ptr<dialect> dialect::make(engine_kind engine)
{
    // Every engine kind other than sqlite gets the PostgreSQL dialect, so a new kind needs its own
    // branch here.
    return engine == engine_kind::sqlite ? make_sqlite_dialect() : make_postgres_dialect();
}

// The pointer leads into this table's own columns vector and holds only until that vector changes
// or goes away. Null means no column has the name in any letter case.
const catalogue_column* catalogue_table::column(const QString& name) const
{
    for (const catalogue_column& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

void dialect::add_catalogue_index(catalogue& out, const QString& table, const QString& physical)
{
    const auto it = out.find(table.toLower());
    if (it == out.end())
        return;
    // For a table named Orders the prefix is orders__, so the physical index orders__by_day is
    // filed as by_day. A name without the prefix is filed whole.
    const QString prefix = it->second.name.toLower() + QStringLiteral("__");
    it->second.indexes << (physical.startsWith(prefix, Qt::CaseInsensitive) ? physical.mid(prefix.size()) : physical);
}

void dialect::delete_rows(connection& conn, const QString& table, const QString& where, const QVariantList& params) const
{
    // Both texts go into one arg call because it substitutes in a single pass: a condition holding
    // something like '%1' is then left as it is, where chained calls would replace it.
    conn.exec(QStringLiteral("DELETE FROM %1%2").arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
              params);
}

QString dialect::index_name(const QString& table, const QString& index)
{
    // PostgreSQL keeps 63 bytes of an identifier; both engines use the same
    // cut so the catalogue reads back what was created.
    QString name = (table + QStringLiteral("__") + index).toLower();
    // Creating and dropping both take the name from here, so they agree on the cut. Index names
    // are global, so declared names must still differ after it.
    if (name.toUtf8().size() > 63)
        name.truncate(63);
    return name;
}

QStringList dialect::create_index_sql(const QString& table, const index_def& index) const
{
    if (index.contains)
        return contains_index_sql(table, index);
    QStringList keys = index.columns;
    // The rewritten column becomes the last key only where an update touches just the indexes
    // holding a changed column. Columns a, b with rewritten c give (a, b, c) there, and (a, b)
    // where every index would be rewritten.
    if (!index.rewritten.isEmpty() && !rewrites_every_index())
        keys << index.rewritten;
    return {QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)%5")
                .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), index_name(table, index.name), table,
                     keys.join(QStringLiteral(", ")),
                     index.only_where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + index.only_where)};
}

QStringList dialect::drop_index_sql(const QString& table, const index_def& index) const
{
    if (index.contains)
        return drop_contains_index_sql(table, index);
    return {QStringLiteral("DROP INDEX %1").arg(index_name(table, index.name))};
}

QStringList dialect::create_table_sql(const table_def& table) const
{
    QStringList cols;
    for (const column_def& c : table.columns)
        cols << column_sql(c);
    QStringList out;
    out << QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(table.name, cols.join(QStringLiteral(",\n  ")));
    // The storage clause must be added before the indexes, while the last statement in the list is
    // still CREATE TABLE.
    if (const QString fill = table.fill_factor ? fill_factor_sql(table.fill_factor) : QString(); !fill.isEmpty())
        out.back() += QStringLiteral(" WITH (%1)").arg(fill);
    for (const index_def& i : table.indexes)
        out << create_index_sql(table.name, i);
    return out;
}

// An empty list means there is nothing to run: the table declares no fill factor, or the engine
// has no such parameter.
QStringList dialect::set_fill_factor_sql(const table_def& table) const
{
    const QString fill = table.fill_factor ? fill_factor_sql(table.fill_factor) : QString();
    if (fill.isEmpty())
        return {};
    return {QStringLiteral("ALTER TABLE %1 SET (%2)").arg(table.name, fill)};
}

QString dialect::create_temp_table_sql(const QString& name, const std::vector<column_def>& columns) const
{
    QStringList cols;
    for (const column_def& c : columns)
        cols << column_sql(c);
    return QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(name, cols.join(QStringLiteral(", ")));
}

QString dialect::create_temp_table_sql(const QString& name, const std::vector<column_def>& columns,
                                       const QStringList& key) const
{
    QStringList cols;
    for (const column_def& c : columns)
        cols << column_sql(c);
    // With an empty key this gives the same statement as the overload without one.
    if (!key.isEmpty())
        cols << QStringLiteral("PRIMARY KEY (%1)").arg(key.join(QStringLiteral(", ")));
    return QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(name, cols.join(QStringLiteral(", ")));
}

QString dialect::rename_column_sql(const QString& table, const QString& from, const QString& to) const
{
    return QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(table, from, to);
}

dialect::value_kind dialect::kind_of(const QString& engine_type)
{
    const QString t = engine_type.trimmed().toLower();
    // Matched by prefix so that a width may follow, as in varchar(20) or character varying.
    for (const char* p : {"varchar", "char", "nvarchar", "text", "character"})
        if (t.startsWith(QLatin1String(p)))
            return value_kind::text;
    // Matched whole, unlike the other groups: by prefix, interval would pass for int.
    for (const char* p : {"int", "integer", "bigint", "smallint", "tinyint", "bit"})
        if (t == QLatin1String(p))
            return value_kind::integer;
    for (const char* p : {"numeric", "decimal", "money", "real", "float", "double"})
        if (t.startsWith(QLatin1String(p)))
            return value_kind::decimal;
    return value_kind::other;
}

QString dialect::column_sql(const column_def& c) const
{
    QString sql = c.name + u' ' + sql_type(c.type);
    if (c.has_default)
        sql += QStringLiteral(" DEFAULT ") + default_expression(c.default_sql);
    if (c.not_null)
        sql += QStringLiteral(" NOT NULL");
    sql += width_check(c);
    // A tinyint held 0..255 on the original server; out-of-range codes
    // (a company 256) are refused here as they were there.
    if (c.type.kind == column_type::base::tinyint)
        sql += QStringLiteral(" CHECK (%1 BETWEEN 0 AND 255)").arg(c.name);
    return sql;
}

// Only the server time is respelled. Other literals go out as declared, not normalised, so a
// quoted '0' keeps its quotes in the DDL.
QString dialect::default_expression(const QString& literal) const
{
    if (normalise_default(literal) == QLatin1String("CURRENT_TIMESTAMP"))
        return QStringLiteral("CURRENT_TIMESTAMP");
    return literal;
}

QString dialect::width_check(const column_def&) const
{
    return {};
}

QString dialect::normalise_default(QString text)
{
    text = text.trimmed();
    // PostgreSQL wraps negative numbers in parentheses and adds casts:
    // ('abc'::character varying), (-1), '0'::numeric.
    static const QRegularExpression cast(QStringLiteral(R"(::[a-z ]+(\(\d+(,\d+)?\))?(\[\])?$)"));
    // Most defaults carry neither (every login compares some 4,000).
    const bool wrapped = text.contains(QLatin1String("::")) || text.startsWith(u'(');
    // Casts and parentheses can be nested, so each pass takes off one layer. ('abc'::character
    // varying) first loses its parentheses, since the cast is not yet at the end, then the cast,
    // leaving 'abc'. A pass that changes nothing ends the loop.
    for (; wrapped;) {
        const QString before = text;
        text.remove(cast);
        if (text.startsWith(u'(') && text.endsWith(u')'))
            text = text.mid(1, text.size() - 2).trimmed();
        if (text == before)
            break;
    }
    // A quoted number and a bare number are the same default.
    if (text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\'')) {
        const QString inner = text.mid(1, text.size() - 2);
        bool ok = false;
        inner.toDouble(&ok);
        // '0' becomes 0, while 'abc', '' and a quoted text containing a space keep their quotes
        // and stay texts.
        if (ok && !inner.isEmpty() && !inner.contains(u' '))
            text = inner;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Brings 1.50 and 1.5 to one spelling; 17 significant digits are enough to keep two different
    // doubles apart.
    if (ok && !text.startsWith(u'\''))
        text = QString::number(value, 'g', 17);
    if (text.compare(QLatin1String("getdate()"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("now()"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("CURRENT_TIMESTAMP"), Qt::CaseInsensitive) == 0)
        text = QStringLiteral("CURRENT_TIMESTAMP");
    return text;
}

// Names are not compared, so the caller must pair the right columns. No default on either side
// compares as equal, and a declared '0' matches a catalogue 0.
bool dialect::same_column(const column_def& declared, const catalogue_column& actual) const
{
    if (sql_type(declared.type).compare(actual.type, Qt::CaseInsensitive) != 0)
        return false;
    if (declared.not_null != actual.not_null)
        return false;
    const QString want = declared.has_default ? normalise_default(declared.default_sql) : QString();
    return want == normalise_default(actual.default_sql);
}

// Needs at least one key, or the WHERE would be empty. Keys are tested with =, which a NULL does
// not meet, so a NULL key leads to an insert.
void dialect::upsert(connection& conn, const QString& table,
                     const std::vector<std::pair<QString, QVariant>>& keys,
                     const std::vector<std::pair<QString, QVariant>>& values) const
{
    QStringList sets, where, cols, marks;
    QVariantList update_params, insert_params;
    // Parameters are bound by position: the UPDATE takes values before keys, as SET precedes
    // WHERE, while the INSERT takes keys first, in the order of cols.
    for (const auto& [name, value] : values) {
        sets << name + QStringLiteral(" = ?");
        update_params << value;
    }
    for (const auto& [name, value] : keys) {
        where << name + QStringLiteral(" = ?");
        update_params << value;
    }
    for (const auto* list : {&keys, &values})
        for (const auto& [name, value] : *list) {
            cols << name;
            marks << QStringLiteral("?");
            insert_params << value;
        }
    transaction tx(conn);
    // Tables carry no unique keys, so two writers must not both insert.
    lock_scope(conn, QStringLiteral("upsert:") + table.toLower());
    // The lock must be held before this first look at the table: a second writer then waits, and
    // finds the row the first one inserted.
    if (!values.empty()) {
        QSqlQuery q = conn.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                    .arg(table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))),
                                update_params);
        // Both engines count the rows matched, even when the new values equal the old, so zero
        // means that the row is absent.
        if (q.numRowsAffected() > 0) {
            tx.commit();
            return;
        }
    } else {
        // Without values there is nothing to SET, so a SELECT tells whether the row exists, and an
        // existing row is left as it is.
        QVariantList key_params;
        for (const auto& kv : keys)
            key_params << kv.second;
        if (conn.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(table, where.join(QStringLiteral(" AND "))),
                        key_params).isValid()) {
            tx.commit();
            return;
        }
    }
    conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              insert_params);
    tx.commit();
}

QString dialect::indexed_like_any_sql(const QString& table, const std::vector<indexed_column>& columns,
                                     const QString& pattern, QVariantList& params, bool& lead, int most) const
{
    // Each condition appends its parameters as it is written, so their order follows the ? marks
    // from left to right. The list needs at least one column, as an empty one would give bare
    // parentheses.
    QStringList either;
    for (const indexed_column& c : columns) {
        if (c.index) {
            either << indexed_like_sql(table, *c.index, c.column, pattern, params, lead, most);
        } else {
            either << like_sql(c.column);
            params << pattern;
        }
    }
    // The parentheses keep the ORs together when the caller joins this to other conditions with
    // AND.
    return u'(' + either.join(QStringLiteral(" OR ")) + u')';
}

} // namespace kavon
