#include "assets/asset_sums.h"

namespace kavon::assets {

const store::kept_sums& booked_sums()
{
    static const store::kept_sums sums{QStringLiteral("amval_asset_sums"),
                                       QStringLiteral("amval_asset"),
                                       {QStringLiteral("company"), QStringLiteral("date"), QStringLiteral("moein")},
                                       QStringLiteral("asset"),
                                       QStringLiteral("booked")};
    return sums;
}

} // namespace kavon::assets
