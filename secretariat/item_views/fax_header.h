#pragma once
#include <QString>
#include <vector>

#include "kit/fields/field_decl.h"

namespace kavon::secretariat {

// One box of a document's header on an item view: the box's name, its
// caption and the column of the document row it shows.
struct header_field {
    QString name;
    QString caption;
    QString column;
};

// The header of a fax, e-mail or archive document view: a read-only box per
// field, filled as stored from the kind's document row under the item's
// number, and the check box "باطل شده" (`mbatel`), ticked when the document
// is void. Without a row the boxes stay empty.
std::vector<kit::field_decl> header_fields(const std::vector<header_field>& fields);

} // namespace kavon::secretariat
