// The fax and e-mail register screens as a user works them, on the engine
// under test: opened from their menu items at the opener's key, their
// captions and tabs, new and save, the steps and the search over their own
// register only, a referred line refusing the save, the refer button's
// checks in their order and the answer about a file.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "kit/attach/file_grid.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/search/search_panel.h"
#include "kit/widgets/boxes.h"
#include "secretariat/letters/letter_store.h"
#include "documents/referral/referral_lines_grid.h"
#include "secretariat/secretariat_forms.h"
#include "documents/widgets/choice_grid.h"
#include "secretariat/workflow/fax_files_tab.h"
#include "secretariat/workflow/sender_form.h"
#include "secretariat/workflow/sender_variant.h"
#include "services/ui/form_host.h"
#include "tests/secretariat/faxmail_fixture.h"
#include "tests/secretariat/sender_screen_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;
using record::record_button;
using record::record_state;

namespace {

const QString me = QStringLiteral("مهدي");
const QString sara = QStringLiteral("سارا");

QStringList form_tables() { return test::sender_screen_tables(); }

} // namespace

// Each test plants rows straight through the connection, drives a sender_form by its boxes,
// buttons and tabs, and then reads the result from the form, the tables and the recorded messages.
// Most run once per register by way of their _data() function.
class tst_faxmail_form : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;
    // An alias of the recorder's own list, declared after the member it is bound to. A test clears
    // it just before a step, so that value(0) is the first message of that step and the joined
    // list explains a failed one.
    QStringList& shown_ = dialogues_.shown;

    // Reads the first value of a query as an int. It serves for COUNT(*) and also for a single
    // flag such as batel.
    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    // A right is given in two places, the flag and the upper-cased name in the held set, and both
    // have to agree. The set starts empty on each call, so a right passed as false is taken away
    // again.
    void grant(bool update, bool remove)
    {
        rights_result r;
        r.flags.right_kavon_auto_updateable = update;
        r.flags.right_kavon_auto_deleteable = remove;
        if (update)
            r.held.insert(letters::letter_rights::update.toUpper());
        if (remove)
            r.held.insert(letters::letter_rights::remove.toUpper());
        current_rights().set(r);
    }

    // Adds a post under the next free serial of company 1. The tests that type a recipient into
    // the line grid add that name here first.
    void add_post(const QString& name)
    {
        conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, vahead, active) VALUES "
                                   "(1, (SELECT COALESCE(MAX(serial), 0) + 1 FROM Kavon_adari WHERE company = 1), ?, '', 0)"),
                    {name});
    }

    void add_subject(const QString& text)
    {
        conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (2, ?, 1, 0)"), {text});
    }

    // The key has to be set before machine() is called. The result of that call is dropped, as it
    // is made for its effect on the form. The caller owns the form and sends the activation itself
    // where the test needs it.
    std::unique_ptr<sender_form> open(sender_kind kind, const QVariant& key = {})
    {
        auto form = std::make_unique<sender_form>(kind, state_);
        form->set_opening_key(key);
        form->machine();
        return form;
    }

    static void activate(QWidget& form) { test::activate_window(form); }
    static void set_text(sender_form& f, const QString& box, const QString& value) { test::set_box_text(f, box, value); }
    sender_form* open_through_menu(QMdiArea* area, const QString& name, const form_args& args)
    {
        return test::open_sender_through_menu(area, name, args);
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<sender_kind>();
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, form_tables());
    }

    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 7, 1);
        state_.current_user_name = me;
        state_.today_persian = QStringLiteral("1403/02/01");
        current_login() = state_;
        // Set on the current login only. The copy in state_, which open() hands to the form, does
        // not carry this text.
        current_login().invalid_value_message = QStringLiteral("نامعتبر");
        grant(true, true);
        dialogues_.start();
    }

    void cleanup()
    {
        // Runs after a failed test as well, so a recorder left running or rights left granted
        // cannot affect the next one.
        dialogues_.stop();
        current_rights().clear();
    }

    // The menu items open the registers at the opener's key (the fax and
    // e-mail books give it); from the menu again, at the key last given; a
    // key naming no document opens the last one.
    void menu_items_open_the_registers_data()
    {
        // The columns hold the texts that differ between the two registers. They are compared
        // exactly, down to the leading space of the caption.
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("files_tab");
        QTest::addColumn<QString>("answer_label");
        QTest::addColumn<QString>("description_label");
        QTest::newRow("fax") << sender_kind::fax << " مديريت فكس & اتوماسيون اداري" << "فکس ها" << "پاسخ فکس"
                             << "توصيحات فکس";
        QTest::newRow("email") << sender_kind::email << " مديريت ايميل & اتوماسيون اداري" << "ايميل ها" << "پاسخ ايميل"
                               << "توصيحات ايميل";
    }
    void menu_items_open_the_registers()
    {
        QFETCH(sender_kind, kind);
        QFETCH(QString, caption);
        QFETCH(QString, files_tab);
        QFETCH(QString, answer_label);
        QFETCH(QString, description_label);
        // Both registers hold 3, 5 and 7, so a number alone does not tell which one was opened.
        // The remarks do, being made of the register's label and the number, and they are checked
        // next to it.
        for (const sender_kind k : {sender_kind::fax, sender_kind::email})
            for (qint64 n : {3, 5, 7})
                test::put_register_document(*conn_, k, n, QStringLiteral("%1-%2").arg(test::register_label(k)).arg(n));
        // The forms have to be registered before one can be opened by its name.
        register_secretariat_forms();
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1400, 900));
        const QString name = sender_traits_of(kind).form_name;
        sender_form* form = open_through_menu(area, name, {{QStringLiteral("key"), 5}});
        QVERIFY(form);
        QCOMPARE(form->kind(), kind);
        QCOMPARE(form->shown().number, qint64(5));
        QCOMPARE(form->shown().text(QStringLiteral("attach")), QStringLiteral("%1-5").arg(test::register_label(kind)));
        QCOMPARE(form->windowTitle(), caption);
        // The entry, search, list and files tabs, in this order.
        QCOMPARE(form->tabs()->count(), 4);
        QCOMPARE(form->tabs()->tabText(3), files_tab);
        QVERIFY(form->register_files());
        QVERIFY(form->file_answer_box());
        // Not a data column: the refer button and the line files button carry the fax wording on
        // the e-mail screen too.
        QCOMPARE(form->refer_button()->text(), QStringLiteral("ارجاع فکس"));
        QCOMPARE(form->line_files_button()->text(), QStringLiteral("نمايش فکس هاي انتخاب شده"));
        QStringList captions;
        for (const kit::filter_decl& f : form->search_panel()->filters())
            captions << f.caption;
        QVERIFY(captions.contains(answer_label));
        QVERIFY(captions.contains(description_label));
        // Saved, stepped and searched as opened from the menu.
        activate(*form);
        form->append();
        set_text(*form, QStringLiteral("mmozoh"), QStringLiteral("موضوع"));
        set_text(*form, QStringLiteral("mattach"), QStringLiteral("از منو"));
        QVERIFY2(form->save(), qPrintable(shown_.join(u'|')));
        // The largest number was 7, so the new document gets 8.
        QCOMPARE(form->shown().number, qint64(8));
        form->go(record::step::first);
        QCOMPARE(form->shown().number, qint64(3));
        // Only the document just saved has this word in its remarks, as the planted ones hold a
        // label and a number. The search therefore finds 8 alone.
        form->search_panel()->box_as<QLineEdit>(QStringLiteral("mattach1"))->setText(QStringLiteral("منو"));
        form->tabs()->setCurrentIndex(form->search_tab());
        QVERIFY(form->search());
        // The search tab stays in front with the shown document; the steps
        // then walk what was found.
        QCOMPARE(form->shown().number, qint64(3));
        QCOMPARE(form->tabs()->currentIndex(), form->search_tab());
        form->go(record::step::first);
        // The same step gave 3 before the search. It gives 8 now because the steps walk the found
        // list, whose only entry is 8.
        QCOMPARE(form->shown().number, qint64(8));
        // Still the three planted documents: the save went to the table of the opened register and
        // left the other alone.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sender_traits_of(test::other_register(kind)).table)), 3);
        // Drops the found list, so that the first step and the find box work on the whole register
        // again. The form is left on 5, which the opening without a key expects below.
        form->reset_search();
        form->go(record::step::first);
        QVERIFY(form->find_by_number(QStringLiteral("5")));
        // Esc leaves the screen open.
        QTest::keyClick(form, Qt::Key_Escape);
        QApplication::processEvents();
        QCOMPARE(area->subWindowList().size(), 1);
        // The form pointer must not be used after its window is closed. It is assigned again by
        // the next opening, and the events are processed in between so that the close has taken
        // effect.
        area->closeAllSubWindows();
        QApplication::processEvents();
        form = open_through_menu(area, name, {});
        QVERIFY(form);
        QCOMPARE(form->shown().number, qint64(5));
        area->closeAllSubWindows();
        QApplication::processEvents();
        // A key naming no document: the last one (the one saved above).
        form = open_through_menu(area, name, {{QStringLiteral("key"), 40}});
        QVERIFY(form);
        QCOMPARE(form->shown().number, qint64(8));
        area->closeAllSubWindows();
        QApplication::processEvents();
        // The host and the remembered keys live outside the form and outlast this function, while
        // the main window is a local that goes at its end. Clearing both keeps the e-mail run from
        // starting with the host and key of the fax run.
        set_form_host(nullptr);
        forget_form_keys();
    }

    // New and save number after the register's own largest; the steps and
    // the search walk the register's own documents only.
    void save_step_search_data() { test::add_register_rows(); }
    void save_step_search()
    {
        QFETCH(sender_kind, kind);
        const sender_kind other = test::other_register(kind);
        add_subject(QStringLiteral("خريد"));
        add_subject(QStringLiteral("فروش"));
        // The other register holds 1 to 8 around the 3 and 5 of this one, so any mix-up changes a
        // result: the new number would be 9 instead of 6, the first document 1 instead of 3 and
        // the last 8 instead of 6.
        for (qint64 n : {3, 5})
            test::put_register_document(*conn_, kind, n, QStringLiteral("ملاحظه %1").arg(n));
        for (qint64 n : {1, 2, 3, 4, 5, 6, 7, 8})
            test::put_register_document(*conn_, other, n, QStringLiteral("ديگري"));
        auto form = open(kind, 5);
        activate(*form);
        QCOMPARE(form->shown().number, qint64(5));
        form->append();
        QVERIFY(form->machine().adding());
        // The date and the subject stay; the remarks are emptied.
        QCOMPARE(form->field_as<QLineEdit>(QStringLiteral("mserial"))->text(), QString());
        QCOMPARE(form->field_as<QPlainTextEdit>(QStringLiteral("mattach"))->toPlainText(), QString());
        set_text(*form, QStringLiteral("mmozoh"), QStringLiteral("فروش"));
        set_text(*form, QStringLiteral("mattach"), QStringLiteral("فکس تازه"));
        // On failure the messages the form showed are printed, which tells which check refused the
        // save.
        QVERIFY2(form->save(), qPrintable(shown_.join(u'|')));
        QCOMPARE(form->shown().number, qint64(6));
        QCOMPARE(form->machine().state(), record_state::showing);
        const QString table = sender_traits_of(kind).table;
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM %1 WHERE serial = 6").arg(table)).toString(),
                 QStringLiteral("فکس تازه"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sender_traits_of(other).table)), 8);
        // The register now holds 3, 5 and 6. The steps skip the missing 4, and next on the last
        // document stays where it is.
        form->go(record::step::first);
        QCOMPARE(form->shown().number, qint64(3));
        form->go(record::step::next);
        QCOMPARE(form->shown().number, qint64(5));
        form->go(record::step::last);
        QCOMPARE(form->shown().number, qint64(6));
        form->go(record::step::next);
        QCOMPARE(form->shown().number, qint64(6));
        // The search by subject: the list holds the new one alone.
        auto* subject = form->search_panel()->box_as<QLineEdit>(QStringLiteral("mmozoh1"));
        QVERIFY(subject);
        subject->setText(QStringLiteral("فروش"));
        QVERIFY(form->search());
        QCOMPARE(form->list_grid()->model()->rowCount(), 1);
        QCOMPARE(form->shown().number, qint64(6));
        // By the remarks: 3 and 5; the steps walk the list.
        form->reset_search();
        // The subject box is emptied as well, so that the two conditions cannot combine: 6 alone
        // has the subject and 3 and 5 alone have the remarks, so together they would match
        // nothing.
        subject->clear();
        form->search_panel()->box_as<QLineEdit>(QStringLiteral("mattach1"))->setText(QStringLiteral("ملاحظه"));
        QVERIFY(form->search());
        QCOMPARE(form->list_grid()->model()->rowCount(), 2);
        // The last document of the list is 5, while the last of the register is 6. Getting 5 shows
        // that the step keeps to the list.
        form->go(record::step::last);
        QCOMPARE(form->shown().number, qint64(5));
        // A listed document deleted meanwhile: the entry tab says so.
        form->go(record::step::first);
        QCOMPARE(form->shown().number, qint64(3));
        form->tabs()->setCurrentIndex(form->list_tab());
        // Row 1 is the second entry of the list, document 5. The form still shows 3 at this point,
        // as choosing a row does not load it yet.
        form->list_grid()->setCurrentIndex(form->list_grid()->model()->index(1, 1));
        conn_->exec(QStringLiteral("DELETE FROM %1 WHERE serial = 5").arg(table));
        shown_.clear();
        // Going to the entry tab is what loads the chosen row. Document 5 is gone from the table,
        // so the message comes and the form stays on 3.
        form->tabs()->setCurrentIndex(form->entry_tab());
        QVERIFY(shown_.contains(sender_texts::no_such_number));
        QCOMPARE(form->shown().number, qint64(3));
        // The find box: a number of the other register only is not there.
        form->reset_search();
        // Number 8 exists in the other register, which makes this a check that the find box reads
        // its own table. Number 6, the one saved above, is then found.
        QVERIFY(!form->find_by_number(QStringLiteral("8")));
        QVERIFY(shown_.contains(sender_texts::no_such_number));
        QVERIFY(form->find_by_number(QStringLiteral("6")));
        QCOMPARE(form->shown().number, qint64(6));
    }

    // A listed document deleted meanwhile: a step onto it falls back as
    // outside the list (the register's last, or first, document).
    void a_listed_document_deleted_meanwhile_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("gone");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<qint64>("shown");
        // The found list is 3, 5, 7. From 5 the next is 7, which is gone, so the form goes to 9,
        // the last of the register. In the second row the previous is 3, also gone, and the form
        // goes to 1, the first.
        QTest::newRow("fax, next onto it: the last") << sender_kind::fax << qint64(5) << qint64(7) << true << qint64(9);
        QTest::newRow("email, previous onto it: the first") << sender_kind::email << qint64(5) << qint64(3) << false
                                                             << qint64(1);
    }
    void a_listed_document_deleted_meanwhile()
    {
        QFETCH(sender_kind, kind);
        QFETCH(qint64, from);
        QFETCH(qint64, gone);
        QFETCH(bool, forward);
        QFETCH(qint64, shown);
        // 1 and 9 lie outside the list, since their remarks lack the searched word. Landing on
        // either cannot be mistaken for a step inside the list.
        for (qint64 n : {1, 9})
            test::put_register_document(*conn_, kind, n, QStringLiteral("ديگر"));
        for (qint64 n : {3, 5, 7})
            test::put_register_document(*conn_, kind, n, QStringLiteral("در ليست"));
        auto form = open(kind, 1);
        form->search_panel()->box_as<QLineEdit>(QStringLiteral("mattach1"))->setText(QStringLiteral("ليست"));
        QVERIFY(form->search());
        QCOMPARE(form->list_grid()->model()->rowCount(), 3);
        // Moves to the starting document without giving up the found list, which the step below
        // still walks.
        QVERIFY(form->find_by_number(QString::number(from)));
        // Deleted straight in the table and only after the search, so the list still names a
        // document that no longer exists.
        conn_->exec(QStringLiteral("DELETE FROM %1 WHERE serial = ?").arg(sender_traits_of(kind).table), {gone});
        form->go(forward ? record::step::next : record::step::previous);
        QCOMPARE(form->shown().number, shown);
    }

    // The void box is written with its log row each time the focus leaves
    // it, not at the click.
    void void_box_written_when_left_data() { test::add_register_rows(); }
    void void_box_written_when_left()
    {
        QFETCH(sender_kind, kind);
        test::put_register_document(*conn_, kind, 1, QString());
        auto form = open(kind, 1);
        activate(*form);
        auto* box = form->field_as<QCheckBox>(QStringLiteral("mbatel"));
        const QString batel = QStringLiteral("SELECT batel FROM %1 WHERE company = 1 AND serial = 1").arg(sender_traits_of(kind).table);
        const QString logged = QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = ? AND attach = ?");
        // The log text names the register, so the fax and the e-mail screen each have to write
        // their own words.
        const QString words = kind == sender_kind::fax ? QStringLiteral(" اتوماسيون اداري مديريت فکس به شماره سريال 1")
                                                       : QStringLiteral(" اتوماسيون اداري مديريت ايميل به شماره سريال 1");
        box->click();
        // Here count() returns the batel flag itself, 0 or 1, and not a number of rows. After the
        // click alone both the flag and the log are still untouched.
        QCOMPARE(count(batel), 0);
        QCOMPARE(count(logged, {QStringLiteral("باطل نمودن"), words}), 0);
        // The event goes straight to the box, so the test does not depend on the window system
        // moving the real focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
        QCOMPARE(count(batel), 1);
        QCOMPARE(count(logged, {QStringLiteral("باطل نمودن"), words}), 1);
    }

    // A stored document with a line typed in its grid, not referred yet,
    // takes every change: the header, a file stored from the files tab, and
    // then the referral itself. Once the line is referred the document and
    // its files are kept, with the register's text.
    void a_typed_line_keeps_nothing_back_data() { test::add_register_rows(); }
    void a_typed_line_keeps_nothing_back()
    {
        QFETCH(sender_kind, kind);
        add_post(sara);
        add_subject(QStringLiteral("موضوع"));
        test::put_register_document(*conn_, kind, 1, QStringLiteral("ملاحظه"));
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("fax.pdf")));
        // The file must really exist, because its path is handed to the files tab to be stored. It
        // is closed before that, so its three bytes are on disk, and the temporary folder removes
        // it at the end.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("pdf") == 3);
        file.close();
        auto form = open(kind, 1);
        activate(*form);
        const QString table = sender_traits_of(kind).table;
        QVERIFY(form->line_grid()->grid()->enter_text(0, referral_lines_grid::recipient, sara));
        set_text(*form, QStringLiteral("mattach"), QStringLiteral("تغيير"));
        shown_.clear();
        QVERIFY2(form->save(), qPrintable(shown_.join(u'|')));
        QVERIFY(!shown_.contains(sender_texts::referred_save));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM %1").arg(table)).toString(), QStringLiteral("تغيير"));
        // The typed line is still there, unsent.
        QCOMPARE(form->line_grid()->new_lines().size(), size_t(1));
        kit::file_grid* files = form->register_files()->grid();
        // A file row is filled with its path and its description first and stored afterwards. The
        // table was wiped, so exactly one row is expected for document 1.
        files->set_row_path(0, file.fileName());
        files->set_row_desc(0, QStringLiteral("فکس رسيده"));
        shown_.clear();
        QVERIFY2(files->store_row(0), qPrintable(shown_.join(u'|')));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM data_public WHERE sanad = 1")), 1);
        // The referral is refused while no file is ticked, so the file just stored is ticked
        // first.
        files->set_ticked(0, true);
        shown_.clear();
        QVERIFY2(form->refer(), qPrintable(shown_.join(u'|')));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja WHERE mahal = ?"), {sara}), 1);
        // One line times one ticked file gives one per-file row.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja_radif")), 1);
        // Referred now: the header and the files keep as they are.
        set_text(*form, QStringLiteral("mattach"), QStringLiteral("باز هم"));
        // From here on the same two actions that worked above, saving the header and storing a
        // file, have to be refused. The only thing that changed between them is the referral.
        shown_.clear();
        QVERIFY(!form->save());
        QVERIFY(shown_.contains(sender_texts::referred_save));
        // The box still holds the new text, so the table is read instead: it keeps the value of
        // the earlier save.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM %1").arg(table)).toString(), QStringLiteral("تغيير"));
        files->set_row_path(1, file.fileName());
        files->set_row_desc(1, QStringLiteral("دوم"));
        shown_.clear();
        QVERIFY(!files->store_row(1));
        // The files tab refuses with a text of its own, separate from the one the form uses for
        // the header, and it must be the first message shown.
        QCOMPARE(shown_.value(0), fax_files_texts::referred_save);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM data_public WHERE sanad = 1")), 1);
    }

    // A new document has no line referred yet: it saves with the line typed
    // in its grid, which stays there unsent, to be referred once stored.
    void a_new_document_saves_with_its_typed_line_data() { test::add_register_rows(); }
    void a_new_document_saves_with_its_typed_line()
    {
        QFETCH(sender_kind, kind);
        add_post(sara);
        add_subject(QStringLiteral("موضوع"));
        test::put_register_document(*conn_, kind, 1, QStringLiteral("ملاحظه"));
        auto form = open(kind, 1);
        activate(*form);
        form->append();
        set_text(*form, QStringLiteral("mmozoh"), QStringLiteral("موضوع"));
        set_text(*form, QStringLiteral("mattach"), QStringLiteral("تازه"));
        // Typed after append(), so the line belongs to the new document, which has no number until
        // it is saved.
        QVERIFY(form->line_grid()->grid()->enter_text(0, referral_lines_grid::recipient, sara));
        shown_.clear();
        QVERIFY2(form->save(), qPrintable(shown_.join(u'|')));
        QVERIFY(!shown_.contains(sender_texts::referred_save));
        QCOMPARE(form->shown().number, qint64(2));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM %1 WHERE serial = 2").arg(sender_traits_of(kind).table))
                     .toString(),
                 QStringLiteral("تازه"));
        // The line is kept in the grid after the save, yet stored_at(0) finds nothing behind it,
        // and kavon_auto_arja stays empty. Saving a document does not refer its lines.
        QCOMPARE(form->line_grid()->grid()->row_total(), 1);
        QVERIFY(!form->line_grid()->stored_at(0));
        QCOMPARE(form->line_grid()->new_lines().size(), size_t(1));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja")), 0);
    }

    // The refer button's checks in their order: a void document first, then
    // the files tab's (none ticked), then a line without recipient; nothing
    // is written by any of them.
    void refer_refused_data()
    {
        QTest::addColumn<sender_kind>("kind");
        QTest::addColumn<bool>("voided");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("recipient");
        QTest::addColumn<QString>("message");
        const QString none_ticked = fax_files_texts::none_ticked;
        // This row breaks all three rules at once, void, no file ticked and no recipient, so the
        // message shows which check comes first.
        QTest::newRow("fax, void before the files") << sender_kind::fax << true << false << false
                                                    << sender_screen_texts::void_refer;
        QTest::newRow("email, void") << sender_kind::email << true << true << true << sender_screen_texts::void_refer;
        // Not void, but both the tick and the recipient are missing: the files check has to speak
        // before the one on the line.
        QTest::newRow("fax, no file ticked before the recipient") << sender_kind::fax << false << false << false
                                                                  << none_ticked;
        QTest::newRow("email, no file ticked") << sender_kind::email << false << false << true << none_ticked;
        // Only the recipient is missing here, so the last check is reached.
        QTest::newRow("fax, blank recipient") << sender_kind::fax << false << true << false
                                              << sender_screen_texts::recipient_blank;
    }
    void refer_refused()
    {
        QFETCH(sender_kind, kind);
        QFETCH(bool, voided);
        QFETCH(bool, ticked);
        QFETCH(bool, recipient);
        QFETCH(QString, message);
        add_post(sara);
        test::put_register_document(*conn_, kind, 1, QString());
        test::put_register_file(*conn_, kind, 1, 0, QStringLiteral("فايل"));
        auto form = open(kind, 1);
        activate(*form);
        if (voided)
            form->field_as<QCheckBox>(QStringLiteral("mbatel"))->click();
        if (ticked)
            form->register_files()->grid()->set_ticked(0, true);
        choice_grid* grid = form->line_grid()->grid();
        if (recipient)
            QVERIFY(grid->enter_text(0, referral_lines_grid::recipient, sara));
        else
            QVERIFY(grid->enter_text(0, referral_lines_grid::action, QStringLiteral("اقدام")));
        shown_.clear();
        QVERIFY(!form->refer());
        QCOMPARE(shown_.value(0), message);
        // A refused referral must leave no trace in any of the three tables it writes: the lines,
        // the per-file rows and the cartable items.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja_radif")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")), 0);
    }

    // The answer box under the files shows the current line's answer about
    // the current file, of the register's own kind only.
    void answer_about_a_file_data() { test::add_register_rows(); }
    void answer_about_a_file()
    {
        QFETCH(sender_kind, kind);
        const sender_kind other = test::other_register(kind);
        // Both registers get the same document number, line, item 41 and file 0, so only the kind
        // separates the two answers. The 41 ties each answer to its line.
        for (const sender_kind k : {kind, other}) {
            test::put_register_document(*conn_, k, 1, QString());
            test::put_register_line(*conn_, k, 1, 0, sara, 41);
            test::put_file_answer(*conn_, k, 1, 41, 0, QStringLiteral("پاسخ ") + test::register_label(k));
        }
        auto form = open(kind, 1);
        form->line_grid()->grid()->setCurrentCell(0, referral_lines_grid::recipient);
        // The signal is emitted by the test in place of a user moving through the files. The
        // current line has to be set before it, because the answer depends on both.
        emit form->register_files()->current_file_changed(0);
        QCOMPARE(form->file_answer_box()->toPlainText(), QStringLiteral("پاسخ ") + test::register_label(kind));
        // File 1 has no answer. The box has to be emptied, not left with the text of file 0.
        emit form->register_files()->current_file_changed(1);
        QCOMPARE(form->file_answer_box()->toPlainText(), QString());
        form->append();
        QCOMPARE(form->file_answer_box()->toPlainText(), QString());
    }
};

// Supplies main() for this test program. The .moc include must follow the class, which declares
// Q_OBJECT in this .cpp file.
KAVON_DB_TEST_MAIN(tst_faxmail_form)
#include "tst_faxmail_form.moc"
