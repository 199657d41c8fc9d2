#include "database/dialect_extra_plan.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <algorithm>

#include "database/connection.h"

namespace kavon {

namespace {

// `sql` with each `?` outside a quoted text replaced by its value written
// as the driver writes a literal: the server explains a statement with its
// values in place, as it plans the statement it runs with them.
QString with_literals(connection& conn, const QString& sql, const QVariantList& params)
{
    QString out;
    out.reserve(sql.size() + params.size() * 8);
    int next = 0;
    bool quoted = false;
    for (const QChar ch : sql) {
        if (ch == u'\'')
            quoted = !quoted;
        if (ch != u'?' || quoted) {
            out += ch;
            continue;
        }
        const QVariant v = next < params.size() ? params.at(next) : QVariant();
        ++next;
        QSqlField field(QString(), v.isValid() ? v.metaType() : QMetaType(QMetaType::QString));
        field.setValue(v);
        out += conn.db().driver()->formatValue(field);
    }
    return out;
}

// The names a large table goes by in `sql`: its own and each alias.
QStringList names_of(const QString& sql, const QString& table)
{
    QStringList names{table.toLower()};
    static const QStringList not_aliases{"where", "join", "left", "inner", "on", "order", "group", "limit", "union",
                                         "set", "values", "cross", "natural", "using"};
    const QRegularExpression alias(QStringLiteral("\\b%1\\s+(?:AS\\s+)?([A-Za-z_][A-Za-z_0-9]*)")
                                       .arg(QRegularExpression::escape(table)),
                                   QRegularExpression::CaseInsensitiveOption);
    for (auto it = alias.globalMatch(sql); it.hasNext();) {
        const QString name = it.next().captured(1).toLower();
        if (!not_aliases.contains(name) && !names.contains(name))
            names << name;
    }
    return names;
}

// The table of `large` that `name` (a table or an alias in `sql`) stands
// for; empty for none.
QString large_named(const QString& sql, const QStringList& large, const QString& name)
{
    for (const QString& table : large)
        if (names_of(sql, table).contains(name.toLower()))
            return table;
    return {};
}

void note_once(QStringList& tables, const QString& table)
{
    if (!table.isEmpty() && !tables.contains(table, Qt::CaseInsensitive))
        tables << table;
}

// The rows a seek along `index` reaches with `equal` leading columns
// bound, against the table's rows, from the planner's statistics; -1 where
// they are not kept.
double share_reached(connection& conn, const QString& index, int equal)
{
    const QVariant stat = conn.scalar(QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE idx = ?"), {index});
    const QStringList counts = stat.toString().split(u' ', Qt::SkipEmptyParts);
    if (counts.size() < 2)
        return -1;
    // An index of some rows only counts its own entries: the share is of
    // the table's rows.
    const QString made = conn.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?"), {index}).toString();
    const QString table = conn.scalar(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ?"), {index}).toString();
    const double rows = made.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive) && !table.isEmpty()
        ? conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toDouble()
        : counts.at(0).toDouble();
    const double reached = equal <= 0 ? rows : counts.value(std::min(equal, int(counts.size()) - 1)).toDouble();
    return rows > 0 ? reached / rows : -1;
}

} // namespace

statement_plan plan_of(connection& conn, const QString& sql, const QVariantList& params, const QStringList& large)
{
    statement_plan out;
    QStringList lines;
    const bool embedded = conn.engine() == engine_kind::sqlite;
    // The server runs the statement to tell the rows each step met, as its
    // statistics only guess how many a filter passes over.
    const std::vector<QVariantList> rows = embedded
        ? conn.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params)
        : conn.rows(QStringLiteral("EXPLAIN (ANALYZE, TIMING OFF) ") + with_literals(conn, sql, params));
    for (const QVariantList& row : rows)
        lines << row.last().toString();
    out.text = lines.join(u'\n');

