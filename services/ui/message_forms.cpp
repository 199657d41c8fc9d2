/*
 * Builds the program's message windows: boxes with an exit button or a yes/no choice, short
 * notices, a column sum and a clickable alert. The constructors create the widgets, and separate
 * painting steps set fonts and colours, so these can be applied again later. A yes/no result goes
 * both into the form and into the shared login state, where 1 means accepted and 0 anything else.
 * The notices close on mouse or key events, which makes the routing of events between form, panel
 * and labels matter: child widgets that stop mouse propagation need an event filter to react to a
 * click.
 */
#include "services/ui/message_forms.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "services/login_state.h"
#include "services/ui/beep.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon {

namespace {

// Callers separate lines by '\r', '\r\n' or '\n'; the label knows only '\n'.
QString with_plain_line_breaks(QString text)
{
    // The pair has to go first: "a\r\nb" becomes "a\nb", whereas replacing the single '\r' first
    // would give "a\n\nb".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QFrame* make_panel(QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("Picture1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    set_background(panel, Qt::white);
    // The panel is not the form's free surface: moving over it closes nothing.
    panel->setAttribute(Qt::WA_NoMousePropagation);
    return panel;
}

QLabel* make_picture(QWidget* parent, QStyle::StandardPixmap which, int size)
{
    auto* picture = new QLabel(parent);
    picture->setObjectName(QStringLiteral("image_nameh"));
    picture->setPixmap(parent->style()->standardIcon(which).pixmap(size, size));
    picture->setAlignment(Qt::AlignCenter);
    return picture;
}

void paint_white_label(QLabel* label, const QColor& text, double points)
{
    label->setFont(persian_font(points, true));
    set_background(label, Qt::white);
    set_text_colour(label, text);
}

// The short notices: a white panel with the one text on the right and a
// small picture at its left.
struct notice_parts {
    // The three are borrowed: the form owns the panel, and the panel owns the label and the
    // picture.
    QFrame* panel;
    QLabel* label;
    QLabel* picture;
};

notice_parts add_notice_panel(QWidget* form, QVBoxLayout* layout, QStyle::StandardPixmap which)
{
    layout->setContentsMargins(6, 4, 6, 4);
    QFrame* panel = make_panel(form);
    auto* panel_layout = new QHBoxLayout(panel);
    panel_layout->setContentsMargins(4, 0, 4, 0);
    auto* label = new QLabel(panel);
    label->setObjectName(QStringLiteral("label1"));
    label->setAlignment(Qt::AlignCenter);
    // Plain text shows angle brackets in a message as they are, not as markup.
    label->setTextFormat(Qt::PlainText);
    panel_layout->addWidget(label, 1);
    QLabel* picture = make_picture(panel, which, 20);
    panel_layout->addWidget(picture);
    layout->addWidget(panel);
    return {panel, label, picture};
}

// Works on the form given and not on a stored one, since a dialog and a child form both use it.
void paint_notice(QWidget* form, QFrame* panel, QLabel* label)
{
    set_background(form, colours::dialog_background());
    set_background(panel, Qt::white);
    paint_white_label(label, colours::message_text(), 8);
}

} // namespace

// --- msg_box, msg_box_big, msg_yesno, msg_yesno_big ---------------------

