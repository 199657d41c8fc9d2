// The automation's screens as a user works them, on the engine under test:
// settings, organisation chart, posts, the recipient picker and the
// referral-lines grid.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/schema.h"
#include "kit/widgets/boxes.h"
#include "secretariat/chart/chart_form.h"
#include "documents/posts/post_store.h"
#include "secretariat/posts/posts_form.h"
#include "documents/posts/recipient_picker.h"
#include "documents/referral/referral_lines_grid.h"
#include "secretariat/settings/automation_setup_form.h"
#include "documents/widgets/choice_grid.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

// The fixture creates these tables once for the whole run and wipes them before each test. The
// tests count rows without filtering out their neighbours' data, so a table written by a test has
// to be on this list.
const QStringList tables = {
    QStringLiteral("Kavon_setup"),       QStringLiteral("kavon_carbar_control"), QStringLiteral("Kavon_auto_chart"),
    QStringLiteral("Kavon_adari"),       QStringLiteral("Kavon_adari_vahead"),   QStringLiteral("Kavon_adari_sanad"),
    QStringLiteral("Kavon_adari_radif"), QStringLiteral("Kavon_inbox"),          QStringLiteral("list_group"),
    QStringLiteral("carbar"),            QStringLiteral("kavon_arja"),           QStringLiteral("kavon_sanad"),
    QStringLiteral("Data_wav"),          QStringLiteral("Data_sign"),
    QStringLiteral("Kavon_auto_tel"), QStringLiteral("Kavon_auto_daily"), QStringLiteral("data_public")};

// The three people are seeded in init as rows of carbar, and the two units as rows of list_group.
// Names a test wants refused are spelt out on the spot, so they match none of these.
const QString ali = QStringLiteral("علي");
const QString sara = QStringLiteral("سارا");
const QString reza = QStringLiteral("رضا");
const QString finance = QStringLiteral("مالي");
const QString office = QStringLiteral("اداري");

} // namespace

// Each test builds a screen from state_ or conn_, works it through its widgets and then reads the
// tables back with count(). The session, the rights and the dialogue recorder are shared state
// that init sets and cleanup takes down. A notice is checked as the last entry of shown_, and
// answer_ is the reply given to a question.
class tst_automation_screens : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    // Members are destroyed in reverse order, so the fixture and the login state go before the
    // reference to the connection that is declared above them.
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;
    QStringList& shown_ = dialogues_.shown;
    short& answer_ = dialogues_.answer;

    // Reads any single number, not only a COUNT. A NULL or a text that is no number turns into 0,
    // so a check against 0 proves something with COUNT(*) but little with a plain column.
    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    // Writes the post's main row and no unit or document-kind rows. With active the zero is the
    // value in use: the tests pass 1 for a post that the picker and the referral lines must leave
    // out.
    void add_post(const QString& name, const QString& unit, int active = 0)
    {
        // The serial is the highest one of company 1 plus one, and COALESCE makes the first post 1
        // when the table is empty. Posts added in the order ali, sara, reza therefore get 1, 2 and
        // 3, which the deletion test relies on.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, vahead, active) VALUES "
                                   "(1, (SELECT COALESCE(MAX(serial), 0) + 1 FROM Kavon_adari WHERE company = 1), ?, ?, ?)"),
                    {name, unit, active});
    }

