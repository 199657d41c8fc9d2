/*
 * Checks the report engine from number formats and bar codes, through layouts that are built,
 * restyled, edited and read from files, to pages that are drawn, exported, saved and printed. The
 * usual path is people() for the rows, fixture_form() and fixture_context() for a print_form, then
 * bind_rows() and run(), which gives a document whose page() returns positioned items. Tests find
 * an item by its text, its place or its column's width. Lengths are in twips, 1440 to the inch,
 * and written files go to a QTemporaryDir of the test's own.
 */
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>
#include <thread>

#include "services/reports/code39.h"
#include "services/reports/font_policy.h"
#include "services/reports/layout_editor.h"
#include "services/reports/layout_file.h"
#include "services/reports/number_format.h"
#include "services/reports/page_items.h"
#include "services/reports/page_painter.h"
#include "services/reports/print_form.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "services/reports/report_rows.h"
#include "services/reports/saved_report.h"
#include "services/reports/tiff_file.h"
#include "tests/support/bar_reader.h"
#include "tests/support/one_page.h"
#include "tests/support/stopping_progress.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

// A register of people with an amount, as a screen would hold it.
std::unique_ptr<QStandardItemModel> people(int count)
{
    // Row r holds the serial 1000 + r, a name ending in r + 1 and the amount 1000 * (r + 1). The
    // totals tests lean on this: the printed row number times 1000 is the row's amount, so a
    // page's sum can be worked out from the row numbers on it. For 45 rows the whole is 1,035,000.
    auto m = std::make_unique<QStandardItemModel>(count, 3);
    const char* names[] = {"serial", "name", "amount"};
    const char* captions[] = {"سريال", "نام", "مبلغ"};
    for (int c = 0; c < 3; ++c) {
        m->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(captions[c]), Qt::DisplayRole);
        // The caption is what a user reads, while the name under column_name_role is what a
        // layout's data fields are matched with. Without it the columns of the snapshot could not
        // be found by "serial" or "amount".
        m->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(names[c]), column_name_role);
    }
    for (int r = 0; r < count; ++r) {
        m->setData(m->index(r, 0), 1000 + r);
        m->setData(m->index(r, 1), QStringLiteral("شخص شماره %1").arg(r + 1));
        m->setData(m->index(r, 2), qint64(1000) * (r + 1));
    }
    return m;
}

// The register shared by the printing tests: serial, name and amount beside the row number, the
// amount grouped in thousands and totalled. The layout is given as a function that builds a new
// one on each call, so a test may change the layout it gets without touching the next test's.
print_form_def fixture_form()
{
    print_form_def def;
    def.name = QStringLiteral("people_list_REP");
    def.layout = [] {
        register_outline decl;
        decl.title = QStringLiteral("ليست اشخاص");
        decl.columns = {{QStringLiteral("سريال"), QStringLiteral("serial"), 945},
                        {QStringLiteral("نام"), QStringLiteral("name"), 2942},
                        {QStringLiteral("مبلغ"), QStringLiteral("amount"), 1800, text_align::left,
                         QStringLiteral("###,###"), true}};
        // No column of people() is called Text1, so the rows give it no value; a test that wants
        // it filled calls set_text() before run().
        decl.header_fields = {{QStringLiteral("Text1"), 2565, 1755, 4000, 285}};
        return register_layout(QStringLiteral("people_list_REP"), decl);
    };
    return def;
}

// The folder is where a print_form keeps its layout file: building a form writes
// people_list_REP.rpx there, or reads the one it finds. Tests that have no use for the file pass
// an empty string.
report_context fixture_context(const QString& folder)
{
    report_context c;
    c.layout_folder = folder;
    c.header_1 = QStringLiteral("شركت نمونه");
    c.header_2 = QStringLiteral("دفتر مركزي");
    c.header_3 = QStringLiteral("تهران");
    c.fiscal_year = QStringLiteral("1403");
    // A fixed text in place of the clock, so that a test can look for exactly this string on a
    // page, its double and closing blanks included.
    c.print_time_text = QStringLiteral("1403/05/01  10:20:30 ");
    return c;
}

// Keeps the order of the page's items, which lets a test compare the order in which two texts were
// placed and not just their presence.
QStringList texts_of(const rendered_page& page)
{
    QStringList out;
    for (const auto& it : page.items)
        if (it.type == page_item::kind::text)
            out << it.text;
    return out;
}

// Gives the first text item that equals the text exactly, or null. The pointer leads into
// page.items, so the page has to outlive it: callers keep the page in a local variable, or use the
// result within the same expression.
const page_item* item_named_text(const rendered_page& page, const QString& text)
{
    for (const auto& it : page.items)
        if (it.type == page_item::kind::text && it.text == text)
            return &it;
    return nullptr;
}

QString read_all(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

} // namespace

// Qt Test runs a slot once for each row that its _data slot adds, and once if there is none. The
// slots build their own model, form and folder, so none depends on another having run before it.
class tst_report_engine : public QObject {
    Q_OBJECT

private slots:
    void number_formats_data();
    void number_formats();
    void code39_round_trip();
    void codes_keep_their_order_in_rtl_cells_data();
    void codes_keep_their_order_in_rtl_cells();
    void layout_file_round_trip();
    void layout_file_refuses_foreign_xml();
    void overlay_changes_a_layout();
    void snapshot_keeps_sort_and_filter();
    void fixture_renders_header_rows_and_footer();
    void pdf_export_holds_every_row();
    void layout_file_written_then_read();
    void page_and_report_totals();
    void group_totals();
    void carried_totals_on_every_page();
    void right_to_left_table_at_the_right_margin();
    void persian_text_runs_right_to_left_data();
    void persian_text_runs_right_to_left();
    void report_totals_under_every_page();
    void row_formats_and_shown_texts_data();
    void row_formats_and_shown_texts();
    void restyle_data();
    void restyle();
    void exports_write_their_files();
    void stopped_export_keeps_the_old_file_data();
    void stopped_export_keeps_the_old_file();
    void own_document_draws_the_same_pages();
    void saved_report_reopens_with_same_pages();
    void saved_report_names_are_one_safe_component();
    void saved_report_out_of_range_is_refused_data();
    void saved_report_out_of_range_is_refused();
    void designer_move_shows_in_next_render();
    void paper_numbers_map_to_sizes_data();
    void paper_numbers_map_to_sizes();
    void custom_paper_is_taken_as_typed();
    void wrapped_text_grows_the_row();
    void captions_stay_within_their_columns_data();
    void captions_stay_within_their_columns();
    void logo_shown_or_hidden();
    void prints_through_a_printer();
    void print_goes_whole_or_not_at_all();
    void column_widths_fit_the_page_data();
    void column_widths_fit_the_page();
};

void tst_report_engine::number_formats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("grouped") << QVariant(qint64(1234567)) << "###,###" << "1,234,567";
    // A # shows a digit only where there is one to show, so a zero comes out blank; the 0 at the
    // end of the next format forces it to appear. The carried totals test depends on the blank.
    QTest::newRow("zero blank") << QVariant(0) << "###,###" << "";
    QTest::newRow("zero shown") << QVariant(0) << "#,##0" << "0";
    QTest::newRow("negative") << QVariant(-1234) << "###,###" << "-1,234";
    // Halves go away from zero, 2.5 to 3 and -2.5 to -3. Rounding halves to the even digit would
    // give 2 and -2.
    QTest::newRow("rounds away") << QVariant(2.5) << "###,###" << "3";
    QTest::newRow("rounds away neg") << QVariant(-2.5) << "#,##0" << "-3";
    QTest::newRow("decimals") << QVariant(1234.5) << "#,##0.00" << "1,234.50";
    QTest::newRow("optional decimals") << QVariant(1.5) << "0.##" << "1.5";
    // This is 2 to the power of 53 plus 1, the first whole number a double cannot hold. Formatting
    // it by way of a double would end in 992.
    QTest::newRow("big exact") << QVariant(qint64(9007199254740993)) << "###,###" << "9,007,199,254,740,993";
    QTest::newRow("text digits") << QVariant(QStringLiteral("1500000")) << "###,###" << "1,500,000";
    // Text made of digits is formatted as a number, as in the row above; text that is not a number
    // passes through unchanged although there is a format.
    QTest::newRow("text kept") << QVariant(QStringLiteral("1403/05/01")) << "###,###" << "1403/05/01";
    QTest::newRow("no format") << QVariant(QStringLiteral("متن")) << "" << "متن";
    QTest::newRow("whole double") << QVariant(1e6) << "" << "1000000";
    // The part after the semicolon is for negative values and takes the place of the sign: -5 is
    // shown as (5), not as -(5).
    QTest::newRow("sections") << QVariant(-5) << "#,##0;(#,##0)" << "(5)";
    QTest::newRow("null") << QVariant() << "###,###" << "";
}

void tst_report_engine::number_formats()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(format_value(value, format), expected);
}

