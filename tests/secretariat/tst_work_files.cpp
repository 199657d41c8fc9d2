// Work files on the engine under test: the code unique within the company
// (also for two stations saving one code at once), digits only, a code that
// a letter quotes neither deleted nor changed, a code change moving the
// file, the action log rows, and the screen opened from its form name with
// its editing buttons following the update right.
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QThread>
#include <QHeaderView>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "kit/opener.h"
#include "kit/search/search_panel.h"
#include "secretariat/admin/work_file_form.h"
#include "secretariat/admin/work_file_register.h"
#include "secretariat/secretariat_forms.h"
#include "services/login_state.h"
#include "services/ui/form_host.h"
#include "services/ui/look.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using store::declared_record;
using store::save_outcome;

namespace {

// A complete record that passes the store's checks unless the caller spoils it. The code is a
// QVariant so that a test can hand over a number or raw text such as "12,5", just as a box might
// deliver it.
declared_record work_file(const QVariant& code, const QString& name = QStringLiteral("قراردادها"))
{
    declared_record r;
    r.row.set(QStringLiteral("serial"), code);
    r.row.set(QStringLiteral("name"), name);
    r.row.set(QStringLiteral("mozoh"), QStringLiteral("خريد"));
    r.row.set(QStringLiteral("zonkan"), QStringLiteral("3"));
    r.row.set(QStringLiteral("date"), QStringLiteral("1403/01/05"));
    r.row.set(QStringLiteral("attach"), QString());
    return r;
}

// The whole message is compared, leading blank included. The number 14 at its end is the letter
// that a_quoted_code_is_neither_deleted_nor_changed() stores, so the two have to change together.
const QString used_by_letter_14 =
    QStringLiteral(" كد پرونده در اسناد کاونخانه .. نامه هاي وارده داراي گردش ميباشد ... رديف دفتر شماره 14");

} // namespace

