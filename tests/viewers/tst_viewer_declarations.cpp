// Every viewer as its declaration makes it: the outer tabs in their order
// (the entry, the pictures, the further pages), the inner tabs in theirs
// (the viewer's own, then the frame's) and the boxes of its own part, each
// declared once, read only and found in the window by its name.
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>
#include <functional>

#include "kit/view/shown_view.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/viewers/viewer_fixture.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/ledger/voucher_viewer.h"
#include "viewers/stock/stock_viewers.h"
#include "viewers/trade/purchase_viewer.h"
#include "viewers/trade/sale_viewer.h"
#include "viewers/treasury/treasury_viewers.h"

using namespace kavon;
using namespace kavon::viewers;

namespace {

// The viewers in the order of the rows.
const std::vector<std::function<viewer_descriptor()>> declared = {
    ledger::voucher_viewer,
    stock::receipt_viewer,
    stock::issue_viewer,
    stock::request_viewer,
    stock::card_viewer,
    trade::purchase_invoice_viewer,
    trade::purchase_return_viewer,
    trade::purchase_request_viewer,
    trade::sale_invoice_viewer,
    trade::sale_return_viewer,
    trade::proforma_viewer,
    trade::customer_request_viewer,
    [] { return treasury::treasury_viewer(treasury::received_cheques()); },
    [] { return treasury::treasury_viewer(treasury::paid_cheques()); },
    [] { return treasury::treasury_viewer(treasury::cash_receipts()); },
    [] { return treasury::treasury_viewer(treasury::cash_payments()); }};

// The names are given as one blank-separated string, in the order the boxes are expected. The
// compiler joins adjacent literals with nothing between them, so each continued line in the rows
// below must keep its closing blank: without it "colname " and "moeinname" would fuse into the
// single name "colnamemoeinname". Empty parts are skipped, so a doubled blank adds no empty name.
// Latin-1 is enough because these names are plain ASCII.
QStringList names(const char* spaced) { return QString::fromLatin1(spaced).split(u' ', Qt::SkipEmptyParts); }

} // namespace

// Qt Test finds the private slots through the meta object and pairs viewer_as_declared with
// viewer_as_declared_data by the _data suffix. It runs the check once per row, with init and
// cleanup around each run. A new viewer needs both an entry in declared and a row here whose first
// value is that entry's index.
class tst_viewer_declarations : public QObject {
    Q_OBJECT

    test::viewer_ground g_;
    test::dialogue_recorder dialogue_;

private slots:
    // Qt Test calls this once, ahead of every row, so all the windows built later share this one
    // opening.
    void initTestCase() { g_.open(); }
    // Runs before each row, not once for the class, so every window is built with the recorder
    // started.
    void init() { dialogue_.start(); }
    // Qt Test calls this after a failed row too, so start and stop stay paired. The window is
    // local to the test function and is already destroyed by then.
    void cleanup() { dialogue_.stop(); }

