#include "items/items_forms.h"

#include "items/item_form.h"
#include "items/warehouse_form.h"
#include "kit/opener.h"
#include "services/login_state.h"

namespace kavon::items {

void register_item_forms()
{
    kit::add_record_screen<item_form>(QStringLiteral("stock_part"), false);
    form_registry::instance().add(QStringLiteral("stock_stock"), [](const form_args&) -> QWidget* {
        return new warehouse_form(current_login());
    });
}

} // namespace kavon::items
