// The screens a new office meets first, opened by their names in the main
// window of a 1366 x 768 laptop at the users' default zoom: every button
// they show lies wholly inside the room they have (the main window's area
// for a child screen, the screen for a modal one). And every letter grid
// stands as its screen lists it, from the right edge: the register row (or
// the statistic's key) at the right edge. Every computed report whose
// totals stand under their columns, shown with the widest figures a total
// can hold, keeps each total inside the window, unclipped, apart from the
// others and whole; the depreciation runs and the report screens open
// centred across the main window's area.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <list>

#include "app/mainwindow/main_kavon.h"
#include "app/printing/print_command.h"
#include "app/subsystem_forms.h"
#include "documents/widgets/choice_grid.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/line_grid.h"
#include "kit/report/computed_report.h"
#include "kit/opener.h"
#include "kit/widgets/boxes.h"
#include "services/data_root.h"
#include "services/login_state.h"
#include "services/ui/form_host.h"
#include "services/ui/show_form.h"
#include "services/ui/whole_captions.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/secretariat/sender_screen_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"

using namespace kavon;

namespace {

// Without a window system the screens get one screen of a laptop's size;
// under a display they get that display's.
const bool laptop_screen = [] {
    // This runs during static initialization, before main can build the application object,
    // because Qt reads the platform variable when that object is constructed. Only the exact value
    // "offscreen" is replaced; with another value the function returns false and the display's own
    // screen stays in use.
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return false;
    // The process id in the name keeps test programs running at the same time from writing to one
    // another's screen file. applicationPid is static, so it can be called although no application
    // object exists yet.
    const std::filesystem::path file = std::filesystem::temp_directory_path()
        / ("kavon-laptop-screen-" + std::to_string(QCoreApplication::applicationPid()) + ".json");
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // JSON is whole on disk before the variable below points to it. With dpr 1, the sizes measured
    // in the tests are the screen's own pixels.
    std::ofstream(file) << R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,)"
                           R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + file.string().c_str());
    return true;
}();

QString u(const char* text) { return QString::fromUtf8(text); }

// The buttons of `form` that it shows and that stand outside `room`
// (global coordinates) or are cut by what holds them, by name.
QStringList buttons_outside(QWidget* form, const QRect& room)
{
    // An empty list means that the form passed. The entries carry name, text, position and size,
    // so a failing test says which button stands wrong and where.
    QStringList out;
    // The search goes down through nested children, so buttons inside frames and tab pages are
    // found too.
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
        // isVisibleTo(form) is false for a button on a tab page that is not in front, so hidden
        // pages are not judged. The window check leaves out buttons that are children of the form
        // but live in a window of their own, where `room` has no meaning.
        if (!b->isVisibleTo(form) || b->window() != form->window() || qobject_cast<QTabBar*>(b->parentWidget()))
            continue;   // a tab strip's own scroll arrows come and go with it
        // A button in a body that scrolls is seen once the body is scrolled
        // to it.
        for (QWidget* w = b->parentWidget(); w && w != form; w = w->parentWidget())
            if (auto* body = qobject_cast<QScrollArea*>(w)) {
                // Zero margins scroll just far enough to bring the button in. The walk goes on up
                // to the form after a match, so with nested bodies the inner one scrolls first and
                // then the one around it.
                body->ensureWidgetVisible(b, 0, 0);
                // Pending moves and layout work are handled before the position is read below;
                // otherwise the button could be measured where it stood before the scroll.
                QCoreApplication::processEvents();
            }
        // `at` is in global coordinates to match `room`, while visibleRegion and rect are both in
        // the button's own. An 80 x 24 button whose right 10 pixels are clipped has a visible box
        // of 70 x 24, which differs from its rect, so it is reported even if `at` lies inside the
        // room.
        const QRect at(b->mapToGlobal(QPoint(0, 0)), b->size());
        // Inside the room, and not cut by what holds it (a scrolling body).
        if (!room.contains(at) || b->visibleRegion().boundingRect() != b->rect())
            out << QStringLiteral("%1 \"%2\" %3,%4 %5x%6")
                       .arg(b->objectName(), b->text())
                       .arg(at.x())
                       .arg(at.y())
                       .arg(at.width())
                       .arg(at.height());
    }
    return out;
}

