#include "database/backup/work_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>

#include <atomic>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "database/db_error.h"

namespace kavon {

namespace {

QMutex& guard()
{
    static QMutex mutex;
    return mutex;
}

QString g_folder;   // this process's folder, once made
std::set<qint64> g_helpers;
std::function<void()> g_undo;
std::atomic<bool> g_ending{false};   // a signal is ending the process
std::atomic<work_progress*> g_stoppable{nullptr};
std::atomic<int> g_stopping_signal{0};

[[noreturn]] void fail(const QString& text)
{
    throw db_error(-1, QStringLiteral("work folder"), text);
}

QString base_folder()
{
    return QDir::tempPath() + QStringLiteral("/kavon-work-%1").arg(::getuid());
}

// The shared parent: made owner-only, and refused when someone else made it
// or it is not a plain folder, since every copy goes below it.
QString checked_base()
{
    const QString base = base_folder();
    const QByteArray name = QFile::encodeName(base);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        fail(QStringLiteral("%1: %2").arg(base, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
        fail(QStringLiteral("%1: not this user's private folder").arg(base));
    return base;
}

bool running(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

void remove_at_exit() { remove_work_folder(); }

} // namespace

QStringList sweep_work_folders()
{
    QStringList removed;
    const QDir base(base_folder());
    if (!base.exists())
        return removed;
    const qint64 own = QCoreApplication::applicationPid();
    for (const QString& entry : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || pid == own || running(pid))
            continue;
        if (QDir(base.filePath(entry)).removeRecursively())
            removed << base.filePath(entry);
    }
    return removed;
}

QString work_folder()
{
    const QMutexLocker lock(&guard());
    if (!g_folder.isEmpty() && QDir(g_folder).exists())
        return g_folder;
    const QString base = checked_base();
    if (g_folder.isEmpty()) {
        sweep_work_folders();
        std::atexit(remove_at_exit);
    }
    const QString folder = base + u'/' + QString::number(QCoreApplication::applicationPid());
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        fail(QStringLiteral("%1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    g_folder = folder;
    return g_folder;
}

void remove_work_folder()
{
    const QMutexLocker lock(&guard());
    if (!g_folder.isEmpty())
        QDir(g_folder).removeRecursively();
}

void prepare_helper(QProcess& process)
{
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        // The helper hears the signals this process may hold back, and dies
        // with it even when it is killed outright.
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_UNBLOCK, &all, nullptr);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            _exit(127);
    });
}

void helper_started(qint64 pid)
{
    const QMutexLocker lock(&guard());
    g_helpers.insert(pid);
}

void helper_ended(qint64 pid)
{
    // A helper stopped by the signal thread: this thread waits for that
    // thread to end the process, rather than report the helper's failure
    // and end it first with another status.
    while (g_ending.load())
        ::pause();
    const QMutexLocker lock(&guard());
    g_helpers.erase(pid);
}

void stop_helpers()
{
    const QMutexLocker lock(&guard());
    for (const qint64 pid : g_helpers)
        ::kill(pid_t(pid), SIGTERM);
}

void on_interrupt(std::function<void()> undo)
{
    const QMutexLocker lock(&guard());
    g_undo = std::move(undo);
}

void stop_on_interrupt(work_progress* progress)
{
    g_stoppable.store(progress);
}

int stopping_signal()
{
    return g_stopping_signal.load();
}

void end_cleanly_on_signals()
{
    static sigset_t wanted;
    sigemptyset(&wanted);
    sigaddset(&wanted, SIGINT);
    sigaddset(&wanted, SIGTERM);
    sigaddset(&wanted, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &wanted, nullptr);
    std::thread([] {
        int signal_number = 0;
        if (sigwait(&wanted, &signal_number) != 0)
            return;
        // Work that can stop is asked to, once: it leaves nothing behind.
        if (work_progress* stoppable = g_stoppable.load()) {
            g_stopping_signal.store(signal_number);
            stoppable->ask_stop();
            stop_helpers();
            if (sigwait(&wanted, &signal_number) != 0)
                return;
        }
        g_ending.store(true);
        stop_helpers();
        std::function<void()> undo;
        {
            const QMutexLocker lock(&guard());
            undo = g_undo;
        }
        if (undo) {
            try {
                undo();
            } catch (...) {
                // Ending anyway: what could not be undone is for the next run.
            }
        }
        remove_work_folder();
        _exit(128 + signal_number);
    }).detach();
}

} // namespace kavon
