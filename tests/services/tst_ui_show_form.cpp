#include <QApplication>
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

using namespace kavon;

namespace {

using test::when_modal;

QTableView* make_grid(QWidget* parent, const QString& name, int columns, const QRect& geometry)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    auto* model = new QStandardItemModel(2, columns, grid);
    grid->setModel(model);
    for (int c = 0; c < columns; ++c)
        grid->setColumnWidth(c, 40);
    grid->setGeometry(geometry);
    return grid;
}

} // namespace

class tst_ui_show_form : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        current_login().zoom_percent = 0;
        current_login().grid_layout_folder.clear();
        set_form_host(nullptr);
    }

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
        QCOMPARE(zoom::factor(zoom), factor);
        QCOMPARE(zoom::form_height_factor(zoom), form_height);
        QCOMPARE(zoom::button_height_factor(zoom), button_height);
    }

    void dialog_stays_centred_after_enlargement()
    {
        const QRect screen(0, 0, 1000, 800);
        const QPoint at = zoom::dialog_position(screen, QSize(400, 200), 25, 0.25);
        QCOMPARE(at, QPoint(250, 150));
        // Enlarged to 500 wide, the form's centre is the screen's centre.
        QCOMPARE(at.x() + 500 / 2, 500);
        QCOMPARE(zoom::dialog_position(screen, QSize(400, 200), 0, 0.5), QPoint(300, 300));
    }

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
            when_modal([&](QWidget* modal) {
                sizes << modal->size();
                buttons << button->geometry();
                labels << label->geometry();
                static_cast<QDialog*>(modal)->reject();
            });
            show_form(&form);
        }
        QCOMPARE(sizes.size(), 2);
        QCOMPARE(sizes.at(0), QSize(500, 246));
        QCOMPARE(sizes.at(1), sizes.at(0));
        QCOMPARE(buttons.at(0), QRect(125, 63, 100, 37));   // buttons: height × 1.23
        QCOMPARE(buttons.at(1), buttons.at(0));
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
        QCOMPARE(form->size(), QSize(375, 246));
        show_form(other);
        QCOMPARE(area->activeSubWindow()->widget(), other);
        show_form(form);
        QCOMPARE(form->size(), QSize(375, 246));
        QCOMPARE(area->activeSubWindow()->widget(), form);
        QCOMPARE(area->subWindowList().size(), 2);
        set_form_host(nullptr);
    }

    // A child window opens wholly inside the document area, whatever spot
    // the area first gave it before the form grew to its designed and
    // zoomed size; one larger than the area keeps its top and right side in
    // view and the area scrolls to the rest.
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
        QTest::newRow("larger by its zoom") << QSize(800, 640) << 25 << 0 << false;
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
        for (int i = 0; i < others; ++i) {
            auto* other = new QWidget;
            set_child_form(other);
            other->resize(200, 150);
            show_form(other);
        }

        auto* form = new QWidget;
        set_child_form(form);
        auto* caption = new QLabel(QStringLiteral("عنوان"), form);
        caption->setGeometry(designed.width() - 80, 10, 70, 20);   // at the right edge
        form->resize(designed);
        show_form(form);
        QApplication::processEvents();

        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        QVERIFY(sub);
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
        if (frame.width() > room.width())
            QCOMPARE(frame.right(), room.right());
        else
            QVERIFY(frame.left() >= room.left() && frame.right() <= room.right());
        QVERIFY(room.contains(QRect(caption->mapTo(area->viewport(), QPoint(0, 0)), caption->size())));
        // The area scrolls to the rest.
        QScrollBar* bar = frame.width() > room.width() ? area->horizontalScrollBar() : area->verticalScrollBar();
        QVERIFY(bar->maximum() > bar->minimum());
        set_form_host(nullptr);
    }

    void zoom_zero_shows_as_designed_and_writes_no_layout()
    {
        QTemporaryDir folder;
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
        set_grid_laid_out(laid_out);

        QList<int> widths;
        for (int round = 0; round < 2; ++round) {
            when_modal([&](QWidget* modal) {
                widths << second->columnWidth(1) << second->columnWidth(3);
                static_cast<QDialog*>(modal)->reject();
            });
            show_form(&form);
        }
        QCOMPARE(widths.at(0), 50);        // 40 × 1.25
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

    void grid_layout_round_trip()
    {
        QTemporaryDir folder;
        QWidget holder;
        QTableView* from = make_grid(&holder, QStringLiteral("SSDBGrid1"), 4, QRect(0, 0, 300, 100));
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
        junk.write("{\"columns\": []}");
        junk.close();
        QTableView* untouched = make_grid(&holder, QStringLiteral("SSDBGrid2"), 2, QRect(0, 0, 100, 50));
        QVERIFY(!load_grid_layout(untouched, junk.fileName()));
        QVERIFY(!is_grid_laid_out(untouched));
    }

    void escape_closes_the_active_child_form()
    {
        install_escape_closer();
        QMainWindow main;
        test::make_form_host(main, QSize(800, 600));
        QApplication::setActiveWindow(&main);

        QPointer<QWidget> form = new QWidget;
        set_child_form(form);
        form->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(form);
        auto* edit = new QLineEdit(form);
        layout->addWidget(edit);
        show_form(form);
        edit->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QCOMPARE(active_form(), form.data());

        QTest::keyClick(edit, Qt::Key_A);
        QCOMPARE(edit->text(), QStringLiteral("a"));
        QTest::keyClick(edit, Qt::Key_Escape);
        QTRY_VERIFY(!form);
        QVERIFY(main.isVisible());   // never the main window itself
        QTest::keyClick(&main, Qt::Key_Escape);
        QVERIFY(main.isVisible());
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
        QTableView* grid = make_grid(with_grid, QStringLiteral("SSDBGrid1"), 2, QRect());
        layout->addWidget(grid);
        show_form(with_grid);
        grid->setFocus();
        grid->edit(grid->model()->index(0, 0));
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != grid);
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(with_grid && with_grid->isVisible());
        QTest::keyClick(grid, Qt::Key_Escape);
        QTRY_VERIFY(!with_grid || !with_grid->isVisible());
        set_form_host(nullptr);
    }
};

QTEST_MAIN(tst_ui_show_form)
#include "tst_ui_show_form.moc"
