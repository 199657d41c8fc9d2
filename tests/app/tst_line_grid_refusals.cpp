// A line grid's save refused by the store for a code that another station
// changed meanwhile, on each kind of screen that saves its lines through
// the store: a hand-made screen over a set of rows (the day book: the
// person's code kept in a hidden column beside the name typed) and a
// record screen over a register's child lines (the asset card's
// placements). The real message names the caption of the column the
// person typed the code into, the refused line's cell is current and the
// grid is the screen's focus; nothing is written.
#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QtTest>
#include <functional>

#include "access/user_rights.h"
#include "assets/asset_card.h"
#include "assets/asset_card_form.h"
#include "database/connection.h"
#include "database/store/register_store.h"
#include "desk/day_book_screen.h"
#include "kit/grid/line_grid.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "tests/assets/typed_card.h"
#include "tests/support/admin_session.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/fixture_rows.h"
#include "tests/support/gui_test.h"
#include "tests/support/second_station.h"
#include "tests/support/store_login.h"
#include "tests/support/tables_fixture.h"
#include "tests/support/test_database.h"
#include "tests/support/test_main.h"

using namespace kavon;

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

// A screen under test: its window, its grid, and its save.
struct opened {
    std::unique_ptr<QWidget> window;
    kit::line_grid* grid = nullptr;
    std::function<bool()> save;
};

} // namespace

class tst_line_grid_refusals : public QObject {
    Q_OBJECT

    std::shared_ptr<connection> conn_;
    test::tables_fixture fixture_;
    login_state state_;
    test::dialogue_recorder dialogues_;

    static void show(QWidget* window)
    {
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            qWarning() << "the screen did not come up";
    }

    // The day book of `kind`, two lines: a guest and a person picked by
    // name, on the line `line`.
    opened day_book(int kind, int line)
    {
        test::party_rows::person(*conn_, 1, QStringLiteral("10"), QStringLiteral("كاظمي"), {{"name", u("علي")}, {"no_person", 1}});
        rights_result granted;
        granted.flags.right_monshi_updateable = true;
        current_rights().set(granted);
        current_login().current_fiscal_year = QStringLiteral("1404");
        current_login().today_persian = QStringLiteral("1404/01/01");
        auto screen = std::make_unique<desk::day_book_screen>(desk::day_book_kinds().at(size_t(kind)), current_login());
        desk::day_book_screen* s = screen.get();
        // Shown first: the first showing reads today's lines.
        show(s);
        const QStringList picked{u("كاظمي علي"), QStringLiteral("10:00"), {}, {}, {}, QStringLiteral("10"), QStringLiteral("1")};
        const QStringList guest{u("مهمان"), QStringLiteral("11:00"), {}, {}, {}, {}, {}};
        s->grid()->set_lines(line == 0 ? std::vector<QStringList>{picked, guest} : std::vector<QStringList>{guest, picked});
        s->grid()->set_changed(true);
        return {std::move(screen), s->grid(), [s] { return s->save(); }};
    }

    // A stored asset card, two placements typed: warehouse 1 on the line
    // `line`, warehouse 2 on the other.
    opened asset_card(int line)
    {
        test::put_card_codes(*conn_);
        test::put_row(*conn_, QStringLiteral("amval_moein"),
                      {{QStringLiteral("company"), 1}, {QStringLiteral("number"), QStringLiteral("11")}, {QStringLiteral("name"), u("اثاثه")}});
        const store::save_outcome put =
            store::register_store(*assets::asset_card_register(), test::store_login(*conn_)).save(test::typed_card("100"), nullptr);
        if (!put.ok())
            qWarning() << put.message;
        auto screen = std::make_unique<assets::asset_card_form>(state_);
        assets::asset_card_form* f = screen.get();
        show(f);
        kit::line_grid* grid = f->placements();
        const int stock = grid->column_of(QStringLiteral("stock"));
        const int date = grid->column_of(QStringLiteral("date"));
        std::vector<QStringList> lines;
        for (int r = 0; r < 2; ++r) {
            QStringList cells;
            for (size_t c = 0; c < grid->columns().size(); ++c)
                cells << QString();
            cells[date] = r ? QStringLiteral("1402/03/01") : QStringLiteral("1402/02/01");
            cells[stock] = r == line ? QStringLiteral("1") : QStringLiteral("2");
            lines.push_back(cells);
        }
        grid->set_lines(lines);
        grid->set_changed(true);
        return {std::move(screen), grid, [f] { return f->save(); }};
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        fixture_.create(*conn_, test::asset_card_tables() + QStringList{QStringLiteral("monshi_rozaneh"), QStringLiteral("file_setup")});
    }
    void cleanupTestCase() { conn_.reset(); }
    void init()
    {
        fixture_.wipe();
        state_ = test::granted_session(conn_, {QStringLiteral("MENU_AMVAL_UPDATEABLE"), QStringLiteral("MENU_AMVAL_DELETEABLE")});
        state_.invalid_value_message = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
        current_login() = state_;
        dialogues_.start();
    }
    void cleanup() { dialogues_.stop(); }