private slots:
    void initTestCase()
    {
        // release() gives up the sole ownership and the shared pointer takes it over, because the
        // login state is handed the same connection in init.
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, tables);
    }

    // Runs before each test, data rows included. The wipe comes first, or it would take the seeded
    // units and users with it.
    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 5, 1);
        // A known text here lets the tests recognise a refused value: the chart form shows it
        // alone, while the post's unit list adds its column title after it.
        current_login().invalid_value_message = QStringLiteral("نامعتبر");
        rights_result r;
        // The only right put in the set. Clearing the set is enough to make the settings form
        // refuse to save, which settings_boxes_and_save uses.
        r.held.insert(QStringLiteral("MENU_KAVON_AUTO_SETUP"));
        current_rights().set(r);
        dialogues_.start();
        // These two rows are the whole unit list, so finance and office are accepted by the unit
        // boxes and any other text is refused.
        conn_->exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) VALUES "
                                   "('1', ?, 27, 1, ''), ('2', ?, 27, 1, '')"),
                    {finance, office});
        for (const auto& [serial, name] : {std::pair{1, ali}, std::pair{2, sara}, std::pair{3, reza}})
            conn_->exec(QStringLiteral("INSERT INTO carbar (serial, active, company, name, pass_word, radif, supervisor, name_ability, "
                                       "menu_ability, layout_report, layout_print, backup_place, export_place, computer_name, "
                                       "attach) VALUES (?, 0, 1, ?, 'h', 0, 0, 'c', 'k', '', '', '', '', '', '')"),
                        {serial, name});
    }

    // Qt Test calls this after a failed test too, so rights and recorded dialogues do not leak
    // into the next one.
    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    void settings_boxes_and_save()
    {
        // The row has to exist before the form is built, for the checks that follow read the boxes
        // as the form first shows them.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_setup (company, check_no_daftar) VALUES (1, 5)"));
        automation_setup_form form(state_);
        // A secretariat mode ticks none of the three boxes.
        for (int m = 1; m <= 3; ++m)
            QVERIFY(!form.check(QStringLiteral("check_no_daftar%1").arg(m))->isChecked());
        QVERIFY(form.check(QStringLiteral("date_report1"))->isChecked());
        // Clicking the ticked box does not leave the pair empty: the tick moves to the other one,
        // and the save below stores 2 for it.
        form.check(QStringLiteral("date_report1"))->click();
        QVERIFY(form.check(QStringLiteral("date_report2"))->isChecked());
        form.box(QStringLiteral("mTABLO"))->setText(QStringLiteral("جلسه"));
        QVERIFY(form.save());
        // With none of the three boxes ticked, the save keeps the stored mode 5 instead of writing
        // 0.
        QCOMPARE(count(QStringLiteral("SELECT check_no_daftar FROM Kavon_setup WHERE company = 1")), 5);
        QCOMPARE(count(QStringLiteral("SELECT check_date_report FROM Kavon_setup WHERE company = 1")), 2);
        form.check(QStringLiteral("check_no_daftar2"))->click();
        // The three boxes exclude one another: ticking 3 takes the tick off 2, so the next save
        // replaces mode 5 with 3.
        form.check(QStringLiteral("check_no_daftar3"))->click();
        QVERIFY(!form.check(QStringLiteral("check_no_daftar2"))->isChecked());
        QVERIFY(form.save());
        QCOMPARE(count(QStringLiteral("SELECT check_no_daftar FROM Kavon_setup WHERE company = 1")), 3);
        // One log row for each of the two saves that went through; ticking boxes writes none.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 2);
        // Without the right nothing is stored.
        current_rights().clear();
        form.box(QStringLiteral("mTABLO"))->setText(QStringLiteral("ديگر"));
        QVERIFY(!form.save());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT tablo FROM Kavon_setup")).toString(), QStringLiteral("جلسه"));
    }

    // The chart table is empty here, so the form opens on the built-in sample of 26 units under a
    // single root. Edits stay in the form's chart until save() writes them.
    void chart_edit_and_save()
    {
        chart_form form(state_);
        QCOMPARE(form.tree()->topLevelItemCount(), 1);
        QCOMPARE(int(form.chart().rows().size()), 26);
        form.select(QStringLiteral("مديريت امور مالي"));
        // insert_unit takes the text of this box and hangs it under the selected node. The text is
        // still there after the insert, so the second attempt below offers finance again without
        // typing.
        form.unit_box()->setEditText(finance);
        form.insert_unit();
        QCOMPARE(form.tree()->currentItem()->text(0), finance);
        QCOMPARE(form.tree()->currentItem()->parent()->text(0), QStringLiteral("مديريت امور مالي"));
        // The same unit again, anywhere: refused with a notice.
        form.select(QStringLiteral("مدير عامل"));
        form.insert_unit();
        QCOMPARE(shown_.last(), chart_texts::already_there);
        // A text not in the unit list is refused.
        form.unit_box()->setEditText(QStringLiteral("بيگانه"));
        form.insert_unit();
        QCOMPARE(shown_.last(), QStringLiteral("نامعتبر"));
        // 26 sample units plus the one accepted insert; the two refused ones added nothing.
        QCOMPARE(int(form.chart().rows().size()), 27);
        // No to the question: nothing goes.
        form.select(QStringLiteral("مديريت امور شعب"));
        answer_ = 0;
        form.delete_unit();
        QCOMPARE(int(form.chart().rows().size()), 27);
        answer_ = 1;
        form.delete_unit();
        // The unit goes together with what hangs under it: 27 rows less 4 leaves 23.
        QCOMPARE(int(form.chart().rows().size()), 23);
        QVERIFY(!find_chart_node(form.tree(), QStringLiteral("اداره کل امور شعب")));
        // The table is still empty after an insert and a delete, which shows that neither of them
        // writes to the database.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_auto_chart")), 0);
        QVERIFY(form.save());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_auto_chart WHERE company = 1")), 23);
        // The inserted unit stands at the end of the rows, and the save numbers them afresh from
        // 1, so finance gets 23, the last number, with no gap left by the deleted units.
        QCOMPARE(count(QStringLiteral("SELECT radif FROM Kavon_auto_chart WHERE node = ?"), {finance}), 23);
    }

    // Leaving the unit box checks it, before any insert: a blank box, or a
    // unit of the list typed whole, passes; any other text is refused in
    // the message form (closed as the user closes it) and the focus stays.
    void chart_unit_checked_on_leaving_data()
    {
        // The column taken says whether the box lets the text pass. The blank row matters because
        // a user must be able to leave the box without choosing a unit.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("blank") << QString() << true;
        QTest::newRow("a unit of the list") << finance << true;
        QTest::newRow("not in the list") << QStringLiteral("بيگانه") << false;
    }
    void chart_unit_checked_on_leaving()
    {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        chart_form form(state_);
        form.show();
        // The check hangs on the loss of focus, so the window must be on screen and the box must
        // really hold the focus before Tab is pressed.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        form.unit_box()->setFocus();
        QTRY_VERIFY(form.unit_box()->hasFocus());
        form.unit_box()->setEditText(typed);
        // The recorder is stopped so that the real message form opens. close_message is called
        // ahead of the key press, since the message may open while the key is still being handled.
        dialogues_.stop();
        QStringList said;
        if (!taken)
            test::close_message(said);
        QTest::keyClick(form.unit_box(), Qt::Key_Tab);
        QTRY_COMPARE(said, taken ? QStringList{} : QStringList{QStringLiteral("نامعتبر")});
        // Lets waiting focus events run before the focus is read; otherwise the next check could
        // see a state that is about to change.
        QCoreApplication::processEvents();
        // One comparison covers both cases: the focus has moved on when the text was taken and is
        // still in the box when it was refused.
        QCOMPARE(form.focusWidget() == form.unit_box(), !taken);
        QCOMPARE(form.unit_box()->currentText(), typed);
        QCOMPARE(int(form.chart().rows().size()), 26);
        dialogues_.start();
    }

    // Ties the form's declaration to the schema, so a renamed or narrowed column shows up here. A
    // text field needs a limit from 1 up to the column's width: for a width of 50, a limit of 50
    // passes while 0 and 51 fail. Other fields only need their column to exist.
    void posts_fields_fit_their_columns()
    {
        const record::record_screen_declaration d = posts_form::declaration();
        const table_def* table = schema::year().find(d.table);
        QVERIFY(table);
        for (const kit::field_decl& f : d.fields) {
            const column_def* c = table->column(f.column);
            QVERIFY2(c, qPrintable(f.box));
            if (c->type.is_text())
                QVERIFY2(f.longest > 0 && f.longest <= c->type.width, qPrintable(f.box));
        }
    }

    // The record buttons stand below every page of a post, the entry tab's
    // and the further pages' (where the alert boxes are), so a post is
    // saved from the page where it is typed.
    void posts_buttons_on_every_page()
    {
        posts_form form(state_);
        form.resize(1100, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.append();
        form.field_as<kit::pick_box>(QStringLiteral("mname"))->set_code(ali);
        form.field_as<kit::pick_box>(QStringLiteral("Mvahead"))->set_code(finance);
        QTabWidget* tabs = form.tabs();
        QPushButton* update = form.button(record::record_button::update);
        int pages = 0;
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == form.list_tab())
                continue;   // not shown while a post is added
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            QCOMPARE(tabs->currentIndex(), i);
            // Being an ancestor of the button means the page on show really contains it, so the
            // button has to be within each page in turn as the tabs change.
            QVERIFY(tabs->currentWidget()->isAncestorOf(update));
            ++pages;
            QVERIFY2(update->isVisible(), qPrintable(tabs->tabText(i)));
            // isVisible() stays true for a button that its parent cuts off. Comparing the visible
            // region with the full rectangle catches a button that is partly outside the page at
            // this window size.
            QCOMPARE(update->visibleRegion().boundingRect(), update->rect());
        }
        // Guards the loop itself: with fewer pages it would still pass, having checked less.
        QCOMPARE(pages, 4);
        // The page is found by the number its title starts with, not by its index. The visibility
        // check on the alarm box then proves that the right page came to the front.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).startsWith(QStringLiteral("1 ")))
                tabs->setCurrentIndex(i);
        auto* all = form.field_as<QCheckBox>(QStringLiteral("malarm_all"));
        QVERIFY(all->isVisible());
        all->setChecked(true);
        update->click();
        QCOMPARE(count(QStringLiteral("SELECT alarm_all FROM Kavon_adari WHERE name = ?"), {ali}), 1);
    }

    void posts_new_save_and_lists()
    {
        posts_form form(state_);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Nothing can be saved until append() opens a new post.
        QVERIFY(!form.button(record::record_button::update)->isEnabled());
        form.append();
        form.field_as<kit::pick_box>(QStringLiteral("mname"))->set_code(ali);
        form.field_as<kit::pick_box>(QStringLiteral("Mvahead"))->set_code(finance);
        QVERIFY(form.unit_list()->enter_text(0, 0, finance));
        // The blank row between two units is deliberate: it shows below that a unit keeps the
        // number of its row.
        QVERIFY(form.unit_list()->enter_text(1, 0, QString()));
        QVERIFY(form.unit_list()->enter_text(2, 0, office));
        // Only a unit of the list goes into the unit list.
        QVERIFY(!form.unit_list()->enter_text(3, 0, QStringLiteral("بيگانه")));
        QCOMPARE(shown_.last(), QStringLiteral("نامعتبر واحد سازماني "));
        form.all_kinds_button()->click();
        auto* all = form.field_as<QCheckBox>(QStringLiteral("malarm_all"));
        auto* urgent = form.field_as<QCheckBox>(QStringLiteral("malarm_fori"));
        all->setChecked(true);
        // The two alarm boxes exclude each other, so ticking the urgent one clears the first, and
        // only alarm_fori is checked as stored.
        urgent->setChecked(true);
        QVERIFY(!all->isChecked());
        QVERIFY(form.save());
        QCOMPARE(count(QStringLiteral("SELECT serial FROM Kavon_adari WHERE name = ?"), {ali}), 1);
        QCOMPARE(count(QStringLiteral("SELECT ID FROM Kavon_adari WHERE name = ?"), {ali}), 1);
        QCOMPARE(count(QStringLiteral("SELECT alarm_fori FROM Kavon_adari WHERE name = ?"), {ali}), 1);
        // The button for all kinds fills the other list of the post, which is stored as one row
        // for each kind, 26 in all.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_adari_sanad WHERE serial = 1")), 26);
        // Rows are numbered from 1 by their place in the grid. Office was typed in the third row,
        // so it is stored as 3 although the second is blank.
        QCOMPARE(count(QStringLiteral("SELECT MAX(radif) FROM Kavon_adari_vahead WHERE serial = 1")), 3);

        // A new post starts with the lists of the post shown before.
        form.append();
        // The carried-over list is packed: the blank row is gone, and the second post accordingly
        // stores two unit rows.
        QCOMPARE(form.unit_list()->texts(), (QStringList{finance, office}));
        form.field_as<kit::pick_box>(QStringLiteral("mname"))->set_code(ali);
        // Ali already has post 1, so the name is refused. The form stays on the new post, and
        // changing the name alone is enough for the next save to succeed as number 2.
        QVERIFY(!form.save());
        QCOMPARE(shown_.last(), post_texts::name_taken_new);
        form.field_as<kit::pick_box>(QStringLiteral("mname"))->set_code(sara);
        QVERIFY(form.save());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_adari_vahead WHERE serial = 2")), 2);
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("mserial"))->text(), QStringLiteral("2"));
    }

    void posts_delete_shows_the_post_that_took_the_number()
    {
        for (const QString& n : {ali, sara, reza})
            add_post(n, finance);
        posts_form form(state_);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Opens sara's post, the middle one of three, so that a later post exists to take its
        // number.
        QVERIFY(form.show_key(2));
        form.remove();
        // Deleting closes the gap: reza moves from 3 to 2, and the form stays on number 2 and
        // shows him.
        QCOMPARE(form.field_as<kit::pick_box>(QStringLiteral("mname"))->code(), reza);
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("mserial"))->text(), QStringLiteral("2"));
        // A name with cartable rows stays.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, company, girandeh) VALUES (1, 1, ?)"), {reza});
        form.remove();
        QCOMPARE(shown_.last(), post_texts::delete_refused);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_adari")), 2);
    }

    void picker_fills_and_hands_back()
    {
        add_post(ali, finance);
        add_post(sara, office);
        add_post(reza, finance, 1);
        add_post(QStringLiteral("مينا"), finance);
        conn_->exec(QStringLiteral("INSERT INTO Kavon_auto_chart (company, node, parent, radif) VALUES "
                                   "(1, 'هيات مديره', '', 1), (1, ?, 'هيات مديره', 2), (1, ?, 'هيات مديره', 3)"),
                    {finance, office});
        recipient_picker picker(*conn_, 1, QStringLiteral("مدير"));
        // The units are offered in another order than the chart's, where finance is numbered 2 and
        // office 3.
        QCOMPARE(picker.units_grid()->column_decl(0).choices, (QStringList{office, finance}));
        picker.fill_from_units();   // an empty units grid leaves the recipients alone
        picker.fill_all();
        // The recipients follow the unit order just checked: sara of office first, then the two of
        // finance. Reza is missing because his post is inactive.
        QCOMPARE(picker.recipients_grid()->texts(), (QStringList{sara, ali, QStringLiteral("مينا")}));
        QVERIFY(picker.units_grid()->enter_text(0, 0, finance));
        QVERIFY(picker.units_grid()->enter_text(1, 0, finance));
        // Replaces the recipients instead of adding to them, so sara disappears. Finance was
        // entered twice, yet its people come once.
        picker.fill_from_units();
        QCOMPARE(picker.recipients_grid()->texts(), (QStringList{ali, QStringLiteral("مينا")}));
        // A blank row, a name twice: every name once.
        QVERIFY(picker.recipients_grid()->enter_text(1, 0, QString()));
        // The grid now holds ali, a blank, a row never filled, ali again and sara. chosen() must
        // reduce that to ali and sara.
        QVERIFY(picker.recipients_grid()->enter_text(3, 0, ali));
        QVERIFY(picker.recipients_grid()->enter_text(4, 0, sara));
        QVERIFY(!picker.recipients_grid()->enter_text(5, 0, reza));   // inactive
        QTreeWidgetItem* leaf = find_chart_node(picker.tree(), finance);
        picker.open_node(leaf);
        // Opening the node a second time must not add the names again: two children, not four.
        // Reza is not among them.
        picker.open_node(leaf);
        QCOMPARE(leaf->childCount(), 2);
        QVERIFY(leaf->font(0).bold());
        picker.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        QCOMPARE(picker.chosen(), (QStringList{ali, sara}));

        recipient_picker cancelled(*conn_, 1, QStringLiteral("مدير"));
        cancelled.fill_all();
        // Cancel hands back an empty list even though fill_all had filled the recipients.
        cancelled.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
        QVERIFY(cancelled.chosen().isEmpty());
    }

    void referral_lines_grid_composes_and_sends()
    {
        add_post(ali, finance);
        add_post(sara, office);
        add_post(reza, finance, 1);
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, batel, mozoh) VALUES (7, 1, 1, 0, 'م')"));
        const document_kind& kind = document_kinds::registry().kind(QStringLiteral("letter_in"));
        const referral_actor actor{1, 5, QStringLiteral("مدير"), QStringLiteral("1403/05/10")};
        referral_lines_grid lines(*conn_, actor, kind);
        lines.load(7);
        // The function stands in for the picker dialogue. Of its three names only sara becomes a
        // line: reza's post is inactive and the third name has no post.
        lines.set_picker([] { return QStringList{sara, reza, QStringLiteral("ناشناس")}; });
        lines.picker_button()->click();
        QCOMPARE(lines.grid()->texts(referral_lines_grid::recipient), QStringList{sara});
        QCOMPARE(lines.grid()->texts(referral_lines_grid::action), QStringList{referral_texts::default_action});
        QVERIFY(lines.grid()->enter_text(1, referral_lines_grid::recipient, ali));
        QVERIFY(lines.grid()->enter_text(1, referral_lines_grid::priority, referral_texts::urgent));
        // The refused text leaves the earlier priority in place, as the stored olaviat shows after
        // sending.
        QVERIFY(!lines.grid()->enter_text(1, referral_lines_grid::priority, QStringLiteral("خيلي")));
        // send() returns the reason for a refusal, so an empty text means the lines were stored.
        QVERIFY(lines.send(QStringLiteral("موضوع")).isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja WHERE daftar_num = 7")), 2);
        // Referral lines are numbered from 0, unlike units and chart rows: sara is 0 and ali is 1.
        // The later line becomes 2, which is why the highest number is 2 with three lines stored.
        QCOMPARE(count(QStringLiteral("SELECT radif FROM kavon_arja WHERE mahal = ?"), {ali}), 1);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT olaviat FROM kavon_arja WHERE mahal = ?"), {ali}).toString(),
                 referral_texts::urgent);

        // Shown again: sent lines are locked and stay; a new line follows them.
        QCOMPARE(lines.grid()->row_total(), 2);
        QCOMPARE(lines.grid()->rows()[0].at(referral_lines_grid::status), QStringLiteral("ارجاع شده"));
        QVERIFY(!(lines.grid()->item(0, referral_lines_grid::recipient)->flags() & Qt::ItemIsEditable));
        lines.grid()->setCurrentCell(0, 0);
        // Removing a sent line does nothing, so the total stays at 2.
        lines.grid()->remove_current_row();
        QCOMPARE(lines.grid()->row_total(), 2);
        // The same person may receive the document again; sara is already on the first line.
        QVERIFY(lines.grid()->enter_text(2, referral_lines_grid::recipient, sara));
        QVERIFY(lines.send(QStringLiteral("موضوع")).isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT MAX(radif) FROM kavon_arja WHERE daftar_num = 7")), 2);

        // A line's note is shown from its bytes.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG");
        // The row is tied to the document by its number 7 and the kind's own code for this table,
        // and to ali's line by radif 1.
        conn_->exec(QStringLiteral("INSERT INTO Data_sign (company, no_sanad, sanad, no, radif, data, path, attach) "
                                   "VALUES (1, ?, 7, 2, 1, ?, '', '')"),
                    {kind.code_in(QStringLiteral("Data_sign")).toInt(), png});
        lines.load(7);
        QCOMPARE(lines.grid()->rows()[1].at(referral_lines_grid::note), referral_lines_grid::stored_mark());
        QVERIFY(lines.grid()->rows()[1].at(referral_lines_grid::voice).isEmpty());
        QVERIFY(lines.grid()->rows()[0].at(referral_lines_grid::note).isEmpty());
    }
};

// The .moc file is included after this because the class with Q_OBJECT is defined in a .cpp file;
// without it the test's meta-object code would be missing at link time.
KAVON_DB_TEST_MAIN(tst_automation_screens)
#include "tst_automation_screens.moc"
