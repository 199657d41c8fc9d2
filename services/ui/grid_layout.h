#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

class QTableView;
class QWidget;

namespace kavon {

// A grid's column layout as its layout file keeps it.
struct grid_column_layout {
    int logical = 0;
    int visual = 0;
    int width = 0;
    bool hidden = false;
};
struct grid_layout_data {
    QString grid_name;
    int row_height = 0;
    std::vector<grid_column_layout> columns;
};

QByteArray grid_layout_to_bytes(const grid_layout_data& layout);
// nullopt for a file that is not a grid layout.
std::optional<grid_layout_data> grid_layout_from_bytes(const QByteArray& bytes);

grid_layout_data capture_grid_layout(const QTableView* grid);
// Columns of the layout that the grid does not have are skipped.
void apply_grid_layout(QTableView* grid, const grid_layout_data& layout);

// Columns whose showing the screen decides by its own state (a cardex's
// unit columns by incoming or outgoing): a layout file keeps their width and
// place but neither shows nor hides them.
void set_screen_shown_columns(QTableView* grid, const QList<int>& columns);

// A grid that carries the mark has been laid out already (enlarged and
// written, or loaded back from its file): its columns are never scaled again.
bool is_grid_laid_out(const QTableView* grid);
void set_grid_laid_out(QTableView* grid, bool laid_out = true);

// Writes a layout, replacing the file as a whole; false with the system's
// reason on failure, the old file kept as it was.
bool save_grid_layout_file(const grid_layout_data& layout, const QString& path, QString* error = nullptr);
// Writes the grid's layout, replacing the file as a whole; false on failure.
bool save_grid_layout(const QTableView* grid, const QString& path);
// A layout file is read whole: anything larger is not a layout.
constexpr qint64 max_grid_layout_bytes = 1024 * 1024;
// Loads a layout file back into the grid and marks it; false when there is
// no readable layout file.
bool load_grid_layout(QTableView* grid, const QString& path);

// The form a widget belongs to: its top-level window, or for a child form
// in the document area, the form inside the sub-window.
QWidget* form_of(QWidget* widget);

// The layout file of a grid in the user's grid layout folder (login state
// `grid_layout_folder`), named after the grid's form and the grid; empty
// when the folder or the form name is not known.
QString grid_layout_path(QTableView* grid);
// What a screen calls after it has filled a grid: loads the grid's layout
// file when there is one.
bool load_saved_grid_layout(QTableView* grid);
// What a screen calls as it opens: loads the grid's layout file when there
// is one, else writes the grid's built-in layout there. False when there is
// no folder or the file could not be written.
bool load_or_write_grid_layout(QTableView* grid);

} // namespace kavon
