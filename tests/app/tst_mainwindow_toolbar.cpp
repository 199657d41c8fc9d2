/*
 * Exercises the main window's toolbar from its design table up to the effect of each triggered
 * button on screens, files, messages and the status bar. The window cases build a main_kavon from
 * a login_state, place screens from make_screen in its MDI area and, where a button is under test,
 * call trigger with the control's name. What the user would have been told is read back from a
 * recorder that is started before a case and stopped after it. The form registry and the current
 * rights outlive any single window, so an entry left in them is seen by the cases that run later.
 */
#include <algorithm>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "access/right_keys.h"
#include "access/user_rights.h"
#include "kit/opener.h"
#include "app/mainwindow/main_kavon.h"
#include "app/mainwindow/main_toolbar.h"
#include "app/mainwindow/shell_forms.h"
#include "app/mainwindow/toolbar_commands.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/printer_driver_form.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_document.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_windows.h"
#include "services/reports/saved_report.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"
#include "services/ui/look.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

// A screen with a grid named as the toolbar expects.
QWidget* make_screen(const QString& name, const QString& grid_name = QStringLiteral("SSDBGrid1"))
{
    // The screen is created without a parent; the caller hands it to addSubWindow, which takes it
    // over. Grid, model and box hang below it and are deleted with it.
    auto* screen = new QWidget;
    screen->setObjectName(name);
    screen->setWindowTitle(QStringLiteral("عنوان ") + name);
    auto* grid = new QTableView(screen);
    grid->setObjectName(grid_name);
    auto* model = new QStandardItemModel(2, 2, grid);
    model->setHorizontalHeaderItem(0, new QStandardItem(QStringLiteral("شرح")));
    // The key sits in Qt::UserRole, apart from the Persian caption the header displays, so the
    // column can be told by its key whatever its caption says.
    auto* gharar = new QStandardItem(QStringLiteral("قرارداد"));
    gharar->setData(QStringLiteral("gharar"), Qt::UserRole);
    model->setHorizontalHeaderItem(1, gharar);
    model->setData(model->index(0, 1), QStringLiteral("old"));
    grid->setModel(model);
    // The current cell is column 0, not the contract column. A number that later turns up at (0,
    // 1) was therefore put there by choosing the column, not by writing into the current cell.
    grid->setCurrentIndex(model->index(0, 0));
    auto* box = new QLineEdit(screen);
    box->setObjectName(QStringLiteral("mgharar"));
    box->setText(QStringLiteral("old"));
    set_child_form(screen, true);
    return screen;
}

// What the dialogue said (each kind with its text) and the answer its
// questions get.
struct message_log {
    test::dialogue_recorder dialogues;
    // Both references alias members of dialogues, which must stay declared above them: members are
    // initialised in declaration order, and the recorder has to exist before anything binds to it.
    QList<QPair<int, QString>>& shown = dialogues.said;
    short& answer = dialogues.answer;
};

} // namespace

// QtTest runs init and cleanup around every slot and every data row, so each starts with an empty
// log. dir_ is one folder for the whole run, so files left there by one case are still present in
// the next; the cases keep apart by using different file names.
class tst_mainwindow_toolbar : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    message_log log_;

