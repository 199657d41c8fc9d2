// The letter registers on 1,000,000 incoming letters:
//   open the store's document (the register's settings and the letter
//   shown first, no widgets), goal < 100 ms;
//   open the incoming-letter screen with its widgets at the newest letter,
//   goal < 60 ms;
//   step to the next and the previous letter, goal < 100 ms;
//   step on the open incoming-letter screen, goal < 3 ms; on PostgreSQL
//   also the same step on SQLite over the same letters (filled in the same
//   process) and the ratio of the two, goal <= 2.5;
//   find a letter by its register number, goal < 100 ms;
//   search by a subject, goal < 100 ms;
//   search for a part of a subject (letters found wherever it stands in the
//   subject, through the subjects' contains index), goal < 100 ms;
//   save a new letter (checks, number, row and log row), goal < 100 ms;
//   save a new outgoing letter among 1,000,000 outgoing letters (its letter
//   number checked against the kind's), goal < 3 ms;
//   memory of the open incoming-letter screen after stepping and searching
//   (a subject, then the whole register), goal < 200 MB.
// Run with KAVON_TEST_ENGINE=sqlite or pg (KAVON_TEST_PG set); a first
// argument sets another number of letters of each kind (at least 10,000;
// from 100,000 a multiple of the 20,000 subjects, below it of 2,000).
#include <QComboBox>
#include <QElapsedTimer>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QLocale>
#include <algorithm>
#include <cstdio>

#include "access/user_rights.h"
#include "bench/bench_figures.h"
#include "bench/letter_screen.h"
#include "bench/screen_steps.h"
#include "database/connection.h"
#include "kit/record/table_record_source.h"
#include "kit/search/search_panel.h"
#include "secretariat/letters/letter_store.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "services/login_state.h"
#include "tests/support/test_database.h"

using namespace kavon;
using kavon::bench::figure;
using kavon::bench::median_ms;
using namespace kavon::secretariat::letters;

namespace {

int letters = 1000000;
int subjects = 20000;
constexpr int rounds = 7;

const QStringList tables{"kavon_sanad", "Kavon_setup", "file_person", "gharar_sanad", "kavon_arja", "kavon_copy",
                         "kavon_arja_int", "kavon_copy_int", "Kavon_inbox", "pictures", "data_public", "Data_wav",
                         "Data_sign", "kavon_carbar_control",
                         // what the screen reads besides
                         "Kavon_adari", "Kavon_adari_vahead", "Kavon_adari_sanad", "list_group", "list_desc",
                         "kavon_person", "tables_status", "center", "projeh", "file_setup", "center_setup",
                         "projeh_setup"};

void fill(connection& conn)
{
    transaction tx(conn);
    conn.exec(QStringLiteral(
                  "INSERT INTO kavon_sanad (daftar_num, daftar_date, nameh_num, nameh_date, mozoh, vahead_gir, faras,"
                  " company, no_sanad) "
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                  "SELECT i, '1403/01/01', 'ن/' || i, '1403/01/01', 'موضوع ' || (i %% %2), 'دبيرخانه', '0', 1, 1 FROM n")
                  .arg(letters)
                  .arg(subjects)
                  .replace(QStringLiteral("%%"), QStringLiteral("%")));
    conn.exec(QStringLiteral(
                  "INSERT INTO kavon_sanad (daftar_num, daftar_date, nameh_num, nameh_date, mozoh, vahead_gir, faras,"
                  " company, no_sanad) "
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                  "SELECT i, '1403/01/01', 'ص/' || i, '1403/01/01', 'موضوع ' || (i %% %2), 'دبيرخانه', '0', 1, 2 FROM n")
                  .arg(letters)
                  .arg(subjects)
                  .replace(QStringLiteral("%%"), QStringLiteral("%")));
    // The subject the search picks stands in the subject list.
    conn.exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (2, ?, 1, 0)"),
              {QStringLiteral("موضوع 77")});
    tx.commit();
}

// The letters whose subject holds "وع " + `prefix`: those whose subject's
// number begins with it.
qint64 letters_beginning(int prefix)
{
    const QString p = QString::number(prefix);
    qint64 found = 0;
    for (int n = 0; n < subjects; ++n)
        found += QString::number(n).startsWith(p) ? 1 : 0;
    return found * (letters / subjects);
}

// The incoming-letter screen made, shown offscreen and painted at the newest
// letter, in ms (the median of `rounds` openings).
double screen_open_ms(const std::shared_ptr<connection>& conn, login_state state, bool& sound)
{
    state.shared_connection = conn;
    current_login() = state;
    return bench::screen_open_ms(
        rounds, sound,
        [&] { return std::make_unique<secretariat::letter_form>(secretariat::letter_variant_of(1), state); },
        [](secretariat::letter_form& form) { return form.shown().number > letters; });
}

