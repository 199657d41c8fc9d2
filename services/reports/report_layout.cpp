/*
 * Finds bands and controls in a report layout, builds new ones, and turns the layout's enums into
 * text and back. Names are compared without regard to case, the first match wins, and a search
 * that finds nothing gives a null pointer. The const searches of a layout forward to the non-const
 * ones. Both directions of the enum conversion read the same tables, so what to_string writes for
 * a listed value from_string reads back.
 */
#include "services/reports/report_layout.h"

#include <array>
#include <utility>

namespace kavon {

namespace {

// Serves const and non-const lists alike, the result's constness following the list's. The pointer
// leads into the list itself, so adding or removing controls may leave it dangling.
template <typename Vec>
auto* find_control(Vec& controls, const QString& name)
{
    for (auto& c : controls)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    // All returns of an `auto` function must agree in type, so the null is cast to that of `&c`.
    // front() is only named inside decltype and never called, so an empty list is fine.
    return static_cast<decltype(&controls.front())>(nullptr);
}

// A value that is not in the table gives an empty string.
template <typename E, std::size_t N>
QString name_of(const std::array<std::pair<E, const char*>, N>& table, E value)
{
    for (const auto& [v, n] : table)
        if (v == value)
            return QString::fromLatin1(n);
    return {};
}

// Letter case does not matter: "Label" reads as control_kind::label. When nothing matches, `out`
// keeps the value it had, so a caller can set a default first.
template <typename E, std::size_t N>
bool value_of(const std::array<std::pair<E, const char*>, N>& table, const QString& text, E& out)
{
    for (const auto& [v, n] : table)
        if (text.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) {
            out = v;
            return true;
        }
    return false;
}

// A kind left out of its table turns into empty text and cannot be read back, so a new enum value
// needs a row here and a larger array size. The same holds for the tables below.
const std::array<std::pair<control_kind, const char*>, 6> control_kinds{{
    {control_kind::label, "label"}, {control_kind::field, "field"},
    {control_kind::picture, "picture"}, {control_kind::line, "line"},
    {control_kind::box, "box"}, {control_kind::barcode, "barcode"}}};

const std::array<std::pair<band_kind, const char*>, 7> band_kinds{{
    {band_kind::report_header, "report_header"}, {band_kind::page_header, "page_header"},
    {band_kind::group_header, "group_header"}, {band_kind::detail, "detail"},
    {band_kind::group_footer, "group_footer"}, {band_kind::page_footer, "page_footer"},
    {band_kind::report_footer, "report_footer"}}};

const std::array<std::pair<computed_value, const char*>, 4> computed_values{{
    {computed_value::none, "none"}, {computed_value::row_number, "row_number"},
    {computed_value::page_number, "page_number"}, {computed_value::page_count, "page_count"}}};

const std::array<std::pair<summary_kind, const char*>, 5> summary_kinds{{
    {summary_kind::none, "none"}, {summary_kind::running, "running"},
    {summary_kind::page, "page"}, {summary_kind::group, "group"},
    {summary_kind::report, "report"}}};

} // namespace

report_control* report_band::control(const QString& name) { return find_control(controls, name); }
const report_control* report_band::control(const QString& name) const { return find_control(controls, name); }

// Where several bands share a kind, as with nested groups, this reaches only the first; the others
// have to be found by name.
report_band* report_layout::band(band_kind kind)
{
    for (auto& b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

const report_band* report_layout::band(band_kind kind) const
{
    // Dropping const is harmless here: the non-const search changes nothing, and its result goes
    // out as a const pointer again.
    return const_cast<report_layout*>(this)->band(kind);
}

report_band* report_layout::band(const QString& name)
{
    for (auto& b : bands)
        if (b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

// Goes through the bands in their order, so if two bands hold a control of the same name, the one
// in the earlier band is returned.
report_control* report_layout::control(const QString& name)
{
    for (auto& b : bands)
        if (auto* c = b.control(name))
            return c;
    return nullptr;
}

const report_control* report_layout::control(const QString& name) const
{
    return const_cast<report_layout*>(this)->control(name);
}

// Lists each field once, in the order of first use, a band's group field before those of its
// controls. The first spelling stays: "Code" followed by "code" gives only "Code".
QStringList report_layout::bound_fields() const
{
    QStringList out;
    for (const auto& b : bands) {
        if (!b.group_field.isEmpty() && !out.contains(b.group_field, Qt::CaseInsensitive))
            out << b.group_field;
        for (const auto& c : b.controls)
            for (const QString& f : {c.data_field, c.format_field})
                if (!f.isEmpty() && !out.contains(f, Qt::CaseInsensitive))
                    out << f;
    }
    return out;
}

// Sets just these three; the rest of the band keeps the defaults of its type, and the caller adds
// the controls.
report_band band_of(band_kind kind, const QString& name, int height)
{
    report_band b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    return b;
}

// Fills in the fixed text and the place; the fields it is not given, such as `data_field`, keep
// their defaults.
report_control placed_text(control_kind kind, const QString& name, const QString& text, int left, int top, int width,
                           int height, text_align align)
{
    report_control c;
    c.kind = kind;
    c.name = name;
    c.text = text;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.align = align;
    return c;
}

QString to_string(control_kind kind) { return name_of(control_kinds, kind); }
QString to_string(band_kind kind) { return name_of(band_kinds, kind); }
QString to_string(computed_value value) { return name_of(computed_values, value); }
QString to_string(summary_kind kind) { return name_of(summary_kinds, kind); }
bool from_string(const QString& text, control_kind& out) { return value_of(control_kinds, text, out); }
bool from_string(const QString& text, band_kind& out) { return value_of(band_kinds, text, out); }
bool from_string(const QString& text, computed_value& out) { return value_of(computed_values, text, out); }
bool from_string(const QString& text, summary_kind& out) { return value_of(summary_kinds, text, out); }

} // namespace kavon
