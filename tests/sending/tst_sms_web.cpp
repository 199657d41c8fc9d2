// SMS through the web panel against a small HTTP server on 127.0.0.1: what
// arrives, which answers count as sent, and the address rules.
#include <QApplication>
#include <QtTest>

#include "database/connection.h"
#include "sending/sms_send.h"
#include "sending/sms_web.h"
#include "tests/sending/fake_panel.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using test::panel_server;


class tst_sms_web : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;

    int logged()
    {
        return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM SMS_carbar_control")).toInt();
    }
    sms::send_setup setup_for(const QString& base, int timeout_ms = 5000)
    {
        sms::send_setup s;
        s.who = test::store_login(*conn_);
        s.panel.base = base;
        s.panel.timeout_ms = timeout_ms;
        s.panel_user = QStringLiteral("user&1");
        s.panel_password = QStringLiteral("p+a%s=s w");
        return s;
    }
    static std::vector<sms::row> three_rows()
    {
        return {{QStringLiteral("يک"), QStringLiteral("09120000001"), QStringLiteral("الف")},
                {QStringLiteral("دو"), QStringLiteral("09120000002"), QStringLiteral("ب")},
                {QStringLiteral("سه"), QStringLiteral("09120000003"), QStringLiteral("پ")}};
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {QStringLiteral("SMS_carbar_control")});
    }
    void init() { fixture_.wipe(); }

    void values_arrive_intact()
    {
        panel_server server;
        const std::vector<sms::row> rows{
            {QStringLiteral("a&b=c+d%e سلام ؛ دنيا"), QStringLiteral("+989121234567"), QStringLiteral("شرکت & پسران")}};
        const auto out = sms::send_messages(sms::method::web, rows, setup_for(server.base()));
        QVERIFY2(!out.failed, qPrintable(out.reason));
        QCOMPARE(out.notice, QStringLiteral(" ارسال انجام شد "));
        QCOMPARE(server.requests.size(), 1);
        const auto& r = server.requests.front();
        QVERIFY(r.head.startsWith("POST /API/SendSMS.aspx HTTP/1.1"));
        QVERIFY(r.head.toLower().contains("content-type: application/x-www-form-urlencoded"));
        const QList<QByteArray> pairs = r.body.split('&');
        QCOMPARE(pairs.size(), 4);
        QStringList keys, values;
        for (const QByteArray& p : pairs) {
            keys << QString::fromLatin1(p.left(p.indexOf('=')));
            values << QUrl::fromPercentEncoding(p.mid(p.indexOf('=') + 1));
        }
        QCOMPARE(keys, (QStringList{"username", "password", "to", "text"}));
        QCOMPARE(values, (QStringList{"user&1", "p+a%s=s w", "+989121234567", "a&b=c+d%e سلام ؛ دنيا"}));
        QVERIFY(!r.body.contains("سلام"));   // Persian travels percent-encoded
        QCOMPARE(logged(), 1);
    }

    void failures_stop_the_send_data()
    {
        QTest::addColumn<QString>("second");
        QTest::newRow("server error") << "500";
        QTest::newRow("refused") << "403";
        QTest::newRow("moved") << "302";
        QTest::newRow("dropped connection") << "drop";
        QTest::newRow("no answer in time") << "mute";
    }
    void failures_stop_the_send()
    {
        QFETCH(QString, second);
        panel_server server;
        server.script = QStringList{"200", second, "200"};
        const auto out = sms::send_messages(sms::method::web, three_rows(), setup_for(server.base(), 700));
        QVERIFY(out.failed);
        QCOMPARE(out.notice, QStringLiteral(" اشکالي در ارسال اس ام اس وجود دارد "));
        QCOMPARE(out.sent, 1);
        // The third row is never tried.
        QVERIFY(server.requests.size() >= 2);
        for (const auto& r : server.requests)
            QVERIFY(!r.body.contains("09120000003"));
        QCOMPARE(logged(), 1);
        QVERIFY(conn_->scalar(QStringLiteral("SELECT attach FROM SMS_carbar_control")).toString().contains("09120000001"));
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("plain_allowed");
        QTest::addColumn<QString>("url");
        QTest::newRow("https") << "https://panel.example" << false << "https://panel.example/API/SendSMS.aspx";
        QTest::newRow("https with a path") << "https://panel.example:8443/sms/" << false
                                           << "https://panel.example:8443/sms/API/SendSMS.aspx";
        QTest::newRow("http elsewhere") << "http://panel.example" << false << "";
        QTest::newRow("http to an address elsewhere") << "http://192.0.2.7:8080" << false << "";
        QTest::newRow("http elsewhere, allowed") << "http://panel.example" << true << "http://panel.example/API/SendSMS.aspx";
        QTest::newRow("http loopback") << "http://127.0.0.1:8080" << false << "http://127.0.0.1:8080/API/SendSMS.aspx";
        QTest::newRow("http localhost") << "http://localhost" << false << "http://localhost/API/SendSMS.aspx";
        QTest::newRow("http ipv6 loopback") << "http://[::1]:81" << false << "http://[::1]:81/API/SendSMS.aspx";
        QTest::newRow("other scheme") << "ftp://panel.example" << true << "";
        QTest::newRow("none") << "" << false << "";
    }
    void addresses()
    {
        QFETCH(QString, base);
        QFETCH(bool, plain_allowed);
        QFETCH(QString, url);
        sms::web_panel p;
        p.base = base;
        p.allow_plain_http = plain_allowed;
        QCOMPARE(sms::send_address(p).toString(), url);
    }

    void https_demanded_before_connecting()
    {
        const auto out = sms::send_messages(sms::method::web, three_rows(), setup_for(QStringLiteral("http://192.0.2.7:9")));
        QVERIFY(out.failed);
        QCOMPARE(out.reason, QStringLiteral("plain http to another host"));
        QCOMPARE(logged(), 0);
    }

    // A panel that does not complete a checked TLS handshake gets nothing
    // in clear and nothing is logged.
    void https_never_falls_back_to_plain()
    {
        panel_server server;
        QString base = server.base();
        base.replace(QStringLiteral("http://"), QStringLiteral("https://"));
        const auto out = sms::send_messages(sms::method::web, three_rows(), setup_for(base, 2000));
        QVERIFY(out.failed);
        QCOMPARE(out.sent, 0);
        QVERIFY(server.requests.isEmpty());
        QCOMPARE(logged(), 0);
    }

    void bad_number_refused_before_any_request()
    {
        panel_server server;
        auto rows = three_rows();
        rows[1].mobile = QStringLiteral("0912-000");
        const auto out = sms::send_messages(sms::method::web, rows, setup_for(server.base()));
        QVERIFY(!out.refusal.isEmpty());
        QTest::qWait(50);
        QVERIFY(server.requests.isEmpty());
        QCOMPARE(logged(), 0);
    }
};

KAVON_DB_TEST_MAIN(tst_sms_web)
#include "tst_sms_web.moc"
