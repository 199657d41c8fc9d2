#pragma once

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QTableView;
class QWidget;

namespace kavon {

// A form's own "child window" property: a child form opens modeless in the
// main window's document area, every other form opens modal. Forms set it
// in their constructor.
void set_child_form(QWidget* form, bool child = true);
bool is_child_form(const QWidget* form);

// Shows a form the way its child-window property decides, enlarged by the
// user's zoom (login state `zoom_percent`):
// - a modal form is enlarged and then run modally; the call returns when it
//   closes;
// - a child form not yet shown is shown, then enlarged, placed wholly
//   inside the area (place_in_area), then marked;
// - a child form already shown is only brought to the front.
// `mode` is accepted for the callers' sake and not read.
void show_form(QWidget* form, short mode = 1);

// Shows a form enlarged by the zoom as show_form shows a modal one, but
// returns at once and leaves every other window in reach: a click meant for
// another control reaches that control, and its action runs after the code
// that showed the form has finished. The form stays above `owner`'s window
// (none: above nothing in particular) without being its child, so that
// window closing leaves it on the screen; whoever made it ends it.
void show_form_in_reach(QWidget* form, QWidget* owner);
// The newest form shown by show_form_in_reach and still on the screen, or
// nullptr.
QWidget* form_in_reach();
// Tests stand in for the user at a form shown in reach: `watch` gets each
// one as it comes up, before show_form_in_reach returns. An empty one ends
// the watch.
void set_in_reach_watch(std::function<void(QWidget*)> watch);

// A form that show_form shows at its designed size whatever the user's
// zoom (a print preview whose report keeps its window).
void keep_designed_size(QWidget* form);
bool keeps_designed_size(const QWidget* form);

// A child form that opens centred across the main window's area, once
// enlarged by the zoom (a print preview whose report centres its window),
// instead of where the area places it: at the area's top, or `top_share`
// of the height the area leaves beside it down.
void open_centred(QWidget* form, double top_share = 0.0);
bool opens_centred(const QWidget* form);

// Moves a child form's window wholly inside the area's visible part. One
// larger than the area keeps its top and its right side (left side in a
// left-to-right area) in view; the area scrolls to the rest.
void place_in_area(QMdiSubWindow* sub, QMdiArea* area);

// Enlarges a form and its controls by the current zoom. Every size, position
// and font is taken from the form's designed values, recorded the first
// time, so enlarging a form again gives it the same geometry instead of
// growing it once more. Grids met for the first time have their columns
// widened and their layout written to the grid layout file.
void resize_form_by_zoom(QWidget* form);
void resize_form_by_zoom(QWidget* form, int zoom_percent);

// A list a grid column drops down: the zoom gives it the drop-down rules
// (fonts, row height, columns by name) instead of a grid's.
void mark_drop_down(QTableView* list);

// A grid that shows `rows` rows below its header however short its page:
// its minimum height follows its header and row height, as the zoom sets
// them.
void keep_rows_in_view(QTableView* grid, int rows);
// The rows a grid keeps in view (0 for a grid that keeps none).
int rows_kept_in_view(const QTableView* grid);

// A widget of a class of its own that only arranges plain controls (a
// search panel's boxes, captions, check boxes and buttons): the zoom enters
// it as it enters a plain container, so its controls grow as a record
// screen's do. Composite controls whose parts are their own stay unmarked.
void mark_zoom_container(QWidget* widget);
// A screen whose body scrolls (its buttons outside the scrolling part):
// placed in the main window's area it is made no larger than the area, so
// its buttons stay in view and the body scrolls instead of the area.
void mark_fits_area(QWidget* form);

// Closes a form the way its kind wants: a dialog is rejected (so a question
// closed this way counts as cancelled), a child form closes its sub-window,
// any other form closes.
void close_form(QWidget* form);

// Places a dialog of its designed size so that it is still centred after
// show_form has enlarged it: left = (screen − form) / 2 − form × zoom / 200,
// top = (screen height − form height) × top_share. Call it once the form has
// its designed size, before show_form.
void place_dialog(QWidget* form, double top_share);

// A modal screen over the main window. With no hold installed (before the
// main window exists, in a screen's own tests) a modal screen blocks the
// whole program as a dialog does. The main window installs a hold: while a
// modal screen runs, the hold (called with true, then false when it closes)
// takes the menus and the other screens out of reach but leaves the
// toolbar's commands on the active screen - print, export, the grid tools -
// usable, and those commands then act on the modal screen. A modal screen
// opened from a modal screen blocks everything, the first one too.
using modal_hold = std::function<void(bool held)>;
void set_modal_hold(modal_hold hold);
// The modal screen running under the hold, or nullptr. A child screen
// opened while it runs (its print preview) opens above it as a window of
// its own and moves into the main window's area when the modal screen
// closes.
QWidget* held_modal_screen();
// The active screen under the hold: the newest child screen opened above
// the modal screen and still open, else the modal screen; nullptr when no
// modal screen is held.
QWidget* held_active_screen();

} // namespace kavon
