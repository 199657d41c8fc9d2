#include "database/maintenance/year_maintenance.h"

#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/dialect_extra_maintenance.h"
#include "database/empty_date.h"

namespace kavon::maintenance {

namespace {

struct text_column {
    QString table;
    QString column;
};

std::vector<text_column> text_columns(connection& conn)
{
    std::vector<text_column> out;
    for (const auto& [key, table] : conn.sql().read_catalogue(conn))
        for (const catalogue_column& c : table.columns)
            if (dialect::kind_of(c.type) == dialect::value_kind::text)
                out.push_back({table.name, c.name});
    return out;
}

// Replaces each `from` text by the `to` text at the same place in every
// text column; values keep their full length. Returns the columns changed.
int replace_everywhere(connection& conn, const std::vector<std::pair<QString, QString>>& pairs)
{
    int changed = 0;
    for (const text_column& tc : text_columns(conn)) {
        const QString col = quoted_name(tc.column);
        QString value = col;
        QStringList where;
        QVariantList params;
        for (const auto& p : pairs) {
            value = QStringLiteral("replace(%1, ?, ?)").arg(value);
            params << p.first << p.second;
        }
        for (const auto& p : pairs) {
            where << col + QStringLiteral(" LIKE ?");
            params << QLatin1Char('%') + p.first + QLatin1Char('%');
        }
        const int rows = conn.exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4")
                                       .arg(quoted_name(tc.table), col, value, where.join(QStringLiteral(" OR "))),
                                   params)
                             .numRowsAffected();
        if (rows > 0)
            ++changed;
    }
    return changed;
}

const QChar arabic_yeh(0x064A), persian_yeh(0x06CC), arabic_kaf(0x0643), keheh(0x06A9);

bool has_column(const catalogue_table& table, const QString& name)
{
    for (const catalogue_column& c : table.columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Copies the rows `where` picks of a table into the same table, columns
// named in `set` taking the given expressions (their `?` bound from
// `set_params`, before `where_params`); `rowguid` is left to its default.
void copy_rows(connection& conn, const catalogue_table& table, const std::vector<std::pair<QString, QString>>& set,
               const QVariantList& set_params, const QString& where, const QVariantList& where_params)
{
    QStringList names, values;
    QVariantList params;
    for (const catalogue_column& c : table.columns) {
        if (c.name.compare(QLatin1String("rowguid"), Qt::CaseInsensitive) == 0)
            continue;
        names << quoted_name(c.name);
        QString value = quoted_name(c.name);
        for (const auto& [column, expression] : set)
            if (column.compare(c.name, Qt::CaseInsensitive) == 0)
                value = expression;
        values << value;
    }
    // The expressions' parameters are bound in column order.
    for (const catalogue_column& c : table.columns)
        for (size_t i = 0; i < set.size(); ++i)
            if (set[i].first.compare(c.name, Qt::CaseInsensitive) == 0 && set[i].second == QLatin1String("?"))
                params << set_params.value(qsizetype(i));
    params << where_params;
    conn.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4")
                  .arg(quoted_name(table.name), names.join(u','), values.join(u','), where),
              params);
}

} // namespace

int convert_letters(connection& conn, bool to_persian, short company)
{
    transaction tx(conn);
    const int changed = to_persian ? replace_everywhere(conn, {{arabic_yeh, persian_yeh}, {arabic_kaf, keheh}})
                                   : replace_everywhere(conn, {{persian_yeh, arabic_yeh}, {keheh, arabic_kaf}});
    conn.exec(QStringLiteral("UPDATE carbar_control SET farsi_saz = '' WHERE company = ?"), {int(company)});
    tx.commit();
    return changed;
}

int remove_tabs(connection& conn)
{
    transaction tx(conn);
    const int changed = replace_everywhere(conn, {{QStringLiteral("\t"), QString(QLatin1String(""))}});
    tx.commit();
    return changed;
}

namespace {

enum class rowguid_step { passed, changed, kept };

// `step` taken on every table of the year, the tables sorted by what it did;
// nothing on an engine without row identifiers.
rowguid_outcome over_tables(connection& conn, const std::function<rowguid_step(const catalogue_table&)>& step)
{
    rowguid_outcome out;
    out.supported = has_row_identifiers(conn.engine());
    if (!out.supported)
        return out;
    for (const auto& [key, table] : conn.sql().read_catalogue(conn))
        switch (step(table)) {
        case rowguid_step::changed:
            out.changed << table.name;
            break;
        case rowguid_step::kept:
            out.kept << table.name;
            break;
        case rowguid_step::passed:
            break;
        }
    return out;
}

} // namespace

rowguid_outcome build_rowguids(connection& conn)
{
    return over_tables(conn, [&conn](const catalogue_table& table) {
        if (has_column(table, QStringLiteral("rowguid")) || !primary_key_columns(conn, table.name).isEmpty())
            return rowguid_step::kept;
        add_rowguid_key(conn, table.name);
        return rowguid_step::changed;
    });
}

rowguid_outcome delete_rowguids(connection& conn)
{
    return over_tables(conn, [&conn](const catalogue_table& table) {
        if (!has_column(table, QStringLiteral("rowguid")))
            return rowguid_step::passed;
        return drop_rowguid_key(conn, table.name) ? rowguid_step::changed : rowguid_step::kept;
    });
}

sale_move_outcome move_sales(connection& conn, short company, const std::function<void(qint64)>& before_each)
{
    sale_move_outcome out;
    const catalogue tables = conn.sql().read_catalogue(conn);
    const auto book = tables.find(QStringLiteral("sale_book"));
    const auto menus = tables.find(QStringLiteral("sale_sanad_add_menus"));
    if (book == tables.end() || menus == tables.end())
        throw db_error(-1, QStringLiteral("sale_move"), QStringLiteral("sale_book / sale_sanad_add_menus missing"));

    std::vector<qint64> invoices;
    for (const QVariantList& r :
         conn.rows(QStringLiteral("SELECT serial FROM sale_book WHERE company = ? AND batel = 0 AND no_sanad = 1 "
                                  "AND by_pass_amount <> 0 ORDER BY serial"),
                   {int(company)}))
        invoices.push_back(r.value(0).toLongLong());

    const QString invoice_where = QStringLiteral("company = ? AND no_sanad = 1 AND serial = ?");
    for (const qint64 serial : invoices) {
        if (before_each)
            before_each(serial);
        const QVariantList key{int(company), serial};
        try {
            transaction tx(conn);
            conn.sql().lock_scope(conn, QStringLiteral("sale_book"));
            const qint64 next =
                conn.scalar(QStringLiteral("SELECT COALESCE(MAX(serial), 0) FROM sale_book WHERE company = ? "
                                           "AND no_sanad IN (5, 7)"),
                            {int(company)})
                    .toLongLong()
                + 1;
            conn.exec(QStringLiteral("UPDATE sale_book SET by_pass = 0, by_pass_amount = 0, by_pass_amount_f = 0, "
                                     "by_pass_takhfif = 0 WHERE ")
                          + invoice_where,
                      key);
            copy_rows(conn, book->second,
                      {{QStringLiteral("no_sanad"), QStringLiteral("7")},
                       {QStringLiteral("serial"), QStringLiteral("?")},
                       {QStringLiteral("hasab"), QStringLiteral("hasab_return")},
                       {QStringLiteral("sum_amount"), QStringLiteral("0")},
                       {QStringLiteral("sum_amount_f"), QStringLiteral("0")},
                       {QStringLiteral("sum_takhfif"), QStringLiteral("0")},
                       {QStringLiteral("final"), QStringLiteral("0")},
                       {QStringLiteral("in_out"), QStringLiteral("?")}},
                      {QVariant(), next, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                       QStringLiteral("برگشت از فروش")},
                      invoice_where, key);
            conn.exec(QStringLiteral("UPDATE sale_book_radif SET no_sanad = 7, serial = ? WHERE company = ? "
                                     "AND no_sanad = 1 AND serial = ? AND quantity < 0"),
                      {next, int(company), serial});
            conn.exec(QStringLiteral("UPDATE sale_book SET by_pass_date = ? WHERE ") + invoice_where,
                      QVariantList{empty_date_text} + key);
            copy_rows(conn, menus->second,
                      {{QStringLiteral("No_sanad"), QStringLiteral("7")}, {QStringLiteral("Factor"), QStringLiteral("?")}},
                      {QVariant(), next}, QStringLiteral("Company = ? AND No_sanad = 1 AND Factor = ?"), key);
            tx.commit();
            out.moved.push_back(serial);
        } catch (const db_error& e) {
            out.failed << QStringLiteral("%1: %2").arg(serial).arg(e.description());
        }
    }
    return out;
}

} // namespace kavon::maintenance
