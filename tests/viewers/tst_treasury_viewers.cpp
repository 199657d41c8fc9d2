// The treasury's four viewers over the frame: opening on the item, on 0,
// on a gone document (the newest of the kind) and with none of the kind;
// the settings rows made; the check boxes by right; the answer's rows
// byte for byte; the received cheques' grid, total and state history; the
// paid cheque's marks; the amounts as shown; the invoice links in their
// grids; the boxes of each kind's tabs; the empty state; the first page;
// the grids' layout files and their look on activation.
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "access/user_rights.h"
#include "documents/referral/referral_lines_grid.h"
#include "documents/widgets/choice_grid.h"
#include "kit/attach/image_panel.h"
#include "kit/attach/page_set_panel.h"
#include "kit/grid/column_groups.h"
#include "kit/grid/value_list.h"
#include "tests/support/second_station.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/viewers/viewer_fixture.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/treasury/treasury_records.h"
#include "viewers/treasury/treasury_viewers.h"

using namespace kavon;
using namespace kavon::viewers;
using namespace kavon::viewers::treasury;
using test::row_values;

namespace {

// A number other than the three named kinds falls to cash payments, so a new kind needs its own
// case here and in the three switches below; without one the tests would quietly run against the
// cash payment viewer.
const treasury_variant& variant_of(int no_sanad)
{
    switch (no_sanad) {
    case cheque_received_kind: return received_cheques();
    case cheque_paid_kind: return paid_cheques();
    case cash_receipt_kind: return cash_receipts();
    default: return cash_payments();
    }
}

// The cartable and referral kind of a treasury kind.
int item_kind(int no_sanad)
{
    // This numbering is separate from the treasury kind's own. The seeded referral and the
    // captured item must both carry it, or the two would name different documents and the answer
    // tests would find nothing to answer.
    switch (no_sanad) {
    case cheque_received_kind: return 16;
    case cheque_paid_kind: return 17;
    case cash_receipt_kind: return 14;
    default: return 15;
    }
}

// The text ends in a space, and its two users join the serial differently. answer() appends "125"
// directly, giving one space before the number, while opening() appends " 100 ...", giving two.
// Trimming the phrase here would break both comparisons.
QString phrase(int no_sanad)
{
    switch (no_sanad) {
    case cheque_received_kind: return QStringLiteral("سند دريافت چک به شماره سريال ");
    case cheque_paid_kind: return QStringLiteral("سند پرداخت چک به شماره سريال ");
    case cash_receipt_kind: return QStringLiteral("سند دريافت نقدي به شماره سريال ");
    default: return QStringLiteral("سند پرداخت نقدي به شماره سريال ");
    }
}

// The pictures code of a treasury kind.
int pictures_code(int no_sanad)
{
    // A third numbering, used for the no_sanad column of the pictures table. pictures() and
    // empty_state() store their pages under it, so a wrong code here would make the first find no
    // page and let the second pass without testing anything.
    switch (no_sanad) {
    case cheque_received_kind: return 4;
    case cheque_paid_kind: return 5;
    case cash_receipt_kind: return 2;
    default: return 3;
    }
}

// Makes a small picture of one colour, encoded in memory, to be stored as a page. The buffer
// writes into the byte array it was given, and it must be open for writing before the image is
// saved, or the array stays empty.
QByteArray png()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 140));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A grid's rows, each its cells' texts joined by "|" (a tick cell "1" or "0").
QStringList grid_rows(const QTableWidget* g)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->columnCount(); ++c) {
            const QTableWidgetItem* item = g->item(r, c);
            // A cell without an item gives an empty text, so the number of "|" in a row always
            // follows the column count. A cell counts as a tick as soon as it has a check state,
            // even when it also has text.
            if (!item)
                cells << QString();
            else if (item->data(Qt::CheckStateRole).isValid())
                cells << (item->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
            else
                cells << item->text();
        }
        out << cells.join(u'|');
    }
    // Sorting makes the comparison independent of the order in which the grid shows its rows.
    // Expected lists must therefore be written in sorted order, and the order on screen is not
    // tested through this function.
    out.sort();
    return out;
}

// Replaces the current rights as a whole: a key left out is a right taken away, so an empty list
// withdraws both. The keys are this test's own words, and a word other than "green" or "red" has
// no effect.
void grant(const QStringList& keys)
{
    rights_result r;
    r.flags.right_nagad_control_green = keys.contains(QStringLiteral("green"));
    r.flags.right_nagad_control_red = keys.contains(QStringLiteral("red"));
    current_rights().set(r);
}

} // namespace

// Each test seeds its rows, builds a viewer window or just its rules on the test connection, and
// then compares the widgets, the messages and the stored rows. Qt Test runs init() and cleanup()
// around each data row, so tests may count whole tables without filtering out what another test
// left.
class tst_treasury_viewers : public QObject {
    Q_OBJECT

    test::viewer_ground g_;
    // Collects the messages the viewers raise, so that a test can compare them in order through
    // its list. Several tests also check that the list is empty, meaning the viewer stayed silent.
    test::dialogue_recorder dialogue_;

    // Builds the window with the right to view documents held; history_voucher() makes its own
    // window because it varies that right. An empty item stands for opening without the cartable.
    // The window is filled during construction, so rows must be seeded before this call.
    std::unique_ptr<viewer_window> open(int no_sanad, const std::optional<documents::captured_item>& item, qint64 key)
    {
        return std::make_unique<viewer_window>(treasury_viewer(variant_of(no_sanad)), *g_.conn, test::viewer_actor(),
                                               true, item, key);
    }

