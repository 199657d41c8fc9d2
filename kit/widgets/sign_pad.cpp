/*
 * Lets a person draw a note with the mouse, or look at one already drawn. edit_note and show_note
 * build a dialog, run it through show_form and delete it; both dialogs get their canvas from
 * start_note_form, which loads the note's bytes. Mouse events paint into the canvas's bitmap, and
 * paintEvent copies that bitmap to the screen. The drawing becomes the pad's note only in save, by
 * way of note_bytes; closing without it leaves the given bytes as the result.
 */
#include "kit/widgets/sign_pad.h"

#include <QBuffer>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "services/ui/escape.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::kit {

namespace {
constexpr QSize canvas_size(480, 240);

QPushButton* swatch(QWidget* parent, const char* name, const QColor& colour)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(32, 28);
    button->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(colour.name()));
    return button;
}

QPushButton* text_button(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

enum class canvas_use { drawing, viewing };

// The start both note forms share: the Esc closer leaves them alone (a stray
// key never loses a drawing), and the note sits on its canvas, framed, at
// the top.
note_canvas* start_note_form(QDialog* form, QVBoxLayout* layout, const QByteArray& note, canvas_use use)
{
    apply_form_look(form);
    set_escape_exempt(form);
    auto* frame = new QGroupBox(form);
    frame->setObjectName(QStringLiteral("SSFrame1"));
    auto* frame_layout = new QVBoxLayout(frame);
    auto* canvas = new note_canvas(frame);
    if (use == canvas_use::viewing) {
        canvas->set_read_only(true);
        canvas->setCursor(Qt::ArrowCursor);
    }
    canvas->load(note);
    frame_layout->addWidget(canvas, 0, Qt::AlignCenter);
    layout->addWidget(frame);
    return canvas;
}
}

// --- canvas ------------------------------------------------------------

note_canvas::note_canvas(QWidget* parent)
    : QWidget(parent), image_(canvas_size, QImage::Format_RGB32)
{
    setObjectName(QStringLiteral("picSignature"));
    image_.fill(Qt::white);
    setFixedSize(canvas_size);
    setCursor(Qt::CrossCursor);
    // Strokes are drawn in the bitmap's own coordinates, whatever the
    // direction of the form around it.
    setLayoutDirection(Qt::LeftToRight);
}

void note_canvas::load(const QByteArray& note)
{
    // The bitmap is repainted, never replaced, so it keeps the widget's size and mouse positions
    // stay its pixel positions. A picture goes in unscaled from the top left corner: one of 600 x
    // 300 loses its right 120 columns and bottom 60 rows.
    image_.fill(Qt::white);
    const QImage picture = QImage::fromData(note);
    if (!picture.isNull()) {
        QPainter painter(&image_);
        painter.drawImage(QPoint(0, 0), picture);
    }
    update();
}

void note_canvas::clear()
{
    // Ends a stroke in progress as well: further moves draw nothing until the next press. Pen
    // colour and width stay as chosen.
    drawing_ = false;
    image_.fill(Qt::white);
    update();
}

void note_canvas::draw_line(const QPoint& from, const QPoint& to)
{
    QPainter painter(&image_);
    // Hard edges mix no pen colour with what lies beneath, so the white pen that serves as eraser
    // leaves no blended rim.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(pen_colour_, pen_width_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A press without movement has no length to draw as a line; as a point it leaves a dot as wide
    // as the pen.
    if (from == to)
        painter.drawPoint(from);
    else
        painter.drawLine(from, to);
    update();
}

void note_canvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), image_);
}

void note_canvas::mousePressEvent(QMouseEvent* event)
{
    if (read_only_)
        return;
    drawing_ = true;
    current_ = event->position().toPoint();
    draw_line(current_, current_);
}

void note_canvas::mouseMoveEvent(QMouseEvent* event)
{
    if (read_only_ || !drawing_)
        return;
    // Each segment starts where the last one ended, so a fast mouse leaves no gaps: a press at
    // (10,10) and moves to (14,12) and (20,12) give a dot, then one line between each pair of
    // neighbours.
    const QPoint previous = current_;
    current_ = event->position().toPoint();
    draw_line(current_, previous);
}

void note_canvas::mouseReleaseEvent(QMouseEvent*)
{
    drawing_ = false;
}

// --- note pad ----------------------------------------------------------

