#pragma once
// A viewer's own part of its window (header, lines, totals, its inner
// tabs), declared over the kit's read-only view: the frame places it on the
// first tab, shows each document read in it and has it restyled on every
// activation of the window.
#include "kit/view/shown_view.h"

namespace kavon::viewers {

class viewer_part : public kit::shown_view {
public:
    using kit::shown_view::shown_view;

    // Fills the part from the window's document and settings.
    virtual void show_document() = 0;
    // What the part restyles on every activation of its window.
    virtual void restyle() {}
};

} // namespace kavon::viewers
