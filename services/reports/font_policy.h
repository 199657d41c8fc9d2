#pragma once
#include <QString>

class QFont;

namespace kavon {

struct font_choice;

// Fonts of report layouts. The layouts name the fonts of the machines they
// were drawn on ("selka", "selkaSELKA", "MS Sans Serif", "Tahoma" ...);
// Persian-capable fonts of the system stand for them: "Nazli"
// (fonts-farsiweb) where installed, else "DejaVu Sans". A family that is
// installed is used as it is.
QString report_font_family(const QString& layout_family);

// The font of a report control in twips: its pixel size is the point size
// in twips, so it scales with the painter like every other measure.
QFont report_font(const font_choice& font);

// The height (twips, as the font's pixels) `text` takes in `width` when it
// runs onto more lines at its words and, where a word is longer than the
// line, anywhere in it: the way a register cell prints a long text.
double wrapped_text_height(const QFont& font, const QString& text, double width);

// Taking the original's bitmap system fonts out of use was needed only on
// its platform; here there is nothing to remove.
void remove_system_fonts();

} // namespace kavon
