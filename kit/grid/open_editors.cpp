#include "kit/grid/open_editors.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>

namespace kavon::kit {

namespace {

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

// QAbstractItemView::state() is protected: the views are asked through a
// subclass that only reads it.
struct view_state : QAbstractItemView {
    static bool editing(const QAbstractItemView* v)
    {
        return (v->*(&view_state::state))() == QAbstractItemView::EditingState;
    }
};

void commit(QAbstractItemView* view)
{
    if (!view_state::editing(view))
        return;
    QWidget* editor = open_editor(view);
    QAbstractItemDelegate* delegate = editor ? view->itemDelegateForIndex(view->currentIndex()) : nullptr;
    if (!delegate)
        return;
    const QPointer<QWidget> kept(editor);
    emit delegate->commitData(editor);
    if (kept)
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

} // namespace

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
