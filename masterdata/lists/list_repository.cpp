#include "masterdata/lists/list_repository.h"

#include <QSqlQuery>
#include <algorithm>
#include <optional>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/routines/tables_status.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_source.h"
#include "services/data/persian_order.h"
#include "services/data/text_helpers.h"

namespace kavon::masterdata {

namespace {

// Rows per insert statement: few round trips, well within both engines'
// limits on bound values.
constexpr int rows_per_insert = 1000;

QString radif_value(const list_definition& list, int position, const QString& code)
{
    switch (list.radif) {
    case radif_policy::position:
        return QString::number(position);
    case radif_policy::position_plus_one:
        return QString::number(position + 1);
    case radif_policy::zero:
        return QStringLiteral("0");
    case radif_policy::one:
        return QStringLiteral("1");
    case radif_policy::code_column:
        return code;
    case radif_policy::none:
        break;
    }
    return {};
}

// The columns one row of the list is written with, in statement order.
QStringList insert_columns(const list_definition& list)
{
    if (list.store == list_store::list_desc)
        return {QStringLiteral("code"), QStringLiteral("explain"), QStringLiteral("company"), QStringLiteral("radif")};
    QStringList columns{QStringLiteral("radif"), QStringLiteral("explain"), QStringLiteral("code"), QStringLiteral("company")};
    if (list.has_code() && list.radif != radif_policy::code_column)
        columns << QStringLiteral("number");
    return columns;
}

QString insert_sql(const list_definition& list, int rows)
{
    const QStringList columns = insert_columns(list);
    QString one = QStringLiteral("(?");
    for (int i = 1; i < columns.size(); ++i)
        one += QStringLiteral(", ?");
    one += QLatin1Char(')');
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(list.store_name(), columns.join(QStringLiteral(", ")));
    for (int i = 0; i < rows; ++i) {
        if (i)
            sql += QStringLiteral(", ");
        sql += one;
    }
    return sql;
}

} // namespace

void sort_in_load_order(const list_definition& list, std::vector<list_entry>& rows)
{
    const persian_keys names(rows.size(), [&rows](size_t i) -> const QString& { return rows[i].name; });
    std::vector<uint32_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = uint32_t(i);
    const auto by_name = [&names](uint32_t a, uint32_t b) { return names.compare(a, b) < 0; };
    const auto by_code_then_name = [&rows, &names](uint32_t a, uint32_t b) {
        const int c = QString::compare(rows[a].code, rows[b].code, Qt::CaseSensitive);
        return c != 0 ? c < 0 : names.compare(a, b) < 0;
    };
    if (list.order == load_order::explain)
        std::stable_sort(order.begin(), order.end(), by_name);
    else
        std::stable_sort(order.begin(), order.end(), by_code_then_name);
    std::vector<list_entry> sorted;
    sorted.reserve(rows.size());
    for (uint32_t i : order)
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

std::vector<list_entry> list_repository::read(const list_definition& list, int company)
{
    if (list.store == list_store::outside)
        return list_source_of(QString::fromLatin1(list.form)).read(conn_, company);
    QString sql;
    QVariantList params;
    switch (list.store) {
    case list_store::list_group:
        sql = QStringLiteral("SELECT explain%1 FROM list_group WHERE code = ? AND company = ?")
                  .arg(list.radif == radif_policy::code_column ? QStringLiteral(", radif")
                       : list.has_code()                      ? QStringLiteral(", number")
                                                               : QString());
        params = {list.code, company};
        break;
    case list_store::list_desc:
        sql = QStringLiteral("SELECT explain FROM list_desc WHERE code = ? AND company = ?");
        params = {list.code, company};
        break;
    case list_store::stock_in_out:
        // Receipts (1) and issues (2).
        sql = QStringLiteral("SELECT name, code FROM stock_in_out WHERE code IN (1, 2) AND company = ?");
        params = {company};
        break;
    case list_store::outside:
        break;
    }
    const bool trim_names = list.store != list_store::list_desc;
    std::vector<list_entry> rows;
    QSqlQuery q = conn_.exec(sql, params);
    const bool codes = list.has_code() || list.store == list_store::stock_in_out;
    while (q.next()) {
        QString name = q.value(0).toString();
        rows.push_back({trim_names ? trim_blanks(name) : std::move(name), codes ? trim_blanks(q.value(1).toString()) : QString()});
    }
    sort_in_load_order(list, rows);
    return rows;
}

void list_repository::replace(const list_definition& list, int company, const std::vector<list_entry>& rows)
{
    if (list.read_only)
        throw db_error(-1, QStringLiteral("list_repository"), QStringLiteral("this list is not written here"));
    if (list.store == list_store::outside) {
        list_source_of(QString::fromLatin1(list.form)).replace(conn_, company, rows);
        return;
    }
    const QString store = list.store_name();
    const int columns = int(insert_columns(list).size());

    // The values of every row that is stored, in grid order.
    QVariantList values;
    values.reserve(int(rows.size()) * columns);
    int stored = 0;
    for (size_t position = 0; position < rows.size(); ++position) {
        const QString name = trim_blanks(rows[position].name);
        if (name.isEmpty())
            continue;
        const QString code = trim_blanks(rows[position].code);
        if (list.store == list_store::list_desc) {
            values << list.code << name << company << int(position);
        } else {
            values << radif_value(list, int(position), code) << name << list.code << company;
            if (columns == 5)
                values << code;
        }
        ++stored;
    }

    transaction tx(conn_);
    // One list saved by two users at once: the later save replaces the
    // earlier one whole instead of the two mixing.
    conn_.sql().lock_scope(conn_, routines::base_list_status_name(store, list.code) + QLatin1Char('_') + QString::number(company));
    conn_.exec(QStringLiteral("DELETE FROM %1 WHERE code = ? AND company = ?").arg(store), {list.code, company});
    std::optional<statement> full;
    for (int first = 0; first < stored; first += rows_per_insert) {
        const int count = std::min(rows_per_insert, stored - first);
        const QVariantList chunk = values.mid(first * columns, count * columns);
        if (count == rows_per_insert) {
            if (!full)
                full.emplace(conn_.prepare(insert_sql(list, count)));
            full->exec(chunk);
        } else {
            conn_.exec(insert_sql(list, count), chunk);
        }
    }
    routines::update_base_list_status(conn_, store, list.code, company);
    tx.commit();
}

} // namespace kavon::masterdata
