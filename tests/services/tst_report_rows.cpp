#include <QStandardItemModel>
#include <QTest>

#include "services/reports/report_rows.h"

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
};

QTEST_MAIN(tst_report_rows)
#include "tst_report_rows.moc"
