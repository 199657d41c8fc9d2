#pragma once
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace kavon {
class connection;
namespace routines {
class record_set;
}
} // namespace kavon

namespace kavon::contracts {

// The read-only views of a shown contract, each row as its cells are shown.

// The save history: user, action and time, in the order of the time.
QStringList history_captions();
std::vector<QStringList> history_rows(connection& conn, short company, qint64 serial);

// The referral lines: sender, time sent, recipient, answer, time answered,
// who answered, and the two ticks "تاييد" and "عدم تاييد" ("1" ticked, ""
// clear): both clear while the answer is blank; else the approval's, or
// the refusal's when the line is not approved.
QStringList referral_captions();
std::vector<QStringList> referral_rows(connection& conn, short company, qint64 serial);

// The guarantees of a contract: the final, not void treasury rows of kinds
// 7 and 8 quoting its number, with the totals received and paid.
struct contract_guarantees {
    std::vector<QStringList> rows;
    qint64 received = 0;
    qint64 paid = 0;
};
QStringList guarantee_captions();
contract_guarantees guarantees(connection& conn, short company, const QString& number);

// The progress statements quoting the contract (final, not void), each
// once, and the lines (variables) of one statement in their order.
QStringList statement_captions();
std::vector<QStringList> statement_rows(connection& conn, short company, const QString& number);
QStringList statement_line_captions();
std::vector<QStringList> statement_lines(connection& conn, short company, qint64 statement);

// The previews of the search result's current contract: its goods lines
// (item code, item name, quantity, unit price, amount, description; lines
// whose item the company has not are left out) and its schedule (date,
// amount), as stored. Amounts show thousands separated and nothing for 0,
// a quantity up to two decimals.
QStringList goods_preview_captions();
std::vector<QStringList> goods_preview(connection& conn, short company, qint64 serial);
QStringList schedule_preview_captions();
std::vector<QStringList> schedule_preview(connection& conn, short company, qint64 serial);

// The cells of a page of the contract list as they are shown: the party's
// code (`person`) as its name (family, name and title joined by blanks,
// empty for a code no person of the company has), the amount (`money`)
// as "###,###", texts trimmed; every other column as read.
std::vector<QVariantList> contract_list_cells(connection& conn, short company, const routines::record_set& page);

// The kind of the company's person `person` (`no_person`: "1" natural, "2"
// legal), trimmed; empty when there is no such person.
QString party_kind(connection& conn, short company, const QString& person);

} // namespace kavon::contracts
