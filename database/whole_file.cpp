/*
 * Replaces a file as a whole: the bytes go to a hidden temporary file beside the target, are
 * forced to disk, and are then renamed over the target, so its name never shows a half-written
 * file. whole_file keeps the temporary name and the error, while its device_impl owns the
 * descriptor and the write buffer. The order is open() or open_linked(), writing through device(),
 * optionally sync(), then commit(); leaving without a commit removes the temporary file. A fault
 * hook and a byte allowance, both shared by the whole process, can make single steps fail. The
 * functions at the end read files within a size limit and recognise the temporary names.
 */
#include "database/whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "database/data_root.h"

namespace kavon {

namespace {

// When set, it is asked before a step and any non-zero result is used as that step's errno. It has
// no lock, so it must not be changed while another thread writes.
file_fault g_fault;
// Bytes that may still be written by all writers together: negative means no limit, 0 means full.
std::atomic<qint64> g_room{-1};

int injected(file_step step, const QString& path)
{
    return g_fault ? g_fault(step, path) : 0;
}

QString system_reason(int error_number)
{
    return QString::fromLocal8Bit(std::strerror(error_number));
}

// The device is opened unbuffered on Qt's side, so this is the buffer that gathers small writes.
constexpr qint64 buffer_limit = 256 * 1024;

// A failure of writing `path` as the user reads it: a full disk in plain
// words, any other reason as the system gives it, with the file.
QString failure_text(int error_number, const QString& path)
{
    if (is_disk_full(error_number))
        return disk_full_text;
    return system_reason(error_number) + QStringLiteral(" (%1)").arg(path);
}

} // namespace

void set_file_fault(file_fault fault) { g_fault = std::move(fault); }

void set_disk_room(qint64 bytes) { g_room.store(bytes); }

// Returns 0 or an errno value. It loops because write() may take fewer bytes than asked; after a
// failure, part of the data may already be in the file.
int write_fully(int fd, const char* data, qint64 size, const QString& path)
{
    while (size > 0) {
        // Asked before every system call, so a fault can also strike in the middle of the data.
        if (const int fault = injected(file_step::write, path))
            return fault;
        size_t asked = size_t(size);
        const qint64 room = g_room.load();
        if (room == 0)
            return ENOSPC;
        // With room 10 and 25 bytes to write, the first round writes 10 and the next finds room 0
        // and returns ENOSPC, leaving a partial file as a full disk would.
        if (room > 0 && qint64(asked) > room)
            asked = size_t(room);
        const ssize_t n = ::write(fd, data, asked);
        if (n < 0) {
            // A signal came before any byte was taken, so the same write is simply repeated.
            if (errno == EINTR)
                continue;
            return errno ? errno : EIO;
        }
        // A write that takes nothing would take nothing again.
        if (n == 0)
            return ENOSPC;
        if (room > 0)
            g_room.fetch_sub(qint64(n));
        data += n;
        size -= n;
    }
    return 0;
}

int file_fault_at(file_step step, const QString& path) { return injected(step, path); }

// A seekable device over a file descriptor. Writes are gathered in a
// buffer; the first failing system call is remembered and every later
// write fails, so nothing after a failure can look written. What was
// written can be read back (a writer that links its parts, as a TIFF file
// its pages, reads its own earlier bytes).
class whole_file::device_impl : public QIODevice {
public:
    // Takes over the descriptor: from here on it is closed by sync_and_close() or the destructor.
    device_impl(int fd, QString path) : fd_(fd), path_(std::move(path)) {}
    ~device_impl() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    bool isSequential() const override { return false; }

    qint64 size() const override
    {
        if (fd_ < 0)
            return 0;
        struct stat st {};
        const qint64 on_disk = ::fstat(fd_, &st) == 0 ? qint64(st.st_size) : 0;
        // Buffered bytes may reach past the end on disk or, after a seek back, lie inside it: 100
        // on disk with 30 buffered at position 40 is still 100.
        return std::max(on_disk, file_pos_ + qint64(buffer_.size()));
    }

    bool seek(qint64 pos) override
    {
        // The buffered bytes belong at the old position, so they must go out before the descriptor
        // moves.
        if (!flush_buffer())
            return false;
        if (::lseek(fd_, off_t(pos), SEEK_SET) < 0)
            return remember(errno);
        file_pos_ = pos;
        // Keeps the position of the base class in step with the descriptor.
        return QIODevice::seek(pos);
    }

