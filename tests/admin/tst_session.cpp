/*
 * Tests moving a logged-in session to another company or fiscal year, against real databases.
 * Before each test a fresh year database is filled with two companies and four user rows; a test
 * then builds a login state over it, calls the change and inspects the result, the state, the
 * shared rights or the log table. Refused and failed changes must leave the session where it was,
 * while a successful one replaces it and is logged. Tests that need further years reserve them by
 * name, and the reserved years are dropped at the end of the run.
 */
#include <QFile>
#include <QtTest>

#include "access/right_keys.h"
#include "admin/session_switch.h"
#include "access/user_repository.h"
#include "access/user_rights.h"
#include "admin/company_register.h"
#include "database/connection.h"
#include "database/data_root.h"
#include "database/dialect.h"
#include "database/schema_builder.h"
#include "database/year_store.h"
#include "services/login_state.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

const companies::log_actor setup_actor{1, QStringLiteral("نصب"), 1};

// Returns the key under which the register saved the company. The logo path is built from the
// name, so the company change test can tell from the path alone whose logo the session took over.
short add_company(connection& conn, const QString& name, const QString& header)
{
    companies::company_record c;
    c.name = name;
    c.description1 = header;
    c.arm = QStringLiteral("/srv/logo-") + name + QStringLiteral(".png");
    return short(companies::company_register(conn).save(c, nullptr, setup_actor).key.toInt());
}

// The default active value 0 stands for a user who may log in; the disabled user is made with 1.
// The resize factor 12 is what the company change test later expects as the session's zoom
// percent.
int add_user(connection& conn, const QString& name, short company, const QString& password, QStringList keys,
             short active = 0)
{
    user_record u;
    u.name = name;
    u.company = company;
    u.settings.active = active;
    u.settings.zarib_resize = 12;
    u.settings.backup_place = QStringLiteral("/srv/backup/") + name;
    for (const QString& key : keys)
        u.menu_rights.push_back({QStringLiteral("عنوان ") + key, key});
    user_repository(conn).save(u, password);
    return u.serial;
}

// Counts the rows of every company and action, so any entry written by mistake shows up as a
// difference.
int log_rows(connection& conn)
{
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM carbar_control")).toInt();
}

// The state a session is in after logging in to company 1 as "ali".
login_state logged_in(std::shared_ptr<connection> conn, const QString& server, const QString& year)
{
    login_state s;
    fill_right_keys(s);
    s.server_name = server;
    s.current_fiscal_year = year;
    s.current_company = 1;
    s.current_company_name = QStringLiteral("شركت اول");
    s.company_header_1 = QStringLiteral("سرفصل اول");
    // Company 1 and user 1 must agree with the first company and the first user that fill() adds.
    s.current_user_serial = 1;
    s.current_user_name = QStringLiteral("علي");
    // The parameter is a copy of the caller's pointer, so the test keeps its own hold on the
    // connection after this move.
    s.shared_connection = std::move(conn);
    return s;
}

// Everything a change could alter in a database: its tables, their columns
// and indexes, and the number of log rows.
QStringList database_picture(connection& conn)
{
    QStringList out;
    for (const auto& [name, table] : conn.sql().read_catalogue(conn)) {
        QStringList columns;
        for (const catalogue_column& c : table.columns)
            columns << c.name + u' ' + c.type + (c.not_null ? QStringLiteral(" not null ") : QStringLiteral(" "))
                    + c.default_sql;
        QStringList indexes = table.indexes;
        // Sorted so that a different listing order of the same indexes cannot make two equal
        // pictures differ.
        indexes.sort();
        out << name + QStringLiteral(": ") + columns.join(u',') + QStringLiteral(" / ") + indexes.join(u',');
    }
    // A year without tables has no log to count, and the query would fail there; its picture then
    // consists of the catalogue alone.
    if (conn.sql().table_exists(conn, QStringLiteral("carbar_control")))
        out << QStringLiteral("log rows %1").arg(log_rows(conn));
    return out;
}

} // namespace

