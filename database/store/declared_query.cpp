#include "database/store/declared_query.h"

#include <algorithm>
#include "database/store/like_pattern.h"
#include "database/store/typed_value.h"

#include "database/connection.h"
#include "database/dialect.h"
#include "database/dialect_extra_rows.h"
#include "database/empty_date.h"
#include "database/schema.h"

namespace kavon::store {

namespace {

[[noreturn]] void refuse(const QString& why)
{
    throw db_error(-41, QStringLiteral("declared_query"), why);
}

const QString and_word = QStringLiteral(" AND ");

// The most values in_list binds one by one (a page of keys).
constexpr qsizetype longest_marked_list = 256;

// The longest pattern, in bytes, every engine matches (SQLite stops at
// 50,000), also where a column has no width.
constexpr qsizetype longest_pattern = 49000;

void check_pattern(const table_def& table, const QString& column, const QString& pattern)
{
    if (pattern.size() * 3 > longest_pattern && pattern.toUtf8().size() > longest_pattern)
        throw db_error(refused_value_error, QStringLiteral("declared_query"),
                       QStringLiteral("%1.%2").arg(table.name, column));
}

// A text looked for that no row of the column could hold, or that would
// reach the engine as something else than typed (a NUL ends a text on some
// engines): refused before the statement, as the user's invalid value.
void check_text(const table_def& table, const column_def& c, QStringView text)
{
    check_searched_text(table.name, c, text);
}

} // namespace

declared_query::declared_query(connection& conn, const QString& table) : conn_(&conn)
{
    table_ = schema::year().find(table);
    if (!table_)
        refuse(QStringLiteral("no declared table %1").arg(table));
}

const column_def& declared_query::column(const QString& name) const
{
    const column_def* c = table_->column(name);
    if (!c)
        refuse(QStringLiteral("no declared column %1.%2").arg(table_->name, name));
    return *c;
}

QVariant declared_query::bound(const column_def& c, const QVariant& value) const
{
    if (!value.isValid() || value.isNull())
        return value;
    if (c.type.is_integer()) {
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        // A value that is not a number binds as NULL: it matches no row of a
        // number column, and it never makes the engine refuse the statement.
        return ok ? QVariant(n) : QVariant(QMetaType::fromType<qint64>());
    }
    if (c.type.is_text()) {
        const QString text = value.toString();
        check_text(*table_, c, text);
        return QVariant(text);
    }
    return value;
}

declared_query& declared_query::select(const QStringList& columns)
{
    columns_.clear();
    for (const QString& name : columns)
        columns_ << column(name).name;
    return *this;
}

QStringList declared_query::columns() const
{
    if (!columns_.isEmpty())
        return columns_;
    QStringList out;
    for (const column_def& c : table_->columns)
        out << c.name;
    return out;
}

declared_query& declared_query::equal(const QString& name, const QVariant& value)
{
    const column_def& c = column(name);
    if (!value.isValid() || value.isNull()) {
        conditions_ << c.name + QStringLiteral(" IS NULL");
        return *this;
    }
    conditions_ << c.name + QStringLiteral(" = ?");
    values_ << bound(c, value);
    equal_columns_ << c.name;
    equal_values_ << values_.constLast();
    name_filled_index(c, value, value);
    return *this;
}

void declared_query::name_filled_index(const column_def& c, const QVariant& from, const QVariant& to)
{
    for (const index_def& i : table_->indexes) {
        if (i.only_where.isEmpty() || i.columns.last().compare(c.name, Qt::CaseInsensitive) != 0
            || conditions_.contains(i.only_where))
            continue;
        const QVariant held = default_value(c);
        const auto is_set = [](const QVariant& v) { return v.isValid() && !v.isNull(); };
        // -1, 0, 1 as the default compares with a bound.
        const auto against = [&](const QVariant& bound_value) {
            if (c.type.is_integer()) {
                bool ok = false;
                const qint64 v = bound_value.toLongLong(&ok);
                const qint64 d = held.toLongLong();
                return !ok ? 0 : (d < v ? -1 : d > v ? 1 : 0);
            }
            const int order = held.toString().compare(bound_value.toString());
            return order < 0 ? -1 : order > 0 ? 1 : 0;
        };
        const bool below = is_set(from) && against(from) < 0;
        const bool above = is_set(to) && against(to) > 0;
        if (below || above)
            conditions_ << i.only_where;
    }
}

declared_query& declared_query::not_equal(const QString& name, const QVariant& value)
{
    const column_def& c = column(name);
    if (!value.isValid() || value.isNull()) {
        conditions_ << c.name + QStringLiteral(" IS NOT NULL");
        return *this;
    }
    // A NULL in the column is "not equal" too, as a reader of the row means it.
    conditions_ << QStringLiteral("(%1 <> ? OR %1 IS NULL)").arg(c.name);
    values_ << bound(c, value);
    return *this;
}

declared_query& declared_query::other_than(const QString& name, const QVariant& value)
{
    const column_def& c = column(name);
    if (!value.isValid() || value.isNull())
        return not_equal(name, value);
    const auto seeks = [&](const index_def& i) {
        if (i.contains)
            return false;
        for (const QString& key : i.columns) {
            if (key.compare(c.name, Qt::CaseInsensitive) == 0)
                return true;
            if (!equal_columns_.contains(key, Qt::CaseInsensitive))
                return false;
        }
        return false;
    };
    if (std::none_of(table_->indexes.begin(), table_->indexes.end(), seeks))
        return not_equal(name, value);
    const QVariant v = bound(c, value);
    // The rows already held to a value in the column need no look among
    // its NULLs (which the embedded engine would look for by reading every
    // row).
    conditions_ << other_than_condition(*conn_, c.name, !c.not_null && !valued_columns_.contains(c.name));
    values_ << v << v;
    sought_apart_ << c.name;
    return *this;
}

declared_query& declared_query::range(const QString& name, const QVariant& from, const QVariant& to)
{
    const column_def& c = column(name);
    if (from.isValid() && !from.isNull()) {
        conditions_ << c.name + QStringLiteral(" >= ?");
        values_ << bound(c, from);
    }
    if (to.isValid() && !to.isNull()) {
        conditions_ << c.name + QStringLiteral(" <= ?");
        values_ << bound(c, to);
    }
    name_filled_index(c, from, to);
    return *this;
}

declared_query& declared_query::range_row_tested(const QString& name, const QVariant& from, const QVariant& to)
{
    const column_def& c = column(name);
    const QString tested = conn_->sql().row_tested_sql(c.name);
    if (from.isValid() && !from.isNull()) {
        conditions_ << tested + QStringLiteral(" >= ?");
        values_ << bound(c, from);
    }
    if (to.isValid() && !to.isNull()) {
        conditions_ << tested + QStringLiteral(" <= ?");
        values_ << bound(c, to);
    }
    return *this;
}

declared_query& declared_query::range_along_order(const QString& name, const QVariant& from, const QVariant& to)
{
    return ranged_along(name, from, to, true);
}

declared_query& declared_query::range_walked_first(const QString& name, const QVariant& from, const QVariant& to)
{
    return ranged_along(name, from, to, false);
}

declared_query& declared_query::ranged_along(const QString& name, const QVariant& from, const QVariant& to, bool tested_apart)
{
    const column_def& c = column(name);
    const bool has_from = from.isValid() && !from.isNull(), has_to = to.isValid() && !to.isNull();
    if (!has_from && !has_to)
        return *this;
    if (!along_sought_.isEmpty())
        refuse(QStringLiteral("a second range along the order of %1").arg(table_->name));
    QStringList sought;
    if (has_from) {
        sought << c.name + QStringLiteral(" >= ?");
        along_values_ << bound(c, from);
    }
    if (has_to) {
        sought << c.name + QStringLiteral(" <= ?");
        along_values_ << bound(c, to);
    }
    values_ << along_values_;
    along_column_ = c.name;
    along_sought_ = u'(' + sought.join(and_word) + u')';
    along_weighs_subject_ = !tested_apart;
    along_tested_ = tested_apart ? conn_->sql().row_tested_range_sql(c.name, has_from, has_to) : along_sought_;
    conditions_ << along_sought_;
    return *this;
}

declared_query& declared_query::before(const QString& name, const QVariant& value)
{
    const column_def& c = column(name);
    if (value.isValid() && !value.isNull()) {
        conditions_ << c.name + QStringLiteral(" < ?");
        values_ << bound(c, value);
    }
    return *this;
}

declared_query& declared_query::after(const QString& name, const QVariant& value)
{
    const column_def& c = column(name);
    if (value.isValid() && !value.isNull()) {
        conditions_ << c.name + QStringLiteral(" > ?");
        values_ << bound(c, value);
    }
    return *this;
}

declared_query& declared_query::like(const QString& name, const QString& pattern, bool skip)
{
    const column_def& c = column(name);
    if (!c.type.is_text())
        refuse(QStringLiteral("%1.%2 is not a text column").arg(table_->name, c.name));
    if (skip)
        return *this;
    check_pattern(*table_, c.name, pattern);
    // A column of a contains-search index is looked up through it.
    for (const index_def& i : table_->indexes)
        if (i.contains && !contains_per_row_ && i.columns.contains(c.name, Qt::CaseInsensitive)) {
            conditions_ << conn_->sql().indexed_like_sql(table_->name, i, c.name, pattern, values_, lead_);
            return *this;
        }
    conditions_ << conn_->sql().like_sql(c.name);
    values_ << QVariant(pattern);
    return *this;
}

declared_query& declared_query::contains_tested_per_row()
{
    contains_per_row_ = true;
    return *this;
}

declared_query& declared_query::contains(const QString& name, const QString& text)
{
    check_text(*table_, column(name), text);
    return like(name, u'%' + text + u'%', text.isEmpty());
}

declared_query& declared_query::contains_text(const QString& name, const QString& text)
{
    const column_def& c = column(name);
    if (!c.type.is_text())
        refuse(QStringLiteral("%1.%2 is not a text column").arg(table_->name, c.name));
    if (text.isEmpty())
        return *this;
    check_text(*table_, c, text);
    // Without a wildcard character the text reads the same as a pattern:
    // a column of a contains-search index is then looked up through it.
    if (!text.contains(u'%') && !text.contains(u'_') && !text.contains(u'\\'))
        return like(name, u'%' + text + u'%', false);
    const QString pattern = plain_contains_pattern(text);
    check_pattern(*table_, c.name, pattern);
    conditions_ << conn_->sql().plain_like_sql(c.name);
    values_ << QVariant(pattern);
    return *this;
}

QString plain_contains_pattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    escaped += u'%';
    for (const QChar ch : text) {
        if (ch == u'\\' || ch == u'%' || ch == u'_')
            escaped += u'\\';
        escaped += ch;
    }
    escaped += u'%';
    return escaped;
}

