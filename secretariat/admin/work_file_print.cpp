/*
 * Prints the dossier list in two parts: a fixed outline of five columns that register_layout turns
 * into a report layout, and a form that listed_print_form builds over the model behind the
 * screen's list grid. Since the model is the grid's own, the print takes its rows from there and
 * runs no query here. The preview call only wraps the form builder.
 */
#include "secretariat/admin/work_file_print.h"

#include <QAbstractItemModel>
#include <QTableView>

#include "secretariat/admin/work_file_form.h"
#include "services/reports/listed_print.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_windows.h"

namespace kavon::secretariat {

namespace {

const QString form_name = QStringLiteral("kavon_file_rep");

report_layout work_file_layout()
{
    register_outline outline;
    outline.title = QStringLiteral("ليست پرونده ها");
    outline.page_totals = false;
    outline.report_totals = false;
    // Each entry gives caption, model field, width and, for three of them, an alignment; the
    // widths add up to 11200.
    outline.columns = {{QStringLiteral("كد پرونده"), QStringLiteral("serial"), 1100, text_align::center},
                       {QStringLiteral("تاريخ"), QStringLiteral("date"), 1100, text_align::center},
                       {QStringLiteral("نام پرونده"), QStringLiteral("name"), 3600},
                       {QStringLiteral("موضوع پرونده"), QStringLiteral("mozoh"), 3600},
                       {QStringLiteral("شماره زونكن"), QStringLiteral("zonkan"), 1800}};
    return register_layout(form_name, outline);
}

} // namespace

print_form_def work_file_print_def()
{
    print_form_def def;
    def.name = form_name;
    // Stores the function, not its result, so the layout is built when the definition's user calls
    // it.
    def.layout = work_file_layout;
    return def;
}

// The list as its grid shows it; null while it lists nothing.
std::unique_ptr<print_form> work_file_print_form(const work_file_form& screen, const report_context& context)
{
    return listed_print_form(work_file_print_def(), context, screen.list_grid() ? screen.list_grid()->model() : nullptr);
}

QWidget* show_work_file_print(const work_file_form& screen, const report_context& context)
{
    return show_preview(work_file_print_form(screen, context));
}

} // namespace kavon::secretariat
