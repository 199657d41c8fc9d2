/*
 * Builds a report screen from its declaration and keeps its grids in step: filters on top, a main
 * grid read page by page, and details filled from the row they follow. calculate() freezes the
 * filter values, sets the query, selects the first row and fills the details; the totals are
 * summed afterwards, on the event loop or when first asked for. A report without a main query runs
 * its sheets instead. filling_ is the shared guard: while it is raised, position changes made by
 * the code start no further fill. The vectors built beside the declaration's lists are read by the
 * same index, so their orders must stay alike.
 */
#include "kit/report/report_screen.h"
#include "database/empty_date.h"
#include "kit/fields/field_order.h"
#include "kit/report/report_memory_rows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/query_model.h"
#include "database/year_store.h"
#include "kit/child_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/report/report_print.h"
#include "kit/report/report_totals_beside.h"
#include "services/reports/print_registry.h"
#include "kit/session.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/grid_layout.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::kit {

namespace {

const QStringList situation_entries = {QStringLiteral("در حال اجرا"), QStringLiteral("پايان يافته"),
                                       QStringLiteral("معوق شده")};

// Moves of a grid's position made while `flag` holds fill nothing; the
// flag falls back at end() or when the scope is left.
class quiet_moves {
public:
    // Remembers the value it found, so a scope opened while the flag was already raised leaves it
    // raised.
    explicit quiet_moves(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~quiet_moves() { end(); }
    // May run twice, once by hand and once from the destructor; both times it puts back the same
    // value.
    void end() { flag_ = before_; }

private:
    bool& flag_;
    bool before_;
};

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    QPushButton* b = named_button(parent, name, caption);
    b->setAutoDefault(false);
    return b;
}

} // namespace

namespace {

// The computed columns read a page at a time: the look-ups' and those
// filled under the run.
QStringList page_read_names(const report_decl& decl)
{
    QStringList out;
    for (const report_lookup& l : decl.lookups)
        out << l.names;
    for (const report_run_fill& f : decl.run_fills)
        out << f.names;
    return out;
}

QStringList computed_names(const report_decl& decl)
{
    // The look-ups and run fills come first, then the figures, then the derived columns; the model
    // is given its computed columns under these names in this order.
    QStringList out = page_read_names(decl);
    for (const report_figure& f : decl.figures)
        out << f.name;
    for (const report_derived& d : decl.derived)
        out << d.name;
    return out;
}

// The rows of `rows` listed by their keys (its first column), read a batch
// at a time as the grid asks for them: a list of a million documents keeps
// its keys and the last pages shown, wherever the grid is scrolled.
store::key_stream keys_of(const store::declared_query& rows)
{
    // The query is copied and narrowed to its first column, which must therefore be the key. The
    // functions below capture that copy by value, so the stream does not depend on the caller's
    // query staying alive.
    store::declared_query keys = rows;
    keys.select({rows.columns().value(0)});
    store::key_stream s;
    s.read = [keys](qint64 offset, qint64 count) {
        store::declared_query batch = keys;
        // A negative count is passed on as -1, and a count above the largest int is cut to it,
        // since limit() is given ints.
        batch.limit(count < 0 ? -1 : int(std::min<qint64>(count, std::numeric_limits<int>::max())), int(offset));
        const routines::record_set read = batch.rows();
        return made_of(read.rows(), [](const QVariantList& r) { return r.value(0); });
    };
    s.count = [keys] { return keys.count(); };
    s.counted.sql = keys.count_sql(s.counted.params);
    return s;
}


// The values of a detail grid's row by the names its columns are declared by.
QVariantMap named_values(const report_memory_rows& rows, int row)
{
    // The names come from the header's Qt::UserRole, where the model keeps the declared names. If
    // two columns share a name, the later one's value stays.
    QVariantMap out;
    for (int c = 0; c < rows.columnCount(); ++c)
        out.insert(rows.headerData(c, Qt::Horizontal, Qt::UserRole).toString(), rows.index(row, c).data(Qt::EditRole));
    return out;
}

} // namespace

