// Sending a new document in one go: its row numbered under the lock, its
// files, and per line a referral row, a cartable item and a log row, all in
// one transaction that keeps nothing when a step refuses or fails.
#include <QThread>
#include <QtTest>

#include "database/connection.h"
#include "database/db_error.h"
#include "documents/kinds/document_kinds.h"
#include "documents/referral/document_send.h"
#include "tests/documents/document_send_fixture.h"
#include "tests/support/second_station.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::documents;

namespace {

using test::ali;
using test::mehdi;
using test::reza;
using test::sara;
const QString closed = QStringLiteral("بسته");

const document_kind& workflow() { return document_kinds::registry().kind(QStringLiteral("workflow")); }

referral_actor actor(const QString& name = mehdi, int serial = 5) { return {1, serial, name, QStringLiteral("1403/05/10")}; }

referral_line line(const QString& to, int radif = -1)
{
    referral_line l;
    l.recipient = to;
    l.radif = radif;
    return l;
}

send_request request(std::vector<referral_line> lines, const QString& user = mehdi)
{
    send_request r;
    r.kind = &workflow();
    r.document_register = workflow_document_register();
    r.record = workflow_record(QStringLiteral("1403/05/10"), QStringLiteral(" موضوع "), QStringLiteral(" متن "), user);
    r.subject = QStringLiteral("موضوع");
    r.lines = std::move(lines);
    return r;
}

} // namespace

class tst_document_send : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::tables_fixture fixture_;


