#include "centres/centres_usage.h"

#include "database/store/usage_registry.h"

namespace kavon::centres {

void register_centre_usage()
{
    // A collection names its code after the message; it comes after the
    // secretariat's letters.
    store::usage_registry::contribute(
        QStringLiteral("centre"),
        store::usage_at(204, QStringLiteral("center_collection"), QStringLiteral("center"),
                        QStringLiteral(" كد مركز در مجموع مراكز داراي گردش ميباشد ... كد مجموعه "),
                        QStringLiteral("company"), QStringLiteral("serial")));
    store::usage_registry::contribute(
        QStringLiteral("project"),
        store::usage_at(214, QStringLiteral("projeh_collection"), QStringLiteral("projeh"),
                        QStringLiteral(" كد پروژه در مجموع پروژه داراي گردش ميباشد ... كد مجموعه "),
                        QStringLiteral("company"), QStringLiteral("serial")));
    // A change of code moves the collections' members, after the
    // secretary's day book.
    store::usage_registry::contribute_rewrite(QStringLiteral("centre"),
                                              {QStringLiteral("center_collection"), QStringLiteral("center"), {}, {}, 15});
    store::usage_registry::contribute_rewrite(QStringLiteral("project"),
                                              {QStringLiteral("projeh_collection"), QStringLiteral("projeh"), {}, {}, 45});
}

} // namespace kavon::centres
