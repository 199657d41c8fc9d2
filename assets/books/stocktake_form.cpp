/*
 * Builds a list of counted labels and stores it as the company's count. Labels come from the
 * stored count at opening, from a text file or from typing, and each way ends in a database
 * look-up that fills the name and the 1 or 0 beside the label. Typed labels reach the look-up
 * through itemChanged, which the looking_up_ flag silences while the code itself writes cells.
 * Saving sends the labels alone, top to bottom. The check that the stocktake is announced runs
 * once, just after the screen is first shown.
 */
#include "assets/books/stocktake_form.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "assets/books/stocktake.h"
#include "database/db_error.h"
#include "kit/child_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "services/files/file_dialogs.h"
#include "services/files/path_utils.h"
#include "services/login_state.h"
#include "services/ui/grid_layout.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"
#include "database/whole_file.h"

namespace kavon::assets {

namespace {

// Model positions shared by the captions and fields lists in the constructor and by the row items
// built in add_rows and insert_row; all of them must keep this order.
enum column { label_column, name_column, count_column };

// The object name lets findChild reach the button. Inside a QDialog an auto-default button would
// answer Enter, so that is switched off and Enter in the path box or a cell presses none of these.
QPushButton* button(QWidget* parent, const char* name, const QString& tip, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

// For the name and count cells, which the look-up fills; only the label cell stays open to typing.
QStandardItem* read_only(const QString& text, Qt::Alignment align)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setTextAlignment(align | Qt::AlignVCenter);
    return item;
}

} // namespace

stocktake_form::stocktake_form(login_state& state, QWidget* parent) : QWidget(parent), state_(state)
{
    QVBoxLayout* column =
        kit::begin_child_screen(this, stocktake_texts::form, QStringLiteral("ورود اطلاعات اموال گرداني & اموال"));
    auto* file_row = new QHBoxLayout;
    path_ = new QLineEdit(this);
    path_->setObjectName(QStringLiteral("file_path"));
    path_->setLayoutDirection(Qt::LeftToRight);
    auto* find = button(this, "mfind", QStringLiteral("انتخاب"), QStringLiteral("انتخاب"));
    auto* view = button(this, "mview", QStringLiteral("کپي محتواي فايل انتخاب شده در ليست پايين"), QStringLiteral("خواندن فايل"));
    file_row->addWidget(path_, 1);
    file_row->addWidget(find);
    file_row->addWidget(view);
    column->addLayout(file_row);

    grid_ = new kit::data_grid(QStringLiteral("SSDBGrid1"), this);
    model_ = new QStandardItemModel(0, 3, this);
    const QStringList captions{QStringLiteral("کد اموال"), QStringLiteral("نام اموال"), QStringLiteral("تعداد")};
    const QStringList fields{QStringLiteral("label"), QStringLiteral("label_name"), QStringLiteral("quantity")};
    for (int c = 0; c < 3; ++c) {
        model_->setHeaderData(c, Qt::Horizontal, captions[c]);
        // The field name travels under UserRole, apart from the caption the user sees.
        model_->setHeaderData(c, Qt::Horizontal, fields[c], Qt::UserRole);
    }
    grid_->set_source(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setColumnWidth(label_column, twips(2000));
    grid_->setColumnWidth(name_column, twips(5000));
    grid_->setColumnWidth(count_column, twips(900));
    column->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    auto* insert = button(this, "insert_row", QStringLiteral("درج رديف"), QStringLiteral("درج رديف"));
    auto* remove = button(this, "del_row", QStringLiteral("حذف رديف"), QStringLiteral("حذف رديف"));
    auto* undo = button(this, "m_undo", QStringLiteral("پاك كن"), QStringLiteral("پاك كن"));
    auto* ok = button(this, "Command1", QStringLiteral("ذخيره"), QStringLiteral("تاييد"));
    auto* close_button = button(this, "Command2", QStringLiteral("انصراف"), QStringLiteral("انصراف"));
    for (QPushButton* b : {insert, remove, undo, ok, close_button})
        buttons->addWidget(b);
    buttons->addStretch(1);
    column->addLayout(buttons);

    connect(find, &QPushButton::clicked, this, [this] {
        const QString chosen = file_dialog(this, true, QString(), QString(),
                                           add_file_filter(add_file_filter(QString(), QStringLiteral("Text"), QStringLiteral("*.txt")),
                                                           QStringLiteral("CSV"), QStringLiteral("*.csv")));
        path_->setText(chosen);
    });
    connect(view, &QPushButton::clicked, this, [this] { read_file(); });
    connect(insert, &QPushButton::clicked, this, [this] { insert_row(); });
    connect(remove, &QPushButton::clicked, this, [this] { delete_rows(); });
    connect(undo, &QPushButton::clicked, this, [this] { clear_list(); });
    connect(ok, &QPushButton::clicked, this, [this] { save(); });
    connect(close_button, &QPushButton::clicked, this, [this] { close(); });
    // The column test is needed besides the flag, because changes to the name and count cells
    // arrive here too and must not start a look-up.
    connect(model_, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (!looking_up_ && item->column() == label_column)
            look_up_row(item->row());
    });

    // The widths set above serve as defaults: when no saved layout loads, they are written out as
    // the first one, provided the grid has a layout path.
    if (!load_saved_grid_layout(grid_)) {
        const QString path = grid_layout_path(grid_);
        if (!path.isEmpty())
            save_grid_layout(grid_, path);
    }
    load_stored();
    resize(760, 520);
}

void stocktake_form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A zero timer runs the check once control is back in the event loop, so neither the refusal
    // box nor close() happens inside the show event.
    if (!checked_)
        QTimer::singleShot(0, this, [this] { check_announced(); });
}

