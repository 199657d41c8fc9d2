#pragma once
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QLine>
#include <QRawFont>
#include <vector>

#include "services/reports/page_items.h"

class QPainter;

namespace kavon {

// Draws rendered pages on any painter whose coordinates are twips of the
// paper (the caller scales the painter to its device); a shrunk page's
// items are mapped onto the paper here. Keeps the fonts it made.
class page_painter {
public:
    explicit page_painter(const page_resources& resources);
    void paint(QPainter& painter, const rendered_page& page);

private:
    // A single-line text shaped once: report pages repeat their captions,
    // header lines, dates and names page after page.
    struct shaped_text {
        QList<QGlyphRun> runs;
        qreal width = 0;
        qreal height = 0;
    };
    void paint_items(QPainter& painter, const rendered_page& page);
    const shaped_text& shape(int font, const QString& text, bool rtl);
    void draw_text(QPainter& painter, const page_item& item);

    const page_resources& resources_;
    std::vector<QFont> fonts_;
    std::vector<QRawFont> raw_fonts_;
    QHash<QString, shaped_text> shaped_;   // key: font, direction, text
    std::vector<QLine> border_lines_;
};

// One page as an image at `dpi`, white paper.
QImage render_page_image(const page_source& source, int index, int dpi,
                         QImage::Format format = QImage::Format_RGB32);

} // namespace kavon
