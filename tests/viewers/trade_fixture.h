/*
 * Builds the database the trade viewers are tested on and fills it one document at a time. open()
 * makes a fresh database with the tables that trade_tables() names; after it a test calls the
 * seeding methods it needs. Each of them writes a document with its lines and ends by referring it
 * from sender to recipient as a cartable item. The rows go to company 1 over the one connection
 * conn. The documents lean on each other: the item and person rows come from seed_invoice(), and
 * the default numbers tie invoice, pro-forma and customer request together.
 */
#pragma once
// The ground of the trade viewers' tests: the viewers' tables with the
// sales and purchase programs' own, and a sales invoice 125 referred from
// "علي" to "مهدي" as cartable item 5: three lines (one of negative
// quantity, which the invoice never shows), serial entries on its line 5,
// an addition, a customer and an agent.
#include <QBuffer>
#include <QImage>

#include "tests/viewers/viewer_fixture.h"

namespace kavon::test {

// Appends to a copy of the common list, so the common tables keep their order at the front;
// removeDuplicates() keeps the first of two equal names, and each table is handed to create()
// once.
inline QStringList trade_tables()
{
    QStringList t = viewer_tables;
    t << QStringLiteral("sale_book_radif") << QStringLiteral("sale_book_serial") << QStringLiteral("sale_sanad_add_menus")
      << QStringLiteral("sale_add_menus") << QStringLiteral("sale_setup") << QStringLiteral("stock_setup")
      << QStringLiteral("stock_part") << QStringLiteral("file_person") << QStringLiteral("stock_stock")
      << QStringLiteral("sale_takhfif") << QStringLiteral("sale_price") << QStringLiteral("forosh_sanad_save")
      << QStringLiteral("sale_pish_add") << QStringLiteral("sale_request") << QStringLiteral("sale_request_radif")
      << QStringLiteral("kharid_setup") << QStringLiteral("kharid_sanad_save") << QStringLiteral("kharid_request")
      << QStringLiteral("kharid_request_radif") << QStringLiteral("kharid_carbar_control");
    // The viewers' common tables already hold some of these.
    t.removeDuplicates();
    return t;
}

// trade_rows::line() is given a company and a serial but no kind, so documents of different kinds
// in one test need different serials to keep their lines apart; the defaults 125, 130 and 140 do.
// The default items 5, 6, 7, 8 and 13 differ too, so the default documents can stand in one
// cartable together.
class trade_ground : public viewer_ground {
public:
    // Comes before any seeding, since the seeding methods dereference conn. A second call puts a
    // new database in its place, without the rows seeded before.
    void open()
    {
        conn = fresh_database();
        fixture.create(*conn, trade_tables());
    }

    // Writes a document of kind 1. A second invoice in the same test needs its own serial and
    // item; it shares the items, persons and addition definition of the first.
    void seed_invoice(qint64 serial = 125, qint64 item = 5, const row_values& more = {})
    {
        // The number F-77 is also the default factor of seed_proforma(), which is how the two are
        // tied. Of the two sellers, S2 gets a person row below and S1 does not.
        row_values head{{QStringLiteral("factor"), QStringLiteral("F-77")},
                        {QStringLiteral("date"), QStringLiteral("1403/05/10")},
                        {QStringLiteral("person"), QStringLiteral("C1")},
                        {QStringLiteral("person_sale"), QStringLiteral("S1")},
                        {QStringLiteral("person_sale2"), QStringLiteral("S2")},
                        {QStringLiteral("sanad_stock"), 0},
                        {QStringLiteral("hasab"), 0}};
        // Appended, not merged: a column that head already holds would stand in the list twice.
        for (const auto& m : more)
            head.push_back(m);
        trade_rows::document(*conn, 1, 1, serial, head);
        trade_rows::line(*conn, 1, serial, 5, QStringLiteral("P2"), 2, 4000, {{QStringLiteral("fee"), 2000}});
        trade_rows::line(*conn, 1, serial, 1, QStringLiteral("P1"), 3, 3000,
                         {{QStringLiteral("fee"), 1000}, {QStringLiteral("carton"), 0}});
        // P3 gets no row in stock_part from this fixture, so this line has neither a positive
        // quantity nor a known item.
        trade_rows::line(*conn, 1, serial, 7, QStringLiteral("P3"), -1, -500);
        // Entered as 3, 1, 2 and named after their row (r = 3 gives "in3"), so a test can tell
        // from the texts whether they were put in order.
        for (int r : {3, 1, 2})
            trade_rows::serial_entry(*conn, 1, 1, serial, 5, r, QStringLiteral("P2"),
                                     {{QStringLiteral("serial_in"), QStringLiteral("in%1").arg(r)}});
        // The items, persons and addition of the first invoice serve the later ones.
        if (count(QStringLiteral("SELECT COUNT(*) FROM stock_part")) == 0) {
            // The check counts the whole table: a test that puts any item of its own in first also
            // goes without these persons and the addition A1.
            trade_rows::item(*conn, 1, QStringLiteral("P1"), QStringLiteral("چاي"), {{QStringLiteral("arzesh"), 0}});
            trade_rows::item(*conn, 1, QStringLiteral("P2"), QStringLiteral("قند"), {{QStringLiteral("arzesh"), 1}});
            trade_rows::person(*conn, 1, QStringLiteral("C1"), QStringLiteral("رضايي"), QStringLiteral("حسن"));
            trade_rows::person(*conn, 1, QStringLiteral("S2"), QStringLiteral("كريمي"), QStringLiteral("سارا"));
            trade_rows::addition_definition(*conn, 1, QStringLiteral("A1"), QStringLiteral("عوارض"),
                                            {{QStringLiteral("no_add"), 1}});
        }
        // Outside the check, because each invoice needs its own choice of A1; only the definition
        // is shared.
        trade_rows::chosen_addition(*conn, 1, 1, serial, QStringLiteral("A1"), 700);
        referral_rows::refer(*conn, 1, 24, serial, item, sender, recipient);
    }

