#include "services/reports/report_document.h"

#include "services/reports/font_policy.h"
#include "services/reports/number_format.h"
#include "services/reports/report_layout.h"
#include "services/reports/report_rows.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <cmath>
#include <optional>

namespace kavon {

namespace {

// A sum kept exactly while every value is whole.
struct total {
    qint64 whole = 0;
    double real = 0;
    bool is_real = false;

    void add(const QVariant& v)
    {
        if (!v.isValid() || v.isNull())
            return;
        const int type = v.typeId();
        if (type == QMetaType::Double || type == QMetaType::Float) {
            add_real(v.toDouble());
            return;
        }
        bool ok = false;
        const qint64 i = v.toLongLong(&ok);
        if (ok) {
            if (is_real)
                real += static_cast<double>(i);
            else
                whole += i;
            return;
        }
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            add_real(d);
    }
    void add_real(double d)
    {
        if (!is_real) {
            real = static_cast<double>(whole);
            is_real = true;
        }
        real += d;
    }
    QVariant value() const { return is_real ? QVariant(real) : QVariant(whole); }
};

struct prepared_control {
    const report_control* control = nullptr;
    int column = -1;
    int font = 0;
    int image = -1;
    int acc = -1;
    int format_column = -1;   // the row's own format
    // A fitting field's smaller fonts, largest first, down to the least a
    // figure is ever printed at.
    std::vector<int> smaller_fonts;
    // A fitting field that wraps: its text stands on one line at its own
    // size where it can, else runs onto more lines at that size.
    bool wraps_when_long = false;
};

struct prepared_band {
    const report_band* band = nullptr;
    int height = 0;
    bool grows = false;
    // Its cells grow with a long text: every text reaching the band's foot
    // is drawn to the grown foot, so the row's borders stay one row.
    bool cells_grow = false;
    std::vector<prepared_control> controls;
};

struct accumulator {
    int column = -1;
    summary_kind kind = summary_kind::none;
    int level = -1;   // group level for group sums
};

enum class event_kind { report_header, group_header, detail, group_footer, report_footer };

struct event {
    event_kind kind = event_kind::detail;
    const prepared_band* band = nullptr;
    int row = -1;
    int level = -1;
};

// Where the walk over the band instances stands.
struct position {
    enum stage_t : quint8 { start, row_begin, footers, headers, detail, final_footers, report_footer, done };
    stage_t stage = start;
    int row = 0;
    int level = 0;
    int break_level = 0;
};

struct walk_state {
    position pos;
    int page = 0;                  // pages begun so far
    std::vector<total> acc;        // one per accumulator
};

} // namespace

struct report_document::impl {
    report_layout layout;
    std::shared_ptr<const report_rows> rows;
    page_geometry geometry;
    // The printable area as the bands fill it: the paper's, or, for a
    // layout wider than it, the paper's grown by as much as the page is
    // shrunk when drawn (`shrink`), so that a shrunk page is filled down to
    // its bottom margin too.
    QRect band_area;
    double shrink = 1;
    page_resources resources;
    QHash<QString, int> font_index;

    std::optional<prepared_band> report_header, page_header, detail, page_footer, report_footer;
    struct group_level {
        int column = -1;
        std::optional<prepared_band> header, footer;
    };
    std::vector<group_level> groups;
    std::vector<accumulator> accumulators;
    std::vector<walk_state> bookmarks;   // state at the start of each page
    std::vector<total> grand;            // report totals
    mutable std::vector<std::optional<QFontMetricsF>> metrics;

    int add_font(const font_choice& f)
    {
        const QString key = f.family + QLatin1Char('|') + QString::number(f.size) + QLatin1Char('|')
                            + QLatin1Char(f.bold ? 'b' : '-') + QLatin1Char(f.italic ? 'i' : '-');
        auto it = font_index.constFind(key);
        if (it != font_index.constEnd())
            return *it;
        resources.fonts.push_back(f);
        const int i = static_cast<int>(resources.fonts.size() - 1);
        font_index.insert(key, i);
        return i;
    }

