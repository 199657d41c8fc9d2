/*
 * Supplies the actions behind the toolbar's controls and attaches them by control name. Plain
 * openers come from a table of button and form names; the others work on the screen in front, on
 * the grid or box that has the focus there, or on layout files on disk. Screen, rights and login
 * state are looked up at the click, so a handler installed once follows later changes. The
 * handlers keep the area pointer and references to the toolbar and the login state, which must
 * outlive them.
 */
#include "app/mainwindow/toolbar_commands.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusTipEvent>
#include <QTableView>

#include "access/user_rights.h"
#include "app/dialogs/help_system.h"
#include "kit/opener.h"
#include "app/mainwindow/main_kavon.h"
#include "app/mainwindow/main_toolbar.h"
#include "app/printing/export_command.h"
#include "app/printing/print_command.h"
#include "services/login_state.h"
#include "services/ui/grid_layout.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon {

namespace {

const QString no_access = QStringLiteral(" امکان دسترسي نداريد ");

// One slot for the whole program, empty until set_certificate_report fills it. Being a local
// static, it is constructed on first use, whichever caller comes first.
std::function<void()>& certificate_report()
{
    static std::function<void()> report;
    return report;
}

// Opens `form`, or says from the button that it is not built yet.
bool open_built(main_toolbar& toolbar, const QString& button, const QString& form)
{
    // Asking the registry first keeps an unregistered form apart from one that is registered but
    // fails to open: only the former brings the notice.
    if (form_registry::instance().contains(form))
        return open_form(form);
    say_not_built(toolbar.control(button));
    return false;
}

} // namespace

// Pairs of toolbar control name and form name. install_toolbar_commands gives each row a plain
// opener, then replaces those of "gharar" and "dashbord", which need more than opening.
const std::vector<std::pair<QString, QString>>& toolbar_screens()
{
    static const std::vector<std::pair<QString, QString>> screens = {
        {QStringLiteral("active_year"), QStringLiteral("information")},
        {QStringLiteral("MESSAGE_CARBAR"), QStringLiteral("messager")},
        {QStringLiteral("print_driver"), QStringLiteral("printer_driver")},
        {QStringLiteral("menu_dialer"), QStringLiteral("help_system_new")},
        {QStringLiteral("SOUND"), QStringLiteral("payam")},
        {QStringLiteral("update"), QStringLiteral("update_database")},
        {QStringLiteral("gharar"), QStringLiteral("hasab_gharar")},
        {QStringLiteral("dashbord"), QStringLiteral("hasab_dashbord")},
    };
    return screens;
}

void say_not_built(QWidget* button) { kit::say_not_built(button); }

