// What a secretary types into a letter screen is stored only when the
// register can hold it, on the engine under test. An impossible date in a
// header box or in a referral line's date cell is refused at the save with
// the date service's reason and the focus on its box; so is one in a search
// filter. A subject typed that the list does not hold is refused with the
// invalid-value text, never saved. A control character or a text longer
// than its column is refused in a box and in a filter with the same text;
// no engine message comes up. Nothing refused is written.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "kit/fields/declared_fields.h"
#include "kit/grid/line_grid.h"
#include "kit/record/record_prompts.h"
#include "kit/search/search_panel.h"
#include "kit/widgets/boxes.h"
#include "secretariat/letters/letter_texts.h"
#include "secretariat/letters_ui/letter_form.h"
#include "secretariat/letters_ui/letter_pick_lists.h"
#include "secretariat/letters_ui/letter_variant.h"
#include "services/data/persian_date.h"
#include "services/data/persian_date_edit.h"
#include "tests/secretariat/letter_fixture.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"
#include "tests/support/search_refusal.h"
#include "services/ui/messages.h"

using namespace kavon;
using namespace kavon::secretariat;
using letters::letter_edition;
namespace dm = kavon::date_messages;

namespace {

const QString invalid = QStringLiteral("نامعتبر");
const QString subject = QStringLiteral("خريد");

} // namespace

