/*
 * Writes rendered pages to a file and reads them back one at a time. The layout is the magic
 * bytes, a version, the fonts, the images as PNG, the pages, an index of page offsets and, in the
 * last eight bytes, the place of that index. The writer learns the offsets as it goes, so the
 * index comes last and the reader looks for it from the end. Opening checks each page once and
 * keeps offsets, sizes, fonts and images in memory; the items are read again whenever a page is
 * asked for.
 */
#include "services/reports/saved_report.h"

#include "services/files/safe_name.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>

#include "database/whole_file.h"

namespace kavon {

namespace {

const QByteArray magic("KAVONRDF");
// Version 2 keeps each page's shrink; version 1 files (no shrink) are read
// as pages drawn as they are.
constexpr quint32 version = 2;
constexpr quint32 oldest_version = 1;
constexpr quint32 max_count = 10'000'000;

void write_item(QDataStream& s, const page_item& it)
{
    // The order and width of these fields are the file format: read_item takes them in the same
    // order, so a change here needs a new version and a branch for older files, as read_page_head
    // has for the shrink.
    s << static_cast<quint8>(it.type) << it.align << it.border << it.wrap << it.rtl << it.font << it.image
      << it.line_width << it.fore << it.back << it.rect << it.text << it.band;
}

bool read_item(QDataStream& s, page_item& it)
{
    quint8 type = 0;
    s >> type >> it.align >> it.border >> it.wrap >> it.rtl >> it.font >> it.image >> it.line_width >> it.fore
        >> it.back >> it.rect >> it.text >> it.band;
    // Checked before the cast; barcode is the highest kind accepted. After a failed read the type
    // is 0 and passes here, so the stream's status is asked as well.
    if (type > static_cast<quint8>(page_item::kind::barcode))
        return false;
    it.type = static_cast<page_item::kind>(type);
    return s.status() == QDataStream::Ok;
}

// Reads a page's head: its paper, its shrink (version 2) and its item count.
void read_page_head(QDataStream& s, quint32 v, rendered_page& p, quint32& items)
{
    qint32 w = 0, h = 0;
    s >> w >> h;
    p.width = w;
    p.height = h;
    // In a version 1 page the item count follows the height directly, and reading a shrink there
    // would swallow it.
    if (v >= 2)
        s >> p.shrink >> p.shrink_origin;
    s >> items;
}

} // namespace

bool page_shrink_usable(const rendered_page& page)
{
    if (!page.shrunk())
        return true;
    const QPoint o = page.shrink_origin;
    return page.shrink >= min_page_shrink && page.shrink < 1 && o.x() >= 0 && o.y() >= 0 && o.x() <= page.width
           && o.y() <= page.height;
}

bool page_size_usable(int width, int height)
{
    return width > 0 && height > 0 && width <= max_page_twips && height <= max_page_twips;
}

bool page_item_usable(const page_item& item)
{
    const QRect& r = item.rect;
    for (int v : {r.left(), r.top(), r.right(), r.bottom()})
        if (v < -max_item_twips || v > max_item_twips)
            return false;
    return item.line_width >= 0 && item.line_width <= max_page_twips;
}

QString saved_report_path(const QString& folder, const QString& name, const QString& fallback)
{
    // Trimming only decides whether the name is blank: three spaces give the fallback, while any
    // other name goes on untrimmed.
    const QString chosen = name.trimmed().isEmpty() ? fallback : name;
    return QDir(folder).filePath(safe_file_name_component(chosen) + QStringLiteral(".RDF"));
}

bool save_report_document(const page_source& pages, const QString& path, QString* error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    whole_file out(path);
    if (!out.open()) {
        if (error)
            *error = out.error();
        return false;
    }
    QIODevice& file = *out.device();
    // Written raw, because the stream would put a length before the bytes, and open compares the
    // first eight bytes of the file.
    file.write(magic);
    QDataStream s(&file);
    s.setVersion(QDataStream::Qt_6_4);
    s << version;
    const page_resources& res = pages.resources();
    s << static_cast<quint32>(res.fonts.size());
    for (const auto& f : res.fonts)
        s << f.family << f.size << f.bold << f.italic;
    s << static_cast<quint32>(res.images.size());
    for (const auto& img : res.images) {
        // Encoded in memory first, as the stream stores a byte array with its length and the
        // reader can then take each image whole. An image that cannot be encoded leaves an empty
        // array, which still keeps its place in the list.
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        s << png;
    }
    std::vector<qint64> offsets;
    for (int i = 0; i < pages.page_count(); ++i) {
        offsets.push_back(file.pos());
        const rendered_page p = pages.page(i);
        s << static_cast<qint32>(p.width) << static_cast<qint32>(p.height) << p.shrink << p.shrink_origin
          << static_cast<quint32>(p.items.size());
        for (const auto& it : p.items)
            write_item(s, it);
    }
    const qint64 index_at = file.pos();
    s << static_cast<quint32>(offsets.size());
    for (qint64 o : offsets)
        s << o;
    // Must stay the last eight bytes of the file: open seeks to size - 8 for it.
    s << index_at;
    if (s.status() != QDataStream::Ok || !out.commit()) {
        if (error)
            *error = out.error().isEmpty() ? file.errorString() : out.error();
        return false;
    }
    return true;
}

QStringList list_saved_reports(const QString& folder)
{
    QStringList out;
    const auto entries = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const auto& e : entries)
        if (e.endsWith(QLatin1String(".rdf"), Qt::CaseInsensitive))
            out << e;
    return out;
}

