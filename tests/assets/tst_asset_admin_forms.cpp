// The asset administration screens as a person reaches them on the engine
// under test: the settings opened from their menu name making the missing
// row and offering the twelve months only, saved in place; the label
// change refusing with its texts and focus and changing after its
// question; the un-finalise dialog with its fixed first label.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "access/user_rights.h"
#include "assets/asset_accounts.h"
#include "assets/asset_label_change.h"
#include "assets/assets_forms.h"
#include "database/connection.h"
#include "kit/finalise/finalise_dialog.h"
#include "kit/grid/line_grid.h"
#include "kit/opener.h"
#include "kit/settings/settings_page.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;

class tst_asset_admin_forms : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    test::dialogue_recorder dialogues_;

    template <typename T>
    std::unique_ptr<T> open(const char* name)
    {
        std::unique_ptr<QWidget> w(form_registry::instance().create(QString::fromLatin1(name)));
        auto* t = qobject_cast<T*>(w.get());
        if (t)
            w.release();
        return std::unique_ptr<T>(t);
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, {QStringLiteral("amval_sanad"), QStringLiteral("amval_setup"), QStringLiteral("amval_asset"),
                                 QStringLiteral("amval_carbar_control"), QStringLiteral("amval_sanad_save"),
                                 QStringLiteral("amval_situation"), QStringLiteral("amval_shakhas"),
                                 QStringLiteral("amval_machine"), QStringLiteral("amval_tamir"),
                                 QStringLiteral("amval_gardan"), QStringLiteral("tables_status"),
                                 QStringLiteral("amval_moein"), QStringLiteral("hasab_hasab")});
        conn_->exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, level_hasab, company) VALUES ('81', 'هزينه', 4, 1)"));
    }
    void init()
    {
        current_login() = test::admin_session(conn_, 1, 1);
        dialogues_.start();
        register_asset_forms();
        for (const char* t : {"amval_sanad", "amval_setup", "amval_carbar_control", "amval_sanad_save"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }
    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    void settings()
    {
        rights_result r;
        r.held.insert(QStringLiteral("MENU_AMVAL_SETUP"));
        current_rights().set(r);
        std::unique_ptr<kit::settings_dialog> dialog = open<kit::settings_dialog>("amval_setup");
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("تنظيمات اموال"));
        auto* month = dialog->page()->box_as<QComboBox>(QStringLiteral("mah"));
        QVERIFY(month);
        QVERIFY(!month->isEditable());
        QCOMPARE(month->count(), 12);
        QCOMPARE(month->currentText(), QStringLiteral("فروردين"));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_setup WHERE company = 1")).toInt(), 1);
        month->setCurrentIndex(month->findText(QStringLiteral("مهر")));
        QVERIFY(dialog->page()->save());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT mah FROM amval_setup WHERE company = 1")).toString(),
                 QStringLiteral("مهر"));
        QVERIFY(dialogues_.shown.contains(QStringLiteral(" ذخيره شد ")));
    }

    void label_change()
    {
        conn_->exec(QStringLiteral("INSERT INTO amval_sanad (label, company) VALUES ('A7', 1)"));
        // Without the settings' right nothing changes.
        {
            std::unique_ptr<kit::settings_dialog> shut = open<kit::settings_dialog>("amval_rename_code");
            QVERIFY(shut);
            shut->page()->box_as<QLineEdit>(QStringLiteral("part_old"))->setText(QStringLiteral("A7"));
            shut->page()->box_as<QLineEdit>(QStringLiteral("part_new"))->setText(QStringLiteral("B7"));
            QVERIFY(!shut->page()->save());
        }
        rights_result r;
        r.held.insert(QStringLiteral("MENU_AMVAL_SETUP"));
        current_rights().set(r);
        dialogues_.clear();
        std::unique_ptr<kit::settings_dialog> dialog = open<kit::settings_dialog>("amval_rename_code");
        QVERIFY(dialog);
        dialog->show();
        auto* page = dialog->page();
        auto* old_box = page->box_as<QLineEdit>(QStringLiteral("part_old"));
        auto* new_box = page->box_as<QLineEdit>(QStringLiteral("part_new"));
        QVERIFY(old_box && new_box);
        old_box->setText(QStringLiteral("A7"));
        QVERIFY(!page->save());
        QCOMPARE(dialogues_.shown, QStringList{label_change_texts::no_new});
        QCOMPARE(dialog->focusWidget(), new_box);
        dialogues_.clear();
        new_box->setText(QStringLiteral("B7"));
        dialogues_.answers = {0};
        QVERIFY(!page->save());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT label FROM amval_sanad")).toString(), QStringLiteral("A7"));
        dialogues_.clear();
        QVERIFY(page->save());
        QCOMPARE(dialogues_.shown, (QStringList{label_change_texts::question, label_change_texts::done}));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT label FROM amval_sanad")).toString(), QStringLiteral("B7"));
        QCOMPARE(old_box->text(), QStringLiteral("A7"));
    }

    // The expense account's name must be a level-4 account's and brings
    // its code; the asset account's name is kept as typed; a named line
    // without its code refuses the save with its text.
    void asset_accounts()
    {
        std::unique_ptr<asset_accounts_form> form = open<asset_accounts_form>("amval_moein");
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("ليست معين اموال & اموال "));
        kit::line_grid* grid = form->grid();
        QCOMPARE(grid->columnCount(), 4);
        QVERIFY(!grid->enter_text(0, 0, QStringLiteral("نيست")));
        QVERIFY(grid->enter_text(0, 0, QStringLiteral("هزينه")));
        QCOMPARE(grid->cell(0, 1), QStringLiteral("81"));
        grid->take_typed_text(0, 2, QStringLiteral("مبل"));
        dialogues_.clear();
        QVERIFY(!form->save());
        QCOMPARE(dialogues_.shown, QStringList{asset_account_texts::no_code});
        grid->set_cell(0, 3, QStringLiteral("101"));
        QVERIFY(form->save());
        QCOMPARE(conn_->rows(QStringLiteral("SELECT name, number, moein FROM amval_moein WHERE company = 1")),
                 (std::vector<QVariantList>{{QStringLiteral("مبل"), QStringLiteral("101"), QStringLiteral("81")}}));
    }

    void unfinalise_dialog()
    {
        conn_->exec(QStringLiteral("INSERT INTO amval_sanad (label, company, final) VALUES ('1', 1, '1'), ('2', 1, '0')"));
        std::unique_ptr<kit::finalise_dialog> dialog = open<kit::finalise_dialog>("AMVAL_unfinal");
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("فرم غير قطعي نمودن اموال & اموال "));
        QVERIFY(dialog->from_box()->isReadOnly());
        QVERIFY(!dialog->to_box()->isReadOnly());
        QCOMPARE(dialog->from_box()->text(), QStringLiteral("1"));
        QCOMPARE(dialog->to_box()->text(), QStringLiteral("1"));
        auto* warning = dialog->findChild<QLabel*>(QStringLiteral("warning"));
        QVERIFY(warning);
        QCOMPARE(warning->text(), QStringLiteral("توجه داشته باشيد کليه اسناد غير قطعي ميگردند "));
    }
};

KAVON_DB_TEST_MAIN(tst_asset_admin_forms)
#include "tst_asset_admin_forms.moc"