msg_form::msg_form(message_kind kind, const QString& text, QWidget* parent)
    : activation_dialog(parent), text_(with_plain_line_breaks(text))
{
    // These two flags steer the rest: question chooses the picture and the buttons, big gives the
    // label a minimum height. For yesno_big both are true.
    const bool question = kind == message_kind::yesno || kind == message_kind::yesno_big;
    const bool big = kind == message_kind::box_big || kind == message_kind::yesno_big;
    switch (kind) {
    case message_kind::box: setObjectName(QStringLiteral("msg_box")); break;
    case message_kind::box_big: setObjectName(QStringLiteral("msg_box_big")); break;
    case message_kind::yesno: setObjectName(QStringLiteral("msg_yesno")); break;
    default: setObjectName(QStringLiteral("msg_yesno_big")); break;
    }
    apply_form_look(this);
    // The forms have no caption; an empty title would let the window
    // system head them with the program's Latin name.
    setWindowTitle(QStringLiteral(" "));
    // Cleared before the form can be shown, so that leaving it by Escape or the title bar, where
    // neither button's handler runs, still reads as 0 and not as the answer of an earlier message.
    current_login().dialog_answer = 0;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    panel_ = make_panel(this);
    auto* panel_layout = new QHBoxLayout(panel_);
    label_ = new QLabel(panel_);
    label_->setObjectName(QStringLiteral("label"));
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    label_->setTextFormat(Qt::PlainText);
    label_->setText(QLatin1Char('\n') + text_);
    // Right to left: the text on the right, the picture at its left.
    panel_layout->addWidget(label_, 1);
    panel_layout->addWidget(make_picture(panel_, question ? QStyle::SP_MessageBoxQuestion
                                                          : QStyle::SP_MessageBoxInformation, 32));
    layout->addWidget(panel_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    if (question) {
        // The answers are pictures, their words in the tips.
        const auto answer_button = [this](const QString& name, QStyle::StandardPixmap picture, const QString& tip) {
            auto* b = new QPushButton(this);
            b->setObjectName(name);
            b->setIcon(style()->standardIcon(picture));
            b->setIconSize(QSize(24, 24));
            b->setToolTip(tip);
            b->setMinimumSize(72, 34);
            return b;
        };
        // Only the question kinds assign ok_. The focus choice at the end of the constructor tests
        // it and otherwise falls back on cancel_.
        ok_ = answer_button(QStringLiteral("ok"), QStyle::SP_DialogOkButton, QStringLiteral("تاييد / قبول"));
        cancel_ = answer_button(QStringLiteral("anseraf"), QStyle::SP_DialogCancelButton, QStringLiteral("انصراف / خروج"));
        buttons->addWidget(ok_);      // first in right-to-left order: to the right
        buttons->addWidget(cancel_);
        connect(ok_, &QPushButton::clicked, this, [this] {
            // Both copies are set before accept(), because accept() ends the dialog and the caller
            // may read the answer right after.
            answer_ = 1;
            current_login().dialog_answer = 1;
            accept();
        });
        // As default button with the initial focus, ok_ takes Enter from the start, so Enter means
        // yes.
        ok_->setDefault(true);
        setTabOrder(ok_, cancel_);
    } else {
        // The box kinds have this single button; it shares the handler below with the question's
        // cancel button and so also leaves 0 as the answer.
        cancel_ = new QPushButton(QStringLiteral("Exit"), this);
        cancel_->setObjectName(QStringLiteral("ansaraf"));
        cancel_->setToolTip(QStringLiteral("خروج / انصراف"));
        cancel_->setMinimumSize(90, 30);
        buttons->addWidget(cancel_);
    }
    connect(cancel_, &QPushButton::clicked, this, [this] {
        answer_ = 0;
        current_login().dialog_answer = 0;
        reject();
    });
    // Together with the stretch before the buttons this keeps them centred at any width.
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // The sizes are in twips, rounded to the nearest pixel: 6000 by 2910 gives 400 by 194, and the
    // big box's height of 4380 gives 292.
    if (kind == message_kind::box)
        resize(twips(6000), twips(2910));
    else if (kind == message_kind::box_big)
        resize(twips(6000), twips(4380));
    else if (kind == message_kind::yesno)
        resize(twips(6030), twips(2880));
    else
        resize(twips(6165), twips(3210));
    // The minimum is 233 pixels for box_big (3500 twips) and 147 for yesno_big (2200), the shorter
    // form of the two.
    if (big)
        label_->setMinimumHeight(twips(big && !question ? 3500 : 2200));
    // Needs label_ and its text in place, so it comes after all widgets are built. Called from a
    // constructor, it runs this class's own version even if a derived class overrides it.
    activation_steps();
    place_dialog(this, 0.25);
    (ok_ ? ok_ : cancel_)->setFocus();
}

// Returns the text as shown, including the line break put before the caller's text.
QString msg_form::label_text() const
{
    return label_->text();
}

void msg_form::activation_steps()
{
    // The label is set from the caller's text each time, so the one empty
    // line above the text never turns into two.
    label_->setText(QLatin1Char('\n') + text_);
    paint_white_label(label_, colours::message_text(), 8);
    set_background(this, colours::dialog_background());
}

// --- wait, wait_sum ----------------------------------------------------

wait_form::wait_form(kind which, const QString& label_text, QWidget* parent)
    : activation_dialog(parent), kind_(which)
{
    apply_form_look(this);
    // Without tracking Qt reports moves only while a button is held; with it, merely moving the
    // pointer closes the form.
    setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    // Only the notice has a panel, so panel_ may be used only after kind_ has been checked.
    if (which == kind::notice) {
        setObjectName(QStringLiteral("wait"));
        setWindowTitle(QStringLiteral(" پيغام "));
        const notice_parts notice = add_notice_panel(this, layout, QStyle::SP_MessageBoxInformation);
        panel_ = notice.panel;
        label_ = notice.label;
        label_->setText(with_plain_line_breaks(label_text));
        // A click on the text or the picture closes it as one on the margin.
        for (QWidget* part : {static_cast<QWidget*>(panel_), static_cast<QWidget*>(label_),
                              static_cast<QWidget*>(notice.picture)})
            part->installEventFilter(this);
        resize(twips(5250), twips(885));
        place_dialog(this, 0.25);
    } else {
        setObjectName(QStringLiteral("wait_sum"));
        setWindowTitle(QStringLiteral("جمع ستون"));
        label_ = new QLabel(this);
        label_->setObjectName(QStringLiteral("Label1"));
        label_->setAlignment(Qt::AlignCenter);
        label_->setTextFormat(Qt::PlainText);
        // Stops moves over the sum from reaching the form, where they would close it. The button
        // below does the same, so the user can rest on the number or go to the button.
        label_->setAttribute(Qt::WA_NoMousePropagation);
        set_text_colour(label_, Qt::black);
        label_->setText(with_plain_line_breaks(label_text));
        auto* close = new QPushButton(QStringLiteral("خروج"), this);
        close->setObjectName(QStringLiteral("SSCommand1"));
        close->setAttribute(Qt::WA_NoMousePropagation);
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        auto* row = new QHBoxLayout;
        row->addWidget(label_, 1);
        row->addWidget(close, 0, Qt::AlignBottom);
        layout->setContentsMargins(6, 2, 6, 2);
        layout->addLayout(row);
        resize(twips(7305), twips(855));
        place_dialog(this, 0.5);
    }
    // Both branches have set label_ by now, which the painting relies on.
    activation_steps();
    beep();
}

QString wait_form::label_text() const
{
    return label_->text();
}

// Sets fonts and colours only, so running it again changes neither the text nor the layout.
void wait_form::activation_steps()
{
    if (kind_ == kind::notice) {
        paint_notice(this, panel_, label_);
    } else {
        set_background(this, colours::dialog_background());
        label_->setFont(persian_font(24, true));
    }
}

// Applies to both kinds, but only over the free margin, since the panel, the sum's label and its
// button pass no mouse events up.
void wait_form::mouseMoveEvent(QMouseEvent* event)
{
    QDialog::mouseMoveEvent(event);
    reject();
}

// Only a notice closes on a press; on the sum form a press on the margin gets the dialog's usual
// handling.
void wait_form::mousePressEvent(QMouseEvent* event)
{
    if (kind_ != kind::notice) {
        QDialog::mousePressEvent(event);
        return;
    }
    reject();
}

// The sum form keeps the usual dialog keys, such as Escape to close. A notice closes on whatever
// key reaches it, except the modifiers listed below.
void wait_form::keyPressEvent(QKeyEvent* event)
{
    if (kind_ != kind::notice) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Modifiers alone (a Shift held on the way to a key) keep it open.
    switch (event->key()) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta: case Qt::Key_AltGr:
        QDialog::keyPressEvent(event);
        return;
    default:
        reject();
    }
}

