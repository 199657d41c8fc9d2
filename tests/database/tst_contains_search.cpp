// Searches for a part of a name through the contains-search indexes: the
// same rows as the plain LIKE on every engine, and the index kept in step
// when the upgrade makes it or rebuilds its table.
#include <QtTest>

#include "database/connection.h"
#include "database/dialect.h"
#include "database/schema.h"
#include "database/schema_builder.h"
#include "database/store/declared_query.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/test_database.h"

using namespace kavon;

namespace {

// Gives the column that names a row of the table in the results and sets their order. A table not
// listed here falls through to `serial`, which is right for file_person and gharar_sanad; a test
// on a table keyed otherwise needs its own case.
QString key_of(const QString& table)
{
    if (table == QLatin1String("kavon_sanad"))
        return QStringLiteral("daftar_num");
    // The last branch is also the default, so an unknown table name raises no error here and only
    // shows up when the query asks it for a `serial` column.
    return table == QLatin1String("stock_part") ? QStringLiteral("number") : QStringLiteral("serial");
}

// The keys the declared query finds in company 1, in key order.
QStringList found(connection& conn, const QString& table, const QString& column, const QString& text)
{
    // Only the key is selected, as the tests compare which rows were found and in what order, not
    // what they hold. The condition on company 1 is fixed, so rows stored under company 2 must
    // never appear.
    store::declared_query q(conn, table);
    const QString key = key_of(table);
    q.select({key}).equal(QStringLiteral("company"), 1).contains(column, text).order_by(key);
    const routines::record_set rows = q.rows();
    QStringList out;
    // Keys are turned into text, so a numeric daftar_num and a textual serial can both be compared
    // with a QStringList.
    for (const QVariantList& r : rows.rows())
        out << r[0].toString();
    return out;
}

// The same through the engine's plain LIKE, which no index serves.
QStringList found_plainly(connection& conn, const QString& table, const QString& column, const QString& text)
{
    // Uses the same key, company and order as found(), so the two lists can be compared directly,
    // order included. The three-argument arg() fills both %1 places in one pass and leaves alone
    // any percent sign inside the LIKE condition. The text is bound between two % signs without
    // escaping, so a % or _ typed in it works as a wildcard.
    const QString key = key_of(table);
    QStringList out;
    for (const QVariantList& r : conn.rows(QStringLiteral("SELECT %1 FROM %2 WHERE company = 1 AND %3 ORDER BY %1")
                                               .arg(key, table, conn.sql().like_sql(column)),
                                           {u'%' + text + u'%'}))
        out << r[0].toString();
    return out;
}

// Adds one row of file_person. The serial is what found() returns for this table, so each call
// within a database should give a serial of its own or the expected lists become ambiguous.
void person(connection& conn, int company, const QString& serial, const QString& name, const QString& family)
{
    test::put_row(conn, QStringLiteral("file_person"),
                  {{QStringLiteral("company"), company}, {QStringLiteral("no_person"), 1},
                   {QStringLiteral("serial"), serial}, {QStringLiteral("name"), name},
                   {QStringLiteral("family"), family}});
}

// The declaration of file_person as the year layout has it, but with
// `family` `family_width` wide and, unless `searchable`, without its
// contains-search index: the form of an older database.
QString file_person_declaration(int family_width, bool searchable)
{
    // Starts from the real year layout and not a copy of it, so a column added to file_person
    // later also appears in both declarations the upgrade test parses, and the two go on differing
    // only in the ways asked for.
    const table_def& t = schema::year().table(QStringLiteral("file_person"));
    QStringList lines{QStringLiteral("table\tfile_person")};
    for (const column_def& c : t.columns) {
        column_type type = c.type;
        // Only the width of `family` changes, and on a copy of the type, so the shared layout
        // stays as it is.
        if (c.name == QLatin1String("family"))
            type.width = family_width;
        // Fields are parted by tabs: name, type, default and whether null is refused. A column
        // without a default gets "-" to keep the fourth field in its place.
        lines << QStringLiteral("column\t%1\t%2\t%3\t%4")
                     .arg(c.name, type.to_string(), c.has_default ? c.default_sql : QStringLiteral("-"),
                          c.not_null ? QStringLiteral("yes") : QStringLiteral("no"));
    }
    // With `searchable` false only the indexes marked `contains` are left out; the others stay.
    // The third argument brings its own tab, so an ordinary index line ends after its columns with
    // no empty field behind them.
    for (const index_def& i : t.indexes)
        if (searchable || !i.contains)
            lines << QStringLiteral("index\t%1\t%2%3")
                         .arg(i.name, i.columns.join(u','),
                              i.unique ? QStringLiteral("\tunique") : i.contains ? QStringLiteral("\tcontains") : QString());
    return lines.join(u'\n') + u'\n';
}

} // namespace

