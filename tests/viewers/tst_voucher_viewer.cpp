// The accounting-voucher viewer over the frame: opened from the cartable's
// item of kind 13 it shows the voucher's header, its lines by line number,
// the totals with the balance's side, the columns its settings and lines
// ask for, the pages when their tab first shows, and its source buttons'
// messages; answered, it closes and the cartable hears of it.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "documents/cartable/answered_items.h"
#include "documents/cartable/cartable_opener.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "kit/attach/page_set_panel.h"
#include "kit/attach/image_panel.h"
#include "services/reports/tiff_file.h"
#include "services/ui/grid_layout.h"
#include "tests/support/screen_places.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/viewers/viewer_fixture.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/ledger/voucher_rules.h"
#include "viewers/ledger/voucher_viewer.h"

using namespace kavon;
using namespace kavon::viewers;
using namespace kavon::viewers::ledger;

namespace {

QByteArray png(int shade)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(shade, shade, shade));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class tst_voucher_viewer : public QObject {
    Q_OBJECT

    test::viewer_ground g_;
    viewer_descriptor decl_ = voucher_viewer();
    test::dialogue_recorder dialogue_;

    std::unique_ptr<viewer_window> open(const std::optional<documents::captured_item>& item, qint64 key,
                                        bool right = true, const QString& layouts = {})
    {
        return std::make_unique<viewer_window>(decl_, *g_.conn, test::viewer_actor(), right, item, key, layouts);
    }

    static QString box(viewer_window& w, const char* name)
    {
        return panel_of(w)->box(QString::fromLatin1(name))->text();
    }

private slots:
    void initTestCase() { g_.open(); }
    void init()
    {
        g_.reset();
        g_.seed_voucher();
        dialogue_.start();
    }
    void cleanup() { dialogue_.stop(); }

    // The cartable opens an item of kind 13 in this viewer at its tracking
    // number; the header and the lines show, ordered by line number.
    void opens_from_the_cartable_item()
    {
        const documents::captured_item item = test::captured(0, 5, 12);
        const documents::cartable_opening opening = documents::cartable_opener(*g_.conn, test::viewer_actor()).open(item);
        QCOMPARE(opening.view, decl_.form);
        auto w = open(opening.args.value(documents::captured_item_arg).value<documents::captured_item>(),
                      opening.args.value(QStringLiteral("key")).toLongLong());
        QCOMPARE(w->windowTitle(), QStringLiteral("سند حسابداري  & حسابداري مالي"));
        QCOMPARE(box(*w, "mserial"), QStringLiteral("70"));
        QCOMPARE(box(*w, "mpaygir"), QStringLiteral("12"));
        QCOMPARE(box(*w, "MDATE"), QStringLiteral("1403/05/10"));
        QTableWidget* grid = panel_of(*w)->grid();
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(0, col_explain)->text(), QStringLiteral("اول"));
        QCOMPARE(grid->item(1, col_explain)->text(), QStringLiteral("دوم"));
        QCOMPARE(grid->item(0, col_debit)->text(), QStringLiteral("3,500"));
        QCOMPARE(grid->item(0, col_credit)->text(), QString());
        QVERIFY(w->save_button()->isEnabled());
        for (int c = col_number1; c <= col_number4; ++c)
            QVERIFY(grid->isColumnHidden(c));
    }

    // The side of the balance: debits over credits "بد", credits over "بس",
    // the difference without its sign; balanced: both empty.
    // The referral history follows the referral time unless a viewer
    // declares the line order; line 2 was referred before line 1.
    void referral_history_order_data()
    {
        QTest::addColumn<bool>("by_time");
        QTest::addColumn<QStringList>("senders");
        QTest::newRow("by referral time") << true << QStringList{QStringLiteral("رضا"), test::sender};
        QTest::newRow("by line") << false << QStringList{test::sender, QStringLiteral("رضا")};
    }

    void referral_history_order()
    {
        QFETCH(bool, by_time);
        QFETCH(QStringList, senders);
        test::put_row(*g_.conn, QStringLiteral("kavon_auto_arja"),
                      {{QStringLiteral("daftar_num"), 12}, {QStringLiteral("company"), 1}, {QStringLiteral("no"), 13},
                       {QStringLiteral("radif"), 2}, {QStringLiteral("mahal"), test::recipient},
                       {QStringLiteral("faras"), QStringLiteral("رضا")}, {QStringLiteral("inbox"), 6},
                       {QStringLiteral("arja_date"), QStringLiteral("1403/05/09")},
                       {QStringLiteral("zaman_arja"), QStringLiteral("1403/05/09  08:00:00 ")}});
        const bool kept = decl_.referrals_by_time;
        decl_.referrals_by_time = by_time;
        auto w = open(test::captured(0, 5, 12), 12);
        decl_.referrals_by_time = kept;
        QVERIFY(w->referrals());
        QStringList shown;
        for (const QStringList& row : w->referrals()->grid()->rows())
            shown << row.value(documents::referral_lines_grid::sender);
        QCOMPARE(shown, senders);
    }

    void balance_side_data()
    {
        QTest::addColumn<qint64>("debit");
        QTest::addColumn<qint64>("credit");
        QTest::addColumn<QString>("remainder");
        QTest::addColumn<QString>("side");
        QTest::newRow("debits exceed by 1,500") << qint64(3500) << qint64(2000) << QStringLiteral("1,500") << QStringLiteral("بد");
        QTest::newRow("credits exceed") << qint64(1000) << qint64(4000) << QStringLiteral("3,000") << QStringLiteral("بس");
        QTest::newRow("balanced") << qint64(2500) << qint64(2500) << QString() << QString();
    }

    void balance_side()
    {
        QFETCH(qint64, debit);
        QFETCH(qint64, credit);
        QFETCH(QString, remainder);
        QFETCH(QString, side);
        const voucher_totals t = totals_of({{{QStringLiteral("debit"), debit}}, {{QStringLiteral("credit"), credit}}});
        QCOMPARE(t.remainder_text, remainder);
        QCOMPARE(t.side, side);
        if (debit == 3500) {
            auto w = open(std::nullopt, 12);
            QCOMPARE(box(*w, "mandeh"), remainder);
            QCOMPARE(box(*w, "con_mandeh"), side);
            QCOMPARE(box(*w, "sum_debit"), QStringLiteral("3,500"));
        }
    }

    // The side of the balance is worded by one rule when the voucher is
    // shown and again when the lines grid loses the focus: debits over
    // credits "بد", credits over debits "بس". The recount shows a zero
    // remainder and zero sums as "0", the load shows them empty.
    void side_at_load_and_after_focus_loss_data()
    {
        QTest::addColumn<qint64>("debit");
        QTest::addColumn<qint64>("credit");
        QTest::addColumn<QStringList>("loaded");     // sum_debit, sum_credit, mandeh, con_mandeh
        QTest::addColumn<QStringList>("recounted");
        QTest::newRow("debits exceed by 1,500")
            << qint64(3500) << qint64(2000) << QStringList{"3,500", "2,000", "1,500", "بد"}
            << QStringList{"3,500", "2,000", "1,500", "بد"};
        QTest::newRow("credits exceed by 1,000")
            << qint64(1000) << qint64(2000) << QStringList{"1,000", "2,000", "1,000", "بس"}
            << QStringList{"1,000", "2,000", "1,000", "بس"};
        QTest::newRow("balanced") << qint64(2500) << qint64(2500) << QStringList{"2,500", "2,500", "", ""}
                                  << QStringList{"2,500", "2,500", "0", ""};
        QTest::newRow("no amounts") << qint64(0) << qint64(0) << QStringList{"", "", "", ""}
                                    << QStringList{"0", "0", "0", ""};
    }

    void side_at_load_and_after_focus_loss()
    {
        QFETCH(qint64, debit);
        QFETCH(qint64, credit);
        QFETCH(QStringList, loaded);
        QFETCH(QStringList, recounted);
        test::ledger_rows::voucher(*g_.conn, 1, 71, 13);
        test::ledger_rows::line(*g_.conn, 1, 71, 1, {{QStringLiteral("debit"), debit}});
        test::ledger_rows::line(*g_.conn, 1, 71, 2, {{QStringLiteral("credit"), credit}});
        auto w = open(std::nullopt, 13);
        const auto totals = [&w] {
            return QStringList{box(*w, "sum_debit"), box(*w, "sum_credit"), box(*w, "mandeh"), box(*w, "con_mandeh")};
        };
        QCOMPARE(totals(), loaded);
        QTableWidget* grid = panel_of(*w)->grid();
        grid->setCurrentCell(1, col_explain);
        QFocusEvent lost(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(grid, &lost);
        QCOMPARE(totals(), recounted);
        QCOMPARE(grid->currentRow(), 1);   // the line the user stood on stays current
    }

    // The inner tabs in their order, the change history second; the
    // referral history shows sender, times, recipient, answer, who answered
    // and the two ticks, nothing else.
    void tabs_and_referral_columns()
    {
        auto w = open(test::captured(0, 5, 12), 12);
        QTabWidget* inner = w->inner_tabs();
        QStringList tabs;
        for (int i = 0; i < inner->count(); ++i)
            tabs << inner->tabText(i);
        QCOMPARE(tabs, (QStringList{QStringLiteral("نام حساب"), QStringLiteral("ثبت "), QStringLiteral("عطف"),
                                    QStringLiteral("پيگيري"), QStringLiteral("ملاحظات"), QStringLiteral("اتوماسيون"),
                                    QStringLiteral("تاييد سند")}));
        QCOMPARE(inner->widget(1), static_cast<QWidget*>(w->history()));
        // Shown again for another voucher, the order holds.
        test::ledger_rows::voucher(*g_.conn, 1, 71, 13);
        QVERIFY(w->show_opened({{QStringLiteral("key"), 13}}));
        QCOMPARE(inner->widget(1), static_cast<QWidget*>(w->history()));
        QCOMPARE(inner->tabText(5), QStringLiteral("اتوماسيون"));

        QVERIFY(w->referrals());
        const QTableWidget* grid = w->referrals()->grid();
        QMap<int, QString> shown;
        for (int c = 0; c < grid->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                shown.insert(grid->horizontalHeader()->visualIndex(c), grid->horizontalHeaderItem(c)->text());
        QCOMPARE(shown.values(), (QStringList{QStringLiteral("فرستنده"), QStringLiteral("تاريخ ارسال"),
                                              QStringLiteral("گيرنده"), QStringLiteral("پاسخ گيرنده"),
                                              QStringLiteral("تاريخ پاسخ"), QStringLiteral("نام پاسخ دهنده"),
                                              QStringLiteral("تاييد"), QStringLiteral("عدم تاييد")}));
    }

    // A purchase or sale line names a return when its `kavon` is not 0,
    // whatever else the line holds.
    void return_mark_data()
    {
        QTest::addColumn<int>("kavon");
        QTest::addColumn<int>("other_mark");   // no_kharid_forosh, which marks nothing here
        QTest::addColumn<QString>("purchase");
        QTest::addColumn<QString>("sale");
        QTest::newRow("plain") << 0 << 0 << voucher_texts::purchase << voucher_texts::sale;
        QTest::newRow("kavon marks a return") << 7 << 0 << voucher_texts::purchase_return << voucher_texts::sale_return;
        QTest::newRow("the other column marks nothing") << 0 << 1 << voucher_texts::purchase << voucher_texts::sale;
    }

    void return_mark()
    {
        QFETCH(int, kavon);
        QFETCH(int, other_mark);
        QFETCH(QString, purchase);
        QFETCH(QString, sale);
        test::ledger_rows::line(*g_.conn, 1, 70, 0, {{QStringLiteral("kavon"), kavon},
                                                    {QStringLiteral("no_kharid_forosh"), other_mark}});
        auto w = open(std::nullopt, 12);
        voucher_panel* p = panel_of(*w);
        QCOMPARE(p->label(QStringLiteral("Label_kharid"))->text(), purchase);
        QCOMPARE(p->label(QStringLiteral("Label_forosh"))->text(), sale);
        QCOMPARE(p->box(QStringLiteral("mno_kharid"))->text(), QString::number(kavon));
    }

    // No voucher under the number: the header cleared, no message, no
    // seen row, the answer closed.
    void missing_voucher()
    {
        auto w = open(test::captured(0, 5, 40), 40);
        QCOMPARE(box(*w, "mserial"), QStringLiteral("0"));
        QCOMPARE(box(*w, "MDATE"), QStringLiteral("    /  /  "));
        QCOMPARE(box(*w, "mpaygir"), QString());
        QCOMPARE(panel_of(*w)->grid()->rowCount(), 0);
        QVERIFY(!panel_of(*w)->final_button()->isEnabled());
        QVERIFY(!w->save_button()->isEnabled());
        QVERIFY(dialogue_.shown.isEmpty());
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
    }

    // The settings row shows its columns over a layout file that hides
    // them; the four code parts stay hidden even where the file shows them;
    // the check boxes take their captions from it.
    void control_check_over_a_layout_file()
    {
        test::ledger_rows::setup(*g_.conn, 1, {{QStringLiteral("control_check"), 1}, {QStringLiteral("title_green"), QStringLiteral("حسابرس")}});
        QTemporaryDir folder;
        {
            QTableWidget hiding(0, voucher_column_count);
            hiding.setColumnHidden(col_check_number, true);
            hiding.setColumnHidden(col_number1, false);
            save_grid_layout(&hiding, folder.filePath(QStringLiteral("hasab_sanad_view.grd")));
        }
        auto w = open(std::nullopt, 12, true, folder.path());
        QTableWidget* grid = panel_of(*w)->grid();
        QVERIFY(!grid->isColumnHidden(col_check_number));
        QVERIFY(grid->isColumnHidden(col_number1));
        QVERIFY(grid->isColumnHidden(col_gharar));
        QCOMPARE(panel_of(*w)->green()->text(), QStringLiteral("حسابرس"));
        QCOMPARE(panel_of(*w)->red()->text(), QStringLiteral("تيروان"));
    }

    // The currency and quantity columns follow the current line; names and
    // codes toggle and come back.
    void columns_follow_the_line()
    {
        test::ledger_rows::account(*g_.conn, 1, 4, QStringLiteral("110"), QStringLiteral("1001"), QString(),
                                   QStringLiteral("صندوق"), {{QStringLiteral("dollar"), 1}});
        test::ledger_rows::account(*g_.conn, 1, 3, QStringLiteral("110"), QString(), QString(), QStringLiteral("دارايي"));
        test::ledger_rows::line(*g_.conn, 1, 70, 3, {{QStringLiteral("number4"), QStringLiteral("2002")}});
        auto w = open(std::nullopt, 12);
        voucher_panel* p = panel_of(*w);
        QTableWidget* grid = p->grid();
        QCOMPARE(grid->item(0, col_account_name)->text(), QStringLiteral("صندوق"));
        QCOMPARE(grid->item(0, col_account_code)->text(), QStringLiteral("110/1001"));
        QCOMPARE(p->box(QStringLiteral("colname"))->text(), QStringLiteral("دارايي"));
        QVERIFY(!grid->isColumnHidden(col_dollar));
        grid->setCurrentCell(2, col_explain);
        QVERIFY(grid->isColumnHidden(col_dollar));
        QCOMPARE(p->box(QStringLiteral("moeinname"))->text(), QString());

        QVERIFY(!grid->isColumnHidden(col_account_name));
        p->codes_button()->click();
        QVERIFY(grid->isColumnHidden(col_account_name));
        QVERIFY(!grid->isColumnHidden(col_account_code));
        QCOMPARE(p->codes_button()->text(), voucher_texts::show_names);
        p->codes_button()->click();
        QVERIFY(!grid->isColumnHidden(col_account_name));
        QVERIFY(grid->isColumnHidden(col_detail_code));
    }

    // The source buttons: the document the line names, by its return mark
    // or stock kind; missing, its own text; nothing without the right.
    void sources_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("mark");     // kavon, or no_anbar for the stock button
        QTest::addColumn<QString>("message");
        QTest::newRow("sale") << "SSCommand3" << "sale" << 0 << voucher_texts::no_sale;
        QTest::newRow("sale return") << "SSCommand3" << "sale" << 1 << voucher_texts::no_sale_return;
        QTest::newRow("purchase") << "SSCommand9" << "kharid" << 0 << voucher_texts::no_purchase;
        QTest::newRow("purchase return") << "SSCommand9" << "kharid" << 1 << voucher_texts::no_purchase_return;
        QTest::newRow("receipt") << "SSCommand12" << "anbar" << 1 << voucher_texts::no_receipt;
        QTest::newRow("issue") << "SSCommand12" << "anbar" << 2 << voucher_texts::no_issue;
    }

    void sources()
    {
        QFETCH(QString, button);
        QFETCH(QString, column);
        QFETCH(int, mark);
        QFETCH(QString, message);
        const QString mark_column = column == QLatin1String("anbar") ? QStringLiteral("no_anbar") : QStringLiteral("kavon");
        test::ledger_rows::line(*g_.conn, 1, 70, 0, {{column, 44}, {mark_column, mark}});
        // A document under the number, but of the other kind.
        if (column == QLatin1String("anbar"))
            test::stock_rows::document(*g_.conn, 1, mark == 1 ? 2 : 1, 44);
        else
            test::trade_rows::document(*g_.conn, 1, mark == 0 ? (column == QLatin1String("sale") ? 5 : 6)
                                                              : (column == QLatin1String("sale") ? 1 : 2), 44);
        auto w = open(std::nullopt, 12);
        QCOMPARE(panel_of(*w)->grid()->item(0, col_explain)->text(), QString());   // line 0 first
        w->set_current_line(0);
        QVERIFY(!w->follow_link(button));
        QCOMPARE(dialogue_.shown, QStringList{message});

        dialogue_.clear();
        auto without = open(std::nullopt, 12, false);
        without->set_current_line(0);
        QVERIFY(!without->follow_link(button));
        QVERIFY(dialogue_.shown.isEmpty());
    }

    // Pages: read when their tab first shows; next and previous walk the
    // pages that exist (1, 2, 5), a TIFF page shows, an empty page counts
    // and shows an empty viewer; the pages are decoded in memory, no file
    // is written in the working folder.
    void pages_walk_the_pages_that_exist()
    {
        QTemporaryDir work;
        const QString tiff_path = work.filePath(QStringLiteral("page.tif"));
        QVERIFY(write_tiff_image(png(90), tiff_path));
        QFile tiff(tiff_path);
        QVERIFY(tiff.open(QIODevice::ReadOnly));
        const QByteArray tiff_bytes = tiff.readAll();
        tiff.remove();
        const QByteArray bytes[] = {png(40), tiff_bytes, QByteArray("")};
        int at = 0;
        for (const int page : {1, 2, 5})
            test::put_row(*g_.conn, QStringLiteral("pictures"),
                          {{QStringLiteral("company"), 1}, {QStringLiteral("sanad"), 70}, {QStringLiteral("no_sanad"), 1},
                           {QStringLiteral("radif"), page}, {QStringLiteral("picture"), bytes[at++]}});
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        auto w = open(std::nullopt, 12);
        kit::page_set_panel* pages = w->pages();
        QCOMPARE(pages->page_count(), 0);   // not read before the tab shows
        w->tabs()->setCurrentWidget(pages);
        QCOMPARE(pages->current_page(), 1);
        QVERIFY(pages->panel()->viewer()->has_image());
        pages->next();
        QCOMPARE(pages->current_page(), 2);
        QVERIFY(pages->panel()->viewer()->has_image());   // the TIFF page
        pages->next();
        QCOMPARE(pages->current_page(), 5);
        QVERIFY(!pages->panel()->viewer()->has_image());  // the empty page
        pages->previous();
        QCOMPARE(pages->current_page(), 2);
        QVERIFY(pages->held_pages() <= 1);
        const QStringList left = QDir(work.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
        QDir::setCurrent(before);
        QCOMPARE(left, QStringList());
    }

    // The window's answer: a cancelled question writes nothing and keeps
    // the viewer; an approval is stored, the cartable hears of it and the
    // viewer closes.
    void answer_from_the_window_data()
    {
        QTest::addColumn<short>("reply");
        QTest::newRow("cancelled") << short(0);
        QTest::newRow("confirmed") << short(1);
    }

    void answer_from_the_window()
    {
        QFETCH(short, reply);
        auto w = open(test::captured(0, 5, 12), 12);
        w->show();
        QSignalSpy told(&documents::answered_items::instance(), &documents::answered_items::answered);
        w->ok_box()->click();
        QCOMPARE(w->answer_box()->toPlainText(), viewer_texts::approved_text);
        w->not_ok_box()->click();
        QVERIFY(!w->ok_box()->isChecked());
        QCOMPARE(w->answer_box()->toPlainText(), viewer_texts::reject);
        dialogue_.answers = {reply};
        QCOMPARE(w->store_answer(), reply == 1);
        QCOMPARE(w->isVisible(), reply == 0);
        QCOMPARE(told.count(), reply == 1 ? 1 : 0);
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE no = '0'")), reply == 1 ? 1 : 0);
        if (reply == 1) {
            QCOMPARE(told[0][0].toLongLong(), 5);
            QCOMPARE(told[0][1].toString(), viewer_texts::reject);
            QCOMPARE(g_.count(QStringLiteral("SELECT ok FROM kavon_auto_arja WHERE inbox = 5")), 0);
        }
    }

    // A viewer standing as a window of its own (above a held modal screen)
    // opened larger than the screen, as the zoom enlarges it on a small
    // laptop, or past its edge, opens wholly inside the screen's available
    // part with its frame, its answer box on the screen.
    void window_inside_the_screen_data() { test::screen_place_rows(); }

    void window_inside_the_screen()
    {
        auto w = open(test::captured(0, 5, 12), 12);
        test::show_at_row_place(*w);
        const QString outside = test::frame_outside(*w);
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        QVERIFY(test::screen_room().contains(QRect(w->answer_box()->mapToGlobal(QPoint(0, 0)), QSize(1, 1))));
        w->close();
    }

    // Opened from the answered list, the earlier answer stays in view: the
    // ticks that would write over it are closed with the save button.
    void answered_item_keeps_its_answer()
    {
        auto w = open(test::captured(1, 5, 12), 12);
        w->show();
        const QString earlier = w->answer_box()->toPlainText();
        QVERIFY(!w->ok_box()->isEnabled());
        QVERIFY(!w->not_ok_box()->isEnabled());
        w->ok_box()->click();
        QCOMPARE(w->answer_box()->toPlainText(), earlier);
        auto again = open(test::captured(0, 5, 12), 12);
        QVERIFY(again->ok_box()->isEnabled());
        QVERIFY(again->not_ok_box()->isEnabled());
    }

    // Asked for another voucher, an open viewer shows it unless its answer
    // box holds text.
    void another_key_unless_typed()
    {
        test::ledger_rows::voucher(*g_.conn, 1, 71, 13);
        auto w = open(std::nullopt, 12);
        QVERIFY(w->show_opened({{QStringLiteral("key"), 13}}));
        QCOMPARE(box(*w, "mserial"), QStringLiteral("71"));
        w->answer_box()->setPlainText(QStringLiteral("در حال نوشتن"));
        QVERIFY(!w->show_opened({{QStringLiteral("key"), 12}}));
        QCOMPARE(box(*w, "mserial"), QStringLiteral("71"));
    }
};

KAVON_DB_TEST_MAIN(tst_voucher_viewer)
#include "tst_voucher_viewer.moc"
