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

    void showPopup() override
    {
        if (before_popup)
            before_popup();
        QComboBox::showPopup();
    }
};

} // namespace kavon
