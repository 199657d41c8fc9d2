#include "database/backup/year_backup.h"
#include "database/store/settings_row.h"

#include <QCryptographicHash>
#include <functional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <exception>
#include <thread>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "database/connection.h"
#include "database/db_error.h"
#include "database/backup/work_folder.h"
#include "database/dialect.h"
#include "database/dialect_extra_backup.h"
#include "database/whole_file.h"

namespace kavon {

namespace {

// A backup is one stream, split into parts by size: a header line naming the
// engine and whether the payload is compressed, the payload (the engine's
// own copy, gzip-compressed or as it is), and a trailer holding the
// BLAKE2b-256 digest of everything before it, so a damaged or missing part
// is always found.
// Backups of the first version carry a SHA-256 digest and are still read.
const QByteArray magic = "KAVON-BACKUP 2 ";
const QByteArray magic_v1 = "KAVON-BACKUP 1 ";
constexpr auto digest_kind = QCryptographicHash::Blake2b_256;
const QByteArray trailer_tag = "\nKAVON-END ";
constexpr qsizetype trailer_size = 11 + 64 + 1;
constexpr qint64 chunk = 1 << 20;

struct failure {
    QString text;
};

[[noreturn]] void fail(const QString& text)
{
    throw failure{text};
}

QString system_reason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Why a file could not be written: a full disk said plainly, any other
// reason as the system gives it.
[[noreturn]] void write_failed(const QString& path, int error_number, const QString& reason = {})
{
    if (is_disk_full(error_number))
        fail(backup_texts::no_space + QFileInfo(path).absolutePath());
    fail(QStringLiteral("%1: %2").arg(path, reason.isEmpty() ? QString::fromLocal8Bit(std::strerror(error_number)) : reason));
}

// A work or backup file written at a descriptor of its own through the one
// disk writer (write_fully): a disk that fills part-way through a write is
// told as plainly as one full from the start. Owner-only.
class disk_file {
public:
    // `hooked` names the file for the test hooks (a part by its target).
    disk_file(const QString& path, const QString& hooked) : path_(path), hooked_(hooked)
    {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd_ < 0)
            write_failed(path, errno);
        ::fchmod(fd_, 0600);
    }
    ~disk_file()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    disk_file(const disk_file&) = delete;
    disk_file& operator=(const disk_file&) = delete;
    void write(const char* data, qint64 size)
    {
        if (const int failed = write_fully(fd_, data, size, hooked_))
            write_failed(path_, failed);
        size_ += size;
    }
    // Synced and closed; the file on disk then holds every byte written.
    void close()
    {
        if (fd_ < 0)
            return;
        if (const int fault = file_fault_at(file_step::sync, hooked_))
            write_failed(path_, fault);
        if (::fsync(fd_) != 0)
            write_failed(path_, errno);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            write_failed(path_, errno);
        if (QFileInfo(path_).size() != size_)
            fail(QStringLiteral("%1: %2").arg(path_, QStringLiteral("فايل کامل نوشته نشد")));
    }

private:
    QString path_;
    QString hooked_;
    int fd_ = -1;
    qint64 size_ = 0;
};

// Writes a file beside its target under a temporary name, checking every
// write and syncing before it is closed.
class part_file {
public:
    explicit part_file(const QString& target)
        : target_(target), temp_(target + QStringLiteral(".partial")), file_(temp_, target_) {}
    // A part not renamed over its target is not left behind.
    ~part_file() { QFile::remove(temp_); }
    void write(const char* data, qint64 size) { file_.write(data, size); }
    // Flushed, synced and closed; the file on disk then holds every byte
    // written, which the stream's digest was made of.
    void close() { file_.close(); }
    const QString& temp() const { return temp_; }
    const QString& target() const { return target_; }

private:
    QString target_;
    QString temp_;
    disk_file file_;
};

engine_kind engine_from(const QByteArray& word)
{
    if (word == "sqlite")
        return engine_kind::sqlite;
    if (word == "postgres")
        return engine_kind::postgres;
    fail(QStringLiteral("پشتيبان ناشناخته است"));
}

QByteArray stream_head(engine_kind engine, bool compress)
{
    return magic + (engine == engine_kind::sqlite ? "sqlite" : "postgres") + ' ' + (compress ? 'z' : '-') + '\n';
}

// Where the stream goes: one file after the other, each holding at most
// `per_part` bytes (the last one takes the rest).
class part_sink {
public:
    part_sink(const QStringList& targets, qint64 per_part) : targets_(targets), per_part_(per_part) {}
    void write(const char* data, qint64 size)
    {
        while (size > 0) {
            if (!current_ || (written_ == per_part_ && parts_.size() < size_t(targets_.size()))) {
                if (current_)
                    current_->close();
                parts_.push_back(std::make_unique<part_file>(targets_.at(qsizetype(parts_.size()))));
                current_ = parts_.back().get();
                written_ = 0;
            }
            const qint64 room = parts_.size() < size_t(targets_.size()) ? per_part_ - written_ : size;
            const qint64 n = std::min(size, room);
            current_->write(data, n);
            written_ += n;
            data += n;
            size -= n;
        }
    }
    void close()
    {
        if (current_)
            current_->close();
        // A part left without bytes is still written, so every name exists.
        while (parts_.size() < size_t(targets_.size())) {
            parts_.push_back(std::make_unique<part_file>(targets_.at(qsizetype(parts_.size()))));
            parts_.back()->close();
        }
    }
    std::vector<std::unique_ptr<part_file>>& parts() { return parts_; }

private:
    QStringList targets_;
    qint64 per_part_;
    std::vector<std::unique_ptr<part_file>> parts_;
    part_file* current_ = nullptr;
    qint64 written_ = 0;
};

// Makes the stream from the engine's copy into `out`.
void write_stream(const QString& copy, engine_kind engine, bool compress,
                  const std::function<void(const char*, qint64)>& out, work_progress& progress)
{
    QCryptographicHash hash(digest_kind);
    auto put = [&](const char* data, qint64 size) {
        hash.addData(QByteArrayView(data, size));
        out(data, size);
    };
    const QByteArray head = stream_head(engine, compress);
    put(head.constData(), head.size());

    QFile in(copy);
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("%1: %2").arg(copy, in.errorString()));
    progress.begin_step(backup_texts::step_write, in.size());
    QByteArray buf(chunk, Qt::Uninitialized);
    if (!compress) {
        for (qint64 n; (n = in.read(buf.data(), chunk)) > 0;) {
            progress.check_stop();
            put(buf.constData(), n);
            progress.advance(n);
        }
    } else {
        z_stream z{};
        if (deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            fail(QStringLiteral("compression cannot start"));
        QByteArray zout(chunk, Qt::Uninitialized);
        int flush = Z_NO_FLUSH;
        do {
            if (progress.stop_asked()) {
                deflateEnd(&z);
                throw work_stopped();
            }
            const qint64 n = in.read(buf.data(), chunk);
            if (n < 0) {
                deflateEnd(&z);
                fail(QStringLiteral("%1: %2").arg(copy, in.errorString()));
            }
            progress.advance(n);
            flush = n < chunk ? Z_FINISH : Z_NO_FLUSH;
            z.next_in = reinterpret_cast<Bytef*>(buf.data());
            z.avail_in = uInt(n);
            do {
                z.next_out = reinterpret_cast<Bytef*>(zout.data());
                z.avail_out = uInt(chunk);
                deflate(&z, flush);
                put(zout.constData(), chunk - z.avail_out);
            } while (z.avail_out == 0);
        } while (flush != Z_FINISH);
        deflateEnd(&z);
    }
    const QByteArray tail = trailer_tag + hash.result().toHex() + '\n';
    out(tail.constData(), tail.size());
}

// Joins the parts, checks the stream and writes the engine's copy to
// `copy` (nothing is written when `copy` is empty: the checksum alone is
// checked); returns the engine the backup was made on.
engine_kind read_stream(const QStringList& parts, const QString& copy, work_progress& progress)
{
    qint64 total = 0;
    for (const QString& p : parts) {
        const QFileInfo fi(p);
        if (!fi.exists())
            fail(QStringLiteral("فايل %1 وجود ندارد").arg(p));
        total += fi.size();
    }
    if (total < qint64(magic.size()) + trailer_size)
        fail(QStringLiteral("پشتيبان ناقص است"));
    progress.begin_step(backup_texts::step_read, total);

    // The first line names the version, and with it the digest.
    QCryptographicHash::Algorithm digest = digest_kind;
    {
        QFile first;
        if (open_outside_file(first, parts.first()) && first.read(magic_v1.size()) == magic_v1)
            digest = QCryptographicHash::Sha256;
    }
    QCryptographicHash hash(digest);
    QByteArray tail;   // the last bytes seen, which hold the trailer
    QByteArray head;
    bool compressed = false;
    engine_kind engine = engine_kind::sqlite;
    bool in_payload = false;
    const bool keep = !copy.isEmpty();
    std::optional<disk_file> out;
    if (keep)
        out.emplace(copy, copy);
    z_stream z{};
    bool z_open = false;
    bool z_done = false;
    QByteArray zout(chunk, Qt::Uninitialized);
    qint64 payload_left = total - trailer_size;

    auto payload = [&](const char* data, qint64 size) {
        if (!keep)
            return;
        if (!compressed) {
            out->write(data, size);
            return;
        }
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z.avail_in = uInt(size);
        while (z.avail_in > 0 && !z_done) {
            z.next_out = reinterpret_cast<Bytef*>(zout.data());
            z.avail_out = uInt(chunk);
            const int rc = inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END)
                fail(QStringLiteral("پشتيبان خراب است"));
            out->write(zout.constData(), qint64(chunk - z.avail_out));
            z_done = rc == Z_STREAM_END;
        }
    };

