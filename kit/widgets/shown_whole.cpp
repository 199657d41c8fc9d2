#include "kit/widgets/shown_whole.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSize>
#include <QVariant>
#include <algorithm>
#include <optional>

namespace kavon::kit {

namespace {

const char* const limit_property = "typing_limit";
// A several-line box: the length of the text it holds whole.
const char* const room_property = "typing_room";

// What a one-line box holds beside its limit, found by the box without a
// property look-up (a record shown passes every box): its longest entry and
// its width as laid out, while it is widened for a longer text.
struct line_room {
    int limit = 0;
    std::optional<QSize> laid_out;   // least and greatest width
};

QHash<const QLineEdit*, line_room>& rooms()
{
    static QHash<const QLineEdit*, line_room> held;
    return held;
}

// QLineEdit cuts a text set longer than its limit: the limit stands at the
// longer of the longest entry and the text the box was last given whole,
// while the person types into it (a digit mended stays possible) and while
// a text is emptied on the way to being set again (a drop-down filling its
// list).
void follow(QLineEdit* box)
{
    make_room(box, int(box->text().size()));
}

// A box no wider than its longest entry widens for a longer text shown
// whole, and comes back to its own width for a text that fits it. A text
// within the longest entry fits the box as it was laid out.
void widen_for(QLineEdit* box, const QString& text)
{
    const auto it = rooms().find(box);
    if (it == rooms().end() || it->limit <= 0 || (!it->laid_out && text.size() <= it->limit))
        return;
    if (!it->laid_out) {
        if (box->maximumWidth() >= QWIDGETSIZE_MAX)
            return;   // it takes the row's width
        it->laid_out = QSize(box->minimumWidth(), box->maximumWidth());
    }
    const QSize own = *it->laid_out;
    const int needed = box->fontMetrics().horizontalAdvance(text) + 2 * box->fontMetrics().averageCharWidth() + 12;
    if (needed > own.height() && text.size() > it->limit) {
        box->setMaximumWidth(needed);
        box->setMinimumWidth(needed);
        return;
    }
    box->setMinimumWidth(own.width());
    box->setMaximumWidth(own.height());
    it->laid_out.reset();
}

} // namespace

void limit_typing(QLineEdit* box, int longest)
{
    if (!box)
        return;
    if (!rooms().contains(box))
        QObject::connect(box, &QObject::destroyed, [box] { rooms().remove(box); });
    rooms()[box].limit = std::max(longest, 0);
    if (longest <= 0) {
        if (box->maxLength() != 32767)
            box->setMaxLength(32767);
        return;
    }
    follow(box);
}

int typing_limit(const QLineEdit* box)
{
    const auto it = rooms().constFind(box);
    return it == rooms().cend() ? 0 : it->limit;
}

void make_room(QLineEdit* box, int length)
{
    if (!box)
        return;
    const int limit = typing_limit(box);
    const int room = limit > 0 ? std::max(limit, length) : std::max(int(box->maxLength()), length);
    if (box->maxLength() == room)
        return;
    // A new limit sets the text again: the cursor stays where it stood.
    const int cursor = box->cursorPosition();
    box->setMaxLength(room);
    box->setCursorPosition(cursor);
}

void show_whole(QLineEdit* box, const QString& text)
{
    if (!box)
        return;
    make_room(box, int(text.size()));
    box->setText(text);
    widen_for(box, text);
}

void limit_typing(QPlainTextEdit* box, int longest)
{
    if (!box || longest <= 0)
        return;
    box->setProperty(limit_property, longest);
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, longest] {
        const QString text = box->toPlainText();
        const int room = std::max(longest, box->property(room_property).toInt());
        if (text.size() > room) {
            const QSignalBlocker block(box);
            box->setPlainText(text.left(room));
            box->moveCursor(QTextCursor::End);
        }
    });
}

void show_whole(QPlainTextEdit* box, const QString& text)
{
    if (!box)
        return;
    box->setProperty(room_property, int(text.size()));
    box->setPlainText(text);
}

int typing_room(const QWidget* box)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(box))
        box = combo->lineEdit();
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return typing_limit(line) > 0 ? line->maxLength() : 0;
    if (const auto* note = qobject_cast<const QPlainTextEdit*>(box)) {
        const int limit = note->property(limit_property).toInt();
        return limit > 0 ? std::max(limit, note->property(room_property).toInt()) : 0;
    }
    return 0;
}

} // namespace kavon::kit
