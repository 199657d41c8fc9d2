/*
 * Reads a zip archive held in memory into entries, and builds a new archive from copied, replaced
 * and added ones. Reading goes from the end record to the central directory and on to each local
 * record, and keeps the raw bytes of both records; only contents inflates an entry, checking its
 * size and checksum. The writer gathers local records and central records in two buffers, because
 * the directory must follow all the data, and finish joins them. A limit passed while writing only
 * sets a flag, so it is finish that tells the caller, by returning nothing.
 */
#include "kit/attach/zip_archive.h"

#include <zlib.h>

#include <limits>

namespace kavon::kit::zip {

namespace {

constexpr quint32 local_signature = 0x04034b50;
constexpr quint32 central_signature = 0x02014b50;
constexpr quint32 end_signature = 0x06054b50;
constexpr quint32 end64_locator_signature = 0x07064b50;
constexpr quint32 descriptor_signature = 0x08074b50;
// The fixed lengths of the three records, before their names, extra fields and comments. Field
// offsets used below count from the record's signature.
constexpr qsizetype local_head = 30;
constexpr qsizetype central_head = 46;
constexpr qsizetype end_head = 22;
constexpr quint16 flag_encrypted = 0x0001;
// Set when the checksum and sizes follow the data in a descriptor, because they were not known
// when the local header was written.
constexpr quint16 flag_descriptor = 0x0008;
constexpr quint16 flag_strong_encryption = 0x0040;
constexpr quint16 flag_utf8_name = 0x0800;
// An entry larger than this is not a letter body: it is refused rather
// than inflated into memory.
constexpr quint32 largest_entry = 512u * 1024 * 1024;
// Parts written anew are packed a little lighter than zlib's default: nearly
// as small for office markup, at about half the time on a long letter.
constexpr int packing_level = 3;

quint16 le16(const QByteArray& b, qsizetype at)
{
    // Read through uchar because plain char may be signed, and a byte of 0x80 or more would then
    // spread its sign over the higher bits. The caller makes sure the bytes exist.
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return quint16(p[0] | (p[1] << 8));
}

quint32 le32(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

void put16(QByteArray& b, quint16 v)
{
    b.append(char(v & 0xff));
    b.append(char(v >> 8));
}

void put32(QByteArray& b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

void set32(QByteArray& b, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}

quint32 crc_of(const QByteArray& data)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* p = reinterpret_cast<const Bytef*>(data.constData());
    qsizetype left = data.size();
    while (left > 0) {
        // zlib takes the length as uInt, which can be narrower than qsizetype, so longer data is
        // fed in steps.
        const uInt step = uInt(std::min<qsizetype>(left, std::numeric_limits<uInt>::max()));
        crc = crc32(crc, p, step);
        p += step;
        left -= step;
    }
    return quint32(crc);
}

// The end record: searched backwards over the longest comment it may carry.
qsizetype end_record(const QByteArray& bytes)
{
    // With fewer than 22 bytes `last` is negative, the loop never runs and the result is -1. A
    // match also needs its comment to end exactly at the end of the bytes, which rules out most
    // chance signatures: in 1000 bytes without a comment the record stands at 978, as 978 + 22 + 0
    // = 1000.
    const qsizetype last = bytes.size() - end_head;
    const qsizetype first = std::max<qsizetype>(0, last - 0xffff);
    for (qsizetype at = last; at >= first; --at)
        if (le32(bytes, at) == end_signature && at + end_head + le16(bytes, at + 20) == bytes.size())
            return at;
    return -1;
}

// Reads the central record at `at` and the local record it points to.
// Advances `at` past the central record; false when anything is off.
bool read_entry(const QByteArray& bytes, qsizetype& at, qsizetype directory_end, entry& e)
{
    // The whole fixed part must lie inside the directory before any of its fields is read.
    if (at + central_head > directory_end || le32(bytes, at) != central_signature)
        return false;
    const qsizetype name_length = le16(bytes, at + 28);
    const qsizetype central_length = central_head + name_length + le16(bytes, at + 30) + le16(bytes, at + 32);
    if (at + central_length > directory_end)
        return false;
    // Checksum and sizes come from the central record, since the local header may hold zeros when
    // a descriptor is used.
    e.flags = le16(bytes, at + 8);
    e.method = le16(bytes, at + 10);
    e.crc = le32(bytes, at + 16);
    e.compressed_size = le32(bytes, at + 20);
    e.size = le32(bytes, at + 24);
    const quint32 offset = le32(bytes, at + 42);
    if (e.flags & (flag_encrypted | flag_strong_encryption))
        return false;
    if (e.method != 0 && e.method != 8)
        return false;
    // An entry starting on another disk is refused, and so is a field of 0xffffffff, which in zip
    // says that the real value is in a 64-bit extra field.
    if (le16(bytes, at + 34) != 0 || e.compressed_size == 0xffffffff || e.size == 0xffffffff ||
        offset == 0xffffffff || e.size > largest_entry)
        return false;
    e.name = bytes.mid(at + central_head, name_length);
    e.central = bytes.mid(at, central_length);
    at += central_length;

    const qsizetype local = offset;
    if (local + local_head > bytes.size() || le32(bytes, local) != local_signature)
        return false;
    // The lengths are read again from the local record, whose extra field may differ from the
    // central one. The result counts from the start of the local record: a name of 8 bytes and no
    // extra field give 38.
    e.data_start = local_head + le16(bytes, local + 26) + le16(bytes, local + 28);
    qsizetype end = local + e.data_start + qsizetype(e.compressed_size);
    if (end > bytes.size())
        return false;
    // The descriptor is a checksum and two sizes, 12 bytes, or 16 with its optional signature. It
    // is kept as part of e.local, so a copied entry still has the descriptor its flag promises.
    if (e.flags & flag_descriptor) {
        const bool signed_descriptor = end + 4 <= bytes.size() && le32(bytes, end) == descriptor_signature;
        end += signed_descriptor ? 16 : 12;
        if (end > bytes.size())
            return false;
    }
    e.local = bytes.mid(local, end - local);
    return true;
}

} // namespace

std::optional<archive> archive::read(const QByteArray& bytes)
{
    const qsizetype end = end_record(bytes);
    if (end < 0)
        return std::nullopt;
    // A 64-bit archive announces itself by a locator right before the end record.
    if (end >= 20 && le32(bytes, end - 20) == end64_locator_signature)
        return std::nullopt;
    const quint16 disk = le16(bytes, end + 4);
    const quint16 directory_disk = le16(bytes, end + 6);
    const quint16 on_disk = le16(bytes, end + 8);
    const quint16 count = le16(bytes, end + 10);
    const quint32 directory_size = le32(bytes, end + 12);
    const quint32 directory_offset = le32(bytes, end + 16);
    // Only single-disk archives are read; 0xffff entries and offset 0xffffffff are the marks of a
    // 64-bit archive.
    if (disk != 0 || directory_disk != 0 || on_disk != count || count == 0xffff || directory_offset == 0xffffffff)
        return std::nullopt;
    if (qsizetype(directory_offset) + qsizetype(directory_size) > end)
        return std::nullopt;

    archive a;
    a.comment = bytes.mid(end + end_head);
    a.entries.reserve(count);
    qsizetype at = directory_offset;
    const qsizetype directory_end = qsizetype(directory_offset) + qsizetype(directory_size);
    // read_entry moves `at` to the next record. One bad entry refuses the whole archive, while a
    // count of 0 gives an archive without entries.
    for (int i = 0; i < count; ++i) {
        entry e;
        if (!read_entry(bytes, at, directory_end, e))
            return std::nullopt;
        a.entries.push_back(std::move(e));
    }
    return a;
}

// Names are compared byte for byte, and of entries with the same name the first is found. The
// pointer leads into `entries`, so it holds only while they are left unchanged.
const entry* archive::find(const QByteArray& name) const
{
    for (const entry& e : entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

std::optional<QByteArray> contents(const entry& e)
{
    const QByteArray data = e.local.mid(e.data_start, e.compressed_size);
    QByteArray out;
    if (e.method == 0) {
        if (e.compressed_size != e.size)
            return std::nullopt;
        out = data;
    } else {
        z_stream z{};
        // Negative window bits select raw deflate, without zlib's header and trailer, which is how
        // zip stores it.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return std::nullopt;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        z.avail_in = uInt(data.size());
        // One byte more than announced, so that a stream longer than its
        // size shows as not ending.
        QByteArray room(qsizetype(e.size) + 1, '\0');
        z.next_out = reinterpret_cast<Bytef*>(room.data());
        z.avail_out = uInt(room.size());
        // All the input and room are given at once, so a single call must finish. For an announced
        // size of 100 the room is 101 bytes: a stream of 101 fails the size comparison even if it
        // ends.
        const int result = inflate(&z, Z_FINISH);
        const uLong produced = z.total_out;
        // Released before the result is judged, so that the failing return frees the state too.
        inflateEnd(&z);
        if (result != Z_STREAM_END || produced != e.size)
            return std::nullopt;
        room.truncate(qsizetype(produced));
        out = std::move(room);
    }
    if (crc_of(out) != e.crc)
        return std::nullopt;
    return out;
}

// The local record is taken over as it stands, without unpacking. Only the offset at byte 42 of
// the central record changes: an entry copied after 500 bytes of output gets 500.
void writer::copy(const entry& e)
{
    const qsizetype offset = out_.size();
    // The highest offset allowed is one below 0xffffffff, the 64-bit mark that read_entry refuses.
    if (offset > qsizetype(0xfffffffe))
        too_big_ = true;
    out_.append(e.local);
    QByteArray record = e.central;
    set32(record, 42, quint32(offset));
    central_.append(record);
    ++count_;
}

void writer::replace(const entry& e, const QByteArray& data)
{
    const qsizetype name_length = le16(e.central, 28);
    const qsizetype extra_length = le16(e.central, 30);
    stamp s;
    // Only the name's encoding flag is carried over. The new record holds its sizes in the header,
    // so a descriptor flag from the old entry would be false.
    s.flags = e.flags & flag_utf8_name;
    s.time = le16(e.central, 12);
    s.date = le16(e.central, 14);
    s.made_by = le16(e.central, 4);
    s.internal = le16(e.central, 36);
    s.external = le32(e.central, 38);
    // The comment is what remains after the name and extra field. The extra field itself is not
    // carried over.
    s.comment = e.central.mid(central_head + name_length + extra_length);
    write(e.name, data, true, s);
}

void writer::add(const QByteArray& name, const QByteArray& data, bool deflated)
{
    write(name, data, deflated, stamp{});
}

void writer::write(const QByteArray& name, const QByteArray& data, bool deflated, const stamp& s)
{
    if (data.size() > qsizetype(largest_entry) || name.size() > 0xffff) {
        too_big_ = true;
        return;
    }
    QByteArray packed;
    if (deflated) {
        // Data that does not shrink can come out slightly larger than it went in, so the buffer is
        // sized for that with some margin. The one deflate call must end the stream, or the entry
        // is dropped and finish fails.
        packed.resize(qsizetype(compressBound(uLong(data.size()))) + 64);
        z_stream z{};
        deflateInit2(&z, packing_level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        z.avail_in = uInt(data.size());
        z.next_out = reinterpret_cast<Bytef*>(packed.data());
        z.avail_out = uInt(packed.size());
        const int result = deflate(&z, Z_FINISH);
        packed.truncate(qsizetype(z.total_out));
        deflateEnd(&z);
        if (result != Z_STREAM_END) {
            too_big_ = true;
            return;
        }
    } else {
        packed = data;
    }
    const quint16 method = deflated ? 8 : 0;
    const quint32 crc = crc_of(data);
    const qsizetype offset = out_.size();
    if (offset > qsizetype(0xfffffffe))
        too_big_ = true;

    // The fields the local header and the central record share, from the
    // version needed to extract through the extra field's length (none).
    QByteArray shared;
    // Version 20 stands for 2.0, which covers deflate. These fields take 26 bytes: with the
    // signature they make the 30 of a local head, and with the central record's own fields the 46
    // of a central head.
    put16(shared, 20);
    put16(shared, s.flags);
    put16(shared, method);
    put16(shared, s.time);
    put16(shared, s.date);
    put32(shared, crc);
    put32(shared, quint32(packed.size()));
    put32(shared, quint32(data.size()));
    put16(shared, quint16(name.size()));
    put16(shared, 0);

    put32(out_, local_signature);
    out_.append(shared);
    out_.append(name);
    out_.append(packed);

    put32(central_, central_signature);
    put16(central_, s.made_by);
    central_.append(shared);
    // Directly follows the extra field's length that ends the shared fields; the next value is the
    // disk the entry starts on.
    put16(central_, quint16(s.comment.size()));
    put16(central_, 0);
    put16(central_, s.internal);
    put32(central_, s.external);
    put32(central_, quint32(offset));
    central_.append(name);
    central_.append(s.comment);
    ++count_;
}

std::optional<QByteArray> writer::finish(const QByteArray& comment)
{
    const qsizetype directory_offset = out_.size();
    // 0xffff entries is refused because readers take that count as a 64-bit mark, so 65534 is the
    // most. On this return the buffers are left as they are.
    if (too_big_ || count_ >= 0xffff || directory_offset + central_.size() > qsizetype(0xfffffffe) ||
        comment.size() > 0xffff)
        return std::nullopt;
    QByteArray result = std::move(out_);
    result.append(central_);
    put32(result, end_signature);
    put16(result, 0);
    put16(result, 0);
    // The count is written twice, for this disk and for the whole archive; read refuses an archive
    // where they differ.
    put16(result, quint16(count_));
    put16(result, quint16(count_));
    put32(result, quint32(central_.size()));
    put32(result, quint32(directory_offset));
    put16(result, quint16(comment.size()));
    result.append(comment);
    // Emptied only now, since the size of central_ was still needed for the end record. The writer
    // can then start another archive.
    out_.clear();
    central_.clear();
    count_ = 0;
    return result;
}

} // namespace kavon::kit::zip
