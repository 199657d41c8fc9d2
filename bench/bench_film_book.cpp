// The film contract book on N contracts (default 100,000; the full size is
// 1,000,000) of 1,000 parties, each with a supplements row and one of 50
// subjects, and in each of four fiscal years 3 N ledger lines (a third of
// them the parties' payments, a tenth of those their deposits) and N paid
// cheques quoting the contracts: the book run over every contract with its
// resident memory, the ledger lines of one contract, the financial and
// discrepancy runs over every contract, a subject's contracts over every
// year, the project list of 10,000 rows to PDF and a one-contract form.
//
//   build/bench/bench_film_book [contracts]                         (SQLite)
//   KAVON_TEST_ENGINE=pg KAVON_TEST_PG='host=... port=... user=...' build/bench/bench_film_book [contracts]
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <malloc.h>

#include "bench/bench_figures.h"
#include "contracts/film/film_analysis_reports.h"
#include "contracts/film/film_book.h"
#include "contracts/film/film_book_screen.h"
#include "contracts/film/film_control_forms.h"
#include "contracts/film/film_money_reports.h"
#include "database/connection.h"
#include "database/store/query_model.h"
#include "database/year_store.h"
#include "kit/grid/data_grid.h"
#include "kit/report/report_frame.h"
#include "kit/report/report_screen.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "services/reports/report_windows.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// Four fiscal years get the same ledger and cheques, and only the third gets the contracts, so
// that a run must gather its money across databases. The real screens and reports are then driven
// through their boxes and grids, and each answer is compared with totals worked out from the
// fill's arithmetic. One flag, `sound`, gathers these checks, so a single wrong answer marks every
// figure as missed. Order matters: the years are sorted before one is chosen as current, the login
// is set before a screen is built, and the connections are let go before the years are dropped.
constexpr int party_count = 1000;
constexpr int subject_count = 50;
// Created in all four years, though the contract, party and subject rows go into one of them.
// Several tables, such as `center` and `projeh`, get no rows from the fill.
const QStringList book_tables = {
    QStringLiteral("gharar_sanad"),          QStringLiteral("gharar_sanad_mot"),       QStringLiteral("file_person"),
    QStringLiteral("hasab_sanad"),           QStringLiteral("hasab_sanad_radif"),      QStringLiteral("hasab_setup"),
    QStringLiteral("nagad_sanad"),           QStringLiteral("gharar_sanad_pardakhat"), QStringLiteral("gharar_sanad_sharakat"),
    QStringLiteral("gharar_sanad_aghsat"),   QStringLiteral("gharar_sanad_zamanat"),   QStringLiteral("list_desc"),
    QStringLiteral("list_group"),            QStringLiteral("center"),                 QStringLiteral("projeh"),
    QStringLiteral("tables_status"),         QStringLiteral("gharar_setup"),           QStringLiteral("stock_setup")};

// Counts round the 50 subjects: contract 1 gets number 2, contract 49 number 50 and contract 50
// number 1. With n a multiple of 50 each subject names exactly n / 50 contracts.
QString subject(qint64 i) { return QStringLiteral("موضوع %1").arg(i % subject_count + 1); }
// Padded with zeros to eight digits, so that text order is number order: 00000002 comes before
// 00000010. The range search from contract 1 to 10,000 and the check of the last row both rest on
// this, which holds up to 99,999,999.
QString number_of(qint64 i) { return QStringLiteral("%1").arg(i, 8, 10, QChar('0')); }

// Must use the same remainder as `account`: contract 1 belongs to p2 and voucher 1 is booked on
// h2, the account that p2's row in `file_person` names. If the two differed, the ledger sums would
// no longer match the contracts' parties.
QString party(qint64 i) { return QStringLiteral("p%1").arg(i % party_count + 1); }
QString account(qint64 i) { return QStringLiteral("h%1").arg(i % party_count + 1); }

