#include <QtTest>

#include "access/rights_catalogue.h"
#include "admin/rights_ticks.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::admin;

namespace {

// A small catalogue with the features that matter: a key held twice in one
// grid, a prefix that is also the start of another grid's keys, a report
// caption written with the Arabic kaf.
const char* const catalogue_text =
    "menu_grid\t0\tSSDBGrid_hasab\tحسابداري مالي\tmenu_hasab\n"
    "right\tسند\tmenu_hasab_sanad\n"
    "menu_grid\t3\tSSDBGrid_ruved\tداشبورد مديريت\tmenu_hasab_ruved\n"
    "right\tداشبورد\tmenu_hasab_ruved\n"
    "menu_grid\t4\tSSDBGrid_stock\tانبارداري\tmenu_stock\n"
    "right\tاطلاعات پايه - تعريف انبار\tmenu_stock_anbar\n"
    "right\t انبارداري - اطلاعات پايه انبارداري \tmenu_stock_base\n"
    "menu_grid\t5\tSSDBGrid_anbar\tحسابداري انبار\tmenu_anbar\n"
    "right\tتنظيمات انبارداري \tmenu_anbar_setup\n"
    "right\tگزارش\tmenu_anbar_report\n"
    "right\tتنظيمات حسابداري انبار \tmenu_anbar_setup\n"
    "menu_grid\t16\tSSDBGrid_amkan\tامكانات\tmenu_amkan\n"
    "right\tتعريف كاربر\tmenu_amkan_carbar\n"
    "report_grid\t0\tSSDBGrid_hasab1\tحسابداري مالي\thasab\n"
    "right\tدفتر روزنامه\t\n"
    "report_grid\t10\tSSDBGrid_kavon1\tکاونخانه\tkavon\n"
    "right\tكاردكس اشخاص\t\n"
    "report_grid\t13\t-\tداشبورد مديريت\t-\n";

user_record stored(QStringList keys, std::vector<user_report_right> reports = {})
{
    user_record u;
    for (const QString& k : keys)
        u.menu_rights.push_back({QStringLiteral("c"), k});
    u.report_rights = std::move(reports);
    return u;
}

QStringList keys_of(const std::vector<user_menu_right>& rights)
{
    QStringList out;
    for (const auto& r : rights)
        out << r.key;
    return out;
}

} // namespace

class tst_admin_rights_ticks : public QObject {
    Q_OBJECT

    rights_catalogue catalogue_ = rights_catalogue::parse(QString::fromUtf8(catalogue_text));

private slots:
    void loading_ticks_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("ticked");
        QTest::newRow("plain") << QStringList{QStringLiteral("menu_amkan_carbar")}
                               << QStringList{QStringLiteral("menu_amkan_carbar")};
        QTest::newRow("blanks around the key still tick")
            << QStringList{QStringLiteral("  menu_hasab_sanad ")} << QStringList{QStringLiteral("menu_hasab_sanad")};
        QTest::newRow("another letter case ticks nothing") << QStringList{QStringLiteral("MENU_HASAB_SANAD")}
                                                           << QStringList{};
        // The dashboard key passes two prefixes; only its own row holds it.
        QTest::newRow("two prefixes") << QStringList{QStringLiteral("menu_hasab_ruved")}
                                      << QStringList{QStringLiteral("menu_hasab_ruved")};
        // One stored row of a key that two rows carry ticks both.
        QTest::newRow("one key, two rows") << QStringList{QStringLiteral("menu_anbar_setup")}
                                           << QStringList{QStringLiteral("menu_anbar_setup"),
                                                          QStringLiteral("menu_anbar_setup")};
        QTest::newRow("unknown key") << QStringList{QStringLiteral("menu_kavon_nameh_in")} << QStringList{};
    }

    void loading_ticks()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, ticked);
        rights_ticks ticks(catalogue_);
        ticks.set_all(true);   // a user shown before leaves no tick behind
        ticks.set_report_grid(0, true);
        ticks.load(stored(keys));
        QCOMPARE(keys_of(ticks.ticked_menu_rights()), ticked);
        QVERIFY(ticks.ticked_report_rights().empty());
    }

    void report_rights_match_either_kaf()
    {
        rights_ticks ticks(catalogue_);
        // Stored with the Persian keheh; the catalogue has the Arabic kaf.
        ticks.load(stored({}, {{QString::fromUtf8("\u06A9اردکس اشخاص"), QStringLiteral("kavon")},
                               {QStringLiteral("دفتر روزنامه"), QStringLiteral("sale")}}));
        const auto reports = ticks.ticked_report_rights();
        QCOMPARE(int(reports.size()), 1);
        QCOMPARE(reports[0].caption, QStringLiteral("كاردكس اشخاص"));
        QCOMPARE(reports[0].module_word, QStringLiteral("kavon"));
    }

    // The save gathers module by module in its own order (hasab, ruved,
    // stock, anbar ... amkan), so the stored line numbers follow it.
    void ticked_rights_come_in_save_order()
    {
        rights_ticks ticks(catalogue_);
        ticks.set_menu_tick(4, 0, true);   // amkan
        ticks.set_menu_tick(2, 0, true);   // stock
        ticks.set_menu_tick(1, 0, true);   // ruved
        ticks.set_menu_tick(0, 0, true);   // hasab
        QCOMPARE(keys_of(ticks.ticked_menu_rights()),
                 (QStringList{QStringLiteral("menu_hasab_sanad"), QStringLiteral("menu_hasab_ruved"),
                              QStringLiteral("menu_stock_anbar"), QStringLiteral("menu_amkan_carbar")}));
        const auto rights = ticks.ticked_menu_rights();
        QCOMPARE(rights[2].caption, QStringLiteral("اطلاعات پايه - تعريف انبار"));
    }

    void whole_grids_and_everything()
    {
        rights_ticks ticks(catalogue_);
        ticks.set_menu_grid(3, true);
        QCOMPARE(int(ticks.ticked_menu_rights().size()), 3);
        ticks.set_menu_grid(3, false);
        QVERIFY(ticks.ticked_menu_rights().empty());
        ticks.set_all(true);
        QCOMPARE(int(ticks.ticked_menu_rights().size()), catalogue_.menu_row_count());
        QCOMPARE(int(ticks.ticked_report_rights().size()), catalogue_.report_row_count());
    }

    void base_data_rows_are_highlighted()
    {
        const right_grid& stock = catalogue_.menu_grids()[2];
        QVERIFY(rights_ticks::highlights(stock, stock.rows[0]));
        QVERIFY(!rights_ticks::highlights(stock, stock.rows[1]));   // a heading, not a base-data row
        const right_grid& amkan = catalogue_.menu_grids()[4];
        right_row base{QStringLiteral("اطلاعات پايه - x"), QStringLiteral("menu_amkan_x")};
        QVERIFY(!rights_ticks::highlights(amkan, base));           // not one of the eight grids
    }

    // The real catalogue fills every grid of the screen.
    void real_catalogue_sizes()
    {
        rights_ticks ticks;
        QCOMPARE(ticks.menu_grid_count(), 17);
        QCOMPARE(ticks.report_grid_count(), 13);
    }
};

KAVON_TEST_MAIN(tst_admin_rights_ticks)
#include "tst_admin_rights_ticks.moc"
