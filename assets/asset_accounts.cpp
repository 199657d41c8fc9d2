/*
 * Loads, edits and saves a company's list of asset accounts, each paired with the expense account
 * for its depreciation. A line is four texts in a fixed order, expense name, expense code, asset
 * name and asset code, and the query, the grid columns and the save all rely on those positions.
 * The form fills its grid once when built; saving checks every line first and then replaces the
 * whole stored list, so a refused list changes nothing.
 */
#include "assets/asset_accounts.h"

#include <QBoxLayout>
#include <QPushButton>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/replace_rows.h"
#include "kit/grid/column_groups.h"
#include "kit/grid/line_grid.h"
#include "kit/session.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"
#include "services/ui/look.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::assets {

namespace {

// The level-4 accounts the session holds: name, code.
std::vector<QStringList> level4_accounts(login_state& state)
{
    connection& conn = kit::session_connection(state);
    const lookup_rows& rows = kit::session_lookup(conn, state).use(conn, lookup_list::hasab_moein);
    // The columns are found by name, but each result is put together as name, then code. The pick
    // lists below count on that order: 0 is the name, 1 the code.
    const int code = rows.column(QStringLiteral("number"));
    const int name = rows.column(QStringLiteral("name"));
    std::vector<QStringList> out;
    out.reserve(rows.rows.size());
    for (const QVariantList& r : rows.rows)
        out.push_back({r.value(name).toString().trimmed(), r.value(code).toString().trimmed()});
    return out;
}

} // namespace

std::vector<QStringList> asset_account_lines(connection& conn, short company)
{
    std::vector<QStringList> out;
    // MAX makes the subquery give one value even if several level-4 accounts share the code, and
    // COALESCE turns a missing account into an empty name, so the asset account still gets its
    // line.
    for (const QVariantList& r : conn.rows(
             QStringLiteral("SELECT COALESCE((SELECT MAX(h.name) FROM hasab_hasab h WHERE h.company = m.company "
                            "AND h.level_hasab = 4 AND h.number = m.moein), ''), m.moein, m.name, m.number "
                            "FROM amval_moein m WHERE m.company = ?"),
             {company}))
        out.push_back({r.at(0).toString().trimmed(), r.at(1).toString().trimmed(), r.at(2).toString().trimmed(),
                       r.at(3).toString().trimmed()});
    return out;
}

store::save_outcome save_asset_accounts(const store::login& who, const std::vector<QStringList>& lines)
{
    std::vector<QVariantList> rows;
    for (const QStringList& line : lines) {
        const QString name = line.value(2).trimmed(), number = line.value(3).trimmed();
        // One named line without a code refuses the whole list. This returns before replace_rows()
        // is reached, so the lines already collected are not written either.
        if (!name.isEmpty() && number.isEmpty())
            return store::save_outcome::refused(asset_account_texts::no_code);
        // A line without a name is dropped, even when it has a code. The line "Fuel", "12",
        // "Cars", "7" becomes the row "Cars", "7", "12"; the expense name is not stored, as
        // loading looks it up again from its code.
        if (!name.isEmpty())
            rows.push_back({name, number, line.value(1).trimmed()});
    }
    store::row_set set;
    set.table = QStringLiteral("amval_moein");
    // The same order as the values collected above: name, own code, expense code. Changing one
    // without the other would store codes in the wrong columns.
    set.columns = {QStringLiteral("name"), QStringLiteral("number"), QStringLiteral("moein")};
    set.log = store::write_log{QStringLiteral("بروزآوري"), asset_account_texts::log_text, companies::module_log::amval};
    return store::replace_rows(who, set, rows);
}

asset_accounts_form::asset_accounts_form(login_state& state, QWidget* parent) : QDialog(parent), state_(state)
{
    setObjectName(asset_account_texts::form);
    setWindowTitle(QStringLiteral("ليست معين اموال & اموال "));
    setLayoutDirection(Qt::RightToLeft);
    apply_form_look(this);
    // Captures the form and reads the session's accounts when called, so both pick lists share one
    // source and neither holds a copy made here.
    const auto accounts = [this] { return level4_accounts(state_); };
    const QStringList captions{QStringLiteral("نام معين"), QStringLiteral("كد معين")};
    kit::line_grid::column expense{QStringLiteral("moein_name"), QStringLiteral("نام معين"), 50};
    // The pair {1, 1} ties the list's code to grid column 1, the expense code. The asset name's
    // list below uses {1, 3} for the same code, to reach column 3.
    expense.list = kit::line_grid::pick_list{captions, 0, accounts, {{1, 1}}};
    expense.list->positions = true;
    expense.looked_up = true;
    kit::line_grid::column name{QStringLiteral("name"), QStringLiteral("نام معين"), 50};
    name.list = kit::line_grid::pick_list{captions, 0, accounts, {{1, 3}}};
    name.list->positions = true;
    // An asset account's name is kept as typed.
    name.list->any_text = true;
    grid_ = new kit::line_grid(QStringLiteral("SSDBGrid1"),
                               {expense, {QStringLiteral("moein"), QStringLiteral("كد معين"), 20}, name,
                                {QStringLiteral("number"), QStringLiteral("كد معين"), 20}},
                               this);
    grid_->report_position(true);
    auto* ok = new QPushButton(QStringLiteral("ذخيره"), this);
    ok->setObjectName(QStringLiteral("ok"));
    // Neither button is an automatic default, so Enter pressed while working in the dialog does
    // not save or close it.
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] { save(); });
    auto* cancel = new QPushButton(QStringLiteral("انصراف"), this);
    cancel->setObjectName(QStringLiteral("anseraf"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(grid_);
    column->addLayout(buttons);
    // The expense account's pair and the asset account's pair, each under
    // its caption.
    kit::column_group_strip::over(grid_, {{QStringLiteral("هزينه استهلاک معين اموال"), 0, 1},
                                          {QStringLiteral("معين اموال"), 2, 3}});
    resize(760, 420);
    // At the top of the screen, centred across it.
    place_dialog(this, 0.0);
    try {
        grid_->set_lines(asset_account_lines(kit::session_connection(state_), state_.current_company));
    } catch (const db_error& e) {
        report_db_error(e);
    }
}

bool asset_accounts_form::save()
{
    try {
        const store::save_outcome out = save_asset_accounts(kit::store_login(state_), grid_->lines());
        // A refusal is an ordinary outcome with its own message, unlike a database error, which
        // arrives as an exception. Both return false and leave the typed lines in the grid.
        if (!out.ok()) {
            show_message(out.message);
            return false;
        }
    } catch (const db_error& e) {
        report_db_error(e);
        return false;
    }
    show_notice_text(QStringLiteral(" ذخيره شد "));
    // Cleared only after a successful save, so a refused or failed one leaves the grid's changed
    // mark as it was.
    grid_->set_changed(false);
    return true;
}

} // namespace kavon::assets
