// The archive document screen as a user works it, on the engine under
// test: opened from its menu item with its caption, tabs and boxes, new
// keeping the date and subject, saved numbered within its kind beside
// letters, stepped and searched over its own documents only, and Esc
// leaving it open.
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/search/search_panel.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/secretariat_forms.h"
#include "secretariat/workflow/sender_form.h"
#include "services/ui/form_host.h"
#include "tests/secretariat/sender_screen_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"

using namespace kavon;
using namespace kavon::secretariat;

// Both tests share one set of tables, emptied before each, and work the real screen inside a main
// window. Each must close its windows and reset the form host itself before that window goes out
// of scope.
class tst_archive_form : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;
    QStringList& shown_ = dialogues_.shown;

    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    // The mark goes into both the title and the description, so a document can be recognised by
    // either. The fixed date matters as well: a new document is expected to keep it.
    void put_sanad(int kind, qint64 number, const QString& mark, const QString& subject = QStringLiteral("خريد"))
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, daftar_date, mozoh, name_gir, "
                                   "attach, final, batel) VALUES (1, ?, ?, '1403/01/01', ?, ?, ?, 0, 0)"),
                    {kind, number, subject, mark, mark});
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<sender_kind>();
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, test::sender_screen_tables());
    }

    void init()
    {
        // Wiped before rather than after a test, so each starts from empty tables even when the
        // one before stopped at a failed check.
        fixture_.wipe();
        state_ = test::admin_session(conn_, 7, 1);
        state_.current_user_name = QStringLiteral("مهدي");
        // Differs from the 1403/01/01 of the stored documents, so a date kept by "new" can be told
        // from today's date.
        state_.today_persian = QStringLiteral("1403/02/01");
        current_login() = state_;
        current_login().invalid_value_message = QStringLiteral("نامعتبر");
        rights_result r;
        // The update and delete rights are given twice, as flags and as names; the names are held
        // in capitals.
        r.flags.right_kavon_auto_updateable = true;
        r.flags.right_kavon_auto_deleteable = true;
        r.held.insert(letters::letter_rights::update.toUpper());
        r.held.insert(letters::letter_rights::remove.toUpper());
        current_rights().set(r);
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    void opened_from_its_menu_item_saves_steps_and_searches()
    {
        // The two subjects used by the documents below, entered in the list before the screen
        // opens.
        conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (2, 'خريد', 1, 0)"));
        conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (2, 'فروش', 1, 0)"));
        // The archive ends at 3 while the other two kinds go up to 9, so a number taken or a step
        // made across kinds would show at once.
        for (qint64 n = 1; n <= 3; ++n)
            put_sanad(4, n, QStringLiteral("سند %1").arg(n));
        // Letters and drafted letters of larger numbers, one with the subject.
        for (int kind : {1, 5})
            for (qint64 n = 1; n <= 9; ++n)
                put_sanad(kind, n, QStringLiteral("نامه"), QStringLiteral("فروش"));
        register_secretariat_forms();
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1400, 900));
        // The key asks for document 2, neither the first nor the last, so a screen that ignored it
        // would show another number.
        sender_form* form = test::open_sender_through_menu(area, QStringLiteral("kavon_auto_baygan"), {{QStringLiteral("key"), 2}});
        QVERIFY(form);
        QCOMPARE(form->kind(), sender_kind::archive);
        QCOMPARE(form->windowTitle(), QStringLiteral(" بايگاني و آرشيو & اتوماسيون اداري"));
        QCOMPARE(form->shown().number, qint64(2));
        QCOMPARE(form->shown().text(QStringLiteral("name_gir")), QStringLiteral("سند 2"));
        // The entry, search and list tabs, then the files and the pages.
        QCOMPARE(form->tabs()->count(), 5);
        QCOMPARE(form->tabs()->tabText(3), QStringLiteral("فايلهاي ضمائم"));
        QCOMPARE(form->tabs()->tabText(4), QStringLiteral("تصوير "));
        QCOMPARE(form->refer_button()->text(), QStringLiteral("ارجاع سند"));
        // The box's name is passed as the failure text, so a missing box is named in the test's
        // output.
        for (const char* box : {"mdaftar_num", "mdaftar_date", "mmozoh", "mname_gir", "mtabag", "molaviat",
                                "mbaygan_date", "mbaygan_place", "mattach", "mbatel"})
            QVERIFY2(form->field(QLatin1String(box)), box);
        QStringList boxes;
        // Read from the panel's declarations, not from its widgets.
        for (const kit::filter_decl& f : form->search_panel()->filters())
            boxes << f.box;
        for (const char* box : {"mdaftar_num1", "mdaftar_date1", "mmozoh1", "mtabag1", "molaviat1", "mbaygan_date1",
                                "mbaygan_place1", "mattach1", "mname_gir1", "mpasokh1", "mgir_arja", "mfaras_arja",
                                "mattach_public", "mfinal1", "mun_pasokh1", "mbatel1"})
            QVERIFY2(boxes.contains(QLatin1String(box)), box);

        // New keeps the date and the subject; the save numbers after the
        // kind's own largest.
        test::activate_window(*form);
        // The screen still shows document 2 here, so the date kept is that document's 1403/01/01
        // and not today's 1403/02/01, while the title is emptied.
        form->append();
        QCOMPARE(form->field_as<QLineEdit>(QStringLiteral("mname_gir"))->text(), QString());
        QCOMPARE(form->field_as<QLineEdit>(QStringLiteral("mdaftar_date"))->text(), QStringLiteral("1403/01/01"));
        test::set_box_text(*form, QStringLiteral("mmozoh"), QStringLiteral("فروش"));
        test::set_box_text(*form, QStringLiteral("mname_gir"), QStringLiteral("قرارداد"));
        // A refused save prints the messages the screen gave, joined by "|".
        QVERIFY2(form->save(), qPrintable(shown_.join(u'|')));
        // The archive's largest number is 3, so the new one is 4; counted over all kinds it would
        // have been 10.
        QCOMPARE(form->shown().number, qint64(4));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE no_sanad = 4 AND daftar_num = 4 "
                                      "AND name_gir = 'قرارداد'")),
                 1);
        // Two other kinds of nine documents each: the save added nothing to them.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE no_sanad <> 4")), 18);
        form->go(record::step::first);
        QCOMPARE(form->shown().number, qint64(1));
        form->go(record::step::last);
        QCOMPARE(form->shown().number, qint64(4));
        // Stepping on from the last document stays on it and does not wrap round to 1.
        form->go(record::step::next);
        QCOMPARE(form->shown().number, qint64(4));

        // The subject finds the new one alone, never a letter.
        form->search_panel()->box_as<QLineEdit>(QStringLiteral("mmozoh1"))->setText(QStringLiteral("فروش"));
        // The 18 letters carry this subject too and documents 1 to 3 carry the other, so a single
        // row proves both the subject and the kind were applied.
        QVERIFY(form->search());
        QCOMPARE(form->list_grid()->model()->rowCount(), 1);
        // The list's columns, right to left.
        QStringList headers;
        // Hidden columns are skipped, so only what the user sees is compared; the number, first
        // when read from the right, is last by index.
        for (int c = 0; c < form->list_grid()->model()->columnCount(); ++c)
            if (!form->list_grid()->isColumnHidden(c))
                headers << form->list_grid()->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, QStringList({QStringLiteral("ملاحظات"), QStringLiteral("گروه بندي"),
                                       QStringLiteral("طبقه بندي"), QStringLiteral("موضوع"), QStringLiteral("عنوان"),
                                       QStringLiteral("تاريخ"), QStringLiteral("سريال")}));
        // The search is reset and the old box emptied before another is filled, so that one
        // condition at a time is in force.
        form->reset_search();
        form->search_panel()->box_as<QLineEdit>(QStringLiteral("mmozoh1"))->clear();
        // Part of a title is enough: it finds "سند 1" to "سند 3" and passes over document 4,
        // titled "قرارداد".
        form->search_panel()->box_as<QLineEdit>(QStringLiteral("mname_gir1"))->setText(QStringLiteral("سند"));
        // Moved to the search tab first, so the check below can tell that searching did not switch
        // tabs.
        form->tabs()->setCurrentIndex(form->search_tab());
        QVERIFY(form->search());
        QCOMPARE(form->list_grid()->model()->rowCount(), 3);
        // The search lists what it found and leaves the shown document and
        // the search tab where they were.
        QCOMPARE(form->shown().number, qint64(4));
        QCOMPARE(form->tabs()->currentIndex(), form->search_tab());
        // After a search the steps run over the found documents: the last is 3, though document 4
        // exists.
        form->go(record::step::last);
        QCOMPARE(form->shown().number, qint64(3));
        // "From 2" with a blank "to"; a file's description; a value with an
        // apostrophe and a percent sign finds only what holds it.
        form->reset_search();
        form->search_panel()->box_as<QLineEdit>(QStringLiteral("mname_gir1"))->clear();
        form->search_panel()->box_as<QLineEdit>(QStringLiteral("mdaftar_num1"))->setText(QStringLiteral("2"));
        QVERIFY(form->search());
        // Documents 2, 3 and 4, the saved one included.
        QCOMPARE(form->list_grid()->model()->rowCount(), 3);
        form->reset_search();
        form->search_panel()->box_as<QLineEdit>(QStringLiteral("mdaftar_num1"))->clear();
        // The doubled apostrophe is SQL's way of writing one, so the stored text holds a single
        // one. The second row has the same text but belongs to kind 5, number 2.
        conn_->exec(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, attach, path) "
                                   "VALUES (1, 4, 1, 0, 'سهم 50% او''ل', ''), (1, 5, 2, 0, 'سهم 50% او''ل', '')"));
        form->search_panel()->box_as<QLineEdit>(QStringLiteral("mattach_public"))->setText(QStringLiteral("50% او'ل"));
        QVERIFY(form->search());
        // One row and not two: the file of kind 5 must not bring in archive document 2, which has
        // the same number.
        QCOMPARE(form->list_grid()->model()->rowCount(), 1);
        form->go(record::step::first);
        QCOMPARE(form->shown().number, qint64(1));
        form->reset_search();
        form->search_panel()->box_as<QLineEdit>(QStringLiteral("mattach_public"))->clear();
        // Number 9 exists, but only among the letters, so the archive must say there is no such
        // document.
        QVERIFY(!form->find_by_number(QStringLiteral("9")));
        QVERIFY(shown_.contains(sender_texts::no_such_number));

        // Esc leaves the screen open.
        QTest::keyClick(form, Qt::Key_Escape);
        // Pending events are handled before the count, so a close that was only queued would have
        // taken effect by then.
        QApplication::processEvents();
        QCOMPARE(area->subWindowList().size(), 1);
        // Closing may end the screen, so the old pointer is not used again; it is assigned anew
        // from the second opening.
        area->closeAllSubWindows();
        QApplication::processEvents();
        // A key naming no document: the last one.
        form = test::open_sender_through_menu(area, QStringLiteral("kavon_auto_baygan"), {{QStringLiteral("key"), 40}});
        QVERIFY(form);
        QCOMPARE(form->shown().number, qint64(4));
        area->closeAllSubWindows();
        QApplication::processEvents();
        // The host is shared beyond this test and its area lives inside the local main window, so
        // it is let go before that window is destroyed; the remembered keys are dropped with it.
        set_form_host(nullptr);
        forget_form_keys();
    }

    // A result row chosen on the list and deleted meanwhile by another
    // station: the entry tab says the number is not there and keeps the
    // document it showed, adding nothing.
    void a_listed_document_deleted_meanwhile_adds_nothing()
    {
        for (qint64 n = 1; n <= 3; ++n)
            put_sanad(4, n, QStringLiteral("پرونده %1").arg(n));
        // A letter with the same number and a matching title: it must neither join the three rows
        // found nor be shown in place of the deleted document.
        put_sanad(1, 3, QStringLiteral("پرونده نامه"));
        register_secretariat_forms();
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1400, 900));
        sender_form* form = test::open_sender_through_menu(area, QStringLiteral("kavon_auto_baygan"), {{QStringLiteral("key"), 1}});
        QVERIFY(form);
        test::activate_window(*form);
        form->search_panel()->box_as<QLineEdit>(QStringLiteral("mname_gir1"))->setText(QStringLiteral("پرونده"));
        QVERIFY(form->search());
        QCOMPARE(form->list_grid()->model()->rowCount(), 3);
        // Puts document 1 on the entry tab, the one that has to remain there after the failed
        // load.
        form->go(record::step::first);
        form->tabs()->setCurrentIndex(form->list_tab());
        // Row index 2 is the third result, number 3, the document deleted next.
        form->list_grid()->setCurrentIndex(form->list_grid()->model()->index(2, 1));
        // Deleted directly in the database, behind the screen's back, so the list still offers the
        // row.
        conn_->exec(QStringLiteral("DELETE FROM kavon_sanad WHERE company = 1 AND no_sanad = 4 AND daftar_num = 3"));
        shown_.clear();
        // Going back to the entry tab is what loads the row chosen on the list; the messages were
        // cleared just before, so the refusal comes from this step.
        form->tabs()->setCurrentIndex(form->entry_tab());
        QVERIFY(shown_.contains(sender_texts::no_such_number));
        QCOMPARE(form->shown().number, qint64(1));
        QCOMPARE(form->field_as<QLineEdit>(QStringLiteral("mname_gir"))->text(), QStringLiteral("پرونده 1"));
        // Still showing a document, not adding one: a save from here could not store the missing
        // number as new.
        QCOMPARE(form->machine().state(), record::record_state::showing);
        // Three stored less the one deleted; a third row would mean the screen had put the
        // document back.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad WHERE no_sanad = 4")), 2);
        // The action log, emptied before the test, has no row either: the failed load left no
        // trace as a user's action.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")), 0);
        area->closeAllSubWindows();
        QApplication::processEvents();
        set_form_host(nullptr);
        forget_form_keys();
    }
};

KAVON_DB_TEST_MAIN(tst_archive_form)
#include "tst_archive_form.moc"
