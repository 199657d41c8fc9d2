/*
 * Runs the code change of centres and projects against a real test database, from the lookup of
 * final documents up to the forms on screen. The tables are made once, then wiped before every
 * test and every data row, so a test inserts just the rows it needs and counts on no other. Forms
 * get the shared login state and report through the dialogue recorder, whose list of messages and
 * preset answer the tests read and set. Results are checked twice where it matters: by what run()
 * or save() returns, and by querying the tables afterwards.
 */
#include <QPushButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "access/user_rights.h"
#include "kit/opener.h"
#include "centres/centre_kind.h"
#include "centres/centre_setup.h"
#include "centres/code_change.h"
#include "kit/change/code_change_form.h"
#include "centres/setup_form.h"
#include "database/connection.h"
#include "database/store/final_use.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::centres;

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

using row_values = std::vector<std::pair<QString, QVariant>>;

// Collects the names of the tables the fixture creates. A table can turn up under several columns,
// or for centres and projects alike, so each name is looked up before it is added and the list
// holds no duplicates.
QStringList tables()
{
    QStringList t{"center", "projeh", "center_setup", "projeh_setup", "tables_status", "carbar_control", "file_person",
                  "hasab_hasab"};
    for (const auto& [table, column] : centre().rewrite)
        if (!t.contains(table))
            t << table;
    for (const auto& [table, column] : project().rewrite)
        if (!t.contains(table))
            t << table;
    // Document headers are added by name, since final_places and screen_run put the final or
    // approval flag in such a table and not in the line that carries the code.
    for (const char* h : {"hasab_sanad", "stock_book", "stock_movagat", "stock_request", "sale_request", "sale_book"})
        if (!t.contains(QLatin1String(h)))
            t << QLatin1String(h);
    return t;
}

} // namespace

// The check of final documents before a code change, the code change screen
// around it, and the settings switch of the shared pick lists.
class tst_code_change : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn;
    // Declared after conn, so it is destroyed while this class still holds the connection.
    test::tables_fixture fixture_;
    login_state state;
    test::dialogue_recorder dialogues;
    // These two references bind to members of dialogues, so they have to stay declared after it.
    QStringList& shown = dialogues.shown;
    short& answer = dialogues.answer;

    int count(const QString& sql) { return conn->scalar(sql).toInt(); }

