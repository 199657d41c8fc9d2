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
    values << int(company);
    // The rows summed by their stamped code and date first (along the index
    // led by the company and the code, a plain sum a row: a test of the
    // date on each of a million rows would cost more than the sum), then
    // the few sums of each code taken by date and named by the part table,
    // each code and name once. The sums are cast back to whole numbers: a
    // server sums 64-bit values into decimals.
    const QString sql =
        QStringLiteral("SELECT p.code, p.name, CAST(SUM(CASE WHEN x.d = ? THEN x.s ELSE 0 END) AS BIGINT), "
                       "CAST(SUM(CASE WHEN x.d <= ? THEN x.s ELSE 0 END) AS BIGINT) "
                       "FROM (SELECT a.%4 AS code, a.date AS d, SUM(a.asset) AS s "
                       "FROM amval_asset a WHERE a.company = ?%5 GROUP BY a.%4, a.date) x "
                       "JOIN (SELECT DISTINCT %2 AS code, %3 AS name FROM %1 WHERE company = ?) p ON p.code = x.code "
                       "GROUP BY p.code, p.name ORDER BY p.code, p.name")
            .arg(QLatin1String(t.table), QLatin1String(t.code), QLatin1String(t.name), QLatin1String(t.stamped), more);
    std::vector<part_depreciation> out;
    for (const QVariantList& r : conn.rows(sql, values))
        out.push_back({r.value(0).toString().trimmed(), r.value(1).toString().trimmed(), whole(r.value(2)),
                       whole(r.value(3))});
    return out;
}

store::declared_query assets_of_part(connection& conn, short company, depreciation_part part, const QString& code,
                                     const QString& end, const QString& account)
{
    const part_table t = part_of(part);
    store::declared_query rows(conn, QStringLiteral("amval_asset"));
    rows.select({QStringLiteral("label")})
        .equal(QStringLiteral("company"), company)
        .equal(QString::fromLatin1(t.stamped), code.trimmed())
        .range(QStringLiteral("date"), QVariant(), end);
    if (!account.trimmed().isEmpty())
        rows.equal(QStringLiteral("moein"), account.trimmed());
    // The part's rows read once a page, not looked for card by card: a
    // part holding few of the cards finds them at once, each card then
    // through the company's labels (not walked along the finalised cards).
    store::declared_query q(conn, QStringLiteral("amval_sanad"));
    q.through_index(QStringLiteral("company_label"))
        .select({QStringLiteral("label"), QStringLiteral("label_name")})
        .equal(QStringLiteral("company"), company)
        .equal(QStringLiteral("final"), QStringLiteral("1"))
        .among_lines(rows, {{QStringLiteral("label"), QStringLiteral("label")}})
        .order_by(QStringLiteral("label"));
    return q;
}

std::vector<asset_depreciation> depreciation_of_assets(connection& conn, short company, depreciation_part part,
                                                       const QString& code, const QString& end, const QString& account,
                                                       const QStringList& labels)
{
    std::vector<asset_depreciation> out;
    if (labels.isEmpty())
        return out;
    const part_table t = part_of(part);
    QVariantList values{end, int(company), code.trimmed(), end};
    QString more;
    if (!account.trimmed().isEmpty()) {
        more = QStringLiteral(" AND moein = ?");
        values << account.trimmed();
    }
    QStringList marks;
    for (const QString& label : labels) {
        marks << QStringLiteral("?");
        values << label;
    }
    const QString sql = QStringLiteral("SELECT label, CAST(SUM(CASE WHEN date = ? THEN asset END) AS BIGINT), "
                                       "CAST(SUM(asset) AS BIGINT) FROM amval_asset "
                                       "WHERE company = ? AND %1 = ? AND date <= ?%2 AND label IN (%3) GROUP BY label")
                            .arg(QLatin1String(t.stamped), more, marks.join(u','));
    QHash<QString, asset_depreciation> found;
    for (const QVariantList& r : conn.rows(sql, values)) {
        asset_depreciation a;
        a.label = r.value(0).toString().trimmed();
        if (!r.value(1).isNull())
            a.month = r.value(1).toLongLong();
        a.year = whole(r.value(2));
        found.insert(a.label, a);
    }
    for (const QString& label : labels) {
        asset_depreciation a = found.value(label.trimmed());
        a.label = label.trimmed();
        out.push_back(std::move(a));
    }
    return out;
}

