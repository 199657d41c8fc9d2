// The major repairs screen as a person uses it: New shows the next number,
// leaving the label shows the card's item code, name and unit and Tab
// passes them by, the document saves, the shop filter finds names
// containing the text and "پاك كن" clears it.
#include <QFile>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "access/user_rights.h"
#include "assets/depreciation/repair_form.h"
#include "database/connection.h"
#include "kit/fields/declared_fields.h"
#include "kit/search/search_panel.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;

namespace {
QString u(const char* text) { return QString::fromUtf8(text); }
}

class tst_repair_form : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    // The login handed to the form, separate from the program-wide current_login().
    login_state state_;
    test::dialogue_recorder dialogues_;

    static QLineEdit* box(repair_form& f, const char* name) { return f.fields()->box_as<QLineEdit>(QString::fromLatin1(name)); }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {"amval_sanad", "amval_tamir", "amval_carbar_control", "carbar_control", "tables_status"});
    }

    void init()
    {
        fixture_.wipe();
        // Replaced before each test, so a layout folder set on it by one test does not reach the
        // next.
        state_ = test::granted_session(conn_, {QStringLiteral("MENU_AMVAL_UPDATEABLE"), QStringLiteral("MENU_AMVAL_DELETEABLE")});
        dialogues_.start();
        // The card has an item code, a name and a unit, the three values the form must bring in
        // once the label is left.
        test::put_row(*conn_, QStringLiteral("amval_sanad"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("10")},
                       {QStringLiteral("part"), QStringLiteral("P7")}, {QStringLiteral("label_name"), u("دستگاه پرس")},
                       {QStringLiteral("unit"), u("عدد")}});
    }

    void cleanup() { dialogues_.stop(); }

    void enter_and_search()
    {
        repair_form form(state_);
        form.show();
        form.activateWindow();
        // Keyboard focus is given only in an active window; without this wait the focusWidget
        // check below could fail.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Two repairs on the same card with the same amount, so they differ only in the shop, and
        // only the first name contains the text searched for later.
        for (const char* shop : {"تعميرگاه مركزي", "كارگاه شرق"}) {
            form.append();
            // In the second round this also shows that New clears the 1250000 typed in the first.
            QCOMPARE(box(form, "mtamir_money")->text(), QStringLiteral("0"));
            box(form, "MLABEL")->setFocus();
            // Setting the text does not fill the card's boxes by itself in this test; the Tab
            // below leaves the label, and the boxes are read after that.
            box(form, "MLABEL")->setText(QStringLiteral("10"));
            // Tab passes by the boxes the card fills.
            QTest::keyClick(box(form, "MLABEL"), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), box(form, "mtamir_name"));
            QCOMPARE(box(form, "mpart")->text(), QStringLiteral("P7"));
            QCOMPARE(box(form, "mpart_name")->text(), u("دستگاه پرس"));
            QCOMPARE(box(form, "mpart_unit")->text(), u("عدد"));
            box(form, "mtamir_name")->setText(u(shop));
            box(form, "mtamir_money")->setText(QStringLiteral("1250000"));
            // If the save fails, the messages caught by the recorder are printed as the reason.
            QVERIFY2(form.save(), qPrintable(dialogues_.shown.join(u'|')));
        }
        QCOMPARE(conn_->rows(QStringLiteral("SELECT serial, part, tamir_money FROM amval_tamir ORDER BY serial")).size(), size_t(2));
        // The code was never typed; it came from the card. The value is trimmed because the column
        // may pad it with blanks.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT part FROM amval_tamir WHERE serial = 2")).toString().trimmed(), QStringLiteral("P7"));
        // The text stands in the middle of the first shop's name, so a match on the whole name or
        // on its beginning would not find it.
        form.search_panel()->box_as<QLineEdit>(QStringLiteral("m_tamir_name"))->setText(u("مركز"));
        QVERIFY(form.search());
        auto* list = form.findChild<QTableView*>(QStringLiteral("SSDBGrid2"));
        QVERIFY(list);
        QCOMPARE(list->model()->rowCount(), 1);
        // The total covers the listed rows only: one repair of 1,250,000 here, and twice that once
        // the filter is gone.
        QCOMPARE(form.total()->text(), QStringLiteral("1,250,000"));
        // Without a filter every repair is listed by its number, the total
        // over them all.
        form.search_panel()->box_as<QLineEdit>(QStringLiteral("m_tamir_name"))->clear();
        QVERIFY(form.search());
        QCOMPARE(list->model()->rowCount(), 2);
        // The column is found by its heading, so the test does not depend on the order of the
        // columns. The -1 remains if no heading matches, and the check after the loop catches
        // that.
        int number = -1;
        for (int c = 0; c < list->model()->columnCount(); ++c)
            if (list->model()->headerData(c, Qt::Horizontal).toString() == u("رديف"))
                number = c;
        QVERIFY(number >= 0);
        QCOMPARE(list->model()->index(0, number).data().toString().trimmed(), QStringLiteral("1"));
        QCOMPARE(list->model()->index(1, number).data().toString().trimmed(), QStringLiteral("2"));
        QCOMPARE(form.total()->text(), QStringLiteral("2,500,000"));
        // Its amounts grouped in threes.
        int money = -1;
        for (int c = 0; c < list->model()->columnCount(); ++c)
            if (list->model()->headerData(c, Qt::Horizontal).toString() == u("مبلغ تعمير"))
                money = c;
        QVERIFY(money >= 0);
        for (int r = 0; r < 2; ++r)
            QCOMPARE(list->model()->index(r, money).data().toString().trimmed(), QStringLiteral("1,250,000"));
        // "پاك كن" empties the filters, the list and its total.
        QLineEdit* shop = form.search_panel()->box_as<QLineEdit>(QStringLiteral("m_tamir_name"));
        // The filter was cleared above, so it is typed again to give the button something to
        // empty.
        shop->setText(u("مركز"));
        form.findChild<QPushButton*>(QStringLiteral("m_undo"))->click();
        QCOMPARE(shop->text(), QString());
        QCOMPARE(form.findChild<QTableView*>(QStringLiteral("SSDBGrid2"))->model()->rowCount(), 0);
        QCOMPARE(form.total()->text(), QStringLiteral("0"));
    }

    // The result list's layout file is written as the screen opens.
    void list_layout_file_written()
    {
        QTemporaryDir folder;
        // Both logins get the folder, so the layout file lands there whichever of them the list
        // reads.
        current_login().grid_layout_folder = folder.path();
        state_.grid_layout_folder = folder.path();
        {
            // The inner block destroys the form while the folder still exists and both logins
            // still name it.
            repair_form form(state_);
            form.show();
            // Tries again for a few seconds, because the file may be written only after show() has
            // returned and events have run.
            QTRY_VERIFY(QFile::exists(folder.filePath(QStringLiteral("amval_tamir1.grd"))));
        }
        // current_login() outlives this test, and would otherwise go on naming a folder that is
        // removed when the test ends.
        current_login().grid_layout_folder.clear();
    }
};

KAVON_DB_TEST_MAIN(tst_repair_form)
#include "tst_repair_form.moc"
