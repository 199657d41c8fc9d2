// A data root to walk the program through by hand, for tests only: the
// server list, a year database brought to the layout, a company, two users
// holding every right ("علي" and "مهدي", password 1234), an accounting
// voucher with lines, accounts, pages and a change history, a stock receipt
// and its counterpart issue and a goods request, and one trade document of
// each of the seven trade viewers (a sales invoice, return, pro-forma and
// customer request, a purchase invoice, return and request), all referred
// by "علي" to "مهدي", and a received and a paid cheque, a cash receipt and
// a cash payment with their invoice links and first pages referred the
// same way and to "حسن", who holds every right but the treasury's check
// flags; two companies of dashboard figures, both users holding
// every right in each; four asset cards ready for depreciation with the
// accounts, centres and ledger settings of their voucher; the activity
// statements of a centre, a project and a person.
//
//   build/tests/kavon_walk_seed --home DIR [--server local|host:port] [--year 1405]
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <tuple>

#include "access/right_keys.h"
#include "access/rights_catalogue.h"
#include "access/user_repository.h"
#include "database/connection.h"
#include "database/data_root.h"
#include "database/schema_builder.h"
#include "database/year_store.h"
#include "tests/support/company_database.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/report_choices.h"
#include "tests/support/seeded_rights.h"

using namespace kavon;

namespace {

// Draws a plain sheet with its number in the middle and returns it as the bytes of a BMP file,
// ready for the picture column of the pictures table. The number is only drawn, not checked: the
// voucher's pages pass their radif, while the treasury documents pass their serial, so the first
// page of document 501 shows 501.
QByteArray page(int n)
{
    // A new QImage holds uninitialised memory, so the fill has to come before anything is drawn.
    QImage image(600, 840, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 240));
    QPainter p(&image);
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setPointSize(28);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("صفحه %1").arg(n));
    // Ending the painter here finishes the drawing and releases the image before save reads it.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The buffer has no file name to take a format from, so BMP has to be named.
    image.save(&buffer, "BMP");
    return bytes;
}

// The trade documents, each referred as its own cartable item (2 to 8).
void seed_trade(connection& conn, short company)
{
    const QString ali = QStringLiteral("علي");
    const QString mahdi = QStringLiteral("مهدي");
    // The items, the person and the addition are written first because the documents below cite
    // them by code. Later steps lean on them too: seed_treasury names C1, and seed_statements
    // names P1, P2 and C1, so a code changed here must be changed there as well.
    test::trade_rows::item(conn, company, QStringLiteral("P1"), QStringLiteral("چاي"), {{QStringLiteral("zarib1"), 12}});
    test::trade_rows::item(conn, company, QStringLiteral("P2"), QStringLiteral("قند"),
                           {{QStringLiteral("arzesh"), 1}, {QStringLiteral("price"), 12500}});
    test::trade_rows::person(conn, company, QStringLiteral("C1"), QStringLiteral("رضايي"), QStringLiteral("حسن"));
    // The addition is defined once, at 9 percent, and each of the five documents in the loop then
    // chooses it by its code A1.
    test::trade_rows::addition_definition(conn, company, QStringLiteral("A1"), QStringLiteral("ماليات بر ارزش افزوده"),
                                          {{QStringLiteral("arzesh"), 1}, {QStringLiteral("no_add"), 1},
                                           {QStringLiteral("percent_add"), 9}});
    // One row of the table below: the document's kind and serial, the kind number its referral
    // uses, and a sign. The sign is -1 for the two returns, kinds 7 and 8, whose quantities and
    // amounts are stored negative.
    struct doc {
        int kind;
        qint64 serial;
        int referral;
        int sign;
    };
    // Cartable serials after the voucher's and the stock documents'.
    int item = 10;
    // The referral kind follows no formula from the document kind: 1, 7, 3, 2 and 8 go with 24,
    // 25, 27, 21 and 22, so a new document needs both numbers.
    for (const doc& d : {doc{1, 125, 24, 1}, doc{7, 130, 25, -1}, doc{3, 140, 27, 1}, doc{2, 200, 21, 1}, doc{8, 210, 22, -1}}) {
        // Kind 3 differs in two columns: document 140 carries the factor number F-125, that of
        // document 125, and points at customer request 150. The others build the factor number
        // from their own serial, so 130 becomes F-130, and have 0 as request.
        test::trade_rows::document(conn, company, d.kind, d.serial,
                                   {{QStringLiteral("factor"), d.kind == 3 ? QStringLiteral("F-125") : QStringLiteral("F-%1").arg(d.serial)},
                                    {QStringLiteral("date"), QStringLiteral("1405/09/27")},
                                    {QStringLiteral("person"), QStringLiteral("C1")},
                                    {QStringLiteral("request"), d.kind == 3 ? 150 : 0},
                                    {QStringLiteral("attach"), QStringLiteral("سند نمونه")}});
        // Quantity and amount take the sign but fee stays positive, so fee times quantity still
        // gives the amount: 3 at 10000 is 30000, and on a return -3 at 10000 is -30000. The second
        // line follows the same rule with 2 at 12500 and 25000.
        test::trade_rows::line(conn, company, d.serial, 1, QStringLiteral("P1"), 3 * d.sign, 30000 * d.sign,
                               {{QStringLiteral("fee"), 10000}});
        test::trade_rows::line(conn, company, d.serial, 2, QStringLiteral("P2"), 2 * d.sign, 25000 * d.sign,
                               {{QStringLiteral("fee"), 12500}});
        test::trade_rows::chosen_addition(conn, company, d.kind, d.serial, QStringLiteral("A1"), 0);
        // The counter starts at 10 and is raised before use, so the five documents get items 11 to
        // 15 and the two requests below get 16 and 17. Items 1 to 4 are used by seed and 30 to 37
        // by seed_treasury, so a new referral should keep clear of those numbers.
        test::referral_rows::refer(conn, company, d.referral, d.serial, ++item, ali, mahdi);
    }
    // Request 150 and document 140 point at each other, through factor here and request above, so
    // a change to either serial must be made on both sides. tayid_date holds a date form without
    // digits, ten characters wide like a real date.
    test::put_row(conn, QStringLiteral("sale_request"),
                  {{QStringLiteral("serial"), 150}, {QStringLiteral("company"), company},
                   {QStringLiteral("date"), QStringLiteral("1405/09/26")}, {QStringLiteral("tayid_date"), QStringLiteral("    /  /  ")},
                   {QStringLiteral("person"), QStringLiteral("C1")}, {QStringLiteral("factor"), 140}});
    // The purchase request names its requester by text in name_person, where the customer request
    // cites the person code C1.
    test::put_row(conn, QStringLiteral("kharid_request"),
                  {{QStringLiteral("serial"), 300}, {QStringLiteral("company"), company},
                   {QStringLiteral("date"), QStringLiteral("1405/09/26")}, {QStringLiteral("tayid_date"), QStringLiteral("    /  /  ")},
                   {QStringLiteral("name_person"), ali}, {QStringLiteral("vahead"), QStringLiteral("تداركات")}});
    for (int r = 1; r <= 2; ++r) {
        const QString part = QStringLiteral("P%1").arg(r);
        test::put_row(conn, QStringLiteral("sale_request_radif"),
                      {{QStringLiteral("serial"), 150}, {QStringLiteral("company"), company}, {QStringLiteral("radif"), r},
                       {QStringLiteral("part"), part}, {QStringLiteral("quantity"), r}, {QStringLiteral("amount"), 10000 * r},
                       {QStringLiteral("takhfif"), 0}, {QStringLiteral("takhfif_s"), 0}});
        test::put_row(conn, QStringLiteral("kharid_request_radif"),
                      {{QStringLiteral("serial"), 300}, {QStringLiteral("company"), company}, {QStringLiteral("radif"), r},
                       {QStringLiteral("part"), part}, {QStringLiteral("quantity"), 5 * r}, {QStringLiteral("quantity_ok"), 0}});
    }
    test::referral_rows::refer(conn, company, 26, 150, ++item, ali, mahdi);
    test::referral_rows::refer(conn, company, 23, 300, ++item, ali, mahdi);
}

