/*
 * Hands files and folders to the desktop. An attachment is checked by name and first bytes, copied
 * into a temporary folder and passed on as a path; the folder outlives the call only if the
 * hand-over succeeded. Both ways of opening go through the same replaceable hook, and with none
 * set the desktop services are used.
 */
#include "services/files/safe_open.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include "database/whole_file.h"
#include "services/files/safe_name.h"

namespace kavon {

namespace {

// Built on first use, so it does not depend on the order in which static objects are initialised.
desktop_open_hook& hook()
{
    static desktop_open_hook h;
    return h;
}

// Kept in lower case without dots, because is_program_file lowers the suffix before the lookup.
const QStringList program_suffixes{
    "exe", "com", "bat", "cmd", "msi", "scr", "pif", "cpl", "lnk", "vbs", "vbe", "js", "jse", "wsf", "wsh",
    "ps1", "psm1", "hta", "jar", "sh", "bash", "zsh", "csh", "ksh", "fish", "py", "pyc", "pl", "rb", "php",
    "desktop", "appimage", "run", "bin", "elf", "so", "out", "command", "app", "deb", "rpm", "reg", "inf"};

} // namespace

bool is_program_file(const QString& name, const QByteArray& head)
{
    const QString suffix = QFileInfo(name.trimmed()).suffix().toLower();
    if (program_suffixes.contains(suffix))
        return true;
    // The literal is split after \x7f because the E would otherwise be read as another hex digit.
    // The longest mark has four bytes, which is what safe_open passes.
    return head.startsWith("\x7f" "ELF") || head.startsWith("MZ") || head.startsWith("#!");
}

void set_desktop_open_hook(desktop_open_hook h)
{
    // An empty function brings the desktop services back.
    hook() = std::move(h);
}

open_result safe_open(const QString& name, const QByteArray& bytes, QString* folder_out)
{
    if (is_program_file(name, bytes.left(4)))
        return open_result::refused_program;
    // The folder goes with the copy unless an application took it, which
    // reads the copy after we return.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kavon-open-XXXXXX"));
    if (!dir.isValid())
        return open_result::failed;
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // fileName() drops any folders in the stored name, so "x/y/a.pdf" is written as "a.pdf".
    const QString path = dir.path() + u'/' + safe_file_name_component(QFileInfo(name.trimmed()).fileName());
    if (!write_whole_file(path, bytes))
        return open_result::failed;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const bool taken = hook() ? hook()(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (!taken)
        return open_result::failed;
    // Reached only after a successful hand-over; each earlier return lets dir remove the folder
    // and the copy. From here on removal is up to whoever receives the folder's path.
    dir.setAutoRemove(false);
    if (folder_out)
        *folder_out = dir.path();
    return open_result::opened;
}

bool open_folder(const QString& folder)
{
    const QFileInfo info(folder);
    if (folder.trimmed().isEmpty() || !info.isDir())
        return false;
    // A relative folder is resolved against the current directory, so the hook and the URL get a
    // full path.
    const QString path = info.absoluteFilePath();
    return hook() ? hook()(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace kavon

namespace kavon {

QString copy_target(const QString& folder, const QString& stored_path, const QString& fallback)
{
    QString name = stored_path.trimmed();
    // Both separators are accepted: "C:\docs\a.pdf" gives "a.pdf", while a path ending in a
    // separator has an empty last part and takes the fallback.
    name.replace(u'\\', u'/');
    name = name.section(u'/', -1);
    if (name.isEmpty())
        name = fallback;
    return QDir(folder).filePath(safe_file_name_component(name));
}

} // namespace kavon