// Qt Test calls each slot ending in `_data` before its namesake, then runs the namesake once for
// each row it made; QFETCH must use the column names and types declared there. Most tests ask a
// question twice, through the declared query and through plain LIKE, and want equal lists. Where a
// row has no fixed list of keys, a flag or a non-empty check keeps two empty answers from passing
// as agreement.
class tst_contains_search : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void same_rows_as_plain_search_data();
    void same_rows_as_plain_search();
    void subjects_same_rows_as_plain_search_data();
    void subjects_same_rows_as_plain_search();
    void plain_text_same_rows_as_plain_search_data();
    void plain_text_same_rows_as_plain_search();
    void subjects_fold_kaf_and_yeh_data();
    void subjects_fold_kaf_and_yeh();
    void any_of_several_columns_folds_data();
    void any_of_several_columns_folds();
    void index_tables_are_not_layout_tables();
    void dropped_for_a_bulk_fill_and_made_again();
    void upgrade_makes_and_keeps_the_index_data();
    void upgrade_makes_and_keeps_the_index();
    void rows_deleted_keep_the_index_in_step_data();
    void rows_deleted_keep_the_index_in_step();
    void sorted_when_led_keeps_rows_and_order_data();
    void sorted_when_led_keeps_rows_and_order();

private:
    // Filled once by initTestCase and only read by the tests that use it. Tests that write take a
    // connection of their own, since an extra row or table here would change the lists other tests
    // expect.
    std::unique_ptr<connection> conn_;
};

// Runs once before the other slots. The keys, companies and spellings stored here are what the
// expected lists in the data functions are written against, so a changed row means checking those
// lists too.
void tst_contains_search::initTestCase()
{
    conn_ = test::fresh_database();
    // These three tables and no others: index_tables_are_not_layout_tables compares the catalogue
    // with exactly this set.
    test::create_tables(*conn_, {QStringLiteral("file_person"), QStringLiteral("stock_part"), QStringLiteral("kavon_sanad")});
    connection& c = *conn_;
    // Subjects of many shapes: words in either spelling, digits of both
    // kinds, blanks, a wildcard character stored as a letter.
    const QStringList words{QStringLiteral("قرارداد"), QStringLiteral("پیمانکار"), QStringLiteral("پيمانكار"),
                            QStringLiteral("کارمند"), QStringLiteral("كارمندي"), QStringLiteral("یکی"),
                            QStringLiteral("يكي"), QStringLiteral("مکتب"), QStringLiteral("مكتبى"), QStringLiteral("درخواست"),
                            QStringLiteral("۱۴۰۲"), QStringLiteral("1402"), QStringLiteral("50%"),
                            QStringLiteral("a_b"), QStringLiteral("تمدید"), QStringLiteral("تمديد")};
    // Fixed subjects that make sure the phrases searched for later exist, such as one word four
    // times over and a phrase stored with the Arabic yeh but typed with the Persian one.
    QStringList subjects{QStringLiteral("درخواست پیمانکار"), QStringLiteral("تمديد قرارداد"),
                         QStringLiteral("قرارداد قرارداد قرارداد قرارداد"), QStringLiteral("کارمندي یکی")};
    // Pairs the 16 words by stepping 1, 7 and 11 places through the list, and every third subject
    // gets a third word. For n = 3 these are words 3, 21 % 16 = 5 and 33 % 16 = 1. As 7 and 11
    // share no factor with 16, each step reaches every word. The mix is the same on every run.
    for (int n = 1; n <= 120; ++n)
        subjects << words[n % words.size()] + u' ' + words[(n * 7) % words.size()]
                        + (n % 3 ? QString() : u' ' + words[(n * 11) % words.size()]);
    // The 4 fixed and 120 made subjects get the keys 1 to 124. Every tenth goes to company 2, 12
    // rows in all, so a search that forgets the company returns too many keys.
    for (int n = 1; n <= subjects.size(); ++n) {
        const QString& subject = subjects[n - 1];
        test::put_row(c, QStringLiteral("kavon_sanad"),
                      {{QStringLiteral("company"), n % 10 ? 1 : 2}, {QStringLiteral("no_sanad"), 1},
                       {QStringLiteral("daftar_num"), n}, {QStringLiteral("mozoh"), subject}});
    }
    // The people differ in just the points the data rows ask about. 00002 and 00003 bear one name
    // with the two forms of yeh, and 00003 and 00004 hold the same letters with different forms of
    // kaf, one in the family and one in the name.
    person(c, 1, QStringLiteral("00001"), QStringLiteral("محمد"), QStringLiteral("رضايي"));
    person(c, 1, QStringLiteral("00002"), QStringLiteral("علی"), QStringLiteral("محمدی"));
    person(c, 1, QStringLiteral("00003"), QStringLiteral("علي"), QStringLiteral("کريمي"));
    person(c, 1, QStringLiteral("00004"), QStringLiteral("كريم"), QStringLiteral("حسيني"));
    // This row and the next two hold characters that are special in SQL or in a LIKE pattern: an
    // apostrophe, an underscore, a percent sign and a backslash. Each is stored as an ordinary
    // letter.
    person(c, 1, QStringLiteral("00005"), QStringLiteral("John"), QStringLiteral("O'Brien"));
    person(c, 1, QStringLiteral("00006"), QStringLiteral("Anna"), QStringLiteral("Smith_50%"));
    person(c, 1, QStringLiteral("00007"), QStringLiteral("école"), QStringLiteral("a\\b"));
    // The same family as the next row except for the kind of digits, which shows that digits,
    // unlike kaf and yeh, are not folded together.
    person(c, 1, QStringLiteral("00008"), QStringLiteral("رضا"), QStringLiteral("خانواده ۱۲۳"));
    person(c, 1, QStringLiteral("00009"), QStringLiteral("رضا"), QStringLiteral("خانواده 123"));
    person(c, 1, QStringLiteral("00010"), QStringLiteral("حسن"), QStringLiteral("تهراني"));
    person(c, 1, QStringLiteral("00011"), QStringLiteral("مریم"), QStringLiteral("احمدي"));
    // Shares a name with 00001 and a family with 00003 but belongs to company 2, so it must be
    // missing from every answer.
    person(c, 2, QStringLiteral("00012"), QStringLiteral("محمد"), QStringLiteral("کريمي"));
    // Delete and update come after the inserts on purpose: the index already holds the old texts
    // and has to drop them. The "deleted row" and "updated row" searches depend on it.
    c.exec(QStringLiteral("DELETE FROM file_person WHERE serial = '00010'"));
    c.exec(QStringLiteral("UPDATE file_person SET family = ? WHERE serial = '00011'"), {QStringLiteral("صادقي")});
    // K1 and K2 begin with the same word in the two spellings of kaf; K3 has it too, but in
    // company 2.
    for (const auto& [company, number, name] :
         {std::tuple{1, "K1", "کتاب فارسي"}, std::tuple{1, "K2", "كتاب عربي"}, std::tuple{2, "K3", "کتاب"}})
        test::put_row(c, QStringLiteral("stock_part"),
                      {{QStringLiteral("company"), company}, {QStringLiteral("number"), QString::fromLatin1(number)},
                       {QStringLiteral("name"), QString::fromUtf8(name)}});
}

