/*
 * Drives the grid and its proxy over small source models and checks what the user would see:
 * order, filtering, position, column choice, saved layouts, the printed rows and the painted
 * headers. The usual path is to fill a model, give it to the grid with set_source(), sort or
 * filter through the proxy, and read the shown rows back. Once sorted or filtered, a shown row and
 * a source row have different numbers, and the tests check the mapping between them. Layout tests
 * point the current login at a temporary folder and clear that setting at the end.
 */
#include <QMap>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

#include "kit/grid/data_grid.h"
#include "kit/grid/grid_print.h"
#include "kit/grid/grid_proxy.h"
#include "kit/grid/grid_values.h"
#include "services/login_state.h"
#include "services/reports/print_form.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_document.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_windows.h"
#include "services/ui/show_form.h"
#include "tests/support/test_main.h"

using namespace kavon;
using namespace kavon::kit;

namespace {

// name, amount: five rows in an order that no sort gives by chance.
void fill(QStandardItemModel& model)
{
    const QList<QPair<QString, QVariant>> rows = {
        {QStringLiteral("ب"), 30}, {QStringLiteral("الف"), 4.5}, {QStringLiteral("د"), QVariant()},
        {QStringLiteral("ج"), 100}, {QStringLiteral("ه"), -2}};
    // clear() also drops the columns and headers, so the column count and the labels have to be
    // set again after it.
    model.clear();
    model.setColumnCount(2);
    model.setHorizontalHeaderLabels({QStringLiteral("نام"), QStringLiteral("مبلغ")});
    for (const auto& [name, amount] : rows) {
        auto* a = new QStandardItem(name);
        auto* b = new QStandardItem;
        // Set as a variant, not as text, so numbers stay numbers for the sort, and the missing
        // amount stays null, which several filters test for.
        b->setData(amount, Qt::EditRole);
        model.appendRow({a, b});
    }
}

// Reads through the proxy, so the list holds the rows the filter lets through, in the order shown.
QStringList names(const data_grid& grid)
{
    QStringList out;
    for (int r = 0; r < grid.row_count(); ++r)
        out << grid.proxy()->value(r, 0).toString();
    return out;
}

} // namespace

class tst_data_grid : public QObject {
    Q_OBJECT
private slots:
    void sorts_by_values_up_then_down();
    void sorts_the_widest_amounts_exactly();
    void filter_replaces_and_clears();
    void visible_rows_follow_sort_and_filter();
    void text_order_data();
    void text_order();
    void follows_source_changes_when_sorted_and_filtered();
    void current_cell_stays_on_its_row();
    void sort_brings_in_every_row_of_a_paged_source();
    void reports_position_and_count();
    void chosen_column_is_lowest_whole_column();
    void added_rows_stay_selected();
    void layout_saved_and_restored();
    void columns_fitted_until_a_layout_holds_them_data();
    void columns_fitted_until_a_layout_holds_them();
    void print_takes_the_rows_as_shown();
    void leading_number_data();
    void leading_number();
    void total_format_data();
    void total_format();
    void row_numbers_keep_their_digits_data();
    void row_numbers_keep_their_digits();
    void partly_seen_column_keeps_its_caption();
};

void tst_data_grid::sorts_by_values_up_then_down()
{
    QStandardItemModel model;
    fill(model);
    data_grid grid;
    grid.set_source(&model);
    grid.proxy()->sort_by(1, Qt::AscendingOrder);
    // Numbers as numbers (4.5 before 30 before 100), the empty value first.
    QCOMPARE(names(grid), QStringList({"د", "ه", "الف", "ب", "ج"}));
    grid.proxy()->sort_by(1, Qt::DescendingOrder);
    QCOMPARE(names(grid), QStringList({"ج", "ب", "الف", "ه", "د"}));
    // Another column replaces the first sort.
    grid.proxy()->sort_by(0, Qt::AscendingOrder);
    QCOMPARE(names(grid), QStringList({"الف", "ب", "ج", "د", "ه"}));
    // A changed value is ordered by its new value at the next sort.
    grid.proxy()->sort_by(1, Qt::AscendingOrder);
    model.item(3, 1)->setData(1, Qt::EditRole);
    // The same column and direction are asked for again, and this must still sort anew: the amount
    // 100 is now 1, so its row moves from the end to between -2 and 4.5.
    grid.proxy()->sort_by(1, Qt::AscendingOrder);
    QCOMPARE(names(grid), QStringList({"د", "ه", "ج", "الف", "ب"}));
}

