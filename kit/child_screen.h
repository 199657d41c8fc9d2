#pragma once
#include <QString>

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

} // namespace kavon::kit
