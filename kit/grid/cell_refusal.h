#pragma once
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QEvent;

namespace kavon::kit {

// A grid delegate's check of what its cell editor holds, made while the
// editor stays open. The check shows its own message when it refuses; the
// message's window takes the focus, and the editor's focus-out to it never
// reaches the delegate, whose own filter would commit and close the editor
// and let the message's event loop delete it. After a refusal on leaving
// the cell the focus is back in the editor with its text selected, when the
// editor still stands (it is held by a guarded pointer throughout).
class cell_refusal {
public:
    // Whether `event` leaves the editor's cell: Tab, Backtab, Return or
    // Enter while no list of the editor is dropped down, or the focus going
    // to another control (not to the editor's own list, nor to another
    // window).
    static bool leaves(const QWidget* editor, const QEvent* event);

    // For the delegate's eventFilter: when `event` leaves the cell and
    // `accepts` returns false, the event is taken (true) and the focus given
    // back to the editor; while a check runs, the editor's focus-out is left
    // to the editor alone (false). Nothing: the delegate's own filter
    // decides.
    std::optional<bool> filter(QWidget* editor, const QEvent* event, const std::function<bool()>& accepts);
    // Runs `accepts` with the editor kept open (setModelData, after which
    // the view closes the editor itself).
    bool check(const std::function<bool()>& accepts);
    bool checking() const { return checking_; }
    // Whether `editor` holds the text refused as it left its cell: the
    // commit the view makes after a refusal (the focus gone to another
    // cell) takes nothing and says nothing again. Asked once.
    bool was_refused(const QWidget* editor);

    // The cell an editor was made for (remembered by createEditor), with
    // the classes of the editor and of the widgets that hold it then.
    static void remember_cell(QWidget* editor, const QModelIndex& index);
    static QModelIndex cell_of(const QWidget* editor);
    // Whether the editor or a widget holding it has begun to be destroyed
    // since it opened (its class is no longer the one remembered): a window
    // destroyed while visible hides first and loses the focus, and the
    // editor's focus-out would commit into a grid whose screen is already
    // gone. The delegate then takes nothing: no commit, no check.
    static bool holder_going(const QWidget* editor);

private:
    static QString text_of(const QWidget* editor);
    bool checking_ = false;
    QPointer<QWidget> refused_;
    QString refused_text_;
};

} // namespace kavon::kit