    // Supplies one row per viewer. Captions are joined by a bar and compared character for
    // character, so leading and trailing blanks count, and so does the choice between the Arabic
    // and the Persian forms of kaf and yeh. Tidying the text here would make a row fail.
    void viewer_as_declared_data()
    {
        // The columns fix the order and the types of the values streamed into each row: index,
        // outer captions, inner captions, box names. QFETCH must ask for the same names and types.
        QTest::addColumn<int>("viewer");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QString>("tabs");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("hasab_sanad_view") << 0 << QString::fromUtf8("ورود اطلاعات|تصوير ")
                                << QString::fromUtf8("نام حساب|ثبت |عطف|پيگيري|ملاحظات|اتوماسيون|تاييد سند")
                                << names(
            "mserial MDATE mpaygir mradif_date mcopy mstation sum_debit sum_credit mandeh con_mandeh colname "
            "moeinname tafname centername projehname mnumber_ataf mdate_ataf mdesc_ataf mkharid msale MANBAR "
            "MNO_ANBAR MNAGAD MNO_NAGAD mgharar MCHECK mno_kharid");
        QTest::newRow("stock_resid_view") << 1 << QString::fromUtf8("ورود اطلاعات|تصوير ")
                                << QString::fromUtf8("ملاحظات|اطلاعات ثبت|تكميلي 1|تكميلي 2|اتوماسيون|تاييد سند")
                                << names(
            "mserial MDATE stock_list min_out person_list mstation mbarg mataf mtolid mkharid_forosh "
            "mno_kharid_forosh mperson_code mno_person mstock_code mnum_distribute mnum_gomrok "
            "mdate_distribute mcar_driver mnum_barnameh mname_driver mno_car mname_barnameh");
        // Expects the same captions and boxes as the row before it; only the index, and so the
        // factory, differs. A change to one declaration alone shows up in its own row.
        QTest::newRow("stock_haval_view") << 2 << QString::fromUtf8("ورود اطلاعات|تصوير ")
                                << QString::fromUtf8("ملاحظات|اطلاعات ثبت|تكميلي 1|تكميلي 2|اتوماسيون|تاييد سند")
                                << names(
            "mserial MDATE stock_list min_out person_list mstation mbarg mataf mtolid mkharid_forosh "
            "mno_kharid_forosh mperson_code mno_person mstock_code mnum_distribute mnum_gomrok "
            "mdate_distribute mcar_driver mnum_barnameh mname_driver mno_car mname_barnameh");
        QTest::newRow("stock_request_view") << 3 << QString::fromUtf8("ورود اطلاعات|تصوير ")
                                << QString::fromUtf8("درخواست كننده|اتوماسيون|تاييد سند")
                                << names(
            "mserial MDATE mname_person Mvahead mname_person_ok mtayid_date mperson mserial_pish");
        // The only row with a single outer page, and the only one whose box list ends with mserial
        // instead of starting with it.
        QTest::newRow("tolid_generate_view") << 4 << QString::fromUtf8("ورود اطلاعات")
                                << QString::fromUtf8("")
                                << names(
            "mtolid mquantity mpert MDATE part_list stock_list stock_pert_list center_list projeh_list "
            "gharar_list mexpire_date machine_list mlot_number mdescription Text1 mstandard mtamam mserial");
        QTest::newRow("kharid_sanad_view") << 5 << QString::fromUtf8("ورود اطلاعات|تصوير فاكتور خريد|تصوير درخواستها |تصوير پيش فاكتورها ")
                                << QString::fromUtf8("ملاحظات |عوارض|اطلاعات تکميلي|سامانه|ثبت |اتوماسيون|تاييد سند")
                                << names(
            "mserial MFACTOR MDATE mperson mperson_sale mstock min_out mmoein msanad_stock MHASAB "
            "mperson_code mno_person mperson_code_sale mno_person_sale mstock_code mnum_barnameh "
            "mnum_distribute mname_driver mnum_gomrok mdate_distribute mcar_driver mdate_pool mtaxid");
        // The boxes are those of kharid_sanad_view in the same order, less the closing mtaxid.
        QTest::newRow("kharid_return_view") << 6 << QString::fromUtf8("ورود اطلاعات|تصوير فاكتور")
                                << QString::fromUtf8("ملاحظات |عوارض|اطلاعات تکميلي |ثبت |اتوماسيون|تاييد سند")
                                << names(
            "mserial MFACTOR MDATE mperson mperson_sale mstock min_out mmoein msanad_stock MHASAB "
            "mperson_code mno_person mperson_code_sale mno_person_sale mstock_code mnum_barnameh "
            "mnum_distribute mname_driver mnum_gomrok mdate_distribute mcar_driver mdate_pool");
        // The boxes are those of stock_request_view without mserial_pish. The second outer caption
        // has a blank on both sides, and splitting at the bar keeps both.
        QTest::newRow("kharid_request_view") << 7 << QString::fromUtf8("ورود اطلاعات| تصوير ")
                                << QString::fromUtf8("درخواست كننده|اتوماسيون|تاييد سند")
                                << names(
            "mserial MDATE mname_person Mvahead mname_person_ok mtayid_date mperson");
        QTest::newRow("sale_sanad_view") << 8 << QString::fromUtf8("ورود اطلاعات|تصوير ")
                                << QString::fromUtf8("ملاحظات|عوارض|تكميلي 1|تكميلي 2|سامانه|ثبت |اتوماسيون|تاييد سند")
                                << names(
            "mserial MDATE MFACTOR mperson mperson_sale mstock mmoein mcenter msanad_stock MHASAB "
            "mperson_code mno_person mperson_code_sale mno_person_sale mstock_code mcenter_code mnum_barnameh "
            "mnum_distribute mname_driver mnum_gomrok mdate_distribute mcar_driver mtax_gharar mdate_pool "
            "min_out mperson_sale2 mperson_sale3 mperson_sale4 mtaxid MPISH_PAR mshoab mtasviyeh minp minty "
            "mperson_atabar mperson_sale_atabar");
        // Shares many names with sale_sanad_view but not their order: here mnum_gomrok comes
        // before mnum_barnameh, there after it. The list therefore can't be copied from one row to
        // the other.
        QTest::newRow("sale_return_view") << 9 << QString::fromUtf8("ورود اطلاعات|تصوير ")
                                << QString::fromUtf8("ملاحظات|عوارض|تكميلي 1|تكميلي 2|ثبت |اتوماسيون|تاييد سند")
                                << names(
            "mserial MDATE MFACTOR mperson mperson_sale mstock mmoein mcenter msanad_stock MHASAB "
            "mperson_code mno_person mperson_code_sale mno_person_sale mstock_code mcenter_code mnum_gomrok "
            "mnum_barnameh mcar_driver mname_driver mnum_distribute mdate_distribute MPISH_PAR mdate_pool "
            "min_out");
        QTest::newRow("sale_sanad_pish_view") << 10 << QString::fromUtf8("ورود اطلاعات|تصوير پيش فاکتور|تصوير درخواست ")
                                << QString::fromUtf8("ملاحظات|عوارض|تكميلي 1|تكميلي 2| اعتبار|ثبت |اتوماسيون|تاييد سند")
                                << names(
            "mserial MDATE mperson mperson_sale mstock mcenter MFACTOR mrequest mrequest_stock mperson_code "
            "mno_person mperson_code_sale mno_person_sale mstock_code mcenter_code mno_pish mdate_pish "
            "mplace_pish matabar_pish mhaml_pish mmoney_pish mperson_sale2 mperson_sale3 mperson_sale4 "
            "mperson_atabar mperson_sale_atabar");
        // mperson_sale_code and mperson_code_sale are two different boxes, not a name repeated by
        // mistake.
        QTest::newRow("sale_request_view") << 11 << QString::fromUtf8("ورود اطلاعات|تصوير ")
                                << QString::fromUtf8("توضيحات|اطلاعات تکميلي|ثبت |اتوماسيون|تاييد سند")
                                << names(
            "mserial MDATE mperson mperson_sale MFACTOR mperson_code mno_person mperson_sale_code "
            "mperson_code_sale mno_person_sale mtasvihe1 mtasvihe2 mtasvihe3");
        QTest::newRow("nagad_sanad_res_check_view") << 12 << QString::fromUtf8("ورود اطلاعات|تصوير ")
                                << QString::fromUtf8("اطلاعات چك|*فاکتورهاي خريد و فروش|سابقه ثبتي چك|*اتوماسيون / تاييد سند")
                                << names(
            "mserial mbarg MDATE person_list mbabat moein_list pos_list moein_list_vagozar center_list "
            "projeh_list mgharar ruved_list mdollar_res mdollar_change mNO_DOLLAR");
        // The ampersand and the asterisks belong to the captions: tabText returns the text as it
        // was set, mnemonic sign included. list_hasab_sanad and list_hasab_sanad1 don't clash,
        // since the lookup matches whole names.
        QTest::newRow("nagad_sanad_pay_check_view") << 13 << QString::fromUtf8("ورود اطلاعات|تصوير ")
                                << QString::fromUtf8("اطلاعات پايه|&صورت وضعيت و تنخواه|*فاکتورهاي خريد و فروش|*اتوماسيون / تاييد سند")
                                << names(
            "mserial mbarg MDATE person_list mresead_date mbabat mnumber_check mmoney_pay bank_list "
            "list_hasab_sanad mvosol_date msorat_bank list_hasab_sanad1 mdaftar moein_list mattach "
            "mdollar_pay mdollar_change mNO_DOLLAR ruved_list center_list mgharar projeh_list");
        QTest::newRow("nagad_sanad_res_nagad_view") << 14 << QString::fromUtf8("ورود اطلاعات|تصوير ")
                                << QString::fromUtf8("اطلاعات پايه |فاکتورهاي خريد و فروش|اتوماسيون / تاييد سند")
                                << names(
            "mserial mbarg MDATE person_list mbabat mmoney_res bank_list center_list projeh_list "
            "list_hasab_sanad mfish mdaftar moein_list mdollar_res mdollar_change mNO_DOLLAR mattach mgharar "
            "ruved_list");
        // Differs from the row before it in two boxes: mmoney_pay and mdollar_pay stand where that
        // one has mmoney_res and mdollar_res.
        QTest::newRow("nagad_sanad_pay_nagad_view") << 15 << QString::fromUtf8("ورود اطلاعات|تصوير ")
                                << QString::fromUtf8("اطلاعات پايه |فاکتورهاي خريد و فروش|اتوماسيون / تاييد سند")
                                << names(
            "mserial mbarg MDATE person_list mbabat mmoney_pay bank_list center_list projeh_list "
            "list_hasab_sanad mfish mdaftar moein_list mdollar_pay mdollar_change mNO_DOLLAR mattach mgharar "
            "ruved_list");
    }
    // Builds the real window for one row and reads the result back from its widgets. A failed
    // QCOMPARE or QVERIFY returns at once, so the later steps may rely on the earlier ones.
    void viewer_as_declared()
    {
        QFETCH(int, viewer);
        QFETCH(QString, pages);
        QFETCH(QString, tabs);
        QFETCH(QStringList, boxes);
        // The index picks the factory by position: 8 calls trade::sale_invoice_viewer. Inserting
        // an entry in the middle of declared shifts every later row. The descriptor is a local
        // made before the window, so it outlives it.
        const viewer_descriptor decl = declared[size_t(viewer)]();
        // No document: the boxes stand empty, the tabs as declared.
        viewer_window w(decl, *g_.conn, test::viewer_actor(), true, std::nullopt, 0);
        QStringList outer;
        for (int i = 0; i < w.tabs()->count(); ++i)
            outer << w.tabs()->tabText(i);
        // Comparing whole lists checks the count, the order and the text together, so an extra
        // page fails as surely as a misnamed one.
        QCOMPARE(outer, pages.split(u'|'));
        QStringList captions;
        for (int i = 0; i < w.inner_tabs()->count(); ++i)
            captions << w.inner_tabs()->tabText(i);
        // Splitting an empty string yields a list holding one empty string, not an empty list.
        // Without this case a window with no inner tabs would be compared with one blank caption
        // and fail.
        QCOMPARE(captions, tabs.isEmpty() ? QStringList() : tabs.split(u'|'));
        // The search goes through all descendants, so it doesn't matter how deep in the tabs the
        // view sits.
        const auto* part = w.findChild<kit::shown_view*>();
        // Stops the row here when no view is found; the pointer is dereferenced from the next line
        // on.
        QVERIFY(part);
        // Order counts here too: the same names in another sequence fail.
        QCOMPARE(part->box_names(), boxes);
        for (const QString& name : boxes) {
            // Searches the whole window rather than the part, so a second line edit of the same
            // name anywhere in the frame is caught as well.
            const QList<QLineEdit*> found = w.findChildren<QLineEdit*>(name);
            // Exactly one match: none means the box was never made or isn't a QLineEdit, two means
            // a name used twice. It also guards the front() calls below.
            QCOMPARE(found.size(), 1);
            QVERIFY(found.front()->isReadOnly());
            // Compares pointers: the box the part hands out by name must be the very widget found
            // in the window, not another one like it.
            QCOMPARE(part->box(name), found.front());
        }
    }
};

// The moc include has to come after the class, because the class with Q_OBJECT is defined in this
// source file and the generated code needs its full definition.
KAVON_DB_TEST_MAIN(tst_viewer_declarations)
#include "tst_viewer_declarations.moc"
