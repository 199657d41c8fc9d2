// kavon-admin: the administrator's tool for year databases, standing in for
// the database server's own tools. It shares the program's data layer, so a
// database it builds is the one the program would build.
//
//   kavon-admin [--home DIR] [--timeout SECONDS] create-year SERVER YEAR
//   kavon-admin [--home DIR] [--timeout SECONDS] check SERVER YEAR
//   kavon-admin [--home DIR] [--parts K] [--plain] backup SERVER YEAR FOLDER NAME
//   kavon-admin verify FILE...
//   kavon-admin [--home DIR] restore SERVER YEAR FILE...   (YEAR must not exist yet)
//   kavon-admin [--home DIR] [--timeout SECONDS] upgrade SERVER YEAR
//   kavon-admin persian-year        (the current Persian year, for set-up scripts)
//   kavon-admin [--home DIR] service-code   (reads the new service code from
//                                            standard input; stores its hash)
//   kavon-admin [--home DIR] secret-key export FILE   (the organisation key,
//                                            written owner-only)
//   kavon-admin [--home DIR] secret-key import FILE   (this station takes it)
//   kavon-admin [--home DIR] [--timeout SECONDS] caller-id import SERVER YEAR FILE|-
//                                           (the calls a caller-identification
//                                            device logged, CSV; - reads standard input)
//
// SERVER is `local` (the embedded store in the data root) or a PostgreSQL
// server `host` or `host:port`; YEAR has four digits.
#include <QCalendar>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <unistd.h>
#include <thread>

#include "access/outside_secret.h"
#include "access/password_hash.h"
#include "database/backup/work_folder.h"
#include "database/caller_calls.h"
#include "database/backup/year_backup.h"
#include "database/connection.h"
#include "database/data_root.h"
#include "database/schema_builder.h"
#include "database/work_progress.h"
#include "database/year_store.h"
#include "database/whole_file.h"

