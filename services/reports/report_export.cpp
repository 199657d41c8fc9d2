/*
 * Draws the pages of a page_source, one after the other, into PDF, TIFF, PNG, HTML, plain text or
 * a printer. The PDF, TIFF, PNG and print paths paint the pages, while HTML and text walk each
 * page's items themselves. Positions and sizes come in twips, 1440 to the inch, and each path
 * turns them into its own unit. PDF, HTML and text write through a whole_file and commit it after
 * the last page, so a failure or a stop on the way leaves before the commit. Failures go back
 * through fail(), which fills the optional error text.
 */
#include "services/reports/report_export.h"

#include "services/reports/code39.h"
#include "services/reports/page_items.h"
#include "services/reports/page_painter.h"
#include "services/reports/tiff_file.h"
#include "database/whole_file.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <deque>
#include <future>
#include <map>

namespace kavon {

namespace {

// Returns false whatever happens, so a caller can report and leave in one statement, `return
// fail(error, why)`. A null `error` drops the reason but not the failure.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// Opens the export's file, its folder made first; false with the reason.
bool open_export(whole_file& file, QString* error)
{
    QDir().mkpath(QFileInfo(file.path()).absolutePath());
    // fail() runs only when open() returned false, so `error` keeps its earlier value on success.
    return file.open() || fail(error, file.error());
}

// The page layout a device needs for a page of `size` twips.
QPageLayout device_layout(const QSize& size)
{
    // QPageSize gets the page upright and the orientation is told apart, because QPageLayout turns
    // a landscape page itself. A point is 20 twips: a page of 16838 x 11906 twips becomes 595.3 x
    // 841.9 points, landscape. A square page counts as portrait.
    const bool landscape = size.width() > size.height();
    const QSizeF portrait = landscape ? QSizeF(size.height() / 20.0, size.width() / 20.0)
                                      : QSizeF(size.width() / 20.0, size.height() / 20.0);
    return QPageLayout(QPageSize(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// Before page `index` of `pages`: how far the export is, and a stop heard.
void at_page(work_progress& progress, const page_source& pages, int index)
{
    if (index == 0)
        progress.begin_step(report_pages_step, pages.page_count());
    // The pages before `index` are the ones done, so the count is set before the stop is heard.
    // check_stop() comes last since it may throw, and the caller must not have begun the page by
    // then.
    progress.set_done(index);
    progress.check_stop();
}

// CSS has 96 px to the inch, so one px is 15 twips: 1440 twips give "96.0px" and 100 give "6.7px".
QString px(double twips) { return QString::number(twips / 15.0, 'f', 1) + QStringLiteral("px"); }

// QColor::name() gives "#rrggbb" without the alpha, so a caller to whom transparency matters has
// to look at the alpha itself.
QString css_colour(QRgb c) { return QColor::fromRgba(c).name(); }

} // namespace

bool export_pdf(const page_source& pages, const QString& path, const QString& title, QString* error,
                work_progress& progress)
{
    whole_file file(path);
    if (!open_export(file, error))
        return false;
    // The file is declared before the writer and the writer before the painter. They are destroyed
    // in the opposite order, so on an early return or a throw each is gone before the one it
    // writes to.
    QPdfWriter writer(file.device());
    writer.setResolution(1440);   // one device unit per twip
    writer.setCreator(QStringLiteral("kavon"));
    writer.setTitle(title);
    QSize current = pages.page_size(0);
    // begin() starts the first page, so that page's layout has to be set before it. Later pages
    // get theirs before newPage().
    writer.setPageLayout(device_layout(current));
    QPainter p;
    if (!p.begin(&writer))
        return fail(error, QStringLiteral("the PDF file cannot be written"));
    page_painter painter(pages.resources());
    for (int i = 0; i < pages.page_count(); ++i) {
        at_page(progress, pages, i);
        if (i > 0) {
            const QSize next = pages.page_size(i);
            // The layout is set again only where the size changes; pages of the same size go on
            // with the one already set.
            if (next != current) {
                writer.setPageLayout(device_layout(next));
                current = next;
            }
            writer.newPage();
        }
        // No scaling is needed here, unlike in print_pages: the writer's resolution makes the
        // painter's units twips.
        painter.paint(p, pages.page(i));
    }
    // The order matters: end() makes the writer finish the PDF, and only a finished file may be
    // committed. When the painter is what failed, the file may have no error of its own, hence the
    // general text.
    if (!p.end() || !file.commit())
        return fail(error, file.error().isEmpty() ? QStringLiteral("the PDF file cannot be written") : file.error());
    return true;
}

bool export_tiff(const page_source& pages, const QString& path, int dpi, QString* error, work_progress& progress)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    tiff_writer w(path);
    if (!w.open())
        return fail(error, w.error());
    for (int i = 0; i < pages.page_count(); ++i) {
        at_page(progress, pages, i);
        if (!w.add_page(render_page_image(pages, i, dpi, QImage::Format_Grayscale8), dpi))
            return fail(error, w.error());
    }
    // Success is known only after close(), which can still fail when every page was added.
    if (!w.close())
        return fail(error, w.error());
    return true;
}

bool export_tiff_pages(const page_source& pages, const QString& base, int dpi, QStringList* files, QString* error)
{
    QDir().mkpath(QFileInfo(base).absolutePath());
    const int count = pages.page_count();
    // The width of the number in the names: 120 pages give 3 digits, so page 7 ends in
    // "_007.Tiff". With no pages the width is 1 and no file is made.
    const int digits = int(QString::number(std::max(count, 1)).size());
    // Pages are drawn here one at a time; packing a page, the slow part, and
    // writing its file fall to a few workers, each page's on its own, so
    // that only the pages in hand are in memory.
    const int workers = std::clamp(QThread::idealThreadCount(), 1, 4);
    // Packed lighter than a multi-page file: twice as fast for about a fifth
    // more bytes.
    constexpr int page_level = 3;
    // Results wait in page order, the oldest page in front.
    std::deque<std::future<QString>> running;
    QString failed;
    // Waits for the oldest page still out, even if a later one is ready. Only the first reason is
    // kept, so the error reported is that of the earliest failed page.
    const auto collect = [&] {
        const QString why = running.front().get();
        running.pop_front();
        if (failed.isEmpty())
            failed = why;
    };
    QStringList written;
    // A failure is noticed when its page is collected, so a few later pages may have been drawn
    // and written by then. No new page is begun afterwards.
    for (int i = 0; i < count && failed.isEmpty(); ++i) {
        const QString name = base + QStringLiteral("_%1.Tiff").arg(i + 1, digits, 10, QLatin1Char('0'));
        // Drawing stays on the calling thread, since `pages` keeps caches that are not to be
        // shared; the workers get nothing but the finished image.
        QImage image = render_page_image(pages, i, dpi, QImage::Format_Grayscale8);
        // Room is made before the next worker starts. With 4 workers, page 5 is drawn and then
        // waits for page 1, so at most 5 page images are held at once.
        if (int(running.size()) >= workers)
            collect();
        // The worker owns its name and its image, because both locals end with this turn of the
        // loop. The image is moved in, so no second holder keeps its pixels alive.
        running.push_back(std::async(std::launch::async, [name, image = std::move(image), dpi] {
            tiff_writer w(name, page_level);
            // The steps stop at the first that fails. An empty result means success, so a failure
            // without a text of its own must be given one here.
            if (!w.open() || !w.add_page(image, dpi) || !w.close())
                return w.error().isEmpty() ? QStringLiteral("cannot write %1").arg(name) : w.error();
            return QString();
        }));
        // Noted before the worker's result is known, which is why `written` reaches the caller
        // only when every page has succeeded.
        written << name;
    }
    // Also run after a failure: all the workers are waited for, and their results taken, before
    // the function returns.
    while (!running.empty())
        collect();
    if (!failed.isEmpty())
        return fail(error, failed);
    if (files)
        *files << written;
    return true;
}

bool export_png(const page_source& pages, const QString& base, int dpi, QStringList* files, QString* error)
{
    QDir().mkpath(QFileInfo(base).absolutePath());
    for (int i = 0; i < pages.page_count(); ++i) {
        // The number is not padded here: page 10 is "_10.png", which sorts by name before
        // "_2.png".
        const QString name = base + QStringLiteral("_%1.png").arg(i + 1);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The picture is packed in memory first, so a page that cannot be packed never reaches its
        // file.
        if (!render_page_image(pages, i, dpi).save(&buffer, "PNG"))
            return fail(error, QStringLiteral("cannot write %1").arg(name));
        QString why;
        if (!write_whole_file(name, png, &why))
            return fail(error, why);
        // Each path is added as soon as its file is written, so after a failure the list holds the
        // pages that were finished. export_tiff_pages adds its paths only on full success.
        if (files)
            *files << name;
    }
    return true;
}

bool export_html(const page_source& pages, const QString& path, const QString& title, QString* error,
                 work_progress& progress)
{
    whole_file file(path);
    if (!open_export(file, error))
        return false;
    QTextStream out(file.device());
    out.setEncoding(QStringConverter::Utf8);
    const page_resources& res = pages.resources();
    out << "<!DOCTYPE html>\n<html lang=\"fa\" dir=\"rtl\"><head><meta charset=\"utf-8\">\n<title>"
        << title.toHtmlEscaped() << "</title>\n<style>\n"
        << "body{background:#888;margin:0;padding:8px}\n"
        << ".page{position:relative;background:#fff;margin:8px auto;overflow:hidden}\n"
        << ".page>*{position:absolute;box-sizing:border-box;margin:0;overflow:hidden}\n"
        << ".t{white-space:nowrap;display:flex;align-items:center;padding:0 2px}\n"
        << ".w{white-space:normal;align-items:flex-start}\n";
    // One class per font, named by its index: an item with font 2 uses class "f2". The order here
    // has to stay that of `res.fonts`.
    for (std::size_t f = 0; f < res.fonts.size(); ++f) {
        const font_choice& s = res.fonts[f];
        // The family stands between single quotes in the style, so a quote within the name is
        // taken out.
        out << ".f" << f << "{font-family:'" << QString(s.family).remove(QLatin1Char('\''))
            << "','Nazli','DejaVu Sans',sans-serif;font-size:" << s.size << "pt;font-weight:"
            << (s.bold ? "bold" : "normal") << ";font-style:" << (s.italic ? "italic" : "normal") << "}\n";
    }
    out << "</style></head><body>\n";
    // Pictures once, as data, referred to by every page.
    std::vector<QString> images;
    // Kept in the order of `res.images`, as an item refers to its picture by index.
    for (const auto& img : res.images) {
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        images.push_back(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
    }
    for (int i = 0; i < pages.page_count(); ++i) {
        at_page(progress, pages, i);
        const rendered_page page = pages.page(i);
        out << "<div class=\"page\" style=\"width:" << px(page.width) << ";height:" << px(page.height) << "\">\n";
        // A shrunk page's items stand on a page of their own inside it, the
        // paper's size, drawn shrunk about the shrink's origin.
        if (page.shrunk())
            out << "<div class=\"page\" style=\"position:absolute;left:0;top:0;margin:0;width:100%;height:100%;"
                   "overflow:visible;background:none;transform-origin:"
                << px(page.shrink_origin.x()) << ' ' << px(page.shrink_origin.y())
                << ";transform:scale(" << QString::number(page.shrink, 'f', 6) << ")\">\n";
        for (const auto& it : page.items) {
            const QRect& r = it.rect;
            // Items are placed from the page's left and top even though the document runs right to
            // left, so the rectangles need no mirroring.
            const QString box = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                                    .arg(px(r.left()), px(r.top()), px(r.width()), px(r.height()));
            QString borders;
            // A line is at least 15 twips, one px, wide, so a hairline of width 0 still shows.
            const QString line = QStringLiteral("%1 solid %2;").arg(px(std::max(15, it.line_width)), css_colour(it.fore));
            // A box that names no sides gets all four; any other item gets just the sides it
            // names.
            const int sides = it.type == page_item::kind::box && !it.border ? int(border_all) : int(it.border);
            if (sides & border_left) borders += QStringLiteral("border-left:") + line;
            if (sides & border_right) borders += QStringLiteral("border-right:") + line;
            if (sides & border_top) borders += QStringLiteral("border-top:") + line;
            if (sides & border_bottom) borders += QStringLiteral("border-bottom:") + line;
            const QString back = qAlpha(it.back) ? QStringLiteral("background:%1;").arg(css_colour(it.back)) : QString();
            switch (it.type) {
            case page_item::kind::text: {
                // `align` is 1 for right, 2 for centre and left otherwise. These values suit text
                // running left to right, where flex-start is the left side.
                const char* justify = it.align == 1 ? "flex-end" : it.align == 2 ? "center" : "flex-start";
                const char* text_align = it.align == 1 ? "right" : it.align == 2 ? "center" : "left";
                // The direction turns flex-start and flex-end round but leaves text-align alone.
                // So for right-to-left text the two are swapped below: right-aligned text takes
                // flex-start, which is then the right side.
                const bool rtl = text_runs_rtl(it.text, it.rtl);
                out << "<div class=\"t f" << it.font << (it.wrap ? " w" : "") << "\" dir=\""
                    << (rtl ? "rtl" : "ltr") << "\" style=\"" << box << borders << back
                    << "color:" << css_colour(it.fore) << ";justify-content:"
                    << (rtl && it.align != 2 ? (it.align == 1 ? "flex-start" : "flex-end") : justify)
                    << ";text-align:" << text_align << "\">" << it.text.toHtmlEscaped() << "</div>\n";
                break;
            }
            case page_item::kind::box:
                out << "<div style=\"" << box << borders << back << "\"></div>\n";
                break;
            case page_item::kind::line:
                // Width and height may be negative, so the svg starts at the smaller end, with 15
                // twips of room on every side for the stroke. For left 300 and width -150 it
                // starts at 135 and is 180 wide; x1 is 165 and x2 is 15, which puts the ends at
                // 300 and 150.
                out << "<svg style=\"left:" << px(std::min(r.left(), r.left() + r.width()) - 15) << ";top:"
                    << px(std::min(r.top(), r.top() + r.height()) - 15) << ";width:" << px(std::abs(r.width()) + 30)
                    << ";height:" << px(std::abs(r.height()) + 30) << ";overflow:visible\"><line x1=\""
                    << px(r.width() < 0 ? -r.width() + 15 : 15) << "\" y1=\"" << px(r.height() < 0 ? -r.height() + 15 : 15)
                    << "\" x2=\"" << px(r.width() < 0 ? 15 : r.width() + 15) << "\" y2=\""
                    << px(r.height() < 0 ? 15 : r.height() + 15) << "\" stroke=\"" << css_colour(it.fore)
                    << "\" stroke-width=\"" << px(std::max(15, it.line_width)) << "\"/></svg>\n";
                break;
            case page_item::kind::image:
                // An index outside the list draws nothing.
                if (it.image >= 0 && it.image < static_cast<int>(images.size()))
                    out << "<img alt=\"\" style=\"" << box << "object-fit:contain\" src=\"" << images[it.image] << "\">\n";
                break;
            case page_item::kind::barcode: {
                const auto elements = code39_elements(it.text);
                int modules = 0;
                // The viewBox has one unit per module and is stretched to the item's rectangle, so
                // the bars fill it whatever the length of the text. At least 1 is used, as a
                // viewBox of zero width shows nothing.
                for (int e : elements)
                    modules += e;
                out << "<svg style=\"" << box << "\" viewBox=\"0 0 " << std::max(1, modules)
                    << " 1\" preserveAspectRatio=\"none\">";
                int x = 0;
                bool bar = true;
                // The widths are bars and gaps in turn, a bar first, and only the bars are drawn.
                // Widths 1, 2, 1 make 4 modules, with bars at x 0 and x 3.
                for (int e : elements) {
                    if (bar)
                        out << "<rect x=\"" << x << "\" y=\"0\" width=\"" << e << "\" height=\"1\"/>";
                    x += e;
                    bar = !bar;
                }
                out << "</svg>\n";
                break;
            }
            }
        }
        if (page.shrunk())
            out << "</div>\n";
        out << "</div>\n";
    }
    out << "</body></html>\n";
    // The stream holds text back in its own buffer. Without the flush the commit would come before
    // the end of the document, and the status would not tell of a failed last write.
    out.flush();
    if (out.status() != QTextStream::Ok || !file.commit())
        return fail(error, file.error());
    return true;
}

bool export_text(const page_source& pages, const QString& path, QString* error, work_progress& progress)
{
    whole_file file(path);
    if (!open_export(file, error))
        return false;
    QTextStream out(file.device());
    out.setEncoding(QStringConverter::Utf8);
    for (int i = 0; i < pages.page_count(); ++i) {
        at_page(progress, pages, i);
        // The form feed stands between pages, so neither the first page begins with one nor the
        // last ends with one.
        if (i > 0)
            out << '\f' << '\n';
        const rendered_page page = pages.page(i);
        // Texts of one band instance make one line, read as the page reads.
        std::map<int, std::vector<const page_item*>> bands;
        // The map gives the bands in ascending number. It holds pointers into `page.items`, so
        // `page` has to outlive it. Only texts and barcodes carry text to write.
        for (const auto& it : page.items)
            if (it.type == page_item::kind::text || it.type == page_item::kind::barcode)
                bands[it.band].push_back(&it);
        for (auto& [band, items] : bands) {
            std::stable_sort(items.begin(), items.end(), [](const page_item* a, const page_item* b) {
                if (std::abs(a->rect.top() - b->rect.top()) > 60)
                    return a->rect.top() < b->rect.top();
                return a->rtl ? a->rect.right() > b->rect.right() : a->rect.left() < b->rect.left();
            });
            QStringList texts;
            bool any = false;
            for (const auto* it : items) {
                // An empty text keeps its place, so the columns stay in line: "A", "" and "B" give
                // "A;;B". A band whose texts are all blank writes no line.
                texts << it->text.trimmed();
                any = any || !it->text.trimmed().isEmpty();
            }
            if (any)
                out << texts.join(QLatin1Char(';')) << '\n';
        }
    }
    out.flush();
    if (out.status() != QTextStream::Ok || !file.commit())
        return fail(error, file.error());
    return true;
}

bool print_pages(const page_source& pages, QPagedPaintDevice& printer, int from, int to, work_progress& progress)
{
    if (pages.page_count() == 0)
        return false;
    // Turns the 1-based range into 0-based indexes, cut to the pages there are: 2 to 9 of 5 pages
    // gives 1 to 4. A `from` past the last page leaves nothing to print, which returns false.
    const int first = std::max(1, from) - 1;
    const int last = (to <= 0 ? pages.page_count() : std::min(to, pages.page_count())) - 1;
    if (first > last)
        return false;
    // Each page's layout sets the whole of the printer's page, its margins
    // and its mode with it.
    printer.setPageLayout(device_layout(pages.page_size(first)));
    // The last point a stop is heard: a print run that has begun cannot be
    // taken back from the printer (its engine cannot abort it), so it goes
    // whole.
    progress.check_stop();
    QPainter p;
    if (!p.begin(&printer))
        return false;
    // A printer's resolution is its dots per inch.
    const double scale = printer.logicalDpiX() / 1440.0;
    page_painter painter(pages.resources());
    progress.begin_step(report_pages_step, last - first + 1);
    for (int i = first; i <= last; ++i) {
        // Progress counts from the first page printed, not from the report's first. at_page() is
        // not used here because it would also hear a stop, which must not happen inside a print
        // run.
        progress.set_done(i - first);
        if (i > first) {
            // The layout has to be set before newPage(), since it holds for the page that begins
            // there.
            printer.setPageLayout(device_layout(pages.page_size(i)));
            printer.newPage();
        }
        // The painter's state is put back after each page; otherwise the scales would multiply
        // from page to page. At 600 dpi the scale is 600 / 1440, so 1440 twips take 600 dots.
        p.save();
        p.scale(scale, scale);
        painter.paint(p, pages.page(i));
        p.restore();
    }
    return p.end();
}

} // namespace kavon