// Amounts of eighteen digits that differ only in their last digits, which
// one double holds alike, sort by their exact values.
void tst_data_grid::sorts_the_widest_amounts_exactly()
{
    QStandardItemModel model;
    model.setColumnCount(2);
    // Near 10^18 neighbouring doubles lie 128 apart, so all three amounts become
    // 1000000000000000000 as doubles. Compared that way they would tie and keep the source order,
    // which is neither of the orders expected below.
    const QList<QPair<QString, qint64>> rows = {{QStringLiteral("ب"), 999999999999999999LL},
                                                {QStringLiteral("الف"), 999999999999999997LL},
                                                {QStringLiteral("ج"), 999999999999999998LL}};
    for (const auto& [name, amount] : rows) {
        auto* b = new QStandardItem;
        b->setData(amount, Qt::EditRole);
        model.appendRow({new QStandardItem(name), b});
    }
    data_grid grid;
    grid.set_source(&model);
    grid.proxy()->sort_by(1, Qt::AscendingOrder);
    QCOMPARE(names(grid), QStringList({"الف", "ج", "ب"}));
    grid.proxy()->sort_by(1, Qt::DescendingOrder);
    QCOMPARE(names(grid), QStringList({"ب", "ج", "الف"}));
}

void tst_data_grid::filter_replaces_and_clears()
{
    QStandardItemModel model;
    fill(model);
    data_grid grid;
    grid.set_source(&model);
    // Makes a filter that holds its own copy of the limit, so it can be kept after this call
    // returns. A filter is given the source model and a source row, not a shown row.
    auto above = [](double limit) {
        return [limit](const QAbstractItemModel& m, int row) {
            return cell_number(m.index(row, 1).data(Qt::EditRole)) > limit;
        };
    };
    grid.proxy()->set_row_filter(above(10));
    QCOMPARE(names(grid), QStringList({"ب", "ج"}));
    grid.proxy()->set_row_filter(above(0));   // replaces, not combined
    // If the filters were combined, 4.5 would still be kept out by the limit of 10. The row
    // without an amount does not pass a limit of 0 either.
    QCOMPARE(names(grid), QStringList({"ب", "الف", "ج"}));
    grid.proxy()->clear_row_filter();
    QCOMPARE(grid.row_count(), 5);
}

void tst_data_grid::visible_rows_follow_sort_and_filter()
{
    QStandardItemModel model;
    fill(model);
    data_grid grid;
    grid.set_source(&model);
    grid.proxy()->set_row_filter([](const QAbstractItemModel& m, int row) {
        return !m.index(row, 1).data(Qt::EditRole).isNull();
    });
    grid.proxy()->sort_by(1, Qt::DescendingOrder);
    // Source row numbers in shown order: the amounts 100, 30, 4.5 and -2 stand in source rows 3,
    // 0, 1 and 4. Row 2 has no amount and is filtered out.
    QCOMPARE(grid.proxy()->visible_rows(), (std::vector<int>{3, 0, 1, 4}));
    QCOMPARE(grid.source_row(0), 3);
    // Four rows are shown, 0 to 3, so row 4 is past the end and has no source row.
    QCOMPARE(grid.source_row(4), -1);
    // Clearing the sort brings back the source order but leaves the filter on, so row 2 is still
    // missing.
    grid.proxy()->clear_sort();
    QCOMPARE(grid.proxy()->visible_rows(), (std::vector<int>{0, 1, 3, 4}));
}

