#include "items/items_usage.h"

#include "database/store/usage_registry.h"

namespace kavon::items {

void register_item_usage()
{
    store::usage_place similar;
    similar.table = QStringLiteral("stock_part_similar");
    similar.column = QStringLiteral("part");
    similar.more_columns = {QStringLiteral("part_similar")};
    similar.company_column = QStringLiteral("company");
    similar.message = QStringLiteral(" كد كالا در اطلاعات كالاي مشابه داراي گردش ميباشد \r\r كد كالا ");
    similar.detail_column = QStringLiteral("part");
    similar.position = 375;   // after the product definitions' materials, before the production programme
    store::usage_registry::contribute(QStringLiteral("item"), similar);
    store::usage_place kept;
    kept.table = QStringLiteral("stock_part_place");
    kept.column = QStringLiteral("stock");
    kept.company_column = QStringLiteral("company");
    kept.message = QStringLiteral(" كد انبار در اسناد محل قرار گرفتن كالا داراي گردش ميباشد ... كد كالا ");
    kept.detail_column = QStringLiteral("part");
    kept.position = 55;   // after the trade documents, before the fixed assets
    store::usage_registry::contribute(QStringLiteral("warehouse"), kept);
}

} // namespace kavon::items
