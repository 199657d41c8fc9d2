// Notifications between the connections of one database on the engine
// under test: a listener of the channel on another connection of the same
// database hears the payload as sent; another channel, another database
// and a listener whose context is gone hear nothing.
#include <QCoreApplication>
#include <QtTest>
#include <memory>

#include "database/connection.h"
#include "database/dialect_extra_notice.h"
#include "tests/support/test_database.h"

using namespace kavon;

class tst_notifications : public QObject {
    Q_OBJECT

private slots:
    void heard_on_the_same_database_only()
    {
        std::unique_ptr<connection> sender = test::fresh_database();
        std::unique_ptr<connection> second = connection::open(sender->params());
        std::unique_ptr<connection> elsewhere = test::fresh_database();

        QObject context;
        QStringList heard;
        QStringList other_channel;
        QStringList other_database;
        QVERIFY(listen_notifications(*second, QStringLiteral("probe"), &context,
                                     [&heard](const QString& p) { heard << p; }));
        QVERIFY(listen_notifications(*second, QStringLiteral("probe_other"), &context,
                                     [&other_channel](const QString& p) { other_channel << p; }));
        QVERIFY(listen_notifications(*elsewhere, QStringLiteral("probe"), &context,
                                     [&other_database](const QString& p) { other_database << p; }));
        auto gone = std::make_unique<QObject>();
        QStringList after_gone;
        QVERIFY(listen_notifications(*second, QStringLiteral("probe"), gone.get(),
                                     [&after_gone](const QString& p) { after_gone << p; }));
        gone.reset();

        // A payload is bound: quotes and tabs travel as they are.
        const QString payload = QStringLiteral("1\t2\tO'Neil; نام");
        post_notification(*sender, QStringLiteral("probe"), payload);
        post_notification(*sender, QStringLiteral("probe"), QStringLiteral("second"));
        QTRY_COMPARE_WITH_TIMEOUT(heard, (QStringList{payload, QStringLiteral("second")}), 5000);
        QTest::qWait(100);
        QVERIFY(other_channel.isEmpty());
        QVERIFY(other_database.isEmpty());
        QVERIFY(after_gone.isEmpty());
    }

    // A notification sent inside a transaction is heard once it commits;
    // one rolled back is never heard.
    void heard_after_commit()
    {
        std::unique_ptr<connection> sender = test::fresh_database();
        std::unique_ptr<connection> second = connection::open(sender->params());
        QObject context;
        QStringList heard;
        QVERIFY(listen_notifications(*second, QStringLiteral("probe"), &context,
                                     [&heard](const QString& p) { heard << p; }));
        if (sender->engine() == engine_kind::postgres) {
            {
                transaction tx(*sender);
                post_notification(*sender, QStringLiteral("probe"), QStringLiteral("rolled back"));
            }
            transaction tx(*sender);
            post_notification(*sender, QStringLiteral("probe"), QStringLiteral("kept"));
            QTest::qWait(100);
            QVERIFY(heard.isEmpty());
            tx.commit();
        } else {
            post_notification(*sender, QStringLiteral("probe"), QStringLiteral("kept"));
        }
        QTRY_COMPARE_WITH_TIMEOUT(heard, QStringList{QStringLiteral("kept")}, 5000);
    }
};

KAVON_DB_TEST_MAIN(tst_notifications)
#include "tst_notifications.moc"
