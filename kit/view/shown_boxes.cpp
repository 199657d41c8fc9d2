#include "kit/view/shown_boxes.h"

namespace kavon::kit {

field_decl shown_box(const shown_box_row& row)
{
    field_decl d = shown_field(QString::fromLatin1(row.box), QString::fromUtf8(row.caption),
                               row.column ? QString::fromLatin1(row.column) : QString());
    d.format = row.format;
    d.alignment = row.alignment;
    return d;
}

std::vector<field_decl> shown_boxes(std::initializer_list<shown_box_row> rows)
{
    std::vector<field_decl> out;
    out.reserve(rows.size());
    for (const shown_box_row& r : rows)
        out.push_back(shown_box(r));
    return out;
}

std::vector<shown_part> captioned_boxes(std::initializer_list<captioned_box_row> rows)
{
    std::vector<shown_part> out;
    out.reserve(rows.size());
    for (const captioned_box_row& r : rows)
        out.push_back(captioned_part(shown_box(r.box), QString::fromLatin1(r.label), QString::fromLatin1(r.after)));
    return out;
}

shown_part placed_or_check(QString name, QString column)
{
    shown_part p = placed_part(name);
    p.or_check = true;
    p.fields.push_back(shown_field(std::move(name), {}, std::move(column)));
    return p;
}

} // namespace kavon::kit
