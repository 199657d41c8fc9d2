#pragma once

class QComboBox;

namespace kavon {

// A right-to-left box's open list stands under the box from its right edge
// and reaches leftwards (within the screen), as the box reads. Call it
// after QComboBox::showPopup.
void align_popup_to_box(QComboBox* box);

// A box whose list drops down as a table with headings drops it wide
// enough for every heading and cell to show whole (within the screen), and
// never narrower than the list was made. Call it before
// QComboBox::showPopup.
void widen_popup_to_columns(QComboBox* box);

} // namespace kavon
