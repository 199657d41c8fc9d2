#include <QApplication>
#include <QStyledItemDelegate>
#include <QComboBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "kit/fields/declared_fields.h"
#include "kit/grid/code_direction.h"
#include "kit/grid/grid_positions.h"
#include "kit/grid/line_grid.h"
#include "services/data/persian_date.h"
#include "services/data/persian_date_edit.h"
#include "kit/widgets/barcode_view.h"
#include "kit/widgets/boxes.h"
#include "kit/widgets/table_combo.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "services/ui/refilling_combo.h"
#include "tests/kit/memory_register.h"
#include "tests/support/bar_reader.h"
#include "services/reports/code39.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/gui_test.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::kit;

// Opens the editor of a list cell as a click would.
static table_combo* edit_list_cell(line_grid& grid, int row, int col)
{
    grid.setCurrentCell(row, col);
    grid.editItem(grid.item(row, col));
    return grid.findChild<table_combo*>();
}

// The boxes every screen is built from, used as a person would.
// A cell editor that is an editable drop-down, as the referral grids have.
class drop_down_delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        box->addItems({QStringLiteral("اقدام"), QStringLiteral("پيگيري")});
        box->setCurrentIndex(-1);
        return box;
    }
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }
};

class tst_widgets : public QObject {
    Q_OBJECT

    test::dialogue_recorder dialogues_;
    QStringList& shown_ = dialogues_.shown;

private slots:
    void init()
    {
        dialogues_.start();
    }
    void cleanup() { dialogues_.stop(); }

