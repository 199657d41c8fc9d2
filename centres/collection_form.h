#pragma once
#include "centres/collections.h"
#include "kit/collection/collection_screen.h"

namespace kavon {
struct login_state;
}

namespace kavon::centres {

struct centre_kind;

// The centre collections `center_collection` and the project collections
// `projeh_collection`: one collection with its grid of codes on the entry
// tab, every collection of the company on the list tab.
class collection_form : public kit::collection_screen {
    Q_OBJECT
public:
    collection_form(const centre_kind& kind, login_state& state, kit::screen_access access = {},
                    QWidget* parent = nullptr);

    static record::record_screen_declaration declaration(const centre_kind& kind);
};

} // namespace kavon::centres
