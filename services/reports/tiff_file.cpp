#include "services/reports/tiff_file.h"

#include "services/reports/tiff_fax_coding.h"

#include <QFile>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace kavon {

namespace {

enum : quint16 { type_short = 3, type_long = 4, type_rational = 5 };

// The most bytes one page read may take (a page larger than this is no
// scan or slip: a broken or hostile file).
constexpr qint64 largest_page = qint64(1) << 29;

struct tag {
    quint16 id, type;
    quint32 count, value;
};

QByteArray le16(quint16 v) { QByteArray b(2, 0); qToLittleEndian(v, b.data()); return b; }
QByteArray le32(quint32 v) { QByteArray b(4, 0); qToLittleEndian(v, b.data()); return b; }

} // namespace

tiff_writer::tiff_writer(const QString& path, int level) : out_(path), level_(level) {}

tiff_writer::~tiff_writer() = default;

bool tiff_writer::open()
{
    if (!out_.open()) {
        error_ = out_.error();
        return false;
    }
    file_ = out_.device();
    file_->write("II*\0", 4);
    file_->write(le32(0));   // first page offset, set when the page is written
    return true;
}

bool tiff_writer::add_page(const QImage& source, int dpi, tiff_colour colour)
{
    if (!file_)
        return false;
    const bool rgb = colour == tiff_colour::rgb;
    const QImage page = source.convertToFormat(rgb ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    const int w = page.width(), h = page.height();
    const int row_bytes = rgb ? w * 3 : w;
    QByteArray raw;
    raw.reserve(row_bytes * h);
    for (int y = 0; y < h; ++y)
        raw.append(reinterpret_cast<const char*>(page.constScanLine(y)), row_bytes);
    // qCompress gives a zlib stream behind a 4-byte length: TIFF wants the stream.
    const QByteArray packed = qCompress(raw, level_).mid(4);
    raw.clear();

    auto align = [&] { if (file_->pos() & 1) file_->write("\0", 1); };
    align();
    const quint32 strip_offset = static_cast<quint32>(file_->pos());
    file_->write(packed);
    align();
    const quint32 resolution_offset = static_cast<quint32>(file_->pos());
    file_->write(le32(static_cast<quint32>(dpi)));
    file_->write(le32(1));
    // Three samples' depths do not fit into their tag: they stand here.
    const quint32 depths_offset = static_cast<quint32>(file_->pos());
    if (rgb)
        file_->write(le16(8) + le16(8) + le16(8) + le16(0));

    const std::vector<tag> tags = {
        {254, type_long, 1, 2},                      // one page of many
        {256, type_long, 1, static_cast<quint32>(w)},
        {257, type_long, 1, static_cast<quint32>(h)},
        rgb ? tag{258, type_short, 3, depths_offset} : tag{258, type_short, 1, 8},
        {259, type_short, 1, 8},                     // Deflate
        {262, type_short, 1, rgb ? 2u : 1u},         // RGB, or black is zero
        {273, type_long, 1, strip_offset},
        {277, type_short, 1, rgb ? 3u : 1u},
        {278, type_long, 1, static_cast<quint32>(h)},
        {279, type_long, 1, static_cast<quint32>(packed.size())},
        {282, type_rational, 1, resolution_offset},
        {283, type_rational, 1, resolution_offset},
        {296, type_short, 1, 2},                     // inch
        {297, type_short, 2, static_cast<quint32>(pages_)},   // page number (total unknown: 0)
    };
    align();
    const quint32 ifd_offset = static_cast<quint32>(file_->pos());
    file_->write(le16(static_cast<quint16>(tags.size())));
    for (const auto& t : tags) {
        file_->write(le16(t.id));
        file_->write(le16(t.type));
        file_->write(le32(t.count));
        if (t.type == type_short && t.count == 1)
            file_->write(le16(static_cast<quint16>(t.value)) + le16(0));
        else if (t.type == type_short && t.count == 2)
            file_->write(le16(static_cast<quint16>(t.value)) + le16(0));
        else
            file_->write(le32(t.value));
    }
    const qint64 next_at = file_->pos();
    file_->write(le32(0));
    // Link this page from the previous one.
    const qint64 end = file_->pos();
    file_->seek(last_next_offset_);
    file_->write(le32(ifd_offset));
    file_->seek(end);
    last_next_offset_ = next_at;
    ++pages_;
    if (!out_.error().isEmpty()) {
        error_ = out_.error();
        return false;
    }
    return true;
}

bool tiff_writer::close()
{
    if (!file_)
        return false;
    file_ = nullptr;
    if (pages_ == 0) {
        out_.discard();
        return false;
    }
    if (!out_.commit()) {
        error_ = out_.error();
        return false;
    }
    return true;
}

namespace {

// The strip decoders; each gives at most `expected` bytes, fewer when the
// data ends early.
QByteArray unpack_bits(const QByteArray& in, qint64 expected)
{
    QByteArray out;
    out.reserve(int(expected));
    qint64 i = 0;
    while (i < in.size() && out.size() < expected) {
        const int n = static_cast<signed char>(in[i++]);
        if (n >= 0) {
            out.append(in.mid(i, n + 1));
            i += n + 1;
        } else if (n != -128 && i < in.size()) {
            out.append(QByteArray(1 - n, in[i++]));
        }
    }
    return out.left(int(expected));
}

// LZW as TIFF has it: codes from 9 to 12 bits, most significant bit first,
// the width growing one code early.
QByteArray unpack_lzw(const QByteArray& in, qint64 expected)
{
    enum { clear_code = 256, end_code = 257, first_free = 258, table_size = 4096 };
    std::vector<quint16> prefix(table_size);
    std::vector<quint8> suffix(table_size), first(table_size);
    std::vector<quint16> length(table_size);
    for (int c = 0; c < 256; ++c) {
        suffix[size_t(c)] = first[size_t(c)] = quint8(c);
        length[size_t(c)] = 1;
    }
    QByteArray out(int(expected), Qt::Uninitialized);
    char* const to = out.data();
    qint64 written = 0;
    std::vector<char> spill(table_size);   // a last string that overruns the strip
    const qint64 size = in.size(), bits = size * 8;
    const auto byte_at = [&](qint64 i) -> quint32 { return i < size ? quint8(in[i]) : 0u; };
    qint64 at = 0;
    int width = 9, next = first_free, old = -1;
    const auto read = [&]() -> int {
        if (at + width > bits)
            return end_code;
        const qint64 byte = at >> 3;
        const quint32 window = byte_at(byte) << 16 | byte_at(byte + 1) << 8 | byte_at(byte + 2);
        const int v = int((window >> (24 - int(at & 7) - width)) & ((1u << width) - 1));
        at += width;
        return v;
    };
    // Writes the string of `code`, last byte first, as far as the strip goes.
    const auto append = [&](int code) {
        const int n = length[size_t(code)];
        char* target = written + n <= expected ? to + written : spill.data();
        for (int i = n - 1; i >= 0; --i) {
            target[i] = char(suffix[size_t(code)]);
            code = prefix[size_t(code)];
        }
        if (target == spill.data())
            memcpy(to + written, spill.data(), size_t(expected - written));
        written = std::min(expected, written + n);
    };
    while (written < expected) {
        const int code = read();
        if (code == end_code)
            break;
        if (code == clear_code) {
            width = 9;
            next = first_free;
            old = -1;
            continue;
        }
        if (old < 0) {
            if (code > 255)
                break;
            append(code);
            old = code;
            continue;
        }
        if (code > next)
            break;
        const quint8 head = code < next ? first[size_t(code)] : first[size_t(old)];
        if (next < table_size) {
            prefix[size_t(next)] = quint16(old);
            suffix[size_t(next)] = head;
            first[size_t(next)] = first[size_t(old)];
            length[size_t(next)] = quint16(length[size_t(old)] + 1);
            ++next;
        }
        if (code >= next)
            break;   // a full table and a code past it
        append(code);
        old = code;
        if (next >= (1 << width) - 1 && width < 12)
            ++width;
    }
    out.truncate(int(written));
    return out;
}

} // namespace

std::vector<QImage> read_tiff_pages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return read_tiff_bytes(f.readAll());
}

