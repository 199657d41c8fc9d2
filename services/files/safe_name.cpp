/*
 * Builds a file-name component by replacing unsuitable characters one for one with '_', then
 * shortens the result to a byte limit.
 */
#include "services/files/safe_name.h"

namespace kavon {

QString safe_file_name_component(const QString& text, int max_bytes)
{
    const QString trimmed = text.trimmed();
    QString out;
    out.reserve(trimmed.size());
    for (const QChar c : trimmed) {
        const char16_t u = c.unicode();
        QChar next = c;
        // "../a" becomes "_._a": the first dot opens the name, the second follows '_' and may
        // stay, and the slash is replaced.
        if (u == '/' || u == '\\' || u < 0x20 || u == 0x7f)
            next = QLatin1Char('_');
        else if ((u == '-' || u == '.') && out.isEmpty())
            next = QLatin1Char('_');   // no option-like or hidden/relative names
        else if (u == '.' && out.endsWith(QLatin1Char('.')))
            next = QLatin1Char('_');   // never two dots in a row
        out.append(next);
    }
    if (out.isEmpty())
        return QStringLiteral("_");

    // The limit is in UTF-8 bytes, not characters: with max_bytes 5, three two-byte letters are
    // cut to two.
    if (out.toUtf8().size() > max_bytes) {
        int bytes = 0;
        int keep = 0;
        while (keep < out.size()) {
            // A surrogate pair is kept or dropped as one, since half a pair has no valid UTF-8
            // form.
            const int step = (out.at(keep).isHighSurrogate() && keep + 1 < out.size()) ? 2 : 1;
            const int size = out.mid(keep, step).toUtf8().size();
            if (bytes + size > max_bytes)
                break;
            bytes += size;
            keep += step;
        }
        out.truncate(keep);
        if (out.isEmpty())
            return QStringLiteral("_");
    }
    return out;
}

} // namespace kavon
