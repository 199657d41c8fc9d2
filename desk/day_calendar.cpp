/*
 * Keeps one month as a flat run of cells and answers in table terms, where a row is a weekday and
 * each column after the first a week. step() replaces the layout, so cells looked up before it no
 * longer apply.
 */
#include "desk/day_calendar.h"

#include <algorithm>

#include "services/data/persian_date.h"

namespace kavon::desk {

// A month text that fails to convert arrives as 0 and becomes 1.
day_calendar::day_calendar(int year, int month) : layout_(lay_out_month(year, std::clamp(month, 1, 12))) {}

bool day_calendar::step(int months)
{
    const int month = layout_.month + months;
    if (month < 1 || month > 12)
        return false;
    layout_ = lay_out_month(layout_.year, month);
    return true;
}

int day_calendar::day_at(int row, int column) const
{
    if (row < 0 || row >= rows || column <= name_column || column >= columns)
        return 0;
    // Cells run down week by week: row 3 of column 2 is (2 - 1) * 7 + 3 = 10.
    return layout_.cells[size_t((column - 1) * 7 + row)];
}

QString day_calendar::cell_text(int row, int column) const
{
    if (column == name_column)
        return row >= 0 && row < rows ? calendar_weekdays().at(row) : QString();
    const int day = day_at(row, column);
    return day ? QString::number(day) : QString();
}

std::pair<int, int> day_calendar::cell_of(int day) const
{
    const int wanted = std::min(day, layout_.length);
    if (wanted < 1)
        return {-1, -1};
    const int cell = layout_.start_cell + wanted - 1;
    return {cell_row(cell), cell_week(cell)};
}

QString day_calendar::date_of(int row, int column) const
{
    return calendar_day_text(layout_.year, layout_.month, day_at(row, column));
}

QString day_calendar::month_caption() const { return persian_month_name(layout_.month); }

QString day_calendar::caption_of(int row, int column) const
{
    const int day = day_at(row, column);
    return day ? QString::number(day) + u' ' + month_caption() : month_caption();
}

} // namespace kavon::desk
