#include "database/store/typed_value.h"

#include "database/db_error.h"
#include "database/schema.h"

namespace kavon::store {

bool holds_control_character(QStringView text, bool line_breaks)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (line_breaks && (u == u'\t' || u == u'\n' || u == u'\r'))
            continue;
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            return true;
    }
    return false;
}

text_fault fault_of(const column_def& column, QStringView text, bool line_breaks)
{
    if (!column.type.is_text())
        return text_fault::none;
    if (holds_control_character(text, line_breaks))
        return text_fault::control_character;
    if (column.type.width > 0 && text.size() > column.type.width)
        return text_fault::too_long;
    return text_fault::none;
}

void check_searched_text(const QString& table, const column_def& column, QStringView text)
{
    if (fault_of(column, text) != text_fault::none)
        throw db_error(refused_value_error, QStringLiteral("declared_query"), QStringLiteral("%1.%2").arg(table, column.name));
}

} // namespace kavon::store
