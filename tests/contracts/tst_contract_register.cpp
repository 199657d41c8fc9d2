// The contract register on the engine under test: the save's fifteen
// checks in their order, the serials a new contract takes (two stations at
// once too), the quoted number kept, the date order, a film contract's own
// columns and rows kept, the use check over the fifteen quoting places, and
// the delete that moves every row hanging on a later serial down.
#include <QtTest>

#include "contracts/contract_register.h"
#include "contracts/contract_views.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/register_store.h"
#include "database/store/store_texts.h"
#include "database/store/usage_registry.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/second_station.h"
#include "tests/contracts/contract_register_fixture.h"
#include "tests/contracts/contract_tables.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::contracts;
using store::declared_record;
using store::declared_row;
using store::save_outcome;

namespace {

// The two lists are only read here. They are joined to the contract's own tables when the tables
// are made in initTestCase() and when they are emptied in init().
const QStringList& quoting_tables = test::contract_quoting_tables;
const QStringList& film_tables = test::contract_film_tables;

// Wraps a reason in the frame the register puts round its refusals, so the expected text goes
// through the same function as the real one. The reason is decoded as UTF-8, and its leading,
// trailing and doubled blanks count, because QCOMPARE looks for an exact match.
QString cr2(const char* reason) { return contract_texts::refusal(QString::fromUtf8(reason)); }

} // namespace

// All tests share one database through conn_, and init() empties it before each run, so a test may
// count on the first contract taking serial 1. Records are built by typed(), stored through a
// register_store and read back as plain SQL by rows(), past the store's own reading. States the
// register would not produce itself, such as a flag set behind its back, are written with
// conn_->exec(). Tests of two stations run their second half on a thread with its own connection.
class tst_contract_register : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    // Builds a new store over the connection given. Code on a second station's thread must pass
    // the connection it was handed, because the form without an argument takes conn_, which
    // belongs to the first station. A login refers to its connection by pointer, so the connection
    // has to outlive the store.
    store::register_store contracts(connection& conn)
    {
        return store::register_store(*contract_register(), test::store_login(conn));
    }
    store::register_store contracts() { return contracts(*conn_); }

    // A contract as the screen hands it in: every required box filled, one
    // goods line, one schedule row, one deduction.
    declared_record typed(const QString& number, const QString& date = QStringLiteral("1403/02/01"))
    {
        // These values pass all the checks, so a test can spoil one box and know which check
        // answers. Person 11 is the party init() puts in, and the contract date comes before the
        // start, which comes before the end.
        declared_record r;
        r.row.set(QStringLiteral("number"), number);
        r.row.set(QStringLiteral("date"), date);
        r.row.set(QStringLiteral("date_begin"), QStringLiteral("1403/02/05"));
        r.row.set(QStringLiteral("date_end"), QStringLiteral("1403/12/29"));
        r.row.set(QStringLiteral("person"), QStringLiteral("11"));
        r.row.set(QStringLiteral("money"), qlonglong(5000000));
        r.row.set(QStringLiteral("no"), QStringLiteral("فروش"));
        r.row.set(QStringLiteral("situation"), QStringLiteral("در حال اجرا"));
        // The currency triple starts in its empty state: amount 0, no type, rate 0. Tests that
        // need a currency have to set all three, or the save is refused.
        r.row.set(QStringLiteral("dollar"), QStringLiteral("0"));
        r.row.set(QStringLiteral("no_dollar"), QString());
        r.row.set(QStringLiteral("dollar_change"), qlonglong(0));
        r.row.set(QStringLiteral("rasmi"), 1);
        r.row.set(QStringLiteral("mozoh"), QStringLiteral("تامين"));
        // The line agrees with itself: a quantity of 2.5 at a fee of 1000 makes 2500. Item 101 is
        // one init() puts in stock, which the check of the goods lines needs.
        r.lines[contract_lines::goods] = {declared_row{{QStringLiteral("part"), QStringLiteral("101")},
                                                       {QStringLiteral("quantity"), 2.5},
                                                       {QStringLiteral("fee"), qlonglong(1000)},
                                                       {QStringLiteral("amount"), qlonglong(2500)},
                                                       {QStringLiteral("explain"), QStringLiteral("اول")}}};
        // The date lies ahead of the rows schedule_row_of_zero() adds, so this row comes first
        // when the schedule is read by date.
        r.lines[contract_lines::schedule] = {declared_row{{QStringLiteral("date"), QStringLiteral("1403/03/01")},
                                                          {QStringLiteral("money"), qlonglong(1000)},
                                                          {QStringLiteral("attach"), QStringLiteral("قسط")}}};
        r.lines[contract_lines::deductions] = {declared_row{{QStringLiteral("name"), QStringLiteral("بيمه")},
                                                            {QStringLiteral("money"), qlonglong(50)},
                                                            {QStringLiteral("attach"), QString()}}};
        return r;
    }

    // Stores a new contract and returns the serial it took; the null second argument means there
    // is no earlier state to compare with. It throws on a refusal because QVERIFY cannot be used
    // in a function that returns a value. The exception carries the store's message, so the cause
    // is not lost. The date matters when several contracts are saved, since the order of dates is
    // checked by default.
    qint64 save_new(const QString& number, const QString& date = QStringLiteral("1403/02/01"))
    {
        const save_outcome out = contracts().save(typed(number, date), nullptr);
        if (!out.ok())
            throw std::runtime_error(out.message.toStdString());
        return out.key.toLongLong();
    }

    // Gives one string for each row, its columns joined by a bar, as in "2|ق-2|0||1", where the
    // empty place is a column without text. The order of the strings is that of the query, so a
    // query that can return several rows needs its own ORDER BY.
    QStringList rows(const QString& sql, const QVariantList& params = {})
    {
        return test::joined_rows(*conn_, sql, params);
    }

    // Writes a row that quotes a contract number straight into one of the quoting tables, without
    // the screen that would normally make it. The default serial 9 is the number the expected use
    // messages end with. The kind counts only for tables whose words depend on it.
    void quote(const QString& table, const QString& number, qint64 kind = 1, short company = 1, qint64 serial = 9)
    {
        test::quote_contract(*conn_, table, number, kind, company, serial);
    }

