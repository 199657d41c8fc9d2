/*
 * Places the days of a Jalali month into a grid of weeks that start on Saturday, and formats a day
 * as padded text.
 */
#include "services/data/month_layout.h"

#include <QCalendar>
#include <QDate>

namespace kavon {

const QStringList& calendar_weekdays()
{
    static const QStringList days{QStringLiteral("شنبه"),    QStringLiteral("يكشنبه"),   QStringLiteral("دوشنبه"),
                                  QStringLiteral("سه شنبه"), QStringLiteral("چهارشنبه"), QStringLiteral("پنجشنبه"),
                                  QStringLiteral("جمعه")};
    return days;
}

month_layout lay_out_month(int year, int month)
{
    month_layout out;
    out.year = year;
    out.month = month;
    const QCalendar jalali(QCalendar::System::Jalali);
    const QDate first = jalali.dateFromParts(year, month, 1);
    // A month that does not exist keeps its year and number, with length, start cell and cells all
    // 0.
    if (!first.isValid())
        return out;
    out.length = jalali.daysInMonth(month, year);
    // Qt counts Monday 1 .. Sunday 7; the calendar's rows start on Saturday.
    out.start_cell = (first.dayOfWeek(jalali) + 1) % 7 + 1;
    // Farvardin 1400 starts on a Sunday: (7 + 1) % 7 + 1 gives cell 2, so day 31 goes to index 31.
    for (int day = 1; day <= out.length; ++day)
        out.cells[size_t(out.start_cell + day - 2)] = day;
    return out;
}

QString calendar_day_text(int year, int month, int day)
{
    return QStringLiteral("%1/%2/%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

} // namespace kavon
