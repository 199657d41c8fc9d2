#include "admin/admin_usage.h"

#include "database/store/usage_registry.h"

namespace kavon {

void register_admin_usage()
{
    // A company is used by its users, first of all, and by a company
    // collection, last, named by its code.
    store::usage_registry::contribute(QStringLiteral("company"),
                                      store::usage_at(5, QStringLiteral("carbar"), QStringLiteral("company"),
                                                      QStringLiteral(" كاربري با اين كد شركت تعريف شده ميباشد ")));
    store::usage_registry::contribute(
        QStringLiteral("company"),
        store::usage_at(106, QStringLiteral("company_collection"), QStringLiteral("company"),
                        QStringLiteral(" كد شركت در مجموع شركتها داراي گردش ميباشد ... كد مجموعه "), {},
                        QStringLiteral("serial")));
}

} // namespace kavon