    bool flush_buffer()
    {
        // An earlier failure blocks all later flushes, even with an empty buffer; this is how it
        // reaches commit().
        if (errno_ != 0)
            return false;
        if (buffer_.isEmpty())
            return true;
        if (const int failed = write_fully(fd_, buffer_.constData(), buffer_.size(), path_))
            return remember(failed);
        file_pos_ += buffer_.size();
        buffer_.clear();
        return true;
    }

    bool sync_and_close()
    {
        if (!flush_buffer())
            return false;
        if (const int fault = injected(file_step::sync, path_))
            return remember(fault);
        // The data must be on disk before the rename; otherwise a crash could leave the target
        // name on a file whose contents never arrived.
        if (::fsync(fd_) != 0)
            return remember(errno);
        const int fd = fd_;
        // Cleared before closing, because a descriptor must not be closed again even when close()
        // reports an error; the destructor then skips it.
        fd_ = -1;
        // A simulated failure still closes the real descriptor, so none leaks.
        if (const int fault = injected(file_step::close, path_)) {
            ::close(fd);
            return remember(fault);
        }
        if (::close(fd) != 0)
            return remember(errno);
        if (isOpen())
            QIODevice::close();
        return true;
    }

    bool set_mode(mode_t mode)
    {
        // Unlike the mode given to open(), this one is not narrowed by the umask.
        if (::fchmod(fd_, mode) != 0)
            return remember(errno);
        return true;
    }

    int failure() const { return errno_; }

protected:
    qint64 readData(char* data, qint64 length) override
    {
        // The bytes to be read may still sit in the buffer.
        if (!flush_buffer())
            return -1;
        for (;;) {
            const ssize_t n = ::read(fd_, data, size_t(length));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                remember(errno);
                return -1;
            }
            // Reads and writes share the descriptor's one offset, so file_pos_ must follow reads
            // as well.
            file_pos_ += n;
            return n;
        }
    }

    qint64 writeData(const char* data, qint64 length) override
    {
        if (errno_ != 0)
            return -1;
        buffer_.append(data, length);
        if (buffer_.size() >= buffer_limit && !flush_buffer())
            return -1;
        // Success means the bytes were accepted, not that they are on disk; a disk error may show
        // only at a later write, sync() or commit().
        return length;
    }

private:
    bool remember(int error_number)
    {
        // The first error number is kept, as it is the cause. The result is false so that callers
        // can return it directly.
        if (errno_ == 0)
            errno_ = error_number;
        setErrorString(is_disk_full(error_number) ? disk_full_text : system_reason(error_number));
        return false;
    }

    int fd_ = -1;
    QString path_;
    QByteArray buffer_;
    qint64 file_pos_ = 0;   // where the next flushed byte lands
    int errno_ = 0;
};

// Made absolute at once, so a later change of the working directory does not move the target.
whole_file::whole_file(const QString& path, access mode) : path_(QFileInfo(path).absoluteFilePath()), mode_(mode) {}

whole_file::~whole_file() { discard(); }

bool whole_file::open() { return open_temp(QString()); }

bool whole_file::open_linked(const QString& source) { return open_temp(source); }

