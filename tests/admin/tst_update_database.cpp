// The screen that upgrades every year database of the server: its list, the
// question, and a run that leaves the session on its own database.
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include "admin/update_database_form.h"
#include "database/connection.h"
#include "database/dialect.h"
#include "database/schema_builder.h"
#include "database/year_store.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::admin;

class tst_update_database : public QObject {
    Q_OBJECT

private slots:
    void lists_and_upgrades_the_years();
};

void tst_update_database::lists_and_upgrades_the_years()
{
    const QString server_text = test::test_server_text();
    const server_entry server = server_entry::parse(server_text);
    const QString own_year = test::private_year(server, true);
    const QString other_year = test::private_year(server, true);
    std::shared_ptr<connection> own = year_store::open(server, own_year);
    create_year_tables(*own);

    login_state state;
    state.server_name = server_text;
    state.shared_connection = own;
    state.current_company = 1;
    test::dialogue_recorder dialogues;
    dialogues.start();
    QStringList& shown = dialogues.shown;
    short& answer = dialogues.answer;
    answer = 0;
    update_database_form form(state);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QStringList listed;
    for (int i = 0; i < form.grid()->rowCount(); ++i)
        listed << form.grid()->item(i, 0)->text();
    QVERIFY(listed.contains(year_store::database_name(own_year)));
    QVERIFY(listed.contains(year_store::database_name(other_year)));
    QStringList sorted = listed;
    std::sort(sorted.begin(), sorted.end(), std::greater<QString>());
    QCOMPARE(listed, sorted);

    // Other test programs keep their own years on the same server: the run
    // covers this test's two only.
    for (int i = form.grid()->rowCount() - 1; i >= 0; --i) {
        const QString name = form.grid()->item(i, 0)->text();
        if (name != year_store::database_name(own_year) && name != year_store::database_name(other_year))
            form.grid()->removeRow(i);
    }
    QCOMPARE(form.grid()->rowCount(), 2);

    // No: nothing runs.
    form.run();
    QCOMPARE(shown.size(), 1);
    QVERIFY(!check_year_layout(*year_store::open(server, other_year)).current());

    answer = 1;
    shown.clear();
    form.run();
    QCOMPARE(shown.last(), QStringLiteral(" انجام گرديد "));
    QVERIFY(check_year_layout(*year_store::open(server, other_year)).current());
    // The session is still on its own database.
    QCOMPARE(state.shared_connection.get(), own.get());
    QVERIFY(own->sql().table_exists(*own, QStringLiteral("company")));
    QVERIFY(form.findChild<QLineEdit*>(QStringLiteral("Text1"))->isHidden());
}

KAVON_DB_TEST_MAIN(tst_update_database)
#include "tst_update_database.moc"