    // A fitting value is printed at its own size, or the largest smaller
    // one at which it stays whole inside its width, down to a size no value
    // needs: a value is never cut, however small (the layouts give their
    // columns room enough for six points on paper).
    static constexpr double least_fitted_size = 1;
    // A fitting label (a caption, a fixed word) is made smaller only down to
    // six points as the paper shows it, the page's scale counted.
    static constexpr double least_label_on_paper = 6;
    // Fonts are measured only where a window system's fonts are loaded.
    static bool fonts_measured() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

    font_choice fitted_font(const report_control& c) const
    {
        const double least = least_label_on_paper / shrink;
        font_choice f = c.font;
        if (!fonts_measured())
            return f;
        const int room = c.width - 2 * text_padding;
        while (f.size > least && !c.text.isEmpty()
               && QFontMetricsF(report_font(f)).horizontalAdvance(c.text) > room)   // pixels of the font are twips
            f.size = std::max(least, f.size - 0.5);
        return f;
    }

    prepared_band prepare(const report_band& b, int level)
    {
        prepared_band p;
        p.band = &b;
        p.height = b.height;
        int bottom = 0;
        for (const auto& c : b.controls) {
            prepared_control pc;
            pc.control = &c;
            if (!c.data_field.isEmpty())
                pc.column = rows->column(c.data_field);
            if (!c.format_field.isEmpty())
                pc.format_column = rows->column(c.format_field);
            if (c.is_text() || c.kind == control_kind::barcode)
                pc.font = add_font(c.kind == control_kind::label && c.fit_width ? fitted_font(c) : c.font);
            // A field that runs onto more lines keeps its size.
            if (c.kind == control_kind::field && c.fit_width && fonts_measured() && !(b.can_grow && c.word_wrap))
                for (font_choice f = c.font; f.size > least_fitted_size;) {
                    f.size = std::max(least_fitted_size, f.size - 0.5);
                    pc.smaller_fonts.push_back(add_font(f));
                }
            if (c.kind == control_kind::picture && !c.image.isEmpty()) {
                QImage img = QImage::fromData(c.image);
                if (!img.isNull()) {
                    resources.images.push_back(std::move(img));
                    pc.image = static_cast<int>(resources.images.size() - 1);
                }
            }
            if (c.summary != summary_kind::none && pc.column >= 0) {
                accumulators.push_back({pc.column, c.summary, level});
                pc.acc = static_cast<int>(accumulators.size() - 1);
            }
            if (c.visible) {
                bottom = std::max(bottom, c.top + c.height);
                if (b.can_grow && c.word_wrap && c.is_text())
                    p.grows = true;
                if (b.can_grow && c.word_wrap && c.kind == control_kind::field && c.fit_width) {
                    pc.wraps_when_long = true;
                    p.cells_grow = true;
                }
            }
            p.controls.push_back(pc);
        }
        // Growing fits the band to its controls; shrinking drops what is
        // below the lowest one.
        if (b.can_grow && bottom > p.height)
            p.height = bottom;
        if (b.can_shrink && bottom < p.height)
            p.height = bottom;
        if (!b.visible)
            p.height = 0;
        return p;
    }

    void prepare_all()
    {
        // Group levels pair headers and footers by their column, outermost first.
        auto level_of = [&](const QString& field) {
            for (qsizetype i = 0; i < group_fields.size(); ++i)
                if (group_fields[i].compare(field, Qt::CaseInsensitive) == 0)
                    return static_cast<int>(i);
            return -1;
        };
        for (const auto& b : layout.bands)
            if (b.kind == band_kind::group_header && level_of(b.group_field) < 0)
                group_fields << b.group_field;
        for (auto it = layout.bands.rbegin(); it != layout.bands.rend(); ++it)
            if (it->kind == band_kind::group_footer && level_of(it->group_field) < 0)
                group_fields.prepend(it->group_field);
        groups.resize(group_fields.size());
        for (int i = 0; i < group_fields.size(); ++i)
            groups[i].column = rows->column(group_fields[i]);
        for (const auto& b : layout.bands) {
            switch (b.kind) {
            case band_kind::report_header: if (!report_header) report_header = prepare(b, -1); break;
            case band_kind::page_header: if (!page_header) page_header = prepare(b, -1); break;
            case band_kind::detail: if (!detail) detail = prepare(b, -1); break;
            case band_kind::page_footer: if (!page_footer) page_footer = prepare(b, -1); break;
            case band_kind::report_footer: if (!report_footer) report_footer = prepare(b, -1); break;
            case band_kind::group_header: {
                const int l = level_of(b.group_field);
                if (!groups[l].header) groups[l].header = prepare(b, l);
                break;
            }
            case band_kind::group_footer: {
                const int l = level_of(b.group_field);
                if (!groups[l].footer) groups[l].footer = prepare(b, l);
                break;
            }
            }
        }
    }
    QStringList group_fields;

