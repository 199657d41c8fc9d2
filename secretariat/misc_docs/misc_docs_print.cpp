/*
 * Prints the screen's found documents as a register, under the two registration dates of the
 * search. misc_docs_print_def() joins the form name, the layout function and the title key;
 * misc_docs_print_form() puts the list grid's model and the header dates to it, and
 * show_misc_docs_print() hands the result to the preview.
 */
#include "secretariat/misc_docs/misc_docs_print.h"

#include <QAbstractItemModel>
#include <QTableView>

#include "secretariat/misc_docs/misc_docs_form.h"
#include "services/reports/listed_print.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_windows.h"

namespace kavon::secretariat {

namespace {

const QString form_name = QStringLiteral("kavon_sanad_rep");

report_layout misc_docs_layout()
{
    register_outline outline;
    outline.title = QStringLiteral("گزارش اسناد متفرقه");
    outline.left_edge = 185;
    // The columns follow the order of the screen's list_columns and use the same column names.
    // Their widths add up to 13932.
    outline.columns = {{QStringLiteral("سريال"), QStringLiteral("daftar_num"), 659, text_align::center},
                       {QStringLiteral("تاريخ"), QStringLiteral("daftar_date"), 1036, text_align::center},
                       {QStringLiteral("موضوع"), QStringLiteral("mozoh"), 2880},
                       {QStringLiteral("طبقه بندي"), QStringLiteral("tabag"), 1600},
                       {QStringLiteral("گروه بندي"), QStringLiteral("olaviat"), 1550},
                       {QStringLiteral("محل بايگاني"), QStringLiteral("baygan_place"), 2345},
                       {QStringLiteral("تاريخ بايگاني"), QStringLiteral("baygan_date"), 1200, text_align::center},
                       {QStringLiteral("توضيحات"), QStringLiteral("attach"), 2662}};
    // The names mdate1 and mdate2 must match those in header_texts(), which supplies their values.
    // Each field ends at 12490 + 1141 = 13631, just left of its label at 13670, and shares the
    // label's top of 1800 or 2100.
    outline.header_fields = {{QStringLiteral("mdate1"), 12490, 1800, 1141}, {QStringLiteral("mdate2"), 12490, 2100, 1141}};
    report_layout layout = register_layout(form_name, outline);
    // A layout without a page header simply gets no labels.
    if (report_band* header = layout.band(band_kind::page_header)) {
        header->controls.push_back(placed_text(control_kind::label, QStringLiteral("Label4"), QStringLiteral(": از تاريخ"),
                                               13670, 1800, 840, 285, text_align::right));
        header->controls.push_back(placed_text(control_kind::label, QStringLiteral("Label2"), QStringLiteral(": تا تاريخ"),
                                               13670, 2100, 840, 285, text_align::right));
    }
    return layout;
}

// The registration dates of the search, as typed.
std::vector<std::pair<QString, QString>> header_texts(const misc_docs_form& screen)
{
    // The boxes are read when the print form is made; an empty date box gives its bare mask.
    return {{QStringLiteral("mdate1"), screen.search_text(QStringLiteral("mdaftar_date1"))},
            {QStringLiteral("mdate2"), screen.search_text(QStringLiteral("mdaftar_date2"))}};
}

} // namespace

print_form_def misc_docs_print_def()
{
    print_form_def def;
    def.name = form_name;
    // The function itself is stored, not a finished layout.
    def.layout = misc_docs_layout;
    def.title_key = QStringLiteral("kavon_sanad");
    return def;
}

// The list as its grid shows it; null while it lists nothing.
std::unique_ptr<print_form> misc_docs_print_form(const misc_docs_form& screen, const report_context& context)
{
    // A screen without a list grid passes a null model.
    return listed_print_form(misc_docs_print_def(), context,
                             screen.list_grid() ? screen.list_grid()->model() : nullptr, header_texts(screen));
}

QWidget* show_misc_docs_print(const misc_docs_form& screen, const report_context& context)
{
    return show_preview(misc_docs_print_form(screen, context));
}

} // namespace kavon::secretariat
