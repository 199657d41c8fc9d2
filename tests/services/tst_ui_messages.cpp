#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "services/login_state.h"
#include "services/ui/beep.h"
#include "services/ui/escape.h"
#include "services/ui/form_host.h"
#include "services/ui/message_forms.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

using test::when_modal;

QString label_of(QWidget* form, const char* name)
{
    auto* label = form->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no label>");
}

int top_levels_named(const QString& name)
{
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            ++count;
    return count;
}

} // namespace

class tst_ui_messages : public QObject {
    Q_OBJECT

    int beeps_ = 0;

    // A save's notice over its window, the window then closed: the notice,
    // still on the screen (null when it did not come up).
    static QPointer<QWidget> notice_outliving_its_owner()
    {
        auto* owner = new QDialog;
        owner->resize(400, 300);
        owner->show();
        if (!QTest::qWaitForWindowExposed(owner))
            return nullptr;
        QApplication::setActiveWindow(owner);
        show_notice(QStringLiteral(" ذخيره شد "));
        QPointer<QWidget> notice = form_in_reach();
        if (!notice || !QTest::qWaitForWindowExposed(notice))
            return nullptr;
        delete owner;
        return notice;
    }

private slots:
    void initTestCase()
    {
        install_escape_closer();
        set_beep_hook([this] { ++beeps_; });
    }
    void init()
    {
        beeps_ = 0;
        current_login().zoom_percent = 0;
        set_dialogue_hook({});
        set_form_host(nullptr);
    }

    // While a notice is up a second notice only beeps; its text never shows.
    void second_notice_only_beeps()
    {
        QString shown;
        int notices_while_up = -1;
        bool second_returned = false;
        when_modal([&](QWidget* notice) {
            shown = label_of(notice, "label1");
            show_notice(QStringLiteral("دوم"));
            second_returned = true;
            notices_while_up = top_levels_named(QStringLiteral("wait"));
            static_cast<QDialog*>(notice)->reject();
        });
        show_notice(QStringLiteral("ثبت شد"));
        QVERIFY(second_returned);
        QCOMPARE(shown, QStringLiteral("\nثبت شد"));   // on the label's second line
        QCOMPARE(notices_while_up, 1);
        QCOMPARE(beeps_, 2);   // the notice's own beep as it opens, then the refused one

        // Once it is closed the next notice shows again.
        when_modal([&](QWidget* notice) {
            shown = label_of(notice, "label1");
            static_cast<QDialog*>(notice)->reject();
        });
        show_notice(QStringLiteral("حذف شد"));
        QCOMPARE(shown, QStringLiteral("\nحذف شد"));
    }

    void notice_closes_when_the_mouse_moves_over_it()
    {
        bool closed_by_mouse = false;
        when_modal([&](QWidget* notice) {
            QTest::mouseMove(notice, QPoint(2, 2));
            QTRY_VERIFY(!notice->isVisible());
            closed_by_mouse = true;
        });
        show_notice(QStringLiteral("x"));
        QVERIFY(closed_by_mouse);
    }

