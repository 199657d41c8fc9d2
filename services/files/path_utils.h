#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kavon {

// A path taken apart. Paths use '/'; there are no drive letters, so `drive`
// is always empty and kept only so that drive + folder + name + extension
// gives the path back.
struct path_parts {
    QString drive;
    QString folder;      // up to and including the last '/' before the name
    QString name;
    QString extension;   // from the last '.' of the name, the '.' included
};

// A last component without an extension is taken for a folder:
// "/docs/report" gives folder "/docs/report" and an empty name.
path_parts split_path(const QString& path);
QString file_name_part(const QString& path);   // name + extension
QString folder_part(const QString& path);      // drive + folder, with a trailing '/'
// Appends the separator '/' unless the text is empty or already ends with it.
QString with_trailing_backslash(const QString& text);
QString cut_at_nul(const QString& text);
// One "description NUL pattern NUL" entry of a file dialog's filter list.
QString add_file_filter(const QString& filter, const QString& description,
                        const QString& pattern = QStringLiteral("*.*"));

// Renaming a Persian-yeh name to its Arabic-yeh form was needed only where
// names passed through a Windows code page. Names are UTF-8 here, so a file
// stays reachable under the name it has: both leave the disk untouched and
// return the path unchanged.
QString fix_yeh_in_path(const QString& path);
QString fix_yeh_in_file_name(const QString& path);

// The names of files of `folder` (as a folder listing gave them) without the
// engine's files (data_root::engine_file): what lists a folder to read,
// import or show what it holds leaves the years' files alone.
QStringList without_engine_files(const QString& folder, QStringList names);

// A file chosen for an attachment row, read whole: or why it cannot be.
// A path ending in a separator or naming a folder is a folder when files
// are in it, else nothing is there; a file larger than `largest` or that
// cannot be read is unreadable (the reason in `error`).
enum class attachment_read { read, no_path, not_found, folder, unreadable };
attachment_read read_attachment_file(const QString& path, qint64 largest, QByteArray& bytes, QString* error = nullptr);

// Writes the bytes of the program's resource ":/<type>/<id>" to `path`,
// replacing a file of that name. 0 on success, else a non-zero error number.
int write_resource_file(const QString& resource_id, const QString& resource_type, const QString& path);

} // namespace kavon
