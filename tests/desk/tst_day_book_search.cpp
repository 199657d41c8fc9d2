// The day-book search on the engine under test: each filter alone over a
// small day book, kind 5 never listed, the dates preset from the rows, a
// picked person apart from a namesake typed, and the print of the rows.
#include <QComboBox>
#include <QtTest>

#include "database/connection.h"
#include "desk/day_book_search.h"
#include "kit/book/book_screen.h"
#include "kit/book/listed_source.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/grid_proxy.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_windows.h"
#include "tests/support/book_steps.h"
#include "tests/support/contract_report_years.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// Puts one day-book row. The six columns that every case relies on are arguments; a column needed
// by a single filter, such as result or projeh, comes in through more and is appended after them.
// An empty person stands for a name typed without picking a stored person.
void entry(connection& c, short company, const char* date, const char* time, int kind, const QString& person,
           const QString& name, const test::row_values& more = {})
{
    test::row_values row{{"company", company}, {"date", date},           {"time", time},    {"no_sanad", kind},
                         {"person", person},   {"person_name", name}};
    row.insert(row.end(), more.begin(), more.end());
    test::put_row(c, QStringLiteral("monshi_rozaneh"), row);
}

} // namespace

// The tables and rows are made once in initTestCase and the cases only read them, so the expected
// lists hold for every case; a new row there can change several of them. session_ is declared
// after years_ and is therefore destroyed before it.
class tst_day_book_search : public QObject {
    Q_OBJECT

    test::contract_report_years years_;
    test::report_session session_;

    // Each case gets its own screen, so boxes filled in one case cannot leak into the next. The
    // session must already be started, since the screen is built from current_login().
    std::unique_ptr<kit::book_screen> open() { return std::make_unique<kit::book_screen>(desk::day_book_search(), current_login()); }

    // Returns one column's texts from top to bottom as the grid shows them. The source hands out
    // its rows in pages, so it is first read to the end; otherwise a long list would be compared
    // by its first page only.
    static QStringList column(kit::book_screen& s, const QString& field)
    {
        QStringList out;
        while (s.rows()->canFetchMore({}))
            s.rows()->fetchMore({});
        for (int r = 0; r < s.grid()->row_count(); ++r)
            out << test::grid_text(s.grid(), r, field);
        return out;
    }

private slots:
    void initTestCase()
    {
        // Besides the day book, the persons and projects are opened because the code: picks and
        // the mobile column refer to them.
        years_.open_current({QStringLiteral("monshi_rozaneh"), QStringLiteral("file_person"), QStringLiteral("projeh"),
                             QStringLiteral("list_group"), QStringLiteral("tables_status"), QStringLiteral("file_setup"),
                             QStringLiteral("projeh_setup")});
        connection& c = *years_.current;
        // Person 10 is the only one given a mobile. The day-book rows below store the name as
        // family and then first name, "احمدي علي".
        test::party_rows::person(c, 1, QStringLiteral("10"), QStringLiteral("احمدي"),
                                 {{"name", QStringLiteral("علي")}, {"mobile", QStringLiteral("0912")}, {"no_person", 1}});
        test::party_rows::person(c, 1, QStringLiteral("11"), QStringLiteral("شركت نور"), {{"no_person", 2}});
        test::put_row(c, QStringLiteral("projeh"), {{"projeh_code", "P1"}, {"projeh_name", QStringLiteral("پروژه يك")}, {"company", 1}});
        // This row and the next carry the same name, but only this one has person code 10. That
        // difference separates a picked person from a typed name.
        entry(c, 1, "1404/01/05", "10:00", 1, "10", QStringLiteral("احمدي علي"),
              {{"result", QStringLiteral("پيگيري")}, {"attach", QStringLiteral("تماس اول")}, {"projeh", "P1"}});
        // The time has no leading zero on purpose: compared as text, "9:30" comes after "10:00"
        // because '9' is greater than '1'.
        entry(c, 1, "1404/01/05", "9:30", 2, "", QStringLiteral("احمدي علي"),
              {{"result", QStringLiteral("فروش")}, {"attach", QStringLiteral("50 درصد پرداخت")}});
        entry(c, 1, "1404/02/01", "08:00", 3, "11", QStringLiteral("شركت نور"), {{"attach", QStringLiteral("it's fine")}});
        entry(c, 1, "1404/03/01", "11:15", 4, "", QStringLiteral("مهمان"));
        // Kind 5 on a date that another listed row also has, so a missing 12:00 can be due to the
        // kind alone and not to the dates.
        entry(c, 1, "1404/02/01", "12:00", 5, "", QStringLiteral("پنهان"));
        // Same date and kind as the first row but another company, so 13:00 turning up in a list
        // would mean the company was not applied.
        entry(c, 2, "1404/01/05", "13:00", 1, "", QStringLiteral("ديگر"));
    }

