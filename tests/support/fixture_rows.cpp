/*
 * Writes test rows with only the columns a test cares about. Each helper builds the columns that
 * identify its row, lays the caller's `more` over them with merged() and hands the result to
 * put_row. put_row looks the table up in the declared schema, fills the required columns nobody
 * gave and runs one INSERT. The helpers don't check that a document exists before its lines or
 * that codes match, so a test has to keep its rows in agreement itself.
 */
#include "tests/support/fixture_rows.h"

#include <QDateTime>
#include <QStringList>

#include "database/connection.h"
#include "database/schema.h"

namespace kavon::test {

namespace {

// The empty value of a column's kind: a blank text (the empty date for a
// date column), an empty picture, a fixed time, or 0.
QVariant empty_value(const column_def& c)
{
    // The empty date is ten characters, 4 + 1 + 2 + 1 + 2, so a fixed char column of width 10 is
    // taken for a date. That holds for each such column, whatever it is used for; a test that
    // needs something else there has to give the value.
    if (c.type.is_text())
        return c.type.width == 10 && c.type.kind == column_type::base::char_ ? QStringLiteral("    /  /  ")
                                                                              : QString(QStringLiteral(""));
    if (c.type.kind == column_type::base::image)
        return QByteArray("");
    // A fixed day rather than the current time, so a row is the same on each run.
    if (c.type.kind == column_type::base::datetime)
        return QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    // Every kind not handled above gets 0, so a new kind of column that can't take a number needs
    // its own case before this line.
    return 0;
}

} // namespace

// Picks the columns the engine would refuse to leave out: not null, without a default and not
// among `given`. Columns that may be null or have a default are left to the engine. Names are
// compared without case, so a given "Serial" covers a column declared as "serial".
std::vector<std::pair<QString, QVariant>> required_blanks(const QString& table, const QStringList& given)
{
    const table_def* def = schema::year().find(table);
    // A table the year schema doesn't declare stops the test here, with its name in the message,
    // before any SQL is made.
    if (!def)
        throw db_error(-1, QStringLiteral("put_row"), QStringLiteral("no declared table ") + table);
    std::vector<std::pair<QString, QVariant>> out;
    for (const column_def& c : def->columns)
        if (c.not_null && !c.has_default && !given.contains(c.name, Qt::CaseInsensitive))
            out.emplace_back(c.name, empty_value(c));
    return out;
}

// Turns each row into one text that a test can compare as a whole: a row of "ab  " and 3 becomes
// "ab|3". Trimming hides the padding of fixed width columns, but also means that a null, an empty
// and a blank cell look the same. The order is the query's own, so a test that compares lists
// needs an ORDER BY.
QStringList joined_rows(connection& conn, const QString& sql, const QVariantList& params)
{
    QStringList out;
    for (const QVariantList& r : conn.rows(sql, params)) {
        QStringList cells;
        for (const QVariant& v : r)
            cells << v.toString().trimmed();
        out << cells.join(u'|');
    }
    return out;
}

// The values are bound as parameters; only the table and column names are joined into the text. A
// column name isn't checked against the schema, so a misspelt one is reported by the engine. A
// name given twice also appears twice in the statement; merged() keeps an override from causing
// that.
void put_row(connection& conn, const QString& table, const std::vector<std::pair<QString, QVariant>>& values)
{
    const table_def* def = schema::year().find(table);
    if (!def)
        throw db_error(-1, QStringLiteral("put_row"), QStringLiteral("no declared table ") + table);
    QStringList columns, marks;
    QVariantList params;
    // Names, marks and values are added together and so stay in step: the third name belongs to
    // the third mark and the third value.
    for (const auto& [name, value] : values) {
        columns << name;
        marks << QStringLiteral("?");
        params << value;
    }
    // The blanks are worked out once, before the loop runs, from the names given so far, so adding
    // to `columns` inside the loop doesn't change what is being walked. With number and name given
    // and one more column required, the statement ends up with three names and three marks.
    for (const auto& [name, value] : required_blanks(table, columns)) {
        columns << name;
        marks << QStringLiteral("?");
        params << value;
    }
    // The table's name is taken from its declaration, not from the spelling the caller used.
    conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(def->name, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              params);
}

} // namespace kavon::test

