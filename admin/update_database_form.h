#pragma once
#include "kit/settings/settings_page.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace kavon {
struct login_state;
}

namespace kavon::admin {

// The upgrade of every year database of the server `update_database`: the
// list of the server's year databases, newest first; `ok` asks, then runs
// the whole upgrade on each in turn on a connection of its own. A database
// that fails is named at the end and the run goes on; the session stays on
// its own database throughout. A tool dialog of the settings kit: the
// question is its check pass, the upgrade its run.
class update_database_form : public kit::settings_dialog {
    Q_OBJECT
public:
    explicit update_database_form(login_state& state, QWidget* parent = nullptr);

    QTableWidget* grid() const { return SSDBGrid3; }
    // Runs the upgrade over the listed databases (after the question).
    void run();

private:
    static kit::settings_page_decl declaration(update_database_form* form);
    void load();
    store::save_outcome upgrade();

    login_state& state_;
    QTableWidget* SSDBGrid3 = nullptr;
    QLineEdit* Text1 = nullptr;
};

} // namespace kavon::admin
