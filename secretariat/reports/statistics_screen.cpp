/*
 * Counts letters per key between two dates and shows the result in a read-only grid. The range
 * list base supplies the date boxes and the grid; list() receives the bounds, runs count_letters
 * in a long task and hands the finished vector to the model, whose reset refreshes the grid. The
 * model serves each count both as text for display and as a number for the print.
 */
#include "secretariat/reports/statistics_screen.h"


#include "database/db_error.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "kit/work/long_task.h"
#include "secretariat/letters/letter_store.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/reports/report_rows.h"
#include "services/ui/grid_layout.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::secretariat::reports {

namespace {

struct grid_column {
    const char* field;
    const char* caption;
};

// The grid's count columns from the right edge, after the key.
const grid_column count_columns[] = {
    {"in_nameh", "نامه هاي وارده"},
    {"out_nameh", "نامه هاي صادره"},
    {"int_nameh", "نامه هاي داخلي"},
    {"sum_nameh", "جمع"},
};

// Model columns 1 to 4 follow the order of count_columns, one place later because column 0 is the
// key; a column moved there must move here too.
qint64 count_of(const statistic_row& row, int column)
{
    switch (column) {
    case 1: return row.incoming;
    case 2: return row.outgoing;
    case 3: return row.internal;
    default: return row.all;
    }
}

} // namespace

statistic_model::statistic_model(const statistic_decl& decl, QObject* parent) : QAbstractTableModel(parent), decl_(decl)
{
}

// Replaces all rows at once. The move sits between the reset calls so that views drop their old
// indexes and read the row count afresh.
void statistic_model::set_rows(std::vector<statistic_row> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int statistic_model::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int statistic_model::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_column_count + 1; }

QVariant statistic_model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const statistic_row& row = rows_[size_t(index.row())];
    if (index.column() == key_column)
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(row.key) : QVariant();
    // With 0 incoming and 12 outgoing letters, column 1 displays an empty cell but gives 0 for the
    // edit role, while column 2 gives the text 12 and the number 12.
    const qint64 n = count_of(row, index.column());
    if (role == Qt::EditRole)
        return n;
    if (role == Qt::DisplayRole)
        return n == 0 ? QString() : QString::number(n);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

QVariant statistic_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Keeps the lookups below inside count_columns: section 0 takes its texts from the
    // declaration, section 3 reads entry 2, int_nameh.
    if (orientation != Qt::Horizontal || section < 0 || section > count_column_count)
        return QAbstractTableModel::headerData(section, orientation, role);
    const bool key = section == key_column;
    if (role == Qt::DisplayRole)
        return key ? decl_.key_caption : QString::fromUtf8(count_columns[section - 1].caption);
    if (role == Qt::UserRole || role == column_name_role)
        return key ? decl_.key_field : QString::fromLatin1(count_columns[section - 1].field);
    return {};
}

namespace {

// The boxes of a statistic: the dates alone.
kit::range_list_decl boxes_of(const statistic_decl& decl)
{
    kit::range_list_decl d;
    d.form_name = decl.form_name;
    d.caption = decl.caption;
    d.form_look = true;
    d.size = QSize(720, 480);
    return d;
}

} // namespace

statistics_screen::statistics_screen(const statistic_decl& decl, login_state& state, QWidget* parent)
    : range_list_screen(boxes_of(decl), state, parent), decl_(decl)
{
    model_ = new statistic_model(decl_, this);
    grid()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid()->set_source(model_);
    for (int c = 1; c <= statistic_model::count_column_count; ++c)
        grid()->setColumnWidth(c, 110);

    // A database error while reading the default dates is reported and construction goes on, so
    // finish() still runs.
    try {
        const statistic_dates first = statistic_defaults(kit::store_login(state_));
        from_date()->set_date_text(first.from);
        to_date()->set_date_text(first.to);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    // The grid's layout file: read when it exists, else written from the
    // grid as built.
    finish();
}

bool statistics_screen::list(const kit::range_list_bounds& bounds)
{
    try {
        // Counted beside the window over the year's letters; a stop cancels
        // the count and leaves the rows shown before.
        const store::login who = kit::store_login(state_);
        std::optional<std::vector<statistic_row>> counted = kit::run_long_on<std::vector<statistic_row>>(
            this, windowTitle(), who.db().params(), [&](connection& conn, work_progress& progress) {
                progress.begin_step(windowTitle());
                // The copy is pointed at the connection the task was given, so the count runs on
                // that one while who stays unchanged.
                store::login on = who;
                on.conn = &conn;
                return count_letters(on, decl_, bounds.from_date, bounds.to_date);
            });
        if (!counted)
            return false;
        model_->set_rows(std::move(*counted));
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // Reached only with new rows in the model; a stopped count or a database error returns
    // earlier, before set_rows.
    load_saved_grid_layout(grid());
    return true;
}

void register_statistics_screens()
{
    // std::cref passes the list's own entry instead of a copy, since the screen and its model keep
    // only a reference; the entries must outlive both.
    for (const statistic_decl& d : letter_statistics())
        kit::add_child_screen<statistics_screen>(d.form_name, std::cref(d));
}

} // namespace kavon::secretariat::reports
