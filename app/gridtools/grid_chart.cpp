/*
 * Turns two columns of a grid into chart data, shows that data as a bar chart and saves it as a
 * workbook. The rows are copied out of the grid once; the window keeps its own copy, so drawing
 * and saving use the same values even when the grid changes or closes later. Saving asks for a
 * path, builds the workbook in a scratch folder and hands the finished bytes to the shared file
 * writer.
 */
#include "app/gridtools/grid_chart.h"

#include <QDir>
#include <QFile>
#include "services/files/file_dialogs.h"
#include "services/files/path_utils.h"
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cerrno>

#include "app/printing/xlsx_calls.h"
#include "database/data_root.h"
#include "database/whole_file.h"
#include "kit/child_screen.h"
#include "kit/grid/data_grid.h"
#include "kit/grid/grid_proxy.h"
#include "kit/grid/grid_values.h"
#include "services/reports/namodar.h"
#include "services/ui/error_report.h"
#include "services/ui/messages.h"
#include "services/ui/show_form.h"

namespace kavon::gridtools {

chart_data chart_rows(const kit::data_grid& grid, const chart_choices& choices)
{
    chart_data data;
    data.title = choices.title;
    data.category_caption = choices.category_caption;
    data.value_caption = choices.value_caption;
    const kit::grid_proxy* proxy = grid.proxy();
    // Rows are fetched before they are counted, otherwise the chart would cover just the part of a
    // long list read so far.
    proxy->fetch_all();
    int rows = proxy->rowCount();
    // The wanted count is a ceiling: 5 of 200 rows gives 5, 50 of 20 gives 20, and 0 leaves all.
    if (choices.row_count > 0)
        rows = qMin(rows, choices.row_count);
    for (int r = 0; r < rows; ++r) {
        data.categories << proxy->value(r, choices.category_column).toString().trimmed();
        data.values.push_back(kit::cell_number(proxy->value(r, choices.value_column)));
    }
    return data;
}

bool write_chart_workbook(const QString& path, const chart_data& data, QString* why)
{
    if (const QString why = xlsx::missing(); !why.isEmpty()) {
        report_error(-1, QStringLiteral("libxlsxwriter.so.4"), why);
        return false;
    }
    // Written beside the target and moved over it only when complete.
    const QFileInfo target(path);
    // The scratch folder and the draft in it are removed when this object goes out of scope, on
    // success and on each failure return after it.
    QTemporaryDir scratch(target.absolutePath() + QStringLiteral("/.chart-XXXXXX"));
    if (!scratch.isValid())
        return false;
    const QString draft = scratch.filePath(QStringLiteral("chart.xlsx"));
    lxw_workbook* book = xlsx::workbook_new(QFile::encodeName(draft).constData());
    if (!book)
        return false;
    const QByteArray sheet_name = "Sheet1";
    lxw_worksheet* sheet = xlsx::workbook_add_worksheet(book, sheet_name.constData());
    xlsx::worksheet_write_string(sheet, 1, 0, data.value_caption.toUtf8().constData(), nullptr);
    const int n = int(data.values.size());
    // Rows and columns count from 0 here, so item k goes to column k + 1. Three items fill B1:D1
    // with categories and B2:D2 with values; column A is left for the caption. A category missing
    // from the list is written as empty text.
    for (int k = 0; k < n; ++k) {
        xlsx::worksheet_write_string(sheet, 0, lxw_col_t(k + 1), data.categories.value(k).toUtf8().constData(), nullptr);
        xlsx::worksheet_write_number(sheet, 1, lxw_col_t(k + 1), data.values[size_t(k)], nullptr);
    }
    lxw_chart* chart = xlsx::workbook_add_chart(book, LXW_CHART_COLUMN);
    // With no items the ranges would run from column 1 back to column 0, so no series is added.
    if (n > 0) {
        lxw_chart_series* series = xlsx::chart_add_series(chart, nullptr, nullptr);
        xlsx::chart_series_set_categories(series, sheet_name.constData(), 0, 1, 0, lxw_col_t(n));
        xlsx::chart_series_set_values(series, sheet_name.constData(), 1, 1, 1, lxw_col_t(n));
        // The series takes its name from A2, the cell that holds the value caption.
        xlsx::chart_series_set_name_range(series, sheet_name.constData(), 1, 0);
    }
    const QByteArray title = data.title.toUtf8();
    xlsx::chart_title_set_name(chart, title.constData());
    lxw_chartsheet* chart_sheet = xlsx::workbook_add_chartsheet(book, nullptr);
    xlsx::chartsheet_set_chart(chart_sheet, chart);
    xlsx::chartsheet_activate(chart_sheet);
    // Closing is what writes the draft to disk, and it frees the workbook even when it fails, so
    // book and sheet must not be used afterwards. The errno test comes straight after it because
    // other calls may overwrite errno.
    if (xlsx::workbook_close(book) != LXW_NO_ERROR) {
        if (why && is_disk_full(errno))
            *why = disk_full_text;
        return false;
    }
    // Put in place by the one file writer: never over one of the engine's
    // files, and a disk that fills on the way is said as full.
    QByteArray bytes;
    // The draft is read back with a limit of 1 GiB (2 to the power 30 bytes). The target is not
    // touched unless that read succeeds.
    return read_bounded_file(draft, qint64(1) << 30, bytes, why) && write_whole_file(path, bytes, why);
}

chart_window::chart_window(chart_data data, QWidget* parent) : QWidget(parent), data_(std::move(data))
{
    // The title is read from data_, since the data parameter has already been moved from.
    QVBoxLayout* box = kit::begin_child_screen(this, QStringLiteral("grid_chart"), data_.title);
    setAttribute(Qt::WA_DeleteOnClose);

    // The chart is drawn by the chart plugin, loaded on the first chart.
    QString why;
    QWidget* view = kit::bar_chart_view(data_, this, &why);
    // Without a chart view the reason takes its place as a label under the same object name. The
    // save button stays, as the workbook does not depend on the view.
    if (!view)
        view = new QLabel(why, this);
    view->setObjectName(QStringLiteral("chart_view"));
    view->setMinimumSize(560, 360);

    auto* save = new QPushButton(QStringLiteral("ذخيره در فايل اکسل"), this);
    save->setObjectName(QStringLiteral("save_xlsx"));
    connect(save, &QPushButton::clicked, this, &chart_window::save_workbook);
    box->addWidget(view);
    auto* row = new QHBoxLayout;
    row->addWidget(save);
    row->addStretch();
    box->addLayout(row);
}

void chart_window::save_workbook()
{
    const QString path = file_dialog(this, false, QStringLiteral("ذخيره نمودار"), QDir::homePath() + u'/',
                                     add_file_filter({}, QStringLiteral("اكسل (*.xlsx)"), QStringLiteral("*.xlsx")), 1,
                                     QStringLiteral(".xlsx"));
    if (path.isEmpty())
        return;
    // The ending is added only when it is missing in any letter case: "sales" becomes
    // "sales.xlsx", "Sales.XLSX" stays.
    const QString file = path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".xlsx");
    QString why;
    // Only the full-disk and refused-file reasons are shown as they are; other failures get the
    // general message.
    if (!write_chart_workbook(file, data_, &why))
        msg_box(why == disk_full_text || why == engine_file_refused ? why : QStringLiteral(" فايل ذخيره نشد "));
}

} // namespace kavon::gridtools
