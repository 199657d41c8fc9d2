// The in-memory rows of a report grid: rows handed over row by row or as
// texts column by column show the same cells (empty texts and texts of
// other scripts kept apart as given), each hand-over replaces the whole
// list in one reset, and a cell past what was handed over is empty.
#include <QSignalSpy>
#include <QTest>

#include "kit/report/report_memory_rows.h"
#include "kit/report/report_screen.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

// The model is built from this list, and hand_over() makes one text column for each entry, so the
// cells of every row below must follow the same order.
const std::vector<kit::report_column> columns = {{QStringLiteral("number"), QStringLiteral("شماره")},
                                                 {QStringLiteral("date"), QStringLiteral("تاريخ")},
                                                 {QStringLiteral("mozoh"), QStringLiteral("موضوع")}};

// The second row ends in a null QString, which puts an empty cell in the middle of the last
// column: a text lost there instead of kept empty would move "اجاره دفتر" up from row 2 to row 1.
const QList<QStringList> cells = {{QStringLiteral("12"), QStringLiteral("1403/01/05"), QStringLiteral("خريد")},
                                  {QStringLiteral("7"), QStringLiteral("1403/12/30"), QString()},
                                  {QStringLiteral("140"), QStringLiteral("1402/07/01"), QStringLiteral("اجاره دفتر")}};

// Feeds the same row-wise table to the model in either form, so that one set of expectations
// serves both. The column form needs at least columns.size() cells in each row, because r.at()
// does not accept an index past the end.
void hand_over(kit::report_memory_rows& model, bool by_column, const QList<QStringList>& rows)
{
    if (by_column) {
        std::vector<kit::text_column> out(columns.size());
        // Turns rows into columns: with the three sample rows, out[0] ends as "12", "7", "140".
        // With no rows, three columns of no texts are still handed over.
        for (const QStringList& r : rows)
            for (size_t c = 0; c < out.size(); ++c)
                out[c].append(r.at(qsizetype(c)));
        model.set_columns(std::move(out));
    } else {
        std::vector<QVariantList> out;
        for (const QStringList& r : rows)
            out.push_back({r.begin(), r.end()});
        model.set_rows(std::move(out));
    }
}

} // namespace

class tst_memory_rows : public QObject {
    Q_OBJECT
private slots:
    void shows_the_cells_handed_over_data()
    {
        QTest::addColumn<bool>("by_column");
        QTest::newRow("row by row") << false;
        QTest::newRow("column by column") << true;
    }

    void shows_the_cells_handed_over()
    {
        QFETCH(bool, by_column);
        kit::report_memory_rows model(columns);
        // The spy has to be connected before the hand-over, or the reset it counts would already
        // have passed.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        hand_over(model, by_column, cells);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 3);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                QCOMPARE(model.index(r, c).data().toString(), cells[r][c]);
                QCOMPARE(model.index(r, c).data(Qt::EditRole).toString(), cells[r][c]);
                // text() is compared only for the column form; cells given as rows are read
                // through data() alone.
                if (by_column)
                    QCOMPARE(model.text(r, c).toString(), cells[r][c]);
            }
        // Under Qt::UserRole the header gives the column's key, "mozoh", not its caption.
        QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::UserRole).toString(), QStringLiteral("mozoh"));
        QVERIFY(!model.index(0, 0).data(Qt::DecorationRole).isValid());
    }

    // Each hand-over replaces the list whole, whichever form came before.
    void a_hand_over_replaces_the_other_form_data()
    {
        QTest::addColumn<bool>("first_by_column");
        QTest::addColumn<bool>("then_by_column");
        QTest::newRow("rows, then columns") << false << true;
        QTest::newRow("columns, then rows") << true << false;
        QTest::newRow("columns, then columns") << true << true;
    }

    void a_hand_over_replaces_the_other_form()
    {
        QFETCH(bool, first_by_column);
        QFETCH(bool, then_by_column);
        kit::report_memory_rows model(columns);
        hand_over(model, first_by_column, cells);
        // The second list is the row starting with "7", while the first list started with "12":
        // rows left in front would show in cell (0, 0), and rows added to the old ones would make
        // the count 4.
        hand_over(model, then_by_column, {cells.at(1)});
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("7"));
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("1403/12/30"));
        // An empty list must clear the row just shown, whether it comes as no rows or as three
        // empty columns.
        hand_over(model, then_by_column, {});
        QCOMPARE(model.rowCount(), 0);
    }

    // Columns handed over shorter than the first leave their cells empty.
    void a_short_column_leaves_its_cells_empty()
    {
        kit::report_memory_rows model(columns);
        // Two columns for a model that declares three, the second one text shorter than the first.
        // The row count of 2 comes from the first, so (1, 1) lies past the end of its column and
        // (0, 2) in a column never handed over.
        std::vector<kit::text_column> held(2);
        held[0].append(u"1");
        held[0].append(u"22");
        held[1].append(u"1403/01/01");
        model.set_columns(std::move(held));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("22"));
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("1403/01/01"));
        QVERIFY(!model.index(1, 1).data().isValid());
        QVERIFY(!model.index(0, 2).data().isValid());
        QVERIFY(model.text(1, 1).isEmpty());
        // text() takes plain numbers, not an index from the model, so it must itself answer for
        // column 5, beyond the three declared.
        QVERIFY(model.text(0, 5).isEmpty());
    }
};

KAVON_GUILESS_TEST_MAIN(tst_memory_rows)
#include "tst_memory_rows.moc"
