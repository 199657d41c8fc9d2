// The register store: a register declared once, written with its lines in
// one transaction under its lock, with the stale-row check of the record
// and its lines, the use check, unique values, numbering and the log row.
#include <QApplication>
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/routines/tables_status.h"
#include "database/store/logged_write.h"
#include "database/store/register_store.h"
#include "database/store/usage_registry.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::store;

namespace {

// Both texts are compared whole with the message a save returns, leading and trailing blanks
// included, so the store has to hand them on exactly as declared.
const QString name_taken = QStringLiteral(" نام انبار تكراري است ");
const QString in_use_question = QStringLiteral(" انبار داراي گردش است ... كد و نام تغيير نميكند . ادامه ");

// Warehouses with phone lines: a register with a code typed by the user,
// a name no two warehouses share, a use domain and child lines.
register_decl warehouses()
{
    // Each call builds a fresh declaration. Tests that need another behaviour change their own
    // copy, its usage, children or hooks, before they build the store on it, and so cannot disturb
    // one another.
    register_decl d;
    d.table = QStringLiteral("stock_stock");
    d.key_columns = {QStringLiteral("serial")};
    // attach is the free column here: it is neither part of the identity nor kept by a use. The
    // tests change it when they need an edit that should pass, or a stored row that is merely
    // changed.
    d.columns = {QStringLiteral("serial"), QStringLiteral("name"), QStringLiteral("attach")};
    // The name tells whether a stored row is still the same record. A row with serial 01 whose
    // name went from 'a' to 'x' counts as vanished, while one whose attach changed counts as
    // changed.
    d.identity = {QStringLiteral("name")};
    // The last text comes back as the focus of the refusal, next to the message, so the caller
    // knows which box to return to.
    d.unique = {{{QStringLiteral("name")}, name_taken, QStringLiteral("Mname")}};
    // The serial and name listed here are what a used record keeps. With 01/a in use, an edit to
    // 05/b that the user confirms is still stored as 01/a, and only the remaining columns take
    // their new values.
    d.usage = usage_decl{QStringLiteral("warehouse"), {}, {QStringLiteral("serial"), QStringLiteral("name")},
                         in_use_question};
    child_decl phones;
    phones.name = QStringLiteral("phones");
    phones.table = QStringLiteral("file_person_tel");
    // Lines hang on the warehouse by its serial, so a changed code has to carry them along: when
    // 01 becomes 02, no line of company 1 may stay behind under 01.
    phones.link = {QStringLiteral("serial")};
    phones.columns = {QStringLiteral("radif"), QStringLiteral("mahal"), QStringLiteral("tel")};
    phones.order = QStringLiteral("radif");
    // The store fills radif itself, counting from 1. The records built by warehouse() leave radif
    // out, and the second of two phones reads back with radif 2.
    phones.number_lines = true;
    d.children = {phones};
    // The blanks belong to the logged text. With a detail of '01 / a' after it, the attach of the
    // log row begins with a blank, then this word, a blank and the detail.
    d.log_save = QStringLiteral(" انبار ");
    // A write stamps the status row of this table for its company. Repeated writes share that row:
    // two saves in company 1 leave a single tables_status row for it.
    d.stamps = {int(routines::status_table::stock)};
    return d;
}

// Positions numbered by the store, at most three.
register_decl positions()
{
    register_decl d;
    d.table = QStringLiteral("person_pos");
    d.key_columns = {QStringLiteral("serial")};
    d.columns = {QStringLiteral("serial"), QStringLiteral("name")};
    // The numbered column, the highest number it may take, and the words of the refusal once that
    // number is used up.
    d.number = {QStringLiteral("serial"), 3, QStringLiteral(" كد پر شده است ")};
    d.log_save = QStringLiteral(" سمت ");
    return d;
}

// Company 1 is the default because the raw INSERT statements in these tests mostly write company
// 1. A test that has to tell companies apart passes another number.
login who(connection& conn, short company = 1) { return test::store_login(conn, company); }

// Builds a record as a form would send it. The code is given by the caller, since this register
// has no numbering, and the lines carry no radif because the store numbers them.
declared_record warehouse(const QString& serial, const QString& name, const QStringList& phones = {})
{
    declared_record r;
    r.row = {{QStringLiteral("serial"), serial}, {QStringLiteral("name"), name}, {QStringLiteral("attach"), QString()}};
    std::vector<declared_row> lines;
    for (const QString& tel : phones)
        lines.push_back({{QStringLiteral("mahal"), QStringLiteral("دفتر")}, {QStringLiteral("tel"), tel}});
    // The entry is set even when no phones were given, so such a record states an empty list
    // instead of lacking one.
    r.lines.insert(QStringLiteral("phones"), lines);
    return r;
}

QString u(const char* s) { return QString::fromUtf8(s); }

} // namespace

