#pragma once
#include <QString>
#include <memory>

#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"

namespace kavon {
class connection;
namespace kit {
struct log_screen_decl;
}
}

namespace kavon::test {

// What tells one subsystem's company activity log from another's.
struct company_log_case {
    QString table;         // the log table, also the screen's form name
    QString caption;
    QString open_right;
    QString print_name;
    QString attach;        // the description written on the seeded rows
    const kit::log_screen_decl& (*decl)();
    void (*register_forms)();
};

// The checks every company activity log passes on the engine under test:
// the current company's rows by days and user, oldest first, a deleted
// user's rows listed with every user, another company's never; the screen
// opened by its menu name only with its right, its delete button leaving
// the log as it is; the print form numbering the listed rows. A test class
// calls them from its slots of the same names.
class company_log_checks {
public:
    explicit company_log_checks(company_log_case c) : case_(std::move(c)) {}

    void seed();       // initTestCase
    void start();      // init
    void stop();       // cleanup

    static void listing_data();
    void listing();
    void the_screen_opens_only_with_its_right();
    void the_print_form_numbers_the_listed_rows();
    // A day of more rows than a 16-bit count holds: the print's last row
    // carries its whole number.
    void the_print_numbers_past_a_short_count();

private:
    int log_rows();

    company_log_case case_;
    std::shared_ptr<connection> conn_;
    tables_fixture fixture_;
    dialogue_recorder dialogues_;
};

} // namespace kavon::test
