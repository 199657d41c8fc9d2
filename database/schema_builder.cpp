#include "database/schema_builder.h"

#include <QDebug>
#include <algorithm>
#include <map>

#include "database/connection.h"
#include "database/conversions.h"
#include "database/dialect.h"
#include "database/dialect_extra_layout_lock.h"
#include "database/layout_stamp.h"
#include "database/system_log.h"
#include "database/upgrade_repairs.h"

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

// The type a column keeps when the database already holds it wider than
// declared: a longer text, or a numeric of the same scale and a larger
// precision. Widening is how layouts grow; narrowing could refuse rows
// that are already stored, so the larger width wins.
column_type wider_type(const column_type& declared, const catalogue_column& actual)
{
    bool ok = false;
    const column_type have = column_type::parse(actual.type, &ok);
    if (!ok)
        return declared;
    if (is_bounded_text(declared)) {
        if (have.kind == column_type::base::text)
            return have;
        if (is_bounded_text(have) && have.width > declared.width) {
            column_type out = declared;
            out.width = have.width;
            return out;
        }
    }
    if (declared.kind == column_type::base::numeric && have.kind == column_type::base::numeric
        && have.scale == declared.scale && have.width > declared.width)
        return have;
    return declared;
}

// The declared column as the change makes it on this database.
column_def target_column(const column_def& declared, const catalogue_column* actual)
{
    column_def out = declared;
    if (actual)
        out.type = wider_type(declared.type, *actual);
    return out;
}

// True when the only difference is that the database holds the column
// wider than declared.
bool only_wider(const dialect& sql, const column_def& declared, const catalogue_column& actual)
{
    const column_def wide = target_column(declared, &actual);
    return !(wide.type == declared.type) && sql.same_column(wide, actual);
}

bool has_index(const table_def& table, const catalogue_table& current, const index_def& index)
{
    const QString want = dialect::index_name(table.name, index.name);
    for (const QString& name : current.indexes)
        if (dialect::index_name(table.name, name) == want)
            return true;
    return false;
}

// The changes of one existing table beyond its conversions.
void plan_columns(const dialect& sql, const table_def& table, const catalogue_table& current,
                  std::vector<layout_step>& out)
{
    for (const column_def& c : table.columns) {
        const catalogue_column* have = current.column(c.name);
        if (!have)
            out.push_back({layout_step::kind::add_column, table.name, c.name, describe(c)});
        else if (!sql.same_column(target_column(c, have), *have))
            out.push_back({layout_step::kind::alter_column, table.name, c.name,
                           describe(*have) + QStringLiteral(" -> ") + describe(target_column(c, have))});
    }
    for (const index_def& i : table.indexes)
        if (!has_index(table, current, i))
            out.push_back({layout_step::kind::create_index, table.name, i.name, i.columns.join(u',')});
    if (!sql.set_fill_factor_sql(table).isEmpty() && current.fill_factor != table.fill_factor)
        out.push_back({layout_step::kind::set_fill_factor, table.name, QString(),
                       QStringLiteral("%1 -> %2").arg(current.fill_factor ? current.fill_factor : 100).arg(table.fill_factor)});
}

// Whether a run makes a conversion of this step.
bool in_scope(const conversion& entry, const upgrade_options& options, bool built)
{
    return !options.at_login || !built || entry.step == 8;
}

bool same_layout(const catalogue_table& a, const catalogue_table& b)
{
    if (a.columns.size() != b.columns.size() || a.indexes != b.indexes)
        return false;
    for (size_t i = 0; i < a.columns.size(); ++i) {
        const catalogue_column& x = a.columns[i];
        const catalogue_column& y = b.columns[i];
        if (x.name != y.name || x.type != y.type || x.not_null != y.not_null || x.default_sql != y.default_sql)
            return false;
    }
    return true;
}

// Makes (or with no connection, plans) the conversions due on one existing
// table, each probed on what the one before it left, and appends a step for
// each that changes something; an entry that only names a change of a
// column's type leaves it to the table's own change. Returns false, having
// made nothing, when a due conversion is left to a full run: then the whole
// table waits, so the conversion still finds its older form.
bool convert_table(connection* conn, const dialect& sql, const catalogue& cat, const table_def& table,
                   const conversion_set& conversions, const upgrade_options& options,
                   catalogue_table& current, std::vector<layout_step>& out)
{
    const bool built = cat.count(QStringLiteral("company")) > 0;
    const std::vector<const conversion*> entries = conversions.for_table(table.name);
    {
        catalogue_table probe = current;
        for (const conversion* entry : entries) {
            if (!conversion_due(sql, cat, probe, *entry))
                continue;
            const catalogue_table before = probe;
            run_conversion(nullptr, sql, table, *entry, probe, options.company);
            const bool changes = !same_layout(before, probe) || std::any_of(
                entry->actions.begin(), entry->actions.end(),
                [](const conversion_action& a) { return a.what == conversion_action::kind::set; });
            if (changes && !in_scope(*entry, options, built))
                return false;
        }
    }
    for (const conversion* entry : entries) {
        if (!conversion_due(sql, cat, current, *entry))
            continue;
        const catalogue_table before = current;
        run_conversion(conn, sql, table, *entry, current, options.company);
        if (!same_layout(before, current))
            out.push_back({layout_step::kind::convert, table.name, entry->name, QStringLiteral("step %1").arg(entry->step)});
    }
    return true;
}

