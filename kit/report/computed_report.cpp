/*
 * Runs a report screen from a declaration and prints its grids. The screen lays out input boxes,
 * lists and grids, then fills the lists; from there each trigger goes through run(), which gathers
 * the inputs, calls the trigger's compute and puts the resulting rows or paged query into the
 * views kept in views_. The filling_ flag is raised while a view is refilled, so that the change
 * of current row does not start another computation. Printing takes the rows as the grid shows
 * them together with the inputs they were computed from. Registration keeps pointers into the
 * declarations, which must therefore outlive it.
 */
#include "kit/report/computed_report.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "access/user_rights.h"
#include "database/db_error.h"
#include "kit/child_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/grid_proxy.h"
#include "kit/opener.h"
#include "kit/report/report_memory_rows.h"
#include "kit/report/report_print.h"
#include "kit/report/report_totals_bar.h"
#include "kit/session.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/print_registry.h"
#include "services/reports/report_layout.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_windows.h"
#include "services/ui/busy.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::kit {

namespace {

void colour(QLabel* label, const QColor& c)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
}

} // namespace

computed_report_screen::computed_report_screen(const computed_report_decl& decl, login_state& state, QWidget* parent)
    : QWidget(parent), decl_(decl), state_(state)
{
    // The order matters: open() fills the views that build() creates, and centring needs the size
    // set in between.
    build();
    resize(twips(decl_.width), twips(decl_.height));
    // At the top of the main window's area, centred across it.
    open_centred(this);
    open();
}

void computed_report_screen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Once shown and enlarged by the zoom.
    if (!fitted_) {
        // Raised before the timer is queued, so a later show event does not fit again and undo a
        // size the user has chosen. The zero delay lets the showing finish first.
        fitted_ = true;
        QTimer::singleShot(0, this, [this] { fit_to_columns(); });
    }
}

void computed_report_screen::fit_to_columns()
{
    // A widget given a least width, laid out from it up before the grids
    // are measured.
    const auto at_least = [this](QWidget* w, int width) {
        // The least width is only ever raised, so a larger one set elsewhere stays.
        w->setMinimumWidth(std::max(w->minimumWidth(), width));
        // Layouts are activated from the widget's parent outwards, ending with the screen itself,
        // so each outer layout sees the new width of what it holds.
        for (QWidget* up = w->parentWidget(); up; up = up == this ? nullptr : up->parentWidget())
            if (QLayout* l = up->layout())
                l->activate();
    };
    for (const computed_list& l : decl_.lists) {
        data_grid* list = named_grid(l.grid);
        if (!list)
            continue;
        // Room for the vertical scroll bar is added, or the bar would take it from the columns and
        // force sideways scrolling.
        at_least(list, list->columns_width() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list));
    }
    // The lists' tabs with every caption in view.
    if (tabs_ && !decl_.lists.empty())
        at_least(tabs_, tabs_->tabBar()->sizeHint().width() + 2 * tabs_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    for (auto& [name, v] : views_)
        if (v.totals)
            v.totals->fit();
    // Centred again as it now stands.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The posted layout requests are delivered just before, so the place is worked out from the
    // final size.
    keep_centred_in_area(this);
}

// A page number outside the tabs means the fallback: with three pages, 0 to 2 name a tab, while -1
// and 3 give the fallback, as does a screen without tabs.
QWidget* computed_report_screen::place_of(int page, QWidget* fallback)
{
    if (page < 0 || !tabs_ || page >= tabs_->count())
        return fallback;
    return tabs_->widget(page);
}