void tst_data_grid::text_order_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("ascending");
    // Arabic kaf and yeh sort with their Persian forms; پ چ ژ گ in their
    // places in the alphabet, not after the Arabic letters.
    QTest::newRow("alphabet") << QStringList({"گل", "پدر", "ژاله", "بابا", "چای", "کتاب"})
                              << QStringList({"بابا", "پدر", "چای", "ژاله", "کتاب", "گل"});
    QTest::newRow("arabic forms") << QStringList({"یاس", "كاج", "زرد", "ياس"})
                                  << QStringList({"زرد", "كاج", "یاس", "ياس"});
    // Texts alike in their first twenty letters differ only at the end.
    const QString head = QStringLiteral("شرکت بازرگانی کالای ایران ");
    QTest::newRow("long common head") << QStringList({head + "ب", head + "الف", head + "ب ب", head + "آ"})
                                      << QStringList({head + "آ", head + "الف", head + "ب", head + "ب ب"});
    // 3 and 12 become number cells in the test, so 3 comes first; compared as texts, "12" would
    // stand before "3".
    QTest::newRow("numbers before texts, empty first")
        << QStringList({"ب", "", "12", "الف", "3"}) << QStringList({"", "3", "12", "الف", "ب"});
}

void tst_data_grid::text_order()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, ascending);
    QStandardItemModel model(0, 1);
    for (const QString& t : texts) {
        auto* item = new QStandardItem;
        // Turns each text into a typed cell: an empty one becomes a null value, a positive whole
        // number an int, the rest stay text. toInt() gives 0 for text that is no number, so "0" or
        // a negative number in the data would be stored as text.
        if (t.isEmpty())
            item->setData(QVariant(), Qt::EditRole);
        else if (t.toInt() > 0)
            item->setData(t.toInt(), Qt::EditRole);
        else
            item->setData(t, Qt::EditRole);
        model.appendRow(item);
    }
    data_grid grid;
    grid.set_source(&model);
    grid.proxy()->sort_by(0, Qt::AscendingOrder);
    const auto shown = [&grid] {
        QStringList out;
        for (int r = 0; r < grid.row_count(); ++r)
            out << grid.proxy()->value(r, 0).toString();
        return out;
    };
    QCOMPARE(shown(), ascending);
    grid.proxy()->sort_by(0, Qt::DescendingOrder);
    // Descending must be the exact reverse, so even the two spellings of one word, which differ
    // only in their yeh, have to change places.
    QStringList descending(ascending.rbegin(), ascending.rend());
    QCOMPARE(shown(), descending);
}