namespace {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usage()
{
    err() << "usage: kavon-admin [--home DIR] [--timeout SECONDS] create-year SERVER YEAR\n"
             "       kavon-admin [--home DIR] [--timeout SECONDS] check SERVER YEAR\n"
             "       kavon-admin [--home DIR] [--parts K] [--plain] backup SERVER YEAR FOLDER NAME\n"
             "       kavon-admin verify FILE...\n"
             "       kavon-admin [--home DIR] restore SERVER YEAR FILE...\n"
             "       kavon-admin [--home DIR] [--timeout SECONDS] upgrade SERVER YEAR\n"
             "       kavon-admin persian-year\n"
             "       kavon-admin [--home DIR] service-code   (the code on standard input)\n"
             "       kavon-admin [--home DIR] secret-key export FILE\n"
             "       kavon-admin [--home DIR] secret-key import FILE\n"
             "       kavon-admin [--home DIR] [--timeout SECONDS] caller-id import SERVER YEAR FILE|-\n"
             "SERVER is 'local' or a PostgreSQL host[:port]; YEAR has four digits.\n";
    err().flush();
    return 2;
}

// The service code that opens the information screen's service mode: read
// from standard input (never from the command line, where others could see
// it) and kept only as its hash in the installation settings.
int store_service_code(const QString& home)
{
    kavon::data_root::init(home);
    const QString code = QTextStream(stdin).readLine().trimmed();
    if (code.isEmpty()) {
        err() << "no service code given on standard input\n";
        err().flush();
        return 2;
    }
    QString error;
    if (!kavon::installation_settings::set_value(QStringLiteral("service_code"), kavon::hash_password(code), &error)) {
        err() << "error: " << error << '\n';
        err().flush();
        return 2;
    }
    out() << "service code stored\n";
    out().flush();
    return 0;
}

// The key that seals the passwords of outside accounts, carried from one
// station to the others of the organisation.
int secret_key(const QString& home, const QString& direction, const QString& file)
{
    kavon::data_root::init(home);
    QString error;
    const bool exporting = direction == QLatin1String("export");
    if (!(exporting ? kavon::export_installation_key(file, &error) : kavon::import_installation_key(file, &error))) {
        err() << "error: " << error << '\n';
        err().flush();
        return 2;
    }
    out() << (exporting ? "key written to " : "key taken from ") << file << '\n';
    out().flush();
    return 0;
}

// A server that refused the station's database login.
QString login_refused_text()
{
    return QStringLiteral("سرور بانك اطلاعاتي ورود را نپذيرفت: نام كاربري بانك اطلاعاتي (sql_login_name) و رمز آن "
                          "(sql_login_password) را در kavon.conf همين ايستگاه تعيين نماييد، يا آنها را در فايل رمز "
                          "libpq قرار دهيد");
}

// Prints the comparison and returns the exit status: 0 current, 1 not.
int print_check(kavon::connection& conn, const QString& database)
{
    const kavon::layout_report report = kavon::check_year_layout(conn);
    out() << database << ": " << report.present_tables << " of " << report.declared_tables << " tables\n";
    for (const QString& line : report.lines())
        out() << line << '\n';
    out().flush();
    return report.current() ? 0 : 1;
}

int create_year(const kavon::server_entry& server, const QString& year, int timeout)
{
    using kavon::year_store;
    const QString database = year_store::database_name(year);
    const bool made = !year_store::exists(server, year, timeout);
    if (!made) {
        out() << database << " exists\n";
    } else {
        // A year made by this run and interrupted before its layout is whole
        // is dropped again: the next run starts it afresh.
        kavon::on_interrupt([server, year, timeout] { year_store::drop(server, year, timeout); });
        year_store::create(server, year, timeout);
        out() << database << " created\n";
    }
    auto conn = year_store::open(server, year, timeout);
    const int created = kavon::create_year_tables(*conn);
    out() << created << " tables created\n";
    for (const kavon::layout_step& step : kavon::upgrade_table_layouts(*conn))
        out() << step.text() << '\n';
    kavon::on_interrupt({});
    return print_check(*conn, database);
}

// The existing year database, or null after saying that there is none.
std::unique_ptr<kavon::connection> open_existing(const kavon::server_entry& server, const QString& year, int timeout)
{
    using kavon::year_store;
    if (!year_store::exists(server, year, timeout)) {
        err() << "no database " << year_store::database_name(year) << " on "
              << (server.local ? QStringLiteral("local") : server.text) << '\n';
        err().flush();
        return nullptr;
    }
    return year_store::open(server, year, timeout);
}

int check(const kavon::server_entry& server, const QString& year, int timeout)
{
    auto conn = open_existing(server, year, timeout);
    return conn ? print_check(*conn, kavon::year_store::database_name(year)) : 2;
}

// Long work on the terminal: each step as it begins and its count about
// once a second on standard error; Ctrl-C asks the work to stop, and the
// work then leaves nothing behind (a second Ctrl-C ends the tool at once).
class terminal_progress {
public:
    terminal_progress()
    {
        kavon::stop_on_interrupt(&progress_);
        watcher_ = std::thread([this] { watch(); });
    }
    ~terminal_progress()
    {
        kavon::stop_on_interrupt(nullptr);
        {
            const std::lock_guard<std::mutex> held(mutex_);
            ended_ = true;
        }
        wake_.notify_all();
        watcher_.join();
    }
    terminal_progress(const terminal_progress&) = delete;
    terminal_progress& operator=(const terminal_progress&) = delete;
    kavon::work_progress& progress() { return progress_; }

private:
    void watch()
    {
        int shown_steps = 0;
        qint64 shown_done = -1;
        std::unique_lock<std::mutex> held(mutex_);
        while (!ended_) {
            wake_.wait_for(held, std::chrono::seconds(1));
            const kavon::work_progress::snapshot now = progress_.now();
            // Steps are for a person at the terminal; a script reading the
            // tool's standard error sees only its outcome.
            if (!on_terminal_ || now.steps == 0 || (now.steps == shown_steps && now.done == shown_done))
                continue;
            QTextStream line(stderr);
            line << now.step.trimmed();
            if (now.units > 0)
                line << ": " << now.done << " / " << now.units;
            else if (now.done > 0)
                line << ": " << now.done;
            line << '\n';
            line.flush();
            shown_steps = now.steps;
            shown_done = now.done;
        }
    }
    kavon::work_progress progress_;
    const bool on_terminal_ = ::isatty(STDERR_FILENO) != 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool ended_ = false;
    std::thread watcher_;
};

int stopped()
{
    out().flush();
    err() << "stopped: nothing was changed\n";
    err().flush();
    const int signal_number = kavon::stopping_signal();
    return 128 + (signal_number > 0 ? signal_number : SIGINT);
}

int report(const kavon::backup_outcome& r, const QString& what)
{
    if (!r.ok) {
        err() << "error: " << r.error << '\n';
        err().flush();
        return 1;
    }
    out() << what << ": " << r.tables << " tables";
    if (r.bytes > 0)
        out() << ", " << r.bytes << " bytes";
    out() << '\n';
    for (const QString& f : r.files)
        out() << f << '\n';
    out().flush();
    return 0;
}

int backup(const kavon::server_entry& server, const QString& year, int timeout, const QStringList& rest, int parts,
           bool compress)
{
    if (rest.size() != 2)
        return usage();
    auto conn = kavon::year_store::open(server, year, timeout);
    // The administrator's tool acts for no user of any company.
    const kavon::companies::log_actor actor{0, QStringLiteral("kavon-admin"), 0};
    terminal_progress shown;
    try {
        return report(kavon::back_up_year(*conn, {rest.at(0), rest.at(1), parts, compress}, actor, shown.progress()),
                      QStringLiteral("backup"));
    } catch (const kavon::work_stopped&) {
        return stopped();
    }
}

int restore(const kavon::server_entry& server, const QString& year, int timeout, const QStringList& files)
{
    using kavon::year_store;
    if (files.isEmpty())
        return usage();
    if (year_store::exists(server, year, timeout)) {
        err() << year_store::database_name(year) << " exists: restore only into a year that has no database\n";
        err().flush();
        return 2;
    }
    // A server's target is made empty first. A restore refused or failed
    // drops it again, so the year stays free for the next restore; nothing
    // else is removed.
    const bool created = !server.local;
    if (created) {
        kavon::on_interrupt([server, year, timeout] { year_store::drop(server, year, timeout); });
    } else {
        // The embedded store's file is put in place whole at the end; only
        // its copy on the way can be left.
        const QString on_the_way = year_store::sqlite_path(year) + QStringLiteral(".restore");
        kavon::on_interrupt([on_the_way] { QFile::remove(on_the_way); });
    }
    kavon::backup_outcome r;
    terminal_progress shown;
    try {
        if (created)
            year_store::create(server, year, timeout);
        r = kavon::restore_backup(files, year_store::params(server, year, timeout), shown.progress());
    } catch (const kavon::work_stopped&) {
        kavon::on_interrupt({});
        if (created)
            year_store::drop(server, year, timeout);
        return stopped();
    } catch (...) {
        kavon::on_interrupt({});
        if (created) {
            try {
                year_store::drop(server, year, timeout);
            } catch (...) {
                // The first failure is the one to tell.
            }
        }
        throw;
    }
    kavon::on_interrupt({});
    if (!r.ok && created)
        year_store::drop(server, year, timeout);
    return report(r, QStringLiteral("restore"));
}

// The whole upgrade of an existing year database, as the upgrade screen
// runs it, then the comparison.
int upgrade(const kavon::server_entry& server, const QString& year, int timeout)
{
    auto conn = open_existing(server, year, timeout);
    if (!conn)
        return 2;
    const std::vector<kavon::layout_step> done = kavon::upgrade_schema(*conn);
    for (const kavon::layout_step& step : done)
        out() << step.text() << '\n';
    out() << done.size() << " changes\n";
    return print_check(*conn, kavon::year_store::database_name(year));
}

// The device's calls into `telephone`: every line checked, all stored in
// one unit of work or none; a refused line is named by its number.
int import_calls(const kavon::server_entry& server, const QString& year, int timeout, const QString& file)
{
    QFile in;
    const bool opened = file == QLatin1String("-") ? in.open(stdin, QIODevice::ReadOnly)
                                                   : kavon::open_outside_file(in, file);
    if (!opened) {
        err() << "cannot read " << file << ": " << in.errorString() << '\n';
        err().flush();
        return 2;
    }
    auto conn = open_existing(server, year, timeout);
    if (!conn)
        return 2;
    const kavon::caller_import_outcome r = kavon::import_caller_calls(*conn, in);
    if (!r.ok) {
        err() << "line " << r.line << ": " << r.error << "; nothing imported\n";
        err().flush();
        return 1;
    }
    out() << "imported: " << r.rows << " calls\n";
    out().flush();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Interrupted, the tool stops its helpers and leaves no copy of a year
    // behind; copies left by an earlier run that was killed outright go now.
    kavon::end_cleanly_on_signals();
    QCoreApplication app(argc, argv);
    kavon::sweep_work_folders();
    QStringList args = app.arguments().mid(1);
    QString home;
    int timeout = 0;
    int parts = 0;
    bool compress = true;
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--plain")) {
            compress = false;
            continue;
        }
        if (args.isEmpty())
            return usage();
        if (option == QLatin1String("--parts")) {
            bool ok = false;
            parts = args.takeFirst().toInt(&ok);
            if (!ok || parts < 0 || parts > 10)
                return usage();
        } else if (option == QLatin1String("--home")) {
            home = args.takeFirst();
        } else if (option == QLatin1String("--timeout")) {
            bool ok = false;
            timeout = args.takeFirst().toInt(&ok);
            if (!ok || timeout < 0)
                return usage();
        } else {
            return usage();
        }
    }
    if (args.size() == 1 && args.first() == QLatin1String("persian-year")) {
        out() << QDate::currentDate().year(QCalendar(QCalendar::System::Jalali)) << '\n';
        out().flush();
        return 0;
    }
    if (args.size() == 1 && args.first() == QLatin1String("service-code"))
        return store_service_code(home);
    if (args.size() == 3 && args.first() == QLatin1String("secret-key")
        && (args.at(1) == QLatin1String("export") || args.at(1) == QLatin1String("import")))
        return secret_key(home, args.at(1), args.at(2));
    if (args.size() >= 2 && args.first() == QLatin1String("verify")) {
        terminal_progress shown;
        try {
            return report(kavon::verify_backup(args.mid(1), shown.progress()), QStringLiteral("verified"));
        } catch (const kavon::work_stopped&) {
            return stopped();
        }
    }
    if (args.value(0) == QLatin1String("caller-id")) {
        if (args.size() != 5 || args.at(1) != QLatin1String("import"))
            return usage();
        args.removeAt(1);   // SERVER and YEAR then stand where every command has them
    }
    const QString command = args.value(0);
    const bool long_form = command == QLatin1String("backup") || command == QLatin1String("restore")
                        || command == QLatin1String("caller-id");
    if (long_form ? args.size() < 4 : args.size() != 3)
        return usage();
    const kavon::server_entry server = kavon::server_entry::parse(args.at(1));
    const QString year = args.at(2).trimmed();
    if (!kavon::year_store::valid_year(year)) {
        err() << "a fiscal year has exactly four digits: " << year << '\n';
        err().flush();
        return 2;
    }
    kavon::data_root::init(home);
    try {
        if (command == QLatin1String("create-year"))
            return create_year(server, year, timeout);
        if (command == QLatin1String("check"))
            return check(server, year, timeout);
        if (command == QLatin1String("backup"))
            return backup(server, year, timeout, args.mid(3), parts, compress);
        if (command == QLatin1String("restore"))
            return restore(server, year, timeout, args.mid(3));
        if (command == QLatin1String("upgrade"))
            return upgrade(server, year, timeout);
        if (command == QLatin1String("caller-id"))
            return import_calls(server, year, timeout, args.at(3));
    } catch (const kavon::db_error& e) {
        out().flush();
        if (e.number() == kavon::login_refused_error) {
            // The server's own words name a role or a password: say what
            // the station lacks instead.
            err() << login_refused_text() << '\n';
            err().flush();
            return 2;
        }
        err() << "error: " << e.description() << '\n';
        err().flush();
        return 2;
    } catch (const std::exception& e) {
        out().flush();
        err() << "error: " << e.what() << '\n';
        err().flush();
        return 2;
    }
    return usage();
}
