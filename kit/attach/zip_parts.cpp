#include "kit/attach/zip_parts.h"

#include <QCoreApplication>
#include <QThread>
#include <zip.h>
#include <mutex>

#include "database/db_error.h"
#include "database/late_library.h"
#include "services/ui/error_report.h"

namespace kavon::kit::zip {

// libzip is loaded with the first office file read or written
// (database/late_library.h): the program starts without it and the
// libraries it brings. Each call is written lz::zip_name(...).
namespace lz {
#define KAVON_ZIP_CALLS(X)                                                                                             \
    X(zip_close) X(zip_discard) X(zip_error_fini) X(zip_error_init) X(zip_fclose) X(zip_file_add)                      \
    X(zip_file_get_comment) X(zip_file_get_external_attributes) X(zip_file_set_comment)                                \
    X(zip_file_set_external_attributes) X(zip_file_set_mtime) X(zip_fopen_index) X(zip_fread)                          \
    X(zip_get_archive_comment) X(zip_get_num_entries) X(zip_name_locate) X(zip_open_from_source)                       \
    X(zip_set_archive_comment) X(zip_set_file_compression) X(zip_source_buffer)                                        \
    X(zip_source_buffer_create) X(zip_source_close) X(zip_source_free) X(zip_source_keep)                              \
    X(zip_source_open) X(zip_source_read) X(zip_source_zip) X(zip_stat_index) X(zip_stat_init)

KAVON_LATE_CALLS(KAVON_ZIP_CALLS)
KAVON_LATE_LIBRARY(KAVON_ZIP_CALLS, "libzip.so.4")
} // namespace lz

namespace {

// An entry larger than this is not a letter body: it is refused rather
// than unpacked into memory.
constexpr zip_uint64_t largest_entry = 512u * 1024 * 1024;
// Parts written anew are packed a little lighter than zlib's default: nearly
// as small for office markup, at about half the time on a long letter.
constexpr zip_uint32_t packing_level = 3;

// An archive over bytes in memory. `keep`: the bytes written on close can
// be taken with written().
class archive {
public:
    archive(const QByteArray& bytes, int flags, bool keep)
    {
        // Without the library no archive opens: its reason is reported as
        // any unexpected error is (on the program's own thread), and the
        // caller sees a file it cannot read.
        if (const QString why = lz::missing(); !why.isEmpty()) {
            if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
                report_error(-1, QStringLiteral("libzip.so.4"), why);
            return;
        }
        zip_error_t error;
        lz::zip_error_init(&error);
        source_ = lz::zip_source_buffer_create(bytes.isEmpty() ? nullptr : bytes.constData(), zip_uint64_t(bytes.size()),
                                           0, &error);
        if (source_) {
            zip_ = lz::zip_open_from_source(source_, flags, &error);
            if (!zip_) {
                lz::zip_source_free(source_);
                source_ = nullptr;
            } else if (keep) {
                lz::zip_source_keep(source_);
                kept_ = true;
            }
        }
        lz::zip_error_fini(&error);
    }
    ~archive()
    {
        if (zip_)
            lz::zip_discard(zip_);
        if (kept_)
            lz::zip_source_free(source_);
    }
    archive(const archive&) = delete;
    archive& operator=(const archive&) = delete;

    zip_t* get() const { return zip_; }

