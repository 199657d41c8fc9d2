// Converting a drafted letter's body: a 5 MB .docx (a long main text full
// of the letters rewritten, a header, a footer and a picture) is converted
// as the drafted letter screen asks for it.
// The goal of its figure: under 1 s for the whole conversion, read to written.
//   build/bench/bench_docx_convert
#include <QRandomGenerator>
#include <cstdio>

#include "bench/bench_figures.h"
#include "kit/attach/docx_convert.h"
#include "kit/attach/zip_parts.h"

using namespace kavon;

namespace {

// Builds one WordprocessingML part whose root element is w:root; four runs of eight words fill
// each paragraph, so 40000 paragraphs carry 1,280,000 words, each followed by a number from 0 to
// 999.
QByteArray text_part(const char* root, int paragraphs)
{
    const QStringList words = {QStringLiteral("نامه"),   QStringLiteral("مدیریت"), QStringLiteral("خانهٔ"),
                               QStringLiteral("گزارش"), QStringLiteral("پیشنهاد"), QStringLiteral("شرکت"),
                               QStringLiteral("ي"),      QStringLiteral("کارگاهٔ"), QStringLiteral("تاریخ")};
    // The fixed seed restarts the sequence on every call, so equal arguments give equal text; main
    // relies on this when it sizes the letter and prints the main text's size.
    QRandomGenerator random(11);
    QByteArray xml = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:") + root +
                     " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
    for (int p = 0; p < paragraphs; ++p) {
        xml += "<w:p><w:pPr><w:bidi/></w:pPr>";
        for (int r = 0; r < 4; ++r) {
            QString run;
            for (int w = 0; w < 8; ++w)
                run += words[int(random.bounded(words.size()))] + QLatin1Char(' ') + QString::number(random.bounded(1000)) + QLatin1Char(' ');
            xml += "<w:r><w:rPr><w:rtl/></w:rPr><w:t xml:space=\"preserve\">" + run.toUtf8() + "</w:t></w:r>";
        }
        xml += "</w:p>";
    }
    return xml + "</w:body></w:" + root + ">";
}

// The size should be a multiple of 4: fillRange counts 32-bit words, so a remainder of one to
// three bytes would stay zero.
QByteArray random_bytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator random(5);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// Random picture bytes hardly compress, so the package grows by about the number asked for.
QByteArray letter(qsizetype picture)
{
    return *kit::zip::build({{"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
                             {"word/document.xml", text_part("document", 40000)},
                             {"word/header1.xml", text_part("hdr", 20)},
                             {"word/footer1.xml", text_part("ftr", 20)},
                             {"word/media/image1.jpeg", random_bytes(picture), false}});
}

} // namespace

int main()
{
    constexpr qsizetype target = 5 * 1024 * 1024;
    const qsizetype text_only = letter(0).size();
    // The picture makes up what the zipped text lacks of 5 MB, rounded down to whole 32-bit words:
    // a gap of 4242879 bytes becomes 4242876, and a text already over the target gets an empty
    // picture.
    const QByteArray docx = letter(std::max<qsizetype>(0, target - text_only) & ~qsizetype(3));
    std::printf("a .docx of %.2f MB, its main text %.2f MB\n", double(docx.size()) / 1048576.0,
                double(text_part("document", 40000).size()) / 1048576.0);

    bool converted = true;
    // One failed round keeps the flag false and skips the later conversions, so the median counts
    // only while the flag holds.
    const double ms = bench::median_ms(5, [&](int) { converted = converted && kit::convert_docx_letters(docx); });
    if (!converted)
        std::printf("the .docx was not converted\n");
    bench::figure("convert a 5 MB .docx", ms, "ms", "<", 1000, converted && ms < 1000);
    return 0;
}
