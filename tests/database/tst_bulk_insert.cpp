// Many rows written by the bulk inserter on the engine under test: every
// row arrives with its values whatever the count against the batches the
// engine gathers (one row, a batch less one, a batch, a batch and one,
// several batches and a part), the contains-search index of the table knows
// each, and a refused value fails the write so that the transaction leaves
// nothing behind.
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect_extra_bulk.h"
#include "database/store/declared_query.h"
#include "tests/support/test_database.h"

using namespace kavon;

class tst_bulk_insert : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    const QStringList columns_{QStringLiteral("company"), QStringLiteral("no_sanad"), QStringLiteral("daftar_num"),
                               QStringLiteral("mozoh"),   QStringLiteral("attach"),   QStringLiteral("final")};

    QVariantList letter(int n) const
    {
        return {1, 1, n, QStringLiteral("موضوع %1").arg(n), QStringLiteral("شرح نامه %1 پايان").arg(n), n % 2};
    }

    void write(int count)
    {
        transaction tx(*conn_);
        bulk_inserter insert(*conn_, QStringLiteral("kavon_sanad"), columns_);
        for (int n = 1; n <= count; ++n)
            insert.add(letter(n));
        insert.finish();
        tx.commit();
    }

    qint64 count(const QString& where = QStringLiteral("1 = 1")) const
    {
        return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE ") + where).toLongLong();
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("kavon_sanad")});
    }
    void init() { conn_->exec(QStringLiteral("DELETE FROM kavon_sanad")); }

    void every_row_arrives_data()
    {
        QTest::addColumn<int>("rows");
        for (int rows : {1, 199, 200, 201, 1234})
            QTest::newRow(qPrintable(QString::number(rows))) << rows;
    }
    void every_row_arrives()
    {
        QFETCH(int, rows);
        write(rows);
        QCOMPARE(count(), rows);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT SUM(daftar_num) FROM kavon_sanad")).toLongLong(),
                 qint64(rows) * (rows + 1) / 2);
        QCOMPARE(count(QStringLiteral("final = 1")), (rows + 1) / 2);
        // The first and the last row whole, each value in its column.
        for (int n : {1, rows}) {
            const QVariantList stored = conn_->rows(QStringLiteral("SELECT company, no_sanad, daftar_num, mozoh, attach, "
                                                                   "final FROM kavon_sanad WHERE daftar_num = ?"),
                                                    {n})
                                            .at(0);
            QCOMPARE(stored.size(), columns_.size());
            for (int c = 0; c < stored.size(); ++c)
                QCOMPARE(stored[c].toString(), letter(n)[c].toString());
        }
        // The contains-search index over the remarks knows the last row.
        store::declared_query q(*conn_, QStringLiteral("kavon_sanad"));
        q.select({QStringLiteral("daftar_num")})
            .equal(QStringLiteral("company"), 1)
            .contains_text(QStringLiteral("attach"), QStringLiteral("نامه %1 پا").arg(rows));
        const routines::record_set found = q.rows();
        QCOMPARE(int(found.rows().size()), 1);
        QCOMPARE(found.rows().front().at(0).toInt(), rows);
    }

    // A subject over its declared width, in the middle of a batch or in the
    // part after the last whole batch: the write fails, nothing stays.
    void refused_value_leaves_nothing_data()
    {
        QTest::addColumn<int>("refused");
        QTest::newRow("in a whole batch") << 150;
        QTest::newRow("in the last part") << 430;
    }
    void refused_value_leaves_nothing()
    {
        QFETCH(int, refused);
        bool failed = false;
        try {
            transaction tx(*conn_);
            bulk_inserter insert(*conn_, QStringLiteral("kavon_sanad"), columns_);
            for (int n = 1; n <= 450; ++n) {
                QVariantList row = letter(n);
                if (n == refused)
                    row[3] = QString(41, u'م');
                insert.add(row);
            }
            insert.finish();
            tx.commit();
        } catch (const db_error&) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(count(), 0);
        // The table takes rows again afterwards.
        write(3);
        QCOMPARE(count(), 3);
    }
};

KAVON_DB_TEST_MAIN(tst_bulk_insert)
#include "tst_bulk_insert.moc"