    int row_count() const { return rows->row_count(); }
    int group_count() const { return static_cast<int>(groups.size()); }

    // The outermost group level whose value changes at `row`; the group
    // count when none does.
    int break_level(int row) const
    {
        for (int l = 0; l < group_count(); ++l) {
            const int c = groups[l].column;
            if (rows->value(row - 1, c) != rows->value(row, c))
                return l;
        }
        return group_count();
    }

    static const prepared_band* band_of(const std::optional<prepared_band>& b)
    {
        return b ? &*b : nullptr;
    }

    bool next_event(position& p, event& e) const
    {
        const int n = row_count();
        const int g = group_count();
        for (;;) {
            switch (p.stage) {
            case position::start:
                p.stage = position::row_begin;
                if (report_header) {
                    e = {event_kind::report_header, band_of(report_header), 0, -1};
                    return true;
                }
                continue;
            case position::row_begin:
                if (p.row >= n) {
                    p.stage = position::final_footers;
                    p.level = g - 1;
                    continue;
                }
                p.break_level = p.row == 0 ? 0 : break_level(p.row);
                if (p.row > 0 && p.break_level < g) {
                    p.stage = position::footers;
                    p.level = g - 1;
                } else {
                    p.stage = position::headers;
                    p.level = p.break_level;
                }
                continue;
            case position::footers:
                if (p.level < p.break_level) {
                    p.stage = position::headers;
                    p.level = p.break_level;
                    continue;
                }
                e = {event_kind::group_footer, band_of(groups[p.level].footer), p.row - 1, p.level};
                --p.level;
                return true;
            case position::headers:
                if (p.level >= g) {
                    p.stage = position::detail;
                    continue;
                }
                e = {event_kind::group_header, band_of(groups[p.level].header), p.row, p.level};
                ++p.level;
                return true;
            case position::detail:
                e = {event_kind::detail, band_of(detail), p.row, -1};
                ++p.row;
                p.stage = position::row_begin;
                return true;
            case position::final_footers:
                if (n == 0 || p.level < 0) {
                    p.stage = position::report_footer;
                    continue;
                }
                e = {event_kind::group_footer, band_of(groups[p.level].footer), n - 1, p.level};
                --p.level;
                return true;
            case position::report_footer:
                p.stage = position::done;
                if (report_footer) {
                    e = {event_kind::report_footer, band_of(report_footer), n - 1, -1};
                    return true;
                }
                continue;
            case position::done:
                return false;
            }
        }
    }

    // Each font's letters' widths, those of the Latin and Persian letters
    // in a table of their own (-1 until measured).
    static constexpr int table_letters = 0x800;
    mutable std::vector<std::vector<float>> letter_tables;
    mutable QHash<quint64, qreal> letter_widths;
    qreal letter_width(int font, QChar ch) const
    {
        if (ch.unicode() < table_letters) {
            if (letter_tables.size() <= size_t(font))
                letter_tables.resize(size_t(font) + 1);
            std::vector<float>& table = letter_tables[size_t(font)];
            if (table.empty())
                table.assign(table_letters, -1);
            float& w = table[ch.unicode()];
            if (w < 0)
                w = float(metrics_of(font).horizontalAdvance(ch));
            return w;
        }
        const quint64 key = quint64(font) << 16 | ch.unicode();
        auto it = letter_widths.constFind(key);
        if (it == letter_widths.constEnd())
            it = letter_widths.insert(key, metrics_of(font).horizontalAdvance(ch));
        return *it;
    }

