/*
 * Shows the film contract book as a report screen: a filter tab, the list with its nine sums, a
 * summary, and the payment lines of the summary's current row. run_sheets() turns the request into
 * a film_book_filter, builds a film_book_source from it and gives that to two paged models, which
 * compute their rows a page at a time. source_ and paid_to_ keep what the run used, so the payment
 * lines and the project list follow the listed contracts and not boxes changed since.
 * register_film_book() ties the screen and its prints to their form names.
 */
#include "contracts/film/film_book_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "contracts/field_names.h"
#include "contracts/film/film_contract_form.h"
#include "contracts/film/film_control_forms.h"
#include "database/db_error.h"
#include "database/empty_date.h"
#include "database/year_store.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/report/report_print.h"
#include "kit/report/report_totals_bar.h"
#include "kit/widgets/boxes.h"
#include "database/store/query_model.h"
#include "services/reports/print_form.h"
#include "services/reports/print_registry.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_windows.h"
#include "services/ui/show_form.h"
#include "kit/session.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"

namespace kavon::contracts {

namespace {

using kit::report_column;
using kit::report_shows;

// The boxes that are no condition on the contracts.
const QString paid_dates = QStringLiteral("paid_date");
// Both names travel as the column of a condition from book_filters() to run_sheets(), which takes
// them out again. They must not reach the contracts' statement, where they are not meant as
// columns.
const QString paid_only = QStringLiteral("with_padakht");

report_column amount(const char* name, const char* caption)
{
    return {latin_name(name), persian_text(caption), report_shows::amount, 1500};
}

report_column text(const char* name, const char* caption, int twips = 1200)
{
    return {latin_name(name), persian_text(caption), report_shows::text, twips};
}

// The dates switch in the constructor uses an index into this list as the grid's column number, so
// the order here has to be the order in the sheet. The serial is carried for opening the contract,
// the row form's key being that column.
const std::vector<report_column>& list_columns()
{
    static const std::vector<report_column> columns{
        amount("mandeh", "مانده قابل پرداخت"),
        amount("khales", "جمع خالص پرداختي"),
        amount("hoson", "جمع سپرده حسن انجام تعهدات"),
        amount("debit", "جمع کل پرداختي"),
        amount("center_money", "جمع کل سهم مرکز"),
        amount("arzyabi", "مبلغ ارزيابي"),
        amount("center_money_only", "مبلغ سهم مرکز"),
        amount("motam", "مبلغ متمم"),
        amount("money", "مبلغ قرارداد"),
        text("situation", "وضعيت"),
        text("no", "نوع قرارداد"),
        text("person_name", "طرف قرارداد", 2500),
        text("date", "تاريخ قرارداد", 1100),
        text("number", "شماره قرارداد"),
        {latin_name("serial"), latin_name("serial"), report_shows::text, 0, true},
        text("mozoh", "موضوع قرارداد", 2000),
        {latin_name("date_end"), persian_text("تاريخ خاتمه"), report_shows::text, 1100, true},
        {latin_name("date_begin"), persian_text("تاريخ شروع"), report_shows::text, 1100, true},
        text("projeh", "پروژه"),
        text("center", "مركز"),
        // What the supplements print adds: the centre supplements 1 to 6
        // and their sum with the own share.
        {latin_name("center_mot"), persian_text("مبلغ متمم"), report_shows::amount, 0, true},
        {latin_name("mot_total"), persian_text("جمع"), report_shows::amount, 0, true}};
    return columns;
}

// The names are those of the list but two of the figures differ: money holds the total centre
// share and mandeh that total less the gross payments, as run_sheets() fills them.
const std::vector<report_column>& summary_columns()
{
    static const std::vector<report_column> columns{
        amount("mandeh", "مانده"),       amount("debit", "پرداختي"),   amount("money", "مبلغ قرارداد"),
        text("person_name", "طرف قرارداد", 2500), text("date", "تاريخ قرارداد", 1100), text("number", "شماره قرارداد"),
        {latin_name("serial"), latin_name("serial"), report_shows::text, 0, true}};
    return columns;
}

// fill_lines() supplies bare values by position, so a column added or moved here needs the same
// change there.
const std::vector<report_column>& line_columns()
{
    static const std::vector<report_column> columns{
        text("serial", "سند", 900),    text("date", "تاريخ", 1100),   text("number3", "كل", 700),
        text("number4", "معين", 800),  text("number5", "تفصيلي", 900), text("gharar", "قرارداد", 1000),
        amount("debit", "بدهكار"),     text("explain", "شرح", 3000)};
    return columns;
}

// The nine sums under the list: box, caption, column.
struct sum_box {
    // box names the label and is the key in sums_, column is the list column the label stands
    // under, and value picks the figure out of film_book_sums. The constructor makes the labels
    // from this table and run_sheets() fills them from it.
    const char* box;
    const char* caption;
    const char* column;
    qint64 film_book_sums::*value;
};
const std::vector<sum_box>& sum_boxes()
{
    static const std::vector<sum_box> boxes{
        {"sum_mandeh", "مانده", "mandeh", &film_book_sums::mandeh},
        {"sum_khales", "خالص پرداختي", "khales", &film_book_sums::khales},
        {"sum_hoson", "سپرده", "hoson", &film_book_sums::hoson},
        {"sum_debit", "کل پرداختي", "debit", &film_book_sums::debit},
        {"sum_center_money", "کل سهم مرکز", "center_money", &film_book_sums::center_money},
        {"sum_arzyabi", "ارزيابي", "arzyabi", &film_book_sums::arzyabi},
        {"sum_center_money_only", "سهم مرکز", "center_money_only", &film_book_sums::center_money_only},
        {"sum_motam", "متمم", "motam", &film_book_sums::motam},
        {"sum_money", "مبلغ قرارداد", "money", &film_book_sums::money}};
    return boxes;
}

// The film contracts' criteria as the book takes them: the contract
// dates and the situation are the frame's own boxes, the end dates give
// way to the payment dates, the amounts bound the centre share, the
// penalty and "فقط با پرداختي" added.
std::vector<kit::filter_decl> book_filters(const std::shared_ptr<film_lists>& lists)
{
    std::vector<kit::filter_decl> out;
    // Each criterion is taken by value because some are altered before they are passed on; the
    // shared criteria stay as they are.
    for (kit::filter_decl f : film_contract_criteria(lists)) {
        if (f.box == latin_name("mdate1") || f.box == latin_name("msituation1"))
            continue;
        if (f.box == latin_name("mdate_end1")) {
            f.caption = persian_text(" از تاريخ پرداخت");
            // The box keeps its name and place, but its column becomes the marker that
            // run_sheets() reads as the payment date instead of a condition on the contract's end
            // date.
            f.column = paid_dates;
        }
        if (f.box == latin_name("mmoney1")) {
            f.caption = persian_text("از مبلغ قرارداد");
            // This is the contract's stored column, the own centre share, and not the computed
            // total that the list shows under the same name.
            f.column = latin_name("center_money");
        }
        out.push_back(std::move(f));
    }
    out.push_back(kit::equal_filter(latin_name("mtakhir1"), persian_text("جريمه تاخير"), latin_name("takhir")));
    kit::filter_decl paid;
    paid.what = kit::filter_decl::kind::ticked;
    paid.box = paid_only;
    paid.caption = persian_text("فقط با پرداختي");
    paid.column = paid_only;
    // Declared as kept when the panel is cleared, so reset() does not count on it being unticked.
    paid.kept_on_clear = true;
    out.push_back(std::move(paid));
    return out;
}

// The summary's columns: the total centre share, paid and their
// difference, by contract.
QStringList summary_names()
{
    return {QStringLiteral("mandeh"), QStringLiteral("debit"), QStringLiteral("money"), QStringLiteral("person_name"),
            QStringLiteral("date"),   QStringLiteral("number"), QStringLiteral("serial"), QStringLiteral("account")};
}

// The number boxes a run reads as whole numbers, "0" for none.
const char* const number_boxes[] = {"mcenter_number1", "mminute1", "mclock1"};

// The lists the book prints over its rows, with the period echoed.
kit::report_print book_print(const char* grid, const char* form, std::vector<report_column> columns)
{
    kit::report_print p;
    p.grid = latin_name(grid);
    p.form = latin_name(form);
    p.title_key = latin_name("gharar_book");
    p.title = persian_text("دفتر قراردادها");
    p.first_label = persian_text(":از تاريخ قرارداد ");
    p.second_label = persian_text(":تا تاريخ قرارداد ");
    p.columns = std::move(columns);
    return p;
}

// A `total` left out stays an empty optional, which passes no choice of its own about totalling
// the column.
report_column printed(const char* name, const char* caption, report_shows shows = report_shows::text,
                      std::optional<bool> total = {})
{
    return {latin_name(name), persian_text(caption), shows, shows == report_shows::amount ? 1300 : 1100, false, total};
}

// The first and third prints take their rows from the list, the second from the summary. In the
// second, money and mandeh therefore carry the summary's meaning: the total centre share, and that
// total less the gross payments.
const std::vector<kit::report_print>& film_book_prints()
{
    static const std::vector<kit::report_print> prints{
        book_print("SSDBGrid1", "gharar_film_book_rep",
                   {printed("number", "شماره قرارداد"), printed("date", "تاريخ قرارداد"),
                    printed("person_name", "طرف قرارداد"), printed("money", "مبلغ قرارداد", report_shows::amount),
                    printed("center_money_only", "مبلغ سهم مرکز", report_shows::amount),
                    printed("motam", "مبلغ متمم", report_shows::amount),
                    printed("arzyabi", "مبلغ ارزيابي", report_shows::amount),
                    printed("center_money", "مبلغ سهم مرکز", report_shows::amount),
                    printed("debit", "مبلغ ناخالص پرداختي", report_shows::amount),
                    printed("hoson", "مبلغ سپرده حسن انجام تعهدات", report_shows::amount),
                    printed("khales", "مبلغ خالص پرداختي", report_shows::amount),
                    printed("mandeh", "مانده قابل پرداخت", report_shows::amount)}),
        book_print("SSDBGrid3", "gharar_film_book1_rep",
                   {printed("number", "شماره قرارداد"), printed("date", "تاريخ قرارداد"),
                    printed("person_name", "طرف قرارداد"), printed("money", "مبلغ قرارداد", report_shows::amount),
                    printed("debit", "مبلغ پرداختي", report_shows::amount),
                    printed("mandeh", "مانده", report_shows::amount)}),
        book_print("SSDBGrid1", "gharar_film_book_mot_rep",
                   {printed("number", "شماره قرارداد"), printed("date", "تاريخ قرارداد"),
                    printed("person_name", "طرف قرارداد"), printed("no", "نوع قرارداد"),
                    printed("situation", "وضعيت قرارداد"), printed("projeh", "پروژه"), printed("center", "مرکز"),
                    printed("center_money", "مبلغ قرارداد", report_shows::amount),
                    printed("center_mot", "مبلغ متمم", report_shows::amount),
                    printed("mot_total", "جمع", report_shows::amount)})};
    return prints;
}

} // namespace

// Static, so that the declaration can be made before a screen exists: the constructor needs it to
// initialise its base.
kit::report_decl film_book_screen::declared(const std::shared_ptr<film_lists>& lists)
{
    kit::report_decl d;
    d.form_name = latin_name("gharar_film_book");
    d.caption = persian_text("فرم دفتر قراردادهاي فيلم & قراردادها");
    d.date_label = persian_text(" از تاريخ قرارداد");
    d.filters = book_filters(lists);
    // The fiscal year's first day to today.
    d.period_rule = 1;
    d.span = [](connection&, short) -> std::optional<kit::date_span> {
        const login_state& state = current_login();
        return kit::date_span{state.current_fiscal_year + QStringLiteral("/01/01"), state.today_persian};
    };
    // Nothing is read when the screen opens; the lists stay empty until a run is asked for, and
    // the prints that need a run's rows return null until then.
    d.run_at_opening = false;
    d.year_grid = latin_name("SSDBGrid2");
    d.party_button = false;
    // The contract form is opened for the serial in the current row of the list, and it goes with
    // the right named below.
    d.row_form = latin_name("gharar_sanad_film");
    d.row_form_right = latin_name("menu_gharar_sanad");
    d.row_form_key = latin_name("serial");
    d.row_form_grid = latin_name("SSDBGrid1");
    // The filters stand on the first tab, the screen places them there.
    d.pages = {{persian_text("فيلتر "), {}, -1, true},
               {persian_text(" ليست اطلاعات"), {}},
               {persian_text(" ليست مغايرت مالي"), {}},
               {persian_text("ليست اسناد پرداختي"), {}}};
    // The number in a sheet is the index of its page above, page 0 being the filters; a page put
    // in between shifts them.
    d.sheets = {{latin_name("SSDBGrid1"), 1, QString(), list_columns()},
                {latin_name("SSDBGrid3"), 2, QString(), summary_columns()},
                {latin_name("SSDBGrid4"), 3, QString(), line_columns()}};
    d.prints = film_book_prints();
    return d;
}

namespace {

// The lambda holds the shared list and not a copy of its years, so the frame and the screen work
// from the same one. The book is limited to the years up to the current one, while the project
// list asks for every year from that list.
std::unique_ptr<kit::report_decl> book_declaration(const std::shared_ptr<QStringList>& all_years)
{
    auto d = std::make_unique<kit::report_decl>(film_book_screen::declared(read_film_lists()));
    d->year_list = [all_years](login_state& state) {
        return film_ledger_years(*all_years, state.current_fiscal_year, film_years::up_to_current);
    };
    return d;
}

// A function passed in replaces the reading of the server's years. A database error is reported
// and leaves the list empty, so construction goes on; the pointer returned is never null.
std::shared_ptr<QStringList> every_year(login_state& state, const std::function<QStringList(login_state&)>& years)
{
    auto out = std::make_shared<QStringList>();
    try {
        *out = years ? years(state) : year_store::years(server_entry::parse(state.server_name));
    } catch (const db_error& e) {
        report_db_error(e);
    }
    return out;
}

} // namespace

// Passes no declaration on purpose. The other constructor makes it inside its base initialiser,
// because the base is built before any member and needs the reference by then; moving the pointer
// into decl_ afterwards leaves the object where it is. The years are read first, since the
// declaration captures them.
film_book_screen::film_book_screen(login_state& state, std::function<QStringList(login_state&)> years, QWidget* parent)
    : film_book_screen(nullptr, every_year(state, years), state, parent)
{
}

film_book_screen::~film_book_screen() = default;

// The declaration lives on the heap, where the frame holds it by
// reference, and is kept by the screen.
film_book_screen::film_book_screen(std::unique_ptr<kit::report_decl> decl, std::shared_ptr<QStringList> all_years,
                                   login_state& state, QWidget* parent)
    : kit::report_screen(*(decl ? decl : (decl = book_declaration(all_years))), state, opened_later{}, parent),
      decl_(std::move(decl)), all_years_(std::move(all_years)), state_(state)
{
    // The filters, the buttons and the years on the first tab.
    if (QWidget* first = page(0)) {
        auto* row = new QHBoxLayout(first);
        row->addWidget(panel(), 1);
        auto* side = new QVBoxLayout;
        auto* undo = new QPushButton(persian_text("پاك كن"), first);
        undo->setObjectName(latin_name("m_undo"));
        connect(undo, &QPushButton::clicked, this, [this] { reset(); });
        // The frame's own button is found by name and moved into the side column, which keeps its
        // connections. Without such a button the column simply goes without it.
        if (auto* calc = findChild<QPushButton*>(latin_name("m_calc")))
            side->addWidget(calc);
        side->addWidget(undo);
        if (auto* open_contract = findChild<QPushButton*>(latin_name("m_sanad")))
            side->addWidget(open_contract);
        // The row-count choice stands as the book has it, but every contract
        // is listed: a limit would cut the sums.
        auto* rows = new QComboBox(first);
        rows->setObjectName(latin_name("select_item"));
        // Steps from 50 to 100 and then by hundreds: 50, 100, 200 and so on to 1000.
        for (int n = 50; n <= 1000; n = n < 100 ? 100 : n + 100)
            rows->addItem(QString::number(n) + persian_text(" رديف اول"));
        rows->setEnabled(false);
        side->addWidget(rows);
        if (year_grid())
            side->addWidget(year_grid(), 1);
        side->addStretch(1);
        row->addLayout(side);
    }
    // The nine sums under their columns, the print choices and the dates
    // switch.
    if (QWidget* panel = sheet_panel(latin_name("SSDBGrid1"))) {
        // The bar is given the list's grid so that it can place each label by the column named in
        // sum_boxes().
        auto* sums = new kit::report_totals_bar(sheet_grid(latin_name("SSDBGrid1")), panel);
        for (const sum_box& b : sum_boxes()) {
            QLabel* label = sums->add(latin_name(b.box), latin_name(b.column));
            // Empty until a run has figures to show; the caption is given as the tool tip instead.
            label->setText(QString());
            label->setToolTip(persian_text(b.caption));
            sums_[latin_name(b.box)] = label;
        }
        auto* choices = new QHBoxLayout;
        std::vector<QCheckBox*> prints;
        for (const auto& [name, caption] : std::vector<std::pair<const char*, const char*>>{
                 {"control", "خلاصه گزارش كنترل"}, {"mot", "با مبلغ متمم"}, {"projeh", "کارت پروژه"},
                 {"projeh2", "کارت پروژه 2"}, {"list_projeh", "ليست پروژه"}}) {
            auto* box = new QCheckBox(persian_text(caption), panel);
            box->setObjectName(latin_name(name));
            choices->addWidget(box);
            // All boxes are collected before any is connected: the lambdas below copy the vector,
            // and a copy taken during this loop would lack the later boxes.
            prints.push_back(box);
        }
        // The print choices exclude each other.
        for (QCheckBox* box : prints)
            connect(box, &QCheckBox::toggled, this, [box, prints](bool on) {
                // Only ticking acts. Unticking the others fires their signal with false, which
                // ends here, so there is no endless exchange, and having no choice ticked remains
                // possible.
                if (on)
                    for (QCheckBox* other : prints)
                        if (other != box)
                            other->setChecked(false);
            });
        auto* dates = new QCheckBox(persian_text("تاريخ شروع و خاتمه"), panel);
        dates->setObjectName(latin_name("code2"));
        connect(dates, &QCheckBox::toggled, this, [this](bool on) {
            // The sheet is looked up when the switch is used, and both date columns are found by
            // name, so their places in list_columns() may change together with the sheet's.
            kit::data_grid* list = sheet_grid(latin_name("SSDBGrid1"));
            const std::vector<report_column>& columns = list_columns();
            for (int c = 0; c < int(columns.size()); ++c)
                if (columns[size_t(c)].name == latin_name("date_begin") || columns[size_t(c)].name == latin_name("date_end"))
                    list->setColumnHidden(c, !on);
        });
        choices->addWidget(dates);
        choices->addStretch(1);
        if (auto* stack = qobject_cast<QVBoxLayout*>(panel->layout())) {
            stack->addWidget(sums);
            stack->addLayout(choices);
        }
    }
    // The payment lines follow the summary's current row; moving in the main list does not touch
    // them.
    if (kit::data_grid* summary = sheet_grid(latin_name("SSDBGrid3")))
        connect(summary, &kit::data_grid::position_changed, this, [this](int, int) { fill_lines(); });
    // Comes after the pages are laid out and the signals connected. The base was given
    // opened_later for this, since it could not open the screen before the parts above exist.
    open();
    // The screen starts on the contracts in progress, whereas reset() leaves the situation empty.
    // If the box is not editable and has no such entry, Qt leaves its choice unchanged.
    if (auto* situation = panel()->box_as<QComboBox>(QStringLiteral("msituation")))
        situation->setCurrentText(persian_text("در حال اجرا"));
    for (const char* name : number_boxes)
        if (auto* box = panel()->box_as<QLineEdit>(latin_name(name)))
            box->setText(QStringLiteral("0"));
}

// Goes to an empty situation and not back to the one the screen opened with. findText() gives -1
// when there is no empty entry, which deselects everything.
void film_book_screen::reset()
{
    panel()->clear();
    if (auto* situation = panel()->box_as<QComboBox>(QStringLiteral("msituation")))
        situation->setCurrentIndex(situation->findText(QString()));
    if (auto* dates = findChild<QCheckBox*>(latin_name("code2")))
        dates->setChecked(false);
    // Takes the rows out of the list but leaves source_ in place; show_project_list() therefore
    // looks at the row count as well.
    set_sheet_query(latin_name("SSDBGrid1"), nullptr);
    current_.reset();
}

// Null for a name that is not in sum_boxes().
QLabel* film_book_screen::sum_label(const QString& box) const
{
    const auto it = sums_.find(box);
    return it == sums_.end() ? nullptr : it->second;
}

// The pointer leads into current_, which the next call overwrites and reset() and run_sheets()
// empty, so it is for immediate use and not for keeping. Null when the list has no current row.
const film_book_row* film_book_screen::current_book_row() const
{
    const QVariantMap row = current_row_of(latin_name("SSDBGrid1"));
    if (row.isEmpty()) {
        current_.reset();
        return nullptr;
    }
    current_ = film_book_row::of(row);
    // film_book_row::of() restores the declared columns only, and the account is not one of them.
    // Without this line the control prints would get a party with no account.
    current_->account = row.value(latin_name("account")).toString();
    return &*current_;
}

// source_ has to be set before this is called. The values returned by `row` must match `names` in
// number and order, as they are placed by position.
std::unique_ptr<store::query_model> film_book_screen::paged_rows(QStringList names,
                                                                 std::function<QVariantList(const film_book_row&)> row) const
{
    auto model = std::make_unique<store::query_model>(source_->contracts());
    model->set_page_size(200);
    model->set_paged_by_key(true);
    // The statement's own columns are kept out of sight: they are raw stored values, and some
    // share a name with a computed one, such as center_money.
    model->show_query_columns(false);
    // The lambda copies the shared pointer, so a model still on show keeps its own source alive
    // after a later run has put another into source_.
    model->set_computed_columns(std::move(names), [source = source_, row = std::move(row)](const routines::record_set& page) {
        std::vector<QVariantList> out;
        for (const film_book_row& r : source->rows_of(page))
            out.push_back(row(r));
        return out;
    });
    return model;
}

bool film_book_screen::run_sheets()
{
    // The number boxes read as whole numbers, "0" for none.
    for (const char* name : number_boxes)
        if (auto* box = panel()->box_as<QLineEdit>(latin_name(name))) {
            const std::optional<qint64> n = kit::amount_box::parse(box->text());
            // Text that gives no number becomes 0, so a box emptied by reset() is filled again
            // before the check below.
            box->setText(QString::number(n.value_or(0)));
        }
    // A refusal ends the run before anything is read, and the sheets keep what they show.
    if (!panel()->check_boxes())
        return false;
    busy_guard busy;
    // Has to precede both the count of failed years and the source, whose constructor reads the
    // ledgers through these years.
    years().start_run();
    const kit::report_request asked = request();
    film_book_filter filter;
    // With one end blank the range stays open there: only a last date given sets c.to and leaves
    // c.value unset. With both blank there is no condition at all.
    if (!is_blank_date(asked.from) || !is_blank_date(asked.to)) {
        kit::search_condition c;
        c.what = kit::search_condition::kind::range;
        c.column = latin_name("date");
        if (!is_blank_date(asked.from))
            c.value = asked.from;
        if (!is_blank_date(asked.to))
            c.to = asked.to;
        filter.contracts.push_back(c);
    }
    // An empty situation adds nothing, so contracts in any situation are listed.
    if (!asked.situation.isEmpty()) {
        kit::search_condition c;
        c.column = latin_name("situation");
        c.value = asked.situation;
        filter.contracts.push_back(c);
    }
    for (const kit::search_condition& c : asked.extra) {
        // Only the last date is used; a first payment date has no effect. Without a last date
        // paid_to is empty, which sets no bound.
        if (c.column == paid_dates)
            filter.paid_to = c.to.isValid() ? c.to.toString() : QString();
        else if (c.column == paid_only)
            filter.with_padakht = true;
        else
            filter.contracts.push_back(c);
    }
    // Kept to compare with the list after the reading, so the notice comes only when that list has
    // changed in this run.
    const QStringList failed_before = years().failed();
    std::unique_ptr<store::query_model> list, summary;
    std::shared_ptr<const film_book_source> source;
    film_book_sums sums;
    try {
        source = std::make_shared<const film_book_source>(*state_.shared_connection, state_.current_company, years(),
                                                          filter);
        // Summed before the sheets are touched, so an amount out of range, which arrives as a
        // db_error, is met before any new rows are shown.
        sums = source->sums();
        // paged_rows() reads source_, so the new source has to be in place before the two models
        // are made.
        std::swap(source, source_);
        // The list's columns as the rows name them, the valuation a number.
        QStringList names = film_book_columns();
        names << latin_name("account");
        list = paged_rows(names, [](const film_book_row& r) {
            QVariantMap v = r.values();
            // The row keeps the valuation as text; the list needs a number so that the column is
            // treated as an amount. The text was made from a 64-bit number in rows_of(), so it
            // converts back exactly.
            v.insert(QStringLiteral("arzyabi"), r.arzyabi.toLongLong());
            QVariantList out;
            for (const QString& name : film_book_columns())
                out << v.value(name);
            out << r.account;
            return out;
        });
        summary = paged_rows(summary_names(), [](const film_book_row& r) {
            // In the order of summary_names(). With a total share of 180, payments of 120 and a
            // deposit of 20 the summary shows 60 remaining, where the list shows 80, since the
            // list counts the net payments.
            return QVariantList{r.center_money - r.debit, r.debit, r.center_money, r.person_name, r.date,
                                r.number, r.serial, r.account};
        });
    } catch (const db_error& e) {
        if (source)
            std::swap(source, source_);
        report_db_error(e);
        return false;
    }
    // Reached only when nothing in the block above failed; after a db_error this method leaves the
    // sheets and the sums as they were.
    sums_total_ = sums;
    // fill_lines() uses this and not the box, so the lines stay bounded by the date the paid
    // totals were summed to.
    paid_to_ = filter.paid_to;
    lines_.clear();
    current_.reset();
    // The old lines are taken away before the new lists go in, so that they do not stand beside
    // contracts they do not belong to.
    set_sheet_rows(latin_name("SSDBGrid4"), {});
    set_sheet_query(latin_name("SSDBGrid1"), std::move(list));
    set_sheet_query(latin_name("SSDBGrid3"), std::move(summary));
    for (const sum_box& b : sum_boxes())
        sums_[latin_name(b.box)]->setText(kit::report_text(report_shows::amount, sums_total_.*b.value));
    // Failed years are left out of the totals, and the user has to learn that the payments shown
    // are incomplete; the run still counts as done.
    if (years().failed() != failed_before)
        show_notice(QStringLiteral("اطلاعات اين سالها خوانده نشد و در گزارش نيامده است: ")
                    + years().failed().join(QStringLiteral("، ")));
    // Called outright, so the lines do not depend on the new summary sending a position change.
    fill_lines();
    return true;
}

// Asks by the party's account, so two contracts of one party show the same lines. The sheet is
// replaced in every case: with no current row, no account or a failed reading it ends up empty and
// does not keep the previous party's lines.
void film_book_screen::fill_lines()
{
    lines_.clear();
    const QVariantMap row = current_row_of(latin_name("SSDBGrid3"));
    if (!row.isEmpty()) {
        film_book_row of_row;
        of_row.account = row.value(latin_name("account")).toString();
        try {
            lines_ = film_book_lines(years(), state_.current_company, of_row, paid_to_);
        } catch (const db_error& e) {
            report_db_error(e);
        }
    }
    std::vector<QVariantList> shown;
    shown.reserve(lines_.size());
    for (const film_ledger_line& l : lines_)
        shown.push_back({l.serial, l.date, l.number3, l.number4, l.number5, l.gharar, l.debit, l.explain});
    set_sheet_rows(latin_name("SSDBGrid4"), shown);
}

// Empty before the first run. A db_error from the reading is left to the caller, unlike in
// show_project_list(), which reports it.
std::vector<film_project_row> film_book_screen::project_rows() const
{
    std::vector<film_project_row> out;
    if (!source_)
        return out;
    // A set of years of its own, because the screen's stops at the current year while the project
    // figures run over all of them.
    kit::report_years every = kit::report_years::beside(
        *state_.shared_connection, film_ledger_years(*all_years_, state_.current_fiscal_year, film_years::every_year));
    for (film_project_line& l : film_project_list(*source_, every, state_.current_company))
        out.push_back(std::move(l.project));
    return out;
}

namespace {

// Built once and shared by the preview and the registered form, so both have the same columns.
const kit::report_print& project_print()
{
    static const kit::report_print p = [] {
        kit::report_print p = book_print("SSDBGrid1", "gharar_film_book_projeh_rep", {});
        // The book's columns hold what the contracts declare; the computed
        // amounts are 64-bit.
        p.table = latin_name("gharar_sanad");
        // Eighteen columns standing whole on a turned page.
        const auto col = [](const char* name, const char* caption, int width, report_shows shows = report_shows::text) {
            // The last two values are for a shown column and no total, so even the amounts are
            // printed without one.
            return report_column{latin_name(name), persian_text(caption), shows, width, false, false};
        };
        const report_shows money = report_shows::amount;
        // The names are looked up in the merged map of show_project_list(), so each has to be a
        // book column or one of the names inserted there. The widths add up to 12490, and widening
        // one column takes room from the rest.
        p.columns = {col("number", "شماره قرارداد", 700), col("date", "تاريخ قرارداد", 780),
                     col("person_name", "طرف قرارداد", 900), col("no", "نوع قرارداد", 650),
                     col("film_name", "نام فيلم", 800), col("time", "زمان قرارداد", 500),
                     col("date_begin", "تاريخ شروع", 780), col("date_end", "تاريخ پايان", 780),
                     col("money", "مبلغ برآوردي", 800, money), col("total", "مبلغ سهم مرکز", 800, money),
                     col("saham_center", "درصد مرکز", 500, money), col("saham_taraf", "درصد طرف قرارداد", 500, money),
                     col("guarantees", "مبلغ تضمين", 750, money), col("payments", "ميزان پرداختي", 750, money),
                     col("paid_percent", "درصد پرداخت", 500), col("mandeh", "مانده", 750, money),
                     col("percent_projeh", "درصد پيشرفت", 500), col("money_projeh", "پيشرفت ريالي", 750, money)};
        return p;
    }();
    return p;
}

} // namespace

QWidget* film_book_screen::show_project_list(const report_context& context) const
{
    kit::data_grid* list = sheet_grid(latin_name("SSDBGrid1"));
    // Null means there is nothing to print: no run yet, or a list that is empty or was emptied by
    // reset().
    if (!source_ || !list || list->row_count() == 0)
        return nullptr;
    std::vector<film_project_line> lines;
    try {
        kit::report_years every = kit::report_years::beside(
            *state_.shared_connection, film_ledger_years(*all_years_, state_.current_fiscal_year, film_years::every_year));
        // Read again from the source's statement, so the print covers every listed contract and
        // not just the pages the grid has loaded.
        lines = film_project_list(*source_, every, state_.current_company);
    } catch (const db_error& e) {
        report_db_error(e);
        return nullptr;
    }
    const kit::report_print& print = project_print();
    QStringList names;
    for (const report_column& c : print.columns)
        names << c.name;
    std::vector<QVariant> values;
    values.reserve(lines.size() * size_t(names.size()));
    for (const film_project_line& line : lines) {
        const film_project_row& l = line.project;
        // Starts from the book's values and lays the project's over them. mandeh exists in both,
        // and the later insert wins: total less gross payments, as it has to match the payments
        // column beside it.
        QVariantMap v = line.book.values();
        v.insert(latin_name("time"), l.time);
        v.insert(latin_name("total"), l.total);
        v.insert(latin_name("saham_center"), l.saham_center);
        v.insert(latin_name("saham_taraf"), l.saham_taraf);
        v.insert(latin_name("guarantees"), l.guarantees);
        v.insert(latin_name("payments"), l.payments);
        v.insert(latin_name("paid_percent"), l.paid_percent);
        v.insert(latin_name("mandeh"), l.mandeh);
        v.insert(latin_name("money_projeh"), l.money_projeh);
        // One flat run of values, line after line: with 18 columns, column c of line i stands at
        // 18 × i + c. The number and order of values must therefore follow names exactly.
        for (const QString& n : names)
            values.push_back(v.value(n));
    }
    // The lines are no longer needed once their values are copied, so they are dropped before the
    // form is built.
    lines.clear();
    auto form = std::make_unique<print_form>(kit::report_print_def(print, print.columns), context);
    const kit::report_print_header header = kit::report_print_header_of(*this, print);
    form->set_text(latin_name("mDATE1"), header.first);
    form->set_text(latin_name("mDATE2"), header.second);
    // values is moved into the rows and not to be used after this.
    form->bind_rows(std::make_shared<const report_rows>(names, std::move(values)));
    auto* preview = new report_preview(std::move(form));
    show_form(preview);
    return preview;
}

QWidget* film_book_screen::show_control(const QString& form, const report_context& context) const
{
    // Works on the contract under the cursor of the main list; without one there is no print.
    const film_book_row* row = current_book_row();
    if (!row)
        return nullptr;
    // Found by comparing the form's name with that of each kind; a name that fits none falls back
    // to the payments print.
    film_control_kind kind = film_control_kind::payments;
    for (film_control_kind k : {film_control_kind::payments, film_control_kind::card, film_control_kind::full_card})
        if (film_control_form_name(k) == form)
            kind = k;
    connection& current = *state_.shared_connection;
    // Two sets of years are prepared: the one limited to the current year as in the book, the
    // other over all years as in the project list.
    kit::report_years up_to_current = kit::report_years::beside(
        current, film_ledger_years(*all_years_, state_.current_fiscal_year, film_years::up_to_current));
    kit::report_years every = kit::report_years::beside(
        current, film_ledger_years(*all_years_, state_.current_fiscal_year, film_years::every_year));
    std::unique_ptr<print_form> filled;
    try {
        filled = film_control_print(kind, current, up_to_current, every, state_.current_company, *row, context);
    } catch (const db_error& e) {
        report_db_error(e);
        return nullptr;
    }
    auto* preview = new report_preview(std::move(filled));
    show_form(preview);
    return preview;
}

void register_film_book()
{
    for (film_control_kind k : {film_control_kind::payments, film_control_kind::card, film_control_kind::full_card}) {
        // Each form is entered twice: with a filler that needs this screen, and as a bare
        // declaration that can be had without one. k is captured by value because the loop
        // variable is gone by the time the functions are called.
        print_form_registry::instance().add_for<const film_book_screen>(
            film_control_form_name(k), [k](const film_book_screen& screen, const report_context& context) {
                return screen.show_control(film_control_form_name(k), context);
            });
        print_form_registry::instance().add_declared(film_control_form_name(k), [k] { return film_control_def(k); });
    }
    // Registered by hand because its rows come from show_project_list() and not from a sheet,
    // which is also why it is not among film_book_prints().
    print_form_registry::instance().add_for<const film_book_screen>(
        latin_name("gharar_film_book_projeh_rep"),
        [](const film_book_screen& screen, const report_context& context) { return screen.show_project_list(context); });
    print_form_registry::instance().add_declared(latin_name("gharar_film_book_projeh_rep"), [] {
        return kit::report_print_def(project_print(), project_print().columns);
    });
    kit::register_report_prints(film_book_prints());
    // The name is the form_name given in declared(); the two have to stay equal.
    kit::add_child_screen<film_book_screen>(latin_name("gharar_film_book"));
}

} // namespace kavon::contracts
