/*
 * Drives the centre and project form through its widgets against a real database, then checks the
 * stored rows, the notices shown and the texts of the printed list. The tables are made once for
 * the whole run; before each test or data row the main ones are emptied, a fresh session is set
 * and the dialogue recorder is started. Tests seed rows by SQL or through the list repository,
 * usually before the form is built, because the form takes its code width and its list from the
 * tables. The projeh table is not among those emptied, so the tests that write projects clear it
 * themselves.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTemporaryDir>

#include "centres/list_report.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/grid_proxy.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"

#include "access/user_rights.h"
#include "centres/centre_form.h"
#include "centres/centre_kind.h"
#include "database/connection.h"
#include "database/store/usage_registry.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_repository.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::centres;

namespace {
QString u(const char* text) { return QString::fromUtf8(text); }
}

// The centre register as a person uses it: its class box offers what the
// class list holds now, a class not picked from the list is refused, and a
// new centre is stored padded, active and with its class.
class tst_centre_form : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;
    // shown_ and answer_ are references into dialogues_, so dialogues_ has to stay declared above
    // them: members are initialised in the order of declaration. Tests read the notices through
    // the first and choose the reply to a question through the second.
    QStringList& shown_ = dialogues_.shown;
    short& answer_ = dialogues_.answer;

    // Opens and closes the popup before reading, since dropping down is what makes the box read
    // its list again. It can therefore also be called for that effect alone, with the result
    // ignored.
    QStringList offered(QComboBox* box)
    {
        box->showPopup();
        box->hidePopup();
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        QStringList tables{"center", "projeh", "list_group", "tables_status", "carbar_control", "hasab_hasab",
                           "center_collection", "file_person"};
        // Every place the centre's use check probes before a delete.
        for (const store::usage_place& p : store::usage_registry::domain(centre().usage_domain).places())
            if (!tables.contains(p.table))
                tables << p.table;
        // The tables are created only after the use check's places have been added: a delete
        // probes each of them, and a missing one would fail the statement. The contains test above
        // keeps a table that several places share from being listed twice.
        fixture_.create(*conn_, tables);
    }

    void init()
    {
        // Only these tables are emptied. Rows a test puts anywhere else outlive it, which is why
        // the tests that use projeh delete from it first.
        fixture_.wipe({"center", "list_group", "tables_status", "carbar_control", "hasab_hasab"});
        state_ = test::admin_session(conn_, 1, 1);
        // The declared boxes read their lists through the session's login.
        current_login() = state_;
        // Rights are shared by the whole program and not owned by the form, so they are set again
        // before each test and nothing an earlier one left can decide the result.
        rights_result r;
        r.held.insert(QStringLiteral("MENU_AMKAN_UPDATEABLE"));
        current_rights().set(r);
        dialogues_.start();
    }

    // Qt Test calls this after a failed test as well, so the recorder is stopped even when a check
    // returned early.
    void cleanup() { dialogues_.stop(); }

    // A class saved in the class list (by this or another station) is
    // offered the next time the box drops down, in Persian order.
    void class_box_follows_the_list()
    {
        centre_form form(centre(), state_);
        form.show();
        const masterdata::list_definition& classes = *masterdata::find_list(QStringLiteral("list_tabag_center"));
        masterdata::list_repository(*conn_).replace(classes, 1, {{u("توليدي"), {}}});
        QCOMPARE(offered(form.class_box()), (QStringList{QString(), u("توليدي")}));
        // The same form stays open while the list is replaced, so the second comparison passes
        // only if the box reads the list anew. توليدي is written first but expected last, which
        // shows that the box sorts; the empty choice stays on top.
        masterdata::list_repository(*conn_).replace(classes, 1, {{u("توليدي"), {}}, {u("اداري"), {}}});
        QCOMPARE(offered(form.class_box()), (QStringList{QString(), u("اداري"), u("توليدي")}));
    }

    void new_centre_is_stored_padded_with_its_class()
    {
        // The class list is filled before the form is built and holds one class, so ناشناس below
        // is a class that no list entry matches.
        masterdata::list_repository(*conn_).replace(*masterdata::find_list(QStringLiteral("list_tabag_center")), 1,
                                                    {{u("اداري"), {}}});
        centre_form form(centre(), state_);
        form.show();
        form.append();
        // Nothing has ticked the box: append() itself starts a new record as active, and the
        // stored 1 at the end comes from there.
        QVERIFY(form.field_as<QCheckBox>(QStringLiteral("mactive"))->isChecked());
        form.box(QStringLiteral("Mcenter_code"))->setText(QStringLiteral("7"));
        form.box(QStringLiteral("Mcenter_name"))->setText(u("فروش"));
        form.class_box()->setEditText(u("ناشناس"));
        // The refused save must show exactly one notice and write no row. Code and name are
        // already filled in, so the class is the only thing left to refuse.
        QVERIFY(!form.save());
        QCOMPARE(shown_.size(), 1);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT count(*) FROM center")).toInt(), 0);
        // Called only to drop the box down, so that its entries are loaded before a class from the
        // list is typed into it.
        offered(form.class_box());
        form.class_box()->setEditText(u("اداري"));
        QVERIFY(form.save());
        const auto rows = conn_->rows(QStringLiteral("SELECT center_code, center_name, center_tabag, active FROM center"));
        QCOMPARE(rows.size(), size_t(1));
        // The table was empty, so the width is three and the typed 7 is stored as 007.
        QCOMPARE(rows[0].at(0).toString(), QStringLiteral("007"));
        QCOMPARE(rows[0].at(2).toString(), u("اداري"));
        QCOMPARE(rows[0].at(3).toInt(), 1);
    }

    // The code box takes exactly the company's width: typing stops there
    // and leaving the box fills zeros on the left. A delete shows no notice.
    void code_box_takes_the_company_width_data()
    {
        // The width follows the codes the company already has: 012 gives three, 00012 gives five,
        // and with no code at all it is three.
        QTest::addColumn<QString>("existing");
        QTest::addColumn<int>("width");
        QTest::newRow("no centres: three") << QString() << 3;
        QTest::newRow("three") << QStringLiteral("012") << 3;
        QTest::newRow("five") << QStringLiteral("00012") << 5;
    }

    void code_box_takes_the_company_width()
    {
        QFETCH(QString, existing);
        QFETCH(int, width);
        // This row must be written before the form exists, because the code box's limit is checked
        // right after append() with nothing typed that could change it.
        if (!existing.isEmpty())
            conn_->exec(QStringLiteral("INSERT INTO center (center_code, center_name, company, active) VALUES (?, ?, 1, 1)"),
                        {existing, u("قديمي")});
        centre_form form(centre(), state_);
        form.show();
        form.append();
        QLineEdit* code = form.box(QStringLiteral("Mcenter_code"));
        QCOMPARE(code->maxLength(), width);
        // Real key presses are needed here, as they pass through the box's own filter one by one.
        // The letter is dropped and the digits stop at the width: 1234567 becomes 123 at three and
        // 12345 at five.
        QTest::keyClicks(code, QStringLiteral("12a34567"));
        QCOMPARE(code->text(), QStringLiteral("1234567").left(width));
        code->clear();
        QTest::keyClicks(code, QStringLiteral("7"));
        // Key clicks alone do not end the editing, so the signal is sent by hand in place of
        // leaving the box. With width five, four zeros go before the 7: 00007.
        emit code->editingFinished();
        QCOMPARE(code->text(), QString(width - 1, QLatin1Char('0')) + QLatin1Char('7'));
        form.box(QStringLiteral("Mcenter_name"))->setText(u("فروش"));
        QVERIFY(form.save());
        // Taken after the save and kept, because remove() may change what the box shows while the
        // last query still needs the code.
        const QString saved = code->text();
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT count(*) FROM center WHERE center_code = ?"), {saved}).toInt(), 1);

        // Cleared so that the comparison after remove() sees only what the delete shows: its
        // question and no notice afterwards.
        shown_.clear();
        answer_ = 1;
        form.remove();
        QCOMPARE(shown_, QStringList{delete_question()});
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT count(*) FROM center WHERE center_code = ?"), {saved}).toInt(), 0);
    }

    // A subsidiary account's list shows its number, name and whether it
    // takes a detail account ("بله" only for taf_ok 1); a detail account's
    // list its number and name; either box takes the number.
    void account_lists_show_their_columns()
    {
        // Three values of taf_ok are used because a plain test for non-zero would pass with 0 and
        // 1 alone: 2 must still be shown as خير.
        for (const auto& [number, taf_ok] : {std::pair{"101", 1}, std::pair{"102", 0}, std::pair{"103", 2}})
            conn_->exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, level_hasab, taf_ok, company) "
                                       "VALUES (?, ?, 4, ?, 1)"),
                        {QLatin1String(number), u("حساب ") + QLatin1String(number), taf_ok});
        // This account has level 5 and the three above level 4. Each list is compared whole, so an
        // account of the wrong level in either of them fails the test.
        conn_->exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, level_hasab, company) VALUES ('10101', ?, 5, 1)"),
                    {u("تفصيلي يك")});
        centre_form form(centre(), state_);
        form.show();
        // Flattens a box's popup into one list, the headers first and then the cells row by row.
        // Three columns with three accounts give 3 + 9 = 12 texts, so a missing or extra column or
        // row shows up in a single comparison.
        const auto table = [&form](const char* box) {
            auto* pick = form.field_as<QComboBox>(QLatin1String(box));
            pick->showPopup();
            pick->hidePopup();
            QStringList out;
            const QAbstractItemModel* m = pick->model();
            for (int c = 0; c < m->columnCount(); ++c)
                out << m->headerData(c, Qt::Horizontal).toString();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    out << m->index(r, c).data().toString();
            return out;
        };
        QCOMPARE(table("moein_list1"), (QStringList{u("معين"), u("نام حساب"), u("تفصيلي پذير"),
                                                    "101", u("حساب 101"), u("بله"),
                                                    "102", u("حساب 102"), u("خير"),
                                                    "103", u("حساب 103"), u("خير")}));
        QCOMPARE(table("taf_list2"), (QStringList{u("تفصيلي"), u("نام حساب"), "10101", u("تفصيلي يك")}));
        auto* moein = form.field_as<QComboBox>(QStringLiteral("moein_list2"));
        // These lists have no empty first entry, so index 1 is the second account, 102. The box's
        // text must then be the number and not the name.
        moein->setCurrentIndex(1);
        QCOMPARE(moein->currentText(), QStringLiteral("102"));
    }

    // The list report prints the register's list as the grid shows it:
    // a filtered-out centre is absent, rows are numbered from 1, and the
    // centre list writes its layout file when missing while the project
    // list never does.
    void list_report_follows_the_grid_data()
    {
        QTest::addColumn<bool>("is_centre");
        QTest::newRow("centres") << true;
        QTest::newRow("projects") << false;
    }

    void list_report_follows_the_grid()
    {
        QFETCH(bool, is_centre);
        const centre_kind& kind = is_centre ? centre() : project();
        // Without this the project case would also find projects left by an earlier data row or
        // test, and the count of three below would fail.
        conn_->exec(QStringLiteral("DELETE FROM projeh"));
        for (const char* code : {"011", "022", "033"})
            conn_->exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, company) VALUES (?, ?, ?, 1)")
                            .arg(kind.table, kind.code_column, kind.name_column, kind.group_column),
                        {QLatin1String(code), QStringLiteral("n") + QLatin1String(code), u("گروه")});
        centre_form form(kind, state_);
        form.show();
        // The print button finds the rows while the entry tab is open.
        QCOMPARE(form.list_grid()->model()->rowCount(), 3);
        auto* grid = qobject_cast<kit::data_grid*>(form.list_grid());
        QVERIFY(grid);
        // Column 3 of the list is the code. The filter sits on the proxy, so the grid's own model
        // keeps three rows while the proxy shows two.
        grid->proxy()->set_row_filter([](const QAbstractItemModel& m, int row) {
            return m.index(row, 3).data().toString() != QLatin1String("022");
        });
        QCOMPARE(grid->proxy()->rowCount(), 2);
        QTemporaryDir folder;
        report_context context;
        context.conn = conn_.get();
        // A new temporary folder for each data row, so the layout file is sure to be missing at
        // the start and the count at the end shows whether this run wrote it.
        context.layout_folder = folder.path();
        print_form report(list_report(kind), list_report_context(kind, context));
        // The rows are bound from the proxy and not from the model beneath it; that is how the
        // grid's filter reaches the paper.
        report.bind_rows(*grid->proxy());
        QStringList texts;
        const auto document = report.run();
        for (int p = 0; p < document->page_count(); ++p)
            for (const page_item& item : document->page(p).items)
                texts << item.text;
        QVERIFY(texts.contains(QStringLiteral("011")));
        QVERIFY(texts.contains(QStringLiteral("n033")));
        QVERIFY(!texts.contains(QStringLiteral("022")));
        // contains compares whole texts, so the 3 inside 033 does not count. Two rows are numbered
        // 1 and 2; a 3 would mean that the hidden centre was still counted.
        QVERIFY(texts.contains(QStringLiteral("2")));
        QVERIFY(!texts.contains(QStringLiteral("3")));
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.rpx")}).size(), is_centre ? 1 : 0);
    }

    // The list tab holds the rows of the company worked in, in the
    // register's columns (class, group, name, code), whoever else shares
    // the table.
    void list_holds_the_company_rows_only()
    {
        for (const auto& [code, company] : {std::pair{"011", 1}, std::pair{"022", 2}, std::pair{"033", 1}})
            conn_->exec(QStringLiteral("INSERT INTO center (center_code, center_name, center_tabag, company) "
                                       "VALUES (?, ?, ?, ?)"),
                        {QLatin1String(code), QStringLiteral("n") + QLatin1String(code), u("اداري"), company});
        centre_form form(centre(), state_);
        form.show();
        QAbstractItemModel* rows = form.list_grid()->model();
        QCOMPARE(rows->rowCount(), 2);
        QCOMPARE(rows->index(0, 0).data().toString(), u("اداري"));
        // With 022 left out as company 2's row, row 1 is the third centre inserted, 033.
        QCOMPARE(rows->index(1, 2).data().toString(), QStringLiteral("n033"));
        QCOMPARE(rows->index(1, 3).data().toString(), QStringLiteral("033"));
    }

    // The list prints its group with the format "###,###.##" and its class
    // with "###,###": a class or group of digits is printed as a number, a
    // text as it stands.
    void list_report_formats_class_and_group_data()
    {
        QTest::addColumn<bool>("is_centre");
        QTest::addColumn<QString>("class_text");
        QTest::addColumn<QString>("group_text");
        QTest::addColumn<QString>("class_printed");
        QTest::addColumn<QString>("group_printed");
        // The class has no decimals in its format, so 1234567 prints as 1,234,567. The group
        // allows two decimals but does not fill them up: 1234.5 prints as 1,234.5 and not
        // 1,234.50.
        QTest::newRow("centre, digits") << true << "1234567" << "1234.5" << "1,234,567" << "1,234.5";
        QTest::newRow("project, digits") << false << "1234567" << "1234.5" << "1,234,567" << "1,234.5";
        QTest::newRow("centre, words") << true << u("اداري") << u("توليد") << u("اداري") << u("توليد");
    }

    void list_report_formats_class_and_group()
    {
        QFETCH(bool, is_centre);
        QFETCH(QString, class_text);
        QFETCH(QString, group_text);
        QFETCH(QString, class_printed);
        QFETCH(QString, group_printed);
        const centre_kind& kind = is_centre ? centre() : project();
        conn_->exec(QStringLiteral("DELETE FROM projeh"));
        conn_->exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, company) VALUES ('011', 'n', ?, ?, 1)")
                        .arg(kind.table, kind.code_column, kind.name_column, kind.class_column, kind.group_column),
                    {class_text, group_text});
        centre_form form(kind, state_);
        form.show();
        auto* grid = qobject_cast<kit::data_grid*>(form.list_grid());
        QVERIFY(grid);
        report_context context;
        context.conn = conn_.get();
        print_form report(list_report(kind), list_report_context(kind, context));
        report.bind_rows(*grid->proxy());
        QStringList texts;
        const auto document = report.run();
        for (const page_item& item : document->page(0).items)
            texts << item.text;
        QVERIFY2(texts.contains(class_printed), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(texts.contains(group_printed));
        // With words the printed text equals the stored one, so its absence can be asked only
        // where formatting changed it.
        if (class_printed != class_text)
            QVERIFY(!texts.contains(class_text));
    }
};

// The moc file is included at the end because the test class, with its Q_OBJECT, is defined in
// this source file and not in a header.
KAVON_DB_TEST_MAIN(tst_centre_form)
#include "tst_centre_form.moc"
