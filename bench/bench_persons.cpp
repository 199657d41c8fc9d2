// The party register on 1,000,000 persons:
//   open a person's card (person row, side tables, history), goal < 100 ms;
//   step to the next and the previous person, goal < 100 ms;
//   search by a part of the name, goal < 100 ms;
//   check the person's use before a delete (25 places), goal < 100 ms;
//   page through 50 scanned pages holding at most 2 pages.
// Run with KAVON_TEST_ENGINE=sqlite or pg (KAVON_TEST_PG set).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>

#include "bench/bench_figures.h"
#include "database/connection.h"
#include "database/store/attachment_store.h"
#include "parties/person_register.h"
#include "parties/person_search.h"
#include "parties/person_store.h"
#include "services/login_state.h"
#include "services/scan/scanner.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kavon::bench::figure;
using kavon::bench::median_ms;
using namespace kavon::parties;

namespace {

// The last code, 1000000, has seven digits and just fills the width used by code() and fill. More
// than 9,999,999 persons would need a wider code.
constexpr int persons = 1000000;
constexpr int rounds = 7;

// Written out by hand, unlike tables() in bench_person_store.cpp, so a newly registered usage
// place does not bring its table along.
const QStringList tables{
    "file_person", "file_person_tel", "file_person_member", "file_shakhes", "file_person_part", "file_sanad_save",
    "file_setup", "file_collection", "pictures", "data_public", "carbar_control", "tables_status", "stock_part",
    "sale_masir", "sale_book", "sale_porsant", "sale_takhfif", "sale_price", "hasab_hasab", "nagad_sanad",
    "stock_book", "stock_to_stock", "stock_movagat", "kavon_sanad", "monshi_rozaneh", "kharid_request_person",
    "sale_visitor", "sale_request", "sale_pas_barg", "sale_pas_doreh", "sale_pas_request", "sale_agent",
    "kavon_person", "gharar_sanad", "tolid_program"};

void fill(connection& conn)
{
    transaction tx(conn);
    // The width 7 agrees with the codes made below and in code(); change the three together.
    conn.exec("INSERT INTO file_setup (company, serial_width) VALUES (1, 7)");
    // The engine generates the million rows itself in one statement. The serial is the last seven
    // characters of the padded number: for 42, '000000042' has nine characters and is cut from the
    // third, giving '0000042'.
    conn.exec(QStringLiteral(
                  "INSERT INTO file_person (serial, date, name, family, no_person, company, active, char_name) "
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                  "SELECT substr('0000000' || i, length('0000000' || i) - 6), '1403/01/01', 'نام', "
                  "'خانواده ' || i, 1, 1, 1, 'خ' FROM n")
                  .arg(persons));
    tx.commit();
}

QString code(int i)
{
    return QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    kavon::test::register_usage_places();   // the places every folder contributes
    try {
        auto conn = bench::filled_database(tables, fill, "file_person", persons, "persons");
        bench::time_contains_index(*conn, QStringLiteral("file_person"), persons);
        // PostgreSQL plans by its table statistics, which may not yet reflect a table just filled
        // in bulk; ANALYZE brings them up to date before anything is timed.
        if (conn->engine() == engine_kind::postgres)
            conn->exec(QStringLiteral("ANALYZE file_person"));

        login_state state;
        state.current_company = 1;
        state.current_user_name = QStringLiteral("مدير");
        person_store store(*conn, state, person_kind::natural);
        store::login who;
        // A plain pointer: conn stays the owner and has to outlive the stores made from it.
        who.conn = conn.get();
        who.company = 1;
        who.actor = {0, state.current_user_name, 1};
        store::register_store persons_register(*person_register(person_kind::natural), who);

        // Each round opens another person, so none is served by the row just read: i = 2 opens
        // 0402002. The history is read within the time, but only a missing card is reported.
        const double open = median_ms(rounds, [&](int i) {
            const QString c = code(400000 + i * 1001);
            const auto card = persons_register.load(c);
            const auto history = store.history(c);
            if (!card)
                std::puts("unexpected: no card");
        });
        // Odd rounds go forward and even ones back: i = 1 starts at 0500997 and asks for the code
        // after it, i = 2 at 0501994 for the one before. Loading the neighbour's card counts too.
        const double step = median_ms(rounds, [&](int i) {
            const QString c = code(500000 + i * 997);
            const auto next = i % 2 ? store.code_after(c) : store.code_before(c);
            if (!next || !persons_register.load(*next))
                std::puts("unexpected: no neighbour");
        });
        // Exactly one family can match. For i = 1 the text ends in 654321, and a longer number
        // beginning with those digits would lie above 1,000,000.
        const double search = median_ms(rounds, [&](int i) {
            person_filter f;
            f.contains = {{"family", QStringLiteral("خانواده %1").arg(654320 + i)}};
            if (search_persons(*conn, 1, person_kind::natural, f).size() != 1)
                std::puts("unexpected: search result");
        });
        // fill writes nothing that refers to a person, so no early hit can shorten the check. The
        // load that supplies the serial is part of the time.
        const double use = median_ms(rounds, [&](int i) {
            const auto loaded = persons_register.load(code(300000 + i));
            if (!loaded || persons_register.use_of(loaded->row.value("serial")))
                std::puts("unexpected: in use");
        });

        store::page_store pages(*conn, {1, 70, 123});
        fake_scanner scanner;
        for (int i = 0; i < 50; ++i)
            pages.add(page_bytes(*scanner.scan()));
        store::page_cursor cursor(pages);
        cursor.reload();
        // seen starts at 1 because the cursor already stands on the first page after reload; 49
        // successful steps then make 50.
        int most = cursor.held_pages(), seen = 1;
        while (cursor.next()) {
            most = std::max(most, cursor.held_pages());
            ++seen;
        }
        // The way back is watched as well, since pages could be kept differently in that
        // direction; seen is not counted again.
        while (cursor.previous())
            most = std::max(most, cursor.held_pages());

        figure("open a person's card among 1,000,000", open, "ms", "<", 100, open < 100);
        figure("step to the next or previous person", step, "ms", "<", 100, step < 100);
        figure("search by a part of the name", search, "ms", "<", 100, search < 100);
        figure("use check before a delete", use, "ms", "<", 100, use < 100);
        std::printf("paged %d pages\n", seen);
        // The count of 50 belongs to the goal: a cursor that stopped early would hold few pages
        // without having paged through them all.
        figure("pages held while paging 50 scanned pages", most, "pages", "<=", 2, most <= 2 && seen == 50);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