// The captions of a grid's shown columns from the right edge.
QStringList captions_from_the_right(QTableView* grid)
{
    // Positions are taken from the header as drawn, not from the model's order, so moved sections
    // and a right-to-left layout are read as the user sees them.
    QStringList out;
    QHeaderView* header = grid->horizontalHeader();
    std::vector<std::pair<int, int>> at;   // (distance from the right edge, logical)
    for (int logical = 0; logical < header->count(); ++logical)
        if (!header->isSectionHidden(logical))
            at.push_back({header->width() - header->sectionViewportPosition(logical) - header->sectionSize(logical),
                          logical});
    // Pairs compare by their first member, so the smallest distance from the right edge comes
    // first. In a header 600 wide, a section at 500 with width 100 has distance 0 and leads, and
    // one at 420 with width 80 has distance 100 and follows.
    std::sort(at.begin(), at.end());
    for (const auto& [distance, logical] : at)
        out << grid->model()->headerData(logical, Qt::Horizontal).toString();
    return out;
}

// The widest figure a total shows.
constexpr qint64 widest = std::numeric_limits<qint64>::min();

// A row of `columns`: the widest figure in every amount, a short text
// elsewhere.
QVariantList widest_row(const std::vector<kit::report_column>& columns)
{
    // The row gets one value per column in declaration order, so its length matches the grid or
    // list it is made for.
    QVariantList row;
    for (const kit::report_column& c : columns)
        row << (c.shows == kit::report_shows::amount ? QVariant(widest) : QVariant(QStringLiteral("1")));
    return row;
}

