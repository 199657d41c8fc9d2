#include "database/dialect_extra_backup.h"
#include "database/sqlite_calls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDriver>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "database/backup/work_folder.h"
#include "database/connection.h"
#include "database/sqlite_extras.h"
#include "database/db_error.h"
#include "database/dialect.h"
#include "database/whole_file.h"
#include "database/work_progress.h"

#include <fcntl.h>
#include <unistd.h>

namespace kavon {

namespace {

[[noreturn]] void fail(const QString& text)
{
    throw db_error(-1, QStringLiteral("backup"), text);
}

// A file that could not be written: a full disk said as every writer says
// it, any other reason with the file.
[[noreturn]] void not_written(const QString& path, int error_number)
{
    if (is_disk_full(error_number))
        throw db_error(disk_full_error, QStringLiteral("backup"), disk_full_text);
    fail(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error_number))));
}

// `from` copied whole to a new owner-only file `to`, through the one disk
// writer, synced; `to` is removed when the copy fails.
void copy_whole(const QString& from, const QString& to)
{
    QFile in;
    QString why;
    if (!open_outside_file(in, from, &why))
        fail(QStringLiteral("%1: %2").arg(from, why));
    const QByteArray target = QFile::encodeName(to);
    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        not_written(to, errno);
    int failed = 0;
    QByteArray buf(1 << 20, Qt::Uninitialized);
    for (qint64 n; failed == 0 && (n = in.read(buf.data(), buf.size())) > 0;)
        failed = write_fully(fd, buf.constData(), n, to);
    if (failed == 0 && in.error() != QFileDevice::NoError)
        failed = EIO;
    if (failed == 0 && ::fsync(fd) != 0)
        failed = errno;
    if (::close(fd) != 0 && failed == 0)
        failed = errno;
    if (failed != 0) {
        ::unlink(target.constData());
        not_written(to, failed);
    }
}

sqlite3* raw_handle(connection& conn)
{
    return sqlite_handle(conn.db(), QStringLiteral("backup"));
}

// An SQLite file opened apart from the program's connections.
class sqlite_file {
public:
    sqlite_file(const QString& path, int flags)
    {
        if (lite::sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, flags, nullptr) != SQLITE_OK)
            fail(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(lite::sqlite3_errmsg(db_))));
    }
    ~sqlite_file() { lite::sqlite3_close(db_); }
    sqlite3* get() const { return db_; }
    QString error() const { return QString::fromUtf8(lite::sqlite3_errmsg(db_)); }

private:
    sqlite3* db_ = nullptr;
};

QString first_text(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (lite::sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        fail(QString::fromUtf8(lite::sqlite3_errmsg(db)));
    QString out;
    const int rc = lite::sqlite3_step(st);
    if (rc == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char*>(lite::sqlite3_column_text(st, 0)));
    else if (rc != SQLITE_DONE)
        out = QStringLiteral("error: ") + QString::fromUtf8(lite::sqlite3_errmsg(db));
    lite::sqlite3_finalize(st);
    return out;
}

// The server's tools, newest installed version first.
QString pg_tool(const QString& name)
{
    QStringList dirs = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(dirs.begin(), dirs.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& d : dirs) {
        const QString p = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(d, name);
        if (QFileInfo(p).isExecutable())
            return p;
    }
    const QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        fail(QStringLiteral("%1 is not installed").arg(name));
    return found;
}

QString pass_field(QString s)
{
    return s.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char(':'), QLatin1String("\\:"));
}

// Runs one of the server's tools: arguments as a vector, the password
// through a private password file that is gone when the run ends.
// A stop asked meanwhile ends the tool and throws work_stopped; while it
// runs the size of `written` (its output file, when it has one) is its
// progress.
QByteArray run_pg_tool(const QString& tool, QStringList args, const connection_params& p,
                       const QString& positional = {}, work_progress* progress = nullptr,
                       const QString& written = {})
{
    QTemporaryDir secret(work_folder() + QStringLiteral("/pass-XXXXXX"));
    if (!secret.isValid())
        fail(secret.errorString());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!p.password.isEmpty()) {
        const QString pass_path = secret.filePath(QStringLiteral("pgpass"));
        QString why;
        if (!write_whole_file(pass_path,
                              QStringLiteral("*:*:*:%1:%2\n").arg(pass_field(p.user), pass_field(p.password)).toUtf8(),
                              &why, whole_file::access::owner_only))
            fail(why);
        env.insert(QStringLiteral("PGPASSFILE"), pass_path);
    }
    if (!p.host.isEmpty())
        args << QStringLiteral("--host=") + p.host << QStringLiteral("--port=") + QString::number(p.port);
    if (!p.user.isEmpty())
        args << QStringLiteral("--username=") + p.user;
    args << QStringLiteral("--no-password");
    if (!positional.isEmpty())
        args << positional;
    QProcess proc;
    proc.setProcessEnvironment(env);
    prepare_helper(proc);
    proc.start(pg_tool(tool), args);
    if (!proc.waitForStarted())
        fail(QStringLiteral("%1: %2").arg(tool, proc.errorString()));
    const qint64 pid = proc.processId();
    helper_started(pid);
    proc.closeWriteChannel();
    // A backup has no time limit; it is looked at now and then to hear a stop.
    while (!proc.waitForFinished(progress ? 100 : -1)) {
        if (proc.state() == QProcess::NotRunning)
            break;
        if (!progress)
            continue;
        if (!written.isEmpty())
            progress->set_done(QFileInfo(written).size());
        if (progress->stop_asked()) {
            proc.terminate();
            if (!proc.waitForFinished(3000)) {
                proc.kill();
                proc.waitForFinished(-1);
            }
            helper_ended(pid);
            throw work_stopped();
        }
    }
    helper_ended(pid);
    // A tool ended by a stop (an interrupt stops the helpers) is the stop.
    if (progress && progress->stop_asked())
        throw work_stopped();
    const QByteArray output = proc.readAllStandardOutput();
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0)
        fail(QStringLiteral("%1: %2").arg(tool, QString::fromLocal8Bit(proc.readAllStandardError()).trimmed()));
    return output;
}

} // namespace

