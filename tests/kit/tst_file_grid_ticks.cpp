// The attached-files grid with its tick column: each row shows the number
// of the stored file it stands for and the buttons address that file, the
// ticks are cleared whenever the files are shown and kept while rows are
// added, and the grid's helpers tick every file row, copy a description
// and let Enter move on.
#include <QTemporaryDir>
#include <QtTest>

#include "database/connection.h"
#include "kit/attach/file_grid.h"
#include "tests/support/dialogue_recorder.h"
#include "tests/support/test_database.h"

using namespace kavon;
using store::save_outcome;

// The tests share one database, and each starts with an empty data_public because init() deletes
// its rows. They store files through put(), open a grid over the same owner, and compare it as
// short lists: numbers() for the file behind each row, ticks() for the tick column.
class tst_file_grid_ticks : public QObject {
    Q_OBJECT

    std::unique_ptr<connection> conn_;
    test::dialogue_recorder talk_;
    // The same owner goes to file_store and to the grid, so what put() stores is what the grid
    // shows.
    const store::attachment_owner owner_{1, 7, 9, {}};

    // Path, description and bytes are all made from radif, so put(3) stores "bytes 3". The content
    // still tells which file it was after the grid has given it another number.
    void put(int radif)
    {
        store::file_store(*conn_, owner_).put(radif, QStringLiteral("/in/f%1.txt").arg(radif), QStringLiteral("شرح %1").arg(radif),
                                              QStringLiteral("bytes %1").arg(radif).toUtf8());
    }

    // set_owner() comes last because it shows the files, so the first showing already has the
    // blank row and the tick column. With two files stored the grid has three rows.
    std::unique_ptr<kit::file_grid> grid()
    {
        auto g = std::make_unique<kit::file_grid>();
        g->set_blank_rows(1);
        g->set_tick_column(true);
        g->set_owner(conn_.get(), owner_);
        return g;
    }

    static QStringList numbers(const kit::file_grid& g)
    {
        QStringList out;
        for (int r = 0; r < g.rowCount(); ++r)
            out << QString::number(g.file_number(r));
        return out;
    }
    static QString ticks(const kit::file_grid& g)
    {
        QString out;
        for (int r = 0; r < g.rowCount(); ++r)
            out += g.ticked(r) ? u'x' : u'.';
        return out;
    }

private slots:
    void initTestCase()
    {
        conn_ = test::fresh_database();
        test::create_tables(*conn_, {QStringLiteral("data_public")});
    }
    void init()
    {
        conn_->exec(QStringLiteral("DELETE FROM data_public"));
        talk_.start();
    }
    void cleanup() { talk_.stop(); }

    void columns_and_numbers()
    {
        put(0);
        put(1);
        auto g = grid();
        QCOMPARE(g->columnCount(), int(kit::file_grid::ticked_count));
        QCOMPARE(g->horizontalHeaderItem(kit::file_grid::tick)->text(), QStringLiteral("انتخاب"));
        QCOMPARE(g->horizontalHeaderItem(kit::file_grid::tick)->data(Qt::UserRole).toString(), QStringLiteral("select"));
        QCOMPARE(g->horizontalHeaderItem(kit::file_grid::number)->text(), QStringLiteral("رديف"));
        // In a grid with ticks the blank row stands for no stored file and answers -1.
        QCOMPARE(numbers(*g), (QStringList{"0", "1", "-1"}));
        QCOMPARE(ticks(*g), QStringLiteral("..."));
        // A grid without ticks keeps its seven columns and rows as numbers.
        kit::file_grid plain;
        plain.set_blank_rows(1);
        plain.set_owner(conn_.get(), owner_);
        QCOMPARE(plain.columnCount(), int(kit::file_grid::column_count));
        // Without ticks the blank third row answers its own index, 2, and not -1.
        QCOMPARE(numbers(plain), (QStringList{"0", "1", "2"}));
    }

