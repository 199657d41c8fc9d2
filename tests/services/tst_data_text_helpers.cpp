/*
 * Checks the text helpers of the data services against tables of inputs and expected results:
 * comparing names, padding codes, building phrase filters, refusing text and splicing
 * left-to-right text into a Persian sentence. Qt Test runs each slot once for each row that its
 * `_data` partner adds, and QFETCH reads the columns by name, so names and types must agree in
 * both. The phrase filter is checked at three levels: the expression it produces, its match on a
 * single value, and the rows a proxy model lets through. The slots share no state, as each builds
 * what it needs.
 */
#include <QGlyphRun>
#include <QStandardItemModel>
#include <QTextLayout>
#include <QTest>

#include "services/data/like_filter_proxy.h"
#include "services/data/text_helpers.h"
#include "tests/support/test_main.h"

using namespace kavon;

// Qt Test pairs a slot with its table by name alone: renaming `pads_codes` without
// `pads_codes_data` would leave its QFETCH calls without data.
class tst_data_text_helpers : public QObject {
    Q_OBJECT

private slots:
    // Names compared for uniqueness: blanks around, case and the two forms
    // of kaf and yeh do not count; nothing else is folded.
    void compares_names_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("blanks around") << QStringLiteral(" شرکت ") << QStringLiteral("شرکت") << true;
        QTest::newRow("case") << QStringLiteral("Kavon Co") << QStringLiteral("kavon co") << true;
        QTest::newRow("arabic kaf") << QStringLiteral("شركت") << QStringLiteral("شرکت") << true;
        // Three code points count as one yeh: Arabic U+064A here and alef maksura U+0649 in the
        // next row, each against Persian U+06CC.
        QTest::newRow("arabic yeh") << QStringLiteral("علي") << QStringLiteral("علی") << true;
        QTest::newRow("alef maksura") << QStringLiteral("موسى") << QStringLiteral("موسی") << true;
        // Two blanks against one: only blanks at the ends are ignored, runs inside are not
        // collapsed.
        QTest::newRow("blank inside counts") << QStringLiteral("شرکت  نو") << QStringLiteral("شرکت نو") << false;
        QTest::newRow("other letters count") << QStringLiteral("شرکت") << QStringLiteral("شرگت") << false;
        QTest::newRow("heh is not folded") << QStringLiteral("ه") << QStringLiteral("ة") << false;
    }

    void compares_names()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(same_text(a, b), same);
        // The keys must be equal exactly when `same_text` says so. A key that folds more would
        // fail on the false rows, one that folds less on the true rows.
        QCOMPARE(same_text_key(a) == same_text_key(b), same);
    }

    void pads_codes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("padded");
        // Blanks are removed inside the code too, before the width is counted: "1 2" becomes "12",
        // then three zeros fill it to 5.
        QTest::newRow("inner blank") << "1 2" << 5 << "00012";
        QTest::newRow("blanks around") << " 12 " << 3 << "012";
        // The width is a minimum: six characters at width 5 come back uncut.
        QTest::newRow("too long is kept") << "123456" << 5 << "123456";
        QTest::newRow("exact width") << "12345" << 5 << "12345";
        // An empty code is not left empty but becomes all zeros.
        QTest::newRow("empty") << "" << 3 << "000";
        QTest::newRow("letters") << "a1" << 3 << "0a1";
    }
    void pads_codes()
    {
        QFETCH(QString, code);
        QFETCH(int, width);
        QFETCH(QString, padded);
        QCOMPARE(zero_pad(code, width), padded);
    }

    void writes_phrase_filters_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QString>("expression");
        QTest::newRow("one word") << "ali" << "name Like '%ali%'";
        // Each word becomes its own Like term, joined with "and"; words after the third, here d
        // and e, are dropped.
        QTest::newRow("five words, three used") << "a b c d e" << "name Like '%a%' and name Like '%b%' and name Like '%c%'";
        QTest::newRow("runs of blanks") << "  a    b  " << "name Like '%a%' and name Like '%b%'";
        // An apostrophe would end the quoted literal in the expression, so it is dropped and the
        // letters around it close up.
        QTest::newRow("apostrophe dropped") << "o'neil" << "name Like '%oneil%'";
        // A phrase without words still gives one term, '%%', not an empty expression;
        // `filters_rows` shows what that term lets through.
        QTest::newRow("empty phrase") << "" << "name Like '%%'";
        QTest::newRow("blank phrase") << "   " << "name Like '%%'";
    }
    void writes_phrase_filters()
    {
        QFETCH(QString, phrase);
        QFETCH(QString, expression);
        QCOMPARE(build_like_filter(QStringLiteral("name"), phrase).expression(), expression);
    }

    void filters_rows_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("passes");
        QTest::newRow("words in any order") << "رضا علي" << QVariant(QStringLiteral("علي رضا")) << true;
        QTest::newRow("every word needed") << "رضا علي" << QVariant(QStringLiteral("علي")) << false;
        QTest::newRow("inside a word") << "ضا" << QVariant(QStringLiteral("رضايي")) << true;
        QTest::newRow("case ignored") << "ALI" << QVariant(QStringLiteral("Ali Co")) << true;
        // Wildcards typed in the phrase keep their Like meaning: in "xaliy" the underscore stands
        // for the l between a and i.
        QTest::newRow("underscore is one character") << "a_i" << QVariant(QStringLiteral("xaliy")) << true;
        QTest::newRow("underscore needs a character") << "a_i" << QVariant(QStringLiteral("ai")) << false;
        QTest::newRow("percent is any run") << "a%z" << QVariant(QStringLiteral("abcz")) << true;
        // "zzz" is not in the value, yet the row passes because only a, b and c are used.
        QTest::newRow("fourth word ignored") << "a b c zzz" << QVariant(QStringLiteral("abc")) << true;
        QTest::newRow("empty phrase, empty value") << "" << QVariant(QStringLiteral("")) << true;
        // A value that is absent fails even '%%', as NULL does in SQL, while the empty string in
        // the row above passes.
        QTest::newRow("empty phrase, no value") << "" << QVariant() << false;
        QTest::newRow("numbers as text") << "12" << QVariant(3124) << true;
        // Kaf and yeh are folded in both the phrase and the value, so either side may hold either
        // form.
        QTest::newRow("Persian kaf and yeh typed, Arabic stored") << "کریم" << QVariant(QStringLiteral("كريمي")) << true;
        QTest::newRow("Arabic yeh typed, Persian and alef maksura stored") << "علي" << QVariant(QStringLiteral("علی مصطفى")) << true;
        // Folding does not skip letters: the stored yeh between reh and meem breaks the run "کرم".
        QTest::newRow("other letters still differ") << "کرم" << QVariant(QStringLiteral("كريم")) << false;
    }
    void filters_rows()
    {
        QFETCH(QString, phrase);
        QFETCH(QVariant, value);
        QFETCH(bool, passes);
        QCOMPARE(build_like_filter(QStringLiteral("name"), phrase).matches(value), passes);
    }

    void filters_a_list_by_its_column_name()
    {
        QStandardItemModel list(0, 2);
        list.setHorizontalHeaderLabels({QStringLiteral("serial"), QStringLiteral("name")});
        for (const char* name : {"شركت آلفا", "آلفا رضايي", "بتا"}) {
            list.appendRow({new QStandardItem(QStringLiteral("1")), new QStandardItem(QString::fromUtf8(name))});
        }
        like_filter_proxy proxy;
        proxy.setSourceModel(&list);
        // The column is found by its header label whatever the case: "NAME" reaches "name". Two of
        // the three rows hold the word.
        proxy.set_like_filter(build_like_filter(QStringLiteral("NAME"), QStringLiteral("آلفا")));
        QCOMPARE(proxy.rowCount(), 2);
        // A new filter replaces the previous one. Both words are now needed, in any order, so only
        // the first row is left.
        proxy.set_like_filter(build_like_filter(QStringLiteral("name"), QStringLiteral("آلفا شركت")));
        QCOMPARE(proxy.rowCount(), 1);
        proxy.clear_like_filter();
        QCOMPARE(proxy.rowCount(), 3);
    }

    void refuses_unsafe_text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain Persian") << "توضيحات كالا شماره 12" << true;
        QTest::newRow("one hyphen") << "a-b" << true;
        // This C++ literal is a single backslash, which is accepted; the next row holds two, which
        // are refused.
        QTest::newRow("one backslash") << "a\\b" << true;
        QTest::newRow("two backslashes") << "a\\\\b" << false;
        QTest::newRow("two hyphens") << "a--b" << false;
        QTest::newRow("date with slashes") << "1403/01/01" << false;
        // The words are looked for anywhere in the text, not as whole words, so "undroppable" is
        // refused for the "drop" inside it.
        QTest::newRow("drop inside a word") << "undroppable" << false;
        QTest::newRow("mixed-case drop") << "DrOp" << false;
        QTest::newRow("insert") << "Insertion" << false;
        QTest::newRow("update") << "UPDATED" << false;
        QTest::newRow("delete") << "deleted" << false;
        QTest::newRow("ampersand") << "a&b" << false;
        QTest::newRow("less than") << "a<b" << false;
        QTest::newRow("greater than") << "a>b" << false;
        QTest::newRow("question mark") << "why?" << false;
        QTest::newRow("plus") << "1+1" << false;
        QTest::newRow("double quote") << "say \"x\"" << false;
        QTest::newRow("apostrophe") << "o'neil" << false;
    }
    void refuses_unsafe_text()
    {
        QFETCH(QString, text);
        QFETCH(bool, safe);
        QStringList shown;
        QCOMPARE(is_safe_text(text, [&](const QString& m) { shown << m; }), safe);
        // A refusal calls the callback exactly once with the fixed message; accepted text never
        // calls it.
        QCOMPARE(shown, safe ? QStringList() : QStringList{unsafe_text_message});
    }

    // A path or a Latin text spliced into a Persian sentence keeps its own
    // order when the sentence is laid out right to left: its characters
    // stand left to right in the order they are written, the leading "/"
    // at the left, not carried to the path's end.
    void spliced_text_keeps_its_order_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("path");
        QTest::newRow("copied file") << QStringLiteral("/tmp/kavon/letter.pdf") << true;
        QTest::newRow("folder of the other system") << QStringLiteral("C:\\kavon\\42_mail.CSV") << true;
        // A separator at the end has no Latin letter after it, so plain right-to-left layout would
        // move it to the other side of the path.
        QTest::newRow("path ending in a separator") << QStringLiteral("/home/user/") << true;
        QTest::newRow("file name with a number first") << QStringLiteral("1404.xml") << true;
        QTest::newRow("the system's reason") << QStringLiteral("No space left on device (/tmp/a.txt)") << false;
    }
    void spliced_text_keeps_its_order()
    {
        QFETCH(QString, text);
        QFETCH(bool, path);
        const QString before = QStringLiteral(" ذخيره بر روي كامپيوتر انجام گرديد به نام ");
        const QString after = QStringLiteral(" ايجاد گرديد ");
        const QString sentence = before + (path ? path_in_text(text) : latin_in_text(text)) + after;
        QTextLayout layout(sentence);
        QTextOption option;
        option.setTextDirection(Qt::RightToLeft);
        layout.setTextOption(option);
        layout.beginLayout();
        // The width keeps the whole sentence on one line; x positions could not be compared across
        // wrapped lines.
        layout.createLine().setLineWidth(4000);
        layout.endLayout();
        // The text is searched for instead of computed from the length of `before`, so characters
        // the helper puts ahead of it do not shift the positions.
        const int at = int(sentence.indexOf(text));
        QVERIFY(at > 0);
        // Gives the x of the first glyph drawn for one character, or -1 when the layout returns
        // none, so an empty list is never indexed.
        const auto x_of = [&](int position) {
            const QList<QGlyphRun> runs = layout.glyphRuns(position, 1);
            return runs.isEmpty() || runs[0].positions().isEmpty() ? -1.0 : runs[0].positions()[0].x();
        };
        // Compares neighbours, for "/tmp" first "/" with "t", then "t" with "m". Pairs touching a
        // blank are skipped.
        for (int i = 1; i < text.size(); ++i)
            if (!text[i].isSpace() && !text[i - 1].isSpace())
                QVERIFY2(x_of(at + i - 1) < x_of(at + i),
                         qPrintable(QStringLiteral("%1 before %2").arg(text.left(i), text.mid(i))));
        // The whole spliced text stands left of the sentence's opening words.
        QVERIFY(x_of(at + int(text.size()) - 1) < x_of(1));
    }

    void refusal_notice_is_the_systems_own()
    {
        // The match is exact, including the blanks at both ends and the double blank; the escaped
        // part stands for two backslashes.
        QCOMPARE(unsafe_text_message,
                 QStringLiteral(" کارکترو يا کلمه غير مجاز استفاده شده است  از کلمات  insert drop update delet "
                                " و کارکترهاي & < > / ") + QStringLiteral("\\\\")
                     + QStringLiteral(" ? + -- ' نميتوانيد استفاده کنيد "));
    }
};

// The moc output is included after this line because the Q_OBJECT class is defined in a .cpp file,
// not in a header.
KAVON_TEST_MAIN(tst_data_text_helpers)
#include "tst_data_text_helpers.moc"
