#pragma once

namespace kavon::statements {

// The statements' screens and print forms, registered with the opener and
// the print forms' registry.
void register_statements_forms();

} // namespace kavon::statements
