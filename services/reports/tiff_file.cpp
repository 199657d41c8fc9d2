#include "services/reports/tiff_file.h"

#include <QFile>
#include <QtEndian>
#include <cmath>

namespace kavon {

namespace {

enum : quint16 { type_short = 3, type_long = 4, type_rational = 5 };

struct tag {
    quint16 id, type;
    quint32 count, value;
};

QByteArray le16(quint16 v) { QByteArray b(2, 0); qToLittleEndian(v, b.data()); return b; }
QByteArray le32(quint32 v) { QByteArray b(4, 0); qToLittleEndian(v, b.data()); return b; }

} // namespace

tiff_writer::tiff_writer(const QString& path) : out_(path) {}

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
    const QByteArray packed = qCompress(raw, 6).mid(4);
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

std::vector<QImage> read_tiff_pages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    auto u16 = [&](qint64 at) -> quint32 { return at + 2 <= data.size() ? qFromLittleEndian<quint16>(data.constData() + at) : 0; };
    auto u32 = [&](qint64 at) -> quint32 { return at + 4 <= data.size() ? qFromLittleEndian<quint32>(data.constData() + at) : 0; };
    if (!data.startsWith(QByteArray("II*\0", 4)))
        return {};
    std::vector<QImage> pages;
    quint32 ifd = u32(4);
    int guard = 0;
    while (ifd != 0 && ifd + 2 <= static_cast<quint32>(data.size()) && guard++ < 100000) {
        const quint32 n = u16(ifd);
        quint32 w = 0, h = 0, bits = 1, compression = 1, offset = 0, count = 0, samples = 1;
        for (quint32 i = 0; i < n; ++i) {
            const qint64 at = ifd + 2 + i * 12;
            const quint32 id = u16(at), type = u16(at + 2), how_many = u32(at + 4);
            const quint32 value = type == type_short ? u16(at + 8) : u32(at + 8);
            switch (id) {
            case 256: w = value; break;
            case 257: h = value; break;
            case 258: bits = how_many > 2 ? u16(u32(at + 8)) : value; break;
            case 277: samples = value; break;
            case 259: compression = value; break;
            case 273: offset = value; break;
            case 279: count = value; break;
            default: break;
            }
        }
        if (w == 0 || h == 0 || w > 30000 || h > 30000 || offset + count > static_cast<quint32>(data.size())
            || (samples != 1 && (samples != 3 || bits != 8)))
            return {};
        const quint32 stride = bits == 8 ? w * samples : (w + 7) / 8;
        QByteArray strip = data.mid(offset, count);
        if (compression == 8) {
            QByteArray framed = le32(0);
            qToBigEndian<quint32>(stride * h, framed.data());
            strip = qUncompress(framed + strip);
        } else if (compression != 1) {
            return {};
        }
        if (static_cast<quint32>(strip.size()) < stride * h)
            return {};
        QImage img(static_cast<int>(w), static_cast<int>(h),
                   samples == 3 ? QImage::Format_RGB888
                                : bits == 8 ? QImage::Format_Grayscale8 : QImage::Format_Mono);
        for (quint32 y = 0; y < h; ++y)
            memcpy(img.scanLine(static_cast<int>(y)), strip.constData() + y * stride, stride);
        if (bits == 1)
            img.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        pages.push_back(img);
        ifd = u32(ifd + 2 + n * 12);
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
