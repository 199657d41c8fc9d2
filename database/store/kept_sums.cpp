#include "database/store/kept_sums.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/dialect_extra_plan.h"
#include "database/schema.h"

namespace kavon::store {

namespace {

QString key_list(const kept_sums& sums) { return sums.keys.join(QStringLiteral(", ")); }

// The statement that adds one combination's amount and count to its sum
// row, made when it has none.
QString add_sql(const kept_sums& sums, const QString& source)
{
    return QStringLiteral("INSERT INTO %1 (%2, %3, %4) %5 ON CONFLICT (%2) DO UPDATE SET %3 = %1.%3 + excluded.%3,"
                          " %4 = %1.%4 + excluded.%4")
        .arg(sums.table, key_list(sums), sums.summed, sums.count, source);
}

void drop_empty(connection& conn, const kept_sums& sums, short company)
{
    conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = 0").arg(sums.table, sums.keys.first(), sums.count),
              {company});
}

} // namespace

void sum_changes::add(const QVariantList& key, qint64 amount, qint64 count)
{
    QString text;
    for (const QVariant& v : key) {
        text += v.toString();
        text += QChar(0x1f);
    }
    const auto it = at_.constFind(text);
    if (it == at_.cend()) {
        at_.insert(text, changes_.size());
        changes_.push_back({key, amount, count});
        return;
    }
    changes_[*it].amount += amount;
    changes_[*it].count += count;
}

void change_sums(connection& conn, const kept_sums& sums, const std::vector<sum_change>& changes)
{
    if (changes.empty())
        return;
    QStringList marks;
    for (int i = 0; i < sums.keys.size() + 2; ++i)
        marks << QStringLiteral("?");
    const QString sql =
        add_sql(sums, QStringLiteral("VALUES (%1)").arg(marks.join(QStringLiteral(", "))));
    QList<short> companies;
    for (const sum_change& c : changes) {
        QVariantList v = c.key;
        v << c.amount << c.count;
        conn.exec(sql, v);
        const short company = short(c.key.value(0).toInt());
        if (c.count < 0 && !companies.contains(company))
            companies << company;
    }
    for (const short company : companies)
        drop_empty(conn, sums, company);
}

namespace {

// The rows `where` selects, grouped by the sums' keys: the keys, the sum
// (negated with `sign` -1) and the count.
QString grouped_rows(const kept_sums& sums, const QString& where, int sign)
{
    const QString s = sign < 0 ? QStringLiteral("-") : QString();
    if (sums.owner.isEmpty())
        return QStringLiteral("SELECT %1, %2SUM(%3), %2COUNT(*) FROM %4 WHERE (%5) AND %3 <> 0 GROUP BY %1")
            .arg(key_list(sums), s, sums.summed, sums.rows, where);
    QStringList keys, groups, match;
    for (qsizetype i = 0; i < sums.keys.size(); ++i) {
        keys << sums.key_values.value(sums.keys[i], QStringLiteral("r.") + sums.keys[i]);
        groups << QString::number(i + 1);
    }
    for (const QString& c : sums.owner_match)
        match << QStringLiteral("o.%1 = r.%1").arg(c);
    return QStringLiteral("SELECT %1, %2SUM(r.%3), %2COUNT(*) FROM %4 r JOIN %5 o ON %6"
                          " WHERE (%7) AND (%8) AND r.%3 <> 0 GROUP BY %9")
        .arg(keys.join(QStringLiteral(", ")), s, sums.summed, sums.rows, sums.owner, match.join(QStringLiteral(" AND ")),
             where, sums.owner_holds, groups.join(QStringLiteral(", ")));
}

} // namespace

void add_rows_to_sums(connection& conn, const kept_sums& sums, const QString& where, const QVariantList& values,
                      int sign)
{
    // "WHERE" stands before ON CONFLICT so that the engines read the upsert
    // of a SELECT alike.
    conn.exec(add_sql(sums, grouped_rows(sums, where, sign)), values);
    if (sign < 0)
        conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = 0").arg(sums.table, sums.count));
}

void clear_sums(connection& conn, const kept_sums& sums, const QString& where, const QVariantList& values)
{
    conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(sums.table, where), values);
}