declared_query& declared_query::matches(const QString& name, const QString& pattern)
{
    // A pattern may be longer than the texts it matches; only what the
    // engine would not take as typed is refused.
    if (holds_control_character(pattern))
        throw db_error(refused_value_error, QStringLiteral("declared_query"),
                       QStringLiteral("%1.%2").arg(table_->name, column(name).name));
    return like(name, pattern, pattern.isEmpty());
}

declared_query& declared_query::begins_with(const QString& name, const QString& text)
{
    check_text(*table_, column(name), text);
    return like(name, text + u'%', text.isEmpty());
}

declared_query& declared_query::blank(const QString& name)
{
    const column_def& c = column(name);
    conditions_ << (c.type.is_text() ? QStringLiteral("(%1 IS NULL OR TRIM(%1) = '')").arg(c.name)
                                     : c.name + QStringLiteral(" IS NULL"));
    return *this;
}

declared_query& declared_query::filled(const QString& name)
{
    const column_def& c = column(name);
    // NULL never passes the trimmed test. Without `IS NOT NULL` beside it
    // no index of the column is walked for it, where nearly every row holds
    // something: another condition's index is sought instead (a warehouse
    // other than none).
    conditions_ << (c.type.is_text() ? QStringLiteral("TRIM(%1) <> ''").arg(c.name)
                                     : c.name + QStringLiteral(" IS NOT NULL"));
    valued_columns_ << c.name;
    return *this;
}