    // Pro-forma 140 from customer request 150, referred as item 7: two
    // lines, its terms, the number of the invoice issued from it.
    void seed_proforma(qint64 serial = 140, const QString& factor = QStringLiteral("F-77"), qint64 item = 7)
    {
        // Request 150 is the default serial of seed_request(), whose factor 140 points back here.
        // Both are fixed values, so a test that passes another serial to either method loses that
        // tie.
        trade_rows::document(*conn, 1, 3, serial, {{QStringLiteral("date"), QStringLiteral("1403/05/09")},
                                                   {QStringLiteral("factor"), factor},
                                                   {QStringLiteral("request"), 150},
                                                   {QStringLiteral("request_stock"), 0}});
        trade_rows::line(*conn, 1, serial, 2, QStringLiteral("P2"), 1, 2000);
        trade_rows::line(*conn, 1, serial, 1, QStringLiteral("P1"), 4, 8000, {{QStringLiteral("takhfif"), 800}});
        put_row(*conn, QStringLiteral("sale_pish_add"), {{QStringLiteral("serial"), serial}, {QStringLiteral("Company"), 1},
                                                         {QStringLiteral("no_pish"), QStringLiteral("نقدي")},
                                                         {QStringLiteral("place_pish"), QStringLiteral("انبار مركزي")}});
        referral_rows::refer(*conn, 1, 27, serial, item, sender, recipient);
    }

    // Customer request 150, referred as item 8: three lines, one of an
    // item no longer in the item master.
    void seed_request(qint64 serial = 150, qint64 item = 8)
    {
        // The approval date holds the slashes with blanks for digits, so it is neither null nor an
        // empty text.
        put_row(*conn, QStringLiteral("sale_request"), {{QStringLiteral("serial"), serial}, {QStringLiteral("company"), 1},
                                                        {QStringLiteral("date"), QStringLiteral("1403/05/08")},
                                                        {QStringLiteral("tayid_date"), QStringLiteral("    /  /  ")},
                                                        {QStringLiteral("person"), QStringLiteral("C1")},
                                                        {QStringLiteral("factor"), 140},
                                                        {QStringLiteral("tasvihe1"), QStringLiteral("چك")}});
        // Incremented before use, so the lines are numbered from 1: P1 is 1, GONE is 2, P2 is 3.
        // P1 and P2 have item rows only if seed_invoice() ran.
        int radif = 0;
        for (const auto& [part, amount] : {std::pair{"P1", 3000}, std::pair{"GONE", 500}, std::pair{"P2", 1000}})
            put_row(*conn, QStringLiteral("sale_request_radif"),
                    {{QStringLiteral("serial"), serial}, {QStringLiteral("company"), 1}, {QStringLiteral("radif"), ++radif},
                     {QStringLiteral("part"), QString::fromLatin1(part)}, {QStringLiteral("quantity"), 1},
                     {QStringLiteral("amount"), amount}, {QStringLiteral("takhfif"), 100}, {QStringLiteral("takhfif_s"), 0}});
        referral_rows::refer(*conn, 1, 26, serial, item, sender, recipient);
    }

