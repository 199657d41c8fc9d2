#include "secretariat/admin/action_texts.h"

#include "masterdata/lists/list_definitions.h"

namespace kavon::secretariat {

using namespace masterdata;

const list_definition& action_texts_list()
{
    static const list_definition list = {
        "kavon_auto_aghdam", list_store::list_desc, 5, "ليست اقدامات & اتوماسيون اداري", window_kind::child,
        "اقدام", nullptr, false, false, 2700, 0, 100,
        load_order::explain, radif_policy::position, duplicate_rule::same_text, save_notice::after_commit,
        placement::top, list_extra::none, nullptr, true, false};
    return list;
}

} // namespace kavon::secretariat
