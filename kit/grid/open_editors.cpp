#include "kit/grid/open_editors.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QPersistentModelIndex>
#include <QPointer>

namespace kavon::kit {

namespace {

// QAbstractItemView's state and its editor slots are protected: the views
// are reached through a subclass that only forwards to them. The slots are
// called on the view itself, never through the delegate's signals: one
// delegate may serve several views, and each of those would be handed an
// editor that is not its own.
struct view_access : QAbstractItemView {
    static bool editing(const QAbstractItemView* v)
    {
        return (v->*(&view_access::state))() == QAbstractItemView::EditingState;
    }
    static void commit(QAbstractItemView* v, QWidget* editor) { (v->*(&view_access::commitData))(editor); }
    static void close(QAbstractItemView* v, QWidget* editor)
    {
        (v->*(&view_access::closeEditor))(editor, QAbstractItemDelegate::NoHint);
    }
};

// The cell whose editor `editor` is in this view; invalid when the view
// holds no such editor.
QPersistentModelIndex cell_of(QAbstractItemView* view, QWidget* editor)
{
    if (!editor)
        return {};
    const QModelIndex current = view->currentIndex();
    if (current.isValid() && view->indexWidget(current) == editor)
        return current;
    const QModelIndex under = view->indexAt(editor->geometry().center());
    if (under.isValid() && view->indexWidget(under) == editor)
        return under;
    return {};
}

// The editor a view holds open: the one of its current cell, else the
// child of its viewport that holds the focus.
QWidget* open_editor(QAbstractItemView* view)
{
    if (QWidget* editor = view->indexWidget(view->currentIndex()))
        return editor;
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w->parentWidget() == view->viewport())
            return w;
    return nullptr;
}

void commit(QAbstractItemView* view)
{
    if (!view_access::editing(view))
        return;
    const QPointer<QWidget> editor(open_editor(view));
    const QPersistentModelIndex cell = cell_of(view, editor);
    if (!cell.isValid())
        return;
    view_access::commit(view, editor);
    // Taking the value may have closed the editor already (its row
    // rebuilt, a refusal shown): then there is nothing left to close.
    if (editor && cell.isValid() && view->indexWidget(cell) == editor)
        view_access::close(view, editor);
}

// Follows the widgets that hold a view, and quiets the view as the first of
// them begins to go: a widget's destroyed signal comes before its children
// are deleted.
class teardown_watch final : public QObject {
public:
    explicit teardown_watch(QAbstractItemView& view) : QObject(&view), view_(view)
    {
        view.installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ParentChange)
            follow();
        return false;
    }

private:
    void follow()
    {
        for (const QMetaObject::Connection& c : holders_)
            disconnect(c);
        holders_.clear();
        for (QObject* up = view_.parent(); up; up = up->parent())
            holders_ << connect(up, &QObject::destroyed, this, [this] {
                view_.blockSignals(true);
                drop_open_editors(view_);
            });
    }

    QAbstractItemView& view_;
    QList<QMetaObject::Connection> holders_;
};

} // namespace

void drop_open_editors(QAbstractItemView& view)
{
    // Neither the model nor the header is asked (the header would lay its
    // sections out from the model): the model may stand on a screen's
    // parts already destroyed. The delegates are the view's own and those
    // it holds as children, its columns' among them.
    QList<QAbstractItemDelegate*> delegates{view.itemDelegate()};
    for (QAbstractItemDelegate* d : view.findChildren<QAbstractItemDelegate*>(Qt::FindDirectChildrenOnly))
        if (!delegates.contains(d))
            delegates << d;
    // Neither a delegate's filter on an editor nor a delegate's signal
    // reaches the view again; the editors go with the viewport.
    for (QAbstractItemDelegate* d : delegates) {
        if (!d)
            continue;
        for (QObject* editor : view.viewport()->children())
            editor->removeEventFilter(d);
        QObject::disconnect(d, nullptr, &view, nullptr);
    }
}

void quiet_at_teardown(QAbstractItemView& view)
{
    new teardown_watch(view);
}

void commit_open_editors(QWidget* root)
{
    if (!root)
        return;
    QList<QPointer<QAbstractItemView>> views;
    if (auto* self = qobject_cast<QAbstractItemView*>(root))
        views << self;
    for (QAbstractItemView* v : root->findChildren<QAbstractItemView*>())
        views << v;
    for (const QPointer<QAbstractItemView>& v : views)
        if (v)
            commit(v);
}

} // namespace kavon::kit