// The connection is renewed before each test and let go after it, whereas the server text and the
// list of reserved years last for the whole run.
class tst_session : public QObject {
    Q_OBJECT

    QString server_;
    std::shared_ptr<connection> conn_;
    QStringList made_years_;

    // A year no other program running beside this one takes or drops: a
    // year merely unused now may be the neighbour of one another program
    // reserves, and that program drops its neighbours when it ends.
    QString unused_year()
    {
        // Asks again until the year is not yet on the list, so two calls give two different years
        // even before either database is created.
        for (;;) {
            const QString year = test::private_year(server_entry::parse(server_), false);
            if (!made_years_.contains(year)) {
                made_years_ << year;
                return year;
            }
        }
    }

    // Gives a year with the complete set of tables but no companies or users; the caller adds
    // those it needs. The database has to be created before it can be opened.
    std::shared_ptr<connection> make_year(const QString& year)
    {
        const server_entry server = server_entry::parse(server_);
        year_store::create(server, year);
        std::shared_ptr<connection> conn = year_store::open(server, year);
        create_year_tables(*conn);
        return conn;
    }

    // Year database with two companies: ali (rights in both), a disabled
    // user and a user of company 2 only.
    void fill(connection& conn, const QString& ali_password)
    {
        // The order of these calls fixes the serials the tests count on: companies 1 and 2, and
        // user 2 for the second "علي" row.
        add_company(conn, QStringLiteral("شركت اول"), QStringLiteral("سرفصل اول"));
        add_company(conn, QStringLiteral("شركت دوم"), QStringLiteral("سرفصل دوم"));
        add_user(conn, QStringLiteral("علي"), 1, ali_password,
                 {QStringLiteral("menu_amkan"), QStringLiteral("MENU_AMKAN_SMS"), QStringLiteral("menu_amkan_carbar")});
        // The same name with another password and other rights: a user row belongs to one company.
        // "11111" therefore fits only company 1 and "22222" only company 2, which shows whose row
        // a change has consulted.
        add_user(conn, QStringLiteral("علي"), 2, QStringLiteral("22222"), {QStringLiteral("menu_kavon")});
        // The trailing 1 is the active value that makes this user disabled.
        add_user(conn, QStringLiteral("مهدي"), 2, QStringLiteral("33333"), {QStringLiteral("menu_kavon")}, 1);
        add_user(conn, QStringLiteral("سارا"), 2, QStringLiteral("44444"), {QStringLiteral("menu_amkan")});
    }

private slots:
    void initTestCase() { server_ = test::test_server_text(); }

    void init()
    {
        conn_ = test::fresh_database();
        create_year_tables(*conn_);
        fill(*conn_, QStringLiteral("11111"));
        // The rights are shared between tests, so rights left by an earlier one could otherwise
        // satisfy a check in the next.
        current_rights().clear();
    }

    void cleanup() { conn_.reset(); }

