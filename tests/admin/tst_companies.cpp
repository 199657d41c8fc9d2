/*
 * Exercises the company register and the collections of companies against a database built for
 * each test, and reads the tables directly to check what a save or delete really left there. Both
 * take a record together with the copy it was loaded as, or a null copy for a new company, and
 * answer with a save_outcome that tells done, refused, confirm, changed and vanished apart. A
 * fixed acting user is written into the log rows, which several tests count to show that refused
 * work leaves no trace. Codes are given as the highest one plus one, so the tests rely on the
 * order in which they create their rows.
 */
#include <QThread>
#include <QtTest>

#include "admin/company_collections.h"
#include "admin/company_register.h"
#include "database/connection.h"
#include "tests/support/company_database.h"
#include "tests/support/second_station.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::companies;
using store::save_outcome;

namespace {

// The acting user's company is 3 while the first company created gets code 1, so a log row stamped
// with the wrong company shows up at once.
const log_actor admin{7, QStringLiteral("مدير"), 3};

// The blanks around description1 are deliberate: a stored value without them proves that the save
// trims. The code is left unset, because the register assigns it.
company_record named(const QString& name)
{
    company_record c;
    c.name = name;
    c.description1 = QStringLiteral("  سرفصل يك ");
    c.address = QStringLiteral("تهران");
    return c;
}

using test::count;

// Sums one company's rows over the settings tables. The table name is put in as text since SQL
// cannot bind one as a parameter; the company is bound. A total can hide a missing row behind a
// doubled one, so where that matters the tables are also counted singly.
int settings_rows(connection& conn, short company)
{
    int n = 0;
    for (const QString& table : company_register::settings_tables())
        n += count(conn, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE company = ?").arg(table), {company});
    return n;
}

// Each member's place in the list is its grid line, which is stored as radif. The code becomes
// text as the grid holds it, so 0 turns into "0", and the tests use that with an empty name as a
// blank line.
company_collection collection(const QString& name, std::initializer_list<std::pair<short, QString>> members)
{
    company_collection c;
    c.name = name;
    for (const auto& [company, member_name] : members)
        c.lines.push_back({QString::number(company), member_name});
    return c;
}

} // namespace

class tst_companies : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

private slots:
    // Qt Test calls this before each test function and again before each data row, so codes start
    // from 1 every time and no row carries over.
    void init()
    {
        conn_ = test::company_database(test::company_register_tables());
    }
    // Drops the connection before the next init builds another database.
    void cleanup() { conn_.reset(); }

    // A first save must write the company, one row in each settings table, a printer row and a log
    // row; the test reads all four back.
    void first_company_gets_code_one_with_its_rows()
    {
        company_register reg(*conn_);
        // The null second argument marks a new company; an update passes the record as it was
        // loaded.
        const save_outcome r = reg.save(named(QStringLiteral(" شركت نمونه ")), nullptr, admin);
        QCOMPARE(r.what, save_outcome::kind::done);
        QCOMPARE(short(r.key.toInt()), short(1));

        const auto stored = reg.load(1);
        QVERIFY(stored);
        QCOMPARE(stored->name, QStringLiteral("شركت نمونه"));            // trimmed
        QCOMPARE(stored->description1, QStringLiteral("سرفصل يك"));
        // Twelve rows in total here, and one in each table below, together mean twelve settings
        // tables with a single row each.
        QCOMPARE(settings_rows(*conn_, 1), 12);
        for (const QString& table : company_register::settings_tables())
            QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 1);
        const auto printer = conn_->rows(QStringLiteral(
            "SELECT printer_no_form, printer_no_paper, printer_topmargin, printer_height, printer_width, "
            "Report_name, carbar_name, print_date_time FROM Printer_driver WHERE company = 1"));
        QCOMPARE(int(printer.size()), 1);
        QCOMPARE(printer[0][0].toInt(), 1);
        QCOMPARE(printer[0][1].toInt(), 9);
        QCOMPARE(printer[0][2].toInt(), 150);
        QCOMPARE(printer[0][3].toInt(), 1000);
        QCOMPARE(printer[0][5].toString(), QStringLiteral("main"));
        // A NULL and an empty text both read as an empty string here, so either one passes.
        QCOMPARE(printer[0][6].toString(), QString());
        QCOMPARE(printer[0][7].toInt(), 0);

