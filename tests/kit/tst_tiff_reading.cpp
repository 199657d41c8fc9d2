// TIFF files as other programs write them (a pay slip, a scan) are read
// back pixel for pixel: both byte orders, strips, the usual compressions,
// grey, palette, bilevel and colour with or without alpha; a coding the
// reader does not know gives no page rather than a wrong one. The files
// are made by an outside image tool, skipped when it is not installed.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "kit/attach/image_panel.h"
#include "services/reports/tiff_file.h"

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
        row("big-endian", colour, "-depth 8 -endian MSB -compress LZW");
        row("strips of 7 rows", colour, "-depth 8 -compress LZW -define tiff:rows-per-strip=7");
        row("with alpha", colour, "-depth 8 -alpha on -type TrueColorAlpha -compress LZW");
        row("palette", colour, "-depth 8 -type Palette -compress LZW");
        row("grey", grey, "-depth 8 -type Grayscale -compress LZW");
        row("bilevel", bilevel, "-type Bilevel -compress None");
        row("bilevel, white is zero", bilevel, "-type Bilevel -compress RLE -define quantum:polarity=min-is-white");
        row("grey, white is zero", grey, "-depth 8 -type Grayscale -define quantum:polarity=min-is-white");
        row("grey in 4 bits", {QColor(0, 0, 0), QColor(68, 68, 68), QColor(136, 136, 136), QColor(255, 255, 255)},
            "-depth 4 -type Grayscale -compress None");
        row("fax coding", bilevel, "-type Bilevel -compress Group4", false);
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
        const std::vector<QImage> pages = read_tiff_data(bytes);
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
        const std::vector<QImage> pages = read_tiff_data(bytes);
        QCOMPARE(pages.size(), size_t(2));
        QCOMPARE(pages[0].pixelColor(2, 2).rgb(), colour[0].rgb());
        QCOMPARE(pages[1].pixelColor(50, 50).rgb(), grey[3].rgb());
        QVERIFY(read_tiff_data(QByteArray("not a picture")).empty());
        QVERIFY(read_tiff_data(bytes.left(bytes.size() / 2)).size() < 2);
        kit::image_view view(QStringLiteral("ImgEdit1"));
        QVERIFY(!view.set_bytes(QByteArray("II*\0garbage", 11)));
        QVERIFY(!view.has_image());
    }
};

QTEST_MAIN(tst_tiff_reading)
#include "tst_tiff_reading.moc"
