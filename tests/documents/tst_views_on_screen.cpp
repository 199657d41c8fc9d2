// An item view opened larger than the screen, as the zoom enlarges it on a
// small laptop, or placed past the screen's edge, opens wholly inside the
// screen's available part with its window frame: the caption above and the
// buttons below stay on the screen. Fitted once more when the window is
// framed after it showed.
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "database/connection.h"
#include "documents/cartable/captured_item.h"
#include "documents/item_views/item_view.h"
#include "tests/support/screen_places.h"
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
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {QStringLiteral("hasab_sanad"), QStringLiteral("hasab_sanad_radif"),
                                 QStringLiteral("Kavon_inbox"), QStringLiteral("kavon_auto_arja"),
                                 QStringLiteral("kavon_carbar_control"), QStringLiteral("Kavon_adari")});
    }

    void view_inside_the_screen_data() { test::screen_place_rows(); }

    void view_inside_the_screen()
    {
        captured_item item;
        item.serial = 5;
        item.sanad = 12;
        item_view view(decl_, *conn_, actor(), item);
        bool fits = false;
        const QSize asked = test::show_at_row_place(view, &fits);
        const QString outside = test::frame_outside(view);
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        // A view that fits keeps its size; its answer button is on the screen.
        if (fits)
            QCOMPARE(view.size(), asked);
        QPushButton* update = view.update_button();
        QVERIFY(update);
        QVERIFY(test::screen_room().contains(QRect(update->mapToGlobal(QPoint(0, 0)), update->size())));
        view.close();
    }
};

KAVON_DB_TEST_MAIN(tst_views_on_screen)
#include "tst_views_on_screen.moc"
