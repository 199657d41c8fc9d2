/*
 * Checks how forms are placed, enlarged, framed and closed, first through the pure calculations in
 * the zoom namespace and then on real widgets shown with show_form(). The two kinds of form take
 * different paths: a QDialog is shown modally and must be dismissed from a when_modal() callback
 * set up beforehand, while a widget marked with set_child_form() becomes a sub-window of the area
 * that test::make_form_host() registers. The login state and the form host are shared by the whole
 * program, so init() puts them back before each test. Sizes in twips are compared as pixels at 15
 * twips to the pixel.
 */
#include <QCloseEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "services/login_state.h"
#include "services/ui/escape.h"
#include "services/ui/form_host.h"
#include "services/ui/grid_layout.h"
#include "services/ui/show_form.h"
#include "services/ui/zoom_rules.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

using test::when_modal;

QTableView* make_grid(QWidget* parent, const QString& name, int columns, const QRect& geometry)
{
    // The grid belongs to `parent`, and the model made below belongs to the grid. setModel() takes
    // no ownership, so the model's parent is what frees it.
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    auto* model = new QStandardItemModel(2, columns, grid);
    grid->setModel(model);
    // A known 40 pixels per column gives the zoom tests a round figure to work from: 50 at zoom
    // 25, still 40 where a grid must be left alone.
    for (int c = 0; c < columns; ++c)
        grid->setColumnWidth(c, 40);
    grid->setGeometry(geometry);
    return grid;
}

// A child form of `main`, made its form host, with Esc routed to the
// forms; the form is deleted when it closes.
QPointer<QWidget> escape_child_form(QMainWindow& main)
{
    // The order matters: the area has to be the form host before a caller passes the form to
    // show_form(). The caller still adds the contents and shows the form, and `main` must outlive
    // it.
    install_escape_closer();
    test::make_form_host(main, QSize(800, 600));
    QApplication::setActiveWindow(&main);
    QPointer<QWidget> form = new QWidget;
    set_child_form(form);
    // With this attribute a successful close deletes the form and the returned QPointer turns
    // null, so a test can tell a closed form from one that is merely hidden.
    form->setAttribute(Qt::WA_DeleteOnClose);
    return form;
}

} // namespace

class tst_ui_show_form : public QObject {
    Q_OBJECT

    // `count` small child windows opened before the one a test watches.
    static void open_small_children(int count)
    {
        // Call this after make_form_host(), since the children need an area to open in. They are
        // left open on purpose: the area moves its starting spot along with each one, so the
        // window under test begins somewhere other than the top corner.
        for (int i = 0; i < count; ++i) {
            auto* other = new QWidget;
            set_child_form(other);
            other->resize(200, 150);
            show_form(other);
        }
    }

private slots:
    // Qt Test calls this before each test function and again before each data row. A test that
    // returns early, at a failed check or in a branch of its own, leaves its zoom and form host
    // set; the reset here keeps them from reaching the next row, where the old area no longer
    // exists.
    void init()
    {
        current_login().zoom_percent = 0;
        current_login().grid_layout_folder.clear();
        set_form_host(nullptr);
    }

