/*
 * Checks how granted rights and installation markers decide which menu entries are shown and which
 * can be used. It works on three levels: the fixed menu_tree, a menu_state built over that tree
 * without any window, and a main_kavon whose actions also depend on the form registry. Granted
 * keys go through rights_of into apply_rights, and the outcome is read back with shown, enabled
 * and usable, or from the window's actions. Each call of apply_rights replaces the previous grant,
 * while a marker applied earlier keeps its effect.
 */
#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QtTest>

#include "access/right_keys.h"
#include "access/user_rights.h"
#include "kit/opener.h"
#include "app/mainwindow/main_kavon.h"
#include "app/mainwindow/main_toolbar.h"
#include "app/mainwindow/menu_state.h"
#include "app/mainwindow/menu_tree.h"
#include "services/login_state.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

// Fills a throwaway login_state and returns its key list, the full table that granted keys are
// looked up in.
QStringList right_table()
{
    login_state s;
    fill_right_keys(s);
    return s.right_keys;
}

// Letter case in the granted keys doesn't matter: menu_amkan_carbar takes effect although the tree
// spells that key MENU_AMKAN_CARBAR.
rights_result rights_of(const QStringList& keys)
{
    return compute_rights(right_table(), keys);
}

} // namespace

// The tree is one shared object that the slots only read, while each slot or data row builds its
// own menu_state. Grants and markers therefore don't carry over from one menu_state case to the
// next.
class tst_menus : public QObject {
    Q_OBJECT

private slots:
    void tree_is_complete()
    {
        const menu_tree& t = menu_tree::get();
        QCOMPARE(int(t.entries().size()), 172);
        // The comparisons in the loop add 0 or 1. Items, submenus and separators make 92 + 9 + 63
        // = 164, which leaves 8 of the 172 entries to other kinds. A new menu entry means changing
        // these totals along with the tree.
        int items = 0, submenus = 0, separators = 0, governed = 0;
        for (const auto& e : t.entries()) {
            items += e.kind == menu_kind::item;
            submenus += e.kind == menu_kind::submenu;
            separators += e.kind == menu_kind::separator;
            governed += !e.right_key.isEmpty();
        }
        QCOMPARE(items, 92);
        QCOMPARE(submenus, 9);
        QCOMPARE(separators, 63);
        QCOMPARE(governed, 84);   // 77 items and submenus, 7 module menus
        QStringList top;
        for (int i : t.top_level())
            top << t.at(i).name;
        QCOMPARE(top, (QStringList{"menu_amval", "menu_kavon_auto", "menu_kavon", "menu_gharar", "MENU_FILE",
                                   "menu_monshi", "menu_amkan", "end"}));
        // Every governed entry's key names it in the rights' effect table.
        for (const auto& e : t.entries())
            if (!e.right_key.isEmpty()) {
                // A key without an effect would be a right that governs nothing. Names are
                // compared in lower case because the tree and the effect table mix cases.
                const right_effect* eff = find_right_effect(e.right_key);
                QVERIFY2(eff, qPrintable(e.name));
                QCOMPARE(eff->target.toLower(), e.name.toLower());
            }
    }

