// Rows that have lines of a side table, asked both ways on the engine under
// test: looked for row by row (has_line) and read once as a set of keys
// (among_lines) give the same rows, each once, under the lines' own
// conditions and the link of several columns; row by row is kept so on
// every engine when asked for; lines of the rows' own table (a document's
// other lines) are told from the row itself.
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/dialect_extra_plan.h"
#include "database/store/declared_query.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::store;

class tst_store_lines : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    QList<qint64> found(bool as_set, int no, const QString& text, bool answered = false)
    {
        declared_query q(*conn_, QStringLiteral("kavon_auto_fax"));
        q.select({QStringLiteral("serial")}).equal(QStringLiteral("company"), 1);
        declared_query lines(*conn_, QStringLiteral("kavon_auto_arja_radif"));
        lines.equal(QStringLiteral("no"), no).contains_text(QStringLiteral("pasokh"), text);
        if (answered)
            lines.after(QStringLiteral("pasokh"), QString());
        const std::vector<std::pair<QString, QString>> link{{QStringLiteral("company"), QStringLiteral("company")},
                                                            {QStringLiteral("serial"), QStringLiteral("daftar_num")}};
        if (as_set)
            q.among_lines(lines, link);
        else
            q.has_line(lines, link);
        QList<qint64> out;
        const routines::record_set rows = q.order_by(QStringLiteral("serial")).rows();
        for (const QVariantList& r : rows.rows())
            out << r.at(0).toLongLong();
        return out;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("kavon_auto_fax"), QStringLiteral("kavon_auto_arja_radif"),
                                     QStringLiteral("sale_book_radif"), QStringLiteral("hasab_sanad"),
                                     QStringLiteral("hasab_sanad_radif")});
        // Invoice lines (company, invoice, line, item): invoice 5 of P1
        // alone, invoice 6 of P1 and P2, company 2's invoice 6 of P3.
        for (const auto& [company, serial, radif, part] :
             {std::tuple{1, 5, 1, "P1"}, {1, 6, 1, "P1"}, {1, 6, 2, "P2"}, {2, 6, 1, "P3"}})
            test::put_row(*conn_, QStringLiteral("sale_book_radif"),
                          {{"company", company}, {"serial", serial}, {"radif", radif}, {"no_sanad", 1},
                           {"part", QString::fromLatin1(part)}});
        for (short company : {1, 2})
            for (qint64 n = 1; n <= 4; ++n)
                conn_->exec(QStringLiteral("INSERT INTO kavon_auto_fax (company, serial, final) VALUES (?, ?, 0)"),
                            {company, n});
        // (company, document, kind, answer): 1 twice with the word, 2 of
        // another kind, 3 of another company, 4 none.
        const struct {
            int company;
            int number;
            int no;
            const char* answer;
        } lines[] = {{1, 1, 6, "تاييد شد"}, {1, 1, 6, "تاييد"}, {1, 2, 10, "تاييد"}, {2, 3, 6, "تاييد"}, {1, 3, 6, ""}};
        for (const auto& l : lines)
            conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja_radif (company, daftar_num, radif, no, pasokh) "
                                       "VALUES (?, ?, 0, ?, ?)"),
                        {l.company, l.number, l.no, QString::fromUtf8(l.answer)});
    }

    void both_ways_find_the_same_data()
    {
        QTest::addColumn<int>("no");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("a word, each document once") << 6 << "تاييد" << QList<qint64>{1};
        QTest::newRow("another kind") << 10 << "تاييد" << QList<qint64>{2};
        QTest::newRow("any line of the kind") << 6 << "" << QList<qint64>{1, 3};
        QTest::newRow("a word no line holds") << 6 << "رد" << QList<qint64>{};
    }
    void both_ways_find_the_same()
    {
        QFETCH(int, no);
        QFETCH(QString, text);
        QFETCH(QList<qint64>, expected);
        QCOMPARE(found(false, no, text), expected);
        QCOMPARE(found(true, no, text), expected);
    }

    // Rows read through a declared index are the rows read without it; an
    // index the table does not declare is refused.
    void through_a_declared_index()
    {
        const auto lines_of = [&](bool through) {
            declared_query q(*conn_, QStringLiteral("sale_book_radif"));
            if (through)
                q.through_index(QStringLiteral("PART"));
            q.select({QStringLiteral("serial"), QStringLiteral("radif")})
                .equal(QStringLiteral("company"), 1)
                .equal(QStringLiteral("part"), QStringLiteral("P1"))
                .order_by(QStringLiteral("serial"));
            QStringList out;
            const routines::record_set found = q.rows();
            for (const QVariantList& r : found.rows())
                out << r.value(0).toString() + u'/' + r.value(1).toString();
            return out;
        };
        QCOMPARE(lines_of(true), (QStringList{"5/1", "6/1"}));
        QCOMPARE(lines_of(true), lines_of(false));
        declared_query q(*conn_, QStringLiteral("sale_book_radif"));
        QVERIFY_THROWS_EXCEPTION(db_error, q.through_index(QStringLiteral("no_such_index")));
    }

    // Voucher lines of a long list of accounts whose voucher is among the
    // final ones: the set of vouchers is only tested on the accounts' lines.
    // Leading the (company, account, voucher) index beside the list, the
    // embedded engine would look up every account with every final voucher.
    void a_set_only_tested_beside_a_long_list()
    {
        for (const auto& [serial, final] : {std::pair{1, 1}, {2, 1}, {3, 0}})
            test::put_row(*conn_, QStringLiteral("hasab_sanad"),
                          {{"company", 1}, {"serial", serial}, {"final", QString::number(final)}});
        for (const auto& [serial, radif, account, debit] :
             {std::tuple{1, 1, "a1", 5}, {2, 1, "a2", 7}, {3, 1, "a1", 11}, {1, 2, "z9", 13}})
            test::put_row(*conn_, QStringLiteral("hasab_sanad_radif"),
                          {{"company", 1}, {"serial", serial}, {"radif", radif},
                           {"number5", QString::fromLatin1(account)}, {"debit", debit}});
        QVariantList accounts;
        for (int n = 1; n <= 1000; ++n)
            accounts << QStringLiteral("a%1").arg(n);
        declared_query vouchers(*conn_, QStringLiteral("hasab_sanad"));
        vouchers.equal(QStringLiteral("company"), 1).equal(QStringLiteral("final"), QStringLiteral("1"));
        declared_query lines(*conn_, QStringLiteral("hasab_sanad_radif"));
        lines.select({QStringLiteral("serial"), QStringLiteral("debit")})
            .equal(QStringLiteral("company"), 1)
            .in_list(QStringLiteral("number5"), accounts)
            .among_lines(vouchers, {{QStringLiteral("serial"), QStringLiteral("serial")}},
                         declared_query::set_use::set_only)
            .order_by(QStringLiteral("serial"));
        QList<qint64> debits;
        const routines::record_set read = lines.rows();
        for (const QVariantList& r : read.rows())
            debits << r.at(1).toLongLong();
        QCOMPARE(debits, (QList<qint64>{5, 7}));
        if (conn_->engine() != engine_kind::sqlite)
            return;
        const QString plan = plan_of(*conn_, lines.sql(), lines.params(), {}).text;
        QVERIFY2(!plan.contains(QLatin1String("serial=?")), qPrintable(plan));
    }

    // Lines whose answer is not empty: after the empty text.
    void answered_lines()
    {
        QCOMPARE(found(true, 6, QString(), true), QList<qint64>{1});
        QCOMPARE(found(false, 6, QString(), true), QList<qint64>{1});
    }

    // The lines of the invoices that have a line of an item, asked of the
    // lines' own table in each form: the row's own columns are never taken
    // for the other line's.
    void lines_of_the_same_table_data()
    {
        QTest::addColumn<int>("form");   // 0 has_line, 1 has_line_each_row, 2 among_lines
        QTest::addColumn<QString>("part");
        QTest::addColumn<QStringList>("expected");   // company/invoice/line
        for (int form = 0; form < 3; ++form) {
            const QString name = QStringList{"has_line", "each row", "among_lines"}.at(form);
            QTest::addRow("%s: an item of one invoice", qPrintable(name)) << form << "P2" << QStringList{"1/6/1", "1/6/2"};
            QTest::addRow("%s: an item of two", qPrintable(name)) << form << "P1"
                                                                 << QStringList{"1/5/1", "1/6/1", "1/6/2"};
            QTest::addRow("%s: another company's item", qPrintable(name)) << form << "P3" << QStringList{};
        }
    }
    void lines_of_the_same_table()
    {
        QFETCH(int, form);
        QFETCH(QString, part);
        QFETCH(QStringList, expected);
        declared_query q(*conn_, QStringLiteral("sale_book_radif"));
        q.select({QStringLiteral("company"), QStringLiteral("serial"), QStringLiteral("radif")})
            .equal(QStringLiteral("company"), 1);
        declared_query lines(*conn_, QStringLiteral("sale_book_radif"));
        lines.equal(QStringLiteral("part"), part);
        const std::vector<std::pair<QString, QString>> link{{QStringLiteral("company"), QStringLiteral("company")},
                                                            {QStringLiteral("serial"), QStringLiteral("serial")}};
        if (form == 0)
            q.has_line(lines, link);
        else if (form == 1)
            q.has_line_each_row(lines, link);
        else
            q.among_lines(lines, link);
        q.order_by(QStringLiteral("serial")).order_by(QStringLiteral("radif"));
        QStringList found;
        const routines::record_set rows = q.rows();
        for (const QVariantList& r : rows.rows())
            found << QStringLiteral("%1/%2/%3").arg(r.at(0).toInt()).arg(r.at(1).toInt()).arg(r.at(2).toInt());
        QCOMPARE(found, expected);
        QCOMPARE(q.count(), qint64(expected.size()));
    }

    // Row by row on every engine: the same rows as the joined forms, each
    // line lookup kept a subquery of its row (also under a page's limit).
    void each_row_form_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("a word") << "تاييد" << 0 << QList<qint64>{1};
        QTest::newRow("any line") << "" << 0 << QList<qint64>{1, 3};
        QTest::newRow("any line, the first page of one") << "" << 1 << QList<qint64>{1};
    }
    void each_row_form()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QList<qint64>, expected);
        const std::vector<std::pair<QString, QString>> link{{QStringLiteral("company"), QStringLiteral("company")},
                                                            {QStringLiteral("serial"), QStringLiteral("daftar_num")}};
        declared_query q(*conn_, QStringLiteral("kavon_auto_fax"));
        q.select({QStringLiteral("serial")}).equal(QStringLiteral("company"), 1);
        declared_query lines(*conn_, QStringLiteral("kavon_auto_arja_radif"));
        lines.equal(QStringLiteral("no"), 6).contains_text(QStringLiteral("pasokh"), text);
        q.has_line_each_row(lines, link).order_by(QStringLiteral("serial"));
        if (limit > 0)
            q.limit(limit);
        QList<qint64> out;
        const routines::record_set rows = q.rows();
        for (const QVariantList& r : rows.rows())
            out << r.at(0).toLongLong();
        QCOMPARE(out, expected);
        QCOMPARE(q.count(), qint64(limit > 0 ? 2 : expected.size()));
    }
};

KAVON_DB_TEST_MAIN(tst_store_lines)
#include "tst_store_lines.moc"
