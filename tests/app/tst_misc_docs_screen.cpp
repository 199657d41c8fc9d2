// The miscellaneous documents' screen on the engine under test, offscreen:
// it opens from its menu item at the last document; the empty register
// shows "0" with its pages and files closed and numbers its first
// document 1; a search fills the list, which prints to PDF with row
// numbers; a final or referred document is not deleted; a page is neither
// stored nor deleted on a document finalised or deleted meanwhile.
#include <QAction>
#include <QImage>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "access/right_keys.h"
#include "access/user_rights.h"
#include "app/mainwindow/main_kavon.h"
#include "database/connection.h"
#include "kit/attach/file_grid.h"
#include "kit/attach/page_set_panel.h"
#include "kit/opener.h"
#include "kit/search/search_panel.h"
#include "secretariat/misc_docs/misc_docs_form.h"
#include "secretariat/misc_docs/misc_docs_print.h"
#include "secretariat/secretariat_forms.h"
#include "secretariat/workflow/sender_store.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using record::record_button;

// The tests share one database connection, the signed-in session and the current rights, so each
// of them starts from what init() sets up: no documents, pages, files, referrals or log rows, and
// a user who may update. A test then puts documents straight into the table, builds the form over
// them and checks both what the form shows and what the database holds. Tables that init() does
// not empty must be cleaned by the test that fills them, as the list test does with list_group.
class tst_misc_docs_screen : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    // Collects the message texts in the order they appear, so shown.value(0) is the first message
    // since the last start or clear. The tests count on its letting questions go ahead: the save
    // and the delete that ask first are expected to be carried out.
    test::dialogue_recorder dialogues_;
    QTemporaryDir dir_;

    // Writes a document of kind 4 in company 1 without going through the form, so no log row or
    // check of the form's own is involved. The values are bound in column order, number, date,
    // subject, final, which differs from the order of the parameters. Every document gets the same
    // class text in tabag, which the search by class relies on.
    void put_document(qint64 number, const QString& subject, const QString& date, int final = 0)
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, daftar_date, mozoh, tabag, "
                                   "olaviat, baygan_date, baygan_place, attach, final) "
                                   "VALUES (1, 4, ?, ?, ?, 'طبقه', 'گروه', '1403/03/01', 'قفسه', 'ملاحظه', ?)"),
                    {number, date, subject, final});
    }

    // Makes the rights of a user holding the register's menu keys current for the whole program
    // and also returns them, because the main window takes its rights as an argument while a form
    // built alone is given none.
    rights_result grant(bool update)
    {
        login_state keys;
        fill_right_keys(keys);
        QStringList held{QStringLiteral("menu_kavon"), QStringLiteral("MENU_KAVON_SANAD")};
        if (update)
            held << QStringLiteral("MENU_KAVON_UPDATEABLE");
        rights_result r = compute_rights(keys.right_keys, held);
        // The flag is set outright from the argument, so it agrees with the test's wish whatever
        // compute_rights made of the keys held.
        r.flags.right_kavon_updateable = update;
        current_rights().set(r);
        return r;
    }

    static QString number_of(const misc_docs_form& f)
    {
        return f.field_as<QLineEdit>(QStringLiteral("mdaftar_num"))->text();
    }

    // Returns nothing because QVERIFY leaves its function with a bare return. A box that is not
    // found therefore ends this helper and marks the test failed, while the calling test runs on.
    static void set_search_date(misc_docs_form& f, const QString& box, const QString& value)
    {
        auto* date = f.search_panel()->box_as<persian_date_edit>(box);
        QVERIFY(date);
        date->set_date_text(value);
    }