void tst_report_engine::code39_round_trip()
{
    // The lower case letter is raised, and the decoder gives back the text without its frame, so
    // a12-34 returns as A12-34.
    const auto bars = code39_elements(QStringLiteral("a12-34"));
    QVERIFY(!bars.empty());
    // 8 characters with the frame, 9 elements each, 7 gaps.
    QCOMPARE(bars.size(), std::size_t(8 * 9 + 7));
    QCOMPARE(code39_decode(bars), QStringLiteral("A12-34"));
    // A character the code lacks, or a star inside the text, gives an empty list and not a partly
    // drawn code.
    QVERIFY(code39_elements(QStringLiteral("ب")).empty());
    QVERIFY(code39_elements(QStringLiteral("A*B")).empty());
    // A text given framed is taken as it stands: the same bars, and "**"
    // the start and stop alone.
    QCOMPARE(code39_elements(QStringLiteral("*a12-34*")), bars);
    // Two characters of nine elements with one gap between them make 19, and between the frame's
    // two stars there is no text to decode.
    QCOMPARE(code39_elements(QStringLiteral("**")).size(), std::size_t(2 * 9 + 1));
    QCOMPARE(code39_decode(code39_elements(QStringLiteral("**"))), QString());
    QVERIFY(code39_elements(QStringLiteral("*A*B*")).empty());

    // Drawn and read back from the pixels of one scan line.
    rendered_page page;
    page.width = 6000;
    page.height = 1000;
    page_item it;
    it.type = page_item::kind::barcode;
    it.text = QStringLiteral("00417");
    it.rect = QRect(0, 0, 6000, 1000);
    page.items.push_back(it);
    const test::one_page src(page);
    // At 1440 dots per inch a twip is one pixel, so the image is 6000 by 1000 pixels and the
    // widths of the bars are not rounded by scaling before they are read.
    const QImage img = render_page_image(src, 0, 1440, QImage::Format_RGB32);
    const std::vector<int> modules = test::scan_bars(img, img.rect());
    QCOMPARE(code39_decode(modules), QStringLiteral("00417"));
}

void tst_report_engine::codes_keep_their_order_in_rtl_cells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("as_left_to_right");
    QTest::newRow("built item code") << QStringLiteral("12_3_0001") << true;
    QTest::newRow("latin code and letters") << QStringLiteral("ITEM-42 B/7") << true;
    QTest::newRow("negative amount") << QStringLiteral("-1,250") << true;
    // Persian and Latin together follow the direction of the cell, so the two drawings have to
    // differ. This row also shows that the comparison can tell the directions apart.
    QTest::newRow("persian with latin") << QStringLiteral("پيچ ABC") << false;
}

// A cell of a right-to-left report shows a code made of digits, Latin
// letters and marks as it reads left to right, exactly as a left-to-right
// cell draws it; Persian text keeps the right-to-left order.
void tst_report_engine::codes_keep_their_order_in_rtl_cells()
{
    QFETCH(QString, text);
    QFETCH(bool, as_left_to_right);
    // One page holding one right-aligned cell with the text.
    const auto page_of = [&text](bool rtl) {
        rendered_page page;
        page.width = 4000;
        page.height = 400;
        page_item cell;
        cell.rect = QRect(0, 0, 4000, 400);
        cell.text = text;
        // The alignment is set to right in both pages, so that the direction is the one thing in
        // which they differ.
        cell.align = static_cast<quint8>(text_align::right);
        cell.rtl = rtl;
        page.items.push_back(cell);
        return test::one_page(page);
    };
    // Both pages are drawn at the same size and resolution, so equal images mean that the text was
    // laid out the same way in both cells.
    const QImage in_rtl = render_page_image(page_of(true), 0, 300), in_ltr = render_page_image(page_of(false), 0, 300);
    QCOMPARE(in_rtl == in_ltr, as_left_to_right);

    // The exported page says the same to a browser.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cell.html"));
    QVERIFY(export_html(page_of(true), path));
    // The closing " style" ties the match to an element whose dir attribute is followed by its
    // style, so that a dir standing elsewhere in the page does not count.
    QVERIFY(read_all(path).contains(QStringLiteral("dir=\"%1\"").arg(as_left_to_right ? "ltr" : "rtl")
                                    + QStringLiteral(" style")));
}

void tst_report_engine::layout_file_round_trip()
{
    report_layout l = fixture_form().layout();
    // The pointer leads into the layout's own controls. Its changes are made before controls are
    // appended below, because appending can move a band's controls in memory.
    auto* title = l.control(QStringLiteral("Label11"));
    title->fore = QColor(200, 0, 0);
    title->back = QColor(240, 240, 200);
    title->word_wrap = true;
    report_control bar;
    bar.kind = control_kind::barcode;
    bar.name = QStringLiteral("Barcode1");
    bar.data_field = QStringLiteral("serial");
    l.band(band_kind::detail)->controls.push_back(bar);
    report_control pic;
    pic.kind = control_kind::picture;
    pic.name = QStringLiteral("Picture1");
    // These bytes are no readable picture: the file has to carry them as they are, without
    // decoding them. The length is given, so the array does not depend on a closing NUL.
    pic.image = QByteArray("\x89PNG fake", 9);
    l.band(band_kind::page_header)->controls.push_back(pic);

    report_layout back;
    QString error;
    QVERIFY2(layout_from_xml(layout_to_xml(l), back, &error), qPrintable(error));
    QCOMPARE(back.bands.size(), l.bands.size());
    // Writing the layout that was read back must give the same text, which covers whatever the
    // writer puts in the file. The checks after it look at single values, since a property the
    // writer left out would be missing from both texts.
    QCOMPARE(layout_to_xml(back), layout_to_xml(l));
    QCOMPARE(back.control(QStringLiteral("Label11"))->text, QStringLiteral("ليست اشخاص"));
    QCOMPARE(back.control(QStringLiteral("amount"))->format, QStringLiteral("###,###"));
    QCOMPARE(back.control(QStringLiteral("Picture1"))->image, pic.image);
}

// An overlay replaces a control where it stands, adds the ones the base
// lacks, takes out those it marks invisible and sets a band's height.
void tst_report_engine::overlay_changes_a_layout()
{
    // The header has a control to be replaced, one to be removed and one to be left alone; the
    // detail band is not mentioned in the overlay.
    const QByteArray base = R"(<kavon-report version="1" name="base" print-width="5000">
 <band kind="page_header" name="PageHeader" height="900">
  <control kind="label" name="title" left="100" top="0" width="900" height="300" text="وارده"/>
  <control kind="field" name="gone" left="100" top="300" width="900" height="300"/>
  <control kind="field" name="kept" left="100" top="600" width="900" height="300"/>
 </band>
 <band kind="detail" name="Detail" height="300">
  <control kind="field" name="amount" left="0" top="0" width="900" height="300" field="amount"/>
 </band>
</kavon-report>)";
    // Here the title is spelt in capitals, because control names match without regard to case. The
    // added control stands first, to show that the order of the overlay does not decide the order
    // of the result.
    const QByteArray overlay = R"(<kavon-report version="1" name="over">
 <band kind="page_header" name="PageHeader" height="1200">
  <control kind="field" name="added" left="2000" top="900" width="900" height="300"/>
  <control kind="label" name="TITLE" left="300" top="0" width="900" height="300" text="صادره"/>
  <control kind="field" name="gone" visible="0"/>
 </band>
 <band kind="page_footer" name="NoSuchBand" height="500">
  <control kind="label" name="ignored"/>
 </band>
</kavon-report>)";
    report_layout b, o;
    QVERIFY(layout_from_xml(base, b));
    QVERIFY(layout_from_xml(overlay, o));
    const report_layout l = overlaid_layout(b, o);
    // The name and the print width stay the base's: the overlay's own name is not taken over, and
    // it gives no width.
    QCOMPARE(l.name, QStringLiteral("base"));
    QCOMPARE(l.print_width, 5000);
    // A band the base lacks is not added, so the page footer is dropped together with its control.
    QCOMPARE(l.bands.size(), size_t(2));
    const report_band& header = *l.band(band_kind::page_header);
    QCOMPARE(header.height, 1200);
    QStringList names;
    for (const report_control& c : header.controls)
        names << c.name;
    // The replaced title keeps the first place under its new spelling, the invisible one is gone,
    // and the new one comes after those of the base.
    QCOMPARE(names, (QStringList{"TITLE", "kept", "added"}));
    QCOMPARE(header.controls.front().text, QStringLiteral("صادره"));
    QCOMPARE(header.controls.front().left, 300);
    QCOMPARE(l.band(band_kind::detail)->height, 300);
    QVERIFY(!l.control(QStringLiteral("ignored")));
}

void tst_report_engine::layout_file_refuses_foreign_xml()
{
    report_layout out;
    QString error;
    QVERIFY(!layout_from_xml("<html><body/></html>", out, &error));
    // A document type declaration is refused even though the root element after it is the right
    // one.
    QVERIFY(!layout_from_xml("<!DOCTYPE x [<!ENTITY a \"b\">]><kavon-report version=\"1\"/>", out, &error));
    QVERIFY(!layout_from_xml("<kavon-report version=\"1\"><band kind=\"detail\" height=\"x\"/></kavon-report>", out,
                             &error));
    // The version is checked as well: the root is right and nothing else is wrong with this text.
    QVERIFY(!layout_from_xml("<kavon-report version=\"9\"/>", out, &error));
    // Coordinates near the integer limits never reach the report engine.
    QVERIFY(!layout_from_xml("<kavon-report version=\"1\"><band kind=\"detail\" height=\"300\"><control kind=\"label\" "
                             "left=\"2147483000\" width=\"900\"/></band></kavon-report>", out, &error));
    // 2147483000 + 900 is past 2147483647, the largest 32-bit int, so the right edge could not be
    // worked out. Checking the message shows that the range was the reason, and not an attribute
    // left out.
    QVERIFY(error.contains(QLatin1String("out of range")));
    // A report name holding path parts gives an empty path, so no file is named outside the
    // folder.
    QVERIFY(layout_file_path(QStringLiteral("/tmp"), QStringLiteral("../etc/x")).isEmpty());
}

