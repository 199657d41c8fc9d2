#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "app/dialogs/note_store.h"
#include "app/dialogs/sign_pad.h"
#include "services/data_root.h"
#include "services/ui/messages.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"

using namespace kavon;

namespace {

using test::click;

QString write_note(const QString& path, const QColor& colour)
{
    QImage image(480, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y)
            image.setPixelColor(x, y, colour);
    image.save(path, "BMP");
    return path;
}

void stroke(QWidget* canvas, const QPoint& from, const QPoint& to)
{
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(canvas, (from + to) / 2);
    QTest::mouseMove(canvas, to);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
}

} // namespace

class tst_dialogs_sign_pad : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    test::dialogue_recorder dialogues_;
    QStringList& messages_ = dialogues_.shown;

private slots:
    void initTestCase()
    {
        dialogues_.start();
        dialogues_.answer = 0;
    }
    void init()
    {
        messages_.clear();
        data_root::set(root_.path());
        QDir(note_folder()).removeRecursively();
    }

    // The new note is written before the old one is removed: when the write
    // fails the old note survives and the pad keeps pointing at it.
    void failed_save_keeps_the_old_note()
    {
        const QString old_note = write_note(root_.filePath(QStringLiteral("old.bmp")), Qt::red);
        QFile blocker(note_folder());   // "automation" taken by a plain file: nothing can be written there
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        sign_pad pad(old_note);
        pad.show();
        stroke(pad.canvas(), QPoint(100, 100), QPoint(200, 120));
        click(&pad, "Command1");
        QVERIFY(QFile::exists(old_note));
        QCOMPARE(QImage(old_note).pixelColor(5, 5), QColor(Qt::red));
        QVERIFY(!pad.saved());
        QCOMPARE(pad.note_file_path(), old_note);
        QCOMPARE(messages_.size(), 1);
        QVERIFY(pad.isVisible());   // the drawing is still there to save again
        QFile::remove(note_folder());
    }

    void save_data()
    {
        QTest::addColumn<QString>("start");   // what the caller hands over
        QTest::addColumn<bool>("old_removed");
        QTest::addColumn<bool>("red_corner");
        QTest::newRow("existing note") << "note" << true << true;
        QTest::newRow("no note") << "" << false << false;
        QTest::newRow("a folder path") << "folder/" << false << false;
        QTest::newRow("missing file") << "missing.bmp" << false << false;
        QTest::newRow("not a picture") << "junk.bmp" << true << false;
    }
    void save()
    {
        QFETCH(QString, start);
        QFETCH(bool, old_removed);
        QFETCH(bool, red_corner);
        QString given;
        if (start == QLatin1String("note")) {
            given = write_note(root_.filePath(QStringLiteral("note.bmp")), Qt::red);
        } else if (start == QLatin1String("junk.bmp")) {
            given = root_.filePath(start);
            QFile junk(given);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write("not a bitmap");
        } else if (!start.isEmpty()) {
            given = root_.filePath(start);
        }

        sign_pad pad(given);
        click(&pad, "Command1");   // saved without a stroke
        QVERIFY(pad.saved());
        const QString saved = pad.note_file_path();
        QCOMPARE(QFileInfo(saved).absolutePath(), QFileInfo(note_folder()).absoluteFilePath());
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9]{1,3}\\.bmp$")).match(QFileInfo(saved).fileName()).hasMatch());
        const QImage image(saved);
        QCOMPARE(image.size(), QSize(480, 240));
        QCOMPARE(image.pixelColor(5, 5), red_corner ? QColor(Qt::red) : QColor(Qt::white));
        QCOMPARE(image.pixelColor(300, 200), QColor(Qt::white));
        if (old_removed)
            QVERIFY(!QFile::exists(given));
    }

    void cancel_after_drawing_changes_nothing()
    {
        const QString old_note = write_note(root_.filePath(QStringLiteral("keep.bmp")), Qt::red);
        sign_pad pad(old_note);
        pad.show();
        stroke(pad.canvas(), QPoint(50, 50), QPoint(150, 60));
        click(&pad, "Command2");
        QVERIFY(!pad.saved());
        QCOMPARE(pad.note_file_path(), old_note);
        QVERIFY(QFile::exists(old_note));
        QVERIFY(!QDir(note_folder()).exists() || QDir(note_folder()).entryList(QDir::Files).isEmpty());
    }

    void strokes_pens_eraser_and_clear()
    {
        const QString old_note = write_note(root_.filePath(QStringLiteral("pens.bmp")), Qt::blue);
        sign_pad pad(old_note);
        pad.show();
        note_canvas* canvas = pad.canvas();

        QTest::mouseMove(canvas, QPoint(300, 30));   // no button held: no mark
        QTest::mouseMove(canvas, QPoint(350, 40));
        QCOMPARE(canvas->image().pixelColor(325, 35), QColor(Qt::white));

        click(&pad, "SSCommand1");   // red
        click(&pad, "SSCommand4");   // width 6
        stroke(canvas, QPoint(100, 150), QPoint(200, 150));
        QCOMPARE(canvas->image().pixelColor(150, 152), QColor(255, 0, 0));

        click(&pad, "SSCommand3");   // eraser over the loaded note
        stroke(canvas, QPoint(0, 20), QPoint(39, 20));
        QCOMPARE(canvas->image().pixelColor(20, 20), QColor(Qt::white));
        QCOMPARE(canvas->image().pixelColor(20, 5), QColor(Qt::blue));

        click(&pad, "SSCommand7");   // clear, then save: a blank bitmap
        QTest::mouseMove(canvas, QPoint(60, 60));
        click(&pad, "Command1");
        const QImage saved(pad.note_file_path());
        QCOMPARE(saved.size(), QSize(480, 240));
        QCOMPARE(saved.pixelColor(5, 5), QColor(Qt::white));
        QCOMPARE(saved.pixelColor(150, 150), QColor(Qt::white));
        QVERIFY(!QFile::exists(old_note));
    }

    void escape_does_not_close_the_pad()
    {
        sign_pad pad{QString()};
        pad.show();
        QTest::keyClick(&pad, Qt::Key_Escape);
        QVERIFY(pad.isVisible());
        QCOMPARE(pad.result(), int(QDialog::Rejected));
    }

    void note_names_avoid_files_in_use()
    {
        QVERIFY(QDir().mkpath(note_folder()));
        for (int n = 0; n < 1000; ++n)
            if (n != 417)
                QFile(QDir(note_folder()).filePath(QString::number(n) + QStringLiteral(".bmp"))).open(QIODevice::WriteOnly);
        QCOMPARE(QFileInfo(free_note_file(note_folder())).fileName(), QStringLiteral("417.bmp"));
        QFile(QDir(note_folder()).filePath(QStringLiteral("417.bmp"))).open(QIODevice::WriteOnly);
        QCOMPARE(QFileInfo(free_note_file(note_folder())).fileName(), QStringLiteral("1000.bmp"));
    }

    void viewer_shows_the_note()
    {
        const QString note = write_note(root_.filePath(QStringLiteral("view.bmp")), Qt::green);
        sign_view view(note);
        QCOMPARE(view.canvas()->image().pixelColor(5, 5), QColor(Qt::green));
        sign_view empty(root_.path() + QLatin1Char('/'));
        QCOMPARE(empty.canvas()->image().pixelColor(5, 5), QColor(Qt::white));
    }
};

QTEST_MAIN(tst_dialogs_sign_pad)
#include "tst_dialogs_sign_pad.moc"
