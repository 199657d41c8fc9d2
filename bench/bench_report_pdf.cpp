// A 20-column register of many rows rendered to PDF: pages per second and
// peak memory. Run by hand:
//   build/bench/bench_report_pdf [rows=1000000] [output.pdf]
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

#include "bench/register_rows.h"
#include "services/reports/print_form.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "services/reports/report_rows.h"

using namespace kavon;

namespace {

// The layout and the row model both take their width from here; the layout's fields run from c0 to
// c19.
constexpr int column_count = 20;

// On Linux ru_maxrss is in kilobytes and is the highest value the process has reached, so it
// includes start-up and does not fall when memory is released. Should getrusage fail, the zeroed
// struct yields 0.
long peak_rss_kb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // atoi returns 0 for text that is not a number, which becomes one row.
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 1000000;
    QTemporaryDir dir;
    // Without a second argument the PDF lies in the temporary folder and goes with it at exit;
    // name a path to keep it.
    const QString out = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("register.pdf"));

    print_form_def def;
    def.name = QStringLiteral("bench_register_REP");
    def.layout = [] {
        register_outline decl;
        decl.title = QStringLiteral("دفتر ثبت");
        for (int c = 0; c < column_count; ++c) {
            register_column col;
            col.caption = QStringLiteral("ستون %1").arg(c + 1);
            col.field = QStringLiteral("c%1").arg(c);
            col.width = 780;
            // Columns 0, 5, 10 and 15 are formatted and totalled, so four of the twenty carry a
            // running sum.
            if (c % 5 == 0) {
                col.format = QStringLiteral("###,###");
                col.align = text_align::left;
                col.total = true;
            }
            decl.columns.push_back(col);
        }
        return register_layout(QStringLiteral("bench_register_REP"), decl);
    };
    report_context context;
    context.header_1 = QStringLiteral("شركت نمونه");
    context.fiscal_year = QStringLiteral("1403");
    context.print_time_text = QStringLiteral("1403/05/01  10:20:30 ");

    // The form is bound to this model by reference, so the model is declared first and is
    // destroyed after the form.
    bench::register_rows_model model(rows, column_count);
    QElapsedTimer timer;
    timer.start();
    print_form form(def, context);
    form.bind_rows(model);
    // restart() returns the time so far and begins again from zero, so the three stages follow
    // each other without a gap or an overlap.
    const qint64 bind_ms = timer.restart();
    const auto doc = form.run();
    const qint64 count_ms = timer.restart();
    QString error;
    if (!export_pdf(*doc, out, form.title(), &error)) {
        fprintf(stderr, "PDF export failed: %s\n", qPrintable(error));
        return 1;
    }
    // At least 1 ms, since the PDF rate below divides by it.
    const qint64 pdf_ms = std::max<qint64>(1, timer.elapsed());
    const int pages = doc->page_count();
    printf("rows %d, columns %d, pages %d\n", rows, column_count, pages);
    printf("snapshot %lld ms, page count %lld ms, PDF %lld ms (%.1f MB)\n", bind_ms, count_ms, pdf_ms,
           QFileInfo(out).size() / 1048576.0);
    // The goal is judged on all three stages, not on the PDF alone: 3,000 pages with 1,000, 4,000
    // and 10,000 ms come to 200 pages per second here, but 300 for the PDF only.
    const double whole_rate = pages * 1000.0 / (bind_ms + count_ms + pdf_ms);
    const double peak_mb = peak_rss_kb() / 1024.0;
    printf("pages per second (PDF only): %.1f\n", pages * 1000.0 / pdf_ms);
    printf("print to PDF: %.1f pages/s, goal >= 150 pages/s: %s\n", whole_rate, whole_rate >= 150 ? "met" : "missed");
    printf("peak memory: %.1f MB, goal < 100 MB: %s\n", peak_mb, peak_mb < 100 ? "met" : "missed");
    return 0;
}
