/*
 * Shows depreciation per asset account up to a chosen month, with a second tab for cards and a
 * button that opens the voucher builder. One computation reads the accounts and the voucher lines
 * together and keeps them in run_, which is replaced only when both reads succeed. The cards are
 * not part of that run: they are read afresh each time their tab is entered, under the month then
 * showing in the list. The voucher builder receives copies of the kept lines, so it does not query
 * them again through this screen.
 */
#include "assets/depreciation/account_depreciation_screen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "assets/depreciation/voucher_form.h"
#include "database/db_error.h"
#include "kit/child_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/report/report_print.h"
#include "kit/session.h"
#include "services/login_state.h"
#include "services/reports/number_format.h"
#include "services/reports/print_registry.h"
#include "services/ui/busy.h"
#include "services/ui/grid_layout.h"
#include "services/ui/look.h"
#include "services/ui/show_form.h"

namespace kavon::assets {

namespace {

using kit::report_column;
using kit::report_shows;

// The bracket makes this an ordinary function call on a plain literal, not the language's u8
// string prefix.
QString u8(const char* text) { return QString::fromUtf8(text); }

const QString accounts_grid = QStringLiteral("SSDBGrid1");
const QString cards_grid = QStringLiteral("SSDBGrid2");

// The order must match the values run_sheets pushes for a row. The key moein is also what
// fill_cards reads from the current row.
std::vector<report_column> account_columns()
{
    return {{QStringLiteral("asset_col"), u8("استهلاك سال تا بحال"), report_shows::amount, 1800},
            {QStringLiteral("asset_month"), u8("استهلاك ماه"), report_shows::amount, 1500},
            {QStringLiteral("moein_name"), u8("نام معين"), report_shows::text, 3000},
            {QStringLiteral("moein"), u8("كد معين"), report_shows::text, 1400}};
}

// The order must match the rows built in fill_cards. The key label is the one make_declaration
// names for opening the asset card.
std::vector<report_column> card_columns()
{
    return {{QStringLiteral("asset_col"), u8("استهلاك سال تا بحال"), report_shows::amount, 1800},
            {QStringLiteral("asset_month"), u8("استهلاك ماه"), report_shows::amount, 1500},
            {QStringLiteral("label_name"), u8("نام دارايي"), report_shows::text, 3000},
            {QStringLiteral("label"), u8("پلاك"), report_shows::text, 1400}};
}

// Both printouts share the title, the month echo and the two amounts; only the code and name
// columns differ, so those come in as arguments. The column keys repeat those of the screen's
// sheets, though in another order.
kit::report_print account_print(const QString& grid, const QString& form, const QString& layout, const char* code,
                                const char* code_caption, const char* name, const char* name_caption)
{
    kit::report_print p;
    p.grid = grid;
    p.form = form;
    p.layout_file = layout;
    p.title_key = QStringLiteral("AMVAL_ASSET_MOEIN");
    p.title = u8("گزارش استهلاک انباشته در معين اموال");
    // The last field is the object name the constructor gives the month list, so the two must be
    // changed together.
    p.echoes = {{QStringLiteral("mDATE"), u8(": تا تاريخ "), QString(), QStringLiteral("mah")}};
    p.columns = {{QLatin1String(code), u8(code_caption), report_shows::text, 1400},
                 {QStringLiteral("asset_month"), u8("استهلاک ماه"), report_shows::amount, 1500},
                 {QStringLiteral("asset_col"), u8("استهلاک سال تا به حال"), report_shows::amount, 1800},
                 {QLatin1String(name), u8(name_caption), report_shows::text, 3000}};
    return p;
}

kit::report_decl make_declaration()
{
    kit::report_decl d;
    d.form_name = account_depreciation_screen::form;
    d.caption = u8("گزارش استهلاك انباشته در معين داراييها & اموال ");
    d.filter_row = false;
    d.read_years = false;
    // Nothing is computed on opening; the lists stay empty until the user picks a month and
    // presses the calculate button.
    d.run_at_opening = false;
    d.party_button = false;
    d.pages = {{u8("گزارش كلي "), {}, -1, false}, {u8("ريز اموال "), {}, -1, false}};
    // The numbers 0 and 1 are positions in the pages above. The constructor's tab handler tests
    // for 1, so moving the cards page means changing it as well.
    d.sheets = {{accounts_grid, 0, QString(), account_columns()}, {cards_grid, 1, QString(), card_columns()}};
    d.row_form = QStringLiteral("AMVAL_CART");
    d.row_form_right = QStringLiteral("MENU_AMVAL_CART");
    d.row_form_key = QStringLiteral("label");
    // The row form is tied to the cards grid because only that sheet has the label column used as
    // its key.
    d.row_form_grid = cards_grid;
    d.prints = {account_print(accounts_grid, QStringLiteral("amval_ASSET_MOEIN_REP"), QStringLiteral("AMVAL_ASSET_MOEIN_rep"),
                              "moein", "كد معين", "moein_name", "نام معين"),
                account_print(cards_grid, QStringLiteral("amval_ASSET_MOEIN_RIZ_REP"),
                              QStringLiteral("amval_ASSET_MOEIN_RIZ_REP"), "label", "پلاك دارايي", "label_name",
                              "نام دارايي")};
    return d;
}

} // namespace

const QString account_depreciation_screen::form = QStringLiteral("amval_asset_moein");

// Built on the first call and then shared. make_declaration reads QString constants of this file
// that are themselves set up during static initialisation, so a namespace-level declaration would
// depend on their order.
const kit::report_decl& account_depreciation_screen::declared()
{
    static const kit::report_decl d = make_declaration();
    return d;
}

// opened_later pairs with the open() that ends this body. The month list and sum labels are made
// here, and a virtual call from the base constructor would not reach this class's run_sheets.
account_depreciation_screen::account_depreciation_screen(login_state& state, QWidget* parent)
    : kit::report_screen(declared(), state, opened_later{}, parent), state_(state)
{
    month_ = new QComboBox(this);
    month_->setObjectName(QStringLiteral("mah"));
    month_->addItems(month_names());
    month_->setEditable(false);
    month_->setCurrentIndex(0);
    auto* calc = kit::named_button(this, QStringLiteral("m_calc"), u8("محاسبه"));
    voucher_ = kit::named_button(this, QStringLiteral("hasab_sanad"), u8("توليد سند حسابداري"));
    // The right is read once, here; open_voucher tests the button's state again, so a direct call
    // to it obeys the same right.
    voucher_->setEnabled(kit::store_login(state_).allowed(QStringLiteral("right_amval_sodor_sanad")));
    auto* card = kit::named_button(this, QStringLiteral("m_sanad"), u8("كارت دارايي"));
    connect(calc, &QPushButton::clicked, this, [this] { calculate(); });
    connect(voucher_, &QPushButton::clicked, this, [this] { open_voucher(); });
    connect(card, &QPushButton::clicked, this, [this] { open_row_form(); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u8("محاسبه تا ماه"), this));
    top->addWidget(month_);
    top->addWidget(calc);
    top->addStretch(1);
    top->addWidget(voucher_);
    top->addWidget(card);
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()))
        column->insertLayout(0, top);

    // The two sums under the first two columns of the accounts.
    if (QWidget* panel = sheet_panel(accounts_grid)) {
        auto* sums = new QHBoxLayout;
        // These names are the keys under which run_sheets fetches the labels and writes to them,
        // so a name changed here must change there too.
        for (const char* box : {"sum_asset_col", "sum_asset_month"}) {
            auto* label = new QLabel(panel);
            label->setObjectName(QLatin1String(box));
            label->setMinimumWidth(twips(1500));
            label->setFrameShape(QFrame::StyledPanel);
            sums->addWidget(label);
            sums_[QLatin1String(box)] = label;
        }
        sums->addStretch(1);
        if (auto* stack = qobject_cast<QVBoxLayout*>(panel->layout()))
            stack->addLayout(sums);
    }
    // Reading on each entry picks up a new current account or month chosen since the last visit.
    connect(tabs(), &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1)
            fill_cards();
    });
    resize(1000, 620);
    // Runs before open(), so the grids already have their layouts when the screen opens.
    for (const QString& grid : {accounts_grid, cards_grid})
        if (kit::data_grid* g = sheet_grid(grid))
            load_or_write_grid_layout(g);
    open();
}

