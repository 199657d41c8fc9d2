#pragma once
#include <QColor>
#include <QFont>

class QLabel;
class QWidget;

namespace kavon {

// Pixels per twip at the 96 dpi the forms were laid out for: every designed
// size of the message and picker forms is given in twips.
constexpr int twips_per_pixel = 15;
constexpr int twips(int value) { return (value + twips_per_pixel / 2) / twips_per_pixel; }
constexpr double twips_f(double value) { return value / twips_per_pixel; }

// Colours shared by the common dialogs.
namespace colours {
inline QColor dialog_background() { return QColor(228, 238, 211); }
inline QColor message_text() { return QColor(192, 0, 0); }
inline QColor zoomed_form_background() { return QColor(224, 224, 224); }
// The system's button face.
QColor button_face();
inline QColor label_background() { return QColor(228, 238, 211); }
}

// A Persian-capable font: "Nazli" where installed, else "DejaVu Sans".
QFont persian_font(double point_size = 9, bool bold = false);

// Right-to-left layout and the Persian font for the whole application; the
// program calls it once at start-up.
void apply_application_look();

// Right-to-left direction and the Persian font for one top-level form.
void apply_form_look(QWidget* form);

// Fills a widget's background with a colour (palette Window + autofill).
void set_background(QWidget* widget, const QColor& colour);
void set_text_colour(QWidget* widget, const QColor& colour);

// Persian letters reach past their advance (the first letter of a caption
// beyond its right edge): a caption gets side margins as wide as its text's
// ink spills over in its present font, so a box sized to the text never
// cuts a letter. Call it again after the caption's font changes.
void keep_caption_whole(QLabel* label);

// A small dialog laid out to its boxes can be narrower than its own title:
// widens the form's minimum so that the title, in the form's font, fits its
// title bar beside the bar's buttons. Call it after the title is set.
void keep_title_whole(QWidget* form);

// A path reads left to right also in a right-to-left form: the box that
// shows it (a line box, a notes box, a label or a list) runs left to right.
// A path within a Persian sentence: path_in_text (services/data/text_helpers.h).
void show_as_path(QWidget* box);

} // namespace kavon
