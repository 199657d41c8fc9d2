#include "database/data_root.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <sys/stat.h>

#include "database/whole_file.h"

namespace kavon {

namespace {
QString g_root;

// The file databases the engine has open, each with its count of links
// (connections open it side by side, in threads of their own).
struct open_databases {
    QMutex lock;
    QHash<QString, int> links;
    std::atomic<int> count{0};
};

open_databases& opened()
{
    static open_databases o;
    return o;
}

// Whether the file `file` is one of the files of a database the engine has
// open: looked at now, so a year replaced under its name (a restore) or a
// log made since is seen as it stands.
bool one_of_the_open_databases(const struct stat& file)
{
    open_databases& o = opened();
    const QMutexLocker hold(&o.lock);
    for (auto it = o.links.cbegin(); it != o.links.cend(); ++it) {
        const QByteArray base = QFile::encodeName(it.key());
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            struct stat held {};
            if (::stat((base + suffix).constData(), &held) == 0 && held.st_dev == file.st_dev
                && held.st_ino == file.st_ino)
                return true;
        }
    }
    return false;
}

QString default_root()
{
    const QString env = qEnvironmentVariable("KAVON_HOME");
    if (!env.isEmpty())
        return env;
    QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (xdg.isEmpty())
        xdg = QDir::homePath() + QStringLiteral("/.local/share");
    return xdg + QStringLiteral("/kavon");
}
} // namespace

void data_root::init(const QString& home_option)
{
    set(home_option.isEmpty() ? default_root() : home_option);
}

void data_root::set(const QString& path)
{
    g_root = QDir(path).absolutePath();
    if (!QFileInfo::exists(g_root)) {
        // Parents as usual; the root itself is the owner's alone.
        QDir().mkpath(QFileInfo(g_root).absolutePath());
        ::mkdir(QFile::encodeName(g_root).constData(), 0700);
        QDir().mkpath(g_root);
    }
}

QString data_root::path()
{
    if (g_root.isEmpty())
        init();
    return g_root;
}

QString data_root::file(const QString& name) { return path() + u'/' + name; }

bool data_root::engine_file(const QString& candidate)
{
    static const QRegularExpression year_name(QStringLiteral("^account[0-9]{4}\\.sqlite(-wal|-shm|-journal)?$"));
    static const QRegularExpression database_name(QStringLiteral("\\.sqlite(-wal|-shm|-journal)?$"));
    // By the name first: a folder's listing asks for every file in it.
    const auto owned = [](const QFileInfo& info) {
        const QString name = info.fileName();
        if (year_name.match(name).hasMatch())
            return true;
        // A root not yet set is not made here: only the years' names count then.
        return database_name.match(name).hasMatch() && !g_root.isEmpty()
            && QFileInfo(info.absolutePath()).canonicalFilePath() == QFileInfo(g_root).canonicalFilePath();
    };
    if (candidate.isEmpty())
        return false;
    const QFileInfo named(candidate);
    if (owned(named))
        return true;
    if (named.isSymLink()) {
        const QString real = named.canonicalFilePath();   // empty for a link to nothing
        if (!real.isEmpty() && owned(QFileInfo(real)))
            return true;
    }
    // Then by the file itself: looking at it opens nothing.
    if (opened().count.load(std::memory_order_acquire) == 0)
        return false;
    struct stat file {};
    return ::stat(QFile::encodeName(candidate).constData(), &file) == 0 && one_of_the_open_databases(file);
}

void held_database::hold(const QString& database)
{
    if (!database_.isEmpty() || database.isEmpty() || database.startsWith(u':'))
        return;
    database_ = QFileInfo(database).absoluteFilePath();
    open_databases& o = opened();
    const QMutexLocker hold(&o.lock);
    ++o.links[database_];
    o.count.store(int(o.links.size()), std::memory_order_release);
}

held_database::~held_database()
{
    if (database_.isEmpty())
        return;
    open_databases& o = opened();
    const QMutexLocker hold(&o.lock);
    const auto it = o.links.find(database_);
    if (it != o.links.end() && --it.value() <= 0)
        o.links.erase(it);
    o.count.store(int(o.links.size()), std::memory_order_release);
}

QString installation_settings::file_path() { return data_root::file(QStringLiteral("kavon.conf")); }

QString installation_settings::value(const QString& key, const QString& fallback)
{
    QSettings settings(file_path(), QSettings::IniFormat);
    return settings.value(key, fallback).toString();
}

bool installation_settings::set_value(const QString& key, const QString& value, QString* error)
{
    // The settings are composed in a private scratch copy, then the file is
    // replaced as a whole, owner-only, so a failed write keeps the old one.
    const QString path = file_path();
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        if (error)
            *error = scratch.errorString();
        return false;
    }
    const QString draft = scratch.filePath(QStringLiteral("kavon.conf"));
    if (QFile::exists(path) && !QFile::copy(path, draft)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    {
        QSettings settings(draft, QSettings::IniFormat);
        settings.setValue(key, value);
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            if (error)
                *error = QStringLiteral("cannot compose %1").arg(path);
            return false;
        }
    }
    QByteArray bytes;
    return read_bounded_file(draft, 16 * 1024 * 1024, bytes, error)
        && write_whole_file(path, bytes, error, whole_file::access::owner_only);
}

} // namespace kavon
