// Long work on a thread of its own: quick work shows no window, longer work
// shows the progress window with its count and stop; a stop at the first,
// a middle or the last unit leaves the table as it was, a finished run
// keeps every row, and a failure reaches the caller with nothing written.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <QThread>
#include <atomic>

#include "database/connection.h"
#include "database/db_error.h"
#include "kit/work/long_task.h"
#include "services/ui/message_forms.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_database.h"

using namespace kavon;

class tst_long_task : public QObject {
    Q_OBJECT

    connection_params params_;
    std::unique_ptr<connection> conn_;

    qint64 rows()
    {
        return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM work_probe")).toLongLong();
    }

    // Writes `units` rows, one a unit, inside one transaction on the work's
    // own connection, asking for a stop once `stop_at` units are written
    // (0: never) as a person pressing the button would.
    static void write_rows(connection& conn, work_progress& progress, int units, int stop_at)
    {
        transaction tx(conn);
        progress.begin_step(QStringLiteral("نوشتن"), units);
        for (int i = 1; i <= units; ++i) {
            progress.check_stop();
            conn.exec(QStringLiteral("INSERT INTO work_probe (n) VALUES (?)"), {i});
            progress.advance();
            if (i == stop_at)
                progress.ask_stop();
        }
        progress.check_stop();
        tx.commit();
    }

private slots:
    void initTestCase()
    {
        params_ = test::fresh_database_params();
        conn_ = connection::open(params_);
        conn_->exec(QStringLiteral("CREATE TABLE work_probe (n integer NOT NULL)"));
    }

    void init() { conn_->exec(QStringLiteral("DELETE FROM work_probe")); }

