/*
 * Prints the rows of a log screen's grid as a register report. log_print_def wraps the layout in a
 * callback, and show_log_print makes the form from it, fills the header from the screen's boxes,
 * binds the rows and opens the preview. The names mdate1, mdate2 and mcarbar tie the two halves
 * together: the layout places fields under them and set_text fills them, so a rename must touch
 * both.
 */
#include "kit/log/log_print.h"

#include <QComboBox>

#include "kit/log/log_screen.h"
#include "services/data/persian_date_edit.h"
#include "services/reports/print_form.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_windows.h"

namespace kavon::kit {

namespace {

report_layout log_layout(const log_print_form& form)
{
    register_outline outline;
    outline.title = form.title;
    outline.columns = {{QStringLiteral("تاريخ / ساعت"), QStringLiteral("datetime"), 2000},
                       {QStringLiteral("نام كاربر"), QStringLiteral("name"), 2200},
                       {QStringLiteral("نوع عمل"), QStringLiteral("amal"), 1300},
                       {QStringLiteral("توضيح"), QStringLiteral("attach"), 4700}};
    outline.page_totals = false;
    outline.report_totals = false;
    // Labels stand to the right of their fields, for right-to-left reading. A date field runs from
    // 7900 to 9400, 100 short of the label at 9500; mcarbar starts 1500 further left but is 3000
    // wide, so it also ends at 9400.
    const int box_left = 7900, label_left = 9500;
    outline.header_fields = {{QStringLiteral("mdate1"), box_left, 1500, 1500},
                             {QStringLiteral("mdate2"), box_left, 1800, 1500},
                             {QStringLiteral("mcarbar"), box_left - 1500, 2100, 3000}};
    report_layout layout = register_layout(form.name, outline);
    // The labels' tops repeat those of the fields above (1500, 1800, 2100), so a field and its
    // label must move together. A layout with no page header gets no labels.
    if (report_band* header = layout.band(band_kind::page_header)) {
        const struct {
            const char* name;
            QString text;
            int top;
        } labels[] = {{"Label1", QStringLiteral(": از تاريخ"), 1500},
                      {"Label2", QStringLiteral(": تا تاريخ"), 1800},
                      {"Label3", QStringLiteral(": نام كاربر"), 2100}};
        for (const auto& l : labels)
            header->controls.push_back(placed_text(control_kind::label, QString::fromLatin1(l.name), l.text, label_left,
                                                   l.top, 1000, 285, text_align::right));
    }
    return layout;
}

} // namespace

print_form_def log_print_def(const log_print_form& form)
{
    print_form_def def;
    def.name = form.name;
    // The form is copied into the callback, which builds the layout when called.
    def.layout = [form] { return log_layout(form); };
    return def;
}

log_print_header log_print_header_of(const log_screen& screen)
{
    return {screen.from_box()->date_text(), screen.to_box()->date_text(), screen.user_list()->currentText().trimmed()};
}

QWidget* show_log_print(const log_screen& screen, const report_context& context, const log_print_form& print)
{
    // Takes the model the grid displays, so the print follows the grid's rows and order. A grid
    // with no model counts as empty.
    QAbstractItemModel* rows = screen.grid()->model();
    if (!rows || rows->rowCount() == 0)
        return nullptr;
    auto form = std::make_unique<print_form>(log_print_def(print), context);
    const log_print_header header = log_print_header_of(screen);
    form->set_text(QStringLiteral("mdate1"), header.mdate1);
    form->set_text(QStringLiteral("mdate2"), header.mdate2);
    form->set_text(QStringLiteral("mcarbar"), header.mcarbar);
    form->bind_rows(*rows);
    // Ownership of the form passes to the preview, so nothing may use it here afterwards.
    return show_preview(std::move(form));
}

} // namespace kavon::kit
