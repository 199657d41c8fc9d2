/*
 * Pins the contents of the rights catalogue and checks that the catalogue, the right-key table and
 * the effect table agree with one another. Catalogue rows are looked up by grid and position;
 * rights are worked out by compute_rights, which takes the key table and a user's stored keys and
 * yields target states and flags. Stored keys are passed as plain string lists, so the tests
 * depend on no saved user and on no order among themselves. The counts and slot numbers are
 * literals, so a change to one of the three tables has to be followed here.
 */
#include <QSet>
#include <QtTest>

#include "access/right_keys.h"
#include "access/rights_catalogue.h"
#include "access/user_rights.h"
#include "services/login_state.h"
#include "tests/support/test_main.h"

using namespace kavon;

class tst_rights_catalogue : public QObject {
    Q_OBJECT

    static QStringList table()
    {
        // fill_right_keys writes into a login_state, so a temporary one is filled and only its key
        // list is handed on; no test sees another's copy.
        login_state state;
        fill_right_keys(state);
        return state.right_keys;
    }

private slots:
    void grids_and_rows_are_complete()
    {
        const auto& c = rights_catalogue::get();
        QCOMPARE(int(c.menu_grids().size()), 17);
        QCOMPARE(c.menu_row_count(), 443);
        QCOMPARE(int(c.report_grids().size()), 13);
        QCOMPARE(c.report_row_count(), 574);
        // There are 14 tab captions against 13 report grids, so the two lists cannot be walked to
        // the end with one index.
        QCOMPARE(c.report_tab_captions().size(), 14);
        QCOMPARE(c.report_tab_captions().last(), QStringLiteral("داشبورد مديريت"));
        // A menu grid's tab number equals its position, 0 to 16. Two grids swapped would pass the
        // counts above and fail here.
        for (int i = 0; i < 17; ++i)
            QCOMPARE(c.menu_grids()[i].tab, i);
    }

    void menu_rows_follow_the_key_rules()
    {
        for (const auto& g : rights_catalogue::get().menu_grids())
            for (const auto& r : g.rows) {
                // A key has to begin with its own grid's prefix, so a row moved to another grid
                // needs a key that fits there.
                QVERIFY2(r.key.startsWith(g.key_prefix), qPrintable(r.key));
                QCOMPARE(r.key, r.key.toLower());
                // Both limits are inclusive: a key of 30 characters passes, one of 31 fails.
                // QString counts UTF-16 units, so a Persian letter counts as one.
                QVERIFY2(r.key.size() <= 30, qPrintable(r.key));
                QVERIFY2(r.caption.size() <= 59, qPrintable(r.key));
                // Keys beginning with menu_kavon_auto also begin with menu_kavon, so a test on the
                // shorter text could not tell them apart; this grid is checked for them
                // separately.
                if (g.name != QLatin1String("SSDBGrid_kavon"))
                    continue;
                QVERIFY(!r.key.startsWith(QLatin1String("menu_kavon_auto")));
            }
    }

    void spot_rows_data()
    {
        // Rows are numbered from 1. Blanks at either end of a caption belong to the expected text,
        // as the comparison is exact.
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("key");
        QTest::newRow("ledger first") << "SSDBGrid_hasab" << 1 << " حسابداري مالي - تعريف طبقه حساب" << "menu_hasab_tabag";
        QTest::newRow("dashboard whole") << "SSDBGrid_ruved" << 1 << "داشبورد مديريت" << "menu_hasab_ruved";
        QTest::newRow("stock trailing blank") << "SSDBGrid_stock" << 1 << " انبارداري - اسناد وارده " << "menu_stock_sanad_resid";
        QTest::newRow("stock base") << "SSDBGrid_stock" << 34 << "اطلاعات پايه - طبقه اصلي" << "menu_stock12";
        // Rows 4 and 6 have different captions but one key, so a user holding that key has both.
        // The key table repeats it too, in slots 99 and 101.
        QTest::newRow("anbar shared 4") << "SSDBGrid_anbar" << 4 << " حسابداري انبار - تنظيمات انبارداري " << "menu_anbar_setup";
        QTest::newRow("anbar shared 6") << "SSDBGrid_anbar" << 6 << " حسابداري انبار - تنظيمات حسابداري انبار " << "menu_anbar_setup";
        QTest::newRow("tolid whole") << "SSDBGrid_tolid" << 6 << "توليد - غير قطعي نمودن" << "menu_tolid_unfinal";
        QTest::newRow("automation subjects") << "SSDBGrid_auto" << 22 << "اطلاعات پايه - ليست موضوعات" << "menu_kavon_auto2";
        QTest::newRow("tools administrator") << "SSDBGrid_amkan" << 11 << " امكانات - تعريف كاربر" << "menu_amkan_carbar";
        QTest::newRow("amval own key") << "SSDBGrid_amval" << 17 << "اطلاعات پايه - تعريف اداره كل" << "menu_amval2";
        QTest::newRow("last tools") << "SSDBGrid_amkan" << 31 << " امكانات - امکان رويت داشبورد مديريتي" << "menu_amkan_dashbord";
    }