void computed_report_screen::build()
{
    QVBoxLayout* column = begin_child_screen(this, decl_.form_name, decl_.caption);
    auto* top = new QHBoxLayout;
    if (!decl_.inputs.empty()) {
        panel_ = new search_panel(decl_.inputs, this);
        top->addWidget(panel_, 1);
    } else {
        top->addStretch(1);
    }
    const bool calculates = std::any_of(decl_.triggers.begin(), decl_.triggers.end(), [](const computed_trigger& t) {
        return t.when == computed_trigger::kind::calculate;
    });
    if (calculates) {
        QPushButton* b = named_button(this, QStringLiteral("m_calc"), QStringLiteral("محاسبه"));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this] { calculate(); });
        top->addWidget(b, 0, Qt::AlignTop);
    }
    if (!decl_.card_form.isEmpty()) {
        QPushButton* b = named_button(this, QStringLiteral("m_sanad"), decl_.card_caption);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this] { open_card(); });
        top->addWidget(b, 0, Qt::AlignTop);
    }
    column->addLayout(top);

    auto* body = new QHBoxLayout;
    if (!decl_.pages.isEmpty()) {
        tabs_ = new QTabWidget(this);
        tabs_->setObjectName(QStringLiteral("SSTab1"));
        for (const QString& caption : decl_.pages) {
            auto* page = new QWidget(tabs_);
            auto* place = new QVBoxLayout(page);
            place->setContentsMargins(0, 0, 0, 0);
            tabs_->addTab(page, caption);
        }
    }
    QWidget* beside = new QWidget(this);
    auto* beside_place = new QVBoxLayout(beside);
    beside_place->setContentsMargins(0, 0, 0, 0);
    // The cast relies on each place having a QVBoxLayout, which holds for the tab pages and both
    // containers made in this method; a new kind of place must have one too.
    const auto add_to = [](QWidget* place, QWidget* w, int stretch) {
        static_cast<QVBoxLayout*>(place->layout())->addWidget(w, stretch);
    };

    for (const computed_list& l : decl_.lists) {
        grid_view v;
        v.grid = new data_grid(l.grid, this);
        v.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        v.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The call also sets v.shown, the model the grid reads through; v.rows is the in-memory
        // source that show_rows() fills.
        v.rows = show_report_rows(v.grid, l.columns, {}, v.shown);
        // A pointer into the declaration, not a copy, so the column list must stay where it is
        // while the screen lives.
        v.columns = &l.columns;
        add_to(place_of(l.page, beside), v.grid, 1);
        views_[l.grid] = v;
    }
    QWidget* grids = new QWidget(this);
    auto* grids_place = new QVBoxLayout(grids);
    grids_place->setContentsMargins(0, 0, 0, 0);
    for (const computed_grid& g : decl_.grids) {
        grid_view v;
        v.grid = new data_grid(g.grid, this);
        v.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        v.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v.rows = show_report_rows(v.grid, g.columns, g.red_when_negative, v.shown);
        v.columns = &g.columns;
        QWidget* place = place_of(g.page, grids);
        add_to(place, v.grid, 1);
        if (!g.totals.empty()) {
            v.totals = new report_totals_bar(v.grid, place);
            // Each declared total gets its label here; with totals_blank_at_first the label is
            // emptied until a computation writes it.
            for (const computed_total& t : g.totals)
                if (QLabel* label = v.totals->add(t.box, t.column); g.totals_blank_at_first)
                    label->clear();
            add_to(place, v.totals, 0);
        }
        // The view is stored as a copy, so this comes after the totals bar is set; a change made
        // to v later would not reach views_.
        views_[g.grid] = v;
    }
    // Right to left: the lists (or the tabs) at the right, the grids
    // beside them. With grids beside them the lists keep the width they
    // need and the grids take the rest.
    const bool grids_beside = grids_place->count() > 0;
    // A container that received nothing is deleted, because it is already a child of the screen
    // and would lie on it outside the layout.
    if (beside_place->count() > 0)
        body->addWidget(beside, grids_beside ? 0 : 1);
    else
        delete beside;
    if (tabs_)
        body->addWidget(tabs_, grids_beside ? 0 : 2);
    // The stretch of 3 against 0 for the lists and tabs gives the spare width to the grids.
    if (grids_beside)
        body->addWidget(grids, 3);
    else
        delete grids;
    column->addLayout(body, 1);

    for (const computed_trigger& t : decl_.triggers) {
        if (t.when == computed_trigger::kind::list_row) {
            // A trigger that follows a grid the screen does not have is left unconnected.
            data_grid* list = named_grid(t.follows);
            if (!list)
                continue;
            // The trigger is captured by reference, so the declared triggers must not move once
            // connected. A row of -1, meaning no current row, is ignored.
            connect(list, &data_grid::position_changed, this, [this, &t](int row, int) {
                if (!filling_ && row >= 0)
                    run(t);
            });
            // A click on the only row computes as a change of row would.
            connect(list, &QAbstractItemView::clicked, this, [this, &t, list] {
                if (list->row_count() == 1)
                    run(t);
            });
        }
    }
    // Connected after the pages are added, since QTabWidget reports a change of tab when its first
    // page goes in and that would run a trigger during the build.
    if (tabs_)
        connect(tabs_, &QTabWidget::currentChanged, this, [this](int page) { tab_entered(page); });
}

