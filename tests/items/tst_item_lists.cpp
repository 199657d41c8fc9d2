/*
 * Checks which item list a combination of boxes selects and what the resulting report prints,
 * without a database. The data rows name boxes as words; mask_of turns them into flags, the flags
 * select a layout, and the report built from that layout is examined control by control. A second
 * test carries one barcode list through to pixels: rows become a document, its page becomes an
 * image, and the bars scanned from the image must decode to the item's barcode text. The tests
 * share no state, so they can run in either order.
 */
#include <QtTest>

#include <memory>

#include "items/item_list_layouts.h"
#include "services/reports/code39.h"
#include "services/reports/page_painter.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_document.h"
#include "services/reports/report_rows.h"
#include "tests/support/bar_reader.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::items;

namespace {

// Turns a row's words into box flags: "latin price" gives box_latin | box_price, and an empty
// string gives 0 because empty parts are skipped. The last branch takes whatever is left, so a
// misspelt word would count as box_tabag and the row would test another mask.
int mask_of(const QString& boxes)
{
    int mask = 0;
    for (const QString& b : boxes.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        mask |= b == QLatin1String("tadorok") ? box_tadorok
              : b == QLatin1String("latin")   ? box_latin
              : b == QLatin1String("barcode") ? box_barcode
              : b == QLatin1String("price")   ? box_price
                                              : box_tabag;
    return mask;
}

} // namespace

// The 32 item-list layouts: which boxes choose which list and what it
// prints; the barcode list draws readable Code 39 bars.
class tst_item_lists : public QObject {
    Q_OBJECT

private slots:
    // Layout numbers follow the count of boxes, not the flag values: 1 is no box, 2 all five, 3 to
    // 7 one box, 8 to 17 two, 18 to 26 three, 27 to 31 four, and 32 the remaining combination of
    // three. Rows with the tabag box open with "unit tabag band country"; the others open with
    // country, except layouts 1 and 3, which open with unit.
    void masks_data()
    {
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<int>("width");
        QTest::newRow("1") << "" << 1 << "unit" << 7440;
        QTest::newRow("2") << "tadorok latin barcode price tabag" << 2 << "unit tabag band country barcode name_latin fanni standard price min_inv max_inv limit_inv order_inv" << 24300;
        QTest::newRow("3") << "tadorok" << 3 << "unit min_inv max_inv limit_inv order_inv" << 12270;
        QTest::newRow("4") << "latin" << 4 << "country name_latin fanni" << 12030;
        QTest::newRow("5") << "barcode" << 5 << "country barcode" << 9520;
        QTest::newRow("6") << "price" << 6 << "country standard price" << 9420;
        QTest::newRow("7") << "tabag" << 7 << "unit tabag band country" << 11310;
        QTest::newRow("8") << "tadorok latin" << 8 << "country name_latin fanni min_inv max_inv limit_inv order_inv" << 16605;
        QTest::newRow("9") << "tadorok barcode" << 9 << "country barcode min_inv max_inv limit_inv order_inv" << 13500;
        QTest::newRow("10") << "tadorok price" << 10 << "country standard price min_inv max_inv limit_inv order_inv" << 14670;
        QTest::newRow("11") << "tadorok tabag" << 11 << "unit tabag band country min_inv max_inv limit_inv order_inv" << 16680;
        QTest::newRow("12") << "latin barcode" << 12 << "country barcode name_latin fanni" << 13230;
        QTest::newRow("13") << "latin price" << 13 << "country name_latin fanni standard price" << 14445;
        QTest::newRow("14") << "latin tabag" << 14 << "unit tabag band country name_latin fanni" << 16275;
        QTest::newRow("15") << "barcode price" << 15 << "country barcode standard price" << 10650;
        QTest::newRow("16") << "barcode tabag" << 16 << "unit tabag band country barcode" << 12535;
        QTest::newRow("17") << "price tabag" << 17 << "unit tabag band country standard price" << 13680;
        QTest::newRow("18") << "tadorok latin barcode" << 18 << "country barcode name_latin fanni min_inv max_inv limit_inv order_inv" << 18540;
        QTest::newRow("19") << "tadorok latin price" << 19 << "country name_latin fanni standard price min_inv max_inv limit_inv order_inv" << 19695;
        QTest::newRow("20") << "tadorok latin tabag" << 20 << "unit tabag band country name_latin fanni min_inv max_inv limit_inv order_inv" << 21525;
        QTest::newRow("21") << "tadorok barcode price" << 21 << "country barcode standard price min_inv max_inv limit_inv order_inv" << 15870;
        QTest::newRow("22") << "tadorok barcode tabag" << 22 << "unit tabag band country barcode min_inv max_inv limit_inv order_inv" << 17700;
        QTest::newRow("23") << "latin barcode price" << 23 << "country barcode name_latin fanni standard price" << 15660;
        QTest::newRow("24") << "latin barcode tabag" << 24 << "unit tabag band country barcode name_latin fanni" << 17445;
        QTest::newRow("25") << "latin price tabag" << 25 << "unit tabag band country name_latin fanni standard price" << 18660;
        QTest::newRow("26") << "barcode price tabag" << 26 << "unit tabag band country barcode standard price" << 14865;
        QTest::newRow("27") << "tadorok latin barcode price" << 27 << "country barcode name_latin fanni standard price min_inv max_inv limit_inv order_inv" << 20925;
        QTest::newRow("28") << "tadorok latin barcode tabag" << 28 << "unit tabag band country barcode name_latin fanni min_inv max_inv limit_inv order_inv" << 22740;
        QTest::newRow("29") << "tadorok barcode price tabag" << 29 << "unit tabag band country barcode standard price min_inv max_inv limit_inv order_inv" << 20160;
        QTest::newRow("30") << "tadorok latin price tabag" << 30 << "unit tabag band country name_latin fanni standard price min_inv max_inv limit_inv order_inv" << 23955;
        QTest::newRow("31") << "latin barcode price tabag" << 31 << "unit tabag band country barcode name_latin fanni standard price" << 19875;
        QTest::newRow("32") << "tadorok price tabag" << 32 << "unit tabag band country standard price min_inv max_inv limit_inv order_inv" << 18945;
    }