void tst_contains_search::same_rows_as_plain_search_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    const QString p = QStringLiteral("file_person");
    // 00001 has this word as its name, not its family, so the answer also shows that only the
    // asked column is searched.
    QTest::newRow("part of a Persian family") << p << "family" << "محمد" << QStringList{"00002"};
    QTest::newRow("other company's row left out") << p << "name" << "محمد" << QStringList{"00001"};
    QTest::newRow("Persian yeh finds either spelling") << p << "name" << "علی" << QStringList{"00002", "00003"};
    QTest::newRow("Arabic yeh finds either spelling") << p << "name" << "علي" << QStringList{"00002", "00003"};
    QTest::newRow("Persian kaf") << p << "family" << "کريم" << QStringList{"00003"};
    QTest::newRow("Arabic kaf") << p << "name" << "كريم" << QStringList{"00004"};
    // A single letter is too short for an index of three-letter pieces, yet the answer must be
    // complete. It also counts both stored forms of yeh, and 00010 is missing because it was
    // deleted.
    QTest::newRow("one letter") << p << "family" << "ي" << QStringList{"00001", "00002", "00003", "00004", "00011"};
    QTest::newRow("Arabic kaf and yeh typed, Persian stored") << p << "family" << "كريمی" << QStringList{"00003"};
    QTest::newRow("Persian kaf typed, Arabic stored") << p << "name" << "کریم" << QStringList{"00004"};
    QTest::newRow("alef maksura as yeh") << p << "family" << "محمدى" << QStringList{"00002"};
    // Folding has to work on the letters between wildcards while the wildcards keep their meaning:
    // kaf, one letter, yeh, any run, yeh fits the five letters of 00003's family.
    QTest::newRow("folded among wildcards") << p << "family" << "ک_ی%ی" << QStringList{"00003"};
    QTest::newRow("two letters") << p << "name" << "رض" << QStringList{"00008", "00009"};
    QTest::newRow("typed % is a wildcard") << p << "name" << "م%د" << QStringList{"00001"};
    QTest::newRow("typed _ is a wildcard") << p << "name" << "عل_" << QStringList{"00002", "00003"};
    // The underscore typed here would match any character; in "Smith_50%" it happens to meet a
    // stored underscore.
    QTest::newRow("_ among three letters") << p << "family" << "h_5" << QStringList{"00006"};
    // The typed % joins the one added at the end, so this asks for "50" anywhere in the family.
    QTest::newRow("% after digits") << p << "family" << "50%" << QStringList{"00006"};
    QTest::newRow("apostrophe") << p << "family" << "O'Br" << QStringList{"00005"};
    QTest::newRow("ASCII letters fold case") << p << "family" << "SMITH" << QStringList{"00006"};
    // Case is folded for ASCII letters alone, so the capital É does not find the stored "école".
    QTest::newRow("other letters keep case") << p << "name" << "ÉCOLE" << QStringList{};
    QTest::newRow("accented letter") << p << "name" << "éco" << QStringList{"00007"};
    QTest::newRow("backslash is a letter") << p << "family" << "a\\b" << QStringList{"00007"};
    QTest::newRow("Persian digits") << p << "family" << "۱۲۳" << QStringList{"00008"};
    QTest::newRow("ASCII digits") << p << "family" << "123" << QStringList{"00009"};
    // The fragment runs over a word boundary and ends in an ASCII 1, so 00009 fits and 00008, with
    // Persian digits, does not.
    QTest::newRow("across a blank") << p << "family" << "واده 1" << QStringList{"00009"};
    QTest::newRow("deleted row") << p << "family" << "تهران" << QStringList{};
    QTest::newRow("updated row, old text") << p << "family" << "احمد" << QStringList{};
    QTest::newRow("updated row, new text") << p << "family" << "صادق" << QStringList{"00011"};
    QTest::newRow("longer than any value") << p << "family" << "رضايي رضايي" << QStringList{};
    const QString s = QStringLiteral("stock_part");
    QTest::newRow("item name, Persian kaf") << s << "name" << "کتاب" << QStringList{"K1", "K2"};
    QTest::newRow("item name, Arabic kaf") << s << "name" << "كتاب عربی" << QStringList{"K2"};
    QTest::newRow("item name, either kaf") << s << "name" << "تاب" << QStringList{"K1", "K2"};
}

