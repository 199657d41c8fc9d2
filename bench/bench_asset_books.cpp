// The asset books on N finalised cards (default 100,000; the full size is
// 1,000,000) with 1.2 depreciation rows each and a stocktake count of every
// label: the first page of the asset book for each filter alone, of the
// depreciation book and of the stocktake differences; a label sheet of
// 100,000 labels built from the list and 1,000 labels printed to PDF; a label file of
// 100,000 lines read, looked up and saved; then the resident memory of a
// second run of this program that lists every card and scrolls to the end.
//
//   build/bench/bench_asset_books [cards]                         (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_asset_books [cards]
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

#include "assets/books/asset_book.h"
#include "assets/books/depreciation_book.h"
#include "assets/books/label_sheet.h"
#include "assets/books/stocktake.h"
#include "assets/books/stocktake_differences.h"
#include "bench/asset_bench.h"
#include "bench/bench_figures.h"
#include "bench/screen_process.h"
#include "database/connection.h"
#include "database/dialect_extra_bulk.h"
#include "database/store/query_model.h"
#include "kit/book/book_screen.h"
#include "kit/grid/data_grid.h"
#include "services/data_root.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "services/ui/messages.h"
#include "tests/support/admin_session.h"
#include "tests/support/book_steps.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// The bench in main gets this list together with fill. Only amval_sanad, amval_asset, amval_gardan
// and list_group are written by fill; it puts no row in the others.
const QStringList tables{QStringLiteral("amval_sanad"), QStringLiteral("amval_asset"),  QStringLiteral("amval_gardan"),
                         QStringLiteral("amval_setup"), QStringLiteral("amval_moein"),  QStringLiteral("list_group"),
                         QStringLiteral("tables_status"), QStringLiteral("center"),     QStringLiteral("projeh"),
                         QStringLiteral("stock_stock"), QStringLiteral("center_setup"), QStringLiteral("projeh_setup"),
                         QStringLiteral("stock_setup"), QStringLiteral("printer_driver")};

// Plain decimal text without padding, so labels order as text and not as numbers: "10" comes
// before "2". Whatever compares or sorts labels here has to do it on the text.
QString label_of(qint64 i) { return QString::number(i); }

// Every value follows from the card's number i, by remainders and fixed texts. labels_found works
// out the expected lists from the same remainders, so a change to a rule here needs the same
// change there. Each inserter has its own block and is finished before the next one opens, all
// within one transaction.
void fill(connection& conn, qint64 n)
{
    transaction tx(conn);
    {
        bulk_inserter cards(conn, QStringLiteral("amval_sanad"),
                            {QStringLiteral("company"), QStringLiteral("label"), QStringLiteral("label_name"),
                             QStringLiteral("part"), QStringLiteral("attach"), QStringLiteral("tamam"),
                             QStringLiteral("daftar"), QStringLiteral("asghat_price"), QStringLiteral("sale"),
                             QStringLiteral("date"), QStringLiteral("kharid_price"), QStringLiteral("final")});
        // Card 150, for example, gets part "P150", the note "note 53" (150 % 97), a daftar of 0 as
        // a multiple of 10, sale 1 as a multiple of 50, and the price 150. The price equals i, so
        // a price range picks an exact number of cards. The date is the same on every card, so a
        // date range around it leaves none out.
        for (qint64 i = 1; i <= n; ++i)
            cards.add({1, label_of(i), QStringLiteral("ميز %1").arg(i), QStringLiteral("P%1").arg(i % 1000),
                       QStringLiteral("note %1").arg(i % 97), qlonglong(1000000), qlonglong(i % 10 == 0 ? 0 : 880000),
                       qlonglong(100), i % 50 == 0 ? 1 : 0, QStringLiteral("1402/01/15"), qlonglong(i), QStringLiteral("1")});
        cards.finish();
    }
    {
        // 1.2 depreciation rows per card.
        bulk_inserter rows(conn, QStringLiteral("amval_asset"),
                           {QStringLiteral("company"), QStringLiteral("label"), QStringLiteral("date"), QStringLiteral("asset"),
                            QStringLiteral("add_asset"), QStringLiteral("radif")});
        // Every fifth card gets a second row, dated in month 02, which makes n + n / 5 rows:
        // 120,000 for 100,000 cards. The row count printed at the end uses the same formula.
        for (qint64 i = 1; i <= n; ++i)
            for (int m = 1; m <= (i % 5 == 0 ? 2 : 1); ++m)
                rows.add({1, label_of(i), QStringLiteral("1402/%1/31").arg(m, 2, 10, QChar(u'0')), qlonglong(10000), qlonglong(0), m});
        rows.finish();
    }
    {
        // The count: every label but every tenth.
        bulk_inserter counted(conn, QStringLiteral("amval_gardan"),
                              {QStringLiteral("company"), QStringLiteral("label"), QStringLiteral("radif")});
        // The sold cards are multiples of 50 and so also of 10, which means that no sold card is
        // ever counted. Of 100 cards 90 are counted; the ten left out include the sold 50 and 100.
        for (qint64 i = 1; i <= n; ++i)
            if (i % 10 != 0)
                counted.add({1, label_of(i), qlonglong(i)});
        counted.finish();
    }
    {
        // An entry of each list a choice box offers: the value looked for.
        bulk_inserter lists(conn, QStringLiteral("list_group"),
                            {QStringLiteral("company"), QStringLiteral("code"), QStringLiteral("radif"),
                             QStringLiteral("number"), QStringLiteral("explain")});
        for (const int code : {15, 16, 19, 28, 29, 30, 31, 32, 76})
            lists.add({1, code, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("X1")});
        lists.finish();
    }
    // The upkeep and the statistics below come after the commit, so that they meet finished rows
    // and not the work of an open transaction.
    tx.commit();
    // A year's cards have long been settled by the server's own upkeep,
    // which marks each row seen once; tables filled a moment ago would have
    // it done during the measurements.
    for (const char* table : {"amval_sanad", "amval_asset", "amval_gardan"}) {
        clear_old_row_versions(conn, QString::fromLatin1(table));
        // The wait keeps the upkeep out of the measurements: it has ended for one table before the
        // next is begun and before fill returns.
        await_old_row_versions_cleared(conn, QString::fromLatin1(table));
    }
    // Taken last, when all the rows are in, so that the planner's estimates for the measured
    // searches rest on the full tables.
    conn.sql().refresh_statistics(conn);
}