void tst_report_engine::snapshot_keeps_sort_and_filter()
{
    auto model = people(10);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(model.get());
    proxy.setFilterKeyColumn(1);
    // Of the ten names, those ending in 1, 3, 5, 7 and 9 pass. They belong to the serials 1000,
    // 1002, 1004, 1006 and 1008.
    proxy.setFilterRegularExpression(QStringLiteral("[13579]$"));   // odd numbers
    proxy.sort(0, Qt::DescendingOrder);
    const report_rows rows = report_rows::snapshot(proxy);
    QCOMPARE(rows.row_count(), 5);
    // Fields are looked up without regard to case.
    QCOMPARE(rows.column(QStringLiteral("SERIAL")), 0);
    // The proxy sorts downwards, so the copy begins with 1008 and ends with 1000. A copy taken
    // from the source model would begin with 1000 and hold ten rows.
    QCOMPARE(rows.value(0, 0).toInt(), 1008);
    QCOMPARE(rows.value(4, 0).toInt(), 1000);
    // A later change on the screen leaves the copy alone.
    model->setData(model->index(8, 1), QStringLiteral("تغيير"));
    // Source row 8 is the copy's row 0, so a copy that still looked at the model would show the
    // changed name here.
    QCOMPARE(rows.value(0, 1).toString(), QStringLiteral("شخص شماره 9"));
}

void tst_report_engine::fixture_renders_header_rows_and_footer()
{
    QTemporaryDir dir;
    auto model = people(45);
    print_form form(fixture_form(), fixture_context(dir.path()));
    form.set_text(QStringLiteral("Text1"), QStringLiteral("توضيحات گزارش"));
    form.bind_rows(*model);
    const auto doc = form.run();
    // With more than one page the loop below shows that the header and footer are repeated, and
    // not printed just once.
    QVERIFY(doc->page_count() >= 2);

    QStringList numbers;
    for (int p = 0; p < doc->page_count(); ++p) {
        const rendered_page page = doc->page(p);
        const QStringList t = texts_of(page);
        QVERIFY(t.contains(QStringLiteral("شركت نمونه")));
        QVERIFY(t.contains(QStringLiteral("دفتر مركزي")));
        QVERIFY(t.contains(QStringLiteral("تهران")));
        QVERIFY(t.contains(QStringLiteral(" سال مالي 1403")));
        QVERIFY(t.contains(QStringLiteral("1403/05/01  10:20:30 ")));
        QVERIFY(t.contains(QStringLiteral("توضيحات گزارش")));
        QVERIFY(t.contains(QStringLiteral("صفحه")));
        QVERIFY(t.contains(QString::number(p + 1)));
        // The footer shows the page number alone: "از" and the count are hidden.
        QVERIFY(!t.contains(QStringLiteral("از")));
        // Footer at the bottom margin, header at the top.
        const page_item* footer = item_named_text(page, QStringLiteral("صفحه"));
        // The bottom margin is 150 twips: the footer has to end above it, but no more than 800
        // twips higher.
        QVERIFY(footer->rect.bottom() <= page.height - 150);
        QVERIFY(footer->rect.bottom() > page.height - 150 - 800);
        // Row numbers are recognised by the width of their column, 436 twips. The condition on the
        // top edge leaves out the column's caption, which has the same width but stands in the
        // header.
        for (const auto& it : page.items)
            if (it.type == page_item::kind::text && it.rect.width() == 436 && it.rect.top() >= 2715 + 150)
                numbers << it.text;
    }
    QStringList expected;
    for (int i = 1; i <= 45; ++i)
        expected << QString::number(i);
    // Gathered over the pages in order, the numbers have to run from 1 to 45. A row lost or
    // printed twice at a page break would show here.
    QCOMPARE(numbers, expected);
}

void tst_report_engine::pdf_export_holds_every_row()
{
    QTemporaryDir dir;
    auto model = people(45);
    print_form form(fixture_form(), fixture_context(dir.path()));
    form.bind_rows(*model);
    const auto doc = form.run();
    const QString pdf = dir.filePath(QStringLiteral("people.pdf"));
    QString error;
    QVERIFY2(export_pdf(*doc, pdf, form.title(), &error), qPrintable(error));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    // Each search includes the character after the word, because the page tree's "/Type /Pages"
    // begins with the same text and would be counted too.
    QCOMPARE(int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page ")
                 + bytes.count("/Type /Page>")),
             doc->page_count());

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The checks above read the file's bytes and need no tool, so they have already been made when
    // the test stops here.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed: the PDF's text cannot be read here");
    // The closing "-" sends the text to standard output, where it is read below.
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY(text.contains(QStringLiteral("1403/05/01")));
    QVERIFY(text.contains(QStringLiteral("1403")));
    // Row i has the serial 1000 + i - 1, so the search runs from 1000 to 1044 and names the row if
    // one is missing.
    for (int i = 1; i <= 45; ++i)
        QVERIFY2(text.contains(QString::number(1000 + i - 1)), qPrintable(QString::number(i)));
    // The amount of row 45, with its separator: the PDF holds the formatted text and not the raw
    // number.
    QVERIFY(text.contains(QStringLiteral("45,000")));
}

void tst_report_engine::layout_file_written_then_read()
{
    QTemporaryDir dir;
    auto model = people(3);
    {
        // Building the form is enough to write the file; nothing has to be printed. The three
        // forms of this test meet the three origins in turn: the file written, read, and passed
        // over.
        print_form first(fixture_form(), fixture_context(dir.path()));
        QCOMPARE(first.origin(), layout_origin::written);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("people_list_REP.rpx"))));
    }
    // An edit to the file shows in the next print; the file was written
    // before the restyling, so it keeps the layout's own fonts.
    const QString path = dir.filePath(QStringLiteral("people_list_REP.rpx"));
    report_layout l;
    QVERIFY(read_layout_file(path, l));
    QCOMPARE(l.control(QStringLiteral("name"))->font.family, QStringLiteral("MS Sans Serif"));
    l.control(QStringLiteral("Label11"))->text = QStringLiteral("عنوان ويرايش شده");
    QVERIFY(write_layout_file(path, l));

    // File names compare without regard to case.
    QVERIFY(QFile::rename(path, dir.filePath(QStringLiteral("PEOPLE_list_rep.rpx"))));
    // The form asks for people_list_REP.rpx and has to find PEOPLE_list_rep.rpx. If it did not, it
    // would write a second file and report its origin as written.
    print_form second(fixture_form(), fixture_context(dir.path()));
    QCOMPARE(second.origin(), layout_origin::file);
    second.bind_rows(*model);
    QVERIFY(texts_of(second.run()->page(0)).contains(QStringLiteral("عنوان ويرايش شده")));

    // A damaged file is left alone and the print uses the built-in layout.
    QFile damaged(dir.filePath(QStringLiteral("PEOPLE_list_rep.rpx")));
    // Opening for writing empties the file first, so the unfinished text below is all it holds.
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("<kavon-report version=\"1\"><band");
    damaged.close();
    print_form third(fixture_form(), fixture_context(dir.path()));
    QCOMPARE(third.origin(), layout_origin::built_in);
    QVERIFY(!third.layout_error().isEmpty());
    QCOMPARE(third.title(), QStringLiteral("ليست اشخاص"));
    // The damaged text is 31 bytes long. The same size afterwards shows that the built-in layout
    // was not written over the user's file.
    QCOMPARE(QFileInfo(damaged.fileName()).size(), qint64(31));
}

void tst_report_engine::page_and_report_totals()
{
    auto model = people(45);
    print_form form(fixture_form(), fixture_context(QString()));
    form.bind_rows(*model);
    const auto doc = form.run();
    qint64 all = 0;
    const report_layout& l = doc->layout();
    // The height is taken from the document's layout and not from the outline, because a print
    // form restyles the layout and can raise the row height.
    const int detail_h = l.band(band_kind::detail)->controls.front().height;
    int row = 0;
    for (int p = 0; p < doc->page_count(); ++p) {
        const rendered_page page = doc->page(p);
        const page_item* label = item_named_text(page, QStringLiteral("جمع صفحه"));
        QVERIFY(label);
        // The page's rows are those between header and footer.
        qint64 expected = 0;
        // Row number n stands for the amount 1000 * n, so a page with rows 1 to 30 has to total
        // 465,000. The comma keeps the row count under the same condition as the sum.
        for (const auto& it : page.items)
            if (it.type == page_item::kind::text && it.rect.width() == 436 && it.rect.height() == detail_h
                && it.rect.top() > 2715)
                expected += qint64(1000) * it.text.toInt(), ++row;
        all += expected;
        const QString sum = format_value(expected, QStringLiteral("###,###"));
        QVERIFY2(item_named_text(page, sum), qPrintable(sum));
    }
    // Shows that the search by width, height and place found each row once; otherwise the sums
    // above would have been compared with too little.
    QCOMPARE(row, 45);
    const rendered_page last = doc->page(doc->page_count() - 1);
    QVERIFY(item_named_text(last, QStringLiteral("جمع گزارش")));
    // The total of the report is looked for on the last page, where the sums of the pages have
    // been added up.
    QVERIFY(item_named_text(last, format_value(all, QStringLiteral("###,###"))));
    QCOMPARE(all, qint64(1000) * 45 * 46 / 2);
}

void tst_report_engine::group_totals()
{
    register_outline decl;
    decl.columns = {{QStringLiteral("گروه"), QStringLiteral("kind"), 1500},
                    {QStringLiteral("مبلغ"), QStringLiteral("amount"), 1500, text_align::left, QString(), true}};
    decl.group_field = QStringLiteral("kind");
    // The values are one flat list, two to a row, already ordered by group. The first group adds
    // up to 1 + 2 = 3, the second to 10 + 20 + 30 = 60 and the report to 63.
    auto rows = std::make_shared<report_rows>(
        QStringList{QStringLiteral("kind"), QStringLiteral("amount")},
        std::vector<QVariant>{QStringLiteral("الف"), 1, QStringLiteral("الف"), 2, QStringLiteral("ب"), 10,
                              QStringLiteral("ب"), 20, QStringLiteral("ب"), 30});
    // The document is built directly and not through a print_form, so there is no restyling and no
    // layout file.
    report_document doc(register_layout(QStringLiteral("g_REP"), decl), rows, page_geometry_for({}));
    QCOMPARE(doc.page_count(), 1);
    const QStringList t = texts_of(doc.page(0));
    QCOMPARE(t.count(QStringLiteral("جمع گروه")), 2);
    QVERIFY(t.contains(QStringLiteral("3")));
    QVERIFY(t.contains(QStringLiteral("60")));
    QVERIFY(t.contains(QStringLiteral("63")));   // report total
    // Group header before its rows, footer after them.
    const int first_b = t.indexOf(QStringLiteral("ب"));
    QVERIFY(t.indexOf(QStringLiteral("3")) < first_b);
}

