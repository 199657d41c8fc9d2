#pragma once

#include <QSize>

class QMdiSubWindow;
class QWidget;

// What showing a form, placing it and enlarging it by the zoom share about
// a form's frame and size (form_geometry.cpp).
namespace kavon::form_geometry {

// The property a designed size is recorded under (a form's, a tab bar's).
inline constexpr char designed_size_property[] = "kavon_designed_size";

// The sub-window of the main window's area the form sits in, or nullptr.
QMdiSubWindow* sub_window_of(QWidget* form);

// The form's designed size: its size the first time this is asked (laid
// out first when nothing has sized it), recorded on the form.
QSize designed_form_size(QWidget* form);

// Gives the form `size`; a form in a sub-window grows its frame with it.
void set_form_size(QWidget* form, const QSize& size);

// The least size the form can be shown at with every control whole: a form
// laid out by a layout its layout's minimum, one placed by coordinates its
// size.
QSize needed_size(QWidget* form);

// The least size at which the form shows every control without scrolling:
// its needed size, and a body that scrolls with all its content in view.
QSize whole_size(QWidget* form);

// The room for the form itself (its frame taken off): a form in a
// sub-window the area's visible part, any other the available part of its
// screen.
QSize room_for(QWidget* form);

// Moves a window (a modal form) wholly onto its screen's available part,
// as far as its size allows, its top and right side first.
void keep_on_screen(QWidget* form);

} // namespace kavon::form_geometry
