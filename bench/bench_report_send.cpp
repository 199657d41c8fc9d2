// Send To Auto of a 50-page report on 1,000,000 workflow requests from
// 2,000 senders with 3,000,000 referral lines and 5,000,000 cartable items:
// the pages exported one file a page into the send's own folder, then the
// request sent with its 50 pages and five referral lines in one
// transaction. The goal of its figure: under 2 s (the export and the send
// are printed apart as well).
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_report_send [divisor=1]      (SQLite)
//   QT_QPA_PLATFORM=offscreen KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_report_send
//
// A divisor above 1 fills that many times fewer rows (a quick look).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

#include "bench/bench_figures.h"
#include "bench/register_rows.h"
#include "database/connection.h"
#include "secretariat/workflow/report_send.h"
#include "services/reports/print_form.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "services/reports/report_rows.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

// The row count of the report is adjusted in main until the document has this many pages.
constexpr int page_count = 50;
constexpr int rounds = 5;
constexpr int columns = 8;

// The fields c0 to c7 are made from the same constant as the row model's column count, so the two
// stay in step. The layout is given as a function that builds its outline afresh each time it is
// called.
print_form_def report_def()
{
    print_form_def def;
    def.name = QStringLiteral("gharar_book_REP");
    def.layout = [] {
        register_outline decl;
        decl.title = QStringLiteral("دفتر قراردادها");
        for (int c = 0; c < columns; ++c) {
            register_column col;
            col.caption = QStringLiteral("ستون %1").arg(c + 1);
            col.field = QStringLiteral("c%1").arg(c);
            col.width = 1400;
            decl.columns.push_back(col);
        }
        return register_layout(QStringLiteral("gharar_book_REP"), decl);
    };
    return def;
}

