// An item view opened larger than the screen, as the zoom enlarges it on a
// small laptop, or placed past the screen's edge, opens wholly inside the
// screen's available part with its window frame: the caption above and the
// buttons below stay on the screen. Fitted once more when the window is
// framed after it showed.
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <memory>

#include "database/connection.h"
#include "documents/cartable/captured_item.h"
#include "documents/item_views/item_view.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::documents;

namespace {

item_view_decl plain_view()
{
    item_view_decl d;
    d.form = QStringLiteral("screen_test_view");
    d.caption = QStringLiteral("نامه وارده");
    d.kind = QStringLiteral("voucher");
    d.line_table = QStringLiteral("arja");
    d.pages = d.files = d.own_media = false;
    d.fields = {kit::shown_field(QStringLiteral("mserial"), QStringLiteral("شماره سند"), QStringLiteral("serial"))};
    return d;
}

} // namespace

class tst_views_on_screen : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;
    item_view_decl decl_ = plain_view();

    referral_actor actor() const { return {1, 5, QStringLiteral("مهدي"), QStringLiteral("1404/02/05")}; }

private slots:
    void initTestCase()
    {
        QVERIFY(QGuiApplication::primaryScreen());
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {QStringLiteral("hasab_sanad"), QStringLiteral("hasab_sanad_radif"),
                                 QStringLiteral("Kavon_inbox"), QStringLiteral("kavon_auto_arja"),
                                 QStringLiteral("kavon_carbar_control"), QStringLiteral("Kavon_adari")});
    }

    // Sizes and places as parts of the screen's available width and height.
    void view_inside_the_screen_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::newRow("as tall as the screen") << 0.82 << 1.0 << 0.1 << 0.0;
        QTest::newRow("taller and wider than the screen") << 1.2 << 1.3 << 0.0 << 0.0;
        QTest::newRow("past the bottom right corner") << 0.6 << 0.7 << 0.7 << 0.6;
        QTest::newRow("above the screen's top") << 0.6 << 0.5 << 0.2 << -0.3;
        QTest::newRow("small, in the middle") << 0.5 << 0.5 << 0.25 << 0.25;
    }

    void view_inside_the_screen()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, left);
        QFETCH(double, top);
        captured_item item;
        item.serial = 5;
        item.sanad = 12;
        item_view view(decl_, *conn_, actor(), item);
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        view.resize(int(room.width() * width), int(room.height() * height));
        view.move(room.left() + int(room.width() * left), room.top() + int(room.height() * top));
        const QSize asked = view.size();
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCoreApplication::processEvents();
        const QRect frame = view.frameGeometry();
        QVERIFY2(room.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 outside %5x%6")
                                                      .arg(frame.x())
                                                      .arg(frame.y())
                                                      .arg(frame.width())
                                                      .arg(frame.height())
                                                      .arg(room.width())
                                                      .arg(room.height())));
        // A view that fits keeps its size; its answer button is on the screen.
        if (width < 1 && height < 1)
            QCOMPARE(view.size(), asked);
        QPushButton* update = view.update_button();
        QVERIFY(update);
        QVERIFY(room.contains(QRect(update->mapToGlobal(QPoint(0, 0)), update->size())));
        view.close();
    }
};

KAVON_DB_TEST_MAIN(tst_views_on_screen)
#include "tst_views_on_screen.moc"
