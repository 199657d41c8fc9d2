#include "database/schema_builder.h"

#include <QDebug>
#include <algorithm>
#include <map>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/dialect_extra_layout_lock.h"

namespace kavon {

namespace {

// Rows a table receives in the transaction that creates it, and never again.
struct seed_row {
    const char* table;
    const char* sql;
};
const seed_row seeds[] = {
    // The one program-wide settings row: first_day_year 1, the rest defaults.
    {"main_setup", "INSERT INTO main_setup (first_day_year) VALUES (1)"},
};

QString describe(const column_def& c)
{
    QString text = c.type.to_string();
    if (c.has_default)
        text += QStringLiteral(" default ") + c.default_sql;
    if (c.not_null)
        text += QStringLiteral(" not null");
    return text;
}

QString describe(const catalogue_column& c)
{
    QString text = c.type;
    if (!c.default_sql.isEmpty())
        text += QStringLiteral(" default ") + dialect::normalise_default(c.default_sql);
    if (c.not_null)
        text += QStringLiteral(" not null");
    return text;
}

bool is_bounded_text(const column_type& t)
{
    using b = column_type::base;
    return t.kind == b::char_ || t.kind == b::varchar || t.kind == b::nvarchar;
}

// True when the only difference is that the database holds a wider text
// column than declared: widening is how layouts grow, and narrowing could
// refuse rows that are already stored, so such a column is kept.
bool only_wider(const column_def& declared, const catalogue_column& actual)
{
    if (!is_bounded_text(declared.type) || declared.not_null != actual.not_null)
        return false;
    const QString want = declared.has_default ? dialect::normalise_default(declared.default_sql) : QString();
    if (want != dialect::normalise_default(actual.default_sql))
        return false;
    bool ok = false;
    const column_type have = column_type::parse(actual.type, &ok);
    if (!ok)
        return false;
    if (have.kind == column_type::base::text)
        return true;
    return is_bounded_text(have) && have.width > declared.type.width;
}

bool has_index(const table_def& table, const catalogue_table& current, const index_def& index)
{
    const QString want = dialect::index_name(table.name, index.name);
    for (const QString& name : current.indexes)
        if (dialect::index_name(table.name, name) == want)
            return true;
    return false;
}

// The changes one existing table needs.
void plan_table(const dialect& sql, const table_def& table, const catalogue_table& current,
                std::vector<layout_step>& out)
{
    for (const column_def& c : table.columns) {
        const catalogue_column* have = current.column(c.name);
        if (!have)
            out.push_back({layout_step::kind::add_column, table.name, c.name, describe(c)});
        else if (!sql.same_column(c, *have) && !only_wider(c, *have))
            out.push_back({layout_step::kind::alter_column, table.name, c.name,
                           describe(*have) + QStringLiteral(" -> ") + describe(c)});
    }
    for (const index_def& i : table.indexes)
        if (!has_index(table, current, i))
            out.push_back({layout_step::kind::create_index, table.name, i.name, i.columns.join(u',')});
}

std::vector<layout_step> plan(const dialect& sql, const catalogue& cat, const schema& layout, bool tables_only)
{
    std::vector<layout_step> out;
    for (const table_def& t : layout.tables()) {
        const auto it = cat.find(t.name.toLower());
        if (it == cat.end()) {
            out.push_back({layout_step::kind::create_table, t.name, QString(),
                           QStringLiteral("%1 columns, %2 indexes").arg(t.columns.size()).arg(t.indexes.size())});
            continue;
        }
        if (!tables_only)
            plan_table(sql, t, it->second, out);
    }
    return out;
}

void create_table(connection& conn, const table_def& table)
{
    for (const QString& statement : conn.sql().create_table_sql(table))
        conn.exec(statement);
    for (const seed_row& s : seeds)
        if (table.name.compare(QLatin1String(s.table), Qt::CaseInsensitive) == 0)
            conn.exec(QString::fromLatin1(s.sql));
}

// Unique indexes that the stored rows would break: such an index is left out
// (and stays reported as missing) rather than failing the whole upgrade.
QStringList blocked_unique_indexes(connection& conn, const table_def& table, const catalogue_table& current)
{
    QStringList blocked;
    for (const index_def& i : table.indexes) {
        if (!i.unique || has_index(table, current, i))
            continue;
        bool all_present = true;
        for (const QString& c : i.columns)
            all_present = all_present && current.column(c);
        const QString probe = all_present
            ? QStringLiteral("SELECT 1 FROM %1 GROUP BY %2 HAVING count(*) > 1 LIMIT 1").arg(table.name, i.columns.join(u','))
            // A column still to be added holds one default in every row.
            : QStringLiteral("SELECT 1 FROM %1 HAVING count(*) > 1").arg(table.name);
        if (conn.scalar(probe).isValid()) {
            qWarning().noquote() << "duplicate keys in" << table.name << "(" << i.columns.join(u',')
                                 << "): unique index" << i.name << "left out";
            blocked << conn.sql().create_index_sql(table.name, i);
        }
    }
    return blocked;
}

// Runs the changes of one existing table (already inside its transaction)
// and returns those that were made.
std::vector<layout_step> change_table(connection& conn, const table_def& table, const catalogue_table& current,
                                      const std::vector<layout_step>& steps)
{
    const dialect& sql = conn.sql();
    const QStringList blocked = blocked_unique_indexes(conn, table, current);
    auto run = [&](const QStringList& statements) {
        for (const QString& statement : statements)
            if (!blocked.contains(statement))
                conn.exec(statement);
    };
    std::vector<layout_step> done;
    for (const layout_step& s : steps) {
        const bool left_out = s.what == layout_step::kind::create_index
            && std::any_of(table.indexes.begin(), table.indexes.end(), [&](const index_def& i) {
                   return i.name == s.item && blocked.contains(sql.create_index_sql(table.name, i));
               });
        if (!left_out)
            done.push_back(s);
    }
    bool rebuild = false;
    if (sql.alters_by_rebuilding())
        for (const layout_step& s : steps)
            rebuild = rebuild || s.what == layout_step::kind::alter_column;
    if (rebuild) {
        // The engine changes a column by rebuilding the table with every
        // declared column and index; one rebuild covers all of its changes.
        const layout_step& first = *std::find_if(steps.begin(), steps.end(), [](const layout_step& s) {
            return s.what == layout_step::kind::alter_column;
        });
        run(sql.alter_column_sql(table, *table.column(first.item), current));
        return done;
    }
    for (const layout_step& s : steps) {
        QStringList statements;
        switch (s.what) {
        case layout_step::kind::add_column:
            statements = sql.add_column_sql(table, *table.column(s.item));
            break;
        case layout_step::kind::alter_column:
            statements = sql.alter_column_sql(table, *table.column(s.item), current);
            break;
        case layout_step::kind::create_index:
            for (const index_def& i : table.indexes)
                if (i.name == s.item)
                    statements << sql.create_index_sql(table.name, i);
            break;
        case layout_step::kind::create_table:
            break;
        }
        run(statements);
    }
    return done;
}

std::vector<layout_step> apply(connection& conn, const schema& layout, bool tables_only)
{
    const dialect& sql = conn.sql();
    catalogue cat = sql.read_catalogue(conn);
    std::vector<layout_step> steps = plan(sql, cat, layout, tables_only);
    if (steps.empty())
        return {};
    if (conn.transaction_depth() > 0)
        throw db_error(-30, QStringLiteral("layout"),
                       QStringLiteral("table layouts are changed in transactions of their own, not inside another"));

    layout_lock lock(conn);
    const bool recheck = !lock.spans_transactions();
    if (!recheck) {
        // Another client may have built while this one waited for the lock.
        cat = sql.read_catalogue(conn);
        steps = plan(sql, cat, layout, tables_only);
        if (steps.empty())
            return {};
    }
    sql.prepare_database(conn);

    std::vector<layout_step> done;
    for (size_t i = 0; i < steps.size();) {
        size_t end = i;
        while (end < steps.size() && steps[end].table == steps[i].table)
            ++end;
        const table_def& table = layout.table(steps[i].table);
        transaction tx(conn);
        if (steps[i].what == layout_step::kind::create_table) {
            if (!(recheck && sql.table_exists(conn, table.name))) {
                create_table(conn, table);
                done.push_back(steps[i]);
            }
        } else {
            std::vector<layout_step> table_steps(steps.begin() + long(i), steps.begin() + long(end));
            const catalogue_table* current = &cat.at(table.name.toLower());
            catalogue fresh;
            if (recheck) {
                // Without a lock across transactions another client may have
                // changed this table since the plan: plan it again inside
                // this transaction, which holds the write lock.
                fresh = sql.read_catalogue(conn);
                const auto it = fresh.find(table.name.toLower());
                table_steps.clear();
                if (it == fresh.end())
                    throw db_error(-31, QStringLiteral("layout"),
                                   QStringLiteral("table %1 vanished during the upgrade").arg(table.name));
                current = &it->second;
                plan_table(sql, table, *current, table_steps);
            }
            const std::vector<layout_step> made = change_table(conn, table, *current, table_steps);
            done.insert(done.end(), made.begin(), made.end());
        }
        tx.commit();
        i = end;
    }
    return done;
}

} // namespace

QString layout_step::text() const
{
    switch (what) {
    case kind::create_table: return QStringLiteral("create table %1 (%2)").arg(table, detail);
    case kind::add_column: return QStringLiteral("add column %1.%2 %3").arg(table, item, detail);
    case kind::alter_column: return QStringLiteral("change column %1.%2: %3").arg(table, item, detail);
    case kind::create_index: return QStringLiteral("create index %1.%2 (%3)").arg(table, item, detail);
    }
    return {};
}

QString layout_difference::text() const
{
    switch (what) {
    case kind::missing_table: return QStringLiteral("missing table %1").arg(table);
    case kind::missing_column: return QStringLiteral("missing column %1.%2 (%3)").arg(table, item, detail);
    case kind::column_differs: return QStringLiteral("column %1.%2 differs: %3").arg(table, item, detail);
    case kind::missing_index: return QStringLiteral("missing index %1.%2 (%3)").arg(table, item, detail);
    case kind::column_order: return QStringLiteral("note: columns of %1 stand in another order: %2").arg(table, detail);
    case kind::wider_column: return QStringLiteral("note: column %1.%2 is wider than declared: %3").arg(table, item, detail);
    }
    return {};
}

bool layout_report::current() const
{
    for (const layout_difference& d : differences)
        if (!d.is_note())
            return false;
    return true;
}

QStringList layout_report::lines() const
{
    QStringList out, notes;
    for (const layout_difference& d : differences)
        (d.is_note() ? notes : out) << d.text();
    out << notes;
    if (current())
        out << QStringLiteral("layout current");
    return out;
}

layout_report check_year_layout(connection& conn, const schema& layout)
{
    const dialect& sql = conn.sql();
    const catalogue cat = sql.read_catalogue(conn);
    layout_report report;
    report.declared_tables = int(layout.tables().size());
    using k = layout_difference::kind;
    for (const table_def& t : layout.tables()) {
        const auto it = cat.find(t.name.toLower());
        if (it == cat.end()) {
            report.differences.push_back({k::missing_table, t.name, QString(), QString()});
            continue;
        }
        ++report.present_tables;
        const catalogue_table& current = it->second;
        QStringList declared_order, actual_order;
        for (const column_def& c : t.columns) {
            const catalogue_column* have = current.column(c.name);
            if (!have) {
                report.differences.push_back({k::missing_column, t.name, c.name, describe(c)});
                continue;
            }
            declared_order << c.name.toLower();
            if (sql.same_column(c, *have))
                continue;
            const QString detail = QStringLiteral("have %1, declared %2").arg(describe(*have), describe(c));
            report.differences.push_back({only_wider(c, *have) ? k::wider_column : k::column_differs,
                                          t.name, c.name, detail});
        }
        for (const catalogue_column& have : current.columns)
            if (t.column(have.name))
                actual_order << have.name.toLower();
        if (declared_order != actual_order)
            report.differences.push_back({k::column_order, t.name, QString(), actual_order.join(u',')});
        for (const index_def& i : t.indexes)
            if (!has_index(t, current, i))
                report.differences.push_back({k::missing_index, t.name, i.name, i.columns.join(u',')});
    }
    return report;
}

std::vector<layout_step> plan_table_layouts(connection& conn, const schema& layout)
{
    return plan(conn.sql(), conn.sql().read_catalogue(conn), layout, false);
}

std::vector<layout_step> upgrade_table_layouts(connection& conn, const schema& layout)
{
    return apply(conn, layout, false);
}

std::vector<layout_step> upgrade_schema(connection& conn)
{
    return upgrade_table_layouts(conn);
}

int create_year_tables(connection& conn, const schema& layout)
{
    return int(apply(conn, layout, true).size());
}

} // namespace kavon