    const QFontMetricsF& metrics_of(int font) const
    {
        if (metrics.size() < resources.fonts.size())
            metrics.resize(resources.fonts.size());
        auto& m = metrics[font];
        if (!m)
            m.emplace(report_font(resources.fonts[font]));
        return *m;
    }

    // The font a text prints in: its control's, or for a fitting field the
    // largest smaller one at which this text stays inside its width.
    // `whole` tells whether the text stands inside its width in that font.
    // Whether `text` stands inside the width of `pc` in its own font.
    bool stands_whole(const prepared_control& pc, const QString& text) const
    {
        const qreal room = pc.control->width - 2 * text_padding;
        // The letters' own widths side by side are no less than the shaped
        // text (joined letters are narrower than standing alone): a text
        // within the room by them is not shaped to be measured.
        qreal letters = 0;
        for (const QChar ch : text)
            letters += letter_width(pc.font, ch);
        return letters <= room || metrics_of(pc.font).horizontalAdvance(text) <= room;   // pixels of the font are twips
    }

    int fitting_font(const prepared_control& pc, const QString& text, bool* whole = nullptr) const
    {
        if (whole)
            *whole = true;
        if (pc.smaller_fonts.empty() || text.isEmpty())
            return pc.font;
        if (stands_whole(pc, text))
            return pc.font;
        const qreal room = pc.control->width - 2 * text_padding;
        for (int f : pc.smaller_fonts)
            if (metrics_of(f).horizontalAdvance(text) <= room)
                return f;
        if (whole)
            *whole = false;
        return pc.smaller_fonts.back();
    }

    QString text_of(const prepared_control& pc, int row, const walk_state& s, int page_number) const
    {
        const report_control& c = *pc.control;
        switch (c.computed) {
        case computed_value::row_number: return row >= 0 ? QString::number(row + 1) : QString();
        case computed_value::page_number: return QString::number(page_number);
        case computed_value::page_count: return QString::number(bookmarks.size());
        case computed_value::none: break;
        }
        if (pc.acc >= 0) {
            const bool whole_report = accumulators[pc.acc].kind == summary_kind::report && !grand.empty();
            const total& t = whole_report ? grand[pc.acc] : s.acc[pc.acc];
            return format_value(t.value(), c.format);
        }
        if (c.kind == control_kind::label || c.data_field.isEmpty())
            return c.text;
        if (pc.column < 0)
            return QString();
        const QVariant value = rows->value(row, pc.column);
        if (!c.texts.isEmpty()) {
            const auto named = c.texts.constFind(value.toString().trimmed());
            if (named != c.texts.constEnd())
                return *named;
        }
        QString format = c.format;
        if (pc.format_column >= 0)
            if (const QString own = rows->value(row, pc.format_column).toString().trimmed(); !own.isEmpty())
                format = own;
        return format_value(value, format);
    }

    // The texts a band's wrapping fields were measured with for a row (by
    // control), and whether each stands on one line, which drawing that
    // row reuses: their texts come from the row alone.
    struct measured_text {
        QString text;
        int font = 0;
        bool whole = true;
    };
    mutable const prepared_band* measured_band = nullptr;
    mutable int measured_row = -1;
    mutable std::vector<measured_text> measured;

    const measured_text& measure(const prepared_band* b, std::size_t at, int row, const walk_state& s,
                                 int page_number) const
    {
        if (measured_band != b || measured_row != row) {
            measured_band = b;
            measured_row = row;
            measured.assign(b->controls.size(), measured_text{});
            for (std::size_t i = 0; i < b->controls.size(); ++i)
                measured[i].font = -1;
        }
        measured_text& m = measured[at];
        if (m.font < 0) {
            const prepared_control& pc = b->controls[at];
            m.text = text_of(pc, row, s, page_number);
            m.font = pc.font;
            m.whole = m.text.isEmpty() || !fonts_measured() || stands_whole(pc, m.text);
        }
        return m;
    }

