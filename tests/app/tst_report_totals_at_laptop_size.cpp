// The computed report screens whose totals stand under their columns, each
// opened in the main window of a 1366 x 768 laptop with the widest figures
// a total can hold: every total label stands inside the window and the
// area, unclipped and apart from the others, with its whole figure. And
// the depreciation runs and the report screens open centred across the
// main window's area.
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTabWidget>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <limits>
#include <list>

#include "app/mainwindow/main_kavon.h"
#include "assets/assets_forms.h"
#include "admin/admin_forms.h"
#include "centres/centres_forms.h"
#include "contracts/contracts_forms.h"
#include "database/connection.h"
#include "desk/desk_forms.h"
#include "items/items_forms.h"
#include "masterdata/masterdata_forms.h"
#include "parties/parties_forms.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "kit/report/computed_report.h"
#include "kit/widgets/boxes.h"
#include "secretariat/secretariat_forms.h"
#include "sending/sending_forms.h"
#include "services/data_root.h"
#include "services/login_state.h"
#include "services/ui/form_host.h"
#include "services/ui/show_form.h"
#include "statements/statements_forms.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_database.h"
#include "viewers/viewers_forms.h"

using namespace kavon;

namespace {

// Without a window system the screens get one screen of a laptop's size.
const bool laptop_screen = [] {
    // Set while the program's globals are initialised, before main() makes the application,
    // because Qt reads QT_QPA_PLATFORM when the application object is built. With any value other
    // than plain "offscreen" nothing is changed and the tests run on the screen at hand.
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return false;
    // applicationPid() is static and works before there is an application object. The process
    // number in the name keeps test runs going on at the same time from writing to one file.
    const std::filesystem::path file = std::filesystem::temp_directory_path()
        / ("kavon-totals-screen-" + std::to_string(QCoreApplication::applicationPid()) + ".json");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before Qt reads it. A device pixel ratio of 1 makes one logical pixel one screen pixel, so
    // the sizes measured below compare directly with 1366 x 768.
    std::ofstream(file) << R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                           R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + file.string().c_str());
    return true;
}();

// The widest figure a total shows.
constexpr qint64 widest = std::numeric_limits<qint64>::min();

// A row of `columns`: the widest figure in every amount, a short text
// elsewhere.
QVariantList widest_row(const std::vector<kit::report_column>& columns)
{
    // One value for each column in the declared order. Columns that are not amounts get "1", so
    // that any lack of room is due to the figures.
    QVariantList row;
    for (const kit::report_column& c : columns)
        row << (c.shows == kit::report_shows::amount ? QVariant(widest) : QVariant(QStringLiteral("1")));
    return row;
}

// The declaration as its screen shows it, its computations giving the
// widest figures in every grid and total, its lists one row each.
kit::computed_report_decl widest_of(const kit::computed_report_decl& decl)
{
    // Works on a copy: the grids, columns and labels stay as declared and only the functions that
    // fetch data are replaced, so the layout under test is the real one.
    kit::computed_report_decl d = decl;
    for (kit::computed_list& l : d.lists)
        l.rows = [columns = l.columns](const store::login&) { return std::vector<QVariantList>{widest_row(columns)}; };
    // Every trigger answers for all the grids, whichever of them it filled before, so running any
    // calculate trigger fills every total. The grids are captured by value because the function is
    // called after this one has returned.
    for (kit::computed_trigger& t : d.triggers)
        t.compute = [grids = d.grids](const store::login&, const kit::report_inputs&) {
            kit::computed_rows out;
            for (const kit::computed_grid& g : grids) {
                out.rows[g.grid] = {widest_row(g.columns), widest_row(g.columns)};
                for (const kit::computed_total& total : g.totals)
                    out.totals.insert(total.box, widest);
            }
            return out;
        };
    return d;
}

bool has_totals(const kit::computed_report_decl& d)
{
    return std::any_of(d.grids.begin(), d.grids.end(), [](const kit::computed_grid& g) { return !g.totals.empty(); });
}