// The first page of a book after one search, read as the grid shows it.
bool first_page(kit::book_screen& screen)
{
    // An empty list counts as a failure here, so a filter that no card meets has to be checked
    // with calculate() alone.
    if (!screen.calculate() || screen.grid()->row_count() == 0)
        return false;
    // Reading the first cell makes the model deliver real data within the timed round; a row count
    // alone would not show that a row can be read. An empty text would still pass, an invalid
    // value would not.
    return screen.grid()->model()->index(0, 0).data().isValid();
}

// The work of the second process. Its one line of output holds three words: the memory before the
// login and the screen, the memory after scrolling, and the rows in the grid's model. The
// measuring run demands exactly three words and takes the second, so neither their number nor
// their order can change on one side alone.
int screen_run(QApplication& app, const QStringList& args)
{
    std::shared_ptr<connection> conn = bench::screen_process_connection(args);
    // Read with the connection already open. It is printed for comparison only: the reported
    // figure is the whole resident memory after scrolling, not the growth since this point.
    const double before = bench::resident_mb();
    current_login() = test::admin_session(conn, 1, 1);
    kit::book_screen screen(assets::asset_book(), current_login());
    screen.show();
    bool sound = screen.calculate();
    screen.tabs()->setCurrentIndex(1);
    // No event loop runs in this function, so pending layout and paint events are handled by hand:
    // here before the scroll, and once more after it, so that the memory is read with the last
    // rows shown.
    app.processEvents();
    screen.grid()->scrollToBottom();
    app.processEvents();
    std::printf("%.1f %.1f %d\n", before, bench::resident_mb(), screen.grid()->model()->rowCount());
    return sound ? 0 : 1;
}

