#pragma once
#include <QImage>
#include <QString>
#include <vector>

#include "database/whole_file.h"

namespace kavon {

// How a page is kept: 8 bits of grey, or 8 bits each of red, green, blue.
enum class tiff_colour { grey, rgb };

// Multi-page TIFF files written page by page: 8-bit grey (or RGB) pages,
// Deflate compressed, one strip each; only the page being added is in
// memory. The file replaces an older one only when close() succeeds.
class tiff_writer {
public:
    // `level`: the Deflate level, 1 (fastest) to 9 (smallest).
    explicit tiff_writer(const QString& path, int level = 6);
    ~tiff_writer();
    bool open();
    bool add_page(const QImage& page, int dpi, tiff_colour colour = tiff_colour::grey);
    bool close();
    QString error() const { return error_; }

private:
    whole_file out_;
    QIODevice* file_ = nullptr;
    qint64 last_next_offset_ = 4;   // where the previous "next page" offset lives
    int pages_ = 0;
    int level_ = 6;
    QString error_;
};

// Reads the pages of a TIFF file: either byte order, bilevel, 2-, 4-, 8-
// or 16-bit grey, palette, 8- or 16-bit RGB or RGBA in one plane, in
// strips uncompressed,
// Deflate, LZW, PackBits, JPEG or, bilevel, in the fax codings
// (tiff_writer's files among them). Empty on anything else (tiles, planes
// apart, old-style JPEG).
std::vector<QImage> read_tiff_pages(const QString& path);
// The same from bytes held in memory.
std::vector<QImage> read_tiff_bytes(const QByteArray& data);

// Writes a picture held as bytes (any format the program reads) as a
// one-page TIFF, in colour unless the picture is grey. False, with the
// reason in `error` and an older file left as it was, when the bytes are no
// picture or the file cannot be written.
bool write_tiff_image(const QByteArray& picture, const QString& path, int dpi = 96, QString* error = nullptr);
bool write_tiff_image(const QImage& picture, const QString& path, int dpi = 96, QString* error = nullptr);

} // namespace kavon
