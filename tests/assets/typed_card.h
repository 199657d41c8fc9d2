#pragma once
#include <QString>

#include "database/store/register_store.h"

namespace kavon::test {

// An asset card as its screen hands it in, every rule met, without lines.
inline store::declared_record typed_card(const QString& label)
{
    store::declared_record r;
    const auto s = [](const char* text) { return QString::fromUtf8(text); };
    const auto set = [&r](const char* column, const QVariant& v) { r.row.set(QString::fromLatin1(column), v); };
    set("label", label);
    set("label_name", s("ميز كار"));
    set("pelak", QStringLiteral("P-1"));
    set("barcode", QStringLiteral("B-1"));
    set("serial", QStringLiteral("S-9"));
    set("model", QStringLiteral("M-2"));
    set("part", QStringLiteral("12"));
    set("unit", s("عدد"));
    set("tabag", s("اداري"));
    set("band", s("مبلمان"));
    set("moein", QStringLiteral("11"));
    set("moein_asset", QStringLiteral("8101"));
    set("taf_asset", QStringLiteral("20"));
    set("kharid_price", QStringLiteral("1,500"));
    set("tamam", QStringLiteral("1000"));
    set("date", QStringLiteral("1402/01/15"));
    set("ravash", s("مستقيم"));
    set("mofid", QStringLiteral("5"));
    set("zarib", QString());
    set("tolid", QString());
    set("asset_first", QStringLiteral("100"));
    set("asset_before", QStringLiteral("50"));
    set("attach", s("توضيح"));
    set("amani", 1);
    set("amani_person", s("احمد"));
    set("car", 1);
    set("car_number", QStringLiteral("12ب345"));
    return r;
}

} // namespace kavon::test
