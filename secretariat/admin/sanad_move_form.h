#pragma once
#include <QDialog>

#include "secretariat/admin/sanad_move.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kavon {
struct login_state;
}

namespace kavon::secretariat {

// The letter move dialog: the kind of letter, the register number to move
// and the number it is to take; `ok` asks, moves and says so, staying open
// with its entries; `ansaraf` and Esc close it.
class sanad_move_form : public QDialog {
    Q_OBJECT
public:
    // The automation's move.
    explicit sanad_move_form(login_state& state, QWidget* parent = nullptr);
    sanad_move_form(const move_declaration& edition, login_state& state, QWidget* parent = nullptr);

    // `ok`: asks, checks and moves; true when the letter moved.
    bool move();

    QComboBox* kind_box() const { return kind_; }
    QLineEdit* from_box() const { return from_; }
    QLineEdit* to_box() const { return to_; }
    QPushButton* button(const QString& name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* number_box(const char* name);

    const move_declaration& edition_;
    login_state& state_;
    QComboBox* kind_ = nullptr;
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
};

} // namespace kavon::secretariat
