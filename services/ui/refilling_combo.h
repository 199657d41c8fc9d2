#pragma once
#include <QComboBox>
#include <functional>

namespace kavon {

// A drop-down list that asks for its rows each time it opens, so it offers
// what is stored now, also what another station added meanwhile.
class refilling_combo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> before_popup;
    // Runs once the list is open (to place its current row).
    std::function<void()> popup_shown;
    // Runs when the list closes.
    std::function<void()> popup_hidden;

    void showPopup() override
    {
        if (before_popup)
            before_popup();
        QComboBox::showPopup();
        if (popup_shown)
            popup_shown();
    }

    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (popup_hidden)
            popup_hidden();
    }
};

} // namespace kavon
