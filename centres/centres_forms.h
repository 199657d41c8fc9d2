#pragma once

namespace kavon::centres {

// Adds the screens of the centres and projects to the opener: the two
// registers "CENTER" and "projeh", their collections, settings and code
// change screens.
void register_centre_forms();
// Registers the print forms of the two registers' lists; called by
// register_centre_forms().
void register_centre_prints();

} // namespace kavon::centres
