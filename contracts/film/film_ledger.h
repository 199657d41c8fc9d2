#pragma once
// What the film contracts' party was paid through the ledger: the debits
// of the payment group under the party's detail account over the fiscal
// years, the good-performance deposit held in the current year, the
// guarantee documents, and the payment lines behind them. Each figure is
// one grouped statement per year for the whole list of accounts.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace kavon {
class connection;
namespace kit {
class report_years;
}
}

namespace kavon::contracts {

// A group of ledger lines: the general accounts (`number3`, any of them)
// under one subsidiary account (`number4`).
struct film_ledger_group {
    QStringList number3;
    QString number4;
};
// Payments to the party: 230/0003.
const film_ledger_group& film_payment_group();
// The good-performance deposit held back: 300/0020.
const film_ledger_group& film_deposit_group();
// Guarantee documents: 360/0011, on the project cards 360 or 900/0011.
film_ledger_group film_guarantee_group(bool with_cards);

// The fiscal years a figure reads: up to the current one (the book, its
// ledger lines, the project cards) or every year (the payment-control
// cheques, the project list, the financial screens). Names that are no
// year are left out; the order is the years'.
enum class film_years { up_to_current, every_year };
QStringList film_ledger_years(const QStringList& years, const QString& current, film_years scope);

// The party's detail account (`hasab` of the person, read in the current
// year) of each person code, by trimmed code; a person without a row or
// with an empty account is absent.
QHash<QString, QString> party_accounts(connection& current, short company, const QVariantList& persons);

// What a sum of lines counts.
struct film_ledger_ask {
    film_ledger_group group;
    // Lines marked "*" in `check_number` left out (payments; guarantees
    // keep them).
    bool skip_starred = true;
    // The vouchers' last date; empty or the empty mask: no bound.
    QString to;
};

// The debits of the group under each of `accounts` (trimmed) over the
// years, lines of final vouchers other than each year's opening and
// closing voucher, debit not 0: by trimmed account. A year without the
// ledger's settings row adds nothing; a year that fails is named in the
// years' failures and left out.
QHash<QString, qint64> film_ledger_debits(kit::report_years& years, short company, const QStringList& accounts,
                                          const film_ledger_ask& ask);
// Credit less debit of the deposit group under each account in the current
// year, every line counted.
QHash<QString, qint64> film_deposits(connection& current, short company, const QStringList& accounts);

// A payment line behind the paid total.
struct film_ledger_line {
    QString year;
    qint64 serial = 0;     // the voucher's serial
    qint64 paygir = 0;     // the voucher's tracking number
    QString date;
    QString number3, number4, number5, gharar, explain;
    qint64 debit = 0;
};
// The lines that film_ledger_debits counts for one account, by voucher
// date across the years (a year's lines in voucher order).
std::vector<film_ledger_line> film_ledger_lines(kit::report_years& years, short company, const QString& account,
                                                const film_ledger_ask& ask);

} // namespace kavon::contracts
