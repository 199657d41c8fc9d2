#pragma once
// The viewers' rules are a document view's (documents/item_views/
// document_view_rules.h): what a viewer reads when it opens, whether the
// seen row is written and the answer is open, the answer with its
// refusals, the histories and where a link leads.
#include "documents/item_views/document_view_rules.h"
#include "viewers/frame/viewer_descriptor.h"

namespace kavon::viewers {

namespace viewer_texts = documents::view_texts;
using documents::answer_longest;
using documents::two_decimals;
using answer_result = documents::view_answer;
using link_result = documents::view_link_result;
using flag_result = documents::view_flag_result;
using change_row = documents::view_change_row;

class viewer_rules : public documents::document_view_rules {
public:
    using document_view_rules::document_view_rules;
};

} // namespace kavon::viewers