bool engine_compresses_backup(engine_kind engine)
{
    return engine == engine_kind::postgres;
}

void write_engine_backup(connection& conn, const QString& path, bool compress, work_progress& progress)
{
    if (conn.engine() == engine_kind::sqlite) {
        QFile::remove(path);
        sqlite_file dest(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // The copy is a private temporary file: no journal, no syncing.
        first_text(dest.get(), "PRAGMA journal_mode=OFF");
        first_text(dest.get(), "PRAGMA synchronous=OFF");
        sqlite3* source = raw_handle(conn);
        // The copy goes in steps; a read transaction held across them keeps
        // one snapshot of the year, so a write of another connection
        // meanwhile neither restarts the copy nor lands half in it.
        const bool own_read = lite::sqlite3_get_autocommit(source) != 0;
        if (own_read) {
            first_text(source, "BEGIN");
            first_text(source, "SELECT count(*) FROM sqlite_schema");
        }
        struct read_end {
            sqlite3* db;
            bool own;
            ~read_end()
            {
                if (own)
                    lite::sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            }
        } end_read{source, own_read};
        sqlite3_backup* b = lite::sqlite3_backup_init(dest.get(), "main", source, "main");
        if (!b)
            fail(dest.error());
        // A few megabytes a step, so that a stop is heard at once and the
        // bar moves; the copy of each step is consistent with the others
        // (a page changed meanwhile by another connection restarts it).
        constexpr int pages_a_step = 2048;
        int rc;
        do {
            if (progress.stop_asked()) {
                lite::sqlite3_backup_finish(b);
                throw work_stopped();
            }
            rc = lite::sqlite3_backup_step(b, pages_a_step);
            const int pages = lite::sqlite3_backup_pagecount(b);
            if (pages > 0) {
                progress.set_units(pages);
                progress.set_done(qint64(pages - lite::sqlite3_backup_remaining(b)));
            }
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                lite::sqlite3_sleep(20);
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        lite::sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE)
            fail(dest.error());
        return;
    }
    const connection_params& p = conn.params();
    run_pg_tool(QStringLiteral("pg_dump"),
                {QStringLiteral("--format=custom"), compress ? QStringLiteral("--compress=6") : QStringLiteral("--compress=0"), QStringLiteral("--no-owner"),
                 QStringLiteral("--file=") + path, QStringLiteral("--dbname=") + p.database},
                p, {}, &progress, path);
}

int verify_engine_backup(engine_kind engine, const QString& path, work_progress& progress)
{
    if (engine == engine_kind::sqlite) {
        sqlite_file f(path, SQLITE_OPEN_READONLY);
        // The check reads the whole copy: a stop cuts it short.
        lite::sqlite3_progress_handler(
            f.get(), 1000, [](void* p) { return static_cast<const work_progress*>(p)->stop_asked() ? 1 : 0; },
            &progress);
        const QString check = first_text(f.get(), "PRAGMA integrity_check");
        progress.check_stop();
        if (check != QLatin1String("ok"))
            fail(check.isEmpty() ? f.error() : check);
        // The tables of a contains-search index are no tables of the year.
        return first_text(f.get(), "SELECT count(*) FROM pragma_table_list WHERE schema = 'main' AND type = 'table' "
                                   "AND name NOT IN ('sqlite_schema', 'sqlite_temp_schema')").toInt();
    }
    connection_params none;
    const QByteArray list = run_pg_tool(QStringLiteral("pg_restore"), {QStringLiteral("--list")}, none, path, &progress);
    int tables = 0;
    for (const QByteArray& line : list.split('\n'))
        if (!line.startsWith(';') && line.contains(" TABLE DATA "))
            ++tables;
    return tables;
}

void restore_engine_backup(engine_kind engine, const QString& path, const connection_params& target,
                           work_progress& progress)
{
    if (engine == engine_kind::sqlite) {
        const QString temp = target.database + QStringLiteral(".restore");
        QFile::remove(temp);
        copy_whole(path, temp);
        if (progress.stop_asked()) {
            QFile::remove(temp);
            throw work_stopped();
        }
        QFile::remove(target.database + QStringLiteral("-wal"));
        QFile::remove(target.database + QStringLiteral("-shm"));
        if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target.database).constData()) != 0) {
            const QString why = QString::fromLocal8Bit(strerror(errno));
            QFile::remove(temp);
            fail(QStringLiteral("%1: %2").arg(target.database, why));
        }
        return;
    }
    run_pg_tool(QStringLiteral("pg_restore"),
                {QStringLiteral("--no-owner"), QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
                 QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                 QStringLiteral("--dbname=") + target.database},
                target, path, &progress);
}

} // namespace kavon
