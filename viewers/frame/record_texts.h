#pragma once
// Texts a viewer's records build from the columns they read.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace kavon::viewers {

// The display name of a person: family, name and title, trimmed, a blank
// between those not empty.
QString person_title(const QVariant& family, const QVariant& name, const QVariant& title);

// The columns of a person's name, as a read takes them under a prefix.
inline const QStringList person_parts = {QStringLiteral("family"), QStringLiteral("name"), QStringLiteral("laghab")};

// The display name of the person whose name parts `row` holds under
// `prefix`, those parts taken out of the row.
QString take_person_title(QVariantMap& row, const QString& prefix);

} // namespace kavon::viewers
