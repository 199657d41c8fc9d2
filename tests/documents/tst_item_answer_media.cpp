// The voice and the note an answer carries while its view is open: what the
// recorder and the note pad hand back, held as bytes, and dropped on close.
#include <QApplication>
#include <QImage>
#include <QtTest>

#include "kit/widgets/sign_pad.h"
#include "documents/item_views/answer_media.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::documents;

class tst_item_answer_media : public QObject {
    Q_OBJECT

    // What the stand-in recorder does next, and the pending recordings it
    // was opened on.
    QList<recording> next_;
    QList<QByteArray> opened_on_;

private slots:
    void init()
    {
        next_.clear();
        opened_on_.clear();
        set_voice_recorder([this](const QByteArray& pending, QWidget*) {
            opened_on_ << pending;
            return next_.takeFirst();
        });
    }
    void cleanupTestCase() { set_voice_recorder({}); }

    // Each step: 's<bytes>' saved, 'c' cancelled, 'x' closed otherwise.
    void recordings_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QByteArray>("pending");
        QTest::newRow("record twice") << QStringList{"sA", "sB"} << QByteArray("B");
        QTest::newRow("record, then cancel") << QStringList{"sA", "c"} << QByteArray();
        QTest::newRow("record, then close") << QStringList{"sA", "x"} << QByteArray("A");
        QTest::newRow("cancel with nothing") << QStringList{"c"} << QByteArray();
        QTest::newRow("cancel, record again") << QStringList{"sA", "c", "sC"} << QByteArray("C");
    }
    void recordings()
    {
        QFETCH(QStringList, steps);
        QFETCH(QByteArray, pending);
        answer_media media;
        QList<QByteArray> before;
        for (const QString& step : steps) {
            before << media.voice();
            const QChar how = step.at(0);
            next_ << recording{how == QLatin1Char('s')   ? recording::end::saved
                               : how == QLatin1Char('c') ? recording::end::cancelled
                                                         : recording::end::closed,
                               step.mid(1).toLatin1()};
            QVERIFY(media.record());
        }
        QCOMPARE(media.voice(), pending);
        QCOMPARE(opened_on_, before);   // the recorder always sees the pending one
        media.discard();
        QVERIFY(media.voice().isEmpty());
    }

    void without_a_recorder_nothing_changes()
    {
        answer_media media;
        media.take(recording{recording::end::saved, "A"});
        set_voice_recorder({});
        QVERIFY(!has_voice_recorder());
        QVERIFY(!media.record());
        QCOMPARE(media.voice(), QByteArray("A"));
    }

    // The pad opens on the pending note: a cancel keeps it, a save replaces
    // it; closing the view drops it.
    void notes()
    {
        answer_media media;
        test::when_modal([](QWidget* modal) {
            auto* pad = qobject_cast<kit::sign_pad*>(modal);
            QTest::mousePress(pad->canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
            QTest::mouseMove(pad->canvas(), QPoint(80, 20));
            QTest::mouseRelease(pad->canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(80, 20));
            test::click(pad, "Command1");
        });
        media.draw_note();
        const QByteArray first = media.note();
        QCOMPARE(QImage::fromData(first).pixelColor(50, 20), QColor(Qt::black));

        QColor shown;
        test::when_modal([&shown](QWidget* modal) {
            auto* pad = qobject_cast<kit::sign_pad*>(modal);
            shown = pad->canvas()->image().pixelColor(50, 20);
            test::click(pad, "SSCommand7");   // cleared, then cancelled
            test::click(pad, "Command2");
        });
        media.draw_note();
        QCOMPARE(shown, QColor(Qt::black));
        QCOMPARE(media.note(), first);

        test::when_modal([](QWidget* modal) {
            auto* pad = qobject_cast<kit::sign_pad*>(modal);
            test::click(pad, "SSCommand7");
            test::click(pad, "Command1");
        });
        media.draw_note();
        QVERIFY(media.note() != first);
        QCOMPARE(QImage::fromData(media.note()).pixelColor(50, 20), QColor(Qt::white));

        media.discard();
        QVERIFY(media.note().isEmpty());
    }
};

KAVON_TEST_MAIN(tst_item_answer_media)
#include "tst_item_answer_media.moc"
