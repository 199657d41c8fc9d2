#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTreeView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QtTest>

#include "kit/opener.h"
#include "app/mainwindow/key_panels.h"
#include "app/mainwindow/main_kavon.h"
#include "app/mainwindow/main_toolbar.h"
#include "app/mainwindow/menu_tree.h"
#include "app/startup.h"
#include "kit/grid/screen_view.h"
#include "services/files/file_dialogs.h"
#include "services/login_state.h"
#include "services/reports/report_windows.h"
#include "services/ui/form_host.h"
#include "services/ui/show_form.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

QLabel* panel(main_kavon& w, int number)
{
    return w.statusBar()->findChild<QLabel*>(QStringLiteral("panel%1").arg(number));
}

// Letters in the Arabic block only (the key shortcut after a tab and a
// shortcut's ASCII letter in brackets aside).
bool persian_text(QString text)
{
    text = text.section(u'\t', 0, 0);
    text.remove(QRegularExpression(QStringLiteral("\\(&?[A-Za-z]\\)")));
    bool arabic = false;
    for (QChar c : text) {
        if (c.isLetter() && c.unicode() < 0x80)
            return false;
        arabic = arabic || (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF);
    }
    return arabic;
}

void press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyPress(target, key, modifiers);
    QTest::keyRelease(target, key, modifiers);
}

} // namespace