void computed_report_screen::open()
{
    const store::login who = store_login(state_);
    if (decl_.opening && panel_) {
        // A database fault here leaves the boxes without their proposed values, but the lists
        // below are still read.
        try {
            // The proposed dates are the program's, not typed.
            for (const auto& [box, text] : decl_.opening(who))
                if (auto* date = qobject_cast<persian_date_edit*>(panel_->box(box)))
                    date->show_given_date(text);
                else
                    set_input(box, text);
        } catch (const db_error& e) {
            report_db_error(e);
        }
    }
    // Filling a list makes its first row current; the flag keeps each of those from computing, and
    // the one wanted computation is started explicitly at the end.
    filling_ = true;
    for (const computed_list& l : decl_.lists) {
        grid_view& v = views_[l.grid];
        // Caught list by list, so one failing query does not leave the others empty.
        try {
            show_rows(v, l.rows ? l.rows(who) : std::vector<QVariantList>{});
        } catch (const db_error& e) {
            report_db_error(e);
        }
    }
    filling_ = false;
    if (!decl_.first_list_row_at_opening || decl_.lists.empty())
        return;
    // The list showing first: on the first page, or beside the grids.
    const computed_list& first = decl_.lists.front();
    for (const computed_trigger& t : decl_.triggers)
        if (t.when == computed_trigger::kind::list_row && t.follows == first.grid && named_grid(first.grid)->row_count() > 0) {
            // Only the first trigger following that list is run at opening, even if several do.
            run(t);
            break;
        }
}

data_grid* computed_report_screen::named_grid(const QString& name) const
{
    const grid_view* v = view_of(name);
    return v ? v->grid : nullptr;
}

