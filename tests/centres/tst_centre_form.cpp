#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "access/user_rights.h"
#include "centres/centre_form.h"
#include "centres/centre_kind.h"
#include "database/connection.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_repository.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::centres;

namespace {
QString u(const char* text) { return QString::fromUtf8(text); }
}

// The centre register as a person uses it: its class box offers what the
// class list holds now, a class not picked from the list is refused, and a
// new centre is stored padded, active and with its class.
class tst_centre_form : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    login_state state_;
    QStringList shown_;
    short answer_ = 1;

    QStringList offered(QComboBox* box)
    {
        box->showPopup();
        box->hidePopup();
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {"center", "projeh", "list_group", "tables_status", "carbar_control", "hasab_hasab",
                                     "center_collection"});
    }

    void init()
    {
        for (const char* t : {"center", "list_group", "tables_status", "carbar_control"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        state_ = test::admin_session(conn_, 1, 1);
        rights_result r;
        r.held.insert(QStringLiteral("MENU_AMKAN_UPDATEABLE"));
        current_rights().set(r);
        test::record_dialogues(shown_, answer_);
    }

    void cleanup() { test::stop_recording_dialogues(); }

    // A class saved in the class list (by this or another station) is
    // offered the next time the box drops down, in Persian order.
    void class_box_follows_the_list()
    {
        centre_form form(centre(), state_);
        form.show();
        const masterdata::list_definition& classes = *masterdata::find_list(QStringLiteral("list_tabag_center"));
        masterdata::list_repository(*conn_).replace(classes, 1, {{u("توليدي"), {}}});
        QCOMPARE(offered(form.class_box()), (QStringList{QString(), u("توليدي")}));
        masterdata::list_repository(*conn_).replace(classes, 1, {{u("توليدي"), {}}, {u("اداري"), {}}});
        QCOMPARE(offered(form.class_box()), (QStringList{QString(), u("اداري"), u("توليدي")}));
    }

    void new_centre_is_stored_padded_with_its_class()
    {
        masterdata::list_repository(*conn_).replace(*masterdata::find_list(QStringLiteral("list_tabag_center")), 1,
                                                    {{u("اداري"), {}}});
        centre_form form(centre(), state_);
        form.show();
        form.append();
        QVERIFY(form.field_as<QCheckBox>(QStringLiteral("mactive"))->isChecked());
        form.box(QStringLiteral("Mcenter_code"))->setText(QStringLiteral("7"));
        form.box(QStringLiteral("Mcenter_name"))->setText(u("فروش"));
        form.class_box()->setEditText(u("ناشناس"));
        QVERIFY(!form.save());
        QCOMPARE(shown_.size(), 1);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT count(*) FROM center")).toInt(), 0);
        offered(form.class_box());
        form.class_box()->setEditText(u("اداري"));
        QVERIFY(form.save());
        const auto rows = conn_->rows(QStringLiteral("SELECT center_code, center_name, center_tabag, active FROM center"));
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].at(0).toString(), QStringLiteral("007"));
        QCOMPARE(rows[0].at(2).toString(), u("اداري"));
        QCOMPARE(rows[0].at(3).toInt(), 1);
    }
};

KAVON_DB_TEST_MAIN(tst_centre_form)
#include "tst_centre_form.moc"
