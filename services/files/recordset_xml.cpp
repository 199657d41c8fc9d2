/*
 * Turns records into schema-first XML and back. The writer builds the schema in a buffer when
 * constructed, adds one element per row and hands the buffer on about a megabyte at a time, so a
 * device error may show only some rows later or in finish. The reader walks the same shape as a
 * token stream, finds each row attribute's field by name and converts the text by that field's
 * type. Two further scans search the raw bytes without a parser, one counting rows and one finding
 * the set's mark, and so depend on the exact bytes the writer emits.
 */
#include "services/files/recordset_xml.h"

#include <QByteArrayMatcher>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>
#include <cctype>

#include "services/data/text_helpers.h"

namespace kavon {

namespace {

// Ends inside s:ElementType; the constructor adds the columns and closes both schema elements. The
// first '>' followed by a newline must stay the end of the xml start tag, because the generation
// comment is inserted after it and looked for there. With no XML declaration a parser takes the
// text as UTF-8, which is what the writer emits.
const QByteArray head =
    "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\n"
    "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
    "\txmlns:rs='urn:schemas-microsoft-com:rowset'\n"
    "\txmlns:z='#RowsetSchema'>\n"
    "<s:Schema id='RowsetSchema'>\n"
    "\t<s:ElementType name='row' content='eltOnly' rs:updatable='true'>\n";

// The comment that names a file's set, right after the document's start tag.
const QByteArray generation_head = "<!-- set ";
const QByteArray generation_tail = " -->\n";
constexpr qsizetype generation_reach = 1024;   // how far into a file it is looked for
// Counted in bytes. A longer generation reads back as none, so one given to the writer must fit in
// this.
constexpr qsizetype generation_longest = 64;

struct type_name {
    field_type type;
    const char* dt;
};
// Used in both directions, by dt_of when writing and type_of when reading. Each type and each name
// stands here once, so a type survives the round trip.
constexpr type_name type_names[] = {
    {field_type::text, "string"},       {field_type::integer, "int"},      {field_type::small_integer, "i2"},
    {field_type::byte, "ui1"},          {field_type::big_integer, "i8"},   {field_type::number, "number"},
    {field_type::real, "float"},        {field_type::boolean, "boolean"},  {field_type::date_time, "dateTime"},
    {field_type::binary, "bin.hex"},
};

const char* dt_of(field_type t)
{
    for (const type_name& n : type_names)
        if (n.type == t)
            return n.dt;
    return "string";
}

// Names the writer does not use are folded onto a type it has. value_of parses the integer types
// alike, as 64-bit numbers, so the choice among them narrows no value. An unknown name becomes
// text, which keeps the value as it stands.
field_type type_of(QStringView dt)
{
    for (const type_name& n : type_names)
        if (dt == QLatin1String(n.dt))
            return n.type;
    if (dt == QLatin1String("r8") || dt == QLatin1String("r4"))
        return field_type::real;
    if (dt == QLatin1String("i4"))
        return field_type::integer;
    if (dt == QLatin1String("i1") || dt == QLatin1String("ui2"))
        return field_type::small_integer;
    if (dt == QLatin1String("ui4") || dt == QLatin1String("ui8"))
        return field_type::big_integer;
    return field_type::text;
}

bool is_name_start(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

// A column name that can stand as an attribute name as it is; others are
// written as c<n> with their real name beside it.
bool plain_name(const QString& name)
{
    // XML reserves names that begin with "xml" in any case. A colon fails the loop below, since it
    // would be read as a namespace prefix.
    if (name.isEmpty() || !is_name_start(name.front()) || name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive))
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.')))
            return false;
    return true;
}

// The parameter is unsigned so that the bytes of multi-byte UTF-8 characters, 0x80 and up, do not
// turn negative and pass for control characters.
bool needs_escape(unsigned char c)
{
    return c < 0x20 || c == '&' || c == '<' || c == '>' || c == '\'' || c == '"';
}

void append_escaped(QByteArray& out, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const char* p = utf8.constData();
    const char* end = p + utf8.size();
    const char* run = p;
    // Runs of plain bytes are copied whole.
    for (; p != end; ++p) {
        if (!needs_escape(static_cast<unsigned char>(*p)))
            continue;
        out.append(run, p - run);
        // Steps past the special byte, so one that gets no replacement below is dropped. For a&b
        // the run "a" is copied, the entity added, and the next run starts at "b".
        run = p + 1;
        const char c = *p;
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&apos;"; break;
        case '"': out += "&quot;"; break;
        // Line breaks and tabs go out as character references, because a parser turns the raw
        // characters in an attribute value into spaces.
        case '\n': out += "&#xA;"; break;
        case '\r': out += "&#xD;"; break;
        case '\t': out += "&#x9;"; break;
        default:
            break;   // other control characters cannot stand in XML 1.0 at all
        }
    }
    out.append(run, end - run);
}

QString text_of(const QVariant& v, field_type t)
{
    switch (t) {
    case field_type::boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case field_type::binary:
        return QString::fromLatin1(v.toByteArray().toHex());
    case field_type::integer:
    case field_type::small_integer:
    case field_type::byte:
    case field_type::big_integer:
        return QString::number(v.toLongLong());
    default:
        return v.toString();
    }
}

QVariant value_of(QStringView text, field_type t)
{
    switch (t) {
    case field_type::integer:
    case field_type::small_integer:
    case field_type::byte:
    case field_type::big_integer: {
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        // Text that is no 64-bit whole number, such as 12a, is kept as a string instead of
        // becoming 0, so a receiver may meet a string in an integer column.
        return ok ? QVariant(n) : QVariant(text.toString());
    }
    case field_type::real: {
        bool ok = false;
        const double d = text.toDouble(&ok);
        return ok ? QVariant(d) : QVariant(text.toString());
    }
    case field_type::boolean:
        // Unlike the numbers above, this has no fallback to text: what is not listed here, an
        // empty value included, reads as false.
        return QVariant(text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1")
                        || text == QLatin1String("-1"));
    case field_type::binary:
        return QVariant(QByteArray::fromHex(text.toLatin1()));
    default:
        return QVariant(text.toString());   // numbers stay exact text
    }
}

} // namespace

