#pragma once
#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

#include "database/work_progress.h"

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QWidget;

namespace kavon {
class connection;
struct connection_params;
}

namespace kavon::kit {

class data_grid;

// The grid of an exchange screen: the rows of a file read, or of a
// selection about to be written, under the screen's columns.
struct exchange_column {
    QString caption;
    QString field;
    bool shown = true;
    Qt::Alignment align = Qt::AlignRight;
};

// The grid (its layout file by `name`) over an empty model of `columns`
// owned by `owner`, read only, whole rows selected.
data_grid* make_exchange_grid(QWidget* owner, const QString& name, const std::vector<exchange_column>& columns,
                              QStandardItemModel*& model);

// A model of `rows` (their fields named by `fields`) under `columns`, made
// on a long work's thread and handed to the interface thread, owned by
// nobody; each row is a unit of `progress`.
QStandardItemModel* filled_exchange_model(const std::vector<exchange_column>& columns,
                                          const std::vector<QString>& fields, const std::vector<QVariantList>& rows,
                                          work_progress& progress);

// Shows `model` in the grid in place of `old`, which goes.
void show_exchange_model(data_grid* grid, const std::vector<exchange_column>& columns, QStandardItemModel*& old,
                         QStandardItemModel* model, QWidget* owner);

// Lists beside the window (the long-work piece, on a connection of its own
// to `params`) the rows `rows` reads, their fields named by `fields`, into
// the grid in place of `old`. True when the new list shows. A listing
// stopped or failed leaves the grid empty, never with the list it showed
// before, so that nothing takes that list for the one asked; a failure's
// db_error is thrown on.
bool list_exchange_rows(QWidget* owner, data_grid* grid, const std::vector<exchange_column>& columns,
                        QStandardItemModel*& old, const connection_params& params, const QString& step,
                        const std::vector<QString>& fields,
                        const std::function<std::vector<QVariantList>(connection&, work_progress&)>& rows);

// Makes the row `row` of `model` (the grid's source) the grid's current
// row, where a refusal of the read set is about.
void show_exchange_row(data_grid* grid, QStandardItemModel* model, int row);

// The folder an exchange screen writes into or reads from: `choose` when a
// test sets it, else the folder dialog with `title` at the folder last
// chosen; kept as that folder. Empty when none was chosen.
QString chosen_exchange_folder(QWidget* owner, const QString& title, const std::function<QString(QWidget*)>& choose);

// A button of a screen by its object name.
QPushButton* named_button(QWidget* owner, const char* name, const QString& text);

// The top row of an import screen: the folder box `file_path`, the
// chooser "انتخاب" (`mfind12`) that puts the chosen folder in it (through
// `choose`, read when pressed), the read `m_calc` and the write `update`
// buttons.
struct exchange_folder_row {
    QLineEdit* path = nullptr;
    QPushButton* calc = nullptr;
    QPushButton* update = nullptr;
    QHBoxLayout* layout = nullptr;
};
exchange_folder_row make_exchange_folder_row(QWidget* owner, const QString& title, const QString& update_caption,
                                             const std::function<QString(QWidget*)>* choose);

} // namespace kavon::kit
