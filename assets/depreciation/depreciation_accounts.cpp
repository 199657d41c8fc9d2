/*
 * Reads depreciation sums from the database by account, by voucher line and by card. Throughout,
 * the month's figure comes from rows dated exactly on the period's last day, and the running total
 * from rows dated up to and including it. depreciation_by_account must run first, because it sets
 * the period that read_voucher_lines takes from the same run; account_cards is given its period by
 * the caller.
 */
#include "assets/depreciation/depreciation_accounts.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "assets/asset_sums.h"
#include "database/connection.h"

namespace kavon::assets {

namespace {

QString text_of(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Compares field by field from the left, so the asset account decides first and projeh only breaks
// the last ties.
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
    const store::kept_sums& sums = booked_sums();
    // Per account, the month's sum and then the running total. Rows of 100, 100 and 120, the last
    // one dated E, give 120 and 320.
    std::map<QString, std::pair<qint64, qint64>> by_account;
    for (const QVariantList& r :
         conn.rows(QStringLiteral("SELECT moein, SUM(CASE WHEN date = ? THEN %1 ELSE 0 END), SUM(%1) FROM %2"
                                  " WHERE company = ? AND date <= ? GROUP BY moein")
                       .arg(sums.summed, sums.table),
                   {E, company, E}))
        by_account[text_of(r[0])] = {r[1].toLongLong(), r[2].toLongLong()};
    // An account is listed once any row stands under it, with
    // depreciation or without (a card's added value).
    for (const QVariantList& r :
         conn.rows(QStringLiteral("SELECT number, name FROM amval_moein WHERE company = ?"), {company})) {
        // The listing follows amval_moein, which also supplies the names. The fallback query
        // carries no date limit, so an account whose rows all fall after E still appears, with two
        // zeros.
        const QString number = text_of(r[0]);
        const auto at = by_account.find(number);
        if (at != by_account.end())
            run.accounts.push_back({number, text_of(r[1]), at->second.first, at->second.second});
        else if (!conn.rows(QStringLiteral("SELECT 1 FROM amval_asset WHERE company = ? AND moein = ? LIMIT 1"),
                            {company, number})
                      .empty())
            run.accounts.push_back({number, text_of(r[1]), 0, 0});
    }
    // Account numbers are compared as text, so "10" comes before "9".
    std::stable_sort(run.accounts.begin(), run.accounts.end(),
                     [](const account_depreciation& a, const account_depreciation& b) { return a.moein < b.moein; });
    return run;
}

void read_voucher_lines(connection& conn, short company, account_run& run)
{
    // Emptied first, so reading twice into one run does not double the lines.
    run.month_lines.clear();
    run.year_lines.clear();
    const QString& E = run.period.last_day;
    // The sums the runs keep per month, place and the cards' accounts, over
    // the finalised cards: those of a month before the card was sold or
    // scrapped count (its first day on or before the day it went).
    const store::kept_sums& sums = line_sums();
    // An empty day means the card never went. For a row dated 1402/05/31 the test day is
    // 1402/05/01: a card sold on 1402/05/10 counts, one sold on 1402/04/20 does not. Both %1 marks
    // are filled by one arg call.
    const QString held = QStringLiteral("(%1 = '' OR %1 >= substr(date, 1, 8) || '01')");
    for (const QVariantList& r : conn.rows(
             QStringLiteral("SELECT center, projeh, moein_asset, taf_asset, moein, SUM(CASE WHEN date = ? THEN %1 ELSE 0 END),"
                            " SUM(CASE WHEN date = ? THEN %2 ELSE 0 END), SUM(%1) FROM %3"
                            " WHERE company = ? AND date <= ? AND %4 AND %5"
                            " GROUP BY center, projeh, moein_asset, taf_asset, moein")
                 .arg(sums.summed, sums.count, sums.table, held.arg(QStringLiteral("sold")),
                      held.arg(QStringLiteral("scrapped"))),
             {E, E, company, E})) {
        const depreciation_line line{text_of(r[0]), text_of(r[1]), text_of(r[2]), text_of(r[3]), text_of(r[4]),
                                     r[7].toLongLong()};
        // Decided by the kept count on the last day, not by the amount, so a line whose month sums
        // to 0 is still listed. The month copy holds both figures; the year line gets no month
        // figure.
        if (r[6].toLongLong() > 0) {
            depreciation_line month = line;
            month.asset_month = r[5].toLongLong();
            run.month_lines.push_back(std::move(month));
        }
        run.year_lines.push_back(line);
    }
    std::stable_sort(run.month_lines.begin(), run.month_lines.end(), line_order);
    std::stable_sort(run.year_lines.begin(), run.year_lines.end(), line_order);
}

// Takes in finalised cards only. Grouping is by label alone, so MAX settles on one name where a
// label has several.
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
        // The CASE has no ELSE, so without a matching row the sum is NULL and asset_month stays
        // unset; a booked 0 comes through as 0.
        if (!r[2].isNull())
            c.asset_month = r[2].toLongLong();
        c.asset_col = r[3].toLongLong();
        out.push_back(std::move(c));
    }
    // Each label occurs once after the grouping, so a plain sort gives a fixed order.
    std::sort(out.begin(), out.end(), [](const card_depreciation& a, const card_depreciation& b) { return a.label < b.label; });
    return out;
}

} // namespace kavon::assets
