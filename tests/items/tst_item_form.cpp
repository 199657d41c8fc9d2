/*
 * Drives the item and warehouse forms offscreen or on, through their boxes, grids and buttons, and
 * checks each result both in the form and, where something is saved, in the tables by SQL. One
 * database connection serves all the tests; init() empties the working tables, then sets up the
 * login, the rights, the dialogue recorder and the base lists anew, so no test leans on another's
 * rows. The item form opens on a stored item, so a test inserts the items it needs before it
 * builds the form. Messages and questions go to the recorder: a test sets the answer before the
 * call that asks, and reads afterwards what was shown.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "access/user_rights.h"
#include "database/connection.h"
#include "database/store/attachment_store.h"
#include "database/store/usage_registry.h"
#include "items/item_form.h"
#include "items/item_texts.h"
#include "items/warehouse_form.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/line_grid.h"
#include "kit/widgets/barcode_view.h"
#include "kit/widgets/boxes.h"
#include "kit/widgets/table_combo.h"
#include "services/data/pick_lists.h"
#include <QHeaderView>
#include <QTableView>
#include "kit/widgets/page_set_view.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_repository.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"
#include "services/ui/messages.h"

using namespace kavon;
using namespace kavon::items;

namespace {
// The literals are read as UTF-8, so this file must stay saved in that encoding for the Persian
// texts to match.
QString u(const char* text) { return QString::fromUtf8(text); }
}

// The item and warehouse screens as a person uses them: classification
// picked from the base lists, the code built, the item saved with its
// grids, found by the search, given a picture; a used item's save asks
// first; a warehouse code typed short is stored padded.
class tst_item_form : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    // Handed to each form the tests build; init() replaces it, so a change made by one test does
    // not reach the next.
    login_state state_;
    test::dialogue_recorder dialogues_;
    // Both references point into dialogues_ and are bound as the object is built, so they stay
    // declared after it.
    QStringList& shown_ = dialogues_.shown;
    short& answer_ = dialogues_.answer;

    // Picks `text` from a pick box as a click in its list does.
    static void choose(QComboBox* box, const QString& text)
    {
        // Opening the list first lets a box that reads its rows on opening hold them before the
        // text is looked up.
        box->showPopup();
        box->hidePopup();
        const int i = box->findText(text);
        // A failed check leaves this helper, not the test that called it: the failure is recorded
        // and the test runs on with nothing picked.
        QVERIFY2(i >= 0, qPrintable(text));
        box->setCurrentIndex(i);
        // Qt emits activated for a choice made by the user, not for setCurrentIndex, so it is
        // emitted by hand for the slots that listen to it.
        emit box->activated(i);
    }

    int count(const QString& sql) { return conn_->scalar(sql).toInt(); }

    // A list box's first row as it drops down: the name and its number.
    static QStringList first_row(kit::pick_box* box)
    {
        // The choice's code holds the shown text and its name holds the number: the class list
        // gives "فلزات", then "12". An empty list gives an empty result, which fails the
        // comparison instead of reading a front() that is not there.
        return box->choices().empty() ? QStringList()
                                      : QStringList{box->choices().front().code, box->choices().front().name};
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        QStringList tables{"stock_part", "stock_part_place", "stock_part_shakhes", "stock_stock", "stock_setup", "stock_carbar_control", "pictures",
                           "tables_status", "list_group", "hasab_hasab", "sale_book", "gharar_sanad"};
        // The places where an item or a warehouse may be in use come from the registry, so a place
        // added there gets its table here with no change to this test. The comparison ignores
        // case, so a table spelt two ways is not listed twice.
        for (const char* domain : {"item", "warehouse"})
            for (const store::usage_place& p : store::usage_registry::domain(QString::fromLatin1(domain)).places())
                if (!tables.contains(p.table, Qt::CaseInsensitive))
                    tables << p.table;
        fixture_.create(*conn_, tables);
    }

    void init()
    {
        // Wiping stands before the seeds below: stock_setup gets one row in each init(), and
        // without the wipe these would pile up from test to test.
        fixture_.wipe({"stock_part", "stock_part_place", "stock_part_similar", "stock_part_shakhes", "stock_stock",
                       "stock_setup", "stock_carbar_control", "pictures", "list_group", "stock_gardan"});
        state_ = test::admin_session(conn_, 1, 1);
        // A fixed day, so the date saved with a new item can be compared exactly.
        state_.today_persian = QStringLiteral("1403/05/01");
        // The list boxes read their base lists through the session's login.
        current_login() = state_;
        // Changing and deleting stock records are both granted, whatever the session's own rights
        // are.
        rights_result r;
        r.flags.right_stock_updateable = r.flags.right_stock_deleteable = true;
        current_rights().set(r);
        // The tests read shown_ from index 0 and one counts its entries, so they rely on recording
        // to begin empty here.
        dialogues_.start();
        // Each pair is the name, then its number, and the rows replace the whole list for company
        // 1. The result of find_list is dereferenced unchecked, so the form name must be one it
        // knows.
        const auto list = [this](const char* form, std::vector<std::pair<QString, QString>> rows) {
            std::vector<masterdata::list_entry> entries;
            for (const auto& [name, code] : rows)
                entries.push_back({name, code});
            masterdata::list_repository(*conn_).replace(*masterdata::find_list(QLatin1String(form)), 1, entries);
        };
        list("list_tabag_part", {{u("فلزات"), QStringLiteral("12")}});
        list("list_group_part", {{u("پيچ"), QStringLiteral("3")}});
        // Units have no number, which is why their box drops down as a plain list and not as a
        // table with a header.
        list("list_unit_part", {{u("عدد"), QString()}});
        // The widths and separator of a built code: class 12 in two places, group 3 in one and a
        // counter in four, joined by "_", make 12_3_0001.
        conn_->exec(QStringLiteral("INSERT INTO stock_setup (company, tabag, band, counter, separator) VALUES (1, 2, 1, 4, '_')"));
    }

    // Qt Test calls this after a failed test too, so the recorder does not stay on past the test
    // that started it.
    void cleanup() { dialogues_.stop(); }

    // A new item built with the code builder, saved with a place and a
    // substitute, found by the search and given a picture.
    void build_save_find_and_picture()
    {
        // The warehouse and the item S1 must exist before the form is used: the places grid and
        // the substitutes grid pick them further down.
        conn_->exec(QStringLiteral("INSERT INTO stock_stock (serial, name, company) VALUES ('001', ?, 1)"), {u("مركزي")});
        conn_->exec(QStringLiteral("INSERT INTO stock_part (number, name, unit, company) VALUES ('S1', ?, ?, 1)"),
                    {u("مهره"), u("عدد")});
        item_form form(state_);
        form.show();
        QCOMPARE(form.box(QStringLiteral("mnumber"))->text(), QStringLiteral("S1"));
        QVERIFY(form.print_box(QStringLiteral("tabag"))->isChecked());
        QVERIFY(form.print_box(QStringLiteral("barcode"))->isChecked());
        QVERIFY(!form.print_box(QStringLiteral("price"))->isChecked());
        form.append();
        // Ticked by append() and not touched later, so it is this default that is found as
        // active_sale 1 after the save.
        QVERIFY(form.field_as<QCheckBox>(QStringLiteral("mACTIVE_SALE"))->isChecked());
        choose(form.pick(QStringLiteral("mtabag")), u("فلزات"));
        choose(form.pick(QStringLiteral("mband")), u("پيچ"));
        choose(form.pick(QStringLiteral("munit")), u("عدد"));
        // Classes and groups are listed with their numbers, units alone.
        auto* classes = static_cast<kit::pick_box*>(form.pick(QStringLiteral("mtabag")));
        // The class is shown with its number in two columns, so the header above them is visible.
        QCOMPARE(first_row(classes), (QStringList{u("فلزات"), QStringLiteral("12")}));
        QVERIFY(!qobject_cast<QTableView*>(classes->view())->horizontalHeader()->isHidden());
        auto* units = static_cast<kit::pick_box*>(form.pick(QStringLiteral("munit")));
        QCOMPARE(units->choices().at(0).code, u("عدد"));
        QVERIFY(!qobject_cast<QTableView*>(units->view()));
        form.build_code();
        // The counter starts at 0001 although S1 is already stored: that code does not belong to
        // the 12_3 series.
        QCOMPARE(form.box(QStringLiteral("mnumber"))->text(), QStringLiteral("12_3_0001"));
        form.build_name();
        // The three trailing spaces belong to the built name and must stay in the expected text.
        QCOMPARE(form.box(QStringLiteral("mname"))->text(), u("فلزات پيچ   "));
        form.box(QStringLiteral("mname"))->setText(u("پيچ شش گوش"));
        // Typed with the thousands separator, stored as the number 12500, and shown with the
        // separator again after the save.
        form.box(QStringLiteral("mprice"))->setText(QStringLiteral("12,500"));
        form.box(QStringLiteral("mbarcode"))->setText(QStringLiteral(" ITEM-42 "));
        // The drawn barcode takes the typed text without the blanks around it.
        QCOMPARE(form.barcode()->text(), QStringLiteral("ITEM-42"));
        QVERIFY(form.barcode()->drawable());
        QVERIFY(form.places_grid()->enter_text(0, 0, u("مركزي")));
        // Column 1 is the item's name; entering it fills column 0 with the code S1. The other
        // direction is tested in side_grid_lists().
        QVERIFY(form.substitutes_grid()->enter_text(0, 1, u("مهره")));
        QCOMPARE(form.substitutes_grid()->cell(0, 0), QStringLiteral("S1"));
        form.attributes_grid()->set_cell(0, 0, u("رنگ"));
        form.attributes_grid()->set_cell(0, 1, u("سبز"));
        QVERIFY(form.save());
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM stock_part_shakhes WHERE part = '12_3_0001' AND description = 'سبز'")), 1);
        QCOMPARE(form.attributes_grid()->lines().front(), (QStringList{u("رنگ"), u("سبز")}));
        const auto row = conn_->rows(QStringLiteral("SELECT tabag, band, unit, price, date, active_sale FROM stock_part "
                                                    "WHERE number = '12_3_0001'"));
        QCOMPARE(row.size(), size_t(1));
        // The class is stored by its name, while its number 12 appears in the item's code.
        QCOMPARE(row[0][0].toString(), u("فلزات"));
        QCOMPARE(row[0][2].toString(), u("عدد"));
        QCOMPARE(row[0][3].toLongLong(), 12500);
        QCOMPARE(row[0][4].toString(), QStringLiteral("1403/05/01"));
        QCOMPARE(row[0][5].toInt(), 1);
        // The warehouse was entered by name and is stored by its code, 001.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM stock_part_place WHERE part = '12_3_0001' AND stock = '001'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM stock_part_similar WHERE part = '12_3_0001' AND part_similar = 'S1'")), 1);
        QCOMPARE(form.box(QStringLiteral("mprice"))->text(), QStringLiteral("12,500"));

        // Found by the search; the list tab stands on it.
        form.search_box(QStringLiteral("mname1"))->setText(u("شش"));
        // "شش" is the middle of the saved name "پيچ شش گوش" and is not in S1's name, so one row is
        // expected.
        form.run_search();
        QCOMPARE(form.result_grid()->row_count(), 1);
        form.tabs()->setCurrentIndex(form.result_tab_index());
        QCOMPARE(form.result_grid()->currentIndex().row(), 0);

        // A picture stored under the item's code.
        form.tabs()->setCurrentIndex(form.picture_tab_index());
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::red);
        form.pictures()->put_image(img);
        // The question comes up inside store_image(), so the answer has to be set before the call.
        answer_ = 1;   // stored as a new picture
        form.pictures()->store_image();
        QCOMPARE(store::page_store(*conn_, {1, 40, 0, QStringLiteral("12_3_0001")}).count(), 1);
        QCOMPARE(form.pictures()->current_page(), 1);
    }

    // The places grid picks a warehouse of the company by its name, the
    // substitutes grid an item by its code or name; both lists are read
    // afresh when they open, and a value they do not hold is refused.
    void side_grid_lists()
    {
        // The rows of company 2 are there to be left out: its warehouse must not be listed, and
        // neither its warehouse nor its item may be accepted.
        conn_->exec(QStringLiteral("INSERT INTO stock_stock (serial, name, company) VALUES ('001', ?, 1), ('002', ?, 1), "
                                   "('009', ?, 2)"),
                    {u("مركزي"), u("فرعي"), u("انبار شركت ديگر")});
        conn_->exec(QStringLiteral("INSERT INTO stock_part (number, name, unit, company) VALUES ('S1', ?, ?, 1), "
                                   "('S2', ?, ?, 1), ('X9', ?, ?, 2)"),
                    {u("مهره"), u("عدد"), u("واشر"), u("عدد"), u("كالاي شركت ديگر"), u("عدد")});
        item_form form(state_);
        form.show();
        // The form opens on S2, not on S1, and X9 of the other company is passed over; the save
        // below therefore writes under S2.
        QCOMPARE(form.box(QStringLiteral("mnumber"))->text(), QStringLiteral("S2"));
        kit::line_grid* places = form.places_grid();
        kit::line_grid* similar = form.substitutes_grid();

        // The cell is put into edit before its pick list is looked up by name among the grid's
        // children.
        places->setCurrentCell(0, 0);
        places->editItem(places->item(0, 0));
        auto* warehouses = places->findChild<kit::table_combo*>(QStringLiteral("stock"));
        QVERIFY(warehouses);
        QCOMPARE(warehouses->row_count(), 2);
        // Code 002 stands before 001 because "فرعي" sorts before "مركزي".
        QCOMPARE(warehouses->row(0), (QStringList{QStringLiteral("002"), u("فرعي")}));   // by name
        // Another station adds a warehouse meanwhile.
        conn_->exec(QStringLiteral("INSERT INTO stock_stock (serial, name, company) VALUES ('003', ?, 1)"), {u("انبار سوم")});
        // The row was inserted with bare SQL, so the change to the table is announced by hand
        // before the list is opened again.
        update_tables_status(*conn_, QStringLiteral("stock"), 1);
        warehouses->showPopup();
        warehouses->hidePopup();
        QCOMPARE(warehouses->row_count(), 3);
        // The editor is closed before enter_text() writes to the same cell.
        places->closePersistentEditor(places->item(0, 0));

        QVERIFY(!places->enter_text(0, 0, u("انبار شركت ديگر")));
        // The refusal names the column it concerns. value(0) gives an empty text when nothing was
        // shown, so a missing message fails the comparison without an index out of range.
        QCOMPARE(shown_.value(0), naming_box(state_.invalid_value_message, places->columns()[0].caption));
        QVERIFY(places->enter_text(0, 0, u("انبار سوم")));
        places->set_cell(0, 2, QStringLiteral("5"));
        QVERIFY(!similar->enter_text(0, 0, QStringLiteral("X9")));
        // A quote inside the name must be handled as part of the text: the entry is refused like
        // any unknown name and adds one message.
        QVERIFY(!similar->enter_text(0, 1, u("مهر'ه")));
        QVERIFY(similar->enter_text(0, 0, QStringLiteral("S1")));
        QCOMPARE(similar->cell(0, 1), u("مهره"));
        // One message for each refusal: the other company's warehouse, X9 and the name with the
        // quote.
        QCOMPARE(shown_.size(), 3);
        QVERIFY(form.save());
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM stock_part_place WHERE part = 'S2' AND stock = '003' AND room = '5'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM stock_part_similar WHERE part = 'S2' AND part_similar = 'S1'")), 1);
        // The table holds 003, yet after the save the grid still shows the warehouse's name.
        QCOMPARE(places->lines().front().value(0), u("انبار سوم"));
        QCOMPARE(similar->lines().front(), (QStringList{QStringLiteral("S1"), u("مهره")}));
    }

    // The class list shows the number the list holds now, and the code
    // builder writes that number.
    void builder_takes_the_number_the_list_shows()
    {
        item_form form(state_);
        form.show();
        form.append();
        choose(form.pick(QStringLiteral("mtabag")), u("فلزات"));
        // The number changes from 12 to 15 after the class was picked, so a number remembered from
        // the moment of picking would give a wrong code.
        masterdata::list_repository(*conn_).replace(*masterdata::find_list(QStringLiteral("list_tabag_part")), 1,
                                                    {{u("فلزات"), QStringLiteral("15")}});
        auto* classes = static_cast<kit::pick_box*>(form.pick(QStringLiteral("mtabag")));
        classes->showPopup();
        classes->hidePopup();
        QCOMPARE(first_row(classes), (QStringList{u("فلزات"), QStringLiteral("15")}));
        form.build_code();
        // No group was picked, so its part and its separator are both left out: 15, "_", 0001.
        QCOMPARE(form.box(QStringLiteral("mnumber"))->text(), QStringLiteral("15_0001"));
    }

    // A used item: the place found, then the question; no writes nothing.
    void used_item_asks_before_saving()
    {
        conn_->exec(QStringLiteral("INSERT INTO stock_part (number, name, unit, company) VALUES ('U1', ?, ?, 1)"),
                    {u("لوله"), u("عدد")});
        // One row for U1 in stock_gardan is enough to make the item count as used.
        test::put_row(*conn_, QStringLiteral("stock_gardan"),
                      {{QStringLiteral("part"), QStringLiteral("U1")}, {QStringLiteral("company"), 1}});
        item_form form(state_);
        form.show();
        form.box(QStringLiteral("mname"))->setText(u("لوله مسي"));
        answer_ = 0;
        QVERIFY(!form.save());
        // Two dialogues in this order: the place where the item is used, then the question that
        // answer_ replies to.
        QCOMPARE(shown_.value(0), u(" كد كالا در اسناد انبارگرداني داراي گردش ميباشد "));
        QCOMPARE(shown_.value(1), texts::used_question);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT name FROM stock_part WHERE number = 'U1'")).toString(), u("لوله"));
        answer_ = 1;
        QVERIFY(form.save());
        // Yes lets save() succeed, but the name of a used item stays as stored, and the box goes
        // back from the typed name to that one.
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT name FROM stock_part WHERE number = 'U1'")).toString(), u("لوله"));
        QCOMPARE(form.box(QStringLiteral("mname"))->text(), u("لوله"));
    }

    // A new item starts from the shown one's code, name, classification,
    // units and factors; the country and the rest are cleared, the usages
    // and "active" ticked.
    void new_item_starts_from_the_shown_one()
    {
        conn_->exec(QStringLiteral("INSERT INTO stock_part (number, name, tabag, unit, country, zarib1, price, company) "
                                   "VALUES ('S1', ?, ?, ?, ?, 12, 900, 1)"),
                    {u("مهره"), u("فلزات"), u("عدد"), u("ايران")});
        item_form form(state_);
        form.show();
        QCOMPARE(form.box(QStringLiteral("mnumber"))->text(), QStringLiteral("S1"));
        form.append();
        QCOMPARE(form.box(QStringLiteral("mnumber"))->text(), QStringLiteral("S1"));
        QCOMPARE(form.box(QStringLiteral("mname"))->text(), u("مهره"));
        // The factor box shows a whole number with its decimal point, so 12 reads "12.".
        QCOMPARE(form.box(QStringLiteral("mzarib1"))->text(), QStringLiteral("12."));
        QCOMPARE(form.pick(QStringLiteral("mtabag"))->currentText(), u("فلزات"));
        QCOMPARE(form.pick(QStringLiteral("munit"))->currentText(), u("عدد"));
        QCOMPARE(form.pick(QStringLiteral("mcountry"))->currentText(), QString());
        QCOMPARE(form.box(QStringLiteral("mprice"))->text(), QString());
        QVERIFY(form.field_as<QCheckBox>(QStringLiteral("mactive"))->isChecked());
        // Typed as shown, the code is refused as taken.
        form.box(QStringLiteral("mname"))->setText(u("مهره دو"));
        // The new name does not help: the code is still S1, and that is what the save refuses.
        QVERIFY(!form.save());
        QCOMPARE(shown_.value(0), texts::code_taken);
    }

    // The screen fits a 1366x768 work area: the entry page's boxes, inner
    // tabs and grids scroll, the record buttons below them stay in view,
    // and a box given the focus is scrolled to.
    void fits_a_small_work_area()
    {
        item_form form(state_);
        // Lower than the entry page needs, so that there is something to scroll.
        form.resize(1100, 420);
        form.show();
        // The checks on visibility and scroll position need a window that is laid out and on the
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("entry_scroll"));
        QVERIFY(scroll);
        QVERIFY(scroll->widget()->isAncestorOf(form.field(QStringLiteral("mnumber"))));
        QVERIFY(scroll->widget()->isAncestorOf(form.places_grid()));
        QVERIFY(!scroll->isAncestorOf(form.button(record::record_button::update)));
        QVERIFY(form.button(record::record_button::update)->isVisible());
        const QSize least = form.minimumSizeHint();
        // The least size the layout accepts must leave room in 1366x768 for what surrounds the
        // form: 30 across and 180 down.
        QVERIFY2(least.width() <= 1336 && least.height() <= 588, qPrintable(QStringLiteral("%1x%2").arg(least.width()).arg(least.height())));
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
        form.places_grid()->setFocus();
        // The bar stood at 0 just before, so any value above it comes from the focus moving to the
        // grid.
        QVERIFY(scroll->verticalScrollBar()->value() > 0);
    }

    // A code of one digit, 7, is filled with zeros to three places; both the stored row and the
    // box must show 007 after the save.
    void warehouse_code_is_padded()
    {
        warehouse_form form(state_);
        form.show();
        form.append();
        form.box(QStringLiteral("Mserial"))->setText(QStringLiteral("7"));
        form.box(QStringLiteral("Mname"))->setText(u("مركزي"));
        form.list(QStringLiteral("mcalculate"))->setCurrentText(QStringLiteral("FIFO"));
        QVERIFY(form.save());
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM stock_stock WHERE serial = '007' AND calculate = 'FIFO'")), 1);
        QCOMPARE(form.box(QStringLiteral("Mserial"))->text(), QStringLiteral("007"));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output is included at the end, after
// the full definition.
KAVON_DB_TEST_MAIN(tst_item_form)
#include "tst_item_form.moc"