bool whole_file::open_temp(const QString& source)
{
    // Opening again drops an unfinished temporary file and its error.
    discard();
    error_.clear();
    error_number_ = 0;
    const QFileInfo target(path_);
    auto fail = [&](int error_number) {
        error_ = failure_text(error_number, path_);
        error_number_ = error_number;
        return false;
    };
    if (path_.isEmpty() || target.fileName().isEmpty())
        return fail(ENOENT);
    // A year's file is the engine's alone: replacing it would put another
    // file under the open year.
    if (data_root::engine_file(path_)) {
        error_ = engine_file_refused;
        error_number_ = EACCES;
        return false;
    }
    // An existing file keeps its permissions; a new one gets the usual ones.
    struct stat old {};
    const bool replacing = ::stat(QFile::encodeName(path_).constData(), &old) == 0;
    const mode_t create_mode = mode_ == access::owner_only ? 0600 : 0666;
    int fd = -1;
    // A taken name fails with EEXIST and another random one is tried, up to 100 times; any other
    // error ends the loop at once.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        // It must lie in the target's folder, since rename() cannot cross file systems. For
        // "report.pdf" a name is ".report.pdf.0012ab3f.part"; is_temporary_name() relies on this
        // form.
        temp_path_ = target.absolutePath() + QStringLiteral("/.") + target.fileName()
            + QStringLiteral(".%1.part").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (const int fault = injected(file_step::create, path_)) {
            // Nothing was created under this name, so it is forgotten before discard() could try
            // to remove it.
            temp_path_.clear();
            return fail(fault);
        }
        const QByteArray temp = QFile::encodeName(temp_path_);
        if (source.isEmpty())
            fd = ::open(temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, create_mode);
        else if (::link(QFile::encodeName(source).constData(), temp.constData()) == 0) {
            // The link is the same file as source, so its bytes are already there, and a write or
            // a change of mode shows under both names.
            fd = ::open(temp.constData(), O_RDWR | O_CLOEXEC);
            if (fd < 0) {
                const int error_number = errno;
                ::unlink(temp.constData());
                temp_path_.clear();
                return fail(error_number);
            }
        }
        if (fd < 0 && errno != EEXIST) {
            const int error_number = errno;
            temp_path_.clear();
            return fail(error_number);
        }
    }
    if (fd < 0) {
        temp_path_.clear();
        return fail(EEXIST);
    }
    device_ = std::make_unique<device_impl>(fd, path_);
    // Calls the base class by name: the descriptor is already open and only Qt's open state has to
    // be set.
    device_->QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    // The results are not checked here, but the device remembers a failure, so later writes and
    // commit() fail.
    if (mode_ == access::owner_only)
        device_->set_mode(0600);
    else if (replacing)
        device_->set_mode(old.st_mode & 07777);
    return true;
}

QIODevice* whole_file::device() { return device_.get(); }

