/*
 * Joins a person's name columns into one display text.
 */
#include "viewers/frame/record_texts.h"

#include <QStringList>

namespace kavon::viewers {

QString person_title(const QVariant& family, const QVariant& name, const QVariant& title)
{
    QStringList parts;
    // A null column reads as empty text and is dropped, so no double blank arises.
    for (const QVariant* v : {&family, &name, &title})
        if (QString part = v->toString().trimmed(); !part.isEmpty())
            parts << std::move(part);
    return parts.join(u' ');
}

} // namespace kavon::viewers
