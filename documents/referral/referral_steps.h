#pragma once
// Small steps the referral service's files share.
#include <QString>

#include "database/store/register_store.h"

namespace kavon::documents {
struct document_kind;
}

namespace kavon::documents::referral_steps {

// The register of a kind's document rows as the service writes against
// them: key, kind and the numbering scope whose locks the kind's saves,
// deletes and moves hold (store::lock_numbering takes them first).
store::register_decl document_register(const document_kind& kind);

// A refusal inside a transaction: rolls the action back and becomes the
// outcome's message.
struct refused {
    QString message;
};

inline bool unanswered(const QString& pasokh) { return pasokh.trimmed().isEmpty(); }

// An empty text bound as '' (a null QString would be bound as NULL).
inline QString text(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }

// The Persian date of a server stamp ("yyyy/mm/dd  hh:mm:ss ").
inline QString date_of(const QString& stamp) { return stamp.left(10); }

} // namespace kavon::documents::referral_steps
