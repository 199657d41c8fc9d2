/*
 * Finds the screen the user is working in and reads its controls by object name. The free
 * functions settle which screen is active and which numbered grid in it has the focus; screen_view
 * wraps one screen and answers the same questions, along with the state of its check boxes, combo
 * boxes and tabs. Names are compared without regard to case, and a missing screen or control gives
 * null, an empty value or -1.
 */
#include "kit/grid/screen_view.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>

#include "kit/grid/data_grid.h"
#include "services/ui/show_form.h"

namespace kavon::kit {

namespace {

int grid_number(const QWidget* w)
{
    // One digit and nothing after it: "ssdbgrid2" gives 2, while "SSDBGrid10" and other names give
    // 0, which callers reject with `n >= 1`.
    static const QRegularExpression re(QStringLiteral("^SSDBGrid([1-9])$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(w->objectName());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

QWidget* active_screen(QMdiArea* area)
{
    // Under a modal screen the screens behind it are out of reach.
    if (QWidget* held = held_active_screen())
        return held;
    if (!area)
        return nullptr;
    QMdiSubWindow* sub = area->activeSubWindow();
    if (!sub) {
        // Off screen there is no active window; the window at the top counts.
        const auto list = area->subWindowList(QMdiArea::StackingOrder);
        // Stacking order lists the topmost window last, so the search runs from the end.
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if ((*it)->isVisible()) {
                sub = *it;
                break;
            }
    }
    return sub ? sub->widget() : nullptr;
}

bool is_report_window(const QWidget* screen)
{
    return screen && screen->objectName().toUpper().endsWith(QLatin1String("REP"));
}

QTableView* focused_grid(QWidget* screen, int highest)
{
    if (!screen || is_report_window(screen))
        return nullptr;
    // This is the screen's own focus widget, which Qt remembers while another window is active.
    // The grid itself must hold it; a focused child of the grid fails the cast.
    auto* grid = qobject_cast<QTableView*>(screen->focusWidget());
    if (!grid)
        return nullptr;
    const int n = grid_number(grid);
    return n >= 1 && n <= highest ? grid : nullptr;
}

data_grid* focused_data_grid(QWidget* screen, int highest)
{
    return qobject_cast<data_grid*>(focused_grid(screen, highest));
}

screen_view::screen_view(QWidget* screen) : screen_(screen) {}

QString screen_view::name() const
{
    return screen_ ? screen_->objectName() : QString();
}

QString screen_view::caption() const
{
    return screen_ ? screen_->windowTitle() : QString();
}

bool screen_view::is_report_window() const
{
    return kit::is_report_window(screen_);
}

template <class T> T* screen_view::find(const QString& name) const
{
    if (!screen_)
        return nullptr;
    // The screen itself is tried before its descendants, and the first match wins where names
    // repeat.
    if (auto* self = qobject_cast<T*>(screen_.data()); self && self->objectName().compare(name, Qt::CaseInsensitive) == 0)
        return self;
    for (T* child : screen_->findChildren<T*>())
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    return nullptr;
}

QTableView* screen_view::table(const QString& name) const
{
    return find<QTableView>(name);
}

data_grid* screen_view::grid(const QString& name) const
{
    return find<data_grid>(name);
}

QList<data_grid*> screen_view::grids() const
{
    return screen_ ? screen_->findChildren<data_grid*>() : QList<data_grid*>();
}

std::optional<bool> screen_view::check_box(const QString& name) const
{
    // No value means there is no such checkable button, which callers can tell from an unchecked
    // one.
    if (auto* box = find<QAbstractButton>(name); box && box->isCheckable())
        return box->isChecked();
    return std::nullopt;
}

std::optional<QString> screen_view::combo_text(const QString& name) const
{
    if (auto* combo = find<QComboBox>(name))
        return combo->currentText();
    return std::nullopt;
}

int screen_view::tab_index(const QString& name) const
{
    auto* tabs = find<QTabWidget>(name);
    return tabs ? tabs->currentIndex() : -1;
}

QWidget* screen_view::focused_control() const
{
    return screen_ ? screen_->focusWidget() : nullptr;
}

QTableView* screen_view::focused_grid(int highest) const
{
    return kit::focused_grid(screen_, highest);
}

data_grid* screen_view::focused_data_grid(int highest) const
{
    return kit::focused_data_grid(screen_, highest);
}

namespace {

// The grids numbered up to `highest` that `screen` shows (a grid on a
// hidden tab is not shown).
QList<QTableView*> numbered_grids(QWidget* screen, int highest)
{
    QList<QTableView*> out;
    if (!screen || is_report_window(screen))
        return out;
    for (QTableView* grid : screen->findChildren<QTableView*>()) {
        const int n = grid_number(grid);
        // Visibility is judged relative to the screen, so grids still count while the screen
        // itself is hidden.
        if (n >= 1 && n <= highest && grid->isVisibleTo(screen))
            out << grid;
    }
    return out;
}

} // namespace

QTableView* screen_view::command_grid(int highest) const
{
    if (QTableView* grid = focused_grid(highest))
        return grid;
    // Without a focused grid, a sole shown one is taken. With SSDBGrid1 and SSDBGrid2 both shown
    // the choice is ambiguous and the result is null; with `highest` 1 the second is ignored and
    // the first returned.
    const QList<QTableView*> shown = numbered_grids(screen_, highest);
    return shown.size() == 1 ? shown.front() : nullptr;
}

int screen_view::shown_grids(int highest) const
{
    // Tells apart the two reasons command_grid gives null: 0 for no grid shown, 2 or more for
    // several with none focused.
    return int(numbered_grids(screen_, highest).size());
}

} // namespace kavon::kit
