// The day-book entry screen and its calendar on the engine under test:
// the month grid of the fiscal year, today chosen at the first showing,
// the save's refusals without a day, and unsaved rows kept until the user
// agrees to drop them.
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "desk/day_book_screen.h"
#include "kit/grid/line_grid.h"
#include "kit/opener.h"
#include "kit/widgets/table_combo.h"
#include "kit/record/record_prompts.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "services/ui/grid_layout.h"
#include "tests/support/contract_report_years.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::desk;

class tst_day_book_screen : public QObject {
    Q_OBJECT

    test::contract_report_years years_;
    test::report_session session_;

    std::unique_ptr<day_book_screen> open(const QString& year, const QString& today, int kind = 0)
    {
        current_login().current_fiscal_year = year;
        current_login().today_persian = today;
        auto s = std::make_unique<day_book_screen>(day_book_kinds().at(size_t(kind)), current_login());
        s->show();
        return s;
    }

private slots:
    // Without the right the save button is disabled.
    void no_right_no_save()
    {
        auto s = open(QStringLiteral("1404"), QStringLiteral("1404/01/01"));
        QVERIFY(!s->findChild<QPushButton*>(QStringLiteral("m_update"))->isEnabled());
        rights_result granted;
        granted.flags.right_monshi_updateable = true;
        current_rights().set(granted);
        auto t = open(QStringLiteral("1404"), QStringLiteral("1404/01/01"), 3);
        QVERIFY(t->findChild<QPushButton*>(QStringLiteral("m_update"))->isEnabled());
        QVERIFY(!t->findChild<QPushButton*>(QStringLiteral("SSCommand1")));
        QVERIFY(s->findChild<QPushButton*>(QStringLiteral("SSCommand1")));
    }

    void initTestCase()
    {
        years_.open_current({QStringLiteral("monshi_rozaneh"), QStringLiteral("file_person"), QStringLiteral("carbar_control"),
                             QStringLiteral("projeh"), QStringLiteral("projeh_setup"), QStringLiteral("list_group"),
                             QStringLiteral("tables_status"), QStringLiteral("file_setup")});
    }
    void init()
    {
        years_.current->exec(QStringLiteral("DELETE FROM file_person"));
        test::party_rows::person(*years_.current, 1, QStringLiteral("10"), QStringLiteral("كاظمي"), {{"name", QStringLiteral("علي")}, {"no_person", 1}});
        test::party_rows::person(*years_.current, 1, QStringLiteral("11"), QStringLiteral("نوري"), {{"no_person", 2}});
        session_.start(years_.current);
        years_.current->exec(QStringLiteral("DELETE FROM monshi_rozaneh"));
    }
    void cleanup() { session_.stop(); }