private slots:
    void init()
    {
        log_.dialogues.start();
    }
    // QtTest calls this after a failed check as well, so recording ends with the case that began
    // it.
    void cleanup() { log_.dialogues.stop(); }

    // The table's order is the order on the strip: left must grow strictly from one entry to the
    // next, so two controls can't share a position. left counts from the right edge of a
    // right-to-left strip, which makes the first entry the rightmost one.
    void controls_stand_in_design_order()
    {
        const auto& designs = toolbar_controls();
        QCOMPARE(int(designs.size()), 30);
        QCOMPARE(designs.front().name, QStringLiteral("active_year"));
        QCOMPARE(designs.back().name, QStringLiteral("dashbord"));
        for (size_t i = 1; i < designs.size(); ++i)
            QVERIFY(designs[i].left > designs[i - 1].left);
        main_toolbar bar;
        for (const auto& s : designs) {
            QWidget* w = bar.control(s.name);
            QVERIFY2(w, qPrintable(s.name));
            QCOMPARE(w->objectName(), s.name);
            QCOMPARE(w->toolTip(), s.tool_tip);
            // Every tip is Persian: no Latin letter in it.
            QVERIFY2(std::none_of(s.tool_tip.begin(), s.tool_tip.end(),
                                  [](QChar c) { return c.isLetter() && c.unicode() < 0x80; }),
                     qPrintable(s.name));
        }
    }

    // Zooms 0 and 25 take the branch that expects the design unchanged, 50 and 75 the one that
    // expects enlarged controls.
    void zoom_layout_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::newRow("0") << 0;
        QTest::newRow("25") << 25;
        QTest::newRow("50") << 50;
        QTest::newRow("75") << 75;
    }

    // Compares the layout for a zoom with the layout for zoom 0, which serves as the design. Only
    // 50 and 75 change anything; for other values height, left and width must equal the design's.
    // Measures are in twips, not pixels.
    void zoom_layout()
    {
        QFETCH(int, zoom);
        const toolbar_layout design = toolbar_layout_for_zoom(0);
        const toolbar_layout l = toolbar_layout_for_zoom(zoom);
        if (zoom != 50 && zoom != 75) {
            QCOMPARE(l.panel_height, 405);
            for (size_t i = 0; i < l.controls.size(); ++i) {
                QCOMPARE(l.controls[i].left, design.controls[i].left);
                QCOMPARE(l.controls[i].width, design.controls[i].width);
            }
            return;
        }
        // 405 * 1.3 is 526.5, which qRound takes up to 527.
        QCOMPARE(l.panel_height, qRound(405 * 1.3));
        // The first control starts the chain, at 220 for zoom 50 and 420 for zoom 75. Its font
        // grows by 1 at both zooms, unlike the others, so the loop below starts at 1.
        QCOMPARE(l.controls[0].left, 120 + (zoom == 50 ? 100 : 300));
        QCOMPARE(l.controls[0].font_delta, 1);
        for (size_t i = 1; i < l.controls.size(); ++i) {
            const auto& g = l.controls[i];
            // Each control begins 100 after the end of the one before it, counted with that one's
            // already rounded width. Computing left from unrounded widths could differ by a unit
            // and fail here.
            QCOMPARE(g.left, l.controls[i - 1].left + l.controls[i - 1].width + 100);
            QCOMPARE(g.top, 60);
            const bool wide = g.name == QLatin1String("rec_count") || g.name == QLatin1String("rec_no");
            // The two record boxes widen more than the rest: a design width of 400 would become
            // 600 for them and 520 for any other control. Height grows by 1.3 for all of them.
            QCOMPARE(g.width, qRound(design.controls[i].width * (wide ? 1.5 : 1.3)));
            QCOMPARE(g.height, qRound(design.controls[i].height * 1.3));
            const bool grows = wide || g.name == QLatin1String("report_export") || g.name == QLatin1String("list_form");
            QCOMPARE(g.font_delta, grows ? (zoom == 50 ? 1 : 2) : 0);
        }
    }

    // Only typing is refused; set_rec_count still writes. setText leaves the cursor at the end, so
    // an editable box would read 1299 after these keys.
    void boxes_take_no_typing()
    {
        main_toolbar bar;
        bar.set_rec_count(QStringLiteral("12"));
        auto* box = static_cast<QLineEdit*>(bar.control(QStringLiteral("rec_count")));
        QTest::keyClicks(box, QStringLiteral("99"));
        QCOMPARE(bar.rec_count(), QStringLiteral("12"));
    }

    // The focused widget decides the target: with the grid focused only the cell may change, with
    // the box focused only the box. Without a picked number both must keep "old".
    void contract_picker_writes_only_a_picked_number_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("grid_value");
        QTest::addColumn<QString>("box_value");
        QTest::newRow("grid, picked") << "SSDBGrid1" << "1402/17" << "1402/17" << "old";
        QTest::newRow("grid, nothing picked") << "SSDBGrid1" << "" << "old" << "old";
        QTest::newRow("box, picked") << "mgharar" << "88" << "old" << "88";
        QTest::newRow("box, nothing picked") << "mgharar" << "" << "old" << "old";
    }

    void contract_picker_writes_only_a_picked_number()
    {
        QFETCH(QString, focus);
        QFETCH(QString, picked);
        QFETCH(QString, grid_value);
        QFETCH(QString, box_value);
        login_state state;
        main_kavon w(state);
        w.show();
        QWidget* screen = make_screen(QStringLiteral("gharar_sanad"));
        w.mdi_area()->addSubWindow(screen)->show();
        // The subwindow is activated before the focus is set, because the focused widget inside
        // the active screen is what tells the button where the number goes.
        w.mdi_area()->setActiveSubWindow(w.mdi_area()->subWindowList().first());
        screen->findChild<QWidget*>(focus)->setFocus();
        form_registry::instance().add(QStringLiteral("hasab_gharar"), [picked](const form_args&) {
            auto* picker = new QWidget;
            // This replacement picker carries its answer from the start, as the property the
            // toolbar reads once the picker is closed. No clicking inside it is needed.
            picker->setProperty("picked_contract_number", picked);
            return picker;
        });
        // The picker is modal: shown and closed again at once off screen.
        QTimer::singleShot(0, [] {
            // The timer is queued before trigger, since trigger doesn't return while the modal
            // picker is open; the callback runs from the picker's own event loop. Queued after
            // trigger, it would never get the chance to close it.
            if (QWidget* m = held_modal_screen())
                m->close();
        });
        w.toolbar()->trigger(QStringLiteral("gharar"));
        form_registry::instance().remove(QStringLiteral("hasab_gharar"));
        auto* grid = screen->findChild<QTableView*>(QStringLiteral("SSDBGrid1"));
        QCOMPARE(grid->model()->index(0, 1).data().toString(), grid_value);
        QCOMPARE(screen->findChild<QLineEdit*>(QStringLiteral("mgharar"))->text(), box_value);
    }

    // On a screen 1024 wide the strip narrows the spaces between its
    // controls, never a control: each keeps its width, inside the strip,
    // none over another; where there is room each stands at its place.
    void toolbar_fits_the_window_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("designed");
        QTest::newRow("1024 at zoom 25") << 25 << 1024 << false;
        QTest::newRow("1024 at zoom 0") << 0 << 1024 << false;
        QTest::newRow("wide enough") << 25 << 1600 << true;
    }

    void toolbar_fits_the_window()
    {
        QFETCH(int, zoom);
        QFETCH(int, width);
        QFETCH(bool, designed);
        login_state state;
        state.zoom_percent = short(zoom);
        main_kavon w(state);
        w.layout_toolbar_for_zoom(zoom);
        w.resize(width, 768);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Confirms that the window really got the requested width. If a minimum size or the
        // platform had changed it, the checks below would measure another case than the row names.
        QCOMPARE(w.width(), width);
        main_toolbar* bar = w.toolbar();
        QVERIFY(bar->isRightToLeft());
        // The strip itself stands at the window's right edge.
        QCOMPARE(bar->mapTo(&w, QPoint(bar->width(), 0)).x() + 8 >= w.width(), true);
        // Each control is tested against those placed before it, so every pair is compared exactly
        // once.
        std::vector<QRect> placed;
        for (const toolbar_geometry& g : toolbar_layout_for_zoom(zoom).controls) {
            QWidget* c = bar->control(g.name);
            QCOMPARE(c->width(), twips(g.width));
            // QRect::right() is x + width - 1, hence the strict comparison here and the extra 1
            // below. In a bar 1000 wide, a control at x 900 with width 80 has right() 979 and
            // stands 1000 - 979 - 1 = 20 from the edge.
            QVERIFY2(c->x() >= 0 && c->geometry().right() < bar->width(), qPrintable(g.name));
            // Placed from the right edge, in their designed spacing.
            if (designed)
                QCOMPARE(bar->width() - c->geometry().right() - 1, twips(g.left));
            for (const QRect& other : placed)
                QVERIFY2(!other.intersects(c->geometry()), qPrintable(g.name));
            placed.push_back(c->geometry());
        }
    }

    void window_list_leaves_out_main_forms()
    {
        login_state state;
        main_kavon w(state);
        w.show();
        // All three screens are made the same way, so carbar can only be left out because of its
        // name. The comparison below also fixes that the rest keep the order they were opened in.
        for (const QString& n : {QStringLiteral("payam"), QStringLiteral("carbar"), QStringLiteral("CENTER")})
            w.mdi_area()->addSubWindow(make_screen(n))->show();
        const auto rows = window_list_rows(w.mdi_area());
        QStringList names;
        for (const auto& r : rows)
            names << r.second;
        QCOMPARE(names, (QStringList{"payam", "CENTER"}));
        QCOMPARE(rows.front().first, QStringLiteral("عنوان payam"));
        // CENTER was opened last, so payam becoming the active screen shows that the call really
        // switched windows. An unknown name gives false.
        QVERIFY(bring_window_forward(w.mdi_area(), QStringLiteral("payam")));
        QCOMPARE(active_screen(w.mdi_area())->objectName(), QStringLiteral("payam"));
        QVERIFY(!bring_window_forward(w.mdi_area(), QStringLiteral("gone")));
    }

    // Walks the designer button through its three outcomes in turn: no layout file, a refused
    // question and an accepted one. The file belongs to the active screen and is named after it
    // with _REP.rpx appended.
    void designer_deletes_the_screens_layout()
    {
        login_state state;
        state.print_layout_folder = dir_.path();
        main_kavon w(state);
        w.show();
        w.mdi_area()->addSubWindow(make_screen(QStringLiteral("kavon_nameh_in")))->show();
        const QString layout = QDir(dir_.path()).filePath(QStringLiteral("kavon_nameh_in_REP.rpx"));

        // No layout file: the message says so.
        w.toolbar()->trigger(QStringLiteral("designer"));
        QCOMPARE(log_.shown.size(), 1);
        QCOMPARE(log_.shown[0].second, QStringLiteral(" فايل LAYOUT فرم فعال وجود ندارد "));

        // An empty file is enough, as only its existence counts. The QFile is a temporary and
        // closes at the end of this statement, so no open handle stands in the way when the button
        // deletes the file.
        QFile(layout).open(QIODevice::WriteOnly);
        log_.dialogues.start();
        log_.answer = 0;   // cancelled: the file stays
        w.toolbar()->trigger(QStringLiteral("designer"));
        QVERIFY(QFile::exists(layout));
        // Starting the recorder again empties the log, and the answer is set only after that,
        // before the question is asked.
        log_.dialogues.start();
        log_.answer = 1;
        w.toolbar()->trigger(QStringLiteral("designer"));
        QVERIFY(!QFile::exists(layout));
        QCOMPARE(log_.shown.last(), qMakePair(int(message_kind::notice), QStringLiteral(" حذف شد ")));
    }

    // The page settings and the designer are reached from their buttons.
    void page_settings_and_designer_open_from_the_toolbar()
    {
        login_state state;
        state.print_layout_folder = dir_.path();
        // Puts the real page settings and designer screens into the registry, where other cases
        // use small replacements. They are registered before the window is built and taken out by
        // name at the end, because unbuilt_buttons_say_so needs a registry without its own forms.
        register_shell_forms(state);
        main_kavon w(state);
        w.show();
        w.mdi_area()->addSubWindow(make_screen(QStringLiteral("kavon_book_REP")))->show();

        w.toolbar()->trigger(QStringLiteral("print_driver"));
        QWidget* settings = active_screen(w.mdi_area());
        QVERIFY(settings);
        QCOMPARE(settings->objectName(), QStringLiteral("printer_driver"));
        // The page settings are those of the report window that was in front.
        auto* page = qobject_cast<printer_driver_form*>(settings);
        QVERIFY(page);
        // The settings screen is itself the active one by now, so the name must have been taken
        // from the report window before the settings came forward.
        QCOMPARE(page->form_name(), QStringLiteral("kavon_book_REP"));

        // The file name has no _REP here, unlike the one the deleting case uses. With this file
        // present and designer_report registered, the same button opens the designer and shows no
        // message.
        QFile layout(QDir(dir_.path()).filePath(QStringLiteral("kavon_nameh_in.rpx")));
        QVERIFY(layout.open(QIODevice::WriteOnly));
        layout.close();
        w.mdi_area()->addSubWindow(make_screen(QStringLiteral("kavon_nameh_in")))->show();
        w.toolbar()->trigger(QStringLiteral("designer"));
        QWidget* designer = active_screen(w.mdi_area());
        QVERIFY(designer);
        QCOMPARE(designer->objectName(), QStringLiteral("designer_report"));
        QVERIFY(log_.shown.isEmpty());
        form_registry::instance().remove(QStringLiteral("printer_driver"));
        form_registry::instance().remove(QStringLiteral("designer_report"));
    }

    void clearing_a_grid_layout_closes_the_screen()
    {
        // This is the process-wide login state, held by reference, not a local one as in the other
        // cases. Its folder is therefore saved first and put back at the end.
        login_state& state = current_login();
        const QString saved_folder = state.grid_layout_folder;
        state.grid_layout_folder = dir_.path();
        main_kavon w(state);
        w.show();
        QWidget* screen = make_screen(QStringLiteral("file_real"), QStringLiteral("SSDBGrid2"));
        w.mdi_area()->addSubWindow(screen)->show();
        w.mdi_area()->setActiveSubWindow(w.mdi_area()->subWindowList().first());
        // Saving and clearing act on a grid, so one gets the focus first. It is found by type
        // because this screen's grid is called SSDBGrid2.
        screen->findChild<QTableView*>()->setFocus();
        // The file is named after the screen with a 1 added: file_real gives file_real1.grd.
        const QString file = QDir(dir_.path()).filePath(QStringLiteral("file_real1.grd"));

        w.toolbar()->trigger(QStringLiteral("save_attrib_grid"));
        QVERIFY(QFile::exists(file));
        w.toolbar()->trigger(QStringLiteral("clear_attrib_grid"));
        QVERIFY(!QFile::exists(file));
        // Closing may finish only after control is back in the event loop, so the check is
        // retried. It accepts a subwindow that has left the list as well as one still listed but
        // hidden.
        QTRY_VERIFY(w.mdi_area()->subWindowList().isEmpty() || !w.mdi_area()->subWindowList().first()->isVisible());
        state.grid_layout_folder = saved_folder;
    }

    void help_names_the_active_screen()
    {
        login_state state;
        main_kavon w(state);
        w.show();
        form_args seen;
        // The factory opens nothing and just keeps the arguments it was given. It writes to a
        // local by reference, so its entry must leave the registry before the slot returns.
        form_registry::instance().add(QStringLiteral("help_system"), [&seen](const form_args& args) {
            seen = args;
            return nullptr;
        });
        w.toolbar()->trigger(QStringLiteral("help"));
        // With no screen open the help falls back to the name "main" and a general caption; once
        // monshi_tel is in front, its name is passed instead.
        QCOMPARE(seen.value(QStringLiteral("help_form_name")).toString(), QStringLiteral("main"));
        QCOMPARE(seen.value(QStringLiteral("help_form_caption")).toString(), QStringLiteral("راهنماي عمومي سيستم"));
        w.mdi_area()->addSubWindow(make_screen(QStringLiteral("monshi_tel")))->show();
        w.toolbar()->trigger(QStringLiteral("help"));
        QCOMPARE(seen.value(QStringLiteral("help_form_name")).toString(), QStringLiteral("monshi_tel"));
        form_registry::instance().remove(QStringLiteral("help_system"));
    }

    // A button whose screen is not built yet says so in the status bar
    // with the menus' text: as its tip, and when it is pressed.
    void unbuilt_buttons_say_so_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("form");
        QTest::newRow("messages") << QStringLiteral("MESSAGE_CARBAR") << QStringLiteral("messager");
        QTest::newRow("cartable") << QStringLiteral("SOUND") << QStringLiteral("payam");
        QTest::newRow("dashboard") << QStringLiteral("dashbord") << QStringLiteral("hasab_dashbord");
        QTest::newRow("contracts") << QStringLiteral("gharar") << QStringLiteral("hasab_gharar");
    }
    void unbuilt_buttons_say_so()
    {
        QFETCH(QString, button);
        QFETCH(QString, form);
        // Precondition: the form must not be registered. An entry left behind by an earlier case
        // would stop this one here.
        QVERIFY(!form_registry::instance().contains(form));
        // The dashboard button checks its right before anything else is reported. Without this
        // flag the case would meet the refusal message instead of the status bar text.
        rights_result rights;
        rights.flags.right_dashbord = true;
        current_rights().set(rights);
        login_state state;
        main_kavon w(state);
        w.show();
        w.mdi_area()->addSubWindow(make_screen(QStringLiteral("monshi_tel")))->show();
        QWidget* control = w.toolbar()->control(button);
        // A missing screen leaves the button enabled so that pressing it can explain itself; a
        // menu action without its screen is disabled instead.
        QVERIFY(control->isEnabled());
        QCOMPARE(control->statusTip(), main_kavon::not_built_tip());
        w.toolbar()->trigger(button);
        QCOMPARE(w.statusBar()->currentMessage(), main_kavon::not_built_tip());
        QVERIFY(log_.shown.isEmpty());

        // Once the screen exists the button opens it and the tip is gone.
        int opened = 0;
        form_registry::instance().add(form, [&opened](const form_args&) -> QWidget* {
            ++opened;
            return nullptr;
        });
        // The tip is worked out again here, now that the form is in the registry.
        w.refresh_menus();
        QCOMPARE(control->statusTip(), QString());
        // The earlier press left its text in the status bar. It is cleared so that the empty
        // message checked below can only come from the second press.
        w.statusBar()->clearMessage();
        w.toolbar()->trigger(button);
        QCOMPARE(opened, 1);
        QCOMPARE(w.statusBar()->currentMessage(), QString());
        form_registry::instance().remove(form);
        current_rights().clear();
    }

    // "Load Report" of the export list opens the list of saved reports,
    // with no screen in front and without a question; a saved report
    // chosen there reopens in the viewer.
    void load_report_reopens_a_saved_report()
    {
        // A folder of its own, not dir_, so that the list of saved reports holds exactly the one
        // written here.
        QTemporaryDir folder;
        std::unique_ptr<QStandardItemModel> rows = std::make_unique<QStandardItemModel>(40, 1);
        // The report column finds its data by the key "name" stored under this role, not by the
        // column's position or caption.
        rows->setHeaderData(0, Qt::Horizontal, QStringLiteral("name"), column_name_role);
        for (int r = 0; r < 40; ++r)
            rows->setData(rows->index(r, 0), QStringLiteral("رديف %1").arg(r + 1));
        print_form_def def;
        def.name = QStringLiteral("file_real1_REP");
        def.layout = [] {
            register_outline decl;
            decl.title = QStringLiteral("ليست اشخاص حقيقي");
            decl.columns = {{QStringLiteral("نام"), QStringLiteral("name"), 3000}};
            return register_layout(QStringLiteral("file_real1_REP"), decl);
        };
        print_form form(def, report_context{});
        form.bind_rows(*rows);
        const auto document = form.run();
        // The report is run and saved directly, without the window, so the toolbar only has to
        // find and reopen it. file_transfer_folder below must point at the same folder.
        QVERIFY(save_report_document(*document, saved_report_path(folder.path(), QStringLiteral("اشخاص"))));

        login_state state;
        state.file_transfer_folder = folder.path();
        register_shell_forms(state);
        main_kavon w(state);
        w.show();
        QComboBox* list = w.toolbar()->report_export();
        // Choosing the entry doesn't open anything here; the trigger that follows acts on whatever
        // entry is current.
        list->setCurrentIndex(list->findText(QStringLiteral("Load Report")));
        w.toolbar()->trigger(QStringLiteral("report_export"));
        QWidget* saved = active_screen(w.mdi_area());
        QVERIFY(saved);
        QCOMPARE(saved->objectName(), QStringLiteral("load_report"));
        QVERIFY(log_.shown.isEmpty());
        auto* files = saved->findChild<QListWidget*>(QStringLiteral("list_File"));
        QCOMPARE(files->count(), 1);
        files->setCurrentRow(0);
        saved->findChild<QPushButton*>(QStringLiteral("ok"))->click();
        QWidget* viewer = active_screen(w.mdi_area());
        QVERIFY(viewer);
        QCOMPARE(viewer->objectName(), QStringLiteral("viewer"));
        QCOMPARE(viewer_form::instance()->view()->source()->page_count(), document->page_count());
        // Forty rows are there to fill more than one page. Were the report a single page, the
        // equal page counts above would say little about whether the right report was opened.
        QVERIFY(document->page_count() > 1);
        viewer->close();
        form_registry::instance().remove(QStringLiteral("load_report"));
        form_registry::instance().remove(QStringLiteral("printer_driver"));
        form_registry::instance().remove(QStringLiteral("designer_report"));
    }

    // Without rights the first three buttons are refused. The fax button gives a different
    // message, that the function isn't available in this program. The log keeps the order of the
    // presses, so each entry can be matched by its index.
    void flagged_buttons_check_their_right()
    {
        login_state state;
        main_kavon w(state);
        current_rights().clear();
        w.toolbar()->trigger(QStringLiteral("Certificate"));
        w.toolbar()->trigger(QStringLiteral("replication"));
        w.toolbar()->trigger(QStringLiteral("dashbord"));
        w.toolbar()->trigger(QStringLiteral("fax"));
        QCOMPARE(log_.shown.size(), 4);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(log_.shown[i].second, QStringLiteral(" امکان دسترسي نداريد "));
        QCOMPARE(log_.shown[3].second, QStringLiteral(" در اين برنامه امکان استفاده از اين قابليت وجود ندارد "));

        // A separate login_state serves only to obtain the table of right keys that compute_rights
        // needs to turn a granted key into rights.
        login_state keys;
        fill_right_keys(keys);
        current_rights().set(compute_rights(keys.right_keys, {QStringLiteral("menu_amkan_replication")}));
        // Empties the four messages logged above; otherwise the check for silence after the grant
        // would fail on them.
        log_.dialogues.start();
        w.toolbar()->trigger(QStringLiteral("replication"));
        QVERIFY(log_.shown.isEmpty());
        current_rights().clear();
    }
};

// The class has Q_OBJECT and is defined in a source file, so the moc output has to be included
// after it; without it the meta-object code would be missing at link time.
KAVON_TEST_MAIN(tst_mainwindow_toolbar)
#include "tst_mainwindow_toolbar.moc"
