/*
 * Checks the change times kept per table and company in tables_status, and the pick lists that use
 * them to decide when to read again. A save records its change with update_tables_status; stamps,
 * lists, pages and views compare the recorded time with the one they last saw and reload only when
 * it has moved. Rows written without that call therefore stay unseen, and many tests rely on this.
 * All tests share one connection and one set of tables, and only tables_status is emptied before
 * each, so a test clears the other tables it counts on.
 */
#include <QApplication>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <tuple>

#include "database/connection.h"
#include "database/dialect.h"
#include "services/data/pick_lists.h"
#include "services/data/text_helpers.h"
#include "tests/support/test_database.h"

using namespace kavon;

class tst_data_pick_lists : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn;

    // The table name is put into the statement's text because a name cannot be a bound value. The
    // rows of every company go.
    void clear(const char* table) { conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))); }

    // Adds the row without recording a change, so a list already read does not show it until the
    // test calls update_tables_status.
    void add_center(int company, const QString& code, const QString& name, int active)
    {
        conn->exec(QStringLiteral("INSERT INTO center (center_code, center_name, company, active) VALUES (?, ?, ?, ?)"),
                   {code, name, company, active});
    }

    // Every person gets no_person 1 and char_name 'A'; a test that needs another class updates the
    // row afterwards. The values are bound in the order of the columns, with company last.
    void add_person(int company, const QString& serial, const QString& family, const QString& name,
                    const QString& laghab, int active)
    {
        conn->exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, active, no_person, company, "
                                  "char_name) VALUES (?, ?, ?, ?, ?, 1, ?, 'A')"),
                   {serial, family, name, laghab, active, company});
    }

    // The values keep the order of the rows, so comparing them checks the sorting of a list along
    // with its content.
    static QStringList column_values(const lookup_rows& rows, const QString& column)
    {
        QStringList out;
        for (size_t i = 0; i < rows.rows.size(); ++i)
            out << rows.value(i, column).toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        conn = test::fresh_database();
        test::create_tables(*conn, {"tables_status", "hasab_hasab", "file_person", "file_setup", "center",
                                    "center_setup", "projeh", "projeh_setup", "stock_stock", "stock_part", "list_desc"});
    }

    // Runs before every test and every data row, so each one starts with no recorded change. The
    // stamped times of one test cannot make another's list look changed.
    void init() { clear("tables_status"); }

    void unchanged_table_has_no_time()
    {
        // A table with no row in tables_status gives an empty time, not an error.
        QCOMPARE(table_change_time(*conn, QStringLiteral("center"), 1), QString());
    }

    void every_update_moves_the_time()
    {
        // Several changes within one second of the server's clock.
        QStringList times;
        // The four updates normally take far less than a second, so the clock alone would give
        // equal times. Each update has to go past the stored time for a reader to notice it.
        for (int i = 0; i < 4; ++i) {
            update_tables_status(*conn, QStringLiteral("file_person"), 1);
            times << table_change_time(*conn, QStringLiteral("file_person"), 1);
        }
        // The times are compared as text, which works because year, month, day and time stand in
        // falling order with fixed widths.
        for (int i = 1; i < times.size(); ++i)
            QVERIFY2(times.at(i) > times.at(i - 1), qPrintable(times.join(QStringLiteral(" | "))));
        // Repeated updates change the one row of the table and company; they do not add rows.
        QCOMPARE(conn->scalar(QStringLiteral("SELECT count(*) FROM tables_status WHERE table_name = 'file_person'")).toInt(), 1);
    }

    void update_after_the_clock_went_back_still_moves_it()
    {
        // The stored time is far ahead of the server's clock. The update must not fall back to the
        // clock, which would look older to readers, so it adds one second to the stored time:
        // 00:00:00 becomes 00:00:01.
        conn->exec(QStringLiteral("INSERT INTO tables_status (table_name, company, date_time) VALUES ('stock', 2, ?)"),
                   {QStringLiteral("2099-01-01 00:00:00")});
        update_tables_status(*conn, QStringLiteral("stock"), 2);
        QCOMPARE(table_change_time(*conn, QStringLiteral("stock"), 2), QStringLiteral("2099-01-01 00:00:01"));
    }

    void companies_keep_their_own_times()
    {
        update_tables_status(*conn, QStringLiteral("center"), 1);
        const QString first = table_change_time(*conn, QStringLiteral("center"), 1);
        // Company 1 has its stamp by now, yet company 2 still reads an empty time for the same
        // table.
        QCOMPARE(table_change_time(*conn, QStringLiteral("center"), 2), QString());
        update_tables_status(*conn, QStringLiteral("center"), 2);
        QCOMPARE(table_change_time(*conn, QStringLiteral("center"), 1), first);
        QVERIFY(!table_change_time(*conn, QStringLiteral("center"), 2).isEmpty());
    }

    void unknown_name_is_refused()
    {
        // The name differs from "center" by its spelling alone. Refusing it with an error keeps a
        // mistyped name from recording a change that no list would ever look for; the count shows
        // that no row was left behind.
        QVERIFY_THROWS_EXCEPTION(db_error, update_tables_status(*conn, QStringLiteral("centre"), 1));
        QCOMPARE(conn->scalar(QStringLiteral("SELECT count(*) FROM tables_status")).toInt(), 0);
    }

    void stamp_belongs_to_the_callers_transaction()
    {
        {
            // The transaction ends with the block and was never committed, so its destructor rolls
            // the stamp back with the rest of the save. Readers are not sent to reload for a
            // change that did not happen.
            transaction tx(*conn);
            update_tables_status(*conn, QStringLiteral("projeh"), 1);
            // the save fails: no commit
        }
        QCOMPARE(table_change_time(*conn, QStringLiteral("projeh"), 1), QString());

        transaction tx(*conn);
        update_tables_status(*conn, QStringLiteral("projeh"), 1);
        tx.commit();
        QVERIFY(!table_change_time(*conn, QStringLiteral("projeh"), 1).isEmpty());
    }

    // Within one scope a list's time is read once, with those of the lists
    // asked for before, and gives what a read of its own gives; a change by
    // another station shows in the next scope, one saved here at once.
    void a_scope_reads_each_time_once()
    {
        update_tables_status(*conn, QStringLiteral("center"), 1);
        update_tables_status(*conn, QStringLiteral("file_person"), 1);
        // These reads outside a scope give the values to compare with, and they make the three
        // lists known, so the first read inside the scope can fetch their times together.
        const QString center = table_change_time(*conn, QStringLiteral("center"), 1);
        const QString person = table_change_time(*conn, QStringLiteral("file_person"), 1);
        QCOMPARE(table_change_time(*conn, QStringLiteral("projeh"), 1), QString());
        // Writes the time straight into the table, past update_tables_status, so the program's own
        // bookkeeping learns nothing of it, just as with a change made on another station.
        const auto elsewhere = [&](const char* table) {
            conn->exec(QStringLiteral("UPDATE tables_status SET date_time = ? WHERE table_name = ? AND company = 1"),
                       {QStringLiteral("2099-01-01 00:00:00"), QLatin1String(table)});
        };
        {
            const change_time_scope scope;
            QCOMPARE(table_change_time(*conn, QStringLiteral("center"), 1), center);
            // Read with the centres' time: another station's change waits
            // for the next scope.
            elsewhere("file_person");
            QCOMPARE(table_change_time(*conn, QStringLiteral("file_person"), 1), person);
            // A list without a recorded time is answered too: the empty result is as valid inside
            // the scope as a time.
            QCOMPARE(table_change_time(*conn, QStringLiteral("projeh"), 1), QString());
            QCOMPARE(table_change_time(*conn, QStringLiteral("center"), 2), QString());
            {
                // A scope inside another goes on with the times already read. It neither reads
                // anew when it starts nor drops them when it ends, as the same answer after the
                // block shows.
                const change_time_scope inner;
                QCOMPARE(table_change_time(*conn, QStringLiteral("file_person"), 1), person);
            }
            QCOMPARE(table_change_time(*conn, QStringLiteral("file_person"), 1), person);
            // A change saved through update_tables_status has to show inside the running scope, or
            // the screen that saved would go on with its old list.
            update_tables_status(*conn, QStringLiteral("projeh"), 1);
            QVERIFY(!table_change_time(*conn, QStringLiteral("projeh"), 1).isEmpty());
        }
        // With the outer scope gone, a plain read goes to the table and finds the time written by
        // the other station.
        QCOMPARE(table_change_time(*conn, QStringLiteral("file_person"), 1), QStringLiteral("2099-01-01 00:00:00"));
        const change_time_scope next;
        QCOMPARE(table_change_time(*conn, QStringLiteral("file_person"), 1), QStringLiteral("2099-01-01 00:00:00"));
        QCOMPARE(table_change_time(*conn, QStringLiteral("center"), 1), center);
    }

    // Change times read as columns of another statement answer the next
    // scope with what reads of their own give, and that scope sends nothing
    // for them; a change by another station shows at the next such read,
    // one saved here at once; a scope long after the read reads anew.
    void times_read_with_a_record_answer_the_next_scope()
    {
        // Where statements do not travel to a server there is no journey to save, so no columns
        // are offered and the rest of the test does not apply.
        if (!conn->sql().statements_travel()) {
            // Asked as they are needed: nothing rides with the record.
            QCOMPARE(change_time_columns(*conn, 1).count(), 0);
            return;
        }
        update_tables_status(*conn, QStringLiteral("center"), 1);
        update_tables_status(*conn, QStringLiteral("file_person"), 1);
        const QString center = table_change_time(*conn, QStringLiteral("center"), 1);
        const QString person = table_change_time(*conn, QStringLiteral("file_person"), 1);
        // Does what a screen does when it reads a record: adds the time columns to its own SELECT,
        // then hands their values back. sql() also fills params, so it has to run before the
        // statement does.
        const auto read_with_a_row = [&] {
            const change_time_columns times(*conn, 1);
            QVariantList params;
            const QString items = times.sql(params);
            QVERIFY(times.count() >= 2);
            const std::vector<QVariantList> rows = conn->rows(QStringLiteral("SELECT 1, ") + items, params);
            // The first value belongs to the record itself, here the constant 1. A row of (1, t1,
            // t2) hands over (t1, t2), in the order in which sql() named the columns.
            times.take(rows.front().mid(1));
        };
        // Reads both times within a fresh scope and reports through sent how many statements that
        // took, as the difference in the connection's counter.
        const auto times_in_a_scope = [&](qint64& sent) {
            const qint64 before = conn->statement_count();
            const change_time_scope scope;
            const QStringList out{table_change_time(*conn, QStringLiteral("center"), 1),
                                  table_change_time(*conn, QStringLiteral("file_person"), 1)};
            sent = conn->statement_count() - before;
            return out;
        };
        qint64 sent = -1;
        read_with_a_row();
        QCOMPARE(times_in_a_scope(sent), QStringList({center, person}));
        // Both answers came from the values taken with the record, so nothing was sent.
        QCOMPARE(sent, qint64(0));
        // Taken once: the scope after reads for itself.
        QCOMPARE(times_in_a_scope(sent), QStringList({center, person}));
        // One statement is enough for both lists, because the scope reads the known times
        // together.
        QCOMPARE(sent, qint64(1));

        // The direct update is not noticed by itself. The record read after it brings the new time
        // along, so the scope answers with 2099 and still sends nothing.
        conn->exec(QStringLiteral("UPDATE tables_status SET date_time = ? WHERE table_name = 'file_person' AND company = 1"),
                   {QStringLiteral("2099-01-01 00:00:00")});
        read_with_a_row();
        QCOMPARE(times_in_a_scope(sent), QStringList({center, QStringLiteral("2099-01-01 00:00:00")}));
        QCOMPARE(sent, qint64(0));

        // A change saved here after the read is not hidden by it.
        read_with_a_row();
        // Saving makes the times taken just before out of date. Had they still been used, the
        // scope would have given the old time of center and the list would have missed its own
        // change.
        update_tables_status(*conn, QStringLiteral("center"), 1);
        const QStringList after_save = times_in_a_scope(sent);
        QVERIFY(after_save.at(0) != center);
        QCOMPARE(sent, qint64(1));

        // Too old to answer for the present.
        read_with_a_row();
        // The wait outlasts the time for which values read with a record are used, so the scope
        // sends its one statement although nothing has changed.
        QTest::qWait(1100);
        times_in_a_scope(sent);
        QCOMPARE(sent, qint64(1));
    }

    void seen_stamp_tells_when_to_reload()
    {
        pick_list_stamp stamp(QStringLiteral("stock_part"));
        // Taking the stamp of a table that has no recorded change leaves an empty time as seen.
        // Empty against empty is no change, so nothing asks for a reload.
        stamp.take(*conn, 1);
        QCOMPARE(stamp.seen(), QString());
        QVERIFY(!stamp.changed_since_seen(*conn, 1));
        QVERIFY(!stamp.refresh(*conn, 1));

        update_tables_status(*conn, QStringLiteral("stock_part"), 1);
        QVERIFY(stamp.changed_since_seen(*conn, 1));
        // refresh both reports the change and takes the new time, so the second call gives false.
        // changed_since_seen before it only looks and leaves the stamp as it was.
        QVERIFY(stamp.refresh(*conn, 1));
        QVERIFY(!stamp.refresh(*conn, 1));
        update_tables_status(*conn, QStringLiteral("stock_part"), 1);
        QVERIFY(stamp.refresh(*conn, 1));
        // Another company's change is not this list's.
        update_tables_status(*conn, QStringLiteral("stock_part"), 3);
        QVERIFY(!stamp.changed_since_seen(*conn, 1));
    }

    void lists_reload_only_after_a_recorded_change()
    {
        clear("center");
        clear("center_setup");
        // The rows go in with code 002 first and are expected back as 001, 002, so the list's own
        // order is checked and not the order of insertion.
        add_center(1, QStringLiteral("002"), QStringLiteral("دفتر مركزي"), 1);
        add_center(1, QStringLiteral("001"), QStringLiteral("انبار"), 0);
        add_center(2, QStringLiteral("009"), QStringLiteral("شعبه دو"), 1);

        lookup_lists lists;
        lists.load_lookup_lists(*conn, 1);
        // Without a settings row the list holds inactive centres too.
        QCOMPARE(column_values(lists.use(*conn, lookup_list::center), QStringLiteral("center_code")),
                 (QStringList{QStringLiteral("001"), QStringLiteral("002")}));

        add_center(1, QStringLiteral("003"), QStringLiteral("ب"), 1);
        // The third centre is in the table, but the recorded time has not moved, so the list keeps
        // its two rows.
        QCOMPARE(lists.use(*conn, lookup_list::center).rows.size(), size_t(2));   // nobody stamped it
        update_tables_status(*conn, QStringLiteral("center"), 1);
        QCOMPARE(lists.use(*conn, lookup_list::center).rows.size(), size_t(3));
        // After the reload the list's stamp holds the time now in the table, so the next use has
        // no reason to read again.
        QCOMPARE(lists.stamp(lookup_list::center).seen(), table_change_time(*conn, QStringLiteral("center"), 1));
    }

    void active_setting_limits_a_list()
    {
        clear("center");
        clear("center_setup");
        add_center(1, QStringLiteral("001"), QStringLiteral("الف"), 1);
        add_center(1, QStringLiteral("002"), QStringLiteral("ب"), 0);
        // The row in center_setup limits company 1 to its active centres: of 001 and 002 only 001
        // remains.
        conn->exec(QStringLiteral("INSERT INTO center_setup (company, active) VALUES (1, 1)"));
        lookup_lists lists;
        lists.load_lookup_lists(*conn, 1);
        QCOMPARE(column_values(lists.use(*conn, lookup_list::center), QStringLiteral("center_code")), QStringList{QStringLiteral("001")});
        // Its pages and its rows read alone too.
        QCOMPARE(column_values(*lists.page(*conn, lookup_list::center, QString()), QStringLiteral("center_code")),
                 QStringList{QStringLiteral("001")});
        // Centre 002 exists but is inactive. Reading it alone must refuse it too, or a typed code
        // could bring in a value the list does not offer.
        QVERIFY(lists.exact(*conn, lookup_list::center, QStringLiteral("002"))->rows.empty());

        // The filter chosen at load holds until the next load.
        conn->exec(QStringLiteral("UPDATE center_setup SET active = 0"));
        // The stamp makes the list read again, and it still gives one row: a reload reuses the
        // filter found at load. Only load_lookup_lists reads the setting again, and then both
        // centres appear.
        update_tables_status(*conn, QStringLiteral("center"), 1);
        QCOMPARE(lists.use(*conn, lookup_list::center).rows.size(), size_t(1));
        lists.load_lookup_lists(*conn, 1);
        QCOMPARE(lists.use(*conn, lookup_list::center).rows.size(), size_t(2));
    }

    void person_names_are_joined_and_ordered()
    {
        clear("file_person");
        // Blanks around the family and an empty title must not show in the joined name: " رضايي ",
        // "علي" and "" give "رضايي علي".
        add_person(1, QStringLiteral("00002"), QStringLiteral(" رضايي "), QStringLiteral("علي"), QStringLiteral(""), 1);
        add_person(1, QStringLiteral("00001"), QStringLiteral(""), QStringLiteral("احمد"), QStringLiteral("دكتر"), 1);
        // The empty part in the middle keeps the blanks on both sides of it, so the expected name
        // has two blanks between family and title.
        add_person(1, QStringLiteral("00003"), QStringLiteral("بهرامي"), QStringLiteral(""), QStringLiteral("مهندس"), 1);
        add_person(2, QStringLiteral("00009"), QStringLiteral("ديگري"), QStringLiteral(""), QStringLiteral(""), 1);
        lookup_lists lists;
        lists.load_lookup_lists(*conn, 1);
        QCOMPARE(column_values(lists.use(*conn, lookup_list::file_person), QStringLiteral("name")),
                 (QStringList{QStringLiteral("احمد دكتر"), QStringLiteral("بهرامي  مهندس"), QStringLiteral("رضايي علي")}));
        // The order follows the joined names, alef before beh before reh, which puts serial 00003
        // ahead of 00002.
        QCOMPARE(column_values(lists.use(*conn, lookup_list::file_person), QStringLiteral("serial")),
                 (QStringList{QStringLiteral("00001"), QStringLiteral("00003"), QStringLiteral("00002")}));

        // A change of company leaves nothing of the old one.
        lists.load_lookup_lists(*conn, 2);
        // Loading for company 2 replaces the persons of company 1, although no change was recorded
        // for either of them.
        QCOMPARE(column_values(lists.use(*conn, lookup_list::file_person), QStringLiteral("serial")),
                 QStringList{QStringLiteral("00009")});
        QCOMPARE(lists.company(), 2);
    }

    void detailed_accounts_carry_balance_and_party_class()
    {
        clear("hasab_hasab");
        clear("file_person");
        add_person(1, QStringLiteral("00005"), QStringLiteral("كريمي"), QStringLiteral(""), QStringLiteral(""), 1);
        conn->exec(QStringLiteral("UPDATE file_person SET char_name = 'B' WHERE serial = '00005'"));
        // Balances are debit less credit: 500 - 200 gives 300 here, and 0 - 70 gives -70 for the
        // next account. Level 5 places both in the list of detailed accounts.
        conn->exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, debit, credit, level_hasab, person, company) "
                                  "VALUES ('10101', 'حساب كريمي', 500, 200, 5, '00005', 1)"));
        // The account names no person, so there is no party to take a class from. It must stay in
        // the list with an empty char_name and not drop out for want of a match.
        conn->exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, debit, credit, level_hasab, person, company) "
                                  "VALUES ('10102', 'حساب بي نام', 0, 70, 5, '', 1)"));
        // Level 4 keeps this account out of hasab_taf and puts it in hasab_moein, where its
        // balance is 9 - 0 = 9.
        conn->exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, debit, credit, level_hasab, company) "
                                  "VALUES ('101', 'صندوق', 9, 0, 4, 1)"));
        lookup_lists lists;
        lists.load_lookup_lists(*conn, 1);
        const lookup_rows& taf = lists.use(*conn, lookup_list::hasab_taf);
        QCOMPARE(taf.rows.size(), size_t(2));
        // Sorted by name and not by number: "حساب بي نام" comes before "حساب كريمي", so 10102
        // stands before 10101.
        QCOMPARE(column_values(taf, QStringLiteral("number")), (QStringList{QStringLiteral("10102"), QStringLiteral("10101")}));
        QCOMPARE(column_values(taf, QStringLiteral("mandeh")), (QStringList{QStringLiteral("-70"), QStringLiteral("300")}));
        QCOMPARE(column_values(taf, QStringLiteral("mandeh_end")), (QStringList{QStringLiteral("-70"), QStringLiteral("300")}));
        QCOMPARE(column_values(taf, QStringLiteral("char_name")), (QStringList{QString(), QStringLiteral("B")}));
        const lookup_rows& moein = lists.use(*conn, lookup_list::hasab_moein);
        QCOMPARE(column_values(moein, QStringLiteral("number")), QStringList{QStringLiteral("101")});
        QCOMPARE(column_values(moein, QStringLiteral("mandeh")), QStringList{QStringLiteral("9")});
    }

    void login_reads_no_list_until_one_is_used()
    {
        clear("center");
        clear("center_setup");
        add_center(1, QStringLiteral("001"), QStringLiteral("الف"), 1);
        lookup_lists lists;
        lists.load_lookup_lists(*conn, 1);
        // Goes through every list by its number, so a list added to the enumeration later is
        // checked as well.
        for (int i = 0; i < lookup_list_count; ++i)
            QVERIFY(!lists.loaded(lookup_list(i)));
        // A centre added after the login but before the first use is there.
        add_center(1, QStringLiteral("002"), QStringLiteral("ب"), 1);
        // The list is read at this first use, so it holds both centres without any recorded
        // change.
        QCOMPARE(lists.use(*conn, lookup_list::center).rows.size(), size_t(2));
        QVERIFY(lists.loaded(lookup_list::center));
        // Using one list reads that list alone.
        QVERIFY(!lists.loaded(lookup_list::file_person));
    }

    void each_box_filters_its_own_view()
    {
        clear("center");
        clear("center_setup");
        add_center(1, QStringLiteral("001"), QStringLiteral("دفتر تهران"), 1);
        add_center(1, QStringLiteral("002"), QStringLiteral("انبار تهران"), 1);
        add_center(1, QStringLiteral("003"), QStringLiteral("دفتر شيراز"), 1);
        lookup_lists lists;
        lists.load_lookup_lists(*conn, 1);
        pick_list_view first(lists, lookup_list::center);
        pick_list_view second(lists, lookup_list::center);
        // The first refresh of a view reports a change because it has shown nothing yet, even for
        // the second view, whose rows the first has already had read.
        QVERIFY(first.refresh(*conn));
        QVERIFY(second.refresh(*conn));
        QCOMPARE(first.rows(), second.rows());   // one source
        first.set_filter(QStringLiteral("center_name"), QStringLiteral("دفتر"));
        second.set_filter(QStringLiteral("center_name"), QStringLiteral("تهران"));
        // "دفتر" keeps 001 and 003, while "تهران" keeps 001 and 002. The counts are equal but the
        // rows differ, so the next line looks at a row itself.
        QCOMPARE(first.size(), size_t(2));
        QCOMPARE(second.size(), size_t(2));
        // "انبار تهران" sorts before "دفتر تهران", so row 0 of the filtered view is centre 002.
        // Positions count within the filter, not within the whole list.
        QCOMPARE(second.value(0, QStringLiteral("center_code")).toString(), QStringLiteral("002"));
        first.clear_filter();
        QCOMPARE(first.size(), size_t(3));
        QCOMPARE(second.size(), size_t(2));
        // A recorded change reaches both boxes, each keeping its filter.
        add_center(1, QStringLiteral("004"), QStringLiteral("دفتر تهران 2"), 1);
        update_tables_status(*conn, QStringLiteral("center"), 1);
        // Each view remembers for itself what it has seen. The second view's refresh reads the
        // shared list again, and the first must still be told afterwards that it has changed.
        QVERIFY(second.refresh(*conn));
        QVERIFY(first.refresh(*conn));
        // The new centre matches "تهران", so the filtered view goes from two rows to three, while
        // the view without a filter shows all four.
        QCOMPARE(first.size(), size_t(4));
        QCOMPARE(second.size(), size_t(3));
        QVERIFY(!first.refresh(*conn));
    }

    // A page of a long register offers and refuses as the whole list did:
    // a typed value is taken when the whole list holds it (kaf and yeh in
    // either form), the page offers every row the F9 narrowing of the whole
    // list keeps, and nothing besides the typed value's own rows and, in a
    // box of codes, the codes beginning with it.
    void pages_offer_and_refuse_as_the_whole_list_data()
    {
        // The list travels through the table as a plain number and is turned back into a
        // lookup_list by the test.
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("typed");
        const int person = int(lookup_list::file_person), account = int(lookup_list::hasab_moein);
        const auto row = [](const char* name, int list, const char* typed) {
            QTest::newRow(name) << list << QString::fromUtf8(typed);
        };
        row("person: nothing typed", person, "");
        // Blanks alone count as nothing typed, since the text is trimmed before it is compared.
        row("person: blanks", person, "   ");
        row("person: family, Persian yeh for Arabic", person, "رضایی");
        row("person: whole name, Persian yeh for Arabic", person, "رضایی علی");
        // Mixes letter forms against those stored: the person is saved with Persian kaf and yeh in
        // the family and an Arabic kaf in the title, the reverse of what is typed.
        row("person: whole name, Arabic kaf and yeh", person, "كريمي محمد دکتر");
        row("person: whole name with blanks around", person, "  احمد مهندس ");
        row("person: title alone", person, "مهندس");
        row("person: digits", person, "12");
        row("person: a name with digits", person, "12 نفر");
        // The two letters stand inside "احمد" and "محمد" and at the start of "حمیدی", so a page
        // that looked only at the beginnings of names would miss persons.
        row("person: two letters", person, "حم");
        // The title is typed first but stands last in the stored name, so the typed text is
        // nowhere in it as one piece.
        row("person: three words in any order", person, "دكتر محمد");
        row("person: absent", person, "نیست");
        row("account: nothing typed", account, "");
        row("account: code", account, "1101");
        // "11" is the full code of one account and the beginning of 1101 and 1102. The account
        // itself must be taken as the value, and the others may only be offered.
        row("account: short code, also a prefix", account, "11");
        // No account has the code 110, so it is refused as a value, yet the page may still offer
        // 1101 and 1102 as codes that begin with it.
        row("account: prefix only", account, "110");
        row("account: name in Persian forms", account, "بانک ملی");
        row("account: name in Arabic forms", account, "بانك ملي");
        row("account: absent code", account, "9999");
    }

    void pages_offer_and_refuse_as_the_whole_list()
    {
        QFETCH(int, list);
        QFETCH(QString, typed);
        const lookup_list which = lookup_list(list);
        for (const char* t : {"file_person", "hasab_hasab", "file_setup"})
            clear(t);
        // The names mix Arabic and Persian letters on purpose, as a register filled from different
        // keyboards would.
        add_person(1, QStringLiteral("00001"), QStringLiteral("رضايي"), QStringLiteral("علی"), QString(), 1);
        add_person(1, QStringLiteral("00002"), QStringLiteral("کریمی"), QStringLiteral("محمد"), QStringLiteral("دكتر"), 1);
        add_person(1, QStringLiteral("00003"), QString(), QStringLiteral("احمد"), QStringLiteral("مهندس"), 1);
        add_person(1, QStringLiteral("00004"), QStringLiteral("12 نفر"), QString(), QString(), 1);
        add_person(1, QStringLiteral("00005"), QStringLiteral("حمیدی"), QStringLiteral("حسن"), QString(), 1);
        // The same name as the first person, but in company 2. It must not turn up in any result
        // for company 1.
        add_person(2, QStringLiteral("00006"), QStringLiteral("رضایی"), QStringLiteral("علی"), QString(), 1);
        // Accounts 1102 and 2101 have the same name in different letter forms, so typing it in
        // either form has to find both. 1103 bears it too, but at level 5, outside the list under
        // test.
        for (const auto& [number, name, level] : std::vector<std::tuple<const char*, const char*, int>>{
                 {"1101", "صندوق", 4}, {"1102", "بانك ملي", 4}, {"2101", "بانک ملی", 4}, {"11", "كل", 4},
                 {"1103", "بانک ملی", 5}})
            conn->exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, level_hasab, company) VALUES (?, ?, ?, 1)"),
                       {QString::fromUtf8(number), QString::fromUtf8(name), level});

        lookup_lists lists;
        lists.load_lookup_lists(*conn, 1);
        // The whole list is the measure for this test: the page and the single read are compared
        // with what it holds, not with results written out by hand.
        const lookup_rows whole = lists.use(*conn, which);
        const lookup_rows page = *lists.page(*conn, which, typed, 1000);
        const lookup_rows exact = *lists.exact(*conn, which, typed);
        // The letter's party box takes a name, an account box a code.
        const QString key = which == lookup_list::file_person ? QStringLiteral("name") : QStringLiteral("number");
        const QString name = QStringLiteral("name");
        const QString text = trim_blanks(typed);
        // Collects the rows that hold the typed text as a complete value in one of the given
        // columns. Nothing typed is no value, so it finds no row. The id joins number and serial,
        // so the same code serves both lists.
        const auto holds = [&](const lookup_rows& rows, const QStringList& columns) {
            QStringList out;
            for (size_t r = 0; r < rows.rows.size(); ++r)
                if (!text.isEmpty()
                    && std::any_of(columns.begin(), columns.end(),
                                   [&](const QString& c) { return same_text(rows.value(r, c).toString(), text); }))
                    out << rows.value(r, QStringLiteral("number")).toString() + rows.value(r, QStringLiteral("serial")).toString();
            // Sorted so that only the rows found matter, not their order; a row that came twice
            // would still show, which the set made by ids would hide.
            out.sort();
            return out;
        };
        const auto ids = [](const lookup_rows& rows) {
            QSet<QString> out;
            for (size_t r = 0; r < rows.rows.size(); ++r)
                out << rows.value(r, QStringLiteral("number")).toString() + rows.value(r, QStringLiteral("serial")).toString();
            return out;
        };
        // Taken when the whole list holds it; the code or name read alone
        // finds just the rows holding it.
        const QStringList held = holds(whole, {key});
        // Taking or refusing a typed value from the page must end as it would with the whole list,
        // for example no row for "110" and one for "1101".
        QCOMPARE(holds(page, {key}), held);
        QCOMPARE(holds(exact, {key}), held);
        // An account may be read by its code or by its name, so both columns count here. For
        // persons the key is the name already, and adding it again changes nothing.
        const QStringList named = holds(whole, {key, name});
        QCOMPARE(ids(exact), QSet<QString>(named.begin(), named.end()));

        // The same filter the narrowing uses, run over the whole list in memory, gives the least a
        // page has to offer. With nothing typed every row is kept.
        const like_filter narrowing = build_like_filter(name, text);
        QSet<QString> narrowed;
        for (size_t r = 0; r < whole.rows.size(); ++r)
            if (text.isEmpty() || narrowing.matches(whole.value(r, name)))
                narrowed << whole.value(r, QStringLiteral("number")).toString() + whole.value(r, QStringLiteral("serial")).toString();
        const QSet<QString> offered = ids(page);
        // The page may hold more than the narrowed rows but never fewer. On failure the message
        // lists the ids that were expected.
        QVERIFY2(offered.contains(narrowed), qPrintable(QStringList(narrowed.begin(), narrowed.end()).join(u',')));
        for (size_t r = 0; r < page.rows.size(); ++r) {
            const QString id = page.value(r, QStringLiteral("number")).toString() + page.value(r, QStringLiteral("serial")).toString();
            // Now the other direction: each offered row needs a reason to be there. For "110" the
            // names of 1101 and 1102 do not match and the codes are not equal, so only the
            // beginning of the code accounts for them.
            const bool own = same_text(page.value(r, key).toString(), text) || same_text(page.value(r, name).toString(), text);
            const bool begins = which != lookup_list::file_person && page.value(r, key).toString().startsWith(text);
            QVERIFY2(narrowed.contains(id) || own || begins, qPrintable(id));
        }
        // The page in Persian order, as the whole list.
        QStringList in_whole, in_page;
        // Takes the whole list's names for just the offered rows, so the two sequences have the
        // same members and differ only if the order does. Rows with an identical name may stand
        // either way round.
        for (size_t r = 0; r < whole.rows.size(); ++r)
            if (offered.contains(whole.value(r, QStringLiteral("number")).toString() + whole.value(r, QStringLiteral("serial")).toString()))
                in_whole << whole.value(r, name).toString();
        for (size_t r = 0; r < page.rows.size(); ++r)
            in_page << page.value(r, name).toString();
        QCOMPARE(in_page, in_whole);
    }

    // A page is kept until the register's change time moves; a stored value
    // is read alone, and one gone from the register finds no row.
    void pages_follow_the_change_time()
    {
        clear("file_person");
        clear("file_setup");
        add_person(1, QStringLiteral("00001"), QStringLiteral("رضايي"), QStringLiteral("علی"), QString(), 1);
        lookup_lists lists;
        lists.load_lookup_lists(*conn, 1);
        // The first page is read and kept here; the steps below ask for the same empty text again,
        // so they can tell a kept page from a fresh one.
        QCOMPARE(lists.page(*conn, lookup_list::file_person, QString())->rows.size(), size_t(1));
        // A stored value is looked up by serial here, although a person is typed by name.
        QCOMPARE(lists.exact(*conn, lookup_list::file_person, QStringLiteral("00001"))->rows.size(), size_t(1));
        QVERIFY(!lists.loaded(lookup_list::file_person));   // never read whole

        add_person(1, QStringLiteral("00002"), QStringLiteral("کریمی"), QString(), QString(), 1);
        QCOMPARE(lists.page(*conn, lookup_list::file_person, QString())->rows.size(), size_t(1));   // not stamped
        // Recording the change is what makes the kept page out of date, and the next call reads
        // both persons.
        update_tables_status(*conn, QStringLiteral("file_person"), 1);
        QCOMPARE(lists.page(*conn, lookup_list::file_person, QString())->rows.size(), size_t(2));

        conn->exec(QStringLiteral("DELETE FROM file_person WHERE serial = '00001'"));
        update_tables_status(*conn, QStringLiteral("file_person"), 1);
        // The person was found by this serial above, so this also shows that an earlier answer is
        // not given again once the change time has moved.
        QVERIFY(lists.exact(*conn, lookup_list::file_person, QStringLiteral("00001"))->rows.empty());
        QVERIFY(lists.page(*conn, lookup_list::file_person, QStringLiteral("رضايي"))->rows.empty());
    }

    // A word nearly every name holds does not hide the rarer one typed
    // beside it: "خانواده 2777" finds its person among thousands of
    // "خانواده" families, though the common word is the longer.
    void a_common_word_gives_way_to_a_rarer_one()
    {
        clear("file_person");
        clear("file_setup");
        // One statement makes 3000 persons, with the counter as serial and as part of the family:
        // number 2777 becomes "خانواده 2777". The serials are written without leading zeros.
        conn->exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, active, no_person, company, "
                                  "char_name) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                  "SELECT i, 'خانواده ' || i, 'نام', '', 1, 1, 1, 'A' FROM n"));
        lookup_lists lists;
        lists.load_lookup_lists(*conn, 1);
        // Every name holds the first word, but only one holds 2777. A search that took the first
        // word alone would fill the page with other persons and could leave this one out.
        const auto page = lists.page(*conn, lookup_list::file_person, QStringLiteral("خانواده 2777"));
        QVERIFY2(column_values(*page, QStringLiteral("serial")).contains(QStringLiteral("2777")),
                 qPrintable(column_values(*page, QStringLiteral("serial")).join(u',')));
    }
};

KAVON_DB_TEST_MAIN(tst_data_pick_lists)
#include "tst_data_pick_lists.moc"
