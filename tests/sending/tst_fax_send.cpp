/*
 * Drives send_fax and fax_form with a generated shell script as the spool command and a test
 * database behind them. The script writes its arguments to argv.txt in a temporary directory, so a
 * test can compare what was run, or conclude from the absent file that nothing ran, before it
 * looks at the rows of fax_carbar_control. The directory, document and connection are made once
 * and shared; init wipes the tables, removes argv.txt, restarts the dialogue recorder and grants
 * the fax right before each test, so the order of the tests does not matter.
 */
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/data_root.h"
#include "sending/fax_form.h"
#include "sending/fax_send.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/company_database.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::sending;
using test::count;

namespace {

// The Persian literals are UTF-8 bytes, so they are decoded as such; a Latin-1 conversion would
// garble them.
QString u(const char* text) { return QString::fromUtf8(text); }

} // namespace

// Sending a fax through a stand-in spool command that records the
// arguments it was given, on both engines: the argument vector, the checks
// made before anything runs, and the log rows written only when the command
// took the job.
class tst_fax_send : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;
    QTemporaryDir dir_;
    QString document_;

    // One fixed name for all scripts: a later run overwrites the record of an earlier one, so a
    // test must remove the file before its absence can prove anything.
    QString argv_file() const { return dir_.filePath(QStringLiteral("argv.txt")); }

    // A spool command that writes each argument on a line of argv.txt and
    // answers with `exit_code`, after `pause` seconds.
    fax_spool stand_in(int exit_code, int pause = 0, int timeout_ms = 10000)
    {
        // The name carries both values, so scripts that behave differently do not overwrite each
        // other: stand_in(1) writes spool_1_0.sh.
        const QString script = dir_.filePath(QStringLiteral("spool_%1_%2.sh").arg(exit_code).arg(pause));
        QFile f(script);
        if (f.open(QIODevice::WriteOnly)) {
            // The output file is emptied first, so a run without arguments leaves an empty file
            // rather than none. The arguments are written before the sleep, which means a job that
            // is cut off by the time-out has still left its record. The quoted "$a" keeps an
            // argument with blanks on one line.
            f.write(QStringLiteral("#!/bin/sh\nout='%1'\n: > \"$out\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out\"; "
                                   "done\nsleep %2\nexit %3\n")
                        .arg(argv_file())
                        .arg(pause)
                        .arg(exit_code)
                        .toUtf8());
            // Closing flushes the text before the script can be started; the execute bit is then
            // added because a newly created file does not have it.
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // The time-out is in milliseconds while the pause is in seconds.
        return {script, timeout_ms};
    }

    // A missing file gives a marker line instead of an empty list, since an empty list is what a
    // run without arguments gives. "a\nb\n" splits into "a", "b" and an empty piece; only that
    // last piece is dropped, so empty arguments in between still show.
    QStringList recorded() const
    {
        QFile f(argv_file());
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<not run>")};
        QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // Server, document and sender are the same for all jobs; a test varies just the outside line
    // and the recipients, or changes the returned job afterwards.
    fax_job job(const QString& outside_line, std::vector<recipient> rows) const
    {
        return {QStringLiteral("faxhost"), document_, u("شركت نمونه"), outside_line, std::move(rows)};
    }

private slots:
    void initTestCase()
    {
        // Set before the database is opened and before a setting is written, so that code asking
        // for the data root later gets the temporary one.
        data_root::set(test::temp_data_root());
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {QStringLiteral("fax_setup"), QStringLiteral("fax_carbar_control"),
                                 QStringLiteral("carbar"), QStringLiteral("carbar_report")});
        document_ = dir_.filePath(QStringLiteral("نامه.tif"));
        QFile doc(document_);
        QVERIFY(doc.open(QIODevice::WriteOnly));
        // The length is given because the literal holds a zero byte: without it write() would stop
        // there and store three bytes. These four are how a little-endian TIFF begins.
        doc.write("II*\0", 4);
    }
    void cleanupTestCase() { conn_.reset(); }
    void init()
    {
        fixture_.wipe();
        // A file left by the previous test would make recorded() and the exists checks speak for
        // the wrong run.
        QFile::remove(argv_file());
        dialogues_.start();
        // The rights are global to the process and one test below takes them away, so they are set
        // anew each time.
        rights_result r;
        r.flags.right_fax = true;
        current_rights().set(r);
    }
    // QtTest calls this after a failed test as well, so the recorder is stopped even when a
    // QVERIFY returns early.
    void cleanup() { dialogues_.stop(); }

    // The command gets server, document, sender, then each number (after the
    // outside-line digits and a comma) and name as one argument each.
    void the_command_gets_its_arguments_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("tail");
        QTest::newRow("outside line 9") << "9" << QStringList{"9,021555", u("دفتر مركزي پارس"), "9,026*12#", u("انبار")};
        // A blank outside line counts as none, so no comma is put before the number.
        QTest::newRow("no outside line") << " " << QStringList{"021555", u("دفتر مركزي پارس"), "026*12#", u("انبار")};
    }
    void the_command_gets_its_arguments()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, tail);
        // One recipient has blanks around the name, the other around the number; the expected
        // arguments have neither.
        const fax_outcome out = send_fax(test::store_login(*conn_), job(line, {{"021555", u(" دفتر مركزي پارس ")},
                                                                               {" 026*12# ", u("انبار")}}),
                                         stand_in(0));
        QVERIFY(out.sent);
        QCOMPARE(out.message, u(" اطلاعات به مديريت فکس ويندوز انتقال پيدا کرد "));
        QCOMPARE(recorded(), QStringList({"faxhost", document_, u("شركت نمونه")}) + tail);
        // One row per recipient, one stamp, the document in amal.
        const auto rows = conn_->rows(QStringLiteral("SELECT datetime, amal, attach, serial, company FROM fax_carbar_control "
                                                     "ORDER BY attach"));
        QCOMPARE(int(rows.size()), 2);
        // Both rows of one send carry the same time.
        QCOMPARE(rows[0].at(0).toString(), rows[1].at(0).toString());
        QCOMPARE(rows[0].at(1).toString(), document_);
        // Both lists are sorted here because the two engines may order Persian text differently
        // under ORDER BY. The log text keeps the number without the outside-line digits, so it is
        // the same for both data rows.
        QStringList attaches{rows[0].at(2).toString(), rows[1].at(2).toString()};
        attaches.sort();
        QStringList expected{u(" ارسال بشماره : 021555 به شرکت : دفتر مركزي پارس"),
                             u(" ارسال بشماره : 026*12# به شرکت : انبار")};
        expected.sort();
        QCOMPARE(attaches, expected);
        QCOMPARE(rows[0].at(3).toInt(), 7);
        QCOMPARE(rows[0].at(4).toInt(), 1);
    }

    // A job the command does not take writes no row and keeps the rows of
    // earlier sends; a check that fails stops before the command runs.
    void a_send_that_fails_writes_nothing_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<int>("pause");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<QString>("message");
        const QString failed = u(" اشکالي در ارسال فکس وجود دارد ");
        const QString office = u("دفتر");
        QTest::newRow("refused submit") << "9" << "021" << office << 1 << 0 << true << failed;
        // The script would exit with 0 after three seconds, but the test allows 500 ms, so the
        // time-out alone makes this send fail. The arguments were written before the sleep, hence
        // "runs" is true.
        QTest::newRow("time-out") << "" << "021" << office << 0 << 3 << true << failed;
        // The character refused here is the hyphen; the message quotes the number as it was typed.
        QTest::newRow("a letter in the number") << "9" << "021-555" << office << 0 << 0 << false
                                                << u(" شماره فکس 021-555 صحيح نميباشد .... ارسال امكان پذير نيست ");
        QTest::newRow("a shell word in the number") << "" << "021;rm" << office << 0 << 0 << false
                                                    << u(" شماره فکس 021;rm صحيح نميباشد .... ارسال امكان پذير نيست ");
        // The outside line is checked like a number, and the message quotes it instead of the
        // recipient's number, which is valid here.
        QTest::newRow("bad outside line") << "9 0" << "021" << office << 0 << 0 << false
                                          << u(" شماره فکس 9 0 صحيح نميباشد .... ارسال امكان پذير نيست ");
        // A name starting with dashes could be taken for an option by the command, so the job is
        // refused before the run, with the general failure text.
        QTest::newRow("a name that reads as an option") << "" << "021" << "--output=/tmp/x" << 0 << 0 << false
                                                        << failed;
    }
    void a_send_that_fails_writes_nothing()
    {
        QFETCH(QString, line);
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(int, exit_code);
        QFETCH(int, pause);
        QFETCH(bool, runs);
        QFETCH(QString, message);
        // An earlier send that succeeds leaves one row; the count of 1 at the end then shows both
        // that it was kept and that the failed send added none. Its argv.txt has to go before the
        // second send.
        QVERIFY(send_fax(test::store_login(*conn_), job({}, {{"0", u("قبلي")}}), stand_in(0)).sent);
        QFile::remove(argv_file());
        const fax_outcome out =
            send_fax(test::store_login(*conn_), job(line, {{number, name}}), stand_in(exit_code, pause, 500));
        QVERIFY(!out.sent);
        QCOMPARE(out.message, message);
        QCOMPARE(QFile::exists(argv_file()), runs);
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM fax_carbar_control"), 1);
    }

    // Without a command, a document or the right nothing runs.
    void nothing_runs_without_command_document_or_right()
    {
        const store::login who = test::store_login(*conn_);
        const QString failed = u(" اشکالي در ارسال فکس وجود دارد ");
        // The installation names no command.
        QVERIFY(installation_fax_spool().command.isEmpty());
        QCOMPARE(send_fax(who, job({}, {{"021", u("الف")}}), installation_fax_spool()).message, failed);
        fax_job missing = job({}, {{"021", u("الف")}});
        missing.document = dir_.filePath(QStringLiteral("none.tif"));
        QCOMPARE(send_fax(who, missing, stand_in(0)).message, failed);
        store::login without = who;
        // Only the fax right is denied, so the refusal can come from no other right.
        without.may = [](const QString& key) { return key != QLatin1String("right_fax"); };
        QCOMPARE(send_fax(without, job({}, {{"021", u("الف")}}), stand_in(0)).message, u(" امکان دسترسي نداريد "));
        // Covers all three sends above, as none of them may have created the file.
        QVERIFY(!QFile::exists(argv_file()));
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM fax_carbar_control"), 0);
        // The command named in kavon.conf is the one that runs.
        QVERIFY(installation_settings::set_value(fax_command_key, stand_in(0).command));
        QVERIFY(send_fax(who, job({}, {{"021", u("الف")}}), installation_fax_spool()).sent);
        // The setting outlives this test, so it is emptied again for whatever reads it next.
        QVERIFY(installation_settings::set_value(fax_command_key, QString()));
    }

    // The screen as a user works it: the settings read from the company's
    // row, the send after the list check, the right and the question, and
    // the settings written back, trimmed, when it closes.
    void the_screen_sends_and_keeps_its_settings()
    {
        login_state state = test::admin_session(conn_, 7, 1);
        state.today_persian = QStringLiteral("1403/05/01");
        // The fax screen uses columns with mail names: mail_port holds the outside line,
        // file_attach1 the document and, as the check after closing shows, mail_address the
        // server.
        conn_->exec(QStringLiteral("INSERT INTO fax_setup (company, display_name, mail_port, file_attach1, subject) "
                                   "VALUES (1, ?, '9', ?, 'x')"),
                    {u("فرستنده"), document_});
        {
            fax_form empty(state);
            QCOMPARE(empty.sender_box()->text(), u("فرستنده"));
            QCOMPARE(empty.outside_line_box()->text(), QStringLiteral("9"));
            QVERIFY(!empty.send());
            QCOMPARE(dialogues_.shown, QStringList{u(" ليست آدرس فکس ها خالي ميباشد .... ارسال امكان پذير نيست ")});
        }
        dialogues_.clear();
        // The number arrives with a trailing comma, which is gone from the argument "9,021"
        // compared below.
        fax_form form(state, {{recipients_arg, QVariantList{QVariantMap{{"name", u("دفتر")}, {"fax", "021,"}}}}});
        form.set_spool(stand_in(0));
        // Answer 0 declines the question, 1 accepts it; the declined send must not start the
        // command.
        dialogues_.answer = 0;
        QVERIFY(!form.send());
        QVERIFY(!QFile::exists(argv_file()));
        dialogues_.answer = 1;
        QVERIFY(form.send());
        QCOMPARE(dialogues_.shown.last(), u(" اطلاعات به مديريت فکس ويندوز انتقال پيدا کرد "));
        // The first three arguments are server, document and sender, so the recipients start at
        // index 3.
        QCOMPARE(recorded().mid(3), (QStringList{"9,021", u("دفتر")}));

        // The right is asked again when sending.
        current_rights().set(rights_result());
        dialogues_.clear();
        QVERIFY(!form.send());
        QCOMPARE(dialogues_.shown, QStringList{u(" امکان دسترسي نداريد ")});
        // One row from the accepted send; the declined and the refused one added nothing.
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM fax_carbar_control"), 1);

        form.server_box()->setText(QStringLiteral("  host2 "));
        form.outside_line_box()->setText(QStringLiteral(" 0 "));
        form.close();
        const auto row = conn_->rows(QStringLiteral("SELECT display_name, mail_address, mail_port, file_attach1, subject "
                                                    "FROM fax_setup WHERE company = 1"));
        // Closing updates the company's row instead of adding a second one.
        QCOMPARE(int(row.size()), 1);
        QCOMPARE(row[0].at(1).toString(), QStringLiteral("host2"));
        QCOMPARE(row[0].at(2).toString(), QStringLiteral("0"));
        QCOMPARE(row[0].at(3).toString(), document_);
        // The subject was 'x' before; closing writes it back empty.
        QCOMPARE(row[0].at(4).toString(), QString());
    }

    // The preview shows a picture the view can read; anything else is told
    // and leaves the view as it was.
    void the_preview_shows_a_picture_or_says_it_cannot()
    {
        login_state state = test::admin_session(conn_, 7, 1);
        fax_form form(state);
        const QString picture = dir_.filePath(QStringLiteral("page.png"));
        QImage page(40, 60, QImage::Format_RGB32);
        page.fill(Qt::white);
        QVERIFY(page.save(picture));
        form.document_box()->setText(picture);
        QVERIFY(form.view_document());
        QVERIFY(!form.image_view()->pixmap().isNull());
        dialogues_.clear();
        // The failing path comes after a good one, so the last check can tell a kept picture from
        // a cleared view.
        form.document_box()->setText(document_ + QStringLiteral(".missing"));
        QVERIFY(!form.view_document());
        QCOMPARE(dialogues_.shown, QStringList{u(" اشکالي در نمايش تصوير وجود دارد ")});
        QVERIFY(!form.image_view()->pixmap().isNull());
    }
};

// The class is declared in a .cpp file, so its moc output has to be included after it for the test
// to link.
KAVON_DB_TEST_MAIN(tst_fax_send)
#include "tst_fax_send.moc"
