#include "viewers/frame/record_texts.h"

#include <QStringList>

namespace kavon::viewers {

QString person_title(const QVariant& family, const QVariant& name, const QVariant& title)
{
    QStringList parts;
    for (const QVariant& v : {family, name, title})
        if (!v.toString().trimmed().isEmpty())
            parts << v.toString().trimmed();
    return parts.join(u' ');
}

QString take_person_title(QVariantMap& row, const QString& prefix)
{
    QVariantList parts;
    for (const QString& p : person_parts)
        parts << row.take(prefix + p);
    return person_title(parts.at(0), parts.at(1), parts.at(2));
}

} // namespace kavon::viewers
