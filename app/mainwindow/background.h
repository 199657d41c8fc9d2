#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>

class QMdiArea;

namespace kavon {

class connection;

// How a picture is laid over the background colour.
enum class picture_position { none = 0, centred = 1, tiled = 2, stretched = 3 };

// The painted client area: one colour (style 0) or a vertical gradient of 64
// bands from the first colour to the second, with the picture over it.
QImage render_background(const QSize& size, int back_style, const QColor& first, const QColor& second,
                         const QImage& picture, picture_position position);

// Paints a colour or gradient and a picture behind the child windows of a
// document area and keeps it painted when the area is resized.
class mdi_background : public QObject {
    Q_OBJECT
public:
    mdi_background();
    ~mdi_background() override;

    bool auto_refresh() const { return auto_refresh_; }
    void set_auto_refresh(bool on);
    int back_style() const { return back_style_; }
    void set_back_style(int style);
    QMdiArea* client() const;
    void set_client(QMdiArea* area);   // attaches (detaching from any earlier area)
    QColor color(int index) const;
    void set_color(int index, const QColor& colour);   // index 0 or 1; others ignored
    const QImage& graphic() const { return graphic_; }
    void set_graphic(const QImage& picture);
    picture_position graphic_position() const { return position_; }
    void set_graphic_position(picture_position position);
    void refresh();
    void detach();

    // What was painted last (empty before the first paint).
    const QImage& canvas() const { return canvas_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changed();

    QPointer<QWidget> client_widget_;
    QMdiArea* client_ = nullptr;
    bool auto_refresh_ = false;
    int back_style_ = 0;
    QColor colours_[2];
    QImage graphic_;
    picture_position position_ = picture_position::none;
    QImage canvas_;
};

// What the user's background setting (carbar.background) shows.
enum class background_mode {
    plain,             // picture removed: the window's own colour
    product_picture,   // "vexil.bmp" of the data root
    default_picture,   // the built-in picture
    rotating_picture,  // the next picture of the help database at each start
    fixed_picture      // the help-database picture numbered by background_set
};
// `setting` empty: the user has no row in the company.
background_mode background_mode_for(std::optional<int> setting);

// Pictures of the help database, numbered from 1. The help screens install
// a source when the help database is reachable; without one the rotating
// and fixed modes fall back to the built-in picture.
struct background_picture_source {
    std::function<int()> count;
    std::function<QByteArray(int)> picture;
};
void set_background_picture_source(background_picture_source source);

// The built-in background picture.
QImage default_background_picture();
// The colour of a client area without any background instance.
QColor plain_background_colour();

// Chooses and installs the user's background on the document area, once per
// run of the program, at the main window's first activation after login.
// Returns the instance, which paints for as long as it lives, or nullptr for
// the plain colour.
std::unique_ptr<mdi_background> set_up_background(QMdiArea* area, connection& conn, short company,
                                                  int user_serial);

} // namespace kavon
