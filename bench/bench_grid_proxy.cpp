// Filter and sort of a million rows in the data grid's proxy.
//   build/bench/bench_grid_proxy [rows]
#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/gridtools/grid_search.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/grid_proxy.h"

using namespace kavon;

namespace {

// Rows held compactly, as a register's list model holds them.
class register_model : public QAbstractTableModel {
public:
    explicit register_model(int rows)
    {
        static const QStringList words = {QStringLiteral("کتاب"), QStringLiteral("دفتر"), QStringLiteral("مداد"),
                                          QStringLiteral("خودکار"), QStringLiteral("کاغذ"), QStringLiteral("پوشه")};
        codes_.reserve(size_t(rows));
        names_.reserve(size_t(rows));
        amounts_.reserve(size_t(rows));
        // A fixed seed gives the same rows in each run, so figures from different runs compare.
        // The unsigned arithmetic below wraps at 32 bits by definition.
        quint32 seed = 12345;
        for (int r = 0; r < rows; ++r) {
            seed = seed * 1103515245u + 12345u;
            codes_.push_back(r + 1);
            // The shifts skip the lowest bits, which repeat after short cycles in a generator of
            // this kind. Six words with 5000 numbers allow at most 30,000 different names, so a
            // million rows hold many equal texts.
            names_.push_back(words[(seed >> 8) % words.size()] + u' ' + QString::number((seed >> 12) % 5000));
            // Amounts run from 0.00 to 99999.99.
            amounts_.push_back(double((seed >> 4) % 10000000) / 100.0);
        }
    }
    // A valid parent means a cell is being asked for children, and a flat table has none.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(codes_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const size_t r = size_t(index.row());
        // Values keep their own types, int, QString and double, so a sort of column 2 can compare
        // numbers and not their texts.
        switch (index.column()) {
        case 0: return codes_[r];
        case 1: return names_[r];
        default: return amounts_[r];
        }
    }

private:
    std::vector<int> codes_;
    std::vector<QString> names_;
    std::vector<double> amounts_;
};

// Wall time, and the processor time of this program beside it: on a
// machine shared with other work the two differ.
struct span {
    QElapsedTimer wall;
    std::clock_t cpu = 0;
    // Has to be called before either reading; calling it again begins a new span, which lets
    // main() use one object for three measurements.
    void start()
    {
        wall.start();
        cpu = std::clock();
    }
    qint64 wall_ms() const { return wall.elapsed(); }
    // Multiplied before the division to keep the milliseconds: at 1,000,000 ticks a second,
    // 1,500,000 ticks give 1500, while dividing first would give 1000.
    qint64 cpu_ms() const { return qint64((std::clock() - cpu) * 1000 / CLOCKS_PER_SEC); }
};

void figure(const char* name, qint64 ms)
{
    std::printf("%s: %lld ms, goal < 1000 ms: %s\n", name, ms, ms < 1000 ? "met" : "missed");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 1000000;
    register_model model(rows);
    kit::grid_proxy proxy;
    proxy.setSourceModel(&model);

    gridtools::search_state state;
    state.phrase = gridtools::normalise_phrase(QStringLiteral("کتاب 12"));
    // Prepared before the timer starts. The filter below captures it by reference, so it has to
    // outlive the filter's use.
    const gridtools::phrase_match match = gridtools::match_for(QString(), state);
    span timer;
    timer.start();
    proxy.set_row_filter([&match](const QAbstractItemModel& m, int row) {
        return gridtools::filter_matches(match, m.data(m.index(row, 1), Qt::EditRole));
    });
    // The count is taken before the clock is read, so filtering that is put off until the rows are
    // asked for still falls within the figure.
    const int kept = proxy.rowCount();
    const qint64 filter_ms = timer.wall_ms(), filter_cpu = timer.cpu_ms();
    // Without this the sorts would run over the few kept rows instead of the full set.
    proxy.clear_row_filter();

    timer.start();
    proxy.sort_by(2, Qt::AscendingOrder);
    const qint64 number_sort_ms = timer.wall_ms(), number_sort_cpu = timer.cpu_ms();
    timer.start();
    // Column 1 holds the names, so this sort compares texts where the one before compared doubles.
    proxy.sort_by(1, Qt::DescendingOrder);
    const qint64 text_sort_ms = timer.wall_ms(), text_sort_cpu = timer.cpu_ms();

    printf("rows %d, kept by the filter %d\n", rows, kept);
    printf("(rows are generated in memory: the figures do not depend on the database engine)\n");
    printf("processor time: filter %lld ms, number sort %lld ms, text sort %lld ms\n", filter_cpu, number_sort_cpu,
           text_sort_cpu);
    figure("filter of the rows (text contains)", filter_ms);
    figure("sort of the rows by a number column", number_sort_ms);
    figure("sort of the rows by a text column (Persian order)", text_sort_ms);
    return 0;
}
