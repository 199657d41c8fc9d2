// Work dossiers of both editions on the engine under test: the screen of
// each edition opens from its own form name and offers the largest code
// plus one; one code saved by two stations at once is stored once; a code a
// letter quotes is neither deleted nor changed; a code that is no whole
// number and a name of blanks are refused; each edition logs its own text,
// and only the automation's delete ends with a notice.
#include <QApplication>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QThread>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "kit/opener.h"
#include "secretariat/admin/work_file_form.h"
#include "secretariat/admin/work_file_print.h"
#include "secretariat/admin/work_file_register.h"
#include "kit/search/search_panel.h"
#include "secretariat/secretariat_forms.h"
#include "services/login_state.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "services/ui/form_host.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using letters::letter_edition;
using store::declared_record;
using store::save_outcome;

// Needed for the edition column that the data functions of this class share.
Q_DECLARE_METATYPE(kavon::secretariat::letters::letter_edition)

namespace {

// Builds a dossier with every field filled, so that a refusal can only come from the code or the
// name a test passes in. The code is a QVariant because some tests pass a number and others a text
// such as "12,5".
declared_record dossier(const QVariant& code, const QString& name = QStringLiteral("قراردادها"))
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

// Adds only the first column. Callers declare their further columns after it, so each of their
// rows has to start with the edition.
void add_editions()
{
    QTest::addColumn<letter_edition>("edition");
}

} // namespace

// Most tests work directly on the register's store, the others through the screen, and all of them
// check the outcome in the tables. Every run starts from empty tables.
class tst_secretariat_dossiers : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;

    // Reads one number; a query that returns no value counts as 0.
    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    // Makes a new store on each call, so nothing is carried from one operation to the next except
    // what is in the database. Without a connection it uses the test's own; the second station
    // passes its own instead.
    store::register_store dossiers(letter_edition edition, connection* conn = nullptr, short company = 1)
    {
        return store::register_store(*work_file_register(edition), test::store_login(conn ? *conn : *conn_, company));
    }

    // A null second argument to save means there is no earlier record, so this stores a new
    // dossier. It goes through the register and therefore writes a log row too, which tests that
    // compare the log have to count.
    void add(letter_edition edition, qint64 code, short company = 1)
    {
        const save_outcome out = dossiers(edition, nullptr, company).save(dossier(code), nullptr);
        QVERIFY2(out.ok(), qPrintable(out.message));
    }

    // Inserts a letter of company 1 that quotes a dossier code in parvandeh. The number matters as
    // well, since the refusal message names the letter by it.
    void put_letter(int kind, qint64 number, const QString& parvandeh)
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (company, no_sanad, daftar_num, parvandeh, name_gir, "
                                   "name_faras) VALUES (1, ?, ?, ?, '', '')"),
                    {kind, number, parvandeh});
    }

    // Joins action and text with a bar and sorts the result, so the tests check which rows were
    // written but not in which order.
    QStringList log_rows()
    {
        QStringList out;
        QSqlQuery q = conn_->exec(QStringLiteral("SELECT amal, attach FROM kavon_carbar_control"));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
        out.sort();
        return out;
    }

