#include "database/data_root.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace kavon {

namespace {
QString g_root;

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
    QDir().mkpath(g_root);
}

QString data_root::path()
{
    if (g_root.isEmpty())
        init();
    return g_root;
}

QString data_root::file(const QString& name) { return path() + u'/' + name; }

QString installation_settings::file_path() { return data_root::file(QStringLiteral("kavon.conf")); }

QString installation_settings::value(const QString& key, const QString& fallback)
{
    QSettings settings(file_path(), QSettings::IniFormat);
    return settings.value(key, fallback).toString();
}

void installation_settings::set_value(const QString& key, const QString& value)
{
    const QString path = file_path();
    if (!QFile::exists(path)) {
        // Create it private before anything secret is written into it.
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.close();
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(key, value);
        settings.sync();
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace kavon
