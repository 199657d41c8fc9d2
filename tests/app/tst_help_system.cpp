/*
 * Checks the help texts kept in the help_system table, from the rule that sorts a topic into a
 * group, through the store that saves and lists topics, to the form and the print dialog built on
 * that store. One database and one host window serve the whole run, while the table, the recorded
 * messages and the edit marker are reset before each test. A marker file in the data folder
 * decides whether the form may edit.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/dialogs/help_system.h"
#include "database/data_root.h"
#include "database/db_error.h"
#include "kit/grid/screen_view.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_windows.h"
#include "services/ui/messages.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::help;

class tst_help_system : public QObject {
    Q_OBJECT
    std::shared_ptr<connection> db_;
    test::dialogue_recorder dialogues_;
    QStringList& said_ = dialogues_.shown;
    QMainWindow* main_ = nullptr;
    QMdiArea* area_ = nullptr;

    // Only the presence of the file counts: opening it for writing creates it empty, and removing
    // it turns editing off.
    void set_edit_mode(bool on)
    {
        const QString marker = data_root::file(QStringLiteral("help_system.txt"));
        if (on) {
            QFile f(marker);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else {
            QFile::remove(marker);
        }
    }

private slots:
    void initTestCase()
    {
        // The data folder must be set before the first init, which already looks for the marker
        // file in it.
        data_root::set(test::temp_data_root());
        db_ = test::fresh_database();
        test::create_tables(*db_, {QStringLiteral("help_system")});
        dialogues_.start();
        dialogues_.answer = 0;
        main_ = new QMainWindow;
        area_ = test::make_form_host(*main_, QSize(1000, 700));
    }

    void cleanupTestCase()
    {
        dialogues_.stop();
        delete main_;
    }

    void init()
    {
        // The recorder runs on from initTestCase to cleanupTestCase, so messages left by the
        // previous test are dropped by hand.
        said_.clear();
        db_->exec(QStringLiteral("DELETE FROM help_system"));
        set_edit_mode(false);
    }

    void group_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("group");
        QTest::newRow("general help") << "main" << "راهنماي عمومي سيستم" << 0;
        QTest::newRow("lower-case name") << "kavon_auto_nameh_in" << "نامه وارده" << 9;
        // The title is looked at before the name. The same name without "امكانات" in its title
        // falls through to 20, the group for topics that no rule matches.
        QTest::newRow("facility title wins") << "carbar" << "تعريف كاربران & امكانات" << 14;
        QTest::newRow("no rule matches") << "carbar" << "تعريف كاربران" << 20;
        // "توليد" in the title moves stock_part to group 15; without it the name alone gives 4, as
        // in the next row.
        QTest::newRow("production title wins") << "stock_part" << "كالاها توليد" << 15;
        QTest::newRow("stores") << "stock_part" << "كالاها" << 4;
        QTest::newRow("parties") << "FILE_real" << "" << 12;
        QTest::newRow("base lists") << "list_bank" << "" << 13;
        QTest::newRow("personnel") << "person_educ" << "" << 16;
        QTest::newRow("only the whole name is main") << "main_kavon" << "" << 20;
    }

    void group()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, group);
        QCOMPARE(help_group(name, caption), group);
    }

    // A save replaces the topic's one row; its group comes from its name
    // and title; texts are trimmed.
    void save_replaces_the_topic()
    {
        help_store store(*db_);
        // The blanks around the name are trimmed before the old row is looked up, so the second
        // save replaces this row instead of adding another. The 99 is a group that must be
        // ignored.
        store.save({QStringLiteral(" stock_part "), QStringLiteral("كالاها "), QStringLiteral("متن اول"), 2, 99});
        store.save({QStringLiteral("stock_part"), QStringLiteral("كالاها"), QStringLiteral(" متن دوم \n"), 3, 0});
        QCOMPARE(db_->scalar(QStringLiteral("SELECT count(*) FROM help_system")).toInt(), 1);
        // The last field reads 4 although 99 and 0 were passed in, since the group is worked out
        // from name and title on saving.
        QCOMPARE(*store.topic(QStringLiteral("stock_part")),
                 (help_topic{QStringLiteral("stock_part"), QStringLiteral("كالاها"), QStringLiteral("متن دوم"), 3, 4}));

        // A text longer than the column is refused and the old row stays.
        QVERIFY_THROWS_EXCEPTION(db_error, store.save({QStringLiteral("stock_part"), QString(51, u'ک'), {}, 0, 0}));
        // A failed save must not leave the topic deleted, so replacing is all or nothing.
        QCOMPARE(store.topic(QStringLiteral("stock_part"))->attach, QStringLiteral("متن دوم"));
    }

    void print_rows()
    {
        help_store store(*db_);
        // Saved out of order on purpose: within their group, hasab_a with order number 1 must come
        // before hasab_b with 2.
        store.save({QStringLiteral("hasab_b"), QStringLiteral("ب"), {}, 2, 0});
        store.save({QStringLiteral("hasab_a"), QStringLiteral("الف"), {}, 1, 0});
        store.save({QStringLiteral("main"), QStringLiteral("عمومي"), {}, 0, 0});
        store.save({QStringLiteral("kavon_x"), QStringLiteral("كاون"), {}, 0, 0});
        auto names = [](const std::vector<help_topic>& rows) {
            QStringList out;
            for (const help_topic& t : rows)
                out << t.name;
            return out;
        };
        // With neither a single topic nor a group asked for, nothing is printed.
        QCOMPARE(names(store.print_rows(false, {}, {})), QStringList{});
        // The groups are given as 1, 0, yet "main" from group 0 comes first: rows are sorted by
        // group and then by order number, not by the order of the request.
        QCOMPARE(names(store.print_rows(false, {}, {1, 0})), (QStringList{"main", "hasab_a", "hasab_b"}));
        // With the flag set the named topic alone is returned, and the list of groups has no say.
        QCOMPARE(names(store.print_rows(true, QStringLiteral("kavon_x"), {1, 0})), QStringList{"kavon_x"});
        QCOMPARE(names(store.topics()), (QStringList{"main", "hasab_a", "hasab_b", "kavon_x"}));
    }

    void not_installed()
    {
        // A null connection is allowed: the form still opens, says that help is not installed and
        // disables its list and print button.
        help_form form(nullptr, QStringLiteral("شركت"), QStringLiteral("company"));
        QCOMPARE(said_, QStringList{help::not_installed});
        QVERIFY(!form.findChild<QPushButton*>(QStringLiteral("printer"))->isEnabled());
        QVERIFY(!form.list()->isEnabled());
    }

    // Without the marker file the form only reads; a topic without a row
    // shows the asking screen's title.
    void reading_and_editing()
    {
        help_store(*db_).save({QStringLiteral("main"), QStringLiteral("عمومي"), QStringLiteral("متن"), 0, 0});
        // The name is given with blanks and has no row yet, so the caption falls back to the title
        // passed in and the text stays empty.
        help_form reader(db_, QStringLiteral("شركتها"), QStringLiteral(" company "));
        QCOMPARE(reader.caption_box()->text(), QStringLiteral("شركتها"));
        QVERIFY(reader.text_box()->toPlainText().isEmpty());
        QVERIFY(reader.text_box()->isReadOnly());
        // The form is never shown, so isVisible would be false for any button; isHidden tells
        // whether this one was hidden explicitly.
        QVERIFY(reader.findChild<QPushButton*>(QStringLiteral("Command1"))->isHidden());
        // Saving is refused in the method itself, not just by hiding the button.
        QVERIFY(!reader.save_topic());
        QCOMPARE(reader.list()->count(), 1);
        reader.show_topic(QStringLiteral("main"));
        QCOMPARE(reader.text_box()->toPlainText(), QStringLiteral("متن"));

        set_edit_mode(true);
        // Built after the marker was created, so this form allows editing.
        help_form editor(db_, QStringLiteral("شركتها & امكانات"), QStringLiteral("company"));
        QVERIFY(!editor.text_box()->isReadOnly());
        editor.text_box()->setPlainText(QStringLiteral("راهنماي شركتها"));
        QVERIFY(editor.save_topic());
        // The title contains "امكانات", so the new topic is stored in group 14, by the same rule
        // as in the group test.
        QCOMPARE(help_store(*db_).topic(QStringLiteral("company"))->no, 14);
        // An order number that is not a number stops the save, which returns false.
        editor.findChild<QLineEdit*>(QStringLiteral("radif"))->setText(QStringLiteral("x"));
        QVERIFY(!editor.save_topic());
    }

    void printout()
    {
        help_store(*db_).save({QStringLiteral("hasab_a"), QStringLiteral("الف"), QStringLiteral("سطر يك\nسطر دو"), 1, 0});
        help_print_dialog dialog(db_, QStringLiteral("hasab_a"));
        dialog.box(QStringLiteral("hasab"))->setChecked(true);
        // The cast gives null if print returned nothing or another kind of window, so it is
        // checked before the report is used.
        auto* report = qobject_cast<report_preview*>(dialog.print());
        QVERIFY(report);
        QCOMPARE(report->objectName(), QStringLiteral("help_system_rep"));
        QCOMPARE(report->document()->page_count(), 1);
        // No layout file stands behind this report, so its path is empty.
        QVERIFY(report->form().layout_path().isEmpty());
    }
};

KAVON_DB_TEST_MAIN(tst_help_system)
#include "tst_help_system.moc"