    // Qt Test calls init and cleanup around each data row too, so every row of filters and
    // printed_rows starts with a fresh session.
    void init() { session_.start(years_.current); }
    void cleanup() { session_.stop(); }

    // Each filter alone, the dates as preset unless given; times tell the
    // rows apart.
    void filters_data()
    {
        // A flat list of box name and value by turns. An empty list leaves the screen as it
        // opened.
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("times");
        QTest::newRow("preset dates: every kind but 5, by date and time as text")
            << QStringList{} << QStringList{"10:00", "9:30", "08:00", "11:15"};
        QTest::newRow("empty from-date") << QStringList{"mdate1", "", "mdate2", "1404/01/05"} << QStringList{"10:00", "9:30"};
        QTest::newRow("empty to-date") << QStringList{"mdate1", "1404/02/01", "mdate2", ""} << QStringList{"08:00", "11:15"};
        // Both ends of the range are inclusive: the same day in both boxes still finds 08:00.
        QTest::newRow("one day") << QStringList{"mdate1", "1404/02/01", "mdate2", "1404/02/01"} << QStringList{"08:00"};
        // The code: form picks a stored person. 9:30 has the same name but an empty person, so it
        // stays out.
        QTest::newRow("picked person: not the namesake") << QStringList{"person_list", "code:10"} << QStringList{"10:00"};
        QTest::newRow("typed name: part of the stored names") << QStringList{"person_list", QStringLiteral("احمدي")}
                                                               << QStringList{"10:00", "9:30"};
        // The choices in the kind box are worded differently from the Situation column: this one
        // finds kind 2, which the grid shows as "تلفن از شرکت".
        QTest::newRow("kind outgoing") << QStringList{"msituation", QStringLiteral("تماسهاي تلفني از شرکت")} << QStringList{"9:30"};
        QTest::newRow("kind appointment") << QStringList{"msituation", QStringLiteral("قرارهاي ملاقات")} << QStringList{"08:00"};
        QTest::newRow("kind visit") << QStringList{"msituation", QStringLiteral("مراجعات حضوري")} << QStringList{"11:15"};
        QTest::newRow("subject exact") << QStringList{"result_list", QStringLiteral("فروش")} << QStringList{"9:30"};
        // The subject must match whole, unlike the description: "فرو" is the start of "فروش" and
        // finds nothing.
        QTest::newRow("subject part: nothing") << QStringList{"result_list", QStringLiteral("فرو")} << QStringList{};
        QTest::newRow("description anywhere") << QStringList{"mattach", QStringLiteral("پرداخت")} << QStringList{"9:30"};
        // The % stands for the " درصد " between "50" and "پرداخت" in the stored text.
        QTest::newRow("% typed stays a wildcard") << QStringList{"mattach", QStringLiteral("50%پرداخت")} << QStringList{"9:30"};
        QTest::newRow("apostrophe") << QStringList{"mattach", QStringLiteral("it's")} << QStringList{"08:00"};
        QTest::newRow("project") << QStringList{"projeh_list", "code:P1"} << QStringList{"10:00"};
    }
    void filters()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, times);
        auto s = open();
        // Steps over name and value pairs; the i + 1 bound keeps boxes[i + 1] inside the list if a
        // value were left out.
        for (int i = 0; i + 1 < boxes.size(); i += 2)
            QVERIFY2(test::fill(*s, boxes[i], boxes[i + 1]), qPrintable(boxes[i]));
        QVERIFY(s->calculate());
        QCOMPARE(column(*s, QStringLiteral("time")), times);
    }

    // The dates preset from the company's rows; the kind's text and the
    // person's mobile beside each row; clearing presets them again.
    void shown_columns_and_clearing()
    {
        auto s = open();
        auto* from = s->panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"));
        auto* to = s->panel()->box_as<persian_date_edit>(QStringLiteral("mdate2"));
        // The earliest and latest dates of company 1.
        QCOMPARE(from->date_text(), QStringLiteral("1404/01/05"));
        QCOMPARE(to->date_text(), QStringLiteral("1404/03/01"));
        QVERIFY(s->calculate());
        QCOMPARE(column(*s, QStringLiteral("Situation")),
                 (QStringList{QStringLiteral("تلفن به شرکت"), QStringLiteral("تلفن از شرکت"), QStringLiteral("قرار ملاقات"),
                              QStringLiteral("مراجعات حضوري")}));
        // Only the first row has a person with a mobile. The second has the same name without a
        // code, person 11 has no mobile, and the visitor has no code.
        QCOMPARE(column(*s, QStringLiteral("mobile")), (QStringList{"0912", "", "", ""}));
        // Moves the date away from its preset first, so that the comparison after clear() can tell
        // a renewed preset from an untouched box.
        to->set_date_text(QStringLiteral("1404/01/05"));
        s->clear();
        QCOMPARE(to->date_text(), QStringLiteral("1404/03/01"));
        QCOMPARE(s->grid()->row_count(), 0);
    }

    // A company without rows opens on the empty dates and lists nothing.
    void company_without_rows()
    {
        // No fixture row belongs to company 3. The cases after this one expect company 1's rows,
        // so the change must not outlive the case.
        current_login().current_company = 3;
        auto s = open();
        // An empty date still shows its separators; trimming removes the blanks around them.
        QCOMPARE(s->panel()->box_as<persian_date_edit>(QStringLiteral("mdate1"))->date_text().trimmed(), QStringLiteral("/  /"));
        QVERIFY(s->calculate());
        QCOMPARE(s->grid()->row_count(), 0);
    }

    // The print copies the rows as listed: read again along the list's
    // order while the grid shows it as read (with the kind's text and the
    // mobile worked out), the grid's own rows once the person sorted or
    // narrowed them.
    void printed_rows_data()
    {
        QTest::addColumn<QString>("grid");   // "", "sorted", "filtered"
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QStringList>("situations");
        QTest::newRow("as listed") << QString() << QStringList{"10:00", "9:30", "08:00", "11:15"}
                                   << QStringList{QStringLiteral("تلفن به شرکت"), QStringLiteral("تلفن از شرکت"),
                                                  QStringLiteral("قرار ملاقات"), QStringLiteral("مراجعات حضوري")};
        // Text order again: "08:00", "10:00", "11:15", "9:30". The situations must move along with
        // their times.
        QTest::newRow("sorted by time") << QStringLiteral("sorted") << QStringList{"08:00", "10:00", "11:15", "9:30"}
                                        << QStringList{QStringLiteral("قرار ملاقات"), QStringLiteral("تلفن به شرکت"),
                                                       QStringLiteral("مراجعات حضوري"), QStringLiteral("تلفن از شرکت")};
        QTest::newRow("filtered") << QStringLiteral("filtered") << QStringList{"9:30"}
                                  << QStringList{QStringLiteral("تلفن از شرکت")};
    }
    void printed_rows()
    {
        QFETCH(QString, grid);
        QFETCH(QStringList, times);
        QFETCH(QStringList, situations);
        auto s = open();
        // One row per page, set before calculate(), so the list can be only partly read when the
        // print is asked for, while the print must still hold all four rows.
        s->rows()->set_page_size(1);
        QVERIFY(s->calculate());
        const int time_at = s->rows()->column_of(QStringLiteral("time"));
        if (grid == QLatin1String("sorted"))
            s->grid()->proxy()->sort_by(time_at, Qt::AscendingOrder);
        if (grid == QLatin1String("filtered"))
            s->grid()->proxy()->set_row_filter([time_at](const QAbstractItemModel& m, int row) {
                return m.index(row, time_at).data().toString() == QLatin1String("9:30");
            });
        // Counted after sorting or filtering, which may themselves make the source read on, and
        // just before the print is built.
        const int held = s->rows()->rowCount();
        const std::shared_ptr<const report_rows> rows = kit::printed_rows(*s);
        QVERIFY(rows);
        if (grid.isEmpty())
            QCOMPARE(s->rows()->rowCount(), held);   // the list read no more
        QStringList printed_times, printed_situations;
        for (int r = 0; r < rows->row_count(); ++r) {
            printed_times << rows->value(r, rows->column(QStringLiteral("time"))).toString();
            printed_situations << rows->value(r, rows->column(QStringLiteral("Situation"))).toString();
        }
        QCOMPARE(printed_times, times);
        QCOMPARE(printed_situations, situations);
        // The first printed row is 10:00 of person 10 as listed, but 08:00 when sorted and 9:30
        // when filtered, and neither of those has a mobile. A null QString equals an empty one.
        QCOMPARE(rows->value(0, rows->column(QStringLiteral("mobile"))).toString(),
                 grid.isEmpty() ? QStringLiteral("0912") : QString());
    }

    // The print shows the rows listed with the search's inputs in its
    // header; nothing while the list is empty.
    void print()
    {
        auto s = open();
        report_context context;
        // Nothing has been calculated yet, so the list is empty and no widget comes back.
        QVERIFY(!desk::show_day_book_print(*s, context));
        QVERIFY(test::fill(*s, QStringLiteral("mattach"), QStringLiteral("it's")));
        QVERIFY(s->calculate());
        // The caller owns the returned widget. Declared after s and context, preview is destroyed
        // before both.
        std::unique_ptr<QWidget> preview(desk::show_day_book_print(*s, context));
        QVERIFY(preview);
    }
};

KAVON_DB_TEST_MAIN(tst_day_book_search)
#include "tst_day_book_search.moc"
