#pragma once
// A read-only view's boxes declared as rows of a table, read by one loop:
// each row a box's caption, name and column, the way it shows the value
// and its text's alignment. A row without a column stays empty, or is
// bound later (bind_unbound), or the owner fills it.
#include <QString>
#include <QtCore/qnamespace.h>
#include <vector>

#include "kit/fields/field_decl.h"
#include "kit/fields/field_order.h"
#include "kit/view/shown_view.h"

namespace kavon::kit {

struct shown_box_row {
    const char* caption = "";     // UTF-8; empty: none
    const char* box = "";
    const char* column = nullptr;
    // The text made from the value; none: the stored text where the row
    // names a column, the owner's rule where it does not.
    QString (*format)(const QVariant& value) = nullptr;
    Qt::Alignment alignment{};
};

field_decl shown_box(const shown_box_row& row);
std::vector<field_decl> shown_boxes(const std::vector<shown_box_row>& rows);

// A captioned box of a cells part as a row of a table: the box under its
// caption, the name of the caption's label where the settings or the
// document set its text (empty: unnamed), the owner's widget beside the box
// (a link button; empty: none) and a list box's own text while it holds
// nothing.
struct captioned_box_row {
    shown_box_row box;
    const char* label = "";
    const char* after = "";
    const char* placeholder = "";
};
shown_part captioned_box(const captioned_box_row& row);
std::vector<shown_part> captioned_boxes(const std::vector<captioned_box_row>& rows);

// The owner's widget `name` where it places one, else a check box `name`
// ticked where the shown row's `column` holds 1.
shown_part placed_or_check(QString name, QString column);

} // namespace kavon::kit
