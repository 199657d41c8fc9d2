// The holdings of a place: the company's cards of an item in the master,
// whatever their state, grouped by item code, with the average purchase
// price as a whole-number quotient and the totals over the same cards.
#include <QtTest>

#include "database/asset_holdings.h"
#include "database/connection.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/test_database.h"

using namespace kavon;

// Seeds one database with a few items and asset cards, then asks asset_holdings about them by
// place, date, class and account. The seeding runs once before the tests, which only read, so each
// data row sees the same cards. Each row becomes a holdings_request, and its result is flattened
// to one string and compared with the expected text, so a difference in grouping, order, average
// or totals fails the row. The metatype declarations let the two enums travel as test data
// columns.
Q_DECLARE_METATYPE(kavon::holding_place)
Q_DECLARE_METATYPE(kavon::holding_classes)

namespace {

// Cards are written as positional brace lists, so the field order here must match the lists in
// initTestCase. The two defaulted fields stand last so that most cards can omit them; a card of
// another company has to write an empty list for more first.
struct card {
    QString label, part;
    QString center, projeh, stock, room, person;
    QString date;
    qint64 kharid, tamam;
    QString tabag, band, moein;
    test::row_values more{};
    short company = 1;
};

// The lines as "part:quantity:kharid:tamam:fee" joined by ';', then the
// totals after '='.
QString shown(const asset_holdings_result& r)
{
    // Lines keep the order they were returned in, so the expected strings also pin P1 before P2.
    QStringList lines;
    for (const holding_line& l : r.lines)
        lines << QStringLiteral("%1:%2:%3:%4:%5").arg(l.part).arg(l.quantity).arg(l.kharid).arg(l.tamam).arg(l.fee);
    // With no lines the join is empty and the text starts at '=', hence "=0:0:0" for a place
    // without cards.
    return lines.join(u';') + QStringLiteral("=%1:%2:%3").arg(r.totals.quantity).arg(r.totals.kharid).arg(r.totals.tamam);
}

} // namespace

