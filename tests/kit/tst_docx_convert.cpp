// A drafted letter's body converted: the .docx is made here entry by entry
// (stored and deflated, with and without trailing descriptors), so the
// reader never reads only what its own writer wrote. The text parts get the two
// letter rewrites; everything else comes back byte for byte and in place;
// anything that is not a whole .docx gives nothing.
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <zlib.h>

#include "kit/attach/docx_convert.h"
#include "kit/attach/zip_parts.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

// One entry to be written, with switches for the ways a zip may hold it. `flags` is joined with
// the descriptor bit, and `method` changes just the number in the headers: the bytes are still
// packed as `stored` says.
struct part {
    QByteArray name;
    QByteArray data;
    bool stored = false;
    bool descriptor = false;
    quint16 flags = 0;
    int method = -1; // written as this method instead, when set
};

// Zip numbers are little-endian, so the low byte goes first: 0x6000 is written as 00 60.
void put16(QByteArray& b, quint16 v) { b.append(char(v & 0xff)).append(char(v >> 8)); }
// Low half first, for the same reason: 0x04034b50 comes out as 50 4b 03 04, the "PK" mark of a
// local header.
void put32(QByteArray& b, quint32 v)
{
    put16(b, quint16(v & 0xffff));
    put16(b, quint16(v >> 16));
}

// Packs `data` as a bare deflate stream. The negative window size leaves out the zlib header and
// checksum, which a zip entry must not have.
QByteArray raw_deflate(const QByteArray& data)
{
    // deflate() is called just once with Z_FINISH, so the buffer must hold the whole result from
    // the start. compressBound() plus some slack gives that room, and the unused tail is cut off
    // by truncate().
    QByteArray out(int(compressBound(uLong(data.size()))) + 64, '\0');
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // zlib's input pointer may lack const, hence the cast. deflate() only reads through it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.truncate(int(z.total_out));
    deflateEnd(&z);
    return out;
}

// A zip of `parts` in their order; `data_at` says where each entry's data starts.
struct built {
    QByteArray bytes;
    QMap<QByteArray, qsizetype> data_at;
};

// Writes the entries one after another while their directory records gather in `central`, then
// appends that directory and the end record. Entry names should differ, since data_at is keyed by
// name and a repeated one would keep only its last position.
built make_zip(const QList<part>& parts)
{
    built b;
    QByteArray central;
    for (const part& p : parts) {
        const QByteArray packed = p.stored ? p.data : raw_deflate(p.data);
        const quint16 method = p.method >= 0 ? quint16(p.method) : (p.stored ? 0 : 8);
        // The checksum covers the unpacked data, so it is the same for a stored and a deflated
        // entry.
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(p.data.constData()), uInt(p.data.size())));
        const quint16 flags = p.flags | (p.descriptor ? 0x0008 : 0);
        // Taken before the local header is written, because the directory record must point to the
        // header's first byte and not to the data.
        const quint32 offset = quint32(b.bytes.size());
        QByteArray& z = b.bytes;
        put32(z, 0x04034b50);
        put16(z, 20);
        put16(z, flags);
        put16(z, method);
        put16(z, 0x6000);
        put16(z, 0x5a31);
        // With a descriptor the local header holds zeros for checksum and sizes. The true values
        // follow the data and stand in the directory, so a reader that trusts the local header
        // finds an empty entry.
        put32(z, p.descriptor ? 0 : crc);
        put32(z, p.descriptor ? 0 : quint32(packed.size()));
        put32(z, p.descriptor ? 0 : quint32(p.data.size()));
        put16(z, quint16(p.name.size()));
        put16(z, 4);
        // Four bytes of extra field that exist only in the local header; the directory record
        // gives an extra length of 0. A reader that works out the data's place from the
        // directory's lengths lands four bytes early. The explicit 4 is needed because the text
        // contains zero bytes.
        z.append(p.name).append("\xfe\xca\0\0", 4);
        // Position after the 30 fixed bytes, the name and the extra field. For the first entry of
        // letter(), whose name has 19 characters, that is 30 + 19 + 4 = 53.
        b.data_at[p.name] = z.size();
        z.append(packed);
        if (p.descriptor) {
            put32(z, 0x08074b50);
            put32(z, crc);
            put32(z, quint32(packed.size()));
            put32(z, quint32(p.data.size()));
        }
        // The directory record gets the real checksum and sizes in either case, with or without a
        // descriptor.
        put32(central, 0x02014b50);
        put16(central, 0x031e);
        put16(central, 20);
        put16(central, flags);
        put16(central, method);
        put16(central, 0x6000);
        put16(central, 0x5a31);
        put32(central, crc);
        put32(central, quint32(packed.size()));
        put32(central, quint32(p.data.size()));
        put16(central, quint16(p.name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0x81a40000);
        put32(central, offset);
        central.append(p.name);
    }
    // The directory's start has to be noted before it is appended, as the end record below stores
    // it.
    const quint32 directory_at = quint32(b.bytes.size());
    b.bytes.append(central);
    put32(b.bytes, 0x06054b50);
    put16(b.bytes, 0);
    put16(b.bytes, 0);
    put16(b.bytes, quint16(parts.size()));
    put16(b.bytes, quint16(parts.size()));
    put32(b.bytes, quint32(central.size()));
    put32(b.bytes, directory_at);
    put16(b.bytes, 0);
    return b;
}

