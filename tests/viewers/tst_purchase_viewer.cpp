// The purchase-invoice and purchase-return viewers: opened from their
// cartable items (kinds 21 and 22) they show the header, the lines of their
// sign (a return's turned positive), the tax additions and the totals; the
// purchase settings caption the supplementary boxes and choose the
// optional columns; the stock document's caption follows `by_pass` on the
// invoice; the links lead to the stock receipt or issue and the voucher.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "documents/cartable/cartable_opener.h"
#include "kit/attach/page_set_panel.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/viewers/trade_fixture.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/trade/purchase_viewer.h"
#include "viewers/trade/trade_panel.h"

using namespace kavon;
using namespace kavon::viewers;
using namespace kavon::viewers::trade;

// Opens purchase invoices and returns from one seeding routine and compares what the window shows
// with figures that can be worked out by hand. Both sorts of document are rows of sale_book told
// apart by kind: 2 for the invoice, 6 and 8 for returns. Each viewer loads only its own kinds, so
// init() seeds invoice 200 for all tests, and a test adds a return or a further invoice itself.
// Settings and header columns are changed in the tables before open(), because the window reads
// them while it is built.
class tst_purchase_viewer : public QObject {
    Q_OBJECT

    test::trade_ground g_;
    viewer_descriptor invoice_ = purchase_invoice_viewer();
    viewer_descriptor return_ = purchase_return_viewer();
    test::dialogue_recorder dialogue_;

    std::unique_ptr<viewer_window> open(const viewer_descriptor& d, const std::optional<documents::captured_item>& item,
                                        qint64 key, bool right = true)
    {
        return std::make_unique<viewer_window>(d, *g_.conn, test::viewer_actor(), right, item, key);
    }
    static QString box(viewer_window& w, const char* name) { return trade_panel_of(w)->box(QString::fromLatin1(name))->text(); }
    static QString label(viewer_window& w, const char* name)
    {
        return trade_panel_of(w)->label(QString::fromLatin1(name))->text();
    }

private slots:
    void initTestCase() { g_.open(); }
    void init()
    {
        g_.reset();
        g_.seed_invoice();
        // The arguments are the document's serial, its kind and the serial of its inbox item; the
        // same 11 and 200 come back in captured() below.
        g_.seed_purchase(200, 2, 11);
        dialogue_.start();
    }
    void cleanup() { dialogue_.stop(); }

