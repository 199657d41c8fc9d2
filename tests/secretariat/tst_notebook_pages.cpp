// The cartable's phone-book, notebook and settings pages as a person uses
// them, on the engine under test.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "database/connection.h"
#include "kit/grid/line_grid.h"
#include "kit/session.h"
#include "secretariat/cartable/cartable_pages.h"
#include "secretariat/cartable/notebook/cartable_settings_rules.h"
#include "secretariat/cartable/notebook/notebook_focus.h"
#include "secretariat/cartable/notebook/notebook_rules.h"
#include "services/login_state.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::secretariat;

namespace {

const QStringList tables = {QStringLiteral("Kavon_auto_daily"), QStringLiteral("Kavon_auto_tel"),
                            QStringLiteral("Kavon_inbox"),      QStringLiteral("Kavon_adari"),
                            QStringLiteral("Kavon_adari_vahead"), QStringLiteral("Kavon_adari_sanad"),
                            QStringLiteral("carbar"),           QStringLiteral("carbar_control")};

const QString ali = QStringLiteral("علي");

template <typename T>
T* child(QWidget* page, const char* name)
{
    T* w = page->findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

} // namespace

class tst_notebook_pages : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state login_;
    test::dialogue_recorder dialogue_;
    cartable_context context_{login_, [](const QString&) {}};

    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, tables);
        login_.shared_connection = conn_;
        login_.current_company = 1;
        login_.current_user_serial = 3;
        login_.current_user_name = ali;
        login_.current_fiscal_year = QStringLiteral("1404");
        login_.today_persian = QStringLiteral("1404/01/05");
    }
    void init()
    {
        fixture_.wipe();
        dialogue_.start();
    }
    void cleanup() { dialogue_.stop(); }

    // The notebook opens on today's day; a note goes under the day chosen;
    // an empty cell is no date; the month buttons stop at the year's ends.
    void notebook_page()
    {
        notebook_store(kit::store_login(login_))
            .save(QStringLiteral("1404/02/05"), {QStringLiteral("ارديبهشت"), true});
        std::unique_ptr<QWidget> page(make_notebook_page(context_, nullptr));
        page->show();
        QApplication::processEvents();
        auto* calendar = child<QTableWidget>(page.get(), "SSDBGrid1");
        auto* caption = child<QLabel>(page.get(), "Label1");
        auto* note = child<QPlainTextEdit>(page.get(), "mattach");
        auto* alarm = child<QCheckBox>(page.get(), "malarm");
        // 1404 starts on a Friday: day 5 is Tuesday of the second week.
        QCOMPARE(calendar->currentItem()->text(), QStringLiteral("5"));
        QCOMPARE(calendar->currentRow(), 3);
        QCOMPARE(calendar->currentColumn(), 2);
        QCOMPARE(caption->text(), QStringLiteral("5 فروردين"));
        note->setPlainText(QStringLiteral(" جلسه "));
        alarm->setChecked(true);
        child<QPushButton>(page.get(), "m_update1")->click();
        QCOMPARE(dialogue_.shown, QStringList{notebook_texts::saved});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_auto_daily WHERE date = '1404/01/05' AND alarm = 1 "
                                      "AND attach = ? AND carbar = ?"),
                       {QStringLiteral("جلسه"), ali}),
                 1);

        // Saturday of the first week is empty in Farvardin 1404.
        calendar->setCurrentCell(0, 1);
        QCOMPARE(caption->text(), QStringLiteral("فروردين"));
        QVERIFY(note->toPlainText().isEmpty());
        QVERIFY(!alarm->isChecked());
        dialogue_.clear();
        child<QPushButton>(page.get(), "m_update1")->click();
        QCOMPARE(dialogue_.shown, QStringList{notebook_texts::pick_valid_date});

        child<QPushButton>(page.get(), "Command1")->click();
        QCOMPARE(caption->text(), QStringLiteral("فروردين"));
        // Ordibehesht 1404 starts on a Monday: day 5 stands in Friday's row.
        child<QPushButton>(page.get(), "Command2")->click();
        calendar->setCurrentCell(6, 1);
        QCOMPARE(caption->text(), QStringLiteral("5 ارديبهشت"));
        QCOMPARE(note->toPlainText(), QStringLiteral("ارديبهشت"));
        QVERIFY(alarm->isChecked());
    }

    // The month buttons change what the calendar shows, not the chosen day:
    // the note box keeps that day's note and a save stores it there. Typed
    // characters never move the calendar.
    void month_step_keeps_the_chosen_day()
    {
        std::unique_ptr<QWidget> page(make_notebook_page(context_, nullptr));
        page->show();
        QApplication::processEvents();
        auto* calendar = child<QTableWidget>(page.get(), "SSDBGrid1");
        auto* note = child<QPlainTextEdit>(page.get(), "mattach");
        calendar->setFocus();
        QTest::keyClicks(calendar, QStringLiteral("2"));
        QKeyEvent persian_two(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("۲"));
        QApplication::sendEvent(calendar, &persian_two);
        QCOMPARE(calendar->currentItem()->text(), QStringLiteral("5"));

        // A note holds at most 1000 characters.
        note->setPlainText(QString(1200, QChar(u'ن')));
        QCOMPARE(note->toPlainText().size(), 1000);
        note->setPlainText(QStringLiteral("فروردين"));
        child<QPushButton>(page.get(), "Command2")->click();
        QCOMPARE(child<QLabel>(page.get(), "Label1")->text(), QStringLiteral("ارديبهشت"));
        QCOMPARE(note->toPlainText(), QStringLiteral("فروردين"));
        // The same cell shows day 9 of Ordibehesht now.
        QCOMPARE(calendar->currentItem()->text(), QStringLiteral("9"));
        child<QPushButton>(page.get(), "m_update1")->click();
        QCOMPARE(dialogue_.shown, QStringList{notebook_texts::saved});
        const auto rows = conn_->rows(QStringLiteral("SELECT date, attach FROM Kavon_auto_daily"));
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(rows[0][0].toString(), QStringLiteral("1404/01/05"));
        QCOMPARE(rows[0][1].toString(), QStringLiteral("فروردين"));
    }

    // Choosing the notebook tab selects today's day number in the month
    // shown, loads its note and gives the calendar the focus.
    void focus_today_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("week");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("note");
        // 1404 starts on a Friday: day 5 is Tuesday of week 2.
        QTest::newRow("farvardin") << 0 << 3 << 2 << QStringLiteral("5 فروردين") << QStringLiteral("فروردين");
        // Ordibehesht starts on a Monday: day 5 is Friday of week 1.
        QTest::newRow("ordibehesht") << 1 << 6 << 1 << QStringLiteral("5 ارديبهشت") << QStringLiteral("ارديبهشت");
    }
    void focus_today()
    {
        QFETCH(int, steps);
        QFETCH(int, row);
        QFETCH(int, week);
        QFETCH(QString, caption);
        QFETCH(QString, note);
        notebook_store notes(kit::store_login(login_));
        notes.save(QStringLiteral("1404/01/05"), {QStringLiteral("فروردين"), false});
        notes.save(QStringLiteral("1404/02/05"), {QStringLiteral("ارديبهشت"), true});
        std::unique_ptr<QWidget> page(make_notebook_page(context_, nullptr));
        page->show();
        QApplication::processEvents();
        auto* calendar = child<QTableWidget>(page.get(), "SSDBGrid1");
        auto* box = child<QPlainTextEdit>(page.get(), "mattach");
        for (int i = 0; i < steps; ++i)
            child<QPushButton>(page.get(), "Command2")->click();
        // The user wanders off to another day and into the note box.
        calendar->setCurrentCell(4, 3);
        box->setFocus();
        QCOMPARE(page->focusWidget(), box);

        secretariat::focus_today(page.get());
        QCOMPARE(calendar->currentRow(), row);
        QCOMPARE(calendar->currentColumn(), week);
        QCOMPARE(calendar->currentItem()->text(), QStringLiteral("5"));
        QCOMPARE(child<QLabel>(page.get(), "Label1")->text(), caption);
        QCOMPARE(box->toPlainText(), note);
        QCOMPARE(page->focusWidget(), calendar);

        // Asked again on the same cell, the note is read afresh.
        box->setPlainText(QString());
        secretariat::focus_today(page.get());
        QCOMPARE(box->toPlainText(), note);

        // Any other widget is left alone.
        QWidget other;
        secretariat::focus_today(&other);
        secretariat::focus_today(nullptr);
    }

    // The grid shows the book; emptied and saved, it asks first.
    void phone_book_page()
    {
        test::put_row(*conn_, QStringLiteral("Kavon_auto_tel"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("name"), QStringLiteral("ب")},
                       {QStringLiteral("tel"), QStringLiteral("22")}, {QStringLiteral("carbar"), ali}});
        std::unique_ptr<QWidget> page(make_phone_book_page(context_, nullptr));
        auto* grid = child<kit::line_grid>(page.get(), "SSDBGrid2");
        QCOMPARE(grid->lines().size(), size_t(1));
        QCOMPARE(grid->cell(0, grid->column_of(QStringLiteral("tel"))), QStringLiteral("22"));
        // Enter moves to the next cell of the line.
        grid->setCurrentCell(0, 0);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(grid->currentColumn(), 1);
        grid->set_lines({});
        dialogue_.answer = 0;
        child<QPushButton>(page.get(), "m_update")->click();
        QCOMPARE(dialogue_.shown, QStringList{notebook_texts::phone_book_emptied});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_auto_tel")), 1);
        dialogue_.clear();
        dialogue_.answer = 1;
        child<QPushButton>(page.get(), "m_update")->click();
        QCOMPARE(dialogue_.shown, (QStringList{notebook_texts::phone_book_emptied, notebook_texts::saved}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_auto_tel")), 0);
    }

    // The post's values are shown; the minutes, the two alarms and the
    // substitute are saved; without a post the user is told so.
    void settings_page()
    {
        std::unique_ptr<QWidget> lonely(make_cartable_settings_page(context_, nullptr));
        child<QPushButton>(lonely.get(), "m_update3")->click();
        QCOMPARE(dialogue_.shown, QStringList{cartable_settings_texts::no_post});

        test::put_row(*conn_, QStringLiteral("Kavon_adari"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 2}, {QStringLiteral("name"), ali},
                       {QStringLiteral("vahead"), QStringLiteral("مالي")}, {QStringLiteral("alarm_time"), 4},
                       {QStringLiteral("arja_fax"), 1}});
        test::put_row(*conn_, QStringLiteral("Kavon_adari_vahead"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 2}, {QStringLiteral("radif"), 1},
                       {QStringLiteral("name"), ali}, {QStringLiteral("vahead"), QStringLiteral("اداري")}});
        std::unique_ptr<QWidget> page(make_cartable_settings_page(context_, nullptr));
        QCOMPARE(child<QLineEdit>(page.get(), "mvahead")->text(), QStringLiteral("مالي"));
        QVERIFY(child<QLineEdit>(page.get(), "mvahead")->isReadOnly());
        QVERIFY(child<QCheckBox>(page.get(), "MARJA_FAX")->isChecked());
        QVERIFY(!child<QCheckBox>(page.get(), "MARJA_FAX")->isEnabled());
        QCOMPARE(child<QTableWidget>(page.get(), "list_vahead")->item(0, 0)->text(), QStringLiteral("اداري"));
        auto* minutes = child<QLineEdit>(page.get(), "malarm_time");
        QCOMPARE(minutes->text(), QStringLiteral("4"));
        minutes->setText(QStringLiteral("1,5"));
        child<QCheckBox>(page.get(), "malarm_fori")->setChecked(true);
        dialogue_.clear();
        child<QPushButton>(page.get(), "m_update3")->click();
        QCOMPARE(dialogue_.shown, QStringList{cartable_settings_texts::saved});
        const auto r = conn_->rows(QStringLiteral("SELECT alarm_time, alarm_fori, alarm_all, arja_fax FROM Kavon_adari"));
        QCOMPARE(r[0][0].toInt(), 1);
        QCOMPARE(r[0][1].toInt(), 1);
        QCOMPARE(r[0][2].toInt(), 0);
        QCOMPARE(r[0][3].toInt(), 1);
        QCOMPARE(minutes->text(), QStringLiteral("1"));

        // A substitute not in the list of users in use stops the save with
        // the focus in its box.
        auto* substitute = child<QComboBox>(page.get(), "mperson_add");
        substitute->setEditText(QStringLiteral("ناشناس"));
        minutes->setText(QStringLiteral("9"));
        dialogue_.clear();
        child<QPushButton>(page.get(), "m_update3")->click();
        QCOMPARE(dialogue_.shown.size(), 1);
        QVERIFY(dialogue_.shown.front() != cartable_settings_texts::saved);
        QCOMPARE(page->focusWidget(), substitute);
        QCOMPARE(count(QStringLiteral("SELECT alarm_time FROM Kavon_adari")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Kavon_adari WHERE person_add = ''")), 1);
    }
};

KAVON_DB_TEST_MAIN(tst_notebook_pages)
#include "tst_notebook_pages.moc"
