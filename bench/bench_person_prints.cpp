// The person cards' prints of 10,000 found persons, each to a PDF file:
//   every column list, the description list, the phone list (three phone
//   lines a person, read from the database among 3,000,000) and the
//   address-label sheet of both kinds, 38 forms, goal < 10 s a form: one
//   figure a form, and the slowest.
// Run with KAVON_TEST_ENGINE=sqlite or pg (KAVON_TEST_PG set).
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "bench/bench_figures.h"
#include "bench/printed_pages.h"
#include "database/connection.h"
#include "parties/person_lists.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "services/reports/report_rows.h"

using namespace kavon;
using kavon::bench::engine_under_goal;
using namespace kavon::parties;

namespace {

constexpr int printed_persons = 10000;
constexpr int phone_lines = 3000000;

const QStringList printed_card_columns{"serial", "laghab", "name",  "family",  "address", "attach",    "mobile",
                               "fax1",   "fax2",   "fax3",  "tabag",   "shoghol", "faliat",    "bakhsh",
                               "artabat", "city",  "ostan", "post_code", "e_mail", "internet"};

void fill_phone_lines(connection& conn)
{
    // Three lines for each of 1,000,000 codes; the printed persons are the
    // first 10,000 of them.
    bench::fill_generated(conn, QStringLiteral("file_person_tel"), QStringLiteral("serial, mahal, tel, company, radif"),
                          QStringLiteral("substr('0000000' || ((i + 2) / 3), length('0000000' || ((i + 2) / 3)) - 6), "
                                         "'دفتر', '021' || i, 1, i"),
                          phone_lines);
}

std::unique_ptr<QStandardItemModel> printed_card_rows()
{
    auto m = std::make_unique<QStandardItemModel>(printed_persons, int(printed_card_columns.size()));
    for (int c = 0; c < printed_card_columns.size(); ++c)
        m->setHeaderData(c, Qt::Horizontal, printed_card_columns[c], column_name_role);
    for (int r = 0; r < printed_persons; ++r)
        for (int c = 0; c < printed_card_columns.size(); ++c)
            m->setData(m->index(r, c), c == 0 ? QStringLiteral("%1").arg(r + 1, 7, 10, QLatin1Char('0'))
                                              : QStringLiteral("%1 %2").arg(printed_card_columns[c]).arg(r + 1));
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    int status = 0;
    try {
        auto conn = bench::filled_database({"file_person_tel", "printer_driver"}, fill_phone_lines, "file_person_tel", phone_lines,
                                           "phone lines");
        report_context context;
        context.conn = conn.get();
        context.company = 1;
        const auto rows = printed_card_rows();
        QTemporaryDir dir;
        // Seconds from the press to the PDF written: the rows bound, the
        // report laid out, every page drawn into the file.
        const auto seconds = [&](const print_form_def& def, bool phones) {
            QElapsedTimer t;
            t.start();
            print_form pf(def, context);
            pf.set_text(QStringLiteral("Text1"), QStringLiteral("توضيح"));
            std::unique_ptr<QStandardItemModel> composed;
            if (phones) {
                composed = phone_list_model(*rows, context);
                pf.bind_rows(*composed);
            } else {
                pf.bind_rows(*rows);
            }
            const QString path = QDir(dir.path()).filePath(def.name + QStringLiteral(".pdf"));
            const auto doc = pf.run();
            const bool written = export_pdf(*doc, path);
            const double s = double(t.elapsed()) / 1000.0;
            // The print against its fill: every row bound laid out, the
            // first row drawn on the first page and the last on the last,
            // and a file of as many pages.
            const QAbstractItemModel& fed = composed ? static_cast<const QAbstractItemModel&>(*composed) : static_cast<const QAbstractItemModel&>(*rows);
            const auto row_texts = [&fed](int r) {
                QStringList out;
                for (int c = 0; c < fed.columnCount(); ++c)
                    out << fed.index(r, c).data().toString();
                return out;
            };
            const int expected = phones ? fed.rowCount() : printed_persons;
            const bool whole = doc->rows()->row_count() == expected && fed.rowCount() == expected;
            const bool first = bench::page_shows_one_of(*doc, 0, row_texts(0));
            const bool last = bench::page_shows_one_of(*doc, doc->page_count() - 1, row_texts(expected - 1));
            const bool sized = written && doc->page_count() > 1 && bench::pdf_pages(path) == doc->page_count();
            std::printf("%s: %.2f s, %d rows on %d pages%s%s%s%s\n", qPrintable(def.name), s, doc->rows()->row_count(),
                        doc->page_count(), written ? "" : " (not written)", whole ? "" : " (rows missing)",
                        first ? "" : " (first row not drawn)", last ? "" : " (last row not drawn)");
            return written && whole && first && last && sized ? s : 1e9;
        };
        // One figure a form: every column list, then the description,
        // phone and label sheets of each kind.
        std::vector<std::pair<QString, double>> timed;
        for (const bool natural : {true, false})
            for (const person_list& list : person_lists(natural)) {
                const print_form_def def = person_list_print_form(list);
                timed.emplace_back(def.name, seconds(def, false));
            }
        for (const bool natural : {true, false})
            for (const person_sheet sheet : {person_sheet::description, person_sheet::phones, person_sheet::labels}) {
                const print_form_def def = person_sheet_print_form(natural, sheet);
                timed.emplace_back(def.name, seconds(def, sheet == person_sheet::phones));
            }
        double slowest = 0;
        for (const auto& [name, s] : timed) {
            slowest = std::max(slowest, s);
            const QString what = QStringLiteral("%1, 10,000 persons to PDF").arg(name);
            engine_under_goal(qPrintable(what), s, "s", 10, s < 1e9);
        }
        engine_under_goal(qPrintable(QStringLiteral("slowest of the %1 forms, 10,000 persons to PDF").arg(timed.size())),
                          slowest, "s", 10, slowest < 1e9);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        status = 1;
    }
    bench::drop_made_databases();
    return status;
}