namespace {

// Whether a key of sums over records is taken from the record (its
// expression names the record's alias).
bool from_record(const kept_sums& sums, const QString& key)
{
    static const QRegularExpression record(QStringLiteral("\\bo\\."));
    return record.match(sums.key_values.value(key)).hasMatch();
}

// A column of a work table shaped as `like`, named `name`, without its
// default or its NOT NULL.
column_def work_column(const table_def& table, const QString& like, const QString& name)
{
    column_def c = *table.column(like);
    c.name = name;
    c.has_default = false;
    c.not_null = false;
    return c;
}

// The rows' part of add_owned_rows_again where the engine would sort every
// row to group them: the rows of the records that hold are read once, in
// the order of the records' work table, and gathered in memory by their
// kind and their own keys (the sums have few combinations, the rows are
// many); each combination is then added as change_sums adds it.
void add_owned_rows_in_memory(connection& conn, const kept_sums& sums, short company, const QString& kinds,
                              const QString& of, const QStringList& record_keys, const QStringList& row_values,
                              const QStringList& match)
{
    QHash<qint64, QVariantList> kind_keys;
    for (const QVariantList& k : conn.rows(QStringLiteral("SELECT g, %1 FROM %2").arg(record_keys.join(QStringLiteral(", ")), kinds)))
        kind_keys.insert(k.value(0).toLongLong(), k.mid(1));
    const table_def& sums_table = schema::year().table(sums.table);
    struct gathered {
        QVariantList row_keys;
        qint64 kind = 0;
        qint64 amount = 0;
        qint64 count = 0;
    };
    std::vector<gathered> found;
    std::unordered_map<std::string, size_t> at;
    std::string key;
    // The keys of the rows' own, as their columns of the sums take them.
    QStringList own;
    for (const QString& k : sums.keys)
        if (!from_record(sums, k))
            own << k;
    const auto whole = [](std::string_view text) {
        qint64 v = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (error == std::errc() && end == text.data() + text.size())
            return v;
        // A decimal's text ("123.5000"): its whole part, the fraction
        // rounded half away from zero, read digit by digit.
        const size_t point = text.find('.');
        if (point == std::string_view::npos
            || std::from_chars(text.data(), text.data() + point, v).ec != std::errc())
            return qint64(0);
        const bool up = point + 1 < text.size() && text[point + 1] >= '5' && text[point + 1] <= '9';
        if (up)
            v += text.front() == '-' ? -1 : 1;
        return v;
    };
    conn.read_texts(QStringLiteral("SELECT w.g, %1, r.%2 FROM %3 w %4 %5 r ON %6 WHERE r.%7 = ? AND r.%2 <> 0")
                        .arg(row_values.join(QStringLiteral(", ")), sums.summed, of, conn.sql().ordered_join_sql(),
                             sums.rows, match.join(QStringLiteral(" AND ")), sums.keys.first()),
                    {company}, [&](const std::string_view* values, int columns) {
                        key.clear();
                        for (int c = 0; c < columns - 1; ++c) {
                            key.append(values[c]);
                            key.push_back('\x1f');
                        }
                        auto it = at.find(key);
                        if (it == at.end()) {
                            gathered g;
                            g.kind = whole(values[0]);
                            for (int c = 1; c < columns - 1; ++c) {
                                const QString text = QString::fromUtf8(values[c].data(), qsizetype(values[c].size()));
                                const column_def* column = sums_table.column(own.value(c - 1));
                                if (column && column->type.is_integer())
                                    g.row_keys << whole(values[c]);
                                else
                                    g.row_keys << text;
                            }
                            it = at.emplace(key, found.size()).first;
                            found.push_back(std::move(g));
                        }
                        gathered& g = found[it->second];
                        g.amount += whole(values[columns - 1]);
                        ++g.count;
                    });
    std::vector<sum_change> changes;
    changes.reserve(found.size());
    for (const gathered& g : found) {
        const QVariantList record = kind_keys.value(g.kind);
        sum_change c;
        int r = 0, o = 0;
        for (const QString& k : sums.keys)
            c.key << (from_record(sums, k) ? record.value(r++) : g.row_keys.value(o++));
        c.amount = g.amount;
        c.count = g.count;
        changes.push_back(std::move(c));
    }
    change_sums(conn, sums, changes);
}

// The sums over records of a company counted again, so that the rows are
// never sorted on every key: the few kinds of record (what the keys take
// from a record) are numbered first, then each record's kind is noted, and
// the rows are grouped by their kind and their own keys only; each kind's
// keys join the few groups at the end. A key is never NULL (the sums'
// keys are NOT NULL), so the kinds are matched by plain equality.
void add_owned_rows_again(connection& conn, const kept_sums& sums, short company)
{
    const table_def& sums_table = schema::year().table(sums.table);
    const table_def& owners = schema::year().table(sums.owner);
    const QString kinds = QStringLiteral("kept_sum_kinds"), of = QStringLiteral("kept_sum_owners");
    QStringList record_keys, record_values, row_values, kind_match, groups, rows_by;
    std::vector<column_def> kind_columns{work_column(sums_table, sums.count, QStringLiteral("g"))};
    std::vector<column_def> owner_columns;
    for (const QString& k : sums.keys) {
        if (from_record(sums, k)) {
            record_keys << k;
            record_values << sums.key_values.value(k);
            kind_match << QStringLiteral("k.%1 = %2").arg(k, sums.key_values.value(k));
            kind_columns.push_back(work_column(sums_table, k, k));
        } else {
            row_values << sums.key_values.value(k, QStringLiteral("r.") + k) + QStringLiteral(" AS ") + k;
            groups << QString::number(groups.size() + 2);
        }
    }
    // No key taken from the record: the rows sort on their own keys alone.
    if (record_keys.isEmpty()) {
        add_rows_to_sums(conn, sums, QStringLiteral("r.%1 = ?").arg(sums.keys.first()), {company});
        return;
    }
    QStringList match, owner_names;
    for (const QString& c : sums.owner_match) {
        match << QStringLiteral("w.%1 = r.%1").arg(c);
        owner_names << c;
        owner_columns.push_back(work_column(owners, c, c));
    }
    owner_columns.push_back(work_column(sums_table, sums.count, QStringLiteral("g")));
    const QString held = QStringLiteral("o.%1 = ? AND (%2)").arg(sums.keys.first(), sums.owner_holds);
    for (const QString& t : {kinds, of})
        conn.exec(QStringLiteral("DROP TABLE IF EXISTS ") + t);
    // Both keyed, so that every join of them finds their rows through the
    // key whatever the statistics of the tables beside them say.
    conn.exec(conn.sql().create_temp_table_sql(kinds, kind_columns, {QStringLiteral("g")}));
    conn.exec(conn.sql().create_temp_table_sql(of, owner_columns, owner_names));
    conn.exec(QStringLiteral("INSERT INTO %1 (g, %2) SELECT ROW_NUMBER() OVER (), d.* FROM (SELECT DISTINCT %3 FROM %4 o "
                             "WHERE %5) d")
                  .arg(kinds, record_keys.join(QStringLiteral(", ")), record_values.join(QStringLiteral(", ")), sums.owner,
                       held),
              {company});
    conn.exec(QStringLiteral("INSERT INTO %1 (%2, g) SELECT %3, k.g FROM %4 o JOIN %5 k ON %6 WHERE %7")
                  .arg(of, owner_names.join(QStringLiteral(", ")),
                       QStringLiteral("o.") + owner_names.join(QStringLiteral(", o.")), sums.owner, kinds,
                       kind_match.join(QStringLiteral(" AND ")), held),
              {company});
    if (groups_by_sorting(conn)) {
        add_owned_rows_in_memory(conn, sums, company, kinds, of, record_keys, row_values, match);
    } else {
        QStringList picked;
        for (const QString& k : sums.keys)
            picked << (from_record(sums, k) ? QStringLiteral("k.") : QStringLiteral("x.")) + k;
        conn.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) SELECT %5, x.s, x.c FROM (SELECT w.g AS g, %6, SUM(r.%3) AS s, "
                                 "COUNT(*) AS c FROM %8 w %13 %7 r ON %9 WHERE r.%10 = ? AND r.%3 <> 0 GROUP BY 1, %11) x "
                                 "JOIN %12 k ON k.g = x.g")
                      .arg(sums.table, key_list(sums), sums.summed, sums.count, picked.join(QStringLiteral(", ")),
                           row_values.join(QStringLiteral(", ")), sums.rows, of, match.join(QStringLiteral(" AND ")),
                           sums.keys.first(), groups.join(QStringLiteral(", ")))
                      .arg(kinds, conn.sql().ordered_join_sql()),
                  {company});
    }
    for (const QString& t : {kinds, of})
        conn.exec(QStringLiteral("DROP TABLE ") + t);
}

} // namespace

