// Writes whose parameters carry bytes (files, bodies, recordings) through
// the engine's quickest way of taking them: every byte kept, text and NULL
// beside them as the common statement binds them, quotes in the statement
// left alone, the rows changed counted, failures as the common statement
// fails, and a read left unfinished on the same connection no hindrance.
#include <QSqlQuery>
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;

class tst_binary_write : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;

    static QByteArray every_byte(int size)
    {
        QByteArray out(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            out[i] = char(i * 7 % 256);
        return out;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {QStringLiteral("data_public")});
    }
    void init() { fixture_.wipe(); }

    void values_kept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("null_bytes");
        QTest::newRow("every byte") << every_byte(512) << QStringLiteral("نامه") << false;
        QTest::newRow("zeros") << QByteArray(64, '\0') << QStringLiteral("a'b \"c\" ?") << false;
        QTest::newRow("empty bytes") << QByteArray("") << QString() << false;
        QTest::newRow("a megabyte") << every_byte(1024 * 1024) << QStringLiteral("بزرگ") << false;
        QTest::newRow("no bytes") << QByteArray() << QStringLiteral("خالي") << true;
    }
    void values_kept()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, null_bytes);
        // A mark inside quotes is the statement's own text, not a parameter.
        const int rows = conn_->exec_binary(
            QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, data, path, attach) "
                           "VALUES (?, ?, ?, ?, ?, 'is it?', ?)"),
            {1, qint64(9000000000), 11, 0, null_bytes ? QVariant() : QVariant(bytes), text});
        QCOMPARE(rows, 1);
        const auto stored = conn_->rows(QStringLiteral("SELECT data, path, attach, sanad FROM data_public WHERE company = 1"));
        QCOMPARE(int(stored.size()), 1);
        QCOMPARE(stored[0].at(0).isNull(), null_bytes);
        QCOMPARE(stored[0].at(0).toByteArray(), bytes);
        QCOMPARE(stored[0].at(1).toString(), QStringLiteral("is it?"));
        QCOMPARE(stored[0].at(2).toString(), text);
        QCOMPARE(stored[0].at(3).toLongLong(), qint64(9000000000));
    }

    // An update counts the rows it changed.
    void rows_counted()
    {
        for (int r = 0; r < 3; ++r)
            conn_->exec_binary(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, data) VALUES (1, 5, 6, ?, ?)"),
                               {r, QByteArray("old")});
        QCOMPARE(conn_->exec_binary(QStringLiteral("UPDATE data_public SET data = ? WHERE company = 1 AND radif < ?"),
                                    {QByteArray("new"), 2}),
                 2);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM data_public WHERE data = ?"), {QByteArray("new")}).toInt(), 2);
    }

    // A value the table refuses fails as any statement does, and the
    // transaction it was in keeps nothing.
    void failure_rolls_back()
    {
        bool failed = false;
        try {
            transaction tx(*conn_);
            conn_->exec_binary(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, data) VALUES (1, 1, 1, 0, ?)"),
                               {QByteArray("kept?")});
            conn_->exec_binary(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, data, extension) "
                                              "VALUES (1, 1, 1, 1, ?, ?)"),
                               {QByteArray("x"), QString(30, u'x')});   // wider than the column
            tx.commit();
        } catch (const db_error&) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM data_public")).toInt(), 0);
        // The connection goes on.
        QCOMPARE(conn_->exec_binary(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, data) VALUES (1, 1, 1, 0, ?)"),
                                    {QByteArray("after")}),
                 1);
    }

    // A read not yet read to its end does not stand in the way.
    void after_an_unfinished_read()
    {
        for (int r = 0; r < 5; ++r)
            conn_->exec_binary(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, data) VALUES (1, 7, 6, ?, ?)"),
                               {r, QByteArray("row")});
        QSqlQuery open = conn_->exec(QStringLiteral("SELECT radif FROM data_public WHERE sanad = 7 ORDER BY radif"));
        QVERIFY(open.next());
        QCOMPARE(conn_->exec_binary(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, data) VALUES (1, 8, 6, 0, ?)"),
                                    {QByteArray("while reading")}),
                 1);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT data FROM data_public WHERE sanad = 8")).toByteArray(), QByteArray("while reading"));
    }
};

KAVON_DB_TEST_MAIN(tst_binary_write)
#include "tst_binary_write.moc"
