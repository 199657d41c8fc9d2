// The goods and purchase requests of the personal cartable on the engine
// under test: the checks in their order with the line's place, the quantity
// as stored, the requester lists and the flags, the rows one send writes,
// and two stations sending at once.
#include <QComboBox>
#include <QPlainTextEdit>
#include <QThread>
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "kit/grid/line_grid.h"
#include "secretariat/cartable/cartable_pages.h"
#include "secretariat/cartable/requests/goods_request_page.h"
#include "secretariat/cartable/requests/goods_requests.h"
#include "services/login_state.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"
#include "services/ui/messages.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

namespace {

// The four names are the recipients and the sender that fill() gives a post in Kavon_adari. A name
// outside this set is used where a send has to be refused for its recipient.
const QString ali = QStringLiteral("علي");
const QString sara = QStringLiteral("سارا");
const QString reza = QStringLiteral("رضا");
const QString user = QStringLiteral("مهدي");
// The blanks on both sides are deliberate test data: the stored item is later compared with
// subject.trimmed(), so a send that kept them would fail.
const QString subject = QStringLiteral(" درخواست لوازم ");
// The refusal texts of the checks break their lines with a bare carriage return, so the expected
// texts are put together with it.
const QString cr = QStringLiteral("\r");

// Both families are here, stock_ for goods and kharid_ for purchases, because the data rows switch
// one test between them. The fixture creates the tables once, and init() wipes them before each
// row.
const QStringList tables = {
    QStringLiteral("stock_request"),          QStringLiteral("stock_request_radif"),   QStringLiteral("kharid_request"),
    QStringLiteral("kharid_request_radif"),   QStringLiteral("stock_setup"),           QStringLiteral("kharid_setup"),
    QStringLiteral("stock_sanad_save"),       QStringLiteral("kharid_sanad_save"),     QStringLiteral("stock_carbar_control"),
    QStringLiteral("kharid_carbar_control"),  QStringLiteral("stock_control_request"), QStringLiteral("stock_request_person"),
    QStringLiteral("kharid_control_request"), QStringLiteral("kharid_request_person"), QStringLiteral("stock_part"),
    QStringLiteral("center"),                 QStringLiteral("projeh"),                QStringLiteral("gharar_sanad"),
    QStringLiteral("file_person"),            QStringLiteral("list_group"),            QStringLiteral("tables_status"),
    QStringLiteral("center_setup"),           QStringLiteral("projeh_setup"),          QStringLiteral("File_setup"),
    QStringLiteral("Kavon_inbox"),            QStringLiteral("kavon_auto_arja"),       QStringLiteral("kavon_carbar_control"),
    QStringLiteral("Kavon_adari"),            QStringLiteral("Kavon_adari_vahead"),    QStringLiteral("Kavon_adari_sanad"),
    QStringLiteral("data_public"),            QStringLiteral("carbar_control")};

// A grid row written "part|quantity|center|projeh|gharar".
goods_line line_of(const QString& text)
{
    // value() gives an empty string past the end, so short rows are allowed: "101|2" leaves
    // centre, project and contract empty, and "101|1|||G1" gives contract G1 with centre and
    // project empty. "|" is a row without an item. The two {} leave the second and the last member
    // empty.
    const QStringList cells = text.split(u'|');
    return {cells.value(0), {}, cells.value(1), cells.value(2), cells.value(3), cells.value(4), {}};
}

referral_line to(const QString& name)
{
    // Only the recipient is set. Priority and action keep their defaults, and send_writes_the_rows
    // checks what the send stores for them.
    referral_line l;
    l.recipient = name;
    return l;
}

// Builds a request that passes every check as long as its lines and recipients do. A test then
// overwrites the one field it is about, so a refusal can be traced to that field.
goods_request request_of(const QStringList& lines, const QStringList& recipients = {ali})
{
    goods_request r;
    r.requester = QStringLiteral("احمد كريمي");
    r.unit = QStringLiteral("اداري");
    // Padded like the subject. The stored text is expected without the outer blanks.
    r.description = QStringLiteral(" براي انبار ");
    for (const QString& l : lines)
        r.lines.push_back(line_of(l));
    r.subject = subject;
    for (const QString& name : recipients)
        r.referrals.push_back(to(name));
    return r;
}

} // namespace

// QtTest runs init() and cleanup() around each data row, not just around each function, so every
// row starts from the same filled tables and an empty dialogue record. Expected numbers such as
// "the first request is 1" depend on that.
class tst_goods_requests : public QObject {
    Q_OBJECT

    connection_params params_;
    // The same connection is put into state_, so the direct SQL of the tests reads what the rules
    // under test have written.
    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    // The login the rules and pages work for: company 1, user serial 7. The threaded test copies
    // it and replaces its connection in the copy.
    login_state state_;
    // Stands in for the person at the screen: `shown` collects the texts of the boxes and
    // `answers` holds the replies to give.
    test::dialogue_recorder dialogue_;

    // Serves any query that yields one number, MAX(serial) as well as COUNT(*).
    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    // Writes the settings row of company 1 from a bit mask: 1 centre, 2 project, 4 contract. A
    // mask of 5 stores 1, 0, 1. It inserts and does not update, so a second call for one table in
    // the same test would add a second row.
    void set_flags(const QString& table, int flags)
    {
        // The table name goes in through arg() because an SQL identifier cannot be a bound
        // parameter; the values are bound.
        conn_->exec(QStringLiteral("INSERT INTO %1 (company, alzam_center_request, alzam_projeh_request, alzam_gharar_request) "
                                   "VALUES (1, ?, ?, ?)")
                        .arg(table),
                    {flags & 1 ? 1 : 0, flags & 2 ? 1 : 0, flags & 4 ? 1 : 0});
    }

