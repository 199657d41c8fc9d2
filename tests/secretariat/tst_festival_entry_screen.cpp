// The festival entry screen as a person uses it: an empty register opens
// empty, New and Save give serial 1 with today's date, a title stored
// already is warned about and stored, the find box says a missing serial,
// a delete shows the entry that took the serial with its pages, and a user
// without the update right only looks.
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>

#include "access/user_rights.h"
#include "secretariat/festival_entries/festival_entries.h"
#include "secretariat/festival_entries/festival_entry_form.h"
#include "secretariat/secretariat_forms.h"
#include "database/connection.h"
#include "kit/opener.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

namespace {
QString fu(const char* text) { return QString::fromUtf8(text); }
}

class tst_festival_entry_screen : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;

    void give_rights(bool update, bool remove)
    {
        rights_result r;
        r.flags.right_kavon_auto_updateable = update;
        r.flags.right_kavon_auto_deleteable = remove;
        if (update)
            r.held.insert(festival::update_right.toUpper());
        if (remove)
            r.held.insert(festival::delete_right.toUpper());
        current_rights().set(r);
    }

    QLineEdit* line(record::record_screen& s, const char* name) { return s.field_as<QLineEdit>(QLatin1String(name)); }

    void type_entry(festival::entry_form& s, const QString& title)
    {
        s.append();
        line(s, "mtext1")->setText(title);
        line(s, "mtext3")->setText(fu("کارگردان"));
        QVERIFY2(s.save(), qPrintable(dialogues_.shown.join(u'|')));
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {festival::table, QStringLiteral("pictures"), QStringLiteral("kavon_carbar_control"),
                                 QStringLiteral("tables_status")});
    }

    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 1, 1);
        state_.today_persian = QStringLiteral("1405/02/03");
        current_login() = state_;
        give_rights(true, true);
        dialogues_.start();
    }

    void cleanup() { dialogues_.stop(); }

    // The menu item's screen name opens the register's screen.
    void opened_from_the_menu_name()
    {
        register_secretariat_forms();
        QWidget* screen = form_registry::instance().create(festival::table);
        QVERIFY(qobject_cast<festival::entry_form*>(screen));
        delete screen;
    }

    // Empty, then 1 with today's date; a second entry of the same title is
    // warned about with the first's serial and stored as 2.
    void new_entries()
    {
        festival::entry_form s(state_);
        s.show();
        QCOMPARE(s.machine().state(), record::record_state::empty);
        QCOMPARE(s.windowTitle(), festival::texts::caption);
        type_entry(s, fu("مستند"));
        QCOMPARE(s.shown_serial(), qint64(1));
        QCOMPARE(line(s, "mserial")->text().trimmed(), QStringLiteral("1"));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT date FROM kavon_velmora WHERE serial = 1")).toString(),
                 QStringLiteral("1405/02/03"));
        dialogues_.clear();
        type_entry(s, fu(" مستند "));
        QVERIFY2(dialogues_.shown.join(u'|').contains(festival::texts::duplicate_title + QStringLiteral("1")),
                 qPrintable(dialogues_.shown.join(u'|')));
        QCOMPARE(s.shown_serial(), qint64(2));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_velmora")).toInt(), 2);

        dialogues_.clear();
        QVERIFY(!s.find_serial(QStringLiteral("9")));
        QVERIFY(dialogues_.shown.join(u'|').contains(festival::texts::serial_missing));
        QVERIFY(s.find_serial(QStringLiteral("1")));
        QCOMPARE(s.shown_serial(), qint64(1));
    }

    // Deleting the first entry shows the second, now 1, with its page.
    void delete_shows_the_next()
    {
        festival::entry_form s(state_);
        s.show();
        type_entry(s, QStringLiteral("a"));
        type_entry(s, QStringLiteral("b"));
        conn_->exec(QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif, person) VALUES (1, 57, 2, 1, 'b')"));
        QVERIFY(s.show_key(1));
        dialogues_.answer = 1;
        s.remove();
        QCOMPARE(s.shown_serial(), qint64(1));
        QCOMPARE(line(s, "mtext1")->text(), QStringLiteral("b"));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT sanad FROM pictures WHERE person = 'b'")).toInt(), 1);
    }

    // Without the update right New and Save stay off; delete follows its
    // own right.
    void rights()
    {
        {
            festival::entry_form s(state_);
            s.show();
            type_entry(s, QStringLiteral("a"));
        }
        give_rights(false, true);
        festival::entry_form s(state_);
        s.show();
        QVERIFY(!s.button(record::record_button::append)->isEnabled());
        QVERIFY(!s.button(record::record_button::update)->isEnabled());
        QVERIFY(s.button(record::record_button::remove)->isEnabled());
    }

    void list_layouts_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("printed");   // a column only the layout prints
        QTest::newRow("1") << 1 << QStringLiteral("90");
        QTest::newRow("2") << 2 << QStringLiteral("90");
        QTest::newRow("3") << 3 << fu("آهنگ");
        QTest::newRow("4") << 4 << fu("شهر");
        QTest::newRow("5") << 5 << fu("خلاصه");
        QTest::newRow("6") << 6 << QStringLiteral("0912");
        QTest::newRow("8") << 8 << fu("نشاني");
        QTest::newRow("7 application form") << 7 << fu("مستندهاي  بلند  هستم");
    }

    // Each list layout prints the listed entries in the list's order with
    // its own columns, also after the short list hid the list's columns.
    void list_layouts()
    {
        QFETCH(int, number);
        QFETCH(QString, printed);
        festival::entry_form s(state_);
        s.show();
        for (const char* title : {"alpha1", "beta2"}) {
            s.append();
            line(s, "mtext1")->setText(QLatin1String(title));
            line(s, "mtext2")->setText(QStringLiteral("90"));
            line(s, "mtext6")->setText(fu("آهنگ"));
            line(s, "mtext23")->setText(fu("شهر"));
            line(s, "mtext24")->setText(QStringLiteral("0912"));
            line(s, "mtext27")->setText(fu("نشاني"));
            s.field_as<QCheckBox>(QStringLiteral("mCheck1"))->setChecked(true);
            QVERIFY(s.save());
        }
        conn_->exec(QStringLiteral("UPDATE kavon_velmora SET text20 = ?"), {fu("خلاصه")});
        QVERIFY(s.search());
        s.short_list();
        QTableView* grid = s.list_grid();
        QCOMPARE(grid->model()->rowCount(), 2);
        report_context c;
        c.conn = conn_.get();
        c.company = 1;
        c.show_print_time = false;
        std::unique_ptr<QAbstractItemModel> entries = festival::listed_entries(*grid->model(), *conn_, 1);
        QVERIFY(entries);
        std::unique_ptr<print_form> form = festival::entry_list_print(number, *entries, c);
        QVERIFY(form);
        const std::shared_ptr<report_document> pages = form->run();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
        const QString txt = dir.filePath(QStringLiteral("list.txt"));
        QVERIFY(export_pdf(*pages, pdf));
        QVERIFY(export_text(*pages, txt));
        QFile file(txt);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains(printed), qPrintable(text));
        const qsizetype second = text.indexOf(QStringLiteral("beta2"));
        const qsizetype first = text.indexOf(QStringLiteral("alpha1"));
        QVERIFY2(first >= 0 && second > first, qPrintable(text));
        QVERIFY(!festival::entry_list_print(9, *entries, c));
    }
};

KAVON_DB_TEST_MAIN(tst_festival_entry_screen)
#include "tst_festival_entry_screen.moc"
