#include <QDate>
#include <QTest>

#include "database/store/column_cells.h"
#include "tests/support/test_main.h"

using namespace kavon::store;

Q_DECLARE_METATYPE(kavon::store::column_cells::kind)

class tst_column_cells : public QObject {
    Q_OBJECT
private slots:
    // A column of a declared kind reads each cell back as that kind; a NULL
    // (invalid, or a typed null) reads back invalid, an empty text as an
    // empty text.
    void declared_kinds_read_back_data()
    {
        QTest::addColumn<column_cells::kind>("what");
        QTest::addColumn<bool>("trimmed");
        QTest::addColumn<QVariantList>("cells");
        QTest::addColumn<QVariantList>("expected");
        const QVariant null_text = QVariant(QMetaType::fromType<QString>());
        QTest::newRow("whole numbers") << column_cells::kind::integer << false
                                       << QVariantList{1, QVariant(), QStringLiteral("7"), qint64(1) << 40, null_text}
                                       << QVariantList{qint64(1), QVariant(), qint64(7), qint64(1) << 40, QVariant()};
        QTest::newRow("floating numbers") << column_cells::kind::real << false
                                          << QVariantList{2.5, QVariant(), 3, -0.125}
                                          << QVariantList{2.5, QVariant(), 3.0, -0.125};
        QTest::newRow("texts") << column_cells::kind::text << false
                               << QVariantList{QStringLiteral("الف"), QVariant(), QString(), QStringLiteral("  ب  "), null_text}
                               << QVariantList{QStringLiteral("الف"), QVariant(), QStringLiteral(""), QStringLiteral("  ب  "),
                                               QVariant()};
        QTest::newRow("texts trimmed") << column_cells::kind::text << true
                                       << QVariantList{QStringLiteral("  ب  "), QStringLiteral("    /  /  "), 12}
                                       << QVariantList{QStringLiteral("ب"), QStringLiteral("/  /"), QStringLiteral("12")};
        // A decimal column a server hands as binary numbers: plain digits.
        QTest::newRow("decimals handed as numbers") << column_cells::kind::text << true
                                                    << QVariantList{100000.0, 1500000.0, 12.5, -0.25}
                                                    << QVariantList{QStringLiteral("100000"), QStringLiteral("1500000"),
                                                                    QStringLiteral("12.5"), QStringLiteral("-0.25")};
        QTest::newRow("dates and bytes") << column_cells::kind::other << false
                                         << QVariantList{QDate(2024, 1, 2), QVariant(), QByteArray("x\0y", 3)}
                                         << QVariantList{QDate(2024, 1, 2), QVariant(), QByteArray("x\0y", 3)};
    }

    void declared_kinds_read_back()
    {
        QFETCH(column_cells::kind, what);
        QFETCH(bool, trimmed);
        QFETCH(QVariantList, cells);
        QFETCH(QVariantList, expected);
        column_cells c(what, trimmed);
        for (const QVariant& v : cells)
            c.append(v);
        c.shrink();
        QCOMPARE(c.size(), std::size_t(cells.size()));
        for (int r = 0; r < cells.size(); ++r) {
            QCOMPARE(c.at(std::size_t(r)), expected[r]);
            QCOMPARE(c.at(std::size_t(r)).typeId(), expected[r].typeId());
        }
    }

    // Cells past a block read back from every block, appended after a
    // shrink too, and a declared column holds a few bytes a cell.
    void many_cells_across_blocks()
    {
        const int n = 20000;
        column_cells numbers(column_cells::kind::integer);
        column_cells texts(column_cells::kind::text);
        for (int r = 0; r < n; ++r) {
            numbers.append(r % 5 == 0 ? QVariant() : QVariant(qint64(r) * 7919));
            texts.append(QStringLiteral("شرح %1").arg(r));
            if (r == n / 2) {
                numbers.shrink();
                texts.shrink();
            }
        }
        for (int r : {0, 1, 8191, 8192, 10000, 10001, 16384, n - 1}) {
            QCOMPARE(numbers.at(std::size_t(r)), r % 5 == 0 ? QVariant() : QVariant(qint64(r) * 7919));
            QCOMPARE(texts.at(std::size_t(r)).toString(), QStringLiteral("شرح %1").arg(r));
        }
        numbers.shrink();
        QVERIFY2(numbers.bytes() < std::size_t(n) * 10, qPrintable(QString::number(numbers.bytes())));
    }

    // A text longer than a block of characters, begun inside a block, reads
    // back whole, and so do the short texts on either side of it, kept in
    // memory or spilled to the copy's temporary file.
    void text_longer_than_a_block_data()
    {
        QTest::addColumn<bool>("spilled");
        QTest::newRow("in memory") << false;
        QTest::newRow("spilled") << true;
    }

    void text_longer_than_a_block()
    {
        QFETCH(bool, spilled);
        column_cells texts(column_cells::kind::text);
        if (spilled)
            texts.spill_into(column_cells::new_spill_file());
        QString long_text;
        for (int i = 0; long_text.size() < 3 * 8192 + 100; ++i)
            long_text += QStringLiteral("سطر %1، ").arg(i);
        // Enough short texts first that the long one starts inside a block
        // (and, spilled, past the point where blocks go to the file).
        const int before = spilled ? 9000 : 500;
        for (int r = 0; r < before; ++r)
            texts.append(QStringLiteral("شرح %1").arg(r));
        texts.append(long_text);
        texts.append(QStringLiteral("پس از آن"));
        texts.shrink();
        QCOMPARE(texts.size(), std::size_t(before + 2));
        QCOMPARE(texts.at(std::size_t(before - 1)).toString(), QStringLiteral("شرح %1").arg(before - 1));
        QCOMPARE(texts.at(std::size_t(before)).toString(), long_text);
        QCOMPARE(texts.at(std::size_t(before + 1)).toString(), QStringLiteral("پس از آن"));
        QCOMPARE(texts.at(0).toString(), QStringLiteral("شرح 0"));
    }
};

KAVON_TEST_MAIN(tst_column_cells)
#include "tst_column_cells.moc"