class tst_asset_holdings : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test function. A test that changed rows would
    // alter what the later ones see.
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("amval_sanad"), QStringLiteral("stock_part")});
        item(1, QStringLiteral("P1"), QStringLiteral("ميز"), QStringLiteral("T1"), QStringLiteral("B1"));
        item(1, QStringLiteral("P2"), QStringLiteral("صندلي 'چرمي'"), QStringLiteral("T2"), QStringLiteral("B2"));
        // The same item number in a second company: a match on the number alone would find two
        // master rows for each P1 card and double its figures.
        item(2, QStringLiteral("P1"), QStringLiteral("ميز ديگر"), QStringLiteral("T1"), QStringLiteral("B1"));
        // The amounts make each wrongly counted card visible. Centre 10 in company 1 should give 4
        // cards and 801; letting in the card without an item would give 5 and 1800.
        const std::vector<card> cards = {
            // In service, finalised.
            {"1", "P1", "10", "20", "30", "R1", "احمد", "1400/01/10", 100, 150, "T1", "B1", "81",
             {{"moavan", "M1"}, {"adareh", "A1"}, {"shoab", "S1"}, {"building", "BL1"}, {"final", "1"}}},
            // Sold.
            {"2", "P1", "10", "20", "30", "R1", "", "1400/02/01", 100, 120, "T1", "B1", "81",
             {{"sale", 1}, {"final", "1"}}},
            // Scrapped, unfinished, its class other than its item's.
            {"3", "P1", "10", "0", "31", "R2", "", "1400/03/01", 101, 0, "T9", "B1", "82", {{"asghat", 1}}},
            // Lost; an item whose name holds a quote.
            {"4", "P2", "10", "21", "30", "R1", "", "1401/01/01", 500, 600, "T2", "B2", "82", {{"mafgod", 1}}},
            // No item in the master.
            {"5", "NOITEM", "10", "20", "30", "R1", "احمد", "1400/01/10", 999, 999, "T1", "B1", "81"},
            // Costs of 0 alone in their centre.
            {"7", "P2", "11", "0", "0", "", "", "1400/05/05", 0, 0, "T2", "B2", "81"},
            // Another company's card.
            {"6", "P1", "10", "20", "30", "R1", "احمد", "1400/01/10", 7000, 7000, "T1", "B1", "81", {}, 2},
        };
        for (const card& c : cards) {
            test::row_values v{{"company", c.company}, {"label", c.label},   {"part", c.part},   {"center", c.center},
                               {"projeh", c.projeh},   {"stock", c.stock},   {"room", c.room},   {"person", c.person},
                               {"date", c.date},       {"kharid_price", c.kharid}, {"tamam", c.tamam},
                               {"tabag", c.tabag},     {"band", c.band},     {"moein", c.moein}};
            // The extra columns join the same row, so they must not repeat a column already named
            // above.
            v.insert(v.end(), c.more.begin(), c.more.end());
            test::put_row(*conn_, QStringLiteral("amval_sanad"), v);
        }
    }

    // Values are streamed in the order of the columns added here, and lines_and_totals fetches
    // them by these names and types; a change to one needs the same change in the others.
    void lines_and_totals_data()
    {
        QTest::addColumn<short>("company");
        QTest::addColumn<holding_place>("place");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("tabag");
        QTest::addColumn<QString>("band");
        QTest::addColumn<holding_classes>("classes");
        QTest::addColumn<QString>("moein");
        QTest::addColumn<QString>("expected");

        // A date field left blank: only the slashes of its mask. Rows that pass it expect no bound
        // on that side.
        const QString mask = QStringLiteral("    /  /  ");
        // Inside this function these two names hide the card struct and the item() helper.
        const auto card = holding_classes::card;
        const auto item = holding_classes::item;
        // Every state counts; the card without an item and the other
        // company's do not; 100, 100, 101 average to 100.
        QTest::newRow("centre, every state") << short(1) << holding_place::center << "10" << mask << mask << ""
                                             << "" << card << "" << "P1:3:301:270:100;P2:1:500:600:500=4:801:870";
        QTest::newRow("centre code trimmed") << short(1) << holding_place::center << " 10 " << "" << "" << ""
                                             << "" << card << "" << "P1:3:301:270:100;P2:1:500:600:500=4:801:870";
        QTest::newRow("other company") << short(2) << holding_place::center << "10" << mask << mask << "" << ""
                                       << card << "" << "P1:1:7000:7000:7000=1:7000:7000";
        // Both kinds of edge are tried: card 2 lies on the first day and counts, card 4 of 1401
        // falls after the end. The average is 201 / 2 = 100, the half dropped and not rounded up.
        QTest::newRow("dates both ends") << short(1) << holding_place::center << "10" << "1400/02/01"
                                         << "1400/12/29" << "" << "" << card << "" << "P1:2:201:120:100=2:201:120";
        QTest::newRow("from date only") << short(1) << holding_place::center << "10" << "1400/03/01" << mask << ""
                                        << "" << card << "" << "P1:1:101:0:101;P2:1:500:600:500=2:601:600";
        // The last day is included too: card 2 bears that very date, while card 3, a month later,
        // is out.
        QTest::newRow("up to a date only") << short(1) << holding_place::center << "10" << mask << "1400/02/01" << ""
                                           << "" << card << "" << "P1:2:200:270:100=2:200:270";
        // Project 20 holds cards 1 and 2; the start date drops card 1 of 1400/01/10.
        QTest::newRow("project between dates") << short(1) << holding_place::projeh << "20" << "1400/01/15" << "1400/12/29"
                                               << "" << "" << card << "" << "P1:1:100:120:100=1:100:120";
        QTest::newRow("account") << short(1) << holding_place::center << "10" << mask << mask << "" << "" << card
                                 << "82" << "P1:1:101:0:101;P2:1:500:600:500=2:601:600";
        QTest::newRow("card class") << short(1) << holding_place::center << "10" << mask << mask << "T1" << ""
                                    << card << "" << "P1:2:200:270:100=2:200:270";
        // Card 3 has class T9 but its item P1 has T1, so it counts here and not in the row before:
        // 3 cards against 2.
        QTest::newRow("item class") << short(1) << holding_place::center << "10" << mask << mask << "T1" << ""
                                    << item << "" << "P1:3:301:270:100=3:301:270";
        QTest::newRow("card class apart from the item") << short(1) << holding_place::room << "R2" << mask << mask
                                                        << "T9" << "" << card << "" << "P1:1:101:0:101=1:101:0";
        // The same card as above is not found, since its item is not of class T9.
        QTest::newRow("item class of that card") << short(1) << holding_place::room << "R2" << mask << mask << "T9"
                                                 << "" << item << "" << "=0:0:0";
        QTest::newRow("group") << short(1) << holding_place::center << "10" << mask << mask << "" << " B2 " << card
                               << "" << "P2:1:500:600:500=1:500:600";
        QTest::newRow("project") << short(1) << holding_place::projeh << "20" << mask << mask << "" << "" << card
                                 << "" << "P1:2:200:270:100=2:200:270";
        // Cards 1, 2 and 4: 100 + 100 + 500 = 700 and 150 + 120 + 600 = 870. Card 3 stands in
        // warehouse 31.
        QTest::newRow("warehouse") << short(1) << holding_place::stock << "30" << mask << mask << "" << "" << card
                                   << "" << "P1:2:200:270:100;P2:1:500:600:500=3:700:870";
        // Only card 1 fills this column and the next three, so those rows share one expected
        // result.
        QTest::newRow("deputyship") << short(1) << holding_place::moavan << "M1" << mask << mask << "" << "" << card
                                    << "" << "P1:1:100:150:100=1:100:150";
        QTest::newRow("department") << short(1) << holding_place::adareh << "A1" << mask << mask << "" << "" << card
                                    << "" << "P1:1:100:150:100=1:100:150";
        QTest::newRow("branch") << short(1) << holding_place::shoab << "S1" << mask << mask << "" << "" << card << ""
                                << "P1:1:100:150:100=1:100:150";
        QTest::newRow("building") << short(1) << holding_place::building << "BL1" << mask << mask << "" << "" << card
                                  << "" << "P1:1:100:150:100=1:100:150";
        QTest::newRow("room") << short(1) << holding_place::room << "R1" << mask << mask << "" << "" << card << ""
                              << "P1:2:200:270:100;P2:1:500:600:500=3:700:870";
        // Three cards bear this name, but card 5 has no item and card 6 is another company's.
        QTest::newRow("person") << short(1) << holding_place::person << "احمد" << mask << mask << "" << "" << card
                                << "" << "P1:1:100:150:100=1:100:150";
        // A card that cost nothing still makes a line, with an average of 0 / 1 = 0.
        QTest::newRow("costs of 0") << short(1) << holding_place::center << "11" << mask << mask << "" << "" << card
                                    << "" << "P2:1:0:0:0=1:0:0";
        QTest::newRow("no card") << short(1) << holding_place::center << "99" << mask << mask << "" << "" << card
                                 << "" << "=0:0:0";
        // The quote must reach the query as data: the row expects an empty result, not a failed
        // statement.
        QTest::newRow("a quote in the place") << short(1) << holding_place::person << "o'neil" << mask << mask << ""
                                              << "" << card << "" << "=0:0:0";
    }

    void lines_and_totals()
    {
        QFETCH(short, company);
        QFETCH(holding_place, place);
        QFETCH(QString, value);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, tabag);
        QFETCH(QString, band);
        QFETCH(holding_classes, classes);
        QFETCH(QString, moein);
        QFETCH(QString, expected);
        holdings_request r;
        r.company = company;
        r.place = place;
        r.value = value;
        r.from = from;
        r.to = to;
        r.tabag = tabag;
        r.band = band;
        r.classes = classes;
        r.moein = moein;
        QCOMPARE(shown(asset_holdings(*conn_, r)), expected);
    }

    // The item's name and unit come from the master as stored, a quote
    // in the name included.
    void names_and_units_from_the_item()
    {
        // Place, dates and classes stay at the request's defaults. The two lines expected below
        // need that default place to be the centre, as no card has 10 in another place column.
        holdings_request r;
        r.company = 1;
        r.value = QStringLiteral("10");
        const asset_holdings_result got = asset_holdings(*conn_, r);
        // QCOMPARE leaves the function on a mismatch, so the indexing below never runs past a
        // shorter result.
        QCOMPARE(got.lines.size(), size_t(2));
        QCOMPARE(got.lines[0].name, QStringLiteral("ميز"));
        QCOMPARE(got.lines[1].name, QStringLiteral("صندلي 'چرمي'"));
        QCOMPARE(got.lines[1].unit, QStringLiteral("عدد"));
    }

private:
    // Kept out of the slots so that Qt Test does not run it as a test. Every item gets the same
    // unit, which names_and_units_from_the_item relies on.
    void item(short company, const QString& number, const QString& name, const QString& tabag, const QString& band)
    {
        test::put_row(*conn_, QStringLiteral("stock_part"),
                      {{"company", company}, {"number", number}, {"name", name}, {"unit", QStringLiteral("عدد")},
                       {"tabag", tabag}, {"band", band}});
    }

    // Opened in initTestCase and shared by the tests until the object is destroyed.
    std::unique_ptr<connection> conn_;
};

KAVON_DB_TEST_MAIN(tst_asset_holdings)
#include "tst_asset_holdings.moc"
