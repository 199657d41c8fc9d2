// SMS through a GSM modem: the AT driver against a scripted modem on a
// pseudo terminal, the exact bytes it writes, and the send of the two modem
// methods with their log rows.
#include <QApplication>
#include <QtTest>

#include "database/connection.h"
#include "kit/work/long_task.h"
#include "sending/sms_modem.h"
#include "sending/sms_pdu.h"
#include "sending/sms_send.h"
#include "tests/sending/fake_modem.h"
#include "tests/support/stopping_progress.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using sms::modem;

// Checks the modem code at three depths: the pure functions for port names, parameters and PDUs,
// the modem object talking to a fake_modem, and sms::send_messages on top of both with its log
// rows. A test makes the fake first, opens a modem on its device and compares what the fake
// received with what the call returned. The log table is shared by the tests and wiped before each
// data row.
class tst_sms_modem : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;

    // Short waits, so that the silent modem costs a test little time while a fake that does answer
    // still has enough.
    static modem::timeouts quick() { return {500, 500, 1000}; }

    // "<attach>" of every log row of company 1, in insertion order.
    QStringList logged()
    {
        QStringList out;
        for (const auto& r : conn_->rows(QStringLiteral(
                 "SELECT attach FROM SMS_carbar_control WHERE company = 1 ORDER BY attach")))
            out << r.at(0).toString();
        return out;
    }

    // A send by the open modem `m`, logged on the test's database.
    sms::send_setup setup_with(modem& m)
    {
        // The setup holds plain pointers to the connection and to `m`, so both must outlive each
        // send made with it.
        sms::send_setup setup;
        setup.who = test::store_login(*conn_);
        setup.device = &m;
        return setup;
    }

    // The fields stand in the order text, mobile, name. The texts differ, so the log row of each
    // recipient can be told from the others.
    static std::vector<sms::row> three_rows()
    {
        return {{QStringLiteral("سلام اول"), QStringLiteral("09120000001"), QStringLiteral("علي")},
                {QStringLiteral("سلام دوم"), QStringLiteral("09120000002"), QStringLiteral("رضا")},
                {QStringLiteral("سلام سوم"), QStringLiteral("09120000003"), QStringLiteral("مريم")}};
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {QStringLiteral("SMS_carbar_control")});
    }
    void init() { fixture_.wipe(); }

    void port_texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("device");
        // COM ports count from 1 and the ttyS devices from 0, so COM3 is ttyS2. COM0 would come
        // out below zero and therefore names no device.
        QTest::newRow("COM3") << "COM3" << "/dev/ttyS2";
        QTest::newRow("com1 lower case") << "com1" << "/dev/ttyS0";
        QTest::newRow("bare number") << " 4 " << "/dev/ttyS3";
        QTest::newRow("COM0 names nothing") << "COM0" << "";
        QTest::newRow("not a number") << "abc!" << "";
        QTest::newRow("name under dev") << "ttyUSB0" << "/dev/ttyUSB0";
        QTest::newRow("path") << "/dev/pts/7" << "/dev/pts/7";
        QTest::newRow("empty") << "" << "";
    }
    void port_texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, device);
        QCOMPARE(sms::port_device(text), device);
    }

    void parameter_gives_device_and_speed()
    {
        const auto p = sms::parse_parameter(QStringLiteral("COM3, 9600"));
        QCOMPARE(p.device, QStringLiteral("/dev/ttyS2"));
        QCOMPARE(p.baud, 9600);
        QCOMPARE(sms::parse_parameter(QStringLiteral("ttyACM0,115200")).baud, 115200);
        // A parameter without a comma is a device alone and gets 9600.
        QCOMPARE(sms::parse_parameter(QStringLiteral("ttyACM0")).baud, 9600);
    }

    void open_failures_give_their_words()
    {
        modem m(quick());
        QCOMPARE(sms::status_word(m.open(QStringLiteral("/dev/no-such-tty"))), QStringLiteral(" ERR_PORT_NOT_EXIST "));
        test::fake_modem fake;
        QCOMPARE(m.open(fake.device()), 1);
        // The second open must be refused without closing the first, which is_open confirms on the
        // next line.
        QCOMPARE(sms::status_word(m.open(fake.device())), QStringLiteral(" ERR_PORT_OPENED "));
        QVERIFY(m.is_open());
        // A code without a word of its own is shown as a number after the general text, here 0.
        QCOMPARE(sms::status_word(0), QStringLiteral(" ايراد نامشخص است 0"));
    }

    void connect_fills_the_device_boxes_data()
    {
        QTest::addColumn<bool>("echo");
        QTest::newRow("quiet modem") << false;
        QTest::newRow("echoing modem") << true;
    }
    void connect_fills_the_device_boxes()
    {
        QFETCH(bool, echo);
        test::fake_modem fake;
        // An echoing modem repeats each command before its answer. The driver has to drop the
        // echo, or "AT+..." would end up in the device boxes.
        fake.set_echo(echo);
        modem m(quick());
        QCOMPARE(m.open(fake.device()), 1);
        sms::device_info info;
        QCOMPARE(m.identify(info), 1);
        QCOMPARE(info.manufacturer, QStringLiteral("KAVON TEST MODEMS"));
        QCOMPARE(info.model, QStringLiteral("KTM-900"));
        QCOMPARE(info.serial, QStringLiteral("356938035643809"));
        QCOMPARE(info.network, QStringLiteral("KAVON NET"));
        // Later messages go out as PDUs, so identify has to have put the modem into PDU mode; open
        // alone writes nothing.
        QVERIFY(fake.commands().contains("AT+CMGF=0"));
    }

    void silence_times_out()
    {
        test::fake_modem fake;
        fake.set_silent(true);
        modem m(quick());
        // Opening succeeds even here, as it waits for no answer; the silence shows up at the first
        // command.
        QCOMPARE(m.open(fake.device()), 1);
        sms::device_info info;
        // Filled beforehand to show that a failed identify leaves the caller's values alone
        // instead of emptying them.
        info.model = QStringLiteral("untouched");
        QCOMPARE(sms::status_word(m.identify(info)), QStringLiteral(" ERR_FAIL "));
        QCOMPARE(info.model, QStringLiteral("untouched"));
        QCOMPARE(m.send(QStringLiteral("0912"), QStringLiteral("x")), sms::status::fail);

        sms::send_setup setup;
        setup.who = test::store_login(*conn_);
        setup.device = &m;
        const auto out = sms::send_messages(sms::method::modem, three_rows(), setup);
        QVERIFY(out.failed);
        QCOMPARE(out.notice, sms::send_failed_text);
        QVERIFY(logged().isEmpty());
    }

    // The bytes on the line: "AT+CMGS=<length>" and the PDU of each part.
    void message_bytes_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QByteArray>>("wire");
        // The number after CMGS counts octets without the leading 00 of the service centre: 4 up
        // to the address type, 6 of swapped digits, 3 for protocol, coding and length, 9 of packed
        // text, 22 in all. The swapped digits turn 09121234567 into 90 21 21 43 65 F7, with F
        // filling the odd place.
        QTest::newRow("7-bit, one part") << "09121234567" << "hellohello"
            << QList<QByteArray>{"AT+CMGS=22", "0001000B819021214365F700000AE8329BFD4697D9EC37"};
        // The brace is outside the basic 7-bit alphabet and travels as an escape and a second
        // septet. "a{b" is therefore 4 septets long, which is the 04 before the packed text.
        QTest::newRow("7-bit, escaped brace") << "123" << "a{b"
            << QList<QByteArray>{"AT+CMGS=13", "000100038121F3000004E10D4A0C"};
        // Coding 08 stands for UCS-2, where the length counts octets: 4 letters give 08.
        QTest::newRow("Persian, UCS-2") << "09121234567" << "سلام"
            << QList<QByteArray>{"AT+CMGS=21", "0001000B819021214365F70008080633064406270645"};
        QTest::newRow("Persian digits in the number") << "۰۹۱۲۱۲۳۴۵۶۷" << "سلام"
            << QList<QByteArray>{"AT+CMGS=21", "0001000B819021214365F70008080633064406270645"};
        // 170 septets are over the 160 of a single message, so they go as 153 and 17. Each part
        // begins with the header 05 00 03 07 02 and its part number, which fills 7 septets: A0 is
        // 7 + 153 and 18 hex is 7 + 17. The plus sign becomes the address type 91 and isn't
        // counted among the 12 digits.
        QTest::newRow("7-bit, two parts") << "+989121234567" << QString(QStringLiteral("0123456789").repeated(17).left(170))
            << QList<QByteArray>{
                   "AT+CMGS=153",
                   "0041000C918919123254760000A00500030702016031D98C56B3DD7039584C36A3D56C375C0E1693CD6835DB0D9783C564"
                   "335ACD76C3E56031D98C56B3DD7039584C36A3D56C375C0E1693CD6835DB0D9783C564335ACD76C3E56031D98C56B3DD70"
                   "39584C36A3D56C375C0E1693CD6835DB0D9783C564335ACD76C3E56031D98C56B3DD7039584C36A3D56C375C0E1693CD68"
                   "35DB0D9783C564",
                   "AT+CMGS=34", "0041000C9189191232547600001805000307020266B49AED86CBC162B219AD66BBE172"};
        // The 75 units are over the 70 of a single message and split into 67 and 8. With the 6
        // octets of the header the lengths are 6 + 134 = 140 (8C) and 6 + 16 = 22 (16 hex).
        QTest::newRow("UCS-2, two parts") << "09121234567" << QString(QStringLiteral("درود بر شما، پيام آزمايشي").repeated(3))
            << QList<QByteArray>{
                   "AT+CMGS=153",
                   "0041000B819021214365F700088C050003070201062F06310648062F0020062806310020063406450627060C0020067E064A"
                   "0627064500200622063206450627064A0634064A062F06310648062F0020062806310020063406450627060C0020067E064A"
                   "0627064500200622063206450627064A0634064A062F06310648062F0020062806310020063406450627060C0020067E064A"
                   "06270645",
                   "AT+CMGS=35", "0041000B819021214365F700081605000307020200200622063206450627064A0634064A"};
    }
    void message_bytes()
    {
        QFETCH(QString, number);
        QFETCH(QString, text);
        QFETCH(QList<QByteArray>, wire);
        test::fake_modem fake;
        modem m(quick());
        QCOMPARE(m.open(fake.device()), 1);
        // The reference is part of the header of a split message; fixed at 7, it makes those bytes
        // predictable.
        m.set_next_reference(7);
        // plain_number comes first because it turns Persian digits into Latin ones; the send is
        // given the plain number.
        QVERIFY(m.send(sms::plain_number(number), text) > 0);
        QByteArray expected;
        // The list holds pairs of command and PDU. A carriage return ends the command, and
        // character 26 (Ctrl-Z) ends the PDU and tells the modem to send.
        for (qsizetype i = 0; i < wire.size(); i += 2)
            expected += wire[i] + '\r' + wire[i + 1] + char(26);
        QCOMPARE(fake.received(), expected);
    }

    // A part ends before an escaped character or a surrogate pair that
    // would not fit whole: the user data length of each part tells.
    void parts_never_split_a_character_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("lengths");   // user data length of each part
        // The text needs 152 + 2 + 7 = 161 septets and is split. The first part has room for 153,
        // but the brace takes two, so it moves over whole and the part ends at 152.
        QTest::newRow("escape at the 153rd septet")
            << QString(QString(152, QLatin1Char('a')) + QStringLiteral("{") + QString(7, QLatin1Char('b')))
            << QList<int>{7 + 152, 7 + 2 + 7};
        // 158 letters and a backslash, which takes two septets, make exactly 160: no split and no
        // header.
        QTest::newRow("160 septets with an escape stay one message")
            << QString(QString(158, QLatin1Char('a')) + QStringLiteral("\\")) << QList<int>{160};
        // 66 + 2 + 3 = 71 units are one too many for a single message. The pair would take places
        // 67 and 68 of a part that ends at 67, so both halves go to the second part, which then
        // holds 5 units.
        QTest::newRow("surrogate pair at the 67th unit")
            << QString(QString(66, QChar(0x0633)) + QString::fromUcs4(U"\U0001F600") + QString(3, QChar(0x0644)))
            << QList<int>{6 + 66 * 2, 6 + 5 * 2};
        QTest::newRow("70 units stay one message") << QString(70, QChar(0x0633)) << QList<int>{140};
    }
    void parts_never_split_a_character()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, lengths);
        const auto parts = sms::submit_pdus(QStringLiteral("0912"), text, 1);
        QList<int> got;
        // The length octet sits behind the service centre, first octet and reference (1 each), the
        // address (4 for a number of four digits), protocol and coding. The mask is needed because
        // char may be signed, and 140 would then read as negative.
        for (const auto& p : parts)
            got << int(QByteArray::fromHex(p.hex).at(1 + 1 + 1 + 4 + 1 + 1) & 0xFF);
        QCOMPARE(got, lengths);
    }

    // "+CMS ERROR" for the second of three messages: the first method shows
    // its word and goes on, the second stops.
    void refused_second_message_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<bool>("failed");
        QTest::newRow("first method") << int(sms::method::component) << QStringList{"علي", "مريم"}
                                      << QStringList{" ERR_SMS_SERVICE "} << false;
        QTest::newRow("second method") << int(sms::method::modem) << QStringList{"علي"} << QStringList{} << true;
    }
    // Compares outcome, modem and log for the same refusal, so a message that was refused but
    // logged, or sent but not logged, is caught from both sides.
    void refused_second_message()
    {
        QFETCH(int, way);
        QFETCH(QStringList, names);
        QFETCH(QStringList, words);
        QFETCH(bool, failed);
        test::fake_modem fake;
        fake.refuse_message(2);
        modem m(quick());
        QCOMPARE(m.open(fake.device()), 1);
        sms::send_setup setup;
        setup.who = test::store_login(*conn_);
        setup.device = &m;
        const auto out = sms::send_messages(sms::method(way), three_rows(), setup);
        QVERIFY(out.refusal.isEmpty());
        QCOMPARE(out.words, words);
        QCOMPARE(out.failed, failed);
        QCOMPARE(out.notice, failed ? sms::send_failed_text : QString());
        QCOMPARE(out.sent, int(names.size()));
        // The fake counts the refused message as well: the second method stops after trying two,
        // the first tries all three.
        QCOMPARE(fake.messages(), failed ? 2 : 3);

        const auto rows = conn_->rows(QStringLiteral(
            "SELECT datetime, serial, name, amal, attach, company FROM SMS_carbar_control ORDER BY attach"));
        QCOMPARE(rows.size(), names.size());
        QStringList attach;
        for (const auto& r : rows) {
            // One send stamps all its rows with the same time, so they can be recognised as one
            // batch.
            QCOMPARE(r.at(0).toString(), rows.front().at(0).toString());
            QCOMPARE(r.at(0).toString().size(), 21);
            QCOMPARE(r.at(1).toInt(), 7);
            QCOMPARE(r.at(2).toString(), QStringLiteral("tester"));
            QCOMPARE(r.at(3).toString(), QStringLiteral("ارسال SMS"));
            QCOMPARE(r.at(5).toInt(), 1);
            attach << r.at(4).toString();
        }
        QStringList expected;
        for (const auto& r : three_rows())
            if (names.contains(r.name))
                expected << sms::log_text(r);
        // Both lists are sorted here by the same rule, since the database may order Persian text
        // differently from Qt.
        expected.sort();
        attach.sort();
        QCOMPARE(attach, expected);
        // The expected rows come from log_text itself, so one of them is also compared with the
        // text written out in full.
        QCOMPARE(expected.value(0), QStringLiteral(" متن ارسالي : سلام اول ارسال بشماره : 09120000001 به شرکت : علي"));
    }

    void second_method_sets_pdu_mode_once()
    {
        test::fake_modem fake;
        modem m(quick());
        QCOMPARE(m.open(fake.device()), 1);
        sms::send_setup setup;
        setup.who = test::store_login(*conn_);
        setup.device = &m;
        const auto out = sms::send_messages(sms::method::modem, three_rows(), setup);
        QVERIFY(!out.failed);
        QCOMPARE(out.notice, QStringLiteral(" ارسال انجام شد "));
        QCOMPARE(out.sent, 3);
        // No identify was called, so the mode command comes from the send itself, once for the
        // list and not once per message.
        QCOMPARE(fake.commands().count("AT+CMGF=0"), 1);
        QCOMPARE(logged().size(), 3);
    }

    // A stop is heard between two recipients: what went stays sent and
    // logged, nothing after it goes, and the send says how many went.
    void stop_between_recipients_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("at_done");
        QTest::addColumn<int>("sent");
        for (const int way : {int(sms::method::component), int(sms::method::modem)}) {
            const QByteArray m = way == int(sms::method::component) ? "first method" : "second method";
            // at_done is the number of finished recipients at which the stop comes; -1 asks for it
            // before the first one, so nothing goes out.
            QTest::newRow(m + ", before the first") << way << 0.0 << -1 << 0;
            QTest::newRow(m + ", after the first") << way << 0.0 << 1 << 1;
            QTest::newRow(m + ", midway") << way << 0.0 << 2 << 2;
            QTest::newRow(m + ", at the last") << way << 0.0 << 3 << 3;
        }
    }
    void stop_between_recipients()
    {
        QFETCH(int, way);
        QFETCH(double, fraction);
        QFETCH(int, at_done);
        QFETCH(int, sent);
        test::fake_modem fake;
        modem m(quick());
        QCOMPARE(m.open(fake.device()), 1);
        const sms::send_setup setup = setup_with(m);
        test::stopping_progress progress(1, fraction, at_done);
        const auto out = sms::send_messages(sms::method(way), three_rows(), setup, progress);
        // A stop is not a failure, whichever method is running; it has its own flag and its own
        // notice.
        QVERIFY(!out.failed);
        QCOMPARE(out.sent, sent);
        QCOMPARE(fake.messages(), sent);
        QCOMPARE(logged().size(), sent);
        // A stop after the last recipient has nothing left to stop.
        QCOMPARE(out.stopped, sent < 3);
        // With nothing sent the general text for a stopped task is enough; after one or two the
        // notice has to say how many went. A finished list gives a closing notice in the second
        // method and none in the first.
        if (sent == 0)
            QCOMPARE(out.notice, kit::long_task_texts::stopped);
        else if (sent < 3)
            QCOMPARE(out.notice, sms::send_stopped_text(sent));
        else
            QCOMPARE(out.notice, way == int(sms::method::modem) ? sms::send_done_text : QString());
        QCOMPARE(progress.now().done, qint64(sent));
    }

    // The send runs beside the window: the line answers on the work's
    // thread and is the screen's again afterwards.
    void send_beside_the_window()
    {
        test::fake_modem fake;
        modem m(quick());
        QCOMPARE(m.open(fake.device()), 1);
        const sms::send_setup setup = setup_with(m);
        sms::send_outcome out;
        // The task hands its work a connection made from these parameters, so conn_ stays with the
        // test.
        QVERIFY(kit::run_long_task_on(nullptr, QStringLiteral("آزمايش"), conn_->params(),
                                      [&](connection& conn, work_progress& progress) {
                                          // A copy, because the connection in it is exchanged for
                                          // the task's own. The original setup still points to
                                          // conn_ and is used again for the second send.
                                          sms::send_setup on = setup;
                                          on.who.conn = &conn;
                                          out = sms::send_messages(sms::method::modem, three_rows(), on, progress);
                                      }));
        QVERIFY(!out.failed);
        QCOMPARE(out.sent, 3);
        QCOMPARE(logged().size(), 3);
        // Sends again from the test's own thread through the same open modem; it would fail if the
        // line still belonged to the finished task. The fake then has 3 + 3 messages.
        const auto again = sms::send_messages(sms::method::modem, three_rows(), setup);
        QCOMPARE(again.sent, 3);
        QCOMPARE(fake.messages(), 6);
    }

    void bad_number_refused_before_anything_is_written_data()
    {
        QTest::addColumn<QString>("mobile");
        QTest::newRow("letters") << "0912abc4567";
        QTest::newRow("inner blank") << "0912 1234567";
        QTest::newRow("two plus signs") << "++989121234567";
        QTest::newRow("plus inside") << "0912+1234567";
        QTest::newRow("empty") << "   ";
        QTest::newRow("21 digits") << "123456789012345678901";
    }
    void bad_number_refused_before_anything_is_written()
    {
        QFETCH(QString, mobile);
        test::fake_modem fake;
        modem m(quick());
        QCOMPARE(m.open(fake.device()), 1);
        auto rows = three_rows();
        // The bad number is in the last row on purpose: a check made row by row while sending
        // would already have sent the first two.
        rows[2].mobile = mobile;
        for (sms::method way : {sms::method::component, sms::method::modem}) {
            sms::send_setup setup;
            setup.who = test::store_login(*conn_);
            setup.device = &m;
            const auto out = sms::send_messages(way, rows, setup);
            QCOMPARE(out.refusal, QStringLiteral(" شماره موبايل رديف 3 صحيح نميباشد .... ارسال امكان پذير نيست "));
            QCOMPARE(out.sent, 0);
        }
        // Gives stray bytes time to reach the fake, so that the empty result below means that
        // nothing was written and not that it was read too early.
        QTest::qWait(50);
        QCOMPARE(fake.received(), QByteArray());
        QVERIFY(logged().isEmpty());
    }

    void empty_list_and_closed_port()
    {
        sms::send_setup setup;
        setup.who = test::store_login(*conn_);
        // No device is set yet, so this also shows that the empty list is refused before the modem
        // is needed.
        QCOMPARE(sms::send_messages(sms::method::modem, {}, setup).refusal,
                 QStringLiteral(" ليست شماره موبايلها خالي ميباشد .... ارسال امكان پذير نيست "));
        modem closed(quick());
        setup.device = &closed;
        // The first method goes on after a single refused message, but a port that isn't open
        // fails the send as a whole, with nothing logged.
        const auto out = sms::send_messages(sms::method::component, three_rows(), setup);
        QVERIFY(out.failed);
        QCOMPARE(out.notice, sms::send_failed_text);
        QVERIFY(logged().isEmpty());
    }
};

KAVON_DB_TEST_MAIN(tst_sms_modem)
#include "tst_sms_modem.moc"
