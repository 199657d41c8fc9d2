// The message view as the cartable opens it: the text shown as given, the
// ways it closes, and where it stands on the screen.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include "kit/opener.h"
#include "secretariat/item_views/message_view.h"
#include "secretariat/secretariat_forms.h"
#include "services/login_state.h"
#include "services/ui/escape.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::secretariat;

namespace {

const QString view_name = QStringLiteral("kavon_auto_sanad_payam");

// Opens the view through the opener with `text` and runs `act` on it while
// it is up; `act` leaves it open or closes it.
void open_view(const QString& text, std::function<void(message_view*)> act)
{
    test::when_modal([act](QWidget* modal) { act(qobject_cast<message_view*>(modal)); },
                     test::modal_wait::after_pending_events);
    QVERIFY(open_form(view_name, {{QStringLiteral("text"), text}}));
}

} // namespace

class tst_item_message_view : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { register_secretariat_forms(); }
    void init() { current_login().zoom_percent = 0; }

    void shows_the_text_as_given_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("message: leading break") << QStringLiteral("\rسلام\r\rپاسخ") << QStringLiteral("\nسلام\n\nپاسخ");
        QTest::newRow("empty reply") << QStringLiteral("پاسخ داده شده\r\r") << QStringLiteral("پاسخ داده شده\n\n");
        QTest::newRow("CR LF is one break") << QStringLiteral("الف\r\nب") << QStringLiteral("الف\nب");
        QTest::newRow("nothing") << QString() << QString();
    }
    void shows_the_text_as_given()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QString label, kept, title;
        open_view(text, [&](message_view* view) {
            QVERIFY(view);
            label = view->label()->text();
            kept = view->text();
            title = view->windowTitle();
            test::click(view, "ansaraf");
        });
        QCOMPARE(label, shown);
        QCOMPARE(kept, text);
        QCOMPARE(title, QStringLiteral("متن پيام ارسالي"));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A second opening is a new view: only its own text.
    void a_second_opening_shows_only_its_text()
    {
        open_view(QStringLiteral("اول"), [](message_view* view) { view->reject(); });
        QString second;
        open_view(QStringLiteral("دوم"), [&](message_view* view) {
            second = view->label()->text();
            view->reject();
        });
        QCOMPARE(second, QStringLiteral("دوم"));
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << true;
        QTest::newRow("Enter") << int(Qt::Key_Return) << false;
        QTest::newRow("a letter") << int(Qt::Key_A) << false;
        QTest::newRow("F1") << int(Qt::Key_F1) << false;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(bool, closes);
        bool open_after = false;
        open_view(QStringLiteral("متن"), [&](message_view* view) {
            QTest::keyClick(view, Qt::Key(key));
            open_after = view->isVisible();
            if (open_after)
                view->reject();
        });
        QCOMPARE(open_after, !closes);
    }

    // The voice and letter buttons carry pictures only.
    void buttons_without_action_leave_it_open_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("play") << QStringLiteral("play");
        QTest::newRow("image_nameh") << QStringLiteral("image_nameh");
    }
    void buttons_without_action_leave_it_open()
    {
        QFETCH(QString, button);
        bool open_after = false;
        QString label;
        open_view(QStringLiteral("\rمتن"), [&](message_view* view) {
            auto* b = view->findChild<QPushButton*>(button);
            QVERIFY(b);
            QVERIFY(!b->icon().isNull());
            QTest::mouseClick(b, Qt::LeftButton);
            open_after = view->isVisible();
            label = view->label()->text();
            view->reject();
        });
        QVERIFY(open_after);
        QCOMPARE(label, QStringLiteral("\nمتن"));
    }

    void answer_is_reset()
    {
        current_login().dialog_answer = 1;
        open_view(QStringLiteral("متن"), [](message_view* view) { test::click(view, "ansaraf"); });
        QCOMPARE(current_login().dialog_answer, short(0));
    }

    // Centred across, a quarter of the free height above it; enlarged by
    // the zoom it is still centred.
    void stands_centred_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::newRow("zoom 0") << 0;
        QTest::newRow("zoom 25") << 25;
    }
    void stands_centred()
    {
        QFETCH(int, zoom);
        current_login().zoom_percent = short(zoom);
        const QSize designed = message_view().size();
        QRect at, screen;
        open_view(QStringLiteral("متن"), [&](message_view* view) {
            at = view->frameGeometry();
            screen = view->screen()->availableGeometry();
            view->reject();
        });
        QVERIFY2(qAbs(at.center().x() - screen.center().x()) <= 2,
                 qPrintable(QStringLiteral("%1 %2").arg(at.center().x()).arg(screen.center().x())));
        if (zoom == 0) {
            QVERIFY2(qAbs(at.top() - screen.top() - (screen.height() - designed.height()) / 4) <= 2,
                     qPrintable(QStringLiteral("%1 %2 %3").arg(at.top()).arg(screen.height()).arg(designed.height())));
        } else {
            QVERIFY(at.width() > designed.width());
        }
    }

    // In the program every form's Esc goes through the escape closer first
    // (item views are kept from it); the message view still closes on Esc
    // and only on Esc. The closer stays installed: this runs last.
    void keys_under_the_program_closer_data() { keys_data(); }
    void keys_under_the_program_closer()
    {
        install_escape_closer();
        keys();
    }
};

KAVON_TEST_MAIN(tst_item_message_view)
#include "tst_item_message_view.moc"
