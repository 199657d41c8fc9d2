/*
 * Splits a text into lines and hands the tab-separated fields of each data line to a callback, in
 * order.
 */
#include "database/data_lines.h"

namespace kavon {

void for_each_data_line(const QString& text,
                        const std::function<void(int line_number, const QStringList& fields)>& visit)
{
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        // Skipped lines are counted too.
        visit(i + 1, line.split(u'\t'));
    }
}

} // namespace kavon
