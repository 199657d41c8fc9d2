// The asset card on the engine under test: labels and their numbers, the
// card's rules in their order, the save (every column and line kept, the
// columns no screen sets kept, the runs' rows counted and given the card's
// account, method, life and rate, also while a second station changes,
// deletes or relabels the card, a change of label moving every row, the
// duplicate refused also between two stations, a failure leaving
// nothing), the proposal of a new label and the delete.
#include <QtTest>
#include <limits>

#include "assets/asset_card.h"
#include "assets/asset_sums.h"
#include "database/asset_types.h"
#include "database/connection.h"
#include "database/db_error.h"
#include "database/store/code_rewrite.h"
#include "database/store/kept_sums.h"
#include "database/store/register_store.h"
#include "database/store/usage_registry.h"
#include "services/data/persian_date.h"
#include "tests/assets/typed_card.h"
#include "tests/assets/booked_sums.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;
using store::declared_record;
using store::declared_row;
using store::save_outcome;

namespace {

// The list serves three ends: initTestCase creates these tables, init empties them before a test,
// and failure_leaves_nothing reads the company column of each. A table added here therefore needs
// a company column. The code tables are created from a list of their own, so the codes put in once
// outlast the emptying.
const QStringList card_tables{QStringLiteral("amval_sanad"),   QStringLiteral("amval_situation"),
                              QStringLiteral("amval_shakhas"), QStringLiteral("amval_asset"), QStringLiteral("amval_asset_sums"), QStringLiteral("amval_asset_line_sums"),
                              QStringLiteral("amval_sanad_save"), QStringLiteral("amval_carbar_control"),
                              QStringLiteral("amval_setup"),   QStringLiteral("amval_machine"),
                              QStringLiteral("amval_tamir"),   QStringLiteral("amval_gardan")};

// Expected texts hold Persian, so they must be read as UTF-8; fromLatin1 would turn each letter
// into two wrong ones.
QString s(const char* text) { return QString::fromUtf8(text); }
// Builds the whole refusal around a bare reason. The blanks at both ends of the reasons belong to
// the message, which the tests compare character for character.
QString refused(const char* reason) { return asset_texts::refusal(QString::fromUtf8(reason)); }

} // namespace

// The tests share one connection and one set of tables, and each starts with the tables of
// card_tables empty. That is why many checks read a whole table without naming a label or a
// company: whatever stands there was written by the test itself.
class tst_asset_card : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;

    // A store works on the connection it is built with. A test that plays a second station must
    // pass that station's own connection, or both saves would run in one session and neither could
    // wait for the other.
    store::register_store cards(connection& conn) { return store::register_store(*asset_card_register(), test::store_login(conn)); }
    store::register_store cards() { return cards(*conn_); }

    // A card as the screen hands it in: every rule met, two placements, an
    // attribute and an added value.
    static declared_record typed(const QString& label = QStringLiteral("100"))
    {
        // The fixture must pass all the rules as it stands, since rules() breaks one thing at a
        // time and expects that one refusal. Changing a value here moves the limits the rule rows
        // are built around, such as the service date 1402/01/15 and the cost 1000.
        declared_record r;
        // Values go in as the text a box holds, for instance "1,500"; turning that into the number
        // 1500 is left to the save, and round_trip checks it.
        const auto set = [&r](const char* column, const QVariant& v) { r.row.set(QString::fromLatin1(column), v); };
        set("label", label);
        set("label_name", s("ميز كار"));
        set("pelak", QStringLiteral("P-1"));
        set("barcode", QStringLiteral("B-1"));
        set("serial", QStringLiteral("S-9"));
        set("model", QStringLiteral("M-2"));
        set("part", QStringLiteral("12"));
        set("unit", s("عدد"));
        set("tabag", s("اداري"));
        set("band", s("مبلمان"));
        set("moein", QStringLiteral("11"));
        set("moein_asset", QStringLiteral("8101"));
        set("taf_asset", QStringLiteral("20"));
        set("kharid_price", QStringLiteral("1,500"));
        set("tamam", QStringLiteral("1000"));
        set("date", QStringLiteral("1402/01/15"));
        set("ravash", s("مستقيم"));
        set("mofid", QStringLiteral("5"));
        set("zarib", QString());
        set("tolid", QString());
        set("asset_first", QStringLiteral("100"));
        set("asset_before", QStringLiteral("50"));
        set("attach", s("توضيح"));
        set("amani", 1);
        set("amani_person", s("احمد"));
        set("car", 1);
        set("car_number", QStringLiteral("12ب345"));
        // Order matters: the later placement is the one the card itself takes over, so round_trip
        // expects stock 2, center 002 and the building of the second row on the card. The two rows
        // fill different columns, which shows that a value missing from one is not carried over
        // from the other.
        r.lines[asset_lines::placements] = {
            declared_row{{QStringLiteral("date"), QStringLiteral("1402/01/15")}, {QStringLiteral("person"), s("علي")},
                         {QStringLiteral("stock"), QStringLiteral("1")},     {QStringLiteral("center"), QStringLiteral("001")},
                         {QStringLiteral("projeh"), QStringLiteral("0")},    {QStringLiteral("moavan"), s("مالي")},
                         {QStringLiteral("room"), QStringLiteral("12")}},
            declared_row{{QStringLiteral("date"), QStringLiteral("1402/03/01")}, {QStringLiteral("person"), s("رضا")},
                         {QStringLiteral("stock"), QStringLiteral("2")},     {QStringLiteral("center"), QStringLiteral("002")},
                         {QStringLiteral("projeh"), QStringLiteral("7")},    {QStringLiteral("building"), s("مركزي")},
                         {QStringLiteral("attach"), s("انتقال")}}};
        // The second attribute has a name but no text, and such a row is not stored. The tests
        // therefore find one attribute row per card, not two.
        r.lines[asset_lines::attributes] = {
            declared_row{{QStringLiteral("shakhas"), s("رنگ")}, {QStringLiteral("attach"), s("قهوه اي")}},
            declared_row{{QStringLiteral("shakhas"), s("جنس")}, {QStringLiteral("attach"), QString()}}};
        // The undated second row is dropped by the save, so the stored card shows 200 added and a
        // book value of 1000 + 200 - 100 - 50 = 1050. The blank depreciation of the first row is
        // stored as 0.
        r.lines[asset_lines::values] = {
            declared_row{{QStringLiteral("date"), QStringLiteral("1402/06/31")}, {QStringLiteral("add_asset"), QStringLiteral("200")},
                         {QStringLiteral("asset"), QString()}, {QStringLiteral("attach"), s("تعمير")},
                         {QStringLiteral("center"), QStringLiteral("001")}, {QStringLiteral("projeh"), QStringLiteral("0")},
                         {QStringLiteral("stock"), QStringLiteral("1")}},
            declared_row{{QStringLiteral("date"), QString()}, {QStringLiteral("add_asset"), QStringLiteral("70")}}};
        return r;
    }

    // The null second argument says that no stored card stands behind the record, so it is saved
    // as a new one. An existing card is saved by handing over the record as it was loaded, which
    // the store compares with what stands now.
    save_outcome save_new(const declared_record& r) { return cards().save(r, nullptr); }

    QStringList rows(const QString& sql, const QVariantList& params = {})
    {
        // Each row comes back as one string with its columns joined by '|', so an expected row
        // reads like "200|0|1050" and an empty column shows as nothing between two bars.
        return test::joined_rows(*conn_, sql, params);
    }
    // With no row at all this gives an empty string, the same as a row whose one column is empty.
    // Compare against a text that is not empty, or use rows() where the absence of a row matters.
    QString one(const QString& sql, const QVariantList& params = {}) { return rows(sql, params).value(0); }

    // A depreciation row as a run writes it, with the card's sums moved.
    static void run_row(connection& conn, const QString& at, qint64 amount, const QString& date)
    {
        // The place 50 lies well above the places the card's own lines get, which count from 0, so
        // a test can tell the two kinds apart by radif. Account, life and rate are left unset
        // here, so that a later save can be seen filling them in.
        test::put_row(conn, QStringLiteral("amval_asset"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("label"), at}, {QStringLiteral("date"), date},
                       {QStringLiteral("asset"), amount}, {QStringLiteral("add_asset"), 0}, {QStringLiteral("radif"), 50},
                       {QStringLiteral("ravash"), s("مستقيم")}});
        // Both figures move by the same amount, which keeps the book value equal to cost plus
        // additions less depreciation. For the fixture card a run of 300 takes daftar from 1050 to
        // 750.
        conn.exec(QStringLiteral("UPDATE amval_sanad SET asset = asset + ?, daftar = daftar - ? WHERE company = 1 AND label = ?"),
                  {amount, amount, at});
        // The kept sums are booked under an empty account because the row above has none. Without
        // this step the kept sums would no longer agree with the sums worked out from the rows,
        // and the tests comparing the two would fail before any save was at fault.
        store::change_sums(conn, booked_sums(), {{{1, date, QString()}, amount, 1}});
    }

