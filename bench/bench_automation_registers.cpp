// The automation's registers on 1,000,000 workflow requests (two referral
// lines each, from 2,000 senders) and 1,000,000 faxes (two referral lines
// each, a stored file and a per-file referral row each): a register
// searched with two filters over its lines as its screen runs it (the
// first page's numbers, then the first page of the list read by them; the
// count follows the first page). The goal of each figure: under 300 ms.
//
//   build/bench/bench_automation_registers [requests]          (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_automation_registers
#include <QCoreApplication>
#include <cstdio>
#include <stdexcept>

#include "bench/bench_figures.h"
#include "bench/faxmail_fill.h"
#include "bench/sender_fill.h"
#include "database/connection.h"
#include "kit/search/search_panel.h"
#include "secretariat/registers/register_books.h"

using namespace kavon;
using namespace kavon::secretariat::registers;

namespace {

// The referral lines of the faxes: `per_fax` each, to the posts
// "کاربر " + i % 2000, one in four still unanswered, the others answered
// "انجام شد " + i % 5000.
void fill_fax_lines(connection& conn, int faxes, int per_fax)
{
    const QString per = QString::number(per_fax);
    bench::fill_unindexed(conn, QStringLiteral("kavon_auto_arja"), [&] {
        bench::fill_generated(conn, QStringLiteral("kavon_auto_arja"),
                              QStringLiteral("daftar_num, radif, mahal, pasokh, company, faras, inbox, status, no"),
                              QStringLiteral("(i - 1) / %1 + 1, (i - 1) % %1, 'کاربر ' || (i % 2000), "
                                             "CASE WHEN i % 4 = 0 THEN '' ELSE 'انجام شد ' || (i % 5000) END, 1, "
                                             "'کاربر ' || ((i + 7) % 2000), i, 'ارجاع شده', 6")
                                  .arg(per),
                              faxes * per_fax);
    });
}

// The condition of a member's box holding `typed` (a check box: "tick").
kit::search_condition condition(const register_member& m, const QString& box, const QString& typed)
{
    for (const kit::filter_decl& f : register_filters(m))
        if (f.box == box)
            return {kit::search_condition::kind::custom, f.column, typed, {}, f.condition};
    throw std::runtime_error("no such filter");
}

struct timed {
    double ms = 0;
    size_t found = 0;
};

// A search as the register's screen runs it: the first page's numbers,
// then the first page of the list read by them.
timed search(const store::login& who, const register_member& m, const std::vector<kit::search_condition>& c)
{
    timed out;
    register_source source(who, m);
    QStringList fields;
    for (const register_column& column : m.columns)
        fields << column.column;
    out.ms = bench::median_ms(7, [&](int) {
        const std::vector<QVariant> page = source.stream(c).read(0, 200);
        if (source.rows(page, fields).size() != page.size())
            throw std::runtime_error("a page lost rows");
    });
    // The count the row boxes show, asked after the first page.
    out.found = size_t(source.stream(c).count());
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::run_benchmark([&] {
        const int count = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000000;
        bench::sender_shape requests;
        requests.requests = count;
        requests.per_request = 2;
        requests.items = 1;
        bench::faxmail_shape faxes;
        faxes.faxes = count;
        faxes.files = count;
        faxes.per_file = count;
        auto conn = bench::filled_database(
            bench::faxmail_bench_tables,
            [&](connection& c) {
                bench::fill_senders(c, requests);
                bench::fill_faxes(c, faxes);
                fill_fax_lines(c, count, 2);
            },
            "kavon_auto_car", count, "workflow requests and as many faxes with their lines, files and per-file rows");
        store::login who;
        who.conn = conn.get();
        who.company = 1;
        who.actor = {17, QStringLiteral("کاربر 17"), 1};

        const register_member& book = *register_named(QStringLiteral("kavon_auto_book_car"));
        const register_member& fax = *register_named(QStringLiteral("kavon_auto_book_fax"));
        const QString tick = QStringLiteral("tick");
        const timed own = search(who, book,
                                 {condition(book, QStringLiteral("mgir_arja"), QStringLiteral("کاربر 33")),
                                  condition(book, QStringLiteral("mpasokh1"), QStringLiteral("انجام"))});
        const timed waiting = search(who, fax,
                                     {condition(fax, QStringLiteral("mgir_arja"), QStringLiteral("کاربر 1240")),
                                      condition(fax, QStringLiteral("mun_pasokh1"), tick)});
        const timed per_file = search(who, fax,
                                      {condition(fax, QStringLiteral("mgir_arja"), QStringLiteral("کاربر 1239")),
                                       condition(fax, QStringLiteral("mpasokh_public"), QStringLiteral("تاييد"))});
        const timed words = search(who, fax,
                                   {condition(fax, QStringLiteral("mpasokh1"), QStringLiteral("انجام شد 17")),
                                    condition(fax, QStringLiteral("mun_pasokh1"), tick)});
        if (own.found == 0 || waiting.found == 0 || per_file.found == 0 || words.found == 0)
            throw std::runtime_error("a search found nothing");
        std::printf("engine %s: %zu, %zu, %zu and %zu documents found\n", qPrintable(test::engine_label()), own.found,
                    waiting.found, per_file.found, words.found);
        const auto line = [](const char* name, const timed& t) {
            bench::engine_figure(name, t.ms, "ms", "<", 300, t.ms < 300);
        };
        line("workflow book, recipient and answer text, to the first page", own);
        line("fax register, recipient and not answered, to the first page", waiting);
        line("fax register, recipient and per-file answer, to the first page", per_file);
        line("fax register, answer text and not answered, to the first page", words);
    });
}
