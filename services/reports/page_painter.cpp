/*
 * Draws the items of a rendered page, placed in twips, with a QPainter, and can render one page
 * into an image. paint applies the page's shrink and hands over to paint_items, which takes the
 * items in order and tracks the pen, font and direction it has set. Single-line texts go through
 * draw_text and shape, which keeps their glyph runs in shaped_ for later pages; wrapped texts are
 * left to QPainter. Standard cell borders gather in border_lines_ and are drawn after the last
 * item. A page_painter refers to its page_resources, which must outlive it.
 */
#include "services/reports/page_painter.h"

#include "services/reports/code39.h"
#include "services/reports/font_policy.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <tuple>
#include <cmath>

namespace kavon {

namespace {

int align_flags(quint8 align)
{
    // Used together with Qt::AlignAbsolute, so left and right mean the paper's sides even when the
    // painter's direction is right to left.
    switch (static_cast<text_align>(align)) {
    case text_align::right: return Qt::AlignRight;
    case text_align::center: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

void add_borders(std::vector<QLine>& out, const QRect& r, int sides)
{
    // QRect::right() is left + width - 1, so the far edges are computed from the width. A cell at
    // 0 and 100 wide then ends at 100, just where its neighbour starts, and an edge shared by
    // cells of one height comes out as two equal lines.
    const int x1 = r.left(), y1 = r.top(), x2 = r.left() + r.width(), y2 = r.top() + r.height();
    if (sides & border_top) out.emplace_back(x1, y1, x2, y1);
    if (sides & border_bottom) out.emplace_back(x1, y2, x2, y2);
    if (sides & border_left) out.emplace_back(x1, y1, x1, y2);
    if (sides & border_right) out.emplace_back(x2, y1, x2, y2);
}

// Cells side by side share their edges: each edge is drawn once, all edges
// of one pen in one call.
void draw_border_lines(QPainter& p, std::vector<QLine>& lines)
{
    if (lines.empty())
        return;
    // std::unique drops equal lines only when they are adjacent, hence the sort. The caller sets
    // the pen beforehand, and the list is left empty for its next use.
    std::sort(lines.begin(), lines.end(), [](const QLine& a, const QLine& b) {
        return std::tie(a.p1().ry(), a.p1().rx(), a.p2().ry(), a.p2().rx())
               < std::tie(b.p1().ry(), b.p1().rx(), b.p2().ry(), b.p2().rx());
    });
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    p.drawLines(lines.data(), static_cast<int>(lines.size()));
    lines.clear();
}

constexpr int max_shaped = 20000;

// Numbers, amounts, dates and times ("1,234", "1403/05/01", "10:20"): one
// left-to-right run of simple glyphs in any paragraph direction, which
// needs no shaping.
bool is_plain_number(const QString& text)
{
    // A separator must follow a digit and the text must end in one, so "12:", ",5" and "1//2" are
    // refused, as are an empty text and a minus sign.
    bool digit_before = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9') {
            digit_before = true;
        } else if (u == ',' || u == '.' || u == '/' || u == ':') {
            if (!digit_before)
                return false;
            digit_before = false;
        } else {
            return false;
        }
    }
    return digit_before;
}

void draw_barcode(QPainter& p, const page_item& it)
{
    // An empty value draws no bars, not the start and stop characters
    // alone (a label sheet's empty slot that wants those says "**").
    if (it.text.trimmed().isEmpty())
        return;
    const std::vector<int> elements = code39_elements(it.text);
    if (elements.empty())
        return;
    int modules = 0;
    for (int e : elements)
        modules += e;
    // The widths alternate bar, gap, bar and are stretched to fill the rectangle: widths 1, 2, 1
    // over 400 twips give a module of 100, with bars at 0 to 100 and 300 to 400.
    const double module = static_cast<double>(it.rect.width()) / modules;
    double x = it.rect.left();
    bool bar = true;
    for (int e : elements) {
        const double w = e * module;
        if (bar)
            p.fillRect(QRectF(x, it.rect.top(), w, it.rect.height()), QColor::fromRgba(it.fore));
        x += w;
        bar = !bar;
    }
}

} // namespace

bool text_runs_rtl(const QString& text, bool cell_rtl)
{
    if (!cell_rtl) {
        // A left-to-right cell still runs a Persian text without Latin
        // letters right to left: "تاريخ:" keeps its colon after the word,
        // on its left.
        bool persian = false;
        for (const QChar c : text)
            if (c.direction() == QChar::DirL)
                return false;
            else if (c.direction() == QChar::DirR || c.direction() == QChar::DirAL)
                persian = true;
        return persian;
    }
    bool left_to_right = false;
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            // One such character settles it wherever it stands, so Latin text with a Persian word
            // in it runs right to left in this cell.
            return true;
        case QChar::DirL:
        case QChar::DirEN:
            left_to_right = true;
            break;
        default:
            break;
        }
    }
    return !left_to_right;
}