    const auto is_large = [&](const QString& name) { return large_named(sql, large, name); };
    const auto read_whole = [&](const QString& table) { note_once(out.whole_reads, table); };
    if (embedded) {
        // "SCAN name" (with or without an index: every entry read); "SEARCH
        // name USING ... INDEX index (a=? AND b=?)" reads whole when the
        // statistics say its bound leading columns reach half the table;
        // "USE TEMP B-TREE FOR ..." sorts.
        static const QRegularExpression scan(QStringLiteral("^\\W*SCAN ([A-Za-z_0-9]+)"));
        static const QRegularExpression seek(
            QStringLiteral("^\\W*SEARCH ([A-Za-z_0-9]+) USING (?:COVERING )?INDEX ([A-Za-z_0-9]+) \\(([^)]*)\\)"));
        for (const QString& line : lines) {
            if (line.contains(QLatin1String("USE TEMP B-TREE")))
                out.sorts = true;
            if (const QRegularExpressionMatch m = scan.match(line); m.hasMatch())
                read_whole(is_large(m.captured(1)));
            if (const QRegularExpressionMatch m = seek.match(line); m.hasMatch()) {
                const QString table = is_large(m.captured(1));
                if (table.isEmpty())
                    continue;
                // A lone MIN or MAX over a covering index reads its one end.
                static const QRegularExpression lone_end(QStringLiteral("^\\s*SELECT\\s+(MIN|MAX)\\([^)]*\\)\\s+FROM\\s"),
                                                         QRegularExpression::CaseInsensitiveOption);
                if (line.contains(QLatin1String("COVERING INDEX")) && lone_end.match(sql).hasMatch())
                    continue;
                // A range on the next column bounds the walk beyond what the
                // statistics tell; equalities alone are judged by them.
                const QString terms = m.captured(3);
                if (terms.contains(QLatin1String(">?")) || terms.contains(QLatin1String("<?")))
                    continue;
                const int equal = int(terms.count(QLatin1String("=?")));
                if (share_reached(conn, m.captured(2), equal) >= 0.5)
                    read_whole(table);
            }
        }
        return out;
    }
    // PostgreSQL: each step over a table with the rows it returned and those
    // its filter passed over ("rows=R loops=L", "Rows Removed by Filter:
    // X"); a step that met half the table's rows read it whole. A "Sort"
    // or "Incremental Sort" step sorts.
    static const QRegularExpression step(
        QStringLiteral("Scan(?: using [A-Za-z_0-9]+)? on ([A-Za-z_0-9]+)(?: ([A-Za-z_0-9]+))?.*actual rows=(\\d+) loops=(\\d+)"));
    static const QRegularExpression removed(QStringLiteral("Rows Removed by (?:Filter|Index Recheck): (\\d+)"));
    static const QRegularExpression sort(QStringLiteral("(^|->)\\s*(Incremental )?Sort\\s+\\("));
    QString table;
    double met = 0;
    const auto step_ended = [&] {
        if (table.isEmpty())
            return;
        const double all = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toDouble();
        if (all > 0 && met >= all / 2)
            read_whole(table);
        table.clear();
    };
    double loops = 1;
    for (const QString& line : lines) {
        // A sort that met no row (its input proven empty) sorted nothing.
        if (sort.match(line).hasMatch() && !line.contains(QLatin1String("actual rows=0 ")))
            out.sorts = true;
        if (const QRegularExpressionMatch m = step.match(line); m.hasMatch()) {
            step_ended();
            table = is_large(m.captured(1));
            loops = m.captured(4).toDouble();
            met = m.captured(3).toDouble() * loops;
        } else if (const QRegularExpressionMatch r = removed.match(line); r.hasMatch() && !table.isEmpty()) {
            met += r.captured(1).toDouble() * loops;
        } else if (line.contains(QLatin1String("->"))) {
            step_ended();
        }
    }
    step_ended();
    return out;
}

join_plan join_plan_of(connection& conn, const QString& sql, const QVariantList& params, const QStringList& large,
                       const QStringList& scope)
{
    // Bound columns that pick no fewer rows than the scope does.
    const auto scope_only = [&](const QStringList& columns) {
        if (columns.isEmpty())
            return false;
        for (const QString& c : columns)
            if (!scope.contains(c, Qt::CaseInsensitive))
                return false;
        return true;
    };
    join_plan out;
    const auto is_large = [&](const QString& name) { return large_named(sql, large, name); };
    const auto read_whole = [&](const QString& table) { note_once(out.inner_whole_reads, table); };
    QStringList lines;
    if (conn.engine() == engine_kind::sqlite) {
        // Rows of (id, parent, -, step). The loops of one join are the
        // SCAN and SEARCH steps under one parent, outermost first; a SCAN
        // after the first, or any under a correlated subquery, is read
        // again for each row before it.
        struct step {
            int parent;
            QString text;
        };
        QHash<int, step> steps;
        QHash<int, int> loops_under;
        static const QRegularExpression scan(QStringLiteral("^SCAN ([A-Za-z_0-9]+)"));
        for (const QVariantList& row : conn.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params)) {
            const int id = row.value(0).toInt(), parent = row.value(1).toInt();
            const QString text = row.last().toString();
            steps.insert(id, {parent, text});
            lines << text;
            const bool loop = text.startsWith(QLatin1String("SCAN ")) || text.startsWith(QLatin1String("SEARCH "));
            if (!loop)
                continue;
            const int before = loops_under.value(parent, 0);
            loops_under[parent] = before + 1;
            bool correlated = false;
            for (int up = parent; up != 0 && steps.contains(up); up = steps.value(up).parent)
                correlated = correlated || steps.value(up).text.startsWith(QLatin1String("CORRELATED "));
            if (before == 0 && !correlated)
                continue;
            if (const QRegularExpressionMatch m = scan.match(text); m.hasMatch())
                read_whole(is_large(m.captured(1)));
            static const QRegularExpression seek(
                QStringLiteral("^SEARCH ([A-Za-z_0-9]+) USING (?:COVERING )?INDEX [A-Za-z_0-9]+ \\(([^)]*)\\)"));
            if (const QRegularExpressionMatch m = seek.match(text); m.hasMatch()) {
                QStringList columns;
                bool ranged = false;
                for (const QString& term : m.captured(2).split(QStringLiteral(" AND "))) {
                    ranged = ranged || !term.contains(u'=') || term.contains(u'>') || term.contains(u'<');
                    columns << term.section(u'=', 0, 0).trimmed();
                }
                if (!ranged && scope_only(columns))
                    read_whole(is_large(m.captured(1)));
            }
        }
        out.text = lines.join(u'\n');
        return out;
    }
    for (const QVariantList& row : conn.rows(QStringLiteral("EXPLAIN ") + with_literals(conn, sql, params)))
        lines << row.last().toString();
    out.text = lines.join(u'\n');
    // Each step's depth is where its name begins; a Nested Loop's second
    // child, and a SubPlan's steps, run again for each row before them.
    const auto depth = [](const QString& line) {
        const qsizetype arrow = line.indexOf(QLatin1String("->"));
        qsizetype at = 0;
        while (at < line.size() && line.at(at) == u' ')
            ++at;
        return int(arrow >= 0 && arrow == at ? arrow + 2 : at);
    };
    const auto is_step = [](const QString& line) { return line.trimmed().startsWith(QLatin1String("->")); };
    static const QRegularExpression seq(QStringLiteral("Seq Scan on ([A-Za-z_0-9]+)"));
    static const QRegularExpression by_index(QStringLiteral("Index (?:Only )?Scan (?:Backward )?using [A-Za-z_0-9]+ on ([A-Za-z_0-9]+)"));
    static const QRegularExpression bound(QStringLiteral("([A-Za-z_0-9]+) = "));
    const auto whole_in = [&](qsizetype from, qsizetype to) {
        for (qsizetype j = from; j < to; ++j) {
            if (const QRegularExpressionMatch m = seq.match(lines.at(j)); m.hasMatch())
                read_whole(is_large(m.captured(1)));
            const QRegularExpressionMatch m = by_index.match(lines.at(j));
            if (!m.hasMatch() || j + 1 >= lines.size() || !lines.at(j + 1).contains(QLatin1String("Index Cond:")))
                continue;
            QStringList columns;
            for (auto it = bound.globalMatch(lines.at(j + 1)); it.hasNext();)
                columns << it.next().captured(1);
            if (scope_only(columns))
                read_whole(is_large(m.captured(1)));
        }
    };
    // The end of the subtree of the step at `i`.
    const auto subtree_end = [&](qsizetype i) {
        const int d = depth(lines.at(i));
        qsizetype j = i + 1;
        while (j < lines.size() && (!is_step(lines.at(j)) || depth(lines.at(j)) > d)
               && !(lines.at(j).trimmed().startsWith(QLatin1String("SubPlan")) && depth(lines.at(j)) <= d))
            ++j;
        return j;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.trimmed().startsWith(QLatin1String("SubPlan"))) {
            qsizetype j = i + 1;
            while (j < lines.size() && depth(lines.at(j)) > depth(line))
                ++j;
            whole_in(i + 1, j);
            continue;
        }
        if (!line.contains(QLatin1String("Nested Loop")))
            continue;
        const qsizetype end = subtree_end(i);
        int children = 0;
        for (qsizetype j = i + 1; j < end; ++j) {
            if (!is_step(lines.at(j)))
                continue;
            // The first step below is the first child; the next at its depth the second.
            const qsizetype child_end = subtree_end(j);
            if (++children == 2) {
                whole_in(j, child_end);
                break;
            }
            j = child_end - 1;
        }
    }
    return out;
}

bool keeps_subquery_order(const connection& conn) { return conn.engine() == engine_kind::postgres; }

bool groups_by_sorting(const connection& conn) { return conn.engine() == engine_kind::sqlite; }

} // namespace kavon
