// A read's rows shaped as rows of its fields: field i takes the value at
// the shape's start plus i, kept as its field says (trimmed, whole, exact
// decimal text) or as read, the values before the start and beyond the
// fields left out; every row of a read is shaped alike.
#include <QtTest>

#include "kit/view/view_reads.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::kit;

Q_DECLARE_METATYPE(kavon::kit::field_row)

class tst_read_shape : public QObject {
    Q_OBJECT

    // The fields of the cases: a line's number as read, its item trimmed,
    // its quantity exact and its tick a whole number.
    static read_shape line_shape()
    {
        return read_shape({{QStringLiteral("radif")},
                           {QStringLiteral("part"), kept_trimmed},
                           {QStringLiteral("quantity"), kept_exact},
                           {QStringLiteral("tik"), kept_whole}});
    }

private slots:
    void rows_from_their_start_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<int>("first");
        QTest::addColumn<field_row>("expected");
        const field_row line{{QStringLiteral("radif"), 3},
                             {QStringLiteral("part"), QStringLiteral("p1")},
                             {QStringLiteral("quantity"), QStringLiteral("2.5")},
                             {QStringLiteral("tik"), qint64(-1)}};
        QTest::newRow("from the first value")
            << QVariantList{3, QStringLiteral(" p1 "), QStringLiteral("2.500"), QStringLiteral("-1")} << 0 << line;
        QTest::newRow("past a header of two") << QVariantList{QStringLiteral("header"), 41, 3, QStringLiteral(" p1 "),
                                                              QStringLiteral("2.500"), QStringLiteral("-1")}
                                              << 2 << line;
        QTest::newRow("values beyond the fields")
            << QVariantList{QStringLiteral("header"), 3, QStringLiteral(" p1 "), QStringLiteral("2.500"), QStringLiteral("-1"),
                            QStringLiteral("name"), 9}
            << 1 << line;
        QTest::newRow("null values") << QVariantList{0, QVariant(), QVariant(), QVariant(), QVariant()} << 1
                                     << field_row{{QStringLiteral("radif"), QVariant()},
                                                  {QStringLiteral("part"), QString()},
                                                  {QStringLiteral("quantity"), QStringLiteral("0")},
                                                  {QStringLiteral("tik"), qint64(0)}};
    }

    void rows_from_their_start()
    {
        QFETCH(QVariantList, values);
        QFETCH(int, first);
        QFETCH(field_row, expected);
        const read_shape shape = line_shape();
        const field_row made = shape.row(values, first);
        QCOMPARE(made.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QCOMPARE(made.value(it.key()), it.value());
            QCOMPARE(made.value(it.key()).typeId(), it.value().typeId());
        }
        // Every row of a read alike, from the same start.
        const std::vector<field_row> rows = shape.rows({values, values}, first);
        QCOMPARE(int(rows.size()), 2);
        QCOMPARE(rows[0], made);
        QCOMPARE(rows[1], made);
    }
};

KAVON_TEST_MAIN(tst_read_shape)
#include "tst_read_shape.moc"
