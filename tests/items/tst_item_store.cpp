/*
 * Runs the item register against a real test database: saving, loading, renaming and deleting
 * items, then building codes, searching and making item sets. The connection and tables are made
 * once and the tables are wiped before each test, so a test starts without items and puts in what
 * it needs. Most tests follow one path: item() makes a record, saved() stores it and returns it as
 * loaded, and a changed copy goes back through save() together with that loaded record. Rows
 * written with plain SQL or the row helpers stand for what other modules and stations do.
 */
#include <QtTest>

#include "database/connection.h"
#include "database/store/attachment_store.h"
#include "database/store/usage_registry.h"
#include "items/code_builder.h"
#include "items/item_search.h"
#include "items/item_store.h"
#include "items/item_texts.h"
#include "items/item_values.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::items;

namespace {

const companies::log_actor actor{1, QStringLiteral("مدير"), 1};
// A fixed day keeps the date checks independent of the clock. Dates are text with year, month and
// day at fixed widths, so comparing them as text gives their order in time.
const QString today = QStringLiteral("1403/05/01");

QStringList tables()
{
    QStringList t{QStringLiteral("stock_part"),         QStringLiteral("stock_part_place"),
                  QStringLiteral("stock_part_similar"), QStringLiteral("stock_part_shakhes"),
                  QStringLiteral("stock_part_mix"),     QStringLiteral("stock_stock"),
                  QStringLiteral("stock_setup"),        QStringLiteral("stock_carbar_control"),
                  QStringLiteral("pictures"),           QStringLiteral("tables_status"),
                  QStringLiteral("list_group"),         QStringLiteral("hasab_hasab")};
    // The use check looks for an item in the tables of the usage registry, so these must exist as
    // well, even those that no test fills. A place may have no detail table, and several places
    // may name the same table; empty names and repeats are skipped so that a table is listed once.
    for (const char* domain : {"item", "warehouse"})
        for (const store::usage_place& p : store::usage_registry::domain(QString::fromLatin1(domain)).places())
            for (const QString& table : {p.table, p.detail_table})
                if (!table.isEmpty() && !t.contains(table))
                    t << table;
    return t;
}

using item_record = store::declared_record;
using store::save_outcome;
using kind = save_outcome::kind;

// Fills the three fields a save insists on, code, name and unit. The default unit lets a test that
// is not about units pass that check.
item_record item(const QString& code, const QString& name, const QString& unit = QStringLiteral("عدد"))
{
    item_record r;
    r.row.set(QStringLiteral("number"), code);
    r.row.set(QStringLiteral("name"), name);
    r.row.set(QStringLiteral("unit"), unit);
    return r;
}

QString name_of(const item_record& r) { return r.row.text(QStringLiteral("name")); }

// Lines of one side table, each given as its columns' values in order.
void set_lines(item_record& r, const QString& travel, const QStringList& columns, const std::vector<QStringList>& lines)
{
    std::vector<store::declared_row> out;
    for (const QStringList& l : lines) {
        store::declared_row line;
        // A line may be shorter than the column list: value(i) gives an empty string past its end.
        // {"001", "a"} under the five place columns sets stock and vorood and leaves room, ghafas
        // and radif empty.
        for (int i = 0; i < columns.size(); ++i)
            line.set(columns.at(i), l.value(i));
        out.push_back(line);
    }
    // Replaces whatever lines the record already had under this key; it does not add to them.
    r.lines.insert(travel, out);
}

void set_places(item_record& r, const std::vector<QStringList>& lines)
{
    set_lines(r, place_lines,
              {QStringLiteral("stock"), QStringLiteral("vorood"), QStringLiteral("room"), QStringLiteral("ghafas"),
               QStringLiteral("radif")},
              lines);
}

// A record without lines under the key counts as 0, the same as one with an empty list.
int line_count(const item_record& r, const QString& travel) { return int(r.lines.value(travel).size()); }

// The vector's at() throws when the line is missing, so the tests compare the number of lines
// before they read one.
QString line_text(const item_record& r, const QString& travel, int at, const QString& column)
{
    return r.lines.value(travel).at(size_t(at)).text(column);
}

} // namespace

// The item register: round trip, the save's checks, in-place saving beside
// other modules' columns, code change and delete with side rows and
// pictures, the use check, the code builder, search and item sets.
class tst_item_store : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn;
    test::tables_fixture fixture_;

    // Reads the first value of a query as an int. It mostly serves for count(*), but item_sets
    // also reads a stored line number through it.
    int count(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params).toInt(); }
    // Makes a new store for each call, so one test can save on different days. The connection is
    // borrowed from conn, which is empty until initTestCase has run; no helper that reaches the
    // database can be called earlier.
    store::register_store reg(short company = 1, const QString& day = today)
    {
        store::login who;
        who.conn = conn.get();
        who.company = company;
        who.actor = actor;
        who.today = day;
        return store::register_store(*item_register(), who);
    }
    // Saves `r` over the loaded record (a new one without) on `day`, with
    // the user's yes to the in-use question when `used_confirmed`.
    save_outcome save(const item_record& r, const std::optional<item_record>& loaded, bool used_confirmed = false,
                      const QString& day = today)
    {
        store::answers agreed;
        if (used_confirmed)
            agreed << store::register_store::in_use_answer;
        // A null pointer means a new item; otherwise the loaded record tells the store which item
        // is being saved and what the user saw. The pointer refers to the caller's optional and is
        // needed for the length of this call only.
        return reg(1, day).save(r, loaded ? &*loaded : nullptr, agreed);
    }
    bool exists(const QString& code) { return reg().load(code).has_value(); }

    // Stores a record as a new item and returns it as read back, not as built, because later saves
    // have to be given what the database really holds. A refusal is logged so that a failing setup
    // shows its reason.
    item_record saved(const item_record& r)
    {
        const save_outcome out = save(r, std::nullopt);
        if (!out.ok())
            qWarning() << out.message;
        return *reg().load(r.row.text(QStringLiteral("number")));
    }

