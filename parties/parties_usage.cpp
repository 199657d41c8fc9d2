#include "parties/parties_usage.h"

#include "database/store/usage_registry.h"

namespace kavon::parties {

void register_party_usage()
{
    store::usage_registry::contribute(
        QStringLiteral("company"),
        store::usage_at(55, QStringLiteral("file_person"), QStringLiteral("company"),
                        QStringLiteral(" كد شركت در تعريف اشخاص حقيقي و حقوقي داراي گردش ميباشد ")));
    // A collection names its code after the message, on both person screens.
    const store::usage_place collection = store::usage_at(
        125, QStringLiteral("file_collection"), QStringLiteral("person"),
        QStringLiteral(" كد شخص در مجموع اشخاص داراي گردش ميباشد \r\r كد مجموعه "), QStringLiteral("company"),
        QStringLiteral("serial"));
    for (const QString& domain : {QStringLiteral("person"), QStringLiteral("person_legal")})
        store::usage_registry::contribute(domain, collection);
}

} // namespace kavon::parties
