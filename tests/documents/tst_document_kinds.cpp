// The document-kind registry: the compiled-in declarations read cleanly,
// a code owned by two kinds in one store is refused, and the rows hanging on
// a number list each set once (a set listed twice would be shifted twice);
// the item views' sentences fill their slots and a malformed one is refused.
#include <QSet>
#include <QtTest>

#include "documents/kinds/document_kinds.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::documents;

// The slots share no state: each reads the compiled registry or parses declarations of its own. Qt
// Test pairs a slot with the one of the same name ending in _data, so the two must be renamed
// together.
class tst_document_kinds : public QObject {
    Q_OBJECT

private slots:
    void compiled_registry_reads();
    void clash_refused_data();
    void clash_refused();
    void hanging_sets_listed_once();
    void referral_words_and_documents_data();
    void referral_words_and_documents();
    void sentence_slots_filled_data();
    void sentence_slots_filled();
    void sentence_refused_data();
    void sentence_refused();
};

void tst_document_kinds::compiled_registry_reads()
{
    // by_inbox_code gives a pointer, checked before use, while kind gives a reference. For
    // letter_int, the item code "2" must lead to the copy table and its voice number, which shows
    // that one kind picks its line table by the item's code.
    const document_kinds& kinds = document_kinds::registry();
    const document_kind* in = kinds.by_inbox_code(QStringLiteral("1"));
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
    // The blanks at both ends of the words belong to the expected value. They keep the words apart
    // from what is joined to them, so a trimmed text fails here.
    QTest::newRow("workflow") << "workflow" << "kavon_auto_car" << QStringLiteral(" مديريت گردش كار به شماره سند ");
    QTest::newRow("notice") << "notice" << "kavon_auto_payam" << QStringLiteral(" مديريت اطلاع رساني به شماره سند ");
    QTest::newRow("drafted letter") << "drafted_letter" << "kavon_sanad" << QStringLiteral(" مديريت تحرير نامه به شماره سند ");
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
    // Only the two request rows get this check; the other three compare table and words alone.
    if (kind.endsWith(QStringLiteral("_request")))
        QCOMPARE(k.number_column, QStringLiteral("serial"));
}

void tst_document_kinds::clash_refused_data()
{
    QTest::addColumn<QString>("declarations");
    // Declarations are lines of fields separated by tabs, and the lines after a kind line belong
    // to that kind. Both stores are declared first because the code lines below refer to them by
    // name.
    const QString stores = QStringLiteral("store\tinbox\tKavon_inbox\tsanad\tno\ttext\n"
                                          "store\tpictures\tpictures\tsanad\tno_sanad\n");
    // Kind b takes the free code 22 first and then 21, which a owns, so the clash has to be found
    // beyond a kind's first code.
    QTest::newRow("one store code") << stores + "kind\ta\ncode\tpictures\t21\nkind\tb\ncode\tpictures\t22\ncode\tpictures\t21\n";
    QTest::newRow("one cartable code") << stores + "kind\ta\ncode\tinbox\t4\nkind\tb\ncode\tinbox\t4\n";
    // Table, number column, kind column and value 1 are all the same here, so a stored document
    // could not tell which of the two kinds it is.
    QTest::newRow("one document kind value")
        << stores + "kind\ta\ndocument\tkavon_sanad\tdaftar_num\tno_sanad\t1\nkind\tb\ndocument\tkavon_sanad\tdaftar_num\tno_sanad\t1\n";
    QTest::newRow("one line table")
        << stores + "kind\ta\nlines\tarja\tkavon_arja\t-\tx\t-\t2\tw\tj\tw\n"
                    "kind\tb\nlines\tarja\tkavon_arja\t-\tx\t-\t2\tw\tj\tw\n";
    // Unlike the row before, both line tables carry a code, 5, and it is the repeated code that
    // makes the clash.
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
        // Only a message saying "both own" counts. Declarations refused for another reason, such
        // as a malformed line, leave the flag false and fail the test.
        refused = QString::fromUtf8(e.what()).contains(QStringLiteral("both own"));
    }
    QVERIFY(refused);
    // The same declarations with the second owner renamed to the first read.
    QString same = declarations;
    // Without its kind line, the second owner's lines fall to kind a. In the first case a then
    // lists 21, 22 and 21 again, which is no clash, as the owner is the same. An exception from
    // this parse would fail the test, so nothing more is checked.
    same.replace(QStringLiteral("kind\tb\n"), QString());
    document_kinds::parse(same);
}

