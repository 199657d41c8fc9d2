// A 100,000-row, 20-column grid exported as the export list writes it: to
// .xlsx beside libxlsxwriter writing the same cells directly, and to
// persisted-recordset XML with the read back, the read back also stated as
// a ratio to a plain QXmlStreamReader pass over the same file (each the
// best of three passes, the file then in the page cache for both alike),
// goal <= 1.2. Run by hand:
//   build/bench/bench_grid_export [rows=100000]
#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstdio>
#include <xlsxwriter.h>

#include "app/printing/export_command.h"
#include "kit/grid/data_grid.h"
#include "services/files/recordset_xml.h"

using namespace kavon;

namespace {

// Also the stride of the flat cell store: register_model finds a cell by multiplying the row by
// this number.
constexpr int column_count = 20;

// A grid's rows as a loaded grid holds them: every cell made once.
class register_model : public QAbstractTableModel {
public:
    explicit register_model(int rows) : rows_(rows)
    {
        // The row count is widened before the multiplication, so the product is formed in size_t.
        // The default 100,000 rows reserve 2,000,000 cells at once and the vector does not regrow
        // while it fills.
        cells_.reserve(std::size_t(rows) * column_count);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < column_count; ++c)
                cells_.push_back(cell(r, c));
    }
    // Cells lie row after row, so row 2, column 3 is at 2 * 20 + 3 = 43. The caller must keep both
    // numbers in range. The reference stays valid as long as the model lives, since the cells are
    // not changed after construction.
    const QVariant& at(int r, int c) const { return cells_[std::size_t(r) * column_count + c]; }
    int rowCount(const QModelIndex& = {}) const override { return rows_; }
    int columnCount(const QModelIndex& = {}) const override { return column_count; }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal)
            return {};
        if (role == Qt::DisplayRole)
            return QStringLiteral("ستون %1").arg(section + 1);
        // Columns 0, 5, 10 and 15 carry a number format, the same ones that cell() fills with
        // large numbers in its case 0.
        if (role == printing::column_format_role && section % 5 == 0)
            return QStringLiteral("###,###");
        return {};
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Display and edit roles get the same stored variant, so a number reaches its reader as a
        // number and not as formatted text.
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        return at(index.row(), index.column());
    }
    // The kind of value repeats every five columns and depends on nothing but row and column, so
    // each run exports the same content. Row 3, column 5 is 3 * 7919 + 5 = 23762.
    static QVariant cell(int r, int c)
    {
        switch (c % 5) {
        // Widened first because the product leaves the range of int past row 271,181, which a
        // larger row count on the command line can reach.
        case 0: return qint64(r) * 7919 + c;
        case 1: return QStringLiteral("نام %1").arg(r % 997);
        // Month and day are padded to two digits: row 30 gives 30 % 12 + 1 = 7 and 30 % 28 + 1 =
        // 3, so 1403/07/03. Stopping at 28 keeps the day within every month.
        case 2: return QStringLiteral("1403/%1/%2").arg(r % 12 + 1, 2, 10, QLatin1Char('0')).arg(r % 28 + 1, 2, 10, QLatin1Char('0'));
        case 3: return r;
        default: return QStringLiteral("شرح %1").arg(r % 101);
        }
    }

private:
    int rows_;
    std::vector<QVariant> cells_;
};

