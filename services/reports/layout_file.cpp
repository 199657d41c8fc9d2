/*
 * Converts report layouts to and from XML, and finds, reads, caches, merges and writes the files
 * that hold them. Writer and reader form a pair: the writer leaves out many values that equal the
 * defaults, and the reader puts the same defaults back, so a change to one side needs the other.
 * Files and built-in resources take the same way in, through read_layout_file and layout_from_xml,
 * which hands over a layout only when the whole document was accepted. Built-in layouts are then
 * kept for the rest of the run.
 */
#include "services/reports/layout_file.h"

#include "services/reports/report_layout.h"
#include "services/files/safe_name.h"
#include "database/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <memory>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

namespace kavon {

namespace {

const QString root_name = QStringLiteral("kavon-report");
// The highest version the reader accepts, and the one the writer puts into each file.
constexpr int format_version = 1;
// Bounds the numbers read in either direction. Sums such as left + width then reach 20,000,000 at
// most, far below the limit of int.
constexpr int max_coordinate = 10'000'000;

QString align_name(text_align a)
{
    switch (a) {
    case text_align::right: return QStringLiteral("right");
    case text_align::center: return QStringLiteral("center");
    default: return QStringLiteral("left");
    }
}

text_align align_from(const QString& s)
{
    // Digits are accepted besides the words that align_name writes. Anything else, a missing
    // attribute included, means left.
    if (s == QLatin1String("right") || s == QLatin1String("1"))
        return text_align::right;
    if (s == QLatin1String("center") || s == QLatin1String("2"))
        return text_align::center;
    return text_align::left;
}

void write_control(QXmlStreamWriter& w, const report_control& c)
{
    // Serves to compare line width and colour with their defaults. The reader starts from a fresh
    // report_control too, so what is left out here comes back with the same value.
    const report_control d;   // defaults are left out
    w.writeStartElement(QStringLiteral("control"));
    w.writeAttribute(QStringLiteral("kind"), to_string(c.kind));
    w.writeAttribute(QStringLiteral("name"), c.name);
    w.writeAttribute(QStringLiteral("left"), QString::number(c.left));
    w.writeAttribute(QStringLiteral("top"), QString::number(c.top));
    w.writeAttribute(QStringLiteral("width"), QString::number(c.width));
    w.writeAttribute(QStringLiteral("height"), QString::number(c.height));
    if (!c.text.isEmpty()) w.writeAttribute(QStringLiteral("text"), c.text);
    if (!c.data_field.isEmpty()) w.writeAttribute(QStringLiteral("field"), c.data_field);
    if (!c.format.isEmpty()) w.writeAttribute(QStringLiteral("format"), c.format);
    if (!c.format_field.isEmpty()) w.writeAttribute(QStringLiteral("format-field"), c.format_field);
    if (c.computed != computed_value::none) w.writeAttribute(QStringLiteral("computed"), to_string(c.computed));
    if (c.summary != summary_kind::none) w.writeAttribute(QStringLiteral("summary"), to_string(c.summary));
    // Lines, boxes and pictures are written without font and alignment; on reading they get the
    // default font and left alignment.
    if (c.kind != control_kind::line && c.kind != control_kind::box && c.kind != control_kind::picture) {
        w.writeAttribute(QStringLiteral("font"), c.font.family);
        w.writeAttribute(QStringLiteral("size"), QString::number(c.font.size));
        if (c.font.bold) w.writeAttribute(QStringLiteral("bold"), QStringLiteral("1"));
        if (c.font.italic) w.writeAttribute(QStringLiteral("italic"), QStringLiteral("1"));
        w.writeAttribute(QStringLiteral("align"), align_name(c.align));
    }
    if (c.border) w.writeAttribute(QStringLiteral("border"), QString::number(c.border));
    if (c.line_width != d.line_width) w.writeAttribute(QStringLiteral("line-width"), QString::number(c.line_width));
    if (!c.visible) w.writeAttribute(QStringLiteral("visible"), QStringLiteral("0"));
    if (c.word_wrap) w.writeAttribute(QStringLiteral("wrap"), QStringLiteral("1"));
    if (c.fit_width) w.writeAttribute(QStringLiteral("fit"), QStringLiteral("1"));
    if (c.fore != d.fore) w.writeAttribute(QStringLiteral("color"), c.fore.name());
    if (c.back.isValid()) w.writeAttribute(QStringLiteral("back"), c.back.name());
    // The stream writer takes attributes only before an element's content, so the child elements
    // have to follow the last attribute.
    for (auto t = c.texts.constBegin(); t != c.texts.constEnd(); ++t) {
        w.writeStartElement(QStringLiteral("shown"));
        w.writeAttribute(QStringLiteral("code"), t.key());
        w.writeCharacters(t.value());
        w.writeEndElement();
    }
    // XML text cannot carry arbitrary bytes, so the image data goes in as base64.
    if (!c.image.isEmpty())
        w.writeTextElement(QStringLiteral("image"), QString::fromLatin1(c.image.toBase64()));
    w.writeEndElement();
}

int read_int(const QXmlStreamAttributes& a, const char* name, int fallback, bool& ok)
{
    // A missing or empty attribute gives the fallback and is no error. Text such as "12x", or a
    // number beyond max_coordinate, gives the fallback too but clears `ok`. Since `ok` is never
    // set back to true here, one flag can gather the outcome of many calls.
    const auto text = a.value(QLatin1String(name));
    if (text.isEmpty())
        return fallback;
    bool good = false;
    const int v = text.toInt(&good);
    if (!good || v < -max_coordinate || v > max_coordinate) {
        ok = false;
        return fallback;
    }
    return v;
}

bool read_flag(const QXmlStreamAttributes& a, const char* name, bool fallback)
{
    // The fallback serves only a missing or empty attribute; any other text than "1" or "true" is
    // false, even where the fallback is true.
    const auto text = a.value(QLatin1String(name));
    if (text.isEmpty())
        return fallback;
    return text == QLatin1String("1") || text == QLatin1String("true");
}

} // namespace

QByteArray layout_to_xml(const report_layout& layout)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(root_name);
    w.writeAttribute(QStringLiteral("version"), QString::number(format_version));
    w.writeAttribute(QStringLiteral("name"), layout.name);
    w.writeAttribute(QStringLiteral("print-width"), QString::number(layout.print_width));
    w.writeAttribute(QStringLiteral("direction"), layout.right_to_left ? QStringLiteral("rtl") : QStringLiteral("ltr"));
    // Bands and controls are written in list order, which the reader keeps. For controls that
    // order matters on the design canvas, where later ones lie over earlier ones.
    for (const auto& b : layout.bands) {
        w.writeStartElement(QStringLiteral("band"));
        w.writeAttribute(QStringLiteral("kind"), to_string(b.kind));
        w.writeAttribute(QStringLiteral("name"), b.name);
        w.writeAttribute(QStringLiteral("height"), QString::number(b.height));
        // Only flags that differ from the reader's fallbacks are written: visible falls back to
        // true, the others to false.
        if (!b.visible) w.writeAttribute(QStringLiteral("visible"), QStringLiteral("0"));
        if (!b.group_field.isEmpty()) w.writeAttribute(QStringLiteral("group-field"), b.group_field);
        if (b.keep_together) w.writeAttribute(QStringLiteral("keep-together"), QStringLiteral("1"));
        if (b.can_grow) w.writeAttribute(QStringLiteral("can-grow"), QStringLiteral("1"));
        if (b.can_shrink) w.writeAttribute(QStringLiteral("can-shrink"), QStringLiteral("1"));
        for (const auto& c : b.controls)
            write_control(w, c);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

bool layout_from_xml(const QByteArray& xml, report_layout& out, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QXmlStreamReader r(xml);
    // Parsing fills this local layout, and `out` is assigned only at the very end, so a failed
    // read leaves the caller's layout as it was.
    report_layout layout;
    bool numbers_ok = true;
    bool seen_root = false;
    // The open band and control, to which nested elements are added. Both point into vectors that
    // grow, so each is set again right after the push_back that could have moved its element.
    report_band* band = nullptr;
    report_control* control = nullptr;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        // A document type can declare entities that expand to far more text than the file holds,
        // so reading stops here.
        if (token == QXmlStreamReader::DTD)
            return fail(QStringLiteral("document type declarations are not accepted"));
        if (token == QXmlStreamReader::EndElement) {
            // Forgetting the closed element makes a later control outside any band an error, and a
            // stray `shown` or `image` is ignored.
            if (r.name() == QLatin1String("band"))
                band = nullptr;
            else if (r.name() == QLatin1String("control"))
                control = nullptr;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const auto a = r.attributes();
        if (!seen_root) {
            if (r.name() != root_name)
                return fail(QStringLiteral("not a report layout"));
            seen_root = true;
            // A missing version reads as 0 and is refused just like one newer than format_version.
            const int version = read_int(a, "version", 0, numbers_ok);
            if (version < 1 || version > format_version)
                return fail(QStringLiteral("unsupported layout version"));
            layout.name = a.value(QLatin1String("name")).toString();
            layout.print_width = read_int(a, "print-width", 0, numbers_ok);
            // Only the exact word "ltr" gives left to right; a missing or unknown direction counts
            // as right to left.
            layout.right_to_left = a.value(QLatin1String("direction")) != QLatin1String("ltr");
        } else if (r.name() == QLatin1String("band")) {
            report_band b;
            // An unknown kind fails the read, although unknown attributes and elements are passed
            // over.
            if (!from_string(a.value(QLatin1String("kind")).toString(), b.kind))
                return fail(QStringLiteral("unknown band kind at line %1").arg(r.lineNumber()));
            b.name = a.value(QLatin1String("name")).toString();
            // A negative height within the bounds is raised to 0 without an error; control sizes
            // are treated alike, while left and top may be negative.
            b.height = std::max(0, read_int(a, "height", 0, numbers_ok));
            b.visible = read_flag(a, "visible", true);
            b.group_field = a.value(QLatin1String("group-field")).toString();
            b.keep_together = read_flag(a, "keep-together", false);
            b.can_grow = read_flag(a, "can-grow", false);
            b.can_shrink = read_flag(a, "can-shrink", false);
            layout.bands.push_back(std::move(b));
            band = &layout.bands.back();
        } else if (r.name() == QLatin1String("control")) {
            if (!band)
                return fail(QStringLiteral("control outside a band at line %1").arg(r.lineNumber()));
            report_control c;
            if (!from_string(a.value(QLatin1String("kind")).toString(), c.kind))
                return fail(QStringLiteral("unknown control kind at line %1").arg(r.lineNumber()));
            c.name = a.value(QLatin1String("name")).toString();
            c.left = read_int(a, "left", 0, numbers_ok);
            c.top = read_int(a, "top", 0, numbers_ok);
            c.width = std::max(0, read_int(a, "width", 0, numbers_ok));
            c.height = std::max(0, read_int(a, "height", 0, numbers_ok));
            c.text = a.value(QLatin1String("text")).toString();
            c.data_field = a.value(QLatin1String("field")).toString();
            c.format = a.value(QLatin1String("format")).toString();
            c.format_field = a.value(QLatin1String("format-field")).toString();
            // Tested for presence first: without the attribute the default stays, but an empty or
            // unknown value is put to from_string and may fail the read.
            if (a.hasAttribute(QLatin1String("computed"))
                && !from_string(a.value(QLatin1String("computed")).toString(), c.computed))
                return fail(QStringLiteral("unknown computed value at line %1").arg(r.lineNumber()));
            if (a.hasAttribute(QLatin1String("summary"))
                && !from_string(a.value(QLatin1String("summary")).toString(), c.summary))
                return fail(QStringLiteral("unknown summary at line %1").arg(r.lineNumber()));
            if (a.hasAttribute(QLatin1String("font")))
                c.font.family = a.value(QLatin1String("font")).toString();
            if (a.hasAttribute(QLatin1String("size"))) {
                bool good = false;
                const double size = a.value(QLatin1String("size")).toDouble(&good);
                // A size of 0 or less, or over 500, is not applied and fails the layout at the
                // end, as a bad coordinate does.
                if (!good || size <= 0 || size > 500)
                    numbers_ok = false;
                else
                    c.font.size = size;
            }
            c.font.bold = read_flag(a, "bold", false);
            c.font.italic = read_flag(a, "italic", false);
            c.align = align_from(a.value(QLatin1String("align")).toString());
            // The mask drops bits that are not part of border_all.
            c.border = read_int(a, "border", 0, numbers_ok) & border_all;
            c.line_width = std::max(0, read_int(a, "line-width", c.line_width, numbers_ok));
            c.visible = read_flag(a, "visible", true);
            c.word_wrap = read_flag(a, "wrap", false);
            c.fit_width = read_flag(a, "fit", false);
            if (a.hasAttribute(QLatin1String("color")))
                c.fore = QColor(a.value(QLatin1String("color")).toString());
            // A colour that cannot be read falls back to black instead of failing the layout. An
            // unreadable back colour stays invalid, which the writer treats as no back colour.
            if (!c.fore.isValid())
                c.fore = Qt::black;
            if (a.hasAttribute(QLatin1String("back")))
                c.back = QColor(a.value(QLatin1String("back")).toString());
            band->controls.push_back(std::move(c));
            control = &band->controls.back();
        } else if (r.name() == QLatin1String("shown") && control) {
            // The code is taken first because readElementText moves the reader on to the closing
            // tag. The main loop therefore does not see that end tag.
            const QString code = a.value(QLatin1String("code")).toString();
            control->texts.insert(code, r.readElementText());
        } else if (r.name() == QLatin1String("image") && control) {
            control->image = QByteArray::fromBase64(r.readElementText().toLatin1());
        }
    }
    // Malformed XML also ends the loop, since atEnd() is true after an error, so only this check
    // tells a broken document from a finished one.
    if (r.hasError())
        return fail(r.errorString() + QStringLiteral(" at line %1").arg(r.lineNumber()));
    if (!seen_root)
        return fail(QStringLiteral("not a report layout"));
    // Bad numbers are reported only here, after the whole document, so the message carries no line
    // number.
    if (!numbers_ok)
        return fail(QStringLiteral("a number of the layout is out of range"));
    out = std::move(layout);
    return true;
}

bool read_layout_file(const QString& path, report_layout& out, QString* error)
{
    QFile f;
    if (!open_outside_file(f, path, error))
        return false;
    constexpr qint64 max_size = 64 * 1024 * 1024;
    // Checked before readAll, so an oversized file is not loaded into memory. The limit is
    // 67,108,864 bytes, and a file of just that size is still read.
    if (f.size() > max_size) {
        if (error)
            *error = QStringLiteral("layout file too large");
        return false;
    }
    return layout_from_xml(f.readAll(), out, error);
}

const report_layout& built_in_layout(const QString& resource)
{
    // The hash holds shared pointers so that the references handed out stay valid when it grows
    // and moves its entries; no entry is ever removed.
    static QHash<QString, std::shared_ptr<const report_layout>> read;
    static QMutex guard;
    // Held during the read as well, so two threads asking for the same resource do not both parse
    // it. QMutex is not recursive: nothing called below may come back into this function.
    const QMutexLocker lock(&guard);
    if (const auto found = read.constFind(resource); found != read.constEnd())
        return **found;
    report_layout layout;
    QString error;
    if (!read_layout_file(resource, layout, &error))
        qFatal("built-in layout %s: %s", qPrintable(resource), qPrintable(error));
    auto kept = std::make_shared<const report_layout>(std::move(layout));
    read.insert(resource, kept);
    return *kept;
}

report_layout overlaid_layout(report_layout base, const report_layout& overlay)
{
    for (const report_band& changes : overlay.bands) {
        // `base` is a copy owned by this function, so it is changed in place and returned. Overlay
        // bands that it does not have are skipped, not added.
        report_band* band = base.band(changes.name);
        if (!band)
            continue;
        // A height of 0, which is also what a missing attribute reads as, keeps the height of the
        // base band.
        if (changes.height > 0)
            band->height = changes.height;
        for (const report_control& c : changes.controls) {
            const auto same = [&c](const report_control& b) { return b.name.compare(c.name, Qt::CaseInsensitive) == 0; };
            // Searched afresh for each overlay control, because the erase and push_back below
            // invalidate earlier iterators.
            const auto at = std::find_if(band->controls.begin(), band->controls.end(), same);
            // A replacement takes the overlay control whole, with no merging: one that gives only
            // a name and a new left also loses the base control's text and size. It keeps the
            // place in the list.
            if (!c.visible) {
                if (at != band->controls.end())
                    band->controls.erase(at);
            } else if (at != band->controls.end()) {
                *at = c;
            } else {
                band->controls.push_back(c);
            }
        }
    }
    return base;
}

bool write_layout_file(const QString& path, const report_layout& layout, QString* error)
{
    // Creates missing parent folders, so a layout can be saved into a folder that does not exist
    // yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return write_whole_file(path, layout_to_xml(layout), error);
}

QString layout_file_path(const QString& folder, const QString& name)
{
    // A name that safe_file_name_component would alter is refused, not silently changed, so the
    // caller never gets the path of a differently named layout.
    if (name.isEmpty() || safe_file_name_component(name) != name)
        return {};
    const QString wanted = name + QStringLiteral(".rpx");
    QDir dir(folder);
    // The exact spelling goes first: where "Sale.rpx" and "sale.rpx" both exist, "sale" finds its
    // own file. Only then is the folder scanned, and the first match without regard to case is
    // taken.
    if (dir.exists(wanted))
        return dir.filePath(wanted);
    const auto entries = dir.entryList(QDir::Files);
    for (const auto& e : entries)
        if (e.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return dir.filePath(wanted);
}

} // namespace kavon
