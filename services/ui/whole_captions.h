#pragma once
// Window captions read whole: a window (a dialog, the login, a screen in the
// main window's area) is at least as wide as its caption with the frame's
// buttons beside it, as far as its screen or area allows.
class QWidget;
class QString;

namespace kavon {

// Watches every window of the application as it is shown or retitled.
void install_whole_captions();

// The width a window's frame needs to show `caption` whole (its text in the
// title bar's bold font, the frame's icon and buttons).
int caption_width(const QWidget* window, const QString& caption);

// Widens `window` to its caption's width, within the room it has; true when
// it was widened.
bool widen_to_caption(QWidget* window);

} // namespace kavon