std::vector<QImage> read_tiff_bytes(const QByteArray& data)
{
    const bool big = data.startsWith(QByteArray("MM\0*", 4));
    if (!big && !data.startsWith(QByteArray("II*\0", 4)))
        return {};
    const auto u16 = [&](qint64 at) -> quint32 {
        if (at < 0 || at + 2 > data.size())
            return 0;
        return big ? qFromBigEndian<quint16>(data.constData() + at) : qFromLittleEndian<quint16>(data.constData() + at);
    };
    const auto u32 = [&](qint64 at) -> quint32 {
        if (at < 0 || at + 4 > data.size())
            return 0;
        return big ? qFromBigEndian<quint32>(data.constData() + at) : qFromLittleEndian<quint32>(data.constData() + at);
    };
    // The values of one directory entry (bytes, shorts or longs), in place
    // or behind an offset.
    const auto values = [&](qint64 entry) {
        const quint32 type = u16(entry + 2), count = std::min<quint32>(u32(entry + 4), 1u << 20);
        const int size = type == 1 || type == 2 || type == 6 || type == 7 ? 1 : type == type_short ? 2 : 4;
        const qint64 from = qint64(count) * size <= 4 ? entry + 8 : qint64(u32(entry + 8));
        std::vector<quint32> out;
        out.reserve(count);
        for (quint32 i = 0; i < count; ++i) {
            const qint64 at = from + qint64(i) * size;
            out.push_back(size == 1 ? (at < data.size() ? quint8(data[at]) : 0u) : size == 2 ? u16(at) : u32(at));
        }
        return out;
    };
    std::vector<QImage> pages;
    quint32 ifd = u32(4);
    // A page list that loops back on itself ends where it would repeat.
    QSet<quint32> seen;
    while (ifd != 0 && qint64(ifd) + 2 <= data.size() && !seen.contains(ifd)) {
        seen.insert(ifd);
        const quint32 n = u16(ifd);
        quint32 w = 0, h = 0, bits = 1, compression = 1, samples = 1, photometric = 1, predictor = 1, planar = 1;
        quint32 rows_per_strip = 0, fill_order = 1, t4_options = 0;
        std::vector<quint32> offsets, counts, palette, jpeg_tables;
        for (quint32 i = 0; i < n; ++i) {
            const qint64 at = qint64(ifd) + 2 + qint64(i) * 12;
            const std::vector<quint32> v = values(at);
            const quint32 first_value = v.empty() ? 0 : v.front();
            switch (u16(at)) {
            case 256: w = first_value; break;
            case 257: h = first_value; break;
            case 258: bits = first_value; break;
            case 259: compression = first_value; break;
            case 262: photometric = first_value; break;
            case 266: fill_order = first_value; break;
            case 273: offsets = v; break;
            case 277: samples = first_value; break;
            case 278: rows_per_strip = first_value; break;
            case 279: counts = v; break;
            case 284: planar = first_value; break;
            case 292: t4_options = first_value; break;
            case 317: predictor = first_value; break;
            case 320: palette = v; break;
            case 347: jpeg_tables = v; break;
            default: break;
            }
        }
        const bool small = samples == 1 && (bits == 1 || bits == 2 || bits == 4);
        const bool depth_known = small || ((bits == 8 || (bits == 16 && photometric != 3))
                                           && (samples == 1 || samples == 3 || samples == 4));
        if (w == 0 || h == 0 || w > 30000 || h > 30000 || !depth_known || planar != 1 || offsets.empty()
            || offsets.size() != counts.size() || (photometric == 3 && palette.size() < 3u * (1u << bits))
            || (photometric == 6 && compression != 7))
            return {};
        QByteArray tables;
        for (const quint32 b : jpeg_tables)
            tables.append(char(b));
        qint64 stride = (qint64(w) * bits * samples + 7) / 8;
        if (stride * h > largest_page)
            return {};
        if (rows_per_strip == 0 || rows_per_strip > h)
            rows_per_strip = h;
        QByteArray raw;
        raw.reserve(int(stride * h));
        for (size_t s = 0; s < offsets.size() && raw.size() < stride * h; ++s) {
            if (qint64(offsets[s]) + counts[s] > data.size())
                return {};
            const QByteArray strip = data.mid(offsets[s], int(counts[s]));
            const qint64 rows = std::min<qint64>(rows_per_strip, h - raw.size() / stride);
            const qint64 expected = rows * stride;
            QByteArray plain;
            if (compression == 1) {
                plain = strip.left(int(expected));
            } else if (compression == 8 || compression == 32946) {
                QByteArray framed = le32(0);
                qToBigEndian<quint32>(quint32(expected), framed.data());
                plain = qUncompress(framed + strip);
            } else if (compression == 5) {
                plain = unpack_lzw(strip, expected);
            } else if (compression == 32773) {
                plain = unpack_bits(strip, expected);
            } else if (compression == 7 && bits == 8 && samples != 4) {
                // Each strip a JPEG stream; the tables they share stand apart.
                QByteArray jpeg = strip;
                if (tables.size() > 4 && strip.startsWith("\xff\xd8"))
                    jpeg = tables.left(tables.size() - 2) + strip.mid(2);
                const QImage part = QImage::fromData(jpeg, "JPEG")
                                        .convertToFormat(samples == 3 ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
                if (part.width() != int(w) || part.height() < rows)
                    return {};
                for (int y = 0; y < rows; ++y)
                    plain.append(reinterpret_cast<const char*>(part.constScanLine(y)), int(stride));
            } else if ((compression == 2 || compression == 3 || compression == 4) && bits == 1) {
                const fax_coding coding{int(compression), (t4_options & 1) != 0, fill_order == 2, photometric == 0};
                plain = unpack_fax(strip, coding, int(w), int(rows));
            } else {
                return {};
            }
            if (plain.size() < expected)
                return {};
            if (predictor == 2 && bits == 8)
                for (qint64 y = 0; y < rows; ++y) {
                    char* row = plain.data() + y * stride;
                    for (qint64 x = samples; x < stride; ++x)
                        row[x] = char(quint8(row[x]) + quint8(row[x - samples]));
                }
            raw.append(plain.left(int(expected)));
        }
        if (raw.size() < stride * h)
            return {};
        if (bits == 16) {
            // Sixteen-bit samples (a deep scan): the differences added back
            // in full, then each sample's high byte kept.
            const qint64 count = qint64(w) * samples;
            QByteArray narrow(int(count * h), '\0');
            for (quint32 y = 0; y < h; ++y) {
                const char* row = raw.constData() + qint64(y) * stride;
                quint32 previous[4] = {0, 0, 0, 0};
                for (qint64 x = 0; x < count; ++x) {
                    quint32 v = big ? qFromBigEndian<quint16>(row + 2 * x) : qFromLittleEndian<quint16>(row + 2 * x);
                    if (predictor == 2)
                        v = previous[x % samples] = (v + previous[x % samples]) & 0xffff;
                    narrow[int(y * count + x)] = char(v >> 8);
                }
            }
            raw = narrow;
            bits = 8;
            stride = count;
        }
        const bool inverted = photometric == 0;
        QImage img;
        if (bits == 1 && photometric != 3) {
            img = QImage(int(w), int(h), QImage::Format_Mono);
            for (quint32 y = 0; y < h; ++y)
                memcpy(img.scanLine(int(y)), raw.constData() + y * stride, size_t(stride));
            img.setColorTable(inverted ? QVector<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)}
                                       : QVector<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)});
        } else if (samples == 1) {
            // Grey or palette indices, spread to a byte each.
            const quint32 levels = 1u << bits;
            img = QImage(int(w), int(h), photometric == 3 ? QImage::Format_Indexed8 : QImage::Format_Grayscale8);
            for (quint32 y = 0; y < h; ++y) {
                const uchar* from = reinterpret_cast<const uchar*>(raw.constData()) + y * stride;
                uchar* line = img.scanLine(int(y));
                for (quint32 x = 0; x < w; ++x) {
                    const quint32 bit = x * bits;
                    quint32 v = (from[bit / 8] >> (8 - bits - bit % 8)) & (levels - 1);
                    if (photometric != 3) {
                        v = v * 255 / (levels - 1);
                        if (inverted)
                            v = 255 - v;
                    }
                    line[x] = uchar(v);
                }
            }
            if (photometric == 3) {
                QVector<QRgb> table;
                for (quint32 i = 0; i < levels; ++i)
                    table << qRgb(int(palette[i] >> 8), int(palette[levels + i] >> 8), int(palette[2 * levels + i] >> 8));
                img.setColorTable(table);
            }
        } else {
            img = QImage(int(w), int(h), samples == 3 ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
            for (quint32 y = 0; y < h; ++y)
                memcpy(img.scanLine(int(y)), raw.constData() + y * stride, size_t(stride));
            if (samples == 4)
                img = img.convertToFormat(QImage::Format_RGB888);
        }
        pages.push_back(img);
        ifd = u32(qint64(ifd) + 2 + qint64(n) * 12);
    }
    return pages;
}

bool write_tiff_image(const QByteArray& picture, const QString& path, int dpi, QString* error)
{
    return write_tiff_image(QImage::fromData(picture), path, dpi, error);
}

bool write_tiff_image(const QImage& image, const QString& path, int dpi, QString* error)
{
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("تصوير قابل خواندن نيست");
        return false;
    }
    tiff_writer w(path);
    const bool ok = w.open() && w.add_page(image, dpi, image.isGrayscale() ? tiff_colour::grey : tiff_colour::rgb)
                    && w.close();
    if (!ok && error)
        *error = w.error();
    return ok;
}

} // namespace kavon
