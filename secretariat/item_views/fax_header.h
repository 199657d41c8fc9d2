#pragma once
#include <QString>
#include <vector>

class QVBoxLayout;

namespace kavon::documents {
class item_view;
} // namespace kavon::documents

namespace kavon::secretariat {

// One box of a document's header on an item view: the box's name, its
// caption and the column of the document row it shows.
struct header_field {
    QString name;
    QString caption;
    QString column;
};

// The header of a fax, e-mail or archive document view: a read-only box per
// field and the check box "باطل شده" (`mbatel`), ticked when the document is
// void.
void build_header(documents::item_view& view, QVBoxLayout* area, const std::vector<header_field>& fields);
// Fills the header from the kind's document row under the item's number,
// each value as stored; without a row the boxes stay empty.
void load_header(documents::item_view& view, const std::vector<header_field>& fields);

} // namespace kavon::secretariat
