/*
 * Paints the backdrop of a document area and picks which one a user gets. set_up_background turns
 * the user's stored setting into a mode, finds the picture and hands it to an mdi_background, or
 * sets a plain colour and returns no object. The mdi_background renders its colours and picture
 * through render_background into a canvas of the viewport's size, and repaints when a viewport
 * resize reaches its event filter. The picture source is shared by the whole program and is read
 * when set_up_background runs, so it has to be installed before that.
 */
#include "app/mainwindow/background.h"

#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMdiArea>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include "access/user_repository.h"
#include "database/connection.h"
#include "database/system_log.h"
#include "database/data_root.h"
#include "services/ui/look.h"
#include "database/whole_file.h"

namespace kavon {

QImage render_background(const QSize& size, int back_style, const QColor& first, const QColor& second,
                         const QImage& picture, picture_position position)
{
    // At least 1 by 1, since an image of zero size is null and cannot be painted on.
    QImage canvas(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    const int w = canvas.width(), h = canvas.height();
    QPainter p(&canvas);
    if (back_style == 0) {
        canvas.fill(first);
    } else {
        // 64 bands; each channel moves by a fixed step truncated toward
        // zero, so the last band stops short of the second colour.
        const int steps[3] = {(first.red() - second.red()) / 64, (first.green() - second.green()) / 64,
                              (first.blue() - second.blue()) / 64};
        // From red 255 to 0 the step is 255 / 64 = 3, so the last band has 255 - 63 * 3 = 66; a
        // channel that differs by less than 64 does not move at all.
        int rgb[3] = {first.red(), first.green(), first.blue()};
        for (int band = 0; band < 64; ++band) {
            // Both edges come from the full height, so rounding leaves no gaps: at h = 100 the
            // first bands cover 0 to 1, 1 to 3 and 3 to 4. Below 64 rows some bands are empty;
            // they still get one row, which a later band paints over.
            const int top = band * h / 64, bottom = (band + 1) * h / 64;
            p.fillRect(QRect(0, top, w, qMax(1, bottom - top)), QColor(rgb[0], rgb[1], rgb[2]));
            for (int c = 0; c < 3; ++c)
                rgb[c] = qBound(0, rgb[c] - steps[c], 255);
        }
    }
    if (!picture.isNull()) {
        const int pw = picture.width(), ph = picture.height();
        switch (position) {
        case picture_position::none:
            break;
        case picture_position::centred:
            // A picture larger than the canvas gets a negative offset and is cropped on both
            // sides: 560 wide on a canvas of 400 starts at -80.
            p.drawImage(QPoint((w - pw) / 2, (h - ph) / 2), picture);
            break;
        case picture_position::tiled:
            // The <= adds a tile for the partly covered edge: w = 100 and pw = 30 draw columns at
            // 0, 30, 60 and 90.
            for (int col = 0; col <= w / pw; ++col)
                for (int row = 0; row <= h / ph; ++row)
                    p.drawImage(QPoint(col * pw, row * ph), picture);
            break;
        case picture_position::stretched:
            p.drawImage(QRect(0, 0, w, h), picture);
            break;
        }
    }
    p.end();
    return canvas;
}

// ------------------------------------------------------------ mdi_background

mdi_background::mdi_background()
{
    const QColor workspace = QGuiApplication::palette().color(QPalette::Dark);
    colours_[0] = colours_[1] = workspace;
}

mdi_background::~mdi_background()
{
    detach();
}

void mdi_background::set_auto_refresh(bool on)
{
    auto_refresh_ = on;
    if (on)
        refresh();
}

void mdi_background::set_back_style(int style)
{
    back_style_ = style;
    changed();
}

QColor mdi_background::color(int index) const
{
    return index == 0 || index == 1 ? colours_[index] : QColor(0, 0, 0);
}

void mdi_background::set_color(int index, const QColor& colour)
{
    if (index != 0 && index != 1)
        return;
    colours_[index] = colour;
    changed();
}

void mdi_background::set_graphic(const QImage& picture)
{
    graphic_ = picture;
    changed();
}

void mdi_background::set_graphic_position(picture_position position)
{
    position_ = position;
    changed();
}

// With auto refresh off a setter only stores its value, which shows at the next refresh, for
// example after a resize.
void mdi_background::changed()
{
    if (auto_refresh_)
        refresh();
}

QMdiArea* mdi_background::client() const
{
    return client_widget_ ? client_ : nullptr;
}

void mdi_background::set_client(QMdiArea* area)
{
    detach();
    client_ = area;
    client_widget_ = area;
    if (!area)
        return;
    // The viewport is resized after the area: its own resize carries the
    // size that is painted.
    area->viewport()->installEventFilter(this);
    // Paints at once, whether or not auto refresh is on.
    refresh();
}

// The QPointer client_widget_ turns null when the area is destroyed, while the raw client_ would
// still hold the old address, so client_ is used only after client_widget_ has been tested. An
// area that still exists gets the plain colour back.
void mdi_background::detach()
{
    if (client_widget_ && client_) {
        client_->viewport()->removeEventFilter(this);
        client_->setBackground(QBrush(plain_background_colour()));
    }
    client_ = nullptr;
    client_widget_ = nullptr;
    canvas_ = QImage();
}

void mdi_background::refresh()
{
    if (!client_widget_ || !client_)
        return;
    const QSize size = client_->viewport() ? client_->viewport()->size() : client_->size();
    canvas_ = render_background(size, back_style_, colours_[0], colours_[1], graphic_, position_);
    // A pixmap brush repeats, so the canvas has the size of the viewport to appear just once.
    client_->setBackground(QBrush(QPixmap::fromImage(canvas_)));
}

bool mdi_background::eventFilter(QObject* watched, QEvent* event)
{
    if (client_widget_ && watched == client_->viewport() && event->type() == QEvent::Resize) {
        QWidget* top = client_->window();
        // Nothing is rendered while the window is minimized; the last canvas stays in place.
        if (!top || !top->isMinimized())
            refresh();
    }
    return QObject::eventFilter(watched, event);
}

// ------------------------------------------------------------- set-up

background_mode background_mode_for(std::optional<int> setting)
{
    if (!setting)
        return background_mode::default_picture;
    switch (*setting) {
    case 1: return background_mode::plain;             // "picture removed for the user"
    case 2: return background_mode::product_picture;   // "the product picture as background"
    case 3: return background_mode::fixed_picture;     // "the background picture stays fixed"
    // Any other number lands here, 0 included.
    default: return background_mode::rotating_picture;
    }
}

namespace {

background_picture_source& picture_source()
{
    static background_picture_source source;
    return source;
}

// set_client and set_auto_refresh paint only the colour. The picture appears with the last call,
// because the position starts as none; auto refresh has to be on by then, or the picture would
// wait for the next resize.
std::unique_ptr<mdi_background> attach_picture(QMdiArea* area, const QImage& picture)
{
    auto bg = std::make_unique<mdi_background>();
    bg->set_client(area);
    bg->set_auto_refresh(true);
    bg->set_graphic(picture);
    bg->set_graphic_position(picture_position::centred);
    return bg;
}

// No instance is needed here: the area fills itself with a single colour at any size.
std::unique_ptr<mdi_background> plain(QMdiArea* area)
{
    area->setBackground(QBrush(plain_background_colour()));
    return nullptr;
}

} // namespace

void set_background_picture_source(background_picture_source source)
{
    picture_source() = std::move(source);
}

QColor plain_background_colour()
{
    return QColor(0, 128, 128);
}

QImage default_background_picture()
{
    QImage img(560, 300, QImage::Format_ARGB32_Premultiplied);
    // The image stays transparent outside the rounded shape, so the backdrop colour shows around
    // it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, img.height());
    g.setColorAt(0, QColor(236, 242, 228));
    g.setColorAt(1, QColor(196, 214, 186));
    p.setPen(QPen(QColor(120, 150, 110), 3));
    p.setBrush(g);
    // The inset of 4 keeps the outline, 3 wide, inside the image.
    p.drawRoundedRect(img.rect().adjusted(4, 4, -4, -4), 28, 28);
    QFont title = persian_font(44, true);
    p.setFont(title);
    p.setPen(QColor(40, 80, 60));
    p.drawText(QRect(0, 40, img.width(), 120), Qt::AlignCenter, QStringLiteral("کاون"));
    p.setFont(persian_font(16));
    p.setPen(QColor(70, 100, 80));
    p.drawText(QRect(0, 160, img.width(), 60), Qt::AlignCenter,
               QStringLiteral("سامانه اداري و پيگيري مكاتبات"));
    p.end();
    return img;
}

std::unique_ptr<mdi_background> set_up_background(QMdiArea* area, connection& conn, short company,
                                                  int user_serial)
{
    std::optional<int> setting;
    int background_set = 0;
    // A user who is not found or belongs to another company leaves setting empty, which leads to
    // the built-in picture.
    if (auto user = user_repository(conn).load(user_serial); user && user->company == company) {
        setting = user->settings.background;
        background_set = user->settings.background_set;
    }
    const background_picture_source& source = picture_source();
    // Both functions must be set, since calling an empty std::function throws.
    const bool help_pictures = source.count && source.picture;

    switch (background_mode_for(setting)) {
    case background_mode::plain:
        return plain(area);
    case background_mode::product_picture: {
        // Read into memory: the picture never passes through another file.
        QFile file;
        if (!open_outside_file(file, data_root::file(QStringLiteral("vexil.bmp"))))
            return plain(area);
        const QImage picture = QImage::fromData(file.readAll());
        return picture.isNull() ? plain(area) : attach_picture(area, picture);
    }
    case background_mode::default_picture:
        return attach_picture(area, default_background_picture());
    case background_mode::fixed_picture: {
        if (!help_pictures)
            return attach_picture(area, default_background_picture());
        const int count = source.count();
        // With a count of 12, a background_set of 0 or 13 gives a null image, as do bytes that
        // cannot be decoded, and the built-in picture takes over.
        const QImage picture = background_set >= 1 && background_set <= count
            ? QImage::fromData(source.picture(background_set)) : QImage();
        return attach_picture(area, picture.isNull() ? default_background_picture() : picture);
    }
    case background_mode::rotating_picture: {
        if (!help_pictures)
            return attach_picture(area, default_background_picture());
        const int count = source.count();
        // A source without pictures gives the plain colour, unlike a source that is not installed;
        // returning here also keeps advance_log_background from being called with a count of 0.
        if (count <= 0)
            return plain(area);
        const int next = companies::advance_log_background(conn, short(company), user_serial, count);
        const QImage picture = QImage::fromData(source.picture(next));
        return picture.isNull() ? plain(area) : attach_picture(area, picture);
    }
    }
    return plain(area);
}

} // namespace kavon
