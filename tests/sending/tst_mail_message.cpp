// The e-mail as built before any server is met: the checks of the send in
// their order, the list put into the ticked address field, the Text body
// made into escaped right-to-left paragraphs, encoded headers, line
// breaks refused, and attachments streamed as base64 that decodes to the
// file's bytes.
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "sending/mail_message.h"
#include "sending/mail_send.h"
#include "sending/mail_smtp.h"
#include "tests/sending/loopback_smtp.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::mail;

// These let the enums travel in QVariant, which addColumn and QFETCH use. The macro has to stand
// outside all namespaces, hence the full names.
Q_DECLARE_METATYPE(kavon::mail::address_field)
Q_DECLARE_METATYPE(kavon::mail::body_format)

namespace {

// An account that passes every check, so a test spoils just the field it is about. The values are
// set by position, ending with port and the SSL flag; a new field in the middle of mail_account
// would shift them.
mail_account account()
{
    return {QStringLiteral("دبيرخانه"), QStringLiteral("office@example.test"), QStringLiteral("office"),
            QStringLiteral("secret"), QStringLiteral("127.0.0.1"), QStringLiteral("25"), false};
}

// A request that passes check_send together with account(). Format and address field are left at
// their defaults, and the tests rely on those being acceptable.
mail_request request()
{
    mail_request r;
    r.list = {{QStringLiteral("a@example.test"), QStringLiteral("علي")},
              {QStringLiteral("b@example.test"), QStringLiteral("Bob")}};
    r.subject = QStringLiteral("Subject");
    r.body = QStringLiteral("Body");
    return r;
}

// Drops the names, so lists can be compared by address and order.
QStringList addresses(const std::vector<mailbox>& boxes)
{
    QStringList out;
    for (const mailbox& m : boxes)
        out << m.address;
    return out;
}

// The message as a mail server on the loopback address received it.
QByteArray sent_text(const built_message& m)
{
    // Sends over a real connection, so the text includes what the transport adds. A failed send
    // gives an empty array, which callers must check before parsing. The target has no user or
    // password.
    test::loopback_smtp server;
    smtp_target t;
    t.server = QStringLiteral("127.0.0.1");
    t.port = QString::number(server.port());
    const smtp_outcome out = smtp_send(t, m);
    if (!out.sent || server.sessions().empty())
        return {};
    return server.sessions().front().data;
}

} // namespace

