// The declared kind of every column, held by the store for whichever
// caller writes, on the engine under test: a date column takes a day of
// the Persian calendar or the empty date, a number column a number it
// can hold, a text column a text of its width without control
// characters; a refused value names its column (or its lines), and
// neither the record nor any line is written.
#include <QtTest>

#include "database/connection.h"
#include "database/schema.h"
#include "database/store/register_store.h"
#include "database/store/store_texts.h"
#include "database/store/typed_value.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::store;

namespace {

// Latin-1 turns each byte into one character, so this fits names and ASCII values alone; the
// Persian texts in this file go through QStringLiteral or u'' characters instead.
QString l(const char* text) { return QString::fromLatin1(text); }

// A dated register with two kinds of lines: a plain declaration over the
// contract tables, none of the contract screen's own rules.
register_decl dated()
{
    register_decl d;
    d.table = l("gharar_sanad");
    // The serial is the key, yet typed() leaves it out of the record; the tests that need a known
    // serial insert the row themselves with serial 1.
    d.key_columns = {l("serial")};
    d.columns = {l("serial"), l("number"), l("date"), l("date_begin"), l("date_end"),
                 l("money"),  l("rasmi"),  l("dollar"), l("final")};
    // The empty date begins and ends with blanks ("    /  /  "), so trimming would turn it into a
    // different, shorter text.
    d.untrimmed = {l("date"), l("date_begin"), l("date_end")};
    d.number = {l("serial")};
    child_decl schedule;
    // This name is used in three places that must agree: the key under which typed() files the
    // lines, the part before the dot in an entry for put(), and the focus expected when a line is
    // refused.
    schedule.name = l("schedule");
    schedule.table = l("gharar_sanad_money");
    schedule.link = {l("serial")};
    schedule.columns = {l("date"), l("money"), l("attach")};
    schedule.sorted = false;
    child_decl goods;
    goods.name = l("goods");
    goods.table = l("gharar_sanad_part");
    goods.link = {l("serial")};
    goods.columns = {l("part"), l("quantity"), l("fee"), l("amount"), l("explain")};
    goods.sorted = false;
    d.children = {schedule, goods};
    return d;
}

declared_record typed()
{
    // The record every case starts from. It must be storable as it stands, because the "as typed"
    // row saves it unchanged, and it needs one line of each kind, because put() edits the first
    // line.
    declared_record r;
    r.row = {{l("number"), l("C-1")},        {l("date"), l("1403/02/01")}, {l("date_begin"), l("1403/02/05")},
             {l("date_end"), l("1403/12/29")}, {l("money"), qlonglong(5000000)}, {l("rasmi"), 1},
             {l("dollar"), 0.0},             {l("final"), l("0")}};
    r.lines.insert(l("schedule"), {{{l("date"), l("1403/03/01")}, {l("money"), qlonglong(1000)}, {l("attach"), QStringLiteral("اول")}}});
    // Part 101 is the stock_part number inserted by initTestCase(), and the amount agrees with the
    // other two values: 2.5 at a fee of 1000 gives 2500.
    r.lines.insert(l("goods"), {{{l("part"), l("101")},
                                 {l("quantity"), 2.5},
                                 {l("fee"), qlonglong(1000)},
                                 {l("amount"), qlonglong(2500)},
                                 {l("explain"), QString()}}});
    return r;
}

// "column=value" on the header, "lines.column=value" on the first line;
// a value "#n" is the whole number n, "~x" the decimal x.
const QString nul(QChar(u'\0'));

// Changes one value of a record in place. "schedule.date=1405/14/05" splits into "schedule.date"
// and "1405/14/05", then sets date on the first schedule line; "date=1405/14/05" sets the header's
// date.
void put(declared_record& r, const QString& entry)
{
    const qsizetype sign = entry.indexOf(u'=');
    const QString where = entry.left(sign);
    const QString text = entry.mid(sign + 1);
    // Without a mark the value stays a text, so "money=12a" reaches the store as typed characters
    // and the store has to judge whether they make a number.
    QVariant value = text;
    // A failed conversion gives 0 without a word, so a "#" number must itself fit 64 bits. That is
    // why the amounts beyond 64 bits are written as plain texts.
    if (text.startsWith(u'#'))
        value = text.mid(1).toLongLong();
    else if (text.startsWith(u'~'))
        value = text.mid(1).toDouble();
    // The dot is sought in the name alone, so the one in "dollar=~123.45" does not make it a line
    // entry. The part before the dot must name lines typed() has filled, since front() needs a
    // first line.
    const qsizetype dot = where.indexOf(u'.');
    if (dot < 0)
        r.row.set(where, value);
    else
        r.lines[where.left(dot)].front().set(where.mid(dot + 1), value);
}

} // namespace