// Writes the rows that exist once and not per year: parties, contracts, subjects and supplements.
// The sums checked later come from here: contract i has a `center_money` of 5 i, an `arzyabi` of
// 100 and supplements of 1 + 2 + 3 = 6. Changing one of these values means changing the check of
// the book run too.
void fill_current(connection& c, qint64 n)
{
    bench::bulk_rows(c, QStringLiteral("file_person"),
                     {QStringLiteral("serial"), QStringLiteral("family"), QStringLiteral("hasab"), QStringLiteral("no_person"),
                      QStringLiteral("company")},
                     party_count, [](int p) {
                         return QVariantList{QStringLiteral("p%1").arg(p), QStringLiteral("شخص %1").arg(p),
                                             QStringLiteral("h%1").arg(p), 1, 1};
                     });
    bench::bulk_rows(c, QStringLiteral("gharar_sanad"),
                     {QStringLiteral("serial"), QStringLiteral("number"), QStringLiteral("date"), QStringLiteral("person"),
                      QStringLiteral("money"), QStringLiteral("center_money"), QStringLiteral("arzyabi"), QStringLiteral("no"),
                      QStringLiteral("situation"), QStringLiteral("final"), QStringLiteral("mozoh"), QStringLiteral("company")},
                     int(n), [](int i) {
                         return QVariantList{i, number_of(i), QStringLiteral("1403/02/01"),
                                             party(i), i * 10, i * 5, 100, QStringLiteral("مستند"),
                                             QStringLiteral("در حال اجرا"), QStringLiteral("1"), subject(i), 1};
                     });
    // `subject` adds one to the remainder, so k - 1 gives the subject numbered k: k = 1 gives 1
    // and k = 50 gives 50. Every subject a contract can name is thus listed once.
    bench::bulk_rows(c, QStringLiteral("list_desc"),
                     {QStringLiteral("code"), QStringLiteral("explain"), QStringLiteral("company"), QStringLiteral("radif")},
                     subject_count, [](int k) { return QVariantList{6, subject(k - 1), 1, k}; });
    bench::bulk_rows(c, QStringLiteral("gharar_sanad_mot"),
                     {QStringLiteral("serial"), QStringLiteral("center_money_mot1"), QStringLiteral("center_money_mot2"),
                      QStringLiteral("center_money_mot3"), QStringLiteral("company")},
                     int(n), [](int i) { return QVariantList{i, 1, 2, 3, 1}; });
}

