#include "centres/centres_usage.h"

#include "database/store/usage_registry.h"

namespace kavon::centres {

void register_centre_usage()
{
    // A collection names its code after the message; it comes after the
    // secretariat's letters.
    const struct {
        const char* domain;
        const char* table;
        const char* column;
        QString message;
        int position;
    } collections[] = {
        {"centre", "center_collection", "center", QStringLiteral(" كد مركز در مجموع مراكز داراي گردش ميباشد ... كد مجموعه "), 204},
        {"project", "projeh_collection", "projeh", QStringLiteral(" كد پروژه در مجموع پروژه داراي گردش ميباشد ... كد مجموعه "), 214},
    };
    for (const auto& c : collections) {
        store::usage_place p;
        p.table = QString::fromLatin1(c.table);
        p.column = QString::fromLatin1(c.column);
        p.company_column = QStringLiteral("company");
        p.message = c.message;
        p.detail_column = QStringLiteral("serial");
        p.position = c.position;
        store::usage_registry::contribute(QString::fromLatin1(c.domain), p);
    }
}

} // namespace kavon::centres