    QByteArray buf(chunk, Qt::Uninitialized);
    try {
        for (const QString& p : parts) {
            QFile in;
            QString why;
            if (!open_outside_file(in, p, &why))
                fail(QStringLiteral("%1: %2").arg(p, why));
            for (qint64 n; (n = in.read(buf.data(), chunk)) > 0;) {
                progress.check_stop();
                progress.advance(n);
                const char* data = buf.constData();
                // Bytes past the payload belong to the trailer.
                const qint64 body = std::min(n, std::max<qint64>(payload_left, 0));
                tail.append(data + body, n - body);
                payload_left -= body;
                hash.addData(QByteArrayView(data, body));
                qint64 at = 0;
                if (!in_payload) {
                    const qsizetype nl = QByteArrayView(data, body).indexOf('\n');
                    head.append(data, nl < 0 ? body : nl + 1);
                    if (nl < 0) {
                        if (head.size() > 64)
                            fail(QStringLiteral("پشتيبان ناشناخته است"));
                        continue;
                    }
                    if (!head.startsWith(digest == digest_kind ? magic : magic_v1))
                        fail(QStringLiteral("پشتيبان ناشناخته است"));
                    const QList<QByteArray> words = head.trimmed().split(' ');
                    engine = engine_from(words.value(2));
                    compressed = words.value(3) == "z";
                    if (compressed && keep) {
                        if (inflateInit2(&z, 15 + 16) != Z_OK)
                            fail(QStringLiteral("decompression cannot start"));
                        z_open = true;
                    }
                    in_payload = true;
                    at = nl + 1;
                }
                payload(data + at, body - at);
            }
        }
    } catch (...) {
        if (z_open)
            inflateEnd(&z);
        throw;
    }
    if (z_open)
        inflateEnd(&z);
    if (tail != trailer_tag + hash.result().toHex() + '\n')
        fail(QStringLiteral("پشتيبان خراب است يا بخشي از آن جا به جا شده است"));
    if (!keep)
        return engine;
    if (compressed && !z_done)
        fail(QStringLiteral("پشتيبان ناقص است"));
    out->close();
    return engine;
}

