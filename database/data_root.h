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
    // Whether `candidate` is a file the embedded engine keeps open, whatever
    // its name: by the name, a database of the root (`*.sqlite`: the years,
    // the help) or its `-wal`, `-shm`, `-journal`, and a year's file
    // (`account` and four digits) wherever it lies; by the file itself (its
    // device and inode, what a link there points to), any of those files of
    // a database the engine has open, under any other name (a hard link, a
    // link, another way into its folder). Only the engine opens, reads or
    // closes them: closing any other descriptor of such a file drops every
    // lock the process holds on it, and another process then takes the year
    // for unused and removes its write-ahead log. Every reader and writer of
    // a file the program did not make asks here before it opens anything
    // (open_outside_file, read_bounded_file, whole_file).
    static bool engine_file(const QString& candidate);
};

// A file database the engine holds open, for as long as this lives: the
// dialect of every embedded link keeps one, so engine_file knows the files.
class held_database {
public:
    held_database() = default;
    ~held_database();
    held_database(const held_database&) = delete;
    held_database& operator=(const held_database&) = delete;
    // The first database named is held; a link opened again keeps it.
    void hold(const QString& database);

private:
    QString database_;
};

// Why a reader or a writer of files left an engine file alone.
inline const QString engine_file_refused = QStringLiteral(" اين فايل از فايلهاي اطلاعات سال است و قابل انتخاب نمي باشد ");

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