// The labels of the fill's cards a filter of the asset book (or of the
// stocktake differences) finds, by the filter's first box, in the book's
// order (the labels' own); none for a filter on a column the fill leaves
// at its default.
QStringList labels_found(qint64 n, const QStringList& boxes)
{
    // The boxes come as name, value, name, value, so index 1 holds the first value and index 3 the
    // upper end of a range. An empty list gives an empty name, which stands for no filter.
    const QString first = boxes.value(0);
    // The stocktake differences, of the cards at hand (all but the sold,
    // every fiftieth): those the count left out (every tenth), or those it
    // holds; none in a room the fill names nowhere.
    if (first == QLatin1String("mogayar") || first == QLatin1String("not_mogayar")) {
        // Of 100 cards, "mogayar" gives 10, 20, 30, 40, 60, 70, 80 and 90, as 50 and 100 are sold;
        // "not_mogayar" gives the 90 counted ones. A second box, the room, leaves the list empty.
        QStringList out;
        if (boxes.size() <= 2)
            for (qint64 i = 1; i <= n; ++i)
                if (i % 50 != 0 && (i % 10 == 0) == (first == QLatin1String("mogayar")))
                    out << label_of(i);
        std::sort(out.begin(), out.end());
        return out;
    }
    const auto meets = [&](qint64 i) {
        const QString label = label_of(i);
        // The date range counts as no filter because the one date of all cards, 1402/01/15, lies
        // within the range that main asks for. Another range there would need a test of its own
        // here.
        if (first.isEmpty() || first == QLatin1String("mdate1"))
            return true;
        // Compared as text with both ends included, so shorter labels fall in as well. For 100,000
        // cards the range "50000" to "50100" holds its 101 five-digit labels and also "5001" to
        // "5010" and "501", 112 in all; "5000" sorts before the lower end and stays out.
        if (first == QLatin1String("mlabel1"))
            return label >= boxes.value(1) && label <= boxes.value(3);
        // The price is the card's number, so this range is compared as numbers: 1 to 100 gives the
        // first 100 cards.
        if (first == QLatin1String("mkharid1"))
            return i >= boxes.value(1).toLongLong() && i <= boxes.value(3).toLongLong();
        if (first == QLatin1String("msale"))
            return i % 50 == 0;
        if (first == QLatin1String("without_sale") || first == QLatin1String("mexist"))
            return i % 50 != 0;
        if (first == QLatin1String("mattach"))   // "note 5" within "note 5", "note 50" .. "note 59"
            return i % 97 == 5 || (i % 97 >= 50 && i % 97 <= 59);
        if (first == QLatin1String("mpart"))     // codes that begin "P12"
            return i % 1000 == 12 || (i % 1000 >= 120 && i % 1000 <= 129);
        // The name has a single space before its number, so the text can match only where the
        // number itself begins with 99. Of 100,000 cards that is 1 + 10 + 100 + 1,000 = 1,111.
        if (first == QLatin1String("mpart_name"))   // "ميز 99" within "ميز 99", "ميز 990" ...
            return label.startsWith(QLatin1String("99"));
        if (first == QLatin1String("masset_end"))   // a book value of 0, not above 100
            return i % 10 == 0;
        // Any filter without a branch above is expected to find nothing. One that cards of the
        // fill do meet needs a branch here and an entry in the list "meeting" in main.
        return false;
    };
    QStringList out;
    for (qint64 i = 1; i <= n; ++i)
        if (meets(i))
            out << label_of(i);
    // Sorted as text, since the caller compares the first and the last label with the book's.
    // Without a filter, 100,000 cards run from "1" to "99999", not to "100000".
    std::sort(out.begin(), out.end());
    return out;
}

// Until the counts a checked list started in the background have ended:
// they would run beside the next figure's rounds.
void counts_ended()
{
    // Events are handled in the loop because a background count may need them to report its end;
    // the short sleep keeps the wait from taking a whole processor. There is no time limit: the
    // loop ends only when the number under way reaches zero.
    while (store::query_model::counts_under_way() > 0) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
}

// A book of cards lists what the fill implies for the filter: as many
// cards, the first and the last as the labels' order puts them.
bool listed_as_filled(kit::book_screen& screen, qint64 n, const QStringList& boxes)
{
    const QStringList expected = labels_found(n, boxes);
    const std::vector<QVariant> keys = screen.listed_keys();
    // Compares the number of cards and the two ends, not the labels between. The keys are trimmed
    // in case the column pads them. The test for an empty expected list stands before front() and
    // back(), which must not be called on an empty vector; with equal sizes and a label expected,
    // there is a key to read.
    const bool right = qsizetype(keys.size()) == expected.size()
                       && (expected.isEmpty()
                           || (keys.front().toString().trimmed() == expected.front() && keys.back().toString().trimmed() == expected.back()));
    // Either side may be empty here: the keys are tested for it, and value() gives an empty text
    // for an index outside the list, -1 included.
    if (!right)
        std::printf("%s: %zu listed (%s .. %s), %lld expected (%s .. %s)\n", qPrintable(boxes.value(0, QStringLiteral("no filter"))),
                    keys.size(), keys.empty() ? "" : qPrintable(keys.front().toString()),
                    keys.empty() ? "" : qPrintable(keys.back().toString()), qlonglong(expected.size()),
                    qPrintable(expected.value(0)), qPrintable(expected.value(expected.size() - 1)));
    return right;
}

} // namespace

