#include "viewers/frame/record_texts.h"

#include <QStringList>

namespace kavon::viewers {

QString person_title(const QVariant& family, const QVariant& name, const QVariant& title)
{
    return person_title(family.toString(), name.toString(), title.toString());
}

QString person_title(const QString& family, const QString& name, const QString& title)
{
    QStringList parts;
    for (const QString& part : {family, name, title})
        if (const QString t = part.trimmed(); !t.isEmpty())
            parts << t;
    return parts.join(u' ');
}

} // namespace kavon::viewers
