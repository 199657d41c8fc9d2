// A document declared as rows over the shown view: its captioned boxes and
// line columns from tables, the row under a page's boxes, the lines grid
// filled with the cells that take typing, the totals' colours; and the
// numbers of typed cells in exact ten-thousandths.
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include "kit/view/number_cells.h"
#include "kit/view/shown_document.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::kit;

// Checks the row-style declarations, the grid filling and the ten-thousandths arithmetic against
// worked values. Slots ending in _data supply rows to the slot of the same name, which Qt Test
// runs once for each. The declaration slots look at the returned parts and columns without
// building widgets, while the last slot builds a whole document and takes it through captions,
// lines and totals in that order. The class holds no fields, so each slot makes what it needs.
class tst_shown_document : public QObject {
    Q_OBJECT

private slots:
    void exact_text_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        // An absent value reads as the number 0 here, not as a blank.
        QTest::newRow("null") << QVariant() << QStringLiteral("0");
        QTest::newRow("whole") << QVariant(1500) << QStringLiteral("1500");
        QTest::newRow("trailing zeros") << QVariant(QStringLiteral("2.500")) << QStringLiteral("2.5");
        // When the decimals are zeros throughout, the point goes with them: 3.000 gives 3, not
        // "3.".
        QTest::newRow("zeros only") << QVariant(QStringLiteral("3.000")) << QStringLiteral("3");
        QTest::newRow("negative") << QVariant(QStringLiteral("-0.250")) << QStringLiteral("-0.25");
        // Text that is no number is kept as text, with the blanks round it cut.
        QTest::newRow("not a number") << QVariant(QStringLiteral(" abc ")) << QStringLiteral("abc");
    }
    void exact_text()
    {
        QFETCH(QVariant, value);
        QTEST(kit::exact_text(value), "text");
    }

    // Ten-thousandths: a percentage of a whole amount, and the halves
    // rounded to the even neighbour, on both signs.
    void fixed_amounts_data()
    {
        QTest::addColumn<qint64>("base");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("share");
        QTest::addColumn<qint64>("whole");
        // 10 percent of 1000 is 100, with nothing to round.
        QTest::newRow("ten percent") << qint64(1000) << QStringLiteral("10") << QStringLiteral("100") << qint64(100);
        // 10 percent of 25 is 2.5, as near to 2 as to 3. The even one is 2, where rounding halves
        // up would give 3.
        QTest::newRow("a half down to even") << qint64(25) << QStringLiteral("10") << QStringLiteral("2.5") << qint64(2);
        // 3.5 lies between 3 and 4, and the even one is 4, so the same rule goes up this time.
        QTest::newRow("a half up to even") << qint64(35) << QStringLiteral("10") << QStringLiteral("3.5") << qint64(4);
        // -2.5 goes to -2, the mirror of the positive case. Rounding halves away from zero would
        // give -3.
        QTest::newRow("negative half") << qint64(-25) << QStringLiteral("10") << QStringLiteral("-2.5") << qint64(-2);
        // 3 * 12.34 / 100 = 0.3702 takes up the four decimals a ten-thousandth can hold, so none
        // may be lost on the way.
        QTest::newRow("two decimals exact") << qint64(3) << QStringLiteral("12.34") << QStringLiteral("0.3702") << qint64(0);
    }
    void fixed_amounts()
    {
        QFETCH(qint64, base);
        QFETCH(QString, percent);
        // The whole amount is scaled by fixed_one first, since percent_of works on scaled values.
        // The percentage goes in as the text of a row's cell, so reading it is checked along with
        // the arithmetic.
        const fixed share = percent_of(base * fixed_one, fixed_cell({{QStringLiteral("p"), percent}}, QStringLiteral("p")));
        QTEST(fixed_text(share), "share");
        QTEST(whole(share), "whole");
    }

    void rows_declare_boxes_and_columns()
    {
        // The first row gives a format, a label name and a button to stand after the box. The
        // second leaves these out and gives a placeholder instead.
        const std::vector<shown_part> boxes =
            captioned_boxes({{{"سريال", "mserial", nullptr, kit::stored_text}, "Label1", "SSCommand1"}, {{"", "mlist"}, "", "", "فهرست"}});
        QCOMPARE(boxes.size(), size_t(2));
        QCOMPARE(boxes[0].name, QStringLiteral("Label1"));
        QCOMPARE(boxes[0].after, QStringLiteral("SSCommand1"));
        QCOMPARE(boxes[0].fields.front().caption, QStringLiteral("سريال"));
        QVERIFY(boxes[0].fields.front().format);
        // A row without a format leaves the function empty, so whoever fills the box must test it
        // before calling it.
        QVERIFY(!boxes[1].fields.front().format);
        QCOMPARE(boxes[1].placeholder, QStringLiteral("فهرست"));

        const std::vector<shown_column> columns =
            columns_of_rows({{"fee", "في", "###,###", true, "fee"}, {"dish", "ظرف", "", false, "dish", "dish_name"}, {"w", "w", "", false, "-"}});
        QCOMPARE(columns[0].format, QStringLiteral("###,###"));
        // The row carries a single true, yet both flags are expected: trimming comes without being
        // asked for.
        QVERIFY(columns[0].blank_at_zero && columns[0].trimmed);
        QCOMPARE(columns[0].shown_by, QStringLiteral("fee"));
        QCOMPARE(columns[1].caption_by, QStringLiteral("dish_name"));
        // A "-" in the place of the switch name hides the column for good. It must not stay behind
        // as a name, or it would be looked up as a switch.
        QVERIFY(columns[2].out_of_sight);
        QVERIFY(columns[2].shown_by.isEmpty());
        QCOMPARE(column_index(columns, QStringLiteral("w")), 2);
        // An unknown name gives -1, which a caller has to test for before indexing.
        QCOMPARE(column_index(columns, QStringLiteral("none")), -1);
    }

    // The parts below a page's boxes stand side by side on the row after
    // the last row of boxes, which takes the room left under them.
    void a_page_puts_its_row_below_the_boxes_data()
    {
        QTest::addColumn<int>("boxes");
        QTest::addColumn<int>("row");
        // Rows count from 1 and hold three boxes, so the row below is (boxes + 2) / 3 + 1 in whole
        // division: 3 boxes give 2, 4 give 3 and none gives 1.
        QTest::newRow("one row") << 3 << 2;
        QTest::newRow("a part row") << 4 << 3;
        QTest::newRow("none") << 0 << 1;
    }
    void a_page_puts_its_row_below_the_boxes()
    {
        QFETCH(int, boxes);
        QFETCH(int, row);
        std::vector<shown_part> parts;
        for (int i = 0; i < boxes; ++i)
            parts.push_back(captioned_box({{"", "mbox"}}));
        const shown_part page = boxes_page(QStringLiteral("تكميلي"), parts, {placed_part(QStringLiteral("a")), placed_part(QStringLiteral("b"))});
        QCOMPARE(page.caption, QStringLiteral("تكميلي"));
        QCOMPARE(page.parts.size(), size_t(boxes + 2));
        // The placed parts follow the boxes in the list, so the first of them is at index `boxes`.
        QCOMPARE(page.parts[size_t(boxes)].row, row);
        QCOMPARE(page.parts[size_t(boxes)].column, 0);
        QCOMPARE(page.parts[size_t(boxes) + 1].row, row);
        QCOMPARE(page.parts[size_t(boxes) + 1].column, 1);
        QCOMPARE(page.growing_row, row + 1);
    }

    void a_document_shows_its_lines_and_totals()
    {
        shown_view view(QStringLiteral("doc"));
        std::vector<shown_part> head = captioned_boxes({{{"سريال", "mserial"}, "Label1"}});
        head.front().fields.front().column = QStringLiteral("serial");
        const std::vector<shown_column> columns = columns_of_rows({{"part", "كالا"}, {"fee", "في", "###,###"}});
        // The head is moved into the document, so it is not to be read after this; the columns are
        // copied and serve again for filling the grid.
        view.build(document_part({std::move(head), 3, {check_part(QStringLiteral("mbatel"), QStringLiteral("باطل"))},
                                  {QStringLiteral("lines"), columns}, {{"sum", "جمع"}, {"count", ""}}}));
        QVERIFY(view.box(QStringLiteral("mserial")));
        QVERIFY(view.check(QStringLiteral("mbatel")));
        // A total shows 0 as soon as it is built, before show_total is called.
        QCOMPARE(view.label(QStringLiteral("sum"))->text(), QStringLiteral("0"));

        show_captions(view, {{QStringLiteral("Label1"), QStringLiteral("شماره")}, {QStringLiteral("mbatel"), QStringLiteral("لغو")}});
        QCOMPARE(view.label(QStringLiteral("Label1"))->text(), QStringLiteral("شماره"));
        QCOMPARE(view.check(QStringLiteral("mbatel"))->text(), QStringLiteral("لغو"));

        QTableWidget* grid = view.grid(QStringLiteral("lines"));
        const std::vector<field_row> lines = {{{QStringLiteral("part"), QStringLiteral("P1")}, {QStringLiteral("fee"), 1500}},
                                              {{QStringLiteral("part"), QStringLiteral("P2")}, {QStringLiteral("fee"), 20}}};
        // Decides by column name which cells take typing: fee does, part does not.
        const auto fee_typed = [](const QString& f) { return f == QLatin1String("fee"); };
        fill_grid_rows(grid, columns, lines, fee_typed);
        grid->setCurrentCell(1, 1);
        // The second filling repeats the first with a cell chosen in between, to show that a
        // refill does not throw the user off the current line.
        fill_grid_rows(grid, columns, lines, fee_typed);
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("1,500"));
        QVERIFY(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
        QVERIFY(!(grid->item(0, 0)->flags() & Qt::ItemIsEditable));
        // Replaces the second line in place: the row count stays 2.
        fill_grid_row(grid, 1, columns, {{QStringLiteral("part"), QStringLiteral("P3")}}, fee_typed);
        QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("P3"));
        QCOMPARE(grid->rowCount(), 2);

        show_total(view, QStringLiteral("sum"), QStringLiteral("-5"), true);
        QCOMPARE(view.label(QStringLiteral("sum"))->styleSheet(), QStringLiteral("color: rgb(255, 0, 0)"));
        // Without the last argument the text changes and the colour stays, so 5 is still shown in
        // the red that -5 was given.
        show_total(view, QStringLiteral("sum"), QStringLiteral("5"));
        QCOMPARE(view.label(QStringLiteral("sum"))->text(), QStringLiteral("5"));
        QCOMPARE(view.label(QStringLiteral("sum"))->styleSheet(), QStringLiteral("color: rgb(255, 0, 0)"));
        // An explicit false turns the total blue, so the colour follows the caller's flag and not
        // the sign of the text.
        show_total(view, QStringLiteral("sum"), QStringLiteral("5"), false);
        QCOMPARE(view.label(QStringLiteral("sum"))->styleSheet(), QStringLiteral("color: rgb(0, 0, 255)"));
    }
};

KAVON_TEST_MAIN(tst_shown_document)
#include "tst_shown_document.moc"
