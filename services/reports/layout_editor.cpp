/*
 * Keeps a report layout in memory together with one selected control and a modified flag, and
 * turns design coordinates into bands and controls and back. The selection is a pair of indices,
 * not a pointer, and is checked against the layout when it is used. Property changes go through
 * edit_selected, which sets the flag; adding and deleting set it themselves, and a successful save
 * clears it.
 */
#include "services/reports/layout_editor.h"

#include "services/reports/layout_file.h"

namespace kavon {

QString designer_file_name(const QString& window_name)
{
    if (window_name.right(3).compare(QLatin1String("REP"), Qt::CaseInsensitive) == 0)
        return window_name + QStringLiteral(".rpx");
    return window_name + QStringLiteral("_rep.rpx");
}

layout_editor::layout_editor(report_layout layout) : layout_(std::move(layout)) {}

int layout_editor::band_top(int band) const
{
    // With bands 500 and 300 high, band 0 begins at 240 and band 1 at 240 + 500 + 240 = 980. An
    // index equal to the band count falls through to 1280, the full height, which is what
    // design_height asks for.
    int y = 0;
    for (int i = 0; i < static_cast<int>(layout_.bands.size()); ++i) {
        y += band_strip;
        if (i == band)
            return y;
        y += layout_.bands[i].height;
    }
    return y;
}

int layout_editor::design_height() const { return band_top(static_cast<int>(layout_.bands.size())); }

int layout_editor::design_width() const
{
    // Controls that reach past the print width widen the design area, so they stay within reach;
    // 1440 twips, one inch, is the least width.
    int w = layout_.print_width;
    for (const auto& b : layout_.bands)
        for (const auto& c : b.controls)
            w = std::max(w, c.left + c.width);
    return std::max(w, 1440);
}

QRect layout_editor::control_rect(int band, int control) const
{
    if (band < 0 || band >= static_cast<int>(layout_.bands.size()))
        return {};
    const auto& controls = layout_.bands[band].controls;
    if (control < 0 || control >= static_cast<int>(controls.size()))
        return {};
    const auto& c = controls[control];
    return QRect(c.left, band_top(band) + c.top, c.width, c.height);
}

int layout_editor::band_at(int y) const
{
    int top = 0;
    for (int i = 0; i < static_cast<int>(layout_.bands.size()); ++i) {
        // The bottom edge belongs to the next band: with a first band 500 high, y = 739 is still
        // band 0 and y = 740 is the strip of band 1.
        const int bottom = top + band_strip + layout_.bands[i].height;
        if (y >= top && y < bottom)
            return i;
        top = bottom;
    }
    return -1;
}

const report_control* layout_editor::current() const
{
    // The cast is sound because current_mutable only looks the control up and changes nothing
    // itself.
    return const_cast<layout_editor*>(this)->current_mutable();
}

report_control* layout_editor::current_mutable()
{
    if (!selection_.valid() || selection_.band >= static_cast<int>(layout_.bands.size()))
        return nullptr;
    auto& controls = layout_.bands[selection_.band].controls;
    if (selection_.control >= static_cast<int>(controls.size()))
        return nullptr;
    // The pointer holds only until controls are added to or removed from the band, so fetch it
    // again after such a change.
    return &controls[selection_.control];
}

bool layout_editor::select_at(const QPoint& p)
{
    const int band = band_at(p.y());
    // Cleared before the search, so a click on an empty spot deselects.
    selection_ = {};
    if (band < 0)
        return false;
    const auto& controls = layout_.bands[band].controls;
    // Later controls are drawn over earlier ones: look from the top.
    for (int i = static_cast<int>(controls.size()) - 1; i >= 0; --i) {
        // A horizontal line of height 0 becomes a target 60 twips high; normalized() comes first
        // because lines may have negative sizes.
        QRect r = control_rect(band, i);
        // Lines and thin controls are hard to hit: widen them a little.
        r = r.normalized().adjusted(-min_size / 2, -min_size / 2, min_size / 2, min_size / 2);
        if (r.contains(p)) {
            selection_ = {band, i};
            return true;
        }
    }
    return false;
}

bool layout_editor::select(const QString& name)
{
    // The first match in band order wins. Unlike select_at, a failed search leaves the old
    // selection in place.
    for (int b = 0; b < static_cast<int>(layout_.bands.size()); ++b)
        for (int i = 0; i < static_cast<int>(layout_.bands[b].controls.size()); ++i)
            if (layout_.bands[b].controls[i].name.compare(name, Qt::CaseInsensitive) == 0) {
                selection_ = {b, i};
                return true;
            }
    return false;
}

void layout_editor::move_selected(int dx, int dy)
{
    edit_selected([&](report_control& c) {
        // Positions are relative to the control's own band, so a move never carries it into
        // another band; it stops at the band's left and top edges.
        c.left = std::max(0, c.left + dx);
        c.top = std::max(0, c.top + dy);
    });
}

void layout_editor::resize_selected(int width, int height)
{
    edit_selected([&](report_control& c) {
        // A line's width and height give its direction, so they may be 0 or negative; other kinds
        // stay at least min_size each way.
        const bool line = c.kind == control_kind::line;
        c.width = line ? width : std::max(min_size, width);
        c.height = line ? height : std::max(min_size, height);
    });
}

void layout_editor::set_text(const QString& text)
{
    edit_selected([&](report_control& c) { c.text = text; });
}

void layout_editor::set_field(const QString& field)
{
    edit_selected([&](report_control& c) { c.data_field = field.trimmed(); });
}

void layout_editor::set_format(const QString& format)
{
    edit_selected([&](report_control& c) { c.format = format; });
}

void layout_editor::set_font(const font_choice& font)
{
    edit_selected([&](report_control& c) { c.font = font; });
}

void layout_editor::set_align(text_align align)
{
    edit_selected([&](report_control& c) { c.align = align; });
}

QString layout_editor::unique_name(const QString& stem) const
{
    // Takes the lowest free number: when Label1 and Label3 exist, the result is Label2.
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!layout_.control(name))
            return name;
    }
}

