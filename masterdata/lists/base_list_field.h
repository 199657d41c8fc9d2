#pragma once
#include <QString>

#include "kit/fields/field_decl.h"
#include "masterdata/lists/list_definitions.h"

namespace kavon::masterdata {

// The rows a list box offers from base list `code` of `store` for the
// session's company: each entry's name (shown and stored) and its code. The
// list is read at its first use and again only when its change time moved,
// so an open box sees another user's change the next time it opens.
kit::list_rows base_list_rows(list_store store, int code);

// A box picking a name from a base list (see kit::field_kind::list): it
// refills as it opens, refuses a typed name the list does not hold and
// keeps a record's stored name that has since left the list.
kit::field_decl base_list_field(QString box, QString caption, QString column, int longest, list_store store, int code);

// The same box offering a blank first row to clear it, with the picture
// button `button` beside it that opens the list's editor as the screen
// `opener` does (its right check included).
kit::field_decl base_list_field_with_editor(QString box, QString caption, QString column, int longest,
                                            list_store store, int code, QString opener, QString button);

} // namespace kavon::masterdata