// The page of `SSTab1` holding `widget`, or -1.
int page_of(QTabWidget* tabs, QWidget* widget)
{
    // `tabs` may be null for a screen without pages; the loop condition then ends it at once and
    // -1 comes back. isAncestorOf() looks through every level, so a grid inside a frame on the
    // page is found too.
    for (int p = 0; tabs && p < tabs->count(); ++p)
        if (tabs->widget(p)->isAncestorOf(widget))
            return p;
    return -1;
}

} // namespace

// Each row gets a main window of its own from init(), and cleanup() takes it down. The totals test
// builds its screens from altered declarations and measures them; the centring test opens the
// registered forms by name and checks only where they stand.
class tst_report_totals_at_laptop_size : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    std::unique_ptr<main_kavon> main_;
    test::dialogue_recorder dialogues_;
    // A list does not move its elements when it grows, so a reference to one declaration stays
    // good while later rows add theirs. The declarations also outlast the screens built on them,
    // which cleanup() closes.
    std::list<kit::computed_report_decl> shown_decls_;

    QMdiArea* area() const { return main_->mdi_area(); }

private slots:
    void initTestCase()
    {
        QVERIFY(QGuiApplication::primaryScreen());
        // The size is checked only where the laptop screen was set up above; a real screen may
        // have any size.
        if (laptop_screen)
            QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1366, 768));
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        // Only the tables named here exist, not the whole schema. A screen that reads another
        // table when it opens or runs needs that table added.
        test::create_tables(*conn_, {QStringLiteral("amval_sanad"), QStringLiteral("amval_asset"),
                                     QStringLiteral("amval_moein"), QStringLiteral("amval_setup"),
                                     QStringLiteral("stock_part"), QStringLiteral("list_group"),
                                     QStringLiteral("center"), QStringLiteral("projeh"), QStringLiteral("stock_stock"),
                                     QStringLiteral("tables_status"), QStringLiteral("carbar"),
                                     QStringLiteral("company"), QStringLiteral("printer_driver"),
                                     QStringLiteral("tittle_report")});
        // Set before init() runs, which takes the folder for grid layouts from it.
        data_root::set(test::temp_data_root());
        // Every subsystem's screens, as the program registers them.
        register_admin_forms();
        masterdata::register_list_forms();
        centres::register_centre_forms();
        parties::register_party_forms();
        items::register_item_forms();
        register_secretariat_forms();
        viewers::register_viewer_forms();
        register_sending_forms();
        contracts::register_contract_forms();
        assets::register_asset_forms();
        desk::register_desk_forms();
        statements::register_statements_forms();
        // Read after all the registrations. QtTest calls the data functions after initTestCase(),
        // so they see the same filled list, and at least one report with totals is needed for the
        // totals test to have rows.
        const auto& decls = kit::registered_computed_reports();
        QVERIFY(std::any_of(decls.begin(), decls.end(), [](const kit::computed_report_decl* d) { return has_totals(*d); }));
    }

    void init()
    {
        // The login is shared by the whole process and is handed to the main window, so it is set
        // up in full before the window is made.
        current_login() = test::admin_session(conn_, 1, 1);
        current_login().zoom_percent = 25;   // a new user's zoom
        current_login().current_fiscal_year = QStringLiteral("1402");
        current_login().grid_layout_folder = data_root::path();
        main_ = std::make_unique<main_kavon>(current_login());
        main_->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        main_->show();
        // Positions, visible regions and column widths are settled only in a window that is really
        // shown, so nothing is measured before this returns true.
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
        // Started once the main window stands, so the record holds only what the screen under test
        // says.
        dialogues_.start();
    }

    void cleanup()
    {
        // QtTest runs this after a failed row too, so the taking down stands here and not at the
        // end of the tests. The child windows are closed and their events handled while the main
        // window still exists. The form host is then cleared, so that the next row starts without
        // one.
        dialogues_.stop();
        area()->closeAllSubWindows();
        QCoreApplication::processEvents();
        main_.reset();
        set_form_host(nullptr);
        current_login().zoom_percent = 0;
    }

    void totals_stand_whole_in_the_window_data()
    {
        QTest::addColumn<QString>("form");
        for (const kit::computed_report_decl* d : kit::registered_computed_reports())
            if (has_totals(*d))
                QTest::newRow(qPrintable(d->form_name)) << d->form_name;
    }

    void totals_stand_whole_in_the_window()
    {
        QFETCH(QString, form);
        const kit::computed_report_decl* found = nullptr;
        for (const kit::computed_report_decl* d : kit::registered_computed_reports())
            if (d->form_name == form)
                found = d;
        QVERIFY(found);
        // emplace_back() returns a reference to the stored element, and the screen is built on
        // that, not on a temporary.
        const kit::computed_report_decl& decl = shown_decls_.emplace_back(widest_of(*found));
        auto* screen = new kit::computed_report_screen(decl, current_login());
        // Marked before it is shown. The check that its parent is an MDI sub-window confirms that
        // it landed in the main window's area and not as a window of its own.
        kit::mark_child_screen(screen);
        show_form(screen);
        QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
        QVERIFY(sub);
        // Only the calculate triggers are run, since they fill the totals. If one fails, the
        // messages it showed are printed with the failure.
        for (const kit::computed_trigger& t : decl.triggers)
            if (t.when == kit::computed_trigger::kind::calculate)
                QVERIFY2(screen->run(t), qPrintable(dialogues_.shown.join(u'|')));
        QVERIFY2(dialogues_.shown.isEmpty(), qPrintable(dialogues_.shown.join(u'|')));
        QCoreApplication::processEvents();
        // The expected text comes from the amount box's own formatting of the number, so the
        // labels are held to the same form as the boxes.
        const QString figure = kit::amount_box::shown(widest);
        QWidget* viewport = area()->viewport();
        // The labels, the screen and the area have different parents, so their rectangles are all
        // mapped to global coordinates before they are compared.
        const QRect room(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
        const QRect window(screen->mapToGlobal(QPoint(0, 0)), screen->size());
        for (const kit::computed_grid& g : decl.grids) {
            if (g.totals.empty())
                continue;
            // Only the current page of a tab widget is shown and laid out, so the grid's page is
            // brought forward before measuring. A result of -1 means the grid stands outside the
            // tabs and is in view already.
            if (const int page = page_of(screen->tabs(), screen->named_grid(g.grid)); page >= 0) {
                screen->tabs()->setCurrentIndex(page);
                QCoreApplication::processEvents();
            }
            QCoreApplication::processEvents();
            // The grid shows every column.
            kit::data_grid* grid = screen->named_grid(g.grid);
            // The header's length is the sum of its column widths. If it exceeds the viewport, a
            // column is cut off or needs scrolling: columns 900 wide in a viewport of 880 fail.
            QVERIFY2(grid->horizontalHeader()->length() <= grid->viewport()->width(),
                     qPrintable(QStringLiteral("%1: columns %2 in %3")
                                    .arg(g.grid)
                                    .arg(grid->horizontalHeader()->length())
                                    .arg(grid->viewport()->width())));
            // Kept for each grid, as totals of other grids may stand on other pages. Labels that
            // do not meet give an overlap of 0. One at x 100 and one at x 179, both 80 wide, share
            // 1 pixel and pass; with the second at 170 they share 10 and fail.
            std::vector<QRect> taken;
            for (const kit::computed_total& t : g.totals) {
                QLabel* label = screen->total_label(t.box);
                QVERIFY2(label, qPrintable(t.box));
                QVERIFY2(label->isVisibleTo(screen), qPrintable(t.box));
                QCOMPARE(label->text(), figure);
                const QRect at(label->mapToGlobal(QPoint(0, 0)), label->size());
                const QString where = QStringLiteral("%1 at %2,%3 %4x%5 in %6,%7 %8x%9")
                                          .arg(t.box)
                                          .arg(at.x())
                                          .arg(at.y())
                                          .arg(at.width())
                                          .arg(at.height())
                                          .arg(window.x())
                                          .arg(window.y())
                                          .arg(window.width())
                                          .arg(window.height());
                QVERIFY2(window.contains(at) && room.contains(at), qPrintable(where));
                // Not cut by what holds it, and its figure whole.
                QVERIFY2(label->visibleRegion().boundingRect() == label->rect(), qPrintable(where));
                // contentsRect() leaves out the label's frame and margins, so this compares the
                // room left for the text with the width of the figure in the label's own font.
                QVERIFY2(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(figure), qPrintable(where));
                // Neighbours share their borders at most.
                for (const QRect& other : taken)
                    QVERIFY2(other.intersected(at).width() <= 2, qPrintable(where));
                taken.push_back(at);
            }
        }
        // Every list in view shows its columns whole.
        for (const kit::computed_list& l : decl.lists) {
            kit::data_grid* list = screen->named_grid(l.grid);
            // A list on a page that is not in front is skipped. Which page that is depends on the
            // last grid with totals checked above.
            if (!list->isVisibleTo(screen))
                continue;
            QVERIFY2(list->horizontalHeader()->length() <= list->viewport()->width(),
                     qPrintable(QStringLiteral("%1: columns %2 in %3")
                                    .arg(l.grid)
                                    .arg(list->horizontalHeader()->length())
                                    .arg(list->viewport()->width())));
        }
        // The window stands inside the area, frame and all.
        QVERIFY2(viewport->rect().contains(sub->geometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(sub->x()).arg(sub->y()).arg(sub->width()).arg(sub->height())));
    }

    // The runs stand a quarter of the free height down, the report screens
    // at the top; both centred across the area.
    void screens_open_centred_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<double>("top_share");
        // top_share is the part of the free height left above the window: with 200 pixels free,
        // 0.25 puts its top at 50 and 0.0 at the upper edge.
        QTest::newRow("monthly run") << "amval_asset_calc" << 0.25;
        QTest::newRow("yearly run") << "amval_asset_calc_year" << 0.25;
        QTest::newRow("holdings by centre") << "amval_cardex_center" << 0.0;
        QTest::newRow("holdings by location") << "amval_cardex_mahal" << 0.0;
        QTest::newRow("sale results") << "amval_sood_sale" << 0.0;
    }

    void screens_open_centred()
    {
        QFETCH(QString, form);
        QFETCH(double, top_share);
        QVERIFY2(open_form(form), qPrintable(form));
        QWidget* shown = test::open_child(area(), form);
        QVERIFY2(shown, qPrintable(form));
        QCoreApplication::processEvents();
        QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(shown->parentWidget());
        QVERIFY(sub);
        // A sub-window's position counts from the area's viewport, so the viewport's size is the
        // room to centre it in and no mapping is needed.
        const QSize room = area()->viewport()->size();
        const QString at = QStringLiteral("%1,%2 %3x%4 in %5x%6")
                               .arg(sub->x())
                               .arg(sub->y())
                               .arg(sub->width())
                               .arg(sub->height())
                               .arg(room.width())
                               .arg(room.height());
        // In a room 1350 wide a window of 800 belongs at (1350 - 800) / 2 = 275. One pixel either
        // way is allowed for rounding.
        QVERIFY2(qAbs(sub->x() - (room.width() - sub->width()) / 2) <= 1, qPrintable(at));
        QVERIFY2(qAbs(sub->y() - int((room.height() - sub->height()) * top_share)) <= 1, qPrintable(at));
    }
};

KAVON_DB_TEST_MAIN(tst_report_totals_at_laptop_size)
#include "tst_report_totals_at_laptop_size.moc"