    // The three factors are separate on purpose. At 12 a form grows 1.12 wide but 1.11 high, with
    // buttons at 1.12; from 25 on both heights stay 0.02 behind the width. A percentage outside
    // the known settings, such as 30, counts as no zoom instead of being interpolated.
    void factors_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("form_height");
        QTest::addColumn<double>("button_height");
        QTest::newRow("0") << 0 << 1.0 << 1.0 << 1.0;
        QTest::newRow("12") << 12 << 1.12 << 1.11 << 1.12;
        QTest::newRow("25") << 25 << 1.25 << 1.23 << 1.23;
        QTest::newRow("50") << 50 << 1.5 << 1.48 << 1.48;
        QTest::newRow("75") << 75 << 1.75 << 1.73 << 1.73;
        QTest::newRow("not a setting") << 30 << 1.0 << 1.0 << 1.0;
    }
    void factors()
    {
        QFETCH(int, zoom);
        QFETCH(double, factor);
        QFETCH(double, form_height);
        QFETCH(double, button_height);
        // The local int called zoom does not hide the namespace here, because a name before :: is
        // looked up among namespaces and types only. The doubles are compared with Qt's fuzzy
        // comparison, so rounding in the last digits does not matter.
        QCOMPARE(zoom::factor(zoom), factor);
        QCOMPARE(zoom::form_height_factor(zoom), form_height);
        QCOMPARE(zoom::button_height_factor(zoom), button_height);
    }

    void dialog_stays_centred_after_enlargement()
    {
        const QRect screen(0, 0, 1000, 800);
        // Across: (1000 - 400) / 2 = 300, less half the coming growth, 400 × 25 / 200 = 50, gives
        // 250. Down: a quarter of the height left free by the designed size, (800 - 200) × 0.25 =
        // 150; the enlarged height plays no part.
        const QPoint at = zoom::dialog_position(screen, QSize(400, 200), 25, 0.25);
        QCOMPARE(at, QPoint(250, 150));
        // Enlarged to 500 wide, the form's centre is the screen's centre.
        QCOMPARE(at.x() + 500 / 2, 500);
        // Without zoom nothing is taken off for growth: (1000 - 400) / 2 = 300 across and (800 -
        // 200) × 0.5 = 300 down.
        QCOMPARE(zoom::dialog_position(screen, QSize(400, 200), 0, 0.5), QPoint(300, 300));
    }

    // A dialog is placed by the size it opens at: a designed size its
    // contents outgrow (a column of options wider and taller than the
    // size set) opens centred across the screen and at its share of the
    // height left free, as a dialog whose contents fit it does.
    void dialog_placed_by_the_size_it_opens_at_data()
    {
        // The rows differ in which side of the designed size is too small for the contents:
        // neither, the width, the height, or both. The last one also uses a share of 0.5, so the
        // share is seen to be applied and not fixed at a quarter.
        QTest::addColumn<QSize>("designed");
        QTest::addColumn<double>("share");
        QTest::newRow("contents fit") << QSize(600, 400) << 0.25;
        QTest::newRow("contents wider") << QSize(80, 400) << 0.25;
        QTest::newRow("contents taller") << QSize(600, 20) << 0.25;
        QTest::newRow("both, mid height") << QSize(60, 20) << 0.5;
    }
    void dialog_placed_by_the_size_it_opens_at()
    {
        QFETCH(QSize, designed);
        QFETCH(double, share);
        QDialog dialog;
        dialog.setLayoutDirection(Qt::RightToLeft);
        auto* layout = new QVBoxLayout(&dialog);
        // Each caption is doubled so that the options are sure to need more than the 60 or 80
        // pixels of the narrow rows. Four of them and a button likewise outgrow a height of 20.
        for (const char* text : {"ليبل اموال", "ليبل اموال با بارکد", "ليبل اموال با نام", "ليبل اموال با نام و بارکد"})
            layout->addWidget(new QRadioButton(QString::fromUtf8(text).repeated(2), &dialog));
        layout->addWidget(new QPushButton(QStringLiteral("تاييد"), &dialog));
        dialog.resize(designed);
        // The placing comes before show(), when the dialog still has its designed size. It must
        // therefore work out the size the layout will force, or the narrow rows would open off
        // centre.
        place_dialog(&dialog, share);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QRect screen = dialog.screen()->geometry();
        const QSize opened = dialog.size();
        QVERIFY(opened.width() >= designed.width() && opened.height() >= designed.height());
        // One pixel of slack is needed because QRect::center() rounds down, 499 for a screen 1000
        // wide, and an odd dialog width has its middle on a half pixel.
        QVERIFY2(qAbs(dialog.x() + opened.width() / 2.0 - screen.center().x()) <= 1,
                 qPrintable(QStringLiteral("%1 wide at %2").arg(opened.width()).arg(dialog.x())));
        // The free height is measured from the size actually opened. On a screen 800 high, a
        // dialog that opens 400 high at a share of 0.25 has its top at 100.
        const double top = (screen.height() - opened.height()) * share;
        QVERIFY2(qAbs(dialog.y() - top) <= 1, qPrintable(QStringLiteral("%1 high at %2").arg(opened.height()).arg(dialog.y())));
    }

    // The number in the file name is the grid's number less one, and a result of zero is left out:
    // SSDBGrid1 gives no number, SSDBGrid2 gives 1. The digits at the end are read as one number,
    // so SSDBGrid10 gives 9 and not a value taken from its last digit. A name without digits
    // counts as 0 and gives -1.
    void grid_layout_names_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("file");
        QTest::newRow("first grid, no number") << "SSDBGrid1" << "kavon_x.grd";
        QTest::newRow("second grid") << "SSDBGrid2" << "kavon_x1.grd";
        QTest::newRow("ninth") << "SSDBGrid9" << "kavon_x8.grd";
        QTest::newRow("tenth, two digits") << "SSDBGrid10" << "kavon_x9.grd";
        QTest::newRow("fifteenth") << "SSDBGrid15" << "kavon_x14.grd";
        QTest::newRow("no digit") << "grid" << "kavon_x-1.grd";
    }
    void grid_layout_names()
    {
        QFETCH(QString, grid);
        QFETCH(QString, file);
        QCOMPARE(grid_layout_file_name(QStringLiteral("kavon_x"), grid), file);
    }

    void grid_layout_file_name_is_one_safe_component()
    {
        // The form name becomes part of a path, so it must not lead out of the folder. In "../x"
        // the leading dot and the slash each turn into an underscore while the second dot stays,
        // giving "_._x"; the 1 after it comes from SSDBGrid2.
        QCOMPARE(grid_layout_file(QStringLiteral("/g"), QStringLiteral("../x"), QStringLiteral("SSDBGrid2")),
                 QStringLiteral("/g/_._x1.grd"));
    }

    // The enlargement is taken from the designed geometry every time: a
    // modal form shown twice is as large the second time as the first.
    void modal_form_shown_twice_keeps_its_size()
    {
        current_login().zoom_percent = 25;
        QDialog form;
        form.setObjectName(QStringLiteral("twice"));
        form.resize(400, 200);
        auto* button = new QPushButton(QStringLiteral("x"), &form);
        button->setGeometry(100, 50, 80, 30);
        auto* label = new QLabel(QStringLiteral("y"), &form);
        label->setGeometry(10, 10, 100, 20);

        QList<QSize> sizes;
        QList<QRect> buttons;
        QList<QRect> labels;
        for (int round = 0; round < 2; ++round) {
            // The callback is set up before show_form(), which does not return until the dialog is
            // dismissed. It reads the geometry while the form is up and then rejects it to let the
            // loop go on.
            when_modal([&](QWidget* modal) {
                sizes << modal->size();
                buttons << button->geometry();
                labels << label->geometry();
                static_cast<QDialog*>(modal)->reject();
            });
            show_form(&form);
        }
        // Checked first because at() on a missing entry would abort the whole run instead of
        // failing this test.
        QCOMPARE(sizes.size(), 2);
        // 400 × 1.25 = 500 wide and 200 × 1.23 = 246 high. Had the second showing started from the
        // enlarged size, it would be 625 wide.
        QCOMPARE(sizes.at(0), QSize(500, 246));
        QCOMPARE(sizes.at(1), sizes.at(0));
        QCOMPARE(buttons.at(0), QRect(125, 63, 100, 37));   // buttons: height × 1.23
        QCOMPARE(buttons.at(1), buttons.at(0));
        // A label takes the full factor in height too, 20 × 1.25 = 25, unlike the button above.
        // Its position of 12.5 is rounded up to 13.
        QCOMPARE(labels.at(0), QRect(13, 13, 125, 25));
        QCOMPARE(labels.at(1), labels.at(0));
    }

    void child_form_is_enlarged_once_and_then_only_raised()
    {
        current_login().zoom_percent = 25;
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1000, 800));

        auto* form = new QWidget;
        form->setObjectName(QStringLiteral("child"));
        set_child_form(form);
        form->resize(300, 200);
        auto* other = new QWidget;
        set_child_form(other);
        other->resize(100, 100);

        show_form(form);
        // 300 × 1.25 = 375 wide and 200 × 1.23 = 246 high.
        QCOMPARE(form->size(), QSize(375, 246));
        show_form(other);
        QCOMPARE(area->activeSubWindow()->widget(), other);
        // Showing a form that is already open must reuse its sub-window. The unchanged size shows
        // that it was not enlarged again, and the count of two below shows that it was not wrapped
        // a second time.
        show_form(form);
        QCOMPARE(form->size(), QSize(375, 246));
        QCOMPARE(area->activeSubWindow()->widget(), form);
        QCOMPARE(area->subWindowList().size(), 2);
        set_form_host(nullptr);
    }

    // A child form that closes itself takes its sub-window along, whether
    // it is deleted on close or only hidden; a refused close keeps both.
    void child_form_closing_itself_closes_its_frame_data()
    {
        QTest::addColumn<bool>("delete_on_close");
        QTest::addColumn<bool>("refuse");
        QTest::newRow("hidden") << false << false;
        QTest::newRow("deleted") << true << false;
        QTest::newRow("close refused") << false << true;
    }

    void child_form_closing_itself_closes_its_frame()
    {
        QFETCH(bool, delete_on_close);
        QFETCH(bool, refuse);
        current_login().zoom_percent = 0;
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(800, 600));
        // Ignoring the close event makes QWidget::close() fail and leaves the form visible. A
        // local class cannot carry Q_OBJECT, and this one needs none, as it adds no signals or
        // slots.
        struct refusing : QWidget {
            bool refuse = false;
            void closeEvent(QCloseEvent* e) override { refuse ? e->ignore() : e->accept(); }
        };
        auto* form = new refusing;
        form->refuse = refuse;
        set_child_form(form);
        form->setAttribute(Qt::WA_DeleteOnClose, delete_on_close);
        auto* cancel = new QPushButton(QStringLiteral("انصراف"), form);
        connect(cancel, &QPushButton::clicked, form, &QWidget::close);
        show_form(form);
        // value(0) gives null for an empty list, so a form that got no sub-window fails the next
        // check instead of crashing.
        QPointer<QMdiSubWindow> frame = area->subWindowList().value(0);
        QVERIFY(frame && frame->isVisible());
        cancel->click();
        if (refuse) {
            // A frame could also be closed by a queued event. Running the queue first makes the
            // check below catch a frame that goes in spite of the refusal.
            QCoreApplication::processEvents();
            QVERIFY(frame && frame->isVisible() && form->isVisible());
        } else {
            // Either outcome counts, a deleted frame (null pointer) or a hidden one, and the check
            // keeps polling because the frame may go a little after the form.
            QTRY_VERIFY(!frame || !frame->isVisible());
        }
        set_form_host(nullptr);
    }

    // A child form marked centred opens across the middle of the area at
    // its top once grown by the zoom: (area - designed) / 2 - designed x
    // zoom / 200 from the left; even after other windows were cascaded.
    void centred_child_opens_mid_area_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("others");
        QTest::newRow("no zoom") << 0 << 0;
        QTest::newRow("zoom 25, after others") << 25 << 3;
    }

    void centred_child_opens_mid_area()
    {
        QFETCH(int, zoom);
        QFETCH(int, others);
        current_login().zoom_percent = short(zoom);
        QMainWindow main;
        main.setLayoutDirection(Qt::RightToLeft);
        QMdiArea* area = test::make_form_host(main, QSize(1200, 800));
        open_small_children(others);
        auto* form = new QWidget;
        set_child_form(form);
        form->resize(600, 400);
        // The mark has to be set before show_form(), which reads it when it picks the spot. The
        // row with three windows already open shows that it overrides the area's cascading.
        open_centred(form);
        QVERIFY(opens_centred(form));
        show_form(form);
        QApplication::processEvents();
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        QVERIFY(sub);
        // Sub-windows are children of the viewport, so their positions are measured in it and not
        // in the area's outer size.
        const int room = area->viewport()->width();
        // The form grew by the zoom; its window stands mid-area.
        QCOMPARE(form->width(), 600 + 600 * zoom / 100);
        // At zoom 25 in an area 1200 wide, leaving the window frame aside: (1200 - 600) / 2 - 600
        // × 25 / 200 = 225, the same as centring the grown form, (1200 - 750) / 2.
        QVERIFY2(std::abs(sub->x() - (room - sub->width()) / 2) <= 1,
                 qPrintable(QStringLiteral("%1 in %2 for %3").arg(sub->x()).arg(room).arg(sub->width())));
        QCOMPARE(sub->y(), 0);
        set_form_host(nullptr);
        current_login().zoom_percent = 0;
    }

    // A child window opens wholly inside the document area, whatever spot
    // the area first gave it before the form grew to its designed and
    // zoomed size, at a smaller zoom when the user's would push it out; one
    // larger than the area even so keeps its top and right side in view and
    // the area scrolls to the rest.
    void child_window_opens_inside_the_area_data()
    {
        QTest::addColumn<QSize>("designed");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("others");   // windows already open
        QTest::addColumn<bool>("fits");
        QTest::newRow("fits") << QSize(600, 400) << 0 << 0 << true;
        QTest::newRow("fits after others cascaded") << QSize(700, 500) << 0 << 6 << true;
        QTest::newRow("fits only by its zoom") << QSize(720, 560) << 12 << 3 << true;
        QTest::newRow("wider than the area") << QSize(1100, 400) << 0 << 2 << false;
        // At 25 the form would be 1000 × 787, too high for an area of 1024 × 768. At 12 it is 896
        // × 710 and fits, so it opens at that zoom although the user's setting is 25.
        QTest::newRow("larger by its zoom, fits at a smaller one") << QSize(800, 640) << 25 << 0 << true;
        // Even at 12 this form is 1120 × 799, larger than the area both ways, so the checks on its
        // edges and scroll bars apply.
        QTest::newRow("larger than the area at 12") << QSize(1000, 720) << 25 << 0 << false;
    }

    void child_window_opens_inside_the_area()
    {
        QFETCH(QSize, designed);
        QFETCH(int, zoom);
        QFETCH(int, others);
        QFETCH(bool, fits);
        current_login().zoom_percent = short(zoom);
        QMainWindow main;
        main.setLayoutDirection(Qt::RightToLeft);
        QMdiArea* area = test::make_form_host(main, QSize(1024, 768));
        open_small_children(others);

        auto* form = new QWidget;
        set_child_form(form);
        auto* caption = new QLabel(QStringLiteral("عنوان"), form);
        // The label stands for what a right-to-left form has at its right edge. It is how the test
        // sees that this side stays in view when the window is too large.
        caption->setGeometry(designed.width() - 80, 10, 70, 20);   // at the right edge
        form->resize(designed);
        show_form(form);
        QApplication::processEvents();

        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        QVERIFY(sub);
        // Both rectangles are in viewport coordinates, the room starting at 0,0, so they can be
        // compared directly. The sub-window's geometry includes its title bar and frame, which
        // must fit as well.
        const QRect room = area->viewport()->rect();
        const QRect frame = sub->geometry();
        if (fits) {
            QVERIFY2(room.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 outside %5x%6")
                                                          .arg(frame.x()).arg(frame.y()).arg(frame.width())
                                                          .arg(frame.height()).arg(room.width()).arg(room.height())));
            return;
        }
        // The top and the right side with its caption are in view.
        QCOMPARE(frame.top(), room.top());
        // A window wider than the room lines up with the right edge and runs out on the left. One
        // that is too high but not too wide must still lie within both sides.
        if (frame.width() > room.width())
            QCOMPARE(frame.right(), room.right());
        else
            QVERIFY(frame.left() >= room.left() && frame.right() <= room.right());
        QVERIFY(room.contains(QRect(caption->mapTo(area->viewport(), QPoint(0, 0)), caption->size())));
        // The area scrolls to the rest.
        QScrollBar* bar = frame.width() > room.width() ? area->horizontalScrollBar() : area->verticalScrollBar();
        // A range that is not empty means that the area can scroll to the hidden part. Sideways
        // overflow is checked first; otherwise the window can only be too high.
        QVERIFY(bar->maximum() > bar->minimum());
        set_form_host(nullptr);
    }

    void zoom_zero_shows_as_designed_and_writes_no_layout()
    {
        QTemporaryDir folder;
        // The folder is set although nothing may be written to it. Otherwise the empty listing at
        // the end could be explained by a missing folder instead of by the zoom of zero.
        current_login().grid_layout_folder = folder.path();
        QDialog form;
        form.setObjectName(QStringLiteral("plain"));
        form.resize(300, 150);
        QTableView* grid = make_grid(&form, QStringLiteral("SSDBGrid1"), 3, QRect(0, 0, 280, 100));
        when_modal([](QWidget* modal) {
            QCOMPARE(modal->size(), QSize(300, 150));
            static_cast<QDialog*>(modal)->reject();
        });
        show_form(&form);
        QCOMPARE(grid->columnWidth(1), 40);
        QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    }

    // First enlargement: columns widened, the grid marked and its layout
    // written under the form's name; later showings never widen it again.
    void grids_get_their_layout_files_once()
    {
        QTemporaryDir folder;
        current_login().grid_layout_folder = folder.path();
        current_login().zoom_percent = 25;
        QDialog form;
        form.setObjectName(QStringLiteral("kavon_test_form"));
        form.resize(600, 400);
        QTableView* first = make_grid(&form, QStringLiteral("SSDBGrid1"), 3, QRect(0, 0, 500, 150));
        first->verticalHeader()->hide();
        QTableView* second = make_grid(&form, QStringLiteral("SSDBGrid2"), 4, QRect(0, 200, 500, 150));
        QTableView* laid_out = make_grid(&form, QStringLiteral("SSDBGrid3"), 3, QRect(0, 360, 300, 30));
        // A grid marked as laid out keeps its widths: it must be neither widened nor saved. That
        // is why its column stays at 40 and no file numbered 2 appears below.
        set_grid_laid_out(laid_out);

        QList<int> widths;
        for (int round = 0; round < 2; ++round) {
            when_modal([&](QWidget* modal) {
                // Each round adds two widths, so entries 0 and 1 are from the first showing and
                // entries 2 and 3 from the second.
                widths << second->columnWidth(1) << second->columnWidth(3);
                static_cast<QDialog*>(modal)->reject();
            });
            show_form(&form);
        }
        QCOMPARE(widths.at(0), 50);        // 40 × 1.25
        // 100 twips are 6.67 pixels, rounded to 7, hence 50 + 7 = 57.
        QCOMPARE(widths.at(1), 57);        // 50 and the last column's extra 100 twips
        QCOMPARE(widths.at(2), widths.at(0));
        QCOMPARE(widths.at(3), widths.at(1));

        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("kavon_test_form.grd"))));
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("kavon_test_form1.grd"))));
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("kavon_test_form2.grd"))));
        QCOMPARE(laid_out->columnWidth(1), 40);
        QVERIFY(is_grid_laid_out(first));

        // Without record selectors column 0 takes up the room the columns leave.
        const int total = first->columnWidth(0) + first->columnWidth(1) + first->columnWidth(2);
        QCOMPARE(total, 625 - 20 + 1);   // grid 500 × 1.25 wide, less 300 twips, plus 10
    }

    // 3-D buttons by name and caption; the sizes are the enlarged ones in
    // pixels (m_update counts as large above 765 × 755 twips at 25).
    void button_looks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("designed_style");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("bevel");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        // A default QColor is invalid and stands for "no colour asked for", which is different
        // from asking for black.
        const QColor none;
        // The expected face colour is taken from the running palette, so the rows hold under
        // whatever widget style the tests run with.
        const QColor face = QApplication::palette().color(QPalette::Button);
        const QSize small(40, 20);
        QTest::newRow("plain") << "SSCommand3" << "ثبت" << 0 << 25 << small << 2 << 2 << none << none;
        QTest::newRow("style 2 at 25") << "SSCommand3" << "ثبت" << 2 << 25 << small << 2 << 3 << none << none;
        QTest::newRow("style 2 at 75") << "SSCommand3" << "ثبت" << 2 << 75 << small << 2 << 4 << none << none;
        // The 5 is the designed bevel that button_looks() passes in. At 12 it is left alone, while
        // 25 and 75 replace it with 3 and 4.
        QTest::newRow("style 2 at 12 keeps its bevel") << "x" << "" << 2 << 12 << small << 2 << 5 << none << none;
        QTest::newRow("picture name") << "image_nameh7" << "" << 0 << 50 << small << 4 << 1 << none << none;
        // The picture rule matches image_nameh with a single digit. With two digits the button
        // falls back to the look of a plain one, as do the unknown mfind suffixes.
        QTest::newRow("picture name, two digits") << "image_nameh10" << "" << 0 << 50 << small << 2 << 2 << none
                                                  << none;
        QTest::newRow("find button") << "mfind2" << "" << 0 << 25 << small << 2 << 0 << QColor(Qt::white) << none;
        QTest::newRow("find button, unknown suffix") << "mfind3" << "" << 0 << 25 << small << 2 << 2 << none << none;
        QTest::newRow("picture step") << "picture_next3" << "" << 0 << 25 << small << 2 << 0 << QColor(Qt::white)
                                      << none;
        QTest::newRow("help") << "help" << "?" << 0 << 12 << small << 2 << 2 << QColor(192, 192, 192) << none;
        QTest::newRow("range copy") << "scommand1" << "تا" << 0 << 25 << small << 2 << 2 << QColor(64, 64, 64)
                                    << QColor(Qt::white);
        QTest::newRow("record button") << "m_next1" << ">" << 0 << 25 << small << 2 << 0 << face << none;
        QTest::newRow("small save") << "m_update" << "ثبت" << 0 << 25 << small << 2 << 0 << face << none;
        // 52 × 51 pixels are 780 × 765 twips, just above the limit of 765 × 755, so the button
        // gets a bevel of 2. At 50 the same size is no longer large, as the next row shows, so the
        // limit depends on the zoom.
        QTest::newRow("large save") << "m_update" << "ثبت" << 0 << 25 << QSize(52, 51) << 2 << 2 << face << none;
        QTest::newRow("large at 50 only") << "m_update" << "ثبت" << 0 << 50 << QSize(52, 51) << 2 << 0 << face
                                          << none;
    }

    void button_looks()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, designed_style);
        QFETCH(int, zoom);
        QFETCH(QSize, size);
        const zoom::button_look look =
            zoom::button_look_for(name, caption, designed_style, 5, zoom, size.width(), size.height());
        // QTEST compares with the data column of the given name in the current row, so the four
        // expected values need no QFETCH.
        QTEST(look.style, "style");
        QTEST(look.bevel_width, "bevel");
        QTEST(look.background, "background");
        QTEST(look.text, "text");
        QCOMPARE(look.transparent, name == QLatin1String("help"));
        QCOMPARE(look.extra_height, name == QLatin1String("help") ? 2 : 0);
    }

    // What a combo's name asks of its columns: (column, centred, fill,
    // width in pixels, hint) per rule.
    void combo_rules_data()
    {
        // The expected rules are written as text, one entry per column: its number, then C for
        // centred, F for fill, a width in pixels and H for the filter hint, in that order. "0:C40
        // 1:F" means that column 0 is centred and 40 wide and column 1 fills the rest. Additions
        // are written as field@position.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QList<bool>>("hidden");
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("added");
        const QStringList three{"code", "name", "x"};
        const QList<bool> shown3{false, false, false};
        QTest::newRow("one column fills") << "any" << QStringList{"name"} << QList<bool>{false} << "0:F" << "";
        // With no rule for the name, a list showing a single column lets that column fill. The
        // hidden one is skipped but still counts in the numbering, hence column 1.
        QTest::newRow("shown one of two fills") << "any" << QStringList{"code", "name"} << QList<bool>{true, false}
                                                << "1:F" << "";
        QTest::newRow("both shown, nothing") << "any" << QStringList{"code", "name"} << QList<bool>{false, false}
                                             << "" << "";
        QTest::newRow("month list") << "mah1" << QStringList{"m", "n"} << QList<bool>{false, false} << "0:CF" << "";
        QTest::newRow("user list") << "list_carbar" << QStringList{"a", "b"} << QList<bool>{false, false} << "1:F"
                                   << "";
        QTest::newRow("mixture list") << "part_mix_list2" << QStringList{"a", "b"} << QList<bool>{false, false}
                                      << "0:C40 1:F" << "";
        QTest::newRow("bank list any case") << "bank_list1" << QStringList{"a", "b"} << QList<bool>{false, false}
                                            << "0:C 1:F" << "";
        QTest::newRow("centre list") << "Center_List2" << three << shown3 << "0:C 1:F" << "";
        QTest::newRow("persons") << "person_list2" << three << shown3 << "0:C 1:H 2:F" << "";
        // A no_person field in second place moves the filter hint on to column 2, which also
        // fills. Compare the row above, where column 1 has the hint.
        QTest::newRow("persons with their number") << "person_list" << QStringList{"code", "no_person", "name"}
                                                   << shown3 << "0:C 2:FH" << "";
        QTest::newRow("persons, unknown suffix") << "person_list4" << three << shown3 << "" << "";
        QTest::newRow("sales persons") << "person_sale_list31" << three << shown3 << "0:C 2:F" << "";
        QTest::newRow("ledger list") << "taf_list3" << three << shown3 << "0:C" << "";
        QTest::newRow("items") << "part_list1" << three << shown3 << "1:H" << "unit@2";
        QTest::newRow("contracts") << "gharar_list" << QStringList{"a", "b", "c", "d"}
                                   << QList<bool>{false, false, false, false} << "3:C" << "payman@0";
    }

    void combo_rules()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, fields);
        QFETCH(QList<bool>, hidden);
        QStringList captions(fields.size(), QStringLiteral("نام"));
        zoom::list_rules rules = zoom::combo_rules_for(name, fields, hidden, captions);
        // Sorting by column keeps the test from depending on the order in which the rules are
        // produced.
        std::sort(rules.columns.begin(), rules.columns.end(),
                  [](const auto& a, const auto& b) { return a.column < b.column; });
        QStringList got;
        for (const zoom::column_rule& r : rules.columns) {
            QString t = QString::number(r.column) + QLatin1Char(':');
            if (r.centred)
                t += QLatin1Char('C');
            if (r.fill)
                t += QLatin1Char('F');
            if (r.width > 0)
                t += QString::number(r.width);
            if (r.filter_hint)
                t += QLatin1Char('H');
            got << t;
        }
        QTEST(got.join(QLatin1Char(' ')), "rules");
        QStringList added;
        for (const zoom::added_column& a : rules.added)
            added << a.field + QLatin1Char('@') + QString::number(a.at);
        QTEST(added.join(QLatin1Char(' ')), "added");
        // The hint goes before a caption once.
        const QString hinted = zoom::with_filter_hint(QStringLiteral("نام"));
        // Adding the hint to a caption that already has it must change nothing, or a form whose
        // rules are applied again would collect prefixes.
        QCOMPARE(hinted, QStringLiteral(" ( f9 key for Filtering ) نام"));
        QCOMPARE(zoom::with_filter_hint(hinted), hinted);
    }

    // The rules applied to the controls themselves: a data-bound combo's
    // list, a drop-down, the first grid's two header lines (not on the
    // letter registers), the tab strips and a record button.
    void name_rules_on_a_form_data()
    {
        QTest::addColumn<QString>("form_name");
        QTest::addColumn<bool>("two_lines");
        QTest::newRow("register") << "kavon_parties" << true;
        QTest::newRow("letter register") << "KAVON_AUTO_NAMEH_IN" << false;
    }

    void name_rules_on_a_form()
    {
        QFETCH(QString, form_name);
        QFETCH(bool, two_lines);
        current_login().zoom_percent = 50;
        QDialog form;
        form.setObjectName(form_name);
        form.resize(700, 500);

        auto* combo = new QComboBox(&form);
        combo->setObjectName(QStringLiteral("person_list1"));
        combo->setGeometry(10, 10, 200, 24);
        auto* rows = new QStandardItemModel(2, 3, combo);
        rows->setHorizontalHeaderLabels({QStringLiteral("كد"), QStringLiteral("نام"), QStringLiteral("شهر")});
        auto* list = new QTableView;
        combo->setModel(rows);
        combo->setView(list);
        // The width can be set only once the list has its model, which setView() hands over from
        // the combo; before that there is no column to size. The combo also takes ownership of the
        // list.
        list->setColumnWidth(0, 40);

        auto* drop = new QTableView(&form);
        drop->setObjectName(QStringLiteral("MOEIN_DROPDOWN2"));
        drop->setModel(new QStandardItemModel(2, 5, drop));
        drop->setGeometry(10, 300, 200, 80);
        drop->setColumnWidth(1, 60);
        mark_drop_down(drop);

        QTableView* grid = make_grid(&form, QStringLiteral("SSDBGrid1"), 3, QRect(10, 50, 400, 150));
        auto* tabs = new QTabWidget(&form);
        tabs->setObjectName(QStringLiteral("SSTab1"));
        tabs->setGeometry(420, 10, 250, 200);
        tabs->addTab(new QWidget, QStringLiteral("يك"));
        tabs->addTab(new QWidget, QStringLiteral("دو"));
        // Starts on the second tab so that the later check for index 0 proves that showing the
        // form goes back to the first.
        tabs->setCurrentIndex(1);
        // Measured before the form is shown, because the height depends on the style and font in
        // use. At zoom 50 the strip is expected to grow by 1.25, not by the 1.5 of the form.
        const int designed_tab_height = tabs->tabBar()->sizeHint().height();
        auto* next = new QPushButton(QStringLiteral(">"), &form);
        next->setObjectName(QStringLiteral("m_next"));
        next->setGeometry(10, 400, 40, 20);

        when_modal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
        show_form(&form);

        // Combo: columns × (50 + 75) / 100, the name column hinted, the
        // third as wide as the combo (200 × 1.5), alternate rows.
        QCOMPARE(list->columnWidth(0), 50);
        QCOMPARE(rows->headerData(1, Qt::Horizontal).toString(), QStringLiteral(" ( f9 key for Filtering ) نام"));
        QCOMPARE(list->columnWidth(2), 300);
        QVERIFY(list->alternatingRowColors());
        QCOMPARE(list->palette().color(QPalette::AlternateBase), QColor(228, 238, 211));
        QCOMPARE(list->verticalHeader()->defaultSectionSize(), 27);   // 400 twips
        QCOMPARE(combo->maxVisibleItems(), 15);
        QCOMPARE(list->horizontalHeader()->font().pointSizeF(), 9.0);
        QVERIFY(list->horizontalHeader()->font().bold());

        // Drop-down: columns × 1.5, then column 0 centred and 1200 twips.
        QCOMPARE(drop->columnWidth(1), 90);
        QCOMPARE(drop->columnWidth(0), 80);
        QVERIFY(drop->itemDelegateForColumn(0));
        // The drop-down was resized, yet it must not carry the mark that enlarged grids get.
        QVERIFY(!is_grid_laid_out(drop));

        QCOMPARE(bool(grid->horizontalHeader()->defaultAlignment() & Qt::TextWordWrap), two_lines);
        QCOMPARE(grid->horizontalHeader()->minimumHeight() >= 2 * grid->horizontalHeader()->fontMetrics().lineSpacing(),
                 two_lines);

        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tabs->tabBar()->sizeHint().height(), qRound(designed_tab_height * 1.25));
        QCOMPARE(tabs->palette().color(QPalette::Window), QColor(224, 224, 224));
        QCOMPARE(tabs->font().pointSizeF(), 8.0);

        QVERIFY(next->isFlat());
        QCOMPARE(next->property("bevel_width").toInt(), 0);
    }

    void grid_layout_round_trip()
    {
        QTemporaryDir folder;
        QWidget holder;
        QTableView* from = make_grid(&holder, QStringLiteral("SSDBGrid1"), 4, QRect(0, 0, 300, 100));
        // Each change touches a different part of the layout: widths, column order, a hidden
        // column and the row height. All of them differ from what make_grid() sets, so a value
        // that was not restored shows up in the second grid.
        from->setColumnWidth(0, 70);
        from->setColumnWidth(2, 33);
        from->horizontalHeader()->moveSection(3, 0);
        from->setColumnHidden(1, true);
        from->verticalHeader()->setDefaultSectionSize(31);
        const QString path = folder.filePath(QStringLiteral("f.grd"));
        QVERIFY(save_grid_layout(from, path));

        QTableView* to = make_grid(&holder, QStringLiteral("SSDBGrid1"), 4, QRect(0, 0, 300, 100));
        QVERIFY(load_grid_layout(to, path));
        QVERIFY(is_grid_laid_out(to));
        QCOMPARE(to->columnWidth(0), 70);
        QCOMPARE(to->columnWidth(2), 33);
        QVERIFY(to->isColumnHidden(1));
        QCOMPARE(to->horizontalHeader()->visualIndex(3), 0);
        QCOMPARE(to->verticalHeader()->defaultSectionSize(), 31);

        QVERIFY(!grid_layout_from_bytes("not a layout"));
        QFile junk(folder.filePath(QStringLiteral("junk.grd")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // This is well-formed JSON that describes no columns. Loading must refuse it and leave the
        // grid unmarked, since a marked grid would be passed over by the enlargement.
        junk.write("{\"columns\": []}");
        junk.close();
        QTableView* untouched = make_grid(&holder, QStringLiteral("SSDBGrid2"), 2, QRect(0, 0, 100, 50));
        QVERIFY(!load_grid_layout(untouched, junk.fileName()));
        QVERIFY(!is_grid_laid_out(untouched));
    }

    void escape_closes_the_active_child_form()
    {
        QMainWindow main;
        QPointer<QWidget> form = escape_child_form(main);
        auto* layout = new QVBoxLayout(form);
        auto* edit = new QLineEdit(form);
        layout->addWidget(edit);
        show_form(form);
        edit->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QCOMPARE(active_form(), form.data());

        // An ordinary key must pass through the Esc handling and reach the box; only then does the
        // Esc below prove anything.
        QTest::keyClick(edit, Qt::Key_A);
        QCOMPARE(edit->text(), QStringLiteral("a"));
        QTest::keyClick(edit, Qt::Key_Escape);
        QTRY_VERIFY(!form);
        QVERIFY(main.isVisible());   // never the main window itself
        // With no child form left, Esc has nothing to close and must not fall through to the main
        // window.
        QTest::keyClick(&main, Qt::Key_Escape);
        QVERIFY(main.isVisible());
        set_form_host(nullptr);
    }

    // Esc on an open drop-down closes only the list: the list closes on the
    // key's shortcut check, and the key itself then still reaches it.
    void escape_that_closes_a_drop_down_keeps_the_form()
    {
        QMainWindow main;
        QPointer<QWidget> form = escape_child_form(main);
        auto* combo = new QComboBox(form);
        combo->addItems({QStringLiteral("الف"), QStringLiteral("ب")});
        (new QVBoxLayout(form))->addWidget(combo);
        show_form(form);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        combo->showPopup();
        QTRY_VERIFY(combo->view()->isVisible());
        // Closing the list by hand puts it in the state left by the shortcut check. The key press
        // is then sent straight to the hidden view, as the second half of the same keystroke.
        combo->hidePopup();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(combo->view(), &press);
        // Lets a close that was queued by the key run first; otherwise the form would look open
        // merely because its closing was still pending.
        QCoreApplication::processEvents();
        QVERIFY(form && form->isVisible());
        set_form_host(nullptr);
    }

    void escape_spares_exempt_forms_and_cell_editors()
    {
        install_escape_closer();
        QMainWindow main;
        test::make_form_host(main, QSize(800, 600));
        QApplication::setActiveWindow(&main);

        QPointer<QWidget> exempt = new QWidget;
        set_child_form(exempt);
        set_escape_exempt(exempt);
        auto* edit = new QLineEdit(exempt);
        show_form(exempt);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(exempt && exempt->isVisible());

        QPointer<QWidget> with_grid = new QWidget;
        set_child_form(with_grid);
        auto* layout = new QVBoxLayout(with_grid);
        // The empty rectangle does not matter here, as the layout gives the grid its size.
        QTableView* grid = make_grid(with_grid, QStringLiteral("SSDBGrid1"), 2, QRect());
        layout->addWidget(grid);
        show_form(with_grid);
        grid->setFocus();
        grid->edit(grid->model()->index(0, 0));
        QWidget* editor = QApplication::focusWidget();
        // edit() moves the focus into the cell's editor. If the focus were still on the grid, the
        // Esc below would test the wrong widget.
        QVERIFY(editor && editor != grid);
        // The first Esc belongs to the editor and ends the editing; the form stays. The next one,
        // typed at the grid itself, closes the form. It has no delete-on-close attribute set here,
        // so being hidden counts as closed too.
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(with_grid && with_grid->isVisible());
        QTest::keyClick(grid, Qt::Key_Escape);
        QTRY_VERIFY(!with_grid || !with_grid->isVisible());
        set_form_host(nullptr);
    }
};

KAVON_TEST_MAIN(tst_ui_show_form)
#include "tst_ui_show_form.moc"
