#pragma once
#include <QString>

#include "kit/search/search_panel.h"
#include "services/ui/messages.h"

namespace kavon::test {

// The caption of the search panel's box `box` ("" when it has none).
inline QString search_caption(const kit::search_panel& panel, const QString& box)
{
    for (const kit::filter_decl& f : panel.filters())
        if (f.box == box || f.to_box == box)
            return f.to_box == box && !f.second_caption.isEmpty() ? f.second_caption : f.caption;
    return {};
}

// What the panel says refusing its box `box`: `invalid` (the session's
// invalid-value text) naming the box's caption.
inline QString search_refusal(const kit::search_panel& panel, const QString& box, const QString& invalid)
{
    return naming_box(invalid, search_caption(panel, box));
}

} // namespace kavon::test
