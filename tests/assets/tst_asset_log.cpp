// The assets' activity log on the engine under test: the current
// company's rows by days and user, oldest first, a deleted user's rows
// listed with every user, another company's never; the screen opened by its
// menu name only with its right, its delete button leaving the log as it
// is; the print numbering a day's rows past a 16-bit count.
#include <QtTest>

#include "assets/asset_log.h"
#include "assets/assets_forms.h"
#include "tests/support/company_log_checks.h"
#include "tests/support/test_database.h"

using namespace kavon;

class tst_asset_log : public QObject {
    Q_OBJECT

    test::company_log_checks checks_{{QStringLiteral("amval_carbar_control"), QStringLiteral("كنترل كاربران & اموال"),
                                      assets::asset_log_rights::open, assets::asset_log_print().name,
                                      QStringLiteral(" كارت اموال به شماره پلاك 12"), assets::asset_log_screen, assets::register_asset_forms}};

private slots:
    void initTestCase() { checks_.seed(); }
    void init() { checks_.start(); }
    void cleanup() { checks_.stop(); }
    void listing_data() { test::company_log_checks::listing_data(); }
    void listing() { checks_.listing(); }
    void the_screen_opens_only_with_its_right() { checks_.the_screen_opens_only_with_its_right(); }
    void the_print_form_numbers_the_listed_rows() { checks_.the_print_form_numbers_the_listed_rows(); }
    void the_print_numbers_past_a_short_count() { checks_.the_print_numbers_past_a_short_count(); }
};

KAVON_DB_TEST_MAIN(tst_asset_log)
#include "tst_asset_log.moc"
