/*
 * Rewrites the letters of a .docx and reads its text back. For the rewrite it works on the raw
 * UTF-8 bytes of the XML, so that the markup comes out unchanged: convert_docx_letters gives
 * zip::rewrite a callback that picks the text parts by name and passes them to
 * convert_part_letters. That one walks the bytes once, with markup_end and read_tag telling it
 * where tags end and when it is inside a text run. docx_text needs no byte-exact output and goes
 * through QXmlStreamReader instead.
 */
#include "kit/attach/docx_convert.h"

#include "kit/attach/zip_parts.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace kavon::kit {

namespace {

// The letters in UTF-8, as the parts of a .docx are written.
constexpr char persian_yeh[] = "\xDB\x8C";
constexpr char arabic_yeh[] = "\xD9\x8A";
constexpr char heh[] = "\xD9\x87";
// Each of these letters is exactly two bytes long; at() and the `i += 2` steps below count on
// that.
constexpr char hamza_above[] = "\xD9\x94";

bool is_text_part(const QByteArray& name)
{
    if (name == "word/document.xml")
        return true;
    const bool header_or_footer = name.startsWith("word/header") || name.startsWith("word/footer");
    // The search for a slash starts at 5, just past "word/": "word/header1.xml" passes,
    // "word/headers/a.xml", one folder deeper, does not.
    return header_or_footer && name.endsWith(".xml") && name.indexOf('/', 5) < 0;
}

bool at(const QByteArray& xml, qsizetype i, const char* what)
{
    // The bound is on the second byte, so a letter cut off at the end of the part is no match and
    // nothing past the end is read.
    return i + 1 < xml.size() && xml[i] == what[0] && xml[i + 1] == what[1];
}

// Where the markup that starts at `i` (a '<') ends: past its '>', quoted
// attribute values, comments, processing instructions and CDATA included.
qsizetype markup_end(const QByteArray& xml, qsizetype i)
{
    auto past = [&](const char* close) {
        const qsizetype found = xml.indexOf(close, i);
        // A construct that is never closed runs to the end of the part, so the caller still moves
        // forward and copies the rest as it stands.
        return found < 0 ? xml.size() : found + qsizetype(qstrlen(close));
    };
    const QByteArrayView rest = QByteArrayView(xml).sliced(i);
    if (rest.startsWith("<!--"))
        return past("-->");
    if (rest.startsWith("<![CDATA["))
        return past("]]>");
    if (rest.startsWith("<?"))
        return past("?>");
    // A '>' may stand inside a quoted value: in <a b="x>y"> the first is passed over and the
    // second ends the tag. The opening mark is kept so that an apostrophe within double quotes
    // does not close the value.
    char quote = 0;
    for (qsizetype j = i + 1; j < xml.size(); ++j) {
        const char c = xml[j];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return j + 1;
        }
    }
    return xml.size();
}

// The element's name without its prefix, whether it closes an element,
// and whether it closes itself.
struct tag {
    QByteArrayView local;
    bool closing = false;
    bool empty = false;
};

// `end` is what markup_end gave for `begin`. <w:t xml:space="preserve"> gives "t", </w:p> gives
// "p" with closing set, <w:br/> gives "br" with empty set. The name is a view into `xml` and must
// not outlive it.
tag read_tag(const QByteArray& xml, qsizetype begin, qsizetype end)
{
    tag t;
    qsizetype i = begin + 1;
    if (i < end && xml[i] == '/') {
        t.closing = true;
        ++i;
    }
    qsizetype name_end = i;
    while (name_end < end && xml[name_end] != ' ' && xml[name_end] != '/' && xml[name_end] != '>' &&
           xml[name_end] != '\t' && xml[name_end] != '\n' && xml[name_end] != '\r')
        ++name_end;
    const QByteArrayView name = QByteArrayView(xml).sliced(i, name_end - i);
    // Without a prefix lastIndexOf gives -1, so the slice starts at 0 and keeps the whole name.
    t.local = name.sliced(name.lastIndexOf(':') + 1);
    t.empty = end - begin >= 2 && xml[end - 2] == '/';
    return t;
}

} // namespace

