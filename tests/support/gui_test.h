#pragma once
#include <QCoreApplication>
#include <QKeyEvent>
#include <QRect>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSize>
#include <QStringList>
#include <QtMessageHandler>
#include <functional>
#include <vector>

#include "services/ui/form_host.h"

namespace kavon::test {

// What happens between a modal form coming up and the test acting on it.
enum class modal_wait {
    act_at_once,
    after_pending_events,   // the form's own activation steps run first
};

// Runs `act` on the modal form as soon as it is up: a modal show blocks the
// test until the form closes, so the test acts from the event loop. A form
// shown in reach (a notice) counts as modal here: its call returns at once,
// and `act` runs on it as it comes up, before that call returns.
void when_modal(std::function<void(QWidget*)> act, modal_wait wait = modal_wait::act_at_once);

// Clicks the form's push button of that object name.
void click(QWidget* form, const char* button);

// The next message form (msg_box) that comes up is closed from the event
// loop as the user closes it (its Exit button), its text added to `said`;
// any other modal form is closed with nothing said.
void close_message(QStringList& said);
// Presses `key` in a cell editor whose text is refused as it leaves the
// cell: the message form is closed as above, what the message's event loop
// left to delete is deleted, and the texts said are returned.
QStringList leave_refused(QWidget* editor, Qt::Key key = Qt::Key_Tab);
// The same, the box left by a mouse click on `elsewhere` (another box of its
// screen).
QStringList click_away_refused(QWidget* elsewhere);

// Answers an open file dialog with `path` (a whole path) and accepts it.
// The path goes straight into the name box: QFileDialog::selectFile leaves
// a name box that already has the focus as it was, so a dialog that took
// the focus first would accept the name it proposed.
void choose_in_dialog(QWidget* file_dialog, const QString& path);

// Whether a child form's window has room for its whole caption beside the
// title bar's icon and buttons (false for a form not in a window of the
// form host).
bool caption_whole(const QWidget* form);

// Gives `main` an MDI area as its central widget, shows it at `size` and
// makes the area the host of the child forms. Inline: the form host lives
// in the services library, which only the GUI tests link.
inline QMdiArea* make_form_host(QMainWindow& main, const QSize& size)
{
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(size);
    main.show();
    set_form_host(area);
    return area;
}

// The child form of that object name open in the area, or null.
inline QWidget* open_child(QMdiArea* area, const QString& form)
{
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == form)
            return sub->widget();
    return nullptr;
}

// Keeps what Qt writes on the console (warnings and the rest) while it
// lives, passing it on to the handler it found; one at a time.
class console_watch {
public:
    console_watch();
    ~console_watch();
    console_watch(const console_watch&) = delete;
    console_watch& operator=(const console_watch&) = delete;
    // The messages so far that hold `part`.
    QStringList said(const QString& part) const;

private:
    static void keep(QtMsgType type, const QMessageLogContext& context, const QString& text);
    QtMessageHandler before_ = nullptr;
    QStringList said_;
};

// Types text into a widget as key presses carrying the characters (QTest's
// own clicks know ASCII only).
inline void type_text(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &release);
    }
}

// What a widget draws, read from its own grab at the screen's scale (in
// the grab's pixels): ink is every pixel that stands out from the widget's
// most common colour. `edges` names each edge its ink touches ("left",
// "right", "top", "bottom"): a text clipped there. `lines` are the bands of
// pixel rows holding ink, each with the columns its ink spans (a letter's
// dots may stand in a band of their own).
struct drawn_ink {
    QStringList edges;
    std::vector<QRect> lines;
    QSize size;
};
drawn_ink ink_of(QWidget* widget);

// Runs the test function `function` of the test class `test_class` again in
// a program of this one's at the screen scale `scale` (QT_SCALE_FACTOR):
// true when it passed; what it printed goes to `said`. A function run so
// sees QT_SCALE_FACTOR set and should not ask for itself again.
bool passes_scaled(const QString& test_class, const QString& function, const QString& scale, QString& said);

} // namespace kavon::test