// Tests of the store go through files(), tests of the screen through work_file_form. They share
// one connection and the global login and rights, which init() and cleanup() set and reset around
// each test and data row.
class tst_work_files : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;

    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    // Makes a new store on each call, by default on the test's own connection and for company 1.
    // Nothing is carried over from call to call, which is why a change has to pass the earlier
    // loaded record to save() itself.
    store::register_store files(connection* conn = nullptr, short company = 1)
    {
        return store::register_store(*work_file_register(), test::store_login(conn ? *conn : *conn_, company));
    }

    // Saves through the store and not by SQL, so each call also leaves an insert row in the action
    // log. A failed check here returns from add() only; the calling test goes on.
    void add(qint64 code, short company = 1)
    {
        const save_outcome out = files(nullptr, company).save(work_file(code), nullptr);
        QVERIFY2(out.ok(), qPrintable(out.message));
    }

    // Loads a file of company 1 that has to exist. QVERIFY contains a plain return and cannot be
    // used in a function that returns a value, so a missing file ends the whole program instead.
    declared_record loaded(qint64 code)
    {
        const std::optional<declared_record> r = files().load(code);
        if (!r)
            qFatal("work file %lld not stored", code);
        return *r;
    }

    // Inserts a letter by SQL, with parvandeh exactly as given, blanks and leading zeros included.
    // The kind goes into no_sanad and the number into daftar_num, the number that the refusal
    // message quotes.
    void put_letter(int kind, qint64 number, const QString& parvandeh, short company = 1)
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, parvandeh, name_gir, "
                                   "name_faras) VALUES (?, ?, ?, ?, '', '')"),
                    {company, kind, number, parvandeh});
    }

    // Returns each log row as "amal|attach|name|company", oldest first. Rows with the same time
    // are ordered by their attach text.
    QStringList log_rows()
    {
        QStringList out;
        QSqlQuery q = conn_->exec(QStringLiteral("SELECT amal, attach, name, company FROM kavon_carbar_control "
                                                 "ORDER BY datetime, attach"));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|')
                       + q.value(2).toString() + QLatin1Char('|') + q.value(3).toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        // fresh_database() hands over sole ownership; release() passes it on to the shared pointer
        // that admin_session() takes in init().
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        // Besides the files themselves, saving and deleting need the letters that may quote a code
        // and the log that records each write.
        fixture_.create(*conn_, {QStringLiteral("kavon_file"), QStringLiteral("kavon_sanad"),
                                 QStringLiteral("kavon_carbar_control")});
    }

    // Starts each test with empty tables, a new login and a running recorder. The login is also
    // stored globally, because open_form() is given nothing but a form name.
    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 7, 1);
        current_login() = state_;
        dialogues_.start();
    }

    // QtTest calls this after a failed test too, so rights set by one data row cannot reach the
    // next one.
    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    void a_code_held_by_another_file_is_refused_data()
    {
        QTest::addColumn<bool>("changing");
        QTest::newRow("a new file") << false;
        QTest::newRow("a loaded file given the code") << true;
    }
    // Tries to give code 5 to a new file and to the loaded file 6. Both attempts must be refused
    // with the focus on the code box, and must leave the two files of company 1 as they were. The
    // setup itself shows that company 2 may hold a 5 of its own.
    void a_code_held_by_another_file_is_refused()
    {
        QFETCH(bool, changing);
        add(5);
        add(6);
        add(5, 2);   // another company's file of the same code
        const declared_record before = loaded(6);
        const save_outcome out = changing ? files().save(work_file(5, QStringLiteral("ديگر")), &before)
                                          : files().save(work_file(5, QStringLiteral("ديگر")), nullptr);
        QCOMPARE(out.message, work_file_texts::code_taken);
        QCOMPARE(out.focus, QStringLiteral("Mserial"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_file WHERE company = 1")), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_file WHERE name = 'ديگر'")), 0);
        // Saved again under its own code: no duplicate.
        QVERIFY(files().save(work_file(6, QStringLiteral("تازه")), &before).ok());
    }

    void codes_are_whole_numbers_above_zero_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("separator") << "12,5" << "الف" << work_file_texts::code_missing;
        QTest::newRow("point") << "12.5" << "الف" << work_file_texts::code_missing;
        QTest::newRow("zero") << "0" << "الف" << work_file_texts::code_missing;
        QTest::newRow("empty") << "" << "الف" << work_file_texts::code_missing;
        QTest::newRow("letters") << "ab" << "الف" << work_file_texts::code_missing;
        // The code is good here, so the blank name is what gets refused; three blanks count as no
        // name.
        QTest::newRow("no name") << "12" << "   " << work_file_texts::name_missing;
    }
    // Hands over the code as text, as typed. A refused save must leave neither a file nor a log
    // row.
    void codes_are_whole_numbers_above_zero()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QCOMPARE(files().save(work_file(code, name), nullptr).message, message);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_file")), 0);
        QVERIFY(log_rows().isEmpty());
    }

    // Two stations save one new code at the same moment: the second waits
    // for the first and is refused with the message.
    void two_stations_saving_one_code()
    {
        const connection_params params = conn_->params();
        // Without this transaction the first save would be finished before the second began, and
        // the two would never meet.
        transaction tx(*conn_);
        QVERIFY(files().save(work_file(9), nullptr).ok());
        save_outcome second;
        QString failure;
        QThread* other = test::start_second_station(params, failure, [&](connection& conn2) {
            second = files(&conn2).save(work_file(9, QStringLiteral("دوم")), nullptr);
        });
        // The commit settles the first save, and the waiting second one can then find code 9
        // taken.
        tx.commit();
        // `second` and `failure` are written by the other thread. They may be read, and the thread
        // deleted, only once wait() has reported its end.
        QVERIFY(other->wait(60000));
        delete other;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(second.message, work_file_texts::code_taken);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_file WHERE serial = 9")), 1);
    }

    // Goes past the store with a bare INSERT, to show that the table itself refuses a second code
    // 3 in company 1 even when the check in save() is not involved.
    void the_database_keeps_one_file_per_code()
    {
        add(3);
        bool refused = false;
        try {
            conn_->exec(QStringLiteral("INSERT INTO kavon_file (serial, company) VALUES (3, 1)"));
        } catch (const db_error&) {
            refused = true;
        }
        QVERIFY(refused);
    }

    void a_quoted_code_is_neither_deleted_nor_changed_data()
    {
        QTest::addColumn<QString>("parvandeh");
        QTest::addColumn<int>("company");
        QTest::addColumn<bool>("quoted");
        QTest::newRow("the code") << "12" << 1 << true;
        // The quoted text is compared as a number after trimming: " 012 " counts as 12.
        QTest::newRow("leading zeros and blanks") << " 012 " << 1 << true;
        QTest::newRow("another company") << "12" << 2 << false;
        // Looking for the code as a piece of text would find 12 inside 112; the whole number has
        // to be equal.
        QTest::newRow("a longer code") << "112" << 1 << false;
        QTest::newRow("no whole number") << "12,5" << 1 << false;
    }
    // Takes file 12 through a code change, a change of name and a delete, with letters that do or
    // do not quote it. A quoted file refuses the first and the last and stays as 12; otherwise it
    // becomes 13 and is then deleted.
    void a_quoted_code_is_neither_deleted_nor_changed()
    {
        QFETCH(QString, parvandeh);
        QFETCH(int, company);
        QFETCH(bool, quoted);
        add(12);
        // A letter of another kind quoting file 7, which must not hold up file 12 in any row.
        put_letter(2, 30, QStringLiteral("7"));
        put_letter(1, 14, parvandeh, short(company));
        // With two letters quoting the code, the message is expected to name the lower number, 14.
        put_letter(1, 15, parvandeh, short(company));
        const declared_record file = loaded(12);
        const save_outcome changed = files().save(work_file(13), &file);
        // A save that succeeds has an empty message, so one comparison serves both cases.
        QCOMPARE(changed.message, quoted ? used_by_letter_14 : QString());
        if (quoted)
            QCOMPARE(changed.focus, QStringLiteral("Mserial"));
        // A change that keeps the code is allowed while quoted.
        const declared_record now = loaded(quoted ? 12 : 13);
        QVERIFY(files().save(work_file(quoted ? 12 : 13, QStringLiteral("نو")), &now).ok());
        const save_outcome removed = files().remove(loaded(quoted ? 12 : 13));
        QCOMPARE(removed.message, quoted ? used_by_letter_14 : QString());
        // Without a quote, 12 is gone since the move to 13 and 13 since the delete, so both counts
        // are 0. With a quote, the one remaining file is 12.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_file WHERE serial = 12")), quoted ? 1 : 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_file")), quoted ? 1 : 0);
    }

    // Saving under a new code with the old record alongside moves the row from 12 to 20 and trims
    // the name.
    void a_code_change_moves_the_file_and_every_write_is_logged()
    {
        add(12);
        const declared_record file = loaded(12);
        declared_record moved = work_file(20, QStringLiteral("  پيمانها "));
        QVERIFY(files().save(moved, &file).ok());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_file WHERE serial = 12")), 0);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT name FROM kavon_file WHERE serial = 20 AND company = 1")).toString(),
                 QStringLiteral("پيمانها"));
        QVERIFY(files().remove(loaded(20)).ok());
        // The move is logged as one update under the new code 20; there is no separate delete of
        // 12 and no insert of 20.
        QCOMPARE(log_rows(), (QStringList{QStringLiteral("درج| فرم پرونده كاري به شماره 12|tester|1"),
                                          QStringLiteral("بروزآوري| فرم پرونده كاري به شماره 20|tester|1"),
                                          QStringLiteral("حذف| فرم پرونده كاري به شماره 20|tester|1")}));
    }

    void the_screen_opens_from_its_form_name_and_follows_the_update_right_data()
    {
        QTest::addColumn<bool>("right");
        QTest::newRow("with the right") << true;
        QTest::newRow("without it") << false;
    }
    // Opens the screen by name, as a menu would, and tries append, save and delete with and
    // without the right. The rights have to be in place before open_form(), and the forms
    // registered, or the name leads nowhere.
    void the_screen_opens_from_its_form_name_and_follows_the_update_right()
    {
        QFETCH(bool, right);
        add(4);
        add(9);
        rights_result r;
        if (right) {
            // The right is given twice, as a flag and as a name in the held set, so that both ways
            // of asking for it agree.
            r.flags.right_kavon_updateable = true;
            r.held.insert(QStringLiteral("MENU_KAVON_UPDATEABLE"));
        }
        current_rights().set(r);
        register_secretariat_forms();
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1200, 800));
        QVERIFY(open_form(QStringLiteral("kavon_auto_file")));
        work_file_form* form = nullptr;
        // open_form() only reports success here, so the form itself is picked out of the
        // sub-windows by its type.
        for (QMdiSubWindow* sub : area->subWindowList())
            if (auto* f = qobject_cast<work_file_form*>(sub->widget()))
                form = f;
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("تعريف پرونده هاي كاري & اتوماسيون اداري"));
        auto* code = form->field_as<QLineEdit>(QStringLiteral("Mserial"));
        QVERIFY(code);
        // With files 4 and 9 stored, the screen opens on the last one.
        QCOMPARE(code->text(), QStringLiteral("9"));
        for (record::record_button b : {record::record_button::append, record::record_button::update,
                                        record::record_button::remove})
            QCOMPARE(form->button(b)->isEnabled(), right);
        // Called directly and not through its button, which is disabled without the right. This
        // way the methods themselves have to refuse.
        form->append();
        if (right) {
            // The code offered is the highest one plus one: 9 gives 10.
            QCOMPARE(code->text(), QStringLiteral("10"));
            form->field_as<QLineEdit>(QStringLiteral("Mname"))->setText(QStringLiteral("بايگاني"));
            QVERIFY(form->save());
        } else {
            QVERIFY(!form->save());
            form->remove();
        }
        // With the right, the saved file 10 makes three. Without it, neither save() nor remove()
        // may change the two.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_file")), right ? 3 : 2);
        area->closeAllSubWindows();
        QApplication::processEvents();
        // The host was made on the local window `main`, which is destroyed when this function
        // ends, so the global setting must not keep pointing to it.
        set_form_host(nullptr);
        forget_form_keys();
    }

    // A company without files opens empty, its code box reading "0";
    // "جديد" then offers code 1; a file saved without a date keeps the
    // blank date mask.
    void a_company_without_files_opens_empty()
    {
        // The only file belongs to company 2. It must neither be shown nor push the offered code
        // up to 6.
        add(5, 2);
        // Built directly with its right as an argument, so neither a form host nor
        // current_rights() is needed.
        work_file_form form(current_login(), {true});
        form.show();
        auto* code = form.field_as<QLineEdit>(QStringLiteral("Mserial"));
        QVERIFY(code);
        QCOMPARE(form.machine().state(), record::record_state::empty);
        QCOMPARE(code->text(), QStringLiteral("0"));
        // With no file loaded there is nothing to type a code for; the box opens up only after
        // append().
        QVERIFY(!code->isEnabled());
        form.append();
        QCOMPARE(code->text(), QStringLiteral("1"));
        QVERIFY(code->isEnabled());
        QVERIFY(dialogues_.shown.isEmpty());
        // Saved without a date, the file keeps the blank date mask.
        form.field_as<QLineEdit>(QStringLiteral("Mname"))->setText(QStringLiteral("بايگاني"));
        QVERIFY(form.save());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT date FROM kavon_file WHERE company = 1 AND serial = 1")).toString(),
                 QStringLiteral("    /  /  "));
    }

    // The search tab's code range (a blank or 0 bound open) and words
    // select the company's files the steps then walk; "پاك كن" empties the
    // boxes.
    void the_search_tab_selects_the_files_the_steps_walk()
    {
        add(3);
        for (const auto& [code, name] : {std::pair{7, "قرارداد فروش"}, {12, "پرسنلي"}, {15, "قرارداد اجاره"}})
            QVERIFY(files().save(work_file(code, QString::fromUtf8(name)), nullptr).ok());
        // Another company's file matches the words too and is never walked.
        QVERIFY(files(nullptr, 2).save(work_file(5, QStringLiteral("قرارداد خريد")), nullptr).ok());
        // Company 1 now holds 3, 7, 12 and 15. The word قرارداد is in the names of 3, 7 and 15,
        // and the lower bound 5 drops 3, which leaves 7 and 15 to walk.
        work_file_form form(current_login(), {true});
        form.show();
        const auto box = [&form](const char* name) {
            return form.search_panel()->findChild<QLineEdit*>(QLatin1String(name));
        };
        QVERIFY(box("m_name") && box("m_serial1") && box("m_serial2"));
        box("m_name")->setText(QStringLiteral("قرارداد"));
        box("m_serial1")->setText(QStringLiteral("5"));
        // An upper bound of 0 means no upper bound; taken as a number it would leave nothing to
        // find.
        box("m_serial2")->setText(QStringLiteral("0"));
        QVERIFY(form.search());
        form.go(record::step::first);
        QCOMPARE(form.machine().loaded_key().toLongLong(), 7LL);
        form.go(record::step::next);
        QCOMPARE(form.machine().loaded_key().toLongLong(), 15LL);
        // There is no file after 15 in the selection, so another step stays where it is and does
        // not wrap round to 7.
        form.go(record::step::next);
        QCOMPARE(form.machine().loaded_key().toLongLong(), 15LL);
        auto* clear = form.findChild<QPushButton*>(QStringLiteral("m_undo"));
        QVERIFY(clear);
        clear->click();
        QVERIFY(box("m_name")->text().isEmpty());
        QVERIFY(box("m_serial1")->text().isEmpty());

        // "محاسبه" with every box blank selects every file; the blank code
        // bounds then read "0".
        auto* calc = form.findChild<QPushButton*>(QStringLiteral("m_search"));
        QVERIFY(calc);
        QCOMPARE(calc->text(), QStringLiteral("محاسبه"));
        calc->click();
        QCOMPARE(box("m_serial1")->text(), QStringLiteral("0"));
        QCOMPARE(box("m_serial2")->text(), QStringLiteral("0"));
        // The new search replaces the old selection: the steps now reach from 3 to 15, and the
        // file 5 of company 2 is still left out.
        form.go(record::step::first);
        QCOMPARE(form.machine().loaded_key().toLongLong(), 3LL);
        form.go(record::step::last);
        QCOMPARE(form.machine().loaded_key().toLongLong(), 15LL);

        // The list's columns stand at their widths, in their reading order:
        // binder, name, subject, date.
        const QList<int> widths{1746, 4815, 3149, 1773};
        QHeaderView* header = form.list_grid()->horizontalHeader();
        // Widths are checked by position on screen. logicalIndex() translates that position into
        // the model's column, since the header may show the columns in another order.
        for (int c = 0; c < widths.size(); ++c)
            QCOMPARE(form.list_grid()->columnWidth(header->logicalIndex(c)), twips(widths[c]));
    }

    // The list tab shows what the search found, nothing before a search:
    // binder, name, subject, date and the code last, at its width.
    void the_list_tab_shows_the_search_result()
    {
        add(3);
        for (const auto& [code, name] : {std::pair{7, "قرارداد فروش"}, {12, "پرسنلي"}, {15, "قرارداد اجاره"}})
            QVERIFY(files().save(work_file(code, QString::fromUtf8(name)), nullptr).ok());
        QVERIFY(files(nullptr, 2).save(work_file(5, QStringLiteral("قرارداد خريد")), nullptr).ok());
        work_file_form form(current_login(), {true});
        form.show();
        // The model is fetched once and read again after each search, so the form has to refill
        // this same model and not put a new one in its place.
        QAbstractItemModel* list = form.list_grid()->model();
        QVERIFY(list);
        QCOMPARE(list->rowCount(), 0);
        form.search_panel()->findChild<QLineEdit*>(QStringLiteral("m_name"))->setText(QStringLiteral("قرارداد"));
        QVERIFY(form.search());
        QHeaderView* header = form.list_grid()->horizontalHeader();
        QStringList captions;
        // Collects the captions from left to right as the user sees them and skips the hidden
        // columns.
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(header->logicalIndex(c)))
                captions << list->headerData(header->logicalIndex(c), Qt::Horizontal).toString();
        QCOMPARE(captions, (QStringList{QStringLiteral("زونكن"), QStringLiteral("نام پرونده"), QStringLiteral("موضوع"),
                                        QStringLiteral("تاريخ"), QStringLiteral("كد")}));
        QCOMPARE(form.list_grid()->columnWidth(header->logicalIndex(4)), twips(1270));
        // File 3 is named "قراردادها": three of the company's four match.
        QCOMPARE(list->rowCount(), 3);
        // The columns for code and name are also looked up by their place on screen, 4 and 1, so
        // the row checks below do not depend on the model's own column order.
        const int code = header->logicalIndex(4);
        const int name = header->logicalIndex(1);
        // The rows are expected in ascending order of code: 3, 7, 15.
        QCOMPARE(list->index(0, code).data().toLongLong(), 3LL);
        QCOMPARE(list->index(1, code).data().toLongLong(), 7LL);
        QCOMPARE(list->index(1, name).data().toString().trimmed(), QStringLiteral("قرارداد فروش"));
        QCOMPARE(list->index(2, code).data().toLongLong(), 15LL);
        // Every box blank: every file of the company.
        form.search_panel()->findChild<QLineEdit*>(QStringLiteral("m_name"))->clear();
        // An empty search box sets no limit, so file 12 joins the list and the count rises from 3
        // to 4. The file of company 2 would make it 5.
        QVERIFY(form.search());
        QCOMPARE(list->rowCount(), 4);
    }
};

KAVON_DB_TEST_MAIN(tst_work_files)
#include "tst_work_files.moc"
