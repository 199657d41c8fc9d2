#include "assets/depreciation/depreciation_accounts.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <tuple>

#include "assets/asset_sums.h"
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
    const store::kept_sums& sums = booked_sums();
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
        const QString number = text_of(r[0]);
        const auto at = by_account.find(number);
        if (at != by_account.end())
            run.accounts.push_back({number, text_of(r[1]), at->second.first, at->second.second});
        else if (!conn.rows(QStringLiteral("SELECT 1 FROM amval_asset WHERE company = ? AND moein = ? LIMIT 1"),
                            {company, number})
                      .empty())
            run.accounts.push_back({number, text_of(r[1]), 0, 0});
    }
    std::stable_sort(run.accounts.begin(), run.accounts.end(),
                     [](const account_depreciation& a, const account_depreciation& b) { return a.moein < b.moein; });
    return run;
}

void read_voucher_lines(connection& conn, short company, account_run& run)
{
    run.month_lines.clear();
    run.year_lines.clear();
    const QString& E = run.period.last_day;

    // A card's rows summed by account and place (through the index that
    // holds them), with the card they belong to.
    struct line_sums {
        qint64 month = 0, year = 0;
        bool in_month = false;
    };
    std::map<std::tuple<QString, QString, QString, QString, QString>, line_sums> lines;
    QStringList disposed;   // finalised cards sold or scrapped: their rows month by month
    const auto add = [&lines](const depreciation_line& key, qint64 month_sum, bool in_month, qint64 year_sum) {
        line_sums& l = lines[{key.moein_asset, key.taf_asset, key.moein, key.center, key.projeh}];
        l.month += month_sum;
        l.in_month = l.in_month || in_month;
        l.year += year_sum;
    };
    // Summed once more by account, place and the card's accounts: a few
    // rows; a finalised card sold or scrapped stands alone by its label.
    const QString kept = QStringLiteral("(s.final = '1' AND s.sale <> 1 AND s.asghat <> 1)");
    const QString disposed_card = QStringLiteral("(s.final = '1' AND (s.sale = 1 OR s.asghat = 1))");
    for (const QVariantList& r : conn.rows(
             QStringLiteral("SELECT g.moein, CASE WHEN %1 THEN 1 WHEN %2 THEN 2 ELSE 0 END AS held,"
                            " CASE WHEN %2 THEN g.label ELSE '' END AS sold, g.center, g.projeh,"
                            " s.moein_asset, s.taf_asset, s.moein,"
                            " SUM(g.month_sum), SUM(g.month_rows), SUM(g.year_sum), SUM(g.year_rows)"
                            " FROM (SELECT label, moein, center, projeh, SUM(CASE WHEN date = ? THEN asset ELSE 0 END) AS month_sum,"
                            " SUM(CASE WHEN date = ? AND asset <> 0 THEN 1 ELSE 0 END) AS month_rows,"
                            " SUM(CASE WHEN date <= ? THEN asset ELSE 0 END) AS year_sum,"
                            " SUM(CASE WHEN date <= ? AND asset <> 0 THEN 1 ELSE 0 END) AS year_rows"
                            " FROM amval_asset WHERE company = ? GROUP BY label, moein, center, projeh) g"
                            " LEFT JOIN amval_sanad s ON s.company = ? AND s.label = g.label"
                            " GROUP BY g.moein, CASE WHEN %1 THEN 1 WHEN %2 THEN 2 ELSE 0 END,"
                            " CASE WHEN %2 THEN g.label ELSE '' END, g.center, g.projeh, s.moein_asset, s.taf_asset, s.moein")
                 .arg(kept, disposed_card),
             {E, E, E, E, company, company})) {
        const int held = r[1].toInt();
        if (held == 2)
            disposed << text_of(r[2]);
        if (held != 1 || r[11].toLongLong() == 0)
            continue;
        add({text_of(r[3]), text_of(r[4]), text_of(r[5]), text_of(r[6]), text_of(r[7]), 0}, r[8].toLongLong(),
            r[9].toLongLong() > 0, r[10].toLongLong());
    }
    disposed.removeDuplicates();
    // A card sold or scrapped keeps the rows of the months it was still
    // held in, a few cards read row by row.
    for (qsizetype at = 0; at < disposed.size(); at += 400) {
        const QStringList chunk = disposed.mid(at, 400);
        QVariantList v{E, E, company};
        QStringList marks;
        for (const QString& label : chunk) {
            marks << QStringLiteral("?");
            v << label;
        }
        for (const QVariantList& r : conn.rows(
                 QStringLiteral("SELECT a.center, a.projeh, s.moein_asset, s.taf_asset, s.moein,"
                                " CASE WHEN a.date = ? THEN a.asset ELSE 0 END, CASE WHEN a.date = ? THEN 1 ELSE 0 END, a.asset"
                                " FROM amval_asset a JOIN amval_sanad s ON s.company = a.company AND s.label = a.label"
                                " WHERE a.company = ? AND a.label IN (%1) AND a.date <= ? AND a.asset <> 0")
                         .arg(marks.join(QStringLiteral(", ")))
                     + held_in_month,
                 v << E))
            add({text_of(r[0]), text_of(r[1]), text_of(r[2]), text_of(r[3]), text_of(r[4]), 0}, r[5].toLongLong(),
                r[6].toInt() == 1, r[7].toLongLong());
    }

    for (const auto& [key, sums] : lines) {
        const auto& [moein_asset, taf_asset, moein, center, projeh] = key;
        if (sums.in_month)
            run.month_lines.push_back({center, projeh, moein_asset, taf_asset, moein, sums.month});
        run.year_lines.push_back({center, projeh, moein_asset, taf_asset, moein, sums.year});
    }
    std::stable_sort(run.month_lines.begin(), run.month_lines.end(), line_order);
    std::stable_sort(run.year_lines.begin(), run.year_lines.end(), line_order);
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
