#include "services/reports/tiff_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <tiffio.h>

#include <cstring>
#include <limits>
#include <mutex>

#include "database/db_error.h"
#include "database/late_library.h"
#include "services/ui/error_report.h"
#include "database/whole_file.h"

namespace kavon {

// libtiff is loaded with the first TIFF file read or written
// (database/late_library.h): the program starts without it and the
// libraries it brings. Each call is written lt::TIFFName(...).
namespace lt {
#define KAVON_TIFF_CALLS(X)                                                                                            \
    X(TIFFClientOpenExt) X(TIFFClose) X(TIFFGetField) X(TIFFGetFieldDefaulted) X(TIFFIsTiled)                          \
    X(TIFFOpenOptionsAlloc) X(TIFFOpenOptionsFree) X(TIFFOpenOptionsSetErrorHandlerExtR)                               \
    X(TIFFOpenOptionsSetMaxSingleMemAlloc) X(TIFFOpenOptionsSetWarningHandlerExtR) X(TIFFRGBAImageOK)                  \
    X(TIFFReadDirectory) X(TIFFReadRGBAImageOriented) X(TIFFReadScanline) X(TIFFScanlineSize)                          \
    X(TIFFSetDirectory) X(TIFFSetField) X(TIFFWriteDirectory) X(TIFFWriteEncodedStrip)

KAVON_LATE_CALLS(KAVON_TIFF_CALLS)
KAVON_LATE_LIBRARY(KAVON_TIFF_CALLS, "libtiff.so.6")
} // namespace lt

namespace {

// Whether libtiff can be used; when not, its reason is left in `why` and,
// on the program's own thread (pages are also written by workers), reported
// as any unexpected error is.
bool tiff_usable(QString* why = nullptr)
{
    const QString missing = lt::missing();
    if (missing.isEmpty())
        return true;
    if (why)
        *why = missing;
    else if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        report_error(-1, QStringLiteral("libtiff.so.6"), missing);
    return false;
}

// The most bytes one page may take in memory (a page larger than this is
// no scan or slip: a broken or hostile file).
constexpr qint64 largest_page = qint64(1) << 29;
constexpr quint32 widest_page = 30000;
// The most pixels all pages of one file may hold together: some twenty A4
// pages scanned at 600 dots an inch in colour, a hundred and thirty fax
// pages. Beyond it the file is refused before any page is decoded.
constexpr qint64 largest_file_pixels = qint64(1) << 29;

// libtiff reports through these; the reasons stay with the handle, none
// goes to the console.
int quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct tiff_options {
    TIFFOpenOptions* o = lt::TIFFOpenOptionsAlloc();
    tiff_options()
    {
        lt::TIFFOpenOptionsSetMaxSingleMemAlloc(o, tmsize_t(largest_page));
        lt::TIFFOpenOptionsSetErrorHandlerExtR(o, quiet, nullptr);
        lt::TIFFOpenOptionsSetWarningHandlerExtR(o, quiet, nullptr);
    }
    ~tiff_options() { lt::TIFFOpenOptionsFree(o); }
};

struct tiff_handle {
    TIFF* t = nullptr;
    ~tiff_handle() { close(); }
    void close()
    {
        if (t)
            lt::TIFFClose(t);
        t = nullptr;
    }
};

toff_t seek_to(toff_t offset, int whence, toff_t at, toff_t size)
{
    const toff_t base = whence == SEEK_CUR ? at : whence == SEEK_END ? size : 0;
    return base + offset;
}

// ---------------------------------------------------------------- reading

// Bytes in memory as libtiff reads them: mapped whole, so that every offset
// and count in the file is checked against its size before it is used.
struct memory_file {
    const QByteArray& data;
    toff_t at = 0;
};

tmsize_t memory_read(thandle_t h, void* buffer, tmsize_t size)
{
    auto* m = static_cast<memory_file*>(h);
    const toff_t left = m->at < toff_t(m->data.size()) ? toff_t(m->data.size()) - m->at : 0;
    const tmsize_t n = tmsize_t(std::min<toff_t>(left, toff_t(size)));
    if (n > 0)
        std::memcpy(buffer, m->data.constData() + m->at, size_t(n));
    m->at += toff_t(n);
    return n;
}

tmsize_t memory_write(thandle_t, void*, tmsize_t) { return -1; }

toff_t memory_seek(thandle_t h, toff_t offset, int whence)
{
    auto* m = static_cast<memory_file*>(h);
    m->at = seek_to(offset, whence, m->at, toff_t(m->data.size()));
    return m->at;
}

int memory_close(thandle_t) { return 0; }

toff_t memory_size(thandle_t h) { return toff_t(static_cast<memory_file*>(h)->data.size()); }

int memory_map(thandle_t h, void** base, toff_t* size)
{
    auto* m = static_cast<memory_file*>(h);
    *base = const_cast<char*>(m->data.constData());
    *size = toff_t(m->data.size());
    return 1;
}

void memory_unmap(thandle_t, void*, toff_t) {}

// A black-and-white page row by row, one bit a pixel as the file holds it.
QImage bilevel_page(TIFF* t, quint32 w, quint32 h, quint16 photometric)
{
    QImage img(int(w), int(h), QImage::Format_Mono);
    if (img.isNull() || lt::TIFFScanlineSize(t) != tmsize_t((w + 7) / 8))
        return {};
    for (quint32 y = 0; y < h; ++y)
        if (lt::TIFFReadScanline(t, img.scanLine(int(y)), y, 0) < 0)
            return {};
    img.setColorTable(photometric == PHOTOMETRIC_MINISWHITE ? QVector<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)}
                                                            : QVector<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)});
    return img;
}

