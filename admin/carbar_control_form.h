#pragma once
#include <QWidget>

#include "kit/grid/data_grid.h"

class QComboBox;
class QPushButton;

namespace kavon {
class persian_date_edit;
namespace kit {
class log_filter_bar;
}
namespace store {
class query_model;
}
struct login_state;
}

namespace kavon::admin {

// The system log screen `carbar_control`: the log rows of a range of days,
// of every user or of one user of the current company. It only reads.
class carbar_control_form : public QWidget {
    Q_OBJECT
public:
    explicit carbar_control_form(login_state& state, QWidget* parent = nullptr);

    persian_date_edit* from_box() const;
    persian_date_edit* to_box() const;
    QComboBox* user_list() const;
    kit::data_grid* grid() const { return SSDBGrid1; }

    // "محاسبه": lists the rows; false when a date is refused (shown).
    bool calculate();
    // The button beside the dates: the first date into the second.
    void copy_date();

signals:
    void list_position_changed(int row, int count);

private:
    login_state& state_;
    kit::log_filter_bar* bar_ = nullptr;   // mdate1, mdate2, list_carbar
    QPushButton* SSCommand1 = nullptr;
    QPushButton* m_calc = nullptr;
    QPushButton* mm_delete = nullptr;
    kit::data_grid* SSDBGrid1 = nullptr;
    store::query_model* model_ = nullptr;   // made by the first calculation
};

} // namespace kavon::admin
