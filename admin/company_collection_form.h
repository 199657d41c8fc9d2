#pragma once
#include "kit/collection/collection_screen.h"

namespace kavon {
struct login_state;
}

namespace kavon::admin {

// The company collections `company_collection`: one collection with its
// member companies on the entry tab, every collection on the list tab.
class company_collection_form : public kit::collection_screen {
    Q_OBJECT
public:
    explicit company_collection_form(login_state& state, kit::screen_access access = {}, QWidget* parent = nullptr);

    static record::record_screen_declaration declaration();
};

} // namespace kavon::admin