report_screen::report_screen(const report_decl& decl, login_state& state, QWidget* parent)
    : QWidget(parent), decl_(decl), state_(state)
{
    build();
    open();
}

report_screen::report_screen(const report_decl& decl, login_state& state, opened_later, QWidget* parent)
    : QWidget(parent), decl_(decl), state_(state)
{
    // Only the widgets are built; the dates and the first run wait until open() is called.
    build();
}

void report_screen::build()
{
    QVBoxLayout* column = begin_child_screen(this, decl_.form_name, decl_.caption);
    // A report without a filter row ends here with its sheets alone: no panel, main grid or
    // details are made, so code reached from such a screen has to test panel_ and grid_ before
    // using them.
    if (!decl_.filter_row) {
        years_ = std::make_unique<report_years>(QStringList(), report_years::opener());
        build_sheets(column);
        return;
    }

    // The filters and the buttons.
    std::vector<filter_decl> filters;
    // request() and open_period() reach these boxes again by the same names.
    filters.push_back(date_range_filter(QStringLiteral("mdate1"), QStringLiteral("mdate2"), QStringLiteral("SSCommand1"),
                                        decl_.date_label, QStringLiteral("date")));
    if (decl_.situations) {
        filter_decl s;
        s.what = filter_decl::kind::choice;
        s.box = QStringLiteral("msituation");
        s.caption = QStringLiteral("وضعيت");
        s.column = QStringLiteral("situation");
        s.choices = situation_entries;
        filters.push_back(s);
    }
    for (const filter_decl& f : decl_.filters)
        filters.push_back(f);
    auto* top = new QHBoxLayout;
    panel_ = new search_panel(filters, this);
    top->addWidget(panel_, 1);
    auto* buttons = new QVBoxLayout;
    auto* m_calc = button(this, QStringLiteral("m_calc"), QStringLiteral("محاسبه"));
    auto* m_sanad = button(this, QStringLiteral("m_sanad"), QStringLiteral("سند قرارداد"));
    buttons->addWidget(m_calc);
    buttons->addWidget(m_sanad);
    connect(m_calc, &QPushButton::clicked, this, [this] { calculate(); });
    connect(m_sanad, &QPushButton::clicked, this, [this] { open_row_form(); });
    if (decl_.party_button) {
        auto* mperson = button(this, QStringLiteral("mperson"), decl_.party_caption);
        buttons->addWidget(mperson);
        connect(mperson, &QPushButton::clicked, this, [this] { open_party(); });
    }
    buttons->addStretch(1);
    top->addLayout(buttons);

    // The fiscal years.
    QStringList years;
    // A failed read is reported and leaves the list empty; the screen is still built, with no row
    // in the year grid.
    if (decl_.read_years) {
        try {
            years = decl_.year_list ? decl_.year_list(state_)
                                    : year_store::years(server_entry::parse(state_.server_name));
        } catch (const db_error& e) {
            report_db_error(e);
        }
        year_grid_ = new data_grid(decl_.year_grid, this);
        year_grid_->set_reports_position(false);
        year_grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        year_rows_ = new QStandardItemModel(int(years.size()), 1, year_grid_);
        year_rows_->setHeaderData(0, Qt::Horizontal, QStringLiteral("سال مالي"));
        for (int r = 0; r < years.size(); ++r)
            year_rows_->setData(year_rows_->index(r, 0), years.at(r));
        year_grid_->set_source(year_rows_);
        year_grid_->setMaximumWidth(twips(1400));
        top->addWidget(year_grid_);
    }
    if (!decl_.letter_column.isEmpty()) {
        letter_grid_ = new data_grid(decl_.letter_grid, this);
        letter_grid_->set_reports_position(false);
        letter_grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        const QStringList& letters = report_letters();
        auto* list = new QStandardItemModel(int(letters.size()), 1, letter_grid_);
        list->setHeaderData(0, Qt::Horizontal, QStringLiteral("حرف اول"));
        for (int r = 0; r < letters.size(); ++r)
            list->setData(list->index(r, 0), letters.at(r));
        letter_grid_->set_source(list);
        letter_grid_->setMaximumWidth(twips(1000));
        // The first letter is chosen before the signal is connected, so building the screen lists
        // nothing.
        letter_grid_->setCurrentIndex(list->index(0, 0));
        // calculate() moves this grid back to its first row with filling_ raised; without the test
        // that move would list the rows a second time.
        connect(letter_grid_, &data_grid::position_changed, this, [this, list](int, int) {
            if (filling_)
                return;
            const int r = letter_grid_->current_row();
            // The view may be sorted or filtered, so the row is translated to the list's own
            // before its letter is read.
            if (r >= 0)
                choose_letter(list->index(letter_grid_->source_row(r), 0).data().toString());
        });
        top->addWidget(letter_grid_);
    }
    column->addLayout(top);
    connection& current = *state_.shared_connection;
    // Made only now because it takes the years read above; the main run and the details go through
    // this object.
    years_ = std::make_unique<report_years>(report_years::beside(current, years));

    // The main grid and the details.
    QVBoxLayout* main_place = column;
    if (!decl_.main_tab.isEmpty()) {
        tabs_ = new QTabWidget(this);
        tabs_->setObjectName(QStringLiteral("SSTab1"));
        auto* page = new QWidget(tabs_);
        main_place = new QVBoxLayout(page);
        main_place->setContentsMargins(0, 0, 0, 0);
        tabs_->addTab(page, decl_.main_tab);
        detail_tab_offset_ = 1;
    }
    // Without a main query the grid is never filled: it answers to no name,
    // so that a sheet of the main grid's name is the one the screen's
    // readers (the print and export buttons, their conditions) find.
    grid_ = new data_grid(decl_.rows ? decl_.main_grid : QString(), this);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    main_place->addWidget(grid_, 3);
    // Without a main query the filters stand over the sheets alone.
    if (!decl_.rows)
        grid_->hide();
    shown_ = new report_shown_rows(decl_.columns, decl_.red_when_negative, this);
    if (!decl_.totals.empty()) {
        auto* sums = new QHBoxLayout;
        for (const report_total& t : decl_.totals) {
            sums->addWidget(new QLabel(t.caption, this));
            auto* label = new QLabel(this);
            label->setObjectName(t.box);
            label->setMinimumWidth(twips(1500));
            label->setFrameShape(QFrame::StyledPanel);
            // Kept in the order of decl_.totals, since settle_totals() pairs label and declaration
            // by index.
            total_labels_.push_back(label);
            sums->addWidget(label);
        }
        sums->addStretch(1);
        main_place->addLayout(sums);
    }
    if (!decl_.details.empty()) {
        if (!tabs_) {
            tabs_ = new QTabWidget(this);
            tabs_->setObjectName(QStringLiteral("SSTab1"));
        }
        for (const report_detail& d : decl_.details) {
            detail_view v;
            v.grid = new data_grid(d.grid, tabs_);
            v.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
            v.rows = show_report_rows(v.grid, d.columns, decl_.red_when_negative, v.shown);
            // A detail under the caption of the one before it shares its tab.
            const size_t at = details_.size();
            // Only the detail just before is compared, so details meant to share a tab must be
            // declared next to each other.
            if (at > 0 && decl_.details[at - 1].tab == d.tab) {
                QWidget* page = tabs_->widget(tabs_->count() - 1);
                auto* side = qobject_cast<QSplitter*>(page);
                // The second detail of a tab turns its page into a splitter; a third finds the
                // splitter and is simply added. The page replaced is the last tab and the splitter
                // is added last too, so the tab number stored for the earlier detail stays right.
                if (!side) {
                    side = new QSplitter(Qt::Horizontal, tabs_);
                    tabs_->removeTab(tabs_->count() - 1);
                    side->addWidget(page);
                    page->show();   // the tab it left hid it
                    tabs_->addTab(side, d.tab);
                }
                side->addWidget(v.grid);
                // A detail that shares a tab gets no total label: the label is made only in the
                // branch for a tab of its own.
                v.tab = tabs_->count() - 1;
            } else if (d.total) {
                // The grid with its total under it.
                auto* page = new QWidget(tabs_);
                auto* place = new QVBoxLayout(page);
                place->setContentsMargins(0, 0, 0, 0);
                place->addWidget(v.grid, 1);
                auto* sums = new QHBoxLayout;
                sums->addWidget(new QLabel(d.total->caption, page));
                v.sum = new QLabel(d.total->none, page);
                v.sum->setObjectName(d.total->box);
                v.sum->setMinimumWidth(twips(1500));
                v.sum->setFrameShape(QFrame::StyledPanel);
                sums->addWidget(v.sum);
                sums->addStretch(1);
                place->addLayout(sums);
                v.tab = tabs_->addTab(page, d.tab);
            } else {
                v.tab = tabs_->addTab(v.grid, d.tab);
            }
            // Copied so that the connected functions own the name they use long after this loop.
            const QString name = d.grid;
            // Moves made while a detail is being filled are ignored here, because fill_following()
            // goes on to the dependent details itself.
            connect(v.grid, &data_grid::position_changed, this, [this, name](int, int) {
                if (!filling_)
                    fill_following(name);
            });
            connect(v.grid, &QAbstractItemView::clicked, this, [this, name, grid = v.grid] {
                // A click on the only row fills what follows it as a change of row would.
                if (grid->row_count() == 1)
                    fill_following(name);
            });
            // One view is added for each declared detail, so details_[d] and decl_.details[d]
            // describe the same grid; the fills rely on it.
            details_.push_back(v);
        }
        // Connected after the main and detail tabs are in, since adding the first tab to a tab
        // widget already changes its current tab.
        connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) { tab_entered(tab); });
    }
    if (tabs_)
        column->addWidget(tabs_, decl_.main_tab.isEmpty() ? decl_.details_share : 5);
    build_sheets(column);
}

