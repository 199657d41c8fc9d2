// The contracts' finalise and un-finalise dialogs on the engine under test:
// their names, captions and words, which end is typed, no question before
// a run, the notices, and whether the dialog closes or stays with its
// dates; the un-finalise dialog's refusals.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "access/user_rights.h"
#include "contracts/contract_admin.h"
#include "contracts/contract_register.h"
#include "contracts/contracts_forms.h"
#include "database/connection.h"
#include "kit/finalise/finalise_dialog.h"
#include "kit/opener.h"
#include "services/data/persian_date_edit.h"
#include "services/login_state.h"
#include "tests/contracts/contract_tables.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::contracts;

// Runs both date-range dialogs against a real test database, making each by name through the form
// registry and calling finalise() on it directly. Before each test the contract rows, rights,
// login and dialogue recorder are set up again, because the database and the global rights and
// login are shared between tests. A test then checks three things together: the notices recorded,
// the final flags in the table, and the dates and result the dialog is left with.
class tst_contract_finalise_dialogs : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    login_state state_;
    test::dialogue_recorder dialogues_;

    // Stores one contract of company 1 whose number comes from its serial, so serial 4 becomes
    // "ق-4". The flag goes in as text, "0" or "1".
    void put(qint64 serial, const char* date, int final)
    {
        conn_->exec(QStringLiteral("INSERT INTO gharar_sanad (serial, number, date, final, company) VALUES (?, ?, ?, ?, 1)"),
                    {serial, QStringLiteral("ق-%1").arg(serial), QString::fromLatin1(date), QString::number(final)});
    }
    // Joins the final flags in serial order, one digit for each contract: "1001" means that 1 and
    // 4 are final while 2 and 3 are not.
    QString finals()
    {
        QStringList out;
        for (const QVariantList& r : conn_->rows(QStringLiteral("SELECT final FROM gharar_sanad ORDER BY serial")))
            out << r[0].toString();
        return out.join(QString());
    }
    // Replaces the whole set of rights instead of adding to it, so granting one key takes the
    // others away. Keys are held in upper case.
    void grant(const QStringList& keys)
    {
        rights_result r;
        for (const QString& k : keys)
            r.held.insert(k.toUpper());
        current_rights().set(r);
    }
    QStringList labels(QWidget& w)
    {
        QStringList out;
        for (QLabel* l : w.findChildren<QLabel*>())
            if (!l->text().isEmpty())
                out << l->text();
        return out;
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        test::create_tables(*conn_, test::contract_own_tables);
    }

    void init()
    {
        // The tables are created once for the whole run, so rows left by an earlier test would
        // clash with the serials inserted below.
        for (const char* t : {"gharar_sanad", "gharar_sanad_save", "gharar_carbar_control"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        state_ = test::admin_session(conn_, 7, 1);
        put(1, "1403/01/10", 1);
        put(2, "1403/02/10", 0);
        put(3, "1403/03/10", 0);
        grant({contract_rights::update, contract_admin_rights::unfinalise});
        dialogues_.start();
        // The dialogs are created from a form name alone, with no login handed over, so the
        // session is put in the global login first.
        current_login() = state_;
        register_contract_forms();
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // Finalising: the start fixed at the last finalised date, the end
    // typed; no question; the notice and the dialog closes.
    void finalise_closes_when_done()
    {
        // The unique_ptr owns the dialog; the cast pointer below only borrows it.
        std::unique_ptr<QWidget> made(form_registry::instance().create(contract_admin_forms::finalise));
        auto* dialog = qobject_cast<kit::finalise_dialog*>(made.get());
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("gharar_final"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("فرم قطعي نمودن قراردادها & قراردادها"));
        QVERIFY(labels(*dialog).contains(QStringLiteral("تاريخ آخرين قرارداد قطعي شده")));
        QVERIFY(labels(*dialog).contains(QStringLiteral("قراردادها از تاريخ")));
        QVERIFY(labels(*dialog).contains(QStringLiteral("تا تاريخ")));
        QVERIFY(labels(*dialog).contains(QStringLiteral("قطعي گردند")));
        QCOMPARE(dialog->last_final()->text(), QStringLiteral("1403/01/10"));
        QCOMPARE(dialog->from()->date_text(), QStringLiteral("1403/01/10"));
        QCOMPARE(dialog->to()->date_text(), QStringLiteral("1403/03/10"));
        QVERIFY(dialog->from()->isReadOnly());
        QVERIFY(!dialog->to()->isReadOnly());
        QVERIFY(!dialog->button(QStringLiteral("help"))->isHidden());
        // Contract 2 is dated on this very day and contract 3 a month later, so the flags go from
        // "100" to "110": the end date itself is included.
        dialog->to()->set_date_text(QStringLiteral("1403/02/10"));
        QVERIFY(dialog->finalise());
        // The whole list is compared, so a question asked before the run would fail here too.
        QCOMPARE(dialogues_.shown, QStringList{QStringLiteral(" قطعي گرديد ")});
        QCOMPARE(finals(), QStringLiteral("110"));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }

    // Un-finalising: the end fixed at the last finalised date, the start
    // typed; a start after the end refused; without its right refused;
    // done, it stays open with the dates it showed and the last finalised
    // date read again.
    void unfinalise_stays_open()
    {
        // The highest serial but not the latest date: it moves the last finalised date to
        // 1403/02/20, while contract 3, dated later, is not final.
        put(4, "1403/02/20", 1);
        std::unique_ptr<QWidget> made(form_registry::instance().create(contract_admin_forms::unfinalise));
        auto* dialog = qobject_cast<kit::finalise_dialog*>(made.get());
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("gharar_unfinal"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("فرم غير قطعي نمودن & قراردادها"));
        QVERIFY(labels(*dialog).contains(QStringLiteral("غير قطعي گردند")));
        QVERIFY(dialog->button(QStringLiteral("help"))->isHidden());
        QCOMPARE(dialog->from()->date_text(), QStringLiteral("1403/01/10"));
        QCOMPARE(dialog->to()->date_text(), QStringLiteral("1403/02/20"));
        QVERIFY(!dialog->from()->isReadOnly());
        QVERIFY(dialog->to()->isReadOnly());

        // Later than the fixed end 1403/02/20. Both rights are still held, so only the dates can
        // cause the refusal.
        dialog->from()->set_date_text(QStringLiteral("1403/03/01"));
        QVERIFY(!dialog->finalise());
        QCOMPARE(dialogues_.shown, QStringList{kit::finalise_texts::range_reversed});

        dialogues_.clear();
        grant({contract_rights::update});
        // The range is valid now, which leaves the missing right as the only reason to refuse.
        dialog->from()->set_date_text(QStringLiteral("1403/02/01"));
        QVERIFY(!dialog->finalise());
        QCOMPARE(dialogues_.shown, QStringList{kit::finalise_texts::no_right});
        QCOMPARE(finals(), QStringLiteral("1001"));
        QCOMPARE(dialog->last_final()->text(), QStringLiteral("1403/02/20"));

        dialogues_.clear();
        // The dates from the refused attempt are still in place, and this right suffices without
        // the update right.
        grant({contract_admin_rights::unfinalise});
        QVERIFY(dialog->finalise());
        QCOMPARE(dialogues_.shown, QStringList{QStringLiteral(" غير قطعي نمودن انجام گرديد ")});
        // Contract 4 lies between 1403/02/01 and 1403/02/20 and loses its flag; contract 1, dated
        // 1403/01/10, is before the start and keeps it.
        QCOMPARE(finals(), QStringLiteral("1000"));
        QVERIFY(dialog->result() != int(QDialog::Accepted));
        QCOMPARE(dialog->from()->date_text(), QStringLiteral("1403/02/01"));
        QCOMPARE(dialog->to()->date_text(), QStringLiteral("1403/02/20"));
        // The information box tells the last contract final now.
        QCOMPARE(dialog->last_final()->text(), QStringLiteral("1403/01/10"));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included after
// it.
KAVON_DB_TEST_MAIN(tst_contract_finalise_dialogs)
#include "tst_contract_finalise_dialogs.moc"