    int height_of(const prepared_band* b, int row, const walk_state& s, int page_number) const
    {
        if (!b)
            return 0;
        int h = b->height;
        if (!b->grows || h == 0)
            return h;
        for (std::size_t i = 0; i < b->controls.size(); ++i) {
            const prepared_control& pc = b->controls[i];
            const report_control& c = *pc.control;
            if (!c.visible || !c.word_wrap || !c.is_text())
                continue;
            if (pc.wraps_when_long) {
                // Laid out onto lines only where it does not stand on one.
                const measured_text& m = measure(b, i, row, s, page_number);
                if (!m.whole)
                    h = std::max(h, c.top + static_cast<int>(std::ceil(wrapped_text_height(
                                                report_font(resources.fonts[size_t(pc.font)]), m.text,
                                                c.width - 2 * text_padding))));
                continue;
            }
            const QString text = text_of(pc, row, s, page_number);
            if (text.isEmpty())
                continue;
            const QRectF r = metrics_of(pc.font).boundingRect(
                QRectF(0, 0, std::max(1, c.width), 1e7), Qt::TextWordWrap, text);
            h = std::max(h, c.top + static_cast<int>(std::ceil(r.height())));
        }
        return h;
    }

    void emit_band(const prepared_band* b, int row, int y, int h, const walk_state& s,
                   rendered_page& out, int band_number) const
    {
        if (!b)
            return;
        // A right-to-left layout narrower than the page stands at the
        // page's right margin, where its reading starts.
        int x0 = band_area.left();
        if (layout.right_to_left && layout.print_width > 0)
            x0 = std::max(band_area.left(), band_area.left() + band_area.width() - layout.print_width);
        const bool grown = h != b->height;
        for (std::size_t i = 0; i < b->controls.size(); ++i) {
            const prepared_control& pc = b->controls[i];
            const report_control& c = *pc.control;
            if (!c.visible)
                continue;
            page_item it;
            it.band = band_number;
            it.rect = QRect(x0 + c.left, y + c.top, c.width, c.height);
            if (grown && c.is_text() && (c.word_wrap || (b->cells_grow && c.top + c.height >= b->band->height)))
                it.rect.setHeight(h - c.top);
            it.fore = c.fore.rgba();
            it.back = c.back.isValid() ? c.back.rgba() : 0;
            it.border = static_cast<quint8>(c.border);
            it.line_width = c.line_width;
            it.rtl = layout.right_to_left;
            switch (c.kind) {
            case control_kind::label:
            case control_kind::field:
                it.type = page_item::kind::text;
                it.align = static_cast<quint8>(c.align);
                if (pc.wraps_when_long && b->grows) {
                    const measured_text& m = measure(b, i, row, s, s.page);
                    it.text = m.text;
                    it.font = static_cast<quint16>(m.font);
                    it.wrap = m.whole ? page_item::no_wrap : page_item::word_or_anywhere;
                } else {
                    it.text = text_of(pc, row, s, s.page);
                    it.font = static_cast<quint16>(fitting_font(pc, it.text));
                    it.wrap = c.word_wrap ? page_item::word_wrap : page_item::no_wrap;
                }
                break;
            case control_kind::barcode:
                it.type = page_item::kind::barcode;
                it.text = text_of(pc, row, s, s.page);
                it.font = static_cast<quint16>(pc.font);
                break;
            case control_kind::picture:
                if (pc.image < 0)
                    continue;
                it.type = page_item::kind::image;
                it.image = pc.image;
                break;
            case control_kind::line:
                it.type = page_item::kind::line;
                break;
            case control_kind::box:
                it.type = page_item::kind::box;
                break;
            }
            out.items.push_back(std::move(it));
        }
    }

    void apply(const event& e, walk_state& s) const
    {
        if (e.kind == event_kind::group_header) {
            for (std::size_t i = 0; i < accumulators.size(); ++i)
                if (accumulators[i].kind == summary_kind::group && accumulators[i].level == e.level)
                    s.acc[i] = total{};
        } else if (e.kind == event_kind::detail) {
            for (std::size_t i = 0; i < accumulators.size(); ++i)
                s.acc[i].add(rows->value(e.row, accumulators[i].column));
        }
    }

