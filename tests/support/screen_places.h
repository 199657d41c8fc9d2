#pragma once
// A window opened at a size and place given as parts of its screen's
// available width and height, and whether it then stands wholly inside
// that room, frame and all.
#include <QGuiApplication>
#include <QRect>
#include <QSize>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>

namespace kavon::test {

// The rows: larger than the screen as the zoom enlarges a window on a
// small laptop, past its edges, and one that fits.
inline void screen_place_rows()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::newRow("as tall as the screen") << 0.82 << 1.0 << 0.1 << 0.0;
    QTest::newRow("taller and wider than the screen") << 1.2 << 1.3 << 0.0 << 0.0;
    QTest::newRow("past the bottom right corner") << 0.6 << 0.7 << 0.7 << 0.6;
    QTest::newRow("above the screen's top") << 0.6 << 0.5 << 0.2 << -0.3;
    QTest::newRow("small, in the middle") << 0.5 << 0.5 << 0.25 << 0.25;
}

inline QRect screen_room() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Gives `window` the current row's size and place and shows it; `fits`
// tells whether that size is smaller than the room both ways. The size
// asked.
inline QSize show_at_row_place(QWidget& window, bool* fits = nullptr)
{
    const double width = *static_cast<double*>(QTest::qData("width", qMetaTypeId<double>()));
    const double height = *static_cast<double*>(QTest::qData("height", qMetaTypeId<double>()));
    const double left = *static_cast<double*>(QTest::qData("left", qMetaTypeId<double>()));
    const double top = *static_cast<double*>(QTest::qData("top", qMetaTypeId<double>()));
    const QRect room = screen_room();
    const QSize asked(int(room.width() * width), int(room.height() * height));
    window.resize(asked);
    window.move(room.left() + int(room.width() * left), room.top() + int(room.height() * top));
    window.show();
    if (QTest::qWaitForWindowExposed(&window))
        QCoreApplication::processEvents();
    if (fits)
        *fits = width < 1 && height < 1;
    return asked;
}

// Empty when the window's frame stands inside the room, else where it stands.
inline QString frame_outside(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect room = screen_room();
    if (room.contains(frame))
        return {};
    return QStringLiteral("%1,%2 %3x%4 outside %5,%6 %7x%8")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(room.x())
        .arg(room.y())
        .arg(room.width())
        .arg(room.height());
}

} // namespace kavon::test
