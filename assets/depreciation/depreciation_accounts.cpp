#include "assets/depreciation/depreciation_accounts.h"

#include <algorithm>
#include <tuple>

#include "database/connection.h"

namespace kavon::assets {

namespace {

// A card's rows count in a voucher while the card is finalised and was
// neither sold nor scrapped before the first day of the row's month.
const QString held_in_month = QStringLiteral(
    " AND s.final = '1'"
    " AND NOT (s.sale = 1 AND s.sale_date < (substr(a.date, 1, 8) || '01'))"
    " AND NOT (s.asghat = 1 AND s.asghat_date < (substr(a.date, 1, 8) || '01'))");

QString text_of(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

bool line_order(const depreciation_line& a, const depreciation_line& b)
{
    return std::tie(a.moein_asset, a.taf_asset, a.moein, a.center, a.projeh)
           < std::tie(b.moein_asset, b.taf_asset, b.moein, b.center, b.projeh);
}

} // namespace

account_run depreciation_by_account(connection& conn, short company, int fiscal_year, int month)
{
    account_run run;
    run.period = period_of(start_month(conn, company), month, fiscal_year);
    const QString& E = run.period.last_day;

    for (const QVariantList& r : conn.rows(
             QStringLiteral("SELECT m.number, m.name, s.month_sum, s.col_sum FROM amval_moein m JOIN"
                            " (SELECT moein, SUM(CASE WHEN date = ? THEN asset ELSE 0 END) AS month_sum,"
                            " SUM(CASE WHEN date <= ? THEN asset ELSE 0 END) AS col_sum"
                            " FROM amval_asset WHERE company = ? GROUP BY moein) s ON s.moein = m.number"
                            " WHERE m.company = ?"),
             {E, E, company, company}))
        run.accounts.push_back({text_of(r[0]), text_of(r[1]), r[2].toLongLong(), r[3].toLongLong()});
    std::stable_sort(run.accounts.begin(), run.accounts.end(),
                     [](const account_depreciation& a, const account_depreciation& b) { return a.moein < b.moein; });

    for (const QVariantList& r : conn.rows(
             QStringLiteral("SELECT COALESCE(a.center, ''), COALESCE(a.projeh, ''), COALESCE(s.moein_asset, ''),"
                            " COALESCE(s.taf_asset, ''), s.moein,"
                            " SUM(CASE WHEN a.date = ? THEN a.asset ELSE 0 END),"
                            " COUNT(CASE WHEN a.date = ? THEN 1 END), SUM(a.asset)"
                            " FROM amval_asset a JOIN amval_sanad s ON s.company = a.company AND s.label = a.label"
                            " WHERE a.company = ? AND a.date <= ? AND a.asset <> 0")
                 + held_in_month
                 + QStringLiteral(" GROUP BY COALESCE(a.center, ''), COALESCE(a.projeh, ''), COALESCE(s.moein_asset, ''),"
                                  " COALESCE(s.taf_asset, ''), s.moein"),
             {E, E, company, E})) {
        depreciation_line l{text_of(r[0]), text_of(r[1]), text_of(r[2]), text_of(r[3]), text_of(r[4]), 0};
        if (r[6].toLongLong() > 0) {
            l.asset_month = r[5].toLongLong();
            run.month_lines.push_back(l);
        }
        l.asset_month = r[7].toLongLong();
        run.year_lines.push_back(l);
    }
    std::stable_sort(run.month_lines.begin(), run.month_lines.end(), line_order);
    std::stable_sort(run.year_lines.begin(), run.year_lines.end(), line_order);
    return run;
}

std::vector<card_depreciation> account_cards(connection& conn, short company, const asset_period& period,
                                             const QString& account)
{
    const QString& E = period.last_day;
    std::vector<card_depreciation> out;
    for (const QVariantList& r : conn.rows(
             QStringLiteral("SELECT s.label, MAX(s.label_name),"
                            " SUM(CASE WHEN a.date = ? AND a.moein = ? THEN a.asset END), SUM(a.asset)"
                            " FROM amval_asset a JOIN amval_sanad s ON s.company = a.company AND s.label = a.label"
                            " WHERE a.company = ? AND a.date <= ? AND s.final = '1' GROUP BY s.label"),
             {E, account, company, E})) {
        card_depreciation c;
        c.label = text_of(r[0]);
        c.label_name = text_of(r[1]);
        if (!r[2].isNull())
            c.asset_month = r[2].toLongLong();
        c.asset_col = r[3].toLongLong();
        out.push_back(std::move(c));
    }
    std::sort(out.begin(), out.end(), [](const card_depreciation& a, const card_depreciation& b) { return a.label < b.label; });
    return out;
}

} // namespace kavon::assets