    // Each month on its real weekday and length; the weekday names in the
    // column beside week 1.
    void calendar_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("first_row");    // the weekday row of day 1, Saturday 0
        QTest::addColumn<int>("last_day");
        QTest::addColumn<int>("last_row");
        QTest::addColumn<int>("last_week");
        QTest::newRow("1404 Farvardin: Friday, day 31 in cell 37") << 1404 << 1 << 6 << 31 << 1 << 6;
        QTest::newRow("1404 Ordibehesht: a Monday") << 1404 << 2 << 2 << 31 << 4 << 5;
        QTest::newRow("1403 Esfand: thirty days") << 1403 << 12 << 4 << 30 << 5 << 5;
        QTest::newRow("1404 Esfand: twenty-nine") << 1404 << 12 << 6 << 29 << 6 << 5;
    }
    void calendar()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, first_row);
        QFETCH(int, last_day);
        QFETCH(int, last_row);
        QFETCH(int, last_week);
        const day_calendar c(year, month);
        QCOMPARE(c.cell_of(1), std::make_pair(first_row, 1));
        QCOMPARE(c.cell_of(last_day), std::make_pair(last_row, last_week));
        QCOMPARE(c.day_at(last_row, last_week), last_day);
        QCOMPARE(c.cell_of(31), c.cell_of(last_day));
        QCOMPARE(c.cell_text(0, day_calendar::name_column), QStringLiteral("شنبه"));
        QCOMPARE(c.date_of(first_row, 1), QStringLiteral("%1/%2/01").arg(year).arg(month, 2, 10, QLatin1Char('0')));
        QCOMPARE(c.caption_of(first_row, 1), QStringLiteral("1 ") + c.month_caption());
        QCOMPARE(c.caption_of(0, day_calendar::name_column), c.month_caption());
    }

    void steps_stay_in_the_year()
    {
        day_calendar c(1404, 1);
        QVERIFY(!c.step(-1));
        QCOMPARE(c.month(), 1);
        for (int m = 2; m <= 12; ++m)
            QVERIFY(c.step(1));
        QVERIFY(!c.step(1));
        QCOMPARE(c.month(), 12);
        QCOMPARE(c.year(), 1404);
    }

    // The first showing chooses today's day in the fiscal year in use, or
    // the month's last day when that year's month is shorter.
    void today_in_the_fiscal_year_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("this year") << "1404" << "1404/01/01" << "1404/01/01";
        QTest::newRow("another fiscal year") << "1403" << "1404/02/10" << "1403/02/10";
        QTest::newRow("Esfand 30 in a common year") << "1404" << "1403/12/30" << "1404/12/29";
    }
    void today_in_the_fiscal_year()
    {
        QFETCH(QString, year);
        QFETCH(QString, today);
        QFETCH(QString, chosen);
        auto s = open(year, today);
        QCOMPARE(s->loaded().date, chosen);
        QVERIFY(s->caption()->text().startsWith(QString::number(chosen.mid(8).toInt()) + u' '));
    }

    // A month change leaves no day chosen; an empty cell is no day.
    void save_refusals()
    {
        auto s = open(QStringLiteral("1404"), QStringLiteral("1404/01/01"));
        s->step_month(1);
        QVERIFY(!s->save());
        QCOMPARE(session_.dialogues.shown.last(), day_book_texts::pick_date);
        s->calendar()->setCurrentCell(0, 1);   // Saturday of week 1 in Ordibehesht: empty
        QCOMPARE(s->caption()->text(), QStringLiteral("ارديبهشت"));
        QVERIFY(!s->save());
        QCOMPARE(session_.dialogues.shown.last(), day_book_texts::pick_valid_date);
        QCOMPARE(years_.current->scalar(QStringLiteral("SELECT COUNT(*) FROM monshi_rozaneh")).toInt(), 0);
    }

    // F9 narrows the person list to the names holding the cell's text (both
    // forms of kaf alike); a pick fills code and kind and lifts it.
    void f9_narrows_the_person_list()
    {
        auto s = open(QStringLiteral("1404"), QStringLiteral("1404/01/01"));
        s->grid()->set_lines({{QStringLiteral("کاظ"), {}, {}, {}, {}, {}, {}}});
        s->grid()->setCurrentCell(0, 0);
        QTest::keyClick(s->grid(), Qt::Key_F9);
        const std::vector<QStringList> rows = s->grid()->offered(0, QString());
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows.front().value(0), QStringLiteral("كاظمي علي"));
        s->grid()->take_list_row(0, 0, rows.front());
        QCOMPARE(s->grid()->narrowing(0), QString());
        QCOMPARE(s->grid()->cell(0, 5), QStringLiteral("10"));
        QCOMPARE(s->grid()->cell(0, 6), QStringLiteral("1"));
        QCOMPARE(s->grid()->offered(0, QString()).size(), size_t(2));
    }

    // The entry grid's layout is written to the kind's file at the first
    // opening and read back at the next.
    void layout_file()
    {
        QTemporaryDir folder;
        current_login().grid_layout_folder = folder.path();
        {
            auto s = open(QStringLiteral("1404"), QStringLiteral("1404/01/01"), 1);
            s->grid()->setColumnWidth(4, 333);
        }
        QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("monshi_rozaneh_out1.grd"))));
        {
            auto s = open(QStringLiteral("1404"), QStringLiteral("1404/01/01"), 1);
            QVERIFY(s->grid()->columnWidth(4) != 333);
            save_grid_layout(s->grid(), folder.filePath(QStringLiteral("monshi_rozaneh_out1.grd")));
            s->grid()->setColumnWidth(4, 333);
            save_grid_layout(s->grid(), folder.filePath(QStringLiteral("monshi_rozaneh_out1.grd")));
        }
        auto s = open(QStringLiteral("1404"), QStringLiteral("1404/01/01"), 1);
        QCOMPARE(s->grid()->columnWidth(4), 333);
        current_login().grid_layout_folder.clear();
    }

    // The project cell takes a listed code, a blank or "0"; any other code
    // is refused with the invalid-value text.
    void project_cell_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("listed") << "P1" << true;
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("unknown") << "ZZ" << false;
    }
    void project_cell()
    {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        years_.current->exec(QStringLiteral("DELETE FROM projeh"));
        test::put_row(*years_.current, QStringLiteral("projeh"), {{"projeh_code", "P1"}, {"projeh_name", QStringLiteral("پروژه")}, {"company", 1}});
        auto s = open(QStringLiteral("1404"), QStringLiteral("1404/01/01"));
        s->grid()->set_lines({{QStringLiteral("مهمان"), {}, {}, {}, {}, {}, {}}});
        QCOMPARE(s->grid()->enter_text(0, 3, typed), taken);
        QCOMPARE(s->grid()->cell(0, 3), taken ? typed : QString());
        if (!taken)
            QCOMPARE(session_.dialogues.shown.last(), naming_box(current_login().invalid_value_message, QStringLiteral("پروژه")));
    }

    // A project code typed into its cell's own editor stays as typed, also
    // where a longer code beginning with it comes first in the list.
    void project_code_typed_in_its_cell_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("the shorter code") << "P1";
        QTest::newRow("the longer code") << "P10";
    }
    void project_code_typed_in_its_cell()
    {
        QFETCH(QString, typed);
        years_.current->exec(QStringLiteral("DELETE FROM projeh"));
        test::put_row(*years_.current, QStringLiteral("projeh"), {{"projeh_code", "P10"}, {"projeh_name", QStringLiteral("الف")}, {"company", 1}});
        test::put_row(*years_.current, QStringLiteral("projeh"), {{"projeh_code", "P1"}, {"projeh_name", QStringLiteral("ب")}, {"company", 1}});
        auto s = open(QStringLiteral("1404"), QStringLiteral("1404/01/01"));
        QVERIFY(QTest::qWaitForWindowExposed(s.get()));
        s->grid()->set_lines({{QStringLiteral("مهمان"), {}, {}, {}, {}, {}, {}}});
        s->grid()->setFocus();
        s->grid()->setCurrentCell(0, 3);
        QTest::keyClick(s->grid(), Qt::Key_F2);
        QVERIFY(s->grid()->viewport()->findChild<QComboBox*>());
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(session_.dialogues.shown, QStringList{});
        QCOMPARE(s->grid()->cell(0, 3), typed);
    }

    // Typed rows are saved and found again after a month away; a month
    // change with unsaved rows asks first, and "no" keeps them.
    void saved_rows_come_back()
    {
        rights_result granted;
        granted.flags.right_monshi_updateable = true;
        current_rights().set(granted);
        auto s = open(QStringLiteral("1404"), QStringLiteral("1404/01/01"));
        s->grid()->set_lines({{QStringLiteral("مهمان"), QStringLiteral("10:00"), {}, QStringLiteral("0"), {}, {}, {}}});
        s->grid()->set_changed(true);
        session_.dialogues.answers = {0};
        s->step_month(1);
        QCOMPARE(session_.dialogues.shown.last(), record::texts::drop_input_question);
        QCOMPARE(s->month().month(), 1);
        QVERIFY(s->save());
        QCOMPARE(session_.dialogues.shown.last(), day_book_texts::saved);
        s->step_month(1);
        QCOMPARE(s->grid()->lines().size(), size_t(0));
        s->step_month(-1);
        const auto [r, c] = s->month().cell_of(1);
        s->calendar()->setCurrentCell(r, c);
        QCOMPARE(s->grid()->lines().size(), size_t(1));
        QCOMPARE(s->grid()->lines().front().value(0), QStringLiteral("مهمان"));
    }

    // A project code the list lacks, typed into the cell's own editor and
    // left, is refused on each of the four screens: the real message form
    // comes up and is closed as the user closes it, the screen stands, the
    // cell keeps the focus and the text, and nothing is taken into the row.
    void a_refused_project_keeps_the_cell_data() { a_saved_row_goes_by_its_number_data(); }
    void a_refused_project_keeps_the_cell()
    {
        QFETCH(int, kind);
        years_.current->exec(QStringLiteral("DELETE FROM projeh"));
        test::put_row(*years_.current, QStringLiteral("projeh"), {{"projeh_code", "P1"}, {"projeh_name", QStringLiteral("پروژه")}, {"company", 1}});
        auto s = open(QStringLiteral("1404"), QStringLiteral("1404/01/01"), kind);
        QVERIFY(QTest::qWaitForWindowExposed(s.get()));
        QPointer<day_book_screen> screen(s.get());
        kit::line_grid* grid = s->grid();
        grid->set_lines({{QStringLiteral("مهمان"), {}, {}, {}, {}, {}, {}}});
        grid->setCurrentCell(0, 3);
        grid->edit(grid->model()->index(0, 3));
        QPointer<QComboBox> editor = grid->viewport()->findChild<QComboBox*>();
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        editor->setEditText(QStringLiteral("ZZ"));
        session_.dialogues.stop();
        const QStringList said = test::leave_refused(editor);
        session_.dialogues.start();
        QVERIFY(screen);
        QCOMPARE(said, QStringList{naming_box(current_login().invalid_value_message, QStringLiteral("پروژه")).trimmed()});
        QVERIFY(editor);
        QCOMPARE(s->focusWidget(), editor.data());
        QCOMPARE(editor->currentText(), QStringLiteral("ZZ"));
        QCOMPARE(grid->cell(0, 3), QString());
    }

    // "اشخاص" opens the natural person's card for kind 1 and the legal
    // person's for any other kind, none included (a code the register no
    // longer holds); a row without a code opens nothing.
    void persons_button_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("person_kind");
        QTest::addColumn<QString>("opened");
        QTest::newRow("natural") << "10" << "1" << "FILE_real";
        QTest::newRow("legal") << "11" << "2" << "FILE_unreal";
        QTest::newRow("no kind") << "77" << "" << "FILE_unreal";
        QTest::newRow("no code") << "" << "1" << "";
    }
    void persons_button()
    {
        QFETCH(QString, code);
        QFETCH(QString, person_kind);
        QFETCH(QString, opened);
        rights_result granted;
        granted.held.insert(QStringLiteral("MENU_FILE_REAL"));
        granted.held.insert(QStringLiteral("MENU_FILE_UNREAL"));
        current_rights().set(granted);
        QStringList asked;
        QString key;
        for (const char* form : {"FILE_real", "FILE_unreal"})
            form_registry::instance().add(QString::fromLatin1(form), [&asked, &key, form](const form_args& a) -> QWidget* {
                asked << QString::fromLatin1(form);
                key = a.value(QStringLiteral("key")).toString();
                return nullptr;
            });
        auto s = open(QStringLiteral("1404"), QStringLiteral("1404/01/01"));
        s->grid()->set_lines({{QStringLiteral("مهمان"), {}, {}, {}, {}, code, person_kind}});
        s->grid()->setCurrentCell(0, 1);
        s->findChild<QPushButton*>(QStringLiteral("mperson"))->click();
        QCOMPARE(asked, opened.isEmpty() ? QStringList{} : QStringList{opened});
        if (!opened.isEmpty())
            QCOMPARE(key, code);
        for (const char* form : {"FILE_real", "FILE_unreal"})
            form_registry::instance().remove(QString::fromLatin1(form));
    }

    // Typing in the name cell places the person list on the first name
    // beginning with the text (either kaf alike), the other names still
    // listed around it in their order; a text no name begins with leaves
    // the list whole on its first name. Over a register read a window at
    // a time.
    void typing_places_the_person_list_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("placed");   // the name the list stands on
        QTest::newRow("a family") << QStringLiteral("نور") << QStringLiteral("نوروزي");
        QTest::newRow("a whole name") << QStringLiteral("نوري") << QStringLiteral("نوري");
        QTest::newRow("the other kaf") << QStringLiteral("کاظ") << QStringLiteral("كاظمي علي");
        QTest::newRow("family and name") << QStringLiteral("احمدي ب") << QStringLiteral("احمدي بهرام");
        QTest::newRow("none begins so") << QStringLiteral("ژ") << QStringLiteral("احمدي الف");
    }
    void typing_places_the_person_list()
    {
        QFETCH(QString, typed);
        QFETCH(QString, placed);
        test::party_rows::person(*years_.current, 1, QStringLiteral("12"), QStringLiteral("احمدي"), {{"name", QStringLiteral("الف")}, {"no_person", 1}});
        test::party_rows::person(*years_.current, 1, QStringLiteral("13"), QStringLiteral("احمدي"), {{"name", QStringLiteral("بهرام")}, {"no_person", 1}});
        test::party_rows::person(*years_.current, 1, QStringLiteral("14"), QStringLiteral("نوروزي"), {{"no_person", 2}});
        auto s = open(QStringLiteral("1404"), QStringLiteral("1404/01/01"));
        QVERIFY(QTest::qWaitForWindowExposed(s.get()));
        kit::line_grid* grid = s->grid();
        grid->set_lines({{QString(), {}, {}, {}, {}, {}, {}}});
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        QTest::keyClick(grid, Qt::Key_F2);
        auto* box = grid->viewport()->findChild<kit::table_combo*>();
        QVERIFY(box);
        test::type_text(box->lineEdit(), typed);
        QCOMPARE(box->currentText(), typed);
        QVERIFY(box->positioned_row() >= 0);
        QCOMPARE(box->row(box->positioned_row()).value(0), placed);
        // Not narrowed: every person of the company is in the list.
        QCOMPARE(box->row_count(), 5);
        QStringList names;
        for (int r = 0; r < box->row_count(); ++r)
            names << box->row(r).value(0);
        QCOMPARE(names, (QStringList{QStringLiteral("احمدي الف"), QStringLiteral("احمدي بهرام"), QStringLiteral("كاظمي علي"),
                                     QStringLiteral("نوروزي"), QStringLiteral("نوري")}));
    }

    // A saved row clicked by its number and then Delete leaves the grid at
    // once, unasked, whatever had the focus; the save leaves it out of the
    // day. On each of the four screens.
    void a_saved_row_goes_by_its_number_data()
    {
        QTest::addColumn<int>("kind");
        for (int k = 0; k < int(day_book_kinds().size()); ++k)
            QTest::newRow(qPrintable(day_book_kinds().at(size_t(k)).form)) << k;
    }
    void a_saved_row_goes_by_its_number()
    {
        QFETCH(int, kind);
        rights_result granted;
        granted.flags.right_monshi_updateable = true;
        current_rights().set(granted);
        const int no_sanad = day_book_kinds().at(size_t(kind)).kind;
        for (const char* time : {"09:00", "10:00", "11:00"})
            test::put_row(*years_.current, QStringLiteral("monshi_rozaneh"),
                          {{"no_sanad", no_sanad}, {"date", "1404/01/01"}, {"time", time}, {"company", 1},
                           {"person_name", QStringLiteral("مهمان ") + QLatin1String(time)}});
        auto s = open(QStringLiteral("1404"), QStringLiteral("1404/01/01"), kind);
        QVERIFY(QTest::qWaitForWindowExposed(s.get()));
        kit::line_grid* grid = s->grid();
        QCOMPARE(grid->lines().size(), size_t(3));
        QVERIFY(QApplication::focusWidget() != grid);
        QHeaderView* numbers = grid->verticalHeader();
        QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {},
                          QPoint(numbers->viewport()->width() / 2, numbers->sectionViewportPosition(1) + numbers->sectionSize(1) / 2));
        QVERIFY(grid->selectionModel()->isRowSelected(1, {}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QCOMPARE(grid->lines().size(), size_t(2));
        QCOMPARE(grid->cell(1, 1), QStringLiteral("11:00"));
        QVERIFY(!session_.dialogues.shown.contains(record::texts::drop_input_question));
        QVERIFY(s->save());
        QCOMPARE(years_.current->scalar(QStringLiteral("SELECT COUNT(*) FROM monshi_rozaneh WHERE time = '10:00'")).toInt(), 0);
        QCOMPARE(years_.current->scalar(QStringLiteral("SELECT COUNT(*) FROM monshi_rozaneh")).toInt(), 2);
    }
};

KAVON_DB_TEST_MAIN(tst_day_book_screen)
#include "tst_day_book_screen.moc"