    void invoice_opens_from_its_item()
    {
        const documents::captured_item item = test::captured(0, 11, 200, 21);
        QCOMPARE(documents::cartable_opener(*g_.conn, test::viewer_actor()).open(item).view, invoice_.form);
        auto w = open(invoice_, item, 200);
        QCOMPARE(w->windowTitle(), QStringLiteral("فاكتور خريد & خريد "));
        QCOMPARE(box(*w, "mserial"), QStringLiteral("200"));
        QCOMPARE(box(*w, "MFACTOR"), QStringLiteral("K-5"));
        QTableWidget* grid = trade_panel_of(*w)->lines_grid();
        QCOMPARE(grid->rowCount(), 2);
        // 9% of the taxed 600 and 10% off all 1,000.
        QCOMPARE(label(*w, "sum_amount"), QStringLiteral("1,000"));
        QCOMPARE(label(*w, "sum_arzesh"), QStringLiteral("54"));
        QCOMPARE(label(*w, "sum_sayer"), QStringLiteral("-100"));
        // The addition and the deduction keep their signs in the sum: 1,000 + 54 - 100 = 954.
        QCOMPARE(label(*w, "sum_amount_f"), QStringLiteral("954"));
        QVERIFY(w->save_button()->isEnabled());
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE attach LIKE ?"),
                          {QStringLiteral(" فاکتور خريد به شماره سريال %200 ارجاع شده از علي")}),
                 1);
        // This is the caption for by_pass as seeded. The settings test sets by_pass to 1 and
        // expects the stock issue's caption instead.
        QCOMPARE(label(*w, "Label36"), QStringLiteral("رسيد انبار"));
    }

    // A typed quantity recomputes the amount at the line's own price.
    void typed_quantity_keeps_the_price()
    {
        auto w = open(invoice_, std::nullopt, 200);
        trade_panel* p = trade_panel_of(*w);
        // The first line is 6 at a price of 100. With 8 typed, the amount becomes 800 as soon as
        // the cell changes.
        p->type_cell(0, p->column_of(QStringLiteral("quantity")), QStringLiteral("8"));
        QCOMPARE(p->lines_grid()->item(0, p->column_of(QStringLiteral("amount")))->text(), QStringLiteral("800"));
        // The totals are read after an explicit recalculation. The typed line is the taxed one, so
        // the tax goes from 9% of 600, which is 54, to 9% of 800, which is 72.
        p->recalculate();
        QCOMPARE(label(*w, "sum_arzesh"), QStringLiteral("72"));
    }

    // The returns of kinds 6 and 8: negative lines shown positive, 6 ticks
    // the earlier years' box, the stock document always an issue.
    void returns_data()
    {
        // Both kinds come through the same cartable kind 22 and the same viewer; the old_year tick
        // is the only difference expected between them.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("old_year");
        QTest::newRow("kind 6") << 6 << true;
        QTest::newRow("kind 8") << 8 << false;
    }

    void returns()
    {
        QFETCH(int, kind);
        g_.seed_purchase(210, kind, 12);
        // On an invoice by_pass decides between receipt and issue. Here it is 0 and the issue's
        // caption is still expected, which shows that a return does not look at it.
        g_.conn->exec(QStringLiteral("UPDATE sale_book SET by_pass = 0, sanad_stock = 55 WHERE serial = 210"));
        // The link reports a target that does not exist, so issue 55 is stored first. The 2 makes
        // it an issue, while the receipts in the links test use 1.
        test::stock_rows::document(*g_.conn, 1, 2, 55);
        auto w = open(return_, test::captured(0, 12, 210, 22), 210);
        QCOMPARE(w->windowTitle(), QStringLiteral(" مرجوع فاكتور خريد & خريد "));
        QTEST(trade_panel_of(*w)->tick(QStringLiteral("old_year"))->isChecked(), "old_year");
        trade_panel* p = trade_panel_of(*w);
        QCOMPARE(p->lines_grid()->rowCount(), 2);
        // The line is stored as a negative quantity and turned positive for display, and the total
        // of 1,000 below follows the turned lines.
        QCOMPARE(p->lines_grid()->item(0, p->column_of(QStringLiteral("quantity")))->text(), QStringLiteral("6"));
        QCOMPARE(label(*w, "sum_amount"), QStringLiteral("1,000"));
        QCOMPARE(label(*w, "Label36"), QStringLiteral("حواله انبار"));
        QVERIFY(p->lines_grid()->isColumnHidden(p->column_of(QStringLiteral("request_number"))));
        QVERIFY(w->save_button()->isEnabled());
        const link_result out = w->rules().follow(return_.links[0], w->document().header);
        QCOMPARE(out.form, QStringLiteral("stock_haval_view"));
        QCOMPARE(out.key, qint64(55));
        // The invoice viewer does not show a return.
        auto other = open(invoice_, std::nullopt, 210);
        // Serial 210 exists, but as a return, so the invoice viewer reports it as missing.
        QCOMPARE(dialogue_.shown.last(), QStringLiteral(" شماره سند  210 وجود ندارد "));
    }

    // The purchase settings caption the supplementary boxes and show the
    // optional columns; the stock settings caption the dish columns.
    void settings_and_stock_caption()
    {
        // The names match the labels directly here, takmil1 going to mtakmil1, without the extra 1
        // that the sale settings carry.
        test::trade_rows::setup(*g_.conn, QStringLiteral("kharid_setup"), 1,
                                {{QStringLiteral("takmil1"), QStringLiteral("بارنامه")},
                                 {QStringLiteral("takmil6"), QStringLiteral("خودرو")},
                                 {QStringLiteral("dish"), 1},
                                 {QStringLiteral("title_green"), QStringLiteral("سبز")}});
        // Two tables share the dish column: kharid_setup decides whether it is shown, and
        // stock_setup gives its heading.
        test::trade_rows::setup(*g_.conn, QStringLiteral("stock_setup"), 1, {{QStringLiteral("dish_name"), QStringLiteral("ظرف")}});
        g_.conn->exec(QStringLiteral("UPDATE sale_book SET by_pass = 1 WHERE serial = 200"));
        auto w = open(invoice_, std::nullopt, 200);
        trade_panel* p = trade_panel_of(*w);
        QCOMPARE(label(*w, "mtakmil1"), QStringLiteral("بارنامه"));
        QCOMPARE(label(*w, "mtakmil6"), QStringLiteral("خودرو"));
        // A supplementary box without a setting gets an empty caption and no default text.
        QCOMPARE(label(*w, "mtakmil2"), QString());
        QCOMPARE(p->tick(QStringLiteral("mcontrol_green"))->text(), QStringLiteral("سبز"));
        QCOMPARE(label(*w, "Label36"), QStringLiteral("حواله انبار"));
        const int dish = p->column_of(QStringLiteral("dish"));
        QVERIFY(!p->lines_grid()->isColumnHidden(dish));
        QCOMPARE(p->lines_grid()->horizontalHeaderItem(dish)->text(), QStringLiteral("ظرف"));
        QVERIFY(p->lines_grid()->isColumnHidden(p->column_of(QStringLiteral("center"))));
        // Opening the viewer only reads the settings; the one row written above is still the only
        // one.
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kharid_setup")), 1);
    }

    // The invoice's own pages, its requests' (25) and its pro-formas' (26)
    // each on its own tab, of a serial above 32767.
    void page_tabs()
    {
        // 32767 is the largest signed 16-bit number, so 40000 would be lost or changed wherever a
        // serial passed through a field that narrow.
        g_.seed_purchase(40000, 2, 14);
        g_.page(QStringLiteral("14"), 40000, 1);
        for (int r : {1, 2})
            g_.page(QStringLiteral("25"), 40000, r);
        g_.page(QStringLiteral("26"), 40000, 1, 90);
        auto w = open(invoice_, std::nullopt, 40000);
        QCOMPARE(w->tabs()->tabText(1), QStringLiteral("تصوير فاكتور خريد"));
        QCOMPARE(w->tabs()->tabText(2), QStringLiteral("تصوير درخواستها "));
        QCOMPARE(w->tabs()->tabText(3), QStringLiteral("تصوير پيش فاكتورها "));
        w->tabs()->setCurrentWidget(w->page_tab(0));
        QCOMPARE(w->page_tab(0)->page_count(), 2);
        // Showing one tab reads the pages of that tab alone. This one stays at 0 until it is shown
        // itself, although its page is already stored.
        QCOMPARE(w->page_tab(1)->page_count(), 0);
        w->tabs()->setCurrentWidget(w->page_tab(1));
        QCOMPARE(w->page_tab(1)->page_count(), 1);
        QCOMPARE(w->page_tab(1)->current_page(), 1);
        w->tabs()->setCurrentWidget(w->pages());
        QCOMPARE(w->pages()->page_count(), 1);
        // The return has its own pages alone.
        auto back = open(return_, std::nullopt, 200);
        // The tabs follow the descriptor and not the document, so the return viewer has no further
        // page tab even when it is given the serial of an invoice.
        QCOMPARE(back->page_tab(0), nullptr);
    }

    // The links: the stock receipt (kind 1) and the voucher by its number.
    void links_data()
    {
        // The link column is an index into invoice_.links: 0 is the stock document and 1 the
        // voucher.
        QTest::addColumn<int>("link");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("form");
        QTest::newRow("receipt found") << 0 << true << QString() << "stock_resid_view";
        QTest::newRow("receipt missing") << 0 << false << viewer_texts::link_missing << QString();
        QTest::newRow("voucher found") << 1 << true << QString() << "hasab_sanad_view";
        QTest::newRow("voucher missing") << 1 << false << viewer_texts::link_missing << QString();
    }

    void links()
    {
        QFETCH(int, link);
        QFETCH(bool, exists);
        // Both numbers are set in every row, so a missing target is one that is named but not
        // stored, which calls for a message.
        g_.conn->exec(QStringLiteral("UPDATE sale_book SET sanad_stock = 31, hasab = 32 WHERE serial = 200"));
        if (exists) {
            test::stock_rows::document(*g_.conn, 1, 1, 31);
            test::ledger_rows::voucher(*g_.conn, 1, 900, 32);
        } else {
            test::stock_rows::document(*g_.conn, 1, 2, 31);   // an issue is not the receipt
        }
        auto w = open(invoice_, std::nullopt, 200);
        // The header already holds 31 and 32, as the window was opened after the update; the cast
        // only fits the int from the data table to the list's unsigned index.
        const link_result out = w->rules().follow(invoice_.links[size_t(link)], w->document().header);
        QTEST(out.message, "message");
        QTEST(out.form, "form");
    }
};

KAVON_DB_TEST_MAIN(tst_purchase_viewer)
#include "tst_purchase_viewer.moc"
