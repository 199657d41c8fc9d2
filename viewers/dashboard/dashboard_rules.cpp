#include "viewers/dashboard/dashboard_rules.h"

#include "services/data/persian_date.h"

namespace kavon::viewers::dashboard {

const QStringList& tab_tips()
{
    static const QStringList tips = {QStringLiteral("اطلاعات مالي"), QStringLiteral("خريد و فروش"),
                                     QStringLiteral("ساخت و توليد"), QStringLiteral("پرسنلي و حقوق دستمزد"),
                                     QStringLiteral("راهنما")};
    return tips;
}

QStringList production_summary_labels(int fiscal_year)
{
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
    for (int m = 1; m <= 12; ++m)
        out << persian_month_name(m);
    return out;
}

QString greeting(const QString& company_name, const QString& today, const QString& time)
{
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
    if (today)
        return QStringLiteral("توليدات امروز");
    return month.trimmed().isEmpty() ? QStringLiteral("توليد از ابتداي سال") : QStringLiteral("توليدات ماه ") + month;
}

bool typed_name_passes(const QString& typed, const QString& pointed_name)
{
    const QString t = typed.trimmed();
    return t.isEmpty() || t == pointed_name.trimmed();
}

const QStringList& enlarging_grids()
{
    static const QStringList grids = {QStringLiteral("SSDBGrid1"), QStringLiteral("SSDBGrid2"), QStringLiteral("SSDBGrid3"),
                                      QStringLiteral("SSDBGrid10"), QStringLiteral("SSDBGrid5"), QStringLiteral("SSDBGrid6"),
                                      QStringLiteral("SSDBGrid7"), QStringLiteral("SSDBGrid9")};
    return grids;
}

grid_place toggled_place(const QString& name, grid_place now, grid_place recorded, grid_place frame)
{
    const int index = int(enlarging_grids().indexOf(name));
    if (index < 0)
        return now;
    if (index < 4) {   // the four grids of the financial tab
        if (now.height != frame.height)
            return frame;
        return recorded;
    }
    if (name == QLatin1String("SSDBGrid9"))
        return now.top == recorded.top ? frame : recorded;
    if (name == QLatin1String("SSDBGrid7"))   // only its height changes
        return now.height == recorded.height ? grid_place{now.top, frame.height} : grid_place{now.top, recorded.height};
    return now.height == recorded.height ? frame : recorded;
}

} // namespace kavon::viewers::dashboard
