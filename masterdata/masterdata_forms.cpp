#include "masterdata/masterdata_forms.h"

#include "kit/opener.h"
#include "masterdata/lists/base_tree_form.h"
#include "masterdata/lists/list_definitions.h"
#include "masterdata/lists/list_form.h"
#include "services/login_state.h"

namespace kavon::masterdata {

void register_list_forms()
{
    form_registry& r = form_registry::instance();
    for (const list_definition& d : list_definitions()) {
        const list_definition* list = &d;
        r.add(QString::fromLatin1(d.form), [list](const form_args&) -> QWidget* {
            return new list_form(*list, current_login());
        });
    }
    declare_base_trees();
    for (const QString& name : base_tree_names())
        r.add(name, [name](const form_args&) -> QWidget* { return new base_tree_form(name); });
}

} // namespace kavon::masterdata