void tst_contains_search::same_rows_as_plain_search()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    // Both ways are held against the written list, not just against each other, so a mistake they
    // share is caught as well.
    QCOMPARE(found(*conn_, table, column, text), expected);
    QCOMPARE(found_plainly(*conn_, table, column, text), expected);
}

void tst_contains_search::subjects_same_rows_as_plain_search_data()
{
    // `some` tells whether the text must find anything at all. The exact keys are not listed,
    // because the plain search supplies them.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("some");
    QTest::newRow("no such word") << QStringLiteral("نیست") << false;
    for (const char* text : {"قرارداد", "رارد", "پیمانکار", "پيمانكار", "مانکا", "کارمند", "كارمندی", "یکی", "يکى",
                             "مکتب", "مكتب", "ی ی", "ک", "کا", "درخواست پیمانکار", "درخو%ست", "د_خ", "ا_م_د",
                             "%", "_", "۱۴۰۲", "1402", "140", "۴۰", "50%", "a_b", "A_B", "تمدید قرارداد",
                             "قرارداد قرارداد قرارداد قرارداد"})
        QTest::newRow(text) << QString::fromUtf8(text) << true;
}

void tst_contains_search::subjects_same_rows_as_plain_search()
{
    // The subject index gives exactly the rows the plain search gives.
    QFETCH(QString, text);
    QFETCH(bool, some);
    const QString t = QStringLiteral("kavon_sanad");
    const QStringList indexed = found(*conn_, t, QStringLiteral("mozoh"), text);
    QCOMPARE(indexed, found_plainly(*conn_, t, QStringLiteral("mozoh"), text));
    // Two empty lists would pass the comparison above, so this makes sure the search really found
    // rows where it should.
    QCOMPARE(!indexed.isEmpty(), some);
}

void tst_contains_search::plain_text_same_rows_as_plain_search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("some");
    for (const char* text : {"قرارداد", "رارد", "پيمانكار", "مانکا", "كارمندی", "یکی", "ک", "کا", "درخواست پیمانکار",
                             "۱۴۰۲", "140", "تمدید قرارداد", "50%", "a_b"})
        QTest::newRow(text) << QString::fromUtf8(text) << true;
    // Texts that find nothing are added one by one, as the loop above marks each of its texts as
    // found.
    QTest::newRow("no such word") << QStringLiteral("نیست") << false;
    // Wildcard characters stay characters.
    QTest::newRow("a percent sign between letters") << QStringLiteral("درخو%ست") << false;
    // The same text finds subjects in the wildcard search, where the underscore stands for any
    // letter; taken literally it occurs in no subject.
    QTest::newRow("an underscore between letters") << QStringLiteral("د_خ") << false;
}

