/*
 * Makes the parts that document views share and keeps a view inside its screen. A page panel is
 * made first and given its document by a second call, while a history grid comes back already
 * loaded. Screen fitting leaves one helper object on the view, which watches its move, resize and
 * activation events and fits it again when its window frame changes size.
 */
#include "documents/item_views/view_parts.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableWidget>

#include "kit/attach/page_set_panel.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "services/ui/form_geometry.h"
#include "services/ui/grid_layout.h"

namespace kavon::documents {

kit::page_set_panel* reading_pages(const QString& image_name, QWidget* parent)
{
    return new kit::page_set_panel(parent, {image_name, QString()}, kit::page_set_use::reading);
}

void show_pages_of(kit::page_set_panel& pages, connection& conn, const referral_actor& actor,
                   const document_kind& kind, qint64 number, const QString& code)
{
    // An empty `code` falls back to the kind's code in the "pictures" store. When that is empty
    // too, document 57 is passed on as number 0 rather than as 57 under code 0.
    const QString own = code.isEmpty() ? kind.code_in(QStringLiteral("pictures")) : code;
    pages.set_owner(&conn, {actor.company, own.toInt(), own.isEmpty() ? 0 : number, {}, {}});
}

referral_lines_grid* history_grid(connection& conn, const referral_actor& actor, const document_kind& kind,
                                  const QString& line_table, const history_look& look, qint64 number,
                                  QWidget* parent)
{
    auto* grid =
        new referral_lines_grid(conn, actor, kind, line_table, parent, referral_lines_grid::mode::history, look.approvals);
    grid->set_dates_only(look.dates_only);
    grid->set_time_order(look.by_referral_time);
    if (!look.sent_caption.isEmpty())
        if (auto* head = grid->grid()->horizontalHeaderItem(referral_lines_grid::sent_at))
            head->setText(look.sent_caption);
    if (!look.note_caption.isEmpty())
        if (auto* head = grid->grid()->horizontalHeaderItem(referral_lines_grid::note))
            head->setText(look.note_caption);
    grid->load(number);
    return grid;
}

void apply_layout_file(QTableView* grid, const QString& folder, const QString& file, bool read)
{
    if (!grid || file.isEmpty() || folder.trimmed().isEmpty())
        return;
    const QString path = QDir(folder).filePath(file);
    // A missing file is written even when `read` is false; the flag only stops an existing file
    // from being loaded.
    if (!QFileInfo::exists(path))
        save_grid_layout(grid, path);
    else if (read)
        load_grid_layout(grid, path);
}

namespace {

// Keeps a view inside its screen's available part, frame and all: fitted
// when it shows, and once more when the window manager has framed it (the
// frame, its title bar above all, is known only then).
class screen_keeper : public QObject {
public:
    explicit screen_keeper(QWidget& view) : QObject(&view), view_(view)
    {
        setObjectName(QStringLiteral("screen_keeper"));
        view.installEventFilter(this);
    }

    void fit()
    {
        if (!view_.isWindow())
            return;   // a child screen is placed in the main window's area
        // Recorded before the resize, because resizing a visible view comes back through
        // eventFilter, which would call fit again if the stored frame were stale.
        frame_ = frame();
        const QSize fitted = view_.size().boundedTo(form_geometry::room_for(&view_));
        if (fitted != view_.size())
            view_.resize(fitted);
        form_geometry::keep_on_screen(&view_);
        frame_ = frame();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only a changed frame size leads to a new fit, so a view the user moves or resizes under
        // the same frame is left where it was put.
        if (watched == &view_ && view_.isVisible()
            && (event->type() == QEvent::Move || event->type() == QEvent::Resize
                || event->type() == QEvent::WindowActivate)
            && frame() != frame_)
            fit();
        return false;
    }

private:
    QSize frame() const { return view_.frameGeometry().size() - view_.size(); }

    QWidget& view_;
    QSize frame_;
};

} // namespace

void keep_on_screen(QWidget& view)
{
    // Found by its object name, so showing a view again reuses the keeper instead of stacking
    // event filters.
    auto* keeper = view.findChild<screen_keeper*>(QStringLiteral("screen_keeper"), Qt::FindDirectChildrenOnly);
    if (!keeper)
        keeper = new screen_keeper(view);
    keeper->fit();
}

} // namespace kavon::documents
