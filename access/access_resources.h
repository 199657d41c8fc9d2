#pragma once
#include <QString>

namespace kavon {
// Text of a compiled-in declaration of the access library (rights/...).
QString read_access_resource(const QString& name);
}
