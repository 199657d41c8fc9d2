#include "services/data/persian_date_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include "services/data/persian_date.h"
#include "services/ui/messages.h"

namespace kavon {

namespace {

message_hook& default_hook()
{
    static message_hook hook;
    return hook;
}

// Set while a refused box takes the focus back, so the box that had just
// received it does not check itself on the way out.
bool g_refocusing = false;

QChar ascii_digit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x06F0 && u <= 0x06F9)   // Persian digits
        return QChar(u'0' + (u - 0x06F0));
    if (u >= 0x0660 && u <= 0x0669)   // Arabic-Indic digits
        return QChar(u'0' + (u - 0x0660));
    return c;
}

} // namespace

persian_date_edit::persian_date_edit(QWidget* parent) : QLineEdit(parent)
{
    // Digits may be left blank; the check decides what is acceptable.
    setInputMask(QStringLiteral("0000/00/00"));
    // A date reads left to right even on a right-to-left screen.
    setLayoutDirection(Qt::LeftToRight);
    setAlignment(Qt::AlignCenter);
    connect(this, &QLineEdit::textEdited, this, [this] { given_ = false; });
}

QString persian_date_edit::date_text() const
{
    return displayText();
}

void persian_date_edit::set_date_text(const QString& text)
{
    if (is_empty_date_text(text) || text.trimmed().isEmpty())
        clear();
    else
        setText(text);
    given_ = false;
}

void persian_date_edit::show_given_date(const QString& text)
{
    set_date_text(text);
    given_ = true;
}

QString persian_date_edit::date_problem() const
{
    const QString text = date_text();
    return given_ ? given_date_problem(text) : date_text_problem(text);
}

bool persian_date_edit::is_empty_date() const
{
    return is_empty_date_text(date_text());
}

void persian_date_edit::set_default_message_hook(message_hook hook)
{
    default_hook() = std::move(hook);
}

bool persian_date_edit::validate()
{
    message_hook show = hook_ ? hook_ : default_hook();
    if (!show) {
        // The program's message form, as every other refusal.
        show = [owner = QPointer<QWidget>(window())](const QString& message) { msg_box(message, owner); };
    }
    const QString problem = date_problem();
    if (!problem.isEmpty())
        show(problem);
    return problem.isEmpty();
}

void persian_date_edit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Only a move to another control of the screen checks the box; switching
    // windows, opening a menu or closing the screen leaves it alone.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || validating_ || g_refocusing
        || !isVisible())
        return;
    // The message's event loop may delete the box (a cell editor closed
    // meanwhile): nothing touches it once gone.
    const QPointer<persian_date_edit> self(this);
    validating_ = true;
    const bool ok = validate();
    if (!self)
        return;
    validating_ = false;
    if (!ok && isEnabled()) {
        g_refocusing = true;
        setFocus(Qt::OtherFocusReason);
        g_refocusing = false;
    }
}

void persian_date_edit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    if (text.size() == 1 && ascii_digit(text[0]) != text[0]) {
        QKeyEvent ascii(event->type(), Qt::Key_0 + (ascii_digit(text[0]).unicode() - u'0'), event->modifiers(),
                        QString(ascii_digit(text[0])), event->isAutoRepeat(), ushort(event->count()));
        QLineEdit::keyPressEvent(&ascii);
        event->setAccepted(ascii.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void persian_date_edit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // Nothing typed yet: the date starts at its first digit wherever the
    // click fell (the mask is centred, so a click lands mid-way).
    if (event->button() == Qt::LeftButton && is_empty_date())
        setCursorPosition(0);
}

} // namespace kavon