// The text goes in unescaped, so it must hold no "<" or "&". xml:space keeps spaces at the ends of
// a run, which the expected texts rely on.
QByteArray run(const QString& text) { return "<w:r><w:t xml:space=\"preserve\">" + text.toUtf8() + "</w:t></w:r>"; }

// Puts everything into a single paragraph. A caller that needs two passes "</w:p><w:p>" in the
// middle of its runs.
QByteArray wrap(const QByteArray& root, const QByteArray& paragraphs)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<w:" + root +
           " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:p>" + paragraphs + "</w:p></w:" +
           root + ">";
}

// The fixed seed gives the same bytes on each call, so a test can call this again to get the
// expected picture. The result is 3008 bytes: 3000 random ones after the 8-byte PNG signature.
QByteArray image_bytes()
{
    QByteArray image(3000, '\0');
    QRandomGenerator random(7);
    for (char& c : image)
        c = char(random.bounded(256));
    return image.prepend("\x89PNG\r\n\x1a\n");
}

// Spelled by code point because the two yehs are hard to tell apart in an editor. The conversion
// is expected to turn U+06CC into U+064A and to drop U+0654 when it follows a heh.
const QString persian_yeh = QString(QChar(0x06CC));
const QString arabic_yeh = QString(QChar(0x064A));
const QString heh = QString(QChar(0x0647));
const QString hamza = QString(QChar(0x0654));

// A letter: main text, a header, a footer, styles holding a Persian yeh of
// their own, relations and a picture.
QList<part> letter(const QByteArray& document, const QByteArray& header, const QByteArray& footer)
{
    // Tests reach into this list by position: 1 is the main text and 4 the picture, so a new part
    // belongs at the end. The styles and relations parts hold a Persian yeh that must survive, and
    // only the picture is stored unpacked.
    return {
        {"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
        {"word/document.xml", wrap("document", document)},
        {"word/styles.xml", wrap("styles", run(QStringLiteral("سبک ") + persian_yeh))},
        {"word/header1.xml", wrap("hdr", header)},
        {"word/media/image1.png", image_bytes(), true},
        {"word/footer2.xml", wrap("ftr", footer)},
        {"word/_rels/document.xml.rels", "<Relationships name=\"" + persian_yeh.toUtf8() + "\"/>"},
    };
}

// An absent result differs from an empty entry, and the comparisons below depend on that
// difference.
std::optional<QByteArray> part_of(const QByteArray& zip, const QByteArray& name)
{
    return kit::zip::contents(zip, name);
}

// Another zip reader takes `zip` whole; true when none is installed.
bool another_reader_takes(const QByteArray& zip)
{
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty())
        return true;
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("letter.docx")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(zip);
    // Closing writes out buffered bytes before the other process opens the file.
    file.close();
    QProcess check;
    check.start(unzip, {QStringLiteral("-tqq"), file.fileName()});
    // waitForFinished() is also false when the program fails to start or runs too long, so those
    // cases count as a refusal.
    return check.waitForFinished() && check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0;
}

} // namespace

// Qt Test runs a slot once for each row made by the slot of the same name ending in _data, so such
// a pair must be renamed together.
class tst_docx_convert : public QObject {
    Q_OBJECT

private slots:
    void rewrites_the_text_of_body_headers_and_footers_data();
    void rewrites_the_text_of_body_headers_and_footers();
    void reads_stored_and_deflated_entries_data();
    void reads_stored_and_deflated_entries();
    void refuses_what_is_not_a_whole_docx_data();
    void refuses_what_is_not_a_whole_docx();
    void writes_new_entries_other_readers_take();
    void reads_the_text_of_the_main_part_data();
    void reads_the_text_of_the_main_part();
    void blank_body_is_a_whole_docx();
};