void tst_data_grid::follows_source_changes_when_sorted_and_filtered()
{
    QStandardItemModel model;
    fill(model);   // ب 30, الف 4.5, د -, ج 100, ه -2
    data_grid grid;
    grid.set_source(&model);
    grid.proxy()->set_row_filter([](const QAbstractItemModel& m, int row) {
        return !m.index(row, 1).data(Qt::EditRole).isNull();
    });
    grid.proxy()->sort_by(1, Qt::DescendingOrder);
    QCOMPARE(names(grid), QStringList({"ج", "ب", "الف", "ه"}));
    // Checks both directions for every source row: a row is mapped exactly when it has an amount,
    // and a mapped row leads back to itself. A failing QCOMPARE returns from the lambda only, so
    // the test is marked failed but runs on.
    const auto check_maps = [&] {
        for (int r = 0; r < model.rowCount(); ++r) {
            const QModelIndex shown = grid.proxy()->mapFromSource(model.index(r, 0));
            QCOMPARE(shown.isValid(), !model.index(r, 1).data(Qt::EditRole).isNull());
            if (shown.isValid())
                QCOMPARE(grid.proxy()->mapToSource(shown).row(), r);
        }
    };
    // A row inserted in the middle of the source comes after the sorted ones;
    // a row the filter refuses stays hidden.
    auto* z = new QStandardItem(QStringLiteral("ز"));
    auto* z_amount = new QStandardItem;
    z_amount->setData(7, Qt::EditRole);
    // By its amount, 7 belongs between 30 and 4.5, but the new row is expected last, since an
    // insert does not sort again.
    model.insertRow(1, {z, z_amount});
    // Its amount cell holds nothing, so the filter refuses it. Inserted at the top, it also moves
    // every source row down by one, which the maps have to follow.
    model.insertRow(0, {new QStandardItem(QStringLiteral("ح")), new QStandardItem});
    QCOMPARE(names(grid), QStringList({"ج", "ب", "الف", "ه", "ز"}));
    check_maps();
    // Removed source rows leave, the others keep their order.
    model.removeRows(1, 2);   // ب and ز
    QCOMPARE(names(grid), QStringList({"ج", "الف", "ه"}));
    check_maps();
    // A changed value is shown at once, in its place until the next sort.
    QSignalSpy changed(grid.proxy(), &QAbstractItemModel::dataChanged);
    model.item(0 + 3, 0)->setText(QStringLiteral("جیم"));   // ج, now source row 3
    QCOMPARE(changed.count(), 1);
    // The change was made in source row 3, but the proxy has to report it in its own numbering,
    // where that row is shown first.
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 0);
    QCOMPARE(names(grid), QStringList({"جیم", "الف", "ه"}));
    grid.proxy()->sort_by(0, Qt::AscendingOrder);
    QCOMPARE(names(grid), QStringList({"الف", "جیم", "ه"}));
}

void tst_data_grid::current_cell_stays_on_its_row()
{
    QStandardItemModel model;
    fill(model);
    data_grid grid;
    grid.set_source(&model);
    // Nothing is sorted or filtered yet, so shown row 3 is also source row 3.
    grid.setCurrentIndex(grid.proxy()->index(3, 1));   // ج
    grid.proxy()->sort_by(0, Qt::DescendingOrder);
    // The names run backwards now, ه د ج, so the current row moved from 3 to 2 with its record,
    // and the column stayed 1.
    QCOMPARE(grid.current_row(), 2);
    QCOMPARE(grid.currentIndex().column(), 1);
    grid.proxy()->set_row_filter([](const QAbstractItemModel& m, int row) { return m.index(row, 0).data().toString() != "ه"; });
    // Hiding ه, which stood first, moves the current row up from 2 to 1.
    QCOMPARE(grid.current_row(), 1);
    // A filter that hides the current row leaves no current row.
    grid.proxy()->set_row_filter([](const QAbstractItemModel& m, int row) { return m.index(row, 0).data().toString() != "ج"; });
    QCOMPARE(grid.current_row(), -1);
}

namespace {

// Numbers 0..n-1 backwards, handed out ten rows at a time as a query's
// list model hands them out.
class paged_model : public QAbstractTableModel {
public:
    explicit paged_model(int total) : total_(total) {}
    // Counts only the rows handed out so far. A valid parent gets 0, as the cells of a table have
    // no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : fetched_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Row 0 holds the largest number: with 95 in all, row 0 is 94 and row 94 is 0.
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(total_ - 1 - index.row()) : QVariant();
    }
    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && fetched_ < total_; }
    // To be called only while canFetchMore() holds: with nothing left, the range given to
    // beginInsertRows() would end before it starts. That range includes its last row, hence the
    // -1, and the count may grow only between the begin and end calls. Of 95 rows the tenth page
    // brings the last 5.
    void fetchMore(const QModelIndex&) override
    {
        const int more = std::min(10, total_ - fetched_);
        beginInsertRows({}, fetched_, fetched_ + more - 1);
        fetched_ += more;
        endInsertRows();
    }

