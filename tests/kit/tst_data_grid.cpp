#include <QMap>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QHeaderView>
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

using namespace kavon;
using namespace kavon::kit;

namespace {

// name, amount: five rows in an order that no sort gives by chance.
void fill(QStandardItemModel& model)
{
    const QList<QPair<QString, QVariant>> rows = {
        {QStringLiteral("ب"), 30}, {QStringLiteral("الف"), 4.5}, {QStringLiteral("د"), QVariant()},
        {QStringLiteral("ج"), 100}, {QStringLiteral("ه"), -2}};
    model.clear();
    model.setColumnCount(2);
    model.setHorizontalHeaderLabels({QStringLiteral("نام"), QStringLiteral("مبلغ")});
    for (const auto& [name, amount] : rows) {
        auto* a = new QStandardItem(name);
        auto* b = new QStandardItem;
        b->setData(amount, Qt::EditRole);
        model.appendRow({a, b});
    }
}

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
    void filter_replaces_and_clears();
    void visible_rows_follow_sort_and_filter();
    void reports_position_and_count();
    void chosen_column_is_lowest_whole_column();
    void added_rows_stay_selected();
    void layout_saved_and_restored();
    void print_takes_the_rows_as_shown();
    void leading_number_data();
    void leading_number();
    void total_format_data();
    void total_format();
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
    grid.proxy()->sort_by(1, Qt::AscendingOrder);
    QCOMPARE(names(grid), QStringList({"د", "ه", "ج", "الف", "ب"}));
}

void tst_data_grid::filter_replaces_and_clears()
{
    QStandardItemModel model;
    fill(model);
    data_grid grid;
    grid.set_source(&model);
    auto above = [](double limit) {
        return [limit](const QAbstractItemModel& m, int row) {
            return cell_number(m.index(row, 1).data(Qt::EditRole)) > limit;
        };
    };
    grid.proxy()->set_row_filter(above(10));
    QCOMPARE(names(grid), QStringList({"ب", "ج"}));
    grid.proxy()->set_row_filter(above(0));   // replaces, not combined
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
    QCOMPARE(grid.proxy()->visible_rows(), (std::vector<int>{3, 0, 1, 4}));
    QCOMPARE(grid.source_row(0), 3);
    QCOMPARE(grid.source_row(4), -1);
    grid.proxy()->clear_sort();
    QCOMPARE(grid.proxy()->visible_rows(), (std::vector<int>{0, 1, 3, 4}));
}

void tst_data_grid::reports_position_and_count()
{
    QStandardItemModel model;
    data_grid grid;
    QSignalSpy spy(&grid, &data_grid::position_changed);
    fill(model);
    grid.set_source(&model);
    QVERIFY(!spy.isEmpty());
    QCOMPARE(spy.last(), (QVariantList{-1, 5}));
    grid.setCurrentIndex(grid.proxy()->index(2, 0));
    QCOMPARE(spy.last(), (QVariantList{2, 5}));
    grid.proxy()->set_row_filter([](const QAbstractItemModel&, int row) { return row < 3; });
    QCOMPARE(spy.last().at(1).toInt(), 3);
    model.removeRows(0, 3);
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
    grid.selectionModel()->select(grid.proxy()->index(0, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Columns);
    QCOMPARE(grid.chosen_column(), 0);
}

void tst_data_grid::added_rows_stay_selected()
{
    QStandardItemModel model;
    fill(model);
    data_grid grid;
    grid.set_source(&model);
    grid.selectColumn(0);
    grid.add_selected_row(1);
    grid.add_selected_row(3);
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
    QCOMPARE(grid->horizontalHeader()->sectionSize(0) == 171, false);
    grid->set_source(&model);   // the first fill loads the file
    QCOMPARE(grid->horizontalHeader()->sectionSize(0), 171);
    QCOMPARE(grid->horizontalHeader()->visualIndex(1), 0);
    current_login().grid_layout_folder.clear();
}

void tst_data_grid::print_takes_the_rows_as_shown()
{
    QStandardItemModel model;
    fill(model);
    model.setHeaderData(0, Qt::Horizontal, QStringLiteral("name"), column_name_role);
    data_grid grid;
    grid.set_source(&model);
    grid.proxy()->set_row_filter([](const QAbstractItemModel& m, int row) { return m.index(row, 0).data().toString() != QStringLiteral("ج"); });
    grid.proxy()->sort_by(0, Qt::DescendingOrder);
    print_form_def def;
    def.name = QStringLiteral("kala_list_rep");
    def.layout = [] {
        register_spec decl;
        decl.title = QStringLiteral("فهرست");
        decl.columns = {{QStringLiteral("نام"), QStringLiteral("name"), 3000}};
        return register_layout(QStringLiteral("kala_list_rep"), decl);
    };
    QTemporaryDir dir;
    report_context context;
    context.layout_folder = dir.path();
    QPointer<report_preview> preview = show_grid_print_form(def, context, grid);
    QVERIFY(preview);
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
    QTest::newRow("comma ends it") << "1,250" << 1.0;
    QTest::newRow("blanks skipped") << " 1 2.5x" << 12.5;
    QTest::newRow("sign") << "-7 ریال" << -7.0;
    QTest::newRow("letters after") << "12abc" << 12.0;
    QTest::newRow("exponent") << "2e3" << 2000.0;
    QTest::newRow("dangling exponent") << "5e" << 5.0;
    QTest::newRow("none") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("only sign") << "-" << 0.0;
}

void tst_data_grid::leading_number()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(kit::leading_number(text), value);
}

void tst_data_grid::total_format_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("shown");
    QTest::newRow("rounded") << 52308.614 << "52,308.61";
    QTest::newRow("zero") << 0.0 << "0.0";
    QTest::newRow("one decimal") << 1234567.5 << "1,234,567.5";
    QTest::newRow("whole") << 300.0 << "300.0";
    QTest::newRow("negative") << -1500.256 << "-1,500.26";
    QTest::newRow("rounds up") << 999.999 << "1,000.0";
}

void tst_data_grid::total_format()
{
    QFETCH(double, total);
    QFETCH(QString, shown);
    QCOMPARE(format_total(total), shown);
}

QTEST_MAIN(tst_data_grid)
#include "tst_data_grid.moc"