page_painter::page_painter(const page_resources& resources) : resources_(resources)
{
    // fonts_ keeps the order of resources.fonts, since an item's font is an index into both.
    fonts_.reserve(resources.fonts.size());
    for (const auto& f : resources.fonts)
        fonts_.push_back(report_font(f));
}

void page_painter::paint(QPainter& p, const rendered_page& page)
{
    // A shrunk page is drawn through a painter scaled about the origin of
    // its shrink; a page that is not draws on the caller's painter as it is.
    if (page.shrunk()) {
        p.save();
        const QPointF origin(page.shrink_origin);
        // Together these map a point to origin + (point - origin) * shrink, as on_paper does: with
        // the origin at 1000 and a shrink of 0.5, 3000 lands on 2000.
        p.translate(origin);
        p.scale(page.shrink, page.shrink);
        p.translate(-origin);
        paint_items(p, page);
        p.restore();
        return;
    }
    paint_items(p, page);
}

void page_painter::paint_items(QPainter& p, const rendered_page& page)
{
    // These mirror the state set on the painter; a change to one without the other would leave
    // later items with a wrong font, pen or direction.
    int current_font = -1;
    QRgb current_pen = 0;
    int current_width = -1;
    bool current_rtl = true;
    p.setLayoutDirection(Qt::RightToLeft);
    auto set_pen = [&](QRgb colour, int width) {
        if (colour != current_pen || width != current_width) {
            QPen pen(QColor::fromRgba(colour));
            // A width of 0 would make a cosmetic pen, one device pixel at any scale, so it is
            // raised to 1 twip.
            pen.setWidth(std::max(1, width));
            pen.setCapStyle(Qt::SquareCap);
            p.setPen(pen);
            current_pen = colour;
            current_width = width;
        }
    };
    p.setBrush(Qt::NoBrush);
    for (const auto& it : page.items) {
        if (qAlpha(it.back) != 0 && it.type != page_item::kind::line)
            p.fillRect(it.rect, QColor::fromRgba(it.back));
        switch (it.type) {
        case page_item::kind::text: {
            if (!it.text.isEmpty()) {
                if (it.wrap) {
                    if (it.font != current_font && it.font < fonts_.size()) {
                        p.setFont(fonts_[it.font]);
                        current_font = it.font;
                    }
                    const bool rtl = text_runs_rtl(it.text, it.rtl);
                    if (rtl != current_rtl) {
                        p.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
                        current_rtl = rtl;
                    }
                    // The pen's width does not affect text; passing the current one spares a pen
                    // change when the colour stays the same.
                    set_pen(it.fore, std::max(1, current_width));
                    const QRect inner = it.rect.adjusted(text_padding, 0, -text_padding, 0);
                    if (it.wrap == page_item::word_or_anywhere) {
                        QTextOption option(Qt::Alignment(align_flags(it.align)) | Qt::AlignAbsolute | Qt::AlignTop);
                        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                        option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
                        p.drawText(QRectF(inner), it.text, option);
                    } else {
                        p.drawText(inner, align_flags(it.align) | Qt::AlignAbsolute | Qt::TextWordWrap | Qt::AlignTop,
                                   it.text);
                    }
                } else {
                    set_pen(it.fore, std::max(1, current_width));
                    draw_text(p, it);
                }
            }
            if (it.border) {
                // Black borders of width 15 wait until the items are drawn, so that a later cell's
                // background cannot cover a shared edge. Others are drawn at once, in black
                // whatever the text's colour.
                if (it.line_width == 15 && it.fore == 0xff000000)
                    add_borders(border_lines_, it.rect, it.border);
                else {
                    std::vector<QLine> own;
                    add_borders(own, it.rect, it.border);
                    set_pen(0xff000000, it.line_width);
                    draw_border_lines(p, own);
                }
            }
            break;
        }
        case page_item::kind::line:
            set_pen(it.fore, it.line_width);
            p.drawLine(it.rect.left(), it.rect.top(), it.rect.left() + it.rect.width(),
                       it.rect.top() + it.rect.height());
            break;
        case page_item::kind::box: {
            std::vector<QLine> own;
            // A box that names no side gets all four.
            add_borders(own, it.rect, it.border ? int(it.border) : int(border_all));
            set_pen(it.fore, it.line_width);
            draw_border_lines(p, own);
            break;
        }
        case page_item::kind::image:
            if (it.image >= 0 && it.image < static_cast<int>(resources_.images.size())) {
                const QImage& img = resources_.images[it.image];
                // The picture keeps its proportions and is centred: 200 x 100 in a 1000 x 1000
                // cell becomes 1000 x 500, starting 250 below the top.
                QSize s = img.size().scaled(it.rect.size(), Qt::KeepAspectRatio);
                const QRect target(it.rect.left() + (it.rect.width() - s.width()) / 2,
                                   it.rect.top() + (it.rect.height() - s.height()) / 2, s.width(), s.height());
                p.drawImage(target, img);
            }
            break;
        case page_item::kind::barcode:
            draw_barcode(p, it);
            break;
        }
    }
    // This is the pen the waiting borders were chosen for; drawing them also empties the list for
    // the next page.
    set_pen(0xff000000, 15);
    draw_border_lines(p, border_lines_);
}