namespace kavon::test {

// The same insert for callers that hold a map. A map is sorted by key, so the columns come in that
// order and not as written; the row is the same either way. Keys that differ only in case count as
// two columns here.
void insert_row(connection& conn, const QString& table, const QVariantMap& values)
{
    std::vector<std::pair<QString, QVariant>> pairs;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        pairs.emplace_back(it.key(), it.value());
    put_row(conn, table, pairs);
}

} // namespace kavon::test

namespace kavon::test {

// Lays `more` over `base` and leaves the caller's list alone, as `base` is a copy. A replaced
// column keeps its place and spelling. With base serial 5, date A and more Date B, final 1, the
// result is serial 5, date B, final 1. An empty `more` gives `base` back.
row_values merged(row_values base, const row_values& more)
{
    for (const auto& [name, value] : more) {
        bool found = false;
        // The names already added are searched too, so if `more` gives a new name twice the later
        // value wins and the column still appears once.
        for (auto& [n, v] : base)
            if (n.compare(name, Qt::CaseInsensitive) == 0) {
                v = value;
                found = true;
            }
        if (!found)
            base.emplace_back(name, value);
    }
    return base;
}


namespace ledger_rows {

// The date is a fixed day in 1403. A test that filters by day gives its own `date` in `more`.
void voucher(connection& conn, short company, qint64 serial, qint64 paygir, const row_values& more)
{
    put_row(conn, QStringLiteral("hasab_sanad"),
            merged({{QStringLiteral("serial"), serial},
                    {QStringLiteral("date"), QStringLiteral("1403/05/10")},
                    {QStringLiteral("company"), company},
                    {QStringLiteral("paygir"), paygir}},
                   more));
}

// The default account number is spelled out at each level: 1, 11 and 110 are the starts of
// 1101001, and number3 "110" followed by number4 "1001" makes the whole. Overriding `number` alone
// leaves the parts as they were, so a test that uses another account has to give all the parts
// that change.
void line(connection& conn, short company, qint64 serial, int radif, const row_values& more)
{
    put_row(conn, QStringLiteral("hasab_sanad_radif"),
            merged({{QStringLiteral("serial"), serial},
                    {QStringLiteral("radif"), radif},
                    {QStringLiteral("company"), company},
                    {QStringLiteral("number"), QStringLiteral("1101001")},
                    {QStringLiteral("number1"), QStringLiteral("1")},
                    {QStringLiteral("number2"), QStringLiteral("11")},
                    {QStringLiteral("number3"), QStringLiteral("110")},
                    {QStringLiteral("number4"), QStringLiteral("1001")},
                    {QStringLiteral("number5"), QString()}},
                   more));
}

// The full number is joined from its three parts, so "110", "1001" and an empty number5 give
// 1101001, the account that line() uses by default. `level` is stored as given and not worked out
// from the parts.
void account(connection& conn, short company, int level, const QString& number3, const QString& number4,
             const QString& number5, const QString& name, const row_values& more)
{
    put_row(conn, QStringLiteral("hasab_hasab"),
            merged({{QStringLiteral("number"), number3 + number4 + number5},
                    {QStringLiteral("name"), name},
                    {QStringLiteral("number3"), number3},
                    {QStringLiteral("number4"), number4},
                    {QStringLiteral("number5"), number5},
                    {QStringLiteral("level_hasab"), level},
                    {QStringLiteral("company"), company}},
                   more));
}

// Only the company is set; the other required settings become blanks or zeros in put_row unless
// `more` gives them.
void setup(connection& conn, short company, const row_values& more)
{
    put_row(conn, QStringLiteral("hasab_setup"), merged({{QStringLiteral("company"), company}}, more));
}

// Takes no overrides, and no_sanad is fixed at 1. `when` is stored exactly as passed, so the
// caller keeps to the layout the program's own stamps have.
void history(connection& conn, short company, qint64 serial, const QString& user, const QString& action,
             const QString& when)
{
    put_row(conn, QStringLiteral("hasab_sanad_save"),
            {{QStringLiteral("sanad"), serial},
             {QStringLiteral("no_sanad"), 1},
             {QStringLiteral("carbar"), user},
             {QStringLiteral("amal"), action},
             {QStringLiteral("datetime"), when},
             {QStringLiteral("company"), company}});
}

} // namespace ledger_rows

namespace {

// Shared by the sales, stock and treasury documents, whose tables all tell a document by serial,
// kind and company. The same serial can therefore be used for two kinds in one test, as far as
// this helper is concerned.
void kind_document(connection& conn, const QString& table, short company, int no_sanad, qint64 serial,
                   const row_values& more)
{
    put_row(conn, table,
            merged({{QStringLiteral("serial"), serial},
                    {QStringLiteral("no_sanad"), no_sanad},
                    {QStringLiteral("company"), company}},
                   more));
}

} // namespace

void trade_rows::document(connection& conn, short company, int no_sanad, qint64 serial, const row_values& more)
{
    kind_document(conn, QStringLiteral("sale_book"), company, no_sanad, serial, more);
}

// `amount` is stored as given and not worked out from the quantity, and the unit `fee` is 0 unless
// overridden. The document's kind isn't a parameter: a test whose query reads no_sanad on the line
// passes it in `more`, as contract_invoice does. `quantity` is a variant, so whole numbers and
// fractions both go in unchanged.
void trade_rows::line(connection& conn, short company, qint64 serial, int radif, const QString& part,
                      const QVariant& quantity, qint64 amount, const row_values& more)
{
    put_row(conn, QStringLiteral("sale_book_radif"),
            merged({{QStringLiteral("serial"), serial},
                    {QStringLiteral("date"), QStringLiteral("1403/05/10")},
                    {QStringLiteral("part"), part},
                    {QStringLiteral("quantity"), quantity},
                    {QStringLiteral("fee"), 0},
                    {QStringLiteral("amount"), amount},
                    {QStringLiteral("radif"), radif},
                    {QStringLiteral("company"), company}},
                   more));
}

// Two row numbers follow each other here, radif_sale first and then radif. Both are int, so
// swapping them compiles and gives a wrong row.
void trade_rows::serial_entry(connection& conn, short company, int no_sanad, qint64 serial, int radif_sale, int radif,
                              const QString& part, const row_values& more)
{
    put_row(conn, QStringLiteral("sale_book_serial"),
            merged({{QStringLiteral("serial"), serial},
                    {QStringLiteral("no_sanad"), no_sanad},
                    {QStringLiteral("radif_sale"), radif_sale},
                    {QStringLiteral("radif"), radif},
                    {QStringLiteral("part"), part},
                    {QStringLiteral("company"), company}},
                   more));
}

// The code goes into the column `serial`, as text; chosen_addition has to be given the same code
// to refer to this definition.
void trade_rows::addition_definition(connection& conn, short company, const QString& code, const QString& name,
                                     const row_values& more)
{
    put_row(conn, QStringLiteral("sale_add_menus"),
            merged({{QStringLiteral("serial"), code}, {QStringLiteral("name"), name}, {QStringLiteral("company"), company}},
                   more));
}

// Mind the columns: `Factor` takes the document's serial, while `Serial` takes the code of the
// addition. The row has no overrides, so each column a test can vary is a parameter.
void trade_rows::chosen_addition(connection& conn, short company, int no_sanad, qint64 serial, const QString& code,
                                 qint64 amount, int tik)
{
    put_row(conn, QStringLiteral("sale_sanad_add_menus"),
            {{QStringLiteral("Factor"), serial},
             {QStringLiteral("Serial"), code},
             {QStringLiteral("No_sanad"), no_sanad},
             {QStringLiteral("Amount"), amount},
             {QStringLiteral("Company"), company},
             {QStringLiteral("Tik"), tik}});
}

void trade_rows::item(connection& conn, short company, const QString& number, const QString& name,
                      const row_values& more)
{
    put_row(conn, QStringLiteral("stock_part"),
            merged({{QStringLiteral("number"), number}, {QStringLiteral("name"), name}, {QStringLiteral("company"), company}},
                   more));
}

// By default the rule names no person, has zero limits and empty dates, and gives neither a fee
// nor a percentage. A test overrides just the conditions it is about, and has to set `fee` or
// `darsad` for the rule to carry a figure.
void trade_rows::discount_rule(connection& conn, short company, qint64 serial, const QString& part,
                               const row_values& more)
{
    put_row(conn, QStringLiteral("sale_takhfif"),
            merged({{QStringLiteral("serial"), serial},
                    {QStringLiteral("part"), part},
                    {QStringLiteral("person"), QString()},
                    {QStringLiteral("person_sale"), QString()},
                    {QStringLiteral("fee"), 0},
                    {QStringLiteral("darsad"), 0},
                    {QStringLiteral("quantity1"), 0},
                    {QStringLiteral("quantity2"), 0},
                    {QStringLiteral("money1"), 0},
                    {QStringLiteral("money2"), 0},
                    {QStringLiteral("date1"), QStringLiteral("    /  /  ")},
                    {QStringLiteral("date2"), QStringLiteral("    /  /  ")},
                    {QStringLiteral("date"), QStringLiteral("1403/01/01")},
                    {QStringLiteral("batel"), 0},
                    {QStringLiteral("company"), company}},
                   more));
}

// `family` comes before `name`, and both are plain texts, so the compiler won't notice them
// swapped. party_rows::person writes to the same table with other defaults.
void trade_rows::person(connection& conn, short company, const QString& serial, const QString& family,
                        const QString& name, const row_values& more)
{
    put_row(conn, QStringLiteral("file_person"),
            merged({{QStringLiteral("serial"), serial},
                    {QStringLiteral("date"), QStringLiteral("1403/01/01")},
                    {QStringLiteral("family"), family},
                    {QStringLiteral("name"), name},
                    {QStringLiteral("company"), company}},
                   more));
}

// Unlike the setup helpers of the ledger, stock and treasury rows, this one takes the table's
// name, so it serves any settings table that has a company column.
void trade_rows::setup(connection& conn, const QString& table, short company, const row_values& more)
{
    put_row(conn, table, merged({{QStringLiteral("company"), company}}, more));
}

void stock_rows::document(connection& conn, short company, int no_sanad, qint64 serial, const row_values& more)
{
    kind_document(conn, QStringLiteral("stock_book"), company, no_sanad, serial, more);
}

namespace stock_rows {

// The quantity is written twice: in `quantity` and in the column for its direction. Kind 1 with 5
// gives i_quantity 5; any other kind gives o_quantity 5. The column of the other direction isn't
// set here and gets a blank only if the schema requires one.
void line(connection& conn, short company, int no_sanad, qint64 serial, qint64 radif, const QString& part,
          double quantity, const row_values& more)
{
    put_row(conn, QStringLiteral("stock_book_radif"),
            merged({{QStringLiteral("serial"), serial},
                    {QStringLiteral("no_sanad"), no_sanad},
                    {QStringLiteral("company"), company},
                    {QStringLiteral("radif"), radif},
                    {QStringLiteral("part"), part},
                    {no_sanad == 1 ? QStringLiteral("i_quantity") : QStringLiteral("o_quantity"), quantity},
                    {QStringLiteral("quantity"), quantity}},
                   more));
}

// The parameters run radif_sanad, part, radif, while trade_rows::serial_entry has its two row
// numbers side by side. A call copied from one to the other needs its order checked.
void entry(connection& conn, short company, int no_sanad, qint64 serial, qint64 radif_sanad, const QString& part,
           qint64 radif, const QString& serial_in, const row_values& more)
{
    put_row(conn, QStringLiteral("stock_book_serial"),
            merged({{QStringLiteral("serial"), serial},
                    {QStringLiteral("no_sanad"), no_sanad},
                    {QStringLiteral("company"), company},
                    {QStringLiteral("radif_sanad"), radif_sanad},
                    {QStringLiteral("radif"), radif},
                    {QStringLiteral("part"), part},
                    {QStringLiteral("serial_in"), serial_in}},
                   more));
}

// The stock counterpart of the ledger history; here the kind is a parameter, since one table holds
// the history of several kinds of document.
void history(connection& conn, short company, int no_sanad, qint64 sanad, const QString& user, const QString& action,
             const QString& when)
{
    put_row(conn, QStringLiteral("stock_sanad_save"),
            {{QStringLiteral("sanad"), sanad},
             {QStringLiteral("no_sanad"), no_sanad},
             {QStringLiteral("carbar"), user},
             {QStringLiteral("amal"), action},
             {QStringLiteral("datetime"), when},
             {QStringLiteral("company"), company}});
}

void setup(connection& conn, short company, const row_values& more)
{
    put_row(conn, QStringLiteral("stock_setup"), merged({{QStringLiteral("company"), company}}, more));
}

// The plain form of trade_rows::item, without overrides. Both write to stock_part, so the same
// number used through both makes two rows for one item, or an error where the table has a unique
// key.
void item(connection& conn, short company, const QString& number, const QString& name)
{
    put_row(conn, QStringLiteral("stock_part"),
            {{QStringLiteral("number"), number}, {QStringLiteral("name"), name}, {QStringLiteral("company"), company}});
}

void warehouse(connection& conn, short company, const QString& serial, const QString& name)
{
    put_row(conn, QStringLiteral("stock_stock"),
            {{QStringLiteral("serial"), serial}, {QStringLiteral("name"), name}, {QStringLiteral("company"), company}});
}

// The date tayid_date starts as the empty date; a test that needs it filled gives it in `more`.
void request(connection& conn, short company, qint64 serial, const row_values& more)
{
    put_row(conn, QStringLiteral("stock_request"),
            merged({{QStringLiteral("serial"), serial},
                    {QStringLiteral("company"), company},
                    {QStringLiteral("date"), QStringLiteral("1403/05/01")},
                    {QStringLiteral("tayid_date"), QStringLiteral("    /  /  ")}},
                   more));
}

// `quantity` comes first and `quantity_ok` second, both as double. Neither is checked against the
// other, so a test can store a second figure that is smaller, equal or larger.
void request_line(connection& conn, short company, qint64 serial, int radif, const QString& part, double quantity,
                  double quantity_ok, const row_values& more)
{
    put_row(conn, QStringLiteral("stock_request_radif"),
            merged({{QStringLiteral("serial"), serial},
                    {QStringLiteral("company"), company},
                    {QStringLiteral("radif"), radif},
                    {QStringLiteral("part"), part},
                    {QStringLiteral("quantity"), quantity},
                    {QStringLiteral("quantity_ok"), quantity_ok}},
                   more));
}

// One number fills both `serial` and `tolid`. An override of one doesn't move the other, which is
// how a test can make them differ.
void card(connection& conn, short company, qint64 serial, const row_values& more)
{
    put_row(conn, QStringLiteral("tolid_generate"),
            merged({{QStringLiteral("serial"), serial},
                    {QStringLiteral("tolid"), serial},
                    {QStringLiteral("company"), company},
                    {QStringLiteral("date"), QStringLiteral("1403/04/20")}},
                   more));
}

void machine(connection& conn, short company, qint64 serial, const QString& name)
{
    put_row(conn, QStringLiteral("tolid_machine"),
            {{QStringLiteral("serial"), serial}, {QStringLiteral("name"), name}, {QStringLiteral("company"), company}});
}

} // namespace stock_rows

// Same shape as the sales and stock documents: kind first, then serial.
void treasury_rows::document(connection& conn, short company, int no_sanad, qint64 serial, const row_values& more)
{
    kind_document(conn, QStringLiteral("nagad_sanad"), company, no_sanad, serial, more);
}

void treasury_rows::bank(connection& conn, short company, qint64 serial, const QString& bank, const row_values& more)
{
    put_row(conn, QStringLiteral("nagad_bank"),
            merged({{QStringLiteral("serial"), serial}, {QStringLiteral("bank"), bank}, {QStringLiteral("company"), company}},
                   more));
}

// Here the serial comes before the kind, the reverse of document(). Both are whole numbers that
// convert silently, so a call in the wrong order compiles.
void treasury_rows::settlement(connection& conn, short company, qint64 serial, int no_sanad, const row_values& more)
{
    put_row(conn, QStringLiteral("nagad_sanad_factor"),
            merged({{QStringLiteral("serial"), serial}, {QStringLiteral("no_sanad"), no_sanad},
                    {QStringLiteral("company"), company}},
                   more));
}

// Sets `name` and `laghab` to empty texts and `char_name` to one fixed letter. A test that depends
// on these columns gives them in `more`, where they replace the defaults.
void party_rows::person(connection& conn, short company, const QString& serial, const QString& family,
                        const row_values& more)
{
    put_row(conn, QStringLiteral("file_person"),
            merged({{QStringLiteral("serial"), serial},
                    {QStringLiteral("family"), family},
                    {QStringLiteral("name"), QString()},
                    {QStringLiteral("laghab"), QString()},
                    {QStringLiteral("company"), company},
                    {QStringLiteral("char_name"), QStringLiteral("ا")}},
                   more));
}

// The slip is tied to its person by the text code and to its month by number; the amounts are left
// to `more`, and required ones that aren't given become 0.
void payroll_rows::slip(connection& conn, short company, const QString& person, int month, const row_values& more)
{
    put_row(conn, QStringLiteral("person_hogog"),
            merged({{QStringLiteral("person"), person}, {QStringLiteral("mah_number"), month},
                    {QStringLiteral("company"), company}},
                   more));
}

// Writes the same row as trade_rows::item, so a test that uses both sets of helpers should add
// each item through one of them only.
void production_rows::part(connection& conn, short company, const QString& number, const QString& name,
                           const row_values& more)
{
    put_row(conn, QStringLiteral("stock_part"),
            merged({{QStringLiteral("number"), number}, {QStringLiteral("name"), name}, {QStringLiteral("company"), company}},
                   more));
}

// Differs from stock_rows::card in taking the part and in its defaults: the date is 1403/01/10
// instead of 1403/04/20, and `lot_number` is set to an empty text. Here too `tolid` repeats the
// serial.
void production_rows::card(connection& conn, short company, qint64 serial, const QString& part, const row_values& more)
{
    put_row(conn, QStringLiteral("tolid_generate"),
            merged({{QStringLiteral("serial"), serial},
                    {QStringLiteral("tolid"), serial},
                    {QStringLiteral("part"), part},
                    {QStringLiteral("date"), QStringLiteral("1403/01/10")},
                    {QStringLiteral("lot_number"), QString()},
                    {QStringLiteral("company"), company}},
                   more));
}

// Inserts the row directly with a serial the test picks, where add_company goes through the
// register and gets its code back. What the register does beyond this one row doesn't happen here.
void company_rows::company(connection& conn, short serial, const QString& name)
{
    put_row(conn, QStringLiteral("company"), {{QStringLiteral("serial"), serial}, {QStringLiteral("name"), name}});
}

// The serial and `radif` are both qint64 and stand side by side, serial first. Several states of
// one cheque are made by calling this again with the same `cheque` and another `radif`.
void treasury_rows::state(connection& conn, short company, qint64 serial, qint64 radif, const QString& cheque,
                          const QString& name, const row_values& more)
{
    put_row(conn, QStringLiteral("nagad_sanad_situation"),
            merged({{QStringLiteral("serial"), serial},
                    {QStringLiteral("company"), company},
                    {QStringLiteral("radif"), radif},
                    {QStringLiteral("check_hasab"), cheque},
                    {QStringLiteral("situation_name"), name}},
                   more));
}

void treasury_rows::setup(connection& conn, short company, const row_values& more)
{
    put_row(conn, QStringLiteral("nagad_setup"), merged({{QStringLiteral("company"), company}}, more));
}

// One referral is two rows that have to agree. `serial` is the inbox row's own serial and is
// repeated in the first row's `inbox`; `number` is stored as daftar_num in the first and as sanad
// in the second. With number 7 and serial 3, the first row holds daftar_num 7, inbox 3 and the
// second serial 3, sanad 7.
void referral_rows::refer(connection& conn, short company, int kind, qint64 number, qint64 serial,
                          const QString& sender, const QString& recipient, const QString& subject)
{
    // One stamp is used for both rows, so their times can't differ. Its day matches the fixed
    // dates written beside it.
    const QString when = QStringLiteral("1403/05/10  09:00:00 ");
    put_row(conn, QStringLiteral("kavon_auto_arja"),
            {{QStringLiteral("daftar_num"), number},
             {QStringLiteral("company"), company},
             {QStringLiteral("no"), kind},
             {QStringLiteral("radif"), 1},
             {QStringLiteral("mahal"), recipient},
             {QStringLiteral("faras"), sender},
             {QStringLiteral("inbox"), serial},
             {QStringLiteral("status"), QStringLiteral("ارجاع شده")},
             {QStringLiteral("arja_date"), QStringLiteral("1403/05/10")},
             {QStringLiteral("zaman_arja"), when}});
    // The kind is stored as a number in the first table but as text in this one, hence the
    // conversion below.
    put_row(conn, QStringLiteral("Kavon_inbox"),
            {{QStringLiteral("serial"), serial},
             {QStringLiteral("sanad"), number},
             {QStringLiteral("radif"), 1},
             {QStringLiteral("date"), QStringLiteral("1403/05/10")},
             {QStringLiteral("girandeh"), recipient},
             {QStringLiteral("faras"), sender},
             {QStringLiteral("company"), company},
             {QStringLiteral("no"), QString::number(kind)},
             {QStringLiteral("mozoh"), subject},
             {QStringLiteral("olaviat"), QStringLiteral("عادي")},
             {QStringLiteral("zaman_arja"), when}});
}

} // namespace kavon::test