// The device is held by reference and must outlive the writer, whose destructor may still write to
// it. Nothing reaches the device here; the schema waits in the buffer for the first flush.
recordset_writer::recordset_writer(QIODevice& out, std::vector<recordset_field> fields, const QByteArray& generation)
    : out_(out), fields_(std::move(fields))
{
    buffer_.reserve(2 << 20);
    buffer_ += head;
    // The buffer begins with head, so an offset found in head is right in the buffer too.
    if (!generation.isEmpty())
        buffer_.insert(head.indexOf(">\n") + 2, generation_head + generation + generation_tail);
    for (size_t i = 0; i < fields_.size(); ++i) {
        const recordset_field& f = fields_[i];
        const bool plain = plain_name(f.name);
        // A column "unit price" at index 2 gets the attribute name c2, with rs:name='unit price'
        // beside it and rs:number='3', as the numbers count from 1.
        QByteArray attr = plain ? f.name.toUtf8() : "c" + QByteArray::number(qulonglong(i));
        attribute_names_.push_back(attr);
        buffer_ += "\t\t<s:AttributeType name='" + attr + "'";
        if (!plain) {
            buffer_ += " rs:name='";
            append_escaped(buffer_, f.name);
            buffer_ += "'";
        }
        buffer_ += " rs:number='" + QByteArray::number(qulonglong(i + 1)) + "'";
        // Written only when true: read_recordset takes a missing rs:nullable as not nullable.
        if (f.nullable)
            buffer_ += " rs:nullable='true'";
        buffer_ += " rs:writeunknown='true'>\n\t\t\t<s:datatype dt:type='";
        buffer_ += dt_of(f.type);
        buffer_ += "'";
        // Text without a limit (max_length 0) is declared with the width 2147483647, which
        // read_recordset turns back into 0.
        if (f.type == field_type::number)
            buffer_ += " rs:dbtype='numeric' dt:maxLength='19' rs:scale='" + QByteArray::number(f.scale)
                       + "' rs:precision='" + QByteArray::number(f.precision) + "' rs:fixedlength='true'";
        else if (f.type == field_type::text && f.max_length > 0)
            buffer_ += " dt:maxLength='" + QByteArray::number(f.max_length) + "'";
        else if (f.type == field_type::text)
            buffer_ += " dt:maxLength='2147483647' rs:long='true'";
        if (!f.nullable)
            buffer_ += " rs:maybenull='false'";
        buffer_ += "/>\n\t\t</s:AttributeType>\n";
    }
    buffer_ += "\t\t<s:extends type='rs:rowbase'/>\n\t</s:ElementType>\n</s:Schema>\n<rs:data>\n";
}

