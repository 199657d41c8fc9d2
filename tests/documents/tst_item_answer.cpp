// The answer of a referred item and the seen row of its opening, at the
// service, on the engine under test: each view's sentences byte for byte,
// the numbering of reply and re-referrals, the refusals, two stations
// answering one item, a failure that keeps nothing, voice and note under the
// answered line, and the pay slip's confirmation without a reply.
#include <QThread>
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "documents/kinds/document_kinds.h"
#include "documents/referral/referral_service.h"
#include "tests/documents/item_answer_fixture.h"
#include "tests/support/second_station.h"

using namespace kavon;
using namespace kavon::documents;
using namespace kavon::test;

namespace {

// The two forms of kaf, which the sentences keep as they are.
const QString K = QStringLiteral("\u06A9");   // Persian
const QString k = QStringLiteral("\u0643");   // Arabic

} // namespace

class tst_item_answer : public test::item_answer_case {
    Q_OBJECT

    // Every row the answer may write, counted.
    int written()
    {
        int n = 0;
        for (const QString& t : test::item_answer_tables)
            n += count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t));
        return n;
    }
    // mehdi refers document `number` to `to` alone; the item.
    qint64 refer_to(const QString& kind_name, const QString& table, qint64 number, const QString& to,
                    std::vector<int> files = {})
    {
        return refer(kind_name, table, number, {line(to, {}, {}, std::move(files))}).front();
    }
    QString log_text(const QString& amal) { return text(QStringLiteral("SELECT attach FROM kavon_carbar_control WHERE amal = ?"), {amal}); }