private slots:
    // Runs once, before the first test. A table the tests write to has to be named both here and
    // in init(): without it here the DELETE fails, and without it there its rows stay for the next
    // test.
    void initTestCase()
    {
        conn_ = test::fresh_database();
        const QStringList tables = test::contract_own_tables
            + QStringList{QStringLiteral("pictures"),      QStringLiteral("data_public"),
                          QStringLiteral("kavon_auto_arja"), QStringLiteral("Kavon_inbox"),
                          QStringLiteral("tables_status"), QStringLiteral("nagad_ruved"),
                          QStringLiteral("nagad_ruved_radif"), QStringLiteral("file_person"),
                          QStringLiteral("nagad_bank")};
        test::create_tables(*conn_, tables + quoting_tables + film_tables);
    }

    // Qt Test calls this before each test function and again before each of its data rows, so a
    // data row never sees what the row before it stored. Emptying the tables also starts the
    // serials again at 1, which many expected values rest on.
    void init()
    {
        // A table name cannot be bound as a parameter in SQL, so it is put into the statement as
        // text. The names come from the fixed lists here and never from a test's data.
        for (const QString& t : test::contract_own_tables
                     + QStringList{QStringLiteral("pictures"), QStringLiteral("data_public"),
                                   QStringLiteral("kavon_auto_arja"), QStringLiteral("Kavon_inbox"),
                                   QStringLiteral("nagad_ruved"), QStringLiteral("nagad_ruved_radif"),
                                   QStringLiteral("file_person"), QStringLiteral("nagad_bank")}
                 + quoting_tables + film_tables)
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(t));
        // The party and the items go in after the tables are emptied, since their own tables are
        // emptied too. Without them typed() would name a person and an item that do not exist.
        conn_->exec(test::contract_party_row);
        conn_->exec(QStringLiteral("INSERT INTO stock_part (company, number, name) VALUES (1, '101', 'پيچ')"));
        conn_->exec(QStringLiteral("INSERT INTO stock_part (company, number, name) VALUES (1, '102', 'مهره')"));
    }

    // The first contract of a company is 1 and the next 2; the header, its
    // lines, the history ("درج", then "ثبت") and the log rows are written;
    // the final flag starts "0".
    void saves_number_and_log()
    {
        QCOMPARE(save_new(QStringLiteral("ق-1")), qint64(1));
        QCOMPARE(save_new(QStringLiteral("ق-2")), qint64(2));
        store::register_store s = contracts();
        // The record as loaded is kept untouched as the state the user saw, and the changes go
        // into a copy. The save takes both and compares the first with what is stored, which is
        // how it can tell that another station was there meanwhile.
        const std::optional<declared_record> loaded = s.load(1);
        QVERIFY(loaded);
        QCOMPARE(loaded->lines.value(contract_lines::goods).size(), size_t(1));
        // typed() hands in no part_name. The load adds it by looking up item 101, so this also
        // shows that the line was joined to the stock row from init().
        QCOMPARE(loaded->lines.value(contract_lines::goods).front().text(QStringLiteral("part_name")), QStringLiteral("پيچ"));
        declared_record changed = *loaded;
        changed.row.set(QStringLiteral("attach"), QStringLiteral("تازه"));
        const save_outcome out = s.save(changed, &*loaded);
        QVERIFY2(out.ok(), qPrintable(out.message));
        // Contract 1 has the new attach text while contract 2 still has none, so the second save
        // touched its own row only. The final column holds "0" although typed() does not set it.
        QCOMPARE(rows(QStringLiteral("SELECT serial, number, final, attach, rasmi FROM gharar_sanad ORDER BY serial")),
                 (QStringList{QStringLiteral("1|ق-1|0|تازه|1"), QStringLiteral("2|ق-2|0||1")}));
        QCOMPARE(rows(QStringLiteral("SELECT serial, part, fee, amount FROM gharar_sanad_part ORDER BY serial")),
                 (QStringList{QStringLiteral("1|101|1000|2500"), QStringLiteral("2|101|1000|2500")}));
        // Read by itself as a number, so that the test does not depend on how the column writes a
        // decimal as text.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT quantity FROM gharar_sanad_part WHERE serial = 1")).toDouble(), 2.5);
        // The rows are sorted by the word and not by time, which is why the later "ثبت" stands
        // before the earlier "درج" for contract 1. Contract 2 was saved once and has a single row.
        QCOMPARE(rows(QStringLiteral("SELECT sanad, no_sanad, amal, carbar FROM gharar_sanad_save ORDER BY sanad, amal")),
                 (QStringList{QStringLiteral("1|28|ثبت|tester"), QStringLiteral("1|28|درج|tester"),
                              QStringLiteral("2|28|درج|tester")}));
        QCOMPARE(rows(QStringLiteral("SELECT amal, attach FROM gharar_carbar_control ORDER BY amal")),
                 (QStringList{QStringLiteral("بروزآوري|قراردادها  شماره ق-1"), QStringLiteral("درج|قراردادها  شماره ق-1"),
                              QStringLiteral("درج|قراردادها  شماره ق-2")}));
    }

    // Each of the fifteen checks, the first to fail, with its text and the
    // box the focus goes to; the store refuses the same inside its
    // transaction and writes nothing.
    void checks_in_order_data()
    {
        // The column is mostly the box that gets the bad value. Two names are no columns of the
        // header, "part" and "dollar+type"; checks_in_order() knows them and changes the goods
        // lines or two boxes at once.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const auto row = [](const char* name, const char* column, const QVariant& value, const QString& message,
                            const char* focus) {
            QTest::newRow(name) << QString::fromLatin1(column) << value << message << QString::fromLatin1(focus);
        };
        row("1 final", "final", QStringLiteral("1"), cr2(" سند قطعي شده ميباشد "), "");
        // Blanks alone count as nothing typed, so the check must look at the trimmed text.
        row("2 number", "number", QStringLiteral("   "), cr2("شماره قرارداد  وارد نشده است "), "mnumber");
        // This is what an empty date box hands in: the mask with its slashes and no digits. It has
        // to count as a missing date and not as a malformed one, which would get other words.
        row("3 date", "date", QStringLiteral("    /  /  "), cr2(" تاريخ قرارداد وارد نشده است "), "MDATE");
        row("4 start", "date_begin", QStringLiteral("    /  /  "), cr2(" تاريخ شروع قرارداد وارد نشده است "), "mdate_begin");
        row("5 end", "date_end", QStringLiteral("    /  /  "), cr2(" تاريخ خاتمه قرارداد وارد نشده است "), "mdate_end");
        row("6 party", "person", QString(), cr2("  طرف قرارداد مشخص نشده است "), "person_list");
        row("7 amount", "money", qlonglong(0), cr2(" مبلغ قرارداد وارد نشده است "), "mmoney");
        row("8 kind", "no", QString(), cr2(" نوع قرارداد مشخص نشده است "), "mno");
        // The type and the rate are both missing here, as the loaded contract has neither. The
        // type is asked for first, so this row also fixes the order of checks 9 and 10.
        row("9 currency without type", "dollar", QStringLiteral("100"),
            cr2(" مبلغ ارز وارد شده است ولي نوع ارز مشخص نشده است "), "mNO_DOLLAR");
        // Amount and type are set together, which gets past check 9 and leaves the rate of 0 as
        // the first thing wrong.
        row("10 currency without rate", "dollar+type", QStringLiteral("100"),
            cr2(" مبلغ ارز وارد شده است ولي نرخ تبديل مشخص نشده است "), "mdollar_change");
        row("11 type without currency", "no_dollar", QStringLiteral("دلار"),
            cr2(" مبلغ ارز وارد نشده است ولي نوع ارز مشخص شده است "), "mNO_DOLLAR");
        row("12 rate without currency", "dollar_change", qlonglong(42000),
            cr2(" مبلغ ارز وارد نشده است ولي نرخ تبديل مشخص شده است "), "mdollar_change");
        row("13 situation", "situation", QString(), cr2(" وضعيت قرارداد مشخص نشده است "), "msituation");
        // The number belongs to the contract checks_in_order() saves before its own, so here a
        // saved contract tries to take over another's number.
        row("14 duplicate", "number", QStringLiteral("ق-9"), cr2(" شماره قرارداد تکراري ميباشد "), "mnumber");
        // The text names the goods line by its place in the list, and it does not go through
        // cr2(), because the message for a line has its own form. The focus is empty, as no single
        // box of the header is at fault.
        row("15 unknown item", "part", QStringLiteral("999"),
            QStringLiteral("خطا در خط 3\r كالا بطور صحيح وارد نشده است . "), "");
    }
    // Changes a copy of a stored contract so that one check fails, asks the check directly, and
    // then tries the save. Both have to give the same message and the same box, and the save has
    // to leave the tables as they were.
    void checks_in_order()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // Takes serial 1 and holds the number that row 14 tries to reuse. The contract under test
        // is the second one, with serial 2.
        save_new(QStringLiteral("ق-9"));
        const qint64 mine = save_new(QStringLiteral("ق-1"));
        store::register_store s = contracts();
        const std::optional<declared_record> loaded = s.load(mine);
        QVERIFY(loaded);
        declared_record r = *loaded;
        // The flag is set in the table and not in the record, which still carries the "0" it was
        // loaded with. The check must therefore read the stored flag; one that believed the record
        // would let the save through.
        if (column == QLatin1String("final")) {
            conn_->exec(QStringLiteral("UPDATE gharar_sanad SET final = '1' WHERE serial = ?"), {mine});
            // Every other box is wrong as well: the final flag comes first.
            r.row.set(QStringLiteral("number"), QString());
        } else if (column == QLatin1String("part")) {
            // Lines 1 and 2 name items (or no code at all); line 3 none.
            auto& goods = r.lines[contract_lines::goods];
            goods.push_back(declared_row{{QStringLiteral("part"), QString()}, {QStringLiteral("explain"), QStringLiteral("نام")}});
            goods.push_back(declared_row{{QStringLiteral("part"), value}});
        } else if (column == QLatin1String("dollar+type")) {
            // The rate is not touched and keeps the loaded 0, which is the fault this row is
            // about.
            r.row.set(QStringLiteral("dollar"), value);
            r.row.set(QStringLiteral("no_dollar"), QStringLiteral("دلار"));
        } else {
            r.row.set(column, value);
        }
        const std::optional<contract_refusal> checked = check_contract(*conn_, 1, r, false);
        QVERIFY(checked);
        QCOMPARE(checked->message, message);
        QCOMPARE(checked->focus, focus);
        // The picture is taken after the flag may have been set by SQL, so that change does not
        // count as one made by the save. All columns are read, so a write to any of them would
        // show.
        const QStringList before = rows(QStringLiteral("SELECT * FROM gharar_sanad ORDER BY serial"));
        const int history = rows(QStringLiteral("SELECT sanad FROM gharar_sanad_save")).size();
        const save_outcome out = s.save(r, &*loaded);
        // Compared as int so that a mismatch prints the two values. The kind matters as well as
        // the text: a save can also fail as changed or vanished, and those call for another answer
        // from the screen.
        QCOMPARE(int(out.what), int(save_outcome::kind::refused));
        QCOMPARE(out.message, message);
        QCOMPARE(out.focus, focus);
        QCOMPARE(rows(QStringLiteral("SELECT * FROM gharar_sanad ORDER BY serial")), before);
        QCOMPARE(rows(QStringLiteral("SELECT sanad FROM gharar_sanad_save")).size(), history);
    }

    // Values the store refuses, whichever caller writes: a header date or
    // a schedule date that is no day of the calendar (said in the date
    // box's words), a number beyond its column, a text over its width or
    // holding a NUL (the invalid-value text). The refusal names the column
    // or the lines; nothing is written, a new contract or a saved one.
    void stored_values_data()
    {
        // An empty message means the value is a good one and the save must succeed. "schedule" and
        // "schedule money" are no header columns; stored_values() turns them into a change of the
        // first schedule row.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString month = cr2(" خطا ماه صحيح وارد نشده است ");
        const QString day = cr2(" خطا روز صحيح وارد نشده است ");
        const QString invalid = store::texts::invalid_value;
        const QString schedule = contract_lines::schedule;
        const auto row = [](const char* name, const char* column, const QVariant& value, const QString& message,
                            const QString& focus) {
            QTest::newRow(name) << QString::fromLatin1(column) << value << message << focus;
        };
        // The month is looked at before the day: month 14 gets the month's words although day 05
        // would do.
        row("date month 14", "date", QStringLiteral("1405/14/05"), month, QStringLiteral("date"));
        // Esfand has 30 days only in a leap year of the calendar. 1404 is an ordinary year and
        // ends on the 29th, while 1403 is a leap year, so 1403/12/30 further down is accepted.
        row("start Esfand 30 of 1404", "date_begin", QStringLiteral("1404/12/30"), day, QStringLiteral("date_begin"));
        // Mehr is the seventh month, and the months from the seventh on have no 31st day.
        row("end Mehr 31", "date_end", QStringLiteral("1403/07/31"), day, QStringLiteral("date_end"));
        // A date without its leading zeros is refused even though it names a real day. Dates are
        // stored and compared as text, and "1403/1/1" would not sort in its place among dates such
        // as "1403/01/01". The words are those for a wrong day.
        row("date unpadded", "date", QStringLiteral("1403/1/1"), day, QStringLiteral("date"));
        row("schedule month 14", "schedule", QStringLiteral("1405/14/05"), month, schedule);
        row("schedule Esfand 30 of 1404", "schedule", QStringLiteral("1404/12/30"), day, schedule);
        row("schedule Mehr 31", "schedule", QStringLiteral("1403/07/31"), day, schedule);
        row("schedule unpadded", "schedule", QStringLiteral("1403/1/1"), day, schedule);
        // The text is made of 21 Persian letters, so the width has to be judged on the text and
        // not on plain Latin letters.
        row("number over its width", "number", QString(21, u'ق'), invalid, QStringLiteral("number"));
        // The NUL stands behind text that is valid by itself. A check that stopped reading at the
        // first NUL would see only the good part and miss it.
        row("NUL in the subject", "mozoh", QStringLiteral("تامين") + QChar(u'\0'), invalid, QStringLiteral("mozoh"));
        // Handed in as text, because no 64-bit integer could hold it; the largest signed one is
        // 9223372036854775807. The store has to refuse such a value and not cut it down to
        // something that fits.
        row("amount beyond 64 bits", "money", QStringLiteral("99999999999999999999999"), invalid,
            QStringLiteral("money"));
        // This value fits into 64 bits but not into 32, whose largest signed number is 2147483647.
        // The limit applied must be that of the column and not that of the widest integer.
        row("official mark beyond its column", "rasmi", QStringLiteral("99999999999"), invalid, QStringLiteral("rasmi"));
        row("a line's amount beyond 64 bits", "schedule money", QStringLiteral("99999999999999999999999"), invalid,
            schedule);
        row("Esfand 30 of 1403, leap", "date_end", QStringLiteral("1403/12/30"), QString(), QString());
        row("a schedule date of a leap Esfand 30", "schedule", QStringLiteral("1403/12/30"), QString(), QString());
    }
    void stored_values()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        const qint64 mine = save_new(QStringLiteral("ق-1"));
        store::register_store s = contracts();
        const std::optional<declared_record> loaded = s.load(mine);
        QVERIFY(loaded);
        // Puts the bad value into whichever record it is given, so the saved contract and the new
        // one are spoiled in exactly the same way.
        const auto change = [&](declared_record& r) {
            if (column == QLatin1String("schedule"))
                r.lines[contract_lines::schedule].front().set(QStringLiteral("date"), value);
            else if (column == QLatin1String("schedule money"))
                r.lines[contract_lines::schedule].front().set(QStringLiteral("money"), value);
            else
                r.row.set(column, value);
        };
        // The first pass changes the stored contract and the second adds a new one. The new one is
        // numbered ق-2, since ق-1 is taken and would be refused as a duplicate before the value
        // under test was reached.
        for (const bool adding : {false, true}) {
            declared_record r = adding ? typed(QStringLiteral("ق-2")) : *loaded;
            change(r);
            const QStringList before = rows(QStringLiteral("SELECT * FROM gharar_sanad ORDER BY serial"));
            const QStringList lines = rows(QStringLiteral("SELECT * FROM gharar_sanad_money ORDER BY serial"));
            const save_outcome out = s.save(r, adding ? nullptr : &*loaded);
            // A good value ends the test in the first pass, with the change of the stored
            // contract. The second pass is reached only by values that have to be refused.
            if (message.isEmpty()) {
                QVERIFY2(out.ok(), qPrintable(out.message));
                return;
            }
            QCOMPARE(int(out.what), int(save_outcome::kind::refused));
            QCOMPARE(out.message, message);
            QCOMPARE(out.focus, focus);
            // The header and the schedule are both compared with their earlier state, because a
            // bad schedule row must also keep the header from being written.
            QCOMPARE(rows(QStringLiteral("SELECT * FROM gharar_sanad ORDER BY serial")), before);
            QCOMPARE(rows(QStringLiteral("SELECT * FROM gharar_sanad_money ORDER BY serial")), lines);
        }
    }

    // The currency triple: all given or all empty.
    void currency_data()
    {
        // The amount is text, as the box hands it in, and "0" and an empty box both mean that
        // there is none. A row passes when amount, type and rate are all there or all missing.
        QTest::addColumn<QString>("dollar");
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<bool>("passes");
        QTest::newRow("none") << "0" << "" << qint64(0) << true;
        QTest::newRow("empty amount") << "" << "" << qint64(0) << true;
        QTest::newRow("all three") << "12.75" << "يورو" << qint64(45000) << true;
        QTest::newRow("amount and type, no rate") << "100" << "يورو" << qint64(0) << false;
        QTest::newRow("amount alone") << "100" << "" << qint64(0) << false;
        // The amount and the type are empty here, so the rate of 9 has nothing to convert. The
        // triple has to be judged from all sides and not only when an amount is given.
        QTest::newRow("rate alone") << "0" << "" << qint64(9) << false;
    }
    void currency()
    {
        QFETCH(QString, dollar);
        QFETCH(QString, type);
        QFETCH(qint64, rate);
        QFETCH(bool, passes);
        declared_record r = typed(QStringLiteral("ق-1"));
        r.row.set(QStringLiteral("dollar"), dollar);
        r.row.set(QStringLiteral("no_dollar"), type);
        r.row.set(QStringLiteral("dollar_change"), rate);
        const save_outcome out = contracts().save(r, nullptr);
        QCOMPARE(out.ok(), passes);
        // The stored amount is compared as a number, so 12.75 does not depend on how many decimals
        // the column prints. An empty box is left out, since this test makes no claim about what
        // is stored for it.
        if (passes && !dollar.isEmpty())
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT dollar FROM gharar_sanad")).toDouble(), dollar.toDouble());
    }

    // A quoted contract keeps its number as stored; the rest of the save
    // goes on.
    void quoted_number_is_kept()
    {
        const qint64 mine = save_new(QStringLiteral("ق-5"));
        // From here on a voucher row names ق-5. Renaming the contract would leave that row
        // pointing at a number that no longer exists, which is why the typed number is not taken
        // over.
        quote(QStringLiteral("hasab_sanad_radif"), QStringLiteral("ق-5"));
        store::register_store s = contracts();
        const std::optional<declared_record> loaded = s.load(mine);
        declared_record r = *loaded;
        // Two boxes are changed in one save so that the difference shows: the number is held back
        // and the attach text is stored. A save that refused the whole record would fail here as
        // well.
        r.row.set(QStringLiteral("number"), QStringLiteral("ق-6"));
        r.row.set(QStringLiteral("attach"), QStringLiteral("تغيير"));
        const save_outcome out = s.save(r, &*loaded);
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(rows(QStringLiteral("SELECT number, attach FROM gharar_sanad")), QStringList{QStringLiteral("ق-5|تغيير")});
        // The use is found by the number, which still has to be ق-5. The text ends with serial 9,
        // the default that quote() writes.
        QCOMPARE(s.use_of(QStringLiteral("ق-5")).value_or(QString()),
                 QStringLiteral(" شماره قرارداد در حسابداري مالي داراي گردش ميباشد \r\r سند شماره 9"));
    }

    // The save of a quoted contract tells the use, and the keeping of its
    // number when another was typed, on its way and in that order, after
    // the checks of what was typed (a number another contract holds is
    // refused first, and nothing is told).
    void quoted_save_tells_on_its_way_data()
    {
        // The last column counts what the save reports beside its outcome. In the refused row it
        // is 0 although the contract is quoted, because the typed values are checked before the
        // use is looked up.
        QTest::addColumn<bool>("quoted");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("told");   // 0 nothing, 1 the use, 2 the use and the keeping
        QTest::newRow("not quoted, number changed") << false << "ق-6" << true << "ق-6" << 0;
        QTest::newRow("quoted, number as stored") << true << "ق-5" << true << "ق-5" << 1;
        QTest::newRow("quoted, number changed") << true << "ق-6" << true << "ق-5" << 2;
        QTest::newRow("quoted, another's number") << true << "ق-7" << false << "ق-5" << 0;
    }
    void quoted_save_tells_on_its_way()
    {
        QFETCH(bool, quoted);
        // Inside this function the fetched text hides the method typed(), so the contracts are
        // made with save_new().
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        QFETCH(QString, stored);
        QFETCH(int, told);
        const qint64 mine = save_new(QStringLiteral("ق-5"));
        // Holds the number the last row tries to take. It is dated one day after ق-5, as contracts
        // have to follow one another by date.
        save_new(QStringLiteral("ق-7"), QStringLiteral("1403/02/02"));
        if (quoted)
            quote(QStringLiteral("hasab_sanad_radif"), QStringLiteral("ق-5"));
        store::register_store s = contracts();
        const std::optional<declared_record> loaded = s.load(mine);
        declared_record r = *loaded;
        r.row.set(QStringLiteral("number"), typed);
        const save_outcome out = s.save(r, &*loaded);
        QCOMPARE(out.ok(), saved);
        if (!saved)
            QCOMPARE(out.message, contract_texts::refusal(contract_texts::duplicate_number));
        // The use text is asked for after the save and not written out here, so the test is about
        // what is told and in which order. For an unquoted contract it comes out empty and is not
        // used, as that row expects nothing to be told.
        const QString use = s.use_of(QStringLiteral("ق-5")).value_or(QString());
        const QStringList expected = told == 0 ? QStringList{}
                                   : told == 1 ? QStringList{use}
                                               : QStringList{use, contract_texts::number_kept};
        QCOMPARE(out.told, expected);
        // In the refused row the number stays ق-5 because nothing was written, and in the quoted
        // rows because it was kept. Only the row without a quote stores ق-6.
        QCOMPARE(rows(QStringLiteral("SELECT number FROM gharar_sanad WHERE serial = ?"), {mine}), QStringList{stored});
    }

    // With control_date 1, a saved contract is compared with the serials
    // beside it, a new one with the last; with 0 nothing is compared.
    void date_order_data()
    {
        // The rows are set against three contracts dated 1403/02/01, 1403/05/01 and 1403/06/01. An
        // empty message means that the save must succeed.
        QTest::addColumn<int>("control");
        QTest::addColumn<qint64>("serial");   // 0: a new contract
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        // Contract 1 moved to 1403/06/01 would come after contract 2 of 1403/05/01. The first
        // contract has no earlier neighbour, so only this side can fail, and the next row shows
        // that it may go back as far as it likes.
        QTest::newRow("first, after the next") << 1 << qint64(1) << "1403/06/01" << contract_texts::later_earlier;
        QTest::newRow("first, before the next") << 1 << qint64(1) << "1403/01/01" << QString();
        QTest::newRow("last, before the previous") << 1 << qint64(3) << "1403/04/01" << contract_texts::earlier_later;
        QTest::newRow("middle, in order") << 1 << qint64(2) << "1403/05/01" << QString();
        // A new contract goes to the end of the sequence, so it is held against the last date:
        // 1403/05/20 is before 1403/06/01 and is refused, although it is later than contract 2.
        QTest::newRow("new, before the last") << 1 << qint64(0) << "1403/05/20" << contract_texts::before_last;
        QTest::newRow("new, after the last") << 1 << qint64(0) << "1403/07/01" << QString();
        // The date is earlier than all three contracts and would be refused under control, so the
        // pass can only come from the setting.
        QTest::newRow("unchecked") << 0 << qint64(0) << "1402/01/01" << QString();
    }
    void date_order()
    {
        QFETCH(int, control);
        QFETCH(qint64, serial);
        QFETCH(QString, date);
        QFETCH(QString, message);
        save_new(QStringLiteral("ق-1"), QStringLiteral("1403/02/01"));
        save_new(QStringLiteral("ق-2"), QStringLiteral("1403/05/01"));
        save_new(QStringLiteral("ق-3"), QStringLiteral("1403/06/01"));
        // This comes after the three saves because an UPDATE changes nothing when there is no row.
        // The settings row is made when the dates are first asked about; without it the default of
        // 1 would still hold and the unchecked row would fail.
        conn_->exec(QStringLiteral("UPDATE gharar_setup SET control_date = ? WHERE company = 1"), {control});
        store::register_store s = contracts();
        // The helper gets a function that builds the new contract for a date, which is needed
        // where the serial is 0. It uses ق-4, a number that none of the three contracts holds, so
        // the date is the only thing that can be refused.
        test::check_dated_save(s, serial, date, [&](const QString& d) { return typed(QStringLiteral("ق-4"), d); }, message);
    }

    // The settings row is made once, with the table's defaults.
    void missing_setup_is_made_once()
    {
        // The first call finds no settings row and makes one, and the second has to find it. The
        // query after them shows a single row, and its control_date of 1 is why both calls answer
        // true.
        QVERIFY(dates_in_order(test::store_login(*conn_)));
        QVERIFY(dates_in_order(test::store_login(*conn_)));
        QCOMPARE(rows(QStringLiteral("SELECT company, control_date FROM gharar_setup")), QStringList{QStringLiteral("1|1")});
    }

    // A film contract shown here keeps its own columns and child rows.
    void film_columns_and_rows_stay()
    {
        const qint64 mine = save_new(QStringLiteral("ف-1"));
        // These columns are written with SQL because the contract register does not hand them in.
        // This happens before the load, so the loaded record agrees with the table and the save is
        // not taken for one that met a change by another station.
        conn_->exec(QStringLiteral("UPDATE gharar_sanad SET film_name = 'فيلم', cargardan = 'كارگردان', ghast1 = 7 "
                                   "WHERE serial = ?"),
                    {mine});
        conn_->exec(QStringLiteral("INSERT INTO gharar_sanad_zamanat (serial, company, name, radif) VALUES (?, 1, 'ض', 1)"),
                    {mine});
        store::register_store s = contracts();
        const std::optional<declared_record> loaded = s.load(mine);
        declared_record r = *loaded;
        r.row.set(QStringLiteral("attach"), QStringLiteral("عمومي"));
        QVERIFY(s.save(r, &*loaded).ok());
        QCOMPARE(rows(QStringLiteral("SELECT film_name, cargardan, ghast1, attach FROM gharar_sanad")),
                 QStringList{QStringLiteral("فيلم|كارگردان|7|عمومي")});
        // The guarantee row is none of the three kinds of lines the contract carries. A save that
        // cleared all child tables before writing its lines again would lose it.
        QCOMPARE(rows(QStringLiteral("SELECT serial, name FROM gharar_sanad_zamanat")), QStringList{QStringLiteral("1|ض")});
    }

    // The film screen's save over the same register: it writes the film
    // columns and the general ones but the official pair, the main number,
    // the agreement and the currency, which keep what is stored; the lines
    // stay; its log row says film contracts.
    void film_contract_save_data()
    {
        QTest::addColumn<bool>("over_general");   // a contract the contract screen saved first
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("log");
        // The instalment columns it has no boxes for keep what they hold
        // (their default on a new contract).
        QTest::newRow("new") << false << QStringLiteral("1|ف-1|فيلم|0|0||0||0|0")
                             << QStringList{QStringLiteral("درج|قراردادهاي فيلم به شماره ف-1")};
        // The values of the first save win: ghast1 stays 7 and not 5, rasmi 1 and not 2,
        // dollar_change 7 and not 99. Only film_name comes from the film save. The final 3 is one
        // goods line, one schedule row and one deduction.
        QTest::newRow("over a general contract")
            << true << QStringLiteral("1|ف-1|فيلم|7|1|اصل|0|پيمان|7|3")
            << QStringList{QStringLiteral("بروزآوري|قراردادهاي فيلم به شماره ف-1"),
                           QStringLiteral("درج|قراردادها  شماره ف-1")};
    }
    // Hands the film register a record that also has values for columns it does not write, and
    // looks at what reaches the table. It does so once for a new contract and once over a contract
    // that the contract register stored before.
    void film_contract_save()
    {
        QFETCH(bool, over_general);
        QFETCH(QString, stored);
        QFETCH(QStringList, log);
        store::register_store films(*film_contract_register(), test::store_login(*conn_));
        declared_record film = typed(QStringLiteral("ف-1"));
        // The film record has no lines at all. Over a stored contract this must not be read as an
        // order to delete the lines that are there.
        film.lines.clear();
        film.row.set(QStringLiteral("film_name"), QStringLiteral("فيلم"));
        film.row.set(QStringLiteral("ghast1"), qlonglong(5));
        // Boxes the film screen has not: what it hands in for them is not written.
        film.row.set(QStringLiteral("number_main"), QStringLiteral("ديگر"));
        film.row.set(QStringLiteral("payman"), QStringLiteral("ديگر"));
        film.row.set(QStringLiteral("rasmi"), 2);
        film.row.set(QStringLiteral("dollar_change"), qlonglong(99));
        if (over_general) {
            declared_record general = typed(QStringLiteral("ف-1"));
            general.row.set(QStringLiteral("number_main"), QStringLiteral("اصل"));
            general.row.set(QStringLiteral("payman"), QStringLiteral("پيمان"));
            general.row.set(QStringLiteral("dollar"), QStringLiteral("10"));
            general.row.set(QStringLiteral("no_dollar"), QStringLiteral("يورو"));
            general.row.set(QStringLiteral("dollar_change"), qlonglong(7));
            QVERIFY(contracts().save(general, nullptr).ok());
            // The value differs from the 5 the film record carries, so the stored number tells
            // whether the column was kept or overwritten. One contract exists at this point, so
            // the statement needs no condition.
            conn_->exec(QStringLiteral("UPDATE gharar_sanad SET ghast1 = 7"));
            const std::optional<declared_record> loaded = films.load(1);
            QVERIFY(loaded);
            declared_record changed = *loaded;
            // Lays all the columns of the film record over the loaded one, including those that
            // must not be written. The loaded record itself stays as it was and serves as the
            // state to compare with.
            for (const QString& column : film.row.columns())
                changed.row.set(column, film.row.value(column));
            const save_outcome out = films.save(changed, &*loaded);
            QVERIFY2(out.ok(), qPrintable(out.message));
        } else {
            const save_outcome out = films.save(film, nullptr);
            QVERIFY2(out.ok(), qPrintable(out.message));
        }
        // The last column adds up the rows of the three line tables for the contract. It is 3 when
        // goods, schedule and deductions are all still there, and a lost or doubled line would
        // change it.
        QCOMPARE(rows(QStringLiteral("SELECT serial, number, film_name, ghast1, rasmi, number_main, final, payman, "
                                     "dollar_change, (SELECT COUNT(*) FROM gharar_sanad_part p WHERE p.serial = "
                                     "gharar_sanad.serial) + (SELECT COUNT(*) FROM gharar_sanad_money m WHERE "
                                     "m.serial = gharar_sanad.serial) + (SELECT COUNT(*) FROM gharar_sanad_kasr k "
                                     "WHERE k.serial = gharar_sanad.serial) FROM gharar_sanad")),
                 QStringList{stored});
        QCOMPARE(rows(QStringLiteral("SELECT amal, attach FROM gharar_carbar_control ORDER BY amal")), log);
    }

    // General and film contracts take one sequence of serials; a film
    // contract deleted moves the later ones down, its log row in the film
    // contracts' words.
    void film_contracts_share_the_serials()
    {
        // This store and the one from contracts() write into the same table. Each has to count the
        // contracts of the other when it gives out a serial; otherwise the film contract would get
        // 1 a second time.
        store::register_store films(*film_contract_register(), test::store_login(*conn_));
        QCOMPARE(save_new(QStringLiteral("ق-1")), qint64(1));
        declared_record film = typed(QStringLiteral("ف-2"));
        // Without its lines the film contract leaves no rows in the goods table, so that table
        // holds serials 1 and 3 before the delete and 1 and 2 after it.
        film.lines.clear();
        const save_outcome out = films.save(film, nullptr);
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(out.key.toLongLong(), qint64(2));
        QCOMPARE(save_new(QStringLiteral("ق-3")), qint64(3));
        // The film register deletes contract 2, and the contract that moves down is a general one.
        // Its lines have to move with it, although the film record carried none.
        QVERIFY(films.remove(*films.load(2)).ok());
        QCOMPARE(rows(QStringLiteral("SELECT serial, number FROM gharar_sanad ORDER BY serial")),
                 (QStringList{QStringLiteral("1|ق-1"), QStringLiteral("2|ق-3")}));
        QCOMPARE(rows(QStringLiteral("SELECT serial FROM gharar_sanad_part ORDER BY serial")),
                 (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM gharar_carbar_control WHERE amal = ?"),
                               {QStringLiteral("حذف")})
                     .toString(),
                 QStringLiteral(" قراردادهاي فيلم به شماره ف-2"));
    }

    // A register over the contracts that words and orders its use check
    // itself: the first of its places that quotes the number decides, in
    // its words; a place it leaves out is not looked at. The film
    // contracts ask the letters before the requests.
    void own_order_and_words_data()
    {
        QTest::addColumn<QString>("arrangement");
        QTest::addColumn<QStringList>("quoted_by");
        QTest::addColumn<QString>("message");
        const QString request = QStringLiteral(" كد قرارداد در فرم در خواست خريد در سيستم فروش داراي گردش ميباشد ")
                                + QStringLiteral("\r\r سند شماره 9");
        QTest::newRow("film: letters before requests")
            << "film" << QStringList{"kavon_sanad", "sale_request_radif"}
            << QStringLiteral(" شماره قرارداد در اسناد کاونخانه .. نامه هاي صادره  داراي گردش ميباشد ... رديف دفتر شماره 9");
        // Both tables quote the number, so the message shows which place was asked first. Its
        // words are those given with the arrangement, followed by the quoting serial 9.
        QTest::newRow("letters first, own words")
            << "letters first" << QStringList{"kavon_sanad", "sale_request_radif"} << QStringLiteral("نامه صادره: 9");
        // The letters are asked first but hold nothing, so the search goes on to the requests.
        // That place was given no words of its own and uses the domain's.
        QTest::newRow("letters first, a request") << "letters first" << QStringList{"sale_request_radif"} << request;
        QTest::newRow("a place left out") << "requests only" << QStringList{"kavon_sanad"} << QStringLiteral("<none>");
    }
    void own_order_and_words()
    {
        QFETCH(QString, arrangement);
        QFETCH(QStringList, quoted_by);
        QFETCH(QString, message);
        const store::usage_registry& domain = store::usage_registry::domain(QStringLiteral("contract"));
        // Finds the position of the place that reads a table. Places are arranged by position, and
        // looking it up keeps the test from writing the numbers down a second time.
        const auto at = [&domain](const char* table) {
            for (const store::usage_place& p : domain.places())
                if (p.table == QLatin1String(table))
                    return p.position;
            return 0;
        };
        // The declaration is copied so that its places can be exchanged for this test. It is
        // declared before the store that is built on it and is therefore destroyed after it.
        auto d = std::make_shared<store::register_decl>(*film_contract_register());
        // The letters are put first with words of their own for kind 2, the kind quote() writes
        // below, and the requests follow as the domain has them. In the "film" arrangement neither
        // branch applies and the declaration keeps its own order.
        if (arrangement == QLatin1String("letters first"))
            d->usage->places = std::make_shared<const store::usage_registry>(domain.arranged(
                {{at("kavon_sanad"), {}, {{2, QStringLiteral("نامه صادره: ")}}}, {at("sale_request_radif")}}));
        else if (arrangement == QLatin1String("requests only"))
            d->usage->places =
                std::make_shared<const store::usage_registry>(domain.arranged({{at("sale_request_radif")}}));
        for (const QString& table : quoted_by)
            quote(table, QStringLiteral("12"), 2);
        store::register_store s(*d, test::store_login(*conn_));
        QCOMPARE(s.use_of(QStringLiteral("12")).value_or(QStringLiteral("<none>")), message);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, domain.arranged({{5}}));
    }

    // Finalised by another station after it was loaded: refused in the
    // final flag's words.
    void finalised_elsewhere_is_refused()
    {
        const qint64 mine = save_new(QStringLiteral("ق-1"));
        store::register_store s = contracts();
        // Loaded while the contract is still open, so the record in hand carries the old flag.
        // Save and remove both have to ask the table, and each refuses in its own words.
        const std::optional<declared_record> loaded = s.load(mine);
        conn_->exec(QStringLiteral("UPDATE gharar_sanad SET final = '1'"));
        const save_outcome out = s.save(*loaded, &*loaded);
        QCOMPARE(out.message, cr2(" سند قطعي شده ميباشد "));
        QCOMPARE(s.remove(*loaded).message, contract_texts::final_remove);
    }

    // A failure inside the transaction leaves no contract, history or log row.
    void failure_leaves_nothing()
    {
        // The hook is called inside the save's transaction and throws there, in place of a real
        // database failure. Whatever the save has written by then has to be rolled back.
        store::write_hooks fail;
        fail.after = [](store::register_store&, const declared_row&, bool) {
            throw db_error(-1, QStringLiteral("test"), QStringLiteral("injected"));
        };
        // The error comes out of save() as an exception and is not turned into an outcome. The
        // three empty tables after it show that the header, the history and the log belong to one
        // transaction.
        QVERIFY_THROWS_EXCEPTION(db_error, contracts().save(typed(QStringLiteral("ق-1")), nullptr, {}, fail));
        QCOMPARE(rows(QStringLiteral("SELECT serial FROM gharar_sanad")), QStringList{});
        QCOMPARE(rows(QStringLiteral("SELECT sanad FROM gharar_sanad_save")), QStringList{});
        QCOMPARE(rows(QStringLiteral("SELECT amal FROM gharar_carbar_control")), QStringList{});
    }

    // Two stations saving new contracts at once get n and n + 1.
    void two_stations_get_two_serials()
    {
        save_new(QStringLiteral("ق-1"));
        // The function runs on connections the helper provides, so it has to build its store on
        // the one it is given. The number n makes both the contract number and the date: for 2
        // they are ق-2 and 1403/02/02. Different numbers avoid the duplicate check, which would
        // hide the race for the serial.
        test::new_contracts_at_once(*conn_, [&](connection& conn, int n) {
            return contracts(conn).save(typed(QStringLiteral("ق-%1").arg(n), QStringLiteral("1403/02/0%1").arg(n)), nullptr);
        });
    }

    // A station saves the contract it loaded while another deletes one:
    // an earlier contract deleted moves a later one onto the loaded serial,
    // and the save is refused to show it again; the loaded contract itself
    // deleted (the last) is gone, and the screen may save it as new.
    void save_while_another_deletes_data()
    {
        // The outcomes differ in what is found on the shown serial. With 2 deleted, ق-4 moves onto
        // serial 3, where the station expects ق-3: changed. With 4 deleted, nothing moves onto
        // serial 4: vanished.
        QTest::addColumn<qint64>("shown");
        QTest::addColumn<qint64>("deleted");
        QTest::addColumn<int>("outcome");
        QTest::newRow("an earlier one: moved") << qint64(3) << qint64(2) << int(save_outcome::kind::changed);
        QTest::newRow("this one, the last: gone") << qint64(4) << qint64(4) << int(save_outcome::kind::vanished);
    }
    void save_while_another_deletes()
    {
        QFETCH(qint64, shown);
        QFETCH(qint64, deleted);
        QFETCH(int, outcome);
        for (int n = 1; n <= 4; ++n)
            save_new(QStringLiteral("ق-%1").arg(n), QStringLiteral("1403/02/0%1").arg(n));
        store::register_store s = contracts();
        const std::optional<declared_record> loaded = s.load(shown);
        // Both are filled by the other thread, so they are declared outside the block and read
        // only after that thread has ended.
        QString failure;
        save_outcome theirs;
        {
            // Holds the delete open while the second station starts its save, so the two meet in
            // the database. The remove() inside runs within this transaction and takes effect for
            // others at the commit.
            transaction tx(*conn_);
            QVERIFY(contracts().remove(*contracts().load(deleted)).ok());
            QThread* other = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                // The station works on what it loaded before the delete and hands the same record
                // in as the state it saw. This is what lets the store notice that the serial now
                // holds another contract.
                declared_record r = *loaded;
                r.row.set(QStringLiteral("attach"), QStringLiteral("من"));
                theirs = contracts(conn2).save(r, &*loaded);
            });
            tx.commit();
            // The wait has to come after the commit. The other save may be held up by this
            // transaction, and waiting first would leave both standing until the time is up. The
            // thread object is deleted only when the thread has finished, as Qt requires.
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(int(theirs.what), outcome);
        // The text was to go onto the loaded contract, so finding it nowhere shows that it did not
        // land on the contract that moved there either. Of the four contracts three are left.
        QCOMPARE(rows(QStringLiteral("SELECT attach FROM gharar_sanad WHERE attach = 'من'")), QStringList{});
        QCOMPARE(rows(QStringLiteral("SELECT serial FROM gharar_sanad ORDER BY serial")).size(), 3);
    }

    // A schedule row of amount 0 with its date is a row of the schedule
    // and is stored; one without a date or without an amount is not. Saved
    // while a second station changes the same contract, the save waits for
    // it, is refused as changed meanwhile and writes nothing; saved again
    // over the contract as it now stands, the row of 0 is stored beside the
    // other station's change.
    void schedule_row_of_zero_data()
    {
        QTest::addColumn<bool>("changed_meanwhile");
        QTest::newRow("alone") << false;
        QTest::newRow("while another station changes the contract") << true;
    }
    void schedule_row_of_zero()
    {
        QFETCH(bool, changed_meanwhile);
        const qint64 serial = save_new(QStringLiteral("ق-1"));
        const std::optional<declared_record> loaded = contracts().load(serial);
        QVERIFY(loaded);
        declared_record mine = *loaded;
        std::vector<declared_row>& schedule = mine.lines[contract_lines::schedule];
        // The amount is the text "0", as a box hands it in. It has to be told apart from the empty
        // box in the next row, though both give 0 when read as a number.
        schedule.push_back(declared_row{{QStringLiteral("date"), QStringLiteral("1403/04/01")},
                                        {QStringLiteral("money"), QStringLiteral("0")},
                                        {QStringLiteral("attach"), QStringLiteral("صفر")}});
        schedule.push_back(declared_row{{QStringLiteral("date"), QStringLiteral("1403/05/01")},
                                        {QStringLiteral("money"), QString()},
                                        {QStringLiteral("attach"), QStringLiteral("بي مبلغ")}});
        // The reverse case: there is an amount, but the date is the empty mask. The row is dropped
        // silently and does not make the save fail, unlike a date that is filled in and wrong.
        schedule.push_back(declared_row{{QStringLiteral("date"), QStringLiteral("    /  /  ")},
                                        {QStringLiteral("money"), qlonglong(7)},
                                        {QStringLiteral("attach"), QStringLiteral("بي تاريخ")}});
        // Dates with leading zeros sort as text in the order of time, so the typed() row of
        // 1403/03/01 comes before the row of 0.
        const QString stored_lines = QStringLiteral("SELECT date, money, attach FROM gharar_sanad_money WHERE serial = ? ORDER BY date");
        const QStringList with_zero{QStringLiteral("1403/03/01|1000|قسط"), QStringLiteral("1403/04/01|0|صفر")};
        if (!changed_meanwhile) {
            const save_outcome out = contracts().save(mine, &*loaded);
            QVERIFY2(out.ok(), qPrintable(out.message));
            QCOMPARE(rows(stored_lines, {serial}), with_zero);
            return;
        }
        QString failure;
        save_outcome theirs;
        // The first function runs on conn_ and the second on another connection while the first
        // still holds its change. Both start from the same loaded record, so the second one's
        // picture is out of date once the first is committed.
        QVERIFY(test::while_first_holds(
            *conn_, failure,
            [&] {
                declared_record other = *loaded;
                other.row.set(QStringLiteral("attach"), QStringLiteral("ديگري"));
                const save_outcome out = contracts().save(other, &*loaded);
                // A failed check leaves only the function it stands in, here the lambda. The
                // failure is still recorded, but the code after the helper runs on.
                QVERIFY2(out.ok(), qPrintable(out.message));
            },
            [&](connection& conn2) { theirs = contracts(conn2).save(mine, &*loaded); }));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(int(theirs.what), int(save_outcome::kind::changed));
        QCOMPARE(rows(stored_lines, {serial}), QStringList{QStringLiteral("1403/03/01|1000|قسط")});
        QCOMPARE(rows(QStringLiteral("SELECT attach FROM gharar_sanad WHERE serial = ?"), {serial}), QStringList{QStringLiteral("ديگري")});
        // Again over the contract as it stands now.
        const std::optional<declared_record> now = contracts().load(serial);
        QVERIFY(now);
        declared_record again = *now;
        // Only the schedule comes from the refused record; everything else is what is stored now.
        // Saving the whole old record would put back the old attach text and wipe out the other
        // station's change.
        again.lines[contract_lines::schedule] = mine.lines[contract_lines::schedule];
        const save_outcome out = contracts().save(again, &*now);
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(rows(stored_lines, {serial}), with_zero);
        QCOMPARE(rows(QStringLiteral("SELECT attach FROM gharar_sanad WHERE serial = ?"), {serial}), QStringList{QStringLiteral("ديگري")});
    }

    // Deleting 3 of 5 takes its rows and moves 4 and 5 down with their
    // lines, pages of the three series, files, history, film rows,
    // referral lines and cartable items; another company stays.
    void delete_moves_later_contracts()
    {
        // Gives the five contracts one row in each table that hangs on the serial, marked m1 to
        // m5. After the delete the mark tells which contract a row belonged to, whatever serial it
        // has by then.
        for (int n = 1; n <= 5; ++n) {
            save_new(QStringLiteral("ق-%1").arg(n), QStringLiteral("1403/02/0%1").arg(n));
            const QString mark = QStringLiteral("m%1").arg(n);
            // These are the codes under which contract_pages() files its three series, and they
            // have to move together. Moving one alone would show the pages of one contract with
            // another.
            for (int code : {28, 29, 30})
                conn_->exec(QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif, person) VALUES (1, ?, ?, 1, ?)"),
                            {code, n, mark});
            conn_->exec(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, attach, path) "
                                       "VALUES (1, 15, ?, 0, ?, '')"),
                        {n, mark});
            conn_->exec(QStringLiteral("INSERT INTO gharar_sanad_film (serial, company, writer) VALUES (?, 1, ?)"), {n, mark});
            conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, company, radif, no, mahal) VALUES (?, 1, 0, 30, ?)"),
                        {n, mark});
            // Company 2 gets the same serials 1 to 5. A delete or a move that left the company out
            // of its condition would hit these rows as well.
            conn_->exec(QStringLiteral("INSERT INTO gharar_sanad (serial, company, number, final) VALUES (?, 2, ?, '0')"),
                        {n, mark});
        }
        store::register_store s = contracts();
        const save_outcome out = s.remove(*s.load(3));
        QVERIFY2(out.ok(), qPrintable(out.message));
        // Marks 1 and 2 stay, m3 is gone, m4 is now on 3 and m5 on 4. A row left behind or moved
        // twice would break one of the pairs.
        const QStringList moved{QStringLiteral("1|m1"), QStringLiteral("2|m2"), QStringLiteral("3|m4"), QStringLiteral("4|m5")};
        QCOMPARE(rows(QStringLiteral("SELECT serial, number FROM gharar_sanad WHERE company = 1 ORDER BY serial")),
                 (QStringList{QStringLiteral("1|ق-1"), QStringLiteral("2|ق-2"), QStringLiteral("3|ق-4"),
                              QStringLiteral("4|ق-5")}));
        QCOMPARE(rows(QStringLiteral("SELECT serial FROM gharar_sanad WHERE company = 2")).size(), 5);
        for (int code : {28, 29, 30})
            QCOMPARE(rows(QStringLiteral("SELECT sanad, person FROM pictures WHERE no_sanad = ? ORDER BY sanad"), {code}), moved);
        QCOMPARE(rows(QStringLiteral("SELECT sanad, attach FROM data_public ORDER BY sanad")), moved);
        QCOMPARE(rows(QStringLiteral("SELECT serial, writer FROM gharar_sanad_film ORDER BY serial")), moved);
        QCOMPARE(rows(QStringLiteral("SELECT daftar_num, mahal FROM kavon_auto_arja ORDER BY daftar_num")), moved);
        QCOMPARE(rows(QStringLiteral("SELECT DISTINCT serial FROM gharar_sanad_part ORDER BY serial")).size(), 4);
        // Each contract was saved once and has one history row. Four are left with serials 1 to 4,
        // so the row of the deleted contract went with it and the delete added none of its own;
        // the delete is recorded in the log instead.
        QCOMPARE(rows(QStringLiteral("SELECT sanad FROM gharar_sanad_save ORDER BY sanad")),
                 (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
        QCOMPARE(rows(QStringLiteral("SELECT amal, attach FROM gharar_carbar_control WHERE amal = 'حذف'")),
                 QStringList{QStringLiteral("حذف|قراردادها به شماره قرارداد ق-3")});
    }

    // A quoted contract is not deleted: the use, then the refusal.
    void quoted_contract_is_not_deleted()
    {
        save_new(QStringLiteral("ق-1"));
        quote(QStringLiteral("kavon_sanad"), QStringLiteral("ق-1"), 2);
        store::register_store s = contracts();
        const save_outcome out = s.remove(*s.load(1));
        QCOMPARE(int(out.what), int(save_outcome::kind::refused));
        // The message begins with the place that quotes the number, so only its end is compared
        // here. The words for the places are tested in use_check().
        QVERIFY(out.message.endsWith(contract_texts::quoted_remove));
        QCOMPARE(rows(QStringLiteral("SELECT serial FROM gharar_sanad")), QStringList{QStringLiteral("1")});
    }

    // The fifteen places in order, the kinds of the tables that read by
    // kind, another company's rows ignored and the whole number compared.
    void use_check_data()
    {
        // The number in front of a row's name is the place in the order of the check. A place
        // appears several times when its words depend on the kind stored in the row.
        QTest::addColumn<QString>("table");
        QTest::addColumn<qint64>("kind");
        QTest::addColumn<QString>("message");
        // Puts an expected message together: the words, two carriage returns, a caption and serial
        // 9. The plan and production rows pass a caption of their own.
        const auto serial = [](const char* words, const char* caption = " سند شماره ") {
            return QString::fromUtf8(words) + QStringLiteral("\r\r") + QString::fromUtf8(caption) + QStringLiteral("9");
        };
        QTest::newRow("1 sale request") << "sale_request_radif" << qint64(1)
                                        << serial(" كد قرارداد در فرم در خواست خريد در سيستم فروش داراي گردش ميباشد ");
        QTest::newRow("2 purchase request") << "kharid_request_radif" << qint64(1)
                                            << serial(" كد قرارداد در فرم در خواست خريد در سيستم خريد داراي گردش ميباشد ");
        QTest::newRow("3 goods request") << "stock_request_radif" << qint64(1)
                                         << serial(" كد قرارداد در فرم در خواست کالا در سيستم انبارداري داراي گردش ميباشد ");
        QTest::newRow("4 voucher") << "hasab_sanad_radif" << qint64(1)
                                   << serial(" شماره قرارداد در حسابداري مالي داراي گردش ميباشد ");
        const QString cash = QStringLiteral(" شماره قرارداد در اسناد نقدينگي .. ");
        QTest::newRow("5 treasury 1") << "nagad_sanad" << qint64(1)
                                      << cash + QStringLiteral("دريافت نقدي  داراي گردش ميباشد ... سند شماره 9");
        QTest::newRow("5 treasury 2") << "nagad_sanad" << qint64(2)
                                      << cash + QStringLiteral("پرداخت نقدي  داراي گردش ميباشد ... سند شماره 9");
        QTest::newRow("5 treasury 3") << "nagad_sanad" << qint64(3)
                                      << cash + QStringLiteral("دريافت چك  داراي گردش ميباشد ... سند شماره 9");
        QTest::newRow("5 treasury 4") << "nagad_sanad" << qint64(4)
                                      << cash + QStringLiteral("پرداخت چك داراي گردش ميباشد ... سند شماره 9");
        // Treasury kinds 5 to 9 share a general text that names no document, while kinds 1 to 4
        // name the kind of paper and its serial.
        for (qint64 k = 5; k <= 9; ++k)
            QTest::newRow(qPrintable(QStringLiteral("5 treasury %1").arg(k)))
                << "nagad_sanad" << k << QStringLiteral(" شماره قرارداد در اسناد نقدينگي داراي گردش ميباشد ... ");
        QTest::newRow("6 stock 1") << "stock_book_radif" << qint64(1)
                                   << serial(" شماره قرارداد در اسناد وارده انبار داراي گردش ميباشد ");
        QTest::newRow("6 stock 2") << "stock_book_radif" << qint64(2)
                                   << serial(" شماره قرارداد در اسناد صادره انبار داراي گردش ميباشد ");
        // A kind without words of its own gets the text for incoming documents, and the caption
        // stands without a number behind it. The same happens for invoice kind 7 and letter kind 4
        // below.
        QTest::newRow("6 stock 3") << "stock_book_radif" << qint64(3)
                                   << QStringLiteral(" شماره قرارداد در اسناد وارده انبار داراي گردش ميباشد \r\r سند شماره ");
        QTest::newRow("7 transfer") << "stock_to_stock_radif" << qint64(1)
                                    << serial(" شماره قرارداد در اسناد انتقال کالا بين انبارها داراي گردش ميباشد ");
        QTest::newRow("8 provisional") << "stock_movagat_radif" << qint64(1)
                                       << serial(" شماره قرارداد در اسناد رسيد موقت داراي گردش ميباشد ");
        QTest::newRow("9 service slip") << "sale_pas_barg" << qint64(1)
                                        << serial(" شماره قرارداد در اسناد برگه خدمات داراي گردش ميباشد ");
        QTest::newRow("10 periodic") << "sale_pas_doreh" << qint64(1)
                                     << serial(" شماره قرارداد در اسناد خدمات دوره اي داراي گردش ميباشد ");
        QTest::newRow("11 service request") << "sale_pas_request" << qint64(1)
                                            << serial(" شماره قرارداد در اسناد درخواست خدمات داراي گردش ميباشد ");
        QTest::newRow("12 plan") << "tolid_program" << qint64(1)
                                 << serial(" كد قرارداد در اسناد برنامه توليد داراي گردش ميباشد ", " شماره برنامه ");
        QTest::newRow("13 production") << "tolid_generate" << qint64(1)
                                       << serial(" كد قرارداد در اسناد برگه هاي توليد داراي گردش ميباشد ", " شماره برنامه ");
        // Takes the number as an argument because the invoices do not all name the same one. Kinds
        // 1 and 2 end with 1009 and kinds 3 to 6 with 9, so the two groups are named by different
        // columns of the quoting row.
        const auto invoice = [](const char* words, const char* caption, qint64 value) {
            return QString::fromUtf8(words) + QStringLiteral("\r\r") + QString::fromUtf8(caption) + QString::number(value);
        };
        QTest::newRow("14 invoice 1") << "sale_book_radif" << qint64(1)
                                      << invoice(" شماره قرارداد در اسناد فروش داراي گردش ميباشد ", " فاكتور فروش شماره ", 1009);
        QTest::newRow("14 invoice 2") << "sale_book_radif" << qint64(2)
                                      << invoice(" شماره قرارداد در اسناد خريد داراي گردش ميباشد ", " فاكتور خريد شماره ", 1009);
        QTest::newRow("14 invoice 3") << "sale_book_radif" << qint64(3)
                                      << invoice(" شماره قرارداد در اسناد پيش فاكتور  فروش داراي گردش ميباشد ", " پيش فاكتور شماره ", 9);
        QTest::newRow("14 invoice 4") << "sale_book_radif" << qint64(4)
                                      << invoice(" شماره قرارداد در اسناد پيش فاكتور  خريد داراي گردش ميباشد ", " پيش فاكتور شماره ", 9);
        QTest::newRow("14 invoice 5") << "sale_book_radif" << qint64(5)
                                      << invoice(" شماره قرارداد در اسناد مرجوع سال قبل فروش داراي گردش ميباشد ", " شماره سريال شماره ", 9);
        QTest::newRow("14 invoice 6") << "sale_book_radif" << qint64(6)
                                      << invoice(" شماره قرارداد در اسناد مرجوع سال قبل خريد داراي گردش ميباشد ", " شماره سريال شماره ", 9);
        QTest::newRow("14 invoice 7") << "sale_book_radif" << qint64(7)
                                      << QStringLiteral(" شماره قرارداد در اسناد فروش داراي گردش ميباشد \r\r فاكتور فروش شماره ");
        const QString letters = QStringLiteral(" شماره قرارداد در اسناد کاونخانه");
        QTest::newRow("15 letter 1") << "kavon_sanad" << qint64(1)
                                     << letters + QStringLiteral(" و يا اتوماسيون اداري .. نامه هاي وارده داراي گردش ميباشد ... رديف دفتر شماره 9");
        QTest::newRow("15 letter 2") << "kavon_sanad" << qint64(2)
                                     << letters + QStringLiteral("  و يا اتوماسيون اداري .. نامه هاي صادره داراي گردش ميباشد ... رديف دفتر شماره 9");
        QTest::newRow("15 letter 3") << "kavon_sanad" << qint64(3)
                                     << letters + QStringLiteral("  و يا اتوماسيون اداري .. نامه هاي داخلي داراي گردش ميباشد ... رديف دفتر شماره 9");
        QTest::newRow("15 letter 4") << "kavon_sanad" << qint64(4)
                                     << letters + QStringLiteral(" و يا اتوماسيون اداري .. نامه هاي وارده داراي گردش ميباشد ... رديف دفتر شماره ");
    }
    void use_check()
    {
        QFETCH(QString, table);
        QFETCH(qint64, kind);
        QFETCH(QString, message);
        const store::usage_registry& domain = store::usage_registry::domain(QStringLiteral("contract"));
        // The row of company 2 goes in first and must not be found for company 1. Only then is the
        // same number quoted by company 1, so the message can come from that row alone.
        quote(table, QStringLiteral("12"), kind, 2);   // another company
        QVERIFY(!domain.first_use(*conn_, QStringLiteral("12"), 1));
        quote(table, QStringLiteral("12"), kind, 1);
        QCOMPARE(domain.first_use(*conn_, QStringLiteral("12"), 1).value_or(QStringLiteral("<none>")), message);
        // "120" begins with the quoted "12". A comparison cut to the shorter text would report a
        // use here.
        QVERIFY(!domain.first_use(*conn_, QStringLiteral("120"), 1));
    }

    // The referral lines' ticks: both clear while the answer is blank,
    // else the approval's or the refusal's; lines of another kind or serial
    // are not the contract's.
    void referral_ticks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("ok");
        QTest::addColumn<QString>("approved");
        QTest::addColumn<QString>("refused");
        // The answer is made of blanks and the flag is set all the same. The flag counts only once
        // there is an answer, so neither tick shows.
        QTest::newRow("not answered, approved flag") << "  " << 1 << "" << "";
        QTest::newRow("answered and approved") << "بله" << 1 << "1" << "";
        QTest::newRow("answered, not approved") << "خير" << 0 << "" << "1";
    }
    void referral_ticks()
    {
        QFETCH(QString, answer);
        QFETCH(int, ok);
        QFETCH(QString, approved);
        QFETCH(QString, refused);
        test::put_row(*conn_, QStringLiteral("kavon_auto_arja"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("no"), 30}, {QStringLiteral("daftar_num"), 4},
                       {QStringLiteral("radif"), 1}, {QStringLiteral("faras"), QStringLiteral("علي")},
                       {QStringLiteral("mahal"), QStringLiteral("مدير ")}, {QStringLiteral("pasokh"), answer},
                       {QStringLiteral("ok"), ok}});
        // A line on the same serial 4 but with no 29 instead of 30. It must not be listed, so one
        // line is expected although the table holds two.
        test::put_row(*conn_, QStringLiteral("kavon_auto_arja"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("no"), 29}, {QStringLiteral("daftar_num"), 4},
                       {QStringLiteral("radif"), 1}});
        const std::vector<QStringList> lines = referral_rows(*conn_, 1, 4);
        QCOMPARE(lines.size(), size_t(1));
        QCOMPARE(lines.front().value(0), QStringLiteral("علي"));
        // The value was stored with a blank at its end and has to come back without it.
        QCOMPARE(lines.front().value(2), QStringLiteral("مدير"));
        QCOMPARE(lines.front().value(6), approved);
        QCOMPARE(lines.front().value(7), refused);
    }

    // The guarantees tab: final, not void rows of kinds 7 and 8 quoting the
    // number, with their totals; the statements with their lines.
    void guarantees_and_statements()
    {
        // Writes one treasury row with the values the guarantees query filters on, so that each
        // call below can differ from a good row in a single point.
        const auto treasury = [&](qint64 serial, int kind, qint64 pay, qint64 res, const char* final, int batel,
                                  const QString& number, short company = 1) {
            test::put_row(*conn_, QStringLiteral("nagad_sanad"),
                          {{QStringLiteral("company"), company}, {QStringLiteral("serial"), serial},
                           {QStringLiteral("no_sanad"), kind}, {QStringLiteral("money_pay"), pay},
                           {QStringLiteral("money_res"), res}, {QStringLiteral("final"), QString::fromLatin1(final)},
                           {QStringLiteral("batel"), batel}, {QStringLiteral("gharar"), number}});
        };
        // These two rows are the ones to be found. The amount received comes from money_res of the
        // first, 5000, and the amount paid from money_pay of the second, 300.
        treasury(1, 7, 0, 5000, "1", 0, QStringLiteral("ق-1"));
        treasury(2, 8, 300, 0, "1", 0, QStringLiteral("ق-1"));
        // This row and the four after it carry 9000 each and fail one condition each. If a single
        // one got through, the received total would be 14000 and not 5000, so the sum gives it
        // away as well as the row count.
        treasury(3, 7, 0, 9000, "0", 0, QStringLiteral("ق-1"));    // not final
        treasury(4, 7, 0, 9000, "1", 1, QStringLiteral("ق-1"));    // void
        treasury(5, 1, 0, 9000, "1", 0, QStringLiteral("ق-1"));    // another kind
        treasury(6, 7, 0, 9000, "1", 0, QStringLiteral("ق-12"));   // another number
        treasury(7, 7, 0, 9000, "1", 0, QStringLiteral("ق-1"), 2); // another company
        const contract_guarantees g = guarantees(*conn_, 1, QStringLiteral("ق-1"));
        QCOMPARE(g.rows.size(), size_t(2));
        QCOMPARE(g.received, qint64(5000));
        QCOMPARE(g.paid, qint64(300));
        // The person and the bank by their names, beside the columns read.
        conn_->exec(QStringLiteral("UPDATE file_person SET family = 'احمدي ', name = 'علي' WHERE company = 1 AND serial = '11'"));
        test::put_row(*conn_, QStringLiteral("nagad_bank"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 3}, {QStringLiteral("bank"), QStringLiteral("ملت ")}});
        // Only the first row gets a person and a bank. The second keeps none, which lets the test
        // see how a row without them is shown.
        conn_->exec(QStringLiteral("UPDATE nagad_sanad SET person = '11', bank = 3, resead_date = '1403/09/01', "
                                   "hasab = 77 WHERE serial = 1"));
        const QStringList first = guarantees(*conn_, 1, QStringLiteral("ق-1")).rows.front();
        // The columns of a row and their captions are kept in two places. They have to be of the
        // same number, or the headings on the screen would stand over the wrong values.
        QCOMPARE(first.size(), guarantee_captions().size());
        QCOMPARE(first.value(5), QStringLiteral("احمدي علي"));
        QCOMPARE(first.value(6), QStringLiteral("ملت"));
        QCOMPARE(first.value(10), QStringLiteral("1"));
        QCOMPARE(first.value(12), QStringLiteral("77"));
        QCOMPARE(first.value(13), QStringLiteral("3"));
        QCOMPARE(first.value(14), QStringLiteral("ق-1"));
        QCOMPARE(first.value(15), QStringLiteral("1403/09/01"));
        // The second row names no person and still has to be listed, with an empty name. A lookup
        // that dropped rows without a match would lose it.
        QCOMPARE(guarantees(*conn_, 1, QStringLiteral("ق-1")).rows.back().value(5), QString());
        test::put_row(*conn_, QStringLiteral("nagad_ruved"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 40}, {QStringLiteral("gharar"), QStringLiteral("ق-1")},
                       {QStringLiteral("final"), 1}, {QStringLiteral("batel"), 0}, {QStringLiteral("number"), QStringLiteral("و-1")}});
        // Statement 41 is not final and must be left out, which is why a single statement is
        // expected below.
        test::put_row(*conn_, QStringLiteral("nagad_ruved"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 41}, {QStringLiteral("gharar"), QStringLiteral("ق-1")},
                       {QStringLiteral("final"), 0}, {QStringLiteral("batel"), 0}});
        for (int radif : {2, 1})
            test::put_row(*conn_, QStringLiteral("nagad_ruved_radif"),
                          {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 40}, {QStringLiteral("radif"), radif},
                           {QStringLiteral("name"), QStringLiteral("رديف %1").arg(radif)}});
        conn_->exec(QStringLiteral("UPDATE nagad_ruved SET person = '11' WHERE serial = 40"));
        const std::vector<QStringList> statements = statement_rows(*conn_, 1, QStringLiteral("ق-1"));
        QCOMPARE(statements.size(), size_t(1));
        QCOMPARE(statements.front().value(4), QStringLiteral("و-1"));
        QCOMPARE(statements.front().size(), statement_captions().size());
        QCOMPARE(statements.front().value(8), QStringLiteral("11"));
        QCOMPARE(statements.front().value(9), QStringLiteral("احمدي علي"));
        const std::vector<QStringList> lines = statement_lines(*conn_, 1, 40);
        QCOMPARE(lines.size(), size_t(2));
        QCOMPARE(lines.front().value(0), QStringLiteral("رديف 1"));
    }

    // A page of each series is stored under its code; one gone meanwhile
    // and a user without the update right store nothing. A final contract
    // takes a new page, but refuses replacing or deleting one.
    void pages_data()
    {
        // The cause is applied after one page has been stored in each series, so there is
        // something to replace and to delete. An empty refusal means that the action must succeed.
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("new_page");   // the refusal of a new page
        QTest::addColumn<QString>("refusal");    // of a page replaced or deleted
        QTest::newRow("stored") << "" << QString() << QString();
        // The two refusals differ only here: a final contract still lets a page be added, but the
        // pages it has may not be altered.
        QTest::newRow("final") << "final" << QString() << cr2(" سند قطعي شده ميباشد ");
        QTest::newRow("gone") << "gone" << store::texts::changed_meanwhile << store::texts::changed_meanwhile;
        QTest::newRow("no right") << "right" << QStringLiteral(" شما مجوز اين عمل را نداريد ")
                                  << QStringLiteral(" شما مجوز اين عمل را نداريد ");
    }
    void pages()
    {
        QFETCH(QString, cause);
        QFETCH(QString, new_page);
        QFETCH(QString, refusal);
        const qint64 mine = save_new(QStringLiteral("ق-1"));
        // This first page goes in while the contract is open and without a check, so it is there
        // in every case. It is the page that replace() and remove() are tried on.
        for (int series = 0; series < 3; ++series)
            QCOMPARE(store::page_store(*conn_, contract_pages(1, mine, series)).add(QByteArray("BM-first"), {}), QString());
        store::login who = test::store_login(*conn_);
        if (cause == QLatin1String("final"))
            conn_->exec(QStringLiteral("UPDATE gharar_sanad SET final = '1'"));
        // Only the contract row is deleted, by SQL, and its pages stay. The check has to notice
        // that the serial no longer holds a contract.
        if (cause == QLatin1String("gone"))
            conn_->exec(QStringLiteral("DELETE FROM gharar_sanad"));
        // Exchanges the function that answers for the user's rights with one that denies whatever
        // it is asked.
        if (cause == QLatin1String("right"))
            who.may = [](const QString&) { return false; };
        // Builds the check for one kind of change. The kind and the serial are copied into the
        // returned function, because the parameter is gone once this call returns; the login is
        // held by reference and lives as long as the test.
        const auto check = [&](contract_change what) {
            return [&who, mine, what](connection& conn) {
                // The login is copied and pointed at the connection the page store passes in. The
                // question about the contract is then asked on the same connection as the write it
                // guards.
                store::login inside = who;
                inside.conn = &conn;
                return contract_change_refusal(inside, mine, true, what);
            };
        };
        for (int series = 0; series < 3; ++series) {
            const store::attachment_owner owner = contract_pages(1, mine, series);
            QCOMPARE(owner.kind, 28 + series);
            store::page_store pages(*conn_, owner);
            QCOMPARE(pages.add(QByteArray("BM-image"), check(contract_change::new_page)), new_page);
            // There was one page, so an accepted one makes two and a refused one leaves one.
            QCOMPARE(pages.count(), new_page.isEmpty() ? 2 : 1);
            QCOMPARE(pages.replace(1, QByteArray("BM-other"), check(contract_change::change)), refusal);
            QCOMPARE(pages.remove(1, check(contract_change::change)), refusal);
            // Traced by cause: stored adds one and deletes one, 2 - 1 = 1; final adds one and may
            // not delete, which leaves 2; gone and no right add nothing and delete nothing, which
            // leaves 1.
            QCOMPARE(pages.count(), new_page.isEmpty() ? (refusal.isEmpty() ? 1 : 2) : 1);
        }
    }

    // A file is stored under the contract's files code, bound; a final
    // contract takes none and gives none up.
    void files()
    {
        const qint64 mine = save_new(QStringLiteral("ق-1"));
        const store::login who = test::store_login(*conn_);
        // The file store calls its check without a connection, so the login must already stand on
        // the connection that the store writes with.
        const auto check = [&] { return contract_change_refusal(who, mine, true); };
        store::file_store stored(*conn_, contract_files(1, mine));
        // An empty text is the sign of success, as with the pages. The file takes place 0 under
        // serial 1, which the row read next shows as "15|1|0".
        QCOMPARE(stored.put(0, QStringLiteral("نامه.pdf"), QStringLiteral("اصل"), QByteArray("%PDF-1"), check), QString());
        QCOMPARE(rows(QStringLiteral("SELECT no_sanad, sanad, radif, path, attach FROM data_public")),
                 QStringList{QStringLiteral("15|1|0|نامه.pdf|اصل")});
        conn_->exec(QStringLiteral("UPDATE gharar_sanad SET final = '1'"));
        QCOMPARE(stored.put(1, QStringLiteral("دوم.pdf"), QString(), QByteArray("%PDF-2"), check),
                 cr2(" سند قطعي شده ميباشد "));
        QCOMPARE(stored.remove(0, check), cr2(" سند قطعي شده ميباشد "));
        // Place 0 is still there and place 1 was never filled, so neither of the two refused calls
        // touched the table.
        QCOMPARE(rows(QStringLiteral("SELECT radif FROM data_public")), QStringList{QStringLiteral("0")});
    }

    // A page or a file stored for contract 3 while another station deletes
    // contract 2: once the delete is in, serial 3 holds no contract and the
    // write is refused; nothing lands on the contract moved to 2.
    void attachment_while_another_deletes_data()
    {
        QTest::addColumn<bool>("page");
        QTest::newRow("page") << true;
        QTest::newRow("file") << false;
    }
    void attachment_while_another_deletes()
    {
        QFETCH(bool, page);
        for (int n = 1; n <= 3; ++n)
            save_new(QStringLiteral("ق-%1").arg(n), QStringLiteral("1403/02/0%1").arg(n));
        QString failure;
        // Starts with a text that neither outcome uses. If the second station never reached its
        // write, the comparison fails, where an empty start would look like a write that
        // succeeded.
        QString refusal = QStringLiteral("<none>");
        {
            // The delete of contract 2 stays uncommitted while the other station begins to store
            // its page or file. Contract 3 moves to serial 2 in the same transaction, so after the
            // commit serial 3 is empty.
            transaction tx(*conn_);
            QVERIFY(contracts().remove(*contracts().load(2)).ok());
            QThread* other = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                const store::login who = test::store_login(conn2);
                if (page) {
                    store::page_store pages(conn2, contract_pages(1, 3, 0));
                    // The owner names serial 3, settled before the delete was visible. The check
                    // asks about the same serial on the store's connection, which is how it finds
                    // that the contract is no longer there.
                    refusal = pages.add(QByteArray("BM"), [&](connection& c) {
                        store::login inside = who;
                        inside.conn = &c;
                        return contract_change_refusal(inside, 3, true);
                    });
                } else {
                    store::file_store files(conn2, contract_files(1, 3));
                    refusal = files.put(0, QStringLiteral("a.txt"), QString(), QByteArray("a"),
                                        [&] { return contract_change_refusal(who, 3, true); });
                }
            });
            // Lets the other station go on. As in the other tests of two stations, the commit has
            // to come before the wait.
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(refusal, store::texts::changed_meanwhile);
        // Both tables must be empty for all serials. A page that had been written and then moved
        // along with the contract would show here under serial 2.
        QCOMPARE(rows(QStringLiteral("SELECT sanad FROM pictures")), QStringList{});
        QCOMPARE(rows(QStringLiteral("SELECT sanad FROM data_public")), QStringList{});
    }

    // The history of a contract in the order of its times.
    void history_in_time_order()
    {
        save_new(QStringLiteral("ق-1"));
        // This row is written after the one from the save but dated years earlier. It has to come
        // out first, so the list is sorted by the time in the row and not by the order of writing.
        conn_->exec(QStringLiteral("INSERT INTO gharar_sanad_save (sanad, no_sanad, carbar, datetime, amal, company) "
                                   "VALUES (1, 28, 'b', '1400/01/01  10:00:00', 'ثبت', 1)"));
        // The local list hides the method rows() for the rest of this test.
        const std::vector<QStringList> rows = history_rows(*conn_, 1, 1);
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows.front(), (QStringList{QStringLiteral("b"), QStringLiteral("ثبت"), QStringLiteral("1400/01/01  10:00:00")}));
        QCOMPARE(rows.back().value(1), QStringLiteral("درج"));
    }

    // Two stations deleting two contracts at once leave the serials without
    // a gap, every row following its contract.
    void two_stations_delete()
    {
        for (int n = 1; n <= 5; ++n)
            save_new(QStringLiteral("ق-%1").arg(n), QStringLiteral("1403/02/0%1").arg(n));
        store::register_store s = contracts();
        // Loaded before the first delete begins, so the second station holds contract 4 as it was
        // while all five were there.
        const std::optional<declared_record> fourth = s.load(4);
        QString failure;
        save_outcome theirs;
        {
            transaction tx(*conn_);
            QVERIFY(s.remove(*s.load(2)).ok());
            QThread* other = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                // After the first delete serial 4 belongs to ق-5. A delete that went by the serial
                // alone would take that contract; comparing the loaded record with the stored one
                // prevents it.
                theirs = contracts(conn2).remove(*fourth);
            });
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Contract 4 moved to 3 meanwhile: the second delete is refused and
        // deletes nothing.
        QVERIFY(!theirs.ok());
        // Only ق-2 is missing, and the serials run from 1 to 4 without a gap. The goods lines are
        // counted too, as they have to follow their contracts.
        QCOMPARE(rows(QStringLiteral("SELECT serial, number FROM gharar_sanad ORDER BY serial")),
                 (QStringList{QStringLiteral("1|ق-1"), QStringLiteral("2|ق-3"), QStringLiteral("3|ق-4"),
                              QStringLiteral("4|ق-5")}));
        QCOMPARE(rows(QStringLiteral("SELECT DISTINCT serial FROM gharar_sanad_part ORDER BY serial")).size(), 4);
    }

    // The places are looked at in their order: the earlier one names the use.
    void earlier_place_decides()
    {
        // The letter, the last of the places, is written first and the sale request, the first of
        // them, second. The answer names the sales system, so the order of the places decides and
        // not the order of writing.
        quote(QStringLiteral("kavon_sanad"), QStringLiteral("7"), 1);
        quote(QStringLiteral("sale_request_radif"), QStringLiteral("7"));
        QVERIFY(store::usage_registry::domain(QStringLiteral("contract"))
                    .first_use(*conn_, QStringLiteral("7"), 1)
                    ->contains(QStringLiteral("سيستم فروش")));
    }
};

// The class has Q_OBJECT in a .cpp file, so the code moc makes for it has to be included here,
// behind the class. Without that include the program does not link.
KAVON_DB_TEST_MAIN(tst_contract_register)
#include "tst_contract_register.moc"
