#pragma once
// The rows the contract report benchmarks read: in the current year the
// final contracts with their parties, goods and schedule; in each fiscal
// year three treasury rows quoting every contract, one invoice per
// contract with three lines quoting it, the banks, items and warehouses.
// The expected figures of any contract follow from its number, so a
// benchmark checks what a screen shows before it times it.
#include <QString>
#include <QStringList>
#include <QElapsedTimer>
#include <QVariantList>
#include <algorithm>
#include <malloc.h>

#include "database/connection.h"
#include "database/dialect_extra_bulk.h"
#include "bench/bench_figures.h"
#include "tests/support/contract_report_years.h"

namespace kavon::bench {

struct contract_report_sizes {
    int contracts, parties, items, banks;
    explicit contract_report_sizes(int n)
        : contracts(n), parties(std::max(1, n / 50)), items(1000), banks(200)
    {
    }
    int treasury() const { return 3 * contracts; }   // per year
    int lines() const { return 3 * contracts; }      // per year
};

// The first `first_day_contracts` contracts share the first day of the
// year (a period of exactly that many contracts); the rest spread over it.
constexpr int first_day_contracts = 10000;
constexpr qint64 treasury_amount = 100000;
constexpr qint64 line_amount = 100000;

inline QString contract_number(int i) { return QStringLiteral("G%1").arg(i); }
inline QString contract_party(const contract_report_sizes& s, int i) { return QStringLiteral("p%1").arg(i % s.parties + 1); }
inline qint64 contract_money(int i) { return 1000000 + qint64(i % 1000) * 1000; }

inline QString contract_date(const contract_report_sizes& s, int i)
{
    if (i <= first_day_contracts)
        return QStringLiteral("1403/01/01");
    const int rest = std::max(1, s.contracts - first_day_contracts);
    const int day = 1 + int(qint64(i - first_day_contracts - 1) * 359 / rest);   // 1 .. 359
    return QStringLiteral("1403/%1/%2").arg(day / 30 + 1, 2, 10, QLatin1Char('0')).arg(day % 30 + 1, 2, 10, QLatin1Char('0'));
}

// Treasury row r of a year (1 .. 3n): the contract it quotes and its flags.
inline int treasury_contract(const contract_report_sizes& s, int r) { return (r - 1) % s.contracts + 1; }
inline int treasury_kind(int r) { return r % 4 + 1; }
inline bool treasury_collected(int r) { return r % 3 != 0; }
inline bool treasury_void(int r) { return r % 50 == 0; }
// Invoice c (one per contract) is counted unless void or passed through.
inline bool invoice_void(int c) { return c % 97 == 0; }
inline bool invoice_passed(int c) { return c % 31 == 0; }

// What the sale status screen shows for contract c over `years` years.
inline qint64 expected_received(const contract_report_sizes& s, int c, int years)
{
    qint64 sum = 0;
    for (int r = c; r <= s.treasury(); r += s.contracts)
        if (treasury_collected(r) && !treasury_void(r) && (treasury_kind(r) % 2 == 1))
            sum += treasury_amount;
    return sum * years;
}

inline qint64 expected_performed(int c, int years)
{
    return invoice_void(c) || invoice_passed(c) ? 0 : 3 * line_amount * years;
}

// The items and warehouses every year database names.
inline void fill_contract_items(connection& conn, const contract_report_sizes& s)
{
    bulk_rows(conn, QStringLiteral("stock_part"), {QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("company")},
              s.items, [](int i) { return QVariantList{QStringLiteral("I%1").arg(i), QStringLiteral("كالاي %1").arg(i), 1}; });
    bulk_rows(conn, QStringLiteral("stock_stock"), {QStringLiteral("serial"), QStringLiteral("name"), QStringLiteral("company")},
              10, [](int i) { return QVariantList{QString::number(i), QStringLiteral("انبار %1").arg(i), 1}; });
}

// The subject of contract i when the register names `subjects` of them.
inline QString contract_subject(int i, int subjects) { return QStringLiteral("موضوع %1").arg(i % subjects + 1); }

// The current year: `kind` contracts (all final), their parties, `lines`
// goods lines (two unless given) and one schedule row each, and the
// setting that opens a report from the first contract date (its
// documents, items and warehouses come with fill_contract_documents).
// With `subjects` each contract has one of that many subjects.
inline void fill_contract_register(connection& conn, const contract_report_sizes& s,
                                   const QString& kind = QStringLiteral("فروش"), int subjects = 0, int lines = 2)
{
    bulk_rows(conn, QStringLiteral("file_person"),
              {QStringLiteral("serial"), QStringLiteral("family"), QStringLiteral("name"), QStringLiteral("laghab"),
               QStringLiteral("no_person"), QStringLiteral("char_name"), QStringLiteral("company")},
              s.parties, [](int i) {
                  return QVariantList{QStringLiteral("p%1").arg(i), QStringLiteral("خانواده %1").arg(i), QStringLiteral("نام"),
                                      QString(), i % 2 + 1, QStringLiteral("خ"), 1};
              });
    bulk_rows(conn, QStringLiteral("gharar_sanad"),
              {QStringLiteral("serial"), QStringLiteral("number"), QStringLiteral("date"), QStringLiteral("date_begin"),
               QStringLiteral("date_end"), QStringLiteral("no"), QStringLiteral("situation"), QStringLiteral("person"),
               QStringLiteral("money"), QStringLiteral("final"), QStringLiteral("mozoh"), QStringLiteral("company")},
              s.contracts, [&](int i) {
                  return QVariantList{i, contract_number(i), contract_date(s, i), QStringLiteral("1403/01/01"),
                                      QStringLiteral("1403/12/29"), kind, QStringLiteral("در حال اجرا"), contract_party(s, i),
                                      contract_money(i), QStringLiteral("1"),
                                      subjects > 0 ? contract_subject(i, subjects) : QString(), 1};
              });
    bulk_rows(conn, QStringLiteral("gharar_sanad_part"),
              {QStringLiteral("serial"), QStringLiteral("part"), QStringLiteral("quantity"), QStringLiteral("company")},
              lines * s.contracts, [&](int r) {
                  const int c = (r - 1) / lines + 1;
                  return QVariantList{c, QStringLiteral("I%1").arg((c + r % lines) % s.items + 1), 10, 1};
              });
    bulk_rows(conn, QStringLiteral("gharar_sanad_money"),
              {QStringLiteral("serial"), QStringLiteral("date"), QStringLiteral("money"), QStringLiteral("company")},
              s.contracts, [](int i) { return QVariantList{i, QStringLiteral("1403/06/01"), 500000, 1}; });
    bulk_rows(conn, QStringLiteral("gharar_setup"), {QStringLiteral("date_report"), QStringLiteral("company")}, 1,
              [](int) { return QVariantList{1, 1}; });
}

// One fiscal year's documents quoting the contracts, dated in `year`, with
// the year's items and warehouses.
inline void fill_contract_documents(connection& conn, const contract_report_sizes& s, const QString& year)
{
    const auto dated = [&](int i) {
        return QStringLiteral("%1/%2/%3").arg(year).arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
    };
    bulk_rows(conn, QStringLiteral("nagad_bank"),
              {QStringLiteral("serial"), QStringLiteral("bank"), QStringLiteral("shoab"), QStringLiteral("num_hasab"),
               QStringLiteral("company")},
              s.banks, [](int i) {
                  return QVariantList{i, QStringLiteral("بانک %1").arg(i), QStringLiteral("شعبه"), QString::number(1000 + i), 1};
              });
    bulk_rows(conn, QStringLiteral("nagad_sanad"),
              {QStringLiteral("serial"), QStringLiteral("date"), QStringLiteral("no_sanad"), QStringLiteral("final"),
               QStringLiteral("batel"), QStringLiteral("situation"), QStringLiteral("vosol"), QStringLiteral("bank"),
               QStringLiteral("money_res"), QStringLiteral("money_pay"), QStringLiteral("person"), QStringLiteral("gharar"),
               QStringLiteral("resead_date"), QStringLiteral("babat"), QStringLiteral("no"), QStringLiteral("company")},
              s.treasury(), [&](int r) {
                  const int c = treasury_contract(s, r), kind = treasury_kind(r);
                  return QVariantList{r, dated(r), kind, QStringLiteral("1"), treasury_void(r) ? 1 : 0, r % 6,
                                      treasury_collected(r) ? 1 : 0, r % s.banks + 1, kind % 2 ? treasury_amount : 0,
                                      kind % 2 ? 0 : treasury_amount, contract_party(s, c), contract_number(c), dated(r + 7),
                                      QStringLiteral("بابت قرارداد"), kind <= 2 ? QStringLiteral("نقد") : QStringLiteral("چک"), 1};
              });
    bulk_rows(conn, QStringLiteral("sale_book"),
              {QStringLiteral("serial"), QStringLiteral("factor"), QStringLiteral("date"), QStringLiteral("no_sanad"),
               QStringLiteral("person"), QStringLiteral("final"), QStringLiteral("batel"), QStringLiteral("by_pass"),
               QStringLiteral("stock"), QStringLiteral("sum_amount"), QStringLiteral("sum_amount_f"), QStringLiteral("company")},
              s.contracts, [&](int c) {
                  return QVariantList{c, QStringLiteral("F%1").arg(c), dated(c), 1, contract_party(s, c), 1,
                                      invoice_void(c) ? 1 : 0, invoice_passed(c) ? 1 : 0, QString::number(c % 10 + 1),
                                      3 * line_amount, 3 * line_amount, 1};
              });
    bulk_rows(conn, QStringLiteral("sale_book_radif"),
              {QStringLiteral("serial"), QStringLiteral("radif"), QStringLiteral("date"), QStringLiteral("part"),
               QStringLiteral("quantity"), QStringLiteral("fee"), QStringLiteral("amount"), QStringLiteral("no_sanad"),
               QStringLiteral("gharar"), QStringLiteral("company")},
              s.lines(), [&](int r) {
                  const int c = (r - 1) % s.contracts + 1;
                  return QVariantList{c, (r - 1) / s.contracts + 1, dated(c), QStringLiteral("I%1").arg((c + r % 2) % s.items + 1),
                                      2, line_amount / 2, line_amount, 1, contract_number(c), 1};
              });
    fill_contract_items(conn, s);
}

// Opens two private years of `tables`, left for dropping at the end.
inline void open_two_years(test::contract_report_years& fiscal, const QStringList& tables)
{
    fiscal.open(tables);
    made_databases().push_back(fiscal.current->params());
    made_databases().push_back(fiscal.older->params());
}

// Both years' documents for `s`, dated in 1402 and 1403, and the engines'
// statistics of both; the older year's connection is closed after. Comes
// last in a fill.
inline void fill_both_years_documents(test::contract_report_years& fiscal, const contract_report_sizes& s)
{
    fill_contract_documents(*fiscal.older, s, QStringLiteral("1402"));
    fill_contract_documents(*fiscal.current, s, QStringLiteral("1403"));
    fiscal.current->sql().refresh_statistics(*fiscal.current);
    fiscal.older->sql().refresh_statistics(*fiscal.older);
    fiscal.older.reset();
    // The fill's freed buffers go back to the system: the memory figures
    // measure what the screens hold, not what the fill left behind.
    malloc_trim(0);
}

// Opens two private years of `tables` and fills them for `s`: the
// register in the current year, the documents in both. Returns the
// seconds the fill took.
inline double fill_two_years(test::contract_report_years& fiscal, const QStringList& tables, const contract_report_sizes& s)
{
    open_two_years(fiscal, tables);
    QElapsedTimer filling;
    filling.start();
    fill_contract_register(*fiscal.current, s);
    fill_both_years_documents(fiscal, s);
    return double(filling.elapsed()) / 1000.0;
}

} // namespace kavon::bench
