// The planner's statistics after a refresh are true enough on a table whose
// leading index columns hold one value in every row (one company, one
// kind): the numbering look-up walks the number's own index. A range tested
// on each row never sends a statement through its column's index, also in
// the plan the server keeps for a statement run again. Rows deleted in
// bulk leave their room to the next writes. Rows written in bulk are read
// through an index that holds every column a statement asks for without a
// visit to the table, once their statistics are taken.
#include <QRegularExpression>
#include <QTest>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/dialect_extra_maintenance.h"
#include "database/store/declared_query.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

// Whether the server's log reached the disk up to what was written so far,
// within ten seconds; the embedded engine has it there at once.
bool commits_on_disk(connection& conn)
{
    if (conn.engine() != engine_kind::postgres)
        return true;
    const QString written = conn.scalar(QStringLiteral("SELECT pg_current_wal_insert_lsn()::text")).toString();
    return QTest::qWaitFor(
        [&] { return conn.scalar(QStringLiteral("SELECT pg_current_wal_flush_lsn() >= ?::pg_lsn"), {written}).toBool(); },
        10000);
}

} // namespace

class tst_planner_statistics : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn;

    // The engine's plan for `select`, one line of text.
    QString plan_of(const QString& select) { return plan_of(*conn, select); }
    static QString plan_of(connection& on, const QString& select)
    {
        const QString explain = on.engine() == engine_kind::sqlite ? QStringLiteral("EXPLAIN QUERY PLAN ")
                                                                   : QStringLiteral("EXPLAIN ");
        QStringList lines;
        for (const QVariantList& row : on.rows(explain + select))
            lines << row.last().toString();
        return lines.join(QLatin1Char('\n'));
    }

    // The engine's plans of `sql` with `params` bound: on a server as
    // planned for these values and as the plan it keeps for the statement
    // run again with any values.
    QStringList plans_of(QString sql, const QVariantList& params)
    {
        QStringList plans;
        if (conn->engine() == engine_kind::sqlite) {
            QStringList lines;
            for (const QVariantList& row : conn->rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params))
                lines << row.last().toString();
            plans << lines.join(QLatin1Char('\n'));
            return plans;
        }
        QStringList values;
        for (int n = 1; sql.contains(QLatin1Char('?')); ++n)
            sql.replace(sql.indexOf(QLatin1Char('?')), 1, QStringLiteral("$%1").arg(n));
        for (const QVariant& v : params)
            values << QStringLiteral("'%1'").arg(v.toString());
        conn->exec(QStringLiteral("PREPARE tested AS ") + sql);
        for (const QString& mode : {QStringLiteral("force_custom_plan"), QStringLiteral("force_generic_plan")}) {
            conn->exec(QStringLiteral("SET plan_cache_mode = ") + mode);
            QStringList lines;
            for (const QVariantList& row :
                 conn->rows(QStringLiteral("EXPLAIN EXECUTE tested (%1)").arg(values.join(QStringLiteral(", ")))))
                lines << row.last().toString();
            plans << lines.join(QLatin1Char('\n'));
        }
        conn->exec(QStringLiteral("DEALLOCATE tested"));
        conn->exec(QStringLiteral("RESET plan_cache_mode"));
        return plans;
    }