// Names are compared without regard to case, so a trigger or print may spell a grid differently
// from its declaration. Null when no view matches.
const computed_report_screen::grid_view* computed_report_screen::view_of(const QString& name) const
{
    for (const auto& [key, v] : views_)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

report_totals_bar* computed_report_screen::totals_bar(const QString& grid) const
{
    const grid_view* v = view_of(grid);
    return v ? v->totals : nullptr;
}

// All totals bars are searched and the first match wins, so a box name must be unique across the
// grids to be found reliably.
QLabel* computed_report_screen::total_label(const QString& box) const
{
    for (const auto& [key, v] : views_)
        if (v.totals)
            if (QLabel* l = v.totals->label(box))
                return l;
    return nullptr;
}

QString computed_report_screen::total_text(const QString& box) const
{
    const QLabel* l = total_label(box);
    return l ? l->text() : QString();
}

report_inputs computed_report_screen::inputs() const
{
    report_inputs out;
    // A report without input boxes computes from an empty set, to which run() still adds its own
    // values.
    if (!panel_)
        return out;
    for (const filter_decl& f : panel_->filters()) {
        // A range has two boxes, each entered under its own name; a filter with a single box
        // leaves to_box empty and it is skipped.
        for (const QString& name : {f.box, f.to_box}) {
            if (name.isEmpty())
                continue;
            QWidget* w = panel_->box(name);
            if (auto* date = qobject_cast<persian_date_edit*>(w))
                out.insert(name, date->date_text());
            else if (auto* combo = qobject_cast<QComboBox*>(w))
                out.insert(name, combo->currentText().trimmed());
            else if (auto* line = qobject_cast<QLineEdit*>(w))
                out.insert(name, line->text().trimmed());
        }
        // A party filter adds a second entry beside its text: a box named buyer also yields
        // buyer_code.
        if (f.what == filter_decl::kind::party)
            out.insert(f.box + QStringLiteral("_code"), panel_->party_code(f.box));
    }
    return out;
}

void computed_report_screen::set_input(const QString& box, const QString& text)
{
    // Without a panel the pointer is null, every cast then gives null and nothing is set.
    QWidget* w = panel_ ? panel_->box(box) : nullptr;
    if (auto* date = qobject_cast<persian_date_edit*>(w))
        date->set_date_text(text);
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setText(text);
}

// The inputs of the grid's last computation, which may differ from what the boxes show now; empty
// before the first one.
report_inputs computed_report_screen::used_inputs(const QString& grid) const
{
    const grid_view* v = view_of(grid);
    return v ? v->used : report_inputs();
}

// Runs the first calculate trigger only, and returns its result; false when none is declared.
bool computed_report_screen::calculate()
{
    for (const computed_trigger& t : decl_.triggers)
        if (t.when == computed_trigger::kind::calculate)
            return run(t);
    return false;
}

void computed_report_screen::tab_entered(int page)
{
    // Unlike calculate(), this runs each trigger declared for the page, in declared order.
    for (const computed_trigger& t : decl_.triggers)
        if (t.when == computed_trigger::kind::tab_entered && t.page == page)
            run(t);
}

// Returns false when the boxes fail their check, when the followed list has no row, or when
// compute throws; after a throw the grids keep their earlier rows. True means compute finished,
// even if a paged grid then failed to read.
bool computed_report_screen::run(const computed_trigger& t)
{
    if (panel_ && !panel_->check_boxes())
        return false;
    report_inputs in = inputs();
    in.insert(QStringLiteral("current_fiscal_year"), state_.current_fiscal_year);
    if (!t.follows.isEmpty()) {
        const QVariantMap row = current_row_of(t.follows);
        if (row.isEmpty()) {
            // With nothing to follow, the dependent grids are emptied so they do not go on showing
            // the details of a row that is gone.
            for (const QString& g : t.fills)
                if (const grid_view* v = view_of(g))
                    show_rows(const_cast<grid_view&>(*v), {});
            return false;
        }
        // Entered after the boxes, so a list column with the same name as an input box replaces
        // the box's value.
        for (auto r = row.begin(); r != row.end(); ++r)
            in.insert(r.key(), r.value());
        // The label of the followed list goes along, so a compute shared by several lists can tell
        // which one started it.
        for (const computed_list& l : decl_.lists)
            if (l.grid.compare(t.follows, Qt::CaseInsensitive) == 0)
                in.insert(QStringLiteral("list_label"), l.label);
    }
    computed_rows got;
    {
        busy_guard busy;
        try {
            got = t.compute(store_login(state_), in);
        } catch (const db_error& e) {
            report_db_error(e);
            return false;
        }
    }
    QStringList filled;
    for (auto& [grid, rows] : got.rows) {
        auto found = views_.find(grid);
        // Rows for a grid this screen lacks are dropped, and that name is not counted as filled.
        if (found == views_.end())
            continue;
        show_rows(found->second, std::move(rows));
        filled << grid;
    }
    for (auto& [grid, pages] : got.pages) {
        auto found = views_.find(grid);
        if (found == views_.end() || !pages.query)
            continue;
        // A paged grid reads the database only as it is shown, outside the try around compute, so
        // its faults need catching here. The grid is then emptied but still counts as filled,
        // which sets its totals to 0.
        try {
            show_pages(found->second, std::move(pages));
        } catch (const db_error& e) {
            report_db_error(e);
            show_rows(found->second, {});
        }
        filled << grid;
    }
    for (const QString& grid : filled) {
        grid_view& v = views_[grid];
        // Only grids filled by this run take the new inputs; the others keep those their rows were
        // computed from.
        v.used = in;
        const bool empty = v.shown->rowCount() == 0;
        for (const computed_grid& g : decl_.grids) {
            if (g.grid != grid)
                continue;
            for (const computed_total& total : g.totals) {
                QLabel* label = v.totals->label(total.box);
                const qint64 value = got.totals.value(total.box).toLongLong();
                // An empty grid shows 0 in each total, whatever compute returned for it.
                if (empty) {
                    label->setText(QStringLiteral("0"));
                    continue;
                }
                label->setText(report_text(report_shows::amount, value));
                // With sign_colours a total of -500 turns red and one of 500 blue.
                if (total.sign_colours && value != 0)
                    colour(label, value < 0 ? QColor(Qt::red) : QColor(Qt::blue));
            }
            // The new texts may be wider or narrower than the old, so the bar is fitted again.
            if (v.totals)
                v.totals->fit();
        }
    }
    return true;
}

void computed_report_screen::show_rows(grid_view& v, std::vector<QVariantList> rows)
{
    // The earlier value is put back at the end instead of false: open() calls this with the flag
    // already raised and needs it to stay so for the next list.
    const bool was = filling_;
    filling_ = true;
    // Holding the old paged model here keeps it alive until the grid reads from v.rows again;
    // releasing it sooner would leave the grid's source dangling.
    std::shared_ptr<store::query_model> before = std::move(v.paged);
    if (v.shown->sourceModel() != v.rows)
        v.shown->setSourceModel(v.rows);
    // The grid lets go of the pages before they go.
    before.reset();
    v.rows->set_rows(std::move(rows));
    // Done while filling_ is still raised, so choosing the first row does not run the triggers
    // that follow this grid.
    select_first(v);
    filling_ = was;
}

void computed_report_screen::show_pages(grid_view& v, computed_pages pages)
{
    // The model is set up over the query narrowed to no row (each setting
    // reads its first page again), then reads the first page once.
    store::declared_query none = *pages.query;
    // An empty list of allowed values on the first column is what narrows the query to no row.
    none.in_list(pages.query->columns().value(0), {});
    auto model = std::make_shared<store::query_model>(none);
    model->set_trimmed(true);
    model->set_paged_by_key(true);
    if (!pages.computed.isEmpty())
        model->set_computed_columns(pages.computed, std::move(pages.fill));
    // The real query comes last, once the settings are in place, and before the flag or the view
    // is touched: if it throws, both are as they were.
    model->set_query(*pages.query);
    const bool was = filling_;
    filling_ = true;
    std::shared_ptr<store::query_model> before = std::move(v.paged);
    // The view owns the model, while the grid's source is a bare pointer to it, so v.paged must
    // hold it as long as it is shown.
    v.paged = std::move(model);
    v.shown->setSourceModel(v.paged.get());
    before.reset();
    // The in-memory rows are no longer shown, so they are let go.
    v.rows->set_rows({});
    select_first(v);
    filling_ = was;
}

void computed_report_screen::select_first(grid_view& v)
{
    // An empty grid gets no current row.
    if (v.shown->rowCount() > 0)
        v.grid->setCurrentIndex(v.grid->model()->index(0, 0));
}

// source_row counts in v.shown, not in the sorted or filtered grid, so callers translate with the
// grid's source_row() first.
QVariantMap computed_report_screen::values_of(const grid_view& v, int source_row) const
{
    QVariantMap out;
    for (const report_column& c : *v.columns)
        out.insert(c.name, v.shown->named(source_row, c.name));
    return out;
}

QVariantMap computed_report_screen::current_row_of(const QString& grid) const
{
    const grid_view* v = view_of(grid);
    if (!v || v->grid->row_count() == 0)
        return {};
    // With no current row, max(-1, 0) = 0 takes the first row, so an empty map means the grid has
    // no usable row at all.
    const int row = v->grid->source_row(std::max(v->grid->current_row(), 0));
    return row < 0 ? QVariantMap() : values_of(*v, row);
}

std::vector<QVariantMap> computed_report_screen::shown_rows(const QString& grid) const
{
    std::vector<QVariantMap> out;
    const grid_view* v = view_of(grid);
    if (!v)
        return out;
    // Every row, also those of pages not read yet.
    v->grid->proxy()->fetch_all();
    // r counts rows as the grid shows them, so the result follows its sort and filter.
    for (int r = 0; r < v->grid->row_count(); ++r)
        out.push_back(values_of(*v, v->grid->source_row(r)));
    return out;
}

// Opens the card of the current row in card_grid. Nothing opens, and the result is false, without
// a row, without the right, or when the key is blank after trimming.
bool computed_report_screen::open_card()
{
    const QVariantMap row = current_row_of(decl_.card_grid);
    if (row.isEmpty() || !has_right(decl_.card_right))
        return false;
    const QString key = row.value(decl_.card_key).toString().trimmed();
    if (key.isEmpty())
        return false;
    return open_form(decl_.card_form, {{QStringLiteral("key"), key}});
}

print_form_def computed_print_def(const computed_print& print, const std::vector<report_column>& grid_columns)
{
    report_print p;
    p.grid = print.grid;
    p.form = print.form;
    p.title_key = print.title_key;
    p.title = print.title;
    p.columns = print.columns;
    for (const computed_echo& e : print.echoes)
        p.echoes.push_back({e.field, e.label, {}, e.input});
    print_form_def def = report_print_def(p, grid_columns);
    // The standard layout function is copied into the new one before def.layout is replaced, so
    // the new function does not call itself; each call adjusts a freshly made layout.
    if (print.adjust)
        def.layout = [standard = def.layout, adjust = print.adjust] {
            report_layout layout = standard();
            adjust(layout);
            return layout;
        };
    return def;
}

// Returns null, with no window opened, when the grid is missing or has no rows.
QWidget* show_computed_print(const computed_report_screen& screen, const report_context& context,
                             const computed_print& print)
{
    data_grid* grid = screen.named_grid(print.grid);
    if (!grid || !grid->model() || grid->row_count() == 0)
        return nullptr;
    // Only the declared grids are searched, so a print that names one of the lists finds no
    // columns and is not shown.
    const std::vector<report_column>* columns = nullptr;
    for (const computed_grid& g : screen.declaration().grids)
        if (g.grid.compare(print.grid, Qt::CaseInsensitive) == 0)
            columns = &g.columns;
    if (!columns)
        return nullptr;
    auto form = std::make_unique<print_form>(computed_print_def(print, *columns), context);
    // The inputs of the last computation, not the present boxes, so the printed heading agrees
    // with the printed rows even after a box is edited.
    const report_inputs used = screen.used_inputs(print.grid);
    for (const computed_echo& e : print.echoes) {
        const QString text = used.value(e.input).toString().trimmed();
        // An input left empty prints the echo's `blank` text where one is declared.
        form->set_text(e.field, text.isEmpty() && !e.blank.isEmpty() ? e.blank : text);
    }
    // Every row in the grid's sort and filter, the pages not read yet too.
    grid->proxy()->fetch_all();
    form->bind_rows(std::make_shared<report_rows>(report_rows::snapshot(*grid->model(), Qt::EditRole)));
    auto* preview = new report_preview(std::move(form));
    show_form(preview);
    return preview;
}

namespace {

// A static inside the function is made on first use, so reports can be registered from other
// static initialisers in whatever order these run.
std::vector<const computed_report_decl*>& computed_reports_registered()
{
    static std::vector<const computed_report_decl*> decls;
    return decls;
}

} // namespace

const std::vector<const computed_report_decl*>& registered_computed_reports()
{
    return computed_reports_registered();
}

void register_computed_report(const computed_report_decl& decl)
{
    std::vector<const computed_report_decl*>& decls = computed_reports_registered();
    // Declarations are told apart by address, so registering the same one again does not list it
    // twice.
    if (std::find(decls.begin(), decls.end(), &decl) == decls.end())
        decls.push_back(&decl);
    for (const computed_print& p : decl.prints) {
        // The print is captured by reference and used long after this call returns, so decl.prints
        // must not be changed once registered.
        print_form_registry::instance().add_for<const computed_report_screen>(
            p.form, [&p](const computed_report_screen& screen, const report_context& context) {
                return show_computed_print(screen, context, p);
            });
        // Laid out without its screen, over its grid's declared columns.
        for (const computed_grid& g : decl.grids)
            if (g.grid.compare(p.grid, Qt::CaseInsensitive) == 0) {
                print_form_registry::instance().add_declared(
                    p.form, [&p, columns = &g.columns] { return computed_print_def(p, *columns); });
                // The first grid that matches supplies the columns; going on could declare the
                // same form again.
                break;
            }
    }
    // Passed by reference, so screens opened later are built from the registered declaration
    // itself.
    add_child_screen<computed_report_screen>(decl.form_name, std::cref(decl));
}

} // namespace kavon::kit