// A right-to-left register narrower than the page stands against the
// page's right margin, where its first column is read.
void tst_report_engine::right_to_left_table_at_the_right_margin()
{
    register_outline decl;
    decl.columns = {{QStringLiteral("نام"), QStringLiteral("name"), 2942},
                    {QStringLiteral("مبلغ"), QStringLiteral("amount"), 1800}};
    auto model = people(3);
    const page_geometry geometry = page_geometry_for({});
    const report_layout layout = register_layout(QStringLiteral("narrow_REP"), decl);
    // The table has to be narrower than the room between the margins. If it filled that room, it
    // would touch the right margin wherever it was placed.
    QVERIFY(layout.print_width < geometry.width - geometry.left - geometry.right);
    report_document doc(layout, std::make_shared<report_rows>(report_rows::snapshot(*model)), geometry);
    const rendered_page page = doc.page(0);
    const page_item* first = item_named_text(page, QStringLiteral("رديف"));
    const page_item* second = item_named_text(page, QStringLiteral("نام"));
    QVERIFY(first && second);
    // The row number is the first column read, so it stands to the right of the name.
    QVERIFY(first->rect.left() > second->rect.left());
    // The edge is worked out as left plus width, because QRect::right() is one less than that.
    QCOMPARE(first->rect.left() + first->rect.width(), geometry.width - geometry.right);
}

// A Persian text runs right to left even in a left-to-right cell, so a
// label's colon stands after the word (on its left); Latin text and figures
// keep their own direction.
void tst_report_engine::persian_text_runs_right_to_left_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cell_rtl");
    QTest::addColumn<bool>("rtl");
    QTest::newRow("label in a left-to-right cell") << QStringLiteral("تاريخ:") << false << true;
    QTest::newRow("colon first") << QStringLiteral(": تاريخ") << false << true;
    QTest::newRow("latin in a left-to-right cell") << QStringLiteral("Date:") << false << false;
    QTest::newRow("figures in a left-to-right cell") << QStringLiteral("1405/09/28") << false << false;
    QTest::newRow("label in a right-to-left cell") << QStringLiteral("تاريخ:") << true << true;
    // A text without Persian letters runs left to right even in a right-to-left cell, which keeps
    // codes and amounts in order.
    QTest::newRow("latin in a right-to-left cell") << QStringLiteral("kavon") << true << false;
    // With both scripts in one text the cell decides: false here, while the same text in a
    // right-to-left cell runs right to left.
    QTest::newRow("persian with latin in a left-to-right cell") << QStringLiteral("پيچ ABC") << false << false;
}

void tst_report_engine::persian_text_runs_right_to_left()
{
    QFETCH(QString, text);
    QFETCH(bool, cell_rtl);
    QFETCH(bool, rtl);
    QCOMPARE(text_runs_rtl(text, cell_rtl), rtl);
}

// Each page's foot carries the running total of the rows so far; the next
// page's head brings it forward under the captions.
void tst_report_engine::carried_totals_on_every_page()
{
    register_outline decl;
    decl.columns = {{QStringLiteral("نام"), QStringLiteral("name"), 2942},
                    {QStringLiteral("مبلغ"), QStringLiteral("amount"), 1800, text_align::left,
                     QStringLiteral("###,###"), true}};
    decl.carried_totals = true;
    auto model = people(120);
    report_document doc(register_layout(QStringLiteral("carried_REP"), decl),
                        std::make_shared<report_rows>(report_rows::snapshot(*model)), page_geometry_for({}));
    // Three pages or more give a first page with nothing brought forward, a last one, and at least
    // one between them.
    QVERIFY(doc.page_count() >= 3);
    // The figure printed on the line of `label`.
    const auto figure_beside = [](const rendered_page& page, const QString& label) -> QString {
        const page_item* l = item_named_text(page, label);
        // The markers for a missing label or figure are not left empty, because an empty figure is
        // a right answer: nothing is brought forward to the first page, and ###,### shows zero as
        // a blank.
        if (!l)
            return QStringLiteral("<no label>");
        // The figure is the first other text with the top and height of the label. The amount is
        // the one totalled column, so the line has a single figure.
        for (const auto& it : page.items)
            if (it.type == page_item::kind::text && &it != l && it.rect.top() == l->rect.top()
                && it.rect.height() == l->rect.height())
                return it.text;
        return QStringLiteral("<no figure>");
    };
    // There is no restyling here, so the outline's own row height still holds on the page.
    const int detail_h = decl.detail_height;
    qint64 before = 0;
    int rows = 0;
    for (int p = 0; p < doc.page_count(); ++p) {
        const rendered_page page = doc.page(p);
        // Compared before this page's rows are added, and the carried-out figure after them. If
        // rows 1 to 30 fill the first page, its foot shows 465,000 and so does the head of the
        // second.
        QCOMPARE(figure_beside(page, decl.carried_in), format_value(before, QStringLiteral("###,###")));
        for (const auto& it : page.items)
            if (it.type == page_item::kind::text && it.rect.width() == decl.row_number_width
                && it.rect.height() == detail_h && it.rect.top() > decl.header_height + 350)
                before += qint64(1000) * it.text.toInt(), ++rows;
        QCOMPARE(figure_beside(page, decl.carried_out), format_value(before, QStringLiteral("###,###")));
        // The page's own total stands above what it carries forward.
        QVERIFY(item_named_text(page, QStringLiteral("جمع صفحه"))->rect.top()
                < item_named_text(page, decl.carried_out)->rect.top());
    }
    QCOMPARE(rows, 120);
    // The sum of the numbers 1 to 120 is 7260, so the last figure carried is 7,260,000.
    QCOMPARE(before, qint64(1000) * 120 * 121 / 2);
}

// With the report's totals under every page, each page's foot carries its
// own sums over what the rows so far add up to, and no total follows the
// last row.
void tst_report_engine::report_totals_under_every_page()
{
    register_outline decl;
    decl.columns = {{QStringLiteral("نام"), QStringLiteral("name"), 2942},
                    {QStringLiteral("مبلغ"), QStringLiteral("amount"), 1800, text_align::left,
                     QStringLiteral("###,###"), true}};
    decl.report_totals_every_page = true;
    const report_layout layout = register_layout(QStringLiteral("running_REP"), decl);
    // The total stands in the foot of the pages, so the layout must have no report footer that
    // would print it once more.
    QVERIFY(!layout.band(band_kind::report_footer));
    auto model = people(120);
    report_document doc(layout, std::make_shared<report_rows>(report_rows::snapshot(*model)), page_geometry_for({}));
    QVERIFY(doc.page_count() >= 3);
    const auto figure_beside = [](const rendered_page& page, const QString& label) -> QString {
        const page_item* l = item_named_text(page, label);
        if (!l)
            return QStringLiteral("<no label>");
        for (const auto& it : page.items)
            if (it.type == page_item::kind::text && &it != l && it.rect.top() == l->rect.top()
                && it.rect.height() == l->rect.height())
                return it.text;
        return QStringLiteral("<no figure>");
    };
    qint64 before = 0;
    int rows = 0;
    for (int p = 0; p < doc.page_count(); ++p) {
        const rendered_page page = doc.page(p);
        // Two sums are kept: own begins again on each page, while before runs on. With 30 rows to
        // a page the second page would show 1,365,000 for itself and 1,830,000 for the report so
        // far.
        qint64 own = 0;
        for (const auto& it : page.items)
            if (it.type == page_item::kind::text && it.rect.width() == decl.row_number_width
                && it.rect.height() == decl.detail_height && it.rect.top() > decl.header_height)
                own += qint64(1000) * it.text.toInt(), ++rows;
        before += own;
        QCOMPARE(figure_beside(page, QStringLiteral("جمع صفحه")), format_value(own, QStringLiteral("###,###")));
        QCOMPARE(figure_beside(page, QStringLiteral("جمع گزارش")), format_value(before, QStringLiteral("###,###")));
        // One on each page, the last included, where a closing total would have made a second.
        QCOMPARE(texts_of(page).count(QStringLiteral("جمع گزارش")), 1);
        QVERIFY(item_named_text(page, QStringLiteral("جمع صفحه"))->rect.top()
                < item_named_text(page, QStringLiteral("جمع گزارش"))->rect.top());
    }
    QCOMPARE(rows, 120);
    QCOMPARE(before, qint64(1000) * 120 * 121 / 2);
}

void tst_report_engine::row_formats_and_shown_texts_data()
{
    QTest::addColumn<QVariant>("quantity");
    QTest::addColumn<QString>("row_format");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("quantity_shown");
    QTest::addColumn<QString>("unit_shown");
    QTest::newRow("the row's format") << QVariant(1234.5) << "#,##0.00" << "1" << "1,234.50" << "عدد";
    // The row's format replaces the column's altogether: 0.0 has no thousands separator, so none
    // is shown although ###,### would add it.
    QTest::newRow("another row's format") << QVariant(1234.5) << "0.0" << "2" << "1234.5" << "کيلو";
    // An empty row format falls back to the column's ###,###, which rounds 1234.5 up to 1,235. The
    // blanks around the stored 2 do not keep it from finding its text.
    QTest::newRow("no format of its own: the column's") << QVariant(1234.5) << "" << " 2 " << "1,235" << "کيلو";
    QTest::newRow("a code without a text prints as stored") << QVariant(7) << "" << "9" << "7" << "9";
}

