#pragma once
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace kavon::kit {

// A box's longest entry limits what a person types into it, never what it
// shows: a stored value longer than that (a sibling program's, an import's)
// is shown whole, and written back whole while the person leaves it. Typed
// into, such a value may be mended but never grow past its own length.
//
// The box's length limit is `longest` (0: none), or the length of a longer
// text shown whole, until the next text is shown.
void limit_typing(QLineEdit* box, int longest);
// The longest entry `limit_typing` set (0: none).
int typing_limit(const QLineEdit* box);
// Shows `text` in the box whole, whatever its limit; a box as narrow as its
// longest entry widens for a longer text (and narrows again for one that
// fits).
void show_whole(QLineEdit* box, const QString& text);
// Gives the box room for a text of `length` characters about to be shown
// (by a widget that sets the text itself), and none beyond its longest
// entry for a shorter one.
void make_room(QLineEdit* box, int length);

// The same for a several-line box: what is typed past the longest entry
// (or past a longer text shown whole) is cut.
void limit_typing(QPlainTextEdit* box, int longest);
void show_whole(QPlainTextEdit* box, const QString& text);

// The longest text the box holds as it stands: its longest entry, or the
// longer text it was given whole (0: no limit, or a box of no text).
int typing_room(const QWidget* box);

} // namespace kavon::kit
