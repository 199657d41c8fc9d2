// Scanned pages held as TIFF files of other programs, read and shown as a
// page step shows them (bytes to the viewer):
//   a fax page (1728 x 2292 pixels) coded two-dimensionally, goal < 50 ms;
//   the same page coded row by row, goal < 50 ms;
//   an A4 page scanned at 300 dpi in black and white, coded for fax, goal < 50 ms;
//   an A4 page at 150 dpi in colour, LZW with a predictor, goal < 50 ms;
//   a crafted 64 KB file whose every entry claims a million values past
//   its end, refused, goal < 50 ms (made here, measured without the tool);
//   a crafted file of eight blank 11000 x 11000 pages, refused, goal
//   < 50 ms and < 64 MB more memory at the peak.
// The files are made by the outside image tool (convert); without it the
// benchmark says so and measures nothing. No database is used.
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/bench_figures.h"
#include "kit/attach/image_panel.h"
#include "tests/support/crafted_tiff.h"

using namespace kavon;
using kavon::bench::figure;
using kavon::bench::median_ms;

namespace {

constexpr int rounds = 9;

// A page of w by h pixels at `dpi`: lines of "text" and a stamp.
QImage page_of(int w, int h, int dpi, bool colour)
{
    QImage page(w, h, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setPen(QPen(Qt::black, dpi / 40 + 1));
    for (int line = 0; line < 40; ++line) {
        const int y = h / 12 + line * h / 50;
        for (int word = 0; word < 9; ++word)
            p.drawLine(w / 10 + word * w / 11, y, w / 10 + word * w / 11 + (w / 14) - (line * 7 + word * 13) % (w / 30), y);
    }
    p.setBrush(colour ? QColor(30, 60, 200) : QColor(Qt::black));
    p.drawEllipse(QPoint(w * 3 / 4, h * 7 / 8), w / 10, w / 10);
    return page;
}

QByteArray made(const QString& tool, const QTemporaryDir& dir, const QImage& page, const QStringList& options)
{
    const QString png = dir.filePath(QStringLiteral("page.png")), tif = dir.filePath(QStringLiteral("page.tif"));
    QFile::remove(tif);
    if (!page.save(png) || QProcess::execute(tool, QStringList{png} + options + QStringList{tif}) != 0)
        return {};
    QFile f(tif);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    {
        const QByteArray hostile = test::tiff_with_values_past_its_end();
        kit::image_view view(QStringLiteral("ImgEdit1"));
        bool refused = true;
        const double ms = median_ms(rounds, [&](int) { refused = !view.set_bytes(hostile) && refused; });
        std::printf("a crafted file of %lld bytes\n", qint64(hostile.size()));
        figure("refuse a crafted 64 KB TIFF", ms, "ms", "<", 50, refused && ms < 50);
    }
    {
        // Eight blank pages of 11000 x 11000 pixels in under a megabyte:
        // refused from the page directories, no page decoded.
        const QByteArray blank = test::tiff_of_blank_pages(8, 11000, 11000);
        kit::image_view view(QStringLiteral("ImgEdit1"));
        kavon::bench::reset_peak();
        const double before = kavon::bench::peak_mb();
        bool refused = true;
        const double ms = median_ms(rounds, [&](int) { refused = !view.set_bytes(blank) && refused; });
        const double grown = kavon::bench::peak_mb() - before;
        std::printf("a crafted file of %lld bytes, eight pages of 11000 x 11000\n", qint64(blank.size()));
        figure("refuse a crafted TIFF of eight 11000 x 11000 pages", ms, "ms", "<", 50, refused && ms < 50);
        figure("memory to refuse a crafted TIFF of eight 11000 x 11000 pages", grown, "MB", "<", 64,
               refused && grown < 64);
    }
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (tool.isEmpty()) {
        std::printf("the image tool (convert) is not installed: nothing measured\n");
        return 1;
    }
    QTemporaryDir dir;
    const QImage fax = page_of(1728, 2292, 200, false), grey = page_of(2480, 3508, 300, false),
                 colour = page_of(1240, 1754, 150, true);
    const QStringList group4{QStringLiteral("-type"), QStringLiteral("Bilevel"), QStringLiteral("-compress"), QStringLiteral("Group4")};
    const QStringList group3{QStringLiteral("-type"), QStringLiteral("Bilevel"), QStringLiteral("-compress"), QStringLiteral("Fax")};
    const struct {
        const char* figure;
        QByteArray bytes;
    } cases[] = {
        {"show a fax page coded two-dimensionally", made(tool, dir, fax, group4)},
        {"show a fax page coded row by row", made(tool, dir, fax, group3)},
        {"show an A4 page scanned at 300 dpi in black and white, coded for fax", made(tool, dir, grey, group4)},
        {"show an A4 colour page at 150 dpi, LZW",
         made(tool, dir, colour, {QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("-compress"), QStringLiteral("LZW"),
                                  QStringLiteral("-define"), QStringLiteral("tiff:predictor=2")})},
    };
    kit::image_view view(QStringLiteral("ImgEdit1"));
    view.resize(900, 700);
    view.show();
    for (const auto& c : cases) {
        bool shown = !c.bytes.isEmpty();
        const double ms = median_ms(rounds, [&](int) {
            shown = view.set_bytes(c.bytes) && shown;
            app.processEvents();
        });
        std::printf("%s: %lld bytes, %dx%d\n", c.figure, qint64(c.bytes.size()), view.image().width(), view.image().height());
        figure(c.figure, ms, "ms", "<", 50, shown && ms < 50);
    }
    return 0;
}