    void refused_code_names_its_column_and_makes_its_cell_current_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("kind");        // the day book's kind
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("line");       // the line whose code the other station changes
        QTest::addColumn<QString>("caption"); // the column named and made current
        QTest::addColumn<QString>("written"); // what must still hold nothing of the save
        for (const int kind : {0, 3}) {
            const QString person = desk::day_book_kinds().at(size_t(kind)).name_caption;
            QTest::addRow("day book %d, the person renamed", kind)
                << "day_book" << kind << "UPDATE file_person SET serial = '19' WHERE company = 1 AND serial = '10'" << 1
                << person << "SELECT COUNT(*) FROM monshi_rozaneh";
            QTest::addRow("day book %d, the person deleted", kind)
                << "day_book" << kind << "DELETE FROM file_person WHERE company = 1 AND serial = '10'" << 0 << person
                << "SELECT COUNT(*) FROM monshi_rozaneh";
        }
        QTest::newRow("asset card placements, the warehouse renamed")
            << "asset_card" << 0 << "UPDATE stock_stock SET serial = '9' WHERE company = 1 AND serial = '1'" << 0 << u("انبار")
            << "SELECT COUNT(*) FROM amval_situation";
        QTest::newRow("asset card placements, the warehouse deleted, first of two")
            << "asset_card" << 0 << "DELETE FROM stock_stock WHERE company = 1 AND serial = '1'" << 0 << u("انبار")
            << "SELECT COUNT(*) FROM amval_situation";
    }
    void refused_code_names_its_column_and_makes_its_cell_current()
    {
        QFETCH(QString, screen);
        QFETCH(int, kind);
        QFETCH(QString, meanwhile);
        QFETCH(int, line);
        QFETCH(QString, caption);
        QFETCH(QString, written);
        opened o = screen == QLatin1String("day_book") ? day_book(kind, line) : asset_card(line);
        QVERIFY(o.grid);
        QVERIFY(o.window->isActiveWindow());
        o.grid->setCurrentCell(o.grid->rowCount() - 1, 0);

        // Another station changes the code meanwhile.
        QString failure;
        QThread* other = test::start_second_station(conn_->params(), failure, [meanwhile](connection& c) { c.exec(meanwhile); });
        QVERIFY(other->wait(60000));
        delete other;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // The real message, closed as the user closes it.
        dialogues_.stop();
        QStringList said;
        test::close_message(said);
        const bool saved = o.save();
        dialogues_.start();
        QVERIFY(!saved);
        QCOMPARE(said, QStringList{naming_box(state_.invalid_value_message, caption).trimmed()});
        QCOMPARE(o.grid->currentRow(), line);
        const int column = o.grid->currentColumn();
        QVERIFY(column >= 0);
        QCOMPARE(o.grid->columns().at(size_t(column)).caption, caption);
        QTRY_COMPARE(o.window->focusWidget(), o.grid);
        QCOMPARE(conn_->scalar(written).toInt(), 0);
    }
};

KAVON_DB_TEST_MAIN(tst_line_grid_refusals)
#include "tst_line_grid_refusals.moc"
