#pragma once
#include <QComboBox>
#include <functional>
#include <utility>

#include "services/ui/popup_place.h"

namespace kavon {

// A drop-down list that asks for its rows each time it opens, so it offers
// what is stored now, also what another station added meanwhile. Right to
// left, its list opens from the box's right edge.
class refilling_combo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> before_popup;
    // Runs once the list is open (to place its current row).
    std::function<void()> popup_shown;
    // Runs when the open list closes (not when the box is only hidden, as
    // when its screen closes: the screen's parts may already be gone).
    std::function<void()> popup_hidden;

    void showPopup() override
    {
        if (before_popup)
            before_popup();
        QComboBox::showPopup();
        align_popup_to_box(this);
        open_ = true;
        if (popup_shown)
            popup_shown();
    }

    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (std::exchange(open_, false) && popup_hidden)
            popup_hidden();
    }

private:
    bool open_ = false;
};

} // namespace kavon
