/*
 * Describes asset cards to the shared finalise code in kit: one descriptor for making a range of
 * labels final, and a second, derived from it, for undoing that. Both are constant data built on
 * first use, and nothing here touches the database itself.
 */
#include "assets/asset_finalise.h"

#include "assets/asset_card.h"
#include "assets/asset_sums.h"
#include "database/asset_types.h"

namespace kavon::assets {

// The lambda runs once, at the first call; later calls return the same object, so the reference
// stays valid until the program ends.
const kit::finalise_member& asset_finalise_member()
{
    static const kit::finalise_member member = [] {
        kit::finalise_member m;
        m.form_name = asset_finalise_forms::finalise;
        m.caption = QStringLiteral("فرم قطعي نمودن اموال & اموال ");
        m.table = QStringLiteral("amval_sanad");
        m.range_column = QStringLiteral("label");
        m.range = kit::finalise_range_kind::text;
        m.proposal = kit::finalise_proposal::whole_span;
        m.right = asset_rights::update;
        m.text_flag = true;
        m.history_kind = asset_history_kind;
        m.history_key = QStringLiteral("label");
        m.history_number = &label_number;
        // Stores a pointer, so the object line_sums returns must live as long as this static.
        m.owned_sums = {&line_sums()};
        m.log_module = companies::module_log::amval;
        m.log_prefix = QStringLiteral(" اموال از پلاك ");
        m.range_between = QStringLiteral(" تا پلاك ");
        // Must follow the assignment of log_prefix, or it would copy an empty text.
        m.unfinalise_log_prefix = m.log_prefix;
        m.last_label = QStringLiteral("آخرين پلاك قطعي شده ");
        m.from_label = QStringLiteral("كليه اموال از پلاك");
        m.to_label = QStringLiteral("تا پلاك");
        m.to_tail = QStringLiteral("قطعي ميگردند");
        m.unfinalise_to_tail = QStringLiteral("غير قطعي ميگردند");
        m.warning = QStringLiteral("توجه داشته باشيد کليه اسناد قطعي ميگردند ");
        m.unfinalise_warning = QStringLiteral("توجه داشته باشيد کليه اسناد غير قطعي ميگردند ");
        m.ask = false;
        m.unfinalise_fixed_start = true;
        m.help_caption = QStringLiteral("فرم قطعي نمودن اموال & اموال");
        m.help_key = QStringLiteral("amval_final");
        m.unfinalise_right = asset_finalise_forms::unfinalise_right;
        m.close_when_done = true;
        return m;
    }();
    return member;
}

// Takes the whole finalise descriptor as its base, which is why the unfinalise texts and right are
// set there.
const kit::finalise_member& asset_unfinalise_member()
{
    static const kit::finalise_member member =
        kit::unfinalise_member_of(asset_finalise_member(), asset_finalise_forms::unfinalise,
                                  QStringLiteral("فرم غير قطعي نمودن اموال & اموال "));
    return member;
}

} // namespace kavon::assets
