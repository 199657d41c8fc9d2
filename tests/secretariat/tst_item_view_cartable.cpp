// A referred letter answered from the cartable, offscreen on the engine
// under test: the row's button opens the letter's view modal over the
// cartable, the user answers there, and once the view closes the row shows
// the answer; a view closed without an answer leaves the row as it was.
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QtTest>

#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "documents/cartable/cartable_list_model.h"
#include "secretariat/cartable/payam_form.h"
#include "documents/item_views/item_view.h"
#include "secretariat/secretariat_forms.h"
#include "tests/secretariat/item_view_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

// Runs the whole path from cartable form to stored answer. init() sets the global login and seeds
// one item for that user, and the test then drives the modal view from a callback while the click
// on the row is still being handled.
class tst_item_view_cartable : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;

private slots:
    void initTestCase()
    {
        // The database arrives with a single owner and is turned into a shared one, because the
        // login session is given the same connection as the test.
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        QStringList others;
        // The item view tables are left to the fixture, which wipes them between tests. Names are
        // compared without case, so a table spelled differently in the two lists is not created
        // twice.
        for (const QString& t : test::year_tables())
            if (!test::item_view_tables().contains(t, Qt::CaseInsensitive))
                others << t;
        test::create_tables(*conn_, others);
        fixture_.create(*conn_, test::item_view_tables());
        register_secretariat_forms();
    }
    void init()
    {
        fixture_.wipe();
        login_state state = test::admin_session(conn_, 7, 1);
        // The logged-in user must be the recipient of item 40, or the received list would not hold
        // the row the test opens. The form reads this state when it is built.
        state.current_user_name = test::viewer;
        state.today_persian = QStringLiteral("1404/02/01");
        current_login() = state;
        test::put_letter(*conn_, 1, 7);
        test::post_with_right(*conn_, test::viewer, 1);
        test::post_with_right(*conn_, test::sender, 1);
        test::letter_line(*conn_, QStringLiteral("kavon_arja"), 7, 0, test::viewer, 40);
        test::item_for(*conn_, 40, QStringLiteral("1"), 7, 0);
        dialogues_.start();
    }
    void cleanup() { dialogues_.stop(); }

    void answered_through_the_view_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("answered") << true;
        QTest::newRow("closed unanswered") << false;
    }
    void answered_through_the_view()
    {
        QFETCH(bool, answer);
        QMainWindow main;
        test::make_form_host(main, QSize(1200, 800));
        payam_form form(current_login());
        kit::data_grid* grid = form.grid(cartable_list::received);
        const QAbstractItemModel* shown = grid->model();
        QCOMPARE(shown->rowCount(), 1);
        QString caption;
        // The callback has to be arranged before the click: opening the modal view blocks the
        // click until the view closes, so code placed after it could not reach the open view.
        test::when_modal(
            [&](QWidget* modal) {
                auto* view = qobject_cast<item_view*>(modal);
                QVERIFY(view);
                // The title is copied out now, because it is checked after the view has closed.
                caption = view->windowTitle();
                QCOMPARE(view->item().serial, 40);
                if (!answer) {
                    view->close();
                    return;
                }
                view->answer_box()->setPlainText(QStringLiteral("انجام شد"));
                // The reply to the confirmation is queued before the button is clicked, since the
                // question comes up during that click.
                dialogues_.answers = {1};
                test::click(view, "m_update");
            },
            test::modal_wait::after_pending_events);
        grid->setCurrentIndex(shown->index(0, cartable_list_model::run));
        // The signal is emitted directly instead of moving a mouse. It returns after the view has
        // closed, so the checks below see the final row.
        emit grid->clicked(shown->index(0, cartable_list_model::run));
        QCOMPARE(caption, QStringLiteral("جزئيات فايل نامه وارده & اتوماسيون اداري"));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = 40")).toString(),
                 answer ? QStringLiteral("انجام شد") : QString());
        // Red marks an answered row. An unanswered one may have no colour at all, so validity is
        // tested before the value is compared.
        const QVariant colour = shown->data(shown->index(0, cartable_list_model::faras), Qt::ForegroundRole);
        QCOMPARE(colour.isValid() && colour.value<QColor>() == QColor(255, 0, 0), answer);
        // The seen row was written either way.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'رويت'")).toInt(), 1);
    }
};

KAVON_DB_TEST_MAIN(tst_item_view_cartable)
#include "tst_item_view_cartable.moc"
