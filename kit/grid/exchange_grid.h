#pragma once
#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

#include "database/work_progress.h"

class QStandardItemModel;
class QWidget;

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

// The folder an exchange screen writes into or reads from: `choose` when a
// test sets it, else the folder dialog with `title` at the folder last
// chosen; kept as that folder. Empty when none was chosen.
QString chosen_exchange_folder(QWidget* owner, const QString& title, const std::function<QString(QWidget*)>& choose);

} // namespace kavon::kit
