// The asset label sheet on the engine under test: the book's list four
// labels a row in the grid's order, built when "فقط پلاك" is ticked and
// emptied when it is cleared; the bars of a label read back as the label,
// an empty slot drawing the start and stop bars alone and a label the bars
// cannot encode printing as text; the names of styles 3 and 4; the sheet's
// own page settings.
#include <QCheckBox>
#include <QStandardItemModel>
#include <QtTest>

#include "assets/books/asset_book.h"
#include "assets/books/asset_book_layouts.h"
#include "assets/books/label_sheet.h"
#include "database/connection.h"
#include "kit/book/book_screen.h"
#include "kit/grid/data_grid.h"
#include "services/data_root.h"
#include "services/login_state.h"
#include "services/reports/code39.h"
#include "services/reports/page_painter.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_windows.h"
#include "tests/support/admin_session.h"
#include "tests/support/bar_reader.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

void insert_settings(connection& conn, const QString& name, int margin)
{
    conn.exec(QStringLiteral("insert into printer_driver (printer_no_form, printer_no_paper, printer_topmargin, "
                             "printer_bottommargin, printer_leftmargin, printer_rightmargin, printer_height, "
                             "printer_width, report_name, carbar_name, print_date_time, company) "
                             "values (1, 9, ?, ?, ?, ?, 1000, 1000, ?, '', 0, 1)"),
              {margin, margin, margin, margin, name});
}

} // namespace

