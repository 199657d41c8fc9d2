#include <QTest>

#include "access/user_repository.h"
#include "access/user_rights.h"
#include "app/startup.h"
#include "database/connection.h"
#include "database/schema_builder.h"
#include "services/login_state.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

QStringList errors;   // what the error reporter received
void record_error(const db_error& e) { errors << e.description(); }

// A user whose dashboard is still due; returns the serial.
int add_user(connection& conn)
{
    user_record u;
    u.name = QStringLiteral("مدير");
    u.company = 1;
    u.menu_rights.push_back({QStringLiteral("عنوان"), QStringLiteral("menu_amkan")});
    user_repository(conn).save(u, QStringLiteral("12345"));
    return u.serial;
}

login_state session(std::shared_ptr<connection> conn, int user_serial)
{
    login_state state;
    state.shared_connection = std::move(conn);
    state.current_company = 1;
    state.current_user_serial = user_serial;
    state.current_user_name = QStringLiteral("مدير");
    return state;
}

} // namespace

// The steps after the login: each runs in order, and a database error in one
// is reported and does not stop the next (nor the program).
class tst_after_login : public QObject {
    Q_OBJECT

    QStringList ran;

    after_login_steps steps(bool dashboard_exists)
    {
        after_login_steps s;
        s.show_window = [this] { ran << QStringLiteral("window"); };
        s.set_up_inbox_alert = [this](connection&) { ran << QStringLiteral("alert"); };
        s.dashboard_exists = [dashboard_exists] { return dashboard_exists; };
        s.open_dashboard = [this] {
            ran << QStringLiteral("dashboard");
            return true;
        };
        return s;
    }

private slots:
    void init()
    {
        errors.clear();
        ran.clear();
        set_error_reporter(record_error);
        grant_dashboard(true);
    }

    void cleanup()
    {
        set_error_reporter(nullptr);
        current_rights().clear();
    }

    static void grant_dashboard(bool granted)
    {
        rights_result rights;
        rights.flags.right_dashbord = granted;
        current_rights().set(rights);
    }

    void steps_run_in_order_and_the_dashboard_once()
    {
        std::shared_ptr<connection> conn = test::fresh_database();
        create_year_tables(*conn);
        conn->exec(QStringLiteral("UPDATE main_setup SET clock_backup = '18'"));
        login_state state = session(conn, add_user(*conn));

        run_after_login(*conn, state, steps(true));
        QCOMPARE(errors, QStringList());
        QCOMPARE(state.backup_hour.trimmed(), QStringLiteral("18"));
        QCOMPARE(ran, (QStringList{"window", "alert", "dashboard"}));

        // The flag is spent: the next login does not open it again.
        ran.clear();
        run_after_login(*conn, state, steps(true));
        QCOMPARE(ran, (QStringList{"window", "alert"}));
    }

    // Without the dashboard screen the flag stays for the day it exists.
    void a_missing_dashboard_keeps_the_flag()
    {
        std::shared_ptr<connection> conn = test::fresh_database();
        create_year_tables(*conn);
        login_state state = session(conn, add_user(*conn));
        run_after_login(*conn, state, steps(false));
        QCOMPARE(ran, (QStringList{"window", "alert"}));
        QCOMPARE(conn->scalar(QStringLiteral("SELECT dashbord FROM carbar WHERE serial = ?"), {state.current_user_serial})
                     .toInt(),
                 0);
    }

    // The first login opens the dashboard only for a user holding its
    // right, and spends the flag only when the screen opened.
    void the_first_login_dashboard_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("flag");
        QTest::newRow("with the right") << true << true << true << 1;
        QTest::newRow("without the right") << false << true << false << 0;
        QTest::newRow("with the right, not opened") << true << false << true << 0;
    }

    void the_first_login_dashboard()
    {
        QFETCH(bool, right);
        QFETCH(bool, opens);
        QFETCH(bool, asked);
        QFETCH(int, flag);
        std::shared_ptr<connection> conn = test::fresh_database();
        create_year_tables(*conn);
        login_state state = session(conn, add_user(*conn));
        grant_dashboard(right);
        after_login_steps s = steps(true);
        s.open_dashboard = [this, opens] {
            ran << QStringLiteral("dashboard");
            return opens;
        };
        run_after_login(*conn, state, s);
        QCOMPARE(ran.contains(QStringLiteral("dashboard")), asked);
        QCOMPARE(conn->scalar(QStringLiteral("SELECT dashbord FROM carbar WHERE serial = ?"), {state.current_user_serial})
                     .toInt(),
                 flag);
    }

    // Every step fails on a database without its tables, and the inbox
    // alert's set-up throws as well: each error is reported once, every
    // later step still runs, and the call returns.
    void database_errors_are_reported_and_the_steps_go_on()
    {
        std::shared_ptr<connection> conn = test::fresh_database();
        login_state state = session(conn, 1);
        after_login_steps s = steps(true);
        s.set_up_inbox_alert = [this](connection&) {
            ran << QStringLiteral("alert");
            throw db_error(-1, QStringLiteral("SELECT alarm_time FROM kavon_adari"), QStringLiteral("injected"));
        };
        run_after_login(*conn, state, s);
        QCOMPARE(ran, (QStringList{"window", "alert"}));
        QCOMPARE(errors.size(), 3);   // settings, alert, dashboard flag
        QCOMPARE(errors.at(1), QStringLiteral("injected"));
    }
};

KAVON_DB_TEST_MAIN(tst_after_login)
#include "tst_after_login.moc"
