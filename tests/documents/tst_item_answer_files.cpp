// What an answer stores besides its text, at the service, on the engine
// under test: a workflow request's answer files numbered after the largest
// under the lock, a drafted letter's body replaced only when it is passed
// and never once the letter is final, and the per-file answers and per-file
// rows of a fax or an e-mail.
#include <QThread>
#include <QtTest>

#include "database/connection.h"
#include "documents/kinds/document_kinds.h"
#include "documents/referral/referral_service.h"
#include "tests/documents/item_answer_fixture.h"
#include "tests/support/second_station.h"

using namespace kavon;
using namespace kavon::documents;
using namespace kavon::test;

namespace {

answer_file file(const QString& code, int radif, const QString& desc, const QByteArray& bytes)
{
    return {QStringLiteral("data_public"), code, radif, desc, QStringLiteral("C:/کار/") + desc + QStringLiteral(".pdf"), bytes};
}

} // namespace

class tst_item_answer_files : public test::item_answer_case {
    Q_OBJECT

    std::vector<int> radifs(int code, qint64 sanad)
    {
        std::vector<int> out;
        for (const auto& r : conn_->rows(QStringLiteral("SELECT radif FROM data_public WHERE no_sanad = ? AND sanad = ? ORDER BY radif"),
                                         {code, sanad}))
            out.push_back(r.at(0).toInt());
        return out;
    }

private slots:
    void initTestCase() { open(); }
    void init() { reset(); }