// A writer dropped early still closes its document, but a failure here is reported to nobody; a
// caller that needs the outcome calls finish itself.
recordset_writer::~recordset_writer()
{
    if (!finished_)
        finish();
}

void recordset_writer::put(const QByteArray& bytes)
{
    // The first refusal is final: later bytes are not tried, so nothing is written after a gap. A
    // short write counts as a refusal too.
    if (failed_)
        return;
    if (out_.write(bytes) != bytes.size())
        failed_ = true;
}

bool recordset_writer::write_row(const QVariantList& values)
{
    buffer_ += "\t<z:row";
    for (size_t i = 0; i < fields_.size(); ++i) {
        // Past the end of the list value() gives an invalid QVariant, so missing trailing values
        // are written as null; values beyond the fields are ignored.
        const QVariant v = values.value(qsizetype(i));
        if (!v.isValid() || v.isNull())
            continue;
        buffer_ += ' ';
        buffer_ += attribute_names_[i];
        buffer_ += "='";
        append_escaped(buffer_, text_of(v, fields_[i].type));
        buffer_ += '\'';
    }
    buffer_ += "/>\n";
    // Flushing at 1 MiB with 2 MiB reserved leaves room for the row that crosses the mark. A true
    // result therefore means only that no write has failed so far; this row may still be in the
    // buffer.
    if (buffer_.size() >= (1 << 20)) {
        put(buffer_);
        buffer_.resize(0);   // keeps the capacity for the next megabyte
    }
    return !failed_;
}

bool recordset_writer::finish()
{
    // The rows still in the buffer reach the device only here. A second call writes nothing and
    // repeats the outcome.
    if (!finished_) {
        finished_ = true;
        buffer_ += "</rs:data>\n</xml>\n";
        put(buffer_);
        buffer_.clear();
    }
    return !failed_;
}

namespace {

// A name the file gives that the reader does not take: the name isolated
// inside the sentence, since a file's name may be any text.
QString unknown_column(QStringView name)
{
    return QStringLiteral("ستون %1 در فايل شناخته شده نيست").arg(latin_in_text(name.left(60).toString()));
}

} // namespace

