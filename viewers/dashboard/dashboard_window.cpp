/*
 * Declares the five tabs of the dashboard as data and fills their grids for one company at a time.
 * Two declarations, each built once, go to the base screen: one for pages and sheets, one for
 * panels, fixed rows and captions. A run checks the user's right, reads the figures into one
 * dashboard_figures and hands it to fill_grids. Declaration and filling meet only by name and
 * position, so grid names, box names and the order of columns have to agree on both sides.
 * Choosing a company changes company_ and calculates again.
 */
#include "viewers/dashboard/dashboard_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTabWidget>
#include <QTime>

#include "database/connection.h"
#include "database/db_error.h"
#include "kit/report/record_rows.h"
#include "kit/report/report_rows.h"
#include "kit/session.h"
#include "services/login_state.h"
#include "services/ui/busy.h"
#include "services/ui/messages.h"

namespace kavon::viewers::dashboard {

namespace {

using kit::report_shows;

// Texts are shown as the figures give them, blanks and all.
constexpr report_shows stored = report_shows::stored, amount = report_shows::amount;

// Where each sheet stands on its page, below the strip of the page's own
// panels (columns counted from the right): over the whole room (the frame
// grid), in a quarter of it, in its upper half or a half of the lower one,
// in the page's first third or the rest.
kit::pane_cell quarter(int column, int row) { return kit::pane_cell::at(column, 2, row, 2); }
const kit::pane_cell wide_top{0, 1, 1, 0, 2, 1, true};
const kit::pane_cell third{0, 3, 1, 0, 1, 1, false, true, true};
const kit::pane_cell rest{1, 3, 1, 0, 1, 1, true, true, true};

// The number after a sheet's name is its page, counted from 0 in the order of `pages`. The columns
// stand in the order in which fill_grids or the fixed rows give their values, so moving a column
// here means moving its value there.
kit::report_decl declare_dashboard()
{
    kit::report_decl d;
    d.form_name = dashboard_form;
    d.caption = dashboard_caption;
    d.filter_row = false;
    // The pages' tips and pictures in tab order.
    const std::pair<const char*, QStyle::StandardPixmap> pages[] = {
        {"اطلاعات مالي", QStyle::SP_DriveHDIcon},         {"خريد و فروش", QStyle::SP_FileDialogDetailedView},
        {"ساخت و توليد", QStyle::SP_ComputerIcon},        {"پرسنلي و حقوق دستمزد", QStyle::SP_DirHomeIcon},
        {"راهنما", QStyle::SP_MessageBoxQuestion}};
    for (const auto& [tip, picture] : pages)
        d.pages.push_back({QString(), QString::fromUtf8(tip), int(picture), true});
    using columns = std::vector<kit::report_column_row>;
    const columns invoices = {{"factor", "شماره فاکتور", stored}, {"mtax", "سامانه موديان", stored},
                              {"sum_amount_f", "مبلغ", amount}};
    const auto parties = [](const char* caption) {
        return columns{{"person_name", caption, stored}, {"sum_amount_f", "مبلغ فاکتور", amount},
                       {"sum_mandeh", "مانده", amount}};
    };
    columns payroll_months{{"month", "نام ماه", stored}};
    const char* const payroll_month_captions[] = {"تعداد پرسنل",  "حقوق پرداختي", "ماليات پرداختي",   "بيمه 30 درصد",
                                                  "بيمه 23 درصد", "اضافه کار پرداختي", "مزاياي پرداختي"};
    // Keys come from payroll_fields and captions from the array above, paired by position, so both
    // have to keep one order. With the month this makes eight columns.
    for (int c = 0; c < 7; ++c)
        payroll_months.push_back({payroll_fields[c].first, payroll_month_captions[c], amount});
    const columns made = {{"made", "ميزان توليد", amount}, {"planned", "برنامه توليد", amount},
                          {"difference", "تعداد اختلاف", amount}, {"percent", "درصد اختلاف", stored}};
    columns products{{"number", "کد محصول", stored}, {"name", "نام محصول", stored}}, months{{"month", "ماه", stored}};
    // The four production columns follow the product's two, making six, and the month's one,
    // making five.
    products.insert(products.end(), made.begin(), made.end());
    months.insert(months.end(), made.begin(), made.end());
    d.sheets = kit::report_sheets({
        {"SSDBGrid8", 0, "", {}, kit::pane_cell::room()},
        {"SSDBGrid1", 0, "موجودي نقدي بانک و صندوق",
         {{"name", "نام بانک و صندوق", stored}, {"balance", "مبلغ", amount}}, quarter(0, 0)},
        {"SSDBGrid10", 0, "",
         {{"number", "کد تفصيلي", stored}, {"name", "نام تفصيلي - فقط اشخاص", stored}, {"debit", "جمع بدهكار", amount},
          {"credit", "جمع بستانكار", amount}, {"mandeh_debit", "مانده بدهكار", amount},
          {"mandeh_credit", "مانده بستانكار", amount}, {"level_hasab", "level_hasab", stored, true}},
         quarter(1, 0)},
        {"SSDBGrid2", 0, "اسناد دريافتني , اسناد نزد بانک و صندوق",
         {{"person_name", "نام شخص", stored}, {"resead_date", "سررسيد", stored}, {"money_res", "مبلغ", amount}},
         quarter(0, 1)},
        {"SSDBGrid3", 0, "اسناد پرداختني",
         {{"person_name", "شخص", stored}, {"resead_date", "سررسيد", stored}, {"money_pay", "مبلغ ", amount}},
         quarter(1, 1)},
        {"SSDBGrid7", 1, "بيست فاکتور آخر فروش", invoices, quarter(0, 0)},
        {"SSDBGrid9", 1, "بيست فاکتور آخر خريد", invoices, quarter(1, 0)},
        {"SSDBGrid5", 1, "ليست بدهکارن - فاکتورهاي فروش ", parties("نام خريدار"), quarter(0, 1)},
        {"SSDBGrid6", 1, "ليست بستانکارن - فاکتورهاي خريد", parties("نام فروشنده"), quarter(1, 1)},
        // Titles only: the production figures stay at zero; the first
        // grid's caption follows the month and today choices.
        {"SSDBGrid11", 2, "", products, wide_top},
        {"SSDBGrid12", 2, "", {{"name", "نام", stored}, {"made", "ميزان توليد", stored}}, quarter(0, 1)},
        {"SSDBGrid13", 2, "", months, quarter(1, 1)},
        {"SSDBGrid4", 3, "کل حقوق و مزاياي پرداختي تا امروز", {{"name", "نام", stored}, {"amount", "مبلغ", amount}},
         third},
        {"SSDBGrid14", 3, "مقايسه حقوق و مزاياي پرداختي در ماههاي مختلف ", payroll_months, rest},
    });
    // Index 9 is SSDBGrid11, counting from SSDBGrid8 at 0; a sheet put in before it shifts the
    // index.
    d.sheets[9].caption = production_caption({}, false);
    return d;
}

// The company's caption over its list, the room below them left empty.
kit::shown_part company_cells()
{
    kit::shown_part cells = kit::cells_part({kit::label_part(QStringLiteral("Label1"), QStringLiteral("نام شركت")).at(0, 0),
                                             kit::choice_part(QStringLiteral("list_company")).at(1, 0)})
                                .with_margins();
    // Rows 0 and 1 are taken, so row 2 is the first free one; a part added below the list has to
    // move this on.
    cells.growing_row = 2;
    return cells;
}

// The trade totals, each with and without the added value.
kit::shown_part totals_cells()
{
    // Each row's label, its caption and its boxes' name.
    const char* const rows[][3] = {{"Label2", "جمع کل فروش", "sale"},
                                   {"Label3", "برگشت از فروش", "sale_return"},
                                   {"Label5", "جمع کل خريد", "kharid"},
                                   {"Label6", "برگشت از خريد", "kharid_return"}};
    // A box's name is the row's name with a suffix: `sale` gives sale_final in column 1 and sale
    // in column 2. fill_grids finds the boxes by the names in trade_fields, so the two have to
    // agree. The tips share the suffixes' index.
    const QLatin1String suffixes[2] = {QLatin1String("_final"), QLatin1String()};
    const char* const tips[2] = {"با ارزش افزوده", "بدون ارزش افزوده"};
    std::vector<kit::shown_part> totals;
    for (int r = 0; r < 4; ++r) {
        totals.push_back(kit::label_part(QString::fromLatin1(rows[r][0]), QString::fromUtf8(rows[r][1])).at(r, 0));
        for (int c = 0; c < 2; ++c) {
            kit::shown_part box = kit::box_part(kit::shown_field(QString::fromLatin1(rows[r][2]) + suffixes[c], {}));
            box.tip = QString::fromUtf8(tips[c]);
            totals.push_back(box.at(r, c + 1));
        }
    }
    return kit::cells_part(totals).with_margins();
}

// The production choices: titles only, the figures stay at zero.
kit::shown_part production_cells()
{
    return kit::cells_part({kit::label_part(QStringLiteral("Label8"), QStringLiteral("نام محصول")).at(0, 0),
                            kit::choice_part(QStringLiteral("tolid_list")).at(0, 1),
                            kit::label_part(QStringLiteral("Label4"), QStringLiteral("ماه")).at(1, 0),
                            kit::choice_part(QStringLiteral("mmonth"), month_names()).at(1, 1),
                            kit::check_part(QStringLiteral("amroz2"), QStringLiteral("توليد امروز")).user_typed().at(2, 1)})
        .with_margins();
}

kit::placed_report_decl declare_placing()
{
    kit::placed_report_decl p;
    p.panels = {{QStringLiteral("SSPanel3"), 0, company_cells(), 300, 4},
                {QStringLiteral("SSPanel1"), 1, totals_cells(), 520},
                {QString(), 2, production_cells(), 420}};
    // The greeting on white over its shadow, beside the company box.
    p.note = kit::strip_note{QStringLiteral("Label7"), QStringLiteral("Label13"), 0, Qt::white, 340, {-7, 5}};
    p.texts = {{4, QStringLiteral("mhelp"), help_text}};
    // The least height of the strip above the grids, the same on every tab,
    // so that the frame grid's place is the enlarged place on the first two tabs.
    p.min_strip = 170;
    p.frame_sheet = QStringLiteral("SSDBGrid8");
    p.enlarged = enlarging_grids();
    p.fixed_rows = {{QStringLiteral("SSDBGrid12"),
                     [](const login_state& state) {
                         // The fiscal year comes in through the argument, because this declaration
                         // is built once and shared by every window. A year that is not a number
                         // becomes 0 in toInt.
                         return kit::labelled_rows(production_summary_labels(state.current_fiscal_year.trimmed().toInt()),
                                                   {QStringLiteral("0")});
                     }},
                    {QStringLiteral("SSDBGrid13"), [](const login_state&) {
                         // Four values follow the month's name, one for each production column;
                         // the last is text, as the percent column is shown as stored.
                         return kit::labelled_rows(month_names(), {0, 0, 0, QStringLiteral("0")});
                     }}};
    // Two choices write the caption of SSDBGrid11, each without the other: a picked month passes
    // false for today, and the tick passes an empty month. The one used last decides the caption.
    p.captions = {
        {QStringLiteral("tolid_list"), QStringLiteral("SSDBGrid13"),
         [](const QString& product, bool) { return product_month_caption(product); }, false, true},
        {QStringLiteral("tolid_list"), QStringLiteral("SSDBGrid12"),
         [](const QString& product, bool) { return product_summary_caption(product); }},
        {QStringLiteral("mmonth"), QStringLiteral("SSDBGrid11"),
         [](const QString& month, bool) { return production_caption(month, false); }, true},
        {QStringLiteral("amroz2"), QStringLiteral("SSDBGrid11"),
         [](const QString&, bool ticked) { return production_caption({}, ticked); }}};
    p.named_lists = {QStringLiteral("list_company"), QStringLiteral("tolid_list")};
    return p;
}

// The declarations the window stands on: its pages and sheets, and what
// its placed pages hold.
const kit::report_decl& dashboard_declaration()
{
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // every window.
    static const kit::report_decl d = declare_dashboard();
    return d;
}

const kit::placed_report_decl& dashboard_placing()
{
    static const kit::placed_report_decl p = declare_placing();
    return p;
}

} // namespace

// The base screen is built first, from the two declarations, so strip_choice can be asked for the
// lists in the initialisers. The cut-off date is taken from the session once and stays the same
// for every later run of this window.
dashboard_window::dashboard_window(login_state& state, QWidget* parent)
    : kit::placed_report_screen(dashboard_declaration(), dashboard_placing(), state, parent), state_(state),
      company_(state.current_company), cut_off_(state.today_persian),
      list_company_(strip_choice(QStringLiteral("list_company"))),
      tolid_list_(strip_choice(QStringLiteral("tolid_list")))
{
    tabs()->setIconSize(QSize(28, 28));
    // Qt sends activated for a user's pick only, not for setCurrentIndex, so filling the list or
    // moving it in choose_company starts no further run.
    connect(list_company_, qOverload<int>(&QComboBox::activated), this, [this](int entry) { choose_company(entry); });

    fill_company_list();
    set_greeting(state_.current_company_name);
    // The size before the zoom enlarges it: at the usual zoom of 25 it fills a
    // 1366 x 768 screen's work area.
    resize(1060, 520);
    lay_out_pages();
    // The object is a dashboard_window by now, so a virtual call made under open() reaches this
    // class's run_sheets; from the base's constructor it would not.
    open();
}

void dashboard_window::fill_company_list()
{
    list_company_->clear();
    // The companies are read before the first entry is added, so a failed read leaves the list
    // empty and the constructor goes on.
    try {
        for (const dashboard_company& c : dashboard_companies(kit::session_connection(state_), state_.current_user_name))
            list_company_->addItem(c.name, int(c.serial));
    } catch (const db_error& e) {
        report_db_error(e);
    }
    // The serials were stored as int and are looked up as int. A company not in the list gives -1,
    // which clears the selection, and the session's company name is put in as text instead.
    list_company_->setCurrentIndex(list_company_->findData(int(company_)));
    if (list_company_->currentIndex() < 0)
        list_company_->setEditText(state_.current_company_name);
}

// The label shows line feeds, while the text with its carriage returns is kept in the `greeting`
// property. The time is that of the call: it changes when a company is chosen and does not run on.
void dashboard_window::set_greeting(const QString& company_name)
{
    const QString text = greeting(company_name, state_.today_persian, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    strip_note()->setText(QString(text).replace(u'\r', u'\n'));
    strip_note()->setProperty("greeting", text);
}

void dashboard_window::choose_company(int entry)
{
    // The method is public, so the entry may lie outside the list: with three companies, -1 and 3
    // both change nothing.
    if (entry < 0 || entry >= list_company_->count())
        return;
    list_company_->setCurrentIndex(entry);
    // Set before calculate(), since run_sheets takes both the right and the figures from company_.
    company_ = short(list_company_->itemData(entry).toInt());
    set_greeting(list_company_->currentText().trimmed());
    calculate();
}

// Gives false when the right is refused, the database fails or some steps could not be computed.
// In the first two cases fill_grids is not reached; in the last the grids are filled with what was
// read before the failed steps are named.
bool dashboard_window::run_sheets()
{
    connection& conn = kit::session_connection(state_);
    // Declared outside the try so that the connection lives until the refresh is over;
    // refresh_dashboard gets only a plain pointer to it.
    std::unique_ptr<connection> next;
    try {
        // The right is asked again each time: it may have been taken away
        // since the list was made.
        if (!may_show_company(conn, state_.current_user_name, company_)) {
            msg_box(QStringLiteral(" امکان دسترسي نداريد "), this);
            return false;
        }
        next = open_next_year(conn, state_.current_fiscal_year);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    dashboard_figures f;
    {
        // The inner block ends the guard before a message box waits for the user; the figures are
        // declared outside it because they are still needed then.
        busy_guard busy;
        f = refresh_dashboard(conn, {company_, cut_off_, next.get()});
        fill_grids(f);
    }
    if (!f.ok()) {
        QStringList lines{QStringLiteral("محاسبه اين بخشهاي داشبورد انجام نشد :")};
        for (dashboard_step s : f.failed)
            lines << step_caption(s).trimmed();
        msg_box(lines.join(u'\n'), this);
        return false;
    }
    return true;
}

void dashboard_window::fill_grids(const dashboard_figures& f)
{
    tolid_list_->clear();
    for (const produced_item& p : f.products)
        tolid_list_->addItem(p.name, p.number);
    // Qt makes the first entry added to an empty combo box the current one; -1 takes that back, so
    // no product is chosen after a run.
    tolid_list_->setCurrentIndex(-1);

    set_sheet_rows(QStringLiteral("SSDBGrid10"),
                   kit::member_rows(f.person_balances, &person_balance::number, &person_balance::name,
                                    &person_balance::debit, &person_balance::credit, &person_balance::mandeh_debit,
                                    &person_balance::mandeh_credit, &person_balance::level_hasab));
    set_sheet_rows(QStringLiteral("SSDBGrid2"), kit::member_rows(f.received, &treasury_document::person_name,
                                                                 &treasury_document::resead_date, &treasury_document::money_res));
    set_sheet_rows(QStringLiteral("SSDBGrid3"), kit::member_rows(f.paid_cheques, &treasury_document::person_name,
                                                                 &treasury_document::resead_date, &treasury_document::money_pay));

    // The payroll's totals under their captions, then month by month.
    const char* const payroll_captions[] = {"تعداد کل پرسنل", " کل حقوق پرداختي", "کل ماليات پرداختي",
                                            " کل بيمه پرداختي 30 درصد", " کل بيمه پرداختي 23 درصد",
                                            " کل اضافه کار پرداختي", " کل مزاياي پرداختي"};
    std::vector<QVariantList> rows;
    // Here the payroll fields run down the rows, one caption and one total each, again paired with
    // payroll_fields by position.
    for (int i = 0; i < 7; ++i)
        rows.push_back({QString::fromUtf8(payroll_captions[i]), QVariant(f.payroll.*payroll_fields[i].second)});
    set_sheet_rows(QStringLiteral("SSDBGrid4"), rows);
    rows = kit::labelled_rows(month_names(), {});
    // Each row already holds its month's name; the seven values appended to it fill the eight
    // columns of SSDBGrid14. Entry 0 of payroll_months goes to the first month.
    for (int m = 0; m < 12; ++m)
        for (const auto& [name, field] : payroll_fields)
            rows[size_t(m)] << QVariant(f.payroll_months[size_t(m)].*field);
    set_sheet_rows(QStringLiteral("SSDBGrid14"), rows);

    for (const auto& [grid, invoices] : {std::pair{"SSDBGrid7", &f.last_sales}, std::pair{"SSDBGrid9", &f.last_purchases}})
        set_sheet_rows(QLatin1String(grid), kit::member_rows(*invoices, &last_invoice::factor, &last_invoice::mtax,
                                                             &last_invoice::sum_amount_f));

    // The boxes are not grid cells, so the amount format is applied here by hand.
    for (const auto& [name, field] : trade_fields)
        total_box(QLatin1String(name))->setText(kit::report_text(amount, QVariant(f.trade.*field)));

    rows = kit::member_rows(f.banks, &bank_balance::name, &bank_balance::balance);
    // A blank row parts the total from the accounts, so three banks give five rows. Without banks
    // the grid stays empty rather than showing a lone total.
    if (!f.banks.empty()) {
        rows.push_back({QString(), QString()});
        rows.push_back({QStringLiteral("جمع کل"), QVariant(f.bank_total)});
    }
    set_sheet_rows(QStringLiteral("SSDBGrid1"), rows);

    for (const auto& [grid, parties] : {std::pair{"SSDBGrid5", &f.debtors}, std::pair{"SSDBGrid6", &f.creditors}})
        set_sheet_rows(QLatin1String(grid), kit::member_rows(*parties, &party_balance::person_name,
                                                             &party_balance::sum_amount_f, &party_balance::sum_mandeh));
}

} // namespace kavon::viewers::dashboard
