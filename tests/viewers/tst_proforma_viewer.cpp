// The pro-forma and customer-request viewers: opened from their cartable
// items (kinds 27 and 26) they show the header, the lines, the terms and
// totals; the settings caption, show and widen the pro-forma's columns;
// the pro-forma's links find its customer and goods requests by number and
// its invoice by the invoice's final number (the right first, silent when
// empty or not found, the lowest serial of several); the customer request
// leaves out a line whose item is gone and links to its pro-forma.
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
#include "viewers/trade/sale_viewer.h"

using namespace kavon;
using namespace kavon::viewers;
using namespace kavon::viewers::trade;

// Checks two viewers against a seeded database: a test writes the rows it needs, opens a
// viewer_window on a document's serial and compares boxes, labels, grid cells and log rows with
// known values. The window loads its document and settings while it is being built, so the tests
// change the tables before calling open(). Links are followed through the window's rules with the
// header the window has loaded, and the link_result is compared without pressing the button.
// Messages are read from the recorder, which init() starts and cleanup() stops around each test.
class tst_proforma_viewer : public QObject {
    Q_OBJECT

    test::trade_ground g_;
    // Both descriptors live as long as the test object, which matters because link() hands out
    // references into their link lists.
    viewer_descriptor proforma_ = proforma_viewer();
    viewer_descriptor request_ = customer_request_viewer();
    test::dialogue_recorder dialogue_;

    // The item and the key are passed separately, so a test can open a document that is not the
    // item's own, or open one with no item at all (std::nullopt). The right defaults to true, and
    // only the link tests take it away.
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
    // Finds a link by its button's name within one descriptor. The descriptor has to be given
    // because both viewers have an SSCommand20: on the pro-forma it leads to the request, on the
    // request it leads to the pro-forma. The result refers into d.links, so d must outlive it.
    static const viewer_link& link(const viewer_descriptor& d, const char* button)
    {
        for (const viewer_link& l : d.links)
            if (l.button == QLatin1String(button))
                return l;
        // A reference has no empty value to return, so a misspelt button name ends in an
        // exception.
        throw std::runtime_error("no such link");
    }

private slots:
    void initTestCase() { g_.open(); }
    // Qt Test calls this before every test function and before every row of a data-driven one, so
    // an UPDATE made by one row never reaches the next. The reset comes first, as it would
    // otherwise take the seeded documents away again.
    void init()
    {
        g_.reset();
        g_.seed_invoice();
        g_.seed_proforma();
        g_.seed_request();
        dialogue_.start();
    }
    void cleanup() { dialogue_.stop(); }

