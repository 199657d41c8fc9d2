// A base list of 100,000 entries: loaded into its editor's grid model and into
// a pick box's source, then saved whole.
//
//   build/bench/bench_base_lists            (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_base_lists
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <climits>
#include <cstdio>

#include "database/connection.h"
#include "masterdata/lists/base_list_reader.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_editor.h"
#include "masterdata/lists/list_editor_model.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::masterdata;

namespace {

// Sets the size of the sample and is also the count that both loads are checked against.
constexpr int entries = 100000;

// Persian-looking names in no order, each one different.
std::vector<list_entry> sample_rows()
{
    const QStringList parts{QStringLiteral("مدير"), QStringLiteral("كارشناس"), QStringLiteral("پشتيباني"),
                            QStringLiteral("ارشد"), QStringLiteral("فني"), QStringLiteral("مالي"),
                            QStringLiteral("ژاله"), QStringLiteral("گروه"), QStringLiteral("چاپ"),
                            QStringLiteral("آموزش"), QStringLiteral("يكم"), QStringLiteral("دفتر")};
    // The fixed seed gives the same names in the same order in each round and each run, so the
    // times can be compared.
    QRandomGenerator random(11);
    std::vector<list_entry> rows;
    rows.reserve(entries);
    for (int i = 0; i < entries; ++i) {
        QString name;
        for (int w = 0; w < 3; ++w)
            name += parts.at(int(random.bounded(parts.size()))) + QLatin1Char(' ');
        // Twelve words in three places make at most 1,728 prefixes, far fewer than the entries.
        // The number at the end is what keeps two names from being equal.
        rows.push_back({name + QString::number(i), {}});
    }
    return rows;
}

// Prints one verdict line. The goal itself is outside the limit: 300 ms against a goal of 300
// counts as missed.
void figure(const char* name, qint64 ms, qint64 goal)
{
    std::printf("%s %s: %lld ms, goal < %lld ms: %s\n", qPrintable(test::engine_label()), name, ms, goal,
                ms < goal ? "met" : "missed");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    auto conn = test::fresh_database();
    test::create_tables(*conn, {QStringLiteral("list_group"), QStringLiteral("tables_status")});
    const list_definition& list = *find_list(QStringLiteral("list_onvan_file"));

    // Starting at the largest value lets the first round's time replace it through std::min.
    qint64 save_best = LLONG_MAX, editor_best = LLONG_MAX, source_best = LLONG_MAX;
    // The save comes first because the two loads below read what it stored. Their row checks also
    // show that a repeated save replaces the list: a second round that added its rows would give
    // 200,000.
    for (int round = 0; round < 5; ++round) {
        {
            list_editor editor(list, *conn, 1);
            editor.replace_rows(sample_rows());
            // Started after the rows are made and handed over, so the figure covers the save
            // alone.
            QElapsedTimer t;
            t.start();
            if (editor.save().outcome != list_save_result::saved) {
                std::puts("the save failed");
                return 1;
            }
            save_best = std::min(save_best, t.elapsed());
        }
        {
            QElapsedTimer t;
            t.start();
            // Built inside the timed part, as the opening of an editor would be, and new in each
            // round so that it holds no rows from the round before.
            list_editor editor(list, *conn, 1);
            editor.load();
            list_editor_model model(editor);
            model.reset();
            // Taken before the row check, which therefore adds nothing to the figure.
            const qint64 ms = t.elapsed();
            if (model.rowCount() != entries) {
                std::puts("the editor lost rows");
                return 1;
            }
            editor_best = std::min(editor_best, ms);
        }
        {
            // A new reader for each round, so a list held by an earlier reader cannot shorten this
            // load.
            base_lists reader;
            QElapsedTimer t;
            t.start();
            const auto rows = reader.use(*conn, list, 1);
            const qint64 ms = t.elapsed();
            if (rows->entries.size() != size_t(entries)) {
                std::puts("the pick box lost rows");
                return 1;
            }
            source_best = std::min(source_best, ms);
        }
    }
    std::printf("engine %s, a list of %d entries, best of 5\n", qPrintable(test::engine_label()), entries);
    figure("list load into the editor", editor_best, 300);
    figure("list load into a pick box", source_best, 300);
    figure("list saved whole", save_best, 2000);
    return 0;
}
