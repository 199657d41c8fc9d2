#include <QStandardItemModel>
#include <QTest>
#include <functional>

#include "services/reports/report_rows.h"
#include "tests/support/test_main.h"

using namespace kavon;

class tst_report_rows : public QObject {
    Q_OBJECT
private slots:
    // Whatever a column mixes, every cell reads back as it was copied, with
    // its type.
    void cells_read_back_data()
    {
        QTest::addColumn<QVariantList>("cells");
        QTest::newRow("whole numbers") << QVariantList{1, 2, -3};
        QTest::newRow("whole numbers then a text") << QVariantList{qint64(5), qint64(7), QStringLiteral("هفت"), qint64(9)};
        QTest::newRow("int then long long") << QVariantList{1, qint64(1) << 40};
        QTest::newRow("a null among numbers") << QVariantList{1, QVariant(), 3};
        QTest::newRow("texts, amounts, dates") << QVariantList{QStringLiteral("الف"), 2.5, QStringLiteral("الف"),
                                                                QDate(2024, 1, 2), QVariant()};
    }

    void cells_read_back()
    {
        QFETCH(QVariantList, cells);
        const report_rows rows(QStringList{QStringLiteral("c")}, std::vector<QVariant>(cells.begin(), cells.end()));
        QCOMPARE(rows.row_count(), cells.size());
        for (int r = 0; r < cells.size(); ++r) {
            QCOMPARE(rows.value(r, 0), cells[r]);
            QCOMPARE(rows.value(r, 0).typeId(), cells[r].typeId());
        }
        QVERIFY(!rows.value(cells.size(), 0).isValid());
    }

    // A column of more distinct texts than it looks up keeps the rest in its
    // buffer; every text still reads back, and the copy stays small.
    void many_distinct_texts()
    {
        const int n = 200000;
        QStandardItemModel model(n, 1);
        for (int r = 0; r < n; ++r)
            model.setData(model.index(r, 0), QStringLiteral("شرح %1").arg(r));
        const report_rows rows = report_rows::snapshot(model);
        for (int r : {0, 8191, 8192, 123456, n - 1})
            QCOMPARE(rows.value(r, 0).toString(), QStringLiteral("شرح %1").arg(r));
        QVERIFY(rows.cell_bytes() < std::size_t(n) * 40);
    }

    // A copy past the in-memory bound keeps its cells in its temporary file:
    // each reads back, in order and out of it, also in a column that turned
    // from numbers to texts after its numbers had gone to the file; a copy
    // of numbers and repeated texts holds the memory of a small one.
    void large_copy_kept_in_its_file()
    {
        const int n = 300000;
        std::vector<QVariant> cells, mixed;
        cells.reserve(std::size_t(n) * 2);
        for (int r = 0; r < n; ++r) {
            cells.emplace_back(qint64(r) * 7919);
            cells.emplace_back(QStringLiteral("نام %1").arg(r % 997));
            mixed.push_back(r == n - 1 ? QVariant(QStringLiteral("پايان")) : QVariant(r));
        }
        const report_rows rows(QStringList{QStringLiteral("amount"), QStringLiteral("name")}, cells);
        for (int r = 0; r < n; r += 997)
            QCOMPARE(rows.value(r, 0).toLongLong(), qint64(r) * 7919);
        for (int r : {n - 1, 0, 8191, 8192, 65536, 65537, 200000, 150000})
            QCOMPARE(rows.value(r, 1).toString(), QStringLiteral("نام %1").arg(r % 997));
        QVERIFY2(rows.cell_bytes() < std::size_t(2) << 20, qPrintable(QString::number(rows.cell_bytes())));

        const report_rows turned(QStringList{QStringLiteral("code")}, mixed);
        for (int r : {n - 2, 0, 8192, 65537, 200000})
            QCOMPARE(turned.value(r, 0), QVariant(r));
        QCOMPARE(turned.value(n - 1, 0).toString(), QStringLiteral("پايان"));
    }

    // The texts of a large copy go to its file as well: a column of
    // distinct texts (a description a row), handed over row by row, reads
    // back whole, in order and out of it, in the memory of a small copy.
    void large_copy_of_distinct_texts_kept_in_its_file()
    {
        const int n = 300000;
        const report_rows rows = report_rows::gathered(
            {QStringLiteral("attach"), QStringLiteral("code")}, [&](const std::function<void(const QVariantList&)>& add) {
                for (int r = 0; r < n; ++r)
                    add({QStringLiteral("شرح تماس رديف %1").arg(r), QString::number(r)});
            });
        QCOMPARE(rows.row_count(), n);
        for (int r : {n - 1, 0, 8191, 8192, 8193, 65536, 150001, 200000, 1})
            QCOMPARE(rows.value(r, 0).toString(), QStringLiteral("شرح تماس رديف %1").arg(r));
        for (int r = 0; r < n; r += 4999)
            QCOMPARE(rows.value(r, 1).toString(), QString::number(r));
        QVERIFY2(rows.cell_bytes() < std::size_t(6) << 20, qPrintable(QString::number(rows.cell_bytes())));
    }
};

KAVON_TEST_MAIN(tst_report_rows)
#include "tst_report_rows.moc"
