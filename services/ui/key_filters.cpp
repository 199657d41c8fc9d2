/*
 * Restricts what can be entered in edit boxes, in two ways. The validators judge the whole text,
 * so they cover paste and drop as well, and turn accepted digits into ASCII; the event filter
 * judges single key presses before the box sees them. Each helper object is a child of its box and
 * is deleted with it.
 */
#include "services/ui/key_filters.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "services/ui/beep.h"

namespace kavon {

namespace {

// Checks every character before changing one, so a refused input is not left half converted. An
// empty text is acceptable, which lets the box be cleared.
class digits_validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        for (const QChar c : input) {
            const char16_t u = to_ascii_digit(c).unicode();
            if (u < '0' || u > '9') {
                beep();
                return Invalid;
            }
        }
        for (QChar& c : input)
            c = to_ascii_digit(c);
        return Acceptable;
    }
};

} // namespace

// For example, the Persian digits of 1,234 followed by U+066B and a 5 give "1234.5". A sign or a
// letter is passed on, so the caller still has to check the conversion.
QString plain_number_text(const QString& typed)
{
    QString out;
    for (const QChar c : typed.trimmed()) {
        if (c == u',' || c == QChar(0x066C))
            continue;
        out += c == QChar(0x066B) ? QChar(u'.') : to_ascii_digit(c);
    }
    return out;
}

// Both digit blocks run in order from zero, so the offset carries over: U+06F5 is 5 past U+06F0
// and becomes '5'.
QChar to_ascii_digit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x06F0 && u <= 0x06F9)
        return QChar(char16_t(u'0' + (u - 0x06F0)));
    if (u >= 0x0660 && u <= 0x0669)
        return QChar(char16_t(u'0' + (u - 0x0660)));
    return c;
}

bool is_number_char(QChar c, bool allow_percent)
{
    const char16_t u = to_ascii_digit(c).unicode();
    if (u >= '0' && u <= '9')
        return true;
    if (u == 8 || u == '.' || u == ',')
        return true;
    return allow_percent && u == '%';
}

bool is_number_key(char16_t code)
{
    if (is_number_char(QChar(code), false))
        return true;
    beep();
    return false;
}

bool is_percent_key(char16_t code)
{
    if (is_number_char(QChar(code), true))
        return true;
    beep();
    return false;
}

number_validator::number_validator(bool allow_percent, QObject* parent)
    : QValidator(parent), allow_percent_(allow_percent)
{
}

// Judges characters, not the form of the number: an empty text or "1.2.3" is acceptable here.
QValidator::State number_validator::validate(QString& input, int&) const
{
    for (const QChar c : input) {
        // Backspace never reaches a text; a control character here came in by paste.
        if (c.unicode() < 0x20 || !is_number_char(c, allow_percent_)) {
            beep();
            return Invalid;
        }
    }
    // One character replaces one, so the length stays the same and the cursor position needs no
    // change.
    for (QChar& c : input)
        c = to_ascii_digit(c);
    return Acceptable;
}

// setValidator takes no ownership; the parent given here is what frees the validator.
void attach_number_filter(QLineEdit* edit, bool allow_percent)
{
    edit->setValidator(new number_validator(allow_percent, edit));
}

namespace {

class typed_key_filter : public QObject {
public:
    typed_key_filter(QWidget* edit, std::function<bool(char16_t)> allowed) : QObject(edit), allowed_(std::move(allowed))
    {
        edit->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Enter, Backspace and the arrows give control characters or no text, so they pass
            // without asking allowed_. Returning true keeps a refused key from the box.
            if (text.size() == 1 && text.at(0).isPrint() && !allowed_(text.at(0).unicode())) {
                beep();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(char16_t)> allowed_;
};

} // namespace

// allowed must hold a function, as it is called unchecked. A second call adds another filter, and
// a key then has to pass both.
void attach_key_filter(QWidget* edit, std::function<bool(char16_t key)> allowed)
{
    new typed_key_filter(edit, std::move(allowed));
}

void attach_digits_filter(QLineEdit* edit)
{
    edit->setValidator(new digits_validator(edit));
}

} // namespace kavon
