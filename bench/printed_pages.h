#pragma once
#include <QByteArray>
#include <QFile>
#include <QStringList>

#include "services/reports/page_items.h"

namespace kavon::bench {

// Whether page `index` of a printed document draws one of `texts` (a value
// of a row it was given) in one of its texts (a field may join several):
// a print checked against what it was fed, not only for being there.
inline bool page_shows_one_of(const page_source& doc, int index, const QStringList& texts)
{
    if (index < 0 || index >= doc.page_count())
        return false;
    for (const page_item& item : doc.page(index).items)
        if (item.type == page_item::kind::text) {
            const QString drawn = item.text.trimmed();
            for (const QString& t : texts)
                if (!t.trimmed().isEmpty() && drawn.contains(t.trimmed()))
                    return true;
        }
    return false;
}

// The pages a PDF file written by the program holds (its page objects), 0
// for a file that cannot be read.
inline int pdf_pages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    const QByteArray page("/Type /Page");
    int pages = 0;
    for (qsizetype at = bytes.indexOf(page); at >= 0; at = bytes.indexOf(page, at + page.size()))
        if (at + page.size() >= bytes.size() || bytes.at(at + page.size()) != 's')
            ++pages;
    return pages;
}

} // namespace kavon::bench