// Follows a message through its stages: check_send looks for missing fields,
// check_before_connecting for values and files that cannot be sent, address_message sorts the
// recipients, build_message assembles the parts and smtp_send transfers them. Most tests enter at
// one stage with valid input for the earlier ones; no database is used.
class tst_mail_message : public QObject {
    Q_OBJECT

private slots:
    // The fault names must match the entries of the order list in the test, apart from "blank
    // list" and the empty one. An empty focus means that the message points at no box.
    void checks_in_order_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("empty list") << "list" << " ليست آدرس ايميل ها خالي ميباشد .... ارسال امكان پذير نيست " << "";
        QTest::newRow("blank addresses only") << "blank list" << " ليست آدرس ايميل ها خالي ميباشد .... ارسال امكان پذير نيست " << "";
        QTest::newRow("subject") << "subject" << " Subject وارد نشده است .... ارسال امكان پذير نيست " << "msubject";
        QTest::newRow("format") << "format" << " بايد يکي از موارد Text و يا HTML انتخاب گردد .... ارسال امكان پذير نيست " << "mtext";
        QTest::newRow("field") << "field" << " بايد يکي از موارد To و يا CC و يا BCC انتخاب گردد .... ارسال امكان پذير نيست " << "msubject";
        QTest::newRow("address") << "address" << " آدرس ايميل فرستنده وارد نشده است .... ذخيره امكان پذير نيست " << "mmail_address";
        QTest::newRow("user") << "user" << " نام کاربري وارد نشده است .... ذخيره امكان پذير نيست " << "muser_name";
        QTest::newRow("password") << "password" << " رمز عبور وارد نشده است .... ذخيره امكان پذير نيست " << "mpass_word";
        QTest::newRow("server") << "server" << " سرورSMTP وارد نشده است .... ذخيره امكان پذير نيست " << "mmail_server";
        QTest::newRow("none") << "" << "" << "";
    }
    // Each fault is found only when every earlier check passes: the later
    // faults are present too, so a check out of order shows.
    void checks_in_order()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // The order in which the checks are expected to run; a new check needs a place here as
        // well as a data row.
        static const QStringList order{"list", "subject", "format", "field", "address", "user", "password", "server"};
        // For "address" this is 4, so address, user, password and server are all spoiled and the
        // address must be the one reported. The empty fault is not in the list, gives -1 and
        // spoils nothing.
        const int from = fault == QLatin1String("blank list") ? 0 : int(order.indexOf(fault));
        mail_request r = request();
        mail_account a = account();
        // Some fields are cleared and others filled with blanks, so both forms of a missing value
        // are covered.
        const auto spoil = [&](const QString& what) {
            if (what == QLatin1String("list"))
                r.list.clear();
            if (what == QLatin1String("subject"))
                r.subject = QStringLiteral("   ");
            if (what == QLatin1String("format"))
                r.format = body_format::none;
            if (what == QLatin1String("field"))
                r.field = address_field::none;
            if (what == QLatin1String("address"))
                a.address = QStringLiteral(" ");
            if (what == QLatin1String("user"))
                a.user_name.clear();
            if (what == QLatin1String("password"))
                a.password = QStringLiteral("  ");
            if (what == QLatin1String("server"))
                a.server.clear();
        };
        if (from >= 0)
            for (qsizetype i = from; i < order.size(); ++i)
                spoil(order[i]);
        // By now the loop has cleared the list; this puts in one row whose address is just blanks,
        // which must count as an empty list.
        if (fault == QLatin1String("blank list"))
            r.list = {{QStringLiteral("  "), QStringLiteral("x")}};
        const auto got = check_send(r, a);
        if (message.isEmpty()) {
            QVERIFY(!got);
            return;
        }
        // Checked first because reading an empty optional below would be undefined.
        QVERIFY(got);
        QCOMPARE(got->message, message);
        QCOMPARE(got->focus, focus);
    }

    // The format says how to treat the body, so with no body the missing tick is no fault. In the
    // ordered test the same missing tick is reported because the body has text.
    void an_empty_body_needs_no_format()
    {
        mail_request r = request();
        r.body.clear();
        r.format = body_format::none;
        QVERIFY(!check_send(r, account()));
    }

    void list_goes_to_the_ticked_field_data()
    {
        QTest::addColumn<address_field>("field");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<QStringList>("cc");
        QTest::addColumn<QStringList>("bcc");
        const QStringList list{"a@example.test", "b@example.test"};
        QTest::newRow("TO") << address_field::to << list << QStringList{"c1@example.test", "c2@example.test"}
                            << QStringList{"h@example.test"};
        QTest::newRow("CC") << address_field::cc << QStringList{"t@example.test"} << list
                            << QStringList{"h@example.test"};
        QTest::newRow("BCC") << address_field::bcc << QStringList{"t@example.test"}
                             << QStringList{"c1@example.test", "c2@example.test"} << list;
    }
    void list_goes_to_the_ticked_field()
    {
        QFETCH(address_field, field);
        QFETCH(QStringList, to);
        QFETCH(QStringList, cc);
        QFETCH(QStringList, bcc);
        mail_request r = request();
        r.field = field;
        r.to_text = QStringLiteral(" t@example.test ");
        // Semicolon and comma both separate addresses, and the comma at the end adds no empty one.
        r.cc_text = QStringLiteral("c1@example.test; c2@example.test,");
        r.bcc_text = QStringLiteral("h@example.test");
        const addressing a = address_message(r);
        QCOMPARE(addresses(a.to), to);
        QCOMPARE(addresses(a.cc), cc);
        QCOMPARE(addresses(a.bcc), bcc);
    }

    // A message may go out with no TO address at all; the server is then given the CC addresses
    // alone.
    void cc_with_an_empty_to_box()
    {
        mail_request r = request();
        r.field = address_field::cc;
        const addressing a = address_message(r);
        QVERIFY(a.to.empty());
        QCOMPARE(addresses(a.cc), (QStringList{"a@example.test", "b@example.test"}));
        QCOMPARE(envelope_recipients(a), (QStringList{"a@example.test", "b@example.test"}));
    }

    void body_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<body_format>("format");
        QTest::addColumn<QString>("sent");
        // A CR LF pair counts as one break, so no empty paragraph appears between the lines.
        QTest::newRow("three lines") << "one\r\ntwo\r\nthree" << body_format::text
                                     << "<html><body><p DIR=\"RTL\">one</p><p DIR=\"RTL\">two</p><p DIR=\"RTL\">three</p></body></html>";
        QTest::newRow("escaped") << "a < b & c > d" << body_format::text
                                 << "<html><body><p DIR=\"RTL\">a &lt; b &amp; c &gt; d</p></body></html>";
        // An entity typed as text is escaped once more, so the reader sees the five characters as
        // typed.
        QTest::newRow("markup typed as text") << "<b>سلام</b>\n&amp;" << body_format::text
                                              << "<html><body><p DIR=\"RTL\">&lt;b&gt;سلام&lt;/b&gt;</p><p DIR=\"RTL\">&amp;amp;</p></body></html>";
        // An empty line between others keeps its own paragraph, while the wholly empty body in the
        // next row gives none.
        QTest::newRow("empty line") << "a\n\nb" << body_format::text
                                    << "<html><body><p DIR=\"RTL\">a</p><p DIR=\"RTL\"></p><p DIR=\"RTL\">b</p></body></html>";
        QTest::newRow("empty body") << "" << body_format::text << "<html><body></body></html>";
        // HTML is passed on without escaping or paragraphs; just the blanks and breaks around it
        // are trimmed.
        QTest::newRow("html as typed") << "  <b>x & y</b>\n " << body_format::html << "<b>x & y</b>";
    }
    void body()
    {
        QFETCH(QString, typed);
        QFETCH(body_format, format);
        QFETCH(QString, sent);
        QCOMPARE(html_body(typed, format), sent);
    }

    void header_text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("encoded");
        QTest::newRow("ascii") << "Monthly report" << false;
        QTest::newRow("persian") << "گزارش ماهانه شرکت" << true;
        // 216 characters, far more than a line holds, so the encoded text must be split over
        // several. The blank at the very end has to survive as well.
        QTest::newRow("long persian") << QString(QStringLiteral("صورت حساب فروردين ")).repeated(12) << true;
        // Plain ASCII, but in the shape of an encoded word: sent as it is, the receiving program
        // would decode it instead of showing what was typed.
        QTest::newRow("looks encoded") << "=?UTF-8?B?eA==?=" << true;
        QTest::newRow("mixed") << "Invoice فاکتور 12" << true;
    }
    void header_text()
    {
        QFETCH(QString, text);
        QFETCH(bool, encoded);
        const QByteArray h = encode_header_text(text);
        QCOMPARE(h.startsWith("=?UTF-8?B?"), encoded);
        // Decoding must give back the exact text, which also shows that no character was lost
        // where a line was folded.
        QCOMPARE(test::decode_header(h), text);
        for (const QByteArray& line : h.split('\n')) {
            QVERIFY2(line.size() <= 78, line.constData());
            // The cast is needed where char is signed: a byte of 0x80 or more would be negative
            // there and pass the comparison.
            for (const char c : line)
                QVERIFY(uchar(c) < 0x80);
        }
    }

    void mailboxes()
    {
        // Without a name the address stands alone, with no angle brackets.
        QCOMPARE(encode_mailbox({QStringLiteral("a@x.test"), {}}), QByteArray("a@x.test"));
        // The blank and the quotes force a quoted name, and the inner quotes get a backslash so
        // they do not end it early.
        QCOMPARE(encode_mailbox({QStringLiteral("a@x.test"), QStringLiteral("Sam \"Q\"")}),
                 QByteArray("\"Sam \\\"Q\\\"\" <a@x.test>"));
        const QByteArray persian = encode_mailbox({QStringLiteral("a@x.test"), QStringLiteral("رضا احمدي")});
        QVERIFY(persian.endsWith(" <a@x.test>"));
        QCOMPARE(test::decode_header(persian.chopped(11)), QStringLiteral("رضا احمدي"));
    }

    // A line break inside a header value would end that header and start another, so "Hi" followed
    // by a Bcc line would add a recipient. LF, CR LF and a lone CR must each be refused.
    void header_injection_refused_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("value");
        QTest::newRow("subject LF") << "subject" << "Hi\nBcc: x@evil.test";
        QTest::newRow("subject CRLF") << "subject" << "Hi\r\nBcc: x@evil.test";
        QTest::newRow("subject CR") << "subject" << "Hi\rX";
        QTest::newRow("sender name") << "display" << "Office\r\nX-Bad: 1";
        QTest::newRow("list name") << "name" << "علي\nBcc: x@evil.test";
        QTest::newRow("list address") << "address" << "a@example.test\r\nBcc: x@evil.test";
        QTest::newRow("typed cc") << "cc" << "c@example.test\nx@evil.test";
        QTest::newRow("sender address") << "from" << "office@example.test\r\nBcc: x@evil.test";
        QTest::newRow("not an address") << "address" << "no address here";
        // The address is written between angle brackets, so a bracket within it would end it
        // early.
        QTest::newRow("angle in address") << "address" << "a@example.test>";
        QTest::newRow("attachment name") << "file" << "a\r\n.txt";
    }
    void header_injection_refused()
    {
        QFETCH(QString, where);
        QFETCH(QString, value);
        QTemporaryDir dir;
        mail_request r = request();
        mail_account a = account();
        if (where == QLatin1String("subject"))
            r.subject = value;
        if (where == QLatin1String("display"))
            a.display_name = value;
        if (where == QLatin1String("name"))
            r.list[0].name = value;
        if (where == QLatin1String("address"))
            r.list[1].address = value;
        if (where == QLatin1String("cc"))
            r.cc_text = value;
        if (where == QLatin1String("from"))
            a.address = value;
        if (where == QLatin1String("file")) {
            const QString path = dir.filePath(QStringLiteral("f.txt"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
            f.close();
            // The file exists and can be read, so the line break in its name is the sole reason to
            // refuse it.
            r.attachments[0] = {path, value};
        }
        // The first check finds nothing missing; it is the second that refuses. Keeping the two
        // apart shows which stage is responsible.
        QVERIFY(!check_send(r, a));
        QCOMPARE(check_before_connecting(r, a), std::optional<QString>(failed_notice));
    }

    void attachments_must_be_readable()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ok.pdf"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF");
        f.close();
        mail_request r = request();
        // A path not picked in this opening is not attached, so it is not
        // read either.
        r.attachments[0] = {dir.filePath(QStringLiteral("missing.doc")), {}};
        // A slot counts as picked when it has a name. This one has a name and a readable file, so
        // the request passes despite the unnamed slot before it.
        r.attachments[1] = {path, QStringLiteral("ok.pdf")};
        QVERIFY(!check_before_connecting(r, account()));
        r.attachments[2] = {dir.filePath(QStringLiteral("missing.doc")), QStringLiteral("missing.doc")};
        QCOMPARE(check_before_connecting(r, account()), std::optional<QString>(attachment_notice));
        // A folder exists but cannot be read as a file, so a test for existence alone would not be
        // enough.
        r.attachments[2] = {dir.path(), QStringLiteral("folder")};
        QCOMPARE(check_before_connecting(r, account()), std::optional<QString>(attachment_notice));
    }

    // 57 bytes make exactly one base64 line of 76 characters, so the third size, 58381, is 1024
    // full lines and a rest of 13 bytes. The second and last sizes leave one and two bytes over a
    // multiple of three, which need different padding.
    void stream_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty file") << 0;
        QTest::newRow("one byte") << 1;
        QTest::newRow("a block and a bit") << 57 * 1024 + 13;
        QTest::newRow("several blocks") << 700001;
    }
    // The message as sent decodes to the file's bytes whatever its size;
    // base64 lines stay within 76 characters.
    void stream()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("نامه ۱.bin"));
        QByteArray bytes(size, '\0');
        // Seeded with the size, so each run uses the same bytes. All values from 0 to 255 can
        // occur, among them zero, CR and LF, which a transfer treating the file as text would
        // damage.
        QRandomGenerator rng(size);
        for (char& c : bytes)
            c = char(rng.bounded(256));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();

        mail_request r = request();
        r.body = QStringLiteral("سلام\nدنيا");
        // The first slot stays empty and must leave no part behind; exactly two parts are expected
        // below.
        r.attachments[1] = {path, QStringLiteral("نامه ۱.bin")};
        const built_message m = build_message(account(), r, address_message(r));
        const QByteArray text = sent_text(m);
        QVERIFY(!text.isEmpty());
        // Base64 lines stay within 76 characters; a header line (the
        // transport's own boundary line among them) within the 998 a line
        // may hold.
        const qsizetype head_end = text.indexOf("\r\n\r\n");
        for (const QByteArray& line : text.left(head_end).split('\n'))
            QVERIFY2(line.size() <= 998, line.constData());
        // Splitting at LF leaves the CR on each line, so a full base64 line counts 77 here. The
        // part headers fall under this limit too.
        for (const QByteArray& line : text.mid(head_end).split('\n'))
            QVERIFY2(line.size() <= 78, line.constData());

        const test::parsed_mail mail = test::parse_mail(text);
        QCOMPARE(mail.parts.size(), size_t(2));
        QCOMPARE(QString::fromUtf8(mail.parts[0].body),
                 QStringLiteral("<html><body><p DIR=\"RTL\">سلام</p><p DIR=\"RTL\">دنيا</p></body></html>"));
        QVERIFY(mail.parts[0].headers.value("content-type").contains("charset=UTF-8"));
        // Compared byte for byte, so a block lost, repeated or padded in the middle would show.
        QCOMPARE(mail.parts[1].body, bytes);
        // The name travels percent-encoded after the charset and two apostrophes, so the piece
        // behind the last apostrophe is taken and decoded.
        QCOMPARE(QString::fromUtf8(QByteArray::fromPercentEncoding(
                     mail.parts[1].headers.value("content-disposition").split('\'').last())),
                 QStringLiteral("نامه ۱.bin"));
    }

    void transfer_address_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<QString>("url");
        // Blanks around the server are trimmed, and an empty port becomes 25, or 465 when SSL is
        // ticked.
        QTest::newRow("plain, default port") << " mail.example.test " << "" << false << "smtp://mail.example.test:25";
        QTest::newRow("SSL, default port") << "mail.example.test" << "" << true << "smtps://mail.example.test:465";
        QTest::newRow("465 speaks TLS at once") << "mail.example.test" << "465" << true << "smtps://mail.example.test:465";
        // SSL on a port other than 465 starts as plain smtp and changes to TLS by STARTTLS.
        QTest::newRow("SSL by STARTTLS") << "mail.example.test" << " 587 " << true << "smtp://mail.example.test:587";
        // The brackets keep the colons of the address apart from the one before the port.
        QTest::newRow("IPv6") << "::1" << "25" << false << "smtp://[::1]:25";
    }
    void transfer_address()
    {
        QFETCH(QString, server);
        QFETCH(QString, port);
        QFETCH(bool, ssl);
        QFETCH(QString, url);
        mail_account a = account();
        a.server = server;
        a.port = port;
        a.ssl = ssl;
        const smtp_target t = target_of(a);
        QCOMPARE(smtp_url(t), url);
        // With an smtp address the scheme does not show that encryption was asked for, so the flag
        // has to carry it; without it a server offering no STARTTLS could be used in the clear.
        QCOMPARE(t.require_tls, ssl);
    }

    // A file gone between the checks and the transfer fails the send: the
    // server is given no message, and the failure names no success.
    void an_unreadable_file_stops_the_send()
    {
        // The request goes straight to build_message without check_before_connecting, which would
        // have refused it. Building does not fail; the missing file shows up during the transfer.
        mail_request r = request();
        r.attachments[0] = {QStringLiteral("/nonexistent/kavon/file"), QStringLiteral("file.txt")};
        const built_message m = build_message(account(), r, address_message(r));
        test::loopback_smtp server;
        smtp_target t;
        t.server = QStringLiteral("127.0.0.1");
        t.port = QString::number(server.port());
        const smtp_outcome out = smtp_send(t, m);
        QVERIFY(!out.sent);
        QVERIFY(!out.detail.isEmpty());
        // The connection may already be open when the file fails, so sessions are allowed but none
        // may have completed a message. With no session at all the loop has nothing to check.
        for (const test::smtp_session& s : server.sessions())
            QVERIFY(!s.delivered);
    }
};

// No widgets are used here, so the test runs without a GUI application.
KAVON_GUILESS_TEST_MAIN(tst_mail_message)
#include "tst_mail_message.moc"