int main(int argc, char** argv)
{
    // The measuring function is left empty here and set below. It returns the exit code of its
    // run, while screen_run serves the second process.
    bench::asset_bench b{tables, fill, screen_run, {}};
    b.measure = [](QApplication&, const std::shared_ptr<connection>& conn, qint64 n, bench::answers& a) {
        QTemporaryDir dir;
        // Files that the services keep under the data root go into a temporary folder, which is
        // removed with dir. So dir is declared first and outlives every screen and document below.
        data_root::set(dir.path());
        current_login() = test::admin_session(conn, 1, 1);

        // The asset book's first page for each filter alone: the slowest.
        // A filter on a column the fill leaves at its default finds no card:
        // its first page is the proof that none holds the value.
        const QString method = QStringLiteral("مستقيم");
        // Each entry is a flat list of box names and values, one pair for a single box and two for
        // a range; the empty entry is the search without a filter. The first name decides which
        // cards labels_found expects.
        const QList<QStringList> filters{{},
                                         {"mlabel1", label_of(n / 2), "mlabel2", label_of(n / 2 + 100)},
                                         {"mpelak", "P1"},
                                         {"mbarcode", "B1"},
                                         {"mband", "X1"},
                                         {"mtabag", "X1"},
                                         {"munit", "X1"},
                                         {"mkharid1", "1", "mkharid2", "100"},
                                         {"mdate1", "1402/01/01", "mdate2", "1402/01/31"},
                                         {"mserial", "S1"},
                                         {"mmodel", "M1"},
                                         {"msale_date1", "1402/01/01", "msale_date2", "1402/12/29"},
                                         {"masghat_date1", "1402/01/01", "masghat_date2", "1402/12/29"},
                                         {"mmoavan", "X1"},
                                         {"madareh", "X1"},
                                         {"mshoab", "X1"},
                                         {"mbuilding", "X1"},
                                         {"mroom", "X1"},
                                         {"mmofid", "5"},
                                         {"mzarib", "3"},
                                         {"mravash", method},
                                         {"msale", "1"},
                                         {"masghat", "1"},
                                         {"mcar", "1"},
                                         {"mattach", "note 5"},
                                         {"mpart", "P12"},
                                         {"mpart_name", QStringLiteral("ميز 99")},
                                         {"masset_end", "1"},
                                         {"mamani", "1"},
                                         {"mkharid", "1"},
                                         {"mmafgod", "1"},
                                         {"mperson", "X1"},
                                         {"mkharid_date1", "1402/01/01", "mkharid_date2", "1402/12/29"},
                                         {"mstock", "1"},
                                         {"mcenter", "1"},
                                         {"mprojeh", "1"},
                                         {"without_sale", "1"},
                                         {"mexist", "1"}};
        // The filters some card of the fill meets.
        const QStringList meeting{"mlabel1", "mkharid1", "mdate1", "msale", "mattach", "mpart",
                                  "mpart_name", "masset_end", "without_sale", "mexist"};
        double book_slowest = 0;
        for (const QStringList& boxes : filters) {
            // Each of the three rounds builds a new screen, so none starts from the list of the
            // round before. Building the screen and filling its boxes fall within the measured
            // time.
            const double ms = bench::median_ms(3, [&](int) {
                kit::book_screen screen(assets::asset_book(), current_login());
                // Steps over whole pairs; the empty entry passes through without filling a box.
                for (int i = 0; i + 1 < boxes.size(); i += 2)
                    a.holds(test::fill(screen, boxes[i], boxes[i + 1]), "a box took no value");
                // first_page() also demands a row, so it is used where the fill has a matching
                // card. For the other filters a search that succeeds is enough.
                a.holds(boxes.isEmpty() || meeting.contains(boxes.front()) ? first_page(screen) : screen.calculate(),
                        "asset book not listed");
            });
            std::printf("asset book first page, %s: %.1f ms\n", qPrintable(boxes.value(0, QStringLiteral("no filter"))), ms);
            {
                // The contents are checked on a separate screen outside the timing, as reading
                // every key would otherwise count as part of the first page.
                kit::book_screen screen(assets::asset_book(), current_login());
                for (int i = 0; i + 1 < boxes.size(); i += 2)
                    test::fill(screen, boxes[i], boxes[i + 1]);
                a.holds(screen.calculate() && listed_as_filled(screen, n, boxes), "the asset book listed other cards");
            }
            counts_ended();
            book_slowest = std::max(book_slowest, ms);
        }
        double depreciation_slowest = 0;
        const QList<QStringList> depreciation_filters{{},
                                                      {"mlabel1", label_of(n / 2)},
                                                      {"mdate1", "1402/01/01", "mdate2", "1402/01/31"},
                                                      {"mpart", "P12"},
                                                      {"mtabag", "X1"},
                                                      {"mband", "X1"},
                                                      {"mravash", method},
                                                      {"mattach", "note 5"},
                                                      {"mmoavan", "X1"},
                                                      {"mroom", "X1"},
                                                      {"with_daftar", "1"},
                                                      {"out_daftar", "1"},
                                                      {"msale", "1"},
                                                      {"masghat", "1"},
                                                      {"mcar", "1"},
                                                      {"mamani", "1"},
                                                      {"mkharid", "1"},
                                                      {"mmafgod", "1"},
                                                      {"mexist", "1"}};
        // The check here goes no further than a search that succeeds, with a readable first cell
        // where rows are expected. labels_found is not asked: it speaks for the asset book and the
        // stocktake differences, and its label range needs an upper end, which this list does not
        // give.
        for (const QStringList& boxes : depreciation_filters) {
            const double ms = bench::median_ms(3, [&](int) {
                kit::book_screen screen(assets::depreciation_book(), current_login());
                for (int i = 0; i + 1 < boxes.size(); i += 2)
                    a.holds(test::fill(screen, boxes[i], boxes[i + 1]), "a box took no value");
                a.holds(boxes.isEmpty() || meeting.contains(boxes.front()) || boxes.front() == QLatin1String("with_daftar")
                            ? first_page(screen)
                            : screen.calculate(),
                        "depreciation book not listed");
            });
            std::printf("depreciation book first page, %s: %.1f ms\n", qPrintable(boxes.value(0, QStringLiteral("no filter"))), ms);
            depreciation_slowest = std::max(depreciation_slowest, ms);
        }
        double differences_slowest = 0;
        // The third entry adds a room that no card has, so its list must come out empty.
        for (const QStringList& boxes : QList<QStringList>{{"mogayar", "1"}, {"not_mogayar", "1"}, {"mogayar", "1", "mroom", "X1"}}) {
            const double ms = bench::median_ms(3, [&](int) {
                kit::book_screen screen(assets::stocktake_differences(), current_login());
                for (int i = 0; i + 1 < boxes.size(); i += 2)
                    a.holds(test::fill(screen, boxes[i], boxes[i + 1]), "a box took no value");
                // More than one pair means the entry with the room, for which first_page() would
                // fail on the empty grid.
                a.holds(boxes.size() > 2 ? screen.calculate() : first_page(screen), "differences not listed");
            });
            // The entry with the room prints as "mogayar 1 mroom", which tells it apart from the
            // plain "mogayar".
            std::printf("differences first page, %s: %.1f ms\n", qPrintable(boxes.mid(0, boxes.size() > 2 ? 3 : 1).join(u' ')), ms);
            {
                kit::book_screen screen(assets::stocktake_differences(), current_login());
                for (int i = 0; i + 1 < boxes.size(); i += 2)
                    test::fill(screen, boxes[i], boxes[i + 1]);
                a.holds(screen.calculate() && listed_as_filled(screen, n, boxes), "the differences listed other cards");
            }
            counts_ended();
            differences_slowest = std::max(differences_slowest, ms);
        }

        // A sheet of 100,000 labels: the cards of the first 100,000 prices.
        double sheet_ms = 0;
        size_t sheet_rows = 0;
        {
            // As the price is the card's number, the range 1 to sheet_labels lists exactly that
            // many cards; a run with fewer than 100,000 cards makes a smaller sheet.
            const qint64 sheet_labels = std::min<qint64>(n, 100000);
            kit::book_screen screen(assets::asset_book(), current_login());
            a.holds(test::fill(screen, QStringLiteral("mkharid1"), QStringLiteral("1"))
                        && test::fill(screen, QStringLiteral("mkharid2"), QString::number(sheet_labels)),
                    "no price box");
            a.holds(screen.calculate(), "no list");
            QElapsedTimer t;
            // Started after the list is ready, so that the search stays out of the figure. The
            // time covers the ticking of the box alone, and the finished sheet is read back
            // afterwards.
            t.start();
            screen.findChild<QCheckBox*>(QStringLiteral("code8"))->setChecked(true);
            sheet_ms = double(t.nsecsElapsed()) / 1e6;
            sheet_rows = assets::book_label_sheet(screen).size();
            // A row holds four labels and the last may be partly filled, hence the rounding up:
            // 100,000 labels need 25,000 rows, and 10 would need 3.
            a.holds(qint64(sheet_rows) == (sheet_labels + 3) / 4, "sheet short");
            std::printf("label sheet of %lld labels in %zu rows\n", qlonglong(sheet_labels), sheet_rows);
        }
        // 1,000 labels of style 4 to PDF, names read at print time.
        double pdf_ms = 0;
        {
            QStringList labels;
            for (qint64 i = 1; i <= 1000; ++i)
                labels << label_of(i);
            // The sheet is arranged before the clock starts. The time covers making the form,
            // reading the rows to print, running the form and writing the PDF.
            const auto sheet = assets::label_sheet_rows(labels);
            report_context context;
            QElapsedTimer t;
            t.start();
            print_form form(assets::label_sheet_print(4), context);
            form.bind_rows(assets::label_sheet_print_rows(test::store_login(*conn, 1), sheet, 4));
            const auto doc = form.run();
            a.holds(export_pdf(*doc, dir.filePath(QStringLiteral("labels.pdf"))), "no PDF");
            pdf_ms = double(t.nsecsElapsed()) / 1e6;
        }
        // A label file of 100,000 lines read and looked up, then saved.
        double read_ms = 0, save_ms = 0;
        {
            QByteArray file;
            // The remainder plus 1 lies within 1 to n, so each line names a card that exists. For
            // 100,000 cards the file begins 8, 15, 22 and names every card once, as 7 and 100,000
            // share no factor; with fewer cards labels repeat.
            for (qint64 i = 1; i <= 100000; ++i)
                file += label_of((i * 7) % n + 1).toUtf8() + "\r\n";
            QElapsedTimer t;
            t.start();
            const QStringList items = assets::label_file_items(file);
            const auto found = assets::look_up_labels(test::store_login(*conn, 1), items);
            read_ms = double(t.nsecsElapsed()) / 1e6;
            // One answer is expected for each line, repeated labels included.
            a.holds(found.size() == 100000 && found.front().found, "file not looked up");
            t.restart();
            // Saving comes after the differences have been measured, because the labels expected
            // there rest on the count that fill wrote.
            a.holds(assets::save_count(test::store_login(*conn, 1), items).ok(), "count not saved");
            save_ms = double(t.nsecsElapsed()) / 1e6;
        }
        double screen_mb = 0;
        {
            const bench::screen_process_output said = bench::run_screen_process(*conn, QString());
            a.holds(said.ok && said.words.size() == 3, "second run");
            // If the second run gave no such word, value() yields an empty text and this becomes
            // 0.
            screen_mb = said.words.value(1).toDouble();
        }
        std::printf("engine %s: %lld cards, %lld depreciation rows\n", qPrintable(test::engine_label()), qlonglong(n),
                    qlonglong(n + n / 5));
        if (!a.sound)
            std::printf("a book gave a wrong answer\n");
        bench::engine_under_goal("asset book first page, slowest filter alone", book_slowest, "ms", 300, a.sound);
        bench::engine_under_goal("depreciation book first page, slowest filter alone", depreciation_slowest, "ms", 300, a.sound);
        bench::engine_under_goal("stocktake differences first page", differences_slowest, "ms", 300, a.sound);
        bench::engine_under_goal("label sheet of 100,000 labels built from the list", sheet_ms, "ms", 2000, a.sound);
        bench::engine_under_goal("1,000 labels to PDF", pdf_ms, "ms", 5000, a.sound);
        bench::engine_under_goal("label file of 100,000 lines read and looked up", read_ms, "ms", 5000, a.sound);
        bench::engine_under_goal("count of 100,000 labels saved", save_ms, "ms", 5000, a.sound);
        // The test for more than 0 is needed because a missing reading arrives as 0, which would
        // otherwise meet the goal.
        bench::engine_figure("memory with the asset book scrolled to the end", screen_mb, "MB", "<", 150,
                             a.sound && screen_mb > 0 && screen_mb < 150);
        // The exit code follows the correctness of the answers and not the goals: a slow run with
        // right answers still returns 0 from here.
        return a.sound ? 0 : 1;
    };
    return bench::run_asset_bench(argc, argv, b);
}
