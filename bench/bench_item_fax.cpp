// The goal of its figure: a fax view whose referral carried 100 of the fax's
// files opens (seen row, header, the carried files with their answers,
// history) in under 100 ms, on the 1,000,000-item cartable.
// Run with KAVON_TEST_ENGINE=sqlite or pg (KAVON_TEST_PG set), under
// QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <cstdio>

#include "bench/bench_figures.h"
#include "bench/cartable_fill.h"
#include "secretariat/item_views/fax_files_panel.h"
#include "documents/item_views/item_view.h"
#include "secretariat/item_views/item_view_decls.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;
using kavon::bench::figure;
using kavon::bench::median_ms;

namespace {

// Also the row count handed to both generators and to filled_database, so the cartable and its
// file lines grow together.
constexpr int items = 1000000;
// Must equal the number of lines the last loop of fill writes for `item`; main compares the view's
// rows with it and gives no figure on a mismatch.
constexpr int carried = 100;
constexpr int rounds = 7;
// Far above the generated numbers: the generated lines use (i - 1) / 10 + 1, so i = 1000000 gives
// fax 100000, and neither this fax nor its item meets a generated row.
constexpr qint64 fax = 9000000;
constexpr qint64 item = 9000001;
const QString reader = QStringLiteral("خواننده");

// The cartable of faxes (kind 6), each item's line carrying one file of its
// fax; and fax `fax` with 120 files of 20 KB, 100 of them carried by item
// `item` to `reader`.
void fill(connection& conn)
{
    bench::cartable_shape shape;
    shape.items = items;
    // The same 6 goes into `no` of the referral and file lines, and as the text '6' into
    // Kavon_inbox; these have to agree.
    shape.kind = 6;
    bench::fill_referred_cartable(conn, shape);
    // Ten consecutive items share one fax number: i = 1 to 10 give 1, i = 11 gives 2. Each line
    // keeps its own item in inbox, with radif 0.
    bench::fill_generated(conn, QStringLiteral("kavon_auto_arja_radif"),
                          QStringLiteral("daftar_num, arja_date, company, radif, no, pasokh, inbox, status"),
                          QStringLiteral("(i - 1) / 10 + 1, '1403/01/01', 1, 0, 6, '', i, ''"), items);
    transaction tx(conn);
    conn.exec(QStringLiteral("INSERT INTO kavon_auto_fax (serial, date, mozoh, company, final, batel, attach) "
                             "VALUES (?, '1403/05/01', 'فکس', 1, 0, 0, '')"),
              {fax});
    const QByteArray bytes(20 * 1024, 'x');
    // The loop counter becomes radif, 0 to 119, the number by which the carried lines below point
    // at a file. All files share one 20480-byte buffer, about 2.4 MB in total.
    for (int file = 0; file < 120; ++file)
        conn.exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, attach, path, data) "
                                 "VALUES (1, ?, 7, ?, ?, ?, ?)"),
                  {fax, file, QStringLiteral("شرح %1").arg(file), QStringLiteral("C:\\f%1.pdf").arg(file), bytes});
    // This line and the inbox row after it refer to each other: inbox holds the item's serial,
    // sanad holds the fax, and both have radif 0 and the same reader.
    conn.exec(QStringLiteral("INSERT INTO kavon_auto_arja (daftar_num, radif, mahal, arja_date, company, no, faras, "
                             "olaviat, aghdam, inbox, status) VALUES (?, 0, ?, '1403/05/01', 1, 6, 'فرستنده', 'عادي', "
                             "'ارسال جهت اطلاع', ?, 'ارجاع شده')"),
              {fax, reader, item});
    conn.exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, date, return_date, girandeh, faras, company, "
                             "no, pasokh, mozoh, olaviat, aghdam) VALUES (?, ?, 0, '1403/05/01', '    /  /  ', ?, "
                             "'فرستنده', 1, '6', '', 'فکس', 'عادي', 'ارسال جهت اطلاع')"),
              {item, fax, reader});
    for (int file = 0; file < 120; ++file)
        if (file % 6 != 5)   // 100 of the 120
            conn.exec(QStringLiteral("INSERT INTO kavon_auto_arja_radif (daftar_num, arja_date, company, radif, no, "
                                     "pasokh, inbox, status) VALUES (?, '1403/05/01', 1, ?, 6, ?, ?, '')"),
                      {fax, file, QStringLiteral("پاسخ %1").arg(file), item});
    conn.exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, active, arja_fax) VALUES (1, 251, ?, 0, 1)"),
              {reader});
    tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Has to precede the lookup by name below, which is checked for null.
    register_item_views();
    try {
        auto conn = bench::filled_database(
            {QStringLiteral("Kavon_inbox"), QStringLiteral("kavon_auto_arja"), QStringLiteral("kavon_auto_arja_radif"),
             QStringLiteral("kavon_auto_fax"), QStringLiteral("data_public"), QStringLiteral("Data_wav"),
             QStringLiteral("Data_sign"), QStringLiteral("kavon_carbar_control"), QStringLiteral("Kavon_adari"),
             QStringLiteral("Kavon_adari_vahead"), QStringLiteral("Kavon_adari_sanad"),
             // what the view reads besides: when its shared lists last
             // changed, and the descriptions of its pick lists
             QStringLiteral("tables_status"), QStringLiteral("list_desc")},
            fill, "Kavon_inbox", items, "cartable items");
        const item_view_decl* decl = item_view_decl_of(QStringLiteral("kavon_auto_sanad_fax"));
        if (!decl) {
            std::fprintf(stderr, "the fax view is not declared\n");
            return 1;
        }
        captured_item opened;
        // Serial and sanad must name the rows fill wrote; the two texts repeat those of the inbox
        // row.
        opened.serial = item;
        opened.sanad = fax;
        opened.faras = QStringLiteral("فرستنده");
        opened.mozoh = QStringLiteral("فکس");
        int shown = 0;
        const double open_ms = median_ms(rounds, [&](int) {
            // A new view each round, destroyed when the lambda ends, so no round reuses an open
            // one. The reader is the one the item was sent to.
            item_view view(*decl, *conn, referral_actor{1, 5, reader, QStringLiteral("1403/05/10")}, opened);
            view.show();
            // Runs the events that show() left pending, so that their work falls inside the round.
            QApplication::processEvents();
            shown = view.findChild<fax_files_panel*>()->rowCount();
        });
        // A quick opening with the wrong files would prove nothing, so this ends the run before
        // any figure is printed.
        if (shown != carried) {
            std::fprintf(stderr, "the view showed %d files, not %d\n", shown, carried);
            return 1;
        }
        // The goal is strict: exactly 100 ms misses it. A miss is passed to the figure and does
        // not alter main's return value.
        figure("fax view of 100 carried files opens", open_ms, "ms", "<", 100, open_ms < 100);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
