/*
 * Splitting and joining here work on the text alone, while the later functions look at folders and
 * move whole files. file_name_part and folder_part both rest on split_path, so its choice between
 * file and folder decides their answers too. No state is kept between calls, and failures come
 * back as return values.
 */
#include "services/files/path_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "database/data_root.h"
#include "database/whole_file.h"

namespace kavon {

path_parts split_path(const QString& path)
{
    path_parts parts;
    QString text = path;
    bool extension_seen = false;
    bool ended_at_separator = false;
    // Going backwards meets the last '.' first and stops at the name's '/', so dots in folders
    // stay: "/a.b/c.txt" gives ".txt", "c" and "/a.b/".
    for (int i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('.') && !extension_seen) {
            extension_seen = true;
            if (i + 1 < text.size())
                parts.extension = text.mid(i);
            text.truncate(i);
        } else if (c == QLatin1Char('/') && i + 1 < text.size()) {
            parts.name = text.mid(i + 1);
            text.truncate(i + 1);
            ended_at_separator = true;
            break;
        }
    }
    if (ended_at_separator)
        parts.folder = text;
    else
        parts.name = text;
    // A closing '/' does not end the scan: "/docs/a/" arrives here as "/docs/" and "a/" and is
    // joined again.
    if (parts.extension.isEmpty() && !parts.name.isEmpty() && !parts.name.contains(QLatin1Char('.'))) {
        parts.folder += parts.name;
        parts.name.clear();
    }
    return parts;
}

QString file_name_part(const QString& path)
{
    // Empty for "/docs/report", which counts as a folder.
    const path_parts parts = split_path(path);
    return parts.name + parts.extension;
}

QString folder_part(const QString& path)
{
    const path_parts parts = split_path(path);
    return with_trailing_backslash(parts.drive + parts.folder);
}

QString with_trailing_backslash(const QString& text)
{
    if (text.isEmpty() || text.endsWith(QLatin1Char('/')))
        return text;
    return text + QLatin1Char('/');
}

QString cut_at_nul(const QString& text)
{
    const int nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString add_file_filter(const QString& filter, const QString& description, const QString& pattern)
{
    // Entries add up in call order; cut_at_nul on the list gives the first description.
    return filter + description + QChar(0) + pattern + QChar(0);
}

QString fix_yeh_in_path(const QString& path)
{
    return path;
}

QString fix_yeh_in_file_name(const QString& path)
{
    return path;
}

int write_resource_file(const QString& resource_id, const QString& resource_type, const QString& path)
{
    QFile resource(QStringLiteral(":/%1/%2").arg(resource_type, resource_id));
    // A failed open must not return 0, which means success.
    if (!resource.open(QIODevice::ReadOnly))
        return resource.error() == QFileDevice::NoError ? int(QFileDevice::OpenError) : int(resource.error());
    return write_whole_file(path, resource.readAll()) ? 0 : int(QFileDevice::WriteError);
}

QStringList without_engine_files(const QString& folder, QStringList names)
{
    const QDir dir(folder);
    names.removeIf([&](const QString& name) { return data_root::engine_file(dir.filePath(name)); });
    return names;
}

attachment_read read_attachment_file(const QString& path, qint64 largest, QByteArray& bytes, QString* error)
{
    const QString where = path.trimmed();
    if (where.isEmpty())
        return attachment_read::no_path;
    const QFileInfo info(where);
    const bool folder = where.endsWith(u'/') || where.endsWith(u'\\') || info.isDir();
    // Only files count: a folder holding just subfolders is not_found, as is "/docs/a.txt/" when
    // a.txt is a file.
    const bool found = folder ? !QDir(where).entryList(QDir::Files).isEmpty() : info.isFile();
    if (!found)
        return attachment_read::not_found;
    if (folder)
        return attachment_read::folder;
    // `error` is handed on only here, so the earlier outcomes leave it untouched.
    if (!read_bounded_file(where, largest, bytes, error))
        return attachment_read::unreadable;
    return attachment_read::read;
}

} // namespace kavon