void report_screen::open()
{
    // The period is put in the boxes before the run, because calculate() takes its dates from
    // them.
    if (decl_.filter_row)
        open_period();
    if (decl_.run_at_opening)
        calculate();
}

void report_screen::open_period()
{
    connection& current = *state_.shared_connection;
    // Both ends start as the empty date, which is what the boxes show when the read below fails.
    report_period period{empty_date_text, empty_date_text};
    try {
        const store::login who = store_login(state_);
        std::optional<date_span> span;
        if (decl_.span)
            span = decl_.span(current, who.company);
        // A rule in the declaration wins; without one, a report with no setup table uses 0, and
        // otherwise the rule is read for the login from that table.
        period = default_period(span, decl_.period_rule          ? *decl_.period_rule
                                      : decl_.setup_table.isEmpty() ? 0
                                                                    : period_rule(who, decl_.setup_table));
    } catch (const db_error& e) {
        report_db_error(e);
    }
    panel_->set_dates(period.from, period.to);
}


report_screen::~report_screen() = default;

// Compares the name exactly, letter case included, while named_grid() ignores case.
data_grid* report_screen::detail_grid(const QString& name) const
{
    for (const detail_view& v : details_)
        if (v.grid->objectName() == name)
            return v.grid;
    return nullptr;
}

