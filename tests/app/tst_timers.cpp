/*
 * Drives the main window's minute timers by hand: each test calls the timer methods itself, with a
 * clock it sets and with callbacks that count or collect what would otherwise appear on the
 * screen. The login state is passed in and then changed from outside, and the timers are expected
 * to follow it. Posts, waiting inbox items and log rows come from one database that all tests
 * share. A test that adds rows or changes settings there therefore has to put them back if a later
 * one depends on them.
 */
#include <QTest>

#include "app/timers/main_timers.h"
#include "database/connection.h"
#include "services/login_state.h"
#include "tests/support/test_database.h"

using namespace kavon;

class tst_timers : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn;
    // The common login. Tests change its fields after a main_timers was built on it and expect the
    // change to count. A test that needs another user or company works on a copy.
    login_state state;
    // The time the timers see through their clock. It moves only when a test assigns it.
    QDateTime now;
    // The counters run on through the whole class, so a test sets its counter to 0 first or
    // compares it with the value before a call.
    int alerts = 0;
    int backups = 0;
    QStringList big_messages;

    // Connects the callbacks that each test needs. The lambdas hold this object, so several timers
    // add to the same counters. backup_right and grid_tool_open are left out, and tests that need
    // them set them on their own.
    void setup(main_timers& t)
    {
        t.clock = [this] { return now; };
        t.show_automation_notice = [this](const QString&) { ++alerts; };
        t.open_backup_form = [this] { ++backups; };
        t.show_big_message = [this](const QString& text) { big_messages << text; };
    }