recordset_read_result read_recordset(QIODevice& in, const QStringList& accepted,
                                     const std::function<bool(const QVariantList&)>& on_row)
{
    recordset_read_result result;
    QXmlStreamReader xml(&in);
    std::vector<QString> attribute_names;   // attribute name in the rows, by field index
    QVariantList row;
    bool in_data = false;
    bool done = false;
    // Drops the collected rows but keeps the fields read so far. Rows already given to on_row
    // cannot be taken back, so its receiver must be able to undo them when the result holds an
    // error.
    auto fail = [&](const QString& why) {
        result.error = why;
        result.rows.clear();
        return result;
    };

    while (!xml.atEnd() && !done) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            return fail(QStringLiteral("فايل داراي تعريف نوع سند است و خوانده نميشود"));
        if (token != QXmlStreamReader::StartElement)
            continue;
        // Elements are matched without their prefix, whichever one the file binds; the rs prefix
        // on attributes is compared as written.
        const QStringView local = xml.name();
        const QXmlStreamAttributes attrs = xml.attributes();
        if (local == QLatin1String("AttributeType")) {
            recordset_field f;
            const QString attr_name = attrs.value(QLatin1String("name")).toString();
            // The plain name is what the rows use, and rs:name, where present, is the column's
            // real name: name='c2' rs:name='unit price' puts c2 in attribute_names and "unit
            // price" in the field.
            QString name = attr_name;
            for (const QXmlStreamAttribute& a : attrs)
                if (a.name() == QLatin1String("name") && a.prefix() == QLatin1String("rs"))
                    name = a.value().toString();
            if (!accepted.isEmpty()) {
                const auto it = std::find_if(accepted.begin(), accepted.end(), [&](const QString& c) {
                    return c.compare(name, Qt::CaseInsensitive) == 0;
                });
                if (it == accepted.end())
                    return fail(unknown_column(name));
                name = *it;
            }
            f.name = name;
            f.nullable = attrs.value(QLatin1String("rs:nullable")) == QLatin1String("true");
            // Grows in step with result.fields, so one index serves both. The file's own spelling
            // is kept, since rows are matched to it exactly, case included.
            attribute_names.push_back(attr_name);
            result.fields.push_back(f);
        } else if (local == QLatin1String("datatype") && !result.fields.empty()) {
            // A datatype describes the AttributeType read last. The emptiness check above keeps
            // back() off an empty vector when a datatype comes first.
            recordset_field& f = result.fields.back();
            for (const QXmlStreamAttribute& a : attrs) {
                if (a.name() == QLatin1String("type"))
                    f.type = type_of(a.value());
                else if (a.name() == QLatin1String("maxLength"))
                    f.max_length = a.value().toInt();
                else if (a.name() == QLatin1String("precision"))
                    f.precision = a.value().toInt();
                else if (a.name() == QLatin1String("scale"))
                    f.scale = a.value().toInt();
                else if (a.name() == QLatin1String("dbtype") && a.value() == QLatin1String("numeric"))
                    f.type = field_type::number;
            }
            // Done after the loop because it needs both type and width, whichever attribute comes
            // first.
            if (f.type == field_type::text && f.max_length == 2147483647)
                f.max_length = 0;
        } else if (local == QLatin1String("data")) {
            in_data = true;
        } else if (local == QLatin1String("row") && in_data) {
            // One list for every row handed on: a receiver that keeps a row
            // keeps its own copy once the next one is read.
            row.fill(QVariant(), qsizetype(result.fields.size()));
            size_t guess = 0;   // attributes mostly come in field order
            for (const QXmlStreamAttribute& a : attrs) {
                const QStringView name = a.qualifiedName();
                // With fields a, b, c and a row holding only a and c, the guess finds a at 0, then
                // tries b for c, misses, and the scan from 0 finds 2. Absent nulls cost a scan,
                // not a wrong column.
                size_t i = guess;
                if (i >= attribute_names.size() || attribute_names[i] != name) {
                    i = 0;
                    while (i < attribute_names.size() && attribute_names[i] != name)
                        ++i;
                    if (i == attribute_names.size())
                        return fail(unknown_column(name));
                }
                // Fields without an attribute keep the invalid QVariant from fill, which is how
                // null is read.
                row[qsizetype(i)] = value_of(a.value(), result.fields[i].type);
                guess = i + 1;
            }
            if (on_row) {
                // A stop asked for by the receiver is no error: done also skips the damage check
                // after the loop.
                if (!on_row(row))
                    done = true;
            } else {
                // The list is left moved-from; fill gives it its size and empty values again at
                // the next row.
                result.rows.push_back(std::move(row));
            }
        }
    }
    // Where the file is damaged, in the user's words; the parser's own
    // (English) account of it says nothing to the user.
    if (xml.hasError() && !done)
        return fail(QStringLiteral("فايل در سطر %1 ستون %2 آسيب ديده است").arg(xml.lineNumber()).arg(xml.columnNumber()));
    return result;
}

qint64 count_recordset_rows(QIODevice& in, const std::function<void()>& between)
{
    // The writer's row element; a row never holds it (its values escape '<').
    static const QByteArray row_tag = QByteArrayLiteral("<z:row");
    const QByteArrayMatcher matcher(row_tag);
    qint64 rows = 0;
    QByteArray chunk;
    QByteArray tail;   // the end of the last chunk, where a tag may begin
    for (;;) {
        chunk = in.read(1 << 20);
        // A failed read also comes back empty and ends the count, which is then too low rather
        // than an error.
        if (chunk.isEmpty())
            break;
        chunk.prepend(tail);
        for (qsizetype at = matcher.indexIn(chunk); at >= 0; at = matcher.indexIn(chunk, at + row_tag.size()))
            ++rows;
        // Five bytes, one less than the tag, so a tag cut between two chunks is completed by the
        // next one while a whole tag is never counted twice. A chunk ending in "<z:r" followed by
        // "ow" counts once, in the second round.
        tail = chunk.right(row_tag.size() - 1);
        if (between)
            between();
    }
    return rows;
}

QByteArray recordset_generation(QIODevice& in)
{
    const QByteArray start = in.read(generation_reach);
    // The comment must follow directly on the first '>' that ends a line, where the constructor
    // inserts it. One that stands elsewhere or runs past the bytes read counts as absent.
    const qsizetype root = start.indexOf(">\n");
    if (root < 0 || !start.mid(root + 2).startsWith(generation_head))
        return {};
    const qsizetype from = root + 2 + generation_head.size();
    const qsizetype end = start.indexOf(generation_tail, from);
    if (end < 0 || end - from > generation_longest)
        return {};
    const QByteArray generation = start.mid(from, end - from);
    // One character that is no hex digit discards the whole value, so an unrelated comment of the
    // same form is not taken for a generation. The cast matters because isxdigit is undefined for
    // negative values.
    for (char c : generation)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
    return generation;
}

} // namespace kavon
