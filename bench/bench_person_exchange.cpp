// Persons carried as exchange files and given new codes, on 1,000,000
// persons with 3,000,000 phones and 1,000,000 rows in each of the ten
// busiest tables that quote a person:
//   export of every person with the child rows, goal < 60 s, memory flat
//   (the most the process held above what it held when the export began,
//   goal < 200 MB);
//   import of 100,000 persons with their 300,000 phones, members, goods and
//   index values into another company (load and import), goal < 60 s and
//   the process under 500 MB at its peak;
//   a code change of a person quoted 10,000 times (1,000 rows in each of the
//   ten tables), goal < 10 s;
//   the final-document check the change makes first, goal < 100 ms (the
//   first check, as the change makes it; the median of the next five is
//   printed beside it).
// Run with KAVON_TEST_ENGINE=sqlite or pg (KAVON_TEST_PG set).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/bench_figures.h"
#include "database/connection.h"
#include "database/schema.h"
#include "database/store/usage_registry.h"
#include "parties/parties_usage.h"
#include "parties/person_exchange.h"
#include "parties/person_renaming.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::parties;
using kavon::bench::engine_figure;

namespace {

constexpr int persons = 1000000;
constexpr int phones_per_person = 3;
constexpr int quoting_rows = 1000000;
constexpr int imported = 100000;

// The ten busiest tables quoting a person, with the column that does.
const std::vector<std::pair<QString, QString>> quoting{
    {"sale_book", "person"},    {"stock_book", "person"},   {"nagad_sanad", "person"},    {"nagad_sanad_radif", "person"},
    {"kavon_sanad", "faras"},   {"hasab_hasab", "person"},  {"sale_request", "person"},   {"stock_request", "person"},
    {"monshi_rozaneh", "person"}, {"telephone", "person"}};

// The seven-digit code of the row number `i` in SQL.
QString code_of(const QString& i) { return QStringLiteral("substr('0000000' || (%1), length('0000000' || (%1)) - 6)").arg(i); }

QString literal(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("''");
    return v.toString();
}

// `rows` generated rows of `table` with `given` (column, SQL over i) and
// every other required column blank.
void fill(connection& conn, const QString& table, const std::vector<std::pair<QString, QString>>& given, int rows)
{
    QStringList columns, values;
    for (const auto& [c, v] : given) {
        columns << c;
        values << v;
    }
    for (const auto& [c, v] : test::required_blanks(table, columns)) {
        columns << c;
        values << literal(v);
    }
    bench::fill_generated(conn, table, columns.join(u','), values.join(u','), rows);
}

QStringList all_tables()
{
    QStringList t{"file_person",   "file_person_tel", "file_person_member", "file_person_part", "file_shakhes",
                  "stock_part",    "list_group",      "carbar_control",     "tables_status",    "file_setup",
                  "file_sanad_save", "pictures",      "data_public",        "stock_book_radif", "sale_book_radif",
                  "gharar_sanad",  "kharid_request"};
    for (const store::rewrite_place& p : store::usage_registry::domain(QStringLiteral("person")).rewrites())
        if (!t.contains(p.table, Qt::CaseInsensitive))
            t << p.table;
    for (const store::usage_place& p : store::usage_registry::domain(QStringLiteral("person")).places())
        if (!t.contains(p.table, Qt::CaseInsensitive))
            t << p.table;
    return t;
}

void fill_all(connection& conn)
{
    conn.exec("INSERT INTO file_setup (company, serial_width) VALUES (1, 7)");
    conn.exec("INSERT INTO stock_part (number, company) VALUES ('P1', 1), ('P1', 2)");
    fill(conn, "file_person",
         {{"serial", code_of("i")}, {"company", "1"}, {"no_person", "1 + i % 2"}, {"name", "'نام'"},
          {"family", "'خانواده ' || i"}, {"tabag", "'طبقه ' || (i % 20)"}, {"address", "'خيابان ' || i"}},
         persons);
    fill(conn, "file_person_tel",
         {{"serial", code_of("1 + i % " + QString::number(persons))}, {"company", "1"}, {"mahal", "'دفتر'"},
          {"tel", "'021-' || i"}, {"radif", "i"}},
         persons * phones_per_person);
    fill(conn, "file_person_member",
         {{"serial", code_of("i * 10")}, {"company", "1"}, {"radif", "1"}, {"name", "'رابط'"}}, persons / 10);
    fill(conn, "file_person_part", {{"serial", code_of("i * 10")}, {"company", "1"}, {"part", "'P1'"}, {"fee", "i"}},
         persons / 10);
    fill(conn, "file_shakhes", {{"person", code_of("i * 10")}, {"company", "1"}, {"shakhes", "'A'"}}, persons / 10);
    // Person 1 in every thousandth row of each quoting table.
    for (const auto& [table, column] : quoting) {
        std::vector<std::pair<QString, QString>> given{
            {column, QStringLiteral("CASE WHEN i % 1000 = 0 THEN '0000001' ELSE %1 END").arg(code_of("2 + i % 999990"))},
            {"company", "1"}};
        const table_def& def = schema::year().table(table);
        // The second person column of a table holds other persons, as in a
        // working year.
        if (table == QLatin1String("kavon_sanad"))
            given.emplace_back(QStringLiteral("gir"), code_of("2 + (i * 7) % 999990"));
        else if (table == QLatin1String("stock_request"))
            given.emplace_back(QStringLiteral("person_ok"), code_of("2 + (i * 7) % 999990"));
        for (const char* key : {"serial", "daftar_num", "number"})
            if (def.column(QLatin1String(key)) && column != QLatin1String(key)) {
                given.emplace_back(QLatin1String(key), QLatin1String(key) == QLatin1String("number") ? "'N' || i" : "i");
                break;
            }
        fill(conn, table, given, quoting_rows);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    register_party_usage();
    return bench::run_benchmark([] {
        std::shared_ptr<connection> conn =
            bench::filled_database(all_tables(), fill_all, "file_person", persons, "persons with their phones");
        // A year's documents have long been settled by the server's own
        // upkeep; tables filled a moment ago would have it run meanwhile.
        conn->exec(QStringLiteral("VACUUM"));
        conn->exec(QStringLiteral("ANALYZE"));
        const auto who = [&](short company) {
            return store::login{conn.get(), company, {1, QStringLiteral("مدير"), company}, {}, {}};
        };
        QTemporaryDir dir;
        const QString all = dir.filePath("all"), part = dir.filePath("part");
        QDir().mkpath(all);
        QDir().mkpath(part);

        // Export of every person.
        bench::reset_peak();
        double start_mb = bench::resident_mb();
        QElapsedTimer t;
        t.start();
        const export_result sent = export_persons(who(1), {}, all);
        const double export_s = double(t.elapsed()) / 1000.0;
        const double export_mb = bench::peak_mb() - start_mb;
        std::printf("exported %lld persons: %s\n", sent.persons, qPrintable(sent.message));
        engine_figure("export of 1,000,000 persons", export_s, "s", "<", 60, sent.done && sent.persons == persons && export_s < 60);
        engine_figure("memory growth during the export", export_mb, "MB", "<", 200, sent.done && export_mb < 200);

        // Import of 100,000 persons into another company.
        if (!export_persons(who(1), {QStringLiteral("0000001"), QStringLiteral("0100000")}, part).done)
            throw std::runtime_error("the partial export failed");
        bench::reset_peak();
        t.restart();
        const person_set set = load_person_set(part);
        const import_result got = import_persons(who(2), set, import_mode::add_new);
        const double import_s = double(t.elapsed()) / 1000.0;
        const double import_peak = bench::peak_mb();
        const qint64 phones = conn->scalar("SELECT count(*) FROM file_person_tel WHERE company = 2").toLongLong();
        std::printf("imported %lld persons with %lld phones: %s\n", got.persons, phones, qPrintable(got.message));
        const bool imported_whole = got.done && got.persons == imported && phones == imported * phones_per_person;
        engine_figure("import of 100,000 persons with their children", import_s, "s", "<", 60, imported_whole && import_s < 60);
        engine_figure("process memory at the import's peak", import_peak, "MB", "<", 500, imported_whole && import_peak < 500);

        // The final-document check and the code change of a person quoted
        // 10,000 times.
        t.restart();
        const std::optional<QString> final_use = person_final_use(*conn, 1, QStringLiteral("0000001"));
        const double check_ms = double(t.nsecsElapsed()) / 1e6;
        engine_figure("final-document check of a person", check_ms, "ms", "<", 100, !final_use && check_ms < 100);
        // The figure is the first check, its pages read from the disk where
        // the export and import pushed them out of memory; the next checks
        // find them read.
        const double again_ms = bench::median_ms(5, [&](int) { (void)person_final_use(*conn, 1, QStringLiteral("0000001")); });
        std::printf("final-document check again, median of 5 rounds: %.2f ms\n", again_ms);
        t.restart();
        const renaming_result moved = change_person_code(*conn, 1, QStringLiteral("0000001"), QStringLiteral("9999999"),
                                                         {1, QStringLiteral("مدير"), 1});
        const double change_s = double(t.elapsed()) / 1000.0;
        qint64 moved_uses = 0;
        for (const auto& [table, column] : quoting)
            moved_uses += conn->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = '9999999'").arg(table, column)).toLongLong();
        std::printf("code change: %lld uses moved %s\n", moved_uses, qPrintable(moved.message));
        engine_figure("code change of a person with 10,000 uses", change_s, "s", "<", 10,
                      moved.done && moved_uses == 10000 && change_s < 10);
    });
}
