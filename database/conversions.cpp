/*
 * Turns tab-separated declaration text into conversion entries, decides which of them apply to a
 * table, and carries out their actions as SQL. The parser collects probes and actions under the
 * entry opened last; conversion_due() then tests the probes against catalogue data, and
 * run_conversion() works through the actions in order. The link between the steps is the in-memory
 * `catalogue_table`: actions update it alongside the database, so what runs later sees the columns
 * and indexes left by what ran before. With a null connection the same path changes just that
 * in-memory picture. Malformed text surfaces as std::runtime_error at parse time, a column that
 * does not fit as db_error at run time.
 */
#include "database/conversions.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "database/connection.h"
#include "database/year_declarations.h"

namespace kavon {

namespace {

// Being [[noreturn]], it lets the parser go on after a check as if the check had passed, with no
// error value to hand back.
[[noreturn]] void malformed(int line, const QString& why)
{
    throw std::runtime_error(QStringLiteral("year.conversions line %1: %2").arg(line).arg(why).toStdString());
}

// `f` holds the whole split line, so f[0] is the item's key and the values start at f[1]. For
// example, fields old_no, varchar(40), -, no give a nullable varchar(40) without a default.
column_def parse_column(const QStringList& f, int line)
{
    // add-as <name> <type> <default> <not null>
    if (f.size() != 5)
        malformed(line, QStringLiteral("add-as takes a name, a type, a default and yes/no"));
    column_def c;
    c.name = f[1];
    bool ok = false;
    c.type = column_type::parse(f[2], &ok);
    if (!ok)
        malformed(line, QStringLiteral("unknown type ") + f[2]);
    // A lone "-" stands for no default; anything else is kept word for word as SQL text.
    c.has_default = f[3] != QLatin1String("-");
    if (c.has_default)
        c.default_sql = f[3];
    if (f[4] != QLatin1String("yes") && f[4] != QLatin1String("no"))
        malformed(line, QStringLiteral("not null is yes or no"));
    c.not_null = f[4] == QLatin1String("yes");
    return c;
}

// The lookup lower-cases the name, so it relies on the catalogue being keyed by lower-case table
// names. Null means the table is not in the catalogue.
const catalogue_table* find_table(const catalogue& cat, const QString& name)
{
    const auto it = cat.find(name.toLower());
    return it == cat.end() ? nullptr : &it->second;
}

// The pointer goes into the table's column vector: adding or erasing a column may leave it
// dangling, so callers finish with it first.
catalogue_column* find_column(catalogue_table& t, const QString& name)
{
    for (catalogue_column& c : t.columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

void erase_column(catalogue_table& t, const QString& name)
{
    for (auto it = t.columns.begin(); it != t.columns.end(); ++it)
        if (it->name.compare(name, Qt::CaseInsensitive) == 0) {
            // Erasing invalidates the iterator, so the loop must end here. A name that is not
            // found leaves the table as it was.
            t.columns.erase(it);
            return;
        }
}

// Stores the type in the engine's own spelling, the form type_matches() compares with, and shows a
// missing default as an empty string, which the copy action tests for.
catalogue_column as_catalogue(const dialect& sql, const column_def& c)
{
    catalogue_column out;
    out.name = c.name;
    out.type = sql.sql_type(c.type);
    out.not_null = c.not_null;
    out.default_sql = c.has_default ? c.default_sql : QString();
    return out;
}

// A column already present is left alone whatever its type, so repeating the action does no harm.
// The catalogue picture gains the column after the statements have run; if one throws, it does not
// claim a column that was never added.
void add_column(connection* conn, const dialect& sql, const table_def& table, const column_def& c,
                catalogue_table& current)
{
    if (current.column(c.name))
        return;
    if (conn)
        for (const QString& statement : sql.add_column_sql(table, c))
            conn->exec(statement);
    current.columns.push_back(as_catalogue(sql, c));
}

// Besides fetching the definition it serves as a check: a conversion that names a column outside
// the declared table stops with db_error, also when merely planning.
const column_def& declared(const table_def& table, const QString& column)
{
    const column_def* c = table.column(column);
    if (!c)
        throw db_error(-32, QStringLiteral("layout"),
                       QStringLiteral("conversion of %1 names the undeclared column %2").arg(table.name, column));
    return *c;
}

} // namespace

// The pointers refer into this set's own vector, so they are good for as long as the set lives
// unchanged. Entries keep the order of the text.
std::vector<const conversion*> conversion_set::for_table(const QString& table) const
{
    std::vector<const conversion*> out;
    for (const conversion& c : entries_)
        if (c.table.compare(table, Qt::CaseInsensitive) == 0)
            out.push_back(&c);
    return out;
}

// Parsed on the first call and shared from then on; C++ makes that first initialisation safe
// between threads. If parsing throws, nothing is stored and the next call tries again.
const conversion_set& conversion_set::year()
{
    static const conversion_set instance =
        parse(year_declaration_text(QStringLiteral("year.conversions"), "the year-database conversions are missing"));
    return instance;
}

// Works line by line with the last entry as its state: a `conversion` line opens an entry, and the
// `when` and action lines after it belong to that entry until the next one opens. The first fault
// throws, so a caller never gets a half-read set.
conversion_set conversion_set::parse(const QString& text)
{
    conversion_set out;
    const QStringList lines = text.split(u'\n');
    for (int n = 0; n < lines.size(); ++n) {
        QString raw = lines[n];
        // Text with CRLF line ends would otherwise leave a carriage return on the last field, and
        // comparisons such as yes/no would fail.
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        // A comment needs its # in the very first column; an indented one is read as an item and
        // refused as malformed.
        if (raw.trimmed().isEmpty() || raw.startsWith(u'#'))
            continue;
        // Empty fields are kept, so a stray trailing tab counts as one more field and trips the
        // exact count checks below.
        const QStringList f = raw.split(u'\t');
        const QString& key = f[0];
        const int line = n + 1;
        if (key == QLatin1String("conversion")) {
            if (f.size() != 4)
                malformed(line, QStringLiteral("conversion takes a table, a step and a name"));
            conversion c;
            c.table = f[1];
            bool ok = false;
            c.step = f[2].toInt(&ok);
            if (!ok || c.step < 1 || c.step > 8)
                malformed(line, QStringLiteral("a step is 1 to 8"));
            c.name = f[3];
            c.line = line;
            out.entries_.push_back(std::move(c));
            continue;
        }
        if (out.entries_.empty())
            malformed(line, QStringLiteral("an item before the first conversion"));
        // The reference stays good for the rest of this pass, because entries are added just in
        // the branch above, which has already moved on to the next line.
        conversion& c = out.entries_.back();
        if (key == QLatin1String("when")) {
            // This first check makes f[1] and f[2] readable; the exact count depends on the test
            // and follows once that is known.
            if (f.size() < 3)
                malformed(line, QStringLiteral("when takes a test and a column"));
            conversion_probe p;
            const QString& test = f[1];
            if (test == QLatin1String("missing"))
                p.what = conversion_probe::kind::missing;
            else if (test == QLatin1String("present"))
                p.what = conversion_probe::kind::present;
            else if (test == QLatin1String("type"))
                p.what = conversion_probe::kind::type_is;
            else if (test == QLatin1String("not-type"))
                p.what = conversion_probe::kind::type_is_not;
            else if (test == QLatin1String("index"))
                p.what = conversion_probe::kind::has_index;
            else
                malformed(line, QStringLiteral("unknown test ") + test);
            const bool typed = p.what == conversion_probe::kind::type_is || p.what == conversion_probe::kind::type_is_not;
            if (f.size() != (typed ? 4 : 3))
                malformed(line, QStringLiteral("wrong number of fields for ") + test);
            // The first dot separates table from column: orders.total gives table orders and
            // column total, while plain total leaves the table empty, meaning the entry's own.
            const int dot = f[2].indexOf(u'.');
            if (dot >= 0) {
                p.table = f[2].left(dot);
                p.column = f[2].mid(dot + 1);
            } else {
                p.column = f[2];
            }
            // Alternatives are separated by a bar: varchar(40)|bigint gives two, and matching
            // either one is enough.
            if (typed)
                p.types = f[3].split(u'|');
            c.probes.push_back(std::move(p));
            continue;
        }
        // The items whose fields are their values in turn; a list item
        // takes one action per column of its comma-separated list.
        struct plain_item {
            const char* key;
            conversion_action::kind what;
            // Counts the key itself as well, which is why the error message below reports one
            // less.
            int fields;
            bool per_column;
        };
        static constexpr plain_item plain[] = {
            {"add", conversion_action::kind::add, 2, true},
            {"rename", conversion_action::kind::rename, 3, false},
            {"copy", conversion_action::kind::copy, 3, false},
            {"drop", conversion_action::kind::drop, 2, false},
            {"drop-index", conversion_action::kind::drop_index, 2, false},
            {"retype", conversion_action::kind::retype, 2, true},
            {"replace", conversion_action::kind::replace, 1, false},
        };
        const auto item = std::find_if(std::begin(plain), std::end(plain),
                                       [&key](const plain_item& p) { return key == QLatin1String(p.key); });
        conversion_action a;
        if (item != std::end(plain)) {
            if (f.size() != item->fields)
                malformed(line, QStringLiteral("%1 takes %2 fields").arg(key).arg(item->fields - 1));
            // A list such as "name, city" becomes two separate actions, with the blanks around
            // each name trimmed. They are stored here, so the common push at the end of the loop
            // is skipped.
            if (item->per_column) {
                for (const QString& col : f[1].split(u',')) {
                    conversion_action one;
                    one.what = item->what;
                    one.a = col.trimmed();
                    c.actions.push_back(one);
                }
                continue;
            }
            a.what = item->what;
            // value() yields an empty string for a field that is not there, so items with fewer
            // values need no case of their own. The order matters: rename has the old name in `a`
            // and the new one in `b`, but copy has the target in `a` and the source in `b`.
            a.a = f.value(1);
            a.b = f.value(2);
        } else if (key == QLatin1String("add-as")) {
            a.what = conversion_action::kind::add_as;
            a.column = parse_column(f, line);
            a.a = a.column.name;
        } else if (key == QLatin1String("set")) {
            if (f.size() != 2 && f.size() != 3)
                malformed(line, QStringLiteral("set takes assignments and an optional condition"));
            a.what = conversion_action::kind::set;
            a.a = f[1];
            a.b = f.value(2);
        } else {
            malformed(line, QStringLiteral("unknown item ") + key);
        }
        c.actions.push_back(std::move(a));
    }
    // Can be checked only after the last line, since an entry's actions may follow at any
    // distance. Probes are not demanded: an entry without them is always due.
    for (const conversion& c : out.entries_)
        if (c.actions.empty())
            malformed(c.line, QStringLiteral("a conversion without actions"));
    return out;
}

// Takes one of two routes: a fully written type must equal the engine's spelling exactly, while
// one that leaves its length or scale open is compared as a prefix. Case and outer blanks do not
// count.
bool type_matches(const dialect& sql, const QString& actual, const QString& written)
{
    const QString have = actual.trimmed().toLower();
    const QString want = written.trimmed().toLower();
    bool ok = false;
    const column_type full = column_type::parse(want, &ok);
    // A bare varchar, char, nvarchar or numeric may parse, yet it leaves its size open, so it must
    // not take the exact comparison.
    if (ok && (want.contains(u'(') || (full.kind != column_type::base::varchar && full.kind != column_type::base::char_
                                        && full.kind != column_type::base::nvarchar && full.kind != column_type::base::numeric)))
        return have == sql.sql_type(full).toLower();
    // A kind with its precision only, or a bare kind: compare the engine's
    // spelling up to the part that is left open.
    const int paren = want.indexOf(u'(');
    const QString base = paren < 0 ? want : want.left(paren);
    // Builds a throwaway type with dummy sizes just to learn how the engine spells the kind; the
    // sizes are cut off again below. Numeric is given two numbers, precision and scale.
    column_type sample = column_type::parse(base == QLatin1String("numeric") ? QStringLiteral("numeric(1,0)")
                                                                               : base + QStringLiteral("(1)"), &ok);
    if (!ok)
        return false;
    QString prefix = sql.sql_type(sample).toLower();
    prefix = prefix.left(prefix.indexOf(u'(') + 1);
    // The closing comma ends the precision. Where the engine writes numeric(p,s), numeric(15)
    // becomes the prefix "numeric(15,", which fits numeric(15,2), whereas numeric(1) becomes
    // "numeric(1," and does not.
    if (paren >= 0)
        prefix += want.mid(paren + 1).remove(u')') + u',';
    return have.startsWith(prefix);
}

namespace {

// A probe without a table looks at `own`, the current state of the entry's table; a table named
// outright is read from `cat`. When that table does not exist no test holds, not even `missing`,
// which asks for a table that is there but lacks the column.
bool probe_holds(const dialect& sql, const catalogue& cat, const catalogue_table& own, const conversion_probe& probe)
{
    const catalogue_table* t = probe.table.isEmpty() ? &own : find_table(cat, probe.table);
    const catalogue_column* c = t ? t->column(probe.column) : nullptr;
    switch (probe.what) {
    case conversion_probe::kind::missing: return t && !c;
    case conversion_probe::kind::present: return c != nullptr;
    case conversion_probe::kind::has_index:
        return t && t->indexes.contains(probe.column, Qt::CaseInsensitive);
    case conversion_probe::kind::type_is:
    case conversion_probe::kind::type_is_not: {
        // An absent column fails both type tests, so type_is_not means "present with another
        // type", not simply the opposite of type_is.
        if (!c)
            return false;
        bool any = false;
        for (const QString& w : probe.types)
            any = any || type_matches(sql, c->type, w);
        return probe.what == conversion_probe::kind::type_is ? any : !any;
    }
    }
    return false;
}

} // namespace

bool conversion_due(const dialect& sql, const catalogue& cat, const catalogue_table& own, const conversion& entry)
{
    for (const conversion_probe& p : entry.probes)
        if (!probe_holds(sql, cat, own, p))
            return false;
    return true;
}

// Actions run strictly in order and each sees `current` as the earlier ones left it. If one
// throws, the caller's rollback can undo the database work, but `current` keeps the changes made
// so far.
void run_conversion(connection* conn, const dialect& sql, const table_def& table, const conversion& entry,
                    catalogue_table& current, int company)
{
    const QString& t = table.name;
    auto exec = [&](const QString& statement) {
        if (conn)
            conn->exec(statement);
    };
    for (const conversion_action& a : entry.actions) {
        switch (a.what) {
        case conversion_action::kind::add:
            add_column(conn, sql, table, declared(table, a.a), current);
            break;
        case conversion_action::kind::add_as:
            add_column(conn, sql, table, a.column, current);
            break;
        case conversion_action::kind::rename: {
            catalogue_column* from = find_column(current, a.a);
            // No old column means there is nothing to carry over, for instance because the rename
            // was already made.
            if (!from)
                break;
            if (const catalogue_column* onto = current.column(a.b)) {
                // The new name is taken: its column takes the values, and
                // the old column goes, so no value is lost either way.
                exec(QStringLiteral("UPDATE %1 SET %2 = %3")
                         .arg(t, onto->name, sql.convert_value_sql(from->name, from->type, onto->type)));
                // drop_column_sql() needs a real connection to work out its statements, so the
                // whole step is skipped when planning instead of going through `exec`.
                if (conn)
                    for (const QString& s : sql.drop_column_sql(*conn, t, from->name))
                        conn->exec(s);
                // Comes last because `from` and `onto` point into the column list and are no
                // longer valid after the erase.
                erase_column(current, a.a);
                break;
            }
            exec(sql.rename_column_sql(t, from->name, a.b));
            from->name = a.b;
            break;
        }
        case conversion_action::kind::copy: {
            const catalogue_column* to = current.column(a.a);
            const catalogue_column* from = current.column(a.b);
            // Unlike rename and drop, which pass over an absent column, a copy needs both of its
            // columns and stops the conversion without them.
            if (!to || !from)
                throw db_error(-33, QStringLiteral("layout"),
                               QStringLiteral("conversion of %1: no column %2 or %3").arg(t, a.a, a.b));
            QString value = sql.convert_value_sql(from->name, from->type, to->type);
            // A NOT NULL column takes its default where the old one was NULL.
            if (to->not_null && !to->default_sql.isEmpty())
                value = QStringLiteral("COALESCE(%1, %2)").arg(value, to->default_sql);
            exec(QStringLiteral("UPDATE %1 SET %2 = %3").arg(t, to->name, value));
            break;
        }
        case conversion_action::kind::set: {
            QString statement = QStringLiteral("UPDATE %1 SET %2").arg(t, a.a);
            if (!a.b.isEmpty())
                statement += QStringLiteral(" WHERE ") + a.b;
            // The run's company is a bound value.
            QVariantList params;
            static const QString mark = QStringLiteral(":company");
            // Each mark becomes a ? and adds one more copy of the value, keeping placeholders and
            // positional parameters equal in number: "a = :company, b = :company" ends with two of
            // both. `current` is untouched, as only row values change.
            for (int at = statement.indexOf(mark); at >= 0; at = statement.indexOf(mark, at)) {
                statement.replace(at, mark.size(), QStringLiteral("?"));
                params << company;
            }
            if (conn)
                conn->exec(statement, params);
            break;
        }
        case conversion_action::kind::drop:
            if (const catalogue_column* c = current.column(a.a)) {
                if (conn)
                    for (const QString& s : sql.drop_column_sql(*conn, t, c->name))
                        conn->exec(s);
                erase_column(current, a.a);
            }
            break;
        case conversion_action::kind::drop_index:
            // Both names go through index_name() before they are compared, so the match is made on
            // the name the index has in the database. The loop must stop after the erase, which
            // invalidates its iterator.
            for (auto it = current.indexes.begin(); it != current.indexes.end(); ++it)
                if (dialect::index_name(t, *it) == dialect::index_name(t, a.a)) {
                    exec(QStringLiteral("DROP INDEX %1").arg(dialect::index_name(t, a.a)));
                    current.indexes.erase(it);
                    break;
                }
            break;
        case conversion_action::kind::retype:
            // Called for its check alone: an undeclared column throws here, and `current` goes on
            // showing the old type.
            declared(table, a.a);
            break;
        case conversion_action::kind::replace:
            exec(QStringLiteral("DROP TABLE %1").arg(t));
            for (const QString& statement : sql.create_table_sql(table))
                exec(statement);
            // The rows are gone with the old table, and the picture is rebuilt from the
            // declaration so that later actions find the new columns and indexes.
            current.columns.clear();
            current.indexes.clear();
            for (const column_def& c : table.columns)
                current.columns.push_back(as_catalogue(sql, c));
            for (const index_def& i : table.indexes)
                current.indexes << i.name;
            break;
        }
    }
}

} // namespace kavon
