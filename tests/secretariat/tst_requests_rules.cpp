// The personal request kinds without a database: the dispatcher's rights,
// each kind's checks in order with their texts and focus, the text each kind
// composes (blanks and carriage returns included), amounts and dates.
#include <QTemporaryDir>
#include <QtTest>

#include "secretariat/cartable/requests/personal_requests.h"
#include "tests/secretariat/request_forms.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

// QFETCH and addColumn carry the kind through QVariant, so the enum has to be a known metatype.
// The macro must stand at global scope, ahead of the class, which is why the name is fully
// qualified.
Q_DECLARE_METATYPE(kavon::secretariat::request_kind)

namespace {

const QString cr = QStringLiteral("\r");

referral_line to(const QString& name) { return test::line_to(name); }
// The rows below list only what they change, so their expected texts and focus names also depend
// on the values this form starts with, such as leave dates 1403/05/01 to 1403/05/02.
request_form valid(request_kind kind) { return test::valid_request(kind); }

// Sets one field of a form by its box's name.
void set_field(request_form& f, const QString& field, const QString& value)
{
    // Maps a box name to the text field behind it. A name that is not in this chain gives a null
    // pointer and falls through to the list fields further down.
    QString* const target = field == u"person"        ? &f.person
        : field == u"person_name"                     ? &f.person_name
        : field == u"kind"                            ? &f.kind_text
        : field == u"days"                            ? &f.days
        : field == u"hours"                           ? &f.hours
        : field == u"minutes"                         ? &f.minutes
        : field == u"date1"                           ? &f.date1
        : field == u"date2"                           ? &f.date2
        : field == u"amount"                          ? &f.amount
        : field == u"instalments"                     ? &f.instalments
        : field == u"general"                         ? &f.general_text
        : field == u"subject"                         ? &f.subject
                                                      : nullptr;
    // Plain text fields end here; only names without a text field go on to the list cases.
    if (target) {
        *target = value;
        return;
    }
    // "lines" empties the list and ignores the value, "recipient" appends one more line after
    // those the form already has, and "path" replaces the paths with an empty first entry and the
    // value second. Any other name changes nothing and reports nothing, so a row must spell its
    // field exactly as it is here.
    if (field == u"lines")
        f.lines.clear();
    else if (field == u"recipient")
        f.lines.push_back(to(value));
    else if (field == u"path")
        f.paths = {QString(), value};
}

} // namespace

// Most slots come in pairs: Qt Test runs x_data first to build the table, then x once for each
// row. No slot keeps state between rows; the members hold only the paths set up at the start.
class tst_requests_rules : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // A real file inside full_folder_. It serves twice: as a path that passes the check, and as
    // the content that sets the full folder apart from the empty one.
    QString file_;
    QString full_folder_;
    QString empty_folder_;

