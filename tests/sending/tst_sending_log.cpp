/*
 * Runs the settings, log and purge functions of the sending screens against real tables, and then
 * the log tab on top of them. Most log tests start from the same five rows of fill_log(), four of
 * company 1 and one of company 2, and their expected counts follow from that set. init() wipes the
 * tables before each test and data row, so counts can be compared exactly. Settings are written
 * through sending_setup and then read both through it and straight from the table, to tell the
 * stored form from the one handed out.
 */
#include <QComboBox>
#include <QtTest>

#include "access/outside_secret.h"
#include "access/user_repository.h"
#include "database/connection.h"
#include "database/data_root.h"
#include "sending/sending_log.h"
#include "sending/sending_log_tab.h"
#include "sending/sending_setup.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/company_database.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::sending;
using test::count;

namespace {

// Decodes the literals as UTF-8, so the source must stay saved as UTF-8.
QString u(const char* text) { return QString::fromUtf8(text); }

// Writes one log row past the code under test. The attach text serves as the row's label, by which
// the listing tests recognise it.
void log_row(connection& conn, const QString& table, const QString& stamp, int serial, short company,
             const QString& attach)
{
    // The table name is put in as text because SQL can't bind it as a parameter; the values are
    // bound. The name is made from the serial, so serial 2 gives "user 2".
    conn.exec(QStringLiteral("INSERT INTO %1 (datetime, serial, name, amal, attach, company) VALUES (?, ?, ?, ?, ?, ?)")
                  .arg(table),
              {stamp, serial, QStringLiteral("user %1").arg(serial), QString(), attach, company});
}

} // namespace

// The pieces the sending screens share over the database, on both engines:
// the company's settings row with its sealed passwords, and the send logs
// listed by days and user and purged for the current company only.
class tst_sending_log : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    // Creates the tables once and empties them before each test.
    test::tables_fixture fixture_;
    // Records the notices and questions shown, and its answer decides how a question is answered.
    test::dialogue_recorder dialogues_;

    // The labels of the rows the log query finds, left in the query's own order so that a
    // comparison checks the sorting as well.
    QStringList attaches(const QString& table, short company, const log_filter& filter)
    {
        QStringList out;
        // Held in a named local so that it outlives the loop over its rows.
        const routines::record_set rows =
            sending_log_query(*conn_, table, company, {QStringLiteral("attach")}, filter).rows();
        for (const QVariantList& r : rows.rows())
            out << r.at(0).toString();
        return out;
    }

    // The stamps sit close to the edges of a day: a is the last second of 05/30 and b the first of
    // 05/31, c the last of 05/31 and d just after midnight on 06/01. Serial 1 has a and c, serial
    // 2 has b and d. The row of company 2 lies in the middle of the range with serial 1, so a
    // filter that forgets the company is caught. Adding a row here shifts the counts of 5 and 2 in
    // the tests below.
    void fill_log(const QString& table)
    {
        log_row(*conn_, table, QStringLiteral("1403/05/30  23:59:59 "), 1, 1, QStringLiteral("a"));
        log_row(*conn_, table, QStringLiteral("1403/05/31  00:00:00 "), 2, 1, QStringLiteral("b"));
        log_row(*conn_, table, QStringLiteral("1403/05/31  08:15:00 "), 1, 2, QStringLiteral("other company"));
        log_row(*conn_, table, QStringLiteral("1403/05/31  23:59:59 "), 1, 1, QStringLiteral("c"));
        log_row(*conn_, table, QStringLiteral("1403/06/01  00:00:01 "), 2, 1, QStringLiteral("d"));
    }

