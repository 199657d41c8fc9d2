#pragma once

#include "database/store/settings_row.h"

namespace kavon {
class connection;
}

namespace kavon::centres {

struct centre_kind;

// The company's switch in `center_setup` (`projeh_setup`): whether the
// shared pick list offers active centres (projects) only. The switch acts
// from the next loading of the shared lists (login, change of company or
// fiscal year).
// The settings row of the kind, as its settings page owns it.
store::settings_decl centre_setup_row(const centre_kind& kind);

class centre_setup {
public:
    centre_setup(connection& conn, const centre_kind& kind, int company);

    // The switch of the company's first row; the row is created (with the
    // switch off) when the company has none.
    bool active_only();
    // Writes the switch into the company's row.
    void set_active_only(bool on);

private:
    connection& conn_;
    const centre_kind& kind_;
    int company_;
};

} // namespace kavon::centres
