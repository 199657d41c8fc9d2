#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <utility>
#include <vector>

namespace kavon {
class connection;
}

namespace kavon::test {

// Inserts one row into a declared table of the year database: the given
// columns take the given values, every other required column without a
// default takes an empty value of its type (0, '', the empty date, an empty picture). The
// sibling programs' tables are filled this way in tests.
void put_row(connection& conn, const QString& table, const std::vector<std::pair<QString, QVariant>>& values);
// The columns of `table` a row must hold that `given` lacks (not null, no
// default), each with the empty value put_row gives it: what a bulk fill
// adds to its own columns.
std::vector<std::pair<QString, QVariant>> required_blanks(const QString& table, const QStringList& given);

// The same with the values by column name.
void insert_row(connection& conn, const QString& table, const QVariantMap& values);

// The rows `sql` reads, each as its trimmed values joined by '|'.
QStringList joined_rows(connection& conn, const QString& sql, const QVariantList& params = {});

} // namespace kavon::test

// The sibling programs' rows as the tests need them, one family per
// program, each over put_row: the ledger (vouchers, accounts, its settings
// row), trade (sales and purchase documents), stock, treasury (documents,
// banks, settlements), parties, payroll, production, companies,
// and the referrals those programs send into the cartable (`no` as text).
// Later families extend these; none writes a second builder.
namespace kavon::test {

using row_values = std::vector<std::pair<QString, QVariant>>;

// `base` with each of `more` replacing the column of its name (case
// ignored), or added.
row_values merged(row_values base, const row_values& more);

namespace ledger_rows {
// A voucher header of `company`; `more` adds or overrides columns.
void voucher(connection& conn, short company, qint64 serial, qint64 paygir, const row_values& more = {});
// A voucher line under `serial`; `more` adds or overrides columns
// (number3, number4, number5, debit, credit, explain, sale, kharid ...).
void line(connection& conn, short company, qint64 serial, int radif, const row_values& more = {});
// An account of the chart: level 3 (general, number3), 4 (subsidiary,
// number3 and number4) or 5 (detail, number5); `more` its flags.
void account(connection& conn, short company, int level, const QString& number3, const QString& number4,
             const QString& number5, const QString& name, const row_values& more = {});
// The ledger's settings row of `company`.
void setup(connection& conn, short company, const row_values& more = {});
// A change-history row of a voucher (`no_sanad` 1).
void history(connection& conn, short company, qint64 serial, const QString& user, const QString& action,
             const QString& when);
} // namespace ledger_rows

namespace trade_rows {
// A sales or purchase document (`sale_book`) of kind `no_sanad` (1 sale,
// 2 purchase, 3 pro-forma, 5/7 sales returns, 6/8 purchase returns).
void document(connection& conn, short company, int no_sanad, qint64 serial, const row_values& more = {});
// A line of document `serial` (`sale_book_radif`): item `part`, `quantity`
// and `amount` as stored (a return's negative); `more` adds or overrides
// (fee, takhfif, carton, dish ...).
void line(connection& conn, short company, qint64 serial, int radif, const QString& part, const QVariant& quantity,
          qint64 amount, const row_values& more = {});
// A serial entry (`sale_book_serial`) of line `radif_sale` of the document.
void serial_entry(connection& conn, short company, int no_sanad, qint64 serial, int radif_sale, int radif,
                  const QString& part, const row_values& more = {});
// An addition or deduction's definition (`sale_add_menus`) under `code`;
// `more` its percent_add, no_add, arzesh, mabna, mabna_takhfif, takhfif.
void addition_definition(connection& conn, short company, const QString& code, const QString& name,
                         const row_values& more = {});
// The addition `code` chosen on document `serial` of kind `no_sanad`
// (`sale_sanad_add_menus`) with its amount and tick.
void chosen_addition(connection& conn, short company, int no_sanad, qint64 serial, const QString& code,
                     qint64 amount, int tik = 0);
// An item of the item master (`stock_part`); `more` its arzesh, zarib1, price.
void item(connection& conn, short company, const QString& number, const QString& name, const row_values& more = {});
// A discount rule (`sale_takhfif`) for `part` open on every band; `more`
// its darsad (percent), fee (per unit), person, person_sale.
void discount_rule(connection& conn, short company, qint64 serial, const QString& part, const row_values& more = {});
// A person of the party register (`file_person`).
void person(connection& conn, short company, const QString& serial, const QString& family, const QString& name = {},
            const row_values& more = {});
// A settings row of the sales or stock program (`sale_setup`, `stock_setup`).
void setup(connection& conn, const QString& table, short company, const row_values& more = {});
} // namespace trade_rows

namespace stock_rows {
// A stock document (`stock_book`) of kind `no_sanad` (1 receipt, 2 issue).
void document(connection& conn, short company, int no_sanad, qint64 serial, const row_values& more = {});
// A line of it (`stock_book_radif`): item `part`, its quantity in the
// kind's direction (`i_quantity` or `o_quantity`, and `quantity`).
void line(connection& conn, short company, int no_sanad, qint64 serial, qint64 radif, const QString& part,
          double quantity, const row_values& more = {});
// A serial entry of the line of ordinal `radif_sanad` (`stock_book_serial`).
void entry(connection& conn, short company, int no_sanad, qint64 serial, qint64 radif_sanad, const QString& part,
           qint64 radif, const QString& serial_in, const row_values& more = {});
// A change-history row (`stock_sanad_save`) of history kind `no_sanad`
// (6 receipt, 7 issue, 9/10 goods request).
void history(connection& conn, short company, int no_sanad, qint64 sanad, const QString& user, const QString& action,
             const QString& when);
// The stock settings row of `company`.
void setup(connection& conn, short company, const row_values& more = {});
// An item (`stock_part`) and a warehouse (`stock_stock`).
void item(connection& conn, short company, const QString& number, const QString& name);
void warehouse(connection& conn, short company, const QString& serial, const QString& name);
// A goods request (`stock_request`) and its line (`stock_request_radif`).
void request(connection& conn, short company, qint64 serial, const row_values& more = {});
void request_line(connection& conn, short company, qint64 serial, int radif, const QString& part, double quantity,
                  double quantity_ok = 0, const row_values& more = {});
// A production card (`tolid_generate`) with `tolid` = `serial` unless
// `more` says otherwise, and a machine (`tolid_machine`).
void card(connection& conn, short company, qint64 serial, const row_values& more = {});
void machine(connection& conn, short company, qint64 serial, const QString& name);
} // namespace stock_rows

namespace treasury_rows {
// A treasury document (`nagad_sanad`) of kind `no_sanad` (1 cash
// receipt, 2 cash payment, 3 cheque receipt, 4 cheque payment).
// A line is a row of its own: give each its `radif` in `more`.
void document(connection& conn, short company, int no_sanad, qint64 serial, const row_values& more = {});
// A bank account or cash box (`nagad_bank`).
void bank(connection& conn, short company, qint64 serial, const QString& bank, const row_values& more = {});
// A settlement line (`nagad_sanad_factor`) of document `serial` of kind
// `no_sanad`: `more` names the invoice settled (forosh, kharid), the
// amount, number_check, year, no_kharid_forosh, vagozar.
void settlement(connection& conn, short company, qint64 serial, int no_sanad, const row_values& more = {});
// A state of cheque `cheque` of document `serial` (`nagad_sanad_situation`).
void state(connection& conn, short company, qint64 serial, qint64 radif, const QString& cheque, const QString& name,
           const row_values& more = {});
// The treasury settings row of `company`.
void setup(connection& conn, short company, const row_values& more = {});
} // namespace treasury_rows

namespace party_rows {
// A party of the register (`file_person`) by its code.
void person(connection& conn, short company, const QString& serial, const QString& family, const row_values& more = {});
} // namespace party_rows

namespace payroll_rows {
// A pay slip (`person_hogog`) of a person for month 1..12; `more` its
// amounts (khales, sum_maliat, bimeh23, bimeh7, sum_add_work, sum_adding).
void slip(connection& conn, short company, const QString& person, int month, const row_values& more = {});
} // namespace payroll_rows

namespace production_rows {
// A stock item (`stock_part`) by its number.
void part(connection& conn, short company, const QString& number, const QString& name, const row_values& more = {});
// A production card (`tolid_generate`) of item `part`.
void card(connection& conn, short company, qint64 serial, const QString& part, const row_values& more = {});
} // namespace production_rows

namespace company_rows {
// A company of the year database (`company`).
void company(connection& conn, short serial, const QString& name);
} // namespace company_rows

namespace referral_rows {
// A sibling program's referral of document `number` of referral kind
// `kind` (13 the voucher ...) from `sender` to `recipient`: its referral row
// and its cartable item `serial` (kind as text), unanswered.
void refer(connection& conn, short company, int kind, qint64 number, qint64 serial, const QString& sender,
           const QString& recipient, const QString& subject = QStringLiteral("بررسي سند"));
} // namespace referral_rows

} // namespace kavon::test