private:
    int total_;
    int fetched_ = 0;
};

} // namespace

void tst_data_grid::sort_brings_in_every_row_of_a_paged_source()
{
    paged_model model(95);
    data_grid grid;
    grid.set_source(&model);
    grid.proxy()->set_row_filter([](const QAbstractItemModel& m, int row) { return m.index(row, 0).data().toInt() % 2 == 0; });
    model.fetchMore({});
    // Ten rows are in, 94 down to 85, and five are even. A higher count would mean that setting
    // the source or the filter had already fetched rows.
    QCOMPARE(grid.row_count(), 5);   // 94, 92, .. 86
    grid.proxy()->sort_by(0, Qt::AscendingOrder);
    // Sorting only the fetched rows would put 86 first, so the sort has to fetch the rest: 0 to 94
    // holds 48 even numbers, and the smallest comes from the last source row.
    QCOMPARE(grid.row_count(), 48);
    QCOMPARE(grid.proxy()->value(0, 0).toInt(), 0);
    QCOMPARE(grid.proxy()->value(47, 0).toInt(), 94);
    QCOMPARE(grid.source_row(0), 94);
}

void tst_data_grid::reports_position_and_count()
{
    QStandardItemModel model;
    data_grid grid;
    // Watches from before the source is set, so the signal sent by the first fill is caught as
    // well.
    QSignalSpy spy(&grid, &data_grid::position_changed);
    fill(model);
    grid.set_source(&model);
    QVERIFY(!spy.isEmpty());
    // The signal carries the current row and the number of rows shown; -1 means no current row.
    QCOMPARE(spy.last(), (QVariantList{-1, 5}));
    grid.setCurrentIndex(grid.proxy()->index(2, 0));
    QCOMPARE(spy.last(), (QVariantList{2, 5}));
    grid.proxy()->set_row_filter([](const QAbstractItemModel&, int row) { return row < 3; });
    QCOMPARE(spy.last().at(1).toInt(), 3);
    model.removeRows(0, 3);
    // The two rows left move up to source rows 0 and 1, which the filter would accept by number.
    // The count is 0 all the same: removing rows does not run the filter again on rows already
    // refused.
    QCOMPARE(spy.last(), (QVariantList{-1, 0}));
}

