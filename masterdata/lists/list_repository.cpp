/*
 * Loads and saves one base list for one company. Lists kept outside go straight to their
 * registered source; the others are read with a statement chosen by store and then sorted in
 * memory, as the statements carry no ORDER BY. Saving turns grid rows into value rows and hands
 * them to replace_rows with the table, scope, columns and lock. The column order and the value
 * order are built apart and must agree.
 */
#include "masterdata/lists/list_repository.h"

#include <QSqlQuery>
#include <algorithm>

#include "database/connection.h"
#include "database/routines/tables_status.h"
#include "database/store/replace_rows.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_source.h"
#include "services/data/persian_order.h"
#include "services/data/text_helpers.h"

namespace kavon::masterdata {

namespace {

// The position counts from 0 and includes blank rows. For the third grid row, position gives 2 and
// position_plus_one gives 3, while zero and one give every row the same number. With none the
// result is an empty string.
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

} // namespace

// Sorts an array of indexes and moves the rows once at the end. The keys in names are numbered by
// the rows' original places, so no row may move before the sort is done.
void sort_in_load_order(const list_definition& list, std::vector<list_entry>& rows)
{
    const persian_keys names(rows.size(), [&rows](size_t i) -> const QString& { return rows[i].name; });
    std::vector<uint32_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = uint32_t(i);
    const auto by_name = [&names](uint32_t a, uint32_t b) { return names.compare(a, b) < 0; };
    // Codes compare as text, so "10" comes before "9". Equal codes fall back to the name; rows
    // that all have an empty code therefore end up in plain name order.
    const auto by_code_then_name = [&rows, &names](uint32_t a, uint32_t b) {
        const int c = QString::compare(rows[a].code, rows[b].code, Qt::CaseSensitive);
        return c != 0 ? c < 0 : names.compare(a, b) < 0;
    };
    // The sort is stable: rows equal under the chosen comparison keep the order in which they
    // arrived.
    if (list.order == load_order::explain)
        std::stable_sort(order.begin(), order.end(), by_name);
    else
        std::stable_sort(order.begin(), order.end(), by_code_then_name);
    std::vector<list_entry> sorted;
    sorted.reserve(rows.size());
    // Each index occurs once in order, so no row is moved from twice.
    for (uint32_t i : order)
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

std::vector<list_entry> list_repository::read(const list_definition& list, int company)
{
    // Rows of an outside source are returned as the source gives them, with no sorting or trimming
    // here.
    if (list.store == list_store::outside)
        return list_source_of(QString::fromLatin1(list.form)).read(conn_, company);
    QString sql;
    QVariantList params;
    switch (list.store) {
    // The code_column test comes first, so such a list takes its code from radif even when
    // has_code() is true as well. Without either, the statement has one column only.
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
    // Must be true only for statements that select a second column, since value(1) is read on the
    // strength of it. The stock_in_out statement always selects one, whatever has_code() says.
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
    // The source does its own write; the lock and the status update set up below do not apply to
    // it.
    if (list.store == list_store::outside) {
        list_source_of(QString::fromLatin1(list.form)).replace(conn_, company, rows);
        return;
    }
    const QString store = list.store_name();
    store::row_set set;
    set.table = store;
    // The scope names the list only. The company reaches replace_rows through who.company.
    set.scope = {{QStringLiteral("code"), list.code}};
    // The order here is the order the values are pushed in below: list_desc puts the name first,
    // the others put radif first. Three columns also serve as the sign, further down, that the
    // code is written too.
    if (list.store == list_store::list_desc)
        set.columns = {QStringLiteral("explain"), QStringLiteral("radif")};
    else if (list.has_code() && list.radif != radif_policy::code_column)
        set.columns = {QStringLiteral("radif"), QStringLiteral("explain"), QStringLiteral("number")};
    else
        set.columns = {QStringLiteral("radif"), QStringLiteral("explain")};
    // One list saved by two users at once: the later save replaces the
    // earlier one whole instead of the two mixing.
    set.lock = routines::base_list_status_name(store, list.code) + QLatin1Char('_') + QString::number(company);
    // Captures the locals by reference, so set must not be used after this call returns.
    set.also = [&](connection& conn) { routines::update_base_list_status(conn, store, list.code, company); };

    // The rows that are stored, in grid order.
    std::vector<QVariantList> values;
    values.reserve(rows.size());
    // The index goes on counting over skipped rows. Names "A", "", "B" are stored as 0 and 2 in
    // list_desc, and as 1 and 3 under position_plus_one. A row with a code but a blank name is
    // skipped too.
    for (size_t position = 0; position < rows.size(); ++position) {
        const QString name = trim_blanks(rows[position].name);
        if (name.isEmpty())
            continue;
        const QString code = trim_blanks(rows[position].code);
        if (list.store == list_store::list_desc)
            values.push_back({name, int(position)});
        else if (set.columns.size() == 3)
            values.push_back({radif_value(list, int(position), code), name, code});
        else
            values.push_back({radif_value(list, int(position), code), name});
    }
    store::login who;
    who.conn = &conn_;
    who.company = short(company);
    store::replace_rows(who, set, values);
}

} // namespace kavon::masterdata
