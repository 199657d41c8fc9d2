#pragma once

namespace kavon {

// Registers the automation's screens with the opener: settings, chart and
// posts.
void register_secretariat_forms();
// Registers the print forms of the automation's screens with the print
// button; called by register_secretariat_forms().
void register_secretariat_prints();

} // namespace kavon