private slots:
    void initTestCase()
    {
        data_root::set(test::temp_data_root());
        conn_ = test::fresh_database();
        // Besides the tables written to, this takes in the logs that are checked for staying
        // empty.
        fixture_.create(*conn_, {QStringLiteral("sms_setup"), QStringLiteral("mail_setup"), QStringLiteral("fax_setup"),
                                 QStringLiteral("SMS_carbar_control"), QStringLiteral("fax_carbar_control"),
                                 QStringLiteral("carbar_control"), QStringLiteral("carbar"),
                                 QStringLiteral("mail_carbar_control"),
                                 QStringLiteral("carbar_report")});
    }
    void cleanupTestCase() { conn_.reset(); }
    void init()
    {
        fixture_.wipe();
        dialogues_.start();
    }
    void cleanup() { dialogues_.stop(); }

    // Each kind's row is made once per company with the table's defaults,
    // and only when it is read.
    void the_settings_row_is_made_when_missing_data()
    {
        // The kind travels as an int, so the enum needs no metatype; the test casts it back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("empty");
        // One column per kind, with the text its table default gives in a new row: 1 for sms, 0
        // for e-mail, empty for fax.
        QTest::newRow("sms") << int(sending_kind::sms) << "no_sms" << "1";
        QTest::newRow("e-mail") << int(sending_kind::email) << "ssl" << "0";
        QTest::newRow("fax") << int(sending_kind::fax) << "mail_port" << "";
    }
    void the_settings_row_is_made_when_missing()
    {
        QFETCH(int, kind);
        QFETCH(QString, column);
        QFETCH(QString, empty);
        const sending_kind_decl& k = kind_decl(sending_kind(kind));
        const QString rows = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE company = ?").arg(k.setup_table);
        // Shows that no row exists beforehand, so the one counted later was made by load().
        QCOMPARE(count(*conn_, rows, {2}), 0);
        sending_setup setup(k, test::store_login(*conn_, 2));
        QCOMPARE(setup.load().text(column), empty);
        // A second read must find the row made by the first and add none, so the count below stays
        // 1.
        setup.load();
        QCOMPARE(count(*conn_, rows, {2}), 1);
        // Counted without the company this time: making the row for company 2 must not make one
        // for another company.
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM %1").arg(k.setup_table)), 1);
        // Making the default row leaves no entry in this log.
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM carbar_control"), 0);
    }

    // A password is written sealed (never the clear text, in its column or
    // any log), reads back in clear, and one stored in clear before is still
    // read; the company's other values are written trimmed.
    void passwords_are_stored_sealed_data()
    {
        // The user and password columns hold the names of table columns, not values; they are put
        // into the SQL below.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("sms panel") << int(sending_kind::sms) << "carbar1" << "password1";
        QTest::newRow("mail account") << int(sending_kind::email) << "user_name" << "pass_word";
    }
    void passwords_are_stored_sealed()
    {
        QFETCH(int, kind);
        QFETCH(QString, user);
        QFETCH(QString, password);
        const sending_kind_decl& k = kind_decl(sending_kind(kind));
        // Mixes Persian and Latin letters, so that a partly readable stored value is caught by the
        // search for its Latin part too.
        const QString secret = u("رمز-Secret 9");
        sending_setup setup(k, test::store_login(*conn_), {user, password});
        QVERIFY(setup.save({{user, u("  کاربر  ")}, {password, secret}}).ok());
        // Reads the column directly, because load() would hand out the opened password and hide
        // what is stored.
        const QString stored =
            conn_->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE company = 1").arg(password, k.setup_table)).toString();
        QVERIFY(!stored.isEmpty());
        QVERIFY(!stored.contains(secret));
        QVERIFY(!stored.contains(QStringLiteral("Secret")));
        // If the value can't be opened, this gives an empty string, which fails the comparison
        // instead of reading an empty optional.
        QCOMPARE(open_outside_secret(stored).value_or(QString()), secret);
        const store::declared_row row = setup.load();
        QCOMPARE(row.text(password), secret);
        // The blanks around the user name were cut on saving.
        QCOMPARE(row.text(user), u("کاربر"));
        // With no row in these logs, the password can't have reached them in clear or sealed.
        for (const char* log : {"carbar_control", "SMS_carbar_control", "fax_carbar_control"})
            QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(log))), 0);

        // Puts a clear password in behind the setup's back; load() must hand it out as it stands.
        conn_->exec(QStringLiteral("UPDATE %1 SET %2 = 'plain-old' WHERE company = 1").arg(k.setup_table, password));
        QCOMPARE(setup.load().text(password), QStringLiteral("plain-old"));
        // Sealed with another key: read as empty, with the reason.
        conn_->exec(QStringLiteral("UPDATE %1 SET %2 = 'kvs1:AAAA' WHERE company = 1").arg(k.setup_table, password));
        QString why;
        // A value that can't be opened doesn't fail the load: the row comes back with an empty
        // password, and the reason goes to why.
        QCOMPARE(setup.load(&why).text(password), QString());
        QVERIFY(!why.isEmpty());
    }

    // The log lists the current company's rows of the days asked, of one
    // user or all, oldest first.
    void the_log_lists_by_days_and_user_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // 0 means all users and is turned into an absent filter value in the test.
        QTest::addColumn<int>("serial");
        QTest::addColumn<QStringList>("expected");
        // The same day at both ends must cover it whole: b at 00:00:00 and c at 23:59:59 are in, a
        // and d lie just outside.
        QTest::newRow("one day") << "1403/05/31" << "1403/05/31" << 0 << QStringList{"b", "c"};
        QTest::newRow("three days") << "1403/05/30" << "1403/06/01" << 0 << QStringList{"a", "b", "c", "d"};
        // Serial 1 also has a row in company 2, which must not turn up beside a and c.
        QTest::newRow("one user") << "1403/05/30" << "1403/06/01" << 1 << QStringList{"a", "c"};
        // An end before the start gives an empty list; the dates are not swapped.
        QTest::newRow("reversed dates") << "1403/06/01" << "1403/05/30" << 0 << QStringList{};
    }
    void the_log_lists_by_days_and_user()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, serial);
        QFETCH(QStringList, expected);
        // Both logs go through the same query. The wipe in the loop keeps the first log's rows out
        // of the second round.
        for (const QString& table : {QStringLiteral("SMS_carbar_control"), QStringLiteral("fax_carbar_control")}) {
            fixture_.wipe();
            fill_log(table);
            QCOMPARE(attaches(table, 1, {from, to, serial ? std::optional<int>(serial) : std::nullopt}), expected);
        }
    }

    // The purge leaves exactly one row of the company, the purge row, and
    // every row of the other companies and the other log.
    void the_purge_leaves_other_companies_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("other");
        QTest::newRow("sms") << "SMS_carbar_control" << "fax_carbar_control";
        QTest::newRow("fax") << "fax_carbar_control" << "SMS_carbar_control";
    }
    void the_purge_leaves_other_companies()
    {
        QFETCH(QString, table);
        QFETCH(QString, other);
        fill_log(table);
        fill_log(other);
        purge_sending_log(test::store_login(*conn_, 1), table);
        // Sorting by company fixes the places: the purge row of company 1 comes first and the kept
        // row of company 2 second.
        const auto rows = conn_->rows(QStringLiteral("SELECT company, serial, amal, attach FROM %1 ORDER BY company").arg(table));
        // Of five rows, the four of company 1 give way to one purge row, and the one of company 2
        // stays: 1 + 1 = 2.
        QCOMPARE(int(rows.size()), 2);
        QCOMPARE(rows[0].at(0).toInt(), 1);
        // The purge row carries the serial of the user who purged, which is 7 for the test login,
        // and not one from fill_log().
        QCOMPARE(rows[0].at(1).toInt(), 7);
        QCOMPARE(rows[0].at(2).toString(), QString());
        QCOMPARE(rows[0].at(3).toString(), purge_row_text);
        QCOMPARE(rows[1].at(3).toString(), QStringLiteral("other company"));
        QCOMPARE(count(*conn_, QStringLiteral("SELECT COUNT(*) FROM %1").arg(other)), 5);
    }

    // A log laid out otherwise (the e-mail log) is purged for the company
    // without a purge row.
    void a_log_without_the_purge_row_is_purged_for_the_company()
    {
        // Two rows for the company to be purged and one for another.
        for (const short company : {1, 1, 2})
            conn_->exec(QStringLiteral("INSERT INTO mail_carbar_control (recipients, copy_recipients, blind_copy_recipients, "
                                       "subject, body, body_format, file_attachments, send_request_date, sent_date, "
                                       "sent_status, company) VALUES ('a@b.ir', '', '', 's', 'b', 'HTML', '', "
                                       "'2024-01-01 10:00:00', '2024-01-01 10:00:01', 'sent', ?)"),
                        {company});
        // The false leaves the purge row out, so company 1 ends with 0 rows here, where the other
        // logs end with 1. This table has none of the amal and attach columns a purge row is
        // written to.
        purge_sending_log(test::store_login(*conn_, 1), QStringLiteral("mail_carbar_control"), false);
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM mail_carbar_control WHERE company = 1"), 0);
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM mail_carbar_control WHERE company = 2"), 1);
    }

    // The purge row is written in the purge's transaction: when it cannot
    // be written (a user name longer than the log's column), every row
    // stays.
    void a_failed_purge_row_keeps_every_row()
    {
        fill_log(QStringLiteral("fax_carbar_control"));
        store::login who = test::store_login(*conn_, 1);
        // Changes the local login alone, so that the delete can succeed and the insert of the
        // purge row then fails.
        who.actor.name = QString(60, u'ن');
        QVERIFY_THROWS_EXCEPTION(db_error, purge_sending_log(who, QStringLiteral("fax_carbar_control")));
        // All five are back, company 1's four included: the failed insert has undone the delete.
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM fax_carbar_control"), 5);
    }

    // The rows of one send share one stamp and go in together.
    void a_send_writes_its_rows_under_one_stamp()
    {
        // The first text of each pair lands in amal. The count below asks for stamp, amal, company
        // and serial together, so it reaches 2 only if both rows got the same ones.
        write_send_log(test::store_login(*conn_, 3), QStringLiteral("fax_carbar_control"),
                       QStringLiteral("1403/05/31  10:00:00 "), {{QStringLiteral("/d/a.tif"), QStringLiteral("1")},
                                                                 {QStringLiteral("/d/a.tif"), QStringLiteral("2")}});
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM fax_carbar_control WHERE company = 3 AND "
                               "datetime = '1403/05/31  10:00:00 ' AND amal = '/d/a.tif' AND serial = 7"),
                 2);
    }

    // The tab as a user works it: today's rows, a user chosen, the purge
    // after its question (declined: nothing changes) and its notice.
    void the_tab_lists_and_purges()
    {
        user_record user;
        user.name = u("زهرا");
        user.company = 1;
        user.menu_rights.push_back({QStringLiteral("x"), QStringLiteral("menu_kavon")});
        user_repository(*conn_).save(user, QStringLiteral("55555"));
        fill_log(QStringLiteral("fax_carbar_control"));
        login_state state = test::admin_session(conn_, 7, 1);
        // Has to be set before the tab is built, since the tab opens with this day in its date
        // box.
        state.today_persian = QStringLiteral("1403/05/31");
        sending_log_tab tab(QStringLiteral("fax_carbar_control"),
                            {{QStringLiteral("attach"), u("توضيح")}, {QStringLiteral("datetime"), u("تاريخ / ساعت")}},
                            state);
        QCOMPARE(tab.from_box()->date_text(), QStringLiteral("1403/05/31"));
        QCOMPARE(tab.user_list()->count(), 2);
        QVERIFY(tab.calculate());
        // With the single day 1403/05/31 and no user picked, b and c of company 1 are listed.
        QCOMPARE(tab.grid()->model()->rowCount(), 2);
        // The heading is the second text of the column pair; the first is the field name.
        QCOMPARE(tab.grid()->model()->headerData(0, Qt::Horizontal).toString(), u("توضيح"));

        // Answers the question with no: purge() must return false after the one question, with the
        // five rows untouched.
        dialogues_.answer = 0;
        QVERIFY(!tab.purge());
        QCOMPARE(dialogues_.shown, QStringList{u(" اسناد بطور كامل حذف ميگردند ..... ادامه")});
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM fax_carbar_control"), 5);

        dialogues_.clear();
        // Answers yes this time, set after clear() so that the answer holds when purge() asks.
        dialogues_.answer = 1;
        QVERIFY(tab.purge());
        QCOMPARE(dialogues_.shown.last(), u(" اسناد حذف شدند "));
        // Company 1's four rows have given way to the one purge row.
        QCOMPARE(count(*conn_, "SELECT COUNT(*) FROM fax_carbar_control WHERE company = 1"), 0 + 1);
        // Listed again: only today's purge row, if it is today's.
        QVERIFY(tab.grid()->model()->rowCount() <= 1);
    }
};

KAVON_DB_TEST_MAIN(tst_sending_log)
#include "tst_sending_log.moc"
