#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace kavon {

// The program's dialogue with the user outside the screens. Each shows its
// modal form through show_form and returns when the user has closed it; the
// notice alone returns at once.
// Lines of a text are separated by '\n' (a '\r' counts as one too).

void msg_box(const QString& text, QWidget* parent = nullptr);
// A refusal's text naming the box it refuses: the text as it stands, then
// the box's caption; a box without a caption gets the text alone.
QString naming_box(const QString& text, const QString& caption);
void msg_box_big(const QString& text, QWidget* parent = nullptr);
// 1 when the user confirmed, 0 for any other way of closing; the answer is
// also left in the login state's `dialog_answer`.
short msg_yesno(const QString& question, QWidget* parent = nullptr);
short msg_yesno_big(const QString& question, QWidget* parent = nullptr);

// Shows `text` in the message form as the refusal of what `box` holds
// and then gives the focus back to the box with its text selected. A
// message shown from an event filter or a cell editor runs an event loop
// that may delete the box: it is held by a guarded pointer and left alone
// once gone. False when the box is gone.
bool refuse_in_box(QWidget* box, const QString& text, QWidget* parent = nullptr);
// Gives the focus back to a box whose value was refused, its text selected.
void focus_refused(QWidget* box);

// A one-line notice, shown above the window in front without holding
// anything out of reach; the call returns with it on the screen. It closes
// when clicked, on a key, when the mouse moves over it or at a press or a
// key on any other window (which goes on to its control); a form that comes
// up while it shows (the next step of the code that asked for it) leaves it
// above itself and in reach. Asked for again while it is
// on the screen, a second notice only beeps and its text is dropped; one
// asked for before the program has taken its next event (by the same code)
// comes up once the first closes.
void show_notice(const QString& text);
// The column-sum window with the formatted sum.
void show_column_sum(const QString& text);

// The inbox alert: a child window of the main window at the top of its
// document area. Shown again while open, it only comes to the front.
// Clicking it closes it and calls the personal-cartable opener, which
// decides itself whether the user has a post to open the cartable for.
void show_wait_auto(const QString& text);
void set_personal_cartable_opener(std::function<void()> opener);
void open_personal_cartable();

// The short forms the screens use: the message form, the question form
// (true: confirmed) and the one-line notice.
void show_message(const QString& text);
bool ask_question(const QString& text);
void show_notice_text(const QString& text);

// Headless runs (tests, batch tools) answer the dialogue through a hook
// instead of forms: it receives the kind and the text, and its result is the
// answer of a question. An empty hook restores the forms.
enum class message_kind { box, box_big, yesno, yesno_big, notice, column_sum };
using dialogue_hook = std::function<short(message_kind, const QString&)>;
void set_dialogue_hook(dialogue_hook hook);

} // namespace kavon
