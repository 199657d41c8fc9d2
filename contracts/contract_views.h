#pragma once
#include <QStringList>
#include <vector>

namespace kavon {
class connection;
}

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

// The kind of the company's person `person` (`no_person`: "1" natural, "2"
// legal), trimmed; empty when there is no such person.
QString party_kind(connection& conn, short company, const QString& person);

} // namespace kavon::contracts