// A column may take each row's format from another column and print a
// stored code as its text; both survive the layout file.
void tst_report_engine::row_formats_and_shown_texts()
{
    QFETCH(QVariant, quantity);
    QFETCH(QString, row_format);
    QFETCH(QString, unit);
    QFETCH(QString, quantity_shown);
    QFETCH(QString, unit_shown);
    register_outline decl;
    register_column amount{QStringLiteral("مقدار"), QStringLiteral("quantity"), 1500, text_align::left,
                           QStringLiteral("###,###")};
    // Names a field of the rows that has no column of its own: fmt is read for each row but not
    // printed.
    amount.format_field = QStringLiteral("fmt");
    register_column units{QStringLiteral("واحد"), QStringLiteral("unit"), 1500};
    units.texts = {{QStringLiteral("1"), QStringLiteral("عدد")}, {QStringLiteral("2"), QStringLiteral("کيلو")}};
    decl.columns = {amount, units};
    report_layout written = register_layout(QStringLiteral("units_REP"), decl);
    report_layout l;
    // The document below is built from the layout that was read back, so both settings have to
    // survive the file for the printed texts to be right.
    QVERIFY(layout_from_xml(layout_to_xml(written), l));
    QCOMPARE(l.control(QStringLiteral("quantity"))->format_field, QStringLiteral("fmt"));
    QCOMPARE(l.control(QStringLiteral("unit"))->texts, units.texts);
    // The format's field has to be among the bound ones although no control shows it, or code that
    // goes by this list would leave it out.
    QVERIFY(l.bound_fields().contains(QStringLiteral("fmt")));
    auto rows = std::make_shared<report_rows>(QStringList{QStringLiteral("quantity"), QStringLiteral("fmt"),
                                                          QStringLiteral("unit")},
                                              std::vector<QVariant>{quantity, row_format, unit});
    report_document doc(l, rows, page_geometry_for({}));
    const QStringList t = texts_of(doc.page(0));
    QVERIFY2(t.contains(quantity_shown), qPrintable(t.join(u'|')));
    QVERIFY2(t.contains(unit_shown), qPrintable(t.join(u'|')));
}

void tst_report_engine::restyle_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("with_radif");
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("height");
    // The rows are laid out 200 twips high. Both 200 without a row number and the 350 set on it
    // below are raised to 400, while a report whose name begins with h gets 500.
    QTest::newRow("no radif: raised to 400") << "a_REP" << false << "Arial" << 400;
    QTest::newRow("radif 350: raised to 400") << "a_REP" << true << "MS Sans Serif" << 400;
    QTest::newRow("H report: 500") << "h_rep" << true << "MS Dialog" << 500;
    // Tahoma is not among the fonts that are replaced, so the control keeps its height of 200 as
    // well, even in an h report.
    QTest::newRow("other font untouched") << "h_rep" << true << "Tahoma" << 200;
}

void tst_report_engine::restyle()
{
    QFETCH(QString, report);
    QFETCH(bool, with_radif);
    QFETCH(QString, font);
    QFETCH(int, height);
    register_outline decl;
    decl.row_number_width = with_radif ? 436 : 0;
    decl.detail_height = 200;
    decl.columns = {{QStringLiteral("تاريخ"), QStringLiteral("date"), 1000},
                    {QStringLiteral("مبلغ"), QStringLiteral("amount"), 1000, text_align::left, QStringLiteral("###,###")}};
    report_layout l = register_layout(report, decl);
    // The controls of the band get the same font, so the font in the data row decides whether they
    // are restyled.
    for (auto& c : l.band(band_kind::detail)->controls)
        c.font.family = font;
    if (with_radif)
        l.band(band_kind::detail)->control(QStringLiteral("radif"))->height = 350;
    report_control line;
    line.kind = control_kind::line;
    line.name = QStringLiteral("Line1");
    line.width = 3000;
    l.band(band_kind::detail)->controls.push_back(line);
    // Taken beforehand, because restyle_report changes the layout in place.
    const int footer_before = l.band(band_kind::page_footer)->height;

    restyle_report(report, l);
    const report_band& d = *l.band(band_kind::detail);
    QVERIFY(d.keep_together && d.can_grow && d.can_shrink);
    const report_control* date = d.control(QStringLiteral("date"));
    const report_control* amount = d.control(QStringLiteral("amount"));
    QCOMPARE(date->height, height);
    // A level line has no height. Raised like the text controls, it would no longer be level.
    QCOMPARE(d.control(QStringLiteral("Line1"))->height, 0);
    if (font == QLatin1String("Tahoma")) {
        QCOMPARE(date->font.family, QStringLiteral("Tahoma"));
        QCOMPARE(date->align, text_align::right);
    } else {
        QCOMPARE(date->font.family, QStringLiteral("selkaSELKA"));
        QVERIFY(date->font.bold);
        QCOMPARE(date->font.size, 8.0);
        // The column with a number format gets 9 points, where the date beside it gets 8.
        QCOMPARE(amount->font.size, 9.0);
        QCOMPARE(date->align, text_align::center);
    }
    const report_band& f = *l.band(band_kind::page_footer);
    // An h report has its page footer raised by 200 twips; the others keep theirs.
    QCOMPARE(f.height, footer_before + (report.startsWith(QLatin1Char('h')) ? 200 : 0));
    // The page count and the word before it are hidden, which leaves the page number alone in the
    // footer.
    QVERIFY(!f.control(QStringLiteral("pagenum2"))->visible);
    QVERIFY(!f.control(QStringLiteral("from"))->visible);
    QCOMPARE(l.control(QStringLiteral("company_name1"))->font.family, QStringLiteral("selka"));
    QCOMPARE(l.control(QStringLiteral("daftar"))->align, text_align::center);
}

void tst_report_engine::exports_write_their_files()
{
    QTemporaryDir dir;
    auto model = people(45);
    print_form form(fixture_form(), fixture_context(dir.path()));
    form.bind_rows(*model);
    const auto doc = form.run();
    const int pages = doc->page_count();
    QString error;

    const QString txt = dir.filePath(QStringLiteral("people.txt"));
    QVERIFY2(export_text(*doc, txt, &error), qPrintable(error));
    const QString text = read_all(txt);
    for (int i = 1; i <= 45; ++i) {
        // One line per row: number, serial, name, amount, read from the right.
        const QString line = QStringLiteral("%1;%2;شخص شماره %1;%3")
                                 .arg(i).arg(1000 + i - 1).arg(format_value(qint64(1000) * i, QStringLiteral("###,###")));
        // The line break is part of the search, so an amount followed by more text would not
        // match. Row 1 gives 1;1000;, the name, and ;1,000.
        QVERIFY2(text.contains(line + QLatin1Char('\n')), qPrintable(line));
    }
    // A form feed stands between two pages and not after the last, so there is one less than there
    // are pages.
    QCOMPARE(text.count(QLatin1Char('\f')), pages - 1);

    const QString html = dir.filePath(QStringLiteral("people.htm"));
    QVERIFY2(export_html(*doc, html, form.title(), &error), qPrintable(error));
    const QString h = read_all(html);
    QCOMPARE(h.count(QStringLiteral("class=\"page\"")), pages);
    QVERIFY(h.contains(QStringLiteral("شخص شماره 45")));
    QVERIFY(h.contains(QStringLiteral("dir=\"rtl\"")));

    const QString tiff = dir.filePath(QStringLiteral("people.tiff"));
    QVERIFY2(export_tiff(*doc, tiff, 100, &error), qPrintable(error));
    const auto images = read_tiff_pages(tiff);
    QCOMPARE(int(images.size()), pages);
    // The same page drawn at the same 100 dots per inch and in the same grey format has to match
    // the stored one pixel for pixel.
    const QImage first = render_page_image(*doc, 0, 100, QImage::Format_Grayscale8);
    QCOMPARE(images[0].size(), first.size());
    QCOMPARE(images[0], first);

    // One file per page, their names in page order.
    QStringList tiffs;
    // The folder "split" does not exist yet, so the export has to create it.
    QVERIFY2(export_tiff_pages(*doc, dir.filePath(QStringLiteral("split/people")), 100, &tiffs, &error), qPrintable(error));
    QCOMPARE(tiffs.size(), pages);
    QStringList by_name = tiffs;
    by_name.sort();
    // Sorting the names as text must not change their order, since a folder listing is how the
    // pages will be found again.
    QCOMPARE(by_name, tiffs);
    QCOMPARE(QDir(dir.filePath(QStringLiteral("split"))).entryList(QDir::Files, QDir::Name).size(), pages);
    for (int p = 0; p < pages; ++p) {
        const auto one = read_tiff_pages(tiffs[p]);
        QCOMPARE(int(one.size()), 1);
        // Each single file holds the picture that stands at the same place in the file of many
        // pages.
        QCOMPARE(one[0], images[size_t(p)]);
    }

    QStringList files;
    QVERIFY2(export_png(*doc, dir.filePath(QStringLiteral("people")), 96, &files, &error), qPrintable(error));
    QCOMPARE(files.size(), pages);
    QImage png(files.last());
    QVERIFY(!png.isNull());
    // At 96 dots per inch a pixel is 15 twips, which gives 1123 by 794 pixels.
    QCOMPARE(png.size(), QSize(qRound(16838 / 15.0), qRound(11906 / 15.0)));   // A4 landscape at 96 dpi
}

