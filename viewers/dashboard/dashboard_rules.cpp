/*
 * Builds the dashboard's Persian labels and captions from plain values, and decides where a grid
 * goes when it is enlarged or put back. The text functions keep no state. The placing rests on one
 * table that pairs a grid's name with its way of enlarging, which toggled_place looks up.
 */
#include "viewers/dashboard/dashboard_rules.h"

#include "services/data/persian_date.h"

namespace kavon::viewers::dashboard {

QStringList production_summary_labels(int fiscal_year)
{
    // The two earlier years are counted back from the argument: 1403 gives 1402, then 1401.
    return {QStringLiteral("ميزان توليد از اول ماه"),
            QStringLiteral("برنامه توليد اين ماه"),
            QStringLiteral("ميانگين توليد ماههاي گذشته"),
            QStringLiteral("کل ميزان توليد سال جاري"),
            QStringLiteral("ميزان توليد سال ") + QString::number(fiscal_year - 1),
            QStringLiteral(" ميزان توليد سال ") + QString::number(fiscal_year - 2)};
}

QStringList month_names()
{
    QStringList out;
    // Months count from 1 but the list from 0, so month m stands at index m - 1.
    for (int m = 1; m <= 12; ++m)
        out << persian_month_name(m);
    return out;
}

QString greeting(const QString& company_name, const QString& today, const QString& time)
{
    // Empty entries make the blank lines, so the text begins with a carriage return; the separator
    // is never a line feed.
    return QStringList{QString(), company_name, QString(), QStringLiteral("امروز ") + today, QString(), time, QString(),
                       QStringLiteral("پرسنل حاضر 00 نفر غايب 00 نفر")}
        .join(u'\r');
}

QString product_month_caption(const QString& product)
{
    return product + QStringLiteral(" مقايسه توليد در ماههاي سال براي محصول ");
}

QString product_summary_caption(const QString& product)
{
    return product + QStringLiteral(" گزارش توليد براي محصول ");
}

QString production_caption(const QString& month, bool today)
{
    // Today wins over any month passed along; a month of only spaces counts as none.
    if (today)
        return QStringLiteral("توليدات امروز");
    return month.trimmed().isEmpty() ? QStringLiteral("توليد از ابتداي سال") : QStringLiteral("توليدات ماه ") + month;
}

const std::vector<std::pair<QString, kit::enlarging>>& enlarging_grids()
{
    // The four grids of the financial tab, then those of purchase and sale.
    static const std::vector<std::pair<QString, kit::enlarging>> grids = {
        {QStringLiteral("SSDBGrid1"), kit::enlarging::unless_frame_height},
        {QStringLiteral("SSDBGrid2"), kit::enlarging::unless_frame_height},
        {QStringLiteral("SSDBGrid3"), kit::enlarging::unless_frame_height},
        {QStringLiteral("SSDBGrid10"), kit::enlarging::unless_frame_height},
        {QStringLiteral("SSDBGrid5"), kit::enlarging::by_height},
        {QStringLiteral("SSDBGrid6"), kit::enlarging::by_height},
        {QStringLiteral("SSDBGrid7"), kit::enlarging::height_only},
        {QStringLiteral("SSDBGrid9"), kit::enlarging::by_top}};
    return grids;
}

grid_place toggled_place(const QString& name, grid_place now, grid_place recorded, grid_place frame)
{
    for (const auto& [grid, how] : enlarging_grids())
        if (grid == name)
            return kit::enlarged_place(how, now, recorded, frame);
    // A grid missing from the table stays where it is.
    return now;
}

} // namespace kavon::viewers::dashboard