// The treasury documents of the four treasury viewers, each referred by
// "علي" to "مهدي" (cartable items 30 to 33) and to "حسن" (34 to 37): a
// received cheque of three cheques with their states, a paid cheque, a
// cash receipt and a payment.
void seed_treasury(connection& conn, short company)
{
    const QString ali = QStringLiteral("علي");
    const QString mahdi = QStringLiteral("مهدي");
    // Writes one line of a treasury document: five columns shared by the calls below, then the
    // caller's own. The caller's values are appended, not merged, so a caller must not name radif,
    // date, person, babat or final again, or that column would stand in the list twice.
    const auto line = [&](int kind, qint64 serial, qint64 radif, const test::row_values& more) {
        test::row_values v{{QStringLiteral("radif"), radif},
                           {QStringLiteral("date"), QStringLiteral("1405/09/27")},
                           {QStringLiteral("person"), QStringLiteral("C1")},
                           {QStringLiteral("babat"), QStringLiteral("تسويه فاکتور")},
                           {QStringLiteral("final"), QStringLiteral("0")}};
        v.insert(v.end(), more.begin(), more.end());
        test::treasury_rows::document(conn, company, kind, serial, v);
    };
    // The document kinds are 1 for a cash receipt, 2 for a cash payment, 3 for a received cheque
    // and 4 for a paid one. Receipts fill money_res and payments money_pay. Document 501 has three
    // lines, one per cheque, adding up to 4500000.
    line(3, 501, 1, {{QStringLiteral("check_hasab"), QStringLiteral("845201")}, {QStringLiteral("money_res"), 1500000},
                     {QStringLiteral("situation"), 2}, {QStringLiteral("bank"), 1}, {QStringLiteral("pos"), 1},
                     {QStringLiteral("resead_date"), QStringLiteral("1405/10/15")},
                     {QStringLiteral("bank_hasab"), QStringLiteral("ملت")}, {QStringLiteral("shoab_hasab"), QStringLiteral("مركزي")}});
    line(3, 501, 2, {{QStringLiteral("check_hasab"), QStringLiteral("845202")}, {QStringLiteral("money_res"), 2250000},
                     {QStringLiteral("situation"), 1}, {QStringLiteral("out_of_city"), 1},
                     {QStringLiteral("resead_date"), QStringLiteral("1405/11/15")}});
    line(3, 501, 3, {{QStringLiteral("check_hasab"), QStringLiteral("845203")}, {QStringLiteral("money_res"), 750000},
                     {QStringLiteral("situation"), 4}, {QStringLiteral("resead_date"), QStringLiteral("1405/12/15")}});
    // States are numbered within each cheque, not within the document: 845201 has 1 and 2, and
    // 845203 starts again at 1. Cheque 845202 gets none, so a cheque without a state history can
    // be seen as well.
    test::treasury_rows::state(conn, company, 501, 1, QStringLiteral("845201"), QStringLiteral("چک نزد صندوق"),
                               {{QStringLiteral("date"), QStringLiteral("1405/09/27")}, {QStringLiteral("bank"), 1}});
    test::treasury_rows::state(conn, company, 501, 2, QStringLiteral("845201"), QStringLiteral("در جريان وصول"),
                               {{QStringLiteral("date"), QStringLiteral("1405/09/28")}, {QStringLiteral("bank"), 1},
                                {QStringLiteral("hasab"), 12}});
    test::treasury_rows::state(conn, company, 501, 1, QStringLiteral("845203"), QStringLiteral("برگشتي"),
                               {{QStringLiteral("date"), QStringLiteral("1405/09/29")}});
    // A paid cheque keeps its number in number_check, whereas the received cheques above use
    // check_hasab. Bank 1 here, and bank 2 in the cash documents below, get their own rows only
    // later, from seed_dashboard.
    line(4, 502, 1, {{QStringLiteral("number_check"), QStringLiteral("771100")}, {QStringLiteral("money_pay"), 800000},
                     {QStringLiteral("bank"), 1}, {QStringLiteral("situation"), 1},
                     {QStringLiteral("resead_date"), QStringLiteral("1405/10/01")}});
    line(1, 503, 1, {{QStringLiteral("money_res"), 3000000}, {QStringLiteral("bank"), 2}, {QStringLiteral("barg"), 17},
                     {QStringLiteral("attach"), QStringLiteral("دريافت بابت فاکتور F-125")}});
    // This payment also carries a foreign currency amount, 125.5, so whatever shows dollar_pay has
    // a fraction to keep.
    line(2, 504, 1, {{QStringLiteral("money_pay"), 400000}, {QStringLiteral("bank"), 2}, {QStringLiteral("daftar"), 8},
                     {QStringLiteral("no_dollar"), QStringLiteral("دلار")}, {QStringLiteral("dollar_pay"), 125.5}});
    // Invoice links: the received cheque's of both sides, one of each kind
    // for the others.
    const auto link = [&](qint64 serial, int kind, const char* forosh, const char* kharid, const char* cheque,
                          qint64 amount, int side) {
        // The texts go through fromLatin1, so only plain ASCII numbers may be passed; Persian text
        // would come out garbled. Each call below fills one of forosh and kharid and leaves the
        // other blank.
        test::treasury_rows::settlement(conn, company, serial, kind,
                                        {{QStringLiteral("forosh"), QString::fromLatin1(forosh)},
                                         {QStringLiteral("kharid"), QString::fromLatin1(kharid)},
                                         {QStringLiteral("number_check"), QString::fromLatin1(cheque)},
                                         {QStringLiteral("amount"), amount}, {QStringLiteral("vagozar"), side}});
    };
    // The amounts follow the cheques: 1500000 for 845201 and 2250000 for 845202 on side 0, and
    // 750000 for 845203 on side 1, where it is linked twice, once by forosh and once by kharid. A
    // change to a cheque's money_res above needs the same change here.
    link(501, 3, "F-125", "", "845201", 1500000, 0);
    link(501, 3, "", "18", "845202", 2250000, 0);
    link(501, 3, "F-140", "", "845203", 750000, 1);
    link(501, 3, "", "21", "845203", 750000, 1);
    // The other three documents have one link each, for their whole amount, and name no cheque,
    // the paid cheque 502 included.
    link(502, 4, "", "18", "", 800000, 0);
    link(503, 1, "F-125", "", "", 3000000, 0);
    link(504, 2, "", "21", "", 400000, 0);
    // The first scanned page of each.
    for (const auto& [serial, code] : {std::pair{501, 4}, std::pair{502, 5}, std::pair{503, 2}, std::pair{504, 3}})
        test::put_row(conn, QStringLiteral("pictures"),
                      {{QStringLiteral("company"), company}, {QStringLiteral("sanad"), serial}, {QStringLiteral("no_sanad"), code},
                       {QStringLiteral("radif"), 1}, {QStringLiteral("picture"), page(serial)}});
    // Referred to "مهدي" (items 30 to 33) and to "حسن", who holds no
    // right of the check flags (items 34 to 37).
    int item = 29;
    // The recipient is the outer loop, so the first gets a full run of four items before the
    // second starts; with the loops swapped the numbers would alternate between them. The subjects
    // are UTF-8 char literals inside the tuples, hence fromUtf8.
    for (const QString& to : {mahdi, QStringLiteral("حسن")})
        for (const auto& [kind, serial, subject] :
             {std::tuple{16, 501, "بررسي دريافت چک"}, std::tuple{17, 502, "بررسي پرداخت چک"},
              std::tuple{14, 503, "بررسي دريافت نقدي"}, std::tuple{15, 504, "بررسي پرداخت نقدي"}})
            test::referral_rows::refer(conn, company, kind, serial, ++item, ali, to, QString::fromUtf8(subject));
}