        // The log row names the acting user and the acting user's company.
        const auto log = conn_->rows(QStringLiteral("SELECT serial, name, amal, attach, company, datetime FROM carbar_control"));
        QCOMPARE(int(log.size()), 1);
        QCOMPARE(log[0][0].toInt(), 7);
        QCOMPARE(log[0][2].toString(), QStringLiteral("درج"));
        QCOMPARE(log[0][3].toString(), QStringLiteral(" تعريف شركت يا موسسه به شماره 1"));
        QCOMPARE(log[0][4].toInt(), 3);
        // The stamp has two blanks between date and time and one after the seconds, as in
        // "1403/01/01  08:05:09 ".
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}  \\d{2}:\\d{2}:\\d{2} $"))
                    .match(log[0][5].toString()).hasMatch());
    }

    // Delete removes what creation inserted; a reused code starts from one
    // fresh row per settings table, also when an older row was left behind.
    void delete_then_create_leaves_one_settings_row_each()
    {
        // Company 1 stays throughout, to show that deleting company 2 touches only the rows of its
        // own code.
        company_register reg(*conn_);
        QCOMPARE(short(reg.save(named(QStringLiteral("الف")), nullptr, admin).key.toInt()), short(1));
        QCOMPARE(short(reg.save(named(QStringLiteral("ب")), nullptr, admin).key.toInt()), short(2));
        // Marks the old settings row: if 500 were still there after the code is reused, the row
        // would have been kept rather than made afresh.
        conn_->exec(QStringLiteral("UPDATE Kavon_setup SET first_in = 500 WHERE company = 2"));

        const auto loaded = *reg.load(2);
        QCOMPARE(reg.remove(loaded, admin).what, save_outcome::kind::done);
        // The freed code must be gone from the company table, the settings tables and
        // Printer_driver alike, or the next holder of code 2 would inherit old rows.
        QVERIFY(!reg.load(2));
        QCOMPARE(settings_rows(*conn_, 2), 0);
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM Printer_driver WHERE company = 2")), 0);
        QCOMPARE(settings_rows(*conn_, 1), 12);

        // A row an older program left behind for the freed code.
        conn_->exec(QStringLiteral("INSERT INTO person_setup (company) VALUES (2)"));
        // With company 1 the highest left, the next code is 1 + 1 = 2 again. The total below must
        // still be 12 and not 13, so the left-over person_setup row was not added to.
        QCOMPARE(short(reg.save(named(QStringLiteral("ج")), nullptr, admin).key.toInt()), short(2));
        QCOMPARE(settings_rows(*conn_, 2), 12);
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM Printer_driver WHERE company = 2")), 1);
        // This reads the value of first_in and not a number of rows: 1 is the fresh value, 500 the
        // deleted company's.
        QCOMPARE(count(*conn_, QStringLiteral("SELECT first_in FROM Kavon_setup WHERE company = 2")), 1);
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM carbar_control WHERE amal = 'حذف'")), 1);
    }

    // The highest code is 255, so the next would be 256. The refusal has to come before the first
    // insert, as the counts of all the tables concerned show.
    void code_past_255_is_refused_and_nothing_is_written()
    {
        company_register reg(*conn_);
        conn_->exec(QStringLiteral("INSERT INTO company (serial, name) VALUES (255, 'آخر')"));
        const save_outcome r = reg.save(named(QStringLiteral("بيشتر")), nullptr, admin);
        QCOMPARE(r.message, company_texts::codes_used_up);
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM company")), 1);
        // 256 cut down to eight bits is 0, so rows under company 0 would betray a code that had
        // wrapped round.
        QCOMPARE(settings_rows(*conn_, 0), 0);
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM carbar_control")), 0);
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM Printer_driver")), 0);
    }

    void duplicate_and_missing_names_are_refused()
    {
        company_register reg(*conn_);
        reg.save(named(QStringLiteral("آلفا")), nullptr, admin);
        // The name is compared after trimming, so blanks around it do not make it a different
        // name.
        QCOMPARE(reg.save(named(QStringLiteral("  آلفا ")), nullptr, admin).message, company_texts::name_taken());
        QCOMPARE(reg.save(named(QStringLiteral("   ")), nullptr, admin).message, company_texts::name_missing);
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM company")), 1);
        // Code 2 is the one a second company would have got; no settings rows under it means that
        // the refused saves had not begun to write.
        QCOMPARE(settings_rows(*conn_, 2), 0);
    }

    // Two stations create companies at the same moment: the second waits for
    // the first's numbering lock and gets the following code.
    void two_connections_get_consecutive_codes()
    {
        company_register reg(*conn_);
        reg.save(named(QStringLiteral("پايه")), nullptr, admin);
        const connection_params params = conn_->params();

        // The outer transaction keeps the first station's save uncommitted, and with it the
        // numbering lock, while the second station starts its own save.
        transaction tx(*conn_);
        QCOMPARE(short(reg.save(named(QStringLiteral("اول")), nullptr, admin).key.toInt()), short(2));
        // Stays -1 if the other thread never gets a code. The thread writes this and failure by
        // reference, so both are read only after it has ended.
        short second = -1;
        QString failure;
        // The second station works on a connection of its own, opened from the copied parameters;
        // conn_ stays with this thread.
        QThread* other = test::start_second_station(params, failure, [&](connection& conn2) {
            company_register reg2(conn2);
            second = short(reg2.save(named(QStringLiteral("دوم")), nullptr, admin).key.toInt());
        });
        // The commit has to come before the wait: the other save is held up by this transaction,
        // and waiting first would only run into the time limit.
        tx.commit();
        QVERIFY(other->wait(60000));
        delete other;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Codes 1 and 2 were taken before it, so the waiting save must see the committed 2 and
        // continue with 3; reading too early would have given 2 twice.
        QCOMPARE(second, short(3));
        QCOMPARE(settings_rows(*conn_, 3), 12);
    }

    // Each row lists the tables that hold a row for company 1 and the one message expected. Where
    // two tables are listed, the one that should be reported is inserted last, so the result
    // depends on the order of the checks and not on the order of the rows.
    void use_check_data()
    {
        QTest::addColumn<QStringList>("used_in");
        QTest::addColumn<QString>("message");
        QTest::newRow("users first") << QStringList{QStringLiteral("sale_carbar_control"), QStringLiteral("carbar")}
                                     << QStringLiteral(" كاربري با اين كد شركت تعريف شده ميباشد ");
        QTest::newRow("personnel before production")
            << QStringList{QStringLiteral("tolid_carbar_control"), QStringLiteral("person_carbar_control")}
            << QStringLiteral(" كد شركت در سيستم پرسنلي داراي گردش ميباشد ");
        QTest::newRow("persons before stock")
            << QStringList{QStringLiteral("stock_carbar_control"), QStringLiteral("file_person")}
            << QStringLiteral(" كد شركت در تعريف اشخاص حقيقي و حقوقي داراي گردش ميباشد ");
        QTest::newRow("secretariat log") << QStringList{QStringLiteral("kavon_carbar_control")}
                                         << QStringLiteral(" كد شركت در کاونخانه و پيگيري مكاتبات داراي گردش ميباشد ");
        // The message ends with the collection's code, 4, which is the serial that use_check
        // inserts.
        QTest::newRow("collection membership last")
            << QStringList{QStringLiteral("company_collection")}
            << QStringLiteral(" كد شركت در مجموع شركتها داراي گردش ميباشد ... كد مجموعه 4");
        // An empty message means not in use: a row in this log alone must not block a delete.
        QTest::newRow("contract log is no use") << QStringList{QStringLiteral("gharar_carbar_control")} << QString();
    }

    void use_check()
    {
        QFETCH(QStringList, used_in);
        QFETCH(QString, message);
        company_register reg(*conn_);
        reg.save(named(QStringLiteral("مورد")), nullptr, admin);
        // The tables named here need different columns; the logs share one layout and so one
        // statement.
        for (const QString& table : used_in) {
            if (table == QLatin1String("carbar"))
                conn_->exec(QStringLiteral("INSERT INTO carbar (serial, active, company, name, pass_word, radif, supervisor, "
                                           "name_ability, menu_ability, layout_report, layout_print, backup_place, "
                                           "export_place, computer_name, attach) VALUES (1, 0, 1, 'u', 'h', 0, 0, 'c', 'k', '', '', '', '', '', '')"));
            else if (table == QLatin1String("file_person"))
                conn_->exec(QStringLiteral("INSERT INTO file_person (serial, company) VALUES ('00001', 1)"));
            else if (table == QLatin1String("company_collection"))
                conn_->exec(QStringLiteral("INSERT INTO company_collection (serial, name, company) VALUES (4, 'گروه', 1)"));
            else
                conn_->exec(QStringLiteral("INSERT INTO %1 (datetime, name, company, attach, amal, serial) "
                                           "VALUES ('1403/01/01', 'u', 1, '', 'درج', 1)").arg(table));
        }
        // The flag and the message must agree: a message is given exactly when the company is in
        // use.
        const company_use use = reg.use_of(1);
        QCOMPARE(use.used, !message.isEmpty());
        QCOMPARE(use.message, message);

        // A used company cannot be deleted, and nothing of it goes.
        const save_outcome r = reg.remove(*reg.load(1), admin);
        if (message.isEmpty()) {
            QCOMPARE(r.what, save_outcome::kind::done);
        } else {
            QCOMPARE(r.what, save_outcome::kind::refused);
            // The delete refuses with the same text that use_of gives, so the user reads one
            // reason in both places.
            QCOMPARE(r.message, message);
            QVERIFY(reg.load(1));
            QCOMPARE(settings_rows(*conn_, 1), 12);
        }
    }

    // A save changes the shown columns in place: the columns other screens
    // own keep their values.
    void update_keeps_other_columns_and_can_keep_the_name()
    {
        company_register reg(*conn_);
        reg.save(named(QStringLiteral("قديم")), nullptr, admin);
        // These two columns are not set through the record in this test, so a save that rewrote
        // the whole row would lose them.
        conn_->exec(QStringLiteral("UPDATE company SET moein = '1101', taf = '22' WHERE serial = 1"));
        const company_record loaded = *reg.load(1);

        // The edited copy carries the new values; the untouched loaded one tells the save what the
        // station had seen.
        company_record edited = loaded;
        edited.name = QStringLiteral("جديد");
        edited.tel = QStringLiteral(" 021-555 ");
        QCOMPARE(reg.save(edited, &loaded, admin).what, save_outcome::kind::done);
        auto row = conn_->rows(QStringLiteral("SELECT name, tel, moein, taf FROM company WHERE serial = 1"));
        QCOMPARE(row[0][0].toString(), QStringLiteral("جديد"));
        QCOMPARE(row[0][1].toString(), QStringLiteral("021-555"));
        QCOMPARE(row[0][2].toString(), QStringLiteral("1101"));
        QCOMPARE(row[0][3].toString(), QStringLiteral("22"));

        // Once used, the company keeps its name after the question.
        conn_->exec(QStringLiteral("INSERT INTO kavon_carbar_control (datetime, name, company, attach, amal, serial) "
                                   "VALUES ('1403/01/01', 'u', 1, '', 'درج', 1)"));
        // Loaded again because the save above changed the row; with the earlier copy the save
        // would be taken for a stale one.
        const company_record again = *reg.load(1);
        company_record renamed = again;
        renamed.name = QStringLiteral("ديگر");
        renamed.fax = QStringLiteral("88");
        // Renaming a company in use is not refused outright: the first try only asks, and the
        // second brings the answer. That answer stores the other edits, here fax, but leaves the
        // old name.
        QCOMPARE(reg.save(renamed, &again, admin).what, save_outcome::kind::confirm);
        QCOMPARE(reg.save(renamed, &again, admin, {store::register_store::in_use_answer}).what, save_outcome::kind::done);
        row = conn_->rows(QStringLiteral("SELECT name, fax FROM company WHERE serial = 1"));
        QCOMPARE(row[0][0].toString(), QStringLiteral("جديد"));
        QCOMPARE(row[0][1].toString(), QStringLiteral("88"));
        // Two updates are logged, the first edit and the answered save; the try that ended in the
        // question wrote no log row.
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM carbar_control WHERE amal = 'بروزآوري'")), 2);
    }

    // A station saves a company that another station deleted, or whose code
    // now holds another company, or that another station changed.
    void stale_saves_are_recognised()
    {
        // Both records are loaded before the changes made elsewhere, so they stand for what a
        // station still has on its screen.
        company_register reg(*conn_);
        reg.save(named(QStringLiteral("يك")), nullptr, admin);
        reg.save(named(QStringLiteral("دو")), nullptr, admin);
        const company_record shown = *reg.load(2);
        const company_record first = *reg.load(1);

        // Another station changes company 1.
        conn_->exec(QStringLiteral("UPDATE company SET tel = '999' WHERE serial = 1"));
        // Even an unedited record is turned away: what counts is that the stored tel no longer
        // matches the loaded copy. The delete below follows the same rule.
        QCOMPARE(reg.save(first, &first, admin).what, save_outcome::kind::changed);
        QCOMPARE(reg.remove(first, admin).what, save_outcome::kind::changed);
        QVERIFY(reg.load(1));

        // Another station deletes company 2 and creates a new company 2.
        reg.remove(shown, admin);
        QCOMPARE(reg.save(shown, &shown, admin).what, save_outcome::kind::vanished);
        // The new company gets the freed code 2 under another name. The old copy must then count
        // as vanished and not as changed, or a save or delete would hit the wrong company.
        reg.save(named(QStringLiteral("سه")), nullptr, admin);
        QCOMPARE(reg.save(shown, &shown, admin).what, save_outcome::kind::vanished);
        QCOMPARE(reg.remove(shown, admin).what, save_outcome::kind::vanished);
        QCOMPARE(reg.load(2)->name, QStringLiteral("سه"));
    }

    // Collection codes have no gaps: deleting number 2 of four moves 3 to 2 and 4 to 3, each
    // keeping its name.
    void collection_codes_and_renumbering_on_delete()
    {
        company_register reg(*conn_);
        reg.save(named(QStringLiteral("الف")), nullptr, admin);
        reg.save(named(QStringLiteral("ب")), nullptr, admin);
        company_collections col(*conn_);
        for (int i = 1; i <= 4; ++i) {
            const save_outcome r = col.create(
                collection(QStringLiteral("مجموعه %1").arg(i), {{1, QStringLiteral("الف")}}), admin);
            QCOMPARE(r.what, save_outcome::kind::done);
            QCOMPARE(r.key.toInt(), i);
        }
        // Loaded before the delete on purpose: it becomes the outdated view that is tried further
        // down.
        const company_collection third = *col.load(3);
        const company_collection second = *col.load(2);
        QCOMPARE(col.remove(second, admin).what, save_outcome::kind::done);

        // A collection has one row for each member, so DISTINCT brings it down to one line per
        // collection.
        const auto entries =
            conn_->rows(QStringLiteral("SELECT DISTINCT serial, name FROM company_collection ORDER BY serial"));
        QCOMPARE(int(entries.size()), 3);
        QCOMPARE(entries[0][0].toInt(), 1);
        QCOMPARE(entries[1][0].toInt(), 2);
        QCOMPARE(entries[1][1].toString().trimmed(), QStringLiteral("مجموعه 3"));
        QCOMPARE(entries[2][0].toInt(), 3);
        QCOMPARE(entries[2][1].toString().trimmed(), QStringLiteral("مجموعه 4"));
        // The log names the code the collection had when it was deleted, although another
        // collection holds number 2 by now.
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM carbar_control WHERE amal = 'حذف' AND attach = ?"),
                       {QStringLiteral(" تعريف مجموع شركت به شماره 2")}),
                 1);

        // A station still showing the old collection 3 must not overwrite
        // what code 3 holds now.
        company_collection edited = third;
        edited.attach = QStringLiteral("يادداشت");
        QCOMPARE(col.update(edited, third, admin).what, save_outcome::kind::vanished);
        QCOMPARE(col.remove(third, admin).what, save_outcome::kind::vanished);
        QCOMPARE(col.load(3)->name, QStringLiteral("مجموعه 4"));
        // After the delete a new collection continues after the last code.
        QCOMPARE(col.create(collection(QStringLiteral("پنجم"), {{2, QStringLiteral("ب")}}), admin).key.toInt(), 4);
    }

    // Of the four lines only the first and the last name an existing company; the blank one and
    // the unknown code 9 are left out without failing the save.
    void collection_members_keep_grid_order_and_skip_empty_lines()
    {
        company_register reg(*conn_);
        for (const char* n : {"الف", "ب", "ج"})
            reg.save(named(QString::fromUtf8(n)), nullptr, admin);
        company_collections col(*conn_);
        const save_outcome r = col.create(
            collection(QStringLiteral("گروه"), {{3, QStringLiteral("ج")},
                                                 {0, QString()},
                                                 {9, QStringLiteral("ناموجود")},
                                                 {1, QStringLiteral("الف")}}),
            admin);
        QCOMPARE(r.what, save_outcome::kind::done);
        const auto radif = conn_->rows(QStringLiteral("SELECT company, radif FROM company_collection ORDER BY radif"));
        QCOMPARE(int(radif.size()), 2);
        // The stored radif is the line's place in the grid, counted from 0, and skipped lines
        // leave their gap: company 3 has 0 and company 1 has 3.
        QCOMPARE(radif[0][0].toInt(), 3);
        QCOMPARE(radif[0][1].toInt(), 0);
        QCOMPARE(radif[1][0].toInt(), 1);
        QCOMPARE(radif[1][1].toInt(), 3);

        // A member whose company is gone loads with an empty name.
        conn_->exec(QStringLiteral("DELETE FROM company WHERE serial = 3"));
        // Loading keeps the line whose company is gone, so the user still sees its code; only the
        // name has nowhere to come from.
        const company_collection loaded = *col.load(1);
        QCOMPARE(int(loaded.lines.size()), 2);
        QCOMPARE(loaded.lines[0].code, QStringLiteral("3"));
        QCOMPARE(loaded.lines[0].name, QString());
        QCOMPARE(loaded.lines[1].name, QStringLiteral("الف"));
        // ... and the next save drops it.
        QCOMPARE(col.update(loaded, loaded, admin).what, save_outcome::kind::done);
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM company_collection")), 1);
    }

    // The collections belong to no company: whichever company reads them
    // sees them all, and a delete renumbers every row of the later ones,
    // whatever their member companies.
    void collections_are_numbered_over_the_whole_table()
    {
        company_register reg(*conn_);
        for (const char* n : {"الف", "ب", "ج"})
            reg.save(named(QString::fromUtf8(n)), nullptr, admin);
        company_collections col(*conn_);
        col.create(collection(QStringLiteral("يك"), {{1, QStringLiteral("الف")}, {2, QStringLiteral("ب")}}), admin);
        col.create(collection(QStringLiteral("دو"), {{3, QStringLiteral("ج")}}), admin);
        col.create(collection(QStringLiteral("سه"), {{2, QStringLiteral("ب")}, {3, QStringLiteral("ج")}}), admin);
        // Read as company 2, which is no member of the second collection, the list must still hold
        // all three, and the first must show both its members.
        const store::member_collections seen_from_two(*conn_, company_collection_decl(), 2);
        QCOMPARE(int(seen_from_two.list().size()), 3);
        QCOMPARE(seen_from_two.load(1)->lines.size(), size_t(2));

        QCOMPARE(col.remove(*col.load(1), admin).what, save_outcome::kind::done);
        const auto rows = conn_->rows(QStringLiteral("SELECT serial, company, name FROM company_collection "
                                                     "ORDER BY serial, radif"));
        QCOMPARE(int(rows.size()), 3);
        // Pairs of collection code and member. The old collection 2 with member 3 is now 1, and
        // both rows of the old collection 3 moved to 2; moving only one of them would split it.
        const QList<QPair<int, int>> expected{{1, 3}, {2, 2}, {2, 3}};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(rows[i][0].toInt(), expected[i].first);
            QCOMPARE(rows[i][1].toInt(), expected[i].second);
        }
        QCOMPARE(rows[0][2].toString().trimmed(), QStringLiteral("دو"));
        QCOMPARE(col.create(collection(QStringLiteral("چهار"), {{1, QStringLiteral("الف")}}), admin).key.toInt(), 3);
    }

    // The member column is the company code, a number: a typed code is
    // stored as the number it reads; one that is no company's code is not
    // stored, and a collection left without a stored line is refused
    // rather than reported saved with nothing in it.
    void member_codes_are_company_numbers_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("stored");   // 0: refused
        QTest::newRow("plain") << QStringLiteral("2") << 2;
        QTest::newRow("blanks around") << QStringLiteral(" 2 ") << 2;
        QTest::newRow("leading zero") << QStringLiteral("02") << 2;
        QTest::newRow("not a number") << QStringLiteral("2x") << 0;
        QTest::newRow("no such company") << QStringLiteral("9") << 0;
    }

    // Company 2 is the only code the accepted rows lead to, so each spelling must end as the same
    // stored number.
    void member_codes_are_company_numbers()
    {
        QFETCH(QString, code);
        QFETCH(int, stored);
        company_register reg(*conn_);
        for (const char* n : {"الف", "ب"})
            reg.save(named(QString::fromUtf8(n)), nullptr, admin);
        company_collections col(*conn_);
        company_collection c;
        c.name = QStringLiteral("گروه");
        c.lines = {{code, QStringLiteral("نام")}};
        // Creating the two companies has already written log rows, so a refusal is measured
        // against this count and not against zero.
        const int logged = count(*conn_, QStringLiteral("SELECT COUNT(*) FROM carbar_control"));
        const save_outcome out = col.create(c, admin);
        if (stored == 0) {
            QCOMPARE(out.message, company_collection_decl().no_lines);
            QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM company_collection")), 0);
            QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM carbar_control")), logged);
            return;
        }
        QCOMPARE(out.what, save_outcome::kind::done);
        // Reads the stored company code itself, not a number of rows.
        QCOMPARE(count(*conn_, QStringLiteral("SELECT company FROM company_collection WHERE serial = 1")), stored);
        const company_collection loaded = *col.load(1);
        QCOMPARE(loaded.lines.size(), size_t(1));
        // The code comes back in its plain form, so "02" and " 2 " both load as "2".
        QCOMPARE(loaded.lines[0].code, QString::number(stored));
        // The name shown is that of company 2 and not the one typed in the line, so a wrong typed
        // name does no lasting harm.
        QCOMPARE(loaded.lines[0].name, QStringLiteral("ب"));
    }

    void collection_names_and_members_are_required()
    {
        company_register reg(*conn_);
        reg.save(named(QStringLiteral("الف")), nullptr, admin);
        company_collections col(*conn_);
        QCOMPARE(col.create(collection(QStringLiteral("گروه"), {{1, QStringLiteral("الف")}}), admin).key.toInt(), 1);
        // As with companies, blanks around the name do not get past the check for a name already
        // taken.
        QCOMPARE(col.create(collection(QStringLiteral(" گروه "), {{1, QStringLiteral("الف")}}), admin).message,
                 store::collection_name_taken());
        QCOMPARE(col.create(collection(QStringLiteral(" "), {{1, QStringLiteral("الف")}}), admin).message,
                 store::collection_name_missing());
        // A line with code 0 is blank and does not count as a member, so this collection has none
        // and is refused.
        QCOMPARE(col.create(collection(QStringLiteral("خالي"), {{0, QString()}}), admin).message,
                 QStringLiteral(" شركت وارد نشده است .... ثبت امكان پذير نيست "));
        // A renamed collection can be saved again at once.
        company_collection loaded = *col.load(1);
        company_collection renamed = loaded;
        renamed.name = QStringLiteral("گروه نو");
        QCOMPARE(col.update(renamed, loaded, admin).what, save_outcome::kind::done);
        // The reload is needed, since the old copy still bears the former name. The save after it
        // must not take the collection's own name for a duplicate.
        loaded = *col.load(1);
        QCOMPARE(col.update(loaded, loaded, admin).what, save_outcome::kind::done);
        // One row after two updates shows that an update replaces the member rows instead of
        // adding to them.
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM company_collection")), 1);
    }
};

KAVON_DB_TEST_MAIN(tst_companies)
#include "tst_companies.moc"
