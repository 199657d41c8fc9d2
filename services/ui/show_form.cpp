// Showing and closing forms: modal or in the main window's area, and the modal hold.
#include "services/ui/show_form.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "services/login_state.h"
#include "services/ui/form_geometry.h"
#include "services/ui/form_host.h"
#include "services/ui/zoom_rules.h"

namespace kavon {

using form_geometry::designed_form_size;
using form_geometry::set_form_size;
using form_geometry::sub_window_of;

namespace {

constexpr char child_property[] = "kavon_child_form";
constexpr char resized_property[] = "kavon_be_resized";
constexpr char keeps_size_property[] = "kavon_keeps_designed_size";
constexpr char centred_property[] = "kavon_opens_centred";

modal_hold& installed_hold()
{
    static modal_hold hold;
    return hold;
}

QPointer<QWidget>& held_screen()
{
    static QPointer<QWidget> screen;
    return screen;
}

// Screens opened while a modal screen is held (its print preview, the
// report titles): above it, as windows of their own, until it closes.
QList<QPointer<QWidget>>& held_children()
{
    static QList<QPointer<QWidget>> children;
    return children;
}

// A child form that closes itself (its own exit or cancel button) takes its
// sub-window with it; otherwise an empty frame stayed in the area. A close
// the form refused (unsaved input kept) leaves both open.
void close_frame_with_form(QWidget* form, QMdiSubWindow* sub)
{
    struct closer : QObject {
        QPointer<QMdiSubWindow> frame;
        QPointer<QWidget> inner;
        closer(QWidget* f, QMdiSubWindow* s) : QObject(f), frame(s), inner(f) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched == inner && event->type() == QEvent::Close)
                QMetaObject::invokeMethod(this, [frame = frame, inner = inner] {
                    if (frame && frame->isVisible() && (!inner || !inner->isVisible()))
                        frame->close();
                }, Qt::QueuedConnection);
            return false;
        }
    };
    form->installEventFilter(new closer(form, sub));
}

// Enlarges a child form by the user's zoom, or by the largest smaller zoom
// at which it fits its room whole when it does not at the user's; below 12
// it is not made smaller (the area scrolls to the rest).
void zoom_to_fit(QWidget* form, int zoom_percent)
{
    if (zoom_percent == 0)
        return;
    int zoom = zoom_percent;
    resize_form_by_zoom(form, zoom);
    const auto fits = [form] {
        const QSize need = form_geometry::whole_size(form);
        const QSize room = form_geometry::room_for(form);
        return need.width() <= room.width() && need.height() <= room.height();
    };
    while (!fits() && zoom::smaller_zoom(zoom) != zoom) {
        zoom = zoom::smaller_zoom(zoom);
        resize_form_by_zoom(form, zoom);
    }
    // A body that scrolls takes the room it needs, as far as there is room.
    if (form->layout()) {
        const QSize grown = form->size().expandedTo(
            form_geometry::whole_size(form).boundedTo(form_geometry::room_for(form)));
        if (grown != form->size())
            form_geometry::set_form_size(form, grown);
    }
}

// A modal form no larger than its screen's room as far as its layout lets
// it shrink, and wholly on the screen.
void fit_on_screen(QWidget* form)
{
    if (form->layout()) {
        const QSize room = form_geometry::room_for(form);
        const QSize size = form->size().boundedTo(room).expandedTo(form_geometry::needed_size(form));
        if (size != form->size())
            form->resize(size);
    }
    form_geometry::keep_on_screen(form);
}

