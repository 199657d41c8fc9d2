#include "parties/code_keys.h"

namespace kavon::parties {

QString code_before_key(const QString& text, int width)
{
    bool number = false;
    const qint64 value = text.trimmed().toLongLong(&number);
    if (number && QString::number(value).size() == width)
        return QString();
    return text;
}

} // namespace kavon::parties