// The changes one existing table needs: its due conversions, then the
// changes that remain once they are made.
void plan_table(const dialect& sql, const catalogue& cat, const table_def& table, const conversion_set& conversions,
                const upgrade_options& options, std::vector<layout_step>& out)
{
    catalogue_table after = cat.at(table.name.toLower());
    if (convert_table(nullptr, sql, cat, table, conversions, options, after, out))
        plan_columns(sql, table, after, out);
}

std::vector<layout_step> plan(const dialect& sql, const catalogue& cat, const schema& layout,
                              const conversion_set& conversions, const upgrade_options& options, bool tables_only)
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
            plan_table(sql, cat, t, conversions, options, out);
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
        // A column still to be added holds one default in every row, so two
        // rows of the table already repeat the key.
        const bool repeated = all_present
            ? conn.scalar(QStringLiteral("SELECT 1 FROM %1 GROUP BY %2 HAVING count(*) > 1 LIMIT 1")
                              .arg(table.name, i.columns.join(u','))).isValid()
            : conn.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table.name)).toLongLong() > 1;
        if (repeated) {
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
                   return i.name == s.item && blocked.contains(sql.create_index_sql(table.name, i).first());
               });
        if (!left_out)
            done.push_back(s);
    }
    // Each column changes to its declared form, kept at the width the
    // database has where that is wider.
    table_def target = table;
    for (column_def& c : target.columns)
        c = target_column(c, current.column(c.name));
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
        run(sql.alter_column_sql(target, *target.column(first.item), current));
        return done;
    }
    for (const layout_step& s : steps) {
        QStringList statements;
        switch (s.what) {
        case layout_step::kind::add_column:
            statements = sql.add_column_sql(table, *table.column(s.item));
            break;
        case layout_step::kind::alter_column:
            statements = sql.alter_column_sql(target, *target.column(s.item), current);
            break;
        case layout_step::kind::create_index:
            for (const index_def& i : table.indexes)
                if (i.name == s.item)
                    statements << sql.create_index_sql(table.name, i);
            break;
        case layout_step::kind::set_fill_factor:
            statements = sql.set_fill_factor_sql(table);
            break;
        case layout_step::kind::create_table:
        case layout_step::kind::convert:
            break;
        }
        run(statements);
    }
    return done;
}

// A server without what contains-search indexes need leaves them out: the
// run says so once in the system log (once it has one) and goes on.
void note_missing_contains_search(connection& conn, const schema& layout, const std::vector<layout_step>& steps,
                                  const upgrade_options& options)
{
    const bool wanted = std::any_of(steps.begin(), steps.end(), [&](const layout_step& s) {
        const table_def& t = layout.table(s.table);
        return std::any_of(t.indexes.begin(), t.indexes.end(), [&](const index_def& i) {
            return i.contains && (s.what == layout_step::kind::create_table
                                  || (s.what == layout_step::kind::create_index && s.item == i.name));
        });
    });
    if (!wanted || conn.sql().has_contains_search(conn))
        return;
    qWarning().noquote() << "contains-search indexes left out: the server has no pg_trgm extension";
    if (conn.sql().table_exists(conn, QStringLiteral("carbar_control")))
        companies::write_log_row(conn, {options.user_serial, options.user_name, short(options.company)},
                                 companies::log_words::update,
                                 QStringLiteral("بروز آوري بانک: نمايه جستجوي بخشي از نام ساخته نشد (pg_trgm در سرور نيست)"));
}

// Whether nothing of the layout is left to do, not even what a login leaves
// to a full run.
bool nothing_left(const dialect& sql, const catalogue& cat, const schema& layout, const conversion_set& conversions,
                  const upgrade_options& options)
{
    upgrade_options full = options;
    full.at_login = false;
    return plan(sql, cat, layout, conversions, full, false).empty();
}