void show_above_held(QWidget* form, QWidget* held, int zoom_percent)
{
    if (held_children().contains(form) && form->isVisible()) {
        form->raise();
        form->activateWindow();
        return;
    }
    const QSize designed = designed_form_size(form);
    form->setParent(held, Qt::Window);
    set_form_size(form, designed);
    zoom_to_fit(form, zoom_percent);
    form->setProperty(resized_property, true);
    held_children().removeAll(form);
    held_children() << form;
    form->show();
    // Over the main window's area, as a child screen would be, so that the
    // menus and the toolbar stay in view; never larger than the area.
    if (QMdiArea* host = form_host()) {
        const QRect area(host->mapToGlobal(QPoint(0, 0)), host->size());
        const QSize frame = form->frameGeometry().size() - form->size();
        form->resize(form->size().boundedTo(area.size() - frame));
        const int width = form->frameGeometry().width();
        const int left = host->layoutDirection() == Qt::RightToLeft ? area.right() - width + 1 : area.left();
        form->move(left, area.top());
    }
    form->activateWindow();
}

// The modal screen closed: what it opened and is still open moves into the
// main window's area as the child screen it is.
void release_held_children()
{
    const QList<QPointer<QWidget>> children = std::exchange(held_children(), {});
    for (const QPointer<QWidget>& child : children) {
        if (!child || !child->isVisible())
            continue;
        child->hide();
        child->setParent(nullptr, Qt::Widget);
        child->setProperty(resized_property, false);
        show_form(child);
        // Hidden on the way, it is shown again inside its frame.
        if (child && child->parentWidget() && !child->isVisible())
            child->show();
    }
}

// Shows the form and returns when it is hidden, closed or deleted; the
// events of the program run meanwhile.
void run_until_closed(QWidget* form)
{
    QPointer<QWidget> guard(form);
    QEventLoop loop;
    struct closer : QObject {
        QEventLoop* loop;
        explicit closer(QEventLoop* l) : loop(l) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
                loop->quit();
            return false;
        }
    } watcher(&loop);
    form->installEventFilter(&watcher);
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    if (form->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (guard)
        guard->removeEventFilter(&watcher);
}

void run_modal(QWidget* form)
{
    if (auto* dialog = qobject_cast<QDialog*>(form)) {
        dialog->exec();
        return;
    }
    // Held: the main window keeps its toolbar for this screen; the screen
    // stays above the main window as its own dialog window.
    // Only a main window on the screen holds it: before the login shows it
    // (the first-run screens) a modal screen is modal on its own, else the
    // login form's modality would lock it out.
    QWidget* host = form_host_window();
    const bool hold = installed_hold() && !held_screen() && host && host->isVisible();
    if (hold && !form->parentWidget())
        form->setParent(host, form->windowFlags() | Qt::Dialog);
    else if (!form->isWindow())
        form->setWindowFlags(form->windowFlags() | Qt::Dialog);
    // A modal screen that has not placed itself opens where a dialog does,
    // over the main window's area, never in the screen's corner.
    if (!form->testAttribute(Qt::WA_Moved))
        place_dialog(form, 0.5);
    fit_on_screen(form);
    form->setWindowModality(hold ? Qt::NonModal : Qt::ApplicationModal);
    if (hold) {
        held_screen() = form;
        installed_hold()(true);
    }
    struct release {
        bool on;
        ~release()
        {
            if (!on)
                return;
            held_screen() = nullptr;
            if (installed_hold())
                installed_hold()(false);
            release_held_children();
        }
    } released{hold};
    run_until_closed(form);
}

// The forms shown by show_form_in_reach, the newest last.
QList<QPointer<QWidget>>& forms_in_reach()
{
    static QList<QPointer<QWidget>> forms;
    return forms;
}

std::function<void(QWidget*)>& in_reach_watch()
{
    static std::function<void(QWidget*)> watch;
    return watch;
}
} // namespace

void set_child_form(QWidget* form, bool child)
{
    form->setProperty(child_property, child);
}

bool is_child_form(const QWidget* form)
{
    return form->property(child_property).toBool();
}

void keep_designed_size(QWidget* form)
{
    form->setProperty(keeps_size_property, true);
}

bool keeps_designed_size(const QWidget* form)
{
    return form->property(keeps_size_property).toBool();
}

void open_centred(QWidget* form, double top_share)
{
    form->setProperty(centred_property, top_share);
}