declared_query& declared_query::no_date(const QString& name)
{
    const column_def& c = column(name);
    if (!c.type.is_text())
        refuse(QStringLiteral("%1.%2 is not a text column").arg(table_->name, c.name));
    // The mask's blanks trimmed leave its two slashes.
    conditions_ << QStringLiteral("(%1 IS NULL OR TRIM(%1) = '' OR TRIM(%1) = '%2')").arg(c.name, empty_date_text.trimmed());
    return *this;
}

declared_query& declared_query::greatest_in_group(const QString& name, const QStringList& group)
{
    const column_def& c = column(name);
    QStringList link;
    for (const QString& g : group) {
        const column_def& key = column(g);
        link << QStringLiteral("peer.%1 = %2.%1").arg(key.name, table_->name);
    }
    // No row of the group holds a greater value: an anti-join the engines
    // plan better over many groups than a greatest value sought per row.
    link << QStringLiteral("peer.%1 > %2.%1").arg(c.name, table_->name);
    conditions_ << QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 peer WHERE %2)").arg(table_->name, link.join(and_word));
    return *this;
}

declared_query& declared_query::compare(const QString& name, comparison how, const QString& other)
{
    static const char* const signs[] = {"<", "<=", "=", "<>", ">=", ">"};
    conditions_ << QStringLiteral("%1 %2 %3").arg(column(name).name, QLatin1String(signs[int(how)]), column(other).name);
    return *this;
}

declared_query& declared_query::contains_any(const QStringList& names, const QString& text)
{
    if (text.isEmpty() || names.isEmpty())
        return *this;
    // Columns of contains-search indexes are looked up through them.
    std::vector<dialect::indexed_column> columns;
    // The text must fit the widest of the columns.
    const column_def* widest = nullptr;
    for (const QString& name : names) {
        const column_def& c = column(name);
        if (!c.type.is_text())
            refuse(QStringLiteral("%1.%2 is not a text column").arg(table_->name, c.name));
        if (!widest || c.type.width == 0 || (widest->type.width != 0 && c.type.width > widest->type.width))
            widest = &c;
        dialect::indexed_column one{nullptr, c.name};
        for (const index_def& i : table_->indexes)
            if (i.contains && !contains_per_row_ && i.columns.contains(c.name, Qt::CaseInsensitive))
                one.index = &i;
        columns.push_back(one);
    }
    check_text(*table_, *widest, text);
    check_pattern(*table_, widest->name, u'%' + text + u'%');
    conditions_ << conn_->sql().indexed_like_any_sql(table_->name, columns, u'%' + text + u'%', values_, lead_);
    return *this;
}