    void amounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QString() << qint64(0) << QStringLiteral("0");
        QTest::newRow("hundreds") << QStringLiteral("999") << qint64(999) << QStringLiteral("999");
        QTest::newRow("thousands") << QStringLiteral("1234567") << qint64(1234567) << QStringLiteral("1,234,567");
        QTest::newRow("persian digits") << QStringLiteral("۱۲۰۰۰") << qint64(12000) << QStringLiteral("12,000");
        QTest::newRow("separators typed") << QStringLiteral("5,000,000") << qint64(5000000)
                                          << QStringLiteral("5,000,000");
        QTest::newRow("beyond 32 bits") << QStringLiteral("98765432109876") << qint64(98765432109876)
                                        << QStringLiteral("98,765,432,109,876");
        QTest::newRow("negative") << QStringLiteral("-1500") << qint64(-1500) << QStringLiteral("-1,500");
    }

    void amounts()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, amount);
        QFETCH(QString, shown);
        QCOMPARE(amount_box::parse(typed).value_or(-1), amount);
        QCOMPARE(amount_box::format(amount), shown);
        QCOMPARE(amount_box::format(std::numeric_limits<qint64>::min()),
                 QStringLiteral("-9,223,372,036,854,775,808"));
        QVERIFY(!amount_box::parse(QStringLiteral("99999999999999999999")));
    }

    // The box shows nothing for 0, as it starts, is set or is left; typed
    // in, an amount shows without separators.
    void amount_box_shows_nothing_for_zero_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::addColumn<qint64>("amount");
        QTest::newRow("zero typed") << QStringLiteral("0") << QString() << qint64(0);
        QTest::newRow("zeros typed") << QStringLiteral("000") << QString() << qint64(0);
        QTest::newRow("nothing typed") << QString() << QString() << qint64(0);
        QTest::newRow("an amount") << QStringLiteral("1500000") << QStringLiteral("1,500,000") << qint64(1500000);
    }
    void amount_box_shows_nothing_for_zero()
    {
        QFETCH(QString, typed);
        QFETCH(QString, left);
        QFETCH(qint64, amount);
        QWidget screen;
        auto* layout = new QVBoxLayout(&screen);
        auto* box = new amount_box(&screen);
        auto* other = new QLineEdit(&screen);
        layout->addWidget(box);
        layout->addWidget(other);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QVERIFY(box->text().isEmpty());
        box->set_amount(25000);
        QCOMPARE(box->text(), QStringLiteral("25,000"));
        box->set_amount(0);
        QVERIFY(box->text().isEmpty());
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QVERIFY(box->text().isEmpty());
        box->setText(typed);
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(box->text(), left);
        QCOMPARE(box->amount(), amount);
    }

    // A stored amount shows whole, decimals and all, in a box of whole
    // rials too, and goes back as it was read; a typed figure the box
    // cannot hold (a decimal past its column's, beyond 64 bits) gives no
    // value, never a rounded one or 0.
    void amount_box_keeps_a_stored_value_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVariant>("back");
        QTest::newRow("two decimals") << 2 << QVariant("1234.56") << "1,234.56" << QVariant("1234.56");
        QTest::newRow("a real of an engine") << 2 << QVariant(777.25) << "777.25" << QVariant("777.25");
        QTest::newRow("scale's zeros") << 2 << QVariant("12.50") << "12.5" << QVariant("12.5");
        QTest::newRow("whole in a decimal box") << 2 << QVariant("15.00") << "15" << QVariant(qlonglong(15));
        QTest::newRow("decimals in a whole box") << 0 << QVariant("1234.5678") << "1,234.5678" << QVariant("1234.5678");
        QTest::newRow("smallest whole") << 0 << QVariant(std::numeric_limits<qint64>::min())
                                        << "-9,223,372,036,854,775,808"
                                        << QVariant(qlonglong(std::numeric_limits<qint64>::min()));
        QTest::newRow("negative fraction") << 2 << QVariant("-0.5") << "-0.5" << QVariant("-0.5");
        QTest::newRow("zero") << 2 << QVariant(0) << "" << QVariant(qlonglong(0));
    }
    void amount_box_keeps_a_stored_value()
    {
        QFETCH(int, decimals);
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        QFETCH(QVariant, back);
        amount_box box;
        box.set_decimals(decimals);
        box.set_value(stored);
        QCOMPARE(box.text(), shown);
        QCOMPARE(box.exact_value(), std::optional<QVariant>(back));
    }

    void amount_box_refuses_what_it_cannot_hold_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("typed");
        QTest::newRow("third decimal") << 2 << "1.234";
        QTest::newRow("a decimal in whole rials") << 0 << "1.5";
        QTest::newRow("past 64 bits") << 0 << "99999999999999999999";
        QTest::newRow("decimal past 64 bits") << 2 << "99999999999999999999.5";
        QTest::newRow("two points") << 2 << "1.2.3";
    }
    void amount_box_refuses_what_it_cannot_hold()
    {
        QFETCH(int, decimals);
        QFETCH(QString, typed);
        amount_box box;
        box.set_decimals(decimals);
        box.setText(typed);
        QVERIFY(!box.exact_value());
        // Within what it holds, a typed figure is kept exactly.
        box.setText(decimals > 0 ? QStringLiteral("1,234.5") : QStringLiteral("1,234"));
        QCOMPARE(box.exact_value(), std::optional<QVariant>(decimals > 0 ? QVariant("1234.5") : QVariant(qlonglong(1234))));
    }

    // A number box's text stands at its left while typed in, at its right
    // otherwise, on a right-to-left screen too.
    void number_box_left_while_focused()
    {
        QWidget screen;
        screen.setLayoutDirection(Qt::RightToLeft);
        auto* layout = new QVBoxLayout(&screen);
        auto* box = new QLineEdit(&screen);
        auto* other = new QLineEdit(&screen);
        layout->addWidget(box);
        layout->addWidget(other);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        kit::align_left_while_focused(box);
        kit::align_left_while_focused(box);
        const auto side = [box] { return box->alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute); };
        QCOMPARE(side(), Qt::AlignRight | Qt::AlignAbsolute);
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(side(), Qt::AlignLeft | Qt::AlignAbsolute);
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(side(), Qt::AlignRight | Qt::AlignAbsolute);
    }

    // A number grouped in thousands once left, typed as plain digits; a
    // text that is no number stays as typed.
    void digits_grouped_when_left_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("entered");
        QTest::newRow("an amount") << "2500000" << "2,500,000" << "2500000";
        QTest::newRow("typed grouped") << "1,500" << "1,500" << "1500";
        QTest::newRow("twelve digits") << "999999999999" << "999,999,999,999" << "999999999999";
        QTest::newRow("nothing") << "" << "" << "";
        QTest::newRow("no number") << "12a" << "12a" << "12a";
    }
    void digits_grouped_when_left()
    {
        QFETCH(QString, typed);
        QFETCH(QString, left);
        QFETCH(QString, entered);
        QWidget screen;
        auto* layout = new QVBoxLayout(&screen);
        auto* box = new QLineEdit(&screen);
        auto* other = new QLineEdit(&screen);
        layout->addWidget(box);
        layout->addWidget(other);
        kit::group_digits_when_left(box, 12, 15);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(box->maxLength(), 12);
        box->setText(typed);
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(box->text(), left);
        QCOMPARE(box->maxLength(), 15);
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(box->text(), entered);
    }

    // A pick box's value must be in its list: anything else is refused with
    // the session's message and the focus stays.
    void pick_box_keeps_the_focus_on_a_wrong_value()
    {
        current_login().invalid_value_message = QStringLiteral("پارامتر نامعتبر");
        QWidget screen;
        auto* layout = new QVBoxLayout(&screen);
        auto* pick = new pick_box(&screen);
        auto* companion = new QLineEdit(&screen);
        auto* after = new QLineEdit(&screen);
        layout->addWidget(pick);
        layout->addWidget(companion);
        layout->addWidget(after);
        pick->set_companion(companion);
        pick->set_choices({{QStringLiteral("10"), QStringLiteral("تهران")}, {QStringLiteral("20"), QStringLiteral("شيراز")}});
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));

        pick->setFocus();
        pick->setEditText(QStringLiteral("20"));
        QCOMPARE(companion->text(), QStringLiteral("شيراز"));
        after->setFocus();
        QVERIFY(shown_.isEmpty());

        pick->setFocus();
        pick->setEditText(QStringLiteral("30"));
        QCOMPARE(companion->text(), QString());
        after->setFocus();
        QCOMPARE(shown_, QStringList{QStringLiteral("پارامتر نامعتبر")});
        QTRY_VERIFY(pick->hasFocus());
    }

    // Words typed to narrow the list, then the list dropped down with the
    // mouse: the list taking the focus is not leaving the box, so nothing
    // is refused; the narrowed choices drop down and the headings show whole.
    void pick_box_list_dropped_by_the_mouse_refuses_nothing()
    {
        current_login().invalid_value_message = QStringLiteral("پارامتر نامعتبر");
        QWidget screen;
        auto* layout = new QVBoxLayout(&screen);
        auto* pick = new pick_box(&screen);
        layout->addWidget(pick);
        pick->set_headings({QStringLiteral("كد"), QStringLiteral(" ( f9 key for Filtering ) نام كالاي بسيار طولاني")});
        pick->set_choices({{QStringLiteral("1"), QStringLiteral("ميز فلزي بزرگ")}, {QStringLiteral("2"), QStringLiteral("ميز چوبي")}});
        pick->narrow_on_f9(true);
        pick->narrow_by_words(true);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        pick->setFocus();
        pick->setEditText(QStringLiteral("فلزي ميز"));
        QTest::keyClick(pick, Qt::Key_F9);
        QCOMPARE(int(pick->choices().size()), 1);
        QStyleOptionComboBox option;
        option.initFrom(pick);
        option.editable = true;
        const QRect arrow = pick->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, pick);
        QTest::mouseClick(pick, Qt::LeftButton, {}, arrow.center());
        QTRY_VERIFY(pick->view()->isVisible());
        QVERIFY(shown_.isEmpty());
        QCOMPARE(pick->view()->model()->rowCount(), 1);
        auto* table = qobject_cast<QTableView*>(pick->view());
        QVERIFY(table);
        const int wanted = table->horizontalHeader()->sectionSizeHint(1);
        QVERIFY2(table->columnWidth(1) >= wanted, qPrintable(QString::number(table->columnWidth(1))));
        pick->hidePopup();
    }

    // Closing the screen while a box holds the focus leaves the box alone:
    // its list is not read again (the screen that fills it may be half gone
    // when the window closes in its destructor) and a wrong value is not
    // reported to a person who is leaving.
    void pick_box_leaves_a_closing_screen_alone_data()
    {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("closed") << false;
        QTest::newRow("destroyed") << true;
    }

    void pick_box_leaves_a_closing_screen_alone()
    {
        QFETCH(bool, destroyed);
        current_login().invalid_value_message = QStringLiteral("پارامتر نامعتبر");
        auto screen = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(screen.get());
        auto* pick = new pick_box(screen.get());
        layout->addWidget(pick);
        layout->addWidget(new QLineEdit(screen.get()));
        int reads = 0;
        pick->source = [&reads] {
            ++reads;
            return std::vector<pick_box::choice>{{QStringLiteral("10"), QStringLiteral("تهران")}};
        };
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        pick->setFocus();
        QTRY_VERIFY(pick->hasFocus());
        pick->setEditText(QStringLiteral("30"));
        reads = 0;

        if (destroyed)
            screen.reset();
        else
            screen->close();
        QCOMPARE(reads, 0);
        QVERIFY(shown_.isEmpty());
    }

    // A refilling list's closing step runs when its open list closes, not
    // when the box is only hidden (a screen closing hides it in its
    // destructor, when what the step uses may already be gone).
    void refilling_combo_closes_only_an_open_list()
    {
        QWidget screen;
        auto* layout = new QVBoxLayout(&screen);
        auto* combo = new refilling_combo(&screen);
        layout->addWidget(combo);
        combo->addItems({QStringLiteral("الف"), QStringLiteral("ب")});
        int closed = 0;
        combo->popup_hidden = [&closed] { ++closed; };
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        screen.hide();
        QCOMPARE(closed, 0);

        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        combo->showPopup();
        combo->hidePopup();
        QCOMPARE(closed, 1);
        screen.hide();
        QCOMPARE(closed, 1);
    }

    // A box whose list is filled afresh when it closes (the whole list back
    // after a narrowing) still takes the row clicked or chosen with Enter.
    void pick_box_takes_the_row_picked_in_its_list_data()
    {
        QTest::addColumn<bool>("by_key");
        QTest::newRow("click") << false;
        QTest::newRow("enter") << true;
    }
    void pick_box_takes_the_row_picked_in_its_list()
    {
        QFETCH(bool, by_key);
        QWidget screen;
        auto* layout = new QVBoxLayout(&screen);
        auto* pick = new pick_box(&screen);
        layout->addWidget(pick);
        const std::vector<pick_box::choice> entries{{QStringLiteral("خريد كاغذ"), QStringLiteral("خريد كاغذ")},
                                                    {QStringLiteral("تعمير چاپگر"), QStringLiteral("تعمير چاپگر")}};
        pick->before_popup = [pick, &entries] { pick->set_choices(entries); };
        pick->after_popup = [pick, &entries] {
            const QString typed = pick->currentText();
            pick->set_choices(entries);
            pick->setEditText(typed);
        };
        pick->set_choices(entries);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));

        pick->showPopup();
        QAbstractItemView* list = pick->view();
        QTRY_VERIFY(list->isVisible());
        const QModelIndex second = list->model()->index(1, 0);
        if (by_key) {
            list->setCurrentIndex(second);
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            list->setCurrentIndex(second);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
        }
        QTRY_VERIFY(!list->isVisible());
        QTRY_COMPARE(pick->currentText(), QStringLiteral("تعمير چاپگر"));
    }

    // A grid on a page out of view (another tab of its screen) leaves the
    // record boxes to the list in view; shown again, it reports.
    void hidden_page_grid_stays_silent()
    {
        using column = line_grid::column;
        QTabWidget tabs;
        auto* front = new QWidget;
        auto* back = new QWidget;
        tabs.addTab(front, QStringLiteral("1"));
        tabs.addTab(back, QStringLiteral("2"));
        auto* grid = new line_grid(QStringLiteral("SSDBGrid2"), {column{QStringLiteral("name"), QStringLiteral("نام"), 10}}, back);
        tabs.show();
        QSignalSpy spy(&kit::grid_positions::instance(), &kit::grid_positions::lines_changed);
        grid->set_lines({{QStringLiteral("الف")}, {QStringLiteral("ب")}});
        grid->report_position(true);
        grid->setCurrentCell(1, 0);
        QCOMPARE(spy.count(), 0);
        tabs.setCurrentIndex(1);
        grid->setCurrentCell(0, 0);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.last().at(1).toInt(), 0);
        QCOMPARE(spy.last().at(2).toInt(), 2);
    }

    // A grid of typed lines that reports its position gives the current
    // line (none on the empty last row) and the number of lines, once per
    // change; one that does not report stays silent.
    void line_grid_reports_its_position()
    {
        using column = line_grid::column;
        line_grid grid(QStringLiteral("SSDBGrid2"), {column{QStringLiteral("name"), QStringLiteral("نام"), 10}});
        line_grid quiet(QStringLiteral("quiet"), {column{QStringLiteral("name"), QStringLiteral("نام"), 10}});
        QSignalSpy spy(&kit::grid_positions::instance(), &kit::grid_positions::lines_changed);
        grid.set_lines({{QStringLiteral("الف")}, {QStringLiteral("ب")}});
        quiet.set_lines({{QStringLiteral("الف")}});
        quiet.setCurrentCell(0, 0);
        QCOMPARE(spy.count(), 0);
        grid.report_position(true);
        grid.setCurrentCell(1, 0);
        grid.setCurrentCell(1, 0);
        grid.setCurrentCell(2, 0);
        grid.set_lines({});
        QCOMPARE(spy.count(), 4);
        const auto at = [&](int i) { return std::pair(spy.at(i).at(1).toInt(), spy.at(i).at(2).toInt()); };
        QCOMPARE(spy.at(0).at(0).value<QWidget*>(), static_cast<QWidget*>(&grid));
        QCOMPARE(at(0), std::pair(-1, 2));
        QCOMPARE(at(1), std::pair(1, 2));
        QCOMPARE(at(2), std::pair(-1, 2));
        QCOMPARE(at(3), std::pair(-1, 0));
    }

    // A grid of one fixed row (a record's own columns): shown empty, filled,
    // typed into and emptied it keeps that one row, Delete removes none.
    void line_grid_keeps_fixed_rows()
    {
        using column = line_grid::column;
        line_grid grid(QStringLiteral("SSDBGrid_film"),
                       {column{QStringLiteral("name"), QStringLiteral("نام"), 10}, column{QStringLiteral("no"), QStringLiteral("نوع"), 10}});
        grid.set_fixed_rows(1);
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(grid.lines(), (std::vector<QStringList>{{QString(), QString()}}));
        grid.set_lines({{QStringLiteral("الف"), QStringLiteral("ب")}});
        QCOMPARE(grid.rowCount(), 1);
        grid.item(0, 1)->setText(QStringLiteral("ج"));
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(grid.lines(), (std::vector<QStringList>{{QStringLiteral("الف"), QStringLiteral("ج")}}));
        grid.setCurrentCell(0, 0);
        grid.selectRow(0);
        QTest::keyClick(&grid, Qt::Key_Delete);
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(grid.cell(0, 0), QStringLiteral("الف"));
        grid.clear_lines();
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(grid.cell(0, 0), QString());
    }

    // A grid column that picks from a list of codes and names: the list is
    // read each time it opens, a chosen or typed name fills the code, a
    // blank empties it, and a name the list does not hold is refused with
    // the focus kept in the cell.
    void grid_list_column_picks_and_refuses()
    {
        current_login().invalid_value_message = QStringLiteral("پارامتر نامعتبر");
        std::vector<QStringList> stored{{QStringLiteral("001"), QStringLiteral("مركزي")},
                                        {QStringLiteral("002"), QStringLiteral("فرعي")}};
        using column = line_grid::column;
        line_grid grid(QStringLiteral("SSDBGrid1"),
                       {column{QStringLiteral("stock"), QStringLiteral("انبار"), 50, {}, false,
                               line_grid::pick_list{{QStringLiteral("كد انبار"), QStringLiteral("نام انبار")}, 1,
                                                    [&stored] { return stored; }, {{0, 2}}}},
                        column{QStringLiteral("room"), QStringLiteral("اتاق"), 10},
                        column{QStringLiteral("stock_code"), QStringLiteral("stock_code"), 0, {}, true}});
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        auto* box = edit_list_cell(grid, 0, 0);
        QVERIFY(box);
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(box->row_count(), 2);
        // Another station adds a warehouse: the list shows it when it opens.
        stored.push_back({QStringLiteral("003"), QStringLiteral("انبار سوم")});
        box->showPopup();
        box->hidePopup();
        QCOMPARE(box->row_count(), 3);
        QCOMPARE(box->row(2), (QStringList{QStringLiteral("003"), QStringLiteral("انبار سوم")}));

        box->setEditText(QStringLiteral("انبار ناپيدا"));
        QTest::keyClick(box, Qt::Key_Tab);
        // The message names the column refused, after its own words.
        QCOMPARE(shown_, QStringList{QStringLiteral("پارامتر نامعتبر انبار ")});
        QVERIFY(grid.findChild<table_combo*>());
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(grid.cell(0, 0), QString());

        box->setCurrentIndex(2);   // chosen from the list
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(grid.cell(0, 0), QStringLiteral("انبار سوم"));
        QCOMPARE(grid.cell(0, 2), QStringLiteral("003"));
        QCOMPARE(grid.lines().size(), size_t(1));

        // Typed as the list writes it (Arabic kaf and yeh are the same name).
        QVERIFY(grid.enter_text(0, 0, QStringLiteral("  فرعى ")));
        QCOMPARE(grid.cell(0, 0), QStringLiteral("فرعي"));
        QCOMPARE(grid.cell(0, 2), QStringLiteral("002"));
        QVERIFY(!grid.enter_text(0, 0, QStringLiteral("مركز")));
        QCOMPARE(shown_.size(), 2);
        QCOMPARE(grid.cell(0, 2), QStringLiteral("002"));
        QVERIFY(grid.enter_text(0, 0, QStringLiteral(" ")));
        QCOMPARE(grid.cell(0, 2), QString());
        QVERIFY(grid.changed());
    }

    // A list column that keeps any text: a number typed by hand that the
    // list does not hold stays in the cell, without a message, and the
    // cells the list fills are emptied; a listed one still fills them.
    void grid_list_column_keeps_any_text()
    {
        shown_.clear();
        using column = line_grid::column;
        line_grid::pick_list contracts{{QStringLiteral("موضوع"), QStringLiteral("شماره")}, 1,
                                       [] { return std::vector<QStringList>{{QStringLiteral("خريد"), QStringLiteral("12")}}; },
                                       {{0, 1}}};
        contracts.any_text = true;
        line_grid grid(QStringLiteral("SSDBGrid1"), {column{QStringLiteral("gharar"), QStringLiteral("قرارداد"), 20, {}, false, contracts},
                                                     column{QStringLiteral("mozoh"), QStringLiteral("موضوع"), 0, {}, true}});
        QVERIFY(grid.enter_text(0, 0, QStringLiteral("12")));
        QCOMPARE(grid.cell(0, 1), QStringLiteral("خريد"));
        QVERIFY(grid.enter_text(0, 0, QStringLiteral(" 99 ")));
        QCOMPARE(grid.cell(0, 0), QStringLiteral("99"));
        QCOMPARE(grid.cell(0, 1), QString());
        QVERIFY(shown_.isEmpty());

        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        auto* box = edit_list_cell(grid, 1, 0);
        QVERIFY(box);
        box->setEditText(QStringLiteral("77"));
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(shown_.isEmpty());
        QCOMPARE(grid.cell(1, 0), QStringLiteral("77"));
    }

    // A list column may take a few texts its list does not hold (a code
    // "0" standing for none), typed or left in the cell, and the cells the
    // list fills are emptied; any other unlisted text is still refused,
    // also when the list is empty.
    void grid_list_column_takes_a_none_code_data()
    {
        QTest::addColumn<bool>("empty_list");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("cell");
        QTest::newRow("listed code") << false << QStringLiteral("11") << true << QStringLiteral("11");
        QTest::newRow("zero") << false << QStringLiteral(" 0 ") << true << QStringLiteral("0");
        QTest::newRow("zero, empty list") << true << QStringLiteral("0") << true << QStringLiteral("0");
        QTest::newRow("unlisted") << false << QStringLiteral("12") << false << QString();
        QTest::newRow("unlisted, empty list") << true << QStringLiteral("00") << false << QString();
    }
    void grid_list_column_takes_a_none_code()
    {
        QFETCH(bool, empty_list);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        QFETCH(QString, cell);
        current_login().invalid_value_message = QStringLiteral("پارامتر نامعتبر");
        using column = line_grid::column;
        line_grid::pick_list centres{{QStringLiteral("كد"), QStringLiteral("نام مركز")}, 0,
                                     [empty_list] {
                                         return empty_list ? std::vector<QStringList>{}
                                                           : std::vector<QStringList>{{QStringLiteral("11"), QStringLiteral("توليد")}};
                                     },
                                     {{1, 1}}};
        centres.takes_as_typed = {QStringLiteral("0")};
        line_grid grid(QStringLiteral("SSDBGrid1"), {column{QStringLiteral("center"), QStringLiteral("مرکز"), 5, {}, false, centres},
                                                     column{QStringLiteral("center_name"), QStringLiteral("نام"), 0, {}, true}});
        grid.set_cell(0, 1, QStringLiteral("قبلي"));
        QCOMPARE(grid.enter_text(0, 0, typed), taken);
        QCOMPARE(grid.cell(0, 0), cell);
        QCOMPARE(shown_.isEmpty(), taken);
        if (taken && cell == QStringLiteral("0"))
            QCOMPARE(grid.cell(0, 1), QString());

        // The same text typed into the cell's editor and left with Tab.
        shown_.clear();
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        auto* box = edit_list_cell(grid, 1, 0);
        QVERIFY(box);
        box->setEditText(typed);
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(shown_.isEmpty(), taken);
        QCOMPARE(grid.cell(1, 0), cell);
    }

    // A value refused as its cell is left (Tab) with the real message form
    // up, closed as the user closes it: the grid stands, the editor is still
    // open with the focus and its text selected, and the cell keeps what it
    // had. The kinds of list column: codes, names, names read per typed
    // text, and names the grid's cell check refuses though listed.
    void grid_refusal_keeps_the_editor_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The invalid-value text names the column's caption after its words.
        QTest::newRow("code list") << "codes" << "009" << QStringLiteral("پارامتر نامعتبر انبار");
        QTest::newRow("name list") << "names" << QStringLiteral("انبار ناپيدا") << QStringLiteral("پارامتر نامعتبر انبار");
        QTest::newRow("name list read per text") << "found" << QStringLiteral("انبار ناپيدا") << QStringLiteral("پارامتر نامعتبر انبار");
        QTest::newRow("validated name column") << "checked" << QStringLiteral("فرعي") << QStringLiteral("انبار بسته است");
    }
    void grid_refusal_keeps_the_editor()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        dialogues_.stop();   // the program's own message form
        current_login().invalid_value_message = QStringLiteral("پارامتر نامعتبر");
        const std::vector<QStringList> stored{{QStringLiteral("001"), QStringLiteral("مركزي")},
                                              {QStringLiteral("002"), QStringLiteral("فرعي")}};
        using column = line_grid::column;
        line_grid::pick_list list{{QStringLiteral("كد انبار"), QStringLiteral("نام انبار")}, kind == QLatin1String("codes") ? 0 : 1,
                                  [&stored] { return stored; }, {}};
        if (kind == QLatin1String("found")) {
            list.rows = {};
            list.find = [&stored](const QString&) { return stored; };
        }
        line_grid grid(QStringLiteral("SSDBGrid1"), {column{QStringLiteral("stock"), QStringLiteral("انبار"), 50, {}, false, list},
                                                     column{QStringLiteral("room"), QStringLiteral("اتاق"), 10}});
        QStringList asked;
        grid.accept_cell = [&](int, int col, QString& text) {
            asked << text;
            if (kind != QLatin1String("checked") || col != 0 || text != QStringLiteral("فرعي"))
                return true;
            msg_box(QStringLiteral("انبار بسته است"));
            return false;
        };
        const QString before = kind == QLatin1String("codes") ? QStringLiteral("001") : QStringLiteral("مركزي");
        grid.set_lines({{before, QStringLiteral("12")}});
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QPointer<table_combo> box = edit_list_cell(grid, 0, 0);
        QVERIFY(box);
        QTRY_VERIFY(box->hasFocus());
        box->setEditText(typed);
        QCOMPARE(test::leave_refused(box), QStringList{message});
        QVERIFY(box);
        QCOMPARE(grid.findChild<table_combo*>(), box.data());
        // The window the message left active again has the focus in the cell.
        QCOMPARE(grid.focusWidget(), box.data());
        grid.activateWindow();
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(box->currentText(), typed);
        QCOMPARE(box->lineEdit()->selectedText(), typed);
        QCOMPARE(grid.cell(0, 0), before);
        QCOMPARE(grid.cell(0, 1), QStringLiteral("12"));
        QVERIFY(!grid.changed());

        // A listed text then leaves the cell, checked once.
        asked.clear();
        box->setEditText(kind == QLatin1String("codes") ? QStringLiteral("002") : QStringLiteral("مركزي"));
        QTest::keyClick(box, Qt::Key_Tab);
        QTRY_VERIFY(!box);
        QCOMPARE(grid.cell(0, 0), kind == QLatin1String("codes") ? QStringLiteral("002") : QStringLiteral("مركزي"));
        QCOMPARE(asked, QStringList{grid.cell(0, 0)});
    }

    // A line cell refused by the grid's cell check keeps its editor and the
    // focus too, the text typed still in it.
    void grid_cell_check_keeps_a_typed_cell()
    {
        dialogues_.stop();
        using column = line_grid::column;
        line_grid grid(QStringLiteral("SSDBGrid1"), {column{QStringLiteral("note"), QStringLiteral("شرح"), 10}});
        grid.accept_cell = [](int, int, QString& text) {
            if (text != QStringLiteral("بد"))
                return true;
            msg_box(QStringLiteral("شرح نامعتبر"));
            return false;
        };
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setCurrentCell(0, 0);
        grid.editItem(grid.item(0, 0));
        QPointer<QLineEdit> line;
        QTRY_VERIFY((line = qobject_cast<QLineEdit*>(QApplication::focusWidget())));
        line->setText(QStringLiteral("بد"));
        QCOMPARE(test::leave_refused(line), QStringList{QStringLiteral("شرح نامعتبر")});
        QVERIFY(line);
        QCOMPARE(grid.focusWidget(), line.data());
        grid.activateWindow();
        QTRY_VERIFY(line->hasFocus());
        QCOMPARE(line->selectedText(), QStringLiteral("بد"));
        QCOMPARE(grid.cell(0, 0), QString());
    }

    // A number column's editor takes digits, comma and period only: other
    // keys are dropped, Persian digits come in as ASCII digits.
    void grid_number_column_drops_other_keys()
    {
        using column = line_grid::column;
        column quantity{QStringLiteral("quantity"), QStringLiteral("تعداد"), 12};
        quantity.number_keys = true;
        line_grid grid(QStringLiteral("SSDBGrid1"), {quantity, column{QStringLiteral("note"), QStringLiteral("شرح"), 10}});
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        for (const int col : {0, 1}) {
            grid.setCurrentCell(0, col);
            grid.editItem(grid.item(0, col));
            QLineEdit* line = nullptr;
            QTRY_VERIFY((line = qobject_cast<QLineEdit*>(QApplication::focusWidget())));
            for (const QChar c : QStringLiteral("1a,۲.5-")) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(line, &press);
            }
            QCOMPARE(line->text(), col == 0 ? QStringLiteral("1,2.5") : QStringLiteral("1a,۲.5-"));
            QTest::keyClick(line, Qt::Key_Return);
        }
        QCOMPARE(grid.cell(0, 0), QStringLiteral("1,2.5"));
    }

    // A column declared with a display format shows its numbers grouped
    // (0 empty, decimals kept where the format keeps them) while the cell
    // keeps the plain number; a number typed grouped or in Persian digits
    // is kept plain, and the editor opens on the plain number.
    void grid_formatted_column_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("amount") << 0 << "25000000" << "25,000,000" << "50,000" << "50000";
        QTest::newRow("amount in Persian digits") << 0 << "50000" << "50,000" << QStringLiteral("۲۵۰۰۰۰۰۰")
                                                  << "25000000";
        QTest::newRow("amount 0 empty") << 0 << "0" << "" << "1,000,000" << "1000000";
        QTest::newRow("quantity with decimals") << 1 << "1234.5" << "1,234.5" << "2,500.25" << "2500.25";
        QTest::newRow("whole quantity") << 1 << "3" << "3" << QStringLiteral("۱.۵") << "1.5";
        QTest::newRow("plain column as it stands") << 2 << "25000000" << "25000000" << "1,000" << "1,000";
    }
    void grid_formatted_column()
    {
        QFETCH(int, column);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        line_grid grid(QStringLiteral("SSDBGrid1"),
                       {line_grid::amount_column(QStringLiteral("money"), QStringLiteral("مبلغ"), 15),
                        line_grid::quantity_column(QStringLiteral("quantity"), QStringLiteral("تعداد"), 15),
                        line_grid::column{QStringLiteral("note"), QStringLiteral("شرح"), 15}});
        QStringList line{QString(), QString(), QString()};
        line[column] = stored;
        grid.set_lines({line});
        QCOMPARE(grid.cell(0, column), stored);
        QCOMPARE(grid.shown(0, column), shown);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setCurrentCell(0, column);
        grid.editItem(grid.item(0, column));
        QLineEdit* box = nullptr;
        QTRY_VERIFY((box = qobject_cast<QLineEdit*>(QApplication::focusWidget())));
        QCOMPARE(box->text(), stored);
        box->setText(typed);
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(!grid.indexWidget(grid.model()->index(0, column)));
        QCOMPARE(grid.cell(0, column), kept);
        QCOMPARE(grid.lines().front().value(column), kept);
    }

    // A date column is typed into the masked box of a date, the date
    // boxes' "0000/00/00"; Persian digits come in as ASCII digits. Left
    // blank, or given the blank mask, the cell stays empty and makes no
    // line of its own.
    void grid_date_column_is_masked_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("cell");
        QTest::newRow("a date") << QStringLiteral("14030215") << QStringLiteral("1403/02/15");
        QTest::newRow("Persian digits") << QStringLiteral("۱۴۰۳۰۲۱۵") << QStringLiteral("1403/02/15");
        QTest::newRow("nothing typed") << QString() << QString();
    }
    void grid_date_column_is_masked()
    {
        QFETCH(QString, keys);
        QFETCH(QString, cell);
        using column = line_grid::column;
        column day{QStringLiteral("return_date"), QStringLiteral("تاريخ برگشت"), 10};
        day.date = true;
        line_grid grid(QStringLiteral("SSDBGrid1"), {day, column{QStringLiteral("note"), QStringLiteral("شرح"), 10}});
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setCurrentCell(0, 0);
        grid.editItem(grid.item(0, 0));
        persian_date_edit* box = nullptr;
        QTRY_VERIFY((box = qobject_cast<persian_date_edit*>(QApplication::focusWidget())));
        QCOMPARE(box->inputMask(), persian_date_edit(nullptr).inputMask());
        box->setCursorPosition(0);
        for (const QChar c : keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(!grid.indexWidget(grid.model()->index(0, 0)));
        QCOMPARE(grid.cell(0, 0), cell);
        QCOMPARE(grid.lines().size(), size_t(cell.isEmpty() ? 0 : 1));
        // Lines read back with the blank mask show an empty date.
        grid.set_lines({{empty_date_text, QStringLiteral("يك")}, {QStringLiteral("1403/02/15"), QStringLiteral("دو")}});
        QCOMPARE(grid.cell(0, 0), QString());
        QCOMPARE(grid.cell(1, 0), QStringLiteral("1403/02/15"));
        grid.set_cell(1, 0, empty_date_text);
        QCOMPARE(grid.cell(1, 0), QString());
    }

    // A right-to-left grid draws a code in its left-to-right order, where
    // a left-to-right grid with the text set to the right draws it; a
    // Persian text keeps its right-to-left order.
    void grid_cells_keep_the_order_of_codes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("as_left_to_right");
        QTest::newRow("built item code") << QStringLiteral("12_3_0001") << true;
        QTest::newRow("persian with latin") << QStringLiteral("پيچ ABC") << false;
    }

    void grid_cells_keep_the_order_of_codes()
    {
        QFETCH(QString, text);
        QFETCH(bool, as_left_to_right);
        const auto draw = [&text](bool rtl) {
            QTableWidget grid(1, 1);
            grid.horizontalHeader()->hide();
            grid.verticalHeader()->hide();
            grid.setColumnWidth(0, 200);
            grid.resize(240, 60);
            auto* cell = new QTableWidgetItem(text);
            if (rtl) {
                grid.setLayoutDirection(Qt::RightToLeft);
                grid.setItemDelegate(new code_direction_delegate(&grid));
            } else {
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            grid.setItem(0, 0, cell);
            // The ink of the text alone: the grid lines stand on either side.
            const QImage img = grid.viewport()->grab(grid.visualItemRect(cell).adjusted(2, 2, -2, -2)).toImage();
            QRect ink;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (qGray(img.pixel(x, y)) < 128)
                        ink |= QRect(x, y, 1, 1);
            return img.copy(ink);
        };
        QCOMPARE(draw(true) == draw(false), as_left_to_right);
    }

    // The barcode view draws its text as Code 39 bars a reader reads back;
    // a text Code 39 cannot carry draws no bars.
    void barcode_view_reads_back()
    {
        barcode_view view;
        view.resize(600, 80);
        view.set_text(QStringLiteral("ITEM-42"));
        QVERIFY(view.drawable());
        const QImage img = view.grab().toImage();
        QCOMPARE(code39_decode(test::scan_bars(img, QRect(0, 0, img.width(), 40))), QStringLiteral("ITEM-42"));
        view.set_text(QStringLiteral("كالا"));
        QVERIFY(!view.drawable());
        view.set_text(QStringLiteral(" "));
        QVERIFY(!view.drawable());
    }

    // Enter moves on, a read-only box passes the focus on, Tab leaves a
    // notes box, a declared number refuses letters.
    void fields_move_as_a_person_expects()
    {
        QWidget screen;
        declared_fields fields({field(QStringLiteral("mserial"), QStringLiteral("كد"), QStringLiteral("serial"), 10,
                                      field_kind::code),
                                field(QStringLiteral("mname"), QStringLiteral("نام"), QStringLiteral("name"), 30),
                                field(QStringLiteral("mcount"), QStringLiteral("تعداد"), QStringLiteral("count"), 5,
                                      field_kind::number),
                                field(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), QStringLiteral("attach"),
                                      100, field_kind::notes),
                                field(QStringLiteral("mlast"), QStringLiteral("آخر"), QStringLiteral("last"), 10)});
        fields.build(&screen, 0);
        install_enter_as_tab(&screen);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QApplication::setActiveWindow(&screen);

        auto* name = fields.box_as<QLineEdit>(QStringLiteral("mname"));
        auto* count = fields.box_as<QLineEdit>(QStringLiteral("mcount"));
        auto* notes = fields.box_as<QPlainTextEdit>(QStringLiteral("mattach"));
        auto* last = fields.box_as<QLineEdit>(QStringLiteral("mlast"));
        name->setFocus();
        QTest::keyClick(name, Qt::Key_Return);
        QTRY_VERIFY(count->hasFocus());
        QTest::keyClicks(count, QStringLiteral("12ab"));
        QCOMPARE(count->text(), QStringLiteral("12"));
        QCOMPARE(fields.read_row().value(QStringLiteral("count")).toLongLong(), qint64(12));
        QTest::keyClick(count, Qt::Key_Return);
        QTRY_VERIFY(notes->hasFocus());
        // Enter is a new line in a notes box; Tab leaves it.
        test::type_text(notes, QStringLiteral("الف"));
        QTest::keyClick(notes, Qt::Key_Return);
        test::type_text(notes, QStringLiteral("ب"));
        QCOMPARE(notes->toPlainText(), QStringLiteral("الف\nب"));
        QTest::keyClick(notes, Qt::Key_Tab);
        QTRY_VERIFY(last->hasFocus());
        // The code box is passed by, backwards too.
        name->setFocus();
        QTest::keyClick(name, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(!fields.box(QStringLiteral("mserial"))->hasFocus());
        QVERIFY(fields.changed());
    }

    // Enter in a grid cell's editor (a line, or an editable drop-down, whose
    // line passes Enter on to the grid) takes the value into the cell,
    // closes the editor and then moves to the next cell, the next row after
    // the last column; the console hears nothing of an editor that does not
    // belong to the grid.
    void enter_leaves_a_grid_cell_data()
    {
        QTest::addColumn<bool>("drop_down");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("next_row");
        QTest::addColumn<int>("next_column");
        for (const bool drop_down : {false, true}) {
            const QByteArray editor = drop_down ? "drop-down: " : "line: ";
            QTest::newRow(editor + "first cell") << drop_down << 0 << 0 << 0 << 1;
            QTest::newRow(editor + "second line, last column") << drop_down << 1 << 1 << 2 << 0;
        }
    }
    void enter_leaves_a_grid_cell()
    {
        QFETCH(bool, drop_down);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, next_row);
        QFETCH(int, next_column);
        QWidget screen;
        auto* layout = new QVBoxLayout(&screen);
        auto* grid = new QTableWidget(3, 2, &screen);
        if (drop_down)
            grid->setItemDelegate(new drop_down_delegate(grid));
        layout->addWidget(grid);
        install_enter_as_tab(&screen);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QApplication::setActiveWindow(&screen);
        const QModelIndex cell = grid->model()->index(row, column);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        QWidget* editor = nullptr;
        QTRY_VERIFY((editor = grid->indexWidget(cell)) && editor->hasFocus());
        auto* line = drop_down ? static_cast<QComboBox*>(editor)->lineEdit() : static_cast<QLineEdit*>(editor);
        test::type_text(editor, QStringLiteral("پيگيري"));
        QCOMPARE(line->text(), QStringLiteral("پيگيري"));
        const test::console_watch console;
        QTest::keyClick(editor, Qt::Key_Return);
        // What the key set going runs before anything is looked at.
        QCoreApplication::processEvents();
        QTRY_COMPARE(grid->currentIndex(), grid->model()->index(next_row, next_column));
        QTRY_VERIFY(!grid->indexWidget(cell));
        QCOMPARE(grid->item(row, column) ? grid->item(row, column)->text() : QString(), QStringLiteral("پيگيري"));
        QCOMPARE(console.said(QStringLiteral("does not belong to this view")), QStringList());
    }

    // A drop-down field: by its items' data when they carry data (a value
    // not listed shows the first item), else by text; an editable one
    // keeps whatever text it is given.
    void combo_fields_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("with_data");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVariant>("read");
        QTest::newRow("by data") << false << true << QVariant(2) << "دوم" << QVariant(2);
        QTest::newRow("data not listed") << false << true << QVariant(9) << "" << QVariant(0);
        QTest::newRow("by text") << false << false << QVariant(25) << "25" << QVariant(QStringLiteral("25"));
        QTest::newRow("cleared") << false << false << QVariant() << "0" << QVariant(QStringLiteral("0"));
        QTest::newRow("editable") << true << false << QVariant(QStringLiteral(" سارا ")) << "سارا"
                                  << QVariant(QStringLiteral("سارا"));
    }

    void combo_fields()
    {
        QFETCH(bool, editable);
        QFETCH(bool, with_data);
        QFETCH(QVariant, stored);
        QWidget screen;
        field_decl d = field(QStringLiteral("mlist"), QStringLiteral("فهرست"), QStringLiteral("list"), 20,
                             field_kind::combo);
        if (with_data) {
            d.make = [](QWidget* parent) {
                auto* combo = new QComboBox(parent);
                combo->addItem(QString(), 0);
                combo->addItem(QStringLiteral("اول"), 1);
                combo->addItem(QStringLiteral("دوم"), 2);
                return combo;
            };
        } else if (editable) {
            d.make = [](QWidget* parent) {
                auto* combo = new QComboBox(parent);
                combo->setEditable(true);
                return combo;
            };
        } else {
            d.choices = QStringList{QStringLiteral("0"), QStringLiteral("12"), QStringLiteral("25")};
        }
        declared_fields fields({d});
        fields.build(&screen, 0);
        auto* combo = fields.box_as<QComboBox>(QStringLiteral("mlist"));
        QVERIFY(combo);
        fields.show_row({{QStringLiteral("list"), stored}});
        QTEST(combo->currentText(), "shown");
        QTEST(fields.read_row().value(QStringLiteral("list")), "read");
        QVERIFY(!fields.changed());
        if (editable)
            QCOMPARE(combo->lineEdit()->maxLength(), 20);
    }

    // A pick box whose list is not read yet still shows a usual name whole.
    void pick_field_is_wide_enough_before_its_list_is_read()
    {
        QWidget screen;
        declared_fields fields({field(QStringLiteral("mvahead_gir"), QStringLiteral("واحد گيرنده"),
                                      QStringLiteral("vahead_gir"), 50, field_kind::pick)});
        fields.build(&screen, 0);
        auto* pick = fields.box_as<QComboBox>(QStringLiteral("mvahead_gir"));
        QVERIFY(pick);
        QCOMPARE(pick->count(), 0);
        const QString name = QStringLiteral("كارشناس دبيرخانه");
        QVERIFY(pick->sizeHint().width() > pick->fontMetrics().horizontalAdvance(name));
    }
};

KAVON_TEST_MAIN(tst_widgets)
#include "tst_widgets.moc"