namespace {

using page_export = std::function<bool(const page_source&, const QString&, QString*, work_progress&)>;

// Gives the four exports one signature, so that a single test body can drive them. Titles are left
// empty, the TIFF is drawn at 60 dots per inch, and a name that is not pdf, tiff or html gets the
// text export.
page_export exporter_named(const QString& name)
{
    if (name == QLatin1String("pdf"))
        return [](const page_source& p, const QString& path, QString* e, work_progress& w) {
            return export_pdf(p, path, {}, e, w);
        };
    if (name == QLatin1String("tiff"))
        return [](const page_source& p, const QString& path, QString* e, work_progress& w) {
            return export_tiff(p, path, 60, e, w);
        };
    if (name == QLatin1String("html"))
        return [](const page_source& p, const QString& path, QString* e, work_progress& w) {
            return export_html(p, path, {}, e, w);
        };
    return [](const page_source& p, const QString& path, QString* e, work_progress& w) {
        return export_text(p, path, e, w);
    };
}

// A file that cannot be opened gives an empty array, which never equals the older export's bytes
// below.
QByteArray bytes_of(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A stop is heard between two pages: the file stays as it was (here an
// older export's bytes), and nothing else is left in its folder.
void tst_report_engine::stopped_export_keeps_the_old_file_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("at");   // pages done when the stop is asked; -1: at once
    for (const char* kind : {"pdf", "tiff", "html", "text"}) {
        QTest::newRow(QByteArray(kind) + ", at once") << QString::fromLatin1(kind) << -1;
        QTest::newRow(QByteArray(kind) + ", after the first page") << QString::fromLatin1(kind) << 1;
        QTest::newRow(QByteArray(kind) + ", midway") << QString::fromLatin1(kind) << 2;
        QTest::newRow(QByteArray(kind) + ", before the last page") << QString::fromLatin1(kind) << 4;
    }
}

void tst_report_engine::stopped_export_keeps_the_old_file()
{
    QFETCH(QString, kind);
    QFETCH(int, at);
    QTemporaryDir dir;
    auto model = people(90);
    print_form form(fixture_form(), fixture_context(dir.path()));
    form.bind_rows(*model);
    const auto doc = form.run();
    // The data counts on five pages: a stop after four of them is the one before the last page.
    QCOMPARE(doc->page_count(), 5);
    const QString out = QDir(dir.path()).filePath(QStringLiteral("out/people.") + kind);
    // The export gets a subfolder of its own. The form writes its layout file into the temporary
    // folder itself, where it would show up in the listing below.
    QVERIFY(QDir().mkpath(QFileInfo(out).absolutePath()));
    const QByteArray old = "an older export";
    {
        QFile f(out);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    test::stopping_progress stop(1, 0.0, at);
    QString error;
    // A stop leaves the export as an exception and not as a false result, so a caller can tell it
    // from a failure.
    QVERIFY_THROWS_EXCEPTION(work_stopped, exporter_named(kind)(*doc, out, &error, stop));
    QCOMPARE(bytes_of(out), old);
    // Hidden files are listed too, so a temporary file left behind under a dotted name would be
    // found.
    QCOMPARE(QDir(QFileInfo(out).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("people.") + kind});
    // Not stopped, the export ends as an unwatched one does.
    work_progress watched;
    QVERIFY2(exporter_named(kind)(*doc, out, &error, watched), qPrintable(error));
    // The five pages are the units, and the last count the export leaves is 4, the pages finished
    // before the last one. It does not count up to 5 itself.
    QCOMPARE(watched.now().done, qint64(4));
    QCOMPARE(watched.now().units, qint64(5));
    // The bytes are compared for text and HTML alone. A PDF carries the time it was made, so two
    // good exports of it can differ.
    if (kind == QLatin1String("text") || kind == QLatin1String("html")) {
        const QString plain = dir.filePath(QStringLiteral("plain.") + kind);
        QVERIFY(exporter_named(kind)(*doc, plain, &error, unwatched_progress()));
        QCOMPARE(bytes_of(out), bytes_of(plain));
    }
}

// A document of the export's own, over a copy of the preview's rows, draws
// the preview's pages.
void tst_report_engine::own_document_draws_the_same_pages()
{
    QTemporaryDir dir;
    auto model = people(200);
    print_form form(fixture_form(), fixture_context(dir.path()));
    form.bind_rows(*model);
    const auto doc = form.run();
    // The maker is taken from the document on this thread, and the other thread only calls it. The
    // original document is not used again until that thread has ended.
    const auto make = doc->maker_elsewhere();
    std::unique_ptr<report_document> own;
    std::thread elsewhere([&] { own = make(); });
    // own is written by the other thread, so it may be read only after the join.
    elsewhere.join();
    QCOMPARE(own->page_count(), doc->page_count());
    QString error;
    QVERIFY(export_text(*doc, dir.filePath(QStringLiteral("a.txt")), &error));
    QVERIFY(export_text(*own, dir.filePath(QStringLiteral("b.txt")), &error));
    // Equal text exports mean the same rows, in the same order, broken into pages at the same
    // places.
    QCOMPARE(bytes_of(dir.filePath(QStringLiteral("b.txt"))), bytes_of(dir.filePath(QStringLiteral("a.txt"))));
}

void tst_report_engine::saved_report_reopens_with_same_pages()
{
    QTemporaryDir dir;
    auto model = people(45);
    print_form form(fixture_form(), fixture_context(dir.path()));
    form.bind_rows(*model);
    const auto doc = form.run();
    const QString path = saved_report_path(dir.path(), QStringLiteral("گزارش اشخاص"));
    QString error;
    QVERIFY2(save_report_document(*doc, path, &error), qPrintable(error));
    // A good report under another extension: the listing below has to leave it out.
    QFile::copy(path, dir.filePath(QStringLiteral("other.txt")));
    QFile garbage(dir.filePath(QStringLiteral("garbage.rdf")));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write("KAVONRDF not really");
    garbage.close();
    // The listing goes by the extension, in either case, and not by the content: the unreadable
    // .rdf is listed although opening it fails.
    QCOMPARE(list_saved_reports(dir.path()),
             (QStringList{QStringLiteral("garbage.rdf"), QStringLiteral("گزارش اشخاص.RDF")}));

    auto saved = saved_report::open(path, &error);
    QVERIFY2(saved, qPrintable(error));
    QCOMPARE(saved->page_count(), doc->page_count());
    for (int p = 0; p < doc->page_count(); ++p) {
        QCOMPARE(saved->page_size(p), doc->page_size(p));
        // The texts are compared before the pictures, so that a failure shows which words differ
        // and not just that the images do.
        QCOMPARE(texts_of(saved->page(p)), texts_of(doc->page(p)));
        QCOMPARE(render_page_image(*saved, p, 72), render_page_image(*doc, p, 72));
    }
    // The right extension does not make it a report: opening gives nothing and leaves a message to
    // show to the user.
    QVERIFY(!saved_report::open(dir.filePath(QStringLiteral("garbage.rdf")), &error));
    QVERIFY(!error.isEmpty());
}

namespace {
// One page of a given paper with one item, as a hostile file would hold it.
test::one_page crafted_page(QSize paper, QRect rect, int line_width, double shrink)
{
    // The page is put together by hand, past the layout code, so it can hold sizes that a layout
    // would not give. The shrink origin is not zero, so the test can see that it was saved and
    // read.
    rendered_page page;
    page.width = paper.width();
    page.height = paper.height();
    page.shrink = shrink;
    page.shrink_origin = QPoint(150, 150);
    page_item item;
    item.type = page_item::kind::box;
    item.rect = rect;
    item.line_width = line_width;
    page.items.push_back(item);
    return test::one_page(page);
}
} // namespace

void tst_report_engine::saved_report_out_of_range_is_refused_data()
{
    QTest::addColumn<QSize>("paper");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("line_width");
    QTest::addColumn<QString>("refusal");   // empty: the file opens
    QTest::addColumn<double>("shrink");
    // A rectangle that fits the paper. Each refused row departs from good values in one respect,
    // so the refusal can be traced to it.
    const QRect ordinary(500, 500, 4000, 800);
    const int big = std::numeric_limits<int>::max();
    QTest::newRow("A4 opens") << QSize(11906, 16838) << ordinary << 15 << QString() << 1.0;
    // 34 by 44 inches, at 1440 twips to the inch. It is still accepted, so the limit lies at or
    // above this size.
    QTest::newRow("largest paper opens") << QSize(48960, 63360) << ordinary << 15 << QString() << 1.0;
    QTest::newRow("page past the largest paper") << QSize(300000, 300000) << ordinary << 15 << QStringLiteral("page size") << 1.0;
    QTest::newRow("page near the integer limit") << QSize(big, big) << ordinary << 15 << QStringLiteral("page size") << 1.0;
    QTest::newRow("negative page") << QSize(-11906, 16838) << ordinary << 15 << QStringLiteral("page size") << 1.0;
    QTest::newRow("empty page") << QSize(0, 0) << ordinary << 15 << QStringLiteral("page size") << 1.0;
    QTest::newRow("item near the integer limit") << QSize(11906, 16838) << QRect(big - 10, 500, 5, 5) << 15
                                                 << QStringLiteral("item") << 1.0;
    QTest::newRow("item near the lower limit") << QSize(11906, 16838)
                                               << QRect(std::numeric_limits<int>::min() + 10, 500, 5, 5) << 15
                                               << QStringLiteral("item") << 1.0;
    // The rectangle is given by its corners. Its width would be 2 to the power of 32 less 1, more
    // than an int can hold, so the check cannot rest on width() alone.
    QTest::newRow("item spanning the integer range") << QSize(11906, 16838) << QRect(QPoint(-big, 0), QPoint(big, 10))
                                                     << 15 << QStringLiteral("item") << 1.0;
    QTest::newRow("line width near the limit") << QSize(11906, 16838) << ordinary << big << QStringLiteral("item") << 1.0;
    QTest::newRow("shrunk page opens") << QSize(16838, 11906) << ordinary << 15 << QString() << 0.75;
    QTest::newRow("page grown") << QSize(16838, 11906) << ordinary << 15 << QStringLiteral("shrink") << 1.5;
    QTest::newRow("page shrunk to nothing") << QSize(16838, 11906) << ordinary << 15 << QStringLiteral("shrink") << 0.0;
    // A NaN is neither less nor greater than a limit, so a check that refuses values below or
    // above the range would let it through.
    QTest::newRow("shrink not a number") << QSize(16838, 11906) << ordinary << 15 << QStringLiteral("shrink")
                                         << std::numeric_limits<double>::quiet_NaN();
}

void tst_report_engine::saved_report_out_of_range_is_refused()
{
    QFETCH(QSize, paper);
    QFETCH(QRect, rect);
    QFETCH(int, line_width);
    QFETCH(QString, refusal);
    QFETCH(double, shrink);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("crafted.RDF"));
    QString error;
    const test::one_page crafted = crafted_page(paper, rect, line_width, shrink);
    // Saving does not check the values and has to succeed here; they are judged when the file is
    // opened.
    QVERIFY2(save_report_document(crafted, path, &error), qPrintable(error));
    // The file stays small whatever it states, so its size says nothing about the size of the page
    // inside.
    QVERIFY(QFileInfo(path).size() < 4096);
    const auto opened = saved_report::open(path, &error);
    if (refusal.isEmpty()) {
        QVERIFY2(opened, qPrintable(error));
        QCOMPARE(opened->page_size(0), paper);
        const rendered_page page = opened->page(0);
        QCOMPARE(page.shrink, shrink);
        QCOMPARE(page.shrink_origin, crafted.page(0).shrink_origin);
        // Drawn at 20 dots per inch, the largest paper is still just 680 by 880 pixels.
        QCOMPARE(render_page_image(*opened, 0, 20), render_page_image(crafted, 0, 20));
        return;
    }
    QVERIFY(!opened);
    // The message has to name the part that was out of range, which shows that the file was not
    // refused for another reason.
    QVERIFY2(error.contains(refusal), qPrintable(error));
}

void tst_report_engine::saved_report_names_are_one_safe_component()
{
    const QString folder = QStringLiteral("/x/export_place/local");
    // What stands before the last slash has to be the folder itself, so the slashes and dots in
    // the name have added no folder and climbed out of none.
    QCOMPARE(saved_report_path(folder, QStringLiteral("../../etc/passwd")).section(QLatin1Char('/'), 0, -2), folder);
    // A name that is blank once trimmed is replaced by the third argument, here the report's own
    // name.
    QCOMPARE(saved_report_path(folder, QStringLiteral("  "), QStringLiteral("file_real1_REP")),
             folder + QStringLiteral("/file_real1_REP.RDF"));
    QCOMPARE(saved_report_path(folder, QStringLiteral("گزارش")), folder + QStringLiteral("/گزارش.RDF"));
}

void tst_report_engine::designer_move_shows_in_next_render()
{
    QTemporaryDir dir;
    auto model = people(3);
    QPoint before;
    {
        print_form form(fixture_form(), fixture_context(dir.path()));
        form.bind_rows(*model);
        // The first form also writes the layout file that the editor reads below. The page is a
        // temporary that lives to the end of this statement, long enough for the corner to be
        // copied from it.
        before = item_named_text(form.run()->page(0), QStringLiteral("ليست اشخاص"))->rect.topLeft();
    }
    const QString path = dir.filePath(QStringLiteral("people_list_REP.rpx"));
    report_layout l;
    QVERIFY(read_layout_file(path, l));
    layout_editor editor(l);
    // Click on the title where the designer shows it, then drag it.
    const auto* title = l.control(QStringLiteral("Label11"));
    // The designer stacks the bands one below the other, so the top of the band is added to the
    // control's own top. The 100 twips more put the click inside the title and not on its edge.
    QVERIFY(editor.select_at(QPoint(title->left + 100, editor.band_top(0) + title->top + 100)));
    QCOMPARE(editor.current()->name, QStringLiteral("Label11"));
    editor.move_selected(-1000, 300);
    editor.set_text(QStringLiteral("عنوان تازه"));
    QVERIFY(editor.modified());
    QVERIFY(editor.save(path));

    print_form again(fixture_form(), fixture_context(dir.path()));
    again.bind_rows(*model);
    const auto rerun = again.run();
    // Kept in a variable, because the item found below is a pointer into this page.
    const rendered_page rerun_page = rerun->page(0);
    const page_item* moved = item_named_text(rerun_page, QStringLiteral("عنوان تازه"));
    QVERIFY(moved);
    // The designer and the page use the same unit, so the title moves on paper by exactly what it
    // was dragged.
    QCOMPARE(moved->rect.topLeft(), before + QPoint(-1000, 300));

    // Added and deleted controls survive the file too.
    editor.add_control(2, control_kind::label, QPoint(200, editor.band_top(2) + 10));
    // The new control is the current one after it is added. Its name is taken down now, because
    // the next select() changes the current control.
    const QString added = editor.current()->name;
    QVERIFY(editor.select(QStringLiteral("Text1")));
    QVERIFY(editor.delete_selected());
    QVERIFY(editor.save(path));
    // Read into a layout that already has content; the deleted control must not remain from it.
    QVERIFY(read_layout_file(path, l));
    QVERIFY(l.control(added));
    QVERIFY(!l.control(QStringLiteral("Text1")));

    QCOMPARE(designer_file_name(QStringLiteral("people_list_rep")), QStringLiteral("people_list_rep.rpx"));
    // The ending _rep is added where it is missing and not doubled where the name already has it.
    QCOMPARE(designer_file_name(QStringLiteral("stock_part")), QStringLiteral("stock_part_rep.rpx"));
}

void tst_report_engine::paper_numbers_map_to_sizes_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<double>("width_mm");
    QTest::addColumn<double>("height_mm");
    QTest::newRow("letter") << 1 << 215.9 << 279.4;
    // This paper is wider than high before it is turned, so a rule that takes the shorter side as
    // the width would fail here.
    QTest::newRow("ledger lies across") << 4 << 431.8 << 279.4;
    QTest::newRow("A3") << 8 << 297.0 << 420.0;
    QTest::newRow("A4") << 9 << 210.0 << 297.0;
    QTest::newRow("B4 as listed") << 12 << 250.0 << 354.0;
    QTest::newRow("folio") << 14 << 215.9 << 330.2;
    QTest::newRow("C size sheet") << 24 << 431.8 << 558.8;
    QTest::newRow("envelope C3 as listed") << 28 << 324.0 << 458.0;
    QTest::newRow("german legal fanfold") << 41 << 215.9 << 330.2;
    // A number that is not in the list falls back to A4 and gives no empty size.
    QTest::newRow("not listed: A4") << 70 << 210.0 << 297.0;
}

void tst_report_engine::paper_numbers_map_to_sizes()
{
    QFETCH(int, number);
    QFETCH(double, width_mm);
    QFETCH(double, height_mm);
    const QSize t = paper_twips(number);
    // Sizes are whole twips, each about 0.018 mm, so a size in millimetres is met closely but not
    // exactly. The tolerance of 0.1 mm allows for that.
    QVERIFY(std::abs(t.width() / 1440.0 * 25.4 - width_mm) < 0.1);
    QVERIFY(std::abs(t.height() / 1440.0 * 25.4 - height_mm) < 0.1);
    QCOMPARE(paper_list().size(), std::size_t(42));
    QCOMPARE(paper_list().back().number, 256);
    print_settings s;
    s.paper_size = number;
    s.orientation = 2;
    const page_geometry g = page_geometry_for(s);
    QCOMPARE(QSize(g.height, g.width), t);   // landscape turns the paper
    // The margins are 150 twips on each side: A4 turned to landscape, 16838 by 11906, leaves 16538
    // by 11606 for the content.
    QCOMPARE(g.content(), QRect(150, 150, g.width - 300, g.height - 300));
    s.orientation = 1;
    QCOMPARE(QSize(page_geometry_for(s).width, page_geometry_for(s).height), t);
}

void tst_report_engine::custom_paper_is_taken_as_typed()
{
    print_settings s;
    s.paper_size = custom_paper;
    s.paper_width = 8000;
    s.paper_height = 12000;
    // Landscape would swap the sides of a listed paper. A custom size is used as given, so it
    // stays higher than wide.
    s.orientation = 2;
    const page_geometry g = page_geometry_for(s);
    QCOMPARE(g.width, 8000);
    QCOMPARE(g.height, 12000);
    report_document doc(fixture_form().layout(), std::make_shared<report_rows>(), g);
    QCOMPARE(doc.page_size(0), QSize(8000, 12000));
    QTemporaryDir dir;
    QVERIFY(export_pdf(doc, dir.filePath(QStringLiteral("c.pdf"))));
    QFile f(dir.filePath(QStringLiteral("c.pdf")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    const int at = pdf.indexOf("/MediaBox [");
    QVERIFY(at > 0);
    // The 11 is the length of "/MediaBox [", so the cut begins at the first number and ends before
    // the closing bracket. The four numbers are the left, bottom, right and top of the page.
    const QList<QByteArray> box = pdf.mid(at + 11, pdf.indexOf(']', at) - at - 11).split(' ');
    QCOMPARE(box.size(), 4);
    // PDF measures in points of 20 twips: 8000 becomes 400 and 12000 becomes 600.
    QCOMPARE(box[2].toDouble(), 400.0);
    QCOMPARE(box[3].toDouble(), 600.0);
}

void tst_report_engine::wrapped_text_grows_the_row()
{
    register_outline decl;
    decl.columns = {{QStringLiteral("شرح"), QStringLiteral("desc"), 1500}};
    report_layout l = register_layout(QStringLiteral("w_REP"), decl);
    // Wrapping is switched on before the restyling, which also lets the detail band grow; the row
    // can become higher than its 400 twips only with both.
    l.band(band_kind::detail)->control(QStringLiteral("desc"))->word_wrap = true;
    restyle_report(l.name, l);
    const QString long_text = QStringLiteral("متن بلند ").repeated(20);
    auto rows = std::make_shared<report_rows>(QStringList{QStringLiteral("desc")},
                                              std::vector<QVariant>{QStringLiteral("كوتاه"), long_text});
    report_document doc(l, rows, page_geometry_for({}));
    const rendered_page page = doc.page(0);
    const page_item* short_cell = item_named_text(page, QStringLiteral("كوتاه"));
    const page_item* long_cell = item_named_text(page, long_text);
    QVERIFY(short_cell && long_cell);
    // The short text keeps the restyled height, so it is the text that makes a row grow and not
    // the wrapping as such.
    QCOMPARE(short_cell->rect.height(), 400);
    QVERIFY(long_cell->rect.height() > 1000);
    // QRect::bottom() is one less than top plus height, so the 1 makes the rows touch: the tall
    // row begins where the short one ends.
    QCOMPARE(long_cell->rect.top(), short_cell->rect.bottom() + 1);
}

// A caption wider than its column is printed smaller, so that it does not
// run over its neighbours' captions; one that fits keeps the captions' size,
// and none is made smaller than can still be read. A register its page has
// room for widens such a column instead, its caption at its own size.
void tst_report_engine::captions_stay_within_their_columns_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("fitted_to_the_page");
    QTest::addColumn<bool>("full_size");
    QTest::newRow("short caption") << QStringLiteral("مبلغ") << 1340 << false << true;
    QTest::newRow("long caption, narrow column") << QStringLiteral("استهلاك انباشته ابتداي دوره") << 1340 << false
                                                 << false;
    // The caption and width of the row before, but with the register free to use the room on the
    // page: the column is widened and the caption keeps its size.
    QTest::newRow("long caption, narrow column, fitted to the page")
        << QStringLiteral("استهلاك انباشته ابتداي دوره") << 1340 << true << true;
    QTest::newRow("long caption, wide column") << QStringLiteral("استهلاك انباشته ابتداي دوره") << 4000 << false
                                               << true;
    // In 500 twips the caption does not fit even at the smallest size, so it stays at that size
    // and runs over.
    QTest::newRow("caption no size can hold") << QStringLiteral("جمع استهلاك محاسبه شده تا پايان دوره مالي") << 500
                                              << false << false;
}

void tst_report_engine::captions_stay_within_their_columns()
{
    QFETCH(QString, caption);
    QFETCH(int, width);
    QFETCH(bool, fitted_to_the_page);
    QFETCH(bool, full_size);
    register_outline decl;
    decl.columns = {{QStringLiteral("نام"), QStringLiteral("name"), 2000}, {caption, QStringLiteral("amount"), width}};
    // Laid out at the widths given, or as the register fits them.
    decl.fitted = !fitted_to_the_page;
    // Printed as a print form prints it: restyled to the print's own fonts.
    report_layout l = register_layout(QStringLiteral("captions_REP"), decl);
    restyle_report(l.name, l);
    report_layout read_back;
    QString error;
    QVERIFY2(layout_from_xml(layout_to_xml(l), read_back, &error), qPrintable(error));
    l = read_back;   // the flag survives the layout file
    auto rows = std::make_shared<report_rows>(QStringList{QStringLiteral("name"), QStringLiteral("amount")},
                                              std::vector<QVariant>{QStringLiteral("الف"), 1});
    report_document doc(l, rows, page_geometry_for({}));
    const rendered_page page = doc.page(0);
    const page_item* shown = item_named_text(page, caption);
    const page_item* beside = item_named_text(page, QStringLiteral("نام"));
    QVERIFY(shown && beside);
    const font_choice& own = doc.resources().fonts.at(shown->font);
    // The neighbour's short caption gives the normal size, 8 points. One caption being made
    // smaller must not shrink the others.
    QCOMPARE(doc.resources().fonts.at(beside->font).size, 8.0);
    QCOMPARE(own.size == 8.0, full_size);
    QVERIFY(own.size >= 6.0);
    // Measured with the font the page itself names for the caption, so the width can be compared
    // with the cell's in twips.
    const qreal advance = QFontMetricsF(report_font(own)).horizontalAdvance(caption);
    // Above 6 points the caption has to fit between the paddings. At 6 it has to be too wide for
    // its column still, which shows that the smallest size was used for need and not chosen too
    // early.
    if (own.size > 6.0)
        QVERIFY2(advance <= shown->rect.width() - 2 * text_padding,
                 qPrintable(QStringLiteral("%1 twips in %2").arg(advance).arg(shown->rect.width())));
    else
        QVERIFY(advance > width - 2 * text_padding);
}

void tst_report_engine::logo_shown_or_hidden()
{
    QTemporaryDir dir;
    QImage logo(40, 30, QImage::Format_RGB32);
    logo.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    QVERIFY(logo.save(path));
    report_context ctx = fixture_context(QString());
    ctx.logo_path = path;
    auto model = people(1);
    auto images_on_first_page = [&](const report_context& c) {
        print_form form(fixture_form(), c);
        form.bind_rows(*model);
        const auto doc = form.run();
        int n = 0;
        // The comparison counts as 1 or 0, so n is the number of pictures on the page.
        for (const auto& it : doc->page(0).items)
            n += it.type == page_item::kind::image;
        return n;
    };
    QCOMPARE(images_on_first_page(ctx), 1);
    ctx.logo_path = dir.filePath(QStringLiteral("missing.png"));
    // A logo file that is not there is treated like no logo at all: the page is printed without a
    // picture and the run goes on.
    QCOMPARE(images_on_first_page(ctx), 0);
    ctx.logo_path.clear();
    QCOMPARE(images_on_first_page(ctx), 0);
}

// A stop before the print run begins sends nothing to the printer; one
// asked once it began lets it go whole: no half a print.
void tst_report_engine::print_goes_whole_or_not_at_all()
{
    QTemporaryDir dir;
    auto model = people(90);
    print_form form(fixture_form(), fixture_context(QString()));
    form.bind_rows(*model);
    const auto doc = form.run();
    const auto pages_in = [](const QString& path) {
        QFile f(path);
        const QByteArray pdf = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ") +
                   pdf.count("/Type /Page>"));
    };
    // The first round asks for the stop before printing begins; the second lets stopping_progress
    // ask for it after two pages.
    for (const int at : {-1, 2}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("printed%1.pdf").arg(at)));
        test::stopping_progress stop(1, 0.0, at);
        if (at < 0) {
            stop.ask_stop();
            QVERIFY_THROWS_EXCEPTION(work_stopped, print_pages(*doc, printer, 0, 0, stop));
            // The output file must not exist either, so the stop was heard before the printer was
            // started.
            QVERIFY(!QFile::exists(printer.outputFileName()));
        } else {
            QVERIFY(print_pages(*doc, printer, 0, 0, stop));
            // Makes sure that the stop was really asked while printing. Without this, a full count
            // of pages would prove nothing.
            QVERIFY(stop.stop_asked());
            // The range 0, 0 stands for the whole document, so the printed pages are compared with
            // its full count.
            QCOMPARE(pages_in(printer.outputFileName()), doc->page_count());
        }
    }
}