declared_query& declared_query::has_line(const declared_query& lines, const QStringList& link)
{
    std::vector<std::pair<QString, QString>> pairs;
    for (const QString& name : link)
        pairs.push_back({name, name});
    return has_line(lines, pairs);
}

declared_query& declared_query::has_line(const declared_query& lines,
                                         const std::vector<std::pair<QString, QString>>& link)
{
    conditions_ << line_exists_sql(lines, link);
    values_ << lines.values_;
    return *this;
}

declared_query& declared_query::lacks_line(const declared_query& lines,
                                           const std::vector<std::pair<QString, QString>>& link)
{
    conditions_ << QStringLiteral("NOT ") + line_exists_sql(lines, link);
    values_ << lines.values_;
    return *this;
}

declared_query& declared_query::has_line_each_row(const declared_query& lines,
                                                  const std::vector<std::pair<QString, QString>>& link)
{
    QString exists = line_exists_sql(lines, link);
    exists.insert(exists.size() - 1, conn_->sql().kept_per_row_sql());
    conditions_ << exists;
    values_ << lines.values_;
    return *this;
}

declared_query& declared_query::among_lines(const declared_query& lines,
                                            const std::vector<std::pair<QString, QString>>& link, set_use use)
{
    conditions_ << line_set_sql(lines, link, use);
    values_ << lines.values_;
    return *this;
}

QString declared_query::line_exists_sql(const declared_query& lines,
                                        const std::vector<std::pair<QString, QString>>& link) const
{
    // Lines of the row's own table: inside the subquery the table's name
    // would name the line, never the row, and every row would match. The
    // set of the lines' columns asks the same without naming the row there.
    if (lines.table_->name.compare(table_->name, Qt::CaseInsensitive) == 0)
        return line_set_sql(lines, link);
    QStringList parts;
    for (const auto& [mine_name, theirs_name] : link) {
        const column_def& mine = column(mine_name);
        const column_def& theirs = lines.column(theirs_name);
        parts << QStringLiteral("%1.%2 = %3.%4").arg(lines.table_->name, theirs.name, table_->name, mine.name);
    }
    parts << lines.conditions_;
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(lines.table_->name, parts.join(and_word));
}

QString declared_query::line_set_sql(const declared_query& lines,
                                     const std::vector<std::pair<QString, QString>>& link, set_use use) const
{
    QStringList mine, theirs;
    for (const auto& [mine_name, theirs_name] : link) {
        const QString own = QStringLiteral("%1.%2").arg(table_->name, column(mine_name).name);
        mine << (use == set_use::set_only ? tested_only(*conn_, own) : own);
        theirs << QStringLiteral("%1.%2").arg(lines.table_->name, lines.column(theirs_name).name);
    }
    const QString where = lines.conditions_.isEmpty() ? QString() : QStringLiteral(" WHERE ") + lines.conditions_.join(and_word);
    const QString left = mine.size() == 1 ? mine.front() : u'(' + mine.join(u',') + u')';
    // The lines are read as their own query names its table: a
    // contains-search index that must find them first leads.
    return QStringLiteral("%1 IN (SELECT %2 FROM %3%4)").arg(left, theirs.join(u','), lines.from_table(), where);
}

declared_query& declared_query::in_list(const QString& name, const QVariantList& values)
{
    const column_def& c = column(name);
    if (values.isEmpty()) {
        conditions_ << QStringLiteral("1 = 0");
        return *this;
    }
    // A long list travels as one value: a mark per value would make the
    // statement's text and its parsing grow with the list (on SQLite with
    // the square of its length), and a statement of a new length each time
    // is never kept.
    if (values.size() > longest_marked_list && (c.type.is_integer() || c.type.is_text())) {
        QVariantList list;
        list.reserve(values.size());
        for (const QVariant& v : values)
            list << bound(c, v);
        conditions_ << bound_list_condition(*conn_, c.name, c.type.is_integer());
        values_ << bound_list_value(list, c.type.is_integer());
        return *this;
    }
    QStringList marks;
    marks.reserve(values.size());
    for (const QVariant& v : values) {
        marks << QStringLiteral("?");
        values_ << bound(c, v);
    }
    conditions_ << QStringLiteral("%1 IN (%2)").arg(c.name, marks.join(QStringLiteral(", ")));
    return *this;
}

declared_query& declared_query::order_by(const QString& name, bool descending)
{
    const QString& declared = column(name).name;
    order_ << declared + (descending ? QStringLiteral(" DESC") : QString());
    order_key_.emplace_back(declared, descending);
    return *this;
}

