// The purchase-request viewer and its approval: the request opens from its
// cartable item (kind 23) with its lines by line number and the requested
// and approved totals; approved, the header takes its five marks (the date
// from the server), the lines are written as the viewer shows them by
// their grid position (a line without an item skipped but counted, the
// stored dish kept, quantities two decimals half to even, a typed comma
// read as grouping) and both logs get the answer's row; a refusal writes
// only the answer; a second answer is refused; a failure leaves nothing.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QtTest>

#include "documents/cartable/cartable_opener.h"
#include "services/data/persian_date.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/second_station.h"
#include "tests/viewers/trade_fixture.h"
#include "viewers/frame/viewer_window.h"
#include "viewers/trade/purchase_viewer.h"
#include "viewers/trade/trade_panel.h"

using namespace kavon;
using namespace kavon::viewers;
using namespace kavon::viewers::trade;

// Drives an approval from the grid to the tables. Most tests open request 300 from inbox item 13,
// type approved quantities, tick a choice and store the answer, then read the request, its lines,
// the inbox and the logs back with SQL. The stored rows count here more than the screen, because
// an approval rewrites the lines and has to succeed or fail as a whole. The last test leaves the
// window out and lets two viewer_rules on separate connections answer the same item.
class tst_purchase_request : public QObject {
    Q_OBJECT

    test::trade_ground g_;
    viewer_descriptor decl_ = purchase_request_viewer();
    test::dialogue_recorder dialogue_;

    std::unique_ptr<viewer_window> open(const std::optional<documents::captured_item>& item, qint64 key = 300)
    {
        return std::make_unique<viewer_window>(decl_, *g_.conn, test::viewer_actor(), true, item, key);
    }
    static QString label(viewer_window& w, const char* name)
    {
        return trade_panel_of(w)->label(QString::fromLatin1(name))->text();
    }
    // Reads a line as stored, not as the grid shows it. The column name goes into the statement as
    // text, since it cannot be bound, and trimmed() removes any padding around the value.
    QString line_text(const char* column, int radif)
    {
        return g_.text(QStringLiteral("SELECT %1 FROM kharid_request_radif WHERE serial = 300 AND radif = ?").arg(QLatin1String(column)),
                       {radif}).trimmed();
    }
    // Types the approved quantities, ticks a choice and stores the answer.
    bool answer(viewer_window& w, const QStringList& approved, bool approve)
    {
        trade_panel* p = trade_panel_of(w);
        // Index r is a grid row counted from 0, while the stored radif counts from 1. Rows beyond
        // the end of the list are left as they are, so a test can type only the first quantity.
        // Typing must come before store_answer(), which takes the lines from the grid.
        for (int r = 0; r < approved.size(); ++r)
            p->type_cell(r, p->column_of(QStringLiteral("quantity_ok")), approved[r]);
        (approve ? w.ok_box() : w.not_ok_box())->click();
        return w.store_answer();
    }

private slots:
    void initTestCase() { g_.open(); }
    void init()
    {
        g_.reset();
        g_.seed_purchase_request();
        dialogue_.start();
    }
    void cleanup() { dialogue_.stop(); }

