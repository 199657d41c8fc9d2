#pragma once
#include <QString>
#include <QStringList>

#include "database/work_progress.h"

class QPagedPaintDevice;

namespace kavon {

class page_source;

// Exports of rendered pages. Each draws one page at a time, so memory does
// not grow with the number of pages. Each returns false with `error` set
// when the file cannot be written. The pages are the units of `progress`
// (report_pages_step); a stop asked is heard between two pages and thrown
// as work_stopped, the file as it was before (its old bytes, or none).
inline const QString report_pages_step = QStringLiteral(" صفحات گزارش ");
bool export_pdf(const page_source& pages, const QString& path, const QString& title = {},
                QString* error = nullptr, work_progress& progress = unwatched_progress());
// All pages in one multi-page TIFF file.
bool export_tiff(const page_source& pages, const QString& path, int dpi = 200,
                 QString* error = nullptr, work_progress& progress = unwatched_progress());
// One single-page TIFF per page: `<base>_<n>.Tiff`, n from 1, padded with
// zeros to the digits of the page count so that the files' name order is
// the page order. `files` gets the paths in page order. Each page is packed
// by a worker of its own while the next is drawn, a little lighter than
// export_tiff packs.
bool export_tiff_pages(const page_source& pages, const QString& base, int dpi = 200, QStringList* files = nullptr,
                       QString* error = nullptr);
// One PNG per page: `<base>_1.png`, `<base>_2.png` ... (`base` without suffix).
bool export_png(const page_source& pages, const QString& base, int dpi = 150,
                QStringList* files = nullptr, QString* error = nullptr);
// One HTML file, the pages one under the other, texts as text.
bool export_html(const page_source& pages, const QString& path, const QString& title = {},
                 QString* error = nullptr, work_progress& progress = unwatched_progress());
// Plain UTF-8 text: one line per printed band (a detail row, a header line),
// its texts in reading order separated by ";"; pages separated by a form feed.
bool export_text(const page_source& pages, const QString& path, QString* error = nullptr,
                 work_progress& progress = unwatched_progress());

// Prints pages `from`..`to` (1-based; 0 for all) on a printer (any paged
// device: a QPrinter is one), the pages the units of `progress`. A stop
// asked before the first page is thrown as work_stopped (nothing goes to
// the printer); once the print run began it goes whole, since the printer
// cannot be asked to abort it.
bool print_pages(const page_source& pages, QPagedPaintDevice& printer, int from = 0, int to = 0,
                 work_progress& progress = unwatched_progress());

} // namespace kavon
