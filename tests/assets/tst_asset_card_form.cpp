// The asset card screen as a person uses it: it opens at the largest label
// in text order, steps through the cards and the search result, proposes
// the next label, stores a typed card with its lines, shows its barcode,
// sums, book value and history, jumps to a label, deletes a card and shows
// the next, searches a label range and an item code, and keeps one column
// group ticked at a time.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <tuple>

#include "access/user_rights.h"
#include "assets/asset_card.h"
#include "assets/asset_card_form.h"
#include "database/connection.h"
#include "kit/grid/line_grid.h"
#include "kit/search/search_panel.h"
#include "kit/widgets/barcode_view.h"
#include "services/login_state.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::assets;

namespace {
QString u(const char* text) { return QString::fromUtf8(text); }
}

class tst_asset_card_form : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;

    void card(const QString& label, const QString& part = {})
    {
        test::put_row(*conn_, QStringLiteral("amval_sanad"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("label"), label}, {QStringLiteral("part"), part},
                       {QStringLiteral("label_name"), u("ميز ") + label}});
    }
    static QString shown(const asset_card_form& f) { return f.field_as<QLineEdit>(QStringLiteral("label"))->text(); }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, {"amval_sanad", "amval_situation", "amval_shakhas", "amval_asset", "amval_sanad_save",
                                 "amval_carbar_control", "amval_setup", "amval_machine", "amval_tamir", "amval_moein",
                                 "stock_part", "list_group", "tables_status", "carbar_control", "center", "projeh",
                                 "stock_stock", "hasab_hasab", "file_person"});
    }

    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 1, 1);
        current_login() = state_;
        rights_result r;
        r.held.insert(QStringLiteral("MENU_AMVAL_UPDATEABLE"));
        r.held.insert(QStringLiteral("MENU_AMVAL_DELETEABLE"));
        current_rights().set(r);
        dialogues_.start();
    }

    void cleanup() { dialogues_.stop(); }

    // Opening at the largest label as text, and the steps at both ends,
    // without and with a search result.
    void opens_and_steps()
    {
        for (const char* l : {"3", "5", "8", "10", "9"})
            card(QString::fromLatin1(l));
        asset_card_form form(state_);
        form.show();
        QCOMPARE(shown(form), QStringLiteral("9"));
        form.go(record::step::next);
        QCOMPARE(shown(form), QStringLiteral("9"));
        form.go(record::step::first);
        QCOMPARE(shown(form), QStringLiteral("10"));
        form.go(record::step::previous);
        QCOMPARE(shown(form), QStringLiteral("10"));
        form.go(record::step::next);
        QCOMPARE(shown(form), QStringLiteral("3"));
        // A result of 3, 5, 8: the steps walk it.
        form.search_panel()->box_as<QLineEdit>(QStringLiteral("mlabel1"))->setText(QStringLiteral("3"));
        form.search_panel()->box_as<QLineEdit>(QStringLiteral("mlabel2"))->setText(QStringLiteral("8"));
        QVERIFY(form.search());
        form.go(record::step::last);
        QCOMPARE(shown(form), QStringLiteral("8"));
        form.go(record::step::next);
        QCOMPARE(shown(form), QStringLiteral("8"));
        form.go(record::step::first);
        QCOMPARE(shown(form), QStringLiteral("3"));
        form.go(record::step::previous);
        QCOMPARE(shown(form), QStringLiteral("3"));
        // The jump box: an unknown label says so and the card stays.
        form.find_label(QStringLiteral("77"));
        QCOMPARE(dialogues_.shown.value(0), asset_texts::no_such_label);
        QCOMPARE(shown(form), QStringLiteral("3"));
        form.find_label(QStringLiteral("10"));
        QCOMPARE(shown(form), QStringLiteral("10"));
    }

    // Opened at a label (a report's opening key): that card; an open card
    // asked for another label shows it unless it holds typed input.
    void opens_at_the_key()
    {
        for (const char* l : {"3", "5", "9"})
            card(QString::fromLatin1(l));
        asset_card_form form(state_);
        form.set_opening_key(QStringLiteral("5"));
        form.show();
        QCOMPARE(shown(form), QStringLiteral("5"));
        QVERIFY(form.show_opened_key(QStringLiteral("3")));
        QCOMPARE(shown(form), QStringLiteral("3"));
        QTest::keyClicks(form.field_as<QLineEdit>(QStringLiteral("pelak")), QStringLiteral("typed"));
        QVERIFY(!form.show_opened_key(QStringLiteral("9")));
        QCOMPARE(shown(form), QStringLiteral("3"));
    }

    // A new card: the proposal, the boxes typed, two placements, an
    // attribute and an added value stored; the barcode, the sums, the book
    // value and the history shown.
    void new_card_saved()
    {
        card(QStringLiteral("12"));
        test::put_row(*conn_, QStringLiteral("amval_moein"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QStringLiteral("11")}, {QStringLiteral("name"), u("اثاثه")}});
        test::put_row(*conn_, QStringLiteral("list_group"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("code"), 19}, {QStringLiteral("radif"), QStringLiteral("1")},
                       {QStringLiteral("number"), QStringLiteral("1")}, {QStringLiteral("explain"), u("عدد")}});
        asset_card_form form(state_);
        form.show();
        form.append();
        QCOMPARE(shown(form), QStringLiteral("13"));
        const auto type = [&](const char* box, const QString& text) {
            auto* b = form.field_as<QLineEdit>(QString::fromLatin1(box));
            QVERIFY2(b, box);
            b->setText(text);
        };
        type("label_name", u("ميز مدير"));
        type("tamam", QStringLiteral("1,000"));
        type("mofid", QStringLiteral("5"));
        type("masset_first", QStringLiteral("100"));
        type("masset_before", QStringLiteral("50"));
        form.field_as<QLineEdit>(QStringLiteral("date"))->setText(QStringLiteral("1402/01/15"));
        auto* unit = form.field_as<QComboBox>(QStringLiteral("unit"));
        unit->showPopup();
        unit->hidePopup();
        unit->setCurrentIndex(unit->findText(u("عدد")));
        auto* account = form.field_as<QComboBox>(QStringLiteral("moein_list"));
        account->showPopup();
        account->hidePopup();
        account->setCurrentIndex(account->findText(QStringLiteral("11")));
        form.placements()->set_lines({{QStringLiteral("1402/01/15"), QString(), QString(), QString(), QString(), QString(),
                                       QString(), QString(), QString(), QString(), u("اول")},
                                      {QStringLiteral("1402/03/01"), QString(), QString(), QString(), QString(), QString(),
                                       QString(), QString(), QString(), QString(), u("دوم")}});
        form.attributes()->set_lines({{u("رنگ"), u("قهوه اي")}});
        form.values()->set_lines({{QStringLiteral("1402/06/31"), QStringLiteral("200"), QString(), u("تعمير")}});
        const bool saved = form.save();
        QVERIFY2(saved, qPrintable(dialogues_.shown.join(QStringLiteral(" / ")) + QStringLiteral(" unit=") + unit->currentText()
                                   + QStringLiteral(" moein=") + account->currentText() + QStringLiteral(" focus=")
                                   + (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString())));
        QCOMPARE(conn_->rows(QStringLiteral("SELECT label, tamam, daftar FROM amval_sanad WHERE label = '13'")).size(), size_t(1));
        QCOMPARE(form.barcode()->text(), QStringLiteral("13"));
        QCOMPARE(form.added_sum(), QStringLiteral("200"));
        QCOMPARE(form.book_value_text(), QStringLiteral("1,050"));
        QCOMPARE(form.history()->rowCount(), 1);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT count(*) FROM amval_situation")).toInt(), 2);
    }

    // A value row the runs wrote stays in the grid: Delete leaves it, while
    // a typed row goes.
    void run_rows_kept_in_grid()
    {
        card(QStringLiteral("1"));
        for (const auto& [date, asset, add] : {std::tuple{"1402/02/31", 300, 0}, std::tuple{"1402/06/31", 0, 200}})
            test::put_row(*conn_, QStringLiteral("amval_asset"),
                          {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("1")},
                           {QStringLiteral("date"), QString::fromLatin1(date)}, {QStringLiteral("asset"), asset},
                           {QStringLiteral("add_asset"), add}});
        asset_card_form form(state_);
        form.show();
        kit::line_grid* grid = form.values();
        QCOMPARE(grid->lines().size(), size_t(2));
        for (int row : {1, 0}) {
            grid->setCurrentCell(row, 0);
            grid->selectionModel()->select(grid->model()->index(row, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            QTest::keyClick(grid, Qt::Key_Delete);
        }
        QCOMPARE(grid->lines().size(), size_t(1));
        QCOMPARE(grid->cell(0, grid->column_of(QStringLiteral("asset"))), QStringLiteral("300"));
        QCOMPARE(form.depreciation_sum(), QStringLiteral("300"));
    }

    // A delete shows the next card in text order, else the largest.
    void delete_shows_next()
    {
        for (const char* l : {"1", "10", "9"})
            card(QString::fromLatin1(l));
        asset_card_form form(state_);
        form.show();
        QVERIFY(form.show_key(QStringLiteral("10")));
        form.remove();
        QCoreApplication::processEvents();
        QCOMPARE(shown(form), QStringLiteral("9"));
        QVERIFY(dialogues_.shown.contains(asset_texts::delete_question()));
        QVERIFY(dialogues_.shown.contains(asset_texts::removed));
        form.remove();
        QCOMPARE(shown(form), QStringLiteral("1"));
    }

    // Searches: a label range as text, an item code as a beginning, a
    // price range of 0 to 0 as no bound, cards without a centre, a name
    // holding an apostrophe or the wildcard %.
    void search_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to_box");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("found");
        const QStringList all{"10", "100", "1000", "12", "150", "20", "21", "300"};
        QTest::newRow("labels 100 to 199") << "mlabel1" << "100" << "mlabel2" << "199" << QStringList{"100", "1000", "12", "150"};
        QTest::newRow("labels 2 to 5") << "mlabel1" << "2" << "mlabel2" << "5" << QStringList{"20", "21", "300"};
        QTest::newRow("item 12") << "mpart1" << "12" << "" << "" << QStringList{"100", "1000", "12"};
        QTest::newRow("price 0 to 0") << "mkharid1" << "0" << "mkharid2" << "0" << all;
        QTest::newRow("price 150 to 250") << "mkharid1" << "150" << "mkharid2" << "250" << QStringList{"1000", "12"};
        QTest::newRow("apostrophe") << "mpart_name1" << "O'N" << "" << "" << QStringList{"20"};
        QTest::newRow("per cent") << "mpart_name1" << "5%" << "" << "" << QStringList{"21", "300"};
        QTest::newRow("serial") << "mserial1" << "S-1" << "" << "" << QStringList{"150"};
    }
    void search()
    {
        QFETCH(QString, box);
        QFETCH(QString, from);
        QFETCH(QString, to_box);
        QFETCH(QString, to);
        QFETCH(QStringList, found);
        struct row {
            const char* label;
            const char* part;
            const char* name;
            int price;
            const char* serial;
        };
        const row cards[] = {{"100", "12", "a", 100, ""},  {"1000", "120", "b", 200, ""}, {"12", "12A", "c", 250, ""},
                             {"150", "13", "d", 300, "S-1"}, {"20", "", "O'Neil", 0, ""}, {"21", "", "5% off", 0, ""},
                             {"300", "", "50 off", 0, ""},  {"10", "", "e", 0, ""}};
        for (const row& c : cards)
            test::put_row(*conn_, QStringLiteral("amval_sanad"),
                          {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QString::fromLatin1(c.label)},
                           {QStringLiteral("part"), QString::fromLatin1(c.part)},
                           {QStringLiteral("label_name"), QString::fromLatin1(c.name)},
                           {QStringLiteral("kharid_price"), c.price}, {QStringLiteral("serial"), QString::fromLatin1(c.serial)}});
        asset_card_form form(state_);
        form.show();
        form.search_panel()->box_as<QLineEdit>(box)->setText(from);
        if (!to_box.isEmpty())
            form.search_panel()->box_as<QLineEdit>(to_box)->setText(to);
        QVERIFY(form.search());
        QStringList listed;
        QAbstractItemModel* m = form.list_grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            listed << m->index(r, 0).data().toString().trimmed();
        QCOMPARE(listed, found);
    }

    // "غير مركز" keeps the cards saved without a centre, not those whose
    // centre is the table's default "0"; "مستهلك شده" those whose book value
    // is 0; "فقط قطعي نشده" those not final.
    void search_ticks_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("without a centre") << "mnot_center" << QStringList{"1"};
        QTest::newRow("fully depreciated") << "masset_end" << QStringList{"2"};
        QTest::newRow("not final") << "mun_final" << QStringList{"1", "2"};
    }
    void search_ticks()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, found);
        test::put_row(*conn_, QStringLiteral("amval_sanad"), {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("1")},
                                                              {QStringLiteral("center"), QString()}, {QStringLiteral("daftar"), 5}});
        test::put_row(*conn_, QStringLiteral("amval_sanad"), {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("2")},
                                                              {QStringLiteral("center"), QStringLiteral("0")}, {QStringLiteral("daftar"), 0}});
        test::put_row(*conn_, QStringLiteral("amval_sanad"), {{QStringLiteral("company"), 1}, {QStringLiteral("label"), QStringLiteral("3")},
                                                              {QStringLiteral("center"), QStringLiteral("007")}, {QStringLiteral("daftar"), 9},
                                                              {QStringLiteral("final"), QStringLiteral("1")}});
        asset_card_form form(state_);
        form.show();
        form.search_panel()->box_as<QCheckBox>(box)->setChecked(true);
        QVERIFY(form.search());
        QStringList listed;
        QAbstractItemModel* m = form.list_grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            listed << m->index(r, 0).data().toString().trimmed();
        QCOMPARE(listed, found);
    }

    // One column group at a time: code1 then code6 leaves code6; the
    // label, item and name always shown.
    void column_groups()
    {
        card(QStringLiteral("1"));
        asset_card_form form(state_);
        form.show();
        QVERIFY(form.search());
        form.column_group(1)->setChecked(true);
        form.column_group(6)->setChecked(true);
        QVERIFY(!form.column_group(1)->isChecked());
        const QStringList& columns = form.declaration().list_columns;
        QTableView* grid = form.list_grid();
        QVERIFY(!grid->isColumnHidden(int(columns.indexOf(QStringLiteral("sale_price")))));
        QVERIFY(grid->isColumnHidden(int(columns.indexOf(QStringLiteral("serial")))));
        QVERIFY(!grid->isColumnHidden(int(columns.indexOf(QStringLiteral("label_name")))));
        form.column_group(6)->setChecked(false);
        QVERIFY(grid->isColumnHidden(int(columns.indexOf(QStringLiteral("sale_price")))));
        form.column_group(5)->setChecked(true);
        form.column_group(3)->setChecked(true);
        QVERIFY(!form.column_group(5)->isChecked());
        QVERIFY(!grid->isColumnHidden(int(columns.indexOf(QStringLiteral("room")))));
        QVERIFY(grid->isColumnHidden(int(columns.indexOf(QStringLiteral("asghat_sanad")))));
        form.column_group(4)->setChecked(true);
        form.column_group(4)->setChecked(false);
        QVERIFY(!form.column_group(3)->isChecked());
        QVERIFY(grid->isColumnHidden(int(columns.indexOf(QStringLiteral("unit")))));
    }
};

KAVON_DB_TEST_MAIN(tst_asset_card_form)
#include "tst_asset_card_form.moc"
