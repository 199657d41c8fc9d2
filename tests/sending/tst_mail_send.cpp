// Sending e-mail to a mail server on the loopback address: the envelope
// holds every blind-copy address while no header names one, the body and
// attachments arrive intact, refusals of the server leave a 'failed' row
// and the failure text, faults found before connecting send nothing, the
// log is kept and purged per company, and the account's password stays
// sealed wherever it is stored.
#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "access/outside_secret.h"
#include "database/data_root.h"
#include "sending/mail_log.h"
#include "sending/mail_send.h"
#include "sending/mail_settings.h"
#include "tests/sending/loopback_smtp.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::mail;

// Each test builds a mail_request, runs it through send_mail against a scripted loopback_smtp,
// then compares what the server recorded with what the mail log kept. The fixture shares one
// database connection, one set of tables and one temporary directory. The tables are emptied
// before every test function and every data row, so exact row counts hold. The metatype lets
// address_field be a test data column, and the macro has to stand at global scope, ahead of the
// first use.
Q_DECLARE_METATYPE(kavon::mail::address_field)

namespace {

// Mixes Latin and Persian letters, so its UTF-8 bytes differ from its characters. The tests also
// search for this exact text in failure details and in stored rows.
const QString password = QStringLiteral("Pw-راز-4521");

// The members are filled by position, so a change to the order of mail_account has to be followed
// here. The port becomes text because the account holds it that way.
mail_account account_for(quint16 port, bool ssl = false)
{
    return {QStringLiteral("دبيرخانه مرکزي"), QStringLiteral("office@example.test"), QStringLiteral("office"),
            password, QStringLiteral("127.0.0.1"), QString::number(port), ssl};
}

// Leaves field, the typed address texts and the attachments at their defaults; a test sets only
// those it is about.
mail_request three_persons()
{
    mail_request r;
    r.list = {{QStringLiteral("ali@example.test"), QStringLiteral("علي رضايي")},
              {QStringLiteral("sara@example.test"), QStringLiteral("سارا")},
              {QStringLiteral("bob@example.test"), QStringLiteral("Bob")}};
    r.subject = QStringLiteral("دعوت به جلسه هفتگي");
    // The angle brackets and the ampersand need escaping in HTML, and the one line break makes two
    // paragraphs; message_arrives_whole spells out the expected result.
    r.body = QStringLiteral("سلام <همكاران> & دوستان\r\nجلسه ساعت ۱۰");
    return r;
}

// Cuts at the first empty line, which ends the header block of a message.
QByteArray head_of(const QByteArray& data)
{
    return data.left(data.indexOf("\r\n\r\n"));
}

} // namespace

class tst_mail_send : public QObject {
    Q_OBJECT
    std::unique_ptr<connection> conn_;
    test::tables_fixture tables_;
    QTemporaryDir files_;

    store::login who(short company = 1) { return test::store_login(*conn_, company); }

    std::vector<mail_log_row> rows(mail_log_view view, short company = 1)
    {
        return list_mail_log(*conn_, company, view);
    }

    // Returns an empty path when the file can't be opened. The QFile closes as the function
    // returns, so the bytes are on disk before a caller attaches the path.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = files_.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(bytes);
        return path;
    }