    void proforma_opens_from_its_item()
    {
        const documents::captured_item item = test::captured(0, 7, 140, 27);
        // The opener is asked only for the form name the item leads to. Matching it with the
        // descriptor's form ties kind 27 to this viewer, and the window is then built directly
        // from the descriptor.
        const documents::cartable_opening opening = documents::cartable_opener(*g_.conn, test::viewer_actor()).open(item);
        QCOMPARE(opening.view, proforma_.form);
        auto w = open(proforma_, item, 140);
        QCOMPARE(w->windowTitle(), QStringLiteral("پيش فاكتور فروش & فروش "));
        QCOMPARE(box(*w, "mserial"), QStringLiteral("140"));
        QCOMPARE(box(*w, "MFACTOR"), QStringLiteral("F-77"));
        QCOMPARE(box(*w, "mrequest"), QStringLiteral("150"));
        QCOMPARE(box(*w, "mrequest_stock"), QString());
        QCOMPARE(box(*w, "mno_pish"), QStringLiteral("نقدي"));
        QCOMPARE(box(*w, "mplace_pish"), QStringLiteral("انبار مركزي"));
        QTableWidget* grid = trade_panel_of(*w)->lines_grid();
        QCOMPARE(grid->columnCount(), 17);
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("P1"));
        QCOMPARE(label(*w, "sum_amount"), QStringLiteral("10,000"));
        QCOMPARE(label(*w, "sum_takhfif"), QStringLiteral("800"));
        // The final total is the amount less the discount: 10,000 - 800 = 9,200.
        QCOMPARE(label(*w, "sum_final"), QStringLiteral("9,200"));
        QVERIFY(w->save_button()->isEnabled());
        // Nothing has been saved at this point, so the log row comes from opening alone, and it
        // must be there exactly once. The % in the pattern is the LIKE wildcard and matches
        // whatever stands in front of 140.
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE attach LIKE ?"),
                          {QStringLiteral(" پيش فاکتور فروش به شماره سريال %140 ارجاع شده از علي")}),
                 1);
    }

    // Opened by the request's link while the cartable shows the request.
    void proforma_from_the_request_link_writes_nothing()
    {
        // The item is request 150 of kind 26 while the key is pro-forma 140. Since the item does
        // not belong to the document shown, it is not marked as seen and cannot be answered from
        // here, hence the disabled save button.
        auto w = open(proforma_, test::captured(0, 8, 150, 26), 140);
        QVERIFY(!w->rules().seen_written());
        QVERIFY(!w->save_button()->isEnabled());
    }

    void proforma_missing()
    {
        // Serial 125 is in use, but by the seeded invoice that the link tests find. A pro-forma is
        // looked up by its kind as well as its serial, so this one counts as missing.
        auto w = open(proforma_, std::nullopt, 125);
        QCOMPARE(dialogue_.shown, QStringList{QStringLiteral(" شماره سند  125 وجود ندارد ")});
        // The window still opens after the message, and its empty date box shows just the
        // separators of the date mask.
        QCOMPARE(box(*w, "mhaml_pish"), QStringLiteral("    /  /  "));
    }

    // The settings caption the terms and choose the optional columns with their widths.
    void proforma_settings()
    {
        // These names carry an extra 1 at the end compared with the labels they caption: takmil11
        // goes to mtakmil1 and takmil101 to mtakmil10.
        test::trade_rows::setup(*g_.conn, QStringLiteral("sale_setup"), 1,
                                {{QStringLiteral("takmil11"), QStringLiteral("پرداخت")},
                                 {QStringLiteral("takmil101"), QStringLiteral("نماينده چهارم")},
                                 {QStringLiteral("expire_date"), 1},
                                 {QStringLiteral("dollar"), 0},
                                 {QStringLiteral("gharar"), 1},
                                 {QStringLiteral("takhfif_s"), 1},
                                 {QStringLiteral("fee_edit_pish"), 1}});
        auto w = open(proforma_, std::nullopt, 140);
        trade_panel* p = trade_panel_of(*w);
        QCOMPARE(label(*w, "mtakmil1"), QStringLiteral("پرداخت"));
        QCOMPARE(label(*w, "mtakmil10"), QStringLiteral("نماينده چهارم"));
        QTableWidget* grid = p->lines_grid();
        QVERIFY(!grid->isColumnHidden(p->column_of(QStringLiteral("expire_date"))));
        QCOMPARE(grid->columnWidth(p->column_of(QStringLiteral("expire_date"))), 80);
        // One setting governs two columns here: dollar = 0 hides both the currency amount and its
        // companion no_dollar.
        QVERIFY(grid->isColumnHidden(p->column_of(QStringLiteral("dollar"))));
        QVERIFY(grid->isColumnHidden(p->column_of(QStringLiteral("no_dollar"))));
        QVERIFY(!grid->isColumnHidden(p->column_of(QStringLiteral("gharar"))));
        QCOMPARE(grid->columnWidth(p->column_of(QStringLiteral("gharar"))), 133);
        // The settings row above says nothing of center, and a column without a setting stays
        // hidden.
        QVERIFY(grid->isColumnHidden(p->column_of(QStringLiteral("center"))));
        QVERIFY(!grid->isColumnHidden(p->column_of(QStringLiteral("takhfif_s"))));
        // The price cell is read-only in the viewer even though fee_edit_pish is 1.
        QVERIFY(!(grid->item(0, p->column_of(QStringLiteral("fee")))->flags() & Qt::ItemIsEditable));
    }

    // The invoice by its final number: the right first, silent when
    // empty or not found, the lowest serial of several.
    void invoice_by_number_data()
    {
        // An empty form with key 0 means that the link leads nowhere. There is no message column,
        // because every row expects silence.
        QTest::addColumn<QString>("factor");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("second");   // a second invoice of the number, serial 120
        QTest::addColumn<QString>("form");
        QTest::addColumn<qint64>("key");
        QTest::newRow("found") << QStringLiteral("F-77") << true << false << QStringLiteral("sale_sanad_view") << qint64(125);
        // Serial 120 is written after the seeded 125, so picking the invoice that was stored first
        // would give the wrong one.
        QTest::newRow("two carry it: the lowest") << QStringLiteral("F-77") << true << true << QStringLiteral("sale_sanad_view")
                                                  << qint64(120);
        // The invoice exists in this row, yet the missing right gives no message. The request
        // links differ: there the same case answers with no_view_right.
        QTest::newRow("without the right") << QStringLiteral("F-77") << false << false << QString() << qint64(0);
        QTest::newRow("empty") << QString() << true << false << QString() << qint64(0);
        // F-99 is carried only by pro-forma 110, which the test adds below, so this row fails if
        // the search ignores the document's kind.
        QTest::newRow("not found") << QStringLiteral("F-99") << true << false << QString() << qint64(0);
    }

    void invoice_by_number()
    {
        QFETCH(QString, factor);
        QFETCH(bool, right);
        QFETCH(bool, second);
        // The number has to be in the table before the window opens, because follow() is given the
        // header as the window loaded it.
        g_.conn->exec(QStringLiteral("UPDATE sale_book SET factor = ? WHERE serial = 140"), {factor});
        if (second)
            test::trade_rows::document(*g_.conn, 1, 1, 120, {{QStringLiteral("factor"), QStringLiteral("F-77")},
                                                              {QStringLiteral("date"), QStringLiteral("1403/05/01")}});
        // A pro-forma carrying the number is not an invoice.
        test::trade_rows::document(*g_.conn, 1, 3, 110, {{QStringLiteral("factor"), QStringLiteral("F-99")},
                                                          {QStringLiteral("date"), QStringLiteral("1403/05/01")}});
        auto w = open(proforma_, std::nullopt, 140, right);
        const link_result out = w->rules().follow(link(proforma_, "SSCommand21"), w->document().header);
        QCOMPARE(out.message, QString());
        QTEST(out.form, "form");
        QTEST(out.key, "key");
    }

    // The requests by number: a number not 0 must exist, then the right.
    void request_links_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("form");
        QTest::newRow("customer request") << "SSCommand20" << qint64(150) << true << QString() << "sale_request_view";
        QTest::newRow("customer request missing") << "SSCommand20" << qint64(151) << true << viewer_texts::link_missing
                                                  << QString();
        QTest::newRow("customer request without the right") << "SSCommand20" << qint64(150) << false
                                                            << viewer_texts::no_view_right << QString();
        // A stored 0 stands for no request, so the link stays silent, whereas 9 in the next row
        // names a request that does not exist and is reported.
        QTest::newRow("goods request 0") << "SSCommand19" << qint64(0) << true << QString() << QString();
        QTest::newRow("goods request missing") << "SSCommand19" << qint64(9) << true << viewer_texts::link_missing << QString();
    }

    void request_links()
    {
        QFETCH(QString, button);
        QFETCH(qint64, number);
        QFETCH(bool, right);
        // A bound parameter can carry a value but not a column name, so the column is put into the
        // text by arg() and only the number is bound.
        g_.conn->exec(QStringLiteral("UPDATE sale_book SET %1 = ? WHERE serial = 140")
                          .arg(button == QLatin1String("SSCommand20") ? "request" : "request_stock"),
                      {number});
        auto w = open(proforma_, std::nullopt, 140, right);
        const link_result out = w->rules().follow(link(proforma_, qPrintable(button)), w->document().header);
        QTEST(out.message, "message");
        QTEST(out.form, "form");
    }

    // The request's pages on a tab of their own, paged: 1, then 2, then 4.
    void request_pages()
    {
        // The pages are stored out of order, so reading them as 1, 2, 4 shows that they are sorted
        // by number and not by when they were written.
        for (int r : {4, 1, 2})
            g_.page(QStringLiteral("27"), 140, r);
        // Kind 18 marks the pro-forma's own pages and kind 27 those of its request. Both sit under
        // serial 140, and only the kind keeps them apart.
        g_.page(QStringLiteral("18"), 140, 1);
        auto w = open(proforma_, std::nullopt, 140);
        QCOMPARE(w->tabs()->tabText(1), QStringLiteral("تصوير پيش فاکتور"));
        QCOMPARE(w->tabs()->tabText(2), QStringLiteral("تصوير درخواست "));
        kit::page_set_panel* pages = w->page_tab(0);
        QCOMPARE(pages->page_count(), 0);   // not read before its tab shows
        w->tabs()->setCurrentWidget(pages);
        QCOMPARE(pages->page_count(), 3);
        QCOMPARE(pages->current_page(), 1);
        pages->next();
        QCOMPARE(pages->current_page(), 2);
        pages->next();
        // current_page() gives the stored page number and not a position: with no page 3, the page
        // after 2 is 4. Another next() on the last page stays there.
        QCOMPARE(pages->current_page(), 4);
        pages->next();
        QCOMPARE(pages->current_page(), 4);
        w->tabs()->setCurrentWidget(w->pages());
        QCOMPARE(w->pages()->page_count(), 1);
    }

    // The customer request: a line whose item is gone is left out; the
    // company discounts have a total of their own; no missing message.
    void customer_request_opens()
    {
        const documents::captured_item item = test::captured(0, 8, 150, 26);
        QCOMPARE(documents::cartable_opener(*g_.conn, test::viewer_actor()).open(item).view, request_.form);
        auto w = open(request_, item, 150);
        QCOMPARE(w->windowTitle(), QStringLiteral("درخواست خريد مشتري & فروش "));
        QTableWidget* grid = trade_panel_of(*w)->lines_grid();
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("P2"));
        QCOMPARE(box(*w, "mtasvihe1"), QStringLiteral("چك"));
        // The box that held the invoice's number on the pro-forma holds the pro-forma's serial
        // here, the same 140 that the link below returns as its key.
        QCOMPARE(box(*w, "MFACTOR"), QStringLiteral("140"));
        QCOMPARE(label(*w, "sum_amount"), QStringLiteral("4,000"));
        QCOMPARE(label(*w, "sum_takhfif"), QStringLiteral("200"));
        QCOMPARE(label(*w, "sum_final"), QStringLiteral("3,800"));
        QVERIFY(w->save_button()->isEnabled());
        const link_result out = w->rules().follow(link(request_, "SSCommand20"), w->document().header);
        QCOMPARE(out.form, QStringLiteral("sale_sanad_pish_view"));
        QCOMPARE(out.key, qint64(140));
        // Drops whatever opening request 150 may have recorded, so that the emptiness checked
        // below speaks for serial 999 alone.
        dialogue_.clear();
        auto missing = open(request_, std::nullopt, 999);
        QVERIFY(dialogue_.shown.isEmpty());
        // Unlike the pro-forma, a missing request opens silently, and the 0 in its serial box is
        // the visible sign that nothing was found.
        QCOMPARE(box(*missing, "mserial"), QStringLiteral("0"));
    }
};

// The Q_OBJECT class is defined in this source file, so moc's output has to be included after it;
// without that include the program does not link.
KAVON_DB_TEST_MAIN(tst_proforma_viewer)
#include "tst_proforma_viewer.moc"
