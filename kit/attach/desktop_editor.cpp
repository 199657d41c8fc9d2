/*
 * Lends a document to an outside editor as a file and collects what is saved there. original_
 * stays fixed, while current_ follows the file through take_copy(), which runs before the bytes
 * are given out, compared or handed over again. folder_ and copy_ are set by open() and emptied by
 * remove_copy(); an empty copy_ means nothing is lent out.
 */
#include "kit/attach/desktop_editor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include "database/whole_file.h"
#include "services/files/safe_name.h"

namespace kavon::kit {

namespace {
// The largest document read back from the editor's copy.
constexpr qint64 largest_document = qint64(512) * 1024 * 1024;
} // namespace

desktop_editor::desktop_editor(QByteArray bytes, QString name, QObject* parent)
    : QObject(parent), original_(std::move(bytes)), name_(std::move(name))
{
    // Copied from original_ because `bytes` has already been moved from.
    current_ = original_;
}

desktop_editor::~desktop_editor() { remove_copy(); }

open_result desktop_editor::open()
{
    // What the editor saved so far goes into the new copy.
    take_copy();
    const QString old_folder = folder_;
    QString folder;
    const open_result result = safe_open(name_, current_, &folder);
    // No folder means that no new copy was made; the earlier copy and its watch then stay as they
    // were. The old folder is removed only after this point.
    if (folder.isEmpty())
        return result;
    if (!old_folder.isEmpty() && old_folder != folder)
        QDir(old_folder).removeRecursively();
    folder_ = folder;
    // Has to name the very file safe_open() wrote, or take_copy() finds nothing to read.
    copy_ = QDir(folder_).filePath(safe_file_name_component(QFileInfo(name_.trimmed()).fileName()));
    if (read_only_) {
        // Returning here leaves the copy without a watch, in keeping with take_copy(), which
        // ignores read-only documents.
        QFile::setPermissions(copy_, QFileDevice::ReadOwner);
        return result;
    }
    if (!watch_) {
        watch_ = new QFileSystemWatcher(this);
        // Editors often save into a new file renamed over the old one: the
        // folder is watched, not the file.
        const auto look = [this] {
            // One save can trigger both watches; comparing the bytes keeps the second from
            // emitting saved() again.
            const QByteArray before = current_;
            take_copy();
            if (current_ != before)
                emit saved();
        };
        connect(watch_, &QFileSystemWatcher::directoryChanged, this, look);
        connect(watch_, &QFileSystemWatcher::fileChanged, this, look);
    }
    // The watcher is kept across openings, so the previous copy's paths are replaced by the new
    // ones.
    if (const QStringList old = watch_->directories() + watch_->files(); !old.isEmpty())
        watch_->removePaths(old);
    watch_->addPath(folder_);
    watch_->addPath(copy_);
    return result;
}

void desktop_editor::take_copy()
{
    if (read_only_ || copy_.isEmpty())
        return;
    const QFileInfo info(copy_);
    if (!info.exists())
        return;   // between an editor's delete and its rename
    // Read into a local first: a failed read leaves current_ at the last good bytes.
    QByteArray read;
    if (read_bounded_file(copy_, largest_document, read))
        current_ = read;
}

QByteArray desktop_editor::bytes()
{
    take_copy();
    return current_;
}

bool desktop_editor::changed()
{
    take_copy();
    return current_ != original_;
}

void desktop_editor::replace_bytes(const QByteArray& bytes, const QString& name)
{
    current_ = bytes;
    if (!name.trimmed().isEmpty() && name != name_) {
        // With the old copy gone, opened() is false until the next open() writes current_ under
        // the new name.
        remove_copy();
        name_ = name;
        return;
    }
    if (!read_only_ && !copy_.isEmpty())
        write_whole_file(copy_, bytes);
}

void desktop_editor::remove_copy()
{
    // The watch is taken off first, so that deleting the folder is not itself watched.
    if (watch_)
        if (const QStringList old = watch_->directories() + watch_->files(); !old.isEmpty())
            watch_->removePaths(old);
    if (!folder_.isEmpty())
        QDir(folder_).removeRecursively();
    folder_.clear();
    copy_.clear();
}

} // namespace kavon::kit
