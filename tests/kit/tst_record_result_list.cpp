// A record screen whose list tab lists the search result only: nothing
// before a search, the records found in the result's order with the key
// column as declared, nothing again once the result is cleared; a row
// chosen there is the record the entry tab shows. Opened while the record
// on show is not in the result, the list stands on the result's row nearest
// it in the list's direction, and that row's record is what the entry tab
// shows next.
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include "database/connection.h"
#include "database/store/register_store.h"
#include "kit/record/record_screen.h"
#include "kit/search/search_panel.h"
#include "services/login_state.h"
#include "services/ui/messages.h"
#include "tests/support/test_database.h"

using namespace kavon;
using namespace kavon::record;

namespace {

// Only two of the table's columns are declared; the others get their values from the INSERT in
// initTestCase and play no part in the screen.
std::shared_ptr<const store::register_decl> warehouses()
{
    auto d = std::make_shared<store::register_decl>();
    d->table = QStringLiteral("stock_stock");
    d->key_columns = {QStringLiteral("serial")};
    d->columns = {QStringLiteral("serial"), QStringLiteral("name")};
    return d;
}

// A screen over that register, with list_tab made public for the tests. The flag chooses whether
// the key is one of the list's columns.
class listed_screen : public record_screen {
public:
    explicit listed_screen(bool key_listed) : record_screen(declare(key_listed), kit::screen_access{true}) {}
    using record_screen::list_tab;

    // Static because it runs to make the base class's argument, before any part of this object
    // exists.
    static record_screen_declaration declare(bool key_listed)
    {
        record_screen_declaration d;
        d.form_name = QStringLiteral("result_list_test");
        d.reg = warehouses();
        d.key_box = QStringLiteral("Mserial");
        // The list holds the search's records and not the whole table; the empty list before a
        // search rests on this.
        d.list_shows_result = true;
        d.search_stays_on_tab = true;
        // Only the name is given a place in the list, so with no list_columns the key does not
        // appear there.
        d.fields = {kit::field(QStringLiteral("Mserial"), QStringLiteral("كد"), QStringLiteral("serial"), 5),
                    kit::field(QStringLiteral("Mname"), QStringLiteral("نام"), QStringLiteral("name"), 30).list_at(1)};
        // The name is declared first, yet the rows expected below read the key first, so a
        // column's place in the model is not its place here.
        if (key_listed) {
            d.list_columns = {QStringLiteral("name"), QStringLiteral("serial")};
            d.list_headers = {QStringLiteral("نام"), QStringLiteral("كد")};
        }
        d.search_filters = {kit::filter_decl{kit::filter_decl::kind::contains, QStringLiteral("m_name"),
                                             QStringLiteral("نام"), QStringLiteral("name")}};
        return d;
    }
};

// The grid as a user sees it, one text per row with its cells joined by a bar. Columns hidden in
// the grid are passed over, since the model still has them.
QStringList listed(QTableView* grid)
{
    QStringList out;
    QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                cells << m->index(r, c).data().toString().trimmed();
        out << cells.join(u'|');
    }
    return out;
}

} // namespace

