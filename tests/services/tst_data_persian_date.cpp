/*
 * Checks the conversion of Gregorian dates to the Persian calendar, the rules for typed date text,
 * the stamp built from a server time, the month names and the date box that applies them. A slot
 * ending in _data fills the table for the test of the same name, which runs once for each row. The
 * calendar and text tests call plain functions; the box tests send keys, clicks and focus changes
 * to real widgets, and those that depend on focus first wait for an active window. No test leaves
 * state for another.
 */
#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "services/data/persian_date.h"
#include "services/data/persian_date_edit.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_main.h"

using namespace kavon;

class tst_data_persian_date : public QObject {
    Q_OBJECT

    // Types text character by character, as a keyboard with any layout does.
    static void type(QWidget* widget, const QString& text)
    {
        // The key code is 0 and the character travels only as the event's text, so digits outside
        // ASCII can be sent. sendEvent returns after the widget has handled the key, so the
        // characters arrive in order.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
        }
    }

private slots:
    void converts_gregorian_dates_data()
    {
        QTest::addColumn<QDate>("gregorian");
        QTest::addColumn<QString>("persian");
        // The rows come in neighbouring days around a new year: March 19 and 20 of 2024 give
        // 1402/12/29 and 1403/01/01, which fixes the length of Esfand 1402 at 29 days.
        QTest::newRow("last day of 1402") << QDate(2024, 3, 19) << "1402/12/29";
        QTest::newRow("new year 1403") << QDate(2024, 3, 20) << "1403/01/01";
        QTest::newRow("Esfand 30 of leap 1403") << QDate(2025, 3, 20) << "1403/12/30";
        QTest::newRow("new year 1404") << QDate(2025, 3, 21) << "1404/01/01";
        QTest::newRow("leap day") << QDate(2024, 2, 29) << "1402/12/10";
        // The first six months have 31 days each, so Mehr 1 comes 186 days after new year: March
        // 21 plus 186 days is September 23.
        QTest::newRow("Mehr 1") << QDate(2025, 9, 23) << "1404/07/01";
        QTest::newRow("1404 has no Esfand 30") << QDate(2026, 3, 20) << "1404/12/29";
        QTest::newRow("1405 begins") << QDate(2026, 3, 21) << "1405/01/01";
        // A four-year cycle counting from 2024 would put this on 1408/01/01.
        QTest::newRow("1408 still in Farvardin 2") << QDate(2029, 3, 21) << "1408/01/02";
        // The leap years here are five years apart, 1403 and 1408. 1408 runs from March 20, 2029
        // to March 20, 2030, which is 366 days.
        QTest::newRow("Esfand 30 of leap 1408") << QDate(2030, 3, 20) << "1408/12/30";
        QTest::newRow("new year 1409") << QDate(2030, 3, 21) << "1409/01/01";
    }
    void converts_gregorian_dates()
    {
        QFETCH(QDate, gregorian);
        QFETCH(QString, persian);
        // The text function and the numeric function are checked against the same expected date;
        // the numbers come unpadded, so month and day are filled to two digits before comparing.
        QCOMPARE(persian_date_text(gregorian), persian);
        int py = 0, pm = 0, pd = 0;
        QVERIFY(gregorian_to_persian(gregorian.year(), gregorian.month(), gregorian.day(), py, pm, pd));
        QCOMPARE(QStringLiteral("%1/%2/%3").arg(py).arg(pm, 2, 10, QLatin1Char('0')).arg(pd, 2, 10, QLatin1Char('0')),
                 persian);
    }

    void refuses_dates_that_do_not_exist()
    {
        // The outputs start at 9 so that a refusal has to write to them: left alone they would add
        // up to 27, not 0.
        int py = 9, pm = 9, pd = 9;
        QVERIFY(!gregorian_to_persian(2025, 2, 29, py, pm, pd));
        QCOMPARE(py + pm + pd, 0);
        QVERIFY(!gregorian_to_persian(2025, 13, 1, py, pm, pd));
        QVERIFY(persian_date_text(QDate()).isEmpty());
    }

    void checks_typed_dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // An empty message stands for an accepted date; checks_typed_dates derives the expected
        // result of check_date_text from it.
        const QString ok;
        QTest::newRow("empty mask") << "    /  /  " << ok;
        QTest::newRow("eight blanks") << "        " << ok;
        QTest::newRow("blank year") << "    /05/20" << ok;
        // With a blank year there is no way to tell whether it is leap, so Esfand 30 passes here,
        // while 1404/12/30 below is refused.
        QTest::newRow("blank year, Esfand 30") << "    /12/30" << ok;
        QTest::newRow("plain date") << "1403/01/01" << ok;
        QTest::newRow("Shahrivar 31") << "1403/06/31" << ok;
        QTest::newRow("Esfand 30 of leap 1403") << "1403/12/30" << ok;
        QTest::newRow("Esfand 30 of leap 1408") << "1408/12/30" << ok;
        QTest::newRow("Esfand 29 of 1404") << "1404/12/29" << ok;
        QTest::newRow("three-digit year") << "140 /01/01" << date_messages::year_digits;
        QTest::newRow("one-digit year") << "   1/01/01" << date_messages::year_digits;
        QTest::newRow("month 00") << "1403/00/01" << date_messages::month_range;
        QTest::newRow("month 13") << "1403/13/01" << date_messages::month_range;
        QTest::newRow("blank month") << "1403/  /01" << date_messages::month_range;
        // The sign takes one of the two places, and the text is refused for its range, not for its
        // number of digits.
        QTest::newRow("signed month") << "1403/-1/01" << date_messages::month_range;
        QTest::newRow("Mehr 31") << "1403/07/31" << date_messages::day_range;
        QTest::newRow("day 00") << "1403/01/00" << date_messages::day_range;
        QTest::newRow("day 32") << "1403/01/32" << date_messages::day_range;
        QTest::newRow("Esfand 30 of 1404") << "1404/12/30" << date_messages::day_range;
        QTest::newRow("Esfand 31") << "1403/12/31" << date_messages::day_range;
        QTest::newRow("one-digit day") << "1403/01/5 " << date_messages::day_digits;
        // A single digit and a blank get the digits message, whereas a month of two blanks gets
        // the range message.
        QTest::newRow("one-digit month") << "1403/1 /05" << date_messages::month_digits;
        // The first failing step decides.
        QTest::newRow("year before month") << "140 /13/40" << date_messages::year_digits;
        QTest::newRow("month before day") << "1403/13/40" << date_messages::month_range;
        // The month reads as 1 and the day as 5, both within range, so only the digit checks can
        // fail. The day's comes first, which is why its message wins.
        QTest::newRow("day digits before month digits") << "1403/1 /5 " << date_messages::day_digits;
    }
    void checks_typed_dates()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QCOMPARE(date_text_problem(text), message);

        QStringList shown;
        // The callback collects what a user would be told: one message for a refused text and none
        // for an accepted one, the same as date_text_problem returned.
        const bool ok = check_date_text(text, [&](const QString& m) { shown << m; });
        QCOMPARE(ok, message.isEmpty());
        QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{message});
    }

    void messages_are_the_systems_own()
    {
        // The texts are compared exactly, including the blank at each end and the Arabic yeh, so
        // retyping one on another keyboard layout fails here.
        QCOMPARE(date_messages::year_digits, QStringLiteral(" خطا سال بايد چهار رقمي وارد گردد "));
        QCOMPARE(date_messages::month_range, QStringLiteral(" خطا ماه صحيح وارد نشده است "));
        QCOMPARE(date_messages::day_range, QStringLiteral(" خطا روز صحيح وارد نشده است "));
        QCOMPARE(date_messages::day_digits, QStringLiteral(" خطا روز بايد دو رقمي وارد گردد "));
        QCOMPARE(date_messages::month_digits, QStringLiteral(" خطا ماه بايد دو رقمي وارد گردد "));
    }

    void builds_the_stamp_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("stamp");
        // The stamp has a fixed width: 10 characters of date, two blanks, 8 of time and one
        // closing blank make 21. A time that cannot be read gives an empty text instead.
        QTest::newRow("last second of 1403") << "2025-03-20 23:59:59" << "1403/12/30  23:59:59 ";
        QTest::newRow("midnight") << "2025-03-21 00:00:00" << "1404/01/01  00:00:00 ";
        QTest::newRow("afternoon") << "2024-03-19 14:05:09" << "1402/12/29  14:05:09 ";
        QTest::newRow("not a time") << "yesterday" << "";
        QTest::newRow("impossible date") << "2025-02-30 10:00:00" << "";
    }
    void builds_the_stamp()
    {
        QFETCH(QString, server);
        QFETCH(QString, stamp);
        QCOMPARE(persian_stamp(server), stamp);
        if (!stamp.isEmpty())
            QCOMPARE(stamp.size(), 21);
    }

    void names_months()
    {
        const QStringList names = {QStringLiteral("فروردين"), QStringLiteral("ارديبهشت"), QStringLiteral("خرداد"),
                                   QStringLiteral("تير"),     QStringLiteral("مرداد"),    QStringLiteral("شهريور"),
                                   QStringLiteral("مهر"),     QStringLiteral("آبان"),     QStringLiteral("آذر"),
                                   QStringLiteral("دي"),      QStringLiteral("بهمن"),     QStringLiteral("اسفند")};
        // Each name must lead back to its own number, so the two functions have to agree on
        // spelling as well as order.
        for (int m = 1; m <= 12; ++m) {
            QCOMPARE(persian_month_name(m), names.at(m - 1));
            QCOMPARE(persian_month_number(names.at(m - 1)), m);
            // Stored names carry the Arabic yeh.
            QVERIFY(!persian_month_name(m).contains(QChar(0x06CC)));
        }
        QVERIFY(persian_month_name(10).contains(QChar(0x064A)));
        // Numbers outside 1 to 12 give an empty name, and an unknown name gives 0, which is no
        // month.
        QCOMPARE(persian_month_name(0), QString());
        QCOMPARE(persian_month_name(13), QString());
        QCOMPARE(persian_month_number(QStringLiteral("دی")), 0);   // Persian yeh is not the stored spelling
    }

    void date_box_stores_ascii_digits()
    {
        persian_date_edit box;
        QCOMPARE(box.date_text(), empty_date_text);
        QVERIFY(box.is_empty_date());
        // Only the eight digits are typed; the slashes in the result come from the box.
        QTest::keyClicks(&box, QStringLiteral("14031230"));
        QCOMPARE(box.date_text(), QStringLiteral("1403/12/30"));
        box.clear();
        type(&box, QStringLiteral("۱۴۰۳٠١٠٢"));   // Persian and Arabic-Indic digits
        QCOMPARE(box.date_text(), QStringLiteral("1403/01/02"));
        box.set_date_text(empty_date_text);
        QVERIFY(box.is_empty_date());
        box.set_date_text(QStringLiteral("1404/07/01"));
        QCOMPARE(box.date_text(), QStringLiteral("1404/07/01"));
    }

    // A click anywhere in an empty box, then the digits: the whole date.
    void date_box_clicked_takes_the_date_from_its_start_data()
    {
        // The column is a fraction of the box's width: 0.5 of 160 pixels clicks at x = 80.
        QTest::addColumn<double>("at");
        QTest::newRow("middle") << 0.5;
        QTest::newRow("right end") << 0.95;
        QTest::newRow("left end") << 0.05;
    }
    void date_box_clicked_takes_the_date_from_its_start()
    {
        QFETCH(double, at);
        persian_date_edit box;
        box.resize(160, 24);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(int(box.width() * at), box.height() / 2));
        QTest::keyClicks(&box, QStringLiteral("14050926"));
        QCOMPARE(box.date_text(), QStringLiteral("1405/09/26"));
        // A date already there keeps the click's place (a digit is mended).
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(int(box.width() * at), box.height() / 2));
        // Nothing is typed after the second click, so this shows only that clicking does not wipe
        // the date.
        QVERIFY(!box.is_empty_date());
    }

    void date_box_keeps_the_focus_on_a_refusal()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* screen = new QWidget(&window);   // a screen inside the main window
        auto* box = new persian_date_edit(screen);
        auto* next = new QLineEdit(&window);
        (new QVBoxLayout(screen))->addWidget(box);
        layout->addWidget(screen);
        layout->addWidget(next);
        QStringList shown;
        // With the hook set, refusals land in the list and no message form opens to hold up the
        // test.
        box->set_message_hook([&](const QString& m) { shown << m; });
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        box->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClicks(box, QStringLiteral("14041230"));
        // 1404 is not leap, so leaving the box with 1404/12/30 is refused. The message is there at
        // once, but the return of the focus is waited for.
        next->setFocus(Qt::TabFocusReason);
        QCOMPARE(shown, QStringList{date_messages::day_range});
        QTRY_VERIFY(box->hasFocus());

        // Mended, the box lets the focus go.
        box->set_date_text(QStringLiteral("1403/12/30"));
        next->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(next->hasFocus());
        QCOMPARE(shown.size(), 1);

        // Switching windows checks nothing.
        box->setFocus(Qt::TabFocusReason);
        box->set_date_text(QStringLiteral("1403/13/01"));
        // The event is made by hand with the reason a window switch gives. The box holds month 13
        // at this point, so a check would add a second message.
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(box, &away);
        QCOMPARE(shown.size(), 1);
        // Nor does closing the screen.
        QTRY_VERIFY(box->hasFocus());
        // Hiding the parent takes the focus from the box while its text is still wrong; the count
        // staying at 1 shows that no check ran.
        screen->hide();
        QVERIFY(!box->hasFocus());
        QCOMPARE(shown.size(), 1);
    }

    // Without a hook of its own the box refuses in the program's message
    // form, as every other refusal does; closed, the focus is back in the
    // box.
    void date_box_refuses_in_the_message_form()
    {
        QWidget window;
        persian_date_edit box(&window);
        QLineEdit next(&window);
        next.move(0, box.height());
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box.setFocus(Qt::TabFocusReason);
        QTest::keyClicks(&box, QStringLiteral("14041230"));
        QStringList said;
        // This has to come before the focus moves, because the message is raised inside setFocus
        // and said is compared as soon as that returns.
        test::close_message(said);
        next.setFocus(Qt::TabFocusReason);
        QCOMPARE(said, QStringList{date_messages::day_range.trimmed()});
        // The window's own focus widget is asked, which does not depend on the window being active
        // again after the form has closed.
        QCOMPARE(window.focusWidget(), &box);
    }
};

KAVON_TEST_MAIN(tst_data_persian_date)
#include "tst_data_persian_date.moc"
