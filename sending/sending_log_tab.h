#pragma once
#include <QString>
#include <QWidget>
#include <vector>

#include "kit/grid/data_grid.h"
#include "sending/sending_log.h"

class QComboBox;
class QPushButton;

namespace kavon {
class persian_date_edit;
namespace kit {
class log_filter_bar;
}
struct login_state;
namespace store {
class query_model;
}
}

namespace kavon::sending {

// A column of the log grid: the field and its caption.
struct log_column {
    QString field;
    QString caption;
};

// The "گزارشات" tab of a sending screen over its send log (any table laid
// out as the system log: `SMS_carbar_control`, `fax_carbar_control`): the
// dates "از تاريخ" / "تا" (today when the tab is made), the user list
// `list_carbar` (the company's users; blank: every user), "محاسبه" lists the
// current company's rows in the grid `SSDBGrid2`, "حذف اطلاعات" purges them
// after its question, with the purge row in the same transaction.
class sending_log_tab : public QWidget {
    Q_OBJECT
public:
    sending_log_tab(QString table, std::vector<log_column> columns, login_state& state, QWidget* parent = nullptr);

    persian_date_edit* from_box() const;
    persian_date_edit* to_box() const;
    QComboBox* user_list() const;
    kit::data_grid* grid() const { return SSDBGrid2; }
    QPushButton* calculate_button() const { return m_calc1; }
    QPushButton* purge_button() const { return m_delete; }

    // "محاسبه": false when a date is refused (shown, focus in its box) or
    // the rows cannot be read (reported).
    bool calculate();
    // "حذف اطلاعات": the question " اسناد بطور كامل حذف ميگردند ..... ادامه",
    // the purge, the list again and " اسناد حذف شدند ". False when not
    // confirmed or failed (rolled back and reported).
    bool purge();

    // The filter the boxes stand for.
    log_filter filter() const;

private:
    QString table_;
    std::vector<log_column> columns_;
    login_state& state_;
    kit::log_filter_bar* bar_ = nullptr;   // mdate1, mdate2, list_carbar
    QPushButton* m_calc1 = nullptr;
    QPushButton* m_delete = nullptr;
    kit::data_grid* SSDBGrid2 = nullptr;
    store::query_model* model_ = nullptr;   // made by the first listing
};

} // namespace kavon::sending