class tst_record_result_list : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        std::unique_ptr<connection> conn = test::fresh_database();
        test::create_tables(*conn, {QStringLiteral("stock_stock"), QStringLiteral("carbar_control")});
        // Odd and even serials get different names, so a search for either word finds two records
        // with a gap between them: 1 and 3, or 2 and 4.
        for (int serial : {1, 2, 3, 4})
            conn->exec(QStringLiteral("INSERT INTO stock_stock (serial, name, debit, credit, calculate, calculate_sec, "
                                      "attach, moein, taf, company) VALUES (?, ?, 0, 0, '', '', '', '', '', 1)"),
                       {QString::number(serial),
                        serial % 2 ? QStringLiteral("انبار %1").arg(serial) : QStringLiteral("قفسه %1").arg(serial)});
        // Ownership passes from the unique_ptr to the login state, and conn is null from here on.
        // The screens below are handed no connection of their own.
        current_login().shared_connection = std::shared_ptr<connection>(conn.release());
        current_login().current_company = 1;
        // Answers a message at once with 1, so that no dialogue waits for a user during the run.
        set_dialogue_hook([](message_kind, const QString&) -> short { return 1; });
    }

    void lists_only_what_was_found_data()
    {
        QTest::addColumn<bool>("key_listed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("key hidden") << false << QStringList{QStringLiteral("انبار 1"), QStringLiteral("انبار 3")};
        QTest::newRow("key listed where declared")
            << true << QStringList{QStringLiteral("1|انبار 1"), QStringLiteral("3|انبار 3")};
    }
    void lists_only_what_was_found()
    {
        QFETCH(bool, key_listed);
        QFETCH(QStringList, found);
        listed_screen screen(key_listed);
        screen.show();
        QTableView* grid = screen.list_grid();
        screen.tabs()->setCurrentIndex(screen.list_tab());
        // The table holds four records, but no search has been made yet.
        QCOMPARE(grid->model()->rowCount(), 0);
        screen.tabs()->setCurrentIndex(screen.entry_tab());
        // The cast is unchecked and relies on a contains filter having a QLineEdit for its box.
        static_cast<QLineEdit*>(screen.search_panel()->box(QStringLiteral("m_name")))->setText(QStringLiteral("انبار"));
        QVERIFY(screen.search());
        // Listed at once, before the list tab is shown.
        QCOMPARE(listed(grid), found);
        screen.tabs()->setCurrentIndex(screen.list_tab());
        QCOMPARE(listed(grid), found);
        // Row 1 is the second record found, serial 3; the return to the entry tab is what hands it
        // over.
        grid->setCurrentIndex(grid->model()->index(1, 1));
        screen.tabs()->setCurrentIndex(screen.entry_tab());
        QCOMPARE(screen.machine().loaded_key().toInt(), 3);
        screen.clear_search_result();
        // The list is emptied while the entry tab is on show, without being opened again.
        QCOMPARE(grid->model()->rowCount(), 0);
    }

    void stands_on_the_record_on_show_or_the_row_beyond_it_data()
    {
        QTest::addColumn<QString>("sought");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("stands_on");
        // Found: 2 and 4, or 1 and 3.
        QTest::newRow("on show and found") << QStringLiteral("قفسه") << 4 << 4;
        // 3 is not among the rows found, 2 and 4, so the list goes on in its direction to 4.
        QTest::newRow("between the rows: the last") << QStringLiteral("قفسه") << 3 << 4;
        QTest::newRow("before the first row: the first") << QStringLiteral("قفسه") << 1 << 2;
        // The rows found are 1 and 3; nothing lies beyond 4, so the list falls back to its last
        // row.
        QTest::newRow("beyond the last row: the last") << QStringLiteral("انبار") << 4 << 3;
    }
    void stands_on_the_record_on_show_or_the_row_beyond_it()
    {
        QFETCH(QString, sought);
        QFETCH(int, shown);
        QFETCH(int, stands_on);
        listed_screen screen(true);
        screen.show();
        QTableView* grid = screen.list_grid();
        static_cast<QLineEdit*>(screen.search_panel()->box(QStringLiteral("m_name")))->setText(sought);
        QVERIFY(screen.search());
        // A key outside the result can still be shown, which is how the record on show and the
        // rows found come to differ.
        QVERIFY(screen.show_key(QString::number(shown)));
        QCOMPARE(screen.machine().loaded_key().toInt(), shown);
        screen.tabs()->setCurrentIndex(screen.list_tab());
        QVERIFY(grid->currentIndex().isValid());
        // Qt's item views keep the current cell and the selection apart, so both are checked.
        QVERIFY(grid->selectionModel()->isRowSelected(grid->currentIndex().row(), QModelIndex()));
        // The key's column is found by its header, as hidden columns count in the model's numbers
        // too. It stays -1 if no visible column has that header, and the check below then stops
        // the test.
        int code = -1;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c) && grid->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("كد"))
                code = c;
        QVERIFY(code >= 0);
        QCOMPARE(grid->model()->index(grid->currentIndex().row(), code).data().toString().trimmed().toInt(), stands_on);
        // Back on the entry tab the row's record is on show.
        screen.tabs()->setCurrentIndex(screen.entry_tab());
        // The entry tab leaves the record it showed when the list stood elsewhere: with 3 on show
        // and 2 and 4 found, it ends on 4.
        QCOMPARE(screen.machine().loaded_key().toInt(), stands_on);
    }
};

KAVON_DB_TEST_MAIN(tst_record_result_list)
#include "tst_record_result_list.moc"
