#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kavon {
struct login_state;
}

namespace kavon::admin {

// The upgrade of every year database of the server `update_database`: the
// list of the server's year databases, newest first; `ok` asks, then runs
// the whole upgrade on each in turn on a connection of its own. A database
// that fails is named at the end and the run goes on; the session stays on
// its own database throughout.
class update_database_form : public QDialog {
    Q_OBJECT
public:
    explicit update_database_form(login_state& state, QWidget* parent = nullptr);

    QTableWidget* grid() const { return SSDBGrid3; }
    // Runs the upgrade over the listed databases (after the question).
    void run();

private:
    void load();

    login_state& state_;
    QLabel* label = nullptr;
    QTableWidget* SSDBGrid3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* anseraf = nullptr;
};

} // namespace kavon::admin
