// The period dialogs of both editions over the three letter kinds, on the
// engine under test: the dates each action proposes (finalising,
// un-finalising, final-finalising), what a range changes and logs, the
// letters final for good, the refusals (a start after the end, a missing
// right) changing and logging nothing, other kinds and companies left
// alone; and the windows as the letter screens, the menu and the settings
// screens open them.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "kit/finalise/finalise_dialog.h"
#include "kit/finalise/period_finalise.h"
#include "kit/finalise/period_range_panel.h"
#include "kit/finalise/unfinalise_screen.h"
#include "kit/opener.h"
#include "kit/session.h"
#include "kit/settings/settings_page.h"
#include "secretariat/admin/unfinal_form.h"
#include "secretariat/finalise/period_finalise.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "secretariat/secretariat_forms.h"
#include "services/login_state.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;
using kit::period_action;

namespace {

const QString blank = QStringLiteral("    /  /  ");

// One edition: its finalise dialogs and their log texts by kind, its
// un-finalise window and menu right, its update flag and the right of its
// settings screen (which opens the final-finalise window).
struct edition_row {
    const char* name;
    const char* finalise_form[3];
    const char* finalise_prefix[3];
    const char* unfinal_form;
    const char* unfinal_right;
    const char* setup_right;
    bool automation;
};

const edition_row editions[] = {
    {"secretariat",
     {"kavon_nameh_in_final", "kavon_nameh_out_final", "kavon_nameh_int_final"},
     {" اسناد کاونخانه نامه هاي وارده از تاريخ ", " اسناد کاونخانه نامه هاي صادره از تاريخ ",
      " اسناد کاونخانه نامه هاي داخلي از تاريخ "},
     "kavon_unfinal", "MENU_KAVON_UNFINAL", "menu_kavon_setup", false},
    {"automation",
     {"kavon_auto_nameh_in_final", "kavon_auto_nameh_out_final", "kavon_auto_nameh_int_final"},
     {" اسناد اتوماسيون اداري نامه هاي وارده از تاريخ ", " اسناد کاونخانه نامه هاي صادره از تاريخ ",
      " اسناد اتوماسيون اداري نامه هاي داخلي از تاريخ "},
     "kavon_auto_unfinal", "MENU_KAVON_AUTO_UNFINAL", "menu_kavon_auto_setup", true},
};

// The un-finalise and final-finalise log texts, the same in both editions.
const char* const list_prefix[3] = {" اسناد کاونخانه نامه هاي وارده از تاريخ ",
                                    " اسناد کاونخانه نامه هاي صادره از تاريخ ",
                                    " اسناد کاونخانه نامه هاي داخلي از تاريخ "};

const char* action_name(period_action a)
{
    return a == period_action::finalise ? "finalise" : a == period_action::unfinalise ? "unfinalise" : "final-finalise";
}

// A row of a table over editions, actions and kinds.
QTestData& new_row(const edition_row& e, period_action a, int kind, const char* what)
{
    return QTest::newRow(qPrintable(QStringLiteral("%1 %2 kind %3: %4")
                                        .arg(QLatin1String(e.name), QLatin1String(action_name(a)))
                                        .arg(kind)
                                        .arg(QLatin1String(what))))
           << QString::fromLatin1(e.name) << int(a) << kind;
}

const edition_row& edition_named(const QString& name)
{
    return QLatin1String(editions[0].name) == name ? editions[0] : editions[1];
}

} // namespace

