#include "parties/parties_forms.h"

#include "kit/opener.h"
#include "parties/party_settings_form.h"
#include "parties/person_collections.h"
#include "parties/person_form.h"
#include "services/login_state.h"
#include "services/ui/show_form.h"

namespace kavon::parties {

void register_party_forms()
{
    for (const person_kind kind : {person_kind::natural, person_kind::legal})
        form_registry::instance().add(person_form::form_name(kind), [kind](const form_args& args) -> QWidget* {
            auto* form = new person_form(kind, current_login());
            // A code handed over with blanks is found as if they were not there.
            const QVariant key = kit::opening_key(args);
            if (key.isValid())
                form->set_opening_key(key.toString().trimmed());
            return form;
        });
    kit::add_record_screen<person_collection_form>(QStringLiteral("file_collection"), false);
    form_registry::instance().add(QStringLiteral("file_setup"), [](const form_args&) -> QWidget* {
        auto* form = new party_settings_form(current_login());
        set_child_form(form);
        return form;
    });
}

} // namespace kavon::parties