// The same cells straight through libxlsxwriter, as fast as it goes.
double direct_workbook_ms(const register_model& model, int rows, const QString& path)
{
    QElapsedTimer t;
    t.start();
    lxw_workbook_options options{};
    // In this mode libxlsxwriter flushes a row once a later one is begun, so rows have to be
    // written in ascending order. The loops below therefore finish the headings and then each row
    // before they move on.
    options.constant_memory = LXW_TRUE;
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook* book = workbook_new_opt(name.constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* text = workbook_add_format(book);
    format_set_num_format(text, "@");
    // Columns are mirrored: model column 0 goes to sheet column 19 and column 19 to sheet column
    // 0. The data loop below applies the same reversal, so headings stay above their values.
    for (int c = 0; c < column_count; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(column_count - 1 - c),
                               QStringLiteral("ستون %1").arg(c + 1).toUtf8().constData(), nullptr);
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < column_count; ++k) {
            const int c = column_count - 1 - k;
            const QVariant& v = model.at(r, c);
            // Just the columns with a number format are written as numbers. The plain integers of
            // case 3 go out as text like the names and dates.
            if (c % 5 == 0)
                worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(k), v.toDouble(), nullptr);
            else
                worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(k), v.toString().toUtf8().constData(), text);
        }
    // Closing assembles the file and frees the book with its sheet and format, so it belongs
    // inside the measured time and none of the three pointers may be used after it.
    workbook_close(book);
    // At least 1 ms, so that the ratio formed in main() never divides by zero.
    return double(std::max<qint64>(1, t.elapsed()));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Text that is not a number becomes 0 through atoi and is then raised to one row.
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    // Removes itself and the exported files when main() returns, on the failure paths too.
    QTemporaryDir dir;
    register_model model(rows);
    kit::data_grid grid(QStringLiteral("SSDBGrid1"));
    // The grid is given the model's address. The model is declared first and so is destroyed after
    // the grid.
    grid.set_source(&model);

    QElapsedTimer t;
    t.start();
    QString error;
    if (!printing::write_grid_workbook(grid, dir.filePath(QStringLiteral("grid.xlsx")), &error)) {
        std::printf("workbook failed: %s\n", qPrintable(error));
        return 1;
    }
    const double grid_ms = double(std::max<qint64>(1, t.elapsed()));
    const double direct_ms = direct_workbook_ms(model, rows, dir.filePath(QStringLiteral("direct.xlsx")));
    const double ratio = grid_ms / direct_ms;

    const QString xml = dir.filePath(QStringLiteral("grid.xml"));
    t.restart();
    if (!printing::write_model_recordset(*grid.model(), xml, &error)) {
        std::printf("XML failed: %s\n", qPrintable(error));
        return 1;
    }
    const double write_ms = double(std::max<qint64>(1, t.elapsed()));
    const double mb = QFileInfo(xml).size() / 1048576.0;
    // Starting values far above a real pass, so the first round replaces them.
    double read_ms = 1e12, plain_ms = 1e12;
    for (int round = 0; round < 3; ++round) {
        QFile in(xml);
        in.open(QIODevice::ReadOnly);
        // Restarted after the file is open, so opening is not part of the read time; the plain
        // pass below does the same.
        t.restart();
        qint64 read_rows = 0;
        const recordset_read_result r = read_recordset(in, {}, [&](const QVariantList&) { ++read_rows; return true; });
        read_ms = std::min(read_ms, double(std::max<qint64>(1, t.nsecsElapsed())) / 1e6);
        // The row count is compared as well, so a read that reports no error but delivers fewer
        // rows still fails the run.
        if (!r.ok() || read_rows != rows) {
            std::printf("read back failed: %s\n", qPrintable(r.error));
            return 1;
        }
        // The plain pass: every element's attribute values taken as texts.
        QFile again(xml);
        again.open(QIODevice::ReadOnly);
        t.restart();
        QXmlStreamReader plain(&again);
        qint64 characters = 0;
        // A malformed file also ends this loop, since the reader is at its end after an error;
        // hasError() below tells the two endings apart.
        while (!plain.atEnd()) {
            if (plain.readNext() != QXmlStreamReader::StartElement)
                continue;
            for (const QXmlStreamAttribute& a : plain.attributes())
                characters += a.value().toString().size();
        }
        plain_ms = std::min(plain_ms, double(std::max<qint64>(1, t.nsecsElapsed())) / 1e6);
        if (plain.hasError() || characters == 0) {
            std::printf("plain pass failed: %s\n", qPrintable(plain.errorString()));
            return 1;
        }
    }
    const double read_ratio = read_ms / plain_ms;
    // Megabytes per second from milliseconds: 50 MB in 500 ms is 50 * 1000 / 500 = 100.
    const double write_rate = mb * 1000.0 / write_ms, read_rate = mb * 1000.0 / read_ms;
    std::printf("rows %d, columns %d; workbook %.0f ms, direct %.0f ms; XML %.1f MB\n", rows, column_count, grid_ms,
                direct_ms, mb);
    std::printf("grid to xlsx against direct: %.2f x, goal <= 1.5: %s\n", ratio, ratio <= 1.5 ? "met" : "missed");
    std::printf("grid to record set XML: %.0f MB/s, goal >= 50: %s\n", write_rate, write_rate >= 50 ? "met" : "missed");
    std::printf("record set XML read back: %.0f MB/s, goal >= 50: %s\n", read_rate, read_rate >= 50 ? "met" : "missed");
    std::printf("record set XML read back %.0f ms, plain QXmlStreamReader pass %.0f ms\n", read_ms, plain_ms);
    std::printf("record set XML read back to a plain stream pass: %.2f x, goal <= 1.2: %s\n", read_ratio,
                read_ratio <= 1.2 ? "met" : "missed");
    // A missed goal shows in the printed lines alone; the exit code is 1 just for a failed export
    // or read.
    return 0;
}
