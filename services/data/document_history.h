#pragma once
#include <QString>
#include <QtGlobal>

namespace kavon {

class connection;
struct login_state;
namespace store {
struct login;
}

// The history table that keeps the saves of a document kind; the empty text
// for a kind without a history.
QString document_history_table(int kind);

// Action words the screens write.
namespace history_action {
inline const QString insert = QStringLiteral("درج");
inline const QString save = QStringLiteral("ثبت");
inline const QString finalise = QStringLiteral("قطعي");
inline const QString unfinalise = QStringLiteral("غير قطعي");
inline const QString post = QStringLiteral("انتقال");
} // namespace history_action

// Appends to the kind's history one row for `document_number`: the acting
// user, the trimmed action word and the server's date-and-time stamp. With
// document number 0 it appends one row per document of the company instead,
// for kinds 1 (every ledger voucher), 6 and 7 (unfinalised stock receipts and
// issues). A kind without a history writes nothing.
//
// Runs inside the caller's transaction when one is open, so the history row
// is committed or rolled back with the save it records. A failure (an action
// word too long for its column) throws db_error and marks that transaction
// for rollback.
void log_document_action(connection& conn, const login_state& state, qint64 document_number, int kind,
                         const QString& action_word);
// The same for a store's login: its connection, company and acting user.
void log_document_action(const store::login& who, qint64 document_number, int kind, const QString& action_word);

// The history of a document whose number changed follows it; a deleted
// document's history goes with it. Both join the caller's transaction.
void move_document_history(connection& conn, short company, int kind, qint64 from, qint64 to);
void remove_document_history(connection& conn, short company, int kind, qint64 document_number);

} // namespace kavon
