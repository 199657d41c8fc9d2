#include "kit/grid/grid_print.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

#include "kit/grid/data_grid.h"
#include "kit/grid/grid_proxy.h"
#include "kit/grid/screen_view.h"
#include "services/reports/print_form.h"
#include "services/reports/print_registry.h"
#include "services/reports/report_rows.h"
#include "services/reports/report_windows.h"

namespace kavon::kit {

namespace {

// A report row is drawn about 15 twips per pixel of the grid's column; the
// columns are narrowed together when they would not fit on the page.
constexpr int twips_per_pixel = 15;
constexpr int widest_register = 10200;
constexpr int widest_column = 4500;   // a stretched last column stays readable

QString report_caption(const QString& caption)
{
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    return (amp < 0 ? caption : caption.left(amp)).trimmed();
}

} // namespace

report_preview* show_grid_print_form(const print_form_def& def, const report_context& context, data_grid& grid,
                                     const std::vector<std::pair<QString, QString>>& texts)
{
    // The proxy, not the source: the print follows the grid's sort and filter.
    return show_print_form(def, context, *grid.proxy(), texts);
}

void add_view_print(const QString& form, view_print_maker maker)
{
    print_form_registry::instance().add(form, [maker = std::move(maker)](QWidget* screen, const report_context& context) {
        return maker(screen_view(screen), context);
    });
}

void add_grid_print(const grid_print& print)
{
    print_form_registry::instance().add_screen_form(print.screen, print.form);
    const QString grid = print.grid, form = print.form;
    add_view_print(form, [grid, form](const screen_view& screen, const report_context& context) -> QWidget* {
        QTableView* table = screen.table(grid);
        if (!table || !table->model() || table->model()->rowCount() == 0)
            return nullptr;
        return show_grid_register(*table, form, screen.caption(), context);
    });
}

register_outline grid_register(QTableView& grid, const QString& caption)
{
    register_outline decl;
    QAbstractItemModel* model = grid.model();
    if (!model)
        return decl;
    decl.title = report_caption(caption);
    const QHeaderView* header = grid.horizontalHeader();
    std::vector<int> shown;   // model columns of decl.columns
    for (int visual = 0; visual < header->count(); ++visual) {
        const int c = header->logicalIndex(visual);
        if (grid.isColumnHidden(c))
            continue;
        register_column col;
        col.caption = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        col.field = model->headerData(c, Qt::Horizontal, column_name_role).toString();
        if (col.field.isEmpty())
            col.field = col.caption;
        col.width = grid.columnWidth(c) * twips_per_pixel;
        // What a grid shows is text of any length: a value its column
        // narrowed on paper cannot show on one line runs onto more lines.
        col.holds = QStringLiteral("varchar(max)");
        decl.columns.push_back(col);
        shown.push_back(c);
    }
    if (decl.columns.empty())
        return decl;
    // A column is at least as wide as its widest value in the report's font
    // (a date and time shown whole in the grid was cut on paper).
    if (auto* rows = qobject_cast<grid_proxy*>(model))
        rows->fetch_all();
    const std::vector<int> needed = detail_text_widths(decl, *model, shown);
    int total_width = 0;
    for (size_t i = 0; i < decl.columns.size(); ++i) {
        register_column& col = decl.columns[i];
        col.width = std::clamp(std::max(col.width, needed[i]), 400, widest_column);
        total_width += col.width;
    }
    if (total_width > widest_register) {
        std::vector<int> widths;
        for (const register_column& col : decl.columns)
            widths.push_back(col.width);
        widths = fit_column_widths(std::move(widths), widest_register);
        for (size_t i = 0; i < widths.size(); ++i)
            decl.columns[i].width = widths[i];
    }
    return decl;
}

QWidget* show_grid_register(QTableView& grid, const QString& form, const QString& caption,
                            const report_context& context)
{
    QAbstractItemModel* model = grid.model();
    if (!model)
        return nullptr;
    const register_outline decl = grid_register(grid, caption);
    if (decl.columns.empty())
        return nullptr;
    print_form_def def;
    def.name = form;
    def.layout = [form, decl] { return register_layout(form, decl); };
    return show_print_form(def, context, *model);
}

} // namespace kavon::kit