    // The codes used in the data rows get their meaning here, so changing one changes what those
    // rows prove. Rows of company 2 are there to show that another company's data is not picked
    // up.
    void fill()
    {
        // 101 and 104 are plain active items, 102 is inactive, 103 is a service (khadamat 1), and
        // 999 exists in company 2 only.
        conn_->exec(QStringLiteral(
            "INSERT INTO stock_part (company, number, name, unit, active, khadamat, active_stock) VALUES "
            "(1, '101', 'پيچ', 'عدد', 1, 0, 1), (1, '102', 'مهره', 'عدد', 0, 0, 1), (1, '103', 'نصب', 'ساعت', 1, 1, 1), "
            "(1, '104', 'واشر', 'عدد', 1, 0, 1), (2, '999', 'ديگر', 'عدد', 1, 0, 1)"));
        conn_->exec(QStringLiteral("INSERT INTO center (company, center_code, center_name) VALUES (1, '11', 'توليد')"));
        conn_->exec(QStringLiteral("INSERT INTO projeh (company, projeh_code, projeh_name) VALUES (1, '21', 'ساختمان')"));
        conn_->exec(QStringLiteral("INSERT INTO file_person (company, serial, date, family, name, laghab, active) VALUES "
                                   "(1, '5', '1403/01/01', 'رضايي', 'حسن', '', 1)"));
        // G1 is final, G2 is not, and G9 belongs to company 2. Their party is person 5 from the
        // row above, from which the contract list takes its name.
        conn_->exec(QStringLiteral("INSERT INTO gharar_sanad (company, serial, number, date, person, mozoh, final) VALUES "
                                   "(1, 1, 'G1', '1403/02/01', '5', 'خريد لوازم', '1'), "
                                   "(1, 2, 'G2', '1403/02/02', '5', 'تعمير', '0'), "
                                   "(2, 3, 'G9', '1403/02/03', '5', 'ديگر', '1')"));
        // Every recipient holds a post open to every kind.
        int serial = 1;
        // A post is stored with active 0 and still counts as held, the reverse of stock_part,
        // where 1 marks an item as active. The sender gets a post too.
        for (const QString& name : {user, ali, sara, reza})
            conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, active) VALUES (1, ?, ?, 0)"),
                        {serial++, name});
    }

    // Each call makes a new object over the shared state_, so nothing but the database and state_
    // carries over from one call to the next. False stands for goods, true for purchase.
    goods_requests rules(bool purchase) { return goods_requests(state_, purchase); }