    // Each of the 32 masks chooses its own layout, which prints the row
    // number, code and name and then its columns right to left, side by
    // side within its print width; its file is named after its number.
    void masks()
    {
        QFETCH(QString, boxes);
        QFETCH(int, layout);
        QFETCH(QString, columns);
        QFETCH(int, width);
        const item_list_layout& l = item_list_layout_for(mask_of(boxes));
        QCOMPARE(l.number, layout);
        QCOMPARE(l.columns.join(QLatin1Char(' ')), columns);
        QCOMPARE(l.print_width, width);
        const report_layout r = item_list_report(l);
        QCOMPARE(r.name, QStringLiteral("STOCK_PART%1_REP").arg(layout));
        // Laid out at its own width within the page it prints on, widened
        // only where its widest values need more, never beyond the page.
        QVERIFY(r.print_width >= std::min(width, standard_page_room));
        QVERIFY(r.print_width <= standard_page_room);
        const report_band* detail = r.band(band_kind::detail);
        QVERIFY(detail);
        QStringList printed;
        // Holds the left edge of the control checked last, starting at the right end of the print
        // width. A control must end at or before it, so the loop fails both on overlapping
        // controls and on controls stored out of printing order.
        int right = r.print_width;
        for (const report_control& c : detail->controls) {
            if (c.kind != control_kind::field && c.kind != control_kind::barcode)
                continue;
            QVERIFY2(c.left + c.width <= right, qPrintable(c.name));   // right to left, no overlap
            QVERIFY(c.left >= 150);
            right = c.left;
            // A computed control takes up room and has its position checked above, but its value
            // does not come from a column, so it stays out of the list compared with the expected
            // columns.
            if (c.computed == computed_value::none)
                printed << c.data_field;
        }
        // For layout 1 the expected text is "number name unit": code and name come first in every
        // list and are therefore not repeated in the data rows.
        QCOMPARE(printed.join(QLatin1Char(' ')), QStringLiteral("number name ") + columns);
        const report_band* header = r.band(band_kind::page_header);
        QCOMPARE(header->control(QStringLiteral("Label11"))->text, QStringLiteral("ليست كالاها"));
        QVERIFY(header->control(QStringLiteral("Text1")));
        // Going through the values 0 to 31 and finding exactly one that selects this layout rules
        // out two combinations sharing a list. The row's own comparison above would miss that,
        // since it looks at a single mask.
        int masks_choosing = 0;
        for (int m = 0; m < 32; ++m)
            masks_choosing += item_list_layout_for(m).number == layout;
        QCOMPARE(masks_choosing, 1);
    }

