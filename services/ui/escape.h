#pragma once

class QWidget;

namespace kavon {

// Esc closes the active form: the modal form on top, else the main window's
// active child form, else the active top-level form (never the main window
// itself). Any other key does nothing.
void close_form_on_escape(int key);

// Routes Esc to close_form_on_escape for every form of the application, so
// that forms need no key handler of their own. An open drop-down or an open
// cell editor keeps Esc for itself. Installed once at start-up.
void install_escape_closer();

// A form that must not close on Esc (the note pad, which would lose the
// drawing).
void set_escape_exempt(QWidget* form, bool exempt = true);
bool is_escape_exempt(const QWidget* form);

// The form Esc would close now, or nullptr.
QWidget* active_form();

} // namespace kavon
