// What the shell asks about a user's posts, on the engine under test: the
// alert intervals of the posts in use, whether one is held, and the first
// post's interval, each within one company and for the name as given.
#include <QApplication>
#include <QtTest>
#include <algorithm>

#include "database/connection.h"
#include "documents/posts/user_posts.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::documents;

class tst_user_posts : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;

    void post(int serial, const QString& name, int active, int alarm_time, int company = 1)
    {
        test::put_row(*conn_, QStringLiteral("Kavon_adari"),
                      {{QStringLiteral("company"), company}, {QStringLiteral("serial"), serial},
                       {QStringLiteral("name"), name}, {QStringLiteral("active"), active},
                       {QStringLiteral("alarm_time"), alarm_time}});
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {QStringLiteral("Kavon_adari")});
    }
    void init() { fixture_.wipe(); }

    // Rows: the user's posts in company 1 (`active` 0: in use, and the alert
    // interval), and what each question answers for "زهرا".
    void posts_of_a_user_data()
    {
        QTest::addColumn<QList<int>>("actives");
        QTest::addColumn<QList<int>>("alarms");
        QTest::addColumn<QList<int>>("in_use");
        QTest::addColumn<bool>("holds");
        QTest::addColumn<int>("first");
        QTest::newRow("none") << QList<int>{} << QList<int>{} << QList<int>{} << false << 0;
        QTest::newRow("one in use") << QList<int>{0} << QList<int>{3} << QList<int>{3} << true << 3;
        QTest::newRow("one out of use") << QList<int>{1} << QList<int>{5} << QList<int>{} << false << 5;
        // Several posts: the same interval, as which one comes first is not
        // settled.
        QTest::newRow("two in use") << QList<int>{0, 0} << QList<int>{2, 2} << QList<int>{2, 2} << true << 2;
        QTest::newRow("one of two in use") << QList<int>{1, 0} << QList<int>{4, 4} << QList<int>{4} << true << 4;
    }
    void posts_of_a_user()
    {
        QFETCH(QList<int>, actives);
        QFETCH(QList<int>, alarms);
        QFETCH(QList<int>, in_use);
        QFETCH(bool, holds);
        QFETCH(int, first);
        const QString user = QStringLiteral("زهرا");
        for (int i = 0; i < actives.size(); ++i)
            post(i + 1, user, actives[i], alarms[i]);
        // Neither another company's post nor another user's counts.
        post(1, user, 0, 9, 2);
        post(9, QStringLiteral("مريم"), 0, 8);

        std::vector<int> got = active_post_alarm_times(*conn_, 1, user);
        std::sort(got.begin(), got.end());
        QCOMPARE(QList<int>(got.begin(), got.end()), in_use);
        QCOMPARE(holds_active_post(*conn_, 1, user), holds);
        QCOMPARE(first_post_alarm_time(*conn_, 1, user), first);
    }

    // The name is compared as given: the shell trims it where it must.
    void the_name_is_compared_as_given()
    {
        post(1, QStringLiteral("زهرا"), 0, 3);
        QVERIFY(active_post_alarm_times(*conn_, 1, QStringLiteral("زهرا ")).empty());
        QVERIFY(!holds_active_post(*conn_, 1, QStringLiteral("زهرا ")));
        QCOMPARE(first_post_alarm_time(*conn_, 1, QStringLiteral("زهرا ")), 0);
    }
};

KAVON_DB_TEST_MAIN(tst_user_posts)
#include "tst_user_posts.moc"
