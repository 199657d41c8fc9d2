// TIFF files as other programs write them (a pay slip, a scan) are read
// back pixel for pixel: both byte orders, strips, the usual compressions,
// grey, palette, bilevel and colour with or without alpha; a coding the
// reader does not know gives no page rather than a wrong one. The files
// are made by an outside image tool, skipped when it is not installed;
// the fax rows and the crafted file are made here.
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include "kit/attach/image_panel.h"
#include "tests/support/crafted_tiff.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "services/reports/tiff_file.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

// Four quarters of the given colours, 90 by 70 (odd strips and rows).
QImage quarters(const QList<QColor>& colours)
{
    QImage image(90, 70, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, colours[(y >= 35) * 2 + (x >= 45)]);
    return image;
}

const QList<QColor> colour{QColor(200, 20, 20), QColor(20, 160, 40), QColor(30, 40, 220), QColor(240, 220, 10)};
const QList<QColor> grey{QColor(30, 30, 30), QColor(90, 90, 90), QColor(160, 160, 160), QColor(230, 230, 230)};
const QList<QColor> bilevel{Qt::black, Qt::white, Qt::white, Qt::black};

} // namespace

class tst_tiff_reading : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString tool_;

private slots:
    void initTestCase() { tool_ = QStandardPaths::findExecutable(QStringLiteral("convert")); }

    void reads_what_others_write_data()
    {
        QTest::addColumn<QList<QColor>>("picture");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("white_is_zero");
        const auto row = [](const char* name, const QList<QColor>& picture, const QString& options, bool read = true) {
            QTest::newRow(name) << picture << options.split(u' ', Qt::SkipEmptyParts) << read
                                << options.contains(QStringLiteral("min-is-white"));
        };
        row("uncompressed", colour, "-depth 8 -compress None");
        row("LZW", colour, "-depth 8 -compress LZW");
        row("LZW with predictor", colour, "-depth 8 -compress LZW -define tiff:predictor=2");
        row("Deflate", colour, "-depth 8 -compress Zip");
        row("PackBits", colour, "-depth 8 -compress RLE");
        row("big-endian", colour, "-depth 8 -define tiff:endian=msb -compress LZW");
        row("strips of 7 rows", colour, "-depth 8 -compress LZW -define tiff:rows-per-strip=7");
        row("with alpha", colour, "-depth 8 -alpha on -type TrueColorAlpha -compress LZW");
        row("palette", colour, "-depth 8 -type Palette -compress LZW");
        row("grey", grey, "-depth 8 -type Grayscale -compress LZW");
        row("bilevel", bilevel, "-type Bilevel -compress None");
        row("bilevel, white is zero", bilevel, "-type Bilevel -compress RLE -define quantum:polarity=min-is-white");
        row("grey, white is zero", grey, "-depth 8 -type Grayscale -define quantum:polarity=min-is-white");
        row("16 bits, big-endian", colour, "-depth 16 -define tiff:endian=msb -compress None");
        row("16 bits with predictor", colour, "-depth 16 -compress LZW -define tiff:predictor=2");
        row("grey in 16 bits", grey, "-depth 16 -type Grayscale -compress Zip");
        row("grey in 4 bits", {QColor(0, 0, 0), QColor(68, 68, 68), QColor(136, 136, 136), QColor(255, 255, 255)},
            "-depth 4 -type Grayscale -compress None");
        row("fax, two-dimensional", bilevel, "-type Bilevel -compress Group4");
        row("fax, rows apart", bilevel, "-type Bilevel -compress Fax");
        row("JPEG", colour, "-depth 8 -compress JPEG -quality 95");
        row("JPEG, grey in strips", grey, "-depth 8 -type Grayscale -compress JPEG -quality 95 -define tiff:rows-per-strip=16");
        row("tiles", colour, "-depth 8 -compress LZW -define tiff:tile-geometry=32x32", false);
    }
    void reads_what_others_write()
    {
        QFETCH(QList<QColor>, picture);
        QFETCH(QStringList, options);
        QFETCH(bool, read);
        QFETCH(bool, white_is_zero);
        if (tool_.isEmpty())
            QSKIP("the image tool (convert) is not installed");
        const QString png = dir_.filePath(QStringLiteral("in.png"));
        const QString tif = dir_.filePath(QStringLiteral("out.tif"));
        QFile::remove(tif);
        // The tool keeps the samples and only marks them white-is-zero: it
        // gets the picture's negative, which such a file then means.
        QImage given = quarters(picture);
        if (white_is_zero)
            given.invertPixels();
        QVERIFY(given.save(png));
        QCOMPARE(QProcess::execute(tool_, QStringList{png} + options + QStringList{tif}), 0);
        QFile file(tif);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (options.contains(QStringLiteral("tiff:endian=msb")))
            QVERIFY(bytes.startsWith("MM"));   // the tool wrote what the row asks
        const std::vector<QImage> pages = read_tiff_bytes(bytes);
        if (!read) {
            QVERIFY(pages.empty());
            return;
        }
        QCOMPARE(pages.size(), size_t(1));
        const QImage& page = pages.front();
        QCOMPARE(page.size(), QSize(90, 70));
        for (int q = 0; q < 4; ++q)
            for (const QPoint at : {QPoint(2, 2), QPoint(40, 30)}) {
                const QPoint p = at + QPoint((q % 2) * 45, (q / 2) * 35);
                const QColor got = page.pixelColor(p);
                const QColor want = picture[q];
                QVERIFY2(qAbs(got.red() - want.red()) < 4 && qAbs(got.green() - want.green()) < 4
                             && qAbs(got.blue() - want.blue()) < 4,
                         qPrintable(QStringLiteral("%1 at %2,%3").arg(got.name()).arg(p.x()).arg(p.y())));
            }
        // The viewer shows such bytes as a picture.
        kit::image_view view(QStringLiteral("ImgEdit1"));
        QVERIFY(view.set_bytes(bytes));
        QCOMPARE(view.image().size(), QSize(90, 70));
    }

    // A scanned page coded for fax comes back pixel for pixel: runs of
    // every length up to past the longest code (2560) in both colours, and
    // shapes whose rows differ a little from the row above.
    void fax_coded_pages_pixel_for_pixel_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("two-dimensional") << QStringList{"-compress", "Group4"};
        QTest::newRow("rows apart") << QStringList{"-compress", "Fax"};
        QTest::newRow("two-dimensional, bits reversed")
            << QStringList{"-compress", "Group4", "-define", "tiff:fill-order=lsb"};
        QTest::newRow("rows apart, bits reversed") << QStringList{"-compress", "Fax", "-define", "tiff:fill-order=lsb"};
    }
    void fax_coded_pages_pixel_for_pixel()
    {
        QFETCH(QStringList, options);
        if (tool_.isEmpty())
            QSKIP("the image tool (convert) is not installed");
        const int width = 2750, height = 540;
        QImage page(width, height, QImage::Format_RGB32);
        page.fill(Qt::white);
        int y = 0;
        // One row of runs, white first; the last one clipped at the edge.
        const auto runs_row = [&](const std::vector<int>& runs) {
            int x = 0, colour = 0;
            for (const int run : runs) {
                for (int i = x; colour && i < std::min(width, x + run); ++i)
                    page.setPixel(i, y, qRgb(0, 0, 0));
                x += run;
                colour ^= 1;
            }
            ++y;
        };
        for (int k = 0; k < 184; ++k)
            runs_row({15 * k, width});      // white 0..2745, black the rest
        for (int k = 0; k < 184; ++k)
            runs_row({0, 15 * k, width});   // black 0..2745, white the rest
        for (int k = 1; k <= 64; ++k)
            runs_row(std::vector<int>(size_t(width / k + 1), k));   // short runs of k
        QPainter paint(&page);
        paint.setRenderHint(QPainter::Antialiasing, false);
        paint.setPen(Qt::NoPen);
        paint.setBrush(Qt::black);
        for (int i = 0; i < 12; ++i)
            paint.drawEllipse(QPoint(100 + i * 220, 490), 30 + i * 7, 45 - i * 3);
        paint.end();
        const QString png = dir_.filePath(QStringLiteral("fax.png"));
        const QString tif = dir_.filePath(QStringLiteral("fax.tif"));
        QFile::remove(tif);
        QVERIFY(page.save(png));
        QCOMPARE(QProcess::execute(tool_, QStringList{png, QStringLiteral("-type"), QStringLiteral("Bilevel")} + options
                                              + QStringList{tif}),
                 0);
        const std::vector<QImage> pages = read_tiff_pages(tif);
        QCOMPARE(pages.size(), size_t(1));
        const QImage back = pages.front().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(back.size(), page.size());
        int wrong = 0;
        QPoint first;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((qGray(back.pixel(x, y)) < 128) != (qGray(page.pixel(x, y)) < 128) && wrong++ == 0)
                    first = QPoint(x, y);
        QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 pixels differ, the first at %2,%3").arg(wrong).arg(first.x()).arg(first.y())));
    }

    // Fax rows that may refer to the row above, each after its end of
    // line and a tag: "1" a row coded alone, "0" one coded against the row
    // above. Two rows of eight pixels, white 2, black 3, white 3.
    void rows_tagged_one_or_two_dimensional()
    {
        const QString bits = QStringLiteral("000000000001" "1" "0111" "10" "1000"   // row alone
                                            "000000000001" "0" "1" "1" "1"           // as above: three V0
                                            "000000000001" "000000000001");          // end of the page
        QByteArray strip((bits.size() + 7) / 8, '\0');
        for (int i = 0; i < bits.size(); ++i)
            if (bits[i] == u'1')
                strip[i / 8] = char(strip[i / 8] | (0x80 >> (i % 8)));
        // One page of 8 by 2, the strip coded for fax, rows one- or
        // two-dimensional, white as zero.
        const QList<std::array<quint32, 3>> tags{{256, 3, 8}, {257, 3, 2},   {258, 3, 1}, {259, 3, 3},
                                                 {262, 3, 0}, {273, 4, 0},   {277, 3, 1}, {278, 3, 2},
                                                 {279, 4, quint32(strip.size())}, {292, 4, 1}};
        QByteArray file("II*\0\x08\0\0\0", 8);
        const quint32 data_at = 8 + 2 + quint32(tags.size()) * 12 + 4;
        const auto put = [&file](quint32 v, int size) {
            for (int i = 0; i < size; ++i)
                file.append(char((v >> (8 * i)) & 0xff));
        };
        put(quint32(tags.size()), 2);
        for (const auto& t : tags) {
            put(t[0], 2);
            put(t[1], 2);
            put(1, 4);
            put(t[0] == 273 ? data_at : t[2], 4);
        }
        put(0, 4);
        file.append(strip);
        const std::vector<QImage> pages = read_tiff_bytes(file);
        QCOMPARE(pages.size(), size_t(1));
        QCOMPARE(pages[0].size(), QSize(8, 2));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 8; ++x)
                QCOMPARE(pages[0].pixelColor(x, y) == QColor(Qt::black), x >= 2 && x < 5);
    }

    // A small crafted file whose every directory entry claims a million
    // values past its end is refused at once: nothing is read beyond the
    // file's own bytes, and choosing it as a picture says so and changes
    // nothing shown.
    void values_past_the_end_are_refused()
    {
        const QByteArray file = test::tiff_with_values_past_its_end();
        QVERIFY(file.size() <= 64 * 1024);
        QVERIFY(read_tiff_bytes(file).empty());

        const QString path = dir_.filePath(QStringLiteral("crafted.tif"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        QVERIFY(kit::picture_file(path).isNull());
        test::dialogue_recorder talk;
        talk.start();
        kit::image_panel panel(kit::image_panel_names{});
        panel.viewer()->set_image(quarters(colour));
        const QImage before = panel.viewer()->image();
        test::when_modal([&](QWidget* modal) {
            auto* dialog = static_cast<QFileDialog*>(modal);
            kavon::test::choose_in_dialog(dialog, path);
        });
        panel.choose_file();
        QCOMPARE(talk.shown, QStringList{kit::unreadable_picture});
        QCOMPARE(panel.viewer()->image(), before);
    }

    // Damaged files (bytes changed at random, cut short) never bring the
    // reader down: it gives what it can read, or nothing.
    void damaged_files_are_survived_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QList<QColor>>("picture");
        QTest::newRow("LZW") << QStringList{"-depth", "8", "-compress", "LZW"} << colour;
        QTest::newRow("PackBits") << QStringList{"-depth", "8", "-compress", "RLE"} << colour;
        QTest::newRow("fax") << QStringList{"-type", "Bilevel", "-compress", "Group4"} << bilevel;
        QTest::newRow("fax rows apart") << QStringList{"-type", "Bilevel", "-compress", "Fax"} << bilevel;
        QTest::newRow("JPEG") << QStringList{"-depth", "8", "-compress", "JPEG"} << colour;
    }
    void damaged_files_are_survived()
    {
        QFETCH(QStringList, options);
        QFETCH(QList<QColor>, picture);
        if (tool_.isEmpty())
            QSKIP("the image tool (convert) is not installed");
        const QString png = dir_.filePath(QStringLiteral("sound.png"));
        const QString tif = dir_.filePath(QStringLiteral("sound.tif"));
        QFile::remove(tif);
        QVERIFY(quarters(picture).save(png));
        QCOMPARE(QProcess::execute(tool_, QStringList{png} + options + QStringList{tif}), 0);
        QFile file(tif);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray sound = file.readAll();
        QCOMPARE(read_tiff_bytes(sound).size(), size_t(1));
        QRandomGenerator random(31);
        for (int round = 0; round < 400; ++round) {
            QByteArray damaged = sound;
            for (int n = random.bounded(1, 6); n > 0; --n)
                damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
            if (round % 5 == 0)
                damaged.truncate(random.bounded(int(damaged.size())));
            for (const QImage& page : read_tiff_bytes(damaged))
                QVERIFY(!page.isNull());
        }
    }

    // A page list of several pages, and bytes that are no TIFF or are cut
    // short, read as nothing.
    void pages_and_broken_files()
    {
        const QString path = dir_.filePath(QStringLiteral("two.tif"));
        tiff_writer w(path);
        QVERIFY(w.open());
        QVERIFY(w.add_page(quarters(colour), 96, tiff_colour::rgb));
        QVERIFY(w.add_page(quarters(grey), 96, tiff_colour::grey));
        QVERIFY(w.close());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const std::vector<QImage> pages = read_tiff_bytes(bytes);
        QCOMPARE(pages.size(), size_t(2));
        QCOMPARE(pages[0].pixelColor(2, 2).rgb(), colour[0].rgb());
        QCOMPARE(pages[1].pixelColor(50, 50).rgb(), grey[3].rgb());
        QVERIFY(read_tiff_bytes(QByteArray("not a picture")).empty());
        // The second page's link pointed back at the first: two pages still.
        QByteArray looped = bytes;
        const quint32 first = qFromLittleEndian<quint32>(looped.constData() + 4);
        const quint16 entries = qFromLittleEndian<quint16>(looped.constData() + first);
        const quint32 second = qFromLittleEndian<quint32>(looped.constData() + first + 2 + entries * 12);
        const quint16 second_entries = qFromLittleEndian<quint16>(looped.constData() + second);
        qToLittleEndian<quint32>(first, looped.data() + second + 2 + second_entries * 12);
        QCOMPARE(read_tiff_bytes(looped).size(), size_t(2));
        // A page that claims to be 30000 pixels square is not read at all.
        QByteArray huge = bytes;
        for (quint16 i = 0; i < entries; ++i) {
            char* entry = huge.data() + first + 2 + i * 12;
            const quint16 tag = qFromLittleEndian<quint16>(entry);
            if (tag == 256 || tag == 257)
                qToLittleEndian<quint32>(30000, entry + 8);
        }
        QVERIFY(read_tiff_bytes(huge).empty());
        QVERIFY(read_tiff_bytes(bytes.left(bytes.size() / 2)).size() < 2);
        kit::image_view view(QStringLiteral("ImgEdit1"));
        QVERIFY(!view.set_bytes(QByteArray("II*\0garbage", 11)));
        QVERIFY(!view.has_image());
    }

    // Only the page shown is decoded, the page count and sizes read from
    // the page directories; a file whose pages hold more pixels together
    // than the reader decodes is refused before any page is, however small
    // the file (eight blank 11000 x 11000 pages fit in under a megabyte).
    void one_page_of_a_file_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QSize>("size");
        const QString path = dir_.filePath(QStringLiteral("three.tif"));
        tiff_writer w(path);
        QVERIFY(w.open());
        QVERIFY(w.add_page(quarters(colour), 96, tiff_colour::rgb));
        QVERIFY(w.add_page(quarters(grey).scaled(180, 140), 96, tiff_colour::grey));
        QVERIFY(w.add_page(quarters(colour).scaled(45, 35), 96, tiff_colour::rgb));
        QVERIFY(w.close());
        QFile three(path);
        QVERIFY(three.open(QIODevice::ReadOnly));
        const QByteArray scanned = three.readAll();
        QTest::newRow("three scanned pages, the second shown") << scanned << 1 << false << 3 << QSize(180, 140);
        QTest::newRow("three scanned pages, the last shown") << scanned << 2 << false << 3 << QSize(45, 35);
        QTest::newRow("two blank pages of 2000 x 3000") << test::tiff_of_blank_pages(2, 2000, 3000) << 0 << false << 2
                                                        << QSize(2000, 3000);
        QTest::newRow("eight blank pages of 11000 x 11000") << test::tiff_of_blank_pages(8, 11000, 11000) << 0 << true
                                                            << 0 << QSize(0, 0);
        QTest::newRow("two pages just past the bound together") << test::tiff_of_blank_pages(2, 16384, 16385) << 0
                                                                << true << 0 << QSize(0, 0);
    }
    void one_page_of_a_file()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, page);
        QFETCH(bool, refused);
        QFETCH(int, pages);
        QFETCH(QSize, size);
        const tiff_page read = read_tiff_page(file, page);
        QCOMPARE(read.outcome, refused ? tiff_page::too_large : tiff_page::read);
        QCOMPARE(read.pages, pages);
        QCOMPARE(read.image.size(), size);
        // Every page of a file read whole, or none of a file refused.
        const std::vector<QImage> all = read_tiff_bytes(file);
        QCOMPARE(int(all.size()), pages);
        if (!refused)
            QCOMPARE(all[size_t(page)].size(), size);
        // The viewer shows the first page, or says why it shows none.
        QString refusal;
        const QImage shown = kit::picture_of(file, &refusal);
        QCOMPARE(shown.isNull(), refused);
        QCOMPARE(refusal, refused ? kit::picture_too_large : QString());
        kit::image_view view(QStringLiteral("ImgEdit1"));
        QCOMPARE(view.set_bytes(file), !refused);
        QCOMPARE(view.findChild<QLabel*>()->text(), refused ? kit::picture_too_large : QString());
    }
};

KAVON_TEST_MAIN(tst_tiff_reading)
#include "tst_tiff_reading.moc"