    // Writes the archive out; its bytes, or nothing when it could not be.
    std::optional<QByteArray> written()
    {
        if (!zip_ || !kept_ || lz::zip_close(zip_) != 0)
            return std::nullopt;
        zip_ = nullptr;
        if (lz::zip_source_open(source_) != 0)
            return std::nullopt;
        QByteArray out;
        char block[65536];
        zip_int64_t n = 0;
        while ((n = lz::zip_source_read(source_, block, sizeof block)) > 0)
            out.append(block, qsizetype(n));
        lz::zip_source_close(source_);
        if (n < 0)
            return std::nullopt;
        return out;
    }

private:
    zip_source_t* source_ = nullptr;
    zip_t* zip_ = nullptr;
    bool kept_ = false;
};

std::optional<zip_stat_t> stat_of(zip_t* z, zip_uint64_t i)
{
    zip_stat_t st;
    lz::zip_stat_init(&st);
    if (lz::zip_stat_index(z, i, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        !(st.valid & ZIP_STAT_COMP_SIZE) || !(st.valid & ZIP_STAT_NAME))
        return std::nullopt;
    return st;
}

// An entry's bytes, unpacked and checked (or as packed), read to its end so
// that its CRC-32 and size are held against what was read.
std::optional<QByteArray> read_entry(zip_t* z, zip_uint64_t i, zip_flags_t flags)
{
    const std::optional<zip_stat_t> st = stat_of(z, i);
    const zip_uint64_t size = !st ? 0 : (flags & ZIP_FL_COMPRESSED) ? st->comp_size : st->size;
    if (!st || size > largest_entry)
        return std::nullopt;
    zip_file_t* f = lz::zip_fopen_index(z, i, flags);
    if (!f)
        return std::nullopt;
    QByteArray out(qsizetype(size), '\0');
    zip_uint64_t got = 0;
    bool ok = true;
    while (ok && got < size) {
        const zip_int64_t n = lz::zip_fread(f, out.data() + got, size - got);
        ok = n > 0;
        got += ok ? zip_uint64_t(n) : 0;
    }
    char past = 0;
    ok = ok && lz::zip_fread(f, &past, 1) == 0;
    lz::zip_fclose(f);
    if (!ok)
        return std::nullopt;
    return out;
}

std::time_t earliest_zip_date()
{
    std::tm t{};
    t.tm_year = 80;
    t.tm_mday = 1;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

} // namespace

std::optional<listing> list(const QByteArray& zip)
{
    archive a(zip, ZIP_RDONLY | ZIP_CHECKCONS, false);
    if (!a.get())
        return std::nullopt;
    listing l;
    int length = 0;
    if (const char* comment = lz::zip_get_archive_comment(a.get(), &length, ZIP_FL_ENC_RAW))
        l.comment = QByteArray(comment, length);
    const zip_int64_t count = lz::zip_get_num_entries(a.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const std::optional<zip_stat_t> st = stat_of(a.get(), zip_uint64_t(i));
        std::optional<QByteArray> packed = read_entry(a.get(), zip_uint64_t(i), ZIP_FL_COMPRESSED);
        if (!st || !packed)
            return std::nullopt;
        l.entries.push_back({QByteArray(st->name), int(st->comp_method), quint32(st->crc), st->size, st->comp_size,
                             st->mtime, std::move(*packed)});
    }
    return l;
}

std::optional<QByteArray> contents(const QByteArray& zip, const QByteArray& name)
{
    archive a(zip, ZIP_RDONLY | ZIP_CHECKCONS, false);
    if (!a.get())
        return std::nullopt;
    const zip_int64_t i = lz::zip_name_locate(a.get(), name.constData(), ZIP_FL_ENC_RAW);
    if (i < 0)
        return std::nullopt;
    return read_entry(a.get(), zip_uint64_t(i), 0);
}

std::optional<QByteArray> build(const std::vector<new_entry>& entries, const QByteArray& comment)
{
    archive a(QByteArray(), ZIP_CREATE | ZIP_TRUNCATE, true);
    if (!a.get())
        return std::nullopt;
    static const std::time_t dated = earliest_zip_date();
    for (const new_entry& e : entries) {
        zip_source_t* s = lz::zip_source_buffer(a.get(), e.data.isEmpty() ? nullptr : e.data.constData(),
                                            zip_uint64_t(e.data.size()), 0);
        const zip_int64_t i = s ? lz::zip_file_add(a.get(), e.name.constData(), s, 0) : -1;
        if (i < 0) {
            lz::zip_source_free(s);
            return std::nullopt;
        }
        if (lz::zip_set_file_compression(a.get(), zip_uint64_t(i), e.deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                     e.deflated ? packing_level : 0) != 0 ||
            lz::zip_file_set_mtime(a.get(), zip_uint64_t(i), dated, 0) != 0)
            return std::nullopt;
    }
    if (!comment.isEmpty() && lz::zip_set_archive_comment(a.get(), comment.constData(), zip_uint16_t(comment.size())) != 0)
        return std::nullopt;
    return a.written();
}

std::optional<QByteArray> rewrite(const QByteArray& zip, const part_change& change)
{
    // A new archive made of the old one's entries: the changed ones packed
    // anew, the others taken over as they were packed. (`in` outlives
    // `out`, whose unchanged entries are read from it as it is written.)
    archive in(zip, ZIP_RDONLY | ZIP_CHECKCONS, false);
    if (!in.get())
        return std::nullopt;
    archive out(QByteArray(), ZIP_CREATE | ZIP_TRUNCATE, true);
    if (!out.get())
        return std::nullopt;
    // The new contents live until the archive is written.
    std::vector<QByteArray> changed;
    const zip_int64_t count = lz::zip_get_num_entries(in.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const zip_uint64_t at = zip_uint64_t(i);
        const std::optional<zip_stat_t> st = stat_of(in.get(), at);
        const std::optional<QByteArray> data = st ? read_entry(in.get(), at, 0) : std::nullopt;
        if (!data)
            return std::nullopt;
        std::optional<QByteArray> now = change(QByteArray(st->name), *data);
        const bool repacked = now && *now != *data;
        zip_source_t* s = nullptr;
        if (repacked) {
            changed.push_back(std::move(*now));
            const QByteArray& bytes = changed.back();
            s = lz::zip_source_buffer(out.get(), bytes.isEmpty() ? nullptr : bytes.constData(), zip_uint64_t(bytes.size()), 0);
        } else {
            s = lz::zip_source_zip(out.get(), in.get(), at, ZIP_FL_COMPRESSED, 0, -1);
        }
        const zip_int64_t added = s ? lz::zip_file_add(out.get(), st->name, s, 0) : -1;
        if (added < 0) {
            lz::zip_source_free(s);
            return std::nullopt;
        }
        const zip_uint64_t to = zip_uint64_t(added);
        // Kept as packed: the same method, so that nothing is packed again.
        const zip_int32_t method = repacked ? ZIP_CM_DEFLATE : zip_int32_t(st->comp_method);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_uint32_t comment_length = 0;
        const char* comment = lz::zip_file_get_comment(in.get(), at, &comment_length, ZIP_FL_ENC_RAW);
        if (lz::zip_set_file_compression(out.get(), to, method, repacked ? packing_level : 0) != 0 ||
            ((st->valid & ZIP_STAT_MTIME) && lz::zip_file_set_mtime(out.get(), to, st->mtime, 0) != 0) ||
            lz::zip_file_get_external_attributes(in.get(), at, 0, &system, &attributes) != 0 ||
            lz::zip_file_set_external_attributes(out.get(), to, 0, system, attributes) != 0 ||
            (comment_length > 0 && lz::zip_file_set_comment(out.get(), to, comment, zip_uint16_t(comment_length), 0) != 0))
            return std::nullopt;
    }
    if (changed.empty())
        return zip;
    int comment_length = 0;
    const char* comment = lz::zip_get_archive_comment(in.get(), &comment_length, ZIP_FL_ENC_RAW);
    if (comment_length > 0 && lz::zip_set_archive_comment(out.get(), comment, zip_uint16_t(comment_length)) != 0)
        return std::nullopt;
    return out.written();
}

} // namespace kavon::kit::zip
