#pragma once
#include <QString>
#include <optional>
#include <QVariant>
#include <utility>
#include <vector>

#include "database/store/register_store.h"
#include "database/store/store_texts.h"
#include "documents/kinds/document_kinds.h"

namespace kavon {
class connection;
}

namespace kavon::documents {

// Why a numbering write was refused; callers decide by it, never by the text.
enum class numbering_refusal {
    none,             // done
    changed,          // the document changed or was deleted since it was loaded
    quoted,           // another module quotes a number that would go or move
    missing,          // a move's end is no document of the kind
    final_document,   // a move's end is final
};

struct numbering_outcome {
    bool done = false;
    numbering_refusal why = numbering_refusal::none;
    QString refusal;   // the message shown when not done
};

// Refusal texts of the numbering.
namespace numbering_texts {
// The document was changed or deleted by another station since it was loaded.
inline const QString& changed = store::texts::changed_meanwhile;
// Quoted by another module: " سند شماره " + number + " در " + label + " شماره " + key + tail.
inline const QString quoted_head = QStringLiteral(" سند شماره ");
inline const QString quoted_in = QStringLiteral(" در ");
inline const QString quoted_key = QStringLiteral(" شماره ");
inline const QString quoted_delete_tail = QStringLiteral(" ثبت شده است .... حذف امكان پذير نيست ");
inline const QString quoted_move_tail = QStringLiteral(" ثبت شده است .... جابجايي امكان پذير نيست ");
// A move's end that is no document of the kind: " شماره رديف " + " 12" + tail.
inline const QString missing_head = QStringLiteral(" شماره رديف ");
inline const QString missing_tail = QStringLiteral(" وجود ندارد ");
// A move's end that is final: " رديف" + " 12" + tail.
inline const QString final_head = QStringLiteral(" رديف");
inline const QString final_tail = QStringLiteral(" قطعي شده ميباشد .... جابجايي در بين اسناد قطعي امكان پذير نيست ");
// The refusals naming a number (written after one blank) or a text.
QString missing(const QString& number);
QString final_document(qint64 number);
} // namespace numbering_texts

// Numbering and renumbering of documents over the kind registry: every row
// that hangs on a document number moves with it. Each call runs inside the
// caller's transaction when one is open, else in its own.
class document_numbering {
public:
    explicit document_numbering(connection& conn, const document_kinds& kinds = document_kinds::registry());

    // The number a new document of `kind` gets: the largest of the company's
    // documents of the kind plus one, or `first` itself while the kind has
    // none. Taken under the scope's lock; must run inside the saving
    // transaction.
    qint64 next_number(const document_kind& kind, short company, qint64 first = 1);
    // The same for kinds that share one sequence of numbers: the largest
    // among the company's documents of every kind plus one, or `first` while
    // none of them has a document. Takes each kind's lock in the order given,
    // so callers list the kinds in one order.
    qint64 next_shared_number(const std::vector<const document_kind*>& kinds, short company, qint64 first = 1);
    // Takes the lock a new number of the kind takes (a save that checks the
    // kind's numbers before writing holds it); inside a transaction.
    void lock_scope(const document_kind& kind, short company);

    // Deletes document `number` with every row hanging on it and lowers the
    // later documents of the kind and their rows by one. `loaded` holds the
    // document's columns as the screen loaded them: a document changed or
    // deleted meanwhile is refused. Refused too, naming the quoting row, when
    // another module quotes this number or a later one of the kind.
    numbering_outcome delete_document(const document_kind& kind, short company, qint64 number,
                                      const std::vector<std::pair<QString, QVariant>>& loaded);

    // Moves document `from` to position `to`: the documents between move by
    // one toward `from` and `from` takes `to`, each with every row hanging
    // on it; nothing else is touched. Refused, nothing changed, when `from`
    // or `to` is no document of the kind or is final (the kind's final
    // column holds 1), checked in that order, and when another module
    // quotes a number that would move.
    numbering_outcome move_document(const document_kind& kind, short company, qint64 from, qint64 to);

    // The first row of another module that quotes a number of the kind in
    // [low, high] (the places of the kind's usage domain, in their order),
    // as the refusal names it; empty when none.
    QString quoting_row(const document_kind& kind, short company, qint64 low, qint64 high, const QString& tail);

private:
    connection& conn_;
    const document_kinds& kinds_;
};

// The numbering scope of `kind` as a register declares it
// (`register_decl::numbering_scopes`; the register adds the company): the
// lock lock_scope and a new number of the kind take.
store::scope_lock scope_lock_of(const document_kind& kind);

// The delete step (`record_hooks::erase`) of a register of a kind's
// documents: delete_document of the stored document, its identity columns
// as loaded; a document changed meanwhile is vanished, a refusal refused.
std::optional<store::save_outcome> erase_document(store::register_store& rs, const document_kind& kind,
                                                  const store::declared_row& stored);

} // namespace kavon::documents
