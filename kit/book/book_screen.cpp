/*
 * Builds a two-tab search screen from a declaration: filters on the first tab, the found rows with
 * an optional total and lower grids of lines on the second. calculate() turns the panel's
 * conditions into a declared query or a stream of keys for model_, and the shown cells are then
 * read page by page through the source. A move in the list runs show_lines(), which reads the
 * lower grids for the current key. source_ and model_ can stay null after a database error at
 * opening, so calculate(), show_lines(), open_current() and listed_keys() test for that first. The
 * constructor depends on its order: panel, grids, model, saved layout, opening group, first
 * search.
 */
#include "kit/book/book_screen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/query_model.h"
#include "kit/child_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "services/login_state.h"
#include "services/reports/number_format.h"
#include "services/reports/print_registry.h"
#include "services/ui/busy.h"
#include "services/ui/centred_delegate.h"
#include "services/ui/grid_layout.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::kit {

namespace {

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a dialog Qt makes push buttons auto-default, and Enter in a filter box could then press
    // one of them.
    b->setAutoDefault(false);
    return b;
}

// Shows a column's values in its format, a "0" empty when the column says
// so, centred when asked.
class shown_delegate : public QStyledItemDelegate {
public:
    shown_delegate(const book_column& column, QObject* parent)
        : QStyledItemDelegate(parent), format_(column.format), blank_zero_(column.blank_zero), centred_(column.centred)
    {
    }
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        // Tested on the raw value before the format is applied: a 0 that the format would show as
        // "0.00" still comes out empty, while a text value "0.00" does not count as zero.
        if (blank_zero_ && value.toString().trimmed() == QLatin1String("0"))
            return {};
        if (!format_.isEmpty())
            return format_value(value, format_);
        return QStyledItemDelegate::displayText(value, locale);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call sets the alignment from the model, so the centring has to come after it or
        // it would be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        if (centred_)
            option->displayAlignment = Qt::AlignCenter;
    }

private:
    QString format_;
    bool blank_zero_;
    bool centred_;
};

// Applies declared widths, hidden flags and delegates by column position, so the grid's model must
// hold the columns in the same order. Both callers set the grid's source first. A width of 0 twips
// leaves the column as wide as it is.
void lay_out_columns(data_grid* grid, const std::vector<book_column>& columns)
{
    centred_delegate* centred = nullptr;
    for (int c = 0; c < int(columns.size()); ++c) {
        const book_column& col = columns[size_t(c)];
        if (col.twips > 0)
            grid->setColumnWidth(c, twips(col.twips));
        grid->setColumnHidden(c, col.hidden);
        // This case comes first because a column takes one delegate: shown_delegate does the
        // centring itself, so a column both formatted and centred loses neither.
        if (!col.format.isEmpty() || col.blank_zero) {
            grid->setItemDelegateForColumn(c, new shown_delegate(col, grid));
        } else if (col.centred) {
            // One delegate serves all the columns that are only centred. The grid is its parent
            // because setItemDelegateForColumn() takes no ownership.
            if (!centred)
                centred = new centred_delegate(grid);
            grid->setItemDelegateForColumn(c, centred);
        }
    }
}

} // namespace

std::vector<QVariantList> book_source::page_rows(const routines::record_set& page, const QStringList& fields) const
{
    // The key is the first value of each row. The keys go to rows() in page order, one for each
    // row, repeats included; an empty row gives an invalid key.
    std::vector<QVariant> keys;
    keys.reserve(size_t(page.size()));
    for (const QVariantList& r : page.rows())
        keys.push_back(r.value(0));
    return rows(keys, fields);
}