// The dashboard's figures of a company: parties with open invoices, banks,
// treasury documents, settlements, pay slips, person accounts and a
// produced item; `scale` tells the companies apart.
void seed_dashboard(connection& conn, short company, int scale)
{
    using test::row_values;
    const QString family[3] = {QStringLiteral("احمدي"), QStringLiteral("بهرامي"), QStringLiteral("كريمي")};
    // The persons are coded d1 to d3, and the invoices, treasury documents and ledger account
    // below cite those codes, so they can't be renumbered alone.
    for (int p = 0; p < 3; ++p)
        test::party_rows::person(conn, company, QStringLiteral("d%1").arg(p + 1), family[p],
                                 {{QStringLiteral("name"), QStringLiteral("رضا")}});
    // Serials start from the company number, so company 2 uses 2001 to 2025 and the ranges of two
    // companies don't meet. From company 1 upwards they also lie above the serials 125 to 711 of
    // the other trade documents.
    qint64 serial = 1000 * company;
    for (int i = 1; i <= 24; ++i) {
        // Every fourth document is a purchase, kind 2, and the rest are sales, kind 1; out of 24
        // that makes 6 and 18.
        const int kind = i % 4 == 0 ? 2 : 1;
        // The cast makes the multiplication 64 bits wide. Amounts rise by 25000 a step and grow
        // with the scale: 125000 to 700000 at scale 1, 375000 to 2100000 at scale 3.
        const qint64 amount = qint64(scale) * (100000 + 25000 * i);
        ++serial;
        // Dates cycle through months 1 to 9, padded to two digits: i = 1 gives 1405/02/10 and i =
        // 9 gives 1405/01/10. As persons cycle by 3, a given month falls on the same person each
        // time, month 2 on d2. sum_amount_f is 110 percent of sum_amount, multiplied before
        // dividing because 110 / 100 alone would be 1: 125000 gives 137500. Odd documents get a
        // taxid such as A1, even ones a null string.
        test::trade_rows::document(conn, company, kind, serial,
                                   {{QStringLiteral("factor"), QString::number(serial)},
                                    {QStringLiteral("date"), QStringLiteral("1405/%1/10").arg(i % 9 + 1, 2, 10, QLatin1Char('0'))},
                                    {QStringLiteral("person"), QStringLiteral("d%1").arg(i % 3 + 1)},
                                    {QStringLiteral("final"), 1},
                                    {QStringLiteral("sum_amount"), amount},
                                    {QStringLiteral("sum_amount_f"), amount * 110 / 100},
                                    {QStringLiteral("taxid"), i % 2 ? QStringLiteral("A%1").arg(i) : QString()}});
    }
    ++serial;
    // The one return takes the serial after the loop's last, keeps the same ratio of 100 to 110
    // between its two negative amounts, and falls on d1 in month 5.
    test::trade_rows::document(conn, company, 7, serial,
                               {{QStringLiteral("factor"), QString::number(serial)}, {QStringLiteral("date"), QStringLiteral("1405/05/10")},
                                {QStringLiteral("person"), QStringLiteral("d1")}, {QStringLiteral("final"), 1},
                                {QStringLiteral("sum_amount"), -50000 * scale}, {QStringLiteral("sum_amount_f"), -55000 * scale}});
    // Unlike the invoice amounts, these products are computed in int. The largest, 50000000 times
    // the scale, fits up to a scale of 42, so scale has to stay within that.
    test::treasury_rows::bank(conn, company, 1, QStringLiteral("ملت"),
                              {{QStringLiteral("shoab"), QStringLiteral("مرکزي")}, {QStringLiteral("num_hasab"), QStringLiteral("1020304")},
                               {QStringLiteral("first_inventory"), 50000000 * scale}});
    test::treasury_rows::bank(conn, company, 2, QStringLiteral("صندوق"), {{QStringLiteral("first_inventory"), 2000000}});
    // Takes the serial first and the kind second, the reverse of the helper in seed_treasury, and
    // a swap would still compile. As there, the caller's values are appended, so none may repeat
    // date, final, person or resead_date. These documents have final at 1, where those of
    // seed_treasury have 0.
    const auto treasury = [&](qint64 s, int kind, const row_values& more) {
        row_values values{{QStringLiteral("date"), QStringLiteral("1405/06/01")}, {QStringLiteral("final"), QStringLiteral("1")},
                          {QStringLiteral("person"), QStringLiteral("d2")}, {QStringLiteral("resead_date"), QStringLiteral("1405/11/15")}};
        values.insert(values.end(), more.begin(), more.end());
        test::treasury_rows::document(conn, company, kind, s, values);
    };
    treasury(1, 1, {{QStringLiteral("money_res"), 3000000 * scale}, {QStringLiteral("bank"), 1}});
    // The receipt is linked to the first invoice of the loop above, whose factor number equals its
    // serial; for company 1 that is 1001. The 1000 here must change together with the base of
    // serial.
    test::treasury_rows::settlement(conn, company, 1, 1,
                                    {{QStringLiteral("forosh"), QString::number(1000 * company + 1)},
                                     {QStringLiteral("amount"), 3000000 * scale}});
    treasury(2, 3, {{QStringLiteral("money_res"), 1500000 * scale}, {QStringLiteral("situation"), 1}});
    treasury(3, 4, {{QStringLiteral("money_pay"), 800000 * scale}});
    treasury(4, 2, {{QStringLiteral("money_pay"), 400000 * scale}, {QStringLiteral("bank"), 2}});
    // Every slip has the same figures, so the companies differ by head count alone: 3 employees at
    // scale 1 make 27 slips over nine months, and 9 at scale 3 make 81. The bimeh23 and bimeh7
    // figures are 23 and 7 percent of 150000000.
    for (int m = 1; m <= 9; ++m)
        for (int e = 1; e <= 3 * scale; ++e)
            test::payroll_rows::slip(conn, company, QStringLiteral("e%1").arg(e), m,
                                     {{QStringLiteral("khales"), 150000000}, {QStringLiteral("sum_maliat"), 9000000},
                                      {QStringLiteral("bimeh23"), 34500000}, {QStringLiteral("bimeh7"), 10500000},
                                      {QStringLiteral("sum_add_work"), 12000000}, {QStringLiteral("sum_adding"), 8000000}});
    // The person column ties account 40001 to person d1, and voucher 900 then posts both its lines
    // to that account. This leaves a debit balance of 500000 at scale 1, 700000 less 200000, and
    // of 1900000 at scale 3, since the credit does not scale.
    test::ledger_rows::account(conn, company, 5, {}, {}, QStringLiteral("40001"), QStringLiteral("احمدي رضا"),
                               {{QStringLiteral("person"), QStringLiteral("d1")}});
    test::ledger_rows::voucher(conn, company, 900, 900, {{QStringLiteral("final"), QStringLiteral("1")}});
    test::ledger_rows::line(conn, company, 900, 1, {{QStringLiteral("number5"), QStringLiteral("40001")}, {QStringLiteral("debit"), 700000 * scale}});
    test::ledger_rows::line(conn, company, 900, 2, {{QStringLiteral("number5"), QStringLiteral("40001")}, {QStringLiteral("credit"), 200000}});
    test::production_rows::part(conn, company, QStringLiteral("M1"), QStringLiteral("ميز اداري"));
    test::production_rows::card(conn, company, 1, QStringLiteral("M1"));
}

