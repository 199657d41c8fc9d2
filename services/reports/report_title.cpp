#include "services/reports/report_title.h"

namespace kavon {

// Report titles are kept per company once the titles screen exists; until
// then every report keeps the plain heading.
QString report_title(connection*, short, const QString&)
{
    return {};
}

} // namespace kavon