// Each row is a window title for display and an object name, the key that bring_window_forward
// later searches by. Windows of the area come first, in the order they were created, followed by
// visible top-level windows.
std::vector<std::pair<QString, QString>> window_list_rows(QMdiArea* area)
{
    static const QStringList left_out = {QStringLiteral("main_kavon"), QStringLiteral("carbar"), QStringLiteral("pass_word")};
    auto excluded = [](const QString& name) {
        for (const QString& n : left_out)
            if (name.compare(n, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    std::vector<std::pair<QString, QString>> rows;
    if (area)
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
            if (QWidget* w = sub->widget(); w && !excluded(w->objectName()))
                rows.emplace_back(w->windowTitle(), w->objectName());
    // Qt also counts menus, combo box popups and tool tips as top-level widgets, so these are
    // filtered out by class or window type. The main window is skipped by pointer, whatever its
    // object name.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMdiSubWindow*>(w) && !w->objectName().isEmpty() &&
            !excluded(w->objectName()) && !w->inherits("QMenu") && !w->inherits("QComboBoxPrivateContainer") &&
            w->windowType() != Qt::ToolTip && w != (area ? area->window() : nullptr))
            rows.emplace_back(w->windowTitle(), w->objectName());
    return rows;
}

// Searches the area before the top-level windows and stops at the first visible match. The name
// must match exactly, case included. Returns false when no visible window carries it.
bool bring_window_forward(QMdiArea* area, const QString& name)
{
    if (area)
        for (QMdiSubWindow* sub : area->subWindowList())
            if (QWidget* w = sub->widget(); w && w->objectName() == name && sub->isVisible()) {
                area->setActiveSubWindow(sub);
                w->setFocus();
                return true;
            }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) {
            w->raise();
            w->activateWindow();
            return true;
        }
    return false;
}

// Does one of three things for the screen in front: offers to delete its own saved layout, opens
// its report in the designer, or says that no layout exists. For a screen named "orders" the files
// are "orders_REP.rpx" and "orders.rpx"; if both exist, the first decides, except for a report
// window, which goes straight to the second.
void run_designer_command(QMdiArea* area, const login_state& state)
{
    QWidget* screen = active_screen(area);
    if (!screen)
        return;
    const QDir folder(state.print_layout_folder);
    const QString name = screen->objectName();
    const QString own_layout = folder.filePath(name + QStringLiteral("_REP.rpx"));
    // An empty folder setting must be tested for itself: QDir takes an empty path as the current
    // directory, and files lying there would be matched.
    if (!state.print_layout_folder.isEmpty() && !is_report_window(screen) && QFile::exists(own_layout)) {
        // An answer of 0 is a refusal and leaves the file in place.
        if (msg_yesno(QStringLiteral("آيا مايليد LAYOUT چاپي فرم فعال حذف گردد ..... در صورت تاييد کليد تاييد را انتخاب نماييد ")) == 0)
            return;
        QFile::remove(own_layout);
        show_notice(QStringLiteral(" حذف شد "));
        return;
    }
    // When open_form returns false, control falls through to the message below.
    if (!state.print_layout_folder.isEmpty() && QFile::exists(folder.filePath(name + QStringLiteral(".rpx"))) &&
        open_form(QStringLiteral("designer_report"), {{QStringLiteral("report"), name}}))
        return;
    msg_box(QStringLiteral(" فايل LAYOUT فرم فعال وجود ندارد "));
}

void run_font_command(QMdiArea* area)
{
    QTableView* grid = focused_grid(active_screen(area));
    if (!grid)
        return;
    bool ok = false;
    // ok stays false when the dialog is cancelled, and the grid keeps its font.
    const QFont chosen = QFontDialog::getFont(&ok, grid->font(), grid->window());
    if (ok)
        grid->setFont(chosen);   // for as long as the screen is open
}

void run_save_grid_layout(QMdiArea* area)
{
    QTableView* grid = focused_grid(active_screen(area), 9);
    if (!grid)
        return;
    // An empty path means there is no file for this grid, and nothing is written.
    const QString path = grid_layout_path(grid);
    if (!path.isEmpty())
        save_grid_layout(grid, path);
}

void run_clear_grid_layout(QMdiArea* area)
{
    QWidget* screen = active_screen(area);
    QTableView* grid = focused_grid(screen, 9);
    if (!grid)
        return;
    const QString path = grid_layout_path(grid);
    // Without a saved file there is nothing to undo, so the screen is left open.
    if (path.isEmpty() || !QFile::exists(path))
        return;
    QFile::remove(path);
    // Closed so that it comes up with its built-in layout next time.
    close_form(screen);
}

// Passes the title and object name of the screen in front to the help form. With no screen open it
// asks for the general help, under the name "main".
void run_help_command(QMdiArea* area)
{
    form_args args;
    if (QWidget* screen = active_screen(area)) {
        args.insert(QStringLiteral("help_form_caption"), screen->windowTitle().trimmed());
        args.insert(QStringLiteral("help_form_name"), screen->objectName().trimmed());
    } else {
        args.insert(QStringLiteral("help_form_caption"), QStringLiteral("راهنماي عمومي سيستم"));
        args.insert(QStringLiteral("help_form_name"), QStringLiteral("main"));
    }
    open_form(QStringLiteral("help_system"), args);
}

// Writes the number where the user was working: the contract column of the focused grid's current
// row, or one of a few known boxes. Returns true only if it was written; an empty number or any
// other target leaves the screen untouched.
bool write_picked_contract(QWidget* screen, const QString& number)
{
    if (!screen || number.isEmpty())
        return false;
    // focusWidget remembers the child last focused in this screen, so it still names the target
    // after another window has held the focus.
    QWidget* focus = screen->focusWidget();
    if (!focus)
        return false;
    if (auto* grid = qobject_cast<QTableView*>(focus)) {
        QAbstractItemModel* model = grid->model();
        const QModelIndex current = grid->currentIndex();
        if (!model || !current.isValid())
            return false;
        // A column is known by the name in its header's UserRole; the visible heading counts only
        // if that name is empty. So a column named "gharar" matches under any heading, while one
        // named "amount" but headed "gharar" does not.
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString named = model->headerData(c, Qt::Horizontal, Qt::UserRole).toString();
            const QString shown = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            if (named.compare(QLatin1String("gharar"), Qt::CaseInsensitive) == 0 ||
                (named.isEmpty() && shown.compare(QLatin1String("gharar"), Qt::CaseInsensitive) == 0))
                return model->setData(model->index(current.row(), c), number);
        }
        return false;   // a grid without the column is left alone
    }
    static const QStringList boxes = {QStringLiteral("mgharar"), QStringLiteral("mgharar1"), QStringLiteral("gharar"),
                                      QStringLiteral("mnumber1"), QStringLiteral("mnumber2")};
    // Unlike the column name above, box names are compared with case.
    if (!boxes.contains(focus->objectName()))
        return false;
    if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
        edit->setText(number);
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->isEditable()) {
        combo->setEditText(number);
        return true;
    }
    return false;
}

