#pragma once

namespace kavon {

// Busy pointer around long work. end_busy always returns to the plain
// arrow, however many begin_busy calls preceded it (error paths rely on a
// single end_busy).
void begin_busy();
void end_busy();

// begin_busy now, end_busy when the scope ends (also on an exception).
class busy_guard {
public:
    busy_guard() { begin_busy(); }
    ~busy_guard() { end_busy(); }
    busy_guard(const busy_guard&) = delete;
    busy_guard& operator=(const busy_guard&) = delete;
};

// Lets pending window events run once. The value is accepted for the
// callers' sake and never makes the call wait.
void pause_seconds(float value);

} // namespace kavon
