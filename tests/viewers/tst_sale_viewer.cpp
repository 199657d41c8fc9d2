// The sales-invoice and sales-return viewers: opened from the cartable's
// items of kinds 24 and 25 they show the header, the lines of their sign
// with serial entries and blank-at-0 cells, the additions and totals, the
// captions, locks and columns the settings rows choose; their links check
// existence, then the right; the POS and threshold boxes write their own
// column alone, after the first activation; the answer stands one race.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QtTest>

#include "database/store/declared_query.h"
#include "documents/cartable/cartable_opener.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/second_station.h"
#include "tests/viewers/trade_fixture.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/trade/sale_viewer.h"

using namespace kavon;
using namespace kavon::viewers;
using namespace kavon::viewers::trade;

// Each test arranges rows through g_, opens a viewer through open() and reads the result back from
// the panel's boxes, labels and grids, or from the tables when the question is what was stored.
// Rows that decide the display are written before open(). The two race tests leave the window out
// and drive viewer_rules directly, one object per connection, so that a second station can work on
// the same rows while this one holds a transaction.
class tst_sale_viewer : public QObject {
    Q_OBJECT

    test::trade_ground g_;
    // Tests also read the descriptors directly: links() searches invoice_.links by button and
    // keeps a pointer into it, and flags_race() takes invoice_.flags by index, so both lists must
    // stay unchanged while a test runs.
    viewer_descriptor invoice_ = sale_invoice_viewer();
    viewer_descriptor return_ = sale_return_viewer();
    test::dialogue_recorder dialogue_;

    // An empty item stands for an opening by a link, a filled one for an opening from the
    // cartable. The window lives as long as the returned pointer, and a test that changes settings
    // or captions by SQL opens a new one to see them.
    std::unique_ptr<viewer_window> open(const viewer_descriptor& d, const std::optional<documents::captured_item>& item,
                                        qint64 key, bool right = true)
    {
        return std::make_unique<viewer_window>(d, *g_.conn, test::viewer_actor(), right, item, key);
    }
    // The found widget is dereferenced at once, so the name must be one the panel has, in its
    // exact letter case: "MFACTOR" and "mperson" are both in use.
    static QString box(viewer_window& w, const char* name) { return sale_panel_of(w)->box(QString::fromLatin1(name))->text(); }
    static QString label(viewer_window& w, const char* name)
    {
        return sale_panel_of(w)->label(QString::fromLatin1(name))->text();
    }
    // Delivers the activation without showing the window, so the tests of the flag boxes do not
    // depend on a window manager. sendEvent() runs the handlers before it returns and does not
    // take the event over, which is why an event on the stack will do.
    static void activate(viewer_window& w)
    {
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w, &e);
    }
    // Reads what the table holds, not what a box shows. The column name is put into the text
    // because a placeholder can bind only values; the serial is bound. With count() the single
    // selected number comes back as it is, so value("pos") gives 0 or 1.
    int value(const char* column, qint64 serial = 125)
    {
        return g_.count(QStringLiteral("SELECT %1 FROM sale_book WHERE company = 1 AND serial = ?").arg(QLatin1String(column)),
                        {serial});
    }

