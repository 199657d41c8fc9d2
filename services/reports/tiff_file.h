#pragma once
#include <QImage>
#include <QString>
#include <vector>

#include "database/whole_file.h"

struct tiff;

namespace kavon {

// How a page is kept: 8 bits of grey, or 8 bits each of red, green, blue.
enum class tiff_colour { grey, rgb };

// Multi-page TIFF files written page by page through libtiff: 8-bit grey
// (or RGB) pages, Deflate compressed, one strip each; only the page being
// added is in memory. The file replaces an older one only when close()
// succeeds.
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
    ::tiff* tiff_ = nullptr;
    int pages_ = 0;
    int level_ = 6;
    QString error_;
};

// Reads the pages of a TIFF file through libtiff: every depth and coding it
// decodes (the fax codings, JPEG, LZW, Deflate, PackBits among them), in
// strips with the samples side by side; every offset and count is checked
// against the file's size before it is read. A black-and-white page comes
// back one bit a pixel, grey as grey, the rest as RGB. Empty when any page
// cannot be read whole, and on tiles, planes apart or old-style JPEG.
std::vector<QImage> read_tiff_pages(const QString& path);
// The same from bytes held in memory. Every page is decoded and kept: a
// file whose pages hold more pixels together than some twenty large scans
// is refused (empty) before any is decoded.
std::vector<QImage> read_tiff_bytes(const QByteArray& data);

// One page of a TIFF held in memory, the others left undecoded: the page
// count and sizes come from the page directories, and the file is refused
// as too large by the same bound, before any page is decoded.
struct tiff_page {
    enum outcome_kind { unreadable, too_large, read };
    QImage image;                    // page `n`, null unless read
    int pages = 0;                   // the pages of the file
    outcome_kind outcome = unreadable;
};
tiff_page read_tiff_page(const QByteArray& data, int n = 0);

// Writes a picture held as bytes (any format the program reads) as a
// one-page TIFF, in colour unless the picture is grey. False, with the
// reason in `error` and an older file left as it was, when the bytes are no
// picture or the file cannot be written.
bool write_tiff_image(const QByteArray& picture, const QString& path, int dpi = 96, QString* error = nullptr);
bool write_tiff_image(const QImage& picture, const QString& path, int dpi = 96, QString* error = nullptr);

} // namespace kavon
