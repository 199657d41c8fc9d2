#include "sending/sending_forms.h"

#include "sending/fax_form.h"
#include "sending/sending_screen.h"
#include "services/ui/show_form.h"

namespace kavon {

void register_sending_forms()
{
    using namespace sending;
    add_sending_screen(kind_decl(sending_kind::fax), [](login_state& state, const form_args& args) -> sending_screen* {
        return new fax_form(state, args);
    });
}

} // namespace kavon
