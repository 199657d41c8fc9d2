// The login with long registers: 1,000,000 persons, centres, projects and
// accounts in the company, against the same login with empty registers.
// Measured from the first stage to the rights applied. The user's password
// is stored as an argon2id hash with the smallest cost, so the check (whose
// cost is fixed by design) takes next to nothing here.
//
//   build/bench/bench_login            (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_login
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <sodium.h>

#include "access/password_hash.h"
#include "bench/bench_figures.h"
#include "access/user_repository.h"
#include "app/login/login_service.h"
#include "database/connection.h"
#include "database/data_root.h"
#include "database/year_store.h"
#include "services/data/pick_lists.h"
#include "services/login_state.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// The row count is shared by four fills, the name expression built in main and the closing report.
// The names count down from a literal 1000000, so a larger value here would give negative numbers
// in them.
constexpr int register_rows = 1000000;

// Fills a register with generated rows in one statement; the numbers run
// 1 .. register_rows.
void fill(connection& conn, const QString& table, const QString& columns, const QString& values)
{
    // `values` is an SQL select list in which i stands for the row's number, so each register
    // derives its codes and names from i.
    bench::fill_generated(conn, table, columns, values, register_rows);
}

// The quickest of five logins; `first_stage` receives the first stage's
// share of it.
qint64 best_login(const QString& server, const QString& year, const QString& user_name, const QString& password,
                  qint64& first_stage)
{
    qint64 best = LLONG_MAX;
    for (int round = 0; round < 5; ++round) {
        // A new state and service for each round, so no round starts with the lists or the
        // connection of the one before.
        login_state state;
        login_service service(state);
        service.load_lookup_lists = [](connection& conn, login_state& s) {
            if (!s.lookup)
                s.lookup = std::make_shared<lookup_lists>();
            s.lookup->load_lookup_lists(conn, s.current_company);
        };
        // Stays -1 until the rights hook runs. A login that reports success without reaching the
        // hook therefore still counts as failed.
        qint64 rights_at = -1;
        QElapsedTimer t;
        service.after_rights_applied = [&](connection&, login_state&) { rights_at = t.elapsed(); };
        if (!service.load())
            return -1;
        // The clock starts after load(), so reading the settings is not part of the figure. The
        // hook reads this same clock from inside stage2.
        t.start();
        const bool connected = service.stage1(server, year).ok;
        const qint64 stage1_ms = t.elapsed();
        // The second stage is not tried when the first failed. One failed round ends the whole
        // measurement with -1, whatever the earlier rounds gave.
        if (!connected || service.stage2(user_name, password, 1).result != login_service::outcome::logged_in || rights_at < 0)
            return -1;
        // Both figures come from the same round: after 90 ms with a first stage of 40, then 80
        // with 50, the result is 80 and 50, not 80 and 40.
        if (rights_at < best) {
            best = rights_at;
            first_stage = stage1_ms;
        }
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString server = test::test_server_text();
    const server_entry entry = server_entry::parse(server);
    const QString year = test::private_year(entry, !entry.local);
    {
        // The block closes the file, and so flushes it, before any service calls load().
        QFile f(data_root::file(QStringLiteral("SERVER.txt")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        f.write((server + QStringLiteral("\r\n") + year + QStringLiteral("\r\n100\r\n")).toUtf8());
    }
    const QString user_name = QStringLiteral("مدير");
    const QString password = QStringLiteral("secret-1234");
    qint64 empty_ms = -1, empty_stage1 = 0, full_stage1 = 0;
    {
        login_state state;
        login_service service(state);
        if (!service.load() || !service.stage1(server, year).ok) {
            std::puts("no year database");
            return 1;
        }
        connection& conn = *service.shared_connection();
        // Company 1 ties the set-up together: the user, the generated rows and the company number
        // passed to stage2 all use it.
        conn.exec(QStringLiteral("INSERT INTO company (serial, name) VALUES (1, ?)"), {QStringLiteral("شرکت نمونه")});
        user_record u;
        u.name = user_name;
        u.company = 1;
        u.menu_rights.push_back({QStringLiteral("تعريف کاربران"), QStringLiteral("MENU_AMKAN_CARBAR")});
        user_repository(conn).save(u, password);
        char hash[crypto_pwhash_STRBYTES];
        const QByteArray clear = password.toUtf8();
        if (sodium_init() < 0
            || crypto_pwhash_str(hash, clear.constData(), clear.size(), crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0)
            return 1;
        // This has to follow save(), which is given the clear password; the cheap hash then
        // replaces what it stored. The text ends at the hash's terminating null, so the unused
        // rest of the buffer is not written.
        conn.exec(QStringLiteral("UPDATE carbar SET pass_word = ? WHERE company = 1"), {QString::fromLatin1(hash)});
        // Taken before the fills below, while the registers are still empty.
        empty_ms = best_login(server, year, user_name, password, empty_stage1);
        // Names run against the numbers: row 1 gets 999999 and row 1000000 gets 0, so name order
        // is not insertion order.
        const QString name = QStringLiteral("'نام ' || CAST(1000000 - i AS varchar(10))");
        fill(conn, QStringLiteral("file_person"), QStringLiteral("serial, date, name, family, laghab, active, no_person, company, char_name"),
             QStringLiteral("CAST(i AS varchar(10)), '1403/01/01', %1, 'خانواده', '', 1, 1, 1, 'A'").arg(name));
        // Codes repeat to fit five characters: rows 1 and 100000 both get code 1, so each code
        // occurs ten or eleven times.
        fill(conn, QStringLiteral("center"), QStringLiteral("center_code, center_name, company, active"),
             QStringLiteral("CAST(i % 99999 AS varchar(5)), %1, 1, 1").arg(name));
        fill(conn, QStringLiteral("projeh"), QStringLiteral("projeh_code, projeh_name, company, active"),
             QStringLiteral("CAST(i % 99999 AS varchar(5)), %1, 1, 1").arg(name));
        // Levels alternate, 4 for even rows and 5 for odd ones.
        fill(conn, QStringLiteral("hasab_hasab"), QStringLiteral("number, name, debit, credit, level_hasab, person, company"),
             QStringLiteral("CAST(i AS varchar(20)), %1, i, 0, 4 + i % 2, '', 1").arg(name));
    }

    const qint64 best = best_login(server, year, user_name, password, full_stage1);
    // Either measurement may have failed; -1 must not reach the report as a time.
    if (empty_ms < 0 || best < 0) {
        std::puts("the login failed");
        return 1;
    }
    // What the login used to pay: every shared list read whole.
    qint64 all_lists_ms = 0;
    {
        auto conn = year_store::open(entry, year);
        lookup_lists lists;
        lists.load_lookup_lists(*conn, 1);
        QElapsedTimer t;
        t.start();
        // Walks the enumeration by number, which needs its values to run from 0 without gaps. Only
        // use() is timed, not load_lookup_lists().
        for (int i = 0; i < lookup_list_count; ++i)
            lists.use(*conn, lookup_list(i));
        all_lists_ms = t.elapsed();
    }
    std::printf("engine %s; with empty registers the login takes %lld ms (first stage %lld ms), with full registers "
                "%lld ms (first stage %lld ms); reading every shared list at its first use takes %lld ms\n",
                qPrintable(test::engine_label()), empty_ms, empty_stage1, best, full_stage1, all_lists_ms);
    std::printf("%s login to rights applied with %d persons, centres, projects and accounts: %lld ms, goal < 100: %s\n",
                qPrintable(test::engine_label()), register_rows, best,
                best < 100 ? "met" : "missed");
    // A missed goal still ends with 0; only a failed set-up or login gives 1.
    return 0;
}
