#include "assets/assets_usage.h"

#include <tuple>

#include "database/asset_types.h"
#include "database/store/usage_registry.h"

namespace kavon::assets {

void register_assets_usage()
{
    const QString domain = QStringLiteral("asset_label");
    const QString company = QStringLiteral("company");
    const QString label = QStringLiteral("label");
    // A production record or a major repair of the asset, named by its
    // serial.
    store::usage_registry::contribute(
        domain, store::usage_at(10, QStringLiteral("amval_machine"), label,
                                QStringLiteral(" پلاك اموال در ثبت توليدات داراي گردش ميباشد ... شماره سريال "),
                                company, QStringLiteral("serial")));
    store::usage_registry::contribute(
        domain, store::usage_at(20, QStringLiteral("amval_tamir"), label,
                                QStringLiteral(" پلاك اموال در اسناد تعميرات اساسي داراي گردش ميباشد ... شماره سريال "),
                                company, QStringLiteral("serial")));
    // A change of label moves the card and every row of it, in this order;
    // the history keeps the label's number. The stocktake keeps the old
    // label.
    int position = 0;
    for (const char* table : {"amval_sanad", "amval_machine", "amval_shakhas", "amval_tamir"})
        store::usage_registry::contribute_rewrite(domain, {QString::fromLatin1(table), label, {}, {}, position += 10});
    store::usage_registry::contribute_rewrite(
        domain, {QStringLiteral("amval_sanad_save"), QStringLiteral("sanad"), {{QStringLiteral("no_sanad"), 27}},
                 [](const QString& code) { return QVariant(qlonglong(label_number(code))); }, position += 10});
    for (const char* table : {"amval_asset", "amval_situation"})
        store::usage_registry::contribute_rewrite(domain, {QString::fromLatin1(table), label, {}, {}, position += 10});
    // The value rows name a centre, a project and a warehouse: used, as the
    // cards and the placements are, after the placements, named by the
    // asset's label.
    for (const auto& [code_domain, column, words, at] :
         {std::tuple{"centre", "center", " كد مركز در اسناد ارزش افزوده اموال داراي گردش ميباشد ... شماره اموال ", 225},
          std::tuple{"project", "projeh", " كد پروژه در اسناد ارزش افزوده اموال داراي گردش ميباشد ... شماره اموال ", 235},
          std::tuple{"warehouse", "stock",
                     " كد انبار در اسناد ارزش افزوده اموال داراي گردش ميباشد ... كد اموال ", 75}})
        store::usage_registry::contribute(QString::fromLatin1(code_domain),
                                          store::usage_at(at, QStringLiteral("amval_asset"), QString::fromLatin1(column),
                                                          QString::fromUtf8(words), company, label));
    // A change of a centre's or a project's code moves the cards', the
    // placements' and the value rows', after the contracts'.
    for (const auto& [code_domain, column, first] :
         {std::tuple{"centre", "center", 213}, std::tuple{"project", "projeh", 233}}) {
        int at = first;
        for (const char* table : {"amval_sanad", "amval_situation", "amval_asset"})
            store::usage_registry::contribute_rewrite(QString::fromLatin1(code_domain),
                                                      {QString::fromLatin1(table), QString::fromLatin1(column), {}, {}, at++});
    }
}

} // namespace kavon::assets
