#include "services/ui/whole_captions.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace kavon {

namespace {

// A window with a frame and a caption of its own: not a pop-up, a tool
// tip or a splash.
bool has_caption_frame(const QWidget* w)
{
    if (qobject_cast<const QMdiSubWindow*>(w))
        return true;
    if (!w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    return (type == Qt::Window || type == Qt::Dialog) && !(w->windowFlags() & Qt::FramelessWindowHint);
}

class caption_watch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange)
            if (auto* w = qobject_cast<QWidget*>(watched); w && has_caption_frame(w) && w->isVisible())
                widen_to_caption(w);
        return false;
    }
};

} // namespace

int caption_width(const QWidget* window, const QString& caption)
{
    // The title bar's font is the window manager's: the system's title font,
    // bold, and never taken smaller than a usual caption's.
    QFont font = qobject_cast<const QMdiSubWindow*>(window) ? window->font()
                                                           : QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    if (font.pointSizeF() > 0 && font.pointSizeF() < 10)
        font.setPointSizeF(10);
    const QFontMetrics metrics(font);
    const QStyle* style = window->style();
    const int button = std::max(style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), 24);
    // The icon on one side, minimise, maximise and close on the other, and
    // the frame's margins.
    return metrics.horizontalAdvance(caption) * 6 / 5 + 4 * button + 24;
}

bool widen_to_caption(QWidget* window)
{
    const QString caption = window->windowTitle().trimmed();
    if (caption.isEmpty())
        return false;
    int room = QWIDGETSIZE_MAX;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) {
        if (sub->isMaximized() || sub->isMinimized())
            return false;
        if (QMdiArea* area = sub->mdiArea())
            room = area->viewport()->width();
    } else if (QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        room = screen->availableGeometry().width() - 16;
    }
    const int wanted = std::min(caption_width(window, caption), std::min(room, window->maximumWidth()));
    if (window->width() >= wanted)
        return false;
    // The frame of a top level window is the window manager's: its width
    // is the window's own.
    window->setMinimumWidth(std::max(window->minimumWidth(), wanted));
    const int grow = wanted - window->width();
    const QRect was = window->geometry();
    window->resize(wanted, window->height());
    // A right-to-left window keeps its right edge where it stood, unless that
    // takes it past the left of its room.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) {
        const int x = std::clamp(was.x() - (sub->layoutDirection() == Qt::RightToLeft ? grow : 0), 0,
                                 std::max(0, room - wanted));
        sub->move(x, sub->y());
    } else if (window->testAttribute(Qt::WA_Moved)) {
        QRect screen = window->screen() ? window->screen()->availableGeometry() : QRect();
        const int x = std::max(screen.left(), was.x() - grow / 2);
        window->move(std::min(x, screen.right() + 1 - wanted), window->y());
    }
    return true;
}

void install_whole_captions()
{
    static caption_watch* watch = nullptr;
    if (watch || !qApp)
        return;
    watch = new caption_watch(qApp);
    qApp->installEventFilter(watch);
}

} // namespace kavon