account_depreciation_screen::~account_depreciation_screen() = default;

QLabel* account_depreciation_screen::sum_label(const QString& box) const
{
    const auto it = sums_.find(box);
    return it == sums_.end() ? nullptr : it->second;
}

bool account_depreciation_screen::run_sheets()
{
    busy_guard busy;
    try {
        // The work goes into a local run first. If either read throws, run_, the rows on screen
        // and computed_ keep what the last good computation left.
        const store::login who = kit::store_login(state_);
        account_run run = depreciation_by_account(who.db(), who.company, state_.current_fiscal_year.trimmed().toInt(),
                                                  month_number(month_->currentText()));
        // The voucher is built from the lines of this computation, as the
        // accounts show them, whatever is booked before it is opened.
        read_voucher_lines(who.db(), who.company, run);
        run_ = std::move(run);
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    computed_ = true;
    std::vector<QVariantList> rows;
    rows.reserve(run_.accounts.size());
    // Added up from the same rows that are listed, so the sums agree with the grid: months of
    // 10,000 and 5,000 show 15,000.
    qint64 month_sum = 0, col_sum = 0;
    for (const account_depreciation& a : run_.accounts) {
        rows.push_back({a.asset_col, a.asset_month, a.moein_name.trimmed(), a.moein.trimmed()});
        month_sum += a.asset_month;
        col_sum += a.asset_col;
    }
    set_sheet_rows(accounts_grid, rows);
    sums_[QStringLiteral("sum_asset_col")]->setText(format_value(col_sum, QStringLiteral("###,###")));
    sums_[QStringLiteral("sum_asset_month")]->setText(format_value(month_sum, QStringLiteral("###,###")));
    // Making the first row current gives fill_cards an account to read even if the user goes
    // straight to the second tab.
    if (kit::data_grid* grid = sheet_grid(accounts_grid); grid && grid->row_count() > 0)
        grid->setCurrentIndex(grid->model()->index(0, 0));
    return true;
}

void account_depreciation_screen::fill_cards()
{
    kit::data_grid* accounts = sheet_grid(accounts_grid);
    // With no accounts listed there is no current row to take an account from, so the cards are
    // emptied and no query runs.
    if (!accounts || accounts->row_count() == 0) {
        set_sheet_rows(cards_grid, {});
        if (kit::data_grid* cards = sheet_grid(cards_grid))
            load_saved_grid_layout(cards);
        return;
    }
    const QString account = current_row_of(accounts_grid).value(QStringLiteral("moein")).toString().trimmed();
    std::vector<QVariantList> rows;
    try {
        const store::login who = kit::store_login(state_);
        // Worked out from the list as it stands now, not taken from run_, so changing the month
        // without recalculating already affects the cards.
        const asset_period period = period_of(start_month(who.db(), who.company), month_number(month_->currentText()),
                                              state_.current_fiscal_year.trimmed().toInt());
        // A month without a figure becomes an empty QVariant, which keeps "nothing booked" apart
        // from a booked 0.
        for (const card_depreciation& c : account_cards(who.db(), who.company, period, account))
            rows.push_back({c.asset_col, c.asset_month ? QVariant(*c.asset_month) : QVariant(), c.label_name.trimmed(),
                            c.label.trimmed()});
    } catch (const db_error& e) {
        report_db_error(e);
    }
    // Also reached after a database error; rows is then empty, so the previous cards do not stay
    // on screen.
    set_sheet_rows(cards_grid, rows);
}

// The lines are copied, so a later calculation does not alter what an open voucher was given.
// Before the first computation both lists are empty.
voucher_handoff account_depreciation_screen::handoff() const
{
    return {month_->currentText(), run_.month_lines, run_.year_lines};
}

// Returns false without opening anything when no account is listed or the right is missing. The
// hand-off travels inside a QVariant, which relies on the metatype declaration at the end of the
// header.
bool account_depreciation_screen::open_voucher()
{
    kit::data_grid* accounts = sheet_grid(accounts_grid);
    if (!accounts || accounts->row_count() == 0 || !voucher_->isEnabled())
        return false;
    return open_form(voucher_form::form, {{QStringLiteral("handoff"), QVariant::fromValue(handoff())}});
}

// The printouts come from the same declaration the screen is built on, so the two cannot drift
// apart.
void register_account_depreciation()
{
    kit::register_report_prints(account_depreciation_screen::declared().prints);
    kit::add_child_screen<account_depreciation_screen>(account_depreciation_screen::form);
}

} // namespace kavon::assets
