#pragma once

namespace kavon {

struct login_state;

// The screens the toolbar opens that live in the shared services: page
// settings (`printer_driver`, for the report window in front or the
// company's main row) and the layout designer (`designer_report`, for the
// report named in the opening values' "report"). Each reads the session as
// it is when the screen opens.
void register_shell_forms(login_state& state);

} // namespace kavon
