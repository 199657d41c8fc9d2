// Places in a room cut into equal parts, counted from the right: each
// place of a cut touches the next one gap apart, the first starts at the
// room's right edge and the last ends at its left one, whatever rounding
// the widths need.
#include <QtTest>

#include "kit/widgets/room_parts.h"
#include "tests/support/test_main.h"

using namespace kavon;

Q_DECLARE_METATYPE(kavon::kit::room_part)

class tst_room_parts : public QObject {
    Q_OBJECT

private slots:
    void places_data()
    {
        QTest::addColumn<QRect>("room");
        QTest::addColumn<kit::room_part>("part");
        QTest::addColumn<QRect>("place");
        const QRect room(0, 100, 806, 406);   // 800 and 400 less a gap of 6
        QTest::newRow("whole room") << room << kit::room_part{} << room;
        QTest::newRow("right half, upper half") << room << kit::room_part{2, 0, 1, 2, 0, 1} << QRect(406, 100, 400, 200);
        QTest::newRow("left half, lower half") << room << kit::room_part{2, 1, 1, 2, 1, 1} << QRect(0, 306, 400, 200);
        QTest::newRow("upper half across") << room << kit::room_part{1, 0, 1, 2, 0, 1} << QRect(0, 100, 806, 200);
        QTest::newRow("right third") << room << kit::room_part{3, 0, 1} << QRect(540, 100, 266, 406);
        QTest::newRow("the rest beside it") << room << kit::room_part{3, 1, 2} << QRect(0, 100, 534, 406);
        QTest::newRow("middle third") << room << kit::room_part{3, 1, 1} << QRect(273, 100, 261, 406);
        // An odd room: the left half takes the pixel the cut leaves over.
        QTest::newRow("odd width, left half") << QRect(10, 0, 807, 10) << kit::room_part{2, 1, 1} << QRect(10, 0, 401, 10);
    }

    void places()
    {
        QFETCH(QRect, room);
        QFETCH(kit::room_part, part);
        QFETCH(QRect, place);
        QCOMPARE(kit::room_place(room, part, 6), place);
    }
};

KAVON_TEST_MAIN(tst_room_parts)
#include "tst_room_parts.moc"
