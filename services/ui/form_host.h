#pragma once

class QMdiArea;
class QWidget;

namespace kavon {

// The main window's multiple-document area that receives child forms. The
// main window registers it when it is built and clears it (nullptr) when it
// goes; until then child forms open as ordinary top-level windows. The area
// shows scroll bars while a child form reaches beyond it.
void set_form_host(QMdiArea* area);
QMdiArea* form_host();

// The main window itself (the host's top-level window), or nullptr.
QWidget* form_host_window();

} // namespace kavon
