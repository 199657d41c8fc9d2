#include "viewers/dashboard/dashboard_figures.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <optional>

#include "access/user_repository.h"
#include "database/connection.h"
#include "database/dialect.h"
#include "database/store/bound_conditions.h"
#include "database/year_store.h"
#include "kit/report/record_rows.h"
#include "kit/report/report_side_read.h"
#include "kit/report/report_steps.h"
#include "services/data/text_helpers.h"

namespace kavon::viewers::dashboard {

namespace {

// A treasury document counts as a receipt or as a payment of a settlement
// row by its kind, its cheque state and the row's hand-over mark.
const QString receipt_condition = QStringLiteral(
    "s.no_sanad = 1 OR (s.no_sanad = 3 AND s.situation IN (1, 2, 3)) "
    "OR (s.no_sanad = 3 AND s.situation = 7 AND COALESCE(ff.vagozar, 0) = 0)");
const QString payment_condition = QStringLiteral(
    "s.no_sanad = 2 OR (s.no_sanad = 4 AND s.situation IN (0, 3)) "
    "OR (s.no_sanad = 3 AND s.situation = 7 AND COALESCE(ff.vagozar, 0) = 1)");
const QString receipt_amount = QStringLiteral("CASE WHEN %1 THEN COALESCE(ff.amount, 0) ELSE 0 END").arg(receipt_condition);
const QString payment_amount = QStringLiteral("CASE WHEN %1 THEN COALESCE(ff.amount, 0) ELSE 0 END").arg(payment_condition);

// The settlement rows of the company in one year's database, each joined to
// its treasury document, final, not void and dated on or before the
// cut-off; the caller compares the cheque number, in the join's condition
// or in the amounts. The date is compared as an expression: the rows are
// found by the document's key, not along the date index. Bound: company,
// cut-off.
const QString settlement_rows = QStringLiteral(
    "FROM nagad_sanad_factor ff JOIN nagad_sanad s ON s.company = ff.company AND s.serial = ff.serial "
    "AND s.no_sanad = ff.no_sanad "
    "WHERE ff.company = ? AND s.batel = 0 AND s.final = '1' AND COALESCE(s.date, '') <= ?");

const QString menus_sum = QStringLiteral(
    "COALESCE(car, 0) + COALESCE(bimeh, 0) + COALESCE(maliat, 0) + COALESCE(pish, 0) + COALESCE(menus, 0)");

// The parties of the company by serial, with the parts of their names the
// lists show; read once per refresh and shared by the lists that name
// parties.
using party_names = QHash<QString, party_name>;

party_names read_party_names(connection& conn, short company)
{
    party_names names;
    for (const QVariantList& r : conn.rows(QStringLiteral("SELECT serial, family, name, laghab, no_person, char_name "
                                                          "FROM file_person WHERE company = ?"),
                                           {company}))
        names.insert(r[0].toString(),
                     {r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(), r[5].toString()});
    return names;
}

// The two sides of the trade: debtors (open sales invoices) and creditors
// (open purchase invoices).
enum side_index { sales_side = 0, purchases_side = 1 };

using party_lists = std::array<std::vector<party_balance>, 2>;
using side_rows = std::array<std::vector<QVariantList>, 2>;   // a read's rows for each side

// Every party of both sides at once, in one pass over the trade documents:
// its open final invoices and its returns here, as rows (0, party, then for
// sales and for purchases: listed, invoices, deductions, returns).
std::vector<QVariantList> sums_here(connection& conn, short company, const QString& cut_off)
{
    // The documents are read whole rather than walked along the date or the
    // person index: nearly all of them are dated before the cut-off.
    return conn.rows(
        QStringLiteral(
            "SELECT 0, person, sale_listed, sale_f, sale_m, sale_r, buy_listed, buy_f, buy_m, buy_r FROM ("
            "SELECT COALESCE(person, '') AS person, "
            "SUM(CASE WHEN no_sanad = 1 AND money_ok = 0 THEN COALESCE(sum_amount_f, 0) ELSE 0 END) AS sale_f, "
            "SUM(CASE WHEN no_sanad = 1 AND money_ok = 0 THEN %1 ELSE 0 END) AS sale_m, "
            "SUM(CASE WHEN no_sanad = 7 THEN COALESCE(sum_amount_f, 0) ELSE 0 END) AS sale_r, "
            "MAX(CASE WHEN no_sanad = 1 AND money_ok = 0 THEN 1 ELSE 0 END) AS sale_listed, "
            "SUM(CASE WHEN no_sanad = 2 AND money_ok = 0 THEN COALESCE(sum_amount_f, 0) ELSE 0 END) AS buy_f, "
            "SUM(CASE WHEN no_sanad = 2 AND money_ok = 0 THEN %1 ELSE 0 END) AS buy_m, "
            "SUM(CASE WHEN no_sanad = 8 THEN COALESCE(sum_amount_f, 0) ELSE 0 END) AS buy_r, "
            "MAX(CASE WHEN no_sanad = 2 AND money_ok = 0 THEN 1 ELSE 0 END) AS buy_listed "
            "FROM %2 WHERE company = ? AND no_sanad IN (1, 2, 7, 8) AND final = 1 AND batel = 0 "
            "AND COALESCE(date, '') <= ? GROUP BY COALESCE(person, '')) sums "
            "WHERE sale_listed = 1 OR buy_listed = 1")
            .arg(menus_sum, conn.sql().lead_table_sql(QStringLiteral("sale_book"))),
        {company, cut_off});
}

// What the settlements here received and paid for each party's open
// invoices of one side (for sales, its open returns too), as rows (side + 1,
// party, received, paid). The settlements are summed per sales invoice
// number or per purchase invoice serial and then matched to the open
// invoices by that key: each (party, invoice) counts its invoice's
// settlements once, however many open documents share the key. A
// settlement row whose treasury document carries another cheque number
// counts nothing.
std::vector<QVariantList> settlements_here(connection& conn, short company, const QString& cut_off, int side)
{
    const QString settled = side == sales_side
                                ? QStringLiteral("ff.forosh AS k, COALESCE(ff.no_kharid_forosh, 0) AS nkf")
                                : QStringLiteral("ff.kharid AS k, 0 AS nkf");
    QString sql = QStringLiteral(
        "WITH settled AS (SELECT %1, "
        "SUM(CASE WHEN s.check_hasab = ff.number_check AND (%2) THEN COALESCE(ff.amount, 0) ELSE 0 END) AS res, "
        "SUM(CASE WHEN s.check_hasab = ff.number_check AND (%3) THEN COALESCE(ff.amount, 0) ELSE 0 END) AS pay "
        "%4 AND (ff.year = 0 OR ff.year IS NULL) GROUP BY %5), ")
                      .arg(settled, receipt_condition, payment_condition, settlement_rows,
                           side == sales_side ? QStringLiteral("ff.forosh, COALESCE(ff.no_kharid_forosh, 0)")
                                              : QStringLiteral("ff.kharid"));
    if (side == sales_side)
        // Receipts for open sales invoices by their number, for open returns by theirs.
        sql += QStringLiteral(
            "by_key AS (SELECT b.person, MAX(st.res) AS res, MAX(st.pay) AS pay "
            "FROM settled st JOIN sale_book b ON b.factor = st.k AND b.company = ? AND b.money_ok = 0 "
            "AND b.batel = 0 AND b.date <= ? AND ((st.nkf = 0 AND b.no_sanad = 1) OR (st.nkf = -1 AND b.no_sanad = 7)) "
            "GROUP BY b.person, b.factor, b.no_sanad) ");
    else
        // Payments for open purchase invoices by their serial, the purchases
        // found by company and kind.
        sql += QStringLiteral("by_key AS (SELECT b.person, MAX(st.res) AS res, MAX(st.pay) AS pay "
                              "FROM %1 JOIN settled st ON st.k = CAST(b.serial AS VARCHAR(20)) "
                              "WHERE b.company = ? AND b.no_sanad = 2 AND b.money_ok = 0 AND b.batel = 0 AND b.date <= ? "
                              "GROUP BY b.person, b.serial) ")
                   .arg(conn.sql().through_index_sql(QStringLiteral("sale_book"), QStringLiteral("b"),
                                                     QStringLiteral("company_kind_factor")));
    sql += QStringLiteral("SELECT %1, person, SUM(res), SUM(pay), 0, 0, 0, 0, 0, 0 FROM by_key GROUP BY person")
               .arg(side + 1);
    return conn.rows(sql, {company, cut_off, company, cut_off});
}

constexpr int keys_per_statement = 2000;

// The parties here whose open invoices of `kind` carry one of `keys`
// (the invoice number, or the serial when `by_serial`), key by key. The
// keys are bound, a bounded number per statement.
QHash<QString, QStringList> owners_here(connection& conn, short company, const QString& cut_off, int kind,
                                        const QStringList& keys, bool by_serial)
{
    QHash<QString, QStringList> owners;
    for (qsizetype at = 0; at < keys.size(); at += keys_per_statement) {
        const QStringList chunk = keys.mid(at, keys_per_statement);
        QVariantList params{company, kind, cut_off};
        for (const QString& k : chunk)
            params << (by_serial ? QVariant(k.trimmed().toLongLong()) : QVariant(k));
        const QString key_column = by_serial ? QStringLiteral("serial") : QStringLiteral("factor");
        const auto rows = conn.rows(
            QStringLiteral("SELECT DISTINCT person, %1 FROM sale_book WHERE company = ? AND no_sanad = ? AND money_ok = 0 "
                           "AND batel = 0 AND date <= ? AND %1 IN (%2)")
                .arg(key_column, store::bound_marks(chunk.size())),
            params);
        for (const QVariantList& r : rows)
            owners[r[1].toString().trimmed()] << r[0].toString();
    }
    return owners;
}

// What the settlements and the next year add to a party of one side: its
// returns there and what was received and paid for its invoices here.
struct added_part {
    qint64 returned = 0, received = 0, paid = 0;