std::unique_ptr<saved_report> saved_report::open(const QString& path, QString* error)
{
    auto fail = [&](const QString& why) -> std::unique_ptr<saved_report> {
        if (error)
            *error = why;
        return nullptr;
    };
    std::unique_ptr<saved_report> r(new saved_report);
    r->path_ = path;
    QString why;
    if (!open_outside_file(r->file_, path, &why))
        return fail(why);
    if (r->file_.read(magic.size()) != magic)
        return fail(QStringLiteral("not a saved report"));
    QDataStream s(&r->file_);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 v = 0, fonts = 0, images = 0;
    s >> v;
    if (v < oldest_version || v > version)
        return fail(QStringLiteral("unsupported saved report version"));
    r->version_ = v;
    s >> fonts;
    if (fonts > 65535)
        return fail(QStringLiteral("damaged saved report"));
    for (quint32 i = 0; i < fonts; ++i) {
        font_choice f;
        s >> f.family >> f.size >> f.bold >> f.italic;
        r->resources_.fonts.push_back(f);
    }
    s >> images;
    if (images > 10000)
        return fail(QStringLiteral("damaged saved report"));
    for (quint32 i = 0; i < images; ++i) {
        QByteArray png;
        s >> png;
        r->resources_.images.push_back(QImage::fromData(png, "PNG"));
    }
    // The stream's status stays at its first error, so one check covers every font and image read
    // above.
    if (s.status() != QDataStream::Ok)
        return fail(QStringLiteral("damaged saved report"));
    const qint64 size = r->file_.size();
    if (!r->file_.seek(size - 8))
        return fail(QStringLiteral("damaged saved report"));
    qint64 index_at = 0;
    s >> index_at;
    // A failed read leaves 0, which is refused along with places in the last eight bytes or beyond
    // them.
    if (index_at <= 0 || index_at >= size - 8 || !r->file_.seek(index_at))
        return fail(QStringLiteral("damaged saved report"));
    quint32 count = 0;
    s >> count;
    // An offset takes eight bytes: a count of 1000 in a file of 4000 bytes is refused before the
    // loop starts.
    if (count > max_count || static_cast<qint64>(count) * 8 > size)
        return fail(QStringLiteral("damaged saved report"));
    for (quint32 i = 0; i < count; ++i) {
        qint64 o = 0;
        s >> o;
        if (o <= 0 || o >= index_at)
            return fail(QStringLiteral("damaged saved report"));
        r->offsets_.push_back(o);
    }
    // Every page is checked once here, so that a page shown, printed or
    // exported later never asks for an impossible paper or item.
    for (qint64 o : r->offsets_) {
        if (!r->file_.seek(o))
            return fail(QStringLiteral("damaged saved report"));
        rendered_page head;
        quint32 n = 0;
        read_page_head(s, v, head, n);
        const int w = head.width, h = head.height;
        if (s.status() != QDataStream::Ok || n > max_count)
            return fail(QStringLiteral("damaged saved report"));
        if (!page_size_usable(w, h))
            return fail(QStringLiteral("page size out of range: %1 x %2 twips").arg(w).arg(h));
        // A page's size is stored only after all its checks, so size() + 1 is the number, from 1,
        // of the page being checked.
        if (!page_shrink_usable(head))
            return fail(QStringLiteral("page shrink out of range on page %1").arg(r->sizes_.size() + 1));
        for (quint32 i = 0; i < n; ++i) {
            page_item it;
            if (!read_item(s, it))
                return fail(QStringLiteral("damaged saved report"));
            if (!page_item_usable(it))
                return fail(QStringLiteral("item out of range on page %1").arg(r->sizes_.size() + 1));
        }
        r->sizes_.emplace_back(w, h);
    }
    // A count that could not be read is 0 and skips both loops; this check catches that case.
    if (s.status() != QDataStream::Ok)
        return fail(QStringLiteral("damaged saved report"));
    return r;
}

// Although const, each call moves the position of the one shared file, so calls on the same object
// must not overlap. A wrong index or a head outside the limits gives an empty page.
rendered_page saved_report::page(int index) const
{
    rendered_page p;
    if (index < 0 || index >= page_count() || !file_.seek(offsets_[index]))
        return p;
    QDataStream s(&file_);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 n = 0;
    read_page_head(s, version_, p, n);
    if (!page_size_usable(p.width, p.height) || !page_shrink_usable(p) || n > max_count)
        return rendered_page();
    // Capped so that a large count alone does not claim memory; the list still grows past 100000
    // when the items are really there.
    p.items.reserve(std::min<quint32>(n, 100000));
    for (quint32 i = 0; i < n; ++i) {
        page_item it;
        // Unlike in open, a broken item only ends the page, which comes back with the items read
        // so far.
        if (!read_item(s, it))
            break;
        if (page_item_usable(it))
            p.items.push_back(std::move(it));
    }
    return p;
}

QSize saved_report::page_size(int index) const
{
    if (index < 0 || index >= static_cast<int>(sizes_.size()))
        return {};
    return sizes_[index];
}

} // namespace kavon