// The current page; null when it cannot be read whole.
QImage current_page(TIFF* t)
{
    quint32 w = 0, h = 0;
    quint16 bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
    quint16 compression = COMPRESSION_NONE;
    lt::TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    lt::TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    lt::TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
    lt::TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
    lt::TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
    lt::TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
    if (!lt::TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric))
        return {};
    // Pages in strips, their samples side by side: what scanners, fax
    // programs and this program write. Tiles, planes apart and old-style
    // JPEG are left unread.
    if (w == 0 || h == 0 || w > widest_page || h > widest_page || lt::TIFFIsTiled(t) || planar != PLANARCONFIG_CONTIG ||
        compression == COMPRESSION_OJPEG)
        return {};
    const bool bilevel = bits == 1 && samples == 1 &&
                         (photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK);
    if (bilevel)
        return qint64(w + 7) / 8 * h > largest_page ? QImage() : bilevel_page(t, w, h, photometric);
    if (qint64(w) * h * 4 > largest_page)
        return {};
    char why[1024] = {};
    if (!lt::TIFFRGBAImageOK(t, why))
        return {};
    // Red, green, blue and alpha a byte each, in that order in memory.
    QImage rgba(int(w), int(h), QImage::Format_RGBA8888);
    if (rgba.isNull() || rgba.bytesPerLine() != qsizetype(w) * 4 ||
        !lt::TIFFReadRGBAImageOriented(t, w, h, reinterpret_cast<uint32_t*>(rgba.bits()), ORIENTATION_TOPLEFT, 1))
        return {};
    const bool grey = samples == 1 && photometric != PHOTOMETRIC_PALETTE;
    return rgba.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
}

// ---------------------------------------------------------------- writing

tmsize_t device_read(thandle_t h, void* buffer, tmsize_t size)
{
    return tmsize_t(static_cast<QIODevice*>(h)->read(static_cast<char*>(buffer), qint64(size)));
}

tmsize_t device_write(thandle_t h, void* buffer, tmsize_t size)
{
    return tmsize_t(static_cast<QIODevice*>(h)->write(static_cast<const char*>(buffer), qint64(size)));
}

toff_t device_seek(thandle_t h, toff_t offset, int whence)
{
    auto* d = static_cast<QIODevice*>(h);
    const toff_t to = seek_to(offset, whence, toff_t(d->pos()), toff_t(d->size()));
    if (to > toff_t(std::numeric_limits<qint64>::max()) || !d->seek(qint64(to)))
        return toff_t(-1);
    return to;
}

int device_close(thandle_t) { return 0; }

toff_t device_size(thandle_t h) { return toff_t(static_cast<QIODevice*>(h)->size()); }

int device_map(thandle_t, void**, toff_t*) { return 0; }

} // namespace

tiff_writer::tiff_writer(const QString& path, int level) : out_(path), level_(level) {}

tiff_writer::~tiff_writer()
{
    if (tiff_)
        lt::TIFFClose(tiff_);
}

bool tiff_writer::open()
{
    if (!out_.open()) {
        error_ = out_.error();
        return false;
    }
    if (!tiff_usable(&error_)) {
        out_.discard();
        return false;
    }
    static const tiff_options options;
    tiff_ = lt::TIFFClientOpenExt("page", "wl", out_.device(), device_read, device_write, device_seek, device_close,
                              device_size, device_map, memory_unmap, options.o);
    if (!tiff_) {
        error_ = out_.error().isEmpty() ? QStringLiteral("the TIFF file cannot be written") : out_.error();
        out_.discard();
        return false;
    }
    return true;
}

