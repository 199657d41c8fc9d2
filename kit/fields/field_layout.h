#pragma once
#include <QString>
#include <initializer_list>
#include <vector>

class QWidget;

namespace kavon::kit {

class declared_fields;

// Where a page's boxes stand, as a small nested description instead of
// hand-made layouts:
//
//   lay_out(fields, 0, column({
//       row({box("mname"), box("mfamily")}),
//       group("نشاني", {box("maddress"), own(map_button)}),
//       stretch()}));
//
// A declared box stands with its caption on its right; a column lines its
// boxes' captions up under each other; a row places its parts right to
// left; a group is a titled frame holding a column.
struct layout_part {
    enum class kind { row, column, group, box, own, stretch };
    kind what = kind::column;
    QString name;              // box: the declared box; group: the frame's title
    QWidget* widget = nullptr; // own: the screen's own widget
    std::vector<layout_part> parts;
};

layout_part row(std::initializer_list<layout_part> parts);
layout_part column(std::initializer_list<layout_part> parts);
layout_part group(QString title, std::initializer_list<layout_part> parts);
layout_part box(QString name);
layout_part own(QWidget* widget);
layout_part stretch();

// Places the boxes `fields` built for `tab` (declared_fields::build) and the
// screen's own widgets on that tab's page as `root` describes. A declared
// box of the tab that `root` does not name is not lost: it stands below,
// in a column of its own.
void lay_out(declared_fields& fields, int tab, const layout_part& root);

} // namespace kavon::kit