class tst_mainwindow_shell : public QObject {
    Q_OBJECT

private slots:
    // Qt's own buttons and context menus speak Persian once the translation
    // is installed.
    void qt_texts_are_persian()
    {
        QVERIFY(install_qt_translation());
        QVERIFY(install_qt_translation());   // a second call changes nothing

        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        const QString cancel = buttons.button(QDialogButtonBox::Cancel)->text();
        QVERIFY2(persian_text(cancel), qPrintable(cancel));

        QLineEdit box;
        std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        int texts = 0;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            ++texts;
            QVERIFY2(persian_text(a->text()), qPrintable(a->text()));
        }
        QVERIFY(texts > 0);
    }

    // The file dialog as the program shows it: every label, button, tip
    // and column in Persian (file names and a file's suffix aside), its
    // path boxes left to right.
    void file_dialog_is_persian()
    {
        QVERIFY(install_qt_translation());
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("نامه.xlsx")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(3000, 'x'));
        file.close();
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));
        for (const bool save : {false, true}) {
            QFileDialog dialog(nullptr, QStringLiteral("انتخاب"), folder.path());
            dialog.setOption(QFileDialog::DontUseNativeDialog, true);
            dialog.setLayoutDirection(Qt::RightToLeft);
            make_persian(dialog);
            dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            dialog.setNameFilters({QStringLiteral("همه فايلها (*)")});
            dialog.show();
            QStringList texts;
            for (QLabel* l : dialog.findChildren<QLabel*>())
                texts << l->text();
            for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
                texts << b->text() << b->toolTip();
            for (QAction* a : dialog.findChildren<QAction*>())
                texts << a->text();
            auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(list);
            QAbstractItemModel* model = list->model();
            for (int c = 0; c < model->columnCount(); ++c)
                texts << model->headerData(c, Qt::Horizontal).toString();
            QTRY_COMPARE(model->rowCount(list->rootIndex()), 2);
            for (int r = 0; r < 2; ++r)
                for (int c = 1; c < model->columnCount(); ++c) {
                    QString cell = model->index(r, c, list->rootIndex()).data().toString();
                    cell.remove(QRegularExpression(QStringLiteral(" [A-Za-z0-9]+$")));   // the suffix
                    cell.remove(QRegularExpression(QStringLiteral("[0-9/:. ]")));      // date, time, size
                    texts << cell;
                }
            for (const QString& t : texts)
                if (!t.trimmed().isEmpty())
                    QVERIFY2(persian_text(t), qPrintable(t));
            QCOMPARE(dialog.findChild<QWidget*>(QStringLiteral("lookInCombo"))->layoutDirection(), Qt::LeftToRight);
            QCOMPARE(dialog.findChild<QWidget*>(QStringLiteral("fileNameEdit"))->layoutDirection(), Qt::LeftToRight);
        }
    }

    // The shell's own windows fit a 1366 x 768 screen less a desktop
    // panel: the main window at every toolbar zoom, the saved-report list,
    // its viewer and the name dialog of a saved report.
    void shell_windows_fit_a_small_screen_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("zoom");
        QTest::newRow("main window") << "main" << 0;
        QTest::newRow("main window, zoom 50") << "main" << 50;
        QTest::newRow("main window, zoom 75") << "main" << 75;
        QTest::newRow("saved reports") << "load_report" << 0;
        QTest::newRow("saved report viewer") << "viewer" << 0;
        QTest::newRow("saved report name") << "save_report" << 0;
    }

    void shell_windows_fit_a_small_screen()
    {
        QFETCH(QString, window);
        QFETCH(int, zoom);
        const QSize work(1366, 768 - 48);
        login_state state;
        std::unique_ptr<QWidget> w;
        QSize needed;
        if (window == QLatin1String("main")) {
            auto* main = new main_kavon(state);
            main->layout_toolbar_for_zoom(zoom);
            w.reset(main);
            needed = main->minimumSizeHint();
        } else {
            if (window == QLatin1String("load_report"))
                w = std::make_unique<load_report_form>(QDir::tempPath());
            else if (window == QLatin1String("viewer"))
                w = std::make_unique<viewer_form>();
            else
                w = std::make_unique<save_report_dialog>(QStringLiteral("file_real1_REP"));
            w->show();
            needed = w->frameGeometry().size().expandedTo(w->minimumSizeHint());
        }
        QVERIFY2(needed.width() <= work.width() && needed.height() <= work.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(needed.width()).arg(needed.height())));
    }

    // Panels 7 to 9 show Caps Lock, Num Lock and Insert. Where the window
    // system cannot tell the locks a press of the key toggles its panel;
    // Shift+Insert and Ctrl+Insert (paste, copy) leave the typing mode.
    void key_panels_follow_the_keys()
    {
        login_state state;
        main_kavon w(state);
        w.keys()->read_locks = [] { return std::nullopt; };
        w.keys()->refresh();
        w.show();
        QLineEdit box(&w);
        box.setFocus();

        QCOMPARE(panel(w, 7)->text(), QStringLiteral("حروف بزرگ"));
        QCOMPARE(panel(w, 8)->text(), QStringLiteral("اعداد"));
        QCOMPARE(panel(w, 9)->text(), QStringLiteral("درج"));
        QVERIFY(!panel(w, 7)->isEnabled() && !panel(w, 8)->isEnabled() && !panel(w, 9)->isEnabled());

        press(&box, Qt::Key_CapsLock);
        QVERIFY(panel(w, 7)->isEnabled());
        QVERIFY(!panel(w, 8)->isEnabled());
        press(&box, Qt::Key_NumLock);
        QVERIFY(panel(w, 8)->isEnabled());
        press(&box, Qt::Key_CapsLock);
        QVERIFY(!panel(w, 7)->isEnabled());

        press(&box, Qt::Key_Insert);
        QVERIFY(w.keys()->insert_on());
        QVERIFY(panel(w, 9)->isEnabled());
        press(&box, Qt::Key_Insert, Qt::ShiftModifier);
        press(&box, Qt::Key_Insert, Qt::ControlModifier);
        QVERIFY(w.keys()->insert_on());
        press(&box, Qt::Key_Insert);
        QVERIFY(!w.keys()->insert_on());
        QVERIFY(!panel(w, 9)->isEnabled());
    }

    // Each press counts once while it travels up to the window, and the
    // next press counts again even where it is built at the address of the
    // last one (as events of one caller often are) with the same time.
    void key_panels_count_each_press_once()
    {
        login_state state;
        main_kavon w(state);
        w.keys()->read_locks = [] { return std::nullopt; };
        w.keys()->refresh();
        w.show();
        QLineEdit box(&w);
        alignas(QKeyEvent) unsigned char place[sizeof(QKeyEvent)];
        for (const bool on : {true, false, true}) {
            auto* key = new (place) QKeyEvent(QEvent::KeyPress, Qt::Key_NumLock, Qt::NoModifier);
            QApplication::sendEvent(&box, key);
            key->~QKeyEvent();
            QCOMPARE(w.keys()->num_on(), on);
        }
    }

    // The window system's word wins over counting presses.
    void lock_panels_read_the_window_system()
    {
        login_state state;
        main_kavon w(state);
        key_panels::locks held{true, false};
        w.keys()->read_locks = [&held] { return std::optional<key_panels::locks>(held); };
        w.keys()->refresh();
        QVERIFY(panel(w, 7)->isEnabled());
        QVERIFY(!panel(w, 8)->isEnabled());
        held = {false, true};
        QLineEdit box(&w);
        press(&box, Qt::Key_NumLock);
        QVERIFY(!panel(w, 7)->isEnabled());
        QVERIFY(panel(w, 8)->isEnabled());
    }

    // An item whose screen is not built yet says so in the status bar, and
    // stops saying it once the screen is registered.
    void unbuilt_items_say_so()
    {
        const menu_entry* item = nullptr;
        for (const menu_entry& e : menu_tree::get().entries())
            if (e.kind == menu_kind::item && !e.opens.isEmpty() && !form_registry::instance().contains(e.opens)) {
                item = &e;
                break;
            }
        QVERIFY(item);
        login_state state;
        main_kavon w(state);
        QCOMPARE(w.action(item->name)->statusTip(), main_kavon::not_built_tip());

        // The pointer over the disabled item shows the tip in the status
        // bar; moving off it or closing the menu takes it away.
        w.show();
        QAction* action = w.action(item->name);
        QVERIFY(!action->isEnabled());
        QMenu* menu = nullptr;
        for (QObject* owner : action->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(owner))
                menu = m;
        QVERIFY(menu);
        menu->popup(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        auto move_to = [menu](const QPoint& at) {
            QMouseEvent move(QEvent::MouseMove, at, menu->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(menu, &move);
        };
        move_to(menu->actionGeometry(action).center());
        QCOMPARE(w.statusBar()->currentMessage(), main_kavon::not_built_tip());
        move_to(QPoint(-5, -5));
        QCOMPARE(w.statusBar()->currentMessage(), QString());
        move_to(menu->actionGeometry(action).center());
        menu->hide();
        QCOMPARE(w.statusBar()->currentMessage(), QString());

        form_registry::instance().add(item->opens, [](const form_args&) { return nullptr; });
        w.refresh_menus();
        QCOMPARE(w.action(item->name)->statusTip(), QString());
        form_registry::instance().remove(item->opens);
    }

    // A register that runs modal keeps the toolbar's commands on the active
    // screen: they act on it, while the menus, the other toolbar commands
    // and the screens behind it wait until it closes.
    void modal_screen_keeps_the_toolbar_for_itself()
    {
        login_state state;
        main_kavon w(state);
        w.show();
        auto* behind = new QWidget;
        behind->setObjectName(QStringLiteral("behind"));
        set_child_form(behind);
        show_form(behind);
        QCOMPARE(kit::active_screen(form_host()), behind);
        QWidget* sound = w.toolbar()->control(QStringLiteral("SOUND"));
        QWidget* printer = w.toolbar()->control(QStringLiteral("printer"));
        QVERIFY(sound->isEnabled());
        printer->setEnabled(true);

        QWidget modal;
        modal.setObjectName(QStringLiteral("modal_register"));
        QPointer<QWidget> preview;
        bool checked = false;
        QTimer::singleShot(0, [&] {
            QCOMPARE(held_modal_screen(), &modal);
            QCOMPARE(kit::active_screen(form_host()), &modal);
            QVERIFY(!w.menuBar()->isEnabled());
            QVERIFY(!sound->isEnabled());
            QVERIFY(printer->isEnabled());
            QVERIFY(!behind->isEnabled());
            // A screen opened meanwhile (a print preview) opens above it,
            // not behind it in the area, and is the active one.
            auto* titles = new QWidget;
            titles->setObjectName(QStringLiteral("tittle_report"));
            set_child_form(titles);
            show_form(titles);
            QVERIFY(titles->isWindow());
            QCOMPARE(titles->parentWidget(), &modal);
            const QRect area(form_host()->mapToGlobal(QPoint(0, 0)), form_host()->size());
            QVERIFY2(area.contains(titles->frameGeometry()), "over the main window's area, under the toolbar");
            QCOMPARE(kit::active_screen(form_host()), titles);
            titles->close();
            QCOMPARE(kit::active_screen(form_host()), &modal);
            preview = new QWidget;
            preview->setObjectName(QStringLiteral("company_REP"));
            set_child_form(preview);
            show_form(preview);
            QCOMPARE(kit::active_screen(form_host()), preview.data());
            checked = true;
            modal.close();
        });
        show_form(&modal);
        QVERIFY(checked);
        // Still open when the register closed: moved into the area.
        QVERIFY(preview);
        QVERIFY(!preview->isWindow());
        QCOMPARE(form_host()->activeSubWindow()->widget(), preview.data());
        // ... and shown there, not an empty frame.
        QVERIFY(preview->isVisible());
        close_form(preview);
        QCOMPARE(held_modal_screen(), nullptr);
        QVERIFY(w.menuBar()->isEnabled());
        QVERIFY(sound->isEnabled());
        QVERIFY(behind->isEnabled());
        QCOMPARE(kit::active_screen(form_host()), behind);
        modal.setParent(nullptr);
    }

    // A window that closes gives the front back to the window it was opened
    // from (the one in front when it first came to the front), not to the
    // window the area would take next; one whose opener closed first goes
    // back to that opener's opener, and closing a window behind the front
    // leaves the front as it is. Steps: "open X", "front X", "close X", and
    // "close X open Y" or "close X front Y" at once.
    void closing_returns_to_the_opener_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("front");
        QTest::newRow("back to its opener") << QStringList{"open A", "open B", "open C", "close C"} << "B";
        QTest::newRow("the opener, not the last in front")
            << QStringList{"open A", "open B", "front A", "open C", "front B", "front C", "close C"} << "A";
        QTest::newRow("the opener's opener once the opener closed")
            << QStringList{"open A", "open B", "open C", "front A", "open D", "front B", "close B", "front C", "close C"}
            << "A";
        QTest::newRow("closing a window behind keeps the front")
            << QStringList{"open A", "open B", "open C", "close B"} << "C";
        QTest::newRow("reopened, from where it opens now")
            << QStringList{"open A", "open B", "open C", "close C", "front A", "open C", "front B", "front C", "close C"} << "A";
        QTest::newRow("the last window closes") << QStringList{"open A", "open B", "close A", "close B"} << "";
        // A screen that closes and at once opens the next: the next stays in front.
        QTest::newRow("closed and followed at once") << QStringList{"open A", "open B", "open C", "close C open D"} << "D";
        QTest::newRow("closed and an open one called at once")
            << QStringList{"open A", "open B", "open C", "open D", "close D front B"} << "B";
    }

    void closing_returns_to_the_opener()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, front);
        login_state state;
        main_kavon w(state);
        w.resize(1200, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QMap<QString, QPointer<QWidget>> screens;
        const auto open = [&](const QString& name) {
            auto* screen = new QWidget;
            screen->setObjectName(name);
            screen->resize(300, 200);
            set_child_form(screen);
            show_form(screen);
            screens[name] = screen;
        };
        for (const QString& step : steps) {
            const QString what = step.section(u' ', 0, 0);
            const QString name = step.section(u' ', 1, 1);
            if (what == QLatin1String("open")) {
                open(name);
            } else if (what == QLatin1String("front")) {
                QVERIFY2(screens.value(name), qPrintable(step));
                w.mdi_area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(screens[name]->parentWidget()));
            } else {
                QVERIFY2(screens.value(name), qPrintable(step));
                close_form(screens[name]);
                const QString then = step.section(u' ', 3, 3);
                if (step.section(u' ', 2, 2) == QLatin1String("open"))
                    open(then);
                else if (step.section(u' ', 2, 2) == QLatin1String("front"))
                    w.mdi_area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(screens[then]->parentWidget()));
            }
            QApplication::processEvents();
            QApplication::processEvents();
        }
        QMdiSubWindow* active = w.mdi_area()->activeSubWindow();
        QCOMPARE(active && active->isVisible() && active->widget() ? active->widget()->objectName() : QString(), front);
        w.mdi_area()->closeAllSubWindows();
        QApplication::processEvents();
    }

    // Before the login shows the main window, a first-run screen opened
    // from the modal login form is the top modal window itself: held under
    // the hidden main window it would sit behind the login's modality and
    // take no click.
    void modal_screen_before_the_main_window_shows_is_usable()
    {
        login_state state;
        main_kavon w(state);
        QDialog login;
        QWidget screen;
        bool checked = false;
        QTimer::singleShot(0, &login, [&] {
            QTimer::singleShot(0, &screen, [&] {
                QCOMPARE(held_modal_screen(), nullptr);
                QCOMPARE(screen.parentWidget(), nullptr);
                QCOMPARE(screen.windowModality(), Qt::ApplicationModal);
                QCOMPARE(QApplication::activeModalWidget(), &screen);
                QVERIFY(w.menuBar()->isEnabled());
                checked = true;
                screen.close();
            });
            show_form(&screen);
            login.accept();
        });
        login.exec();
        QVERIFY(checked);
    }
};

KAVON_TEST_MAIN(tst_mainwindow_shell)
#include "tst_mainwindow_shell.moc"
