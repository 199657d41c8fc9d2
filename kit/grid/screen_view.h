#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

class QMdiArea;
class QTableView;
class QWidget;

namespace kavon::kit {

class data_grid;

// The main window's active child window: the document area's active
// sub-window, or off screen the topmost visible one; nullptr for none.
QWidget* active_screen(QMdiArea* area);
// A screen whose name ends in "REP", in any case, is a report's preview.
bool is_report_window(const QWidget* screen);
// The focused control of a data screen when it is a table named
// SSDBGrid<n> with n from 1 to `highest`; nullptr otherwise (report windows
// included).
QTableView* focused_grid(QWidget* screen, int highest = 9);
// The same, when that table is a data grid.
data_grid* focused_data_grid(QWidget* screen, int highest = 9);

// What the toolbar reads of a screen, over any widget, by object names.
class screen_view {
public:
    explicit screen_view(QWidget* screen);

    QWidget* widget() const { return screen_; }
    explicit operator bool() const { return !screen_.isNull(); }

    QString name() const;
    QString caption() const;
    bool is_report_window() const;

    // Controls by object name (case ignored); nullptr / nullopt / -1 when the
    // screen has no such control.
    QTableView* table(const QString& name) const;
    data_grid* grid(const QString& name) const;
    QList<data_grid*> grids() const;
    std::optional<bool> check_box(const QString& name) const;
    std::optional<QString> combo_text(const QString& name) const;
    int tab_index(const QString& name) const;

    QWidget* focused_control() const;
    QTableView* focused_grid(int highest = 9) const;
    data_grid* focused_data_grid(int highest = 9) const;
    // The grid a command over "the screen's grid" acts on: the focused one,
    // else the only grid numbered up to `highest` that the screen shows;
    // nullptr when it shows none, or several and none has the focus.
    QTableView* command_grid(int highest = 9) const;
    // How many grids numbered up to `highest` the screen shows.
    int shown_grids(int highest = 9) const;

private:
    template <class T> T* find(const QString& name) const;
    QPointer<QWidget> screen_;
};

} // namespace kavon::kit
