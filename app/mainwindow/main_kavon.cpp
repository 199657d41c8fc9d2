#include "app/mainwindow/main_kavon.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>

#include "access/user_rights.h"
#include "app/gridtools/grid_tools.h"
#include "app/mainwindow/background.h"
#include "kit/opener.h"
#include "app/mainwindow/key_panels.h"
#include "app/mainwindow/main_toolbar.h"
#include "app/mainwindow/screen_openers.h"
#include "app/mainwindow/menu_state.h"
#include "app/mainwindow/menu_tree.h"
#include "app/mainwindow/toolbar_commands.h"
#include "database/connection.h"
#include "kit/shell_hooks.h"
#include "services/ui/show_form.h"
#include "services/login_state.h"
#include "services/ui/form_host.h"
#include "services/ui/look.h"

namespace kavon {

main_kavon::main_kavon(login_state& state, QWidget* parent)
    : QMainWindow(parent), login_(state), state_(std::make_unique<menu_state>(menu_tree::get()))
{
    setObjectName(QStringLiteral("main_kavon"));
    setLayoutDirection(Qt::RightToLeft);
    setFont(persian_font(9));
    setWindowTitle(QStringLiteral(" "));

    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("mdi_area"));
    area_->setBackground(QBrush(plain_background_colour()));
    setCentralWidget(area_);
    // A window that closes hands the front back to the one it was opened from.
    openers_ = new screen_openers(area_);

    auto* strip = new QToolBar(this);
    strip->setObjectName(QStringLiteral("toolbar_strip"));
    strip->setMovable(false);
    strip->setFloatable(false);
    strip->setContextMenuPolicy(Qt::PreventContextMenu);
    toolbar_ = new main_toolbar(strip);
    // The strip's controls stand in their designed order and spacing from
    // the right edge, as the window reads.
    strip->setLayoutDirection(Qt::RightToLeft);
    toolbar_->setLayoutDirection(Qt::RightToLeft);
    strip->addWidget(toolbar_);
    addToolBar(Qt::TopToolBarArea, strip);
    install_toolbar_commands(*toolbar_, area_, login_);
    gridtools::install_grid_tools(*toolbar_, area_, login_);
    toolbar_->set_active_year(QStringLiteral("80"));

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    QList<QLabel*> panels;
    for (int i = 0; i < 9; ++i) {
        auto* panel = new QLabel(status);
        panel->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        panel->setMinimumWidth(60);
        panel->setFrameShape(QFrame::StyledPanel);
        // The first panel gives way to a menu item's status tip while it shows.
        if (i == 0)
            status->addWidget(panel, 1);
        else
            status->addPermanentWidget(panel);
        panels << panel;
    }
    setStatusBar(status);
    keys_ = new key_panels(panels[6], panels[7], panels[8], this);

    build_menus();
    sync_menus();
    set_form_host(area_);
    // Screens opened from anywhere need the right of the menu item that
    // opens them, as choosing the item itself does.
    set_form_gate([this](const QString& form) {
        bool governed = false;
        for (const menu_entry& e : menu_tree::get().entries()) {
            if (e.opens.isEmpty() || e.opens.compare(form, Qt::CaseInsensitive) != 0)
                continue;
            governed = true;
            if (state_->enabled(e.name))
                return true;
        }
        return !governed;
    });
    // The screens below the shell reach the main window through these.
    kit::shell_hooks hooks;
    hooks.apply_rights = [this](const rights_result& rights) { apply_rights(rights); };
    hooks.show_session = [this](const login_state& state) {
        set_caption(state.current_company_name, state.current_user_name);
        set_active_year(state.current_fiscal_year);
        layout_toolbar_for_zoom(state.zoom_percent);
    };
    kit::set_shell_hooks(std::move(hooks));
    set_modal_hold([this](bool held) { hold_for_modal_screen(held); });
}

void main_kavon::hold_for_modal_screen(bool held)
{
    menuBar()->setEnabled(!held);
    toolbar_->hold_for_modal_screen(held);
    if (!held) {
        // Each screen gets back the box it was typing into.
        for (const held_screen& h : std::as_const(held_screens_)) {
            if (!h.sub)
                continue;
            h.sub->setEnabled(true);
            if (h.focus)
                h.focus->setFocus(Qt::OtherFocusReason);
        }
        held_screens_.clear();
        return;
    }
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (sub->isEnabled()) {
            held_screens_.push_back({sub, sub->widget() ? sub->widget()->focusWidget() : nullptr});
            sub->setEnabled(false);
        }
}

main_kavon::~main_kavon()
{
    if (form_host() == area_)
        set_form_host(nullptr);
    set_form_gate({});
    set_modal_hold({});
    kit::set_shell_hooks({});
}

