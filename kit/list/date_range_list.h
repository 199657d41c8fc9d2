#pragma once
#include <QString>
#include <optional>
#include <utility>

class QHBoxLayout;
class QLineEdit;
class QWidget;

namespace kavon {
class persian_date_edit;
struct login_state;
namespace kit {
class data_grid;
}
}

namespace kavon::kit {

// The parts of the registration-date list screens (see range_list_screen):
// a filter row over a grid, the date boxes `mdate1` .. `mdate2`, the
// register row boxes `mdaftar_num1` .. `mdaftar_num2` and what "محاسبه"
// checks before listing.

// "از تاريخ ثبت" `mdate1` "تا" `mdate2` added to the filter row; the dates
// start blank and show their refusals as messages.
struct date_range_boxes {
    persian_date_edit* from = nullptr;
    persian_date_edit* to = nullptr;
};
date_range_boxes add_date_range(QWidget* screen, QHBoxLayout* row);

// "از رديف دفتر" `mdaftar_num1` "تا" `mdaftar_num2` added to the filter row,
// each box holding up to `max_length` characters.
struct row_range_boxes {
    QLineEdit* from = nullptr;
    QLineEdit* to = nullptr;
};
row_range_boxes add_row_range(QWidget* screen, QHBoxLayout* row, int max_length, int width);

// The grid `SSDBGrid1` below the filter row, whole rows selected.
kit::data_grid* add_list_grid(QWidget* screen, QHBoxLayout* row);

// Both dates accepted; the first one refused keeps the focus.
bool dates_accepted(const date_range_boxes& dates);
// A date box's text as a bound: empty for the blank date.
QString date_bound(const persian_date_edit* box);

// A register row bound as typed: blank is 0; digits only, at most nine.
std::optional<qint64> row_bound(const QString& text);

// The register row bounds: blank boxes become "0"; a box refused shows the
// session's invalid-value message, keeps the focus and gives nothing.
std::optional<std::pair<qint64, qint64>> read_row_range(const row_range_boxes& rows, const login_state& state);

// The grid's saved layout read, or, when none is saved, the grid as built
// written as its layout.
void restore_grid_layout(kit::data_grid* grid);

} // namespace kavon::kit