void tst_contains_search::plain_text_same_rows_as_plain_search()
{
    // Through the subject index where the text holds no wildcard
    // character, every character as typed: the rows of the plain search
    // that escapes them.
    QFETCH(QString, text);
    QFETCH(bool, some);
    // Differs from found() in calling contains_text, which takes % and _ as plain characters, so
    // the helper cannot be used here.
    store::declared_query q(*conn_, QStringLiteral("kavon_sanad"));
    q.select({QStringLiteral("daftar_num")}).equal(QStringLiteral("company"), 1)
        .contains_text(QStringLiteral("mozoh"), text).order_by(QStringLiteral("daftar_num"));
    const routines::record_set rows = q.rows();
    QStringList indexed;
    for (const QVariantList& r : rows.rows())
        indexed << r[0].toString();
    // Puts a backslash before each \, % and _, so "50%" becomes "50\%" and goes to the database as
    // "%50\%%": only the outer two signs are wildcards. The backslash itself must be escaped too,
    // or a typed one would change the meaning of the character after it.
    QString escaped;
    for (const QChar ch : text) {
        if (ch == u'\\' || ch == u'%' || ch == u'_')
            escaped += u'\\';
        escaped += ch;
    }
    // plain_like_sql takes the place of like_sql, as its pattern is the escaped one.
    QStringList plainly;
    for (const QVariantList& r : conn_->rows(QStringLiteral("SELECT daftar_num FROM kavon_sanad WHERE company = 1 AND %1 "
                                                            "ORDER BY daftar_num")
                                                 .arg(conn_->sql().plain_like_sql(QStringLiteral("mozoh"))),
                                             {u'%' + escaped + u'%'}))
        plainly << r[0].toString();
    QCOMPARE(indexed, plainly);
    QCOMPARE(!indexed.isEmpty(), some);
}

void tst_contains_search::subjects_fold_kaf_and_yeh_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::newRow("Persian stored, Arabic typed") << QStringLiteral("تمدید پیمانکار شهری") << QStringLiteral("پيمانكار شهري");
    QTest::newRow("Arabic stored, Persian typed") << QStringLiteral("تمديد پيمانكار شهري") << QStringLiteral("پیمانکار شهری");
    QTest::newRow("kaf and yeh only") << QStringLiteral("نامه يكي") << QStringLiteral("یکی");
    QTest::newRow("alef maksura stored") << QStringLiteral("مصطفى کریمی") << QStringLiteral("مصطفی کریمي");
    // Two letters, both of them folded, so neither the length nor an unchanged letter helps the
    // search.
    QTest::newRow("short word") << QStringLiteral("كي") << QStringLiteral("کی");
    QTest::newRow("kaf asked in both spellings") << QStringLiteral("دفتر مكتب") << QStringLiteral("مکتب");
    QTest::newRow("yeh asked in three spellings") << QStringLiteral("آقای كريم") << QStringLiteral("کریم");
}

void tst_contains_search::subjects_fold_kaf_and_yeh()
{
    // A subject written with one spelling is found when typed with the
    // other, through the index and without it; other subjects are not.
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    // A database for each data row, so the stored subject is the only one that can match and its
    // key is known to be 1.
    auto conn = test::fresh_database();
    test::create_tables(*conn, {QStringLiteral("kavon_sanad")});
    int n = 0;
    // The subject under test comes first and gets key 1. The second subject also contains a yeh,
    // so folding that matched too freely would bring in key 2.
    for (const QString& subject : {stored, QStringLiteral("موضوع دیگر"), QStringLiteral("other")})
        test::put_row(*conn, QStringLiteral("kavon_sanad"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("no_sanad"), 1},
                       {QStringLiteral("daftar_num"), ++n}, {QStringLiteral("mozoh"), subject}});
    const QString t = QStringLiteral("kavon_sanad");
    QCOMPARE(found(*conn, t, QStringLiteral("mozoh"), typed), QStringList{"1"});
    QCOMPARE(found_plainly(*conn, t, QStringLiteral("mozoh"), typed), QStringList{"1"});
}

