#pragma once
#include "kit/finalise/period_finalise.h"

namespace kavon::assets {

// The forms and the right of finalising asset cards by label range.
namespace asset_finalise_forms {
inline const QString finalise = QStringLiteral("AMVAL_final");
inline const QString unfinalise = QStringLiteral("AMVAL_unfinal");
inline const QString unfinalise_right = QStringLiteral("menu_amval_unfinal");
} // namespace asset_finalise_forms

// Asset cards made final, or changeable again, over a range of labels
// compared by their bytes, with a history row per card that changes and
// the run's row in the asset log. Finalising needs the card's update
// right and closes when done; un-finalising needs its menu item's right,
// checked again at `ok`, and stays open.
const kit::finalise_member& asset_finalise_member();
const kit::finalise_member& asset_unfinalise_member();

} // namespace kavon::assets
