// The film contracts' register on the engine under test: a contract with
// its six supplements and every line table stored and read back in grid
// order, the seven checks in their order, a general contract saved here
// keeping what the film save does not own, the date order and the quoted
// number, two stations at once, and the delete that moves every later
// contract down and asks the use check in the film screen's order.
#include <QtTest>

#include "contracts/contract_register.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/register_locks.h"
#include "database/store/register_store.h"
#include "database/store/store_texts.h"
#include "tests/contracts/contract_register_fixture.h"
#include "tests/contracts/contract_tables.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::contracts;
using store::declared_record;
using store::declared_row;
using store::save_outcome;

namespace {

// The register and the screen's own check give the reason wrapped in the refusal text, so the
// expected messages are built the same way.
QString refused(const QString& reason) { return contract_texts::refusal(reason); }

// Builds one grid line from column and value pairs. Column names are plain ASCII; a value given as
// a narrow literal becomes a QString through QVariant, which reads it as UTF-8, so Persian text is
// kept.
declared_row line(std::initializer_list<std::pair<const char*, QVariant>> cells)
{
    declared_row r;
    for (const auto& [c, v] : cells)
        r.set(QString::fromLatin1(c), v);
    return r;
}

// Tables beside the contract ones, such as the party file and those whose rows follow a contract's
// serial when another is deleted. The same sum of lists is used to create the tables and to empty
// them, so a table added here is covered by both.
const QStringList other_tables{QStringLiteral("pictures"),        QStringLiteral("data_public"),
                               QStringLiteral("kavon_auto_arja"), QStringLiteral("Kavon_inbox"),
                               QStringLiteral("tables_status"),   QStringLiteral("file_person")};

} // namespace

// Works on the register without a screen: records are built or loaded, saved or removed through a
// register_store, and the tables are then read with plain SQL. Records carry values as text much
// as boxes would hand them in, so turning "1,500,000" into a number is part of what is tested. A
// save takes the record to store and the one it was loaded from, or null for a new contract.
class tst_film_contract_register : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    // Makes a new store at each call, bound to the connection and company given. The tests with
    // two stations pass the other station's own connection; a contract of company 2 needs a login
    // of that company.
    store::register_store films(connection& conn, short company = 1)
    {
        return store::register_store(*film_contract_register(), test::store_login(conn, company));
    }
    store::register_store films() { return films(*conn_); }

    // A film contract as the screen hands it in: the header's boxes, the
    // film row's columns, an empty supplements' row and no lines.
    declared_record typed(const QString& number, const QString& date = QStringLiteral("1403/02/01"))
    {
        // No serial is set, which is what makes the record a new contract. The amounts are text,
        // one with thousands marks and one without, and an empty date is given as the mask. Fields
        // a test wants different are set on the returned record.
        declared_record r;
        r.row.set(QStringLiteral("number"), number);
        r.row.set(QStringLiteral("date"), date);
        r.row.set(QStringLiteral("date_begin"), QStringLiteral("1403/02/05"));
        r.row.set(QStringLiteral("date_end"), QStringLiteral("1403/12/29"));
        r.row.set(QStringLiteral("person"), QStringLiteral("11"));
        r.row.set(QStringLiteral("money"), QStringLiteral("1,500,000"));
        r.row.set(QStringLiteral("center_money"), QStringLiteral("2000000"));
        r.row.set(QStringLiteral("film_name"), QStringLiteral("باران"));
        r.row.set(QStringLiteral("cargardan"), QStringLiteral("كارگردان"));
        r.row.set(QStringLiteral("clock"), QStringLiteral("1"));
        r.row.set(QStringLiteral("minute"), QStringLiteral("35"));
        r.row.set(QStringLiteral("no"), QStringLiteral("مستند"));
        r.row.set(QStringLiteral("mozoh"), QStringLiteral("اجتماعي"));
        r.row.set(QStringLiteral("situation"), QStringLiteral("در حال اجرا"));
        r.row.set(QStringLiteral("ghanar"), QStringLiteral("داستاني"));
        r.row.set(QStringLiteral("no_film"), QStringLiteral("بلند"));
        r.row.set(QStringLiteral("attach"), QStringLiteral("خلاصه"));
        r.row.set(QStringLiteral("month6"), 1);
        r.row.set(QStringLiteral("mix"), true);
        r.row.set(QStringLiteral("moaf_date"), QStringLiteral("    /  /  "));
        return r;
    }

    // Stores a contract that must succeed and returns its serial. It throws instead of using
    // QVERIFY, because that macro returns without a value on failure and so fits only void
    // functions. The exception carries the refusal's text.
    qint64 save_new(const QString& number, const QString& date = QStringLiteral("1403/02/01"), short company = 1)
    {
        const save_outcome out = films(*conn_, company).save(typed(number, date), nullptr);
        if (!out.ok())
            throw std::runtime_error(out.message.toStdString());
        return out.key.toLongLong();
    }

    // Gives a row as one string, its cells joined by bars and trimmed. Trimming turns the empty
    // date mask into "/  /", which is why that text stands in the expected rows. Callers that read
    // amounts remove ".00" themselves.
    QStringList rows(const QString& sql, const QVariantList& params = {})
    {
        return test::joined_rows(*conn_, sql, params);
    }

    // Puts a row into another system's table that quotes the contract number, in company 1. Kind
    // picks the sort of document; serial 9 is the default that the expected messages name as the
    // document's number.
    void quote(const QString& table, const QString& number, qint64 kind = 1, qint64 serial = 9)
    {
        test::quote_contract(*conn_, table, number, kind, 1, serial);
    }

