// The answer of every answering trade viewer: two stations answer one item
// at once, the first stands and the second is refused; the reply message
// and the log row carry the kind's own phrases byte for byte (the
// pro-forma's reply begins with a blank, the return's answer phrase is not
// its seen phrase).
#include <QThread>
#include <QtTest>

#include "tests/support/second_station.h"
#include "tests/support/statement_plans.h"
#include "tests/viewers/trade_fixture.h"
#include "viewers/frame/viewer_rules.h"
#include "viewers/trade/purchase_viewer.h"
#include "viewers/trade/sale_viewer.h"

using namespace kavon;
using namespace kavon::viewers;
using namespace kavon::viewers::trade;

// Both tests are table-driven: a _data slot fills the rows, and QtTest calls init() before each
// row, so a row finds the documents freshly seeded whatever the row before it answered. The
// serial, item and kind of a table row must therefore fit what init() seeds. The ground g_ and its
// connection are opened once and shared.
class tst_trade_answers : public QObject {
    Q_OBJECT

    test::trade_ground g_;

    static viewer_descriptor descriptor(const QString& form)
    {
        // The six descriptors are built anew on each call and compared by form; the match is
        // returned by value, because the list does not outlive the function. A form that matches
        // none throws, so a mistyped table row cannot go on with an empty descriptor.
        for (const viewer_descriptor& d : {sale_invoice_viewer(), sale_return_viewer(), proforma_viewer(),
                                           customer_request_viewer(), purchase_invoice_viewer(), purchase_return_viewer()})
            if (d.form == form)
                return d;
        throw std::runtime_error("no such viewer");
    }

private slots:
    void initTestCase() { g_.open(); }
    void init()
    {
        g_.reset();
        g_.seed_invoice();
        g_.seed_return();
        g_.seed_proforma();
        g_.seed_request();
        // The serials and items, 200 with 11 and 210 with 12, come back in the purchase rows of
        // both tables; change them together.
        g_.seed_purchase(200, 2, 11);
        g_.seed_purchase(210, 8, 12);
    }

