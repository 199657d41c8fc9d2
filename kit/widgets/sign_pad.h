#pragma once
#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QString>

namespace kavon::kit {

// The drawing area: a white bitmap that keeps every stroke; a stroke is a
// chain of straight segments between successive mouse positions.
class note_canvas : public QWidget {
    Q_OBJECT
public:
    explicit note_canvas(QWidget* parent = nullptr);
    void load(const QByteArray& note);   // no note, or bytes that are no picture, leave it white
    void clear();
    void set_pen_colour(const QColor& colour) { pen_colour_ = colour; }
    void set_pen_width(int width) { pen_width_ = width; }
    QColor pen_colour() const { return pen_colour_; }
    int pen_width() const { return pen_width_; }
    void set_read_only(bool read_only) { read_only_ = read_only; }
    const QImage& image() const { return image_; }
    QSize sizeHint() const override { return image_.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void draw_line(const QPoint& from, const QPoint& to);
    QImage image_;
    QColor pen_colour_ = Qt::black;
    int pen_width_ = 2;
    bool drawing_ = false;
    bool read_only_ = false;
    QPoint current_;
};

// The note pad `sign`: draw over the note given (white when none), then
// save the drawing or close without saving. Nothing is written to a file:
// the caller holds the note's bytes until it stores them. Esc does nothing
// here, so a drawing is never lost by a stray key.
class sign_pad : public QDialog {
    Q_OBJECT
public:
    explicit sign_pad(const QByteArray& note = {}, QWidget* parent = nullptr);
    // After a save the drawing as a bitmap's bytes; otherwise the note given.
    const QByteArray& note() const { return note_; }
    bool saved() const { return saved_; }
    note_canvas* canvas() const { return canvas_; }
    // Save and close; should the bitmap not be made the pad says so and
    // stays open.
    void save();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QByteArray note_;
    bool saved_ = false;
    note_canvas* canvas_ = nullptr;
};

// The note viewer `sign_view`: shows a note, closed with the close box.
class sign_view : public QDialog {
    Q_OBJECT
public:
    explicit sign_view(const QByteArray& note, QWidget* parent = nullptr);
    note_canvas* canvas() const { return canvas_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    note_canvas* canvas_ = nullptr;
};

struct note_result {
    bool saved = false;
    QByteArray note;   // the new note after a save, else the one given
};

// Opens the pad on a note (or on none: empty bytes).
note_result edit_note(const QByteArray& note, QWidget* parent = nullptr);
// Shows a note from its bytes.
void show_note(const QByteArray& note, QWidget* parent = nullptr);

// A drawing as the bytes a note is stored in (a bitmap); empty when it
// cannot be made.
QByteArray note_bytes(const QImage& drawing);

} // namespace kavon::kit
