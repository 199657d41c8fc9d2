#include "assets/depreciation/depreciation_run.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <charconv>
#include <functional>
#include <set>
#include <vector>

#include "assets/asset_sums.h"
#include "database/asset_types.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/empty_date.h"
#include "database/module_log.h"
#include "database/store/kept_sums.h"
#include "database/store/logged_write.h"
#include "database/store/stored_codes.h"
#include "database/work_progress.h"
#include "services/data/decimal.h"

namespace kavon::assets {

namespace {

QString depreciation_lock(short company) { return QStringLiteral("amval_depreciation:%1").arg(company); }

qint64 whole(qint64 numerator_high, qint64 factor, qint64 denominator)
{
    const auto r = divide_half_even(static_cast<__int128>(numerator_high) * factor, denominator);
    if (!r)
        throw db_error(-44, QStringLiteral("depreciation"), QStringLiteral("an amount leaves the 64-bit range"));
    return *r;
}

// The account condition of a statement, with its value appended.
QString account_where(const run_request& request, QVariantList& values, const QString& prefix = QString())
{
    if (!request.account)
        return QString();
    values << request.account->number;
    return QStringLiteral(" AND %1moein = ?").arg(prefix);
}

struct card_row {
    QString label;
    QString moein;
    // The card's part of the key of its rows' line sums.
    QString moein_asset, taf_asset, sold, scrapped;
    depreciation_inputs in;
};

struct placement {
    QString date;
    int radif = 0;
    QString stock, center, projeh;
};

// A list of marks for the labels of `chunk`, their values added to `values`.
QString label_marks(const QStringList& chunk, QVariantList& values)
{
    for (const QString& label : chunk)
        values << label;
    return QStringList(chunk.size(), QStringLiteral("?")).join(QStringLiteral(", "));
}

// The cards of `labels` changed one by one by `change` (their scrap flag),
// their rows moved in the line sums to what the cards then hold.
void cards_changed(connection& conn, short company, const QStringList& labels,
                   const std::function<void(const QString&)>& change)
{
    for (qsizetype at = 0; at < labels.size(); at += 400) {
        const QStringList chunk = labels.mid(at, 400);
        QVariantList v{company};
        const QString marks = label_marks(chunk, v);
        store::owners_changed(conn, line_sums(), QStringLiteral("o.company = ? AND o.label IN (%1)").arg(marks), v,
                              [&] {
                                  for (const QString& label : chunk)
                                      change(label);
                              });
    }
}

// Books one month for the eligible cards, inside the caller's transaction.
void book_month(connection& conn, short company, const run_request& request, const asset_period& period,
                work_progress& progress)
{
    using namespace depreciation_texts;
    const QString& F = period.first_day;
    const QString& L = period.last_day;
    // The cards' centres, projects and labels are copied into the month's
    // rows as they stand: under the locks their code changes hold, so that
    // none moves between the read and the write.
    std::set<QString> taken;
    store::row_codes(QStringLiteral("amval_asset"), {QStringLiteral("label"), QStringLiteral("center"),
                                                      QStringLiteral("projeh"), QStringLiteral("stock")})
        .lock_columns(conn, taken);

    QVariantList v{company, F};
    const QString filter = account_where(request, v);
    std::vector<card_row> cards;
    // Read as texts, one row at a time: a year's cards are never held as
    // values all at once.
    const auto text = [](std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); };
    const auto number = [](std::string_view t) {
        qint64 n = 0;
        const char* first = t.data();
        const char* last = first + t.size();
        while (first != last && *first == ' ')
            ++first;
        std::from_chars(first, last, n);
        return n;
    };
    conn.read_texts(
        QStringLiteral("SELECT label, moein, ravash, tamam, asset_before, asset_first, asghat_price, daftar, mofid,"
                       " zarib, tolid, sale_date, asghat_date, sale, asghat, moein_asset, taf_asset FROM amval_sanad"
                       " WHERE company = ? AND final = '1' AND daftar > asghat_price AND date <= ?")
            + filter + QStringLiteral(" ORDER BY label"),
        v, [&](const std::string_view* r, int) {
            const QString sale = text(r[11]);
            const QString scrapped = text(r[12]);
            if (!is_blank_date(sale) && sale < F)
                return;
            if (!is_blank_date(scrapped) && scrapped < F)
                return;
            card_row c;
            c.in.ravash = text(r[2]).trimmed();
            if (c.in.ravash.isEmpty())
                return;
            c.label = text(r[0]).trimmed();
            c.moein = text(r[1]);
            c.in.tamam = number(r[3]);
            c.in.asset_before = number(r[4]);
            c.in.asset_first = number(r[5]);
            c.in.salvage = number(r[6]);
            c.in.daftar = number(r[7]);
            c.in.mofid = number(r[8]);
            c.in.zarib = number(r[9]);
            c.in.tolid = number(r[10]);
            c.sold = gone_day(number(r[13]) == 1, sale);
            c.scrapped = gone_day(number(r[14]) == 1, scrapped);
            c.moein_asset = text(r[15]);
            c.taf_asset = text(r[16]);
            cards.push_back(std::move(c));
        });
    progress.begin_step(row_text.trimmed() + u' ' + month_names().value(period.month - 1),
                        static_cast<qint64>(cards.size()));
    if (cards.empty())
        return;

