// A picture held as bytes written as a one-page TIFF: grey stays grey,
// colour stays colour, what is no picture writes nothing, and the file is
// a TIFF that another program reads as such.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "services/reports/tiff_file.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

// A picture of four coloured quarters in the given format.
QByteArray picture(const char* format, bool grey)
{
    QImage image(120, 90, QImage::Format_RGB32);
    const QColor quarters[4] = {grey ? QColor(30, 30, 30) : QColor(200, 20, 20),
                                grey ? QColor(90, 90, 90) : QColor(20, 160, 40),
                                grey ? QColor(160, 160, 160) : QColor(30, 40, 220),
                                grey ? QColor(230, 230, 230) : QColor(240, 220, 10)};
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x)
            image.setPixelColor(x, y, quarters[(y >= 45) * 2 + (x >= 60)]);
    // The grey quarters have equal red, green and blue, so going down to one channel keeps their
    // levels and the later pixel comparison can ask for equality.
    if (grey)
        image = image.convertToFormat(QImage::Format_Grayscale8);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

// dir_ outlives the single tests, so files stay in it from one data row to the next; the two tests
// keep apart by using different file names.
class tst_report_tiff_image : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void written_as_tiff_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("grey");
        QTest::newRow("colour bitmap") << picture("BMP", false) << false;
        QTest::newRow("colour PNG") << picture("PNG", false) << false;
        QTest::newRow("grey PNG") << picture("PNG", true) << true;
        QTest::newRow("grey bitmap") << picture("BMP", true) << true;
    }
    void written_as_tiff()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, grey);
        const QString path = dir_.filePath(QStringLiteral("slip.tif"));
        // Each data row writes to the same path, so the last row's file has to go first: otherwise
        // the pages read below could be left over from it.
        QFile::remove(path);
        QString error;
        QVERIFY2(write_tiff_image(bytes, path, 150, &error), qPrintable(error));

        const QImage source = QImage::fromData(bytes);
        const std::vector<QImage> pages = read_tiff_pages(path);
        QCOMPARE(pages.size(), size_t(1));
        const QImage& page = pages.front();
        QCOMPARE(page.size(), source.size());
        // The format is held against the row's flag and not against the decoded source, whose own
        // format depends on how BMP or PNG stored it.
        QCOMPARE(page.format(), grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        // One point well inside each quarter, away from the borders at x = 60 and y = 45; equality
        // here asks for the exact colour.
        for (const QPoint at : {QPoint(5, 5), QPoint(100, 5), QPoint(5, 80), QPoint(100, 80)})
            QCOMPARE(page.pixelColor(at).rgb(), source.pixelColor(at).rgb());

        // Another reader takes it for what it is.
        const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
        // Only the current row is skipped, and only after the checks with the program's own reader
        // have passed.
        if (identify.isEmpty())
            QSKIP("identify (ImageMagick) is not installed");
        QProcess run;
        run.start(identify, {QStringLiteral("-format"), QStringLiteral("%m %w %h %[colorspace]"), path});
        // False on a timeout as well as when the program could not start, so the exit code below
        // is read from a finished run.
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(QString::fromLatin1(run.readAllStandardOutput()).trimmed(),
                 grey ? QStringLiteral("TIFF 120 90 Gray") : QStringLiteral("TIFF 120 90 sRGB"));
    }

    // Bytes that are no picture write nothing and leave an older file.
    void no_picture_writes_nothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("not a picture at all");
    }
    void no_picture_writes_nothing()
    {
        QFETCH(QByteArray, bytes);
        const QString path = dir_.filePath(QStringLiteral("old.tif"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        // Closing flushes the three bytes to the disk before the call under test and lets the same
        // QFile be opened again for reading.
        old.close();
        QString error;
        QVERIFY(!write_tiff_image(bytes, path, 96, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
    }
};

KAVON_TEST_MAIN(tst_report_tiff_image)
#include "tst_report_tiff_image.moc"