private slots:
    // Runs before any data function, so attachment_paths_data can already put these paths in its
    // rows. A failed QVERIFY here stops the whole run instead of letting later rows fail on empty
    // paths.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        full_folder_ = dir_.filePath(QStringLiteral("full"));
        empty_folder_ = dir_.filePath(QStringLiteral("empty"));
        QDir().mkpath(full_folder_);
        QDir().mkpath(empty_folder_);
        // The name is not ASCII, so the accepted rows also show that the path check copes with a
        // Persian file name.
        file_ = full_folder_ + QStringLiteral("/نامه.txt");
        QFile f(file_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The destructor of f closes the file at the end of this function, so the bytes are on
        // disk before the first check looks at it.
        f.write("bytes");
    }

    void dispatcher_data()
    {
        QTest::addColumn<bool>("has_post");
        QTest::addColumn<int>("right");   // the right of tab 2
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("refusal");   // "-": the sender runs
        const QString none = QStringLiteral("-");
        // All rights are 1 in these rows, so the missing post alone must cause the refusal, with
        // the same text on each tab.
        for (int tab = 0; tab < request_kind_count; ++tab)
            QTest::addRow("no post, tab %d", tab) << false << 1 << tab << request_texts::no_post;
        QTest::newRow("right 1") << true << 1 << 2 << none;
        QTest::newRow("right 0 refuses its tab") << true << 0 << 2 << QStringLiteral(" دسترسي به فرم درخواست وام نداريد ");
        // Shows that the right must be exactly 1: a test for "not zero" would let 2 through.
        QTest::newRow("right 2 refuses too") << true << 2 << 2 << QStringLiteral(" دسترسي به فرم درخواست وام نداريد ");
        // Tab 2 is closed here but tab 3 is asked for, so a refusal must depend on the requested
        // tab's own right.
        QTest::newRow("another tab stays open") << true << 0 << 3 << none;
        QTest::newRow("purchase") << true << 1 << 7 << none;
    }
    void dispatcher()
    {
        QFETCH(bool, has_post);
        QFETCH(int, right);
        QFETCH(int, tab);
        QFETCH(QString, refusal);
        request_rights r;
        r.has_post = has_post;
        // Opens all tabs first and then overrides tab 2. In the other order the fill would wipe
        // out the row's value.
        r.rights.fill(1);
        r.rights[2] = right;
        const std::optional<QString> got = personal_requests::dispatch_refusal(r, tab);
        // No refusal is turned into "-" and not into an empty string, so a refusal with an empty
        // text would still fail the comparison.
        QCOMPARE(got.value_or(QStringLiteral("-")), refusal);
    }

    void tab_texts()
    {
        // The two request pages of goods keep their own captions; the
        // purchase caption ends in a blank.
        QCOMPARE(request_tabs()[7].caption, QStringLiteral("درخواست خريد "));
        QCOMPARE(request_tabs()[6].refusal, QStringLiteral(" دسترسي به فرم درخواست کالا نداريد "));
        // The dispatcher rows compare against this same constant and would not notice a change in
        // its wording. Only this literal pins the text, with its two carriage returns and the two
        // blanks at its end.
        QCOMPARE(request_texts::no_post,
                 QStringLiteral(" دسترسي به فرمهاي درخواست نداريد \r\rشما کاربر اتوماسيون نيستيد  "));
    }

    // Each row spoils one field of an otherwise valid form and names the message and the box that
    // gets the focus. An empty message with an empty focus means the form must pass. The texts are
    // compared character by character, so leading blanks, dots and double blanks count.
    void first_failing_check_data()
    {
        QTest::addColumn<request_kind>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        using k = request_kind;
        // What a masked date box holds when nothing has been typed: ten characters, not an empty
        // string. The checks must treat it as a missing date.
        const QString mask = QStringLiteral("    /  /  ");
        const QString subject = QStringLiteral(" موضوع وارد نشده است ....  ثبت امكان پذير نيست ");
        // A single blank counts as missing, so the check cannot be a plain test for an empty
        // string.
        QTest::newRow("leave person") << k::leave << "person" << " " << " كد پرسنلي وارد نشده است . " << "person_mor";
        QTest::newRow("leave name") << k::leave << "person_name" << "" << " كد پرسنلي صحيح وارد نشده است . "
                                    << "person_name_mor";
        QTest::newRow("leave kind") << k::leave << "kind" << "" << " نوع مرخصي وارد نشده است . " << "mmor";
        // "0" days counts as no duration at all, just as an empty box would.
        QTest::newRow("leave 0 days no hours") << k::leave << "days" << "0" << " مدت وارد نشده است . " << "mday";
        QTest::newRow("leave from date mask") << k::leave << "date1" << mask << " تاريخ وارد نشده است . " << "mdate1_mor";
        QTest::newRow("leave to date mask") << k::leave << "date2" << mask << " تاريخ وارد نشده است . " << "mdate2_mor";
        // The form's first date is 1403/05/01, one day after 1403/04/31. The changed box is the
        // second date, yet the focus goes to the first.
        QTest::newRow("leave to before from") << k::leave << "date2" << "1403/04/31"
                                              << " تاريخ ابتدا از تاريخ انتها بزرگتر است . " << "mdate1_mor";
        // 1403/13/01 lies after the first date, so the order check cannot be what refuses it; the
        // month itself must be tested.
        QTest::newRow("leave month 13") << k::leave << "date2" << "1403/13/01" << " خطا ماه صحيح وارد نشده است "
                                        << "mdate2_mor";
        QTest::newRow("leave subject") << k::leave << "subject" << "" << subject << "mmozoh_nameh";
        QTest::newRow("blank subject") << k::leave << "subject" << "   " << subject << "mmozoh_nameh";
        // One character past the limit of 40.
        QTest::newRow("41-character subject") << k::leave << "subject" << QString(41, QChar(u'م'))
                                              << " موضوع بيش از 40 حرف است ....  ثبت امكان پذير نيست " << "mmozoh_nameh";
        QTest::newRow("no line") << k::leave << "lines" << "" << " گيرنده مشخص نشده است ....  ثبت امكان پذير نيست "
                                 << "SSDBGrid_nameh";
        // The blank line is appended to the form's own lines, so one blank recipient is enough to
        // refuse. The text is shorter than the one for having no line at all.
        QTest::newRow("blank recipient") << k::money << "recipient" << "  " << " گيرنده مشخص نشده است "
                                         << "SSDBGrid_nameh";
        // The test body adds 30 minutes to this row. It is still refused, so minutes alone do not
        // make a duration.
        QTest::newRow("mission minutes only") << k::mission << "days" << "" << " مدت وارد نشده است . " << "mday_mar";
        QTest::newRow("mission kind") << k::mission << "kind" << "" << " نوع ماموريت وارد نشده است . " << "mmar";
        QTest::newRow("mission date without dot") << k::mission << "date1" << mask << " تاريخ وارد نشده است "
                                                  << "mdate1_mar";
        QTest::newRow("advance kind") << k::advance << "kind" << "" << " نوع مساعده وارد نشده است . " << "mmos";
        QTest::newRow("advance amount") << k::advance << "amount" << "" << " مبلغ مساعده وارد نشده است . "
                                        << "mmoney_mos";
        // An amount with a fraction gets its own message and is not reported as missing, although
        // amount_of yields no value for it.
        QTest::newRow("advance fraction") << k::advance << "amount" << "1500.5"
                                          << " مبلغ بايد به ريال و بدون اعشار وارد شود " << "mmoney_mos";
        QTest::newRow("loan amount zero") << k::loan << "amount" << "0" << " مبلغ وام وارد نشده است . " << "mmoney_vam";
        // A blank count of instalments is refused, while "0" passes in a row below. Only the
        // amount treats zero as missing.
        QTest::newRow("loan instalments") << k::loan << "instalments" << " " << " تعداد اقساط وارد نشده است . "
                                          << "magsat_vam";
        QTest::newRow("loan subject, one blank") << k::loan << "subject" << ""
                                                 << " موضوع وارد نشده است .... ثبت امكان پذير نيست " << "mmozoh_nameh";
        QTest::newRow("loan no line, one blank") << k::loan << "lines" << ""
                                                 << " گيرنده مشخص نشده است .... ثبت امكان پذير نيست " << "SSDBGrid_nameh";
        QTest::newRow("general text") << k::general << "general" << "" << " متن درخواست وارد نشده است ....  ثبت امكان پذير نيست "
                                      << "mattach_nameh";
        QTest::newRow("money amount") << k::money << "amount" << "0" << " مبلغ درخواستي وارد نشده است " << "mmoney";
        // The money request names no requester: its person boxes are not read.
        QTest::newRow("money without person") << k::money << "person" << "" << "" << "";
        QTest::newRow("instalments 0 pass") << k::loan << "instalments" << "0" << "" << "";
        // The second date equals the form's first date: a one-day leave is allowed, so the order
        // check must refuse only a strictly later first date.
        QTest::newRow("equal dates pass") << k::leave << "date2" << "1403/05/01" << "" << "";
        QTest::newRow("minutes with hours pass") << k::mission << "hours" << "3" << "" << "";
        // In the Persian calendar the twelfth month has a day 30 only in leap years, and 1403 is
        // one.
        QTest::newRow("Esfand 30 of a leap year") << k::leave << "date2" << "1403/12/30" << "" << "";
    }
    void first_failing_check()
    {
        QFETCH(request_kind, kind);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        request_form f = valid(kind);
        set_field(f, field, value);
        // Applies to the one mission row that empties the days. The table can change only one
        // field, so the second value is set here.
        if (field == u"days" && kind == request_kind::mission)
            f.minutes = QStringLiteral("30");
        const auto refused = personal_requests::check(kind, f);
        // A passing form gives no refusal, which is compared as an empty text. QString's equality
        // treats null and empty alike, so it matches the "" in the rows.
        QCOMPARE(refused ? refused->message : QString(), message);
        QCOMPARE(refused ? refused->focus : QString(), focus);
    }

    void attachment_paths_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        // Every kind tests its files before the question, not only the
        // general request.
        for (int k : {0, 3, 5}) {
            QTest::addRow("missing file, kind %d", k) << k << QStringLiteral("/nowhere/x.txt")
                                                     << QStringLiteral(" مسير بطور صحيح مشخص نشده است ");
            QTest::addRow("a file, kind %d", k) << k << file_ << QString();
        }
        // The closing slash marks a folder. When it holds files, the message asks the user to pick
        // one instead of calling the path wrong.
        QTest::newRow("folder with files") << 3 << full_folder_ + u'/' << QStringLiteral(" لطفا فايلي را مشخص نماييد ");
        // A closing backslash must be read as a folder mark too, whatever separator the platform
        // uses.
        QTest::newRow("folder with backslash") << 3 << full_folder_ + u'\\' << QStringLiteral(" لطفا فايلي را مشخص نماييد ");
        // With nothing to pick from, an empty folder gets the same message as a path that does not
        // exist.
        QTest::newRow("empty folder") << 3 << empty_folder_ + u'/' << QStringLiteral(" مسير بطور صحيح مشخص نشده است ");
        QTest::newRow("no such folder") << 3 << QStringLiteral("/nowhere/") << QStringLiteral(" مسير بطور صحيح مشخص نشده است ");
        // The folder exists and holds a file, but without the slash it is tested as a file and
        // refused. A bare existence test would accept it.
        QTest::newRow("a folder without its slash") << 3 << full_folder_ << QStringLiteral(" مسير بطور صحيح مشخص نشده است ");
    }
    void attachment_paths()
    {
        QFETCH(int, kind);
        QFETCH(QString, path);
        QFETCH(QString, message);
        request_form f = valid(request_kind(kind));
        set_field(f, QStringLiteral("path"), path);
        const auto refused = personal_requests::check(request_kind(kind), f);
        QCOMPARE(refused ? refused->message : QString(), message);
        // Rows that pass have no refusal to read, so the focus is compared only when there is one.
        if (refused)
            QCOMPARE(refused->focus, QStringLiteral("SSDBGrid6"));
    }

    void composed_text_data()
    {
        QTest::addColumn<request_kind>("kind");
        QTest::addColumn<QStringList>("fields");   // field=value pairs changed from the valid form
        QTest::addColumn<QString>("text");
        using k = request_kind;
        // Zero days vanish from the sentence instead of reading "0 روز", and two blanks follow the
        // duration.
        QTest::newRow("leave of hours only")
            << k::leave << QStringList{"days=0", "hours=3", "date2=1403/05/01"}
            << QStringLiteral("اينجانب مهدي رضايي درخواست مرخصي استحقاقي بمدت 3 ساعت  از تاريخ 1403/05/01 تا تاريخ "
                              "1403/05/01 را از حضرتعالي دارم شرح");
        QTest::newRow("leave of days and hours")
            << k::leave << QStringList{"hours=4"}
            << QStringLiteral("اينجانب مهدي رضايي درخواست مرخصي استحقاقي بمدت 2 روز 4 ساعت  از تاريخ 1403/05/01 تا "
                              "تاريخ 1403/05/02 را از حضرتعالي دارم شرح");
        // The mission puts two carriage returns before the closing text, where the leave has only
        // a blank.
        QTest::newRow("mission with minutes")
            << k::mission << QStringList{"minutes=30"}
            << QStringLiteral("اينجانب مهدي رضايي درخواست ماموريت شهرستان بمدت 2 روز 30 دقيقه  از تاريخ 1403/05/01 "
                              "تا تاريخ 1403/05/02 را از حضرتعالي دارم \r\rشرح");
        // 1500000 stays without separators here, while the money request writes the same number as
        // 1,500,000.
        QTest::newRow("advance without grouping")
            << k::advance << QStringList{}
            << QStringLiteral("اينجانب مهدي رضايي درخواست مساعده عيدي بمبلغ  1500000 ريال را از حضرتعالي دارم شرح");
        // The amount is typed in Persian digits and must come out as 2000000 in Latin ones.
        QTest::newRow("loan")
            << k::loan << QStringList{"amount=۲۰۰۰۰۰۰"}
            << QStringLiteral("اينجانب مهدي رضايي درخواست وام ضروري بمبلغ  2000000 ريال با تعداد اقساط  12 را از "
                              "حضرتعالي دارم شرح");
        QTest::newRow("general trimmed") << k::general << QStringList{"general=  متن  "} << QStringLiteral("متن");
        // Without a centre or contract their labels are left out as well, and a single carriage
        // return stands before the closing text.
        QTest::newRow("money grouped, no centre")
            << k::money << QStringList{"amount=1500000"}
            << QStringLiteral("اينجانب مهدي درخواست مبلغ 1,500,000 را از حضرتعالي دارم \rشرح");
        // With both present, each value comes before its label in the string, and the opening
        // carriage return is doubled. The amount is the valid form's own.
        QTest::newRow("money with centre and contract")
            << k::money << QStringList{"centre=مرکز يک", "contract=ق-12"}
            << QStringLiteral("اينجانب مهدي درخواست مبلغ 1,500,000 را از حضرتعالي دارم \r\rمرکز يک نام مرکز : "
                              "\rق-12 شماره قرارداد : شرح");
    }
    void composed_text()
    {
        QFETCH(request_kind, kind);
        QFETCH(QStringList, fields);
        QFETCH(QString, text);
        request_form f = valid(kind);
        for (const QString& pair : fields) {
            const QString name = pair.section(u'=', 0, 0);
            // Takes everything after the first equals sign, so a value may itself contain one.
            const QString value = pair.section(u'=', 1);
            // A centre needs a code and a name together, which set_field cannot set in one call.
            if (name == u"centre") {
                f.centre_code = QStringLiteral("7");
                f.centre_name = value;
            } else if (name == u"contract") {
                f.contract = value;
            } else {
                set_field(f, name, value);
            }
        }
        QCOMPARE(personal_requests::compose(kind, f), text);
    }

    // The question wraps the composed text differently by kind: two carriage returns on each side
    // for the advance, one for money, and for the general request the bare question without the
    // text.
    void confirmation()
    {
        request_form f = valid(request_kind::advance);
        const QString text = personal_requests::compose(request_kind::advance, f);
        QCOMPARE(personal_requests::confirmation(request_kind::advance, f),
                 QStringLiteral("متن ارسالي بصورت زير ميباشد \r\r") + text + QStringLiteral("\r\r آيا شما مطمئن هستيد ..... ادامه "));
        f = valid(request_kind::money);
        QCOMPARE(personal_requests::confirmation(request_kind::money, f),
                 QStringLiteral("متن ارسالي بصورت زير ميباشد \r") + personal_requests::compose(request_kind::money, f)
                     + QStringLiteral("\r آيا شما مطمئن هستيد ..... ادامه "));
        QCOMPARE(personal_requests::confirmation(request_kind::general, valid(request_kind::general)),
                 QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "));
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("typed");
        // -1 stands for "no value" through value_or, so no row may use it as a real amount.
        QTest::addColumn<qint64>("amount");   // -1: refused
        QTest::newRow("grouped") << "1,234,567" << qint64(1234567);
        QTest::newRow("persian digits") << "۱۲۳۴" << qint64(1234);
        // An empty box is zero and not an error, which lets the checks report it as a missing
        // amount instead of a malformed one.
        QTest::newRow("empty") << "" << qint64(0);
        // A point followed only by zeros is still a whole number: 12.00 gives 12, while 12.5 is
        // refused.
        QTest::newRow("whole with point") << "12.00" << qint64(12);
        QTest::newRow("fraction") << "12.5" << qint64(-1);
        QTest::newRow("letters") << "12a" << qint64(-1);
        // Twenty digits exceed the 64-bit maximum of 9223372036854775807. The parser must refuse
        // them and not wrap round to some other amount.
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << qint64(-1);
    }
    void amounts()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, amount);
        QCOMPARE(personal_requests::amount_of(typed).value_or(-1), amount);
    }

    void subject_filter_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QStringList>("left");
        const QStringList all{"خريد 50% نقد", "خريد 50 عدد", "مرخصي", "ماموريت_شهري"};
        // A phrase of blanks only counts as no filter.
        QTest::newRow("empty shows all") << "  " << all;
        // The blanks round the phrase must be trimmed: both subjects start with the word, so a
        // search with the leading blank would find neither. The matches keep the order of the
        // list.
        QTest::newRow("contains") << " خريد " << QStringList{"خريد 50% نقد", "خريد 50 عدد"};
        // If the percent sign worked as an SQL wildcard, "خريد 50 عدد" would match as well.
        QTest::newRow("percent is a character") << "50%" << QStringList{"خريد 50% نقد"};
        QTest::newRow("underscore is a character") << "ت_" << QStringList{"ماموريت_شهري"};
        QTest::newRow("none") << "وام" << QStringList{};
    }
    void subject_filter()
    {
        QFETCH(QString, phrase);
        QFETCH(QStringList, left);
        // Must stay equal to the list in the data function, because the row for an empty phrase
        // expects that whole list back.
        const QStringList all{"خريد 50% نقد", "خريد 50 عدد", "مرخصي", "ماموريت_شهري"};
        QCOMPARE(personal_requests::narrowed(all, phrase), left);
    }

    void personnel_rows()
    {
        request_form f = valid(request_kind::leave);
        // An empty days box must reach the row as the number 0, as the comparison on "day" below
        // shows.
        f.days = QString();
        f.hours = QStringLiteral("3");
        const auto leave = personal_requests::personnel_row(request_kind::leave, f, QStringLiteral("1403/05/10"));
        QCOMPARE(leave.value(QStringLiteral("day")).toLongLong(), 0);
        QCOMPARE(leave.value(QStringLiteral("clock")).toLongLong(), 3);
        QCOMPARE(leave.value(QStringLiteral("minute")).toLongLong(), 0);
        QCOMPARE(leave.text(QStringLiteral("mor")), QStringLiteral("استحقاقي"));
        // An empty centre, project and contract store '' (never the code of
        // some row of the list).
        f = valid(request_kind::money);
        // Only the code is set and the centre's name stays empty. The row must then store an empty
        // centre and not "7", so the code counts only together with a name.
        f.centre_code = QStringLiteral("7");
        const auto money = personal_requests::personnel_row(request_kind::money, f, QStringLiteral("1403/05/10"));
        QCOMPARE(money.value(QStringLiteral("center")).toString(), QString(""));
        // The comparison above cannot tell a null string from an empty one. The difference matters
        // because Qt binds a null string as SQL NULL, not as ''.
        QVERIFY(!money.value(QStringLiteral("center")).toString().isNull());
        QCOMPARE(money.value(QStringLiteral("projeh")).toString(), QString(""));
        QCOMPARE(money.value(QStringLiteral("gharar")).toString(), QString(""));
        QCOMPARE(money.value(QStringLiteral("money")).toLongLong(), 1500000);
        QCOMPARE(money.text(QStringLiteral("person")), QStringLiteral("مهدي"));
        QCOMPARE(money.text(QStringLiteral("mozoh")), QStringLiteral("درخواست شخصي"));
        const auto advance = personal_requests::personnel_row(request_kind::advance, valid(request_kind::advance), {});
        QCOMPARE(advance.text(QStringLiteral("mah")), QString());
        // A date that is not given is stored as the blank mask, not as an empty string.
        QCOMPARE(advance.text(QStringLiteral("date")), QStringLiteral("    /  /  "));
    }
};

// The class with Q_OBJECT lives in this source file, so the moc output has to be included at its
// end, where the class is already defined.
KAVON_TEST_MAIN(tst_requests_rules)
#include "tst_requests_rules.moc"