void tst_document_kinds::hanging_sets_listed_once()
{
    const document_kinds& kinds = document_kinds::registry();
    for (const document_kind& kind : kinds.kinds()) {
        QSet<QString> seen;
        for (const numbered_rows& rows : kinds.dependent_rows(kind, 1)) {
            // The key is table.column followed by |column=value for each filter. Names are lowered
            // because the same table may be written in different case; values are kept as they
            // are. The filter has to take part, since two sets may share a table and column and
            // still hold different rows.
            QString key = rows.table.toLower() + u'.' + rows.column.toLower();
            for (const auto& [c, v] : rows.filter)
                key += u'|' + c.toLower() + u'=' + v.toString();
            QVERIFY2(!seen.contains(key), qPrintable(kind.name + QStringLiteral(": ") + key));
            seen.insert(key);
            // Every set must start with the company in its filter; front() also needs the filter
            // not to be empty.
            QCOMPARE(rows.filter.front().first, QStringLiteral("company"));
        }
    }
}

// A sentence's slots: the number with and without its blank, the sender and
// recipient trimmed, a document column as stored, trimmed or cut.
void tst_document_kinds::sentence_slots_filled_data()
{
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("filled");
    // The slot brings a blank of its own before a number that is not negative, so 7 gives two
    // blanks in a row, one from the sentence. With -3 the sign takes that place and one blank is
    // left; {digits} adds none.
    QTest::newRow("number after a blank") << "به شماره {number} از {sender}" << qint64(7) << "به شماره  7 از مهدي";
    QTest::newRow("negative number") << "به شماره {number}" << qint64(-3) << "به شماره -3";
    QTest::newRow("digits") << "دفتر {digits} پاسخ" << qint64(12) << "دفتر 12 پاسخ";
    QTest::newRow("recipient") << "به {recipient}" << qint64(1) << "به رضا";
    // The cut to 4 counts the stored leading blank: one blank and three letters remain.
    QTest::newRow("column as stored, cut, trimmed") << "{doc:attach}|{doc:attach:4}|{doc:mozoh:trim}" << qint64(1)
                                                    << " متن بلند | متن|موضوع";
}

void tst_document_kinds::sentence_slots_filled()
{
    QFETCH(QString, sentence);
    QFETCH(qint64, number);
    QFETCH(QString, filled);
    // All rows use these values and differ only in sentence and number. The blanks around the
    // names and columns are there to show which slots trim.
    const sentence_values values{number, QStringLiteral(" مهدي "), QStringLiteral(" رضا "),
                                 {{QStringLiteral("attach"), QStringLiteral(" متن بلند ")},
                                  {QStringLiteral("mozoh"), QStringLiteral(" موضوع ")}}};
    QCOMPARE(fill_sentence(sentence, values), filled);
}

// Sentences the registry refuses to read, naming why.
void tst_document_kinds::sentence_refused_data()
{
    QTest::addColumn<QString>("declarations");
    QTest::addColumn<QString>("why");
    // A valid kind with one document table and one line table, arja. Most rows add a single bad
    // line to it, so the refusal can only come from that line.
    const QString kind = QStringLiteral("kind\ta\ndocument\tkavon_auto_car\tserial\n"
                                        "lines\tarja\tkavon_auto_arja\t5\tx\t-\t2\tw\tj\tw\n");
    QTest::newRow("unknown slot") << kind + "says\tarja\tseen\tبه {who}\n" << "unknown slot";
    QTest::newRow("undeclared column") << kind + "says\tarja\treply\t{doc:nothing}\n" << "no declared column";
    QTest::newRow("no such line table") << kind + "says\tcopy\tseen\tx\n" << "no line table";
    QTest::newRow("unknown sentence") << kind + "says\tarja\tfarewell\tx\n" << "unknown sentence";
    // Kind b declares no document, so there is no row a {doc:...} slot could read. The dash stands
    // where the other sentences name their line table.
    QTest::newRow("document column of a kind without documents")
        << "kind\tb\nsays\t-\treply\t{doc:attach}\n" << "without documents";
    // Not a sentence, refused alike: quotes read from a usage domain nobody declared.
    QTest::newRow("undeclared usage domain") << kind + "quoted\tnothing\n" << "no usage domain nothing";
}

void tst_document_kinds::sentence_refused()
{
    QFETCH(QString, declarations);
    QFETCH(QString, why);
    // Stays empty when parse accepts the declarations, and then the check below fails too, because
    // no expected reason is empty.
    QString message;
    try {
        document_kinds::parse(declarations);
    } catch (const std::runtime_error& e) {
        message = QString::fromUtf8(e.what());
    }
    QVERIFY2(message.contains(why), qPrintable(message));
}

KAVON_GUILESS_TEST_MAIN(tst_document_kinds)
#include "tst_document_kinds.moc"
