/*
 * Checks how page settings for printed reports are stored, looked up, edited on screen and turned
 * into pages. Tests seed printer_driver rows straight through SQL or save them through the store,
 * then read the outcome at one of three levels: the store's lookup, a print form built from a
 * report context, or the settings screen driven through its widgets. A lookup tries the report's
 * own row, then the company's 'main' row, then built-in defaults, and most expectations here rest
 * on that order. Paper sizes, margins and layout widths are in twips. Message boxes are answered
 * and recorded by a shared dialogue recorder, so the screen tests run unattended.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "database/connection.h"
#include "services/reports/page_painter.h"
#include "services/reports/page_settings.h"
#include "services/reports/print_form.h"
#include "services/reports/printer_driver_form.h"
#include "services/ui/messages.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_document.h"
#include "services/reports/report_rows.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

#include <stdexcept>

using namespace kavon;

namespace {

// Writes a row without going through the store, so a test can plant margins that the store's save
// would refuse. One margin value serves the four sides; the paper's height and width are fixed at
// 1000 and carbar_name is empty.
void insert_row(connection& conn, int company, const QString& name, int orientation, int paper, int margin,
                int omit = 0)
{
    // The bound values follow the placeholders and not the function's parameters: orientation,
    // paper, four margins, name, omit flag, company. A column added to the list must be added at
    // the same place in the values and in the bindings.
    conn.exec(QStringLiteral("insert into printer_driver (printer_no_form, printer_no_paper, printer_topmargin, "
                             "printer_bottommargin, printer_leftmargin, printer_rightmargin, printer_height, "
                             "printer_width, report_name, carbar_name, print_date_time, company) "
                             "values (?, ?, ?, ?, ?, ?, 1000, 1000, ?, '', ?, ?)"),
              {orientation, paper, margin, margin, margin, margin, name, omit, company});
}

// Counts the rows of every company together, so a test sees stray deletions and duplicates outside
// the company it works on.
int row_count(connection& conn)
{
    return conn.scalar(QStringLiteral("select count(*) from printer_driver")).toInt();
}

// The smallest form that can be printed, with one 2000-twip column. The name decides which
// printer_driver row and which layout file the form uses.
print_form_def simple_form(const QString& name, bool restyle = true)
{
    print_form_def def;
    def.name = name;
    def.restyle = restyle;
    // The name is captured by value because the layout is built later, when the form asks for it,
    // and by then this function's reference parameter may be gone.
    def.layout = [name] {
        register_outline decl;
        decl.columns = {{QStringLiteral("نام"), QStringLiteral("name"), 2000}};
        return register_layout(name, decl);
    };
    return def;
}

} // namespace

// Qt Test runs the private slots in the order of declaration. A slot whose name ends in _data
// supplies the rows for the slot of the same name without that ending, so the two must be renamed
// together.
class tst_report_page_settings : public QObject {
    Q_OBJECT

private slots:
    // A name reserved by Qt Test: it runs before each test function, and again before each data
    // row of one.
    void init();
    void own_row_then_main_then_defaults();
    void rows_with_margins_out_of_range_are_not_used();
    void save_replaces_the_row();
    void save_refuses_margins_out_of_range_data();
    void save_refuses_margins_out_of_range();
    void custom_paper_prints_as_typed();
    void form_without_restyle_keeps_its_own_settings();
    void omitted_print_time();
    void wide_layout_turns_an_upright_general_page_data();
    void wide_layout_turns_an_upright_general_page();
    void wide_register_prints_between_the_margins_data();
    void wide_register_prints_between_the_margins();
    void screen_status_data();
    void screen_status();
    void screen_saves_the_active_forms_row();
    void screen_refuses_out_of_range_and_no();
    void screen_deletes_the_layout_file();
    void box_values_data();
    void box_values();

private:
    test::dialogue_recorder dialogues_;
    // These two references point into dialogues_, which has to stay declared above them, since
    // members are initialised in declaration order.
    QStringList& messages_ = dialogues_.shown;
    short& answer_ = dialogues_.answer;
    std::unique_ptr<connection> conn_;
};

void tst_report_page_settings::init()
{
    dialogues_.start();
    // The new database is made before the old connection is released, because the right side is
    // evaluated first. Tests count rows exactly, so each must begin with an empty printer_driver
    // table.
    conn_ = test::fresh_database();
    test::create_tables(*conn_, {QStringLiteral("printer_driver")});
}

// Walks the lookup from its last resort to its first choice by adding one row at a time and asking
// for the same report again through one store, which must see rows inserted after it was made.
void tst_report_page_settings::own_row_then_main_then_defaults()
{
    printer_driver_store store(*conn_);
    settings_lookup l = store.settings_for(1, QStringLiteral("file_real1_REP"));
    QCOMPARE(l.source, settings_source::defaults);
    // With no row at all the lookup returns a default-constructed print_settings; the next three
    // checks pin what that means: orientation 2, paper 9, margins 150.
    QCOMPARE(l.settings, print_settings{});
    QCOMPARE(l.settings.orientation, 2);
    QCOMPARE(l.settings.paper_size, 9);
    QCOMPARE(l.settings.top_margin, 150);

    insert_row(*conn_, 2, QStringLiteral("main"), 1, 8, 300);   // another company's
    QCOMPARE(store.settings_for(1, QStringLiteral("file_real1_REP")).source, settings_source::defaults);

    // Paper 11 and margin 200 differ from the defaults of 9 and 150, so the values show which row
    // was read, as well as the reported source.
    insert_row(*conn_, 1, QStringLiteral("main"), 1, 11, 200);
    l = store.settings_for(1, QStringLiteral("file_real1_REP"));
    QCOMPARE(l.source, settings_source::main);
    QCOMPARE(l.settings.paper_size, 11);
    QCOMPARE(l.settings.left_margin, 200);

    insert_row(*conn_, 1, QStringLiteral("file_real1_REP"), 2, 8, 100);
    l = store.settings_for(1, QStringLiteral("file_real1_REP"));
    QCOMPARE(l.source, settings_source::own);
    QCOMPARE(l.settings.paper_size, 8);
    QCOMPARE(l.settings.bottom_margin, 100);
    // Names compare trimmed and without regard to case.
    QCOMPARE(store.settings_for(1, QStringLiteral(" FILE_REAL1_rep ")).source, settings_source::own);
    // The own row of one report does not serve another: file_real2_REP has none, so it gets the
    // company's 'main' row.
    QCOMPARE(store.settings_for(1, QStringLiteral("file_real2_REP")).source, settings_source::main);
}

// A margin is usable from 0 to 999. The 1200 and the -5 each make their row count as absent:
// company 1 falls back to its 'main' row with paper 11, while company 3 has no 'main' and ends at
// the defaults.
void tst_report_page_settings::rows_with_margins_out_of_range_are_not_used()
{
    insert_row(*conn_, 1, QStringLiteral("main"), 1, 11, 200);
    insert_row(*conn_, 1, QStringLiteral("a_REP"), 1, 8, 1200);
    insert_row(*conn_, 3, QStringLiteral("a_REP"), 1, 8, -5);
    printer_driver_store store(*conn_);
    const settings_lookup l = store.settings_for(1, QStringLiteral("a_REP"));
    QCOMPARE(l.source, settings_source::main);
    QCOMPARE(l.settings.paper_size, 11);
    QCOMPARE(store.settings_for(3, QStringLiteral("a_REP")).source, settings_source::defaults);
    // Nothing of any company is deleted for it.
    QCOMPARE(row_count(*conn_), 3);
}

// A second save for the same company and report must take the place of the first, and leave the
// row another company holds under the same name alone.
void tst_report_page_settings::save_replaces_the_row()
{
    printer_driver_store store(*conn_);
    insert_row(*conn_, 2, QStringLiteral("a_REP"), 1, 8, 10);
    print_settings s;
    s.orientation = 1;
    s.paper_size = 5;
    // 0 and 999 are the two ends of the accepted margin range, so this also shows that both ends
    // are included.
    s.top_margin = 0;
    s.bottom_margin = 999;
    s.omit_date_time = 1;
    store.save(1, QStringLiteral("a_REP"), s);
    s.paper_size = 1;
    // The trailing space must not make a second report: the saved name is trimmed, so this
    // replaces the row above. Two rows remain, company 2's and this one.
    store.save(1, QStringLiteral("a_REP "), s);
    QCOMPARE(row_count(*conn_), 2);
    const settings_lookup l = store.settings_for(1, QStringLiteral("a_REP"));
    QCOMPARE(l.source, settings_source::own);
    QCOMPARE(l.settings, s);
    const auto row = conn_->rows(QStringLiteral("select report_name, carbar_name, company from printer_driver "
                                               "where company = 1"));
    QCOMPARE(row.size(), std::size_t(1));
    QCOMPARE(row[0][0].toString(), QStringLiteral("a_REP"));
    // QString treats null and empty as equal, so this passes for a NULL column as well as for an
    // empty one.
    QCOMPARE(row[0][1].toString(), QString());
    // No report name: the company's general row.
    store.save(1, QString(), s);
    // b_REP has no row of its own, so a source of 'main' proves where the nameless save went.
    QCOMPARE(store.settings_for(1, QStringLiteral("b_REP")).source, settings_source::main);
    // The other company's row is untouched.
    QCOMPARE(store.settings_for(2, QStringLiteral("a_REP")).settings.top_margin, 10);
}

void tst_report_page_settings::save_refuses_margins_out_of_range_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::addColumn<bool>("refused");
    // Each refused row has one margin just past an end of the range, 1000 or -1, and leaves the
    // other at a valid 150, so the refusal can only come from that one.
    QTest::newRow("1000") << 1000 << 150 << true;
    QTest::newRow("negative") << 150 << -1 << true;
    QTest::newRow("999 and 0") << 999 << 0 << false;
}

void tst_report_page_settings::save_refuses_margins_out_of_range()
{
    QFETCH(int, top);
    QFETCH(int, left);
    QFETCH(bool, refused);
    printer_driver_store store(*conn_);
    insert_row(*conn_, 1, QStringLiteral("a_REP"), 1, 8, 100);
    print_settings s;
    s.top_margin = top;
    s.left_margin = left;
    // The check that explains the problem and the save that throws must agree on the range, so
    // both are asked about the same settings.
    QCOMPARE(!page_settings_problem(s).isEmpty(), refused);
    bool threw = false;
    // Only std::invalid_argument counts as a refusal; another exception leaves the test function
    // and fails it.
    try {
        store.save(1, QStringLiteral("a_REP"), s);
    } catch (const std::invalid_argument&) {
        threw = true;
    }
    QCOMPARE(threw, refused);
    // A refused save leaves the row as it was.
    QCOMPARE(store.settings_for(1, QStringLiteral("a_REP")).settings.top_margin, refused ? 100 : top);
    QCOMPARE(row_count(*conn_), 1);
}

// With the custom paper code the width and height typed by the user become the page, where a
// listed paper has a size of its own.
void tst_report_page_settings::custom_paper_prints_as_typed()
{
    printer_driver_store store(*conn_);
    print_settings s;
    s.paper_size = custom_paper;
    s.paper_width = 9000;
    s.paper_height = 6000;
    store.save(1, QStringLiteral("label_REP"), s);
    report_context ctx;
    ctx.conn = conn_.get();
    ctx.company = 1;
    print_form form(simple_form(QStringLiteral("label_REP")), ctx);
    QCOMPARE(form.settings().paper_size, 256);
    // An empty row set still yields a page, so page 0 can be measured without data.
    form.bind_rows(std::make_shared<report_rows>());
    QCOMPARE(form.run()->page_size(0), QSize(9000, 6000));
}

// Guards against settings leaking from one form to the next. Both forms share a context and are
// built in this order, the first with a row unlike 'main' in paper and margins, so any carry-over
// would show in the second.
void tst_report_page_settings::form_without_restyle_keeps_its_own_settings()
{
    insert_row(*conn_, 1, QStringLiteral("main"), 2, 9, 150);
    insert_row(*conn_, 1, QStringLiteral("first_REP"), 1, 8, 400);
    report_context ctx;
    ctx.conn = conn_.get();
    ctx.company = 1;
    print_form first(simple_form(QStringLiteral("first_REP")), ctx);
    QCOMPARE(first.settings().paper_size, 8);
    // The next form skips the restyling and has no row: it prints with the
    // company's general settings, not with what the first form left.
    print_form second(simple_form(QStringLiteral("second_REP"), false), ctx);
    QCOMPARE(second.settings_origin(), settings_source::main);
    QCOMPARE(second.settings().paper_size, 9);
    QCOMPARE(second.settings().top_margin, 150);
    // And it keeps the fonts of its layout.
    QCOMPARE(second.layout().control(QStringLiteral("name"))->font.family, QStringLiteral("MS Sans Serif"));
}

void tst_report_page_settings::wide_layout_turns_an_upright_general_page_data()
{
    QTest::addColumn<QString>("row");          // the printer_driver row in place
    QTest::addColumn<int>("orientation");      // its orientation
    QTest::addColumn<int>("layout_width");     // twips across the layout
    QTest::addColumn<bool>("landscape");
    // A4 upright with 150-twip margins leaves 11606 twips across.
    QTest::newRow("wide on main upright") << "main" << 1 << 16100 << true;
    // An empty row name means that no row is inserted, so the orientation given here goes unused
    // and the form starts from the defaults, which already lie across.
    QTest::newRow("wide on the defaults") << "" << 1 << 16100 << true;
    QTest::newRow("narrow on main upright") << "main" << 1 << 9000 << false;
    // A report's own row is a deliberate choice and is kept upright even when the layout is too
    // wide; only the general settings may be turned.
    QTest::newRow("wide on its own upright row") << "wide_REP" << 1 << 16100 << false;
    QTest::newRow("wide on main across") << "main" << 2 << 16100 << true;
}

void tst_report_page_settings::wide_layout_turns_an_upright_general_page()
{
    QFETCH(QString, row);
    QFETCH(int, orientation);
    QFETCH(int, layout_width);
    QFETCH(bool, landscape);
    if (!row.isEmpty())
        insert_row(*conn_, 1, row, orientation, 9, 150);
    report_context ctx;
    ctx.conn = conn_.get();
    ctx.company = 1;
    print_form_def def = simple_form(QStringLiteral("wide_REP"));
    // The old layout function is copied into the capture before def.layout is overwritten.
    // Capturing def by reference instead would make the new function call itself without end.
    def.layout = [layout_width, narrow = def.layout] {
        report_layout l = narrow();
        l.print_width = layout_width;
        return l;
    };
    print_form form(def, ctx);
    // The turn must show in the settings the form reports and also in the page it produces, so it
    // is checked here and again on the page size below.
    QCOMPARE(!form.settings().portrait(), landscape);
    form.bind_rows(std::make_shared<report_rows>());
    const QSize page = form.run()->page_size(0);
    QCOMPARE(page.width() > page.height(), landscape);
}

namespace {

// The box of what is drawn on a page image: every pixel that is not white.
QRect ink_of(const QImage& image)
{
    // Starts as a null rectangle, which uniting ignores, so the first coloured pixel sets the box.
    // A blank page returns it still null.
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        // Reads four bytes per pixel, so the image must be in a 32-bit format. The mask below
        // drops the alpha byte and compares colour alone.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xffffff) != 0xffffff)
                ink |= QRect(x, y, 1, 1);
    }
    return ink;
}

} // namespace

// A register wider than its paper's printable width is drawn shrunk to fit
// between the margins, its right edge, where the row number is read, at the
// right margin, and its pages as full as the margins allow; a register that
// fits, or whose own page is wide enough, is drawn as laid out.
void tst_report_page_settings::wide_register_prints_between_the_margins_data()
{
    QTest::addColumn<int>("layout_width");
    QTest::addColumn<int>("own_paper");   // the report's own row (0: none, the default A4 across)
    QTest::addColumn<bool>("shrunk");
    QTest::newRow("narrow on A4") << 9000 << 0 << false;
    // A4 across leaves about 16538 twips, so 17865 is drawn at roughly 0.93 and 22380 at roughly
    // 0.74.
    QTest::newRow("wide on A4") << 17865 << 0 << true;
    QTest::newRow("wider on A4") << 22380 << 0 << true;
    // A3 across is about 23811 twips wide and leaves 23511 between the margins, so the same 22380
    // fits at full size.
    QTest::newRow("wider on its own A3") << 22380 << 8 << false;
}

void tst_report_page_settings::wide_register_prints_between_the_margins()
{
    QFETCH(int, layout_width);
    QFETCH(int, own_paper);
    QFETCH(bool, shrunk);
    if (own_paper)
        insert_row(*conn_, 1, QStringLiteral("wide_REP"), 2, own_paper, 150);
    report_context ctx;
    ctx.conn = conn_.get();
    ctx.company = 1;
    print_form_def def;
    def.name = QStringLiteral("wide_REP");
    // The name column takes what these three leave over, so that the columns end exactly at the
    // layout width: for 17865 it is 17865 - 150 - 436 - 1800 = 15479.
    constexpr int row_number_width = 436, amount_width = 1800, left_edge = 150;
    def.layout = [layout_width] {
        register_outline decl;
        // Laid out at the widths given, as a layout drawn wider than the
        // page (in the designer) stands.
        decl.fitted = true;
        decl.print_width = layout_width;
        decl.columns = {{QStringLiteral("نام"), QStringLiteral("name"),
                         layout_width - left_edge - row_number_width - amount_width},
                        {QStringLiteral("مبلغ"), QStringLiteral("amount"), amount_width, text_align::left,
                         QStringLiteral("###,###"), true}};
        return register_layout(QStringLiteral("wide_REP"), decl);
    };
    print_form form(def, ctx);
    // A flat list in row order, two cells to a row in the order of the column names passed with
    // it: 150 rows make 300 cells.
    std::vector<QVariant> cells;
    for (int r = 0; r < 150; ++r)
        cells.insert(cells.end(), {QStringLiteral("شخص شماره %1").arg(r + 1), 1000 * (r + 1)});
    form.bind_rows(std::make_shared<report_rows>(QStringList{QStringLiteral("name"), QStringLiteral("amount")},
                                                 std::move(cells)));
    const auto doc = form.run();
    // The first page must overflow for the check on its fullness below to mean anything; a short
    // last page would leave free space rightly.
    QVERIFY(doc->page_count() > 1);
    const QRect content = doc->geometry().content();
    // The expected scale is the printable width over the layout width, and exactly 1 when nothing
    // needs shrinking.
    const double shrink = shrunk ? double(content.width()) / layout_width : 1.0;
    const rendered_page page = doc->page(0);
    QCOMPARE(page.shrunk(), shrunk);
    QCOMPARE(page.shrink, shrink);

    // Every item on the paper within the margins.
    const QRectF room = QRectF(content).adjusted(-0.5, -0.5, 0.5, 0.5);
    int footer = 0;
    for (const page_item& it : page.items) {
        // Normalized first, so that an item whose width or height is negative is measured as the
        // box it covers.
        const QRectF r = page.on_paper(QRectF(it.rect).normalized());
        QVERIFY2(room.contains(r), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5").arg(it.text).arg(r.left())
                                                  .arg(r.top()).arg(r.width()).arg(r.height())));
        // Bands are numbered down the page, so the highest number met is the footer, and the one
        // before it is taken for the data rows further down.
        footer = std::max(footer, it.band);
    }
    // The row-number column whole, against the right margin.
    const page_item* radif = nullptr;
    for (const page_item& it : page.items)
        if (it.text == QStringLiteral("رديف"))
            radif = &it;
    QVERIFY(radif);
    const QRectF caption = page.on_paper(QRectF(radif->rect));
    // The right margin is reckoned as left plus width because QRect::right() is one less than
    // that. The cast to long matches what lround returns, as QCOMPARE wants both sides of one
    // type.
    QCOMPARE(std::lround(caption.right()), long(content.left() + content.width()));
    // The column shrinks with the rest: 436 twips become about 404 at a scale of 0.926.
    QCOMPARE(std::lround(caption.width()), std::lround(row_number_width * shrink));
    // The footer at the bottom margin, and no room left above it for
    // another row.
    double rows_bottom = 0, row_height = 0, footer_top = page.height, footer_bottom = 0;
    for (const page_item& it : page.items) {
        const QRectF r = page.on_paper(QRectF(it.rect));
        if (it.band == footer) {
            footer_top = std::min(footer_top, r.top());
            footer_bottom = std::max(footer_bottom, r.bottom());
        } else if (it.band == footer - 1) {
            rows_bottom = std::max(rows_bottom, r.bottom());
            row_height = std::max(row_height, r.height());
        }
    }
    QVERIFY2(std::abs(footer_bottom - (content.top() + content.height())) <= 1,
             qPrintable(QStringLiteral("footer ends at %1").arg(footer_bottom)));
    // The gap above the footer must be smaller than one row as drawn. Filling a shrunk page by the
    // unshrunk row height would stop too early and could leave room for several.
    QVERIFY2(rows_bottom <= footer_top + 0.5 && footer_top - rows_bottom < row_height,
             qPrintable(QStringLiteral("%1 twips left under rows of %2").arg(footer_top - rows_bottom).arg(row_height)));

    // What is drawn stands between the margins too, out to the right one.
    constexpr int dpi = 96;
    // There are 1440 twips to the inch, so at 96 dpi one pixel covers 15 twips.
    const double px = dpi / 1440.0;
    const QRect ink = ink_of(render_page_image(*doc, 0, dpi));
    // Measures the painted image, as the item rectangles alone would not show text or lines drawn
    // outside them. Two pixels of slack allow for pen width and smoothing.
    QVERIFY(QRectF(content.left() * px - 2, content.top() * px - 2, content.width() * px + 4,
                   content.height() * px + 4).contains(QRectF(ink)));
    // QRect::right() is the last inked column, so one is added to get the edge. This also fails
    // when the drawing is shrunk too far and stops short of the margin.
    QVERIFY2(std::abs((ink.right() + 1) - (content.left() + content.width()) * px) <= 2,
             qPrintable(QStringLiteral("ink ends at %1 of %2").arg(ink.right() + 1).arg(page.width * px)));
}

// The column print_date_time works in reverse of its name: 1 leaves the time out. b_REP has no row
// and takes the defaults, which print it.
void tst_report_page_settings::omitted_print_time()
{
    insert_row(*conn_, 1, QStringLiteral("a_REP"), 1, 9, 150, 1);
    report_context ctx;
    ctx.conn = conn_.get();
    ctx.company = 1;
    // The double and trailing spaces are deliberate test data: the text must reach the layout
    // unchanged.
    ctx.print_time_text = QStringLiteral("1403/05/01  10:20:30 ");
    print_form omitted(simple_form(QStringLiteral("a_REP")), ctx);
    QCOMPARE(omitted.layout().control(QStringLiteral("date_time"))->text, QString());
    print_form shown(simple_form(QStringLiteral("b_REP")), ctx);
    QCOMPARE(shown.layout().control(QStringLiteral("date_time"))->text, ctx.print_time_text);
}

void tst_report_page_settings::screen_status_data()
{
    // window is the name handed to the screen and form_name the report it settles on. stock_part
    // is not taken for a report, so the name stays empty and the general row with paper 11 is
    // shown, although a row for a_rep exists; paper 8 can only come from that row.
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("own_row");
    QTest::addColumn<QString>("form_name");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("paper");
    QTest::newRow("no report window") << "stock_part" << true << ""
        << " فرم چاپي فعال وجود ندارد اطلاعات عمومي تنظيمات گزارشات چاپي نمايش داده ميشود " << 11;
    QTest::newRow("report window with row") << "a_rep" << true << "a_rep"
        << " فرم چاپي فعال وجود دارد اطلاعات تنظيمات گزارشات چاپي فرم فعال نمايش داده ميشود " << 8;
    QTest::newRow("report window without row") << "b_REP" << false << "b_REP"
        << " فرم چاپي فعال وجود دارد اطلاعات تنظيمات گزارشات چاپي فرم فعال وجود ندارد اطلاعات عمومي تنظيمات گزارشات چاپي نمايش داده ميشود "
        << 11;
}

void tst_report_page_settings::screen_status()
{
    QFETCH(QString, window);
    QFETCH(bool, own_row);
    QFETCH(QString, form_name);
    QFETCH(QString, status);
    QFETCH(int, paper);
    insert_row(*conn_, 1, QStringLiteral("main"), 1, 11, 200);
    if (own_row)
        insert_row(*conn_, 1, QStringLiteral("a_rep"), 2, 8, 100);
    printer_driver_form screen(conn_.get(), 1, QString(), window);
    QCOMPARE(screen.windowTitle(), QStringLiteral("تنظيم فرم چاپي"));
    QCOMPARE(screen.form_name(), form_name);
    QCOMPARE(screen.status_text(), status);
    QCOMPARE(screen.boxes().paper_size, paper);
    // The list's position is not the paper code: A4 stands at index 8 while its code is 9, and the
    // last of the 42 entries carries 256, the custom paper. Code must go by the item data.
    auto* list = screen.findChild<QComboBox*>(QStringLiteral("list_paper_size"));
    QCOMPARE(list->count(), 42);
    QCOMPARE(list->itemText(8), QStringLiteral("A4, 210 x 297 mm"));
    QCOMPARE(list->itemData(41).toInt(), 256);
}

void tst_report_page_settings::screen_saves_the_active_forms_row()
{
    insert_row(*conn_, 1, QStringLiteral("main"), 1, 11, 200);
    printer_driver_form screen(conn_.get(), 1, QString(), QStringLiteral("b_REP"));
    // findChild goes by object name and returns null when nothing matches, so renaming a widget
    // makes these tests crash instead of failing with a message.
    screen.findChild<QRadioButton*>(QStringLiteral("SSOption2"))->setChecked(true);
    screen.findChild<QLineEdit*>(QStringLiteral("m_top_margin"))->setText(QStringLiteral("300.5"));
    screen.findChild<QCheckBox*>(QStringLiteral("m_print_date_time"))->setChecked(true);
    auto* list = screen.findChild<QComboBox*>(QStringLiteral("list_paper_size"));
    list->setCurrentIndex(list->findData(custom_paper));
    screen.findChild<QLineEdit*>(QStringLiteral("m_width"))->setText(QStringLiteral("9000"));
    QVERIFY(screen.save_page_settings());
    QCOMPARE(messages_.size(), 1);
    QVERIFY(messages_[0].contains(QStringLiteral("اطلاعات اختصاصي")));
    printer_driver_store store(*conn_);
    // b_REP had no row when the screen opened and showed the values of 'main'. Saving must create
    // its own row and not write back to the one it was filled from.
    const settings_lookup own = store.settings_for(1, QStringLiteral("b_REP"));
    QCOMPARE(own.source, settings_source::own);
    QCOMPARE(own.settings.orientation, 2);
    QCOMPARE(own.settings.top_margin, 300);   // halves go to the even neighbour
    QCOMPARE(own.settings.omit_date_time, 1);
    QCOMPARE(own.settings.paper_size, 256);
    QCOMPARE(own.settings.paper_width, 9000);
    // 'main' was not touched.
    QCOMPARE(store.settings_for(1, QStringLiteral("c_REP")).settings.paper_size, 11);

    // Without a report window the general row is written.
    printer_driver_form general(conn_.get(), 1, QString(), QString());
    general.findChild<QLineEdit*>(QStringLiteral("m_left_margin"))->setText(QStringLiteral("50"));
    QVERIFY(general.save_page_settings());
    // c_REP has no row, so it reads 'main' and shows that the screen without a report saved there.
    QCOMPARE(store.settings_for(1, QStringLiteral("c_REP")).settings.left_margin, 50);
}

void tst_report_page_settings::screen_refuses_out_of_range_and_no()
{
    insert_row(*conn_, 1, QStringLiteral("a_REP"), 1, 8, 100);
    {
        printer_driver_form screen(conn_.get(), 1, QString(), QStringLiteral("a_REP"));
        // One past the upper end. The save returns false with a single message that names the
        // limit, 999.
        screen.findChild<QLineEdit*>(QStringLiteral("m_bottom_margin"))->setText(QStringLiteral("1000"));
        QVERIFY(!screen.save_page_settings());
        QCOMPARE(messages_.size(), 1);
        QVERIFY(messages_[0].contains(QStringLiteral("999")));
    }
    {
        // Set before saving, because the save itself asks the question. The margin of 20 typed
        // below is in range, so only this answer can stop the save.
        answer_ = 0;
        printer_driver_form screen(conn_.get(), 1, QString(), QStringLiteral("a_REP"));
        screen.findChild<QLineEdit*>(QStringLiteral("m_bottom_margin"))->setText(QStringLiteral("20"));
        QVERIFY(!screen.save_page_settings());
        // Closed by cancel: nothing in use changes either.
        screen.findChild<QPushButton*>(QStringLiteral("anseraf"))->click();
    }
    printer_driver_store store(*conn_);
    QCOMPARE(store.settings_for(1, QStringLiteral("a_REP")).settings.bottom_margin, 100);
    report_context ctx;
    ctx.conn = conn_.get();
    ctx.company = 1;
    // A form built afterwards must also see the old margin, so neither the refused save nor the
    // cancelled one may leave the typed values in use.
    QCOMPARE(print_form(simple_form(QStringLiteral("a_REP")), ctx).settings().bottom_margin, 100);
}

void tst_report_page_settings::screen_deletes_the_layout_file()
{
    QTemporaryDir dir;
    // No connection is set: building a form still works without one, and writes its layout file
    // into the folder named here.
    report_context ctx;
    ctx.layout_folder = dir.path();
    print_form form(simple_form(QStringLiteral("a_REP")), ctx);
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("a_REP.rpx"))));
    printer_driver_form none(conn_.get(), 1, dir.path(), QStringLiteral("stock_part"));
    // A window that is not a report has no layout file to delete: the call returns false, shows no
    // message and leaves the other report's file alone.
    QVERIFY(!none.delete_layout_file());
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("a_REP.rpx"))));
    printer_driver_form screen(conn_.get(), 1, dir.path(), QStringLiteral("a_REP"));
    QVERIFY(screen.delete_layout_file());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("a_REP.rpx"))));
    QCOMPARE(messages_, QStringList{QStringLiteral(" حذف شد ")});
    // The file is already gone, so a second delete reports false.
    QVERIFY(!screen.delete_layout_file());
    // The next print writes the built-in layout again.
    QCOMPARE(print_form(simple_form(QStringLiteral("a_REP")), ctx).origin(), layout_origin::written);
}

void tst_report_page_settings::box_values_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "150" << 150;
    // A half goes to the even neighbour: 150.5 gives 150 and 151.5 gives 152. Rounding halves up
    // would give 151 for the first.
    QTest::newRow("half to even down") << "150.5" << 150;
    QTest::newRow("half to even up") << "151.5" << 152;
    // Reading stops at the first character that cannot belong to a number, and text with no
    // number, such as an empty box, gives 0.
    QTest::newRow("leading number") << "120abc" << 120;
    QTest::newRow("negative") << "-20" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("grouped") << "1,000" << 1000;
    // A number too large to take gives -1 and not 0, a value the margin check refuses, whereas a
    // typed minus is raised to an acceptable 0.
    QTest::newRow("too big") << "40000" << -1;
}

void tst_report_page_settings::box_values()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(settings_box_value(text), value);
}

// The class is declared in a .cpp file, so the code moc generates for it has to be included below,
// after the full class declaration; without it the test does not link.
KAVON_DB_TEST_MAIN(tst_report_page_settings)
#include "tst_report_page_settings.moc"
