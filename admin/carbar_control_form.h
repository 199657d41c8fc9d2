#pragma once
#include <QWidget>

class QComboBox;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace kavon {
class persian_date_edit;
struct login_state;
}

namespace kavon::admin {

// The system log screen `carbar_control`: the log rows of a range of days,
// of every user or of one user of the current company. It only reads.
class carbar_control_form : public QWidget {
    Q_OBJECT
public:
    explicit carbar_control_form(login_state& state, QWidget* parent = nullptr);

    persian_date_edit* from_box() const { return mdate1; }
    persian_date_edit* to_box() const { return mdate2; }
    QComboBox* user_list() const { return list_carbar; }
    QTableView* grid() const { return SSDBGrid1; }

    // "محاسبه": lists the rows; false when a date is refused (shown).
    bool calculate();
    // The button beside the dates: the first date into the second.
    void copy_date();

signals:
    void list_position_changed(int row, int count);

private:
    login_state& state_;
    persian_date_edit* mdate1 = nullptr;
    persian_date_edit* mdate2 = nullptr;
    QPushButton* SSCommand1 = nullptr;
    QComboBox* list_carbar = nullptr;
    QPushButton* m_calc = nullptr;
    QPushButton* mm_delete = nullptr;
    QTableView* SSDBGrid1 = nullptr;
    QStandardItemModel* model_ = nullptr;
};

} // namespace kavon::admin