const page_painter::shaped_text& page_painter::shape(int font, const QString& text, bool rtl)
{
    // The result is a reference into shaped_, good until the next call, which may clear or grow
    // the hash. The font must be a valid index into fonts_, which draw_text checks. The letter
    // after the font number keeps keys apart: font 3, right to left, text "12" gives "3r12".
    QString key;
    key.reserve(text.size() + 8);
    key += QString::number(font);
    key += rtl ? QLatin1Char('r') : QLatin1Char('l');
    key += text;
    auto it = shaped_.constFind(key);
    if (it != shaped_.constEnd())
        return *it;
    // At the limit the whole cache is dropped, before the insert, so the new entry stays.
    if (shaped_.size() >= max_shaped)
        shaped_.clear();
    if (raw_fonts_.size() != fonts_.size())
        raw_fonts_.resize(fonts_.size());
    if (is_plain_number(text)) {
        QRawFont& raw = raw_fonts_[font];
        if (!raw.isValid())
            raw = QRawFont::fromFont(fonts_[font]);
        const QList<quint32> glyphs = raw.glyphIndexesForString(text);
        // Glyph 0 stands for a character the font lacks; such a text goes on to QTextLayout, which
        // can fall back on other fonts.
        if (raw.isValid() && !glyphs.contains(0u)) {
            const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
            QList<QPointF> positions;
            positions.reserve(glyphs.size());
            qreal x = 0;
            for (const auto& a : advances) {
                positions.append(QPointF(x, raw.ascent()));
                x += a.x();
            }
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            shaped_text s;
            s.width = x;
            s.height = raw.ascent() + raw.descent();
            s.runs.append(run);
            return *shaped_.insert(key, std::move(s));
        }
    }
    QTextLayout layout(text, fonts_[font]);
    QTextOption option;
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e7);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    shaped_text s;
    s.width = line.naturalTextWidth();
    s.height = line.height();
    s.runs = layout.glyphRuns();
    // The line was laid out in a very wide box: bring the glyphs of a
    // right-to-left line back to start at 0.
    const qreal shift = line.naturalTextRect().left();
    if (shift != 0)
        for (auto& run : s.runs) {
            QList<QPointF> pos = run.positions();
            for (auto& p : pos)
                p.rx() -= shift;
            run.setPositions(pos);
        }
    return *shaped_.insert(key, std::move(s));
}

void page_painter::draw_text(QPainter& p, const page_item& it)
{
    if (it.font >= fonts_.size())
        return;
    const bool rtl = text_runs_rtl(it.text, it.rtl);
    const shaped_text& s = shape(it.font, it.text, rtl);
    const QRect inner = it.rect.adjusted(text_padding, 0, -text_padding, 0);
    qreal x = inner.left();
    if (it.align == static_cast<quint8>(text_align::right))
        x = inner.left() + inner.width() - s.width;
    else if (it.align == static_cast<quint8>(text_align::center))
        x = inner.left() + (inner.width() - s.width) / 2;
    // Centred in the cell's height, unlike wrapped text, which starts at the top.
    const qreal y = it.rect.top() + (it.rect.height() - s.height) / 2;
    const bool clip = s.width > inner.width() + 1 || s.height > it.rect.height() + 1;
    if (clip) {
        p.save();
        p.setClipRect(it.rect, Qt::IntersectClip);
        // Text wider than its cell keeps its start in view.
        if (rtl && it.align != static_cast<quint8>(text_align::center))
            x = std::min(x, inner.left() + inner.width() - s.width);
        else if (it.align != static_cast<quint8>(text_align::center))
            x = std::max(x, static_cast<qreal>(inner.left()));
    }
    for (const auto& run : s.runs)
        p.drawGlyphRun(QPointF(x, y), run);
    if (clip)
        p.restore();
}

QImage render_page_image(const page_source& source, int index, int dpi, QImage::Format format)
{
    const QSize size = source.page_size(index);
    const double scale = static_cast<double>(dpi) / twips_per_inch;
    // At 96 dpi a page 12240 twips wide becomes 816 pixels. At least 1 pixel is kept each way,
    // since an image with a side of 0 is null and cannot be painted on.
    QImage img(std::max(1, static_cast<int>(std::lround(size.width() * scale))),
               std::max(1, static_cast<int>(std::lround(size.height() * scale))), format);
    // Dots per metre, with 0.0254 m to the inch: 96 dpi gives 3780.
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    // A new QImage holds undefined pixels, so the paper is filled before anything is drawn.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.scale(scale, scale);
    page_painter painter(source.resources());
    painter.paint(p, source.page(index));
    p.end();
    return img;
}

} // namespace kavon
