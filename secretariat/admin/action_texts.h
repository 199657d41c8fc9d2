#pragma once

namespace kavon::masterdata {
struct list_definition;
}

namespace kavon::secretariat {

// The automation's action texts `kavon_auto_aghdam`: the company's
// `list_desc` rows of code 5 (the referral lines' actions, which the
// secretariat's own action list edits too), one column "اقدام", sorted by
// text when read. A text repeated in another spelling of the same name
// (blanks, case, the forms of kaf and yeh) refuses the save; the texts are
// stored trimmed, the whole list replaced in one transaction.
const masterdata::list_definition& action_texts_list();

} // namespace kavon::secretariat
