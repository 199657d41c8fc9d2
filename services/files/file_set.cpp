#include "services/files/file_set.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <optional>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/files/recordset_xml.h"

namespace kavon {

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// A second name for the file at `path` while the set goes in place: its old
// content then stays reachable through it.
QString keep_name(const QString& path) { return path + QStringLiteral(".old~"); }

// The note of a set whose first file stands at `path` (see whole_file_set):
// a first line, then a line per file, its name and its temporary file's
// name in the folder, apart by a tab.
QString note_path(const QString& path)
{
    const QFileInfo first(path);
    return first.absolutePath() + QStringLiteral("/.") + first.fileName() + QStringLiteral(".set~");
}
const QByteArray note_head = "kavon file set 1\n";
bool is_note(const QString& name) { return name.startsWith(u'.') && name.endsWith(QLatin1String(".set~")); }

void sync_folder(const QString& folder)
{
    const int dir = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

bool exists(const QString& path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0;
}

// The folders whose lock this program holds, with the lock's descriptor
// and how many holders share it: a lock is one per program (a second one
// taken by the same program would wait for the first).
struct folder_locks {
    std::mutex mutex;
    std::map<QString, std::pair<int, int>> held;   // folder: descriptor, holders
};
folder_locks& locks()
{
    static folder_locks all;
    return all;
}

enum class lock_result { taken, shared, busy };

// The lock of `folder` taken, waiting up to `wait_ms` for another program's
// writer to end; `shared` when this program holds it already.
lock_result lock_folder(const QString& folder, int wait_ms)
{
    folder_locks& all = locks();
    {
        std::lock_guard guard(all.mutex);
        if (const auto it = all.held.find(folder); it != all.held.end()) {
            ++it->second.second;
            return lock_result::shared;
        }
    }
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return lock_result::busy;
    for (int waited = 0; ::flock(fd, LOCK_EX | LOCK_NB) != 0; waited += 50) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= wait_ms) {
            ::close(fd);
            return lock_result::busy;
        }
        ::usleep(50 * 1000);
    }
    std::lock_guard guard(all.mutex);
    all.held[folder] = {fd, 1};
    return lock_result::taken;
}

void unlock_folder(const QString& folder)
{
    folder_locks& all = locks();
    std::lock_guard guard(all.mutex);
    const auto it = all.held.find(folder);
    if (it == all.held.end() || --it->second.second > 0)
        return;
    ::close(it->second.first);   // the lock goes with its last descriptor
    all.held.erase(it);
}

// A set's put-in-place that the note at `note` says was begun, finished:
// every temporary file still standing renamed over its file, then the old
// files' second names and the note removed. False when a file cannot be
// put in place (the note stays for the next one to try).
bool finish_noted_set(const QString& note)
{
    QByteArray bytes;
    if (!read_bounded_file(note, 1 << 20, bytes) || !bytes.startsWith(note_head))
        return false;
    const QDir folder = QFileInfo(note).absoluteDir();
    QStringList targets;
    bool whole = true;
    for (const QByteArray& line : bytes.mid(note_head.size()).split('\n')) {
        const QList<QByteArray> names = line.split('\t');
        if (names.size() != 2)
            continue;
        const QString target = QFile::decodeName(names[0]), part = QFile::decodeName(names[1]);
        // Names of this folder only, the temporary one a writer's.
        if (target.isEmpty() || target.contains(u'/') || !part.startsWith(u'.') || part.contains(u'/')
            || !part.endsWith(QLatin1String(".part")))
            continue;
        targets << folder.filePath(target);
        // A temporary file gone was put in place before the writer ended.
        const QString temp = folder.filePath(part);
        if (exists(temp) && ::rename(native(temp).constData(), native(targets.back()).constData()) != 0)
            whole = false;
    }
    if (!whole)
        return false;
    sync_folder(folder.path());
    for (const QString& target : targets)
        ::unlink(native(keep_name(target)).constData());
    ::unlink(native(note).constData());
    sync_folder(folder.path());
    return true;
}

// Every set of `folder` left half in place finished.
void finish_noted_sets(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (is_note(name))
            finish_noted_set(dir.filePath(name));
}

