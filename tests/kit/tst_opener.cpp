#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

#include "kit/opener.h"
#include "services/ui/form_host.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"
#include "tests/kit/memory_register.h"

using namespace kavon;
using test::name_screen;
using test::named;

// The opener hands keys to screens: a new screen opens on the key, an open
// one shows the key asked for unless typed input would be lost, and a
// screen opened from a menu gets the key it was last opened with.
class tst_opener : public QObject {
    Q_OBJECT

    QMdiArea* area_ = nullptr;
    QStringList shown_;
    int created_ = 0;

    name_screen* open_screen() const
    {
        const auto windows = area_->subWindowList();
        return windows.isEmpty() ? nullptr : dynamic_cast<name_screen*>(windows.first()->widget());
    }

private slots:
    void initTestCase()
    {
        area_ = new QMdiArea;
        area_->resize(900, 700);
        area_->show();
        set_form_host(area_);
        set_dialogue_hook([this](message_kind, const QString& text) -> short {
            shown_ << text;
            return 1;
        });
        form_registry::instance().add(QStringLiteral("name_screen"), [this](const form_args& args) -> QWidget* {
            ++created_;
            auto* screen = new name_screen({{1, named(QStringLiteral("الف"))}, {2, named(QStringLiteral("ب"))},
                                            {3, named(QStringLiteral("ج"))}});
            screen->set_opening_key(args.value(QStringLiteral("key")));
            set_child_form(screen);
            return screen;
        });
    }

    void cleanupTestCase()
    {
        form_registry::instance().remove(QStringLiteral("name_screen"));
        set_form_host(nullptr);
        set_dialogue_hook({});
        delete area_;
    }

    void keys_reach_new_and_open_screens()
    {
        forget_form_keys();
        QVERIFY(open_form(QStringLiteral("name_screen"), {{QStringLiteral("key"), 1}}));
        name_screen* screen = open_screen();
        QVERIFY(screen);
        QCOMPARE(screen->shown(), QStringLiteral("الف"));

        // Asked again with another key: the same screen shows it.
        QVERIFY(open_form(QStringLiteral("NAME_SCREEN"), {{QStringLiteral("key"), 2}}));
        QCOMPARE(area_->subWindowList().size(), 1);
        QCOMPARE(created_, 1);
        QCOMPARE(screen->shown(), QStringLiteral("ب"));
        QCOMPARE(last_form_key(QStringLiteral("name_screen")).toInt(), 2);

        // Typed input is never dropped by an opener: the screen only comes
        // to the front, without a question.
        screen->name()->setFocus();
        test::type_text(screen->name(), QStringLiteral("ی"));
        QVERIFY(screen->has_unsaved_input());
        shown_.clear();
        QVERIFY(open_form(QStringLiteral("name_screen"), {{QStringLiteral("key"), 3}}));
        QCOMPARE(screen->machine().loaded_key().toInt(), 2);
        QCOMPARE(screen->shown(), QStringLiteral("بی"));
        QVERIFY(shown_.isEmpty());

        screen->go(record::step::last);
        area_->closeAllSubWindows();
        QTRY_COMPARE(area_->subWindowList().size(), 0);
    }

    void a_menu_opening_gets_the_last_key_until_the_session_changes()
    {
        forget_form_keys();
        remember_form_key(QStringLiteral("name_screen"), 2);
        QVERIFY(open_form(QStringLiteral("name_screen")));
        QCOMPARE(open_screen()->shown(), QStringLiteral("ب"));
        area_->closeAllSubWindows();
        QTRY_COMPARE(area_->subWindowList().size(), 0);

        // A company or year change forgets it: the register's last record.
        forget_form_keys();
        QVERIFY(!last_form_key(QStringLiteral("name_screen")).isValid());
        QVERIFY(open_form(QStringLiteral("name_screen")));
        QCOMPARE(open_screen()->shown(), QStringLiteral("ج"));
        area_->closeAllSubWindows();
        QTRY_COMPARE(area_->subWindowList().size(), 0);
    }
};

QTEST_MAIN(tst_opener)
#include "tst_opener.moc"
