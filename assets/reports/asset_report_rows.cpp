#include "assets/reports/asset_report_rows.h"

#include <QHash>
#include <QStringList>
#include <array>
#include <map>

#include "assets/depreciation/depreciation_run.h"
#include "database/connection.h"
#include "database/dialect.h"
#include "database/empty_date.h"
#include "database/store/settings_row.h"

namespace kavon::assets {

namespace {

struct part_table {
    const char* table;
    const char* code;
    const char* name;
    const char* stamped;   // the column of amval_asset
};

part_table part_of(depreciation_part part)
{
    switch (part) {
    case depreciation_part::projeh: return {"projeh", "projeh_code", "projeh_name", "projeh"};
    case depreciation_part::stock: return {"stock_stock", "serial", "name", "stock"};
    case depreciation_part::center: break;
    }
    return {"center", "center_code", "center_name", "center"};
}

qint64 whole(const QVariant& v) { return v.isNull() ? 0 : v.toLongLong(); }

// A column tested row by row, never read through an index of it: a bound
// that keeps most rows of a statement reading them all.
QString tested(connection& conn, const char* column) { return conn.sql().row_tested_sql(QString::fromLatin1(column)); }

// A date box's text as the cards store an empty date: the mask.
QString as_stored(const QString& typed) { return is_blank_date(typed) ? empty_date_text : typed; }

} // namespace

QString month_end(connection& conn, short company, const QString& month_box, int fiscal_year)
{
    const int month = month_number(month_box);
    const asset_period p = period_of(start_month(conn, company), month ? month : 1, fiscal_year);
    return month ? p.last_day : p.year + QStringLiteral("/00/00");
}

std::pair<QString, QString> holding_dates(connection& conn, short company)
{
    const auto span = conn.rows(QStringLiteral("SELECT MIN(date), MAX(date) FROM amval_sanad WHERE company = ?"),
                                {int(company)});
    if (span.empty() || span.front().value(0).isNull())
        return {empty_date_text, empty_date_text};
    // The settings row is read as it stands, its defaults when missing.
    static const store::settings_decl setup = [] {
        store::settings_decl d;
        d.table = QStringLiteral("amval_setup");
        d.columns = {QStringLiteral("check_date_report")};
        return d;
    }();
    store::login who;
    who.conn = &conn;
    who.company = company;
    const int rule = store::settings_row(setup, who).peek().value(QStringLiteral("check_date_report")).toInt();
    const QString first = span.front().value(0).toString(), last = span.front().value(1).toString();
    return {rule == 1 ? first : last, last};
}

std::vector<part_depreciation> depreciation_by_part(connection& conn, short company, depreciation_part part,
                                                    const QString& end, const QString& account)
{
    const part_table t = part_of(part);
    QVariantList values{end, end, int(company)};
    QString more;
    if (!account.trimmed().isEmpty()) {
        more = QStringLiteral(" AND a.moein = ?");
        values << account.trimmed();
    }
    // The sums are cast back to whole numbers: a server sums 64-bit values
    // into decimals.
    values << int(company);
    // The rows summed by their stamped code first (along the index led by
    // the company and the code), then named by the part table.
    const QString sql =
        QStringLiteral("SELECT p.%2, p.%3, x.m, x.y FROM (SELECT a.%4 AS code, "
                       "CAST(SUM(CASE WHEN a.date = ? THEN a.asset ELSE 0 END) AS BIGINT) AS m, "
                       "CAST(SUM(CASE WHEN a.date <= ? THEN a.asset ELSE 0 END) AS BIGINT) AS y "
                       "FROM amval_asset a WHERE a.company = ?%5 GROUP BY a.%4) x "
                       "JOIN %1 p ON p.company = ? AND p.%2 = x.code ORDER BY p.%2, p.%3")
            .arg(QLatin1String(t.table), QLatin1String(t.code), QLatin1String(t.name), QLatin1String(t.stamped), more);
    std::vector<part_depreciation> out;
    for (const QVariantList& r : conn.rows(sql, values))
        out.push_back({r.value(0).toString().trimmed(), r.value(1).toString().trimmed(), whole(r.value(2)),
                       whole(r.value(3))});
    return out;
}

std::vector<asset_depreciation> depreciation_of_part(connection& conn, short company, depreciation_part part,
                                                     const QString& code, const QString& end, const QString& account)
{
    const part_table t = part_of(part);
    QVariantList values{end, int(company), QStringLiteral("1"), code.trimmed(), end};
    QString more;
    if (!account.trimmed().isEmpty()) {
        more = QStringLiteral(" AND a.moein = ?");
        values << account.trimmed();
    }
    const QString sql = QStringLiteral("SELECT s.label, s.label_name, CAST(SUM(CASE WHEN a.date = ? THEN a.asset END) AS BIGINT), "
                                       "CAST(SUM(a.asset) AS BIGINT) "
                                       "FROM amval_sanad s JOIN amval_asset a ON a.company = s.company AND a.label = s.label "
                                       "WHERE s.company = ? AND s.final = ? AND a.%1 = ? AND a.date <= ?%2 "
                                       "GROUP BY s.label, s.label_name ORDER BY s.label, s.label_name")
                            .arg(QLatin1String(t.stamped), more);
    std::vector<asset_depreciation> out;
    for (const QVariantList& r : conn.rows(sql, values)) {
        asset_depreciation a;
        a.label = r.value(0).toString().trimmed();
        a.label_name = r.value(1).toString().trimmed();
        if (!r.value(2).isNull())
            a.month = r.value(2).toLongLong();
        a.year = whole(r.value(3));
        out.push_back(std::move(a));
    }
    return out;
}

std::vector<account_rollforward> account_rollforwards(connection& conn, short company, const QString& end)
{
    // A card disposed of by the end: sold or scrapped on or before it.
    const QString disposed = QStringLiteral("((s.sale = 1 AND s.sale_date <= ?) OR (s.asghat = 1 AND s.asghat_date <= ?))");
    const QString cards_sql =
        QStringLiteral("SELECT s.moein, "
                       "CAST(SUM(CASE WHEN s.kharid = 0 THEN s.tamam ELSE 0 END) AS BIGINT), "
                       "CAST(SUM(CASE WHEN s.kharid = 1 AND s.kharid_date <= ? THEN s.tamam ELSE 0 END) AS BIGINT), "
                       "CAST(SUM(CASE WHEN %1 THEN s.tamam ELSE 0 END) AS BIGINT), "
                       "CAST(SUM(s.asset_first) AS BIGINT), "
                       "CAST(SUM(CASE WHEN %1 THEN s.asset + s.asset_first ELSE 0 END) AS BIGINT), "
                       "CAST(SUM(CASE WHEN %1 THEN s.asset ELSE 0 END) AS BIGINT), "
                       "CAST(SUM(CASE WHEN %1 THEN 0 ELSE s.asset_before END) AS BIGINT) "
                       "FROM amval_sanad s WHERE s.company = ? AND s.final = ? AND %2 <= ? "
                       "GROUP BY s.moein ORDER BY s.moein")
            .arg(disposed, tested(conn, "s.date"));
    const QVariantList cards_values{end, end, end, end, end, end, end, end, end, int(company), QStringLiteral("1"), end};
    std::vector<account_rollforward> out;
    QHash<QString, size_t> at;
    struct card_sums {
        qint64 disposed_asset = 0;
    };
    std::vector<card_sums> extra;
    for (const QVariantList& r : conn.rows(cards_sql, cards_values)) {
        account_rollforward a;
        a.moein = r.value(0).toString();
        a.tamam_first = whole(r.value(1));
        a.tamam_kharid = whole(r.value(2));
        a.tamam_sale = whole(r.value(3));
        a.asset_first = whole(r.value(4));
        a.asset_sale = whole(r.value(5));
        extra.push_back({whole(r.value(6))});
        a.daftar = whole(r.value(7));   // the held cards' depreciation before placement, for now
        at.insert(a.moein, out.size());
        out.push_back(std::move(a));
    }
    if (out.empty())
        return out;

    // The account's rows by the end, whatever their card, and the added
    // value of those whose card was disposed of by then.
    const QString rows_sql =
        QStringLiteral("SELECT a.moein, CAST(SUM(a.add_asset) AS BIGINT), CAST(SUM(a.asset) AS BIGINT), "
                       "CAST(SUM(CASE WHEN a.add_asset = 0 THEN 0 WHEN EXISTS (SELECT 1 FROM amval_sanad s WHERE s.company = a.company "
                       "AND s.label = a.label AND %1) THEN a.add_asset ELSE 0 END) AS BIGINT) "
                       "FROM amval_asset a WHERE a.company = ? AND %2 <= ? GROUP BY a.moein")
            .arg(disposed, tested(conn, "a.date"));
    std::map<QString, std::array<qint64, 3>> rows;
    for (const QVariantList& r : conn.rows(rows_sql, {end, end, int(company), end}))
        rows[r.value(0).toString()] = {whole(r.value(1)), whole(r.value(2)), whole(r.value(3))};

    QHash<QString, QString> names;
    for (const QVariantList& r :
         conn.rows(QStringLiteral("SELECT number, name FROM amval_moein WHERE company = ?"), {int(company)})) {
        const QString number = r.value(0).toString();
        if (!names.contains(number))
            names.insert(number, r.value(1).toString().trimmed());
    }

    for (size_t i = 0; i < out.size(); ++i) {
        account_rollforward& a = out[i];
        const auto found = rows.find(a.moein);
        const std::array<qint64, 3> r = found == rows.end() ? std::array<qint64, 3>{0, 0, 0} : found->second;
        const qint64 before_held = a.daftar;
        a.moein_name = names.value(a.moein);
        a.asset_add = r[0];
        a.tamam_sale += r[2];
        a.tamam_end = a.tamam_first + a.tamam_kharid + a.asset_add - a.tamam_sale;
        a.asset_dor = r[1] - extra[i].disposed_asset;
        a.asset_end = a.asset_first + r[1] - a.asset_sale;
        a.daftar = a.tamam_end - a.asset_end - before_held;
        a.moein = a.moein.trimmed();
    }
    return out;
}

namespace {

struct disposal_columns {
    const char* flag;
    const char* date;
};

disposal_columns columns_of(disposal kind)
{
    return kind == disposal::sale ? disposal_columns{"sale", "sale_date"} : disposal_columns{"asghat", "asghat_date"};
}

} // namespace

store::declared_query disposed_cards(connection& conn, short company, disposal kind, const QString& from,
                                     const QString& to)
{
    const disposal_columns c = columns_of(kind);
    store::declared_query q(conn, QStringLiteral("amval_sanad"));
    q.select({QStringLiteral("label"), QStringLiteral("label_name"), QStringLiteral("part"), QStringLiteral("tamam"),
              QStringLiteral("daftar"), QStringLiteral("sale_price"), QStringLiteral("sale_money"),
              QStringLiteral("asghat_money"), QString::fromLatin1(c.date)})
        .equal(QStringLiteral("company"), company)
        .equal(QStringLiteral("final"), QStringLiteral("1"))
        .equal(QString::fromLatin1(c.flag), 1)
        .range(QString::fromLatin1(c.date), as_stored(from), as_stored(to))
        .order_by(QStringLiteral("label"));
    return q;
}

std::optional<std::pair<QString, QString>> disposal_span(connection& conn, short company, disposal kind)
{
    const QString date = QString::fromLatin1(columns_of(kind).date);
    const auto rows = conn.rows(QStringLiteral("SELECT MIN(%1), MAX(%1) FROM amval_sanad WHERE company = ? AND final = ?")
                                    .arg(date),
                                {int(company), QStringLiteral("1")});
    if (rows.empty() || rows.front().value(0).isNull())
        return std::nullopt;
    return std::make_pair(rows.front().value(0).toString(), rows.front().value(1).toString());
}

qint64 disposal_amount(disposal kind, const QVariantMap& card)
{
    if (kind == disposal::scrap)
        return whole(card.value(QStringLiteral("asghat_money")));
    return whole(card.value(QStringLiteral("sale_price"))) - whole(card.value(QStringLiteral("sale_money")));
}

qint64 disposal_result(disposal kind, const QVariantMap& card)
{
    const qint64 daftar = whole(card.value(QStringLiteral("daftar")));
    return kind == disposal::scrap ? disposal_amount(kind, card) + daftar : disposal_amount(kind, card) - daftar;
}

disposal_totals disposal_sums(connection& conn, short company, disposal kind, const QString& from, const QString& to)
{
    const disposal_columns c = columns_of(kind);
    const QString amount = kind == disposal::sale ? QStringLiteral("sale_price - sale_money") : QStringLiteral("asghat_money");
    const QString result = kind == disposal::sale ? QStringLiteral("sale_price - sale_money - daftar")
                                                  : QStringLiteral("asghat_money + daftar");
    const QString sql = QStringLiteral("SELECT CAST(SUM(tamam) AS BIGINT), CAST(SUM(daftar) AS BIGINT), CAST(SUM(%1) AS BIGINT), "
                                       "CAST(SUM(%2) AS BIGINT) FROM amval_sanad "
                                       "WHERE company = ? AND final = ? AND %3 = 1 AND %4 >= ? AND %4 <= ?")
                            .arg(amount, result, QLatin1String(c.flag), QLatin1String(c.date));
    disposal_totals out;
    const auto rows = conn.rows(sql, {int(company), QStringLiteral("1"), as_stored(from), as_stored(to)});
    if (!rows.empty()) {
        out.tamam = whole(rows.front().value(0));
        out.daftar = whole(rows.front().value(1));
        out.amount = whole(rows.front().value(2));
        out.result = whole(rows.front().value(3));
    }
    return out;
}

} // namespace kavon::assets