sign_pad::sign_pad(const QByteArray& note, QWidget* parent)
    : QDialog(parent), note_(note)
{
    setObjectName(QStringLiteral("sign"));
    setWindowTitle(QStringLiteral("ثبت يادداشت"));
    auto* layout = new QVBoxLayout(this);
    // canvas_ must be set before the connections below: the clear button is connected to it
    // directly, and the pen buttons use it when clicked.
    canvas_ = start_note_form(this, layout, note_, canvas_use::drawing);

    auto* pens = new QGroupBox(this);
    pens->setObjectName(QStringLiteral("SSFrame2"));
    auto* pen_row = new QHBoxLayout(pens);
    QPushButton* red = swatch(pens, "SSCommand1", QColor(255, 0, 0));
    QPushButton* black = swatch(pens, "SSCommand2", Qt::black);
    QPushButton* eraser = swatch(pens, "SSCommand3", Qt::white);
    QPushButton* wide = text_button(pens, "SSCommand4", QStringLiteral("III"));
    QPushButton* middle = text_button(pens, "SSCommand5", QStringLiteral("II"));
    QPushButton* thin = text_button(pens, "SSCommand6", QStringLiteral("I"));
    for (QPushButton* b : {red, black, eraser, wide, middle, thin})
        pen_row->addWidget(b);
    pen_row->addStretch(1);
    connect(red, &QPushButton::clicked, this, [this] { canvas_->set_pen_colour(QColor(255, 0, 0)); });
    connect(black, &QPushButton::clicked, this, [this] { canvas_->set_pen_colour(Qt::black); });
    connect(eraser, &QPushButton::clicked, this, [this] { canvas_->set_pen_colour(Qt::white); });
    connect(wide, &QPushButton::clicked, this, [this] { canvas_->set_pen_width(6); });
    connect(middle, &QPushButton::clicked, this, [this] { canvas_->set_pen_width(4); });
    connect(thin, &QPushButton::clicked, this, [this] { canvas_->set_pen_width(2); });

    auto* actions = new QGroupBox(this);
    actions->setObjectName(QStringLiteral("SSFrame3"));
    auto* action_row = new QHBoxLayout(actions);
    QPushButton* clear = text_button(actions, "SSCommand7", QStringLiteral("پاک نمودن يادداشت"));
    clear->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    QPushButton* ok = text_button(actions, "Command1", QString());
    ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ok->setToolTip(QStringLiteral("تاييد / قبول"));
    QPushButton* cancel = text_button(actions, "Command2", QString());
    cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cancel->setToolTip(QStringLiteral("انصراف / خروج"));
    action_row->addWidget(clear);
    action_row->addStretch(1);
    action_row->addWidget(ok);
    action_row->addWidget(cancel);
    connect(clear, &QPushButton::clicked, canvas_, &note_canvas::clear);
    connect(ok, &QPushButton::clicked, this, &sign_pad::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(pens);
    bottom->addWidget(actions, 1);
    layout->addLayout(bottom);

    set_background(this, colours::dialog_background());
    adjustSize();
    place_dialog(this, 0.5);
}

QByteArray note_bytes(const QImage& drawing)
{
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    // A failed save may have left part of a bitmap in the array, so an empty one is returned
    // instead, which save takes as failure.
    if (drawing.isNull() || !buffer.open(QIODevice::WriteOnly) || !drawing.save(&buffer, "BMP"))
        return {};
    return bitmap;
}

void sign_pad::save()
{
    // note_ and saved_ change only once the bytes exist, and before accept closes the dialog, so
    // edit_note finds both set. On failure neither changes, and the drawing stays on the canvas.
    const QByteArray drawing = note_bytes(canvas_->image());
    if (drawing.isEmpty()) {
        msg_box(QStringLiteral("ذخيره يادداشت امکان پذير نيست"), this);
        return;
    }
    note_ = drawing;
    saved_ = true;
    accept();
}

void sign_pad::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own handler turns Esc into reject, so the event ends here; the exemption in
    // start_note_form concerns only the shared closer. Other keys go on to QDialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void sign_pad::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The event comes on losing activation too; isActiveWindow leaves only the gaining side, where
    // the background is set afresh.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        set_background(this, colours::dialog_background());
}

// --- note viewer -------------------------------------------------------

sign_view::sign_view(const QByteArray& note, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("sign_view"));
    setWindowTitle(QStringLiteral("نمايش يادداشت"));
    auto* layout = new QVBoxLayout(this);
    canvas_ = start_note_form(this, layout, note, canvas_use::viewing);
    set_background(this, colours::dialog_background());
    adjustSize();
    place_dialog(this, 0.5);
}

void sign_view::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

note_result edit_note(const QByteArray& note, QWidget* parent)
{
    // A parent owns the pad and may be destroyed while show_form runs, taking the pad with it. The
    // QPointer is then null, and the result stays not saved, with the note given.
    QPointer<sign_pad> pad = new sign_pad(note, parent);
    show_form(pad);
    note_result result{false, note};
    if (pad) {
        result.saved = pad->saved();
        result.note = pad->note();
        delete pad;
    }
    return result;
}

void show_note(const QByteArray& note, QWidget* parent)
{
    QPointer<sign_view> view = new sign_view(note, parent);
    show_form(view);
    delete view;
}

} // namespace kavon::kit