    // The rows favour entries that break the usual pattern: a caption padded with blanks, a key
    // that differs from the entry's name, as in the move row, and entries with an empty key, which
    // no right governs. Captions must match exactly, trailing blanks included.
    void spot_items_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("opens");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<QString>("key");
        QTest::newRow("asset card") << "MENU_AMVAL_CART" << "menu_amval" << "كارت اموال" << "AMVAL_CART" << false << "MENU_AMVAL_CART";
        QTest::newRow("monthly run, no key") << "MENU_AMVAL_CALC_month" << "MENU_AMVAL_CALC" << "محاسبه/حذف استهلاك ماهيانه"
                                             << "amval_asset_calc" << false << "";
        QTest::newRow("fax, trailing blanks") << "menu_kavon_auto_fax" << "wererwew" << "مديريت FAX           "
                                              << "kavon_auto_fax" << false << "MENU_KAVON_AUTO_FAX";
        QTest::newRow("move, renamed key") << "menu_kavon_auto_sanad_move" << "menu_kavon_auto" << "جابجايي اسناد"
                                           << "kavon_auto_sanad_move" << true << "MENU_KAVON_AUTO_MOVE_SANAD";
        QTest::newRow("contracts log") << "menu_gharar_carbar" << "menu_gharar" << "كنترل كاربران"
                                       << "gharar_carbar_control" << false << "MENU_GHARAR_CARBAR_CONTROL";
        QTest::newRow("festival entry") << "fffsf" << "fkjdskfkd" << "حضور در جشنواره هاي خارجي"
                                        << "gharar_film_ayad_out_hozor" << false << "";
        QTest::newRow("caller id") << "menu_monshi_caller_id" << "menu_monshi" << "دفتر دستگاه Caller ID"
                                   << "monshi_caller_id" << false << "MENU_MONSHI_CALLER_ID";
        QTest::newRow("users") << "menu_amkan_carbar" << "menu_amkan" << "تعريف كاربر" << "carbar" << true << "MENU_AMKAN_CARBAR";
        QTest::newRow("year change") << "menu_amkan_new_daftar" << "menu_amkan" << "تغيير سال مالي " << "new_daftar" << true
                                     << "MENU_AMKAN_NEW_DAFTAR";
        QTest::newRow("centre setup") << "MENU_amkan_CENTER_SETUP" << "MENU_CENTER" << "تنظيمات مراكز" << "center_setup"
                                      << false << "MENU_AMKAN_CENTER_SETUP";
        QTest::newRow("to another server") << "menu_amkan_new_server" << "menu_amkan_new_year" << "به سرور ديگر"
                                           << "new_server" << false << "";
        QTest::newRow("workflow requests") << "menu_kavon_auto_car" << "menu_kavon_auto" << "مديريت گردش كار"
                                           << "kavon_auto_car" << false << "MENU_KAVON_AUTO_CAR";
        QTest::newRow("notices") << "menu_kavon_auto_payam" << "menu_kavon_auto" << "مديريت اطلاع رساني"
                                 << "kavon_auto_payam" << false << "MENU_KAVON_AUTO_PAYAM";
        QTest::newRow("drafted letters") << "menu_kavon_auto_nameh" << "menu_kavon_auto" << "مديريت تحرير نامه"
                                         << "kavon_auto_nameh" << false << "MENU_KAVON_AUTO_NAMEH";
        // A top-level entry: it has no parent, opens no form and has no key.
        QTest::newRow("exit") << "end" << "" << "خـروج " << "" << false << "";
    }

    void spot_items()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QString, opens);
        QFETCH(bool, modal);
        QFETCH(QString, key);
        const menu_tree& t = menu_tree::get();
        const menu_entry* e = t.find(name);
        QVERIFY(e);
        // Compared exactly, so the letter case of the name is fixed too, whatever spelling find
        // accepts.
        QCOMPARE(e->name, name);
        // parent is an index into the tree and negative at the top level. It is turned into an
        // empty name there, as the exit row expects, since at() needs a real index.
        QCOMPARE(e->parent < 0 ? QString() : t.at(e->parent).name, parent);
        QCOMPARE(e->caption, caption);
        QCOMPARE(e->opens, opens);
        QCOMPARE(e->modal, modal);
        QCOMPARE(e->right_key, key);
    }

    // The markers work in opposite directions: single_company hides its group, while cinema and
    // velmora reveal theirs. With cinema alone, the company and film groups show and the festival
    // group stays hidden.
    void markers_data()
    {
        QTest::addColumn<bool>("single_company");
        QTest::addColumn<bool>("cinema");
        QTest::addColumn<bool>("velmora");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        const QStringList company{"menu_company", "menu_amkan_companys", "menu_amkan_carbar", "menu_amkan_company_change",
                                  "menu_amkan_new_daftar"};
        const QStringList film{"menu_gharar_sanad_other", "menu_gharar_sanad_other_", "menu_gharar_sanad_film", "fffsf"};
        const QStringList festival{"menu_kavon_velmora", "menu_kavon_velmora1"};
        QTest::newRow("no markers") << false << false << false << company << (film + festival);
        QTest::newRow("all markers") << true << true << true << (film + festival) << company;
        QTest::newRow("cinema only") << false << true << false << (company + film) << festival;
        QTest::newRow("velmora only") << false << false << true << (company + festival) << film;
    }

    void markers()
    {
        QFETCH(bool, single_company);
        QFETCH(bool, cinema);
        QFETCH(bool, velmora);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        menu_state s(menu_tree::get());
        // Markers go in first and the rights after them, the order in which a later grant could
        // wrongly bring a hidden entry back.
        s.apply_markers({single_company, cinema, velmora});
        // A grant never shows what a marker hid.
        s.apply_rights(rights_of({"menu_amkan", "menu_amkan_carbar", "menu_gharar", "menu_kavon_auto",
                                  "menu_amkan_new_daftar", "menu_amkan_company_change", "menu_amkan_companys"}));
        for (const QString& n : shown)
            QVERIFY2(s.shown(n), qPrintable(n));
        for (const QString& n : hidden)
            QVERIFY2(!s.shown(n), qPrintable(n));
        // Holds in every row, even where single_company hides this entry: enabled tells of the
        // right alone, shown of visibility.
        QVERIFY(s.enabled(QStringLiteral("menu_amkan_carbar")));
    }

    void hidden_parent_keeps_a_granted_item_hidden()
    {
        menu_state s(menu_tree::get());
        // Only the item is granted, not its parent menu_kavon_auto. The item keeps its right but
        // is neither shown nor usable, because usable needs the whole path to be open.
        s.apply_rights(rights_of({"menu_kavon_auto_nameh_in"}));
        QVERIFY(s.enabled(QStringLiteral("menu_kavon_auto_nameh_in")));   // still the user's right
        QVERIFY(!s.shown(QStringLiteral("menu_kavon_auto_nameh_in")));
        QVERIFY(!s.usable(QStringLiteral("menu_kavon_auto_nameh_in")));
        // Designed invisible: a grant enables it without showing it.
        s.apply_rights(rights_of({"menu_gharar", "menu_gharar_report_modir"}));
        QVERIFY(s.enabled(QStringLiteral("menu_gharar_report_modir")));
        QVERIFY(!s.shown(QStringLiteral("menu_gharar_report_modir")));
    }

    void items_follow_their_rights()
    {
        menu_state s(menu_tree::get());
        // Three keys, one of them in capitals. menu_amkan_new_server has no key of its own and
        // becomes usable through its granted parent menu_amkan_new_year, whereas menu_amkan_carbar
        // has a key that isn't granted here.
        s.apply_rights(rights_of({"MENU_GHARAR", "menu_amkan", "menu_amkan_new_year"}));
        QVERIFY(s.shown(QStringLiteral("menu_gharar")));
        QVERIFY(!s.usable(QStringLiteral("menu_gharar_sanad")));       // no right of its own
        QVERIFY(s.usable(QStringLiteral("menu_gharar_collection")));   // no right governs it
        QVERIFY(!s.usable(QStringLiteral("menu_amkan_carbar")));
        QVERIFY(s.usable(QStringLiteral("menu_amkan_new_server")));
        QVERIFY(s.usable(QStringLiteral("end")));
        QVERIFY(!s.shown(QStringLiteral("menu_amval")));
        // A disabled submenu title closes its whole submenu.
        s.apply_rights(rights_of({"menu_amval"}));
        // This item has no key, but its parent MENU_AMVAL_CALC does, and only menu_amval was
        // granted. The disabled parent is enough to make the item unusable.
        QVERIFY(!s.usable(QStringLiteral("MENU_AMVAL_CALC_month")));
        QVERIFY(!s.usable(QStringLiteral("menu_amkan_new_server")));   // tools menu hidden now
        // Service mode opens entries regardless of the grant: just before it, neither menu_amkan
        // nor this item had a right.
        s.enter_service_mode();
        QVERIFY(s.usable(QStringLiteral("menu_amkan_carbar")));
    }

    void a_company_change_removes_rights()
    {
        menu_state s(menu_tree::get());
        s.apply_rights(rights_of({"menu_kavon", "menu_kavon_nameh_in", "menu_monshi", "menu_monshi_tel"}));
        QVERIFY(s.usable(QStringLiteral("menu_kavon_nameh_in")));
        QVERIFY(s.usable(QStringLiteral("menu_monshi_tel")));
        // The second grant is a subset of the first. If apply_rights added to the earlier rights,
        // menu_kavon_nameh_in would still be usable.
        s.apply_rights(rights_of({"menu_kavon"}));
        QVERIFY(!s.usable(QStringLiteral("menu_kavon_nameh_in")));
        QVERIFY(!s.shown(QStringLiteral("menu_monshi")));
        QVERIFY(s.shown(QStringLiteral("menu_kavon")));
    }

    void window_applies_rights_and_screens()
    {
        // In the window an action needs two things at once, the user's right and a registered
        // form. The case goes through right without form, neither of them, both, and form without
        // right.
        login_state state;
        main_kavon w(state);
        w.apply_rights(rights_of({"menu_monshi", "menu_monshi_tel", "menu_monshi_hozor", "MENU_AMKAN_FILTER"}));
        QVERIFY(w.menu(QStringLiteral("menu_monshi"))->menuAction()->isVisible());
        QVERIFY(!w.menu(QStringLiteral("menu_kavon"))->menuAction()->isVisible());
        // Granted, but its screen is not built yet.
        QVERIFY(!w.action(QStringLiteral("menu_monshi_tel"))->isEnabled());
        QVERIFY(!w.action(QStringLiteral("menu_monshi_gharar"))->isEnabled());

        int opened = 0;
        // The factory returns no widget and only counts its calls. It refers to a local, so the
        // entry is removed before the slot ends.
        form_registry::instance().add(QStringLiteral("monshi_tel"), [&opened](const form_args&) {
            ++opened;
            return nullptr;
        });
        form_registry::instance().add(QStringLiteral("monshi_gharar"), [](const form_args&) { return nullptr; });
        // Has the actions worked out again after the registry changed.
        w.refresh_menus();
        QVERIFY(w.action(QStringLiteral("menu_monshi_tel"))->isEnabled());
        QVERIFY(!w.action(QStringLiteral("menu_monshi_gharar"))->isEnabled());   // screen exists, right missing
        w.action(QStringLiteral("menu_monshi_tel"))->trigger();
        QCOMPARE(opened, 1);
        // Opened from another screen, the right is checked all the same.
        open_form(QStringLiteral("monshi_tel"));
        QCOMPARE(opened, 2);
        QVERIFY(!open_form(QStringLiteral("monshi_gharar")));

        // Toolbar buttons follow the same grant: MENU_AMKAN_FILTER enables the filter button,
        // while the printer and message buttons stay disabled for want of their rights.
        QVERIFY(w.toolbar()->control(QStringLiteral("filter"))->isEnabled());
        QVERIFY(!w.toolbar()->control(QStringLiteral("printer"))->isEnabled());
        QVERIFY(!w.toolbar()->control(QStringLiteral("MESSAGE_CARBAR"))->isEnabled());
        QVERIFY(w.toolbar()->control(QStringLiteral("search"))->isEnabled());   // never governed
        QVERIFY(w.action(QStringLiteral("end"))->isEnabled());
        form_registry::instance().remove(QStringLiteral("monshi_tel"));
        form_registry::instance().remove(QStringLiteral("monshi_gharar"));
    }

    void close_box_does_nothing_and_caption()
    {
        login_state state;
        main_kavon w(state);
        // Shown first, because the visibility check after the refused close would mean nothing on
        // a window that never appeared.
        w.show();
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        w.set_caption(QStringLiteral("شركت نمونه"), QStringLiteral("مدير"));
        // The title is a blank, the first argument, " - " and the second argument; the leading
        // blank is part of the expected text.
        QCOMPARE(w.windowTitle(), QStringLiteral(" شركت نمونه - مدير"));
        QCOMPARE(w.menuBar()->layoutDirection(), Qt::RightToLeft);
    }
};

KAVON_TEST_MAIN(tst_menus)
#include "tst_menus.moc"
