// The incoming letter book's basic layout over 10,000 finalised letters:
// the letters read into the book's grid (paged model behind the grid's sort
// and filter), the print form made from the grid as the print button makes
// it, and the report written to PDF, goal < 10 s.
// Run with KAVON_TEST_ENGINE=sqlite or pg (KAVON_TEST_PG set):
//   build/bench/bench_book_layouts [letters=10000]
#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cstdio>

#include "bench/bench_figures.h"
#include "database/connection.h"
#include "database/store/declared_query.h"
#include "database/store/query_model.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/screen_view.h"
#include "secretariat/book_print/book_print.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// Kept at file level because fill is handed to filled_database as a callback that takes just the
// connection. The argument must therefore be read before the database is filled.
int letters = 10000;

// Writes letters numbered 1 to the asked count. Company, final and no_sanad are all 1, the three
// values the book's query filters on, so the book lists all of them.
void fill(connection& conn)
{
    transaction tx(conn);
    conn.exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, daftar_date, nameh_num, nameh_date, mozoh, peavast,"
                             " vahead_gir, name_gir, name_faras, faras, final, company, no_sanad) "
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "SELECT i, '1403/01/01', 'ن/' || i, '1403/01/01', 'موضوع نامه شماره ' || i, 'يك برگ', "
                             "'دبيرخانه', 'مدير', 'فرستنده ' || (i % 300), 'P' || (i % 300), 1, 1, 1 FROM n")
                  .arg(letters));
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1)
        letters = std::max(1, atoi(argv[1]));
    int status = 0;
    // The connection and the temporary folder live inside this block, so they are released before
    // the made databases are dropped below, also when an exception ends the run.
    try {
        std::shared_ptr<connection> conn = bench::filled_database({QStringLiteral("kavon_sanad")}, fill, "kavon_sanad",
                                                                  letters, "letters");
        QTemporaryDir dir;
        report_context context;
        context.header_1 = QStringLiteral("شركت نمونه");
        context.fiscal_year = QStringLiteral("1403");
        context.print_time_text = QStringLiteral("1403/05/01  10:20:30 ");
        context.layout_folder = dir.path();
        context.title_lookup = [](const QString&) { return QStringLiteral("دفتر نامه هاي وارده"); };
        const secretariat::book_print_decl& basic = secretariat::automation_book_prints().front();

        bool sound = true;
        int pages = 0;
        // One round is the whole way from an empty grid to a PDF: model, sort, print form, report
        // and export are built anew, so no round gains from the rows read by another.
        const double ms = bench::median_ms(3, [&](int round) {
            QWidget screen;
            screen.setObjectName(QStringLiteral("kavon_auto_book_in"));
            // The screen is the parent and deletes the grid, so nothing here does.
            auto* grid = new kit::data_grid(QStringLiteral("SSDBGrid1"), &screen);
            store::query_model rows(store::declared_query(*conn, QStringLiteral("kavon_sanad"))
                                        .select({QStringLiteral("daftar_num"), QStringLiteral("nameh_num"),
                                                 QStringLiteral("nameh_date"), QStringLiteral("peavast"),
                                                 QStringLiteral("name_faras"), QStringLiteral("name_gir"),
                                                 QStringLiteral("vahead_gir"), QStringLiteral("mozoh")})
                                        .equal(QStringLiteral("company"), 1)
                                        .equal(QStringLiteral("final"), 1)
                                        .equal(QStringLiteral("no_sanad"), 1)
                                        .order_by(QStringLiteral("daftar_num")));
            grid->set_source(&rows);
            // The user's sort: newest first.
            grid->sortByColumn(0, Qt::DescendingOrder);
            auto form = secretariat::book_print_form(basic, kit::screen_view(&screen), context);
            if (!form) {
                sound = false;
                return;
            }
            const auto doc = form->run();
            pages = doc->page_count();
            // The round number is in the name, so the rounds write book0.pdf, book1.pdf and
            // book2.pdf and none overwrites another.
            const QString pdf = dir.filePath(QStringLiteral("book%1.pdf").arg(round));
            // Once a round has failed, sound stays false and the && skips the later exports, so
            // one bad round marks the whole figure as missed.
            sound = sound && export_pdf(*doc, pdf, form->title());
            // The model is declared after the screen and so is destroyed before it. The grid must
            // let go of the model while both still exist.
            grid->set_source(nullptr);
        });
        std::printf("%d letters, %d pages\n", letters, pages);
        if (!sound)
            std::puts("unexpected: the book did not print");
        const QByteArray name = QStringLiteral("print %1 book rows to PDF").arg(letters).toUtf8();
        // The median is in milliseconds: it is shown in seconds against 10 but compared with
        // 10000.
        bench::engine_figure(name.constData(), ms / 1000.0, "s", "<", 10, sound && ms < 10000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        status = 1;
    }
    // Reached on success and after a caught error alike, so a failed run leaves no databases
    // behind either.
    bench::drop_made_databases();
    return status;
}
