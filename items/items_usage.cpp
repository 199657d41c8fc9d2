#include "items/items_usage.h"

#include "database/store/usage_registry.h"

namespace kavon::items {

void register_item_usage()
{
    // After the product definitions' materials, before the production
    // programme.
    store::usage_place similar = store::usage_at(
        365, QStringLiteral("stock_part_similar"), QStringLiteral("part"),
        QStringLiteral(" كد كالا در اطلاعات كالاي مشابه داراي گردش ميباشد \r\r كد كالا "), QStringLiteral("company"),
        QStringLiteral("part"));
    similar.more_columns = {QStringLiteral("part_similar")};
    store::usage_registry::contribute(QStringLiteral("item"), similar);
    // After the trade documents, before the fixed assets.
    store::usage_registry::contribute(
        QStringLiteral("warehouse"),
        store::usage_at(55, QStringLiteral("stock_part_place"), QStringLiteral("stock"),
                        QStringLiteral(" كد انبار در اسناد محل قرار گرفتن كالا داراي گردش ميباشد ... كد كالا "),
                        QStringLiteral("company"), QStringLiteral("part")));
}

} // namespace kavon::items
