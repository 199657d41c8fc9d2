// The document-kind registry: the compiled-in declarations read cleanly,
// a code owned by two kinds in one store is refused, and the rows hanging on
// a number list each set once (a set listed twice would be shifted twice).
#include <QSet>
#include <QtTest>

#include "secretariat/kinds/document_kinds.h"

using namespace kavon;
using namespace kavon::secretariat;

// Checks the document-kind registry from two sides: the compiled-in one reached through
// `registry()`, and small tab-separated declarations given to `parse()` as text. Qt Test calls
// each private slot, and a slot with a `_data` twin runs once per row of that twin, taking its
// columns with QFETCH. No slot opens a database or leaves state for another, so their order does
// not matter.
class tst_document_kinds : public QObject {
    Q_OBJECT

private slots:
    void compiled_registry_reads();
    void clash_refused_data();
    void clash_refused();
    void hanging_sets_listed_once();
    void referral_words_and_documents_data();
    void referral_words_and_documents();
};

void tst_document_kinds::compiled_registry_reads()
{
    const document_kinds& kinds = document_kinds::registry();
    const document_kind* in = kinds.by_inbox_code(QStringLiteral("1"));
    // The lookup returns a pointer, and QVERIFY leaves the slot when it is null, so the
    // dereferences of `in` below are reached only with a kind found.
    QVERIFY(in);
    QCOMPARE(in->name, QStringLiteral("letter_in"));
    const document_kind& internal = kinds.kind(QStringLiteral("letter_int"));
    QCOMPARE(internal.lines_for_item(QStringLiteral("2"))->table, QStringLiteral("kavon_copy_int"));
    QCOMPARE(internal.lines_for_item(QStringLiteral("2"))->voice_no, 3);
    // Texts keep their surrounding blanks.
    QCOMPARE(in->refer_prefix, QStringLiteral(" نامه وارده به شماره سند "));
}

void tst_document_kinds::referral_words_and_documents_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("refer_words");
    QTest::newRow("workflow") << "workflow" << "kavon_auto_car" << QStringLiteral(" مديريت گردش كار به شماره سند ");
    QTest::newRow("notice") << "notice" << "kavon_auto_payam" << QStringLiteral(" مديريت اطلاع رساني به شماره سند ");
    QTest::newRow("drafted letter") << "drafted_letter" << "kavon_sanad" << QStringLiteral(" مديريت تحرير نامه به شماره سند ");
    // The comparison is by code point: this text has the Persian kaf (U+06A9) in "کالا", while the
    // workflow text has the Arabic kaf (U+0643) in "كار". Unifying the spelling on one side only
    // fails the row.
    QTest::newRow("goods request") << "goods_request" << "stock_request" << QStringLiteral(" درخواست کالا به شماره سند ");
    QTest::newRow("purchase request") << "purchase_request" << "kharid_request" << QStringLiteral(" درخواست خريد به شماره سند ");
}

void tst_document_kinds::referral_words_and_documents()
{
    QFETCH(QString, kind);
    QFETCH(QString, document);
    QFETCH(QString, refer_words);
    const document_kind& k = document_kinds::registry().kind(kind);
    QCOMPARE(k.document_table, document);
    QCOMPARE(k.refer_prefix, refer_words);
    // Only goods_request and purchase_request match this ending; the number column of the other
    // three kinds is not compared here.
    if (kind.endsWith(QStringLiteral("_request")))
        QCOMPARE(k.number_column, QStringLiteral("serial"));
}

void tst_document_kinds::clash_refused_data()
{
    QTest::addColumn<QString>("declarations");
    const QString stores = QStringLiteral("store\tinbox\tKavon_inbox\tsanad\tno\ttext\n"
                                          "store\tpictures\tpictures\tsanad\tno_sanad\n");
    // Kind b first declares 22, which is free, and then 21, which a already owns, so the clash
    // must be found beyond a kind's first code.
    QTest::newRow("one store code") << stores + "kind\ta\ncode\tpictures\t21\nkind\tb\ncode\tpictures\t22\ncode\tpictures\t21\n";
    QTest::newRow("one cartable code") << stores + "kind\ta\ncode\tinbox\t4\nkind\tb\ncode\tinbox\t4\n";
    QTest::newRow("one document kind value")
        << stores + "kind\ta\ndocument\tkavon_sanad\tdaftar_num\tno_sanad\t1\nkind\tb\ndocument\tkavon_sanad\tdaftar_num\tno_sanad\t1\n";
    QTest::newRow("one line table")
        << stores + "kind\ta\nlines\tarja\tkavon_arja\t-\tx\t-\t2\tw\tj\tw\n"
                    "kind\tb\nlines\tarja\tkavon_arja\t-\tx\t-\t2\tw\tj\tw\n";
    QTest::newRow("one code of a shared line table")
        << stores + "kind\ta\nlines\tarja\tkavon_auto_arja\t5\tx\t-\t2\tw\tj\tw\n"
                    "kind\tb\nlines\tarja\tkavon_auto_arja\t5\tx\t-\t2\tw\tj\tw\n";
}

void tst_document_kinds::clash_refused()
{
    QFETCH(QString, declarations);
    bool refused = false;
    try {
        document_kinds::parse(declarations);
    } catch (const std::runtime_error& e) {
        // Only a message with "both own" counts as the refusal; a runtime_error about anything
        // else, such as a malformed line, leaves `refused` false and fails the row.
        refused = QString::fromUtf8(e.what()).contains(QStringLiteral("both own"));
    }
    QVERIFY(refused);
    // The same declarations with the second owner renamed to the first read.
    QString same = declarations;
    // Without its "kind b" line, everything b declared falls to a: in the first row a then holds
    // 21, 22 and 21 again. An exception from this second parse would fail the test, so a repeat
    // within one kind must be accepted.
    same.replace(QStringLiteral("kind\tb\n"), QString());
    document_kinds::parse(same);
}

void tst_document_kinds::hanging_sets_listed_once()
{
    const document_kinds& kinds = document_kinds::registry();
    for (const document_kind& kind : kinds.kinds()) {
        QSet<QString> seen;
        for (const numbered_rows& rows : kinds.dependent_rows(kind, 1)) {
            // Table and column names are lowercased so that two spellings, such as Kavon_inbox and
            // kavon_inbox, give one key. Table T, column N with filters company=1 and K=5 becomes
            // "t.n|company=1|k=5"; sets differing only in a filter value stay distinct.
            QString key = rows.table.toLower() + u'.' + rows.column.toLower();
            for (const auto& [c, v] : rows.filter)
                key += u'|' + c.toLower() + u'=' + v.toString();
            QVERIFY2(!seen.contains(key), qPrintable(kind.name + QStringLiteral(": ") + key));
            seen.insert(key);
            // Each set must have a filter, with company as its first entry.
            QCOMPARE(rows.filter.front().first, QStringLiteral("company"));
        }
    }
}

QTEST_GUILESS_MAIN(tst_document_kinds)
#include "tst_document_kinds.moc"
