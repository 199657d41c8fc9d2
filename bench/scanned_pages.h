#pragma once
// A page as a scanner gives it, for the benchmarks that page through
// scanned documents.
#include <QImage>
#include <QPainter>

namespace kavon::bench {

// An A4 page scanned at 100 dpi, a few lines of "text" on it; `n` varies
// the lines.
inline QImage scanned_page(int n)
{
    QImage page(827, 1169, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setPen(QPen(Qt::black, 3));
    for (int line = 0; line < 30; ++line)
        p.drawLine(80, 100 + line * 33, 740 - (line * 37 + n * 13) % 300, 100 + line * 33);
    return page;
}

} // namespace kavon::bench
