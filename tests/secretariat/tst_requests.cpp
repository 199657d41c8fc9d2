// The personal requests on the engine under test: the user's post and its
// rights, the send of each kind as one transaction (personnel record,
// workflow row, referral and cartable rows, log rows, files), refusals that
// write nothing, and the general request's template.
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "database/connection.h"
#include "secretariat/cartable/requests/request_sender.h"
#include "tests/secretariat/request_forms.h"
#include "tests/support/company_database.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using namespace kavon::documents;

// request_kind is a column of personnel_row_written_data, which QTest can carry only for a type
// known to Qt's meta-type system.
Q_DECLARE_METATYPE(kavon::secretariat::request_kind)

namespace {

// The user who sends. His is the post with a person code, 120; the other three names serve as
// recipients.
const QString mehdi = QStringLiteral("مهدي");
const QString ali = QStringLiteral("علي");
const QString sara = QStringLiteral("سارا");
const QString reza = QStringLiteral("رضا");

// The tables summed by written(). A table that a send writes but that is not listed here would
// escape the check that refused sends write nothing.
const QStringList written_tables = {
    QStringLiteral("kavon_auto_car"),       QStringLiteral("kavon_auto_arja"),     QStringLiteral("Kavon_inbox"),
    QStringLiteral("kavon_carbar_control"), QStringLiteral("person_carbar_control"), QStringLiteral("person_mor_request"),
    QStringLiteral("person_mos_request"),   QStringLiteral("person_vam_request"),  QStringLiteral("person_mar_request"),
    QStringLiteral("person_money_request"), QStringLiteral("data_public")};

// Adds the tables that the sends and lists read, so the fixture creates and empties them along
// with the written ones.
const QStringList tables = written_tables
    + QStringList{QStringLiteral("Kavon_adari"), QStringLiteral("Kavon_adari_vahead"), QStringLiteral("Kavon_adari_sanad"),
                  QStringLiteral("person_person"), QStringLiteral("person_add_work"), QStringLiteral("gharar_sanad"),
                  QStringLiteral("file_person")};

// An action or priority left out stays empty on the line; lines_items_and_files expects the
// defaults in the stored row.
referral_line to(const QString& name, const QString& action = {}, const QString& priority = {})
{
    return test::line_to(name, action, priority);
}
request_form valid(request_kind kind) { return test::valid_request(kind); }

} // namespace

