// The person register through the declared register store against the same
// work written by hand, on the engine under test: a person with ten side
// lines (four phones, three indices, three goods) loaded and saved back.
//
//   build/bench/bench_person_store            (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_person_store
//
// Figures:
//   person load and save: reading a person with its lines by code and saving
//     it with one field changed (lock, stale-row check of row and lines, the
//     card's checks, the unique values, the use check, row, lines, change
//     stamp, history and log row, in one transaction) through the store,
//     against the same statements written by hand, goal within 10 %.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <climits>
#include <cstdio>

#include "bench/bench_figures.h"
#include "database/connection.h"
#include "database/dialect.h"
#include "database/routines/tables_status.h"
#include "database/same_text.h"
#include "database/store/usage_registry.h"
#include "database/system_log.h"
#include "parties/person_register.h"
#include "services/data/document_history.h"
#include "services/login_state.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::parties;

namespace {

// The persons read by a round are codes 7, 14 and so on up to records * 7 = 1400, so persons has
// to stay at or above records * 7. Raising records beyond 285 needs more persons as well.
constexpr int persons = 2000;
constexpr int records = 200;
constexpr int rounds = 7;

// Five digits, filled with zeros on the left: 7 becomes "00007" and 1400 becomes "01400". The
// stored serial is this text, so fill and both measured functions have to build it here.
QString code(int i) { return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')); }

// The fixed names come first, then the tables of the places registered for a person, each name
// once. The registry has to be filled before this is called, which is why main registers the usage
// places first.
QStringList tables()
{
    QStringList out{"file_person", "file_person_tel", "file_shakhes", "file_person_part", "file_sanad_save",
                    "file_setup", "pictures", "data_public", "carbar_control", "tables_status"};
    for (const store::usage_place& p : store::usage_registry::domain(QStringLiteral("person")).places())
        if (!out.contains(p.table))
            out << p.table;
    return out;
}

// Writes 2,000 persons and 20,000 side lines in one transaction. The four statements are prepared
// once and run again with new values, so the SQL text is not handed over for each row.
void fill(connection& conn)
{
    transaction tx(conn);
    // Company 1 and no_person 1 are the values by_hand filters on; a person stored with others
    // would not be found by its reads.
    statement person = conn.prepare(QStringLiteral(
        "INSERT INTO file_person (serial, date, name, family, no_person, company, active, char_name, mobile, "
        "address) VALUES (?, '1403/01/01', ?, ?, 1, 1, 1, 'خ', ?, 'تهران')"));
    statement tel = conn.prepare(
        QStringLiteral("INSERT INTO file_person_tel (serial, tel, mahal, company, radif) VALUES (?, ?, 'دفتر', 1, ?)"));
    statement index = conn.prepare(
        QStringLiteral("INSERT INTO file_shakhes (person, shakhes, description, company) VALUES (?, ?, ?, 1)"));
    statement good = conn.prepare(
        QStringLiteral("INSERT INTO file_person_part (serial, part, attach, fee, company) VALUES (?, ?, '', ?, 1)"));
    for (int i = 1; i <= persons; ++i) {
        const QString c = code(i);
        // The mobile is "0912" and the number in seven digits, so person 7 gets 09120000007. No
        // two persons share one, which matters because a save checks the mobile as a unique value.
        person.exec({c, QStringLiteral("نام %1").arg(i), QStringLiteral("خانواده %1").arg(i),
                     QStringLiteral("0912%1").arg(i, 7, 10, QLatin1Char('0'))});
        // The last digit is the line number: person 7 gets 02170 to 02173, in radif 0 to 3. Both
        // measured functions expect exactly these four phones and print a notice otherwise.
        for (int r = 0; r < 4; ++r)
            tel.exec({c, QStringLiteral("021%1").arg(i * 10 + r), r});
        for (int r = 0; r < 3; ++r)
            index.exec({c, QStringLiteral("شاخص %1").arg(r), QString::number(r)});
        // The goods P0 to P2 repeat for every person, with fees 1000 to 1002; only the serial
        // tells one person's lines from another's.
        for (int r = 0; r < 3; ++r)
            good.exec({c, QStringLiteral("P%1").arg(r), 1000 + r});
    }
    tx.commit();
}

// The login keeps a plain pointer to the connection, so the connection has to outlive it. Company,
// user number and user name match the login_state in by_hand; keep the two alike, so that both
// sides save as the same user.
store::login who(connection& conn)
{
    store::login l;
    l.conn = &conn;
    l.company = 1;
    l.actor = {7, QStringLiteral("مدير"), 1};
    l.today = QStringLiteral("1403/05/01");
    return l;
}

// Returns the nanoseconds for loading and saving 200 persons. Building the store and its login
// falls inside the time, as building the SQL texts and the login_state does in by_hand.
qint64 through_store(connection& conn, int round)
{
    QElapsedTimer t;
    t.start();
    store::register_store s(*person_register(person_kind::natural), who(conn));
    for (int k = 1; k <= records; ++k) {
        // Steps of seven spread the reads over the table: k = 1 reads "00007", k = 200 reads
        // "01400". by_hand takes the same codes, so both sides work on the same persons.
        const std::optional<store::declared_record> loaded = s.load(code(k * 7));
        if (!loaded || loaded->lines.value(person_lines::phones).size() != 4)
            std::puts("unexpected: no person");
        // The edit goes into a copy because save takes two records: the new one and the one first
        // loaded, against which it can tell whether the stored person has changed since.
        store::declared_record edited = *loaded;
        edited.row.set(QStringLiteral("address"), QStringLiteral("خيابان %1 %2").arg(k).arg(round));
        if (!s.save(edited, &*loaded).ok())
            std::puts("unexpected: not saved");
    }
    return t.nsecsElapsed();
}

using rows = std::vector<QVariantList>;

// The same work as the store does, statement by statement.
qint64 by_hand(connection& conn, int round)
{
    QElapsedTimer t;
    t.start();
    // Every column the card shows, as the screen reads them.
    const QString read_person = QStringLiteral(
        "SELECT serial, date, name, family, laghab, sex, address, attach, city, ostan, mantageh, nahiyeh, tabag, "
        "artabat, shoghol, faliat, bakhsh, economy, post_code, e_mail, internet, shenaseh, person, sabat, mobile, "
        "FAX1, FAX2, FAX3, kharej, dollat, active, no_person, hasab, person_sale, matrix, tob, nagsh, atabar, "
        "atabar2, atabar3, atabar4, atabar5, atabar_date, char_name FROM file_person "
        "WHERE company = ? AND no_person = 1 AND serial = ?");
    // Returns four sets in a fixed order: phones, indices, goods, pictures. It runs once for the
    // load and again under the lock, and the results are compared as a whole, so each query needs
    // its ORDER BY; without it equal lines could come back in another order and look changed.
    const auto read_lines = [&conn](const QString& c) {
        std::vector<rows> out;
        out.push_back(conn.rows(QStringLiteral("SELECT radif, tel, mahal FROM file_person_tel WHERE serial = ? AND "
                                               "company = ? ORDER BY radif, tel, mahal"),
                                {c, 1}));
        out.push_back(conn.rows(QStringLiteral("SELECT shakhes, description FROM file_shakhes WHERE person = ? AND "
                                               "company = ? ORDER BY shakhes, description"),
                                {c, 1}));
        out.push_back(conn.rows(QStringLiteral("SELECT part, fee, attach FROM file_person_part WHERE serial = ? AND "
                                               "company = ? ORDER BY part, fee, attach"),
                                {c, 1}));
        // Pictures are keyed by the number of the code, not by its text. fill stores none, so this
        // set is empty, and the DELETE further down needs no loop that writes them back.
        out.push_back(conn.rows(QStringLiteral("SELECT radif, picture FROM pictures WHERE sanad = ? AND company = ? "
                                               "AND no_sanad = 6 ORDER BY radif"),
                                {code_number(c), 1}));
        return out;
    };
    login_state state;
    state.current_company = 1;
    state.current_user_serial = 7;
    state.current_user_name = QStringLiteral("مدير");
    for (int k = 1; k <= records; ++k) {
        const QString c = code(k * 7);
        // This read stands for opening the card and happens before the transaction. The values
        // follow the query's order, company and then serial, while the line queries take the code
        // first.
        const rows loaded = conn.rows(read_person, {1, c});
        const std::vector<rows> loaded_lines = read_lines(c);
        if (loaded.empty() || loaded_lines[0].size() != 4)
            std::puts("unexpected: no person");
        const QString address = QStringLiteral("خيابان %1 %2").arg(k).arg(round);

        transaction tx(conn);
        // Taken before the second read, so that the row compared is still the row overwritten.
        // With the lock after the comparison, another save could slip in between the two.
        conn.sql().lock_scope(conn, QStringLiteral("file_person:1"));
        const rows stored = conn.rows(read_person, {1, c});
        // The emptiness test comes first because front() on an empty result is undefined. Then all
        // 44 values and the four line sets are compared with those of the first read.
        if (stored.empty() || stored.front() != loaded.front() || read_lines(c) != loaded_lines)
            std::puts("unexpected: changed");
        // fill puts no row into file_setup, so no row is as acceptable as one; only several rows
        // for the company would be reported.
        if (conn.rows(QStringLiteral("SELECT serial_width FROM file_setup WHERE company = ?"), {1}).size() > 1)
            std::puts("unexpected: settings");
        // The use check (asked before a used person is saved).
        if (store::first_use(conn, QStringLiteral("person"), c, qint64(1)))
            std::puts("unexpected: in use");
        // Unique values (unchanged values are not looked up).
        const QString mobile = stored.front().at(24).toString().trimmed();
        // Position 24 is the mobile. The stored row has just been compared with the loaded one, so
        // the two texts are equal, the && stops there and the SELECT is not run.
        if (mobile != loaded.front().at(24).toString().trimmed()
            && !conn.rows(QStringLiteral("SELECT serial FROM file_person WHERE company = ? AND mobile = ?"), {1, mobile})
                    .empty())
            std::puts("unexpected: taken");
        // The card's columns as typed, the kind's blanks and the flags.
        const QVariantList& l = loaded.front();
        // The values follow the SET list, not the SELECT: dollat (29) and no_person (31) are left
        // out, faliat and bakhsh get 20 blanks, and sabat a null string. The flags are reduced to
        // 0 or 1. An empty atabar_date becomes the blank date mask, which a later round reads as
        // not empty and keeps. char_name is the first letter of the family, so "خانواده 7" gives
        // "خ".
        conn.exec(QStringLiteral("UPDATE file_person SET date = ?, name = ?, family = ?, laghab = ?, sex = ?, "
                                 "address = ?, attach = ?, city = ?, ostan = ?, mantageh = ?, nahiyeh = ?, tabag = ?, "
                                 "artabat = ?, shoghol = ?, faliat = ?, bakhsh = ?, economy = ?, post_code = ?, "
                                 "e_mail = ?, internet = ?, shenaseh = ?, person = ?, sabat = ?, mobile = ?, FAX1 = ?, "
                                 "FAX2 = ?, FAX3 = ?, kharej = ?, active = ?, hasab = ?, person_sale = ?, matrix = ?, "
                                 "tob = ?, nagsh = ?, atabar = ?, atabar2 = ?, atabar3 = ?, atabar4 = ?, atabar5 = ?, "
                                 "atabar_date = ?, char_name = ? WHERE company = ? AND serial = ? AND no_person = 1"),
                  {l[1], l[2].toString().trimmed(), l[3].toString().trimmed(), l[4].toString().trimmed(),
                   l[5].toString().trimmed(), address, l[7].toString().trimmed(), l[8].toString().trimmed(),
                   l[9].toString().trimmed(), l[10].toString().trimmed(), l[11].toString().trimmed(),
                   l[12].toString().trimmed(), l[13].toString().trimmed(), l[14].toString().trimmed(),
                   QString(20, u' '), QString(20, u' '), l[17].toString().trimmed(), l[18].toString().trimmed(),
                   l[19].toString().trimmed(), l[20].toString().trimmed(), l[21].toString().trimmed(),
                   l[22].toString().trimmed(), QString(), l[24].toString().trimmed(), l[25].toString().trimmed(),
                   l[26].toString().trimmed(), l[27].toString().trimmed(), l[28].toInt() != 0 ? 1 : 0,
                   l[30].toInt() != 0 ? 1 : 0, l[32].toString().trimmed(), l[33].toString().trimmed(),
                   l[34].toLongLong(), l[35].toString().trimmed(), l[36].toString().trimmed(), l[37].toLongLong(),
                   l[38].toLongLong(), l[39].toLongLong(), l[40].toLongLong(), l[41].toLongLong(),
                   l[42].toString().trimmed().isEmpty() ? QStringLiteral("    /  /  ") : l[42].toString(),
                   l[3].toString().trimmed().left(1), 1, c});
        // The lines are replaced as a set: all of the person's phones go, then the loaded ones are
        // written again. Without the DELETE each round would add four more, and the count of four
        // would no longer hold.
        conn.exec(QStringLiteral("DELETE FROM file_person_tel WHERE serial = ? AND company = ?"), {c, 1});
        // Inside this loop l is a phone line and hides the person row of the same name. Its
        // positions are those of the phone query: radif, tel, mahal.
        for (const QVariantList& l : loaded_lines[0])
            conn.exec(QStringLiteral("INSERT INTO file_person_tel (radif, tel, mahal, serial, company) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {l[0], l[1].toString().trimmed(), l[2].toString().trimmed(), c, 1});
        // In this table the person's code stands in the column person; the phones and goods have
        // it in serial.
        conn.exec(QStringLiteral("DELETE FROM file_shakhes WHERE person = ? AND company = ?"), {c, 1});
        for (const QVariantList& l : loaded_lines[1])
            conn.exec(QStringLiteral("INSERT INTO file_shakhes (shakhes, description, person, company) "
                                     "VALUES (?, ?, ?, ?)"),
                      {l[0].toString().trimmed(), l[1].toString().trimmed(), c, 1});
        conn.exec(QStringLiteral("DELETE FROM file_person_part WHERE serial = ? AND company = ?"), {c, 1});
        // The fee is bound as it was read, while the code and the attachment text are trimmed.
        for (const QVariantList& l : loaded_lines[2])
            conn.exec(QStringLiteral("INSERT INTO file_person_part (part, fee, attach, serial, company) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {l[0].toString().trimmed(), l[1], l[2].toString().trimmed(), c, 1});
        conn.exec(QStringLiteral("DELETE FROM pictures WHERE sanad = ? AND company = ? AND no_sanad = 6"),
                  {code_number(c), 1});
        // The change stamp, the history entry and the log row come before the commit, so they
        // belong to the same transaction as the person and its lines.
        routines::update_tables_status(conn, routines::status_table::file_person, 1);
        log_document_action(conn, state, code_number(c), 13, history_action::save);
        companies::write_log_row(conn, {7, state.current_user_name, 1}, companies::log_words::update,
                                 QStringLiteral(" اشخاص حقيقي به شماره ") + c);
        // Each person has a transaction of its own, so a round pays for 200 commits. One commit
        // around the whole loop would make this side cheaper than saving person by person.
        tx.commit();
    }
    return t.nsecsElapsed();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    kavon::test::register_usage_places();   // the places every folder contributes
    try {
        auto conn = bench::filled_database(tables(), fill, "file_person", persons, "persons with ten lines");
        // Alternate the order so neither side always runs on a warmer cache;
        // keep the best of each.
        qint64 best_store = LLONG_MAX, best_hand = LLONG_MAX;
        for (int i = 0; i < rounds; ++i) {
            // Rounds 0, 2, 4 and 6 run the store first, rounds 1, 3 and 5 the hand-written side.
            // Both get the same round number and so write the same addresses.
            if (i % 2) {
                best_hand = std::min(best_hand, by_hand(*conn, i));
                best_store = std::min(best_store, through_store(*conn, i));
            } else {
                best_store = std::min(best_store, through_store(*conn, i));
                best_hand = std::min(best_hand, by_hand(*conn, i));
            }
        }
        // Percent by which the best store round is slower than the best hand-written one: 105 ms
        // against 100 ms gives 5. A faster store gives a negative figure, which also meets the
        // goal.
        const double overhead = (double(best_store) / double(best_hand) - 1.0) * 100.0;
        // Nanoseconds divided by 1e6 are milliseconds, here for the whole batch of 200 persons;
        // one person took a 200th of it.
        std::printf("store %.1f ms, hand-written %.1f ms for %d persons loaded and saved\n", double(best_store) / 1e6,
                    double(best_hand) / 1e6, records);
        bench::figure("person with ten lines loaded and saved, store over hand-written SQL", overhead, "%", "<=", 10,
                      overhead <= 10.0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
