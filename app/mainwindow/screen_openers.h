#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;

namespace kavon {

// The screen each window of the document area was opened from: the one in
// front when it first came to the front. When a window in front closes, the
// screen it was opened from comes back to the front if it is still open,
// instead of whichever window the area would take by its own order. A
// window whose opener closed first returns to that opener's own opener.
class screen_openers : public QObject {
public:
    explicit screen_openers(QMdiArea* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activated(QMdiSubWindow* sub);
    void closed(QMdiSubWindow* sub);
    bool open_in_area(QMdiSubWindow* sub) const;

    QMdiArea* area_;
    QPointer<QMdiSubWindow> front_;
    QPointer<QMdiSubWindow> closing_;   // the window whose close runs
    bool closing_was_front_ = false;
    QHash<QMdiSubWindow*, QPointer<QMdiSubWindow>> openers_;
};

} // namespace kavon