    // Lays out one page from `s`, leaving `s` where the next page begins.
    // With `out`, also draws it.
    void fill_page(walk_state& s, rendered_page* out) const
    {
        ++s.page;
        for (std::size_t i = 0; i < accumulators.size(); ++i)
            if (accumulators[i].kind == summary_kind::page)
                s.acc[i] = total{};
        const QRect& content = band_area;
        int y = content.top();
        const int footer_h = page_footer ? page_footer->height : 0;
        const int limit = content.bottom() + 1 - footer_h;
        int band_number = 0;
        bool placed = false;
        event e;

        auto place = [&](const event& ev, int h) {
            apply(ev, s);
            if (out)
                emit_band(ev.band, ev.row, y, h, s, *out, band_number++);
            y += h;
            if (h > 0)
                placed = true;
        };

        if (s.pos.stage == position::start && report_header) {
            position p = s.pos;
            next_event(p, e);
            place(e, height_of(e.band, e.row, s, s.page));
            s.pos = p;
        }
        if (page_header) {
            if (out)
                emit_band(&*page_header, s.pos.row < row_count() ? s.pos.row : row_count() - 1,
                          y, page_header->height, s, *out, band_number++);
            y += page_header->height;
        }
        int last_row = -1;
        for (;;) {
            position p = s.pos;
            if (!next_event(p, e))
                break;
            const int h = height_of(e.band, e.row, s, s.page);
            if (placed && y + h > limit)
                break;
            place(e, h);
            if (e.kind == event_kind::detail)
                last_row = e.row;
            s.pos = p;
        }
        if (page_footer && out)
            emit_band(&*page_footer, last_row, content.bottom() + 1 - footer_h, footer_h, s, *out,
                      band_number++);
    }
};

report_document::report_document(const report_layout& layout, std::shared_ptr<const report_rows> rows,
                                 const page_geometry& geometry)
    : d(std::make_unique<impl>())
{
    d->layout = layout;
    d->rows = rows ? std::move(rows) : std::make_shared<report_rows>();
    d->geometry = geometry;
    d->band_area = geometry.content();
    // A layout wider than the printable width is laid out across its own
    // width, and its pages are drawn shrunk to the printable width.
    const int room = d->band_area.width();
    if (layout.print_width > room && room > 0) {
        d->shrink = static_cast<double>(room) / layout.print_width;
        d->band_area.setWidth(layout.print_width);
        d->band_area.setHeight(static_cast<int>(qint64(d->band_area.height()) * layout.print_width / room));
    }
    d->prepare_all();

    // The counting pass: where each page begins, and the report totals.
    walk_state s;
    s.acc.resize(d->accumulators.size());
    position probe;
    event e;
    do {
        d->bookmarks.push_back(s);
        d->fill_page(s, nullptr);
        probe = s.pos;
    } while (d->next_event(probe, e));
    // Report totals are never reset, so the walk's end holds them.
    d->grand = s.acc;
}

report_document::~report_document() = default;

int report_document::page_count() const { return static_cast<int>(d->bookmarks.size()); }

const std::shared_ptr<const report_rows>& report_document::rows() const { return d->rows; }

std::function<std::unique_ptr<report_document>()> report_document::maker_elsewhere() const
{
    return [layout = d->layout, rows = std::make_shared<const report_rows>(*d->rows), geometry = d->geometry] {
        return std::make_unique<report_document>(layout, rows, geometry);
    };
}

rendered_page report_document::page(int index) const
{
    rendered_page out;
    out.width = d->geometry.width;
    out.height = d->geometry.height;
    if (d->shrink != 1) {
        out.shrink = d->shrink;
        out.shrink_origin = d->band_area.topLeft();
    }
    if (index < 0 || index >= page_count())
        return out;
    walk_state s = d->bookmarks[index];
    out.items.reserve(256);
    d->fill_page(s, &out);
    return out;
}

const page_resources& report_document::resources() const { return d->resources; }

QSize report_document::page_size(int) const { return QSize(d->geometry.width, d->geometry.height); }

const report_layout& report_document::layout() const { return d->layout; }

const page_geometry& report_document::geometry() const { return d->geometry; }

} // namespace kavon
