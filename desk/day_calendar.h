#pragma once
#include <QString>

#include "services/data/month_layout.h"

namespace kavon::desk {

// The day-book calendar: one month of the fiscal year as seven weekday rows
// (Saturday first) and seven columns, the weekday's name in column 0 (on
// the right of a right-to-left screen) and weeks 1 to 6 after it. Months
// start on their real weekday with their real length in that year; the
// steps stay within months 1 to 12.
class day_calendar {
public:
    static constexpr int rows = 7;
    static constexpr int columns = 7;
    static constexpr int name_column = 0;

    day_calendar(int year, int month);

    int year() const { return layout_.year; }
    int month() const { return layout_.month; }
    // Moves one month back or on; false (nothing changed) beyond month 1 or 12.
    bool step(int months);
    // The day in a cell; 0 for an empty cell and for the weekday names.
    int day_at(int row, int column) const;
    // The text a cell shows: its day, its weekday's name, or nothing.
    QString cell_text(int row, int column) const;
    // The cell of `day`, or of the month's last day when the month has no
    // such day (today's number in another year); {-1, -1} for none.
    std::pair<int, int> cell_of(int day) const;
    // "yyyy/mm/dd" of a cell; a cell without a day gives day "00", which no
    // save takes.
    QString date_of(int row, int column) const;
    // The caption above the calendar: the month's name, after the day's
    // number when the cell holds a day.
    QString caption_of(int row, int column) const;
    QString month_caption() const;

private:
    month_layout layout_;
};

} // namespace kavon::desk
