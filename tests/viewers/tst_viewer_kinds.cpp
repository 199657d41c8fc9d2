// The sibling programs' document kinds as the viewers write them: each
// kind's picture codes and change-history store, and the sentences of its
// seen row, its answer's log row and its reply, byte for byte (the log
// texts with the number's leading blank, the reply with the number alone).
#include <QtTest>

#include "documents/kinds/document_kinds.h"
#include "tests/support/test_main.h"

using namespace kavon::documents;

// A table test over the kind registry: it picks a kind by name, collects its codes and fills its
// sentences with fixed values. It needs neither a database nor a window, so it can run without the
// station setup.
class tst_viewer_kinds : public QObject {
    Q_OBJECT

private slots:
    void sentences_and_codes_data()
    {
        // The expected texts are written out in full and not built from parts, so that a lost or
        // doubled blank in a sentence makes the comparison fail.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<QString>("history");   // store=code, or empty
        QTest::addColumn<QString>("seen");      // empty: a request writes none
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("reply");
        QTest::newRow("voucher") << "voucher" << QStringList{"1"} << "hasab_sanad_save=1"
                                 << " سند حسابداري به شماره پيگيري  7 ارجاع شده از علي"
                                 << " سند حسابداري به شماره پيگيري  7 ارسال شده از علي"
                                 << "سند حسابداري به شماره پيگيري 7 پاسخ داده شد ";
        // The seen sentence uses a shorter name for the document than the answer and the reply, so
        // one cannot be derived from the other.
        QTest::newRow("sales return: seen and answer differ")
            << "sales_return" << QStringList{"41"} << "forosh_sanad_save=21"
            << " مرجوع فروش به شماره سريال  7 ارجاع شده از علي"
            << " فاکتور مرجوعي فروش به شماره سريال  7 ارسال شده از علي"
            << "فاکتور مرجوعي فروش به شماره سريال 7 پاسخ داده شد ";
        // The codes are compared as a list, so their order in the registry counts as well as their
        // values.
        QTest::newRow("purchase invoice: three picture kinds")
            << "purchase_invoice" << QStringList{"14", "25", "26"} << "kharid_sanad_save=15"
            << " فاکتور خريد به شماره سريال  7 ارجاع شده از علي"
            << " فاکتور خريد به شماره سريال  7 ارسال شده از علي" << "فاکتور خريد به شماره سريال 7 پاسخ داده شد ";
        QTest::newRow("pro-forma: the reply's leading blank")
            << "proforma_invoice" << QStringList{"18", "27"} << "forosh_sanad_save=23"
            << " پيش فاکتور فروش به شماره سريال  7 ارجاع شده از علي"
            << " پيش فاکتور فروش به شماره سريال  7 ارسال شده از علي"
            << " پيش فاکتور فروش به شماره سريال 7 پاسخ داده شد ";
        // The empty third and fourth values stand for no history store and no seen sentence. The
        // log sentence also goes on after the name, unlike those of the other kinds in this table.
        QTest::newRow("goods request: answered, never seen")
            << "goods_request" << QStringList{"10"} << QString() << QString()
            << " درخواست کالا به شماره سريال  7 ارسال شده از علي پاسخ داده شد "
            << "درخواست کالا به شماره سريال 7 پاسخ داده شد ";
        QTest::newRow("stock issue") << "stock_issue" << QStringList{"9"} << "stock_sanad_save=7"
                                     << " حواله انبار به شماره سريال  7 ارجاع شده از علي"
                                     << " حواله انبار به شماره سريال  7 ارسال شده از علي"
                                     << "حواله انبار به شماره سريال 7 پاسخ داده شد ";
        QTest::newRow("cheque paid") << "cheque_paid" << QStringList{"5"} << QString()
                                     << " سند پرداخت چک به شماره سريال  7 ارجاع شده از علي"
                                     << " سند پرداخت چک به شماره سريال  7 ارسال شده از علي"
                                     << "سند پرداخت چک به شماره سريال 7 پاسخ داده شد ";
    }

    void sentences_and_codes()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, pictures);
        QFETCH(QString, history);
        QFETCH(QString, seen);
        QFETCH(QString, answer);
        QFETCH(QString, reply);
        const document_kind& k = document_kinds::registry().kind(kind);
        QStringList codes;
        QString history_code;
        // Pictures may have several codes and are gathered in registry order. For the history one
        // value is kept, so a kind with two matching stores would show the later one.
        for (const store_code& c : k.codes) {
            if (c.store == QLatin1String("pictures"))
                codes << c.code;
            // Matched by ending because the table's name starts with the program family. For a
            // sales return this gives "forosh_sanad_save=21".
            if (c.store.endsWith(QLatin1String("_sanad_save")))
                history_code = c.store + u'=' + c.code;
        }
        QCOMPARE(codes, pictures);
        QCOMPARE(history_code, history);
        const item_sentences* says = k.sentences_of(QStringLiteral("arja"));
        // Stops the test here when the kind has no sentences under this name, before the pointer
        // is used below.
        QVERIFY(says);
        // The name carries a blank on both sides, while the expected texts have one before it and
        // none at the end, so filling a sentence has to trim it.
        const sentence_values values{7, QStringLiteral(" علي "), {}, {}};
        // An empty template means that no seen row is written, so it is compared as empty and not
        // passed to fill_sentence.
        QCOMPARE(says->seen.isEmpty() ? QString() : fill_sentence(says->seen, values), seen);
        QCOMPARE(says->answer_word, QStringLiteral("پاسخ"));
        QCOMPARE(fill_sentence(says->answer, values), answer);
        QCOMPARE(fill_sentence(says->reply, values), reply);
        // The referral lines keep their own answer word for the other callers.
        QCOMPARE(k.lines_named(QStringLiteral("arja"))->answer_word, QStringLiteral("پاسخ ارجاع"));
    }
};

KAVON_GUILESS_TEST_MAIN(tst_viewer_kinds)
#include "tst_viewer_kinds.moc"
