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
        // The letters' six columns make batches of 1,000 rows on SQLite.
        for (int rows : {1, 199, 200, 201, 1234, 999, 1000, 1001, 2345})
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

    // Values of every kind come back as they went, whatever else their batch
    // holds: bytes from none to more than a batch's text buffers take (their
    // sum ends a batch early, and the rows after it make a shorter one),
    // texts in Persian, in ASCII and with the characters a stream escapes,
    // NULL.
    void every_value_arrives_whole()
    {
        test::create_tables(*conn_, {QStringLiteral("pictures")});
        const QStringList columns{QStringLiteral("company"), QStringLiteral("sanad"), QStringLiteral("no_sanad"),
                                  QStringLiteral("radif"),   QStringLiteral("picture"), QStringLiteral("person"),
                                  QStringLiteral("number")};
        const auto row = [](int n) {
            QByteArray picture(n % 7 == 0 ? 300 * 1024 + n : n * 37 % 2000 + 1, Qt::Uninitialized);
            for (qsizetype i = 0; i < picture.size(); ++i)
                picture[i] = char((i * 31 + n) % 256);
            return QVariantList{1, qint64(n) * 1000000007LL, n, n % 3,
                                n % 5 == 0 ? QVariant() : QVariant(picture),
                                QStringLiteral("كارمند %1 \\ \t ی").arg(n), QStringLiteral("No-%1").arg(n)};
        };
        const int rows = 450;
        {
            transaction tx(*conn_);
            bulk_inserter insert(*conn_, QStringLiteral("pictures"), columns);
            for (int n = 1; n <= rows; ++n)
                insert.add(row(n));
            insert.finish();
            tx.commit();
        }
        const std::vector<QVariantList> stored = conn_->rows(
            QStringLiteral("SELECT company, sanad, no_sanad, radif, picture, person, number FROM pictures ORDER BY no_sanad"));
        QCOMPARE(int(stored.size()), rows);
        for (int n = 1; n <= rows; ++n) {
            const QVariantList want = row(n);
            const QVariantList& got = stored[size_t(n - 1)];
            QCOMPARE(got[0].toInt(), 1);
            QCOMPARE(got[1].toLongLong(), want[1].toLongLong());
            QCOMPARE(got[2].toInt(), n);
            QCOMPARE(got[3].toInt(), n % 3);
            QCOMPARE(got[4].isNull(), !want[4].isValid());
            QCOMPARE(got[4].toByteArray(), want[4].toByteArray());
            QCOMPARE(got[5].toString(), want[5].toString());
            QCOMPARE(got[6].toString(), want[6].toString());
        }
        conn_->exec(QStringLiteral("DELETE FROM pictures"));
    }

    // A subject over its declared width, in the middle of a batch or in the
    // part after the last whole batch: the write fails, nothing stays.
    void refused_value_leaves_nothing_data()
    {
        QTest::addColumn<int>("refused");
        QTest::newRow("in a whole batch") << 150;
        QTest::newRow("in the last part") << 1430;
    }
    void refused_value_leaves_nothing()
    {
        QFETCH(int, refused);
        bool failed = false;
        try {
            transaction tx(*conn_);
            bulk_inserter insert(*conn_, QStringLiteral("kavon_sanad"), columns_);
            for (int n = 1; n <= 1450; ++n) {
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
