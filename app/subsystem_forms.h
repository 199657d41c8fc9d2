#pragma once
// Every subsystem's screens, prints and usage places registered with the
// opener, in the order the program registers them at its start.
namespace kavon {

void register_subsystem_forms();

} // namespace kavon
