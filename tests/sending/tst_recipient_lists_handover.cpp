#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include "access/user_rights.h"
#include "app/mainwindow/main_kavon.h"
#include "app/mainwindow/main_toolbar.h"
#include "database/connection.h"
#include "kit/grid/data_grid.h"
#include "kit/opener.h"
#include "parties/person_contacts.h"
#include "parties/person_form.h"
#include "sending/sending_forms.h"
#include "sending/fax_form.h"
#include "sending/sending_screen.h"
#include "services/login_state.h"
#include "services/ui/show_form.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::sending;

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

// The tables the person screen reads and the fax screen's own.
const QStringList tables{
    "file_person", "file_person_tel", "file_person_member", "file_shakhes", "file_person_part", "file_sanad_save",
    "file_setup", "file_collection", "pictures", "data_public", "carbar_control", "tables_status", "stock_part",
    "list_group", "sale_porsant_matrix", "sale_masir", "sale_book", "sale_porsant", "sale_takhfif", "sale_price",
    "hasab_hasab", "nagad_sanad", "stock_book", "stock_to_stock", "stock_movagat", "kavon_sanad", "monshi_rozaneh",
    "kharid_request_person", "sale_visitor", "sale_request", "sale_pas_barg", "sale_pas_doreh", "sale_pas_request",
    "sale_agent", "kavon_person", "gharar_sanad", "tolid_program", "stock_request_person", "fax_setup", "fax_carbar_control",
    "carbar", "carbar_report"};

void add_person(connection& conn, const QString& serial, const QString& family, const QString& name,
                const QString& title, const QString& mobile, const QString& e_mail, const QString& fax1,
                const QString& fax2, const QString& fax3)
{
    conn.exec(QStringLiteral("INSERT INTO file_person (serial, date, family, name, laghab, mobile, e_mail, FAX1, FAX2, "
                             "FAX3, active, no_person, seller_person, buyer_person, sayer, sex, company, char_name, "
                             "photo1, photo2) VALUES (?, '1403/01/01', ?, ?, ?, ?, ?, ?, ?, ?, 1, 1, 0, 0, 0, "
                             "'', 1, '', ?, ?)"),
              {serial, family, name, title, mobile, e_mail, fax1, fax2, fax3, QByteArray("x"), QByteArray("x")});
}

// An SMS or e-mail screen stands in for the screens built beside this one:
// the shared base is all the hand-over reaches.
class stand_in_screen : public sending_screen {
public:
    using sending_screen::sending_screen;

protected:
    bool send_rows(const std::vector<recipient>&) override { return true; }
};

QStringList listed(const sending_screen* screen)
{
    QStringList out;
    if (!screen)
        return {QStringLiteral("<not opened>")};
    for (const recipient& r : screen->grid()->recipients())
        out << QStringLiteral("%1|%2|%3").arg(r.address, r.name).arg(r.radif);
    return out;
}

} // namespace

