#include "app/login/login_service.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>

#include "access/right_keys.h"
#include "admin/admin_forms.h"
#include "access/user_repository.h"
#include "access/user_rights.h"
#include "database/connection.h"
#include "database/store/logged_write.h"
#include "database/system_log.h"
#include "database/data_root.h"
#include "database/dialect.h"
#include "database/maintenance/replication.h"
#include "database/schema_builder.h"
#include "database/work_progress.h"
#include "database/year_store.h"
#include "documents/posts/user_posts.h"
#include "services/data/persian_date.h"
#include "services/login_state.h"
#include "services/ui/error_report.h"
#include "database/whole_file.h"

namespace kavon {

login_service::login_service(login_state& state) : state_(state) {}
login_service::~login_service() = default;

QString login_service::missing_server_file_message()
{
    return QStringLiteral(" فايل sever.txt پاک شده و وجود ندارد ");
}

QString login_service::connection_failure_message()
{
    return QStringLiteral(" ارتباط با سرور امكان پذير نيست و يا فايل اطلاعاتي با اين نام وجود ندارد ")
        + QStringLiteral("\n\n") + QStringLiteral(" با شركت تيروان تماس بگيريد ");
}

QString login_service::wrong_password_message()
{
    return QStringLiteral(" رمز عبور صحيح نميباشد ") + QStringLiteral("\n\n")
        + QStringLiteral(" ورود به سيستم امكان پذير نيست ");
}

QString login_service::disabled_user_message()
{
    return QStringLiteral(" كاربر غير فعال ميباشد امكان وارد شدن با اين رمز وجود ندارد ");
}

QString login_service::collation_refusal(bool database)
{
    return (database ? QStringLiteral(" بانک اطلاعاتي بايد با کاليژن Arabic_CI_AS ايجاد گردد ")
                     : QStringLiteral(" سرور بايد با کاليژن Arabic_CI_AS نصب گردد "))
        + QStringLiteral("\n\n") + QStringLiteral(" جتما با شرکت تيروان تماس بگيريد ")
        + QStringLiteral("\n\n") + QStringLiteral(" امكان وارد شدن به سيستم وجود ندارد ");
}

bool login_service::load()
{
    state_.zoom_percent = 12;
    press_count_ = 1;
    const QString password_file = data_root::file(QStringLiteral("password.txt"));
    single_company_mode_ = QFile::exists(password_file);
    if (single_company_mode_) {
        QFile f;
        QString first;
        if (open_outside_file(f, password_file))
            first = QString::fromUtf8(f.readLine()).trimmed();
        single_company_code_ = short(first.toInt());   // empty or unreadable: company 0
    }
    servers_ = read_server_file(data_root::file(QStringLiteral("SERVER.txt")));
    if (!servers_.present)
        return false;
    state_.year_list_line = servers_.year_list_line;
    state_.connect_timeout_text = servers_.timeout_text;
    return true;
}

bool login_service::count_press()
{
    if (press_count_ == 5)
        return false;
    ++press_count_;
    return true;
}

login_service::stage1_result login_service::stage1(const QString& server_text, const QString& year_text)
{
    stage1_result result;
    state_.server_name = server_text.trimmed();
    const QString year = year_text.trimmed();
    const server_entry server = server_entry::parse(state_.server_name);
    std::shared_ptr<connection> conn;
    bool made_now = false;
    try {
        if (!year_store::valid_year(year))
            throw db_error(-10, QStringLiteral("year"), QStringLiteral("invalid year"));
        // On the embedded store a year that the server list offers is made
        // here when its file does not exist yet; on a server it must exist.
        const bool create_local = server.local && servers_.years.contains(year);
        made_now = create_local && !year_store::exists(server, year, servers_.timeout_seconds());
        conn = year_store::open(server, year, servers_.timeout_seconds(), create_local);
    } catch (const db_error& e) {
        // The message stays the one every unreachable year gets; why the
        // year could not be opened (a damaged or unreadable file, a missing
        // database, a refused login) goes to the error report.
        write_error_file(data_root::file(QStringLiteral("Error.txt")), e.number(), e.source(), e.description());
        result.message = connection_failure_message();
        return result;
    }

    state_.login_server_text = server_text;
    state_.login_timeout_text = state_.connect_timeout_text;
    const dialect& sql = conn->sql();
    try {
        // Persian order is the engine's own collation: a database that lacks
        // it is given it here where the login may, and refused otherwise.
        if (!sql.has_persian_collation(*conn)) {
            try {
                sql.prepare_database(*conn);
            } catch (const db_error&) {
            }
            if (!sql.has_persian_collation(*conn)) {
                result.message = collation_refusal(!sql.has_unicode_encoding(*conn));
                return result;
            }
        }
        if (made_now) {
            // A year made here gets its tables whole or not at all: stopped
            // or failed midway, its file goes again and the next login
            // starts it afresh.
            bool built = false;
            const auto dropped = qScopeGuard([&] {
                if (built)
                    return;
                conn.reset();
                year_store::drop(server, year, servers_.timeout_seconds());
            });
            const auto work = [&](connection& own, work_progress& progress) {
                result.tables_created = create_year_tables(own, schema::year(), progress);
            };
            if (build_new_year) {
                built = build_new_year(conn->params(), work);
            } else {
                work(*conn, unwatched_progress());
                built = true;
            }
            if (!built)
                return result;
        }
        result.tables_created += upgrade_at_login(*conn);
    } catch (const db_error& e) {
        // The database could not be brought to its layout: the error report
        // has said why, and the login stays at its first stage.
        report_db_error(e);
        return result;
    }
    state_.current_fiscal_year = year;
    // A year database with a publication keeps it complete: tables added
    // since the last login get their key and join it.
    try {
        state_.replication_present = maintenance::replication_marker(*conn);
        if (state_.replication_present != 0) {
            const auto replication = maintenance::prepare_replication(*conn);
            if (!replication.error.isEmpty())
                report_db_error(db_error(-1, QStringLiteral("replication"), replication.error));
        }
    } catch (const db_error& e) {
        report_db_error(e);
    }

    server_text_ = server_text;
    conn_ = std::move(conn);
    // From here the session's connection is open on the working database:
    // the first-run screens of the password stage work on it.
    state_.shared_connection = conn_;
    read_companies();
    result.ok = true;
    return result;
}

void login_service::read_companies()
{
    companies_.clear();
    if (!conn_)
        return;
    for (const auto& [serial, name] : admin::login_companies(*conn_))
        companies_.push_back({serial, name});
}

namespace {

store::login session_login(connection& conn, const login_state& state)
{
    return {.conn = &conn, .company = state.current_company,
            .actor = {state.current_user_serial, state.current_user_name, state.current_company}};
}

} // namespace

void write_system_log(connection& conn, const login_state& state, const QString& amal,
                      const QString& attach, const QString& farsi_saz, const QString& given_stamp)
{
    const QString stamp = given_stamp.isEmpty() ? server_date_time(conn) : given_stamp;
    store::log_station_event(session_login(conn, state), amal, attach, farsi_saz, stamp);
}

login_service::stage2_result login_service::stage2(const QString& user_name, const QString& password,
                                                   short company_code)
{
    stage2_result result;
    connection& conn = *conn_;
    state_.backup_server_name = server_text_.trimmed();
    const short company = single_company_mode_ ? single_company_code_ : company_code;

    user_repository users(conn);
    const login_check check = users.check_login(company, user_name.trimmed(), password);
    if (check.outcome == login_outcome::refused) {
        result.message = wrong_password_message();
        if (!admin::any_company(conn)) {
            state_.zoom_percent = 12;
            result.first_run_company = result.first_run_user = true;
        } else if (!users.any_user()) {
            state_.zoom_percent = 12;
            result.first_run_user = true;
        }
        return result;
    }
    if (check.outcome == login_outcome::disabled) {
        result.result = outcome::disabled;
        result.message = disabled_user_message();
        return result;
    }
    const user_record& user = *check.user;

    login_state next = admin::login_session(conn, state_, company, user);
    // The alert interval is the user's first post in the company.
    next.alarm_interval_minutes = short(documents::first_post_alarm_time(conn, company, next.current_user_name));
    state_ = std::move(next);

    // The keyboard-layout probe has no counterpart here: each client may
    // record its own setting, empty by default.
    const QString farsi_saz = admin::keyboard_probe();
    // The login's steps, then its row in the system log, stamped with the
    // server read that gives today's date.
    store::logged_after<QString>(
        session_login(conn, state_),
        [&] {
            const QDir root(data_root::path());
            for (const QString& folder : {QStringLiteral("automation/report"), QStringLiteral("automation/fish"),
                                          QStringLiteral("automation/email")})
                root.mkpath(folder);

            state_.shared_connection = conn_;
            if (load_lookup_lists)
                load_lookup_lists(conn, state_);
            if (state_.right_keys.isEmpty())
                fill_right_keys(state_);
            apply_user_rights(conn, user.serial, company, state_.right_keys);
            if (after_rights_applied)
                after_rights_applied(conn, state_);

            state_.temp_folder = QDir::tempPath();
            const QString stamp = server_date_time(conn);
            state_.today_persian = stamp.left(10);
            return stamp;
        },
        [&](const QString& stamp) {
            return std::optional(store::station_row(conn, QStringLiteral("ورود"),
                                            QStringLiteral(" ورود به سيستم ") + QStringLiteral(" کاونخانه و پيگيري مكاتبات "),
                                            farsi_saz, stamp));
        });
    result.result = outcome::logged_in;
    return result;
}

} // namespace kavon
