#pragma once
#include <QString>
#include <functional>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace kavon::kit {

// What every screen opening as a child window of the main window does first:
// its name (by which the opener and the grid layout files know it), caption,
// right-to-left direction and the child-window property. Returns the
// screen's outer column.
QVBoxLayout* begin_child_screen(QWidget* screen, const QString& name, const QString& caption);

// A push button known by its object name.
QPushButton* named_button(QWidget* parent, const QString& name, const QString& caption);

// The ok / cancel / help row of a small dialog: "ok" and "ansaraf" at its
// start, "help" at its end opening the help topic; Enter presses none of them.
struct dialog_buttons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QHBoxLayout* row = nullptr;
};
dialog_buttons ok_cancel_help(QWidget* parent, const QString& ok, const QString& cancel, const QString& help,
                              const QString& help_caption, const QString& help_key);

// The ok / cancel row at the foot of a child screen's `column`: `ok_name`
// runs `on_ok`, `cancel_name` closes the screen; the column's free space
// stays below the row.
dialog_buttons ok_cancel_foot(QWidget* screen, QVBoxLayout* column, const QString& ok_name, const QString& ok,
                              const QString& cancel_name, const QString& cancel, std::function<void()> on_ok);

} // namespace kavon::kit