book_screen::book_screen(const book_decl& decl, login_state& state, QWidget* parent)
    : QWidget(parent), decl_(decl), state_(state)
{
    QVBoxLayout* outer = begin_child_screen(this, decl_.form_name, decl_.caption);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));

    // The filter tab: the panel and its buttons.
    auto* filter_page = new QWidget(tabs_);
    auto* filter_column = new QVBoxLayout(filter_page);
    // A copy, so that binding works on this screen's own filters and the declaration stays as
    // written. The panel is made from the copy after the bind; if the bind throws, it is made from
    // the list as it then stands.
    std::vector<filter_decl> filters = decl_.filters;
    try {
        source_ = decl_.source(store_login(state_));
        source_->bind_filters(filters);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    // A long panel scrolls inside the tab; the buttons stay in sight.
    auto* scroll = new QScrollArea(filter_page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    panel_ = new search_panel(filters, scroll);
    scroll->setWidget(panel_);
    filter_column->addWidget(scroll, 1);
    fill_boxes();
    auto* buttons = new QHBoxLayout;
    auto* m_calc = button(filter_page, QStringLiteral("m_calc"), QStringLiteral("محاسبه"));
    auto* m_undo = button(filter_page, QStringLiteral("m_undo"), QStringLiteral("پاك كن"));
    buttons->addWidget(m_calc);
    buttons->addWidget(m_undo);
    if (!decl_.open.form.isEmpty()) {
        auto* open = button(filter_page, decl_.open.button, decl_.open.caption);
        buttons->addWidget(open);
        connect(open, &QPushButton::clicked, this, [this] { open_current(); });
    }
    for (const book_button& b : decl_.buttons) {
        auto* extra = button(filter_page, b.name, b.caption);
        buttons->addWidget(extra);
        // `b` is held by reference, so decl_.buttons must not change or go away while the button
        // can be clicked.
        connect(extra, &QPushButton::clicked, this, [this, &b] { b.action(*this); });
    }
    buttons->addStretch(1);
    filter_column->addLayout(buttons);
    if (decl_.comment_box) {
        // Hidden and put in no layout; no pointer to it is kept here, so it is reached by its
        // object name.
        auto* comment = new QLineEdit(filter_page);
        comment->setObjectName(QStringLiteral("comment"));
        comment->hide();
    }
    tabs_->addTab(filter_page, decl_.filter_tab);

    // The list tab: the group boxes, the result grid, the lines.
    auto* list_page = new QWidget(tabs_);
    auto* list_column = new QVBoxLayout(list_page);
    if (!decl_.groups.empty()) {
        auto* row = new QHBoxLayout;
        for (size_t n = 0; n < decl_.groups.size(); ++n) {
            auto* box = new QCheckBox(decl_.groups[n].caption, list_page);
            box->setObjectName(decl_.groups[n].box);
            // Groups are numbered from 1 in the declaration and in set_group(), while `n` counts
            // from 0: the first box applies group 1.
            connect(box, &QCheckBox::toggled, this, [this, n](bool on) { apply_group(int(n) + 1, on); });
            groups_.push_back(box);
            row->addWidget(box);
        }
        row->addStretch(1);
        list_column->addLayout(row);
    }
    grid_ = new data_grid(decl_.grid, list_page);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_column->addWidget(grid_, 3);
    if (decl_.total) {
        total_ = new QLabel(QStringLiteral("0"), list_page);
        total_->setObjectName(decl_.total->label);
        list_column->addWidget(total_, 0, Qt::AlignLeft);
    }
    // Pointers into the declaration, kept on in lower_ as `decl`. The grid of decl_.lines comes
    // first when there is one, which is what lets lines_grid_ and lines_model_ be taken from the
    // front below.
    std::vector<const book_lines*> lower;
    if (decl_.lines)
        lower.push_back(&*decl_.lines);
    for (const book_lines& l : decl_.more_lines)
        lower.push_back(&l);
    // Two or more lower grids share a row, the first with twice the stretch of the others; a
    // single one goes straight into the column.
    auto* lower_row = lower.size() > 1 ? new QHBoxLayout : nullptr;
    for (const book_lines* l : lower) {
        lower_grid g;
        g.decl = l;
        g.grid = new data_grid(l->grid, list_page);
        g.grid->set_reports_position(false);
        g.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g.model = new QStandardItemModel(0, int(l->columns.size()), g.grid);
        for (int c = 0; c < int(l->columns.size()); ++c) {
            g.model->setHeaderData(c, Qt::Horizontal, l->columns[size_t(c)].caption);
            // The caption is what the header shows; the column's name goes beside it under
            // UserRole, so that code can tell columns apart without reading captions.
            g.model->setHeaderData(c, Qt::Horizontal, l->columns[size_t(c)].name, Qt::UserRole);
        }
        g.grid->set_source(g.model);
        lay_out_columns(g.grid, l->columns);
        if (lower_row)
            lower_row->addWidget(g.grid, l == lower.front() ? 2 : 1);
        else
            list_column->addWidget(g.grid, 1);
        lower_.push_back(g);
    }
    if (lower_row)
        list_column->addLayout(lower_row, 1);
    if (!lower_.empty() && decl_.lines) {
        lines_grid_ = lower_.front().grid;
        lines_model_ = lower_.front().model;
    }
    tabs_->addTab(list_page, decl_.list_tab);

    outer->addWidget(tabs_);
    tabs_->setCurrentIndex(0);

    connect(m_calc, &QPushButton::clicked, this, [this] { calculate(); });
    connect(m_undo, &QPushButton::clicked, this, [this] { clear(); });
    connect(grid_, &data_grid::position_changed, this, [this] { show_lines(); });

    if (source_) try {
        // The list holds the keys found; a page's shown columns come from
        // the source.
        model_ = new store::query_model(source_->key_query(), this);
        model_->set_keys({});
        model_->set_page_size(decl_.page_size);
        // A listing is read along its order, however far down it is read.
        model_->set_paged_by_key(true);
        model_->set_trimmed(true);
        model_->show_query_columns(false);
        // The model's columns are named by the fields they show: what the
        // print and the export read rows by.
        QStringList captions, fields;
        for (const book_column& c : decl_.columns) {
            captions << c.caption;
            fields << c.source_field();
        }
        model_->set_headers(captions);
        // The lambda holds a bare pointer, so the model must not be asked for rows once source_ is
        // gone. The destructor deletes the grid before that happens.
        const book_source* reader = source_.get();
        model_->set_computed_columns(fields, [reader, fields](const routines::record_set& page) {
            return reader->page_rows(page, fields);
        });
        grid_->set_source(model_);
        lay_out_columns(grid_, decl_.columns);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    // The layout file: read when there is one, else written from the
    // declared layout.
    if (!load_saved_grid_layout(grid_)) {
        const QString path = grid_layout_path(grid_);
        if (!path.isEmpty())
            save_grid_layout(grid_, path);
    }
    if (decl_.opening_group > 0)
        set_group(decl_.opening_group, true);
    if (decl_.calculate_at_opening)
        calculate();
    resize(1100, 560);
}

// Members such as source_ are destroyed before the QWidget base deletes its children. Left to
// that, the tabs would outlive the source, hence the explicit delete here.
book_screen::~book_screen()
{
    stop_total();
    // The boxes read their lists through the source: they go first.
    delete tabs_;
}

QCheckBox* book_screen::group_box(int n) const
{
    return n >= 1 && n <= int(groups_.size()) ? groups_[size_t(n - 1)] : nullptr;
}

int book_screen::column_index(const QString& name) const
{
    // The first column that matches by name or by source field wins, ignoring case. If column 0 is
    // named "a" with field "b" and column 1 is named "b", asking for "b" gives 0.
    for (int c = 0; c < int(decl_.columns.size()); ++c)
        if (decl_.columns[size_t(c)].name.compare(name, Qt::CaseInsensitive) == 0
            || decl_.columns[size_t(c)].source_field().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void book_screen::set_group(int n, bool ticked)
{
    QCheckBox* box = group_box(n);
    if (!box)
        return;
    // setChecked() emits nothing when the state stays the same, so a box already in the wanted
    // state is applied directly. clear() relies on this to show the opening group again after the
    // layout was reloaded.
    if (box->isChecked() != ticked)
        box->setChecked(ticked);   // its toggled signal applies it
    else
        apply_group(n, ticked);
}

// `n` must be from 1 to the number of groups; it is not checked here. Names that match no column
// are skipped.
void book_screen::apply_group(int n, bool ticked)
{
    const book_group& g = decl_.groups[size_t(n - 1)];
    if (!ticked) {
        // Without a `hides` list the group hides the columns it shows; an empty list is a choice
        // of its own and hides nothing.
        for (const QString& name : g.hides.value_or(g.columns))
            if (const int c = column_index(name); c >= 0)
                grid_->setColumnHidden(c, true);
        after_group(g, false);
        return;
    }
    // The boxes it clears first, each hiding its own columns; then its own
    // columns shown.
    for (int other = 1; other <= int(groups_.size()); ++other) {
        QCheckBox* box = groups_[size_t(other - 1)];
        if (other != n && box->isChecked() && (!g.clears || g.clears->contains(box->objectName())))
            box->setChecked(false);
    }
    for (const QString& name : g.columns)
        if (const int c = column_index(name); c >= 0)
            grid_->setColumnHidden(c, false);
    for (const book_group::widened& w : g.when_shown) {
        const int c = column_index(w.column);
        if (c < 0)
            continue;
        if (w.twips > 0)
            grid_->setColumnWidth(c, twips(w.twips));
        if (w.centred)
            grid_->setItemDelegateForColumn(c, new centred_delegate(grid_));
    }
    after_group(g, true);
}

void book_screen::after_group(const book_group& g, bool ticked)
{
    if (g.toggled)
        g.toggled(*this, ticked);
    if (g.focus_grid)
        grid_->setFocus();
}

// False means the search could not be run: no model, a filter refused by check_boxes(), or a
// database error. When decl_.searches declines, the answer is true and the list stays as it was.
bool book_screen::calculate()
{
    if (!model_ || !source_)
        return false;
    if (!panel_->check_boxes())
        return false;
    if (decl_.searches && !decl_.searches(*panel_))
        return true;
    panel_->show_open_bounds();
    busy_guard busy;
    try {
        // The declared conditions come first and the panel's follow; the same list then serves the
        // search, the total and listed_keys().
        std::vector<search_condition> conditions = decl_.fixed;
        for (search_condition& c : panel_->conditions())
            conditions.push_back(std::move(c));
        if (std::optional<store::declared_query> listed = source_->listing(conditions)) {
            model_->set_query(*listed);
            listed_by_.reset();
        } else {
            model_->set_key_stream(source_->stream(conditions));
            // Kept for the key stream alone: after a declared query listed_keys() gives an empty
            // list.
            listed_by_ = conditions;
        }
        // The layout may change which columns are hidden, so it is loaded before go_to_first_row()
        // looks for a visible one.
        if (decl_.calculate_reloads_layout)
            load_saved_grid_layout(grid_);
        if (total_)
            show_total(conditions);
        go_to_first_row();
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // Called here as well as on a move, because with no rows found go_to_first_row() moves nothing
    // and the lower grids would keep the lines of the previous search.
    show_lines();
    return true;
}

namespace {

// A sum as the engine answers it (NULL over no row; a decimal of
// PostgreSQL as text) made a number.
QVariant summed_value(const QVariant& v)
{
    if (v.isNull())
        return qlonglong(0);
    // Must come before toLongLong(), which rounds a double and still reports success: 12.4 would
    // become 12. Text does not have that problem: "12" becomes the whole number 12, while "12.50"
    // fails as a whole number and becomes 12.5.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return v.toDouble();
    bool whole = false;
    const qlonglong w = v.toLongLong(&whole);
    return whole ? QVariant(w) : QVariant(v.toDouble());
}

} // namespace

void book_screen::stop_total()
{
    if (summing_)
        summing_->cancel();
    summing_.reset();
}

// Needs total_, which exists only when decl_.total is set; calculate() checks it. The sum of the
// previous search is stopped first, so that it does not land on the label of this one.
void book_screen::show_total(const std::vector<search_condition>& conditions)
{
    stop_total();
    if (grid_->row_count() == 0) {
        total_->setText(QStringLiteral("0"));
        return;
    }
    const QString format = decl_.total->format;
    std::optional<store::value_statement> statement = source_->total_statement(conditions, decl_.total->field);
    // Without a statement to run in the background, the source works out the total here and the
    // screen waits for it.
    if (!statement) {
        total_->setText(format_value(source_->total(conditions, decl_.total->field), format));
        return;
    }
    // Blank until the sum of the rows found now is known.
    total_->clear();
    // The sum may arrive after the screen is closed; the QPointer is null by then and the answer
    // is dropped. When no sum comes, the label stays blank.
    QPointer<QLabel> label(total_);
    summing_ = store::background_value::start(
        model_->query().conn().params(), std::move(*statement),
        [label, format](const std::optional<QVariant>& sum, const std::optional<db_error>&) {
            if (label && sum)
                label->setText(format_value(summed_value(*sum), format));
        });
}

void book_screen::go_to_first_row()
{
    if (grid_->row_count() == 0)
        return;
    // A hidden column would leave the current cell out of sight, so the first visible one is
    // taken. With all columns hidden the position does not change.
    for (int c = 0; c < grid_->model()->columnCount(); ++c)
        if (!grid_->isColumnHidden(c)) {
            grid_->setCurrentIndex(grid_->model()->index(0, c));
            return;
        }
}

void book_screen::clear()
{
    if (model_)
        model_->set_keys({});
    listed_by_.reset();
    load_saved_grid_layout(grid_);
    if (total_) {
        stop_total();
        total_->setText(QStringLiteral("0"));
    }
    // The panel is emptied before its boxes are filled again, so that the fresh lists are not
    // cleared with the old entries.
    panel_->clear();
    fill_boxes();
    for (const lower_grid& g : lower_)
        if (g.decl->follows_rows)
            g.model->setRowCount(0);
    // With `cleared_groups` declared, the boxes it names are unticked and the others keep their
    // state, and the opening group is not applied again.
    if (decl_.cleared_groups) {
        for (QCheckBox* box : groups_)
            if (decl_.cleared_groups->contains(box->objectName()))
                box->setChecked(false);
    } else if (decl_.opening_group > 0) {
        set_group(decl_.opening_group, true);
    }
}

void book_screen::fill_boxes()
{
    if (!source_)
        return;
    try {
        source_->fill_boxes(*panel_);
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

bool book_screen::open_current()
{
    if (!model_ || grid_->row_count() == 0)
        return false;
    if (!decl_.open.right.isEmpty() && !has_right(decl_.open.right))
        return false;
    // With no current row, current_row() is below 0 and the first row is taken. source_row() turns
    // the grid's row into the model's, which is what value() and key() expect.
    const int row = grid_->source_row(std::max(grid_->current_row(), 0));
    const int c = model_->column_of(decl_.open.key_column);
    // A key column the model does not have gives -1, and the row's own key is used instead.
    const QVariant key = c >= 0 ? model_->value(row, c) : model_->key(row);
    if (!key.isValid() || key.toString().trimmed().isEmpty())
        return false;
    return open_form(decl_.open.form, {{QStringLiteral("key"), key}});
}

data_grid* book_screen::lines_grid(const QString& name) const
{
    for (const lower_grid& g : lower_)
        if (g.grid->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return g.grid;
    return nullptr;
}

std::vector<QVariant> book_screen::listed_keys() const
{
    if (!model_ || !source_ || !listed_by_)
        return {};
    // The model can answer only when it has fetched all its rows; until then rowCount() covers
    // just those read so far. Otherwise the source searches again with the kept conditions, so
    // rows changed since the search can make a difference. A db_error is not caught here.
    if (!model_->canFetchMore()) {
        std::vector<QVariant> keys;
        keys.reserve(size_t(model_->rowCount()));
        for (int r = 0; r < model_->rowCount(); ++r)
            keys.push_back(model_->key(r));
        return keys;
    }
    return source_->find(*listed_by_);
}

QStandardItemModel* book_screen::lines_model(const QString& name) const
{
    for (const lower_grid& g : lower_)
        if (g.grid->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return g.model;
    return nullptr;
}

void book_screen::show_lines()
{
    if (lower_.empty() || !model_ || !source_)
        return;
    // Emptied before the checks below, so that with no current row, no valid key or a failed read
    // the lines of the former row do not stay.
    for (const lower_grid& g : lower_)
        if (g.decl->follows_rows)
            g.model->setRowCount(0);
    if (grid_->row_count() == 0 || grid_->current_row() < 0)
        return;
    const QVariant key = model_->key(grid_->source_row(grid_->current_row()));
    if (!key.isValid())
        return;
    for (const lower_grid& g : lower_) {
        if (!g.decl->follows_rows)
            continue;
        QStringList fields;
        for (const book_column& c : g.decl->columns)
            fields << c.source_field();
        // Caught for each grid on its own: a failed read is reported and the remaining grids are
        // still filled.
        try {
            const std::vector<QVariantList> lines = source_->lines_of(g.decl->grid, key, fields);
            g.model->setRowCount(int(lines.size()));
            // Bounded by both the row and the declared fields, so a row with fewer or more values
            // than asked for is not read or written past its columns.
            for (int r = 0; r < int(lines.size()); ++r)
                for (int c = 0; c < int(lines[size_t(r)].size()) && c < int(fields.size()); ++c)
                    g.model->setData(g.model->index(r, c), lines[size_t(r)][c].toString().trimmed());
        } catch (const db_error& e) {
            report_db_error(e);
        }
    }
}

// The declaration is passed by reference, not copied, so it must live as long as the screen can be
// opened.
void register_book(const book_decl& decl)
{
    add_child_screen<book_screen>(decl.form_name, std::cref(decl));
}

void register_book(const book_decl& decl, const QString& print, book_print_maker show)
{
    register_book(decl);
    // Registered for a const screen: the print reads the screen's list and does not change it.
    print_form_registry::instance().add_for<const book_screen>(print, std::move(show));
}

} // namespace kavon::kit