void tst_contains_search::any_of_several_columns_folds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // 00003 matches by its family. 00004 is named with the same word but without the last yeh, so
    // it stays out here and comes in only with the shorter text of the next row.
    QTest::newRow("Persian typed") << QStringLiteral("کریمی") << QStringList{"00003"};
    QTest::newRow("Arabic typed") << QStringLiteral("كريم") << QStringList{"00003", "00004"};
    QTest::newRow("yeh alone") << QStringLiteral("علی") << QStringList{"00002", "00003"};
    QTest::newRow("nothing") << QStringLiteral("کیمیا") << QStringList{};
}

void tst_contains_search::any_of_several_columns_folds()
{
    // A word looked for in the name or the family at once.
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    // The two columns are joined by "or": in the "Arabic typed" row 00003 is found by its family
    // and 00004 by its name, and the result is one list in order of serial.
    store::declared_query q(*conn_, QStringLiteral("file_person"));
    q.select({QStringLiteral("serial")})
        .equal(QStringLiteral("company"), 1)
        .contains_any({QStringLiteral("name"), QStringLiteral("family")}, text)
        .order_by(QStringLiteral("serial"));
    const routines::record_set rows = q.rows();
    QStringList got;
    for (const QVariantList& r : rows.rows())
        got << r[0].toString();
    QCOMPARE(got, expected);
}

void tst_contains_search::index_tables_are_not_layout_tables()
{
    // Whatever an engine builds an index of is no table of the layout: the
    // layout check, copies and maintenance see the declared tables alone.
    const catalogue cat = conn_->sql().read_catalogue(*conn_);
    // Names are gathered and sorted before the comparison, so any extra table an engine keeps for
    // its index would show as an additional name.
    QStringList names;
    for (const auto& [key, table] : cat)
        names << key;
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("file_person"), QStringLiteral("kavon_sanad"), QStringLiteral("stock_part")}));
    // The index must still be known in both ways, in the catalogue's entry for its table and by a
    // direct question, though its inner tables are hidden.
    QVERIFY(cat.at(QStringLiteral("file_person")).indexes.contains(QStringLiteral("name_search")));
    QVERIFY(conn_->sql().index_exists(*conn_, QStringLiteral("file_person"), QStringLiteral("name_search")));
}

void tst_contains_search::dropped_for_a_bulk_fill_and_made_again()
{
    // Rows written while the index is dropped are found once it is made
    // again; the layout check misses it meanwhile.
    auto conn = test::fresh_database();
    test::create_tables(*conn, {QStringLiteral("file_person")});
    const table_def& t = schema::year().table(QStringLiteral("file_person"));
    // Points at the entry inside the layout, so the drop and the making again use one and the same
    // definition. Were there several such indexes, the last would be taken; the check below stops
    // the test if there is none.
    const index_def* searched = nullptr;
    for (const index_def& i : t.indexes)
        if (i.contains)
            searched = &i;
    QVERIFY(searched);
    // One row is written before the drop, one while the index is gone and one after it is back.
    // All three families share the fragment searched for, so a missing serial tells which phase
    // was lost.
    person(*conn, 1, QStringLiteral("00001"), QStringLiteral("نام"), QStringLiteral("پيش از پر کردن"));
    // Dropping and making an index may take several statements, and they are run in the order the
    // dialect gives them.
    for (const QString& statement : conn->sql().drop_index_sql(t.name, *searched))
        conn->exec(statement);
    QVERIFY(!conn->sql().index_exists(*conn, t.name, searched->name));
    person(*conn, 1, QStringLiteral("00002"), QStringLiteral("نام"), QStringLiteral("در پر کردن"));
    for (const QString& statement : conn->sql().create_index_sql(t.name, *searched))
        conn->exec(statement);
    QVERIFY(conn->sql().index_exists(*conn, t.name, searched->name));
    QCOMPARE(found(*conn, t.name, QStringLiteral("family"), QStringLiteral("پر کردن")), (QStringList{"00001", "00002"}));
    // Making the index again must also restore its upkeep: this row is written afterwards and has
    // to be found with no further step.
    person(*conn, 1, QStringLiteral("00003"), QStringLiteral("نام"), QStringLiteral("پس از پر کردن"));
    QCOMPARE(found(*conn, t.name, QStringLiteral("family"), QStringLiteral("پر کردن")),
             (QStringList{"00001", "00002", "00003"}));
}

void tst_contains_search::upgrade_makes_and_keeps_the_index_data()
{
    // False means the upgrade has to make the index as well as widen the column; true means the
    // index exists already and must survive the change of its table.
    QTest::addColumn<bool>("searchable_before");
    QTest::newRow("older database without the index") << false;
    QTest::newRow("index there before its table changes") << true;
}