    added_part& operator+=(const added_part& other)
    {
        returned += other.returned;
        received += other.received;
        paid += other.paid;
        return *this;
    }
};
using added_parts = std::array<QHash<QString, added_part>, 2>;

// Each of `added` (by the key of an invoice of one side: its number, or its
// serial when `by_serial`) added to the parties here whose open invoices
// carry the key.
void add_to_owners(connection& conn, short company, const QString& cut_off, int side,
                   const QHash<QString, added_part>& added, bool by_serial, added_parts& parts)
{
    QStringList keys = added.keys();
    // A key that is no number names no invoice by its serial.
    if (by_serial)
        keys.removeIf([](const QString& k) {
            bool number = false;
            k.toLongLong(&number);
            return !number;
        });
    const QHash<QString, QStringList> owners = owners_here(conn, company, cut_off, side + 1, keys, by_serial);
    for (auto it = added.cbegin(); it != added.cend(); ++it)
        for (const QString& person : owners.value(by_serial ? QString::number(it.key().toLongLong()) : it.key()))
            parts[size_t(side)][person] += it.value();
}

// The next year's returns and settlements that name this year's open
// invoices, by party: one grouped statement there per kind of figure for
// both sides, matched to the parties here by the invoice keys.
added_parts next_year_of(connection& conn, connection& next, short company, const QString& cut_off)
{
    // Returns there by the number of the invoice they return: sales returns
    // whatever their date, purchase returns up to the cut-off.
    QHash<QString, added_part> returned[2];
    for (const QVariantList& r :
         next.rows(QStringLiteral("SELECT no_sanad, factor, SUM(COALESCE(sum_amount_f, 0)) FROM sale_book WHERE company = ? "
                                  "AND final = 1 AND batel = 0 AND (no_sanad = 5 OR (no_sanad = 6 AND date <= ?)) "
                                  "GROUP BY no_sanad, factor"),
                   {company, cut_off}))
        returned[r[0].toInt() == 5 ? sales_side : purchases_side][r[1].toString().trimmed()] += {r[2].toLongLong()};

    // Settlements there of invoices of the year before: sales by number,
    // purchases by serial.
    QHash<QString, added_part> settled[2];
    for (const QVariantList& r : next.rows(QStringLiteral("SELECT ff.forosh, ff.kharid, SUM(%1), SUM(%2) %3 "
                                                          "AND s.check_hasab = ff.number_check "
                                                          "AND (ff.year = -1) GROUP BY ff.forosh, ff.kharid")
                                               .arg(receipt_amount, payment_amount, settlement_rows),
                                           {company, cut_off}))
        for (int side : {sales_side, purchases_side})
            settled[side][r[side].toString().trimmed()] += {0, r[2].toLongLong(), r[3].toLongLong()};

    added_parts parts;
    for (int side : {sales_side, purchases_side}) {
        add_to_owners(conn, company, cut_off, side, returned[side], false, parts);
        add_to_owners(conn, company, cut_off, side, settled[side], side == purchases_side, parts);
    }
    return parts;
}

// The lists of both sides from the rows sums_here and settlements_here
// gave, with what the next year adds when there is a next year.
party_lists party_lists_of(const std::vector<QVariantList>& sums, const side_rows& settled, added_parts added,
                           const party_names& names)
{
    party_lists lists;
    for (const QVariantList& r : sums) {
        const QString person = r[1].toString();
        const auto name = names.constFind(person);
        if (name == names.cend())
            continue;   // listed only as a party of the company
        for (int side : {sales_side, purchases_side}) {
            const int first = 2 + 4 * side;
            if (r[first].toInt() != 1)
                continue;
            party_balance b;
            static_cast<party_name&>(b) = *name;
            b.person = person;
            b.person_name = b.family + u' ' + b.name + u' ' + b.laghab;
            b.sum_amount_f = r[first + 1].toLongLong();
            b.sum_menus = r[first + 2].toLongLong();
            b.sum_return = std::abs(r[first + 3].toLongLong());
            lists[side].push_back(std::move(b));
        }
    }
    for (int side : {sales_side, purchases_side}) {
        for (const QVariantList& r : settled[size_t(side)])
            added[size_t(side)][r[1].toString()] += {0, r[2].toLongLong(), r[3].toLongLong()};
        for (party_balance& p : lists[side]) {
            const added_part part = added[size_t(side)].value(p.person);
            p.sum_return += std::abs(part.returned);
            p.sum_res += part.received;
            p.sum_pay += part.paid;
            p.sum_mandeh = side == sales_side ? p.sum_amount_f - p.sum_res + p.sum_pay - p.sum_return - p.sum_menus
                                              : p.sum_amount_f + p.sum_res - p.sum_pay - p.sum_return - p.sum_menus;
        }
        std::sort(lists[side].begin(), lists[side].end(),
                  kit::member_order<party_balance>(&party_balance::family, &party_balance::name,
                                                   &party_balance::laghab, &party_balance::person));
    }
    return lists;
}

const QString payroll_sums = QStringLiteral(
    "COUNT(DISTINCT CASE WHEN TRIM(COALESCE(person, '')) <> '' THEN person END), SUM(COALESCE(khales, 0)), "
    "SUM(COALESCE(sum_maliat, 0)), SUM(COALESCE(bimeh23, 0) + COALESCE(bimeh7, 0)), SUM(COALESCE(bimeh23, 0)), "
    "SUM(COALESCE(sum_add_work, 0)), SUM(COALESCE(sum_adding, 0))");

payroll_figures payroll_from(const QVariantList& r, int first)
{
    payroll_figures p;
    for (int i = 0; i < 7; ++i)
        p.*payroll_fields[i].second = r.value(first + i).toLongLong();
    return p;
}

std::vector<last_invoice> last_invoices(connection& conn, short company, int kind)
{
    const auto rows = conn.rows(
        QStringLiteral("SELECT serial, factor, taxid, sum_amount_f FROM sale_book WHERE company = ? AND no_sanad = ? "
                       "AND batel = 0 AND final = 1 ORDER BY serial DESC LIMIT 20"),
        {company, kind});
    // The tax system's mark is read as the invoice's tax id, then said.
    auto out = kit::records_of<last_invoice>(rows, &last_invoice::serial, kit::trimmed{&last_invoice::factor},
                                             kit::trimmed{&last_invoice::mtax}, &last_invoice::sum_amount_f);
    for (last_invoice& i : out)
        i.mtax = i.mtax.isEmpty() ? QStringLiteral("ارسال نشده") : QStringLiteral("ارسال شده");
    return out;
}

trade_totals trade_totals_of(connection& conn, short company)
{
    // One row of sums rather than a group per kind: the documents are
    // read once and nothing is sorted.
    QStringList sums;
    for (const char* kinds : {"1", "2", "5, 7", "6, 8"})
        sums << QStringLiteral("SUM(CASE WHEN no_sanad IN (%1) THEN COALESCE(sum_amount, 0) ELSE 0 END), "
                               "SUM(CASE WHEN no_sanad IN (%1) THEN COALESCE(sum_amount_f, 0) ELSE 0 END)")
                    .arg(QLatin1String(kinds));
    const auto rows = conn.rows(QStringLiteral("SELECT %1 FROM %2 WHERE company = ? AND batel = 0 AND final = 1 "
                                               "AND no_sanad IN (1, 2, 5, 6, 7, 8)")
                                    .arg(sums.join(QStringLiteral(", ")),
                                         conn.sql().lead_table_sql(QStringLiteral("sale_book"))),
                                {company});
    // The returns' totals without their sign.
    trade_totals t;
    for (int i = 0; i < 8 && !rows.empty(); ++i)
        t.*trade_fields[i].second = i < 4 ? rows.front()[i].toLongLong() : std::abs(rows.front()[i].toLongLong());
    return t;
}

} // namespace

QString step_caption(dashboard_step step)
{
    // In the order of the steps.
    static const char* const captions[] = {"نام محصول", "نام تفصيلي - فقط اشخاص",
                                           "اسناد دريافتني , اسناد نزد بانک و صندوق", "اسناد پرداختني",
                                           "کل حقوق و مزاياي پرداختي تا امروز",
                                           "مقايسه حقوق و مزاياي پرداختي در ماههاي مختلف ", "بيست فاکتور آخر فروش",
                                           "جمع کل فروش", "موجودي نقدي بانک و صندوق", "سال بعد",
                                           "ليست بدهکارن - فاکتورهاي فروش ", "ليست بستانکارن - فاکتورهاي خريد"};
    static_assert(std::size(captions) == size_t(dashboard_step::count));
    return step < dashboard_step::count ? QString::fromUtf8(captions[size_t(step)]) : QString();
}

dashboard_figures refresh_dashboard(connection& conn, const dashboard_request& request)
{
    dashboard_figures f;
    const short company = request.company;
    const QString& cut_off = request.cut_off;
    // The figures that read the whole of the trade and treasury documents
    // run on connections of their own while the others are read: the
    // debtors' and creditors' statements here and the next year's parts, the
    // trade totals and the bank movements.
    const auto beside = [&conn](auto read) {
        return kit::report_side_read<decltype(read(conn))>(conn, nullptr,
                                                            [read](connection& c, connection*) { return read(c); });
    };
    auto sums_read = beside([=](connection& here) { return sums_here(here, company, cut_off); });
    auto sales_read = beside([=](connection& here) { return settlements_here(here, company, cut_off, sales_side); });
    auto purchases_read =
        beside([=](connection& here) { return settlements_here(here, company, cut_off, purchases_side); });
    auto trade_read = beside([=](connection& here) { return trade_totals_of(here, company); });
    auto movements_read = beside([=](connection& here) { return bank_movements(here, company, cut_off); });
    std::optional<kit::report_side_read<added_parts>> next_read;
    if (request.next_year)
        next_read.emplace(conn, request.next_year, [company, cut_off](connection& here, connection* there) {
            return next_year_of(here, *there, company, cut_off);
        });
    // The parties' names, read when a list first needs them.
    std::optional<party_names> names_read;
    const auto names = [&]() -> const party_names& {
        if (!names_read)
            names_read = read_party_names(conn, company);
        return *names_read;
    };

    kit::run_step(f.failed, dashboard_step::produced_items, [&] {
        const auto rows = conn.rows(
            QStringLiteral("SELECT DISTINCT p.name, p.number, p.unit FROM stock_part p WHERE p.company = ? AND EXISTS "
                           "(SELECT 1 FROM tolid_generate t WHERE t.company = p.company AND t.part = p.number)"),
            {company});
        f.products = kit::records_of<produced_item>(rows, kit::trimmed{&produced_item::name},
                                                    kit::trimmed{&produced_item::number},
                                                    kit::trimmed{&produced_item::unit});
        std::sort(f.products.begin(), f.products.end(), kit::member_order<produced_item>(&produced_item::number));
    });

    kit::run_step(f.failed, dashboard_step::person_balances, [&] {
        const auto rows = conn.rows(
            QStringLiteral("SELECT h.number, h.name, SUM(r.debit), SUM(r.credit) FROM hasab_hasab h "
                           "JOIN hasab_sanad_radif r ON r.company = h.company AND r.number5 = h.number5 "
                           "JOIN hasab_sanad s ON s.company = r.company AND s.serial = r.serial "
                           "WHERE h.company = ? AND h.level_hasab = 5 AND TRIM(COALESCE(h.person, '')) <> '' "
                           "AND TRIM(h.person) <> '0' AND s.final = '1' GROUP BY h.number, h.name"),
            {company});
        f.person_balances = kit::records_of<person_balance>(rows, kit::trimmed{&person_balance::number},
                                                            kit::trimmed{&person_balance::name}, &person_balance::debit,
                                                            &person_balance::credit);
        // Each balance on its own side, as a positive amount.
        for (person_balance& b : f.person_balances) {
            b.mandeh_debit = b.debit > b.credit ? b.debit - b.credit : 0;
            b.mandeh_credit = b.credit > b.debit ? b.credit - b.debit : 0;
        }
        const auto by_number = [](const person_balance& a, const person_balance& b) {
            return a.number.toUtf8() < b.number.toUtf8();
        };
        std::sort(f.person_balances.begin(), f.person_balances.end(), by_number);
    });

    const auto treasury_name = [&](const QString& person) {
        const auto it = names().constFind(person);
        return it == names().cend() ? QString() : person_title(it->family, it->name, it->laghab);
    };

    kit::run_step(f.failed, dashboard_step::received_documents,
                  [&] { f.received = treasury_documents(conn, company, {.situations = {1, 2}}, treasury_name); });

    kit::run_step(f.failed, dashboard_step::paid_cheques, [&] {
        f.paid_cheques = treasury_documents(conn, company, {.kinds = {4}, .situations = {0}, .vosol = 0}, treasury_name);
    });

    kit::run_step(f.failed, dashboard_step::payroll_totals, [&] {
        const auto rows = conn.rows(QStringLiteral("SELECT %1 FROM person_hogog WHERE company = ?").arg(payroll_sums), {company});
        f.payroll = rows.empty() ? payroll_figures{} : payroll_from(rows.front(), 0);
    });

    kit::run_step(f.failed, dashboard_step::payroll_months, [&] {
        for (const QVariantList& r : conn.rows(QStringLiteral("SELECT mah_number, %1 FROM person_hogog WHERE company = ? "
                                                              "AND mah_number BETWEEN 1 AND 12 GROUP BY mah_number")
                                                   .arg(payroll_sums),
                                               {company}))
            f.payroll_months[size_t(r[0].toInt() - 1)] = payroll_from(r, 1);
    });

    kit::run_step(f.failed, dashboard_step::last_invoices, [&] {
        auto sales = last_invoices(conn, company, 1);
        auto purchases = last_invoices(conn, company, 2);
        f.last_sales = std::move(sales);
        f.last_purchases = std::move(purchases);
    });

    kit::run_step(f.failed, dashboard_step::trade_totals, [&] { f.trade = trade_read.take(conn, nullptr); });

    kit::run_step(f.failed, dashboard_step::bank_balances, [&] {
        std::vector<bank_balance> banks = treasury_banks(conn, company);
        const std::map<qint64, bank_movement> moved = movements_read.take(conn, nullptr);
        for (bank_balance& b : banks) {
            const auto it = moved.find(b.serial);
            if (it != moved.end())
                b.balance += it->second.in - it->second.out;
            f.bank_total += b.balance;
        }
        f.banks = std::move(banks);
    });

    f.next_year_present = request.next_year != nullptr;

    // Both lists come from the same statements; when one fails both are named.
    party_lists lists;
    if (kit::run_step(f.failed, dashboard_step::debtors, [&] {
            const std::vector<QVariantList> sums = sums_read.take(conn, nullptr);
            const side_rows settled{sales_read.take(conn, nullptr), purchases_read.take(conn, nullptr)};
            lists = party_lists_of(sums, settled, next_read ? next_read->take(conn, request.next_year) : added_parts{},
                                   names());
            f.debtors = std::move(lists[sales_side]);
        }))
        f.creditors = std::move(lists[purchases_side]);
    else
        f.failed.push_back(dashboard_step::creditors);
    return f;
}

std::unique_ptr<connection> open_next_year(const connection& conn, const QString& fiscal_year)
{
    return year_store::open_present_year(conn, year_store::next_year(fiscal_year));
}

std::vector<dashboard_company> dashboard_companies(connection& conn, const QString& user_name)
{
    const QSet<short> allowed = user_repository(conn).companies_with_right(user_name, dashboard_right);
    if (allowed.isEmpty())
        return {};
    const auto rows = conn.rows(QStringLiteral("SELECT serial, name FROM company ORDER BY serial"));
    std::vector<dashboard_company> out =
        kit::records_of<dashboard_company>(rows, &dashboard_company::serial, kit::trimmed{&dashboard_company::name});
    std::erase_if(out, [&allowed](const dashboard_company& c) { return !allowed.contains(c.serial); });
    return out;
}

bool may_show_company(connection& conn, const QString& user_name, short company)
{
    return std::ranges::any_of(dashboard_companies(conn, user_name),
                               [company](const dashboard_company& c) { return c.serial == company; });
}

} // namespace kavon::viewers::dashboard