private slots:
    void initTestCase()
    {
        // One database serves the whole class; init() empties it before each test and each data
        // row.
        conn_ = test::fresh_database();
        test::create_tables(*conn_, test::contract_own_tables + test::contract_film_tables
                                        + test::contract_quoting_tables + other_tables);
    }

    void init()
    {
        // With the tables emptied, serials start at 1 again. The party goes in after the deletes,
        // since file_person is one of the tables emptied and the records of typed() name a party.
        for (const QString& t : test::contract_own_tables + test::contract_film_tables
                     + test::contract_quoting_tables + other_tables)
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(t));
        conn_->exec(test::contract_party_row);
    }

    // Every grid, the six supplements and the header stored as typed: a
    // skipped row still counts in the positions, a 100-letter service name
    // is held, one log row and no save history are written; read back in
    // grid order.
    void round_trip()
    {
        declared_record r = typed(QStringLiteral("ف-1"));
        // Long enough to show that the name is neither cut nor refused: the SELECT further down
        // must give back the same 100 letters.
        const QString long_name(100, QChar(u'خ'));
        // The six supplements are columns of one row, not six rows. The values grow with n, so two
        // supplements swapped would show. For n = 3 the row holds 3,000, 6000, 3, 30 and the date
        // 1403/03/01, which the SELECT on gharar_sanad_mot expects without the comma.
        declared_row mot;
        for (int n = 1; n <= 6; ++n) {
            mot.set(QStringLiteral("money_mot%1").arg(n), QStringLiteral("%1,000").arg(n));
            mot.set(QStringLiteral("center_money_mot%1").arg(n), QString::number(n * 2000));
            mot.set(QStringLiteral("clock_mot%1").arg(n), QString::number(n));
            mot.set(QStringLiteral("minute_mot%1").arg(n), QString::number(n * 10));
            mot.set(QStringLiteral("number_mot%1").arg(n), QStringLiteral("م-%1").arg(n));
            mot.set(QStringLiteral("date_mot%1").arg(n), QStringLiteral("1403/0%1/01").arg(n));
        }
        r.lines[film_lines::supplements] = {mot};
        // Index 0 is the contract itself and 1 to 6 its supplements. The second line has a blank
        // name and is not stored, but it keeps its position, so the stored lines have radif 0 and
        // 2. The empty amount of the third is stored as 0.
        r.lines[film_lines::services(0)] = {line({{"name", long_name}, {"quantity", "2"}, {"amount", "5,000"}}),
                                            line({{"name", "  "}, {"quantity", "1"}, {"amount", "1"}}),
                                            line({{"name", "چاپ"}, {"quantity", "3"}, {"amount", ""}})};
        // One service and one royalty for each supplement, with quantity m and a share of m.5.
        // That makes the number in the line tell which supplement it came from: supplement 4 must
        // be read back with 4.5.
        for (int m = 1; m <= 6; ++m) {
            r.lines[film_lines::services(m)] = {line({{"name", "ظهور"}, {"quantity", QString::number(m)}, {"amount", "10"}})};
            r.lines[film_lines::royalties(m)] = {line({{"name", "رايت"}, {"darcad", QStringLiteral("%1.5").arg(m)}})};
        }
        // A royalty with a name but an empty percentage is not stored. The second line is, at
        // radif 1, so the contract's own royalties come to one row.
        r.lines[film_lines::royalties(0)] = {line({{"name", "فيلمنامه"}, {"darcad", ""}}),
                                             line({{"name", "موسيقي"}, {"darcad", "12.25"}})};
        r.lines[film_lines::shares] = {line({{"place", "مركز"}, {"darcad", "60"}}),
                                       line({{"place", "ساير"}, {"darcad", "40"}})};
        // The first line has an amount but neither the instalment count nor a name, and it is left
        // out. The second is stored at radif 1; its discount and net columns were not handed in
        // and read 0.
        r.lines[film_lines::terms] = {line({{"aghsat", ""}, {"name", ""}, {"mablag", "900"}}),
                                      line({{"aghsat", "2"}, {"name", "نقد"}, {"mablag", "1,000"}})};
        r.lines[film_lines::guarantees] = {line({{"name", "سفته"}, {"number", "77"}, {"money", "5000"}, {"attach", "بانك"}})};
        // A payment without money is skipped even though it has a cheque number, so radif 0 and 2
        // remain. The third has money but no date and is stored with the empty mask.
        r.lines[film_lines::payments] = {line({{"num_check", "123"}, {"money", "300"}, {"date", "1403/05/05"}, {"babat", "پيش"}}),
                                         line({{"num_check", "124"}, {"money", ""}, {"date", ""}, {"babat", ""}}),
                                         line({{"num_check", "125"}, {"money", "400"}, {"date", ""}, {"babat", ""}})};
        store::register_store s = films();
        const save_outcome out = s.save(r, nullptr);
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(out.key.toLongLong(), qint64(1));
        // The columns month3, final and takhir were not in the record. They must still read 0, 0
        // and empty in the stored row. The amount typed as 1,500,000 comes back without its marks.
        QCOMPARE(rows(QStringLiteral("SELECT number, money, center_money, film_name, clock, minute, no_film, month6, "
                                     "mix, month3, final, takhir FROM gharar_sanad")),
                 QStringList{QStringLiteral("ف-1|1500000|2000000|باران|1|35|بلند|1|1|0|0|")});
        QCOMPARE(rows(QStringLiteral("SELECT mot, radif, name, quantity, amount FROM gharar_sanad_lavazam WHERE mot < 2 "
                                     "ORDER BY mot, radif"))
                     .replaceInStrings(QStringLiteral(".00"), QString()),
                 (QStringList{QStringLiteral("0|0|%1|2|5000").arg(long_name), QStringLiteral("0|2|چاپ|3|0"),
                              QStringLiteral("1|0|ظهور|1|10")}));
        // Two lines of the contract, the blank one having been skipped, and one for each of six
        // supplements make eight.
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM gharar_sanad_lavazam")), QStringList{QStringLiteral("8")});
        QCOMPARE(rows(QStringLiteral("SELECT mot, radif, name FROM gharar_sanad_write WHERE mot IN (0, 6) ORDER BY mot, radif")),
                 (QStringList{QStringLiteral("0|1|موسيقي"), QStringLiteral("6|0|رايت")}));
        // Read as a number rather than as joined text, so the digits after the point that the
        // column prints don't matter.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT darcad FROM gharar_sanad_write WHERE mot = 0")).toDouble(), 12.25);
        QCOMPARE(rows(QStringLiteral("SELECT radif, place, darcad FROM gharar_sanad_sharakat ORDER BY radif")),
                 (QStringList{QStringLiteral("0|مركز|60"), QStringLiteral("1|ساير|40")}));
        QCOMPARE(rows(QStringLiteral("SELECT radif, aghsat, name, mablag, takhfif, khales FROM gharar_sanad_aghsat")),
                 QStringList{QStringLiteral("1|2|نقد|1000|0|0")});
        QCOMPARE(rows(QStringLiteral("SELECT radif, name, number, money, attach FROM gharar_sanad_zamanat")),
                 QStringList{QStringLiteral("0|سفته|77|5000|بانك")});
        QCOMPARE(rows(QStringLiteral("SELECT radif, num_check, money, date, babat FROM gharar_sanad_pardakhat ORDER BY radif")),
                 (QStringList{QStringLiteral("0|123|300|1403/05/05|پيش"), QStringLiteral("2|125|400|/  /|")}));
        QCOMPARE(rows(QStringLiteral("SELECT money_mot3, center_money_mot3, clock_mot3, minute_mot3, number_mot3, date_mot3 "
                                     "FROM gharar_sanad_mot"))
                     .replaceInStrings(QStringLiteral(".00"), QString()),
                 QStringList{QStringLiteral("3000|6000|3|30|م-3|1403/03/01")});
        QCOMPARE(rows(QStringLiteral("SELECT amal, attach FROM gharar_carbar_control")),
                 QStringList{QStringLiteral("درج|قراردادهاي فيلم به شماره ف-1")});
        QCOMPARE(rows(QStringLiteral("SELECT sanad FROM gharar_sanad_save")), QStringList{});
        // Read back: the lines in grid order, the supplements' row whole.
        const std::optional<declared_record> loaded = s.load(1);
        QVERIFY(loaded);
        // Two lines, not three: the gap left by the skipped one is not read back as an empty line,
        // so the line stored at radif 2 is now at index 1.
        const auto& services = loaded->lines.value(film_lines::services(0));
        QCOMPARE(services.size(), size_t(2));
        QCOMPARE(services.at(1).text(QStringLiteral("name")), QStringLiteral("چاپ"));
        QCOMPARE(loaded->lines.value(film_lines::royalties(4)).front().value(QStringLiteral("darcad")).toDouble(), 4.5);
        QCOMPARE(loaded->lines.value(film_lines::supplements).size(), size_t(1));
        QCOMPARE(loaded->lines.value(film_lines::supplements).front().text(QStringLiteral("number_mot6")).trimmed(),
                 QStringLiteral("م-6"));
        // Saved again unchanged: the same rows, and a second log row.
        QVERIFY(s.save(*loaded, &*loaded).ok());
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM gharar_sanad_lavazam")), QStringList{QStringLiteral("8")});
        QCOMPARE(rows(QStringLiteral("SELECT amal FROM gharar_carbar_control ORDER BY amal")),
                 (QStringList{QStringLiteral("بروزآوري"), QStringLiteral("درج")}));
    }

    // An empty contract: one supplements' row of zeros, empty numbers and
    // the empty date mask, no lines.
    void empty_contract_has_one_zero_supplement_row()
    {
        // typed() hands in no supplements' line at all, and the save still has to write their row.
        save_new(QStringLiteral("ف-1"));
        QCOMPARE(rows(QStringLiteral("SELECT serial, money_mot1, clock_mot6, number_mot2, date_mot4 FROM gharar_sanad_mot"))
                     .replaceInStrings(QStringLiteral(".00"), QString()),
                 QStringList{QStringLiteral("1|0|0||/  /")});
        // Read without the trimming of rows(), to show that the whole ten-character mask is stored
        // and not just its slashes.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT date_mot4 FROM gharar_sanad_mot")).toString(), QStringLiteral("    /  /  "));
        for (const char* t : {"gharar_sanad_lavazam", "gharar_sanad_write", "gharar_sanad_aghsat", "gharar_sanad_zamanat"})
            QCOMPARE(rows(QStringLiteral("SELECT serial FROM %1").arg(QLatin1String(t))), QStringList{});
    }

    // The seven checks, each the first to fail, with its text and focus;
    // nothing is written. The amount, the kind and the situation are not
    // asked for.
    void checks_in_order_data()
    {
        // A row changes one column of a contract that is otherwise complete. An empty message
        // means that the save must succeed.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("1 final") << "final" << QVariant(QStringLiteral("1"))
                                 << refused(contract_texts::final_document) << QString();
        // Two blanks count as no number, so the number is judged after trimming.
        QTest::newRow("2 number") << "number" << QVariant(QStringLiteral("  ")) << refused(contract_texts::no_number)
                                  << "mnumber";
        QTest::newRow("3 date") << "date" << QVariant(QStringLiteral("    /  /  ")) << refused(contract_texts::no_date)
                                << "MDATE";
        QTest::newRow("4 start") << "date_begin" << QVariant(QStringLiteral("    /  /  "))
                                 << refused(contract_texts::no_begin) << "mdate_begin";
        QTest::newRow("5 end") << "date_end" << QVariant(QStringLiteral("    /  /  ")) << refused(contract_texts::no_end)
                               << "mdate_end";
        // A party of "0" counts as none chosen.
        QTest::newRow("6 party") << "person" << QVariant(QStringLiteral("0")) << refused(contract_texts::no_party)
                                 << "person_list";
        // The trailing blank must not make this a different number: contract 2 already holds it
        // without the blank.
        QTest::newRow("7 number taken") << "number" << QVariant(QStringLiteral("ف-2 "))
                                        << refused(contract_texts::duplicate_number) << "mnumber";
        QTest::newRow("no amount, kind or situation asked") << "money" << QVariant(QString()) << QString() << QString();
    }
    void checks_in_order()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // The contract under test is serial 1. The second exists for the duplicate number row and
        // leaves one more log row.
        const qint64 mine = save_new(QStringLiteral("ف-1"));
        save_new(QStringLiteral("ف-2"), QStringLiteral("1403/02/02"));
        store::register_store s = films();
        const std::optional<declared_record> loaded = s.load(mine);
        declared_record r = *loaded;
        // The flag is set in the table while r still holds the contract as loaded, not final. Both
        // the early check and the save must therefore read the flag from the database and not
        // trust the record.
        if (column == QLatin1String("final"))
            conn_->exec(QStringLiteral("UPDATE gharar_sanad SET final = '1' WHERE serial = ?"), {mine});
        else
            r.row.set(column, value);
        // The kind and the situation are emptied along with the amount, so one save shows that
        // none of the three is asked for.
        if (column == QLatin1String("money")) {
            r.row.set(QStringLiteral("no"), QString());
            r.row.set(QStringLiteral("situation"), QString());
        }
        // What the screen's own check says first, before any save.
        const std::optional<contract_refusal> early = check_film_contract(*conn_, 1, r, false);
        QCOMPARE(early ? early->message : QString(), message);
        QCOMPARE(early ? early->focus : QString(), focus);
        if (column == QLatin1String("final")) {
            // Finalised after it was loaded: the store reads it under the lock.
            const save_outcome out = s.save(r, &*loaded);
            QCOMPARE(out.message, message);
        } else {
            const save_outcome out = s.save(r, &*loaded);
            QCOMPARE(out.ok() ? QString() : out.message, message);
            QCOMPARE(out.ok() ? QString() : out.focus, focus);
        }
        // Each of the two contracts made above wrote one log row. Still two means that the refused
        // save left none.
        if (!message.isEmpty())
            QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM gharar_carbar_control")), QStringList{QStringLiteral("2")});
    }

    // A general contract saved on the film screen keeps its goods lines,
    // schedule, deductions, penalty, main number and final-final flag.
    void general_contract_keeps_its_own()
    {
        // Inserted directly, because a film save does not store columns such as ghast2, takhir or
        // number_main. The contract also has no supplements' row yet.
        test::put_row(*conn_, QStringLiteral("gharar_sanad"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 1}, {QStringLiteral("number"), QStringLiteral("ق-1")},
                       {QStringLiteral("date"), QStringLiteral("1403/01/01")}, {QStringLiteral("date_begin"), QStringLiteral("1403/01/01")},
                       {QStringLiteral("date_end"), QStringLiteral("1403/06/01")}, {QStringLiteral("person"), QStringLiteral("11")},
                       {QStringLiteral("final"), QStringLiteral("0")}, {QStringLiteral("takhir"), QStringLiteral("روزانه")},
                       {QStringLiteral("number_main"), QStringLiteral("اصل")}, {QStringLiteral("final_final"), 1},
                       {QStringLiteral("ghast2"), 8}, {QStringLiteral("saham_center"), 9}, {QStringLiteral("payman"), QStringLiteral("پ")}});
        for (const char* t : {"gharar_sanad_part", "gharar_sanad_money", "gharar_sanad_kasr"})
            test::put_row(*conn_, QString::fromLatin1(t), {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 1}});
        store::register_store s = films();
        const std::optional<declared_record> loaded = s.load(1);
        QVERIFY(loaded);
        declared_record r = *loaded;
        // The remarks belong to the film save and must change. The penalty and ghast2 do not, so
        // emptying them in the record must have no effect: the row keeps its old takhir and the 8.
        r.row.set(QStringLiteral("attach"), QStringLiteral("از فيلم"));
        r.row.set(QStringLiteral("takhir"), QString());
        r.row.set(QStringLiteral("ghast2"), 0);
        const save_outcome out = s.save(r, &*loaded);
        QVERIFY2(out.ok(), qPrintable(out.message));
        QCOMPARE(rows(QStringLiteral("SELECT attach, takhir, number_main, final_final, ghast2, saham_center, payman, final "
                                     "FROM gharar_sanad")),
                 QStringList{QStringLiteral("از فيلم|روزانه|اصل|1|8|9|پ|0")});
        for (const char* t : {"gharar_sanad_part", "gharar_sanad_money", "gharar_sanad_kasr"})
            QCOMPARE(rows(QStringLiteral("SELECT serial FROM %1").arg(QLatin1String(t))), QStringList{QStringLiteral("1")});
        // The save has added the supplements' row that this contract lacked, and just one.
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM gharar_sanad_mot")), QStringList{QStringLiteral("1")});
    }

    // With control_date 1: the same day passes, a day earlier is refused
    // in each branch's words; with 0 nothing is compared.
    void date_order_data()
    {
        QTest::addColumn<int>("control");
        QTest::addColumn<qint64>("serial");   // 0: a new contract
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        // The stored contracts are dated 1403/02/01, 02 and 03, and an equal date is allowed. A
        // new contract is held against the last one, so 02/03 passes and 02/02 is refused.
        QTest::newRow("new, same day as the last") << 1 << qint64(0) << "1403/02/03" << QString();
        QTest::newRow("new, a day before the last") << 1 << qint64(0) << "1403/02/02" << contract_texts::before_last;
        // Serial 2 lies between 02/01 and 02/03 and is held against both neighbours. 01/31 falls
        // before the previous one and 02/04 after the next, and the two cases have different
        // messages.
        QTest::newRow("stored, before the previous") << 1 << qint64(2) << "1403/01/31" << contract_texts::earlier_later;
        QTest::newRow("stored, after the next") << 1 << qint64(2) << "1403/02/04" << contract_texts::later_earlier;
        QTest::newRow("stored, same days as both") << 1 << qint64(2) << "1403/02/01" << QString();
        QTest::newRow("not asked") << 0 << qint64(0) << "1403/01/01" << QString();
    }
    void date_order()
    {
        QFETCH(int, control);
        QFETCH(qint64, serial);
        QFETCH(QString, date);
        QFETCH(QString, message);
        // The setting is written before the three contracts. They are saved in date order, so they
        // pass with the control on as well as off.
        conn_->exec(QStringLiteral("INSERT INTO gharar_setup (company, control_date) VALUES (1, ?)"), {control});
        for (int n = 1; n <= 3; ++n)
            save_new(QStringLiteral("ف-%1").arg(n), QStringLiteral("1403/02/0%1").arg(n));
        store::register_store s = films();
        // The lambda makes the new contract for the rows with serial 0. Its number, the fourth, is
        // not yet taken, so a refusal can only be about the date.
        test::check_dated_save(s, serial, date, [&](const QString& d) { return typed(QStringLiteral("ف-4"), d); }, message);
    }

    // A quoted number changed: the use and the keeping told, the old
    // number stored, the rest saved.
    void quoted_number_is_kept()
    {
        save_new(QStringLiteral("ف-5"));
        // The quoting document gets serial 42 instead of the default, so the number in the message
        // is seen to come from the quoting row.
        quote(QStringLiteral("hasab_sanad_radif"), QStringLiteral("ف-5"), 1, 42);
        store::register_store s = films();
        const std::optional<declared_record> loaded = s.load(1);
        declared_record r = *loaded;
        r.row.set(QStringLiteral("number"), QStringLiteral("ف-6"));
        r.row.set(QStringLiteral("attach"), QStringLiteral("تغيير"));
        const save_outcome out = s.save(r, &*loaded);
        QVERIFY2(out.ok(), qPrintable(out.message));
        // The save succeeds and these texts are told along with it; they are not a refusal. The
        // order counts: first where the number is used, then that it was kept.
        QCOMPARE(out.told, (QStringList{QStringLiteral(" شماره قرارداد در حسابداري مالي داراي گردش ميباشد ... سند شماره 42"),
                                        contract_texts::number_kept}));
        QCOMPARE(rows(QStringLiteral("SELECT number, attach FROM gharar_sanad")), QStringList{QStringLiteral("ف-5|تغيير")});
    }

    // Two stations saving new contracts at once get n and n + 1.
    void two_stations_get_two_serials()
    {
        save_new(QStringLiteral("ف-1"));
        // One contract exists beforehand, so the two stations compete for the serials after it.
        // Each uses the connection it is given, and n keeps their numbers apart so that neither is
        // refused as a duplicate.
        test::new_contracts_at_once(*conn_, [&](connection& conn, int n) {
            return films(conn).save(typed(QStringLiteral("ف-%1").arg(n), QStringLiteral("1403/02/0%1").arg(n)), nullptr);
        });
    }

    // A station saves the contract it loaded while another changes the
    // contracts: the shown one deleted (the last) is gone and may be saved
    // as new; an earlier one deleted moves another onto the shown serial,
    // and the shown one finalised is refused; nothing of the station's is
    // stored on a neighbour.
    void save_while_another_writes_data()
    {
        // The last character of a delete row is the serial to remove, and the test reads it from
        // there. The outcome is held as an int because the enum is not a type the data table
        // knows.
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("outcome");
        QTest::newRow("the shown one deleted") << "delete 4" << int(save_outcome::kind::vanished);
        QTest::newRow("an earlier one deleted") << "delete 2" << int(save_outcome::kind::changed);
        QTest::newRow("the shown one finalised") << "final" << int(save_outcome::kind::refused);
    }
    void save_while_another_writes()
    {
        QFETCH(QString, meanwhile);
        QFETCH(int, outcome);
        for (int n = 1; n <= 4; ++n)
            save_new(QStringLiteral("ف-%1").arg(n), QStringLiteral("1403/02/0%1").arg(n));
        // With 2 deleted, contract 3 becomes 2 and contract 4 becomes 3. Serial 3 still exists but
        // holds another contract, hence "changed". With 4 deleted nothing moves into its place,
        // hence "vanished".
        const qint64 shown = meanwhile == QLatin1String("delete 2") ? 3 : 4;
        // Loaded before the other station's work begins, so this is the outdated copy that the
        // save below starts from.
        const std::optional<declared_record> loaded = films().load(shown);
        QString failure;
        save_outcome theirs;
        {
            // The change is made in an open transaction and not yet committed when the second
            // station starts. Its save has to wait for the contracts' lock and then judge the
            // contract as it stands after the commit.
            transaction tx(*conn_);
            if (meanwhile == QLatin1String("final")) {
                // As the finalising dialogs do: under the contracts' lock.
                store::lock_numbering(*conn_, *contract_register(), 1);
                conn_->exec(QStringLiteral("UPDATE gharar_sanad SET final = '1' WHERE serial = 4"));
            }
            else
                QVERIFY(films().remove(*films().load(meanwhile.right(1).toLongLong())).ok());
            QThread* other = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                // Changes the header and adds a guarantee, so a stray write to a neighbour would
                // show in either table. The lambda runs in the other thread with that thread's
                // connection and reports through theirs.
                declared_record r = *loaded;
                r.row.set(QStringLiteral("attach"), QStringLiteral("من"));
                r.lines[film_lines::guarantees] = {line({{"name", "سفته"}, {"number", "1"}, {"money", "5"}, {"attach", ""}})};
                theirs = films(conn2).save(r, &*loaded);
            });
            // Commit before waiting: the station may be held by the lock of this transaction, and
            // waiting first would block both. theirs and failure are read only after the thread
            // has ended.
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(int(theirs.what), outcome);
        if (meanwhile == QLatin1String("final"))
            QCOMPARE(theirs.message, refused(contract_texts::final_document));
        // The text was used by the second station alone, so finding it on any contract would mean
        // its save went through.
        QCOMPARE(rows(QStringLiteral("SELECT attach FROM gharar_sanad WHERE attach = 'من'")), QStringList{});
        QCOMPARE(rows(QStringLiteral("SELECT serial FROM gharar_sanad_zamanat")), QStringList{});
        if (meanwhile == QLatin1String("delete 4")) {
            // Saved as new: the next serial.
            declared_record r = *loaded;
            // Without its serial and with a null second argument the record counts as new.
            // Contracts 1 to 3 remain, so it gets 4 again.
            r.row.remove(QStringLiteral("serial"));
            const save_outcome again = films().save(r, nullptr);
            QVERIFY2(again.ok(), qPrintable(again.message));
            QCOMPARE(again.key.toLongLong(), qint64(4));
        }
    }

    // Deleting 5 of 9 takes its header, its film tables, the general lines,
    // the history, pages, files and referral rows, and moves 6 to 9 down in
    // all of them; another company stays.
    void delete_moves_later_contracts()
    {
        // gharar_sanad_mot is not in the list because save_new() already writes its row; it is
        // added where the results are compared.
        const QStringList lines{QStringLiteral("gharar_sanad_lavazam"), QStringLiteral("gharar_sanad_write"),
                                QStringLiteral("gharar_sanad_sharakat"), QStringLiteral("gharar_sanad_aghsat"),
                                QStringLiteral("gharar_sanad_zamanat"), QStringLiteral("gharar_sanad_pardakhat"),
                                QStringLiteral("gharar_sanad_film"), QStringLiteral("gharar_sanad_part"),
                                QStringLiteral("gharar_sanad_money"), QStringLiteral("gharar_sanad_kasr")};
        for (int n = 1; n <= 9; ++n) {
            save_new(QStringLiteral("ف-%1").arg(n), QStringLiteral("1403/02/0%1").arg(n));
            for (const QString& t : lines)
                test::put_row(*conn_, t, {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), n}});
            // The person column carries the old serial as a mark. After the move the serials alone
            // can't tell which row was deleted, but the mark can.
            for (int code : {28, 29, 30})
                conn_->exec(QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif, person) VALUES (1, ?, ?, 1, ?)"),
                            {code, n, QStringLiteral("m%1").arg(n)});
            test::put_row(*conn_, QStringLiteral("gharar_sanad_save"),
                          {{QStringLiteral("company"), 1}, {QStringLiteral("no_sanad"), 28}, {QStringLiteral("sanad"), n}});
            // The tables beside the contract know it under different columns and codes: sanad with
            // code 15 here, daftar_num in kavon_auto_arja. Each has to be moved by its own column.
            conn_->exec(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, attach, path) VALUES (1, 15, ?, 0, '', '')"),
                        {n});
            conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, company, radif, no, mahal) VALUES (?, 1, 0, 30, '')"),
                        {n});
        }
        // Company 2 needs a party 11 of its own before its contract can be saved. That contract
        // gets serial 1, as serials are counted within a company.
        conn_->exec(QStringLiteral("INSERT INTO file_person (company, serial, no_person) VALUES (2, '11', 1)"));
        save_new(QStringLiteral("ف-1"), QStringLiteral("1403/02/01"), 2);
        store::register_store s = films();
        const save_outcome out = s.remove(*s.load(5));
        QVERIFY2(out.ok(), qPrintable(out.message));
        // Nine contracts less one, with the gap closed. The same list is expected from the
        // contracts and from each table that follows them.
        const QString left = QStringLiteral("1,2,3,4,5,6,7,8");
        const auto serials = [this](const QString& sql) {
            QStringList out = rows(sql);
            return out.join(u',');
        };
        QCOMPARE(serials(QStringLiteral("SELECT serial FROM gharar_sanad WHERE company = 1 ORDER BY serial")), left);
        // Serial 5 now holds what was contract 6. Dropping the ninth row instead would give the
        // same list of serials, so this line and the mark m6 below are what prove the move.
        QCOMPARE(rows(QStringLiteral("SELECT number FROM gharar_sanad WHERE company = 1 AND serial = 5")),
                 QStringList{QStringLiteral("ف-6")});
        for (const QString& t : lines + QStringList{QStringLiteral("gharar_sanad_mot")})
            QCOMPARE(serials(QStringLiteral("SELECT DISTINCT serial FROM %1 WHERE company = 1 ORDER BY serial").arg(t)), left);
        for (int code : {28, 29, 30})
            QCOMPARE(serials(QStringLiteral("SELECT sanad FROM pictures WHERE no_sanad = %1 ORDER BY sanad").arg(code)), left);
        QCOMPARE(rows(QStringLiteral("SELECT person FROM pictures WHERE no_sanad = 28 AND sanad = 5")),
                 QStringList{QStringLiteral("m6")});
        QCOMPARE(serials(QStringLiteral("SELECT sanad FROM gharar_sanad_save ORDER BY sanad")), left);
        QCOMPARE(serials(QStringLiteral("SELECT sanad FROM data_public ORDER BY sanad")), left);
        QCOMPARE(serials(QStringLiteral("SELECT daftar_num FROM kavon_auto_arja ORDER BY daftar_num")), left);
        QCOMPARE(rows(QStringLiteral("SELECT serial, number FROM gharar_sanad WHERE company = 2")),
                 QStringList{QStringLiteral("1|ف-1")});
        // The log names the contract deleted, the fifth, and not the one that has taken its
        // serial.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM gharar_carbar_control WHERE amal = ?"), {QStringLiteral("حذف")})
                     .toString(),
                 QStringLiteral(" قراردادهاي فيلم به شماره ف-5"));
    }

    // The use check in the film screen's order and words: the Part's five
    // places first, then the others; the first found decides.
    void use_check_data()
    {
        QTest::addColumn<QStringList>("quoted_by");   // table:kind
        QTest::addColumn<QString>("message");
        const QString ledger = QStringLiteral(" شماره قرارداد در حسابداري مالي داراي گردش ميباشد ... سند شماره 9");
        // The treasury row is put in first, yet the ledger is reported: the order of the check
        // decides, not the order in which the rows were written.
        QTest::newRow("ledger and treasury: the ledger") << QStringList{"nagad_sanad:1", "hasab_sanad_radif:1"} << ledger;
        QTest::newRow("cash receipt") << QStringList{"nagad_sanad:1"}
                                      << QStringLiteral(" شماره قرارداد در اسناد نقدينگي .. دريافت نقدي  داراي گردش ميباشد ... سند شماره 9");
        // For this kind the message ends without naming a document, unlike kind 1 in the row
        // above.
        QTest::newRow("treasury kind 6, no number") << QStringList{"nagad_sanad:6"}
                                                    << QStringLiteral(" شماره قرارداد در اسناد نقدينگي داراي گردش ميباشد ... ");
        QTest::newRow("stock issue") << QStringList{"stock_book_radif:2"}
                                     << QStringLiteral(" شماره قرارداد در اسناد صادره انبار داراي گردش ميباشد ... سند شماره 9");
        // The sales invoice is reported as 1009, not by the serial 9 that quote() puts in, while
        // the pro-forma in the next row is reported as 9.
        QTest::newRow("sales invoice") << QStringList{"sale_book_radif:1"}
                                       << QStringLiteral(" شماره قرارداد در اسناد فروش داراي گردش ميباشد ... فاكتور فروش شماره 1009");
        QTest::newRow("pro-forma") << QStringList{"sale_book_radif:3"}
                                   << QStringLiteral(" شماره قرارداد در اسناد پيش فاكتور  فروش داراي گردش ميباشد ...  پيش فاكتور شماره 9");
        // Both tables quote the contract; the letter is looked for before the goods request, so
        // its message is the one given.
        QTest::newRow("outgoing letter before a request") << QStringList{"stock_request_radif:1", "kavon_sanad:2"}
            << QStringLiteral(" شماره قرارداد در اسناد کاونخانه .. نامه هاي صادره  داراي گردش ميباشد ... رديف دفتر شماره 9");
        QTest::newRow("goods request") << QStringList{"stock_request_radif:1"}
            << QStringLiteral(" كد قرارداد در فرم در خواست کالا در سيستم انبارداري داراي گردش ميباشد \r\r سند شماره 9");
    }
    void use_check()
    {
        QFETCH(QStringList, quoted_by);
        QFETCH(QString, message);
        save_new(QStringLiteral("12"));
        // Splits an entry such as "nagad_sanad:6" into the table and the kind. The contract number
        // 12 is what the rows quote; its serial is 1.
        for (const QString& q : quoted_by)
            quote(q.section(u':', 0, 0), QStringLiteral("12"), q.section(u':', 1).toLongLong());
        store::register_store s = films();
        // The placeholder text makes a missing use show up as a readable difference, since
        // use_of() returns an optional.
        QCOMPARE(s.use_of(QStringLiteral("12")).value_or(QStringLiteral("<none>")), message);
        // Quoted: the delete is refused with the use, then the refusal.
        const save_outcome out = s.remove(*s.load(1));
        // The delete repeats the text of use_of() unchanged, then two carriage returns and the
        // refusal, so one change of wording shows in both comparisons.
        QCOMPARE(out.message, message + QStringLiteral("\r\r") + contract_texts::quoted_remove);
        QCOMPARE(rows(QStringLiteral("SELECT serial FROM gharar_sanad")), QStringList{QStringLiteral("1")});
    }

    // Without the delete right, or with an update right only, nothing goes;
    // a failure inside the delete leaves everything as it was.
    void delete_refusals()
    {
        save_new(QStringLiteral("ف-1"));
        save_new(QStringLiteral("ف-2"), QStringLiteral("1403/02/02"));
        // A login whose rights answer yes for updating and no for anything else. Being allowed to
        // change contracts must not be enough to delete one.
        store::login who = test::store_login(*conn_);
        who.may = [](const QString& key) { return key == contract_rights::update; };
        store::register_store limited(*film_contract_register(), who);
        QVERIFY(!limited.remove(*limited.load(1)).ok());
        store::write_hooks fail;
        // Throws from inside the delete, as a failing statement would. The exception must reach
        // the caller, and the deletion begun before it must be undone.
        fail.after = [](store::register_store&, const declared_row&, bool) {
            throw db_error(-1, QStringLiteral("test"), QStringLiteral("injected"));
        };
        store::register_store s = films();
        QVERIFY_THROWS_EXCEPTION(db_error, s.remove(*s.load(1), {}, fail));
        // Both contracts keep their serials, so neither the delete nor the moving down has stayed.
        // The supplements' rows and the log below are checked for the same reason: they belong to
        // the same transaction.
        QCOMPARE(rows(QStringLiteral("SELECT serial, number FROM gharar_sanad ORDER BY serial")),
                 (QStringList{QStringLiteral("1|ف-1"), QStringLiteral("2|ف-2")}));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM gharar_sanad_mot")), QStringList{QStringLiteral("2")});
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM gharar_carbar_control WHERE amal = 'حذف'")),
                 QStringList{QStringLiteral("0")});
    }
};

// Supplies the main function. The moc include follows because the Q_OBJECT class is defined in
// this .cpp.
KAVON_DB_TEST_MAIN(tst_film_contract_register)
#include "tst_film_contract_register.moc"