void tst_contains_search::upgrade_makes_and_keeps_the_index()
{
    // The upgrade widens `family`: SQLite rebuilds the table, which numbers
    // its rows afresh (the deleted row's gap closes) and drops its triggers.
    QFETCH(bool, searchable_before);
    // Built from the older declaration by hand instead of through create_tables, which would not
    // give the narrower `family`.
    auto conn = test::fresh_database();
    const schema older = schema::parse(file_person_declaration(60, searchable_before));
    const schema current = schema::parse(file_person_declaration(100, true));
    for (const QString& statement : conn->sql().create_table_sql(older.table(QStringLiteral("file_person"))))
        conn->exec(statement);
    // Serials 00001 to 00006, each with its own number at the end of the family, so a search can
    // tell one row from another. The pattern holds for single digits only.
    for (int i = 1; i <= 6; ++i)
        person(*conn, 1, QStringLiteral("0000%1").arg(i), QStringLiteral("نام"), QStringLiteral("خانواده شماره %1").arg(i));
    // The gap is what makes renumbering visible. Rows 1, 3, 4, 5 and 6 become 1 to 5, so an index
    // that kept the old numbers would answer a search for number 5 with 00006, the row now in
    // fifth place.
    conn->exec(QStringLiteral("DELETE FROM file_person WHERE serial = '00002'"));

    // The layout has to be out of date first, or the upgrade would have nothing to do and the
    // checks after it would prove nothing.
    QVERIFY(!check_year_layout(*conn, current).current());
    upgrade_table_layouts(*conn, current);
    QVERIFY(check_year_layout(*conn, current).current());

    const QString fragment = QStringLiteral("شماره ");
    QCOMPARE(found(*conn, QStringLiteral("file_person"), QStringLiteral("family"), fragment),
             (QStringList{"00001", "00003", "00004", "00005", "00006"}));
    // A text belonging to one row only: it shows that index entries still lead to their own rows,
    // which the shared fragment above cannot show so sharply.
    QCOMPARE(found(*conn, QStringLiteral("file_person"), QStringLiteral("family"), QStringLiteral("شماره 5")),
             QStringList{"00005"});

    // Changes after the upgrade reach the index.
    person(*conn, 1, QStringLiteral("00007"), QStringLiteral("نام"), QStringLiteral("خانواده شماره 7"));
    conn->exec(QStringLiteral("UPDATE file_person SET family = ? WHERE serial = '00003'"), {QStringLiteral("دیگر")});
    conn->exec(QStringLiteral("DELETE FROM file_person WHERE serial = '00005'"));
    // A family as wide as only the upgrade allows.
    conn->exec(QStringLiteral("UPDATE file_person SET family = ? WHERE serial = '00006'"),
               {QStringLiteral("شماره ") + QString(80, u'ب')});
    // 00003 was reworded, 00005 deleted and 00007 added. 00006 still has the fragment, now
    // followed by 80 letters: 6 + 80 = 86 characters, above the old width of 60 and within the new
    // 100.
    QCOMPARE(found(*conn, QStringLiteral("file_person"), QStringLiteral("family"), fragment),
             (QStringList{"00001", "00004", "00006", "00007"}));
    QCOMPARE(found(*conn, QStringLiteral("file_person"), QStringLiteral("family"), QStringLiteral("دیگر")),
             QStringList{"00003"});
    // Found before the delete, so this shows that the entry has left the index and not only that
    // the row is gone.
    QCOMPARE(found(*conn, QStringLiteral("file_person"), QStringLiteral("family"), QStringLiteral("شماره 5")),
             QStringList{});
    QCOMPARE(found(*conn, QStringLiteral("file_person"), QStringLiteral("family"), QStringLiteral("ببب")),
             QStringList{"00006"});
}


void tst_contains_search::rows_deleted_keep_the_index_in_step_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<bool>("committed");
    // Rows left of 12000, of which 11000 are in company 2 and 1000 in company 1. "A few" removes
    // serials 10501 to 11000, 500 rows, and leaves 11500. The rolled back delete leaves all 12000.
    QTest::addColumn<int>("left");
    QTest::newRow("most of the table") << "company = ?" << QVariantList{2} << true << 1000;
    QTest::newRow("most, rolled back") << "company = ?" << QVariantList{2} << false << 12000;
    QTest::newRow("a few") << "company = ? AND serial > ?" << QVariantList{2, 10500} << true << 11500;
    QTest::newRow("every row") << "" << QVariantList{} << true << 0;
}