declared_query& declared_query::sorted_when_led()
{
    sorted_when_led_ = true;
    return *this;
}

declared_query& declared_query::unordered()
{
    order_.clear();
    order_key_.clear();
    return *this;
}

bool declared_query::nulls_last(int at) const
{
    if (at < 0 || at >= int(order_key_.size()))
        return false;
    const auto& [name, descending] = order_key_[size_t(at)];
    return !column(name).not_null && nulls_sort_first(*conn_) == descending;
}

declared_query& declared_query::after_key(const QVariantList& values, bool valued_first)
{
    QStringList later_terms;     // one for each column that decides
    QVariantList later_values;
    QStringList same;            // the columns before it hold the row's values
    QVariantList same_values;
    QString seek;
    QVariantList seek_values;
    for (size_t i = 0; i < order_key_.size(); ++i) {
        const column_def& c = column(order_key_[i].first);
        const bool descending = order_key_[i].second;
        const QVariant v = values.value(int(i));
        const bool null_value = !v.isValid() || v.isNull();
        // Whether a NULL of this column comes after every value in its order.
        const bool null_after = nulls_last(int(i)) && !(i == 0 && valued_first && !null_value);
        const QString is_null = c.name + QStringLiteral(" IS NULL");
        QString later;
        QVariantList later_bound;
        if (null_value) {
            if (!null_after)
                later = c.name + QStringLiteral(" IS NOT NULL");
        } else {
            later = c.name + (descending ? QStringLiteral(" < ?") : QStringLiteral(" > ?"));
            later_bound << bound(c, v);
            if (null_after)
                later = QStringLiteral("(%1 OR %2)").arg(later, is_null);
        }
        if (i == 0) {
            if (null_value) {
                if (null_after)
                    seek = is_null;
            } else {
                seek = c.name + (descending ? QStringLiteral(" <= ?") : QStringLiteral(" >= ?"));
                seek_values << bound(c, v);
                if (null_after)
                    seek = QStringLiteral("(%1 OR %2)").arg(seek, is_null);
            }
        }
        if (!later.isEmpty()) {
            later_terms << (same.isEmpty() ? later : same.join(and_word) + and_word + later);
            later_values << same_values << later_bound;
        }
        if (null_value) {
            same << is_null;
        } else {
            same << c.name + QStringLiteral(" = ?");
            same_values << bound(c, v);
        }
    }
    // The seek stands first: of two lower bounds of one column (the
    // search's own range and this one) the embedded engine seeks by the
    // first.
    if (!seek.isEmpty()) {
        conditions_.prepend(seek);
        values_ = seek_values + values_;
        after_pieces_ << seek;
        after_values_ << seek_values;
    }
    const QString later = later_terms.isEmpty() ? QStringLiteral("1 = 0")
                                                : QStringLiteral("(%1)").arg(later_terms.join(QStringLiteral(" OR ")));
    conditions_ << later;
    values_ << later_values;
    after_pieces_ << later;
    after_values_ << later_values;
    return *this;
}

declared_query& declared_query::at_key(const QVariantList& values)
{
    for (size_t i = 0; i < order_key_.size(); ++i)
        equal(order_key_[i].first, values.value(int(i)));
    return *this;
}

declared_query& declared_query::limit(int count, int offset)
{
    limit_ = count < 0 ? -1 : count;
    offset_ = offset < 0 ? 0 : offset;
    return *this;
}

declared_query& declared_query::first(const QString& key_column)
{
    nav_ = nav_step::first;
    nav_column_ = column(key_column).name;
    nav_key_ = QVariant();
    return *this;
}

declared_query& declared_query::last(const QString& key_column)
{
    nav_ = nav_step::last;
    nav_column_ = column(key_column).name;
    nav_key_ = QVariant();
    return *this;
}

declared_query& declared_query::next_after(const QString& key_column, const QVariant& key)
{
    const column_def& c = column(key_column);
    nav_ = nav_step::next;
    nav_column_ = c.name;
    nav_key_ = bound(c, key);
    return *this;
}

declared_query& declared_query::previous_before(const QString& key_column, const QVariant& key)
{
    const column_def& c = column(key_column);
    nav_ = nav_step::previous;
    nav_column_ = c.name;
    nav_key_ = bound(c, key);
    return *this;
}

