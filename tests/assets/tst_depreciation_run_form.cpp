// The depreciation run screens as a person uses them: the month, action
// and account lists that take no typing, the captions that follow the
// action, the question, the right read at `ok`, the run, its refusal, the
// undo and the yearly run.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include "access/user_rights.h"
#include "assets/depreciation/depreciation_run.h"
#include "assets/depreciation/depreciation_run_form.h"
#include "database/connection.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;

namespace {
// Wraps Persian literals, which must be saved as UTF-8 here. Comparisons are by code point, so
// retyping a text with another form of the same letter makes its check fail.
QString u(const char* text) { return QString::fromUtf8(text); }
}

// Drives the form through its child widgets, found by object name, and judges each press of ok by
// the dialogues shown and the rows left in the tables. The tables are created once; init() puts
// back the same rows, login and right before each test, so the tests don't depend on their order.
class tst_depreciation_run_form : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;

    // Returns the single value as text, which is why counts are compared with strings such as
    // "12".
    QString one(const QString& sql) { return conn_->scalar(sql).toString(); }
    // Replaces the whole set of current rights: with false the user is left with none, not merely
    // without this one.
    void hold_right(bool held)
    {
        rights_result r;
        if (held)
            r.held.insert(QStringLiteral("MENU_AMVAL_CALC"));
        current_rights().set(r);
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {"amval_sanad", "amval_situation", "amval_asset", "amval_asset_sums", "amval_asset_line_sums", "amval_carbar_control", "amval_setup",
                                 "amval_machine", "amval_moein", "carbar_control", "tables_status"});
    }

    void init()
    {
        // The checks count whole tables with no company filter, so rows left by the test before
        // would change their results.
        fixture_.wipe();
        state_ = test::admin_session(conn_, 1, 1);
        // Set before the copy into current_login(), so that the state handed to the forms and the
        // global login both hold 1403.
        state_.current_fiscal_year = QStringLiteral("1403");
        current_login() = state_;
        hold_right(true);
        dialogues_.start();
        // The year starts at the seventh month, so fiscal 1403 runs from 1402/07 to 1403/06.
        test::put_row(*conn_, QStringLiteral("amval_setup"), {{QStringLiteral("company"), 1}, {QStringLiteral("mah"), u("مهر")}});
        test::put_row(*conn_, QStringLiteral("amval_moein"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QStringLiteral("11")}, {QStringLiteral("name"), u("اثاثيه")}});
        // In service from 1401 with a life of 5, the card has months left to book all through
        // fiscal 1403. Its daftar starts equal to tamam, the figure the undo has to bring back.
        test::put_row(*conn_, QStringLiteral("amval_sanad"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("1")}, {QStringLiteral("tamam"), 1200000},
                       {QStringLiteral("daftar"), 1200000}, {QStringLiteral("ravash"), u("مستقيم")}, {QStringLiteral("mofid"), 5},
                       {QStringLiteral("final"), QStringLiteral("1")}, {QStringLiteral("moein"), QStringLiteral("11")},
                       {QStringLiteral("date"), QStringLiteral("1401/01/01")}});
    }

    void cleanup() { dialogues_.stop(); }

    void month_run_refusal_and_undo()
    {
        depreciation_run_form form(state_, false);
        form.show();
        QCOMPARE(form.windowTitle(), u("محاسبه/حذف استهلاك ماهيانه & اموال"));
        auto* month = form.findChild<QComboBox*>(QStringLiteral("mah"));
        auto* action = form.findChild<QComboBox*>(QStringLiteral("no_amal"));
        auto* account = form.findChild<QComboBox*>(QStringLiteral("moein_list"));
        auto* label = form.findChild<QLabel*>(QStringLiteral("Label1"));
        auto* scrap = form.findChild<QCheckBox*>(QStringLiteral("Check1"));
        QCOMPARE(month->count(), 12);
        QCOMPARE(month->currentText(), u("فروردين"));
        QCOMPARE(account->currentIndex(), -1);
        QCOMPARE(account->itemText(0), u("اثاثيه"));
        // The accounts drop down with their numbers beside their names.
        QCOMPARE(account->model()->columnCount(), 2);
        QCOMPARE(account->model()->headerData(0, Qt::Horizontal).toString(), u("معين"));
        QCOMPARE(account->model()->headerData(1, Qt::Horizontal).toString(), u("نام حساب"));
        // Typing changes none of the lists.
        QTest::keyClick(month, Qt::Key_Down);
        QTest::keyClicks(month, QStringLiteral("x"));
        QCOMPARE(month->currentIndex(), 0);

        month->setCurrentIndex(7);   // آبان of a year starting at مهر: 1402
        // A declined question does nothing.
        dialogues_.answers = {0};
        form.press_ok();
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM amval_asset")), QStringLiteral("0"));
        // The single queued answer went to the first press. This question finds none queued, and
        // the run goes ahead with no account chosen.
        form.press_ok();
        // Index 7 is month 8, which falls before the turn of the year and so takes 1402. One card
        // and one month give one row, so the query needs no filter.
        QCOMPARE(one(QStringLiteral("SELECT date FROM amval_asset")), QStringLiteral("1402/08/30"));
        QCOMPARE(dialogues_.shown.last(), depreciation_texts::run_done);
        form.press_ok();
        QCOMPARE(dialogues_.shown.last(), depreciation_texts::month_already_run);

        // The month list is left alone, so the undo is aimed at the month just booked.
        action->setCurrentIndex(1);
        QCOMPARE(label->text(), u("حذف استهلاك براي ماه"));
        QVERIFY(scrap->text().startsWith(u("حذف كليد اسقاط")));
        form.press_ok();
        QCOMPARE(dialogues_.shown.last(), depreciation_texts::undo_done);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM amval_asset")), QStringLiteral("0"));
        // Removing the run's row is not enough: the undo must also give the card back its value.
        QCOMPARE(one(QStringLiteral("SELECT daftar FROM amval_sanad")), QStringLiteral("1200000"));
    }

    void right_read_at_ok()
    {
        depreciation_run_form form(state_, false);
        // Taken away after the form is built, so a right read only in the constructor would let
        // the run through.
        hold_right(false);
        form.press_ok();
        QCOMPARE(dialogues_.shown.last(), u(" شما مجوز اين عمل را نداريد "));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM amval_asset")), QStringLiteral("0"));
    }

    // The same refusal with the real forms: the question answered with its
    // ok, then the message closed as the user closes it; the screen stands
    // with its lists as they were and nothing is booked.
    void right_refused_with_the_real_forms()
    {
        auto* form = new depreciation_run_form(state_, false);
        // Closing the form would delete it. The QPointer then turns null, and the scope guard
        // frees the form only if it still exists, also when a failed check returns early.
        form->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<depreciation_run_form> guard(form);
        auto gone = qScopeGuard([&guard] { delete guard.data(); });
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        auto* month = form->findChild<QComboBox*>(QStringLiteral("mah"));
        // Not the default index, so a list reset by the refusal would show up.
        month->setCurrentIndex(3);
        hold_right(false);
        // With the recorder stopped the real modal forms open. press_ok() does not return until
        // they are closed, so the handler must be in place before it is called.
        dialogues_.stop();
        QStringList said;
        bool asked = false;
        test::when_modal(
            [&](QWidget* question) {
                auto* ok = question->findChild<QPushButton*>(QStringLiteral("ok"));
                asked = ok != nullptr;
                // Set up before the click, because the click is what leads to the refusal message.
                test::close_message(said);
                if (ok)
                    ok->click();
                else
                    question->close();
            },
            test::modal_wait::after_pending_events);
        form->press_ok();
        QVERIFY(asked);
        QCOMPARE(said, QStringList{u("شما مجوز اين عمل را نداريد")});
        // Checked before the form is used again, since the raw pointer would dangle had the form
        // closed.
        QVERIFY(guard);
        QVERIFY(form->isVisible());
        QCOMPARE(month->currentIndex(), 3);
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM amval_asset")), QStringLiteral("0"));
        // Pairs with the stop() in cleanup().
        dialogues_.start();
    }

    void year_for_one_account()
    {
        depreciation_run_form form(state_, true);
        QCOMPARE(form.windowTitle(), u("محاسبه/حذف استهلاك ساليانه & اموال"));
        QCOMPARE(form.findChild<QComboBox*>(QStringLiteral("mah"))->count(), 0);
        form.findChild<QComboBox*>(QStringLiteral("moein_list"))->setCurrentIndex(0);
        form.press_ok();
        // One card over twelve months gives twelve rows.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM amval_asset")), QStringLiteral("12"));
        // The month list shows the month booked last: the year starts at
        // "مهر", so it ends at "شهريور".
        QCOMPARE(form.findChild<QComboBox*>(QStringLiteral("mah"))->currentText(), u("شهريور"));
        QCOMPARE(one(QStringLiteral("SELECT attach FROM amval_carbar_control")).trimmed(),
                 u("محاسبه يا حذف استهلاك براي کليه ماه ها براي معين اموال اثاثيه"));
        form.press_ok();
        QCOMPARE(dialogues_.shown.last(), depreciation_texts::year_already_run);
    }
};

// Q_OBJECT is used in a .cpp file, so the moc output has to be included after the class.
KAVON_DB_TEST_MAIN(tst_depreciation_run_form)
#include "tst_depreciation_run_form.moc"