std::vector<asset_depreciation> depreciation_of_part(connection& conn, short company, depreciation_part part,
                                                     const QString& code, const QString& end, const QString& account)
{
    const routines::record_set cards = assets_of_part(conn, company, part, code, end, account).rows();
    std::vector<asset_depreciation> out;
    const int label = cards.column(QStringLiteral("label")), name = cards.column(QStringLiteral("label_name"));
    // A few hundred cards a statement, as the screen reads them.
    constexpr size_t chunk = 256;
    for (size_t from = 0; from < cards.rows().size(); from += chunk) {
        QStringList labels, names;
        for (size_t r = from; r < std::min(cards.rows().size(), from + chunk); ++r) {
            labels << cards.rows()[r].value(label).toString();
            names << cards.rows()[r].value(name).toString().trimmed();
        }
        std::vector<asset_depreciation> part_rows = depreciation_of_assets(conn, company, part, code, end, account, labels);
        for (size_t i = 0; i < part_rows.size(); ++i) {
            part_rows[i].label_name = names.value(int(i));
            out.push_back(std::move(part_rows[i]));
        }
    }
    return out;
}

std::vector<account_rollforward> account_rollforwards(connection& conn, short company, const QString& end)
{
    // Every finalised card put into use by the end, by account; then the
    // few of them disposed of by the end (sold or scrapped on or before
    // it, once however it went), found through the sale and scrap date
    // indexes. A single pass that tested every card for both would weigh
    // that test on each of a million cards.
    const QString cards_sql =
        QStringLiteral("SELECT s.moein, "
                       "CAST(SUM(CASE WHEN s.kharid = 0 THEN s.tamam ELSE 0 END) AS BIGINT), "
                       "CAST(SUM(CASE WHEN s.kharid = 1 AND s.kharid_date <= ? THEN s.tamam ELSE 0 END) AS BIGINT), "
                       "CAST(SUM(s.asset_first) AS BIGINT), CAST(SUM(s.asset_before) AS BIGINT) "
                       "FROM amval_sanad s WHERE s.company = ? AND s.final = ? AND %1 <= ? "
                       "GROUP BY s.moein ORDER BY s.moein")
            .arg(tested(conn, "s.date"));
    std::vector<account_rollforward> out;
    QHash<QString, size_t> at;
    std::vector<qint64> before_held;
    for (const QVariantList& r : conn.rows(cards_sql, {end, int(company), QStringLiteral("1"), end})) {
        account_rollforward a;
        a.moein = r.value(0).toString();
        a.tamam_first = whole(r.value(1));
        a.tamam_kharid = whole(r.value(2));
        a.asset_first = whole(r.value(3));
        before_held.push_back(whole(r.value(4)));   // less the disposed cards' below
        at.insert(a.moein, out.size());
        out.push_back(std::move(a));
    }
    if (out.empty())
        return out;

    // The account is grouped by as tested: grouped along the roll-forward
    // index, the few disposed cards would be looked for among all.
    const QString disposed = QStringLiteral("((s.sale = 1 AND s.sale_date <= ?) OR (s.asghat = 1 AND s.asghat_date <= ?))");
    const QString gone_sql =
        QStringLiteral("SELECT %4, CAST(SUM(s.tamam) AS BIGINT), CAST(SUM(s.asset + s.asset_first) AS BIGINT), "
                       "CAST(SUM(s.asset) AS BIGINT), CAST(SUM(s.asset_before) AS BIGINT) "
                       "FROM amval_sanad s WHERE s.company = ? AND %1 = ? AND %2 <= ? AND %3 GROUP BY %4")
            .arg(tested(conn, "s.final"), tested(conn, "s.date"), disposed, tested(conn, "s.moein"));
    std::vector<qint64> disposed_asset(out.size(), 0);
    for (const QVariantList& r : conn.rows(gone_sql, {int(company), QStringLiteral("1"), end, end, end})) {
        const auto found = at.find(r.value(0).toString());
        if (found == at.end())
            continue;
        account_rollforward& a = out[*found];
        a.tamam_sale = whole(r.value(1));
        a.asset_sale = whole(r.value(2));
        disposed_asset[*found] = whole(r.value(3));
        before_held[*found] -= whole(r.value(4));
    }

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
        a.moein_name = names.value(a.moein);
        a.asset_add = r[0];
        a.tamam_sale += r[2];
        a.tamam_end = a.tamam_first + a.tamam_kharid + a.asset_add - a.tamam_sale;
        a.asset_dor = r[1] - disposed_asset[i];
        a.asset_end = a.asset_first + r[1] - a.asset_sale;
        a.daftar = a.tamam_end - a.asset_end - before_held[i];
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
        // Finalised is tested on each card: the cards are found through
        // the index of their kind and date, not walked along another.
        .range_row_tested(QStringLiteral("final"), QStringLiteral("1"), QStringLiteral("1"))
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
                                       "WHERE company = ? AND %5 = ? AND %3 = 1 AND %4 >= ? AND %4 <= ?")
                            .arg(amount, result, QLatin1String(c.flag), QLatin1String(c.date), tested(conn, "final"));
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
