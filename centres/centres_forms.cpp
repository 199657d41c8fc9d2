/*
 * Fills the application's registries for centres and projects, serving both kinds with the same
 * form classes. Record screens go through the kit helper, settings and code change screens through
 * factories in the form registry, and print forms and usage places through two further calls at
 * the end. No screen is built here: the factories run later, when a screen or a print is asked
 * for.
 */
#include "centres/centres_forms.h"

#include <QTableView>
#include <functional>

#include "centres/centre_form.h"
#include "centres/centre_kind.h"
#include "centres/centres_usage.h"
#include "centres/code_change.h"
#include "centres/collection_form.h"
#include "centres/setup_form.h"
#include "centres/list_report.h"
#include "services/reports/print_form.h"
#include "services/reports/print_registry.h"
#include "kit/grid/grid_print.h"
#include "kit/grid/screen_view.h"
#include "kit/opener.h"
#include "kit/change/code_change_form.h"
#include "services/login_state.h"

namespace kavon::centres {

void register_centre_forms()
{
    kit::add_record_screen<centre_form>(QStringLiteral("CENTER"), false, std::cref(centre()));
    kit::add_record_screen<centre_form>(QStringLiteral("projeh"), false, std::cref(project()));
    kit::add_record_screen<collection_form>(QStringLiteral("center_collection"), false, std::cref(centre()));
    kit::add_record_screen<collection_form>(QStringLiteral("projeh_collection"), false, std::cref(project()));
    form_registry& r = form_registry::instance();
    const struct {
        const centre_kind& kind;
        QString setup;
        QString code_change;
    } kinds[] = {{centre(), QStringLiteral("center_setup"), QStringLiteral("center_rename_code")},
                 {project(), QStringLiteral("projeh_setup"), QStringLiteral("projeh_rename_code")}};
    for (const auto& k : kinds) {
        // The factories outlive the local array, so they capture a pointer to the kind itself and
        // not the loop variable, which is gone once this function returns.
        const centre_kind* kind = &k.kind;
        r.add(k.setup, [kind](const form_args&) -> QWidget* { return new setup_form(*kind, current_login()); });
        r.add(k.code_change, [kind](const form_args&) -> QWidget* { return new kit::code_change_form(code_change_of(*kind), current_login()); });
    }
    register_centre_prints();
    register_centre_usage();
}

void register_centre_prints()
{
    // The centre and project registers print their lists.
    for (const centre_kind* kind : {&centre(), &project()})
        print_form_registry::instance().add_declared(list_report(*kind).name, [kind] { return list_report(*kind); });
    for (const centre_kind* kind : {&centre(), &project()})
        kit::add_view_print(list_report(*kind).name,
                            [kind](const kit::screen_view& screen, const report_context& context) -> QWidget* {
                                QTableView* table = screen.table(QStringLiteral("SSDBGrid1"));
                                // Without the grid, or with a grid that has no model, there is
                                // nothing to print and the result is null.
                                return table && table->model() ? show_list_report(*kind, *table->model(), context)
                                                               : nullptr;
                            });
}

} // namespace kavon::centres