bool stocktake_form::check_announced()
{
    if (checked_)
        return true;
    // Set before the database is asked, so the question is put once; later calls return true at
    // the first test. A database error leaves announced false, and the refusal and closing follow
    // its report.
    checked_ = true;
    bool announced = false;
    try {
        announced = stocktake_announced(kit::store_login(state_));
    } catch (const db_error& e) {
        report_db_error(e);
    }
    if (announced)
        return true;
    msg_box(stocktake_texts::not_announced, this);
    close();
    return false;
}

void stocktake_form::load_stored()
{
    try {
        const std::vector<counted_label> stored = stored_count(kit::store_login(state_));
        QStringList labels;
        for (const counted_label& c : stored)
            labels << c.label;
        add_rows(labels);
        look_up_all();
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

// Appends without clearing, so rows already listed stay above the new ones. A new row shows count
// 1 and no name until look_up_all, which both callers run next, writes the answer.
void stocktake_form::add_rows(const QStringList& labels)
{
    looking_up_ = true;
    for (const QString& l : labels)
        model_->appendRow({new QStandardItem(l), read_only(QString(), Qt::AlignAbsolute | Qt::AlignRight),
                           read_only(QStringLiteral("1"), Qt::AlignHCenter)});
    looking_up_ = false;
}

// Answers are matched to rows by position alone: labels L1 and L2 with only L1 known give counts 1
// and 0. The look-up runs before the flag is set, so an exception from it cannot leave looking_up_
// on.
void stocktake_form::look_up_all()
{
    const std::vector<counted_label> found = look_up_labels(kit::store_login(state_), labels());
    looking_up_ = true;
    for (int r = 0; r < int(found.size()) && r < model_->rowCount(); ++r) {
        model_->item(r, name_column)->setText(found[size_t(r)].name);
        model_->item(r, count_column)->setText(found[size_t(r)].found ? QStringLiteral("1") : QStringLiteral("0"));
    }
    looking_up_ = false;
}

void stocktake_form::read_file()
{
    // Answering no keeps the old rows and the file's labels follow them: 3 rows kept and 5 labels
    // read give 8 rows, all looked up again.
    if (model_->rowCount() > 0 && msg_yesno(stocktake_texts::clear_question, this) == 1)
        model_->setRowCount(0);
    const QString path = path_->text().trimmed();
    QFile file;
    // An empty path, a missing file and one that cannot be opened end in the same notice, before
    // any label is added.
    if (path.isEmpty() || !QFileInfo::exists(path) || !open_outside_file(file, path)) {
        show_notice(stocktake_texts::no_path);
        return;
    }
    add_rows(label_file_items(file.readAll()));
    try {
        look_up_all();
    } catch (const db_error& e) {
        report_db_error(e);
    }
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(grid_->model()->index(0, label_column));
}

void stocktake_form::look_up_row(int row)
{
    QStandardItem* label = model_->item(row, label_column);
    if (!label)
        return;
    try {
        const std::vector<counted_label> found = look_up_labels(kit::store_login(state_), {label->text()});
        looking_up_ = true;
        model_->item(row, name_column)->setText(found.front().name);
        model_->item(row, count_column)->setText(found.front().found ? QStringLiteral("1") : QStringLiteral("0"));
        looking_up_ = false;
    } catch (const db_error& e) {
        // Left on, the flag would stop every later label edit from being looked up.
        looking_up_ = false;
        report_db_error(e);
    }
}

void stocktake_form::insert_row()
{
    // The grid's current row is a view position and goes through source_row to find its place in
    // the model. The new row lands above the current one, or at the end when none is current. Its
    // count starts at 0 because a blank label matches no card yet.
    const int at = std::max(grid_->current_row() >= 0 ? grid_->source_row(grid_->current_row()) : model_->rowCount(), 0);
    looking_up_ = true;
    model_->insertRow(at, {new QStandardItem(QString()), read_only(QString(), Qt::AlignAbsolute | Qt::AlignRight),
                           read_only(QStringLiteral("0"), Qt::AlignHCenter)});
    looking_up_ = false;
}

void stocktake_form::delete_rows()
{
    QList<int> chosen;
    for (const QModelIndex& i : grid_->selectionModel()->selectedRows())
        chosen << grid_->source_row(i.row());
    // With no whole row selected, the current row is taken instead; with neither, nothing is asked
    // or deleted.
    if (chosen.isEmpty() && grid_->current_row() >= 0)
        chosen << grid_->source_row(grid_->current_row());
    if (chosen.isEmpty() || msg_yesno(stocktake_texts::delete_question, this) != 1)
        return;
    // Removed from the bottom up, because each removal shifts the rows below it. For rows 2 and 5,
    // taking 2 first would move the other to 4 and the wrong row would go.
    std::sort(chosen.begin(), chosen.end(), std::greater<int>());
    for (const int r : chosen)
        model_->removeRow(r);
}

void stocktake_form::clear_list()
{
    if (msg_yesno(stocktake_texts::clear_question, this) == 1)
        model_->setRowCount(0);
}

bool stocktake_form::save()
{
    if (msg_yesno(stocktake_texts::save_question, this) != 1)
        return false;
    try {
        // Only the labels are passed on; the names and counts on screen are not part of what is
        // stored.
        const store::save_outcome out = save_count(kit::store_login(state_), labels());
        if (!out.ok())
            return false;
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(grid_->model()->index(0, label_column));
    show_notice(stocktake_texts::saved);
    return true;
}

// Blank and repeated labels are kept, so entry r is always row r, which look_up_all depends on.
QStringList stocktake_form::labels() const
{
    QStringList out;
    for (int r = 0; r < model_->rowCount(); ++r)
        out << model_->item(r, label_column)->text();
    return out;
}

void register_stocktake_form()
{
    kit::add_child_screen<stocktake_form>(stocktake_texts::form);
}

} // namespace kavon::assets