void tst_data_grid::chosen_column_is_lowest_whole_column()
{
    QStandardItemModel model;
    fill(model);
    data_grid grid;
    grid.set_source(&model);
    QCOMPARE(grid.chosen_column(), -1);
    grid.setCurrentIndex(grid.proxy()->index(1, 1));   // one cell is not a column
    QCOMPARE(grid.chosen_column(), -1);
    grid.selectColumn(1);
    QCOMPARE(grid.chosen_column(), 1);
    // Adds column 0 to the selection beside column 1, so two whole columns are selected and the
    // lower one is reported.
    grid.selectionModel()->select(grid.proxy()->index(0, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Columns);
    QCOMPARE(grid.chosen_column(), 0);

    // A register's list selects whole rows: the header pressed names the
    // column the toolbar's tools act on.
    data_grid list;
    list.set_source(&model);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    QCOMPARE(list.chosen_column(), -1);
    // No column gets selected here; the header's signal alone has to set the choice.
    emit list.horizontalHeader()->sectionPressed(1);
    QCOMPARE(list.chosen_column(), 1);
}

void tst_data_grid::added_rows_stay_selected()
{
    QStandardItemModel model;
    fill(model);
    data_grid grid;
    grid.set_source(&model);
    grid.selectColumn(0);
    // Both calls have to add to the selection: row 1 must still be selected after row 3 is added,
    // and the row added last becomes the current one.
    grid.add_selected_row(1);
    grid.add_selected_row(3);
    // isRowSelected() asks for every cell of the row, so the selection of column 0 made above is
    // not enough to pass.
    QVERIFY(grid.selectionModel()->isRowSelected(1, QModelIndex()));
    QVERIFY(grid.selectionModel()->isRowSelected(3, QModelIndex()));
    QCOMPARE(grid.current_row(), 3);
    QCOMPARE(grid.chosen_column(), 0);   // the column choice survives
}

void tst_data_grid::layout_saved_and_restored()
{
    QTemporaryDir dir;
    current_login().grid_layout_folder = dir.path();
    QStandardItemModel model;
    fill(model);
    {
        // The first form lives only in this block and is gone before the second is made, so the
        // second can know the width and the order only from the file. Both carry the same object
        // name, with which the file's name begins.
        QWidget form;
        form.setObjectName(QStringLiteral("kavon_test_list"));
        auto* grid = new data_grid(QStringLiteral("SSDBGrid2"), &form);
        grid->set_source(&model);
        grid->horizontalHeader()->resizeSection(0, 171);
        grid->horizontalHeader()->moveSection(1, 0);
        QVERIFY(grid->save_layout());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("kavon_test_list1.grd"))));
    }
    QWidget form;
    form.setObjectName(QStringLiteral("kavon_test_list"));
    auto* grid = new data_grid(QStringLiteral("SSDBGrid2"), &form);
    // Makes sure that 171 is not the width before the fill, so finding it afterwards shows that it
    // was loaded.
    QCOMPARE(grid->horizontalHeader()->sectionSize(0) == 171, false);
    grid->set_source(&model);   // the first fill loads the file
    QCOMPARE(grid->horizontalHeader()->sectionSize(0), 171);
    QCOMPARE(grid->horizontalHeader()->visualIndex(1), 0);
    current_login().grid_layout_folder.clear();
}

// A grid filled after its screen was first shown: the layout written then
// holds no column and must not keep the fitted widths from being taken; a
// layout holding the columns decides.
void tst_data_grid::columns_fitted_until_a_layout_holds_them_data()
{
    QTest::addColumn<QString>("saved");
    QTest::newRow("no layout") << QString();
    QTest::newRow("layout written before the columns") << QStringLiteral("empty");
    QTest::newRow("layout holding the columns") << QStringLiteral("columns");
}

void tst_data_grid::columns_fitted_until_a_layout_holds_them()
{
    QFETCH(QString, saved);
    QTemporaryDir dir;
    current_login().grid_layout_folder = dir.path();
    QStandardItemModel model;
    fill(model);
    // 120 letters ask for far more than the 400 allowed below, so a fitted column ends exactly at
    // that limit.
    model.setItem(0, 0, new QStandardItem(QString(120, QChar(u'ب'))));
    QWidget form;
    form.setObjectName(QStringLiteral("kavon_test_log"));
    auto* grid = new data_grid(QStringLiteral("SSDBGrid2"), &form);
    // The order around set_source() makes the two cases: a layout saved before it is written while
    // the grid has no columns, one saved after it holds column 0 at 90.
    if (saved == QLatin1String("empty"))
        QVERIFY(grid->save_layout());
    grid->set_source(&model);
    if (saved == QLatin1String("columns")) {
        grid->horizontalHeader()->resizeSection(0, 90);
        QVERIFY(grid->save_layout());
    }
    grid->fit_columns_unless_saved(400);
    if (saved == QLatin1String("columns"))
        QCOMPARE(grid->columnWidth(0), 90);
    else
        QCOMPARE(grid->columnWidth(0), 400);   // as wide as allowed, not the default
    current_login().grid_layout_folder.clear();
}

