#pragma once

namespace kavon {

// The program: start-up, login, main window, until Exit. Returns the exit
// code. The data root must be set.
int run_kavon();

} // namespace kavon