private slots:
    void initTestCase() { g_.open(); }
    void init()
    {
        // The reset comes before the seed, so each test starts from invoice 125 alone whatever the
        // test before it left. A test that needs a return or a second invoice adds it itself.
        g_.reset();
        g_.seed_invoice();
        dialogue_.start();
    }
    // Qt Test calls this after a failed test as well, so the recorder never stays on into the next
    // one.
    void cleanup() { dialogue_.stop(); }

    // The cartable opens an item of kind 24 here: the header, the lines of
    // positive quantity by line number, the seen row, the answer open.
    void opens_from_the_cartable_item()
    {
        // The arguments are the cartable list (0, received), the item's own number 5, the document
        // 125 and the kind 24. The item number is the one answer_race() later looks up in
        // Kavon_inbox.
        const documents::captured_item item = test::captured(0, 5, 125, 24);
        const documents::cartable_opening opening = documents::cartable_opener(*g_.conn, test::viewer_actor()).open(item);
        QCOMPARE(opening.view, invoice_.form);
        // The key is taken from the opener's arguments and not written as 125, so the test also
        // covers what the opener hands over to the viewer.
        auto w = open(invoice_, item, opening.args.value(QStringLiteral("key")).toLongLong());
        QCOMPARE(w->windowTitle(), QStringLiteral("فاكتور فروش & فروش "));
        QCOMPARE(box(*w, "mserial"), QStringLiteral("125"));
        QCOMPARE(box(*w, "MFACTOR"), QStringLiteral("F-77"));
        QCOMPARE(box(*w, "mperson"), QStringLiteral("رضايي حسن"));
        QCOMPARE(box(*w, "mperson_code"), QStringLiteral("C1"));
        QCOMPARE(box(*w, "mperson_sale2"), QStringLiteral("كريمي سارا"));
        QCOMPARE(box(*w, "mperson_sale3"), QString());
        // Grid rows follow the order of the lines, not their numbers: row 1 here is the line with
        // radif 5, as serial_entries() checks.
        QTableWidget* grid = sale_panel_of(*w)->lines_grid();
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(0, sc_part)->text(), QStringLiteral("P1"));
        QCOMPARE(grid->item(0, sc_part_name)->text(), QStringLiteral("چاي"));
        QCOMPARE(grid->item(0, sc_amount)->text(), QStringLiteral("3,000"));
        QCOMPARE(grid->item(0, sc_carton)->text(), QString());
        QCOMPARE(grid->item(1, sc_part)->text(), QStringLiteral("P2"));
        // The first line brings 3,000 and the second 4,000, together 7,000; with the 700 of
        // sum_sayer the final sum is 7,700. typing_moves_the_totals() builds on the same figures.
        QCOMPARE(label(*w, "sum_amount"), QStringLiteral("7,000"));
        QCOMPARE(label(*w, "sum_sayer"), QStringLiteral("700"));
        QCOMPARE(label(*w, "sum_final"), QStringLiteral("7,700"));
        QCOMPARE(sale_panel_of(*w)->lines()[0].value(QStringLiteral("sample2")).toString(), QStringLiteral("1"));
        QCOMPARE(sale_panel_of(*w)->additions_grid()->rowCount(), 1);
        QVERIFY(w->save_button()->isEnabled());
        // The pattern leaves room before the text and between the wording and the number. The
        // stored text spells its first word with ک while the window title above has ك, so neither
        // text can be copied over the other.
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'رويت' AND attach LIKE ?"),
                          {QStringLiteral("% فاکتور فروش به شماره سريال %125 ارجاع شده از علي")}),
                 1);
    }

    // The cartable's lists: the received and substitute lists answer; the
    // answered and sent ones show the earlier answer and close it; a link
    // (no item) or an item of another document writes no seen row.
    void opening_by_list_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<qint64>("sanad");
        QTest::addColumn<bool>("seen");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("answer");
        QTest::newRow("received") << 0 << qint64(125) << true << true << QString();
        QTest::newRow("answered") << 1 << qint64(125) << true << false << QStringLiteral("قبلي");
        QTest::newRow("sent") << 2 << qint64(125) << true << false << QStringLiteral("قبلي");
        QTest::newRow("substitute") << 3 << qint64(125) << true << true << QString();
        // The item is of the right kind but names 126 while the viewer shows 125. That alone must
        // keep the answer shut and the seen row unwritten.
        QTest::newRow("another document shown in the cartable") << 0 << qint64(126) << false << false << QString();
        // Tab -1 makes the test pass no item at all, so the 0 in the second column is never used.
        QTest::newRow("cartable closed") << -1 << qint64(0) << false << false << QString();
    }

    void opening_by_list()
    {
        QFETCH(int, tab);
        QFETCH(qint64, sanad);
        std::optional<documents::captured_item> item;
        // The earlier answer goes into the item for every list, so the empty text expected for
        // lists 0 and 3 shows that the viewer leaves it out there, not that there was none to
        // show.
        if (tab >= 0)
            item = test::captured(tab, 5, sanad, 24, QStringLiteral("قبلي"));
        auto w = open(invoice_, item, 125);
        QTEST(w->rules().seen_written(), "seen");
        QTEST(w->save_button()->isEnabled(), "enabled");
        QTEST(w->answer_box()->toPlainText(), "answer");
        // The rules' own report is compared first and the table here, so a flag set without a
        // stored row, or a row stored without the flag, fails. True means exactly one row.
        QTEST(g_.count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")) == 1, "seen");
    }

    // A viewer asked for another invoice while its answer holds text keeps
    // the one it shows.
    void a_link_while_answering_keeps_the_document()
    {
        g_.seed_invoice(126, 8);
        auto w = open(invoice_, test::captured(0, 5, 125, 24), 125);
        w->answer_box()->setPlainText(QStringLiteral("در حال پاسخ"));
        // A refusal returns false and leaves the display alone. Only the text in the answer box
        // stands in the way: once it is cleared the same call for 126 succeeds.
        QVERIFY(!w->show_opened_key(126));
        QCOMPARE(box(*w, "mserial"), QStringLiteral("125"));
        w->answer_box()->clear();
        QVERIFY(w->show_opened_key(126));
        QCOMPARE(box(*w, "mserial"), QStringLiteral("126"));
    }

    // The settings rows: made when missing (captions blank, optional
    // columns hidden); set, they caption, show and lock.
    void settings_missing_and_set()
    {
        {
            // The inner block closes the first window before the settings are replaced. Opening it
            // is what makes the two rows counted next.
            auto w = open(invoice_, std::nullopt, 125);
            QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM sale_setup WHERE company = 1")), 1);
            QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM stock_setup WHERE company = 1")), 1);
            QTableWidget* grid = sale_panel_of(*w)->lines_grid();
            // The column's number goes into the failure message, since one check covers eleven
            // columns and would not otherwise say which of them was left visible.
            for (int c : {int(sc_takhfif_s), int(sc_dish), int(sc_dish_serial), int(sc_expire_date), int(sc_lot_number),
                          int(sc_gharar), int(sc_center), int(sc_projeh), int(sc_kavon), int(sc_dollar), int(sc_sample1)})
                QVERIFY2(grid->isColumnHidden(c), qPrintable(QString::number(c)));
            QVERIFY(grid->item(0, sc_fee)->flags() & Qt::ItemIsEditable);
            // A settings row made on opening carries no caption for this label, so it is blank.
            // The next label has a text all the same, because its caption comes from the invoice's
            // pattern and not from the settings.
            QCOMPARE(label(*w, "mtakmil2"), QString());
            QCOMPARE(label(*w, "mtakmil1"), QStringLiteral("شماره بارنامه"));
        }
        // The first window has just made a row for company 1 in each table. They have to go, or
        // the rows inserted below would stand beside them and it would be open which one is read.
        g_.fixture.wipe({QStringLiteral("sale_setup"), QStringLiteral("stock_setup")});
        // Two traps in the names: the edit switches lock at 1, taking the editable flag from the
        // cells of sc_fee and sc_takhfif_s, and the caption columns do not match the label
        // numbers, as takmil9 fills mtakmil99 and takmil22 fills mtakmil102. The value of takmil1
        // is there to be ignored.
        test::trade_rows::setup(*g_.conn, QStringLiteral("sale_setup"), 1,
                                {{QStringLiteral("takmil1"), QStringLiteral("يك")},
                                 {QStringLiteral("takmil2"), QStringLiteral("دو")},
                                 {QStringLiteral("takmil9"), QStringLiteral("ويزيتور")},
                                 {QStringLiteral("takmil22"), QStringLiteral("چهارم")},
                                 {QStringLiteral("title_red"), QStringLiteral("قرمز")},
                                 {QStringLiteral("dish"), 1},
                                 {QStringLiteral("takhfif_s"), 1},
                                 {QStringLiteral("fee_edit_sale"), 1},
                                 {QStringLiteral("takhfif_edit_sale"), 1}});
        // The dish columns draw on both tables: whether they show comes from sale_setup, what they
        // are called from stock_setup.
        test::trade_rows::setup(*g_.conn, QStringLiteral("stock_setup"), 1,
                                {{QStringLiteral("dish_name"), QStringLiteral("ظرف")},
                                 {QStringLiteral("dish_name2"), QStringLiteral("شماره ظرف")}});
        auto w = open(invoice_, std::nullopt, 125);
        QTableWidget* grid = sale_panel_of(*w)->lines_grid();
        QVERIFY(!grid->isColumnHidden(sc_dish));
        QVERIFY(!grid->isColumnHidden(sc_takhfif_s));
        QCOMPARE(grid->horizontalHeaderItem(sc_dish)->text(), QStringLiteral("ظرف"));
        QCOMPARE(grid->horizontalHeaderItem(sc_dish_serial)->text(), QStringLiteral("شماره ظرف"));
        QVERIFY(!(grid->item(0, sc_fee)->flags() & Qt::ItemIsEditable));
        QVERIFY(!(grid->item(0, sc_takhfif_s)->flags() & Qt::ItemIsEditable));
        // The quantity stays open with both locks set, so the locks reach only their own columns.
        // The part beside it is closed to typing with no switch set for it here.
        QVERIFY(grid->item(0, sc_quantity)->flags() & Qt::ItemIsEditable);
        QVERIFY(!(grid->item(0, sc_part)->flags() & Qt::ItemIsEditable));
        QCOMPARE(label(*w, "mtakmil2"), QStringLiteral("دو"));
        QCOMPARE(label(*w, "mtakmil99"), QStringLiteral("ويزيتور"));
        QCOMPARE(label(*w, "mtakmil102"), QStringLiteral("چهارم"));
        // The pattern's four captions whatever the settings say.
        QCOMPARE(label(*w, "mtakmil1"), QStringLiteral("شماره بارنامه"));
        QCOMPARE(sale_panel_of(*w)->tick(QStringLiteral("mcontrol_red"))->text(), QStringLiteral("قرمز"));
    }

    // The tax system's seventh pattern captions the export boxes.
    void seventh_pattern_data()
    {
        QTest::addColumn<QString>("inp");
        QTest::addColumn<QStringList>("captions");   // mtakmil1, 4, 5, 6
        // The captions are plain literals which QString reads as UTF-8, so the source file has to
        // stay in that encoding for the comparison to hold.
        QTest::newRow("seventh") << QStringLiteral("الگوي هفتم")
                                 << QStringList{"گمرک محل اظهار", "شماره پروانه", "تاريخ کوتاژ", "شماره کوتاژ"};
        QTest::newRow("first") << QStringLiteral("الگوي اول")
                               << QStringList{"شماره بارنامه", "شماره گمرکي", "تاريخ پخش", "شماره خودرو"};
        // An invoice without a pattern gets the same four captions as one with the first pattern;
        // of the three rows only the seventh differs.
        QTest::newRow("empty") << QString() << QStringList{"شماره بارنامه", "شماره گمرکي", "تاريخ پخش", "شماره خودرو"};
    }

    void seventh_pattern()
    {
        QFETCH(QString, inp);
        QFETCH(QStringList, captions);
        // The pattern is stored before the window opens, because the captions are set from the
        // header as it is loaded.
        g_.conn->exec(QStringLiteral("UPDATE sale_book SET inp = ? WHERE serial = 125"), {inp});
        // A caption for takmil1 is set on purpose: in no row may the "x" reach mtakmil1.
        test::trade_rows::setup(*g_.conn, QStringLiteral("sale_setup"), 1, {{QStringLiteral("takmil1"), QStringLiteral("x")}});
        auto w = open(invoice_, std::nullopt, 125);
        QCOMPARE(label(*w, "mtakmil1"), captions[0]);
        QCOMPARE(label(*w, "mtakmil4"), captions[1]);
        QCOMPARE(label(*w, "mtakmil5"), captions[2]);
        QCOMPARE(label(*w, "mtakmil6"), captions[3]);
    }

    // The tax system's list boxes carry their own texts, shown while they
    // hold nothing; a stored value takes their place.
    void tax_list_boxes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("own_text");
        QTest::newRow("pattern") << "minp" << "inp" << QStringLiteral("الگوي صورتحساب");
        QTest::newRow("kind") << "minty" << "inty" << QStringLiteral("نوع صورتحساب");
        QTest::newRow("settlement") << "mtasviyeh" << "tasviyeh" << QStringLiteral("روش تسويه");
    }

    void tax_list_boxes()
    {
        QFETCH(QString, name);
        QFETCH(QString, column);
        QFETCH(QString, own_text);
        // Two rounds with a new window each, first with nothing stored, then with "1". The
        // placeholder and the tool tip must be the same in both: Qt draws a placeholder only while
        // the box is empty, so the stored value covers it without the viewer removing it.
        for (const QString& stored : {QString(), QStringLiteral("1")}) {
            g_.conn->exec(QStringLiteral("UPDATE sale_book SET %1 = ? WHERE serial = 125").arg(column), {stored});
            auto w = open(invoice_, std::nullopt, 125);
            const QLineEdit* b = sale_panel_of(*w)->box(name);
            QCOMPARE(b->placeholderText(), own_text);
            QCOMPARE(b->toolTip(), own_text);
            QCOMPARE(b->text(), stored);
        }
    }

    // The stock document's caption: the invoice by `by_pass`, the return always a receipt.
    void stock_caption_data()
    {
        QTest::addColumn<bool>("is_return");
        QTest::addColumn<int>("by_pass");
        QTest::addColumn<QString>("caption");
        QTest::newRow("invoice, 0") << false << 0 << QStringLiteral("حواله انبار");
        QTest::newRow("invoice, 1") << false << 1 << QStringLiteral("رسيد انبار");
        QTest::newRow("return, 0") << true << 0 << QStringLiteral("رسيد انبار");
        QTest::newRow("return, 1") << true << 1 << QStringLiteral("رسيد انبار");
    }

    void stock_caption()
    {
        QFETCH(bool, is_return);
        QFETCH(int, by_pass);
        g_.seed_return();
        // No WHERE, so the invoice 125 and the return 130 both get the value. The return keeps its
        // caption at 0 and at 1, which shows that by_pass is not consulted for it.
        g_.conn->exec(QStringLiteral("UPDATE sale_book SET by_pass = ?"), {by_pass});
        auto w = is_return ? open(return_, std::nullopt, 130) : open(invoice_, std::nullopt, 125);
        QTEST(label(*w, "Label5"), "caption");
    }

    // The return: kinds 5 and 7 (5 ticks the earlier years' box), its
    // negative lines shown positive; a kind 1 document is not a return.
    void returns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("old_year");
        QTest::newRow("kind 5") << 5 << true;
        QTest::newRow("kind 7") << 7 << false;
    }

    void returns()
    {
        QFETCH(int, kind);
        g_.seed_return(130, kind);
        // A return is referred under kind 25, not under the 24 of an invoice; with the matching
        // kind the answer is open further down.
        auto w = open(return_, test::captured(0, 6, 130, 25), 130);
        QCOMPARE(w->windowTitle(), QStringLiteral("مرجوع فاكتور فروش & فروش "));
        QTEST(sale_panel_of(*w)->tick(QStringLiteral("old_year"))->isChecked(), "old_year");
        QTableWidget* grid = sale_panel_of(*w)->lines_grid();
        QCOMPARE(grid->rowCount(), 1);
        // The line is stored with a minus and shown without it, in the quantity, the amount and
        // the final sum alike.
        QCOMPARE(grid->item(0, sc_quantity)->text(), QStringLiteral("2"));
        QCOMPARE(grid->item(0, sc_amount)->text(), QStringLiteral("2,000"));
        QCOMPARE(grid->item(0, sc_dollar)->text(), QStringLiteral("15"));
        QCOMPARE(label(*w, "sum_final"), QStringLiteral("2,000"));
        QVERIFY(w->save_button()->isEnabled());
        QVERIFY(grid->isColumnHidden(sc_takhfif_s));
        dialogue_.clear();
        // Number 125 does exist in sale_book, as the invoice seeded in init(), so the message
        // proves that the return viewer looks at the document's kind and not only at its number.
        // The record was cleared just before, so exactly one message is expected.
        auto other = open(return_, std::nullopt, 125);
        QCOMPARE(dialogue_.shown, QStringList{QStringLiteral(" شماره سند  125 وجود ندارد ")});
    }

    // A line's serial entries, joined in their order.
    void serial_entries()
    {
        auto w = open(invoice_, std::nullopt, 125);
        // The reference points into the panel's own lines, so the window must stay open while it
        // is read.
        const kit::field_row& line = sale_panel_of(*w)->lines()[1];
        QCOMPARE(line.value(QStringLiteral("radif")).toInt(), 5);
        QCOMPARE(line.value(QStringLiteral("serial_in")).toString(), QStringLiteral("in1;in2;in3"));
        // A line without entries gives an empty text, with no stray separator.
        QCOMPARE(sale_panel_of(*w)->lines()[0].value(QStringLiteral("serial_in")).toString(), QString());
    }

    // No invoice under the number: said, the header blank, the answer shut.
    void missing_invoice()
    {
        auto w = open(invoice_, test::captured(0, 5, 999, 24), 999);
        QCOMPARE(dialogue_.shown, QStringList{QStringLiteral(" شماره سند  999 وجود ندارد ")});
        // The number box shows "0" for a missing document, unlike the link boxes, which are empty
        // at 0.
        QCOMPARE(box(*w, "mserial"), QStringLiteral("0"));
        QCOMPARE(sale_panel_of(*w)->lines_grid()->rowCount(), 0);
        // The item fits the viewer in kind and number, yet with no document behind it there is
        // nothing to answer, to flag or to log as seen.
        QVERIFY(!w->save_button()->isEnabled());
        QVERIFY(!w->flag_box(QStringLiteral("mpos"))->isEnabled());
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
    }

    // The links: a number not 0 must exist, then the right, then 0 says nothing.
    void links_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("form");
        const QString no_right = viewer_texts::no_view_right;
        const QString missing = viewer_texts::link_missing;
        for (const auto& [button, form] : {std::pair{"SSCommand1", "stock_haval_view"}, std::pair{"SSCommand4", "hasab_sanad_view"}}) {
            const QString b = QString::fromLatin1(button);
            QTest::newRow(qPrintable(b + ": 0")) << b << qint64(0) << false << true << QString() << QString();
            // A 0 skips the search for a target but not the check of the right, so a user without
            // the right is told so even where there is nothing to open.
            QTest::newRow(qPrintable(b + ": 0 without the right")) << b << qint64(0) << false << false << no_right << QString();
            QTest::newRow(qPrintable(b + ": missing")) << b << qint64(40) << false << true << missing << QString();
            QTest::newRow(qPrintable(b + ": no right")) << b << qint64(40) << true << false << no_right << QString();
            QTest::newRow(qPrintable(b + ": found")) << b << qint64(40) << true << true << QString() << QString::fromLatin1(form);
        }
    }

    void links()
    {
        QFETCH(QString, button);
        QFETCH(qint64, number);
        QFETCH(bool, exists);
        QFETCH(bool, right);
        const bool stock = button == QLatin1String("SSCommand1");
        // The first button follows sanad_stock and the other follows hasab; the matching boxes at
        // the end of the test are msanad_stock and MHASAB.
        g_.conn->exec(QStringLiteral("UPDATE sale_book SET %1 = ?").arg(stock ? "sanad_stock" : "hasab"), {number});
        // Only the rows marked as existing get a target. For the stock link this is a document of
        // kind 2; the same number under kind 1, added below for the missing case, must not count
        // as found.
        if (exists) {
            if (stock)
                test::stock_rows::document(*g_.conn, 1, 2, number);
            else
                test::ledger_rows::voucher(*g_.conn, 1, 900, number);
        }
        // A stock receipt of the number is not the issue.
        if (stock && !exists && number != 0)
            test::stock_rows::document(*g_.conn, 1, 1, number);
        auto w = open(invoice_, std::nullopt, 125, right);
        const viewer_link* link = nullptr;
        for (const viewer_link& l : invoice_.links)
            if (l.button == button)
                link = &l;
        // Stops the test when the descriptor has no such button, before the pointer is used.
        QVERIFY(link);
        // The rules are asked directly instead of clicking the button, so the message, the form
        // and the key can be compared as plain values. The key is checked only when a form comes
        // back.
        const link_result out = w->rules().follow(*link, w->document().header);
        QTEST(out.message, "message");
        QTEST(out.form, "form");
        if (!out.form.isEmpty())
            QCOMPARE(out.key, number);
        QCOMPARE(box(*w, stock ? "msanad_stock" : "MHASAB"), number == 0 ? QString() : QString::number(number));
    }

    // A click on a flag after the first activation writes its own column
    // alone; loading and a click before activation write nothing.
    void flags_write_their_own_column()
    {
        // The flags start at 1 so that loading ticks mnasab. If a tick set by loading counted as a
        // click, it would write.
        g_.conn->exec(QStringLiteral("UPDATE sale_book SET nasab = 1, final = 1, batel = 1"));
        auto w = open(invoice_, std::nullopt, 125);
        QCheckBox* pos = w->flag_box(QStringLiteral("mpos"));
        QCheckBox* nasab = w->flag_box(QStringLiteral("mnasab"));
        QVERIFY(!pos->isChecked());
        QVERIFY(nasab->isChecked());
        // Before the activation the click is undone: the box shows unticked again and the column
        // keeps its 0.
        pos->click();
        QVERIFY(!pos->isChecked());
        QCOMPARE(value("pos"), 0);
        activate(*w);
        // Another station clears the threshold meanwhile: it stays cleared.
        g_.conn->exec(QStringLiteral("UPDATE sale_book SET nasab = 0"));
        // The window still shows mnasab ticked although the table now holds 0. Writing both boxes
        // back would restore the 1, so the 0 found below proves that only pos was written.
        pos->click();
        QVERIFY(pos->isChecked());
        QCOMPARE(value("pos"), 1);
        QCOMPARE(value("nasab"), 0);
        pos->click();
        QCOMPARE(value("pos"), 0);
        QVERIFY(dialogue_.shown.isEmpty());
        // Flags leave no trace in either log table, whether ticked or unticked.
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM forosh_sanad_save")), 0);
    }

    // The invoice deleted meanwhile: the box goes back, said.
    void flag_on_a_deleted_invoice_reverts()
    {
        auto w = open(invoice_, std::nullopt, 125);
        activate(*w);
        g_.conn->exec(QStringLiteral("DELETE FROM sale_book WHERE serial = 125"));
        QCheckBox* nasab = w->flag_box(QStringLiteral("mnasab"));
        // The click ticks the box first, the write then finds no row, and the tick is taken back.
        // The activation above is needed, or the click would be undone for the other reason and no
        // message would come.
        nasab->click();
        QVERIFY(!nasab->isChecked());
        QCOMPARE(dialogue_.shown, QStringList{viewer_texts::flag_gone});
    }

    // Two stations tick the two flags at once: both stay.
    void flags_race()
    {
        viewer_rules mine(invoice_, *g_.conn, test::viewer_actor(), true);
        // This station loads the invoice before either flag is written, so both stations work from
        // a header with the flags off.
        mine.open(std::nullopt, 125);
        QString failure;
        flag_result theirs;
        {
            transaction tx(*g_.conn);
            QVERIFY(mine.correct_flag(invoice_.flags[1], true).written);
            // The other station starts while this write is still uncommitted. It uses its own
            // rules on its own connection and hands back only the result, because a QVERIFY inside
            // the lambda would leave just the lambda and not the test.
            QThread* other = test::start_second_station(g_.conn->params(), failure, [&](connection& conn2) {
                viewer_rules r(invoice_, conn2, test::viewer_actor(), true);
                r.open(std::nullopt, 125);
                theirs = r.correct_flag(invoice_.flags[0], true);
            });
            // The commit must come before the wait. The other station may be held up by this
            // transaction, and waiting for it first would leave each side waiting for the other.
            tx.commit();
            // The time limit turns a hanging station into a failed test. The thread is deleted
            // only once it has finished, since Qt does not allow a running QThread to be
            // destroyed.
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(theirs.written);
        // Both at 1 means that neither station wrote the other's flag back from the header it had
        // loaded.
        QCOMPARE(value("pos"), 1);
        QCOMPARE(value("nasab"), 1);
    }

    // Two stations answer the invoice's item at once: the first is stored,
    // the second refused.
    void answer_race()
    {
        viewer_rules mine(invoice_, *g_.conn, test::viewer_actor(), true);
        mine.open(test::captured(0, 5, 125, 24), 125);
        QString failure;
        answer_result first, second;
        {
            transaction tx(*g_.conn);
            // The two flags are the choice, accept or reject, and the stations choose differently,
            // so a later overwrite would show in the ok column as well as in the text.
            first = mine.answer(true, false, QStringLiteral("اول"));
            QThread* other = test::start_second_station(g_.conn->params(), failure, [&](connection& conn2) {
                viewer_rules theirs(invoice_, conn2, test::viewer_actor(), true);
                theirs.open(test::captured(0, 5, 125, 24), 125);
                second = theirs.answer(false, true, QStringLiteral("دوم"));
            });
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(first.written);
        QVERIFY(!second.written);
        // The first text, its choice and a single reply row (no = '0') are all that remains; the
        // refused answer must not add a reply of its own.
        QCOMPARE(g_.text(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = 5")), QStringLiteral("اول"));
        QCOMPARE(g_.count(QStringLiteral("SELECT ok FROM kavon_auto_arja WHERE no = 24")), 1);
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE no = '0' AND aghdam LIKE ?"),
                          {QStringLiteral("فاکتور فروش به شماره سريال 125 پاسخ داده شد%")}),
                 1);
    }

    // Typing in the grid: a quantity looks the price up, "%10" takes a
    // tenth of the amount, and the totals follow on the recalculation.
    void typing_moves_the_totals()
    {
        test::trade_rows::item(*g_.conn, 1, QStringLiteral("P9"), QStringLiteral("x"), {{QStringLiteral("price"), 12500}});
        // With the line's fee at 0, the 12,500 can come only from the item's row: 3 × 12,500 gives
        // the 37,500 expected next.
        g_.conn->exec(QStringLiteral("UPDATE sale_book_radif SET part = 'P9', fee = 0 WHERE radif = 1"));
        auto w = open(invoice_, std::nullopt, 125);
        trade_panel* p = sale_panel_of(*w);
        p->type_cell(0, sc_quantity, QStringLiteral("3"));
        QCOMPARE(p->lines_grid()->item(0, sc_amount)->text(), QStringLiteral("37,500"));
        p->type_cell(0, sc_takhfif, QStringLiteral("%10"));
        QCOMPARE(p->lines_grid()->item(0, sc_takhfif)->text(), QStringLiteral("3,750"));
        // The totals are read only after this call. The amounts are 37,500 + 4,000 = 41,500, the
        // reduction is a tenth of 37,500, and the final sum is 41,500 − 3,750 + 700 = 38,450.
        p->recalculate();
        QCOMPARE(label(*w, "sum_amount"), QStringLiteral("41,500"));
        QCOMPARE(label(*w, "sum_takhfif"), QStringLiteral("3,750"));
        QCOMPARE(label(*w, "sum_final"), QStringLiteral("38,450"));
        // Nothing was stored.
        QCOMPARE(g_.count(QStringLiteral("SELECT amount FROM sale_book_radif WHERE radif = 1")), 3000);
    }
};

// The generated moc file is included at the end because the Q_OBJECT class is defined in this
// source file and the generated code needs its full definition.
KAVON_DB_TEST_MAIN(tst_sale_viewer)
#include "tst_sale_viewer.moc"
