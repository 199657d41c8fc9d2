/*
 * Exercises the centre and project registers and the tools that change codes, names and widths,
 * straight against the database and without a form. One database and its tables serve the whole
 * run and are wiped before each test or data row, so a test that drops a table has to make it
 * again. Tests seed rows by SQL, call the register store or a tool, then read back the rows, the
 * refusal message and the log table carbar_control. The lists of tables come from the same
 * definitions that the use check and the code change work from, so a place added there is picked
 * up here too.
 */
#include <QtTest>

#include "centres/centre_kind.h"
#include "centres/centre_register.h"
#include "centres/code_tools.h"
#include "database/connection.h"
#include "services/data/pick_lists.h"
#include "database/store/usage_registry.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::centres;

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

// One actor serves both the register's login and the tools, so either way of changing a row is
// logged under the same person.
const companies::log_actor actor{1, QStringLiteral("مدير"), 1};

using store::save_outcome;
using outcome = store::save_outcome::kind;
// The answer to the in-use question.
store::answers agreed() { return {store::register_store::in_use_answer}; }

// Fills only the code and the name, under the column names of the kind given, so one helper serves
// centres and projects. A test that needs more columns sets them on the result.
store::declared_record record(const centre_kind& kind, const QString& code, const QString& name)
{
    store::declared_record r;
    r.row.set(kind.code_column, code);
    r.row.set(kind.name_column, name);
    return r;
}

// Every table a centre or project code lives in, and what the registers read.
QStringList code_tables()
{
    // These are named by hand because the registers or the tests need them whatever the loops
    // below find; the rest is gathered from the two kinds' definitions.
    QStringList tables{QStringLiteral("center"), QStringLiteral("projeh"), QStringLiteral("hasab_hasab"),
                       QStringLiteral("tables_status"), QStringLiteral("carbar_control"),
                       QStringLiteral("sale_request")};
    // Both kinds are walked, and a table may hold a centre column as well as a project column, as
    // person_person does. The contains tests keep such a table from being created twice.
    for (const centre_kind* k : {&centre(), &project()}) {
        for (const auto& [table, column] : k->rewrite)
            if (!tables.contains(table))
                tables << table;
        for (const store::usage_place& p : store::usage_registry::domain(k->usage_domain).places())
            if (!tables.contains(p.table))
                tables << p.table;
    }
    return tables;
}

} // namespace

// The centre and project registers, their use check, the code change and
// the widening, on a year database holding every table a code lives in.
class tst_centres : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn;
    test::tables_fixture fixture_;

    // Reads the first value of the first row as a number, so it serves for a stored amount as well
    // as for a count.
    int count(const QString& sql, const QVariantList& params = {})
    {
        return conn->scalar(sql, params).toInt();
    }

    // Each call builds a new store on the same connection, always for company 1. The login holds a
    // plain pointer, so the connection must outlive the store; it does, as a member of the test
    // class.
    store::register_store reg(const centre_kind& kind)
    {
        return store::register_store(*centre_register(kind), store::login{conn.get(), 1, actor, {}});
    }

    // Writes by SQL past the register's checks: the code is stored exactly as given, without
    // padding, and no log row is made. Tests that expect an empty log after a refusal rely on
    // this.
    void add(const centre_kind& kind, const QString& code, const QString& name, int company = 1)
    {
        conn->exec(QStringLiteral("INSERT INTO %1 (%2, %3, company) VALUES (?, ?, ?)")
                       .arg(kind.table, kind.code_column, kind.name_column),
                   {code, name, company});
    }