// The text a body tab shows: a line per paragraph, tabs and breaks kept,
// the header's text left out; nothing for what is no .docx.
void tst_docx_convert::reads_the_text_of_the_main_part_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The tab run becomes "\t", the break run "\n", and the paragraph's end adds the last "\n" of
    // the expected text.
    const QByteArray two_runs = run(QStringLiteral("سلام")) + "<w:r><w:tab/></w:r>" + run(QStringLiteral("دنيا")) +
                                "<w:r><w:br/></w:r>" + run(QStringLiteral("پايان"));
    QTest::newRow("runs, a tab and a break")
        << make_zip(letter(two_runs, run(QStringLiteral("سربرگ")), run(QStringLiteral("پاورقي")))).bytes
        << QStringLiteral("سلام\tدنيا\nپايان\n");
    QTest::newRow("not a zip") << QByteArray("plain text") << QString();
}

void tst_docx_convert::reads_the_text_of_the_main_part()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const std::optional<QString> read = kit::docx_text(bytes);
    // An empty expected text stands for "no result". Even a blank paragraph yields "\n", so a
    // readable letter does not collide with that mark.
    QCOMPARE(bool(read), !text.isEmpty());
    if (read)
        QCOMPARE(*read, text);
}

void tst_docx_convert::rewrites_the_text_of_body_headers_and_footers_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("footer");
    QTest::addColumn<QByteArray>("document_after");
    QTest::addColumn<QByteArray>("header_after");
    QTest::addColumn<QByteArray>("footer_after");

    // Holds both forms of kaf, neither of which may be changed: the conversion deals with yeh and
    // hamza only.
    const QString keheh_words = QStringLiteral("کتاب ك");
    const QByteArray plain = run(QStringLiteral("نامه ") + arabic_yeh + QStringLiteral(" ") + keheh_words);
    QTest::newRow("nothing to convert comes back as it was")
        << plain << plain << plain << plain << plain << plain;

    // The yeh stands at the end of a word after alef and after meem, and inside a word between reh
    // and meem, so a rule for word ends alone would fail.
    const QByteArray yeh_in = run(QStringLiteral("آقا") + persian_yeh + QStringLiteral(" کر") + persian_yeh + QStringLiteral("م") + persian_yeh);
    const QByteArray yeh_out = run(QStringLiteral("آقا") + arabic_yeh + QStringLiteral(" کر") + arabic_yeh + QStringLiteral("م") + arabic_yeh);
    // The first heh loses its hamza and the second never had one, so both end up bare.
    const QByteArray hamza_in = run(QStringLiteral("خان") + heh + hamza + QStringLiteral(" ما ") + heh);
    const QByteArray hamza_out = run(QStringLiteral("خان") + heh + QStringLiteral(" ما ") + heh);
    QTest::newRow("Persian yeh anywhere in the main text, heh with hamza in the header")
        << yeh_in << hamza_in << plain << yeh_out << hamza_out << plain;
    QTest::newRow("both in the footer, heh and Arabic yeh left alone")
        << plain << plain << yeh_in + hamza_in << plain << plain << yeh_out + hamza_out;

    // The heh ending the first run still counts when the next run begins, and dropping one hamza
    // leaves that heh in front of the second, so both go.
    QTest::newRow("a hamza in the run after its heh, and a second one")
        << run(QStringLiteral("خان") + heh) + run(hamza + hamza + QStringLiteral(" نو")) << plain << plain
        << run(QStringLiteral("خان") + heh) + run(QStringLiteral(" نو")) << plain << plain;
    // Each hamza here has something other than a heh directly before it: an alef, a space, a
    // paragraph's end after a heh, and a break after a heh. The expected output is therefore the
    // input itself.
    const QByteArray apart = run(QStringLiteral("ا") + hamza) + run(QStringLiteral(" ") + hamza) + run(heh) +
                             "</w:p><w:p>" + run(hamza) + run(heh) + "<w:r><w:br/></w:r>" + run(hamza);
    QTest::newRow("a hamza after another letter, a paragraph's end or a break stays")
        << apart << plain << plain << apart << plain << plain;
    // This yeh sits in a bookmark's name. Changing it could part the bookmark from references to
    // it, so a plain replacement over the XML bytes would be wrong.
    const QByteArray marked = "<w:bookmarkStart w:name=\"" + persian_yeh.toUtf8() + "\" w:id=\"0\"/>";
    QTest::newRow("only text changes, not attribute values")
        << marked + yeh_in << plain << plain << marked + yeh_out << plain << plain;
}

