// The asset administration screens as a person reaches them on the engine
// under test: the settings opened from their menu name making the missing
// row and offering the twelve months only, saved in place; the label
// change refusing with its texts and focus and changing after its
// question; the un-finalise dialog with its fixed first label; the
// settings' buttons of the year-end carry and the exchange screens they
// open, a set written by one and read back by the other; the modal screens
// where their screens place them.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "access/user_rights.h"
#include "assets/asset_accounts.h"
#include "assets/asset_carry.h"
#include "assets/asset_exchange.h"
#include "assets/asset_exchange_forms.h"
#include "assets/asset_label_change.h"
#include "assets/assets_forms.h"
#include "database/connection.h"
#include "kit/finalise/finalise_dialog.h"
#include "kit/grid/column_groups.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/line_grid.h"
#include "kit/opener.h"
#include "kit/settings/settings_page.h"
#include "services/files/file_set.h"
#include "services/ui/escape.h"
#include "services/ui/form_geometry.h"
#include "services/ui/show_form.h"
#include "services/ui/zoom_rules.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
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
        fixture_.create(*conn_, {QStringLiteral("amval_sanad"), QStringLiteral("amval_setup"), QStringLiteral("amval_asset"), QStringLiteral("amval_asset_sums"), QStringLiteral("amval_asset_line_sums"),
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

    // The administration's modal screens open where their screens place
    // them, centred across the screen: the settings and the asset accounts
    // at its top, the label change a quarter of the free height down; each
    // shown through show_form as its menu item or button shows it, and
    // closed.
    void dialogs_placed_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<double>("share");   // of the height the screen leaves free, above it
        QTest::newRow("settings") << "amval_setup" << 0.0;
        QTest::newRow("label change") << "amval_rename_code" << 0.25;
        QTest::newRow("asset accounts") << "amval_moein" << 0.0;
    }
    void dialogs_placed()
    {
        QFETCH(QString, form);
        QFETCH(double, share);
        rights_result r;
        r.held.insert(QStringLiteral("MENU_AMVAL_SETUP"));
        current_rights().set(r);
        std::unique_ptr<QDialog> dialog = open<QDialog>(qPrintable(form));
        QVERIFY(dialog);
        const QSize designed = form_geometry::designed_form_size(dialog.get());
        const QRect screen = dialog->screen()->availableGeometry();
        const QPoint wanted = zoom::dialog_position(screen, designed, current_login().zoom_percent, share);
        QPoint at(-1, -1);
        test::when_modal([&](QWidget* up) {
            at = up->pos();
            up->close();
        });
        show_form(dialog.get());
        QCOMPARE(at, wanted);
        // Not where a dialog would centre itself.
        QVERIFY(at.y() < screen.y() + (screen.height() - designed.height()) / 2);
    }

    // The carry buttons stand on the settings with their captions; a
    // declined question looks for no next year and writes nothing.
    void carry_buttons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("question");
        QTest::newRow("held") << "SSCommand1" << "انتقال اطلاعات اموال اسقاط نشده و فروش نرفته  به سال بعد"
                              << carry_question(carry_variant::held);
        QTest::newRow("unsold") << "SSCommand6" << "انتقال اطلاعات اموال فروش نرفته به سال بعد"
                                << carry_question(carry_variant::unsold);
        QTest::newRow("added value") << "SSCommand7" << " انتقال هزينه ارزش افزوده به سال بعد"
                                     << carry_question(carry_variant::added_value);
    }
    void carry_buttons()
    {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(QString, question);
        rights_result r;
        r.held.insert(QStringLiteral("MENU_AMVAL_SETUP"));
        current_rights().set(r);
        conn_->exec(QStringLiteral("INSERT INTO amval_sanad (label, company) VALUES ('1', 1)"));
        std::unique_ptr<kit::settings_dialog> dialog = open<kit::settings_dialog>("amval_setup");
        QVERIFY(dialog);
        auto* pressed = dialog->findChild<QPushButton*>(button);
        QVERIFY(pressed);
        QCOMPARE(pressed->text(), caption);
        dialogues_.clear();
        dialogues_.answers = {0};
        pressed->click();
        QCOMPARE(dialogues_.shown, QStringList{question});
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_carbar_control")).toInt(), 0);
        // Answered yes, the missing next year is said.
        dialogues_.clear();
        pressed->click();
        QCOMPARE(dialogues_.shown.size(), 2);
        QVERIFY2(dialogues_.shown.at(1).startsWith(QStringLiteral(" سال مالي ")), qPrintable(dialogues_.shown.at(1)));
    }

    // The settings open both exchange screens; the export writes the
    // finalised cards of the offered range into the chosen folder, the
    // import reads them back and writes them after its two questions.
    void exchange_screens()
    {
        rights_result r;
        r.held.insert(QStringLiteral("MENU_AMVAL_SETUP"));
        current_rights().set(r);
        for (const char* label : {"1", "10", "9"})
            conn_->exec(QStringLiteral("INSERT INTO amval_sanad (label, final, company) VALUES (?, '1', 1)"),
                        {QLatin1String(label)});
        conn_->exec(QStringLiteral("INSERT INTO amval_sanad (label, final, company) VALUES ('5', '0', 1)"));
        std::unique_ptr<kit::settings_dialog> settings = open<kit::settings_dialog>("amval_setup");
        QVERIFY(settings);
        for (const char* door : {"SSCommand4", "SSCommand5", "SSCommand8"}) {
            auto* b = settings->findChild<QPushButton*>(QLatin1String(door));
            QVERIFY(b && b->isEnabled());
        }
        std::unique_ptr<asset_export_form> out = open<asset_export_form>("amval_sanad_export");
        QVERIFY(out);
        QCOMPARE(out->windowTitle(), asset_exchange_texts::export_caption);
        QCOMPARE(out->label_box(0)->text(), QStringLiteral("1"));
        QCOMPARE(out->label_box(1)->text(), QStringLiteral("9"));
        dialogues_.clear();
        QVERIFY(!out->save());
        QCOMPARE(dialogues_.shown, QStringList{asset_exchange_texts::no_cards});
        QVERIFY(out->compute());
        QCOMPARE(out->grid()->model()->rowCount(), 3);
        QTemporaryDir dir;
        out->set_folder_choice([&](QWidget*) { return dir.path(); });
        // Without a transfer folder that stands nothing is asked or written.
        QTemporaryDir transfer;
        for (const QString& missing : {QString(), transfer.filePath(QStringLiteral("gone"))}) {
            current_login().file_transfer_folder = missing;
            dialogues_.clear();
            QVERIFY(!out->save());
            QCOMPARE(dialogues_.shown, QStringList{asset_exchange_texts::no_transfer_folder});
        }
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        current_login().file_transfer_folder = transfer.path();
        dialogues_.clear();
        QVERIFY(out->save());
        QCOMPARE(dialogues_.shown.size(), 2);
        // The set reached the chosen folder through the transfer folder,
        // which keeps none of it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 4);
        QVERIFY(QDir(transfer.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        // The path isolated inside the sentence.
        QVERIFY(dialogues_.shown.at(1).endsWith(QStringLiteral("AMVAL*.XML ") + QChar(0x2069) + QStringLiteral(" ذخيره شدند ")));

        std::unique_ptr<asset_import_form> in = open<asset_import_form>("amval_sanad_import");
        QVERIFY(in);
        in->set_folder_choice([&](QWidget*) { return dir.path(); });
        dialogues_.clear();
        QVERIFY(!in->compute());
        QCOMPARE(dialogues_.shown, QStringList{asset_exchange_texts::no_folder});
        in->findChild<QPushButton*>(QStringLiteral("mfind12"))->click();
        QCOMPARE(in->path_box()->text(), dir.path());
        // A file of the set replaced by an older version's: the folder holds
        // no one set, and the screen says so, reading nothing.
        {
            QFile values(QDir(dir.path()).filePath(exchange_file_names[1]));
            QVERIFY(values.open(QIODevice::ReadOnly));
            const QByteArray set_bytes = values.readAll();
            values.close();
            QByteArray older = set_bytes;
            const qsizetype mark = older.indexOf("<!-- set ");
            QVERIFY(mark > 0);
            older.remove(mark, older.indexOf("-->\n", mark) + 4 - mark);
            QVERIFY(write_whole_file(values.fileName(), older));
            dialogues_.clear();
            QVERIFY(!in->compute());
            QCOMPARE(dialogues_.shown, QStringList{mixed_set_text});
            QVERIFY(write_whole_file(values.fileName(), set_bytes));
        }
        QVERIFY(in->compute());
        QCOMPARE(in->grid()->model()->rowCount(), 3);
        // The import writes its own copy of what it read: the chosen
        // folder may lose the set meanwhile.
        for (const QString& name : exchange_file_names)
            QVERIFY(QFile::remove(QDir(dir.path()).filePath(name)));
        dialogues_.clear();
        dialogues_.answers = {1, 0};
        QVERIFY(!in->save());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_sanad WHERE final = '0'")).toInt(), 1);
        dialogues_.clear();
        QVERIFY(in->save());
        QCOMPARE(dialogues_.shown, (QStringList{asset_exchange_texts::confirm, asset_exchange_texts::confirm_again,
                                                QStringLiteral(" انتقال اسناد اموال  انجام گرفت ")}));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM amval_sanad WHERE final = '0'")).toInt(), 4);
        in.reset();
        QVERIFY(QDir(transfer.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        // Reading needs the transfer folder too.
        std::unique_ptr<asset_import_form> again = open<asset_import_form>("amval_sanad_import");
        again->path_box()->setText(dir.path());
        current_login().file_transfer_folder.clear();
        dialogues_.clear();
        QVERIFY(!again->compute());
        QCOMPARE(dialogues_.shown, QStringList{asset_exchange_texts::no_transfer_folder});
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

    // The label change stands with its note and help button; Esc leaves
    // it open, and the help button opens the help on its own topic.
    void label_change_note_help_and_escape()
    {
        // Esc as the application routes it to every form.
        install_escape_closer();
        std::unique_ptr<kit::settings_dialog> dialog = open<kit::settings_dialog>("amval_rename_code");
        QVERIFY(dialog);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        auto* note = dialog->findChild<QLabel*>(QStringLiteral("Text5"));
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("توجه داشته باشيد\nقبل از انجام تغييرات كليه اسناد مربوطه را غير قطعي نماييد"));
        auto* help = dialog->findChild<QPushButton*>(QStringLiteral("help"));
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->text(), QStringLiteral("راهنماي نرم افزار"));
        form_args asked;
        form_registry::instance().add(QStringLiteral("help_system"), [&asked](const form_args& args) -> QWidget* {
            asked = args;
            return nullptr;
        });
        help->click();
        form_registry::instance().remove(QStringLiteral("help_system"));
        QCOMPARE(asked.value(QStringLiteral("help_form_name")).toString(), QStringLiteral("amval_rename_code"));
        QCOMPARE(asked.value(QStringLiteral("help_form_caption")).toString(), QStringLiteral("تغيير كد اموال & اموال"));
        auto* old_box = dialog->page()->box_as<QLineEdit>(QStringLiteral("part_old"));
        for (QWidget* at : {static_cast<QWidget*>(old_box), static_cast<QWidget*>(dialog.get())}) {
            QTest::keyClick(at, Qt::Key_Escape);
            QCoreApplication::processEvents();
            QVERIFY(dialog->isVisible());
        }
        // Its close button still closes it.
        dialog->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        QVERIFY(!dialog->isVisible());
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
        // Each pair of columns under its caption.
        auto* strip = form->findChild<kit::column_group_strip*>();
        QVERIFY(strip);
        QCOMPARE(strip->captions(), (QStringList{QStringLiteral("هزينه استهلاک معين اموال"), QStringLiteral("معين اموال")}));
        QCOMPARE(strip->groups().at(0).first, 0);
        QCOMPARE(strip->groups().at(0).last, 1);
        QCOMPARE(strip->groups().at(1).first, 2);
        QCOMPARE(strip->groups().at(1).last, 3);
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
