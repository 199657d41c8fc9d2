#include "admin/admin_usage.h"

#include "database/store/usage_registry.h"

namespace kavon {

void register_admin_usage()
{
    // A company is used by its users, first of all, and by a company
    // collection, last, named by its code.
    store::usage_place users;
    users.table = QStringLiteral("carbar");
    users.column = QStringLiteral("company");
    users.message = QStringLiteral(" كاربري با اين كد شركت تعريف شده ميباشد ");
    users.position = 5;
    store::usage_registry::contribute(QStringLiteral("company"), users);
    store::usage_place collection;
    collection.table = QStringLiteral("company_collection");
    collection.column = QStringLiteral("company");
    collection.message = QStringLiteral(" كد شركت در مجموع شركتها داراي گردش ميباشد ... كد مجموعه ");
    collection.detail_column = QStringLiteral("serial");
    collection.position = 106;
    store::usage_registry::contribute(QStringLiteral("company"), collection);
}

} // namespace kavon
