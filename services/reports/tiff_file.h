#pragma once
#include <QImage>
#include <QString>
#include <vector>

#include "database/whole_file.h"

namespace kavon {

// Multi-page TIFF files written page by page: 8-bit grey pages, Deflate
// compressed, one strip each; only the page being added is in memory. The
// file replaces an older one only when close() succeeds.
class tiff_writer {
public:
    explicit tiff_writer(const QString& path);
    ~tiff_writer();
    bool open();
    bool add_page(const QImage& page, int dpi);
    bool close();
    QString error() const { return error_; }

private:
    whole_file out_;
    QIODevice* file_ = nullptr;
    qint64 last_next_offset_ = 4;   // where the previous "next page" offset lives
    int pages_ = 0;
    QString error_;
};

// Reads the pages of a TIFF file that tiff_writer wrote (grey or bilevel,
// uncompressed or Deflate). Empty on anything else.
std::vector<QImage> read_tiff_pages(const QString& path);

} // namespace kavon
