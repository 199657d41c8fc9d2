#pragma once
#include <QString>
#include <QStringList>
#include <array>

namespace kavon {

// The weekday names of a month calendar's rows, Saturday first.
const QStringList& calendar_weekdays();

// One month of the Jalali calendar laid out in 42 day cells, numbered 1..42:
// cell c stands in row (c - 1) mod 7 (Saturday first) of week
// (c - 1) div 7 + 1; a cell holds its day of month, 0 when empty. The month
// starts on its real weekday and has its real length (Esfand 30 days in a
// leap year, 29 otherwise).
struct month_layout {
    int year = 0;
    int month = 0;
    int start_cell = 0;   // the cell of day 1
    int length = 0;
    std::array<int, 42> cells{};
};
month_layout lay_out_month(int year, int month);

// The row (0 = Saturday) and the week (1..6) of a day cell.
inline int cell_row(int cell) { return (cell - 1) % 7; }
inline int cell_week(int cell) { return (cell - 1) / 7 + 1; }

// "yyyy/mm/dd" of a day of a month.
QString calendar_day_text(int year, int month, int day);

} // namespace kavon
