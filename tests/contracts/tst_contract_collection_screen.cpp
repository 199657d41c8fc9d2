// The contract collection screen on the engine under test: opened from its
// name, a number typed into the grid checked against the listed contracts
// and given its party, the drop-down read for what is typed, the save, the
// delete refused for a bound account, and the rights (delete follows its
// own right alone).
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "access/user_rights.h"
#include "contracts/contract_collections.h"
#include "contracts/contract_register.h"
#include "contracts/contracts_forms.h"
#include "database/connection.h"
#include "kit/opener.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::contracts;

class tst_contract_collection_screen : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    login_state state_;
    test::dialogue_recorder dialogues_;

    void grant(const QStringList& keys)
    {
        rights_result r;
        for (const QString& k : keys)
            r.held.insert(k.toUpper());
        current_rights().set(r);
    }
    std::unique_ptr<kit::collection_screen> open()
    {
        auto* made = qobject_cast<kit::collection_screen*>(form_registry::instance().create(contract_collection_texts::form));
        return std::unique_ptr<kit::collection_screen>(made);
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        test::create_tables(*conn_, {QStringLiteral("gharar_sanad"), QStringLiteral("gharar_collection"),
                                     QStringLiteral("hasab_hasab"), QStringLiteral("file_person"),
                                     QStringLiteral("gharar_carbar_control"), QStringLiteral("tables_status")});
    }

    void init()
    {
        for (const char* t : {"gharar_sanad", "gharar_collection", "hasab_hasab", "file_person", "gharar_carbar_control"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        test::put_row(*conn_, QStringLiteral("file_person"),
                      {{QStringLiteral("serial"), QStringLiteral("11")}, {QStringLiteral("family"), QStringLiteral("احمدي")},
                       {QStringLiteral("name"), QStringLiteral("علي")}, {QStringLiteral("date"), QStringLiteral("1403/01/01")},
                       {QStringLiteral("company"), 1}});
        for (int i = 1; i <= 3; ++i)
            conn_->exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, date, final, person, company) "
                                       "VALUES (?, ?, '1403/02/01', ?, '11', 1)"),
                        {i, QStringLiteral("ق-%1").arg(i), i == 3 ? QStringLiteral("0") : QStringLiteral("1")});
        state_ = test::admin_session(conn_, 7, 1);
        state_.invalid_value_message = QStringLiteral("مقدار نامعتبر");
        grant({contract_rights::update, contract_rights::remove});
        dialogues_.start();
        current_login() = state_;
        register_contract_forms();
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // A typed number must be a listed contract's; it takes its party; the
    // drop-down stands on the first number holding what is typed; the
    // save stores the lines and the delete of a bound collection is
    // refused naming the account.
    void enter_save_and_refuse_delete()
    {
        auto form = open();
        QVERIFY(form);
        QCOMPARE(form->objectName(), contract_collection_texts::form);
        QCOMPARE(form->windowTitle(), contract_collection_texts::caption);
        form->show();
        form->append();
        QVERIFY(!form->set_line(0, QStringLiteral("ق-3")));
        QCOMPARE(dialogues_.shown, QStringList{QStringLiteral("مقدار نامعتبر شماره قراداد ")});
        QVERIFY(form->set_line(0, QStringLiteral("ق-2")));
        QCOMPARE(form->lines()->item(0, 1)->text(), QStringLiteral("احمدي علي"));
        QTableWidget* grid = form->lines();
        grid->setCurrentCell(1, 0);
        grid->editItem(grid->item(1, 0));
        auto* editor = grid->viewport()->findChild<QComboBox*>();
        QVERIFY(editor);
        QCOMPARE(editor->count(), 2);
        QTest::keyClicks(editor->lineEdit(), QStringLiteral("2"));
        QCOMPARE(editor->itemData(editor->view()->currentIndex().row()).toString(), QStringLiteral("ق-2"));
        grid->setCurrentCell(0, 1);
        QVERIFY(form->set_line(1, QStringLiteral("ق-1")));
        form->name_box()->setText(QStringLiteral("مجموعه"));
        dialogues_.clear();
        QVERIFY(form->save());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM gharar_collection WHERE serial = 1")).toInt(), 2);

        test::put_row(*conn_, QStringLiteral("hasab_hasab"),
                      {{QStringLiteral("number"), QStringLiteral("1101")}, {QStringLiteral("level_hasab"), 4},
                       {QStringLiteral("gharar_collection"), 1}, {QStringLiteral("company"), 1}});
        dialogues_.clear();
        form->button(record::record_button::remove)->click();
        QCOMPARE(dialogues_.shown, QStringList{QStringLiteral(" مجموع قرارداد در حسابهاي معين با کد 1101 داراي گردش ميباشد \r\r حذف امكان پذير نيست ")});
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM gharar_collection")).toInt(), 2);
    }

    // A number no listed contract holds, typed into the code cell and left
    // with Tab, is refused in the real message form; once it is closed the
    // editor is still open with the focus and the number, and the line is
    // still empty. A listed number then leaves the cell with its party.
    void a_refused_number_keeps_the_cell()
    {
        dialogues_.stop();
        auto form = open();
        QVERIFY(form);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->append();
        QTableWidget* grid = form->lines();
        grid->setCurrentCell(0, 0);
        grid->edit(grid->model()->index(0, 0));
        QPointer<QComboBox> editor = grid->viewport()->findChild<QComboBox*>();
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        editor->setEditText(QStringLiteral("ق-3"));
        QCOMPARE(test::leave_refused(editor), QStringList{QStringLiteral("مقدار نامعتبر شماره قراداد")});
        QVERIFY(editor);
        QCOMPARE(form->focusWidget(), editor.data());
        form->activateWindow();
        QTRY_VERIFY(editor->hasFocus());
        QCOMPARE(editor->currentText(), QStringLiteral("ق-3"));
        QCOMPARE(form->line(0).code, QString());

        editor->setEditText(QStringLiteral("ق-2"));
        QTest::keyClick(editor, Qt::Key_Tab);
        QTRY_VERIFY(!editor);
        QCOMPARE(form->line(0).code, QStringLiteral("ق-2"));
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("احمدي علي"));
    }

    // Without the change right new and save are off; delete follows the
    // delete right alone.
    void rights_data()
    {
        QTest::addColumn<bool>("change");
        QTest::addColumn<bool>("remove");
        QTest::newRow("both") << true << true;
        QTest::newRow("delete only") << false << true;
        QTest::newRow("change only") << true << false;
    }
    void rights()
    {
        QFETCH(bool, change);
        QFETCH(bool, remove);
        conn_->exec(QStringLiteral("INSERT INTO gharar_collection (serial, name, gharar, radif, attach, company) "
                                   "VALUES (1, 'الف', 'ق-1', 0, '', 1)"));
        QStringList keys;
        if (change)
            keys << contract_rights::update;
        if (remove)
            keys << contract_rights::remove;
        grant(keys);
        auto form = open();
        form->show();
        QCOMPARE(form->button(record::record_button::append)->isEnabled(), change);
        QCOMPARE(form->button(record::record_button::remove)->isEnabled(), remove);
    }
};

KAVON_DB_TEST_MAIN(tst_contract_collection_screen)
#include "tst_contract_collection_screen.moc"