    void cleanupTestCase()
    {
        const server_entry server = server_entry::parse(server_);
        // With a local server the reserved years are not dropped here.
        if (server.local)
            return;
        // Year "0000" need not exist: its parameters only supply the server and login details, and
        // the database name is replaced before connecting.
        connection_params p = year_store::params(server, QStringLiteral("0000"));
        // PostgreSQL cannot drop the database a session is connected to, so the drops are sent
        // from the maintenance database.
        p.database = QStringLiteral("postgres");
        auto admin = connection::open(p);
        // IF EXISTS covers a year that was reserved but never created. PostgreSQL refuses the drop
        // while another session is connected, so tests must not keep connections to these years in
        // members.
        for (const QString& year : made_years_)
            admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(year_store::database_name(year)));
    }

    void company_change_refusals_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        using o = session::switch_result::outcome;
        // The name and password do fit a row in company 2, yet company 0 must give its own outcome
        // rather than a password refusal.
        QTest::newRow("no company") << 0 << QStringLiteral("علي") << QStringLiteral("22222") << int(o::no_company)
                                    << session::texts::no_company;
        // This is the user's valid password in company 1, so the row fails only if the target
        // company's user is the one consulted.
        QTest::newRow("wrong password") << 2 << QStringLiteral("علي") << QStringLiteral("11111") << int(o::refused)
                                        << session::texts::wrong_password;
        // The password of another company's user does not pass.
        QTest::newRow("password of another company") << 1 << QStringLiteral("سارا") << QStringLiteral("44444")
                                                     << int(o::refused) << session::texts::wrong_password;
        // Same outcome and message as for a wrong password, so the answer does not tell whether
        // the name exists.
        QTest::newRow("unknown user") << 2 << QStringLiteral("ناشناس") << QStringLiteral("22222") << int(o::refused)
                                      << session::texts::wrong_password;
        // The password is right here: the separate message for a disabled user is expected once
        // name and password match.
        QTest::newRow("disabled user") << 2 << QStringLiteral("مهدي") << QStringLiteral("33333") << int(o::disabled)
                                       << session::texts::disabled_user;
    }

    void company_change_refusals()
    {
        QFETCH(int, company);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        login_state state = logged_in(conn_, server_, QStringLiteral("1403"));
        // Counted after the database was filled, so only rows written by the change itself can
        // alter the number.
        const int logs = log_rows(*conn_);
        const auto r = session::change_company(state, short(company), user, password);
        QCOMPARE(int(r.result), outcome);
        QCOMPARE(r.message, message);
        QCOMPARE(state.current_company, short(1));
        QCOMPARE(state.current_user_name, QStringLiteral("علي"));
        QCOMPARE(log_rows(*conn_), logs);
    }

    void company_change_builds_the_new_session()
    {
        login_state state = logged_in(conn_, server_, QStringLiteral("1403"));
        int window_calls = 0;
        session::switch_hooks hooks;
        hooks.apply_rights_to_window = [&](const rights_result&) { ++window_calls; };
        // The name ends in a blank on purpose of the check: the user must be found all the same.
        const auto r = session::change_company(state, 2, QStringLiteral("علي "), QStringLiteral("22222"), hooks);
        QCOMPARE(int(r.result), int(session::switch_result::outcome::switched));
        QCOMPARE(r.message, session::texts::company_changed);
        QCOMPARE(state.current_company, short(2));
        QCOMPARE(state.current_company_name, QStringLiteral("شركت دوم"));
        QCOMPARE(state.company_header_1, QStringLiteral("سرفصل دوم"));
        QCOMPARE(state.company_logo_path, QStringLiteral("/srv/logo-شركت دوم.png"));
        QCOMPARE(state.current_user_serial, 2);
        QCOMPARE(state.zoom_percent, short(12));
        QVERIFY(state.grid_layout_folder.endsWith(QStringLiteral("-2")));
        // The layout folder must have been created on disk, not just named in the state.
        QVERIFY(QFile::exists(state.grid_layout_folder));
        // The rights are those of company 2: the tools flag of company 1 is gone.
        QVERIFY(current_rights().has_right(QStringLiteral("menu_kavon")));
        QVERIFY(!current_rights().flags().right_sms);
        QCOMPARE(window_calls, 1);

        // The filter on the action keeps other log rows, such as those from filling the database,
        // out of the count.
        const auto log = conn_->rows(QStringLiteral("SELECT serial, amal, attach, company FROM carbar_control "
                                                    "WHERE amal = 'تغيير'"));
        QCOMPARE(int(log.size()), 1);
        QCOMPARE(log[0][0].toInt(), 2);
        // The doubled word is expected: the sentence has its own word for company, and the
        // company's name begins with the same word.
        QCOMPARE(log[0][2].toString(), QStringLiteral(" تغيير شركت فعال از شركت اول به شركت شركت دوم"));
        QCOMPARE(log[0][3].toInt(), 2);
    }

    void a_failing_step_leaves_the_session_data()
    {
        QTest::addColumn<QString>("failing_step");
        // These must match the step names that the change passes to before_step. With a misspelt
        // name nothing would be thrown, the change would succeed and the test would fail on the
        // outcome.
        for (const char* s : {"check", "state", "rights", "upgrade", "log"})
            QTest::newRow(s) << QString::fromLatin1(s);
    }

    void a_failing_step_leaves_the_session()
    {
        QFETCH(QString, failing_step);
        login_state state = logged_in(conn_, server_, QStringLiteral("1403"));
        // init() has cleared the rights, so a marker right is set first; it must still be there
        // after the failure.
        rights_result before;
        before.held.insert(QStringLiteral("MENU_AMKAN"));
        current_rights().set(before);
        const int logs = log_rows(*conn_);

        session::switch_hooks hooks;
        // Throws from inside the change when the named step is announced, so every earlier step
        // has already had its turn.
        hooks.before_step = [&](const QString& s) {
            if (s == failing_step)
                throw db_error(-99, QStringLiteral("test"), QStringLiteral("injected"));
        };
        // Silences the reporter for the injected error alone.
        set_error_reporter([](const db_error&) {});
        const auto r = session::change_company(state, 2, QStringLiteral("علي"), QStringLiteral("22222"), hooks);
        // Put back before the first check, because a failing QCOMPARE returns from the function
        // and would leave the silent reporter in place for later tests.
        set_error_reporter(nullptr);
        QCOMPARE(int(r.result), int(session::switch_result::outcome::failed));
        QCOMPARE(state.current_company, short(1));
        QCOMPARE(state.current_company_name, QStringLiteral("شركت اول"));
        QCOMPARE(state.company_header_1, QStringLiteral("سرفصل اول"));
        QCOMPARE(state.current_user_serial, 1);
        // The marker was stored in upper case and is asked for in lower case, so this also relies
        // on a lookup that ignores case.
        QVERIFY(current_rights().has_right(QStringLiteral("menu_amkan")));
        QVERIFY(!current_rights().has_right(QStringLiteral("menu_kavon")));
        QCOMPARE(log_rows(*conn_), logs);
    }

    // The target year's own users decide, the target's company gives the
    // headers, and the change is logged in the target year.
    void year_change_reads_the_target_year()
    {
        const QString year_a = unused_year();
        const QString year_b = unused_year();
        std::shared_ptr<connection> a = make_year(year_a);
        fill(*a, QStringLiteral("11111"));
        std::shared_ptr<connection> b = make_year(year_b);
        // This company is the first in its year and gets serial 1, just like the one in the other
        // year. Only the name and header differ, so they reveal which database the session was
        // built from.
        add_company(*b, QStringLiteral("شركت سال نو"), QStringLiteral("سرفصل سال نو"));
        add_user(*b, QStringLiteral("علي"), 1, QStringLiteral("55555"), {QStringLiteral("menu_monshi")});

        login_state state = logged_in(a, server_, year_a);
        const QStringList years = session::year_list(state);
        QVERIFY(years.indexOf(year_a) >= 0 && years.indexOf(year_b) >= 0);
        // The later year must be listed first. Which of the two reserved years is the later one
        // isn't known beforehand, hence max and min; as text they compare like numbers because
        // years have equal length.
        QCOMPARE(years.indexOf(std::max(year_a, year_b)) < years.indexOf(std::min(year_a, year_b)), true);

        // The password of the current year does not open the target year.
        const int logs_a = log_rows(*a);
        auto r = session::change_fiscal_year(state, year_b, 1, QStringLiteral("علي"), QStringLiteral("11111"));
        QCOMPARE(int(r.result), int(session::switch_result::outcome::refused));
        QCOMPARE(r.message, session::texts::no_user_in_year);
        QCOMPARE(state.current_fiscal_year, year_a);
        QVERIFY(state.shared_connection == a);

        r = session::change_fiscal_year(state, year_b, 1, QStringLiteral("علي"), QStringLiteral("55555"));
        QCOMPARE(int(r.result), int(session::switch_result::outcome::switched));
        QCOMPARE(r.message, session::texts::year_changed);
        // The replaced connection is handed back in the result, so the caller holds it and decides
        // when to let it go.
        QVERIFY(r.retired_connection == a);
        QCOMPARE(state.current_fiscal_year, year_b);
        QVERIFY(state.shared_connection != a);
        QVERIFY(state.shared_connection->params().database.contains(year_store::database_name(year_b)));
        QCOMPARE(state.current_company_name, QStringLiteral("شركت سال نو"));
        QCOMPARE(state.company_header_1, QStringLiteral("سرفصل سال نو"));
        QVERIFY(current_rights().has_right(QStringLiteral("menu_monshi")));
        QCOMPARE(log_rows(*a), logs_a);
        const auto log = state.shared_connection->rows(
            QStringLiteral("SELECT attach, company FROM carbar_control WHERE amal = 'تغيير'"));
        QCOMPARE(int(log.size()), 1);
        QCOMPARE(log[0][0].toString(), QStringLiteral(" تغيير شركت و سال فعال از شركت اول - ") + year_a
                                           + QStringLiteral(" به شركت و سال شركت سال نو - ") + year_b);
    }

    // A refused year change is decided on the target as it stands: nothing
    // in it (nor in the session's own year) is built, upgraded or logged. A
    // target still behind the current layout is only brought current for a
    // user whose password it knows.
    void refused_year_change_leaves_the_target()
    {
        const server_entry server = server_entry::parse(server_);
        // Returns the year together with an open connection to it. Without users the database
        // exists but has no tables, so it can be opened while there is nothing to check a password
        // against.
        auto target_year = [&](bool with_users) {
            const QString year = unused_year();
            year_store::create(server, year);
            std::shared_ptr<connection> b = year_store::open(server, year);
            if (with_users) {
                // Only the tables a year change reads and writes: the test
                // stays quick on a busy server.
                test::create_tables(*b, {"company", "carbar", "carbar_report", "carbar_control", "kavon_adari"});
                // The serial is given outright so that the users and the attempts below can rely
                // on company 1.
                b->exec(QStringLiteral("INSERT INTO company (serial, name) VALUES (1, ?)"), {QStringLiteral("شركت سال نو")});
                add_user(*b, QStringLiteral("علي"), 1, QStringLiteral("55555"), {QStringLiteral("menu_monshi")});
                add_user(*b, QStringLiteral("مهدي"), 1, QStringLiteral("66666"), {QStringLiteral("menu_monshi")}, 1);
            }
            return std::make_pair(year, b);
        };
        // The older layout is the same year once a column is dropped.
        const auto current = target_year(true);
        const auto empty = target_year(false);
        // A copy of the pair, naming the same year and sharing the same connection. Once the
        // column is dropped, "current" is the older layout as well.
        const auto older = current;

        using o = session::switch_result::outcome;
        struct attempt {
            const char* label;
            std::pair<QString, std::shared_ptr<connection>> target;
            QString user, password;
            o outcome;
        };
        // The order counts: rows that need the full layout come before the column is dropped, and
        // the row that switches comes last because it changes the target.
        const attempt attempts[] = {
            {"wrong password", current, QStringLiteral("علي"), QStringLiteral("11111"), o::refused},
            {"unknown user", current, QStringLiteral("ناشناس"), QStringLiteral("55555"), o::refused},
            {"disabled user", current, QStringLiteral("مهدي"), QStringLiteral("66666"), o::disabled},
            {"no tables", empty, QStringLiteral("علي"), QStringLiteral("55555"), o::refused},
            {"older layout, wrong password", older, QStringLiteral("علي"), QStringLiteral("11111"), o::refused},
            {"older layout, right password", older, QStringLiteral("علي"), QStringLiteral("55555"), o::switched},
        };
        const QStringList before_own = database_picture(*conn_);
        // Remembers which database the picture belongs to. Refused attempts must not alter the
        // target, so one picture serves consecutive rows: the first three share one, and the empty
        // year gets its own.
        connection* pictured = nullptr;
        QStringList before;
        for (const attempt& t : attempts) {
            const QByteArray label(t.label);
            if (label == "older layout, wrong password") {
                current.second->exec(QStringLiteral("ALTER TABLE carbar DROP COLUMN dashbord"));
                // Forces a new picture, taken with the column already gone.
                pictured = nullptr;
            }
            connection& b = *t.target.second;
            if (pictured != &b) {
                pictured = &b;
                before = database_picture(b);
            }
            int upgrades = 0;
            session::switch_hooks hooks;
            // Brings back the one column the older layout lacks.
            hooks.upgrade = [&](connection& target) {
                ++upgrades;
                // Adding a column that is already there would be an error, so it is looked up
                // first.
                if (!target.sql().column_exists(target, QStringLiteral("carbar"), QStringLiteral("dashbord")))
                    target.exec(QStringLiteral("ALTER TABLE carbar ADD COLUMN dashbord INT DEFAULT 0"));
            };
            // Each attempt starts from a new session on the test's own year, so no attempt builds
            // on the one before.
            login_state state = logged_in(conn_, server_, QStringLiteral("1403"));
            const auto r = session::change_fiscal_year(state, t.target.first, 1, t.user, t.password, hooks);
            // The attempts run in a loop instead of data rows, so the label is what tells which
            // one failed.
            QVERIFY2(int(r.result) == int(t.outcome), label);
            if (t.outcome == o::switched) {
                QCOMPARE(upgrades, 1);
                QCOMPARE(state.current_fiscal_year, t.target.first);
                QVERIFY(state.shared_connection->sql().column_exists(*state.shared_connection,
                                                                     QStringLiteral("carbar"), QStringLiteral("dashbord")));
                // A successful change upgrades and logs in the target, so the checks for an
                // untouched target do not apply to it.
                continue;
            }
            QVERIFY2(upgrades == 0, label);
            QVERIFY2(database_picture(b) == before, label);
            QVERIFY2(state.shared_connection == conn_, label);
        }
        // Holds after the successful attempt too: leaving a year must write nothing in it.
        QCOMPARE(database_picture(*conn_), before_own);
    }

    void year_change_refusals()
    {
        login_state state = logged_in(conn_, server_, QStringLiteral("1403"));
        using o = session::switch_result::outcome;
        // Company 0 decides the outcome before the missing year does: the same empty year with
        // company 1 on the next line gives a different result.
        QCOMPARE(int(session::change_fiscal_year(state, QString(), 0, {}, {}).result), int(o::no_company));
        QCOMPARE(int(session::change_fiscal_year(state, QString(), 1, {}, {}).result), int(o::nothing));
        QCOMPARE(int(session::change_fiscal_year(state, QStringLiteral("12ab"), 1, {}, {}).result), int(o::no_year));
        const QString missing = unused_year();
        // This year must never come to exist, so it is taken off the list of databases to drop.
        made_years_.removeAll(missing);
        // A well-formed year without a database ends in the same outcome as the malformed "12ab"
        // above.
        QCOMPARE(int(session::change_fiscal_year(state, missing, 1, QStringLiteral("علي"), QStringLiteral("11111")).result),
                 int(o::no_year));
        QVERIFY(!year_store::exists(server_entry::parse(server_), missing));   // nothing created on the way
        QVERIFY(state.shared_connection == conn_);
    }
};

KAVON_DB_TEST_MAIN(tst_session)
#include "tst_session.moc"
