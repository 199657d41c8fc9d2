// The film register screens as a person uses them: New offers the next
// serial, a save stores what was typed, a delete removes the record shown
// whatever the serial box holds, the steps walk a search result without
// wrapping, a user without the right can only look, and the films' print
// gives one card per listed film in the grid's order.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QThread>
#include <QTemporaryDir>
#include <QTest>

#include "access/user_rights.h"
#include "contracts/registers/film_registers.h"
#include "database/connection.h"
#include "kit/fields/declared_fields.h"
#include "kit/search/search_panel.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"
#include "tests/support/admin_session.h"
#include "contracts/registers/film_register_parts.h"
#include "kit/widgets/boxes.h"
#include "tests/support/dialogue_recorder.h"
#include "database/store/register_store.h"
#include "database/store/store_texts.h"
#include "services/ui/grid_layout.h"
#include "tests/support/gui_test.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::contracts;

namespace {
QString u(const char* text) { return QString::fromUtf8(text); }

// The archive grid's columns from the right: item, delivered, note.
constexpr int delivered_at = 1, note_at = 2;

// Item rows (from 1) ticked in the archive grid, and the notes typed.
QList<int> ticked_rows(const QTableWidget& grid)
{
    QList<int> out;
    for (int r = 0; r < grid.rowCount(); ++r)
        if (grid.item(r, delivered_at)->checkState() == Qt::Checked)
            out << r + 1;
    return out;
}
QVariantMap noted_rows(const QTableWidget& grid)
{
    QVariantMap out;
    for (int r = 0; r < grid.rowCount(); ++r)
        if (!grid.item(r, note_at)->text().isEmpty())
            out.insert(QString::number(r + 1), grid.item(r, note_at)->text());
    return out;
}
}