bool whole_file::commit()
{
    if (!device_) {
        // The error of a failed open() is kept, as it says more than EBADF.
        if (error_.isEmpty()) {
            error_ = system_reason(EBADF) + QStringLiteral(" (%1)").arg(path_);
            error_number_ = EBADF;
        }
        return false;
    }
    // The number comes by value, because discard() destroys the device it was read from.
    auto fail = [&](int error_number) {
        error_ = failure_text(error_number, path_);
        error_number_ = error_number;
        discard();
        return false;
    };
    // After a successful sync() the device is already closed and only the rename remains.
    if (!synced_ && (!device_->sync_and_close() || device_->failure() != 0))
        return fail(device_->failure() ? device_->failure() : EIO);
    if (const int fault = injected(file_step::rename, path_))
        return fail(fault);
    if (::rename(QFile::encodeName(temp_path_).constData(), QFile::encodeName(path_).constData()) != 0)
        return fail(errno);
    // The temporary name is gone after the rename; clearing it keeps discard() from unlinking it.
    temp_path_.clear();
    device_.reset();
    // The rename itself reaches the disk only with the folder.
    int fault = injected(file_step::sync_folder, path_);
    if (fault == 0) {
        const int dir = ::open(QFile::encodeName(QFileInfo(path_).absolutePath()).constData(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            // Some file systems cannot sync a folder and answer EINVAL or EROFS; that is not
            // counted as a failure, nor is a folder that cannot be opened.
            if (::fsync(dir) != 0 && errno != EINVAL && errno != EROFS)
                fault = errno;
            ::close(dir);
        }
    }
    if (fault != 0) {
        error_ = failure_text(fault, path_);
        error_number_ = fault;
        // False here does not mean the old file is still there: the new one already has the target
        // name, but it is not certain that the rename would survive a crash.
        return false;
    }
    return true;
}

// Ends the writing, since the device is closed, but leaves the target untouched. A caller with
// several files can sync them all before the first rename.
bool whole_file::sync()
{
    if (synced_)
        return true;
    if (!device_) {
        if (error_.isEmpty()) {
            error_ = system_reason(EBADF) + QStringLiteral(" (%1)").arg(path_);
            error_number_ = EBADF;
        }
        return false;
    }
    if (!device_->sync_and_close() || device_->failure() != 0) {
        error_number_ = device_->failure() ? device_->failure() : EIO;
        error_ = failure_text(error_number_, path_);
        discard();
        return false;
    }
    synced_ = true;
    return true;
}

// Can be called repeatedly. For a linked file only the extra name is removed; source keeps its
// own.
void whole_file::discard()
{
    synced_ = false;
    device_.reset();
    if (!temp_path_.isEmpty()) {
        ::unlink(QFile::encodeName(temp_path_).constData());
        temp_path_.clear();
    }
}

int whole_file::error_number() const
{
    if (error_number_ != 0)
        return error_number_;
    // Before a commit, a failed write is visible only in the device.
    return device_ ? device_->failure() : 0;
}

bool is_disk_full(int error_number)
{
    // A used-up quota and a file over the size limit are treated like a full disk.
    return error_number == ENOSPC || error_number == EDQUOT || error_number == EFBIG;
}

QString file_reason_text(int error_number)
{
    if (is_disk_full(error_number))
        return disk_full_text;
    switch (error_number) {
    case 0:
        return {};
    case EACCES:
    case EPERM:
        return QStringLiteral(" اجازه نوشتن در اين محل وجود ندارد ");
    case EROFS:
        return QStringLiteral(" ديسک فقط خواندني است ");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral(" مسير مشخص شده وجود ندارد ");
    case ENAMETOOLONG:
        return QStringLiteral(" نام فايل بيش از حد طولاني است ");
    case EIO:
        return QStringLiteral(" خطاي خواندن و نوشتن ديسک ");
    default:
        return QStringLiteral(" خطاي سيستم شماره ") + QString::number(error_number) + u' ';
    }
}

QString whole_file::error() const
{
    if (!error_.isEmpty())
        return error_;
    if (device_ && device_->failure() != 0)
        return failure_text(device_->failure(), path_);
    return {};
}

bool write_whole_file(const QString& path, const QByteArray& bytes, QString* error, whole_file::access mode)
{
    whole_file file(path, mode);
    // The chain stops at the first failure, and the destructor then removes the temporary file.
    // Empty bytes pass the size test (0 == 0) and give an empty file.
    const bool ok = file.open() && file.device()->write(bytes) == bytes.size() && file.commit();
    if (!ok && error)
        *error = file.error();
    return ok;
}

// The 15 extra characters are two dots, 8 digits and the 5 of ".part": for "a.txt" (5) a name such
// as ".a.txt.0012ab3f.part" has 20.
bool is_temporary_name(const QString& name, const QString& target)
{
    // The names open_temp() gives: "." + target + "." + 8 hex digits + ".part".
    if (name.size() != target.size() + 15 || !name.startsWith(u'.') || QStringView(name).mid(1, target.size()) != target
        || name.at(target.size() + 1) != u'.' || !name.endsWith(QLatin1String(".part")))
        return false;
    const QStringView digits = QStringView(name).mid(target.size() + 2, 8);
    return std::all_of(digits.begin(), digits.end(), [](QChar c) { return std::isxdigit(c.unicode()) != 0; });
}

bool open_outside_file(QFile& file, const QString& path, QString* error)
{
    // Closing a descriptor of a year's file would drop the engine's locks.
    if (data_root::engine_file(path)) {
        if (error)
            *error = engine_file_refused;
        return false;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool read_bounded_file(const QString& path, qint64 max_bytes, QByteArray& out, QString* error)
{
    QFile file;
    if (!open_outside_file(file, path, error))
        return false;
    // Refuses a large file before any of it is read into memory.
    if (file.size() > max_bytes) {
        if (error)
            *error = QStringLiteral("file larger than %1 bytes (%2)").arg(max_bytes).arg(path);
        return false;
    }
    // A device or a growing file may hold more than its size said.
    QByteArray bytes = file.read(max_bytes + 1);
    // One byte over the limit was asked for: with a limit of 10, getting 11 proves the file is
    // longer.
    if (bytes.size() > max_bytes) {
        if (error)
            *error = QStringLiteral("file larger than %1 bytes (%2)").arg(max_bytes).arg(path);
        return false;
    }
    // read() also returns what it got before an error, so a partial result must be refused here;
    // out is changed only on success.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    out = std::move(bytes);
    return true;
}

} // namespace kavon
