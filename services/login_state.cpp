#include "services/login_state.h"

#include <QCalendar>

#include "database/connection.h"
#include "database/store/store_texts.h"

namespace kavon {

namespace {
QString digits(int length)
{
    QString out;
    for (int i = 0; i < length; ++i)
        out += QChar(u'0' + (i + 1) % 10);
    return out;
}
} // namespace

login_state::login_state()
    : company_header_1(digits(50)), company_header_2(digits(40)), company_header_3(digits(30)),
      invalid_value_message(store::texts::invalid_value),
      month_names{QStringLiteral("فروردين"), QStringLiteral("ارديبهشت"), QStringLiteral("خرداد"),
                  QStringLiteral("تير"), QStringLiteral("مرداد"), QStringLiteral("شهريور"),
                  QStringLiteral("مهر"), QStringLiteral("آبان"), QStringLiteral("آذر"),
                  QStringLiteral("دي"), QStringLiteral("بهمن"), QStringLiteral("اسفند")}
{
}

void login_state::fill_month_lengths()
{
    for (int m = 0; m < 6; ++m)
        month_lengths[size_t(m)] = QStringLiteral("31");
    for (int m = 6; m < 11; ++m)
        month_lengths[size_t(m)] = QStringLiteral("30");
    // Esfand has 30 days in a leap year; a fixed 29 would refuse its last day.
    const int year = current_fiscal_year.toInt();
    const QCalendar jalali(QCalendar::System::Jalali);
    month_lengths[11] = QString::number(year > 0 ? jalali.daysInMonth(12, year) : 29);
}

login_state& current_login()
{
    static login_state state;
    return state;
}

} // namespace kavon