private slots:
    void initTestCase() { open(); }
    void init() { reset(); }

    // Each view's four sentences: the seen row of its opening, the answer's
    // log row, the log row of a line referred on, and the reply to the
    // sender, byte for byte (document 12, sent by mehdi, referred on to reza).
    void sentences_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("seen");
        QTest::addColumn<QString>("answer_word");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("rerefer");   // empty: the view refers nothing on
        QTest::addColumn<QString>("reply");
        const QString from = QStringLiteral(" ارجاع شده از ") + mehdi;
        const QString on = QStringLiteral(" ارجاع مجدد به ") + reza;
        const QString done = QStringLiteral(" پاسخ داده شد ");
        const QString arja = QStringLiteral("پاسخ ارجاع");
        const QString copy = QStringLiteral("پاسخ رونوشت");
        QTest::newRow("incoming letter") << "letter_in" << "arja"
            << QStringLiteral(" نامه وارده به شماره رديف دفتر  12") + from << arja
            << QStringLiteral(" نامه وارده به شماره دفتر  12") + from
            << QStringLiteral(" نامه وارده به شماره رديف دفتر  12") + on
            << QStringLiteral("نامه وارده به رديف دفتر 12") + done;
        QTest::newRow("outgoing letter, copy line") << "letter_out" << "copy"
            << QStringLiteral(" نامه صادره به شماره رديف دفتر  12") + from << copy
            << QStringLiteral(" نامه صادره به شماره رديف دفتر  12 ارسال شده از ") + mehdi << QString()
            << QStringLiteral("نامه صادره به رديف دفتر 12") + done;
        QTest::newRow("internal letter, referral line") << "letter_int" << "arja"
            << QStringLiteral(" نامه داخلي به شماره رديف دفتر  12") + from << arja
            << QStringLiteral(" نامه داخلي به شماره رديف دفتر  12") + from
            << QStringLiteral(" نامه داخلي به شماره رديف دفتر  12") + on
            << QStringLiteral("نامه داخلي به رديف دفتر 12") + done;
        QTest::newRow("internal letter, copy line") << "letter_int" << "copy"
            << QStringLiteral(" نامه داخلي به شماره رديف دفتر  12") + from << copy
            << QStringLiteral(" نامه داخلي به شماره رديف دفتر  12") + from << QString()
            << QStringLiteral("نامه داخلي به رديف دفتر 12") + done;
        // The request text, 250 characters, is cut after its 200th.
        QTest::newRow("workflow request") << "workflow" << "arja"
            << QStringLiteral(" مديريت گردش ") + k + QStringLiteral("ار به شماره سند  12") + from << arja
            << QStringLiteral(" فايل گردش ") + k + QStringLiteral("ار به شماره سند  12") + from
            << QStringLiteral(" فايل گردش ") + K + QStringLiteral("ار به شماره سند  12") + on
            << QStringLiteral("فايل گردش ") + K + QStringLiteral("ار با توضيحات ") + QString(150, u'آ') + QString(50, u'ب') + done;
        QTest::newRow("drafted letter") << "drafted_letter" << "arja"
            << QStringLiteral("مديريت تحرير نامه به شماره سند  12") + from << arja
            << QStringLiteral(" مديريت تحرير نامه به شماره سند  12") + from
            << QStringLiteral(" مديريت تحرير نامه به شماره سند  12") + on
            << QStringLiteral("فايل مديريت تحرير نامه به شماره سريال  12") + done;
        QTest::newRow("fax") << "fax" << "arja"
            << QStringLiteral("مديريت ف") + K + QStringLiteral("س به شماره سند  12") + from << arja
            << QStringLiteral(" مديريت ف") + k + QStringLiteral("س به شماره سند  12") + from
            << QStringLiteral(" مديريت ف") + k + QStringLiteral("س به شماره سند  12") + on
            << QStringLiteral("فايل مديريت ف") + K + QStringLiteral("س به شماره سريال  12") + done;
        QTest::newRow("e-mail") << "email" << "arja"
            << QStringLiteral(" مديريت ايميل به شماره سند  12") + from << arja
            << QStringLiteral(" مديريت ايميل به شماره سند  12") + from
            << QStringLiteral(" مديريت ايميل به شماره سند  12") + on
            << QStringLiteral("فايل مديريت ايميل به شماره سريال  12") + done;
        // Number, title, subject, in this order; title and subject trimmed.
        QTest::newRow("archive document") << "archive" << "arja"
            << QStringLiteral(" بايگاني و آرشيو به شماره سند  12") + from << arja
            << QStringLiteral(" بايگاني و آرشيو به شماره سند  12") + from
            << QStringLiteral(" بايگاني و آرشيو به شماره سند  12") + on
            << QStringLiteral("فايل بايگاني و آرشيو به شماره سريال 12 با عنوان دفترچه قرارداد با موضوع تمديد") + done;
    }
    void sentences()
    {
        QFETCH(QString, kind);
        QFETCH(QString, table);
        QFETCH(QString, seen);
        QFETCH(QString, answer_word);
        QFETCH(QString, answer);
        QFETCH(QString, rerefer);
        QFETCH(QString, reply);
        document(kind, 12, QString(150, u'آ') + QString(100, u'ب'), QStringLiteral(" دفترچه قرارداد "),
                 QStringLiteral(" تمديد "));
        const bool files = !test::kind(kind).code_in(QStringLiteral("referral_files")).isEmpty();
        const qint64 serial = refer_to(kind, table, 12, sara, files ? std::vector<int>{0} : std::vector<int>{});
        referral_service as_sara(*conn_, actor(sara, 9));
        const auto item = as_sara.item(serial);
        QVERIFY(item);
        as_sara.log_seen(test::kind(kind), table, item->sanad, item->faras);
        QCOMPARE(log_text(referral_texts::seen_row), seen);

        answer_request req;
        req.serial = serial;
        req.answer = QStringLiteral("انجام شد");
        if (!rerefer.isEmpty())
            req.re_referrals = {line(reza, {}, {}, files ? std::vector<int>{0} : std::vector<int>{})};
        const referral_outcome out = as_sara.answer(req);
        QVERIFY2(out.done, qPrintable(out.refusal));
        QCOMPARE(text(QStringLiteral("SELECT attach FROM kavon_carbar_control WHERE amal = ?"), {answer_word}), answer);
        QCOMPARE(log_text(referral_texts::rerefer_word), rerefer);
        QCOMPARE(text(QStringLiteral("SELECT aghdam FROM Kavon_inbox WHERE serial = ?"), {out.reply_serial}), reply);
    }

    // The seen row is written on its own, dated by the server, also when the
    // document is gone.
    void seen_row_for_a_vanished_document()
    {
        referral_service(*conn_, actor(sara, 9)).log_seen(test::kind(QStringLiteral("letter_in")), {}, 40, QStringLiteral(" ") + mehdi);
        const auto rows = conn_->rows(QStringLiteral("SELECT amal, attach, name, serial, datetime FROM kavon_carbar_control"));
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(rows[0].at(0).toString(), QStringLiteral("رويت"));
        QCOMPARE(rows[0].at(1).toString(), QStringLiteral(" نامه وارده به شماره رديف دفتر  40 ارجاع شده از ") + mehdi);
        QCOMPARE(rows[0].at(2).toString(), sara);
        QCOMPARE(rows[0].at(3).toInt(), 9);
        // The server's clock, not the session's date.
        QVERIFY(rows[0].at(4).toString().left(10) != QStringLiteral("1403/05/10"));
    }

    // A letter whose largest line is 4, in a company whose largest cartable
    // serial is 900: the reply takes 901, two lines referred on take lines 5
    // and 6 with items 902 and 903, in their order; blank action and
    // priority take the defaults.
    void reply_and_lines_numbered_after_the_largest()
    {
        document(QStringLiteral("letter_in"), 7);
        for (int radif = 0; radif <= 4; ++radif)
            conn_->exec(QStringLiteral("INSERT INTO kavon_arja (daftar_num, radif, mahal, company, faras, inbox, pasokh) "
                                       "VALUES (7, ?, ?, 1, ?, ?, '')"),
                        {radif, radif == 4 ? sara : ali, mehdi, 896 + radif});
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, company, no, girandeh, faras, pasokh, mozoh) "
                                   "VALUES (900, 7, 4, 1, '1', ?, ?, '', 'موضوع')"),
                    {sara, mehdi});
        answer_request req;
        req.serial = 900;
        req.answer = QStringLiteral("پاسخ");
        req.re_referrals = {line(ali), line(reza, QStringLiteral("اقدام لازم"), QStringLiteral("فوري"))};
        const referral_outcome out = referral_service(*conn_, actor(sara, 9)).answer(req);
        QVERIFY2(out.done, qPrintable(out.refusal));
        QCOMPARE(out.reply_serial, qint64(901));
        QCOMPARE(out.serials, (std::vector<qint64>{902, 903}));
        QCOMPARE(out.radifs, (std::vector<int>{5, 6}));
        const auto lines = conn_->rows(QStringLiteral(
            "SELECT a.radif, a.mahal, a.aghdam, a.olaviat, a.status, a.faras, i.serial, i.radif, i.no, i.girandeh, i.aghdam "
            "FROM kavon_arja a JOIN Kavon_inbox i ON i.company = a.company AND i.serial = a.inbox WHERE a.radif >= 5 "
            "ORDER BY a.radif"));
        QCOMPARE(int(lines.size()), 2);
        QCOMPARE(lines[0].at(1).toString(), ali);
        QCOMPARE(lines[0].at(2).toString(), referral_texts::default_action);
        QCOMPARE(lines[0].at(3).toString(), referral_texts::normal);
        QCOMPARE(lines[1].at(2).toString(), QStringLiteral("اقدام لازم"));
        QCOMPARE(lines[1].at(3).toString(), QStringLiteral("فوري"));
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(lines[i].at(4).toString(), QStringLiteral("ارجاع شده"));
            QCOMPARE(lines[i].at(5).toString(), sara);
            QCOMPARE(lines[i].at(6).toLongLong(), qint64(902 + i));
            QCOMPARE(lines[i].at(7).toInt(), 5 + i);
            QCOMPARE(lines[i].at(8).toString(), QStringLiteral("1"));
            QCOMPARE(lines[i].at(9).toString(), lines[i].at(1).toString());
        }
        // The answered line is line 4 alone; the reply goes back to the sender.
        QCOMPARE(text(QStringLiteral("SELECT pasokh FROM kavon_arja WHERE radif = 4")), QStringLiteral("پاسخ"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_arja WHERE pasokh <> ''")), 1);
        QCOMPARE(text(QStringLiteral("SELECT girandeh FROM Kavon_inbox WHERE serial = 901")), mehdi);
    }

    // Refusals, in the order the view asks them; nothing is written.
    void refusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("batel");
        QTest::addColumn<QStringList>("lines");   // re-referral recipients, "" a line without one
        QTest::addColumn<bool>("ticked");          // fax lines carry a file
        QTest::addColumn<QString>("answerer");
        QTest::addColumn<QString>("refusal");
        const QString view_blank = QStringLiteral(" متن پاسخ وارد نشده است ....  ثبت امكان پذير نيست ");
        QTest::newRow("letter, empty") << "letter_in" << QString() << 0 << QStringList() << false << sara
                                       << QStringLiteral(" متن پاسخ وارد نشده است ....  ثبت امكان پذير نيست");
        QTest::newRow("letter, blanks") << "letter_in" << QStringLiteral("   ") << 0 << QStringList() << false << sara
                                        << QStringLiteral(" متن پاسخ وارد نشده است ....  ثبت امكان پذير نيست");
        QTest::newRow("workflow, blanks") << "workflow" << QStringLiteral(" ") << 0 << QStringList() << false << sara
                                          << view_blank;
        QTest::newRow("void with a line") << "letter_in" << QStringLiteral("پاسخ") << 1 << QStringList{reza} << false
                                          << sara << referral_texts::void_rerefer;
        QTest::newRow("void archive document with a line, blank recipient")
            << "archive" << QStringLiteral("پاسخ") << 1 << QStringList{QString()} << false << sara
            << referral_texts::void_rerefer;
        QTest::newRow("line 2 without recipient") << "letter_in" << QStringLiteral("پاسخ") << 0 << QStringList{reza, QStringLiteral("  ")}
                                                  << false << sara
                                                  << QStringLiteral("خطا در خط 2\r گيرنده بايد وارد گردد ");
        QTest::newRow("fax lines without a tick") << "fax" << QStringLiteral("پاسخ") << 0 << QStringList{reza} << false << sara
                                                  << QStringLiteral(" انتخابي صورت نگرفته است براي ارجاع مجدد بايد رديفي انتخاب گردد ");
        QTest::newRow("a stranger") << "workflow" << QStringLiteral("پاسخ") << 0 << QStringList() << false << stranger
                                    << referral_texts::not_recipient;
    }
    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, answer);
        QFETCH(int, batel);
        QFETCH(QStringList, lines);
        QFETCH(bool, ticked);
        QFETCH(QString, answerer);
        QFETCH(QString, refusal);
        document(kind, 3);
        const qint64 serial = refer_to(kind, {}, 3, sara);
        conn_->exec(QStringLiteral("UPDATE %1 SET batel = ?").arg(test::kind(kind).document_table), {batel});
        const int before = written();
        answer_request req;
        req.serial = serial;
        req.answer = answer;
        for (const QString& to : lines)
            req.re_referrals.push_back(line(to, {}, {}, ticked ? std::vector<int>{0} : std::vector<int>{}));
        req.voice = QByteArray("RIFF");
        req.files = {{QStringLiteral("data_public"), QStringLiteral("6"), -1, QStringLiteral("شرح"), {}, QByteArray("x")}};
        if (kind != QLatin1String("workflow"))
            req.files.clear();
        const referral_outcome out = referral_service(*conn_, actor(answerer, 9)).answer(req);
        QVERIFY(!out.done);
        QCOMPARE(out.refusal, refusal);
        QCOMPARE(written(), before);
        QCOMPARE(text(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = ?"), {serial}), QString());
    }

    // Two stations answer one item at once: the first answer stands, the
    // second is refused, and one reply goes back.
    void two_stations_answer_one_item_once()
    {
        document(QStringLiteral("workflow"), 4);
        const qint64 serial = refer_to(QStringLiteral("workflow"), {}, 4, sara);
        referral_outcome mine, theirs;
        QString failure;
        {
            transaction tx(*conn_);
            mine = referral_service(*conn_, actor(sara, 9)).answer({serial, QStringLiteral("اول"), {}, {}, {}});
            QThread* other = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                theirs = referral_service(conn2, actor(sara, 9)).answer({serial, QStringLiteral("دوم"), {}, {}, {}});
            });
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(mine.done, qPrintable(mine.refusal));
        QVERIFY(!theirs.done);
        QCOMPARE(theirs.refusal, referral_texts::answered_no_answer);
        QCOMPARE(text(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = ?"), {serial}), QStringLiteral("اول"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE no = '0'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'پاسخ ارجاع'")), 1);
    }

    // A statement that fails late in the answer (a line referred on with an
    // action longer than its column) keeps nothing: the item stays
    // unanswered, no reply, no voice, no file, no log row.
    void a_failure_keeps_nothing()
    {
        document(QStringLiteral("workflow"), 4);
        const qint64 serial = refer_to(QStringLiteral("workflow"), {}, 4, sara);
        const int before = written();
        answer_request req;
        req.serial = serial;
        req.answer = QStringLiteral("پاسخ");
        req.voice = QByteArray("RIFF");
        req.note = QByteArray("BM");
        req.files = {{QStringLiteral("data_public"), QStringLiteral("6"), -1, QStringLiteral("شرح"), {}, QByteArray("x")}};
        req.re_referrals = {line(reza, QString(101, u'ا'))};
        QVERIFY_THROWS_EXCEPTION(db_error, referral_service(*conn_, actor(sara, 9)).answer(req));
        QCOMPARE(written(), before);
        QCOMPARE(text(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = ?"), {serial}), QString());
        QCOMPARE(text(QStringLiteral("SELECT pasokh FROM kavon_auto_arja WHERE inbox = ?"), {serial}), QString());
    }

    // The answer's voice and note hang on the line that brought the item,
    // with its line code: 3 on an internal copy line, so the referral and the
    // copy line of one letter under the same number keep separate files.
    void voice_and_note_under_the_answered_line_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("code");   // no_sanad
        QTest::addColumn<int>("no");
        QTest::newRow("incoming letter") << "letter_in" << "arja" << 1 << 2;
        QTest::newRow("internal letter, referral line") << "letter_int" << "arja" << 3 << 2;
        QTest::newRow("internal letter, copy line") << "letter_int" << "copy" << 3 << 3;
        QTest::newRow("fax") << "fax" << "arja" << 6 << 2;
        QTest::newRow("e-mail") << "email" << "arja" << 7 << 2;
    }
    void voice_and_note_under_the_answered_line()
    {
        QFETCH(QString, kind);
        QFETCH(QString, table);
        QFETCH(int, code);
        QFETCH(int, no);
        document(kind, 8);
        // Line 0 to ali, then line 1 to sara.
        refer_to(kind, table, 8, ali);
        const qint64 serial = refer_to(kind, table, 8, sara);
        // An earlier voice of the line is replaced, another line's stays.
        conn_->exec(QStringLiteral("INSERT INTO Data_wav (company, no_sanad, sanad, no, radif, data, path, attach) "
                                   "VALUES (1, ?, 8, ?, 1, ?, '', ''), (1, ?, 8, ?, 0, ?, '', '')"),
                    {code, no, QByteArray("old"), code, no, QByteArray("ali's")});
        answer_request req{serial, QStringLiteral("پاسخ"), {}, QByteArray("RIFF-sara"), QByteArray("BM-sara")};
        QVERIFY2(referral_service(*conn_, actor(sara, 9)).answer(req).done, "answer refused");
        const auto voice = conn_->rows(QStringLiteral("SELECT data, path FROM Data_wav WHERE no_sanad = ? AND sanad = 8 AND no = ? "
                                                      "AND radif = 1"),
                                       {code, no});
        QCOMPARE(int(voice.size()), 1);
        QCOMPARE(voice[0].at(0).toByteArray(), QByteArray("RIFF-sara"));
        QCOMPARE(voice[0].at(1).toString(), QStringLiteral("automation/1.wav"));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT data FROM Data_wav WHERE radif = 0")).toByteArray(), QByteArray("ali's"));
        QCOMPARE(text(QStringLiteral("SELECT path FROM Data_sign WHERE no_sanad = ? AND sanad = 8 AND no = ? AND radif = 1"),
                      {code, no}),
                 QStringLiteral("automation/1.bmp"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Data_sign")), 1);
    }

    // The pay slip is confirmed: its item alone is answered, with the server's
    // time; the log says it was seen; no reply and no referral row.
    void pay_slip_confirmed_without_a_reply()
    {
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, company, no, girandeh, faras, pasokh, mozoh) "
                                   "VALUES (30, 14, 2, 1, '11', ?, ' امور حقوق ', '', 'فيش')"),
                    {sara});
        answer_request req{30, QStringLiteral(" رويت شد "), {}, {}, {}};
        req.reply = false;
        const referral_outcome out = referral_service(*conn_, actor(sara, 9)).answer(req);
        QVERIFY2(out.done, qPrintable(out.refusal));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox")), 1);
        const auto row = conn_->rows(QStringLiteral("SELECT pasokh, person_pasokh, zaman_pasokh, return_date FROM Kavon_inbox"));
        QCOMPARE(row[0].at(0).toString(), QStringLiteral("رويت شد"));
        QCOMPARE(row[0].at(1).toString(), sara);
        const QString at = row[0].at(2).toString();
        QCOMPARE(at.size(), 20);   // "yyyy/mm/dd  hh:mm:ss" trimmed
        QCOMPARE(row[0].at(3).toString(), at.left(10));
        const auto log = conn_->rows(QStringLiteral("SELECT amal, attach FROM kavon_carbar_control"));
        QCOMPARE(int(log.size()), 1);
        QCOMPARE(log[0].at(0).toString(), QStringLiteral("رويت شد"));
        QCOMPARE(log[0].at(1).toString(), QStringLiteral(" فيش حقوق  فرستاده شده از امور حقوق"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM kavon_auto_arja")), 0);

        // Blanks are refused with the pay slip's own words.
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, sanad, radif, company, no, girandeh, faras, pasokh) "
                                   "VALUES (31, 15, 2, 1, '11', ?, 'x', '')"),
                    {sara});
        answer_request blank{31, QStringLiteral("  "), {}, {}, {}};
        blank.reply = false;
        QCOMPARE(referral_service(*conn_, actor(sara, 9)).answer(blank).refusal,
                 QStringLiteral(" رويت نشده است ....  ثبت امكان پذير نيست"));
    }
};

KAVON_DB_TEST_MAIN(tst_item_answer)
#include "tst_item_answer.moc"
