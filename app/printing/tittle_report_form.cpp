/*
 * Lets the user edit the current company's report titles in a grid and stores them. The full list
 * lives in rows_, while the model holds only the rows with a title, each tagged with its position
 * in the full list. Loading and the default button both replace list and model through set_rows.
 * Typed titles stay in the model until a save, when saved_rows lays the grid's rows over a copy of
 * the full list.
 */
#include "app/printing/tittle_report_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "database/connection.h"
#include "database/db_error.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/open_editors.h"
#include "services/login_state.h"
#include "services/ui/grid_layout.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::printing {

namespace {

// The order must match the header labels and the texts in grid_row; column_count has to stay last,
// since it gives the model its width.
enum column { user_title, default_title, heading, key, column_count };

// The position of a listed row in the whole list, kept on its key's cell.
constexpr int position_role = Qt::UserRole + 1;

// Titles made of spaces alone count as none.
bool has_a_title(const report_title_row& r)
{
    return !r.default_title.trimmed().isEmpty() || !r.user_title.trimmed().isEmpty();
}

// The texts follow the column enum, which is why the items can be indexed by it. The flags are
// narrowed first because a QStandardItem is editable by default; only the user's title gets that
// back. The caller hands the items to the model, which then owns them.
QList<QStandardItem*> grid_row(const report_title_row& r)
{
    QList<QStandardItem*> items;
    for (const QString& text : {r.user_title.trimmed(), r.default_title, r.heading, r.key}) {
        auto* item = new QStandardItem(text);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        items << item;
    }
    items[user_title]->setFlags(items[user_title]->flags() | Qt::ItemIsEditable);
    return items;
}

} // namespace

tittle_report_form::tittle_report_form(const login_state& state, QWidget* parent) : QWidget(parent), state_(state)
{
    setObjectName(QStringLiteral("tittle_report"));
    setWindowTitle(QStringLiteral("عنوان گزارشات & امكانات"));
    setLayoutDirection(Qt::RightToLeft);
    set_child_form(this);

    Text1 = new QLabel(QStringLiteral(" قبل از تهيه هر گونه گزارش چاپي بايد اطلاعات اين صفحه پر گردد \n"
                                      " کليد پيش فرض را کليک نماييد در صورتي که مايل به تغيير عنوان گزارشي هستيد "
                                      "عنوان مورد نظر را وارد نماييد و سپس کليد تاييد را کليک نماييد "),
                       this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setWordWrap(true);

    model_ = new QStandardItemModel(0, column_count, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("عنوان مورد نظر"), QStringLiteral("عنوان گزارش"),
                                       QStringLiteral("سرفصل"), QStringLiteral("كليد گزارش")});
    grid_ = new kit::data_grid(QStringLiteral("SSDBGrid1"), this);
    grid_->set_source(model_);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->setSortingEnabled(false);

    auto* ok = new QPushButton(QStringLiteral("تاييد"), this);
    ok->setObjectName(QStringLiteral("ok"));
    auto* anseraf = new QPushButton(QStringLiteral("انصراف"), this);
    anseraf->setObjectName(QStringLiteral("anseraf"));
    auto* Command1 = new QPushButton(QStringLiteral("عنوانهاي پيش تعريف شده"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // OK stores the rows and leaves the form open; only the cancel button closes it here.
    connect(ok, &QPushButton::clicked, this, [this] { save_report_titles(); });
    connect(anseraf, &QPushButton::clicked, this, [this] { close_form(this); });
    connect(Command1, &QPushButton::clicked, this, [this] { fill_default_titles(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(anseraf);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text1);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(900, 560);

    // The model and the grid must exist by now, because loading fills the one through which the
    // other shows its rows.
    load_report_titles();
    grid_->setColumnWidth(user_title, 240);
    grid_->setColumnWidth(default_title, 240);
    grid_->setColumnWidth(heading, 140);
    // The report's key is the program's own name for the report: kept with
    // its row, never shown as data.
    grid_->setColumnHidden(key, true);
    set_screen_shown_columns(grid_, {key});
}

// Replaces the whole list, typed titles included. With a title in rows 0 and 2 and none in row 1,
// the model gets two rows that carry the positions 0 and 2. removeRows is used because clear()
// would also drop the headers.
void tittle_report_form::set_rows(const std::vector<report_title_row>& rows)
{
    rows_ = rows;
    model_->removeRows(0, model_->rowCount());
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (!has_a_title(rows_[i]))
            continue;
        QList<QStandardItem*> items = grid_row(rows_[i]);
        items[key]->setData(int(i), position_role);
        model_->appendRow(items);
    }
}

void tittle_report_form::load_report_titles()
{
    if (!state_.shared_connection)
        return;
    try {
        // The qualified name is needed: inside the class the member of the same name hides the
        // free function. A load that throws never reaches set_rows, so the previous list stays.
        set_rows(kavon::load_report_titles(*state_.shared_connection, state_.current_company));
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

// Titles typed but not saved are dropped. Nothing is stored until the user presses OK.
void tittle_report_form::fill_default_titles()
{
    set_rows(title_catalogue());
}

// Reads what the grid shows, so the text comes from the grid's own model and not from model_. The
// fields are filled in the order of report_title_row, which differs from the column order: key,
// default title, user's title, heading.
std::vector<report_title_row> tittle_report_form::grid_rows() const
{
    std::vector<report_title_row> rows;
    const QAbstractItemModel* shown = grid_->model();
    for (int r = 0; r < shown->rowCount(); ++r) {
        auto text = [&](int c) { return shown->index(r, c).data().toString(); };
        rows.push_back({text(key), text(default_title), text(user_title), text(heading)});
    }
    return rows;
}

// Starts from the full list so that unlisted rows keep their place, then overwrites the listed
// ones by stored position. With positions 0 and 2 in the grid, entries 0 and 2 come from the grid
// and entry 1 stays as loaded. rows_ itself is not changed.
std::vector<report_title_row> tittle_report_form::saved_rows() const
{
    std::vector<report_title_row> rows = rows_;
    const QAbstractItemModel* shown = grid_->model();
    const std::vector<report_title_row> listed = grid_rows();
    for (int r = 0; r < shown->rowCount(); ++r) {
        const int at = shown->index(r, key).data(position_role).toInt();
        if (at >= 0 && at < int(rows.size()))
            rows[size_t(at)] = listed[size_t(r)];
    }
    return rows;
}

// Open editors must be committed before saved_rows runs, since it reads the model and text still
// in an editor is not there yet. Without a connection it returns false and shows no message; the
// notice appears only after the store succeeded.
bool tittle_report_form::save_report_titles()
{
    if (!state_.shared_connection)
        return false;
    // A title still being typed is saved with the others.
    kit::commit_open_editors(this);
    try {
        kavon::save_report_titles(*state_.shared_connection, state_.current_company, saved_rows());
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    show_notice(QStringLiteral(" ذخيره شد "));
    return true;
}

} // namespace kavon::printing
