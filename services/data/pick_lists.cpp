#include "services/data/pick_lists.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/routines/tables_status.h"
#include "services/data/text_helpers.h"

namespace kavon {

namespace {

const QString stamp_format = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QDateTime parse_stamp(const QVariant& value) { return routines::parse_status_stamp(value); }

// One spelling of a change time on both engines (one returns a timestamp,
// the other the stored text).
QString stamp_text(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    const QDateTime moment = parse_stamp(value);
    if (!moment.isValid())
        return value.toString();
    const int ms = moment.time().msec();
    return moment.toString(ms ? stamp_format + QStringLiteral(".zzz") : stamp_format);
}

struct list_info {
    lookup_list list;
    const char* table_name;
    const char* setup_table;   // the module setting that limits the list to active rows
};

const list_info lists[lookup_list_count] = {
    {lookup_list::hasab_moein, "hasab_moein", nullptr},
    {lookup_list::hasab_taf, "hasab_taf", nullptr},
    {lookup_list::center, "center", "center_setup"},
    {lookup_list::projeh, "projeh", "projeh_setup"},
    {lookup_list::file_person, "file_person", "file_setup"},
    {lookup_list::stock, "stock", nullptr},
    {lookup_list::part, "stock_part", nullptr},
    {lookup_list::mozoh, "list_desc_2", nullptr},
};

QString list_sql(const dialect& sql, lookup_list list, bool active_only)
{
    const QString active = active_only ? QStringLiteral("active = 1 AND ") : QString();
    const QString balance = QStringLiteral("coalesce(h.debit, 0) - coalesce(h.credit, 0)");
    switch (list) {
    // The accounts carry only what their pick boxes show.
    case lookup_list::hasab_moein:
        return QStringLiteral("SELECT h.number, h.name, h.taf_ok, %1 AS mandeh FROM hasab_hasab h "
                              "WHERE h.company = ? AND h.level_hasab = 4 ORDER BY %2")
            .arg(balance, sql.persian_order(QStringLiteral("h.name")));
    case lookup_list::hasab_taf:
        return QStringLiteral("SELECT h.number, h.name, h.person, %1 AS mandeh, %1 AS mandeh_end, 0 AS mandeh_first, "
                              "coalesce((SELECT max(f.char_name) FROM file_person f "
                              "WHERE f.company = h.company AND f.serial = h.person), '') AS char_name "
                              "FROM hasab_hasab h WHERE h.company = ? AND h.level_hasab = 5 ORDER BY %2")
            .arg(balance, sql.persian_order(QStringLiteral("h.name")));
    case lookup_list::center:
        return QStringLiteral("SELECT center_name, center_code FROM center WHERE %1company = ? ORDER BY %2")
            .arg(active, sql.persian_order(QStringLiteral("center_name")));
    case lookup_list::projeh:
        return QStringLiteral("SELECT projeh_name, projeh_code FROM projeh WHERE %1company = ? ORDER BY %2")
            .arg(active, sql.persian_order(QStringLiteral("projeh_name")));
    case lookup_list::file_person:
        // Family, name and title each trimmed, one blank between them, the
        // whole trimmed again.
        return QStringLiteral("SELECT * FROM (SELECT serial, trim(coalesce(trim(family), '') || ' ' || "
                              "coalesce(trim(name), '') || ' ' || coalesce(trim(laghab), '')) AS name, "
                              "no_person, char_name FROM file_person WHERE %1company = ?) x ORDER BY %2")
            .arg(active, sql.persian_order(QStringLiteral("x.name")));
    case lookup_list::stock:
        return QStringLiteral("SELECT name, serial FROM stock_stock WHERE company = ? ORDER BY %1")
            .arg(sql.persian_order(QStringLiteral("name")));
    case lookup_list::part:
        return QStringLiteral("SELECT price, name, number, unit, tabag, band, active_product, active_stock, "
                              "active_amval, active_mavad, active_kharid, active_sale, active, quantity, "
                              "f_quantity, last_kharid, max_kharid, last_sale, max_sale FROM stock_part "
                              "WHERE company = ? ORDER BY %1")
            .arg(sql.persian_order(QStringLiteral("name")));
    case lookup_list::mozoh:
        return QStringLiteral("SELECT explain FROM list_desc WHERE code = 2 AND company = ? ORDER BY %1")
            .arg(sql.persian_order(QStringLiteral("explain")));
    }
    return {};
}

} // namespace

void update_tables_status(connection& conn, const QString& table_name, int company)
{
    bool known = false;
    const routines::status_table table = routines::parse_status_table(table_name, &known);
    if (!known)
        throw db_error(-1, QStringLiteral("update_tables_status"),
                       QStringLiteral("no shared list is named \"%1\"").arg(table_name));
    routines::update_tables_status(conn, table, company);
}

QString table_change_time(connection& conn, const QString& table_name, int company)
{
    bool known = false;
    const routines::status_table table = routines::parse_status_table(table_name, &known);
    const QString name = known ? routines::status_table_name(table) : table_name.trimmed();
    return stamp_text(conn.scalar(QStringLiteral("SELECT date_time FROM tables_status WHERE company = ? AND table_name = ?"),
                                  {company, name}));
}

void pick_list_stamp::take(connection& conn, int company)
{
    seen_ = table_change_time(conn, table_name_, company);
}

bool pick_list_stamp::changed_since_seen(connection& conn, int company) const
{
    return table_change_time(conn, table_name_, company) != seen_;
}

bool pick_list_stamp::refresh(connection& conn, int company)
{
    const QString now = table_change_time(conn, table_name_, company);
    if (now == seen_)
        return false;
    seen_ = now;
    return true;
}

int lookup_rows::column(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant lookup_rows::value(size_t row, const QString& name) const
{
    const int c = column(name);
    if (c < 0 || row >= rows.size())
        return {};
    return rows[row].value(c);
}

lookup_lists::lookup_lists()
{
    for (const list_info& info : lists)
        entries_.push_back({pick_list_stamp(QString::fromLatin1(info.table_name)), {}, false});
}

QString lookup_lists::table_name(lookup_list list)
{
    return QString::fromLatin1(lists[size_t(list)].table_name);
}

void lookup_lists::load_lookup_lists(connection&, int company)
{
    company_ = company;
    for (entry& e : entries_) {
        e.data.reset();
        e.active_only = false;
        e.stamp.forget();
    }
}

const lookup_rows& lookup_lists::rows(lookup_list list) const
{
    static const lookup_rows none;
    const auto& data = entries_[size_t(list)].data;
    return data ? *data : none;
}

std::shared_ptr<const lookup_rows> lookup_lists::snapshot(connection& conn, lookup_list list)
{
    entry& e = entries_[size_t(list)];
    if (!e.data) {
        const list_info& info = lists[size_t(list)];
        if (info.setup_table) {
            // A company without a settings row lists inactive rows too.
            const QVariant active = conn.scalar(
                QStringLiteral("SELECT active FROM %1 WHERE company = ?").arg(QLatin1String(info.setup_table)), {company_});
            e.active_only = active.isValid() && active.toInt() == 1;
        }
        // The time is taken before the read: a change saved meanwhile shows
        // at the next use.
        e.stamp.take(conn, company_);
        read(conn, list);
    } else if (e.stamp.refresh(conn, company_)) {
        read(conn, list);
    }
    return e.data;
}

void lookup_lists::read(connection& conn, lookup_list list)
{
    entry& e = entries_[size_t(list)];
    QSqlQuery q = conn.exec(list_sql(conn.sql(), list, e.active_only), {company_});
    auto data = std::make_shared<lookup_rows>();
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        data->columns << record.fieldName(i);
    while (q.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << q.value(i);
        data->rows.push_back(std::move(row));
    }
    e.data = std::move(data);
}

bool pick_list_view::refresh(connection& conn)
{
    std::shared_ptr<const lookup_rows> now = lists_.snapshot(conn, list_);
    if (now == rows_)
        return false;
    rows_ = std::move(now);
    apply();
    return true;
}

void pick_list_view::set_filter(const QString& column, const QString& phrase)
{
    filter_ = build_like_filter(column, phrase);
    filtered_ = true;
    apply();
}

void pick_list_view::clear_filter()
{
    filtered_ = false;
    apply();
}

void pick_list_view::apply()
{
    visible_.clear();
    if (!rows_)
        return;
    const int column = filtered_ ? rows_->column(filter_.column) : -1;
    for (size_t i = 0; i < rows_->rows.size(); ++i)
        if (!filtered_ || (column >= 0 && filter_.matches(rows_->rows[i].value(column))))
            visible_.push_back(i);
}

QVariant pick_list_view::value(size_t row, const QString& column) const
{
    if (!rows_ || row >= visible_.size())
        return {};
    return rows_->value(visible_[row], column);
}

} // namespace kavon
