#pragma once
// The film contract book without its screen: the final contracts a filter
// selects with their supplements, what their parties were paid through the
// ledgers of the years up to the current one, the deposit held, net and
// remaining, the nine sums, and the payment lines of one contract.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "contracts/film/film_ledger.h"
#include "kit/search/search_panel.h"

namespace kavon {
class connection;
namespace kit {
class report_years;
}
}

namespace kavon::contracts {

// A stored amount as a whole number (0 for none), and a stored text
// trimmed (empty for none).
qint64 film_amount(const QVariant& v);
QString film_text(const QVariant& v);

struct film_book_filter {
    // The conditions on the contracts (the final ones of the company).
    std::vector<kit::search_condition> contracts;
    // The payment dates bound the ledger's vouchers by their last date
    // only; empty or the empty mask: none.
    QString paid_to;
    // Only contracts with a paid total other than 0, in both lists and
    // the sums.
    bool with_padakht = false;
};

struct film_book_row {
    qint64 serial = 0;
    QString number, date, person, person_name, film_name, cargardan, attach, no_film, no, clock, minute, situation,
        mozoh, date_begin, date_end, center, projeh, arzyabi;
    qint64 percent_projeh = 0;
    qint64 money = 0;
    qint64 center_money_only = 0;   // the contract's own centre share
    qint64 motam = 0;               // centre supplements 1 to 3
    qint64 center_mot = 0;          // centre supplements 1 to 6
    qint64 mot_total = 0;           // own share + supplements 1 to 6
    qint64 center_money = 0;        // valuation + own share + supplements
    qint64 debit = 0;               // paid total
    qint64 hoson = 0;               // deposit held
    qint64 khales = 0;              // net paid
    qint64 mandeh = 0;              // remaining payable
    QString account;                // the party's detail account
    // The row's values by column name.
    QVariantMap values() const;
};

// The nine sums under the list, by their columns.
struct film_book_sums {
    qint64 mandeh = 0, khales = 0, hoson = 0, debit = 0, center_money = 0, arzyabi = 0, center_money_only = 0,
           motam = 0, money = 0;
};

struct film_book_run {
    std::vector<film_book_row> rows;   // by number as text
    film_book_sums sums;
};

// The columns of a book row, as values() names them.
const QStringList& film_book_columns();

// The book over `years` (the years up to the current one): one statement
// for the contracts, one for their supplements and parties, and one
// grouped statement per year for every listed party's payments. A year
// that fails is named in the years' failures and left out.
film_book_run read_film_book(connection& current, short company, kit::report_years& years,
                             const film_book_filter& filter);

// The payment lines of one book row's party by voucher date, the payment
// "to" date bounding them.
std::vector<film_ledger_line> film_book_lines(kit::report_years& years, short company, const film_book_row& row,
                                              const QString& paid_to);

// A line of the project list: the shares of the centre and of the party
// (0: none), the guarantee documents and the payments over `years` (every
// year), the paid percent ("0" at a total of 0), the remainder and the
// progress in money, all over the book's total centre share.
struct film_project_row {
    qint64 serial = 0;
    qint64 saham_center = 0, saham_taraf = 0;
    qint64 total = 0, guarantees = 0, payments = 0, mandeh = 0, money_projeh = 0;
    QString paid_percent;
    QString time;   // clock "-" minute
};
// The lines of `rows` in their order: one statement for the shares and one
// grouped statement per year and figure for every line.
std::vector<film_project_row> film_project_rows(connection& current, kit::report_years& years, short company,
                                                const std::vector<const film_book_row*>& rows);

} // namespace kavon::contracts