private slots:
    void initTestCase()
    {
        // Runs once before the first test. The connection must exist before the tables can be
        // created on it.
        conn = test::fresh_database();
        fixture_.create(*conn, tables());
    }

    void init()
    {
        // Qt calls this before each test function and also before each data row. Without it the
        // second row of checks would find S1 already stored, and its counts of 1 and 2 items would
        // no longer hold.
        fixture_.wipe();
    }

    // What a save stores comes back on load: the boxes' values, the new
    // item's creation date, places with their warehouse's name (empty once
    // the warehouse is gone, code "0" when none was chosen), substitutes
    // with their names (empty for a deleted item), attributes; empty
    // substitute and attribute rows are not stored; stamp and log written.
    void round_trip()
    {
        // The warehouse has to stand before the load, which takes the place's stock_name from it.
        conn->exec(QStringLiteral("INSERT INTO stock_stock (serial, name, company) VALUES ('001', 'انبار مركزي', 1)"));
        saved(item(QStringLiteral("B1"), QStringLiteral("پيچ")));
        // A substitute is saved while its item stands, then the item goes.
        saved(item(QStringLiteral("GONE"), QStringLiteral("رفته")));
        item_record r = item(QStringLiteral("A1"), QStringLiteral(" مهره \tفولادي\r"));
        // stored_value turns the text of a box into the value for its column: the grouping commas
        // go, so "1,234,567" becomes 1234567, and the word after the factor goes, so "12.5 جعبه"
        // becomes 12.5.
        r.row.set(QStringLiteral("price"), stored_value(QStringLiteral("price"), QStringLiteral("1,234,567")));
        r.row.set(QStringLiteral("standard"), stored_value(QStringLiteral("standard"), QStringLiteral("12.3456")));
        r.row.set(QStringLiteral("zarib1"), stored_value(QStringLiteral("zarib1"), QStringLiteral("12.5 جعبه")));
        r.row.set(QStringLiteral("active_sale"), 1);
        r.row.set(QStringLiteral("date"), QStringLiteral("1399/01/01"));   // a new item takes today
        // The second place is blank in all its columns and is stored all the same, with stock "0".
        // That differs from substitutes and attributes, where a blank line is dropped.
        set_places(r, {{QStringLiteral("001"), QStringLiteral("ورودي 1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
                       {QString(), QString(), QString(), QString(), QString()}});
        // Three lines go in and two come back: the one holding just blanks is dropped, and GONE
        // moves up to index 1.
        set_lines(r, substitute_lines, {QStringLiteral("part_similar")},
                  {{QStringLiteral("B1")}, {QStringLiteral("  ")}, {QStringLiteral("GONE")}});
        // The attribute's name decides whether a line is kept. The second line has the description
        // "x" but no name, so one of the two is stored.
        set_lines(r, attribute_lines, {QStringLiteral("shakhes"), QStringLiteral("description")},
                  {{QStringLiteral("رنگ"), QStringLiteral("سبز")}, {QString(), QStringLiteral("x")}});
        saved(r);
        // Deletes with plain SQL because the register would refuse: GONE is now a substitute of
        // A1, and that counts as use. The line in A1 must survive the loss of its item.
        conn->exec(QStringLiteral("DELETE FROM stock_part WHERE number = 'GONE'"));
        const item_record back = *reg().load(QStringLiteral("A1"));
        QCOMPARE(name_of(back), QStringLiteral("مهره فولادي"));   // the tab and the return go, the blank stays
        QCOMPARE(back.row.value(QStringLiteral("price")).toLongLong(), 1234567);
        QCOMPARE(back.row.value(QStringLiteral("standard")).toDouble(), 12.3456);   // every decimal its column keeps
        QCOMPARE(back.row.value(QStringLiteral("zarib1")).toDouble(), 12.5);
        QCOMPARE(back.row.value(QStringLiteral("date")).toString(), today);
        QCOMPARE(line_count(back, place_lines), 2);
        QCOMPARE(line_text(back, place_lines, 0, QStringLiteral("stock_name")), QStringLiteral("انبار مركزي"));
        QCOMPARE(line_text(back, place_lines, 1, QStringLiteral("stock")), QStringLiteral("0"));
        QCOMPARE(line_text(back, place_lines, 1, QStringLiteral("stock_name")), QString());
        QCOMPARE(line_count(back, substitute_lines), 2);
        QCOMPARE((QStringList{line_text(back, substitute_lines, 0, QStringLiteral("part_similar")),
                              line_text(back, substitute_lines, 0, QStringLiteral("name"))}),
                 (QStringList{QStringLiteral("B1"), QStringLiteral("پيچ")}));
        QCOMPARE((QStringList{line_text(back, substitute_lines, 1, QStringLiteral("part_similar")),
                              line_text(back, substitute_lines, 1, QStringLiteral("name"))}),
                 (QStringList{QStringLiteral("GONE"), QString()}));
        QCOMPARE(line_count(back, attribute_lines), 1);
        // A first save is logged with the word for an insert, and the attached text is the prefix
        // followed by the item's code.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM stock_carbar_control WHERE amal = ? AND attach = ?"),
                       {QStringLiteral("درج"), texts::log_save + QStringLiteral("A1")}),
                 1);
        // Three items have been saved by now, yet the table has a single stamp row: stamps do not
        // pile up the way log rows do.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM tables_status WHERE table_name = 'stock_part'")), 1);
        // Zero is shown differently by column: blank for price, "0.0" for standard, and a lone
        // point for zarib1. The factor drops zeros that carry no value but keeps its point, so 12
        // shows as "12." and 0.5 as ".5".
        QCOMPARE(shown_text(QStringLiteral("price"), back.row.value(QStringLiteral("price"))), QStringLiteral("1,234,567"));
        QCOMPARE(shown_text(QStringLiteral("price"), 0), QString());
        QCOMPARE(shown_text(QStringLiteral("standard"), 0), QStringLiteral("0.0"));
        QCOMPARE(shown_text(QStringLiteral("standard"), 2500), QStringLiteral("2,500.0"));
        QCOMPARE(shown_text(QStringLiteral("zarib1"), 12), QStringLiteral("12."));
        QCOMPARE(shown_text(QStringLiteral("zarib1"), 0.5), QStringLiteral(".5"));
        QCOMPARE(shown_text(QStringLiteral("zarib1"), 0), QStringLiteral("."));
        // The text for editing has no grouping commas, and price is a whole number, so 12.7 is
        // rounded up to 13 and not cut to 12.
        QCOMPARE(entry_text(QStringLiteral("price"), QStringLiteral("12,500")), QStringLiteral("12500"));
        QCOMPARE(entry_text(QStringLiteral("price"), QStringLiteral("12.7")), QStringLiteral("13"));

        // Saved again unchanged: a second log row "بروزآوري", the date kept.
        item_record again = back;
        // Without the user's yes the save stops at the question and logs nothing; the count of one
        // update row further down holds because just the second call goes through. Both calls pass
        // a later day, which must not replace the creation date.
        QCOMPARE(save(again, back, false, QStringLiteral("1404/01/01")).what, kind::confirm);
        QCOMPARE(save(again, back, true, QStringLiteral("1404/01/01")).what, kind::done);
        QCOMPARE(reg().load(QStringLiteral("A1"))->row.value(QStringLiteral("date")).toString(), today);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM stock_carbar_control WHERE amal = ?"), {QStringLiteral("بروزآوري")}), 1);
    }

    // The save's checks in their order; the first that fails refuses.
    void checks_data()
    {
        // An empty message means that the save succeeds; focus is the name of the box the user is
        // sent back to, and is empty as well on success. The item S1 is already stored when a row
        // runs.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no code") << "  " << "x" << "u" << "" << texts::code_missing << "mnumber";
        QTest::newRow("no name") << "N1" << " \t" << "u" << "" << texts::name_missing << "mname";
        // This row breaks two rules at once, a missing unit and a code already in use. Getting the
        // unit's message proves that the fields are checked before the stored items are searched.
        QTest::newRow("no unit before a taken code") << "S1" << "x" << "" << "" << texts::unit_missing << "munit";
        // The two factor rows enclose the limit: 100000 is the first value refused here, while
        // 99999.9 still passes.
        QTest::newRow("factor 100000") << "N1" << "x" << "u" << "100000" << texts::factor_too_large << "mzarib1";
        QTest::newRow("factor 99999.9") << "N1" << "x" << "u" << "99999.9" << "" << "";
        QTest::newRow("code taken") << "S1" << "x" << "u" << "" << texts::code_taken << "mnumber";
        // The typed name differs from the stored one in the form of its kaf and in the blanks
        // around it. Both differences must be levelled before comparing, or the same name could be
        // stored twice.
        QTest::newRow("name taken, other kaf and yeh") << "N1" << QString::fromUtf8(" کاشي ") << "u" << "" << texts::name_taken << "mname";
        QTest::newRow("new item") << "N1" << "y" << "u" << "" << "" << "";
    }

    void checks()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, unit);
        QFETCH(QString, factor);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        saved(item(QStringLiteral("S1"), QString::fromUtf8("كاشي")));
        item_record r = item(code, name, unit);
        r.row.set(QStringLiteral("zarib1"), stored_value(QStringLiteral("zarib1"), factor));
        // Saved as a new item, with no loaded record. That is why the code S1 counts as taken and
        // not as the item's own code.
        const save_outcome out = save(r, std::nullopt);
        QCOMPARE(out.message, message);
        QCOMPARE(out.focus, focus);
        QCOMPARE(out.ok(), message.isEmpty());
        // S1 is stored in each case, so a refused save must leave 1 row and an accepted one makes
        // 2.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM stock_part")), message.isEmpty() ? 2 : 1);
    }

    // A stock document changed the balance and the last prices after the
    // item was shown: the save keeps them, as it keeps the sixth account
    // pair; another station's change of an edited column stops the save.
    void other_modules_columns_survive_a_save()
    {
        const item_record shown = saved(item(QStringLiteral("Q1"), QStringLiteral("آهن")));
        // Written past the register, as another module would do it. The record in shown now holds
        // stale values for these columns.
        conn->exec(QStringLiteral("UPDATE stock_part SET quantity = 75.5, f_quantity = 70, last_sale = 900, "
                                  "moein6 = '6100' WHERE number = 'Q1'"));
        // The copy carries the old balance and prices along. If the save wrote the whole record,
        // they would overwrite the 75.5 and 900 just stored; the price is the one value changed
        // here.
        item_record edited = shown;
        edited.row.set(QStringLiteral("price"), qint64(5000));
        QCOMPARE(save(edited, shown, false).what, kind::done);
        const QVariantList row = conn->rows(QStringLiteral(
            "SELECT quantity, f_quantity, last_sale, moein6, price FROM stock_part WHERE number = 'Q1'")).front();
        QCOMPARE(row[0].toDouble(), 75.5);
        QCOMPARE(row[1].toDouble(), 70.0);
        QCOMPARE(row[2].toLongLong(), 900);
        QCOMPARE(row[3].toString(), QStringLiteral("6100"));
        QCOMPARE(row[4].toLongLong(), 5000);

        conn->exec(QStringLiteral("UPDATE stock_part SET name = 'فولاد' WHERE number = 'Q1'"));
        // The name was changed by someone else, but the record passed as loaded has just been
        // read, so it agrees with the row and the save goes through. The decision rests on the
        // loaded record, not on how old the edited one is.
        QCOMPARE(save(edited, *reg().load(QStringLiteral("Q1")), false).what, kind::done);
        conn->exec(QStringLiteral("UPDATE stock_part SET name = 'مس' WHERE number = 'Q1'"));
        // Here the loaded record is the first one, which still has the name from before the
        // changes, so the save stops and the other station's name stays in the row.
        QCOMPARE(save(edited, shown, false).what, kind::changed);
        QCOMPARE(name_of(*reg().load(QStringLiteral("Q1"))), QStringLiteral("مس"));
        conn->exec(QStringLiteral("DELETE FROM stock_part WHERE number = 'Q1'"));
        // A row that is gone gets its own outcome, so the user can be told that the item was
        // deleted, not merely changed.
        QCOMPARE(save(edited, shown, false).what, kind::vanished);
    }

    // A new item takes only the columns the screen edits: what other
    // modules keep in the row starts as declared, whatever the row carried
    // (an empty read-only box, a stale balance).
    void new_item_leaves_other_modules_columns()
    {
        item_record r = item(QStringLiteral("N9"), QStringLiteral("نو"));
        r.row.set(QStringLiteral("quantity"), QString());
        r.row.set(QStringLiteral("last_sale"), qint64(900));
        QVERIFY(save(r, std::nullopt).ok());
        // Neither the empty text nor the 900 may arrive: both columns must read 0, as for an item
        // that no other module has touched.
        const QVariantList row =
            conn->rows(QStringLiteral("SELECT quantity, last_sale FROM stock_part WHERE number = 'N9'")).front();
        QCOMPARE(row[0].toDouble(), 0.0);
        QCOMPARE(row[1].toLongLong(), 0);
    }

    // An unused item's new code takes its places, attributes and pictures
    // along; nothing stays under the old code; another company's rows of
    // the same code stay.
    void code_change_moves_side_rows_and_pictures()
    {
        conn->exec(QStringLiteral("INSERT INTO stock_stock (serial, name, company) VALUES ('001', 'انبار مركزي', 1)"));
        item_record r = item(QStringLiteral("OLD"), QStringLiteral("ميخ"));
        set_places(r, {{QStringLiteral("001"), QStringLiteral("a")}});
        set_lines(r, attribute_lines, {QStringLiteral("shakhes"), QStringLiteral("description")},
                  {{QStringLiteral("طول"), QStringLiteral("10")}});
        const item_record shown = saved(r);
        // The first value of the key is the company and the last the item's code. The same code
        // gets two pages under company 1 and one under company 2, so a move that ignored the
        // company would show up.
        store::page_store pages(*conn, {1, 40, 0, QStringLiteral("OLD")});
        pages.add(QByteArray("one"));
        pages.add(QByteArray("two"));
        store::page_store(*conn, {2, 40, 0, QStringLiteral("OLD")}).add(QByteArray("other company"));
        item_record edited = shown;
        // The rename shows only as a difference between the two records: shown still has OLD,
        // edited has NEW. The old code is what the side rows and pictures are found by.
        edited.row.set(QStringLiteral("number"), QStringLiteral("NEW"));
        QCOMPARE(save(edited, shown, false).what, kind::done);
        QVERIFY(!exists(QStringLiteral("OLD")));
        const item_record back = *reg().load(QStringLiteral("NEW"));
        QCOMPARE(line_count(back, place_lines), 1);
        QCOMPARE(line_count(back, attribute_lines), 1);
        // The side tables hold the item's code in their part column. Counting zero for OLD proves
        // that the lines were moved and not copied.
        for (const char* t : {"stock_part_place", "stock_part_shakhes"})
            QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1 WHERE part = 'OLD'").arg(QLatin1String(t))), 0);
        // The pages keep their numbers and contents: 1 and 2 are there under NEW, and page 2 still
        // holds "two".
        QCOMPARE(store::page_store(*conn, {1, 40, 0, QStringLiteral("NEW")}).pages(), (QVector<int>{1, 2}));
        QCOMPARE(*store::page_store(*conn, {1, 40, 0, QStringLiteral("NEW")}).page(2), QByteArray("two"));
        QCOMPARE(store::page_store(*conn, {1, 40, 0, QStringLiteral("OLD")}).count(), 0);
        QCOMPARE(store::page_store(*conn, {2, 40, 0, QStringLiteral("OLD")}).count(), 1);
    }

    // Where an item counts as used, and the message the first place found
    // gives; lines of another company and forecasts of other kinds do not
    // count; a stock receipt is found before a sales invoice.
    void use_check_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<QString>("message");   // "-": not used
        // Builds a table row from pairs of column name and value, so each case below can state
        // just the columns that matter to it.
        const auto m = [](std::initializer_list<std::pair<const char*, QVariant>> l) {
            QVariantMap out;
            for (const auto& [k, v] : l)
                out.insert(QString::fromLatin1(k), v);
            return out;
        };
        QTest::newRow("unused") << "stock_part_place" << m({{"part", "U1"}, {"company", 1}}) << "-";
        QTest::newRow("another company") << "stock_gardan" << m({{"part", "U1"}, {"company", 2}}) << "-";
        // The item is found through part_similar, while the message names the item that lists it,
        // P9, so the user knows where to look. The material row works the same way with P7.
        QTest::newRow("substitute of another item")
            << "stock_part_similar" << m({{"part", "P9"}, {"part_similar", "U1"}, {"company", 1}})
            << QString::fromUtf8(" كد كالا در اطلاعات كالاي مشابه داراي گردش ميباشد \r\r كد كالا P9");
        QTest::newRow("material of a product")
            << "sale_mavad" << m({{"part", "P7"}, {"part_mavad", "U1"}, {"company", 1}})
            << QString::fromUtf8(" كد كالا در اسناد سهمبري مواد از قيمت فروش داراي گردش ميباشد \r\r كد كالا P7");
        QTest::newRow("purchase request")
            << "kharid_request_radif" << m({{"part", "U1"}, {"serial", 12}, {"company", 1}})
            << QString::fromUtf8(" كد كالا در اسناد درخواست خريد كالا داراي گردش ميباشد ... شماره درخواست 12");
        // This row and the next differ in no_sanad alone, 4 against 2. The table therefore does
        // not settle it: the kind of document decides whether a line counts as use.
        QTest::newRow("forecast of kind 4") << "bojeh_stock" << m({{"part", "U1"}, {"no_sanad", 4}, {"company", 1}}) << "-";
        QTest::newRow("forecast of kind 2")
            << "bojeh_stock" << m({{"part", "U1"}, {"no_sanad", 2}, {"company", 1}})
            << QString::fromUtf8(" كد كالا در اسناد پيش بيني خريد در سيستم بودجه و برنامه ريزي داراي گردش ميباشد ");
        QTest::newRow("item set")
            << "stock_part_mix" << m({{"part", "U1"}, {"serial", 3}, {"name", "s"}, {"radif", 1}, {"company", 1}})
            << QString::fromUtf8(" كد كالا در تعريف مجموع كالا داراي گردش ميباشد \r\r كد مجموعه 3");
        // The item is in use but the message is empty. This is why unused is written as "-" in the
        // data: an empty text is a valid answer here and must not be taken for no use.
        QTest::newRow("stock line of kind 9, silent")
            << "stock_book_radif" << m({{"part", "U1"}, {"no_sanad", 9}, {"serial", 5}, {"company", 1}}) << "";
    }

    void use_check()
    {
        QFETCH(QString, table);
        QFETCH(QVariantMap, row);
        QFETCH(QString, message);
        saved(item(QStringLiteral("U1"), QStringLiteral("لوله")));
        test::insert_row(*conn, table, row);
        const item_record shown = *reg().load(QStringLiteral("U1"));
        // The result is an optional, so not used and used without a message stay apart. The delete
        // below must agree with it: the same text when refused, and the item gone when there is no
        // use.
        const std::optional<QString> use = reg().use_of(QStringLiteral("U1"));
        QCOMPARE(use.has_value(), message != QLatin1String("-"));
        const save_outcome out = reg().remove(shown);
        if (use) {
            QCOMPARE(*use, message);
            QCOMPARE(out.what, kind::refused);
            QCOMPARE(out.message, message);
            QVERIFY(exists(QStringLiteral("U1")));
        } else {
            QCOMPARE(out.what, kind::done);
            QVERIFY(!exists(QStringLiteral("U1")));
        }
    }

    void stock_receipt_before_invoice()
    {
        const item_record shown = saved(item(QStringLiteral("U2"), QStringLiteral("سيم")));
        // The invoice goes in first and the receipt later, yet the receipt is reported once both
        // exist. The answer follows the order of the places searched, not the order of the rows.
        test::put_row(*conn, QStringLiteral("sale_book_radif"),
                      {{QStringLiteral("part"), QStringLiteral("U2")}, {QStringLiteral("no_sanad"), 1},
                       {QStringLiteral("serial"), 8}, {QStringLiteral("company"), 1}});
        // The invoice line leads to its head row through serial 8 and no_sanad 1, and the message
        // shows the head's factor, 4411. The receipt further down is reported by its own serial,
        // 31.
        test::put_row(*conn, QStringLiteral("sale_book"),
                      {{QStringLiteral("serial"), 8}, {QStringLiteral("no_sanad"), 1}, {QStringLiteral("factor"), 4411},
                       {QStringLiteral("company"), 1}});
        QCOMPARE(*reg().use_of(QStringLiteral("U2")),
                 QString::fromUtf8(" كد كالا در اسناد فروش داراي گردش ميباشد \r\r فاكتور فروش شماره 4411"));
        test::put_row(*conn, QStringLiteral("stock_book_radif"),
                      {{QStringLiteral("part"), QStringLiteral("U2")}, {QStringLiteral("no_sanad"), 1},
                       {QStringLiteral("serial"), 31}, {QStringLiteral("company"), 1}});
        QCOMPARE(*reg().use_of(QStringLiteral("U2")),
                 QString::fromUtf8(" كد كالا در اسناد وارده انبار داراي گردش ميباشد \r\r سند شماره 31"));

        // A used item is saved with the user's yes only, and keeps its code
        // and name whatever was typed.
        item_record edited = shown;
        edited.row.set(QStringLiteral("number"), QStringLiteral("U3"));
        edited.row.set(QStringLiteral("name"), QStringLiteral("كابل"));
        edited.row.set(QStringLiteral("price"), qint64(70));
        // Asking must not store anything yet: the price is still 0 after this call and becomes 70
        // only with the yes. The typed code U3 and the new name are dropped without a refusal.
        const save_outcome asked = save(edited, shown);
        QCOMPARE(asked.what, kind::confirm);
        QCOMPARE(asked.message, texts::used_question);
        QCOMPARE(reg().load(QStringLiteral("U2"))->row.value(QStringLiteral("price")).toLongLong(), 0);
        QCOMPARE(save(edited, shown, true).what, kind::done);
        const item_record back = *reg().load(QStringLiteral("U2"));
        QCOMPARE(name_of(back), QStringLiteral("سيم"));
        QCOMPARE(back.row.value(QStringLiteral("price")).toLongLong(), 70);
        QVERIFY(!exists(QStringLiteral("U3")));
    }

    // Delete takes the side rows and pictures along, writes the log row
    // with its own prefix.
    void delete_takes_side_rows()
    {
        item_record r = item(QStringLiteral("D1"), QStringLiteral("چسب"));
        set_places(r, {{QString(), QStringLiteral("a")}});
        const item_record shown = saved(r);
        store::page_store(*conn, {1, 40, 0, QStringLiteral("D1")}).add(QByteArray("p"));
        QCOMPARE(reg().remove(shown).what, kind::done);
        // These counts need no condition on the code: the tables were wiped before the test and D1
        // is the one item it saved.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM stock_part_place")), 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM pictures")), 0);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM stock_carbar_control WHERE amal = ? AND attach = ?"),
                       {QStringLiteral("حذف"), texts::log_remove + QStringLiteral("D1")}),
                 1);
    }

    // The serial and code parts as pure rules.
    void serials_data()
    {
        // "highest" is the greatest code stored so far and counter the width the new serial is
        // padded to; a counter of 0 means no padding.
        QTest::addColumn<QString>("highest");   // "-": none
        QTest::addColumn<int>("counter");
        QTest::addColumn<bool>("composed");
        QTest::addColumn<QString>("next");
        QTest::newRow("plain, none, 5") << "-" << 5 << false << "00001";
        QTest::newRow("plain, none, 0") << "-" << 0 << false << "1";
        QTest::newRow("plain, whole code") << "0041" << 4 << false << "0042";
        // A plain serial reads the digits the code starts with: "12_3_0001" gives 12, the next is
        // 13, padded to three characters "013". Letters at the start read as 0, so "AB" leads to
        // "01".
        QTest::newRow("plain, leading digits") << "12_3_0001" << 3 << false << "013";
        QTest::newRow("plain, letters read as 0") << "AB" << 2 << false << "01";
        QTest::newRow("composed, none") << "-" << 4 << true << "0001";
        // A composed code has its serial at the end, so the last counter characters are read:
        // "0009" of "12_3_0009" gives 9, and the next is "0010".
        QTest::newRow("composed, last counter characters") << "12_3_0009" << 4 << true << "0010";
        // With a counter of 0 there are no characters to read at the end, so the count starts from
        // 0 each time and gives "1" again whatever the highest code is.
        QTest::newRow("composed, counter 0 repeats 1") << "12_3_7" << 0 << true << "1";
        // Padding sets a least width, not a limit: 999 goes on to "1000" with four characters. In
        // the next row the last three of those are read as "000", so the count starts over at
        // "001".
        QTest::newRow("composed, outgrows its width") << "12_999" << 3 << true << "1000";
        QTest::newRow("composed, longer code counts its last digits") << "12_1000" << 3 << true << "001";
        // This is the largest signed 64-bit number. One more does not fit, so no serial comes
        // back, which the test reads as an empty string.
        QTest::newRow("too large") << "9223372036854775807" << 0 << false << "";
    }

    void serials()
    {
        QFETCH(QString, highest);
        QFETCH(int, counter);
        QFETCH(bool, composed);
        QFETCH(QString, next);
        const std::optional<QString> got =
            next_serial(highest == QLatin1String("-") ? std::nullopt : std::optional<QString>(highest), counter, composed);
        QCOMPARE(got.value_or(QString()), next);
        // A part of the code is its number followed by the separator. For 0 or for text that is no
        // number the part is empty, separator included, so no stray "_" is left in the code.
        QCOMPARE(code_part(QStringLiteral("12"), QStringLiteral("_")), QStringLiteral("12_"));
        QCOMPARE(code_part(QStringLiteral("0"), QStringLiteral("_")), QString());
        QCOMPARE(code_part(QStringLiteral("x"), QStringLiteral("_")), QString());
    }

    // The builder over the database: numbers of the picked entries, the
    // serial within exactly that classification, plain serials.
    void builder()
    {
        // The code column tells the lists apart: 15 holds the first pick, 16 the second and 37 the
        // third. The builder looks up an entry's text and puts its radif into the code.
        for (const auto& [code, radif, text] : std::initializer_list<std::tuple<int, const char*, const char*>>{
                 {15, "12", "فلزات"}, {16, "3", "پيچ"}, {16, "0", "متفرقه"}, {37, "5", "ريز"}})
            test::put_row(*conn, QStringLiteral("list_group"),
                          {{QStringLiteral("code"), code}, {QStringLiteral("radif"), QString::fromLatin1(radif)},
                           {QStringLiteral("explain"), QString::fromUtf8(text)}, {QStringLiteral("company"), 1}});
        code_settings s;
        s.tabag = 2;
        s.counter = 4;
        const classification picked{QStringLiteral("فلزات"), QStringLiteral("پيچ"), QString(), QString()};
        // 12 and 3 are the numbers of the two picked entries; nothing is stored in this
        // classification yet, so the serial starts at 1, four characters wide.
        QCOMPARE(*build_code(*conn, 1, s, picked), QStringLiteral("12_3_0001"));
        item_record r = item(QStringLiteral("12_3_0007"), QStringLiteral("پيچ 7"));
        r.row.set(QStringLiteral("tabag"), QStringLiteral("فلزات"));
        r.row.set(QStringLiteral("band"), QStringLiteral("پيچ"));
        saved(r);
        saved(item(QStringLiteral("9999"), QStringLiteral("ديگر")));   // another classification
        // The serial follows the highest one within the picked classification, 0007, and does not
        // fill the gap from 0001 to 0006. The item 9999 has no classification and is left out of
        // the count.
        QCOMPARE(*build_code(*conn, 1, s, picked), QStringLiteral("12_3_0008"));
        // The second entry has the number 0, so its part is left out and the code goes straight
        // from 12 to the serial.
        QCOMPARE(*build_code(*conn, 1, s, {QStringLiteral("فلزات"), QStringLiteral("متفرقه"), QString(), QString()}),
                 QStringLiteral("12_0001"));
        s.separator.clear();
        // Without a separator the parts run together: 12, 3, 5 and 0001.
        QCOMPARE(*build_code(*conn, 1, s, {QStringLiteral("فلزات"), QStringLiteral("پيچ"), QStringLiteral("ريز"), QString()}),
                 QStringLiteral("12350001"));
        // With no classification levels set the code is a plain serial over the company's items:
        // 9999 leads to 10000, padded to six characters.
        QCOMPARE(*build_code(*conn, 1, code_settings{0, 0, 0, 0, 6, {}}, picked), QStringLiteral("010000"));
        // The empty part leaves no gap, and the blanks around " c " and " d " do not widen the
        // space between the parts.
        QCOMPARE(build_name({QStringLiteral("a"), QString(), QStringLiteral(" c "), QStringLiteral(" d ")}, QStringLiteral("e")),
                 QStringLiteral("a  c  d  e"));
        conn->exec(QStringLiteral("INSERT INTO stock_setup (company, tabag, counter, separator) VALUES (1, 2, 5, ' ')"));
        // A separator stored as a blank is read as none, so codes built with these settings have
        // no blanks inside.
        const code_settings read = read_code_settings(*conn, 1);
        QVERIFY(read.composed());
        QCOMPARE(read.counter, 5);
        QCOMPARE(read.separator, QString());
    }

    // The search over thirty items: each field alone, combined, wildcards,
    // ranges needing both bounds, dates, attributes, bound values.
    void search_data()
    {
        // The expected counts follow from the thirty items made in search(): codes K00 to K29,
        // prices in steps of 500, and odd items active. A field name selects which part of the
        // filter is filled; an empty one leaves the filter as it is.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("value2");
        QTest::addColumn<int>("found");
        QTest::newRow("nothing: every item") << "" << "" << "" << 30;
        QTest::newRow("code %") << "number" << "%" << "" << 30;
        QTest::newRow("code exact") << "number" << "K01" << "" << 1;
        QTest::newRow("code without wildcard is whole") << "number" << "K1" << "" << 0;
        QTest::newRow("code prefix") << "number" << "K1%" << "" << 10;
        QTest::newRow("code one character") << "number" << "K_5" << "" << 3;
        // The text is found anywhere in the name, so it matches item 2 and items 20 to 29, 11 in
        // all. The code field above needs its wildcards typed: "K1" finds nothing, "K1%" ten.
        QTest::newRow("name anywhere") << "name" << QString::fromUtf8("شماره 2") << "" << 11;
        QTest::newRow("apostrophe is text") << "name" << "x' OR '1'='1" << "" << 0;
        QTest::newRow("class") << "tabag" << QString::fromUtf8("الف") << "" << 10;
        // Both bounds belong to the range and may be typed with commas: 1000 to 5000 takes items 2
        // to 10, which makes 9.
        QTest::newRow("price range") << "price" << "1,000" << "5000" << 9;
        QTest::newRow("price one bound ignored") << "price" << "1000" << "" << 30;
        QTest::newRow("active") << "active" << "" << "" << 15;
        QTest::newRow("inactive") << "inactive" << "" << "" << 15;
        // The two flags are conditions that must both hold, not alternatives, so ticking both
        // finds nothing.
        QTest::newRow("active and inactive") << "both" << "" << "" << 0;
        // Item 19 has the date 1403/01/10, so items 19 to 29 match. The upper bound is the empty
        // mask of the date box and sets no limit.
        QTest::newRow("from date") << "date" << "1403/01/10" << "    /  /  " << 11;
        // Items 10 to 18 make 9, and the ten items with the empty mask as their date are added,
        // because blanks sort before digits.
        QTest::newRow("to date takes the empty date") << "date" << "    /  /  " << "1403/01/09" << 19;
        QTest::newRow("attribute and value") << "attribute" << QString::fromUtf8("رنگ") << QString::fromUtf8("قرمز") << 6;
        QTest::newRow("attribute alone ignored") << "attribute" << QString::fromUtf8("رنگ") << "" << 30;
        QTest::newRow("with identifier") << "with_id" << "" << "" << 10;
        QTest::newRow("class and sale flag") << "class_sale" << QString::fromUtf8("الف") << "" << 5;
    }

    void search()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, value2);
        QFETCH(int, found);
        // The first ten items have the first class and no date, the last ten an identifier, and
        // each fifth one the attribute row. Overlapping the groups lets a combined search give its
        // own count: first class and odd leaves 1, 3, 5, 7 and 9.
        for (int i = 0; i < 30; ++i) {
            QVariantMap row{{QStringLiteral("number"), QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0'))},
                            {QStringLiteral("name"), QString::fromUtf8("كالاي شماره %1").arg(i)},
                            {QStringLiteral("tabag"), i < 10 ? QString::fromUtf8("الف") : QString::fromUtf8("ب")},
                            {QStringLiteral("price"), qint64(i) * 500},
                            {QStringLiteral("active"), i % 2},
                            {QStringLiteral("active_sale"), i % 2},
                            {QStringLiteral("iran_code"), i >= 20 ? QStringLiteral("IR%1").arg(i) : QString()},
                            {QStringLiteral("date"), i < 10 ? QStringLiteral("    /  /  ") : QStringLiteral("1403/01/%1").arg(i - 10 + 1, 2, 10, QLatin1Char('0'))},
                            {QStringLiteral("company"), 1}};
            test::insert_row(*conn, QStringLiteral("stock_part"), row);
            if (i % 5 == 0)
                test::put_row(*conn, QStringLiteral("stock_part_shakhes"),
                              {{QStringLiteral("part"), row.value(QStringLiteral("number"))},
                               {QStringLiteral("shakhes"), QString::fromUtf8("رنگ")},
                               {QStringLiteral("description"), QString::fromUtf8("قرمز")},
                               {QStringLiteral("company"), 1}});
        }
        // Another company has K01 as well. The exact search must still find one item and the empty
        // filter thirty.
        test::put_row(*conn, QStringLiteral("stock_part"),
                      {{QStringLiteral("number"), QStringLiteral("K01")}, {QStringLiteral("company"), 2}});
        item_filter f;
        if (field == QLatin1String("number"))
            f.number = value;
        else if (field == QLatin1String("name"))
            f.name = value;
        else if (field == QLatin1String("tabag"))
            f.tabag = value;
        else if (field == QLatin1String("price")) {
            f.price_from = value;
            f.price_to = value2;
        } else if (field == QLatin1String("active"))
            f.active = true;
        else if (field == QLatin1String("inactive"))
            f.inactive = true;
        else if (field == QLatin1String("both"))
            f.active = f.inactive = true;
        else if (field == QLatin1String("date")) {
            f.date_from = value;
            f.date_to = value2;
        } else if (field == QLatin1String("attribute")) {
            f.attribute = value;
            f.attribute_value = value2;
        } else if (field == QLatin1String("with_id"))
            f.with_identifier = true;
        else if (field == QLatin1String("class_sale")) {
            f.tabag = value;
            f.sale = true;
        }
        const routines::record_set rows = search_items(*conn, 1, f);
        QCOMPARE(int(rows.size()), found);
        QCOMPARE(rows.columns(), result_columns());
        // The result is sorted by code; checking that takes two rows at least.
        if (found > 1)
            QVERIFY(rows.value(0, QStringLiteral("number")).toString() < rows.value(1, QStringLiteral("number")).toString());
    }

    // Each item set takes the next number and numbers its members from 1.
    void item_sets()
    {
        // A set names items that stand.
        for (const auto& [company, code] : {std::pair{1, "A"}, std::pair{1, "B"}, std::pair{1, "C"}, std::pair{2, "A"}})
            test::put_row(*conn, QStringLiteral("stock_part"),
                          {{QStringLiteral("company"), company}, {QStringLiteral("number"), QString::fromLatin1(code)},
                           {QStringLiteral("name"), QStringLiteral("كالا")}, {QStringLiteral("unit"), QStringLiteral("عدد")}});
        // An empty list makes no set and returns 0. The next call gets 1, so the empty one has not
        // used up a number.
        QCOMPARE(make_item_set(*conn, 1, {}), 0);
        QCOMPARE(make_item_set(*conn, 1, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}), 1);
        // The same members again make a new set; existing ones are not looked for. Numbers run by
        // company, which is why company 2 starts at 1.
        QCOMPARE(make_item_set(*conn, 1, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}), 2);
        QCOMPARE(make_item_set(*conn, 2, {QStringLiteral("A")}), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM stock_part_mix WHERE company = 1 AND serial = 2 AND name = ?"),
                       {texts::set_name}),
                 3);
        // Reads a line number here, not a count: C was given third, so its radif is 3.
        QCOMPARE(count(QStringLiteral("SELECT radif FROM stock_part_mix WHERE company = 1 AND serial = 2 AND part = 'C'")), 3);
    }
};

KAVON_DB_TEST_MAIN(tst_item_store)
#include "tst_item_store.moc"
