#pragma once

class QComboBox;

namespace kavon {

// A right-to-left box's open list stands under the box from its right edge
// and reaches leftwards (within the screen), as the box reads. Call it
// after QComboBox::showPopup.
void align_popup_to_box(QComboBox* box);

} // namespace kavon