// The open incoming-letter screen stepped back and forth from the middle of
// the register: the median of 2 * `rounds` + 1 steps in ms, and the most
// statements a step sent.
bench::screen_steps step_the_screen(const std::shared_ptr<connection>& conn, login_state state, bool& sound)
{
    state.shared_connection = conn;
    current_login() = state;
    secretariat::letter_form form(secretariat::letter_variant_of(1), state);
    form.resize(1400, 900);
    form.show();
    QCoreApplication::processEvents();
    sound = form.find_by_number(QString::number(letters / 2)) && sound;
    return bench::step_screen(form, *conn, 2 * rounds + 1, sound,
                              [](qint64 from, qint64 to, bool forward) { return to == from + (forward ? 1 : -1); });
}

// The incoming-letter screen opened offscreen at the newest letter, stepped
// back and forth, searched by a subject and then over the whole register;
// the process's resident memory afterwards.
double screen_memory(std::shared_ptr<connection> conn, login_state state, bool& sound)
{
    state.shared_connection = std::move(conn);
    current_login() = state;
    secretariat::letter_form form(secretariat::letter_variant_of(1), state);
    form.resize(1400, 900);
    form.show();
    QCoreApplication::processEvents();
    sound = sound && form.shown().number > letters;
    for (int i = 0; i < 20; ++i)
        form.go(i < 10 ? record::step::previous : record::step::next);
    QCoreApplication::processEvents();
    auto* subject = form.search_panel()->box_as<QComboBox>(QStringLiteral("mmozoh1"));
    if (subject)
        subject->setEditText(QStringLiteral("موضوع 77"));
    sound = sound && subject && form.search();
    form.tabs()->setCurrentIndex(form.list_tab());
    QCoreApplication::processEvents();
    sound = sound && form.list_grid()->model()->rowCount() == letters / subjects;
    return bench::memory_after_whole_search(form, sound);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1) {
        const int asked = std::max(10000, QByteArray(argv[1]).toInt());
        subjects = asked >= 100000 ? 20000 : 2000;
        letters = asked / subjects * subjects;
    }
    try {
        std::shared_ptr<connection> conn = bench::filled_database(tables, fill, "kavon_sanad", 2 * letters, "letters");

        rights_result rights;
        rights.flags.right_kavon_auto_updateable = true;
        rights.held.insert(letter_rights::update.toUpper());
        current_rights().set(rights);
        login_state state;
        state.current_company = 1;
        state.current_user_serial = 1;
        state.current_user_name = QStringLiteral("مدير");
        store::login who;
        who.conn = conn.get();
        who.company = state.current_company;
        who.actor = {state.current_user_serial, state.current_user_name, state.current_company};
        who.may = [](const QString& key) { return has_right(key); };
        // The keys the screen walks: the kind's numbers in the company.
        const record::table_record_source::scope incoming{{QStringLiteral("company"), 1}, {QStringLiteral("no_sanad"), 1}};

        bool sound = true;
        const double open = median_ms(rounds, [&](int) {
            letter_store store(who, letter_kind::incoming);
            record::table_record_source keys(*conn, QStringLiteral("kavon_sanad"), QStringLiteral("daftar_num"), incoming);
            const std::optional<QVariant> last = record::record_navigator(keys).reshow({});
            sound = sound && last && store.find(last->toLongLong());
        });
        letter_store store(who, letter_kind::incoming);
        record::table_record_source keys(*conn, QStringLiteral("kavon_sanad"), QStringLiteral("daftar_num"), incoming);
        record::record_navigator walk(keys);
        const double step = median_ms(rounds, [&](int i) {
            const qint64 from = letters / 2 + i * (letters / 1000 - 3);
            const std::optional<QVariant> key = walk.go(i % 2 ? record::step::next : record::step::previous, QVariant(from));
            const auto moved = key ? store.find(key->toLongLong()) : std::nullopt;
            sound = sound && moved && moved->number() == (i % 2 ? from + 1 : from - 1);
        });
        const double find = median_ms(rounds, [&](int i) {
            const qint64 number = letters / 10 * 3 + i * 13;
            const auto found = store.find(number);
            sound = sound && found && store.loaded(*found).number == number;
        });
        const double search = median_ms(rounds, [&](int i) {
            letter_search filter;
            filter.conditions.push_back({kit::search_condition::kind::equal, QStringLiteral("mozoh"),
                                         QStringLiteral("موضوع %1").arg(1234 + i), {}});
            sound = sound && store.search(filter).size() == letters / subjects;
        });
        // "وع 1234" stands in the subjects 1234 and 12340 .. 12349 (of those
        // there are).
        const double contains = median_ms(rounds, [&](int i) {
            letter_search filter;
            filter.conditions.push_back({kit::search_condition::kind::contains, QStringLiteral("mozoh"),
                                         QStringLiteral("وع %1").arg(1234 + i), {}});
            sound = sound && qint64(store.search(filter).size()) == letters_beginning(1234 + i);
        });
        const double save = median_ms(rounds, [&](int i) {
            letter l;
            l.set(QStringLiteral("daftar_date"), QStringLiteral("1403/02/01"));
            l.set(QStringLiteral("nameh_date"), QStringLiteral("1403/02/01"));
            l.set(QStringLiteral("nameh_num"), QStringLiteral("ب/%1").arg(i));
            l.set(QStringLiteral("mozoh"), QStringLiteral("درخواست"));
            save_request r;
            r.adding = true;
            const store::save_outcome saved = store.save(l, r);
            sound = sound && saved.ok() && saved.key.toLongLong() == letters + 1 + i;
        });
        letter_store outgoing(who, letter_kind::outgoing);
        const double save_out = median_ms(rounds, [&](int i) {
            letter l;
            l.set(QStringLiteral("daftar_date"), QStringLiteral("1403/02/01"));
            l.set(QStringLiteral("nameh_date"), QStringLiteral("1403/02/01"));
            l.set(QStringLiteral("nameh_num"), QStringLiteral("ص/%1").arg(letters + 1 + i));
            l.set(QStringLiteral("mozoh"), QStringLiteral("درخواست"));
            save_request r;
            r.adding = true;
            const store::save_outcome saved = outgoing.save(l, r);
            sound = sound && saved.ok() && saved.key.toLongLong() == letters + 1 + i;
        });
        const double screen = screen_open_ms(conn, state, sound);
        const double memory = screen_memory(conn, state, sound);
        const bench::screen_steps stepped = step_the_screen(conn, state, sound);
        const double screen_step = stepped.median_ms;
        // The same step on SQLite over the same letters, for the ratio.
        double sqlite_step = 0;
        qint64 sqlite_statements = 0;
        const bool on_pg = test::engine_under_test() == engine_kind::postgres;
        if (on_pg) {
            qputenv("KAVON_TEST_ENGINE", "sqlite");
            std::shared_ptr<connection> lite = bench::filled_database(tables, fill, "kavon_sanad", 2 * letters, "letters");
            const bench::screen_steps lite_stepped = step_the_screen(lite, state, sound);
            sqlite_step = lite_stepped.median_ms;
            sqlite_statements = lite_stepped.statements;
            qputenv("KAVON_TEST_ENGINE", "pg");
            current_login() = state;
        }
        if (!sound)
            std::puts("unexpected: a step did not give the letter it should");
        const QString count = QLocale(QLocale::English).toString(letters);
        const QByteArray opened = QStringLiteral("open the store's document, register of %1 letters").arg(count).toUtf8();
        const QByteArray screen_opened =
            QStringLiteral("open the letter screen with its widgets, register of %1 letters").arg(count).toUtf8();
        const QByteArray saved_out = QStringLiteral("save a new outgoing letter among %1").arg(count).toUtf8();
        figure(opened.constData(), open, "ms", "<", 100, sound && open < 100);
        figure(screen_opened.constData(), screen, "ms", "<", 60, sound && screen < 60);
        figure("step to the next or previous letter", step, "ms", "<", 100, sound && step < 100);
        std::printf("statements a step on the letter screen sends (%s): %lld\n", qPrintable(test::engine_label()),
                    qlonglong(stepped.statements));
        figure("step on the letter screen", screen_step, "ms", "<", 3, sound && screen_step < 3);
        if (on_pg) {
            std::printf("statements a step on the letter screen sends (sqlite, the same letters): %lld\n",
                        qlonglong(sqlite_statements));
            std::printf("step on the letter screen: pg %.2f ms, sqlite %.2f ms on the same letters\n", screen_step,
                        sqlite_step);
            const double ratio = sqlite_step > 0 ? screen_step / sqlite_step : 0;
            figure("step on the letter screen, pg to sqlite", ratio, "ratio", "<=", 2.5,
                   sound && sqlite_step > 0 && ratio <= 2.5);
        }
        figure("find a letter by its number", find, "ms", "<", 100, sound && find < 100);
        figure("search by a subject", search, "ms", "<", 100, sound && search < 100);
        figure("search for a part of a subject", contains, "ms", "<", 100, sound && contains < 100);
        figure("save a new letter", save, "ms", "<", 100, sound && save < 100);
        figure(saved_out.constData(), save_out, "ms", "<", 3, sound && save_out < 3);
        figure("memory of the open letter screen", memory, "MB", "<", 200, sound && memory < 200);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
