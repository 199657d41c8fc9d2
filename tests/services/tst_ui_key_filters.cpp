/*
 * Checks which characters the number, percent and digits filters let through, first on the bare
 * predicates, then on line edits with typed and pasted input. Refusals are counted through the
 * beep hook, which raises beeps_, so the tests compare an exact count along with the text left in
 * the box. Persian and Arabic-Indic digits are accepted and end up as ASCII.
 */
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "services/ui/beep.h"
#include "services/ui/key_filters.h"
#include "tests/support/test_main.h"

using namespace kavon;

class tst_ui_key_filters : public QObject {
    Q_OBJECT

    int beeps_ = 0;

private slots:
    void initTestCase()
    {
        // The hook holds this object, so no beep may come after the object is gone.
        set_beep_hook([this] { ++beeps_; });
    }
    void init()
    {
        // Runs before each data row too, so a row's count never includes the beeps of the row
        // before.
        beeps_ = 0;
    }

    void keys_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("number");
        QTest::addColumn<bool>("percent");
        QTest::newRow("0") << int('0') << true << true;
        QTest::newRow("9") << int('9') << true << true;
        QTest::newRow("persian 7") << 0x06F7 << true << true;
        QTest::newRow("arabic-indic 3") << 0x0663 << true << true;
        // Backspace arrives as a character like the others and has to pass, while enter (13) is
        // refused.
        QTest::newRow("backspace") << 8 << true << true;
        QTest::newRow("point") << int('.') << true << true;
        QTest::newRow("comma") << int(',') << true << true;
        // The one row where the two filters differ.
        QTest::newRow("percent") << int('%') << false << true;
        QTest::newRow("minus") << int('-') << false << false;
        QTest::newRow("enter") << 13 << false << false;
        QTest::newRow("letter") << int('a') << false << false;
        QTest::newRow("persian letter") << 0x0628 << false << false;
        // Only the digits of these scripts are taken, not their decimal separator.
        QTest::newRow("arabic decimal separator") << 0x066B << false << false;
    }
    void keys()
    {
        QFETCH(int, code);
        QFETCH(bool, number);
        QFETCH(bool, percent);
        // The predicates beep themselves when they refuse, so each is called once and the count is
        // read after each call: "%" gives 1 and stays at 1, "a" gives 1 and then 2.
        QCOMPARE(is_number_key(char16_t(code)), number);
        QCOMPARE(beeps_, number ? 0 : 1);
        QCOMPARE(is_percent_key(char16_t(code)), percent);
        QCOMPARE(beeps_, (number ? 0 : 1) + (percent ? 0 : 1));
    }

    void typing_into_a_number_box()
    {
        QLineEdit edit;
        attach_number_filter(&edit);
        QTest::keyClicks(&edit, QStringLiteral("1,250.5"));
        QCOMPARE(edit.text(), QStringLiteral("1,250.5"));
        QCOMPARE(beeps_, 0);
        QTest::keyClicks(&edit, QStringLiteral("-"));
        QTest::keyClicks(&edit, QStringLiteral("%"));
        QCOMPARE(edit.text(), QStringLiteral("1,250.5"));
        QCOMPARE(beeps_, 2);
        edit.clear();
        // keyClicks derives key codes from Latin-1, which lacks these digits, so each goes as the
        // text of an event with an unknown key. The string mixes two Persian digits with an
        // Arabic-Indic one.
        for (const QChar digit : QStringLiteral("۱۲٣"))
            QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(digit), Qt::NoModifier);
        QCOMPARE(edit.text(), QStringLiteral("123"));   // stored as ASCII digits
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("12"));
    }

    void percent_box_takes_the_percent_sign()
    {
        QLineEdit edit;
        // The second argument is what lets "%" in; without it the sign is refused, as in the test
        // above.
        attach_number_filter(&edit, true);
        QTest::keyClicks(&edit, QStringLiteral("12.5%"));
        QCOMPARE(edit.text(), QStringLiteral("12.5%"));
        QCOMPARE(beeps_, 0);
    }

    // Pasted text passes the same filter: a paste holding a refused
    // character is refused as a whole and the box stays as it was.
    void paste_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("beeps");
        QTest::newRow("digits") << "450" << "7450" << 0;
        QTest::newRow("persian digits") << "۴۵۰" << "7450" << 0;
        // One beep for the whole paste, and the acceptable "45" is not kept either.
        QTest::newRow("with a letter") << "45a" << "7" << 1;
        QTest::newRow("negative") << "-45" << "7" << 1;
        QTest::newRow("with a line break") << "45\n6" << "7" << 1;
    }
    void paste()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, result);
        QFETCH(int, beeps);
        QLineEdit edit;
        attach_number_filter(&edit);
        // Leaves the cursor after the 7, so an accepted "450" gives "7450".
        edit.setText(QStringLiteral("7"));
        QApplication::clipboard()->setText(pasted);
        // Called directly, with no key press, so the filter must also catch text that does not
        // come from the keyboard.
        edit.paste();
        QCOMPARE(edit.text(), result);
        QCOMPARE(beeps_, beeps);
    }

    // A whole-number box takes digits alone, typed or pasted; a comma or a
    // period (which a number box lets through) is refused with a beep.
    void digits_box_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("beeps");
        QTest::newRow("digits") << "1250" << "1250" << 0;
        QTest::newRow("persian digits") << "۱۲٣" << "123" << 0;
        // Typing is judged character by character, unlike a paste: the comma is dropped with a
        // beep and the 5 after it still goes in.
        QTest::newRow("comma") << "12,5" << "125" << 1;
        QTest::newRow("period") << "12.5" << "125" << 1;
        QTest::newRow("minus and a letter") << "-1a" << "1" << 2;
    }
    void digits_box()
    {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(int, beeps);
        QLineEdit edit;
        attach_digits_filter(&edit);
        for (const QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(edit.text(), result);
        QCOMPARE(beeps_, beeps);
        // A paste holding a comma leaves the box as it was.
        QApplication::clipboard()->setText(QStringLiteral("3,4"));
        edit.paste();
        QCOMPARE(edit.text(), result);
        // One more beep on top of those from typing, as the count is not reset within a row.
        QCOMPARE(beeps_, beeps + 1);
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its moc output is included after it.
KAVON_TEST_MAIN(tst_ui_key_filters)
#include "tst_ui_key_filters.moc"