// Makes the planned changes; `current`, when given, receives whether the
// database is left with nothing to do (read once more only when something
// was changed).
std::vector<layout_step> apply(connection& conn, const schema& layout, const conversion_set& conversions,
                               const upgrade_options& options, bool tables_only, bool* current = nullptr)
{
    const dialect& sql = conn.sql();
    catalogue cat = sql.read_catalogue(conn);
    std::vector<layout_step> steps = plan(sql, cat, layout, conversions, options, tables_only);
    if (current)
        *current = steps.empty() && nothing_left(sql, cat, layout, conversions, options);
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
        steps = plan(sql, cat, layout, conversions, options, tables_only);
        if (steps.empty())
            return {};
    }
    sql.prepare_database(conn);
    note_missing_contains_search(conn, layout, steps, options);

    std::vector<layout_step> done;
    qint64 tables = 0, tables_done = 0;
    for (size_t i = 0; i < steps.size(); ++i)
        tables += i == 0 || steps[i].table != steps[i - 1].table;
    if (options.progress)
        options.progress->set_units(tables);
    for (size_t i = 0; i < steps.size();) {
        if (options.progress) {
            // Between two tables, each changed in a transaction of its own.
            options.progress->set_done(tables_done++);
            options.progress->check_stop();
        }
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
            const catalogue* source = &cat;
            catalogue fresh;
            if (recheck) {
                // Without a lock across transactions another client may have
                // changed this table since the plan: plan it again inside
                // this transaction, which holds the write lock.
                fresh = sql.read_catalogue(conn);
                source = &fresh;
            }
            const auto it = source->find(table.name.toLower());
            if (it == source->end())
                throw db_error(-31, QStringLiteral("layout"),
                               QStringLiteral("table %1 vanished during the upgrade").arg(table.name));
            catalogue_table current = it->second;
            // The conversions first, each seeing what the one before it
            // left; then what the table still lacks.
            if (convert_table(&conn, sql, *source, table, conversions, options, current, done)) {
                std::vector<layout_step> rest;
                plan_columns(sql, table, current, rest);
                const std::vector<layout_step> made = change_table(conn, table, current, rest);
                done.insert(done.end(), made.begin(), made.end());
            }
        }
        tx.commit();
        i = end;
    }
    if (current)
        *current = nothing_left(sql, sql.read_catalogue(conn), layout, conversions, options);
    return done;
}

const conversion_set& conversions_for(const schema& layout)
{
    static const conversion_set none;
    return &layout == &schema::year() ? conversion_set::year() : none;
}

} // namespace

QString layout_step::text() const
{
    switch (what) {
    case kind::create_table: return QStringLiteral("create table %1 (%2)").arg(table, detail);
    case kind::add_column: return QStringLiteral("add column %1.%2 %3").arg(table, item, detail);
    case kind::alter_column: return QStringLiteral("change column %1.%2: %3").arg(table, item, detail);
    case kind::create_index: return QStringLiteral("create index %1.%2 (%3)").arg(table, item, detail);
    case kind::convert: return QStringLiteral("convert %1: %2 (%3)").arg(table, item, detail);
    case kind::set_fill_factor: return QStringLiteral("fill factor of %1: %2").arg(table, detail);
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
            report.differences.push_back({only_wider(sql, c, *have) ? k::wider_column : k::column_differs,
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
    return plan_table_layouts(conn, layout, conversions_for(layout));
}

std::vector<layout_step> plan_table_layouts(connection& conn, const schema& layout, const conversion_set& conversions,
                                            const upgrade_options& options)
{
    return plan(conn.sql(), conn.sql().read_catalogue(conn), layout, conversions, options, false);
}

std::vector<layout_step> upgrade_table_layouts(connection& conn, const schema& layout)
{
    return apply(conn, layout, conversions_for(layout), {}, false);
}

std::vector<layout_step> upgrade_table_layouts(connection& conn, const schema& layout, const conversion_set& conversions,
                                               const upgrade_options& options)
{
    return apply(conn, layout, conversions, options, false);
}

std::vector<layout_step> upgrade_schema(connection& conn, const upgrade_options& options)
{
    // Whether the database had its tables before this run: the login makes
    // the earlier steps' repairs only on a database it has just built.
    const bool built = conn.sql().table_exists(conn, QStringLiteral("company"));
    bool current = false;
    std::vector<layout_step> done = apply(conn, schema::year(), conversion_set::year(), options, false, &current);
    // The repairs run once the layout they rely on is there.
    layout_lock lock(conn);
    for (int step : {5, 6, 8})
        if (step == 8 || !options.at_login || !built)
            for (const repair_done& r : run_repairs(conn, step, options))
                if (options.repaired_rows)
                    *options.repaired_rows += r.rows;
    // Only a database left with nothing to do is stamped: one with changes
    // still waiting for a full run, or a unique index that its rows block,
    // is checked again at the next login.
    if (current)
        write_layout_stamp(conn);
    // Rows moved by an upgrade are measured again; a login that found the
    // layout current has nothing to measure.
    if (!options.at_login || !done.empty())
        conn.sql().refresh_statistics(conn);
    return done;
}

int create_year_tables(connection& conn, const schema& layout, work_progress& progress)
{
    progress.begin_step(making_tables_step);
    upgrade_options options;
    options.progress = &progress;
    return int(apply(conn, layout, conversions_for(layout), options, true).size());
}

int upgrade_at_login(connection& conn)
{
    if (layout_stamped(conn))
        return 0;
    int created = 0;
    if (!conn.sql().table_exists(conn, QStringLiteral("company")))
        created = create_year_tables(conn);
    upgrade_options options;
    options.at_login = true;
    upgrade_schema(conn, options);
    return created;
}

} // namespace kavon
