// The note pad and the note viewer: drawing over the note given, saving it
// as a bitmap's bytes handed back to the caller (no file is written),
// cancelling, and showing a note from its bytes.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "kit/widgets/sign_pad.h"
#include "services/data_root.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::kit;

namespace {

using test::click;

// Returns the bytes of a 480 by 240 white BMP with a 40 by 40 square of the colour in its top left
// corner, pixels 0 to 39 each way. Tests probe (5, 5) for the square and points beyond it for bare
// paper.
QByteArray note_of(const QColor& colour)
{
    QImage image(480, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y)
            image.setPixelColor(x, y, colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before the image is saved, as QImage writes to an open
    // device; the bytes land directly in the array returned.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Drags with the left button held, through the midpoint to the end. The points are the canvas's
// own coordinates, and the tests read the same numbers back as image pixels.
void stroke(QWidget* canvas, const QPoint& from, const QPoint& to)
{
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(canvas, (from + to) / 2);
    QTest::mouseMove(canvas, to);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
}

} // namespace

class tst_sign_pad : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    test::dialogue_recorder dialogues_;
    // An alias of the recorder's own list, so clearing it empties the recorder; it must stay
    // declared after the recorder it refers to.
    QStringList& messages_ = dialogues_.shown;

private slots:
    void initTestCase()
    {
        dialogues_.start();
        dialogues_.answer = 0;
        data_root::set(root_.path());
    }
    // Qt Test runs this before every test function and every data row, so a row that expects no
    // messages isn't failed by an earlier one.
    void init() { messages_.clear(); }

    void save_data()
    {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<bool>("red_corner");
        QTest::newRow("existing note") << note_of(Qt::red) << true;
        QTest::newRow("no note") << QByteArray() << false;
        // Bytes that can't be decoded are expected to give a blank white page and no message, just
        // like an empty note.
        QTest::newRow("not a picture") << QByteArray("not a bitmap") << false;
    }
    void save()
    {
        QFETCH(QByteArray, given);
        QFETCH(bool, red_corner);
        sign_pad pad(given);
        click(&pad, "Command1");   // saved without a stroke
        QVERIFY(pad.saved());
        // A BMP file begins with the letters BM, so this pins the format as well as the presence
        // of bytes.
        QVERIFY(pad.note().startsWith("BM"));
        const QImage image = QImage::fromData(pad.note());
        QCOMPARE(image.size(), QSize(480, 240));
        QCOMPARE(image.pixelColor(5, 5), red_corner ? QColor(Qt::red) : QColor(Qt::white));
        QCOMPARE(image.pixelColor(300, 200), QColor(Qt::white));
        // The drawing is handed back, never written into the data root.
        QCOMPARE(QDir(root_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(messages_.isEmpty());
    }

    void cancel_after_drawing_changes_nothing()
    {
        const QByteArray old_note = note_of(Qt::red);
        sign_pad pad(old_note);
        pad.show();
        stroke(pad.canvas(), QPoint(50, 50), QPoint(150, 60));
        click(&pad, "Command2");
        QVERIFY(!pad.saved());
        // Compares bytes, not pixels: after a cancel the pad must hand back exactly what it was
        // given, despite the stroke on its canvas.
        QCOMPARE(pad.note(), old_note);
    }

    void strokes_pens_eraser_and_clear()
    {
        sign_pad pad(note_of(Qt::blue));
        pad.show();
        note_canvas* canvas = pad.canvas();

        QTest::mouseMove(canvas, QPoint(300, 30));   // no button held: no mark
        QTest::mouseMove(canvas, QPoint(350, 40));
        // The midpoint of the two moves, where a line would pass if moving alone drew one.
        QCOMPARE(canvas->image().pixelColor(325, 35), QColor(Qt::white));

        click(&pad, "SSCommand1");   // red
        click(&pad, "SSCommand4");   // width 6
        stroke(canvas, QPoint(100, 150), QPoint(200, 150));
        // Two pixels below the stroke's centre line at y 150, so a one-pixel pen would miss it and
        // only a wide one reaches it.
        QCOMPARE(canvas->image().pixelColor(150, 152), QColor(255, 0, 0));

        click(&pad, "SSCommand3");   // eraser over the loaded note
        stroke(canvas, QPoint(0, 20), QPoint(39, 20));
        QCOMPARE(canvas->image().pixelColor(20, 20), QColor(Qt::white));
        // Fifteen pixels above the eraser's path, still blue: the eraser takes a band, not the
        // whole loaded note.
        QCOMPARE(canvas->image().pixelColor(20, 5), QColor(Qt::blue));

        click(&pad, "SSCommand7");   // clear, then save: a blank bitmap
        QTest::mouseMove(canvas, QPoint(60, 60));
        click(&pad, "Command1");
        const QImage saved = QImage::fromData(pad.note());
        QCOMPARE(saved.size(), QSize(480, 240));
        QCOMPARE(saved.pixelColor(5, 5), QColor(Qt::white));
        // This point lay on the red stroke and (5, 5) in the blue square, so clearing must remove
        // both strokes and the loaded note.
        QCOMPARE(saved.pixelColor(150, 150), QColor(Qt::white));
    }

    // A saved drawing given to the pad again comes back under the next one.
    void a_pending_note_is_drawn_over()
    {
        sign_pad first;
        first.show();
        stroke(first.canvas(), QPoint(10, 100), QPoint(60, 100));
        click(&first, "Command1");
        sign_pad second(first.note());
        second.show();
        stroke(second.canvas(), QPoint(300, 100), QPoint(350, 100));
        click(&second, "Command1");
        const QImage both = QImage::fromData(second.note());
        QCOMPARE(both.pixelColor(30, 100), QColor(Qt::black));
        QCOMPARE(both.pixelColor(320, 100), QColor(Qt::black));
    }

    // QDialog by default rejects and hides on Escape, so staying visible is what shows the key was
    // ignored; Rejected is also the result a dialogue starts with.
    void escape_does_not_close_the_pad()
    {
        sign_pad pad;
        pad.show();
        QTest::keyClick(&pad, Qt::Key_Escape);
        QVERIFY(pad.isVisible());
        QCOMPARE(pad.result(), int(QDialog::Rejected));
    }

    void viewer_shows_the_note()
    {
        sign_view view(note_of(Qt::green));
        view.show();
        QCOMPARE(view.canvas()->image().pixelColor(5, 5), QColor(Qt::green));
        // Braces are needed here: with round brackets the line would declare a function instead of
        // a viewer.
        sign_view empty{QByteArray()};
        QCOMPARE(empty.canvas()->image().pixelColor(5, 5), QColor(Qt::white));
        stroke(view.canvas(), QPoint(100, 100), QPoint(200, 100));   // read only
        QCOMPARE(view.canvas()->image().pixelColor(150, 100), QColor(Qt::white));
    }
};

KAVON_TEST_MAIN(tst_sign_pad)
#include "tst_sign_pad.moc"