    QHash<QString, qint64> added;
    {
        QVariantList av{company, L};
        const QString af = account_where(request, av);
        for (const QVariantList& r :
             conn.rows(QStringLiteral("SELECT label, SUM(add_asset) FROM amval_asset WHERE company = ? AND date <= ?") + af
                           + QStringLiteral(" GROUP BY label"),
                       av))
            added[r[0].toString().trimmed()] = r[1].toLongLong();
    }
    QHash<QString, placement> placed;
    conn.read_texts(QStringLiteral("SELECT label, date, radif, stock, center, projeh FROM amval_situation"
                                   " WHERE company = ? AND date <= ?"),
                    {company, L}, [&](const std::string_view* r, int) {
                        placement p{text(r[1]), int(number(r[2])), text(r[3]).trimmed(), text(r[4]).trimmed(),
                                    text(r[5]).trimmed()};
                        const QString label = text(r[0]).trimmed();
                        const auto at = placed.find(label);
                        if (at == placed.end())
                            placed.insert(label, p);
                        else if (p.date > at->date || (p.date == at->date && p.radif > at->radif))
                            *at = p;
                    });
    // The month's production of the cards booked by it, read for those
    // cards alone.
    QHash<QString, qint64> figures;
    QStringList producing;
    for (const card_row& c : cards)
        if (method_of(c.in.ravash) == depreciation_method::production)
            producing << c.label;
    for (qsizetype at = 0; at < producing.size(); at += 400) {
        QVariantList fv{company};
        const QString marks = label_marks(producing.mid(at, 400), fv);
        for (const QVariantList& r :
             conn.rows(QStringLiteral("SELECT label, SUM(%1) FROM amval_machine WHERE company = ? AND label IN (%2) GROUP BY label")
                           .arg(period.production_column, marks),
                       fv))
            figures[r[0].toString().trimmed()] += r[1].toLongLong();
    }

