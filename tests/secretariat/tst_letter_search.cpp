// The letter search on the engine under test: the panel's filters and the
// result list's columns per register, every kind of filter with bound
// values, literal apostrophes and percent signs where a filter compares
// whole values.
#include <QtTest>

#include "database/db_error.h"
#include "kit/search/search_panel.h"
#include "secretariat/letters/letter_store.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat::letters;

// Runs letter_store searches against a small, fixed set of letters and compares the register
// numbers that come back, joined by blanks, so both the hits and their order are checked.
// initTestCase stores the letters and referral lines once, and the data rows of search() then name
// a filter and the numbers it must find. Letters of another kind and another company lie beside
// the expected ones to show up a filter that reaches too far. The other tests check the filter and
// column declarations, a computed name, a refused column and the typed number bounds. A change to
// a stored letter can therefore change the expected result of many rows.
Q_DECLARE_METATYPE(kavon::secretariat::letters::letter_kind)

class tst_letter_search : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    login_state session_ = test::letter_session();

    // Stores letter `n` and then sets further columns on it. `sets` is pasted into the UPDATE as
    // SQL text, so the callers write complete literals and double an apostrophe themselves. With
    // an empty `sets` the letter stays as put_letter stored it.
    void letter_row(int kind, qint64 n, const QString& sets, short company = 1)
    {
        // The day is 10 plus the number, padded to two digits: letter 2 is registered on
        // 1403/01/12 and letter 4 on 1403/01/14. The date range in search_data counts on this.
        test::put_letter(*conn_, kind, n, {}, QStringLiteral("1403/01/%1").arg(10 + n, 2, 10, QChar(u'0')), company);
        if (!sets.isEmpty())
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET %1 WHERE company = ? AND no_sanad = ? AND daftar_num = ?").arg(sets),
                        {company, kind, n});
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, test::letter_tables);
        // The number 1234 contains 12 without being equal to it, and the sender code keeps its
        // leading zeros because it is text. Letter 1 is also the only void one.
        letter_row(1, 1, QStringLiteral("nameh_num = '1234', peavast = 'دو برگ', mozoh = 'درخواست', attach = 'تمديد قرارداد',"
                                        " faras = '00042', center = '12', batel = 1"));
        // The doubled apostrophe is SQL quoting, so the stored subject is O'Brien. The enclosure
        // text begins with letter 1's whole enclosure text, which separates an equal filter from a
        // contains filter.
        letter_row(1, 2, QStringLiteral("nameh_num = 'A/12', peavast = 'دو برگ اضافه', mozoh = 'O''Brien', attach = 'تخفيف 50% نقدي',"
                                        " baygan = 1, baygan_date = '1403/02/05', baygan_place = 'قفسه'"));
        letter_row(1, 3, QStringLiteral("nameh_num = '99', mozoh = '100%', final = 1, name_gir = 'سارا'"));
        // The remarks hold 50 but no percent sign, so a search for 50% finds this letter only
        // while the sign works as a wildcard.
        letter_row(1, 4, QStringLiteral("nameh_num = 'x', mozoh = 'درخواست', attach = 'تخفيف 50 درصد'"));
        // The subject is stored with Arabic yeh and kaf. The rows that type the same word with
        // other forms of these letters depend on this spelling.
        letter_row(1, 5, QStringLiteral("nameh_num = 'y', mozoh = 'تمديد پيمانكار'"));
        // Letters 6 and 7 also carry 12 in their numbers, but 6 is an outgoing letter and 7
        // belongs to company 2. A search of company 1's incoming register that lists either has
        // lost its kind or company condition.
        letter_row(2, 6, QStringLiteral("nameh_num = '12', mozoh = 'درخواست'"));
        letter_row(1, 7, QStringLiteral("nameh_num = '12', mozoh = 'درخواست'"), 2);
        letter_row(3, 1, QString());
        letter_row(3, 2, QString());
        // Only the table name is filled in as text, the rest is bound. The last value is the
        // answer: letter 4's line has an empty one and letter 5's a text, which is the difference
        // the unanswered filter looks for.
        const QString line = QStringLiteral("INSERT INTO %1 (company, daftar_num, radif, mahal, faras, pasokh) VALUES (?, ?, 0, ?, ?, ?)");
        conn_->exec(line.arg(QStringLiteral("kavon_arja")), {1, 4, QStringLiteral("سارا"), QStringLiteral("علي"), QString()});
        conn_->exec(line.arg(QStringLiteral("kavon_arja")), {1, 5, QStringLiteral("رضا"), QStringLiteral("علي"), QStringLiteral("انجام شد")});
        // Same recipient and no answer, as on letter 4, but in company 2. The internal copy line
        // after it does the same for another kind, so the incoming line filters must still give 4
        // alone.
        conn_->exec(line.arg(QStringLiteral("kavon_arja")), {2, 7, QStringLiteral("سارا"), QStringLiteral("علي"), QString()});
        conn_->exec(line.arg(QStringLiteral("kavon_copy_int")), {1, 2, QStringLiteral("سارا"), QStringLiteral("علي"), QString()});
    }

    // `boxes` counts the box names a panel binds, not its filters, since one filter can name up to
    // three boxes. A box added to a register's filters needs its count raised here.
    void panels_data()
    {
        QTest::addColumn<letter_kind>("kind");
        QTest::addColumn<int>("boxes");
        QTest::newRow("incoming") << letter_kind::incoming << 37;
        QTest::newRow("outgoing") << letter_kind::outgoing << 37;
        QTest::newRow("internal") << letter_kind::internal << 33;
    }

    void panels()
    {
        QFETCH(letter_kind, kind);
        QFETCH(int, boxes);
        QStringList names;
        for (const kit::filter_decl& f : letter_store::search_filters(kind))
            names << f.box << f.to_box << f.second_box;
        for (const screen_filter& f : letter_store::screen_filters(kind))
            names << f.box;
        // Filters without an upper or second box leave empty names in the list. They must go
        // before the counting, or they would add to the size and look like duplicates in the set.
        names.removeAll(QString());
        QCOMPARE(names.size(), boxes);
        // The set drops repeated names, so an equal size proves that no two filters share a box.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), boxes);
        const std::vector<result_column> columns = letter_store::result_columns(kind);
        QCOMPARE(int(columns.size()), 21);
        QCOMPARE(columns.back().column, QStringLiteral("daftar_num"));
        QCOMPARE(columns.front().column, QStringLiteral("attach"));
        // Columns are addressed by position: index 10 is hidden and 11 is shown. The next test
        // reads 11 to 16 on the same footing, so a column inserted before them shifts both tests.
        QVERIFY(columns[10].hidden && !columns[11].hidden);
    }

    void result_columns_per_screen_data()
    {
        QTest::addColumn<letter_kind>("kind");
        QTest::addColumn<QString>("middle");   // bound columns 11 to 16
        QTest::newRow("incoming") << letter_kind::incoming << "mozoh vahead_gir name_gir vahead_faras faras_name peavast";
        QTest::newRow("outgoing") << letter_kind::outgoing << "mozoh vahead_faras name_faras vahead_gir gir_name peavast";
        QTest::newRow("internal") << letter_kind::internal << "mozoh name_gir vahead_gir name_faras vahead_faras peavast";
    }

    void result_columns_per_screen()
    {
        QFETCH(letter_kind, kind);
        QFETCH(QString, middle);
        QStringList got;
        const std::vector<result_column> columns = letter_store::result_columns(kind);
        for (int i = 11; i <= 16; ++i)
            got << columns[size_t(i)].column;
        QCOMPARE(got.join(u' '), middle);
    }

    // `how` picks the branch search() takes, `column` and `value` fill the condition, and `to` is
    // used by the range rows alone. An empty `how` leaves the filter untouched.
    void search_data()
    {
        QTest::addColumn<letter_kind>("kind");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("to");
        QTest::addColumn<QString>("expected");
        const auto in = letter_kind::incoming;
        const QVariant none;
        QTest::newRow("no filter lists the register in order") << in << "" << "" << none << none << "1 2 3 4 5";
        QTest::newRow("12 finds 1234 and A/12") << in << "contains" << "nameh_num" << QVariant("12") << none << "1 2";
        QTest::newRow("register bounds") << in << "range" << "daftar_num" << QVariant(2) << QVariant(4) << "2 3 4";
        QTest::newRow("a bound of one number") << in << "range" << "daftar_num" << QVariant(3) << QVariant(3) << "3";
        QTest::newRow("a zero bound is none") << in << "range" << "daftar_num" << QVariant(0) << QVariant(2) << "1 2";
        // Days 12 and 14 are the dates of letters 2 and 4, so losing either end of the range would
        // drop one of them from the result.
        QTest::newRow("registration dates include their ends")
            << in << "range" << "daftar_date" << QVariant("1403/01/12") << QVariant("1403/01/14") << "2 3 4";
        // The upper bound is an invalid QVariant, which leaves the range open at the top. Letter
        // 2, archived on 1403/02/05, is the one letter given an archive date.
        QTest::newRow("archive dates") << in << "range" << "baygan_date" << QVariant("1403/02/01") << none << "2";
        QTest::newRow("enclosures match whole") << in << "equal" << "peavast" << QVariant("دو برگ") << none << "1";
        QTest::newRow("an apostrophe is a letter") << in << "equal" << "mozoh" << QVariant("O'Brien") << none << "2";
        QTest::newRow("a percent sign in a whole value is literal") << in << "equal" << "mozoh" << QVariant("100%") << none << "3";
        QTest::newRow("a lone percent sign matches no subject") << in << "equal" << "mozoh" << QVariant("%") << none << "";
        QTest::newRow("part of a subject") << in << "contains" << "mozoh" << QVariant("رخواس") << none << "1 4";
        QTest::newRow("subject with Arabic kaf and yeh, typed with Persian")
            << in << "contains" << "mozoh" << QVariant("پیمانکار") << none << "5";
        // The underscore stands for exactly one character, here the last letter of the first word
        // in letter 5's subject, and the blank after it must match too.
        QTest::newRow("subject part with a wildcard, yeh typed Arabic")
            << in << "contains" << "mozoh" << QVariant("مدي_ پي") << none << "5";
        QTest::newRow("short subject part") << in << "contains" << "mozoh" << QVariant("در") << none << "1 4";
        QTest::newRow("remarks contain") << in << "contains" << "attach" << QVariant("50%") << none << "2 4";
        QTest::newRow("own recipient by name") << in << "equal" << "name_gir" << QVariant("سارا") << none << "3";
        QTest::newRow("archived") << in << "equal" << "baygan" << QVariant(1) << none << "2";
        // Letters 1, 3, 4 and 5 never had the flag set by letter_row, yet they have to be listed
        // as not archived.
        QTest::newRow("not archived") << in << "equal" << "baygan" << QVariant(0) << none << "1 3 4 5";
        QTest::newRow("final") << in << "equal" << "final" << QVariant(1) << none << "3";
        QTest::newRow("void") << in << "equal" << "batel" << QVariant(1) << none << "1";
        QTest::newRow("outside sender by code") << in << "party" << "" << QVariant("00042") << none << "1";
        QTest::newRow("centre by code") << in << "center" << "" << QVariant("12") << none << "1";
        QTest::newRow("unanswered lines") << in << "unanswered" << "" << none << none << "4";
        QTest::newRow("line recipient") << in << "recipient" << "" << QVariant("سارا") << none << "4";
        // Letters 4 and 5 both come back because the sender filter takes no account of the answer.
        // With the unanswered filter letter 5 drops out.
        QTest::newRow("line sender") << in << "sender" << "" << QVariant("علي") << none << "4 5";
        QTest::newRow("outgoing register") << letter_kind::outgoing << "contains" << "nameh_num" << QVariant("12") << none << "6";
        QTest::newRow("internal unanswered copy") << letter_kind::internal << "unanswered" << "" << none << none << "2";
    }

    // Turns one data row into a letter_search and runs it. Column filters go into `conditions`,
    // while the party, centre and line filters have members of their own. A `how` that matches no
    // branch runs an unfiltered search, so a misspelt one shows up as a full list.
    void search()
    {
        QFETCH(letter_kind, kind);
        QFETCH(QString, how);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QVariant, to);
        QFETCH(QString, expected);
        letter_search filter;
        using k = kit::search_condition::kind;
        if (how == QStringLiteral("equal"))
            filter.conditions.push_back({k::equal, column, value, {}});
        else if (how == QStringLiteral("contains"))
            filter.conditions.push_back({k::contains, column, value, {}});
        else if (how == QStringLiteral("range"))
            filter.conditions.push_back({k::range, column, value, to});
        else if (how == QStringLiteral("party"))
            filter.party_code = value.toString();
        else if (how == QStringLiteral("center"))
            filter.center_code = value.toString();
        else if (how == QStringLiteral("unanswered"))
            filter.unanswered = true;
        else if (how == QStringLiteral("recipient"))
            filter.line_recipient = value.toString();
        else if (how == QStringLiteral("sender"))
            filter.line_sender = value.toString();
        const routines::record_set found = letter_store(test::letter_login(*conn_, session_), kind).search(filter);
        QStringList numbers;
        for (int i = 0; i < found.size(); ++i)
            numbers << found.value(i, QStringLiteral("daftar_num")).toString();
        // The numbers are joined in the order of the record set, so a result with the right
        // letters in the wrong order fails as well.
        QCOMPARE(numbers.join(u' '), expected);
    }

    // The name is built from the person file: family name, a blank, then the first name, with the
    // empty title leaving no extra blank. The filter on code 00042 finds letter 1 alone, which is
    // why row 0 can be read directly.
    void computed_names_in_results()
    {
        conn_->exec(QStringLiteral("DELETE FROM file_person"));
        conn_->exec(QStringLiteral("INSERT INTO file_person (serial, date, family, name, laghab, no_person, company)"
                                   " VALUES ('00042', '1403/01/01', 'رضايي', 'علي', '', 1, 1)"));
        letter_search filter;
        filter.party_code = QStringLiteral("00042");
        const routines::record_set found = letter_store(test::letter_login(*conn_, session_), letter_kind::incoming).search(filter);
        QCOMPARE(found.value(0, QStringLiteral("faras_name")).toString(), QStringLiteral("رضايي علي"));
    }

    void a_column_outside_the_filters_is_refused()
    {
        letter_search filter;
        // A column name becomes part of the statement's text and cannot be bound like a value.
        // This one carries a piece of SQL, and the search must throw db_error instead of running
        // it.
        filter.conditions.push_back({kit::search_condition::kind::equal, QStringLiteral("company = 1 OR 1"), QVariant(1), {}});
        QVERIFY_THROWS_EXCEPTION(db_error, letter_store(test::letter_login(*conn_, session_), letter_kind::incoming).search(filter));
    }

    // A blank counts as valid, as a bound left open. A minus sign is refused although -3 is a
    // number, since only digits may stand in the box.
    void register_bounds_take_digits_only_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::newRow("digits") << "120" << true;
        QTest::newRow("blank") << " " << true;
        QTest::newRow("a letter") << "12a" << false;
        QTest::newRow("a sign") << "-3" << false;
        QTest::newRow("a quote") << "1'" << false;
    }

    void register_bounds_take_digits_only()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QCOMPARE(letter_store::number_bound_valid(typed), valid);
    }
};

KAVON_DB_TEST_MAIN(tst_letter_search)
#include "tst_letter_search.moc"
