#pragma once
#include <QString>

namespace kavon {

// The data root stands for the original's program folder and current folder:
// --home DIR, else $KAVON_HOME, else $XDG_DATA_HOME/kavon. It holds the
// year files and secrets: a root it creates is owner-only (0700).
class data_root {
public:
    // Resolves the root from the command line and environment, creates it.
    static void init(const QString& home_option = {});
    static void set(const QString& path);   // tests
    static QString path();
    static QString file(const QString& name);   // path() + "/" + name
};

// Installation settings in `kavon.conf` (0600 in the data root): database
// login name and password, reporting login, service codes. Never logged.
class installation_settings {
public:
    static QString value(const QString& key, const QString& fallback = {});
    // False with the reason when the file cannot be written; the file then
    // stays as it was.
    static bool set_value(const QString& key, const QString& value, QString* error = nullptr);
    static QString file_path();
};

} // namespace kavon