void tst_docx_convert::rewrites_the_text_of_body_headers_and_footers()
{
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, footer);
    QFETCH(QByteArray, document_after);
    QFETCH(QByteArray, header_after);
    QFETCH(QByteArray, footer_after);

    const QList<part> parts = letter(document, header, footer);
    const QByteArray docx = make_zip(parts).bytes;
    const std::optional<QByteArray> converted = kit::convert_docx_letters(docx);
    QVERIFY(converted);
    // With no letter to change, the whole file must come back identical, which rules out unpacking
    // and repacking parts that need nothing.
    if (document == document_after && header == header_after && footer == footer_after)
        QCOMPARE(*converted, docx);

    // Comparing optionals makes a missing part fail the check instead of being dereferenced.
    QCOMPARE(part_of(*converted, "word/document.xml"), std::optional(wrap("document", document_after)));
    QCOMPARE(part_of(*converted, "word/header1.xml"), std::optional(wrap("hdr", header_after)));
    QCOMPARE(part_of(*converted, "word/footer2.xml"), std::optional(wrap("ftr", footer_after)));

    // Every other entry as it was packed, byte for byte, and all in their
    // order; a converted one keeps its date.
    const auto before = kit::zip::list(docx);
    const auto after = kit::zip::list(*converted);
    QVERIFY(before && after);
    QCOMPARE(after->entries.size(), before->entries.size());
    // The sizes were compared first, so the same index is valid in both lists, and equal names at
    // each index prove the order.
    for (size_t i = 0; i < before->entries.size(); ++i) {
        const kit::zip::stored_entry& b = before->entries[i];
        const kit::zip::stored_entry& a = after->entries[i];
        QCOMPARE(a.name, b.name);
        // Asks for the contents of every entry, converted ones too, so each must still unpack.
        QVERIFY(part_of(*converted, a.name));
        QCOMPARE(a.modified, b.modified);
        // Text parts may get a new size, checksum and packing, so their comparison ends here.
        // Their contents were checked above.
        if (b.name == "word/document.xml" || b.name.startsWith("word/header") || b.name.startsWith("word/footer"))
            continue;
        QCOMPARE(a.method, b.method);
        QCOMPARE(a.crc, b.crc);
        QCOMPARE(a.size, b.size);
        // Equal packed bytes show that the entry was copied as it stood; equal contents alone
        // would also allow a fresh deflate.
        QCOMPARE(a.packed, b.packed);
    }

    QVERIFY(another_reader_takes(*converted));
}

void tst_docx_convert::reads_stored_and_deflated_entries_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("descriptor");
    QTest::newRow("deflated") << false << false;
    QTest::newRow("stored") << true << false;
    QTest::newRow("deflated, sizes after the data") << false << true;
    QTest::newRow("stored, sizes after the data") << true << true;
}

void tst_docx_convert::reads_stored_and_deflated_entries()
{
    QFETCH(bool, stored);
    QFETCH(bool, descriptor);
    QList<part> parts = letter(run(persian_yeh), run(heh + hamza), run({}));
    // Applies to all parts, the picture included, so in the deflated rows it loses the `stored`
    // mark that letter() gave it.
    for (part& p : parts) {
        p.stored = stored;
        p.descriptor = descriptor;
    }
    const QByteArray docx = make_zip(parts).bytes;
    const std::optional<QByteArray> converted = kit::convert_docx_letters(docx);
    QVERIFY(converted);
    QCOMPARE(part_of(*converted, "word/document.xml"), std::optional(wrap("document", run(arabic_yeh))));
    QCOMPARE(part_of(*converted, "word/header1.xml"), std::optional(wrap("hdr", run(heh))));
    QCOMPARE(part_of(*converted, "word/media/image1.png"), std::optional(image_bytes()));
    // The styles part contains a Persian yeh, so this also shows that the rewrite stays out of it
    // in every packing.
    QCOMPARE(part_of(*converted, "word/styles.xml"), part_of(docx, "word/styles.xml"));
}