    void quick_work_shows_nothing()
    {
        bool seen = false;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] { seen = seen || kit::shown_long_task_window(); });
        probe.start(5);
        const bool ended = kit::run_long_task_on(nullptr, QStringLiteral("آزمايش"), params_,
                                                 [](connection& conn, work_progress& p) { write_rows(conn, p, 3, 0); });
        QVERIFY(ended);
        QVERIFY(!seen);
        QCOMPARE(rows(), 3);
    }

    void longer_work_shows_its_count_and_stops()
    {
        // The work waits until the window has shown its count, then the
        // test presses the stop button as a person would.
        std::atomic<bool> pressed{false};
        QString count;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            QWidget* w = kit::shown_long_task_window();
            if (!w || pressed)
                return;
            auto* shown = w->findChild<QLabel*>(QStringLiteral("long_task_count"));
            if (!shown || shown->text().isEmpty())
                return;
            count = shown->text();
            w->findChild<QPushButton*>(QStringLiteral("long_task_stop"))->click();
            pressed = true;
        });
        probe.start(10);
        test::dialogue_recorder said;
        said.start();
        kit::long_task_options quick;
        quick.show_after_ms = 50;
        const bool ended = kit::run_long_task_on(
            nullptr, QStringLiteral("آزمايش"), params_,
            [&](connection& conn, work_progress& progress) {
                transaction tx(conn);
                progress.begin_step(QStringLiteral("نوشتن"), 10);
                conn.exec(QStringLiteral("INSERT INTO work_probe (n) VALUES (1)"));
                progress.advance(4);
                while (!progress.stop_asked())
                    QThread::msleep(5);
                progress.check_stop();
                tx.commit();
            },
            quick);
        QVERIFY(!ended);
        QCOMPARE(count, QStringLiteral("4 از 10"));
        QCOMPARE(rows(), 0);
        QVERIFY(said.shown.contains(kit::long_task_texts::stopped));
        QVERIFY(!kit::shown_long_task_window());
    }

    // The stop as the window system brings it, through the progress
    // window's handle: a press of its button, or Esc.
    void stop_through_the_window_system_data()
    {
        QTest::addColumn<bool>("key");
        QTest::newRow("the stop button pressed") << false;
        QTest::newRow("Esc") << true;
    }
    void stop_through_the_window_system()
    {
        QFETCH(bool, key);
        bool sent = false;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            QWidget* w = kit::shown_long_task_window();
            if (!w || sent || !w->windowHandle() || !w->windowHandle()->isExposed())
                return;
            sent = true;
            auto* stop = w->findChild<QPushButton*>(QStringLiteral("long_task_stop"));
            if (key)
                QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
            else
                QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, stop->mapTo(w, stop->rect().center()));
        });
        probe.start(10);
        test::dialogue_recorder said;
        said.start();
        kit::long_task_options quick;
        quick.show_after_ms = 50;
        QElapsedTimer waited;
        waited.start();
        const bool ended = kit::run_long_task(nullptr, QStringLiteral("آزمايش"), [&](work_progress& progress) {
            progress.begin_step(QStringLiteral("نوشتن"), 10);
            while (!progress.stop_asked() && waited.elapsed() < 5000)
                QThread::msleep(5);
            progress.check_stop();
        }, quick);
        QVERIFY(sent);
        QVERIFY(!ended);
        QVERIFY(said.shown.contains(kit::long_task_texts::stopped));
    }

    void stop_leaves_nothing_data()
    {
        QTest::addColumn<int>("stop_at");
        QTest::newRow("after the first unit") << 1;
        QTest::newRow("midway") << 50;
        QTest::newRow("at the last unit") << 100;
    }

    void stop_leaves_nothing()
    {
        QFETCH(int, stop_at);
        test::dialogue_recorder said;
        said.start();
        const bool ended = kit::run_long_task_on(
            nullptr, QStringLiteral("آزمايش"), params_,
            [&](connection& conn, work_progress& p) { write_rows(conn, p, 100, stop_at); });
        QVERIFY(!ended);
        QCOMPARE(rows(), 0);
        QCOMPARE(said.shown, QStringList{kit::long_task_texts::stopped});
    }

    // A stop cuts the statement under way on the work's own connection, and
    // the statements after it: the transaction rolls back whole.
    void stop_cuts_the_statement_under_way()
    {
        test::dialogue_recorder said;
        said.start();
        const bool ended = kit::run_long_task_on(nullptr, QStringLiteral("آزمايش"), params_,
                                                 [](connection& conn, work_progress& progress) {
                                                     transaction tx(conn);
                                                     conn.exec(QStringLiteral("INSERT INTO work_probe (n) VALUES (1)"));
                                                     progress.ask_stop();
                                                     conn.exec(QStringLiteral("INSERT INTO work_probe (n) VALUES (2)"));
                                                     tx.commit();
                                                 });
        QVERIFY(!ended);
        QCOMPARE(rows(), 0);
        QCOMPARE(said.shown, QStringList{kit::long_task_texts::stopped});
    }

    void finished_run_keeps_every_row()
    {
        const std::optional<int> written = kit::run_long_on<int>(
            nullptr, QStringLiteral("آزمايش"), params_, [](connection& conn, work_progress& p) {
                write_rows(conn, p, 100, 0);
                return 100;
            });
        QCOMPARE(written.value_or(-1), 100);
        QCOMPARE(rows(), 100);
    }

    // A stop after a step that stays (its own transaction, committed) says
    // what that step did, not that nothing changed: the real message box,
    // answered as a person would.
    void stop_after_a_kept_step_says_what_stays()
    {
        const QString made = QStringLiteral(" جدول ساخته شد ");
        QString told;
        test::when_modal([&](QWidget* box) {
            if (auto* form = qobject_cast<msg_form*>(box))
                told = form->label_text();
            box->close();
        });
        const bool ended = kit::run_long_task_on(nullptr, QStringLiteral("آزمايش"), params_,
                                                 [&](connection& conn, work_progress& progress) {
                                                     conn.exec(QStringLiteral("INSERT INTO work_probe (n) VALUES (1)"));
                                                     progress.keep_done(made);
                                                     progress.ask_stop();
                                                     progress.check_stop();
                                                 });
        QVERIFY(!ended);
        QCOMPARE(rows(), 1);
        QCOMPARE(told.trimmed(), kit::long_task_texts::stopped_keeping({made}).trimmed());
        QVERIFY(told.contains(made));
        QVERIFY(!told.contains(kit::long_task_texts::stopped.trimmed()));
    }

    // What the work says at its end comes up over its progress window, which
    // still stands behind it, and the window goes once it is answered; work
    // that ended before its window showed says it over the caller's window.
    void end_message_over_the_progress_window()
    {
        std::atomic<bool> window_up{false};
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            if (QWidget* w = kit::shown_long_task_window(); w && w->windowHandle() && w->windowHandle()->isExposed())
                window_up = true;
        });
        probe.start(5);
        kit::long_task_options options;
        options.show_after_ms = 0;
        QWidget* over_given = nullptr;
        QWidget* owner = nullptr;
        bool window_behind = false;
        options.at_end = [&](QWidget* over) {
            over_given = over;
            test::when_modal([&](QWidget* box) {
                owner = box->parentWidget();
                window_behind = kit::shown_long_task_window() == over;
                box->close();
            });
            msg_box_big(QStringLiteral(" فهرست "), over);
        };
        QElapsedTimer waited;
        waited.start();
        const bool ended = kit::run_long_task(nullptr, QStringLiteral("آزمايش"), [&](work_progress& progress) {
            progress.begin_step(QStringLiteral("نوشتن"), 1);
            while (!window_up && waited.elapsed() < 20000)
                QThread::msleep(5);
        }, options);
        QVERIFY(ended);
        QVERIFY(window_up);
        QVERIFY(over_given && over_given->objectName() == QLatin1String("long_task_window"));
        QCOMPARE(owner, over_given);
        QVERIFY(window_behind);
        QVERIFY(!kit::shown_long_task_window());

        QWidget caller;
        QWidget* quick_over = nullptr;
        test::dialogue_recorder said;
        said.start();
        options.show_after_ms = 350;
        options.at_end = [&](QWidget* over) { quick_over = over; };
        QVERIFY(kit::run_long_task(&caller, QStringLiteral("آزمايش"), [](work_progress&) {}, options));
        QCOMPARE(quick_over, &caller);
    }

    void failure_reaches_the_caller()
    {
        test::dialogue_recorder said;
        said.start();
        bool caught = false;
        try {
            kit::run_long_task_on(nullptr, QStringLiteral("آزمايش"), params_, [](connection& conn, work_progress&) {
                transaction tx(conn);
                conn.exec(QStringLiteral("INSERT INTO work_probe (n) VALUES (1)"));
                conn.exec(QStringLiteral("INSERT INTO no_such_table (n) VALUES (1)"));
                tx.commit();
            });
        } catch (const db_error&) {
            caught = true;
        }
        QVERIFY(caught);
        QCOMPARE(rows(), 0);
        QVERIFY(said.shown.isEmpty());
    }
};

KAVON_DB_TEST_MAIN(tst_long_task)
#include "tst_long_task.moc"