private slots:
    // Runs once before the first test. The database and its tables last for the whole class; only
    // rows are cleared between tests.
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {"kavon_sanad", "kavon_auto_arja", "Kavon_inbox", "pictures", "data_public",
                                     "Data_wav", "Data_sign", "kavon_carbar_control", "list_desc", "list_group",
                                     "tables_status", "hasab_sanad_radif", "nagad_sanad", "stock_book_radif",
                                     "sale_book_radif", "file_sanad_save", "kavon_auto_arja_radif"});
        // Done before the test that reaches the screen through the main window's menu item; the
        // other tests construct misc_docs_form themselves.
        register_secretariat_forms();
    }

    // Runs before each test, and before each row of the data-driven ones, so rows left by one case
    // never reach the next.
    void init()
    {
        for (const char* t : {"kavon_sanad", "kavon_auto_arja", "pictures", "data_public", "kavon_carbar_control"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // The last argument is the company and must stay the one put_document writes, or the form
        // would find an empty register.
        current_login() = test::admin_session(conn_, 7, 1);
        // A fixed day keeps the tests independent of the clock; it lies after the dates of the
        // documents they put in.
        current_login().today_persian = QStringLiteral("1403/02/01");
        grant(true);
        dialogues_.start();
    }

    // Runs after a failed test too, so the message recorder, the rights and the remembered form
    // keys do not leak into the next one.
    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
        forget_form_keys();
    }

    // The menu item opens the screen at the register's last document, its
    // pages and files open; without the update right its writing buttons
    // are off.
    void opens_from_its_menu_item()
    {
        put_document(1, QStringLiteral("اول"), QStringLiteral("1403/01/01"));
        put_document(2, QStringLiteral("دوم"), QStringLiteral("1403/01/02"));
        // Document 2's file, and a page of each edition.
        conn_->exec(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, attach, path) "
                                   "VALUES (1, 4, 2, 0, 'فايل', '/tmp/a.pdf')"));
        // One page under each of two kinds for the same document. The panel must count only its
        // own kind, so the page count checked below is 1 and not 2.
        for (int code : {55, 23})
            conn_->exec(QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif) VALUES (1, ?, 2, 1)"),
                        {code});
        main_kavon w(current_login());
        w.apply_rights(grant(true));
        w.refresh_menus();
        w.show();
        QAction* item = w.action(QStringLiteral("menu_kavon_sanad"));
        QVERIFY(item && item->isEnabled());
        item->trigger();
        auto* area = w.findChild<QMdiArea*>();
        misc_docs_form* form = nullptr;
        // The window holds its screens as widgets inside sub-windows, so the form is found by its
        // type; the pointer stays null if the item opened something else.
        for (QMdiSubWindow* sub : area->subWindowList())
            if (auto* f = qobject_cast<misc_docs_form*>(sub->widget()))
                form = f;
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral(" اسناد متفرقه & کاونخانه"));
        QCOMPARE(number_of(*form), QStringLiteral("2"));
        // The parent is the tab page holding the panel. It is what gets closed or opened as a
        // whole, apart from the rights on single buttons.
        QVERIFY(form->pages()->parentWidget()->isEnabled());
        QVERIFY(form->files()->parentWidget()->isEnabled());
        QVERIFY(form->button(record_button::append)->isEnabled());
        QVERIFY(form->button(record_button::remove)->isEnabled());
        QVERIFY(form->pages()->findChild<QPushButton*>(QStringLiteral("picture_save"))->isEnabled());
        QCOMPARE(form->files()->row_desc(0), QStringLiteral("فايل"));
        // The grid has 20 rows however many files are stored; here one row is filled, by the file
        // whose radif is 0.
        QCOMPARE(form->files()->rowCount(), 20);
        form->tabs()->setCurrentIndex(form->pages_tab());
        QCOMPARE(form->pages()->owner().kind, 23);
        QCOMPARE(form->pages()->owner().number, qint64(2));
        QCOMPARE(form->pages()->page_count(), 1);
        form->tabs()->setCurrentIndex(form->entry_tab());

        // Only the program-wide rights change here; the main window is not told. The form has to
        // pick the change up by itself when it is activated.
        grant(false);
        QEvent activate(QEvent::WindowActivate);
        // sendEvent delivers at once, so the buttons can be checked on the next line without
        // running the event loop. Offscreen, no window system is relied on to send the activation.
        QApplication::sendEvent(form, &activate);
        QVERIFY(!form->button(record_button::append)->isEnabled());
        QVERIFY(!form->button(record_button::remove)->isEnabled());
        QVERIFY(!form->pages()->findChild<QPushButton*>(QStringLiteral("picture_save"))->isEnabled());
        // Moving through the register does not need the update right, and document 1 lies before
        // the one shown.
        QVERIFY(form->button(record_button::previous)->isEnabled());
        area->closeAllSubWindows();
    }

    // An empty register shows "0" with its pages and files closed; the
    // first document saved, every box left empty, is number 1.
    void empty_register_numbers_from_one()
    {
        misc_docs_form form(current_login());
        form.show();
        QCOMPARE(number_of(form), QStringLiteral("0"));
        QVERIFY(!form.pages()->parentWidget()->isEnabled());
        QVERIFY(!form.files()->parentWidget()->isEnabled());
        // Number 0 stands for no document, and the closed tabs keep pages and files from being
        // attached to it. Append followed by save creates the first one, after which the tabs must
        // open without the form being built again.
        form.append();
        QVERIFY(form.save());
        QCOMPARE(number_of(form), QStringLiteral("1"));
        QVERIFY(dialogues_.shown.contains(QStringLiteral(" ذخيره شد ")));
        // An empty date is stored as its mask, ten characters with blanks in place of the digits,
        // and not as null or an empty string. Queries on the column have to expect that.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT daftar_date FROM kavon_sanad WHERE no_sanad = 4 AND daftar_num = 1"))
                     .toString(),
                 QStringLiteral("    /  /  "));
        QVERIFY(form.pages()->parentWidget()->isEnabled());
        QCOMPARE(form.files()->rowCount(), 20);
    }

    // The list holds nothing before a search; the search by a registration
    // date range lists what it found, which prints with its row numbers and
    // the dates searched; clearing the search empties the list.
    void found_list_prints_with_row_numbers()
    {
        put_document(1, QStringLiteral("اول"), QStringLiteral("1403/01/01"));
        put_document(2, QStringLiteral("دوم"), QStringLiteral("1403/01/02"));
        put_document(3, QStringLiteral("سوم"), QStringLiteral("1403/01/03"));
        misc_docs_form form(current_login());
        form.show();
        report_context context;
        context.company = 1;
        context.header_1 = QStringLiteral("شركت نمونه");
        // Leaves the time of printing off the sheet, so its text does not vary from run to run.
        context.show_print_time = false;
        // With nothing listed there is no sheet at all: the function gives a null pointer, which a
        // caller must check before running it.
        QVERIFY(!misc_docs_print_form(form, context));
        set_search_date(form, QStringLiteral("mdaftar_date1"), QStringLiteral("1403/01/02"));
        set_search_date(form, QStringLiteral("mdaftar_date2"), QStringLiteral("1403/01/03"));
        QVERIFY(form.search());
        // Both ends of the range count: of the days 01, 02 and 03, the search from 02 to 03 finds
        // two documents.
        QCOMPARE(form.list_grid()->model()->rowCount(), 2);
        std::unique_ptr<print_form> sheet = misc_docs_print_form(form, context);
        QVERIFY(sheet);
        QCOMPARE(sheet->name(), QStringLiteral("kavon_sanad_rep"));
        // The sheet is run once and both exports are made from the same pages, so what the text
        // file shows also stands for the PDF, whose own content is checked by size only.
        const std::shared_ptr<report_document> pages = sheet->run();
        const QString pdf = dir_.filePath(QStringLiteral("misc.pdf"));
        QVERIFY(export_pdf(*pages, pdf));
        QVERIFY(QFileInfo(pdf).size() > 1000);
        const QString txt = dir_.filePath(QStringLiteral("misc.txt"));
        QVERIFY(export_text(*pages, txt));
        QFile file(txt);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (const QString& part : {QStringLiteral("شركت نمونه"), QStringLiteral("1403/01/02"), QStringLiteral("1403/01/03"),
                                    QStringLiteral("دوم"), QStringLiteral("سوم"), QStringLiteral("رديف")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" missing in:\n") + text));
        // Document 1 lies before the range. Its subject in the text would mean that the whole
        // register was printed and not the list found.
        QVERIFY(!text.contains(QStringLiteral("اول")));
        // The rows numbered 1 and 2 in printing order: document 3 prints
        // as row 2.
        QStringList second;
        // The text export puts a printed row on one line with semicolons between its cells.
        // Comparing whole trimmed cells keeps a digit inside a date such as 1403/01/03 from
        // passing for a row number.
        for (const QString& line : text.split(u'\n'))
            if (line.contains(QStringLiteral("سوم")))
                for (const QString& cell : line.split(u';'))
                    second << cell.trimmed();
        // The cell 3 is the document's register number and the cell 2 its place in the list, which
        // shows that the rows are counted anew for the print.
        QVERIFY2(second.contains(QStringLiteral("2")) && second.contains(QStringLiteral("3")), qPrintable(text));

        form.clear_search();
        QCOMPARE(form.list_grid()->model()->rowCount(), 0);
        QVERIFY(!misc_docs_print_form(form, context));

        // The class searched comes from its list, read as it drops down.
        conn_->exec(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number) "
                                   "VALUES ('0', 'طبقه', 35, 1, ''), ('1', 'گروه', 36, 1, '')"));
        auto* classes = form.search_panel()->box_as<QComboBox>(QStringLiteral("mtabag1"));
        QVERIFY(classes);
        classes->showPopup();
        // Two rows were added but the box offers one entry besides its first: the row under code
        // 36 must not appear among the classes.
        QCOMPARE(classes->count(), 2);
        QCOMPARE(classes->itemText(1), QStringLiteral("طبقه"));
        classes->hidePopup();
        classes->setCurrentIndex(1);
        QVERIFY(form.search());
        // The three documents carry this class, and finding all of them also shows that
        // clear_search dropped the date range, which would have kept the count at 2.
        QCOMPARE(form.list_grid()->model()->rowCount(), 3);
        // init() does not empty this table, so the rows are removed here.
        conn_->exec(QStringLiteral("DELETE FROM list_group"));
    }

    // The last document deleted at another station while shown: its save
    // asks, and stores it anew under the next number, logged as new.
    void saved_anew_after_another_station_deleted_it()
    {
        put_document(1, QStringLiteral("اول"), QStringLiteral("1403/01/01"));
        put_document(2, QStringLiteral("دوم"), QStringLiteral("1403/01/02"));
        misc_docs_form form(current_login());
        form.show();
        QCOMPARE(number_of(form), QStringLiteral("2"));
        // Goes past the form, which still shows document 2 and learns of the deletion only when it
        // saves.
        conn_->exec(QStringLiteral("DELETE FROM kavon_sanad WHERE no_sanad = 4 AND daftar_num = 2"));
        form.field_as<QLineEdit>(QStringLiteral("mbaygan_place"))->setText(QStringLiteral("قفسه تازه"));
        QVERIFY(form.save());
        QCOMPARE(dialogues_.shown.value(0), sender_texts::vanished_question);
        // The next number is one more than the highest left, 1 + 1 = 2, so the new record happens
        // to bear the number of the vanished one.
        QCOMPARE(number_of(form), QStringLiteral("2"));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT baygan_place FROM kavon_sanad WHERE no_sanad = 4 AND daftar_num = 2"))
                     .toString()
                     .trimmed(),
                 QStringLiteral("قفسه تازه"));
        // No condition is needed because init() emptied the log and this save is the only step of
        // the test that goes through the form's own writing.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT amal FROM kavon_carbar_control")).toString(), QStringLiteral("درج"));
    }

    // A file stored on the shown document goes under kind 4 at its row; a
    // folder is refused; a document finalised meanwhile takes none, and
    // its files are not deleted.
    void files_follow_the_shown_document()
    {
        put_document(1, QStringLiteral("اول"), QStringLiteral("1403/01/01"));
        QFile file(dir_.filePath(QStringLiteral("letter.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 body");
        // Closed first so that the bytes are on disk when the grid reads the file by its path.
        file.close();
        misc_docs_form form(current_login());
        form.show();
        kit::file_grid* files = form.files();
        files->set_row_path(0, file.fileName());
        files->set_row_desc(0, QStringLiteral("نامه"));
        // The grid row becomes the radif of the stored record, which is why the query looks for
        // radif 0.
        QVERIFY(files->store_row(0));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT data FROM data_public WHERE no_sanad = 4 AND sanad = 1 AND radif = 0"))
                     .toByteArray(),
                 QByteArray("%PDF-1.4 body"));
        files->set_row_path(1, dir_.path());
        dialogues_.clear();
        QVERIFY(!files->store_row(1));
        QCOMPARE(dialogues_.shown.value(0), kit::file_grid::not_a_file);

        // The form is not refreshed afterwards, so a refusal can only come from reading the
        // document's state again at the moment of writing.
        conn_->exec(QStringLiteral("UPDATE kavon_sanad SET final = 1 WHERE no_sanad = 4 AND daftar_num = 1"));
        files->set_row_path(1, file.fileName());
        dialogues_.clear();
        QVERIFY(!files->store_row(1));
        QVERIFY(!files->delete_row(0));
        // The messages were cleared before both attempts, so this first one belongs to the refused
        // store.
        QCOMPARE(dialogues_.shown.value(0), sender_texts::final_save);
        // One file is left: the refused store added none and the refused delete took none.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM data_public")).toInt(), 1);
    }

    // A document finalised, or deleted, at another station after the page
    // buttons' own check (while their question is open) takes no page and
    // loses none: the write reads it again inside its transaction.
    void pages_refused_when_changed_meanwhile_data()
    {
        // Two actions crossed with two changes give four cases. The expected message depends on
        // the change alone: a finalised document is refused as final, a deleted one as changed
        // meanwhile.
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("said");
        const QString finalised = QStringLiteral("UPDATE kavon_sanad SET final = 1 WHERE no_sanad = 4 AND daftar_num = 1");
        const QString deleted = QStringLiteral("DELETE FROM kavon_sanad WHERE no_sanad = 4 AND daftar_num = 1");
        QTest::newRow("store, finalised") << false << finalised << sender_texts::final_save;
        QTest::newRow("delete, finalised") << true << finalised << sender_texts::final_save;
        QTest::newRow("store, deleted") << false << deleted << sender_texts::changed_meanwhile;
        QTest::newRow("delete, deleted") << true << deleted << sender_texts::changed_meanwhile;
    }
    void pages_refused_when_changed_meanwhile()
    {
        QFETCH(bool, deleting);
        QFETCH(QString, meanwhile);
        QFETCH(QString, said);
        put_document(1, QStringLiteral("اول"), QStringLiteral("1403/01/01"));
        conn_->exec(QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif, picture) VALUES (1, 23, 1, 1, ?)"),
                    {QByteArray("page one")});
        misc_docs_form form(current_login());
        form.show();
        form.tabs()->setCurrentIndex(form.pages_tab());
        kit::page_set_panel* pages = form.pages();
        QCOMPARE(pages->owner().number, qint64(1));
        QCOMPARE(pages->page_count(), 1);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // Gives the save something to store, so that a refusal cannot be put down to an empty
        // viewer.
        pages->panel()->viewer()->set_image(image);

        // The other station acts while the first question is open.
        std::unique_ptr<connection> other = connection::open(conn_->params());
        QStringList shown;
        // Takes the place of the recorder's handling of messages, since here something has to
        // happen while the question is open. The texts go into a local list instead.
        set_dialogue_hook([&](message_kind kind, const QString& text) -> short {
            shown << text;
            if ((kind == message_kind::yesno || kind == message_kind::yesno_big) && other) {
                other->exec(meanwhile);
                // Dropping the connection makes the change happen once only; a further question
                // finds it null and merely gets its answer.
                other.reset();
            }
            return 1;
        });
        const bool done = deleting ? pages->delete_page() : pages->save_page();
        // Puts the recorder back before the test returns, because the function set above refers to
        // local variables that end with it.
        dialogues_.start();
        QVERIFY(!done);
        // A null connection proves that the question was asked and the other station's statement
        // ran. Without this check, a refusal made before the question would look the same.
        QVERIFY(!other);
        // Entry 0 is the question and entry 1 the refusal that follows it.
        QCOMPARE(shown.value(1), said);
        // A page wrongly stored as new would make this 2 and one wrongly deleted 0. The next check
        // covers the remaining case, a page overwritten in place, which would leave the count at
        // 1.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM pictures")).toInt(), 1);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT picture FROM pictures WHERE no_sanad = 23 AND sanad = 1 AND radif = 1"))
                     .toByteArray(),
                 QByteArray("page one"));
    }

    // A referred or final document is refused before the question; a
    // plain one goes after it and the next one takes its place.
    void delete_refusals_on_screen_data()
    {
        // Only one obstacle is set in each refusing case, so the message tells which check stopped
        // the delete.
        QTest::addColumn<int>("final");
        QTest::addColumn<bool>("referred");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("gone");   // the document is deleted
        QTest::newRow("referred") << 0 << true << sender_texts::referred_remove << false;
        QTest::newRow("final") << 1 << false << sender_texts::final_remove << false;
        QTest::newRow("plain") << 0 << false << sender_texts::delete_question << true;
    }
    void delete_refusals_on_screen()
    {
        QFETCH(int, final);
        QFETCH(bool, referred);
        QFETCH(QString, said);
        QFETCH(bool, gone);
        put_document(1, QStringLiteral("اول"), QStringLiteral("1403/01/01"), final);
        put_document(2, QStringLiteral("دوم"), QStringLiteral("1403/01/02"));
        // The referral is tied to the document by company, number and the kind 4 in the column no;
        // document 2 has none.
        if (referred)
            conn_->exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, company, radif, no, mahal) "
                                       "VALUES (1, 1, 0, 4, 'جا')"));
        misc_docs_form form(current_login());
        form.show();
        // The form opens at document 2, the last, while the final mark and the referral are on
        // document 1.
        form.go(record::step::first);
        QCOMPARE(number_of(form), QStringLiteral("1"));
        form.remove();
        // In the refused cases the first message is the refusal itself, which shows that no
        // question came before it; in the plain case it is the question.
        QCOMPARE(dialogues_.shown.value(0), said);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE no_sanad = 4")).toInt(), gone ? 1 : 2);
        // The number is 1 in each case for different reasons: after a refusal document 1 is still
        // shown, and after the delete the remaining document, entered as 2, is shown as number 1.
        QCOMPARE(number_of(form), QStringLiteral("1"));
    }
};

KAVON_DB_TEST_MAIN(tst_misc_docs_screen)
#include "tst_misc_docs_screen.moc"