private slots:
    void initTestCase()
    {
        // The shared pointer takes over the connection, which every login session made in init
        // then uses.
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, {QStringLiteral("kavon_file"), QStringLiteral("kavon_sanad"),
                                 QStringLiteral("kavon_carbar_control")});
    }

    // Tables are emptied before the login is set, so each data row starts with no dossiers,
    // letters or log rows.
    void init()
    {
        fixture_.wipe();
        current_login() = test::admin_session(conn_, 7, 1);
        dialogues_.start();
    }

    // The rights are global and one test sets them, so they are cleared after every run to keep
    // them from reaching the next one.
    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // Each edition's screen opens from its form name under its caption; a
    // new dossier is offered the company's largest code plus one (1 for a
    // company without any), another company's codes not counted.
    void the_screen_opens_by_its_name_and_proposes_the_next_code_data()
    {
        add_editions();
        QTest::addColumn<QString>("form_name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("proposed");
        const QString automation = QStringLiteral("تعريف پرونده هاي كاري & اتوماسيون اداري");
        const QString secretariat = QStringLiteral("تعريف پرونده هاي كاري & کاونخانه");
        for (const auto& [e, name, caption] :
             {std::tuple{letter_edition::automation, "kavon_auto_file", automation},
              std::tuple{letter_edition::secretariat, "kavon_file", secretariat}}) {
            // With no dossier in company 1 the first code offered is 1.
            QTest::addRow("%s, none", name) << e << QString::fromLatin1(name) << caption << QList<int>{} << "1";
            // Codes 1, 2 and 5 must lead to 6: the largest code plus one, not the free 3 and not
            // the number of dossiers plus one.
            QTest::addRow("%s, with gaps", name) << e << QString::fromLatin1(name) << caption << QList<int>{1, 2, 5}
                                                 << "6";
        }
    }
    void the_screen_opens_by_its_name_and_proposes_the_next_code()
    {
        QFETCH(letter_edition, edition);
        QFETCH(QString, form_name);
        QFETCH(QString, caption);
        QFETCH(QList<int>, codes);
        QFETCH(QString, proposed);
        for (const int code : codes)
            add(edition, code);
        // A dossier of company 2 with a much larger code. If it were counted, the screen would
        // offer 41 in both cases.
        add(edition, 40, 2);
        // The rights are put in place before the screen is opened by its name; cleanup takes them
        // away again.
        rights_result r;
        r.flags.right_kavon_updateable = true;
        r.held.insert(QStringLiteral("MENU_KAVON_UPDATEABLE"));
        current_rights().set(r);
        register_secretariat_forms();
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1200, 800));
        QVERIFY(open_form(form_name));
        work_file_form* form = nullptr;
        // The window is looked for by its type alone, so its form name can be checked separately
        // below.
        for (QMdiSubWindow* sub : area->subWindowList())
            if (auto* f = qobject_cast<work_file_form*>(sub->widget()))
                form = f;
        QVERIFY(form);
        QCOMPARE(form->objectName(), form_name);
        QCOMPARE(form->windowTitle(), caption);
        form->append();
        QCOMPARE(form->field_as<QLineEdit>(QStringLiteral("Mserial"))->text(), proposed);
        // Neither opening the screen nor starting a new dossier may raise a message.
        QVERIFY(dialogues_.shown.isEmpty());
        // Windows are closed and the host reset before the local main window is destroyed at the
        // end of the test.
        area->closeAllSubWindows();
        QApplication::processEvents();
        set_form_host(nullptr);
        forget_form_keys();
    }

    // Two stations save one new code at the same moment: the second waits
    // for the first and is refused.
    void one_code_from_two_stations_data()
    {
        add_editions();
        QTest::newRow("automation") << letter_edition::automation;
        QTest::newRow("secretariat") << letter_edition::secretariat;
    }
    void one_code_from_two_stations()
    {
        QFETCH(letter_edition, edition);
        // The second station gets only the parameters and opens a connection of its own, because a
        // Qt database connection belongs to the thread that created it.
        const connection_params params = conn_->params();
        // The first save stays uncommitted inside this transaction while the second station tries
        // the same code, which makes the two saves overlap.
        transaction tx(*conn_);
        QVERIFY(dossiers(edition).save(dossier(9), nullptr).ok());
        // Both results are written by the other thread through references. They have to outlive
        // it, and they are read only after wait has returned.
        save_outcome second;
        QString failure;
        QThread* other = test::start_second_station(params, failure, [&](connection& conn2) {
            second = dossiers(edition, &conn2).save(dossier(9, QStringLiteral("دوم")), nullptr);
        });
        // The commit settles code 9 for the first station. Waiting for the other thread before
        // this line could block both, as the second save waits for this transaction.
        tx.commit();
        // Waits up to 60 seconds. The check also guards the delete that follows, since a QThread
        // must not be deleted while it is still running.
        QVERIFY(other->wait(60000));
        delete other;
        // A failure of the second station is reported first, otherwise it would only show as an
        // unexpected empty message below.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The loser must get the ordinary message for a taken code, with the focus on the code
        // field, and not a database error.
        QCOMPARE(second.message, work_file_texts::code_taken);
        QCOMPARE(second.focus, QStringLiteral("Mserial"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_file WHERE serial = 9")), 1);
    }

    // A code some letter quotes is neither given up by a change nor
    // deleted, in either edition; a dossier nobody quotes is.
    void a_quoted_code_is_neither_deleted_nor_changed_data()
    {
        add_editions();
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        // The 14 is the number of the letter that the test inserts, so the message must name the
        // very letter that quotes the code.
        const QString tail = QStringLiteral(" داراي گردش ميباشد ... رديف دفتر شماره 14");
        for (const auto& [e, name] : {std::pair{letter_edition::automation, "automation"},
                                      std::pair{letter_edition::secretariat, "secretariat"}}) {
            QTest::addRow("%s, incoming", name)
                << e << 1 << QStringLiteral(" كد پرونده در اسناد کاونخانه .. نامه هاي وارده") + tail;
            QTest::addRow("%s, internal", name)
                << e << 3 << QStringLiteral(" كد پرونده در اسناد کاونخانه .. نامه هاي داخلي") + tail;
            // Kind 0 stands for no quoting letter, and the empty message means that both the
            // change and the delete succeed.
            QTest::addRow("%s, not quoted", name) << e << 0 << QString();
        }
    }
    void a_quoted_code_is_neither_deleted_nor_changed()
    {
        QFETCH(letter_edition, edition);
        QFETCH(int, kind);
        QFETCH(QString, message);
        add(edition, 12);
        add(edition, 13);
        // Another letter quotes 13, so a check that only asks whether any letter quotes a dossier
        // would wrongly refuse the unquoted case for 12.
        put_letter(2, 30, QStringLiteral("13"));
        if (kind)
            put_letter(kind, 14, QStringLiteral("12"));
        // The loaded record is dereferenced at once, so the code asked for has to exist at that
        // moment.
        const auto load = [&](qint64 code) { return *dossiers(edition).load(code); };
        const declared_record twelve = load(12);
        // Passing the loaded record as the earlier one makes this a change of code from 12 to 20
        // and not a new dossier.
        const save_outcome changed = dossiers(edition).save(dossier(20), &twelve);
        QCOMPARE(changed.message, message);
        // A refused change leaves 12 in place. An accepted one has moved it to 20, so no row with
        // 12 remains.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_file WHERE serial = 12")), kind ? 1 : 0);
        // The delete takes whichever code the dossier has now: 12 if the change was refused, 20 if
        // it went through.
        const save_outcome removed = dossiers(edition).remove(load(kind ? 12 : 20));
        QCOMPARE(removed.message, message);
        // Both codes are counted together: one row if the dossier was held by its letter, none
        // after a change and delete. Dossier 13 is left out of the count.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_file WHERE serial IN (12, 20)")), kind ? 1 : 0);
        // The letter quoting the code still finds its dossier.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT parvandeh FROM kavon_sanad WHERE daftar_num = 14")).toString(),
                 kind ? QStringLiteral("12") : QString());
    }

    void codes_are_whole_numbers_and_names_not_blank_data()
    {
        add_editions();
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        for (const auto& [e, n] : {std::pair{letter_edition::automation, "automation"},
                                   std::pair{letter_edition::secretariat, "secretariat"}}) {
            // A code with a decimal comma must be refused and not cut down to 12.
            QTest::addRow("%s, 12,5", n) << e << "12,5" << "الف" << work_file_texts::code_missing << "Mserial";
            // Zero is treated like a missing code, with the same message and the same focus.
            QTest::addRow("%s, 0", n) << e << "0" << "الف" << work_file_texts::code_missing << "Mserial";
            // The code is valid here, so the refusal comes from the name: four blanks count as no
            // name, and the focus goes to the name field.
            QTest::addRow("%s, blank name", n) << e << "12" << "    " << work_file_texts::name_missing << "Mname";
        }
    }
    void codes_are_whole_numbers_and_names_not_blank()
    {
        QFETCH(letter_edition, edition);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        const save_outcome out = dossiers(edition).save(dossier(code, name), nullptr);
        QCOMPARE(out.message, message);
        QCOMPARE(out.focus, focus);
        // A refused save must leave neither a dossier nor a log row behind.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_file")), 0);
        QVERIFY(log_rows().isEmpty());
    }

    // Save, change and delete through each edition's screen: the log rows
    // carry the edition's text and the code; only the automation's delete
    // ends with " حذف شد " (with a dossier left to show).
    void each_edition_logs_its_text_and_its_delete_notice_data()
    {
        add_editions();
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("notices");
        // The two texts differ in their ending as well, and the code follows directly after the
        // blank, so that blank belongs to the expected log row.
        QTest::newRow("automation") << letter_edition::automation << QStringLiteral(" فرم پرونده كاري به شماره ")
                                    << QStringList{QStringLiteral(" حذف شد ")};
        QTest::newRow("secretariat") << letter_edition::secretariat << QStringLiteral(" فرم پرونده كاري ")
                                     << QStringList{};
    }
    void each_edition_logs_its_text_and_its_delete_notice()
    {
        QFETCH(letter_edition, edition);
        QFETCH(QString, text);
        QFETCH(QStringList, notices);
        // With code 2 stored the screen offers 3, and a dossier remains after the later delete.
        // Its own insert also appears in the log.
        add(edition, 2);
        work_file_form form(current_login(), {true}, nullptr, edition);
        form.show();
        form.append();
        QCOMPARE(form.field_as<QLineEdit>(QStringLiteral("Mserial"))->text(), QStringLiteral("3"));
        // The blanks around the name are typed on purpose; the stored name must come without them.
        form.field_as<QLineEdit>(QStringLiteral("Mname"))->setText(QStringLiteral("  بايگاني "));
        QVERIFY(form.save());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT name FROM kavon_file WHERE serial = 3")).toString(),
                 QStringLiteral("بايگاني"));
        // The saved dossier is still the current one, so this second save changes its code from 3
        // to 4 and is logged as an update under the new code.
        form.field_as<QLineEdit>(QStringLiteral("Mserial"))->setText(QStringLiteral("4"));
        QVERIFY(form.save());
        // Messages from the two saves are dropped, and from here only notices are kept, so the
        // comparison covers just the notice that ends the delete.
        dialogues_.clear();
        dialogues_.kept_kinds = {message_kind::notice};
        form.remove();
        QCOMPARE(dialogues_.shown, notices);
        // Dossier 2 is the one left; the dossier created as 3 and renumbered to 4 is gone.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_file")), 1);
        // Four rows in sorted order, not in order of time: the update and the delete carry 4, the
        // two inserts carry 2 and 3.
        QCOMPARE(log_rows(), (QStringList{QStringLiteral("بروزآوري|") + text + QStringLiteral("4"),
                                          QStringLiteral("حذف|") + text + QStringLiteral("4"),
                                          QStringLiteral("درج|") + text + QStringLiteral("2"),
                                          QStringLiteral("درج|") + text + QStringLiteral("3")}));
    }

    // The list tab's search result prints as the dossier list; an empty
    // list prints nothing.
    void the_search_result_prints_as_the_dossier_list()
    {
        // Two of the three names contain the word searched for below, so a list that ignores the
        // search can be told from the right one.
        for (const auto& [code, name] : {std::pair{3, "قرارداد فروش"}, {7, "پرسنلي"}, {9, "قرارداد اجاره"}})
            QVERIFY(dossiers(letter_edition::secretariat).save(dossier(code, QString::fromUtf8(name)), nullptr).ok());
        work_file_form form(current_login(), {true}, nullptr, letter_edition::secretariat);
        form.show();
        report_context context;
        context.company = 1;
        context.show_print_time = false;
        // Nothing has been searched yet, so the list is empty and no print form is returned.
        QVERIFY(!work_file_print_form(form, context));
        // Part of a name is enough: the search is expected to find dossiers 3 and 9 and to leave
        // out 7.
        form.search_panel()->findChild<QLineEdit*>(QStringLiteral("m_name"))->setText(QStringLiteral("قرارداد"));
        QVERIFY(form.search());
        const std::unique_ptr<print_form> sheet = work_file_print_form(form, context);
        QVERIFY(sheet);
        QCOMPARE(sheet->name(), QStringLiteral("kavon_file_rep"));
        // Declared before the file, so the file is closed before the directory and its content are
        // removed.
        QTemporaryDir dir;
        const QString txt = dir.filePath(QStringLiteral("dossiers.txt"));
        QVERIFY(export_text(*sheet->run(), txt));
        QFile file(txt);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // Title, two column headings, both names found and the date every dossier gets from the
        // helper have to appear in the exported text.
        for (const QString& part : {QStringLiteral("ليست پرونده ها"), QStringLiteral("كد پرونده"),
                                    QStringLiteral("شماره زونكن"), QStringLiteral("قرارداد فروش"),
                                    QStringLiteral("قرارداد اجاره"), QStringLiteral("1403/01/05")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" missing in:\n") + text));
        // The dossier that did not match must be missing, which shows that the sheet prints the
        // search result and not the whole table.
        QVERIFY(!text.contains(QStringLiteral("پرسنلي")));
    }
};

KAVON_DB_TEST_MAIN(tst_secretariat_dossiers)
#include "tst_secretariat_dossiers.moc"
