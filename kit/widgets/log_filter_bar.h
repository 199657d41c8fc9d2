#pragma once
#include <QString>
#include <QWidget>
#include <optional>

class QComboBox;
class QHBoxLayout;

namespace kavon {
class persian_date_edit;
struct login_state;
}

namespace kavon::kit {

// The filter above an activity log's grid: the days from `mdate1` to
// `mdate2` (both today when the bar is made) and one user of the current
// company in `list_carbar` (its blank first line: every user). A screen
// adds its buttons to row(); `between` (when given) stands between the two
// dates, else the caption "تا".
class log_filter_bar : public QWidget {
    Q_OBJECT
public:
    explicit log_filter_bar(login_state& state, QWidget* between = nullptr, QWidget* parent = nullptr);

    persian_date_edit* from_box() const { return mdate1; }
    persian_date_edit* to_box() const { return mdate2; }
    QComboBox* user_list() const { return list_carbar; }
    QHBoxLayout* row() const { return row_; }

    // Both dates valid: else the reason is shown, the focus goes to the box
    // and false comes back.
    bool check_dates();
    // The dates as the query takes them ("" for an empty date) and the user
    // chosen (none: every user).
    QString from() const;
    QString to() const;
    std::optional<int> user_serial() const;

private:
    persian_date_edit* mdate1 = nullptr;
    persian_date_edit* mdate2 = nullptr;
    QComboBox* list_carbar = nullptr;
    QHBoxLayout* row_ = nullptr;
};

} // namespace kavon::kit
