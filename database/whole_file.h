#pragma once
#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

namespace kavon {

// The one writer of every file the program writes (layouts, grid layouts,
// saved reports, exports, notes, "Error.txt", copied resources, settings).
// The bytes go to a temporary file in the target's folder; commit() writes
// out what is buffered, syncs the file to the disk, checks every step and
// only then renames it over the target and syncs the folder. Until commit()
// succeeds the old file stays as it was, byte for byte; a failure reports
// the system's reason and removes the temporary file.
//
// A new file gets the default permissions (or owner-only when asked); an
// existing file keeps its own.
class whole_file {
public:
    enum class access { usual, owner_only };
    explicit whole_file(const QString& path, access mode = access::usual);
    ~whole_file();   // discards the temporary file unless committed
    whole_file(const whole_file&) = delete;
    whole_file& operator=(const whole_file&) = delete;

    // Creates the temporary file; the target's folder must exist.
    bool open();
    // As open(), the content being the file at `source` on the same file
    // system: the temporary name is a second link to it, so nothing is
    // copied (the caller writes nothing more and removes `source` when it
    // is done with it). False with error_number() when the system refuses
    // the link (EXDEV across file systems).
    bool open_linked(const QString& source);
    // The device to write into (seekable, and what was written reads back);
    // valid after a successful open().
    QIODevice* device();
    bool commit();
    // The first half of commit(): writes out what is buffered and syncs the
    // temporary file to the disk, the target untouched. A writer of a set
    // of files syncs every one before it renames any; commit() then only
    // renames. False (the temporary file removed) on failure.
    bool sync();
    void discard();

    // The reason of the first failure: the system's text (strerror), with
    // the step that failed.
    QString error() const;
    // The system's error number of the first failure (0: none).
    int error_number() const;
    const QString& path() const { return path_; }
    // The temporary file the bytes stand in until commit() (empty before
    // open() and once committed or discarded): a writer of a set of files
    // notes it, so that a set left half in place can be finished.
    const QString& temp_path() const { return temp_path_; }

private:
    bool open_temp(const QString& source);
    class device_impl;
    QString path_;
    access mode_;
    std::unique_ptr<device_impl> device_;
    QString temp_path_;
    QString error_;
    int error_number_ = 0;
    bool synced_ = false;
};

// Why a file could not be written, in the user's words: the reason the
// system gave (a full disk, no right to write, a read-only disk ...), in
// Persian; a reason without its own words is named by its number.
QString file_reason_text(int error_number);
// What every writer, of a file or of the database, says when the disk is
// full; and whether a system error number means it.
inline const QString disk_full_text = QStringLiteral(" فضاي خالي در ديسک باقي نمانده است ");
bool is_disk_full(int error_number);

// Writes `bytes` as the whole content of `path` through whole_file.
// False with the reason in `error` on failure (the old file kept).
bool write_whole_file(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                      whole_file::access mode = whole_file::access::usual);

// Whether `name` is the name of a temporary file of a whole_file writing a
// file named `target` (in the same folder): what writers ended before
// their commit() (a crash, a power cut) leave beside it.
bool is_temporary_name(const QString& name, const QString& target);

// Reads a file of at most `max_bytes`; false with a reason for a larger or
// unreadable file. Readers of outside files use it instead of readAll().
bool read_bounded_file(const QString& path, qint64 max_bytes, QByteArray& out, QString* error = nullptr);

// Opens for reading a file the program did not make itself (one chosen, one
// found in a folder, one a setting or a set names): a file of the engine's
// (data_root::engine_file) is refused with engine_file_refused before
// anything opens it. Every reader of such a file opens it here.
bool open_outside_file(QFile& file, const QString& path, QString* error = nullptr);

// Writes all `size` bytes at `fd` in as many calls as the system needs: a
// disk that fills takes part of a write without an error and refuses the
// next. 0 when all are written, else the system's error number (ENOSPC for
// a write that takes nothing). Every writer of a file on the disk writes
// through it; `path` names the file for the test hooks.
int write_fully(int fd, const char* data, qint64 size, const QString& path);

// Test hook: called before each step of every whole_file; a non-zero
// return is taken as the system's error number of that step.
enum class file_step { create, write, sync, close, rename, sync_folder };
using file_fault = std::function<int(file_step, const QString& path)>;
void set_file_fault(file_fault fault);
// The error number the hook gives for this step of writing `path` (0
// without a hook), for the writers that cannot go through whole_file (a
// backup's parts, renamed only once every part is checked).
int file_fault_at(file_step step, const QString& path);

// Test hook: the disk takes `bytes` more (-1: no limit, the default): the
// write that reaches the limit is cut short there without an error and
// every later one is refused with ENOSPC, as a disk that fills does.
void set_disk_room(qint64 bytes);

} // namespace kavon
