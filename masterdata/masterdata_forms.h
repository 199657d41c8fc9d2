#pragma once

namespace kavon::masterdata {

// Adds the 64 list screens to the opener under their form names, and the
// three base-data trees that open most of them.
void register_list_forms();

} // namespace kavon::masterdata
