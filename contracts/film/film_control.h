#pragma once
// What the film book's one-contract forms print of the contract on the
// book's list row: its shares, instalments and supplements, the payment
// control's payments (the recorded ones, then the paid cheques of every
// year), and a project card's ledger payments, guarantees and deposit.
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "contracts/film/film_book.h"

namespace kavon::contracts {

// The partnership percents by place, a later row of a place in place of
// an earlier one; none: no row of that place.
struct film_shares {
    std::optional<qint64> center, taraf, sayar, ostan;
};

struct film_instalment {
    qint64 amount = 0;
    QString name;
};

// A payment line of the payment control.
struct film_control_payment {
    QString date, check, babat;
    qint64 amount = 0;
};

// What every one-contract form reads of the contract itself.
struct film_contract_terms {
    film_shares shares;
    std::vector<film_instalment> instalments;    // by `aghsat`
    std::optional<std::array<qint64, 6>> supplements;   // the centre supplements; none: no row
    // The supplements 1 to 3 (0 without a row).
    qint64 first_supplements() const;
};
film_contract_terms read_film_terms(connection& current, short company, qint64 serial);

// The payment-control summary's own reads: the guarantee and licence
// marks and the payments, every one counted in the total, the first
// `payment_lines` printed.
struct film_payment_control {
    static constexpr int payment_lines = 15;
    bool has_guarantee = false;
    std::optional<bool> licensed;   // `moaf` 1; none: the contract row is gone
    std::vector<film_control_payment> payments;   // recorded by `radif`, then cheques by date
    qint64 total = 0;
};
// `every_year`: the years whose treasury cheques quoting the contract's
// trimmed number count (paid by cheque, kind 4, not void).
film_payment_control read_payment_control(connection& current, kit::report_years& every_year, short company,
                                          const film_book_row& row);

// A project card's ledger side over the years up to the current one: the
// party's payment lines by date, their gross, the guarantee documents
// (360 or 900/0011, "*" kept) and the deposit held in the current year.
struct film_card_ledger {
    std::vector<film_ledger_line> lines;
    qint64 gross = 0, guarantees = 0, deposit = 0;
};
film_card_ledger read_card_ledger(connection& current, kit::report_years& up_to_current, short company,
                                  const film_book_row& row);

// The paid share of `base` as the cards print it ("##.##"), "0" at a base
// of 0.
QString film_paid_percent(qint64 paid, qint64 base);

} // namespace kavon::contracts
