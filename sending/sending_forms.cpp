#include "sending/sending_forms.h"

#include "sending/fax_form.h"
#include "sending/mail_form.h"
#include "sending/sending_screen.h"
#include "sending/sms_form.h"
#include "services/ui/show_form.h"

namespace kavon {

void register_sending_forms()
{
    using namespace sending;
    add_sending_screen(kind_decl(sending_kind::fax), [](login_state& state, const form_args& args) -> sending_screen* {
        return new fax_form(state, args);
    });
    add_sending_screen(kind_decl(sending_kind::email), [](login_state& s, const form_args& a) -> sending_screen* { return new mail::email_form(s, a); });
    add_sending_screen(kind_decl(sending_kind::sms), [](login_state& s, const form_args& a) -> sending_screen* { return new sms_form(s, a); });
}

} // namespace kavon