private slots:
    void initTestCase()
    {
        // Runs once for the whole class. The tables must exist before the codes are put in, and
        // the codes before the first card is saved.
        conn_ = test::fresh_database();
        test::create_tables(*conn_, card_tables + test::card_code_tables);
        test::put_card_codes(*conn_);
    }

    // Qt Test calls this before every data row as well as before every plain test, so rows of one
    // _data table cannot see each other's cards.
    void init()
    {
        // Emptying the settings table matters as much as emptying the cards: a row left there by
        // cost_checks_follow_settings would switch the cost checks off for tests that expect them
        // on.
        for (const QString& t : card_tables)
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(t));
    }

    // Labels order by their bytes: 10 before 9; the number is the leading
    // digits, saturating.
    void labels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("number");
        // The leading zero is lost in the number but kept in the label, so "0123" and "123" are
        // two labels with one number.
        QTest::newRow("0123") << "0123" << qint64(123);
        // Reading stops at the first character that is no digit, so a label that starts with a
        // letter counts as 0 even though a digit follows.
        QTest::newRow("A7") << "A7" << qint64(0);
        QTest::newRow("12A") << " 12A " << qint64(12);
        // Twenty-five digits do not fit 64 bits. The number stops at the largest value instead of
        // wrapping round to a small or negative one.
        QTest::newRow("25 digits") << "1234567890123456789012345" << std::numeric_limits<qint64>::max();
        QTest::newRow("empty") << "" << qint64(0);
    }
    void labels()
    {
        QFETCH(QString, text);
        QFETCH(qint64, number);
        // The free function and the label type are checked against the same figures, so the two
        // ways to a label's number cannot drift apart.
        QCOMPARE(label_number(text), number);
        QCOMPARE(asset_label(text).number(), number);
        // The blanks around 10 must be gone before the comparison: a blank sorts before a digit,
        // so " 10 " would otherwise come ahead of "1", and its text would not read "10" below.
        std::vector<asset_label> sorted{asset_label(QStringLiteral("9")), asset_label(QStringLiteral("1")),
                                        asset_label(QStringLiteral(" 10 "))};
        std::sort(sorted.begin(), sorted.end());
        QStringList order;
        for (const asset_label& l : sorted)
            order << l.text();
        QCOMPARE(order, (QStringList{"1", "10", "9"}));
        // The database orders them the same.
        for (const char* l : {"9", "1", "10"})
            test::put_row(*conn_, QStringLiteral("amval_sanad"), {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QString::fromLatin1(l)}});
        // The same order is expected of the column. If the database compared labels as numbers or
        // by a language's rules, a list sorted in memory and one sorted by a query would disagree.
        QCOMPARE(rows(QStringLiteral("SELECT label FROM amval_sanad WHERE company = 1 ORDER BY label")), order);
    }

    // Amounts as the boxes give them: separators dropped, any digits, a
    // fraction rounded half away from zero.
    void amounts_data()
    {
        QTest::addColumn<QString>("typed");
        // The column cannot hold an empty optional, so -1 stands for it. This works as long as no
        // row types an amount that really is -1, since the two could not be told apart.
        QTest::addColumn<qlonglong>("amount");   // -1: empty
        QTest::newRow("12.6") << "12.6" << qlonglong(13);
        QTest::newRow("12.5") << "12.5" << qlonglong(13);
        QTest::newRow("12.4") << "12.4" << qlonglong(12);
        QTest::newRow("separators") << "1,500,000" << qlonglong(1500000);
        QTest::newRow("Persian digits") << "۱۲۳" << qlonglong(123);
        QTest::newRow("empty") << " " << qlonglong(-1);
        // A point without a digit is no number and counts as empty rather than as 0.
        QTest::newRow("a point alone") << "." << qlonglong(-1);
        // Read exactly: a double holds no more than fifteen digits whole.
        QTest::newRow("the widest amount") << "9,223,372,036,854,775,807" << qlonglong(9223372036854775807LL);
        QTest::newRow("eighteen digits") << "123456789012345678" << qlonglong(123456789012345678LL);
        // Here rounding and exactness meet: the half must lift the last digit from 8 to 9. A
        // detour through double would already have lost the last digits before the rounding.
        QTest::newRow("eighteen digits and a half") << "123456789012345678.5" << qlonglong(123456789012345679LL);
        // One more than the widest amount is treated as empty. This differs from label_number,
        // which stops at the top value, so the two readings must not be swapped for one another.
        QTest::newRow("past the widest") << "9223372036854775808" << qlonglong(-1);
        // The lowest value has no positive counterpart in 64 bits, so reading the digits first and
        // turning the sign afterwards in the same type would overflow.
        QTest::newRow("the smallest amount") << "-9,223,372,036,854,775,808" << std::numeric_limits<qlonglong>::min();
        // Away from zero means down for a negative amount: -12.5 gives -13, while rounding up
        // would give -12.
        QTest::newRow("a negative half") << "-12.5" << qlonglong(-13);
    }
    void amounts()
    {
        QFETCH(QString, typed);
        QFETCH(qlonglong, amount);
        const std::optional<qint64> got = typed_amount(typed);
        // The optional is folded into the -1 of the data table, so one comparison covers both the
        // amounts and the empty cases.
        QCOMPARE(got ? qlonglong(*got) : qlonglong(-1), amount);
    }

    void book_value_and_state()
    {
        // The first two figures are added and the other three taken off: 1000 + 200 - 300 - 100 -
        // 50 = 750.
        QCOMPARE(book_value(1000, 200, 300, 100, 50), qint64(750));
        // Figures at the ends of their columns: worked out wide, never
        // wrapped round to the other sign.
        constexpr qint64 top = std::numeric_limits<qint64>::max(), bottom = std::numeric_limits<qint64>::min();
        QCOMPARE(book_value(top, top, 0, 0, 0), top);
        QCOMPARE(book_value(bottom, 0, top, top, 0), bottom);
        // The result is limited once, at the end. Top + top exceeds 64 bits on the way, yet taking
        // top off twice gives exactly 0; limiting the sum halfway would leave -top instead.
        QCOMPARE(book_value(top, top, top, top, 0), qint64(0));
        // These four lines fix which state wins when several flags are set: lost goes before sold,
        // and sold before scrapped. In use is the text left when no flag is set.
        QCOMPARE(asset_state_text(false, false, false, false), s("در حال بهره برداري"));
        QCOMPARE(asset_state_text(true, true, false, false), s("فروش رفته"));
        QCOMPARE(asset_state_text(true, true, true, true), s("مفقود شده"));
        QCOMPARE(asset_state_text(true, false, false, false), s("اسقاط شده"));
    }

    // The proposal: the largest number of the labels plus one.
    void proposal_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("none") << QStringList{} << "1";
        QStringList nine, ten;
        for (int i = 1; i <= 10; ++i)
            (i < 10 ? nine : ten) << QString::number(i);
        // The case of ten labels needs 1 to 9 as well. By bytes "9" is the last of them, so a
        // proposal taken from the last label in text order would offer 10, which is already there.
        ten = nine + ten;
        QTest::newRow("1 to 9") << nine << "10";
        QTest::newRow("1 to 10") << ten << "11";
        // By bytes "77" comes last, but 123 is the larger number, so 124 is proposed, and without
        // the leading zeros.
        QTest::newRow("000123") << QStringList{"000123", "77"} << "124";
        // A label without leading digits counts as 0, so the proposal is 1, as for an empty table.
        QTest::newRow("A7") << QStringList{"A7"} << "1";
    }
    void proposal()
    {
        QFETCH(QStringList, labels);
        QFETCH(QString, proposed);
        for (const QString& l : labels)
            test::put_row(*conn_, QStringLiteral("amval_sanad"), {{QStringLiteral("company"), 1}, {QStringLiteral("label"), l}});
        // A second company with a much larger label shows that the search stays within the company
        // asked for; otherwise 5001 would be proposed.
        test::put_row(*conn_, QStringLiteral("amval_sanad"), {{QStringLiteral("company"), 2}, {QStringLiteral("label"), QStringLiteral("5000")}});
        QCOMPARE(next_label(*conn_, 1), proposed);
    }

    // Each rule as the first that fails, with its text and focus.
    void rules_data()
    {
        // The card column holds just the changes made to typed(), keyed by column name. An empty
        // message means that the card must be saved, and its focus is then not looked at.
        QTest::addColumn<QVariantMap>("card");
        QTest::addColumn<QString>("value_date");   // the first value row's date, when given
        QTest::addColumn<QString>("place_date");   // the first placement's date, when given
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString tail = asset_texts::refused_tail;
        // The two dates replace the first row's date in the value and placement lines, and an
        // empty string leaves the fixture's date alone. To test a blank date, pass the blank mask
        // "    /  /  ", which is not an empty string.
        const auto row = [](const char* name, QVariantMap card, const QString& message, const char* focus,
                            const QString& value_date = {}, const QString& place_date = {}) {
            QTest::newRow(name) << card << value_date << place_date << message << QString::fromLatin1(focus);
        };
        // Earlier than the service date 1402/01/15 of the fixture. Dates of this form, with fixed
        // widths and the year first, sort as text in the order of the calendar.
        const QString early = QStringLiteral("1401/12/01");
        row("1 label", {{"label", ""}}, refused(" پلاك دارايي وارد نشده است "), "label");
        // This message is put together from the tail and the reason instead of going through
        // refused(), so its parts stand in another order than in the neighbouring rows.
        row("2 scrapped, no date", {{"asghat", 1}}, tail + "\r\r" + s(" تاريخ اسقاط وارد نشده است "), "asghat_date");
        row("3 scrapping date, not scrapped", {{"asghat_date", "1402/05/01"}},
            refused(" تاريخ اسقاط وارد شده ولي اسقاط شده انتخاب نشده است "), "asghat");
        row("4 lost, no date", {{"mafgod", 1}}, refused(" تاريخ مفقود شده وارد نشده است "), "mafgod_date");
        row("5 loss date, not lost", {{"mafgod_date", "1402/05/01"}},
            refused(" تاريخ مفقود شده وارد شده ولي مفقود شده انتخاب نشده است "), "mafgod");
        row("6 sold, no date", {{"sale", 1}}, refused(" تاريخ فروش وارد نشده است "), "sale_date");
        row("7 sale date, not sold", {{"sale_date", "1402/05/01"}},
            refused(" تاريخ فروش وارد شده ولي فروش رفته انتخاب نشده است "), "sale");
        row("8 bought, no date", {{"kharid", 1}}, refused(" تاريخ خريد وارد نشده است "), "kharid_date");
        row("9 bought after service", {{"kharid_date", "1402/02/01"}},
            refused(" تاريخ خريد نميتواند از تاريخ بهره برداري بزرگتر باشد "), "kharid_date");
        // Two rules are broken here, and the expected message is that of the earlier one. With a
        // blank service date a purchase date counts as later, whatever it is, so rule 9 answers
        // before rule 20 is reached.
        row("9 before 20: no service date", {{"kharid_date", "1390/01/01"}, {"date", "    /  /  "}},
            refused(" تاريخ خريد نميتواند از تاريخ بهره برداري بزرگتر باشد "), "kharid_date");
        row("10 sold before service", {{"sale", 1}, {"sale_date", early}},
            refused(" تاريخ فروش نميتواند از تاريخ بهره برداري كوچكتر باشد "), "sale_date");
        row("11 lost before service", {{"mafgod", 1}, {"mafgod_date", early}},
            refused(" تاريخ مفقودي نميتواند از تاريخ بهره برداري كوچكتر باشد "), "mafgod_date");
        row("12 scrapped before service", {{"asghat", 1}, {"asghat_date", early}},
            refused(" تاريخ اسقاط نميتواند از تاريخ بهره برداري كوچكتر باشد "), "asghat_date");
        row("13 lent before service", {{"amani_date", early}},
            refused(" تاريخ اماني نميتواند از تاريخ بهره برداري كوچكتر باشد "), "amani_date");
        row("14 name", {{"label_name", " "}}, refused(" نام كالا وارد نشده است "), "label_name");
        row("15 unit", {{"unit", ""}}, refused(" واحد دارايي وارد نشده است "), "unit");
        row("16 cost", {{"tamam", ""}}, refused(" مبلغ قيمت تمام شده وارد نشده است "), "tamam");
        // 1271 is one above 1000 + 200 + 70, the cost with both value rows of the fixture. The
        // focus is the name of a box on the screen and need not be the column's name, as
        // masset_first shows against asset_first.
        row("17 start of year over cost and added", {{"asset_first", "1271"}},
            refused(" استهلاك انباشته ابتداي دوره بيش از قيمت تمام شده وارد شده است "), "masset_first");
        row("18 before placement over cost", {{"asset_before", "1,271"}},
            refused(" استهلاك انباشته قبل از استقرار بيش از قيمت تمام شده وارد شده است "), "masset_before");
        // The salvage value is held against the cost alone: 1001 is refused though cost and
        // additions together come to far more.
        row("19 salvage over cost", {{"asghat_price", "1001"}}, refused(" ارزش اسقاط بيش از قيمت تمام شده وارد شده است "),
            "asghat_price");
        row("20 service date", {{"date", "    /  /  "}}, refused(" تاريخ بهره برداري وارد نشده است "), "date");
        row("21 life", {{"mofid", ""}}, refused(" عمر مفيد مشخص نشده است "), "mofid");
        // The fixture leaves rate and ceiling empty, so changing the method is enough to break the
        // rule that goes with it, here and in the next row.
        row("22 rate", {{"ravash", s("نزولي")}}, refused(" ضريب مشخص نشده است "), "zarib");
        row("23 ceiling", {{"ravash", s("توليد")}}, refused(" حد ميزان توليد مشخص نشده است "), "tolid");
        row("24 asset account", {{"moein", ""}}, refused(" معين اموال مشخص نشده است "), "moein_list");
        row("25 value row before service", {}, refused(" تاريخ استهلاك و ارزش افزوده بيشتر از تاريخ بهره برداري مشخص شده است "),
            "SSDBGrid3", QStringLiteral("1401/12/29"));
        // Month 13 does not exist, but as text the date lies after the service date, so it gets
        // past rule 25 and is stopped by the check of the date itself. The expected text comes
        // from the date helper.
        row("26 value row no day", {}, date_text_problem(QStringLiteral("1402/13/01")), "SSDBGrid3",
            QStringLiteral("1402/13/01"));
        row("27 placement without date", {}, refused(" تاريخ استقراربايد مشخص شده باشد "), "SSDBGrid4", {},
            QStringLiteral("    /  /  "));
        // From the seventh month on, Persian months have 30 days at most, so 31 Mehr is no day.
        // Two texts follow each other here, the date helper's and the card's refusal.
        row("28 placement no day", {},
            date_text_problem(QStringLiteral("1402/07/31")) + "\r\r" + refused(" تاريخ صحيح وارد نشده است "), "SSDBGrid4",
            {}, QStringLiteral("1402/07/31"));
        // Edges that pass.
        row("life 0 passes", {{"mofid", "0"}}, {}, "");
        // Life is asked for because a method is set. With the method cleared, an empty life is
        // accepted, while in the row above a life of "0" counts as filled in.
        row("no method passes", {{"ravash", ""}, {"mofid", ""}}, {}, "");
        // Cost 100 plus an added 50 makes a limit of exactly 150, and the accumulated depreciation
        // may reach it. rules() swaps the value rows for this case, so the 50 is not seen here.
        row("100 + 50 vs 150 passes", {{"tamam", "100"}, {"asset_first", "150"}, {"asset_before", "0"}}, {}, "");
        row("salvage equal to cost passes", {{"asghat_price", "1000"}}, {}, "");
        row("sold and scrapped pass", {{"sale", 1}, {"sale_date", "1402/09/01"}, {"asghat", 1}, {"asghat_date", "1402/09/02"}},
            {}, "");
        // 1403 is a leap year, so its last month has a 30th day. A date check with fixed month
        // lengths would refuse this row.
        row("Esfand 30 of a leap year passes", {}, {}, "", QStringLiteral("1403/12/30"));
    }
    void rules()
    {
        QFETCH(QVariantMap, card);
        QFETCH(QString, value_date);
        QFETCH(QString, place_date);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        declared_record r = typed();
        for (auto it = card.cbegin(); it != card.cend(); ++it)
            r.row.set(it.key(), it.value());
        // Found by the start of its name, so renaming that data row would silently leave the
        // fixture's 200 and 70 in place. The limit would then be 370, and the row would pass
        // without testing the edge.
        if (QString(QTest::currentDataTag()).startsWith(QLatin1String("100 + 50"))) {
            r.lines[asset_lines::values] = {declared_row{{QStringLiteral("date"), QStringLiteral("1402/06/31")},
                                                         {QStringLiteral("add_asset"), QStringLiteral("50")}}};
        }
        if (!value_date.isEmpty())
            r.lines[asset_lines::values].front().set(QStringLiteral("date"), value_date);
        if (!place_date.isEmpty())
            r.lines[asset_lines::placements].front().set(QStringLiteral("date"), place_date);
        const save_outcome out = save_new(r);
        QCOMPARE(out.message, message);
        if (!message.isEmpty())
            QCOMPARE(out.focus, focus);
        // Looks past the message to the table: a refused card must not have been written, and an
        // accepted one exactly once.
        QCOMPARE(rows(QStringLiteral("SELECT label FROM amval_sanad")).size(), message.isEmpty() ? 1 : 0);
    }

    // The cost checks are off while the settings' `tamam` is not 0; 151
    // fails rule 17 while they are on.
    void cost_checks_follow_settings()
    {
        declared_record r = typed();
        r.row.set(QStringLiteral("tamam"), QStringLiteral("100"));
        r.row.set(QStringLiteral("asset_before"), QStringLiteral("0"));
        // With cost 100 and 50 added, 151 is one too many. The depreciation before placement is
        // set to 0 above, so that it has no part in the outcome.
        r.row.set(QStringLiteral("asset_first"), QStringLiteral("151"));
        r.lines[asset_lines::values] = {declared_row{{QStringLiteral("date"), QStringLiteral("1402/06/31")},
                                                     {QStringLiteral("add_asset"), QStringLiteral("50")}}};
        // With the settings table empty the checks are on. The focus is enough to tell which rule
        // answered, and as the refusal stores nothing, the same record can be saved as new again
        // below.
        QCOMPARE(save_new(r).focus, QStringLiteral("masset_first"));
        test::put_row(*conn_, QStringLiteral("amval_setup"), {{QStringLiteral("company"), 1}, {QStringLiteral("tamam"), 1}});
        QVERIFY(save_new(r).ok());
    }

    // Rule 0: a finalised stored card is refused, also after its label was
    // retyped to a free one; it is not deleted either.
    void finalised_card_refused()
    {
        QVERIFY(save_new(typed()).ok());
        // Set directly and before the load, so the loaded record already knows the card as final.
        // Were it set afterwards, the save could be refused because the card had changed, and the
        // rule would go untested.
        conn_->exec(QStringLiteral("UPDATE amval_sanad SET final = '1'"));
        store::register_store st = cards();
        const std::optional<declared_record> loaded = st.load(QStringLiteral("100"));
        declared_record r = *loaded;
        r.row.set(QStringLiteral("label"), QStringLiteral("555"));
        // An empty name breaks a later rule on purpose. The answer must still be the one about the
        // final document, which shows that this check comes before the rules on the typed values.
        r.row.set(QStringLiteral("label_name"), QString());
        const save_outcome out = st.save(r, &*loaded);
        QCOMPARE(out.message, refused(" سند قطعي شده ميباشد "));
        QCOMPARE(st.remove(*loaded).message, asset_texts::final_document + "\r\r" + asset_texts::remove_refused);
        QCOMPARE(rows(QStringLiteral("SELECT label FROM amval_sanad")), QStringList{"100"});
    }

    // Every column and line comes back as saved; amounts whole, the last
    // placement on the card, the sums and the book value computed, the
    // columns no screen sets kept, history and log rows written.
    void round_trip()
    {
        QVERIFY(save_new(typed()).ok());
        // These columns are filled behind the store's back, before the load, to be looked for
        // again after the second save. A save that wrote back whole rows from the screen's fields
        // alone would blank them.
        conn_->exec(QStringLiteral("UPDATE amval_sanad SET zarib1 = 4, person_ok = 'مدير', date_asset = '1402/12/29', "
                                   "final_final = 1"));
        store::register_store st = cards();
        const std::optional<declared_record> loaded = st.load(QStringLiteral("100"));
        QVERIFY(loaded);
        const declared_row& row = loaded->row;
        QCOMPARE(row.value(QStringLiteral("kharid_price")).toLongLong(), qint64(1500));
        QCOMPARE(row.text(QStringLiteral("label_name")), s("ميز كار"));
        QCOMPARE(row.text(QStringLiteral("car_number")), QStringLiteral("12ب345"));
        QCOMPARE(row.value(QStringLiteral("amani")).toInt(), 1);
        // typed() never sets stock or center on the card itself; these values, like the building
        // and the stock date below, come from its last placement.
        QCOMPARE(row.text(QStringLiteral("stock")), QStringLiteral("2"));
        QCOMPARE(row.text(QStringLiteral("center")), QStringLiteral("002"));
        QCOMPARE(row.text(QStringLiteral("building")), s("مركزي"));
        QCOMPARE(row.text(QStringLiteral("stock_date")), QStringLiteral("1402/03/01"));
        // A date left unset comes back as the blank mask and not as an empty string, so code that
        // tests for a missing date must expect the mask.
        QCOMPARE(row.text(QStringLiteral("sale_date")), QStringLiteral("    /  /  "));
        QCOMPARE(row.text(QStringLiteral("final")), QStringLiteral("0"));
        // 1000 + (200 + 70) - (0 + 100 + 50): the undated row counts in the
        // sum, as the card's checks count it, but is not stored.
        QCOMPARE(one(QStringLiteral("SELECT asset_add, asset, daftar FROM amval_sanad")), QStringLiteral("200|0|1050"));
        QCOMPARE(rows(QStringLiteral("SELECT radif, date, person, stock, moavan, attach FROM amval_situation ORDER BY radif")),
                 (QStringList{s("0|1402/01/15|علي|1|مالي|"), s("1|1402/03/01|رضا|2||انتقال")}));
        QCOMPARE(rows(QStringLiteral("SELECT radif, shakhas, attach FROM amval_shakhas")), QStringList{s("0|رنگ|قهوه اي")});
        // The line was typed without account, method or life; the 11, the method and the 5 are the
        // card's own, copied onto the row by the save.
        QCOMPARE(rows(QStringLiteral("SELECT radif, date, add_asset, asset, moein, ravash, mofid, center FROM amval_asset")),
                 QStringList{s("0|1402/06/31|200|0|11|مستقيم|5|001")});
        // Saved again unchanged: the columns no screen sets stay.
        QVERIFY(st.save(*loaded, &*loaded).ok());
        QCOMPARE(one(QStringLiteral("SELECT zarib1, person_ok, date_asset, final_final FROM amval_sanad")),
                 s("4|مدير|1402/12/29|1"));
        // Two saves leave two rows in the history and two in the log, so a save without any
        // difference is recorded as well.
        QCOMPARE(rows(QStringLiteral("SELECT sanad, no_sanad, amal FROM amval_sanad_save ORDER BY amal")),
                 (QStringList{s("100|27|ثبت"), s("100|27|درج")}));
        QCOMPARE(rows(QStringLiteral("SELECT amal, attach FROM amval_carbar_control ORDER BY amal")),
                 (QStringList{s("بروزآوري|كارت اموال به شماره پلاك 100"), s("درج|كارت اموال به شماره پلاك 100")}));
    }

    // A run writes a depreciation row while the card is open on another
    // station: the save keeps its amount, place and date, counts it, and
    // gives it with the card's own rows the card's present account,
    // method, life and rate.
    void run_row_survives_save()
    {
        QVERIFY(save_new(typed()).ok());
        store::register_store st = cards();
        // Loaded before the run books its row, so this record knows nothing of it. The save below
        // has to find the row in the database, not in the lines handed to it.
        const std::optional<declared_record> loaded = st.load(QStringLiteral("100"));
        QString failure;
        QThread* other = test::start_second_station(conn_->params(), failure, [](connection& conn2) {
            run_row(conn2, QStringLiteral("100"), 300, QStringLiteral("1402/02/31"));
        });
        // The thread must have ended before it is deleted and before failure is read, since its
        // work writes to that string. The time limit turns two stations blocking each other into a
        // failed test instead of an endless one.
        QVERIFY(other->wait(60000));
        delete other;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        declared_record r = *loaded;
        r.row.set(QStringLiteral("ravash"), s("نزولي"));
        r.row.set(QStringLiteral("zarib"), QStringLiteral("20"));
        r.row.set(QStringLiteral("mofid"), QStringLiteral("8"));
        r.row.set(QStringLiteral("moein"), QStringLiteral("12"));
        // The run has moved the card's depreciation and book value since the load, yet the save
        // goes through: those sums do not count as a change by another user, unlike the new name
        // in save_races.
        const save_outcome out = st.save(r, &*loaded);
        QVERIFY2(out.ok(), qPrintable(out.message));
        // The row of 300 keeps its place 50, as it was not on the loaded grid, while the account,
        // method, life and rate now match the card's on both rows.
        QCOMPARE(rows(QStringLiteral("SELECT asset, add_asset, radif, date, moein, ravash, mofid, zarib FROM amval_asset "
                                     "ORDER BY date")),
                 (QStringList{s("300|0|50|1402/02/31|12|نزولي|8|20"), s("0|200|0|1402/06/31|12|نزولي|8|20")}));
        // 1000 + 200 - (300 + 100 + 50)
        QCOMPARE(one(QStringLiteral("SELECT asset_add, asset, daftar FROM amval_sanad")), QStringLiteral("200|300|750"));
        // The depreciation by account follows the run's row to its account.
        QCOMPARE(test::kept_booked_sums(*conn_), test::booked_sums_of_rows(*conn_));
        // The run's amount was first booked under an empty account. Were it left there when the
        // row moved to account 12, a second entry would remain.
        QCOMPARE(test::kept_booked_sums(*conn_).size(), 1);
        // The run's row shown on the card comes back as it is, never
        // written twice.
        const std::optional<declared_record> again = st.load(QStringLiteral("100"));
        // This time the run's row is among the loaded lines. Treating it as a newly typed line
        // would add a third row and count the 300 twice.
        QVERIFY(st.save(*again, &*again).ok());
        QCOMPARE(rows(QStringLiteral("SELECT asset FROM amval_asset ORDER BY date")), (QStringList{"300", "0"}));
    }

    // The save rewriting the card's value rows races a second station
    // that changes the card, deletes it or changes its label: whichever
    // holds the card first, the other waits and then finds what it left;
    // nothing lands on the neighbour card and no value row names a label
    // that no longer stands. A save that goes through gives the run's row
    // the card showed its place in the grid, as the card's own; a row a
    // run books meanwhile, never shown, keeps its own place.
    void save_races_data()
    {
        // Each row names who acts first and who waits. The result of the save and the labels left
        // over are given for that order, as the same two actions end differently when swapped.
        QTest::addColumn<QString>("first");    // the station holding the card
        QTest::addColumn<QString>("second");   // the station that waits
        QTest::addColumn<int>("save");         // what comes of the save
        QTest::addColumn<QString>("standing");   // the labels left, joined
        const auto k = [](save_outcome::kind w) { return int(w); };
        // The save is refused as changed because the stored card no longer matches the record
        // loaded before the other station wrote.
        QTest::newRow("changed, then the save") << "change" << "save" << k(save_outcome::kind::changed) << "100|101";
        QTest::newRow("deleted, then the save") << "delete" << "save" << k(save_outcome::kind::vanished) << "101";
        // To a save that looks for label 100, a card moved to 300 is gone, so the outcome is the
        // same as after a delete.
        QTest::newRow("relabelled, then the save") << "relabel" << "save" << k(save_outcome::kind::vanished) << "101|300";
        QTest::newRow("the save, then relabelled") << "save" << "relabel" << k(save_outcome::kind::done) << "101|300";
        // The card still stands here: the delete brings the record loaded before the save, finds a
        // changed card and removes nothing.
        QTest::newRow("the save, then deleted") << "save" << "delete" << k(save_outcome::kind::done) << "100|101";
        QTest::newRow("a run's row booked, then the save") << "run" << "save" << k(save_outcome::kind::done) << "100|101";
    }
    void save_races()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, save);
        QFETCH(QString, standing);
        QVERIFY(save_new(typed()).ok());
        QVERIFY(save_new(typed(QStringLiteral("101"))).ok());
        // Booked before the load, unlike in run_row_survives_save, so the run's row is one of the
        // lines the save hands back and takes a place in the grid.
        run_row(*conn_, QStringLiteral("100"), 300, QStringLiteral("1402/02/31"));
        run_row(*conn_, QStringLiteral("101"), 40, QStringLiteral("1402/02/31"));
        const QString neighbour = QStringLiteral("SELECT date, asset, add_asset, moein, ravash, mofid, zarib FROM amval_asset "
                                                 "WHERE label = '101' ORDER BY date");
        // The neighbour has rows with the same dates as the card under test, so an update that
        // forgot the label would show up in this picture.
        const QStringList neighbour_rows = rows(neighbour);
        // Both stations loaded the card before either acts.
        const declared_record loaded = *cards().load(QStringLiteral("100"));
        // The changed copy is what gets saved, while loaded stays untouched as the picture both
        // stations started from. The change and the delete on the other side rely on it too.
        declared_record retyped = loaded;
        retyped.row.set(QStringLiteral("ravash"), s("نزولي"));
        retyped.row.set(QStringLiteral("zarib"), QStringLiteral("20"));
        retyped.row.set(QStringLiteral("mofid"), QStringLiteral("9"));
        save_outcome saved, other;
        // Runs one action on the connection it is given, so the same code can play either station.
        // Both threads write through the captured references, but to different results: saved
        // belongs to the save and other to its opponent. A rewrite returns a text when it is
        // refused and nothing when done, hence the mapping at the end.
        const auto act = [&](const QString& what, connection& on) {
            store::register_store st = cards(on);
            if (what == QLatin1String("save"))
                saved = st.save(retyped, &loaded);
            else if (what == QLatin1String("change")) {
                declared_record r = loaded;
                r.row.set(QStringLiteral("label_name"), s("ميز ديگر"));
                other = st.save(r, &loaded);
            } else if (what == QLatin1String("delete"))
                other = st.remove(loaded);
            else if (what == QLatin1String("run"))
                run_row(on, QStringLiteral("100"), 500, QStringLiteral("1402/03/31"));
            else
                other = store::rewrite_code(test::store_login(on), QStringLiteral("asset_label"), QStringLiteral("100"),
                                            QStringLiteral("300"),
                                            store::write_log{s("تغيير"), QStringLiteral("x"), companies::module_log::amval})
                            ? save_outcome::refused(QStringLiteral("relabel refused"))
                            : save_outcome::done();
        };
        // The label is part of this picture, so a row that moved to another card shows as a
        // difference even when its amounts stayed the same.
        const QString values = QStringLiteral("SELECT label, date, asset, add_asset, moein, ravash, mofid, zarib "
                                              "FROM amval_asset ORDER BY label, date");
        QStringList after_first;
        QString failure;
        QVERIFY(test::while_first_holds(
            *conn_, failure,
            [&] {
                act(first, *conn_);
                // Taken while the first station still holds the card, so it shows the first
                // action's result before the second can add to it. A refused save is measured
                // against this picture below.
                after_first = rows(values);
            },
            [&](connection& conn2) { act(second, conn2); }));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Compared as a number because the outcome's kind travelled through the data table as an
        // int.
        QCOMPARE(int(saved.what), save);
        QCOMPARE(rows(QStringLiteral("SELECT label FROM amval_sanad ORDER BY label")).join(u'|'), standing);
        QCOMPARE(rows(neighbour), neighbour_rows);
        QCOMPARE(test::kept_booked_sums(*conn_), test::booked_sums_of_rows(*conn_));
        // No value row, placement or attribute names a label without a card.
        for (const char* t : {"amval_asset", "amval_situation", "amval_shakhas"})
            QCOMPARE(rows(QStringLiteral("SELECT r.label FROM %1 r WHERE NOT EXISTS (SELECT 1 FROM amval_sanad c WHERE "
                                         "c.company = r.company AND c.label = r.label)")
                              .arg(QLatin1String(t))),
                     QStringList{});
        if (!saved.ok()) {
            // The refused save changed no row.
            QCOMPARE(rows(values), after_first);
            return;
        }
        // The save gave every row of the card, the run's among them, the
        // method it saved; they followed the card wherever it went.
        const QString moved = standing.split(u'|').contains(QStringLiteral("300")) ? QStringLiteral("300") : QStringLiteral("100");
        // The limit of 50 leaves out a row booked while the save was waiting, which keeps the
        // run's place. The two rows left are the run's 300, now at place 0, and the card's own,
        // which books no depreciation.
        QCOMPARE(rows(QStringLiteral("SELECT asset, moein, ravash, mofid, zarib FROM amval_asset WHERE label = ? AND radif < 50 "
                                     "ORDER BY date"),
                      {moved}),
                 (QStringList{s("300|11|نزولي|9|20"), s("0|11|نزولي|9|20")}));
        // The grid showed the run's row first and the card's own second.
        QCOMPARE(rows(QStringLiteral("SELECT asset, radif FROM amval_asset WHERE label = ? ORDER BY date"), {moved}),
                 (first == QLatin1String("run") ? QStringList{"300|0", "500|50", "0|1"} : QStringList{"300|0", "0|1"}));
    }

    // A new label moves the card with every row of the old one: lines, the
    // runs' rows, production records, repairs and history; the stocktake
    // keeps the old label.
    void relabel_moves_everything()
    {
        QVERIFY(save_new(typed()).ok());
        run_row(*conn_, QStringLiteral("100"), 300, QStringLiteral("1402/02/31"));
        // The card's save writes no rows to these tables, so they are put in by hand; moving them
        // is purely the work of the label change.
        test::put_row(*conn_, QStringLiteral("amval_machine"), {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 1}, {QStringLiteral("label"), QStringLiteral("100")}});
        test::put_row(*conn_, QStringLiteral("amval_tamir"), {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 1}, {QStringLiteral("label"), QStringLiteral("100")}});
        test::put_row(*conn_, QStringLiteral("amval_gardan"), {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("100")}});
        // The same label in another company is a different asset and must stay where it is.
        test::put_row(*conn_, QStringLiteral("amval_tamir"), {{QStringLiteral("company"), 2}, {QStringLiteral("serial"), 1}, {QStringLiteral("label"), QStringLiteral("100")}});
        store::register_store st = cards();
        const std::optional<declared_record> loaded = st.load(QStringLiteral("100"));
        declared_record r = *loaded;
        // The blanks are dropped on saving, so all tables are expected to hold "200" without them.
        r.row.set(QStringLiteral("label"), QStringLiteral(" 200 "));
        const save_outcome out = st.save(r, &*loaded);
        QVERIFY2(out.ok(), qPrintable(out.message));
        for (const char* t : {"amval_sanad", "amval_situation", "amval_shakhas", "amval_asset", "amval_machine", "amval_tamir"})
            QCOMPARE(rows(QStringLiteral("SELECT DISTINCT label FROM %1 WHERE company = 1").arg(QLatin1String(t))),
                     QStringList{"200"});
        // The history row written when the card was first saved under 100 must have moved too; one
        // left behind would give a second distinct value here.
        QCOMPARE(rows(QStringLiteral("SELECT DISTINCT sanad FROM amval_sanad_save")), QStringList{"200"});
        QCOMPARE(rows(QStringLiteral("SELECT label FROM amval_gardan")), QStringList{"100"});
        QCOMPARE(rows(QStringLiteral("SELECT label FROM amval_tamir WHERE company = 2")), QStringList{"100"});
        QCOMPARE(one(QStringLiteral("SELECT asset FROM amval_sanad")), QStringLiteral("300"));
    }

    // The label change tool over the same domain: the rewrite list moves
    // the seven tables in one write with its log row, the checks inside.
    void label_domain_rewrite()
    {
        QVERIFY(save_new(typed()).ok());
        const store::usage_registry& domain = store::usage_registry::domain(QStringLiteral("asset_label"));
        QStringList order;
        for (const store::rewrite_place& p : domain.rewrites())
            order << p.table + QLatin1Char('.') + p.column;
        // The order is compared as well as the names. The stocktake table is absent from the list,
        // which is why relabel_moves_everything finds its old label unchanged.
        QCOMPARE(order, (QStringList{"amval_sanad.label", "amval_machine.label", "amval_shakhas.label", "amval_tamir.label",
                                     "amval_sanad_save.sanad", "amval_asset.label", "amval_situation.label"}));
        // The check passed in last returns a text, and that text becomes the answer of the whole
        // call. Neither a new label nor a log row may remain, or the second call below would find
        // no label 100 to change.
        const std::optional<QString> refused_now = store::rewrite_code(
            test::store_login(*conn_), QStringLiteral("asset_label"), QStringLiteral("100"), QStringLiteral("300"),
            store::write_log{QStringLiteral("تغيير"), QStringLiteral("x"), companies::module_log::amval},
            {}, [](connection&) { return std::optional<QString>(QStringLiteral("no")); });
        QCOMPARE(refused_now.value_or(QString()), QStringLiteral("no"));
        QCOMPARE(rows(QStringLiteral("SELECT amal FROM amval_carbar_control WHERE amal = 'تغيير'")), QStringList{});
        QVERIFY(!store::rewrite_code(test::store_login(*conn_), QStringLiteral("asset_label"), QStringLiteral("100"),
                                     QStringLiteral("300"),
                                     store::write_log{QStringLiteral("تغيير"), QStringLiteral("x"), companies::module_log::amval}));
        QCOMPARE(rows(QStringLiteral("SELECT DISTINCT label FROM amval_asset")), QStringList{"300"});
        QCOMPARE(rows(QStringLiteral("SELECT DISTINCT sanad FROM amval_sanad_save")), QStringList{"300"});
        QCOMPARE(rows(QStringLiteral("SELECT amal FROM amval_carbar_control WHERE amal = 'تغيير'")), QStringList{s("تغيير")});
    }

    // A label another card holds is refused, and the unique key holds it.
    void duplicate_refused()
    {
        QVERIFY(save_new(typed()).ok());
        QVERIFY(save_new(typed(QStringLiteral("101"))).ok());
        const QString message = asset_texts::duplicate + "\r\r" + asset_texts::correct_it;
        // The leading blank makes the text differ from the stored label, yet it is trimmed before
        // the comparison and so counts as the same.
        const save_outcome twice = save_new(typed(QStringLiteral(" 100")));
        QCOMPARE(twice.message, message);
        QCOMPARE(twice.focus, QStringLiteral("label"));
        store::register_store st = cards();
        const std::optional<declared_record> loaded = st.load(QStringLiteral("101"));
        declared_record r = *loaded;
        r.row.set(QStringLiteral("label"), QStringLiteral("100"));
        // A change of label takes another path than a new card, and the label being taken must be
        // noticed there too, with the same message.
        QCOMPARE(st.save(r, &*loaded).message, message);
        // Written past the store and its checks, so that the refusal here comes from the table's
        // own key over company and label.
        QVERIFY_THROWS_EXCEPTION(db_error, test::put_row(*conn_, QStringLiteral("amval_sanad"),
                                                         {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("100")}}));
    }

    // Two stations saving one new label: one card, the other refused.
    void two_stations_one_label()
    {
        QString failure;
        save_outcome theirs;
        save_outcome mine;
        {
            // The outer transaction keeps the first save uncommitted while the second station
            // starts, which opens the gap that a plain look for an existing label would miss.
            transaction tx(*conn_);
            mine = save_new(typed());
            QThread* other = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                theirs = cards(conn2).save(typed(), nullptr);
            });
            // Must come before the wait. The second station may be waiting for the row this
            // transaction holds, and waiting for it in turn would block both until the time limit.
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(mine.ok(), qPrintable(mine.message));
        // The station that comes second gets the ordinary refusal to show its user, not a database
        // error from the unique key.
        QCOMPARE(theirs.message, asset_texts::duplicate + "\r\r" + asset_texts::correct_it);
        QCOMPARE(rows(QStringLiteral("SELECT label FROM amval_sanad")), QStringList{"100"});
    }

    // A failure inside the transaction leaves no card, line, history or log.
    void failure_leaves_nothing()
    {
        store::write_hooks fail;
        // The hook raises an error at a point inside the save where rows have already been
        // written, so empty tables afterwards mean that the transaction was rolled back.
        fail.after = [](store::register_store&, const declared_row&, bool) {
            throw db_error(-1, QStringLiteral("test"), QStringLiteral("injected"));
        };
        // The error leaves save() as an exception and is not turned into a refused outcome; a
        // caller that looks at the outcome alone would not get that far.
        QVERIFY_THROWS_EXCEPTION(db_error, cards().save(typed(), nullptr, {}, fail));
        for (const QString& t : card_tables)
            QCOMPARE(rows(QStringLiteral("SELECT company FROM %1").arg(t)), QStringList{});
    }

    // A delete: refused while a production record or a repair holds the
    // label (naming it), else the card goes with its rows and history.
    void remove_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("message");
        QTest::newRow("free") << "" << "";
        QTest::newRow("production record") << "amval_machine"
                                           << s(" پلاك اموال در ثبت توليدات داراي گردش ميباشد ... شماره سريال 4");
        QTest::newRow("repair") << "amval_tamir" << s(" پلاك اموال در اسناد تعميرات اساسي داراي گردش ميباشد ... شماره سريال 4");
    }
    void remove()
    {
        QFETCH(QString, holder);
        QFETCH(QString, message);
        QVERIFY(save_new(typed()).ok());
        // A different label with the same number, 100. It must survive the delete as a card,
        // though it shares what is kept by number.
        QVERIFY(save_new(typed(QStringLiteral("0100"))).ok());
        run_row(*conn_, QStringLiteral("100"), 300, QStringLiteral("1402/02/31"));
        if (!holder.isEmpty())
            test::put_row(*conn_, holder, {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 4}, {QStringLiteral("label"), QStringLiteral("100")}});
        store::register_store st = cards();
        const save_outcome out = st.remove(*st.load(QStringLiteral("100")));
        QCOMPARE(out.message, message);
        // Says whether the card is expected to stand, and doubles as a factor: 0 makes the row
        // counts below zero, 1 leaves them as they are.
        const int left = message.isEmpty() ? 0 : 1;
        // Two placements but one attribute, because the fixture's attribute without a text was
        // never stored. qstrcmp gives 0 for equal names, so the branch with 2 is the one for
        // placements.
        for (const char* t : {"amval_situation", "amval_shakhas"})
            QCOMPARE(rows(QStringLiteral("SELECT label FROM %1 WHERE label = '100'").arg(QLatin1String(t))).size(), left * (qstrcmp(t, "amval_shakhas") ? 2 : 1));
        // Two value rows: the dated one of the fixture and the one of the run. The undated row was
        // never stored.
        QCOMPARE(rows(QStringLiteral("SELECT label FROM amval_asset WHERE label = '100'")).size(), left * 2);
        QCOMPARE(rows(QStringLiteral("SELECT label FROM amval_sanad ORDER BY label")),
                 left ? (QStringList{"0100", "100"}) : QStringList{"0100"});
        // The depreciation's sums follow: without the card's row once it went.
        QCOMPARE(test::kept_booked_sums(*conn_), test::booked_sums_of_rows(*conn_));
        QCOMPARE(test::kept_booked_sums(*conn_).size(), left);
        // The history keyed by the number goes with the card.
        QCOMPARE(rows(QStringLiteral("SELECT sanad FROM amval_sanad_save")).size(), left ? 2 : 0);
        // The delete adds a log row of its own, naming the card, and this row must outlast the
        // history removed with it.
        if (!left)
            QCOMPARE(rows(QStringLiteral("SELECT amal, attach FROM amval_carbar_control WHERE amal = 'حذف'")),
                     QStringList{s("حذف|كارت اموال به شماره پلاك 100")});
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so its moc output
// has to be included after it; without that line the class's meta-object would be missing when
// linking.
KAVON_DB_TEST_MAIN(tst_asset_card)
#include "tst_asset_card.moc"