void check_dir(const QTemporaryDir& dir)
{
    if (!dir.isValid())
        fail(dir.errorString());
}

// The engine's reason; a copy that filled the disk of the work folder is
// said plainly.
QString engine_message(const db_error& e)
{
    const QString& why = e.description();
    if (why.contains(QLatin1String("No space left on device"), Qt::CaseInsensitive)
        || why.contains(QLatin1String("database or disk is full"), Qt::CaseInsensitive))
        return backup_texts::no_space + QDir::tempPath() + QLatin1Char('\n') + why;
    return why;
}

// Streams the engine's copy into the targets' temporary files: straight
// when the stream's size is known (or there is one part); a compressed
// stream to be cut into several parts is measured first.
std::vector<std::unique_ptr<part_file>> stream_into_parts(const QString& copy, engine_kind engine, bool gzip,
                                                          const QStringList& targets, const QTemporaryDir& work,
                                                          work_progress& progress)
{
    if (!gzip || targets.size() == 1) {
        const qint64 total = stream_head(engine, gzip).size() + QFileInfo(copy).size() + trailer_size;
        part_sink sink(targets, (total + targets.size() - 1) / targets.size());
        write_stream(copy, engine, gzip, [&](const char* d, qint64 n) { sink.write(d, n); }, progress);
        sink.close();
        return std::move(sink.parts());
    }
    const QString stream_path = work.filePath(QStringLiteral("stream"));
    {
        disk_file written(stream_path, stream_path);
        write_stream(copy, engine, true, [&](const char* d, qint64 n) { written.write(d, n); }, progress);
        written.close();
    }
    QFile stream(stream_path);
    if (!stream.open(QIODevice::ReadOnly))
        fail(QStringLiteral("%1: %2").arg(stream_path, stream.errorString()));
    const qint64 total = stream.size();
    part_sink sink(targets, (total + targets.size() - 1) / targets.size());
    QByteArray buf(chunk, Qt::Uninitialized);
    for (qint64 n; (n = stream.read(buf.data(), chunk)) > 0;) {
        progress.check_stop();
        sink.write(buf.constData(), n);
    }
    sink.close();
    return std::move(sink.parts());
}

} // namespace