    // Rows stand for the files they show, gaps kept or closed.
    void rows_address_their_files_data()
    {
        QTest::addColumn<bool>("close_gaps");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("kept");
        // Files 1 and 3 keep their numbers when the gaps stay. Closing the gaps renumbers them 0
        // and 1, in the table as well as on the screen.
        QTest::newRow("as stored") << false << QStringList{"1", "3", "-1"} << QStringList{"1", "3"};
        QTest::newRow("gaps closed") << true << QStringList{"0", "1", "-1"} << QStringList{"0", "1"};
    }
    void rows_address_their_files()
    {
        QFETCH(bool, close_gaps);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, kept);
        put(1);
        put(3);
        kit::file_grid g;
        g.set_blank_rows(1);
        g.set_tick_column(true);
        g.set_owner(conn_.get(), {});
        g.set_owner(conn_.get(), owner_);   // shown once with gaps closed
        // Closing the gaps made the numbers 0 and 1, and 0 * 2 + 1 = 1 and 1 * 2 + 1 = 3 bring the
        // gaps back behind the grid's back, for reload() to find.
        conn_->exec(QStringLiteral("UPDATE data_public SET radif = radif * 2 + 1"));   // 1 and 3 again
        g.reload(close_gaps);
        QCOMPARE(numbers(g), shown);
        QStringList stored;
        // Read from the table and not from the grid, so a renumbering that was only shown would
        // fail here.
        for (const auto& r : conn_->rows(QStringLiteral("SELECT radif FROM data_public ORDER BY radif")))
            stored << r.at(0).toString();
        QCOMPARE(stored, kept);
        // The second row copies out the second file, whatever its number.
        QTemporaryDir out;
        const QString copy = g.copy_row_to(1, out.path());
        // Declared after the temporary directory, so the file is closed before the directory is
        // removed.
        QFile f(copy);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("bytes 3"));
    }

    void ticks_kept_while_rows_are_added()
    {
        put(0);
        put(1);
        auto g = grid();
        g->tick_all(true);
        QCOMPARE(ticks(*g), QStringLiteral("xx."));
        g->set_ticked(0, false);
        // Listed after every row, the empty one too.
        g->add_listed_rows({QStringLiteral("/in/a.txt"), QStringLiteral("/in/b.txt")}, true);
        // Three rows were there, two are added for the listed paths, and one more empty row ends
        // the grid: 3 + 2 + 1 = 6. The old empty row stays at index 2.
        QCOMPARE(g->rowCount(), 6);
        QCOMPARE(g->row_path(3), QStringLiteral("/in/a.txt"));
        QCOMPARE(ticks(*g), QStringLiteral(".x...."));
        QCOMPARE(numbers(*g), (QStringList{"0", "1", "-1", "-1", "-1", "-1"}));
        g->tick_all(true);
        // Rows 3 and 4 are ticked although their number is still -1: having a file counts, not
        // being stored. The empty rows 2 and 5 are passed over.
        QCOMPARE(ticks(*g), QStringLiteral("xx.xx."));
        g->tick_all(false);
        QCOMPARE(ticks(*g), QStringLiteral("......"));
        g->set_ticked(1, true);
        g->reload();
        // The reload drops the two listed rows, which were never stored, along with the tick on
        // row 1.
        QCOMPARE(ticks(*g), QStringLiteral("..."));
    }

    void stored_row_takes_its_number()
    {
        put(0);
        auto g = grid();
        g->set_ticked(0, true);
        // The hook does the storing in the grid's place and answers with the number the file got.
        // It says 5 for row 1, so the test can tell the answered number from the row's index.
        g->set_store_hook([&](int row, const QString&, const QString&) {
            store::file_store(*conn_, owner_).put(5, QStringLiteral("/in/x.txt"), QStringLiteral("x"), QByteArray("x"));
            return save_outcome::done(row == 1 ? 5 : row);
        });
        g->set_row_path(1, QStringLiteral("/in/x.txt"));
        QVERIFY(g->store_row(1));
        // Row 1 takes the 5 from the hook, and a new blank row follows it. The tick on row 0
        // outlives the store.
        QCOMPARE(numbers(*g), (QStringList{"0", "5", "-1"}));
        QCOMPARE(ticks(*g), QStringLiteral("x.."));
    }

    void delete_hook_asks_itself_data()
    {
        QTest::addColumn<bool>("asks_itself");
        QTest::newRow("the grid asks") << false;
        QTest::newRow("the hook asks") << true;
    }
    void delete_hook_asks_itself()
    {
        QFETCH(bool, asks_itself);
        put(0);
        auto g = grid();
        g->set_delete_asks_itself(asks_itself);
        // Neither a file number nor the -1 of an empty row, so a hook that was not called cannot
        // pass for one that was.
        int removed = -2;
        g->set_delete_hooks([] { return true; }, [&](int row) {
            // The number must still be readable while the hook runs. Had row 0 left the grid by
            // then, the hook would not get 0 for its file.
            removed = g->file_number(row);
            return save_outcome::done(row);
        });
        QVERIFY(g->delete_row(0));
        QCOMPARE(removed, 0);
        // The question is shown exactly when the hook does not ask for itself, so the user is not
        // asked twice.
        QCOMPARE(talk_.shown.contains(kit::file_grid::delete_question), !asks_itself);
    }

    void description_copied_to_every_row()
    {
        put(0);
        put(1);
        auto g = grid();
        g->set_row_desc(1, QStringLiteral("  نامه  "));
        // Starts on the last row, so that ending on row 0 shows the copy moved the current cell.
        g->setCurrentCell(2, kit::file_grid::path);
        g->copy_description(1);
        QCOMPARE((QStringList{g->row_desc(0), g->row_desc(1), g->row_desc(2)}),
                 (QStringList{"نامه", "نامه", "نامه"}));
        QCOMPARE(g->currentRow(), 0);
    }

    void enter_moves_to_the_next_cell()
    {
        auto g = grid();
        g->set_enter_as_tab(true);
        g->show();
        g->setCurrentCell(0, kit::file_grid::path);
        QTest::keyClick(g.get(), Qt::Key_Return);
        // Only leaving the first cell is asked for; which cell comes next is left open.
        QVERIFY(g->currentColumn() != kit::file_grid::path || g->currentRow() != 0);
    }
};

KAVON_DB_TEST_MAIN(tst_file_grid_ticks)
#include "tst_file_grid_ticks.moc"
