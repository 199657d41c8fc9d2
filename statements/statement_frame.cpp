/*
 * Turns a declared list of tabs into a working report screen that computes one tab at a time.
 * make_frame fills the frame that the base class is constructed from, so it belongs before any
 * screen is built on the declaration. A computation runs from compute into fill, which picks the
 * source by the tab's kind, hands the rows to the tab's grid and writes the totals. What was asked
 * and for whom is kept per tab in results_, and the print works from that. A person's rows also go
 * to merged_, the list behind the merged tab. register_statement makes the screen and its print
 * forms known to the program.
 */
#include "statements/statement_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "access/user_rights.h"
#include "database/db_error.h"
#include "database/store/query_model.h"
#include "kit/child_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/person_card.h"
#include "kit/search/search_panel.h"
#include "kit/session.h"
#include "services/data/persian_date_edit.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/print_registry.h"
#include "services/ui/busy.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "statements/statement_merged.h"
#include "statements/statement_prints.h"

namespace kavon::statements {

namespace {

const QString amount_format = QStringLiteral("###,###");

QString figure_text(kit::report_shows shows, const QVariant& value)
{
    return kit::report_text(shows, value);
}

// The box layout under `top` that holds `w`.
QBoxLayout* layout_holding(QLayout* top, QWidget* w)
{
    if (!top)
        return nullptr;
    // indexOf sees direct items alone, so a widget in a nested layout is reached by the recursion
    // below. A holder that is not a box layout, such as a grid layout, comes back as null from the
    // cast.
    if (top->indexOf(w) >= 0)
        return qobject_cast<QBoxLayout*>(top);
    // Widget and spacer items have no layout() and are passed over, so the search stays in nested
    // layouts and does not enter the layouts of child widgets.
    for (int i = 0; i < top->count(); ++i)
        if (QLayout* inner = top->itemAt(i)->layout())
            if (QBoxLayout* found = layout_holding(inner, w))
                return found;
    return nullptr;
}

} // namespace

// The subject fields and the tabs must be complete before this call, because they are copied into
// the frame here. Pages and sheets are appended, not replaced, so a second call on the same
// declaration would double them.
void make_frame(statement_decl& decl)
{
    kit::report_decl& f = decl.frame;
    f.form_name = decl.form_name;
    f.caption = decl.caption;
    f.situations = false;
    f.read_years = false;
    f.party_button = false;
    f.run_at_opening = false;
    f.period_rule = 1;
    // A company without a ledger span gives no span at all, not a pair of empty dates.
    f.span = [](connection& current, short company) -> std::optional<kit::date_span> {
        const std::optional<ledger_span> s = ledger_date_span(current, company);
        if (!s)
            return std::nullopt;
        return kit::date_span{s->first, s->last};
    };
    // The list is replaced by exactly one filter, which is what makes front() valid on the next
    // statement.
    f.filters = {kit::shared_list_filter(decl.subject_box, decl.subject_label, decl.subject_column, decl.list)};
    // The code beside the name, under the list's own headings.
    f.filters.front().party_headings = lookup_lists::headings(decl.list);
    for (size_t t = 0; t < decl.tabs.size(); ++t) {
        const statement_tab& tab = decl.tabs[t];
        // Page and sheet are appended in the same turn, so one index serves for the page, the
        // sheet's page number, decl.tabs and results_. Skipping a tab here would shift all the
        // later ones.
        f.pages.push_back({tab.caption, {}});
        kit::report_sheet s{tab.grid, int(t), {}, tab.columns};
        s.shade_even = tab.shade_even;
        s.reports_position = tab.reports_position;
        f.sheets.push_back(s);
    }
}

// The declaration is held by reference and must outlive the screen. results_ gets one entry per
// tab and is not resized later. open() comes last, when the extra controls exist and the merged
// grid already has its model.
statement_screen::statement_screen(const statement_decl& decl, login_state& state, QWidget* parent)
    : kit::report_screen(decl.frame, state, opened_later{}, parent), decl_(decl), state_(state),
      results_(decl.tabs.size()), merged_(std::make_unique<merged_lines>())
{
    // The frame's document button has no document here.
    if (auto* b = findChild<QPushButton*>(QStringLiteral("m_sanad")))
        b->hide();
    add_tab_controls();
    // The merged tab lists the other tabs' rows as they stand.
    for (const statement_tab& tab : decl_.tabs)
        if (tab.kind == tab_kind::merged)
            set_sheet_model(tab.grid, merged_.get());
    open();
}

// merged_ is a member and is destroyed before the base class deletes the child grids, so a grid
// still pointing at it would outlive its model.
statement_screen::~statement_screen()
{
    // The merged tab's grid lets go of the list before it goes.
    for (const statement_tab& tab : decl_.tabs)
        if (tab.kind == tab_kind::merged)
            set_sheet_model(tab.grid, nullptr);
}

// Builds one row of controls under each grid from the tab's kind and totals. The object names
// matter: fill finds the combos and edits by name and the check boxes through boxes_, so a name
// changed here must be changed there too.
void statement_screen::add_tab_controls()
{
    for (size_t t = 0; t < decl_.tabs.size(); ++t) {
        const statement_tab& tab = decl_.tabs[t];
        // A page laid out in another way gets no row. Its totals then have no label, which
        // set_totals allows for.
        auto* place = qobject_cast<QVBoxLayout*>(page(int(t))->layout());
        if (!place)
            continue;
        // The row has no owner until addLayout takes it, so a row that stayed empty is deleted by
        // hand at the end of the turn.
        auto* row = new QHBoxLayout;
        bool used = false;
        const auto check = [&](const QString& name, const QString& caption, bool ticked) {
            auto* box = new QCheckBox(caption, page(int(t)));
            box->setObjectName(name);
            box->setChecked(ticked);
            boxes_[name] = box;
            row->addWidget(box);
            used = true;
            return box;
        };
        if (tab.kind == tab_kind::ledger) {
            code_button_ = new QPushButton(QStringLiteral("كد حساب"), page(int(t)));
            code_button_->setObjectName(QStringLiteral("SSCommand2"));
            // With auto-default on, Enter in a dialog could press this button.
            code_button_->setAutoDefault(false);
            connect(code_button_, &QPushButton::clicked, this, [this] { switch_codes(); });
            row->addWidget(code_button_);
            used = true;
        }
        if ((tab.kind == tab_kind::stock_in || tab.kind == tab_kind::stock_out) && decl_.who != side::person) {
            // The same three boxes exist on both stock tabs, so the outgoing tab's names carry a
            // 1: in_out and in_out1, part and part1.
            const QString n = tab.kind == tab_kind::stock_in ? QString() : QStringLiteral("1");
            const QString grid = tab.grid;
            // Box name first, grid field second. They differ in the last pair, where the box
            // code_person drives the column person_code.
            const std::pair<QString, QString> columns[] = {{QStringLiteral("in_out"), QStringLiteral("in_out")},
                                                           {QStringLiteral("part"), QStringLiteral("part")},
                                                           {QStringLiteral("code_person"), QStringLiteral("person_code")}};
            const QString captions[] = {QStringLiteral("ماهيت"), QStringLiteral("كد كالا"), QStringLiteral("كد شخص")};
            // In twips; 0 leaves the column's width as it is when the box shows it.
            const int widths[] = {0, 1500, 700};
            for (int i = 0; i < 3; ++i) {
                // Only the first box starts ticked. The tick is set before the handler is
                // connected, so building the row hides or shows nothing and the columns start as
                // the sheet has them.
                QCheckBox* box = check(columns[i].first + n, captions[i], i == 0);
                const QString column = columns[i].second;
                const int width = widths[i];
                // The handler outlives this loop, so it takes copies, and it looks the grid and
                // column up at each toggle. A field the grid does not have is ignored.
                connect(box, &QCheckBox::toggled, this, [this, grid, column, width](bool on) {
                    kit::data_grid* g = sheet_grid(grid);
                    const int c = g ? g->column_of_field(column) : -1;
                    if (c < 0)
                        return;
                    g->setColumnHidden(c, !on);
                    if (on && width > 0)
                        g->setColumnWidth(c, twips(width));
                });
            }
        }
        if (tab.kind == tab_kind::proforma)
            check(QStringLiteral("mpish_ok"), QStringLiteral("فقط پيش فاكتورهاي فاكتور شده"), false);
        if (tab.kind == tab_kind::calls || tab.kind == tab_kind::meetings) {
            auto* combo = new QComboBox(page(int(t)));
            combo->setObjectName(tab.kind == tab_kind::calls ? QStringLiteral("msituation") : QStringLiteral("msituation1"));
            // fill goes by the chosen index and not by the text, so reordering these entries would
            // change what is filtered.
            combo->addItems(tab.kind == tab_kind::calls
                                ? QStringList{QStringLiteral("فقط تماسهاي تلفني به شرکت"), QStringLiteral("فقط تماسهاي تلفني از شرکت"), QString()}
                                : QStringList{QStringLiteral("مراجعات حضوري"), QStringLiteral("قرارهاي ملاقات"), QString()});
            // Nothing chosen at opening: both kinds.
            combo->setCurrentIndex(2);
            row->addWidget(combo);
            used = true;
        }
        if (tab.kind == tab_kind::bought || tab.kind == tab_kind::sold) {
            // Here the suffix is the other way round from the stock tabs: the bought tab has the 1
            // and the sold tab has none. fill rebuilds these names by the same rule.
            const QString n = tab.kind == tab_kind::bought ? QStringLiteral("1") : QString();
            const auto list = [&](const QString& name, const QString& caption, int base) {
                row->addWidget(new QLabel(caption, page(int(t))));
                auto* combo = new QComboBox(page(int(t)));
                combo->setObjectName(name + n);
                combo->setEditable(true);
                // Room for a class or group name also while the base list
                // is empty.
                combo->setMinimumWidth(twips(1500));
                // The first item added becomes the current one, so the filter starts with an empty
                // name.
                combo->addItem(QString());
                // A failed read is reported and the combo keeps what it has. Building goes on, so
                // the screen still opens, and a name can be typed because the combo is editable.
                try {
                    for (const QString& e : base_list_entries(kit::session_connection(state_), kit::store_login(state_).company, base))
                        combo->addItem(e);
                } catch (const db_error& e) {
                    report_db_error(e);
                }
                row->addWidget(combo);
            };
            list(QStringLiteral("mtabag"), QStringLiteral("طبقه"), 15);
            list(QStringLiteral("mgroup"), QStringLiteral("گروه"), 16);
            row->addWidget(new QLabel(QStringLiteral("كد كالا"), page(int(t))));
            // % is the SQL wildcard for any text, so at opening the part code narrows nothing.
            auto* pattern = new QLineEdit(QStringLiteral("%"), page(int(t)));
            pattern->setObjectName(QStringLiteral("mnum_part") + n);
            row->addWidget(pattern);
            check(QStringLiteral("mby_pass") + n, QStringLiteral(" با مرجوعي"), false);
            check(QStringLiteral("mby_pass_only") + n, QStringLiteral("فقط مرجوعي"), false);
            used = true;
        }
        // Labels are kept by box name across all tabs. Two tabs using the same name would leave
        // the earlier label without updates.
        for (const tab_total& total : tab.totals) {
            // The asset tab's totals open empty, every other "0".
            auto* label = new QLabel(tab.kind == tab_kind::assets ? QString() : QStringLiteral("0"), page(int(t)));
            label->setObjectName(total.box);
            label->setMinimumWidth(twips(1500));
            label->setFrameShape(QFrame::StyledPanel);
            label->setAlignment(Qt::AlignCenter);
            total_labels_[total.box] = label;
            row->addWidget(label);
            used = true;
        }
        if (used) {
            row->addStretch(1);
            place->addLayout(row);
        } else {
            delete row;
        }
    }
    if (decl_.who == side::person) {
        auto* card = new QPushButton(QStringLiteral("شخص"), this);
        card->setObjectName(QStringLiteral("SSCommand6"));
        card->setToolTip(QStringLiteral("نمايش اطلاعات شخص"));
        card->setAutoDefault(false);
        connect(card, &QPushButton::clicked, this, [this] { open_card(); });
        // Beside "محاسبه", in the column of the frame's buttons.
        if (auto* calc = findChild<QPushButton*>(QStringLiteral("m_calc")))
            if (QBoxLayout* stack = layout_holding(calc->parentWidget()->layout(), calc))
                stack->insertWidget(stack->indexOf(calc) + 1, card);
    }
}

// Without a tab widget there is a single page, number 0. An empty tab widget gives -1, which
// compute refuses.
int statement_screen::tab_in_front() const { return tabs() ? tabs()->currentIndex() : 0; }

// The text as shown, used for the empty check and as the name on prints. Queries go by the code
// that inputs() reads instead.
QString statement_screen::subject_text() const
{
    auto* combo = panel()->box_as<QComboBox>(decl_.subject_box);
    return combo ? combo->currentText() : QString();
}

statement_inputs statement_screen::inputs() const
{
    statement_inputs in;
    in.who = decl_.who;
    in.code = panel()->party_code(decl_.subject_box).trimmed();
    const kit::report_request r = request();
    in.from = r.from;
    in.to = r.to;
    in.company = kit::store_login(state_).company;
    return in;
}

bool statement_screen::run_sheets() { return compute(); }

// compute asks for the front tab itself, so bringing the tab forward is what selects it.
bool statement_screen::compute_tab(int tab)
{
    if (tabs())
        tabs()->setCurrentIndex(tab);
    return compute();
}

// The refusals come before any query, so a refused computation leaves the tab's rows, totals and
// result as they were.
bool statement_screen::compute()
{
    const int tab = tab_in_front();
    if (tab < 0 || tab >= int(decl_.tabs.size()))
        return false;
    if (subject_text().trimmed().isEmpty()) {
        msg_box(decl_.no_subject, this);
        if (QWidget* box = panel()->box(decl_.subject_box))
            box->setFocus();
        return false;
    }
    if (!panel()->check_boxes())
        return false;
    // The merged tab lists what the other tabs computed.
    if (decl_.tabs[size_t(tab)].kind == tab_kind::merged)
        return false;
    busy_guard busy;
    // Taken once, so the queries, the merged list and the stored result all speak of the same code
    // and dates.
    const statement_inputs in = inputs();
    try {
        if (!fill(tab, in))
            return false;
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // Written only after fill has succeeded. After a database error the tab keeps the inputs and
    // name of its earlier computation.
    tab_result& r = results_[size_t(tab)];
    r.computed = true;
    r.used = in;
    r.subject_name = subject_text();
    // The merged list heads its print with the person and dates of its
    // lines, which the last computation gave.
    for (size_t m = 0; m < decl_.tabs.size(); ++m)
        if (decl_.tabs[m].kind == tab_kind::merged) {
            // Only the heading data is copied; computed stays false for the merged tab, which has
            // no computation of its own.
            results_[m].used = in;
            results_[m].subject_name = r.subject_name;
        }
    return true;
}

// The texts come keyed by figure and are stored keyed by box, so two boxes may show one figure.
// With debit given as "1,200", the box whose figure is debit shows 1,200, and a box whose figure
// is missing shows 0. An empty map therefore sets all the tab's labels to 0.
void statement_screen::set_totals(int tab, const std::map<QString, QString>& texts)
{
    tab_result& r = results_[size_t(tab)];
    r.totals.clear();
    for (const tab_total& t : decl_.tabs[size_t(tab)].totals) {
        const auto it = texts.find(t.figure);
        const QString text = it == texts.end() ? QStringLiteral("0") : it->second;
        r.totals[t.box] = text;
        // The text is already in the result, so a total without a label is still there for the
        // print.
        if (QLabel* l = total_labels_.count(t.box) ? total_labels_.at(t.box) : nullptr)
            l->setText(text);
    }
}

// An unknown box gives an empty string, just like an asset label before its first computation.
QString statement_screen::total_label(const QString& box) const
{
    const auto it = total_labels_.find(box);
    return it == total_labels_.end() ? QString() : it->second->text();
}

// Values go in by position: part, name, unit, quantity, fee, amount, and the tab's columns must
// follow that order. A missing fee stays an empty value, so that it is not taken for a fee of 0.
void statement_screen::show_items(int tab, const std::vector<item_line>& lines)
{
    std::vector<QVariantList> rows;
    for (const item_line& l : lines)
        rows.push_back({l.part, l.part_name, l.unit, l.quantity, l.fee ? QVariant(*l.fee) : QVariant(), l.amount});
    set_sheet_rows(decl_.tabs[size_t(tab)].grid, rows);
}

// There are two ways through. Most kinds set a source and run on to the shared end, which puts a
// query model under the grid. The per-item and asset tabs hold their rows in memory and return
// from their own case. Database errors are left to compute.
bool statement_screen::fill(int t, const statement_inputs& in)
{
    const statement_tab& tab = decl_.tabs[size_t(t)];
    connection& conn = kit::session_connection(state_);
    const auto text = [&](const tab_total& tt, const QVariant& v) { return figure_text(tt.shows, v); };
    std::optional<tab_source> source;
    std::map<QString, QVariant> figures;
    // Used by the stock and invoice kinds, whose totals are the same three figures. The fee is
    // left empty when goods_sums has none.
    const auto goods = [&](const tab_source& s) {
        const goods_totals g = goods_sums(s);
        figures = {{QStringLiteral("quantity"), g.quantity}, {QStringLiteral("amount"), g.amount},
                   {QStringLiteral("fee"), g.fee ? QVariant(*g.fee) : QVariant()}};
    };
    switch (tab.kind) {
    case tab_kind::merged:
        return false;
    case tab_kind::ledger: {
        // Only a person has a detail account to look up; a centre or project passes an empty text.
        const QString detail = in.who == side::person ? person_detail_account(conn, in.company, in.code) : QString();
        source = ledger_lines(conn, in, detail);
        const ledger_totals s = ledger_sums(*source);
        figures = {{QStringLiteral("debit"), s.debit}, {QStringLiteral("credit"), s.credit}};
        break;
    }
    case tab_kind::receipts:
    case tab_kind::payments: {
        // The same side must go to both the rows and the sum, so it is chosen once.
        const treasury_side side = tab.kind == tab_kind::receipts ? treasury_side::receipts : treasury_side::payments;
        source = treasury_rows(conn, in, side);
        figures = {{QStringLiteral("money"), treasury_sum(*source, side)}};
        break;
    }
    case tab_kind::stock_in:
    case tab_kind::stock_out:
        // The direction is 1 for incoming and 2 for outgoing, as with the letters below. The
        // invoices number theirs differently.
        source = stock_lines(conn, in, tab.kind == tab_kind::stock_in ? 1 : 2);
        goods(*source);
        break;
    case tab_kind::purchases:
    case tab_kind::sales:
    case tab_kind::proforma: {
        // Purchases are 2 and sales 1, the reverse of the order in which the stock tabs number
        // incoming and outgoing. Mixing them up would list the wrong side.
        const int kind = tab.kind == tab_kind::purchases ? 2 : tab.kind == tab_kind::sales ? 1 : 3;
        // A missing box counts as unticked, and the other two kinds pass false.
        const bool invoiced = tab.kind == tab_kind::proforma && boxes_.count(QStringLiteral("mpish_ok"))
                              && boxes_.at(QStringLiteral("mpish_ok"))->isChecked();
        source = invoice_lines(conn, in, kind, invoiced);
        goods(*source);
        break;
    }
    case tab_kind::letters_in:
    case tab_kind::letters_out:
        source = letters(conn, in, tab.kind == tab_kind::letters_in ? 1 : 2);
        break;
    case tab_kind::personnel:
        source = personnel_of(conn, in);
        break;
    case tab_kind::calls:
    case tab_kind::meetings: {
        auto* combo = findChild<QComboBox*>(tab.kind == tab_kind::calls ? QStringLiteral("msituation") : QStringLiteral("msituation1"));
        // Without the combo the choice is taken as the blank entry, so both kinds are listed.
        const int choice = combo ? combo->currentIndex() : 2;
        int kind = 0;
        // Calls map entry 0 to kind 1 and entry 1 to kind 2. Meetings cross over: entry 0 is kind
        // 4 and entry 1 is kind 3. The blank entry, or no selection (-1), gives 0.
        if (tab.kind == tab_kind::calls)
            kind = choice == 0 ? 1 : choice == 1 ? 2 : 0;
        else
            kind = choice == 0 ? 4 : choice == 1 ? 3 : 0;
        source = desk_rows(conn, in, tab.kind == tab_kind::calls ? desk_side::calls : desk_side::meetings, kind);
        break;
    }
    case tab_kind::requests:
        source = customer_requests(conn, in);
        break;
    case tab_kind::bought:
    case tab_kind::sold: {
        const QString n = tab.kind == tab_kind::bought ? QStringLiteral("1") : QString();
        item_filter f;
        if (auto* c = findChild<QComboBox*>(QStringLiteral("mtabag") + n))
            f.tabag = c->currentText();
        if (auto* c = findChild<QComboBox*>(QStringLiteral("mgroup") + n))
            f.band = c->currentText();
        if (auto* e = findChild<QLineEdit*>(QStringLiteral("mnum_part") + n))
            f.pattern = e->text();
        f.with_returns = boxes_.at(QStringLiteral("mby_pass") + n)->isChecked();
        f.returns_only = boxes_.at(QStringLiteral("mby_pass_only") + n)->isChecked();
        // Bought is 2 and sold is 1, as for the invoices. The grid gets plain values, so the typed
        // lines are kept in the result as well.
        std::vector<item_line> lines = trade_by_item(conn, in, tab.kind == tab_kind::bought ? 2 : 1, f);
        show_items(t, lines);
        results_[size_t(t)].items = lines;
        // The merged list takes the model the grid has now, so the rows have to be shown before
        // this call.
        merged_->replace(t, tab.kind, in, sheet_source(tab.grid));
        // No figures are worked out for these tabs, so a total declared on one would read 0.
        set_totals(t, {});
        return true;
    }
    case tab_kind::assets: {
        // With no lines the texts stay empty and set_totals writes 0, so a computed but empty tab
        // differs from one not yet computed, whose labels are blank. These rows are not offered to
        // the merged list, which has no template for assets.
        const asset_rows a = assets_of(conn, in);
        set_sheet_rows(tab.grid, a.lines);
        std::map<QString, QString> texts;
        if (!a.lines.empty())
            texts = {{QStringLiteral("count"), figure_text(kit::report_shows::amount, a.count)},
                     {QStringLiteral("kharid"), figure_text(kit::report_shows::amount, a.kharid)},
                     {QStringLiteral("tamam"), figure_text(kit::report_shows::amount, a.tamam)}};
        set_totals(t, texts);
        return true;
    }
    }
    // A kind that set no source ends here as refused, before the source is dereferenced.
    if (!source)
        return false;
    auto model = std::make_unique<store::query_model>(source->rows, 200, source->computed, source->fill);
    // Asked before the model is moved away below, after which the pointer is empty.
    const bool listed = model->rowCount() > 0;
    // The sheet must have the new model first, because the merged list gets it back through
    // sheet_source.
    set_sheet_query(tab.grid, std::move(model));
    // The merged list takes the tab's rows, every one of them, as it is
    // walked down.
    if (decl_.who == side::person)
        merged_->replace(t, tab.kind, in, sheet_source(tab.grid));
    std::map<QString, QString> texts;
    for (const tab_total& tt : tab.totals) {
        // Without rows the total is a plain 0, whatever the sum query gave, and so is a figure
        // that the case above did not supply.
        const auto it = figures.find(tt.figure);
        texts[tt.figure] = listed && it != figures.end() ? text(tt, it->second) : QStringLiteral("0");
    }
    set_totals(t, texts);
    // A computation brings back the grid's saved layout.
    if (kit::data_grid* g = sheet_grid(tab.grid))
        g->restore_layout();
    return true;
}

// Works on the first ledger tab that has a grid and then returns, so codes_ flips at most once per
// call, and not at all without such a grid. From false it becomes true: number5 and hasab appear,
// taf_name and hasab_name are hidden.
void statement_screen::switch_codes()
{
    for (const statement_tab& tab : decl_.tabs) {
        if (tab.kind != tab_kind::ledger)
            continue;
        kit::data_grid* g = sheet_grid(tab.grid);
        if (!g)
            continue;
        const auto show = [g](const QString& field, bool on) {
            const int c = g->column_of_field(field);
            if (c >= 0)
                g->setColumnHidden(c, !on);
        };
        codes_ = !codes_;
        show(QStringLiteral("number5"), codes_);
        show(QStringLiteral("hasab"), codes_);
        show(QStringLiteral("taf_name"), !codes_);
        show(QStringLiteral("hasab_name"), !codes_);
        // The caption names what the next press will bring, not what is on show.
        if (code_button_)
            code_button_->setText(codes_ ? QStringLiteral("نام حساب") : QStringLiteral("كد حساب"));
        return;
    }
}

// Null when no such box was made, as for the stock boxes on a person's statement.
QCheckBox* statement_screen::column_box(const QString& name) const
{
    const auto it = boxes_.find(name);
    return it == boxes_.end() ? nullptr : it->second;
}

// A number outside the tabs gives null here, whereas result() throws for it.
QAbstractItemModel* statement_screen::tab_rows(int tab) const
{
    if (tab < 0 || tab >= int(decl_.tabs.size()))
        return nullptr;
    return sheet_source(decl_.tabs[size_t(tab)].grid);
}

// Without a picked code this returns false and shows no message. The kind is read from the
// database at each press and remembered for picked_person_kind(); a failed read leaves the earlier
// one in place.
bool statement_screen::open_card()
{
    const QString code = panel()->party_code(decl_.subject_box).trimmed();
    if (code.isEmpty())
        return false;
    try {
        picked_kind_ = person_kind(kit::session_connection(state_), kit::store_login(state_).company, code);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    return kit::open_person_card(picked_kind_ == QStringLiteral("1"), code);
}

// Gives null for a tab without a print form or without rows. The heading data comes from the tab's
// stored result, so it matches the rows even if the pick box or dates were changed since.
QWidget* statement_screen::print_tab(int tab, const report_context& context)
{
    if (tab < 0 || tab >= int(decl_.tabs.size()))
        return nullptr;
    const statement_tab& t = decl_.tabs[size_t(tab)];
    if (t.print_form.isEmpty())
        return nullptr;
    kit::data_grid* g = sheet_grid(t.grid);
    if (!g || !g->model() || g->row_count() == 0)
        return nullptr;
    // A query model holds only the rows read so far, and the print would stop there. Tabs held in
    // memory have no query model and skip this.
    if (store::query_model* q = sheet_query(t.grid))
        q->fetch_all();
    return show_statement_print(decl_, t, results_[size_t(tab)], *g->model(), context);
}

// The screen gets the declaration through std::cref, so it must live as long as the registration.
// Each print handler keeps the tab's index and asks whichever screen it is given, so the order of
// the tabs must not change afterwards.
void register_statement(const statement_decl& decl)
{
    for (size_t t = 0; t < decl.tabs.size(); ++t) {
        if (decl.tabs[t].print_form.isEmpty())
            continue;
        print_form_registry::instance().add_for<statement_screen>(
            decl.tabs[t].print_form, [t](statement_screen& screen, const report_context& context) {
                return screen.print_tab(int(t), context);
            });
    }
    kit::add_child_screen<statement_screen>(decl.form_name, std::cref(decl));
}

} // namespace kavon::statements
