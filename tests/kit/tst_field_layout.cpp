// A page laid out from a nested description: declared boxes with their
// captions, the screen's own widgets, rows right to left, titled groups.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "kit/fields/declared_fields.h"
#include "kit/fields/field_layout.h"

using namespace kavon;
using namespace kavon::kit;

class tst_field_layout : public QObject {
    Q_OBJECT

    static QRect on_page(QWidget* w, QWidget* page) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); }

private slots:
    void places_boxes_as_described()
    {
        QWidget page;
        declared_fields fields({
            field(QStringLiteral("mname"), QStringLiteral("نام"), QStringLiteral("name"), 20),
            field(QStringLiteral("mfamily"), QStringLiteral("نام خانوادگي"), QStringLiteral("family"), 30),
            field(QStringLiteral("maddress"), QStringLiteral("نشاني"), QStringLiteral("address"), 100),
            field(QStringLiteral("mtel"), QStringLiteral("تلفن"), QStringLiteral("tel"), 20),
            field(QStringLiteral("mnote"), QStringLiteral("يادداشت"), QStringLiteral("note"), 50).on_tab(1),
        });
        fields.build(&page, 0);
        auto* map = new QPushButton(QStringLiteral("نقشه"));
        lay_out(fields, 0,
                column({row({box(QStringLiteral("mname")), box(QStringLiteral("mfamily"))}),
                        group(QStringLiteral("محل"), {box(QStringLiteral("maddress")), own(map)}), stretch()}));
        page.resize(700, 400);
        page.show();
        QApplication::processEvents();

        QWidget* name = fields.box(QStringLiteral("mname"));
        QWidget* family = fields.box(QStringLiteral("mfamily"));
        QWidget* address = fields.box(QStringLiteral("maddress"));
        QWidget* tel = fields.box(QStringLiteral("mtel"));
        // A row: side by side, the first on the right, each caption on its
        // box's right.
        QCOMPARE(on_page(name, &page).center().y(), on_page(family, &page).center().y());
        QVERIFY(on_page(name, &page).left() > on_page(family, &page).right());
        QVERIFY(on_page(fields.caption(QStringLiteral("mname")), &page).left() >= on_page(name, &page).right());
        QVERIFY(on_page(fields.caption(QStringLiteral("mfamily")), &page).left() >= on_page(family, &page).right());
        // A group: a titled frame holding its box and the own widget, below.
        auto* frame = qobject_cast<QGroupBox*>(address->parentWidget());
        QVERIFY(frame);
        QCOMPARE(frame->title(), QStringLiteral("محل"));
        QCOMPARE(map->parentWidget(), frame);
        QVERIFY(map->isVisible());
        QVERIFY(on_page(address, &page).top() > on_page(name, &page).bottom());
        QVERIFY(on_page(map, &page).top() > on_page(address, &page).bottom());
        // A box the description leaves out still stands on the page, below.
        QVERIFY(tel->isVisible());
        QCOMPARE(tel->window(), &page);
        QVERIFY(on_page(tel, &page).top() > on_page(map, &page).bottom());
        // The other tab's box is not placed here.
        QVERIFY(!fields.box(QStringLiteral("mnote")));
    }
};

QTEST_MAIN(tst_field_layout)
#include "tst_field_layout.moc"
