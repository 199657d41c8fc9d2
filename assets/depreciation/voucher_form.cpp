/*
 * The screen where depreciation lines become an accounting voucher. The grid holds the working
 * lines: each action takes a copy with `lines()`, changes or checks it, and puts the result back
 * as a whole, while the form itself does the lookups, questions and messages. Building fills the
 * grid from the hand-off, merging and clearing rework what is there, and posting checks the lines
 * before asking and then runs the transfer on a connection of its own. The ledger setup read in
 * the constructor gives the group width that deriving account parts, showing names and checking
 * all depend on.
 */
#include "assets/depreciation/voucher_form.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <algorithm>

#include "assets/depreciation/voucher_posting.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "kit/child_screen.h"
#include "kit/grid/line_grid.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "kit/work/long_task.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"
#include "services/reports/number_format.h"
#include "services/ui/busy.h"
#include "services/ui/grid_layout.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::assets {

namespace {

// The literals here are UTF-8 Persian text, so they are decoded explicitly.
QString u8(const char* text) { return QString::fromUtf8(text); }

namespace form_texts {
const QString caption = u8("توليد سند حسابداري & اموال");
const QString check1 = u8("صدور سند حسابداري از ابتداي سال تا ماه ");
const QString blocked = u8(" حساب مسدود ميباشد .. امكان ثبت وجود ندارد ");
const QString clear_question = u8(" آيا شما مطمئن هستيد ..... ادامه ");
const QString cleared = u8(" حذف انجام گرديد ");
const QString delete_question = u8(" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد ");
} // namespace form_texts

// Used for the grid's amount columns, the balances in the detail picker and the totals after a
// build; `post()` has a longer pattern of its own.
const QString amount_format = QStringLiteral("###,###");

// A shared list's rows as a picker shows them: code first, then `names`.
std::vector<QStringList> picker_rows(login_state& state, lookup_list list, const QStringList& names)
{
    // The shared list is read through the session's lookup, and the wanted columns are found by
    // name once, before the loop over the rows.
    connection& conn = kit::session_connection(state);
    const lookup_rows& rows = kit::session_lookup(conn, state).use(conn, list);
    const int code = rows.column(lookup_lists::code_column(list));
    std::vector<int> columns;
    for (const QString& n : names)
        columns.push_back(rows.column(n));
    std::vector<QStringList> out;
    out.reserve(rows.rows.size());
    for (const QVariantList& r : rows.rows) {
        // The code leads each row, so the captions given to `picked` need one more entry than
        // `names`, with the code's caption first.
        QStringList row{r.value(code).toString().trimmed()};
        for (size_t i = 0; i < columns.size(); ++i) {
            const QVariant v = r.value(columns[i]);
            // Anything but "0" reads as yes, an empty value included. This agrees with
            // `clear_dimensions`, which clears the detail only for a `taf_ok` that is present and
            // zero.
            if (names.at(qsizetype(i)) == QLatin1String("taf_ok"))
                row << (v.toString().trimmed() != QLatin1String("0") ? u8("بله") : u8("خير"));
            else if (names.at(qsizetype(i)) == QLatin1String("mandeh"))
                row << format_value(v, amount_format);
            else
                row << v.toString().trimmed();
        }
        out.push_back(row);
    }
    return out;
}

// A column with a pick list. The rows come as a function, so describing the column reads nothing
// from the database.
kit::line_grid::column picked(const char* field, const char* caption, int longest, QStringList captions,
                              std::function<std::vector<QStringList>()> rows)
{
    kit::line_grid::column c{QLatin1String(field), u8(caption), longest};
    c.list = kit::line_grid::pick_list{std::move(captions), 0, std::move(rows), {}};
    c.list->positions = true;
    return c;
}

// A column for amounts, shown with grouped thousands. Its text may therefore carry commas, which
// `cell_amount` removes before reading the number.
kit::line_grid::column amount(const char* field, const char* caption)
{
    kit::line_grid::column c{QLatin1String(field), u8(caption), 19};
    c.number_keys = true;
    c.format = amount_format;
    return c;
}

kit::line_grid::column plain(const char* field, const char* caption, int longest)
{
    return {QLatin1String(field), u8(caption), longest};
}

// The first column of each row, trimmed and in the query's order. The statement must have exactly
// one placeholder, the company.
QStringList entries(connection& conn, const QString& sql, short company)
{
    QStringList out;
    for (const QVariantList& r : conn.rows(sql, {company}))
        out << r.value(0).toString().trimmed();
    return out;
}

} // namespace

// The one key of this screen: it names the child screen in the constructor and the entry in the
// form registry.
const QString voucher_form::form = QStringLiteral("amval_sanad_generate");