private slots:
    void initTestCase()
    {
        conn = test::fresh_database();
        test::create_tables(*conn, {"Kavon_adari", "Kavon_inbox", "carbar_control"});
        state.shared_connection = conn;
        state.current_company = 1;
        state.current_user_name = QStringLiteral("مدير");
        state.current_user_serial = 1;
        // Gives the user one post with an alert interval of 3 minutes, for ordinary items too. The
        // 0 in active marks a post in force, as the post test below shows, where an inactive one
        // gets 1.
        conn->exec(QStringLiteral("INSERT INTO kavon_adari (company, serial, name, alarm_time, alarm_fori, active) VALUES (1, 1, ?, 3, 0, 0)"),
                   {state.current_user_name});
        conn->exec(QStringLiteral("INSERT INTO kavon_inbox (serial, company, girandeh, pasokh, olaviat) VALUES (7, 1, ?, '', 'عادي')"),
                   {state.current_user_name});
    }

    void inbox_alert_every_third_minute()
    {
        main_timers t(state);
        setup(t);
        t.configure_inbox_alert(*conn);
        QVERIFY(t.inbox_alert_enabled());
        // Interval and tick count are set by hand after the configuration, so the counting starts
        // from a known point. Ten minutes then give alerts at 3, 6 and 9, and minute 10 is already
        // part of the next round.
        state.alarm_interval_minutes = 3;
        state.alarm_tick_count = 1;
        alerts = 0;
        QList<int> minutes;
        for (int minute = 1; minute <= 10; ++minute) {
            const int before = alerts;
            t.on_minute();
            if (alerts > before)
                minutes << minute;
        }
        QCOMPARE(minutes, (QList<int>{3, 6, 9}));
    }

    void urgent_only_and_grid_tools()
    {
        main_timers t(state);
        setup(t);
        // With an interval of 1 each check is due, so a missing alert can only come from the
        // urgent-only setting or an open grid tool.
        state.alarm_interval_minutes = 1;
        conn->exec(QStringLiteral("UPDATE kavon_adari SET alarm_fori = 1"));
        alerts = 0;
        state.alarm_tick_count = 1;
        t.check_new_letters();
        QCOMPARE(alerts, 0);   // only a non-urgent item is waiting
        // Undoes the update above, which had no WHERE and touched all posts. Left at 1, it would
        // keep the ordinary item silent in the checks that follow.
        conn->exec(QStringLiteral("UPDATE kavon_adari SET alarm_fori = 0"));
        bool search_open = true;
        // Captures search_open by reference, so the same timer sees the tool close. An alert held
        // back by an open tool is not lost: alerts stays 0 while it is open and becomes 1 at the
        // next check.
        t.grid_tool_open = [&] { return search_open; };
        t.check_new_letters();
        QCOMPARE(alerts, 0);
        search_open = false;
        t.check_new_letters();
        QCOMPARE(alerts, 1);
    }

    void timer_switched_off_without_single_post()
    {
        main_timers t(state);
        login_state other = state;
        // A copy of the login under a name that has no row in kavon_adari. Without a post the
        // alert must stay off, even though a connection and a company are there.
        other.current_user_name = QStringLiteral("بي پست");
        main_timers u(other);
        u.configure_inbox_alert(*conn);
        QVERIFY(!u.inbox_alert_enabled());
    }

    // A post made, or its alert interval changed, after the login takes
    // effect from the next minute on, without a new login.
    void post_settings_follow_at_once()
    {
        // A copy, because the timers write the interval they read from the post back into the
        // login, and the other tests' state must not change.
        login_state late = state;
        late.current_user_name = QStringLiteral("تازه");
        late.alarm_interval_minutes = 0;
        late.alarm_tick_count = 1;
        conn->exec(QStringLiteral("INSERT INTO kavon_inbox (serial, company, girandeh, pasokh, olaviat) VALUES (8, 1, ?, '', 'عادي')"),
                   {late.current_user_name});
        main_timers t(late);
        setup(t);
        t.configure_inbox_alert(*conn);
        QVERIFY(!t.inbox_alert_enabled());
        // Runs a number of minutes and returns those that gave an alert. Each call counts from 1
        // again, but the tick count in the login carries on between calls.
        const auto alert_minutes = [&](int count) {
            QList<int> minutes;
            for (int minute = 1; minute <= count; ++minute) {
                const int before = alerts;
                t.on_minute();
                if (alerts > before)
                    minutes << minute;
            }
            return minutes;
        };
        alerts = 0;
        QCOMPARE(alert_minutes(3), QList<int>{});

        conn->exec(QStringLiteral("INSERT INTO kavon_adari (company, serial, name, alarm_time, alarm_fori, active) "
                                  "VALUES (1, 5, ?, 2, 0, 0)"),
                   {late.current_user_name});
        // configure_inbox_alert is not called again, so on_minute itself must notice the new post.
        // Its interval of 2 gives alerts in minutes 2 and 4 of the four.
        QCOMPARE(alert_minutes(4), (QList<int>{2, 4}));
        QVERIFY(t.inbox_alert_enabled());
        QCOMPARE(late.alarm_interval_minutes, short(2));

        conn->exec(QStringLiteral("UPDATE kavon_adari SET alarm_time = 1 WHERE serial = 5"));
        QCOMPARE(alert_minutes(3), (QList<int>{1, 2, 3}));

        // Urgent items only: the item waiting is not urgent.
        conn->exec(QStringLiteral("UPDATE kavon_adari SET alarm_fori = 1 WHERE serial = 5"));
        QCOMPARE(alert_minutes(2), QList<int>{});

        // An interval of 0 switches the alert off altogether, although the post still exists and
        // the item still waits.
        conn->exec(QStringLiteral("UPDATE kavon_adari SET alarm_time = 0, alarm_fori = 0 WHERE serial = 5"));
        QCOMPARE(alert_minutes(3), QList<int>{});
        QVERIFY(!t.inbox_alert_enabled());

        // Removes just the two rows this test added, by their serials, so the common post and
        // inbox item stay for the tests after it.
        conn->exec(QStringLiteral("DELETE FROM kavon_adari WHERE serial = 5"));
        conn->exec(QStringLiteral("DELETE FROM kavon_inbox WHERE serial = 8"));
    }

    // A click on the inbox alert opens the personal cartable only for a
    // user with exactly one active post in the company.
    void alert_click_opens_the_cartable_for_one_post_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("extra_post");   // "", "active", "inactive"
        QTest::addColumn<bool>("opens");
        const QString user = QStringLiteral("مدير");
        QTest::newRow("one post") << user << 1 << "" << true;
        QTest::newRow("name with blanks") << QStringLiteral(" مدير ") << 1 << "" << true;
        QTest::newRow("no post") << QStringLiteral("بي پست") << 1 << "" << false;
        // The user's only post is in company 1, so with company 2 in the login there is none to
        // count.
        QTest::newRow("post in another company") << user << 2 << "" << false;
        QTest::newRow("two posts") << user << 1 << "active" << false;
        QTest::newRow("second post inactive") << user << 1 << "inactive" << true;
    }

    void alert_click_opens_the_cartable_for_one_post()
    {
        QFETCH(QString, user);
        QFETCH(int, company);
        QFETCH(QString, extra_post);
        QFETCH(bool, opens);
        // Adds a second post for the data rows that ask for one. The flag reads the other way
        // round from its name: "active" stores 0 and "inactive" stores 1.
        if (!extra_post.isEmpty())
            conn->exec(QStringLiteral("INSERT INTO kavon_adari (company, serial, name, alarm_time, alarm_fori, active) "
                                      "VALUES (1, 2, ?, 0, 0, ?)"),
                       {QStringLiteral("مدير"), extra_post == QLatin1String("active") ? 0 : 1});
        login_state clicked = state;
        clicked.current_user_name = user;
        clicked.current_company = short(company);
        QStringList opened;
        main_timers::open_cartable_for_post(clicked, [&](const QString& form) { opened << form; });
        // Comes before the comparison, so that a failure does not leave the second post behind for
        // the next data row.
        conn->exec(QStringLiteral("DELETE FROM kavon_adari WHERE serial = 2"));
        QCOMPARE(opened, opens ? QStringList{QStringLiteral("payam")} : QStringList());
    }

    // With the hour "18", the prompt at 18:00 needs the right: without it the count stays 0, with
    // it it becomes 1. At 18:01 nothing is added, so the prompt belongs to the first minute of the
    // hour and not to the whole hour.
    void backup_prompt_needs_right_and_hour()
    {
        main_timers t(state);
        setup(t);
        bool right = false;
        t.backup_right = [&] { return right; };
        state.backup_hour = QStringLiteral("18");
        backups = 0;
        now = QDateTime(QDate(2025, 1, 1), QTime(18, 0));
        t.backup_prompt();
        QCOMPARE(backups, 0);
        right = true;
        t.backup_prompt();
        QCOMPARE(backups, 1);
        now = QDateTime(QDate(2025, 1, 1), QTime(18, 1));
        t.backup_prompt();
        QCOMPARE(backups, 1);
        // An empty hour is midnight.
        state.backup_hour.clear();
        now = QDateTime(QDate(2025, 1, 1), QTime(0, 0));
        t.backup_prompt();
        QCOMPARE(backups, 2);
    }

    // The first log row says 'دارد' and gives no message; once a second row with 'ندارد' is there,
    // one message appears. The warning is also written to carbar_control as a single row of its
    // own.
    void noon_warning_needs_both_settings()
    {
        main_timers t(state);
        setup(t);
        now = QDateTime(QDate(2025, 1, 1), QTime(12, 0));
        conn->exec(QStringLiteral("INSERT INTO carbar_control (datetime, serial, name, amal, company, farsi_saz) VALUES ('x', 1, 'a', 'ورود', 1, 'دارد')"));
        t.keyboard_warning();
        QVERIFY(big_messages.isEmpty());
        conn->exec(QStringLiteral("INSERT INTO carbar_control (datetime, serial, name, amal, company, farsi_saz) VALUES ('x', 2, 'b', 'ورود', 1, 'ندارد')"));
        t.keyboard_warning();
        QCOMPARE(big_messages.size(), 1);
        QCOMPARE(conn->scalar(QStringLiteral("SELECT count(*) FROM carbar_control WHERE amal = 'اخطار'")).toInt(), 1);
    }

    void closed_connection_silences()
    {
        login_state closed = state;
        // Drops only the copy's share of the connection; conn and the common state keep theirs.
        closed.shared_connection.reset();
        main_timers t(closed);
        setup(t);
        t.backup_right = [] { return true; };
        backups = 0;
        // Right and midnight are both given, and the hour is empty after the backup test, so the
        // prompt would be due. Only the missing connection keeps it silent.
        now = QDateTime(QDate(2025, 1, 1), QTime(0, 0));
        t.on_minute();
        QCOMPARE(backups, 0);
    }
};

KAVON_DB_TEST_MAIN(tst_timers)
#include "tst_timers.moc"
