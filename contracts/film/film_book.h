#pragma once
// The film contract book without its screen: the final contracts a filter
// selects with their supplements, what their parties were paid through the
// ledgers of the years up to the current one, the deposit held, net and
// remaining, the nine sums, and the payment lines of one contract.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "contracts/film/film_ledger.h"
#include "database/store/declared_query.h"
#include "kit/search/search_panel.h"

namespace kavon {
class connection;
namespace kit {
class report_years;
}
}

namespace kavon::contracts {

// A stored amount as a whole number (0 for none), read exactly, and a
// stored text trimmed (empty for none). A figure the book computes wide
// from them back as an amount. Both refuse (db_error, amount_range_error)
// a figure past an amount's range rather than wrapping it.
qint64 film_amount(const QVariant& v);
qint64 book_figure(__int128 wide);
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
    // The row those values give back (the account is no column).
    static film_book_row of(const QVariantMap& values);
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

// The book read a page at a time: what a run knows of its parties (their
// names, accounts, payments and deposits, one statement each for the
// parties of the listed contracts, not for each contract), the contracts'
// statement, the rows of one of its pages, and the nine sums as aggregate
// statements over the same contracts. No contract's row is held.
class film_book_source {
public:
    // The parties of the contracts the filter selects, their payments over
    // `years` (the years up to the current one); a year that fails is named
    // in the years' failures and left out.
    film_book_source(connection& current, short company, kit::report_years& years, const film_book_filter& filter);

    // The listed contracts' stored columns, by number as text then serial.
    const store::declared_query& contracts() const { return listed_; }
    // The same contracts as a condition (no columns, no order).
    const store::declared_query& chosen() const { return chosen_; }
    // The book rows of a page of contracts()'s rows, in its order.
    std::vector<film_book_row> rows_of(const routines::record_set& page) const;
    // The nine sums over every listed contract: one grouped statement over
    // the contracts by party and one over their supplements.
    film_book_sums sums() const;
    // The detail account of a party code (empty: none).
    QString account_of(const QString& person) const { return accounts_.value(person); }
    // The accounts of the listed contracts' parties, each once.
    QStringList accounts() const;

private:
    connection& current_;
    short company_;
    store::declared_query chosen_;
    store::declared_query listed_;
    bool every_contract_ = false;   // no condition narrows the final contracts
    QHash<QString, QString> names_;
    QHash<QString, QString> accounts_;
    QHash<QString, qint64> paid_, held_;
};

// The book over `years` whole, every row read through the source's pages.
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
// A book row with its line of the project list.
struct film_project_line {
    film_book_row book;
    film_project_row project;
};
// The project list of the book's contracts read from the source's own
// statement, in its order, over `years` (every year): the shares of the
// listed contracts in one statement, each party's figures once.
std::vector<film_project_line> film_project_list(const film_book_source& source, kit::report_years& years,
                                                 short company);

} // namespace kavon::contracts