void main_kavon::build_menus()
{
    const menu_tree& tree = menu_tree::get();
    QHash<int, QMenu*> menu_of;
    for (const menu_entry& e : tree.entries()) {
        QAction* action = nullptr;
        switch (e.kind) {
        case menu_kind::module_menu:
        case menu_kind::submenu: {
            QWidget* parent = e.parent < 0 ? static_cast<QWidget*>(menuBar()) : menu_of.value(e.parent);
            auto* m = new QMenu(e.caption, parent);
            m->setObjectName(e.name);
            m->setLayoutDirection(Qt::RightToLeft);
            m->installEventFilter(this);
            if (e.parent < 0)
                menuBar()->addMenu(m);
            else
                menu_of.value(e.parent)->addMenu(m);
            menu_of.insert(e.index, m);
            menus_.insert(e.name.toLower(), m);
            action = m->menuAction();
            break;
        }
        case menu_kind::separator:
            action = menu_of.value(e.parent)->addSeparator();
            break;
        case menu_kind::item:
            action = menu_of.value(e.parent)->addAction(e.caption);
            connect(action, &QAction::triggered, this, [this, name = e.name] { choose(name); });
            break;
        case menu_kind::command:
            action = menuBar()->addAction(e.caption);
            connect(action, &QAction::triggered, this, [this] {
                if (isSignalConnected(QMetaMethod::fromSignal(&main_kavon::exit_requested)))
                    emit exit_requested();
                else
                    end_program();
            });
            break;
        }
        action->setObjectName(e.name);
        actions_.insert(e.name.toLower(), action);
    }
}

void main_kavon::sync_menus()
{
    const form_registry& forms = form_registry::instance();
    for (const menu_entry& e : menu_tree::get().entries()) {
        QAction* a = actions_.value(e.name.toLower());
        if (!a)
            continue;
        a->setVisible(state_->visible_at(e.index));
        bool enabled = state_->enabled_at(e.index);
        // A screen that is not built yet cannot be opened, and its item
        // says so in the status bar.
        if (e.kind == menu_kind::item) {
            const bool built = forms.contains(e.opens);
            if (!built)
                enabled = false;
            a->setStatusTip(built ? QString() : not_built_tip());
        }
        a->setEnabled(enabled);
    }
    // The toolbar's buttons whose screen is not built yet carry the same tip.
    for (const auto& [button, form] : toolbar_screens())
        if (QWidget* w = toolbar_->control(button))
            w->setStatusTip(forms.contains(form) ? QString() : not_built_tip());
}

QString main_kavon::not_built_tip() { return kit::not_built_text(); }

void main_kavon::choose(const QString& item_name)
{
    const menu_entry* e = menu_tree::get().find(item_name);
    if (!e || !state_->enabled(item_name))
        return;
    open_form(e->opens);
}

QAction* main_kavon::action(const QString& name) const
{
    return actions_.value(name.toLower(), nullptr);
}

QMenu* main_kavon::menu(const QString& name) const
{
    return menus_.value(name.toLower(), nullptr);
}

void main_kavon::apply_markers(const menu_markers& markers)
{
    state_->apply_markers(markers);
    sync_menus();
}

void main_kavon::apply_rights(const rights_result& rights)
{
    state_->apply_rights(rights);
    for (const auto& t : rights.targets)
        if (t.kind == right_target_kind::toolbar_control)
            if (QWidget* w = toolbar_->control(t.target))
                w->setEnabled(t.on);
    sync_menus();
}

void main_kavon::enter_service_mode()
{
    state_->enter_service_mode();
    sync_menus();
}

void main_kavon::refresh_menus()
{
    sync_menus();
}

void main_kavon::set_caption(const QString& company_name, const QString& user_name)
{
    setWindowTitle(QStringLiteral(" ") + company_name + QStringLiteral(" - ") + user_name);
}

void main_kavon::set_active_year(const QString& year)
{
    toolbar_->set_active_year(year);
}

void main_kavon::set_rec_count(const QString& text)
{
    toolbar_->set_rec_count(text);
}

void main_kavon::set_rec_no(const QString& text)
{
    toolbar_->set_rec_no(text);
}

void main_kavon::layout_toolbar_for_zoom(int zoom_percent)
{
    toolbar_->layout_toolbar_for_zoom(zoom_percent);
}

void main_kavon::set_up_background()
{
    if (background_done_ || !login_.shared_connection)
        return;
    background_done_ = true;
    try {
        background_ = kavon::set_up_background(area_, *login_.shared_connection, login_.current_company,
                                               login_.current_user_serial);
    } catch (const db_error& e) {
        // The background is decoration: a failed read leaves the plain colour.
        report_db_error(e);
    }
}

void main_kavon::end_program()
{
    may_close_ = true;
    close();
    QApplication::quit();
}

void main_kavon::closeEvent(QCloseEvent* event)
{
    if (may_close_)
        event->accept();
    else
        event->ignore();   // the close box does nothing: Exit is the only way out
}

bool main_kavon::eventFilter(QObject* watched, QEvent* event)
{
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu)
        return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove) {
        QAction* item = menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        QAction* tipped = item && !item->isEnabled() && !item->statusTip().isEmpty() ? item : nullptr;
        if (tipped != tip_shown_for_) {
            if (tipped)
                statusBar()->showMessage(tipped->statusTip());
            else if (tip_shown_for_)
                statusBar()->clearMessage();
            tip_shown_for_ = tipped;
        }
    } else if (event->type() == QEvent::Hide && tip_shown_for_) {
        statusBar()->clearMessage();
        tip_shown_for_ = nullptr;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool main_kavon::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        if (login_.shared_connection) {
            set_caption(login_.current_company_name, login_.current_user_name);
            set_up_background();
        }
    }
    return QMainWindow::event(event);
}

} // namespace kavon