class tst_secretariat_period : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    login_state state_;
    test::dialogue_recorder dialogues_;

    // Both editions' update flags and every right of the dialogs, or none
    // of them.
    void grant(bool all = true)
    {
        rights_result r;
        r.flags.right_kavon_auto_updateable = all;
        r.flags.right_kavon_updateable = all;
        if (all)
            for (const edition_row& e : editions) {
                r.held.insert(QString::fromLatin1(e.unfinal_right));
                r.held.insert(QString::fromLatin1(e.setup_right).toUpper());
            }
        current_rights().set(r);
    }

    // "number:date[:final[:final_final]]" letters of a kind in a company;
    // the final ones were finalised by "علي".
    void put(int kind, const QString& items, short company = 1)
    {
        for (const QString& item : items.split(u' ', Qt::SkipEmptyParts)) {
            const QStringList p = item.split(u':');
            const int final = p.value(2).toInt();
            test::put_letter(*conn_, kind, p[0].toLongLong(), {}, p[1], company, final);
            conn_->exec(QStringLiteral("UPDATE kavon_sanad SET person_ok = ?, final_final = ? WHERE no_sanad = ? "
                                       "AND daftar_num = ? AND company = ?"),
                        {final ? QStringLiteral("علي") : QString(), p.value(3).toInt(), kind, p[0].toLongLong(),
                         company});
        }
    }

    // A kind's letters of a company as "number:final:final_final:person_ok".
    QString state_of(int kind, short company = 1)
    {
        QStringList out;
        for (const QVariantList& r : conn_->rows(
                 QStringLiteral("SELECT daftar_num, final, final_final, person_ok FROM kavon_sanad WHERE no_sanad = ? "
                                "AND company = ? ORDER BY daftar_num"),
                 {kind, company}))
            out << QStringLiteral("%1:%2:%3:%4").arg(r[0].toString(), r[1].toString(), r[2].toString(),
                                                    r[3].toString().trimmed());
        return out.join(u' ');
    }

    // Every letter but those of the kind in company 1.
    QString neighbours(int kind)
    {
        QStringList out;
        for (int other = 1; other <= 3; ++other)
            out << state_of(other, 2) << (other == kind ? QString() : state_of(other));
        return out.join(u'|');
    }

    // Letters of the other kinds and of another company inside every range
    // the tests take, some final, some final for good.
    void put_neighbours(int kind)
    {
        for (int other = 1; other <= 3; ++other) {
            put(other, QStringLiteral("81:1403/01/15:1 82:1403/01/16 83:1403/01/01:1:1 84:1406/01/01"), 2);
            if (other != kind)
                put(other, QStringLiteral("71:1403/01/15:1 72:1403/01/16 73:1402/01/01:1:1 74:1406/01/01"));
        }
    }

    // The member an edition's action runs for a kind: the letter screen's
    // dialog, the un-finalise window's entry, the final-finalise window's
    // entry (the same window for both editions).
    const finalise_member& member(const edition_row& e, period_action action, int kind)
    {
        const auto* decl = action == period_action::unfinalise
                               ? (e.automation ? &unfinal_screen() : &secretariat_unfinal_screen())
                               : &final_final_screen();
        if (action == period_action::finalise) {
            const finalise_member* m = nullptr;
            for (const auto* list : {&finalise_members(), &secretariat_finalise_members()})
                for (const finalise_member& f : *list)
                    if (f.form_name == QLatin1String(e.finalise_form[kind - 1]))
                        m = &f;
            if (!m)
                qFatal("no member %s", e.finalise_form[kind - 1]);
            return *m;
        }
        return *decl->members.at(size_t(kind - 1));
    }

    kit::period_finalise rules(const edition_row& e, period_action action, int kind)
    {
        kit::period_finalise r(member(e, action, kind), kit::store_login(state_), action);
        if (action == period_action::final_finalise)
            r.require_right(QLatin1String(e.setup_right));
        return r;
    }

    QVariantList log_row()
    {
        const auto rows = conn_->rows(QStringLiteral("SELECT amal, attach, serial, name, company FROM kavon_carbar_control"));
        return rows.size() == 1 ? rows.front() : QVariantList();
    }
    int log_rows() { return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_carbar_control")).toInt(); }

    template <class W>
    W* open_child(QMdiArea* area)
    {
        for (QMdiSubWindow* sub : area->subWindowList())
            if (auto* w = qobject_cast<W*>(sub->widget()))
                return w;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        test::create_tables(*conn_, test::letter_tables + test::letter_screen_tables);
    }

    void init()
    {
        test::clear_letter_tables(*conn_);
        grant();
        state_ = test::admin_session(conn_, 7, 1);
        state_.current_user_name = QStringLiteral("مهدي");
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // What each action proposes for each kind in each edition: none, none
    // final, all final, and some final for good (the highest number of
    // those shown, not the number of the latest). Other kinds and the other
    // company play no part.
    void proposal_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        const char* none_final = "1:1403/01/05 2:1403/02/10 3:1403/01/20";
        const char* all_final = "1:1403/01/05:1 2:1403/01/20:1";
        const char* for_good = "5:1403/01/10:1:1 2:1403/01/20:1:1 3:1403/01/25:1 4:1403/02/10";
        for (const edition_row& e : editions)
            for (int kind = 1; kind <= 3; ++kind)
                for (const period_action a :
                     {period_action::finalise, period_action::unfinalise, period_action::final_finalise}) {
                    const auto row = [&](const char* what) -> QTestData& { return new_row(e, a, kind, what); };
                    switch (a) {
                    case period_action::finalise:
                        row("none") << "" << blank << blank << blank;
                        row("none final") << none_final << blank << "1403/01/05" << "1403/02/10";
                        row("all final") << all_final << "1403/01/20" << "1403/01/20" << "1403/01/20";
                        row("some for good") << for_good << "1403/01/25" << "1403/01/25" << "1403/02/10";
                        break;
                    case period_action::unfinalise:
                        row("none") << "" << blank << blank << blank;
                        row("none final") << none_final << blank << "1403/01/05" << "1403/02/10";
                        row("all final") << all_final << "1403/01/20" << "1403/01/05" << "1403/01/20";
                        row("some for good") << for_good << "1403/01/25" << "1403/01/10" << "1403/01/25";
                        break;
                    case period_action::final_finalise:
                        row("none") << "" << "" << blank << blank;
                        row("none final") << none_final << "" << blank << blank;
                        row("all final") << all_final << "" << "1403/01/05" << "1403/01/20";
                        row("some for good") << for_good << "5" << "1403/01/20" << "1403/01/25";
                        break;
                    }
                }
    }

    void proposal()
    {
        QFETCH(QString, edition);
        QFETCH(int, action);
        QFETCH(int, kind);
        QFETCH(QString, letters);
        QFETCH(QString, last);
        QFETCH(QString, from);
        QFETCH(QString, to);
        put(kind, letters);
        for (int other = 1; other <= 3; ++other) {
            put(other, QStringLiteral("91:1401/01/01:1:1 92:1406/01/01:1:1 93:1406/02/01"), 2);
            if (other != kind)
                put(other, QStringLiteral("71:1401/01/01:1:1 72:1406/01/01 73:1406/02/01:1:1"));
        }
        const kit::finalise_range r = rules(edition_named(edition), period_action(action), kind).proposal();
        QCOMPARE(r.last_final, last);
        QCOMPARE(r.from, from);
        QCOMPARE(r.to, to);
    }

    // A range changes the kind's letters of the company dated inside it,
    // both ends included, with one log row in the action's words. Finalising
    // stamps the user's name; un-finalising skips letters final for good and
    // keeps the finaliser's name; final-finalising takes final letters only.
    // A start after the end and a missing right are refused with nothing
    // changed or logged; other kinds and the other company are untouched.
    void run_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("after");
        const QString before = QStringLiteral("1:1:0:علي 2:0:0: 3:1:1:علي 4:1:0:علي 5:1:0:علي 6:0:0:");
        for (const edition_row& e : editions)
            for (int kind = 1; kind <= 3; ++kind)
                for (const period_action a :
                     {period_action::finalise, period_action::unfinalise, period_action::final_finalise}) {
                    const auto row = [&](const char* what) -> QTestData& { return new_row(e, a, kind, what); };
                    const char* after = a == period_action::finalise
                                            ? "1:1:0:مهدي 2:1:0:مهدي 3:1:1:مهدي 4:1:0:مهدي 5:1:0:علي 6:0:0:"
                                        : a == period_action::unfinalise
                                            ? "1:0:0:علي 2:0:0: 3:1:1:علي 4:0:0:علي 5:1:0:علي 6:0:0:"
                                            : "1:1:1:علي 2:0:0: 3:1:1:علي 4:1:1:علي 5:1:0:علي 6:0:0:";
                    row("both ends included") << "1403/01/10" << true << QString() << after;
                    row("start after the end") << "1403/01/21" << true << kit::finalise_texts::range_reversed << before;
                    row("without the right") << "1403/01/10" << false << kit::finalise_texts::no_right << before;
                }
    }

    void run()
    {
        QFETCH(QString, edition);
        QFETCH(int, action);
        QFETCH(int, kind);
        QFETCH(QString, from);
        QFETCH(bool, right);
        QFETCH(QString, refusal);
        QFETCH(QString, after);
        const QString to = QStringLiteral("1403/01/20");
        const edition_row& e = edition_named(edition);
        put(kind, QStringLiteral("1:1403/01/10:1 2:1403/01/12 3:1403/01/20:1:1 4:1403/01/15:1 5:1403/02/01:1 "
                                 "6:1403/01/09"));
        put_neighbours(kind);
        const QString around = neighbours(kind);
        grant(right);

        const store::save_outcome out = rules(e, period_action(action), kind).run(from, to);
        QCOMPARE(out.message, refusal);
        QCOMPARE(out.ok(), refusal.isEmpty());
        QCOMPARE(state_of(kind), after);
        QCOMPARE(neighbours(kind), around);
        QCOMPARE(log_rows(), refusal.isEmpty() ? 1 : 0);
        if (!refusal.isEmpty())
            return;
        const period_action a = period_action(action);
        const QString amal = a == period_action::finalise     ? QStringLiteral("قطعي نمودن")
                             : a == period_action::unfinalise ? QStringLiteral("غير قطعي نمودن")
                                                              : QStringLiteral("قطعي نهايي نمودن");
        const char* prefix = a == period_action::finalise ? e.finalise_prefix[kind - 1] : list_prefix[kind - 1];
        QCOMPARE(log_row(), (QVariantList{amal, QString::fromUtf8(prefix) + from + QStringLiteral(" تا تاريخ ") + to, 7,
                                          QStringLiteral("مهدي"), 1}));
    }

    // The secretariat's letter screens open their own kind's dialog with its
    // caption; it proposes, asks, finalises with its notice and stays open.
    void letter_screens_open_their_dialog_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::newRow("incoming") << 1 << "kavon_nameh_in_final" << "فرم قطعي نمودن نامه هاي وارده & کاونخانه";
        QTest::newRow("outgoing") << 2 << "kavon_nameh_out_final" << "فرم قطعي نمودن نامه هاي صادره & کاونخانه";
        QTest::newRow("internal") << 3 << "kavon_nameh_int_final" << "فرم قطعي نمودن نامه هاي داخلي & کاونخانه";
    }

    void letter_screens_open_their_dialog()
    {
        QFETCH(int, kind);
        QFETCH(QString, form);
        QFETCH(QString, caption);
        put(kind, QStringLiteral("1:1403/01/05:1 2:1403/01/10 3:1403/01/20"));
        current_login() = state_;
        register_secretariat_forms();
        letter_form screen(letter_variant_of(kind, letters::letter_edition::secretariat), state_);
        screen.machine();
        QString opened, title, from, to, notice;
        bool stays = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<kit::finalise_dialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = dialog->objectName();
            title = dialog->windowTitle();
            from = dialog->from_box()->text();
            to = dialog->to_box()->text();
            dialogues_.answer = 1;
            stays = dialog->finalise() && dialog->isVisible();
            dialog->close();
        });
        screen.final_button()->click();
        QCOMPARE(opened, form);
        QCOMPARE(title, caption);
        QCOMPARE(from, QStringLiteral("1403/01/05"));
        QCOMPARE(to, QStringLiteral("1403/01/20"));
        QVERIFY(stays);
        QCOMPARE(dialogues_.shown, (QStringList{kit::finalise_texts::question, kit::finalise_texts::done}));
        QCOMPARE(state_of(kind), QStringLiteral("1:1:0:مهدي 2:1:0:مهدي 3:1:0:مهدي"));
    }

    // The menu's un-finalise window lists the three kinds, its end fixed;
    // it runs under its menu right, says done and stays.
    void unfinalise_window()
    {
        put(1, QStringLiteral("1:1403/01/05:1 2:1403/01/10:1 3:1403/01/20:1:1"));
        put(2, QStringLiteral("1:1403/03/05:1 2:1403/03/10"));
        current_login() = state_;
        register_secretariat_forms();
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1200, 800));
        QVERIFY(open_form(QStringLiteral("kavon_unfinal")));
        auto* screen = open_child<kit::unfinalise_screen>(area);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QStringLiteral("فرم غير قطعي نمودن & کاونخانه "));
        QComboBox* list = screen->kinds();
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(2), QStringLiteral("نامه هاي داخلي"));
        kit::period_range_panel* range = screen->range();
        QVERIFY(range->to_box()->isReadOnly());
        QVERIFY(!range->from_box()->isReadOnly());
        QCOMPARE(range->from_value(), QStringLiteral("1403/01/05"));
        QCOMPARE(range->to_value(), QStringLiteral("1403/01/20"));
        screen->choose(1);
        QCOMPARE(range->last_box()->text(), QStringLiteral("1403/03/05"));

        screen->choose(0);
        dialogues_.answer = 1;
        screen->button(QStringLiteral("ok"))->click();
        QCOMPARE(dialogues_.shown, (QStringList{kit::finalise_texts::question, kit::finalise_texts::reopen_done}));
        QCOMPARE(state_of(1), QStringLiteral("1:0:0:علي 2:0:0:علي 3:1:1:علي"));
        QCOMPARE(area->subWindowList().size(), 1);

        grant(false);
        dialogues_.shown.clear();
        QVERIFY(!screen->unfinalise());
        QCOMPARE(dialogues_.shown, QStringList{kit::finalise_texts::no_right});
    }

    // The final-finalise window, as each edition's settings screen opens
    // it: the start fixed, the end typed, both notes; it runs under the
    // opener's right, with no notice, and stays open.
    void final_finalise_window_data()
    {
        QTest::addColumn<QString>("opener_right");
        QTest::addColumn<QString>("other_right");
        QTest::newRow("secretariat settings") << "menu_kavon_setup" << "menu_kavon_auto_setup";
        QTest::newRow("automation settings") << "menu_kavon_auto_setup" << "menu_kavon_setup";
    }

    void final_finalise_window()
    {
        QFETCH(QString, opener_right);
        QFETCH(QString, other_right);
        put(3, QStringLiteral("4:1403/01/05:1:1 2:1403/01/10:1 3:1403/01/20:1 5:1403/02/01"));
        current_login() = state_;
        register_secretariat_forms();
        QMainWindow main;
        QMdiArea* area = test::make_form_host(main, QSize(1200, 800));
        QVERIFY(open_form(QStringLiteral("kavon_final_final"), {{kit::opener_right_arg, opener_right}}));
        auto* screen = open_child<kit::unfinalise_screen>(area);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QStringLiteral("فرم قطعي نهايي نمودن & کاونخانه "));
        QVERIFY(screen->findChild<QLabel*>(QStringLiteral("Label6")));
        kit::period_range_panel* range = screen->range();
        QCOMPARE(range->last_caption()->text(), QStringLiteral("شماره رديف آخرين نامه قطعي نهايي شده"));
        QVERIFY(range->from_box()->isReadOnly());
        QVERIFY(!range->to_box()->isReadOnly());
        QCOMPARE(range->last_box()->text(), QString());
        screen->choose(2);
        QCOMPARE(range->last_box()->text(), QStringLiteral("4"));
        QCOMPARE(range->from_value(), QStringLiteral("1403/01/05"));
        QCOMPARE(range->to_value(), QStringLiteral("1403/01/20"));

        // The other settings screen's right is not the opener's.
        rights_result r;
        r.held.insert(other_right.toUpper());
        current_rights().set(r);
        QVERIFY(!screen->unfinalise());
        QCOMPARE(dialogues_.shown, QStringList{kit::finalise_texts::no_right});

        r.held = {opener_right.toUpper()};
        current_rights().set(r);
        dialogues_.shown.clear();
        range->to_box()->setText(QStringLiteral("1403/01/10"));
        dialogues_.answer = 1;
        QVERIFY(screen->unfinalise());
        QCOMPARE(dialogues_.shown, QStringList{kit::finalise_texts::question});
        QCOMPARE(state_of(3), QStringLiteral("2:1:1:علي 3:1:0:علي 4:1:1:علي 5:0:0:"));
        QCOMPARE(log_row().value(0).toString(), QStringLiteral("قطعي نهايي نمودن"));
        QCOMPARE(area->subWindowList().size(), 1);
    }
};

KAVON_DB_TEST_MAIN(tst_secretariat_period)
#include "tst_secretariat_period.moc"