class tst_film_register_screens : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;
    QTemporaryDir dir_;

    void give_right(bool on)
    {
        rights_result r;
        r.flags.right_kavon_updateable = on;
        if (on)
            r.held.insert(film_register_right);
        current_rights().set(r);
    }

    QLineEdit* line(record::record_screen& s, const char* name) { return s.field_as<QLineEdit>(QLatin1String(name)); }

    // Deliveries 1..n typed and saved through the screen.
    void type_deliveries(record::record_screen& s, int n)
    {
        for (int i = 1; i <= n; ++i) {
            s.append();
            QCOMPARE(line(s, "mserial")->text(), QString::number(i));
            line(s, "mfilm_name")->setText(QStringLiteral("film %1").arg(i));
            line(s, "mgir")->setText(u("گيرنده"));
            QVERIFY(s.save());
        }
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        QStringList tables{QStringLiteral("gharar_carbar_control"), QStringLiteral("gharar_sanad"),
                           QStringLiteral("list_group"), QStringLiteral("tables_status"),
                           QStringLiteral("gharar_film_ayad_in_sel"), QStringLiteral("gharar_film_ayad_in_davar"),
                           QStringLiteral("gharar_film_ayad_in_win"), QStringLiteral("gharar_film_ayad_in_javayaz"),
                           QStringLiteral("gharar_film_ayad_in_mosharakat")};
        for (const film_register which : every_film_register)
            tables << film_register_name(which);
        fixture_.create(*conn_, tables);
    }

    void init()
    {
        fixture_.wipe();
        state_ = test::admin_session(conn_, 1, 1);
        current_login() = state_;
        give_right(true);
        dialogues_.start();
    }

    void cleanup() { dialogues_.stop(); }

    QTableWidget* archive_grid(record::record_screen& s) { return s.findChild<QTableWidget*>(QStringLiteral("SSDBGrid1")); }

    // Archive records 1..3 of films f1..f3, each item 1 noted n1..n3.
    void three_archive_records()
    {
        for (int i = 1; i <= 3; ++i)
            conn_->exec(QStringLiteral("INSERT INTO gharar_film_arshive (serial, company, gharar, film, attach1) "
                                       "VALUES (?, 1, ?, ?, ?)"),
                        {i, QStringLiteral("g%1").arg(i), QStringLiteral("f%1").arg(i), QStringLiteral("n%1").arg(i)});
    }
    QVariantList archive_row(int serial)
    {
        const auto rows = conn_->rows(QStringLiteral("SELECT film, attach1, tahvil4 FROM gharar_film_arshive "
                                                     "WHERE company = 1 AND serial = ?"),
                                      {serial});
        return rows.empty() ? QVariantList{} : rows.front();
    }

    // Each screen opens empty with "0" in its serial box, and New offers 1.
    void every_screen_opens_empty()
    {
        for (const film_register which : every_film_register) {
            film_register_screen s(which, state_);
            s.show();
            QCOMPARE(s.machine().state(), record::record_state::empty);
            QCOMPARE(line(s, "mserial")->text(), QStringLiteral("0"));
            s.append();
            QCOMPARE(line(s, "mserial")->text(), QStringLiteral("1"));
            if (which == film_register::entries_in)
                QCOMPARE(line(s, "mjashn_code")->text(), QStringLiteral("0"));
            QCOMPARE(s.windowTitle(), film_screen_declaration(which).caption);
            s.cancel();
        }
    }

    // With deliveries 1..6, 4 shown and 2 typed unsaved, Delete removes 4:
    // 5 and 6 become 4 and 5, and the screen shows the new 4.
    void delete_removes_the_record_shown()
    {
        film_register_screen s(film_register::deliveries, state_);
        s.show();
        type_deliveries(s, 6);
        QVERIFY(s.show_key(4));
        line(s, "mserial")->setText(QStringLiteral("2"));
        dialogues_.answers = {1, 1};
        s.remove();
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM gharar_film_tahvil")).toInt(), 5);
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT film_name FROM gharar_film_tahvil WHERE serial = 4")).toString(),
                 QStringLiteral("film 5"));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT film_name FROM gharar_film_tahvil WHERE serial = 2")).toString(),
                 QStringLiteral("film 2"));
        QCOMPARE(s.machine().loaded_key().toLongLong(), qint64(4));
        QCOMPARE(line(s, "mfilm_name")->text(), QStringLiteral("film 5"));
    }

    // A shown record saved under a typed free serial moves there.
    void typed_serial_moves_the_record()
    {
        film_register_screen s(film_register::deliveries, state_);
        s.show();
        type_deliveries(s, 3);
        QVERIFY(s.show_key(3));
        line(s, "mserial")->setText(QStringLiteral("9"));
        QVERIFY(s.save());
        QCOMPARE(s.machine().loaded_key().toLongLong(), qint64(9));
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT film_name FROM gharar_film_tahvil WHERE serial = 9")).toString(),
                 QStringLiteral("film 3"));
        // A serial another delivery holds is refused, with its message.
        line(s, "mserial")->setText(QStringLiteral("1"));
        dialogues_.clear();
        QVERIFY(!s.save());
        QVERIFY(dialogues_.shown.contains(film_register_texts::serial_taken));
    }

    // With the result 2, 5, 9 and 5 shown: next 9, next again 9, previous
    // 5, previous 2, last 9, first 2.
    void steps_walk_the_result()
    {
        film_register_screen s(film_register::deliveries, state_);
        s.show();
        type_deliveries(s, 10);
        s.set_search_result({QVariant(qint64(2)), QVariant(qint64(5)), QVariant(qint64(9))});
        QVERIFY(s.show_key(5));
        const auto at = [&] { return s.machine().loaded_key().toLongLong(); };
        s.go(record::step::next);
        QCOMPARE(at(), qint64(9));
        s.go(record::step::next);
        QCOMPARE(at(), qint64(9));
        s.go(record::step::previous);
        QCOMPARE(at(), qint64(5));
        s.go(record::step::previous);
        QCOMPARE(at(), qint64(2));
        s.go(record::step::last);
        QCOMPARE(at(), qint64(9));
        s.go(record::step::first);
        QCOMPARE(at(), qint64(2));
    }

    // Without the right new, save, cancel and delete stay off.
    void no_right_only_looks()
    {
        {
            film_register_screen s(film_register::deliveries, state_);
            s.show();
            type_deliveries(s, 1);
        }
        give_right(false);
        film_register_screen s(film_register::deliveries, state_);
        s.show();
        QCOMPARE(s.machine().state(), record::record_state::showing);
        for (const record::record_button b : {record::record_button::append, record::record_button::update,
                                              record::record_button::cancel, record::record_button::remove})
            QVERIFY(!s.button(b)->isEnabled());
        QVERIFY(s.button(record::record_button::first)->isEnabled());
    }

    // The delivery date ranges compare texts: the empty mask sorts before
    // every date, so an upper bound alone lists the undated too and a
    // lower bound alone leaves them out.
    void delivery_date_ranges_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("found");
        QTest::newRow("return up to") << QStringLiteral("mdate_out2") << QStringLiteral("1403/12/01") << 2;
        QTest::newRow("return from") << QStringLiteral("mdate_out1") << QStringLiteral("1403/01/01") << 1;
        QTest::newRow("delivered from") << QStringLiteral("mdate1") << QStringLiteral("1403/01/01") << 1;
    }

    void delivery_date_ranges()
    {
        QFETCH(QString, box);
        QFETCH(QString, date);
        QFETCH(int, found);
        film_register_screen s(film_register::deliveries, state_);
        s.show();
        type_deliveries(s, 2);
        QVERIFY(s.show_key(2));
        line(s, "mdate")->setText(QStringLiteral("1403/05/10"));
        line(s, "mdate_out")->setText(QStringLiteral("1403/05/01"));
        QVERIFY(s.save());
        auto* bound = s.search_panel()->box_as<QLineEdit>(box);
        QVERIFY(bound);
        bound->setText(date);
        QVERIFY(s.search());
        QCOMPARE(s.list_grid()->model()->rowCount(), found);
    }

    // Every search box of the foreign festivals filters.
    void foreign_festival_search()
    {
        film_register_screen s(film_register::festivals_out, state_);
        s.show();
        for (const char* country : {"فرانسه", "آلمان"}) {
            s.append();
            line(s, "mjashn")->setText(QStringLiteral("fest"));
            line(s, "mcountry")->setText(u(country));
            line(s, "mcity")->setText(QStringLiteral("city"));
            QVERIFY(s.save());
        }
        s.search_panel()->box_as<QLineEdit>(QStringLiteral("mcountry1"))->setText(u("لمان"));
        QVERIFY(s.search());
        QCOMPARE(s.list_grid()->model()->rowCount(), 1);
        s.search_panel()->box_as<QLineEdit>(QStringLiteral("mcity1"))->setText(QStringLiteral("nowhere"));
        QVERIFY(s.search());
        QCOMPARE(s.list_grid()->model()->rowCount(), 0);
    }

    // A festival whose committee member was stored without a birth date
    // (the empty mask) saves again.
    void stored_empty_dates_save_again()
    {
        test::put_row(*conn_, QStringLiteral("gharar_film_ayad_in"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 1}, {QStringLiteral("name"), u("فجر")}});
        test::put_row(*conn_, QStringLiteral("gharar_film_ayad_in_sel"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 1}, {QStringLiteral("name"), u("علي")},
                       {QStringLiteral("birth_date"), QStringLiteral("    /  /  ")}});
        film_register_screen s(film_register::festivals_in, state_);
        s.show();
        QCOMPARE(s.machine().loaded_key().toLongLong(), qint64(1));
        QVERIFY(s.save());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT name FROM gharar_film_ayad_in_sel WHERE serial = 1")).toString(), u("علي"));
    }

    // The contracts whose film is named are offered, read as typed; picking
    // one fills the film too, and a typed text that is no pick is refused.
    void sale_of_a_film_contract()
    {
        test::put_row(*conn_, QStringLiteral("gharar_sanad"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 1}, {QStringLiteral("number"), QStringLiteral("100")},
                       {QStringLiteral("film_name"), u("گاو")}, {QStringLiteral("date"), QStringLiteral("1403/01/01")}});
        test::put_row(*conn_, QStringLiteral("gharar_sanad"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 2}, {QStringLiteral("number"), QStringLiteral("101")}});
        QCOMPARE(film_parts::contract_films().size(), size_t(1));
        film_register_screen s(film_register::sales_center, state_);
        s.show();
        s.append();
        auto* contract = s.field_as<kit::pick_box>(QStringLiteral("mgharar"));
        auto* film = s.field_as<kit::pick_box>(QStringLiteral("mfilm"));
        QVERIFY(contract && film);
        contract->refill();
        QCOMPARE(contract->choices().size(), size_t(1));
        contract->setCurrentText(QStringLiteral("100"));
        contract->after_popup();
        QCOMPARE(film->code(), u("گاو"));
        QVERIFY(s.save());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM gharar_film_tolid_center WHERE gharar = '100'")).toInt(), 1);
        film->setCurrentText(u("هامون"));
        QVERIFY(!film->value_valid());
        // A record of two lines is found once by the search.
        test::put_row(*conn_, QStringLiteral("gharar_film_tolid_center"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("serial"), 1}, {QStringLiteral("gharar"), QStringLiteral("100")},
                       {QStringLiteral("film"), u("گاو")}, {QStringLiteral("radif"), 1}});
        film_register_screen again(film_register::sales_center, state_);
        again.show();
        QVERIFY(again.search());
        QCOMPARE(again.list_grid()->model()->rowCount(), 1);
    }

    // The films' search lists what it found; the print makes one card per
    // listed film, in the grid's order.
    void film_cards_in_grid_order()
    {
        film_register_screen s(film_register::films, state_);
        s.show();
        for (const char* name : {"گاو", "هامون", "گاوداري"}) {
            s.append();
            line(s, "mfilm_name")->setText(u(name));
            line(s, "mcargardan")->setText(u("مهرجويي"));
            QVERIFY(s.save());
        }
        auto* director = s.search_panel()->box_as<QLineEdit>(QStringLiteral("mcargardan1"));
        QVERIFY(director);
        director->setText(u("جويي"));
        QVERIFY(s.search());
        QTableView* grid = s.list_grid();
        s.tabs()->setCurrentIndex(s.list_tab());
        QCOMPARE(grid->model()->rowCount(), 3);
        // Sorted by the film name, descending, as the user may.
        int name_column = -1;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal).toString() == u("نام فيلم"))
                name_column = c;
        QVERIFY(name_column >= 0);
        grid->sortByColumn(name_column, Qt::DescendingOrder);
        report_context c;
        c.conn = conn_.get();
        c.company = 1;
        c.show_print_time = false;
        std::unique_ptr<print_form> cards = film_card_print_form(*grid->model(), c);
        QVERIFY(cards);
        const std::shared_ptr<report_document> pages = cards->run();
        const QString pdf = dir_.filePath(QStringLiteral("films.pdf"));
        const QString txt = dir_.filePath(QStringLiteral("films.txt"));
        QVERIFY(export_pdf(*pages, pdf));
        QVERIFY(export_text(*pages, txt));
        QFile file(txt);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(u("گزارش اطلاعات فيلمها")));
        const qsizetype first = text.indexOf(u("هامون"));
        const qsizetype second = text.indexOf(u("گاوداري"));
        QVERIFY(first >= 0 && second > first);
    }

    // A stored archive row reads into the item grid slot by slot, and the
    // grid saved after one change reads back as the same columns: item 2
    // ticked and item 7 noted by the user.
    void archive_grid_keeps_the_columns_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QVariantMap>("notes");
        QTest::addColumn<QVariantMap>("saved");
        QTest::newRow("nothing delivered") << QVariantMap{} << QList<int>{} << QVariantMap{}
                                           << QVariantMap{{"tahvil1", 0}, {"tahvil2", 1}, {"attach7", u("تازه")},
                                                          {"attach12", ""}, {"tahvil12", 0}};
        QTest::newRow("first and last items")
            << QVariantMap{{"tahvil1", 1}, {"attach1", u("اصل در انبار")}, {"tahvil12", 1}, {"attach12", u("سه حلقه")}}
            << QList<int>{1, 12} << QVariantMap{{"1", u("اصل در انبار")}, {"12", u("سه حلقه")}}
            << QVariantMap{{"tahvil1", 1}, {"attach1", u("اصل در انبار")}, {"tahvil2", 1}, {"attach7", u("تازه")},
                           {"tahvil12", 1}, {"attach12", u("سه حلقه")}};
        // Any mark but 0 is delivered, and is saved back as 1.
        QTest::newRow("a mark other than 1") << QVariantMap{{"tahvil5", 7}} << QList<int>{5} << QVariantMap{}
                                             << QVariantMap{{"tahvil5", 1}, {"tahvil2", 1}, {"tahvil6", 0}};
        // The slots past the twelve items are written empty whatever they held.
        QTest::newRow("slots past the items")
            << QVariantMap{{"tahvil13", 1}, {"attach14", "x"}, {"attach6", u("دو نسخه")}} << QList<int>{}
            << QVariantMap{{"6", u("دو نسخه")}}
            << QVariantMap{{"tahvil13", 0}, {"attach14", ""}, {"attach6", u("دو نسخه")}, {"attach7", u("تازه")}};
    }

    void archive_grid_keeps_the_columns()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QList<int>, ticked);
        QFETCH(QVariantMap, notes);
        QFETCH(QVariantMap, saved);
        QStringList columns{QStringLiteral("serial"), QStringLiteral("company"), QStringLiteral("gharar"),
                            QStringLiteral("film")};
        QVariantList values{1, 1, QStringLiteral("g-1"), QStringLiteral("f-1")};
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            columns << it.key();
            values << it.value();
        }
        conn_->exec(QStringLiteral("INSERT INTO gharar_film_arshive (%1) VALUES (%2)")
                        .arg(columns.join(u(", ")), QStringList(columns.size(), QStringLiteral("?")).join(u(", "))),
                    values);
        film_register_screen s(film_register::archive, state_);
        s.show();
        QTableWidget* grid = archive_grid(s);
        QVERIFY(grid);
        QCOMPARE(grid->rowCount(), 12);
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), u("موضوعات"));
        QCOMPARE(grid->horizontalHeaderItem(delivered_at)->text(), u("موارد تحويلي"));
        QCOMPARE(grid->horizontalHeaderItem(note_at)->text(), u("توضيحات"));
        QCOMPARE(grid->item(0, 0)->text(), u("اصل فيلم"));
        QCOMPARE(grid->item(11, 0)->text(), u("راشهاي فيلم"));
        QCOMPARE(ticked_rows(*grid), ticked);
        QCOMPARE(noted_rows(*grid), notes);
        QVERIFY(!s.has_unsaved_input());

        grid->item(1, delivered_at)->setCheckState(Qt::Checked);
        grid->item(6, note_at)->setText(u("تازه"));
        QVERIFY(s.has_unsaved_input());
        QVERIFY(s.save());
        QCOMPARE(conn_->scalar(QStringLiteral("SELECT COUNT(*) FROM gharar_film_arshive")).toInt(), 1);
        for (auto it = saved.begin(); it != saved.end(); ++it) {
            const QVariant v = conn_->scalar(QStringLiteral("SELECT %1 FROM gharar_film_arshive WHERE serial = 1").arg(it.key()));
            if (it.key().startsWith(QLatin1String("tahvil")))
                QCOMPARE(v.toInt(), it.value().toInt());
            else
                QCOMPARE(v.toString(), it.value().toString());
        }
        // New empties the grid; the record shown again fills it.
        s.append();
        QVERIFY(ticked_rows(*grid).isEmpty() && noted_rows(*grid).isEmpty());
        s.cancel();
        QVERIFY(ticked_rows(*grid).contains(2));
        QCOMPARE(grid->item(6, note_at)->text(), u("تازه"));
    }

    // The archive grid of record 2 saved while a second station changes or
    // deletes record 2: whichever writes second, nothing lands on records
    // 1 and 3 (or on the record moved down into 2).
    void archive_grid_save_races_data()
    {
        QTest::addColumn<bool>("theirs_delete");
        QTest::addColumn<bool>("mine_first");
        QTest::newRow("they change, then mine is saved") << false << false;
        QTest::newRow("they delete, then mine is saved") << true << false;
        QTest::newRow("mine is saved while they change") << false << true;
        QTest::newRow("mine is saved while they delete") << true << true;
    }

    void archive_grid_save_races()
    {
        QFETCH(bool, theirs_delete);
        QFETCH(bool, mine_first);
        three_archive_records();
        film_register_screen s(film_register::archive, state_);
        s.show();
        QVERIFY(s.show_key(2));
        QTableWidget* grid = archive_grid(s);
        grid->item(3, delivered_at)->setCheckState(Qt::Checked);
        grid->item(0, note_at)->setText(u("mine"));

        const auto d = film_register_decl(film_register::archive);
        store::register_store here(*d, test::store_login(*conn_));
        const store::declared_record their_copy = *here.load(2);
        QString failure;
        store::save_outcome theirs;
        const auto their_work = [&](connection& c2) {
            store::register_store b(*d, test::store_login(c2));
            if (theirs_delete) {
                theirs = b.remove(their_copy);
            } else {
                store::declared_record changed = their_copy;
                changed.row.set(QStringLiteral("attach1"), QStringLiteral("theirs"));
                theirs = b.save(changed, &their_copy);
            }
        };
        if (mine_first) {
            bool mine = false;
            QVERIFY(test::while_first_holds(*conn_, failure, [&] { mine = s.save(); }, their_work));
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            QVERIFY(mine);
            // Theirs found the record changed under it and wrote nothing.
            QVERIFY(!theirs.ok());
            QCOMPARE(archive_row(2), (QVariantList{QStringLiteral("f2"), QStringLiteral("mine"), 1}));
        } else {
            QThread* station = test::start_second_station(conn_->params(), failure, their_work);
            QVERIFY(station->wait(60000));
            delete station;
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            QVERIFY(theirs.ok());
            // Mine is refused with the real message; a record gone may be
            // saved as new, which the user declines.
            dialogues_.answers = {0};
            if (!theirs_delete) {
                dialogues_.stop();
                QStringList said;
                test::close_message(said);
                QVERIFY(!s.save());
                QCOMPARE(said, QStringList{store::texts::changed_meanwhile.trimmed()});
                QCOMPARE(archive_row(2), (QVariantList{QStringLiteral("f2"), QStringLiteral("theirs"), 0}));
                // The stored record is shown again.
                QCOMPARE(grid->item(0, note_at)->text(), QStringLiteral("theirs"));
                QVERIFY(ticked_rows(*grid).isEmpty());
            } else {
                QVERIFY(!s.save());
                QCOMPARE(archive_row(2), (QVariantList{QStringLiteral("f3"), QStringLiteral("n3"), 0}));
                QVERIFY(archive_row(3).isEmpty());
            }
        }
        QCOMPARE(archive_row(1), (QVariantList{QStringLiteral("f1"), QStringLiteral("n1"), 0}));
        if (!(theirs_delete && !mine_first))
            QCOMPARE(archive_row(3), (QVariantList{QStringLiteral("f3"), QStringLiteral("n3"), 0}));
    }

    // The festival's own fields stand on the first inner tab "اطلاعات پايه",
    // the five lists on the tabs after it; a save refused for the name
    // brings that tab to the front with the focus on the name.
    void festival_base_tab()
    {
        film_register_screen s(film_register::festivals_in, state_);
        s.resize(1366, 768);
        s.show();
        auto* inner = s.findChild<QTabWidget*>(QStringLiteral("SSTab2"));
        QVERIFY(inner);
        QCOMPARE(inner->count(), 6);
        QCOMPARE(inner->tabText(0), u("اطلاعات پايه"));
        QCOMPARE(inner->tabText(1), u("هيئت انتخاب"));
        QCOMPARE(inner->tabText(5), u("مشاركت كننده ها"));
        for (const char* box : {"mserial", "mname", "mdate_begin", "mdate_end", "mmozoh", "mghanon", "mattach"})
            QVERIFY2(inner->widget(0)->isAncestorOf(s.field(QLatin1String(box))), box);
        QVERIFY(inner->widget(3)->isAncestorOf(s.field(QStringLiteral("SSDBGrid3"))));
        s.append();
        inner->setCurrentIndex(2);
        dialogues_.stop();
        QStringList said;
        test::close_message(said);
        QVERIFY(!s.save());
        QCOMPARE(said, QStringList{film_register_texts::festival_missing.trimmed()});
        QCOMPARE(inner->currentIndex(), 0);
        QCOMPARE(s.focusWidget(), s.field(QStringLiteral("mname")));
    }

    // At 1366 x 768 every item caption stays inside the grid's view after a
    // note is typed into its cell and the record saved, and while the
    // records are browsed after it: with the columns as wide as their texts
    // and with the grid's layout file widening the note column.
    void archive_captions_stay_in_view_data()
    {
        QTest::addColumn<int>("note_width");
        QTest::addColumn<int>("row");
        QTest::newRow("first item's note") << 0 << 0;
        QTest::newRow("last item's note") << 0 << 11;
        QTest::newRow("the layout file the first opening wrote") << -1 << 3;
        QTest::newRow("a wide note column from the layout file") << 1400 << 5;
    }

    void archive_captions_stay_in_view()
    {
        QFETCH(int, note_width);
        QFETCH(int, row);
        three_archive_records();
        QTemporaryDir folder;
        if (note_width != 0) {
            state_.grid_layout_folder = folder.path();
            current_login() = state_;
            film_register_screen laid(film_register::archive, state_);
            laid.resize(1366, 768);
            laid.show();
            if (note_width > 0) {
                QTableWidget* grid = archive_grid(laid);
                grid->horizontalHeader()->setStretchLastSection(false);
                grid->setColumnWidth(note_at, note_width);
                QVERIFY(save_grid_layout(grid, QDir(folder.path()).filePath(QStringLiteral("gharar_film_arshive.grd"))));
            }
        }
        film_register_screen s(film_register::archive, state_);
        s.resize(1366, 768);
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        QTableWidget* grid = archive_grid(s);
        QVERIFY(grid);
        const auto captions_in_view = [&](const char* when) {
            QApplication::processEvents();
            const QRect view = grid->viewport()->rect();
            for (int r = 0; r < grid->rowCount(); ++r) {
                const QRect cell = grid->visualRect(grid->model()->index(r, 0));
                QVERIFY2(view.contains(cell), qPrintable(QStringLiteral("%1: item %2 at %3,%4 %5 wide, view %6 wide")
                                                             .arg(QLatin1String(when)).arg(r + 1).arg(cell.x())
                                                             .arg(cell.y()).arg(cell.width()).arg(view.width())));
            }
        };
        captions_in_view("opened");
        // The note typed into its cell's editor, as a person types it.
        QTableWidgetItem* note = grid->item(row, note_at);
        grid->setCurrentItem(note);
        grid->editItem(note);
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        editor->insert(u("يك نسخه در انبار مركزي و يك نسخه نزد تهيه كننده"));
        QTest::keyClick(editor, Qt::Key_Return);   // the editor closes once the events run
        QApplication::processEvents();
        QCOMPARE(note->text(), u("يك نسخه در انبار مركزي و يك نسخه نزد تهيه كننده"));
        QVERIFY(s.save());
        captions_in_view("saved");
        for (const record::step where : {record::step::previous, record::step::first, record::step::last}) {
            s.go(where);
            captions_in_view("browsed");
        }
    }

    // The item grid's layout file "gharar_film_arshive.grd" is written from
    // the grid when the screen opens without it, and read when it is there.
    void archive_grid_layout_file()
    {
        QTemporaryDir folder;
        state_.grid_layout_folder = folder.path();
        current_login() = state_;
        const QString file = QDir(folder.path()).filePath(QStringLiteral("gharar_film_arshive.grd"));
        {
            film_register_screen s(film_register::archive, state_);
            s.show();
            QVERIFY(QFile::exists(file));
            QTableWidget* grid = archive_grid(s);
            grid->setColumnWidth(0, 333);
            QVERIFY(save_grid_layout(grid, file));
        }
        film_register_screen s(film_register::archive, state_);
        s.show();
        QCOMPARE(archive_grid(s)->columnWidth(0), 333);
    }
};

KAVON_DB_TEST_MAIN(tst_film_register_screens)
#include "tst_film_register_screens.moc"
