#include "services/reports/register_layout.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "database/schema.h"
#include "services/reports/font_policy.h"
#include "services/reports/layout_file.h"
#include "services/reports/number_format.h"

static void init_register_resources()
{
    Q_INIT_RESOURCE(reports);
}

namespace kavon {

namespace {

// The detail rows' font size, and the room the painter leaves between a
// cell's edge and its text.
constexpr double detail_font_size = 8.5;
constexpr int cell_padding = 30;

report_control text_control(control_kind kind, const QString& name, int left, int top, int width,
                            int height, const QString& family, double size, text_align align)
{
    report_control c = placed_text(kind, name, {}, left, top, width, height, align);
    c.font.family = family;
    c.font.size = size;
    c.fit_width = true;
    return c;
}

// What a number column holds unless declared narrower, and what every
// sum adds up in: a 64-bit amount.
const QString amount_type = QStringLiteral("bigint");
// The smallest size a fitting text is printed at on paper, and the size a
// figure may shrink to below it where its column cannot be made wider.
constexpr double least_size = 6;
constexpr double figure_floor = 1;
// The sizes the print gives a figure, a caption and any other value of the
// detail once restyled (their largest): what a column holds at its own
// size.
constexpr double figure_size = 9;
constexpr double caption_size = 8;
// The labels of a totals row are printed at their own size, those of the
// detail's figures and captions down to the least size.
constexpr double totals_label_size = 8.5;

bool number_format(const QString& format)
{
    return format.contains(QLatin1Char('#')) || format.contains(QLatin1Char('0'));
}

// The widest value a figure column prints, and its sum under it.
QStringList widest_figures(const register_outline& decl, const register_column& c)
{
    const QVariant widest = widest_value(held_type(decl, c));
    const QVariant figure = widest.isValid() && widest.typeId() != QMetaType::QString ? widest
                                                                                       : widest_value(amount_type);
    const QString format = c.format.isEmpty() ? QStringLiteral("###,###") : c.format;
    QStringList out{format_value(figure, format)};
    if (c.total)
        out << format_value(widest_value(amount_type), format);
    return out;
}

// The width (twips) `text` needs in a cell at `size` points, measured in
// the layout's font, plain and bold, and in the heavier font the print
// restyles it to.
int needed_width(const QString& text, const QString& family, double size)
{
    qreal widest = 0;
    for (const QString& f : {family, QStringLiteral("selkaSELKA")})
        for (const bool bold : {false, true}) {
            font_choice font;
            font.family = f;
            font.size = size;
            font.bold = bold;
            widest = std::max(widest, QFontMetricsF(report_font(font)).horizontalAdvance(text));   // pixels are twips
        }
    return int(std::ceil(widest)) + 2 * cell_padding + 15;
}

// The labels the totals rows of `decl` print.
QStringList totals_labels(const register_outline& decl)
{
    QStringList out;
    if (decl.page_totals)
        out << QStringLiteral("جمع صفحه");
    if (decl.report_totals)
        out << QStringLiteral("جمع گزارش");
    if (!decl.group_field.isEmpty())
        out << QStringLiteral("جمع گروه");
    if (decl.carried_totals)
        out << decl.carried_in << decl.carried_out;
    return out;
}

} // namespace

QString held_type(const register_outline& decl, const register_column& column)
{
    if (!column.holds.isEmpty())
        return column.holds;
    if (decl.table.isEmpty() || column.field.isEmpty())
        return {};
    const table_def* table = schema::year().find(decl.table);
    const column_def* declared = table ? table->column(column.field) : nullptr;
    return declared ? declared->type.to_string() : QString();
}

QVariant widest_value(const QString& type)
{
    bool ok = false;
    const column_type t = column_type::parse(type, &ok);
    if (!ok)
        return {};
    // A negative figure of `whole` nines before the point and `scale`
    // after it: a whole number, or with a fraction as a double.
    const auto figure = [](int whole, int scale) -> QVariant {
        whole = std::clamp(whole, 1, 18);
        qint64 nines = 0;
        for (int i = 0; i < whole; ++i)
            nines = nines * 10 + 9;
        if (scale <= 0)
            return -nines;
        return QVariant(QStringLiteral("-%1.%2").arg(nines).arg(QString(scale, QLatin1Char('9'))).toDouble());
    };
    switch (t.kind) {
    case column_type::base::bit: return 1;
    case column_type::base::tinyint: return 255;
    case column_type::base::smallint: return std::numeric_limits<qint16>::min();
    case column_type::base::int_: return std::numeric_limits<qint32>::min();
    case column_type::base::bigint: return -std::numeric_limits<qint64>::max();
    case column_type::base::numeric:
        return t.width - t.scale > 18 ? QVariant(-std::numeric_limits<qint64>::max())
                                      : figure(t.width - t.scale, t.scale);
    case column_type::base::money: return figure(15, 4);
    case column_type::base::real:
    case column_type::base::float_: return figure(15, 0);   // the digits a double keeps
    case column_type::base::char_:
    case column_type::base::varchar:
    case column_type::base::nvarchar:
        return t.width > 0 ? QVariant(QString(t.width, widest_glyph())) : QVariant();
    case column_type::base::text:
    case column_type::base::image:
    case column_type::base::datetime: return {};
    }
    return {};
}

bool figure_column(const register_column& column)
{
    return number_format(column.format) || !column.format_field.isEmpty();
}

QChar widest_glyph()
{
    static const QChar widest = [] {
        QChar out = QLatin1Char('W');
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return out;
        QString candidates;
        for (char16_t c = 0x21; c < 0x7f; ++c)
            candidates += QChar(c);
        for (char16_t c = 0x0621; c <= 0x064a; ++c)
            candidates += QChar(c);
        for (char16_t c : {u'\u067e', u'\u0686', u'\u0698', u'\u06a9', u'\u06af', u'\u06cc'})
            candidates += QChar(c);
        qreal most = 0;
        for (const QChar ch : candidates) {
            // Four of a kind: a letter joined to its like as well as alone.
            const QString run(4, ch);
            for (const char* family : {"MS Sans Serif", "selkaSELKA"})
                for (const bool bold : {false, true}) {
                    font_choice f;
                    f.family = QLatin1String(family);
                    f.size = 8;
                    f.bold = bold;
                    const qreal w = QFontMetricsF(report_font(f)).horizontalAdvance(run);
                    if (w > most) {
                        most = w;
                        out = ch;
                    }
                }
        }
        return out;
    }();
    return widest;
}

void fit_register_columns(register_outline& decl)
{
    // Fonts are measured only where a window system's fonts are loaded.
    if (decl.fitted || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    decl.fitted = true;
    // A print declared wider than its page is laid out within it.
    decl.print_width = std::min(decl.print_width, decl.page_room);

    // What each column needs: the width its caption stands whole in at its
    // own size and at the least size, and for a column that does not wrap
    // the width its widest value stands whole in at each size.
    struct need {
        bool wraps = false;          // a text: runs onto more lines where narrowed
        int caption_own = 0, caption_least = 0;
        int declared = 0;            // the width the outline gives it
        std::vector<int> at_size;    // by size step, from figure_size down
    };
    constexpr double step = 0.5;
    const int steps = int((figure_size - figure_floor) / step) + 1;
    std::vector<need> needs(decl.columns.size());
    // Whether the columns as declared stand within the page: then the texts
    // keep their own widths, only the widest figures printing smaller.
    int declared = decl.left_edge + decl.row_number_width;
    for (const register_column& c : decl.columns)
        declared += c.width;
    const bool declared_fits = declared <= decl.page_room;
    for (size_t i = 0; i < decl.columns.size(); ++i) {
        register_column& c = decl.columns[i];
        need& n = needs[i];
        n.declared = c.width;
        n.caption_least = needed_width(c.caption, decl.header_font, least_size);
        n.caption_own = needed_width(c.caption, decl.header_font, caption_size);
        QStringList figures;
        if (figure_column(c)) {
            figures = widest_figures(decl, c);
        } else if (!c.texts.isEmpty()) {
            // A stored code printed as its text, on one line.
            figures = c.texts.values();
        } else {
            n.wraps = true;
            // A code stands on one line where the page has room.
            if (const QVariant widest = widest_value(held_type(decl, c)); widest.isValid()) {
                const QString text = format_value(widest, c.format);
                if (widest.typeId() != QMetaType::QString || text.size() <= code_length)
                    c.width = std::max(c.width, needed_width(text, decl.detail_font, detail_font_size));
            }
        }
        if (!n.wraps) {
            for (int s = 0; s < steps; ++s) {
                int w = 0;
                for (const QString& f : figures)
                    w = std::max(w, needed_width(f, decl.detail_font, figure_size - s * step));
                n.at_size.push_back(w);
            }
            c.width = std::max(c.width, n.at_size.front());
        }
        c.width = std::max(c.width, n.caption_own);
    }

    // The totals rows' label spans the columns before the first summed
    // one; the one nearest the sums widens until the longest label stands
    // whole at its own size, and keeps that room.
    const auto first_total = std::find_if(decl.columns.begin(), decl.columns.end(),
                                          [](const register_column& c) { return c.total; });
    if (first_total != decl.columns.end()) {
        int label_room = decl.row_number_width;
        for (auto c = decl.columns.begin(); c != first_total; ++c)
            label_room += c->width;
        int label_needs = 0;
        for (const QString& label : totals_labels(decl))
            label_needs = std::max(label_needs, needed_width(label, decl.detail_font, totals_label_size));
        if (label_room > 0 && label_needs > label_room) {
            if (first_total == decl.columns.begin()) {
                decl.row_number_width += label_needs - label_room;
            } else {
                const auto nearest = std::prev(first_total);
                nearest->width += label_needs - label_room;
                need& n = needs[size_t(nearest - decl.columns.begin())];
                n.caption_own = n.caption_least = nearest->width;
            }
        }
    }

    const int fixed = decl.left_edge + decl.row_number_width;
    const auto total = [&] {
        int t = fixed;
        for (const register_column& c : decl.columns)
            t += c.width;
        return t;
    };
    if (total() <= decl.page_room)
        return;
    // A figure column gives up what it was declared wider than its figures.
    for (size_t i = 0; i < decl.columns.size(); ++i)
        if (!needs[i].wraps)
            decl.columns[i].width = std::max(needs[i].caption_own, needs[i].at_size.front());
    if (total() <= decl.page_room)
        return;

    std::vector<size_t> texts, figures;
    for (size_t i = 0; i < decl.columns.size(); ++i)
        (needs[i].wraps ? texts : figures).push_back(i);
    // Within the room, every column at least `floor_of` wide: the texts give
    // way first, the widest narrowed first; only then do the figures
    // shrink, all to the largest size the room holds.
    // The fixed parts and the columns `of`.
    const auto width_with = [&](const std::vector<size_t>& of) {
        int t = fixed;
        for (size_t i : of)
            t += decl.columns[i].width;
        return t;
    };
    const auto fit_within = [&](const auto& floor_of) {
        const int figure_width = width_with(figures);
        const auto texts_at = [&](int cap) {
            int t = 0;
            for (size_t i : texts)
                t += std::max(floor_of(i), std::min(decl.columns[i].width, cap));
            return t;
        };
        int low = 0, high = 0;
        for (size_t i : texts)
            high = std::max(high, decl.columns[i].width);
        while (low < high) {   // the largest cap within the room
            const int mid = (low + high + 1) / 2;
            if (figure_width + texts_at(mid) <= decl.page_room)
                low = mid;
            else
                high = mid - 1;
        }
        for (size_t i : texts)
            decl.columns[i].width = std::max(floor_of(i), std::min(decl.columns[i].width, low));
        if (total() <= decl.page_room)
            return;
        const int text_width = width_with(texts);
        const auto figures_at = [&](int s) {
            int t = 0;
            for (size_t i : figures)
                t += std::max(floor_of(i), needs[i].at_size[size_t(s)]);
            return t;
        };
        int s = 0;
        while (s + 1 < steps && text_width + figures_at(s) > decl.page_room)
            ++s;
        for (size_t i : figures)
            decl.columns[i].width = std::max(floor_of(i), needs[i].at_size[size_t(s)]);
    };
    // Columns declared within the page keep their texts' widths, so that
    // only a figure wider than its column prints smaller; otherwise the
    // texts give way down to their captions. The captions keep their own
    // size while they can, and are printed smaller, down to the least size,
    // only where the figures can shrink no further.
    if (declared_fits)
        fit_within([&](size_t i) {
            return needs[i].wraps ? std::max(needs[i].caption_own, needs[i].declared) : needs[i].caption_own;
        });
    if (total() > decl.page_room)
        fit_within([&](size_t i) { return needs[i].caption_own; });
    if (total() > decl.page_room)
        fit_within([&](size_t i) { return needs[i].caption_least; });
}

report_layout register_layout(const QString& name, const register_outline& declared)
{
    register_outline decl = declared;
    fit_register_columns(decl);
    struct placed { const register_column* column; int left; };
    std::vector<register_column> all;
    if (decl.row_number_width > 0) {
        register_column radif;
        radif.caption = QStringLiteral("رديف");
        radif.width = decl.row_number_width;
        radif.align = text_align::left;   // centred when the report is prepared
        all.push_back(radif);
    }
    all.insert(all.end(), decl.columns.begin(), decl.columns.end());
    int columns_width = 0;
    bool any_total = false;
    for (const auto& c : all) {
        columns_width += c.width;
        any_total = any_total || c.total;
    }
    const int width = decl.print_width > 0 ? std::max(decl.print_width, decl.left_edge + columns_width)
                                           : decl.left_edge + columns_width;
    // From the right: the first column ends where the leftmost one, laid
    // from `left_edge`, makes the row end.
    std::vector<placed> cells;
    int right = decl.left_edge + columns_width;
    for (const auto& c : all) {
        right -= c.width;
        cells.push_back({&c, right});
    }

    init_register_resources();
    // The fixed parts come from the register layout drawn once; texts set
    // in the middle stay in the middle of this print width.
    const report_layout& fixed = built_in_layout(QStringLiteral(":/kavon/reports/layouts/register.rpx"));
    const int shift = width / 2 - fixed.print_width / 2;
    report_layout l;
    l.name = name;
    l.print_width = width;
    l.right_to_left = true;
    const QString& hf = decl.header_font;
    const QString& df = decl.detail_font;
    const auto fitted = [&](band_kind kind, const QString& family) {
        report_band b = *fixed.band(kind);
        for (report_control& c : b.controls) {
            if (c.is_text() && c.align == text_align::center)
                c.left += shift;
            if (c.is_text()) {
                c.font.family = family;
                c.fit_width = true;
            }
        }
        return b;
    };

    // A totals row: the label over the columns right of the first total,
    // the sums under their columns.
    auto totals_row = [&](const QString& label, summary_kind kind, const QString& prefix, int top) {
        std::vector<report_control> out;
        int label_left = -1, label_right = -1;
        for (const auto& cell : cells) {
            if (cell.column->total)
                break;
            label_right = std::max(label_right, cell.left + cell.column->width);
            label_left = cell.left;
        }
        if (label_left >= 0) {
            auto lab = text_control(control_kind::label, prefix + QStringLiteral("_label"), label_left, top,
                                    label_right - label_left, 350, df, 8.5, text_align::center);
            lab.text = label;
            lab.border = border_all;
            lab.font.bold = true;
            out.push_back(lab);
        }
        for (const auto& cell : cells) {
            if (!cell.column->total)
                continue;
            auto sum = text_control(control_kind::field, prefix + QLatin1Char('_') + cell.column->field, cell.left, top,
                                    cell.column->width, 350, df, 8.5, cell.column->align);
            sum.data_field = cell.column->field;
            sum.summary = kind;
            sum.format = cell.column->format;
            sum.border = border_all;
            sum.font.bold = true;
            out.push_back(sum);
        }
        return out;
    };
    const bool carried = any_total && decl.carried_totals;

    report_band header = fitted(band_kind::page_header, hf);
    header.height = decl.header_height;
    header.control(QStringLiteral("Label11"))->text = decl.title;
    // A text the screen fills stays within the print's width.
    for (const auto& f : decl.header_fields)
        header.controls.push_back(text_control(control_kind::field, f.name, f.left, f.top,
                                               std::min(f.width, std::max(width - f.left, 0)), f.height,
                                               hf, 8, f.align));
    const int caption_top = decl.header_height - 285;
    int n = 0;
    for (const auto& cell : cells) {
        auto cap = text_control(control_kind::label, QStringLiteral("caption%1").arg(++n), cell.left, caption_top,
                                cell.column->width, 285, hf, 8, text_align::center);
        cap.text = cell.column->caption;
        cap.border = border_all;
        cap.fit_width = true;
        header.controls.push_back(cap);
    }
    // What the pages before carried forward, under the captions.
    if (carried) {
        for (report_control& c : totals_row(decl.carried_in, summary_kind::running, QStringLiteral("carried_in"),
                                            decl.header_height))
            header.controls.push_back(std::move(c));
        header.height += 350;
    }
    l.bands.push_back(header);

    if (!decl.group_field.isEmpty()) {
        report_band gh = band_of(band_kind::group_header, QStringLiteral("GroupHeader1"), 350);
        gh.group_field = decl.group_field;
        auto value = text_control(control_kind::field, QStringLiteral("group_value"), decl.left_edge, 0,
                                  columns_width, 350, df, 8.5, text_align::right);
        value.data_field = decl.group_field;
        value.font.bold = true;
        gh.controls.push_back(value);
        l.bands.push_back(gh);
    }

    report_band detail = band_of(band_kind::detail, QStringLiteral("Detail"), decl.detail_height);
    for (const auto& cell : cells) {
        const register_column& c = *cell.column;
        const bool is_radif = decl.row_number_width > 0 && &c == &all.front();
        auto f = text_control(control_kind::field, is_radif ? QStringLiteral("radif") : c.field, cell.left, 0,
                              c.width, decl.detail_height, df, detail_font_size, c.align);
        if (is_radif)
            f.computed = computed_value::row_number;
        else
            f.data_field = c.field;
        f.format = c.format;
        f.format_field = c.format_field;
        f.texts = c.texts;
        f.border = border_all;
        if (!is_radif) {
            f.holds = held_type(decl, c);
            // Any value but a figure, declared or worked out, runs onto
            // more lines where it does not stand on one at its own size.
            if (!figure_column(c) && c.texts.isEmpty()) {
                f.word_wrap = true;
                detail.can_grow = true;
            }
        }
        detail.controls.push_back(f);
    }
    l.bands.push_back(detail);

    if (!decl.group_field.isEmpty()) {
        report_band gf = band_of(band_kind::group_footer, QStringLiteral("GroupFooter1"), any_total ? 350 : 0);
        gf.group_field = decl.group_field;
        if (any_total)
            gf.controls = totals_row(QStringLiteral("جمع گروه"), summary_kind::group, QStringLiteral("group_sum"), 0);
        l.bands.push_back(gf);
    }

    // The page's totals, then what it carries forward, over the page number.
    report_band footer = fitted(band_kind::page_footer, df);
    std::vector<report_control> sums;
    int sums_h = 0;
    if (any_total && decl.page_totals) {
        sums = totals_row(QStringLiteral("جمع صفحه"), summary_kind::page, QStringLiteral("page_sum"), 0);
        sums_h += 350;
    }
    if (carried) {
        for (report_control& c : totals_row(decl.carried_out, summary_kind::running, QStringLiteral("carried_out"),
                                            sums_h))
            sums.push_back(std::move(c));
        sums_h += 350;
    }
    const bool running_report = any_total && decl.report_totals && decl.report_totals_every_page;
    if (running_report) {
        for (report_control& c : totals_row(QStringLiteral("جمع گزارش"), summary_kind::running,
                                            QStringLiteral("report_sum"), sums_h))
            sums.push_back(std::move(c));
        sums_h += 350;
    }
    for (report_control& c : footer.controls)
        c.top += sums_h;
    footer.controls.insert(footer.controls.begin(), sums.begin(), sums.end());
    footer.height += sums_h;
    l.bands.push_back(footer);

    if (any_total && decl.report_totals && !running_report) {
        report_band rf = band_of(band_kind::report_footer, QStringLiteral("ReportFooter"), 350);
        rf.controls = totals_row(QStringLiteral("جمع گزارش"), summary_kind::report, QStringLiteral("report_sum"), 0);
        l.bands.push_back(rf);
    }
    return l;
}

std::vector<int> fit_column_widths(std::vector<int> widths, int room)
{
    const qint64 total = std::accumulate(widths.begin(), widths.end(), qint64(0));
    if (widths.empty() || total <= room)
        return widths;
    // The largest cap under which the capped widths fill the room: walk the
    // widths from the narrowest, each column below the cap keeping its own.
    std::vector<int> sorted = widths;
    std::sort(sorted.begin(), sorted.end());
    qint64 kept = 0;
    qint64 cap = room / qint64(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
        const qint64 share = (room - kept) / qint64(sorted.size() - i);
        if (sorted[i] > share) {
            cap = share;
            break;
        }
        kept += sorted[i];
    }
    for (int& w : widths)
        w = int(std::min<qint64>(w, cap));
    return widths;
}

std::vector<int> detail_text_widths(const register_outline& decl, const QAbstractItemModel& rows,
                                    const std::vector<int>& columns)
{
    font_choice detail_font;
    detail_font.family = decl.detail_font;
    detail_font.size = detail_font_size;
    const QFontMetricsF metrics(report_font(detail_font));   // pixels of the font are twips
    std::vector<int> widths;
    for (int column : columns) {
        qreal widest = 0;
        for (int r = 0; r < rows.rowCount(); ++r)
            widest = std::max(widest, metrics.horizontalAdvance(rows.index(r, column).data().toString()));
        widths.push_back(int(std::ceil(widest)) + 2 * cell_padding + 15);
    }
    return widths;
}

} // namespace kavon
