#include "services/files/file_set.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace kavon {

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// A second name for the file at `path` while the set goes in place: its old
// content then stays reachable through it.
QString keep_name(const QString& path) { return path + QStringLiteral(".old~"); }

} // namespace

whole_file_set::~whole_file_set() = default;

QIODevice* whole_file_set::open(const QString& path)
{
    bool linked = false;
    return open_from(QString(), path, linked);
}

QIODevice* whole_file_set::open_from(const QString& source, const QString& path, bool& linked)
{
    auto file = std::make_unique<whole_file>(path);
    linked = !source.isEmpty() && file->open_linked(source);
    if (!linked && !file->open()) {
        error_number_ = file->error_number() ? file->error_number() : EIO;
        files_.push_back(std::move(file));
        synced_.push_back(false);
        failed_ = files_.back().get();
        return nullptr;
    }
    files_.push_back(std::move(file));
    synced_.push_back(false);
    return files_.back()->device();
}

bool whole_file_set::sync_last()
{
    if (files_.empty())
        return true;
    if (synced_.back())
        return true;
    if (!files_.back()->sync()) {
        failed_ = files_.back().get();
        error_number_ = failed_->error_number() ? failed_->error_number() : EIO;
        return false;
    }
    synced_.back() = true;
    return true;
}

bool whole_file_set::commit()
{
    for (size_t i = 0; i < files_.size(); ++i) {
        if (synced_[i])
            continue;
        if (!files_[i]->sync()) {
            failed_ = files_[i].get();
            error_number_ = failed_->error_number() ? failed_->error_number() : EIO;
            return false;
        }
        synced_[i] = true;
    }
    // The old files keep a second name until the whole set stands.
    std::vector<bool> kept(files_.size(), false);
    for (size_t i = 0; i < files_.size(); ++i) {
        const QString& path = files_[i]->path();
        if (!QFileInfo::exists(path))
            continue;
        ::unlink(native(keep_name(path)).constData());
        if (::link(native(path).constData(), native(keep_name(path)).constData()) != 0) {
            error_number_ = errno ? errno : EIO;
            failed_ = files_[i].get();
            for (size_t k = 0; k < i; ++k)
                if (kept[k])
                    ::unlink(native(keep_name(files_[k]->path())).constData());
            return false;
        }
        kept[i] = true;
    }
    for (size_t i = 0; i < files_.size(); ++i) {
        if (files_[i]->commit())
            continue;
        failed_ = files_[i].get();
        error_number_ = failed_->error_number() ? failed_->error_number() : EIO;
        // Those already in place take their old content back.
        for (size_t k = 0; k < i; ++k) {
            const QString& path = files_[k]->path();
            if (kept[k])
                ::rename(native(keep_name(path)).constData(), native(path).constData());
            else
                ::unlink(native(path).constData());
        }
        for (size_t k = i; k < files_.size(); ++k)
            if (kept[k])
                ::unlink(native(keep_name(files_[k]->path())).constData());
        return false;
    }
    for (size_t i = 0; i < files_.size(); ++i)
        if (kept[i])
            ::unlink(native(keep_name(files_[i]->path())).constData());
    return true;
}

int whole_file_set::error_number() const
{
    if (error_number_ != 0 || files_.empty())
        return error_number_;
    return files_.back()->error_number();
}

namespace {

bool put_into_set(whole_file_set& files, const QString& from, const QString& to, const QStringList& names, bool link)
{
    for (const QString& name : names) {
        QFile source;
        if (!open_outside_file(source, QDir(from).filePath(name)))
            return false;
        bool linked = false;
        QIODevice* target = files.open_from(link ? source.fileName() : QString(), QDir(to).filePath(name), linked);
        if (!target)
            return false;
        while (!linked && !source.atEnd()) {
            const QByteArray part = source.read(1 << 16);
            if (part.isEmpty() && source.error() != QFileDevice::NoError)
                return false;
            if (target->write(part) != part.size())
                return false;
        }
        if (!files.sync_last())
            return false;
    }
    return true;
}

} // namespace

bool copy_into_set(whole_file_set& files, const QString& from, const QString& to, const QStringList& names)
{
    return put_into_set(files, from, to, names, false);
}

bool move_into_set(whole_file_set& files, const QString& from, const QString& to, const QStringList& names)
{
    return put_into_set(files, from, to, names, true);
}

QString set_not_written_text(const whole_file_set& files, const QString& head)
{
    const int number = files.error_number() ? files.error_number() : EIO;
    return is_disk_full(number) ? disk_full_text : head + file_reason_text(number);
}

} // namespace kavon
