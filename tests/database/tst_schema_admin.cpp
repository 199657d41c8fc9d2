// The administrator's command on the engine under test: create-year builds a
// year database that check then finds current; a second create-year changes
// nothing; bad input is refused without touching anything.
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QtTest>

#include "database/connection.h"
#include "database/data_root.h"
#include "database/year_store.h"
#include "tests/support/admin_tool.h"
#include "tests/support/test_database.h"

using namespace kavon;

using run_result = test::admin_run;

// Runs the administrator's tool as a separate process and judges it by exit code and output text.
// The server and year chosen in initTestCase are shared by the tests, and the year's database is
// dropped at the end when it lives on a server.
class tst_schema_admin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void create_then_check();
    void refuses_bad_input_data();
    void refuses_bad_input();
    void unknown_login_said_plainly();
    void cleanupTestCase();

private:
    run_result admin(const QStringList& args);
    QString program_;
    QString server_;
    // The process id modulo 9000, plus 1000, gives 1000 to 9999, so the text has the four digits
    // create-year asks for. Process 123456, for example, gives 6456 + 1000 = 7456.
    QString year_;
};

run_result tst_schema_admin::admin(const QStringList& args)
{
    // The tool is given the same data root as this process, so both work with the same settings
    // and files.
    return test::run_admin_tool(data_root::path(), args, {}, 120000);
}

void tst_schema_admin::initTestCase()
{
    // The tool is built beside the tests: build/admin_tool/kavon-admin.
    program_ = test::admin_tool_path();
    // A failure here stops the run at once, since Qt Test skips the test functions when
    // initTestCase fails.
    QVERIFY2(QFile::exists(program_), qPrintable(program_));
    server_ = test::test_server_text();
    // A year of its own per test process, so runs on one cluster never meet.
    year_ = QString::number(1000 + QCoreApplication::applicationPid() % 9000);
    const server_entry server = server_entry::parse(server_);
    // Process ids come round again, so a year of the same number may be left from an earlier run
    // that ended early. It has to go first, because create_then_check expects to create the
    // database itself.
    if (!server.local && year_store::exists(server, year_)) {
        connection_params p = year_store::params(server, year_);
        // PostgreSQL refuses to drop the database a session is connected to, so the command goes
        // through the postgres database.
        p.database = QStringLiteral("postgres");
        connection::open(p)->exec(QStringLiteral("DROP DATABASE %1").arg(year_store::database_name(year_)));
    }
}

void tst_schema_admin::cleanupTestCase()
{
    const server_entry server = server_entry::parse(server_);
    // Qt Test calls this function even when initTestCase failed, so the year may still be empty
    // here.
    if (!server.local && !year_.isEmpty() && year_store::exists(server, year_)) {
        connection_params p = year_store::params(server, year_);
        p.database = QStringLiteral("postgres");
        connection::open(p)->exec(QStringLiteral("DROP DATABASE %1").arg(year_store::database_name(year_)));
    }
}

void tst_schema_admin::create_then_check()
{
    // The prefix is written out instead of being asked from year_store, so the tool's output is
    // held against a fixed name.
    const QString database = QStringLiteral("account") + year_;
    // For the first run only the telling parts of the output are checked: the database made, the
    // number of tables and the closing report.
    const run_result first = admin({QStringLiteral("create-year"), server_, year_});
    QVERIFY2(first.code == 0, qPrintable(first.out + first.err));
    QVERIFY2(first.out.contains(database + QStringLiteral(" created\n")), qPrintable(first.out));
    QVERIFY(first.out.contains(QStringLiteral("344 tables created\n")));
    QVERIFY(first.out.endsWith(QStringLiteral("344 of 344 tables\nlayout current\n")));

    // Here the whole output must match, so an extra line would also fail.
    const run_result check = admin({QStringLiteral("check"), server_, year_});
    QCOMPARE(check.code, 0);
    QCOMPARE(check.out, database + QStringLiteral(": 344 of 344 tables\nlayout current\n"));

    const run_result again = admin({QStringLiteral("create-year"), server_, year_});
    QCOMPARE(again.code, 0);
    QCOMPARE(again.out, database + QStringLiteral(" exists\n0 tables created\n") + database
                            + QStringLiteral(": 344 of 344 tables\nlayout current\n"));

    // A table dropped behind the program's back is reported, and the next
    // create-year gives it back.
    {
        // The connection closes at the end of this block, before the tool opens the same database.
        auto conn = year_store::open(server_entry::parse(server_), year_);
        conn->exec(QStringLiteral("DROP TABLE tittle_report"));
    }
    const run_result differs = admin({QStringLiteral("check"), server_, year_});
    // The exit codes differ by meaning: 0 for a current layout, 1 for a layout that differs, 2 for
    // a command that was refused.
    QCOMPARE(differs.code, 1);
    QCOMPARE(differs.out, database + QStringLiteral(": 343 of 344 tables\nmissing table tittle_report\n"));
    const run_result repaired = admin({QStringLiteral("create-year"), server_, year_});
    QVERIFY(repaired.out.contains(QStringLiteral("1 tables created\n")));
    QCOMPARE(admin({QStringLiteral("check"), server_, year_}).code, 0);
}

void tst_schema_admin::refuses_bad_input_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    QTest::newRow("no command") << QStringList{} << 2 << "usage:";
    QTest::newRow("unknown command") << QStringList{"drop-year", "local", "1403"} << 2 << "usage:";
    QTest::newRow("three-digit year") << QStringList{"create-year", "local", "140"} << 2 << "four digits";
    // This text has four characters, so checking the length alone would let it through.
    QTest::newRow("year with a name in it") << QStringList{"create-year", "local", "14;3"} << 2 << "four digits";
    // The year is well formed, so it is refused only because its database is absent. The years
    // chosen in initTestCase start at 1000, so no run of this test creates it.
    QTest::newRow("check of a year that does not exist") << QStringList{"check", "local", "0999"} << 2 << "no database account0999";
}

void tst_schema_admin::refuses_bad_input()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    // File names in the data root are listed before and after, so a refused command that created
    // or removed a file there would be noticed.
    const QStringList before = QDir(data_root::path()).entryList(QDir::Files);
    const run_result r = admin(args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(QDir(data_root::path()).entryList(QDir::Files), before);
}

// A station whose database login the server does not know (the first
// PostgreSQL station before `sql_login_name` is set) is told so in Persian,
// naming the settings, never in the server's English.
void tst_schema_admin::unknown_login_said_plainly()
{
    if (server_entry::parse(server_).local)
        QSKIP("the embedded store has no database login");
    const QString kept = installation_settings::value(QStringLiteral("sql_login_name"));
    // The tool reads this setting from the shared data root, so it will try to log in with a role
    // the server does not have.
    QVERIFY(installation_settings::set_value(QStringLiteral("sql_login_name"), QStringLiteral("kavon_no_such_role")));
    const run_result r = admin({QStringLiteral("create-year"), server_, year_});
    // Put back before the results are checked, because a failed check returns from the function at
    // once. The setting would then stay wrong for cleanupTestCase, which also has to log in.
    QVERIFY(installation_settings::set_value(QStringLiteral("sql_login_name"), kept));
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(QStringLiteral("ورود را نپذيرفت")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("sql_login_name")), qPrintable(r.err));
    // Neither the server's own wording nor the refused role name may reach the user.
    QVERIFY2(!r.err.contains(QStringLiteral("does not exist")) && !r.err.contains(QStringLiteral("kavon_no_such_role")),
             qPrintable(r.err));
}

KAVON_DB_TEST_MAIN(tst_schema_admin)
#include "tst_schema_admin.moc"