    void spot_rows()
    {
        QFETCH(QString, grid);
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(QString, key);
        const right_grid* g = rights_catalogue::get().menu_grid(grid);
        QVERIFY(g);
        // `at` counts from 0, so row 34 of the data is element 33.
        QCOMPARE(g->rows.at(row - 1).caption, caption);
        QCOMPARE(g->rows.at(row - 1).key, key);
    }

    void report_rows()
    {
        const auto& c = rights_catalogue::get();
        // Report grids are found by a short word, not by their name: `gharar` leads to
        // ssdbgrid_gharar1. The indexes below count from 0, so 31 and 32 are the 32nd and 33rd
        // rows.
        const right_grid* tolid = c.report_grid_for_word(QStringLiteral("tolid"));
        QVERIFY(tolid);
        QCOMPARE(tolid->rows.at(31).caption, tolid->rows.at(32).caption);   // one right twice
        QCOMPARE(c.report_grid_for_word(QStringLiteral("gharar"))->name, QStringLiteral("ssdbgrid_gharar1"));
        QCOMPARE(c.report_grid_for_word(QStringLiteral("hasab"))->rows.at(80).caption, QStringLiteral("درصد عملكرد "));
        // same_caption takes the Persian keheh (U+06A9) and the Arabic kaf (U+0643) as one letter
        // and overlooks a trailing blank; the left text differs in both ways. The next check shows
        // that other wording still counts as different.
        QVERIFY(same_caption(QString::fromUtf8("\u06A9اردكس مركز "), QString::fromUtf8("\u0643اردکس مركز")));
        QVERIFY(!same_caption(QStringLiteral("آمار مراكز"), QStringLiteral("آمار پروژه ها")));
    }

    void right_key_table_matches_the_catalogue()
    {
        const QStringList t = table();
        QCOMPARE(t.size(), right_key_slot_count);
        QCOMPARE(t.at(99), QStringLiteral("menu_anbar_setup"));
        QCOMPARE(t.at(101), QStringLiteral("menu_anbar_setup"));
        QCOMPARE(t.at(310), QStringLiteral("menu_amkan_dashbord"));
        QVERIFY(t.at(311).isEmpty() && t.last().isEmpty());
        const QSet<QString> filled(t.begin(), t.begin() + 311);
        // Slots 0 to 310 are 311 entries but 310 distinct keys, because menu_anbar_setup stands
        // twice. One more repeated key would bring the count down to 309.
        QCOMPARE(filled.size(), 310);

        const QStringList catalogue = rights_catalogue::get().menu_keys();
        const QSet<QString> in_catalogue(catalogue.begin(), catalogue.end());
        // Keys in the table that no catalogue row offers. The comparison ignores order but wants
        // exactly these four, so a key misspelt on either side shows up here as a fifth.
        QSet<QString> without_row = filled - in_catalogue;
        QCOMPARE(without_row, (QSet<QString>{QStringLiteral("menu_stock_part"), QStringLiteral("menu_tolid_program_month"),
                                             QStringLiteral("menu_tolid_product_doreh"), QStringLiteral("menu_person")}));
        // Catalogue keys outside the table: the base-data keys and two send keys.
        const QSet<QString> outside = in_catalogue - filled;
        QVERIFY(outside.contains(QStringLiteral("menu_amval_send2auto")));
        QVERIFY(outside.contains(QStringLiteral("menu_person_send2auto")));
        QVERIFY(!outside.contains(QStringLiteral("menu_kavon_auto_base")));
    }

    void effect_table_is_reachable_by_deny()
    {
        const auto& effects = right_effects();
        QCOMPARE(int(effects.size()), 113);
        QSet<QString> upper;
        // The effect table writes its keys in capitals, so the table's keys are raised to meet
        // them. An effect whose key is not in the table would not be switched off, since denial
        // goes by the table.
        for (const QString& k : table())
            upper.insert(k.toUpper());
        int items = 0, menus = 0, controls = 0, flags = 0;
        for (const auto& e : effects) {
            QVERIFY2(upper.contains(e.key), qPrintable(e.key));
            switch (e.kind) {
            case right_target_kind::menu_item: ++items; break;
            case right_target_kind::module_menu: ++menus; break;
            case right_target_kind::toolbar_control: ++controls; break;
            case right_target_kind::flag: ++flags; break;
            }
        }
        // The four kinds make up the whole effect table: 77 + 7 + 5 + 24 = 113. A new effect
        // changes the total and the count of its kind together, and a new flag also needs its name
        // in right_flags.
        QCOMPARE(items, 77);
        QCOMPARE(menus, 7);
        QCOMPARE(controls, 5);
        QCOMPARE(flags, 24);
        QCOMPARE(right_flags::names().size(), 24);
    }