private slots:
    // Runs once, before all tests. The temporary data root is set before the database is opened,
    // and the tables need the open connection.
    void initTestCase()
    {
        data_root::set(test::temp_data_root());
        conn_ = test::fresh_database();
        tables_.create(*conn_, {QStringLiteral("mail_carbar_control"), QStringLiteral("mail_setup"),
                                QStringLiteral("carbar"), QStringLiteral("carbar_report"), QStringLiteral("carbar_control")});
    }
    // Qt Test calls this before each test function and again before each data row, so a count of
    // one log row means the row of the current send.
    void init() { tables_.wipe(); }
    void cleanupTestCase() { conn_.reset(); }

    void list_in_each_field_data()
    {
        QTest::addColumn<address_field>("field");
        QTest::newRow("TO") << address_field::to;
        QTest::newRow("CC") << address_field::cc;
        QTest::newRow("BCC") << address_field::bcc;
    }
    // Every address is in the envelope; a header names the To and Cc
    // addresses, never a blind copy's.
    void list_in_each_field()
    {
        QFETCH(address_field, field);
        test::loopback_smtp server;
        mail_request r = three_persons();
        r.field = field;
        // All three typed texts are filled in every row, so the list meets an already filled field
        // whichever one it is put in.
        r.to_text = QStringLiteral("boss@example.test");
        r.cc_text = QStringLiteral("copy@example.test");
        r.bcc_text = QStringLiteral("hidden1@example.test; hidden2@example.test");
        const send_result got = send_mail(who(), account_for(server.port()), r);
        QVERIFY2(got.sent, qPrintable(got.detail));
        QCOMPARE(got.notice, sent_notice);

        const auto sessions = server.sessions();
        QCOMPARE(sessions.size(), size_t(1));
        const test::smtp_session& s = sessions[0];
        QVERIFY(s.delivered);
        QCOMPARE(s.mail_from, QByteArray("office@example.test"));
        // The expected envelope is worked out from the same request: To first, then Cc, then Bcc.
        // The list comparison below also checks order and repeats, not just membership.
        const addressing a = address_message(r);
        QStringList expected_rcpt;
        for (const auto* f : {&a.to, &a.cc, &a.bcc})
            for (const mailbox& m : *f)
                expected_rcpt << m.address;
        QStringList rcpt;
        for (const QByteArray& x : s.rcpt)
            rcpt << QString::fromUtf8(x);
        QCOMPARE(rcpt, expected_rcpt);

        const QByteArray head = head_of(s.data);
        const auto headers = test::parse_headers(head);
        QVERIFY(!headers.contains("bcc"));
        // Searches the whole transmitted message, so a blind-copy address would be caught in the
        // body as well as in a header.
        for (const mailbox& m : a.bcc)
            QVERIFY2(!s.data.contains(m.address.toUtf8()), qPrintable(m.address));
        for (const mailbox& m : a.to)
            QVERIFY(headers.value("to").contains(m.address.toUtf8()));
        for (const mailbox& m : a.cc)
            QVERIFY(headers.value("cc").contains(m.address.toUtf8()));
        // In the BCC row the listed people appear in no header, so the encoded name and address
        // can be looked for only in the other two rows.
        if (field != address_field::bcc)
            QVERIFY(test::decode_header(head).contains(QStringLiteral("علي رضايي <ali@example.test>")));

        const auto log = rows(mail_log_view::sent);
        QCOMPARE(log.size(), size_t(1));
        QCOMPARE(log[0].sent_status, QStringLiteral("sent"));
        // The list takes the place of the typed blind copies: in the BCC row the log holds ali,
        // sara and bob, and hidden1 and hidden2 are gone. In the TO and CC rows the two typed
        // addresses are kept, joined by a semicolon without the space that was typed.
        QCOMPARE(log[0].blind_copy_recipients, field == address_field::bcc
                                                   ? QStringLiteral("ali@example.test;sara@example.test;bob@example.test")
                                                   : QStringLiteral("hidden1@example.test;hidden2@example.test"));
        QCOMPARE(log[0].body_format, QStringLiteral("HTML"));
        QVERIFY(!log[0].send_request_date.isEmpty());
        // Equal times are accepted, since a loopback send can finish within the resolution of the
        // stored time.
        QVERIFY(log[0].sent_date >= log[0].send_request_date);
    }

    // The Persian subject and sender decode, the Text body arrives escaped
    // and in paragraphs, and both attachments decode to their bytes under
    // their names.
    void message_arrives_whole()
    {
        QByteArray pdf(150000, '\0');
        // The fixed seed gives the same bytes on every run, so a failure can be repeated. Values
        // run from 0 to 255 and so include zero bytes and bare line-break characters.
        QRandomGenerator rng(7);
        for (char& c : pdf)
            c = char(rng.bounded(256));
        // A line holding only a dot ends the message data in SMTP. It has to be escaped or encoded
        // on the way out, or the attachment would be cut off there.
        const QByteArray text = QStringLiteral("متن پيوست\r\n.\r\nبا نقطه در سطر\r\n").toUtf8();
        mail_request r = three_persons();
        // Slots 0 and 2 are used and slot 1 stays empty. The gap is skipped, so the message has
        // three parts: the body, then the PDF, then the text file.
        r.attachments[0] = {file(QStringLiteral("report.pdf"), pdf), QStringLiteral("report.pdf")};
        r.attachments[2] = {file(QStringLiteral("يادداشت.txt"), text), QStringLiteral("يادداشت.txt")};
        test::loopback_smtp server;
        QVERIFY(send_mail(who(), account_for(server.port()), r).sent);

        const test::parsed_mail m = test::parse_mail(server.sessions().at(0).data);
        QCOMPARE(test::decode_header(m.headers.value("subject")), QStringLiteral("دعوت به جلسه هفتگي"));
        QCOMPARE(test::decode_header(m.headers.value("from")), QStringLiteral("دبيرخانه مرکزي <office@example.test>"));
        QCOMPARE(m.parts.size(), size_t(3));
        QCOMPARE(QString::fromUtf8(m.parts[0].body),
                 QStringLiteral("<html><body><p DIR=\"RTL\">سلام &lt;همكاران&gt; &amp; دوستان</p>"
                                "<p DIR=\"RTL\">جلسه ساعت ۱۰</p></body></html>"));
        QCOMPARE(m.parts[1].body, pdf);
        QVERIFY(m.parts[1].headers.value("content-disposition").contains("report.pdf"));
        QCOMPARE(m.parts[2].body, text);
        // A non-ASCII name travels as charset, language and percent-encoded text with apostrophes
        // between them. Taking the piece after the last apostrophe leaves the encoded name, which
        // must therefore end the header.
        QCOMPARE(QString::fromUtf8(QByteArray::fromPercentEncoding(
                     m.parts[2].headers.value("content-disposition").split('\'').last())),
                 QStringLiteral("يادداشت.txt"));
        const auto log = rows(mail_log_view::sent);
        QCOMPARE(log.size(), size_t(1));
        // The log keeps the full paths, not the shown names, and the empty middle slot adds no
        // extra semicolon.
        QCOMPARE(log[0].file_attachments, r.attachments[0].path + QLatin1Char(';') + r.attachments[2].path);
    }

    void both_ways_of_logging_in_data()
    {
        QTest::addColumn<QByteArray>("offered");
        QTest::newRow("PLAIN") << QByteArray("PLAIN");
        QTest::newRow("LOGIN") << QByteArray("LOGIN");
    }
    void both_ways_of_logging_in()
    {
        QFETCH(QByteArray, offered);
        test::smtp_script script;
        // The server offers a single mechanism per row, so the client has no other to fall back on
        // and the recorded one must equal the offer.
        script.auth_methods = offered;
        test::loopback_smtp server(script);
        mail_account a = account_for(server.port());
        // Blanks around the user name and the password are dropped before login: "  office  "
        // reaches the server as "office".
        a.user_name = QStringLiteral("  office  ");
        a.password = QStringLiteral(" ") + password + QStringLiteral(" ");
        QVERIFY(send_mail(who(), a, three_persons()).sent);
        const test::smtp_session s = server.sessions().at(0);
        QCOMPARE(s.mechanism, offered);
        QCOMPARE(s.auth_user, QByteArray("office"));
        QCOMPARE(QString::fromUtf8(s.auth_password), password);
    }

    void refusals_of_the_server_data()
    {
        QTest::addColumn<int>("auth_reply");
        QTest::addColumn<QByteArray>("refused");
        QTest::addColumn<bool>("ssl");
        // The reply code expected in the row. Zero means the failure comes from no reply code, and
        // the check on the stage reached is skipped.
        QTest::addColumn<long>("code");
        QTest::newRow("535 credentials") << 535 << QByteArray() << false << 535L;
        // Code 235 accepts the login, so the refusal falls on the second of three recipients. One
        // refused address stops the whole message; it isn't delivered to the other two.
        QTest::newRow("550 recipient") << 235 << QByteArray("sara@example.test") << false << 550L;
        // The server would accept the login here, so the missing encryption is the only reason
        // left for the send to fail.
        QTest::newRow("SSL ticked, no STARTTLS") << 235 << QByteArray() << true << 0L;
    }
    // The message is not delivered; the failure text is shown and the
    // company's log holds one 'failed' row (the SSL tick never lets the
    // password or the message go out in clear).
    void refusals_of_the_server()
    {
        QFETCH(int, auth_reply);
        QFETCH(QByteArray, refused);
        QFETCH(bool, ssl);
        QFETCH(long, code);
        test::smtp_script script;
        script.auth_reply = auth_reply;
        if (!refused.isEmpty())
            script.refused_recipients.insert(refused);
        test::loopback_smtp server(script);
        const send_result got = send_mail(who(), account_for(server.port(), ssl), three_persons());
        QVERIFY(!got.sent);
        QCOMPARE(got.notice, failed_notice);
        QVERIFY(!got.detail.isEmpty());
        QVERIFY(!got.detail.contains(password));
        const auto sessions = server.sessions();
        QCOMPARE(sessions.size(), size_t(1));
        QVERIFY(!sessions[0].delivered);
        // Shows how far the session got: 550 needs a RCPT command among those recorded, 535 an
        // AUTH command.
        if (code)
            QVERIFY(sessions[0].commands.join(' ').contains(QByteArray::number(code) == "550" ? "RCPT" : "AUTH"));
        // The connection is made, as the one session shows, but it has to end before any login or
        // sender command.
        if (ssl) {
            QVERIFY(sessions[0].auth_password.isEmpty());
            for (const QByteArray& c : sessions[0].commands)
                QVERIFY2(!c.startsWith("AUTH") && !c.startsWith("MAIL"), c.constData());
        }
        QVERIFY(rows(mail_log_view::sent).empty());
        const auto failed = rows(mail_log_view::unsent);
        QCOMPARE(failed.size(), size_t(1));
        QCOMPARE(failed[0].sent_status, QStringLiteral("failed"));
        QCOMPARE(failed[0].subject, QStringLiteral("دعوت به جلسه هفتگي"));
    }

    void faults_before_connecting_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("notice");
        QTest::newRow("line break in the subject") << "subject" << failed_notice;
        QTest::newRow("line break in a name") << "name" << failed_notice;
        QTest::newRow("unreadable attachment") << "file" << attachment_notice;
    }
    // Nothing reaches the server and no row is written.
    void faults_before_connecting()
    {
        QFETCH(QString, fault);
        QFETCH(QString, notice);
        test::loopback_smtp server;
        mail_request r = three_persons();
        // A line break in a header value would start a header of its own, here a Bcc line. The
        // name case below uses a lone line feed, so both forms of break are covered.
        if (fault == QLatin1String("subject"))
            r.subject = QStringLiteral("جلسه\r\nBcc: spy@evil.test");
        if (fault == QLatin1String("name"))
            r.list[1].name = QStringLiteral("سارا\nBcc: spy@evil.test");
        // The path lies in the temporary directory, but no file is ever written there under that
        // name.
        if (fault == QLatin1String("file"))
            r.attachments[1] = {files_.filePath(QStringLiteral("gone.pdf")), QStringLiteral("gone.pdf")};
        const send_result got = send_mail(who(), account_for(server.port()), r);
        QVERIFY(!got.sent);
        QCOMPARE(got.notice, notice);
        // Gives a late connection time to arrive and be recorded; without the wait the empty
        // session list could be read too early.
        QTest::qWait(50);
        QVERIFY(server.sessions().empty());
        QVERIFY(rows(mail_log_view::sent).empty());
        // Unlike a refusal by the server, a fault found this early leaves no 'failed' row either.
        QVERIFY(rows(mail_log_view::unsent).empty());
    }

    // The log lists the company's own rows; a purge takes them all and
    // leaves every other company's.
    void log_and_purge_per_company()
    {
        test::loopback_smtp server;
        QVERIFY(send_mail(who(1), account_for(server.port()), three_persons()).sent);
        QVERIFY(send_mail(who(2), account_for(server.port()), three_persons()).sent);
        // A script holds for a whole server, so the refused sends need a second one beside the
        // accepting server.
        test::smtp_script refusing;
        refusing.auth_reply = 535;
        test::loopback_smtp closed(refusing);
        QVERIFY(!send_mail(who(1), account_for(closed.port()), three_persons()).sent);
        QVERIFY(!send_mail(who(2), account_for(closed.port()), three_persons()).sent);

        QCOMPARE(rows(mail_log_view::sent, 1).size(), size_t(1));
        QCOMPARE(rows(mail_log_view::unsent, 1).size(), size_t(1));
        QVERIFY(rows(mail_log_view::outbox, 1).empty());

        // The count covers both kinds of row: one sent and one failed for company 1. Company 2 has
        // the same two rows, which must survive.
        QCOMPARE(purge_mail_log(who(1)), 2);
        QVERIFY(rows(mail_log_view::sent, 1).empty());
        QVERIFY(rows(mail_log_view::unsent, 1).empty());
        QCOMPARE(rows(mail_log_view::sent, 2).size(), size_t(1));
        QCOMPARE(rows(mail_log_view::unsent, 2).size(), size_t(1));
    }

    // The company's settings, or the user's own once their display name is
    // set; the password opens for the send and stands in clear in no row.
    void settings_and_the_password()
    {
        // Starts without a key file, so the first password saved below is sealed with a newly made
        // key.
        QFile::remove(installation_key_path());
        test::put_row(*conn_, QStringLiteral("carbar"),
                      {{QStringLiteral("serial"), 7}, {QStringLiteral("company"), 1}, {QStringLiteral("name"), QStringLiteral("tester")},
                       {QStringLiteral("radif"), 1}, {QStringLiteral("pass_word"), QStringLiteral("x")}});
        test::loopback_smtp server;
        mail_settings company;
        company.account = account_for(server.port());
        // The blanks are trimmed on the way through saving and loading, as the comparison after
        // the load shows.
        company.account.display_name = QStringLiteral(" دفتر ");
        company.attach = {QStringLiteral("/tmp/a.txt"), {}, {}};
        company.subject = QStringLiteral("موضوع");
        QCOMPARE(save_company_mail_settings(who(), company).what, store::save_outcome::kind::done);

        loaded_mail_settings got = load_mail_settings(who());
        QVERIFY(!got.personal);
        QCOMPARE(got.values.account.display_name, QStringLiteral("دفتر"));
        QCOMPARE(got.values.account.password, password);
        QCOMPARE(got.values.attach[0], QStringLiteral("/tmp/a.txt"));

        // Own settings without a display name do not count.
        mail_settings own = company;
        own.account.display_name.clear();
        // The own password contains the company's, so the search through the tables further down
        // finds either one with a single text.
        own.account.password = QStringLiteral("own-") + password;
        save_user_mail_settings(who(), own);
        QVERIFY(!load_mail_settings(who()).personal);
        own.account.display_name = QStringLiteral("کاربر");
        save_user_mail_settings(who(), own);
        got = load_mail_settings(who());
        QVERIFY(got.personal);
        QCOMPARE(got.values.account.display_name, QStringLiteral("کاربر"));
        QCOMPARE(got.values.account.password, QStringLiteral("own-") + password);

        // This is the first send to this server in the test, so session 0 is the one that carries
        // the user's own password.
        QVERIFY(send_mail(who(), got.values.account, three_persons()).sent);
        QCOMPARE(QString::fromUtf8(server.sessions().at(0).auth_password), QStringLiteral("own-") + password);
        test::smtp_script refusing;
        refusing.auth_reply = 535;
        test::loopback_smtp closed(refusing);
        // Adds a failed send made with the company password, so the search below also covers the
        // log row and error text of a failure.
        QVERIFY(!send_mail(who(), account_for(closed.port()), three_persons()).sent);

        // Runs after both saves and both sends and before the user's settings are cleared, while
        // every row that could hold a password is still there. It reads each column of each
        // fixture table.
        for (const QString& table : tables_.tables())
            for (const auto& row : conn_->rows(QStringLiteral("SELECT * FROM ") + table))
                for (const QVariant& v : row)
                    QVERIFY2(!v.toString().contains(password), qPrintable(table));

        // Clearing the user's own settings brings the company's back into force.
        clear_user_mail_settings(who());
        got = load_mail_settings(who());
        QVERIFY(!got.personal);
        QCOMPARE(got.values.account.display_name, QStringLiteral("دفتر"));
    }

    // A password stored in clear by an older version still opens; one
    // sealed with another station's key leaves the box empty and says why.
    void stored_passwords_of_other_kinds()
    {
        QFile::remove(installation_key_path());
        test::put_row(*conn_, QStringLiteral("mail_setup"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("pass_word"), QStringLiteral("old-plain")}});
        // A value that was never sealed is handed back unchanged.
        QCOMPARE(load_mail_settings(who()).values.account.password, QStringLiteral("old-plain"));
        const QString sealed = seal_outside_secret(QStringLiteral("x"));
        // The order matters: seal with the first key, delete it, then seal anything at all so that
        // a second key exists. Without that extra call, the load would meet a missing key instead
        // of a different one.
        QFile::remove(installation_key_path());
        seal_outside_secret(QStringLiteral("new key"));
        // No condition is needed, because the row put above is the only one in the table.
        conn_->exec(QStringLiteral("UPDATE mail_setup SET pass_word = ?"), {sealed});
        const loaded_mail_settings got = load_mail_settings(who());
        QVERIFY(got.values.account.password.isEmpty());
        QCOMPARE(got.password_failure, key_differs_message);
    }
};

// Supplies the program's main function. The moc include after it is needed because the Q_OBJECT
// class is defined in a source file, and it has to follow the class.
KAVON_DB_TEST_MAIN(tst_mail_send)
#include "tst_mail_send.moc"
