/*
 * Checks that the main window's menu items lead to the party screens and that a screen already
 * open is reused. The tables and three persons are set up once; the test then signs in, registers
 * the forms, hands the rights to both the program and the window, and triggers the items. The
 * screens are recognised by the object names of the widgets in the window's sub-windows. Last, a
 * form is opened by name with a key, and the card already open must move to that person.
 */
#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

#include "access/right_keys.h"
#include "access/user_rights.h"
#include "app/mainwindow/main_kavon.h"
#include "database/connection.h"
#include "kit/opener.h"
#include "parties/parties_forms.h"
#include "parties/person_form.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/test_database.h"

using namespace kavon;

// The party screens are reached from their menu items in the main window,
// and a second opening with a key shows that person in the open card.
class tst_party_menus : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;

    // Lists a name once for each sub-window showing it, so repeats are kept and count() can tell a
    // reused screen from a second one.
    QStringList open_screens(QMdiArea* area)
    {
        QStringList out;
        for (QMdiSubWindow* s : area->subWindowList())
            if (s->widget())
                out << s->widget()->objectName();
        return out;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {"file_person", "file_person_tel", "file_person_member", "file_shakhes",
                                     "file_person_part", "file_sanad_save", "file_setup", "file_collection", "pictures",
                                     "data_public", "carbar_control", "tables_status", "stock_part", "list_group",
                                     "sale_visitor", "sale_porsant_matrix", "hasab_hasab"});
        // With three persons on file, showing 00001 is a real choice by key and not the only
        // record there is.
        conn_->exec("INSERT INTO file_person (serial, name, family, no_person, company, active) VALUES "
                    "('00001', 'a', 'b', 1, 1, 1), ('00002', '', 'c', 2, 1, 1), ('00003', 'd', 'e', 1, 1, 1)");
    }
    void cleanupTestCase() { conn_.reset(); }

    void party_screens_open_from_their_menu_items()
    {
        current_login() = test::admin_session(conn_, 7, 1);
        parties::register_party_forms();
        main_kavon w(current_login());
        login_state keys;
        fill_right_keys(keys);
        rights_result r = compute_rights(keys.right_keys, {"MENU_FILE", "MENU_FILE_REAL", "MENU_FILE_UNREAL",
                                                           "MENU_FILE_SETUP", "MENU_FILE_COLLECTION"});
        r.flags.right_file_updateable = true;
        // The rights go to the program and to the window, and the menus are refreshed after both,
        // so the items are enabled by the time they are triggered.
        current_rights().set(r);
        w.apply_rights(r);
        w.refresh_menus();
        w.show();
        auto* area = w.findChild<QMdiArea*>();
        QVERIFY(area);
        for (const char* item : {"menu_file_real", "menu_file_unreal", "MENU_FILE_SETUP", "menu_file_collection"}) {
            QAction* a = w.action(QLatin1String(item));
            // The item's name is given as the message, since a bare failure inside the loop would
            // not say which of the four it was.
            QVERIFY2(a && a->isEnabled(), item);
            a->trigger();
        }
        const QStringList open = open_screens(area);
        QVERIFY(open.contains(QStringLiteral("FILE_real")));
        QVERIFY(open.contains(QStringLiteral("FILE_unreal")));
        QVERIFY(open.contains(QStringLiteral("file_setup")));
        QVERIFY(open.contains(QStringLiteral("file_collection")));

        // Another module hands a code over: the open card shows it.
        QVERIFY(open_form(QStringLiteral("FILE_real"), {{QStringLiteral("key"), QStringLiteral("00001")}}));
        parties::person_form* card = nullptr;
        // The type alone is not enough to pick the card: person_form has kinds, so the kind
        // decides which window is the one asked for.
        for (QMdiSubWindow* s : area->subWindowList())
            if (auto* f = qobject_cast<parties::person_form*>(s->widget()); f && f->kind() == parties::person_kind::natural)
                card = f;
        QVERIFY(card);
        QCOMPARE(card->field_as<QLineEdit>(QStringLiteral("mserial"))->text(), QStringLiteral("00001"));
        // The menu item had opened this screen already, so opening it by name must leave one
        // window and not two.
        QCOMPARE(open_screens(area).count(QStringLiteral("FILE_real")), 1);
        // Closes the screens while the main window and the rights they were opened with still
        // exist.
        area->closeAllSubWindows();
    }
};

KAVON_DB_TEST_MAIN(tst_party_menus)
#include "tst_party_menus.moc"
