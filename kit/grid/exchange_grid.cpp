/*
 * Builds the grid of an exchange screen and replaces its rows by swapping whole models.
 * list_exchange_rows reads the rows in a long task, filled_exchange_model turns them into a
 * parentless model and moves it to the interface thread, and show_exchange_model puts it in the
 * grid and deletes the one before. The screen's model pointer goes through these calls by
 * reference, so it must keep naming the model the grid shows. The rest makes the folder row and
 * its buttons.
 */
#include "kit/grid/exchange_grid.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <algorithm>
#include <memory>

#include "kit/grid/data_grid.h"
#include "kit/grid/grid_proxy.h"
#include "kit/work/long_task.h"
#include "services/files/file_dialogs.h"
#include "services/files/path_utils.h"

namespace kavon::kit {

namespace {

QStandardItemModel* empty_model(const std::vector<exchange_column>& columns)
{
    auto* model = new QStandardItemModel(0, int(columns.size()));
    for (int i = 0; i < int(columns.size()); ++i) {
        model->setHeaderData(i, Qt::Horizontal, columns[size_t(i)].caption);
        // The field goes under Qt::UserRole because data_grid::column_field looks there before it
        // falls back to the caption.
        model->setHeaderData(i, Qt::Horizontal, columns[size_t(i)].field, Qt::UserRole);
    }
    return model;
}

void hide_columns(data_grid* grid, const std::vector<exchange_column>& columns)
{
    for (int i = 0; i < int(columns.size()); ++i)
        grid->setColumnHidden(i, !columns[size_t(i)].shown);
}

} // namespace

data_grid* make_exchange_grid(QWidget* owner, const QString& name, const std::vector<exchange_column>& columns,
                              QStandardItemModel*& model)
{
    // The kit's grid: its layout file, and the row boxes of the main window
    // following the current row.
    model = empty_model(columns);
    model->setParent(owner);
    auto* grid = new data_grid(name, owner);
    grid->set_source(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    hide_columns(grid, columns);
    return grid;
}

QStandardItemModel* filled_exchange_model(const std::vector<exchange_column>& columns,
                                          const std::vector<QString>& fields, const std::vector<QVariantList>& rows,
                                          work_progress& progress)
{
    std::unique_ptr<QStandardItemModel> model(empty_model(columns));
    std::vector<int> at;
    // A field missing from `fields` gets the index one past the end: with three fields that is 3,
    // and value(3) of a three-value row is an invalid QVariant, which gives an empty cell.
    for (const exchange_column& g : columns)
        at.push_back(int(std::find(fields.begin(), fields.end(), g.field) - fields.begin()));
    model->setRowCount(int(rows.size()));
    progress.set_units(qint64(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        // With 2500 rows, progress is set at 0, 1024 and 2048. If check_stop throws, the
        // unique_ptr frees the half-filled model.
        if (r % 1024 == 0) {
            progress.set_done(r);
            progress.check_stop();
        }
        for (size_t i = 0; i < at.size(); ++i) {
            auto* item = new QStandardItem(rows[size_t(r)].value(at[i]).toString());
            item->setTextAlignment(columns[i].align | Qt::AlignVCenter);
            model->setItem(r, int(i), item);
        }
    }
    // Qt moves an object only from the thread it lives in and only while it has no parent, so the
    // owner is set later, in show_exchange_model.
    model->moveToThread(QCoreApplication::instance()->thread());
    return model.release();
}

void show_exchange_model(data_grid* grid, const std::vector<exchange_column>& columns, QStandardItemModel*& old,
                         QStandardItemModel* model, QWidget* owner)
{
    model->setParent(owner);
    grid->set_source(model);
    // Comes after set_source, which may load the grid's saved layout, so that the `shown` flags
    // have the last word.
    hide_columns(grid, columns);
    // Deleted only once the grid has left it. `model` must not be `old` itself, or the grid would
    // lose the model it shows.
    delete old;
    old = model;
}

bool list_exchange_rows(QWidget* owner, data_grid* grid, const std::vector<exchange_column>& columns,
                        QStandardItemModel*& old, const connection_params& params, const QString& step,
                        const std::vector<QString>& fields,
                        const std::function<std::vector<QVariantList>(connection&, work_progress&)>& rows)
{
    QStandardItemModel* listed = nullptr;
    bool ended = false;
    try {
        ended = run_long_task_on(owner, owner->windowTitle(), params, [&](connection& conn, work_progress& p) {
            p.begin_step(step);
            const std::vector<QVariantList> read = rows(conn, p);
            p.check_stop();
            listed = filled_exchange_model(columns, fields, read, p);
        });
    } catch (...) {
        // `listed` is set only if the failure came after the fill; otherwise it is null and the
        // delete does nothing.
        delete listed;
        show_exchange_model(grid, columns, old, empty_model(columns), owner);
        throw;
    }
    if (!ended) {
        delete listed;
        show_exchange_model(grid, columns, old, empty_model(columns), owner);
        return false;
    }
    show_exchange_model(grid, columns, old, listed, owner);
    return true;
}

void show_exchange_row(data_grid* grid, QStandardItemModel* model, int row)
{
    // `row` counts in the source, while the grid may be sorted or filtered: source row 7 sorted to
    // the top is grid row 0.
    grid->setCurrentIndex(grid->proxy()->mapFromSource(model->index(row, 0)));
}

QString chosen_exchange_folder(QWidget* owner, const QString& title, const std::function<QString(QWidget*)>& choose)
{
    QString path = choose ? choose(owner) : browse_for_folder(owner, file_memory().last_browse_folder, title);
    if (path.trimmed().isEmpty())
        return {};
    // A cancelled or blank choice has returned by now, so the remembered folder stays as it was.
    path = fix_yeh_in_path(path.trimmed());
    file_memory().last_browse_folder = path;
    return path;
}

QPushButton* named_button(QWidget* owner, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, owner);
    b->setObjectName(QLatin1String(name));
    return b;
}

exchange_folder_row make_exchange_folder_row(QWidget* owner, const QString& title, const QString& update_caption,
                                             const std::function<QString(QWidget*)>* choose)
{
    exchange_folder_row row;
    row.path = new QLineEdit(owner);
    row.path->setObjectName(QStringLiteral("file_path"));
    row.path->setLayoutDirection(Qt::LeftToRight);
    auto* find = named_button(owner, "mfind12", QStringLiteral("انتخاب"));
    QLineEdit* path = row.path;
    // The pointer is captured, not the function, so a function set after the row is built is still
    // used; without one the folder dialog opens.
    QObject::connect(find, &QPushButton::clicked, owner, [owner, title, choose, path] {
        const QString folder = chosen_exchange_folder(owner, title, choose ? *choose : std::function<QString(QWidget*)>());
        if (!folder.isEmpty())
            path->setText(folder);
    });
    row.calc = named_button(owner, "m_calc", QStringLiteral("محاسبه"));
    row.update = named_button(owner, "update", update_caption);
    // Made without a parent, so the caller must add it to the form's layout. The chooser button is
    // not in the returned struct and is placed only through it.
    row.layout = new QHBoxLayout;
    row.layout->addWidget(row.path, 1);
    row.layout->addWidget(find);
    row.layout->addWidget(row.calc);
    row.layout->addWidget(row.update);
    return row;
}

} // namespace kavon::kit