void tst_contains_search::rows_deleted_keep_the_index_in_step()
{
    // The rows a delete leaves, whichever way the engine takes: those the
    // condition did not pick, found through the contains-search index as
    // by the plain search, and the index kept in step afterwards.
    QFETCH(QString, where);
    QFETCH(QVariantList, params);
    QFETCH(bool, committed);
    QFETCH(int, left);
    auto conn = test::fresh_database();
    const QString table = QStringLiteral("gharar_sanad");
    test::create_tables(*conn, {table});
    // One recursive statement counts from 1 to 12000 and writes all rows at once. Serials above
    // 11000 go to company 1, the company that found() searches, so the deletes on company 2 leave
    // its rows alone.
    conn->exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, date, company) WITH RECURSIVE n(i) AS "
                              "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
                              "SELECT i, 'G' || i, '1403/01/01', CASE WHEN i > 11000 THEN 1 ELSE 2 END FROM n"));
    {
        // The inner block ends the transaction before anything is counted. Without the commit,
        // leaving the block undoes the delete, which the count of 12000 confirms.
        transaction tx(*conn);
        conn->sql().delete_rows(*conn, table, where, params);
        if (committed)
            tx.commit();
    }
    QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM gharar_sanad")).toInt(), left);
    // The rows kept were written last: put back, they are numbered anew.
    const QStringList shown = found(*conn, table, QStringLiteral("number"), QStringLiteral("G115"));
    QCOMPARE(shown, found_plainly(*conn, table, QStringLiteral("number"), QStringLiteral("G115")));
    // G115 and G1150 to G1159 contain the text too, but they are in company 2 and so never
    // counted, even when the delete was rolled back.
    QCOMPARE(shown.size(), left == 0 ? 0 : 100);   // G11500 to G11599
    // Serial 20000 lies outside the filled range, so it is free in every case. The search for
    // "-ne" takes letters from the middle of the number and can fit no number beginning with G.
    conn->exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, date, company) VALUES (20000, 'Z-new', '1403/01/01', 1)"));
    QCOMPARE(found(*conn, table, QStringLiteral("number"), QStringLiteral("-ne")), QStringList{"20000"});
    conn->exec(QStringLiteral("DELETE FROM gharar_sanad WHERE serial = 20000"));
    QVERIFY(found(*conn, table, QStringLiteral("number"), QStringLiteral("-ne")).isEmpty());
}

KAVON_DB_TEST_MAIN(tst_contains_search)
void tst_contains_search::sorted_when_led_keeps_rows_and_order_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("descending");
    // The greatest number of rows to ask for; 0 means no limit.
    QTest::addColumn<int>("most");
    // Six rows: each of the three searches in both directions. The one-letter text covers the case
    // where the index cannot lead, and the request to sort must then change nothing in the answer.
    for (const bool descending : {false, true}) {
        const char* way = descending ? "descending" : "ascending";
        QTest::addRow("indexed, %s", way) << QStringLiteral("قرارداد") << descending << 0;
        QTest::addRow("indexed, first rows, %s", way) << QStringLiteral("کار") << descending << 3;
        QTest::addRow("too short for the index, %s", way) << QStringLiteral("ک") << descending << 4;
    }
}

void tst_contains_search::sorted_when_led_keeps_rows_and_order()
{
    // Rows a contains-search index finds, sorted rather than walked along
    // the order: the same rows in the same order, a first part of them too.
    QFETCH(QString, text);
    QFETCH(bool, descending);
    QFETCH(int, most);
    const QString t = QStringLiteral("kavon_sanad");
    const QString key = QStringLiteral("daftar_num");
    // Runs one query with or without sorted_when_led and is otherwise the same both times, so any
    // difference between the two lists comes from that call.
    const auto keys = [&](bool sorted) {
        store::declared_query q(*conn_, t);
        q.select({key}).equal(QStringLiteral("company"), 1).contains(QStringLiteral("mozoh"), text).order_by(key, descending);
        if (sorted)
            q.sorted_when_led();
        if (most > 0)
            q.limit(most);
        const routines::record_set rows = q.rows();
        QStringList out;
        for (const QVariantList& r : rows.rows())
            out << r[0].toString();
        return out;
    };
    QStringList plain = found_plainly(*conn_, t, QStringLiteral("mozoh"), text);
    // The keys are text by now, so they are compared as numbers: as text "10" would come before
    // "9". This also turns the ascending list round for the descending rows.
    std::sort(plain.begin(), plain.end(), [descending](const QString& a, const QString& b) {
        return descending ? a.toInt() > b.toInt() : a.toInt() < b.toInt();
    });
    // Cut only after sorting, so a limit of 3 in descending order means the three highest keys, as
    // the query must give them too.
    if (most > 0)
        plain = plain.mid(0, most);
    // Comes before the comparisons, as empty lists would agree whatever the order or the limit.
    QVERIFY(!plain.isEmpty());
    QCOMPARE(keys(true), plain);
    QCOMPARE(keys(false), plain);
}

#include "tst_contains_search.moc"