// The declaration as its screen shows it, its computations giving the
// widest figures in every grid and total, its lists one row each.
kit::computed_report_decl widest_of(const kit::computed_report_decl& decl)
{
    // The work is done on a copy, so the registered declaration keeps its real computations for
    // the other tests and screens.
    kit::computed_report_decl d = decl;
    // The columns are captured by value, as the function is called later, when this loop's
    // reference is gone. The login is ignored, so the list has its row although the tables were
    // wiped.
    for (kit::computed_list& l : d.lists)
        l.rows = [columns = l.columns](const store::login&) { return std::vector<QVariantList>{widest_row(columns)}; };
    // The capture copies the grids into the trigger, which keeps it valid after `d` is returned
    // and moved to another place. The login and the inputs are ignored, so the result does not
    // depend on what the screen's boxes hold.
    for (kit::computed_trigger& t : d.triggers)
        t.compute = [grids = d.grids](const store::login&, const kit::report_inputs&) {
            kit::computed_rows out;
            for (const kit::computed_grid& g : grids) {
                // Two equal rows are given per grid, and each total is set straight to the widest
                // figure below. The totals are not sums of these rows, as adding the smallest
                // 64-bit number to itself would overflow.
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
    // One grid with a total is enough. A report without grids, or whose grids have no totals,
    // gives false and gets no row in the totals test.
    return std::any_of(d.grids.begin(), d.grids.end(), [](const kit::computed_grid& g) { return !g.totals.empty(); });
}

// The page of `SSTab1` holding `widget`, or -1.
int page_of(QTabWidget* tabs, QWidget* widget)
{
    // A null `tabs` ends the loop at once and gives -1, so a screen without tabs needs no check by
    // the caller. The widget may be nested at any depth in the page, but the page itself is not
    // its own ancestor.
    for (int p = 0; tabs && p < tabs->count(); ++p)
        if (tabs->widget(p)->isAncestorOf(widget))
            return p;
    return -1;
}

} // namespace

// The database, its tables and the registered forms are made once in initTestCase. Qt Test calls
// init and cleanup around each data row, so a row starts with wiped tables, a new session and a
// new main window, and screens left open by one row do not reach the next. The session and the
// form host are global, which is why cleanup resets them by hand.
class tst_screens_at_laptop_size : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    // Made once with the tables the screens read, and wiped before each row instead of being
    // created again.
    test::tables_fixture fixture_;
    // Lives from init to cleanup, so a test must not keep pointers to it or to its child screens
    // beyond its own row.
    std::unique_ptr<main_kavon> main_;
    // Runs while a test body runs. The totals test reads `shown` to prove that no message came up
    // and to explain a failed calculation.
    test::dialogue_recorder dialogues_;
    // The declarations the widest-figure screens stand on, kept while they live.
    std::list<kit::computed_report_decl> shown_decls_;

    // Valid only between init and cleanup, as it goes through `main_` without a null check.
    QMdiArea* area() const { return main_->mdi_area(); }

private slots:
    // The order matters: the forms and reports are registered here, before Qt Test asks the data
    // functions for their rows, and the totals test builds its rows from that registry.
    void initTestCase()
    {
        QVERIFY(QGuiApplication::primaryScreen());
        // Proves that the platform took the screen file. Without this check a file that was not
        // read would leave the tests measuring against some other size. Under a real display the
        // size is not checked.
        if (laptop_screen)
            QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1366, 768));
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        QStringList tables = test::letter_tables + test::letter_screen_tables + test::sender_screen_tables();
        // These are added to the letter and sender fixtures' tables for the other screens opened
        // here, such as the user screen and the asset reports.
        tables += QStringList{QStringLiteral("carbar"), QStringLiteral("company"), QStringLiteral("tittle_report"),
                              QStringLiteral("printer_driver"), QStringLiteral("kavon_file"), QStringLiteral("carbar_report"),
                              QStringLiteral("carbar_report_select"), QStringLiteral("amval_sanad"), QStringLiteral("amval_asset"),
                              QStringLiteral("amval_moein"), QStringLiteral("amval_setup"), QStringLiteral("stock_part"),
                              QStringLiteral("list_group"), QStringLiteral("center"), QStringLiteral("projeh"),
                              QStringLiteral("stock_stock"), QStringLiteral("tables_status")};
        // The lists joined above may name a table twice, and the fixture should be asked for each
        // name once.
        tables.removeDuplicates();
        fixture_.create(*conn_, tables);
        data_root::set(test::temp_data_root());
        // The tests open screens by name through open_form, so the names must be registered before
        // the first row runs.
        register_subsystem_forms();
        printing::register_print_forms();
        // A guard for the totals test: if no registered report had totals, its data function would
        // make no rows and nothing would be measured.
        const auto& decls = kit::registered_computed_reports();
        QVERIFY(std::any_of(decls.begin(), decls.end(), [](const kit::computed_report_decl* d) { return has_totals(*d); }));
    }

    void init()
    {
        // The tables are emptied before the window is built, so rows saved by an earlier screen
        // cannot change what this one shows.
        fixture_.wipe();
        current_login() = test::admin_session(conn_, 1, 1);
        // The zoom and the layout folder are set before the main window is built from this login,
        // and a new session is assigned for each row, so both must be set again each time.
        current_login().zoom_percent = 25;   // a new user's zoom
        current_login().grid_layout_folder = data_root::path();
        main_ = std::make_unique<main_kavon>(current_login());
        // The main window fills the screen's free area, which makes its area for child screens as
        // large as it would be for a user who works with the window enlarged.
        main_->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        main_->show();
        // Sizes and visible regions are dependable once the window is exposed; the tests measure
        // both.
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        // Child screens are closed and their events handled while the main window still exists; it
        // is destroyed two lines below.
        area()->closeAllSubWindows();
        QCoreApplication::processEvents();
        main_.reset();
        // The host is a global, so it is cleared once the main window is gone and cannot be used
        // by code that runs before the next init.
        set_form_host(nullptr);
        // The zoom also sits in the global login. Setting it back to 0 keeps the 25 of these tests
        // from reaching code that runs after them.
        current_login().zoom_percent = 0;
    }

    void buttons_in_view_data()
    {
        // `modal` picks the way the test reaches the screen: a child is looked up in the area
        // after open_form returns, a modal screen has to be caught while open_form is still
        // running.
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("modal");
        QTest::newRow("report titles") << "tittle_report" << false;
        QTest::newRow("automation settings") << "kavon_auto_setup" << false;
        QTest::newRow("user screen") << "carbar" << true;
        QTest::newRow("incoming letter book") << "kavon_auto_book_in" << false;
        QTest::newRow("outgoing letter book") << "kavon_auto_book_out" << false;
        QTest::newRow("subject cardex") << "kavon_auto_cardex_mozoh" << false;
        QTest::newRow("project cardex") << "kavon_auto_cardex_projeh" << false;
        QTest::newRow("secretariat book") << "kavon_book_in" << false;
        QTest::newRow("secretariat cardex") << "kavon_cardex_projeh" << false;
        QTest::newRow("incoming letter") << "kavon_auto_nameh_in" << false;
        QTest::newRow("outgoing letter") << "kavon_auto_nameh_out" << false;
        QTest::newRow("secretariat incoming letter") << "kavon_nameh_in" << false;
    }

    // Both branches only gather what stands outside into `outside`, and the one check at the end
    // reports the whole list with the screen's title. The frame is measured apart from the
    // buttons, since a caption or close button can leave the room while the form's own buttons
    // stay in it.
    void buttons_in_view()
    {
        QFETCH(QString, form);
        QFETCH(bool, modal);
        QStringList outside;
        QString title;
        if (modal) {
            // Set by the timer once the screen was measured. It tells a screen that passed from
            // one that never came up, as both would leave `outside` empty.
            bool acted = false;
            // Under the main window a modal screen is held, not modal.
            auto* poll = new QTimer(this);
            // open_form does not come back until the modal screen is closed, so the measuring is
            // done from a timer that fires in the event loop running meanwhile. The locals are
            // captured by reference and are alive then, because this function is still waiting in
            // open_form.
            connect(poll, &QTimer::timeout, this, [&, poll] {
                QWidget* shown = held_modal_screen() ? held_modal_screen() : QApplication::activeModalWidget();
                // Too early: the screen is not made or not shown yet. The timer stays on and looks
                // again 5 ms later.
                if (!shown || !shown->isVisible())
                    return;
                poll->deleteLater();
                // Stopped before the events are processed below; otherwise the timer could fire
                // again inside that call and measure and close the screen a second time.
                poll->stop();
                QCoreApplication::processEvents();
                acted = true;
                title = shown->windowTitle();
                // A modal screen is not bound to the main window's area, so its room is the free
                // part of the screen it stands on.
                outside = buttons_outside(shown, shown->screen()->availableGeometry());
                // The window's own frame too: its caption and close button.
                if (!shown->screen()->availableGeometry().contains(shown->frameGeometry()))
                    outside << QStringLiteral("frame");
                // Closing the screen lets open_form return, so this comes after the last
                // measurement.
                close_form(shown);
            });
            poll->start(5);
            open_form(form);
            QVERIFY2(acted, qPrintable(form));
        } else {
            QVERIFY2(open_form(form), qPrintable(form));
            QWidget* shown = test::open_child(area(), form);
            QVERIFY2(shown, qPrintable(form));
            QCoreApplication::processEvents();
            title = shown->windowTitle();
            // The viewport is the part of the area where child windows are drawn, without the
            // area's frame or scroll bars, so it is the true room.
            QWidget* viewport = area()->viewport();
            const QRect room(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
            outside = buttons_outside(shown, room);
            // Its frame, with its caption and its own close button.
            QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(shown->parentWidget());
            // A child screen is wrapped in a sub-window that carries the frame. Its geometry is
            // relative to the viewport, so it is compared with the viewport's own rect and not
            // with the global `room`.
            QVERIFY(sub);
            if (!viewport->rect().contains(sub->geometry()))
                outside << QStringLiteral("frame %1,%2 %3x%4")
                               .arg(sub->x())
                               .arg(sub->y())
                               .arg(sub->width())
                               .arg(sub->height());
        }
        QVERIFY2(outside.isEmpty(), qPrintable(title + QStringLiteral(": ") + outside.join(QStringLiteral("; "))));
    }


    // The letter screens' referral grid shows two referral rows at least.
    void referral_grid_shows_two_rows_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("grid");
        QTest::newRow("incoming letter") << "kavon_auto_nameh_in" << "SSDBGrid_arja";
        QTest::newRow("outgoing letter") << "kavon_auto_nameh_out" << "SSDBGrid_arja";
        QTest::newRow("secretariat incoming letter") << "kavon_nameh_in" << "SSDBGrid1";
    }

    // The grid may lie on a tab page that is not in front and would then have no settled size. The
    // loop climbs from the grid to the form; a page's parent is the tab widget's inner stack and
    // its grandparent the tab widget itself, so that is where the cast looks.
    void referral_grid_shows_two_rows()
    {
        QFETCH(QString, form);
        QFETCH(QString, grid);
        QVERIFY(open_form(form));
        QWidget* shown = test::open_child(area(), form);
        QVERIFY(shown);
        auto* referrals = shown->findChild<QTableView*>(grid);
        QVERIFY(referrals);
        // Its tab in front.
        for (QWidget* w = referrals; w && w != shown; w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                tabs->setCurrentWidget(w);
        QCoreApplication::processEvents();
        QVERIFY(referrals->isVisibleTo(shown));
        // Whole rows only, as the division drops the rest: a viewport 70 high with rows of 30 has
        // room for 2, one 59 high for 1. The viewport does not include the header, so nothing is
        // taken off for it.
        const int rows_room = referrals->viewport()->height() / referrals->verticalHeader()->defaultSectionSize();
        QVERIFY2(rows_room >= 2, qPrintable(QString::number(referrals->viewport()->height())));
    }

    // Every letter, request and fax screen shows its referral grid with
    // three rows at least and its buttons in view, the body unscrolled.
    void referral_grid_in_view_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("grid");
        QTest::newRow("incoming letter") << "kavon_auto_nameh_in" << "SSDBGrid_arja";
        QTest::newRow("outgoing letter") << "kavon_auto_nameh_out" << "SSDBGrid_arja";
        QTest::newRow("internal letter") << "kavon_auto_nameh_internal" << "SSDBGrid_arja";
        QTest::newRow("secretariat incoming letter") << "kavon_nameh_in" << "SSDBGrid1";
        QTest::newRow("secretariat outgoing letter") << "kavon_nameh_out" << "SSDBGrid1";
        QTest::newRow("workflow request") << "kavon_auto_car" << "SSDBGrid1";
        QTest::newRow("notice") << "kavon_auto_payam" << "SSDBGrid1";
        QTest::newRow("fax") << "kavon_auto_fax" << "SSDBGrid1";
        QTest::newRow("e-mail") << "kavon_auto_email" << "SSDBGrid1";
    }

    // Stricter than the two-row test: it counts what is really visible on the laptop's screen and
    // not the grid's own height, part of which could lie below the edge of the scrolling body.
    void referral_grid_in_view()
    {
        QFETCH(QString, form);
        QFETCH(QString, grid);
        QVERIFY2(open_form(form), qPrintable(form));
        QWidget* shown = test::open_child(area(), form);
        QVERIFY(shown);
        auto* referrals = shown->findChild<QTableView*>(grid);
        QVERIFY(referrals);
        QCoreApplication::processEvents();
        auto* body = shown->findChild<QScrollArea*>(QStringLiteral("entry_scroll"));
        QVERIFY(body);
        // The body must stand at its top when the screen opens. Nothing in this test scrolls, so
        // what is measured is what a user sees first.
        QCOMPARE(body->verticalScrollBar()->value(), 0);
        // Its tab in front, as a letter opens on another page of its own.
        for (QWidget* w = referrals; w && w != shown; w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                tabs->setCurrentWidget(w);
        QCoreApplication::processEvents();
        // Checked again because bringing another page forward can move the focus and with it the
        // scroll position.
        QCOMPARE(body->verticalScrollBar()->value(), 0);
        // What of the grid the screen shows: its header and three rows.
        const QRect seen = referrals->visibleRegion().boundingRect();
        // The region is in the grid's own coordinates, so a top of 0 means that the header is not
        // cut off above. A grid that is not visible has an empty region, which also gives 0 here
        // but fails at the row count.
        QCOMPARE(seen.top(), 0);
        // The header and the upper frame line are taken off before dividing. With 122 pixels seen,
        // a header of 30, a frame of 1 and rows of 30, 91 / 30 gives 3; with 118 seen, 87 / 30
        // gives 2 and the test fails.
        const int rows = (seen.height() - referrals->horizontalHeader()->height() - referrals->frameWidth())
            / referrals->verticalHeader()->defaultSectionSize();
        QVERIFY2(rows >= 3, qPrintable(QStringLiteral("%1 rows (%2 px)").arg(rows).arg(seen.height())));
        for (const char* name : {"m_update", "m_append"}) {
            auto* button = shown->findChild<QAbstractButton*>(QLatin1String(name));
            QVERIFY(button);
            // The button is seen whole with the body unscrolled. buttons_outside would scroll to
            // it first, so it cannot be used for this.
            QCOMPARE(button->visibleRegion().boundingRect(), button->rect());
        }
    }

    // The sender and receiver lists show each correspondent's serial beside
    // the name, the centre and project lists their codes.
    void lists_show_their_codes_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("box");
        // The order within `headings` counts: the book screens show the code first and then the
        // name, the letter screens the name first.
        QTest::addColumn<QStringList>("headings");
        QTest::newRow("book sender") << "kavon_auto_book_in" << "faras_list1" << QStringList{u("سريال"), u("نام")};
        QTest::newRow("book receiver") << "kavon_auto_book_out" << "gir_list1" << QStringList{u("سريال"), u("نام")};
        QTest::newRow("book centre") << "kavon_auto_book_in" << "center_list1" << QStringList{u("مركز"), u("نام")};
        QTest::newRow("book project") << "kavon_auto_book_in" << "projeh_list1" << QStringList{u("پروژه"), u("نام")};
        QTest::newRow("secretariat book sender") << "kavon_book_in" << "faras_list1" << QStringList{u("سريال"), u("نام")};
        QTest::newRow("letter sender") << "kavon_auto_nameh_in" << "faras_list" << QStringList{u("نام شخص"), u("سريال")};
        QTest::newRow("letter centre") << "kavon_auto_nameh_in" << "center_list" << QStringList{u("نام"), u("مركز")};
        QTest::newRow("letter project") << "kavon_auto_nameh_in" << "projeh_list" << QStringList{u("نام"), u("پروژه")};
    }

    void lists_show_their_codes()
    {
        QFETCH(QString, form);
        QFETCH(QString, box);
        QFETCH(QStringList, headings);
        QVERIFY(open_form(form));
        QWidget* shown = test::open_child(area(), form);
        QVERIFY(shown);
        auto* combo = shown->findChild<QComboBox*>(box);
        QVERIFY2(combo, qPrintable(box));
        // The headings exist only if the box's list is a table, so a plain list fails here with
        // the box's name.
        auto* list = qobject_cast<QTableView*>(combo->view());
        QVERIFY2(list, qPrintable(box));
        // Hidden columns are skipped, so a code that is in the model but not shown does not count.
        QStringList shown_headings;
        for (int c = 0; c < list->model()->columnCount(); ++c)
            if (!list->isColumnHidden(c))
                shown_headings << list->model()->headerData(c, Qt::Horizontal).toString();
        // Only the first two shown columns are compared, and further ones are allowed. With fewer
        // than two shown, mid gives a shorter list and the comparison fails.
        QCOMPARE(shown_headings.mid(0, 2), headings);
    }

    // A window, a dialog or a screen in the main window's area, is as wide
    // as its caption needs, so the caption is not cut.
    void captions_whole_data()
    {
        QTest::addColumn<bool>("child");
        QTest::newRow("dialog") << false;
        QTest::newRow("screen in the area") << true;
    }

    void captions_whole()
    {
        QFETCH(bool, child);
        // Installed before the window is made, so that setting the title and showing the window
        // both happen with it in place.
        install_whole_captions();
        const QString caption = u("فرم قطعي نمودن نامه هاي وارده & اتوماسيون اداري");
        auto* form = new QWidget;
        form->setWindowTitle(caption);
        // A small starting size, so that the width found later comes from the caption and not from
        // the form.
        form->resize(180, 120);
        QWidget* window = form;
        if (child) {
            // The area wraps the form in a sub-window. That one has the caption bar, so from here
            // on it is the one shown, measured and retitled, not the form.
            window = area()->addSubWindow(form);
        } else {
            // The dialog has no parent to delete it, so it deletes itself on closing. `window` is
            // therefore not touched after the close at the end.
            form->setAttribute(Qt::WA_DeleteOnClose);
            form->setWindowFlags(Qt::Dialog);
        }
        window->show();
        // Only a top-level window can be exposed: for the dialog window() is the dialog itself,
        // for the sub-window it is the main window.
        QVERIFY(QTest::qWaitForWindowExposed(window->window()));
        QCoreApplication::processEvents();
        QVERIFY2(window->width() >= caption_width(window, caption),
                 qPrintable(QStringLiteral("%1 < %2").arg(window->width()).arg(caption_width(window, caption))));
        // Retitled to a longer caption, it widens again.
        const QString longer = caption + u(" و پيگيري مكاتبات");
        // The title is set on the outer window, whose width is checked, and the events are
        // processed before it is measured again.
        window->setWindowTitle(longer);
        QCoreApplication::processEvents();
        QVERIFY(window->width() >= caption_width(window, longer));
        if (child) {
            // Within the area.
            QVERIFY(area()->viewport()->rect().contains(window->geometry()));
        }
        window->close();
        if (!child)
            QCoreApplication::processEvents();
    }

    // A look-up box's list, and a grid cell's, opens under the box from its
    // right edge and reaches leftwards, however wide the list.
    void lists_open_from_the_right_edge_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("look-up box") << "pick";
        QTest::newRow("referral grid cell") << "choice grid";
        QTest::newRow("line grid cell") << "line grid";
    }

    // The three kinds differ in how the combo box comes to be: the look-up box is one itself,
    // while the grids create theirs when a cell is edited. From there on the same steps measure
    // the list of whichever was found.
    void lists_open_from_the_right_edge()
    {
        QFETCH(QString, box);
        const QStringList names = {u("نام بسيار بلند يك شخص حقيقي"), u("ب")};
        QWidget holder;
        holder.setLayoutDirection(Qt::RightToLeft);
        // The place leaves room on the left for the widened list. The look-up box spans 400 to 550
        // on the screen, so its list of at least 350 starts no further right than 200 and is not
        // pushed back by the screen's edge.
        holder.setGeometry(300, 200, 400, 160);
        QComboBox* combo = nullptr;
        QAbstractItemView* grid = nullptr;
        if (box == QLatin1String("pick")) {
            auto* pick = new kit::pick_box(&holder);
            pick->setGeometry(100, 20, 150, 24);
            // The choices are asked for through a function, which holds its own copy of the names.
            pick->source = [names] {
                return std::vector<kit::pick_box::choice>{{QStringLiteral("1"), names.at(0)},
                                                          {QStringLiteral("2"), names.at(1)}};
            };
            combo = pick;
        } else if (box == QLatin1String("choice grid")) {
            documents::choice_grid::column c;
            c.caption = u("گيرنده");
            c.choices = names;
            auto* g = new documents::choice_grid(QStringLiteral("lines"), {c}, &holder);
            g->setGeometry(20, 20, 360, 120);
            grid = g;
        } else {
            kit::line_grid::column c;
            c.field = QStringLiteral("girandeh");
            c.caption = u("گيرنده");
            c.choices = [names] { return names; };
            auto* g = new kit::line_grid(QStringLiteral("lines"), {c}, &holder);
            g->setGeometry(20, 20, 360, 120);
            grid = g;
        }
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        if (grid) {
            // The grid has no combo box until a cell is being edited, and the editor may appear
            // only after some events, so the next two lines wait for it to exist and then to be
            // visible.
            grid->edit(grid->model()->index(0, 0));
            QTRY_VERIFY((combo = grid->findChild<QComboBox*>()) != nullptr);
            QTRY_VERIFY(combo->isVisible());
        }
        // The list is made at least 200 wider than its box. With equal widths a list opened from
        // the left edge would look the same as one opened from the right.
        combo->view()->setMinimumWidth(combo->width() + 200);
        combo->showPopup();
        // The view sits in a popup window of its own, and it is that window's place which counts.
        QWidget* popup = combo->view()->window();
        QTRY_VERIFY(popup->isVisible());
        // The point at x = width() lies one pixel past the box, while QRect::right() is the last
        // pixel inside. A box from 400 with width 150 gives 550 here, and a list ending with it
        // has right() 549, hence the + 1.
        const int box_right = combo->mapToGlobal(QPoint(combo->width(), 0)).x();
        QCOMPARE(popup->geometry().right() + 1, box_right);
        QVERIFY(popup->geometry().left() < combo->mapToGlobal(QPoint(0, 0)).x());
        combo->hidePopup();
    }

    void register_row_at_the_right_edge_data()
    {
        QTest::addColumn<QString>("form");
        // The heading expected at the right edge. It is not the same everywhere: the outgoing
        // receipts use a shorter one, and the statistics start with their key.
        QTest::addColumn<QString>("right_edge");
        QTest::newRow("automation book") << "kavon_auto_book_in" << u("رديف دفتر");
        QTest::newRow("secretariat book") << "kavon_book_in" << u("رديف دفتر");
        QTest::newRow("person cardex") << "kavon_auto_cardex_file" << u("رديف دفتر");
        QTest::newRow("subject cardex") << "kavon_auto_cardex_mozoh" << u("رديف دفتر");
        QTest::newRow("unit cardex") << "kavon_auto_cardex_vahead" << u("رديف دفتر");
        QTest::newRow("referral cardex") << "kavon_auto_cardex_arja" << u("رديف دفتر");
        QTest::newRow("copy cardex") << "kavon_auto_cardex_copy" << u("رديف دفتر");
        QTest::newRow("project cardex") << "kavon_auto_cardex_projeh" << u("رديف دفتر");
        QTest::newRow("secretariat project cardex") << "kavon_cardex_projeh" << u("رديف دفتر");
        QTest::newRow("incoming receipts") << "kavon_auto_rasead_in" << u("رديف دفتر");
        QTest::newRow("outgoing receipts") << "kavon_auto_rasead_out" << u("رديف");
        QTest::newRow("secretariat outgoing receipts") << "kavon_rasead_out" << u("رديف دفتر");
        QTest::newRow("referral receipts") << "kavon_rasead_arja" << u("رديف دفتر");
        QTest::newRow("unarchived letters") << "kavon_baygan" << u("رديف دفتر");
        QTest::newRow("subject statistics") << "kavon_amar_mozoh" << u("موضوع نامه");
    }

    void register_row_at_the_right_edge()
    {
        QFETCH(QString, form);
        QFETCH(QString, right_edge);
        QVERIFY2(open_form(form), qPrintable(form));
        QWidget* shown = test::open_child(area(), form);
        QVERIFY2(shown, qPrintable(form));
        QCoreApplication::processEvents();
        auto* grid = shown->findChild<kit::data_grid*>(QStringLiteral("SSDBGrid1"));
        QVERIFY(grid);
        // value(0) gives an empty string when no column is shown, so an empty grid fails the
        // comparison instead of reading past the list.
        const QStringList captions = captions_from_the_right(grid);
        QVERIFY2(captions.value(0) == right_edge, qPrintable(captions.join(QStringLiteral(" | "))));
    }

    void totals_stand_whole_in_the_window_data()
    {
        // The rows come from the registry, so a newly registered report with totals is tested
        // without a change here. The form name serves both as the row's name and as the key by
        // which the test finds the declaration again.
        QTest::addColumn<QString>("form");
        for (const kit::computed_report_decl* d : kit::registered_computed_reports())
            if (has_totals(*d))
                QTest::newRow(qPrintable(d->form_name)) << d->form_name;
    }

    // The screen is built straight from a changed declaration and not through open_form, which
    // would show the registered one with figures from the empty tables. Its calculations then fill
    // grids and totals with the widest figure, and the labels are measured as they stand.
    void totals_stand_whole_in_the_window()
    {
        QFETCH(QString, form);
        const kit::computed_report_decl* found = nullptr;
        for (const kit::computed_report_decl* d : kit::registered_computed_reports())
            if (d->form_name == form)
                found = d;
        QVERIFY(found);
        // A std::list does not move its elements when it grows, so this reference and the screen's
        // use of the declaration stay valid when later rows add theirs.
        const kit::computed_report_decl& decl = shown_decls_.emplace_back(widest_of(*found));
        auto* screen = new kit::computed_report_screen(decl, current_login());
        // Marked before it is shown, so that show_form puts it into the main window's area; the
        // sub-window check below proves that it did.
        kit::mark_child_screen(screen);
        show_form(screen);
        QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
        QVERIFY(sub);
        for (const kit::computed_trigger& t : decl.triggers)
            if (t.when == kit::computed_trigger::kind::calculate)
                QVERIFY2(screen->run(t), qPrintable(dialogues_.shown.join(u'|')));
        // A message during the calculation would mean that the figures on screen are not the ones
        // meant to be measured.
        QVERIFY2(dialogues_.shown.isEmpty(), qPrintable(dialogues_.shown.join(u'|')));
        QCoreApplication::processEvents();
        // Formatted by the same function as an amount box, so the text compared and its measured
        // width include the sign and any separators that it adds.
        const QString figure = kit::amount_box::shown(widest);
        QWidget* viewport = area()->viewport();
        const QRect room(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
        // The screen's inside without its frame. A total has to lie in this as well as in the
        // area's room, because a window can itself reach beyond the area.
        const QRect window(screen->mapToGlobal(QPoint(0, 0)), screen->size());
        for (const kit::computed_grid& g : decl.grids) {
            if (g.totals.empty())
                continue;
            // Labels on a page behind another one are not visible and would fail below, so the
            // grid's page is brought forward first. A grid outside the tabs gives -1 and needs no
            // change.
            if (const int page = page_of(screen->tabs(), screen->named_grid(g.grid)); page >= 0) {
                screen->tabs()->setCurrentIndex(page);
                QCoreApplication::processEvents();
            }
            QCoreApplication::processEvents();
            // The grid shows every column.
            kit::data_grid* grid = screen->named_grid(g.grid);
            // length() is the sum of the shown columns' widths. If it were more than the viewport,
            // the grid would scroll sideways and columns and totals could no longer stand under
            // one another.
            QVERIFY2(grid->horizontalHeader()->length() <= grid->viewport()->width(),
                     qPrintable(QStringLiteral("%1: columns %2 in %3")
                                    .arg(g.grid)
                                    .arg(grid->horizontalHeader()->length())
                                    .arg(grid->viewport()->width())));
            // Started anew for each grid, so totals are compared with their neighbours under the
            // same grid and not with those on other pages. An overlap up to 2 pixels wide passes:
            // labels 100 wide at x 100 and 198 share 198 and 199. Labels that do not meet have an
            // empty intersection of width 0.
            std::vector<QRect> taken;
            for (const kit::computed_total& t : g.totals) {
                QLabel* label = screen->total_label(t.box);
                QVERIFY2(label, qPrintable(t.box));
                QVERIFY2(label->isVisibleTo(screen), qPrintable(t.box));
                QCOMPARE(label->text(), figure);
                // Global coordinates, as for `window` and `room`, since the label's parent may be
                // a frame or page at any depth.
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
                // contentsRect leaves out the label's border and margins. A label cuts off text
                // that is too long while its text() stays complete, so comparing the text alone
                // would not show that the figure is cut.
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
            // Lists on a page that is not in front are passed over, as their columns may not have
            // been laid out yet. The page in front is the one of the last grid with totals.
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
        // The part of the free height that stands above the window: 0.25 for the runs, 0 for a
        // window at the very top.
        QTest::addColumn<double>("top_share");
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
        // The sub-window's position is relative to this viewport, so its size alone is enough to
        // work out the expected place.
        const QSize room = area()->viewport()->size();
        const QString at = QStringLiteral("%1,%2 %3x%4 in %5x%6")
                               .arg(sub->x())
                               .arg(sub->y())
                               .arg(sub->width())
                               .arg(sub->height())
                               .arg(room.width())
                               .arg(room.height());
        // The free width is halved: a window 800 wide in a room of 1366 belongs at 283. One pixel
        // either way is allowed for rounding.
        QVERIFY2(qAbs(sub->x() - (room.width() - sub->width()) / 2) <= 1, qPrintable(at));
        // With a room 600 high and a window of 400, 200 are free and a share of 0.25 puts the top
        // at 50, so 49 to 51 pass. With a share of 0 the expected top is 0 whatever the heights
        // are.
        QVERIFY2(qAbs(sub->y() - int((room.height() - sub->height()) * top_share)) <= 1, qPrintable(at));
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so its generated
// code has to be included below, after the class.
KAVON_DB_TEST_MAIN(tst_screens_at_laptop_size)
#include "tst_screens_at_laptop_size.moc"