void tst_docx_convert::refuses_what_is_not_a_whole_docx_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QList<part> whole = letter(run(persian_yeh), run({}), run({}));
    const built b = make_zip(whole);

    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("a text file") << QByteArray("{\\rtf1 not a zip at all}");
    QList<part> no_document = whole;
    // Takes out word/document.xml, leaving a well-formed zip that lacks the one part a letter
    // cannot do without.
    no_document.removeAt(1);
    QTest::newRow("a zip without main text") << make_zip(no_document).bytes;

    QByteArray damaged = b.bytes;
    // Changes a byte inside the deflated stream. The length stays the same, so the harm shows only
    // on unpacking or in the checksum.
    damaged[b.data_at["word/document.xml"] + 5] = char(damaged[b.data_at["word/document.xml"] + 5] ^ 0x55);
    QTest::newRow("damaged main text") << damaged;
    QByteArray picture = b.bytes;
    // The picture is stored, so a flipped bit breaks nothing but its checksum. The conversion has
    // no need to alter this part, yet it must check it before giving a result.
    picture[b.data_at["word/media/image1.png"] + 100] = char(picture[b.data_at["word/media/image1.png"] + 100] ^ 1);
    QTest::newRow("damaged picture") << picture;
    // The end record takes 22 bytes, so losing 30 removes it and the last 8 bytes of the
    // directory.
    QTest::newRow("cut short") << b.bytes.left(b.bytes.size() - 30);
    const qsizetype picture_at = b.data_at["word/media/image1.png"];
    // The directory and end record survive, but everything from the picture's data on has moved
    // 1000 bytes forward and no longer matches the recorded offsets.
    QTest::newRow("bytes missing in the middle") << b.bytes.left(picture_at) + b.bytes.mid(picture_at + 1000);

    QList<part> locked = whole;
    // Bit 0 of the flags marks an entry as encrypted. The bytes are really plain, so the refusal
    // has to come from the flag.
    locked[4].flags = 0x0001;
    QTest::newRow("an encrypted entry") << make_zip(locked).bytes;
    QList<part> other_method = whole;
    // Neither 0 (stored) nor 8 (deflated). The bytes are in fact stored, so only the number in the
    // headers can cause the refusal.
    other_method[4].method = 12;
    QTest::newRow("an entry packed another way") << make_zip(other_method).bytes;
}

void tst_docx_convert::refuses_what_is_not_a_whole_docx()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!kit::convert_docx_letters(bytes));
}

void tst_docx_convert::writes_new_entries_other_readers_take()
{
    // Each repeat takes 7 bytes in UTF-8, three letters of two bytes and a space, so the text is
    // 3500 bytes and so repetitive that it must shrink when packed.
    const QByteArray text = QStringLiteral("متن ").repeated(500).toUtf8();
    // The false on the picture asks for it to be stored; the first entry leaves the choice to the
    // default, which the method checks below expect to be deflate.
    const std::optional<QByteArray> zip = kit::zip::build(
        {{"word/document.xml", text}, {"word/media/image1.png", image_bytes(), false}, {"empty.txt", {}}},
        "a comment");
    QVERIFY(zip);
    const auto read = kit::zip::list(*zip);
    QVERIFY(read);
    // A comment follows the end record, so the reader cannot assume that record fills the last 22
    // bytes of the file.
    QCOMPARE(read->comment, QByteArray("a comment"));
    QCOMPARE(read->entries.size(), size_t(3));
    QCOMPARE(part_of(*zip, "word/document.xml"), std::optional(text));
    QCOMPARE(read->entries[0].method, 8);
    QVERIFY(read->entries[0].compressed_size < quint64(text.size()));
    QCOMPARE(part_of(*zip, "word/media/image1.png"), std::optional(image_bytes()));
    QCOMPARE(read->entries[1].method, 0);
    // An entry without data must be found and be empty, which is not the same as not being found.
    QCOMPARE(part_of(*zip, "empty.txt"), std::optional(QByteArray()));
    QVERIFY(another_reader_takes(*zip));
}

// The blank body: a .docx others read, its one paragraph empty and right
// to left; converting it changes nothing.
void tst_docx_convert::blank_body_is_a_whole_docx()
{
    const QByteArray blank = kit::blank_docx();
    // One empty paragraph gives just its line end.
    QCOMPARE(kit::docx_text(blank), std::optional(QStringLiteral("\n")));
    // Byte equality holds because the blank body has no letter to rewrite.
    QCOMPARE(kit::convert_docx_letters(blank), std::optional(blank));
    for (const char* name : {"[Content_Types].xml", "_rels/.rels", "word/document.xml"})
        QVERIFY2(part_of(blank, name), name);
    QVERIFY(part_of(blank, "word/document.xml")->contains("<w:bidi/>"));
    QVERIFY(another_reader_takes(blank));
}

// The class with Q_OBJECT is declared in this .cpp, so its generated .moc has to be included after
// it.
KAVON_GUILESS_TEST_MAIN(tst_docx_convert)
#include "tst_docx_convert.moc"