// Four finalised asset cards of two asset accounts, placed in two centres
// and a project: two straight-line, one declining and one by production
// (its production is entered on the walk), with the ledger accounts, the
// centres and project, and the ledger settings a depreciation voucher
// needs. The fiscal year starts in "فروردين".
void seed_assets(connection& conn, short company)
{
    // Calls to this lambda look like C++ UTF-8 literals but are not: the parentheses make them
    // function calls that return a QString, and dropping them would turn the text into a literal
    // of another type.
    const auto u8 = [](const char* text) { return QString::fromUtf8(text); };
    // The company's settings rows, written anew.
    for (const char* table : {"amval_setup", "hasab_setup"})
        conn.exec(QStringLiteral("DELETE FROM %1 WHERE company = ?").arg(QLatin1String(table)), {company});
    // The old rows are deleted first so that one settings row per company remains in each table;
    // inserting alone could leave two. The table names are put into the SQL text because a name
    // can't be bound as a parameter, and both come from the fixed list above.
    test::put_row(conn, QStringLiteral("amval_setup"), {{QStringLiteral("company"), company}, {QStringLiteral("mah"), u8("فروردين")}});
    test::ledger_rows::setup(conn, company, {{QStringLiteral("col_width"), 3}, {QStringLiteral("first_sanad"), 1}});
    const QString required = u8("باشد"), forbidden = u8("نباشد");
    test::ledger_rows::account(conn, company, 3, QStringLiteral("130"), {}, {}, u8("استهلاك انباشته دارايي هاي ثابت"));
    test::ledger_rows::account(conn, company, 3, QStringLiteral("810"), {}, {}, u8("هزينه هاي عمومي و اداري"));
    // The two accounts under 130 forbid a centre and a project, while the expense account that
    // follows demands a centre. The numbers are ASCII and the names UTF-8, which is why they are
    // converted differently.
    for (const auto& [number4, name] : {std::pair{"1001", "استهلاك انباشته اثاثه اداري"}, std::pair{"1002", "استهلاك انباشته ماشين آلات"}})
        test::ledger_rows::account(conn, company, 4, QStringLiteral("130"), QLatin1String(number4), {}, u8(name),
                                   {{QStringLiteral("center"), forbidden}, {QStringLiteral("projeh"), forbidden},
                                    {QStringLiteral("gharar"), forbidden}, {QStringLiteral("taf_ok"), 0}});
    // The expense account takes a centre and forbids a project: clearing
    // the dimensions empties the project the cards stood in.
    test::ledger_rows::account(conn, company, 4, QStringLiteral("810"), QStringLiteral("1001"), {}, u8("هزينه استهلاك"),
                               {{QStringLiteral("center"), required}, {QStringLiteral("projeh"), forbidden},
                                {QStringLiteral("gharar"), QString()}, {QStringLiteral("taf_ok"), 2}});
    // Centres 1 and 2 and project 7 are cited by the cards below, and centre 1 and project 7 again
    // by seed_statements, which writes no centre or project of its own.
    for (const auto& [code, name] : {std::pair{"1", "مركز اداري"}, std::pair{"2", "مركز توليد"}})
        test::put_row(conn, QStringLiteral("center"), {{QStringLiteral("company"), company}, {QStringLiteral("center_code"), QLatin1String(code)},
                                                      {QStringLiteral("center_name"), u8(name)}});
    test::put_row(conn, QStringLiteral("projeh"), {{QStringLiteral("company"), company}, {QStringLiteral("projeh_code"), QStringLiteral("7")},
                                                  {QStringLiteral("projeh_name"), u8("پروژه ساختمان مركزي")}});
    // An asset account's number is the level 3 number followed by the level 4 number: 1301001 is
    // 130 and 1001 from above. Its moein column names the expense account in the same form,
    // 8101001 for 810 and 1001. Renumbering an account means changing it here and in the cards
    // too.
    for (const auto& [number, name] : {std::pair{"1301001", "اثاثه و منصوبات اداري"}, std::pair{"1301002", "ماشين آلات توليد"}})
        test::put_row(conn, QStringLiteral("amval_moein"), {{QStringLiteral("company"), company}, {QStringLiteral("number"), QLatin1String(number)},
                                                           {QStringLiteral("name"), u8(name)}, {QStringLiteral("moein"), QStringLiteral("8101001")}});
    // The depreciation by account opens from the asset report tree under
    // its report right, held by every user of the company.
    for (const QVariantList& r : conn.rows(QStringLiteral("SELECT DISTINCT serial FROM carbar WHERE company = ?"), {company}))
        test::grant_report(conn, r.value(0).toInt(), company, QStringLiteral("amval"), u8("استهلاك انباشته در معين اموال"));
    // Filled by position in the list below. Four numbers of one type stand side by side, so
    // swapping mofid and zarib, for example, still compiles and silently gives a different card.
    struct card {
        const char* label;
        const char* name;
        const char* moein;
        const char* ravash;
        qint64 tamam, mofid, zarib, tolid;
        const char* center;
    };
    // Each method has its own figure and leaves the other two at 0: mofid for the two
    // straight-line cards, tolid for the production card and zarib for the declining one.
    for (const card& c : {card{"1001", "ميز مديريت", "1301001", "مستقيم", 1200000, 5, 0, 0, "1"},
                          card{"1002", "رايانه رو ميزي", "1301001", "مستقيم", 36000000, 3, 0, 0, "1"},
                          card{"1003", "دستگاه برش", "1301002", "توليد", 9000000, 0, 0, 100000, "2"},
                          card{"1004", "خودروي سواري", "1301002", "نزولي", 480000000, 0, 250, 0, "2"}}) {
        const QString label = QLatin1String(c.label);
        // The letter A keeps the asset's item apart from the stock items 1001 and 1002, which seed
        // has already written: the card with label 1001 gets item A1001.
        test::stock_rows::item(conn, company, QStringLiteral("A") + label, u8(c.name));
        // tamam, kharid_price and daftar start at the same figure, and the cards are dated
        // 1404/11/01, before the default year 1405 begins.
        test::put_row(conn, QStringLiteral("amval_sanad"),
                      {{QStringLiteral("company"), company}, {QStringLiteral("label"), label}, {QStringLiteral("label_name"), u8(c.name)},
                       {QStringLiteral("part"), QStringLiteral("A") + label}, {QStringLiteral("unit"), u8("عدد")},
                       {QStringLiteral("moein"), QLatin1String(c.moein)}, {QStringLiteral("ravash"), u8(c.ravash)},
                       {QStringLiteral("tamam"), c.tamam}, {QStringLiteral("kharid_price"), c.tamam},
                       {QStringLiteral("daftar"), c.tamam}, {QStringLiteral("mofid"), c.mofid},
                       {QStringLiteral("zarib"), c.zarib}, {QStringLiteral("tolid"), c.tolid},
                       {QStringLiteral("date"), QStringLiteral("1404/11/01")}, {QStringLiteral("final"), QStringLiteral("1")},
                       {QStringLiteral("center"), QLatin1String(c.center)}, {QStringLiteral("projeh"), QStringLiteral("7")},
                       {QStringLiteral("stock"), QStringLiteral("0")}});
        // The first situation row repeats the card's date, centre, project and stock, so the two
        // inserts must be edited together.
        test::put_row(conn, QStringLiteral("amval_situation"),
                      {{QStringLiteral("company"), company}, {QStringLiteral("label"), label}, {QStringLiteral("radif"), 1},
                       {QStringLiteral("date"), QStringLiteral("1404/11/01")}, {QStringLiteral("center"), QLatin1String(c.center)},
                       {QStringLiteral("projeh"), QStringLiteral("7")}, {QStringLiteral("stock"), QStringLiteral("0")}});
    }
}

