#pragma once
// Texts a viewer's records build from the columns they read.
#include <QString>
#include <QVariant>

namespace kavon::viewers {

// The display name of a person: family, name and title, trimmed, a blank
// between those not empty.
QString person_title(const QVariant& family, const QVariant& name, const QVariant& title);

} // namespace kavon::viewers