private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, test::send_tables);
    }
    void init()
    {
        fixture_.wipe();
        // Open posts, and one closed: outside the recipient rule.
        test::open_posts(*conn_);
        conn_->exec(QStringLiteral("INSERT INTO Kavon_adari (company, serial, name, active) VALUES (1, 9, ?, 1)"), {closed});
    }

    void three_lines_and_a_file_in_one_send()
    {
        // The company has documents up to 6 and items up to 41; another
        // company has more of both.
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_car (serial, company, final) VALUES (6, 1, 0), (70, 2, 0)"));
        conn_->exec(QStringLiteral("INSERT INTO Kavon_inbox (serial, company, no) VALUES (41, 1, '5'), (90, 2, '5')"));
        fixture_.wipe({QStringLiteral("kavon_carbar_control")});
        send_request r = request({line(ali, 0), line(sara, 2), line(reza, 3)});
        r.files.push_back({QStringLiteral("/tmp/a.txt"), QStringLiteral("شرح"), QByteArray("\x00\x01bytes", 7)});
        const send_outcome out = send_document(*conn_, actor(), r);
        QVERIFY2(out.done, qPrintable(out.refusal));
        QCOMPARE(out.number, 7);
        QCOMPARE(out.serials, (std::vector<qint64>{42, 43, 44}));
        const auto doc = conn_->rows(QStringLiteral("SELECT mozoh, attach, faras, person_save, final, pasokh FROM kavon_auto_car "
                                                    "WHERE company = 1 AND serial = 7"));
        QCOMPARE(int(doc.size()), 1);
        QCOMPARE(doc[0].at(0).toString(), QStringLiteral("موضوع"));
        QCOMPARE(doc[0].at(1).toString(), QStringLiteral("متن"));
        QCOMPARE(doc[0].at(2).toString(), mehdi);
        QCOMPARE(doc[0].at(3).toString(), mehdi);
        const auto rows = conn_->rows(QStringLiteral(
            "SELECT a.radif, a.mahal, a.no, a.status, i.serial, i.no, i.girandeh, i.sanad, i.radif, i.mozoh "
            "FROM kavon_auto_arja a JOIN Kavon_inbox i ON i.serial = a.inbox AND i.company = a.company "
            "WHERE a.company = 1 AND a.daftar_num = 7 ORDER BY a.radif"));
        QCOMPARE(int(rows.size()), 3);
        const QList<int> radifs{0, 2, 3};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(rows[i].at(0).toInt(), radifs[i]);
            QCOMPARE(rows[i].at(2).toInt(), 5);
            QCOMPARE(rows[i].at(3).toString(), QStringLiteral("ارجاع شده"));
            QCOMPARE(rows[i].at(4).toLongLong(), 42 + i);
            QCOMPARE(rows[i].at(5).toString(), QStringLiteral("5"));
            QCOMPARE(rows[i].at(6).toString(), rows[i].at(1).toString());
            QCOMPARE(rows[i].at(7).toLongLong(), 7);
            QCOMPARE(rows[i].at(8).toInt(), radifs[i]);
            QCOMPARE(rows[i].at(9).toString(), QStringLiteral("موضوع"));
        }
        const auto log = conn_->rows(QStringLiteral("SELECT amal, attach FROM kavon_carbar_control ORDER BY attach"));
        QCOMPARE(int(log.size()), 4);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'درج' AND attach = ?"),
                               {workflow().refer_prefix + QStringLiteral("7")})
                     .toInt(),
                 1);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'ارجاع' AND attach = ?"),
                               {workflow().refer_prefix + QStringLiteral("7 ارجاع به ") + sara})
                     .toInt(),
                 1);
        const auto file = conn_->rows(QStringLiteral("SELECT no_sanad, sanad, radif, attach, path, data FROM data_public"));
        QCOMPARE(int(file.size()), 1);
        QCOMPARE(file[0].at(0).toInt(), 5);
        QCOMPARE(file[0].at(1).toLongLong(), 7);
        QCOMPARE(file[0].at(2).toInt(), 0);
        QCOMPARE(file[0].at(3).toString(), QStringLiteral("شرح"));
        QCOMPARE(file[0].at(4).toString(), QStringLiteral("/tmp/a.txt"));
        QCOMPARE(file[0].at(5).toByteArray(), QByteArray("\x00\x01bytes", 7));
    }

    void own_log_sentences_and_first_numbers()
    {
        send_request r = request({line(ali)});
        // A composed text keeps its closing blanks and carriage returns.
        r.record.row.set(QStringLiteral("attach"), QStringLiteral("متن\r\r "));
        r.insert_log = QStringLiteral(" درج از ");
        r.refer_log = QStringLiteral(" ارجاع از  ");
        const send_outcome out = send_document(*conn_, actor(), r);
        QVERIFY2(out.done, qPrintable(out.refusal));
        QCOMPARE(out.number, 1);
        QCOMPARE(out.serials, std::vector<qint64>{1});
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM kavon_auto_car")).toString(), QStringLiteral("متن\r\r "));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM kavon_carbar_control WHERE amal = 'درج'")).toString(),
                 QStringLiteral(" درج از 1"));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT attach FROM kavon_carbar_control WHERE amal = 'ارجاع'")).toString(),
                 QStringLiteral(" ارجاع از  1 ارجاع به ") + ali);
    }

    void refused_or_failed_keeps_nothing_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("row");    // the second line's grid row (-1: none)
        QTest::addColumn<int>("step");   // 0 none, 1 the further write refuses, 2 it fails
        QTest::addColumn<QString>("refusal");
        QTest::newRow("line without recipient") << QStringLiteral("  ") << -1 << 0
                                                << referral_texts::line_error + "2\r" + referral_texts::recipient_missing;
        QTest::newRow("recipient outside the rule")
            << closed << -1 << 0 << referral_texts::line_error + "2\r" + referral_texts::recipient_invalid;
        QTest::newRow("unknown recipient") << QStringLiteral("ناشناس") << -1 << 0
                                           << referral_texts::line_error + "2\r" + referral_texts::recipient_invalid;
        // Blank grid rows between the lines keep their places in the text.
        QTest::newRow("blank line on grid row 3")
            << QStringLiteral("  ") << 2 << 0 << referral_texts::line_error + "3\r" + referral_texts::recipient_missing;
        QTest::newRow("refused line on grid row 4")
            << closed << 3 << 0 << referral_texts::line_error + "4\r" + referral_texts::recipient_invalid;
        QTest::newRow("further write refuses") << sara << -1 << 1 << QStringLiteral("نه");
        QTest::newRow("further write fails") << sara << -1 << 2 << QString();
    }
    void refused_or_failed_keeps_nothing()
    {
        QFETCH(QString, second);
        QFETCH(int, row);
        QFETCH(int, step);
        QFETCH(QString, refusal);
        send_request r = request({line(ali, row < 0 ? -1 : 0), line(second, row)});
        r.files.push_back({QStringLiteral("a.txt"), {}, QByteArray("abc")});
        if (step)
            r.with_document = [step](qint64 number, const QString&) -> std::optional<store::save_outcome> {
                if (number != 1)
                    return store::save_outcome::refused(QStringLiteral("number %1").arg(number));
                if (step == 2)
                    throw db_error(-1, QStringLiteral("test"), QStringLiteral("disk full"));
                return store::save_outcome::refused(QStringLiteral("نه"));
            };
        bool threw = false;
        send_outcome out;
        try {
            out = send_document(*conn_, actor(), r);
        } catch (const db_error&) {
            threw = true;
        }
        QCOMPARE(threw, step == 2);
        QVERIFY(!out.done);
        QCOMPARE(out.refusal, refusal);
        QCOMPARE(test::table_with_sent_rows(*conn_), QString());
        // The numbers are free again: the next send takes 1 and item 1.
        const send_outcome next = send_document(*conn_, actor(), request({line(ali)}));
        QVERIFY2(next.done, qPrintable(next.refusal));
        QCOMPARE(next.number, 1);
        QCOMPARE(next.serials, std::vector<qint64>{1});
    }

    void the_engine_refuses_a_second_document_of_one_number()
    {
        QVERIFY(send_document(*conn_, actor(), request({line(ali)})).done);
        QVERIFY_THROWS_EXCEPTION(
            db_error, conn_->exec(QStringLiteral("INSERT INTO kavon_auto_car (serial, company, final) VALUES (1, 1, 0)")));
        // Another company has its own numbers.
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_car (serial, company, final) VALUES (1, 2, 0)"));
    }

    void two_stations_never_share_a_number()
    {
        send_outcome mine, theirs;
        QString failure;
        {
            // This station sends inside an open transaction; the other sends
            // meanwhile, waits for it and takes the numbers after it.
            transaction tx(*conn_);
            mine = send_document(*conn_, actor(), request({line(ali), line(sara)}));
            QThread* other = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                theirs = send_document(conn2, actor(reza, 6), request({line(ali), line(sara)}, reza));
            });
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(mine.done, qPrintable(mine.refusal));
        QVERIFY2(theirs.done, qPrintable(theirs.refusal));
        QCOMPARE(mine.number, 1);
        QCOMPARE(theirs.number, 2);
        QCOMPARE(mine.serials, (std::vector<qint64>{1, 2}));
        QCOMPARE(theirs.serials, (std::vector<qint64>{3, 4}));
    }
};

KAVON_DB_TEST_MAIN(tst_document_send)
#include "tst_document_send.moc"
