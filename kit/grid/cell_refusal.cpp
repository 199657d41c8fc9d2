/*
 * Decides whether a cell editor may be left, and holds it open when its content is refused. filter
 * recognises a leaving event with leaves, runs the caller's test through check, and on refusal
 * notes the editor and its text. was_refused later compares against that note, so that the view's
 * following commit can be recognised. Apart from this, remember_cell stores the cell and the
 * holders' classes as properties on the editor itself, where cell_of and holder_going read them.
 */
#include "kit/grid/cell_refusal.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <typeinfo>

#include "services/ui/messages.h"

namespace kavon::kit {

namespace {

constexpr char cell_property[] = "kavon_edited_cell";
constexpr char holders_property[] = "kavon_editor_holders";

// The class of each widget from `editor` up, as the object is now: a
// widget whose destructor has begun is of the base class being destroyed.
QVariantList holder_classes(const QWidget* editor)
{
    QVariantList classes;
    // typeid on the dereferenced pointer gives the object's class at run time, and its address is
    // stored as a number so that two lists can be compared by value.
    for (const QWidget* w = editor; w; w = w->parentWidget())
        classes << QVariant::fromValue(quintptr(&typeid(*w)));
    return classes;
}

} // namespace

bool cell_refusal::leaves(const QWidget* editor, const QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        const auto* list = qobject_cast<const QComboBox*>(editor);
        // A dropped-down list needs these keys for itself, for instance Return to take an entry.
        // For an editor that is no combo box `list` is null and the keys leave the cell.
        return (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter)
               && !(list && list->view() && list->view()->isVisible());
    }
    if (event->type() == QEvent::FocusOut) {
        // The editor's own list, or another window taking the focus, does
        // not leave the cell.
        const Qt::FocusReason why = static_cast<const QFocusEvent*>(event)->reason();
        return why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason;
    }
    return false;
}

std::optional<bool> cell_refusal::filter(QWidget* editor, const QEvent* event, const std::function<bool()>& accepts)
{
    // Must come before the other tests: without it, a focus-out caused by the check's own message
    // would start a second check.
    if (checking_)
        return event->type() == QEvent::FocusOut ? std::optional<bool>(false) : std::nullopt;
    if (!editor || !leaves(editor, event))
        return std::nullopt;
    const QPointer<QWidget> kept(editor);
    if (check(accepts))
        return std::nullopt;
    if (kept) {
        refused_ = kept;
        refused_text_ = text_of(kept);
        focus_refused(kept);
    }
    // The event is taken even when the editor was deleted during the check, as it must not go on
    // to a filter that would use it.
    return true;
}

// The note is cleared whatever the answer. If "12" was refused, the first call with "12" still in
// the editor gives true and the next gives false. A text changed to "123" gives false, so it is
// treated as new.
bool cell_refusal::was_refused(const QWidget* editor)
{
    const bool refused = editor && refused_ == editor && refused_text_ == text_of(editor);
    refused_ = nullptr;
    return refused;
}

QString cell_refusal::text_of(const QWidget* editor)
{
    if (const auto* box = qobject_cast<const QComboBox*>(editor))
        return box->currentText();
    if (const auto* line = qobject_cast<const QLineEdit*>(editor))
        return line->text();
    // Editors of other classes give an empty text, so for them was_refused rests on the editor
    // alone.
    return {};
}

bool cell_refusal::check(const std::function<bool()>& accepts)
{
    const bool was = checking_;
    checking_ = true;
    const bool ok = accepts();
    // The former value is put back rather than false, so a check nested in another leaves the flag
    // set until the outer one ends.
    checking_ = was;
    return ok;
}

void cell_refusal::remember_cell(QWidget* editor, const QModelIndex& index)
{
    // A persistent index follows its cell when rows are inserted or removed above it, which a
    // plain QModelIndex would not.
    editor->setProperty(cell_property, QVariant::fromValue(QPersistentModelIndex(index)));
    editor->setProperty(holders_property, holder_classes(editor));
}

bool cell_refusal::holder_going(const QWidget* editor)
{
    if (!editor)
        return false;
    const QVariant remembered = editor->property(holders_property);
    // An editor that was never remembered counts as not going.
    return remembered.isValid() && remembered.toList() != holder_classes(editor);
}

QModelIndex cell_refusal::cell_of(const QWidget* editor)
{
    return editor ? QModelIndex(editor->property(cell_property).value<QPersistentModelIndex>()) : QModelIndex();
}

} // namespace kavon::kit