// What writers ended before their commit left of the files `names` of
// `folder`: the old content a writer that kept no note (an older version)
// left under the second name put back; temporary files removed, of the
// files and of the notes a writer began.
void clear_left_of(const QString& folder, const QStringList& names)
{
    const QDir dir(folder);
    for (const QString& name : names) {
        const QString path = dir.filePath(name), kept = keep_name(path);
        if (!exists(kept))
            continue;
        // The same file under both names stays under both: the second goes.
        ::rename(native(kept).constData(), native(path).constData());
        if (exists(kept))
            ::unlink(native(kept).constData());
    }
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        for (const QString& name : names)
            if (is_temporary_name(entry, name) || is_temporary_name(entry, QFileInfo(note_path(name)).fileName())) {
                ::unlink(native(dir.filePath(entry)).constData());
                break;
            }
}

QByteArray new_generation()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 4);
    return bytes.toHex();
}

} // namespace

whole_file_set::whole_file_set() : generation_(new_generation()) {}

whole_file_set::~whole_file_set()
{
    files_.clear();   // the temporary files removed while the folders are held
    for (const auto& held : folders_)
        unlock_folder(held.first);
}

bool whole_file_set::held_folder(const QString& folder)
{
    for (const auto& [held, own] : folders_)
        if (held == folder)
            return own;
    // A writer of another program at work there is waited for a while;
    // after that this one writes beside it, clearing nothing. One of this
    // program holding it (a set written while another is) clears nothing
    // either.
    const lock_result lock = lock_folder(folder, 60 * 1000);
    if (lock == lock_result::busy)
        return false;
    folders_.emplace_back(folder, lock == lock_result::taken);
    if (lock == lock_result::taken)
        finish_noted_sets(folder);
    return lock == lock_result::taken;
}

QIODevice* whole_file_set::open(const QString& path)
{
    bool linked = false;
    return open_from(QString(), path, linked);
}

QIODevice* whole_file_set::open_from(const QString& source, const QString& path, bool& linked)
{
    auto file = std::make_unique<whole_file>(path);
    const QString folder = QFileInfo(file->path()).absolutePath();
    if (held_folder(folder))
        clear_left_of(folder, {QFileInfo(file->path()).fileName()});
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

bool whole_file_set::write_note()
{
    // Only a set of one folder is noted: the note names its files there.
    const QString folder = QFileInfo(files_.front()->path()).absolutePath();
    QByteArray bytes = note_head;
    for (const auto& file : files_) {
        const QFileInfo target(file->path()), temp(file->temp_path());
        if (target.absolutePath() != folder || temp.absolutePath() != folder)
            return true;
        bytes += QFile::encodeName(target.fileName()) + '\t' + QFile::encodeName(temp.fileName()) + '\n';
    }
    whole_file note(note_path(files_.front()->path()));
    if (!note.open() || note.device()->write(bytes) != bytes.size() || !note.commit()) {
        error_number_ = note.error_number() ? note.error_number() : EIO;
        failed_ = files_.front().get();
        return false;
    }
    note_ = note.path();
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
    if (files_.empty())
        return true;
    // From the note on, a writer ended here leaves a set the next one
    // finishes.
    if (!write_note())
        return false;
    const auto drop_note = [this] {
        if (note_.isEmpty())
            return;
        ::unlink(native(note_).constData());
        sync_folder(QFileInfo(note_).absolutePath());
        note_.clear();
    };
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
            drop_note();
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
        // Those already in place take their old content back; the note goes
        // first, as it would have the set finished.
        drop_note();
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
    drop_note();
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

void finish_file_set(const QString& folder, const QStringList& names)
{
    const QString dir = QFileInfo(folder.trimmed()).absoluteFilePath();
    // A writer at work there is not waited for: its set goes in place at
    // once at its end, and what stands now is checked.
    const lock_result lock = names.isEmpty() || folder.trimmed().isEmpty() ? lock_result::busy : lock_folder(dir, 0);
    if (lock == lock_result::taken) {
        finish_noted_sets(dir);
        clear_left_of(dir, names);
    }
    if (lock != lock_result::busy)
        unlock_folder(dir);
}

QString check_file_set(const QString& folder, const QStringList& names)
{
    const QDir dir(folder.trimmed());
    std::optional<QByteArray> first;
    qsizetype present = 0;
    for (const QString& name : names) {
        QFile in(dir.filePath(name));
        if (!in.open(QIODevice::ReadOnly))
            continue;
        ++present;
        const QByteArray generation = recordset_generation(in);
        if (!first)
            first = generation;
        else if (*first != generation)
            return mixed_set_text;
    }
    // A set with a generation was written whole: one of its files missing
    // is one left out of a put-in-place.
    if (first && !first->isEmpty() && present < names.size())
        return mixed_set_text;
    return {};
}

} // namespace kavon
