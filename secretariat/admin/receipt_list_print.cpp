/*
 * Builds the printed register of a receipt list from the screen that lists it. `geometry_of` picks
 * the measures and columns for the letter kind, and `receipt_layout` hands them to the shared
 * register layout, then adds the header labels and names the signature cell. `receipt_print_def`
 * packs this into a definition whose layout is made when its function is called.
 * `receipt_print_form` joins that definition to the grid's model and the filter texts, and
 * `show_receipt_print` puts the result in a preview.
 */
#include "secretariat/admin/receipt_list_print.h"

#include "kit/grid/data_grid.h"
#include "secretariat/admin/receipt_list.h"
#include "secretariat/admin/receipt_list_form.h"
#include "services/reports/listed_print.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_windows.h"

namespace kavon::secretariat {

namespace {

// Where a member's header and columns stand; the rest of the two layouts
// is one.
struct receipt_geometry {
    // Both returns in `geometry_of` fill these by position, so a member added or moved here shifts
    // the numbers after it. For outgoing letters 2730 is `header_height`, 660 `detail_height`, 210
    // `left_edge` and 12725 `date_label`.
    int header_height, detail_height, left_edge;
    int date_label, date_box, row_label_1, row_label_2, row_box;
    QString title;
    std::vector<register_column> columns;   // right to left, after the row number
};

// Outgoing letters have their own geometry; every other kind takes the incoming one. The column
// widths add up to 13080 for outgoing and 13673 for incoming, so widening one column widens the
// whole register unless another gives way.
receipt_geometry geometry_of(const receipt_list_decl& decl)
{
    // This column has a heading but an empty field name. `receipt_layout` gives the name `emza` to
    // every detail control left unnamed, so a second column without a field would end up with the
    // same name.
    const QString signature = QStringLiteral("محل امضاء");
    if (decl.kind == letters::letter_kind::outgoing)
        return {2730, 660, 210, 12725, 11545, 10115, 10140, 8775,
                QStringLiteral("گزارش ليست رسيد نامه هاي صادره "),
                {{QStringLiteral("رديف دفتر"), QStringLiteral("daftar_num"), 800},
                 {QStringLiteral("شماره نامه"), QStringLiteral("nameh_num"), 1320},
                 {QStringLiteral("تاريخ نامه"), QStringLiteral("nameh_date"), 1000},
                 {QStringLiteral("پيوست"), QStringLiteral("peavast"), 1460},
                 {QStringLiteral("گيرنده"), QStringLiteral("gir_name"), 2470},
                 {QStringLiteral("آدرس"), QStringLiteral("address"), 3360},
                 {signature, QString(), 2670}}};
    return {2715, 690, 140, 13265, 12085, 10655, 10680, 9315, QStringLiteral("گزارش ليست رسيد نامه هاي وارده"),
            {{QStringLiteral("رديف دفتر"), QStringLiteral("daftar_num"), 800},
             {QStringLiteral("شماره نامه"), QStringLiteral("nameh_num"), 1500},
             {QStringLiteral("تاريخ نامه"), QStringLiteral("nameh_date"), 1000},
             {QStringLiteral("پيوست"), QStringLiteral("peavast"), 1500},
             {QStringLiteral("فرستنده"), QStringLiteral("faras_name"), 2328},
             {QStringLiteral("گيرنده"), QStringLiteral("name_gir"), 2345},
             {QStringLiteral("واحد گيرنده"), QStringLiteral("vahead_gir"), 1500},
             {signature, QString(), 2700}}};
}

report_layout receipt_layout(const QString& name, const receipt_geometry& g)
{
    register_outline outline;
    outline.title = g.title;
    outline.columns = g.columns;
    outline.left_edge = g.left_edge;
    outline.header_height = g.header_height;
    outline.detail_height = g.detail_height;
    // The tops 1800 and 2100 are repeated in the labels below, which keeps each label level with
    // its box. A label is 285 high, so the first line ends at 2085, just above the second.
    outline.header_fields = {{QStringLiteral("mdate1"), g.date_box, 1800, 1141},
                             {QStringLiteral("mdate2"), g.date_box, 2100, 1141},
                             {QStringLiteral("mdaftar_num1"), g.row_box, 1800, 1320},
                             {QStringLiteral("mdaftar_num2"), g.row_box, 2100, 1350}};
    report_layout layout = register_layout(name, outline);
    if (report_band* header = layout.band(band_kind::page_header)) {
        const struct {
            const char* name;
            QString text;
            int left, top, width;
        } labels[] = {{"Label4", QStringLiteral(": از تاريخ ثبت"), g.date_label, 1800, 981},
                      {"Label2", QStringLiteral(": تا تاريخ ثبت"), g.date_label, 2100, 981},
                      {"Label108", QStringLiteral(": از رديف دفتر"), g.row_label_1, 1800, 1167},
                      {"Label102", QStringLiteral(": تا رديف دفتر"), g.row_label_2, 2100, 1122}};
        for (const auto& l : labels)
            header->controls.push_back(placed_text(control_kind::label, QString::fromLatin1(l.name), l.text, l.left,
                                                   l.top, l.width, 285, text_align::right));
    }
    // The place of signature: a cell bound to nothing.
    if (report_band* detail = layout.band(band_kind::detail))
        for (report_control& c : detail->controls)
            if (c.name.isEmpty())
                c.name = QStringLiteral("emza");
    return layout;
}

} // namespace

print_form_def receipt_print_def(const receipt_list_decl& decl)
{
    print_form_def def;
    def.name = decl.print_form;
    // The name and the geometry are captured by value, so the layout can still be built after
    // `decl` has gone out of scope.
    def.layout = [name = decl.print_form, g = geometry_of(decl)] { return receipt_layout(name, g); };
    def.title_key = decl.title_key;
    return def;
}

std::unique_ptr<print_form> receipt_print_form(const receipt_list_form& screen, const report_context& context)
{
    return listed_print_form(receipt_print_def(screen.declaration()), context, screen.grid()->model(),
                             screen.header_texts());
}

QWidget* show_receipt_print(const receipt_list_form& screen, const report_context& context)
{
    // Ownership of the new form passes straight to the preview; nothing here keeps a pointer to
    // it.
    return show_preview(receipt_print_form(screen, context));
}

} // namespace kavon::secretariat