    // A purchase invoice (kind 2) or return (6, 8) `serial`, referred as
    // `item`: a taxed and an exempt line (a return's stored negative), a
    // tax addition of 9% and a deduction of 10%.
    void seed_purchase(qint64 serial, int kind, qint64 item)
    {
        const int sign = kind == 2 ? 1 : -1;
        trade_rows::document(*conn, 1, kind, serial, {{QStringLiteral("date"), QStringLiteral("1403/05/12")},
                                                      {QStringLiteral("factor"), QStringLiteral("K-5")}});
        trade_rows::line(*conn, 1, serial, 1, QStringLiteral("P1"), 6 * sign, 600 * sign, {{QStringLiteral("fee"), 100}});
        trade_rows::line(*conn, 1, serial, 2, QStringLiteral("P2"), 4 * sign, 400 * sign, {{QStringLiteral("fee"), 100}});
        // V9 stands for the pair: both definitions are written together, so a second purchase in
        // the same test finds them and adds neither again.
        if (count(QStringLiteral("SELECT COUNT(*) FROM sale_add_menus WHERE serial = 'V9'")) == 0) {
            trade_rows::addition_definition(*conn, 1, QStringLiteral("V9"), QStringLiteral("ارزش افزوده"),
                                            {{QStringLiteral("arzesh"), 1}, {QStringLiteral("no_add"), 1},
                                             {QStringLiteral("percent_add"), 9}});
            trade_rows::addition_definition(*conn, 1, QStringLiteral("D1"), QStringLiteral("كسورات"),
                                            {{QStringLiteral("no_add"), 0}, {QStringLiteral("percent_add"), 10}});
        }
        // The chosen additions carry the amount 0; the 9 and 10 percent stand in the definitions
        // alone.
        trade_rows::chosen_addition(*conn, 1, kind, serial, QStringLiteral("V9"), 0);
        trade_rows::chosen_addition(*conn, 1, kind, serial, QStringLiteral("D1"), 0);
        referral_rows::refer(*conn, 1, kind == 2 ? 21 : 22, serial, item, sender, recipient);
    }

    // Purchase request 300, referred as item 13: lines stored out of order,
    // the second without an item, the first with a dish the viewer never shows.
    void seed_purchase_request(qint64 serial = 300, qint64 item = 13)
    {
        put_row(*conn, QStringLiteral("kharid_request"), {{QStringLiteral("serial"), serial}, {QStringLiteral("company"), 1},
                                                          {QStringLiteral("date"), QStringLiteral("1403/05/07")},
                                                          {QStringLiteral("tayid_date"), QStringLiteral("    /  /  ")},
                                                          {QStringLiteral("name_person"), QStringLiteral("رضا")},
                                                          {QStringLiteral("vahead"), QStringLiteral("تداركات")}});
        // Quantities are passed as text, so "4" and "10.5" take the same way in. The approved
        // quantity is 0 on each line, and `more` adds the columns only some lines have.
        const auto line = [&](int radif, const char* part, const QString& quantity, const row_values& more) {
            row_values v{{QStringLiteral("serial"), serial}, {QStringLiteral("company"), 1}, {QStringLiteral("radif"), radif},
                         {QStringLiteral("part"), QString::fromLatin1(part)}, {QStringLiteral("quantity"), quantity},
                         {QStringLiteral("quantity_ok"), 0}};
            for (const auto& m : more)
                v.push_back(m);
            put_row(*conn, QStringLiteral("kharid_request_radif"), v);
        };
        line(3, "P2", QStringLiteral("4"), {{QStringLiteral("description"), QStringLiteral("سوم")}});
        line(1, "P1", QStringLiteral("2"), {{QStringLiteral("dish"), QStringLiteral("D1")}, {QStringLiteral("dish_serial"), QStringLiteral("S9")}});
        line(2, "", QStringLiteral("10.5"), {});
        referral_rows::refer(*conn, 1, 23, serial, item, sender, recipient);
    }

    // A scanned page of kind `code` of document `serial`.
    void page(const QString& code, qint64 serial, int radif, int shade = 200)
    {
        // A plain grey square is enough; different shades let a test tell two pages apart. QColor
        // takes 0 to 255 for each part.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(QColor(shade, shade, shade));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The format is named because a buffer has no file name to take it from. The PNG bytes
        // land in `bytes`, which is then stored as the picture.
        image.save(&buffer, "PNG");
        // toInt() gives 0 for a code that is not a number, so `code` has to be digits.
        put_row(*conn, QStringLiteral("pictures"), {{QStringLiteral("company"), 1}, {QStringLiteral("sanad"), serial},
                                                    {QStringLiteral("no_sanad"), code.toInt()}, {QStringLiteral("radif"), radif},
                                                    {QStringLiteral("picture"), bytes}});
    }

    // A sales return of kind `kind` (5 or 7): its lines stored negative.
    void seed_return(qint64 serial = 130, int kind = 7, qint64 item = 6)
    {
        // Kinds 5 and 7 differ in the header alone: lines and referral are written alike for both.
        trade_rows::document(*conn, 1, kind, serial, {{QStringLiteral("date"), QStringLiteral("1403/05/11")},
                                                      {QStringLiteral("factor"), QStringLiteral("R-1")}});
        trade_rows::line(*conn, 1, serial, 1, QStringLiteral("P1"), -2, -2000,
                         {{QStringLiteral("fee"), 1000}, {QStringLiteral("dollar"), -15}});
        trade_rows::line(*conn, 1, serial, 2, QStringLiteral("P1"), 1, 1000);
        referral_rows::refer(*conn, 1, 25, serial, item, sender, recipient);
    }
};

} // namespace kavon::test
