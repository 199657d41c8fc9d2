#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QtTest>
#include <memory>

#include "kit/declared_forms.h"
#include "kit/opener.h"
#include "services/login_state.h"
#include "services/ui/form_host.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"
#include "tests/kit/memory_register.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_main.h"

using namespace kavon;
using test::name_screen;
using test::named;

namespace {

// A screen made as the opener makes record screens: what it was given.
class probe_screen : public QWidget {
public:
    probe_screen(const QString& kind, login_state& state) : kind_at(&kind), state_at(&state) {}
    void set_opening_key(const QVariant& key) { opened_at = key; }

    const QString* kind_at;
    const login_state* state_at;
    QVariant opened_at;
};

// A declaration the registration must hand over as it is, not a copy.
const QString probe_kind = QStringLiteral("kind");

} // namespace

// The opener hands keys to screens: a new screen opens on the key, an open
// one shows the key asked for unless typed input would be lost, and a
// screen opened from a menu gets the key it was last opened with.
class tst_opener : public QObject {
    Q_OBJECT

    QMdiArea* area_ = nullptr;
    test::dialogue_recorder dialogues_;
    QStringList& shown_ = dialogues_.shown;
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
        dialogues_.start();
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
        dialogues_.stop();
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

    // A registered record screen is made on the current login with the
    // declaration it was registered with, opens on the opener's key and is
    // a child window only when registered as one.
    void record_screens_register_once_data()
    {
        QTest::addColumn<bool>("child");
        QTest::addColumn<QVariant>("key");
        QTest::newRow("child window at a key") << true << QVariant(7);
        QTest::newRow("own window from a menu") << false << QVariant();
    }
    void record_screens_register_once()
    {
        QFETCH(bool, child);
        QFETCH(QVariant, key);
        const QString name = QStringLiteral("probe_screen");
        kit::add_record_screen<probe_screen>(name, child, std::cref(probe_kind));
        auto forget = qScopeGuard([&] { form_registry::instance().remove(name); });
        form_args args;
        if (key.isValid())
            args.insert(QStringLiteral("key"), key);
        std::unique_ptr<QWidget> made(form_registry::instance().create(name, args));
        auto* screen = dynamic_cast<probe_screen*>(made.get());
        QVERIFY(screen);
        QCOMPARE(screen->kind_at, &probe_kind);
        QCOMPARE(screen->state_at, &current_login());
        QCOMPARE(screen->opened_at, key);
        QCOMPARE(is_child_form(screen), child);
    }

    // A form declared again replaces its declaration in place: what was
    // looked up stays valid and shows the new declaration, the opener opens
    // the new one, and the form is held once.
    void declared_forms_replace_in_place()
    {
        struct probe_decl {
            QString form;
            QString caption;
        };
        kit::declared_forms<probe_decl> held;
        const auto make = [](const probe_decl& d, const form_args&) -> QWidget* {
            auto* w = new QWidget;
            w->setWindowTitle(d.caption);
            return w;
        };
        auto forget = qScopeGuard([] { form_registry::instance().remove(QStringLiteral("probe_decl")); });
        held.add({QStringLiteral("other"), QStringLiteral("دیگر")}, make);
        form_registry::instance().remove(QStringLiteral("other"));
        const probe_decl& first = held.add({QStringLiteral("probe_decl"), QStringLiteral("یک")}, make);
        held.add({QStringLiteral("probe_decl"), QStringLiteral("دو")}, make);
        QCOMPARE(held.of(QStringLiteral("probe_decl")), &first);
        QCOMPARE(first.caption, QStringLiteral("دو"));
        QCOMPARE(held.all().size(), size_t(2));
        QVERIFY(!held.of(QStringLiteral("none")));
        std::unique_ptr<QWidget> made(form_registry::instance().create(QStringLiteral("probe_decl")));
        QVERIFY(made);
        QCOMPARE(made->windowTitle(), QStringLiteral("دو"));
    }
};

KAVON_TEST_MAIN(tst_opener)
#include "tst_opener.moc"