// The panel does not pass presses on to the form, so mousePressEvent sees only those on the
// margin. This filter catches the ones on the panel, text and picture, and returning true ends the
// press there.
bool wait_form::eventFilter(QObject* watched, QEvent* event)
{
    if (kind_ == kind::notice && event->type() == QEvent::MouseButtonPress) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// --- wait_auto ---------------------------------------------------------

wait_auto_form::wait_auto_form(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("wait_auto"));
    setWindowTitle(QStringLiteral("پيغام - براي رويت کارتابل شخصي روي فرم کليک نماييد"));
    set_child_form(this);
    // The form frees itself once it is closed, so code that keeps a pointer to it must not use
    // that pointer after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    apply_form_look(this);
    // Makes plain pointer moves arrive, which mouseMoveEvent needs to dismiss the alert.
    setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    const notice_parts notice = add_notice_panel(this, layout, QStyle::SP_DriveFDIcon);
    panel_ = notice.panel;
    label_ = notice.label;
    // The whole alert answers a click, as its caption asks.
    for (QWidget* part : {static_cast<QWidget*>(panel_), static_cast<QWidget*>(label_), static_cast<QWidget*>(notice.picture)})
        part->installEventFilter(this);
    resize(twips(5070), twips(810));
    beep();
}

// The label is empty after construction; the alert's text comes only through here, and a later
// call replaces it.
void wait_auto_form::set_text(const QString& text)
{
    label_->setText(with_plain_line_breaks(text));
}

QString wait_auto_form::label_text() const
{
    return label_->text();
}

// The form deletes itself on closing, so nothing after close_form may touch its members. Opening
// the cartable uses none.
void wait_auto_form::click()
{
    close_form(this);
    open_personal_cartable();
}

// Moving over the margin only dismisses the alert; a press is what opens the cartable. Moves over
// the panel do not get here, so the pointer can reach the text and click it.
void wait_auto_form::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    close_form(this);
}

void wait_auto_form::mousePressEvent(QMouseEvent*)
{
    click();
}

// Takes presses on the panel, text and picture, which do not travel up to the form. Returning true
// also keeps a press on the text from going on to the panel's filter and running click() twice.
bool wait_auto_form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Paints at every show, before the base class handles the event; the constructor leaves these
// colours and the label's font unset.
void wait_auto_form::showEvent(QShowEvent* event)
{
    paint_notice(this, panel_, label_);
    QWidget::showEvent(event);
}

} // namespace kavon
