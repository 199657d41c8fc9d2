#include "parties/parties_usage.h"

#include "database/store/usage_registry.h"

namespace kavon::parties {

void register_party_usage()
{
    store::usage_place persons;
    persons.table = QStringLiteral("file_person");
    persons.column = QStringLiteral("company");
    persons.message = QStringLiteral(" كد شركت در تعريف اشخاص حقيقي و حقوقي داراي گردش ميباشد ");
    persons.position = 55;
    store::usage_registry::contribute(QStringLiteral("company"), persons);
    // A collection names its code after the message, on both person screens.
    store::usage_place collection;
    collection.table = QStringLiteral("file_collection");
    collection.column = QStringLiteral("person");
    collection.company_column = QStringLiteral("company");
    collection.message = QStringLiteral(" كد شخص در مجموع اشخاص داراي گردش ميباشد ") + QStringLiteral("\r\r") +
                         QStringLiteral(" كد مجموعه ");
    collection.detail_column = QStringLiteral("serial");
    collection.position = 125;
    for (const QString& domain : {QStringLiteral("person"), QStringLiteral("person_legal")})
        store::usage_registry::contribute(domain, collection);
}

} // namespace kavon::parties