    // The first answer's two files take 1 and 2, a later answer's file 3;
    // the sender's files and another request's keep theirs.
    void workflow_answer_files_follow_the_largest()
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_car (serial, company, attach) VALUES (4, 1, 'درخواست'), (5, 1, 'ديگر')"));
        conn_->exec(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, attach, path, data) VALUES "
                                   "(1, 5, 4, 0, 'فرستنده', '', ?), (1, 6, 5, 7, 'ديگر', '', ?)"),
                    {QByteArray("s"), QByteArray("o")});
        const std::vector<qint64> items = refer(QStringLiteral("workflow"), {}, 4, {line(sara), line(reza)});
        answer_request first{items[0], QStringLiteral("پاسخ"), {}, {}, {}};
        first.files = {file(QStringLiteral("6"), -1, QStringLiteral("نامه"), QByteArray("one")),
                       file(QStringLiteral("6"), -1, QStringLiteral("جدول"), QByteArray("two"))};
        QVERIFY(referral_service(*conn_, actor(sara, 9)).answer(first).done);
        answer_request later{items[1], QStringLiteral("پاسخ"), {}, {}, {}};
        later.files = {file(QStringLiteral("6"), -1, QStringLiteral("تصوير"), QByteArray("three"))};
        QVERIFY(referral_service(*conn_, actor(reza, 8)).answer(later).done);
        QCOMPARE(radifs(6, 4), (std::vector<int>{1, 2, 3}));
        const auto rows = conn_->rows(QStringLiteral("SELECT attach, path, data FROM data_public WHERE no_sanad = 6 AND sanad = 4 "
                                                     "ORDER BY radif"));
        QCOMPARE(rows[1].at(0).toString(), QStringLiteral("جدول"));
        QCOMPARE(rows[1].at(1).toString(), QStringLiteral("C:/کار/جدول.pdf"));
        QCOMPARE(rows[2].at(2).toByteArray(), QByteArray("three"));
        QCOMPARE(radifs(5, 4), std::vector<int>{0});
        QCOMPARE(radifs(6, 5), std::vector<int>{7});
    }

    // Two recipients answer one request at once, each with files: the second
    // waits for the first and numbers after its files.
    void two_recipients_at_once_never_share_a_radif()
    {
        conn_->exec(QStringLiteral("INSERT INTO kavon_auto_car (serial, company, attach) VALUES (4, 1, 'درخواست')"));
        const std::vector<qint64> items = refer(QStringLiteral("workflow"), {}, 4, {line(sara), line(reza)});
        referral_outcome mine, theirs;
        QString failure;
        {
            transaction tx(*conn_);
            answer_request a{items[0], QStringLiteral("پاسخ"), {}, {}, {}};
            a.files = {file(QStringLiteral("6"), -1, QStringLiteral("الف"), QByteArray("a")),
                       file(QStringLiteral("6"), -1, QStringLiteral("ب"), QByteArray("b"))};
            mine = referral_service(*conn_, actor(sara, 9)).answer(a);
            QThread* other = test::start_second_station(conn_->params(), failure, [&](connection& conn2) {
                answer_request b{items[1], QStringLiteral("پاسخ"), {}, {}, {}};
                b.files = {file(QStringLiteral("6"), -1, QStringLiteral("ج"), QByteArray("c"))};
                theirs = referral_service(conn2, actor(reza, 8)).answer(b);
            });
            tx.commit();
            QVERIFY(other->wait(60000));
            delete other;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(mine.done, qPrintable(mine.refusal));
        QVERIFY2(theirs.done, qPrintable(theirs.refusal));
        QCOMPARE(radifs(6, 4), (std::vector<int>{1, 2, 3}));
        QCOMPARE(text(QStringLiteral("SELECT attach FROM data_public WHERE radif = 3")), QStringLiteral("ج"));
    }

    // A drafted letter's body (one row, number 0) is stored only when the
    // answer passes it, replacing the stored one; a letter finalised
    // meanwhile refuses the answer, its body untouched.
    void drafted_body_data()
    {
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("mark");   // the finalise mark set meanwhile; empty: none
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("unchanged, not passed") << false << QString() << QByteArray("old body");
        QTest::newRow("changed, passed") << true << QString() << QByteArray("new body");
        QTest::newRow("finalised meanwhile") << true << "final" << QByteArray("old body");
        QTest::newRow("finally finalised meanwhile") << true << "final_final" << QByteArray("old body");
    }
    void drafted_body()
    {
        QFETCH(bool, passed);
        QFETCH(QString, mark);
        QFETCH(QByteArray, stored);
        const bool finalised = !mark.isEmpty();
        conn_->exec(QStringLiteral("INSERT INTO kavon_sanad (daftar_num, no_sanad, company, final) VALUES (6, 5, 1, 0)"));
        conn_->exec(QStringLiteral("INSERT INTO data_public (company, no_sanad, sanad, radif, attach, path, data) "
                                   "VALUES (1, 11, 6, 0, '', 'body.docx', ?)"),
                    {QByteArray("old body")});
        const qint64 serial = refer(QStringLiteral("drafted_letter"), {}, 6, {line(sara)}).front();
        // Another station finalises the letter after the view opened.
        if (finalised)
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET %1 = 1").arg(mark));
        referral_service service(*conn_, actor(sara, 9));
        answer_request req{serial, QStringLiteral("پاسخ"), {}, {}, {}};
        if (passed)
            req.files = {{QStringLiteral("data_public"), QStringLiteral("11"), 0, {}, QStringLiteral("body.docx"), QByteArray("new body")}};
        const document_kind& drafted = test::kind(QStringLiteral("drafted_letter"));
        req.check_locked = [&] { return service.document_final(drafted, 6) ? referral_texts::document_final : QString(); };
        const referral_outcome out = service.answer(req);
        QCOMPARE(out.done, !finalised);
        if (finalised)
            QCOMPARE(out.refusal, QStringLiteral(" سند قطعي شده ميباشد .... ثبت امكان پذير نيست "));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM data_public WHERE no_sanad = 11")), 1);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT data FROM data_public WHERE no_sanad = 11 AND sanad = 6 AND radif = 0"))
                     .toByteArray(),
                 stored);
        QCOMPARE(text(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = ?"), {serial}),
                 finalised ? QString() : QStringLiteral("پاسخ"));
    }

    // A fax (or e-mail) of three files: sara's referral carried files 0 and 2,
    // ali's file 1. Each carried file takes its own answer; a line referred
    // on carries the ticked file alone; ali's file and the twin kind's rows
    // stay as they were.
    void per_file_answers_and_rows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("twin");
        QTest::addColumn<int>("no");
        QTest::newRow("fax") << "fax" << "email" << 6;
        QTest::newRow("e-mail") << "email" << "fax" << 10;
    }
    void per_file_answers_and_rows()
    {
        QFETCH(QString, kind);
        QFETCH(QString, twin);
        QFETCH(int, no);
        for (const QString& k : {kind, twin})
            conn_->exec(QStringLiteral("INSERT INTO %1 (serial, company, mozoh) VALUES (5, 1, 'موضوع')").arg(test::kind(k).document_table));
        const std::vector<qint64> items = refer(kind, {}, 5, {line(sara, {}, {}, {0, 2}), line(ali, {}, {}, {1})});
        const qint64 twin_item = refer(twin, {}, 5, {line(sara, {}, {}, {0})}).front();
        const auto carried = [&](qint64 inbox, int code) {
            std::vector<std::pair<int, QString>> out;
            for (const auto& r : conn_->rows(QStringLiteral("SELECT radif, pasokh FROM kavon_auto_arja_radif WHERE daftar_num = 5 "
                                                            "AND inbox = ? AND no = ? ORDER BY radif"),
                                             {inbox, code}))
                out.emplace_back(r.at(0).toInt(), r.at(1).toString());
            return out;
        };
        using files = std::vector<std::pair<int, QString>>;
        QCOMPARE(carried(items[0], no), (files{{0, QString()}, {2, QString()}}));

        answer_request req{items[0], QStringLiteral("پاسخ كلي"), {line(reza, {}, {}, {2})}, {}, {}};
        req.file_answers = {{0, QString()}, {2, QStringLiteral(" امضا شد ")}};
        const referral_outcome out = referral_service(*conn_, actor(sara, 9)).answer(req);
        QVERIFY2(out.done, qPrintable(out.refusal));
        QCOMPARE(carried(items[0], no), (files{{0, QString()}, {2, QStringLiteral("امضا شد")}}));
        QCOMPARE(text(QStringLiteral("SELECT pasokh FROM kavon_auto_arja WHERE inbox = ?"), {items[0]}), QStringLiteral("پاسخ كلي"));
        QCOMPARE(carried(out.serials.front(), no), (files{{2, QString()}}));
        QCOMPARE(text(QStringLiteral("SELECT arja_date FROM kavon_auto_arja_radif WHERE inbox = ?"), {out.serials.front()}),
                 text(QStringLiteral("SELECT arja_date FROM kavon_auto_arja WHERE inbox = ?"), {out.serials.front()}));
        QCOMPARE(carried(items[1], no), (files{{1, QString()}}));
        QCOMPARE(carried(twin_item, no == 6 ? 10 : 6), (files{{0, QString()}}));
    }
};

KAVON_DB_TEST_MAIN(tst_item_answer_files)
#include "tst_item_answer_files.moc"
