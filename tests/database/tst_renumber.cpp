// The renumbering primitive on one-byte numbers: a post's serial is a
// tinyint that cannot pass through negative numbers, and deleting post 3 of
// 5 shifts the posts and their three side tables of that company only.
#include <QApplication>
#include <QtTest>

#include "database/connection.h"
#include "database/renumber.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;

// Seeds companies 1 and 2 with the same five posts in four tables, works out the expected listing
// from the seeded one, then deletes one serial of company 1 and compares. The tables are created
// once, while each data row wipes and seeds them again. Rows are compared as sorted text, so one
// comparison covers both the shifted rows and those that must stay put.
class tst_renumber : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;
    // Drives table creation, the listing and the renumbering alike. A table added here also needs
    // an insert in the seeding loop, or it lists no rows and proves nothing.
    const QStringList tables{QStringLiteral("Kavon_adari"), QStringLiteral("Kavon_adari_vahead"),
                             QStringLiteral("Kavon_adari_sanad"), QStringLiteral("Kavon_adari_radif")};

    // "<table> <company>/<name>: <serial>" for every row.
    QStringList serials()
    {
        QStringList out;
        for (const QString& t : tables) {
            const QString name = t == QLatin1String("Kavon_adari_radif") ? QStringLiteral("name_arja") : QStringLiteral("name");
            for (const auto& r : conn_->rows(QStringLiteral("SELECT company, %1, serial FROM %2").arg(name, t)))
                out << QStringLiteral("%1 %2/%3: %4").arg(t, r.at(0).toString(), r.at(1).toString(), r.at(2).toString());
        }
        // The SELECT gives no order, so sorting makes two listings comparable.
        out.sort();
        return out;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, tables);
    }

    void delete_3_of_5_posts_data()
    {
        QTest::addColumn<qint64>("removed");
        QTest::newRow("middle") << qint64(3);
        // Nothing lies above 5, so no row shifts; removing 1 instead moves all four remaining
        // posts.
        QTest::newRow("last") << qint64(5);
        QTest::newRow("first") << qint64(1);
    }
    void delete_3_of_5_posts()
    {
        QFETCH(qint64, removed);
        fixture_.wipe();
        for (int company : {1, 2})
            for (int serial = 1; serial <= 5; ++serial) {
                // The name keeps the original serial, so a shifted row can still be told apart.
                const QString name = QStringLiteral("p%1").arg(serial);
                conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name) VALUES (?, ?, ?)"), {company, serial, name});
                conn_->exec(QStringLiteral("INSERT INTO Kavon_adari_vahead (company, serial, radif, name) VALUES (?, ?, 1, ?)"), {company, serial, name});
                conn_->exec(QStringLiteral("INSERT INTO Kavon_adari_sanad (company, serial, radif, name) VALUES (?, ?, 1, ?)"), {company, serial, name});
                conn_->exec(QStringLiteral("INSERT INTO Kavon_adari_radif (company, serial, name_arja) VALUES (?, ?, ?)"), {company, serial, name});
            }
        QStringList want;
        for (const QString& row : serials()) {
            // The leading space and the slash tie the match to the company field, not to a serial.
            const bool mine = row.contains(QStringLiteral(" 1/p"));
            const qint64 serial = row.section(u':', 1).trimmed().toLongLong();
            if (mine && serial == removed)
                continue;
            // With 3 removed, "Kavon_adari 1/p4: 4" becomes "Kavon_adari 1/p4: 3", while p1, p2
            // and company 2 pass unchanged.
            want << (mine && serial > removed ? row.section(u':', 0, 0) + QStringLiteral(": ") + QString::number(serial - 1) : row);
        }
        want.sort();
        std::vector<numbered_rows> sets;
        for (const QString& t : tables)
            sets.push_back({t, QStringLiteral("serial"), {{QStringLiteral("company"), 1}}});
        transaction tx(*conn_);
        delete_and_close_gap(*conn_, sets, removed);
        tx.commit();
        QCOMPARE(serials(), want);
    }
};

KAVON_DB_TEST_MAIN(tst_renumber)
#include "tst_renumber.moc"