// The tests share one database, whose tables are emptied and given the same four posts before each
// of them. Senders are not shared: sender() builds a new one for each call, so what a test reads
// back does not come from an earlier sender object.
class tst_requests : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;
    QTemporaryDir dir_;

    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }
    // Adds up the rows of all written tables, so a single 0 proves that none of them was touched.
    int written() const
    {
        int n = 0;
        for (const QString& t : written_tables)
            n += conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toInt();
        return n;
    }
    // Inserts a post of company 1 with active = 0. A person left out is stored as an empty string
    // and not as NULL.
    void post(const QString& name, int serial, const QString& person = {}, const QString& right_column = {}, int right = 1)
    {
        conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, active, person) VALUES (1, ?, ?, 0, ?)"),
                    {serial, name, person.isNull() ? QStringLiteral("") : person});
        if (!right_column.isEmpty())
            conn_->exec(QStringLiteral("UPDATE Kavon_adari SET %1 = ? WHERE serial = ?").arg(right_column), {right, serial});
    }
    // Signs in the same user and day for each call. The day is fixed, so the stored dates can be
    // compared with a literal.
    request_sender sender()
    {
        store::login who = test::store_login(*conn_);
        who.actor = {9, mehdi, 1};
        who.today = QStringLiteral("1403/05/10");
        return request_sender(who);
    }
    // Writes an attachment and returns its path. The file is closed when the function ends, so the
    // bytes are on disk before the caller uses the path; a file of the same name is overwritten.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        conn_ = test::fresh_database();
        fixture_.create(*conn_, tables);
    }
    void init()
    {
        fixture_.wipe();
        // Only the user's post gets a person code. The others are open posts with serials 2 to 4.
        for (const auto& [name, serial] : std::vector<std::pair<QString, int>>{{mehdi, 1}, {ali, 2}, {sara, 3}, {reza, 4}})
            post(name, serial, name == mehdi ? QStringLiteral("120") : QString());
        // The personnel record behind code 120, from which person_name puts together name and
        // family.
        conn_->exec(QStringLiteral("INSERT INTO person_person (person, name, family, company) VALUES ('120', 'مهدي', 'رضايي', 1)"));
    }

    void rights_of_the_post()
    {
        // Closes a single right and leaves the others unset, so the test can tell a closed right
        // from one never touched.
        conn_->exec(QStringLiteral("UPDATE Kavon_adari SET request_vam = 0, nameh_form = 'الگو' WHERE name = ?"), {mehdi});
        // The name is padded with blanks; the post must be found all the same.
        const request_rights r = sender().rights(QStringLiteral(" مهدي "));
        QVERIFY(r.has_post);
        QCOMPARE(r.person, QStringLiteral("120"));
        QCOMPARE(r.nameh_form, QStringLiteral("الگو"));
        QCOMPARE(r.rights[2], 0);
        // A right that was never set counts as given.
        QCOMPARE(r.rights[0], 1);
        // Tab 2 is the loan, the right closed above. If no refusal came back, value_or would give
        // an empty text and the comparison would fail.
        QCOMPARE(personal_requests::dispatch_refusal(r, 2).value_or(QString()),
                 QStringLiteral(" دسترسي به فرم درخواست وام نداريد "));
        QCOMPARE(sender().person_name(QStringLiteral("120")), QStringLiteral("مهدي رضايي"));
        // An unknown code gives an empty name, not an error.
        QCOMPARE(sender().person_name(QStringLiteral("999")), QString());
    }

    void lists_of_the_kinds()
    {
        // Mission kinds: the company's works marked as missions, by name.
        // Contracts: the company's final ones, by number.
        conn_->exec(QStringLiteral("INSERT INTO person_add_work (serial, name, no_work, company) VALUES "
                                   "(1, 'شهرستان', 1, 1), (2, 'اضافه کار', 0, 1), (3, 'خارج', 1, 1), (4, 'ديگر', 1, 2)"));
        // Two of four remain: serial 2 is not marked as a mission and serial 4 belongs to company
        // 2. They come by name, although شهرستان was inserted first.
        QCOMPARE(sender().mission_kinds(), (QStringList{QStringLiteral("خارج"), QStringLiteral("شهرستان")}));
        conn_->exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, final, company) VALUES "
                                   "(1, 'ق-2', '1', 1), (2, 'ق-1', '1', 1), (3, 'ق-3', '0', 1), (4, 'ق-4', '1', 2)"));
        // The details go to serial 2 alone, whose number ق-1 sorts first, so the test sees that
        // they stay with their contract when the order changes.
        conn_->exec(QStringLiteral("UPDATE gharar_sanad SET mozoh = 'ساخت', date = '1403/02/01', person = '7' WHERE serial = 2"));
        conn_->exec(QStringLiteral("UPDATE gharar_sanad SET person = '8' WHERE serial = 1"));
        // The party by its person's family, name and title; another
        // company's person of the number is not it.
        conn_->exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, company) VALUES "
                                   "('7', 'رضايي', 'علي', 'مهندس', 1), ('8', 'ديگري', 'كس', '', 2)"));
        const std::vector<QStringList> contracts = sender().contracts();
        // ق-3 is dropped because it is not final, ق-4 because it is another company's.
        QCOMPARE(contracts.size(), size_t(2));
        QCOMPARE(contracts[0], (QStringList{QStringLiteral("ق-1"), QStringLiteral("ساخت"), QStringLiteral("رضايي علي مهندس"),
                                            QStringLiteral("1403/02/01")}));
        QCOMPARE(contracts[1].value(0), QStringLiteral("ق-2"));
        // Person 8 exists only in company 2, so the party stays empty. The contract itself must
        // still be listed.
        QCOMPARE(contracts[1].value(2), QString());
    }

    void no_post_refuses_all_eight_tabs()
    {
        // Another company's post of the name does not count.
        conn_->exec(QStringLiteral("UPDATE Kavon_adari SET company = 2 WHERE name = ?"), {mehdi});
        const request_rights r = sender().rights(mehdi);
        QVERIFY(!r.has_post);
        // Without a post the same refusal comes for each tab, before any single right matters.
        for (int tab = 0; tab < request_kind_count; ++tab)
            QCOMPARE(personal_requests::dispatch_refusal(r, tab).value_or(QString()), request_texts::no_post);
    }

    // Each row names the personnel table its kind writes to and the exact log text, which ends in
    // the new serial, 1 in an emptied table.
    void personnel_row_written_data()
    {
        QTest::addColumn<request_kind>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("log");
        QTest::newRow("leave") << request_kind::leave << "person_mor_request"
                               << " فرم ثبت درخواست مرخصي كد پرسنلي 120 شماره سريال  1";
        QTest::newRow("advance") << request_kind::advance << "person_mos_request"
                                 << " فرم ثبت درخواست مساعده كد پرسنلي 120 شماره سريال  1";
        QTest::newRow("loan") << request_kind::loan << "person_vam_request"
                              << " فرم ثبت درخواست وام كد پرسنلي 120 شماره سريال  1";
        QTest::newRow("mission") << request_kind::mission << "person_mar_request"
                                 << " فرم ثبت درخواست ماموريت كد پرسنلي 120 شماره سريال  1";
        QTest::newRow("money") << request_kind::money << "person_money_request"
                               << " فرم ثبت درخواست مبلغ كد پرسنلي 120 شماره سريال  1";
        // The general request has no personnel table. The empty name makes the test stop after the
        // workflow row and check that no personnel log was written.
        QTest::newRow("general") << request_kind::general << "" << "";
    }
    void personnel_row_written()
    {
        QFETCH(request_kind, kind);
        QFETCH(QString, table);
        QFETCH(QString, log);
        const request_form f = valid(kind);
        // The empty confirm function means that nobody is asked; the send then goes ahead at once.
        const request_send_outcome out = sender().send(kind, f, QStringLiteral("120"), {});
        QVERIFY2(out.done, qPrintable(out.refusal));
        QCOMPARE(out.number, 1);
        // The workflow row holds the text the confirmation showed.
        const auto car = conn_->rows(QStringLiteral("SELECT serial, date, mozoh, attach, pasokh, faras, person_save, final "
                                                    "FROM kavon_auto_car WHERE company = 1"));
        QCOMPARE(int(car.size()), 1);
        QCOMPARE(car[0].at(1).toString(), QStringLiteral("1403/05/10"));
        QCOMPARE(car[0].at(2).toString(), QStringLiteral("درخواست شخصي"));
        QCOMPARE(car[0].at(3).toString(), personal_requests::compose(kind, f));
        // Trimmed, so a blank stored in place of nothing passes too.
        QCOMPARE(car[0].at(4).toString().trimmed(), QString());
        QCOMPARE(car[0].at(5).toString(), mehdi);
        QCOMPARE(car[0].at(6).toString(), mehdi);
        QCOMPARE(car[0].at(7).toInt(), 0);
        if (table.isEmpty()) {
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM person_carbar_control")), 0);
            return;
        }
        const auto rows = conn_->rows(QStringLiteral("SELECT serial, auto_arja, date_request, time_request, attach, person "
                                                     "FROM %1 WHERE company = 1").arg(table));
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(rows[0].at(0).toInt(), 1);
        // The personnel row points to its workflow row by this number, so the two can be found
        // from each other.
        QCOMPARE(rows[0].at(1).toLongLong(), out.number);
        QCOMPARE(rows[0].at(2).toString(), QStringLiteral("1403/05/10"));
        // The time comes from the clock, so the test can only ask that it is there.
        QVERIFY(!rows[0].at(3).toString().trimmed().isEmpty());
        QCOMPARE(rows[0].at(4).toString(), QStringLiteral("شرح"));
        // The money request keeps the user's name in person where the other kinds keep the
        // personnel code.
        QCOMPARE(rows[0].at(5).toString(), kind == request_kind::money ? mehdi : QStringLiteral("120"));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM person_carbar_control WHERE company = 1 AND amal = 'درج'"))
                     .toString(),
                 log);
    }

    // Three sends follow each other without a wipe, so their workflow numbers are 1, 2 and 3.
    void kind_columns()
    {
        request_form f = valid(request_kind::mission);
        f.hours = QStringLiteral("3");
        f.minutes = QStringLiteral("30");
        QVERIFY(sender().send(request_kind::mission, f, QStringLiteral("120"), {}).done);
        const auto mar = conn_->rows(QStringLiteral("SELECT mar, day, clock, minute, date1, date2 FROM person_mar_request"));
        QCOMPARE(mar[0].at(0).toString(), QStringLiteral("شهرستان"));
        QCOMPARE(mar[0].at(1).toLongLong(), 2);
        QCOMPARE(mar[0].at(2).toLongLong(), 3);
        QCOMPARE(mar[0].at(3).toLongLong(), 30);
        QCOMPARE(mar[0].at(4).toString(), QStringLiteral("1403/05/01"));
        f = valid(request_kind::loan);
        // Zero instalments are accepted and stored as 0.
        f.instalments = QStringLiteral("0");
        QVERIFY(sender().send(request_kind::loan, f, QStringLiteral("120"), {}).done);
        const auto vam = conn_->rows(QStringLiteral("SELECT money, agsat, date, auto_arja FROM person_vam_request"));
        QCOMPARE(vam[0].at(0).toLongLong(), 1500000);
        QCOMPARE(vam[0].at(1).toInt(), 0);
        // A date not given is stored as the empty date mask, blanks with two slashes, not as NULL
        // or an empty string. Code that looks for a missing date must compare with this text.
        QCOMPARE(vam[0].at(2).toString(), QStringLiteral("    /  /  "));
        // The loan is the second send of this test, hence 2.
        QCOMPARE(vam[0].at(3).toLongLong(), 2);
        f = valid(request_kind::money);
        f.centre_code = QStringLiteral("7");
        QVERIFY(sender().send(request_kind::money, f, QStringLiteral("120"), {}).done);
        const auto money = conn_->rows(QStringLiteral("SELECT center, projeh, gharar, mozoh FROM person_money_request"));
        QCOMPARE(money[0].at(0).toString().trimmed(), QString());
        QCOMPARE(money[0].at(3).toString(), QStringLiteral("درخواست شخصي"));
    }

    void lines_items_and_files()
    {
        // The company already has items up to 41.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, company, no) VALUES (41, 1, '5'), (90, 2, '5')"));
        request_form f = valid(request_kind::general);
        f.lines = {to(ali), to(sara, QStringLiteral("اقدام"), QStringLiteral("فوري")), to(reza)};
        // Two of the four entries are blank, one empty and one of spaces. Both must be skipped
        // without using up a file number.
        f.paths = {QString(), file(QStringLiteral("a.txt"), "first"), QStringLiteral("  "), file(QStringLiteral("b.bin"), "second")};
        const request_send_outcome out = sender().send(request_kind::general, f, QStringLiteral("120"), {});
        QVERIFY2(out.done, qPrintable(out.refusal));
        // The three items follow the company's own largest, 41; the 90 of company 2 must not
        // count.
        QCOMPARE(out.serials, (std::vector<qint64>{42, 43, 44}));
        const auto lines = conn_->rows(QStringLiteral(
            "SELECT a.radif, a.mahal, a.olaviat, a.aghdam, a.no, i.serial, i.no, i.sanad, i.mozoh FROM kavon_auto_arja a "
            "JOIN Kavon_inbox i ON i.serial = a.inbox AND i.company = a.company WHERE a.daftar_num = ? ORDER BY a.radif"),
            {out.number});
        QCOMPARE(int(lines.size()), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(lines[i].at(0).toInt(), i);
            QCOMPARE(lines[i].at(4).toInt(), 5);
            QCOMPARE(lines[i].at(6).toString().trimmed(), QStringLiteral("5"));
            // The item leads back to the request by its number, so the cartable can open it.
            QCOMPARE(lines[i].at(7).toLongLong(), out.number);
            QCOMPARE(lines[i].at(8).toString(), QStringLiteral("درخواست شخصي"));
        }
        QCOMPARE(lines[0].at(2).toString(), QStringLiteral("عادي"));
        QCOMPARE(lines[0].at(3).toString(), QStringLiteral("ارسال جهت اطلاع"));
        QCOMPARE(lines[1].at(2).toString(), QStringLiteral("فوري"));
        QCOMPARE(lines[1].at(3).toString(), QStringLiteral("اقدام"));
        // One insert row and one referral row per line.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'درج' AND attach = ?"),
                       {QStringLiteral(" مديريت گردش كار به شماره سند  1")}),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'ارجاع' AND attach = ?"),
                       {QStringLiteral(" مديريت گردش كار به شماره سند  1 ارجاع به ") + sara}),
                 1);
        // Files numbered from 0 over the rows that hold a path.
        const auto files = conn_->rows(QStringLiteral("SELECT radif, data, attach, no_sanad FROM data_public WHERE sanad = ? "
                                                      "ORDER BY radif"),
                                       {out.number});
        QCOMPARE(int(files.size()), 2);
        QCOMPARE(files[0].at(0).toInt(), 0);
        QCOMPARE(files[0].at(1).toByteArray(), QByteArray("first"));
        // b.bin is the fourth path but the second file, so its radif is 1 and not 3.
        QCOMPARE(files[1].at(0).toInt(), 1);
        QCOMPARE(files[1].at(1).toByteArray(), QByteArray("second"));
        QCOMPARE(files[1].at(2).toString(), QStringLiteral("درخواست شخصي"));
        QCOMPARE(files[1].at(3).toInt(), 5);
    }

    void refused_sends_write_nothing_data()
    {
        // The name selects the fault set up in the test. An empty refusal means that the text is
        // not compared, only that nothing was sent.
        QTest::addColumn<QString>("case_name");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("41-character subject") << "subject" << request_texts::subject_too_long;
        QTest::newRow("confirmation refused") << "no" << QString();
        QTest::newRow("file gone after the check") << "file" << QString();
        QTest::newRow("recipient outside the rule") << "rule" << QString();
        QTest::newRow("injected failure") << "fault" << QString();
    }
    void refused_sends_write_nothing()
    {
        QFETCH(QString, case_name);
        QFETCH(QString, refusal);
        request_form f = valid(request_kind::leave);
        // The request carries a file, so a refusal must also leave data_public empty.
        f.paths = {file(QStringLiteral("c.txt"), "bytes")};
        request_sender s = sender();
        bool asked = false;
        // Notes that the question was asked and answers yes except in the case no. In the case
        // file it removes the attachment first, so the file vanishes between the check of the form
        // and the reading of its bytes.
        std::function<bool(const QString&)> confirm = [&](const QString&) {
            asked = true;
            if (case_name == u"file")
                QFile::remove(f.paths.first());
            return case_name != u"no";
        };
        if (case_name == u"subject")
            f.subject = QString(41, QChar(u'م'));
        // The name has no post. It is added behind valid lines, so one bad recipient must stop the
        // whole request.
        if (case_name == u"rule")
            f.lines.push_back(to(QStringLiteral("ناشناس")));
        // A runtime_error is not turned into a refusal: it leaves send as an exception, and the
        // rows written so far must be rolled back.
        if (case_name == u"fault")
            s.fault = [] { throw std::runtime_error("injected"); };
        try {
            const request_send_outcome out = s.send(request_kind::leave, f, QStringLiteral("120"), confirm);
            QVERIFY(!out.done);
            if (!refusal.isEmpty())
                QCOMPARE(out.refusal, refusal);
        } catch (const std::exception&) {
            // An exception is right in the injected case alone; in any other the comparison fails
            // and names the case.
            QCOMPARE(case_name, QStringLiteral("fault"));
        }
        // The subject is refused before the question is asked.
        QCOMPARE(asked, case_name != u"subject");
        QCOMPARE(written(), 0);
    }

    void two_stations_never_share_a_number()
    {
        request_send_outcome mine, theirs;
        QString failure;
        {
            // This station sends inside an open transaction; the other sends
            // meanwhile, waits for it and takes the numbers after it.
            transaction tx(*conn_);
            // The send runs inside tx, so its rows and locks are held until tx commits. That is
            // what makes the other station wait.
            mine = sender().send(request_kind::leave, valid(request_kind::leave), QStringLiteral("120"), {});
            QThread* other = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                // The other station signs in over its own connection, as this thread's connection
                // belongs to the open transaction.
                store::login who = test::store_login(conn2);
                who.actor = {9, mehdi, 1};
                who.today = QStringLiteral("1403/05/10");
                theirs = request_sender(who).send(request_kind::leave, valid(request_kind::leave), QStringLiteral("120"), {});
            });
            // The commit must come before the wait. The other way round, the second station would
            // wait for this transaction and this thread for the second station, until the minute
            // ran out.
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        // Read only after the thread has ended, so failure and theirs are no longer being written.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(mine.done && theirs.done, qPrintable(mine.refusal + theirs.refusal));
        QCOMPARE(mine.number, 1);
        // The second station must take its number after the first has committed. Had it read the
        // largest number earlier, both requests would be number 1.
        QCOMPARE(theirs.number, 2);
        QCOMPARE(theirs.serials, std::vector<qint64>{2});
        // The personnel table numbers its rows by itself, so its serials are checked apart from
        // the workflow numbers.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT serial) FROM person_mor_request")), 2);
        QCOMPARE(count(QStringLiteral("SELECT MAX(auto_arja) FROM person_mor_request")), 2);
    }

    void template_of_the_post()
    {
        // The blanks around the text are cut before it is stored, as the next comparison shows.
        QVERIFY(sender().save_template(mehdi, QStringLiteral("  متن الگو  ")));
        QCOMPARE(sender().rights(mehdi).nameh_form, QStringLiteral("متن الگو"));
        // A user without a post changes nothing.
        QVERIFY(!sender().save_template(QStringLiteral("بي پست"), QStringLiteral("x")));
        // The template save leaves the rights and the other columns alone.
        QCOMPARE(sender().rights(mehdi).person, QStringLiteral("120"));
    }
};

KAVON_DB_TEST_MAIN(tst_requests)
#include "tst_requests.moc"
