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
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::kit;

class tst_field_layout : public QObject {
    Q_OBJECT

    static QRect on_page(QWidget* w, QWidget* page) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); }

private slots:
    // A padded code box takes digits up to its width only and fills zeros
    // on the left when it is left; a box with a button beside it runs the
    // button's action, the button standing in the box's row.
    void padded_code_and_side_button()
    {
        QWidget page;
        int opened = 0;
        declared_fields fields({
            field(QStringLiteral("mcode"), QStringLiteral("كد"), QStringLiteral("code"), 5).padded_to([] { return 4; }),
            field(QStringLiteral("mclass"), QStringLiteral("طبقه"), QStringLiteral("class"), 20)
                .with_button(QStringLiteral("SSCommand1"), [&opened] { ++opened; }),
        });
        fields.build(&page, 0);
        page.show();
        auto* code = qobject_cast<QLineEdit*>(fields.box(QStringLiteral("mcode")));
        QVERIFY(code);
        QCOMPARE(code->maxLength(), 4);
        QCOMPARE(code->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QTest::keyClicks(code, QStringLiteral("1x23456"));
        QCOMPARE(code->text(), QStringLiteral("1234"));
        code->setText(QStringLiteral(" 7"));
        emit code->editingFinished();
        QCOMPARE(code->text(), QStringLiteral("0007"));

        auto* open = page.findChild<QPushButton*>(QStringLiteral("SSCommand1"));
        QVERIFY(open);
        QCOMPARE(open->toolTip(), QStringLiteral("طبقه"));
        QCOMPARE(open->parentWidget(), fields.holder(QStringLiteral("mclass")));
        open->click();
        QCOMPARE(opened, 1);
    }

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

KAVON_TEST_MAIN(tst_field_layout)
#include "tst_field_layout.moc"
