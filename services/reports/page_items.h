#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QRgb>
#include <QString>
#include <vector>

#include "services/reports/report_layout.h"

namespace kavon {

// Twips the painter leaves between a text cell's edge and its text.
inline constexpr int text_padding = 30;

// One thing drawn on a page, in twips from the paper's top left corner.
// A rendered page is a list of these; painters, the HTML and text exports
// and saved report documents all work from it.
struct page_item {
    enum class kind : quint8 { text, line, box, image, barcode };
    // How a text runs onto more lines: not at all, at its words, or at its
    // words and, for a word longer than the line, anywhere in it.
    enum wrapping : quint8 { no_wrap = 0, word_wrap = 1, word_or_anywhere = 2 };
    kind type = kind::text;
    quint8 align = 0;        // text_align
    quint8 border = 0;       // border_side bits (text and box)
    quint8 wrap = 0;         // page_item::wrapping
    bool rtl = true;
    quint16 font = 0;        // index into page_resources::fonts
    qint32 image = -1;       // index into page_resources::images
    qint32 line_width = 15;  // twips
    QRgb fore = 0xff000000;
    QRgb back = 0;           // alpha 0: no background
    QRect rect;              // line: from top-left to bottom-right corner
    QString text;            // text; barcode: the encoded text
    // Band instance the item belongs to on its page (rows of the text export).
    qint32 band = 0;
};

// What a page read from a file may ask for: no side of the paper beyond
// max_page_twips (the largest paper named, 34 x 44 in, fits), no item
// coordinate beyond max_item_twips either way (far from the integer limits
// the painter computes near).
constexpr int max_page_twips = 64'000;
constexpr int max_item_twips = 100'000'000;
bool page_size_usable(int width, int height);
bool page_item_usable(const page_item& item);

// The direction a text runs in its cell. A text with no right-to-left
// letter but some left-to-right one or a digit (item codes such as
// "12_3_0001", Latin names, numbers, dates) keeps its left-to-right order in
// a right-to-left cell; otherwise (Persian text, or marks alone) the cell's
// direction holds.
bool text_runs_rtl(const QString& text, bool cell_rtl);

struct page_resources {
    std::vector<font_choice> fonts;
    std::vector<QImage> images;
};

struct rendered_page {
    int width = 0;    // twips
    int height = 0;
    // A page laid out wider than its paper's printable width is drawn
    // shrunk: every item (texts, lines and pictures alike) is drawn
    // `shrink` times its size, its place taken from `shrink_origin` (the
    // printable area's top left corner), so that the whole width stands
    // between the margins. 1 draws the items as they are.
    double shrink = 1;
    QPoint shrink_origin;
    std::vector<page_item> items;

    bool shrunk() const { return shrink != 1; }
    // Where an item's rectangle lies on the paper, in twips.
    QRectF on_paper(const QRectF& r) const
    {
        if (!shrunk())
            return r;
        const QPointF o(shrink_origin);
        return QRectF(o + (r.topLeft() - o) * shrink, r.size() * shrink);
    }
};

// A page's shrink as a file may ask for: none, or a factor from
// min_page_shrink to below 1 about a point on the paper.
constexpr double min_page_shrink = 0.001;
bool page_shrink_usable(const rendered_page& page);

// Pages to show, print, export or save, produced one at a time.
class page_source {
public:
    virtual ~page_source() = default;
    virtual int page_count() const = 0;
    virtual rendered_page page(int index) const = 0;
    virtual const page_resources& resources() const = 0;
    // Paper size of page `index` in twips (as it lies).
    virtual QSize page_size(int index) const = 0;
};

} // namespace kavon
