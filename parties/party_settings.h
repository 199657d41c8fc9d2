#pragma once
#include <QString>

#include "database/store/settings_row.h"

namespace kavon {
class connection;
}

namespace kavon::parties {

// The party settings of a company (`file_setup`): the width of person codes
// and whether the shared person list holds active persons only.
struct party_settings {
    int serial_width = 5;
    bool active_only = false;
};

// The settings row as the settings page owns it (`serial_width`, `active`).
const store::settings_decl& party_settings_row();

// The company's settings; width 5 and all persons when it has no row.
party_settings read_party_settings(connection& conn, short company);

// The settings screen's reading: the company's row, created with the
// defaults when it has none.
party_settings open_party_settings(connection& conn, short company);

// The width a save may keep: once the company has a person, the width that
// was loaded stays (codes are never rewritten by a width change).
int allowed_width(connection& conn, short company, int loaded_width, int typed_width);

// Writes both settings of the company's row.
void save_party_settings(connection& conn, short company, const party_settings& settings);

} // namespace kavon::parties
