#pragma once
#include <QString>

namespace kavon {

// The text of a compiled-in declaration file of the year database (`name`
// in :/kavon/schema: the tables, the conversions); `missing` is the error
// thrown when it is not there.
QString year_declaration_text(const QString& name, const char* missing);

} // namespace kavon