QStringList backup_file_names(const backup_request& request)
{
    const QString base = QDir(request.folder.trimmed()).filePath(request.base_name.trimmed());
    if (request.parts <= 1)
        return {base + QStringLiteral(".bak")};
    QStringList out;
    for (int i = 1; i <= request.parts; ++i)
        out << base + QStringLiteral("_%1.bak").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

QString default_backup_name(const QString& instance, const QString& year, const QString& persian_date,
                            const QTime& clock)
{
    const QString prefix = instance.isEmpty() ? QStringLiteral("Default_") : instance + QLatin1Char('_');
    return prefix + QStringLiteral("Backup_Vexil") + year.trimmed() + QLatin1Char('_')
           + QString(persian_date).remove(QLatin1Char('/')) + QLatin1Char('_') + QString::number(clock.hour())
           + QLatin1Char('_') + QString::number(clock.minute());
}

backup_outcome back_up_year(connection& conn, const backup_request& request, const companies::log_actor& actor,
                            work_progress& progress)
{
    backup_outcome result;
    if (request.folder.trimmed().isEmpty()) {
        result.error = backup_texts::folder_missing;
        return result;
    }
    if (request.base_name.trimmed().isEmpty()) {
        result.error = backup_texts::name_missing;
        return result;
    }
    const QStringList targets = backup_file_names(request);
    std::vector<std::unique_ptr<part_file>> written;
    try {
        if (request.parts < 0 || request.parts > 10)
            fail(QStringLiteral("تعداد قطعه بايد بين 1 تا 10 باشد"));
        if (!QFileInfo(request.folder.trimmed()).isDir())
            fail(QStringLiteral("%1: %2").arg(request.folder.trimmed(), QStringLiteral("مسير وجود ندارد")));
        QTemporaryDir work(work_folder() + QStringLiteral("/copy-XXXXXX"));
        check_dir(work);
        const QString copy = work.filePath(QStringLiteral("copy"));
        const engine_kind engine = conn.engine();
        progress.begin_step(backup_texts::step_copy);
        write_engine_backup(conn, copy, request.compress, progress);
        progress.check_stop();
        // An engine that compresses its own copy is not compressed again.
        const bool gzip = request.compress && !engine_compresses_backup(engine);

        // The engine checks its copy while the copy is streamed into the
        // parts; the parts replace earlier files only when both succeeded.
        // The digest is taken of the very bytes written to the parts, and
        // every part is synced and its size checked when it is closed.
        std::exception_ptr check_error;
        std::thread checker([&] {
            try {
                result.tables = verify_engine_backup(engine, copy, progress);
            } catch (...) {
                check_error = std::current_exception();
            }
        });
        try {
            written = stream_into_parts(copy, engine, gzip, targets, work, progress);
        } catch (...) {
            checker.join();
            throw;
        }
        checker.join();
        if (check_error)
            std::rethrow_exception(check_error);
        QFile::remove(copy);
        // The last point a stop is heard: from here the parts replace the
        // earlier files and the log row is written.
        progress.check_stop();

        // Verified: the parts replace the files of the same names.
        for (const auto& w : written)
            if (::rename(QFile::encodeName(w->temp()).constData(), QFile::encodeName(w->target()).constData()) != 0)
                fail(QStringLiteral("%1: %2").arg(w->target(), system_reason()));
        written.clear();
        result.files = targets;
        for (const QString& t : targets)
            result.bytes += QFileInfo(t).size();
        transaction tx(conn);
        companies::write_log_row(conn, actor, backup_texts::log_word,
                                 QStringLiteral(" پشتيباني از اطلاعات در محل ") + request.folder.trimmed()
                                     + QStringLiteral(" با نام ") + request.base_name.trimmed());
        tx.commit();
        result.ok = true;
    } catch (const failure& f) {
        result.error = f.text;
    } catch (const db_error& e) {
        result.error = engine_message(e);
    }
    for (const auto& w : written)
        QFile::remove(w->temp());
    return result;
}

namespace {

// Joins and checks a backup's parts into a private copy, hands the copy and
// its engine to `use`, and turns any failure into the outcome's reason.
template <typename Use>
backup_outcome with_checked_copy(const QStringList& files, work_progress& progress, Use&& use)
{
    backup_outcome result;
    try {
        QTemporaryDir work(work_folder() + QStringLiteral("/copy-XXXXXX"));
        check_dir(work);
        const QString copy = work.filePath(QStringLiteral("copy"));
        const engine_kind engine = read_stream(files, copy, progress);
        result.tables = verify_engine_backup(engine, copy, progress);
        use(engine, copy);
        result.files = files;
        result.ok = true;
    } catch (const failure& f) {
        result.error = f.text;
    } catch (const db_error& e) {
        result.error = engine_message(e);
    }
    return result;
}

} // namespace

backup_outcome verify_backup(const QStringList& files, work_progress& progress)
{
    return with_checked_copy(files, progress, [](engine_kind, const QString&) {});
}

backup_outcome restore_backup(const QStringList& files, const connection_params& target, work_progress& progress)
{
    return with_checked_copy(files, progress, [&target, &progress](engine_kind engine, const QString& copy) {
        if (engine != target.engine)
            fail(QStringLiteral("پشتيبان براي موتور پايگاه داده ديگري تهيه شده است"));
        progress.check_stop();
        progress.begin_step(backup_texts::step_restore);
        restore_engine_backup(engine, copy, target, progress);
        // A restored database starts without the planner's statistics.
        const std::unique_ptr<connection> restored = connection::open(target);
        restored->sql().refresh_statistics(*restored);
    });
}

QString store_backup_hour(connection& conn, const QString& hour)
{
    QString text = hour.trimmed();
    if (text.toInt() == 0)
        text = QStringLiteral("0");
    store::set_main_setup_value(conn, QStringLiteral("clock_backup"), text);
    return text;
}

QString backup_hour(connection& conn)
{
    return store::main_setup_value(conn, QStringLiteral("clock_backup")).toString().trimmed();
}

int purge_save_logs(connection& conn, const companies::log_actor& actor)
{
    static const char* const logs[] = {"hasab_sanad_save", "nagad_sanad_save", "stock_sanad_save",
                                       "anbar_sanad_save", "kharid_sanad_save", "forosh_sanad_save",
                                       "amval_sanad_save", "pas_sanad_save",   "file_sanad_save"};
    transaction tx(conn);
    int removed = 0;
    for (const char* table : logs)
        removed += conn.exec(QStringLiteral("DELETE FROM %1 WHERE company = ?").arg(QLatin1String(table)),
                             {int(actor.company)})
                       .numRowsAffected();
    companies::write_log_row(conn, actor, companies::log_words::remove,
                             QStringLiteral(" حذف رديفهاي ثبت اسناد: %1 رديف ").arg(removed));
    tx.commit();
    return removed;
}

} // namespace kavon
