/*
 * Takes the login through its two stages against a year database of the test's own, on a server or
 * in the embedded store as the configured server text says. A typical test writes SERVER.txt into
 * the data root, lets a login_service load it, opens the year with stage1 and tries a name,
 * password and company with stage2. The order matters: stage1 is asked after load has read the
 * list of years, and stage2 works on the connection that stage1 left in the service. The tests
 * share one login_state and the files of the data root, so they write or remove the files they
 * depend on first. Expectations branch on server_entry::local, because a listed year that is
 * missing is created locally but refused on a server.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "access/user_repository.h"
#include "app/login/login_service.h"
#include "app/login/pass_word.h"
#include "app/login/server_file.h"
#include "app/startup.h"
#include "database/connection.h"
#include "database/data_root.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/year_store.h"
#include "services/login_state.h"
#include "tests/support/stopping_progress.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// Replaces a file of the data root whole; Truncate keeps a longer text from an earlier test from
// showing behind a shorter one. QVERIFY returns from this helper alone, so after a failed open the
// test is marked failed but its remaining lines still run.
void write_file(const QString& name, const QByteArray& bytes)
{
    QFile f(data_root::file(name));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// "Error.txt" is UTF-16LE behind a byte-order mark.
QString error_report_text()
{
    // A report that was never written reads as an empty text, so a search for a reason in it fails
    // and the test shows an empty report.
    QFile f(data_root::file(QStringLiteral("Error.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The first two bytes are the byte-order mark. The rest is counted in 16-bit units, not bytes:
    // a file of 12 bytes leaves 10, which is 5 units.
    const QByteArray bytes = f.readAll().mid(2);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

// The permission bits alone, without the file type that st_mode also carries. A path that cannot
// be read gives -1, which equals no real mode, so a comparison with 0600 or 0700 fails instead of
// passing by accident.
int mode_of(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

// Qt Test calls the private slots in the order they are declared and pairs a slot with the one of
// the same name ending in _data, which fills its table of rows.
class tst_login : public QObject {
    Q_OBJECT

    QString server;
    // The services are built on this object and stage2 writes the session into it, which is how
    // login_fills_state_and_logs can read it afterwards. It is not reset between tests, so a test
    // that needs a certain starting value sets it itself.
    login_state state;

    // A year database with one company and two users, one disabled.
    // On a server the year database is made first, as an administrator
    // would; the embedded store makes a listed year itself.
    QString year_for_login()
    {
        const server_entry entry = server_entry::parse(server);
        return test::private_year(entry, !entry.local);
    }

    // Goes through stage one and fills the year, but logs nobody in: the caller still has to call
    // stage2 or confirm a form. The connection returned is the service's own, so rows written
    // through it are the ones the login reads.
    std::shared_ptr<connection> logged_in_year(login_service& service)
    {
        const QString year = year_for_login();
        write_file(QStringLiteral("SERVER.txt"), (server + "\r\n" + year + "\r\n100\r\n").toUtf8());
        // QVERIFY contains a bare return, which does not compile in a function that returns a
        // value; the lambda gives it a void function to return from. A failed check therefore
        // leaves the lambda and not logged_in_year.
        [&] { QVERIFY(service.load()); }();
        const auto r1 = service.stage1(server, year);
        [&] { QVERIFY2(r1.ok, qPrintable(r1.message)); }();
        auto conn = service.shared_connection();
        conn->exec(QStringLiteral("INSERT INTO company (serial, name, description1) VALUES (1, ?, ?)"),
                   {QStringLiteral("شرکت نمونه"), QStringLiteral("سربرگ")});
        user_repository users(*conn);
        for (auto [name, active] : {std::pair{u"مدير", 0}, {u"غيرفعال", 1}}) {
            user_record u;
            u.name = QString::fromUtf16(name);
            u.company = 1;
            // The flag works against its name: 0 is the user who may log in, 1 the one whom stage2
            // answers with the disabled outcome.
            u.settings.active = short(active);
            u.menu_rights.push_back({QStringLiteral("تعريف کاربران"), QStringLiteral("MENU_AMKAN_CARBAR")});
            users.save(u, QStringLiteral("secret-1234"));
        }
        return conn;
    }

private slots:
    // Runs before the data functions too, which is needed because
    // unopenable_year_says_why_in_the_error_report_data chooses its rows by the kind of server.
    void initTestCase() { server = test::test_server_text(); }

    void server_file_lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("servers");
        QTest::addColumn<QStringList>("years");
        QTest::addColumn<int>("timeout");
        // A year has to be four digits long, so 99 falls out while 1402 and 1403 stay.
        QTest::newRow("two servers, short year dropped")
            << "srv1;srv2\r\n1402;1403;99\r\n30\r\n" << QStringList{"srv1", "srv2"} << QStringList{"1402", "1403"} << 30;
        // A list holds at most five entries. The split stops at the fifth, which takes the
        // remainder with its separators: e5;e6;e7 is one server name here.
        QTest::newRow("fifth keeps the rest")
            << "e1;e2;e3;e4;e5;e6;e7\r\n1403\r\n\r\n" << QStringList{"e1", "e2", "e3", "e4", "e5;e6;e7"}
            << QStringList{"1403"} << 0;
        // Spaces around an entry are trimmed, so "1404 " counts, while 14055 has five digits and
        // is dropped. A plain line feed ends a line as well as CR LF does.
        QTest::newRow("blank entries skipped, bad time-out")
            << "local; ;\n 1404 ;14055\nabc" << QStringList{"local"} << QStringList{"1404"} << 0;
        // Lines that are absent give empty lists and a time-out of 0, not an error.
        QTest::newRow("missing lines") << "local" << QStringList{"local"} << QStringList{} << 0;
    }

    void server_file_lines()
    {
        QFETCH(QString, text);
        const server_file f = parse_server_file(text);
        QTEST(f.servers, "servers");
        QTEST(f.years, "years");
        QTEST(f.timeout_seconds(), "timeout");
    }

    // The time-out line in seconds, bounded, and the lock wait it gives
    // the embedded store in milliseconds.
    void timeout_within_range_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<qint64>("lock_wait_ms");
        // A written 0 asks for no limit and becomes the largest allowed value. That differs from a
        // line that cannot be read, which also yields a number, 0 seconds, but then a lock wait of
        // 30000 ms.
        QTest::newRow("0: no limit, bounded") << "0" << max_timeout_seconds << qint64(max_timeout_seconds) * 1000;
        QTest::newRow("1") << "1" << 1 << qint64(1000);
        QTest::newRow("100") << " 100 " << 100 << qint64(100000);
        // 2147484 seconds are 2147484000 ms, more than the 2147483647 a 32-bit int holds. The
        // bound has to be applied to the seconds, before they are multiplied by 1000.
        QTest::newRow("2147484: past 32 bits in ms") << "2147484" << max_timeout_seconds << qint64(max_timeout_seconds) * 1000;
        QTest::newRow("3000000") << "3000000" << max_timeout_seconds << qint64(max_timeout_seconds) * 1000;
        // Too many digits for a 64-bit number still means a very long wait, so the row expects the
        // upper bound and not the defaults given to garbage.
        QTest::newRow("past 64 bits") << "99999999999999999999999" << max_timeout_seconds << qint64(max_timeout_seconds) * 1000;
        QTest::newRow("garbage: the defaults") << "ثلاثون" << 0 << qint64(30000);
        // The whole line must be a number; the leading 30 is not picked out of it.
        QTest::newRow("number then text") << "30s" << 0 << qint64(30000);
        QTest::newRow("negative") << "-5" << 0 << qint64(30000);
        QTest::newRow("empty") << "" << 0 << qint64(30000);
    }

    void timeout_within_range()
    {
        QFETCH(QString, line);
        QFETCH(int, seconds);
        QFETCH(qint64, lock_wait_ms);
        const server_file f = parse_server_file(QStringLiteral("local\r\n1403\r\n") + line + QStringLiteral("\r\n"));
        QCOMPARE(f.timeout_seconds(), seconds);
        QCOMPARE(lock_wait_milliseconds(f.timeout_seconds()), lock_wait_ms);
        // What the connection is opened with is what the engine waits.
        connection_params p = test::fresh_database_params();
        p.timeout_seconds = f.timeout_seconds();
        auto conn = connection::open(p);
        if (conn->engine() == engine_kind::sqlite)
            QCOMPARE(conn->scalar(QStringLiteral("PRAGMA busy_timeout")).toLongLong(), lock_wait_ms);
        else
            QVERIFY(conn->scalar(QStringLiteral("SELECT 1")).isValid());
    }

    void huge_server_file_is_read_in_part()
    {
        QByteArray text = (server + "\r\n1403\r\n7\r\n").toUtf8();
        // Eight megabytes without a line break, placed after the third line. The server list and
        // the time-out of 7 in front of it must come through unchanged.
        text += QByteArray(8 * 1024 * 1024, 'x');
        write_file(QStringLiteral("SERVER.txt"), text);
        const server_file f = read_server_file(data_root::file(QStringLiteral("SERVER.txt")));
        QVERIFY(f.present);
        QCOMPARE(f.servers, QStringList{server});
        QCOMPARE(f.timeout_seconds(), 7);
    }

    // Why a year cannot be opened goes to the error report; the message
    // stays the one of an unreachable server.
    void unopenable_year_says_why_in_the_error_report_data()
    {
        QTest::addColumn<QByteArray>("content");   // the year file's bytes; empty: a folder in its place
        QTest::addColumn<QString>("reason");
        // On a server the one case is a database that was never created. The content column is
        // filled just to complete the row, since the test writes a year file for the embedded
        // store alone.
        if (!server_entry::parse(server).local) {
            QTest::newRow("missing database") << QByteArray("none") << QStringLiteral("does not exist");
            return;
        }
        // A sound year file cut short after its first part.
        QTemporaryDir scratch;
        connection_params whole;
        whole.database = scratch.filePath(QStringLiteral("whole.sqlite"));
        {
            // The block closes the connection before the file is read below, so that the table and
            // its row are in the main file and not still in a journal beside it.
            auto conn = connection::open(whole);
            conn->exec(QStringLiteral("CREATE TABLE company (serial integer, name varchar(50))"));
            conn->exec(QStringLiteral("INSERT INTO company (serial, name) VALUES (1, 'a')"));
        }
        QFile sound(whole.database);
        QVERIFY(sound.open(QIODevice::ReadOnly));
        // 8192 equal bytes carry no SQLite header, so the engine rejects the file as no database
        // at all.
        QTest::newRow("damaged") << QByteArray(8192, '\x5a') << QStringLiteral("not a database");
        // The first 2000 bytes keep the header, so the file is recognised as a database, but the
        // pages that the header promises are cut off. This gives a different reason from the
        // damaged row.
        QTest::newRow("truncated") << sound.read(2000) << QStringLiteral("malformed");
        QTest::newRow("unreadable (a folder)") << QByteArray() << QStringLiteral("unable to open");
    }

    void unopenable_year_says_why_in_the_error_report()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const server_entry entry = server_entry::parse(server);
        const QString year = test::private_year(entry, false);
        if (entry.local) {
            // Empty content stands for the folder case: a directory is made at the very path where
            // the year's file belongs, so opening it as a file fails.
            if (content.isEmpty())
                QVERIFY(QDir().mkpath(year_store::sqlite_path(year)));
            else
                write_file(QFileInfo(year_store::sqlite_path(year)).fileName(), content);
        }
        write_file(QStringLiteral("SERVER.txt"), (server + "\r\n" + year + "\r\n\r\n").toUtf8());
        // Removed before the attempt, so any reason found afterwards was written by this stage1
        // and not by the previous row.
        QFile::remove(data_root::file(QStringLiteral("Error.txt")));
        login_service service(state);
        QVERIFY(service.load());
        const auto r = service.stage1(server, year);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, login_service::connection_failure_message());
        QVERIFY2(error_report_text().contains(reason, Qt::CaseInsensitive), qPrintable(error_report_text()));
        // A year file that cannot be opened must not be recreated or added to: the 2000 bytes of
        // the truncated row must still be 2000 bytes. The folder case has no size to compare.
        if (entry.local && !content.isEmpty())
            QCOMPARE(QFile(year_store::sqlite_path(year)).size(), qint64(content.size()));   // left as found
    }

    void data_root_and_new_year_files_are_owner_only()
    {
        QTemporaryDir parent;
        // The temporary parent exists, but this folder inside it does not, so the mode checked is
        // the one data_root::set creates it with.
        const QString root = parent.filePath(QStringLiteral("kavon"));
        // The data root holds for the whole process. The old path is put back so that the steps
        // below, and later tests, find their files where they expect them.
        const QString before = data_root::path();
        data_root::set(root);
        QCOMPARE(mode_of(root), 0700);
        data_root::set(before);

        const server_entry entry = server_entry::parse(server);
        if (!entry.local)
            return;   // a server's year databases are the server's files
        const QString year = year_for_login();
        write_file(QStringLiteral("SERVER.txt"), (server + "\r\n" + year + "\r\n\r\n").toUtf8());
        login_service service(state);
        QVERIFY(service.load());
        QVERIFY(service.stage1(server, year).ok);
        QCOMPARE(mode_of(year_store::sqlite_path(year)), 0600);
        // The service still holds its connection here, so SQLite's side files may exist. They can
        // contain the same rows as the main file and need the same mode; when a file is absent
        // there is nothing to check.
        for (const char* journal : {"-wal", "-shm"})
            if (QFile::exists(year_store::sqlite_path(year) + QLatin1String(journal)))
                QCOMPARE(mode_of(year_store::sqlite_path(year) + QLatin1String(journal)), 0600);
    }

    void missing_server_file_stops()
    {
        // Earlier tests leave a SERVER.txt behind, so it has to be removed for load to find none.
        QFile::remove(data_root::file(QStringLiteral("SERVER.txt")));
        login_service service(state);
        QVERIFY(!service.load());
    }

    void fifth_press_ends()
    {
        // The count belongs to the service and needs neither a loaded server file nor a
        // connection. Four presses are allowed and the fifth returns false.
        login_service service(state);
        for (int i = 0; i < 4; ++i)
            QVERIFY(service.count_press());
        QVERIFY(!service.count_press());
    }

    void missing_year_database()
    {
        const server_entry entry = server_entry::parse(server);
        const QString year = test::private_year(entry, false);
        write_file(QStringLiteral("SERVER.txt"), (server + "\r\n" + year + "\r\n\r\n").toUtf8());
        login_service service(state);
        QVERIFY(service.load());
        // A year the server list does not offer is never made.
        QString other;
        // private_year may hand out the same year twice, so it is asked until the two differ;
        // otherwise the year meant to be unlisted would be the one written in SERVER.txt.
        do
            other = test::private_year(entry, false);
        while (other == year);
        auto r = service.stage1(server, other);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, login_service::connection_failure_message());

        r = service.stage1(server, year);
        if (server_entry::parse(server).local) {
            // The embedded store stands in for the administrator: the listed
            // year is created and given every table.
            QVERIFY2(r.ok, qPrintable(r.message));
            QVERIFY(r.tables_created > 300);
            QVERIFY(QFile::exists(year_store::sqlite_path(year)));
            // A second login on the same file must recognise the finished tables: it succeeds and
            // creates 0.
            login_service again(state);
            QVERIFY(again.load());
            const auto second = again.stage1(server, year);
            QVERIFY(second.ok);
            QCOMPARE(second.tables_created, 0);
        } else {
            QVERIFY(!r.ok);
            QCOMPARE(r.message, login_service::connection_failure_message());
        }
    }

    // A listed local year made at login gets its tables whole or not at
    // all: stopped at its first table, midway or at its last, or failing
    // midway, its file goes and the login stays at its first stage; the
    // next login makes it afresh, as a login that was never stopped does.
    void new_local_year_stopped_or_failed_data()
    {
        // fraction places the stop as a share of all the work, for example 0.5 for midway. A value
        // other than -1 in the next column, at, gives the place as a count instead, as in the row
        // that stops after the first table.
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("fails");
        QTest::newRow("stopped at the first table") << 0.0 << -1 << false;
        QTest::newRow("stopped after the first table") << 0.0 << 1 << false;
        QTest::newRow("stopped midway") << 0.5 << -1 << false;
        QTest::newRow("stopped at the last table") << 0.995 << -1 << false;
        QTest::newRow("a failing step midway") << 0.5 << -1 << true;
    }
    void new_local_year_stopped_or_failed()
    {
        QFETCH(double, fraction);
        QFETCH(int, at);
        QFETCH(bool, fails);
        const server_entry entry = server_entry::parse(server);
        if (!entry.local)
            QSKIP("a server's year databases are made by its administrator");
        const QString year = test::private_year(entry, false);
        write_file(QStringLiteral("SERVER.txt"), (server + "\r\n" + year + "\r\n\r\n").toUtf8());
        login_service service(state);
        QVERIFY(service.load());
        qint64 units = 0, done = 0;
        // Replaces the step that runs the building of a new year. The service passes the
        // connection parameters and the work; the test runs that work on a connection of its own
        // with a progress object that throws work_stopped at the chosen point. Returning false
        // reports a stop, returning true a finished year, and an exception a failure.
        service.build_new_year = [&](const connection_params& params,
                                     const std::function<void(connection&, work_progress&)>& work) {
            auto own = connection::open(params);
            test::stopping_progress stop(1, fraction, at);
            try {
                work(*own, stop);
            } catch (const work_stopped&) {
                // Taken from the progress object before the lambda ends, as it is gone afterwards.
                // The checks below use both numbers to show that the work was under way and had
                // not reached its end.
                units = stop.now().units;
                done = stop.now().done;
                // The failing row uses the same interruption but reports it as a database error,
                // so stop and failure are tested at the same point of the work.
                if (fails)
                    throw db_error(28, QStringLiteral("disk"), QStringLiteral("database or disk is full"));
                return false;
            }
            return true;
        };
        const auto r = service.stage1(server, year);
        QVERIFY(!r.ok);
        // A stop was told by the progress window, a failure by the error
        // report: the first stage adds nothing.
        QVERIFY(r.message.isEmpty());
        QVERIFY(units > 300);
        QVERIFY(done < units);
        QVERIFY(!QFile::exists(year_store::sqlite_path(year)));
        // With no connection kept, the login has not moved on to its second stage.
        QVERIFY(!service.shared_connection());

        login_service again(state);
        QVERIFY(again.load());
        const auto whole = again.stage1(server, year);
        QVERIFY2(whole.ok, qPrintable(whole.message));
        // The new login must create as many tables as the interrupted run had planned. A smaller
        // number would mean that something of the half-made year had survived.
        QCOMPARE(qint64(whole.tables_created), units);
    }

    void database_without_unicode_is_refused()
    {
        if (server_entry::parse(server).local)
            QSKIP("the embedded store is always UTF-8");
        const QString year = test::private_year(server_entry::parse(server), false);
        write_file(QStringLiteral("SERVER.txt"), (server + "\r\n" + year + "\r\n").toUtf8());
        {
            connection_params p = year_store::params(server_entry::parse(server), year);
            // The year's database does not exist yet, so the administrator's connection goes to
            // PostgreSQL's standard maintenance database.
            p.database = QStringLiteral("postgres");
            auto admin = connection::open(p);
            // PostgreSQL lets a new database differ in encoding and locale from its template only
            // when that template is template0.
            admin->exec(QStringLiteral("CREATE DATABASE account%1 TEMPLATE template0 ENCODING 'SQL_ASCII' "
                                       "LC_COLLATE 'C' LC_CTYPE 'C'").arg(year));
        }
        login_service service(state);
        QVERIFY(service.load());
        const auto r = service.stage1(server, year);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, login_service::collation_refusal(true));
        // Nothing was built in the refused database.
        auto conn = year_store::open(server_entry::parse(server), year);
        QVERIFY(!conn->sql().table_exists(*conn, QStringLiteral("company")));
    }

    void first_run_is_detected()
    {
        const QString year = year_for_login();
        write_file(QStringLiteral("SERVER.txt"), (server + "\r\n" + year + "\r\n").toUtf8());
        login_service service(state);
        QVERIFY(service.load());
        QVERIFY(service.stage1(server, year).ok);
        QVERIFY(service.companies().empty());
        // There is no company to choose yet, hence 0. The refusal and its message are the ordinary
        // ones; the two flags are what tell a first run from a wrong password.
        auto r = service.stage2(QStringLiteral("x"), QStringLiteral("y"), 0);
        QCOMPARE(r.result, login_service::outcome::refused);
        QCOMPARE(r.message, login_service::wrong_password_message());
        QVERIFY(r.first_run_company);
        QVERIFY(r.first_run_user);

        service.shared_connection()->exec(QStringLiteral("INSERT INTO company (serial, name) VALUES (1, 'a')"));
        // The row was inserted behind the service's back, and companies() returns the list last
        // read, so it has to be read again.
        service.read_companies();
        QCOMPARE(int(service.companies().size()), 1);
        r = service.stage2(QStringLiteral("x"), QStringLiteral("y"), 1);
        QVERIFY(!r.first_run_company);
        QVERIFY(r.first_run_user);
    }

    void refusals_look_alike()
    {
        login_service service(state);
        auto conn = logged_in_year(service);
        // An unknown name, a wrong password and correct details for another company must give the
        // same outcome and message, so the answer does not tell which part was wrong.
        const auto unknown = service.stage2(QStringLiteral("کسي"), QStringLiteral("secret-1234"), 1);
        const auto wrong = service.stage2(QStringLiteral("مدير"), QStringLiteral("wrong"), 1);
        const auto other_company = service.stage2(QStringLiteral("مدير"), QStringLiteral("secret-1234"), 2);
        for (const auto& r : {unknown, wrong, other_company}) {
            QCOMPARE(r.result, login_service::outcome::refused);
            QCOMPARE(r.message, login_service::wrong_password_message());
            QVERIFY(!r.first_run_company && !r.first_run_user);
        }
        // The name, password and company are all correct here, so the refusal comes from the
        // user's flag alone and has its own message.
        const auto disabled = service.stage2(QStringLiteral("غيرفعال"), QStringLiteral("secret-1234"), 1);
        QCOMPARE(disabled.result, login_service::outcome::disabled);
        QCOMPARE(disabled.message, login_service::disabled_user_message());
        // None of the four attempts above may leave a row in the log.
        QVERIFY(!conn->scalar(QStringLiteral("SELECT 1 FROM carbar_control")).isValid());
        // No clear password anywhere in the users' rows.
        QVERIFY(!conn->scalar(QStringLiteral("SELECT 1 FROM carbar WHERE pass_word LIKE ?"), {QStringLiteral("%secret%")}).isValid());
    }

    void login_fills_state_and_logs()
    {
        login_service service(state);
        auto conn = logged_in_year(service);
        login_service::stage2_result r;
        // The name and password carry extra spaces, which the login has to ignore: the state below
        // holds the name without them. A database error is turned into a test failure that shows
        // its source and description.
        try { r = service.stage2(QStringLiteral(" مدير "), QStringLiteral("secret-1234 "), 1); } catch (const db_error& e) { QFAIL(qPrintable(e.source() + u' ' + e.description())); }
        QCOMPARE(r.result, login_service::outcome::logged_in);
        QCOMPARE(state.current_company, short(1));
        QCOMPARE(state.current_user_name, QStringLiteral("مدير"));
        QCOMPARE(state.current_company_name, QStringLiteral("شرکت نمونه"));
        QCOMPARE(state.company_header_1, QStringLiteral("سربرگ"));
        QCOMPARE(state.today_persian.size(), 10);
        const QString instance = server_entry::parse(server).instance_name();
        QCOMPARE(state.print_layout_folder, data_root::file(QStringLiteral("layout_print/") + instance));
        QVERIFY(QDir(state.grid_layout_folder).exists());
        // The folder's name ends in a hyphen and the user's serial, which keeps the grid layouts
        // of different users apart.
        QVERIFY(state.grid_layout_folder.endsWith(u'-' + QString::number(state.current_user_serial)));
        QVERIFY(QDir(data_root::file(QStringLiteral("automation/email"))).exists());

        auto rows = conn->rows(QStringLiteral("SELECT amal, attach, name, company, computer_name, datetime FROM carbar_control"));
        QCOMPARE(int(rows.size()), 1);
        // The login row's date is the session's date.
        QCOMPARE(rows[0][5].toString().left(10), state.today_persian);
        QCOMPARE(rows[0][0].toString(), QStringLiteral("ورود"));
        QCOMPARE(rows[0][1].toString(), QStringLiteral(" ورود به سيستم  کاونخانه و پيگيري مكاتبات "));
        QCOMPARE(rows[0][3].toInt(), 1);
        QVERIFY(!rows[0][4].toString().isEmpty());

        write_logout(*conn, state);
        // Sorted by the text and not by time: the word for logout begins with a letter that comes
        // before the first letter of the login word, so the later row is rows[0].
        rows = conn->rows(QStringLiteral("SELECT amal FROM carbar_control ORDER BY amal"));
        QCOMPARE(int(rows.size()), 2);
        QCOMPARE(rows[0][0].toString(), QStringLiteral("خروج"));
    }

    void marker_files_and_folders()
    {
        QFile::remove(data_root::file(QStringLiteral("cinema.txt")));
        // The marker is the file's presence, so an empty file is enough to set it, and the absence
        // of the other file must clear its flag.
        write_file(QStringLiteral("velmora.txt"), "");
        QDir(data_root::file(QStringLiteral("backup_place"))).removeRecursively();
        prepare_before_login(state);
        QVERIFY(!state.cinema_marker);
        QVERIFY(state.velmora_marker);
        QVERIFY(!state.right_keys.isEmpty());
        for (const QString& folder : program_folders())
            QVERIFY2(QDir(data_root::file(folder)).exists(), qPrintable(folder));
    }

    void enter_moves_between_boxes()
    {
        login_service service(state);
        auto conn = logged_in_year(service);
        pass_word form(service);
        int messages = 0;
        // Takes the place of the message box, which would wait for a user, and counts the refusals
        // instead.
        form.show_message = [&](const QString&) { ++messages; };
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* user = form.findChild<QLineEdit*>(QStringLiteral("user_name"));
        auto* password = form.findChild<QLineEdit*>(QStringLiteral("password"));
        // The first confirm completes stage one and opens the boxes for name and password; before
        // that they could not be tested for focus.
        form.confirm();
        QVERIFY(form.in_stage_two());
        user->setFocus();
        QTest::keyClick(user, Qt::Key_Return);
        QTRY_VERIFY(password->hasFocus());
        // Both boxes are still empty, so if Enter confirmed the form here, a refusal would be
        // counted.
        QTest::keyClick(password, Qt::Key_Return);
        // Neither Enter confirmed the form: no refusal was shown.
        QCOMPARE(messages, 0);
        QVERIFY(form.isVisible());
    }

    // The form's captions stand on their pale green ground in black, also
    // those of the stage not yet open (disabled boxes grey their text), and
    // keep it once the second stage opens.
    void captions_keep_their_ground_and_black_text()
    {
        login_service service(state);
        auto conn = logged_in_year(service);
        pass_word form(service);
        form.show_message = [](const QString&) {};
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A lambda, since the same check runs before and after the second stage opens. The
        // comparisons inside return from the lambda alone, which is why currentTestFailed is asked
        // after the first call.
        const auto check = [&form] {
            const QList<QLabel*> captions = form.findChildren<QLabel*>();
            QCOMPARE(captions.size(), 5);
            for (QLabel* caption : captions) {
                if (!caption->isVisible())
                    continue;
                const QImage picture = caption->grab().toImage();
                // The corner pixel lies outside the text and so shows the ground colour.
                QCOMPARE(QColor(picture.pixel(0, 0)), QColor(228, 238, 211));
                // Searches for the darkest pixel of the caption. The ground has a grey value of
                // 230, and smoothed letters need not contain pure black, so a value under 40 is
                // accepted as black text while greyed text stays lighter.
                int darkest = 255;
                for (int y = 0; y < picture.height(); ++y)
                    for (int x = 0; x < picture.width(); ++x)
                        darkest = std::min(darkest, qGray(picture.pixel(x, y)));
                QVERIFY2(darkest < 40, qPrintable(caption->text()));
            }
        };
        check();
        if (QTest::currentTestFailed())
            return;
        form.confirm();
        QVERIFY(form.in_stage_two());
        check();
    }

    void reminder_one_in_ten()
    {
        login_state s;
        s.zoom_percent = 0;
        // The draw is passed in as a function, so the test decides it: 1 shows the reminders, 0
        // shows none. A zoom of 0 gives one reminder and a zoom of 25 gives none.
        QCOMPARE(occasional_reminders(s, [] { return 1; }).size(), 1);
        QVERIFY(occasional_reminders(s, [] { return 0; }).isEmpty());
        s.zoom_percent = 25;
        QVERIFY(occasional_reminders(s, [] { return 1; }).isEmpty());
        // The encryption report joins the reminders of the same draw.
        const auto unprotected = [] { return QStringLiteral("report"); };
        // The zoom is still 25 and adds nothing, so the report must be the only entry. An empty
        // report, as in the last check, must not add a blank one.
        QCOMPARE(occasional_reminders(s, [] { return 1; }, unprotected), QStringList{QStringLiteral("report")});
        QVERIFY(occasional_reminders(s, [] { return 0; }, unprotected).isEmpty());
        QVERIFY(occasional_reminders(s, [] { return 1; }, [] { return QString(); }).isEmpty());
    }
};

// Supplies the program's main function. The class is declared in a .cpp file, so the code that moc
// generates for Q_OBJECT has to be included after it.
KAVON_DB_TEST_MAIN(tst_login)
#include "tst_login.moc"