    // A click on its text, on its margin or any key closes the notice; a
    // modifier held alone does not.
    void notice_closes_on_a_click_or_a_key_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click on the text") << "text";
        QTest::newRow("click on the margin") << "margin";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("a letter") << "letter";
        QTest::newRow("Shift alone") << "shift";
    }

    void notice_closes_on_a_click_or_a_key()
    {
        QFETCH(QString, how);
        bool still_up = false;
        when_modal([&](QWidget* notice) {
            QWidget* text = notice->findChild<QWidget*>(QStringLiteral("label1"));
            if (how == QLatin1String("text"))
                QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
            else if (how == QLatin1String("margin"))
                QTest::mouseClick(notice, Qt::LeftButton, {}, QPoint(1, 1));
            else if (how == QLatin1String("enter"))
                QTest::keyClick(notice, Qt::Key_Return);
            else if (how == QLatin1String("letter"))
                QTest::keyClick(notice, Qt::Key_A);
            else
                QTest::keyClick(notice, Qt::Key_Shift);
            still_up = notice->isVisible();
            if (still_up)
                static_cast<QDialog*>(notice)->reject();
        }, test::modal_wait::after_pending_events);
        show_notice(QStringLiteral(" ذخيره شد "));
        QCOMPARE(still_up, how == QLatin1String("shift"));
    }

    // A notice leaves the rest of the program in reach: a click on a
    // button of the screen behind it goes to that button (one click, not
    // one to close the notice and another for the button) and closes the
    // notice.
    void a_click_beside_a_notice_reaches_its_control_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("saved") << QStringLiteral(" ذخيره شد ");
        QTest::newRow("computed") << QStringLiteral(" محاسبه انجام گرديد ");
    }
    void a_click_beside_a_notice_reaches_its_control()
    {
        QFETCH(QString, text);
        QWidget screen;
        auto* button = new QPushButton(QStringLiteral("محاسبه"), &screen);
        button->setObjectName(QStringLiteral("m_calc"));
        button->setGeometry(10, 10, 120, 30);
        screen.resize(600, 400);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QApplication::setActiveWindow(&screen);
        int clicks = 0;
        connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        bool up_before_click = false;
        bool up_after_click = true;
        when_modal([&](QWidget* notice) {
            up_before_click = notice->isVisible() && label_of(notice, "label1") == u'\n' + text;
            // Through the window system, as a person's click comes.
            QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
            up_after_click = notice->isVisible();
            if (up_after_click)
                static_cast<QDialog*>(notice)->reject();
        }, test::modal_wait::after_pending_events);
        show_notice(text);
        QVERIFY(up_before_click);
        QCOMPARE(clicks, 1);
        QVERIFY(!up_after_click);
        // The next notice shows again: the first one is gone.
        when_modal([&](QWidget* notice) { static_cast<QDialog*>(notice)->reject(); });
        show_notice(text);
        QCOMPARE(beeps_, 2);   // each notice's own beep as it opens, none refused
    }

    // A click on another window while a save's notice is up runs its
    // action only once the save has finished: a screen deleted by it, or
    // the same save run again, never runs inside the first save, which goes
    // on using its screen after the notice.
    void a_click_during_a_notice_runs_after_the_code_that_showed_it_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("the screen deleted") << "delete" << QStringList{"save", "saved", "delete"};
        QTest::newRow("the save again") << "again" << QStringList{"save", "saved", "again", "save", "saved"};
    }
    void a_click_during_a_notice_runs_after_the_code_that_showed_it()
    {
        QFETCH(QString, then);
        QFETCH(QStringList, order);
        auto* screen = new QWidget;
        QPointer<QWidget> screen_left(screen);
        auto* save = new QPushButton(QStringLiteral("ذخيره"), screen);
        save->setGeometry(10, 10, 120, 30);
        screen->resize(400, 300);
        QStringList happened;
        const auto save_screen = [&happened, screen] {
            happened << QStringLiteral("save");
            show_notice(QStringLiteral(" ذخيره شد "));
            screen->setWindowTitle(QStringLiteral("ذخيره شده"));   // the screen, after the notice
            happened << QStringLiteral("saved");
        };
        connect(save, &QPushButton::clicked, screen, save_screen);
        QWidget other;
        auto* go = new QPushButton(QStringLiteral("حذف"), &other);
        go->setGeometry(10, 10, 120, 30);
        other.resize(400, 300);
        connect(go, &QPushButton::clicked, this, [&] {
            happened << then;
            if (then == QLatin1String("delete"))
                delete screen;
            else
                save_screen();
        });
        other.show();
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        QApplication::setActiveWindow(screen);
        // The person's next click, due as soon as the program takes events.
        bool up_at_click = false;
        QTimer::singleShot(0, this, [&] {
            up_at_click = form_in_reach() && label_of(form_in_reach(), "label1") == QStringLiteral("\n ذخيره شد ");
            QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, go->geometry().center());
        });
        QTest::mouseClick(screen->windowHandle(), Qt::LeftButton, {}, save->geometry().center());
        QTRY_COMPARE(happened, order);
        QVERIFY(up_at_click);
        QCOMPARE(!screen_left, then == QLatin1String("delete"));
        // The click closed the first notice; the save run again shows its own.
        QCOMPARE(form_in_reach() != nullptr, then == QLatin1String("again"));
        if (QWidget* notice = form_in_reach())
            close_form(notice);
        delete screen_left;
    }

    // A notice stands above the window in front, a modal one too, without
    // being held by its modality, and stays when that window goes.
    void a_notice_stands_above_its_window_and_outlives_it_data()
    {
        QTest::addColumn<bool>("modal");
        QTest::addColumn<QString>("then");
        QTest::newRow("a window closed") << false << "delete";
        QTest::newRow("a modal form closed") << true << "delete";
        QTest::newRow("clicked over a modal form") << true << "click";
    }
    void a_notice_stands_above_its_window_and_outlives_it()
    {
        QFETCH(bool, modal);
        QFETCH(QString, then);
        auto* owner = new QDialog;
        owner->resize(400, 300);
        if (modal)
            owner->setWindowModality(Qt::ApplicationModal);
        owner->show();
        QVERIFY(QTest::qWaitForWindowExposed(owner));
        QApplication::setActiveWindow(owner);
        show_notice(QStringLiteral(" انجام شد "));
        // Back at once, the notice on the screen.
        QPointer<QWidget> notice = form_in_reach();
        QVERIFY(notice);
        QCOMPARE(label_of(notice, "label1"), QStringLiteral("\n انجام شد "));
        QCOMPARE(notice->windowHandle()->transientParent(), owner->windowHandle());
        QVERIFY(!notice->parentWidget());
        QVERIFY(QTest::qWaitForWindowExposed(notice));
        if (then == QLatin1String("delete")) {
            delete owner;
            QVERIFY(notice);
            QVERIFY(notice->isVisible());
            close_form(notice);
        } else {
            QTest::mouseClick(notice->windowHandle(), Qt::LeftButton, {}, QPoint(2, 2));
            QTRY_VERIFY(!notice->isVisible());
            delete owner;
        }
        QVERIFY(!form_in_reach());
    }

    // A form the same code opens right after a notice (a message, a modal
    // screen) takes the notice above itself and in reach of its modality:
    // a click on the notice closes it while the form stays up.
    void a_notice_stands_above_the_form_opened_after_it_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("the message form") << "message";
        QTest::newRow("a modal screen") << "screen";
    }
    void a_notice_stands_above_the_form_opened_after_it()
    {
        QFETCH(QString, form);
        QWidget window;
        window.resize(500, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        bool above = false, in_reach = false, form_stayed = false;
        QString said;
        // Acts once the form is up: the notice itself never counts.
        std::function<void()> poll;
        poll = [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() == QLatin1String("wait")) {
                QTimer::singleShot(10, poll);
                return;
            }
            QTest::qWait(30);
            QPointer<QWidget> notice = form_in_reach();
            above = notice && notice->isVisible() && notice->windowHandle()->transientParent() == modal->windowHandle();
            if (notice) {
                QTest::mouseClick(notice->windowHandle(), Qt::LeftButton, {}, QPoint(2, 2));
                QTest::qWait(20);
                in_reach = !notice || !notice->isVisible();
            }
            form_stayed = modal->isVisible();
            if (auto* label = modal->findChild<QLabel*>(QStringLiteral("label")))
                said = label->text();
            // Closed as the user closes it.
            if (auto* exit = modal->findChild<QPushButton*>())
                exit->click();
            else
                close_form(modal);
        };
        QTimer::singleShot(0, poll);
        show_notice(QStringLiteral(" بازكردن ممكن نيست "));
        if (form == QLatin1String("message")) {
            msg_box(QStringLiteral(" پيام بعدي "));
            QVERIFY(said.contains(QStringLiteral("پيام بعدي")));
        } else {
            QDialog screen(&window);
            screen.resize(300, 200);
            show_form(&screen);
        }
        QVERIFY(above);
        QVERIFY(in_reach);
        QVERIFY(form_stayed);
        if (QWidget* notice = form_in_reach())
            close_form(notice);
    }

    // A notice whose window closed goes at the next key typed into another
    // window (the login form coming back), as at a click there; a modifier
    // alone leaves it, and so does the key whose own handling asked for it.
    void a_notice_goes_at_the_next_key_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("stays");
        QTest::newRow("a letter") << "letter" << false;
        QTest::newRow("Enter") << "enter" << false;
        QTest::newRow("Shift alone") << "shift" << true;
        QTest::newRow("the key that asked for it") << "asking" << true;
    }
    void a_notice_goes_at_the_next_key()
    {
        QFETCH(QString, key);
        QFETCH(bool, stays);
        QWidget login;
        auto* password = new QLineEdit(&login);
        login.resize(300, 100);
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        QPointer<QWidget> notice;
        if (key == QLatin1String("asking")) {
            QApplication::setActiveWindow(&login);
            password->setFocus();
            connect(password, &QLineEdit::returnPressed, password, [] { show_notice(QStringLiteral(" وارد نشده است ")); });
            QTest::keyClick(password, Qt::Key_Return);
            notice = form_in_reach();
            QVERIFY(notice);
        } else {
            notice = notice_outliving_its_owner();
            QVERIFY(notice && notice->isVisible());
            QApplication::setActiveWindow(&login);
            password->setFocus();
            QTest::keyClick(password, key == QLatin1String("letter") ? Qt::Key_A
                                      : key == QLatin1String("enter") ? Qt::Key_Return
                                                                       : Qt::Key_Shift);
        }
        QTest::qWait(20);
        QCOMPARE(bool(notice && notice->isVisible()), stays);
        if (notice && notice->isVisible()) {
            // The next key goes on to the box and takes the notice away.
            QTest::keyClick(password, Qt::Key_B);
            QVERIFY(!notice || !notice->isVisible());
        }
        QVERIFY(password->text().endsWith(QLatin1Char('b')) || !stays);
        QTest::qWait(20);
        QVERIFY(!form_in_reach());
    }

    // A notice takes no keystroke: the window the person works in keeps
    // the keys while it shows, and the key that closes it reaches that
    // window, typed where the keys go or at the notice itself (a platform
    // that gave it the keys). Letters land in the box; Esc closes the
    // notice and the form at once. The form has the keys back once the
    // notice closed.
    void a_notice_takes_no_keystroke_data()
    {
        QTest::addColumn<QString>("at");     // where the keys are typed: "focus" or "notice"
        QTest::addColumn<QString>("keys");   // "ab", or "esc"
        QTest::newRow("letters where the keys go") << "focus" << "ab";
        QTest::newRow("letters at the notice") << "notice" << "ab";
        QTest::newRow("Esc where the keys go") << "focus" << "esc";
        QTest::newRow("Esc at the notice") << "notice" << "esc";
    }
    void a_notice_takes_no_keystroke()
    {
        QFETCH(QString, at);
        QFETCH(QString, keys);
        QPointer<QDialog> form = new QDialog;
        form->setAttribute(Qt::WA_DeleteOnClose);
        auto* box = new QLineEdit(form);
        form->resize(400, 300);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QApplication::setActiveWindow(form);
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        show_notice(QStringLiteral(" ذخيره شد "));
        QPointer<QWidget> notice = form_in_reach();
        QVERIFY(notice);
        QVERIFY(QTest::qWaitForWindowExposed(notice));
        QTest::qWait(20);
        // The form keeps the keys while the notice shows.
        QVERIFY(notice->isVisible());
        QCOMPARE(QApplication::activeWindow(), form.data());
        QCOMPARE(QApplication::focusWidget(), box);
        const auto type = [&](Qt::Key key) {
            if (at == QLatin1String("notice") && notice && notice->isVisible())
                QTest::keyClick(notice, key);
            else
                QTest::keyClick(QApplication::focusWidget(), key);
        };
        if (keys == QLatin1String("esc")) {
            type(Qt::Key_Escape);
            QTRY_VERIFY(!notice || !notice->isVisible());
            QTRY_VERIFY(!form);
        } else {
            type(Qt::Key_A);
            QTRY_VERIFY(!notice || !notice->isVisible());
            type(Qt::Key_B);
            QCOMPARE(box->text(), QStringLiteral("ab"));
            QTRY_COMPARE(QApplication::activeWindow(), form.data());
            QCOMPARE(QApplication::focusWidget(), box);
            delete form;
        }
        QTest::qWait(20);
        QVERIFY(!form_in_reach());
    }

    // The owner closed while its notice stands (the user screen gone, the
    // login form back): the next window's box receives every key typed,
    // the first one included, and the notice goes; also where the platform
    // gives the notice the keys as it raises it above the login form.
    void keys_reach_the_next_window_after_the_owner_closed_data()
    {
        QTest::addColumn<bool>("notice_activated");
        QTest::newRow("the login form takes the keys") << false;
        QTest::newRow("the notice activated above it") << true;
    }
    void keys_reach_the_next_window_after_the_owner_closed()
    {
        QFETCH(bool, notice_activated);
        QPointer<QWidget> notice = notice_outliving_its_owner();
        QVERIFY(notice && notice->isVisible());
        QWidget login;
        auto* name = new QLineEdit(&login);
        login.resize(300, 100);
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        login.activateWindow();
        name->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), name);
        QTest::qWait(20);
        if (notice_activated) {
            notice->activateWindow();
            QApplication::setActiveWindow(notice);
        }
        // The person types where the keys go.
        QTRY_COMPARE(QApplication::activeWindow(), &login);
        for (const Qt::Key key : {Qt::Key_K, Qt::Key_A, Qt::Key_V}) {
            QWidget* active = QApplication::activeWindow();
            QVERIFY(active);
            QTest::keyClick(active->focusWidget() ? active->focusWidget() : active, key);
        }
        QCOMPARE(name->text(), QStringLiteral("kav"));
        QTRY_VERIFY(!notice || !notice->isVisible());
        QCOMPARE(QApplication::activeWindow(), &login);
        QTest::qWait(20);
        QVERIFY(!form_in_reach());
    }

    // Notices asked for one after another by the same code come up in
    // turn, each once the one before is closed, as when each held its
    // caller; none is refused.
    void notices_asked_together_come_up_in_turn()
    {
        show_notice(QStringLiteral("اول"));
        show_notice(QStringLiteral("دوم"));
        QCOMPARE(top_levels_named(QStringLiteral("wait")), 1);
        QCOMPARE(label_of(form_in_reach(), "label1"), QStringLiteral("\nاول"));
        QCOMPARE(beeps_, 1);
        close_form(form_in_reach());
        QTRY_VERIFY(form_in_reach());
        QCOMPARE(label_of(form_in_reach(), "label1"), QStringLiteral("\nدوم"));
        QCOMPARE(top_levels_named(QStringLiteral("wait")), 1);
        QCOMPARE(beeps_, 2);
        close_form(form_in_reach());
        QTest::qWait(20);
        QVERIFY(!form_in_reach());
    }

    void question_answers_data()
    {
        QTest::addColumn<bool>("big");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        for (const bool big : {false, true}) {
            const char* prefix = big ? "msg_yesno_big " : "msg_yesno ";
            QTest::newRow(QByteArray(prefix).append("confirm").constData()) << big << "ok" << 1;
            QTest::newRow(QByteArray(prefix).append("cancel").constData()) << big << "anseraf" << 0;
            QTest::newRow(QByteArray(prefix).append("escape").constData()) << big << "escape" << 0;
            QTest::newRow(QByteArray(prefix).append("close box").constData()) << big << "close" << 0;
            QTest::newRow(QByteArray(prefix).append("enter").constData()) << big << "enter" << 1;
        }
    }
    void question_answers()
    {
        QFETCH(bool, big);
        QFETCH(QString, how);
        QFETCH(int, answer);
        current_login().dialog_answer = 7;
        QString name;
        when_modal([&](QWidget* form) {
            name = form->objectName();
            QCOMPARE(current_login().dialog_answer, short(0));   // set to 0 at load
            if (how == QLatin1String("escape"))
                QTest::keyClick(form, Qt::Key_Escape);
            else if (how == QLatin1String("close"))
                form->close();
            else if (how == QLatin1String("enter")) {
                // The form's own focus widget: under load the window may not
                // be active yet, and the application's focus still empty.
                QWidget* focused = form->focusWidget();
                QVERIFY(focused);
                QTest::keyClick(focused, Qt::Key_Return);
            }
            else
                QTest::mouseClick(form->findChild<QPushButton*>(how), Qt::LeftButton);
        });
        const short given = big ? msg_yesno_big(QStringLiteral("ادامه ميدهيد؟"))
                                : msg_yesno(QStringLiteral("ادامه ميدهيد؟"));
        QCOMPARE(name, QString(big ? "msg_yesno_big" : "msg_yesno"));
        QCOMPARE(int(given), answer);
        QCOMPARE(int(current_login().dialog_answer), answer);
    }

    void message_box_leaves_answer_zero()
    {
        current_login().dialog_answer = 1;
        when_modal([](QWidget* form) {
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ansaraf")), Qt::LeftButton);
        });
        msg_box(QStringLiteral("متن"));
        QCOMPARE(current_login().dialog_answer, short(0));
    }

    // A message form's title bar stays blank: the window system is never
    // left to fill it with the program's name.
    void message_forms_have_a_blank_caption()
    {
        QStringList captions;
        for (int round = 0; round < 2; ++round) {
            when_modal([&](QWidget* form) {
                captions << form->windowTitle();
                static_cast<QDialog*>(form)->reject();
            });
            if (round == 0)
                msg_box(QStringLiteral("متن"));
            else
                (void)msg_yesno(QStringLiteral("متن؟"));
        }
        QCOMPARE(captions, QStringList({QStringLiteral(" "), QStringLiteral(" ")}));
    }

    // Each showing and each activation shows the text with exactly one empty
    // line above it.
    void one_leading_line_break_however_often_shown()
    {
        QStringList seen;
        for (int round = 0; round < 2; ++round) {
            when_modal([&](QWidget* form) {
                QEvent activation(QEvent::ActivationChange);
                for (int i = 0; i < 3; ++i) {
                    QApplication::sendEvent(form, &activation);
                    form->hide();
                    form->show();
                }
                seen << label_of(form, "label");
                static_cast<QDialog*>(form)->reject();
            });
            msg_box(QStringLiteral("خط اول\rخط دوم"));
        }
        QCOMPARE(seen, QStringList({QStringLiteral("\nخط اول\nخط دوم"), QStringLiteral("\nخط اول\nخط دوم")}));
    }

    // At zoom 25 a message form opens a quarter larger, still centred, in the
    // upper quarter of the screen.
    void message_form_is_centred_after_its_enlargement()
    {
        current_login().zoom_percent = 25;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QSize size;
        QPoint at;
        when_modal([&](QWidget* form) {
            size = form->size();
            at = form->pos();   // the outer frame, as the placement rule sets it
            static_cast<QDialog*>(form)->reject();
        });
        msg_box(QStringLiteral("بزرگ"));
        QCOMPARE(size, QSize(500, 239));   // 6000 × 2910 twips, × 1.25 wide and × 1.23 high
        QVERIFY(qAbs(at.x() + size.width() / 2 - screen.center().x()) <= 1);
        QCOMPARE(at.y() - screen.top(), qRound((screen.height() - 194) / 4.0));
    }

    void hook_answers_without_forms()
    {
        QStringList asked;
        set_dialogue_hook([&](message_kind kind, const QString& text) -> short {
            asked << QString::number(int(kind)) + QLatin1Char(':') + text;
            return 1;
        });
        QCOMPARE(msg_yesno(QStringLiteral("q")), short(1));
        QCOMPARE(current_login().dialog_answer, short(1));
        msg_box(QStringLiteral("m"));
        QCOMPARE(current_login().dialog_answer, short(0));
        show_notice(QStringLiteral("n"));
        QCOMPARE(asked, QStringList({"2:q", "0:m", "4:n"}));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void column_sum_shows_the_sum()
    {
        QString shown;
        when_modal([&](QWidget* form) {
            shown = label_of(form, "Label1");
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("SSCommand1")), Qt::LeftButton);
        });
        show_column_sum(QStringLiteral("1,250"));
        QCOMPARE(shown, QStringLiteral("1,250"));
        QCOMPARE(beeps_, 1);
    }

    // The inbox alert: a child window at the top of the document area;
    // shown again it only comes to the front; a click closes it and opens
    // the cartable.
    void inbox_alert()
    {
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(900, 700));
        int opened = 0;
        set_personal_cartable_opener([&] { ++opened; });

        show_wait_auto(QStringLiteral("\n پيغامي از نرم افزار اتوماسيون اداري براي شما ارسال شده است "));
        QCOMPARE(area->subWindowList().size(), 1);
        QMdiSubWindow* sub = area->subWindowList().first();
        QPointer<QWidget> alert = sub->widget();
        QCOMPARE(alert->objectName(), QStringLiteral("wait_auto"));
        QCOMPARE(sub->y(), 0);
        QCOMPARE(beeps_, 1);

        show_wait_auto(QStringLiteral("again"));
        QCOMPARE(area->subWindowList().size(), 1);
        QCOMPARE(beeps_, 1);

        QTest::mouseClick(alert->findChild<QLabel*>(QStringLiteral("label1")), Qt::LeftButton);
        QCOMPARE(opened, 1);
        QTRY_VERIFY(!alert);

        // Moving the mouse across it closes it and opens nothing.
        show_wait_auto(QStringLiteral("x"));
        QPointer<QWidget> second = area->subWindowList().first()->widget();
        QTest::mouseMove(second, QPoint(1, 1));
        QTRY_VERIFY(!second);
        QCOMPARE(opened, 1);
        set_personal_cartable_opener({});
        set_form_host(nullptr);
    }
};

KAVON_TEST_MAIN(tst_ui_messages)
#include "tst_ui_messages.moc"