bool tiff_writer::add_page(const QImage& source, int dpi, tiff_colour colour)
{
    if (!tiff_)
        return false;
    const bool rgb = colour == tiff_colour::rgb;
    const QImage page = source.convertToFormat(rgb ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    const int w = page.width(), h = page.height();
    const qsizetype row_bytes = rgb ? qsizetype(w) * 3 : w;
    QByteArray raw;
    raw.reserve(row_bytes * h);
    for (int y = 0; y < h; ++y)
        raw.append(reinterpret_cast<const char*>(page.constScanLine(y)), row_bytes);

    lt::TIFFSetField(tiff_, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    lt::TIFFSetField(tiff_, TIFFTAG_IMAGEWIDTH, quint32(w));
    lt::TIFFSetField(tiff_, TIFFTAG_IMAGELENGTH, quint32(h));
    lt::TIFFSetField(tiff_, TIFFTAG_BITSPERSAMPLE, 8);
    lt::TIFFSetField(tiff_, TIFFTAG_SAMPLESPERPIXEL, rgb ? 3 : 1);
    lt::TIFFSetField(tiff_, TIFFTAG_PHOTOMETRIC, rgb ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    lt::TIFFSetField(tiff_, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    lt::TIFFSetField(tiff_, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    lt::TIFFSetField(tiff_, TIFFTAG_ZIPQUALITY, level_);
    lt::TIFFSetField(tiff_, TIFFTAG_ROWSPERSTRIP, quint32(h));   // one strip a page
    lt::TIFFSetField(tiff_, TIFFTAG_XRESOLUTION, float(dpi));
    lt::TIFFSetField(tiff_, TIFFTAG_YRESOLUTION, float(dpi));
    lt::TIFFSetField(tiff_, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    lt::TIFFSetField(tiff_, TIFFTAG_PAGENUMBER, quint16(pages_), quint16(0));   // the total unknown: 0
    const bool ok = lt::TIFFWriteEncodedStrip(tiff_, 0, raw.data(), tmsize_t(raw.size())) >= 0 && lt::TIFFWriteDirectory(tiff_);
    if (!ok || !out_.error().isEmpty()) {
        error_ = out_.error().isEmpty() ? QStringLiteral("the TIFF page cannot be written") : out_.error();
        return false;
    }
    ++pages_;
    return true;
}

bool tiff_writer::close()
{
    if (!tiff_)
        return false;
    lt::TIFFClose(tiff_);
    tiff_ = nullptr;
    if (pages_ == 0 || !error_.isEmpty()) {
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

// A TIFF held in memory, opened; its pages counted and weighed from their
// directories alone, nothing decoded.
struct opened_tiff {
    explicit opened_tiff(const QByteArray& data) : file{data}
    {
        if (!data.startsWith(QByteArray("MM\0*", 4)) && !data.startsWith(QByteArray("II*\0", 4)))
            return;
        if (!tiff_usable())
            return;
        static const tiff_options options;
        h.t = lt::TIFFClientOpenExt("page", "r", &file, memory_read, memory_write, memory_seek, memory_close, memory_size,
                                memory_map, memory_unmap, options.o);
        if (!h.t)
            return;
        // libtiff follows the page list and stops where it would loop.
        do {
            quint32 w = 0, l = 0;
            lt::TIFFGetField(h.t, TIFFTAG_IMAGEWIDTH, &w);
            lt::TIFFGetField(h.t, TIFFTAG_IMAGELENGTH, &l);
            pixels += qint64(w) * l;
            ++pages;
            if (pixels > largest_file_pixels)
                return;
        } while (lt::TIFFReadDirectory(h.t));
    }
    bool open() const { return h.t != nullptr; }
    bool too_large() const { return pixels > largest_file_pixels; }
    // Page `n` decoded; null when it cannot be read whole.
    QImage page(int n)
    {
        if (n < 0 || n >= pages || !lt::TIFFSetDirectory(h.t, tdir_t(n)))
            return {};
        return current_page(h.t);
    }

    memory_file file;
    tiff_handle h;
    int pages = 0;
    qint64 pixels = 0;
};

} // namespace

std::vector<QImage> read_tiff_pages(const QString& path)
{
    QFile f;
    if (!open_outside_file(f, path))
        return {};
    return read_tiff_bytes(f.readAll());
}

std::vector<QImage> read_tiff_bytes(const QByteArray& data)
{
    opened_tiff tiff(data);
    if (!tiff.open() || tiff.too_large())
        return {};
    std::vector<QImage> pages;
    for (int n = 0; n < tiff.pages; ++n) {
        QImage page = tiff.page(n);
        if (page.isNull())
            return {};
        pages.push_back(std::move(page));
    }
    return pages;
}

tiff_page read_tiff_page(const QByteArray& data, int n)
{
    opened_tiff tiff(data);
    tiff_page out;
    if (!tiff.open())
        return out;
    if (tiff.too_large()) {
        out.outcome = tiff_page::too_large;
        return out;
    }
    out.pages = tiff.pages;
    out.image = tiff.page(n);
    out.outcome = out.image.isNull() ? tiff_page::unreadable : tiff_page::read;
    return out;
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
