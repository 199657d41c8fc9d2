#include <QApplication>
#include <QTest>

#include "database/connection.h"
#include "services/data/pick_lists.h"
#include "tests/support/test_database.h"

using namespace kavon;

class tst_data_pick_lists : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn;

    void clear(const char* table) { conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))); }

    void add_center(int company, const QString& code, const QString& name, int active)
    {
        conn->exec(QStringLiteral("INSERT INTO center (center_code, center_name, company, active) VALUES (?, ?, ?, ?)"),
                   {code, name, company, active});
    }

    void add_person(int company, const QString& serial, const QString& family, const QString& name,
                    const QString& laghab, int active)
    {
        conn->exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, active, no_person, company, "
                                  "char_name) VALUES (?, ?, ?, ?, ?, 1, ?, 'A')"),
                   {serial, family, name, laghab, active, company});
    }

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

    void init() { clear("tables_status"); }

    void unchanged_table_has_no_time()
    {
        QCOMPARE(table_change_time(*conn, QStringLiteral("center"), 1), QString());
    }

    void every_update_moves_the_time()
    {
        // Several changes within one second of the server's clock.
        QStringList times;
        for (int i = 0; i < 4; ++i) {
            update_tables_status(*conn, QStringLiteral("file_person"), 1);
            times << table_change_time(*conn, QStringLiteral("file_person"), 1);
        }
        for (int i = 1; i < times.size(); ++i)
            QVERIFY2(times.at(i) > times.at(i - 1), qPrintable(times.join(QStringLiteral(" | "))));
        QCOMPARE(conn->scalar(QStringLiteral("SELECT count(*) FROM tables_status WHERE table_name = 'file_person'")).toInt(), 1);
    }

    void update_after_the_clock_went_back_still_moves_it()
    {
        conn->exec(QStringLiteral("INSERT INTO tables_status (table_name, company, date_time) VALUES ('stock', 2, ?)"),
                   {QStringLiteral("2099-01-01 00:00:00")});
        update_tables_status(*conn, QStringLiteral("stock"), 2);
        QCOMPARE(table_change_time(*conn, QStringLiteral("stock"), 2), QStringLiteral("2099-01-01 00:00:01"));
    }

    void companies_keep_their_own_times()
    {
        update_tables_status(*conn, QStringLiteral("center"), 1);
        const QString first = table_change_time(*conn, QStringLiteral("center"), 1);
        QCOMPARE(table_change_time(*conn, QStringLiteral("center"), 2), QString());
        update_tables_status(*conn, QStringLiteral("center"), 2);
        QCOMPARE(table_change_time(*conn, QStringLiteral("center"), 1), first);
        QVERIFY(!table_change_time(*conn, QStringLiteral("center"), 2).isEmpty());
    }

    void unknown_name_is_refused()
    {
        QVERIFY_THROWS_EXCEPTION(db_error, update_tables_status(*conn, QStringLiteral("centre"), 1));
        QCOMPARE(conn->scalar(QStringLiteral("SELECT count(*) FROM tables_status")).toInt(), 0);
    }

    void stamp_belongs_to_the_callers_transaction()
    {
        {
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

    void seen_stamp_tells_when_to_reload()
    {
        pick_list_stamp stamp(QStringLiteral("stock_part"));
        stamp.take(*conn, 1);
        QCOMPARE(stamp.seen(), QString());
        QVERIFY(!stamp.changed_since_seen(*conn, 1));
        QVERIFY(!stamp.refresh(*conn, 1));

        update_tables_status(*conn, QStringLiteral("stock_part"), 1);
        QVERIFY(stamp.changed_since_seen(*conn, 1));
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
        add_center(1, QStringLiteral("002"), QStringLiteral("دفتر مركزي"), 1);
        add_center(1, QStringLiteral("001"), QStringLiteral("انبار"), 0);
        add_center(2, QStringLiteral("009"), QStringLiteral("شعبه دو"), 1);

        lookup_lists lists;
        lists.load_lookup_lists(*conn, 1);
        // Without a settings row the list holds inactive centres too.
        QCOMPARE(column_values(lists.use(*conn, lookup_list::center), QStringLiteral("center_code")),
                 (QStringList{QStringLiteral("001"), QStringLiteral("002")}));

        add_center(1, QStringLiteral("003"), QStringLiteral("ب"), 1);
        QCOMPARE(lists.use(*conn, lookup_list::center).rows.size(), size_t(2));   // nobody stamped it
        update_tables_status(*conn, QStringLiteral("center"), 1);
        QCOMPARE(lists.use(*conn, lookup_list::center).rows.size(), size_t(3));
        QCOMPARE(lists.stamp(lookup_list::center).seen(), table_change_time(*conn, QStringLiteral("center"), 1));
    }

    void active_setting_limits_a_list()
    {
        clear("center");
        clear("center_setup");
        add_center(1, QStringLiteral("001"), QStringLiteral("الف"), 1);
        add_center(1, QStringLiteral("002"), QStringLiteral("ب"), 0);
        conn->exec(QStringLiteral("INSERT INTO center_setup (company, active) VALUES (1, 1)"));
        lookup_lists lists;
        lists.load_lookup_lists(*conn, 1);
        QCOMPARE(column_values(lists.use(*conn, lookup_list::center), QStringLiteral("center_code")), QStringList{QStringLiteral("001")});

        // The filter chosen at load holds until the next load.
        conn->exec(QStringLiteral("UPDATE center_setup SET active = 0"));
        update_tables_status(*conn, QStringLiteral("center"), 1);
        QCOMPARE(lists.use(*conn, lookup_list::center).rows.size(), size_t(1));
        lists.load_lookup_lists(*conn, 1);
        QCOMPARE(lists.use(*conn, lookup_list::center).rows.size(), size_t(2));
    }

    void person_names_are_joined_and_ordered()
    {
        clear("file_person");
        add_person(1, QStringLiteral("00002"), QStringLiteral(" رضايي "), QStringLiteral("علي"), QStringLiteral(""), 1);
        add_person(1, QStringLiteral("00001"), QStringLiteral(""), QStringLiteral("احمد"), QStringLiteral("دكتر"), 1);
        add_person(1, QStringLiteral("00003"), QStringLiteral("بهرامي"), QStringLiteral(""), QStringLiteral("مهندس"), 1);
        add_person(2, QStringLiteral("00009"), QStringLiteral("ديگري"), QStringLiteral(""), QStringLiteral(""), 1);
        lookup_lists lists;
        lists.load_lookup_lists(*conn, 1);
        QCOMPARE(column_values(lists.use(*conn, lookup_list::file_person), QStringLiteral("name")),
                 (QStringList{QStringLiteral("احمد دكتر"), QStringLiteral("بهرامي  مهندس"), QStringLiteral("رضايي علي")}));
        QCOMPARE(column_values(lists.use(*conn, lookup_list::file_person), QStringLiteral("serial")),
                 (QStringList{QStringLiteral("00001"), QStringLiteral("00003"), QStringLiteral("00002")}));

        // A change of company leaves nothing of the old one.
        lists.load_lookup_lists(*conn, 2);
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
        conn->exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, debit, credit, level_hasab, person, company) "
                                  "VALUES ('10101', 'حساب كريمي', 500, 200, 5, '00005', 1)"));
        conn->exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, debit, credit, level_hasab, person, company) "
                                  "VALUES ('10102', 'حساب بي نام', 0, 70, 5, '', 1)"));
        conn->exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, debit, credit, level_hasab, company) "
                                  "VALUES ('101', 'صندوق', 9, 0, 4, 1)"));
        lookup_lists lists;
        lists.load_lookup_lists(*conn, 1);
        const lookup_rows& taf = lists.use(*conn, lookup_list::hasab_taf);
        QCOMPARE(taf.rows.size(), size_t(2));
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
        for (int i = 0; i < lookup_list_count; ++i)
            QVERIFY(!lists.loaded(lookup_list(i)));
        // A centre added after the login but before the first use is there.
        add_center(1, QStringLiteral("002"), QStringLiteral("ب"), 1);
        QCOMPARE(lists.use(*conn, lookup_list::center).rows.size(), size_t(2));
        QVERIFY(lists.loaded(lookup_list::center));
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
        QVERIFY(first.refresh(*conn));
        QVERIFY(second.refresh(*conn));
        QCOMPARE(first.rows(), second.rows());   // one source
        first.set_filter(QStringLiteral("center_name"), QStringLiteral("دفتر"));
        second.set_filter(QStringLiteral("center_name"), QStringLiteral("تهران"));
        QCOMPARE(first.size(), size_t(2));
        QCOMPARE(second.size(), size_t(2));
        QCOMPARE(second.value(0, QStringLiteral("center_code")).toString(), QStringLiteral("002"));
        first.clear_filter();
        QCOMPARE(first.size(), size_t(3));
        QCOMPARE(second.size(), size_t(2));
        // A recorded change reaches both boxes, each keeping its filter.
        add_center(1, QStringLiteral("004"), QStringLiteral("دفتر تهران 2"), 1);
        update_tables_status(*conn, QStringLiteral("center"), 1);
        QVERIFY(second.refresh(*conn));
        QVERIFY(first.refresh(*conn));
        QCOMPARE(first.size(), size_t(4));
        QCOMPARE(second.size(), size_t(3));
        QVERIFY(!first.refresh(*conn));
    }
};

KAVON_DB_TEST_MAIN(tst_data_pick_lists)
#include "tst_data_pick_lists.moc"