bool opens_centred(const QWidget* form)
{
    return form->property(centred_property).isValid();
}

void show_form(QWidget* form, short /*mode*/)
{
    if (!form)
        return;
    const int zoom_percent = keeps_designed_size(form) ? 0 : current_login().zoom_percent;

    if (!is_child_form(form)) {
        designed_form_size(form);
        if (zoom_percent != 0)
            resize_form_by_zoom(form, zoom_percent);
        run_modal(form);
        return;
    }
    if (QWidget* held = held_screen()) {
        show_above_held(form, held, zoom_percent);
        return;
    }

    QMdiArea* host = form_host();
    QMdiSubWindow* sub = sub_window_of(form);
    if (form->property(resized_property).toBool()) {
        if (sub && host) {
            sub->showNormal();
            host->setActiveSubWindow(sub);
            sub->raise();
        } else {
            form->show();
            form->raise();
            form->activateWindow();
        }
        return;
    }

    // Shown at its designed size first, then grown.
    const QSize designed = designed_form_size(form);
    if (host) {
        if (!sub) {
            sub = host->addSubWindow(form);
            close_frame_with_form(form, sub);
        }
        sub->show();
        set_form_size(form, designed);
        host->setActiveSubWindow(sub);
    } else {
        if (!form->isWindow())
            form->setWindowFlags(form->windowFlags() | Qt::Window);
        form->show();
    }
    zoom_to_fit(form, zoom_percent);
    // Centred once grown: left = (area - designed) / 2 - designed x zoom / 200.
    if (host && sub && opens_centred(form)) {
        const double top_share = form->property(centred_property).toDouble();
        sub->move((host->viewport()->width() - sub->width()) / 2,
                  std::max(0, int((host->viewport()->height() - sub->height()) * top_share)));
    }
    if (host && sub)
        place_in_area(sub, host);
    form->setProperty(resized_property, true);
}

void show_form_in_reach(QWidget* form, QWidget* owner)
{
    if (!form)
        return;
    designed_form_size(form);
    if (const int zoom_percent = keeps_designed_size(form) ? 0 : current_login().zoom_percent; zoom_percent != 0)
        resize_form_by_zoom(form, zoom_percent);
    if (!form->isWindow())
        form->setWindowFlags(form->windowFlags() | Qt::Dialog);
    form->setWindowModality(Qt::NonModal);
    // Above the owner as its dialog, so that a modal owner leaves it in
    // reach too, yet not among its children.
    if (QWindow* above = owner ? owner->window()->windowHandle() : nullptr) {
        form->winId();   // its window made now, to be given the owner
        form->windowHandle()->setTransientParent(above);
    }
    forms_in_reach().removeAll(nullptr);
    forms_in_reach() << form;
    QPointer<QWidget> guard(form);
    // Its keys come to it as to a dialog's, unless it is shown without
    // taking them (a notice).
    form->show();
    form->raise();
    if (!form->testAttribute(Qt::WA_ShowWithoutActivating))
        form->activateWindow();
    if (guard && in_reach_watch())
        in_reach_watch()(form);
}

QWidget* form_in_reach()
{
    const QList<QPointer<QWidget>>& forms = forms_in_reach();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if (*it && (*it)->isVisible())
            return *it;
    return nullptr;
}

void set_in_reach_watch(std::function<void(QWidget*)> watch)
{
    in_reach_watch() = std::move(watch);
}

void close_form(QWidget* form)
{
    if (!form)
        return;
    if (auto* dialog = qobject_cast<QDialog*>(form))
        dialog->reject();
    else if (QMdiSubWindow* sub = sub_window_of(form))
        sub->close();
    else
        form->close();
}

void set_modal_hold(modal_hold hold)
{
    installed_hold() = std::move(hold);
}

QWidget* held_modal_screen()
{
    return held_screen();
}

QWidget* held_active_screen()
{
    const QList<QPointer<QWidget>>& children = held_children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (*it && (*it)->isVisible())
            return *it;
    return held_screen();
}

} // namespace kavon