data_grid* report_screen::named_grid(const QString& name) const
{
    // A screen of sheets: its sheet before the unused main grid.
    if (!decl_.rows)
        for (const auto& [sheet, v] : sheets_)
            if (name.compare(sheet, Qt::CaseInsensitive) == 0)
                return v.grid;
    if (grid_ && name.compare(grid_->objectName(), Qt::CaseInsensitive) == 0)
        return grid_;
    for (const auto& [sheet, v] : sheets_)
        if (name.compare(sheet, Qt::CaseInsensitive) == 0)
            return v.grid;
    for (const detail_view& v : details_)
        if (name.compare(v.grid->objectName(), Qt::CaseInsensitive) == 0)
            return v.grid;
    return nullptr;
}

report_request report_screen::request() const
{
    report_request r;
    // Without a panel the request stays as constructed, with no dates and no conditions.
    if (!panel_)
        return r;
    if (auto* from = panel_->box_as<persian_date_edit>(QStringLiteral("mdate1")))
        r.from = from->date_text();
    if (auto* to = panel_->box_as<persian_date_edit>(QStringLiteral("mdate2")))
        r.to = to->date_text();
    if (decl_.situations)
        r.situation = panel_->choice_text(QStringLiteral("msituation"));
    r.extra = panel_->conditions();
    return r;
}

