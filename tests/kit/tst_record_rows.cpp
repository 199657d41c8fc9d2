// Records read from a read's rows and rows made of records: each value in
// the member of its place, a text trimmed only where it is marked so, a
// NULL the member's empty value; the rows of records back in the members'
// order; records ordered by their members in turn. A report's sheets and
// columns declared as rows of tables.
#include <QtTest>

#include "kit/report/record_rows.h"
#include "kit/report/report_rows.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::kit;

namespace {

struct account {
    QString number, name;
    qint64 debit = 0;
    short level = 0;
};

} // namespace

class tst_record_rows : public QObject {
    Q_OBJECT

private slots:
    void records_of_read_rows_data()
    {
        QTest::addColumn<QVariantList>("row");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("debit");
        QTest::addColumn<int>("level");
        QTest::newRow("as read") << QVariantList{QStringLiteral("01"), QStringLiteral("a"), qint64(12), 5}
                                 << QStringLiteral("01") << QStringLiteral("a") << qint64(12) << 5;
        QTest::newRow("only the marked text trimmed")
            << QVariantList{QStringLiteral(" 01 "), QStringLiteral(" a "), 7, 2} << QStringLiteral("01")
            << QStringLiteral(" a ") << qint64(7) << 2;
        QTest::newRow("NULLs empty") << QVariantList{QVariant(), QVariant(), QVariant(), QVariant()} << QString()
                                     << QString() << qint64(0) << 0;
        QTest::newRow("a number read as text")
            << QVariantList{QStringLiteral("9"), QString(), QStringLiteral("4000000000"), 1} << QStringLiteral("9")
            << QString() << qint64(4000000000) << 1;
    }

    void records_of_read_rows()
    {
        QFETCH(QVariantList, row);
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(qint64, debit);
        QFETCH(int, level);
        const std::vector<account> read = records_of<account>({row, row}, trimmed{&account::number}, &account::name,
                                                              &account::debit, &account::level);
        QCOMPARE(read.size(), size_t(2));
        for (const account& a : read) {
            QCOMPARE(a.number, number);
            QCOMPARE(a.name, name);
            QCOMPARE(a.debit, debit);
            QCOMPARE(int(a.level), level);
        }
        // And back: the members in the order named.
        const std::vector<QVariantList> rows = member_rows(read, &account::debit, &account::number);
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[1], (QVariantList{debit, number}));
    }

    // Ordered by the first member, an equal one by the next; neither of two
    // equal records before the other.
    void ordered_by_members_data()
    {
        QTest::addColumn<QString>("a_number");
        QTest::addColumn<QString>("a_name");
        QTest::addColumn<QString>("b_number");
        QTest::addColumn<QString>("b_name");
        QTest::addColumn<bool>("a_first");
        QTest::addColumn<bool>("b_first");
        QTest::newRow("by the first") << "1" << "z" << "2" << "a" << true << false;
        QTest::newRow("an equal first, by the next") << "1" << "b" << "1" << "a" << false << true;
        QTest::newRow("equal") << "1" << "a" << "1" << "a" << false << false;
    }

    void ordered_by_members()
    {
        QFETCH(QString, a_number);
        QFETCH(QString, a_name);
        QFETCH(QString, b_number);
        QFETCH(QString, b_name);
        QFETCH(bool, a_first);
        QFETCH(bool, b_first);
        const auto before = member_order<account>(&account::number, &account::name);
        const account a{a_number, a_name}, b{b_number, b_name};
        QCOMPARE(before(a, b), a_first);
        QCOMPARE(before(b, a), b_first);
    }

    void sheets_of_rows()
    {
        const std::vector<report_sheet> sheets = report_sheets(
            {{"grid1", 1, "مانده", {{"name", "نام", report_shows::stored}, {"hidden", "", report_shows::text, true}},
              pane_cell::at(1, 2, 0, 2)},
             {"grid2"}});
        QCOMPARE(sheets.size(), size_t(2));
        QCOMPARE(sheets[0].grid, QStringLiteral("grid1"));
        QCOMPARE(sheets[0].page, 1);
        QCOMPARE(sheets[0].caption, QStringLiteral("مانده"));
        QCOMPARE(sheets[0].place.column, 1);
        QCOMPARE(sheets[0].place.rows, 2);
        QCOMPARE(sheets[0].columns.size(), size_t(2));
        QCOMPARE(sheets[0].columns[0].caption, QStringLiteral("نام"));
        QVERIFY(sheets[0].columns[0].shows == report_shows::stored);
        QVERIFY(!sheets[0].columns[0].hidden);
        QVERIFY(sheets[0].columns[1].hidden);
        QCOMPARE(sheets[1].caption, QString());
        QVERIFY(sheets[1].columns.empty());
    }
};

KAVON_TEST_MAIN(tst_record_rows)
#include "tst_record_rows.moc"