private slots:
    void initTestCase()
    {
        conn = test::fresh_database();
        fixture_.create(*conn, code_tables());
    }

    void init()
    {
        // Empties the tables but does not bring back a dropped one, so a test that drops a table
        // must create it again itself.
        fixture_.wipe();
    }

    // Every place the use check probes is among the tables the code change
    // rewrites, so a moved code is used nowhere afterwards.
    void rewrite_covers_every_use_place()
    {
        for (const centre_kind* k : {&centre(), &project()})
            for (const store::usage_place& p : store::usage_registry::domain(k->usage_domain).places()) {
                // Table and column must both match, since one table can hold several code columns.
                // Naming the table alone would let a column slip through that the code change
                // never rewrites.
                bool found = false;
                for (const auto& [table, column] : k->rewrite)
                    found = found || (table == p.table && column == p.column);
                QVERIFY2(found, qPrintable(k->usage_domain + QLatin1Char(' ') + p.table));
            }
    }

    // The save's checks in their order: the first that fails decides.
    void save_refusals_data()
    {
        // The cases run against centre 001, which makes the width three. So 1234 is too wide, 1 is
        // padded to 001 and is taken, and a code of zeros only counts as no code. In the account
        // case code and name are empty too, yet the account's message is expected, which fixes
        // that check as the first.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("moein");
        QTest::addColumn<QString>("message");
        const centre_kind& c = centre();
        QTest::newRow("no code") << "" << u("تولید") << "" << c.code_missing;
        QTest::newRow("zeros") << " 0 " << u("تولید") << "" << c.code_missing;
        QTest::newRow("wider than the company's codes") << "1234" << u("تولید") << "" << c.code_missing;
        QTest::newRow("no name") << "5" << "  " << "" << c.name_missing;
        QTest::newRow("account before code") << "" << "" << "1101" << account_needs_detail();
        QTest::newRow("code taken") << "1" << u("ديگر") << "" << c.code_taken;
        // The stored name is written with the Arabic kaf and this one with the Persian kaf and two
        // trailing spaces; the comparison must see through both.
        QTest::newRow("name taken, other kaf") << "9" << u("مرکز  ") << "" << c.name_taken;
    }

    void save_refusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, moein);
        QFETCH(QString, message);
        add(centre(), QStringLiteral("001"), u("مركز"));
        // Account 1101 has taf_ok 0, so the detail account 2001 given with it below is what the
        // save must refuse.
        test::put_row(*conn, QStringLiteral("hasab_hasab"),
                      {{QStringLiteral("number"), QStringLiteral("1101")}, {QStringLiteral("level_hasab"), 4},
                       {QStringLiteral("taf_ok"), 0}, {QStringLiteral("company"), 1}});
        store::declared_record r = record(centre(), code, name);
        r.row.set(QStringLiteral("moein1"), moein);
        // The detail account is filled in only together with an account, so that the other cases
        // get past the account check and reach the one they are about.
        r.row.set(QStringLiteral("taf1"), moein.isEmpty() ? QString() : QStringLiteral("2001"));
        const save_outcome res = reg(centre()).save(r, nullptr);
        QCOMPARE(res.what, outcome::refused);
        QCOMPARE(res.message, message);
        // Only the seeded centre may be there, and nothing may be logged: a refusal leaves no
        // trace in either table.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM center")), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM carbar_control")), 0);
    }

    void codes_are_padded_to_the_width_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("no codes: three") << "" << "7" << "007";
        QTest::newRow("three") << "012" << " 7 " << "007";
        QTest::newRow("five") << "00012" << "7" << "00007";
    }

    // The code is padded to the width of the codes in the table, so the existing one is added
    // first. Blanks around the code and the name are cut before they are stored: " 7 " becomes
    // 007.
    void codes_are_padded_to_the_width()
    {
        QFETCH(QString, existing);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        if (!existing.isEmpty())
            add(project(), existing, u("قديمي"));
        const save_outcome res = reg(project()).save(record(project(), typed, u(" پروژه نو ")), nullptr);
        QCOMPARE(res.what, outcome::done);
        // The outcome hands back the key as stored, not as typed; the caller needs this form to
        // load the record again, as the next line does.
        QCOMPARE(res.key.toString(), stored);
        QCOMPARE(reg(project()).load(stored)->row.text(project().name_column), u("پروژه نو"));
    }

    // An edit updates the register's own columns in place: the balances
    // other modules keep in the row stay, the change is stamped and logged.
    void saving_keeps_the_columns_of_others()
    {
        // The local variable hides the method of the same name, so the method has to be called
        // through this->. Without it the name would mean the variable being initialised.
        store::register_store reg = this->reg(centre());
        QCOMPARE(reg.save(record(centre(), QStringLiteral("5"), u("فروش")), nullptr).what, outcome::done);
        conn->exec(QStringLiteral("UPDATE center SET center_debit = 500, center_sale = 7 WHERE center_code = '005'"));
        const QString before = table_change_time(*conn, QStringLiteral("center"), 1);
        // The record as loaded is kept apart from the edited copy, because save takes both: the
        // new values, and the state the editor started from, which tells it which row is meant.
        const store::declared_record loaded = *reg.load(QStringLiteral("005"));
        store::declared_record edited = loaded;
        // The code itself changes here, from 005 to 006. The row must be renamed and not replaced:
        // one centre remains, and the 500 and 7 set by SQL are found under the new code.
        edited.row.set(QStringLiteral("center_code"), QStringLiteral("6"));
        edited.row.set(QStringLiteral("center_tabag"), u("اداري"));
        edited.row.set(QStringLiteral("active"), 0);
        const save_outcome res = reg.save(edited, &loaded);
        QCOMPARE(res.what, outcome::done);
        QCOMPARE(count(QStringLiteral("SELECT center_debit FROM center WHERE center_code = '006'")), 500);
        QCOMPARE(count(QStringLiteral("SELECT center_sale FROM center WHERE center_code = '006'")), 7);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM center")), 1);
        QCOMPARE(reg.load(QStringLiteral("006"))->row.text(QStringLiteral("center_tabag")), u("اداري"));
        QVERIFY(table_change_time(*conn, QStringLiteral("center"), 1) != before);
        QCOMPARE(conn->scalar(QStringLiteral("SELECT amal FROM carbar_control ORDER BY attach DESC LIMIT 1")).toString(),
                 u("بروزآوري"));
        // A second station's copy is now stale.
        QCOMPARE(reg.save(loaded, &loaded).what, outcome::vanished);
    }

    // A used centre is saved only after the question, and then keeps its
    // code and name; it cannot be deleted.
    void a_used_centre_keeps_its_code_and_name()
    {
        add(centre(), QStringLiteral("011"), u("توليد"));
        // One ledger line that names centre 011 is enough to make it used. Its serial, 42, comes
        // back at the end of the refusal to delete.
        test::put_row(*conn, QStringLiteral("hasab_sanad_radif"),
                      {{QStringLiteral("center"), QStringLiteral("011")}, {QStringLiteral("serial"), 42},
                       {QStringLiteral("company"), 1}});
        store::register_store reg = this->reg(centre());
        const store::declared_record loaded = *reg.load(QStringLiteral("011"));
        store::declared_record edited = loaded;
        edited.row.set(QStringLiteral("center_code"), QStringLiteral("012"));
        edited.row.set(QStringLiteral("center_name"), u("نام تازه"));
        edited.row.set(QStringLiteral("center_attach"), u("توضيح"));
        // Saved without an answer, so the question comes back and nothing may be written yet; the
        // remark is still empty when the centre is read again.
        save_outcome res = reg.save(edited, &loaded);
        QCOMPARE(res.what, outcome::confirm);
        QCOMPARE(res.message, centre().used_question);
        QCOMPARE(reg.load(QStringLiteral("011"))->row.text(QStringLiteral("center_attach")), QString());
        // The same edit with the question answered. Loading 011 afterwards shows that the new code
        // was dropped, and the name is the old one too, while the remark is stored.
        res = reg.save(edited, &loaded, agreed());
        QCOMPARE(res.what, outcome::done);
        const store::declared_record now = *reg.load(QStringLiteral("011"));
        QCOMPARE(now.row.text(QStringLiteral("center_name")), u("توليد"));
        QCOMPARE(now.row.text(QStringLiteral("center_attach")), u("توضيح"));
        // The delete has no question to answer: use refuses it outright, and the row must still
        // load afterwards.
        res = reg.remove(now);
        QCOMPARE(res.what, outcome::refused);
        QCOMPARE(res.message, u(" كد مركز در حسابداري مالي داراي گردش ميباشد ... سند شماره 42"));
        QVERIFY(reg.load(QStringLiteral("011")));
    }

    void use_check_places_data()
    {
        // Each row puts the code in one table and gives the whole message expected. The kind can
        // pick the message within a table: nagad_sanad with 3 speaks of a received cheque, with 9
        // only of treasury documents. It can also decide whether the row counts at all:
        // bojeh_stock with 3 is a use, with 4 it is not.
        QTest::addColumn<bool>("is_centre");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("kind");   // no_sanad, 0 for none
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("message");   // empty: unused
        QTest::newRow("sales request line") << true << "sale_request_radif" << 0 << 1
                                            << u(" كد مركز در فرم در خواست خريد در سيستم فروش داراي گردش ميباشد ... سند شماره 7");
        QTest::newRow("cheque received") << true << "nagad_sanad" << 3 << 1
                                         << u(" كد مركز در اسناد نقدينگي .. دريافت چک  داراي گردش ميباشد ... سند شماره 7");
        QTest::newRow("treasury, other kind") << true << "nagad_sanad" << 9 << 1
                                              << u(" كد مركز در اسناد نقدينگي داراي گردش ميباشد ... سند شماره 7");
        QTest::newRow("sales invoice line: header's number") << true << "sale_book_radif" << 1 << 1
                                                             << u(" كد مركز در اسناد فروش داراي گردش ميباشد ... فاكتور فروش شماره F-22");
        QTest::newRow("sales return line") << true << "sale_book_radif" << 5 << 1
                                           << u(" كد مركز در اسناد برگشت از فروش سال قبل داراي گردش ميباشد ... فاكتور شماره 7");
        QTest::newRow("forecast of sales") << true << "bojeh_stock" << 3 << 1
                                           << u(" كد مركز در اسناد پيش بيني فروش داراي گردش ميباشد ... ");
        QTest::newRow("forecast, other kind") << true << "bojeh_stock" << 4 << 1 << QString();
        QTest::newRow("another company") << true << "hasab_sanad_radif" << 0 << 2 << QString();
        QTest::newRow("personnel") << true << "person_person" << 0 << 1
                                   << u(" كد مركز در اطلاعات پرسنلي در سيستم پرسنلي و حقوق داراي گردش ميباشد ... شماره پرسنل 7");
        QTest::newRow("project sewing") << false << "tolid_cloth_dokht" << 0 << 1
                                        << u(" كد پروژه در اطلاعات دوخت داراي گردش ميباشد ... سند شماره 7");
        QTest::newRow("project collection") << false << "projeh_collection" << 0 << 1
                                            << u(" كد پروژه در مجموع پروژه داراي گردش ميباشد ... كد مجموعه 7");
    }

    void use_check_places()
    {
        QFETCH(bool, is_centre);
        QFETCH(QString, table);
        QFETCH(int, kind);
        QFETCH(int, company);
        QFETCH(QString, message);
        const centre_kind& k = is_centre ? centre() : project();
        std::vector<std::pair<QString, QVariant>> row{{k.use_column, QStringLiteral("011")},
                                                      {QStringLiteral("company"), company}};
        // The document number goes into the column the message takes it from: person for
        // personnel, serial elsewhere. bojeh_stock gets none, and its expected message ends
        // without a number.
        if (table == QLatin1String("person_person"))
            row.emplace_back(QStringLiteral("person"), 7);
        else if (table != QLatin1String("bojeh_stock"))
            row.emplace_back(QStringLiteral("serial"), 7);
        // For 0 the column is left out of the insert altogether instead of being stored as 0.
        if (kind)
            row.emplace_back(QStringLiteral("no_sanad"), kind);
        test::put_row(*conn, table, row);
        // An invoice line only carries its serial, so the header with the same serial holds the
        // printed number. Kind 1 must show F-22 from it, while kind 5 must show the line's own 7
        // although a header is there as well.
        if (table == QLatin1String("sale_book_radif"))
            test::put_row(*conn, QStringLiteral("sale_book"),
                          {{QStringLiteral("serial"), 7}, {QStringLiteral("no_sanad"), kind},
                           {QStringLiteral("factor"), QStringLiteral("F-22")}, {QStringLiteral("company"), 1}});
        // The code is asked for with blanks around it, which the check must cut. No use is turned
        // into an empty text, so that it matches the cases with no message.
        const std::optional<QString> use = reg(k).use_of(QStringLiteral(" 011 "));
        QCOMPARE(use.value_or(QString()), message);
    }

    // The code change moves every use of the company's old code, and then
    // the old code is used nowhere; another company's rows stay.
    void code_change_moves_every_use()
    {
        add(centre(), QStringLiteral("011"), u("قديم"));
        // The target must be a registered centre, or the change is refused before any row moves.
        add(centre(), QStringLiteral("022"), u("جديد"));
        for (const store::usage_place& p : store::usage_registry::domain(QStringLiteral("centre")).places()) {
            // One row is made for each place the check probes. The place's conditions are copied
            // into the row, because without them the check would not count it as a use and the
            // test would prove nothing for that place.
            std::vector<std::pair<QString, QVariant>> row{{p.column, QStringLiteral("011")},
                                                          {QStringLiteral("company"), 1}};
            for (const auto& c : p.conditions)
                row.push_back(c);
            test::put_row(*conn, p.table, row);
        }
        // The request header is written apart from the loop because the use check does not probe
        // this column, so the check alone could not tell whether it had moved.
        test::put_row(*conn, QStringLiteral("sale_request"),
                      {{QStringLiteral("center_sale"), QStringLiteral("011")}, {QStringLiteral("company"), 1}});
        test::put_row(*conn, QStringLiteral("hasab_sanad_radif"),
                      {{QStringLiteral("center"), QStringLiteral("011")}, {QStringLiteral("company"), 2}});
        store::register_store reg = this->reg(centre());
        QVERIFY(reg.use_of(QStringLiteral("011")));
        // The new code is typed short and must be padded before use: 22 becomes 022, as the
        // rewritten rows and the log text show.
        const tool_result r = change_code(*conn, centre(), 1, QStringLiteral("011"), QStringLiteral("22"), actor);
        QVERIFY(r.done);
        QVERIFY(!reg.use_of(QStringLiteral("011")));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM sale_request WHERE center_sale = '022'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM hasab_sanad_radif WHERE center = '011' AND company = 2")), 1);
        QVERIFY(reg.load(QStringLiteral("011")));   // the old centre stays
        QCOMPARE(conn->scalar(QStringLiteral("SELECT attach FROM carbar_control")).toString(),
                 u(" تغيير كد مركز از 011 به 022"));
    }

    // A statement that fails late in the run leaves none of the earlier
    // changes and no log row.
    void code_change_failure_rolls_back_whole()
    {
        add(centre(), QStringLiteral("011"), u("قديم"));
        add(centre(), QStringLiteral("022"), u("جديد"));
        test::put_row(*conn, QStringLiteral("hasab_sanad_radif"),
                      {{QStringLiteral("center"), QStringLiteral("011")}, {QStringLiteral("company"), 1}});
        // The last table of the rewrite list is dropped so that the statements for the tables
        // before it have already run when the failure comes. Dropping the first would leave
        // nothing to roll back.
        const QString last = centre().rewrite.back().first;
        conn->exec(QStringLiteral("DROP TABLE %1").arg(last));
        bool failed = false;
        try {
            change_code(*conn, centre(), 1, QStringLiteral("011"), QStringLiteral("022"), actor);
        } catch (const db_error&) {
            failed = true;
        }
        // The table is made again before the first check. A failed QVERIFY returns at once, and
        // the tests after it would then run without the table.
        test::create_tables(*conn, {last});
        QVERIFY(failed);
        // The row must still carry 011, so the rewrite done before the failure was undone with the
        // rest.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM hasab_sanad_radif WHERE center = '011'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM carbar_control")), 0);
    }

    // Moving a code onto itself rewrites no table (the run would go
    // through even with a table of the list missing), yet it is logged.
    void code_change_onto_itself_touches_no_table()
    {
        add(centre(), QStringLiteral("011"), u("قديم"));
        test::put_row(*conn, QStringLiteral("hasab_sanad_radif"),
                      {{QStringLiteral("center"), QStringLiteral("011")}, {QStringLiteral("company"), 1}});
        const QString last = centre().rewrite.back().first;
        // Here the missing table is the probe: any statement sent to it would throw, so a finished
        // run shows that it was left alone.
        conn->exec(QStringLiteral("DROP TABLE %1").arg(last));
        tool_result r;
        // An error is caught only so that the table is created again below; the check on r.done
        // then decides the test.
        try {
            // 11 is padded to 011 before the two codes are compared. Compared as typed they would
            // differ, and the rewrite would run.
            r = change_code(*conn, centre(), 1, QStringLiteral("011"), QStringLiteral("11"), actor);
        } catch (const db_error&) {
        }
        test::create_tables(*conn, {last});
        QVERIFY(r.done);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM hasab_sanad_radif WHERE center = '011'")), 1);
        QCOMPARE(conn->scalar(QStringLiteral("SELECT attach FROM carbar_control")).toString(),
                 u(" تغيير كد مركز از 011 به 011"));
    }

    void code_change_refusals_data()
    {
        QTest::addColumn<QString>("old_code");
        QTest::addColumn<QString>("new_code");
        QTest::addColumn<QString>("message");
        // Each case reaches a different stage: no old code, a new code that is blank or only
        // zeros, and one that is well formed but not in the register, 33, read as 033.
        QTest::newRow("no centre") << "" << "022" << u(" مركز مشخص نشده است ");
        QTest::newRow("no new code") << "011" << " " << centre().change_code_missing;
        QTest::newRow("zeros") << "011" << "0" << centre().change_code_missing;
        QTest::newRow("unknown") << "011" << "33" << centre().change_new_code_unknown;
    }

    void code_change_refusals()
    {
        QFETCH(QString, old_code);
        QFETCH(QString, new_code);
        QFETCH(QString, message);
        add(centre(), QStringLiteral("011"), u("قديم"));
        const tool_result r = change_code(*conn, centre(), 1, old_code, new_code, actor);
        QVERIFY(!r.done);
        QCOMPARE(r.message, message);
        // A refused change is not logged, unlike a change of a code onto itself.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM carbar_control")), 0);
    }

    void name_change()
    {
        add(project(), QStringLiteral("011"), u("الف"));
        add(project(), QStringLiteral("022"), u("ب"));
        // The first name belongs to the other project and differs by a trailing blank only; the
        // second is the project's own present name. Both are refused as taken.
        for (const char* taken : {"ب ", "الف"}) {
            const tool_result r = change_name(*conn, project(), 1, QStringLiteral("011"), u(taken), actor);
            QVERIFY(!r.done);
            QCOMPARE(r.message, project().change_name_taken);
        }
        // The blanks around the new name are cut before it is stored, and the log text shows the
        // cut form as well.
        QVERIFY(change_name(*conn, project(), 1, QStringLiteral("011"), u(" ج "), actor).done);
        QCOMPARE(reg(project()).load(QStringLiteral("011"))->row.text(project().name_column), u("ج"));
        QCOMPARE(conn->scalar(QStringLiteral("SELECT attach FROM carbar_control")).toString(),
                 u(" تغيير نام پروژه از الف به ج"));
    }

    // Three-digit codes of the company get "00" in front in the register
    // and wherever a centre code lives, the request header included; other
    // companies, five-digit codes and project columns stay.
    void widening()
    {
        // Company 1 has one code to widen and one that already has five digits, and company 2
        // holds the same 012. A rewrite without the company or length condition would change a row
        // that must stay.
        add(centre(), QStringLiteral("012"), u("الف"));
        add(centre(), QStringLiteral("12345"), u("ب"));
        add(centre(), QStringLiteral("012"), u("ج"), 2);
        test::put_row(*conn, QStringLiteral("sale_book"),
                      {{QStringLiteral("center"), QStringLiteral("012")}, {QStringLiteral("company"), 1}});
        test::put_row(*conn, QStringLiteral("sale_request"),
                      {{QStringLiteral("center_sale"), QStringLiteral("012")}, {QStringLiteral("company"), 1}});
        // Centre and project hold the same text in one row, so the check below can tell a rewrite
        // of the centre column from one that touches both.
        test::put_row(*conn, QStringLiteral("person_person"),
                      {{QStringLiteral("center"), QStringLiteral("012")}, {QStringLiteral("projeh"), QStringLiteral("012")},
                       {QStringLiteral("company"), 1}});
        test::put_row(*conn, QStringLiteral("hasab_sanad_radif"),
                      {{QStringLiteral("center"), QStringLiteral("012")}, {QStringLiteral("company"), 2}});
        widen_codes(*conn, centre(), 1);
        // Both codes are counted in one query: 012 became 00012, and 12345 got no further zeros.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM center WHERE company = 1 AND center_code IN ('00012', '12345')")), 2);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM sale_book WHERE center = '00012'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM sale_request WHERE center_sale = '00012'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM person_person WHERE center = '00012' AND projeh = '012'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM center WHERE company = 2 AND center_code = '012'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM hasab_sanad_radif WHERE center = '012'")), 1);
        // Every code of the company now has five digits, so the width used for padding new codes
        // is five from here on.
        QCOMPARE(code_width(*conn, centre(), 1), 5);
        // Widening must also stamp the table as changed.
        QVERIFY(!table_change_time(*conn, QStringLiteral("center"), 1).isEmpty());
    }
};

KAVON_DB_TEST_MAIN(tst_centres)
#include "tst_centres.moc"