    // The bar and space pattern of known characters, and the barcode list
    // drawing an item's barcode as bars that read back as its text.
    void code39_bars()
    {
        // 'A' is wide bar, four narrow elements, wide space, narrow, narrow, wide bar.
        const std::vector<int> a = code39_elements(QStringLiteral("A"));
        // The numbers are element widths, 1 for narrow and 3 for wide, with bars and spaces taking
        // turns from a bar on. This is the star, the character that starts and ends a Code 39
        // symbol.
        const std::vector<int> star{1, 3, 1, 1, 3, 1, 3, 1, 1};
        std::vector<int> expected = star;
        // A character has nine elements, so it begins and ends with a bar and needs a narrow space
        // before the next one. The whole symbol is star, gap, A, gap, star: 9 + 1 + 9 + 1 + 9 = 29
        // elements.
        expected.push_back(1);
        for (int e : {3, 1, 1, 1, 1, 3, 1, 1, 3})
            expected.push_back(e);
        expected.push_back(1);
        expected.insert(expected.end(), star.begin(), star.end());
        QCOMPARE(a, expected);

        const item_list_layout& l = item_list_layout_for(box_barcode | box_price);
        QVERIFY(l.barcode_bars);
        // One row, its values given flat in the order of the column names. The columns are the
        // code and name plus those of layout 15, the barcode and price list.
        auto rows = std::make_shared<report_rows>(
            QStringList{QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("country"),
                        QStringLiteral("barcode"), QStringLiteral("standard"), QStringLiteral("price")},
            std::vector<QVariant>{QStringLiteral("K01"), QStringLiteral("پيچ"), QString(), QStringLiteral("ITEM-42"), 10, 20});
        report_document doc(item_list_report(l), rows, page_geometry_for({}));
        QCOMPARE(doc.page_count(), 1);
        const rendered_page page = doc.page(0);
        // Points into page.items, so page has to stay alive and unchanged while bars is used.
        const page_item* bars = nullptr;
        for (const page_item& it : page.items)
            if (it.type == page_item::kind::barcode)
                bars = &it;
        QVERIFY(bars);
        QCOMPARE(bars->text, QStringLiteral("ITEM-42"));
        struct one_page : page_source {
            rendered_page p;
            page_resources r;
            int page_count() const override { return 1; }
            rendered_page page(int) const override { return p; }
            const page_resources& resources() const override { return r; }
            QSize page_size(int) const override { return {p.width, p.height}; }
        } src;
        // The page is copied and its items replaced by the bars alone, so no text or line of the
        // list can fall into the scanned area.
        src.p = page;
        src.p.items = {*bars};
        // Drawn wide enough for one pixel per narrow module.
        src.p.items.front().rect = QRect(0, 0, 9000, 600);
        const QImage img = render_page_image(src, 0, 1440, QImage::Format_RGB32);
        // The scan area is the 600 high rectangle converted from page units to pixels: with an
        // image half as wide as the page, 600 becomes 300. The product is formed before the
        // integer division to keep precision, and the lower bound of 1 prevents a division by
        // zero.
        QCOMPARE(code39_decode(test::scan_bars(img, QRect(0, 0, img.width(), 600 * img.width() / std::max(page.width, 1)))),
                 QStringLiteral("ITEM-42"));
    }
};

KAVON_TEST_MAIN(tst_item_lists)
#include "tst_item_lists.moc"