QString declared_query::where_sql(QVariantList& params, bool with_navigation, bool ordered) const
{
    QStringList parts = conditions_;
    params << values_;
    if (!ordered && !along_sought_.isEmpty()) {
        // The same bounds in the same places: the values stay as they are.
        const qsizetype at = parts.indexOf(along_sought_);
        if (at >= 0)
            parts[at] = along_tested_;
    }
    if (with_navigation && nav_ != nav_step::none) {
        QVariantList nav_params;
        parts << QStringLiteral("%1 = (%2)").arg(nav_column_, navigation_sql(nav_params));
        params << nav_params;
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(and_word);
}

// The one key the navigation picks among the rows the conditions select.
QString declared_query::navigation_sql(QVariantList& params) const
{
    QStringList parts = conditions_;
    params << values_;
    QString pick;
    switch (nav_) {
    case nav_step::first: pick = QStringLiteral("MIN"); break;
    case nav_step::last: pick = QStringLiteral("MAX"); break;
    case nav_step::next:
        pick = QStringLiteral("MIN");
        parts << nav_column_ + QStringLiteral(" > ?");
        params << nav_key_;
        break;
    case nav_step::previous:
        pick = QStringLiteral("MAX");
        parts << nav_column_ + QStringLiteral(" < ?");
        params << nav_key_;
        break;
    case nav_step::none: break;
    }
    QString sql = QStringLiteral("SELECT %1(%2) FROM %3").arg(pick, nav_column_, from_table());
    if (!parts.isEmpty())
        sql += QStringLiteral(" WHERE ") + parts.join(and_word);
    return sql;
}

declared_query& declared_query::in_stored_order()
{
    stored_order_ = true;
    return *this;
}

QString declared_query::from_table() const
{
    if (lead_ || stored_order_)
        return conn_->sql().lead_table_sql(table_->name);
    if (!through_.isEmpty())
        return conn_->sql().through_index_sql(table_->name, table_->name, through_);
    return table_->name;
}

declared_query& declared_query::through_index(const QString& index)
{
    for (const index_def& i : table_->indexes)
        if (i.name.compare(index, Qt::CaseInsensitive) == 0) {
            through_ = i.name;
            return *this;
        }
    refuse(QStringLiteral("no index %1 on %2").arg(index, table_->name));
}

declared_query& declared_query::only_rows_of(const QString& index)
{
    for (const index_def& i : table_->indexes)
        if (i.name.compare(index, Qt::CaseInsensitive) == 0 && !i.only_where.isEmpty()) {
            if (!conditions_.contains(i.only_where))
                conditions_ << i.only_where;
            return *this;
        }
    refuse(QStringLiteral("no partial index %1 on %2").arg(index, table_->name));
}

const index_def* index_led_by(const table_def& table, const QStringList& columns)
{
    if (columns.isEmpty())
        return nullptr;
    const index_def* best = nullptr;
    for (const index_def& i : table.indexes) {
        if (i.contains || i.columns.size() < columns.size() || (best && best->columns.size() <= i.columns.size()))
            continue;
        bool led = true;
        for (qsizetype c = 0; c < columns.size() && led; ++c)
            led = i.columns.at(c).compare(columns.at(c), Qt::CaseInsensitive) == 0;
        if (led)
            best = &i;
    }
    return best;
}

bool declared_query::through_index_led_by(const QStringList& columns)
{
    const index_def* best = index_led_by(*table_, columns);
    // An index of some rows only serves a statement that names its rows.
    if (!best || (!best->only_where.isEmpty() && !conditions_.contains(best->only_where)))
        return false;
    for (const QString& key : best->columns)
        if (sought_apart_.contains(key, Qt::CaseInsensitive)) {
            ranges_lead_ = true;
            return true;
        }
    through_ = best->name;
    return true;
}

QString declared_query::from_where(QVariantList& params, bool ordered) const
{
    return QStringLiteral(" FROM ") + from_table() + where_sql(params, true, ordered);
}

declared_query& declared_query::stored_part(const stored_slice& part)
{
    conditions_ << stored_slice_condition(*conn_, table_->name);
    values_ << stored_slice_values(*conn_, part);
    return *this;
}

declared_query& declared_query::distinct()
{
    distinct_ = true;
    return *this;
}

declared_query& declared_query::distinct_stepped()
{
    stepped_ = true;
    return *this;
}

// The values one after another: the least, then each time the least
// greater than the last, until none is left.
QString declared_query::stepped_sql(QVariantList& params) const
{
    const QString c = columns().value(0);
    const QString where = where_sql(params, true);
    const QString first = QStringLiteral("SELECT MIN(%1) FROM %2%3").arg(c, from_table(), where);
    where_sql(params, true);
    const QString next = QStringLiteral("SELECT MIN(%1) FROM %2%3%4 %1 > stepped.v")
                             .arg(c, from_table(), where, where.isEmpty() ? QStringLiteral(" WHERE") : and_word);
    return QStringLiteral("WITH RECURSIVE stepped(v) AS (%1 UNION ALL SELECT (%2) FROM stepped WHERE stepped.v IS NOT NULL) "
                          "SELECT v AS %3 FROM stepped WHERE v IS NOT NULL")
        .arg(first, next, c);
}

QString declared_query::sql() const
{
    QVariantList ignored;
    QString sql;
    if (stepped_) {
        sql = stepped_sql(ignored);
    } else {
        sql = (distinct_ ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT "))
            + columns().join(QStringLiteral(", ")) + (also_.isEmpty() ? QString() : QStringLiteral(", ") + also_)
            + from_where(ignored, !order_.isEmpty());
        if (!order_.isEmpty() && ((lead_ && sorted_when_led_) || ranges_lead_)) {
            QStringList sorted;
            for (const auto& [name, descending] : order_key_)
                sorted << conn_->sql().row_tested_sql(name) + (descending ? QStringLiteral(" DESC") : QString());
            sql += QStringLiteral(" ORDER BY ") + sorted.join(QStringLiteral(", "));
        } else if (!order_.isEmpty()) {
            sql += QStringLiteral(" ORDER BY ") + order_.join(QStringLiteral(", "));
        }
    }
    if (limit_ >= 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit_);
    if (offset_ > 0)
        // Both engines take an OFFSET after a LIMIT; "no limit" is the
        // largest count.
        sql += (limit_ >= 0 ? QString() : QStringLiteral(" LIMIT 9223372036854775807"))
            + QStringLiteral(" OFFSET %1").arg(offset_);
    // Whether walking the range along the order pays depends on how many
    // rows the other conditions keep: planned for the values at each run.
    // So does reading the rows of an other_than through its index, sorted,
    // rather than walking the order: a value most rows hold, or few.
    if (!order_.isEmpty() && (!along_sought_.isEmpty() || !sought_apart_.isEmpty()))
        sql += conn_->sql().planned_each_run_sql();
    return sql;
}

QVariantList declared_query::params() const
{
    QVariantList out = also_values_;
    if (stepped_)
        stepped_sql(out);
    else
        where_sql(out, true);
    return out;
}

declared_query& declared_query::also_select(const QString& items, const QVariantList& values)
{
    if (items.trimmed().isEmpty())
        return *this;
    also_ = also_.isEmpty() ? items : also_ + QStringLiteral(", ") + items;
    also_values_ += values;
    return *this;
}

routines::record_set declared_query::rows() const
{
    return routines::record_set(columns(), read());
}

namespace {

// A page looked for along the order walks this many rows for each row up
// to its end (offset and limit): a subject holding one row in that many
// of the stretch or more fills it there.
constexpr qint64 walked_per_row = 32;
// The longest walk; a page further on is read by the statement as it
// stands at once.
constexpr qint64 longest_walk = 65536;

} // namespace

QString declared_query::walked_page_sql(QVariantList& params) const
{
    if (limit_ <= 0 || along_sought_.isEmpty() || order_key_.empty() || stepped_ || distinct_ || lead_ || ranges_lead_
        || !through_.isEmpty() || nav_ != nav_step::none
        || order_key_.front().first.compare(along_column_, Qt::CaseInsensitive) != 0)
        return {};
    const qint64 walked = (qint64(offset_) + limit_) * walked_per_row;
    if (walked > longest_walk)
        return {};
    // The first columns of an index that the query holds equal.
    const auto held_lead = [&](const index_def& i) {
        qsizetype lead = 0;
        while (lead < i.columns.size() && equal_columns_.contains(i.columns.at(lead), Qt::CaseInsensitive))
            ++lead;
        return lead;
    };
    // Where the statement as it stands finds its rows through an index of
    // the columns held equal among no more rows than the walk would look
    // at (a small subject), its sort of them is the cheaper way.
    if (along_weighs_subject_ && !equal_columns_.isEmpty()) {
        const QHash<QString, std::vector<qint64>> reach = index_reach(*conn_, table_->name);
        for (const index_def& i : table_->indexes) {
            if (i.contains || !i.only_where.isEmpty())
                continue;
            const qsizetype lead = held_lead(i);
            const auto known = reach.constFind(dialect::index_name(table_->name, i.name));
            if (lead > 0 && known != reach.constEnd() && qsizetype(known->size()) > lead && known->at(size_t(lead)) <= walked)
                return {};
        }
    }
    // The walk goes along an index that holds columns the query holds
    // equal, then the order's columns, all read one way.
    const bool descending = order_key_.front().second;
    for (const auto& [name, down] : order_key_)
        if (down != descending)
            return {};
    const index_def* along = nullptr;
    qsizetype held = 0;
    for (const index_def& i : table_->indexes) {
        if (i.contains || !i.only_where.isEmpty())
            continue;
        const qsizetype lead = held_lead(i);
        if (i.columns.size() < lead + qsizetype(order_key_.size()))
            continue;
        bool led = true;
        for (size_t o = 0; o < order_key_.size() && led; ++o)
            led = i.columns.at(lead + qsizetype(o)).compare(order_key_[o].first, Qt::CaseInsensitive) == 0;
        if (led && (!along || i.columns.size() < along->columns.size())) {
            along = &i;
            held = lead;
        }
    }
    if (!along)
        return {};
    // Where the walk starts (the seek first, as after_key places it), the
    // equal columns the index leads with, and the range.
    QStringList walk = after_pieces_;
    QVariantList walk_values = after_values_;
    for (qsizetype k = 0; k < held; ++k) {
        qsizetype at = 0;
        while (equal_columns_.at(at).compare(along->columns.at(k), Qt::CaseInsensitive) != 0)
            ++at;
        walk << equal_columns_.at(at) + QStringLiteral(" = ?");
        walk_values << equal_values_.at(at);
    }
    walk << along_sought_;
    walk_values << along_values_;
    const QString from = conn_->sql().walked_rows_sql(table_->name, walk.join(and_word), order_.join(QStringLiteral(", ")), walked);
    if (from.isEmpty())
        return {};
    params << also_values_ << walk_values;
    QString sql = QStringLiteral("SELECT ") + columns().join(QStringLiteral(", "))
                  + (also_.isEmpty() ? QString() : QStringLiteral(", ") + also_) + QStringLiteral(" FROM ") + from
                  + where_sql(params, true, true) + QStringLiteral(" ORDER BY ") + order_.join(QStringLiteral(", "))
                  + QStringLiteral(" LIMIT %1").arg(limit_);
    if (offset_ > 0)
        sql += QStringLiteral(" OFFSET %1").arg(offset_);
    return sql;
}

std::vector<QVariantList> declared_query::read(int room) const
{
    QVariantList walked_params;
    const QString walked = walked_page_sql(walked_params);
    if (!walked.isEmpty()) {
        std::vector<QVariantList> page = conn_->rows(walked, walked_params, room);
        if (qsizetype(page.size()) >= limit_)
            return page;
    }
    return conn_->rows(sql(), params(), room);
}

QString declared_query::count_sql(QVariantList& params) const
{
    if (stepped_)
        return QStringLiteral("SELECT COUNT(*) FROM (") + stepped_sql(params) + QStringLiteral(") counted");
    if (distinct_) {
        const QString rows = QStringLiteral("SELECT DISTINCT ") + columns().join(QStringLiteral(", ")) + from_where(params);
        return QStringLiteral("SELECT COUNT(*) FROM (") + rows + QStringLiteral(") counted");
    }
    return QStringLiteral("SELECT COUNT(*)") + from_where(params);
}

int declared_query::update(const std::vector<std::pair<QString, QVariant>>& values) const
{
    QStringList set;
    QVariantList params;
    for (const auto& [name, value] : values) {
        const column_def& c = column(name);
        set << c.name + QStringLiteral(" = ?");
        params << bound(c, value);
    }
    if (set.isEmpty())
        return 0;
    const QString where = where_sql(params, false);
    return conn_->exec(QStringLiteral("UPDATE %1 SET %2").arg(table_->name, set.join(QStringLiteral(", "))) + where, params)
        .numRowsAffected();
}

void insert_declared(connection& conn, const QString& table, const std::vector<std::pair<QString, QVariant>>& values)
{
    const declared_query into(conn, table);
    QStringList columns, marks;
    QVariantList params;
    for (const auto& [name, value] : values) {
        const column_def& c = into.column(name);
        columns << c.name;
        marks << QStringLiteral("?");
        params << into.bound(c, value);
    }
    conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(into.table().name, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              params);
}

qint64 declared_query::count() const
{
    QVariantList p;
    const QString sql = count_sql(p);
    return conn_->scalar(sql, p).toLongLong();
}

bool declared_query::exists() const
{
    QVariantList p;
    const QString sql = QStringLiteral("SELECT 1") + from_where(p) + QStringLiteral(" LIMIT 1");
    return conn_->scalar(sql, p).isValid();
}

std::vector<bool> declared_query::each_exists(const std::vector<declared_query>& queries)
{
    std::vector<bool> found(queries.size(), false);
    if (queries.empty())
        return found;
    QStringList asked;
    QVariantList p;
    for (const declared_query& q : queries)
        asked << QStringLiteral("(SELECT 1") + q.from_where(p) + QStringLiteral(" LIMIT 1)");
    QSqlQuery r = queries.front().conn_->exec(QStringLiteral("SELECT ") + asked.join(QStringLiteral(", ")), p);
    if (r.next())
        for (size_t i = 0; i < found.size(); ++i)
            found[i] = !r.value(int(i)).isNull();
    return found;
}

QVariant declared_query::scalar() const
{
    QSqlQuery q = conn_->exec(sql(), params());
    if (q.next())
        return q.value(0);
    return {};
}

std::optional<QVariant> declared_query::navigated_key() const
{
    if (nav_ == nav_step::none)
        return std::nullopt;
    QVariantList p;
    const QVariant key = conn_->scalar(navigation_sql(p), p);
    if (!key.isValid() || key.isNull())
        return std::nullopt;
    return bound(column(nav_column_), key);
}

} // namespace kavon::store
