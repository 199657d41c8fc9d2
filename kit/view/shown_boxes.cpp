#include "kit/view/shown_boxes.h"

namespace kavon::kit {

field_decl shown_box(const shown_box_row& row)
{
    field_decl d = shown_field(QString::fromLatin1(row.box), QString::fromUtf8(row.caption),
                               row.column ? QString::fromLatin1(row.column) : QString());
    if (row.format)
        d.format = row.format;
    else if (row.column)
        d.format = &stored_text;
    d.alignment = row.alignment;
    return d;
}

std::vector<field_decl> shown_boxes(const std::vector<shown_box_row>& rows)
{
    return made_of(rows, shown_box);
}

shown_part captioned_box(const captioned_box_row& row)
{
    shown_part p = captioned_part(shown_box(row.box), QString::fromLatin1(row.label), QString::fromLatin1(row.after));
    p.placeholder = QString::fromUtf8(row.placeholder);
    return p;
}

std::vector<shown_part> captioned_boxes(const std::vector<captioned_box_row>& rows)
{
    return made_of(rows, captioned_box);
}

shown_part placed_or_check(QString name, QString column)
{
    shown_part p = placed_part(name);
    p.or_check = true;
    p.fields.push_back(shown_field(std::move(name), {}, std::move(column)));
    return p;
}

} // namespace kavon::kit