// Shows the contract picker and then hands its choice to the screen that was in front when the
// command started. The choice is read right after show_form, so it counts only if the picker has
// set its property by the time that call returns.
void run_contract_picker(QMdiArea* area)
{
    // Held weakly because the screen may be destroyed while the picker is up; the pointer then
    // turns null and the write is skipped.
    QPointer<QWidget> screen = active_screen(area);
    if (!screen)
        return;
    QWidget* picker = form_registry::instance().create(QStringLiteral("hasab_gharar"));
    if (!picker)
        return;
    // The picker may already be deleted when show_form returns. The guard is null then, which
    // gives an empty choice and makes the delete below harmless.
    QPointer<QWidget> guard(picker);
    show_form(picker);
    const QString picked = guard ? guard->property("picked_contract_number").toString().trimmed() : QString();
    delete guard.data();
    // Closing the picker without a choice leaves the target as it was.
    if (screen)
        write_picked_contract(screen, picked);
}

// Replaces any earlier report. The button reads the slot at the click, so this may be called
// before or after the commands are installed.
void set_certificate_report(std::function<void()> report)
{
    certificate_report() = std::move(report);
}

// Attaches every command in one pass. The order matters: the table's openers go in first, so that
// the handlers set by name afterwards replace them where both exist.
void install_toolbar_commands(main_toolbar& toolbar, QMdiArea* area, login_state& state)
{
    // Each only opens its screen: nothing is set before or read after.
    for (const auto& [button, form] : toolbar_screens())
        toolbar.set_handler(button, [&toolbar, button, form] { open_built(toolbar, button, form); });
    toolbar.set_handler(QStringLiteral("help"), [area] { run_help_command(area); });
    toolbar.set_handler(QStringLiteral("designer"), [area, &state] { run_designer_command(area, state); });
    toolbar.set_handler(QStringLiteral("FONT"), [area] { run_font_command(area); });
    toolbar.set_handler(QStringLiteral("save_attrib_grid"), [area] { run_save_grid_layout(area); });
    toolbar.set_handler(QStringLiteral("clear_attrib_grid"), [area] { run_clear_grid_layout(area); });
    toolbar.set_handler(QStringLiteral("gharar"), [area, &toolbar] {
        // Checked here because run_contract_picker just returns when the form cannot be created,
        // and the user would get no answer.
        if (!form_registry::instance().contains(QStringLiteral("hasab_gharar")))
            say_not_built(toolbar.control(QStringLiteral("gharar")));
        else
            run_contract_picker(area);
    });
    toolbar.set_handler(QStringLiteral("telegram"), [] {});
    toolbar.set_handler(QStringLiteral("replication"), [] {
        // Replication itself is prepared at login; the button only answers
        // a user without the right.
        if (!current_rights().flags().right_replication)
            show_notice(no_access);
    });
    toolbar.set_handler(QStringLiteral("Certificate"), [] {
        if (!current_rights().flags().right_certificate) {
            show_notice(no_access);
            return;
        }
        // With the right but no report set, the click does nothing.
        if (certificate_report())
            certificate_report()();
    });
    toolbar.set_handler(QStringLiteral("fax"), [&state] {
        if (state.edition_code != QLatin1String("FOROSH"))
            show_notice(QStringLiteral(" در اين برنامه امکان استفاده از اين قابليت وجود ندارد "));
    });
    // Replaces the table's opener so that the right is checked before the screen opens.
    toolbar.set_handler(QStringLiteral("dashbord"), [&toolbar] {
        if (!current_rights().flags().right_dashbord) {
            show_notice(no_access);
            return;
        }
        open_built(toolbar, QStringLiteral("dashbord"), QStringLiteral("hasab_dashbord"));
    });
    help::register_help_forms();
    printing::install_print_command(toolbar, area, state);
    printing::install_export_command(toolbar, area, state);
    // The list is built anew at each call, so it shows the windows open at that moment.
    toolbar.window_rows = [area] { return window_list_rows(area); };
    toolbar.choose_window = [area](const QString& name) { bring_window_forward(area, name); };
}

} // namespace kavon