// The activity statements of centre "1", project "7" and person "S1"
// (سعيدي): final and draft vouchers on the person's detail account, a
// receipt and a payment, a stock receipt, sales and a purchase with their
// lines, incoming and outgoing letters, a member of staff, calls and a
// visit of the day book, a customer request; dated in the ninth month.
void seed_statements(connection& conn, short company)
{
    using test::put_row;
    const auto u8 = [](const char* text) { return QString::fromUtf8(text); };
    const QString centre = QStringLiteral("1"), project = QStringLiteral("7"), person = QStringLiteral("S1");
    test::party_rows::person(conn, company, person, u8("سعيدي"), {{QStringLiteral("name"), u8("مريم")}, {QStringLiteral("no_person"), 1}});
    // The person's ledger figures hang on this account: its person column holds S1, and the
    // voucher lines below post to 40002 without naming the person.
    test::ledger_rows::account(conn, company, 5, {}, {}, QStringLiteral("40002"), u8("مريم سعيدي"),
                               {{QStringLiteral("person"), person}});
    // Vouchers 80 to 85, each of two lines; 85 is a draft.
    for (int v = 0; v < 6; ++v) {
        const qint64 serial = 80 + v;
        const QString date = QStringLiteral("1405/09/%1").arg(10 + v, 2, 10, QLatin1Char('0'));
        test::ledger_rows::voucher(conn, company, serial, serial,
                                   {{QStringLiteral("date"), date}, {QStringLiteral("final"), v == 5 ? QStringLiteral("0") : QStringLiteral("1")},
                                    {QStringLiteral("attach"), u8("فروش كالا به خانم سعيدي")}});
        // Amounts run from 1500000 to 2750000. The five final vouchers add up to 10000000 and the
        // draft brings 2750000 more, so a total shows at once whether it counts drafts.
        const qint64 amount = 1500000 + 250000 * v;
        test::ledger_rows::line(conn, company, serial, 1,
                                {{QStringLiteral("number5"), QStringLiteral("40002")}, {QStringLiteral("debit"), amount},
                                 {QStringLiteral("center"), centre}, {QStringLiteral("projeh"), project},
                                 {QStringLiteral("explain"), u8("بدهي خانم سعيدي")}});
        // The second line credits the same amount, so each voucher balances. Both lines carry the
        // centre and the project, whose debits and credits from these vouchers are therefore
        // equal, whereas account 40002 gets the debit side alone. The account with numbers 210 and
        // 2001 is written by seed.
        test::ledger_rows::line(conn, company, serial, 2,
                                {{QStringLiteral("number3"), QStringLiteral("210")}, {QStringLiteral("number4"), QStringLiteral("2001")},
                                 {QStringLiteral("credit"), amount}, {QStringLiteral("center"), centre},
                                 {QStringLiteral("projeh"), project}, {QStringLiteral("explain"), u8("فروش كالا")}});
    }
    // A cash receipt and a cheque payment of the person in the centre.
    test::treasury_rows::document(conn, company, 1, 601,
                                  {{QStringLiteral("radif"), 1}, {QStringLiteral("date"), QStringLiteral("1405/09/12")},
                                   {QStringLiteral("final"), QStringLiteral("1")}, {QStringLiteral("person"), person},
                                   {QStringLiteral("center"), centre}, {QStringLiteral("projeh"), project},
                                   {QStringLiteral("money_res"), 2500000}, {QStringLiteral("bank"), 2},
                                   {QStringLiteral("babat"), u8("دريافت بابت فاكتور 701")}});
    // Together with the receipt of 2500000 above, this payment of 900000 leaves 1600000 net
    // received from the person.
    test::treasury_rows::document(conn, company, 4, 602,
                                  {{QStringLiteral("radif"), 1}, {QStringLiteral("date"), QStringLiteral("1405/09/14")},
                                   {QStringLiteral("final"), QStringLiteral("1")}, {QStringLiteral("person"), person},
                                   {QStringLiteral("center"), centre}, {QStringLiteral("projeh"), project},
                                   {QStringLiteral("money_pay"), 900000}, {QStringLiteral("bank"), 1},
                                   {QStringLiteral("number_check"), QStringLiteral("771200")}, {QStringLiteral("situation"), 1},
                                   {QStringLiteral("babat"), u8("پرداخت بابت خريد 711")}});
    // A stock receipt whose accounting is final, its lines in the centre.
    test::stock_rows::document(conn, company, 1, 650,
                               {{QStringLiteral("date"), QStringLiteral("1405/09/13")}, {QStringLiteral("stock"), QStringLiteral("1")},
                                {QStringLiteral("in_out"), u8("خريدهاي داخلي")}, {QStringLiteral("final"), 1},
                                {QStringLiteral("final_acc"), 1}, {QStringLiteral("person"), person}});
    // The centre and project stand on the lines, not on the document head. Each amount is quantity
    // times fee, 40 at 25000 and 100 at 4000, which makes 1400000 together. Items 1001 and 1002
    // are written by seed before this function runs.
    test::stock_rows::line(conn, company, 1, 650, 1, QStringLiteral("1001"), 40,
                           {{QStringLiteral("center"), centre}, {QStringLiteral("projeh"), project}, {QStringLiteral("fee"), 25000},
                            {QStringLiteral("amount"), 1000000}});
    test::stock_rows::line(conn, company, 1, 650, 2, QStringLiteral("1002"), 100,
                           {{QStringLiteral("center"), centre}, {QStringLiteral("projeh"), project}, {QStringLiteral("fee"), 4000},
                            {QStringLiteral("amount"), 400000}});
    // Two final sales and a purchase of the person.
    for (const auto& [kind, serial, day] : {std::tuple{1, 701, 11}, std::tuple{1, 702, 15}, std::tuple{2, 711, 13}}) {
        // The day is inserted without padding, so the list above must keep to two-digit days; 9
        // would give 1405/09/9. The letters and the day book below build their dates the same way.
        const QString date = QStringLiteral("1405/09/%1").arg(day);
        test::trade_rows::document(conn, company, kind, serial,
                                   {{QStringLiteral("factor"), QString::number(serial)}, {QStringLiteral("date"), date},
                                    {QStringLiteral("person"), person}, {QStringLiteral("final"), 1}, {QStringLiteral("batel"), 0},
                                    {QStringLiteral("stock"), QStringLiteral("1")}});
        // Each document has the same two lines, 4 at 100000 and 10 at 12500, so it comes to 525000
        // and the two sales to 1050000. The purchase is positive as well, since its kind and not a
        // sign sets it apart from the sales.
        test::trade_rows::line(conn, company, serial, 1, QStringLiteral("P1"), 4, 400000,
                               {{QStringLiteral("fee"), 100000}, {QStringLiteral("date"), date}, {QStringLiteral("center"), centre},
                                {QStringLiteral("projeh"), project}});
        test::trade_rows::line(conn, company, serial, 2, QStringLiteral("P2"), 10, 125000,
                               {{QStringLiteral("fee"), 12500}, {QStringLiteral("date"), date}, {QStringLiteral("center"), centre},
                                {QStringLiteral("projeh"), project}});
    }
    // Letters: two incoming from the person, one outgoing to it.
    for (const auto& [kind, number, day, subject] :
         {std::tuple{1, 9001, 11, "درخواست پيش فاكتور"}, std::tuple{1, 9002, 16, "اعلام دريافت كالا"},
          std::tuple{2, 9003, 17, "پاسخ به درخواست پيش فاكتور"}})
        put_row(conn, QStringLiteral("kavon_sanad"),
                {{QStringLiteral("daftar_num"), number}, {QStringLiteral("daftar_date"), QStringLiteral("1405/09/%1").arg(day)},
                 {QStringLiteral("nameh_num"), QStringLiteral("N-%1").arg(number)},
                 {QStringLiteral("nameh_date"), QStringLiteral("1405/09/%1").arg(day)}, {QStringLiteral("no_sanad"), kind},
                 {QStringLiteral("final"), 1}, {QStringLiteral("center"), centre}, {QStringLiteral("projeh"), project},
                 {QStringLiteral("company"), company}, {QStringLiteral("faras"), kind == 1 ? person : QStringLiteral("C1")},
                 {QStringLiteral("gir"), kind == 1 ? QStringLiteral("C1") : person}, {QStringLiteral("mozoh"), u8(subject)}});
    // Staff of the centre and of the project.
    put_row(conn, QStringLiteral("person_person"),
            {{QStringLiteral("person"), QStringLiteral("101")}, {QStringLiteral("name"), u8("رضا")}, {QStringLiteral("family"), u8("كريمي")},
             {QStringLiteral("center"), centre}, {QStringLiteral("projeh"), project}, {QStringLiteral("company"), company}});
    // The day book: a call each way and a visit.
    for (const auto& [kind, day, time, note] : {std::tuple{1, 12, "10:30", "پيگيري سفارش"}, std::tuple{2, 14, "11:15", "هماهنگي تحويل"},
                                                std::tuple{4, 16, "09:00", "مراجعه براي تسويه"}})
        put_row(conn, QStringLiteral("monshi_rozaneh"),
                {{QStringLiteral("date"), QStringLiteral("1405/09/%1").arg(day)}, {QStringLiteral("time"), QLatin1String(time)},
                 {QStringLiteral("company"), company}, {QStringLiteral("person"), person},
                 {QStringLiteral("person_name"), u8("مريم سعيدي")}, {QStringLiteral("no_sanad"), kind},
                 {QStringLiteral("attach"), u8(note)}});
    // A customer request of two lines.
    put_row(conn, QStringLiteral("sale_request"),
            {{QStringLiteral("serial"), 750}, {QStringLiteral("company"), company}, {QStringLiteral("date"), QStringLiteral("1405/09/10")},
             {QStringLiteral("tayid_date"), QStringLiteral("    /  /  ")}, {QStringLiteral("person"), person},
             {QStringLiteral("batel"), 0}, {QStringLiteral("attach"), u8("سفارش ماه آذر")}});
    // The lines ask for 5 of P1 and 10 of P2 and are unpriced, with amount 0, unlike those of
    // request 150, which carry amounts.
    for (int r = 1; r <= 2; ++r)
        put_row(conn, QStringLiteral("sale_request_radif"),
                {{QStringLiteral("serial"), 750}, {QStringLiteral("company"), company}, {QStringLiteral("radif"), r},
                 {QStringLiteral("part"), QStringLiteral("P%1").arg(r)}, {QStringLiteral("quantity"), 5 * r},
                 {QStringLiteral("amount"), 0}, {QStringLiteral("takhfif"), 0}, {QStringLiteral("takhfif_s"), 0}});
}