    const QString row_attach = row_text + month_names().value(period.month - 1);
    const QString scrap = QStringLiteral("UPDATE amval_sanad SET asghat = 1, asghat_date = ? WHERE company = ? AND label = ?");
    // The rows go sixty-four to a statement as they are computed; then the
    // cards' new book values, a hundred to a statement.
    constexpr int rows_per_insert = 64;
    constexpr size_t per_statement = 100;
    QStringList tuples;
    QVariantList row_values;
    const auto insert_rows = [&] {
        if (tuples.isEmpty())
            return;
        conn.exec(QStringLiteral("INSERT INTO amval_asset (company, date, attach, asset, add_asset, radif, label, center, projeh,"
                                 " stock, moein, ravash, zarib, mofid) VALUES %1")
                      .arg(tuples.join(QStringLiteral(", "))),
                  row_values);
        tuples.clear();
        row_values.clear();
    };
    std::vector<std::pair<QString, qint64>> amounts;
    const auto update_cards = [&](size_t at, size_t end) {
        QString cases;
        QStringList marks;
        QVariantList by_label;
        QVariantList in_list;
        for (size_t i = at; i < end; ++i) {
            const auto& [label, amount] = amounts[i];
            cases += QStringLiteral(" WHEN ? THEN CAST(? AS BIGINT)");
            by_label << label << amount;
            marks << QStringLiteral("?");
            in_list << label;
        }
        QVariantList v = by_label;
        v << by_label << company << in_list;
        conn.exec(QStringLiteral("UPDATE amval_sanad SET daftar = daftar - CASE label%1 END, asset = asset + CASE label%1 END"
                                 " WHERE company = ? AND label IN (%2)")
                      .arg(cases, marks.join(QStringLiteral(", "))),
                  v);
    };
    store::sum_changes sums;
    store::sum_changes lines;
    QStringList scrapped;
    for (card_row& c : cards) {
        progress.check_stop();
        c.in.added = added.value(c.label);
        const placement p = placed.value(c.label);
        c.in.in_warehouse = label_number(p.stock) != 0;
        c.in.figure = figures.value(c.label);
        const qint64 x = depreciation_for_month(c.in).value_or(0);
        tuples << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        row_values << company << L << row_attach << x << 0 << 0 << c.label << p.center << p.projeh << p.stock << c.moein
                   << c.in.ravash << c.in.zarib << c.in.mofid;
        if (tuples.size() == rows_per_insert)
            insert_rows();
        if (x != 0) {
            amounts.emplace_back(c.label, x);
            sums.add({company, L, c.moein}, x);
            lines.add({company, L, p.center, p.projeh, c.moein, c.moein_asset, c.taf_asset, c.sold, c.scrapped}, x);
        }
        if (request.scrap && c.in.daftar - x <= c.in.salvage)
            scrapped << c.label;
        progress.advance();
    }
    insert_rows();
    for (size_t at = 0; at < amounts.size(); at += per_statement)
        update_cards(at, std::min(amounts.size(), at + per_statement));
    store::change_sums(conn, booked_sums(), sums.changes());
    store::change_sums(conn, line_sums(), lines.changes());
    cards_changed(conn, company, scrapped, [&](const QString& label) { conn.exec(scrap, {L, company, label}); });
}

bool booked(connection& conn, short company, const run_request& request, const QString& last_day)
{
    QVariantList v{company};
    QString sql = QStringLiteral("SELECT 1 FROM amval_asset WHERE company = ? AND asset > 0");
    if (!last_day.isEmpty()) {
        sql += QStringLiteral(" AND add_asset = 0 AND date = ?");
        v << last_day;
    }
    sql += account_where(request, v);
    return !conn.rows(sql + QStringLiteral(" LIMIT 1"), v).empty();
}

store::write_log run_log(const run_request& request, bool booking, bool year)
{
    using namespace depreciation_texts;
    QString text;
    if (year)
        text = request.account ? year_log_account + request.account->name : year_log;
    else {
        text = month_log + month_names().value(request.month - 1).trimmed();
        if (request.account)
            text += month_log_account + request.account->name;
    }
    return store::write_log{booking ? run : undo, text, companies::module_log::amval};
}

void check_month(const run_request& request)
{
    if (request.month < 1 || request.month > 12)
        throw db_error(-43, QStringLiteral("depreciation"), QStringLiteral("no month chosen"));
}

// Clears the scrap flag of the cards of `labels` whose book value is again
// above their salvage value; the rows they keep move in the line sums.
void unscrap(connection& conn, short company, const QStringList& labels)
{
    QSet<QString> among(labels.begin(), labels.end());
    QStringList scrapped;
    for (const QVariantList& r :
         conn.rows(QStringLiteral("SELECT label FROM amval_sanad WHERE company = ? AND asghat = 1"), {company}))
        if (const QString label = r[0].toString().trimmed(); among.remove(label))
            scrapped << label;
    cards_changed(conn, company, scrapped, [&](const QString& label) {
        conn.exec(QStringLiteral("UPDATE amval_sanad SET asghat = 0, asghat_date = ? WHERE company = ? AND label = ?"
                                 " AND daftar > asghat_price"),
                  {empty_date_text, company, label});
    });
}

} // namespace

const QStringList& month_names()
{
    static const QStringList names = QString::fromUtf8(
                                         "فروردين,ارديبهشت,خرداد,تير,مرداد,شهريور,مهر,آبان,آذر,دي,بهمن,اسفند")
                                         .split(u',');
    return names;
}

int month_number(const QString& name) { return month_names().indexOf(name.trimmed()) + 1; }

asset_period period_of(int start_month, int month, int fiscal_year)
{
    if (start_month < 1 || start_month > 12)
        start_month = 1;
    asset_period p;
    p.month = month;
    const int year = start_month != 1 && start_month <= month ? fiscal_year - 1 : fiscal_year;
    p.year = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    const QString mm = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    p.first_day = p.year + u'/' + mm + QStringLiteral("/01");
    p.last_day = p.year + u'/' + mm + (month <= 6 ? QStringLiteral("/31") : QStringLiteral("/30"));
    p.production_column = QStringLiteral("month%1").arg(month);
    return p;
}