private slots:
    void initTestCase()
    {
        params_ = test::fresh_database_params();
        conn_ = connection::open(params_);
        // The tables must exist before the first init(), which wipes and fills them.
        fixture_.create(*conn_, tables);
        state_.shared_connection = conn_;
        state_.current_company = 1;
        state_.current_user_serial = 7;
        state_.current_user_name = user;
        // A fixed day, so the stored request date can be compared with a literal.
        state_.today_persian = QStringLiteral("1403/05/10");
        // Over-long values are refused with this text from the login state, so the rows expecting
        // goods_texts::invalid_value need it set.
        state_.invalid_value_message = goods_texts::invalid_value;
    }
    void init()
    {
        // The wipe comes before fill(). It runs at the start of a test and not at its end, so rows
        // left by a failed test do not reach the next one.
        fixture_.wipe();
        // Dropped along with the data, so that a lookup that served the earlier row is not carried
        // into the newly filled tables.
        state_.lookup.reset();
        fill();
        dialogue_.start();
    }
    // QtTest calls this after a failed test too, so the recorder does not stay on when a check
    // returns early.
    void cleanup() { dialogue_.stop(); }

    // The first failing check of a send and its text; rows without an item
    // are passed over but keep their place.
    void checks_in_order_data()
    {
        QTest::addColumn<bool>("purchase");
        QTest::addColumn<int>("flags");   // 1 centre, 2 project, 4 contract required
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("requester");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QStringList>("recipients");
        // An empty refusal means that the request passes. Focus and row are then not compared, and
        // the 0 and -1 in those rows are only fillers.
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("focus");
        // Counted from 0, while the number in the message counts from 1: the message for row index
        // 3 says 4. It is -1 when the refusal is not about one particular line.
        QTest::addColumn<int>("row");

        const QString unit = QStringLiteral("اداري");
        const QString person = QStringLiteral("احمد");
        const QStringList good{QStringLiteral("101|2")};
        const QStringList one{ali};
        const int line = int(goods_focus::line);
        // A refusal about a line is this prefix, the line's number, a carriage return and the
        // reason. The three "required" texts have two carriage returns before the reason.
        const QString prefix = goods_texts::line_error;
        QTest::newRow("passes") << false << 0 << unit << person << good << subject << one << QString() << 0 << -1;
        // The send accepts 102 although it is inactive. The same code is refused when typed into
        // the grid, as the page tests below show.
        QTest::newRow("an inactive item passes the send") << false << 0 << unit << person << QStringList{"102|1"} << subject
                                                          << one << QString() << 0 << -1;
        // The requester is empty here as well, so getting the unit's refusal proves that lengths
        // are checked before missing fields.
        QTest::newRow("unit longer than its column, first")
            << false << 0 << QStringLiteral("واحد با نامي بلندتر از بيست") << QString() << good << subject << one
            << goods_texts::invalid_value << int(goods_focus::unit) << -1;
        // Row 1 holds an unknown item, yet row 2 is named: the lengths of all lines are checked
        // before the first item is looked up. The contract is 22 characters long even without its
        // leading blank.
        QTest::newRow("contract longer than its column, first")
            << false << 0 << unit << person << QStringList{"999|1", "101|1||| G123456789012345678901"} << subject << one
            << prefix + "2" + cr + goods_texts::invalid_value << line << 1;
        // Blanks alone count as no unit.
        QTest::newRow("no unit") << false << 0 << QStringLiteral("  ") << person << good << subject << one
                                 << goods_texts::unit_missing << int(goods_focus::unit) << -1;
        QTest::newRow("no requester") << false << 0 << unit << QString() << good << subject << one
                                      << goods_texts::requester_missing << int(goods_focus::requester) << -1;
        // The empty third row is skipped without a refusal, but the bad item after it is still
        // reported as 4, at index 3. Numbering only the rows with an item would give 3.
        QTest::newRow("unknown item in row 4 of 1, 2, 4")
            << false << 0 << unit << person << QStringList{"101|1", "104|2", "|", " 999 |1"} << subject << one
            << prefix + "4" + cr + goods_texts::item_wrong << line << 3;
        QTest::newRow("another company's item") << true << 0 << unit << person << QStringList{"999|1"} << subject << one
                                                << prefix + "1" + cr + goods_texts::item_wrong << line << 0;
        // Mask 7 requires all three. The contract is given, centre and project are not, and the
        // centre is the one reported, so it is checked before the project.
        QTest::newRow("all flags, centre and project missing: the centre")
            << false << 7 << unit << person << QStringList{"101|1|||G1"} << subject << one
            << prefix + "1" + cr + cr + goods_texts::centre_required << line << 0;
        // The centre is filled in although it is not required, so only the project can be at
        // fault. The next row does the same for the contract, with both centre and project given.
        QTest::newRow("project required") << true << 2 << unit << person << QStringList{"101|1|11"} << subject << one
                                          << prefix + "1" + cr + cr + goods_texts::project_required << line << 0;
        QTest::newRow("contract required") << false << 4 << unit << person << QStringList{"101|1|11|21"} << subject << one
                                           << prefix + "1" + cr + cr + goods_texts::contract_required << line << 0;
        // No flag is set, so a contract may be left out, but one that is given must still exist in
        // this company. G9 exists only in company 2.
        QTest::newRow("unknown contract stops") << false << 0 << unit << person << QStringList{"101|1|||G9"} << subject << one
                                                << prefix + "1" + cr + goods_texts::contract_unknown << line << 0;
        // The centre is required and "0" satisfies it; only an empty cell counts as missing.
        QTest::newRow("a centre 0 counts as given") << true << 1 << unit << person << QStringList{"101|1|0"} << subject << one
                                                    << QString() << 0 << -1;
        // G2 is not final, so contracts() would not offer it, but the send only asks that it
        // exists.
        QTest::newRow("a contract not finalised passes") << false << 4 << unit << person << QStringList{"101|1|||G2"}
                                                         << subject << one << QString() << 0 << -1;
        // Row 1 is right, so the refusal must name row 2. A zero and an empty cell give the same
        // text.
        QTest::newRow("zero quantity") << false << 0 << unit << person << QStringList{"101|1", "101|0"} << subject << one
                                       << prefix + "2" + cr + goods_texts::quantity_missing << line << 1;
        QTest::newRow("empty quantity") << true << 0 << unit << person << QStringList{"101|"} << subject << one
                                        << prefix + "1" + cr + goods_texts::quantity_missing << line << 0;
        // A quantity without an item does not make a line, so the request counts as empty. The
        // goods text runs on in one line where the purchase text below has carriage returns; the
        // same holds for the subject and recipient refusals.
        QTest::newRow("goods without items") << false << 0 << unit << person << QStringList{"|3"} << subject << one
                                             << QStringLiteral(" كالايي وارد نشده است .... ثبت امكان پذير نيست  ") << line
                                             << -1;
        QTest::newRow("purchase without items")
            << true << 0 << unit << person << QStringList{} << subject << one
            << QStringLiteral(" كالايي وارد نشده است ") + cr + cr + QStringLiteral(" ثبت امكان پذير نيست  ") << line << -1;
        QTest::newRow("goods without subject") << false << 0 << unit << person << good << QString() << one
                                               << QStringLiteral(" موضوع وارد نشده است ....  ثبت امكان پذير نيست ")
                                               << int(goods_focus::subject) << -1;
        QTest::newRow("purchase without subject")
            << true << 0 << unit << person << good << QString() << one
            << QStringLiteral(" موضوع وارد نشده است ") + cr + cr + QStringLiteral(" ثبت امكان پذير نيست ")
            << int(goods_focus::subject) << -1;
        // No referral lines at all has its own text for each kind. A line that is there but has a
        // blank recipient gets a shared one, tested in the last row.
        QTest::newRow("goods without referral lines") << false << 0 << unit << person << good << subject << QStringList{}
                                                      << QStringLiteral(" گيرنده مشخص نشده است ....  ثبت امكان پذير نيست ")
                                                      << int(goods_focus::referral_lines) << -1;
        QTest::newRow("purchase without referral lines")
            << true << 0 << unit << person << good << subject << QStringList{}
            << QStringLiteral(" گيرنده مشخص نشده است ") + cr + cr + QStringLiteral(" ثبت امكان پذير نيست ")
            << int(goods_focus::referral_lines) << -1;
        QTest::newRow("a line without recipient") << false << 0 << unit << person << good << subject
                                                  << QStringList{ali, QStringLiteral(" ")}
                                                  << goods_texts::line_recipient_missing << int(goods_focus::referral_lines)
                                                  << -1;
    }
    void checks_in_order()
    {
        QFETCH(bool, purchase);
        QFETCH(int, flags);
        QFETCH(QString, unit);
        QFETCH(QString, requester);
        QFETCH(QStringList, lines);
        QFETCH(QString, subject);
        QFETCH(QStringList, recipients);
        QFETCH(QString, refusal);
        QFETCH(int, focus);
        QFETCH(int, row);
        // Written before the check, because the rules take the flags from this row. With mask 0
        // the row still exists, with nothing required.
        set_flags(purchase ? QStringLiteral("kharid_setup") : QStringLiteral("stock_setup"), flags);
        goods_request request = request_of(lines, recipients);
        // The fetched values replace the defaults of request_of. Inside this function `subject` is
        // the row's value and hides the constant of the same name.
        request.unit = unit;
        request.requester = requester;
        request.subject = subject;
        goods_requests r = rules(purchase);
        const std::optional<goods_refusal> out = r.check(request);
        // No refusal is compared as an empty text, so a wrongly refused request shows its message
        // in the test output.
        QCOMPARE(out ? out->message : QString(), refusal);
        if (out) {
            QCOMPARE(int(out->focus), focus);
            QCOMPARE(out->row, row);
        }
    }

    void quantity_as_stored_data()
    {
        // `cell` is what is typed, `stored` is what quantity_value makes of it for the database,
        // and `shown` is what quantity_shown puts back in the grid.
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("rounded to two places") << "1.256" << "1.26" << "1.26";
        // 2.345 lies halfway between 2.34 and 2.35 and goes to the even last digit; rounding half
        // up would give 2.35.
        QTest::newRow("half to even") << "2.345" << "2.34" << "2.34";
        QTest::newRow("a half") << "0.5" << "0.5" << "0.5";
        // Grouping commas are accepted on input, put back for display, and left out of the stored
        // text.
        QTest::newRow("thousands") << "1,234.5" << "1234.5" << "1,234.5";
        QTest::newRow("millions") << "1234567.891" << "1234567.89" << "1,234,567.89";
        QTest::newRow("persian digits") << QStringLiteral("۱۲") << "12" << "12";
        // Reading stops at the first character that does not belong to the number, so "12kg"
        // counts as 12.
        QTest::newRow("leading number") << "12kg" << "12" << "12";
        // An empty cell stays empty on screen but is stored as 0. Text without a number, in the
        // next row, shows the 0 as well.
        QTest::newRow("empty") << "" << "0" << "";
        QTest::newRow("no number") << "abc" << "0" << "0";
        QTest::newRow("rounds to nothing") << "0.001" << "0" << "0";
    }
    void quantity_as_stored()
    {
        QFETCH(QString, cell);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(quantity_value(cell), stored);
        QCOMPARE(quantity_shown(cell), shown);
        // What the grid shows is stored as it shows it.
        QCOMPARE(quantity_value(quantity_shown(cell)), stored);
    }

    // A user with an active control row (active 0) sends with its person and
    // unit only; without one both lists offer everyone, nothing chosen.
    void requester_lists_data()
    {
        QTest::addColumn<bool>("purchase");
        QTest::addColumn<int>("active");   // -1: no control row
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QStringList>("requesters");
        QTest::addColumn<QStringList>("units");
        // In the order expected from the list. The rows are inserted the other way round, so plain
        // insertion order would not pass.
        const QStringList everyone{QStringLiteral("بهرام"), QStringLiteral("پرويز")};
        const QStringList all_units{QStringLiteral("مالي"), QStringLiteral("اداري")};
        QTest::newRow("goods, fixed") << false << 0 << true << QStringList{QStringLiteral("ثابت")} << QStringList{QStringLiteral("انبار")};
        QTest::newRow("purchase, fixed") << true << 0 << true << QStringList{QStringLiteral("ثابت")} << QStringList{QStringLiteral("انبار")};
        QTest::newRow("goods, inactive row") << false << 1 << false << everyone << all_units;
        QTest::newRow("purchase, no row") << true << -1 << false << everyone << all_units;
    }
    void requester_lists()
    {
        QFETCH(bool, purchase);
        QFETCH(int, active);
        QFETCH(bool, fixed);
        QFETCH(QStringList, requesters);
        QFETCH(QStringList, units);
        const goods_variant& v = goods_variant_of(purchase);
        // With -1 no control row is written. The row names the logged-in user, since it is the
        // user's own row that fixes the lists.
        if (active >= 0)
            conn_->exec(QStringLiteral("INSERT INTO %1 (company, carbar, person, vahead, active) VALUES (1, ?, 'ثابت', 'انبار', ?)")
                            .arg(v.control_table),
                        {user, active});
        conn_->exec(QStringLiteral("INSERT INTO %1 (company, person, person_name) VALUES (1, '2', 'پرويز'), (1, '1', 'بهرام')")
                        .arg(v.person_table));
        // Units are the entries with code 22 of the user's company. The entry with code 21 and the
        // one of company 2 must not turn up.
        conn_->exec(QStringLiteral("INSERT INTO list_group (company, code, explain) VALUES (1, 22, 'مالي'), (1, 22, 'اداري'), "
                                   "(1, 21, 'ديگر'), (2, 22, 'شركت ديگر')"));
        goods_requests r = rules(purchase);
        const requester_choice choice = r.requesters();
        QCOMPARE(choice.fixed, fixed);
        QCOMPARE(choice.requesters, requesters);
        // Compared as sets because the order of the units is not part of what is tested; the
        // requesters above are compared in order.
        QCOMPARE(QSet<QString>(choice.units.begin(), choice.units.end()), QSet<QString>(units.begin(), units.end()));
    }

    // The flags come from the company's settings row, made when missing
    // with every flag at 0.
    void flags_from_the_settings_row()
    {
        // Only company 2 has a row, with flags set. Reading without the company condition would
        // make the first check fail.
        conn_->exec(QStringLiteral("INSERT INTO stock_setup (company, alzam_center_request, alzam_gharar_request) VALUES (2, 1, 1)"));
        goods_requests goods = rules(false);
        const requirement_flags none = goods.flags();
        QVERIFY(!none.center && !none.projeh && !none.gharar);
        // The row for company 1 was not there before flags() was called, so reading the flags also
        // writes to the database.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM stock_setup WHERE company = 1")), 1);
        // Mask 5 sets centre and contract but not project. The count afterwards shows that an
        // existing row is used and no second one is added.
        set_flags(QStringLiteral("kharid_setup"), 5);
        goods_requests purchase = rules(true);
        const requirement_flags some = purchase.flags();
        QVERIFY(some.center && !some.projeh && some.gharar);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kharid_setup WHERE company = 1")), 1);
    }

    // The item lists offer active stock items that are no services; the
    // contract list the finalised contracts of the company with their party.
    void pick_sources()
    {
        goods_requests r = rules(false);
        // An empty search text lists everything on offer. 102 drops out as inactive, 103 as a
        // service and 999 as another company's.
        std::vector<QStringList> items = r.items(QString());
        QStringList codes;
        for (const QStringList& i : items)
            codes << i.front();
        QCOMPARE(codes, (QStringList{QStringLiteral("101"), QStringLiteral("104")}));
        QVERIFY(r.item(QStringLiteral("101"), false));
        QVERIFY(!r.item(QStringLiteral("102"), false));
        // The third argument also admits inactive items. That matches the send, which accepts 102,
        // while editing does not.
        QVERIFY(r.item(QStringLiteral("102"), false, true));
        // With the second argument true the text is looked up as a name instead of a code; the
        // code is still the first cell of the result.
        QCOMPARE(r.item(QStringLiteral("واشر"), true)->front(), QStringLiteral("104"));
        const std::vector<QStringList> contracts = r.contracts(QString());
        QCOMPARE(int(contracts.size()), 1);
        // The cells are subject, party, date and number. The party is put together from family
        // name and first name of the person the contract points to.
        QCOMPARE(contracts.front(), (QStringList{QStringLiteral("خريد لوازم"), QStringLiteral("رضايي حسن"),
                                                 QStringLiteral("1403/02/01"), QStringLiteral("G1")}));
        QCOMPARE(r.centres(QStringLiteral("11")).front(), (QStringList{QStringLiteral("11"), QStringLiteral("توليد")}));
    }

    // Rows 1, 2 and 4 with row 3 empty are stored as lines 1, 2 and 4, the
    // quantity rounded, texts as the Part's header row has them.
    void record_as_stored()
    {
        goods_requests r = rules(false);
        // Row 3 is empty on purpose: the stored line numbers must be 1, 2 and 4, so a line keeps
        // the place it had in the grid.
        goods_request request = request_of({"101|1.256|11|21|G1", "104|0.5", "|", "101|3"});
        const store::declared_record record = r.record(request);
        QCOMPARE(record.row.text(QStringLiteral("name_person")), QStringLiteral("احمد كريمي"));
        QCOMPARE(record.row.text(QStringLiteral("attach")), QStringLiteral("براي انبار"));
        // An approval date not yet given is stored as this blank date mask and not as an empty
        // text.
        QCOMPARE(record.row.text(QStringLiteral("tayid_date")), QStringLiteral("    /  /  "));
        QCOMPARE(record.row.value(QStringLiteral("serial_pish")).toInt(), 0);
        // Only the goods request has this column. The purchase record must not carry it at all,
        // which is why its presence is tested and not its value.
        QVERIFY(!rules(true).record(request).row.contains(QStringLiteral("serial_pish")));
        const auto& lines = record.lines[QStringLiteral("lines")];
        QCOMPARE(int(lines.size()), 3);
        QCOMPARE(lines[0].value(QStringLiteral("radif")).toInt(), 1);
        QCOMPARE(lines[1].value(QStringLiteral("radif")).toInt(), 2);
        QCOMPARE(lines[2].value(QStringLiteral("radif")).toInt(), 4);
        QCOMPARE(lines[0].text(QStringLiteral("quantity")), QStringLiteral("1.26"));
        QCOMPARE(lines[1].text(QStringLiteral("quantity")), QStringLiteral("0.5"));
    }

    // The page as a person uses it: the requester and unit fixed by the
    // user's control row, an item picked by its code fills its name, an
    // inactive item is refused while editing; a refused confirmation keeps
    // everything; a send empties the lines and the description and keeps
    // the requester and unit.
    void page_sends_and_empties()
    {
        // Must be in the table before the page is made, since the lists are checked right after
        // that with no further step.
        conn_->exec(QStringLiteral("INSERT INTO stock_control_request (company, carbar, person, vahead, active) "
                                   "VALUES (1, ?, 'ثابت', 'انبار', 0)"),
                    {user});
        // The refusal box of the grid is expected with this text. It is set here on the login that
        // current_login() returns, besides the one in state_.
        current_login().invalid_value_message = goods_texts::invalid_value;
        cartable_context context{state_, {}};
        // Owns the page as its parent. Being declared after the context, it is destroyed before
        // it, so the page does not outlive the context it was made with.
        QWidget host;
        QWidget* page = make_goods_request_page(context, false, &host);
        // The widgets are found by object name, so renaming one in the page makes the pointer
        // null. The check below then ends the test before it is used.
        auto* grid = page->findChild<kit::line_grid*>(QStringLiteral("SSDBGrid_list_request"));
        auto* requester = page->findChild<QComboBox*>(QStringLiteral("person_list_vahead"));
        auto* unit = page->findChild<QComboBox*>(QStringLiteral("vahead_REQUEST"));
        auto* description = page->findChild<QPlainTextEdit*>(QStringLiteral("mattach_request"));
        QVERIFY(grid && requester && unit && description);
        QCOMPARE(requester->currentText(), QStringLiteral("ثابت"));
        QCOMPARE(unit->currentText(), QStringLiteral("انبار"));
        QVERIFY(!grid->enter_text(0, 0, QStringLiteral("102")));
        // The box joins the general text with the caption of the column. Comparing the whole list
        // also shows that exactly one box appeared.
        QCOMPARE(dialogue_.shown, QStringList{naming_box(goods_texts::invalid_value, grid->columns()[0].caption)});
        QVERIFY(grid->enter_text(0, 0, QStringLiteral("101")));
        // Column 1 was not typed into; accepting the code in column 0 filled in the item's name.
        QCOMPARE(grid->cell(0, 1), QStringLiteral("پيچ"));
        grid->set_cell(0, 2, QStringLiteral("3"));
        description->setPlainText(QStringLiteral("فوري"));

        dialogue_.clear();
        // The single queued answer 0 declines the confirmation, so the send stops before anything
        // is written.
        dialogue_.answers = {0};
        const sheet_common common{subject, {to(ali)}};
        QVERIFY(!send_goods_request_page(page, common).sent);
        // Only the question was asked: a declined send shows no further message.
        QCOMPARE(dialogue_.shown, QStringList{goods_texts::confirm});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM stock_request")), 0);
        QCOMPARE(grid->cell(0, 0), QStringLiteral("101"));

        // This time no refusal is queued, and the same unchanged page goes through.
        dialogue_.clear();
        QVERIFY(send_goods_request_page(page, common).sent);
        // Only the last box is looked at, because the confirmation comes before it.
        QCOMPARE(dialogue_.shown.last(), goods_texts::sent);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM stock_request_radif WHERE part = '101' AND quantity = 3")), 1);
        QVERIFY(grid->lines().empty());
        QVERIFY(description->toPlainText().isEmpty());
        QCOMPARE(requester->currentText(), QStringLiteral("ثابت"));

        // A refused send says where the sheet puts the focus.
        grid->set_cell(0, 0, QStringLiteral("101"));
        // Item and quantity must be valid, and requester and unit are still filled from before, so
        // the empty subject is the first thing the send can refuse.
        grid->set_cell(0, 2, QStringLiteral("1"));
        const sheet_send_result refused = send_goods_request_page(page, {QString(), {to(ali)}});
        QVERIFY(!refused.sent);
        // The rules report a goods_focus, the page hands the sheet a sheet_focus. This checks the
        // translation between the two.
        QCOMPARE(int(refused.focus), int(sheet_focus::subject));
    }

    // A cell left while editing, on either page: the item cells take an
    // offered item by code or by name and fill each other; the centre and
    // project take a listed code or "0"; the contract keeps a number typed
    // by hand for the send to check. The row is the cells after the entry
    // (code, name, centre, project, contract).
    void cells_while_editing_data()
    {
        QTest::addColumn<bool>("purchase");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QStringList>("row");
        // Stands for a cell that stays empty. After a refusal the whole row is expected empty, so
        // the refused text must not remain in the grid either.
        const QString none;
        // The blanks around the code are cut off before the lookup, and the cell keeps the trimmed
        // code.
        QTest::newRow("item by code") << false << "part" << " 104 " << true
                                      << QStringList{"104", QStringLiteral("واشر"), none, none, none};
        QTest::newRow("item by name") << true << "part_name" << QStringLiteral("پيچ") << true
                                      << QStringList{"101", QStringLiteral("پيچ"), none, none, none};
        QTest::newRow("inactive item") << false << "part" << "102" << false << QStringList{none, none, none, none, none};
        QTest::newRow("service") << true << "part" << "103" << false << QStringList{none, none, none, none, none};
        QTest::newRow("centre listed") << false << "center" << "11" << true << QStringList{none, none, "11", none, none};
        // No centre has the code 0 in the data; it is accepted as a special value, as in the check
        // of the send.
        QTest::newRow("centre 0") << false << "center" << " 0" << true << QStringList{none, none, "0", none, none};
        QTest::newRow("centre unknown") << true << "center" << "12" << false << QStringList{none, none, none, none, none};
        QTest::newRow("project 0") << true << "projeh" << "0" << true << QStringList{none, none, none, "0", none};
        QTest::newRow("project listed") << false << "projeh" << "21" << true << QStringList{none, none, none, "21", none};
        // Only the exact text "0" has that meaning. "00" is treated as a code, and since no
        // project has it, it is refused.
        QTest::newRow("project unknown") << false << "projeh" << "00" << false << QStringList{none, none, none, none, none};
        QTest::newRow("contract not finalised") << false << "gharar" << "G2" << true << QStringList{none, none, none, none, "G2"};
    }
    void cells_while_editing()
    {
        QFETCH(bool, purchase);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        QFETCH(QStringList, row);
        current_login().invalid_value_message = goods_texts::invalid_value;
        cartable_context context{state_, {}};
        QWidget host;
        make_goods_request_page(context, purchase, &host);
        // Each kind has its own object name for the grid, so the lookup also shows that the page
        // was made for the right kind.
        auto* grid = host.findChild<kit::line_grid*>(purchase ? QStringLiteral("SSDBGrid_list_kharid")
                                                              : QStringLiteral("SSDBGrid_list_request"));
        QVERIFY(grid);
        QCOMPARE(grid->enter_text(0, grid->column_of(column), typed), taken);
        // A cell that is taken must not show a box, and a refused one must show exactly one, with
        // the caption of its own column.
        QCOMPARE(dialogue_.shown, taken ? QStringList{}
                                        : QStringList{naming_box(goods_texts::invalid_value,
                                                                 grid->columns()[size_t(grid->column_of(column))].caption)});
        QStringList cells;
        // Read by column name, so the expected rows do not depend on where the columns stand in
        // the grid.
        for (const char* c : {"part", "part_name", "center", "projeh", "gharar"})
            cells << grid->cell(0, grid->column_of(QString::fromLatin1(c)));
        QCOMPARE(cells, row);
    }

    // One send: the request, its lines, its history row, one referral row,
    // cartable item and "ارجاع" row per referral line, and one "درج" row in
    // the family's log; no file.
    void send_writes_the_rows_data()
    {
        QTest::addColumn<bool>("purchase");
        QTest::newRow("goods") << false;
        QTest::newRow("purchase") << true;
    }
    void send_writes_the_rows()
    {
        QFETCH(bool, purchase);
        const goods_variant& v = goods_variant_of(purchase);
        // The highest number is 40 in company 1 and 90 in company 2. The send must go on with 41;
        // numbering across companies would give 91.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, company, no) VALUES (40, 1, '5'), (90, 2, '5')"));
        goods_requests r = rules(purchase);
        goods_request request = request_of({"101|1.256|11|21|G1", "104|0.5", "|", "101|3"}, {ali, sara, reza});
        // Only the second referral gets its own priority and action. The first keeps the defaults,
        // so both cases are covered by one send.
        request.referrals[1].priority = QStringLiteral("فوري");
        request.referrals[1].action = QStringLiteral("اقدام");
        const send_outcome out = r.send(request);
        QVERIFY2(out.done, qPrintable(out.refusal));
        QCOMPARE(out.number, qint64(1));
        // One cartable number for each referral line, in the order of the lines.
        QCOMPARE(out.serials, (std::vector<qint64>{41, 42, 43}));

        auto header = conn_->rows(QStringLiteral("SELECT serial, date, attach, name_person, vahead, batel, tayid, tayid_date, "
                                                 "attach_ok, person FROM %1 WHERE company = 1").arg(v.header_table));
        QCOMPARE(int(header.size()), 1);
        QCOMPARE(header[0].at(0).toInt(), 1);
        QCOMPARE(header[0].at(1).toString(), QStringLiteral("1403/05/10"));
        QCOMPARE(header[0].at(2).toString(), QStringLiteral("براي انبار"));
        QCOMPARE(header[0].at(3).toString(), QStringLiteral("احمد كريمي"));
        QCOMPARE(header[0].at(4).toString(), QStringLiteral("اداري"));
        QCOMPARE(header[0].at(5).toInt(), 0);
        QCOMPARE(header[0].at(6).toInt(), 0);
        QCOMPARE(header[0].at(7).toString(), QStringLiteral("    /  /  "));
        QCOMPARE(header[0].at(8).toString(), QString());

        auto lines = conn_->rows(QStringLiteral("SELECT radif, part, quantity, quantity_ok, center, projeh, gharar FROM %1 "
                                                "WHERE company = 1 AND serial = 1 ORDER BY radif").arg(v.lines_table));
        QCOMPARE(int(lines.size()), 3);
        QCOMPARE(lines[0].at(0).toInt(), 1);
        QCOMPARE(lines[1].at(0).toInt(), 2);
        QCOMPARE(lines[2].at(0).toInt(), 4);
        QCOMPARE(lines[0].at(1).toString(), QStringLiteral("101"));
        // Quantities are compared as doubles, for which QCOMPARE allows a tiny relative
        // difference, so the column's number format does not matter.
        QCOMPARE(lines[0].at(2).toDouble(), 1.26);
        QCOMPARE(lines[1].at(2).toDouble(), 0.5);
        QCOMPARE(lines[0].at(3).toDouble(), 0.0);
        QCOMPARE(lines[0].at(4).toString(), QStringLiteral("11"));
        QCOMPARE(lines[0].at(6).toString(), QStringLiteral("G1"));
        // The second line was given without a centre. NULL and an empty text both read as empty
        // here, so either way of storing it passes.
        QCOMPARE(lines[1].at(4).toString(), QString());

        const QString history = purchase ? QStringLiteral("kharid_sanad_save") : QStringLiteral("stock_sanad_save");
        auto saved = conn_->rows(QStringLiteral("SELECT sanad, no_sanad, carbar, amal FROM %1 WHERE company = 1").arg(history));
        QCOMPARE(int(saved.size()), 1);
        QCOMPARE(saved[0].at(0).toInt(), 1);
        // The kind number comes from the variant, the same source as the table names.
        QCOMPARE(saved[0].at(1).toInt(), v.history_kind);
        QCOMPARE(saved[0].at(2).toString(), user);
        QCOMPARE(saved[0].at(3).toString(), QStringLiteral("درج"));

        const QString family = purchase ? QStringLiteral("kharid_carbar_control") : QStringLiteral("stock_carbar_control");
        auto logged = conn_->rows(QStringLiteral("SELECT amal, attach, name, serial FROM %1 WHERE company = 1").arg(family));
        QCOMPARE(int(logged.size()), 1);
        QCOMPARE(logged[0].at(0).toString(), QStringLiteral("درج"));
        // The text names the kind, the requester and the request number, and its blanks are part
        // of the comparison. The user who sent it is in separate columns, by name and by serial 7.
        QCOMPARE(logged[0].at(1).toString(), QStringLiteral(" فرم ثبت ") + v.word
                                                 + QStringLiteral(" احمد كريمي شماره سريال  1 از کاتابل ايجاد گرديد "));
        QCOMPARE(logged[0].at(2).toString(), user);
        QCOMPARE(logged[0].at(3).toInt(), 7);

        // The kind's code is written to both the cartable item and its referral row.
        const QString code = purchase ? QStringLiteral("23") : QStringLiteral("20");
        // The join pairs each cartable item with its referral row. An item without one would drop
        // out and an item with two would appear twice, so the count of 3 below checks both. The
        // seeded item 40 is left out.
        auto items = conn_->rows(QStringLiteral("SELECT i.serial, i.sanad, i.radif, i.no, i.girandeh, i.faras, i.mozoh, i.olaviat, "
                                                "i.aghdam, i.pasokh, a.daftar_num, a.mahal, a.no, a.status FROM Kavon_inbox i "
                                                "JOIN kavon_auto_arja a ON a.company = i.company AND a.inbox = i.serial "
                                                "WHERE i.company = 1 AND i.serial > 40 ORDER BY i.serial"));
        QCOMPARE(int(items.size()), 3);
        const QStringList names{ali, sara, reza};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(items[i].at(0).toLongLong(), 41 + i);
            QCOMPARE(items[i].at(1).toInt(), 1);
            // Referral lines are numbered from 0, unlike the request lines, which start at 1.
            QCOMPARE(items[i].at(2).toInt(), i);
            QCOMPARE(items[i].at(3).toString(), code);
            QCOMPARE(items[i].at(4).toString(), names[i]);
            QCOMPARE(items[i].at(5).toString(), user);
            QCOMPARE(items[i].at(6).toString(), subject.trimmed());
            QCOMPARE(items[i].at(9).toString(), QString());
            QCOMPARE(items[i].at(10).toInt(), 1);
            QCOMPARE(items[i].at(11).toString(), names[i]);
            QCOMPARE(items[i].at(12).toString(), code);
            QCOMPARE(items[i].at(13).toString(), QStringLiteral("ارجاع شده"));
        }
        // The first referral had neither priority nor action set, so these are the values stored
        // by default.
        QCOMPARE(items[0].at(7).toString(), QStringLiteral("عادي"));
        QCOMPARE(items[0].at(8).toString(), QStringLiteral("ارسال جهت اطلاع"));
        QCOMPARE(items[1].at(7).toString(), QStringLiteral("فوري"));
        QCOMPARE(items[1].at(8).toString(), QStringLiteral("اقدام"));

        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE company = 1 AND amal = 'ارجاع'")), 3);
        // The text ends with the recipient's name, so exactly one of the three rows can match.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE attach = ?"),
                       {QStringLiteral(" ") + v.word + QStringLiteral(" به شماره سند  1 ارجاع به ") + sara}),
                 1);
        // The creation of the request is logged in the family's own table, so this one must hold
        // nothing but the referrals.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal <> 'ارجاع'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM data_public")), 0);
    }

    // Goods and purchase requests are numbered apart, each from 1.
    void numbered_per_kind()
    {
        QCOMPARE(rules(false).send(request_of({"101|1"})).number, qint64(1));
        // A new object continues at 2, so the number comes from the stored requests and not from a
        // counter in the object.
        QCOMPARE(rules(false).send(request_of({"101|1"})).number, qint64(2));
        QCOMPARE(rules(true).send(request_of({"101|1"})).number, qint64(1));
        // The cartable counts both kinds together: three sends with one recipient each end at 3.
        QCOMPARE(count(QStringLiteral("SELECT MAX(serial) FROM Kavon_inbox WHERE company = 1")), 3);
    }

    // A refused recipient or a failing write leaves nothing of the send.
    void nothing_written_when_the_send_fails_data()
    {
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<int>("description_length");
        // The refused recipient comes second, after a valid one, so a send that wrote line by line
        // would leave the first referral behind.
        QTest::newRow("recipient without a post") << QStringLiteral("ناشناس") << 10;
        // The recipients are valid here and the length is not caught as a recipient problem; the
        // failure has to come from the line's description.
        QTest::newRow("a line description past its column") << ali << 101;
    }
    void nothing_written_when_the_send_fails()
    {
        QFETCH(QString, recipient);
        QFETCH(int, description_length);
        goods_request request = request_of({"101|1"}, {ali, recipient});
        request.lines[0].description = QString(description_length, u'ت');
        goods_requests r = rules(false);
        // Both ways of failing are accepted, a returned refusal or a db_error. What counts is the
        // state of the tables afterwards.
        try {
            QVERIFY(!r.send(request).done);
        } catch (const db_error&) {
        }
        // Together these hold the request, its lines, history, logs, cartable items and referrals,
        // so a send that was only partly rolled back shows up in one of them.
        for (const char* table : {"stock_request", "stock_request_radif", "stock_sanad_save", "stock_carbar_control",
                                  "Kavon_inbox", "kavon_auto_arja", "kavon_carbar_control"})
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0);
    }

    // Stations sending at once, each on its own connection, never take one
    // request serial or one cartable number twice.
    void stations_at_once_never_share_a_number()
    {
        constexpr int stations = 3;
        constexpr int sends = 6;
        std::vector<QThread*> threads;
        // Sized before the threads start and never resized, and each thread writes only its own
        // element, so no lock is needed.
        std::vector<QString> failures(stations);
        for (int s = 0; s < stations; ++s)
            threads.push_back(QThread::create([this, s, &failures] {
                try {
                    login_state station = state_;
                    // Replaces the connection that came with the copy. Sharing one would put all
                    // sends on a single connection, and the stations would not compete in the
                    // database.
                    station.shared_connection = connection::open(params_);
                    station.lookup.reset();
                    for (int n = 0; n < sends; ++n) {
                        // Station 1 sends purchases, stations 0 and 2 send goods. Two stations
                        // therefore compete for the goods numbers, and all three for the cartable
                        // numbers.
                        goods_requests r(station, s % 2 == 1);
                        const send_outcome out = r.send(request_of({"101|1"}, {ali, sara}));
                        if (!out.done)
                            failures[size_t(s)] = out.refusal;
                    }
                } catch (const std::exception& e) {
                    // An exception must not leave the thread function, as that would end the
                    // program. It is kept as text and reported after the join.
                    failures[size_t(s)] = QString::fromUtf8(e.what());
                }
            }));
        for (QThread* t : threads)
            t->start();
        // All threads are started before the first wait, otherwise the stations would run one
        // after another. The caller owns what QThread::create returns and deletes it once the
        // thread has ended.
        for (QThread* t : threads) {
            t->wait();
            delete t;
        }
        // Checked in the test's own thread after all have finished, because a failing QVERIFY2
        // returns only from the function it stands in.
        for (const QString& f : failures)
            QVERIFY2(f.isEmpty(), qPrintable(f));
        // Two goods stations with 6 sends make 12 requests, one purchase station makes 6.
        const int goods = sends * 2, purchase = sends;
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT serial) FROM stock_request WHERE company = 1")), goods);
        // 12 different serials with a maximum of 12 means that the numbers run from 1 to 12 with
        // no gap.
        QCOMPARE(count(QStringLiteral("SELECT MAX(serial) FROM stock_request WHERE company = 1")), goods);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT serial) FROM kharid_request WHERE company = 1")), purchase);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT serial) FROM Kavon_inbox WHERE company = 1")),
                 2 * (goods + purchase));
        // Each of the 18 sends goes to two recipients, which makes 36 items. The same figure for
        // distinct serials and for rows shows that no number was used twice.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE company = 1")), 2 * (goods + purchase));
    }
};

// Supplies the program's entry point. The moc include after it is needed because the Q_OBJECT
// class is defined in a source file and not in a header.
KAVON_DB_TEST_MAIN(tst_goods_requests)
#include "tst_goods_requests.moc"