// Writes the companies and users first and all other rows in one transaction. The basic ledger and
// stock rows come before the seed functions because some of those cite them. The layout must
// already be up to date, which main sees to.
void seed(connection& conn)
{
    const short company = test::add_company(conn, QStringLiteral("شرکت نمونه"));
    const short second = test::add_company(conn, QStringLiteral("شرکت دوم"));
    user_repository users(conn);
    for (const QString& name : {QStringLiteral("علي"), QStringLiteral("مهدي"), QStringLiteral("حسن")})
        for (short c : {company, second}) {
            // A user is stored once per company, so three names and two companies give six
            // records, each with its full lists of rights.
            user_record u;
            u.name = name;
            u.company = c;
            // Held as the user screen stores them (each right's caption
            // beside its key); "حسن" holds every right but the treasury's
            // check flags.
            u.menu_rights = test::every_menu_right([&name](const QString& key) {
                // A right is kept when this returns true. For the first two users the name test
                // settles it at once; for the third, keys starting with menu_nagad_control_ are
                // dropped.
                return name != QStringLiteral("حسن") || !key.startsWith(QStringLiteral("menu_nagad_control_"));
            });
            // And every report of every module.
            for (const right_grid& grid : rights_catalogue::get().report_grids())
                for (const right_row& report : grid.rows)
                    u.report_rights.push_back({report.caption, grid.module_word});
            // Saving has to wait until both lists of rights are filled, since the record is handed
            // over as it stands.
            users.save(u, QStringLiteral("1234"));
        }
    // The transaction starts only now, so the companies and users written above are not part of
    // it.
    transaction tx(conn);
    // Raised before use, so the three rows are numbered 1 to 3. They are written for the first
    // company only.
    int post = 0;
    for (const QString& name : {QStringLiteral("علي"), QStringLiteral("مهدي"), QStringLiteral("حسن")})
        test::put_row(conn, QStringLiteral("Kavon_adari"), {{QStringLiteral("serial"), ++post}, {QStringLiteral("name"), name},
                                                           {QStringLiteral("login_name"), name}, {QStringLiteral("company"), company}});
    // The three number arguments are filled by level: level 3 gives the first, level 4 the first
    // two, and level 5 the third alone, as in 30001 below.
    test::ledger_rows::account(conn, company, 3, QStringLiteral("110"), {}, {}, QStringLiteral("دارايي هاي جاري"));
    test::ledger_rows::account(conn, company, 4, QStringLiteral("110"), QStringLiteral("1001"), {}, QStringLiteral("صندوق"));
    test::ledger_rows::account(conn, company, 4, QStringLiteral("210"), QStringLiteral("2001"), {}, QStringLiteral("حساب هاي پرداختني"),
                               {{QStringLiteral("dollar"), 1}});
    test::ledger_rows::account(conn, company, 5, {}, {}, QStringLiteral("30001"), QStringLiteral("شرکت پارس"));
    // This voucher has two numbers, 70 and 12. Its lines, history and pages go by 70, while the
    // referral further down cites 12.
    test::ledger_rows::voucher(conn, company, 70, 12,
                               {{QStringLiteral("station"), QStringLiteral("عمومي")},
                                {QStringLiteral("attach"), QStringLiteral("خريد کالا از شرکت پارس")},
                                {QStringLiteral("radif_date"), 3}});
    test::ledger_rows::line(conn, company, 70, 2,
                            {{QStringLiteral("number3"), QStringLiteral("210")}, {QStringLiteral("number4"), QStringLiteral("2001")},
                             {QStringLiteral("number5"), QStringLiteral("30001")}, {QStringLiteral("credit"), 2000000},
                             {QStringLiteral("dollar"), 40}, {QStringLiteral("no_dollar"), QStringLiteral("يورو")},
                             {QStringLiteral("explain"), QStringLiteral("بدهي به شرکت پارس")}, {QStringLiteral("kharid"), 18}});
    // anbar 44 with no_anbar 1 points at the stock document of kind 1 and serial 44, which is
    // written further down.
    test::ledger_rows::line(conn, company, 70, 1,
                            {{QStringLiteral("debit"), 3500000}, {QStringLiteral("explain"), QStringLiteral("خريد کالا")},
                             {QStringLiteral("anbar"), 44}, {QStringLiteral("no_anbar"), 1}});
    test::ledger_rows::history(conn, company, 70, QStringLiteral("علي"), QStringLiteral("ثبت"),
                               QStringLiteral("1405/09/27  10:00:00 "));
    // Page numbers skip from 2 to 5, so code that turns pages must look for the next existing
    // number rather than add 1. In this table no_sanad tells whose pages they are: 1 for this
    // voucher, 2 to 5 for the treasury documents and 8 for the stock receipt.
    for (int n : {1, 2, 5})
        test::put_row(conn, QStringLiteral("pictures"),
                      {{QStringLiteral("company"), company}, {QStringLiteral("sanad"), 70}, {QStringLiteral("no_sanad"), 1},
                       {QStringLiteral("radif"), n}, {QStringLiteral("picture"), page(n)}});
    test::stock_rows::document(conn, company, 1, 44, {{QStringLiteral("date"), QStringLiteral("1405/09/27")}});
    test::referral_rows::refer(conn, company, 13, 12, 1, QStringLiteral("علي"), QStringLiteral("مهدي"),
                               QStringLiteral("تاييد سند خريد"));

    // A stock receipt and its counterpart issue (for sales invoice 200 and
    // production card 30), and a goods request, each referred to "مهدي".
    test::stock_rows::item(conn, company, QStringLiteral("1001"), QStringLiteral("پيچ فولادي"));
    test::stock_rows::item(conn, company, QStringLiteral("1002"), QStringLiteral("مهره شش گوش"));
    test::stock_rows::warehouse(conn, company, QStringLiteral("1"), QStringLiteral("انبار مركزي"));
    test::stock_rows::document(conn, company, 1, 125,
                               {{QStringLiteral("date"), QStringLiteral("1405/09/26")}, {QStringLiteral("stock"), QStringLiteral("1")},
                                {QStringLiteral("in_out"), QStringLiteral("خريدهاي داخلي")}, {QStringLiteral("ataf"), 126},
                                {QStringLiteral("attach"), QStringLiteral("رسيد كالاي خريداري شده")}, {QStringLiteral("final"), 1}});
    // Receipt 125 and issue 126 name each other in ataf, so neither serial can change alone. The
    // issue also cites production card 30 and trade document 200, which are both written after it.
    test::stock_rows::document(conn, company, 2, 126,
                               {{QStringLiteral("date"), QStringLiteral("1405/09/27")}, {QStringLiteral("stock"), QStringLiteral("1")},
                                {QStringLiteral("in_out"), QStringLiteral("فروش")}, {QStringLiteral("ataf"), 125},
                                {QStringLiteral("tolid"), 30}, {QStringLiteral("kharid_forosh"), 200}});
    // Both documents get the same lines, so the issue takes out what the receipt brought in:
    // 1234.5 of item 1001 and 10 of item 1002.
    for (int no_sanad : {1, 2}) {
        const qint64 serial = no_sanad == 1 ? 125 : 126;
        test::stock_rows::line(conn, company, no_sanad, serial, 1, QStringLiteral("1001"), 1234.5);
        test::stock_rows::line(conn, company, no_sanad, serial, 2, QStringLiteral("1002"), 10,
                               {{QStringLiteral("description"), QStringLiteral("بسته بندي")}});
        test::stock_rows::entry(conn, company, no_sanad, serial, 1, QStringLiteral("1001"), 1, QStringLiteral("A1"));
        test::stock_rows::entry(conn, company, no_sanad, serial, 1, QStringLiteral("1001"), 2, QStringLiteral("A2"));
        // History numbers the documents in its own way: the receipt and the issue are 6 and 7 here
        // but 1 and 2 in the stock rows. The stamp has two spaces between date and time and one at
        // its end, like the voucher's.
        test::stock_rows::history(conn, company, no_sanad == 1 ? 6 : 7, serial, QStringLiteral("علي"), QStringLiteral("درج"),
                                  QStringLiteral("1405/09/27  09:00:00 "));
    }
    for (int n : {1, 2})
        test::put_row(conn, QStringLiteral("pictures"),
                      {{QStringLiteral("company"), company}, {QStringLiteral("sanad"), 125}, {QStringLiteral("no_sanad"), 8},
                       {QStringLiteral("radif"), n}, {QStringLiteral("picture"), page(n)}});
    // The sales document that the issue cites. seed_trade later writes another document 200, of
    // kind 2, so the serial alone does not tell the two apart.
    test::trade_rows::document(conn, company, 1, 200, {{QStringLiteral("date"), QStringLiteral("1405/09/27")}});
    // The serial 30 must match the issue's tolid above.
    test::stock_rows::card(conn, company, 30, {{QStringLiteral("part"), QStringLiteral("1001")}, {QStringLiteral("quantity"), 500},
                                               {QStringLiteral("stock"), QStringLiteral("1")}, {QStringLiteral("tamam"), 1234.6},
                                               {QStringLiteral("choice"), 1}});
    test::stock_rows::request(conn, company, 31, {{QStringLiteral("name_person"), QStringLiteral("علي")},
                                                  {QStringLiteral("vahead"), QStringLiteral("توليد")},
                                                  {QStringLiteral("attach"), QStringLiteral("براي خط توليد")}});
    test::stock_rows::request_line(conn, company, 31, 1, QStringLiteral("1001"), 20);
    test::stock_rows::request_line(conn, company, 31, 2, QStringLiteral("1002"), 15);
    // Referral kinds 18, 19 and 20 go with the receipt, the issue and the goods request, which
    // become items 2, 3 and 4 after the voucher's item 1.
    test::referral_rows::refer(conn, company, 18, 125, 2, QStringLiteral("علي"), QStringLiteral("مهدي"),
                               QStringLiteral("بررسي رسيد انبار"));
    test::referral_rows::refer(conn, company, 19, 126, 3, QStringLiteral("علي"), QStringLiteral("مهدي"),
                               QStringLiteral("بررسي حواله انبار"));
    test::referral_rows::refer(conn, company, 20, 31, 4, QStringLiteral("علي"), QStringLiteral("مهدي"),
                               QStringLiteral("درخواست كالا"));

    // seed_statements goes last because it cites rows of the others: the items and C1 from here,
    // the banks from seed_dashboard, and the centre and project from seed_assets.
    seed_trade(conn, company);
    seed_treasury(conn, company);
    seed_dashboard(conn, company, 1);
    // The second company gets these figures at three times the scale, but none of the documents,
    // assets or statements written for the first.
    seed_dashboard(conn, second, 3);
    // This step reads the company's user serials from carbar to grant its report right, so the
    // users must have been saved by now.
    seed_assets(conn, company);
    seed_statements(conn, company);
    // An exception in any step above skips this commit and reaches main, which prints it and
    // returns 1.
    tx.commit();
}

} // namespace