private slots:
    void initTestCase()
    {
        conn = test::fresh_database();
        fixture_.create(*conn, tables());
    }

    void init()
    {
        // QtTest calls init() before each data row too, so the serial 7 that final_places reuses
        // never meets a row left by the previous case.
        fixture_.wipe();
        state = test::admin_session(conn, 1, 1);
        dialogues.start();
        // An answer of 1 accepts a question and 0 declines it. screen_run changes it, hence the
        // reset here.
        answer = 1;
    }

    // refused_name_keeps_the_list has already stopped the recorder by itself, so stop() has to
    // bear a second call.
    void cleanup() { dialogues.stop(); }

    // Each row: where the code stands (with the document's header when the
    // line has one) and what the check answers.
    void final_places_data()
    {
        // The names and types of the columns must match the QFETCH lines in final_places, and each
        // row streams seven values in this order.
        QTest::addColumn<bool>("is_centre");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("flag");      // the document's column that is 1 (empty: none is)
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("message");   // empty: not held by a final document
        QTest::newRow("ledger, not final") << true << "hasab_sanad_radif" << "hasab_sanad" << "" << 0 << 1 << QString();
        QTest::newRow("ledger, final") << true << "hasab_sanad_radif" << "hasab_sanad" << "final" << 0 << 1
                                       << u(" كد مركز در حسابداري مالي داراي گردش بوده و قطعي شده است .... سند شماره 7");
        QTest::newRow("goods request, not approved") << true << "stock_request_radif" << "stock_request" << "" << 0 << 1
                                                   << QString();
        // Goods requests are flagged in tayid instead of final. The expected text is compared
        // character by character, including the leading blank and the mix of Arabic and Persian
        // letter forms, so retyping it on another keyboard layout can break the match.
        QTest::newRow("goods request, approved") << false << "stock_request_radif" << "stock_request" << "tayid" << 0 << 1
                                                 << u(" كد پروژه در اسناد درخواست کالا در انبار داراي گردش بوده و تاييد شده است ... سند شماره 7");
        QTest::newRow("instalment paid") << true << "nagad_sanad" << "" << "final" << 6 << 1
                                         << u(" كد مركز در اسناد نقدينگي .. پرداخت تسهيلات اقساطي داراي گردش بوده و قطعي شده است ... سند شماره 7");
        QTest::newRow("trade line, return of sales") << true << "sale_book_radif" << "sale_book" << "final" << 7 << 1
                                                     << u(" كد مركز در اسناد برگشتي فاكتور فروش داراي گردش بوده و قطعي شده است ... سريال شماره 7");
        QTest::newRow("temporary receipt, centre") << true << "stock_movagat_radif" << "stock_movagat" << "final" << 1 << 1
                                                   << u(" كد مركز در اسناد رسيد موقت انبار داراي گردش بوده و قطعي شده است ... سند شماره 7");
        // The same document as in the row above, but asked for a project: a temporary receipt
        // holds back a centre's code only.
        QTest::newRow("temporary receipt, project") << false << "stock_movagat_radif" << "stock_movagat" << "final" << 1 << 1
                                                    << QString();
        // The document is final but belongs to company 2, while the check is always asked for
        // company 1.
        QTest::newRow("another company") << true << "hasab_sanad_radif" << "hasab_sanad" << "final" << 0 << 2 << QString();
        QTest::newRow("personnel") << true << "person_person" << "" << "final" << 0 << 1
                                   << u(" كد مركز در اطلاعات پرسنلي داراي گردش بوده و قطعي شده است ... كد پرسنلي 7");
    }

    // Builds one line carrying code 011 and, if the row names a header, a header tied to it by
    // serial 7 and the same company. For "ledger, final" that gives a hasab_sanad_radif line and a
    // hasab_sanad row with final = 1, and the answer must name document 7.
    void final_places()
    {
        QFETCH(bool, is_centre);
        QFETCH(QString, table);
        QFETCH(QString, header);
        QFETCH(QString, flag);
        QFETCH(int, kind);
        QFETCH(int, company);
        QFETCH(QString, message);
        const centre_kind& k = is_centre ? centre() : project();
        row_values line{{k.use_column, QStringLiteral("011")}, {QStringLiteral("company"), company}};
        // Personnel rows are identified by person rather than serial, and the 7 in the expected
        // message comes from that column.
        line.emplace_back(table == QLatin1String("person_person") ? QStringLiteral("person") : QStringLiteral("serial"), 7);
        // A kind of 0 means the case has no document kind, so no_sanad is left out of the row.
        if (kind)
            line.emplace_back(QStringLiteral("no_sanad"), kind);
        // Without a header the line is the document itself and carries the flag.
        if (header.isEmpty() && !flag.isEmpty())
            line.emplace_back(flag, 1);
        test::put_row(*conn, table, line);
        if (!header.isEmpty()) {
            row_values head{{QStringLiteral("serial"), 7}, {QStringLiteral("company"), company}};
            if (kind)
                head.emplace_back(QStringLiteral("no_sanad"), kind);
            if (!flag.isEmpty())
                head.emplace_back(flag, 1);
            test::put_row(*conn, header, head);
        }
        // The code is stored as 011 but asked with blanks around it, so the check must ignore
        // them. No result is turned into an empty string to compare with the rows that expect
        // none.
        QCOMPARE(store::final_use(*conn, k.use_column, 1, QStringLiteral(" 011 ")).value_or(QString()), message);
    }

    // The screen: a code held by a final voucher is refused unless "with
    // final documents" is ticked; a declined question changes nothing; a run
    // moves the uses and stays open.
    void screen_run()
    {
        conn->exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('011', 'a', 1), ('022', 'b', 1)"));
        test::put_row(*conn, QStringLiteral("hasab_sanad_radif"),
                      {{QStringLiteral("center"), QStringLiteral("011")}, {QStringLiteral("serial"), 5}, {QStringLiteral("company"), 1}});
        test::put_row(*conn, QStringLiteral("hasab_sanad"),
                      {{QStringLiteral("serial"), 5}, {QStringLiteral("final"), QStringLiteral("1")}, {QStringLiteral("company"), 1}});
        kit::code_change_form form(code_change_of(centre()), state);
        QVERIFY(form.choose(QStringLiteral("011")));
        QCOMPARE(form.old_code()->text(), QStringLiteral("011"));
        form.new_code()->setText(QStringLiteral("022"));
        // The ledger line has serial 5 and its header is final, so the run stops with a single
        // message that names document 5.
        QVERIFY(!form.run());
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().contains(u("قطعي شده است .... سند شماره 5")));
        form.with_final()->setChecked(true);
        // With the box ticked the final voucher no longer blocks, and the run gets as far as the
        // question. Declining it must leave the line on 011.
        answer = 0;
        QVERIFY(!form.run());
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM hasab_sanad_radif WHERE center = '011'")), 1);
        answer = 1;
        QVERIFY(form.run());
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM hasab_sanad_radif WHERE center = '022'")), 1);
        // Three calls of run() were made, yet the table may hold just one row.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM carbar_control")), 1);
    }

    // A name the list does not hold, left for the new-code box, is refused
    // in the real message form; once it is closed the screen stands and the
    // list has the focus back with the typed name.
    void refused_name_keeps_the_list()
    {
        dialogues.stop();
        conn->exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('011', 'a', 1)"));
        state.invalid_value_message = u("مقدار نامعتبر");
        kit::code_change_form form(code_change_of(centre()), state);
        form.show();
        form.activateWindow();
        // A widget has the keyboard focus only while its window is active, so the focus checks
        // below depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QComboBox* list = form.old_list();
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        list->setEditText(u("ناشناس"));
        QStringList said;
        // Has to come before the focus moves, because leaving the list is what brings up the
        // message.
        test::close_message(said);
        form.new_code()->setFocus();
        QTRY_COMPARE(said, QStringList{u("مقدار نامعتبر")});
        // Closing the message need not make the form the active window again, and hasFocus() would
        // then stay false.
        form.activateWindow();
        QTRY_VERIFY(list->hasFocus());
        QCOMPARE(list->currentText(), u("ناشناس"));
    }

    // The help button opens the help system on this screen's topic; the
    // list shows the code beside the name under their headings.
    void help_opens_the_screen_topic_data()
    {
        QTest::addColumn<bool>("centres");
        QTest::addColumn<QString>("name");
        QTest::newRow("centres") << true << QStringLiteral("center_rename_code");
        QTest::newRow("projects") << false << QStringLiteral("projeh_rename_code");
    }

    void help_opens_the_screen_topic()
    {
        QFETCH(bool, centres);
        QFETCH(QString, name);
        form_args asked;
        // Stands in for the help system: it copies the arguments and returns no widget. The lambda
        // refers to the local variable asked, so it must not stay registered after this function
        // ends.
        form_registry::instance().add(QStringLiteral("help_system"), [&asked](const form_args& args) -> QWidget* {
            asked = args;
            return nullptr;
        });
        kit::code_change_form form(code_change_of(centres ? centre() : project()), state);
        // The list's two columns, the code's and the name's.
        const QAbstractItemModel* listed = form.old_list()->model();
        QCOMPARE(listed->headerData(0, Qt::Horizontal).toString(),
                 centres ? QStringLiteral("كد مركز") : QStringLiteral("كد پروژه"));
        QCOMPARE(listed->headerData(1, Qt::Horizontal).toString(),
                 centres ? QStringLiteral("نام مركز") : QStringLiteral("نام پروژه"));
        auto* help = form.findChild<QPushButton*>(QStringLiteral("help"));
        QVERIFY(help);
        help->click();
        // Removed ahead of the last two comparisons, because a failing QCOMPARE returns from the
        // function at once.
        form_registry::instance().remove(QStringLiteral("help_system"));
        QCOMPARE(asked.value(QStringLiteral("help_form_name")).toString(), name);
        QCOMPARE(asked.value(QStringLiteral("help_form_caption")).toString(), form.windowTitle());
    }

    // Name mode refuses the chosen centre's own name and another's.
    void screen_name_mode()
    {
        conn->exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES ('011', 'a', 1), ('022', 'b', 1)"));
        kit::code_change_form form(code_change_of(project()), state);
        QVERIFY(form.choose(QStringLiteral("011")));
        form.name_mode()->click();
        QVERIFY(!form.code_mode()->isChecked());
        // "a" is the name 011 already has. "B " equals 022's "b" once case and the trailing blank
        // are ignored, so both are refused with the same message.
        for (const char* name : {"a", "B "}) {
            form.new_name()->setText(QLatin1String(name));
            QVERIFY(!form.run());
            QCOMPARE(shown.last(), project().change_name_taken);
        }
        form.new_name()->setText(QStringLiteral("c"));
        QVERIFY(form.run());
        QCOMPARE(conn->scalar(QStringLiteral("SELECT projeh_name FROM projeh WHERE projeh_code = '011'")).toString(),
                 QStringLiteral("c"));
    }

    // The first opening makes the company's row with the switch off; the
    // switch narrows the shared list from its next loading on.
    void settings_switch()
    {
        conn->exec(QStringLiteral("INSERT INTO center (center_code, center_name, active, company) VALUES "
                                  "('011', 'a', 1, 1), ('022', 'b', 0, 1)"));
        setup_form form(centre(), state);
        // Nothing has been saved yet, so the row counted below comes from constructing the form.
        QVERIFY(!form.active_box()->isChecked());
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM center_setup WHERE company = 1 AND active = 0")), 1);
        lookup_lists lists;
        lists.load_lookup_lists(*conn, 1);
        // Centre 022 is inactive but still listed, as the switch is off.
        QCOMPARE(lists.use(*conn, lookup_list::center).rows.size(), size_t(2));
        form.active_box()->setChecked(true);
        QVERIFY(form.save());
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM center_setup WHERE active = 1")), 1);
        // Saving leaves lists that are already loaded as they were: still two rows here, and one
        // after the next load_lookup_lists.
        QCOMPARE(lists.use(*conn, lookup_list::center).rows.size(), size_t(2));
        lists.load_lookup_lists(*conn, 1);
        QCOMPARE(lists.use(*conn, lookup_list::center).rows.size(), size_t(1));
        QVERIFY(centre_setup(*conn, centre(), 1).active_only());
    }
};

// The class has Q_OBJECT and lives in a .cpp file, so the moc output must be included after it.
KAVON_DB_TEST_MAIN(tst_code_change)
#include "tst_code_change.moc"
