#include "centres/list_report.h"

#include <QAbstractItemModel>

#include "centres/centre_kind.h"
#include "services/reports/print_form.h"
#include "services/reports/register_layout.h"
#include "services/reports/report_windows.h"

namespace kavon::centres {

namespace {

bool is_centre(const centre_kind& kind) { return kind.use_column == QLatin1String("center"); }

report_layout built_in(const centre_kind& kind)
{
    const bool c = is_centre(kind);
    register_outline decl;
    decl.title = c ? QStringLiteral("ليست تعريف مراكز هزينه") : QStringLiteral("ليست  پروژه ها");
    decl.columns = {
        {QStringLiteral("كد "), kind.code_column, 500},
        {c ? QStringLiteral("نام مركز") : QStringLiteral("نام پروژه"), kind.table + QStringLiteral("_NAME"), 2968},
        {QStringLiteral("گروه بندي"), kind.group_column, c ? 2250 : 2254, text_align::right, QStringLiteral("###,###.##")},
        {QStringLiteral("طبقه بندي"), kind.class_column, c ? 2233 : 2100, text_align::right, QStringLiteral("###,###")},
    };
    decl.left_edge = 185;
    report_layout layout = register_layout(c ? QStringLiteral("CENTER_CENTER_REP") : QStringLiteral("projeh_REP"), decl);
    // The centre list prints no page number.
    if (c)
        if (report_band* footer = layout.band(band_kind::page_footer))
            footer->controls.clear();
    return layout;
}

} // namespace

print_form_def list_report(const centre_kind& kind)
{
    print_form_def def;
    def.name = is_centre(kind) ? QStringLiteral("CENTER_CENTER_REP") : QStringLiteral("projeh_REP");
    def.layout = [&kind] { return built_in(kind); };
    return def;
}

report_context list_report_context(const centre_kind& kind, const report_context& context)
{
    report_context own = context;
    // The project list never reads or writes a layout file.
    if (!is_centre(kind))
        own.layout_folder.clear();
    return own;
}

QWidget* show_list_report(const centre_kind& kind, QAbstractItemModel& rows, const report_context& context)
{
    if (rows.rowCount() == 0)
        return nullptr;
    return show_print_form(list_report(kind), list_report_context(kind, context), rows);
}

} // namespace kavon::centres