// The tests share one database, opened once, and its tables, created once. What separates them is
// init(), which empties the tables before each test function and each data row, so a test may rely
// on counts that start from zero and on code 01 being free.
class tst_register_store : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test. The connection has to exist before the
    // fixture can create its tables on it.
    void initTestCase()
    {
        conn_ = test::fresh_database();
        // The warehouse use check looks at every table that quotes a
        // warehouse.
        QStringList tables{QStringLiteral("stock_stock"), QStringLiteral("file_person_tel"), QStringLiteral("file_person"),
                           QStringLiteral("person_pos"), QStringLiteral("carbar_control"),
                           QStringLiteral("stock_carbar_control"), QStringLiteral("tables_status"),
                           QStringLiteral("fax_carbar_control"), QStringLiteral("kavon_sanad"), QStringLiteral("kavon_arja")};
        // Tables are taken from the use domain itself, so a place added to the domain gets its
        // table without a change here. stock_part_place, which the use tests fill, is not in the
        // list above and comes in through this loop. The check runs against the growing list, so a
        // table quoted by several places is created once.
        for (const usage_place& p : usage_registry::domain(QStringLiteral("warehouse")).places())
            if (!tables.contains(p.table))
                tables << p.table;
        fixture_.create(*conn_, tables);
    }

    // Runs before every test function and every data row. file_person, kavon_sanad and kavon_arja
    // are not wiped here: the tests that fill them delete their rows themselves. A test that
    // writes to a further table has to add it to this list or clear it on its own.
    void init()
    {
        fixture_.wipe({"stock_stock", "file_person_tel", "person_pos", "carbar_control", "tables_status",
                       "stock_part_place", "stock_carbar_control", "fax_carbar_control"});
    }

    void a_record_travels_with_its_lines()
    {
        const register_decl d = warehouses();
        register_store s(d, who(*conn_));
        // A null second argument means a new record. For an edit the second argument is the record
        // as it was loaded, which the store compares with what is stored now.
        QVERIFY(s.save(warehouse(QStringLiteral("01"), u("مركزي"), {QStringLiteral("111"), QStringLiteral("222")}),
                       nullptr)
                    .ok());
        // Another company's warehouse of the same code is not this one.
        register_store other(d, who(*conn_, 2));
        QVERIFY(other.save(warehouse(QStringLiteral("01"), u("مركزي"), {QStringLiteral("999")}), nullptr).ok());
        std::optional<declared_record> loaded = s.load(QStringLiteral("01"));
        QVERIFY(loaded);
        const std::vector<declared_row>& lines = loaded->lines.value(QStringLiteral("phones"));
        QCOMPARE(lines.size(), size_t(2));
        QCOMPARE(lines[0].text(QStringLiteral("tel")), QStringLiteral("111"));
        // The numbering starts at 1 and follows the order given, so the line for 222 holds 2.
        QCOMPARE(lines[1].value(QStringLiteral("radif")).toLongLong(), qint64(2));

        // A new code and one line fewer: the lines follow the code.
        declared_record edited = warehouse(QStringLiteral("02"), u("مركزي"), {QStringLiteral("333")});
        // The loaded record names the row to replace by its old code 01, while the edited one
        // carries the new code 02. The result has to be one moved record and not a second one,
        // hence the check below that 01 is gone.
        const save_outcome out = s.save(edited, &*loaded);
        QVERIFY(out.ok());
        QCOMPARE(out.key.toString(), QStringLiteral("02"));
        QVERIFY(!s.load(QStringLiteral("01")));
        QCOMPARE(s.load(QStringLiteral("02"))->lines.value(QStringLiteral("phones")).size(), size_t(1));
        // The two old lines of company 1 are replaced by the single new one. The line of company 2
        // shares the serial 01 and must survive, which it would not if the lines were deleted by
        // serial alone.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM file_person_tel WHERE company = 1")).toInt(), 1);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM file_person_tel WHERE company = 2")).toInt(), 1);
        // The count covers both companies: one log row for each of the two new records and one for
        // the edit.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt(), 3);
        // Company 1 was written twice but has one status row, as a stamp renews the row instead of
        // adding another.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM tables_status WHERE company = 1")).toInt(), 1);

        // Removing takes the record as loaded, so it is fetched again under its new code. Its
        // lines go with it.
        QVERIFY(s.remove(*s.load(QStringLiteral("02"))).ok());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM file_person_tel WHERE company = 1")).toInt(), 0);
    }

    // What another station did between loading and writing.
    void meanwhile_data()
    {
        // The change is plain SQL that bypasses the store, so the store can learn of it only by
        // comparing the stored rows with the loaded ones.
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("outcome");
        QTest::newRow("deleted") << "DELETE FROM stock_stock WHERE serial = '01'" << int(save_outcome::kind::vanished);
        // The serial still matches, but the name belongs to the identity. The row is taken for
        // another record that now has the code, so the answer is vanished and not changed.
        QTest::newRow("renamed: another record") << "UPDATE stock_stock SET name = 'x' WHERE serial = '01'"
                                                 << int(save_outcome::kind::vanished);
        QTest::newRow("remarks changed") << "UPDATE stock_stock SET attach = 'x' WHERE serial = '01'"
                                         << int(save_outcome::kind::changed);
        // The warehouse row itself is untouched in this case and the next. The check therefore has
        // to read the lines as well, and to notice an added line as much as an altered one.
        QTest::newRow("a line changed") << "UPDATE file_person_tel SET tel = '9' WHERE serial = '01'"
                                        << int(save_outcome::kind::changed);
        QTest::newRow("a line added")
            << "INSERT INTO file_person_tel (serial, mahal, tel, company, radif) VALUES ('01', '', '5', 1, 9)"
            << int(save_outcome::kind::changed);
    }

    void meanwhile()
    {
        QFETCH(QString, change);
        QFETCH(int, outcome);
        const register_decl d = warehouses();
        register_store s(d, who(*conn_));
        QVERIFY(s.save(warehouse(QStringLiteral("01"), QStringLiteral("a"), {QStringLiteral("1")}), nullptr).ok());
        const declared_record loaded = *s.load(QStringLiteral("01"));
        conn_->exec(change);
        // Counted after the other station's change and before the two attempts, so it includes the
        // log row of the first save. Neither refused attempt may raise it.
        const int logged = conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt();
        declared_record edited = loaded;
        // The edit touches only attach, a column that nothing guards, so any refusal comes from
        // the other station's change.
        edited.row.set(QStringLiteral("attach"), QStringLiteral("new"));
        QCOMPARE(int(s.save(edited, &loaded).what), outcome);
        // The delete uses the same loaded record and meets the same stored state, because the
        // refused save before it wrote nothing. Both paths have to give the same answer.
        QCOMPARE(int(s.remove(loaded).what), outcome);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM stock_stock WHERE attach = 'new'")).toInt(), 0);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt(), logged);
    }

    // A write that hangs on a record (lines sent for it): under the
    // register's locks and further locks, only while the record is the one
    // loaded; no log row of the register's own.
    void a_write_beside_a_record_data()
    {
        QTest::addColumn<QString>("change");   // another station's, after loading
        QTest::addColumn<bool>("refuse");      // the work refuses
        QTest::addColumn<int>("outcome");
        // An empty change means that no other station stepped in.
        QTest::newRow("as loaded") << QString() << false << int(save_outcome::kind::done);
        QTest::newRow("the work refuses") << QString() << true << int(save_outcome::kind::refused);
        QTest::newRow("deleted") << "DELETE FROM stock_stock WHERE serial = '01'" << false
                                 << int(save_outcome::kind::vanished);
        QTest::newRow("renamed: another record") << "UPDATE stock_stock SET name = 'x' WHERE serial = '01'" << false
                                                 << int(save_outcome::kind::vanished);
        QTest::newRow("remarks changed") << "UPDATE stock_stock SET attach = 'x' WHERE serial = '01'" << false
                                         << int(save_outcome::kind::changed);
        QTest::newRow("a line added")
            << "INSERT INTO file_person_tel (serial, mahal, tel, company, radif) VALUES ('01', '', '5', 1, 9)" << false
            << int(save_outcome::kind::changed);
    }
    void a_write_beside_a_record()
    {
        QFETCH(QString, change);
        QFETCH(bool, refuse);
        QFETCH(int, outcome);
        register_decl d = warehouses();
        register_store s(d, who(*conn_));
        QVERIFY(s.save(warehouse(QStringLiteral("01"), QStringLiteral("a"), {QStringLiteral("1")}), nullptr).ok());
        const declared_record loaded = *s.load(QStringLiteral("01"));
        if (!change.isEmpty())
            conn_->exec(change);
        // Taken after the first save has logged its own row. hold() is expected to leave this
        // number as it is, even when its work is done.
        const int logged = conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt();
        QString seen;
        // hold() checks the stored record against the loaded one first and calls the work only if
        // they agree. The work returns nullopt to go ahead, or an outcome that hold() passes on as
        // its own result.
        const save_outcome out = s.hold(loaded, [&](const declared_row& stored) -> std::optional<save_outcome> {
            // Records that the work ran and which row it was given. The text stays empty when the
            // stale check stops the call beforehand.
            seen = stored.text(QStringLiteral("name"));
            if (refuse)
                return save_outcome::refused(u("نه"));
            // Written on the login's own connection, so it belongs to the same transaction as the
            // check. The row must be there only when the outcome is done.
            conn_->exec(QStringLiteral("INSERT INTO person_pos (serial, name, company) VALUES (1, 'x', 1)"));
            return std::nullopt;
        });
        QCOMPARE(int(out.what), outcome);
        // The work is reached in two cases: when it goes through and when it refuses by itself.
        // For vanished and changed it must not have been called, so seen stays empty.
        const bool reached = outcome == int(save_outcome::kind::done) || refuse;
        QCOMPARE(seen, reached ? QStringLiteral("a") : QString());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM person_pos")).toInt(),
                 outcome == int(save_outcome::kind::done) ? 1 : 0);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt(), logged);
        // A done hold() names the record's key just as a save does.
        if (out.ok())
            QCOMPARE(out.key.toString(), QStringLiteral("01"));
    }

    void unique_values_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("same") << u("كالاي مركزي") << true;
        // The stored name is spelled with the Arabic kaf and yeh, this one with the Persian
        // letters. They look alike but are different characters, so a plain comparison in SQL
        // would let the second name through.
        QTest::newRow("persian kaf and yeh") << u("کالای مرکزی") << true;
        // Blanks around a name make no new name: the text is compared as it would be stored,
        // trimmed.
        QTest::newRow("blanks around") << u("  كالاي مركزي ") << true;
        QTest::newRow("another name") << u("كالاي فرعي") << false;
    }

    void unique_values()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        const register_decl d = warehouses();
        register_store s(d, who(*conn_));
        QVERIFY(s.save(warehouse(QStringLiteral("01"), u("كالاي مركزي")), nullptr).ok());
        // The code 02 is free, so the name is the only thing that can clash.
        const save_outcome out = s.save(warehouse(QStringLiteral("02"), typed), nullptr);
        if (refused) {
            QCOMPARE(out.what, save_outcome::kind::refused);
            QCOMPARE(out.message, name_taken);
            QCOMPARE(out.focus, QStringLiteral("Mname"));
            // A refusal leaves no half-written warehouse behind.
            QVERIFY(!s.load(QStringLiteral("02")));
        } else {
            QVERIFY(out.ok());
        }
        // A record keeps its own name.
        const declared_record first = *s.load(QStringLiteral("01"));
        // The stored row already holds this very name. The unique check has to leave out the
        // record being edited, or no record could be saved again under its own name.
        declared_record same = first;
        same.row.set(QStringLiteral("attach"), QStringLiteral("x"));
        QVERIFY(s.save(same, &first).ok());
    }

    void a_used_record_keeps_its_code_and_name()
    {
        const register_decl d = warehouses();
        register_store s(d, who(*conn_));
        QVERIFY(s.save(warehouse(QStringLiteral("01"), QStringLiteral("a")), nullptr).ok());
        // Places a part in warehouse 01 and so makes the warehouse used. The company has to match
        // the login's, which is 1 by default.
        conn_->exec(QStringLiteral("INSERT INTO stock_part_place (part, stock, company) VALUES ('p1', '01', 1)"));
        const declared_record loaded = *s.load(QStringLiteral("01"));
        // The edit changes both kept columns, serial and name, and also attach, which is free. The
        // answered save below shows which of them get through.
        declared_record edited = warehouse(QStringLiteral("05"), QStringLiteral("b"));
        edited.row.set(QStringLiteral("attach"), QStringLiteral("note"));
        // The first call only asks. Nothing may be written before the answer, so attach is still
        // empty after it.
        save_outcome out = s.save(edited, &loaded);
        QCOMPARE(out.what, save_outcome::kind::confirm);
        QCOMPARE(out.message, in_use_question);
        QCOMPARE(s.load(QStringLiteral("01"))->row.text(QStringLiteral("attach")), QString());
        // The answer that came with the question is handed back to the same call. The loaded
        // record is still valid for this, since the question wrote nothing. The store then puts
        // the old serial and name back and writes the rest: 05/b/note is stored as 01/a/note.
        out = s.save(edited, &loaded, {out.answer});
        QVERIFY(out.ok());
        // The key is that of the stored row, not the one typed, so a caller must go on with
        // out.key and not with its own edited serial.
        QCOMPARE(out.key.toString(), QStringLiteral("01"));
        const declared_record now = *s.load(QStringLiteral("01"));
        QCOMPARE(now.row.text(QStringLiteral("name")), QStringLiteral("a"));
        QCOMPARE(now.row.text(QStringLiteral("attach")), QStringLiteral("note"));
        // Not deleted while used: the use place's own words.
        out = s.remove(now);
        QCOMPARE(out.what, save_outcome::kind::refused);
        // The message names the part that stands in the way, which shows that it comes from the
        // place of use and not from the register's own texts.
        QVERIFY(out.message.contains(QStringLiteral("p1")));
        QVERIFY(s.load(QStringLiteral("01")));
    }

    // A register may refuse changing what a used record keeps, instead of
    // keeping it: the use's own words, focus on the declared box, nothing
    // written; other columns still change.
    void a_used_record_may_refuse_a_change_of_what_it_keeps()
    {
        register_decl d = warehouses();
        // With this set, a change of serial or name in a used record ends in a refusal and no
        // question is asked.
        d.usage->refuse_change = true;
        d.usage->change_focus = QStringLiteral("Mserial");
        register_store s(d, who(*conn_));
        QVERIFY(s.save(warehouse(QStringLiteral("01"), QStringLiteral("a")), nullptr).ok());
        conn_->exec(QStringLiteral("INSERT INTO stock_part_place (part, stock, company) VALUES ('p1', '01', 1)"));
        const declared_record loaded = *s.load(QStringLiteral("01"));
        // Only the code differs here. That alone is enough for the refusal, and the record must
        // still be found under 01 and not under 05.
        const save_outcome out = s.save(warehouse(QStringLiteral("05"), QStringLiteral("a")), &loaded);
        QCOMPARE(out.what, save_outcome::kind::refused);
        QVERIFY(out.message.contains(QStringLiteral("p1")));
        QCOMPARE(out.focus, QStringLiteral("Mserial"));
        QVERIFY(s.load(QStringLiteral("01")));
        QVERIFY(!s.load(QStringLiteral("05")));
        // Serial and name are as stored and only attach is new, so the use does not matter. The
        // record loaded before the refusal still serves as the comparison, because the refusal
        // changed nothing.
        declared_record noted = warehouse(QStringLiteral("01"), QStringLiteral("a"));
        noted.row.set(QStringLiteral("attach"), QStringLiteral("note"));
        QVERIFY(s.save(noted, &loaded).ok());
        QCOMPARE(s.load(QStringLiteral("01"))->row.text(QStringLiteral("attach")), QStringLiteral("note"));
    }

    // Lines as a register may declare them: kept in the order given, a
    // line without its needed column dropped, a blank column stored as
    // declared, a name read beside each line and never written; the log
    // row in the module's log; a new key tells the register the old one.
    void lines_names_module_log_and_new_keys()
    {
        register_decl d = warehouses();
        // A reference into d, so the settings below change the declaration itself. They are made
        // before the store is built on it.
        child_decl& phones = d.children.front();
        phones.order.clear();
        phones.number_lines = false;
        phones.sorted = false;
        phones.columns = {QStringLiteral("mahal"), QStringLiteral("tel")};
        // A line whose tel is blank is left out of the write. A tel of one blank counts as blank,
        // as the second line below shows.
        phones.needed = {QStringLiteral("tel")};
        phones.blank_as = {{QStringLiteral("mahal"), QStringLiteral("00")}};
        // In order: the name of the extra value, the line's column that is looked up, the table to
        // look in, its key column and the column read from it. A line with mahal 01 thus shows the
        // name of warehouse 01.
        phones.shown = {{QStringLiteral("place_name"), QStringLiteral("mahal"), QStringLiteral("stock_stock"),
                         QStringLiteral("serial"), QStringLiteral("name")}};
        d.log_module = companies::module_log::stock;
        auto moved = std::make_shared<QStringList>();
        // The hook is given the old key beside the new row, as the new row no longer tells where
        // the record came from.
        d.hooks.rekeyed = [moved](register_store&, const QVariant& old_key, const declared_row& row) {
            *moved << old_key.toString() + QStringLiteral(">") + row.text(QStringLiteral("serial"));
        };
        register_store s(d, who(*conn_));
        // Saved first so that the lookup finds a name for code 00, which the blank mahal below is
        // stored as.
        QVERIFY(s.save(warehouse(QStringLiteral("00"), u("پشتيبان")), nullptr).ok());
        declared_record r = warehouse(QStringLiteral("01"), u("مركزي"));
        // Replaces the empty list that warehouse() put there. Of the three lines the first is
        // complete, the second has a blank tel, and the third has no mahal and carries a
        // place_name that must not reach the table.
        r.lines.insert(QStringLiteral("phones"),
                       {{{QStringLiteral("mahal"), QStringLiteral("01")}, {QStringLiteral("tel"), QStringLiteral("9")}},
                        {{QStringLiteral("mahal"), QStringLiteral("x")}, {QStringLiteral("tel"), QStringLiteral(" ")}},
                        {{QStringLiteral("mahal"), QString()}, {QStringLiteral("tel"), QStringLiteral("1")},
                         {QStringLiteral("place_name"), QStringLiteral("not written")}}});
        QVERIFY(s.save(r, nullptr).ok());
        const declared_record loaded = *s.load(QStringLiteral("01"));
        const std::vector<declared_row>& lines = loaded.lines.value(QStringLiteral("phones"));
        QCOMPARE(lines.size(), size_t(2));
        QCOMPARE(lines[0].text(QStringLiteral("tel")), QStringLiteral("9"));
        // This line points at warehouse 01, the very record it belongs to, so the name is the one
        // saved along with it.
        QCOMPARE(lines[0].text(QStringLiteral("place_name")), u("مركزي"));
        QCOMPARE(lines[1].text(QStringLiteral("mahal")), QStringLiteral("00"));
        // The blank mahal became 00, and the name shown is looked up from that stored code. The
        // text sent as place_name is gone.
        QCOMPARE(lines[1].text(QStringLiteral("place_name")), u("پشتيبان"));
        // One row for each of the two warehouses. The module's log takes the place of the system
        // log, which stays empty.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM stock_carbar_control")).toInt(), 2);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt(), 0);

        // Saved unchanged: the shown names are no change of the lines.
        QVERIFY(s.save(loaded, &loaded).ok());
        // A save that keeps its key does not call the hook.
        QVERIFY(moved->isEmpty());
        const declared_record before = *s.load(QStringLiteral("01"));
        declared_record renamed = before;
        renamed.row.set(QStringLiteral("serial"), QStringLiteral("02"));
        QVERIFY(s.save(renamed, &before).ok());
        QCOMPARE(*moved, QStringList{QStringLiteral("01>02")});
    }

    // A register over one kind of rows: the record shaped before the
    // write, a column written as given, a value unique over every kind of
    // the company, and the stored row a write replaced handed on.
    void shaping_and_what_follows_a_write()
    {
        register_decl d;
        d.table = QStringLiteral("file_person");
        d.key_columns = {QStringLiteral("serial")};
        // Limits the register to rows with no_person 1. The clashing row inserted below is of kind
        // 2 and so lies outside it.
        d.scope = {{QStringLiteral("no_person"), 1}};
        d.columns = {QStringLiteral("serial"), QStringLiteral("family"), QStringLiteral("shoghol"),
                     QStringLiteral("mobile")};
        // Together with the prepare hook this shows that the text is stored with its blanks:
        // trimmed, the three blanks would become an empty text.
        d.untrimmed = {QStringLiteral("shoghol")};
        unique_rule mobile{{QStringLiteral("mobile")}, QStringLiteral("taken"), QStringLiteral("MMOBILE")};
        // The value is compared as it stands, without the folding of letters that names get.
        mobile.fold = false;
        // Widens the check beyond the scope to every kind in the company. Within no_person 1 alone
        // the number 0912 would be free.
        mobile.company_wide = true;
        d.unique = {mobile};
        d.hooks.prepare = [](register_store&, declared_record& r, const declared_record*) {
            r.row.set(QStringLiteral("shoghol"), QStringLiteral("   "));
        };
        QStringList moves;
        // before is null for a new record and the replaced row for an edit. A new record 1 is
        // noted as a dash, the sign > and 1, and the move to code 2 as 1>2.
        d.hooks.after_save = [&moves](register_store&, const declared_row& row, const declared_row* before) {
            moves << (before ? before->text(QStringLiteral("serial")) : QStringLiteral("-")) + u'>'
                         + row.text(QStringLiteral("serial"));
        };
        conn_->exec(QStringLiteral("INSERT INTO file_person (serial, family, no_person, company, mobile) "
                                   "VALUES ('9', 'x', 2, 1, '0912')"));
        register_store s(d, who(*conn_));
        declared_record r;
        r.row = {{QStringLiteral("serial"), QStringLiteral("1")}, {QStringLiteral("family"), QStringLiteral("a")},
                 {QStringLiteral("mobile"), QStringLiteral("0912")}};
        const save_outcome taken = s.save(r, nullptr);
        QCOMPARE(taken.message, QStringLiteral("taken"));
        QCOMPARE(taken.focus, QStringLiteral("MMOBILE"));
        // The refused save wrote nothing and did not reach after_save, so the list of moves starts
        // with this one.
        r.row.set(QStringLiteral("mobile"), QStringLiteral("0913"));
        QVERIFY(s.save(r, nullptr).ok());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT shoghol FROM file_person WHERE serial = '1'")).toString(),
                 QStringLiteral("   "));
        const declared_record loaded = *s.load(QStringLiteral("1"));
        declared_record moved = loaded;
        moved.row.set(QStringLiteral("serial"), QStringLiteral("2"));
        QVERIFY(s.save(moved, &loaded).ok());
        QCOMPARE(moves, (QStringList{QStringLiteral("->1"), QStringLiteral("1>2")}));
        // init() does not wipe file_person, so the rows are removed here before another test
        // counts on the table.
        conn_->exec(QStringLiteral("DELETE FROM file_person"));
    }

    void the_in_use_question_data()
    {
        QTest::addColumn<bool>("ask_always");
        QTest::addColumn<bool>("names_use");
        QTest::addColumn<bool>("use_first");
        QTest::addColumn<bool>("rename");
        QTest::addColumn<bool>("asked");
        // Without further settings the question depends on whether serial or name changed. Rename
        // off means that only attach differs.
        QTest::newRow("kept column changed") << false << false << false << true << true;
        QTest::newRow("other column only") << false << false << false << false << false;
        // ask_always raises the question for any edit of a used record, even one that leaves the
        // kept columns alone.
        QTest::newRow("always, other column only") << true << false << false << false << true;
        QTest::newRow("use in the question") << true << true << false << true << true;
        QTest::newRow("use shown first") << true << false << true << true << true;
    }

    void the_in_use_question()
    {
        QFETCH(bool, ask_always);
        QFETCH(bool, names_use);
        QFETCH(bool, use_first);
        QFETCH(bool, rename);
        QFETCH(bool, asked);
        register_decl d = warehouses();
        d.usage->ask_always = ask_always;
        d.usage->question_names_use = names_use;
        d.usage->use_shown_first = use_first;
        register_store s(d, who(*conn_));
        QVERIFY(s.save(warehouse(QStringLiteral("01"), QStringLiteral("a")), nullptr).ok());
        conn_->exec(QStringLiteral("INSERT INTO stock_part_place (part, stock, company) VALUES ('p1', '01', 1)"));
        // Reads the words of the use from the store, so that the test does not repeat them. The
        // result is optional and may be taken without a check only because the row above has just
        // made the warehouse used.
        const QString use = *s.use_of(QStringLiteral("01"));
        const declared_record loaded = *s.load(QStringLiteral("01"));
        declared_record edited = warehouse(QStringLiteral("01"), rename ? QStringLiteral("b") : QStringLiteral("a"));
        // attach changes in every data row, so even the cases without a rename have something to
        // write, and an unanswered question can be told by attach still being empty.
        edited.row.set(QStringLiteral("attach"), QStringLiteral("note"));
        const save_outcome out = s.save(edited, &loaded);
        if (!asked) {
            QVERIFY(out.ok());
            return;
        }
        QCOMPARE(out.what, save_outcome::kind::confirm);
        // The use comes first, on a line of its own, and the question follows. In the other cases
        // the message is the question alone.
        QCOMPARE(out.message, names_use ? use + QStringLiteral("\n") + in_use_question : in_use_question);
        // The use to be shown first travels apart from the question, in the notice. It stays empty
        // unless the register asks for it.
        QCOMPARE(out.notice, use_first ? use : QString());
        QCOMPARE(s.load(QStringLiteral("01"))->row.text(QStringLiteral("attach")), QString());
    }

    // A register may word its log rows itself and send them to a module's
    // log; a new record's own rows are written with it, once.
    void module_log_and_rows_of_a_new_record()
    {
        register_decl d = warehouses();
        d.log_module = companies::module_log::stock;
        // The detail is made from the row written, or from the row removed, and follows the
        // register's word in the log text.
        d.log_detail = [](const declared_row& row) {
            return row.text(QStringLiteral("serial")) + QStringLiteral(" / ") + row.text(QStringLiteral("name"));
        };
        int created = 0;
        d.hooks.created = [&created](register_store& s, const declared_row& row) {
            ++created;
            // The new record can already be loaded from inside the hook, so its row is written
            // before the hook runs. A hook may build on that.
            QCOMPARE(s.load(row.value(QStringLiteral("serial")))->row.text(QStringLiteral("name")), QStringLiteral("a"));
        };
        register_store s(d, who(*conn_));
        QVERIFY(s.save(warehouse(QStringLiteral("01"), QStringLiteral("a")), nullptr).ok());
        const declared_record loaded = *s.load(QStringLiteral("01"));
        QVERIFY(s.save(warehouse(QStringLiteral("01"), QStringLiteral("b")), &loaded).ok());
        QVERIFY(s.remove(*s.load(QStringLiteral("01"))).ok());
        // The edit and the delete after it must not count as a new record.
        QCOMPARE(created, 1);
        // The update and the delete log the same text, 01 / b, so ordering by attach does not
        // settle which comes first. The texts are therefore sorted again below with the action in
        // front.
        const auto rows = conn_->rows(QStringLiteral("SELECT amal, attach FROM stock_carbar_control ORDER BY attach"));
        QCOMPARE(int(rows.size()), 3);
        QStringList texts;
        for (const QVariantList& r : rows)
            texts << r.at(0).toString().trimmed() + QLatin1Char(':') + r.at(1).toString();
        texts.sort();
        QCOMPARE(texts, (QStringList{u("بروزآوري: انبار 01 / b"), u("حذف: انبار 01 / b"), u("درج: انبار 01 / a")}));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt(), 0);
    }

    // A write that is no record of a register: its work, stamps and log row
    // are kept together or not at all.
    void a_logged_write_keeps_all_or_nothing()
    {
        const login w = who(*conn_);
        const auto insert = [](connection& c) {
            c.exec(QStringLiteral("INSERT INTO person_pos (serial, name, company) VALUES (1, 'a', 1)"));
        };
        const write_log log{QStringLiteral("تغيير"), QStringLiteral(" سمت 1"), {}};
        const std::vector<int> stamps{int(routines::status_table::stock)};
        // The work inserts its row before it throws, so an empty person_pos proves that the insert
        // was undone and not merely skipped.
        QVERIFY_THROWS_EXCEPTION(db_error, logged_write(w, QStringLiteral("test"), [&](connection& c) {
                                     insert(c);
                                     throw db_error(-1, QStringLiteral("test"), QStringLiteral("failed"));
                                 }, log, stamps));
        for (const char* t : {"person_pos", "carbar_control", "tables_status"})
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt(), 0);
        // The same insert, log and stamps without the exception give one row each. This shows that
        // the zeros above came from the failure.
        logged_write(w, QStringLiteral("test"), insert, log, stamps);
        for (const char* t : {"person_pos", "carbar_control", "tables_status"})
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt(), 1);
    }

    // A logged write may keep its row in a declared activity log of the
    // login's company instead of the system log, and drops it with the work.
    void a_logged_write_may_log_into_a_declared_log()
    {
        // Company 3 differs from the default 1, so the log row can be seen to take its company
        // from the login.
        const login w = who(*conn_, 3);
        write_log log;
        log.text = u(" حذف كليه اطلاعات كنترل كاربران ");
        log.table = QStringLiteral("fax_carbar_control");
        QVERIFY_THROWS_EXCEPTION(db_error, logged_write(w, QString(), [](connection&) {
                                     throw db_error(-1, QStringLiteral("test"), QStringLiteral("failed"));
                                 }, log));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM fax_carbar_control")).toInt(), 0);
        // The work does nothing, yet the log row is written: it depends on the work ending without
        // an exception, not on what it changed.
        logged_write(w, QString(), [](connection&) {}, log);
        const auto rows = conn_->rows(QStringLiteral("SELECT company, amal, attach, serial FROM fax_carbar_control"));
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(rows[0].at(0).toInt(), 3);
        // No amal was set in the log, and the row holds an empty text for it.
        QCOMPARE(rows[0].at(1).toString(), QString());
        QCOMPARE(rows[0].at(2).toString(), log.text);
        QCOMPARE(rows[0].at(3).toInt(), w.actor.serial);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt(), 0);
    }

    // A declared log's row may be written to the system log as well: both
    // rows or neither.
    void a_logged_write_may_log_into_the_system_log_too()
    {
        const login w = who(*conn_, 3);
        write_log log;
        log.amal = u("حذف");
        log.text = u(" كليه اطلاعات ");
        log.table = QStringLiteral("fax_carbar_control");
        // Adds a row in the system log to the one in the declared table. Without it the system log
        // stays empty, as the test before this one checks.
        log.system_log_too = true;
        const auto count = [this](const char* t) {
            return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt();
        };
        QVERIFY_THROWS_EXCEPTION(db_error, logged_write(w, QString(), [](connection&) {
                                     throw db_error(-1, QStringLiteral("test"), QStringLiteral("failed"));
                                 }, log));
        // Both tables are checked after the failure, as a row left in either would break the rule
        // that the two go together.
        QCOMPARE(count("fax_carbar_control"), 0);
        QCOMPARE(count("carbar_control"), 0);
        logged_write(w, QString(), [](connection&) {}, log);
        QCOMPARE(count("fax_carbar_control"), 1);
        const auto rows = conn_->rows(QStringLiteral("SELECT amal, attach, serial FROM carbar_control"));
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(rows[0].at(0).toString().trimmed(), log.amal);
        QCOMPARE(rows[0].at(1).toString(), log.text);
        QCOMPARE(rows[0].at(2).toInt(), w.actor.serial);
    }

    // A logged write whose log row hangs on its result: a refusal writes no
    // log row, a done work keeps its work and its row, a failure neither.
    void a_logged_write_logs_as_its_result_says()
    {
        const login w = who(*conn_);
        // Decides on the log row from what the work returned: nullopt means no row. The full type
        // is written out because the argument is the result by reference, here a bool.
        const std::function<std::optional<write_log>(const bool&)> log_of = [](const bool& done) -> std::optional<write_log> {
            if (!done)
                return std::nullopt;
            return write_log{QStringLiteral("تغيير"), QStringLiteral(" سمت 1"), {}};
        };
        const auto count = [this](const char* t) {
            return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt();
        };
        // The work's own result comes back to the caller. False is no failure here: the call ends
        // normally and only the log row is left out.
        QVERIFY(!logged_write_if<bool>(w, QStringLiteral("test"), [](connection&) { return false; }, log_of));
        QCOMPARE(count("carbar_control"), 0);
        // Here the work throws after its insert, so there is no result to ask about. The inserted
        // row has to go and no log row may appear.
        QVERIFY_THROWS_EXCEPTION(db_error, logged_write_if<bool>(w, QStringLiteral("test"), [](connection& c) -> bool {
                                     c.exec(QStringLiteral("INSERT INTO person_pos (serial, name, company) VALUES (1, 'a', 1)"));
                                     throw db_error(-1, QStringLiteral("test"), QStringLiteral("failed"));
                                 }, log_of));
        QCOMPARE(count("person_pos"), 0);
        QCOMPARE(count("carbar_control"), 0);
        QVERIFY(logged_write_if<bool>(w, QStringLiteral("test"), [](connection& c) {
            c.exec(QStringLiteral("INSERT INTO person_pos (serial, name, company) VALUES (1, 'a', 1)"));
            return true;
        }, log_of));
        QCOMPARE(count("person_pos"), 1);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM carbar_control")).toString(), QStringLiteral(" سمت 1"));
    }

    void numbering_stops_at_its_limit()
    {
        const register_decl d = positions();
        register_store s(d, who(*conn_));
        for (int i = 1; i <= 3; ++i) {
            // The record has no serial at all. The store picks the number and reports it in the
            // key, giving 1, 2 and 3 on the emptied table.
            const save_outcome out = s.save({{{QStringLiteral("name"), QString::number(i)}}, {}}, nullptr);
            QVERIFY(out.ok());
            QCOMPARE(out.key.toInt(), i);
        }
        // The next number would be 4, above the declared limit of 3. This is a refusal with the
        // declared message, not an exception, and no row is added.
        const save_outcome out = s.save({{{QStringLiteral("name"), QStringLiteral("4")}}, {}}, nullptr);
        QCOMPARE(out.what, save_outcome::kind::refused);
        QCOMPARE(out.message, QStringLiteral(" كد پر شده است "));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM person_pos")).toInt(), 3);
    }

    void a_failure_midway_leaves_nothing()
    {
        register_decl d = warehouses();
        // The hook fails while the save is under way. What the save wrote up to then has to be
        // undone with it, so a hook may throw to give up the whole write.
        d.hooks.after = [](register_store&, const declared_row&, bool) {
            throw db_error(-1, QStringLiteral("test"), QStringLiteral("failed"));
        };
        register_store s(d, who(*conn_));
        QVERIFY_THROWS_EXCEPTION(db_error, s.save(warehouse(QStringLiteral("01"), QStringLiteral("a"), {QStringLiteral("1")}),
                                                  nullptr));
        // Covers each kind of row a save of this register leaves: the record, its lines, the log
        // and the status stamp.
        for (const char* t : {"stock_stock", "file_person_tel", "carbar_control", "tables_status"})
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt(), 0);
    }

    // A register with a log book of its module, a mark other writes set
    // (written, left out of the stale-row check) and a delete of its own.
    void own_log_module_marks_and_delete()
    {
        register_decl d = warehouses();
        d.children.clear();
        d.usage.reset();
        d.stamps.clear();
        // Leaves attach out of the stale check, though it is still one of the register's columns.
        // Another write may set it between loading and saving without the save being turned away.
        d.uncompared = {QStringLiteral("attach")};
        d.log_module = companies::module_log::stock;
        // Takes the place of the usual word for an update in the log. New records and deletes keep
        // their usual words, as the counts below show.
        d.log_update_word = u("علامت");
        // Takes over the delete: the store does not remove the row itself when this hook is set.
        // An outcome returned from it ends the delete with that answer, while nullopt lets it
        // count as done and be logged.
        d.hooks.erase = [](register_store& s, const declared_row& stored) -> std::optional<save_outcome> {
            if (stored.text(QStringLiteral("name")) == QStringLiteral("kept"))
                return save_outcome::refused(QStringLiteral("kept"));
            s.conn().exec(QStringLiteral("UPDATE stock_stock SET name = 'erased' WHERE serial = ?"),
                          {stored.value(QStringLiteral("serial"))});
            return std::nullopt;
        };
        register_store s(d, who(*conn_));
        QVERIFY(s.save(warehouse(QStringLiteral("01"), QStringLiteral("a")), nullptr).ok());
        const declared_record loaded = *s.load(QStringLiteral("01"));
        // Sets the mark behind the store's back after the record was loaded. With attach compared,
        // the save below would end as changed.
        conn_->exec(QStringLiteral("UPDATE stock_stock SET attach = 'mark'"));
        declared_record edited = loaded;
        edited.row.set(QStringLiteral("name"), QStringLiteral("b"));
        QVERIFY(s.save(edited, &loaded).ok());
        const auto log = [&](const QString& amal) {
            return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM stock_carbar_control WHERE amal = ?"), {amal}).toInt();
        };
        QCOMPARE(log(u("درج")), 1);
        QCOMPARE(log(u("علامت")), 1);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt(), 0);

        // The delete is the register's own step: the row it kept stays.
        QVERIFY(s.remove(*s.load(QStringLiteral("01"))).ok());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT name FROM stock_stock WHERE serial = '01'")).toString(),
                 QStringLiteral("erased"));
        QCOMPARE(log(u("حذف")), 1);
        QVERIFY(s.save(warehouse(QStringLiteral("02"), QStringLiteral("kept")), nullptr).ok());
        const save_outcome refused = s.remove(*s.load(QStringLiteral("02")));
        QCOMPARE(refused.message, QStringLiteral("kept"));
        // Still the one row of the first delete: the refused one is not logged.
        QCOMPARE(log(u("حذف")), 1);
    }


    // Lines that carry another part's data (an answer, a cartable item)
    // stay as stored; the others are numbered by their place in the grid,
    // skipped ones leaving gaps, or after the largest beside kept lines;
    // a line needs one of its columns, texts are cut to their columns and a
    // blank date is stored as the empty mask.
    void kept_lines_and_positions_data()
    {
        QTest::addColumn<QString>("stored");   // radif:mahal[:answer] ...
        QTest::addColumn<QStringList>("given"); // radif|date|mahal|return|action
        QTest::addColumn<QString>("expected"); // radif:mahal:answer:date, by radif
        const QString blank = QStringLiteral("    /  /  ");
        // The place in the grid is the number, counted from 0. Place 1 is empty, and place 2 has a
        // return date and an action but neither of the columns a line needs, so both are skipped.
        // The last line keeps 3, its place, and is not moved up to 1.
        QTest::newRow("positions with gaps")
            << "" << QStringList{QStringLiteral("|1403/01/02|الف||"), QStringLiteral("||||"), QStringLiteral("|||1403/01/05|اقدام"), QStringLiteral("|1403/01/03|||")}
            << QStringLiteral("0:الف::1403/01/02 3:::1403/01/03");
        // No stored line carries an answer, so the old numbers 2 and 5 are given up for the places
        // 0 and 1.
        QTest::newRow("stored plain lines numbered again")
            << QStringLiteral("2:الف 5:ب") << QStringList{QStringLiteral("2||الف||"), QStringLiteral("5||ب||")} << QStringLiteral("0:الف::") + blank + QStringLiteral(" 1:ب::") + blank;
        QTest::newRow("a kept line stays, the rest keep theirs, a new one follows")
            << QStringLiteral("0:الف:پاسخ 3:ب") << QStringList{QStringLiteral("0||تغيير||"), QStringLiteral("3||ب2||"), QStringLiteral("||ج||")}
            << QStringLiteral("0:الف:پاسخ:") + blank + QStringLiteral(" 3:ب2::") + blank + QStringLiteral(" 4:ج::") + blank;
        // Fifty letters go in and forty are stored. The save succeeds with the shortened text
        // instead of failing on its length.
        QTest::newRow("a place cut to its column")
            << "" << QStringList{QStringLiteral("||") + QString(50, u'ض') + QStringLiteral("||")}
            << QStringLiteral("0:") + QString(40, u'ض') + QStringLiteral("::") + blank;
    }

    void kept_lines_and_positions()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, given);
        QFETCH(QString, expected);
        // init() does not wipe these two tables, so the rows of the data row before are removed
        // here.
        conn_->exec(QStringLiteral("DELETE FROM kavon_sanad"));
        conn_->exec(QStringLiteral("DELETE FROM kavon_arja"));
        register_decl d;
        d.table = QStringLiteral("kavon_sanad");
        d.key_columns = {QStringLiteral("daftar_num")};
        d.scope = {{QStringLiteral("no_sanad"), 1}};
        d.columns = {QStringLiteral("daftar_num"), QStringLiteral("mozoh")};
        // The lines get no name of their own here and are found under the name of their table, so
        // the record's lines are set under kavon_arja further down.
        child_decl lines;
        lines.table = QStringLiteral("kavon_arja");
        lines.link = {QStringLiteral("daftar_num")};
        lines.columns = {QStringLiteral("radif"), QStringLiteral("arja_date"), QStringLiteral("mahal"),
                         QStringLiteral("return_date"), QStringLiteral("aghdam")};
        lines.order = QStringLiteral("radif");
        lines.order_by_position = true;
        // One of these two is enough for a line to be written. This differs from needed, which the
        // phone lines use to demand a single column.
        lines.needed_any = {QStringLiteral("arja_date"), QStringLiteral("mahal")};
        // A stored line with a value in one of these belongs to other work and is neither
        // rewritten nor removed. An inbox of 0 counts as not set, as the plain lines below are
        // stored with it.
        lines.kept_if_set = {QStringLiteral("inbox"), QStringLiteral("pasokh"), QStringLiteral("status")};
        lines.fit_widths = true;
        lines.blank_as = {{QStringLiteral("arja_date"), QStringLiteral("    /  /  ")},
                          {QStringLiteral("return_date"), QStringLiteral("    /  /  ")}};
        d.children = {lines};
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, mozoh) VALUES (1, 1, 1, 'a')"));
        // A line such as 3:ب has no third part, and value(2) then gives an empty text where an
        // index would run past the end. Only a line with an answer gets an inbox other than 0.
        for (const QString& line : stored.split(u' ', Qt::SkipEmptyParts)) {
            const QStringList p = line.split(u':');
            conn_->exec(QStringLiteral("INSERT INTO kavon_arja (daftar_num, company, radif, mahal, pasokh, inbox)"
                                       " VALUES (1, 1, ?, ?, ?, ?)"),
                        {p[0].toInt(), p[1], p.value(2), p.value(2).isEmpty() ? 0 : 9});
        }
        register_store s(d, who(*conn_));
        const std::optional<declared_record> loaded = s.load(1);
        QVERIFY(loaded);
        declared_record record = *loaded;
        record.row.set(QStringLiteral("mozoh"), QStringLiteral("b"));
        std::vector<declared_row> typed;
        for (const QString& g : given) {
            // Empty parts are kept, so the five values stay in their places: in ||ج|| the text is
            // the third, mahal, and the radif is empty, which marks a line not stored before.
            const QStringList c = g.split(u'|');
            declared_row line;
            int i = 0;
            // The order of these names has to match the order of the parts in the given texts, as
            // the two are paired by position.
            for (const char* column : {"radif", "arja_date", "mahal", "return_date", "aghdam"})
                line.set(QString::fromLatin1(column), c.value(i++));
            typed.push_back(line);
        }
        // Replaces the loaded lines with the typed ones. The loaded record itself stays as it was
        // and goes to the save as the state to compare with.
        record.lines.insert(QStringLiteral("kavon_arja"), typed);
        const save_outcome saved = s.save(record, &*loaded);
        QVERIFY2(saved.ok(), qPrintable(saved.message));
        QStringList now;
        // Read from the table and not through the store, so pasokh can be shown too, which is not
        // among the declared line columns.
        for (const QVariantList& r : conn_->rows(
                 QStringLiteral("SELECT radif, mahal, pasokh, arja_date FROM kavon_arja ORDER BY radif")))
            now << QStringLiteral("%1:%2:%3:%4").arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString());
        QCOMPARE(now.join(u' '), expected);
    }

private:
    // Declared before the fixture, so it is destroyed after it: the fixture was given this
    // connection and must not outlive it.
    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;
};

KAVON_DB_TEST_MAIN(tst_register_store)
#include "tst_register_store.moc"