// The database and its tables are made once and shared by all the tests; what keeps the cases
// apart is the wipe before each one.
class tst_declared_values : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    // Declared after conn_, so it is destroyed first, while the connection it was given in
    // create() is still open.
    test::tables_fixture fixture_;

    int count(const char* table)
    {
        // A table name cannot be a bound parameter, so it is put into the statement's text;
        // callers pass fixed names.
        return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(l(table))).toInt();
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {l("gharar_sanad"), l("gharar_sanad_money"), l("gharar_sanad_part")});
        // The goods line's item stands: a save names only a code that does.
        test::create_tables(*conn_, {l("stock_part")});
        // Inserted once, and stock_part is not among the tables handed to fixture_, so every later
        // case relies on this row outliving the wipes.
        conn_->exec(QStringLiteral("INSERT INTO stock_part (company, number, name) VALUES (1, '101', 'پيچ')"));
    }

    // Qt Test calls this before each data row too, not just before each test function, so the
    // exact counts of 0 and 1 in values() hold for a single save.
    void init() { fixture_.wipe(); }

    // The date columns are known as dates by their declaration alone.
    void dates_are_declared()
    {
        const schema& year = schema::year();
        QVERIFY(year.table(l("gharar_sanad")).column(l("date"))->date);
        QVERIFY(year.table(l("gharar_sanad")).column(l("date_end"))->date);
        QVERIFY(year.table(l("gharar_sanad_money")).column(l("date"))->date);
        // The deduction's name has the empty date as its default and is no date.
        QVERIFY(!year.table(l("gharar_sanad_kasr")).column(l("name"))->date);
        QVERIFY(!year.table(l("gharar_sanad")).column(l("number"))->date);
        // The parsed text declares one int column and marks it as a date; the mark must be
        // rejected when the declaration is read, not later at a save.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 schema::parse(QStringLiteral("table\tt\ncolumn\tc\tint\t0\tno\tdate\n")));
    }

    void values_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("refused");   // the focus named; empty: stored
        // The baseline: with no entries the record is stored, so a refusal in another row comes
        // from that row's entry and not from typed() itself.
        QTest::newRow("as typed") << QStringList{} << QString();
        QTest::newRow("month 14") << QStringList{"date=1405/14/05"} << "date";
        // In the Persian calendar months 1 to 6 have 31 days, 7 to 11 have 30, and Esfand has 29,
        // or 30 in a leap year. 1403 is leap and 1404 is not, so the same day is refused here and
        // stored in the next row.
        QTest::newRow("Esfand 30 of a common year") << QStringList{"date_begin=1404/12/30"} << "date_begin";
        QTest::newRow("Esfand 30 of a leap year") << QStringList{"date_begin=1403/12/30"} << QString();
        QTest::newRow("Mehr 31") << QStringList{"date_end=1403/07/31"} << "date_end";
        QTest::newRow("Shahrivar 31") << QStringList{"date_end=1403/06/31"} << QString();
        QTest::newRow("unpadded") << QStringList{"date=1403/1/1"} << "date";
        QTest::newRow("day 0") << QStringList{"date=1403/01/00"} << "date";
        // The same ten characters' shape as the empty date but with the year filled in: half a
        // date is neither a day nor the empty date.
        QTest::newRow("year only") << QStringList{"date=1403/  /  "} << "date";
        QTest::newRow("Persian digits") << QStringList{QStringLiteral("date=۱۴۰۳/۰۱/۰۱")} << "date";
        QTest::newRow("the empty date") << QStringList{"date_end=    /  /  "} << QString();
        // A bad value in a line is reported under the name of its lines, not under its column, so
        // the focus here is "schedule" and not "date".
        QTest::newRow("a line's month 14") << QStringList{"schedule.date=1405/14/05"} << "schedule";
        QTest::newRow("a line's Esfand 30") << QStringList{"schedule.date=1404/12/30"} << "schedule";
        QTest::newRow("a line's Mehr 31") << QStringList{"schedule.date=1403/07/31"} << "schedule";
        QTest::newRow("a line unpadded") << QStringList{"schedule.date=1403/1/1"} << "schedule";
        QTest::newRow("a line's leap day") << QStringList{"schedule.date=1403/12/30"} << QString();
        // The width is counted in characters, not bytes: this letter takes two bytes in UTF-8, yet
        // twenty of them are stored and twenty-one refused.
        QTest::newRow("text over its width") << QStringList{"number=" + QString(21, u'ق')} << "number";
        QTest::newRow("text as wide as its column") << QStringList{"number=" + QString(20, u'ق')} << QString();
        // The NUL is joined in as a QString because a plain C string would end at it, and the case
        // would test the text "C" instead.
        QTest::newRow("NUL in a text") << QStringList{"number=C" + nul + "1"} << "number";
        QTest::newRow("NUL in a line") << QStringList{"schedule.attach=a" + nul} << "schedule";
        QTest::newRow("an amount beyond 64 bits") << QStringList{"money=99999999999999999999999"} << "money";
        QTest::newRow("the largest amount") << QStringList{"money=#9223372036854775807"} << QString();
        QTest::newRow("an amount that is no number") << QStringList{"money=12a"} << "money";
        // 2147483648 is 2^31, one more than a signed 32-bit integer holds, though it fits easily
        // in the 64-bit value that put() makes of it.
        QTest::newRow("an int beyond 32 bits") << QStringList{"rasmi=#2147483648"} << "rasmi";
        QTest::newRow("a line's amount beyond 64 bits") << QStringList{"schedule.money=99999999999999999999"}
                                                        << "schedule";
        QTest::newRow("money beyond its digits") << QStringList{"dollar=~1e16"} << "dollar";
        QTest::newRow("money with decimals") << QStringList{"dollar=~123.45"} << QString();
        // 1e13 has fourteen digits before the decimal point and is refused; 9999999999999 in the
        // next row has thirteen and is stored. A double holds both exactly, so rounding does not
        // blur the limit.
        QTest::newRow("a quantity beyond its digits") << QStringList{"goods.quantity=~1e13"} << "goods";
        QTest::newRow("a quantity at its digits") << QStringList{"goods.quantity=~9999999999999"} << QString();
    }

    void values()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, refused);
        const register_decl d = dated();
        register_store s(d, test::store_login(*conn_));
        declared_record r = typed();
        for (const QString& e : entries)
            put(r, e);
        // The null stands for no earlier record: this is a first save, with no stored values that
        // could excuse a bad one, unlike the saves in a_value_stored_before_may_stay().
        const save_outcome out = s.save(r, nullptr);
        if (refused.isEmpty()) {
            QVERIFY2(out.ok(), qPrintable(out.message));
            QCOMPARE(count("gharar_sanad"), 1);
            QCOMPARE(count("gharar_sanad_money"), 1);
            return;
        }
        QCOMPARE(int(out.what), int(save_outcome::kind::refused));
        QCOMPARE(out.message, texts::invalid_value);
        // The message is the same for every refused value, so only the focus shows that the
        // intended one was caught.
        QCOMPARE(out.focus, refused);
        // All three tables are counted because the bad value may sit in the last lines: a refused
        // goods quantity must leave no header or schedule row behind either.
        QCOMPARE(count("gharar_sanad"), 0);
        QCOMPARE(count("gharar_sanad_money"), 0);
        QCOMPARE(count("gharar_sanad_part"), 0);
    }

    // A record stored before the checks keeps a value it holds and may
    // still be saved; a value changed to one its column cannot hold is
    // refused, and the stored record stays as it was.
    void a_value_stored_before_may_stay()
    {
        // Written straight to the table, past the store's checks. The date 1403/1/1 is the
        // unpadded form that values() sees refused in a new record.
        conn_->exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, date, date_begin, date_end, final, company) "
                                   "VALUES (1, 'C-1', '1403/1/1', '1403/02/05', '1403/12/29', '0', 1)"));
        const register_decl d = dated();
        register_store s(d, test::store_login(*conn_));
        const std::optional<declared_record> loaded = s.load(qint64(1));
        QVERIFY(loaded);
        // The edited copy and the untouched loaded record both go to save(), so an old value can
        // be told from a changed one: number differs between them, the unpadded date does not.
        declared_record r = *loaded;
        r.row.set(l("number"), l("C-2"));
        const save_outcome kept = s.save(r, &*loaded);
        QVERIFY2(kept.ok(), qPrintable(kept.message));
        // Loaded afresh because the first save changed the number to C-2, so the record loaded
        // earlier no longer matches what is stored.
        const std::optional<declared_record> again = s.load(qint64(1));
        r = *again;
        // Mehr has 30 days. The record still holds the unpadded date as well, so a focus of
        // date_begin shows that the changed value was refused and the old one was left alone.
        r.row.set(l("date_begin"), l("1403/07/31"));
        const save_outcome out = s.save(r, &*again);
        QCOMPARE(int(out.what), int(save_outcome::kind::refused));
        QCOMPARE(out.focus, l("date_begin"));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT date_begin FROM gharar_sanad WHERE serial = 1")).toString(),
                 l("1403/02/05"));
    }

    // The calendar itself, beside the store.
    void calendar_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("day");
        QTest::newRow("first day") << "1403/01/01" << true;
        QTest::newRow("Farvardin 31") << "1403/01/31" << true;
        QTest::newRow("Mehr 30") << "1403/07/30" << true;
        QTest::newRow("Esfand 29 of a common year") << "1404/12/29" << true;
        // By the 33-year rule, 1399 leaves 13 when divided by 33, a leap remainder, while 1400
        // leaves 14, a common one.
        QTest::newRow("Esfand 30 of 1399, leap") << "1399/12/30" << true;
        QTest::newRow("Esfand 30 of 1400, common") << "1400/12/30" << false;
        QTest::newRow("month 0") << "1403/00/10" << false;
        QTest::newRow("month 13") << "1403/13/01" << false;
        QTest::newRow("year 0") << "0000/01/01" << false;
        QTest::newRow("dashes") << "1403-01-01" << false;
        QTest::newRow("a blank inside") << "1403/0 /01" << false;
        // The first ten characters form a valid day, so a check that read only those would wrongly
        // accept this text.
        QTest::newRow("too long") << "1403/01/011" << false;
    }
    void calendar()
    {
        QFETCH(QString, text);
        QFETCH(bool, day);
        QCOMPARE(is_calendar_date(text), day);
    }
};

KAVON_DB_TEST_MAIN(tst_declared_values)
#include "tst_declared_values.moc"