class tst_letter_typed_values : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;

    int letters() { return conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_sanad")).toInt(); }

    std::unique_ptr<letter_form> open(letter_edition edition)
    {
        auto form = std::make_unique<letter_form>(letter_variant_of(1, edition), state_);
        form->machine();   // the opening load
        return form;
    }

    static void put(letter_form& form, const QString& box, const QString& value)
    {
        kit::declared_fields* fields = form.fields();
        kit::declared_fields::set_value(*fields->decl(box), fields->box(box), value);
    }

    // A new incoming letter with what each edition requires.
    static void type_new(letter_form& form, letter_edition edition)
    {
        form.append();
        put(form, QStringLiteral("mdaftar_date"), QStringLiteral("1403/02/01"));
        put(form, QStringLiteral("mnameh_date"), QStringLiteral("1403/01/30"));
        put(form, QStringLiteral("mnameh_num"), QStringLiteral("ن/5"));
        if (edition == letter_edition::automation)
            form.field_as<kit::pick_box>(QStringLiteral("mmozoh"))->set_code(subject);
    }

    // The box as the user leaves it typed: keys, then the text.
    static void type_into(QWidget* box, const QString& text)
    {
        if (auto* pick = qobject_cast<QComboBox*>(box)) {
            pick->lineEdit()->clear();
            test::type_text(pick->lineEdit(), text);
        } else if (auto* line = qobject_cast<QLineEdit*>(box)) {
            line->clear();
            line->setText(text);
        }
    }

    // The refusal the save showed (empty when it saved), checking that a
    // refused letter left nothing behind and the focus in `box`.
    QString save_refusal(letter_form& form, QWidget* box)
    {
        dialogues_.clear();
        const int before = letters();
        if (form.save())
            return {};
        [&] {
            QCOMPARE(letters(), before);
            QCOMPARE(form.focusWidget(), box);
        }();
        return dialogues_.shown.isEmpty() ? QStringLiteral("<nothing said>") : dialogues_.shown.last();
    }

private slots:
    void initTestCase()
    {
        conn_ = std::shared_ptr<connection>(test::fresh_database().release());
        fixture_.create(*conn_, test::letter_tables + test::letter_screen_tables);
    }

    void init()
    {
        fixture_.wipe();
        conn_->exec(QStringLiteral("INSERT INTO list_desc (code, explain, company, radif) VALUES (2, ?, 1, 0)"), {subject});
        conn_->exec(QStringLiteral("INSERT INTO Kavon_setup (company, check_no_daftar) VALUES (1, 1)"));
        state_ = test::admin_session(conn_, 5, 1);
        state_.today_persian = QStringLiteral("1403/02/01");
        current_login().invalid_value_message = invalid;
        rights_result r;
        r.flags.right_kavon_updateable = r.flags.right_kavon_auto_updateable = true;
        for (const QString& right : {letters::letter_rights::secretariat_update, letters::letter_rights::update})
            r.held.insert(right.toUpper());
        current_rights().set(r);
        dialogues_.start();
    }

    void cleanup()
    {
        dialogues_.stop();
        current_rights().clear();
    }

    // Each date box of the letter against the Persian calendar (month 1 to
    // 12, the month's days, Esfand 30 in a leap year only: 1403 is one,
    // 1404 is not). An empty box is an empty date where the box is not
    // required; the register date is.
    void header_dates_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        const int sec = int(letter_edition::secretariat), aut = int(letter_edition::automation);
        const QString reg = QStringLiteral("mdaftar_date");
        for (const int edition : {sec, aut}) {
            const QByteArray e = edition == sec ? "secretariat " : "automation ";
            QTest::newRow(e + "register month 14") << edition << reg << "1405/14/05" << dm::month_range;
            QTest::newRow(e + "register month 0") << edition << reg << "1405/00/10" << dm::month_range;
            QTest::newRow(e + "register Mehr 31") << edition << reg << "1405/07/31" << dm::day_range;
            QTest::newRow(e + "register Esfand 30, leap year") << edition << reg << "1403/12/30" << QString();
            QTest::newRow(e + "register Esfand 30, common year") << edition << reg << "1404/12/30" << dm::day_range;
            // The mask keeps each digit in its place: "1405/1 /5 ", a day
            // of one digit.
            QTest::newRow(e + "register one-digit month and day") << edition << reg << "1405/1/5" << dm::day_digits;
            QTest::newRow(e + "letter date month 14") << edition << "mnameh_date" << "1405/14/05" << dm::month_range;
            QTest::newRow(e + "reference date Esfand 30, common year") << edition << "mataf_date" << "1404/12/30"
                                                                       << dm::day_range;
            QTest::newRow(e + "follow-up date, blank mask") << edition << "mpayro_date" << empty_date_text << QString();
        }
        QTest::newRow("secretariat register date, blank mask")
            << sec << reg << empty_date_text << letters::letter_texts::no_daftar_date_out;
        QTest::newRow("automation register date, blank mask")
            << aut << reg << empty_date_text << letters::letter_texts::no_daftar_date_in;
    }
    void header_dates()
    {
        QFETCH(int, edition);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        auto form = open(letter_edition(edition));
        type_new(*form, letter_edition(edition));
        put(*form, box, typed);
        QCOMPARE(save_refusal(*form, form->field(box)), refusal);
        if (refusal.isEmpty()) {
            const QString column = box.mid(1);
            const QString stored =
                conn_->scalar(QStringLiteral("SELECT %1 FROM kavon_sanad WHERE no_sanad = 1").arg(column)).toString();
            QCOMPARE(stored, typed);
        }
    }

    // A referral line's dates in the grid: checked as the header's, the
    // cell made current; an empty cell is an empty date.
    void referral_line_dates_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("referral month 14") << "arja_date" << "1405/14/05" << dm::month_range;
        QTest::newRow("referral month 0") << "arja_date" << "1405/00/10" << dm::month_range;
        QTest::newRow("return Mehr 31") << "return_date" << "1405/07/31" << dm::day_range;
        QTest::newRow("return Esfand 30, leap year") << "return_date" << "1403/12/30" << QString();
        QTest::newRow("return Esfand 30, common year") << "return_date" << "1404/12/30" << dm::day_range;
        QTest::newRow("referral one-digit month and day") << "arja_date" << "1405/1/5" << dm::day_range;
        QTest::newRow("return blank mask") << "return_date" << empty_date_text << QString();
        QTest::newRow("return empty") << "return_date" << QString() << QString();
    }
    void referral_line_dates()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        auto form = open(letter_edition::secretariat);
        type_new(*form, letter_edition::secretariat);
        auto* grid = form->field_as<kit::line_grid>(QStringLiteral("SSDBGrid1"));
        QVERIFY(grid);
        grid->set_cell(0, grid->column_of(QStringLiteral("arja_date")), QStringLiteral("1403/02/02"));
        grid->set_cell(0, grid->column_of(QStringLiteral("mahal")), QStringLiteral("مالي"));
        grid->set_cell(0, grid->column_of(column), typed);
        QCOMPARE(save_refusal(*form, grid), refusal);
        const int lines = conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM kavon_arja")).toInt();
        if (refusal.isEmpty()) {
            QCOMPARE(lines, 1);
        } else {
            QCOMPARE(lines, 0);
            QCOMPARE(grid->currentRow(), 0);
            QCOMPARE(grid->currentColumn(), grid->column_of(column));
        }
    }

    // A referral line saved with a blank date holds the register's empty
    // date, the same every blank form of the mask gives, and shows an
    // empty cell when the letter is shown again.
    void blank_line_dates_read_back_empty_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("return date, the blank mask") << "return_date" << empty_date_text;
        QTest::newRow("return date, empty") << "return_date" << QString();
        QTest::newRow("return date, the mask's digits left out") << "return_date" << empty_date_digits;
        QTest::newRow("referral date, empty") << "arja_date" << QString();
    }
    void blank_line_dates_read_back_empty()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        auto form = open(letter_edition::secretariat);
        type_new(*form, letter_edition::secretariat);
        auto* grid = form->field_as<kit::line_grid>(QStringLiteral("SSDBGrid1"));
        QVERIFY(grid);
        const QString other = column == QLatin1String("arja_date") ? QStringLiteral("return_date") : QStringLiteral("arja_date");
        grid->set_cell(0, grid->column_of(QStringLiteral("mahal")), QStringLiteral("مالي"));
        grid->set_cell(0, grid->column_of(other), QStringLiteral("1403/02/02"));
        grid->set_cell(0, grid->column_of(column), typed);
        QCOMPARE(save_refusal(*form, grid), QString());
        const QVariantList stored =
            conn_->rows(QStringLiteral("SELECT %1, %2 FROM kavon_arja").arg(column, other)).front();
        QVERIFY2(is_empty_date_text(stored.at(0).toString()), qPrintable(stored.at(0).toString()));
        QCOMPARE(stored.at(1).toString(), QStringLiteral("1403/02/02"));
        // Shown again from the register.
        auto again = open(letter_edition::secretariat);
        auto* shown = again->field_as<kit::line_grid>(QStringLiteral("SSDBGrid1"));
        QCOMPARE(shown->lines().size(), size_t(1));
        QCOMPARE(shown->cell(0, shown->column_of(column)), QString());
        QCOMPARE(shown->cell(0, shown->column_of(other)), QStringLiteral("1403/02/02"));
    }

    // A cell still being typed into when the letter is saved goes with the
    // others, through the grid that holds its editor: the console says
    // nothing about editors of another view.
    void open_cell_kept_at_save_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("column");
        QTest::newRow("first line, action") << 0 << "aghdam";
        QTest::newRow("second line, action") << 1 << "aghdam";
        QTest::newRow("second line, place") << 1 << "mahal";
    }
    void open_cell_kept_at_save()
    {
        QFETCH(int, row);
        QFETCH(QString, column);
        auto form = open(letter_edition::secretariat);
        type_new(*form, letter_edition::secretariat);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        auto* grid = form->field_as<kit::line_grid>(QStringLiteral("SSDBGrid1"));
        QVERIFY(grid);
        for (int r = 0; r <= row; ++r) {
            grid->set_cell(r, grid->column_of(QStringLiteral("arja_date")), QStringLiteral("1403/02/02"));
            grid->set_cell(r, grid->column_of(QStringLiteral("mahal")), QStringLiteral("مالي %1").arg(r));
        }
        const QString typed = QStringLiteral("پيگيري شود");
        const QModelIndex cell = grid->model()->index(row, grid->column_of(column));
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        QWidget* editor = grid->indexWidget(cell);
        QVERIFY(editor);
        QLineEdit* line = qobject_cast<QLineEdit*>(editor);
        if (auto* box = qobject_cast<QComboBox*>(editor))
            line = box->lineEdit();
        QVERIFY(line);
        line->setFocus();
        line->selectAll();
        test::type_text(line, typed);
        const test::console_watch console;
        QCOMPARE(save_refusal(*form, grid), QString());
        QCOMPARE(console.said(QStringLiteral("does not belong to this view")), QStringList());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT %1 FROM kavon_arja WHERE radif = ?").arg(column), {row}).toString(),
                 typed);
    }

    // A subject typed into the box that takes only the list's entries:
    // anything not in the list is refused with the invalid-value text in
    // both editions; an entry typed by hand (in either form of yeh) is
    // taken by the automation edition, while the secretariat edition takes
    // only an entry picked from the list.
    void typed_subject_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        for (const int edition : {int(letter_edition::secretariat), int(letter_edition::automation)}) {
            const QByteArray e = edition == int(letter_edition::secretariat) ? "secretariat " : "automation ";
            QTest::newRow(e + "an entry") << edition << subject << (edition == int(letter_edition::automation));
            QTest::newRow(e + "not in the list") << edition << QStringLiteral("موضوع ناشناس") << false;
            QTest::newRow(e + "part of an entry") << edition << QStringLiteral("خري") << false;
        }
    }
    void typed_subject()
    {
        QFETCH(int, edition);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        auto form = open(letter_edition(edition));
        type_new(*form, letter_edition(edition));
        auto* box = form->field_as<kit::pick_box>(QStringLiteral("mmozoh"));
        form->pick_lists().fill(box);
        type_into(box, typed);
        const QString refusal = save_refusal(*form, box);
        if (taken) {
            QCOMPARE(refusal, QString());
            QCOMPARE(conn_->scalar(QStringLiteral("SELECT mozoh FROM kavon_sanad")).toString(), typed);
        } else {
            QCOMPARE(refusal, naming_box(invalid, QStringLiteral("موضوع")));
        }
    }

    // Texts a letter box cannot hand to the store: a control character, or
    // more than its column holds, refused at the box.
    void hostile_box_text_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::newRow("NUL in the letter number") << "mnameh_num" << QStringLiteral("ن/") + QChar(u'\0') + QStringLiteral("5");
        QTest::newRow("escape in the enclosures") << "mpeavast" << QStringLiteral("دو\x1b برگ");
        QTest::newRow("NUL in the remarks") << "mattach" << QStringLiteral("شرح") + QChar(u'\0');
    }
    void hostile_box_text()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        auto form = open(letter_edition::secretariat);
        type_new(*form, letter_edition::secretariat);
        QWidget* field = form->field(box);
        QVERIFY(field);
        type_into(field, typed);
        if (auto* notes = qobject_cast<QPlainTextEdit*>(field))
            notes->setPlainText(typed);
        QCOMPARE(save_refusal(*form, field), naming_box(invalid, form->fields()->decl(box)->caption));
    }

    // The search filters: an impossible date refused with the date
    // service's reason, a control character or a text longer than the
    // letter's column with the invalid-value text, each at its box; none
    // reaches the engine, whose messages never come up.
    void hostile_filters_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("register from month 14") << "mdaftar_date1" << "1405/14/05" << dm::month_range;
        QTest::newRow("register to Esfand 30, common year") << "mdaftar_date2" << "1404/12/30" << dm::day_range;
        QTest::newRow("letter number holding a NUL") << "mnameh_num1" << QStringLiteral("A") + QChar(u'\0') + QStringLiteral("'") << invalid;
        QTest::newRow("remarks holding an escape") << "mattach1" << QStringLiteral("\x1b") << invalid;
        QTest::newRow("remarks of 100,000 characters") << "mattach1" << QString(100000, u'ش') << invalid;
        QTest::newRow("letter number longer than its column") << "mnameh_num1" << QString(21, u'5') << invalid;
        QTest::newRow("an ordinary remark") << "mattach1" << QStringLiteral("شرح") << record::texts::nothing_found;
    }
    void hostile_filters()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        auto form = open(letter_edition::secretariat);
        QWidget* filter = form->search_panel()->box(box);
        QVERIFY2(filter, qPrintable(box));
        if (auto* date = qobject_cast<persian_date_edit*>(filter))
            date->set_date_text(typed);
        else if (auto* line = qobject_cast<QLineEdit*>(filter)) {
            line->setMaxLength(200000);
            line->setText(typed);
        }
        dialogues_.clear();
        QVERIFY(!form->search());
        QVERIFY(!dialogues_.shown.isEmpty());
        // A refused box is named by its caption.
        QCOMPARE(dialogues_.shown.last(),
                 refusal == invalid ? test::search_refusal(*form->search_panel(), box, invalid) : refusal);
        if (refusal != record::texts::nothing_found)
            QCOMPARE(form->focusWidget(), filter);
    }
};

KAVON_DB_TEST_MAIN(tst_letter_typed_values)
#include "tst_letter_typed_values.moc"
