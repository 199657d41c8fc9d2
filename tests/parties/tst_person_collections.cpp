#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "kit/opener.h"
#include "parties/person_collections.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/company_database.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::parties;
using store::collection_member;
using store::member_collection;
using test::count;

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

const companies::log_actor actor{1, QStringLiteral("مدير"), 1};

} // namespace

// Person collections on both engines: natural and legal persons in one
// numbered list named from the shared person list, lists handed over from
// the party screens, the delete closing the gap, a member's card opened by
// its kind.
class tst_person_collections : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;
    QStringList& shown_ = dialogues_.shown;
    short& answer_ = dialogues_.answer;

    QStringList members_of(int serial)
    {
        QStringList out;
        for (const QVariantList& r : conn_->rows(QStringLiteral("SELECT person, no_person, radif FROM file_collection WHERE "
                                                                "company = 1 AND serial = ? ORDER BY radif"),
                                                 {serial}))
            out << QStringLiteral("%1/%2/%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
        return out;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {"file_person", "file_collection", "file_setup", "carbar_control", "tables_status"});
    }
    void cleanupTestCase() { conn_.reset(); }

    void init()
    {
        fixture_.wipe();
        conn_->exec("INSERT INTO file_person (serial, name, family, laghab, no_person, company, active) VALUES "
                    "('00001', 'a', 'b', '', 1, 1, 1), ('00002', '', 'c', 'x', 2, 1, 1), ('00003', 'd', 'e', '', 1, 1, 1)");
        state_ = test::admin_session(conn_, 7, 1);
        rights_result r;
        r.flags.right_file_updateable = true;
        r.flags.right_file_deleteable = true;
        current_rights().set(r);
        dialogues_.start();
    }
    void cleanup()
    {
        dialogues_.stop();
        set_form_gate({});
    }

    // A list handed over takes the company's largest number plus one, its
    // persons counted from 1 with the kind of the screen; the shared name
    // is no refusal, another company's numbers do not count.
    void listed_persons_become_a_collection()
    {
        conn_->exec("INSERT INTO file_collection (serial, name, person, no_person, radif, company) VALUES "
                    "(7, 'g', '00001', 1, 0, 1), (12, 'h', '00001', 1, 0, 2)");
        store::member_collections store(*conn_, person_collection_decl(), 1);
        member_collection listed;
        listed.name = u("مجموعه اشخاص نمونه");
        listed.lines = {{"00002", {}, 2}, {"00003", {}, 2}, {"00001", {}, 2}};
        QCOMPARE(store.create_listed(listed, 1, actor).key.toInt(), 8);
        QCOMPARE(members_of(8), (QStringList{"00002/2/1", "00003/2/2", "00001/2/3"}));
        QCOMPARE(store.create_listed(listed, 1, actor).key.toInt(), 9);
        QCOMPARE(count(*conn_, "SELECT count(DISTINCT serial) FROM file_collection WHERE company = 1 AND name = ?",
                       {listed.name}),
                 2);
    }

    // A company without collections opens empty at "0" with only "new";
    // a code is taken only as the shared list has it, and names its
    // member and kind; the kinds are stored with the grid positions.
    void members_from_the_shared_list()
    {
        person_collection_form f(state_);
        f.show();
        QCOMPARE(f.field_as<QLineEdit>(QStringLiteral("mserial"))->text(), QStringLiteral("0"));
        QVERIFY(f.button(record::record_button::append)->isEnabled());
        QVERIFY(!f.button(record::record_button::update)->isEnabled());
        QVERIFY(!f.button(record::record_button::next)->isEnabled());
        f.append();
        QVERIFY(!f.set_line(0, QStringLiteral("0001")));
        QCOMPARE(shown_.size(), 1);
        QVERIFY(f.set_line(0, QStringLiteral(" 00002 ")));
        QVERIFY(f.set_line(1, QStringLiteral("00003")));
        QCOMPARE(f.line(0), (collection_member{"00002", "c  x", 2}));
        QCOMPARE(f.line(1).name, QStringLiteral("e d"));
        f.name_box()->setText(u("مشتريان"));
        QVERIFY(f.save());
        QCOMPARE(members_of(1), (QStringList{"00002/2/0", "00003/1/1"}));
        QCOMPARE(count(*conn_, "SELECT count(*) FROM carbar_control WHERE attach = ? AND amal = ?",
                       {u(" مجموع اشخاص به شماره 1"), u("درج")}),
                 1);

        // A member the shared list no longer holds shows unnamed, kind 0,
        // and the next save drops it.
        conn_->exec("UPDATE file_collection SET person = '00009' WHERE radif = 0");
        QVERIFY(f.show_key(1));
        QCOMPARE(f.line(0), (collection_member{"00009", "", 0}));
        QVERIFY(f.save());
        QCOMPARE(members_of(1), (QStringList{"00003/1/1"}));
    }

    void name_taken_unless_loaded()
    {
        store::member_collections store(*conn_, person_collection_decl(), 1);
        member_collection c;
        c.name = u("مشتري");
        c.lines = {{"00001", "b a", 1}};
        QVERIFY(store.create(c, actor).ok());
        c.name = u("مشتري ");
        QCOMPARE(store.create(c, actor).message, store::collection_name_taken());
        const member_collection loaded = *store.load(1);
        QVERIFY(store.update(c, loaded, actor).ok());
        c.lines = {{" ", "", 0}};
        QCOMPARE(store.update(c, *store.load(1), actor).message, u(" شخص وارد نشده است .... ثبت امكان پذير نيست "));
    }

    // Deleting collection 2 of four turns 3 and 4 into 2 and 3 and shows
    // the new 2; deleting the only collection leaves the empty state.
    void delete_closes_the_gap()
    {
        for (int n = 1; n <= 4; ++n)
            conn_->exec("INSERT INTO file_collection (serial, name, person, no_person, radif, company) VALUES "
                        "(?, ?, '00001', 1, 0, 1)",
                        {n, QStringLiteral("c%1").arg(n)});
        person_collection_form f(state_);
        f.show();
        QVERIFY(f.show_key(2));
        f.remove();
        QCOMPARE(f.field_as<QLineEdit>(QStringLiteral("mserial"))->text(), QStringLiteral("2"));
        QCOMPARE(f.name_box()->text(), QStringLiteral("c3"));
        QCOMPARE(count(*conn_, "SELECT max(serial) FROM file_collection WHERE company = 1"), 3);
        QCOMPARE(count(*conn_, "SELECT serial FROM file_collection WHERE name = 'c4'"), 3);

        conn_->exec("DELETE FROM file_collection WHERE serial <> 1");
        QVERIFY(f.show_key(1));
        f.remove();
        QCOMPARE(f.field_as<QLineEdit>(QStringLiteral("mserial"))->text(), QStringLiteral("0"));
        QVERIFY(!f.button(record::record_button::remove)->isEnabled());
    }

    // "m_person": kind 1 opens the natural-person card, any other kind the
    // legal-person card, at the member's code; nothing for an empty line.
    void member_card_by_kind_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("screen");
        QTest::newRow("natural") << "00001" << "FILE_real";
        QTest::newRow("legal") << "00002" << "FILE_unreal";
        QTest::newRow("empty line") << "" << "";
    }
    void member_card_by_kind()
    {
        QFETCH(QString, code);
        QFETCH(QString, screen);
        QString asked;
        set_form_gate([&asked](const QString& name) {
            asked = name;
            return false;
        });
        person_collection_form f(state_);
        f.show();
        f.append();
        if (!code.isEmpty())
            QVERIFY(f.set_line(0, code));
        f.lines()->setCurrentCell(0, 0);
        f.findChild<QPushButton*>(QStringLiteral("m_person"))->click();
        QCOMPARE(asked, screen);
    }
};

KAVON_DB_TEST_MAIN(tst_person_collections)
#include "tst_person_collections.moc"
