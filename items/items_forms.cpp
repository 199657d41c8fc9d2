/*
 * Enters the item module's screens, list prints and usage places in the program's registries.
 * register_item_forms() is the entry point and calls the other two steps itself. What it registers
 * are mostly callbacks that run later, when a screen is opened or a list is printed.
 */
#include "items/items_forms.h"

#include <QTableView>

#include "items/item_form.h"
#include "items/warehouse_form.h"
#include "items/item_list_layouts.h"
#include "items/items_usage.h"
#include "kit/grid/grid_print.h"
#include "kit/grid/screen_view.h"
#include "kit/opener.h"
#include "services/reports/print_registry.h"
#include "services/reports/report_windows.h"
#include "services/login_state.h"

namespace kavon::items {

void register_item_forms()
{
    kit::add_record_screen<item_form>(QStringLiteral("stock_part"), false);
    form_registry::instance().add(QStringLiteral("stock_stock"), [](const form_args&) -> QWidget* {
        // The login is fetched when the screen is opened, not when it is registered.
        return new warehouse_form(current_login());
    });
    register_item_prints();
    register_item_usage();
}

void register_item_prints()
{
    // The 32 item lists: the result grid's rows in its sort and filter, the
    // screen's comment under the title. The dispatch table picks the list.
    for (const item_list_layout& layout : item_list_layouts())
        print_form_registry::instance().add_declared(item_list_form_name(layout.number),
                                                     [layout] { return item_list_print_form(layout); });
    // The first loop declares each form; this one adds, under the same name, how to fill it from
    // an open screen. Each callback holds its own copy of the layout, so it does not depend on the
    // loop's reference.
    for (const item_list_layout& layout : item_list_layouts())
        kit::add_view_print(item_list_form_name(layout.number),
                            [layout](const kit::screen_view& screen, const report_context& context) -> QWidget* {
                                QTableView* table = screen.table(QStringLiteral("SSDBGrid3"));
                                // Without the result grid, or with no rows in it, there is nothing
                                // to print and no window is made.
                                if (!table || !table->model() || table->model()->rowCount() == 0)
                                    return nullptr;
                                // The comment is optional: a screen without that box prints with
                                // an empty "Text1".
                                QWidget* comment = screen.widget() ? comment_box(screen.widget()) : nullptr;
                                return show_print_form(item_list_print_form(layout), context, *table->model(),
                                                       {{QStringLiteral("Text1"), comment ? text_of(comment) : QString()}});
                            });
}

} // namespace kavon::items