void read_sums_again(connection& conn, const kept_sums& sums, short company)
{
    const QString by_company = QStringLiteral("%1 = ?").arg(sums.keys.first());
    clear_sums(conn, sums, by_company, {company});
    if (sums.owner.isEmpty())
        add_rows_to_sums(conn, sums, by_company, {company});
    else
        add_owned_rows_again(conn, sums, company);
}

void owners_changed(connection& conn, const kept_sums& sums, const QString& owners, const QVariantList& values,
                    const std::function<void()>& change)
{
    add_rows_to_sums(conn, sums, owners, values, -1);
    change();
    add_rows_to_sums(conn, sums, owners, values);
}

namespace {

int column_at(const QStringList& columns, const QString& name, const char* what)
{
    // Names as a file spells them: compared without regard to case.
    for (qsizetype at = 0; at < columns.size(); ++at)
        if (columns[at].compare(name, Qt::CaseInsensitive) == 0)
            return int(at);
    throw std::logic_error(std::string("streamed sums: the ") + what + " lack the column " + name.toStdString());
}

} // namespace

streamed_sums::streamed_sums(const kept_sums& sums, const QStringList& row_columns, const QStringList& owner_columns)
    : sums_(sums)
{
    if (sums.owner.isEmpty()) {
        for (const QString& k : sums.keys)
            key_at_.push_back(column_at(row_columns, k, "rows"));
        summed_at_ = column_at(row_columns, sums.summed, "rows");
        return;
    }
    for (const QString& c : sums.owner_match)
        owner_match_at_.push_back(column_at(owner_columns, c, "records"));
    holds_at_ = column_at(owner_columns, sums.holds_column, "records");
}

