// A run over a period: the records of the company and kind within the
// range, both ends included, changed by the rule in one transaction with its
// log row, under the kind's lock; a failed run keeps nothing.
#include <QApplication>
#include <QThread>
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect_extra_bulk.h"
#include "database/store/period_run.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::store;

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

// Letters of kind 2 made final from one date to another, only where not
// final for good; the numbering lock of their number is the kind's lock.
period_run finalising(const QString& from, const QString& to)
{
    period_run r;
    r.table = QStringLiteral("kavon_sanad");
    r.kind = {{QStringLiteral("no_sanad"), 2}};
    r.only = {{QStringLiteral("final_final"), 0}};
    r.range_column = QStringLiteral("daftar_date");
    r.from = from;
    r.to = to;
    r.set = {{QStringLiteral("final"), 1}, {QStringLiteral("person_ok"), QStringLiteral("tester")}};
    r.lock_number = QStringLiteral("daftar_num");
    r.log = write_log{u("قطعي نمودن"), u(" نامه ها از تاريخ ") + from + u(" تا ") + to, {},
                      QStringLiteral("kavon_carbar_control")};
    return r;
}

} // namespace

class tst_period_run : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture tables_;

    void put(connection& conn, qint64 number, const QString& date, int kind = 2, short company = 1, int ultimate = 0)
    {
        conn.exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, daftar_date, final_final) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {number, kind, company, date, ultimate});
    }

    // The numbers of the final letters, with their kind and company.
    QString finals()
    {
        QStringList out;
        for (const QVariantList& r : conn_->rows(QStringLiteral("SELECT company, no_sanad, daftar_num, person_ok FROM "
                                                                "kavon_sanad WHERE final = 1 ORDER BY company, no_sanad, "
                                                                "daftar_num")))
            out << QStringLiteral("%1.%2.%3%4").arg(r[0].toString(), r[1].toString(), r[2].toString(),
                                                   r[3].toString().isEmpty() ? QString() : QStringLiteral("+"));
        return out.join(u' ');
    }

    int count(const QString& sql) { return conn_->scalar(sql).toInt(); }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        tables_.create(*conn_, {QStringLiteral("kavon_sanad"), QStringLiteral("kavon_carbar_control"),
                                QStringLiteral("carbar_control")});
    }

    void init()
    {
        tables_.wipe();
        put(*conn_, 1, QStringLiteral("1403/01/01"));
        put(*conn_, 2, QStringLiteral("1403/01/15"));
        put(*conn_, 3, QStringLiteral("1403/02/01"));
        put(*conn_, 4, QStringLiteral("1403/02/02"));
        put(*conn_, 5, QStringLiteral("1403/01/20"), 2, 1, 1);   // final for good
        put(*conn_, 6, QStringLiteral("1403/01/20"), 1);         // another kind
        put(*conn_, 7, QStringLiteral("1403/01/20"), 2, 2);      // another company
    }

    // The records of the range, ends included, of the login's company and
    // the kind, meeting the run's equalities: changed by the rule and
    // counted; the log row written in the run's log as the login's user.
    void the_range_of_the_kind_is_changed_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("changed");
        QTest::addColumn<QString>("finals");
        QTest::newRow("both ends included") << "1403/01/15" << "1403/02/01" << 2 << "1.2.2+ 1.2.3+";
        QTest::newRow("the whole year") << "1403/01/01" << "1403/12/29" << 4 << "1.2.1+ 1.2.2+ 1.2.3+ 1.2.4+";
        QTest::newRow("an empty range") << "1403/03/01" << "1403/03/31" << 0 << "";
    }

    void the_range_of_the_kind_is_changed()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, changed);
        QFETCH(QString, finals);
        QCOMPARE(run_period(test::store_login(*conn_), finalising(from, to)), changed);
        QCOMPARE(this->finals(), finals);
        const auto log = conn_->rows(QStringLiteral("SELECT amal, attach, serial, company FROM kavon_carbar_control"));
        QCOMPARE(int(log.size()), 1);
        QCOMPARE(log[0][0].toString().trimmed(), u("قطعي نمودن"));
        QCOMPARE(log[0][1].toString(), u(" نامه ها از تاريخ ") + from + u(" تا ") + to);
        QCOMPARE(log[0][2].toInt(), 7);
        QCOMPARE(log[0][3].toInt(), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM carbar_control")), 0);
    }

    // An update the table refuses keeps every record as it was and writes
    // no log row.
    void a_failed_run_keeps_nothing()
    {
        period_run run = finalising(QStringLiteral("1403/01/01"), QStringLiteral("1403/12/29"));
        run.set.emplace_back(QStringLiteral("name_gir"), QVariant());   // a value is required
        QVERIFY_THROWS_EXCEPTION(db_error, run_period(test::store_login(*conn_), run));
        QCOMPARE(finals(), QString());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
    }

    // A kept run over many letters has the old versions of the rows it
    // rewrote cleared (on PostgreSQL the table's pages are all-visible
    // again, as only a vacuum makes them), so that the next run finds room on
    // the same pages; the clearing runs in the background, never on the
    // user's connection, and the run does not wait for it. A run inside the
    // caller's transaction leaves that to the server and is kept with the
    // transaction.
    void a_kept_run_clears_its_old_row_versions()
    {
        for (int n = 10; n < 410; ++n)
            put(*conn_, n, QStringLiteral("1403/05/01"));
        QStringList sent;
        conn_->watch_statements([&](const QString& sql) { sent << sql.simplified(); });
        QCOMPARE(run_period(test::store_login(*conn_), finalising(QStringLiteral("1403/01/01"), QStringLiteral("1403/12/29"))),
                 404);
        conn_->watch_statements({});
        QVERIFY2(sent.filter(QRegularExpression(QStringLiteral("^VACUUM"), QRegularExpression::CaseInsensitiveOption))
                     .isEmpty(),
                 qPrintable(sent.join(u'\n')));
        await_old_row_versions_cleared(*conn_, QStringLiteral("kavon_sanad"));
        if (conn_->engine() == engine_kind::postgres) {
            const auto pages = conn_->rows(
                QStringLiteral("SELECT relpages, relallvisible FROM pg_class WHERE oid = 'kavon_sanad'::regclass"));
            // The catalogue's counts are made by a vacuum only: the pages
            // the new letters took, nearly all of them clean.
            const int all = pages.at(0).at(0).toInt(), clean = pages.at(0).at(1).toInt();
            QVERIFY2(all > 1 && clean * 10 >= all * 9, qPrintable(QStringLiteral("%1 of %2 pages clean").arg(clean).arg(all)));
        }
        period_run reopen = finalising(QStringLiteral("1403/01/01"), QStringLiteral("1403/12/29"));
        reopen.set = {{QStringLiteral("final"), 0}};
        {
            transaction tx(*conn_);
            QCOMPARE(run_period(test::store_login(*conn_), reopen), 404);
            tx.commit();
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE final = 1")), 0);
    }

    // A save of the kind holds the kind's lock while it writes a record of
    // the period: the run waits for it and changes that record too.
    void a_run_waits_for_a_save_of_its_kind()
    {
        const connection_params params = conn_->params();
        transaction tx(*conn_);
        const qint64 number = next_number(*conn_, QStringLiteral("kavon_sanad"), QStringLiteral("daftar_num"),
                                          {{QStringLiteral("company"), 1}, {QStringLiteral("no_sanad"), 2}});
        QString failure;
        int changed = -1;
        QThread* other = test::start_second_station(params, failure, [&](connection& conn2) {
            changed = run_period(test::store_login(conn2),
                                 finalising(QStringLiteral("1403/01/01"), QStringLiteral("1403/12/29")));
        });
        put(*conn_, number, QStringLiteral("1403/03/01"));
        tx.commit();
        QVERIFY(other->wait(60000));
        delete other;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(changed, 5);
        QCOMPARE(finals(), QStringLiteral("1.2.1+ 1.2.2+ 1.2.3+ 1.2.4+ 1.2.6+"));
    }
};

KAVON_DB_TEST_MAIN(tst_period_run)
#include "tst_period_run.moc"
