// The automation's cardex over 1,000,000 finalised letters of one year
// (500,000 incoming, 500,000 outgoing) with 3,000,000 referral and copy
// lines (three a letter): for each cardex, a change of key row lists the
// key's letters of the year and shows the first rows, goal < 100 ms.
// Keys: 300 correspondents, 200 subjects, 50 units, 100 referral and copy
// places, 100 projects, 100 centres, 100 final contracts, 1,000 work
// dossiers. Each screen's opening with its key list is printed beside.
// Run with KAVON_TEST_ENGINE=sqlite or pg (KAVON_TEST_PG set).
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "bench/bench_figures.h"
#include "bench/letter_fill.h"
#include "database/connection.h"
#include "database/store/query_model.h"
#include "kit/cardex/cardex_screen.h"
#include "kit/grid/data_grid.h"
#include "secretariat/cardex/automation_cardex.h"
#include "services/login_state.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kavon::bench::median_ms;

namespace {

// Letters of one kind; with the two kinds that is 1,000,000, and three lines for each number in
// two tables make the 3,000,000 lines.
constexpr int per_kind = 500000;
constexpr int rounds = 7;
constexpr int first_rows = 30;

// The year's dates, rising with the register number.
QString year_date_sql()
{
    // Halving the divisor makes the dates move on twice as fast: 500,000 letters pass 333 steps
    // instead of 166. The text must match the shared expression exactly, since replace changes
    // nothing when it finds no match.
    return bench::rising_date_sql().replace(QStringLiteral("(i / 3000)"), QStringLiteral("(i / 1500)"));
}

// Fills the letters, then their lines, then the key lists. The key texts must equal the texts
// written into the letters and lines, because a key with another spelling would list no letters.
void fill(connection& conn)
{
    // The kind goes into no_sanad. Both kinds run through the numbers 1 to 500,000, so a
    // daftar_num alone does not name one letter.
    for (int kind : {1, 2})
        bench::fill_unindexed(conn, QStringLiteral("kavon_sanad"), [&] {
            // The remainders spread the letters evenly over the keys: each of the 300 names is the
            // recipient of about 1,667 letters of a kind. The sender is shifted by 7, so letter 1
            // has names 1 and 8 and no letter has the same name on both sides. The space after
            // each remainder sign keeps QString::arg from reading it as a place marker.
            bench::fill_generated(
                conn, QStringLiteral("kavon_sanad"),
                QStringLiteral("company, no_sanad, daftar_num, daftar_date, nameh_num, nameh_date, mozoh, peavast, gir, faras,"
                               " name_gir, name_faras, vahead_gir, vahead_faras, projeh, center, gharar, parvandeh, baygan,"
                               " final, batel, final_final"),
                QStringLiteral("1, %1, i, %2, 'ن/' || i, %2, 'موضوع ' || (i % 200), 'يك برگ', '0', '0',"
                               " 'شخص ' || (i % 300), 'شخص ' || ((i + 7) % 300), 'واحد ' || (i % 50), 'واحد ' || ((i + 3) % 50),"
                               " 'P' || (i % 100), 'C' || (i % 100), 'G' || (i % 100), '' || (i % 1000 + 1), i % 2, 1, 0, 0")
                    .arg(kind)
                    .arg(year_date_sql()),
                per_kind);
        });
    // Three lines a letter, each to another of the 100 places.
    for (const char* table : {"kavon_arja", "kavon_copy"})
        bench::fill_unindexed(conn, QString::fromLatin1(table), [&] {
            bench::fill_generated(conn, QString::fromLatin1(table),
                                  QStringLiteral("daftar_num, radif, mahal, aghdam, olaviat, arja_date, pasokh, company"),
                                  QStringLiteral("(i - 1) / 3 + 1, (i - 1) % 3 + 1, 'محل ' || (i % 100), 'اقدام ' || (i % 3),"
                                                 " 'عادي', '1403/01/01', '', 1"),
                                  3 * per_kind);
        });
    transaction tx(conn);
    // Inserts count rows with i from 0 to count - 1, the same range as the remainders used above:
    // 300 gives names 0 to 299. Counting from 1 would leave out key 0 and add one without letters.
    const auto keys = [&](const QString& insert, const QString& select, int count) {
        conn.exec(QStringLiteral("%1 WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %2) %3")
                      .arg(insert)
                      .arg(count - 1)
                      .arg(select));
    };
    keys(QStringLiteral("INSERT INTO kavon_person (person, company, no_person, person_name)"), QStringLiteral("SELECT '', 1, 2, 'شخص ' || i FROM n"), 300);
    keys(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif)"), QStringLiteral("SELECT 2, 'موضوع ' || i, 1, i FROM n"), 200);
    keys(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif)"), QStringLiteral("SELECT 5, 'اقدام ' || i, 1, i FROM n"), 3);
    keys(QStringLiteral("INSERT INTO list_group (radif, explain, code, company, number)"), QStringLiteral("SELECT '1', 'واحد ' || i, 27, 1, '1' FROM n"), 50);
    keys(QStringLiteral("INSERT INTO Kavon_adari (name, person_add, active, company)"), QStringLiteral("SELECT 'محل ' || i, '', 0, 1 FROM n"), 100);
    keys(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company, active)"), QStringLiteral("SELECT 'P' || i, 'پروژه ' || i, 1, 1 FROM n"), 100);
    // The letters hold i % 1000 + 1 as their dossier, 1 to 1000, so the serials here are i + 1 as
    // well.
    keys(QStringLiteral("INSERT INTO kavon_file (serial, date, name, company)"), QStringLiteral("SELECT i + 1, '1403/01/01', 'پرونده ' || i, 1 FROM n"), 1000);
    keys(QStringLiteral("INSERT INTO center (center_code, center_name, company, active)"), QStringLiteral("SELECT 'C' || i, 'مركز ' || i, 1, 1 FROM n"), 100);
    // Final contracts, each with its party, that the letters name.
    keys(QStringLiteral("INSERT INTO file_person (serial, date, family, name, laghab, no_person, company)"),
         QStringLiteral("SELECT 'T' || i, '1403/01/01', 'طرف ' || i, 'نام', '', 1, 1 FROM n"), 100);
    // The letters name a contract by its number, G0 to G99, not by its serial. The person T0 to
    // T99 is the serial of the file_person row inserted just before.
    keys(QStringLiteral("INSERT INTO gharar_sanad (serial, number, date, person, final, company)"),
         QStringLiteral("SELECT i + 1, 'G' || i, '1403/01/01', 'T' || i, '1', 1 FROM n"), 100);
    // The settings row of company 1, the company of all the rows above and of the login in main.
    conn.exec(QStringLiteral("INSERT INTO Kavon_setup (company, check_date_report) VALUES (1, 1)"));
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return bench::run_benchmark([] {
        QStringList tables = bench::letter_bench_tables;
        tables << QStringLiteral("kavon_file");
        std::shared_ptr<connection> conn =
            bench::filled_database(tables, fill, "kavon_sanad", 2 * per_kind, "finalised letters with 3,000,000 lines");
        login_state state;
        state.shared_connection = conn;
        state.current_company = 1;
        state.current_user_serial = 1;
        state.current_user_name = QStringLiteral("مدير");
        // Set before the first screen is built, because the screens below take their login, and
        // with it the connection, from here.
        current_login() = state;

        // Pairs the form name, by which the cardex is looked up, with the text its figure is
        // printed under.
        struct measured {
            const char* form;
            const char* figure;
        };
        const measured screens[] = {
            {"kavon_auto_cardex_file", "correspondent cardex key change"},
            {"kavon_auto_cardex_mozoh", "subject cardex key change"},
            {"kavon_auto_cardex_vahead", "unit cardex key change"},
            {"kavon_auto_cardex_arja", "referral place cardex key change"},
            {"kavon_auto_cardex_copy", "copy place cardex key change"},
            {"kavon_auto_cardex_projeh", "project cardex key change"},
            {"kavon_auto_cardex_center", "centre cardex key change"},
            {"kavon_auto_cardex_gharar", "contract cardex key change"},
            {"kavon_auto_cardex_parvandeh", "dossier cardex key change"},
        };
        for (const measured& m : screens) {
            const secretariat::cardex::cardex_variant* v =
                secretariat::cardex::automation_cardex_named(QString::fromLatin1(m.form));
            QElapsedTimer opening;
            opening.start();
            // Each screen is built, measured and destroyed within its own pass, so two of them are
            // never open together.
            kit::cardex_screen screen(v->screen, current_login());
            screen.resize(1200, 700);
            // On the screen, as a user has it: the grid counts its rows
            // after showing the first ones, not before.
            screen.show();
            // Part of the opening time: it lets the shown window handle its waiting events before
            // the clock is read.
            QApplication::processEvents();
            const double opened_ms = double(opening.nsecsElapsed()) / 1e6;
            const int keys = screen.key_grid()->model()->rowCount();
            // The rounds go to key rows 1 to 7 and leave out row 0, so at least 8 keys are needed.
            bool sound = keys > rounds;
            int listed = 0;
            const double ms = median_ms(rounds, [&](int round) {
                // Another row in each round, so that the key really changes and its letters must
                // be listed again.
                screen.set_key_row(1 + round);
                // Delivers the events already posted but does not run timers, which wait for the
                // processEvents call after the measurement.
                QApplication::sendPostedEvents();
                // Paints at once; an update would just queue the painting and leave it outside the
                // measured time.
                screen.grid()->viewport()->repaint();
                // The first rows as the grid shows them, every column read.
                QAbstractItemModel* rows = screen.grid()->model();
                // The position comes from the query model but is used on the grid's model, so the
                // two must keep the same column order.
                const int number = screen.rows()->column_of(QStringLiteral("daftar_num"));
                // A key with fewer than 30 letters ends the loop early; the check on listed below
                // then marks it as unsound.
                for (int r = 0; r < first_rows && r < rows->rowCount(); ++r) {
                    for (int c = 0; c < rows->columnCount(); ++c)
                        (void)rows->index(r, c).data();
                    // Register numbers start at 1 and a cell without a value converts to 0, so a
                    // row that was counted but not read fails here.
                    sound = sound && rows->index(r, number).data().toLongLong() > 0;
                }
            });
            // The count the row boxes show, asked after the first rows.
            QApplication::processEvents();
            // Counts the letters of the key set last, row 7, as no later round changes it.
            listed = int(screen.rows()->total_rows());
            // With 30 letters or fewer, the rows read above would be the whole list and the figure
            // would not show a first page.
            sound = sound && listed > first_rows;
            if (!sound)
                std::printf("unexpected: %s listed %d letters of %d keys\n", m.form, listed, keys);
            std::printf("%s: %d letters a key, opened with its key list in %.1f ms\n", m.form, listed, opened_ms);
            // An unsound screen misses its goal however short its time, so a quick but empty list
            // cannot pass.
            bench::engine_figure(m.figure, ms, "ms", "<", 100, sound && ms < 100);
        }
    });
}
