/*
 * Stores a table view's column order, widths, hidden flags and row height as JSON and puts them
 * back. Saving goes from the live header through capture and JSON text to a whole-file write;
 * loading checks the whole text before it touches the grid, then sets the mark. The mark and the
 * list of screen-shown columns are dynamic properties of the grid itself, so they last as long as
 * it does. A screen has to set that list before loading, because it is read while the layout is
 * applied.
 */
#include "services/ui/grid_layout.h"

#include <QFile>
#include <algorithm>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMdiSubWindow>
#include <QTableView>

#include "database/whole_file.h"
#include "services/login_state.h"
#include "services/ui/zoom_rules.h"

namespace kavon {

namespace {
constexpr char mark_property[] = "kavon_grid_laid_out";
constexpr char screen_shown_property[] = "kavon_screen_shown_columns";
// Reading accepts this number alone; a missing key reads as 0 and is refused too.
constexpr int format_version = 1;
}

QByteArray grid_layout_to_bytes(const grid_layout_data& layout)
{
    QJsonArray columns;
    for (const grid_column_layout& column : layout.columns) {
        columns.append(QJsonObject{{"logical", column.logical}, {"visual", column.visual},
                                   {"width", column.width}, {"hidden", column.hidden}});
    }
    const QJsonObject root{{"kavon_grid_layout", format_version}, {"grid", layout.grid_name},
                           {"row_height", layout.row_height}, {"columns", columns}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// One bad column refuses the whole layout. A missing logical or visual index reads as -1 and fails
// the check, while a missing width passes as 0 and a missing hidden flag as false.
std::optional<grid_layout_data> grid_layout_from_bytes(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    if (root.value("kavon_grid_layout").toInt() != format_version)
        return std::nullopt;
    grid_layout_data layout;
    layout.grid_name = root.value("grid").toString();
    layout.row_height = root.value("row_height").toInt();
    for (const QJsonValue& value : root.value("columns").toArray()) {
        const QJsonObject column = value.toObject();
        grid_column_layout entry;
        entry.logical = column.value("logical").toInt(-1);
        entry.visual = column.value("visual").toInt(-1);
        entry.width = column.value("width").toInt();
        entry.hidden = column.value("hidden").toBool();
        if (entry.logical < 0 || entry.visual < 0 || entry.width < 0)
            return std::nullopt;
        layout.columns.push_back(entry);
    }
    return layout;
}

grid_layout_data capture_grid_layout(const QTableView* grid)
{
    grid_layout_data layout;
    layout.grid_name = grid->objectName();
    layout.row_height = grid->verticalHeader()->defaultSectionSize();
    const QHeaderView* header = grid->horizontalHeader();
    for (int logical = 0; logical < header->count(); ++logical) {
        // Qt reports size 0 for a hidden section, so a hidden column is captured without its
        // width.
        layout.columns.push_back({logical, header->visualIndex(logical),
                                  header->sectionSize(logical), header->isSectionHidden(logical)});
    }
    return layout;
}

void apply_grid_layout(QTableView* grid, const grid_layout_data& layout)
{
    QHeaderView* header = grid->horizontalHeader();
    std::vector<grid_column_layout> columns;
    for (const grid_column_layout& column : layout.columns)
        if (column.logical < header->count())
            columns.push_back(column);
    // With places filled from left to right, a move shifts only columns not placed yet. Stored
    // places 0, 2 and 5 become 0, 1 and 2, closing the gaps of skipped columns; grid columns the
    // layout does not list end up behind them.
    std::sort(columns.begin(), columns.end(),
              [](const auto& a, const auto& b) { return a.visual < b.visual; });
    const QList<int> screen_shown = grid->property(screen_shown_property).value<QList<int>>();
    int target = 0;
    for (const grid_column_layout& column : columns) {
        const int from = header->visualIndex(column.logical);
        // A column listed twice can push target past the end: three entries for two columns reach
        // 2, which is held at 1.
        const int to = std::min(target, header->count() - 1);
        if (from != to)
            header->moveSection(from, to);
        ++target;
        if (screen_shown.contains(column.logical)) {
            // Written while the screen hid it, the file knows no width.
            if (column.width > 0)
                header->resizeSection(column.logical, column.width);
            continue;
        }
        header->setSectionHidden(column.logical, column.hidden);
        // The width captured for a hidden column is 0; applying it would leave the column without
        // width when it is shown later.
        if (!column.hidden)
            header->resizeSection(column.logical, column.width);
    }
    // A height missing from the file reads as 0, and the grid then keeps its own.
    if (layout.row_height > 0)
        grid->verticalHeader()->setDefaultSectionSize(layout.row_height);
}

void set_screen_shown_columns(QTableView* grid, const QList<int>& columns)
{
    grid->setProperty(screen_shown_property, QVariant::fromValue(columns));
}

bool is_grid_laid_out(const QTableView* grid)
{
    return grid->property(mark_property).toBool();
}

void set_grid_laid_out(QTableView* grid, bool laid_out)
{
    grid->setProperty(mark_property, laid_out);
}

bool save_grid_layout_file(const grid_layout_data& layout, const QString& path, QString* error)
{
    if (path.isEmpty())
        return false;
    return write_whole_file(path, grid_layout_to_bytes(layout), error);
}

bool save_grid_layout(const QTableView* grid, const QString& path)
{
    return save_grid_layout_file(capture_grid_layout(grid), path);
}

bool load_grid_layout(QTableView* grid, const QString& path)
{
    QByteArray bytes;
    if (path.isEmpty() || !read_bounded_file(path, max_grid_layout_bytes, bytes))
        return false;
    const std::optional<grid_layout_data> layout = grid_layout_from_bytes(bytes);
    if (!layout)
        return false;
    apply_grid_layout(grid, *layout);
    set_grid_laid_out(grid);
    return true;
}

// Climbs the parents and stops below a QMdiSubWindow, so the result is the form and not its frame.
// Null comes back only for a null widget.
QWidget* form_of(QWidget* widget)
{
    QWidget* current = widget;
    while (current) {
        QWidget* parent = current->parentWidget();
        if (current->isWindow() || !parent || qobject_cast<QMdiSubWindow*>(parent))
            return current;
        current = parent;
    }
    return nullptr;
}

// The grid must already sit in its form: without a parent it counts as its own window, and its own
// name would be taken for the form's.
QString grid_layout_path(QTableView* grid)
{
    const QString folder = current_login().grid_layout_folder;
    QWidget* form = form_of(grid);
    if (folder.isEmpty() || !form || form->objectName().isEmpty())
        return {};
    return grid_layout_file(folder, form->objectName(), grid->objectName());
}

bool load_saved_grid_layout(QTableView* grid)
{
    const QString path = grid_layout_path(grid);
    return !path.isEmpty() && QFile::exists(path) && load_grid_layout(grid, path);
}

// A file that exists but does not load also leads to the write, which replaces it with the grid's
// present layout. Writing does not set the laid-out mark; only loading does.
bool load_or_write_grid_layout(QTableView* grid)
{
    if (load_saved_grid_layout(grid))
        return true;
    const QString path = grid_layout_path(grid);
    return !path.isEmpty() && save_grid_layout(grid, path);
}

} // namespace kavon