void report_screen::settle_totals()
{
    // Nothing is done unless a run has left its sums owing, so the timer and the readers may both
    // call this and only the first call sums.
    if (!totals_pending_ || !run_query_)
        return;
    // Lowered before the work, so that a call arriving during the sum returns at once. After a
    // database error it stays down, and the sums are not tried again until the next run.
    totals_pending_ = false;
    // calculate() has already told of the years lost in listing. Comparing the lists before and
    // after shows the notice only when the summing itself changed them.
    const QStringList failed_before = years_->failed();
    try {
        if (!sum_totals(*run_query_, store_login(state_))) {
            totals_pending_ = true;   // stopped: summed again when next asked for
            return;
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    const bool listed = model_ && model_->rowCount() > 0;
    // The declared text for no total appears only when nothing is listed and that text is not
    // empty; otherwise the amount is shown, zero included.
    for (size_t t = 0; t < total_labels_.size(); ++t)
        total_labels_[t]->setText(listed || decl_.totals[t].none.isEmpty()
                                      ? report_text(report_shows::amount, total_values_.value(decl_.totals[t].box))
                                      : decl_.totals[t].none);
    if (years_->failed() != failed_before) {
        partial_ = true;
        show_notice(QStringLiteral("اطلاعات اين سالها خوانده نشد و در گزارش نيامده است: ")
                    + years_->failed().join(QStringLiteral("، ")));
    }
}

const QVariantMap& report_screen::total_values()
{
    settle_totals();
    return total_values_;
}

QString report_screen::total_text(const QString& box)
{
    settle_totals();
    for (QLabel* l : total_labels_)
        if (l->objectName() == box)
            return l->text();
    for (const detail_view& v : details_)
        if (v.sum && v.sum->objectName() == box)
            return v.sum->text();
    return {};
}

bool report_screen::calculate()
{
    if (!decl_.rows)
        return run_sheets();
    if (!panel_->check_boxes())
        return false;
    busy_guard busy;
    years_->start_run();
    kept_.clear();
    // The filters are fixed here for the whole run. Details filled later use this copy, so editing
    // a box without a new run does not mix two periods, except for a detail declared with
    // boxes_now.
    run_request_ = request();
    // The new run lists all letters, so the letter grid returns to its first row, quietly.
    if (letter_grid_ && letter_grid_->row_count() > 0) {
        filling_ = true;
        letter_grid_->setCurrentIndex(letter_grid_->model()->index(0, 0));
        filling_ = false;
    }
    // The rows listed afresh move the main grid's position more than once;
    // the details are filled once, after.
    const bool listed = list_quietly([this] {
        const store::login who = store_login(state_);
        const store::declared_query query = decl_.rows(who, run_request_);
        // Kept without a letter's condition, so that choose_letter() can start from the whole run
        // each time.
        run_query_ = query;
        // The model, its proxy and the connections are made on the first run only; connecting
        // again on later runs would make each move fill the details more than once.
        if (!model_) {
            // Made over no row: each setting reads its page again, and
            // the run's rows are read once below.
            store::declared_query none = query;
            none.in_list(query.columns().value(0), {});
            model_ = new store::query_model(none, this);
            model_->set_page_size(decl_.page_size);
            model_->set_trimmed(true);
            const short company = who.company;
            model_->set_computed_columns(computed_names(decl_), [this, company](const routines::record_set& page) {
                return computed_rows(page, company);
            });
            shown_->setSourceModel(model_);
            grid_->set_source(shown_);
            lay_out_report_columns(grid_, decl_.columns);
            connect(grid_, &data_grid::position_changed, this, [this](int row, int) { main_row_changed(row); });
            connect(grid_, &QAbstractItemView::clicked, this, [this] {
                // A click on the only row fills the details as a change of row would.
                if (grid_->row_count() == 1)
                    fill_details();
            });
        }
        if (decl_.listed_by_key)
            model_->set_query(query, keys_of(query));
        else
            model_->set_query(query);
        // Reached only when the query was set without an error; until then totals() gives nothing.
        ran_ = true;
        // The totals follow the first page: summed as soon as it is shown,
        // or when they are first asked for.
        total_values_.clear();
        for (QLabel* label : total_labels_)
            label->clear();
        totals_pending_ = !decl_.totals.empty();
        // A delay of zero lets the current work return to the event loop first, so the page can be
        // painted before the sums begin. The screen is the timer's context, so the call is dropped
        // if the screen is gone by then.
        if (totals_pending_)
            QTimer::singleShot(0, this, [this] { settle_totals(); });
        // Assigned, not merely raised, so each run starts from its own result; the detail fills
        // and the totals can only raise it afterwards.
        partial_ = years_->partial();
    });
    if (!listed)
        return false;
    // Tested after list_quietly() has filled the details as well, so one notice covers the years
    // missing from the list and from the first details.
    if (partial_)
        show_notice(QStringLiteral("اطلاعات اين سالها خوانده نشد و در گزارش نيامده است: ")
                    + years_->failed().join(QStringLiteral("، ")));
    return true;
}

QVariantMap report_screen::totals()
{
    if (!model_ || !ran_)
        return {};
    // Only amounts and absolute amounts are summed; quantities and decimals are left out.
    QStringList summed;
    for (const report_column& c : decl_.columns)
        if (c.shows == report_shows::amount || c.shows == report_shows::absolute_amount)
            summed << c.name;
    try {
        const store::login who = store_login(state_);
        // The sums are taken over the model's present query, so a chosen letter narrows them,
        // unlike the totals under the grid. When no result comes back the map is empty, as it is
        // before a run or after a database error.
        const std::optional<QVariantMap> out = report_totals_beside(
            this, windowTitle(), model_->query(), listed_rows(model_), who.company, decl_.figures, decl_.derived, summed, *years_);
        if (years_->partial())
            partial_ = true;
        return out.value_or(QVariantMap());
    } catch (const db_error& e) {
        report_db_error(e);
        return {};
    }
}

// details_row_ holds the row the details were last filled for, or -1 when nothing was listed.
void report_screen::main_row_changed(int row)
{
    // The grid also reports its count arriving: the same row is not read again.
    if (!filling_ && row != details_row_)
        fill_details();
}

bool report_screen::choose_letter(const QString& letter)
{
    if (!run_query_ || !model_ || decl_.letter_column.isEmpty())
        return false;
    busy_guard busy;
    return list_quietly([this, &letter] {
        // Each choice starts from the run's own query, so a second letter replaces the first
        // instead of adding to it. The first entry of the list adds no condition and shows all
        // rows.
        store::declared_query query = *run_query_;
        if (letter != report_letters().first())
            query.equal(decl_.letter_column, letter);
        model_->set_query(query, keys_of(query));
    });
}

bool report_screen::list_quietly(const std::function<void()>& list)
{
    // Held while the rows change and the first one is selected. If the listing throws, the
    // destructor puts the flag back and the details are left as they were.
    quiet_moves quiet(filling_);
    try {
        list();
        if (grid_->row_count() > 0)
            grid_->setCurrentIndex(shown_->index(0, 0));
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // Put back before the one deliberate fill, since fill_detail() raises and lowers the same flag
    // itself.
    quiet.end();
    fill_details();
    return true;
}

QVariantMap report_screen::current_row_of(const QString& grid) const
{
    if (!decl_.rows)
        if (const auto sheet = sheets_.find(grid); sheet != sheets_.end()) {
            const sheet_view& v = sheet->second;
            if (v.grid->row_count() == 0)
                return {};
            // A grid with rows but no current one answers for its first row: -1 becomes 0. The
            // view row is then translated to the source, and a negative result means no row.
            const int row = v.grid->source_row(std::max(v.grid->current_row(), 0));
            if (row < 0)
                return {};
            // A sheet holds its rows in one of three ways, paged, kept or in memory. Each is read
            // into the same map of values by column name, so callers need not know which it is.
            if (v.paged) {
                QVariantMap out;
                const QVariantList values = v.paged->row_values(row);
                for (int c = 0; c < v.paged->columns().size(); ++c)
                    out.insert(v.paged->columns().at(c), values.value(c));
                return out;
            }
            if (v.kept) {
                QVariantMap out;
                for (int c = 0; c < v.kept->columnCount(); ++c)
                    out.insert(v.kept->headerData(c, Qt::Horizontal, Qt::UserRole).toString(),
                               v.kept->index(row, c).data(Qt::EditRole));
                return out;
            }
            return named_values(*v.rows, row);
        }
    // An empty name stands for the main grid, as it does in follows() and fill_following().
    if (grid.isEmpty() || (grid_ && grid.compare(grid_->objectName(), Qt::CaseInsensitive) == 0))
        return current_row();
    for (const detail_view& v : details_) {
        if (grid.compare(v.grid->objectName(), Qt::CaseInsensitive) != 0)
            continue;
        if (v.grid->row_count() == 0)
            return {};
        const int row = v.grid->source_row(std::max(v.grid->current_row(), 0));
        return row < 0 ? QVariantMap() : named_values(*v.rows, row);
    }
    return {};
}

bool report_screen::follows(const report_detail& d, const QString& grid) const
{
    // The main grid may be meant by an empty name or by its own; both sides are tested this way,
    // so a detail that declares nothing to follow still follows the main grid.
    const auto main = [this](const QString& n) {
        return n.isEmpty() || (grid_ && n.compare(grid_->objectName(), Qt::CaseInsensitive) == 0);
    };
    if (main(grid))
        return main(d.follows);
    return d.follows.compare(grid, Qt::CaseInsensitive) == 0;
}

// Fills a grid's dependents, then theirs in turn. If A follows the main grid and B follows A, a
// move in the main grid fills A for the new row, selects A's first row and fills B for that one.
// An empty row is passed down too and empties them. The declared chain must not lead back to
// itself, or this would never end.
void report_screen::fill_following(const QString& grid)
{
    const QVariantMap row = current_row_of(grid);
    for (size_t d = 0; d < details_.size(); ++d) {
        const report_detail& decl = decl_.details[d];
        // A detail read on entering its tab is skipped together with what hangs on it;
        // tab_entered() fills both.
        if (decl.on_entering_tab || !follows(decl, grid))
            continue;
        fill_detail(d, row);
        // What follows this grid, for its first row.
        fill_following(decl.grid);
    }
}

void report_screen::fill_detail(size_t d, const QVariantMap& row)
{
    const report_detail& decl = decl_.details[d];
    report_memory_rows* rows = details_[d].rows;
    // Raised because resetting the rows and selecting the first one both move the grid's position,
    // which would otherwise fill the dependents from inside this fill.
    filling_ = true;
    // The rows replaced at once when read: the grid is reset once a fill,
    // not emptied first; without a row, or when the read fails, it is
    // emptied.
    std::vector<QVariantList> found;
    if (!row.isEmpty() && (decl.rows || decl.run_rows)) {
        busy_guard busy;
        try {
            const store::login who = store_login(state_);
            // run_rows is preferred when both are declared. It also receives a request: the boxes
            // as they stand now with boxes_now, else the one fixed at the run.
            found = decl.run_rows ? decl.run_rows(*state_.shared_connection, *years_, who.company, row,
                                                  decl.boxes_now ? request() : run_request_)
                                  : decl.rows(*state_.shared_connection, *years_, who.company, row);
        } catch (const db_error& e) {
            // The grid is emptied before the error is reported, so rows of the previous choice do
            // not stay beside the message.
            found.clear();
            rows->set_rows({});
            report_db_error(e);
        }
        if (years_->partial())
            partial_ = true;
    }
    rows->set_rows(std::move(found));
    // The first row is made current so that fill_following() can go on from it.
    if (rows->rowCount() > 0)
        details_[d].grid->setCurrentIndex(details_[d].grid->model()->index(0, 0));
    if (QLabel* sum = details_[d].sum) {
        // The total is declared by column name, while column_total() takes a position, here the
        // position among the declared columns.
        const auto c = std::find_if(decl.columns.begin(), decl.columns.end(),
                                    [&](const report_column& k) { return k.name == decl.total->column; });
        try {
            const qint64 total = column_total(*rows, int(c - decl.columns.begin()));
            // A total of zero, as with no rows, shows the declared text instead of an amount.
            sum->setText(total != 0 ? report_text(report_shows::amount, total) : decl.total->none);
        } catch (const db_error& e) {
            sum->setText(decl.total->none);
            report_db_error(e);
        }
    }
    filling_ = false;
}

void report_screen::tab_entered(int tab)
{
    // With nothing listed there is no row to fill from, and before the first run there is no
    // model.
    if (!model_ || grid_->row_count() == 0)
        return;
    for (size_t d = 0; d < details_.size(); ++d)
        if (decl_.details[d].on_entering_tab && details_[d].tab == tab) {
            // These details are always read for the main grid's current row, and again at each
            // entry, so they catch up with rows chosen while another tab was open.
            fill_detail(d, current_row());
            fill_following(decl_.details[d].grid);
        }
}

QVariantMap report_screen::current_row() const
{
    QVariantMap out;
    if (!model_ || grid_->row_count() == 0)
        return out;
    const int view_row = std::max(grid_->current_row(), 0);
    const int row = grid_->source_row(view_row);
    if (row < 0)
        return out;
    const QVariantList values = model_->row_values(row);
    const QStringList& names = model_->columns();
    // Stops at the shorter of the two lists, so a short row leaves its last names out of the map.
    for (int c = 0; c < names.size() && c < values.size(); ++c)
        out.insert(names.at(c), values.at(c));
    return out;
}

void report_screen::fill_details()
{
    // Noted before the fill, so that a later report of the same position is recognised in
    // main_row_changed(). The empty name below starts from the main grid.
    details_row_ = model_ && grid_->row_count() > 0 ? grid_->current_row() : -1;
    fill_following(QString());
}

bool report_screen::open_row_form()
{
    if (decl_.row_form.isEmpty())
        return false;
    // The row may come from another grid than the main one; an empty row_form_grid means the main
    // grid.
    const QVariantMap row = current_row_of(decl_.row_form_grid);
    if (row.isEmpty() || !has_right(decl_.row_form_right))
        return false;
    // The form opens on a key alone, so a row whose key is absent or blank opens nothing.
    const QVariant key = row.value(decl_.row_form_key);
    if (!key.isValid() || key.toString().trimmed().isEmpty())
        return false;
    return open_form(decl_.row_form, {{QStringLiteral("key"), key}});
}

bool report_screen::open_party()
{
    const QVariantMap row = current_row();
    if (row.isEmpty())
        return false;
    if (!decl_.party_screen_of)
        return false;
    // The row's no_person value decides both the form to open and the right it needs; without a
    // result nothing opens. The party itself is passed as the key, taken from person and trimmed.
    const auto screen = decl_.party_screen_of(row.value(QStringLiteral("no_person")));
    if (!screen || !has_right(screen->right))
        return false;
    return open_form(screen->form, {{QStringLiteral("key"), row.value(QStringLiteral("person")).toString().trimmed()}});
}

void register_report_prints(const std::vector<report_print>& prints)
{
    // The registered functions refer to these prints without copying them, so the vector must
    // live, unmoved, as long as the registry may call them.
    for (const report_print& p : prints) {
        print_form_registry::instance().add_for<const report_screen>(
            p.form, [&p](const report_screen& screen, const report_context& context) {
                return show_report_print(screen, context, p);
            });
        // A print with columns of its own is laid out without its screen.
        if (!p.columns.empty())
            print_form_registry::instance().add_declared(p.form, [&p] { return report_print_def(p, p.columns); });
    }
}

void register_report(const report_decl& decl)
{
    // Prints are registered twice over: here for an open screen, with its live rows, and next from
    // the declaration alone, with no screen needed.
    register_report_prints(decl.prints);
    declare_report_prints(decl);
    // Passed by reference wrapper so that the declaration is not copied into the registration; it
    // must outlive every screen opened from it.
    add_child_screen<report_screen>(decl.form_name, std::cref(decl));
}

} // namespace kavon::kit