// Returns 0 on success, 1 when an exception was caught and 2 when --home is missing or empty. That
// check comes before any folder or file is touched, so a call without a home writes nothing.
int main(int argc, char** argv)
{
    // A QGuiApplication rather than a QCoreApplication, because page draws text and Qt's fonts
    // need the GUI application to exist.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Finds an option by name and returns the argument after it. A missing option, or one standing
    // last without a value, yields the default. Whatever follows is taken as the value, so --home
    // --year 1405 makes --year the home folder, and unknown options pass unnoticed.
    const auto arg = [&](const char* name, const QString& otherwise) {
        const int at = args.indexOf(QString::fromLatin1(name));
        return at > 0 && at + 1 < args.size() ? args.at(at + 1) : otherwise;
    };
    const QString home = arg("--home", {});
    if (home.isEmpty()) {
        std::fprintf(stderr, "usage: kavon_walk_seed --home DIR [--server local|host:port] [--year 1405]\n");
        return 2;
    }
    const QString server_text = arg("--server", QStringLiteral("local"));
    const QString year = arg("--year", QStringLiteral("1405"));
    try {
        QDir().mkpath(home);
        // Applies to a folder that already existed as well. The execute bit is what allows
        // entering a directory, so read and write alone would not do.
        QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The root must be set before data_root::file is asked for a path in it.
        data_root::set(home);
        QFile list(data_root::file(QStringLiteral("SERVER.txt")));
        // Truncate replaces a list left by an earlier run, so the file names just this run's
        // server. A file that can't be opened ends in the catch below, with exit code 1.
        if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("SERVER.txt not written");
        // With the defaults the file holds local, then 1405, then an empty line.
        list.write((server_text + QStringLiteral("\n") + year + QStringLiteral("\n\n")).toUtf8());
        // Closing writes out the buffered text before the year store is used.
        list.close();
        const server_entry server = server_entry::parse(server_text);
        // On a server the year database is created only if it is missing, so an existing one is
        // kept and the rows are added to it. For a local one this step is skipped and the code
        // goes straight to open.
        if (!server.local && !year_store::exists(server, year))
            year_store::create(server, year);
        auto conn = year_store::open(server, year, 0, true);
        // The layout has to be brought up to date before seed, whose inserts count on its tables
        // and columns.
        upgrade_table_layouts(*conn);
        seed(*conn);
        std::printf("seeded %s (%s, year %s)\n", qPrintable(home), qPrintable(server_text), qPrintable(year));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