    void race_and_phrases_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("serial");
        QTest::addColumn<qint64>("item");
        QTest::addColumn<QString>("reply");
        // The log text is used as a LIKE pattern, so its % stands for any run of characters, even
        // none, before the serial. There is no % at either end, so the leading blank and the last
        // word must match too. The reply is compared whole, its trailing blank included.
        QTest::addColumn<QString>("log");
        QTest::newRow("sales invoice") << "sale_sanad_view" << 24 << qint64(125) << qint64(5)
                                       << "فاکتور فروش به شماره سريال 125 پاسخ داده شد "
                                       << " فاکتور فروش به شماره سريال %125 ارسال شده از علي";
        QTest::newRow("sales return") << "sale_return_view" << 25 << qint64(130) << qint64(6)
                                      << "فاکتور مرجوعي فروش به شماره سريال 130 پاسخ داده شد "
                                      << " فاکتور مرجوعي فروش به شماره سريال %130 ارسال شده از علي";
        QTest::newRow("pro-forma") << "sale_sanad_pish_view" << 27 << qint64(140) << qint64(7)
                                   << " پيش فاکتور فروش به شماره سريال 140 پاسخ داده شد "
                                   << " پيش فاکتور فروش به شماره سريال %140 ارسال شده از علي";
        QTest::newRow("customer request") << "sale_request_view" << 26 << qint64(150) << qint64(8)
                                          << "درخواست خريد مشتري به شماره سريال 150 پاسخ داده شد "
                                          << " درخواست خريد مشتري به شماره سريال %150 ارسال شده از علي";
        QTest::newRow("purchase invoice") << "kharid_sanad_view" << 21 << qint64(200) << qint64(11)
                                          << "فاکتور خريد به شماره سريال 200 پاسخ داده شد "
                                          << " فاکتور خريد به شماره سريال %200 ارسال شده از علي";
        QTest::newRow("purchase return") << "kharid_return_view" << 22 << qint64(210) << qint64(12)
                                         << "فاکتور مرجوعي خريد به شماره سريال 210 پاسخ داده شد "
                                         << " فاکتور مرجوعي خريد به شماره سريال %210 ارسال شده از علي";
    }

    void race_and_phrases()
    {
        QFETCH(QString, form);
        QFETCH(int, kind);
        QFETCH(qint64, serial);
        QFETCH(qint64, item);
        QFETCH(QString, reply);
        QFETCH(QString, log);
        const viewer_descriptor d = descriptor(form);
        viewer_rules mine(d, *g_.conn, test::viewer_actor(), true);
        mine.open(test::captured(0, item, serial, kind), serial);
        QVERIFY(mine.answer_enabled());
        QString failure;
        answer_result first, second;
        {
            // The first answer stays uncommitted while the second station starts, which is what
            // makes the two overlap. The lambda works on second, failure and d by reference, so
            // the thread must have ended before these locals go.
            transaction tx(*g_.conn);
            first = mine.answer(false, true, QStringLiteral("اول"));
            QThread* other = test::start_second_station(g_.conn->params(), failure, [&](connection& conn2) {
                viewer_rules theirs(d, conn2, test::viewer_actor(), true);
                theirs.open(test::captured(0, item, serial, kind), serial);
                second = theirs.answer(true, false, QStringLiteral("دوم"));
            });
            // The commit comes before the wait: a second answer held up by the first one's open
            // transaction could not finish otherwise, and the wait would run to its limit of 60000
            // ms.
            tx.commit();
            QVERIFY(other->wait(60000));
            // A QThread may be deleted only once it has finished, hence after the wait.
            delete other;
        }
        // Read after the thread has ended, and ahead of the checks on second: a station that
        // failed on the way would leave no real answer to judge.
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(first.written);
        QVERIFY(!second.written);
        QCOMPARE(g_.text(QStringLiteral("SELECT pasokh FROM Kavon_inbox WHERE serial = ?"), {item}), QStringLiteral("اول"));
        // The stations pass opposite flags, the first false and the second true, so the 0 goes
        // with the first answer just as its text does above.
        QCOMPARE(g_.count(QStringLiteral("SELECT ok FROM kavon_auto_arja WHERE no = ? AND daftar_num = ?"), {kind, serial}), 0);
        QCOMPARE(g_.text(QStringLiteral("SELECT aghdam FROM Kavon_inbox WHERE no = '0'")), reply);
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control WHERE amal = 'پاسخ' AND attach LIKE ?"), {log}), 1);
        // One reply for two attempts: the refused station must send none.
        QCOMPARE(g_.count(QStringLiteral("SELECT COUNT(*) FROM Kavon_inbox WHERE no = '0'")), 1);
    }

    // An open and an answer read the document once, with the columns the
    // viewers show, link and count with: not the wide rows' kept sums,
    // commissions and line tax marks, which made every answer slower.
    void answer_reads_the_document_narrowly_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("serial");
        QTest::addColumn<qint64>("item");
        QTest::newRow("sales invoice") << "sale_sanad_view" << 24 << qint64(125) << qint64(5);
        QTest::newRow("sales return") << "sale_return_view" << 25 << qint64(130) << qint64(6);
        QTest::newRow("pro-forma") << "sale_sanad_pish_view" << 27 << qint64(140) << qint64(7);
        QTest::newRow("purchase invoice") << "kharid_sanad_view" << 21 << qint64(200) << qint64(11);
        QTest::newRow("purchase return") << "kharid_return_view" << 22 << qint64(210) << qint64(12);
    }

    void answer_reads_the_document_narrowly()
    {
        QFETCH(QString, form);
        QFETCH(int, kind);
        QFETCH(qint64, serial);
        QFETCH(qint64, item);
        const viewer_descriptor d = descriptor(form);
        // Recording starts before the rules are built and stops before the list is read, so open
        // and answer are both inside it and the seeding is not.
        test::sent_statements sent(*g_.conn);
        viewer_rules rules(d, *g_.conn, test::viewer_actor(), true);
        rules.open(test::captured(0, item, serial, kind), serial);
        QVERIFY(rules.document().found);
        QVERIFY(rules.answer(true, false, QStringLiteral("تاييد")).written);
        sent.stop();
        static const QRegularExpression book_read(QStringLiteral("\\bFROM\\s+sale_book\\s+s\\s+JOIN\\s+sale_book_radif\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
        // The names carry the query's aliases s and sr, so an alias renamed there must be renamed
        // here. An underscore does not end a word for \b, so s.sum_amount does not cover
        // s.sum_amount_f and both are listed.
        static const QRegularExpression unused(QStringLiteral("\\b(s\\.sum_amount|s\\.sum_amount_f|s\\.porsant1|s\\.hasab_menus|"
                                                              "sr\\.sum_arzesh_row|sr\\.sum_mandeh|sr\\.code_arzesh)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        int reads = 0;
        for (const test::sent_statements::sent& st : sent.all()) {
            if (!book_read.match(st.sql).hasMatch())
                continue;
            ++reads;
            const QRegularExpressionMatch wide = unused.match(st.sql);
            QVERIFY2(!wide.hasMatch(), qPrintable(QStringLiteral("the document read takes %1").arg(wide.captured(1))));
        }
        // Zero is as wrong as two: with no statement matched, the column check in the loop would
        // have looked at nothing and passed. Two would mean the document was read again for the
        // answer.
        QVERIFY2(reads == 1, qPrintable(sent.listing()));
    }
};

KAVON_DB_TEST_MAIN(tst_trade_answers)
#include "tst_trade_answers.moc"
