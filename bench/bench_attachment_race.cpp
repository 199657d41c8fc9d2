// Eight stations, each on its own connection, change the scanned pages and
// attached files of 1,500 incoming letters while they delete letters, 1,000
// mixed actions each: a page added, replaced or deleted, a file stored or
// removed, a letter deleted (each later letter, its pages and files move
// down a number). Every page and file written names the letter its station
// had loaded (by its letter number, unique here). Figures: the stored pages
// and files standing on another letter than the one they name, the stored
// rows of writes that were refused, the engine errors a station met (goal 0
// each), and the writes done, with a floor so that the run proves work.
//
//   build/bench/bench_attachment_race [rounds]            (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_attachment_race
#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <map>
#include <mutex>

#include "bench/bench_figures.h"
#include "database/db_error.h"
#include "database/whole_file.h"
#include "secretariat/letters/letter_store.h"
#include "tests/secretariat/document_race.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/many_stations.h"
#include "tests/support/test_database.h"

using namespace kavon;
using secretariat::letters::letter_kind;
using secretariat::letters::letter_store;
using secretariat::letters::loaded_letter;

namespace {

constexpr int stations = 8;
constexpr int letters = 1500;

struct station_counts {
    int pages_added = 0, pages_replaced = 0, pages_deleted = 0, files_stored = 0, files_removed = 0;
    int letters_deleted = 0, refused = 0, engine_errors = 0;
    QSet<QByteArray> refused_marks;   // what a refused write would have stored
    QString first_error;
    int writes_done() const { return pages_added + pages_replaced + pages_deleted + files_stored + files_removed; }
    station_counts& operator+=(const station_counts& o)
    {
        for (auto [mine, theirs] : {std::pair{&pages_added, o.pages_added}, {&pages_replaced, o.pages_replaced},
                                    {&pages_deleted, o.pages_deleted}, {&files_stored, o.files_stored},
                                    {&files_removed, o.files_removed}, {&letters_deleted, o.letters_deleted},
                                    {&refused, o.refused}, {&engine_errors, o.engine_errors}})
            *mine += theirs;
        refused_marks += o.refused_marks;
        if (first_error.isEmpty())
            first_error = o.first_error;
        return *this;
    }
};

// The bytes a write stores: the letter number it was loaded for, then the
// write's own mark.
QByteArray content(const QString& nameh, const QString& mark) { return (nameh + u'|' + mark).toUtf8(); }

void station_work(connection& conn, int station, int rounds, const QString& folder, station_counts& counts)
{
    const login_state session = test::letter_session();
    letter_store register_(test::letter_login(conn, session), letter_kind::incoming);
    QRandomGenerator random(quint32(station * 7919));
    const QString file = QDir(folder).filePath(QStringLiteral("station%1.txt").arg(station));
    for (int round = 0; round < rounds; ++round) {
        const QString mark = test::round_mark(station, round);
        const int op = int(random.bounded(10));
        try {
            const qint64 top = test::largest_letter(conn);
            if (top < 1)
                continue;
            const std::optional<secretariat::letters::letter> shown =
                register_.find(1 + qint64(random.bounded(quint32(top))));
            if (!shown)
                continue;
            const loaded_letter loaded = register_.loaded(*shown);
            const QByteArray bytes = content(loaded.nameh_num.trimmed(), mark);
            test::look_a_moment(random);
            store::save_outcome out;
            int* done = nullptr;
            if (op == 0) {
                out = register_.remove(loaded);
                done = &counts.letters_deleted;
            } else if (op <= 3) {
                out = register_.save_page(loaded, bytes, true, 0);
                done = &counts.pages_added;
            } else if (op == 4) {
                out = register_.save_page(loaded, bytes, false, 1);
                done = &counts.pages_replaced;
            } else if (op == 5) {
                out = register_.delete_page(loaded, 1);
                done = &counts.pages_deleted;
            } else if (op <= 8) {
                if (!write_whole_file(file, bytes))
                    throw std::runtime_error("the station's file could not be written");
                out = register_.save_file(loaded, int(random.bounded(3u)), file, mark);
                done = &counts.files_stored;
            } else {
                out = register_.delete_file(loaded, 0);
                done = &counts.files_removed;
            }
            if (out.ok()) {
                ++*done;
            } else {
                ++counts.refused;
                counts.refused_marks.insert(bytes);
            }
        } catch (const db_error& e) {
            ++counts.engine_errors;
            if (counts.first_error.isEmpty())
                counts.first_error = e.description();
        }
    }
}

struct stored_check {
    int rows = 0;          // pages and files stored after the run
    int misplaced = 0;     // standing on another letter than the one they name, or on none
    int refused_kept = 0;  // written by a write that was refused
};

stored_check check_stored(connection& conn, const letter_store& register_, const QSet<QByteArray>& refused)
{
    std::map<qint64, QString> nameh;
    for (const QVariantList& r : conn.rows(
             QStringLiteral("SELECT daftar_num, nameh_num FROM kavon_sanad WHERE company = 1 AND no_sanad = 1")))
        nameh[r.at(0).toLongLong()] = r.at(1).toString().trimmed();
    stored_check out;
    const std::pair<QString, int> stores[] = {{QStringLiteral("SELECT sanad, picture FROM pictures"), register_.codes().picture_code},
                                              {QStringLiteral("SELECT sanad, data FROM data_public"), register_.codes().code}};
    for (const auto& [select, code] : stores)
        for (const QVariantList& r : conn.rows(select + QStringLiteral(" WHERE company = 1 AND no_sanad = ?"), {code})) {
            ++out.rows;
            const QByteArray bytes = r.at(1).toByteArray();
            const auto at = nameh.find(r.at(0).toLongLong());
            if (at == nameh.end() || !bytes.startsWith((at->second + u'|').toUtf8()))
                ++out.misplaced;
            if (refused.contains(bytes))
                ++out.refused_kept;
        }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    try {
        QTemporaryDir folder;
        if (!folder.isValid())
            throw std::runtime_error("no temporary folder");
        auto conn = test::fresh_database();
        test::create_tables(*conn, test::letter_tables + test::letter_screen_tables);
        test::grant_letter_rights();
        const login_state session = test::letter_session();
        const letter_store register_(test::letter_login(*conn, session), letter_kind::incoming);
        {
            // Each letter with a page and a file naming it.
            transaction tx(*conn);
            for (int n = 1; n <= letters; ++n) {
                test::put_letter(*conn, 1, n);
                const QByteArray seed = content(QStringLiteral("N-%1").arg(n), QStringLiteral("seed"));
                register_.pages(n).put(1, seed);
                register_.files(n).put(0, QStringLiteral("/tmp/seed.txt"), QStringLiteral("seed"), seed);
            }
            tx.commit();
        }
        const stored_check before = check_stored(*conn, register_, {});
        if (before.rows != 2 * letters || before.misplaced != 0)
            throw std::runtime_error("the fill is not as made");

        std::vector<station_counts> counts(stations);
        const double seconds = test::run_stations(
            conn->params(), stations,
            [&](connection& c, int s) { station_work(c, s, rounds, folder.path(), counts[size_t(s - 1)]); },
            [&](int s, const std::exception& e) {
                ++counts[size_t(s - 1)].engine_errors;
                counts[size_t(s - 1)].first_error = QString::fromUtf8(e.what());
            });
        station_counts total;
        for (const station_counts& c : counts)
            total += c;
        const stored_check after = check_stored(*conn, register_, total.refused_marks);
        const QByteArray engine = test::engine_label().toUtf8();
        std::printf("eight stations x %d actions (%s): %d pages added, %d replaced, %d deleted, %d files stored, "
                    "%d removed, %d letters deleted, %d refused; %d pages and files stored after the run\n",
                    rounds, engine.constData(), total.pages_added, total.pages_replaced, total.pages_deleted,
                    total.files_stored, total.files_removed, total.letters_deleted, total.refused, after.rows);
        if (!total.first_error.isEmpty())
            std::printf("first engine error: %s\n", qPrintable(total.first_error));
        const int writes = total.writes_done();
        // About nine actions in ten are page and file writes; at least half
        // of all actions must have been written.
        const int floor = stations * rounds / 2;
        bench::engine_figure("misplaced writes", after.misplaced, "rows", "=", 0, after.misplaced == 0);
        bench::engine_figure("refused writes stored", after.refused_kept, "rows", "=", 0, after.refused_kept == 0);
        bench::engine_figure("engine errors shown", total.engine_errors, "errors", "=", 0, total.engine_errors == 0);
        bench::engine_figure("page and file writes done", writes, "writes", ">=", floor,
                             writes >= floor && total.letters_deleted > 0);
        std::printf("run time (%s): %.1f s, %.0f done writes per second\n", engine.constData(), seconds,
                    seconds > 0 ? (writes + total.letters_deleted) / seconds : 0);
        return after.misplaced == 0 && after.refused_kept == 0 && total.engine_errors == 0 && writes >= floor ? 0 : 1;
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
}