// The persons a screen lists reach a sending screen's grid in memory: from
// the person cards' search and from the grid tools of the toolbar, in the
// one hand-over shape, on both engines.
class tst_recipient_lists_handover : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;
    QPointer<sending_screen> opened_;

    // Each kind's screen registered so that the test keeps the one opened.
    void register_screens()
    {
        for (const sending_kind kind : {sending_kind::sms, sending_kind::email, sending_kind::fax})
            add_sending_screen(kind_decl(kind), [this, kind](login_state& state, const form_args& args) {
                sending_screen* s = kind == sending_kind::fax
                                        ? static_cast<sending_screen*>(new fax_form(state, args))
                                        : new stand_in_screen(kind_decl(kind), state, args);
                opened_ = s;
                return s;
            });
    }

    void grant(bool sms, bool email, bool fax)
    {
        rights_result r;
        r.flags.right_sms = sms;
        r.flags.right_email = email;
        r.flags.right_fax = fax;
        current_rights().set(r);
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, tables);
        // The toolbar's contact lists read the persons and open the SMS
        // screen through their owners.
        parties::register_contact_reader();
        sending::register_sms_handover();
        add_person(*conn_, "00001", u("رضايي"), u("علي"), u("آقاي"), "09121111111", "ali@x.ir", "021", "55", "12");
        add_person(*conn_, "00002", u("احمدي"), u("سارا"), QString(), QString(), "sara@x.ir", "026", "77", QString());
        add_person(*conn_, "00003", u("كريمي"), u("رضا"), u("دكتر"), "09350000000", QString(), "021", QString(), "9");
    }
    void cleanupTestCase() { conn_.reset(); }
    void init()
    {
        login_state& state = current_login();
        state = test::admin_session(conn_, 7, 1);
        state.today_persian = QStringLiteral("1403/05/01");
        dialogues_.start();
        register_screens();
    }
    void cleanup()
    {
        dialogues_.stop();
        delete opened_.data();
        for (const sending_kind kind : {sending_kind::sms, sending_kind::email, sending_kind::fax})
            form_registry::instance().remove(kind_decl(kind).form);
    }

    // The search's buttons hand the listed persons with an address over:
    // title, name and family; a fax as its first and second fields, a comma
    // and the third (only persons with a second fax field).
    void from_the_person_search_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("sms") << "sms"
                             << QStringList{"09121111111|" + u("آقاي علي رضايي") + "|1",
                                            "09350000000|" + u("دكتر رضا كريمي") + "|2"};
        QTest::newRow("e-mail") << "outlook"
                                << QStringList{"ali@x.ir|" + u("آقاي علي رضايي") + "|1",
                                               "sara@x.ir|" + u("سارا احمدي") + "|2"};
        QTest::newRow("fax") << "winfax"
                             << QStringList{"02155,12|" + u("آقاي علي رضايي") + "|1", "02677|" + u("سارا احمدي") + "|2"};
    }
    void from_the_person_search()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, expected);
        grant(true, true, true);
        parties::person_form f(parties::person_kind::natural, current_login());
        QVERIFY(f.search());
        QCOMPARE(f.result_codes().size(), 3);
        f.send_to_list(button);
        QCOMPARE(listed(opened_), expected);
    }

    // Without the right the person screen says so and opens nothing.
    void the_person_search_checks_the_right()
    {
        grant(true, true, false);
        parties::person_form f(parties::person_kind::natural, current_login());
        QVERIFY(f.search());
        f.send_to_list(QStringLiteral("winfax"));
        QVERIFY(!opened_);
        QCOMPARE(dialogues_.shown.last(), u(" امکان دسترسي نداريد "));
    }

    // The toolbar's SMS button turns the grid's persons into the SMS
    // screen's list, with their names, and opens it without the right.
    void from_the_grid_tools()
    {
        grant(false, false, false);
        QTemporaryDir dir;
        login_state& state = current_login();
        state.file_transfer_folder = dir.path();
        main_kavon w(state);
        w.show();
        auto* screen = new QWidget;
        screen->setObjectName(QStringLiteral("person_list"));
        set_child_form(screen);
        QStandardItemModel model(0, 1);
        model.setHorizontalHeaderLabels({u("نام")});
        model.horizontalHeaderItem(0)->setData(QStringLiteral("PERSON_NAME"), Qt::UserRole);
        for (const QString& n : {u("رضايي علي آقاي"), u("احمدي سارا"), u("كريمي رضا دكتر")})
            model.appendRow(new QStandardItem(n));
        auto* grid = new kit::data_grid(QStringLiteral("SSDBGrid1"), screen);
        grid->set_source(&model);
        w.mdi_area()->addSubWindow(screen)->show();
        w.mdi_area()->setActiveSubWindow(w.mdi_area()->subWindowList().first());
        grid->setFocus();
        grid->choose_column(0);
        w.toolbar()->trigger(QStringLiteral("sms"));
        QCOMPARE(listed(opened_), (QStringList{"09121111111|" + u("آقاي علي رضايي") + "|1",
                                               "09350000000|" + u("دكتر رضا كريمي") + "|2"}));
        QCOMPARE(opened_->kind().form, QStringLiteral("sms_form"));
        state.file_transfer_folder.clear();
    }
};

KAVON_DB_TEST_MAIN(tst_recipient_lists_handover)
#include "tst_recipient_lists_handover.moc"