void tst_report_engine::prints_through_a_printer()
{
    QTemporaryDir dir;
    auto model = people(45);
    print_form form(fixture_form(), fixture_context(QString()));
    form.bind_rows(*model);
    const auto doc = form.run();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    // Both ends belong to the range: pages 2 to 3 make the two pages counted below.
    QVERIFY(print_pages(*doc, printer, 2, 3));
    QFile f(printer.outputFileName());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    QCOMPARE(int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ")
                 + pdf.count("/Type /Page>")),
             2);
    // A range that ends before it begins gives false, and the printer is not asked for an empty
    // print.
    QVERIFY(!print_pages(*doc, printer, 5, 4));
}

void tst_report_engine::column_widths_fit_the_page_data()
{
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("room");
    QTest::addColumn<QList<int>>("fitted");
    // A log's narrow date column keeps its width; the wide address column
    // gives up what the page lacks.
    QTest::newRow("wide column narrowed") << QList<int>{1500, 2700, 1200, 10500} << 10200
                                          << QList<int>{1500, 2700, 1200, 4800};
    // The narrow column keeps its 1000 and the two wide ones meet at (9000 - 1000) / 2 = 4000.
    // Scaling them all by 0.6 would have cut the narrow one to 600.
    QTest::newRow("two wide columns share") << QList<int>{1000, 6000, 8000} << 9000 << QList<int>{1000, 4000, 4000};
    // There is room to spare, but the columns are not widened to fill it.
    QTest::newRow("already fits") << QList<int>{1000, 2000} << 9000 << QList<int>{1000, 2000};
    // With no narrower column to spare, the lack is shared: 6000 / 3 = 2000 for each.
    QTest::newRow("equal shares") << QList<int>{3000, 3000, 3000} << 6000 << QList<int>{2000, 2000, 2000};
}

void tst_report_engine::column_widths_fit_the_page()
{
    QFETCH(QList<int>, widths);
    QFETCH(int, room);
    QFETCH(QList<int>, fitted);
    // The data table holds QList and the function works on std::vector, so the widths are copied
    // over and back for the comparison.
    const std::vector<int> out = fit_column_widths(std::vector<int>(widths.begin(), widths.end()), room);
    QCOMPARE(QList<int>(out.begin(), out.end()), fitted);
}

KAVON_TEST_MAIN(tst_report_engine)
#include "tst_report_engine.moc"