int start_month(connection& conn, short company)
{
    const auto rows = conn.rows(QStringLiteral("SELECT mah FROM amval_setup WHERE company = ?"), {company});
    if (rows.empty())
        return 1;
    return std::max(1, month_number(rows.front().value(0).toString()));
}

QList<int> fiscal_months(int start)
{
    if (start < 1 || start > 12)
        start = 1;
    QList<int> out;
    for (int i = 0; i < 12; ++i)
        out << (start - 1 + i) % 12 + 1;
    return out;
}

depreciation_method method_of(const QString& ravash)
{
    const QString method = ravash.trimmed();
    if (method.isEmpty())
        return depreciation_method::none;
    if (method == QStringLiteral(u"مستقيم"))
        return depreciation_method::straight;
    if (method == QStringLiteral(u"نزولي"))
        return depreciation_method::declining;
    if (method == QStringLiteral(u"توليد"))
        return depreciation_method::production;
    return depreciation_method::other;
}

std::optional<qint64> depreciation_for_month(const depreciation_inputs& in)
{
    const depreciation_method method = method_of(in.ravash);
    if (method == depreciation_method::none)
        return std::nullopt;
    const qint64 base = in.added + in.tamam - in.asset_before;
    qint64 x = 0;
    bool warehouse_rule = false;
    if (method == depreciation_method::straight) {
        if (in.mofid != 0)
            x = whole(base - in.salvage, 1, 12 * in.mofid);
        warehouse_rule = true;
    } else if (method == depreciation_method::declining) {
        x = whole(in.zarib, base - in.asset_first, 12000);
        warehouse_rule = true;
    } else if (method == depreciation_method::production) {
        if (in.figure != 0 && in.tolid != 0)
            x = whole(in.tamam - in.asset_before - in.salvage, in.figure, in.tolid);
    }
    if (warehouse_rule && in.in_warehouse)
        x = whole(x, 1, 3);
    if (x > in.daftar - in.salvage)
        x = in.daftar - in.salvage;
    return x;
}

run_outcome run_month(const store::login& who, const run_request& request, work_progress& progress)
{
    check_month(request);
    const asset_period period = period_of(start_month(who.db(), who.company), request.month, request.fiscal_year);
    return store::logged_write_if<run_outcome>(
        who, depreciation_lock(who.company),
        [&](connection& conn) {
            if (booked(conn, who.company, request, period.last_day))
                return run_outcome::refused;
            book_month(conn, who.company, request, period, progress);
            return run_outcome::done;
        },
        [&](const run_outcome& o) -> std::optional<store::write_log> {
            if (o == run_outcome::refused)
                return std::nullopt;
            return run_log(request, true, false);
        });
}

void undo_month(const store::login& who, const run_request& request, work_progress& progress)
{
    check_month(request);
    const asset_period period = period_of(start_month(who.db(), who.company), request.month, request.fiscal_year);
    const short company = who.company;
    store::logged_write(
        who, depreciation_lock(company),
        [&](connection& conn) {
            QVariantList v{company, period.last_day};
            const QString filter = account_where(request, v);
            QHash<QString, qint64> back;
            QStringList labels;
            for (const QVariantList& r : conn.rows(
                     QStringLiteral("SELECT label, asset FROM amval_asset WHERE company = ? AND date = ?") + filter, v)) {
                const QString label = r[0].toString().trimmed();
                if (!back.contains(label))
                    labels << label;
                back[label] += r[1].toLongLong();
            }
            progress.begin_step(depreciation_texts::undo, labels.size());
            QVariantList cv;
            const QString card_filter = account_where(request, cv);
            QStringList touched;
            for (const QString& label : labels) {
                progress.check_stop();
                const qint64 amount = back.value(label);
                QVariantList uv{amount, amount, company, label};
                uv += cv;
                if (conn.exec(QStringLiteral("UPDATE amval_sanad SET daftar = daftar + ?, asset = asset - ?"
                                             " WHERE company = ? AND label = ?")
                                  + card_filter,
                              uv)
                        .numRowsAffected()
                    > 0)
                    touched << label;
                progress.advance();
            }
            // The month's rows leave the line sums: all of them with every
            // account, else card by card, found through each card's own
            // rows (the sums know the card's account, not the row's).
            if (!request.account)
                store::clear_sums(conn, line_sums(), QStringLiteral("company = ? AND date = ?"), {company, period.last_day});
            else
                for (qsizetype at = 0; at < labels.size(); at += 400) {
                    QVariantList rv{company};
                    const QString marks = label_marks(labels.mid(at, 400), rv);
                    rv << period.last_day;
                    store::add_rows_to_sums(conn, line_sums(),
                                            QStringLiteral("o.company = ? AND o.label IN (%1) AND r.date = ?").arg(marks)
                                                + account_where(request, rv, QStringLiteral("r.")),
                                            rv, -1);
                }
            conn.exec(QStringLiteral("DELETE FROM amval_asset WHERE company = ? AND date = ? AND asset <> 0") + filter, v);
            // Every row of the month with depreciation went.
            store::clear_sums(conn, booked_sums(), QStringLiteral("company = ? AND date = ?") + filter, v);
            if (request.scrap)
                unscrap(conn, company, touched);
        },
        run_log(request, false, false));
}

