#pragma once
// The treasury program's documents as its viewers read them: a document
// of one kind with its lines, the state history of one of its cheques.
#include <QString>
#include <vector>

#include "viewers/frame/viewer_descriptor.h"

namespace kavon {
class connection;
}

namespace kavon::viewers::treasury {

// The kinds of `nagad_sanad` (`no_sanad`).
inline constexpr int cash_receipt_kind = 1;
inline constexpr int cash_payment_kind = 2;
inline constexpr int cheque_received_kind = 3;
inline constexpr int cheque_paid_kind = 4;

// The document of kind `no_sanad` and `serial` in `company`, its lines by
// `radif` and its header the first line. Asked for 0, or for a serial the
// kind has not, the company's newest document of the kind is read
// instead (its key then says which); none of the kind: not found.
viewer_document treasury_document(connection& conn, short company, int no_sanad, qint64 serial);

// An account of `nagad_bank` as its number, branch and bank, trimmed and
// joined by commas (`delivery`: bank, branch and number); empty when the
// company has no such account.
QString account_text(connection& conn, short company, qint64 account, bool delivery = false);

// The cash box or account a document paid from or received into, as its
// bank, branch and number, trimmed, those it has joined by commas (a cash
// box: its name alone); empty when the company has no such account.
QString account_name(connection& conn, short company, qint64 account);

// A cheque's state history: the rows of `nagad_sanad_situation` of the
// document `serial` for cheque number `cheque` (none for an empty number),
// by `radif`, each with its account text as `account`.
std::vector<kit::field_row> cheque_history(connection& conn, short company, qint64 serial, const QString& cheque);

// A document's invoice links (`nagad_sanad_factor`), in the order the
// database gives them: the invoice numbers and cheque number trimmed, the
// amount, the previous-year and return marks and the hand-over side.
std::vector<kit::field_row> invoice_links(connection& conn, short company, int no_sanad, qint64 serial);

} // namespace kavon::viewers::treasury