void tst_data_grid::print_takes_the_rows_as_shown()
{
    QStandardItemModel model;
    fill(model);
    // The print layout below asks for its column by the field "name", so the model's column is
    // given that name under this role.
    model.setHeaderData(0, Qt::Horizontal, QStringLiteral("name"), column_name_role);
    data_grid grid;
    grid.set_source(&model);
    grid.proxy()->set_row_filter([](const QAbstractItemModel& m, int row) { return m.index(row, 0).data().toString() != QStringLiteral("ج"); });
    grid.proxy()->sort_by(0, Qt::DescendingOrder);
    print_form_def def;
    def.name = QStringLiteral("kala_list_rep");
    def.layout = [] {
        register_outline decl;
        decl.title = QStringLiteral("فهرست");
        decl.columns = {{QStringLiteral("نام"), QStringLiteral("name"), 3000}};
        return register_layout(QStringLiteral("kala_list_rep"), decl);
    };
    QTemporaryDir dir;
    report_context context;
    context.layout_folder = dir.path();
    QPointer<report_preview> preview = show_grid_print_form(def, context, grid);
    QVERIFY(preview);
    // Keyed by the top edge, so the map itself puts the rows in reading order, whatever order the
    // page keeps its items in. Only texts that are exactly one of the names are taken, which
    // leaves out the title and the column caption.
    QMap<int, QString> by_height;   // the rows from the top of the page down
    for (const auto& item : preview->document()->page(0).items)
        if (QStringList({"الف", "ب", "ج", "د", "ه"}).contains(item.text))
            by_height.insert(item.rect.top(), item.text);
    QCOMPARE(by_height.values(), QStringList({"ه", "د", "ب", "الف"}));
    delete preview.data();
}

void tst_data_grid::leading_number_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "52308.614" << 52308.614;
    // Text with thousands separators is not read as a whole: "1,250" gives 1, not 1250.
    QTest::newRow("comma ends it") << "1,250" << 1.0;
    // Blanks are skipped between digits too, not only in front: 1 and 2.5 join into 12.5, and the
    // x ends the number.
    QTest::newRow("blanks skipped") << " 1 2.5x" << 12.5;
    QTest::newRow("sign") << "-7 ریال" << -7.0;
    QTest::newRow("letters after") << "12abc" << 12.0;
    QTest::newRow("exponent") << "2e3" << 2000.0;
    // An e without digits after it is dropped and the number before it stands.
    QTest::newRow("dangling exponent") << "5e" << 5.0;
    QTest::newRow("none") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("only sign") << "-" << 0.0;
}

void tst_data_grid::leading_number()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // The qualifier is needed: inside this method the plain name would find the test method
    // itself, not the function under test.
    QCOMPARE(kit::leading_number(text), value);
}

void tst_data_grid::total_format_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("shown");
    QTest::newRow("rounded") << 52308.614 << "52,308.61";
    QTest::newRow("zero") << 0.0 << "0.0";
    QTest::newRow("one decimal") << 1234567.5 << "1,234,567.5";
    // At least one decimal is shown and at most two, so a whole total gets ".0" while 52308.614
    // ends in ".61".
    QTest::newRow("whole") << 300.0 << "300.0";
    QTest::newRow("negative") << -1500.256 << "-1,500.26";
    // Rounding to two decimals carries into a fourth whole digit, so the separators have to be
    // placed after rounding.
    QTest::newRow("rounds up") << 999.999 << "1,000.0";
}

void tst_data_grid::total_format()
{
    QFETCH(double, total);
    QFETCH(QString, shown);
    QCOMPARE(format_total(total), shown);
}

void tst_data_grid::row_numbers_keep_their_digits_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("sorted");
    for (int zoom : {0, 50, 75}) {
        QTest::newRow(qPrintable(QStringLiteral("filtered, zoom %1").arg(zoom))) << zoom << false;
        QTest::newRow(qPrintable(QStringLiteral("filtered and sorted, zoom %1").arg(zoom))) << zoom << true;
    }
}