QByteArray convert_part_letters(const QByteArray& xml)
{
    // A part with neither sequence needs no rewrite, as a hamza above is the one thing ever
    // dropped and a Persian yeh the one thing replaced.
    if (!xml.contains(persian_yeh) && !xml.contains(hamza_above))
        return xml;
    // The rewrites never lengthen the text: the result is written in place
    // of a buffer as long as the part.
    QByteArray out(xml.size(), Qt::Uninitialized);
    char* o = out.data();
    const char* in = xml.constData();
    bool in_text = false;
    // A heh was the last letter of the paragraph's text so far: a hamza
    // above that follows it goes, even when the heh ends the run before.
    bool after_heh = false;
    qsizetype i = 0;
    while (i < xml.size()) {
        if (in[i] == '<') {
            const qsizetype end = markup_end(xml, i);
            const tag t = read_tag(xml, i, end);
            // A self-closing text element has no end tag, so taking it for an opening one would
            // leave in_text on over the markup that follows.
            if (t.local == "t" && !t.empty)
                in_text = !t.closing;
            // A paragraph's end, a break or a tab stands between a heh and
            // what follows it.
            if ((t.local == "p" && t.closing) || t.local == "br" || t.local == "cr" || t.local == "tab")
                after_heh = false;
            o = std::copy(in + i, in + end, o);
            i = end;
            continue;
        }
        if (!in_text) {
            // Stretches outside text are copied whole up to the next markup.
            qsizetype next = xml.indexOf('<', i);
            if (next < 0)
                next = xml.size();
            o = std::copy(in + i, in + next, o);
            i = next;
            continue;
        }
        if (at(xml, i, persian_yeh)) {
            o = std::copy(arabic_yeh, arabic_yeh + 2, o);
            after_heh = false;
            i += 2;
        } else if (at(xml, i, hamza_above) && after_heh) {
            // Nothing is written and after_heh stays set, so a second hamza above right after the
            // first goes too. D9 87 D9 94 becomes D9 87: four bytes read, two written.
            i += 2;
        } else if (at(xml, i, heh)) {
            o = std::copy(heh, heh + 2, o);
            after_heh = true;
            i += 2;
        } else {
            // A byte of the form 10xxxxxx continues a character whose first byte has already
            // cleared the flag. A hamza above with no heh before it also comes this way and is
            // copied byte by byte.
            if ((uchar(in[i]) & 0xC0) != 0x80)
                after_heh = false;
            *o++ = in[i++];
        }
    }
    // Cuts the unused tail, two bytes for each hamza dropped.
    out.truncate(o - out.constData());
    return out;
}

std::optional<QByteArray> convert_docx_letters(const QByteArray& docx)
{
    bool has_main = false;
    const std::optional<QByteArray> converted =
        zip::rewrite(docx, [&](const QByteArray& name, const QByteArray& data) -> std::optional<QByteArray> {
            has_main = has_main || name == "word/document.xml";
            if (!is_text_part(name))
                return std::nullopt;
            return convert_part_letters(data);
        });
    // A zip that is no .docx can be rewritten without error, so the main part is asked for
    // separately. When the rewrite itself fails, `converted` is empty and is returned as such.
    if (!has_main)
        return std::nullopt;
    return converted;
}

// Holds the content types, the relationship that points to the main part, and the main part
// itself. The result is an empty array when the zip cannot be built.
QByteArray blank_docx()
{
    static const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    return zip::build({
        {"[Content_Types].xml",
          head + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                 "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                 "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                 "<Override PartName=\"/word/document.xml\" "
                 "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                 "</Types>"},
        {"_rels/.rels",
          head + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                 "<Relationship Id=\"rId1\" "
                 "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                 "Target=\"word/document.xml\"/></Relationships>"},
        {"word/document.xml",
          head + "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                 "<w:body><w:p><w:pPr><w:bidi/><w:jc w:val=\"right\"/></w:pPr></w:p></w:body></w:document>"},
    }).value_or(QByteArray());
}

// Names are compared without their prefix, and characters outside a text element, such as
// indentation, are left out. Paragraphs "A" and "B" give "A\nB\n"; the body from blank_docx gives
// "\n".
std::optional<QString> docx_text(const QByteArray& docx)
{
    const std::optional<QByteArray> xml = zip::contents(docx, "word/document.xml");
    if (!xml)
        return std::nullopt;
    QString text;
    QXmlStreamReader reader(*xml);
    bool in_text = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (reader.name() == QLatin1String("t"))
                in_text = true;
            else if (reader.name() == QLatin1String("tab"))
                text += u'\t';
            else if (reader.name() == QLatin1String("br") || reader.name() == QLatin1String("cr"))
                text += u'\n';
            break;
        case QXmlStreamReader::EndElement:
            if (reader.name() == QLatin1String("t"))
                in_text = false;
            else if (reader.name() == QLatin1String("p"))
                text += u'\n';
            break;
        case QXmlStreamReader::Characters:
            if (in_text)
                text += reader.text();
            break;
        default: break;
        }
    }
    // Malformed XML ends the loop as well, so the text gathered up to the error is dropped rather
    // than returned as if it were whole.
    if (reader.hasError())
        return std::nullopt;
    return text;
}

} // namespace kavon::kit