void layout_editor::add_control(int band, control_kind kind, const QPoint& p)
{
    if (band < 0 || band >= static_cast<int>(layout_.bands.size()))
        return;
    report_control c;
    c.kind = kind;
    c.left = std::max(0, p.x());
    // The point is in design coordinates, the control's top in band coordinates: y = 1100 in a
    // band beginning at 980 gives 120. A point on the strip above would be negative and becomes 0.
    c.top = std::max(0, p.y() - band_top(band));
    c.width = kind == control_kind::line ? 1440 : 1500;
    c.height = kind == control_kind::line ? 0 : 285;
    c.align = text_align::right;
    c.font.family = QStringLiteral("MS Sans Serif");
    c.font.size = 8.5;
    // Comes after the common sizes because pictures and barcodes replace the height set there.
    switch (kind) {
    case control_kind::label: c.name = unique_name(QStringLiteral("Label")); c.text = QStringLiteral("متن"); break;
    case control_kind::field: c.name = unique_name(QStringLiteral("Field")); break;
    case control_kind::picture: c.name = unique_name(QStringLiteral("Picture")); c.height = 850; break;
    case control_kind::line: c.name = unique_name(QStringLiteral("Line")); break;
    case control_kind::box: c.name = unique_name(QStringLiteral("Shape")); break;
    case control_kind::barcode: c.name = unique_name(QStringLiteral("Barcode")); c.height = 500; break;
    }
    auto& controls = layout_.bands[band].controls;
    controls.push_back(c);
    selection_ = {band, static_cast<int>(controls.size()) - 1};
    modified_ = true;
}

bool layout_editor::delete_selected()
{
    if (!current())
        return false;
    auto& controls = layout_.bands[selection_.band].controls;
    controls.erase(controls.begin() + selection_.control);
    // The old index would now point at the control that followed the deleted one.
    selection_ = {};
    modified_ = true;
    return true;
}

bool layout_editor::save(const QString& path, QString* error)
{
    // The flag is cleared only after the write succeeds, so a failed save still counts as unsaved
    // work.
    if (!write_layout_file(path, layout_, error))
        return false;
    modified_ = false;
    return true;
}

} // namespace kavon