run_outcome run_year(const store::login& who, const run_request& request, work_progress& progress)
{
    const int start = start_month(who.db(), who.company);
    return store::logged_write_if<run_outcome>(
        who, depreciation_lock(who.company),
        [&](connection& conn) {
            if (booked(conn, who.company, request, QString()))
                return run_outcome::refused;
            for (const int month : fiscal_months(start))
                book_month(conn, who.company, request, period_of(start, month, request.fiscal_year), progress);
            return run_outcome::done;
        },
        [&](const run_outcome& o) -> std::optional<store::write_log> {
            if (o == run_outcome::refused)
                return std::nullopt;
            return run_log(request, true, true);
        });
}

void undo_year(const store::login& who, const run_request& request, work_progress& progress)
{
    const short company = who.company;
    store::logged_write(
        who, depreciation_lock(company),
        [&](connection& conn) {
            QVariantList v{company};
            const QString filter = account_where(request, v);
            // The cards that lose rows are rebuilt too, finalised or not.
            QStringList labels;
            QSet<QString> seen;
            for (const QVariantList& r : conn.rows(
                     QStringLiteral("SELECT DISTINCT label FROM amval_asset WHERE company = ? AND asset <> 0") + filter, v)) {
                const QString label = r[0].toString().trimmed();
                if (!seen.contains(label)) {
                    seen.insert(label);
                    labels << label;
                }
            }
            if (request.account) {
                QVariantList rv{company};
                store::add_rows_to_sums(conn, line_sums(),
                                        QStringLiteral("r.company = ?") + account_where(request, rv, QStringLiteral("r.")), rv,
                                        -1);
            } else
                store::clear_sums(conn, line_sums(), QStringLiteral("company = ?"), {company});
            conn.exec(QStringLiteral("DELETE FROM amval_asset WHERE company = ? AND asset <> 0") + filter, v);
            store::clear_sums(conn, booked_sums(), QStringLiteral("company = ?") + filter, v);
            for (const QVariantList& r :
                 conn.rows(QStringLiteral("SELECT label FROM amval_sanad WHERE company = ? AND final = '1'") + filter, v)) {
                const QString label = r[0].toString().trimmed();
                if (!seen.contains(label)) {
                    seen.insert(label);
                    labels << label;
                }
            }
            std::sort(labels.begin(), labels.end());
            QHash<QString, qint64> added;
            for (const QVariantList& r :
                 conn.rows(QStringLiteral("SELECT label, SUM(add_asset) FROM amval_asset WHERE company = ?") + filter
                               + QStringLiteral(" GROUP BY label"),
                           v))
                added[r[0].toString().trimmed()] = r[1].toLongLong();
            progress.begin_step(depreciation_texts::undo, labels.size());
            for (const QString& label : labels) {
                progress.check_stop();
                conn.exec(QStringLiteral("UPDATE amval_sanad SET daftar = ? + tamam - asset_first - asset_before, asset = 0"
                                         " WHERE company = ? AND label = ?"),
                          {added.value(label), company, label});
                progress.advance();
            }
            if (request.scrap)
                unscrap(conn, company, labels);
        },
        run_log(request, false, true));
}

} // namespace kavon::assets
