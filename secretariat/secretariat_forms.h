#pragma once

namespace kavon {

// Registers the automation's screens with the opener: settings, chart and
// posts.
void register_secretariat_forms();

} // namespace kavon
