/*
 * Sets up fiscal years for the contract report tests and fills them with contracts and invoices. A
 * test opens the years with the tables it needs, starts a session over one of them, adds rows and
 * then asks report() for the screen. The row helpers give defaults that the caller's own columns
 * override. The recording forms take the place of the ones a drill button opens, so a test can see
 * which key was asked for.
 */
#include "tests/support/contract_report_years.h"

#include <algorithm>

#include "access/user_rights.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/test_database.h"

namespace kavon::test {


// A table in `more` that is already listed is skipped, as create_tables would otherwise be given
// it twice. The names are compared with their case, so the same table in another spelling would be
// added again.
QStringList contract_report_tables(const QStringList& more)
{
    QStringList tables = {QStringLiteral("gharar_sanad"),     QStringLiteral("gharar_setup"),
                          QStringLiteral("gharar_sanad_part"), QStringLiteral("gharar_sanad_money"),
                          QStringLiteral("file_person"),       QStringLiteral("nagad_sanad"),
                          QStringLiteral("nagad_bank"),        QStringLiteral("sale_book"),
                          QStringLiteral("sale_book_radif"),   QStringLiteral("stock_book"),
                          QStringLiteral("stock_book_radif"),  QStringLiteral("stock_part"),
                          QStringLiteral("stock_stock"),       QStringLiteral("stock_setup")};
    for (const QString& t : more)
        if (!tables.contains(t))
            tables << t;
    return tables;
}

QStringList contract_book_tables()
{
    return contract_report_tables({QStringLiteral("center"), QStringLiteral("projeh"), QStringLiteral("list_desc"),
                                   QStringLiteral("file_setup"), QStringLiteral("center_setup"),
                                   QStringLiteral("projeh_setup"), QStringLiteral("tables_status")});
}

void contract_report_years::open(const QStringList& tables)
{
    server = server_entry::parse(test_server_text());
    older_year = private_year(server, true);
    current_year = private_year(server, true);
    older = year_store::open(server, older_year);
    current = year_store::open(server, current_year);
    create_tables(*older, tables);
    create_tables(*current, tables);
}

// The older year isn't touched. On a new struct `older` stays null and `older_year` empty, and
// years() still puts that empty name first.
void contract_report_years::open_current(const QStringList& tables)
{
    server = server_entry::parse(test_server_text());
    current_year = private_year(server, true);
    current = year_store::open(server, current_year);
    create_tables(*current, tables);
}

std::unique_ptr<kit::report_screen> contract_report_years::report(kit::report_decl& decl) const
{
    // This changes the caller's declaration. The year names are copied into the lambda, so it
    // doesn't depend on this struct living on, and years opened later don't reach a declaration
    // already prepared.
    decl.year_list = [years = years()](login_state&) { return years; };
    return std::make_unique<kit::report_screen>(decl, current_login());
}

void contract_row(connection& c, int serial, const QString& number, const QString& kind, const QString& person,
                  qint64 money, const QString& date, const row_values& more)
{
    // A column in `more` replaces the default of the same name whatever its case; a new name is
    // added.
    put_row(c, QStringLiteral("gharar_sanad"),
            merged({{"serial", serial}, {"number", number}, {"no", kind}, {"person", person}, {"money", money},
                    {"date", date}, {"final", QStringLiteral("1")}, {"situation", QStringLiteral("در حال اجرا")},
                    {"company", 1}},
                   more));
}

void subject_contract_row(connection& c, int serial, const QString& number, const QString& kind, const QString& person,
                          qint64 money, const QString& date, const QString& final)
{
    // For number "12" the subject is "موضوع 12". Both columns go in as overrides, so `final`
    // replaces the "1" that contract_row sets.
    contract_row(c, serial, number, kind, person, money, date,
                 {{"final", final}, {"mozoh", QStringLiteral("موضوع ") + number}});
}

void contract_invoice(connection& c, qint64 serial, int kind, const QString& person, const QString& number,
                      const QString& part, const QVariant& quantity, qint64 amount, const row_values& head,
                      const row_values& line)
{
    // `kind` is written twice, on the document and on its line, because trade_rows::line doesn't
    // set no_sanad itself. The line's `gharar` ties it to the contract. A test that overrides
    // no_sanad in `head` has to do the same in `line`.
    trade_rows::document(c, 1, kind, serial,
                         merged({{"person", person}, {"final", 1}, {"batel", 0}, {"by_pass", 0}}, head));
    trade_rows::line(c, 1, serial, 1, part, quantity, amount, merged({{"no_sanad", kind}, {"gharar", number}}, line));
}

void report_drills::record()
{
    // Old results are cleared first, so a key left by an earlier drill can't pass for a new one.
    contract = party = QVariant();
    party_form.clear();
    // The lambdas hold `this` and stay in the registry, so this struct has to outlive any opening
    // of these forms. They return null, so no window is made.
    form_registry::instance().add(QStringLiteral("gharar_sanad"), [this](const form_args& args) -> QWidget* {
        contract = kit::opening_key(args);
        return nullptr;
    });
    // Both party forms write to the same `party`; `party_form` tells which of them was asked for.
    // The name is copied into each lambda, as the loop variable is gone when it runs.
    for (const QString& form : {QStringLiteral("FILE_real"), QStringLiteral("FILE_unreal")})
        form_registry::instance().add(form, [this, form](const form_args& args) -> QWidget* {
            party = kit::opening_key(args);
            party_form = form;
            return nullptr;
        });
}

void report_session::start(std::shared_ptr<connection> year)
{
    current_login() = admin_session(std::move(year), 1, 1);
    dialogues.start();
}

void report_session::stop()
{
    dialogues.stop();
    current_rights().clear();
}

// Reads the display text, as the user sees it, not the stored value; `row` counts from 0.
QString grid_text(kit::data_grid* grid, int row, const QString& field)
{
    return grid->model()->index(row, grid->column_of_field(field)).data().toString();
}

} // namespace kavon::test