private slots:
    void initTestCase()
    {
        conn = test::fresh_database();
        test::create_tables(*conn, {QStringLiteral("kavon_auto_arja"), QStringLiteral("gharar_sanad")});
        transaction tx(*conn);
        conn->exec(QStringLiteral(
            "INSERT INTO kavon_auto_arja (daftar_num, mahal, company, radif, no, faras) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
            "SELECT i, 'دبيرخانه', 1, 1, 1, '0' FROM n"));
        // 100,000 contracts of one year, 50 to each of 2,000 parties.
        conn->exec(QStringLiteral(
            "INSERT INTO gharar_sanad (serial, number, date, person, no, final, company) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
            "SELECT i, 'G' || i, CASE WHEN i % 2 = 0 THEN '1403/02/01' ELSE '1403/09/01' END, 'p' || (i % 2000), "
            "'فروش', '1', 1 FROM n"));
        tx.commit();
        conn->sql().refresh_statistics(*conn);
    }

    void numbering_look_up_uses_the_number_index_data()
    {
        QTest::addColumn<QString>("select");
        QTest::newRow("the largest number from a number on")
            << "SELECT MAX(daftar_num) FROM kavon_auto_arja WHERE daftar_num >= 99000 AND company = 1 AND no = 1";
        QTest::newRow("the rows from a number on")
            << "SELECT daftar_num FROM kavon_auto_arja WHERE daftar_num >= 99990 AND company = 1 AND no = 1";
    }

    void numbering_look_up_uses_the_number_index()
    {
        QFETCH(QString, select);
        const QString plan = plan_of(select);
        QVERIFY2(plan.contains(QLatin1String("kavon_auto_arja__daftar_num"), Qt::CaseInsensitive), qPrintable(plan));
    }

    // A party's contracts of a period that holds every contract are found
    // along the party, the dates tested on each row, whatever the values:
    // as planned for these values and, on a server, as the plan it keeps
    // for the statement run again with any values.
    void a_row_tested_range_keeps_out_of_its_index()
    {
        store::declared_query q(*conn, QStringLiteral("gharar_sanad"));
        q.select({QStringLiteral("serial")})
            .equal(QStringLiteral("company"), 1)
            .range_row_tested(QStringLiteral("date"), QStringLiteral("1403/01/01"), QStringLiteral("1403/12/30"))
            .equal(QStringLiteral("person"), QStringLiteral("p7"))
            .order_by(QStringLiteral("serial"));
        const QStringList plans = plans_of(q.sql(), q.params());
        for (const QString& plan : plans) {
            QVERIFY2(plan.contains(QLatin1String("gharar_sanad__company_person"), Qt::CaseInsensitive), qPrintable(plan));
            QVERIFY2(!plan.contains(QRegularExpression(QStringLiteral("gharar_sanad__(company_)?date\\b"),
                                                       QRegularExpression::CaseInsensitiveOption)),
                     qPrintable(plan));
        }
    }

    // A range along the order gives the rows and counts of a plain range,
    // one bound or both; the count over them is found along the party,
    // the dates tested on each row, also in the plan a server keeps.
    void a_range_along_the_order_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("both bounds") << "1403/01/01" << "1403/12/30";
        QTest::newRow("from its day") << "1403/09/01" << "";
        QTest::newRow("up to its day") << "" << "1403/09/01";
        QTest::newRow("neither") << "" << "";
    }

    void a_range_along_the_order()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        const auto bound = [](const QString& d) { return d.isEmpty() ? QVariant() : QVariant(d); };
        const auto query = [&](bool along) {
            store::declared_query q(*conn, QStringLiteral("gharar_sanad"));
            q.select({QStringLiteral("serial"), QStringLiteral("date")})
                .equal(QStringLiteral("company"), 1)
                .equal(QStringLiteral("person"), QStringLiteral("p7"));
            if (along)
                q.range_along_order(QStringLiteral("date"), bound(from), bound(to));
            else
                q.range(QStringLiteral("date"), bound(from), bound(to));
            q.order_by(QStringLiteral("date")).order_by(QStringLiteral("serial"));
            return q;
        };
        const store::declared_query along = query(true), plain = query(false);
        QCOMPARE(along.count(), plain.count());
        QVERIFY(along.count() > 0);
        using fig = store::declared_query::figure;
        QCOMPARE(along.figures({{fig::sum, QStringLiteral("serial")}}), plain.figures({{fig::sum, QStringLiteral("serial")}}));
        store::declared_query page = along, plain_page = plain;
        QCOMPARE(page.limit(20).rows().rows(), plain_page.limit(20).rows().rows());
        // The page run again is planned anew each time on a server, never
        // kept with a plan made for no values.
        const int kept = conn->kept_count();
        for (int run = 0; run < 3; ++run)
            (void)page.rows();
        if (conn->engine() == engine_kind::postgres)
            QCOMPARE(conn->kept_count(), kept);
        if (from.isEmpty() && to.isEmpty())
            return;
        QVariantList p;
        const QString counted = along.count_sql(p);
        for (const QString& plan : plans_of(counted, p)) {
            QVERIFY2(plan.contains(QLatin1String("gharar_sanad__company_person"), Qt::CaseInsensitive), qPrintable(plan));
            QVERIFY2(!plan.contains(QRegularExpression(QStringLiteral("gharar_sanad__(company_)?date\\b"),
                                                       QRegularExpression::CaseInsensitiveOption)),
                     qPrintable(plan));
        }
    }

    // Bulk work on one table measures that one, true enough for the
    // numbering look-up to walk the number's index; the file's other
    // tables are left as they were (a server's own rounds may measure any
    // table at any time).
    void bulk_work_measures_the_tables_written()
    {
        auto fresh = test::fresh_database();
        test::create_tables(*fresh, {QStringLiteral("kavon_auto_arja"), QStringLiteral("gharar_sanad")});
        transaction tx(*fresh);
        fresh->exec(QStringLiteral(
            "INSERT INTO kavon_auto_arja (daftar_num, mahal, company, radif, no, faras) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
            "SELECT i, 'دبيرخانه', 1, 1, 1, '0' FROM n"));
        fresh->exec(QStringLiteral(
            "INSERT INTO gharar_sanad (serial, number, date, person, no, final, company) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "SELECT i, 'G' || i, '1403/02/01', 'p' || (i % 20), 'فروش', '1', 1 FROM n"));
        tx.commit();
        refresh_bulk_statistics(*fresh, {QStringLiteral("KAVON_AUTO_ARJA")});
        QVERIFY(table_has_statistics(*fresh, QStringLiteral("kavon_auto_arja")));
        if (fresh->engine() == engine_kind::sqlite)
            QVERIFY(!table_has_statistics(*fresh, QStringLiteral("gharar_sanad")));
        const QString plan = plan_of(
            *fresh, QStringLiteral("SELECT MAX(daftar_num) FROM kavon_auto_arja WHERE daftar_num >= 19000 AND company = 1 AND no = 1"));
        QVERIFY2(plan.contains(QLatin1String("kavon_auto_arja__daftar_num"), Qt::CaseInsensitive), qPrintable(plan));
    }

    // A centre's cards, every tenth of the table's rows, summed by item
    // through the index that holds the centre, the item and the prices:
    // after bulk work the index answers alone, no row read from the
    // table. Inside a transaction the statistics are taken and the
    // transaction goes on.
    void bulk_work_leaves_covering_reads_to_the_index_data()
    {
        QTest::addColumn<bool>("whole_database");
        QTest::addColumn<bool>("in_transaction");
        QTest::newRow("every table") << true << false;
        QTest::newRow("the table written") << false << false;
        QTest::newRow("every table, inside a transaction") << true << true;
        QTest::newRow("the table written, inside a transaction") << false << true;
    }

    void bulk_work_leaves_covering_reads_to_the_index()
    {
        QFETCH(bool, whole_database);
        QFETCH(bool, in_transaction);
        auto fresh = test::fresh_database();
        test::create_tables(*fresh, {QStringLiteral("amval_sanad")});
        fresh->exec(QStringLiteral(
            "INSERT INTO amval_sanad (label, part, kharid_price, tamam, center, date, company) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
            "SELECT '' || i, 'P' || (i % 100), 100 + i % 7, 110, 'C' || (i % 10), '1403/02/01', 1 FROM n"));
        // A server that commits without waiting for its log to reach the
        // disk (as the test cluster does) marks only the pages whose rows'
        // commit is there: the pass waits for the rows written to get there.
        QVERIFY(commits_on_disk(*fresh));
        const auto refresh = [&] {
            if (whole_database)
                fresh->sql().refresh_statistics(*fresh);
            else
                refresh_bulk_statistics(*fresh, {QStringLiteral("AMVAL_SANAD")});
        };
        if (in_transaction) {
            transaction tx(*fresh);
            refresh();
            fresh->exec(QStringLiteral("UPDATE amval_sanad SET tamam = 120 WHERE label = '1'"));
            tx.commit();
            QVERIFY(table_has_statistics(*fresh, QStringLiteral("amval_sanad")));
            QCOMPARE(fresh->scalar(QStringLiteral("SELECT tamam FROM amval_sanad WHERE label = '1'")).toInt(), 120);
            return;
        }
        refresh();
        QVERIFY(table_has_statistics(*fresh, QStringLiteral("amval_sanad")));
        const QString sum = QStringLiteral("SELECT part, COUNT(*), SUM(kharid_price), SUM(tamam) FROM amval_sanad "
                                           "WHERE company = 1 AND center = 'C0' AND date >= '1403/01/01' GROUP BY part");
        QStringList lines;
        if (fresh->engine() == engine_kind::sqlite) {
            for (const QVariantList& row : fresh->rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sum))
                lines << row.last().toString();
            const QString plan = lines.join(QLatin1Char('\n'));
            QVERIFY2(plan.contains(QLatin1String("COVERING INDEX amval_sanad__company_center_held"), Qt::CaseInsensitive),
                     qPrintable(plan));
            return;
        }
        // A server shared with other work may keep back a page's mark for
        // a moment (a reader still running there): the pass, run again,
        // marks it then.
        QString plan;
        const auto index_only = [&] {
            lines.clear();
            for (const QVariantList& row : fresh->rows(QStringLiteral("EXPLAIN (ANALYZE, TIMING OFF) ") + sum))
                lines << row.last().toString();
            plan = lines.join(QLatin1Char('\n'));
            return plan.contains(QLatin1String("Index Only Scan using amval_sanad__company_center_held"))
                && plan.contains(QLatin1String("Heap Fetches: 0"));
        };
        for (int round = 0; round < 20 && !index_only(); ++round) {
            QTest::qWait(500);
            refresh();
        }
        QVERIFY2(plan.contains(QLatin1String("Index Only Scan using amval_sanad__company_center_held")), qPrintable(plan));
        QVERIFY2(plan.contains(QLatin1String("Heap Fetches: 0")), qPrintable(plan));
    }

    // After a bulk delete the table's room is free again and its
    // statistics count the rows left: the same rows written again fit in
    // the pages the deleted ones held. Inside a transaction nothing is
    // sent and the transaction goes on.
    void settling_deleted_rows_frees_their_room()
    {
        auto fresh = test::fresh_database();
        test::create_tables(*fresh, {QStringLiteral("kavon_auto_arja")});
        const QString fill = QStringLiteral(
            "INSERT INTO kavon_auto_arja (daftar_num, mahal, company, radif, no, faras) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
            "SELECT i, 'دبيرخانه', ?, 1, 1, '0' FROM n");
        const bool sqlite = fresh->engine() == engine_kind::sqlite;
        const auto size = [&] {
            return fresh->scalar(sqlite ? QStringLiteral("PRAGMA page_count")
                                        : QStringLiteral("SELECT pg_relation_size('kavon_auto_arja')"))
                .toLongLong();
        };
        fresh->exec(fill, {1});
        fresh->exec(fill, {2});
        const qint64 full = size();
        fresh->exec(QStringLiteral("DELETE FROM kavon_auto_arja WHERE company = 2"));
        // The deleted rows' room is freed only once their commit is on disk.
        QVERIFY(commits_on_disk(*fresh));
        {
            transaction tx(*fresh);
            QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                     settle_deleted_rows(*fresh, {QStringLiteral("kavon_auto_arja")}));
            QCOMPARE(fresh->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja")).toInt(), 20000);
            tx.commit();
        }
        settle_deleted_rows(*fresh, {QStringLiteral("KAVON_AUTO_ARJA")});
        const QVariant counted = fresh->scalar(
            sqlite ? QStringLiteral("SELECT CAST(stat AS INTEGER) FROM sqlite_stat1 WHERE tbl = 'kavon_auto_arja' LIMIT 1")
                   : QStringLiteral("SELECT CAST(reltuples AS bigint) FROM pg_class WHERE relname = 'kavon_auto_arja'"));
        QCOMPARE(counted.toLongLong(), 20000);
        fresh->exec(fill, {2});
        // A page or two of the engine's own bookkeeping may come on top.
        QVERIFY2(size() <= full + full / 50, qPrintable(QStringLiteral("%1 against %2").arg(size()).arg(full)));
    }

    // A connection that read the table while it had no statistics
    // measures it as it closes; the next connection's numbering look-up
    // walks the number's index.
    void closing_measures_true_statistics()
    {
        const connection_params params = conn->params();
        if (conn->engine() == engine_kind::sqlite) {
            conn->exec(QStringLiteral("DELETE FROM sqlite_stat1 WHERE tbl = ?"), {QStringLiteral("kavon_auto_arja")});
            conn.reset();
            conn = connection::open(params);
        }
        // A query that leans on the statistics, so the closing check looks
        // at the table.
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja WHERE company = ? AND no = ? "
                                             "AND faras = ?"),
                              {1, 1, QStringLiteral("0")})
                     .toInt(),
                 100000);
        conn.reset();
        conn = connection::open(params);
        const QString plan = plan_of(QStringLiteral(
            "SELECT MAX(daftar_num) FROM kavon_auto_arja WHERE daftar_num >= 99000 AND company = 1 AND no = 1"));
        QVERIFY2(plan.contains(QLatin1String("kavon_auto_arja__daftar_num"), Qt::CaseInsensitive), qPrintable(plan));
    }
};

KAVON_DB_TEST_MAIN(tst_planner_statistics)
#include "tst_planner_statistics.moc"
