// The contracts' activity log on the engine under test: the current
// company's rows by days and user, oldest first, a deleted user's rows
// listed with every user, another company's never; the screen opened by its
// menu name only with its right, its delete button leaving the log as it
// is.
#include <QtTest>

#include "contracts/contract_log.h"
#include "contracts/contracts_forms.h"
#include "tests/support/company_log_checks.h"
#include "tests/support/test_database.h"

using namespace kavon;

class tst_contract_log : public QObject {
    Q_OBJECT

    test::company_log_checks checks_{{QStringLiteral("gharar_carbar_control"), QStringLiteral("كنترل كاربران & قراردادها"),
                                      contracts::contract_log_rights::open, contracts::contract_log_print().name,
                                      QStringLiteral("قراردادها  شماره 12"), contracts::contract_log_screen, contracts::register_contract_forms}};

private slots:
    void initTestCase() { checks_.seed(); }
    void init() { checks_.start(); }
    void cleanup() { checks_.stop(); }
    void listing_data() { test::company_log_checks::listing_data(); }
    void listing() { checks_.listing(); }
    void the_screen_opens_only_with_its_right() { checks_.the_screen_opens_only_with_its_right(); }
    void the_print_form_numbers_the_listed_rows() { checks_.the_print_form_numbers_the_listed_rows(); }
};

KAVON_DB_TEST_MAIN(tst_contract_log)
#include "tst_contract_log.moc"