    void opens_from_its_item()
    {
        const documents::captured_item item = test::captured(0, 13, 300, 23);
        QCOMPARE(documents::cartable_opener(*g_.conn, test::viewer_actor()).open(item).view, decl_.form);
        auto w = open(item);
        QCOMPARE(w->windowTitle(), QStringLiteral("تاييد درخواست خريد & خريد "));
        QTableWidget* grid = trade_panel_of(*w)->lines_grid();
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("P1"));
        QCOMPARE(grid->item(2, 7)->text(), QStringLiteral("سوم"));
        QCOMPARE(grid->item(0, 3)->text(), QString());
        // Column 3 is the approved quantity, blank until somebody types it and open to typing.
        // Column 2 beside it is read-only.
        QVERIFY(grid->item(0, 3)->flags() & Qt::ItemIsEditable);
        QVERIFY(!(grid->item(0, 2)->flags() & Qt::ItemIsEditable));
        QCOMPARE(label(*w, "sum_quantity"), QStringLiteral("16.5"));
        // Blank approved cells add up as zero.
        QCOMPARE(label(*w, "sum_quantity_ok"), QStringLiteral("0.0"));
        QVERIFY(w->save_button()->isEnabled());
        // Opening a request writes nothing.
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
        // Typing alone renews the total, with no call to recalculate. The comma is read as
        // grouping, so this is one thousand two hundred thirty-four and a half.
        trade_panel_of(*w)->type_cell(0, 3, QStringLiteral("1,234.5"));
        QCOMPARE(label(*w, "sum_quantity_ok"), QStringLiteral("1,234.5"));
    }

    // Approved: the lines as shown by position, the header's marks, both logs.
    void approval_writes_the_shown_lines()
    {
        auto w = open(test::captured(0, 13, 300, 23));
        QVERIFY(answer(*w, {QStringLiteral("1,500"), QStringLiteral("7"), QStringLiteral("1.005")}, true));
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kharid_request_radif WHERE serial = 300")), 2);
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kharid_request_radif WHERE serial = 300 AND radif = 2")), 0);
        QCOMPARE(line_text("part", 1), QStringLiteral("P1"));
        QCOMPARE(line_text("part", 3), QStringLiteral("P2"));
        // Only the part before the decimal point is compared, so the check holds however many
        // decimals the database returns.
        QCOMPARE(decimal::from_variant(g_.conn->scalar(QStringLiteral(
                     "SELECT quantity_ok FROM kharid_request_radif WHERE serial = 300 AND radif = 1")))->to_string().section(u'.', 0, 0),
                 QStringLiteral("1500"));
        // 1.005 lies exactly between 1.00 and 1.01. Half to even gives 1.00, which is 100 after
        // multiplying; rounding half up would give 101.
        QCOMPARE(g_.text(QStringLiteral("SELECT CAST(quantity_ok * 100 AS INTEGER) FROM kharid_request_radif WHERE serial = 300 AND radif = 3")),
                 QStringLiteral("100"));
        // No test step types the dish or its serial, so both must be carried over from the stored
        // line when the lines are rewritten.
        QCOMPARE(line_text("dish", 1), QStringLiteral("D1"));
        QCOMPARE(line_text("dish_serial", 1), QStringLiteral("S9"));
        QCOMPARE(line_text("description", 3), QStringLiteral("سوم"));
        // count() returns the first value of any numeric query, and here it reads the approval
        // mark itself.
        QCOMPARE(g_.count(QStringLiteral("SELECT tayid FROM kharid_request WHERE serial = 300")), 1);
        QCOMPARE(g_.text(QStringLiteral("SELECT name_person_ok FROM kharid_request WHERE serial = 300")).trimmed(), test::recipient);
        QCOMPARE(g_.text(QStringLiteral("SELECT attach_ok FROM kharid_request WHERE serial = 300")), QStringLiteral("سند تاييد شد"));
        // The date is the first ten characters of the server's date and time, as in 1403/05/01, so
        // the station's own clock plays no part.
        QCOMPARE(g_.text(QStringLiteral("SELECT tayid_date FROM kharid_request WHERE serial = 300")),
                 server_date_time(*g_.conn).left(10));
        const QString says = QStringLiteral(" درخواست خريد به شماره سريال %300 ارسال شده از علي پاسخ داده شد ");
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'پاسخ' AND attach LIKE ?"), {says}), 1);
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kharid_carbar_control WHERE amal = 'پاسخ' AND attach LIKE ?"), {says}), 1);
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kharid_sanad_save")), 0);
        QCOMPARE(g_.count(QStringLiteral("SELECT ok FROM kavon_auto_arja WHERE no = 23")), 1);
    }

    // Refused: the answer alone; the request and its lines stay.
    void refusal_writes_only_the_answer()
    {
        auto w = open(test::captured(0, 13, 300, 23));
        // A 9 is typed before refusing, so the checks below prove that a refusal leaves the grid's
        // content out.
        QVERIFY(answer(*w, {QStringLiteral("9")}, false));
        QCOMPARE(g_.count(QStringLiteral("SELECT tayid FROM kharid_request WHERE serial = 300")), 0);
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kharid_request_radif WHERE serial = 300")), 3);
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kharid_request_radif WHERE quantity_ok <> 0")), 0);
        QCOMPARE(g_.text(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = 13")), QStringLiteral("عدم تاييد سند"));
        QCOMPARE(g_.count(QStringLiteral("SELECT ok FROM kavon_auto_arja WHERE no = 23")), 0);
    }

    // A failing write inside the answer (the purchase log gone) leaves nothing.
    void failure_leaves_nothing()
    {
        // Renaming the log table makes the insert into it fail in the middle of the answer, and
        // unlike dropping it, this can be undone.
        g_.conn->exec(QStringLiteral("ALTER TABLE kharid_carbar_control RENAME TO kharid_carbar_away"));
        auto w = open(test::captured(0, 13, 300, 23));
        // The result is kept and checked only after the table has its name back. A failing QVERIFY
        // returns at once, and here that would leave the table renamed for the tests that follow.
        const bool stored = answer(*w, {QStringLiteral("5")}, true);
        g_.conn->exec(QStringLiteral("ALTER TABLE kharid_carbar_away RENAME TO kharid_carbar_control"));
        QVERIFY(!stored);
        QCOMPARE(g_.count(QStringLiteral("SELECT tayid FROM kharid_request WHERE serial = 300")), 0);
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kharid_request_radif WHERE quantity_ok <> 0")), 0);
        QCOMPARE(g_.text(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = 13")).trimmed(), QString());
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE no = '0'")), 0);
    }

    // Two stations approve the item at once: the first stands, the second is refused.
    void second_answer_refused()
    {
        // Works on viewer_rules without a window, because the second station runs in a thread of
        // its own and Qt allows widgets only in the GUI thread.
        viewer_rules mine(decl_, *g_.conn, test::viewer_actor(), true);
        mine.open(test::captured(0, 13, 300, 23), 300);
        std::vector<kit::field_row> lines = mine.document().lines;
        lines[0].insert(QStringLiteral("quantity_ok"), QStringLiteral("2"));
        QString failure;
        answer_result first, second;
        {
            // Keeps the first answer uncommitted while the second station is started, so that the
            // two really overlap.
            transaction tx(*g_.conn);
            first = mine.answer(true, false, QStringLiteral("اول"), &lines);
            // The thread's function captures second by reference, so this block waits for the
            // thread to end before the results are read.
            QThread* other = test::start_second_station(g_.conn->params(), failure, [&](connection& conn2) {
                viewer_rules theirs(decl_, conn2, test::viewer_actor(), true);
                theirs.open(test::captured(0, 13, 300, 23), 300);
                std::vector<kit::field_row> own = theirs.document().lines;
                own[0].insert(QStringLiteral("quantity_ok"), QStringLiteral("9"));
                second = theirs.answer(true, false, QStringLiteral("دوم"), &own);
            });
            // The commit has to come before the wait. If the second station is held up by the
            // first one's locks, waiting first would leave each side waiting for the other.
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        // Checked before the results, as a station that broke down before answering could
        // otherwise pass for one that was refused.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(first.written);
        QVERIFY(!second.written);
        // The first station's 2 stands and the second's 9 is nowhere, with a single row in the
        // purchase log.
        QCOMPARE(g_.count(QStringLiteral("SELECT quantity_ok FROM kharid_request_radif WHERE serial = 300 AND radif = 1")), 2);
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kharid_carbar_control")), 1);
    }
};

KAVON_DB_TEST_MAIN(tst_purchase_request)
#include "tst_purchase_request.moc"