// A year's ledger: vouchers of three lines, the first a payment to a
// party, every tenth's second its deposit, the rest other accounts; and a
// paid cheque quoting each contract.
void fill_year(connection& c, qint64 n)
{
    const int vouchers = int(n);
    // Cheque v quotes contract v. Since each of the four years gets the same cheques, every
    // contract ends with four payments of 7, the 28 that the financial and discrepancy runs are
    // checked against.
    bench::bulk_rows(c, QStringLiteral("nagad_sanad"),
                     {QStringLiteral("serial"), QStringLiteral("date"), QStringLiteral("no_sanad"), QStringLiteral("money_pay"),
                      QStringLiteral("gharar"), QStringLiteral("number_check"), QStringLiteral("batel"), QStringLiteral("company")},
                     vouchers, [](int v) {
                         return QVariantList{v, QStringLiteral("1403/04/01"), 4, 7, number_of(v), QStringLiteral("ch%1").arg(v), 0, 1};
                     });
    // The opening and closing vouchers get the two numbers after the last one filled, 100,001 and
    // 100,002 for 100,000 vouchers, so neither setting points at a voucher whose lines the checks
    // count.
    bench::bulk_rows(c, QStringLiteral("hasab_setup"), {QStringLiteral("company"), QStringLiteral("open_sanad"), QStringLiteral("end_sanad")},
                     1, [vouchers](int) { return QVariantList{1, vouchers + 1, vouchers + 2}; });
    bench::bulk_rows(c, QStringLiteral("hasab_sanad"),
                     {QStringLiteral("serial"), QStringLiteral("date"), QStringLiteral("final"), QStringLiteral("company")},
                     vouchers, [](int v) { return QVariantList{v, QStringLiteral("1403/03/01"), QStringLiteral("1"), 1}; });
    bench::bulk_rows(c, QStringLiteral("hasab_sanad_radif"),
                     {QStringLiteral("serial"), QStringLiteral("radif"), QStringLiteral("number"), QStringLiteral("number1"),
                      QStringLiteral("number2"), QStringLiteral("number3"), QStringLiteral("number4"), QStringLiteral("number5"),
                      QStringLiteral("debit"), QStringLiteral("credit"), QStringLiteral("company")},
                     3 * vouchers, [](int l) {
                         const int v = (l - 1) / 3 + 1, k = (l - 1) % 3;
                         if (k == 0)
                             return QVariantList{v, 1, QStringLiteral("2300003"), QStringLiteral("2"), QStringLiteral("23"),
                                                 QStringLiteral("230"), QStringLiteral("0003"), account(v), 10, 0, 1};
                         if (k == 1 && v % 10 == 0)
                             return QVariantList{v, 2, QStringLiteral("3000020"), QStringLiteral("3"), QStringLiteral("30"),
                                                 QStringLiteral("300"), QStringLiteral("0020"), account(v), 0, 1, 1};
                         // These lines carry no account, so they add rows for the ledger queries
                         // to pass over without changing a party's figures. In nine vouchers of
                         // ten both the second and the third line end up here.
                         return QVariantList{v, k + 1, QStringLiteral("1101001"), QStringLiteral("1"), QStringLiteral("11"),
                                             QStringLiteral("110"), QStringLiteral("1001"), QString(), 0, 10, 1};
                     });
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the QApplication is built, since Qt picks its platform plugin there. A
    // platform already named in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The expected values divide n by 1,000 parties and by 50 subjects, so they are exact for a
    // multiple of 1,000. With 1,500 contracts, account h2 would have two vouchers a year where the
    // check reckons with one.
    const qint64 n = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100000;
    const server_entry server = server_entry::parse(test::test_server_text());
    // Declared outside the benchmark's body, and filled one name at a time, so that the years
    // already made are still known to the loop that drops them when the body throws.
    QStringList years;
    const int code = bench::run_benchmark([&] {
        for (int y = 0; y < 4; ++y)
            years << test::private_year(server, true);
        // Compared as numbers, because the places in this list carry meaning: the third year
        // becomes the current one, the first three are the ledger's scope and the fourth lies
        // after the current year.
        std::sort(years.begin(), years.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        std::vector<std::shared_ptr<connection>> conns;
        QElapsedTimer filled;
        filled.start();
        for (const QString& y : years) {
            conns.push_back(year_store::open(server, y));
            test::create_tables(*conns.back(), book_tables);
            fill_year(*conns.back(), n);
        }
        // The third year and not the last, so that a later year with payments also exists. The
        // book's debit is expected to leave that year out, while the cheque totals and the project
        // rows take it in.
        connection& current = *conns[2];
        fill_current(current, n);
        // Each year's statistics taken, as a server working in a year holds
        // them once its rows are there.
        for (const auto& year : conns)
            year->sql().refresh_statistics(*year);
        std::printf("engine %s: %lld contracts, %lld ledger lines in each of four years; filled in %.1f s\n",
                    qPrintable(test::engine_label()), n, 3 * n, double(filled.elapsed()) / 1000.0);
        const QStringList scoped = {years[0], years[1], years[2]};
        // Each party is paid 10 per voucher of its account, n / 1000 a year.
        const qint64 paid_each = 3 * 10 * (n / party_count);
        bool sound = true;
        QStringList wrong;
        // Notes what failed and hands the result back. The callers write `right(...) && sound` in
        // this order, so that a later failure is still noted when `sound` is already false. Names
        // are kept once, since a check repeats in every round.
        const auto right = [&](bool ok, const char* what) {
            if (!ok && !wrong.contains(QLatin1String(what)))
                wrong << QLatin1String(what);
            return ok;
        };
        current_login() = test::admin_session(conns[2], 1, 1);
        current_login().current_fiscal_year = years[2];
        current_login().today_persian = years[2] + QStringLiteral("/12/29");
        test::dialogue_recorder said;   // a refusal would wait for an answer
        said.start();
        // The book over every contract as a person runs it, every date and
        // situation: its parties' figures, the nine sums and the first page.
        // The run is checked against the fill: how many rows it lists, the
        // first, the sums; then, outside the time, every page is walked
        // through and dropped, the rows counted and the last one checked.
        // What the fill freed goes back first, so that the run's own use
        // shows in the peak and not the fill's pages reused.
        malloc_trim(0);
        bench::reset_peak();
        const double before = bench::resident_mb();
        // Kept outside the block because the ledger lines are asked for this row after the screen
        // that gave it is gone. It is a copy, taken from the current row in each round's check.
        contracts::film_book_row first;
        double book_ms = 0;
        {
            contracts::film_book_screen whole(current_login(), [years](login_state&) { return years; });
            for (const char* box : {"mdate1", "mdate2"})
                whole.panel()->box_as<persian_date_edit>(QLatin1String(box))->set_date_text(QString());
            auto* situation = whole.panel()->box_as<QComboBox>(QStringLiteral("msituation"));
            situation->setCurrentIndex(situation->findText(QString()));
            kit::data_grid* list = whole.sheet_grid(QStringLiteral("SSDBGrid1"));
            book_ms = bench::median_ms(3, [&](int) { sound = right(whole.calculate(), "book run over every contract") && sound; },
                                       [&](int) {
                                           // The model counts all n rows while the grid may hold
                                           // two pages at most, which shows that the run does not
                                           // load the whole book. The debit sum is n times
                                           // `paid_each`, 300,000,000 for 100,000 contracts,
                                           // because every contract's row shows its party's whole
                                           // debit, not a share of it.
                                           store::query_model* rows = whole.sheet_query(QStringLiteral("SSDBGrid1"));
                                           const contracts::film_book_sums& sums = whole.sums();
                                           first = *whole.current_book_row();
                                           // Contract i's own share is 5 i, its valuation 100.
                                           sound = right(rows && rows->total_rows() == n && list->row_count() <= 2 * rows->page_size()
                                                             && first.number == number_of(1) && first.debit == paid_each
                                                             && first.motam == 6 && sums.center_money_only == 5 * n * (n + 1) / 2
                                                             && sums.motam == 6 * n && sums.arzyabi == 100 * n
                                                             && sums.debit == n * paid_each,
                                                         "book run over every contract")
                                                     && sound;
                                       });
            store::query_model* rows = whole.sheet_query(QStringLiteral("SSDBGrid1"));
            const int number = rows->column_of(QStringLiteral("number"));
            qint64 seen = 0;
            QString last;
            // Keeps only a count and the last number from each page, so that the walk itself adds
            // little to the memory measured. Returning true lets the walk go on to the next page.
            rows->stream_rows([&](const std::vector<QVariantList>& page) {
                seen += qint64(page.size());
                last = page.back().value(number).toString();
                return true;
            });
            sound = right(seen == n && last == number_of(n), "every page of the book") && sound;
        }
        // Read after the screen is closed, which loses nothing since the peak stays until it is
        // reset. It therefore covers building the screen, the three runs and the walk through
        // every page.
        const double memory = bench::peak_mb() - before;
        kit::report_years ys = kit::report_years::beside(current, scoped);
        std::vector<contracts::film_ledger_line> lines;
        const double lines_ms = bench::median_ms(5, [&](int) { lines = contracts::film_book_lines(ys, 1, first, {}); },
                                                 [&](int) {
                                                     // The first contract's account is h2, booked by
                                                     // vouchers 1, 1001, 2001 and so on. None of these is
                                                     // a tenth voucher, so no deposit line joins in and
                                                     // the count is one line per voucher: 3 × 100 = 300
                                                     // for 100,000 contracts.
                                                     sound = right(qint64(lines.size()) == 3 * (n / party_count),
                                                                   "ledger lines of one contract")
                                                             && sound;
                                                 });

        // The screens as a person runs them, over every year.
        const auto with_years = [&](const kit::report_decl& shared) {
            // Works on a copy, so the shared declaration keeps its own list of years and only this
            // benchmark's screens see the four private ones.
            kit::report_decl d = shared;
            d.year_list = [years](login_state&) { return years; };
            return d;
        };
        const auto cell = [](kit::data_grid* grid, int row, const char* column) {
            return grid->model()->index(row, grid->column_of_field(QLatin1String(column))).data().toString();
        };
        // Every contract is paid one cheque of 7 a year, in four years.
        const auto money_run = [&](const kit::report_decl& decl, const char* paid, const char* what) {
            kit::report_screen screen(decl, current_login());
            return bench::median_ms(3, [&](int) {
                sound = right(screen.calculate() && screen.rows()->total_rows() == n
                                  && cell(screen.grid(), 0, paid) == QLatin1String("28"),
                              what)
                        && sound;
            });
        };
        const kit::report_decl money = with_years(contracts::film_money_report());
        const kit::report_decl discrepancy = with_years(contracts::film_discrepancy_report());
        const double money_ms = money_run(money, "money_pay", "financial run");
        const double discrepancy_ms = money_run(discrepancy, "money_pay_nagad", "discrepancy run");

        // A subject's contracts over every year, the subjects listed first.
        const kit::report_decl by_subject = with_years(contracts::film_subject_report());
        kit::report_screen subjects(by_subject, current_login());
        subjects.panel()->box_as<QCheckBox>(QStringLiteral("last_year"))->click();
        sound = right(subjects.calculate() && subjects.grid()->row_count() == subject_count, "subjects listed") && sound;
        kit::data_grid* subject_list = subjects.grid();
        kit::data_grid* subject_contracts = subjects.detail_grid(QStringLiteral("SSDBGrid2"));
        const double subject_ms = bench::median_ms(5, [&](int round) {
            // Each round moves to a row not chosen before, 1 to 5, because setting the row that is
            // already current would signal no change and the contracts would not be fetched again.
            // The contracts are counted straight afterwards, so the fetch has to be finished when
            // this call returns.
            subject_list->setCurrentIndex(subject_list->model()->index(1 + round, 0));
            // Each subject names one contract in 50.
            sound = right(subject_contracts->row_count() == n / subject_count, "a subject's contracts") && sound;
        });

        // The book of the first 10,000 contracts: its project list to PDF
        // and the payment control and project card 2 of its first row.
        contracts::film_book_screen book(current_login(), [years](login_state&) { return years; });
        book.panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"))->set_date_text(QStringLiteral("1403/01/01"));
        book.panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"))->set_date_text(QStringLiteral("1403/12/29"));
        book.panel()->box_as<QLineEdit>(QStringLiteral("mnumber1"))->setText(number_of(1));
        book.panel()->box_as<QLineEdit>(QStringLiteral("mnumber2"))->setText(number_of(10000));
        // A trial with fewer contracts lists them all: with n = 1,000 the range still runs to
        // 00010000 but 1,000 rows are expected.
        const qint64 listed = std::min<qint64>(n, 10000);
        sound = right(book.calculate() && book.sheet_query(QStringLiteral("SSDBGrid1"))->total_rows() == listed,
                      "10,000 contracts listed")
                && sound;
        QTemporaryDir dir;
        // A single round, so the median is that one time. It takes in building the preview,
        // writing the PDF and destroying the window, which the unique_ptr does before the round
        // ends.
        const double pdf_ms = bench::median_ms(1, [&](int) {
            report_context context;
            std::unique_ptr<QWidget> shown(book.show_project_list(context));
            auto* preview = qobject_cast<report_preview*>(shown.get());
            sound = right(preview && export_pdf(*preview->document(), dir.filePath(QStringLiteral("projects.pdf"))),
                          "project list to PDF")
                    && sound;
        });
        {
            const std::vector<contracts::film_project_row> projects = book.project_rows();
            // Project rows count payments over all four years, unlike the book's debit over three:
            // a third of `paid_each` is one year, so 3,000 becomes 4 × 1,000 = 4,000 for 100,000
            // contracts.
            sound = right(qint64(projects.size()) == listed && !projects.empty() && projects.front().serial == 1
                              && projects.back().serial == listed && projects.front().payments == 4 * paid_each / 3,
                          "project list rows")
                    && sound;
        }
        kit::data_grid* book_list = book.sheet_grid(QStringLiteral("SSDBGrid1"));
        book_list->setCurrentIndex(book_list->model()->index(0, 0));
        double form_ms = 0;
        // The figure is the slower of the two forms' medians, so both have to stay under the goal:
        // 120 ms and 180 ms would be reported as 180.
        for (const contracts::film_control_kind kind : {contracts::film_control_kind::payments, contracts::film_control_kind::full_card})
            form_ms = std::max(form_ms, bench::median_ms(5, [&](int) {
                report_context context;
                std::unique_ptr<QWidget> shown(book.show_control(contracts::film_control_form_name(kind), context));
                auto* preview = qobject_cast<report_preview*>(shown.get());
                sound = right(preview && preview->document()->page_count() >= 1, "a one-contract form") && sound;
            }));
        said.stop();
        // Any message recorded during the runs counts as a wrong answer, even when the figures
        // themselves agree.
        sound = right(said.shown.isEmpty(), "no message") && sound;
        if (!sound)
            std::printf("a run gave a wrong answer: %s\n", qPrintable(wrong.join(QStringLiteral("; "))));

        bench::engine_under_goal("book run over every contract", book_ms, "ms", 5000, sound);
        bench::engine_under_goal("book run memory", memory, "MB", 300, sound);
        bench::engine_under_goal("ledger lines of one contract", lines_ms, "ms", 100, sound);
        bench::engine_under_goal("financial run over every contract", money_ms, "ms", 5000, sound);
        bench::engine_under_goal("discrepancy run over every contract", discrepancy_ms, "ms", 5000, sound);
        bench::engine_under_goal("a subject over every year", subject_ms, "ms", 300, sound);
        bench::engine_under_goal("project list of 10,000 rows to PDF", pdf_ms, "ms", 30000, sound);
        bench::engine_under_goal("a one-contract form", form_ms, "ms", 500, sound);
        current_login() = login_state();   // the database's last connection goes before it is dropped
        conns.clear();
    });
    // Stands after the body so that it also runs when the body failed. These years were not made
    // by `filled_database`, so the clean-up in `run_benchmark` does not know them.
    for (const QString& y : years)
        year_store::drop(server, y);
    // It is 1 only when an exception ended the body. A missed goal or a wrong answer shows in the
    // printed lines and leaves the code at 0.
    return code;
}