    void grant_data()
    {
        // `enabled` is the state expected of menu_kavon_nameh_in for a user holding only `stored`.
        // Letter case is ignored, but a trailing blank makes it another key.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("lower") << "menu_kavon_nameh_in" << true;
        QTest::newRow("upper") << "MENU_KAVON_NAMEH_IN" << true;
        QTest::newRow("mixed") << "Menu_Kavon_Nameh_IN" << true;
        QTest::newRow("trailing blank") << "menu_kavon_nameh_in " << false;
        QTest::newRow("other module") << "menu_hasab_sanad" << false;
    }

    void grant()
    {
        QFETCH(QString, stored);
        QFETCH(bool, enabled);
        const rights_result r = compute_rights(table(), {stored});
        // The state is an optional: false means denied, empty means there is no such target.
        // Comparing with a filled optional keeps a missing target from passing as a denied one.
        QCOMPARE(r.state(right_target_kind::menu_item, QStringLiteral("menu_kavon_nameh_in")), std::optional<bool>(enabled));
        // Holding a key and reaching a target are separate: the key with the trailing blank is
        // held as stored although it switched nothing on.
        QVERIFY(r.has_right(stored));
    }

    void deny_reaches_every_target_and_nothing_else()
    {
        const rights_result none = compute_rights(table(), {});
        QCOMPARE(int(none.targets.size()), 113);
        for (const auto& t : none.targets)
            QVERIFY(!t.on);
        // Renamed targets: the key names another item.
        const rights_result r = compute_rights(table(), {QStringLiteral("menu_gharar_carbar_control"),
                                                         QStringLiteral("menu_kavon_auto_move_sanad"),
                                                         QStringLiteral("menu_amkan_royat"),
                                                         QStringLiteral("menu_kavon_auto_report_modir")});
        // The stored menu_gharar_carbar_control switches on menu_gharar_carbar, and
        // menu_kavon_auto_move_sanad switches on MENU_KAVON_AUTO_SANAD_MOVE, so a target cannot be
        // looked up by the stored key alone.
        QCOMPARE(r.state(right_target_kind::menu_item, QStringLiteral("menu_gharar_carbar")), std::optional<bool>(true));
        QCOMPARE(r.state(right_target_kind::menu_item, QStringLiteral("MENU_KAVON_AUTO_SANAD_MOVE")), std::optional<bool>(true));
        QVERIFY(r.flags.can_view_documents);
        // This key is held, yet no menu item goes by its name, so the state is empty and not off.
        QVERIFY(!r.state(right_target_kind::menu_item, QStringLiteral("menu_kavon_auto_report_modir")).has_value());
        // Without the table nothing is denied, so only grants appear.
        const rights_result partial = compute_rights({}, {QStringLiteral("menu_amkan")});
        QCOMPARE(int(partial.targets.size()), 1);
    }

    // The treasury check flags follow their own keys, each alone.
    void treasury_check_flags_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<bool>("green");
        QTest::addColumn<bool>("red");
        QTest::newRow("neither") << QStringList{} << false << false;
        QTest::newRow("green only") << QStringList{QStringLiteral("menu_nagad_control_green")} << true << false;
        QTest::newRow("both") << QStringList{QStringLiteral("MENU_NAGAD_CONTROL_GREEN"), QStringLiteral("menu_nagad_control_red")}
                              << true << true;
        // The whole key has to match: the same ending under menu_hasab leaves the menu_nagad flags
        // down.
        QTest::newRow("another module's green") << QStringList{QStringLiteral("menu_hasab_control_green")} << false << false;
    }

    void treasury_check_flags()
    {
        QFETCH(QStringList, stored);
        QFETCH(bool, green);
        QFETCH(bool, red);
        const rights_result r = compute_rights(table(), stored);
        QCOMPARE(r.flags.right_nagad_control_green, green);
        QCOMPARE(r.flags.right_nagad_control_red, red);
    }
};

KAVON_GUILESS_TEST_MAIN(tst_rights_catalogue)
#include "tst_rights_catalogue.moc"
