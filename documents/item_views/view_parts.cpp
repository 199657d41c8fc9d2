#include "documents/item_views/view_parts.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QScreen>
#include <QTableWidget>
#include <algorithm>

#include "kit/attach/page_set_panel.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "services/ui/grid_layout.h"

namespace kavon::documents {

kit::page_set_panel* reading_pages(const QString& image_name, QWidget* parent)
{
    return new kit::page_set_panel(parent, {image_name, QString()}, kit::page_set_use::reading);
}

void show_pages_of(kit::page_set_panel& pages, connection& conn, const referral_actor& actor,
                   const document_kind& kind, qint64 number, const QString& code)
{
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
    if (!QFileInfo::exists(path))
        save_grid_layout(grid, path);
    else if (read)
        load_grid_layout(grid, path);
}

void keep_on_screen(QWidget& view)
{
    const QScreen* where = view.screen();
    if (!where)
        return;
    const QRect room =
        where->availableGeometry().adjusted(0, 0, 0, -view.frameGeometry().height() + view.height());
    const QSize fitted = view.size().boundedTo(room.size());
    if (fitted != view.size())
        view.resize(fitted);
    QRect frame = view.frameGeometry();
    frame.moveLeft(std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() - frame.width() + 1)));
    frame.moveTop(std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() - frame.height() + 1)));
    view.move(frame.topLeft());
}

} // namespace kavon::documents