class tst_label_sheet : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;

    void cards(int count)
    {
        conn_->exec(QStringLiteral("DELETE FROM amval_sanad"));
        for (int i = 1; i <= count; ++i)
            test::put_row(*conn_, QStringLiteral("amval_sanad"),
                          {{"label", QString::number(100 + i)}, {"company", 1}, {"final", "1"},
                           {"label_name", QStringLiteral("N%1").arg(i)}});
    }
    std::unique_ptr<kit::book_screen> listed()
    {
        auto screen = std::make_unique<kit::book_screen>(asset_book(), current_login());
        screen->calculate();
        return screen;
    }
    static QCheckBox* labels_box(kit::book_screen& screen) { return screen.findChild<QCheckBox*>(QStringLiteral("code8")); }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {"amval_sanad", "amval_moein", "list_group", "tables_status", "center", "center_setup", "projeh_setup", "stock_setup", "projeh",
                                 "stock_stock", "printer_driver", "tittle_report"});
        data_root::set(test::temp_data_root());
    }

    void init()
    {
        conn_->exec(QStringLiteral("DELETE FROM printer_driver"));
        current_login() = test::admin_session(conn_, 1, 1);
        dialogues_.start();
    }

    void cleanup() { dialogues_.stop(); }

    void rows_of_four_data()
    {
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("last");
        QTest::newRow("nine: the last row padded") << 9 << 3 << "109|||";
        QTest::newRow("eight: two whole rows") << 8 << 2 << "105|106|107|108";
        QTest::newRow("none") << 0 << 0 << "";
        QTest::newRow("a list longer than a page") << 450 << 113 << "549|550||";
    }

    // Ticking builds the sheet from the list; clearing empties it.
    void rows_of_four()
    {
        QFETCH(int, cards);
        QFETCH(int, rows);
        QFETCH(QString, last);
        this->cards(cards);
        auto screen = listed();
        labels_box(*screen)->setChecked(true);
        const std::vector<label_row> sheet = book_label_sheet(*screen);
        QCOMPARE(int(sheet.size()), rows);
        if (rows > 0)
            QCOMPARE(QStringList(sheet.back().begin(), sheet.back().end()).join(u'|'), last);
        QVERIFY(!screen->findChild<QCheckBox*>(QStringLiteral("code1"))->isChecked());
        labels_box(*screen)->setChecked(false);
        QVERIFY(book_label_sheet(*screen).empty());
    }

    // The grid's sort orders the sheet.
    void sorted_by_the_grid()
    {
        cards(5);
        auto screen = listed();
        kit::data_grid* grid = screen->grid();
        grid->sortByColumn(grid->column_of_field(QStringLiteral("label")), Qt::DescendingOrder);
        labels_box(*screen)->setChecked(true);
        const std::vector<label_row> sheet = book_label_sheet(*screen);
        QCOMPARE(QStringList(sheet.front().begin(), sheet.front().end()).join(u'|'), QStringLiteral("105|104|103|102"));
    }

    // The styles with bars over the row "123", "", "ب", "": the bars of the
    // first read back as the label, an empty slot prints "**" (the start
    // and stop bars alone), the label the bars cannot encode prints as
    // text.
    void bars_read_back_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("label with bars") << 2;
        QTest::newRow("label with name and bars") << 4;
    }
    void bars_read_back()
    {
        QFETCH(int, style);
        const std::vector<label_row> sheet{{QStringLiteral("123"), QString(), u("ب"), QString()}};
        report_context context;
        print_form form(label_sheet_print(style), context);
        QVERIFY(!form.definition().restyle);
        form.bind_rows(label_sheet_print_rows(test::store_login(*conn_, 1), sheet, style));
        const auto doc = form.run();
        QCOMPARE(doc->page_count(), 1);
        const rendered_page page = doc->page(0);
        std::vector<page_item> bars, texts;
        for (const page_item& it : page.items)
            (it.type == page_item::kind::barcode ? bars : texts).push_back(it);
        QCOMPARE(bars.size(), size_t(4));
        bool plain_label = false;
        for (const page_item& t : texts)
            plain_label = plain_label || t.text == u("ب");
        QVERIFY(plain_label);
        const int dpi = 288;
        const QImage image = render_page_image(*doc, 0, dpi);
        const auto pixels = [&](const QRect& r) {
            const double k = double(dpi) / 1440;
            return QRect(int(r.left() * k), int(r.top() * k), int(r.width() * k), int(r.height() * k));
        };
        // The slot printing its label as text draws no bars.
        const auto under_text = [&](const page_item& b) {
            for (const page_item& t : texts)
                if (!t.text.isEmpty() && t.rect.intersects(b.rect))
                    return true;
            return false;
        };
        int decoded = 0, framing = 0, blank = 0;
        for (const page_item& b : bars) {
            const std::vector<int> modules = test::scan_bars(image, pixels(b.rect));
            if (b.text == QLatin1String("*123*")) {
                QCOMPARE(code39_decode(modules), QStringLiteral("123"));
                ++decoded;
            } else if (b.text == QLatin1String("**")) {
                // Two characters, the start and the stop, nothing between.
                QCOMPARE(modules.size(), size_t(19));
                QCOMPARE(modules, code39_elements(QStringLiteral("**")));
                ++framing;
            } else {
                // The text over it is all that is drawn there.
                QVERIFY(under_text(b));
                QVERIFY(b.text.isEmpty());
                ++blank;
            }
        }
        QCOMPARE(decoded, 1);
        QCOMPARE(framing, 2);
        QCOMPARE(blank, 1);
    }

    // Styles 3 and 4 print the card's name, read when printed; a label of
    // no card prints alone.
    void names()
    {
        cards(1);
        const std::vector<label_row> sheet{{QStringLiteral("101"), QStringLiteral("999"), QString(), QString()}};
        const auto three = label_sheet_print_rows(test::store_login(*conn_, 1), sheet, 3);
        QCOMPARE(three->value(0, three->column(QStringLiteral("label1"))).toString(), QStringLiteral("101\rN1"));
        QCOMPARE(three->value(0, three->column(QStringLiteral("label2"))).toString(), QStringLiteral("999"));
        const auto four = label_sheet_print_rows(test::store_login(*conn_, 1), sheet, 4);
        QCOMPARE(four->value(0, four->column(QStringLiteral("label1_name"))).toString(), QStringLiteral("N1"));
        QCOMPARE(four->value(0, four->column(QStringLiteral("label2_name"))).toString(), QString());
    }

    // The sheet's own page settings, after another report printed; none of
    // its own: the company's 'main' row.
    void own_page_settings()
    {
        cards(3);
        insert_settings(*conn_, QStringLiteral("main"), 300);
        insert_settings(*conn_, QStringLiteral("amval_book1_rep"), 500);
        insert_settings(*conn_, QStringLiteral("amval_book8_rep"), 700);
        report_context context;
        context.conn = conn_.get();
        context.company = 1;
        auto screen = listed();
        std::unique_ptr<QWidget> other(show_asset_book_layout(*screen, QStringLiteral("amval_book1_rep"), context));
        QVERIFY(other);
        labels_box(*screen)->setChecked(true);
        std::unique_ptr<QWidget> window(show_label_sheet(*screen, 2, context));
        auto* preview = qobject_cast<report_preview*>(window.get());
        QVERIFY(preview);
        QCOMPARE(preview->form().settings().top_margin, 700);
        std::unique_ptr<QWidget> plain(show_label_sheet(*screen, 1, context));
        QCOMPARE(qobject_cast<report_preview*>(plain.get())->form().settings().top_margin, 300);
        // A cancelled style dialog prints nothing.
        QVERIFY(!show_label_sheet(*screen, 0, context));
    }
};

KAVON_DB_TEST_MAIN(tst_label_sheet)
#include "tst_label_sheet.moc"
