// A form's designed size and frame, and where a form or a dialog is placed.
#include "services/ui/form_geometry.h"
#include "services/ui/show_form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "services/login_state.h"
#include "services/ui/zoom_rules.h"

namespace kavon {

namespace {

constexpr char fits_area_property[] = "kavon_fits_area";

QRect screen_rect(QWidget* form)
{
    QScreen* screen = form->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

namespace form_geometry {

QMdiSubWindow* sub_window_of(QWidget* form)
{
    return qobject_cast<QMdiSubWindow*>(form->parentWidget());
}

QSize designed_form_size(QWidget* form)
{
    const QVariant recorded = form->property(designed_size_property);
    if (recorded.isValid())
        return recorded.toSize();
    if (!form->testAttribute(Qt::WA_Resized))
        form->adjustSize();
    const QSize size = form->size();
    form->setProperty(designed_size_property, size);
    return size;
}

void set_form_size(QWidget* form, const QSize& size)
{
    if (QMdiSubWindow* sub = sub_window_of(form)) {
        const QSize frame = sub->size() - form->size();
        sub->resize(size + frame);
    } else {
        form->resize(size);
    }
}

QSize needed_size(QWidget* form)
{
    if (QLayout* layout = form->layout()) {
        layout->activate();
        return form->minimumSizeHint().expandedTo(form->minimumSize());
    }
    return form->size();
}

QSize whole_size(QWidget* form)
{
    QSize need = needed_size(form);
    // A body that scrolls is shown whole only with its whole content.
    if (!form->layout() || !form->property(fits_area_property).toBool())
        return need;
    const auto nested = [](QScrollArea* area) {
        for (QWidget* w = area->parentWidget(); w; w = w->parentWidget())
            if (qobject_cast<QScrollArea*>(w))
                return true;
        return false;
    };
    for (QScrollArea* body : form->findChildren<QScrollArea*>())
        // A part that scrolls inside the body is whole with the body.
        if (body->widget() && body->window() == form->window() && !nested(body)) {
            // What stands around the body at the form's size, and the
            // body's content whole.
            const QSize around = form->size() - body->viewport()->size();
            need = need.expandedTo(around + body->widget()->minimumSizeHint());
        }
    return need;
}

namespace {

// The frame a window manager puts around a window: the main window's, as
// it stands, else an allowance for a title bar and borders.
QSize window_frame(QWidget* form)
{
    if (form->isVisible() && form->frameGeometry().size() != form->size())
        return form->frameGeometry().size() - form->size();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != form && top->isVisible() && qobject_cast<QMainWindow*>(top)
            && top->frameGeometry().size() != top->size())
            return top->frameGeometry().size() - top->size();
    return QSize(8, 32);
}

} // namespace

QSize room_for(QWidget* form)
{
    if (QMdiSubWindow* sub = sub_window_of(form)) {
        QMdiArea* area = sub->mdiArea();
        const QSize frame = sub->size() - form->size();
        return (area ? area->viewport()->size() : sub->size()) - frame;
    }
    return screen_rect(form).size() - window_frame(form);
}

void keep_on_screen(QWidget* form)
{
    const QRect screen = screen_rect(form);
    const QSize frame = window_frame(form);
    const QSize outer = form->size() + frame;
    // The frame's top left stands at the window's position.
    const int right_most = screen.right() + 1 - outer.width();
    int x = form->x();
    if (x > right_most)
        x = right_most;
    if (x < screen.left())
        x = outer.width() > screen.width() ? right_most : screen.left();
    int y = std::max(screen.top(), std::min(form->y(), screen.bottom() + 1 - outer.height()));
    if (x != form->x() || y != form->y())
        form->move(x, y);
}

} // namespace form_geometry

void place_in_area(QMdiSubWindow* sub, QMdiArea* area)
{
    if (!sub || !area || sub->isMaximized())
        return;
    QRect frame = sub->geometry();
    // The room left once the scroll bars a larger window brings are shown.
    QRect room = area->viewport()->rect();
    QWidget* form = sub->widget();
    if (form && (form->property(fits_area_property).toBool() || form->layout())) {
        // Its layout (or its body's scrolling) lets it shrink: no larger
        // than the area, as far as its controls stay whole.
        const QSize least = form_geometry::needed_size(form) + (sub->size() - form->size());
        frame.setSize(frame.size().boundedTo(room.size()).expandedTo(least));
    }
    const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    bool vertical = area->verticalScrollBar()->isVisible();
    bool horizontal = area->horizontalScrollBar()->isVisible();
    for (int pass = 0; pass < 2; ++pass) {   // one bar can bring the other
        if (!vertical && frame.height() > room.height()) {
            vertical = true;
            room.setWidth(room.width() - bar);
        }
        if (!horizontal && frame.width() > room.width()) {
            horizontal = true;
            room.setHeight(room.height() - bar);
        }
    }
    // Larger than the area: the side where its captions start (the right in
    // a right-to-left area) and its top stay in view, the rest is scrolled to.
    const bool rtl = area->layoutDirection() == Qt::RightToLeft;
    int x = frame.x();
    if (frame.width() > room.width())
        x = rtl ? room.right() + 1 - frame.width() : room.left();
    else
        x = std::clamp(x, room.left(), room.right() + 1 - frame.width());
    int y = frame.height() > room.height() ? room.top()
                                           : std::clamp(frame.y(), room.top(), room.bottom() + 1 - frame.height());
    frame.moveTo(x, y);
    sub->setGeometry(frame);
}

void mark_fits_area(QWidget* form)
{
    form->setProperty(fits_area_property, true);
}

void place_dialog(QWidget* form, double top_share)
{
    // Placed by the size it opens at: its designed size, grown to what its
    // layout needs (a designed size smaller than its contents).
    const QSize opens = form_geometry::designed_form_size(form).expandedTo(form_geometry::needed_size(form));
    form->move(zoom::dialog_position(screen_rect(form), opens, current_login().zoom_percent, top_share));
}

} // namespace kavon