void fill(connection& conn, int divisor)
{
    // The sender count is not divided: a divisor of 10 leaves 100,000 requests, 300,000 lines and
    // 500,000 items, still over 2,000 senders, so each sender then has a tenth of the rows.
    const int requests = 1000000 / divisor, lines = 3000000 / divisor, items = 5000000 / divisor, senders = 2000;
    // Requests of 2,000 senders, three lines each; the cartable holds their
    // items and as many again of other kinds.
    bench::fill_generated(conn, QStringLiteral("kavon_auto_car"),
                          QStringLiteral("serial, date, mozoh, company, pasokh, faras, final, attach, person_save"),
                          QStringLiteral("i, '1403/01/01', 'موضوع ' || (i % 500), 1, '', 'کاربر ' || (i % %1), 0, 'متن', "
                                         "'کاربر ' || (i % %1)")
                              .arg(senders),
                          requests);
    bench::fill_generated(conn, QStringLiteral("kavon_auto_arja"),
                          QStringLiteral("daftar_num, radif, mahal, arja_date, return_date, aghdam, pasokh, company, faras, "
                                         "olaviat, inbox, status, zaman_arja, zaman_pasokh, no"),
                          QStringLiteral("(i - 1) / 3 + 1, (i - 1) % 3, 'کاربر ' || (i % %1), '1403/01/01', '    /  /  ', "
                                         "'ارسال جهت اطلاع', '', 1, 'فرستنده', 'عادي', i, 'ارجاع شده', '', '', 5")
                              .arg(senders),
                          lines);
    bench::fill_generated(conn, QStringLiteral("Kavon_inbox"),
                          QStringLiteral("serial, sanad, radif, date, return_date, girandeh, faras, person_pasokh, company, no, "
                                         "pasokh, pasokh2, mozoh, olaviat, status, zaman_arja, zaman_pasokh, aghdam"),
                          QStringLiteral("i, CASE WHEN i <= %2 THEN (i - 1) / 3 + 1 ELSE i END, (i - 1) % 3, '1403/01/01', "
                                         "'    /  /  ', 'کاربر ' || (i % %1), 'فرستنده', '', 1, CASE WHEN i <= %2 THEN '5' "
                                         "ELSE '1' END, '', '', 'موضوع', 'عادي', '', '1403/01/01  10:00:00', '', "
                                         "'ارسال جهت اطلاع'")
                              .arg(senders)
                              .arg(lines),
                          items);
    // The names run from 0 to 1999, the same range that i % 2000 gives in the tables above, so
    // each recipient there has a post. The serial repeats every 250 rows, so eight posts share
    // each one.
    bench::fill_generated(conn, QStringLiteral("Kavon_adari"), QStringLiteral("company, serial, name, active"),
                          QStringLiteral("1, i % 250, 'کاربر ' || (i - 1), 0"), senders);
    // This comes after the last fill, so the statistics cover all four tables when the send is
    // planned.
    conn.sql().refresh_statistics(conn);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Zero, a negative number or text that is not a number becomes 1, which means the full size
    // and keeps fill from dividing by zero.
    const int divisor = argc > 1 ? std::max(1, atoi(argv[1])) : 1;
    try {
        auto conn = test::fresh_database();
        test::create_tables(*conn, {QStringLiteral("Kavon_inbox"), QStringLiteral("kavon_auto_arja"),
                                    QStringLiteral("kavon_auto_car"), QStringLiteral("kavon_carbar_control"),
                                    QStringLiteral("data_public"), QStringLiteral("Kavon_adari"),
                                    QStringLiteral("Kavon_adari_vahead"), QStringLiteral("Kavon_adari_sanad")});
        QElapsedTimer t;
        t.start();
        fill(*conn, divisor);
        std::printf("engine %s: filled in %.1f s\n", qPrintable(test::engine_label()), double(t.elapsed()) / 1000.0);

        // A register report of 50 pages, as the preview holds it.
        report_context context;
        context.header_1 = QStringLiteral("شركت نمونه");
        context.fiscal_year = QStringLiteral("1403");
        context.print_time_text = QStringLiteral("1403/05/01  10:20:30 ");
        int rows = 1000;
        // Declared outside the loop because the timed rounds still export the report left by the
        // last try.
        std::shared_ptr<report_document> doc;
        std::unique_ptr<bench::register_rows_model> model;
        std::unique_ptr<print_form> form;
        // Tries are limited because an exact hit on the page count is not certain; the line
        // printed after the loop gives the count really reached.
        for (int tries = 0; tries < 8; ++tries) {
            model = std::make_unique<bench::register_rows_model>(rows, columns);
            form = std::make_unique<print_form>(report_def(), context);
            form->bind_rows(*model);
            doc = form->run();
            if (doc->page_count() == page_count)
                break;
            // The row count is scaled by the page ratio and then moved one further in the needed
            // direction, so a quotient that rounds back to the same number cannot stall the
            // search. From 1,000 rows, 40 pages lead to 1250 + 1 = 1251 rows, and 51 pages to 980
            // - 1 = 979.
            rows = std::max(1, rows * page_count / std::max(1, doc->page_count()) + (doc->page_count() > page_count ? -1 : 1));
        }
        std::printf("report: %d rows on %d pages\n", rows, doc->page_count());

        report_sender sender(*conn, {1, 1, QStringLiteral("کاربر 0"), QStringLiteral("1403/05/10")});
        report_send_form f;
        f.date = QStringLiteral("1403/05/10");
        f.subject = QStringLiteral("گزارش ماهانه");
        f.text = QStringLiteral("گزارش قراردادهاي ماه");
        f.caption = QStringLiteral("دفتر قراردادها & امكانات");
        for (int i = 1; i <= 5; ++i) {
            referral_line l;
            l.radif = i - 1;
            // The numbers 37, 74, 111, 148 and 185 are five different posts, all among the 2,000
            // filled ones and none of them the sender.
            l.recipient = QStringLiteral("کاربر %1").arg(i * 37);
            f.lines.push_back(l);
        }
        // The timed rounds cannot leave main themselves, so they note their last error or refusal
        // here. It is looked at once, after all rounds, and then no figure is printed.
        QString refusal;
        std::vector<double> export_ms, send_ms;
        qint64 bytes = 0;
        // The whole callback is timed, so making and removing the folder count towards the goal as
        // well as the export and the send.
        const double whole = bench::median_ms(rounds, [&](int) {
            QElapsedTimer step;
            step.start();
            // Each round asks for its own folder, since the list of pages is later read back from
            // the folder's contents.
            const QString folder = report_pages::make_folder();
            QString error;
            if (!export_tiff_pages(*doc, QDir(folder).filePath(QStringLiteral("gharar_book_REP")), 200, nullptr, &error))
                refusal = error;
            export_ms.push_back(double(step.nsecsElapsed()) / 1e6);
            // The export's share ends here. Listing the files, adding up their sizes and removing
            // the folder fall into the send's share.
            step.restart();
            f.pages = report_pages::files(folder);
            // Reset in each round, so the size printed at the end is that of one set of pages and
            // not of five.
            bytes = 0;
            for (const QString& p : f.pages)
                bytes += QFileInfo(p).size();
            const send_outcome out = sender.send(f);
            if (!out.done)
                refusal = out.refusal;
            // The form holds only paths into this folder, so it can go only after send has
            // returned.
            report_pages::remove_folder(folder);
            send_ms.push_back(double(step.nsecsElapsed()) / 1e6);
        });
        if (!refusal.isEmpty()) {
            std::printf("refused: %s\n", qPrintable(refusal));
            return 1;
        }
        // Sorted so that index rounds / 2 = 2 is the middle of the five times.
        std::sort(export_ms.begin(), export_ms.end());
        std::sort(send_ms.begin(), send_ms.end());
        std::printf("engine %s: %d page files, %.1f MB in all\n", qPrintable(test::engine_label()), page_count,
                    double(bytes) / 1048576.0);
        // Each share has its own median, possibly from different rounds, so the two need not add
        // up to the whole figure below.
        std::printf("export of the 50 pages into the send's folder: %.1f ms; the send with 5 lines: %.1f ms\n",
                    export_ms[rounds / 2], send_ms[rounds / 2]);
        bench::figure("Send To Auto of 50 pages", whole, "ms", "<", 2000, whole < 2000);
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