// A long list keeps every digit of its row numbers, in the font the zoom
// gives the grid: the sort puts three-digit numbers at both ends of the
// list and the five-digit ones between them.
void tst_data_grid::row_numbers_keep_their_digits()
{
    QFETCH(int, zoom);
    QFETCH(bool, sorted);
    constexpr int rows = 12000;
    QStandardItemModel model(rows, 1);
    // Sorted upwards, source rows 0 to 299 come first, then 600 to 11999, and 300 to 599, whose
    // values are above 100000, come last. A width taken from the first or last rows alone would be
    // too narrow for the numbers in the middle.
    for (int r = 0; r < rows; ++r)
        model.setData(model.index(r, 0), r < 300 ? r : r < 600 ? 100000 + r : 50000 + r, Qt::EditRole);
    QWidget form;
    form.setObjectName(QStringLiteral("row_numbers"));
    auto* layout = new QVBoxLayout(&form);
    auto* grid = new data_grid(QStringLiteral("SSDBGrid1"), &form);
    layout->addWidget(grid);
    form.resize(500, 400);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    grid->set_source(&model);
    QCoreApplication::processEvents();
    // The zoom comes after the fill, so a header width worked out for the earlier font has to be
    // worked out again.
    resize_form_by_zoom(&form, zoom);
    grid->proxy()->set_row_filter([](const QAbstractItemModel&, int row) { return row % 7 != 3; });
    if (sorted)
        grid->proxy()->sort_by(0, Qt::AscendingOrder);
    QCoreApplication::processEvents();

    // The widest number the list shows, set in the header's font, fits
    // between the header's margins.
    QHeaderView* numbers = grid->verticalHeader();
    const QFontMetrics metrics = numbers->fontMetrics();
    // Measures every shown row, not only the rows in view, with the text the proxy gives the
    // header and in the header's own font.
    int widest = 0;
    for (int r = 0; r < grid->row_count(); ++r)
        widest = std::max(widest, metrics.horizontalAdvance(grid->proxy()->headerData(r, Qt::Vertical).toString()));
    const int margin = numbers->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, numbers);
    QVERIFY2(numbers->width() >= widest + 2 * margin,
             qPrintable(QStringLiteral("%1 < %2").arg(numbers->width()).arg(widest + 2 * margin)));
}

// A column at the grid's edge, partly scrolled away, shows its caption in
// the part that is seen.
void tst_data_grid::partly_seen_column_keeps_its_caption()
{
    QStandardItemModel model(2, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("رديف دفتر"), QStringLiteral("موضوع نامه")});
    data_grid grid;
    grid.set_source(&model);
    grid.verticalHeader()->hide();
    grid.horizontalHeader()->setStretchLastSection(false);
    // The columns run from right to left. Column 0 takes 300 of about 420 pixels, so column 1
    // starts near -480 and only its last 120 or so are seen. A caption centred on its full 600
    // would lie around -180, out of view.
    grid.setColumnWidth(0, 300);
    grid.setColumnWidth(1, 600);
    grid.resize(420, 160);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QHeaderView* header = grid.horizontalHeader();
    // The second column stands at the left edge, a fifth of it in view.
    const int seen_from = header->sectionViewportPosition(1);
    QVERIFY(seen_from < 0 && seen_from + 600 > 0);
    const QImage shown = header->grab().toImage();
    // A pixel near the corner stands for the header's background; pixels that differ clearly from
    // it in lightness are counted as ink.
    const QColor face = shown.pixelColor(2, 2);
    // The caption's ink in the seen part of the section.
    int ink = 0;
    const int seen_right = seen_from + 600;
    // Keeps a few pixels away from the edges, so border lines are not counted as part of the
    // caption.
    for (int x = 4; x < seen_right - 4; ++x)
        for (int y = 3; y < shown.height() - 3; ++y) {
            const QColor c = shown.pixelColor(x, y);
            if (std::abs(c.lightness() - face.lightness()) > 80)
                ++ink;
        }
    QVERIFY2(ink > 20, qPrintable(QString::number(ink)));
}

KAVON_TEST_MAIN(tst_data_grid)
#include "tst_data_grid.moc"