voucher_form::voucher_form(login_state& state, voucher_handoff handoff, QWidget* parent)
    : QWidget(parent), state_(state), handoff_(std::move(handoff))
{
    QVBoxLayout* column = kit::begin_child_screen(this, form, form_texts::caption);
    apply_form_look(this);
    connection& conn = kit::session_connection(state_);
    QStringList descriptions, currencies;
    // One failure skips the reads after it, and the screen still opens: `setup_` keeps its initial
    // values if its own read failed, and the choice lists stay short or empty.
    try {
        setup_ = read_ledger_setup(conn, state_.current_company);
        descriptions = entries(conn, QStringLiteral("SELECT explain FROM list_desc WHERE company = ? AND code = 1 ORDER BY radif"),
                               state_.current_company);
        currencies = entries(conn, QStringLiteral("SELECT explain FROM list_group WHERE company = ? AND code = 20 ORDER BY radif"),
                             state_.current_company);
    } catch (const db_error& e) {
        report_db_error(e);
    }
    // A blank choice lets a currency be taken off a line again. It is added after the reads, so it
    // is there even when they failed, and grouping trims it to the same key as an empty cell.
    currencies << QString(20, u' ');

    auto account_list = [this] { return picker_rows(state_, lookup_list::hasab_moein, {QStringLiteral("name"), QStringLiteral("taf_ok")}); };
    auto detail_list = [this] { return picker_rows(state_, lookup_list::hasab_taf, {QStringLiteral("name"), QStringLiteral("mandeh")}); };
    auto center_list = [this] { return picker_rows(state_, lookup_list::center, {QStringLiteral("center_name")}); };
    auto projeh_list = [this] { return picker_rows(state_, lookup_list::projeh, {QStringLiteral("projeh_name")}); };
    // The order is binding: the code below and the line functions address cells by the
    // `voucher_cell` numbers, so a column added or moved here must be moved there too.
    std::vector<kit::line_grid::column> columns{
        picked("num_hasab", "كد حساب", 20, {u8("كد حساب"), u8("نام حساب"), u8("تفصيلي پذير")}, account_list),
        picked("number5", "كد تفصيلي", 10, {u8("كد حساب"), u8("نام حساب"), u8("مانده")}, detail_list),
        picked("center", "مركز", 5, {u8("كد"), u8("نام مركز")}, center_list),
        picked("projeh", "پروژه", 5, {u8("كد"), u8("نام پروژه")}, projeh_list),
        plain("desc", "شرح", 100),
        amount("debit", "بدهكار"),
        amount("credit", "بستانكار"),
        amount("dollar", "ارز خارجي"),
        plain("no_dollar", "نوع ارز", 20),
        amount("dollar_change", "نرخ تبديل"),
        plain("nagad", "nagad", 19),
        plain("no_nagad", "no_nagad", 19),
        plain("kharid", "kharid", 19),
        plain("forosh", "forosh", 19),
        plain("gharar", "قرارداد", 20),
        plain("check", "check", 20),
        plain("number1", "طبقه", 1),
        plain("number2", "گروه", 2),
        plain("number3", "کل", 4),
        plain("number4", "معين", 10)};
    columns[voucher_cell::projeh].list->takes_as_typed = {QStringLiteral("0")};
    // The links to other documents travel with a line and are never typed
    // here: kept out of sight, their names being no captions to show.
    for (const int c : {voucher_cell::nagad, voucher_cell::no_nagad, voucher_cell::kharid, voucher_cell::forosh,
                        voucher_cell::check})
        columns[size_t(c)].hidden = true;
    // The lists are captured by copy because the grid calls these functions after the
    // constructor's locals are gone.
    columns[voucher_cell::desc].choices = [descriptions] { return descriptions; };
    columns[voucher_cell::no_dollar].choices = [currencies] { return currencies; };
    // The columns are moved into the grid, so every setting made on them has to come before this.
    grid_ = new kit::line_grid(QStringLiteral("SSDBGrid1"), std::move(columns), this);
    grid_->report_position(true);
    grid_->accept_cell = [this](int, int column, QString& text) { return account_usable(column, text); };
    // Keeps the derived cells in step with the account. A new account code is split again into
    // `number1` to `number4`; an edit in another column only refreshes the names below the grid.
    grid_->cell_edited = [this](int row, int column) {
        if (column == voucher_cell::account && row >= 0) {
            // This is a copy, so the changes made to it reach the screen only through the
            // `set_cell` calls below.
            std::vector<voucher_line> lines = grid_->lines();
            if (row < int(lines.size())) {
                voucher_line& l = lines[size_t(row)];
                // `set_account` writes by index, so a short line is filled up to the full cell
                // count first.
                while (l.size() < voucher_cell::count)
                    l << QString();
                set_account(l, l.value(voucher_cell::account), setup_.col_width);
                // A detail code has no meaning without its account, so emptying the account
                // empties it too.
                if (l.value(voucher_cell::account).isEmpty())
                    l[voucher_cell::detail].clear();
                // Only the dependent cells are written back. The account column is not among them,
                // so these writes cannot start another derivation.
                for (const int c : {voucher_cell::detail, voucher_cell::number1, voucher_cell::number2,
                                    voucher_cell::number3, voucher_cell::number4})
                    grid_->set_cell(row, c, l.value(c));
            }
        }
        // Runs after the derived cells are set, so the names are looked up from the finished line.
        current_line_changed(row);
    };
    // The names follow the current cell. A move within the same row reads them again as well.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { current_line_changed(row); });

    // The month is part of the caption, so the user sees how far the year-to-date choice reaches.
    check1_ = new QCheckBox(form_texts::check1 + handoff_.month_text.trimmed(), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    auto* build_button = kit::named_button(this, QStringLiteral("Command1"), u8("ايجاد سند حسابداري"));
    auto* summary_button = kit::named_button(this, QStringLiteral("SSCommand1"), u8("تبديل به سند خلاصه"));
    auto* post_button = kit::named_button(this, QStringLiteral("Command2"), u8("انتقال اطلاعات به سيستم حسابداري مالي"));
    auto* clear_button = kit::named_button(this, QStringLiteral("SSoleDBCommand1"),
                                           u8("حذف مراکز و پروژه ها و قراردادها در صورت عدم مرتبط بودن با حساب معين"));
    auto* insert_button = kit::named_button(this, QStringLiteral("insert_row"), QString());
    insert_button->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    auto* delete_button = kit::named_button(this, QStringLiteral("del_row"), QString());
    delete_button->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    connect(build_button, &QPushButton::clicked, this, [this] { build(); });
    connect(summary_button, &QPushButton::clicked, this, [this] { summarise_lines(); });
    // The result of `post()` is of no use to the button; it serves callers that need to know
    // whether the voucher was posted.
    connect(post_button, &QPushButton::clicked, this, [this] { post(); });
    connect(clear_button, &QPushButton::clicked, this, [this] { clear_dimensions_asked(); });
    connect(insert_button, &QPushButton::clicked, this, [this] { insert_line(); });
    connect(delete_button, &QPushButton::clicked, this, [this] { delete_lines(); });

    auto* top = new QHBoxLayout;
    top->addWidget(check1_);
    top->addStretch(1);
    top->addWidget(insert_button);
    top->addWidget(delete_button);
    column->addLayout(top);
    column->addWidget(grid_, 1);
    // The lines' layout file, named after the form as every screen's is
    // (the name's case aside, the file the builder has always used).
    load_or_write_grid_layout(grid_);

    // These boxes only display names, which `current_line_changed` fills in; nothing reads them
    // back.
    auto name_box = [this](const char* name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        box->setReadOnly(true);
        return box;
    };
    col_name_ = name_box("col_name");
    moein_name_ = name_box("moein_name");
    taf_name_ = name_box("taf_name");
    center_name_ = name_box("center_name");
    auto* names = new QHBoxLayout;
    for (QLineEdit* box : {col_name_, moein_name_, taf_name_, center_name_})
        names->addWidget(box, 1);
    column->addLayout(names);

    // The totals start at 0 and are written by `build()` and `post()`. Editing, inserting or
    // deleting lines leaves them as they are until one of those runs.
    auto sum_box = [this](const char* name) {
        auto* label = new QLabel(QStringLiteral("0"), this);
        label->setObjectName(QLatin1String(name));
        label->setMinimumWidth(twips(1800));
        label->setFrameShape(QFrame::StyledPanel);
        return label;
    };
    sum_debit_ = sum_box("sum_debit");
    sum_credit_ = sum_box("sum_credit");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(build_button);
    bottom->addWidget(summary_button);
    bottom->addWidget(clear_button);
    bottom->addWidget(post_button);
    bottom->addStretch(1);
    bottom->addWidget(sum_debit_);
    bottom->addWidget(sum_credit_);
    column->addLayout(bottom);
    resize(1100, 560);
}

// The box is read at the moment of the call, so merging after the tick has changed gives the lines
// the other wording, whichever source they were built from.
QString voucher_form::description() const { return summary_description(check1_->isChecked(), handoff_.month_text); }

// Replaces the grid's lines and goes to the first one. An empty list has no cell to go to, so the
// current cell is then left alone.
void voucher_form::set_lines(const std::vector<voucher_line>& lines)
{
    grid_->set_lines(lines);
    if (!lines.empty())
        grid_->setCurrentCell(0, 0);
}

// Decides whether a typed code may stay in its cell. Only the account and detail columns are
// looked up, and an empty code passes. A code the ledger does not hold passes here too, as does
// one whose `active` is null; only a stored 0 blocks it, with a message.
bool voucher_form::account_usable(int column, const QString& code)
{
    if ((column != voucher_cell::account && column != voucher_cell::detail) || code.trimmed().isEmpty())
        return true;
    try {
        // The same number may stand at several levels, so the level is part of the lookup: 4 for
        // the account column, 5 for the detail column.
        const auto rows = kit::session_connection(state_).rows(
            QStringLiteral("SELECT active FROM hasab_hasab WHERE company = ? AND number = ? AND level_hasab = ?"),
            {state_.current_company, code.trimmed(), column == voucher_cell::account ? 4 : 5});
        if (!rows.empty() && !rows.front()[0].isNull() && rows.front()[0].toInt() == 0) {
            show_message(form_texts::blocked);
            return false;
        }
    } catch (const db_error& e) {
        // When the state of the account cannot be read, the entry is refused instead of being let
        // through unchecked.
        report_db_error(e);
        return false;
    }
    return true;
}

// Shows the names belonging to the line at `row`. It runs on each move of the current cell and
// after each edit.
void voucher_form::current_line_changed(int row)
{
    // Cleared before anything else, so a row outside the lines or a failed lookup leaves empty
    // boxes and not the names of the line before.
    for (QLineEdit* box : {col_name_, moein_name_, taf_name_, center_name_})
        box->clear();
    const std::vector<voucher_line> lines = grid_->lines();
    if (row < 0 || row >= int(lines.size()))
        return;
    const voucher_line& l = lines[size_t(row)];
    const QString account = l.value(voucher_cell::account).trimmed();
    const QString detail = l.value(voucher_cell::detail).trimmed();
    const QString center = l.value(voucher_cell::center).trimmed();
    try {
        connection& conn = kit::session_connection(state_);
        const short company = state_.current_company;
        // An empty code costs no query, and a code without a row gives an empty name.
        auto name_of = [&](const QString& sql, const QString& code) {
            if (code.isEmpty())
                return QString();
            const auto rows = conn.rows(sql, {company, code});
            return rows.empty() ? QString() : rows.front()[0].toString().trimmed();
        };
        const QString account_sql =
            QStringLiteral("SELECT name FROM hasab_hasab WHERE company = ? AND number = ? AND level_hasab = %1");
        // The level 3 name is found by the leading part of the account: with a group width of 3,
        // account 12345678 is looked up as 123.
        col_name_->setText(name_of(account_sql.arg(3), account.isEmpty() ? QString() : account.left(setup_.col_width)));
        moein_name_->setText(name_of(account_sql.arg(4), account));
        taf_name_->setText(name_of(account_sql.arg(5), detail));
        center_name_->setText(
            name_of(QStringLiteral("SELECT center_name FROM center WHERE company = ? AND center_code = ?"), center));
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

// Rebuilds the voucher from the hand-off, dropping whatever the grid held, manual edits included.
void voucher_form::build()
{
    busy_guard busy;
    // Totals and lines are emptied before the database is read, so a failure leaves an empty
    // screen and no half-old voucher.
    sum_debit_->setText(QStringLiteral("0"));
    sum_credit_->setText(QStringLiteral("0"));
    grid_->clear_lines();
    try {
        // The tick chooses both the source lines and, through `description()`, the text they get,
        // so the two agree within one build.
        const built_voucher built = build_voucher(
            check1_->isChecked() ? handoff_.year_lines : handoff_.month_lines,
            expense_accounts(kit::session_connection(state_), state_.current_company), setup_.col_width, description());
        // One total serves both boxes because each source line is entered once as debit and once
        // as credit with the same amount.
        sum_debit_->setText(format_value(built.total, amount_format));
        sum_credit_->setText(format_value(built.total, amount_format));
        set_lines(built.lines);
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

// Works on the lines as they now stand in the grid, edits included. Descriptions typed by hand are
// replaced by the common one.
void voucher_form::summarise_lines() { set_lines(summarise(grid_->lines(), description())); }

// Asks first, then removes from the lines the centers, projects, contracts and detail codes that
// their accounts do not take.
void voucher_form::clear_dimensions_asked()
{
    std::vector<voucher_line> lines = grid_->lines();
    if (lines.empty() || !ask_question(form_texts::clear_question))
        return;
    try {
        // The work is done on the copy, so a database error leaves the grid unchanged.
        const std::optional<int> stopped = clear_dimensions(kit::session_connection(state_), state_.current_company, lines);
        // Set before looking at `stopped`: the lines ahead of an unknown account are already
        // cleared and are kept that way, with the cursor put on the line that stopped the run.
        grid_->set_lines(lines);
        if (stopped) {
            grid_->setCurrentCell(*stopped, 0);
            show_message(voucher_texts::clear_unknown_account);
            return;
        }
        grid_->setCurrentCell(0, 0);
    } catch (const db_error& e) {
        report_db_error(e);
        return;
    }
    show_message(form_texts::cleared);
}

void voucher_form::insert_line()
{
    std::vector<voucher_line> lines = grid_->lines();
    // The blank line goes in front of the current one. Without a current row, -1 becomes 0 and the
    // line goes to the top, which also covers an empty grid.
    const int at = std::clamp(grid_->currentRow(), 0, int(lines.size()));
    lines.insert(lines.begin() + at, blank_voucher_line());
    grid_->set_lines(lines);
    grid_->setCurrentCell(at, 0);
}

void voucher_form::delete_lines()
{
    // The selection is made of cells, so a row with several selected cells turns up several times;
    // the set reduces it to one.
    QSet<int> chosen;
    for (const QModelIndex& i : grid_->selectionModel()->selectedIndexes())
        chosen.insert(i.row());
    std::vector<voucher_line> lines = grid_->lines();
    if (chosen.isEmpty() || !ask_question(form_texts::delete_question))
        return;
    // The remaining lines are collected into a new list. Erasing in place would shift the later
    // rows away from the chosen numbers.
    std::vector<voucher_line> kept;
    for (int i = 0; i < int(lines.size()); ++i)
        if (!chosen.contains(i))
            kept.push_back(lines[size_t(i)]);
    grid_->set_lines(kept);
}

// Posts in three steps: check the lines, ask the user, run the transfer. Each way out before the
// end returns false and leaves the screen open with its lines, so the user can correct them and
// try again.
bool voucher_form::post()
{
    const std::vector<voucher_line> lines = grid_->lines();
    if (lines.empty()) {
        show_message(posting_texts::nothing);
        return false;
    }
    sum_debit_->setText(QStringLiteral("0"));
    sum_credit_->setText(QStringLiteral("0"));
    const QString total_format = QStringLiteral("###,###,###,###");
    try {
        const voucher_check check = check_voucher(kit::session_connection(state_), state_.current_company, lines,
                                                  setup_.col_width);
        // Shown before the verdict, so the user sees both sums even when the check refuses the
        // voucher.
        sum_debit_->setText(format_value(check.debit, total_format));
        sum_credit_->setText(format_value(check.credit, total_format));
        if (!check.passed()) {
            // A negative line means the refusal concerns no single line, so the cursor stays where
            // it is.
            if (check.line >= 0)
                grid_->setCurrentCell(check.line, 0);
            show_message(check.text);
            return false;
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    if (!ask_question(posting_texts::question))
        return false;
    const store::login who = kit::store_login(state_);
    std::optional<posting_result> result;
    try {
        result = kit::run_long_on<posting_result>(this, windowTitle(), who.db().params(),
                                                  [&](connection& conn, work_progress&) {
                                                      // The login is copied and pointed at the connection
                                                      // handed to the task, so the posting does not run on
                                                      // the session's own connection.
                                                      store::login on = who;
                                                      on.conn = &conn;
                                                      return post_voucher(on, lines, setup_);
                                                  });
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    // No result means there is no outcome to report, so the screen simply stays as it is.
    if (!result)
        return false;
    // The posting can still refuse after the earlier check has passed; it then names the line, if
    // there is one, and the reason.
    if (!result->posted) {
        if (result->line >= 0)
            grid_->setCurrentCell(result->line, 0);
        show_message(result->message);
        return false;
    }
    show_notice(posting_texts::posted_notice(result->voucher.serial, result->voucher.paygir));
    // Closing comes last, once the serial and `paygir` numbers have been shown; no member is used
    // after it.
    close_form(this);
    return true;
}

void register_voucher_form()
{
    // The hand-off arrives inside a variant under the key "handoff". If that holds no
    // `voucher_handoff`, the screen gets a default-constructed one.
    form_registry::instance().add(voucher_form::form, [](const form_args& args) -> QWidget* {
        return new voucher_form(current_login(), args.value(QStringLiteral("handoff")).value<voucher_handoff>());
    });
}

} // namespace kavon::assets
