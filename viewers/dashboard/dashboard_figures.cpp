#include "viewers/dashboard/dashboard_figures.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "access/user_repository.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/year_store.h"
#include "services/data/persian_date.h"

namespace kavon::viewers::dashboard {

namespace {

template <typename Work>
void run_step(dashboard_figures& f, dashboard_step step, Work&& work)
{
    try {
        work();
    } catch (const db_error&) {
        // Named in the report; what the step would have filled stays empty
        // and the other steps go on.
        f.failed.push_back(step);
    }
}

qint64 amount(const QVariant& v) { return v.isNull() ? 0 : v.toLongLong(); }

// A treasury document counts as a receipt or as a payment of a settlement
// row by its kind, its cheque state and the row's hand-over mark.
const QString receipt_amount = QStringLiteral(
    "CASE WHEN s.no_sanad = 1 OR (s.no_sanad = 3 AND s.situation IN (1, 2, 3)) "
    "OR (s.no_sanad = 3 AND s.situation = 7 AND COALESCE(ff.vagozar, 0) = 0) THEN COALESCE(ff.amount, 0) ELSE 0 END");
const QString payment_amount = QStringLiteral(
    "CASE WHEN s.no_sanad = 2 OR (s.no_sanad = 4 AND s.situation IN (0, 3)) "
    "OR (s.no_sanad = 3 AND s.situation = 7 AND COALESCE(ff.vagozar, 0) = 1) THEN COALESCE(ff.amount, 0) ELSE 0 END");

// The settlement rows of the company in one year's database: each joined
// to its treasury document, final, not void and dated on or before the
// cut-off. Bound: company, company... as the statement names them.
const QString settlement_join = QStringLiteral(
    "FROM nagad_sanad_factor ff JOIN nagad_sanad s ON s.company = ff.company AND s.serial = ff.serial "
    "AND s.no_sanad = ff.no_sanad AND s.check_hasab = ff.number_check "
    "WHERE ff.company = ? AND s.batel = 0 AND s.final = '1' AND s.date <= ?");

const QString menus_sum = QStringLiteral(
    "COALESCE(car, 0) + COALESCE(bimeh, 0) + COALESCE(maliat, 0) + COALESCE(pish, 0) + COALESCE(menus, 0)");

// Which side of the trade a list of parties stands on.
struct party_side {
    int invoice_kind;       // open invoices: 1 sales, 2 purchases
    int return_kind;        // returns here: 7 sales, 8 purchases
    int next_return_kind;   // returns in the next year: 5 sales, 6 purchases
    bool sales;
};

const party_side debtors_side{1, 7, 5, true};
const party_side creditors_side{2, 8, 6, false};

// One statement for every party of the side at once: its open final
// invoices, its returns here, and what the settlements here paid or
// received for its open invoices (and, for sales, its open returns).
std::vector<party_balance> parties_here(connection& conn, short company, const QString& cut_off, const party_side& side)
{
    // The open final invoices and the returns of each party in one pass
    // over the documents; the date compared and the rows grouped by
    // expressions rather than by the columns themselves, as reading the table
    // whole is cheaper than walking it in the order of the date or the
    // person index.
    QString sql = QStringLiteral(
        "WITH sums AS (SELECT COALESCE(person, '') AS person, "
        "SUM(CASE WHEN no_sanad = ? AND money_ok = 0 THEN COALESCE(sum_amount_f, 0) ELSE 0 END) AS f, "
        "SUM(CASE WHEN no_sanad = ? AND money_ok = 0 THEN %1 ELSE 0 END) AS m, "
        "SUM(CASE WHEN no_sanad = ? THEN COALESCE(sum_amount_f, 0) ELSE 0 END) AS r, "
        "MAX(CASE WHEN no_sanad = ? AND money_ok = 0 THEN 1 ELSE 0 END) AS listed "
        "FROM sale_book WHERE company = ? AND no_sanad IN (?, ?) AND final = 1 AND batel = 0 AND COALESCE(date, '') <= ? "
        "GROUP BY COALESCE(person, '')), ")
                      .arg(menus_sum);
    QVariantList params{side.invoice_kind, side.invoice_kind, side.return_kind, side.invoice_kind,
                        company,           side.invoice_kind, side.return_kind, cut_off};
    // The settlements here summed per invoice they name, then matched to the
    // open invoices by that key: each (party, invoice) counts its invoice's
    // settlements once, however many open documents share the number.
    if (side.sales) {
        sql += QStringLiteral("settled AS (SELECT ff.forosh AS k, COALESCE(ff.no_kharid_forosh, 0) AS nkf, SUM(%1) AS res, "
                              "SUM(%2) AS pay %3 AND COALESCE(ff.year, 0) = 0 "
                              "GROUP BY ff.forosh, COALESCE(ff.no_kharid_forosh, 0)), ")
                   .arg(receipt_amount, payment_amount, settlement_join);
        params << company << cut_off;
        // Receipts for open invoices by their number, for open returns by theirs.
        sql += QStringLiteral("by_key AS (SELECT b.person, b.factor, b.no_sanad, MAX(st.res) AS res, MAX(st.pay) AS pay "
                              "FROM settled st JOIN sale_book b ON b.factor = st.k AND b.company = ? AND b.money_ok = 0 "
                              "AND b.batel = 0 AND b.date <= ? AND ((st.nkf = 0 AND b.no_sanad = ?) "
                              "OR (st.nkf = -1 AND b.no_sanad = ?)) GROUP BY b.person, b.factor, b.no_sanad)");
        params << company << cut_off << side.invoice_kind << side.return_kind;
    } else {
        // Payments for open purchase invoices by their serial.
        sql += QStringLiteral("settled AS (SELECT ff.kharid AS k, SUM(%1) AS res, SUM(%2) AS pay %3 "
                              "AND COALESCE(ff.year, 0) = 0 GROUP BY ff.kharid), ")
                   .arg(receipt_amount, payment_amount, settlement_join);
        params << company << cut_off;
        sql += QStringLiteral("by_key AS (SELECT b.person, b.serial, MAX(st.res) AS res, MAX(st.pay) AS pay "
                              "FROM sale_book b JOIN settled st ON st.k = CAST(b.serial AS VARCHAR(20)) "
                              "WHERE b.company = ? AND b.no_sanad = ? AND b.money_ok = 0 AND b.batel = 0 AND b.date <= ? "
                              "GROUP BY b.person, b.serial)");
        params << company << side.invoice_kind << cut_off;
    }
    sql += QStringLiteral(", settle_sum AS (SELECT person, SUM(res) AS res, SUM(pay) AS pay FROM by_key GROUP BY person) "
                          "SELECT t.person, p.family, p.name, p.laghab, p.no_person, p.char_name, t.f, t.m, t.r, "
                          "COALESCE(ss.res, 0), COALESCE(ss.pay, 0) "
                          "FROM sums t JOIN file_person p ON p.company = ? AND p.serial = t.person "
                          "LEFT JOIN settle_sum ss ON ss.person = t.person WHERE t.listed = 1");
    params << company;
    std::vector<party_balance> out;
    const auto rows = conn.rows(sql, params);
    out.reserve(rows.size());
    for (const QVariantList& r : rows) {
        party_balance b;
        b.person = r[0].toString();
        b.family = r[1].toString();
        b.name = r[2].toString();
        b.laghab = r[3].toString();
        b.person_name = b.family + u' ' + b.name + u' ' + b.laghab;
        b.no_person = r[4].toString();
        b.char_name = r[5].toString();
        b.sum_amount_f = amount(r[6]);
        b.sum_menus = amount(r[7]);
        b.sum_return = std::abs(amount(r[8]));
        b.sum_res = amount(r[9]);
        b.sum_pay = amount(r[10]);
        out.push_back(std::move(b));
    }
    return out;
}

constexpr int keys_per_statement = 2000;

// The parties here whose open invoices of the side carry one of `keys`
// (sales: the invoice number; purchases: the invoice serial), key by key.
// The keys are bound, a bounded number per statement.
QHash<QString, QStringList> owners_here(connection& conn, short company, const QString& cut_off, const party_side& side,
                                        const QStringList& keys, bool by_serial)
{
    QHash<QString, QStringList> owners;
    for (qsizetype at = 0; at < keys.size(); at += keys_per_statement) {
        const QStringList chunk = keys.mid(at, keys_per_statement);
        QStringList marks;
        QVariantList params{company, side.invoice_kind, cut_off};
        for (const QString& k : chunk) {
            marks << QStringLiteral("?");
            if (by_serial)
                params << k.trimmed().toLongLong();
            else
                params << k;
        }
        const QString key_column = by_serial ? QStringLiteral("serial") : QStringLiteral("factor");
        const auto rows = conn.rows(
            QStringLiteral("SELECT DISTINCT person, %1 FROM sale_book WHERE company = ? AND no_sanad = ? AND money_ok = 0 "
                           "AND batel = 0 AND date <= ? AND %1 IN (%2)")
                .arg(key_column, marks.join(QStringLiteral(", "))),
            params);
        for (const QVariantList& r : rows)
            owners[r[1].toString().trimmed()] << r[0].toString();
    }
    return owners;
}

// Adds the next year's returns and settlements that name this year's open
// invoices: one grouped statement there per kind of figure, matched to the
// parties here by the invoice keys.
void add_next_year(connection& conn, connection& next, short company, const QString& cut_off, const party_side& side,
                   std::vector<party_balance>& parties)
{
    // Returns there by the number of the invoice they return.
    QString returns_sql = QStringLiteral("SELECT factor, SUM(COALESCE(sum_amount_f, 0)) FROM sale_book WHERE company = ? "
                                         "AND no_sanad = ? AND final = 1 AND batel = 0");
    QVariantList returns_params{company, side.next_return_kind};
    if (!side.sales) {
        returns_sql += QStringLiteral(" AND date <= ?");
        returns_params << cut_off;
    }
    returns_sql += QStringLiteral(" GROUP BY factor");
    QHash<QString, qint64> returned;
    for (const QVariantList& r : next.rows(returns_sql, returns_params))
        returned[r[0].toString().trimmed()] += amount(r[1]);

    // Settlements there of invoices of the year before.
    const QString key = side.sales ? QStringLiteral("ff.forosh") : QStringLiteral("ff.kharid");
    QHash<QString, std::pair<qint64, qint64>> settled;
    for (const QVariantList& r : next.rows(QStringLiteral("SELECT %1, SUM(%2), SUM(%3) %4 AND COALESCE(ff.year, 0) = -1 "
                                                          "GROUP BY %1")
                                               .arg(key, receipt_amount, payment_amount, settlement_join),
                                           {company, cut_off})) {
        auto& s = settled[r[0].toString().trimmed()];
        s.first += amount(r[1]);
        s.second += amount(r[2]);
    }
    if (returned.isEmpty() && settled.isEmpty())
        return;

    QHash<QString, party_balance*> by_person;
    for (party_balance& p : parties)
        by_person.insert(p.person, &p);

    const QHash<QString, QStringList> return_owners =
        owners_here(conn, company, cut_off, side, returned.keys(), false);
    QHash<QString, qint64> next_returns;
    for (auto it = returned.cbegin(); it != returned.cend(); ++it)
        for (const QString& person : return_owners.value(it.key()))
            next_returns[person] += it.value();
    for (auto it = next_returns.cbegin(); it != next_returns.cend(); ++it)
        if (party_balance* p = by_person.value(it.key()))
            p->sum_return += std::abs(it.value());

    QStringList settled_keys = settled.keys();
    if (!side.sales) {
        // Purchase invoices are named by serial: a key that is no number names none.
        settled_keys.removeIf([](const QString& k) {
            bool number = false;
            k.toLongLong(&number);
            return !number;
        });
    }
    const QHash<QString, QStringList> settle_owners = owners_here(conn, company, cut_off, side, settled_keys, !side.sales);
    for (auto it = settled.cbegin(); it != settled.cend(); ++it) {
        const QString owner_key = side.sales ? it.key() : QString::number(it.key().toLongLong());
        for (const QString& person : settle_owners.value(owner_key))
            if (party_balance* p = by_person.value(person)) {
                p->sum_res += it.value().first;
                p->sum_pay += it.value().second;
            }
    }
}

std::vector<party_balance> party_list(connection& conn, connection* next, short company, const QString& cut_off,
                                      const party_side& side)
{
    std::vector<party_balance> parties = parties_here(conn, company, cut_off, side);
    if (next)
        add_next_year(conn, *next, company, cut_off, side, parties);
    for (party_balance& p : parties)
        p.sum_mandeh = side.sales ? p.sum_amount_f - p.sum_res + p.sum_pay - p.sum_return - p.sum_menus
                                  : p.sum_amount_f + p.sum_res - p.sum_pay - p.sum_return - p.sum_menus;
    std::sort(parties.begin(), parties.end(), [](const party_balance& a, const party_balance& b) {
        if (a.family != b.family)
            return a.family < b.family;
        if (a.name != b.name)
            return a.name < b.name;
        if (a.laghab != b.laghab)
            return a.laghab < b.laghab;
        return a.person < b.person;
    });
    return parties;
}

const QString payroll_sums = QStringLiteral(
    "COUNT(DISTINCT CASE WHEN TRIM(COALESCE(person, '')) <> '' THEN person END), SUM(COALESCE(khales, 0)), "
    "SUM(COALESCE(sum_maliat, 0)), SUM(COALESCE(bimeh23, 0) + COALESCE(bimeh7, 0)), SUM(COALESCE(bimeh23, 0)), "
    "SUM(COALESCE(sum_add_work, 0)), SUM(COALESCE(sum_adding, 0))");

payroll_figures payroll_from(const QVariantList& r, int first)
{
    payroll_figures p;
    p.count_person = amount(r.value(first));
    p.khales = amount(r.value(first + 1));
    p.maliat = amount(r.value(first + 2));
    p.bimeh30 = amount(r.value(first + 3));
    p.bimeh23 = amount(r.value(first + 4));
    p.sum_add_work = amount(r.value(first + 5));
    p.sum_adding = amount(r.value(first + 6));
    return p;
}

std::vector<last_invoice> last_invoices(connection& conn, short company, int kind)
{
    std::vector<last_invoice> out;
    for (const QVariantList& r : conn.rows(
             QStringLiteral("SELECT serial, factor, taxid, sum_amount_f FROM sale_book WHERE company = ? AND no_sanad = ? "
                            "AND batel = 0 AND final = 1 ORDER BY serial DESC LIMIT 20"),
             {company, kind}))
        out.push_back({r[0].toLongLong(), r[1].toString().trimmed(),
                       r[2].toString().trimmed().isEmpty() ? QStringLiteral("ارسال نشده") : QStringLiteral("ارسال شده"),
                       amount(r[3])});
    return out;
}

} // namespace

QString step_caption(dashboard_step step)
{
    switch (step) {
    case dashboard_step::produced_items: return QStringLiteral("نام محصول");
    case dashboard_step::person_balances: return QStringLiteral("نام تفصيلي - فقط اشخاص");
    case dashboard_step::received_documents: return QStringLiteral("اسناد دريافتني , اسناد نزد بانک و صندوق");
    case dashboard_step::paid_cheques: return QStringLiteral("اسناد پرداختني");
    case dashboard_step::payroll_totals: return QStringLiteral("کل حقوق و مزاياي پرداختي تا امروز");
    case dashboard_step::payroll_months: return QStringLiteral("مقايسه حقوق و مزاياي پرداختي در ماههاي مختلف ");
    case dashboard_step::last_invoices: return QStringLiteral("بيست فاکتور آخر فروش");
    case dashboard_step::trade_totals: return QStringLiteral("جمع کل فروش");
    case dashboard_step::bank_balances: return QStringLiteral("موجودي نقدي بانک و صندوق");
    case dashboard_step::next_year: return QStringLiteral("سال بعد");
    case dashboard_step::debtors: return QStringLiteral("ليست بدهکارن - فاکتورهاي فروش ");
    case dashboard_step::creditors: return QStringLiteral("ليست بستانکارن - فاکتورهاي خريد");
    case dashboard_step::count: break;
    }
    return {};
}

const QStringList& payroll_captions()
{
    static const QStringList captions = {
        QStringLiteral("تعداد کل پرسنل"),           QStringLiteral(" کل حقوق پرداختي"),
        QStringLiteral("کل ماليات پرداختي"),       QStringLiteral(" کل بيمه پرداختي 30 درصد"),
        QStringLiteral(" کل بيمه پرداختي 23 درصد"), QStringLiteral(" کل اضافه کار پرداختي"),
        QStringLiteral(" کل مزاياي پرداختي")};
    return captions;
}

dashboard_figures refresh_dashboard(connection& conn, const dashboard_request& request)
{
    dashboard_figures f;
    const short company = request.company;
    const QString& cut_off = request.cut_off;

    run_step(f, dashboard_step::produced_items, [&] {
        std::vector<produced_item> items;
        for (const QVariantList& r : conn.rows(
                 QStringLiteral("SELECT DISTINCT p.name, p.number, p.unit FROM stock_part p WHERE p.company = ? AND EXISTS "
                                "(SELECT 1 FROM tolid_generate t WHERE t.company = p.company AND t.part = p.number)"),
                 {company}))
            items.push_back({r[1].toString().trimmed(), r[0].toString().trimmed(), r[2].toString().trimmed()});
        std::sort(items.begin(), items.end(),
                  [](const produced_item& a, const produced_item& b) { return a.number < b.number; });
        f.products = std::move(items);
    });

    run_step(f, dashboard_step::person_balances, [&] {
        std::vector<person_balance> rows;
        for (const QVariantList& r : conn.rows(
                 QStringLiteral("SELECT h.number, h.name, SUM(r.debit), SUM(r.credit) FROM hasab_hasab h "
                                "JOIN hasab_sanad_radif r ON r.company = h.company AND r.number5 = h.number5 "
                                "JOIN hasab_sanad s ON s.company = r.company AND s.serial = r.serial "
                                "WHERE h.company = ? AND h.level_hasab = 5 AND TRIM(COALESCE(h.person, '')) <> '' "
                                "AND TRIM(h.person) <> '0' AND s.final = '1' GROUP BY h.number, h.name"),
                 {company})) {
            person_balance b;
            b.number = r[0].toString().trimmed();
            b.name = r[1].toString().trimmed();
            b.debit = amount(r[2]);
            b.credit = amount(r[3]);
            // Each balance on its own side, as a positive amount.
            b.mandeh_debit = b.debit > b.credit ? b.debit - b.credit : 0;
            b.mandeh_credit = b.credit > b.debit ? b.credit - b.debit : 0;
            rows.push_back(std::move(b));
        }
        std::sort(rows.begin(), rows.end(), [](const person_balance& a, const person_balance& b) {
            return a.number.toUtf8() < b.number.toUtf8();
        });
        f.person_balances = std::move(rows);
    });

    run_step(f, dashboard_step::received_documents, [&] {
        treasury_filter filter;
        filter.situations = {1, 2};
        f.received = treasury_documents(conn, company, filter);
    });

    run_step(f, dashboard_step::paid_cheques, [&] {
        treasury_filter filter;
        filter.kinds = {4};
        filter.situations = {0};
        filter.vosol = 0;
        f.paid_cheques = treasury_documents(conn, company, filter);
    });

    run_step(f, dashboard_step::payroll_totals, [&] {
        const auto rows = conn.rows(QStringLiteral("SELECT %1 FROM person_hogog WHERE company = ?").arg(payroll_sums), {company});
        f.payroll = rows.empty() ? payroll_figures{} : payroll_from(rows.front(), 0);
    });

    run_step(f, dashboard_step::payroll_months, [&] {
        std::array<payroll_figures, 12> months{};
        for (const QVariantList& r : conn.rows(QStringLiteral("SELECT mah_number, %1 FROM person_hogog WHERE company = ? "
                                                              "AND mah_number BETWEEN 1 AND 12 GROUP BY mah_number")
                                                   .arg(payroll_sums),
                                               {company}))
            months[size_t(r[0].toInt() - 1)] = payroll_from(r, 1);
        f.payroll_months = months;
    });

    run_step(f, dashboard_step::last_invoices, [&] {
        auto sales = last_invoices(conn, company, 1);
        auto purchases = last_invoices(conn, company, 2);
        f.last_sales = std::move(sales);
        f.last_purchases = std::move(purchases);
    });

    run_step(f, dashboard_step::trade_totals, [&] {
        trade_totals t;
        for (const QVariantList& r : conn.rows(
                 QStringLiteral("SELECT no_sanad, SUM(COALESCE(sum_amount, 0)), SUM(COALESCE(sum_amount_f, 0)) FROM sale_book "
                                "WHERE company = ? AND batel = 0 AND final = 1 AND no_sanad IN (1, 2, 5, 6, 7, 8) "
                                "GROUP BY no_sanad"),
                 {company})) {
            const qint64 plain = amount(r[1]), taxed = amount(r[2]);
            switch (r[0].toInt()) {
            case 1: t.sale += plain; t.sale_final += taxed; break;
            case 2: t.kharid += plain; t.kharid_final += taxed; break;
            case 5: case 7: t.sale_return += plain; t.sale_return_final += taxed; break;
            default: t.kharid_return += plain; t.kharid_return_final += taxed; break;
            }
        }
        for (qint64* v : {&t.sale_return, &t.sale_return_final, &t.kharid_return, &t.kharid_return_final})
            *v = std::abs(*v);
        f.trade = t;
    });

    run_step(f, dashboard_step::bank_balances, [&] {
        const std::vector<treasury_bank> banks = treasury_banks(conn, company);
        const std::map<qint64, bank_movement> moved = bank_movements(conn, company, cut_off);
        std::vector<bank_balance> rows;
        qint64 total = 0;
        for (const treasury_bank& b : banks) {
            const auto it = moved.find(b.serial);
            const bank_movement m = it == moved.end() ? bank_movement{} : it->second;
            const qint64 balance = m.in - m.out + b.first_inventory;
            rows.push_back({QStringList{b.bank, b.shoab, b.num_hasab}.join(u','), balance});
            total += balance;
        }
        f.banks = std::move(rows);
        f.bank_total = total;
    });

    f.next_year_present = request.next_year != nullptr;

    run_step(f, dashboard_step::debtors,
             [&] { f.debtors = party_list(conn, request.next_year, company, cut_off, debtors_side); });
    run_step(f, dashboard_step::creditors,
             [&] { f.creditors = party_list(conn, request.next_year, company, cut_off, creditors_side); });
    return f;
}

std::unique_ptr<connection> open_next_year(const connection& conn, const QString& fiscal_year)
{
    bool number = false;
    const int year = fiscal_year.trimmed().toInt(&number);
    if (!number)
        return nullptr;
    const QString next = QString::number(year + 1);
    if (!year_store::valid_year(next))
        return nullptr;
    connection_params params;
    try {
        params = conn.sql().sibling_database(conn.params(), year_store::database_name(next));
    } catch (const db_error&) {
        return nullptr;   // the embedded store has no file of that year
    }
    if (!conn.sql().database_exists(params))
        return nullptr;
    return year_store::open_other_year(conn, next);
}

std::vector<dashboard_company> dashboard_companies(connection& conn, const QString& user_name)
{
    user_repository users(conn);
    QSet<short> allowed;
    const QString wanted = user_name.trimmed();
    for (const user_entry& u : users.list_users()) {
        if (u.name.trimmed().compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        const auto record = users.load(u.serial);
        if (!record || record->is_disabled())
            continue;
        for (const QString& key : users.menu_keys(u.serial, u.company))
            if (key.trimmed().compare(dashboard_right, Qt::CaseInsensitive) == 0)
                allowed.insert(u.company);
    }
    std::vector<dashboard_company> out;
    if (allowed.isEmpty())
        return out;
    for (const QVariantList& r : conn.rows(QStringLiteral("SELECT serial, name FROM company ORDER BY serial")))
        if (allowed.contains(short(r[0].toInt())))
            out.push_back({short(r[0].toInt()), r[1].toString().trimmed()});
    return out;
}

bool may_show_company(connection& conn, const QString& user_name, short company)
{
    for (const dashboard_company& c : dashboard_companies(conn, user_name))
        if (c.serial == company)
            return true;
    return false;
}

} // namespace kavon::viewers::dashboard