    // The pointer is followed without a check, so this serves windows made with a treasury viewer.
    static treasury_panel& panel(viewer_window& w) { return *treasury_panel_of(w); }
    static void activate(viewer_window& w)
    {
        // The event is sent directly, so the window need not be shown or have the focus, and
        // everything the activation does is finished when the call returns. Corrections are
        // accepted only after this has happened once.
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w, &e);
    }
    // Reads one column of one document line; the four keys are needed because the same serial
    // occurs under several kinds, companies and lines. A column name cannot be a bound parameter,
    // so it is put into the statement's text, while the values are bound.
    int column_of(const QString& column, int company, int kind, qint64 serial, qint64 radif) const
    {
        return g_.count(QStringLiteral("SELECT %1 FROM nagad_sanad WHERE company = ? AND no_sanad = ? AND serial = ? AND radif = ?")
                            .arg(column),
                        {company, kind, serial, radif});
    }
    static QString box(viewer_window& w, const char* name)
    {
        return panel(w).box(QString::fromLatin1(name))->text();
    }

    // Document 60 of `kind` with five invoice links of both sides, a link of
    // the same serial of another kind and one of another company.
    void seed_links(int kind)
    {
        // The document itself carries the cheque number C-1. The links store it as " C-1 ", and
        // the expected rows show it without the spaces.
        test::treasury_rows::document(*g_.conn, 1, kind, 60, {{QStringLiteral("radif"), 1}, {QStringLiteral("check_hasab"), QStringLiteral("C-1")}});
        // Side 0 is the giver's and side 1 the hand-over, which only the received cheques show
        // apart. A year or back value of -1 becomes a ticked cell: the first link below has year
        // -1 and back 0, and its row ends in "1|0".
        const auto link = [this](int k, short company, const char* forosh, const char* kharid, qint64 amount, int side,
                                 int year, int back) {
            test::treasury_rows::settlement(*g_.conn, company, 60, k,
                                            {{QStringLiteral("forosh"), QString::fromLatin1(forosh)},
                                             {QStringLiteral("kharid"), QString::fromLatin1(kharid)},
                                             {QStringLiteral("number_check"), QStringLiteral(" C-1 ")},
                                             {QStringLiteral("amount"), amount},
                                             {QStringLiteral("vagozar"), side},
                                             {QStringLiteral("year"), year},
                                             {QStringLiteral("no_kharid_forosh"), back}});
        };
        // The spaces around F1 are stored on purpose; the grid is expected to show it trimmed.
        link(kind, 1, " F1 ", "", 1500000, 0, -1, 0);
        // With both numbers filled, this link belongs in the sales grid and in the purchase grid.
        // Its amount of 0 shows as an empty cell, not as "0".
        link(kind, 1, "F2", "K2", 0, 0, 0, -1);
        link(kind, 1, "", " K3", 2250000, 1, 0, 0);
        // A sales number of spaces counts as empty. With no purchase serial either, this link must
        // appear in no grid, although it has an amount; an extra row with 900 would mean the blank
        // was taken for a number.
        link(kind, 1, "  ", "", 900, 1, 0, 0);
        link(kind, 1, "F4", "", 12345678, 1, 0, 0);
        // The expression picks a kind that differs from the tested one whatever that is. Its row,
        // and the next one of company 2, share serial 60, so a query that forgets the kind or the
        // company would bring X1 or Y1 into a grid.
        link(kind == 1 ? 2 : 1, 1, "X1", "X2", 5, 0, 0, 0);
        link(kind, 2, "Y1", "Y2", 5, 0, 0, 0);
    }

    // Counts the log rows whose act is "seen", for all documents together. This works as a test of
    // one opening because the tables are reset before each data row.
    int seen_rows() const { return g_.count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'رويت'")); }

    // Received cheque 125: cheques on lines 3, 1, 2 stored out of order,
    // the first with two states, the third without a number.
    void seed_cheques()
    {
        // Names and branches are stored with stray spaces here, and the expected texts have none:
        // account 7 must read "1234,مركزي,ملت" in the grid.
        test::treasury_rows::bank(*g_.conn, 1, 7, QStringLiteral(" ملت "),
                                  {{QStringLiteral("shoab"), QStringLiteral("مركزي ")}, {QStringLiteral("num_hasab"), QStringLiteral("1234")}});
        test::treasury_rows::bank(*g_.conn, 1, 8, QStringLiteral("ملي"),
                                  {{QStringLiteral("shoab"), QStringLiteral("بازار")}, {QStringLiteral("num_hasab"), QStringLiteral("99")}});
        test::party_rows::person(*g_.conn, 1, QStringLiteral("P1"), QStringLiteral("رضايي "),
                                 {{QStringLiteral("name"), QStringLiteral("حسن")}, {QStringLiteral("laghab"), QStringLiteral("آقاي")}});
        // Gives each line the common columns first and then the extra ones. All the cheques name
        // P1 in the person column; the person the cheque was handed to is a separate column,
        // person_trans, and differs from line to line.
        const auto cheque = [this](qint64 radif, const QString& number, qint64 money, int state, const row_values& more) {
            row_values v{{QStringLiteral("radif"), radif},      {QStringLiteral("check_hasab"), number},
                         {QStringLiteral("money_res"), money},  {QStringLiteral("situation"), state},
                         {QStringLiteral("date"), QStringLiteral("1403/05/09")},
                         {QStringLiteral("person"), QStringLiteral("P1")}};
            v.insert(v.end(), more.begin(), more.end());
            test::treasury_rows::document(*g_.conn, 1, cheque_received_kind, 125, v);
        };
        cheque(3, QString(), 0, 9, {});
        // The person is stored as "P1 " with a trailing space and must still be found. The bank
        // column gives the account shown in the grid, while pos points at account 8, which is
        // shown in a box of its own.
        cheque(1, QStringLiteral("C-100"), 1500000, 1,
               {{QStringLiteral("bank"), 7}, {QStringLiteral("person_trans"), QStringLiteral("P1 ")},
                {QStringLiteral("out_of_city"), 1}, {QStringLiteral("pos"), 8}});
        // Account 55 and person P404 do not exist, so both cells must come out empty while the
        // line itself stays and its amount still counts in the total.
        cheque(2, QStringLiteral("C-200"), 2250000, 4,
               {{QStringLiteral("bank"), 55}, {QStringLiteral("person_trans"), QStringLiteral("P404")}});
        // The second state is stored before the first, so the history has to be ordered by the
        // state's number and not by insertion. Its voucher is 0, which the history shows as an
        // empty cell.
        test::treasury_rows::state(*g_.conn, 1, 125, 2, QStringLiteral("C-100"), QStringLiteral("در جريان وصول "),
                                   {{QStringLiteral("bank"), 8}, {QStringLiteral("hasab"), 0}});
        test::treasury_rows::state(*g_.conn, 1, 125, 1, QStringLiteral("C-100"), QStringLiteral("چک نزد صندوق"),
                                   {{QStringLiteral("bank"), 7}, {QStringLiteral("hasab"), 44}});
        test::treasury_rows::state(*g_.conn, 1, 125, 1, QStringLiteral("C-200"), QStringLiteral("برگشتي"));
        // Another document's state of the same cheque number.
        test::treasury_rows::state(*g_.conn, 1, 126, 1, QStringLiteral("C-100"), QStringLiteral("وصول شده"));
        test::treasury_rows::state(*g_.conn, 1, 125, 3, QString(), QStringLiteral("بي شماره"));
    }

private slots:
    // The test database is opened once for the whole run; init() then empties it before each test.
    void initTestCase() { g_.open(); }
    void init()
    {
        g_.reset();
        // Both flag rights are held by default. A test that needs fewer calls grant() again, which
        // replaces them.
        grant({QStringLiteral("green"), QStringLiteral("red")});
        dialogue_.start();
    }
    void cleanup()
    {
        // The rights live outside this object, so they are cleared here; otherwise the next test
        // would start with what this one granted.
        dialogue_.stop();
        current_rights().clear();
    }

    // Each viewer on its item, on 0, on a gone document and with none of
    // its kind, from the cartable's lists and with the cartable closed.
    void opening_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("asked");   // found, zero, gone, none
        QTest::addColumn<int>("tab");          // -1: the cartable closed
        // Four kinds, four ways of asking and four tab values make 64 rows. Tabs 0, 1 and 3 stand
        // for lists of the cartable, and they differ in whether the item can be answered.
        for (int kind : {cheque_received_kind, cheque_paid_kind, cash_receipt_kind, cash_payment_kind})
            for (const char* asked : {"found", "zero", "gone", "none"})
                for (int tab : {0, 1, 3, -1})
                    QTest::addRow("kind %d %s tab %d", kind, asked, tab) << kind << QString::fromLatin1(asked) << tab;
    }

    void opening()
    {
        QFETCH(int, kind);
        QFETCH(QString, asked);
        QFETCH(int, tab);
        // Documents 100 and 120 of the kind; 130 of another kind and of
        // another company, which the newest of the kind never is.
        if (asked != QLatin1String("none")) {
            test::treasury_rows::document(*g_.conn, 1, kind, 100, {{QStringLiteral("date"), QStringLiteral("1403/05/01")}});
            test::treasury_rows::document(*g_.conn, 1, kind, 120, {{QStringLiteral("date"), QStringLiteral("1403/05/02")}});
        }
        // Serial 130 is higher than 120, so a search for the newest that ignores the kind or the
        // company would show 130. These two rows are stored in the "none" case as well, where they
        // must not prevent the empty state.
        test::treasury_rows::document(*g_.conn, 1, kind == 1 ? 2 : 1, 130);
        test::treasury_rows::document(*g_.conn, 2, kind, 130);
        // Both "gone" and "none" ask for 110, which is never stored. It lies between 100 and 120,
        // so showing 120 for it means the newest was taken.
        const qint64 key = asked == QLatin1String("found") ? 100 : asked == QLatin1String("zero") ? 0 : 110;
        // The referral is stored in all cases, also for a missing document. When no "seen" row is
        // written, the reason is then the document or the closed cartable, and not a missing
        // referral.
        test::referral_rows::refer(*g_.conn, 1, item_kind(kind), key, 40, test::sender, test::recipient);
        std::optional<documents::captured_item> item;
        if (tab >= 0)
            item = test::captured(tab, 40, key, item_kind(kind), QStringLiteral("قبلي"));
        auto w = open(kind, item, key);

        const bool found = asked == QLatin1String("found");
        // An asked document that exists is shown itself, 0 and a gone serial give the newest, 120,
        // and a kind without documents gives "0".
        const QString shown = found ? QStringLiteral("100") : asked == QLatin1String("none") ? QStringLiteral("0")
                                                                                             : QStringLiteral("120");
        QCOMPARE(box(*w, "mserial"), shown);
        QCOMPARE(w->windowTitle(), variant_of(kind).caption);
        // Showing another document than the one asked for happens without a message.
        QVERIFY(dialogue_.shown.isEmpty());
        // An opening is logged as seen only when the asked document was really shown and it came
        // from a cartable item. Showing 120 in place of 110 must not mark the referral as seen.
        const bool seen = found && tab >= 0;
        QCOMPARE(seen_rows(), seen ? 1 : 0);
        if (seen)
            QCOMPARE(g_.text(QStringLiteral("SELECT attach FROM kavon_carbar_control")),
                     QStringLiteral(" ") + phrase(kind) + QStringLiteral(" 100 ارجاع شده از علي"));
        // Tabs 0 and 3 allow an answer and tab 1 does not; there the earlier answer is shown for
        // reading. That text appears even when the document is gone, whereas saving also requires
        // the document to be found.
        QCOMPARE(w->save_button()->isEnabled(), found && (tab == 0 || tab == 3));
        QCOMPARE(w->answer_box()->toPlainText(), tab == 1 ? QStringLiteral("قبلي") : QString());
        if (asked == QLatin1String("none")) {
            // With no document the date box keeps its mask, the blanks and two slashes, so it is
            // not an empty string. empty_state() leaves this box out of its emptiness check for
            // the same reason.
            QCOMPARE(box(*w, "MDATE"), QStringLiteral("    /  /  "));
            QVERIFY(!panel(*w).box(QStringLiteral("MDATE"))->isEnabled());
            QVERIFY(!panel(*w).flag(QStringLiteral("mcontrol_green"))->isEnabled());
        }
        // The settings rows are made with their defaults, once.
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM nagad_setup WHERE company = 1")), 1);
        QCOMPARE(panel(*w).flag(QStringLiteral("mcontrol_red"))->text(), QStringLiteral("تيروان"));
        QCOMPARE(panel(*w).flag(QStringLiteral("mcontrol_green"))->text(), QStringLiteral("مدير مالي"));
        const bool cash = kind == cash_receipt_kind || kind == cash_payment_kind;
        // The second settings table gets its row from the two cash kinds alone; opening a cheque
        // viewer must leave it untouched.
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM hasab_setup WHERE company = 1")), cash ? 1 : 0);
    }

    // The check boxes open to their rights' holders; the cash payment's
    // are not the rights' to close.
    void flags_by_right_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<bool>("green");
        QTest::addColumn<bool>("red");
        for (int kind : {cheque_received_kind, cheque_paid_kind, cash_receipt_kind, cash_payment_kind}) {
            // For the cash payment both boxes are expected open whatever rights are held, so its
            // three rows expect the same result.
            const bool always = kind == cash_payment_kind;
            QTest::addRow("kind %d neither", kind) << kind << QStringList{} << always << always;
            QTest::addRow("kind %d green only", kind) << kind << QStringList{QStringLiteral("green")} << true << always;
            QTest::addRow("kind %d both", kind) << kind << QStringList{QStringLiteral("green"), QStringLiteral("red")}
                                                << true << true;
        }
    }

    void flags_by_right()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, rights);
        QFETCH(bool, green);
        QFETCH(bool, red);
        // The rights must be set before the window is built, because the boxes are opened or
        // closed at loading. correction_right_revoked() covers a right withdrawn afterwards.
        grant(rights);
        // The two flags are stored with opposite values, so a viewer that mixed up the columns
        // would fail the last two checks.
        test::treasury_rows::document(*g_.conn, 1, kind, 100,
                                      {{QStringLiteral("control_green"), 1}, {QStringLiteral("control_red"), 0}});
        auto w = open(kind, std::nullopt, 100);
        QCOMPARE(panel(*w).flag(QStringLiteral("mcontrol_green"))->isEnabled(), green);
        QCOMPARE(panel(*w).flag(QStringLiteral("mcontrol_red"))->isEnabled(), red);
        // Whoever opens it sees the stored flags.
        QVERIFY(panel(*w).flag(QStringLiteral("mcontrol_green"))->isChecked());
        QVERIFY(!panel(*w).flag(QStringLiteral("mcontrol_red"))->isChecked());
    }

    // The answer through the frame: the referral row, the item, one reply
    // of kind 0 to the sender and one log row, byte for byte.
    void answer_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("approved");
        QTest::newRow("cash receipt approved") << int(cash_receipt_kind) << true;
        QTest::newRow("received cheque rejected") << int(cheque_received_kind) << false;
    }

    void answer()
    {
        QFETCH(int, kind);
        QFETCH(bool, approved);
        test::treasury_rows::document(*g_.conn, 1, kind, 125);
        test::referral_rows::refer(*g_.conn, 1, item_kind(kind), 125, 40, test::sender, test::recipient);
        const viewer_descriptor d = treasury_viewer(variant_of(kind));
        {
            // The rules are used without a window, which tests the written rows apart from the
            // widgets. The block ends this object's life before the second attempt below makes a
            // new one.
            viewer_rules rules(d, *g_.conn, test::viewer_actor(), true);
            rules.open(test::captured(0, 40, 125, item_kind(kind)), 125);
            // An answer of spaces alone is refused with its own message. That it also wrote
            // nothing is proved further down, where exactly one answer row is counted after both
            // calls.
            QCOMPARE(rules.answer(true, false, QStringLiteral("   ")).message, viewer_texts::no_text);
            QVERIFY(rules.answer(approved, !approved, QStringLiteral(" جواب ")).written);
        }
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja")), 1);
        QCOMPARE(g_.count(QStringLiteral("SELECT ok FROM kavon_auto_arja WHERE inbox = 40")), approved ? 1 : 0);
        // The answer was given as " جواب " and is stored without its outer spaces.
        QCOMPARE(g_.text(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = 40")), QStringLiteral("جواب"));
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE no = '0'")), 1);
        QCOMPARE(g_.text(QStringLiteral("SELECT olaviat FROM Kavon_inbox WHERE no = '0'")), QStringLiteral("فوري"));
        // The reply is addressed to the one who sent the referral. The stored value is trimmed
        // before comparing, so padding in that column does not matter.
        QCOMPARE(g_.text(QStringLiteral("SELECT girandeh FROM Kavon_inbox WHERE no = '0'")).trimmed(), test::sender);
        // The phrase already ends in a space, so the serial follows directly. The trailing space
        // after the last word is part of the stored text and is compared too.
        QCOMPARE(g_.text(QStringLiteral("SELECT aghdam FROM Kavon_inbox WHERE no = '0'")),
                 phrase(kind) + QStringLiteral("125 پاسخ داده شد "));
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'پاسخ'")), 1);
        // A second answer of the same item is refused and writes nothing.
        viewer_rules again(d, *g_.conn, test::viewer_actor(), true);
        // A new rules object is given the item as it was captured before the first answer. It
        // knows nothing of that answer from memory, so the refusal has to come from the stored
        // rows.
        again.open(test::captured(0, 40, 125, item_kind(kind)), 125);
        QVERIFY(!again.answer(true, false, QStringLiteral("دوباره")).written);
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE no = '0'")), 1);
    }

    // The cheques in line order with their total; the history of the
    // current cheque, refilled as the row moves; no number, no history.
    void cheques_and_history()
    {
        seed_cheques();
        auto w = open(cheque_received_kind, std::nullopt, 125);
        QTableWidget* grid = panel(*w).cheques();
        QCOMPARE(grid->rowCount(), 3);
        const auto cell = [grid](int r, int c) { return grid->item(r, c)->text(); };
        // The lines were stored as 3, 1, 2, and the rows must come out as 1, 2, 3.
        QCOMPARE(cell(0, treasury_panel::col_number), QStringLiteral("C-100"));
        QCOMPARE(cell(1, treasury_panel::col_number), QStringLiteral("C-200"));
        QCOMPARE(cell(2, treasury_panel::col_number), QString());
        QCOMPARE(cell(0, treasury_panel::col_money), QStringLiteral("1,500,000"));
        QCOMPARE(cell(2, treasury_panel::col_money), QString());
        // The state column holds a caption looked up from the stored number: 1 gives "چک نزد
        // صندوق" and 4 gives "برگشتي". A number without a caption, here 9, leaves the cell empty.
        QCOMPARE(cell(0, treasury_panel::col_state), QStringLiteral("چک نزد صندوق"));
        QCOMPARE(cell(1, treasury_panel::col_state), QStringLiteral("برگشتي"));
        QCOMPARE(cell(2, treasury_panel::col_state), QString());   // state 9
        QCOMPARE(cell(0, treasury_panel::col_account), QStringLiteral("1234,مركزي,ملت"));
        QCOMPARE(cell(1, treasury_panel::col_account), QString());   // no such account
        QCOMPARE(grid->item(0, treasury_panel::col_city)->checkState(), Qt::Checked);
        QCOMPARE(grid->item(1, treasury_panel::col_city)->checkState(), Qt::Unchecked);
        QCOMPARE(cell(0, treasury_panel::col_person), QStringLiteral("رضايي حسن آقاي"));
        QCOMPARE(cell(1, treasury_panel::col_person), QString());   // no such person
        QCOMPARE(panel(*w).label(QStringLiteral("sum_money"))->text(), QStringLiteral("3,750,000"));
        QCOMPARE(box(*w, "person_list"), QStringLiteral("رضايي حسن آقاي"));
        // The box puts an account's parts in the order bank, branch, number, while the grid's
        // account cell runs number, branch, bank. The two are not interchangeable.
        QCOMPARE(box(*w, "pos_list"), QStringLiteral("ملي,بازار,99"));
        // The duplicate-number check stands empty beside three cheques.
        auto* duplicates = w->findChild<QTableWidget*>(QStringLiteral("SSDBGrid6"));
        QVERIFY(duplicates);
        QCOMPARE(duplicates->rowCount(), 0);
        QCOMPARE(duplicates->columnCount(), 1);

        QTableWidget* history = panel(*w).history();
        // C-100 has three stored states, but one belongs to document 126. The history must filter
        // by document as well as by cheque number, which leaves two rows.
        QCOMPARE(history->rowCount(), 2);
        QCOMPARE(history->item(0, 0)->text(), QStringLiteral("چک نزد صندوق"));
        QCOMPARE(history->item(0, 2)->text(), QStringLiteral("1234,مركزي,ملت"));
        QCOMPARE(history->item(0, 4)->text(), QStringLiteral("44"));
        QCOMPARE(history->item(1, 0)->text(), QStringLiteral("در جريان وصول"));
        QCOMPARE(history->item(1, 4)->text(), QString());   // voucher 0
        // Moving the current cell refills the history before the call returns, so it can be
        // checked at once. C-200 has a single state, and the rows of C-100 must be gone.
        grid->setCurrentCell(1, 0);
        QCOMPARE(history->rowCount(), 1);
        QCOMPARE(history->item(0, 0)->text(), QStringLiteral("برگشتي"));
        grid->setCurrentCell(2, 0);
        QCOMPARE(history->rowCount(), 0);
        // Returning to the first cheque must bring its two rows back, which shows that the empty
        // history of the unnumbered line did not get stuck.
        grid->setCurrentCell(0, 0);
        QCOMPARE(history->rowCount(), 2);
    }

    // The received cheques' grid: its column groups captioned over the
    // columns they span, right to left as the grid stands and after a
    // column is hidden; the state and bank columns drop down their value
    // lists, the other cells take no typing.
    void cheque_grid_groups_and_lists()
    {
        seed_cheques();
        auto w = open(cheque_received_kind, std::nullopt, 125);
        // The window needs a real size and must be exposed, because the header's positions and the
        // strip's rectangles are measured on screen below. The width lets several columns be
        // visible at once.
        w->resize(1300, 700);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTableWidget* grid = panel(*w).cheques();
        auto* strip = w->findChild<kit::column_group_strip*>(QStringLiteral("SSDBGrid1_groups"));
        QVERIFY(strip);
        QCOMPARE(strip->captions(), (QStringList{QStringLiteral("اطلاعات چك"), QStringLiteral("اطلاعات واگذاري"),
                                                 QStringLiteral("اطلاعات تكميلي چك"),
                                                 QStringLiteral("اطلاعات واگذاري به شخص"), QStringLiteral("شماره")}));
        using p = treasury_panel;
        // Pairs each column with the index of the caption expected over it; the indexes follow the
        // order of the captions checked above. A column moved to another group must be changed
        // here as well.
        const std::vector<std::pair<int, int>> column_group = {
            {p::col_number, 0},  {p::col_money, 0},    {p::col_state, 1},  {p::col_account, 1}, {p::col_bank, 2},
            {p::col_voucher, 2}, {p::col_person, 3},   {p::col_babat, 3},  {p::col_daftar, 4}};
        // Each shown column's middle lies under its own group's caption.
        const auto check_spans = [&] {
            // The count guards against passing without a test: if every listed column were hidden
            // or scrolled away, the loop would compare nothing. A failed comparison leaves just
            // this lambda, but Qt Test still records the failure.
            int checked = 0;
            for (const auto& [c, g] : column_group) {
                QHeaderView* header = grid->horizontalHeader();
                // The middle of the section is used, not an edge, so a difference of a pixel or
                // two at a group's border does not matter. Hidden sections and those whose middle
                // lies outside the viewport are skipped.
                const int mid = header->sectionViewportPosition(c) + header->sectionSize(c) / 2;
                if (header->isSectionHidden(c) || mid < 0 || mid >= header->viewport()->width())
                    continue;
                // The header and the strip are different widgets with their own coordinates, so
                // the point goes through global coordinates. Only its x is used afterwards; y is
                // fixed at 1, just inside the strip.
                const QPoint at = strip->mapFromGlobal(header->viewport()->mapToGlobal(QPoint(mid, 0)));
                // The value stays -1 when no caption covers the point, and that can equal no
                // expected group.
                int under = -1;
                for (int i = 0; i < int(strip->groups().size()); ++i)
                    if (strip->group_rect(i).contains(QPoint(at.x(), 1)))
                        under = i;
                QCOMPARE(under, g);
                ++checked;
            }
            QVERIFY(checked >= 3);
        };
        check_spans();
        // Right to left: the first group stands right of the second.
        QVERIFY(strip->group_rect(0).left() > strip->group_rect(1).left());
        // The account column shares group 1 with the state column. Hiding it must narrow that
        // caption to the remaining column and shift the others, instead of leaving a gap.
        grid->setColumnHidden(p::col_account, true);
        check_spans();
        // Scrolled to the last columns, the captions follow them.
        grid->scrollTo(grid->model()->index(0, p::col_daftar));
        check_spans();
        // The last group has one listed column, col_daftar, so its rectangle is asked for once the
        // grid has been scrolled to that column.
        QVERIFY(strip->group_rect(4).isValid());

        const auto* banks = qobject_cast<kit::value_list_delegate*>(grid->itemDelegateForColumn(p::col_bank));
        const auto* states = qobject_cast<kit::value_list_delegate*>(grid->itemDelegateForColumn(p::col_state));
        // Both casts give null when a column has another kind of delegate, so this check has to
        // come before either one is used.
        QVERIFY(banks && states);
        QCOMPARE(banks->values(), (QStringList{QStringLiteral("ملي"), QStringLiteral("ملت"), QStringLiteral("صادرات"),
                                               QStringLiteral("تجارت"), QStringLiteral("كشاورزي"),
                                               QStringLiteral("توسعه صادرات"), QStringLiteral("مسكن"),
                                               QStringLiteral("رفاه"), QStringLiteral("پارسيان"),
                                               QStringLiteral("سامان"), QStringLiteral("مهر")}));
        QCOMPARE(states->values(), state_captions());
        // The editor gets the grid's viewport as parent and is also owned by this pointer. The
        // pointer is declared after the window and is thus destroyed first; the editor then leaves
        // its parent, and it is not deleted twice.
        std::unique_ptr<QWidget> editor(
            banks->createEditor(grid->viewport(), QStyleOptionViewItem(), grid->model()->index(0, p::col_bank)));
        auto* list = qobject_cast<QComboBox*>(editor.get());
        QVERIFY(list);
        QCOMPARE(list->count(), 11);
        QCOMPARE(list->itemText(10), QStringLiteral("مهر"));
        // Editing is allowed in exactly the two columns with a value list, and each other cell of
        // the row must lack the editable flag.
        for (int c = 0; c < grid->columnCount(); ++c)
            QCOMPARE(bool(grid->item(0, c)->flags() & Qt::ItemIsEditable), c == p::col_bank || c == p::col_state);
    }

    // The referral history and the answer share one tab, the last of the
    // inner tabs, under each kind's caption.
    void answer_tab_data()
    {
        // The captions are compared as raw tab texts, so the asterisks, the ampersand and the
        // trailing spaces belong to the expected values.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("received cheques") << int(cheque_received_kind)
                                          << QStringList{"اطلاعات چك", "*فاکتورهاي خريد و فروش", "سابقه ثبتي چك",
                                                         "*اتوماسيون / تاييد سند"};
        QTest::newRow("paid cheques") << int(cheque_paid_kind)
                                      << QStringList{"اطلاعات پايه", "&صورت وضعيت و تنخواه", "*فاکتورهاي خريد و فروش",
                                                     "*اتوماسيون / تاييد سند"};
        QTest::newRow("cash receipts") << int(cash_receipt_kind)
                                       << QStringList{"اطلاعات پايه ", "فاکتورهاي خريد و فروش", "اتوماسيون / تاييد سند"};
        QTest::newRow("cash payments") << int(cash_payment_kind)
                                       << QStringList{"اطلاعات پايه ", "فاکتورهاي خريد و فروش", "اتوماسيون / تاييد سند"};
    }

    void answer_tab()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, tabs);
        test::treasury_rows::document(*g_.conn, 1, kind, 60, {{QStringLiteral("radif"), 1}});
        // Item 5 has no referral row behind it. That is enough here, since just the place of the
        // widgets is tested and not their contents.
        auto w = open(kind, test::captured(0, 5, 60, item_kind(kind)), 60);
        QTabWidget* inner = w->inner_tabs();
        QStringList shown;
        for (int i = 0; i < inner->count(); ++i)
            shown << inner->tabText(i);
        QCOMPARE(shown, tabs);
        QWidget* last = inner->widget(inner->count() - 1);
        QVERIFY(w->referrals());
        // Ancestry is tested, not direct parentage, so the three widgets may sit in inner layouts
        // or containers as long as they are on the last tab.
        QVERIFY(last->isAncestorOf(w->referrals()));
        QVERIFY(last->isAncestorOf(w->answer_box()));
        QVERIFY(last->isAncestorOf(w->save_button()));
    }

    // A grid of one cheque reads its history again when clicked; a grid
    // of more only when the row moves.
    void single_cheque_history_on_click_data()
    {
        // The second number is the count of history rows after the click. It is 2 when the history
        // was read again and 1 when the old reading still stands.
        QTest::addColumn<int>("cheques");
        QTest::addColumn<int>("after");
        QTest::newRow("one cheque") << 1 << 2;
        QTest::newRow("two cheques") << 2 << 1;
    }

    void single_cheque_history_on_click()
    {
        QFETCH(int, cheques);
        QFETCH(int, after);
        for (int r = 1; r <= cheques; ++r)
            test::treasury_rows::document(*g_.conn, 1, cheque_received_kind, 125,
                                          {{QStringLiteral("radif"), r}, {QStringLiteral("check_hasab"), QStringLiteral("C-%1").arg(r)}});
        test::treasury_rows::state(*g_.conn, 1, 125, 1, QStringLiteral("C-1"), QStringLiteral("چک نزد صندوق"));
        auto w = open(cheque_received_kind, std::nullopt, 125);
        QCOMPARE(panel(*w).history()->rowCount(), 1);
        // This state is added behind the open window, so the history can show it only by reading
        // the table again.
        test::treasury_rows::state(*g_.conn, 1, 125, 2, QStringLiteral("C-1"), QStringLiteral("در جريان وصول"));
        QTableWidget* grid = panel(*w).cheques();
        // The signal is emitted directly and does not move the current cell. With two cheques
        // nothing asks for a new reading, so the count stays at 1; a lone cheque can never change
        // its row, and the click takes that role.
        emit grid->cellClicked(0, 0);
        QCOMPARE(panel(*w).history()->rowCount(), after);
    }

    // The received cheques' first opening writes both grids' layout files
    // into the user's folder, the cheques' and the history's; the others
    // write none.
    void layout_files_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("received cheques")
            << int(cheque_received_kind)
            << QStringList{QStringLiteral("nagad_sanad_res_check_view.grd"), QStringLiteral("nagad_sanad_res_check_view1.grd")};
        for (int kind : {cheque_paid_kind, cash_receipt_kind, cash_payment_kind})
            QTest::addRow("kind %d", kind) << kind << QStringList{};
    }

    void layout_files()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, files);
        QTemporaryDir folder;
        test::treasury_rows::document(*g_.conn, 1, kind, 60, {{QStringLiteral("radif"), 1}});
        {
            // The folder is passed as the last argument, which open() does not offer, so the
            // window is built here. It is destroyed at the end of the block, before the folder is
            // listed, so files written at closing would be counted too.
            viewer_window w(treasury_viewer(variant_of(kind)), *g_.conn, test::viewer_actor(), true, std::nullopt, 60,
                            folder.path());
            QCOMPARE(box(w, "mserial"), QStringLiteral("60"));
        }
        // The listing is sorted by name, and the expected names are written in that order.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name), files);
    }

    // The paid cheque's marks: a returned cheque is never shown collected.
    void paid_marks_data()
    {
        QTest::addColumn<int>("situation");
        QTest::addColumn<int>("vosol");
        QTest::addColumn<bool>("returned");
        QTest::addColumn<bool>("collected");
        // State 4 wins over the stored collection mark: although vosol is 1, the box for collected
        // must stay clear.
        QTest::newRow("returned, marked collected") << 4 << 1 << true << false;
        QTest::newRow("collected") << 3 << 1 << false << true;
        QTest::newRow("at the desk") << 1 << 0 << false << false;
    }

    void paid_marks()
    {
        QFETCH(int, situation);
        QFETCH(int, vosol);
        QFETCH(bool, returned);
        QFETCH(bool, collected);
        test::treasury_rows::document(*g_.conn, 1, cheque_paid_kind, 60,
                                      {{QStringLiteral("situation"), situation}, {QStringLiteral("vosol"), vosol},
                                       {QStringLiteral("tahvil"), 1}, {QStringLiteral("money_pay"), 1200},
                                       {QStringLiteral("number_check"), QStringLiteral(" 88 ")}});
        auto w = open(cheque_paid_kind, std::nullopt, 60);
        // These two marks come from check() and the hand-over box from flag(). corrections() lets
        // the user change the hand-over box, while the two marks are worked out from the situation
        // and vosol columns.
        QCOMPARE(panel(*w).check(QStringLiteral("mreturn"))->isChecked(), returned);
        QCOMPARE(panel(*w).check(QStringLiteral("mvosol"))->isChecked(), collected);
        QVERIFY(panel(*w).flag(QStringLiteral("mtahvil"))->isChecked());
        // The amount 1200 is shown with grouping, and the cheque number, stored as " 88 ", is
        // shown trimmed.
        QCOMPARE(box(*w, "mmoney_pay"), QStringLiteral("1,200"));
        QCOMPARE(box(*w, "mnumber_check"), QStringLiteral("88"));
        QCOMPARE(panel(*w).check(QStringLiteral("mreturn"))->text(), treasury_texts::returned);
    }

    // A click after the first activation writes its one column on every
    // line of that document alone; loading and a click before activation
    // write nothing.
    void corrections_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        // The cash payment is left out because its flags cannot be corrected; no_correction()
        // covers it.
        for (int kind : {cheque_received_kind, cheque_paid_kind, cash_receipt_kind}) {
            QTest::addRow("kind %d green", kind) << kind << "mcontrol_green" << "control_green";
            QTest::addRow("kind %d red", kind) << kind << "mcontrol_red" << "control_red";
        }
        QTest::newRow("paid cheque handed over") << int(cheque_paid_kind) << "mtahvil" << "tahvil";
    }

    void corrections()
    {
        QFETCH(int, kind);
        QFETCH(QString, box);
        QFETCH(QString, column);
        // Document 60 of two lines, its column 1 on the first; the same
        // serial of another kind and of another company.
        for (qint64 radif : {1, 2})
            test::treasury_rows::document(*g_.conn, 1, kind, 60, {{QStringLiteral("radif"), radif}, {column, radif == 1 ? 1 : 0}});
        test::treasury_rows::document(*g_.conn, 1, kind == 1 ? 2 : 1, 60, {{QStringLiteral("radif"), 1}});
        test::treasury_rows::document(*g_.conn, 2, kind, 60, {{QStringLiteral("radif"), 1}});
        auto w = open(kind, std::nullopt, 60);
        QCheckBox* b = panel(*w).flag(box);
        // The box follows the first line, which holds 1, although the second line holds 0.
        QVERIFY(b->isChecked());
        QVERIFY(b->isEnabled());
        QCOMPARE(column_of(column, 1, kind, 60, 2), 0);   // the load wrote nothing
        b->click();   // before the activation: put back
        QVERIFY(b->isChecked());
        QCOMPARE(column_of(column, 1, kind, 60, 1), 1);
        activate(*w);
        b->click();
        QVERIFY(!b->isChecked());
        QCOMPARE(column_of(column, 1, kind, 60, 1), 0);
        b->click();
        QCOMPARE(column_of(column, 1, kind, 60, 1), 1);
        QCOMPARE(column_of(column, 1, kind, 60, 2), 1);
        // The rows with the same serial under another kind and another company must still hold 0,
        // so the update has to name all three keys.
        QCOMPARE(column_of(column, 1, kind == 1 ? 2 : 1, 60, 1), 0);
        QCOMPARE(column_of(column, 2, kind, 60, 1), 0);
        QVERIFY(dialogue_.shown.isEmpty());

        // Gone meanwhile: the write changes no row, the box goes back and says so.
        g_.conn->exec(QStringLiteral("DELETE FROM nagad_sanad WHERE company = 1 AND no_sanad = ? AND serial = 60"), {kind});
        // The box is ticked at this point, so the click tries to clear it. The update then finds
        // no row, the tick returns, and exactly one message is recorded.
        b->click();
        QVERIFY(b->isChecked());
        QCOMPARE(dialogue_.shown, QStringList{viewer_texts::flag_gone});
    }

    // The flag right taken away after the load: the write is refused and
    // the box goes back; the hand-over needs no right.
    void correction_right_revoked()
    {
        test::treasury_rows::document(*g_.conn, 1, cheque_paid_kind, 60, {{QStringLiteral("radif"), 1}});
        auto w = open(cheque_paid_kind, std::nullopt, 60);
        activate(*w);
        // The right is withdrawn after loading, when the box is already open to clicks. The
        // refusal therefore has to come from a check made at the moment of writing, not from the
        // state of the box.
        grant({});
        QCheckBox* green = panel(*w).flag(QStringLiteral("mcontrol_green"));
        green->click();
        QVERIFY(!green->isChecked());
        QCOMPARE(column_of(QStringLiteral("control_green"), 1, cheque_paid_kind, 60, 1), 0);
        QCOMPARE(dialogue_.shown, QStringList{viewer_texts::no_right});
        // No rights are held at this point, and the hand-over is written all the same. The message
        // list was compared before this click, so it does not cover it.
        panel(*w).flag(QStringLiteral("mtahvil"))->click();
        QCOMPARE(column_of(QStringLiteral("tahvil"), 1, cheque_paid_kind, 60, 1), 1);
    }

    // The newest document shown for a gone one is not corrected; nor is
    // the cash payment, whose flags are only shown.
    void no_correction()
    {
        test::treasury_rows::document(*g_.conn, 1, cheque_received_kind, 120, {{QStringLiteral("radif"), 1}});
        // Document 110 does not exist, so the window shows 120, a document the user did not ask
        // for.
        auto w = open(cheque_received_kind, std::nullopt, 110);
        QCOMPARE(box(*w, "mserial"), QStringLiteral("120"));
        QCheckBox* green = panel(*w).flag(QStringLiteral("mcontrol_green"));
        QVERIFY(!green->isEnabled());
        activate(*w);
        // Clicking a disabled button has no effect in Qt; the stored value is read as well, to
        // make sure that neither the activation nor the click reached the table.
        green->click();
        QCOMPARE(column_of(QStringLiteral("control_green"), 1, cheque_received_kind, 120, 1), 0);

        test::treasury_rows::document(*g_.conn, 1, cash_payment_kind, 70, {{QStringLiteral("radif"), 1}});
        auto pay = open(cash_payment_kind, std::nullopt, 70);
        // The window has no correctable flag under this name, though the panel has the box and
        // shows it open. The click below may change the box, but it must not change the stored
        // value.
        QVERIFY(!pay->flag_box(QStringLiteral("mcontrol_green")));
        activate(*pay);
        panel(*pay).flag(QStringLiteral("mcontrol_green"))->click();
        QCOMPARE(column_of(QStringLiteral("control_green"), 1, cash_payment_kind, 70, 1), 0);
    }

    // Two stations answer one item at once: the first stands, the second
    // is refused and writes nothing.
    void answer_race_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind : {cheque_received_kind, cheque_paid_kind, cash_receipt_kind, cash_payment_kind})
            QTest::addRow("kind %d", kind) << kind;
    }

    void answer_race()
    {
        QFETCH(int, kind);
        test::treasury_rows::document(*g_.conn, 1, kind, 125);
        test::referral_rows::refer(*g_.conn, 1, item_kind(kind), 125, 40, test::sender, test::recipient);
        const viewer_descriptor d = treasury_viewer(variant_of(kind));
        viewer_rules mine(d, *g_.conn, test::viewer_actor(), true);
        // Both stations open the item while it is still unanswered, or so each may believe; the
        // decision has to fall when the answer is written.
        mine.open(test::captured(0, 40, 125, item_kind(kind)), 125);
        QVERIFY(mine.answer_enabled());
        QString failure;
        answer_result first, second;
        {
            // The first answer is written inside an open transaction, and the second station is
            // started before the commit. This makes the two overlap instead of running one after
            // the other.
            transaction tx(*g_.conn);
            // The first station rejects and the second approves, with different texts. The stored
            // text and approval mark then show which of them stood.
            first = mine.answer(false, true, QStringLiteral("اول"));
            // The second station works in its own thread on its own connection, made from the same
            // parameters. It hands its outcome back through variables of this function, so they
            // are declared outside the block and outlive the thread.
            QThread* other = test::start_second_station(g_.conn->params(), failure, [&](connection& conn2) {
                viewer_rules theirs(d, conn2, test::viewer_actor(), true);
                theirs.open(test::captured(0, 40, 125, item_kind(kind)), 125);
                second = theirs.answer(true, false, QStringLiteral("دوم"));
            });
            tx.commit();
            // The results may be read only after the thread has ended, and waiting for it also
            // orders the memory accesses. It comes after the commit, since the second station may
            // be held up by the first one's uncommitted rows.
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(first.written);
        QVERIFY(!second.written);
        // Everything stored must belong to the first answer: its text, its rejection, one reply
        // and one log row. A second reply or log row would mean the refused answer had written
        // part of its rows before stopping.
        QCOMPARE(g_.text(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = 40")), QStringLiteral("اول"));
        QCOMPARE(g_.count(QStringLiteral("SELECT ok FROM kavon_auto_arja WHERE inbox = 40")), 0);
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE no = '0'")), 1);
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'پاسخ'")), 1);
    }

    // Two stations correct two columns of one document of three lines at
    // once: both stand, on every line.
    void corrections_race_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("mine");
        QTest::addColumn<QString>("theirs");
        // Each pair names two different flags, so there are two columns of the same rows to write.
        // The paid cheque mixes a control flag with the hand-over flag, which needs no right.
        QTest::newRow("received cheque") << int(cheque_received_kind) << "mcontrol_green" << "mcontrol_red";
        QTest::newRow("paid cheque") << int(cheque_paid_kind) << "mcontrol_red" << "mtahvil";
        QTest::newRow("cash receipt") << int(cash_receipt_kind) << "mcontrol_red" << "mcontrol_green";
    }

    void corrections_race()
    {
        QFETCH(int, kind);
        QFETCH(QString, mine);
        QFETCH(QString, theirs);
        for (qint64 radif : {1, 2, 3})
            test::treasury_rows::document(*g_.conn, 1, kind, 60, {{QStringLiteral("radif"), radif}});
        const viewer_descriptor d = treasury_viewer(variant_of(kind));
        // Finds the descriptor's flag by its box name, so that the test uses the real column and
        // not a copy of its name. An unknown name gives an empty flag, whose column would then be
        // missing from the queries below.
        const auto flag_of = [&d](const QString& box) {
            for (const viewer_flag& f : d.flags)
                if (f.box == box)
                    return f;
            return viewer_flag{};
        };
        viewer_rules here(d, *g_.conn, test::viewer_actor(), true);
        here.open(std::nullopt, 60);
        QString failure;
        flag_result other_result;
        {
            transaction tx(*g_.conn);
            // This correction is still uncommitted when the other station begins. Both change the
            // same three rows, so the second must wait for them or otherwise come to terms with
            // the first.
            QVERIFY(here.correct_flag(flag_of(mine), true).written);
            QThread* other = test::start_second_station(g_.conn->params(), failure, [&](connection& conn2) {
                viewer_rules there(d, conn2, test::viewer_actor(), true);
                there.open(std::nullopt, 60);
                other_result = there.correct_flag(flag_of(theirs), true);
            });
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(other_result.written);
        // Both columns must hold 1 on all three lines. A correction that wrote back the whole row
        // from what it had read earlier would undo the other station's flag.
        for (qint64 radif : {1, 2, 3}) {
            QCOMPARE(column_of(flag_of(mine).column, 1, kind, 60, radif), 1);
            QCOMPARE(column_of(flag_of(theirs).column, 1, kind, 60, radif), 1);
        }
    }

    // A history row's voucher: a number not found says so, then the right
    // to view documents, 0 opens nothing, a found one opens the voucher
    // viewer at its tracking number.
    void history_voucher_data()
    {
        QTest::addColumn<qint64>("voucher");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("opens");
        QTest::newRow("found") << qint64(44) << true << QString() << true;
        QTest::newRow("missing") << qint64(45) << true << viewer_texts::link_missing << false;
        // With the voucher missing and the right missing too, the message is about the missing
        // voucher. The search therefore comes before the check of the right.
        QTest::newRow("missing, no right") << qint64(45) << false << viewer_texts::link_missing << false;
        QTest::newRow("no right") << qint64(44) << false << viewer_texts::no_view_right << false;
        QTest::newRow("zero") << qint64(0) << true << QString() << false;
    }

    void history_voucher()
    {
        QFETCH(qint64, voucher);
        QFETCH(bool, right);
        QFETCH(QString, message);
        QFETCH(bool, opens);
        // The voucher is stored with the numbers 70 and 44. The link searches by 44 and must also
        // return 44 as its key, so a key of 70 would mean the wrong number was passed on.
        test::ledger_rows::voucher(*g_.conn, 1, 70, 44);
        test::treasury_rows::document(*g_.conn, 1, cheque_received_kind, 125,
                                      {{QStringLiteral("radif"), 1}, {QStringLiteral("check_hasab"), QStringLiteral("C-1")}});
        test::treasury_rows::state(*g_.conn, 1, 125, 1, QStringLiteral("C-1"), QStringLiteral("وصول شده"),
                                   {{QStringLiteral("hasab"), voucher}});
        auto w = std::make_unique<viewer_window>(treasury_viewer(received_cheques()), *g_.conn, test::viewer_actor(),
                                                 right, std::nullopt, 125);
        QCOMPARE(panel(*w).history()->rowCount(), 1);
        // The button stands in column 5 for all these cases, also when the voucher is 0 and
        // pressing it does nothing.
        QVERIFY(panel(*w).history()->cellWidget(0, 5));
        // The rules report what would be opened, a form and a key or else a message, without
        // opening a window. This lets the successful case be tested too.
        const link_result out = w->rules().follow(voucher_link(), panel(*w).history_rows().front());
        QCOMPARE(out.message, message);
        QCOMPARE(out.form, opens ? QStringLiteral("hasab_sanad_view") : QString());
        QCOMPARE(out.key, opens ? qint64(44) : qint64(0));
        if (!opens) {
            // The button says the same and opens nothing.
            QVERIFY(!panel(*w).open_voucher(0));
            // For voucher 0 the expected message is empty, and then no dialogue at all may have
            // been raised, not one with an empty text.
            QCOMPARE(dialogue_.shown, message.isEmpty() ? QStringList{} : QStringList{message});
        }
    }

    // The amounts as the viewers show them.
    void amounts_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("amount") << "amount" << QVariant(3750000) << "3,750,000";
        QTest::newRow("amount 0") << "amount" << QVariant(0) << "";
        QTest::newRow("currency") << "currency" << QVariant(1234.5) << "1,234.5";
        QTest::newRow("currency 0") << "currency" << QVariant(0) << "0.0";
        // A currency name that is a number is grouped like an amount, so "1200" becomes "1,200"; a
        // word is shown unchanged.
        QTest::newRow("currency name 1200") << "name" << QVariant(QStringLiteral("1200")) << "1,200";
        QTest::newRow("currency name") << "name" << QVariant(QStringLiteral("دلار")) << "دلار";
        QTest::newRow("currency name 0") << "name" << QVariant(QStringLiteral("0")) << "";
    }

    void amounts()
    {
        QFETCH(QString, how);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        const QString out = how == QLatin1String("amount") ? amount_text(value)
            : how == QLatin1String("currency")             ? currency_text(value)
                                                           : currency_name_text(value);
        QCOMPARE(out, shown);
    }

    // The invoice links: a sales number to the sales grid, a purchase
    // serial to the purchase grid, both to both, neither to none; the
    // received cheques split by side with the cheque number first; the
    // links of another kind or company with the same serial never shown.
    void invoice_links_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QStringList>("rows");
        // Each text reads cheque number, invoice, amount, year tick, back tick. For F1 that is
        // C-1, F1, 1,500,000, 1 and 0; for F2 the amount was 0, which leaves two bars side by
        // side.
        QTest::newRow("received, giver's sales")
            << int(cheque_received_kind) << "SSDBGrid4"
            << QStringList{QStringLiteral("C-1|F1|1,500,000|1|0"), QStringLiteral("C-1|F2||0|1")};
        QTest::newRow("received, giver's purchases") << int(cheque_received_kind) << "SSDBGrid5"
                                                     << QStringList{QStringLiteral("C-1|K2||0|1")};
        QTest::newRow("received, hand-over sales") << int(cheque_received_kind) << "SSDBGrid7"
                                                   << QStringList{QStringLiteral("C-1|F4|12,345,678|0|0")};
        QTest::newRow("received, hand-over purchases") << int(cheque_received_kind) << "SSDBGrid8"
                                                       << QStringList{QStringLiteral("C-1|K3|2,250,000|0|0")};
        // These kinds do not split the links by side, so F4 joins F1 and F2 in the sales grid and
        // K3 joins K2 in the purchase grid. Their rows have no leading cheque number.
        for (int kind : {cheque_paid_kind, cash_receipt_kind, cash_payment_kind}) {
            QTest::addRow("kind %d sales", kind)
                << kind << "SSDBGrid4"
                << QStringList{QStringLiteral("F1|1,500,000|1|0"), QStringLiteral("F2||0|1"), QStringLiteral("F4|12,345,678|0|0")};
            QTest::addRow("kind %d purchases", kind)
                << kind << "SSDBGrid5" << QStringList{QStringLiteral("K2||0|1"), QStringLiteral("K3|2,250,000|0|0")};
        }
    }

    void invoice_links()
    {
        QFETCH(int, kind);
        QFETCH(QString, grid);
        QFETCH(QStringList, rows);
        seed_links(kind);
        auto w = open(kind, std::nullopt, 60);
        QTableWidget* g = panel(*w).invoices(grid);
        // A grid the kind does not have is returned as null, so this check must come before the
        // grid is used.
        QVERIFY(g);
        QVERIFY(g->isEnabled());
        QCOMPARE(grid_rows(g), rows);
        // The amount cell keeps the number behind its grouped text.
        for (int r = 0; r < g->rowCount(); ++r) {
            // The received cheques put the cheque number in front, which moves the amount one
            // column to the right; the panel's constant counts without it.
            const int at = (kind == cheque_received_kind ? 1 : 0) + treasury_panel::inv_amount;
            const qint64 amount = g->item(r, at)->data(Qt::UserRole).toLongLong();
            // Formatting the stored number again must give the cell's text. This holds for F2 as
            // well, where the number is 0 and the text is empty.
            QCOMPARE(g->item(r, at)->text(), amount_text(amount));
        }
        // The left side is true when the grid is absent, so the line says that the hand-over sales
        // grid exists for the received cheques and for no other kind.
        QVERIFY(!panel(*w).invoices(QStringLiteral("SSDBGrid7")) == (kind != cheque_received_kind));
        // A document without links shows its grids empty.
        test::treasury_rows::document(*g_.conn, 1, kind, 61, {{QStringLiteral("radif"), 1}});
        auto bare = open(kind, std::nullopt, 61);
        QCOMPARE(panel(*bare).invoices(grid)->rowCount(), 0);
    }

    // The paid cheque's and the cash documents' boxes on their tabs: the
    // accounting, contract, statement and currency boxes as stored, the
    // voucher empty at 0 but the collection voucher "0" as stored.
    void boxes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("voucher");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("shown");
        for (int kind : {cheque_paid_kind, cash_receipt_kind, cash_payment_kind}) {
            QTest::addRow("kind %d centre", kind) << kind << qint64(55) << "center_list" << "مرکز فروش";
            QTest::addRow("kind %d project", kind) << kind << qint64(55) << "projeh_list" << "پروژه يک";
            QTest::addRow("kind %d contract", kind) << kind << qint64(55) << "mgharar" << "G-7";
            QTest::addRow("kind %d statement", kind) << kind << qint64(55) << "ruved_list" << "R-9";
            QTest::addRow("kind %d voucher", kind) << kind << qint64(55) << "list_hasab_sanad" << "55";
            // A document's voucher of 0 is shown as an empty box, while the paid cheque's
            // collection voucher of 0, a few rows below, is shown as "0". A shared formatter for
            // the two would break one of them.
            QTest::addRow("kind %d voucher 0", kind) << kind << qint64(0) << "list_hasab_sanad" << "";
            QTest::addRow("kind %d book", kind) << kind << qint64(0) << "mdaftar" << "12";
            QTest::addRow("kind %d account finding", kind) << kind << qint64(0) << "moein_list" << "1101";
            QTest::addRow("kind %d rate", kind) << kind << qint64(0) << "mdollar_change" << "1,250,000";
            QTest::addRow("kind %d remarks", kind) << kind << qint64(0) << "mattach" << "یادداشت";
            QTest::addRow("kind %d bank", kind) << kind << qint64(0) << "bank_list" << "ملت,مركزي,1234";
        }
        QTest::newRow("paid cheque, collection voucher 0") << int(cheque_paid_kind) << qint64(0) << "list_hasab_sanad1" << "0";
        QTest::newRow("paid cheque, collection date") << int(cheque_paid_kind) << qint64(0) << "mvosol_date" << "1403/06/01";
        QTest::newRow("paid cheque, bank statement") << int(cheque_paid_kind) << qint64(0) << "msorat_bank" << "S-1";
        QTest::newRow("paid cheque, currency") << int(cheque_paid_kind) << qint64(0) << "mdollar_pay" << "1,234.5";
        QTest::newRow("cash receipt, paying-in form") << int(cash_receipt_kind) << qint64(0) << "mfish" << "F-10";
        QTest::newRow("cash receipt, currency 0") << int(cash_receipt_kind) << qint64(0) << "mdollar_res" << "0.0";
        // The same stored value "1200" is shown as it is on a cash receipt and grouped as "1,200"
        // on a cash payment.
        QTest::newRow("cash receipt, currency kind") << int(cash_receipt_kind) << qint64(0) << "mNO_DOLLAR" << "1200";
        QTest::newRow("cash payment, currency kind") << int(cash_payment_kind) << qint64(0) << "mNO_DOLLAR" << "1,200";
        QTest::newRow("cash payment, amount") << int(cash_payment_kind) << qint64(0) << "mmoney_pay" << "1,500,000";
    }

    void boxes()
    {
        QFETCH(int, kind);
        QFETCH(qint64, voucher);
        QFETCH(QString, box);
        QFETCH(QString, shown);
        // The centre's name is stored with outer spaces and the document refers to it as "C1 ".
        // The test expects the row to be found all the same and the name to be shown trimmed.
        test::put_row(*g_.conn, QStringLiteral("center"),
                      {{QStringLiteral("center_code"), QStringLiteral("C1")}, {QStringLiteral("center_name"), QStringLiteral(" مرکز فروش ")},
                       {QStringLiteral("company"), 1}});
        test::put_row(*g_.conn, QStringLiteral("projeh"),
                      {{QStringLiteral("projeh_code"), QStringLiteral("J1")}, {QStringLiteral("projeh_name"), QStringLiteral("پروژه يک")},
                       {QStringLiteral("company"), 1}});
        test::treasury_rows::bank(*g_.conn, 1, 7, QStringLiteral(" ملت "),
                                  {{QStringLiteral("shoab"), QStringLiteral("مركزي ")}, {QStringLiteral("num_hasab"), QStringLiteral("1234")}});
        // The two paying kinds keep their amounts in dollar_pay and money_pay, the cash receipt in
        // dollar_res and money_res. The currency amount is 1234.5 for the paid cheque and 0 for
        // the cash kinds.
        const bool paying = kind != cash_receipt_kind;
        test::treasury_rows::document(
            *g_.conn, 1, kind, 60,
            {{QStringLiteral("radif"), 1}, {QStringLiteral("center"), QStringLiteral("C1 ")}, {QStringLiteral("projeh"), QStringLiteral("J1")},
             {QStringLiteral("gharar"), QStringLiteral("G-7")}, {QStringLiteral("ruved"), QStringLiteral("R-9")},
             {QStringLiteral("hasab"), voucher}, {QStringLiteral("daftar"), 12}, {QStringLiteral("hasab_finding"), QStringLiteral("1101")},
             {QStringLiteral("dollar_change"), 1250000}, {QStringLiteral("attach"), QStringLiteral(" یادداشت ")},
             {QStringLiteral("bank"), 7}, {QStringLiteral("vosol_hasab"), 0}, {QStringLiteral("vosol_date"), QStringLiteral("1403/06/01")},
             {QStringLiteral("ruved_bank"), QStringLiteral("S-1")}, {QStringLiteral("fish"), QStringLiteral("F-10")},
             {paying ? QStringLiteral("dollar_pay") : QStringLiteral("dollar_res"), kind == cheque_paid_kind ? 1234.5 : 0},
             {QStringLiteral("no_dollar"), QStringLiteral("1200")},
             {paying ? QStringLiteral("money_pay") : QStringLiteral("money_res"), 1500000}});
        auto w = open(kind, std::nullopt, 60);
        QLineEdit* b = panel(*w).box(box);
        // A box name that the panel lacks gives null; this check stops the test there and prints
        // the name.
        QVERIFY2(b, qPrintable(box));
        QCOMPARE(b->text(), shown);
        QVERIFY(b->isReadOnly());
        // The button is open whenever a document is shown; empty_state() checks the opposite.
        QVERIFY(panel(*w).final_button()->isEnabled());
    }

    // Where the money was paid from or received: the account's bank,
    // branch and number, those it has; a cash box by its name alone; an
    // account the company has not, empty.
    void paying_place_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("number");
        QTest::addColumn<qint64>("account");
        QTest::addColumn<QString>("shown");
        for (int kind : {cheque_paid_kind, cash_receipt_kind, cash_payment_kind}) {
            QTest::addRow("kind %d account", kind) << kind << " مركزي" << "1234 " << qint64(7) << "صندوق,مركزي,1234";
            // A number of blanks counts as missing, just like an empty branch, so the result is
            // the bare name without trailing commas.
            QTest::addRow("kind %d cash box", kind) << kind << "" << "  " << qint64(7) << "صندوق";
            // Account 7 is the only one stored, so 8 stands for an account the company does not
            // have.
            QTest::addRow("kind %d unknown", kind) << kind << "" << "" << qint64(8) << "";
        }
    }

    void paying_place()
    {
        QFETCH(int, kind);
        QFETCH(QString, branch);
        QFETCH(QString, number);
        QFETCH(qint64, account);
        QFETCH(QString, shown);
        test::treasury_rows::bank(*g_.conn, 1, 7, QStringLiteral("صندوق "),
                                  {{QStringLiteral("shoab"), branch}, {QStringLiteral("num_hasab"), number}});
        test::treasury_rows::document(*g_.conn, 1, kind, 60, {{QStringLiteral("radif"), 1}, {QStringLiteral("bank"), account}});
        auto w = open(kind, std::nullopt, 60);
        QCOMPARE(box(*w, "bank_list"), shown);
    }

    // None of the kind: the empty state in which the document's number
    // shows 0, every other box, the grids, the flags and the finalise
    // button are closed, nothing is answered and the pictures tab reads
    // nothing (not even a page stored under 0).
    void empty_state_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind : {cheque_received_kind, cheque_paid_kind, cash_receipt_kind, cash_payment_kind})
            QTest::addRow("kind %d", kind) << kind;
    }

    void empty_state()
    {
        QFETCH(int, kind);
        // Document 60 exists, but under another kind. It must not be taken for the asked one,
        // which has the same serial.
        test::treasury_rows::document(*g_.conn, 1, kind == 1 ? 2 : 1, 60, {{QStringLiteral("radif"), 1}});
        // The page is stored under document 0, the number the empty state displays. Reading
        // pictures by the displayed number would find it, and that is what the last checks rule
        // out.
        test::put_row(*g_.conn, QStringLiteral("pictures"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("sanad"), 0}, {QStringLiteral("no_sanad"), pictures_code(kind)},
                       {QStringLiteral("radif"), 1}, {QStringLiteral("picture"), png()}});
        test::referral_rows::refer(*g_.conn, 1, item_kind(kind), 60, 40, test::sender, test::recipient);
        auto w = open(kind, test::captured(0, 40, 60, item_kind(kind)), 60);
        treasury_panel& p = panel(*w);
        QCOMPARE(box(*w, "mserial"), QStringLiteral("0"));
        // All line edits of the panel are gathered, so a box added later is covered without a
        // change here. Two are excepted: the serial, which shows 0, and the date, which keeps its
        // mask.
        for (QLineEdit* b : p.findChildren<QLineEdit*>())
            if (b->objectName() != QLatin1String("mserial") && b->objectName() != QLatin1String("MDATE"))
                QVERIFY2(b->text().isEmpty() && !b->isEnabled(), qPrintable(b->objectName()));
        // Kinds without the hand-over grids return null for the last two names, and those are
        // passed over.
        for (const char* name : {"SSDBGrid4", "SSDBGrid5", "SSDBGrid7", "SSDBGrid8"})
            if (QTableWidget* g = p.invoices(QString::fromLatin1(name))) {
                QCOMPARE(g->rowCount(), 0);
                QVERIFY(!g->isEnabled());
            }
        for (const char* name : {"mcontrol_green", "mcontrol_red"}) {
            QVERIFY(!p.flag(QString::fromLatin1(name))->isEnabled());
            QVERIFY(!p.flag(QString::fromLatin1(name))->isChecked());
        }
        QVERIFY(!p.final_button()->isEnabled());
        QVERIFY(!w->save_button()->isEnabled());
        // The referral exists and the item came from the cartable, yet nothing is logged as seen,
        // because no document was shown for it.
        QCOMPARE(seen_rows(), 0);
        // The pictures are read when their tab becomes current, so the tab has to be selected
        // before an empty page set says anything about the reading.
        w->tabs()->setCurrentWidget(w->pages());
        QCOMPARE(w->pages()->page_count(), 0);
        QVERIFY(!w->pages()->panel()->viewer()->has_image());
    }

    // The first page shows when the tab does; it is read once for the
    // document (gone meanwhile, it still shows); stepping the pager writes
    // no file in the working folder.
    void pictures_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind : {cheque_received_kind, cheque_paid_kind, cash_receipt_kind, cash_payment_kind})
            QTest::addRow("kind %d", kind) << kind;
    }

    void pictures()
    {
        QFETCH(int, kind);
        test::treasury_rows::document(*g_.conn, 1, kind, 60, {{QStringLiteral("radif"), 1}});
        for (int page : {1, 2})
            test::put_row(*g_.conn, QStringLiteral("pictures"),
                          {{QStringLiteral("company"), 1}, {QStringLiteral("sanad"), 60}, {QStringLiteral("no_sanad"), pictures_code(kind)},
                           {QStringLiteral("radif"), page}, {QStringLiteral("picture"), png()}});
        QTemporaryDir work;
        const QString before = QDir::currentPath();
        // The working folder is changed to an empty one, so that any file written there by mistake
        // can be found. It applies to the whole process and must be put back before the temporary
        // folder is removed.
        QVERIFY(QDir::setCurrent(work.path()));
        auto w = open(kind, std::nullopt, 60);
        kit::page_set_panel* pages = w->pages();
        QCOMPARE(pages->page_count(), 0);   // not read before the tab shows
        w->tabs()->setCurrentWidget(pages);
        QCOMPARE(pages->current_page(), 1);
        QVERIFY(pages->panel()->viewer()->has_image());
        // With the pages deleted, leaving the tab and returning can show a picture only if the
        // first reading was kept.
        g_.conn->exec(QStringLiteral("DELETE FROM pictures"));
        w->tabs()->setCurrentIndex(0);
        w->tabs()->setCurrentWidget(pages);
        QCOMPARE(pages->current_page(), 1);
        QVERIFY(pages->panel()->viewer()->has_image());
        pages->next();
        pages->previous();
        const QStringList left = QDir(work.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
        // The folder is restored before the result is compared, because a failed comparison
        // returns at once and would leave the process in a folder about to be deleted.
        QDir::setCurrent(before);
        QCOMPARE(left, QStringList());
    }

    // Every activation restyles: the referral history and the received
    // cheques' hand-over grids light blue with black text, the history's
    // rows 250 twips and the invoice grids' 300; the buttons have their
    // pictures from the load.
    void activation_styles_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind : {cheque_received_kind, cheque_paid_kind, cash_receipt_kind, cash_payment_kind})
            QTest::addRow("kind %d", kind) << kind;
    }

    void activation_styles()
    {
        QFETCH(int, kind);
        test::treasury_rows::document(*g_.conn, 1, kind, 60, {{QStringLiteral("radif"), 1}});
        auto w = open(kind, std::nullopt, 60);
        // The button has its picture already, before any activation.
        QVERIFY(!w->save_button()->icon().isNull());
        QTableWidget* sales = panel(*w).invoices(QStringLiteral("SSDBGrid4"));
        QTableWidget* handed = panel(*w).invoices(QStringLiteral("SSDBGrid7"));
        // Before the activation the hand-over grid must not yet be blue; otherwise the later check
        // could not show that the activation did it.
        if (handed)
            QVERIFY(!handed->styleSheet().contains(QStringLiteral("192, 192, 255")));
        activate(*w);
        // A pixel is 15 twips at 96 dots per inch, so 300 twips make 20 pixels, and the history's
        // 250 twips, 16.7 pixels, round to 17.
        QCOMPARE(sales->verticalHeader()->defaultSectionSize(), 20);
        // The sales grid takes the row height but not the blue; among the invoice grids the colour
        // is for the two hand-over grids.
        QVERIFY(!sales->styleSheet().contains(QStringLiteral("192, 192, 255")));
        QVERIFY(w->referrals()->grid()->styleSheet().contains(QStringLiteral("rgb(192, 192, 255)")));
        QCOMPARE(w->referrals()->grid()->verticalHeader()->defaultSectionSize(), 17);
        // This pins down that the hand-over grid exists for exactly one kind, so the checks below
        // cannot be skipped unnoticed for the received cheques.
        QCOMPARE(bool(handed), kind == cheque_received_kind);
        if (handed) {
            QVERIFY(handed->styleSheet().contains(QStringLiteral("rgb(192, 192, 255)")));
            QVERIFY(handed->styleSheet().contains(QStringLiteral("color: black")));
            QCOMPARE(handed->verticalHeader()->defaultSectionSize(), 20);
            QVERIFY(panel(*w).invoices(QStringLiteral("SSDBGrid8"))->styleSheet().contains(QStringLiteral("rgb(192, 192, 255)")));
        }
    }
};

// The test class is declared in this source file and not in a header, so the generated moc code
// has to be included below, after the class is complete.
KAVON_DB_TEST_MAIN(tst_treasury_viewers)
#include "tst_treasury_viewers.moc"