void streamed_sums::owner(const QVariantList& values)
{
    if (sums_.owner.isEmpty())
        return;
    if (values.value(holds_at_).toString() == sums_.holds_value) {
        QVariantList key;
        for (const int i : owner_match_at_)
            key << values.value(i);
        held_.push_back(std::move(key));
    }
}

void streamed_sums::row(const QVariantList& values)
{
    if (!sums_.owner.isEmpty())
        return;   // the rows of a record that holds are read once it is all written
    const qint64 amount = values.value(summed_at_).toLongLong();
    if (amount == 0)
        return;
    QVariantList key;
    key.reserve(qsizetype(key_at_.size()));
    for (const int i : key_at_)
        key << values.value(i);
    changes_.add(key, amount);
}

void streamed_sums::taking_away(connection& conn, const QString& where, const QVariantList& values)
{
    const qsizetype keys = sums_.keys.size();
    for (const QVariantList& r : conn.rows(grouped_rows(sums_, where, -1), values))
        changes_.add(r.mid(0, keys), r.value(keys).toLongLong(), r.value(keys + 1).toLongLong());
}

void streamed_sums::finish(connection& conn)
{
    change_sums(conn, sums_, changes_.changes());
    changes_ = {};
    // The rows of the records that hold, a batch of records at a time.
    constexpr size_t per_read = 500;
    for (size_t from = 0; from < held_.size(); from += per_read) {
        const size_t to = std::min(held_.size(), from + per_read);
        QStringList one, any;
        for (const QString& c : sums_.owner_match)
            one << QStringLiteral("o.%1 = ?").arg(c);
        QVariantList v;
        for (size_t i = from; i < to; ++i) {
            any << QStringLiteral("(%1)").arg(one.join(QStringLiteral(" AND ")));
            v << held_[i];
        }
        add_rows_to_sums(conn, sums_, any.join(QStringLiteral(" OR ")), v);
    }
    held_.clear();
}

} // namespace kavon::store
